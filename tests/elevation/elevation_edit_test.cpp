// The elevation editor's drawing commands as stored elements: lines, rectangles, circles,
// arcs through three points, hatching, tiles, rafters, window moves, text and dimensions, the
// face's capacity, and the tile pattern the display expands.
#include <gtest/gtest.h>

#include <map>

#include "drafting/hatching.h"
#include "elevation/elevation_view.h"
#include "ritu_support.h"

using namespace brak;
using ritu_test::Elem;
using ritu_test::Face;

// Clicks are given in canvas units and stored at ten times that, so 20 becomes 200. The three
// picks run right to left or upwards, and the expected elements start at the smaller x, or at the
// smaller y when x is equal. The last value separates the line commands: 1 solid, 2 dotted, 3
// dash-dot.
TEST(RituEdit, LinesKeepTheirKindWithTheirEndsOrdered) {
    Face m;
    m.two(kRituSolidLineItem, 20, 10, 10, 10);    // right to left
    m.two(kRituDottedLineItem, 10, 30, 10, 15);   // vertical, drawn upwards
    m.two(kRituDashDotLineItem, 90, 60, 10, 10);  // diagonal, right to left
    EXPECT_EQ(m.elem(1), (Elem{100, 100, 200, 100, 1}));
    EXPECT_EQ(m.elem(2), (Elem{100, 150, 100, 300, 2}));
    EXPECT_EQ(m.elem(3), (Elem{100, 100, 900, 600, 3}));
    EXPECT_EQ(m.count(), 3);
}

// Sides are stored as upper, right, lower, left, with horizontals running left to right and
// verticals running downwards. Both pick directions must give identical elements.
TEST(RituEdit, RectangleIsFourLinesInOneOrderFromEitherCorner) {
    Face a, b;
    a.two(kRituRectangleItem, 10, 10, 30, 20, kPickRect);
    b.two(kRituRectangleItem, 30, 20, 10, 10, kPickRect);
    ASSERT_EQ(a.count(), 4);
    EXPECT_EQ(a.elem(1), (Elem{100, 100, 300, 100, 1}));
    EXPECT_EQ(a.elem(2), (Elem{300, 100, 300, 200, 1}));
    EXPECT_EQ(a.elem(3), (Elem{100, 200, 300, 200, 1}));
    EXPECT_EQ(a.elem(4), (Elem{100, 100, 100, 200, 1}));
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(b.elem(i), a.elem(i)) << i;
}

TEST(RituEdit, CircleStoresTheTrackedRadiusAsAFullCircle) {
    Face m;
    // The second click lies about 25.08 from the centre, which would give 251 when rounded. The
    // expected 250 is the tracked 25 times ten, so the radius comes from PickX(2), which the
    // command then clears.
    m.s.PickX(2) = 25;  // what the pointer's moves left
    m.two(kRituCircleItem, 10, 10, 35, 12, kPickCircle);
    EXPECT_EQ(m.elem(1), (Elem{100, 100, 250, 0, 7284}));
    EXPECT_EQ(m.s.PickX(2), 0);
}

TEST(RituEdit, ArcThroughThreePointsAndItsRefusals) {
    Face m;
    // The upper half circle over the chord (0, 0)-(200, 0): drawn from 0 to 3.14 radians.
    m.three(kRituArcItem, 0, 0, 20, 0, 10, -10);
    // The middle pick (100, -100) is equally far from both chord ends about the centre (100, 0),
    // giving radius 100. Swapping the chord ends must not turn the arc into the lower half.
    m.three(kRituArcItem, 20, 0, 0, 0, 10, -10);  // the chord picked right to left
    EXPECT_EQ(m.elem(1), (Elem{100, 0, 100, 0, 4145}));
    EXPECT_EQ(m.elem(2), m.elem(1));
    // A middle point on the chord, or beyond its end: a beep, nothing, the picks kept.
    m.three(kRituArcItem, 0, 0, 20, 0, 10, 0);
    // The chord ends at x = 200 and this middle pick lies at x = 300. PickPhase stays at 2 after
    // the refusal, so the two chord picks remain in force.
    m.three(kRituArcItem, 0, 0, 20, 0, 30, -1);
    EXPECT_EQ(m.count(), 2);
    EXPECT_EQ(m.beeps(), 2);
    EXPECT_EQ(m.s.PickPhase, 2);
}

