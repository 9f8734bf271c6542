// Rules of the input dialogs.
#include "core/input_dialog_logic.h"

#include "core/app.h"

#include <cmath>

#include "common/vb_format.h"
#include "common/vb_types.h"

namespace brak {

std::string sojinInitial(const std::string& dlgText) {
    std::string out;
    for (char c : dlgText)
        if (c != ' ') out += c;
    return out;
}

std::string sojinAnswer(const std::string& dlgText) {
    return dlgText.empty() ? "0" : dlgText;
}

bool sojinAccepts(char32_t c) {
    // Code 8 is the backspace character; without it the user could not correct a typed digit.
    return (c >= U'0' && c <= U'9') || c == 8;
}

std::array<bool, 5> kaiFloorsEnabled(int curFloor, int floorCount) {
    std::array<bool, 5> on{};
    // Floors count from 1 and the array from 0: with floor 2 current in a set of 3, only elements
    // 0 and 2 are true.
    for (int floor = 1; floor <= 5; ++floor)
        on[static_cast<size_t>(floor - 1)] = floor != curFloor && floor <= floorCount;
    return on;
}

std::optional<std::string> dansuAnswer(const std::string& text) {
    double n = 0;
    if (!text.empty()) {
        double v = vb::Val(text);
        // The range is tested after rounding, with halves going to the even number: 1.5 answers 2,
        // while 0.5 becomes 0 and 19.5 becomes 20, both refused. A value that is not finite
        // becomes 0 and is refused too.
        n = std::isfinite(v) ? vb::roundHalfEven(v) : 0;
    }
    if (n < 1 || n > 19) return std::nullopt;
    return vb::Str(n);
}

void reportUnencodableText(App& app, const std::string& characters) {
    vb::MessageRequest m;
    m.text = "入力できない文字「" + characters + "」は除きました｡";
    m.title = "確認";
    m.icon = vb::Icon::Exclamation;
    app.ask(m);
}

}  // namespace brak
