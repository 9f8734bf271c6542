// The canvas over a QImage: our own rasteriser for lines, boxes, circles and arcs, line
// styles, the two pens, text through Qt's font engine, and the border flood fill.
#include "core/qimage_canvas.h"

#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "common/cp932.h"
#include "common/fonts.h"
#include "common/large_buffer.h"

namespace brak {

namespace {

constexpr double kPi = M_PI;
constexpr double kTwoPi = 2 * M_PI;
constexpr QRgb kWhite = 0xFFFFFFFFu;

// Every line style repeats after 24 pixels; a pattern position is kept within one period so
// that a figure far outside the picture cannot overflow it.
constexpr int kPatternPeriod = 24;

// On/off runs in pixels of the styles solid, dash, dot, dash-dot and dash-dot-dot, unrolled
// over one period: kPatternOn[style][step].
using PatternTable = std::array<std::array<bool, kPatternPeriod>, 5>;
constexpr PatternTable kPatternOn = [] {
    constexpr int runs[5][6] = {{24}, {18, 6}, {3, 3}, {9, 6, 3, 6}, {9, 3, 3, 3, 3, 3}};
    PatternTable table{};
    for (size_t s = 0; s < 5; ++s) {
        int step = 0;
        while (step < kPatternPeriod)
            for (size_t i = 0; i < 6 && runs[s][i] > 0; ++i)
                for (int k = 0; k < runs[s][i] && step < kPatternPeriod; ++k)
                    table[s][size_t(step++)] = i % 2 == 0;
    }
    return table;
}();

// The on runs of each style within one period: first position and length.
struct PatternRun {
    int start = 0, length = 0;
};
struct PatternRuns {
    std::array<PatternRun, kPatternPeriod / 2> runs{};
    size_t count = 0;
};
constexpr std::array<PatternRuns, 5> kPatternRuns = [] {
    std::array<PatternRuns, 5> table{};
    for (size_t s = 0; s < 5; ++s)
        for (int t = 0; t < kPatternPeriod; ++t) {
            if (!kPatternOn[s][size_t(t)]) continue;
            PatternRuns& r = table[s];
            if (t > 0 && kPatternOn[s][size_t(t - 1)])
                ++r.runs[r.count - 1].length;
            else
                r.runs[r.count++] = {t, 1};
        }
    return table;
}();

bool finite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// The pixel a coordinate falls in: floor(p + 0.5), without a call into the maths library. A
// coordinate beyond the range of int is far outside every picture.
int pixelIndex(double p) {
    const double q = p + 0.5;
    if (!(q >= -2147483648.0 && q < 2147483648.0)) return std::numeric_limits<int>::min();
    const int i = static_cast<int>(q);
    return i > q ? i - 1 : i;
}

// pixelIndex of a coordinate known to lie near the picture, well within the range of int.
int nearPixelIndex(double p) {
    const double q = p + 0.5;
    const int i = static_cast<int>(q);
    return i > q ? i - 1 : i;
}

void advancePattern(int& step, double pixels) {
    double whole = std::floor(pixels + 0.5);
    if (!std::isfinite(whole)) return;
    step = static_cast<int>((step + static_cast<long long>(std::fmod(whole, kPatternPeriod))) %
                            kPatternPeriod);
}

// Liang-Barsky clipping of a segment to a box; false when nothing of it is inside.
bool clipSegment(double& x1, double& y1, double& x2, double& y2, double lo_x, double lo_y,
                 double hi_x, double hi_y) {
    double t0 = 0, t1 = 1, dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - lo_x, hi_x - x1, y1 - lo_y, hi_y - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
    }
    double nx1 = x1 + t0 * dx, ny1 = y1 + t0 * dy, nx2 = x1 + t1 * dx, ny2 = y1 + t1 * dy;
    x1 = nx1;
    y1 = ny1;
    x2 = nx2;
    y2 = ny2;
    return true;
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
// Fonts kept, and the texts a font keeps the shapes of before it starts afresh.
constexpr size_t kCachedFaces = 16;
constexpr size_t kCachedTexts = 4096;
// The hash table of a font's texts, at most half full.
constexpr size_t kTextSlots = 2 * kCachedTexts;
static_assert((kTextSlots & (kTextSlots - 1)) == 0);

// A white picture whose rows are an odd number of cache lines apart. With a stride of a power
// of two times a line (1600 pixels are 100 lines) the pixels of a column share a few cache
// sets and a vertical line misses the cache at every row.
QImage newPicture(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    constexpr size_t kLine = 64;
    size_t lines = (size_t(width) * sizeof(QRgb) + kLine - 1) / kLine;
    if (lines % 2 == 0) ++lines;
    const size_t stride = lines * kLine, bytes = stride * size_t(height);
    // A large picture lies in huge pages where the system offers them: a redraw writes all
    // over it, and in small pages the drawing window's picture spans over fifteen hundred, far
    // more than the processor's nearest table of page addresses holds.
    auto* data = static_cast<uchar*>(bytes >= vb::kLargeBuffer ? vb::allocateLarge(bytes)
                                                               : std::aligned_alloc(kLine, bytes));
    if (!data) return QImage();
    std::memset(data, 0xFF, bytes);
    return QImage(
        data, width, height, qsizetype(stride), QImage::Format_RGB32, [](void* p) { std::free(p); },
        data);
}

// Writes n >= 1 copies of v from p on, four pixels a store and two stores a step; the last four
// are stored at n - 4, over pixels already written if need be, so a run of any length needs no
// loop for its tail. A run of one to three pixels is its first, middle and last pixel, stored
// without a branch on its length (text and short steps are mostly such runs).
inline void fillPixels(QRgb* p, int n, QRgb v) {
    if (n < 4) {
        p[0] = v;
        p[n >> 1] = v;
        p[n - 1] = v;
        return;
    }
    using Quad = uint32_t __attribute__((vector_size(16)));
    const Quad q = {v, v, v, v};
    int i = 0;
    for (; i + 8 < n; i += 8) {
        std::memcpy(p + i, &q, sizeof q);
        std::memcpy(p + i + 4, &q, sizeof q);
    }
    if (i + 4 < n) std::memcpy(p + i, &q, sizeof q);
    std::memcpy(p + n - 4, &q, sizeof q);
}

// Whether none of the eight pixels from p on is of the colour stop (their alpha left aside): two
// loads of four pixels and one test, where a pixel at a time is a test each.
inline bool allOpen8(const QRgb* p, QRgb stop) {
    using Quad = uint32_t __attribute__((vector_size(16)));
    Quad a, b;
    std::memcpy(&a, p, sizeof a);
    std::memcpy(&b, p + 4, sizeof b);
    const Quad colour = {0xFFFFFFu, 0xFFFFFFu, 0xFFFFFFu, 0xFFFFFFu};
    const Quad closed = ((a & colour) == stop) | ((b & colour) == stop);
    uint64_t half[2];
    std::memcpy(half, &closed, sizeof half);
    return (half[0] | half[1]) == 0;
}

// Writes v into n >= 1 pixels from p on, each `stride` pixels below the one before, four rows a
// step. The colour and the stride are values: a store through p cannot change them.
inline void fillColumn(QRgb* p, ptrdiff_t stride, int n, QRgb v) {
    int k = 0;
    for (; k + 4 <= n; k += 4, p += 4 * stride) {
        p[0] = v;
        p[stride] = v;
        p[2 * stride] = v;
        p[3 * stride] = v;
    }
    for (; k < n; ++k, p += stride) *p = v;
}

}  // namespace

// Where the pixels of one figure go, from its first pixel to its last: with the copy pen the
// colour is written at once; with not-XOR a pixel is inverted the first time the figure reaches
// it and marked, and the marks are cleared when the figure ends.
class QImageCanvas::Figure {
  public:
    Figure(QImageCanvas& canvas, Rgb colour)
        : c_((canvas.settle(), canvas)),
          w_(canvas.pw_),
          x0_(canvas.part_.x0),
          y0_(canvas.part_.y0),
          x1_(canvas.part_.x1),
          y1_(canvas.part_.y1),
          bits_(canvas.pixels()),
          stride_(canvas.rowPixels_),
          copy_(canvas.mode_ == DrawMode::Copy),
          value_(copy_ ? colour.argb() : colour.argb() & 0xFFFFFFu) {
        if (!copy_) canvas.ensureMarks();
    }
    ~Figure() {
        for (uint32_t k : c_.marked_) c_.marks_[k] = 0;
        c_.marked_.clear();
        if (!drawn_) return;
        if (copy_) ++c_.drawings_;
        c_.changed(box_);
    }
    // The figure lies within (x0, y0)-(x1, y1) in fractional pixels, `margin` pixels around
    // them for its pen: false when it is not to be drawn. Only a canvas whose area is watched,
    // or that draws a part or measures, keeps the box.
    bool bound(double x0, double y0, double x1, double y1, double margin) {
        if (!c_.onDirty && !c_.measuring_ && !c_.partSet()) return true;
        box_ = reach(x0, y0, x1, y1, margin);
        return c_.draws(box_);
    }
    Figure(const Figure&) = delete;
    Figure& operator=(const Figure&) = delete;
    // Its pixels are written, or kept to be written.
    void markDrawn() { drawn_ = true; }

