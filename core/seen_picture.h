// The drawing window's picture: a redraw may draw only the part the window shows and leave the
// rest, which is drawn when it is wanted: when the window shows it, and before a figure reaches
// it or anything reads it, so that whatever looks at the picture finds what a whole redraw drew.
#pragma once

#include <functional>

#include "core/qimage_canvas.h"

namespace brak {

class SeenPicture : public QImageCanvas {
  public:
    using QImageCanvas::QImageCanvas;

    // Leaves the picture outside `drawn` to be drawn later: `drawRest(part)` draws `part` as the
    // redraw that drew `drawn` would have drawn it and gives what it drew, the part or more (the
    // whole picture where it drew it all).
    void leaveUndrawn(const QRect& drawn, std::function<QRect(const QRect&)> drawRest);
    // The part drawn: the whole picture when nothing is left undrawn.
    QRect drawnPart() const;
    // Whether the rest is being drawn now.
    bool drawingRest() const { return drawingRest_; }
    // Draws what is left undrawn in `area`. Nothing while a part is being drawn or measured:
    // the figures then are the redraw's own.
    void drawIn(const QRect& area);
    // The picture, drawn whole first.
    const QImage& image();
    // The picture as it is, for a window that drew the part it paints.
    const QImage& imageAsDrawn() const { return QImageCanvas::image(); }

    // A new size drops what is left undrawn: the picture shows what was drawn where the two
    // sizes overlap, the rest is background (the views redraw after it).
    void setPixelSize(int width, int height) override;
    // A clear of the whole picture leaves nothing undrawn.
    void cls() override;
    void line(double x1, double y1, double x2, double y2, Rgb c) override;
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
    void floodFill(double x, double y, Rgb border) override;
    std::optional<Rgb> point(double x, double y) const override;
    void drawImage(const QImage& image, double x, double y, double w, double h) override;

  private:
    bool restWanted() const { return drawRest_ && !drawingRest_ && !partDrawn() && !measuring(); }
    // Draws what is left undrawn where a figure over (x0, y0)-(x1, y1) in user units, with
    // `margin` pixels around it, may reach.
    void drawFor(double x0, double y0, double x1, double y1, double margin);

    QRect drawn_;
    std::function<QRect(const QRect&)> drawRest_;
    bool drawingRest_ = false;
};

}  // namespace brak
