// The banded plot picture: segments kept in order, drawn band by band of rows.
#include "plotview/raster/plot_picture.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace garvine {

namespace {

// Pixels a band holds at most: 2 MiB, whatever the picture's size; and fewer on a plot of
// fewer segments, down to a few pages: a fresh page costs about as much as drawing a few
// thousand pixels, and a band goes over only the chunks of segments that reach it. (A larger
// band draws a large sheet no faster, and each of its fresh pages is one more for the system
// to clear.)
constexpr size_t kBandPixels = size_t(2) << 20;
constexpr size_t kLeastBandPixels = size_t(32) << 10;
constexpr size_t kBandPixelsASegment = 16;

}  // namespace

// The steps of a one-pixel line from (x1, y1) to (x2, y2): `count` pixels from the start up to
// the end pixel, which is left out; each step moves along the major axis and, when the error
// term says so, along the minor one.
struct LineSteps {
    int x, y;
    const int dx, dy, sx, sy;
    int err;
    LineSteps(int x1, int y1, int x2, int y2)
        : x(x1),
          y(y1),
          dx(std::abs(x2 - x1)),
          dy(-std::abs(y2 - y1)),
          sx(x1 < x2 ? 1 : -1),
          sy(y1 < y2 ? 1 : -1),
          err(dx + dy) {}
    long long count() const { return std::max(dx, -dy); }
    void step() {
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
};

// A band of picture rows [top, top + rows) with the drawing of one kept stroke in it: a pixel
// (width 0), a one-pixel line without its end pixel (width 1), a wider line, the pixels within
// half its width of the segment (round ends), or a stamp's pixels.
class PlotPicture::Band {
  public:
    // Bands of up to `rows` rows of the columns [left, right), one after another in the same
    // pixels, which stay white where no band drew: each row is made white again once it is
    // handed on. Each row marks the groups of 64 pixels it was drawn in, so that only those are
    // handed on and cleared; with `wholeRows` every group is marked. A row's pixels are padded
    // with white to whole groups.
    Band(const PlotPicture& picture, int left, int right, int rows, bool wholeRows)
        : picture_(picture),
          left_(left),
          w_(right - left),
          stride_((w_ + 63) / 64 * 64),
          words_((w_ + 4095) / 4096),
          whole_(wholeRows),
          px_(size_t(stride_) * size_t(rows), 0),
          inked_(size_t(words_) * size_t(rows), wholeRows ? ~uint64_t(0) : 0) {}

    // The band of rows [top, top + rows), none of them drawn yet.
    void moveTo(int top, int rows) { top_ = top, rows_ = rows; }

    // Row y's pixels to `row`, with the groups they were drawn in, which are then made white.
    void handRow(int y, const ExtentRow& row) {
        const size_t at = size_t(y - top_);
        uint8_t* const p = px_.data() + at * size_t(stride_);
        uint64_t* const inked = inked_.data() + at * size_t(words_);
        row(y, {p, left_, left_ + w_, inked});
        if (whole_) {
            std::memset(p, 0, size_t(w_));
            return;
        }
        for (int i = 0; i < words_; ++i)
            for (uint64_t bits = std::exchange(inked[i], 0); bits; bits &= bits - 1)
                std::memset(p + (i * 64 + std::countr_zero(bits)) * 64, 0, 64);
    }

    // A segment that reaches the band drawn.
    void draw(const Seg& s) {
        if (s.isStamp)
            stamp(s);
        else if (s.width == 0)
            put(s.x1, s.y1, s.colour);
        else if (s.width == 1)
            thin(s);
        else
            wide(s);
        if (s.endPixel) put(s.x2, s.y2, s.colour);
    }

  private:
    void put(int x, int y, uint8_t c) {
        x -= left_;
        if (unsigned(x) < unsigned(w_) && unsigned(y - top_) < unsigned(rows_)) {
            const size_t at = size_t(y - top_);
            px_[at * size_t(stride_) + size_t(x)] = c;
            inked_[at * size_t(words_) + size_t(x >> 12)] |= uint64_t(1) << (x >> 6 & 63);
        }
    }
    // Columns [x0, x1] of row y (within the band) in colour c, their groups marked.
    void run(int y, int x0, int x1, uint8_t c) {
        const size_t at = size_t(y - top_);
        std::fill_n(px_.data() + at * size_t(stride_) + size_t(x0), x1 - x0 + 1, c);
        uint64_t* const inked = inked_.data() + at * size_t(words_);
        for (int g = x0 >> 6, last; g <= x1 >> 6; g = last + 1) {
            last = std::min(x1 >> 6, g | 63);  // the last group of the run in g's word
            inked[g >> 6] |= (~uint64_t(0) >> (63 - (last & 63))) & (~uint64_t(0) << (g & 63));
        }
    }

