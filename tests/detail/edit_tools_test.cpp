// The detailed-plan editor's tools: what each stores on the current floor, in stored units
// (ten to a canvas unit), the 5000 a floor, and the refusals.
#include <gtest/gtest.h>

#include "detail_fixture.h"
#include "drafting/hatching.h"

using namespace brak;
using detail_test::Editor;
using detail_test::Row;

TEST(DetailEdit, EntryStepsModuleAndRounding) {
    Editor m;
    m.s.DwgParam(1, 1) = 0;
    m.s.DwgParam(1, 2) = 0;
    // 12.25 → 122.5 → 122 and 12.75 → 127.5 → 128 (halves to the even neighbour).
    m.two(kHsLineSolid, 12.25f, 5, 12.75f, 5);
    EXPECT_EQ(m.s.DwgParam(1, 1), 10);
    EXPECT_EQ(m.s.ModuleMm, 1820);
    EXPECT_EQ(m.row(1), (Row{122, 50, 128, 50, 1}));
    // A module of 1600 or above stays, even outside 1800 … 2010.
    m.s.DwgParam(1, 2) = 1650;
    m.two(kHsLineSolid, 0, 0, 10, 0);
    EXPECT_EQ(m.s.ModuleMm, 1650);
}

TEST(DetailEdit, LinesRectanglesCirclesAndGuides) {
    Editor m;
    m.two(kHsLineSolid, 200, 100, 50, 100);
    m.two(kHsLineDotted, 100, 300, 100, 150);
    m.two(kHsLineDashDot, 10, 10, 90, 60);
    EXPECT_EQ(m.row(1), (Row{500, 1000, 2000, 1000, 1}));
    EXPECT_EQ(m.row(2), (Row{1000, 1500, 1000, 3000, 2}));
    EXPECT_EQ(m.row(3), (Row{100, 100, 900, 600, 3}));
    // A rectangle from lower right to upper left stores the same four sides, in order.
    m.two(kHsRectangle, 300, 200, 100, 100, kPickRect);
    const Row sides[4] = {{1000, 1000, 3000, 1000, 1},
                          {3000, 1000, 3000, 2000, 1},
                          {1000, 2000, 3000, 2000, 1},
                          {1000, 1000, 1000, 2000, 1}};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(m.row(4 + k), sides[k]);
    // The circle takes the larger distance the pointer left in PickX(2): 40 units.
    m.s.PickX(2) = 40;
    m.two(kHsCircle, 100, 100, 130, 60, kPickCircle);
    EXPECT_EQ(m.row(8), (Row{1000, 1000, 400, 0, 7284}));
    EXPECT_EQ(m.s.PickX(2), 0);
    // Guide shapes draw and store nothing; the guide circle has the straight distance.
    m.t.canvas.clear();
    m.two(kHsGuideCircle, 100, 100, 130, 60, kPickCircle);
    EXPECT_EQ(m.count(), 8);
    ASSERT_FALSE(m.t.canvas.calls.empty());
    EXPECT_EQ(m.t.canvas.calls.back().rfind("circle 100 100 50 #808000", 0), 0u)
        << m.t.canvas.calls.back();
}

TEST(DetailEdit, FullFloorStopsTheClickWithItsMessage) {
    Editor m;
    m.s.DrawElemNext(1) = 4999;
    m.two(kHsRectangle, 100, 100, 300, 200, kPickRect);
    EXPECT_EQ(m.s.DrawElemNext(1), 5001);
    ASSERT_EQ(m.boxes(), 1u);
    EXPECT_EQ(m.t.fakes.messages.shown[0].text, "データの最大容量に達しました。");
    EXPECT_EQ(m.t.fakes.messages.shown[0].title, "詳細図作成");
    EXPECT_EQ(m.t.fakes.messages.shown[0].buttons, vb::Buttons::Ok);
    // The next click on the full floor shows it again and stores nothing; another floor is
    // untouched.
    m.two(kHsLineSolid, 0, 0, 10, 0);
    EXPECT_EQ(m.boxes(), 2u);
    EXPECT_EQ(m.s.DrawElemNext(1), 5001);
    EXPECT_EQ(m.s.DrawElemNext(2), 1);
}

