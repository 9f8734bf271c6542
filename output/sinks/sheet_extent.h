// What the plot draws, as the sheet preview shows it: the plotted window of the paper and the
// whole extent of a placed drawing (walls, porch, door swings, roof lines, characters,
// dimension figures), found by running the plot renderers into a bounds-taking emitter, so
// the preview and the plot file come from the same geometry.
#pragma once

#include "core/app_state.h"
#include "output/runs/sheet_layout.h"

namespace brak {

// The plotted window of paper `paperCode` on the preview.
SheetRect plotAreaOnSheet(int paperCode);

// The extent on the preview of everything the plot draws for standard sheet row `row`
// (1 to 5 floor plans with wall style `planStyle`, 6 to 9 elevation faces) at the row's
// position, turn and scale, joined with the row's frame. A face whose elements are not loaded
// in `d` gives its frame. `d` is the output's copy of the drawing; its CurFloor is kept.
SheetRect drawnExtentOnSheet(AppState& d, const VbArray<Integer>& sheet, int row, int paperCode,
                             int planStyle);

}  // namespace brak
