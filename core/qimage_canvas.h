// The drawing window's picture: the canvas over a QImage backing store. Figures of the copy pen
// are written straight into the image, rows as spans; the not-XOR pen marks each pixel of a
// figure as it inverts it, so every pixel is inverted exactly once and a figure drawn twice
// leaves the picture as it was.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/canvas.h"

namespace brak {

class QImageCanvas : public CanvasState {
  public:
    QImageCanvas(int width = 640, int height = 448);
    ~QImageCanvas() override;

    // The picture itself, for showing and saving.
    const QImage& image() const {
        settle();
        return image_;
    }
    // Called after anything was drawn (the window repaints).
    std::function<void()> onChanged;
    // Called when what was drawn since the last takeDirty() reaches beyond the area reported
    // so far, with the union of it all in pixels: a window that repaints that area is told once
    // for a redraw of many figures, not once for each of them.
    std::function<void(const QRect&)> onDirty;
    // The area drawn since the last call (kept while onDirty is set); the painter takes it.
    QRect takeDirty() {
        const QRect r = dirtyRect();
        dirty_ = {};
        return r;
    }

    // Drawing a part of the picture: while a part is set, only the pixels inside it are written
    // (cls() clears the part) and a figure that lies wholly outside it is left out. exactInPart()
    // tells whether every pixel of the part is what drawing the whole picture would have made
    // of it; a fill that reaches the part's edge, a fill or read from outside it, or a picture
    // drawn over it depend on pixels left as they were. wantedPart() is the least part that
    // holds the fills' outlines that reached out of it (clipsAway).
    void drawOnly(const QRect& part);
    void drawWhole();
    bool partDrawn() const { return partSet(); }
    QRect part() const {
        return part_.x0 > part_.x1 || part_.y0 > part_.y1
                   ? QRect()
                   : QRect(QPoint(part_.x0, part_.y0), QPoint(part_.x1, part_.y1));
    }
    bool exactInPart() const { return exact_; }
    QRect wantedPart() const { return wanted_; }
    // Measuring: from startMeasuring() on, the pixels the figures reach are summed up, and
    // takeMeasure() gives them since the start or the last take. Measuring alone draws nothing,
    // and stopMeasuring() gives back the drawing state (colours, pen, font, current point) as it
    // was at the start and what was measured since the last take; measuring what is drawn
    // (`drawn`) leaves the state as the figures set it.
    void startMeasuring(bool drawn = false);
    bool measuring() const { return measuring_; }
    QRect takeMeasure();
    QRect stopMeasuring();
    bool clipsAway(double x1, double y1, double x2, double y2) override;
    // How many times pixels were written with the copy pen (figures, fills, clears, pictures
    // and a new size), not counting the not-XOR pen: a picture whose count stayed the same
    // shows what it showed then, apart from not-XOR figures.
    uint64_t drawings() const { return drawings_; }
    // How many steps the curves drawn on this picture have taken, from point to point: the
    // work they cost.
    uint64_t curveSteps() const { return curveSteps_; }

    int pixelWidth() const override { return pw_; }
    int pixelHeight() const override { return ph_; }
    void setPixelSize(int width, int height) override;

    void cls() override;
    void line(double x1, double y1, double x2, double y2, Rgb c) override;
    void lineTo(double x, double y, Rgb c) override;
    void polyline(const double* xy, int count, Rgb c) override;
    void box(double x1, double y1, double x2, double y2, Rgb c) override;
    void filledBox(double x1, double y1, double x2, double y2, Rgb c) override;
    void outlinedBox(double x1, double y1, double x2, double y2, Rgb fill, Rgb outline) override;
    void bandedBox(double x1, double y1, double x2, double y2, Rgb band, double ix1, double iy1,
                   double ix2, double iy2, Rgb fill) override;
    void circle(double cx, double cy, double r, Rgb c, std::optional<double> start,
                std::optional<double> end, double aspect) override;
    void pset(double x, double y, Rgb c) override;
    void print(const QString& text) override;
    double textWidth(const QString& text) const override;
    double textHeight(const QString& text) const override;
    void floodFill(double x, double y, Rgb border) override;
    std::optional<Rgb> point(double x, double y) const override;
    void drawImage(const QImage& image, double x, double y, double w, double h) override;

