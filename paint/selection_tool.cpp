// The range-selection tool.
#include "paint/selection_tool.h"

#include <cmath>

#include "paint/selection_commands.h"
#include "paint/tool_drawing.h"

namespace pennwyl {

bool insideSelection(const ToolContext& c, QPointF display) {
    return c.canvas.LEAD1.hasRgn() &&
           c.canvas.LEAD1.region.contains(bitmapPixel(c.canvas, display));
}

void SelectionTool::press(ToolContext& c, const CanvasMouseEvent& e) {
    const bool protect = c.host.protectAreaChecked();
    if (!(e.shift & (kShift | kCtrl)) && !protect && insideSelection(c, e.pos)) {
        marking_ = 0;
        liftSelection(c.canvas, e.pos);
        c.host.repaint();
        return;
    }
    Layer& o = c.canvas.LEAD1;
    o.RgnFrameType = 0;
    if (!protect) o.region = Region();
    switch (c.s.SelShape) {
        case kShapeRectangle:
        case kShapeEllipse:
        case kShapeFreehand:
            marking_ = c.s.SelShape;
            markStart_ = markEnd_ = e.pos;
            freehand_.assign(1, c.canvas.toBitmap(e.pos));
            break;
        case kShapePolygon:
            addVertex(c, e.pos);
            break;
        case kShapeAutomatic:
            c.host.setPointer(kPointerWait);
            selectColourArea(c.s, c.canvas, bitmapPixel(c.canvas, e.pos));
            c.host.paletteChanged();
            c.host.DspRst();
            c.host.setPointer(kPointerCross);
            return;
        default:
            break;
    }
    c.host.repaint();
}

void SelectionTool::addVertex(ToolContext& c, QPointF pos) {
    CanvasModel& m = c.canvas;
    const size_t n = polygon_.size();
    QPointF at = m.toBitmap(pos);
    // A press on the last vertex's pixel adds nothing.
    if (n > 0 && floorPoint(at + QPointF(1, 1)) == floorPoint(polygon_.back())) return;
    if (n == kMaxPolygonPoints) at = polygon_.front();
    m.DragX0 = m.DragX1 = m.toDisplay(at).x();
    m.DragY0 = m.DragY1 = m.toDisplay(at).y();
    polygon_.push_back(at + QPointF(1, 1));
    if (n + 1 > 3 && at == polygon_.front()) finishPolygon(c, false);
    c.s.palette.protectAreaEnabled = true;
    c.host.paletteChanged();
}

void SelectionTool::finishPolygon(ToolContext& c, bool cutOut) {
    QPolygon points;
    for (QPointF p : polygon_) points << floorPoint(p);
    polygon_.clear();
    Layer& o = c.canvas.LEAD1;
    Region shape = Region::polygon(points);
    setSelection(c.canvas, cutOut ? o.region.subtracted(shape) : std::move(shape));
    o.RgnFrameType = 2;
}

void SelectionTool::closePolygon(ToolContext& c) {
    if (polygon_.size() > 1) {
        polygon_.push_back(polygon_.front());
        finishPolygon(c, c.host.protectAreaChecked());
        c.host.DspRst();
    }
    polygon_.clear();
    c.host.repaint();
}

void SelectionTool::drag(ToolContext& c, const CanvasMouseEvent& e) {
    if (c.canvas.MovingSel) {
        if (c.host.protectAreaChecked()) return;
        dragSelection(c.canvas, e.pos);
        c.host.repaint();
        return;
    }
    if (marking_ == 0) return;
    markEnd_ = e.pos;
    if (marking_ == kShapeFreehand) freehand_.push_back(c.canvas.toBitmap(e.pos));
    c.host.repaint();
}

void SelectionTool::hover(ToolContext& c, const CanvasMouseEvent& e) {
    if (c.s.SelShape != kShapePolygon || polygon_.empty()) return;
    c.canvas.DragX1 = e.pos.x();
    c.canvas.DragY1 = e.pos.y();
    c.host.repaint();
}

void SelectionTool::release(ToolContext& c, const CanvasMouseEvent& e) {
    CanvasModel& m = c.canvas;
    if (marking_ != 0) {
        markEnd_ = e.pos;
        Region shape;
        const QPoint a = bitmapPixel(m, markStart_), b = bitmapPixel(m, markEnd_);
        // The rectangle between the two positions' pixel corners.
        const QRect r(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                      QSize(std::abs(a.x() - b.x()), std::abs(a.y() - b.y())));
        if (marking_ == kShapeRectangle) {
            shape = Region::rectangle(r);
        } else if (marking_ == kShapeEllipse) {
            shape = Region::ellipse(r);
        } else {
            QPolygon outline;
            freehand_.push_back(m.toBitmap(e.pos));
            for (QPointF p : freehand_) outline << floorPoint(p);
            shape = Region::polygon(outline);
        }
        marking_ = 0;
        freehand_.clear();
        setSelection(m, std::move(shape));
        m.LEAD1.RgnFrameType = 2;
        c.s.palette.protectAreaEnabled = true;
        c.host.paletteChanged();
        c.host.DspRst();
    } else if (m.MovingSel) {
        dropSelection(c.s, m);
        c.host.DspRst();
    }
}

void SelectionTool::paintPreview(QPainter& p, const ToolContext& c) const {
    const CanvasModel& m = c.canvas;
    useInvertingPen(p);
    if (marking_ == kShapeRectangle || marking_ == kShapeEllipse) {
        const QRectF r = QRectF(markStart_, markEnd_).normalized();
        if (marking_ == kShapeRectangle)
            p.drawRect(r);
        else
            p.drawEllipse(r);
    } else if (marking_ == kShapeFreehand && freehand_.size() > 1) {
        QPolygonF trace;
        for (QPointF q : freehand_) trace << m.toDisplay(q);
        p.drawPolyline(trace);
    }
    if (!polygon_.empty() && c.s.SelShape == kShapePolygon) {
        QPolygonF edges;
        for (QPointF q : polygon_) edges << m.toDisplay(q - QPointF(1, 1));
        edges << QPointF(m.DragX1, m.DragY1);
        p.drawPolyline(edges);
    }
}

}  // namespace pennwyl
