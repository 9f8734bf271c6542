// Stroke digits: one decimal digit drawn as black polylines on a 4 × 6 grid, upright or turned
// a quarter turn to read from bottom to top; used for dimension figures.
#pragma once

#include "core/canvas.h"

namespace brak {

// Draws `digit` (0 to 9; anything else draws nothing) in the cell whose top-left corner is
// (x, y) in canvas units; `size` is the upright cell's height; dir 1 turns the digit.
void DigitDraw(Canvas& c, int dir, int x, int y, int digit, int size);

}  // namespace brak
