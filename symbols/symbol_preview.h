// The registered-symbol picker's logic: which library it lists, its list entries, and the
// preview of the chosen symbol in four quarter turns (box 1 turned by 90°, box 2 by 180°,
// box 3 by 270°, box 0 as stored), drawn on four canvases.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/canvas.h"
#include "symbols/symbol_library.h"
#include "symbols/symbol_turns.h"

namespace brak {

// The library the picker offers: the plan symbol library in plan input (edit mode 0), the
// standard or the flat drafting library as the symbol palette chooses in symbol input (3);
// none in any other mode.
std::optional<SymbolLibrary> pickerLibrary(int editMode, bool standardDraft);
// The picker's library label: "" for the plan library, "標準記号" or "フラット記号".
std::string pickerLibraryLabel(std::optional<SymbolLibrary> lib);

// The four preview boxes, by box index 0 … 3.
using PreviewBoxes = std::array<Canvas*, 4>;

// The ink of drafting symbol lines, boxes and arcs: the colour value 7 (red 7).
constexpr Rgb kDraftPreviewInk{7, 0, 0};

// KigoListLoad: the list entries of the library. A missing file gives no entries and is
// reported once as a missing file (error 53); read failures go to the error reporter.
std::vector<std::string> KigoListLoad(App& app, std::optional<SymbolLibrary> lib);

// KigoPreview: clears the four boxes and draws symbol n (1 … 60) of the library in them.
// Nothing is drawn for another number, a missing file or a plan symbol without rows.
void KigoPreview(App& app, std::optional<SymbolLibrary> lib, int n, const PreviewBoxes& boxes);

// KigoDrawPlan / KigoDrawDraft: the four passes over a prepared symbol (preparePlanSymbol,
// prepareDraftSymbol); pass p turns it once more and draws it into box p, pass 4 into box 0.
// Each box is scaled from -20, -15 to m + 20, m + 15 with m the larger frame side, and shows
// the frame in light yellow. Run-time errors go to the application's error reporter.
void KigoDrawPlan(App& app, SymbolRows rows, FrameSize size, const PreviewBoxes& boxes);
void KigoDrawDraft(App& app, SymbolRows rows, FrameSize size, const PreviewBoxes& boxes);

}  // namespace brak