TEST(RituEdit, TheFullFaceRefusesWithItsBox) {
    Face m;
    // DrawElemNext holds the next free slot, not the number of elements, so a refused line must
    // leave it at 1500.
    m.s.DrawElemNext(1) = 1500;  // 1499 elements stored
    m.two(kRituSolidLineItem, 0, 0, 10, 0);
    EXPECT_EQ(m.s.DrawElemNext(1), 1500);
    ASSERT_EQ(m.boxes(), 1u);
    EXPECT_EQ(m.t.fakes.messages.shown[0].text, "データの最大容量に達しました。");
    EXPECT_EQ(m.t.fakes.messages.shown[0].title, "立面図修正");
    EXPECT_EQ(m.beeps(), 1);
    // Two sides of a rectangle fit, then the box; what was stored stays.
    m.s.DrawElemNext(1) = 1498;
    // Slots 1498 and 1499 take the upper and right sides and the third side is refused. Element
    // 1499 is therefore the right side, x = 100 from 0 to 100. The box count is cumulative, hence
    // 2.
    m.two(kRituRectangleItem, 0, 0, 10, 10, kPickRect);
    EXPECT_EQ(m.s.DrawElemNext(1), 1500);
    EXPECT_EQ(m.elem(1499), (Elem{100, 0, 100, 100, 1}));
    EXPECT_EQ(m.boxes(), 2u);
}

TEST(RituEdit, DrawingParametersAreMadeSoundAtTheFirstClick) {
    Face m;
    m.s.DwgParam(1, 1) = 0;
    m.s.DwgParam(1, 2) = 0;
    m.s.ModuleMm = 1900;
    // Drawing a line is enough to trigger the correction: the zero parameters become 10 and 1820,
    // and a module of 1900 becomes 1820, matching DwgParam(1, 2).
    m.two(kRituSolidLineItem, 0, 0, 10, 0);
    EXPECT_EQ(m.s.DwgParam(1, 1), 10);
    EXPECT_EQ(m.s.DwgParam(1, 2), 1820);
    EXPECT_EQ(m.s.ModuleMm, 1820);
}

TEST(RituEdit, HatchingPatternsAtThePitchOfTheModule) {
    // The values fit spacing × 960 / module, rounded: 100 × 960 / 1820 = 52.7 gives 53, and 500 ×
    // 960 / 1800 = 266.7 gives 267.
    EXPECT_EQ(drafting::hatchPitch(100, 1820), 53);
    EXPECT_EQ(drafting::hatchPitch(10, 2010), 5);
    EXPECT_EQ(drafting::hatchPitch(500, 1800), 267);
    Face h;
    h.s.DwgParam(1, 2) = 1920;
    h.palette.hatchSpacing = "200";                    // 100 units at module 1920
    h.two(kRituHatchFirst, 100, 40, 0, 0, kPickRect);  // 400 high, from the lower right
    ASSERT_EQ(h.count(), 2);                           // y = 100, 200; 300 is not above 400 - 100
    EXPECT_EQ(h.elem(1), (Elem{0, 100, 1000, 100, 1}));
    EXPECT_EQ(h.elem(2), (Elem{0, 200, 1000, 200, 1}));
    // The first line would fall at y = 100, which is not above 200 - 100, so the limit excludes
    // equality and the count stays at 2.
    h.two(kRituHatchFirst, 0, 0, 100, 20.0f, kPickRect);  // 200 high: none
    EXPECT_EQ(h.count(), 2);

    const int s = 100;
    // Diagonals of a 400 square at steps of 100: four start on the left edge and end on the upper
    // one, the fourth joining two corners. The remaining three start on the lower edge and end on
    // the right one, making seven.
    const std::vector<Elem> rising = {{0, s, s, 0, 1},
                                      {0, 2 * s, 2 * s, 0, 1},
                                      {0, 3 * s, 3 * s, 0, 1},
                                      {0, 4 * s, 4 * s, 0, 1},
                                      {s, 4 * s, 4 * s, s, 1},
                                      {2 * s, 4 * s, 4 * s, 2 * s, 1},
                                      {3 * s, 4 * s, 4 * s, 3 * s, 1}};
    for (int pattern : {8, 9}) {
        Face d;
        d.s.DwgParam(1, 2) = 1920;
        d.palette.hatchSpacing = "200";
        d.two(pattern, 0, 0, 40, 40, kPickRect);
        ASSERT_EQ(d.count(), 7) << pattern;
        for (int i = 1; i <= 7; ++i) {
            Elem e = rising[size_t(i - 1)];
            // Pattern 9 is pattern 8 with y turned over within the 400 height, so {0, 100, 100, 0}
            // becomes {0, 300, 100, 400}. The order of lines and of their ends stays the same.
            if (pattern == 9) e = {e[0], 4 * s - e[1], e[2], 4 * s - e[3], 1};  // mirrored
            EXPECT_EQ(d.elem(i), e) << pattern << " " << i;
        }
    }
}

