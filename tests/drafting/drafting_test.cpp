// The shared drafting geometry: three-point arcs, hatch strokes, text codes,
// dimension layout and figures, and the click tests on segments and chords.
#include <gtest/gtest.h>

#include <cmath>

#include "common/vb_types.h"

#include "drafting/annotation.h"
#include "drafting/arcs.h"
#include "drafting/hatching.h"
#include "drafting/hit_tests.h"

using namespace brak;
using namespace brak::drafting;

TEST(ThreePointArc, WorkedExamples) {
    struct Case {
        Point s, e, m;
        ArcElement want;
    } cases[] = {
        // A half circle above the chord, counter-clockwise from 0 through the top to π.
        {{0, 0}, {1000, 0}, {500, -500}, {500, 0, 500, 0, 4145}},
        // Below the chord: the angles exchanged, from π through the bottom back to 0.
        {{0, 0}, {1000, 0}, {500, 500}, {500, 0, 500, 3142, 1005}},
        // A slanted chord, the first, the last and the third direction rule.
        {{0, 0}, {1000, 1000}, {1179, 698}, {500, 500, 707, 5498, 3355}},
        {{0, 0}, {1000, 1000}, {1000, 0}, {500, 500, 707, 5498, 3355}},
        {{0, 0}, {1000, 1000}, {698, 1179}, {500, 500, 707, 2356, 6495}},
    };
    for (const Case& c : cases) {
        auto arc = ThreePointArc(c.s, c.e, c.m);
        ASSERT_TRUE(arc) << c.m.x << "," << c.m.y;
        EXPECT_EQ(*arc, c.want) << c.m.x << "," << c.m.y;
    }
}

TEST(ThreePointArc, RefusedPoints) {
    const Point s{0, 0}, e{1000, 0};
    EXPECT_FALSE(ThreePointArc(s, e, {1500, -100}));            // foot beyond the far end
    EXPECT_FALSE(ThreePointArc(s, e, {-300, -100}));            // more than 90° off the chord
    EXPECT_FALSE(ThreePointArc(s, e, {600, 0}));                // on the chord's line
    EXPECT_FALSE(ThreePointArc(s, e, {0, 0}));                  // on the start
    EXPECT_FALSE(ThreePointArc(s, s, {500, 500}));              // no chord
    EXPECT_FALSE(ThreePointArc(s, {30000, 0}, {15000, -300}));  // radius above 30000
    EXPECT_TRUE(ThreePointArc(s, e, {500, -20}));
}

TEST(Hatching, PitchAtTheModule) {
    EXPECT_EQ(hatchPitch(100, 1820), 53);
    EXPECT_EQ(vb::CInt(hatchPitch(100, 1820) * std::sqrt(2.0)), 75);  // the diagonals' pitch
    EXPECT_EQ(hatchPitch(100, 1800), 53);
    EXPECT_EQ(hatchPitch(500, 1820), 264);
}

TEST(Hatching, StraightPatternsLeaveAGapBeforeTheFarEdge) {
    auto h = hatchStrokes(HatchPattern::Horizontal, {0, 0, 500, 1000}, 100);
    ASSERT_EQ(h.size(), 8u);
    EXPECT_EQ(h.front(), (Segment{0, 100, 500, 100}));
    EXPECT_EQ(h.back(), (Segment{0, 800, 500, 800}));
    auto v = hatchStrokes(HatchPattern::Vertical, {100, 0, 400, 50}, 100);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0], (Segment{200, 0, 200, 50}));
    // At most twice the pitch: nothing.
    EXPECT_TRUE(hatchStrokes(HatchPattern::Horizontal, {0, 0, 500, 200}, 100).empty());
    EXPECT_TRUE(hatchStrokes(HatchPattern::Vertical, {0, 0, 200, 500}, 100).empty());
    EXPECT_TRUE(hatchStrokes(HatchPattern::Vertical, {0, 0, 900, 500}, 0).empty());
}

TEST(Hatching, DiagonalsClippedToTheRectangle) {
    const Rect sq{0, 0, 1000, 1000};
    auto f = hatchStrokes(HatchPattern::Falling, sq, 100);
    ASSERT_EQ(f.size(), 19u);
    EXPECT_EQ(f[0], (Segment{100, 0, 0, 100}));         // from the upper edge to the left edge
    EXPECT_EQ(f[9], (Segment{1000, 0, 0, 1000}));       // the diagonal
    EXPECT_EQ(f[18], (Segment{1000, 900, 900, 1000}));  // the short one by the lower right
    auto r = hatchStrokes(HatchPattern::Rising, sq, 100);
    ASSERT_EQ(r.size(), 19u);
    EXPECT_EQ(r[0], (Segment{100, 1000, 0, 900}));
    EXPECT_EQ(r[18], (Segment{1000, 100, 900, 0}));
    for (const Segment& s : f) EXPECT_EQ(s.x1 + s.y1, s.x2 + s.y2);
    for (const Segment& s : r) EXPECT_EQ(s.x1 - s.y1, s.x2 - s.y2);
}

