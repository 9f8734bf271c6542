// The room tool window's logic: the four tool rows ("室名設定", "階段設定", "部屋削除",
// "室番設定"), the room-name list with its diagonal or triangle input, the stair kinds, and the
// prompt. The window only shows this state and forwards its events here.
#pragma once

#include <functional>

#include "core/app.h"
#include "plan/room_allocation.h"

namespace brak {

struct HeyaWindowState {
    HeyaPalette palette;  // what the click handler reads
    int option = 0;       // the selected Option1 row 0 … 3
    int stairKind = 0;    // the selected Option4 picture 0 … 5
};

// The captions of Option1(0) … (3).
const std::array<const char*, 4>& heyaOptionCaptions();

// Form_Load: the menus of the room mode, the lists at "和室", "上り", "なし", and the first tool.
void heyaFormLoad(App& app, HeyaWindowState& w);
// Form_Unload: the tick of 部屋割付設定 off and the menus of no open tool window.
void heyaFormUnload(App& app);
// Option1_Click(k).
void heyaOptionClick(App& app, HeyaWindowState& w, int k);
// A room chosen in Combo1, and the diagonal or triangle input chosen (Option2).
void heyaRoomChosen(App& app, HeyaWindowState& w, int index);
void heyaInputStyleChosen(App& app, HeyaWindowState& w, bool triangle);
// Option4_Click(k): a stair kind, effective while "階段設定" is chosen.
void heyaStairKindClick(App& app, HeyaWindowState& w, int k);
// Text1_KeyPress: the digits and the erase key pass.
bool heyaStepKeyAccepted(int keyAscii);

}  // namespace brak
