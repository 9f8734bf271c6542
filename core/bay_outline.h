// The outline of a bay window as its 出窓 room gives it, for the drawings that draw no rooms
// (the plan plot and the DXF/SXF export).
#pragma once

#include <vector>

#include "core/app_state.h"

namespace brak {

struct BayRun {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // stored units
    bool operator==(const BayRun&) const = default;
};

// The sides of every bay-window room (出窓, kind 19) of a floor, less the parts along which a
// plan element lies: a wall, an opening or a bay's own wall draws that part itself. A bay
// entered as a sliding door on the main wall with its room outside leaves the room's three
// outer sides; one entered with its bay walls and front leaves nothing.
std::vector<BayRun> bayOutlineRuns(const AppState& s, int floor);

}  // namespace brak
