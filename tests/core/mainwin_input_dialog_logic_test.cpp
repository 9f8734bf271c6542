// Rules of the input dialogs that do not need a window.
#include <gtest/gtest.h>

#include "core/input_dialog_logic.h"

using namespace brak;

// Checks the rules for typed numbers and floor choices as plain functions, from the text or floor
// put in to the answer or the set of enabled buttons.
TEST(InputDialogLogic, DimensionBlanksAndEmptyAnswer) {
    EXPECT_EQ(sojinInitial(" 1 820 "), "1820");
    EXPECT_EQ(sojinInitial(""), "");
    EXPECT_EQ(sojinAnswer(""), "0");
    EXPECT_EQ(sojinAnswer("910"), "910");
    for (char32_t c : {U'-', U'.', U'a', U'１', U' '}) EXPECT_FALSE(sojinAccepts(c));
    // Character 8 is the backspace, which must pass or typing could not be corrected.
    for (char32_t c : {U'0', U'9', char32_t(8)}) EXPECT_TRUE(sojinAccepts(c));
}

TEST(InputDialogLogic, FloorButtons) {
    // On floor 2 of 3, buttons 1 and 3 are on: the current floor and those above the count are
    // off.
    auto on = kaiFloorsEnabled(2, 3);
    EXPECT_EQ(on, (std::array<bool, 5>{true, false, true, false, false}));
    on = kaiFloorsEnabled(1, 5);
    EXPECT_EQ(on, (std::array<bool, 5>{false, true, true, true, true}));
}

TEST(InputDialogLogic, StepCount) {
    for (const char* bad : {"0", "20", "abc", "1e9", "", "-3", "0.4"})
        EXPECT_FALSE(dansuAnswer(bad)) << bad;
    EXPECT_EQ(dansuAnswer("19"), " 19");
    // Halves go to the even number: 7.5 gives 8 and 6.5 gives 6.
    EXPECT_EQ(dansuAnswer("7.5"), " 8");
    EXPECT_EQ(dansuAnswer("6.5"), " 6");
    EXPECT_EQ(dansuAnswer("1"), " 1");
}
