// The elevation palette: the command, pick style and pick phase each choice arms, the
// spacing box, and the instruction line of each command and step.
#include <gtest/gtest.h>

#include "elevation/ritu_palette.h"
#include "ritu_support.h"

using namespace brak;
using ritu_test::Face;

namespace {

// Fixture that runs the palette handlers on a fresh application. The picker callback has to be in
// place before a test chooses the symbol tool. It counts its calls and leaves a caption, as if a
// symbol had been picked.
struct Palette : Face {
    RituWindowState w{palette};
    int pickerOpened = 0;
    Palette() {
        w.openSymbolPicker = [this](App&, RituWindowState& st) {
            ++pickerOpened;
            st.palette.symbolCaption = "01樹木";
        };
        rituFormLoad(app, w);
    }
    // Compares the three values a choice arms: the command number, how points are picked, and how
    // many picks are already in.
    void state(int item, int style, int phase) const {
        EXPECT_EQ(s.InputItem, item);
        EXPECT_EQ(s.PickStyle, style);
        EXPECT_EQ(s.PickPhase, phase);
    }
};

}  // namespace

TEST(RituPalette, ChoicesArmTheirCommandAndKeepPicksOnlyWhereTheyShould) {
    Palette p;
    p.state(kRituSolidLineItem, kPickLine, 0);
    // Set by hand, as no click handler runs here. A phase of 1 shows whether the next choice keeps
    // or drops the pick.
    p.s.PickPhase = 1;                 // a first point picked
    rituLineKindClick(p.app, p.w, 1);  // dotted: the same rubber band, the point stays
    p.state(kRituDottedLineItem, kPickLine, 1);
    rituLineKindClick(p.app, p.w, 3);  // rectangle: dropped
    p.state(kRituRectangleItem, kPickRect, 0);
    rituLineKindClick(p.app, p.w, 5);
    p.state(kRituArcItem, kPickThreePoint, 0);

    struct Case {
        int tool, item, style;
    };
    for (const Case& c :
         {Case{1, 6, kPickRect}, Case{2, 10, kPickRect}, Case{3, 11, kPickRect},
          Case{4, 12, kPickRect}, Case{5, 13, kPickNone}, Case{6, 14, kPickThreePoint},
          Case{7, 15, kPickLine}, Case{8, 16, kPickNone}, Case{9, 19, kPickRect},
          Case{10, 17, kPickRect}}) {
        // The phase of 1 left by the previous round must fall to 0 here, even between tools 1 to
        // 4, which share one pick style. Only choosing the same tool again keeps it.
        rituToolClick(p.app, p.w, c.tool);
        p.state(c.item, c.style, 0);
        p.s.PickPhase = 1;
        rituToolClick(p.app, p.w, c.tool);  // chosen again: the picks stay
        p.state(c.item, c.style, 1);
    }
    // Hatch choice 3 arms command 9 and moves the tool from 10 back to 1, dropping the pick left
    // by the loop.
    rituHatchClick(p.app, p.w, 3);
    p.state(9, kPickRect, 0);
    EXPECT_EQ(p.w.tool, 1);
}

TEST(RituPalette, TheSymbolCommandOpensThePickerFirstWhenNoneIsChosen) {
    Palette p;
    rituToolClick(p.app, p.w, 11);
    EXPECT_EQ(p.pickerOpened, 1);
    p.state(kRituSymbolPlaceItem, kPickPlacementBox, 0);
    // The picker has left a caption by now, so the count stays at 1.
    rituToolClick(p.app, p.w, 11);
    EXPECT_EQ(p.pickerOpened, 1);
}

TEST(RituPalette, SpacingBoxKeepsTenToFiveHundred) {
    struct Case {
        const char* typed;
        const char* kept;
        bool refused;
    };
    // A refused entry, empty or out of range, falls back to the 50 held before; "0100" is accepted
    // and rewritten as "100". Each case needs its own fixture so that 50 is the starting value.
    for (const Case& c :
         {Case{"5", "50", true}, Case{"0100", "100", false}, Case{"600", "50", true},
          Case{"", "50", true}, Case{"500", "500", false}}) {
        Palette p;
        rituSpacingFocus(p.app);
        EXPECT_EQ(p.app.main.Msg, "間隔サイズ(10～500mm)を入れて下さい。");
        p.palette.hatchSpacing = c.typed;
        EXPECT_EQ(rituSpacingLeft(p.app, p.w), c.refused) << c.typed;
        EXPECT_EQ(p.palette.hatchSpacing, c.kept);
        EXPECT_EQ(p.app.main.Msg, "");
    }
}

TEST(RituPalette, InstructionLines) {
    struct Case {
        int item, phase, style;
        const char* text;
    };
    // The phase selects the step. The style matters too: command 12 at phase 0 asks for a window
    // corner with style 2, but for the new position with style 0.
    for (const Case& c : {
             Case{0, 0, 1, "◎線の始点を指示して下さい｡"},
             Case{3, 1, 2, "◎表示領域の対角の終点を指示して下さい｡"},
             Case{4, 0, 4, "◎円の中心点を指示して下さい｡"},
             Case{5, 2, 3, "◎円弧の中間点を指示して下さい｡"},
             Case{12, 0, 2, "◎上下移動させる窓の対角の始点を指示して下さい｡"},
             Case{12, 0, 0, "◎上下移動させる領域の上端の移動位置を指示して下さい｡"},
             Case{13, 0, 0, "◎文字を表示させる左側の下端を指示して下さい｡"},
             Case{14, 2, 3, "◎引出線を延ばす位置を指示して下さい｡"},
             Case{15, 1, 1, "◎寸法の表示方向を指示して下さい｡"},
             Case{16, 3, 0, "◎削除する線を指示して下さい｡"},
             Case{17, 0, 2, "◎面切り取り領域の対角の始点を指示して下さい｡"},
             Case{19, 1, 2, "◎削除する範囲の対角の終点を指示して下さい｡"},
             Case{18, 0, 5, "◎線の始点を指示して下さい｡"},
         })
        EXPECT_EQ(rituMsgText(c.item, c.phase, c.style), c.text) << c.item;
}
