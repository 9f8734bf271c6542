// The detailed plans to paper (output mode 92): the sheet of floors 1 to 5 prepared from the
// set's detailed-plan file and previewed, placing and removing floors, and the plot run that
// writes PLOTOUT.GL with every placed floor and hands it on.
#pragma once

#include <optional>
#include <string>

#include "output/sinks/glyph_raster.h"
#include "output/runs/output_window.h"
#include "output/runs/plot_run.h"

namespace brak {

// HSOutPrep: the plan set read afresh into the window's copy (its module), the sheet from the
// detailed-plan file's header, nothing placed, the preview drawn.
void HSOutPrep(OutputWindow& w);
// HSSheetDsp: the preview and the floors still to place in the drawing list.
void HSSheetDsp(OutputWindow& w);
// Whether a floor is placed on the sheet (rows 1 to 5).
bool anyDetailFloorPlaced(const VbArray<Integer>& sheet);
// Placing, as modes 92 and 93 place: the floor chosen in the drawing list goes onto the sheet
// at the pointer with the chosen scale and orientation `turn` (1 as drawn, 2 turned); placing
// then ends, the preview is redrawn and a beep sounds (also when no floor was chosen).
void placeDetailFloor(OutputWindow& w, int turn);
// Removing every placed floor whose box holds the pointer, one beep each; the preview redrawn.
void removeDetailFloors(OutputWindow& w);
// HSSakuzu: place (InputItem 1), remove (2) or run (3).
void HSSakuzu(OutputWindow& w);

// The text of PLOTOUT.GL for the placed floors of `sheet`, with `drawing`'s detailed plan
// loaded; nothing when the run was left after an error.
std::optional<std::string> detailPlotFileText(App& app, const AppState& drawing,
                                              const VbArray<Integer>& sheet,
                                              const PlotFileParams& params, GlyphCache& glyphs,
                                              const std::function<void()>& onCharacter = {});

// The output table of the detailed plans on paper: mode 92.
void addDetailPlotMode(OutputModeTable& table);

}  // namespace brak
