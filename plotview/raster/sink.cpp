// The recording sink and the QPainter sink.
#include "plotview/raster/sink.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRect>

namespace garvine {

void RecordingSink::segment(int x1, int y1, int x2, int y2, int pen, int width, Rgb colour) {
    segs.push_back({x1, y1, x2, y2, pen, width, colour});
}

std::vector<std::string> RecordingSink::lines() const {
    std::vector<std::string> out;
    for (const Seg& s : segs)
        out.push_back(std::to_string(s.x1) + "," + std::to_string(s.y1) + "-" +
                      std::to_string(s.x2) + "," + std::to_string(s.y2) + " p" +
                      std::to_string(s.pen) + " w" + std::to_string(s.width));
    return out;
}

namespace {

constexpr size_t kBatch = 65536;  // lines and pixels gathered at most before they are drawn
// The work of joining a fill's scan line into the rectangles, in the units of dxf::workBudget.
constexpr long long kRunWork = 80;

// The painter's canvas: one call a primitive, as the lines and pixels were drawn one by one.
class QPainterCanvas : public PageCanvas {
  public:
    explicit QPainterCanvas(QPainter& p) : p_(p) {}
    void setPen(Rgb colour, int width) override {
        // Pens are cached by colour and width: the picture is the same as with one pen a
        // segment, and painting is not slowed by a pen change per segment.
        QPen pen(QColor(colour.r, colour.g, colour.b));
        pen.setWidth(width <= 1 ? 0 : width);  // width 1: the one-pixel cosmetic pen
        // A one-pixel line leaves out its end pixel, as a printer's line does; a wide one has
        // round ends.
        pen.setCapStyle(width <= 1 ? Qt::FlatCap : Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p_.setPen(pen);
    }
    void drawLines(const std::vector<QLine>& lines) override {
        // One call a line, as one segment a call drew them: a list of one-pixel lines is one
        // stroke to a raster painter, and one path to a PDF viewer, either of which draws some
        // pixels where a line meets the one before otherwise.
        for (const QLine& l : lines) p_.drawLine(l);
    }
    void drawDots(const std::vector<QRect>& dots) override {
        const QPen pen = p_.pen();
        p_.setPen(Qt::NoPen);
        p_.setBrush(pen.color());
        // One rectangle a call: a printer's driver or a PDF viewer fills a lone pixel-sized
        // rectangle to at least a pixel, one among many in a path perhaps not at all.
        for (const QRect& r : dots) p_.drawRect(r);
        p_.setBrush(Qt::NoBrush);
        p_.setPen(pen);
    }
    void fillDot(const QRect& dot) override { p_.fillRect(dot, p_.pen().color()); }
    // A painter strokes each line into a path of the pen's width, which a printer's driver or a
    // PDF file then takes: most of its work is the stroke's own (a microsecond or two, whatever
    // its length), and a little more grows with the line's pixels. So a few thousand lines
    // across a 1200 dpi page (a site plan, long hatching) print whole, while hundreds of
    // thousands of tiny strokes (symbols along a long polyline, dashes a hair apart) meet the
    // plot's budget.
    long long lineWork(long pixels, int width) const override {
        return 1500 + pixels * std::max(1, width) / 16;
    }
    void fillBoxes(const std::vector<QRectF>& boxes, bool strokeToo) override {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        for (const QRectF& b : boxes) path.addRect(b);
        p_.fillPath(path, p_.pen().color());
        if (strokeToo) p_.strokePath(path, p_.pen());
    }

  private:
    QPainter& p_;
};

}  // namespace

PainterSink::PainterSink(QPainter& painter, int rasterW, int rasterH, bool exchangeAxes, bool flipY)
    : own_(std::make_unique<QPainterCanvas>(painter)),
      p_(*own_),
      w_(rasterW),
      h_(rasterH),
      exchange_(exchangeAxes),
      flip_(flipY) {}

PainterSink::PainterSink(PageCanvas& canvas, int rasterW, int rasterH, bool exchangeAxes,
                         bool flipY)
    : p_(canvas), w_(rasterW), h_(rasterH), exchange_(exchangeAxes), flip_(flipY) {}

PainterSink::~PainterSink() = default;

void PainterSink::flush() {
    if (!lines_.empty()) {
        p_.drawLines(lines_);
        lines_.clear();
    }
    if (!dots_.empty()) {
        p_.drawDots(dots_);
        dots_.clear();
    }
}

void PainterSink::usePen(Rgb colour, int width) {
    if (havePen_ && colour == penColour_ && width == penWidth_) return;
    flush();
    p_.setPen(colour, width);
    havePen_ = true, penColour_ = colour, penWidth_ = width;
}

void PainterSink::segment(int x1, int y1, int x2, int y2, int /*pen*/, int width, Rgb colour) {
    ++count_;
    work_ += p_.lineWork(std::max(std::abs(x2 - x1), std::abs(y2 - y1)) + 1, width);
    usePen(colour, width);
    const PrinterStrokes::Step step = strokes_.next(x1, y1, x2, y2);
    if (step.completeEnd) {
        dots_.emplace_back(page(step.endX, step.endY), QSize(1, 1));
        work_ += p_.lineWork(1, 1);
    }
    if (step.line) lines_.emplace_back(page(x1, y1), page(x2, y2));
    if (lines_.size() + dots_.size() >= kBatch) flush();
}

void PainterSink::fill(const std::vector<FillRun>& runs, int pen, int width, Rgb colour) {
    if (runs.empty()) return;
    count_ += long(runs.size()) - 1;
    usePen(colour, width);
    flush();
    const PrinterStrokes::Step step = strokes_.area();
    if (step.completeEnd) p_.fillDot(QRect(page(step.endX, step.endY), QSize(1, 1)));
    // Runs of equal extent side by side make one rectangle: a rectangle fill is one, a polygon
    // one a stretch of rows between two changes of its edges. Rows of several runs are matched
    // run by run with the rectangles the row before left open.
    struct Box {
        int x0, y0, x1, y1;  // raster pixels, inclusive
    };
    std::vector<Box> boxes, open, next;
    int openRow = 0, openCol = 0;
    bool rows = false;
    auto flush = [&](std::vector<Box>& v) {
        boxes.insert(boxes.end(), v.begin(), v.end());
        v.clear();
    };
    // The last scan line is drawn as a segment: its end pixel stays owed to what follows, as
    // it was when every scan line was a segment.
    for (const FillRun& r : std::span(runs).first(runs.size() - 1)) {
        const bool row = r.y1 == r.y2 && r.x1 != r.x2;
        const int x0 = std::min(r.x1, r.x2), x1 = std::max(r.x1, r.x2);
        const int y0 = std::min(r.y1, r.y2), y1 = std::max(r.y1, r.y2);
        if (row || (r.y1 == r.y2 && rows)) {
            if (!rows) flush(open), flush(next);
            if (!rows || y0 != openRow) {
                // A new row: the rectangles not continued by the last row are done.
                if (rows && y0 == openRow + 1) {
                    flush(open);
                    open.swap(next);
                } else {
                    flush(open), flush(next);
                }
                openRow = y0;
                rows = true;
            }
            auto it = std::find_if(open.begin(), open.end(),
                                   [&](const Box& b) { return b.x0 == x0 && b.x1 == x1; });
            if (it != open.end()) {
                it->y1 = y0;
                next.push_back(*it);
                open.erase(it);
            } else {
                next.push_back({x0, y0, x1, y1});
            }
        } else {
            if (rows) flush(open), flush(next);
            rows = false;
            if (!next.empty() && next.back().y0 == y0 && next.back().y1 == y1 &&
                x0 == openCol + 1) {
                next.back().x1 = x1;
            } else {
                flush(next);
                next.push_back({x0, y0, x1, y1});
            }
            openCol = x1;
        }
    }
    flush(open), flush(next);
    // A one-pixel pen covers the rectangles' pixels; a wide pen's scan lines reached half its
    // width beyond the lines through their end pixels, with round ends: those lines' rectangle
    // filled and stroked with the pen, its corners round, covers the same.
    const double grow = width > 1 ? 0 : 1;
    std::vector<QRectF> rects;
    rects.reserve(boxes.size());
    for (const Box& b : boxes) {
        const QPoint a = page(b.x0, b.y0), c = page(b.x1, b.y1);
        rects.emplace_back(QPointF(std::min(a.x(), c.x()), std::min(a.y(), c.y())),
                           QPointF(std::max(a.x(), c.x()) + grow, std::max(a.y(), c.y()) + grow));
    }
    work_ += kRunWork * long(runs.size());
    for (const QRectF& r : rects) work_ += p_.lineWork(long(r.width() + r.height()), width);
    if (!rects.empty()) p_.fillBoxes(rects, width > 1);
    const FillRun& last = runs.back();
    segment(last.x1, last.y1, last.x2, last.y2, pen, width, colour);
}

QPoint PainterSink::page(int x, int y) const {
    if (exchange_) return QPoint(y, x);
    return flip_ ? QPoint(x, h_ - 1 - y) : QPoint(x, y);
}

void PainterSink::finish() {
    const PrinterStrokes::Step step = strokes_.finish();
    if (step.completeEnd && havePen_) dots_.emplace_back(page(step.endX, step.endY), QSize(1, 1));
    flush();
}

}  // namespace garvine
