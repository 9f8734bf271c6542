// The elevation face in the drawing window: each DrawElem element drawn by its kind, and the
// redraw of the face that CurFloor holds. The elevation editor's own element kinds beyond lines
// (boxes, tile patterns, characters, numbers, arcs) are drawn by the editor.
#pragma once

#include <string>

#include "core/app.h"
#include "core/canvas.h"

namespace brak {

// RituDspOne: element e of `face` at one tenth of its stored coordinates; kinds 1, 8, 9 and
// 10 solid black, 2 dotted, 3 dash-dot, 4 in palette colour 11, 5 in colour 6.
void RituDspOne(const AppState& s, Canvas& c, int face, int e);
// Every element of `face` onto `c` (no clearing).
void drawElevationFace(const AppState& s, Canvas& c, int face);
// RituDsp: the drawing window cleared with its grid, then face CurFloor.
void RituDsp(App& app);

// The elements of `face` as text, one "x1 z1 x2 z2 kind" line each (the golden element lists).
std::string faceElementsText(const AppState& s, int face);

}  // namespace brak
