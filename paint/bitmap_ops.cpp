// Masked fill and copy, colour regions and the floating copy.
#include "paint/bitmap_ops.h"

#include <algorithm>
#include <cmath>

namespace pennwyl {

void fillRegion(QImage& image, QRgb color, const Region* region) {
    if (image.isNull()) return;
    color |= 0xFF000000u;
    if (!region) {
        image.fill(color);
        return;
    }
    const int w = image.width(), h = image.height();
    region->forEachSpan([&](int y, int x0, int x1) {
        if (y < 0 || y >= h) return;
        x0 = std::max(x0, 0);
        x1 = std::min(x1, w - 1);
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = x0; x <= x1; ++x) row[x] = color;
    });
}

void copyMasked(QImage& dst, QPoint to, const QImage& src, QRect source, const Region* dstRegion,
                const Region* srcRegion) {
    if (dst.isNull() || src.isNull()) return;
    source = source.normalized().intersected(src.rect());
    // The part of the source rectangle that lands inside the destination.
    const int dx = to.x() - source.left(), dy = to.y() - source.top();
    source = source.intersected(dst.rect().translated(-dx, -dy));
    if (source.isEmpty()) return;
    for (int sy = source.top(); sy <= source.bottom(); ++sy) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
        auto* out = reinterpret_cast<QRgb*>(dst.scanLine(sy + dy));
        for (int sx = source.left(); sx <= source.right(); ++sx) {
            if (srcRegion && !srcRegion->contains(sx, sy)) continue;
            if (dstRegion && !dstRegion->contains(sx + dx, sy + dy)) continue;
            out[sx + dx] = in[sx] | 0xFF000000u;
        }
    }
}

Region regionOfColor(const QImage& image, QRgb color, ColorMatch match) {
    if (image.isNull()) return {};
    color |= 0xFF000000u;
    const int w = image.width(), h = image.height();
    std::vector<uint8_t> mask(size_t(w) * size_t(h));
    size_t i = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x, ++i) {
            bool same = (row[x] | 0xFF000000u) == color;
            mask[i] = (same == (match == ColorMatch::Equal)) ? 255 : 0;
        }
    }
    return Region::fromMask(image.rect(), std::move(mask));
}

FloatingCopy liftFloating(const QImage& image, const Region& region) {
    FloatingCopy f;
    QRect b = region.bounds();
    if (b.isEmpty() || image.isNull()) return f;
    f.pixels = QImage(b.size(), QImage::Format_RGB32);
    f.pixels.fill(kWhite);
    copyMasked(f.pixels, {0, 0}, image, b, nullptr, &region);
    f.region = region.translated(-b.left(), -b.top());
    f.display = QRectF(b);
    return f;
}

namespace {

// The pixel rectangle of the target covered by the display rectangle (by pixel centres), and
// the source pixel each target pixel takes.
struct Placement {
    QRect target;
    double sx, sy;  // source pixels per target pixel
};

Placement placement(const FloatingCopy& f) {
    QRectF d = f.display.normalized();
    int x0 = int(std::ceil(d.left() - 0.5)), x1 = int(std::ceil(d.right() - 0.5)) - 1;
    int y0 = int(std::ceil(d.top() - 0.5)), y1 = int(std::ceil(d.bottom() - 0.5)) - 1;
    Placement p{QRect(QPoint(x0, y0), QPoint(x1, y1)), 1, 1};
    if (d.width() > 0) p.sx = f.pixels.width() / d.width();
    if (d.height() > 0) p.sy = f.pixels.height() / d.height();
    return p;
}

template <class F>
void forEachPlacedPixel(const FloatingCopy& f, F&& fn) {
    if (f.isEmpty()) return;
    Placement p = placement(f);
    const QRectF d = f.display.normalized();
    for (int y = p.target.top(); y <= p.target.bottom(); ++y) {
        int sy = int(std::floor((y + 0.5 - d.top()) * p.sy));
        if (sy < 0 || sy >= f.pixels.height()) continue;
        for (int x = p.target.left(); x <= p.target.right(); ++x) {
            int sx = int(std::floor((x + 0.5 - d.left()) * p.sx));
            if (sx < 0 || sx >= f.pixels.width() || !f.region.contains(sx, sy)) continue;
            fn(x, y, sx, sy);
        }
    }
}

}  // namespace

Region placedRegion(const FloatingCopy& f) {
    Placement p = placement(f);
    if (f.isEmpty() || p.target.isEmpty()) return {};
    std::vector<uint8_t> mask(size_t(p.target.width()) * size_t(p.target.height()), 0);
    forEachPlacedPixel(f, [&](int x, int y, int, int) {
        mask[size_t(y - p.target.top()) * size_t(p.target.width()) + size_t(x - p.target.left())] =
            255;
    });
    return Region::fromMask(p.target, std::move(mask));
}

void drawFloating(QImage& target, const FloatingCopy& f) {
    if (target.isNull()) return;
    const QRect r = target.rect();
    forEachPlacedPixel(f, [&](int x, int y, int sx, int sy) {
        if (!r.contains(x, y)) return;
        reinterpret_cast<QRgb*>(target.scanLine(y))[x] =
            reinterpret_cast<const QRgb*>(f.pixels.constScanLine(sy))[sx] | 0xFF000000u;
    });
}

}  // namespace pennwyl
