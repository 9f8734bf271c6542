// What the drafting palettes (the symbol mode's, the elevation editor's and the detailed-plan
// editor's) do alike: the rubber band of a line kind, a tool armed for its first pick, and the
// hatching spacing box of the symbol and elevation palettes.
#pragma once

#include <string>

#include "core/app.h"

namespace brak {

// The rubber band of line kind k (Option2, 0 to 5): a line for the solid, dotted and dash-dot
// lines, then the rectangle, the circle and the three-point arc.
int lineKindPickStyle(int k);

// Which choice of the current tool keeps its picks: the same item (the symbol and detailed-plan
// palettes), or the same item with the same rubber band (the elevation palette, where a line
// kind's change may change the band).
enum class KeepPicks { SameItem, SameItemAndBand };

// `item` armed with the rubber band `style`: a tool chosen anew starts at its first pick (the
// band taken off the canvas), the current one chosen again keeps its picks.
void armTool(App& app, int item, int style, KeepPicks keep = KeepPicks::SameItem);

// The hatching spacing box: its prompt when it takes the focus, and its value checked when it
// is left: 10 to 500 mm, 50 in place of any other. Whether it was refused.
void hatchSpacingFocus(App& app);
bool hatchSpacingLeft(App& app, std::string& spacing);

}  // namespace brak
