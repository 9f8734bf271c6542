// The pixel-level pieces the canvas over a QImage is built of, shared by its units (the
// canvas itself, its primitives, its text and its fill): pixel indices, the line styles'
// patterns, runs of pixels written four at a time, and the figure that writes a shape's pixels
// with the copy or the not-XOR pen. Only the canvas's own sources include it.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "core/qimage_canvas.h"

namespace brak::canvas_pixels {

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

inline bool finite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// The pixel a coordinate falls in: floor(p + 0.5), without a call into the maths library. A
// coordinate beyond the range of int is far outside every picture.
inline int pixelIndex(double p) {
    const double q = p + 0.5;
    if (!(q >= -2147483648.0 && q < 2147483648.0)) return std::numeric_limits<int>::min();
    const int i = static_cast<int>(q);
    return i > q ? i - 1 : i;
}

// pixelIndex of a coordinate known to lie near the picture, well within the range of int.
inline int nearPixelIndex(double p) {
    const double q = p + 0.5;
    const int i = static_cast<int>(q);
    return i > q ? i - 1 : i;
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

}  // namespace brak::canvas_pixels

namespace brak {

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
            canvas_pixels::fillPixels(bits_ + size_t(y) * stride_ + size_t(x0), x1 - x0 + 1,
                                      value_);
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
        for (int y = y0; y <= y1; ++y, p += stride_)
            canvas_pixels::fillPixels(p, x1 - x0 + 1, value_);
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
            canvas_pixels::fillColumn(address(x, y0), ptrdiff_t(stride_), y1 - y0 + 1, value_);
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

}  // namespace brak
