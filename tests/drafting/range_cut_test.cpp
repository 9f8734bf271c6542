// The shared drafting range geometry: line cutting at a rectangle under both rule sets, arc end
// points and the containment tests.
#include <gtest/gtest.h>

#include <cmath>

#include "drafting/range_cut.h"

using namespace brak::drafting;

namespace {

const Rect kRect{0, 0, 1000, 1000};

struct CutCase {
    const char* what;
    double x1, y1, x2, y2;
    LineCut::Kind kind;
    Point end;
    Point addFrom;
};

}  // namespace

TEST(LineCut, RoomDeletionCases) {
    const CutCase cases[] = {
        {"beside a corner: no crossing", -100, 50, 50, -100, LineCut::Unchanged, {}, {}},
        {"one end inside: trimmed to the border",
         500,
         500,
         1500,
         500,
         LineCut::MoveFirstEnd,
         {1000, 500},
         {}},
        {"first end outside: the inner end moves",
         -500,
         300,
         500,
         300,
         LineCut::MoveSecondEnd,
         {0, 300},
         {}},
        {"across: split into two",
         -500,
         500,
         1500,
         500,
         LineCut::MoveSecondEndAndAdd,
         {0, 500},
         {1000, 500}},
        {"starts on the border: only the far part stays",
         0,
         500,
         1500,
         500,
         LineCut::MoveFirstEnd,
         {1000, 500},
         {}},
        {"starts within 10 of the border",
         -9,
         500,
         1500,
         500,
         LineCut::MoveFirstEnd,
         {1000, 500},
         {}},
        {"through a corner and out through an edge",
         -100,
         -50,
         1100,
         550,
         LineCut::MoveSecondEndAndAdd,
         {0, 0},
         {1000, 500}},
        {"touching a corner from outside: split at it",
         -100,
         100,
         100,
         -100,
         LineCut::MoveSecondEndAndAdd,
         {0, 0},
         {0, 0}},
        {"along the border past a corner: trimmed at the corner",
         500,
         0,
         1500,
         0,
         LineCut::MoveFirstEnd,
         {1000, 0},
         {}},
        {"slanted across two edges",
         -200,
         400,
         400,
         -200,
         LineCut::MoveSecondEndAndAdd,
         {0, 200},
         {200, 0}},
    };
    for (const CutCase& c : cases) {
        LineCut cut = cutLineAtRect(c.x1, c.y1, c.x2, c.y2, kRect, kRoomRangeDeletionCut);
        EXPECT_EQ(cut.kind, c.kind) << c.what;
        if (c.kind == LineCut::Unchanged) continue;
        EXPECT_EQ(cut.end, c.end) << c.what;
        if (c.kind == LineCut::MoveSecondEndAndAdd) {
            EXPECT_EQ(cut.addFrom, c.addFrom) << c.what;
            EXPECT_EQ(cut.addToX, c.x2) << c.what;
            EXPECT_EQ(cut.addToY, c.y2) << c.what;
        }
    }
}

TEST(LineCut, AShortLineAcrossKeepsOnlyItsFirstPiece) {
    // A narrow rectangle crossed by a line 14 units long: only the piece before it stays.
    const Rect narrow{0, 0, 3, 100};
    LineCut cut = cutLineAtRect(-10, 50, 4, 50, narrow, kRoomRangeDeletionCut);
    EXPECT_EQ(cut.kind, LineCut::MoveSecondEnd);
    EXPECT_EQ(cut.end, (Point{0, 50}));
    // 15 units long: split.
    EXPECT_EQ(cutLineAtRect(-10, 50, 5, 50, narrow, kRoomRangeDeletionCut).kind,
              LineCut::MoveSecondEndAndAdd);
}

TEST(LineCut, TheRuleSetsDifferAtALowerCorner) {
    // The line passes through the lower left corner from outside. The deletion finds the
    // corner on the left and on the lower edge (two crossings: a split there); the cut-out on
    // the lower edge only (one crossing: A lies outside, so B moves to the corner).
    LineCut deletion = cutLineAtRect(-100, 1100, 100, 900, kRect, kRoomRangeDeletionCut);
    EXPECT_EQ(deletion.kind, LineCut::MoveSecondEndAndAdd);
    EXPECT_EQ(deletion.end, (Point{0, 1000}));
    EXPECT_EQ(deletion.addFrom, (Point{0, 1000}));
    LineCut cutOut = cutLineAtRect(-100, 1100, 100, 900, kRect, kAreaCutOutCut);
    EXPECT_EQ(cutOut.kind, LineCut::MoveSecondEnd);
    EXPECT_EQ(cutOut.end, (Point{0, 1000}));
}

