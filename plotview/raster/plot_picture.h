// The picture of a plot at real size, one byte a pixel: the pens' colours are a palette (white
// first, the background). The sink keeps the plot's segments and draws them afterwards band by
// band of rows, so that even a whole A0 sheet at a high resolution needs only one band of
// pixels at a time, and the rows can be written out as they are finished.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/large_buffer.h"
#include "plotview/raster/sink.h"

namespace garvine {

class PlotPicture : public DrawingSink {
  public:
    // A raster of width x height pixels; raster y grows upward, picture rows downward.
    PlotPicture(int width, int height);

    void segment(int x1, int y1, int x2, int y2, int pen, int width, Rgb colour) override;
    // A small path of one-pixel lines (a little circle's chords) is kept as one stamp: the
    // pixels its lines draw, made the first time a path of the same shape comes and taken again
    // by every later one, wherever it lies. Any other path is kept segment by segment.
    void path(std::span<const DevicePoint> points, int pen, int width, Rgb colour) override;
    void finish() override;
    int rasterWidth() const override { return w_; }
    int rasterHeight() const override { return h_; }

    // The work of drawing the segments kept (DrawingSink::work): their pixels.
    long long work() const override { return work_; }
    // The steps the last drawing took along sloping one-pixel lines, a pixel each: as many as
    // their pixels within the picture's bands, however many bands each crosses.
    long long lineSteps() const { return lineSteps_; }

    int width() const { return w_; }
    int height() const { return h_; }
    long segmentCount() const { return count_; }
    // Index 0 is the white background; the pens' colours follow in the order of first use.
    const std::vector<Rgb>& palette() const { return palette_; }

    // The pixels the kept strokes reach, within the picture: columns [x0, x1), which start and
    // end at multiples of eight pixels (or the picture's edge), and rows [y0, y1]; empty (x0 ==
    // x1) when nothing is drawn.
    struct Extent {
        int x0 = 0, x1 = 0, y0 = 0, y1 = -1;
        bool empty() const { return x0 >= x1 || y0 > y1; }
        int width() const { return x1 - x0; }
        int height() const { return y1 - y0 + 1; }
    };
    Extent extent() const;

    // Draws the picture from its top row down, handing each finished row (width() palette
    // indexes) to `row`.
    void drawRows(const std::function<void(int y, const uint8_t* pixels)>& row) const;
    // The same rows, drawn only within the extent of what the plot draws: `row` is handed row
    // y's pixels [from, to), from pixels[0]; every pixel outside them is white, and so is every
    // group of 64 of them (from `from` on) whose bit in `inked` is clear: bit g % 64 of
    // inked[g / 64] for group g, bits past the row's end not read. The extent's columns start
    // and end at multiples of eight pixels (or the picture's edge). The white rows above and
    // below it come together, each run as one: from == to, and `rows` the rows of the run from
    // y on (every other row is handed alone). With `wholeSheet` every row is drawn and handed
    // whole, as a picture without an extent would be, every group marked.
    struct ExtentRowPixels {
        const uint8_t* pixels;
        int from, to;
        const uint64_t* inked;
        int rows = 1;
    };
    using ExtentRow = std::function<void(int y, const ExtentRowPixels& row)>;
    void drawExtentRows(const ExtentRow& row, bool wholeSheet = false) const;

    // The rows of each band drawExtentRows draws in, for an extent `width` pixels wide of a
    // picture `height` rows tall with `segments` kept: as many as 2 MiB of pixels hold (rows
    // padded to groups of 64), fewer on a plot of fewer segments, at least one and at most the
    // picture's.
    static int bandRows(int width, int height, long segments);

