// The preview surface, the work size and the merge of the drawing import.
#include "paint/drawing_import.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "common/segment_clip.h"
#include "paint/bitmap_ops.h"

namespace pennwyl {

std::string importNoteText(ImportNote note) {
    switch (note) {
        case ImportNote::None:
            return {};
        case ImportNote::NotADrawing:
            return "選択されたファイルは図面ファイルとして読み込めません。";
        case ImportNote::NothingToDraw:
            return "図面要素がありません。";
        case ImportNote::TooLarge:
            return "図面の要素が多すぎるため、図面の一部だけを取り込みました。";
        case ImportNote::TooDeep:
            return "ブロックの入れ子が深すぎるため、図面の一部だけを取り込みました。";
        case ImportNote::SelfPlacing:
            return "自分自身を配置しているブロックがあるため、図面の一部だけを取り込みました。";
        case ImportNote::UnknownContent:
            return "読み取れないデータがあるため、図面の一部だけを取り込みました。";
    }
    return {};
}

bool isDosJwFile(const std::string& path) {
    if (path.size() < 4) return false;
    const std::string end = path.substr(path.size() - 4);
    return end == ".JWC" || end == ".jwc";
}

namespace {

// Pixel positions beyond this are not drawn: such an element lies far outside any surface.
constexpr double kFar = 1e7;

// The surface's work in the units of dxf::workBudget (about a nanosecond each): a line handed
// to it, a pixel it sets, a chord of a curve it computes.
constexpr long long kLineWork = 30, kPixelWork = 2, kChordWork = 45;

bool finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

ImportSurface::ImportSurface(QSize size) : image(size, QImage::Format_RGB32) {
    image.fill(kWhite);
}

bool ImportSurface::mapping(double left, double top, double right, double bottom, bool keepAspect) {
    const double dx = right - left, dy = top - bottom;
    if (!finite({left, top, right, bottom}) || dx == 0 || dy == 0 || !std::isfinite(dx) ||
        !std::isfinite(dy))
        return false;
    // The extent's edges fall on the first and last pixel centres.
    const double wp = std::max(1, image.width() - 1), hp = std::max(1, image.height() - 1);
    left_ = left;
    top_ = top;
    // An extent too small for a finite scale cannot be mapped.
    if (!std::isfinite(wp / dx) || !std::isfinite(hp / dy)) return false;
    sx_ = wp / dx;
    sy_ = hp / dy;
    ox_ = oy_ = 0;
    if (keepAspect) {
        const double s = std::min(std::abs(sx_), std::abs(sy_));
        sx_ = std::copysign(s, sx_);
        sy_ = std::copysign(s, sy_);
        ox_ = (wp - s * std::abs(dx)) / 2;
        oy_ = (hp - s * std::abs(dy)) / 2;
    }
    return true;
}

QPointF ImportSurface::map(double x, double y) const {
    return {ox_ + (x - left_) * sx_, oy_ + (top_ - y) * sy_};
}

namespace {

// std::lround, exactly, for the values a surface steps through (well within ±2^52).
int roundHalfAway(double x) {
    long long t = (long long)x;  // toward zero
    const double f = x - double(t);
    if (f >= 0.5) ++t;
    if (f <= -0.5) --t;
    return int(t);
}

}  // namespace

ImportSurface::Raster ImportSurface::raster() {
    // One detach for a whole line or curve, not one a pixel.
    return {image.bits(), image.bytesPerLine(), image.width(), image.height()};
}

void ImportSurface::pixelLine(const Raster& r, QPointF a, QPointF b) {
    work_ += kLineWork;
    if (!finite({a.x(), a.y(), b.x(), b.y()})) return;
    if (std::max({std::abs(a.x()), std::abs(a.y()), std::abs(b.x()), std::abs(b.y())}) > kFar)
        return;
    // Clipped to the surface (Liang–Barsky; nothing to clip for a line that lies on it, the
    // most of them), then stepped pixel by pixel.
    const double xmin = -0.5, ymin = -0.5, xmax = r.width - 0.5, ymax = r.height - 0.5;
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    auto on = [&](QPointF p) {
        return p.x() >= xmin && p.x() <= xmax && p.y() >= ymin && p.y() <= ymax;
    };
    if ((!on(a) || !on(b)) &&
        !vb::clipInterval(a.x(), a.y(), dx, dy, xmin, ymin, xmax, ymax, t0, t1))
        return;
    int x0 = roundHalfAway(a.x() + t0 * dx), y0 = roundHalfAway(a.y() + t0 * dy);
    const int x1 = roundHalfAway(a.x() + t1 * dx), y1 = roundHalfAway(a.y() + t1 * dy);
    const int ax = std::abs(x1 - x0), ay = -std::abs(y1 - y0);
    work_ += kPixelWork * std::max(ax, -ay);
    const int stepX = x0 < x1 ? 1 : -1, stepY = y0 < y1 ? 1 : -1;
    int err = ax + ay;
    // The pixels are set straight in the image's memory.
    const unsigned w = unsigned(r.width), h = unsigned(r.height);
    while (true) {
        if (unsigned(x0) < w && unsigned(y0) < h)
            reinterpret_cast<QRgb*>(r.bits + y0 * r.stride)[x0] = kBlack;
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= ay) err += ay, x0 += stepX;
        if (e2 <= ax) err += ax, y0 += stepY;
    }
}

void ImportSurface::line(double x1, double y1, double x2, double y2) {
    if (!finite({x1, y1, x2, y2})) return;
    pixelLine(raster(), map(x1, y1), map(x2, y2));
}

void ImportSurface::arc(double cx, double cy, double r, double ratio, double start, double end) {
    if (!finite({cx, cy, r, ratio, start, end}) || ratio <= 0) return;
    const QPointF c = map(cx, cy);
    double rx = std::abs(r * sx_), ry = rx * ratio;
    if (ratio > 1) {
        ry = rx;
        rx = ry / ratio;
    }
    for (double x : {rx, ry, c.x(), c.y()})
        if (!(std::abs(x) <= kFar)) return;
    const QPointF u(rx, 0), v(0, -ry);  // counterclockwise as seen on the surface
    const double a0 = std::abs(start), a1 = std::abs(end);
    if (start < 0) pixelLine(raster(), c, c + u * std::cos(a0) + v * std::sin(a0));
    if (end < 0) pixelLine(raster(), c, c + u * std::cos(a1) + v * std::sin(a1));
    double sweep = std::fmod(a1 - a0, 2 * std::numbers::pi);
    if (sweep <= 0) sweep += 2 * std::numbers::pi;
    if (a0 == a1) sweep = 2 * std::numbers::pi;
    curve(c, u, v, a0, sweep);
}

void ImportSurface::ellipse(double cx, double cy, double ux, double uy, double vx, double vy,
                            double start, double sweep) {
    if (!finite({cx, cy, ux, uy, vx, vy, start, sweep})) return;
    const QPointF c = map(cx, cy);
    const double s = std::abs(sx_);
    const QPointF u(ux * s, -uy * s), v(vx * s, -vy * s);
    for (double x : {u.x(), u.y(), v.x(), v.y(), c.x(), c.y()})
        if (!(std::abs(x) <= kFar)) return;
    curve(c, u, v, start, std::clamp(sweep, -2 * std::numbers::pi, 2 * std::numbers::pi));
}

void ImportSurface::curve(QPointF c, QPointF u, QPointF v, double start, double sweep) {
    work_ += kLineWork;
    const Raster px = raster();
    const double reach = std::max(std::hypot(u.x(), u.y()), std::hypot(v.x(), v.y()));
    // Chords of about two pixels: closer than a tenth of a pixel to the curve at any radius
    // that can reach the surface.
    const int n = int(std::clamp(std::ceil(std::abs(sweep) * reach / 2), 8.0, 20000.0));
    auto point = [&](double t) { return c + u * std::cos(t) + v * std::sin(t); };
    // Chord i runs from the curve's point (i − 1) / n of the way along to its point i / n.
    auto chords = [&](int from, int to) {
        work_ += kChordWork * (to - from + 2);
        QPointF prev = point(start + sweep * (from - 1) / n);
        for (int i = from; i <= to; ++i) {
            const QPointF next = point(start + sweep * i / n);
            pixelLine(px, prev, next);
            prev = next;
        }
    };
    // Only the chords that can reach the surface are drawn: those of the stretches of the curve
    // that come within `margin` of it, the most a chord strays from the curve, and more.
    const double step = std::abs(sweep) / n;
    const double margin =
        2 + step * step * (std::hypot(u.x(), u.y()) + std::hypot(v.x(), v.y())) / 8;
    const double x0 = -0.5 - margin, y0 = -0.5 - margin;
    const double x1 = px.width - 0.5 + margin, y1 = px.height - 0.5 + margin;
    const double hx = std::hypot(u.x(), v.x()), hy = std::hypot(u.y(), v.y());
    if (c.x() + hx < x0 || c.x() - hx > x1 || c.y() + hy < y0 || c.y() - hy > y1) return;
    if (c.x() - hx >= x0 && c.x() + hx <= x1 && c.y() - hy >= y0 && c.y() + hy <= y1)
        return chords(1, n);
    // Where the curve crosses the four edges, as fractions of the way along it.
    std::vector<double> at{0, 1};
    auto crossings = [&](double a, double b, double d) {
        // a cos t + b sin t = d
        const double r = std::hypot(a, b);
        if (r == 0 || std::abs(d) > r) return;
        const double phi = std::atan2(b, a), w = std::acos(std::clamp(d / r, -1.0, 1.0));
        for (double t : {phi + w, phi - w}) {
            const double turn = 2 * std::numbers::pi;
            double f = std::fmod((t - start) / sweep, turn / std::abs(sweep));
            if (f < 0) f += turn / std::abs(sweep);
            for (; f <= 1; f += turn / std::abs(sweep)) at.push_back(f);
        }
    };
    crossings(u.x(), v.x(), x0 - c.x());
    crossings(u.x(), v.x(), x1 - c.x());
    crossings(u.y(), v.y(), y0 - c.y());
    crossings(u.y(), v.y(), y1 - c.y());
    std::sort(at.begin(), at.end());
    int drawnTo = 0;
    for (size_t k = 0; k + 1 < at.size(); ++k) {
        const double a = at[k], b = at[k + 1];
        const QPointF mid = point(start + sweep * (a + b) / 2);
        if (b <= a || mid.x() < x0 || mid.x() > x1 || mid.y() < y0 || mid.y() > y1) continue;
        const int from = std::max({1, int(std::floor(a * n)), drawnTo + 1});
        const int to = std::min(n, int(std::ceil(b * n)) + 1);
        if (from > to) continue;
        chords(from, to);
        drawnTo = to;
    }
}

QSize importWorkSize(QSize picture) {
    const double w = picture.width(), h = picture.height();
    double ww = w, wh = w / 1.414;
    if (w / 1.414 > h) {
        ww = h * 1.414;
        wh = h;
    }
    return {std::max(1, int(ww)), std::max(1, int(wh))};
}

void mergeWorkBitmap(CanvasModel& m, const QImage& work) {
    QImage& picture = m.LeadS.bitmap.pixels;
    fillRegion(picture, kWhite);
    const QPoint at((picture.width() - work.width()) / 2, (picture.height() - work.height()) / 2);
    copyMasked(picture, at, work.convertToFormat(QImage::Format_RGB32), work.rect());
    m.commitPicture();
}

}  // namespace pennwyl
