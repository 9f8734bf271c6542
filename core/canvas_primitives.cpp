// The canvas's primitives: lines in their styles and pen widths, polylines, boxes, circles,
// ellipses and arcs, and points, walked pixel by pixel as the stored drawings expect.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <span>
#include <utility>
#include <vector>

#include "common/segment_clip.h"
#include "core/canvas_pixels.h"

namespace brak {

using namespace canvas_pixels;
using vb::clipSegment;

namespace {

constexpr double kPi = M_PI;
constexpr double kTwoPi = 2 * M_PI;

void advancePattern(int& step, double pixels) {
    double whole = std::floor(pixels + 0.5);
    if (!std::isfinite(whole)) return;
    step = static_cast<int>((step + static_cast<long long>(std::fmod(whole, kPatternPeriod))) %
                            kPatternPeriod);
}

// The parts of [from, from + span] (a span of at most a turn) whose points of the ellipse
// (cx + rx cos t, cy - ry sin t) lie in the box, in order; each is widened by `widen` on either
// side, so that the steps of a walk over it reach out of the box.
std::vector<std::pair<double, double>> ellipseSpansInBox(double cx, double cy, double rx, double ry,
                                                         double from, double span, double loX,
                                                         double loY, double hiX, double hiY,
                                                         double widen) {
    using Spans = std::vector<std::pair<double, double>>;
    // The copies, one turn apart, of the parts [u, v] of one turn that meet [from, from + span].
    auto onRange = [&](std::initializer_list<std::pair<double, double>> parts) {
        Spans out;
        for (int k = -2; k <= 2; ++k)
            for (auto [u, v] : parts) {
                const double a = std::max(from, u - widen + k * kTwoPi);
                const double b = std::min(from + span, v + widen + k * kTwoPi);
                if (a <= b) out.push_back({a, b});
            }
        std::sort(out.begin(), out.end());
        return out;
    };
    const Spans all{{from, from + span}};
    // Where x lies in the box: cos t within [lo, hi] as the radius gives them.
    Spans across, down;
    if (rx == 0) {
        if (cx >= loX && cx <= hiX) across = all;
    } else if (double lo = std::max(-1.0, (loX - cx) / rx), hi = std::min(1.0, (hiX - cx) / rx);
               lo <= hi) {
        const double a = std::acos(hi), b = std::acos(lo);
        across = onRange({{a, b}, {kTwoPi - b, kTwoPi - a}});
    }
    // Where y lies in the box: sin t within [lo, hi] (y grows downward).
    if (ry == 0) {
        if (cy >= loY && cy <= hiY) down = all;
    } else if (double lo = std::max(-1.0, (cy - hiY) / ry), hi = std::min(1.0, (cy - loY) / ry);
               lo <= hi) {
        const double a = std::asin(lo), b = std::asin(hi);
        down = onRange({{a, b}, {kPi - b, kPi - a}});
    }
    Spans both;
    for (auto [a0, a1] : across)
        for (auto [b0, b1] : down)
            if (std::max(a0, b0) <= std::min(a1, b1))
                both.push_back({std::max(a0, b0), std::min(a1, b1)});
    std::sort(both.begin(), both.end());
    Spans merged;
    for (auto [a, b] : both) {
        if (!merged.empty() && a <= merged.back().second)
            merged.back().second = std::max(merged.back().second, b);
        else
            merged.push_back({a, b});
    }
    return merged;
}

// Angle of an arc end: its magnitude, limited to one turn; negative draws the radius.
double arcAngle(double a) {
    return std::min(std::fabs(a), kTwoPi);
}

// The most steps a curve is drawn in.
constexpr int kMaxCurveSteps = 200000;
// Arcs of up to this many steps keep their unit points; larger ones are computed each time.
constexpr int kCachedArcSteps = 8192;
constexpr size_t kCachedArcs = 64;

}  // namespace

void QImageCanvas::stamp(Figure& f, int x, int y) const {
    if (width_ <= 1) {
        f.pixel(x, y);
        return;
    }
    // A round pen of diameter width_ pixels; each of its rows is one run of columns.
    if (penWidth_ != width_) {
        const double c = (width_ - 1) / 2.0, r2 = (width_ / 2.0) * (width_ / 2.0) + 1e-9;
        penRows_.assign(size_t(width_), {width_, -1});
        for (int b = 0; b < width_; ++b)
            for (int a = 0; a < width_; ++a) {
                if ((a - c) * (a - c) + (b - c) * (b - c) > r2) continue;
                auto& row = penRows_[size_t(b)];
                row.first = std::min(row.first, a);
                row.second = std::max(row.second, a);
            }
        penWidth_ = width_;
    }
    const int off = (width_ - 1) / 2;
    for (int b = 0; b < width_; ++b) {
        auto [a0, a1] = penRows_[size_t(b)];
        if (a0 <= a1) f.span(y + b - off, x + a0 - off, x + a1 - off);
    }
}

namespace {

// Bresenham's walk of n points (n >= 1) along (dx, dy), dx >= 0 >= dy: the cursor plots each
// point and moves one pixel in x or y or both between them. The major axis moves at every step.
template <class Cursor>
void bresenham(Cursor& c, int n, int dx, int dy) {
    int err = dx + dy;
    for (int k = 0;;) {
        c.plot();
        if (++k == n) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            c.moveX();
        }
        if (e2 <= dx) {
            err += dx;
            c.moveY();
        }
    }
}

}  // namespace

