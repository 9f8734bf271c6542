// Deleting drafting elements by one click and by a range in the symbol mode.
#include <gtest/gtest.h>

#include "kigo_support.h"
#include "plan/draft_delete.h"

using namespace brak;
using namespace brak::drafting;
using kigo_test::Symbols;

TEST(DraftPointDelete, EveryElementUnderTheClick) {
    Symbols m;
    const int h = m.put({1000, 1000, 3000, 1000, 1});
    const int v = m.put({2000, 0, 2000, 2000, 2});
    const int circle = m.put({2000, 1000, 500, 0, 7284});
    m.point(kKigoPointDelete, 200, 100);
    EXPECT_EQ(m.s.KigoElem(5, 1, h), 0);
    EXPECT_EQ(m.s.KigoElem(5, 1, v), 0);
    EXPECT_EQ(m.s.KigoElem(5, 1, circle), 7284);  // a click never deletes a circle
    EXPECT_EQ(m.beeps(), 2);
    EXPECT_EQ(m.s.KigoElemNext(1, 1), 4);  // the rows stay as holes
    EXPECT_EQ(m.s.KigoElem(1, 1, h), 1000);
}

TEST(DraftPointDelete, HitRulesByCode) {
    struct Case {
        std::array<int, 5> row;
        int px, py;
        bool hit;
    } cases[] = {
        {{1000, 1000, 3000, 1000, 1}, 3005, 1000, true},   // 5 beyond the end
        {{1000, 1000, 3000, 1000, 1}, 3006, 1000, false},  // 6 beyond
        {{1000, 2000, 1150, 0, 9}, 1150, 1850, true},      // the glyph's box, edges included
        {{1000, 2000, 1150, 0, 9}, 1151, 1900, false},
        {{1000, 2000, 2, 0, 9}, 1200, 1900, false},        // drawn further right, hit at its anchor
        {{1000, 1000, 3000, 2000, 14}, 2000, 1500, true},  // a box along its diagonal
        {{1000, 1000, 3000, 2000, 14}, 1000, 1500, false},  // not on its side
        {{1000, 1000, 10, 364, 10}, 920, 1150, true},       // figures along y
        {{1000, 1000, 20, 364, 10}, 1150, 900, true},       // along x
        {{1000, 1000, 20, 364, 10}, 1000, 1050, false},
        {{500, 500, 100, 0, 2575}, 550, 450, true},   // an arc on its chord
        {{500, 500, 100, 0, 2575}, 571, 429, false},  // on its curve
        {{500, 500, 30, 0, 8}, 529, 471, true},       // a point
    };
    for (const Case& c : cases) {
        Symbols m;
        m.put(c.row);
        m.point(kKigoPointDelete, c.px / 10.f, c.py / 10.f);
        EXPECT_EQ(m.s.KigoElem(5, 1, 1) == 0, c.hit) << c.row[4] << " at " << c.px << "," << c.py;
    }
}

TEST(DraftRangeDelete, WhollyInsideWithTheBorderIncluded) {
    Symbols m;
    const int onBorder = m.put({1000, 1000, 2000, 1000, 1});
    const int across = m.put({500, 1500, 1500, 1500, 1});
    const int circle = m.put({1500, 1500, 500, 0, 7284});
    const int arcBulging = m.put({1500, 1000, 500, 0, 4145});  // its circle's square leaves
    const int glyph = m.put({1200, 1800, 0, 0x41, 9});
    m.two(kKigoRangeDelete, 200, 200, 100, 100, kPickRect);  // dragged from the lower right
    EXPECT_EQ(m.s.KigoElem(5, 1, onBorder), 0);
    EXPECT_EQ(m.s.KigoElem(5, 1, across), 1);
    EXPECT_EQ(m.s.KigoElem(5, 1, circle), 0);
    EXPECT_EQ(m.s.KigoElem(5, 1, arcBulging), 4145);
    EXPECT_EQ(m.s.KigoElem(5, 1, glyph), 0);
    EXPECT_EQ(m.beeps(), 3);
    m.two(kKigoSolidLine, 10, 10, 50, 10);
    EXPECT_EQ(m.s.KigoElemNext(1, 1), 7);  // a new line after the holes
}

TEST(DraftPointDelete, ADimensionGoesWholeWhereverItIsHit) {
    // A horizontal dimension between a line before it and one after it, each click on another of
    // its parts; its extension lines reach up from the line to the cursor's height. Its dots,
    // which no click deletes alone, go with it.
    struct Case {
        const char* what;
        float px, py;
    } cases[] = {{"the dimension line", 150, 100},
                 {"an extension line", 100, 90},
                 {"the other extension line", 200, 85},
                 {"the figures", 150, 99}};
    for (const Case& c : cases) {
        Symbols m;
        const int before = m.put({0, 3000, 500, 3000, 1});
        m.tools.kigo.sojinShow = [](App& a) { a.s.DlgText = "1820"; };
        m.three(kKigoDimensionLine, 100, 100, 200, 100, 150, 80);
        const int after = m.put({0, 3200, 500, 3200, 1});
        ASSERT_EQ(m.count(), 8);
        m.point(kKigoPointDelete, c.px, c.py);
        for (int i = 2; i <= 7; ++i) EXPECT_EQ(m.row(i)[4], 0) << c.what << ": row " << i;
        EXPECT_EQ(m.row(before)[4], 1) << c.what;
        EXPECT_EQ(m.row(after)[4], 1) << c.what;
    }
    // A dimension whose line an older delete took goes whole when one of its extension lines is
    // clicked; a line stored alone beside it stays.
    Symbols m;
    m.three(kKigoDimensionLine, 100, 100, 200, 100, 150, 80);
    m.s.KigoElem(5, 1, 3) = 0;
    const int alone = m.put({3000, 700, 3000, 1000, 4});
    m.point(kKigoPointDelete, 100, 90);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(m.row(i)[4], 0) << i;
    EXPECT_EQ(m.row(alone)[4], 4);
    m.point(kKigoPointDelete, 300, 90);
    EXPECT_EQ(m.row(alone)[4], 0);
}
