// Line-end adjustment of the openings before the standard drawings are output: every end of a
// sliding door, door, single sliding door, fix, shutter or folding door that does not meet an
// end of a wall-like element runs on by half a wall thickness into the wall.
#pragma once

#include "core/app_state.h"

namespace brak {

// LineEndAdj on the plan tables of `d` (the output's copy of the drawing).
void LineEndAdj(AppState& d);

}  // namespace brak
