// The plot file of the standard drawings: header, the placed floor plans, the placed elevation
// faces and the end command, in the language of the settings.
#pragma once

#include <optional>
#include <string>

#include "core/app.h"
#include "output/sinks/glyph_raster.h"

namespace brak {

struct PlotFileParams {
    int language = 2;    // DwgParam(1,3): 2 HP-GL, else GP-GL
    int stepFactor = 1;  // DwgParam(1,5)
    int paperCode = 1;   // DwgParam(1,2)
    int originCode = 2;  // DwgParam(1,4)
    int planStyle = 1;   // wall style + 10 with roof lines
};
// The plotter settings of the environment (language, step, paper and origin), plan style 1.
PlotFileParams plotterParams(const AppState& s);

// The text of PLOTOUT.GL for the sheet table `sheet` over `drawing` (the output's copy; its
// elevation faces are loaded from the set's file when a face is placed). Nothing when the run
// was left after an error. `onCharacter` runs once per traced character.
std::optional<std::string> plotFileText(App& app, AppState& drawing, const VbArray<Integer>& sheet,
                                        const PlotFileParams& params, GlyphCache& glyphs,
                                        const std::function<void()>& onCharacter = {});

// PlanStyle of the output window's lists: wall style index + 1, plus 10 with roof lines; 2
// whatever they show for a structure other than wood.
int planStyleOf(int wallStyleIndex, int roofIndex, int structureKind);

class OutputWindow;
// Place (InputItem 1): sheet row `row` with its orientation and scale at the cursor, the
// preview redrawn, a beep. Rows outside the standard drawings do nothing.
void placeChosenDrawing(OutputWindow& w, int row, int orientation, int scale);
// Remove (InputItem 2): every placed drawing under the cursor, a beep for each.
void removeDrawingsAtCursor(OutputWindow& w);

}  // namespace brak