    void pixel(int x, int y) {
        if (inside(x, y)) put(x, y);
    }
    // The pixels x0 to x1 of row y, as far as they lie in the part drawn.
    void span(int y, int x0, int x1) {
        if (y < y0_ || y > y1_) return;
        x0 = std::max(x0, x0_);
        x1 = std::min(x1, x1_);
        if (x0 > x1) return;
        if (copy_) {
            fillPixels(bits_ + size_t(y) * stride_ + size_t(x0), x1 - x0 + 1, value_);
            drawn_ = true;
        } else {
            for (int x = x0; x <= x1; ++x) put(x, y);
        }
    }
    // The rectangle of rows y0 to y1 and columns x0 to x1, as far as it lies in the part drawn.
    void rect(int x0, int y0, int x1, int y1) {
        x0 = std::max(x0, x0_);
        x1 = std::min(x1, x1_);
        y0 = std::max(y0, y0_);
        y1 = std::min(y1, y1_);
        if (x0 > x1 || y0 > y1) return;
        if (!copy_) {
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) put(x, y);
            return;
        }
        QRgb* p = address(x0, y0);
        for (int y = y0; y <= y1; ++y, p += stride_) fillPixels(p, x1 - x0 + 1, value_);
    }
    bool inside(int x, int y) const {
        // In unsigned arithmetic, so that the least int (pixelIndex's far outside) cannot
        // overflow.
        return unsigned(x) - unsigned(x0_) <= unsigned(x1_ - x0_) &&
               unsigned(y) - unsigned(y0_) <= unsigned(y1_ - y0_);
    }
    // With the copy pen and both points in the part drawn, a thin walk between them, or
    // anything within the box they span, may write straight at the pixel addresses.
    bool direct(int x0, int y0, int x1, int y1) const {
        return copy_ && inside(x0, y0) && inside(x1, y1);
    }
    // The part drawn: columns left() to right(), rows top() to bottom().
    int left() const { return x0_; }
    int top() const { return y0_; }
    int right() const { return x1_; }
    int bottom() const { return y1_; }
    QRgb* address(int x, int y) {
        drawn_ = true;
        return bits_ + size_t(y) * stride_ + size_t(x);
    }
    ptrdiff_t stride() const { return ptrdiff_t(stride_); }
    bool copies() const { return copy_; }
    QRgb value() const { return value_; }
    // The pixels y0 to y1 of column x, as far as they lie in the part drawn.
    void column(int x, int y0, int y1) {
        if (x < x0_ || x > x1_) return;
        y0 = std::max(y0, y0_);
        y1 = std::min(y1, y1_);
        if (y0 > y1) return;
        if (copy_) {
            fillColumn(address(x, y0), ptrdiff_t(stride_), y1 - y0 + 1, value_);
        } else {
            for (int y = y0; y <= y1; ++y) put(x, y);
        }
    }

