// Deleting drafting elements of the current floor in the symbol mode: every element under one
// click, or every element lying wholly inside a rectangle. A deleted element keeps its row with
// code 0; the next-free counter stays.
#pragma once

#include "core/app.h"
#include "drafting/annotation.h"
#include "drafting/segment.h"

namespace brak {

// Whether a click at (px, py) hits drafting element i of the floor by its code (a full circle
// never; an arc along its chord; a glyph or dimension figures in the box at their anchor).
bool draftElementHit(const AppState& s, int floor, int i, int px, int py);
// Whether drafting element i lies inside the rectangle (border included).
bool draftElementInside(const AppState& s, int floor, int i, const drafting::Rect& r);

// The codes the symbol mode stores a dimension line with: end dots of radius 20 (full circles),
// the line and its extension lines as code 4, the figures as code 10.
inline constexpr drafting::DimensionCodes kKigoDimension{7284, 20, 4, 10};

// DraftPointDelete: each element hit is deleted with a redraw of the floor and a beep; a
// dimension line, an extension line or figures hit take the whole dimension placed with them.
void DraftPointDelete(App& app, int px, int py);
// DraftRangeDelete: each element inside is deleted with a beep; then one redraw.
void DraftRangeDelete(App& app, const drafting::Rect& r);

}  // namespace brak
