// The instruction line of plan input: what to pick next for the current tool and pick phase.
#pragma once

#include <string>

namespace brak {

// "ドアの丁番の取付け側を指示してください。" for item 30 at phase 0; empty for the tools that
// show no prompt.
std::string heimPromptText(int inputItem, int pickPhase);

}  // namespace brak
