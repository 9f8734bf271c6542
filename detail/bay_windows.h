// The build pass's bay windows: the bay-window elements of each floor joined into outlines,
// starting from a waist wall, and every outline drawn in detail with its fittings.
#pragma once

#include <string>
#include <vector>

#include "detail/derive_pass.h"

namespace brak::hs {

// Draws the bay windows of `records` (each: floor and the eight element fields) for floors 1
// to the number of floors, appending the element records to `out` and previewing each line.
// Counts lines in work.DrawElemNext (set to 1 by the caller) against the 5000 a floor.
void drawBayWindows(AppState& work, const Previews& previews,
                    const std::vector<std::vector<int>>& records, std::string& out);

}  // namespace brak::hs