// n >= 1 points of a solid thin line from (ax, ay) toward (bx, by), all of them in the part
// drawn, with the copy pen: straight at the addresses of its pixels, a row as one run and a
// column a store a row.
inline void QImageCanvas::walkInside(Figure& f, int ax, int ay, int bx, int by, int n) {
    const int dx = std::abs(bx - ax), dy = -std::abs(by - ay);
    const int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
    if (dy == 0) {
        fillPixels(f.address(sx > 0 ? ax : ax - (n - 1), ay), n, f.value());
        return;
    }
    if (dx == 0) {
        fillColumn(f.address(ax, sy > 0 ? ay : ay - (n - 1)), f.stride(), n, f.value());
        return;
    }
    struct {
        QRgb* p;
        ptrdiff_t sx, sy;
        QRgb v;
        void plot() { *p = v; }
        void moveX() { p += sx; }
        void moveY() { p += sy; }
    } c{f.address(ax, ay), sx, sy * f.stride(), f.value()};
    bresenham(c, n, dx, dy);
}

// n >= 1 points of a solid thin line from (ax, ay) toward (bx, by): a row or a column as one
// run, as far as it lies in the part drawn; any other line, whose ends lie in the part drawn
// with the copy pen, straight at the addresses of its pixels.
inline void QImageCanvas::walkAt(Figure& f, int ax, int ay, int bx, int by, int n) {
    const int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
    if (ay == by) {
        f.span(ay, std::min(ax, ax + sx * (n - 1)), std::max(ax, ax + sx * (n - 1)));
        return;
    }
    if (ax == bx) {
        f.column(ax, std::min(ay, ay + sy * (n - 1)), std::max(ay, ay + sy * (n - 1)));
        return;
    }
    walkInside(f, ax, ay, bx, by, n);
}

