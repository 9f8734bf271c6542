// The plan's canvas primitives: lines in four styles, boxes, filled boxes, circles and arcs,
// taking stored units (ten to a canvas unit) and palette colours; the canvas set-up of a
// redraw (clear and grid) and the values every drawer shares.
#pragma once

#include <cstdint>

#include "core/app.h"
#include "core/canvas.h"
#include "core/view.h"  // DspInit, the drawing window's canvas clear and grid

namespace brak {

// Palette colour of an index 0 to 15; any other index (a caller that passed a value that is no
// colour) draws black.
inline Rgb planColor(int index) {
    return index >= 0 && index <= 15 ? paletteColor(index) : paletteColor(0);
}

// Nearest integer, halves to the even one.
inline double rnd(double v) {
    return vb::roundHalfEven(v);
}

// Half the wall thickness in canvas units: Int(96 / ModuleMm × PlanSetting(8)) / 2 + 0.1.
double WallHalfWidth(const AppState& s);

// Primitives over stored units: every coordinate and radius is divided by 10 (as a Single);
// angles are radians, counter-clockwise on the screen from the positive x axis.
void LineSolid(Canvas& c, double x1, double y1, double x2, double y2, int colour);
void LineTo(Canvas& c, double x, double y, int colour);
void LineDot(Canvas& c, double x1, double y1, double x2, double y2, int colour);
void LineDashDot(Canvas& c, double x1, double y1, double x2, double y2, int colour);
void LineDashDotDot(Canvas& c, double x1, double y1, double x2, double y2, int colour);
void BoxDraw(Canvas& c, double x1, double y1, double x2, double y2, int colour);
// A line in one of the plan's line styles and a palette colour, as the symbol layer's codes and
// the roof lines' kinds give them from tables.
enum class LineStyle : uint8_t { None, Solid, Dot, DashDot };
struct StyledLine {
    LineStyle style = LineStyle::None;
    int colour = 0;
};
// Draws the line; false for a style of None (a code the table does not draw as a line).
bool StyledLineDraw(Canvas& c, StyledLine l, double x1, double y1, double x2, double y2);
// The drafted lines the elevation and the detailed plan store under the same codes: 1 solid,
// 2 dotted, 3 dash-dot, 4 a light cyan and 5 a dark yellow solid line, 6 a box; black unless
// named. Whether `kind` is one of them.
bool DraftedLineDraw(Canvas& c, int kind, double x1, double y1, double x2, double y2);
void BoxFill(Canvas& c, double x1, double y1, double x2, double y2, int colour);
// A box filled in `band` and the box (ix1, iy1)-(ix2, iy2) filled in `fill` over it.
void BandedBoxFill(Canvas& c, double x1, double y1, double x2, double y2, int band, double ix1,
                   double iy1, double ix2, double iy2, int fill);
void CircleDraw(Canvas& c, double cx, double cy, double r, int colour);
void ArcDraw(Canvas& c, double cx, double cy, double r, double start, double end, int colour);

// Fills a triangle (canvas units) from the seed (sx, sy) outward to pixels of `border`, with
// `fill`. The fill is made only when the seed lies inside the triangle clear of its outline
// pixels, so a sliver triangle whose seed falls outside it is left unfilled instead of
// flooding the drawing around it. Leaves the fill style transparent and the fill colour black.
void fillTriangle(Canvas& c, const double (&px)[3], const double (&py)[3], double sx, double sy,
                  Rgb fill, Rgb border);

}  // namespace brak