TEST(LineCut, CrossingsAreRoundedWhenFoundOrWhenWritten) {
    // The line meets the left edge at y = 500.3 and the lower edge at x = 98.95. Its first end
    // lies 9.8 from the rounded crossing (500) but 10.1 from the unrounded one: the deletion
    // takes it as starting on the border, the cut-out splits the line.
    const double x1 = -2, y1 = 490.2, x2 = 198, y2 = 1500.2;
    LineCut deletion = cutLineAtRect(x1, y1, x2, y2, kRect, kRoomRangeDeletionCut);
    EXPECT_EQ(deletion.kind, LineCut::MoveFirstEnd);
    EXPECT_EQ(deletion.end, (Point{99, 1000}));
    LineCut cutOut = cutLineAtRect(x1, y1, x2, y2, kRect, kAreaCutOutCut);
    EXPECT_EQ(cutOut.kind, LineCut::MoveSecondEndAndAdd);
    EXPECT_EQ(cutOut.end, (Point{0, 500}));
    EXPECT_EQ(cutOut.addFrom, (Point{99, 1000}));
}

TEST(LineRange, InsideCrossingOutside) {
    EXPECT_EQ(lineRange(0, 0, 1000, 0, kRect), LineRange::Inside);  // on the border
    EXPECT_EQ(lineRange(0, 1000, 1000, 0, kRect), LineRange::Inside);
    EXPECT_EQ(lineRange(500, 0, 1500, 0, kRect), LineRange::Crossing);
    EXPECT_EQ(lineRange(-100, 50, 50, -100, kRect), LineRange::Crossing);  // box meets
    EXPECT_EQ(lineRange(1001, 0, 1100, 0, kRect), LineRange::Outside);
    EXPECT_EQ(lineRange(0, 1200, 100, 1001, kRect), LineRange::Outside);
}

TEST(ArcEndPoints, QuarterTurnsAndOrder) {
    const double kHalfPi = 3.14159 / 2;
    ArcEnds e = ArcEndPoints(1000, 1000, 100, 0, kHalfPi);
    EXPECT_EQ(e.first, (Point{1000, 900}));
    EXPECT_EQ(e.second, (Point{1100, 1000}));
    e = ArcEndPoints(1000, 1000, 100, kHalfPi, 3.14159);
    EXPECT_EQ(e.first, (Point{900, 1000}));
    EXPECT_EQ(e.second, (Point{1000, 900}));
    e = ArcEndPoints(1000, 1000, 100, 3.14159, 3 * kHalfPi);
    EXPECT_EQ(e.first, (Point{900, 1000}));
    EXPECT_EQ(e.second, (Point{1000, 1100}));
    // Equal x: the smaller y first.
    e = ArcEndPoints(0, 0, 100, 3 * kHalfPi, kHalfPi);
    EXPECT_EQ(e.first, (Point{0, -100}));
    EXPECT_EQ(e.second, (Point{0, 100}));
}

TEST(RangeTests, GlyphCircleArc) {
    EXPECT_TRUE(glyphInRange(0, 16, kRect));
    EXPECT_FALSE(glyphInRange(0, 15, kRect));
    EXPECT_TRUE(glyphInRange(984, 1000, kRect));
    EXPECT_FALSE(glyphInRange(985, 1000, kRect));
    EXPECT_TRUE(circleInRange(100, 100, 100, kRect));
    EXPECT_FALSE(circleInRange(100, 100, 101, kRect));
    // Both ends inside although the bulge leaves the rectangle.
    EXPECT_TRUE(arcInRange(500, 0, 400, 0, 3.14159, kRect));
    EXPECT_FALSE(arcInRange(500, 0, 600, 0, 3.14159, kRect));
}

TEST(LineCut, FaceCutOutCountsRepeatedCornersAndKeepsShortPieces) {
    const Rect r{400, 400, 600, 600};
    // Through one corner only: the plan's cut-out splits there, the face cut-out leaves it.
    EXPECT_EQ(cutLineAtRect(0, 800, 800, 0, r, kFaceCutOutCut).kind, LineCut::Unchanged);
    EXPECT_EQ(cutLineAtRect(0, 800, 800, 0, r, kAreaCutOutCut).kind,
              LineCut::MoveSecondEndAndAdd);
    // Through two corners: each found twice, split at both.
    const LineCut d = cutLineAtRect(0, 0, 1000, 1000, r, kFaceCutOutCut);
    EXPECT_EQ(d.kind, LineCut::MoveSecondEndAndAdd);
    EXPECT_EQ(d.end, (Point{400, 400}));
    EXPECT_EQ(d.addFrom, (Point{600, 600}));
    // A line shorter than 15 both ways keeps its piece beyond a narrow window.
    const Rect narrow{511, 0, 513, 1000};
    EXPECT_EQ(cutLineAtRect(500, 500, 514, 500, narrow, kFaceCutOutCut).kind,
              LineCut::MoveSecondEndAndAdd);
    EXPECT_EQ(cutLineAtRect(500, 500, 514, 500, narrow, kRoomRangeDeletionCut).kind,
              LineCut::MoveSecondEnd);
}