    // A pixel known to lie in the picture.
    [[gnu::always_inline]] void put(int x, int y) {
        drawn_ = true;
        QRgb& d = bits_[size_t(y) * stride_ + size_t(x)];
        if (copy_)
            d = value_;
        else
            invert(x, y, d);
    }

  private:
    [[gnu::noinline]] void invert(int x, int y, QRgb& d) {
        const uint32_t k = uint32_t(y) * uint32_t(w_) + uint32_t(x);
        if (c_.marks_[k]) return;
        c_.marks_[k] = 1;
        c_.marked_.push_back(k);
        d = 0xFF000000u | (~(value_ ^ d) & 0xFFFFFFu);
    }

    QImageCanvas& c_;
    const int w_;
    const int x0_, y0_, x1_, y1_;  // the part drawn
    // The pixels first: they may be a new copy whose rows lie another distance apart.
    QRgb* const bits_;
    const size_t stride_;
    const bool copy_;
    const QRgb value_;
    bool drawn_ = false;
    PixelBox box_{x0_, y0_, x1_, y1_};
};

inline QImageCanvas::PixelBox QImageCanvas::reach(double x0, double y0, double x1, double y1,
                                                  double margin) {
    // Whole pixels outward by truncation and one more, limited so that they stay ints.
    auto lo = [](double v) { return int(std::max(-1e8, std::min(1e8, v)) - 1); };
    auto hi = [](double v) { return int(std::max(-1e8, std::min(1e8, v)) + 1); };
    const double ax = std::min(x0, x1) - margin, ay = std::min(y0, y1) - margin;
    const double bx = std::max(x0, x1) + margin, by = std::max(y0, y1) + margin;
    if (!(ax == ax && ay == ay && bx == bx && by == by)) return {-1, -1, int(1e8), int(1e8)};
    return {lo(ax), lo(ay), hi(bx), hi(by)};
}

