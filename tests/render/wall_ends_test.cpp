// Where the lines of walls end: the bands that run on through a point where another ends.
#include "render/wall_ends.h"
#include "core/wall_openings.h"
#include "render/render_support.h"

#include <cmath>

using namespace brak;
using render_test::World;

// One long wall on a line that also holds short walls before and after it, with walls ending
// on its middle near either end and in between: each is found standing on the long one,
// however far along the line the long one starts before it.
TEST(WallEnds, FindsTheBandsEndingOnTheMiddleOfALongOneAmongShortOnes) {
    World w;
    w.plan(-480, 0, 0, 0, 1);
    const int longWall = w.plan(0, 0, 9600, 0, 1);
    w.plan(9600, 0, 10080, 0, 1);
    w.plan(10080, 0, 10560, 0, 1);
    std::vector<int> standing;
    for (int x : {480, 4800, 9120}) standing.push_back(w.plan(x, 0, x, 960, 1));
    const WallEnds ends(w.s(), 1, 3, nullptr);
    for (int i : standing) EXPECT_FALSE(ends.freeEnd(i, 0)) << i;
    // A finish line beyond the long wall's face on their side leaves out a stretch at each.
    const auto breaks = ends.breaks(longWall, 4);
    ASSERT_EQ(breaks.size(), 3u);
    std::vector<double> at;
    for (const auto& [a, b] : breaks) at.push_back((a.first + b.first) / 2);
    std::sort(at.begin(), at.end());
    EXPECT_EQ(at, (std::vector<double>{48, 480, 912}));
    EXPECT_TRUE(ends.breaks(longWall, -4).empty());
}

// The same along a slanted line, with slanted walls of their own before and after it and across
// its stretch of x: each wall ending on the long one's middle is found standing on it, however
// far before it the long one starts, and one ending within its stretch of x but off it is not.
TEST(WallEnds, FindsTheBandsEndingOnTheMiddleOfALongSlantedOne) {
    World w;
    w.plan(-480, -240, 0, 0, 1);
    const int longWall = w.plan(0, 0, 9600, 4800, 1);
    w.plan(9600, 4800, 10080, 5040, 1);
    w.plan(4320, 4800, 5280, 4320, 1);  // across its stretch of x, far from it
    std::vector<int> standing;
    for (int x : {480, 4800, 9120}) standing.push_back(w.plan(x, x / 2, x, x / 2 + 960, 1));
    const int off = w.plan(4800, 960, 4800, 1920, 1);
    const WallEnds ends(w.s(), 1, 3, nullptr);
    for (int i : standing) EXPECT_FALSE(ends.freeEnd(i, 0)) << i;
    EXPECT_TRUE(ends.freeEnd(off, 0));
    EXPECT_EQ(ends.breaks(longWall, 4).size(), 3u);
    EXPECT_TRUE(ends.breaks(longWall, -4).empty());
}

// What meets each end is found from the other ends at its point and the bands running on
// through it, never from the end's own band, nor from points that share only an x or a y with
// it: a corner, a T onto a wall's middle, a corner at the T's far wall, and walls standing
// alone on the lines of those points.
TEST(WallEnds, EachEndMeetsWhatStandsAtItsOwnPoint) {
    World w;
    const int a = w.plan(0, 0, 960, 0, 1);            // a corner with b, its end on c's middle
    const int b = w.plan(0, 0, 0, 960, 1);            // a corner with d at its end
    const int c = w.plan(960, -960, 960, 960, 1);     // runs on through a's end
    const int d = w.plan(0, 960, 480, 960, 1);        // ends alone on x = 480
    const int e = w.plan(480, 1920, 960, 1920, 1);    // alone, on the x of d's end
    const int f = w.plan(480, 2880, 480, 3360, 1);    // alone, on the same x
    const int g = w.plan(1440, 1920, 1920, 1920, 1);  // alone, on the y of e
    const WallEnds ends(w.s(), 1, 3, nullptr);
    struct Case {
        int element, end;
        bool free;
    };
    for (const Case k :
         {Case{a, 0, false}, Case{a, 1, false}, Case{b, 0, false}, Case{b, 1, false},
          Case{c, 0, true}, Case{c, 1, true}, Case{d, 0, false}, Case{d, 1, true}, Case{e, 0, true},
          Case{e, 1, true}, Case{f, 0, true}, Case{f, 1, true}, Case{g, 0, true}, Case{g, 1, true}})
        EXPECT_EQ(ends.freeEnd(k.element, k.end), k.free) << k.element << " end " << k.end;
    // At a corner the face on the other wall's side stops at that wall's face, the other runs
    // round to the corner's outside; at the T both faces stop at c's face.
    struct SpanCase {
        int element;
        double v, from, to;
    };
    for (const SpanCase k : {SpanCase{a, 3, 3, -3}, SpanCase{a, -3, -3, -3}, SpanCase{b, -3, 3, -3},
                             SpanCase{b, 3, -3, 3}}) {
        const WallEnds::Span s = ends.line(k.element, k.v);
        EXPECT_DOUBLE_EQ(s.from, k.from) << k.element << " at " << k.v;
        EXPECT_DOUBLE_EQ(s.to, k.to) << k.element << " at " << k.v;
    }
    // Only a stands on c's middle, on the side of c's positive offsets.
    EXPECT_EQ(ends.breaks(c, 4).size(), 1u);
    EXPECT_TRUE(ends.breaks(c, -4).empty());
}

