// The room-allocation mode: its click handler HeyaInput (rooms of every kind with their lines,
// tatami mats and names, room numbers, range deletion and stairs) and its prompt HeyaMsg.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/app.h"

namespace brak {

// What the room tool window holds that the click handler reads at a click. The tool window
// writes these; the handler never reads widgets.
struct HeyaPalette {
    int roomListIndex = 0;        // Combo1: the room-name list entry 0 … 19
    bool triangle = false;        // Option2(1) "三角" (else "対角")
    bool roomText = true;         // Option3(0) "あり" of the frame "室文字"
    bool downward = false;        // Combo2 "下り" (else "上り")
    std::string firstStep = "1";  // Text1, labelled "段目"
    int roomNumberIndex = 0;      // Combo3: "なし", "Ａ１" … "Ｈ９" (0 … 72)
    // Shows the step-count dialog FormDansu modally; it reads and leaves its value in DlgText.
    std::function<void(App&)> askStepCount;
};

// Tools of the mode (InputItem): 0 … 19 rooms by list entry, then these.
constexpr int kItemStairFirst = 20;  // 20 … 25: the six stair kinds
constexpr int kItemStairLast = 25;
constexpr int kItemRoomDelete = 26;
constexpr int kItemRoomNumber = 27;

constexpr int kRoomListEntries = 20;
// The room-name list "和室" … "その他" and the room kind of each entry.
const std::array<const char*, kRoomListEntries>& roomListEntries();
int roomKindOfListIndex(int index);

// Combo3: "なし", then "Ａ１" … "Ｈ９"; the room number code of an entry (0, 11 … 89).
const std::array<std::string, 73>& roomNumberEntries();
int roomNumberCode(int index);

// The instruction for a tool, pick style and pick phase, without its ending.
std::string heyaPromptText(int inputItem, int pickStyle, int pickPhase);
// HeyaMsg: the instruction with its ending "を指示して下さい。" into the message line.
void HeyaMsg(App& app);

// HeyaInput: one completed pick sequence of the room mode.
void HeyaInput(App& app, HeyaPalette& palette);

}  // namespace brak
