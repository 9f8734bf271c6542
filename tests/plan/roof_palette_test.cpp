// The roof tool window's logic: tools and roof bases, the number boxes, and the kind dialog.
#include <gtest/gtest.h>

#include "core/click_dispatch.h"
#include "plan/roof_palette.h"
#include "support/test_app.h"

using namespace brak;

namespace {

struct RoofPalette {
    testing_support::TestApp t;
    App& app = t.app;
    AppState& s = t.s();
    YaneWindowState w;
    RoofPalette() {
        emptyPlanTables(s);
        s.YaneLine.ReDim({{1, 1}, {1, 10}, {1, kYaneLineMax}});
        s.EditMode = kModeRoof;
        YaneAryInit(s);
        yaneFormLoad(app, w);
    }
};

}  // namespace

TEST(RoofPalette, LoadsOnTheEaveRangeTool) {
    RoofPalette p;
    EXPECT_EQ(p.w.palette.text, (std::array<std::string, 4>{"3000", "910", "4.0", "3000"}));
    EXPECT_EQ(p.s.InputItem, kYaneEaveRange);
    EXPECT_EQ(p.s.PickStyle, kPickRect);
    EXPECT_EQ(p.s.PaletteKind, kPaletteYane);
    EXPECT_TRUE(p.app.main.checked["Fmenu24"]);
    EXPECT_FALSE(p.app.main.isEnabled("Vmenu8"));
    EXPECT_FALSE(p.w.palette.kindChangeEnabled);
    yaneFormUnload(p.app);
    EXPECT_FALSE(p.app.main.checked["Fmenu24"]);
}

TEST(RoofPalette, ToolsAndRoofBases) {
    RoofPalette p;
    struct Case {
        int option, base, item, style;
    };
    for (Case c : {Case{1, 0, 1, kPickLine}, Case{2, 0, 2, kPickLine}, Case{3, 1, 4, kPickPolyline},
                   Case{3, 3, 6, kPickPolyline}, Case{4, 0, 7, kPickNone}, Case{5, 0, 8, kPickNone},
                   Case{6, 2, 9, kPickRect}, Case{0, 0, 0, kPickRect}}) {
        p.w.palette.roofBase = c.base;
        yaneOptionClick(p.app, p.w, c.option);
        EXPECT_EQ(p.s.InputItem, c.item) << c.option;
        EXPECT_EQ(p.s.PickStyle, c.style) << c.option;
    }
    // The active tool chosen again keeps its picks; only the prompt is written again.
    yaneOptionClick(p.app, p.w, 3);
    p.s.PickPhase = 2;
    yaneOptionClick(p.app, p.w, 3);
    EXPECT_EQ(p.s.PickPhase, 2);
    EXPECT_EQ(p.app.main.Msg, "◎屋根の線の 3点目を指示して下さい｡");
    // 陸屋根 chosen while 屋根入力 is active: item 6 and no pitch row.
    yaneBaseChosen(p.app, p.w, 3);
    EXPECT_EQ(p.s.InputItem, kYaneFlat);
    EXPECT_EQ(p.s.PickPhase, 0);
    EXPECT_FALSE(p.w.pitchShown);
    EXPECT_EQ(p.w.heightCaption, "桁高");
    yaneBaseChosen(p.app, p.w, 1);
    EXPECT_TRUE(p.w.ridgeBoxShown);
    EXPECT_EQ(p.w.heightCaption, "棟高");
    // A zoom window pending: the saved tool comes back first.
    p.s.SavedCmd(1) = kYaneDeleteFace;
    p.s.SavedCmd(2) = kPickNone;
    p.s.InputItem = kItemZoomWindow;
    yaneOptionClick(p.app, p.w, 5);
    EXPECT_EQ(p.s.InputItem, kYaneDeleteFace);
}