// Where several bands end at one point with a shutter among them, each band end meets the other
// bands there and never itself, and none meets the shutter, which only tells the band in line
// with it that it goes on; the shutter's own end meets every band there.
TEST(WallEnds, AtAPointOfSeveralEndsEachMeetsTheOthersAndNoneTheShutter) {
    World w;
    const int shutter = w.plan(0, 0, 960, 0, 7);
    const int inLine = w.plan(-960, 0, 0, 0, 1);
    const int up = w.plan(0, 0, 0, -960, 1);
    const int down = w.plan(0, 960, 0, 0, 1);
    const int alone = w.plan(0, 1920, 0, 2880, 1);  // each end alone at its point
    const WallEnds ends(w.s(), 1, 3, nullptr);
    EXPECT_FALSE(ends.freeEnd(shutter, 0));
    EXPECT_TRUE(ends.openingAt(inLine, 1));
    EXPECT_FALSE(ends.openingAt(up, 0));
    EXPECT_FALSE(ends.openingAt(down, 1));
    // The three walls at the point make a junction: the first of them fills it.
    EXPECT_TRUE(ends.fillsJunction(inLine, 1));
    EXPECT_FALSE(ends.fillsJunction(up, 0));
    EXPECT_FALSE(ends.fillsJunction(down, 1));
    EXPECT_TRUE(ends.freeEnd(alone, 0));
    EXPECT_TRUE(ends.freeEnd(alone, 1));
    // Up and down go on in line through the point: on the shutter's side their faces run to
    // it, on the other they stop at the face of the wall in line with the shutter.
    EXPECT_DOUBLE_EQ(ends.line(up, 3).from, 0);
    EXPECT_DOUBLE_EQ(ends.line(down, 3).to, 0);
    EXPECT_DOUBLE_EQ(ends.line(up, -3).from, 3);
    EXPECT_DOUBLE_EQ(ends.line(down, -3).to, -3);
}

// A column at an L of two walls with a third wall leaving the corner at 45°: the 45° wall's
// band reaches out of the square into the room's corner, so the faces there run on out of
// the square to where they meet the other band's face, and no line is left inside a wall;
// the corner's outer faces still stop at the square.
TEST(WallEnds, AtAColumnAWallAslantToItsSquareMeetsTheOtherWallsFaces) {
    World w;
    const int a = w.plan(0, 0, 960, 0, 1);
    const int b = w.plan(0, 0, 0, 960, 1);
    const int d = w.plan(0, 0, 960, 960, 1);
    w.plan(0, 0, 0, 0, 3);
    const WallEnds ends(w.s(), 1, 3, nullptr);
    const double meet = 3 + 3 * std::sqrt(2.0);
    struct Case {
        int element;
        double v, from;
    };
    for (const Case k : {Case{a, 3, meet}, Case{a, -3, 3}, Case{b, -3, meet}, Case{b, 3, 3},
                         Case{d, 3, meet}, Case{d, -3, meet}})
        EXPECT_NEAR(ends.line(k.element, k.v).from, k.from, 1e-6) << k.element << " at " << k.v;
}

// The wall ends a drawing works out are kept with the floor's walls as drawn and taken again by
// the next drawing of the same entries in the same style; after a change of an entry, or in
// another style, they are worked out anew.
TEST(WallEnds, AreKeptWithTheWallsAsDrawnWhileTheEntriesStayTheSame) {
    World w;
    const int a = w.plan(0, 0, 960, 0, 1);
    const int b = w.plan(0, 0, 0, 960, 1);
    const auto walls = sharedWallsAsDrawn(w.s(), 1);
    const WallEnds first(w.s(), 1, 3, nullptr);
    const auto kept = walls->keptEnds();
    ASSERT_TRUE(kept);
    EXPECT_FALSE(first.freeEnd(a, 0));
    const WallEnds again(w.s(), 1, 3, nullptr);
    EXPECT_EQ(sharedWallsAsDrawn(w.s(), 1)->keptEnds(), kept);
    EXPECT_FALSE(again.freeEnd(a, 0));
    // b moved off the corner: a's start is free.
    w.s().PlanElem(2, 1, b) = 480;
    const WallEnds moved(w.s(), 1, 3, nullptr);
    EXPECT_TRUE(moved.freeEnd(a, 0));
    EXPECT_TRUE(moved.freeEnd(b, 0));
    // In the hollow style the ends are others.
    const auto movedWalls = sharedWallsAsDrawn(w.s(), 1);
    const WallEnds standard(w.s(), 1, 3, nullptr);
    const auto standardKept = movedWalls->keptEnds();
    ASSERT_TRUE(standardKept);
    const WallEnds hollow(w.s(), 1, 3, nullptr, true);
    EXPECT_NE(movedWalls->keptEnds(), standardKept);
}