// Arcs through three points in thousandths of a radian.
TEST(DetailEdit, ArcThroughThreePoints) {
    struct Case {
        float p[6];
        bool stored;
        Row row;
    };
    const Case cases[] = {
        // The worked chord rising to the right: the sweep from 1571 to 3120 passes the point.
        {{0, 0, 10, -10, 2.9f, -7.1f}, true, {100, 2, 101, 1571, 4125}},
        // A third point on a horizontal chord's line, and one equal to the start.
        {{0, 0, 10, 0, 5, 0}, false, {}},
        {{0, 0, 10, 0, 0, 0}, false, {}},
        // A non-horizontal chord with the point beyond its end.
        {{0, 0, 10, -10, 12, -13}, false, {}},
    };
    for (const Case& c : cases) {
        Editor m;
        m.three(kHsArc, c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5]);
        EXPECT_EQ(m.count(), c.stored ? 1 : 0);
        EXPECT_EQ(m.t.fakes.messages.beeps, c.stored ? 0 : 1);
        if (c.stored) {
            EXPECT_EQ(m.row(1), c.row);
        }
    }
    // The upward bulge over a horizontal chord: the centre below it, radius 72.
    Editor m;
    m.three(kHsArc, 0, 0, 10, 0, 5, -2);
    ASSERT_EQ(m.count(), 1);
    const Row r = m.row(1);
    EXPECT_EQ(r[0], 50);
    EXPECT_NEAR(r[1], 52, 1);
    EXPECT_EQ(r[2], 72);
    // A horizontal chord takes a point beyond its end too: the circle through the three.
    Editor far;
    far.three(kHsArc, 0, 0, 10, 0, 14, -4);
    EXPECT_EQ(far.count(), 1);
}

TEST(DetailEdit, HatchingPitchAndPatterns) {
    EXPECT_EQ(drafting::hatchPitch(100, 1820), 53);
    EXPECT_EQ(drafting::hatchPitch(100, 1800), 53);
    EXPECT_EQ(drafting::hatchPitch(10, 1820), 5);
    EXPECT_EQ(drafting::hatchPitch(500, 1820), 264);
    // 1000 high at a pitch of 100 (spacing 189.58 mm with the module 1820 gives 100):
    // lines at Y1 + 100 … Y1 + 800.
    Editor m;
    m.palette.spacing = "189.6";
    m.two(kHsHatchFirst, 0, 0, 100, 100, kPickRect);
    ASSERT_EQ(m.count(), 8);
    EXPECT_EQ(m.row(1), (Row{0, 100, 1000, 100, 1}));
    EXPECT_EQ(m.row(8), (Row{0, 800, 1000, 800, 1}));
    // Falling diagonals over a square: every line stored left end first, the last one short.
    Editor d;
    d.palette.spacing = "189.6";
    d.two(kHsHatchFirst + 2, 0, 0, 100, 100, kPickRect);
    ASSERT_GT(d.count(), 10);
    for (int i = 1; i <= d.count(); ++i) EXPECT_LE(d.row(i)[0], d.row(i)[2]);
    // A spacing that reads as 0 stores nothing rather than one line for ever.
    Editor z;
    z.palette.spacing = "0";
    z.two(kHsHatchFirst, 0, 0, 100, 100, kPickRect);
    EXPECT_EQ(z.count(), 0);
}

TEST(DetailEdit, TextOneElementPerCharacter) {
    struct Case {
        const char* text;
        std::vector<int> xs;
    };
    const Case cases[] = {{"AB", {1000, 1075}},  {"あい", {1000, 1150}},     {"Aあ", {1000, 1075}},
                          {"A B", {1000, 1075}}, {"A\u3000B", {1000, 1075}}, {"  ", {}}};
    for (const Case& c : cases) {
        Editor m;
        m.palette.mojinShow = [&](App& a) { a.s.DlgText = c.text; };
        m.point(kHsText, 100, 50);
        ASSERT_EQ(m.count(), int(c.xs.size())) << c.text;
        for (size_t k = 0; k < c.xs.size(); ++k) {
            EXPECT_EQ(m.row(int(k) + 1)[0], c.xs[k]);
            EXPECT_EQ(m.row(int(k) + 1)[1], 500);
            EXPECT_EQ(m.row(int(k) + 1)[4], 11);
        }
    }
    Editor m;
    m.palette.mojinShow = [](App& a) { a.s.DlgText = "あ"; };
    m.point(kHsText, 100, 50);
    EXPECT_EQ(m.row(1)[3], int16_t(0x82A0));
}

