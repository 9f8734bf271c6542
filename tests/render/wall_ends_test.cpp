// Where the lines of walls end: the bands that run on through a point where another ends.
#include "render/wall_ends.h"
#include "render/render_support.h"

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
