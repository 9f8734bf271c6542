// The plan tool window's logic: tools, sizes, area reset, prompts and closing.
#include <gtest/gtest.h>

#include "plan/heim_palette.h"
#include "support/test_app.h"

using namespace brak;
using vb::Answer;

namespace {

// Fixture that opens the tool window on emptied plan tables, with tool 0 chosen. `t` must stay the
// first member, since `app` and `s` are references into it and members are initialised in
// declaration order.
struct Palette {
    testing_support::TestApp t;
    App& app = t.app;
    AppState& s = t.s();
    HeimWindowState w;
    Palette() {
        emptyPlanTables(s);
        s.EditMode = 0;
        heimFormLoad(app, w);
        heimOptionClick(app, w, 0);
    }
};

}  // namespace

TEST(HeimPalette, OpensOnTheGuideRectangle) {
    Palette p;
    EXPECT_EQ(p.s.InputItem, 0);
    EXPECT_EQ(p.s.PickStyle, 2);
    EXPECT_EQ(p.app.main.Msg, "対角の始点を指示してください。");
    EXPECT_EQ(p.s.PaletteKind, 1);
    EXPECT_TRUE(p.app.main.checked["Fmenu21"]);
    EXPECT_TRUE(p.app.main.isEnabled("Emenu1"));
}

// The expected item is the row's first item plus the index: the rows start at 0, 3, 11, 21 and 28,
// so row 4, index 5 gives 33. The pick style follows no such sum and is listed for each case.
TEST(HeimPalette, ListEntriesChooseToolAndPickStyle) {
    Palette p;
    struct Case {
        int row, index, item, style;
    };
    for (Case c : {Case{3, 3, 24, 0},
                   {4, 4, 32, 1},
                   {4, 5, 33, 1},
                   {4, 10, 38, 1},
                   {4, 0, 28, 3},
                   {4, 3, 31, 3},
                   {1, 6, 9, 1},
                   {0, 2, 2, 4},
                   {2, 0, 11, 0},
                   {2, 9, 20, 0},
                   {2, 3, 14, 5}}) {
        heimComboClick(p.app, p.w, c.row, c.index);
        EXPECT_EQ(p.s.InputItem, c.item) << c.row << "/" << c.index;
        EXPECT_EQ(p.s.PickStyle, c.style) << c.row << "/" << c.index;
    }
    // The loop ended on row 2, so this makes row 3 the active tool again, which the repeated
    // choice below depends on.
    heimComboClick(p.app, p.w, 3, 3);
    EXPECT_EQ(p.app.main.Msg, "内障子を付ける引違戸を指示してください。");
    // Choosing the active tool again keeps a pick in progress.
    p.s.PickPhase = 1;
    heimOptionClick(p.app, p.w, 3);
    EXPECT_EQ(p.s.PickPhase, 1);
}

TEST(HeimPalette, ColumnPreviewSizes) {
    Palette p;
    heimComboClick(p.app, p.w, 2, 1);  // 半柱縦
    EXPECT_FLOAT_EQ(p.s.PickX(1), 1);
    EXPECT_FLOAT_EQ(p.s.PickX(2), 1);
    // Half of 105 mm at 96 units to 1820 mm, about 2.77.
    EXPECT_NEAR(p.s.PickY(1), 105.0 * 96 / 1820 / 2, 1e-5);
    EXPECT_FALSE(p.w.sizeRowEnabled[0]);
    // Typed before the tool is chosen, because the preview is checked straight after that click:
    // 300 * 96 / 1820 / 2 = 7.912 both ways.
    p.w.palette.sizeText[0] = "300";
    heimComboClick(p.app, p.w, 2, 6);  // ○型柱
    EXPECT_NEAR(p.s.PickX(1), 7.912, 1e-3);
    EXPECT_NEAR(p.s.PickY(2), 7.912, 1e-3);
    EXPECT_EQ(p.w.sizeCaption[0], "直径");
    EXPECT_EQ(p.w.sizeCaption[1], "");
    EXPECT_TRUE(p.w.sizeRowEnabled[0]);
    EXPECT_FALSE(p.w.sizeRowEnabled[1]);
}

TEST(HeimPalette, AreaToolAsksBeforeResetAndLeavingRedraws) {
    Palette p;
    heimOptionClick(p.app, p.w, 8);
    EXPECT_TRUE(p.t.fakes.messages.shown.empty());  // nothing to reset
    EXPECT_EQ(p.app.main.Msg, "");
    // A floor area other than zero is what makes the next entry into the area tool ask.
    p.s.FloorArea(1) = 12.5f;
    // Emptied so that `front()` below is the first call made by leaving the tool.
    p.t.canvas.clear();
    heimOptionClick(p.app, p.w, 1);  // leaving the area tool redraws the plan
    EXPECT_EQ(p.t.canvas.calls.front(), "cls");
    p.t.fakes.messages.answers = {Answer::No};
    heimOptionClick(p.app, p.w, 8);
    EXPECT_EQ(p.t.fakes.messages.shown.back().text, "現在の面積を初期化しますか？");
    EXPECT_FLOAT_EQ(p.s.FloorArea(1), 12.5f);
    EXPECT_EQ(p.app.main.Label2_5, " 1階 12.50㎡");
    // Moves off the area tool so that the next click enters it afresh and asks again.
    heimOptionClick(p.app, p.w, 7);
    EXPECT_EQ(p.app.main.Msg, "");
    p.t.fakes.messages.answers = {Answer::Yes};
    heimOptionClick(p.app, p.w, 8);
    EXPECT_FLOAT_EQ(p.s.FloorArea(1), 0);
    EXPECT_EQ(p.app.main.Label2_5, " 1階 0.00㎡");
}

TEST(HeimPalette, SizeFieldsAndClosing) {
    Palette p;
    EXPECT_TRUE(heimSizeKeyAccepted('7'));
    // 8 is the backspace character, which must pass for the field to be editable.
    EXPECT_TRUE(heimSizeKeyAccepted(8));
    EXPECT_FALSE(heimSizeKeyAccepted('a'));
    heimSizeFocus(p.app);
    EXPECT_EQ(p.app.main.Msg, "柱サイズ(10～999mm)を入れて下さい。");
    p.w.palette.sizeText[1] = "5";
    int beeps = p.t.fakes.messages.beeps;
    // Returns the index of the first field outside 10 to 999, or -1 when both are valid; each bad
    // field is set to 100 with one beep.
    EXPECT_EQ(heimSizeLeft(p.app, p.w), 1);
    EXPECT_EQ(p.w.palette.sizeText[1], "100");
    EXPECT_EQ(p.t.fakes.messages.beeps, beeps + 1);
    EXPECT_EQ(heimSizeLeft(p.app, p.w), -1);
    // Both fields in fault: both are put right, the first takes the focus.
    p.w.palette.sizeText[0] = "";
    // One past the upper limit, while the other field is empty.
    p.w.palette.sizeText[1] = "1000";
    beeps = p.t.fakes.messages.beeps;
    EXPECT_EQ(heimSizeLeft(p.app, p.w), 0);
    EXPECT_EQ(p.w.palette.sizeText[0], "100");
    EXPECT_EQ(p.w.palette.sizeText[1], "100");
    EXPECT_EQ(p.t.fakes.messages.beeps, beeps + 2);

    heimFormUnload(p.app);
    EXPECT_FALSE(p.app.main.checked["Fmenu21"]);
}