TEST(Text, CodesAndBlanks) {
    EncodedText t = encodeText("A B");
    ASSERT_EQ(t.chars.size(), 3u);
    EXPECT_EQ(t.chars[0], (TextChar{0x41, false}));
    EXPECT_TRUE(t.chars[1].blank);
    EXPECT_EQ(t.chars[2], (TextChar{0x42, false}));
    EncodedText k = encodeText("和　室ｱ");
    ASSERT_EQ(k.chars.size(), 4u);
    EXPECT_EQ(k.chars[0].code, int16_t(0x9861));  // 和, a negative double-byte code
    EXPECT_LT(k.chars[0].code, 0);
    EXPECT_TRUE(k.chars[1].blank);
    EXPECT_EQ(k.chars[3].code, 0xB1);  // half-width katakana: one byte
    EncodedText bad = encodeText("A\u00e9\U0001F600B");
    EXPECT_EQ(bad.chars.size(), 2u);
    EXPECT_EQ(bad.unencodable, "\u00e9\U0001F600");
}

TEST(Dimensions, VerticalWorkedExample) {
    DimensionLayout d = dimensionLayout({1000, 2420}, {1000, 500}, {1500, 1700});
    EXPECT_EQ(d.line, (Segment{1000, 500, 1000, 2420}));
    EXPECT_EQ(d.direction, 1);
    EXPECT_EQ(d.length, 1920);
    EXPECT_EQ(d.extension1, (Segment{1000, 500, 1500, 500}));
    EXPECT_EQ(d.extension2, (Segment{1000, 2420, 1500, 2420}));
    EXPECT_EQ(d.anchor, (Point{1000, 1460}));
    long long v = dimensionMillimetres(d.length, 1820);
    EXPECT_EQ(v, 3640);
    EXPECT_EQ(dimensionFields(v, d.direction), (DimensionFields{10, 364}));
}

TEST(Dimensions, HorizontalPickedRightToLeftAndSlanted) {
    DimensionLayout d = dimensionLayout({2000, 300}, {1040, 300}, {0, 800});
    EXPECT_EQ(d.line, (Segment{1040, 300, 2000, 300}));
    EXPECT_EQ(d.direction, 2);
    EXPECT_EQ(d.extension1, (Segment{1040, 300, 1040, 800}));
    EXPECT_EQ(d.extension2, (Segment{2000, 300, 2000, 800}));
    EXPECT_EQ(d.anchor, (Point{1520, 300}));
    EXPECT_EQ(dimensionMillimetres(960, 1820), 1820);
    EXPECT_EQ(dimensionMillimetres(100, 1820), 189);
    EXPECT_EQ(dimensionMillimetres(1568, 1980), 3233);  // the order of evaluation shows
    DimensionLayout s = dimensionLayout({1000, 900}, {0, 0}, {0, 1200});
    EXPECT_TRUE(s.slanted());
    EXPECT_EQ(s.length, 1000);                                // its horizontal extent
    EXPECT_EQ(s.extension2, (Segment{1000, 0, 1000, 1200}));  // from the first end's height
}

TEST(Dimensions, FigureFieldsAndDirection) {
    EXPECT_EQ(dimensionFields(1820, 1), (DimensionFields{10, 182}));
    EXPECT_EQ(dimensionFields(305, 2), (DimensionFields{25, 30}));
    EXPECT_EQ(dimensionFields(5, 2), (DimensionFields{25, 0}));
    EXPECT_EQ(dimensionFields(124243, 2), (DimensionFields{23, 2424}));  // the last five digits
    EXPECT_EQ(figureDirection({0, 0}, {30, -30}), 1);                    // a tie
    EXPECT_EQ(figureDirection({0, 0}, {31, -30}), 2);
}

TEST(SegmentHit, Tolerances) {
    const Segment h{1000, 500, 2000, 500};
    EXPECT_TRUE(SegmentHit(2005, 500, h));   // 5 beyond the end
    EXPECT_FALSE(SegmentHit(2006, 500, h));  // 6 beyond
    EXPECT_FALSE(SegmentHit(1500, 501, h));  // a horizontal line only on its y
    const Segment v{1000, 500, 1000, 900};
    EXPECT_TRUE(SegmentHit(1005, 700, v));
    EXPECT_FALSE(SegmentHit(1000, 901, v));
    const Segment flat{0, 0, 1000, 500};  // flat: measured along y
    EXPECT_TRUE(SegmentHit(500, 264, flat));
    EXPECT_FALSE(SegmentHit(500, 265, flat));  // exactly 15 off
    const Segment steep{0, 0, 500, 1000};      // steep: measured along x
    EXPECT_TRUE(SegmentHit(264, 500, steep));
    EXPECT_FALSE(SegmentHit(235, 500, steep));
}

TEST(SegmentHit, EndsInAnyOrder) {
    // Entered right to left or bottom to top, a segment is hit as its ordered twin.
    EXPECT_TRUE(SegmentHit(1500, 500, {2000, 500, 1000, 500}));
    EXPECT_TRUE(SegmentHit(1000, 700, {1000, 900, 1000, 500}));
    EXPECT_TRUE(SegmentHit(500, 250, {1000, 500, 0, 0}));
    EXPECT_TRUE(SegmentHit(500, 500, {1000, 0, 0, 1000}));
}

TEST(ChordHit, OnlyTheChord) {
    // The quarter arc about (1000, 1000) of radius 100 from 0 to π/2.
    const ArcEnds q = ArcEndPoints(1000, 1000, 100, 0, 1.570);
    EXPECT_TRUE(chordHit(1050, 950, q.first, q.second));
    EXPECT_FALSE(chordHit(1071, 929, q.first, q.second));  // on the curve
    EXPECT_FALSE(chordHit(999, 900, q.first, q.second));   // no tolerance in x
    EXPECT_TRUE(chordHit(500, 0, {0, 0}, {1000, 0}));
    EXPECT_FALSE(chordHit(500, 1, {0, 0}, {1000, 0}));
}
