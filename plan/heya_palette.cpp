// The room tool window's logic.
#include "plan/heya_palette.h"

#include "core/click_dispatch.h"
#include "core/menu_states.h"
#include "render/views.h"

namespace brak {

namespace {

// RoomToolApply: the room of the list with the chosen input style.
void roomToolApply(App& app, HeyaWindowState& w) {
    AppState& s = app.s;
    const int tool = w.palette.roomListIndex;
    const int style = w.palette.triangle ? kPickThreePoint : kPickRect;
    if (s.InputItem == tool && s.PickStyle == style) return;
    Croff(app);
    s.PickPhase = 0;
    s.PickStyle = style;
    s.InputItem = tool;
}

void setTool(App& app, int item, int style) {
    AppState& s = app.s;
    if (s.InputItem == item) return;
    Croff(app);
    s.PickStyle = style;
    s.PickPhase = 0;
    s.InputItem = item;
}

void chooseRoomRow(App& app, HeyaWindowState& w) {
    if (w.option != 0) heyaOptionClick(app, w, 0);
    roomToolApply(app, w);
    HeyaMsg(app);  // the prompt follows the input style at once
}

}  // namespace

const std::array<const char*, 4>& heyaOptionCaptions() {
    static const std::array<const char*, 4> kCaptions{"室名設定", "階段設定", "部屋削除",
                                                      "室番設定"};
    return kCaptions;
}

void heyaFormLoad(App& app, HeyaWindowState& w) {
    AppState& s = app.s;
    paletteOpened(app, kModeRooms);
    w.palette.roomListIndex = 0;
    w.palette.downward = false;
    w.palette.roomNumberIndex = 0;
    w.option = 0;
    s.HeyaRoomNumberOption = 0;
    if (s.CrossShown == 1) Croff(app);
    s.InputItem = 0;
    s.PickStyle = kPickRect;
    s.PickPhase = 0;
    HeyaMsg(app);  // the first tool's instruction at once
}

void heyaFormUnload(App& app) {
    // The closing question, when the main window closes, is the main window's; a mode change
    // closes the palette without one.
    app.s.HeyaRoomNumberOption = 0;
    paletteClosed(app, kModeRooms);
}

void heyaOptionClick(App& app, HeyaWindowState& w, int k) {
    AppState& s = app.s;
    w.option = k;
    s.HeyaRoomNumberOption = k == 3 ? 1 : 0;
    if (s.InputItem == kItemZoomWindow) CmdRestore(app);
    const int before = s.InputItem;
    switch (k) {
        case 0:
            roomToolApply(app, w);
            break;
        case 1:
            heyaStairKindClick(app, w, w.stairKind);
            break;
        case 2:
            setTool(app, kItemRoomDelete, kPickRect);
            break;
        case 3:
            if (s.InputItem != kItemRoomNumber) {
                setTool(app, kItemRoomNumber, kPickNone);
                PlanRedraw(app);  // the room names and numbers in place of the drafting
            }
            break;
        default:
            break;
    }
    if (before == kItemRoomNumber && s.InputItem != kItemRoomNumber) PlanRedraw(app);
    HeyaMsg(app);
}

void heyaRoomChosen(App& app, HeyaWindowState& w, int index) {
    w.palette.roomListIndex = index;
    chooseRoomRow(app, w);
}

void heyaInputStyleChosen(App& app, HeyaWindowState& w, bool triangle) {
    w.palette.triangle = triangle;
    chooseRoomRow(app, w);
}

void heyaStairKindClick(App& app, HeyaWindowState& w, int k) {
    w.stairKind = k;
    if (w.option != 1) return;
    setTool(app, kItemStairFirst + k, kPickThreePoint);
}

bool heyaStepKeyAccepted(int keyAscii) {
    return (keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8;
}

}  // namespace brak