namespace {

QRect toRect(int x0, int y0, int x1, int y1) {
    return x0 > x1 || y0 > y1 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

}  // namespace

bool QImageCanvas::draws(const PixelBox& b) {
    if (measuring_) {
        measured_ = measured_.x0 > measured_.x1
                        ? b
                        : PixelBox{std::min(measured_.x0, b.x0), std::min(measured_.y0, b.y0),
                                   std::max(measured_.x1, b.x1), std::max(measured_.y1, b.y1)};
        if (!measuresDrawn_) return false;
    }
    return b.x1 >= part_.x0 && b.x0 <= part_.x1 && b.y1 >= part_.y0 && b.y0 <= part_.y1;
}

void QImageCanvas::drawOnly(const QRect& part) {
    const QRect r = part & QRect(0, 0, pw_, ph_);
    part_ = r.isEmpty() ? PixelBox{} : PixelBox{r.left(), r.top(), r.right(), r.bottom()};
    exact_ = true;
    wanted_ = QRect();
}

void QImageCanvas::drawWhole() {
    part_ = {0, 0, pw_ - 1, ph_ - 1};
    exact_ = true;
    wanted_ = QRect();
}

void QImageCanvas::startMeasuring(bool drawn) {
    measuring_ = true;
    measuresDrawn_ = drawn;
    measured_ = {};
    kept_ = {scale_, fore_, fill_, fillStyle_, width_, style_, mode_, font_, cx_, cy_};
}

QRect QImageCanvas::takeMeasure() {
    const QRect r = toRect(std::max(measured_.x0, 0), std::max(measured_.y0, 0),
                           std::min(measured_.x1, pw_ - 1), std::min(measured_.y1, ph_ - 1));
    measured_ = {};
    return r;
}

QRect QImageCanvas::stopMeasuring() {
    measuring_ = false;
    if (measuresDrawn_) return takeMeasure();
    scale_ = kept_.scale;
    fore_ = kept_.fore;
    fill_ = kept_.fill;
    fillStyle_ = kept_.fillStyle;
    width_ = kept_.width;
    style_ = kept_.style;
    mode_ = kept_.mode;
    font_ = kept_.font;
    cx_ = kept_.cx;
    cy_ = kept_.cy;
    return takeMeasure();
}

bool QImageCanvas::clipsAway(double x1, double y1, double x2, double y2) {
    if (!measuring_ && !partSet()) return false;
    const PixelBox b = reach(toPixelX(x1), toPixelY(y1), toPixelX(x2), toPixelY(y2), width_ + 2);
    if (!draws(b)) return true;
    // Within the part, the figure is drawn as in the whole picture; across its edge, the part
    // that holds it is wanted.
    if (b.x0 < part_.x0 || b.y0 < part_.y0 || b.x1 > part_.x1 || b.y1 > part_.y1)
        wanted_ |= toRect(b.x0, b.y0, b.x1, b.y1) & QRect(0, 0, pw_, ph_);
    return false;
}

QImageCanvas::QImageCanvas(int width, int height)
    : image_(newPicture(width, height)), pw_(image_.width()), ph_(image_.height()) {
    scale_ = {0, 0, double(pw_), double(ph_)};
    part_ = {0, 0, pw_ - 1, ph_ - 1};
}

QImageCanvas::~QImageCanvas() = default;

void QImageCanvas::setPixelSize(int width, int height) {
    settle();
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == pw_ && height == ph_) return;
    QImage next = newPicture(width, height);
    int w = std::min(width, pw_), h = std::min(height, ph_);
    for (int y = 0; y < h; ++y)
        std::copy_n(reinterpret_cast<const QRgb*>(image_.constScanLine(y)), w,
                    reinterpret_cast<QRgb*>(next.scanLine(y)));
    image_ = std::move(next);
    pixels_ = nullptr;
    pw_ = image_.width();
    ph_ = image_.height();
    part_ = {0, 0, pw_ - 1, ph_ - 1};
    marks_.clear();
    ++drawings_;
    changed();
}

QRgb* QImageCanvas::attachPixels() {
    // bits() gives a picture that someone else holds a copy of (a window painting it) a copy of
    // its own, whose rows may lie another distance apart; a picture held by nobody else keeps
    // its pixels where they were.
    pixels_ = reinterpret_cast<QRgb*>(image_.bits());
    rowPixels_ = size_t(image_.bytesPerLine()) / sizeof(QRgb);
    return pixels_;
}

void QImageCanvas::ensureMarks() {
    marks_.resize(size_t(pw_) * size_t(ph_), 0);
}

