// The banded plot picture: segments kept in order, drawn band by band of rows.
#include "plotview/raster/plot_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace garvine {

namespace {

// Pixels a band holds at most: a few MiB, whatever the picture's size.
constexpr size_t kBandPixels = size_t(8) << 20;

}  // namespace

// A band of picture rows [top, top + rows) with the drawing of one kept stroke in it: a pixel
// (width 0), a one-pixel line without its end pixel (width 1), or a wider line, the pixels
// within half its width of the segment (round ends).
class PlotPicture::Band {
  public:
    // The band's pixels lie in `px`, emptied here: one buffer serves every band in turn.
    Band(int width, int top, int rows, std::vector<uint8_t>& px)
        : w_(width), top_(top), rows_(rows), px_(px) {
        px_.assign(size_t(width) * size_t(rows), 0);
    }

    const uint8_t* row(int y) const { return px_.data() + size_t(y - top_) * size_t(w_); }

    void draw(const Seg& s) {
        const int reach = s.width > 1 ? s.width / 2 + 1 : 0;
        if (std::max(s.y1, s.y2) + reach < top_ || std::min(s.y1, s.y2) - reach >= top_ + rows_)
            return;
        if (s.width == 0)
            put(s.x1, s.y1, s.colour);
        else if (s.width == 1)
            thin(s);
        else
            wide(s);
    }

  private:
    void put(int x, int y, uint8_t c) {
        if (unsigned(x) < unsigned(w_) && unsigned(y - top_) < unsigned(rows_))
            px_[size_t(y - top_) * size_t(w_) + size_t(x)] = c;
    }

    void thin(const Seg& s) {
        int x = s.x1, y = s.y1;
        const int dx = std::abs(s.x2 - x), dy = -std::abs(s.y2 - y);
        const int sx = x < s.x2 ? 1 : -1, sy = y < s.y2 ? 1 : -1;
        int err = dx + dy;
        for (int n = std::max(dx, -dy); n > 0; --n) {  // every pixel but the end
            put(x, y, s.colour);
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
    }

    // Each row of the band meets the round-ended stroke in one run of pixels: the hull of what
    // the two end discs and the straight part between them take of the row.
    void wide(const Seg& s) {
        const double r = s.width / 2.0;
        const double ax = s.x1, ay = s.y1, dx = s.x2 - ax, dy = s.y2 - ay;
        const double len2 = dx * dx + dy * dy, len = std::sqrt(len2);
        const int first = std::max(top_, int(std::floor(std::min(ay, ay + dy) - r))),
                  last = std::min(top_ + rows_ - 1, int(std::ceil(std::max(ay, ay + dy) + r)));
        for (int y = first; y <= last; ++y) {
            double lo = INFINITY, hi = -INFINITY;
            auto take = [&](double a, double b) {
                if (a > b) std::swap(a, b);
                lo = std::min(lo, a);
                hi = std::max(hi, b);
            };
            auto disc = [&](double cx, double cy) {
                const double h = r * r - (y - cy) * (y - cy);
                if (h >= 0) take(cx - std::sqrt(h), cx + std::sqrt(h));
            };
            disc(ax, ay);
            disc(ax + dx, ay + dy);
            if (len2 > 0) {
                // Within r of the line through the segment, and between its end normals.
                const double v = y - ay;
                double a = -INFINITY, b = INFINITY;
                if (dy != 0) {
                    const double p = (dx * v - r * len) / dy, q = (dx * v + r * len) / dy;
                    a = std::min(p, q), b = std::max(p, q);
                } else if (std::fabs(v) > r) {
                    a = INFINITY;
                }
                if (dx != 0) {
                    const double p = -dy * v / dx, q = (len2 - dy * v) / dx;
                    a = std::max(a, std::min(p, q)), b = std::min(b, std::max(p, q));
                } else if (dy * v < 0 || dy * v > len2) {
                    a = INFINITY;
                }
                if (a <= b) take(ax + a, ax + b);
            }
            if (lo > hi) continue;
            const int x0 = std::max(0, int(std::ceil(lo))),
                      x1 = std::min(w_ - 1, int(std::floor(hi)));
            if (x0 <= x1)
                std::fill_n(
                    px_.begin() + std::ptrdiff_t(size_t(y - top_) * size_t(w_) + size_t(x0)),
                    x1 - x0 + 1, s.colour);
        }
    }

    int w_, top_, rows_;
    std::vector<uint8_t>& px_;
};

PlotPicture::PlotPicture(int width, int height)
    : w_(std::max(width, 1)), h_(std::max(height, 1)), palette_{Rgb{255, 255, 255}} {}

uint8_t PlotPicture::colourIndex(Rgb c) {
    if (c == lastColour_) return lastIndex_;
    size_t best = 0;
    int bestDistance = 1 << 30;
    for (size_t i = 0; i < palette_.size() && bestDistance > 0; ++i) {
        const int dr = palette_[i].r - c.r, dg = palette_[i].g - c.g, db = palette_[i].b - c.b;
        if (dr * dr + dg * dg + db * db < bestDistance)
            best = i, bestDistance = dr * dr + dg * dg + db * db;
    }
    // 255 pens and the background fit; a plot that gives its pens more colours than that in
    // turn draws the later ones in the nearest colour it has.
    if (bestDistance > 0 && palette_.size() < 256) {
        palette_.push_back(c);
        best = palette_.size() - 1;
    }
    lastColour_ = c;
    lastIndex_ = uint8_t(best);
    return lastIndex_;
}

void PlotPicture::segment(int x1, int y1, int x2, int y2, int /*pen*/, int width, Rgb colour) {
    ++count_;
    // Raster y grows upward: the picture's rows run down from its top.
    const PrinterStrokes::Step step = strokes_.next(x1, y1, x2, y2);
    const uint8_t c = colourIndex(colour);
    if (step.completeEnd)
        segs_.push_back({step.endX, h_ - 1 - step.endY, step.endX, h_ - 1 - step.endY, 0, c});
    if (step.line) segs_.push_back({x1, h_ - 1 - y1, x2, h_ - 1 - y2, std::max(width, 1), c});
}

void PlotPicture::finish() {
    const PrinterStrokes::Step step = strokes_.finish();
    if (step.completeEnd)
        segs_.push_back(
            {step.endX, h_ - 1 - step.endY, step.endX, h_ - 1 - step.endY, 0, lastIndex_});
}

void PlotPicture::drawRows(const std::function<void(int, const uint8_t*)>& row) const {
    const int rows = int(std::clamp<size_t>(kBandPixels / size_t(w_), 1, size_t(h_)));
    std::vector<uint8_t> pixels;
    for (int top = 0; top < h_; top += rows) {
        Band band(w_, top, std::min(rows, h_ - top), pixels);
        for (const Seg& s : segs_) band.draw(s);
        for (int y = top; y < std::min(top + rows, h_); ++y) row(y, band.row(y));
    }
}

}  // namespace garvine
