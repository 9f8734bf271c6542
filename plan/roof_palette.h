// The roof tool window's logic: its tools, the roof base with the height and pitch boxes it
// shows, the checks of the four number boxes, and the roof-line kind dialog (屋根線変更). The
// windows only show this state and forward their events here.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/app.h"
#include "plan/roof_input.h"

namespace brak {

struct YaneWindowState {
    YanePalette palette;  // what the click handler reads
    int option = 0;       // the selected Option1 row 0 … 6
    // The roof base's layout (YaneLabelSet): the caption of the height row, which of the two
    // height boxes shows (Text1(3) for the ridge base, else Text1(0)) and the pitch row.
    std::string heightCaption = "桁高";
    bool ridgeBoxShown = false;
    bool pitchShown = true;
};

// Captions of Option1(0) … Option1(6) and the entries of the three lists.
const std::array<const char*, 7>& yaneOptionCaptions();
const std::vector<std::string>& yaneTileEntries();  // Combo1
const std::vector<std::string>& yaneBaseEntries();  // Combo2
const std::vector<std::string>& yaneBulkEntries();  // Combo3

// Form_Load: menus of the roof mode, default lists and boxes, the eave range tool.
void yaneFormLoad(App& app, YaneWindowState& w);
// Form_Unload: the tick of 屋根伏図入力 off and the menus of no open tool window.
void yaneFormUnload(App& app);
// Option1_Click(index): the tool; the kind change is disarmed whenever the tool changes.
void yaneOptionClick(App& app, YaneWindowState& w, int index);
// Combo2_Click: a roof base chosen; the roof input tool is selected again with it.
void yaneBaseChosen(App& app, YaneWindowState& w, int index);
// YaneLabelSet: the height and pitch rows for the roof base.
void YaneLabelSet(YaneWindowState& w);
// The number boxes Text1(index): the prompt when one takes the focus, the keys it accepts, and
// the range check when it loses the focus (true: the value was refused and the box takes the
// focus back).
void yaneTextFocus(App& app, int index);
bool yaneTextKeyAccepted(int index, int keyAscii);
bool yaneTextLeft(App& app, YaneWindowState& w, int index);
// The floor changed: both height boxes show the eave height of the new floor.
void yaneHeightsShown(YaneWindowState& w, const std::string& text);
// "種類変更" off, and nothing left for the kind dialog to change.
void yaneDisarmKindChange(App& app, YanePalette& palette);

// The kind dialog FormYch: the current kind's name, which of its seven options are offered
// (the level and the sloping kinds change only among themselves) and the first one selected.
struct YaneKindChoice {
    std::string current;
    std::array<bool, 7> enabled{};
    int selected = -1;
};
YaneKindChoice yaneKindChoice(int dlgCode);
// Option1(index) of the dialog and its kind.
int yaneKindOfOption(int index);
const std::array<const char*, 7>& yaneKindOptionCaptions();
// "変  更" with option `index` chosen: the displayed roof line takes that kind, its roof group
// kept.
void yaneKindChange(App& app, YanePalette& palette, int index);

}  // namespace brak