    void thin(const Seg& s) {
        // A level or an upright line, as most of a drawing's are: the pixels the steps below
        // would take, from its start up to its end pixel, filled at once.
        if (s.y1 == s.y2 && s.x1 != s.x2) {
            if (unsigned(s.y1 - top_) >= unsigned(rows_)) return;
            const long from = std::max<long>(s.x1 < s.x2 ? s.x1 : long(s.x2) + 1, left_) - left_,
                       to = std::min<long>(s.x1 < s.x2 ? long(s.x2) - 1 : s.x1, left_ + w_ - 1) -
                            left_;
            if (from <= to) run(s.y1, int(from), int(to), s.colour);
            return;
        }
        if (s.x1 == s.x2 && s.y1 != s.y2) {
            if (unsigned(s.x1 - left_) >= unsigned(w_)) return;
            const long from = std::max<long>(s.y1 < s.y2 ? s.y1 : long(s.y2) + 1, top_) - top_,
                       to = std::min<long>(s.y1 < s.y2 ? long(s.y2) - 1 : s.y1, top_ + rows_ - 1) -
                            top_;
            const int x = s.x1 - left_;
            const uint64_t group = uint64_t(1) << (x >> 6 & 63);
            const size_t stride = size_t(stride_), words = size_t(words_);
            uint8_t* px = px_.data() + size_t(from) * stride + size_t(x);
            uint64_t* inked = inked_.data() + size_t(from) * words + size_t(x >> 12);
            for (long y = from; y <= to; ++y, px += stride, inked += words) {
                *px = s.colour;
                *inked |= group;
            }
            return;
        }
        // (The band's fields and the colour taken into locals: a pixel written could otherwise
        // be taken to change them, and every step would read them again.)
        const int left = left_, top = top_, w = w_, rows = rows_;
        const size_t stride = size_t(stride_), words = size_t(words_);
        uint8_t* const px = px_.data();
        uint64_t* const inked = inked_.data();
        const uint8_t colour = s.colour;
        LineSteps line(s.x1, s.y1, s.x2, s.y2);
        // Every pixel but the end; of a line that starts before the band or ends past it, the
        // steps within the band's rows.
        long long from = 0, to = line.count();
        const long long before = line.sy > 0 ? top - s.y1 : s.y1 - (top + rows - 1),
                        past = line.sy > 0 ? s.y2 - (top + rows - 1) : top - s.y2;
        if (before > 0 || past > 0) {
            const Walk walk{line.dx, -line.dy, line.sx, line.sy};
            if (past > 0) to = std::min(to, walk.stepsToRows(std::abs(s.y2 - s.y1) - past + 1));
            if (before > 0) {
                from = walk.stepsToRows(before);
                if (from >= to) return;
                const Walk::At at = walk.at(s, from);
                line.x = at.x, line.y = at.y, line.err = at.err;
            }
        }
        steps_ += to - from;
        for (long long n = to - from; n > 0; --n, line.step()) {
            if (const int bx = line.x - left, by = line.y - top;
                unsigned(bx) < unsigned(w) && unsigned(by) < unsigned(rows)) {
                px[size_t(by) * stride + size_t(bx)] = colour;
                inked[size_t(by) * words + size_t(bx >> 12)] |= uint64_t(1) << (bx >> 6 & 63);
            }
        }
    }

