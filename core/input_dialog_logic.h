// The rules of the small input dialogs that hand their value through DlgText: the dimension
// box's blanks and empty answer, the floor buttons of the floor-copy question and the stair
// step count.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace brak {

// SojinShow before the dialog: every half-width blank removed.
std::string sojinInitial(const std::string& dlgText);
// SojinShow after the dialog: an empty answer (cancelled or an empty box) becomes "0".
std::string sojinAnswer(const std::string& dlgText);
// After the text dialog: the characters of a typed text that have no code page 932 code were
// left out of what a drafting editor stored; tells the user which ("確認").
class App;
void reportUnencodableText(App& app, const std::string& characters);

// Characters the dimension box takes from the keyboard: the digits 0 to 9 and the erase-left key.
bool sojinAccepts(char32_t c);

// FormKai: floor buttons 1 to 5 enabled, except the current floor and floors above the set's.
std::array<bool, 5> kaiFloorsEnabled(int curFloor, int floorCount);

// FormDansu OK: the step count 1 to 19 as " 7" ("段" text with its sign blank), or nothing when
// the text is empty, unreadable or out of range.
std::optional<std::string> dansuAnswer(const std::string& text);

}  // namespace brak
