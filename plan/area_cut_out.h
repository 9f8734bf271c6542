// The symbol mode's area cut-out: the drafting elements inside a rectangle deleted, the
// drafting lines across its border trimmed back to it or split in two, and the stair step
// records inside it deleted; rooms, walls, openings and CG panels stay.
#pragma once

#include "core/app.h"
#include "drafting/range_cut.h"
#include "plan/kigo_input.h"

namespace brak {

// AreaCutOut: one pass over the floor's drafting rows (pieces added by a split are visited
// too), one over its stair step records, then the floor redrawn and one beep. A split that
// finds the floor full ends the click (the capacity box): what was changed before stays.
void AreaCutOut(App& app, KigoStorer& add, const drafting::Rect& r);

}  // namespace brak