TEST(DetailEdit, DimensionLinesAndFigures) {
    // Proposed values: one module of 960 tenths is 1820; 100 tenths is 189; with the module
    // 1980, 1568 tenths give 3233.
    struct Case {
        int module;
        float x1, y1, x2, y2;
        std::string proposed;
        Row figures;
    };
    const Case cases[] = {
        {1820, 0, 0, 96, 0, "1820 ", {480, 0, 20, 182, 12}},
        {1820, 20, 30, 20, 20, "189  ", {200, 250, 19, 18, 12}},
        {1980, 0, 0, 156.8f, 0, "3233 ", {784, 0, 23, 323, 12}},
    };
    for (const Case& c : cases) {
        Editor m;
        m.s.DwgParam(1, 2) = c.module;
        std::string asked;
        m.palette.sojinShow = [&](App& a) { asked = a.s.DlgText; };
        m.three(kHsDimensionLine, c.x1, c.y1, c.x2, c.y2, 50, 50);
        EXPECT_EQ(asked, c.proposed);
        ASSERT_EQ(m.count(), 6);
        EXPECT_EQ(m.row(1)[4], 7284);
        EXPECT_EQ(m.row(1)[2], 10);
        EXPECT_EQ(m.row(6), c.figures);
    }
    // A vertical dimension picked upwards is stored from its upper end; its extension lines
    // reach the third point's x.
    Editor v;
    v.palette.sojinShow = [](App& a) { a.s.DlgText = "0"; };
    v.three(kHsDimensionLine, 20, 30, 20, 20, 50, 0);
    ASSERT_EQ(v.count(), 5);  // cancelled: marks, line and extension lines, no figures
    EXPECT_EQ(v.row(3), (Row{200, 200, 200, 300, 1}));
    EXPECT_EQ(v.row(4), (Row{200, 200, 500, 200, 1}));
    // An oblique pair stores nothing at all.
    Editor o;
    o.three(kHsDimensionLine, 0, 0, 10, 10, 50, 0);
    EXPECT_EQ(o.count(), 0);
    // Typed figures: the direction by the second point (a tie is vertical), value 5.
    for (auto [dx, direction] : {std::pair{3.0f, 1}, std::pair{3.1f, 2}}) {
        Editor t;
        t.palette.sojinShow = [](App& a) { a.s.DlgText = "5"; };
        t.two(kHsDimensionFigures, 10, 10, 10 + dx, 7);
        EXPECT_EQ(t.row(1), (Row{100, 100, direction * 10 + 5, 0, 12}));
    }
}

TEST(DetailEdit, PointDeletion) {
    Editor m;
    const int line = m.put({0, 0, 100, 50, 1});        // oblique, hit on its extension
    const int twin1 = m.put({500, 500, 900, 500, 1});  // two lines under one pick
    const int twin2 = m.put({500, 500, 900, 500, 2});
    const int brick = m.put({400, 400, 600, 600, 7});   // never by a point
    const int kind8 = m.put({500, 500, 900, 500, 8});   // never by a point
    const int arc = m.put({1000, 1000, 100, 0, 2575});  // ends (1100, 1000), (1000, 900)
    m.point(kHsPointDelete, 14, 7);
    EXPECT_EQ(m.row(line)[4], 0);
    EXPECT_EQ(m.t.fakes.messages.beeps, 1);
    m.point(kHsPointDelete, 70, 50);
    EXPECT_EQ(m.row(twin1)[4], 0);
    EXPECT_EQ(m.row(twin2)[4], 0);
    EXPECT_EQ(m.row(brick)[4], 7);
    EXPECT_EQ(m.row(kind8)[4], 8);
    EXPECT_EQ(m.t.fakes.messages.beeps, 3);
    m.point(kHsPointDelete, 107.1f, 92.9f);  // on the curve, off the chord
    EXPECT_EQ(m.row(arc)[4], 2575);
    m.point(kHsPointDelete, 105, 95);  // on the chord: silently
    EXPECT_EQ(m.row(arc)[4], 0);
    EXPECT_EQ(m.t.fakes.messages.beeps, 3);
    // Nothing is compacted.
    EXPECT_EQ(m.count(), 6);
}

TEST(DetailEdit, PointDeletionOfADimensionTakesItWhole) {
    // A vertical dimension whose extension lines reach to the right; the click on its figures.
    Editor m;
    m.palette.sojinShow = [](App&) {};
    m.three(kHsDimensionLine, 20, 20, 20, 60, 50, 0);
    const int after = m.put({0, 900, 1000, 900, 1});
    ASSERT_EQ(m.count(), 7);
    ASSERT_EQ(m.row(6)[4], kHsFigures);
    m.point(kHsPointDelete, 19.9f, 40);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(m.row(i)[4], 0) << i;
    EXPECT_EQ(m.row(after)[4], 1);
}

