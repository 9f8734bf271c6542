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
// A bay window entered as the palette offers it, a bay opening (出窓２枚戸 and the like) laid on
// the main wall with a rectangular room of the kind 出窓 outside it, is laid out in the working
// copy `work` of the set as the bay's own elements would lay it: the opening's place on the
// main wall becomes the bay's waist wall, bay walls run from the room's far side back to the
// main wall at each end of it, and the opening stands on the room's far side, so that the
// derivation and the bay pass draw the whole bay. A bay opening that other bay elements meet
// is already laid so and is left as it is.
void completePaletteBays(AppState& work);

void drawBayWindows(AppState& work, const Previews& previews,
                    const std::vector<std::vector<int>>& records, std::string& out);

}  // namespace brak::hs