TEST(RituEdit, TilesAreTheOutlineThenOnePatternElement) {
    Face a, b;
    a.two(kRituTilesItem, 10, 10, 40, 58, kPickRect);
    b.two(kRituTilesItem, 40, 58, 10, 10, kPickRect);
    ASSERT_EQ(a.count(), 5);
    EXPECT_EQ(a.elem(1), (Elem{100, 100, 400, 100, 1}));
    EXPECT_EQ(a.elem(4), (Elem{100, 100, 100, 580, 1}));
    // The fifth element keeps just the corners of the field, upper left first. Single courses and
    // joints are not stored; tileLines works them out from such a rectangle.
    EXPECT_EQ(a.elem(5), (Elem{100, 100, 400, 580, 7}));
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(b.elem(i), a.elem(i)) << i;
}

TEST(RituView, TilePatternCoursesAndStaggeredJoints) {
    // 480 high, 300 wide: 10 courses of 48, 9 course lines, joints staggered by 30.
    const auto lines = tileLines(0, 0, 300, 480);
    // The 9 course lines come first. Then 5 courses have 5 joints (25) and the other 5 have 4
    // (20).
    ASSERT_EQ(lines.size(), 9u + 25u + 20u);
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(lines[size_t(i - 1)], (drafting::Segment{0, 48 * i, 300, 48 * i}));
    std::map<int, std::vector<int>> courseTopsAt;  // joint x -> the courses' upper ends
    for (size_t k = 9; k < lines.size(); ++k) {
        EXPECT_EQ(lines[k].x1, lines[k].x2);
        EXPECT_EQ(lines[k].y1 - lines[k].y2, 48);
        // Joints run from the lower end to the upper, so y2 is the top of the course. Grouping by
        // x makes the check independent of the order between columns, but the tops within one
        // column must come in rising order.
        courseTopsAt[lines[k].x1].push_back(lines[k].y2);
    }
    for (int x : {30, 90, 150, 210, 270})
        EXPECT_EQ(courseTopsAt[x], (std::vector<int>{48, 144, 240, 336, 432})) << x;
    // The first, third and further odd courses have joints at multiples of 60. None is expected at
    // x = 0 or 300, where the field itself ends.
    for (int x : {60, 120, 180, 240})
        EXPECT_EQ(courseTopsAt[x], (std::vector<int>{0, 96, 192, 288, 384})) << x;
    EXPECT_TRUE(tileLines(0, 0, 300, 24).empty());  // no course
}

