// Prompts of plan input.
#include "plan/heim_prompt.h"

namespace brak {

namespace {

// Builds the instruction line for a plan tool from three pieces: what is being drawn, which point
// comes next and a fixed ending. The item number picks a row of texts, and the pick phase then
// picks the step within that row. An item without a row has a null object and ends up as an empty
// string.
struct Prompt {
    const char* object;
    const char* phase0;
    const char* phase1;
    const char* phase2;
};

// Object part and the step part by phase; a prompt without step parts is a whole text.
Prompt promptFor(int item) {
    if (item == 0) return {"対角の", "始点", "終点", "終点"};
    if (item == 1) return {"線の", "始点", "終点", "終点"};
    if (item == 2) return {"円の", "中心点", "半径の位置", "半径の位置"};
    if (item >= 3 && item <= 10) return {"壁の", "始点", "終点", "終点"};
    if (item >= 11 && item <= 20) return {"柱の入力位置", "", "", ""};
    if ((item >= 21 && item <= 23) || (item >= 25 && item <= 27))
        return {"引違戸の", "始点", "終点", "終点"};
    // Item 24 sits inside the 21 to 27 range, so the test above leaves it out.
    if (item == 24) return {"内障子を付ける", "引違戸", "方向", "方向"};
    if (item == 28 || item == 34) return {"片引戸の", "引込み側", "終点", "開き勝手の方向"};
    if (item == 29 || item == 35) return {"折り戸の", "吊り元側", "終点", "前側の方向"};
    if (item == 30 || item == 36) return {"ドアの", "丁番の取付け側", "終点", "開き勝手の方向"};
    if (item == 31 || item == 37) return {"両開ドアの", "始点", "終点", "開き勝手の方向"};
    if (item == 32 || item == 38) return {"フィックスの", "始点", "終点", "終点"};
    if (item == 33) return {"シャッターの", "始点", "終点", "終点"};
    if (item == 39) return {"登録記号を入れる位置", "", "", ""};
    if (item == 40) return {"削除するもの", "", "", ""};
    return {nullptr, nullptr, nullptr, nullptr};
}

}  // namespace

std::string heimPromptText(int inputItem, int pickPhase) {
    Prompt p = promptFor(inputItem);
    if (!p.object) return {};
    // Phases past 1 share the last step: item 28 at phase 2 asks for 開き勝手の方向.
    const char* step = pickPhase <= 0 ? p.phase0 : pickPhase == 1 ? p.phase1 : p.phase2;
    return std::string(p.object) + step + "を指示してください。";
}

}  // namespace brak
