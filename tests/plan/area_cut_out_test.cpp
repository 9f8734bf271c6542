// The symbol mode's area cut-out over the drafting rows and the stair step records of a floor.
#include <gtest/gtest.h>

#include "kigo_support.h"

using namespace brak;
using kigo_test::Symbols;
using Row = std::array<int, 5>;

namespace {

// A stair step record with its four corners, as the room mode stores a tread.
void putStep(AppState& s, std::array<int, 8> corners) {
    int i = s.RoomElemNext(1);
    s.RoomElem(1, 1, i) = corners[0];
    for (int k = 2; k <= 8; ++k) s.RoomElem(k, 1, i) = corners[size_t(k - 1)] + 10000;
    s.RoomElemNext(1) = i + 1;
}

}  // namespace

TEST(AreaCutOut, LinesSplitTrimmedDeletedOrKeptWhole) {
    for (bool reversed : {false, true}) {
        Symbols m;
        const int across = m.put({0, 1500, 3000, 1500, 2});
        const int oneEnd = m.put({1500, 1200, 2500, 1200, 1});
        const int inside = m.put({1200, 1200, 1800, 1800, 3});
        const int dimension = m.put({0, 1700, 3000, 1700, 4});
        const int symbolLine = m.put({0, 1800, 3000, 1800, 13});
        const int outside = m.put({2500, 0, 2600, 500, 1});
        if (reversed)
            m.two(kKigoCutOut, 200, 200, 100, 100, kPickRect);
        else
            m.two(kKigoCutOut, 100, 100, 200, 200, kPickRect);
        EXPECT_EQ(m.row(across), (Row{0, 1500, 1000, 1500, 2})) << reversed;
        EXPECT_EQ(m.row(7), (Row{2000, 1500, 3000, 1500, 2})) << reversed;  // the piece beyond
        EXPECT_EQ(m.row(oneEnd), (Row{2000, 1200, 2500, 1200, 1}));
        EXPECT_EQ(m.row(inside)[4], 0);
        EXPECT_EQ(m.row(dimension), (Row{0, 1700, 3000, 1700, 4}));  // never cut
        EXPECT_EQ(m.row(symbolLine), (Row{0, 1800, 3000, 1800, 13}));
        EXPECT_EQ(m.row(outside), (Row{2500, 0, 2600, 500, 1}));
        EXPECT_EQ(m.count(), 7);
        EXPECT_EQ(m.beeps(), 1);
    }
}

TEST(AreaCutOut, AnchorsCirclesArcsAndStairSteps) {
    Symbols m;
    const int glyphIn = m.put({1000, 1016, 0, 0x41, 9});
    const int glyphAtEdge = m.put({1990, 1500, 0, 0x41, 9});  // less than 16 inside the right
    const int circle = m.put({1500, 1500, 500, 0, 7284});
    const int bulgingArc = m.put({1500, 1100, 400, 0, 4145});  // both ends inside, curve above
    const int bigCircle = m.put({1500, 1500, 600, 0, 7284});
    putStep(m.s, {1100, 1100, 1400, 1100, 1400, 1300, 1100, 1300});
    putStep(m.s, {1800, 1800, 2100, 1800, 2100, 1900, 1800, 1900});  // half outside
    m.s.RoomElem(5, 1, 1) = -(10000 + 1400);  // the step number and direction in the signs
    m.two(kKigoCutOut, 100, 100, 200, 200, kPickRect);
    EXPECT_EQ(m.row(glyphIn)[4], 0);
    EXPECT_EQ(m.row(glyphAtEdge)[4], 9);
    EXPECT_EQ(m.row(circle)[4], 0);
    EXPECT_EQ(m.row(bulgingArc)[4], 0);
    EXPECT_EQ(m.row(bigCircle)[4], 7284);
    EXPECT_EQ(m.s.RoomElem(5, 1, 1), 0);
    EXPECT_NE(m.s.RoomElem(5, 1, 2), 0);
}

TEST(AreaCutOut, ASplitOnAFullFloorEndsTheClick) {
    Symbols m;
    m.put({0, 1500, 3000, 1500, 1});
    m.put({1200, 1200, 1800, 1800, 1});
    m.s.KigoElemNext(1, 1) = 4501;  // the floor holds 4500 rows
    m.two(kKigoCutOut, 100, 100, 200, 200, kPickRect);
    EXPECT_EQ(m.row(1), (Row{0, 1500, 1000, 1500, 1}));  // shortened, its second piece lost
    EXPECT_EQ(m.row(2)[4], 1);                           // not visited
    EXPECT_EQ(m.boxes(), 1u);
    EXPECT_EQ(m.beeps(), 1);  // the capacity box's own beep, not the closing one
}