    // The steps of a sloping line as thin takes them, from (x1, y1), the error term starting at
    // dx + dy: along the major axis every step moves a pixel, and after k steps the minor axis
    // has moved round(k minor / major) pixels, halves rounded up. So the step at which the line
    // reaches a row, and its pixel and error there, follow at once instead of being walked to
    // from the line's start.
    struct Walk {
        long long dx, a;  // the lengths along x and y
        int sx, sy;
        // The first step after which the line has moved `rows` rows (at least one).
        long long stepsToRows(long long rows) const {
            // For x the major axis, the first k with round(k a / dx) >= rows.
            return a > dx ? rows : ((2 * rows - 1) * dx + 2 * a - 1) / (2 * a);
        }
        struct At {
            int x, y, err;
        };
        At at(const Seg& s, long long k) const {
            const long long alongY = a > dx ? k : (2 * k * a + dx) / (2 * dx);
            const long long alongX = a > dx ? (2 * k * dx + a) / (2 * a) : k;
            // Each step along x takes a off the error, each along y adds dx.
            return {int(s.x1 + sx * alongX), int(s.y1 + sy * alongY),
                    int(dx - a - alongX * a + alongY * dx)};
        }
    };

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
            const int x0 = std::max(0, int(std::ceil(lo)) - left_),
                      x1 = std::min(w_ - 1, int(std::floor(hi)) - left_);
            if (x0 <= x1) run(y, x0, x1, s.colour);
        }
    }

    // The stamp's rows that lie in the band, placed at the path's first point.
    void stamp(const Seg& s) {
        const Stamp& t = picture_.stamps_[s.stamp];
        const int first = std::max(s.y1 + t.top, top_),
                  last = std::min(s.y1 + t.bottom, top_ + rows_ - 1);
        const int x0 = s.x1 + t.left - left_;  // the band's column of bit 0
        // The bits of the columns within the band.
        uint64_t within = ~uint64_t(0);
        if (x0 < 0) within = x0 <= -64 ? 0 : within << -x0;
        if (x0 + 63 >= w_) within &= x0 >= w_ ? 0 : ~uint64_t(0) >> (63 - (w_ - 1 - x0));
        const uint64_t* const rows = picture_.stampRows_.data() + t.firstRow;
        for (int y = first; y <= last; ++y) {
            uint8_t* const px = px_.data() + size_t(y - top_) * size_t(stride_);
            uint64_t* const inked = inked_.data() + size_t(y - top_) * size_t(words_);
            for (uint64_t bits = rows[y - s.y1 - t.top] & within; bits; bits &= bits - 1) {
                const int x = x0 + std::countr_zero(bits);
                px[x] = s.colour;
                inked[x >> 12] |= uint64_t(1) << (x >> 6 & 63);
            }
        }
    }

  public:
    long long steps() const { return steps_; }

  private:
    const PlotPicture& picture_;
    int left_, w_, stride_, words_, top_ = 0, rows_ = 0;
    long long steps_ = 0;
    bool whole_;
    Pixels px_;
    std::vector<uint64_t> inked_;  // each row's words of groups drawn in, lowest bit first
};

PlotPicture::PlotPicture(int width, int height)
    : w_(std::max(width, 1)), h_(std::max(height, 1)), palette_{Rgb{255, 255, 255}} {}

uint8_t PlotPicture::paletteIndex(Rgb c) {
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
    if (step.completeEnd) pushPixel(step.endX, h_ - 1 - step.endY, c);
    if (step.line)
        push({x1, h_ - 1 - y1, x2, h_ - 1 - y2, uint16_t(std::clamp(width, 1, 65535)), c});
}

void PlotPicture::path(std::span<const DevicePoint> points, int pen, int width, Rgb colour) {
    const uint32_t index = width <= 1 && points.size() > 1 ? stampOf(points) : kNoStamp;
    if (index == kNoStamp) {
        DrawingSink::path(points, pen, width, colour);
        return;
    }
    count_ += long(points.size()) - 1;
    const PrinterStrokes::Step step = strokes_.path(points);
    const uint8_t c = colourIndex(colour);
    if (step.completeEnd) pushPixel(step.endX, h_ - 1 - step.endY, c);
    const DevicePoint a = points.front(), b = points.back();
    pushStamp(a.x, h_ - 1 - a.y, b.x, h_ - 1 - b.y, uint16_t(index), c);
}

uint32_t PlotPicture::stampOf(std::span<const DevicePoint> points) {
    const DevicePoint o = points.front();
    int left = 0, right = 0, top = 0, bottom = 0;
    shape_.resize(2 * points.size());
    char* shape = shape_.data();
    for (const DevicePoint& p : points) {
        const int dx = p.x - o.x, dy = o.y - p.y;
        left = std::min(left, dx), right = std::max(right, dx);
        top = std::min(top, dy), bottom = std::max(bottom, dy);
        *shape++ = char(dx);
        *shape++ = char(dy);
    }
    if (right - left >= kStampSpan || bottom - top >= kStampSpan) return kNoStamp;
    if (left == right && top == bottom) return kNoStamp;  // one point: no line to draw
    if (stamps_.size() >= kMostStamps) {
        const auto it = stampsByShape_.find(shape_);
        return it != stampsByShape_.end() ? it->second : kNoStamp;
    }
    const auto [it, made] = stampsByShape_.try_emplace(shape_, uint16_t(stamps_.size()));
    if (!made) return it->second;
    // Its rows: the steps of each line, as a band takes them (a zero-length segment takes none).
    Stamp t{top, bottom, left, right, 0, uint32_t(stampRows_.size())};
    // Room for the rows of as many stamps as a plot keeps, taken once and touched as they come.
    if (stampRows_.empty()) stampRows_.reserve(kMostStamps * kStampSpan);
    stampRows_.resize(stampRows_.size() + size_t(bottom - top + 1));
    uint64_t* const rows = stampRows_.data() + t.firstRow;
    for (size_t i = 1; i < points.size(); ++i) {
        LineSteps line(points[i - 1].x - o.x, o.y - points[i - 1].y, points[i].x - o.x,
                       o.y - points[i].y);
        const long long n = line.count();
        for (long long k = 0; k < n; ++k, line.step())
            rows[line.y - top] |= uint64_t(1) << (line.x - left);
        if (n > 0) t.work += kSegmentWork + kPixelWork * (line.dx - line.dy + 1);
    }
    stamps_.push_back(t);
    return uint32_t(stamps_.size() - 1);
}