double QImageCanvas::fromPixelX(double px) const {
    return scale_.left + px * scale_.width / pw_;
}
double QImageCanvas::fromPixelY(double py) const {
    return scale_.top + py * scale_.height / ph_;
}

int QImageCanvas::drawnPixelX(double x) const {
    return pixelIndex(toPixelX(x));
}
int QImageCanvas::drawnPixelY(double y) const {
    return pixelIndex(toPixelY(y));
}

void QImageCanvas::noteDirty(const PixelBox& box) {
    // Most figures of a redraw lie in what was reported already.
    if (box.x0 >= dirty_.x0 && box.y0 >= dirty_.y0 && box.x1 <= dirty_.x1 && box.y1 <= dirty_.y1)
        return;
    const PixelBox r{std::max(box.x0, part_.x0), std::max(box.y0, part_.y0),
                     std::min(box.x1, part_.x1), std::min(box.y1, part_.y1)};
    if (r.x0 > r.x1 || r.y0 > r.y1) return;
    if (dirty_.x0 > dirty_.x1) {
        dirty_ = r;
    } else {
        if (r.x0 >= dirty_.x0 && r.y0 >= dirty_.y0 && r.x1 <= dirty_.x1 && r.y1 <= dirty_.y1)
            return;
        dirty_ = {std::min(dirty_.x0, r.x0), std::min(dirty_.y0, r.y0), std::max(dirty_.x1, r.x1),
                  std::max(dirty_.y1, r.y1)};
    }
    onDirty(dirtyRect());
}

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

