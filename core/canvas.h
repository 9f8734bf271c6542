// The drawing surface every editor and view draws on: the picture-box semantics of the drawing
// window (user scale, current point, colours, draw width, style and mode, lines, boxes,
// circles and arcs, points, text, flood fill). Implemented over a QImage for the windows and
// by a recorder of the calls for tests.
#pragma once

#include <QImage>
#include <QString>

#include <optional>
#include <string>

#include "core/codes.h"

namespace brak {

// Line styles of the picture: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot.
enum class DrawStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4 };
// Copy overwrites pixels; NotXor inverts each pixel of the figure exactly once, so drawing the
// same figure twice restores the picture bit for bit.
enum class DrawMode { Copy, NotXor };
enum class FillStyle { Transparent, Solid };

struct UserScale {
    double left = 0, top = 0, width = 1, height = 1;
};

struct FontSpec {
    QString family = QStringLiteral("ＭＳ ゴシック");
    double pointSize = 9;
    bool bold = false;
    int stretch = 100;  // the glyphs' width in percent of their normal width
};

class Canvas {
  public:
    virtual ~Canvas() = default;

    // Size of the picture in device pixels, and the user scale laid over it.
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
    // Re-sizes the picture (the drawing window's views change its size); what was drawn is
    // kept where the two sizes overlap, the rest is background. A canvas of a fixed size
    // ignores it.
    virtual void setPixelSize(int /*width*/, int /*height*/) {}
    virtual void setScale(const UserScale& s) = 0;
    virtual UserScale scale() const = 0;

    virtual void setForeColor(Rgb c) = 0;
    virtual Rgb foreColor() const = 0;
    virtual void setFillColor(Rgb c) = 0;
    virtual void setFillStyle(FillStyle f) = 0;
    virtual void setDrawWidth(int pixels) = 0;
    virtual int drawWidth() const = 0;
    virtual void setDrawStyle(DrawStyle s) = 0;
    virtual DrawStyle drawStyle() const = 0;
    virtual void setDrawMode(DrawMode m) = 0;
    virtual DrawMode drawMode() const = 0;
    virtual void setFont(const FontSpec& f) = 0;
    // The font last set (drawers save and restore its size around their texts).
    virtual FontSpec font() const { return FontSpec{}; }

    // Current point in user units; lines, boxes, circles and text move it.
    virtual double currentX() const = 0;
    virtual double currentY() const = 0;
    virtual void setCurrent(double x, double y) = 0;

    // Clears to the background, exactly white, and puts the current point at the top left.
    virtual void cls() = 0;
    // Line from (x1, y1) to (x2, y2); the current point becomes the end.
    virtual void line(double x1, double y1, double x2, double y2, Rgb c) = 0;
    // Line from the current point.
    virtual void lineTo(double x, double y, Rgb c) = 0;
    // Lines from each of `count` points to the next, the points as x, y pairs in `xy`: the same
    // as a line() for each, the current point becoming the last point. A canvas may draw them
    // as one figure where that gives the same pixels.
    virtual void polyline(const double* xy, int count, Rgb c) {
        for (int k = 1; k < count; ++k)
            line(xy[2 * k - 2], xy[2 * k - 1], xy[2 * k], xy[2 * k + 1], c);
    }
    // Outline of the axis-parallel box with opposite corners; current point = second corner.
    virtual void box(double x1, double y1, double x2, double y2, Rgb c) = 0;
    // The same box filled, outline included, in one colour.
    virtual void filledBox(double x1, double y1, double x2, double y2, Rgb c) = 0;
    // A box filled in `fill` with its outline in `outline` over it: the same as filledBox(),
    // then box(). A canvas may leave out an outline that writes only pixels of the fill again.
    virtual void outlinedBox(double x1, double y1, double x2, double y2, Rgb fill, Rgb outline) {
        filledBox(x1, y1, x2, y2, fill);
        box(x1, y1, x2, y2, outline);
    }
    // A box filled in `band`, then the box (ix1, iy1)-(ix2, iy2) filled in `fill` over it (a
    // room's band and its floor): the same as filledBox() of each in turn. A canvas may leave
    // out the pixels of the first that the second covers.
    virtual void bandedBox(double x1, double y1, double x2, double y2, Rgb band, double ix1,
                           double iy1, double ix2, double iy2, Rgb fill) {
        filledBox(x1, y1, x2, y2, band);
        filledBox(ix1, iy1, ix2, iy2, fill);
    }
    // Circle, or arc from `start` to `end` (radians, counter-clockwise from the positive x axis
    // as seen on the screen; a negative angle also draws the radius to that end). The radius is
    // in x units; `aspect` is height over width. The current point becomes the centre.
    virtual void circle(double cx, double cy, double r, Rgb c, std::optional<double> start = {},
                        std::optional<double> end = {}, double aspect = 1.0) = 0;
    virtual void pset(double x, double y, Rgb c) = 0;
    // Text in the fore colour with the top of its cell at the current point; afterwards the
    // current point is just right of the text.
    virtual void print(const QString& text) = 0;
    virtual double textWidth(const QString& text) const = 0;
    virtual double textHeight(const QString& text) const = 0;
    // Fills outward from (x, y) with the fill colour up to pixels of `border`.
    virtual void floodFill(double x, double y, Rgb border) = 0;
    // Colour of the pixel at (x, y); nothing outside the picture.
    virtual std::optional<Rgb> point(double x, double y) const = 0;
    // Draws a picture stretched over the box (x, y, w, h) in user units.
    virtual void drawImage(const QImage& image, double x, double y, double w, double h) = 0;
    // Whether nothing drawn inside the box (user units) would show: the canvas draws only a part
    // of its picture, or none, and the box lies outside it. A drawer may then leave out a figure
    // whose pixels it cannot bound otherwise, a fill inside an outline of its own.
    virtual bool clipsAway(double /*x1*/, double /*y1*/, double /*x2*/, double /*y2*/) {
        return false;
    }
};

// The drawing state every canvas keeps alike: the user scale, the fore and fill colours, the fill
// style, the draw width, style and mode, the font and the current point.
class CanvasState : public Canvas {
  public:
    void setScale(const UserScale& s) override { scale_ = s; }
    UserScale scale() const override { return scale_; }
    void setForeColor(Rgb c) override { fore_ = c; }
    Rgb foreColor() const override { return fore_; }
    void setFillColor(Rgb c) override { fill_ = c; }
    void setFillStyle(FillStyle f) override { fillStyle_ = f; }
    void setDrawWidth(int pixels) override { width_ = pixels < 1 ? 1 : pixels; }
    int drawWidth() const override { return width_; }
    void setDrawStyle(DrawStyle s) override { style_ = s; }
    DrawStyle drawStyle() const override { return style_; }
    void setDrawMode(DrawMode m) override { mode_ = m; }
    DrawMode drawMode() const override { return mode_; }
    void setFont(const FontSpec& f) override { font_ = f; }
    FontSpec font() const override { return font_; }
    double currentX() const override { return cx_; }
    double currentY() const override { return cy_; }
    void setCurrent(double x, double y) override {
        cx_ = x;
        cy_ = y;
    }

  protected:
    explicit CanvasState(UserScale scale = {}) : scale_(scale) {}
    UserScale scale_;
    Rgb fore_{0, 0, 0}, fill_{0, 0, 0};
    FillStyle fillStyle_ = FillStyle::Transparent;
    int width_ = 1;
    DrawStyle style_ = DrawStyle::Solid;
    DrawMode mode_ = DrawMode::Copy;
    FontSpec font_;
    double cx_ = 0, cy_ = 0;
};

}  // namespace brak
