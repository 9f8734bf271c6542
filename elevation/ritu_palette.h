// The elevation palette's logic (FormRitu): the commands with the pick style each arms, the
// line kinds and hatch patterns, the hatching spacing box, the registered-symbol choice, and
// the instruction line of each command and pick step (RituMsg). The window only shows this
// state and forwards its events here.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/app.h"
#include "elevation/elevation_edit.h"

namespace brak {

struct RituWindowState {
    RituPalette& palette;  // what the click handler reads
    int tool = 0;          // Option1(0 … 11)
    int lineKind = 0;      // Option2(0 … 5)
    int hatch = 0;         // Option3(0 … 3)
    // Label3's click: opens the registered-symbol picker, which writes palette.symbolCaption.
    std::function<void(App&, RituWindowState&)> openSymbolPicker;

    explicit RituWindowState(RituPalette& p) : palette(p) {}
};

// Captions of Option1(0 … 11).
const std::array<const char*, 12>& rituToolCaptions();

// Form_Load's command state: the solid line with its line rubber band, no symbol chosen.
void rituFormLoad(App& app, RituWindowState& w);
// Option1(k), Option2(k), Option3(k) and Label3's click.
void rituToolClick(App& app, RituWindowState& w, int k);
void rituLineKindClick(App& app, RituWindowState& w, int k);
void rituHatchClick(App& app, RituWindowState& w, int k);
void rituSymbolLabelClick(App& app, RituWindowState& w);
// The spacing box: the hint on focus; on leaving, a value outside 10 … 500 becomes 50 and the
// box takes the focus back (true).
void rituSpacingFocus(App& app);
bool rituSpacingLeft(App& app, RituWindowState& w);

// RituMsg: the instruction for the current command and pick step into the message line.
void RituMsg(App& app);
std::string rituMsgText(int inputItem, int pickPhase, int pickStyle);

}  // namespace brak
