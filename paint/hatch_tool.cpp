// The hatch tool.
#include "paint/hatch_tool.h"

#include <algorithm>
#include <cmath>

#include "paint/selection_commands.h"
#include "paint/tool_drawing.h"

namespace pennwyl {

namespace {

constexpr double kTwipPx = 1 / 15.0;           // display pixels
constexpr double kCornerGrip = 100 * kTwipPx;  // a corner is caught within this distance
constexpr double kMarker = 30 * kTwipPx;       // half the side of a corner's square

int pointerOf(int handle) {
    switch (handle) {
        case 1:
        case 3:
            return kPointerSizeNWSE;
        case 2:
        case 4:
            return kPointerSizeNESW;
        case 5:
            return kPointerMove;
        default:
            return kPointerCross;
    }
}

}  // namespace

HatchCorners hatchCorners(const PaintState& s) {
    HatchCorners c;
    for (size_t i = 0; i < 4; ++i) c[i] = QPointF(s.RgnPtX[i], s.RgnPtY[i]);
    return c;
}

void HachInt(PaintState& s, const CanvasModel& m) {
    QRectF area(QPointF(30 * kTwipPx, 30 * kTwipPx), QPointF(2000 * kTwipPx, 2000 * kTwipPx));
    if (m.LEAD1.hasRgn()) {
        const QRect b = m.LEAD1.region.bounds();
        area = QRectF(m.toDisplay(b.topLeft()),
                      m.toDisplay(b.topLeft() + QPoint(b.width(), b.height())));
    }
    const QPointF corners[4] = {area.topLeft(), area.topRight(), area.bottomRight(),
                                area.bottomLeft()};
    for (size_t i = 0; i < 4; ++i) {
        s.RgnPtX[i] = float(corners[i].x());
        s.RgnPtY[i] = float(corners[i].y());
    }
    s.GrabHandle = 0;
    s.ToolState = kHatchAreaPending;
}

int hatchHandleAt(const PaintState& s, QPointF p) {
    const HatchCorners c = hatchCorners(s);
    auto near = [&](size_t i) {
        return std::abs(p.x() - c[i].x()) < kCornerGrip && std::abs(p.y() - c[i].y()) < kCornerGrip;
    };
    // Corners in the order 0, 2, 1, 3.
    if (near(0)) return 1;
    if (near(2)) return 3;
    if (near(1)) return 2;
    if (near(3)) return 4;
    const double left = std::min(c[0].x(), c[3].x()), right = std::max(c[1].x(), c[2].x());
    const double top = std::min(c[0].y(), c[1].y()), bottom = std::max(c[2].y(), c[3].y());
    if (p.x() > left && p.x() < right && p.y() > top && p.y() < bottom) return 5;
    return 0;
}

void HatchTool::press(ToolContext& c, const CanvasMouseEvent& e) {
    if (c.s.ToolState != kHatchAreaPending) return;
    c.s.GrabHandle = hatchHandleAt(c.s, e.pos);
    c.host.setPointer(pointerOf(c.s.GrabHandle));
    if (c.s.GrabHandle == 5) {
        c.canvas.DragX0 = e.pos.x();
        c.canvas.DragY0 = e.pos.y();
    }
}

void HatchTool::drag(ToolContext& c, const CanvasMouseEvent& e) {
    PaintState& s = c.s;
    if (s.ToolState != kHatchAreaPending || s.GrabHandle < 1 || s.GrabHandle > 5) return;
    auto& X = s.RgnPtX;
    auto& Y = s.RgnPtY;
    const float x = float(e.pos.x()), y = float(e.pos.y());
    // Each corner keeps its own side of its neighbours.
    switch (s.GrabHandle) {
        case 1:
            if (x < X[1]) X[0] = x;
            if (y < Y[3]) Y[0] = y;
            break;
        case 2:
            if (x > X[0]) X[1] = x;
            if (y < Y[2]) Y[1] = y;
            break;
        case 3:
            if (x > X[3]) X[2] = x;
            if (y > Y[1]) Y[2] = y;
            break;
        case 4:
            if (x < X[2]) X[3] = x;
            if (y > Y[0]) Y[3] = y;
            break;
        case 5: {
            CanvasModel& m = c.canvas;
            m.DragX1 = x - m.DragX0;
            m.DragY1 = y - m.DragY0;
            for (size_t i = 0; i < 4; ++i) {
                X[i] += float(m.DragX1);
                Y[i] += float(m.DragY1);
            }
            m.DragX0 = x;
            m.DragY0 = y;
            break;
        }
    }
    c.host.repaint();
}

void HatchTool::hover(ToolContext& c, const CanvasMouseEvent& e) {
    c.host.setPointer(c.s.ToolState == kHatchAreaPending ? pointerOf(hatchHandleAt(c.s, e.pos))
                                                         : kPointerCross);
}

void HatchTool::paintPreview(QPainter& p, const ToolContext& c) const {
    if (c.s.ToolState != kHatchAreaPending) return;
    const HatchCorners k = hatchCorners(c.s);
    useInvertingPen(p, std::max(1, zoomFactor(c.canvas.view.zoom)));
    p.drawPolygon(QPolygonF({k[0], k[1], k[2], k[3]}));
    for (QPointF q : k)
        p.drawRect(QRectF(q - QPointF(kMarker, kMarker), QSizeF(61 * kTwipPx, 61 * kTwipPx)));
    const PaletteState& pal = c.s.palette;
    for (const QLineF& l :
         HachSet(k, c.s.HachKind, hatchLineCount(pal.hatchRows), hatchLineCount(pal.hatchColumns)))
        p.drawLine(l);
}

void HachIn(PaintState& s, CanvasModel& m) {
    const HatchCorners k = hatchCorners(s);
    HatchCorners at;
    QPolygon outline;
    for (size_t i = 0; i < 4; ++i) {
        at[i] = m.toBitmap(k[i]);
        outline << QPoint(int(std::floor(at[i].x())), int(std::floor(at[i].y())));
    }
    Layer& o = m.LEAD1;
    Region area = Region::polygon(outline);
    o.region = o.hasRgn() ? o.region.intersected(area) : std::move(area);
    // Everything is kept inside the area: only the inner half of the double outline remains.
    const QRgb colour = s.palette.colors[1];
    if (s.palette.hatchFrame)
        drawSegments(o.bitmap.pixels,
                     {{at[0], at[1]}, {at[1], at[2]}, {at[2], at[3]}, {at[3], at[0]}}, colour,
                     strokeWidthPixels(2, m.view.zoom), &o.region);
    drawSegments(o.bitmap.pixels,
                 HachSet(at, s.HachKind, hatchLineCount(s.palette.hatchRows),
                         hatchLineCount(s.palette.hatchColumns)),
                 colour, strokeWidthPixels(1, m.view.zoom), &o.region);
    s.ToolState = kNothingPending;
}

}  // namespace pennwyl
