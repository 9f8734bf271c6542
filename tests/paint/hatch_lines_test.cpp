// The hatch line generator: the segments of every kind in a square area.
#include <gtest/gtest.h>

#include <vector>

#include "paint/hatch_lines.h"

using namespace pennwyl;

namespace {

// Checks HachSet, which turns four corners, a kind and two line counts into segments, against
// lists written out by hand. The helpers give the lists for four lines each way, and join chains
// two of them for the kinds that combine others. The order of the segments and the direction of
// each are part of what is expected. The later tests cover counts read from text and an area that
// is not a square.
const HatchCorners kSquare = {QPointF(0, 0), QPointF(600, 0), QPointF(600, 600), QPointF(0, 600)};

using Segs = std::vector<QLineF>;

// Four lines cut the side into five equal bands, 600 / 5 = 120.
Segs horizontal4() {
    return {{0, 120, 600, 120}, {0, 240, 600, 240}, {0, 360, 600, 360}, {0, 480, 600, 480}};
}
Segs vertical4() {
    return {{120, 0, 120, 600}, {240, 0, 240, 600}, {360, 0, 360, 600}, {480, 0, 480, 600}};
}
// Four lines start on the left edge, the lowest first, then comes the main diagonal, then four
// from the top edge: 2 × 4 + 1 = 9. With a count of 0 the diagonal alone remains.
Segs falling4() {
    return {{0, 480, 120, 600}, {0, 360, 240, 600}, {0, 240, 360, 600},
            {0, 120, 480, 600}, {0, 0, 600, 600},   {120, 0, 600, 480},
            {240, 0, 600, 360}, {360, 0, 600, 240}, {480, 0, 600, 120}};
}
Segs rising4() {
    return {{120, 0, 0, 120},     {240, 0, 0, 240},     {360, 0, 0, 360},
            {480, 0, 0, 480},     {600, 0, 0, 600},     {600, 120, 120, 600},
            {600, 240, 240, 600}, {600, 360, 360, 600}, {600, 480, 480, 600}};
}
Segs join(Segs a, const Segs& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Case {
    const char* name;
    int kind, rows, columns;
    Segs expected;
};

// The ends are compared in order, so the same line drawn the other way round does not match.
bool same(const QLineF& a, const QLineF& b) {
    return std::abs(a.x1() - b.x1()) < 1e-9 && std::abs(a.y1() - b.y1()) < 1e-9 &&
           std::abs(a.x2() - b.x2()) < 1e-9 && std::abs(a.y2() - b.y2()) < 1e-9;
}

}  // namespace

TEST(HatchLines, EveryKindAsItsSegments) {
    // The uprights follow the horizontals, column by column. Columns 1 and 3 stand in bands 0, 2
    // and 4, columns 2 and 4 in bands 1 and 3, which staggers the joints.
    const Segs brick4 = join(horizontal4(), {{120, 0, 120, 120},
                                             {120, 240, 120, 360},
                                             {120, 480, 120, 600},
                                             {240, 120, 240, 240},
                                             {240, 360, 240, 480},
                                             {360, 0, 360, 120},
                                             {360, 240, 360, 360},
                                             {360, 480, 360, 600},
                                             {480, 120, 480, 240},
                                             {480, 360, 480, 480}});
    const std::vector<Case> cases = {
        // No lines either way: only the diagonal kinds draw, their main diagonals.
        {"horizontal, none", kHatchHorizontal, 0, 0, {}},
        {"vertical, none", kHatchVertical, 0, 0, {}},
        {"grid, none", kHatchGrid, 0, 0, {}},
        {"brick, none", kHatchBrick, 0, 0, {}},
        {"falling, none", kHatchFalling, 0, 0, {{0, 0, 600, 600}}},
        {"rising, none", kHatchRising, 0, 0, {{600, 0, 0, 600}}},
        {"crossed, none", kHatchCrossed, 0, 0, {{0, 0, 600, 600}, {600, 0, 0, 600}}},
        // The 600-twip square with four lines each way: 120 apart.
        {"horizontal", kHatchHorizontal, 4, 4, horizontal4()},
        {"vertical", kHatchVertical, 4, 4, vertical4()},
        {"grid", kHatchGrid, 4, 4, join(horizontal4(), vertical4())},
        {"brick", kHatchBrick, 4, 4, brick4},
        {"falling", kHatchFalling, 4, 4, falling4()},
        {"rising", kHatchRising, 4, 4, rising4()},
        {"crossed", kHatchCrossed, 4, 4, join(falling4(), rising4())},
        // Brick without rows: full-height segments at every odd column only.
        {"brick, no rows", kHatchBrick, 0, 3, {{150, 0, 150, 600}, {450, 0, 450, 600}}},
        // Brick with two rows and two columns.
        {"brick 2 × 2",
         kHatchBrick,
         2,
         2,
         {{0, 200, 600, 200},
          {0, 400, 600, 400},
          {200, 0, 200, 200},
          {200, 400, 200, 600},
          {400, 200, 400, 400}}},
    };
    for (const Case& c : cases) {
        const Segs got = HachSet(kSquare, c.kind, c.rows, c.columns);
        // The loop below indexes both lists by one count, so a difference in size has to end the
        // test here.
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(same(got[i], c.expected[i]))
                << c.name << " #" << i << ": " << got[i].x1() << "," << got[i].y1() << " "
                << got[i].x2() << "," << got[i].y2();
    }
}

TEST(HatchLines, CountsFromTheBoxTexts) {
    // Halves go to the odd neighbour, 2.5 to 3 and 1.5 to 1, as if the bands, one more than the
    // lines, were rounded to even: 3.5 to 4, 2.5 to 2. Text after the leading number is ignored,
    // and a negative number gives 0.
    const std::pair<const char*, int> cases[] = {{"10", 10}, {"2.5", 3}, {"1.5", 1}, {"", 0},
                                                 {"abc", 0}, {"0", 0},   {"-5", 0},  {"3x", 3}};
    for (auto [text, n] : cases) EXPECT_EQ(hatchLineCount(text), n) << text;
    // A count that makes a negative number of bands draws nothing and does not fail.
    EXPECT_TRUE(HachSet(kSquare, kHatchGrid, -1, -1).empty());
}

TEST(HatchLines, AnyQuadrilateralDividesItsEdges) {
    const HatchCorners skew = {QPointF(0, 0), QPointF(100, 10), QPointF(120, 110),
                               QPointF(10, 100)};
    // One line joins the middles of the two side edges: (0, 0) to (10, 100) gives (5, 50), and
    // (100, 10) to (120, 110) gives (110, 60). This relies on the corners going round the area in
    // order.
    const Segs h = HachSet(skew, kHatchHorizontal, 1, 0);
    ASSERT_EQ(h.size(), 1u);
    EXPECT_TRUE(same(h[0], QLineF(5, 50, 110, 60)));
}
