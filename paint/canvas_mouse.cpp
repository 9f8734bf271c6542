// The canvas's mouse frame and its dispatch to the tools.
#include "paint/canvas_mouse.h"

#include <cmath>

namespace pennwyl {

CanvasTool* CanvasMouse::tool(int curTool) const {
    if (curTool == kToolNone) curTool = kToolSelect;
    if (curTool < 0 || curTool >= int(tools.size())) return nullptr;
    return tools[size_t(curTool)].get();
}

void CanvasMouse::dragStart(ToolContext& c, const CanvasMouseEvent& e) {
    CanvasModel& m = c.canvas;
    if (m.LEAD1.hasRgn()) {
        // The picture under the selection is shown on the overlay while the tool drags there.
        QRect b = m.LEAD1.region.bounds();
        copyMasked(m.LEAD1.bitmap.pixels, b.topLeft(), m.LeadS.bitmap.pixels, b, &m.LEAD1.region);
        c.host.repaint();
    } else if (c.s.CurTool == kToolEraser ||
               (c.s.CurTool == kToolLine && c.s.palette.lineShape == 3)) {
        m.DatBack();
    }
    m.DragX0 = m.DragX1 = e.pos.x();
    m.DragY0 = m.DragY1 = e.pos.y();
}

void CanvasMouse::press(ToolContext& c, const CanvasMouseEvent& e) {
    if (c.host.pointerIsWait()) return;
    const int t = c.s.CurTool;
    const bool hasRgn = c.canvas.LEAD1.hasRgn(), protect = c.host.protectAreaChecked();
    if (e.button == kRightButton) {
        if (t == kToolZoomRange)
            c.host.showViewPopup();
        else if (!protect && hasRgn)
            c.host.showSelectionPopup();
        else if (protect && t != kToolSelect && hasRgn)
            c.host.showSelectionPopup();
        else if (t == kToolHatch || t == kToolText)
            c.host.showSelectionPopup();
        else if (t == kToolSelect && c.s.SelShape == 3 && selection())
            selection()->closePolygon(c);
        return;
    }
    if (e.button != kLeftButton) return;
    if (t >= kToolLine && t <= kToolZoomRange) {
        if (t == kToolLine || t == kToolEraser || t == kToolZoomRange) dragStart(c, e);
        if (CanvasTool* tl = tool(t)) tl->press(c, e);
        return;
    }
    // No tool, or the selection tool: a press selects with the current shape.
    if (CanvasTool* sel = selection()) sel->press(c, e);
    c.canvas.Lead2.freeBitmap();
}

void CanvasMouse::move(ToolContext& c, const CanvasMouseEvent& e) {
    if (c.host.pointerIsWait()) return;
    const int t = c.s.CurTool;
    if (e.button != kNoButton) {
        if (t == kToolLine || t == kToolEraser || t == kToolZoomRange) {
            if ((e.button & kLeftButton) && tool(t)) tool(t)->drag(c, e);
            return;
        }
        if (t == kToolHatch) {
            if (tool(t)) tool(t)->drag(c, e);
            return;
        }
        if (t == kToolColorPick) return;
        if (t == kToolPart) {
            if (tool(t)) tool(t)->drag(c, e);
            if (c.s.GrabHandle != 9) return;
        }
        // Tools 0, 1 and 5, and a part held by its inside: a lifted selection follows, or the
        // selection tool's marking follows the pointer.
        if ((e.button & kLeftButton) && selection()) selection()->drag(c, e);
        return;
    }
    if ((t == kToolHatch || t == kToolPart || t == kToolText) && tool(t) &&
        tool(t)->ownsHoverPointer()) {
        tool(t)->hover(c, e);
        return;
    }
    int pointer = kPointerCross;
    if (t == kToolSelect && c.canvas.LEAD1.hasRgn() && !(e.shift & (kShift | kCtrl)) &&
        !c.host.protectAreaChecked()) {
        QPointF p = c.canvas.toBitmap(e.pos);
        if (c.canvas.LEAD1.region.contains(int(std::floor(p.x())), int(std::floor(p.y()))))
            pointer = kPointerMove;
    }
    c.host.setPointer(pointer);
    if (t == kToolSelect && selection()) selection()->hover(c, e);
}

void CanvasMouse::release(ToolContext& c, const CanvasMouseEvent& e) {
    if (c.host.pointerIsWait()) return;
    const int t = c.s.CurTool;
    if (t == kToolLine || t == kToolEraser || t == kToolZoomRange) {
        if (tool(t)) tool(t)->release(c, e);
        return;
    }
    if (t == kToolPart) {
        if (c.s.GrabHandle >= 1 && c.s.GrabHandle <= 8) {
            if (tool(t)) tool(t)->release(c, e);
            return;
        }
        if (c.s.GrabHandle != 9) return;
        c.s.ToolState = kFloatingPending;
    }
    if (t == kToolHatch || t == kToolColorPick) return;
    if (e.button != kLeftButton || c.host.protectAreaChecked()) return;
    if (CanvasTool* sel = selection()) sel->release(c, e);
}

void CanvasMouse::paintPreview(QPainter& p, const ToolContext& c) const {
    // A hatch area or a part frame stays on the canvas while it is pending.
    CanvasTool* pending = c.s.ToolState == kHatchAreaPending  ? tool(kToolHatch)
                          : c.s.ToolState == kFloatingPending ? tool(kToolPart)
                                                              : nullptr;
    if (pending) pending->paintPreview(p, c);
    CanvasTool* t = tool(c.s.CurTool);
    if (t && t != pending) t->paintPreview(p, c);
}

}  // namespace pennwyl
