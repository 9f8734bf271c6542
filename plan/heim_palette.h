// The plan tool window's logic: the tool rows and their lists, the column sizes, the registered
// symbol row, the area reset question and the prompt. The window only shows this state and
// forwards its events here.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/app.h"
#include "plan/heim_input.h"

namespace brak {

struct HeimWindowState {
    HeimPalette palette;                                 // what the click processor reads
    int option = 0;                                      // the selected Option1 row 0 … 8
    std::array<int, 5> combo{0, 1, 0, 0, 0};             // Combo1 … Combo5 list positions
    std::array<std::string, 2> sizeCaption{"縦", "横"};  // Label4(0), Label4(1)
    std::array<bool, 2> sizeRowEnabled{false, true};
    // Opens the registered-symbol picker (Label6's click); it writes the palette captions.
    std::function<void(App&, HeimWindowState&)> openSymbolPicker;
};

// The list entries of the five rows.
const std::array<std::vector<std::string>, 5>& heimComboEntries();
// Captions of Option1(0) … Option1(8).
const std::array<const char*, 9>& heimOptionCaptions();

// Form_Load: the menus of the plan mode, the default list entries and the guide rectangle.
void heimFormLoad(App& app, HeimWindowState& w);
// Form_Unload: the tick of 図面入力 off and the menus of no open tool window.
void heimFormUnload(App& app);
// Option1_Click(k).
void heimOptionClick(App& app, HeimWindowState& w, int k);
// A list entry chosen in Combo(row + 1).
void heimComboClick(App& app, HeimWindowState& w, int row, int index);
// Label6_Click: the picker opens on the current symbol.
void heimSymbolLabelClick(App& app, HeimWindowState& w);
// The size fields: the prompt on focus, the check of both fields when one is left (each refused
// value falls back to "100" with a beep). Returns the first field in fault, which takes the
// focus back, or -1.
void heimSizeFocus(App& app);
int heimSizeLeft(App& app, HeimWindowState& w);
// Whether a typed character may go into a size field (digits and the erase key only).
bool heimSizeKeyAccepted(int keyAscii);

// HeimPrompt: the instruction for the current tool and pick phase into the message line.
void HeimPrompt(App& app);

}  // namespace brak
