// The detailed-plan palette's logic: the tool and rubber band of each choice, the prompts of
// every pick step, the spacing box and the closing question.
#include <gtest/gtest.h>

#include "detail/edit_palette.h"
#include "detail_fixture.h"

using namespace brak;
using detail_test::Editor;

namespace {

struct Palette : Editor {
    HsWindowState w{palette};
    Palette() { hsFormLoad(app, w); }
};

}  // namespace

TEST(DetailPalette, Prompts) {
    struct Case {
        int item, phase;
        const char* text;
    };
    const Case cases[] = {
        {kHsGuideBox, 0, "表示領域の対角の始点"},
        {kHsGuideBox, 2, "表示領域の対角の終点"},
        {kHsGuideLine, 1, "線の終点"},
        {kHsCircle, 1, "円の外周点"},
        {kHsArc, 0, "円弧の始点"},
        {kHsArc, 1, "円弧の終点"},
        {kHsArc, 2, "円弧の中間点"},
        {kHsHatchFirst + 1, 0, "表示領域の対角の始点"},
        {kHsText, 2, "文字を表示させる左側の下端を"},
        {kHsDimensionLine, 2, "寸法線の引出線を延ばす位置"},
        {kHsDimensionFigures, 0, "寸法の表示位置の中心の下端"},
        {kHsDimensionFigures, 1, "寸法の表示方向"},
        {kHsPointDelete, 0, "削除する線"},
        {kHsRangeDelete, 1, "削除領域の対角の終点"},
        {kHsCutOut, 0, "切取り領域の対角の始点"},
        {kHsSymbolPlace, 0, "登録記号の表示領域の 1点目"},
        {99, 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(hsPromptText(c.item, c.phase), c.text) << c.item;
    Editor m;
    m.s.InputItem = kHsText;
    HSMsg(m.app);
    EXPECT_EQ(m.app.main.Msg, "◎文字を表示させる左側の下端をを指示して下さい。");
    m.s.InputItem = 77;
    HSMsg(m.app);
    EXPECT_EQ(m.app.main.Msg, "");
}

TEST(DetailPalette, ToolChoices) {
    Palette p;
    EXPECT_EQ(p.w.tool, 0);
    // Hatching first: tool 12 (no pattern chosen yet), rectangle band.
    hsOption1Click(p.app, p.w, 2);
    EXPECT_EQ(p.s.InputItem, 12);
    EXPECT_EQ(p.s.PickStyle, kPickRect);
    hsOption3Click(p.app, p.w, 0);
    EXPECT_EQ(p.s.InputItem, 9);
    // A line kind chosen while hatching is current selects 装飾線入力 with it.
    hsOption2Click(p.app, p.w, 3);
    EXPECT_EQ(p.w.tool, 1);
    EXPECT_EQ(p.s.InputItem, kHsRectangle);
    EXPECT_EQ(p.s.PickStyle, kPickRect);
    // Back to hatching and then 装飾線入力 again: the rectangle is current.
    hsOption1Click(p.app, p.w, 2);
    hsOption1Click(p.app, p.w, 1);
    EXPECT_EQ(p.s.InputItem, kHsRectangle);
    // Choosing the current kind again keeps the pick step.
    p.s.PickPhase = 1;
    hsOption2Click(p.app, p.w, 3);
    EXPECT_EQ(p.s.PickPhase, 1);
    // The arc with its three-point band, the circle with PickX(2) cleared.
    hsOption2Click(p.app, p.w, 5);
    EXPECT_EQ(p.s.PickStyle, kPickThreePoint);
    p.s.PickX(2) = 9;
    hsOption2Click(p.app, p.w, 4);
    EXPECT_EQ(p.s.PickStyle, kPickCircle);
    EXPECT_EQ(p.s.PickX(2), 0);
    // Guide shapes through the list.
    hsCombo1Click(p.app, p.w, 2);
    EXPECT_EQ(p.w.tool, 0);
    EXPECT_EQ(p.s.InputItem, kHsGuideCircle);
    EXPECT_EQ(p.s.PickStyle, kPickCircle);
    // The fixed tools.
    const int bands[6] = {kPickNone, kPickThreePoint, kPickLine, kPickNone, kPickRect, kPickRect};
    for (int k = 3; k <= 8; ++k) {
        hsOption1Click(p.app, p.w, k);
        EXPECT_EQ(p.s.InputItem, kHsText + k - 3);
        EXPECT_EQ(p.s.PickStyle, bands[k - 3]);
    }
    EXPECT_EQ(p.app.main.Msg, "◎切取り領域の対角の始点を指示して下さい。");
}

TEST(DetailPalette, SymbolChoiceOpensThePickerFirst) {
    Palette p;
    int opened = 0;
    p.w.openSymbolPicker = [&](App&, HsWindowState&) { ++opened; };  // cancelled
    hsOption1Click(p.app, p.w, 9);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(p.palette.symbolCaption.empty());
    EXPECT_NE(p.s.InputItem, kHsSymbolPlace);
    // A choice: the placement armed with its box.
    p.w.openSymbolPicker = [&](App& a, HsWindowState& w) {
        w.palette.symbolCaption = "01洋便器  ";
        hsOption1Click(a, w, 9);
    };
    hsOption1Click(p.app, p.w, 9);
    EXPECT_EQ(p.s.InputItem, kHsSymbolPlace);
    EXPECT_EQ(p.s.PickStyle, kPickPlacementBox);
    EXPECT_EQ(p.app.main.Msg, "◎登録記号の表示領域の 1点目を指示して下さい。");
}

TEST(DetailPalette, SpacingBoxAndClosingQuestion) {
    struct Case {
        const char* typed;
        const char* shown;
        bool refused;
    };
    for (const Case& c : {Case{"5", "50", true}, Case{"", "50", true}, Case{"500", "500", false},
                          Case{"10", "10", false}}) {
        Palette p;
        p.palette.spacing = c.typed;
        EXPECT_EQ(hsSpacingLeft(p.app, p.w), c.refused);
        EXPECT_EQ(p.palette.spacing, c.shown);
        EXPECT_EQ(p.t.fakes.messages.beeps, c.refused ? 1 : 0);
    }
    EXPECT_TRUE(hsSpacingKeyAccepted('7'));
    EXPECT_TRUE(hsSpacingKeyAccepted(8));
    EXPECT_FALSE(hsSpacingKeyAccepted('a'));
    Palette p;
    hsSpacingFocus(p.app);
    EXPECT_EQ(p.app.main.Msg, "線の間隔サイズ(10～500mm)を入れて下さい。");
    p.t.fakes.messages.answers = {vb::Answer::No};
    EXPECT_FALSE(hsFormUnload(p.app));
    EXPECT_EQ(p.t.fakes.messages.shown.back().text, "終了してよろしいですか？");
    EXPECT_EQ(p.t.fakes.messages.shown.back().title, "MorvanePro の終了");
    EXPECT_EQ(p.t.fakes.messages.shown.back().defaultButton, 2) << "Enter keeps the plan";
    EXPECT_EQ(p.s.CloseOk, 0);
    p.t.fakes.messages.answers = {vb::Answer::Yes};
    EXPECT_TRUE(hsFormUnload(p.app));
    EXPECT_EQ(p.s.CloseOk, 1);
}
