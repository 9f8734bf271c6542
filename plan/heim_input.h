// The plan editor's click processor: one completed pick sequence (or an Edit-menu command, or
// the symbol load of the tool window) becomes guide lines, walls, columns, openings, a placed
// symbol, deletions, an area, a mirrored or copied floor.
#pragma once

#include <functional>
#include <string>

#include "core/app.h"

namespace brak {

// What the plan tool window holds that the click processor reads at a click, and the windows
// it opens. The tool window writes these; the processor never reads widgets.
struct HeimPalette {
    std::string sizeText[2] = {"100", "100"};  // Text1(0) 縦 or diameter, Text1(1) 横, in mm
    std::string symbolCaption;                 // Label6: the chosen registered symbol
    std::string angleCaption = "0";            // Label7: its turn in degrees
    // Opens the floor choice dialog for the floor copy; it leaves its answer in DlgText.
    std::function<void(App&)> chooseFloor;
};

// Input items of the Edit menu and the tool window that reach the processor without a pick.
constexpr int kItemMirrorTopBottom = 43;
constexpr int kItemMirrorLeftRight = 44;
constexpr int kItemFloorCopy = 45;
constexpr int kItemSymbolLoad = 50;
constexpr int kItemSymbolPlace = 39;

void HeimInput(App& app, HeimPalette& palette);

// The capacity message of the plan editor.
void showPlanFullMessage(App& app);

}  // namespace brak
