// The symbol mode's drawing tools: lines, rectangles, circles, arcs, hatching, text and
// dimensions as stored rows, the capacity of a floor, the picks it ignores, and the prompts.
#include <gtest/gtest.h>

#include "core/click_dispatch.h"
#include "kigo_support.h"

using namespace brak;
using kigo_test::Symbols;
using Row = std::array<int, 5>;

TEST(KigoInput, LinesAreStoredWithTheirEndsOrdered) {
    Symbols m;
    m.two(kKigoSolidLine, 200, 100, 100, 100);
    m.two(kKigoDottedLine, 100, 300, 100, 150);
    m.two(kKigoDashDotLine, 10, 10, 90, 60);
    EXPECT_EQ(m.row(1), (Row{1000, 1000, 2000, 1000, 1}));
    EXPECT_EQ(m.row(2), (Row{1000, 1500, 1000, 3000, 2}));
    EXPECT_EQ(m.row(3), (Row{100, 100, 900, 600, 3}));
    // Picks closer than 20 units in both directions: nothing, and the pick phase stays.
    m.two(kKigoSolidLine, 100, 100, 101.5, 101.5);
    EXPECT_EQ(m.count(), 3);
    EXPECT_EQ(m.s.PickPhase, 1);
}

TEST(KigoInput, RectangleEdgesAndTheFullFloor) {
    Symbols m;
    m.two(kKigoRectangle, 300, 200, 100, 100, kPickRect);
    ASSERT_EQ(m.count(), 4);
    EXPECT_EQ(m.row(1), (Row{1000, 1000, 3000, 1000, 1}));
    EXPECT_EQ(m.row(2), (Row{1000, 2000, 3000, 2000, 1}));
    EXPECT_EQ(m.row(3), (Row{1000, 1000, 1000, 2000, 1}));
    EXPECT_EQ(m.row(4), (Row{3000, 1000, 3000, 2000, 1}));
    // With 4498 elements on the floor two edges go in, then the capacity box.
    m.s.KigoElemNext(1, 1) = 4499;
    m.two(kKigoRectangle, 100, 100, 300, 200, kPickRect);
    EXPECT_EQ(m.s.KigoElemNext(1, 1), 4501);
    ASSERT_EQ(m.boxes(), 1u);
    EXPECT_EQ(m.t.fakes.messages.shown[0].text,
              "データの最大容量に達しました｡保存して終って下さい｡");
    EXPECT_EQ(m.t.fakes.messages.shown[0].title, "確認");
    EXPECT_EQ(m.row(4500), (Row{1000, 2000, 3000, 2000, 1}));
}

TEST(KigoInput, CircleTakesTheTrackedRadiusAndClearsIt) {
    Symbols m;
    m.s.PickX(2) = 25;  // what the pointer moves left
    m.two(kKigoCircle, 100, 100, 125, 110, kPickCircle);
    EXPECT_EQ(m.row(1), (Row{1000, 1000, 250, 0, 7284}));
    EXPECT_EQ(m.s.PickX(2), 0);
}

TEST(KigoInput, ArcsInEitherPickOrderAndRefusals) {
    Symbols m;
    m.three(kKigoArc, 0, 0, 100, 0, 50, -50);
    m.three(kKigoArc, 100, 0, 0, 0, 50, -50);  // right to left: the same arc
    EXPECT_EQ(m.row(1), (Row{500, 0, 500, 0, 4145}));
    EXPECT_EQ(m.row(2), m.row(1));
    m.three(kKigoArc, 0, 0, 100, 0, 150, -10);  // the third point beyond the chord
    EXPECT_EQ(m.count(), 2);
    EXPECT_EQ(m.beeps(), 1);
}

TEST(KigoInput, HatchingAtTheSpacingOfTheModule) {
    Symbols m;  // spacing 100 mm, module 1820: 53 units, 75 on the diagonals
    m.two(kKigoHatchFirst, 200, 100, 0, 0, kPickRect);
    ASSERT_EQ(m.count(), 17);  // y = 53 … 901, the last before 1000 − 53
    EXPECT_EQ(m.row(1), (Row{0, 53, 2000, 53, 1}));
    EXPECT_EQ(m.row(17), (Row{0, 901, 2000, 901, 1}));
    Symbols d;
    d.two(kKigoHatchFirst + 2, 0, 0, 100, 100, kPickRect);
    EXPECT_EQ(d.row(1), (Row{0, 75, 75, 0, 1}));  // ends ordered: the left one first
    EXPECT_EQ(d.row(2), (Row{0, 150, 150, 0, 1}));
    // A rectangle at most twice the spacing high gets no horizontal stroke.
    Symbols n;
    n.two(kKigoHatchFirst, 0, 0, 200, 10.6f, kPickRect);
    EXPECT_EQ(n.count(), 0);
}