void PlotPicture::pushStamp(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t index,
                            uint8_t colour) {
    Seg s{x1, y1, x2, y2, {}, colour};
    s.stamp = index;
    s.isStamp = true;
    append(s);
    const Stamp& t = stamps_[index];
    work_ += t.work;
    left_ = std::min<int64_t>(left_, x1 + t.left);
    right_ = std::max<int64_t>(right_, x1 + t.right);
    top_ = std::min<int64_t>(top_, y1 + t.top);
    bottom_ = std::max<int64_t>(bottom_, y1 + t.bottom);
}

void PlotPicture::finish() {
    const PrinterStrokes::Step step = strokes_.finish();
    if (step.completeEnd) pushPixel(step.endX, h_ - 1 - step.endY, lastIndex_);
}

void PlotPicture::pushPixel(int32_t x, int32_t y, uint8_t colour) {
    // Drawn right after the line, as the pixel's own record would be.
    if (!segs_.empty() && !segs_.back().empty()) {
        Seg& last = segs_.back().back();
        if ((last.isStamp || last.width > 0) && !last.endPixel && last.x2 == x && last.y2 == y &&
            last.colour == colour) {
            last.endPixel = true;
            return;
        }
    }
    push({x, y, x, y, 0, colour});
}

void PlotPicture::addBlock() {
    segs_.emplace_back();
    segs_.back().reserve(segs_.size() == 1 ? kFirstSegBlock : kSegBlock);
}

void PlotPicture::drawRows(const std::function<void(int, const uint8_t*)>& row) const {
    std::vector<uint8_t> whole(size_t(w_), 0);
    int lastFrom = 0, lastTo = 0;
    drawExtentRows([&](int y, const ExtentRowPixels& r) {
        if (r.from != lastFrom || r.to != lastTo) {
            std::fill(whole.begin() + lastFrom, whole.begin() + lastTo, 0);
            lastFrom = r.from, lastTo = r.to;
        }
        std::copy(r.pixels, r.pixels + (r.to - r.from), whole.begin() + r.from);
        for (int k = 0; k < r.rows; ++k) row(y + k, whole.data());
    });
}

int PlotPicture::bandRows(int width, int height, long segments) {
    const size_t bandPixels = std::clamp<size_t>(
        size_t(std::max(segments, 0L)) * kBandPixelsASegment, kLeastBandPixels, kBandPixels);
    // (Rows padded to whole groups, as the band holds them.)
    return int(std::clamp<size_t>(bandPixels / (size_t(std::max(width, 1) + 63) / 64 * 64), 1,
                                  size_t(std::max(height, 1))));
}

PlotPicture::Extent PlotPicture::extent() const {
    const int64_t x0 = std::max<int64_t>(left_, 0), y0 = std::max<int64_t>(top_, 0);
    const int64_t x1 = std::min<int64_t>(right_, w_ - 1), y1 = std::min<int64_t>(bottom_, h_ - 1);
    if (x0 > x1 || y0 > y1) return {};
    // Columns from and to a multiple of eight, so that rows packed into bytes start and end on
    // a byte of the extent's own.
    return {int(x0 / 8 * 8), int(std::min<int64_t>((x1 + 8) / 8 * 8, w_)), int(y0), int(y1)};
}