    // User units to device pixels (fractional) and back.
    double toPixelX(double x) const { return (x - scale_.left) * pw_ / scale_.width; }
    double toPixelY(double y) const { return (y - scale_.top) * ph_ / scale_.height; }
    double fromPixelX(double px) const;
    double fromPixelY(double py) const;
    // The pixel a point is drawn in (a figure's pixel is the one its fractional position
    // rounds to).
    int drawnPixelX(double x) const;
    int drawnPixelY(double y) const;
    // The position a pointer on pixel (px, py) stands for: the pixel's left and top edge, the
    // least position drawn in that pixel. A snap that takes a position between two snap points
    // to the right or lower one then takes a click on the pixel of a snap point onto that
    // point, as long as a pixel is narrower than the snap pitch less half a unit.
    double pointerX(double px) const { return fromPixelX(px - 0.5); }
    double pointerY(double py) const { return fromPixelY(py - 0.5); }

  private:
    class Figure;
    struct Span {
        int y, x0, x1;
    };
    // A text in one font: where its characters lie in the face's list of them, its advance and
    // cell height in pixels and, once drawn, where the rows of its glyph mask (relative to the
    // top left of the cell) lie in the face's list of rows.
    struct TextShape {
        uint32_t hash = 0, first = 0, length = 0;
        int advance = 0;
        bool masked = false;
        int maskWidth = 0, maskHeight = 0;
        uint32_t firstRow = 0, rowCount = 0;
    };
    // A font with its metrics and the shapes of the texts drawn in it. The texts, their shapes
    // and their rows each lie in one list in the order they were first drawn, so a redraw that
    // prints the texts of the last one reads each list front to back; `table` finds a text's
    // shape by its hash (open addressing: a shape's index plus one, 0 where none is), and
    // `next` is the index after the shape given last.
    struct Face {
        QString family;
        int pixels;
        bool bold;
        int stretch;
        QFont font;
        QFontMetrics metrics;
        std::vector<char16_t> chars;
        std::vector<TextShape> shapes;
        std::vector<Span> rows;
        std::vector<uint32_t> table;
        size_t next = 0;
    };
    // The points of the unit circle at the steps of one arc: the same start, span and step
    // count give the same cosines and sines, so they are computed once.
    struct UnitArc {
        double start, span;
        int steps;
        std::vector<double> cosines, sines;
    };

    void rasterLine(Figure& f, double px1, double py1, double px2, double py2, bool styled,
                    int& patternStep) const;
    void rasterEllipse(Figure& f, double pcx, double pcy, double rx, double ry, double start,
                       double end, bool full, int& patternStep) const;
    // The pixels from (ax, ay) to (bx, by), the end included or not, in the line style.
    void walkPixels(Figure& f, int ax, int ay, int bx, int by, bool withEnd, bool styled,
                    int& patternStep) const;
    static void walkAt(Figure& f, int ax, int ay, int bx, int by, int n);
    static void walkInside(Figure& f, int ax, int ay, int bx, int by, int n);
    // Columns x0 to x1 (none when x0 > x1), rows y0 to y1, of the colour value.
    struct ColumnRun {
        int x0 = 1, x1 = 0, y0 = 0, y1 = 0;
        QRgb value = 0;
    };
    // The pixels of the ends of a thin solid line, as walkInsideLine() rounds them.
    struct LineEnds {
        int ax, ay, bx, by;
    };
    static LineEnds thinLineEnds(double x1, double y1, double x2, double y2);
    // A thin solid line of the copy pen whose rounded ends lie in the part drawn, from the end
    // that comes first (a column is kept, to be written with the columns beside it): the points
    // walked, or 0 and nothing drawn for any other line.
    int walkInsideLine(Figure& f, double x1, double y1, double x2, double y2) const;
    // Whether column x, rows y0 to y1 of the colour v, lies beside or among the columns kept,
    // over their rows and of their colour.
    bool joinsColumns(int x, int y0, int y1, QRgb v) const {
        const ColumnRun& r = columns_;
        return r.x0 <= r.x1 && v == r.value && y0 == r.y0 && y1 == r.y1 && x >= r.x0 - 1 &&
               x <= r.x1 + 1;
    }
    // Keeps the column with the columns kept when it joins them; else writes those and keeps
    // it alone.
    void keepColumn(int x, int y0, int y1, QRgb v) const;
    // Writes the columns kept, before anything else reads or writes the pixels.
    void settle() const {
        if (columns_.x0 <= columns_.x1) const_cast<QImageCanvas*>(this)->writeColumns();
    }
    void writeColumns();
    void stamp(Figure& f, int x, int y) const;
    void fillRect(Figure& f, double px1, double py1, double px2, double py2) const;
    void fillEllipse(Figure& f, double pcx, double pcy, double rx, double ry) const;
    const UnitArc& unitArc(double start, double span, int steps) const;
    Face& face() const;
    // The shape of a text in the face, measured if it is new.
    TextShape& shape(Face& face, const QString& text) const;
    // The runs of the open pixels (not of the colour stop) reached from the seed pixel, into
    // fillSpans_: by rows for a figure of one run a row (false, and nothing found, for any
    // other), and the general way.
    bool fillOneRunARow(int sx, int sy, QRgb stop);
    void fillFromSeed(int sx, int sy, QRgb stop);
    void ensureMarks();
    // Pixels x0 to x1 of rows y0 to y1; empty when x0 > x1.
    struct PixelBox {
        int x0 = 1, y0 = 1, x1 = 0, y1 = 0;
    };
    // The pixels fillRect() writes of the box (px1, py1)-(px2, py2), before the part drawn
    // limits them: none for a box with a corner that is not finite.
    PixelBox filledPixels(double px1, double py1, double px2, double py2) const;
    // Both points lie within the pen's margin (its width and two pixels) around the picture,
    // and so are finite.
    bool nearPicture(double x1, double y1, double x2, double y2) const;
    // box() draws the outline with the corners (ax, ay), (bx, by) in pixels as the rows and
    // columns between its corner pixels: a thin solid outline near the picture.
    bool outlinesByRuns(double ax, double ay, double bx, double by) const;
    QRect dirtyRect() const {
        return dirty_.x0 > dirty_.x1
                   ? QRect()
                   : QRect(QPoint(dirty_.x0, dirty_.y0), QPoint(dirty_.x1, dirty_.y1));
    }
    // `box`: the pixels the figure may have reached (the whole picture when not given).
    void changed(const PixelBox& box) {
        if (onChanged) onChanged();
        if (onDirty) noteDirty(box);
    }
    void changed() { changed(PixelBox{0, 0, pw_ - 1, ph_ - 1}); }
    void noteDirty(const PixelBox& box);
    // The pixels to write, rowPixels_ apart; found again when there are none yet or someone else
    // holds a copy of the picture.
    QRgb* pixels() { return pixels_ && image_.isDetached() ? pixels_ : attachPixels(); }
    QRgb* attachPixels();

