// The drawing sink: where device segments of the interpreter end. A recording sink for tests
// and a QPainter sink that draws on a QImage or a printer page.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <QLine>
#include <QRect>

class QPainter;

namespace garvine {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// A device point of a path, in raster pixels.
struct DevicePoint {
    int x, y;
};

// One scan line of a solid fill in raster pixels, both ends inside: a row (y1 == y2) or a
// column (x1 == x2).
struct FillRun {
    int x1, y1, x2, y2;
};

class DrawingSink {
  public:
    virtual ~DrawingSink() = default;
    // One device segment in raster pixels (x along plotter x, y along plotter y); pen 0 is
    // never passed.
    virtual void segment(int x1, int y1, int x2, int y2, int pen, int width, Rgb colour) = 0;
    // The segments between each point of a path and the next, in order, drawn with one pen (an
    // arc's chords). A sink that draws no figure of its own draws each as a segment.
    virtual void path(std::span<const DevicePoint> points, int pen, int width, Rgb colour) {
        for (size_t i = 1; i < points.size(); ++i)
            segment(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, pen, width, colour);
    }
    // A solid fill: its scan lines, in the order the fill made them, drawn with one pen. A sink
    // that draws no area of its own draws each as a segment.
    virtual void fill(const std::vector<FillRun>& runs, int pen, int width, Rgb colour) {
        for (const FillRun& r : runs) segment(r.x1, r.y1, r.x2, r.y2, pen, width, colour);
    }
    // The plot has ended: what is still owed of its last segment is drawn.
    virtual void finish() {}
    // The work the sink has done with what it was handed, in the units of dxf::workBudget
    // (about a nanosecond each): it counts against the plot's budget.
    virtual long long work() const { return 0; }
    // The raster size in pixels along plotter x and plotter y (the "-CC" device extents).
    virtual int rasterWidth() const { return 100; }
    virtual int rasterHeight() const { return 100; }
};

// Records every segment as one text line "x1,y1-x2,y2 p<pen> w<width>".
class RecordingSink : public DrawingSink {
  public:
    RecordingSink(int width = 10000, int height = 10000) : w_(width), h_(height) {}
    struct Seg {
        int x1, y1, x2, y2, pen, width;
        Rgb colour;
    };
    void segment(int x1, int y1, int x2, int y2, int pen, int width, Rgb colour) override;
    int rasterWidth() const override { return w_; }
    int rasterHeight() const override { return h_; }
    std::vector<Seg> segs;
    std::vector<std::string> lines() const;

  private:
    int w_, h_;
};

// Segments are drawn as a printer draws lines: a one-pixel line leaves out its end pixel, which
// the next segment completes, in its own colour, when it starts elsewhere; a zero-length segment
// draws nothing by itself; the last end pixel of a run stays out, unless the last segment is
// zero-length: that short stroke is drawn as a dot when the plot ends. Every raster sink follows
// the steps this gives for each segment, in raster pixels.
class PrinterStrokes {
  public:
    struct Step {
        bool completeEnd;  // first draw the pixel (endX, endY) where the previous segment ended
        int endX, endY;
        bool line;  // then the line itself, its end pixel left out (a wide one's round end stays)
    };
    Step next(int x1, int y1, int x2, int y2) {
        const Step s{started_ && (x1 != endX_ || y1 != endY_), endX_, endY_, x1 != x2 || y1 != y2};
        started_ = true, endX_ = x2, endY_ = y2, lastDrewLine_ = s.line;
        return s;
    }
    // The steps of a path of at least one segment, each starting where the one before ended:
    // the first segment's step (none of the others completes an end pixel), the last one's end
    // kept as next() keeps it.
    Step path(std::span<const DevicePoint> points) {
        const Step s = next(points[0].x, points[0].y, points[1].x, points[1].y);
        const DevicePoint a = points[points.size() - 2], b = points.back();
        endX_ = b.x, endY_ = b.y, lastDrewLine_ = a.x != b.x || a.y != b.y;
        return s;
    }
    // At the end of the plot: the dot of a last segment that drew nothing by itself.
    Step finish() {
        const Step s{started_ && !lastDrewLine_, endX_, endY_, false};
        started_ = false;
        return s;
    }
    // Before an area is drawn whole: the end pixel still owed, which the area's own pen draws as
    // the next segment's would; nothing is owed after the area.
    Step area() {
        const Step s{started_, endX_, endY_, false};
        started_ = false;
        return s;
    }

  private:
    bool started_ = false, lastDrewLine_ = false;
    int endX_ = 0, endY_ = 0;
};

// What the printer's sink draws with, in page pixels: a painter on a printer, a picture or a
// PDF writer's page, or a PDF page written directly (PdfPage).
class PageCanvas {
  public:
    virtual ~PageCanvas() = default;
    // The pen of what follows: width <= 1 the one-pixel cosmetic line with flat ends, else a
    // line of that width with round ends and joins.
    virtual void setPen(Rgb colour, int width) = 0;
    // Each line stroked on its own with the pen.
    virtual void drawLines(const std::vector<QLine>& lines) = 0;
    // Each rectangle filled on its own in the pen's colour, without an outline.
    virtual void drawDots(const std::vector<QRect>& dots) = 0;
    // One rectangle filled in the pen's colour (a pixel owed before an area).
    virtual void fillDot(const QRect& dot) = 0;
    // The rectangles filled at once in the pen's colour (nonzero winding) and, with a wide pen,
    // their outlines stroked with it.
    virtual void fillBoxes(const std::vector<QRectF>& boxes, bool strokeToo) = 0;
    // The work of drawing one line, dot or rectangle `pixels` long with a pen `width` pixels
    // wide, in the units of dxf::workBudget: by default what a PDF page's few operators cost
    // to write, whatever the line's length.
    virtual long long lineWork(long /*pixels*/, int /*width*/) const { return 250; }
};

// Draws on a painter. With exchangeAxes (the printer page) a raster point (x, y) is drawn at
// page point (y, x); otherwise with flipY the raster y grows upward (a picture of the plot).
class PainterSink : public DrawingSink {
  public:
    PainterSink(QPainter& painter, int rasterW, int rasterH, bool exchangeAxes, bool flipY);
    PainterSink(PageCanvas& canvas, int rasterW, int rasterH, bool exchangeAxes, bool flipY);
    ~PainterSink() override;
    void segment(int x1, int y1, int x2, int y2, int pen, int width, Rgb colour) override;
    // The fill as one filled outline: its scan lines joined into rectangles, filled at once,
    // and a wide pen's edge stroked round it, as the pen's scan lines would have covered.
    void fill(const std::vector<FillRun>& runs, int pen, int width, Rgb colour) override;
    void finish() override;
    int rasterWidth() const override { return w_; }
    int rasterHeight() const override { return h_; }
    long long work() const override { return work_; }
    long segmentCount() const { return count_; }

  private:
    void usePen(Rgb colour, int width);
    void flush();
    QPoint page(int x, int y) const;
    std::unique_ptr<PageCanvas> own_;  // the painter's canvas, when given a painter
    PageCanvas& p_;
    // The lines and the pixels of the pen in use since it was taken, drawn when the pen changes,
    // a fill comes or the batch is full, the lines first: a printer's driver or a PDF gets the
    // pen's state once a batch, not once for each pixel that completes a line.
    std::vector<QLine> lines_;
    std::vector<QRect> dots_;
    int w_, h_;
    bool exchange_, flip_;
    long count_ = 0;
    long long work_ = 0;
    bool havePen_ = false;
    Rgb penColour_;
    int penWidth_ = 0;
    PrinterStrokes strokes_;
};

}  // namespace garvine