void QImageCanvas::cls() {
    // White is every byte 0xFF, so the clear is a memset of the whole picture. It is done in
    // pieces of 64 KiB: the C library clears with one string store, and one over the megabytes
    // of a picture leaves it out of the processor's caches, so that every figure after it
    // fetched its pixels from memory (a full redraw of the plan was 10 to 15 % slower).
    static_assert(kWhite == 0xFFFFFFFFu);
    settle();
    cx_ = scale_.left;
    cy_ = scale_.top;
    if (!draws({0, 0, pw_ - 1, ph_ - 1})) return;
    // The pixels before their size: a shared picture may be given a copy of another size.
    uchar* const bits = reinterpret_cast<uchar*>(pixels());
    if (partSet()) {
        const size_t stride = rowPixels_ * sizeof(QRgb);
        for (int y = part_.y0; y <= part_.y1; ++y)
            std::memset(bits + size_t(y) * stride + size_t(part_.x0) * sizeof(QRgb), 0xFF,
                        size_t(part_.x1 - part_.x0 + 1) * sizeof(QRgb));
    } else {
        constexpr size_t kPiece = size_t(64) << 10;
        const size_t total = size_t(image_.sizeInBytes());
        for (size_t start = 0; start < total; start += kPiece)
            std::memset(bits + start, 0xFF, std::min(kPiece, total - start));
    }
    ++drawings_;
    changed();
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

namespace {

int fontPixels(const FontSpec& f) {
    return std::max(1, static_cast<int>(std::lround(f.pointSize * 96.0 / 72.0)));
}

// Fonts need a GUI application; without one (a tool or a test of pure logic) text is only
// measured, as half a cell a byte of its CP932 form, and not drawn.
bool fontsAvailable() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

int fallbackWidth(const QString& text, const FontSpec& f) {
    return static_cast<int>(vb::cp932Length(text.toStdString())) * fontPixels(f) / 2;
}

QFont qfontFor(const FontSpec& f) {
    QFont font(vb::fontFamilyFor(f.family));
    font.setPixelSize(fontPixels(f));
    font.setBold(f.bold);
    if (f.stretch != 100) font.setStretch(f.stretch);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

}  // namespace

QImageCanvas::Face& QImageCanvas::face() const {
    const int pixels = fontPixels(font_);
    for (size_t i = 0; i < faces_.size(); ++i) {
        Face& f = *faces_[i];
        if (f.pixels == pixels && f.bold == font_.bold && f.stretch == font_.stretch &&
            f.family == font_.family) {
            if (i > 0) std::swap(faces_[i], faces_[0]);  // the font in use is found first
            return *faces_[0];
        }
    }
    if (faces_.size() >= kCachedFaces) faces_.pop_back();
    QFont font = qfontFor(font_);
    faces_.insert(faces_.begin(), std::make_unique<Face>(Face{font_.family,
                                                              pixels,
                                                              font_.bold,
                                                              font_.stretch,
                                                              font,
                                                              QFontMetrics(font),
                                                              {},
                                                              {},
                                                              {},
                                                              {},
                                                              0}));
    return *faces_[0];
}

QImageCanvas::TextShape& QImageCanvas::shape(Face& f, const QString& text) const {
    const uint32_t length = uint32_t(text.size());
    const char16_t* const chars = reinterpret_cast<const char16_t*>(text.utf16());
    auto holds = [&](const TextShape& s) {
        return s.length == length && std::equal(chars, chars + length, f.chars.data() + s.first);
    };
    // A redraw asks for the texts of the last one in the same order: the shape after the one
    // given last is looked at first.
    if (f.next < f.shapes.size() && holds(f.shapes[f.next])) return f.shapes[f.next++];
    const uint32_t hash = uint32_t(qHash(text));
    if (f.table.empty()) f.table.assign(kTextSlots, 0);
    size_t k = hash & (kTextSlots - 1);
    for (; f.table[k] != 0; k = (k + 1) & (kTextSlots - 1)) {
        const uint32_t index = f.table[k] - 1;
        if (f.shapes[index].hash == hash && holds(f.shapes[index])) {
            f.next = index + 1;
            return f.shapes[index];
        }
    }
    if (f.shapes.size() >= kCachedTexts) {
        // The face starts afresh.
        f.chars.clear();
        f.shapes.clear();
        f.rows.clear();
        std::fill(f.table.begin(), f.table.end(), 0);
        k = hash & (kTextSlots - 1);
    }
    f.table[k] = uint32_t(f.shapes.size()) + 1;
    TextShape& s = f.shapes.emplace_back();
    f.next = f.shapes.size();
    s.hash = hash;
    s.first = uint32_t(f.chars.size());
    s.length = length;
    f.chars.insert(f.chars.end(), chars, chars + length);
    s.advance = f.metrics.horizontalAdvance(text);
    return s;
}

void QImageCanvas::print(const QString& text) {
    if (text.isEmpty()) return;
    if (!fontsAvailable()) {
        cx_ += textWidth(text);
        return;
    }
    Face& f = face();
    TextShape& s = shape(f, text);
    if (!s.masked) {
        // The glyphs are drawn once into a mask; its rows of ink are kept as runs.
        int tw = std::max(1, s.advance), th = std::max(1, f.metrics.height());
        QImage glyphs(tw, th, QImage::Format_ARGB32);
        glyphs.fill(Qt::transparent);
        {
            QPainter p(&glyphs);
            p.setFont(f.font);
            p.setPen(Qt::black);
            p.drawText(0, f.metrics.ascent(), text);
        }
        s.firstRow = uint32_t(f.rows.size());
        for (int y = 0; y < th; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(glyphs.constScanLine(y));
            for (int x = 0; x < tw; ++x) {
                if (qAlpha(row[x]) < 128) continue;
                int x1 = x;
                while (x1 + 1 < tw && qAlpha(row[x1 + 1]) >= 128) ++x1;
                f.rows.push_back({y, x, x1});
                x = x1;
            }
        }
        s.rowCount = uint32_t(f.rows.size()) - s.firstRow;
        s.maskWidth = tw;
        s.maskHeight = th;
        s.masked = true;
    }
    double ox = toPixelX(cx_), oy = toPixelY(cy_);
    if (finite({ox, oy}) && std::fabs(ox) < 1e9 && std::fabs(oy) < 1e9) {
        Figure fig(*this, fore_);
        const int x0 = pixelIndex(ox), y0 = pixelIndex(oy);
        const std::span<const Span> rows(f.rows.data() + s.firstRow, s.rowCount);
        if (!fig.bound(x0, y0, x0 + s.maskWidth, y0 + s.maskHeight, 1)) {
            // outside the part drawn
        } else if (fig.direct(x0, y0, x0 + s.maskWidth - 1, y0 + s.maskHeight - 1)) {
            // The whole cell lies in the part drawn: each run straight at its address.
            QRgb* const cell = fig.address(x0, y0);
            const ptrdiff_t stride = fig.stride();
            const QRgb v = fig.value();
            for (const Span& r : rows) fillPixels(cell + r.y * stride + r.x0, r.x1 - r.x0 + 1, v);
        } else {
            for (const Span& r : rows) fig.span(y0 + r.y, x0 + r.x0, x0 + r.x1);
        }
    }
    cx_ += s.advance * scale_.width / pw_;
}

double QImageCanvas::textWidth(const QString& text) const {
    if (!fontsAvailable()) return fallbackWidth(text, font_) * scale_.width / pw_;
    return shape(face(), text).advance * scale_.width / pw_;
}

double QImageCanvas::textHeight(const QString&) const {
    if (!fontsAvailable()) return (fontPixels(font_) + 2) * scale_.height / ph_;
    return face().metrics.height() * scale_.height / ph_;
}

void QImageCanvas::floodFill(double x, double y, Rgb border) {
    settle();
    double fx = toPixelX(x), fy = toPixelY(y);
    if (!finite({fx, fy})) return;
    const int w = pw_, h = ph_;
    int sx = pixelIndex(fx), sy = pixelIndex(fy);
    if (sx < 0 || sy < 0 || sx >= w || sy >= h) return;
    // Measured alone, a fill may reach anywhere; drawn, it gives its box.
    if (measuring_ && !measuresDrawn_) {
        draws({0, 0, pw_ - 1, ph_ - 1});
        return;
    }
    // In a part, the fill is found from the part's pixels alone only when it starts there and
    // never reaches the part's edge inside the picture.
    const bool part = partSet();
    if (part && !(sx >= part_.x0 && sx <= part_.x1 && sy >= part_.y0 && sy <= part_.y1)) {
        exact_ = false;
        return;
    }
    const QRgb stop = border.argb() & 0xFFFFFFu;
    const QRgb* bits = reinterpret_cast<const QRgb*>(image_.constBits());
    const size_t stride = size_t(image_.bytesPerLine()) / sizeof(QRgb);
    if ((bits[size_t(sy) * stride + size_t(sx)] & 0xFFFFFFu) == stop) return;
    if (!fillOneRunARow(sx, sy, stop)) fillFromSeed(sx, sy, stop);
    Figure f(*this, fill_);
    if (!fillSpans_.empty()) {
        int x0 = fillSpans_[0].x0, x1 = fillSpans_[0].x1, y0 = fillSpans_[0].y, y1 = y0;
        for (const Span& s : fillSpans_) {
            x0 = std::min(x0, s.x0), x1 = std::max(x1, s.x1);
            y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
        }
        f.bound(x0, y0, x1, y1, 1);
        if (part && ((x0 <= part_.x0 && part_.x0 > 0) || (x1 >= part_.x1 && part_.x1 < w - 1) ||
                     (y0 <= part_.y0 && part_.y0 > 0) || (y1 >= part_.y1 && part_.y1 < h - 1)))
            exact_ = false;
    }
    for (const Span& s : fillSpans_) f.span(s.y, s.x0, s.x1);
}

bool QImageCanvas::fillOneRunARow(int sx, int sy, QRgb stop) {
    // The fills of the plan are of triangles and other convex figures, whose rows are one run
    // of open pixels each: the runs are then found row by row, up and down from the seed's,
    // each one from the run of the row before, without marks. A row with a second open run
    // beside the run before it (a figure that is not convex, a line across it) is refused, and
    // the general fill then finds the same pixels the long way.
    const int w = pw_, h = ph_;
    const QRgb* bits = reinterpret_cast<const QRgb*>(image_.constBits());
    const ptrdiff_t stride = image_.bytesPerLine() / ptrdiff_t(sizeof(QRgb));
    auto open = [stop](const QRgb* row, int i) { return (row[i] & 0xFFFFFFu) != stop; };
    // Whether row has an open pixel in columns from to to.
    auto anyOpen = [&](const QRgb* row, int from, int to) {
        for (int i = from; i <= to; ++i)
            if (open(row, i)) return true;
        return false;
    };
    // The whole run of open pixels through column i of row.
    auto runThrough = [&](const QRgb* row, int i, int& l, int& r) {
        l = i;
        r = i;
        while (l > 0 && open(row, l - 1)) --l;
        while (r + 8 < w && allOpen8(row + r + 1, stop)) r += 8;
        while (r < w - 1 && open(row, r + 1)) ++r;
    };
    fillSpans_.clear();
    int seedL = 0, seedR = 0;
    runThrough(bits + ptrdiff_t(sy) * stride, sx, seedL, seedR);
    fillSpans_.push_back({sy, seedL, seedR});
    for (const int dir : {-1, 1}) {
        int pl = seedL, pr = seedR;
        for (int y = sy + dir; y >= 0 && y < h; y += dir) {
            const QRgb* row = bits + ptrdiff_t(y) * stride;
            int i = pl;
            while (i <= pr && !open(row, i)) ++i;
            if (i > pr) break;  // closed all along the run before: the figure ends
            int l = 0, r = 0;
            runThrough(row, i, l, r);
            // Every open pixel of this row beside the run before lies in the run, and every
            // open pixel of the row before beside the run lies in the run before.
            const QRgb* before = row - dir * stride;
            if (anyOpen(row, r + 1, pr) || anyOpen(before, l, pl - 1) || anyOpen(before, pr + 1, r))
                return false;
            fillSpans_.push_back({y, l, r});
            pl = l;
            pr = r;
        }
    }
    return true;
}

void QImageCanvas::fillFromSeed(int sx, int sy, QRgb stop) {
    const int w = pw_, h = ph_;
    const QRgb* bits = reinterpret_cast<const QRgb*>(image_.constBits());
    const size_t stride = size_t(image_.bytesPerLine()) / sizeof(QRgb);
    // Scan-line fill with an explicit stack and a mark a pixel reached: bounded by the picture
    // even when no border encloses the seed. The runs are found first and then written, and
    // only the marks of the runs are cleared, so a small fill costs only its own pixels.
    ensureMarks();
    uint8_t* seen = marks_.data();
    fillSpans_.clear();
    // A seed is a run of open pixels already found in its row; the row it was found from and
    // the run there are kept, since that run is marked and need not be looked at again.
    fillStack_.assign(1, {sx, sx, sy, sy, sx, sx});
    while (!fillStack_.empty()) {
        const FillSeed seed = fillStack_.back();
        fillStack_.pop_back();
        const int y0 = seed.y;
        uint8_t* const seenRow = seen + size_t(y0) * size_t(w);
        const QRgb* const pixels = bits + size_t(y0) * stride;
        // Marked: another seed has filled the whole run already.
        if (seenRow[seed.x0]) continue;
        auto open = [&](int i) { return !seenRow[i] && (pixels[i] & 0xFFFFFFu) != stop; };
        int l = seed.x0, r = seed.x1;
        while (l > 0 && open(l - 1)) --l;
        while (r < w - 1 && open(r + 1)) ++r;
        std::fill(seenRow + l, seenRow + r + 1, uint8_t(1));
        fillSpans_.push_back({y0, l, r});
        for (int ny : {y0 - 1, y0 + 1}) {
            if (ny < 0 || ny >= h) continue;
            const uint8_t* nextSeen = seen + size_t(ny) * size_t(w);
            const QRgb* next = bits + size_t(ny) * stride;
            auto openNext = [&](int i) {
                return (nextSeen[i] == 0) & ((next[i] & 0xFFFFFFu) != stop);
            };
            // Each run of open pixels beside [l, r] is one seed; beside the run this one was
            // found from, every pixel is marked.
            auto seeds = [&](int from, int to) {
                for (int i = from; i <= to;) {
                    while (i <= to && !openNext(i)) ++i;
                    if (i > to) break;
                    const int first = i;
                    // Inside a figure most rows are open from end to end: eight pixels are
                    // looked at together while all of them are open.
                    while (i + 7 <= to &&
                           (openNext(i) & openNext(i + 1) & openNext(i + 2) & openNext(i + 3) &
                            openNext(i + 4) & openNext(i + 5) & openNext(i + 6) & openNext(i + 7)))
                        i += 8;
                    while (i <= to && openNext(i)) ++i;
                    fillStack_.push_back({first, i - 1, ny, y0, l, r});
                }
            };
            if (ny == seed.fromY && seed.fromY != y0) {
                seeds(l, std::min(r, seed.fromX0 - 1));
                seeds(std::max(l, seed.fromX1 + 1), r);
            } else {
                seeds(l, r);
            }
        }
    }
    for (const Span& s : fillSpans_)
        std::fill(seen + size_t(s.y) * size_t(w) + size_t(s.x0),
                  seen + size_t(s.y) * size_t(w) + size_t(s.x1) + 1, uint8_t(0));
}

std::optional<Rgb> QImageCanvas::point(double x, double y) const {
    settle();
    double fx = toPixelX(x), fy = toPixelY(y);
    if (!finite({fx, fy})) return std::nullopt;
    int px = pixelIndex(fx), py = pixelIndex(fy);
    if (px < 0 || py < 0 || px >= pw_ || py >= ph_) return std::nullopt;
    if (px < part_.x0 || px > part_.x1 || py < part_.y0 || py > part_.y1) exact_ = false;
    QRgb v = reinterpret_cast<const QRgb*>(image_.constScanLine(py))[px];
    return Rgb{uint8_t(qRed(v)), uint8_t(qGreen(v)), uint8_t(qBlue(v))};
}

void QImageCanvas::drawImage(const QImage& image, double x, double y, double w, double h) {
    settle();
    double x0 = toPixelX(x), y0 = toPixelY(y), x1 = toPixelX(x + w), y1 = toPixelY(y + h);
    if (!finite({x0, y0, x1, y1}) || image.isNull()) return;
    if (!draws(reach(x0, y0, x1, y1, 1))) return;
    // Scaled pictures are drawn whole: a part is not known to give the same pixels.
    if (partSet()) exact_ = false;
    ++drawings_;
    {
        QPainter p(&image_);
        p.drawImage(QRectF(QPointF(x0, y0), QPointF(x1, y1)).normalized(), image);
    }
    pixels_ = nullptr;  // the painter may have given a shared picture pixels of its own
    changed();
}

}  // namespace brak