    // The pixels a figure at (x0, y0)-(x1, y1) in fractional pixels, with `margin` around
    // them, may reach.
    static PixelBox reach(double x0, double y0, double x1, double y1, double margin);
    // Whether the figure of these pixels is drawn: not while measuring (it is summed up), nor
    // wholly outside the part drawn.
    bool draws(const PixelBox& box);
    bool partSet() const {
        return part_.x0 > 0 || part_.y0 > 0 || part_.x1 < pw_ - 1 || part_.y1 < ph_ - 1;
    }

    QImage image_;
    QRgb* pixels_ = nullptr;
    size_t rowPixels_ = 0;
    PixelBox dirty_;
    PixelBox part_;  // the pixels drawn
    uint64_t drawings_ = 0;
    bool measuring_ = false, measuresDrawn_ = false;
    PixelBox measured_;
    // The drawing state when measuring started, given back when it stops.
    struct KeptState {
        UserScale scale;
        Rgb fore, fill;
        FillStyle fillStyle;
        int width;
        DrawStyle style;
        DrawMode mode;
        FontSpec font;
        double cx, cy;
    } kept_{};
    mutable bool exact_ = true;
    QRect wanted_;
    int pw_, ph_;  // the picture's size, asked for by every figure
    // One byte a pixel, all zero between figures: the pixels a not-XOR figure has inverted, and
    // the pixels a fill has reached.
    std::vector<uint8_t> marks_;
    std::vector<uint32_t> marked_;
    std::vector<Span> fillSpans_;
    // A run of open pixels x0 to x1 in row y found beside the run fromX0 to fromX1 of row fromY.
    struct FillSeed {
        int x0, x1, y, fromY, fromX0, fromX1;
    };
    std::vector<FillSeed> fillStack_;
    // The rows of the round pen of the current draw width: first and last column of each.
    mutable int penWidth_ = 0;
    mutable std::vector<std::pair<int, int>> penRows_;
    mutable std::vector<std::unique_ptr<UnitArc>> arcs_;
    mutable size_t nextArc_ = 0;
    // The pixels of the points of the curve being drawn.
    mutable std::vector<int> curveX_, curveY_;
    mutable uint64_t curveSteps_ = 0;
    // The points of the polyline being drawn, in fractional pixels.
    std::vector<double> polyPixels_;
    mutable std::vector<std::unique_ptr<Face>> faces_;
    // Thin solid vertical lines of one colour and the same rows in neighbouring columns, not yet
    // written: they are written row by row as one box, where each of them alone would be a
    // store a row. Hatching seen from afar is such lines, a pixel or less apart.
    mutable ColumnRun columns_;
};

}  // namespace brak
