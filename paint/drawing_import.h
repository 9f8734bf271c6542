// Importing a CAD line drawing (DXF, JW-CAD DOS .jwc, JW-CAD Windows .jww): the three
// readers, pure functions from the file's bytes to drawing primitives handed to a sink; the
// preview surface that rasterises them in black on white; the work size of the landscape
// A-sheet surface inside the picture; and the merge of the work bitmap into the picture.
//
// The readers take their input as outside input: every read is bounds-checked, a count from a
// header never sizes an allocation, an element with a non-finite value is skipped, and a
// record cut by the end of the file ends the reading. Each reading has a budget of the work it
// may cost, the surface's pixels and curve steps included (dxf::workBudget of the file's size),
// so that any file ends at a fixed cost. Whatever was drawn up to a failure stays; a reading
// that could not take the drawing whole, or found nothing to draw, says so in its note.
#pragma once

#include <QImage>
#include <QSize>
#include <cmath>
#include <string>
#include <string_view>

#include "common/dxf_reader.h"
#include "paint/canvas_model.h"

namespace pennwyl {

// How a reading ended, when it did not simply take the whole drawing (or was stopped).
enum class ImportNote {
    None,
    NotADrawing,    // not a file of the format: nothing drawn
    NothingToDraw,  // no element to draw: nothing drawn
    TooLarge,       // the work budget ran out: the part drawn is kept
    TooDeep,        // blocks placed deeper than the reader follows were left out
    SelfPlacing,    // a block placing itself was refused
    // An object or a group the reader does not know, or the end of the file inside a section,
    // ended the reading; or elements that reach no finite place were left out.
    UnknownContent,
};
// The message of a note, in the program's words; empty for None.
std::string importNoteText(ImportNote note);
// Whether the note leaves nothing to take into the picture.
inline bool importNoteDrewNothing(ImportNote note) {
    return note == ImportNote::NotADrawing || note == ImportNote::NothingToDraw;
}

class DrawingSink {
  public:
    virtual ~DrawingSink() = default;
    // The drawing coordinates of the surface's left, top, right and bottom edges (Y grows
    // upward). `keepAspect`: one scale for both axes, the extent centred; otherwise each axis
    // is scaled to fill the surface. False when the mapping cannot be set (an extent of zero
    // width or height); the reading then ends.
    virtual bool mapping(double left, double top, double right, double bottom, bool keepAspect) = 0;
    virtual void line(double x1, double y1, double x2, double y2) = 0;
    // An ellipse, or its arc from `start` to `end` (radians, counterclockwise, 0 along +X;
    // equal angles give the whole ellipse; a negative angle is taken by its absolute value and
    // a line from the centre to that end is drawn too). `r` is the horizontal radius in
    // drawing units on the horizontal scale, `ratio` the vertical radius ÷ the horizontal
    // one (above 1: `r` is the vertical radius).
    virtual void arc(double cx, double cy, double r, double ratio, double start, double end) = 0;
    // An ellipse turned any way, or its arc: the points c + u cos t + v sin t (drawing units)
    // for t from `start` over `sweep` radians (either way; a sweep of a whole turn or more draws
    // the whole ellipse). u and v are its two conjugate half-axes, so a placed, turned or
    // scaled ellipse keeps its shape. On the surface both are measured on the horizontal
    // scale, as `arc` measures its radius.
    virtual void ellipse(double cx, double cy, double ux, double uy, double vx, double vy,
                         double start, double sweep) = 0;
    // After each element drawn: the count so far. True when the reading is to stop.
    virtual bool drawn(long count) = 0;
    // Lets pending events run (the stop button); true when the reading is to stop.
    virtual bool poll() = 0;
    // The stop flag alone.
    virtual bool stopped() const = 0;
    // Drawing units to a pixel once the mapping is set (0 when the sink has no pixels): curves
    // flattened by the reader are made fine enough for it.
    virtual double pixelSize() const { return 0; }
    // The work done so far with what was drawn (pixels set, curve steps), in the units of
    // dxf::workBudget: a reader counts it against its budget.
    virtual long long work() const { return 0; }
};

// The number a text starts with: blanks skipped, a sign, digits, a decimal point and an
// exponent; 0 when it does not start with a number.
inline double leadingNumber(std::string_view text) {
    return dxf::leadingNumber(text);
}

// The DXF import: the drawing's model space as the CAD program shows it, read by the suite's
// DXF reader (ASCII or binary): lines, circles, arcs, ellipses, polylines, splines (helices too),
// solids, traces, 3D faces and meshes as their edges, multilines, leaders, placed blocks and
// dimensions, on the layers that are on and thawed; construction lines (XLINE, RAY) clipped to
// the extent. Mapped with the drawing's proportions kept from the extent of everything drawn,
// found in a first pass, or from the header's $EXTMIN / $EXTMAX when that holds all of it.
//
// Each reader's budget of work is `budget`, or dxf::workBudget of the file's size for 0.
ImportNote readDxf(std::string_view data, DrawingSink& sink, long long budget = 0);
// JwcLoad: the line and arc records of a JW-CAD DOS file on its sheet.
ImportNote readJwc(std::string_view data, DrawingSink& sink, long long budget = 0);
// JwwLoad: a JW-CAD Windows file (data versions 230 to 700) read as the object archive it is:
// every line, circle, arc and ellipse on a shown layer of a shown layer group, the dimension
// line of each dimension, and the members of each placed block at its place, on the sheet.
// Blocks nested deeper than 16, the work budget, a class it does not know and a layer group
// above 15 end the reading with a note.
ImportNote readJww(std::string_view data, DrawingSink& sink, long long budget = 0);
// ImportDrawing's choice: a name ending in exactly ".JWC" or ".jwc" is a DOS file.
bool isDosJwFile(const std::string& path);

// The preview surface: white, the primitives in black, one pixel wide.
class ImportSurface : public DrawingSink {
  public:
    explicit ImportSurface(QSize size);
    QImage image;
    long count = 0;

    bool mapping(double left, double top, double right, double bottom, bool keepAspect) override;
    void line(double x1, double y1, double x2, double y2) override;
    void arc(double cx, double cy, double r, double ratio, double start, double end) override;
    void ellipse(double cx, double cy, double ux, double uy, double vx, double vy, double start,
                 double sweep) override;
    bool drawn(long n) override {
        count = n;
        return poll();
    }
    bool poll() override { return stopped(); }
    bool stopped() const override { return false; }
    double pixelSize() const override { return 1 / std::abs(sx_); }
    long long work() const override { return work_; }

  private:
    struct Raster {
        uchar* bits;
        qsizetype stride;
        int width, height;
    };
    Raster raster();
    QPointF map(double x, double y) const;
    void pixelLine(const Raster& r, QPointF a, QPointF b);
    // The pixel curve c + u cos t + v sin t, t from `start` over `sweep`, in short chords.
    void curve(QPointF c, QPointF u, QPointF v, double start, double sweep);
    double sx_ = 1, sy_ = 1, ox_ = 0, oy_ = 0, left_ = 0, top_ = 0;
    long long work_ = 0;
};

// The work size: the largest rectangle of side ratio 1.414 (landscape) inside the picture.
QSize importWorkSize(QSize picture);
// The import's last step: the picture white, the work bitmap copied into it centred.
void mergeWorkBitmap(CanvasModel& m, const QImage& work);

}  // namespace pennwyl