  private:
    // What is left to draw of a segment, in order (PrinterStrokes): a line of `width` pixels,
    // of width 0 the one pixel completing the previous line, or a stamp (`isStamp`) for the
    // lines of a path. A line or stamp whose end pixel the next segment completes in its own
    // colour draws that pixel itself (`endPixel`).
    struct Seg {
        int32_t x1, y1, x2, y2;  // picture pixels, y downward; a stamp's first and last points
        union {
            uint16_t width;  // pens are at most 1000 pixels wide
            uint16_t stamp;  // a stamp's index in stamps_
        };
        uint8_t colour;
        bool endPixel : 1 = false;
        bool isStamp : 1 = false;
    };
    // A stamp: the pixels a path's one-pixel lines take, as the lines one by one would take
    // them, a row of at most 64 a word (bit k for column left + k), from the path's first point.
    struct Stamp {
        int top, bottom, left, right;  // the pixels its lines reach, from the path's first point
        long long work;                // the work its lines would be as segments
        uint32_t firstRow;             // its rows top..bottom in stampRows_
    };
    // A stamp's path spans fewer pixels than this each way, so that its rows fit a word and its
    // points relative to the first a byte each; and a plot keeps at most so many stamps, its
    // later shapes segment by segment.
    static constexpr int kStampSpan = 64;
    static constexpr size_t kMostStamps = 4096;
    static constexpr uint32_t kNoStamp = UINT32_MAX;
    // The stamp of a path's shape, made when it is new; kNoStamp for a path too large for one,
    // one without a line to draw, or a new shape once the plot keeps kMostStamps.
    uint32_t stampOf(std::span<const DevicePoint> points);
    class Band;
    // A band's pixels: a large plot's band, of 1 MiB or more, takes a huge page of its own
    // (it holds at most 2 MiB), which the system clears at once instead of a page fault every
    // 4 KiB as the band is first made white.
    using Pixels = std::vector<uint8_t, vb::LargeAllocator<uint8_t, size_t(1) << 20>>;
    uint8_t colourIndex(Rgb c) { return c == lastColour_ ? lastIndex_ : paletteIndex(c); }
    uint8_t paletteIndex(Rgb c);

    // The work of a segment kept and of each pixel it takes to draw, in the units of
    // dxf::workBudget.
    static constexpr long long kSegmentWork = 30, kPixelWork = 2;
    // Segments the list's first block holds, and each later one: a small plot's block is taken
    // from the heap, not mapped and unmapped on its own; a large plot's blocks, and its bands of
    // pixels, are large enough for huge pages (vb::LargeAllocator), which take a page fault
    // every 2 MiB instead of every 4 KiB.
    static constexpr size_t kFirstSegBlock = size_t(1) << 12, kSegBlock = size_t(1) << 18;
    // The segment kept n-th, from 0.
    const Seg& seg(size_t n) const {
        if (n < kFirstSegBlock) return segs_[0][n];
        n -= kFirstSegBlock;
        return segs_[1 + n / kSegBlock][n % kSegBlock];
    }
    void append(const Seg& s) {
        if (segs_.empty() ||
            segs_.back().size() == (segs_.size() == 1 ? kFirstSegBlock : kSegBlock))
            addBlock();
        segs_.back().push_back(s);
    }
    // A stroke kept, with its work and the pixels it reaches.
    void push(const Seg& s) {
        append(s);
        work_ +=
            kSegmentWork + kPixelWork * (std::abs(s.x2 - s.x1) + std::abs(s.y2 - s.y1) + s.width);
        // The pixels it reaches, as Band::draw takes them to reach.
        const int64_t reach = s.width > 1 ? s.width / 2 + 1 : 0;
        left_ = std::min(left_, std::min<int64_t>(s.x1, s.x2) - reach);
        right_ = std::max(right_, std::max<int64_t>(s.x1, s.x2) + reach);
        top_ = std::min(top_, std::min<int64_t>(s.y1, s.y2) - reach);
        bottom_ = std::max(bottom_, std::max<int64_t>(s.y1, s.y2) + reach);
    }
    void addBlock();
    // The stamp `index` kept at the path from (x1, y1) to (x2, y2), with its work and reach.
    void pushStamp(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t index, uint8_t colour);
    // The pixel (x, y) of `colour` after what is kept: in the last line, when it is its end.
    void pushPixel(int32_t x, int32_t y, uint8_t colour);

    int w_, h_;
    // The segments in order, in blocks of a fixed size: a large plot's list grows without being
    // copied, so it never needs twice its memory.
    std::vector<std::vector<Seg, vb::LargeAllocator<Seg>>> segs_;
    long count_ = 0;
    // The work of the segments kept: the pixels each will take to draw as the bands draw them
    // (at most its two axes' lengths), and a wide line's rows across it.
    long long work_ = 0;
    mutable long long lineSteps_ = 0;
    int64_t left_ = INT64_MAX, right_ = INT64_MIN, top_ = INT64_MAX, bottom_ = INT64_MIN;
    PrinterStrokes strokes_;
    std::vector<Stamp> stamps_;
    std::vector<uint64_t> stampRows_;
    // The stamps by their paths' shapes: each point's offset from the first, a byte a coordinate
    // (picture y downward).
    std::unordered_map<std::string, uint16_t> stampsByShape_;
    std::string shape_;  // the shape looked up, its room kept
    std::vector<Rgb> palette_;
    Rgb lastColour_{255, 255, 255};
    uint8_t lastIndex_ = 0;
};

}  // namespace garvine