TEST(KigoInput, TextOneGlyphACharacter) {
    struct Case {
        std::string typed;
        std::vector<std::array<int, 2>> glyphs;  // x and code
    } cases[] = {
        {"A B", {{1000, 0x41}, {1150, 0x42}}},
        {"和室　洋", {{1000, int16_t(0x9861)}, {1150, int16_t(0x8EBA)}, {1300, int16_t(0x976D)}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        Symbols m;
        m.tools.kigo.mojinShow = [&](App& a) { a.s.DlgText = c.typed; };
        m.point(kKigoText, 100, 200);
        ASSERT_EQ(m.count(), int(c.glyphs.size())) << c.typed;
        for (size_t i = 0; i < c.glyphs.size(); ++i)
            EXPECT_EQ(m.row(int(i) + 1), (Row{c.glyphs[i][0], 2000, 0, c.glyphs[i][1], 9}));
    }
    // A character without a code page 932 code is left out, and the box says so.
    Symbols m;
    m.tools.kigo.mojinShow = [](App& a) { a.s.DlgText = "A\U0001F600"; };
    m.point(kKigoText, 100, 200);
    EXPECT_EQ(m.count(), 1);
    EXPECT_EQ(m.boxes(), 1u);
}

TEST(KigoInput, VerticalDimensionLineWithDotsExtensionsAndFigures) {
    Symbols m;
    m.three(kKigoDimensionLine, 100, 242, 100, 50, 150, 170);
    ASSERT_EQ(m.count(), 6);
    EXPECT_EQ(m.row(1), (Row{1000, 500, 20, 0, 7284}));
    EXPECT_EQ(m.row(2), (Row{1000, 2420, 20, 0, 7284}));
    EXPECT_EQ(m.row(3), (Row{1000, 500, 1000, 2420, 4}));
    EXPECT_EQ(m.row(4), (Row{1000, 500, 1500, 500, 4}));
    EXPECT_EQ(m.row(5), (Row{1000, 2420, 1500, 2420, 4}));
    EXPECT_EQ(m.row(6), (Row{1000, 1460, 10, 364, 10}));
}

TEST(KigoInput, TypedDimensionFigures) {
    struct Case {
        std::string typed;
        float cx, cy;
        int count;
        Row figures;
    } cases[] = {
        {"1820", 105, 300, 1, {1000, 2000, 10, 182, 10}},  // towards y: along a vertical
        {"305", 300, 210, 1, {1000, 2000, 25, 30, 10}},
        {"0", 300, 200, 0, {}},
    };
    for (const Case& c : cases) {
        Symbols m;
        m.tools.kigo.sojinShow = [&](App& a) { a.s.DlgText = c.typed; };
        m.two(kKigoDimensionFigures, 100, 200, c.cx, c.cy);
        ASSERT_EQ(m.count(), c.count) << c.typed;
        if (c.count) {
            EXPECT_EQ(m.row(1), c.figures);
        }
    }
}

TEST(KigoPrompt, ByToolPhaseAndStyle) {
    EXPECT_EQ(kigoPromptText(kKigoArc, 2, kPickThreePoint), "円弧の中間点を指示してください。");
    EXPECT_EQ(kigoPromptText(kItemBitmapRegion, 0, kPickRect),
              "ＢＭＰファイルにする領域の対角の始点を指示してください。");
    EXPECT_EQ(kigoPromptText(kItemBitmapRegion, 1, kPickRect),
              "ＢＭＰファイルにする領域の対角の終点を指示してください。");
    EXPECT_EQ(kigoPromptText(kKigoDimensionLine, 1, kPickThreePoint),
              "寸法線の終点を指示してください。");
    EXPECT_EQ(kigoPromptText(kKigoCgPanel, 0, kPickPlacementBox),
              "CGパネルの配置位置を指示してください。");
    EXPECT_EQ(kigoPromptText(kKigoCgPanel, 1, kPickThreePoint),
              "CGパネルの幅の２点目を指示してください。");
    EXPECT_EQ(kigoPromptText(kKigoPanelRangeDelete, 1, kPickRect),
              "削除する領域の対角の終点を指示してください。");
    EXPECT_EQ(kigoPromptText(kKigoSymbolPlace, 0, kPickPlacementBox),
              "登録記号を入れる位置を指示してください。");
    for (int item : {int(kKigoPanelPointDelete), int(kKigoSymbolLoad)})
        EXPECT_EQ(kigoPromptText(item, 0, kPickNone), "") << item;
}
