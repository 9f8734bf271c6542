// The symbol tool window's logic: the tools it arms, the hatch spacing, the symbol choice.
#include <gtest/gtest.h>

#include "core/click_dispatch.h"
#include "kigo_support.h"
#include "plan/kigo_palette.h"

using namespace brak;
using kigo_test::Symbols;

namespace {

struct Window : Symbols {
    KigoWindowState w{tools.kigo};
    int pickerOpened = 0;
    Window() {
        w.kigoInput = [this](App& a) { KigoInput(a, tools); };
        w.openSymbolPicker = [this](App&, KigoWindowState& st) {
            ++pickerOpened;
            st.palette.symbolCaption = "02";
            st.palette.angleCaption = "90";
        };
        kigoFormLoad(app, w);
    }
};

}  // namespace

TEST(KigoPalette, LoadArmsTheSolidLine) {
    Window m;
    EXPECT_EQ(m.s.InputItem, kKigoSolidLine);
    EXPECT_EQ(m.s.PickStyle, kPickLine);
    EXPECT_EQ(m.s.PaletteKind, kPaletteKigo);
    EXPECT_EQ(m.s.CgPanelMode, 0);
    EXPECT_TRUE(m.app.main.checked["Fmenu23"]);
    EXPECT_EQ(m.w.palette.angleCaption, "0");
    // Its instruction is on the message line at once, before the pointer moves.
    EXPECT_EQ(m.app.main.Msg, "線の始点を指示してください。");
}

TEST(KigoPalette, ToolsLineKindsAndPatterns) {
    struct Case {
        int tool, lineKind, hatch, item, style;
    } cases[] = {
        {0, 3, 0, kKigoRectangle, kPickRect},           {0, 4, 0, kKigoCircle, kPickCircle},
        {0, 5, 0, kKigoArc, kPickThreePoint},           {1, 0, 2, kKigoHatchFirst + 2, kPickRect},
        {3, 0, 0, kKigoDimensionLine, kPickThreePoint}, {4, 0, 0, kKigoDimensionFigures, kPickLine},
        {5, 0, 0, kKigoPointDelete, kPickNone},         {7, 0, 0, kKigoCutOut, kPickRect},
        {9, 0, 0, kItemBitmapRegion, kPickRect},
    };
    for (const Case& c : cases) {
        Window m;
        if (c.tool == 0) {
            kigoLineKindClick(m.app, m.w, c.lineKind);
        } else if (c.tool == 1) {
            kigoHatchClick(m.app, m.w, c.hatch);
        } else {
            kigoToolClick(m.app, m.w, c.tool);
        }
        EXPECT_EQ(m.s.InputItem, c.item) << c.tool << c.lineKind;
        EXPECT_EQ(m.s.PickStyle, c.style) << c.tool << c.lineKind;
        EXPECT_EQ(m.w.tool, c.tool);
    }
}

TEST(KigoPalette, TheActiveToolChosenAgainKeepsItsPicks) {
    Window m;
    kigoToolClick(m.app, m.w, 6);
    m.s.PickPhase = 1;
    kigoToolClick(m.app, m.w, 6);
    EXPECT_EQ(m.s.PickPhase, 1);
    kigoToolClick(m.app, m.w, 5);
    EXPECT_EQ(m.s.PickPhase, 0);
    EXPECT_EQ(m.app.main.Msg, "削除する記号を指示してください。");
}

TEST(KigoPalette, HatchSpacingField) {
    struct Case {
        std::string typed, kept;
        bool back;
    } cases[] = {{"5", "50", true}, {"500", "500", false}, {"", "50", true}, {"10", "10", false}};
    for (const Case& c : cases) {
        Window m;
        kigoSpacingFocus(m.app);
        EXPECT_EQ(m.app.main.Msg, "間隔サイズ(10～500mm)を入れて下さい。");
        m.w.palette.hatchSpacing = c.typed;
        EXPECT_EQ(kigoSpacingLeft(m.app, m.w), c.back) << c.typed;
        EXPECT_EQ(m.w.palette.hatchSpacing, c.kept);
        EXPECT_EQ(m.app.main.Msg, "");
    }
}

TEST(KigoPalette, RegisteredSymbolToolOpensThePickerFirstThenLoads) {
    Window m;
    kigoToolClick(m.app, m.w, 8);
    EXPECT_EQ(m.pickerOpened, 1);
    EXPECT_EQ(m.s.InputItem, kKigoSymbolPlace);
    EXPECT_EQ(m.s.PickStyle, kPickPlacementBox);
    EXPECT_EQ(m.app.main.Msg, "登録記号を入れる位置を指示してください。");
    kigoToolClick(m.app, m.w, 8);  // a symbol is chosen: no picker
    EXPECT_EQ(m.pickerOpened, 1);
    kigoLibraryClick(m.app, m.w, 1);  // the other library: choose again
    EXPECT_EQ(m.pickerOpened, 2);
    EXPECT_FALSE(m.w.palette.standardSymbols);
}
