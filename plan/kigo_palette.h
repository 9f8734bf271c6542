// The symbol tool window's logic (FormKigo): the tool buttons, line kinds and hatch patterns
// with the pick style each arms, the hatch spacing field, the registered-symbol choice and its
// library, the bitmap settings, "3DDXFを表示" and the switch to the CG panel window. The window
// only shows this state and forwards its events here.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/app.h"
#include "plan/kigo_input.h"

namespace brak {

struct KigoWindowState {
    KigoPalette& palette;  // what the click processor reads
    int tool = 0;          // Option1(0 … 9)
    int lineKind = 0;      // Option2(0 … 5)
    int hatch = 0;         // Option3(0 … 3)
    // Opens the registered-symbol picker (Label3's click); it writes the palette's captions.
    std::function<void(App&, KigoWindowState&)> openSymbolPicker;
    // "CG記号": hides this window and opens the CG panel window.
    std::function<void(App&)> openCgWindow;
    // Runs the click processor (the registered-symbol load runs it without a click).
    std::function<void(App&)> kigoInput;

    explicit KigoWindowState(KigoPalette& p) : palette(p) {}
};

// Captions of Option1(0 … 9), Option2(0 … 5) and Option3(0 … 3) (the line kinds and the
// patterns are shown as swatches), and the picture sizes of Combo1.
const std::array<const char*, 10>& kigoToolCaptions();
const std::array<const char*, 3>& kigoBitmapSizes();

// Form_Load: the menus of the symbol mode, the tick of 記号入力, "1000 X 707", the solid line
// chosen with its two-point rubber band, no symbol chosen at 0 degrees.
void kigoFormLoad(App& app, KigoWindowState& w);
// Form_Unload: the tick off and the menus of no open tool window.
void kigoFormUnload(App& app);
// Option1(k), Option2(k), Option3(k), Option4(k) and Label3's click.
void kigoToolClick(App& app, KigoWindowState& w, int k);
void kigoLineKindClick(App& app, KigoWindowState& w, int k);
void kigoHatchClick(App& app, KigoWindowState& w, int k);
void kigoLibraryClick(App& app, KigoWindowState& w, int k);
void kigoSymbolLabelClick(App& app, KigoWindowState& w);
// Check3 "3DDXFを表示": the plan redrawn with or without the models.
void kigoPanelCheckClick(App& app, bool checked);
// "CG記号".
void kigoCgButton(App& app, KigoWindowState& w);
// The hatch spacing field: the hint on focus; on leaving, a value outside 10 … 500 becomes 50
// and the field takes the focus back (true).
void kigoSpacingFocus(App& app);
bool kigoSpacingLeft(App& app, KigoWindowState& w);

}  // namespace brak