TEST(DetailEdit, PointDeletionOfCharactersAndFigures) {
    Editor m;
    int chars[4];
    for (int k = 0; k < 4; ++k) chars[k] = m.put({1000 + 75 * k, 1000, 0, 'A', 11});
    const int figures = m.put({2000, 2000, 20, 91, 12});
    // A pick on the origin of the third character: it and the two before it go.
    m.point(kHsPointDelete, 115, 99);
    EXPECT_EQ(m.row(chars[0])[4], 0);
    EXPECT_EQ(m.row(chars[1])[4], 0);
    EXPECT_EQ(m.row(chars[2])[4], 0);
    EXPECT_EQ(m.row(chars[3])[4], 11);
    m.point(kHsPointDelete, 204, 198);
    EXPECT_EQ(m.row(figures)[4], 0);
    EXPECT_EQ(m.t.fakes.messages.beeps, 0);
}

TEST(DetailEdit, RangeDeletion) {
    Editor m;
    const int inside = m.put({100, 100, 200, 200, 1});
    const int partly = m.put({100, 100, 900, 200, 1});
    const int brick = m.put({100, 100, 300, 300, 7});
    const int arc = m.put({300, 300, 100, 0, 2575});    // ends inside, circle box not
    const int circle = m.put({300, 300, 50, 0, 7284});  // box inside
    // Corners from lower left to upper right are put in order on each axis.
    m.two(kHsRangeDelete, 5, 35, 38, 5, kPickRect);
    EXPECT_EQ(m.row(inside)[4], 0);
    EXPECT_EQ(m.row(partly)[4], 1);
    EXPECT_EQ(m.row(brick)[4], 0);
    EXPECT_EQ(m.row(arc)[4], 2575);
    EXPECT_EQ(m.row(circle)[4], 0);
    EXPECT_EQ(m.t.fakes.messages.beeps, 3);
}

TEST(DetailEdit, CutOut) {
    struct Case {
        Row line;
        int region[4];
        Row after;
        bool added;
        Row piece;
    };
    const Case cases[] = {
        // Cut in two: the first piece in its slot, the second appended.
        {{0, 100, 1000, 100, 3},
         {200, 0, 400, 200},
         {0, 100, 200, 100, 3},
         true,
         {400, 100, 1000, 100, 3}},
        // One end inside: shortened to the border.
        {{0, 100, 300, 100, 1}, {200, 0, 400, 200}, {0, 100, 200, 100, 1}, false, {}},
        // Starting on the border and running across: only the far part stays.
        {{200, 100, 1000, 100, 1}, {200, 0, 400, 200}, {400, 100, 1000, 100, 1}, false, {}},
        // The diagonal through two corners, each found twice.
        {{0, 0, 400, 400, 1},
         {100, 100, 300, 300},
         {0, 0, 100, 100, 1},
         true,
         {300, 300, 400, 400, 1}},
        // Through one corner only: unchanged.
        {{0, 200, 200, 0, 1}, {100, 100, 300, 300}, {0, 200, 200, 0, 1}, false, {}},
    };
    for (const Case& c : cases) {
        Editor m;
        m.put(c.line);
        m.two(kHsCutOut, c.region[2] / 10.0f, c.region[3] / 10.0f, c.region[0] / 10.0f,
              c.region[1] / 10.0f, kPickRect);
        EXPECT_EQ(m.row(1), c.after);
        EXPECT_EQ(m.count(), c.added ? 2 : 1);
        if (c.added) {
            EXPECT_EQ(m.row(2), c.piece);
        }
        EXPECT_EQ(m.t.fakes.messages.beeps, 0);
    }
    // Wholly inside goes; partly inside stays whole for boxes, hatching and figures; 8 stays.
    Editor m;
    const int box = m.put({250, 250, 350, 350, 6});
    const int boxPart = m.put({250, 250, 500, 350, 6});
    const int eight = m.put({210, 210, 220, 220, 8});
    const int text = m.put({250, 390, 0, 'A', 11});
    m.two(kHsCutOut, 20, 20, 40, 40, kPickRect);
    EXPECT_EQ(m.row(box)[4], 0);
    EXPECT_EQ(m.row(boxPart)[4], 6);
    EXPECT_EQ(m.row(eight)[4], 8);
    EXPECT_EQ(m.row(text)[4], 0);
}