TEST(RituEdit, RaftersSpreadOverThePickedWidth) {
    struct Case {
        float x1, x2;
        std::vector<int> lefts;
    };
    // A rafter is 20 wide and the outer ones sit flush with the picked edges. For 1000 to 1340 the
    // left edges span 320, giving two steps of 160; a width of 100 gets a single rafter. The
    // height of 510 to 550 follows the pick at 500 and ignores the one at 900.
    for (const Case& c : {Case{100, 110, {1000}}, Case{134, 100, {1000, 1160, 1320}},
                          Case{100, 134, {1000, 1160, 1320}}}) {
        Face m;
        m.two(kRituRaftersItem, c.x1, 50, c.x2, 90, kPickRect);
        ASSERT_EQ(m.count(), int(c.lefts.size()));
        for (size_t i = 0; i < c.lefts.size(); ++i)
            EXPECT_EQ(m.elem(int(i) + 1), (Elem{c.lefts[i], 510, c.lefts[i] + 20, 550, 6}));
    }
}

TEST(RituEdit, WindowsMoveInsideTheirFrameWithinTheLimits) {
    Face m;
    const int window = m.put({1000, 2000, 1200, 2000, 10});
    // Its ends lie on the left edge x = 1000 and the lower edge y = 3000, which shows that the
    // frame's borders count as inside.
    const int touching = m.put({1000, 2500, 1000, 3000, 10});  // on the frame's edge
    const int wall = m.put({1000, 2200, 1200, 2200, 1});
    // This one has the right kind but starts at x = 900, outside the frame, so it must stay whole
    // and unmoved.
    const int crossing = m.put({900, 2400, 1100, 2400, 10});
    // The frame from its lower right corner; then the new height of its upper edge.
    m.two(kRituWindowMoveItem, 120, 300, 100, 190, kPickRect);
    EXPECT_EQ(m.s.PickStyle, kPickNone);
    EXPECT_EQ(m.s.PickY(1), 1900);
    EXPECT_EQ(m.s.PickY(2), 3000);
    // The click gives the new height of the upper edge: 1500 - 1900 = -400 is added to both y
    // values of the elements moved. PickStyle is kPickNone while this height is awaited and
    // returns to kPickRect afterwards.
    m.point(kRituWindowMoveItem, 0, 150);  // 400 up
    EXPECT_EQ(m.s.PickStyle, kPickRect);
    EXPECT_EQ(m.elem(window), (Elem{1000, 1600, 1200, 1600, 10}));
    EXPECT_EQ(m.elem(touching), (Elem{1000, 2100, 1000, 2600, 10}));
    EXPECT_EQ(m.elem(wall), (Elem{1000, 2200, 1200, 2200, 1}));
    EXPECT_EQ(m.elem(crossing), (Elem{900, 2400, 1100, 2400, 10}));
    EXPECT_EQ(m.count(), 4);

    // The lower edge may come to 10469, not to 10470; the upper one not to -3450.
    struct Case {
        float top;  // the clicked height, canvas units
        bool moves;
    };
    // The frame is 1100 high, so a top of 9369 puts the lower edge at 10469 and 9370 puts it at
    // 10470. A refused move beeps, changes nothing and still returns to picking a frame.
    for (const Case& c : {Case{936.9f, true}, Case{937, false}, Case{-345, false}}) {
        Face f;
        const int w = f.put({1000, 2000, 1200, 2000, 10});
        f.two(kRituWindowMoveItem, 100, 190, 120, 300, kPickRect);
        f.point(kRituWindowMoveItem, 0, c.top);
        EXPECT_EQ(f.elem(w)[1] != 2000, c.moves) << c.top;
        EXPECT_EQ(f.beeps(), c.moves ? 0 : 1) << c.top;
        EXPECT_EQ(f.s.PickStyle, kPickRect);
    }
}

