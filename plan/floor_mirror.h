// Mirroring the current floor in place, left to right about x = 5600 or top to bottom about
// y = 3750: drafting elements, rooms and plan elements, with the digits that record a hinge,
// a side, an accessory set or an arc's sense rewritten to match.
#pragma once

#include "common/steps.h"
#include "core/app_state.h"

namespace brak {

enum class MirrorAxis {
    LeftRight,  // "Ｘ軸（左右）反転": x' = 11200 − x
    TopBottom,  // "Ｙ軸（上下）反転": y' = 7500 − y
};

// Each entry is one step of `steps`: an entry that fails (a coordinate that would overflow) is
// reported there, and entries already mirrored stay mirrored.
void mirrorFloor(AppState& s, MirrorAxis axis, vb::Steps& steps);

}  // namespace brak
