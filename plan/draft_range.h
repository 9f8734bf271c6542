// How the plan's range tools treat the drafting rows and stair step records of a floor: the
// room mode's range deletion and the symbol mode's area cut-out judge a row alike, except that
// the room mode never touches dimension lines and figures (codes 4 and 10), which the cut-out
// deletes when they lie inside. The line cut itself is drafting::cutLineAtRect with each
// tool's rules; the stores of the added piece are the tools' own.
#pragma once

#include "core/app_state.h"
#include "drafting/range_cut.h"

namespace brak {

enum class DraftRowAction { Keep, Delete, Cut };

// What the range does to drafting row i of the floor: a line crossing the border is cut.
DraftRowAction draftRowAction(const AppState& s, int floor, int i, const drafting::Rect& r,
                              bool keepDimensions);

// Writes a cut's new end into row i; true when the cut also adds the piece beyond the border
// (cut.addFrom to the uncut second end).
bool applyLineCut(AppState& s, int floor, int i, const drafting::LineCut& cut);

// Whether all four corners of the stair step record in room row i lie inside the rectangle.
bool stairStepInside(const AppState& s, int floor, int i, const drafting::Rect& r);

}  // namespace brak