TEST(RituEdit, TextOneElementACharacterWithoutBlanks) {
    struct Case {
        std::string typed;
        std::vector<Elem> stored;
    };
    // A single-byte character advances x by 75 and a double-byte one by 150. The blank takes no
    // room: C stands at 250, directly after B at 175. The fourth value is the character's
    // Shift_JIS code as a signed 16-bit number, so 0x82A0 is stored as 33440 - 65536 = -32096.
    const std::vector<Case> cases = {
        {"AB C", {{100, 200, 0, 'A', 11}, {175, 200, 0, 'B', 11}, {250, 200, 0, 'C', 11}}},
        {"\u3042", {{100, 200, 0, -32096, 11}}},  // 0x82A0
        {"立面",
         {{100, 200, 0, int(int16_t(0x97A7)), 11}, {250, 200, 0, int(int16_t(0x96CA)), 11}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        Face m;
        // The hook stands in for the text dialog, which hands its result back through DlgText.
        m.palette.mojinShow = [&](App& a) { a.s.DlgText = c.typed; };
        m.point(kRituTextItem, 10, 20);
        ASSERT_EQ(m.count(), int(c.stored.size())) << c.typed;
        for (size_t i = 0; i < c.stored.size(); ++i)
            EXPECT_EQ(m.elem(int(i) + 1), c.stored[i]) << c.typed;
    }
}

TEST(RituEdit, DimensionLineWithItsProposedFigure) {
    // In order: a dot at each end, the dimension line, the two extension lines from the third
    // pick's height 300, and the figure at the middle, (100 + 1060) / 2 = 580. The figure stores
    // 1820 as 182, a tenth of it.
    const std::vector<Elem> level = {{100, 500, 20, 0, 7284},   {1060, 500, 20, 0, 7284},
                                     {100, 500, 1060, 500, 1},  {100, 300, 100, 500, 1},
                                     {1060, 300, 1060, 500, 1}, {580, 500, 20, 182, 12}};
    for (bool reversed : {false, true}) {
        Face m;
        std::string offered;
        m.palette.sojinShow = [&](App& a) { offered = a.s.DlgText; };  // accepted as offered
        if (reversed)
            m.three(kRituDimensionLineItem, 106, 50, 10, 50, 0, 30);
        else
            m.three(kRituDimensionLineItem, 10, 50, 106, 50, 0, 30);
        EXPECT_EQ(offered, "1820 ");
        ASSERT_EQ(m.count(), 6);
        for (int i = 1; i <= 6; ++i) EXPECT_EQ(m.elem(i), level[size_t(i - 1)]) << i;
    }
    // Slanted picks measure along x; both extension lines start at the first pick's height.
    Face s;
    s.palette.sojinShow = [](App& a) { a.s.DlgText = "0"; };  // cancelled: no figure
    // The line itself keeps its slant down to (300, 800), yet the second extension line still ends
    // at 500.
    s.three(kRituDimensionLineItem, 10, 50, 30, 80, 0, 30);
    ASSERT_EQ(s.count(), 5);
    EXPECT_EQ(s.elem(3), (Elem{100, 500, 300, 800, 1}));
    EXPECT_EQ(s.elem(5), (Elem{300, 300, 300, 500, 1}));
    // Coinciding picks: a beep, nothing.
    Face z;
    z.three(kRituDimensionLineItem, 10, 50, 10, 50, 0, 30);
    EXPECT_EQ(z.count(), 0);
    EXPECT_EQ(z.beeps(), 1);
}

TEST(RituEdit, DimensionFigureTypedAtItsDirection) {
    struct Case {
        float dx, dy;
        std::string typed;
        Elem stored;
    };
    // The typed number is divided by ten and the remainder dropped: 5 gives 0, 99999 gives 9999,
    // 1820 gives 182.
    for (const Case& c : {Case{30, 0, "5", {100, 200, 25, 0, 12}},
                          Case{10, 10, "99999", {100, 200, 19, 9999, 12}},  // 45°: vertical
                          Case{0, 30, "1820", {100, 200, 10, 182, 12}}}) {
        Face m;
        std::string offered = "?";
        m.palette.sojinShow = [&](App& a) {
            offered = a.s.DlgText;
            a.s.DlgText = c.typed;
        };
        // The first click places the figure and the second sets its direction. No length is
        // measured here, so the dialog is offered five blanks.
        m.two(kRituDimensionFigureItem, 10, 20, 10 + c.dx, 20 + c.dy);
        EXPECT_EQ(offered, "     ");
        ASSERT_EQ(m.count(), 1) << c.typed;
        EXPECT_EQ(m.elem(1), c.stored) << c.typed;
    }
}
