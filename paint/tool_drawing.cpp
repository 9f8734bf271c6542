// The tools' drawing helpers.
#include "paint/tool_drawing.h"

#include "paint/bitmap_ops.h"

#include <algorithm>
#include <cmath>

namespace pennwyl {

QPoint floorPoint(QPointF p) {
    return {int(std::floor(p.x())), int(std::floor(p.y()))};
}

int zoomFactor(double zoom) {
    return int(std::floor(zoom / 100.0 - 0.5)) + 1;
}

int strokeWidthPixels(int penSize, double zoom) {
    if (zoom <= 0) return 1;
    const double display = double(penSize) * std::max(0, zoomFactor(zoom));
    return std::max(1, int(std::nearbyint(display * 100.0 / zoom)));
}

QPoint bitmapPixel(const CanvasModel& m, QPointF display) {
    return floorPoint(m.toBitmap(display));
}

QRect bitmapDragRect(const CanvasModel& m, QPointF a, QPointF b) {
    return QRect(bitmapPixel(m, a), bitmapPixel(m, b)).normalized();
}

namespace {

void copyPen(QPainter& p, QRgb colour, int width) {
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen{QColor(colour)};
    pen.setWidth(std::max(1, width));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
}

// Runs `draw` on a painter over `image`, or, with a clip, over a copy of the clip's bounding
// rectangle that is put back only inside the clip.
template <class Draw>
void clipped(QImage& image, const Region* clip, QRgb colour, int width, Draw&& draw) {
    if (image.isNull()) return;
    if (!clip) {
        QPainter p(&image);
        copyPen(p, colour, width);
        draw(p, QPoint(0, 0));
        return;
    }
    const QRect b = clip->bounds().intersected(image.rect());
    if (b.isEmpty()) return;
    QImage part = image.copy(b);
    {
        QPainter p(&part);
        copyPen(p, colour, width);
        draw(p, -b.topLeft());
    }
    const Region local = clip->translated(-b.left(), -b.top());
    copyMasked(image, b.topLeft(), part, part.rect(), nullptr, &local);
}

}  // namespace

void drawSegments(QImage& image, const std::vector<QLineF>& segments, QRgb colour, int width,
                  const Region* clip) {
    clipped(image, clip, colour, width, [&](QPainter& p, QPoint d) {
        for (const QLineF& l : segments) {
            const QPoint a = floorPoint(l.p1()) + d, b = floorPoint(l.p2()) + d;
            if (a == b)
                p.drawPoint(a);
            else
                p.drawLine(a, b);
        }
    });
}

void drawFigure(QImage& image, Figure f, QPoint a, QPoint b, QRgb colour, int width,
                const Region* clip) {
    clipped(image, clip, colour, width, [&](QPainter& p, QPoint d) {
        a += d;
        b += d;
        const QRect r = QRect(a, b).normalized();
        switch (f) {
            case Figure::Line:
                if (a == b)
                    p.drawPoint(a);
                else
                    p.drawLine(a, b);
                break;
            case Figure::Rectangle:
                // The outline through the two pixels' centres.
                p.drawRect(QRect(r.topLeft(), QSize(r.width() - 1, r.height() - 1)));
                break;
            case Figure::Ellipse:
                p.drawEllipse(QRect(r.topLeft(), QSize(r.width() - 1, r.height() - 1)));
                break;
        }
    });
}

QPainterPath regionOutline(const Region& region) {
    QPainterPath path;
    const QRect b = region.bounds();
    if (b.isEmpty()) return path;
    const int w = b.width(), h = b.height();
    const std::vector<uint8_t> mask = region.maskOver(b);
    auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && mask[size_t(y) * size_t(w) + size_t(x)];
    };
    // Horizontal edges, one run at a time, then the vertical edges of each row.
    for (int y = 0; y <= h; ++y)
        for (int x = 0; x < w;) {
            if (in(x, y) == in(x, y - 1)) {
                ++x;
                continue;
            }
            const int start = x;
            const bool above = in(x, y - 1);
            while (x < w && in(x, y) != in(x, y - 1) && in(x, y - 1) == above) ++x;
            path.moveTo(b.left() + start, b.top() + y);
            path.lineTo(b.left() + x, b.top() + y);
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x <= w; ++x)
            if (in(x, y) != in(x - 1, y)) {
                path.moveTo(b.left() + x, b.top() + y);
                path.lineTo(b.left() + x, b.top() + y + 1);
            }
    return path;
}

void useInvertingPen(QPainter& p, double width) {
    p.setCompositionMode(QPainter::CompositionMode_Difference);
    QPen pen(Qt::white);
    pen.setWidthF(width);
    pen.setCosmetic(true);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing, false);
}

}  // namespace pennwyl
