// The parts tool and the text tool.
#include "paint/placing_tools.h"

#include <QPainter>
#include <cmath>

#include "paint/selection_commands.h"
#include "paint/tool_drawing.h"

namespace pennwyl {

namespace {

constexpr double kTwip = 1 / 15.0;     // display pixels
constexpr double kGrip = 100 * kTwip;  // a handle is caught within this distance
constexpr double kInset = 10 * kTwip;  // the frame line lies this far inside the part

}  // namespace

int partHandleAt(const PaintState& s, QPointF p) {
    const double x0 = s.RgnPtX[0], y0 = s.RgnPtY[0], x1 = x0 + s.RgnPtX[1], y1 = y0 + s.RgnPtY[1];
    const double xm = (x0 + x1) / 2, ym = (y0 + y1) / 2;
    auto near = [&](double a, double b) {
        return a - kGrip < p.x() && p.x() < a + kGrip && b - kGrip < p.y() && p.y() < b + kGrip;
    };
    const double zones[8][2] = {{x0, y0}, {x1, y1}, {x1, y0}, {x0, y1},
                                {xm, y0}, {xm, y1}, {x0, ym}, {x1, ym}};
    for (int i = 0; i < 8; ++i)
        if (near(zones[i][0], zones[i][1])) return i + 1;
    if (x0 + kGrip < p.x() && p.x() < x1 - kGrip && y0 + kGrip < p.y() && p.y() < y1 - kGrip)
        return 9;
    return 10;
}

int partPointer(int handle) {
    static const int pointers[] = {kPointerCross,    kPointerSizeNWSE, kPointerSizeNWSE,
                                   kPointerSizeNESW, kPointerSizeNESW, kPointerSizeNS,
                                   kPointerSizeNS,   kPointerSizeWE,   kPointerSizeWE,
                                   kPointerMove,     kPointerCross};
    return handle >= 1 && handle <= 10 ? pointers[handle] : kPointerCross;
}

void PartTool::press(ToolContext& c, const CanvasMouseEvent& e) {
    PaintState& s = c.s;
    if (s.ToolState != kFloatingPending) return;
    s.GrabHandle = partHandleAt(s, e.pos);
    c.host.setPointer(partPointer(s.GrabHandle));
    c.canvas.DragX0 = e.pos.x();
    c.canvas.DragY0 = e.pos.y();
    if (s.GrabHandle == 9) {
        // Held by its inside: the part is lifted and dragged as a selection is.
        s.ToolState = kNothingPending;
        liftSelection(c.canvas, e.pos);
        c.host.repaint();
    }
}

void PartTool::drag(ToolContext& c, const CanvasMouseEvent& e) {
    PaintState& s = c.s;
    const int h = s.GrabHandle;
    if (h < 1 || h > 9) return;
    CanvasModel& m = c.canvas;
    const float dx = float(e.pos.x() - m.DragX0), dy = float(e.pos.y() - m.DragY0);
    m.DragX1 = dx;
    m.DragY1 = dy;
    float& left = s.RgnPtX[0];
    float& top = s.RgnPtY[0];
    float& w = s.RgnPtX[1];
    float& ht = s.RgnPtY[1];
    const float r = w != 0 ? ht / w : 0;
    const float oldH = ht;
    // A step that would leave no width or height is ignored.
    switch (h) {
        case 1:
            if (w - dx > 0) left += dx, w -= dx, ht = r * w, top += oldH - ht;
            break;
        case 2:
            if (w + dx > 0) w += dx, ht = r * w;
            break;
        case 3:
            if (w + dx > 0) w += dx, ht = r * w, top += oldH - ht;
            break;
        case 4:
            if (w - dx > 0) left += dx, w -= dx, ht = r * w;
            break;
        case 5:
            if (ht - dy > 0) top += dy, ht -= dy;
            break;
        case 6:
            if (ht + dy > 0) ht += dy;
            break;
        case 7:
            if (w - dx > 0) left += dx, w -= dx;
            break;
        case 8:
            if (w + dx > 0) w += dx;
            break;
        case 9:
            left += dx, top += dy;
            break;
    }
    m.DragX0 = e.pos.x();
    m.DragY0 = e.pos.y();
    if (h != 9) c.host.repaint();
}

void PartTool::hover(ToolContext& c, const CanvasMouseEvent& e) {
    c.host.setPointer(c.s.ToolState == kFloatingPending ? partPointer(partHandleAt(c.s, e.pos))
                                                        : kPointerCross);
}

void PartTool::release(ToolContext& c, const CanvasMouseEvent&) {
    PaintState& s = c.s;
    CanvasModel& m = c.canvas;
    if (s.GrabHandle < 1 || s.GrabHandle > 8) return;
    const double k = m.view.zoom > 0 ? 100.0 / m.view.zoom : 1;
    const int w = int(std::clamp(std::nearbyint(s.RgnPtX[1] * k), 1.0, 32767.0));
    const int h = int(std::clamp(std::nearbyint(s.RgnPtY[1] * k), 1.0, 32767.0));
    ResizeRegion(s, m, w, h, 0);
    partFrameFromRegion(s, m);
    c.host.DspRst();
}

void PartTool::paintPreview(QPainter& p, const ToolContext& c) const {
    const PaintState& s = c.s;
    if (s.ToolState != kFloatingPending) return;
    const double x = s.RgnPtX[0], y = s.RgnPtY[0], w = s.RgnPtX[1], h = s.RgnPtY[1];
    const double g = kGrip;
    useInvertingPen(p);
    p.drawRect(QRectF(x + kInset, y + kInset, w - kInset, h - kInset));
    const QPointF corners[8] = {{x, y},
                                {x, y + h - g},
                                {x + w - g, y},
                                {x + w - g, y + h - g},
                                {x + w / 2 - g / 2, y},
                                {x + w / 2 - g / 2, y + h - g},
                                {x, y + h / 2 - g / 2},
                                {x + w - g, y + h / 2 - g / 2}};
    for (QPointF q : corners) p.drawRect(QRectF(q, QSizeF(g, g)));
}

QImage renderText(const std::string& text, const QFont& font, QRgb colour, QSize limit) {
    QImage scratch(kTextScratchWidth, kTextScratchHeight, QImage::Format_RGB32);
    scratch.fill(kWhite);
    QPainter p(&scratch);
    p.setFont(font);
    p.setPen(QColor(colour));
    const QRect area(0, 0, std::max(1, limit.width()), std::max(1, limit.height()));
    p.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QString::fromStdString(text));
    return scratch;
}

bool placeText(CanvasModel& m, const QImage& scratch) {
    const Region letters = regionOfColor(scratch, kWhite, ColorMatch::NotEqual);
    if (letters.isEmpty()) return false;
    placeAtViewCorner(m, scratch, letters.bounds());
    return true;
}

void TextTool::press(ToolContext& c, const CanvasMouseEvent& e) {
    if (e.shift & (kShift | kCtrl)) return;
    CanvasModel& m = c.canvas;
    if (insideSelection(c, e.pos)) {
        liftSelection(m, e.pos);
        return;
    }
    // A click beside the lettering brings it there, its top-left corner at the click, still
    // held, so that the same press may drag it on.
    if (!m.LEAD1.hasRgn()) return;
    liftSelection(m, m.toDisplay(QPointF(m.LEAD1.region.bounds().topLeft())));
    dragSelection(m, e.pos);
    c.host.repaint();
}

void TextTool::hover(ToolContext& c, const CanvasMouseEvent& e) {
    const bool over = !(e.shift & (kShift | kCtrl)) && insideSelection(c, e.pos);
    c.host.setPointer(over ? kPointerMove : kPointerCross);
}

}  // namespace pennwyl