TEST(RoofPalette, NumberBoxesKeepTheirRanges) {
    struct Case {
        int box;
        const char* typed;
        bool refused;
        const char* shown;
    };
    for (Case c :
         {Case{1, "", false, "0"}, Case{1, "2001", true, "910"}, Case{2, "1", false, "1.0"},
          Case{2, "16.5", false, "16.5"}, Case{2, "16.6", true, "4.0"}, Case{2, "0.9", true, "4.0"},
          Case{2, "1.2.3", false, "1.2"}, Case{0, "", true, "3000"},
          Case{0, "20000", false, "20000"}, Case{3, "1499", true, "3000"}}) {
        RoofPalette p;
        yaneOptionClick(p.app, p.w, 6);
        p.w.palette.text[static_cast<size_t>(c.box)] = c.typed;
        const int beeps = p.t.fakes.messages.beeps;
        EXPECT_EQ(yaneTextLeft(p.app, p.w, c.box), c.refused) << c.box << c.typed;
        EXPECT_EQ(p.w.palette.text[static_cast<size_t>(c.box)], c.shown) << c.box << c.typed;
        EXPECT_EQ(p.t.fakes.messages.beeps, beeps + (c.refused ? 1 : 0));
        // A refused value falls back to the eave range tool.
        EXPECT_EQ(p.s.InputItem, c.refused ? kYaneEaveRange : kYaneBulk);
    }
    EXPECT_TRUE(yaneTextKeyAccepted(2, '.'));
    EXPECT_FALSE(yaneTextKeyAccepted(0, '.'));
    EXPECT_FALSE(yaneTextKeyAccepted(1, 'a'));
    EXPECT_TRUE(yaneTextKeyAccepted(3, 8));
}

TEST(RoofKindDialog, OffersTheKindsOfTheSameFamily) {
    struct Case {
        int code;
        const char* current;
        std::array<bool, 7> enabled;
        int selected;
    };
    const bool T = true, F = false;
    for (Case c :
         {Case{1, "鼻隠し", {F, T, T, F, F, F, F}, 1}, Case{2, "破風", {F, F, F, F, T, T, T}, 4},
          Case{3, "棟", {T, F, T, F, F, F, F}, 0}, Case{4, "隅棟", {F, F, F, T, F, T, T}, 3},
          Case{5, "入隅", {F, F, F, T, T, F, T}, 3}, Case{6, "壁付", {T, T, F, F, F, F, F}, 0},
          Case{7, "昇壁付", {F, F, F, T, T, T, F}, 3}}) {
        YaneKindChoice k = yaneKindChoice(c.code);
        EXPECT_EQ(k.current, c.current);
        EXPECT_EQ(k.enabled, c.enabled) << c.code;
        EXPECT_EQ(k.selected, c.selected) << c.code;
    }
}

TEST(RoofKindDialog, ChangeKeepsTheGroupAndIsDisarmedByAToolChange) {
    RoofPalette p;
    const int line[9] = {1000, 1000, 4409, 3000, 1000, 4409, 301, 9101, 3300};
    for (int f = 1; f <= 9; ++f) p.s.YaneLine(1, f, 1) = line[f - 1];
    p.s.YaneCount(1, 1, 1) = 2;
    yaneOptionClick(p.app, p.w, 4);
    p.s.PickStyle = kPickNone;
    p.s.CursorX = 200;
    p.s.CursorY = 100;
    YaneInput(p.app, p.w.palette);
    ASSERT_TRUE(p.w.palette.kindChangeEnabled);
    yaneKindChange(p.app, p.w.palette, 1);  // 棟
    EXPECT_EQ(p.s.YaneLine(1, 7, 1), 303);
    EXPECT_EQ(p.s.DlgCode, kYaneRidge);
    EXPECT_EQ(p.w.palette.value[0], "棟");
    // Another tool: the button goes off and the dialog changes nothing any more.
    yaneOptionClick(p.app, p.w, 5);
    EXPECT_FALSE(p.w.palette.kindChangeEnabled);
    yaneKindChange(p.app, p.w.palette, 0);
    EXPECT_EQ(p.s.YaneLine(1, 7, 1), 303);
}
