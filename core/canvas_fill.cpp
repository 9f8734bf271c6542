// The canvas's flood fill: outward from a seed to a border colour, a run of a row at a time.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/canvas_pixels.h"

namespace brak {

using namespace canvas_pixels;

namespace {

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

}  // namespace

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

}  // namespace brak
