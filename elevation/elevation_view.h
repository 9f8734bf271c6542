// The elevation face in the drawing window: each DrawElem element drawn by its kind (lines,
// boxes, tile patterns, characters, stroke-digit numbers, circles and arcs), and the redraw of
// the face that CurFloor holds.
#pragma once

#include <string>

#include "core/app.h"
#include "core/canvas.h"
#include "drafting/segment.h"

namespace brak {

// Element kinds of an elevation face (DrawElem field 5).
enum RituElemKind : int {
    kRituDeleted = 0,
    kRituSolid = 1,
    kRituDotted = 2,
    kRituDashDot = 3,
    kRituCyanLine = 4,
    kRituBrownLine = 5,
    kRituBox = 6,
    kRituTiles = 7,
    kRituWindowLine = 10,
    kRituChar = 11,
    kRituNumber = 12,
    kRituArcFirst = 1001,  // 1001 and above: circles and arcs
    kRituCircle = 7284,    // a full circle: start 0, end 6.279 radians
};

// RituDspOne: element e of `face` with every coordinate taken to whole canvas units (halves to
// the even unit): kinds 1, 8, 9 and 10 solid black, 2 dotted, 3 dash-dot, 4 in palette colour
// 11, 5 in colour 6, 6 a box, 7 a tile pattern, 11 a character in its magenta cell (printed
// only at a magnification above 0), 12 a number in stroke digits, 1001 and above a circle or
// an arc; any other kind nothing.
void RituDspOne(const AppState& s, Canvas& c, int face, int e);
// Every element of `face` onto `c` (no clearing).
void drawElevationFace(const AppState& s, Canvas& c, int face);
// RituDsp: the drawing window cleared with its grid, then face CurFloor; PickPhase left at 0.
void RituDsp(App& app);

// The lines of a tile pattern in the rectangle (xa, ya)-(xb, yb), element units: the course
// lines about 48 units apart, then the joints 60 apart, staggered by 30 on alternate courses.
// None for a rectangle of no course (24 units high or less).
std::vector<drafting::Segment> tileLines(int xa, int ya, int xb, int yb);

// The elements of `face` as text, one "x1 z1 x2 z2 kind" line each (the golden element lists).
std::string faceElementsText(const AppState& s, int face);

}  // namespace brak
