// Drawing of single entries of the element tables of the current floor: a plan element through
// its shape drawer, a drafting element by its code (lines, characters, dimension figures,
// rectangles, arcs and circles), and the decoders of the packed drafting fields.
#pragma once

#include <string>

#include "core/app.h"
#include "core/wall_openings.h"

namespace brak {

// Draws PlanElem(·, CurFloor, PickPhase), a wall as drawn (core/wall_openings.h); `walls` are
// the floor's walls as drawn, worked out once for a whole floor, and `wallHalfWidth` is
// WallHalfWidth(app.s), found once for a floor's elements.
void PlanElemDraw(App& app);
void PlanElemDraw(App& app, const DrawnWalls& walls);
void PlanElemDraw(App& app, const DrawnWalls& walls, double wallHalfWidth);
// Draws KigoElem(·, CurFloor, PickPhase).
void KigoElemDraw(App& app);
// Draws the dimension lines and figures of CurFloor once more (also while CgPanelMode hides
// them); PickPhase is kept.
void KigoRedraw(App& app);

// One character of a text: x, y stored units on entry, the character's canvas position on
// return. The character is printed as text, without a frame, in every view (10 points in the
// double-size view, else 8), narrowed to its cell where the view gives the cell fewer pixels,
// so that a room's name reads as it prints.
void GlyphDraw(Canvas& c, float viewScale, Integer& x, Integer& y, int position, int charCode);
void GlyphDraw(App& app, Integer& x, Integer& y, int position, int charCode);
// Prints `text`, one character of a drawing, at the canvas's current point in `font`. Where the
// view gives its cell of `cellUnits` fewer pixels than the glyph's width (`glyphEms` of the
// font's size), as at the whole view of a small window, the glyph is drawn narrower at its
// height to fill the cell, so that the characters of a name stand apart as they print ("押入"
// would read "胆入"). A text that is no character of the code page prints nothing.
void PrintInCell(Canvas& c, FontSpec font, double cellUnits, double glyphEms,
                 const std::string& text);
// A dimension figure from fields 3 and 4 of its entry; x, y become canvas units.
void DimFigureDraw(Canvas& c, Integer& x, Integer& y, int c3, int c4);
void DimFigureDraw(App& app, Integer& x, Integer& y, int c3, int c4);
// An arc or a full circle of a drafting element of code 1000 and above.
void ArcOrCircle(Canvas& c, double cx, double cy, double r, int startCode, int code, int colour);
void ArcOrCircle(App& app, double cx, double cy, double r, int startCode, int code, int colour);

}  // namespace brak
