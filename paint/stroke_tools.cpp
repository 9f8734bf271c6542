// The decorative line, the eraser, the colour pick and the zoom range.
#include "paint/stroke_tools.h"

#include <algorithm>
#include <cmath>

#include "paint/tool_drawing.h"

namespace pennwyl {

namespace {

// A stroke goes onto the overlay inside the selection while there is one, else into the
// picture.
QImage& target(CanvasModel& m) {
    return m.LEAD1.hasRgn() ? m.LEAD1.bitmap.pixels : m.LeadS.bitmap.pixels;
}

const Region* clip(const CanvasModel& m) {
    return m.LEAD1.hasRgn() ? &m.LEAD1.region : nullptr;
}

QRectF dragRect(const CanvasModel& m, QPointF pointer) {
    return QRectF(QPointF(m.DragX0, m.DragY0), pointer).normalized();
}

}  // namespace

void StrokeTool::drag(ToolContext& c, const CanvasMouseEvent& e) {
    CanvasModel& m = c.canvas;
    m.DragX1 = e.pos.x();
    m.DragY1 = e.pos.y();
    dragging_ = true;
    const PaletteState& p = c.s.palette;
    PenSize = eraser_ ? 2 * std::clamp(p.eraserSize, 0, 2) + 1 : std::clamp(p.lineWidth, 0, 4) + 1;
    LineShape = eraser_ ? kLineFree : p.lineShape;
    if (LineShape == kLineFree) {
        // One straight segment a move, from the end of the last one.
        drawFigure(target(m), Figure::Line, bitmapPixel(m, {m.DragX0, m.DragY0}),
                   bitmapPixel(m, e.pos), eraser_ ? kWhite : p.colors[0],
                   strokeWidthPixels(PenSize, m.view.zoom), clip(m));
        m.DragX0 = e.pos.x();
        m.DragY0 = e.pos.y();
    }
    c.host.repaint();
}

void StrokeTool::release(ToolContext& c, const CanvasMouseEvent& e) {
    CanvasModel& m = c.canvas;
    dragging_ = false;
    if (e.button != kLeftButton) {
        c.host.DspRst();
        return;
    }
    m.DragX1 = e.pos.x();
    m.DragY1 = e.pos.y();
    const PaletteState& p = c.s.palette;
    PenSize = eraser_ ? 2 * std::clamp(p.eraserSize, 0, 2) + 1 : std::clamp(p.lineWidth, 0, 4) + 1;
    LineShape = eraser_ ? kLineFree : p.lineShape;
    Layer& o = m.LEAD1;
    if (LineShape != kLineFree) {
        if (!o.hasRgn()) m.DatBack();
        const Figure f = LineShape == kLineRectangle ? Figure::Rectangle
                         : LineShape == kLineEllipse ? Figure::Ellipse
                                                     : Figure::Line;
        drawFigure(target(m), f, bitmapPixel(m, {m.DragX0, m.DragY0}), bitmapPixel(m, e.pos),
                   p.colors[0], strokeWidthPixels(PenSize, m.view.zoom), clip(m));
    }
    if (o.hasRgn()) {
        // The stroke reaches the picture only inside the selection.
        m.DatBack();
        const QRect b = o.region.bounds();
        copyMasked(m.LeadS.bitmap.pixels, b.topLeft(), o.bitmap.pixels, b, nullptr, &o.region);
        fillRegion(o.bitmap.pixels, kWhite, &o.region);
    }
    m.commitPicture();
    c.host.DspRst();
}

void StrokeTool::paintPreview(QPainter& p, const ToolContext& c) const {
    if (!dragging_ || eraser_) return;
    const CanvasModel& m = c.canvas;
    const QPointF a(m.DragX0, m.DragY0), b(m.DragX1, m.DragY1);
    useInvertingPen(p);
    switch (c.s.palette.lineShape) {
        case kLineStraight:
            p.drawLine(a, b);
            break;
        case kLineRectangle:
            p.drawRect(dragRect(m, b));
            break;
        case kLineEllipse:
            p.drawEllipse(dragRect(m, b));
            break;
        default:
            break;
    }
}

void ColourPickTool::press(ToolContext& c, const CanvasMouseEvent& e) {
    const QPoint px = bitmapPixel(c.canvas, e.pos);
    const Picture& picture = c.canvas.LeadS.bitmap;
    // Outside the picture there is no colour to take.
    if (!picture.rect().contains(px)) return;
    c.s.palette.colors[2] = picture.pixel(px.x(), px.y());
    c.host.paletteChanged();
}

double zoomForRange(double zoom, double w, double h, QSize client) {
    constexpr double kMargin = 1800 / 15.0;  // display pixels added to the client extent
    const double f = w > h ? (client.width() + kMargin) / w : (client.height() + kMargin) / h;
    return std::min(kMaxZoom, zoom * f);
}

void ZoomRangeTool::drag(ToolContext& c, const CanvasMouseEvent& e) {
    c.canvas.DragX1 = e.pos.x();
    c.canvas.DragY1 = e.pos.y();
    dragging_ = true;
    c.host.repaint();
}

void ZoomRangeTool::release(ToolContext& c, const CanvasMouseEvent& e) {
    CanvasModel& m = c.canvas;
    dragging_ = false;
    if (m.view.zoom >= kMaxZoom || e.pos.x() == m.DragX0 || e.pos.y() == m.DragY0) {
        c.host.DspRst();
        return;
    }
    m.DragX1 = e.pos.x();
    m.DragY1 = e.pos.y();
    if (m.DragX0 > m.DragX1) std::swap(m.DragX0, m.DragX1);
    if (m.DragY0 > m.DragY1) std::swap(m.DragY0, m.DragY1);
    const double z =
        zoomForRange(m.view.zoom, m.DragX1 - m.DragX0, m.DragY1 - m.DragY0, c.host.clientSize());
    const QPointF corner = m.toBitmap({m.DragX0, m.DragY0});
    m.view.sizeMode = kSizeNormal;
    m.view.zoom = z;
    m.view.dstLeft = z / 100 * -corner.x();
    m.view.dstTop = z / 100 * -corner.y();
    m.ZoomPercent = int(std::nearbyint(z));
    c.host.viewChanged();
    c.host.DspRst();
}

void ZoomRangeTool::paintPreview(QPainter& p, const ToolContext& c) const {
    if (!dragging_) return;
    const CanvasModel& m = c.canvas;
    useInvertingPen(p);
    p.drawRect(QRectF(QPointF(m.DragX0, m.DragY0), QPointF(m.DragX1, m.DragY1)).normalized());
}

}  // namespace pennwyl