inline QImageCanvas::LineEnds QImageCanvas::thinLineEnds(double x1, double y1, double x2,
                                                         double y2) {
    // The same segment gives the same pixels whichever end it is drawn from.
    if (x1 > x2 || (x1 == x2 && y1 > y2)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // The end is the one rasterLine()'s clip computes for a segment it keeps whole.
    return {pixelIndex(x1), pixelIndex(y1), pixelIndex(x1 + (x2 - x1)), pixelIndex(y1 + (y2 - y1))};
}

inline int QImageCanvas::walkInsideLine(Figure& f, double x1, double y1, double x2,
                                        double y2) const {
    const auto [ax, ay, bx, by] = thinLineEnds(x1, y1, x2, y2);
    if (!f.direct(ax, ay, bx, by)) return 0;
    const int n = std::max(std::abs(bx - ax), std::abs(by - ay)) + 1;
    if (ax == bx) {
        keepColumn(ax, std::min(ay, by), std::max(ay, by), f.value());
        f.markDrawn();
    } else {
        walkInside(f, ax, ay, bx, by, n);
    }
    return n;
}

void QImageCanvas::keepColumn(int x, int y0, int y1, QRgb v) const {
    if (joinsColumns(x, y0, y1, v)) {
        columns_.x0 = std::min(columns_.x0, x);
        columns_.x1 = std::max(columns_.x1, x);
        return;
    }
    settle();
    columns_ = {x, x, y0, y1, v};
}

void QImageCanvas::writeColumns() {
    const ColumnRun r = columns_;
    columns_ = {};
    QRgb* const bits = pixels();
    QRgb* p = bits + size_t(r.y0) * rowPixels_ + size_t(r.x0);
    if (r.x0 == r.x1) {
        fillColumn(p, ptrdiff_t(rowPixels_), r.y1 - r.y0 + 1, r.value);
        return;
    }
    for (int y = r.y0; y <= r.y1; ++y, p += rowPixels_) fillPixels(p, r.x1 - r.x0 + 1, r.value);
}

void QImageCanvas::walkPixels(Figure& f, int ax, int ay, int bx, int by, bool withEnd, bool styled,
                              int& patternStep) const {
    const int dx = std::abs(bx - ax), dy = -std::abs(by - ay);
    const int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
    const int n = std::max(dx, -dy) + (withEnd ? 1 : 0);  // the points walked
    if (n == 0) return;
    const bool thin = width_ <= 1;
    if (!styled && thin && (dx == 0 || dy == 0 || f.direct(ax, ay, bx, by))) {
        walkAt(f, ax, ay, bx, by, n);
        patternStep = (patternStep + n) % kPatternPeriod;
        return;
    }
    const auto& on = kPatternOn[static_cast<size_t>(style_)];
    if (thin && (dx == 0 || dy == 0)) {
        // A styled thin line along a row or a column: only its pixels in the picture are
        // visited, each with the pattern position of its distance from the start.
        const int ux = dy == 0 ? sx : 0, uy = dy == 0 ? 0 : sy;
        int lo = 0, hi = n - 1;
        auto limit = [&](int start, int u, int first, int last) {
            if (u == 0) {
                if (start < first || start > last) hi = -1;
                return;
            }
            // start + u * k within [first, last]
            const int a = u > 0 ? first - start : start - last,
                      b = u > 0 ? last - start : start - first;
            lo = std::max(lo, a);
            hi = std::min(hi, b);
        };
        limit(ax, ux, f.left(), f.right());
        limit(ay, uy, f.top(), f.bottom());
        if (lo <= hi) {
            int step = (patternStep + lo % kPatternPeriod) % kPatternPeriod;
            const int x = ax + ux * lo, y = ay + uy * lo;
            if (f.copies()) {
                // The pattern's on runs, period by period from the one holding the first pixel
                // (k - lo + step is the pattern position of pixel k): a run along a row is one
                // span, down a column a store a row, and the off runs are not visited.
                QRgb* const first = f.address(x, y);
                const ptrdiff_t along = ux + uy * f.stride();
                const QRgb v = f.value();
                const PatternRuns& runs = kPatternRuns[static_cast<size_t>(style_)];
                auto write = [&](int a, int b) {
                    QRgb* const p = first + ptrdiff_t(a - lo) * along;
                    if (uy == 0)
                        fillPixels(ux > 0 ? p : p - (b - a), b - a + 1, v);
                    else
                        for (int k = 0; k <= b - a; ++k) p[ptrdiff_t(k) * along] = v;
                };
                for (int period = lo - step; period <= hi; period += kPatternPeriod) {
                    if (period >= lo && period + kPatternPeriod - 1 <= hi) {
                        // A whole period: every run of it is drawn.
                        for (size_t i = 0; i < runs.count; ++i)
                            write(period + runs.runs[i].start,
                                  period + runs.runs[i].start + runs.runs[i].length - 1);
                        continue;
                    }
                    for (size_t i = 0; i < runs.count; ++i) {
                        const int a = std::max(lo, period + runs.runs[i].start),
                                  b = std::min(
                                      hi, period + runs.runs[i].start + runs.runs[i].length - 1);
                        if (a <= b) write(a, b);
                    }
                }
            } else {
                for (int k = lo, px = x, py = y; k <= hi; ++k, px += ux, py += uy) {
                    if (on[size_t(step)]) f.put(px, py);
                    if (++step == kPatternPeriod) step = 0;
                }
            }
        }
        patternStep = int((patternStep + n) % kPatternPeriod);
        return;
    }
    if (thin && f.direct(ax, ay, bx, by)) {
        // Inside the picture with the copy pen: straight at the pixel addresses.
        struct {
            QRgb* p;
            ptrdiff_t sx, sy;
            QRgb v;
            bool styled;
            const std::array<bool, kPatternPeriod>& on;
            int step;
            void plot() {
                if (!styled || on[size_t(step)]) *p = v;
                if (++step == kPatternPeriod) step = 0;
            }
            void moveX() { p += sx; }
            void moveY() { p += sy; }
        } c{f.address(ax, ay), sx, sy * f.stride(), f.value(), styled, on, patternStep};
        bresenham(c, n, dx, dy);
        patternStep = c.step;
        return;
    }
    if (thin) {
        // Partly outside the picture: each pixel is tested before it is written.
        struct {
            Figure& f;
            int x, y, sx, sy;
            bool styled;
            const std::array<bool, kPatternPeriod>& on;
            int step;
            void plot() {
                if ((!styled || on[size_t(step)]) && f.inside(x, y)) f.put(x, y);
                if (++step == kPatternPeriod) step = 0;
            }
            void moveX() { x += sx; }
            void moveY() { y += sy; }
        } c{f, ax, ay, sx, sy, styled, on, patternStep};
        bresenham(c, n, dx, dy);
        patternStep = c.step;
        return;
    }
    struct {
        const QImageCanvas& canvas;
        Figure& f;
        int x, y, sx, sy;
        bool styled;
        const std::array<bool, kPatternPeriod>& on;
        int step;
        void plot() {
            if (!styled || on[size_t(step)]) canvas.stamp(f, x, y);
            if (++step == kPatternPeriod) step = 0;
        }
        void moveX() { x += sx; }
        void moveY() { y += sy; }
    } c{*this, f, ax, ay, sx, sy, styled, on, patternStep};
    bresenham(c, n, dx, dy);
    patternStep = c.step;
}

bool QImageCanvas::nearPicture(double x1, double y1, double x2, double y2) const {
    const double m = width_ + 2, hiX = pw_ - 1 + m, hiY = ph_ - 1 + m;
    return x1 >= -m && x1 <= hiX && x2 >= -m && x2 <= hiX && y1 >= -m && y1 <= hiY && y2 >= -m &&
           y2 <= hiY;
}

bool QImageCanvas::outlinesByRuns(double ax, double ay, double bx, double by) const {
    const bool styled = style_ != DrawStyle::Solid && width_ == 1;
    return !styled && width_ <= 1 && nearPicture(ax, ay, bx, by);
}

void QImageCanvas::rasterLine(Figure& f, double x1, double y1, double x2, double y2, bool styled,
                              int& patternStep) const {
    // The same segment gives the same pixels whichever end it is drawn from.
    if (x1 > x2 || (x1 == x2 && y1 > y2)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (!styled && width_ <= 1 && f.copies()) {
        // Most lines of a plan are thin and solid and lie in the part drawn: their pixels are
        // those of the walk below, found without its tests.
        if (const int n = walkInsideLine(f, x1, y1, x2, y2)) {
            patternStep = (patternStep + n) % kPatternPeriod;
            return;
        }
    }
    if (nearPicture(x1, y1, x2, y2)) {
        // Inside (and so finite): the clip keeps the whole segment; its end is the one the
        // clip computes.
        x2 = x1 + (x2 - x1);
        y2 = y1 + (y2 - y1);
    } else {
        if (!finite({x1, y1, x2, y2})) return;
        double ox = x1, oy = y1;
        const double m = width_ + 2;
        if (!clipSegment(x1, y1, x2, y2, -m, -m, pw_ - 1 + m, ph_ - 1 + m)) return;
        advancePattern(patternStep, std::max(std::fabs(x1 - ox), std::fabs(y1 - oy)));
    }
    // Both ends now lie within the margin around the picture.
    walkPixels(f, nearPixelIndex(x1), nearPixelIndex(y1), nearPixelIndex(x2), nearPixelIndex(y2),
               true, styled, patternStep);
}

const QImageCanvas::UnitArc& QImageCanvas::unitArc(double start, double span, int steps) const {
    for (const auto& a : arcs_)
        if (a->start == start && a->span == span && a->steps == steps) return *a;
    auto arc = std::make_unique<UnitArc>(UnitArc{start, span, steps, {}, {}});
    arc->cosines.resize(size_t(steps) + 1);
    arc->sines.resize(size_t(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        double t = start + span * i / steps;
        arc->cosines[size_t(i)] = std::cos(t);
        arc->sines[size_t(i)] = std::sin(t);
    }
    if (arcs_.size() < kCachedArcs) {
        arcs_.push_back(std::move(arc));
        return *arcs_.back();
    }
    nextArc_ = (nextArc_ + 1) % kCachedArcs;
    arcs_[nextArc_] = std::move(arc);
    return *arcs_[nextArc_];
}

void QImageCanvas::rasterEllipse(Figure& f, double pcx, double pcy, double rx, double ry,
                                 double start, double end, bool full, int& patternStep) const {
    if (!finite({pcx, pcy, rx, ry, start, end})) return;
    const double m = width_ + 2;
    if (pcx + rx < -m || pcx - rx > pw_ + m || pcy + ry < -m || pcy - ry > ph_ + m) return;
    double span = full ? kTwoPi : end - start;
    if (!full && span <= 0) span += kTwoPi;
    // Steps of at most about a pixel along the curve; an absurd radius is capped.
    double steps = std::ceil(std::max(rx, ry) * span) + 1;
    int n = static_cast<int>(std::clamp(steps, 8.0, double(kMaxCurveSteps)));
    bool styled = style_ != DrawStyle::Solid && width_ == 1;
    const UnitArc* unit = n <= kCachedArcSteps ? &unitArc(start, span, n) : nullptr;
    auto at = [&](int i, double& x, double& y) {
        double c, s;
        if (unit) {
            c = unit->cosines[size_t(i)];
            s = unit->sines[size_t(i)];
        } else {
            double t = start + span * i / n;
            c = std::cos(t);
            s = std::sin(t);
        }
        x = pcx + rx * c;
        y = pcy - ry * s;  // counter-clockwise as seen on the screen
    };
    // Only the part of each segment near the picture is walked: a huge radius gives long
    // segments, and walking them pixel by pixel outside the picture would never end. A curve
    // whose box lies near the picture needs no clipping at all.
    const double loX = -m, loY = -m, hiX = pw_ - 1 + m, hiY = ph_ - 1 + m;
    const bool near = pcx - rx >= loX && pcx + rx <= hiX && pcy - ry >= loY && pcy + ry <= hiY;
    const bool thin = !styled && width_ <= 1;
    // Segments are drawn in order (not normalised) so a style runs along the curve. The end
    // pixel is the next segment's start, so a solid thin step to a neighbouring pixel is just
    // its first pixel.
    auto segment = [&](int ax, int ay, int bx, int by) {
        if (thin && std::abs(bx - ax) <= 1 && std::abs(by - ay) <= 1) {
            if (ax != bx || ay != by) {
                f.pixel(ax, ay);
                if (++patternStep == kPatternPeriod) patternStep = 0;
            }
        } else {
            walkPixels(f, ax, ay, bx, by, false, styled, patternStep);
        }
    };
    double px, py;
    at(0, px, py);
    int pxi = pixelIndex(px), pyi = pixelIndex(py);
    if (thin && f.direct(pixelIndex(pcx - rx), pixelIndex(pcy - ry), pixelIndex(pcx + rx),
                         pixelIndex(pcy + ry))) {
        // Every point of the curve lies in the part drawn and the copy pen writes: a step to a
        // neighbouring pixel writes its start straight at its address. The pixels of all the
        // points are found first, in a loop of their own that the compiler can vectorise, and
        // then the steps between them are written.
        // Room for the points, grown and never shrunk: a growth writes every new element.
        if (curveX_.size() <= size_t(n)) {
            curveX_.resize(size_t(n) + 1);
            curveY_.resize(size_t(n) + 1);
        }
        int* const xs = curveX_.data();
        int* const ys = curveY_.data();
        // The radii are not negative and a cosine or sine lies within -1 to 1, so no point lies
        // left of pcx - rx or above pcy - ry (the roundings keep the order), whose pixels are in
        // the part: every point plus a half is at least 0, and its pixel is that truncated.
        auto pixelOf = [](double p) { return static_cast<int>(p + 0.5); };
        if (unit) {
            const double* const cs = unit->cosines.data();
            const double* const sn = unit->sines.data();
            for (int i = 0; i <= n; ++i) {
                xs[i] = pixelOf(pcx + rx * cs[i]);
                ys[i] = pixelOf(pcy - ry * sn[i]);
            }
        } else {
            for (int i = 0; i <= n; ++i) {
                double qx, qy;
                at(i, qx, qy);
                xs[i] = pixelOf(qx);
                ys[i] = pixelOf(qy);
            }
        }
        // There are more steps than pixels along the curve, so each step is to a neighbouring
        // pixel or none: its moves plus one lie in 0 to 2, and a move outside sets the sign of
        // `longer` (v or 2 - v is negative). A curve where rounding made a step longer is
        // walked below, step by step.
        int longer = 0, moved = 0;
        for (int i = 1; i <= n; ++i) {
            const int vx = xs[i] - xs[i - 1] + 1, vy = ys[i] - ys[i - 1] + 1;
            longer |= vx | (2 - vx) | vy | (2 - vy);
            moved += (vx != 1) | (vy != 1);
        }
        if (longer >= 0) {
            // A step that stays on its pixel is followed, sooner or later, by one that leaves
            // that pixel and so writes it, unless no step after it moves: every point up to the
            // start of the last step that moves is written, without a test of each step.
            int last = n;
            while (last > 0 && xs[last] == xs[last - 1] && ys[last] == ys[last - 1]) --last;
            QRgb* const bits = f.address(0, 0);
            const ptrdiff_t stride = f.stride();
            const QRgb v = f.value();
            for (int i = 0; i < last; ++i) bits[ys[i] * stride + xs[i]] = v;
            curveSteps_ += uint64_t(n);
            patternStep = (patternStep + moved) % kPatternPeriod;
            if (!full) stamp(f, xs[n], ys[n]);
            return;
        }
    }
    // A curve of more steps than the most a curve is drawn in, and not near the picture, is
    // walked only over the parts that pass through the picture's margin, in steps of about a
    // pixel there: capped, its steps would be long chords all round it, each clipped to nothing
    // but a few. A pattern runs on across the parts left out, by their length along the curve.
    if (steps > kMaxCurveSteps && !near) {
        const double r = std::max(rx, ry);
        const auto spans =
            ellipseSpansInBox(pcx, pcy, rx, ry, start, span, loX, loY, hiX, hiY, 2 / r);
        double walked = start;
        for (const auto& part : spans) {
            const double t0 = part.first, t1 = part.second;
            if (styled) advancePattern(patternStep, r * (t0 - walked));
            walked = t1;
            const int parts = static_cast<int>(
                std::clamp(std::ceil(r * (t1 - t0)) + 1, 1.0, double(kMaxCurveSteps)));
            auto point = [&](int i, double& x, double& y) {
                const double t = t0 + (t1 - t0) * i / parts;
                x = pcx + rx * std::cos(t);
                y = pcy - ry * std::sin(t);
            };
            point(0, px, py);
            curveSteps_ += uint64_t(parts);
            for (int i = 1; i <= parts; ++i) {
                double qx, qy;
                point(i, qx, qy);
                double sx1 = px, sy1 = py, sx2 = qx, sy2 = qy;
                if (clipSegment(sx1, sy1, sx2, sy2, loX, loY, hiX, hiY))
                    segment(pixelIndex(sx1), pixelIndex(sy1), pixelIndex(sx2), pixelIndex(sy2));
                px = qx;
                py = qy;
            }
        }
        if (!full && !spans.empty() && spans.back().second >= start + span && px >= loX &&
            px <= hiX && py >= loY && py <= hiY)
            stamp(f, pixelIndex(px), pixelIndex(py));
        return;
    }
    // Where the steps were not capped, each is shorter than a pixel: a thin solid step with an
    // end outside the margin then lies wholly outside the picture and writes nothing (nor has
    // it a pattern to keep), so it is not clipped.
    const bool shortThinSteps = thin && steps <= kMaxCurveSteps;
    // The step from point i - 1 (px, py) to point i.
    auto walkStep = [&](int i) {
        ++curveSteps_;
        double qx, qy;
        at(i, qx, qy);
        const int qxi = pixelIndex(qx), qyi = pixelIndex(qy);
        if (near || (px >= loX && px <= hiX && py >= loY && py <= hiY && qx >= loX && qx <= hiX &&
                     qy >= loY && qy <= hiY)) {
            segment(pxi, pyi, qxi, qyi);
        } else if (!shortThinSteps) {
            double sx1 = px, sy1 = py, sx2 = qx, sy2 = qy;
            if (clipSegment(sx1, sy1, sx2, sy2, loX, loY, hiX, hiY)) {
                advancePattern(patternStep, std::max(std::fabs(sx1 - px), std::fabs(sy1 - py)));
                segment(pixelIndex(sx1), pixelIndex(sy1), pixelIndex(sx2), pixelIndex(sy2));
            } else {
                advancePattern(patternStep, std::max(std::fabs(qx - px), std::fabs(qy - py)));
            }
        }
        px = qx;
        py = qy;
        pxi = qxi;
        pyi = qyi;
    };
    // A curve not near the picture takes only the steps about the parts that pass through the
    // picture's margin: a step of at most a pixel elsewhere writes nothing. A pattern runs on
    // across the steps left out by their length along the curve.
    bool endWalked = true;
    if (!near && span > 0) {
        endWalked = false;
        const double r = std::max(rx, ry);
        int walked = 0;
        for (const auto& part :
             ellipseSpansInBox(pcx, pcy, rx, ry, start, span, loX, loY, hiX, hiY, 2 / r)) {
            const int i0 = std::max(
                walked, static_cast<int>(std::clamp(std::floor((part.first - start) / span * n) - 1,
                                                    0.0, double(n))));
            const int i1 = static_cast<int>(
                std::clamp(std::ceil((part.second - start) / span * n) + 1, 0.0, double(n)));
            if (styled) advancePattern(patternStep, r * span * (i0 - walked) / n);
            at(i0, px, py);
            pxi = pixelIndex(px);
            pyi = pixelIndex(py);
            for (int i = i0 + 1; i <= i1; ++i) walkStep(i);
            walked = std::max(walked, i1);
            endWalked = i1 == n;
        }
    } else {
        for (int i = 1; i <= n; ++i) walkStep(i);
    }
    if (!full && endWalked && px >= loX && px <= hiX && py >= loY && py <= hiY) stamp(f, pxi, pyi);
}

QImageCanvas::PixelBox QImageCanvas::filledPixels(double px1, double py1, double px2,
                                                  double py2) const {
    if (!finite({px1, py1, px2, py2})) return {};
    // floor(v + 0.5) limited to -1 to hi, without a call into the maths library: v is first
    // brought within a pixel of those limits, where the rounding is exact in int.
    auto clampi = [](double v, int hi) {
        return std::clamp(nearPixelIndex(std::clamp(v, -2.0, hi + 1.0)), -1, hi);
    };
    return {clampi(std::min(px1, px2), pw_), clampi(std::min(py1, py2), ph_),
            clampi(std::max(px1, px2), pw_), clampi(std::max(py1, py2), ph_)};
}

void QImageCanvas::fillRect(Figure& f, double px1, double py1, double px2, double py2) const {
    const PixelBox b = filledPixels(px1, py1, px2, py2);
    f.rect(b.x0, b.y0, b.x1, b.y1);
}

void QImageCanvas::fillEllipse(Figure& f, double pcx, double pcy, double rx, double ry) const {
    if (!finite({pcx, pcy, rx, ry}) || rx <= 0 || ry <= 0) return;
    // Limits are clamped to the picture before they become pixel indexes.
    auto within = [](double v, int hi) { return pixelIndex(std::clamp(v, -1.0, double(hi) + 1)); };
    int y0 = std::max(0, within(pcy - ry, ph_)), y1 = std::min(ph_ - 1, within(pcy + ry, ph_));
    for (int y = y0; y <= y1; ++y) {
        double t = (y - pcy) / ry;
        if (std::fabs(t) > 1) continue;
        double half = rx * std::sqrt(1 - t * t);
        f.span(y, within(pcx - half, pw_), within(pcx + half, pw_));
    }
}

void QImageCanvas::line(double x1, double y1, double x2, double y2, Rgb c) {
    const double ax = toPixelX(x1), ay = toPixelY(y1), bx = toPixelX(x2), by = toPixelY(y2);
    if (columns_.x0 <= columns_.x1 && mode_ == DrawMode::Copy && style_ == DrawStyle::Solid &&
        width_ <= 1 && !measuring_) {
        // A column beside those kept, as walkInsideLine() would keep it: no figure of its own.
        const LineEnds e = thinLineEnds(ax, ay, bx, by);
        const int top = std::min(e.ay, e.by), bottom = std::max(e.ay, e.by);
        if (e.ax == e.bx && e.ax >= part_.x0 && e.ax <= part_.x1 && top >= part_.y0 &&
            bottom <= part_.y1 && joinsColumns(e.ax, top, bottom, c.argb())) {
            keepColumn(e.ax, top, bottom, c.argb());
            ++drawings_;
            changed({e.ax, top, e.ax, bottom});
            cx_ = x2;
            cy_ = y2;
            return;
        }
    }
    {
        Figure f(*this, c);
        int step = 0;
        if (f.bound(ax, ay, bx, by, width_ + 2))
            rasterLine(f, ax, ay, bx, by, style_ != DrawStyle::Solid && width_ == 1, step);
    }
    cx_ = x2;
    cy_ = y2;
}

void QImageCanvas::lineTo(double x, double y, Rgb c) {
    line(cx_, cy_, x, y, c);
}

void QImageCanvas::polyline(const double* xy, int count, Rgb c) {
    // With the not-XOR pen each line is a figure of its own: a pixel two of them share is
    // inverted by each.
    if (mode_ != DrawMode::Copy || count < 2) {
        Canvas::polyline(xy, count, c);
        return;
    }
    {
        // One figure: the lines are walked as line() walks each of them, each with its style
        // from the start, and the figure's box is the box of all the points.
        Figure f(*this, c);
        // The points in pixels, found once for the box and the walk.
        if (polyPixels_.size() < 2 * size_t(count)) polyPixels_.resize(2 * size_t(count));
        double* const p = polyPixels_.data();
        p[0] = toPixelX(xy[0]);
        p[1] = toPixelY(xy[1]);
        double x0 = p[0], y0 = p[1], x1 = p[0], y1 = p[1];
        for (int k = 1; k < count; ++k) {
            const double px = toPixelX(xy[2 * k]), py = toPixelY(xy[2 * k + 1]);
            p[2 * k] = px;
            p[2 * k + 1] = py;
            x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px),
            y1 = std::max(y1, py);
        }
        if (f.bound(x0, y0, x1, y1, width_ + 2)) {
            const bool styled = style_ != DrawStyle::Solid && width_ == 1;
            // A thin solid segment in the part drawn (the strokes of digits and symbols, a pixel
            // or two each) is walked at once, without the roads of rasterLine() around it.
            const bool thin = !styled && width_ <= 1;
            for (int k = 1; k < count; ++k) {
                const double ax = p[2 * k - 2], ay = p[2 * k - 1], bx = p[2 * k], by = p[2 * k + 1];
                if (!thin || !walkInsideLine(f, ax, ay, bx, by)) {
                    int step = 0;
                    rasterLine(f, ax, ay, bx, by, styled, step);
                }
            }
        }
    }
    cx_ = xy[2 * count - 2];
    cy_ = xy[2 * count - 1];
}

void QImageCanvas::box(double x1, double y1, double x2, double y2, Rgb c) {
    double ax = toPixelX(x1), ay = toPixelY(y1), bx = toPixelX(x2), by = toPixelY(y2);
    if (fillStyle_ == FillStyle::Solid) {
        Figure inside(*this, fill_);
        if (inside.bound(ax, ay, bx, by, 2)) fillRect(inside, ax, ay, bx, by);
    }
    {
        Figure f(*this, c);
        if (f.bound(ax, ay, bx, by, width_ + 2)) {
            int step = 0;
            bool styled = style_ != DrawStyle::Solid && width_ == 1;
            if (outlinesByRuns(ax, ay, bx, by)) {
                // A solid one-pixel outline near the picture: its sides are the rows and columns
                // between its corner pixels, the runs the four walks along them give.
                const int ix = nearPixelIndex(ax), iy = nearPixelIndex(ay), jx = nearPixelIndex(bx),
                          jy = nearPixelIndex(by);
                f.span(iy, std::min(ix, jx), std::max(ix, jx));
                f.column(jx, std::min(iy, jy), std::max(iy, jy));
                f.span(jy, std::min(ix, jx), std::max(ix, jx));
                f.column(ix, std::min(iy, jy), std::max(iy, jy));
            } else {
                rasterLine(f, ax, ay, bx, ay, styled, step);
                rasterLine(f, bx, ay, bx, by, styled, step);
                rasterLine(f, bx, by, ax, by, styled, step);
                rasterLine(f, ax, by, ax, ay, styled, step);
            }
        }
    }
    cx_ = x2;
    cy_ = y2;
}

void QImageCanvas::filledBox(double x1, double y1, double x2, double y2, Rgb c) {
    {
        Figure f(*this, c);
        const double ax = toPixelX(x1), ay = toPixelY(y1), bx = toPixelX(x2), by = toPixelY(y2);
        if (f.bound(ax, ay, bx, by, 2)) fillRect(f, ax, ay, bx, by);
    }
    cx_ = x2;
    cy_ = y2;
}

void QImageCanvas::outlinedBox(double x1, double y1, double x2, double y2, Rgb fill, Rgb outline) {
    QImageCanvas::filledBox(x1, y1, x2, y2, fill);
    // A thin solid outline of the fill's colour near the picture, with no fill of its own, is
    // the rows and columns of the fill's corner pixels: pixels the fill has just written.
    if (outline == fill && mode_ == DrawMode::Copy && fillStyle_ == FillStyle::Transparent &&
        outlinesByRuns(toPixelX(x1), toPixelY(y1), toPixelX(x2), toPixelY(y2)))
        return;
    QImageCanvas::box(x1, y1, x2, y2, outline);
}

void QImageCanvas::bandedBox(double x1, double y1, double x2, double y2, Rgb band, double ix1,
                             double iy1, double ix2, double iy2, Rgb fill) {
    const double ax = toPixelX(x1), ay = toPixelY(y1), bx = toPixelX(x2), by = toPixelY(y2);
    const PixelBox o = filledPixels(ax, ay, bx, by),
                   i = filledPixels(toPixelX(ix1), toPixelY(iy1), toPixelX(ix2), toPixelY(iy2));
    // The copy pen writes the second box over the first, so of the first only the band around
    // what the two share is written. The not-XOR pen inverts what they share twice.
    const PixelBox k{std::max(o.x0, i.x0), std::max(o.y0, i.y0), std::min(o.x1, i.x1),
                     std::min(o.y1, i.y1)};
    if (mode_ != DrawMode::Copy || k.x0 > k.x1 || k.y0 > k.y1) {
        QImageCanvas::filledBox(x1, y1, x2, y2, band);
        QImageCanvas::filledBox(ix1, iy1, ix2, iy2, fill);
        return;
    }
    {
        Figure f(*this, band);
        if (f.bound(ax, ay, bx, by, 2)) {
            f.rect(o.x0, o.y0, o.x1, k.y0 - 1);  // above what the two share
            f.rect(o.x0, k.y1 + 1, o.x1, o.y1);  // below it
            f.rect(o.x0, k.y0, k.x0 - 1, k.y1);  // left of it
            f.rect(k.x1 + 1, k.y0, o.x1, k.y1);  // right of it
        }
    }
    QImageCanvas::filledBox(ix1, iy1, ix2, iy2, fill);
}

void QImageCanvas::circle(double cx, double cy, double r, Rgb c, std::optional<double> start,
                          std::optional<double> end, double aspect) {
    // The radius is measured in horizontal units; it is the larger of the two semi-axes.
    const double xf = std::fabs(pw_ / scale_.width);
    r = std::fabs(r);
    if (!(aspect > 0) || !std::isfinite(aspect)) aspect = 1;
    double rx = r * xf, ry = r * xf;
    if (aspect < 1)
        ry = rx * aspect;
    else if (aspect > 1)
        rx = ry / aspect;
    const double pcx = toPixelX(cx), pcy = toPixelY(cy);
    const bool full = !start && !end;
    double a0 = arcAngle(start.value_or(0)), a1 = arcAngle(end.value_or(kTwoPi));
    const bool whole = full || a0 == a1 || (a0 == 0 && a1 == kTwoPi);
    if (whole && fillStyle_ == FillStyle::Solid) {
        Figure inside(*this, fill_);
        if (inside.bound(pcx - rx, pcy - ry, pcx + rx, pcy + ry, 2))
            fillEllipse(inside, pcx, pcy, rx, ry);
    }
    if (Figure f(*this, c); f.bound(pcx - rx, pcy - ry, pcx + rx, pcy + ry, width_ + 2)) {
        int step = 0;
        rasterEllipse(f, pcx, pcy, rx, ry, whole ? 0 : a0, whole ? kTwoPi : a1, whole, step);
        bool styled = style_ != DrawStyle::Solid && width_ == 1;
        if (!full) {
            if (start && *start < 0) {
                int s = 0;
                rasterLine(f, pcx, pcy, pcx + rx * std::cos(a0), pcy - ry * std::sin(a0), styled,
                           s);
            }
            if (end && *end < 0) {
                int s = 0;
                rasterLine(f, pcx, pcy, pcx + rx * std::cos(a1), pcy - ry * std::sin(a1), styled,
                           s);
            }
        }
    }
    cx_ = cx;
    cy_ = cy;
}

void QImageCanvas::pset(double x, double y, Rgb c) {
    {
        Figure f(*this, c);
        double pxx = toPixelX(x), pyy = toPixelY(y);
        if (f.bound(pxx, pyy, pxx, pyy, width_ + 2) && finite({pxx, pyy}) && std::fabs(pxx) < 1e9 &&
            std::fabs(pyy) < 1e9)
            stamp(f, pixelIndex(pxx), pixelIndex(pyy));
    }
    cx_ = x;
    cy_ = y;
}

}  // namespace brak
