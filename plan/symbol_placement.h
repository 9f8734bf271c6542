// Placing a registered symbol: loading it from the plan symbol library (or a drafting library),
// turning it by the chosen angle, the placement box that follows the cursor, and adding its rows to
// the floor.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/steps.h"
#include "core/app_state.h"
#include "symbols/symbol_library.h"
#include "symbols/symbol_turns.h"

namespace brak {

struct LoadedSymbol {
    int number = 0;
    int angle = 0;  // 0, 90, 180 or 270
    SymbolRows rows;
    FrameSize size;  // the turned frame in canvas units
};

// The angle a palette caption names: its leading number, 0 when outside 0 … 270.
int symbolAngleOfCaption(const std::string& caption);

// Loads symbol `symbolCaption` of the library and turns it by `angleCaption`. Nothing when the
// caption names no symbol 1 … 60; a symbol without rows has rows.taken() == 0.
std::optional<LoadedSymbol> loadPlanSymbol(const SymbolLibraryFile& library,
                                           const std::string& symbolCaption,
                                           const std::string& angleCaption);

// The same for drafting symbol `symbolCaption` of a drafting library, scaled to the module.
std::optional<LoadedSymbol> loadDraftSymbol(const SymbolLibraryFile& library,
                                            const std::string& symbolCaption,
                                            const std::string& angleCaption, int moduleMm);

// Sets PickX/PickY(1, 2) to the offsets of the placement box around the cursor.
void setPlacementBox(AppState& s, const LoadedSymbol& symbol);

// The anchor in stored units of a symbol placed with the box at the cursor.
void placementAnchor(const AppState& s, const LoadedSymbol& symbol, int& x, int& y);

// What placing stored, in order, for drawing: plan elements and drafting lines of CurFloor.
struct PlacedItem {
    bool drafting;
    int index;
};

// Adds the symbol's element rows to the current floor at (x, y): drafting lines (code 19) into
// the drafting table, every other row into the plan table, with corner columns at both ends of
// a plain wall in a wooden house. Rows whose table is full are skipped; nothing is written past
// a table's end. Each row is one step of `steps`.
std::vector<PlacedItem> placePlanSymbol(AppState& s, const LoadedSymbol& symbol, int x, int y,
                                        vb::Steps& steps);

}  // namespace brak