void PlotPicture::drawExtentRows(const ExtentRow& row, bool wholeSheet) const {
    // The pixels any kept stroke can reach, within the picture.
    Extent e = wholeSheet ? Extent{0, w_, 0, h_ - 1} : extent();
    if (e.empty()) e = {0, 0, 0, -1};  // nothing drawn
    const int64_t y0 = e.y0, y1 = e.y1;
    const int from = e.x0, to = e.x1;
    const uint8_t white = 0;
    if (y0 > 0) row(0, {&white, 0, 0, nullptr, int(y0)});
    if (y0 <= y1) {
        const int rows = bandRows(to - from, h_, count_);
        const size_t bands = size_t((y1 - y0) / rows) + 1;
        // The rows a segment reaches (as Band::draw takes them to reach) within the extent.
        auto reached = [&](const Seg& s) {
            if (s.isStamp) {
                const Stamp& t = stamps_[s.stamp];
                return std::pair{std::max<int64_t>(s.y1 + t.top, y0),
                                 std::min<int64_t>(s.y1 + t.bottom, y1)};
            }
            const int64_t reach = s.width > 1 ? s.width / 2 + 1 : 0;
            return std::pair{std::max<int64_t>(std::min(s.y1, s.y2) - reach, y0),
                             std::min<int64_t>(std::max(s.y1, s.y2) + reach, y1)};
        };
        // The segments in runs of consecutive ones that reach the same bands, in one pass: the
        // segments of a drawing mostly lie close to the one before, and a plot scattered over
        // its sheet makes short runs.
        struct Run {
            uint32_t begin, end;   // segments
            uint32_t first, last;  // bands
        };
        // (As many as the segments at most: room taken once is touched only as far as the
        // runs go, where growing copied them into fresh pages again and again.)
        std::vector<Run> runs;
        size_t kept = 0;
        for (const auto& block : segs_) kept += block.size();
        runs.reserve(kept);
        std::vector<uint32_t> first(bands + 1, 0);  // then the runs by the first band they reach
        int64_t firstTop = 0, lastTop = 0;          // the rows of the last run's bands
        size_t n = 0;
        for (const auto& block : segs_)
            for (const Seg& s : block) {
                const auto [top, bottom] = reached(s);
                // (A run lies within a block.)
                if (top > bottom) {  // outside the picture
                } else if (!runs.empty() && runs.back().end == n && &s != block.data() &&
                           top >= firstTop && top < firstTop + rows && bottom >= lastTop &&
                           bottom < lastTop + rows) {
                    ++runs.back().end;
                } else {
                    const auto a = uint32_t((top - y0) / rows), b = uint32_t((bottom - y0) / rows);
                    runs.push_back({uint32_t(n), uint32_t(n + 1), a, b});
                    firstTop = y0 + int64_t(a) * rows, lastTop = y0 + int64_t(b) * rows;
                    ++first[a + 1];
                }
                ++n;
            }
        for (size_t b = 0; b < bands; ++b) first[b + 1] += first[b];
        std::vector<uint32_t> starting(runs.size());
        {
            std::vector<uint32_t> at(first.begin(), first.end() - 1);
            for (size_t r = 0; r < runs.size(); ++r) starting[at[runs[r].first]++] = uint32_t(r);
        }
        // Each band draws the runs that reach it, in order: those the band before hands on and
        // those that start in it, so that each run is gone over in the bands it reaches only.
        Band band(*this, from, to, std::min(rows, int(y1 - y0) + 1), wholeSheet);
        std::vector<uint32_t> going, goingOn;  // the runs that reach the band after
        for (size_t b = 0; b < bands; ++b) {
            const int top = int(y0) + int(b) * rows, height = std::min(rows, int(y1) + 1 - top);
            band.moveTo(top, height);
            const uint32_t *g = going.data(), *const gEnd = g + going.size();
            const uint32_t *s = starting.data() + first[b], *const sEnd =
                                                                starting.data() + first[b + 1];
            goingOn.clear();
            while (g != gEnd || s != sEnd) {
                const uint32_t r = s == sEnd || (g != gEnd && *g < *s) ? *g++ : *s++;
                const Seg* const begin = &seg(runs[r].begin);
                for (const Seg* k = begin; k != begin + (runs[r].end - runs[r].begin); ++k)
                    band.draw(*k);
                if (runs[r].last > b) goingOn.push_back(r);
            }
            going.swap(goingOn);
            for (int y = top; y < top + height; ++y) band.handRow(y, row);
        }
        lineSteps_ = band.steps();
    }
    if (const int below = int(std::max<int64_t>(y1 + 1, y0)); below < h_)
        row(below, {&white, 0, 0, nullptr, h_ - below});
}

}  // namespace garvine
