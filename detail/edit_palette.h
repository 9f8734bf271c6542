// The detailed-plan palette's logic (FormHSsk): the tool choices with the rubber band each
// arms, the instruction line of every tool and pick step (HSMsg), the hatching spacing box,
// the registered-symbol choice, and the editor's opening (HSOpen). The window only shows this
// state and forwards its events here.
#pragma once

#include <functional>
#include <string>

#include "core/app.h"
#include "detail/edit_click.h"

namespace brak {

struct HsWindowState {
    HsPalette& palette;  // what the click handler reads
    int tool = 0;        // Option1(0 … 9); -1 none
    int guideShape = 0;  // Combo1: "□", "＼", "〇"; -1 no selection
    int lineKind = -1;   // Option2(0 … 5); -1 none selected
    int hatch = -1;      // Option3(0 … 3); -1 none selected
    // Opens the detailed-plan symbol picker (Label3's click); it writes the palette's captions
    // and, closing on a chosen symbol, selects Option1(9) again.
    std::function<void(App&, HsWindowState&)> openSymbolPicker;

    explicit HsWindowState(HsPalette& p) : palette(p) {}
};

// Captions of Option1(0 … 9) and the entries of Combo1.
const char* hsToolCaption(int k);
const char* hsGuideShapeEntry(int k);

// The instruction text of a tool at a pick step ("" for a tool without one), and HSMsg, which
// writes "◎" + text + "を指示して下さい。" into the message line (or clears it).
std::string hsPromptText(int inputItem, int pickPhase);
void HSMsg(App& app);

// Form_Load: the editor's menus, the guide-line rectangle chosen, no symbol at 0 degrees.
void hsFormLoad(App& app, HsWindowState& w);
// Form_Unload: asks while CloseOk is 0 ("終了してよろしいですか？"); false keeps the palette.
bool hsFormUnload(App& app);
// The option buttons and the guide-shape list.
void hsOption1Click(App& app, HsWindowState& w, int index);
void hsOption2Click(App& app, HsWindowState& w, int index);
void hsOption3Click(App& app, HsWindowState& w, int index);
void hsCombo1Click(App& app, HsWindowState& w, int index);
void hsLabel3Click(App& app, HsWindowState& w);
// The spacing box: the hint on focus; a key that is no digit or backspace is dropped (false);
// on leaving a value outside 10 … 500 becomes 50 with a beep and the box takes the focus back
// (true).
void hsSpacingFocus(App& app);
bool hsSpacingKeyAccepted(int keyAscii);
bool hsSpacingLeft(App& app, HsWindowState& w);

// What HSOpen needs of the windows: the drawing window shown in its double-size view and the
// palette docked at the top of the tool column.
class HsEditorWindows {
  public:
    virtual ~HsEditorWindows() = default;
    virtual void openEditorWindows() = 0;
};

// HSOpen: the editor on floor 1 with the guide-line rectangle, the floor drawn and labelled.
void HSOpen(App& app, HsEditorWindows& windows);

}  // namespace brak
