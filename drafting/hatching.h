// Hatching a rectangle with parallel strokes at a pitch: horizontal, vertical and the two 45°
// diagonals, clipped to the rectangle. Each stroke becomes an ordinary solid line of the editor.
#pragma once

#include <vector>

#include "drafting/segment.h"

namespace brak::drafting {

enum class HatchPattern {
    Horizontal = 0,  // y = y0 + p·i
    Vertical = 1,    // x = x0 + p·i
    Falling = 2,     // from the upper edge down to the left (lines of constant x + y)
    Rising = 3,      // from the lower edge up to the left (lines of constant x − y)
};

// The pitch in stored units of a spacing in millimetres: 10 × 96 / module per millimetre,
// rounded half to even.
int hatchPitch(double spacingMm, int moduleMm);

// The strokes for i = 1, 2, …: the horizontal and vertical patterns stop before the stroke
// that would lie within one pitch of the far edge; the diagonals run from the near corner until
// a stroke's clipped lower-left end reaches the right edge. No stroke for a pitch below 1.
// Ends as computed (the editor's add step orders them).
std::vector<Segment> hatchStrokes(HatchPattern pattern, const Rect& r, int pitch);

}  // namespace brak::drafting
