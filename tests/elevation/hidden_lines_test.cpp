// The hidden-line geometry on small fixtures: a square wall standing across the view, cut
// segments, touching and crossing outlines, and the two inside tests.
#include <gtest/gtest.h>

#include <initializer_list>

#include "elevation/hidden_lines.h"

using namespace brak::hidden;

namespace {

struct P3 {
    int x, y, z;
};

Polygon polygon(std::initializer_list<P3> vs) {
    Polygon p;
    int k = 0;
    for (const P3& v : vs) {
        ++k;
        p.v[size_t(k)] = {v.x, v.y, v.z};
    }
    p.count = k;
    RituPolyPlane(p);
    return p;
}

// A wall across the view at depth 1000, x and z from 0 to 1000.
Polygon wall() {
    return polygon({{0, 1000, 0}, {1000, 1000, 0}, {1000, 1000, 1000}, {0, 1000, 1000}});
}

Segment seg(int x1, int y1, int z1, int x2, int y2, int z2) {
    return {x1, y1, z1, x2, y2, z2, 1};
}

std::array<int, 6> ends(const Segment& s) {
    return {s.x1, s.y1, s.z1, s.x2, s.y2, s.z2};
}

}  // namespace

TEST(PolyPlane, PlaneClosingVertexAndSwitchOff) {
    Polygon w = wall();
    EXPECT_EQ(w.count, 4);
    EXPECT_EQ(w.B, -1e6);
    EXPECT_EQ(w.D, -1e9);
    EXPECT_EQ(int(w.v[5].x), 0);  // the closing copy of vertex 1
    EXPECT_EQ(int(w.v[5].z), 0);
    EXPECT_EQ(w.xMax, 1000);
    EXPECT_EQ(w.zMax, 1000);

    // First three vertices on one line: no plane; a plane through the origin: D = 0.
    Polygon line = polygon({{0, 10, 0}, {50, 10, 0}, {100, 10, 0}, {100, 10, 100}});
    EXPECT_EQ(line.count, 0);
    EXPECT_EQ(line.A, 0);
    Polygon origin = polygon({{0, 0, 0}, {0, 100, 0}, {0, 100, 100}});
    EXPECT_EQ(origin.count, 0);
    EXPECT_NE(origin.A, 0);

    // A vertex passing a bound by 13 or less does not move it.
    Polygon p = polygon({{0, 1000, 0}, {13, 1000, 500}, {-13, 1000, 1000}, {14, 1000, 0}});
    EXPECT_EQ(p.xMin, 0);
    EXPECT_EQ(p.xMax, 14);

    // Ten vertices count as nine: the closing copy takes slot 10.
    Polygon ten;
    for (int k = 1; k <= 10; ++k) ten.v[size_t(k)] = {k * 100, 1000, k == 1 ? 0 : 500};
    ten.count = 10;
    RituPolyPlane(ten);
    EXPECT_EQ(int(ten.v[10].x), 100);
}

TEST(SegHide, RejectionsBeforeThePlane) {
    Polygon w = wall();
    struct Case {
        Segment s;
        HideResult result;
    } cases[] = {
        {seg(100, 1010, 500, 900, 988, 500), HideResult::NotAffected},     // at its nearest depth
        {seg(100, 500, 500, 900, 900, 500), HideResult::NotAffected},      // in front
        {seg(1100, 2000, 0, 1500, 2000, 900), HideResult::NotAffected},    // beside it
        {seg(100, 2000, 1100, 900, 2000, 1500), HideResult::NotAffected},  // below it
        {seg(100, 2000, 500, 900, 2000, 500), HideResult::Tested},         // behind it
    };
    for (Case& c : cases) {
        Segment before = c.s;
        HideOutcome o = RituSegHide(c.s, w);
        EXPECT_EQ(o.result, c.result);
        if (c.result == HideResult::NotAffected) {
            EXPECT_EQ(ends(c.s), ends(before));
        }
    }
    // |B| of 13 is seen edge-on, 14 is used.
    Polygon thin = polygon({{0, 100, 0}, {13, 100, 0}, {0, 5100, 1}});
    EXPECT_EQ(std::abs(thin.B), 13);
    Segment s = seg(0, 2000, 0, 10, 2000, 0);
    EXPECT_EQ(RituSegHide(s, thin).result, HideResult::EdgeOn);
    Polygon used = polygon({{0, 100, 0}, {14, 100, 0}, {0, 5100, 1}});
    EXPECT_NE(RituSegHide(s, used).result, HideResult::EdgeOn);
}

TEST(SegHide, EndsAgainstThePlane) {
    // A sloping plane through the wall's outline: z grows with depth.
    Polygon slope = polygon({{0, 1000, 0}, {1000, 1000, 0}, {1000, 2000, 1000}, {0, 2000, 1000}});
    // Lying in the plane, or one end on it and the other in front: not affected.
    Segment inPlane = seg(100, 1200, 200, 900, 1800, 800);
    EXPECT_EQ(RituSegHide(inPlane, slope).result, HideResult::NotAffected);
    Segment onAndFront = seg(100, 1200, 200, 900, 1000, 800);
    EXPECT_EQ(RituSegHide(onAndFront, slope).result, HideResult::NotAffected);
    // One end on the plane, the other behind: the whole segment is hidden, uncut.
    Segment onAndBehind = seg(100, 1200, 200, 900, 2500, 800);
    HideOutcome o = RituSegHide(onAndBehind, slope);
    EXPECT_EQ(o.result, HideResult::Tested);
    EXPECT_EQ(o.count, 0);
}

TEST(SegHide, ThroughThePlaneTheFrontPartComesBack) {
    Polygon w = wall();
    // Seen end-on inside the outline: the part behind the wall is hidden, the front part
    // stays as the segment.
    Segment s = seg(500, 500, 500, 500, 1500, 500);
    HideOutcome o = RituSegHide(s, w);
    EXPECT_EQ(o.count, 1);
    EXPECT_EQ(ends(s), (std::array<int, 6>{500, 500, 500, 500, 1000, 500}));

    // The meeting point is stored rounded half to even.
    Segment a = seg(0, 500, 500, 25, 1500, 500);  // meets the plane at x 12.5
    RituSegHide(a, w);
    EXPECT_EQ(int(a.x2), 12);
    Segment b = seg(0, 500, 500, 27, 1500, 500);  // at x 13.5
    RituSegHide(b, w);
    EXPECT_EQ(int(b.x2), 14);

    // Through the plane beside the outline: the two parts join into the segment again.
    Segment side = seg(900, 500, 500, 1300, 1500, 500);
    HideOutcome r = RituSegHide(side, w);
    ASSERT_EQ(r.count, 1);
    EXPECT_EQ(ends(side), (std::array<int, 6>{900, 500, 500, 1300, 1500, 500}));
    // Through the plane inside it and out behind: the front part stands alone as the segment,
    // the part beside the wall is a piece of its own.
    Segment past = seg(300, 500, 500, 1300, 1500, 500);
    r = RituSegHide(past, w);
    ASSERT_EQ(r.count, 2);
    EXPECT_EQ(ends(past), (std::array<int, 6>{300, 500, 500, 800, 1000, 500}));
    EXPECT_EQ(r.piece[1].x1, 1000);
    EXPECT_EQ(r.piece[1].y1, 1200);
    EXPECT_EQ(r.piece[1].x2, 1300);
}

TEST(SegHide, OutlineCrossingsMakePieces) {
    Polygon w = wall();
    // Through the wall from one side to the other: two pieces beside it.
    Segment across = seg(-500, 2000, 500, 1500, 2000, 500);
    HideOutcome o = RituSegHide(across, w);
    ASSERT_EQ(o.count, 2);
    EXPECT_EQ(o.piece[1].x1, -500);
    EXPECT_EQ(o.piece[1].x2, 0);
    EXPECT_EQ(ends(across), (std::array<int, 6>{1000, 2000, 500, 1500, 2000, 500}));
    // Into it over one edge: the piece from end 1 to the edge, its depth interpolated.
    Segment into = seg(-500, 3000, 500, 500, 2000, 500);
    o = RituSegHide(into, w);
    ASSERT_EQ(o.count, 1);
    EXPECT_EQ(ends(into), (std::array<int, 6>{-500, 3000, 500, 0, 2500, 500}));
    // Wholly inside: hidden; outside the outline and behind: itself.
    Segment inside = seg(100, 2000, 100, 900, 2000, 900);
    EXPECT_EQ(RituSegHide(inside, w).count, 0);
    Polygon triangle = polygon({{0, 1000, 0}, {1000, 1000, 0}, {0, 1000, 1000}});
    Segment outside = seg(700, 2000, 700, 900, 2000, 900);
    o = RituSegHide(outside, triangle);
    EXPECT_EQ(o.count, 1);
    EXPECT_EQ(ends(outside), (std::array<int, 6>{700, 2000, 700, 900, 2000, 900}));
    // A point on the face inside the outline is hidden.
    Segment point = seg(500, 2000, 500, 505, 2100, 505);
    EXPECT_EQ(RituSegHide(point, w).count, 0);
}

TEST(SegHide, ConcaveOutlineGivesThreePieces) {
    // A U seen on the face: the segment runs across both arms and the gap between them.
    Polygon u = polygon({{0, 1000, 0},
                         {300, 1000, 0},
                         {300, 1000, 600},
                         {700, 1000, 600},
                         {700, 1000, 0},
                         {1000, 1000, 0},
                         {1000, 1000, 1000},
                         {0, 1000, 1000}});
    Segment s = seg(-200, 2000, 300, 1200, 2000, 300);
    HideOutcome o = RituSegHide(s, u);
    ASSERT_EQ(o.count, 3);
    EXPECT_EQ(o.piece[1].x1, -200);
    EXPECT_EQ(o.piece[1].x2, 0);
    EXPECT_EQ(o.piece[2].x1, 300);
    EXPECT_EQ(o.piece[2].x2, 700);
    EXPECT_EQ(ends(s), (std::array<int, 6>{1000, 2000, 300, 1200, 2000, 300}));
}

TEST(SegHide, TouchingPointsAndEdgesOnTheLine) {
    Polygon w = wall();
    // Into the wall through its corner (0, 0), and into it within the tolerance of a corner:
    // the two edges there give no crossing, yet the segment enters the outline, so the corner
    // counts once and the piece ends there.
    Segment diag = seg(-500, 2000, -500, 300, 2000, 300);
    HideOutcome o = RituSegHide(diag, w);
    ASSERT_EQ(o.count, 1);
    EXPECT_EQ(ends(diag), (std::array<int, 6>{-500, 2000, -500, 0, 2000, 0}));
    Segment nearCorner = seg(-500, 2000, 10, 500, 2000, 10);
    o = RituSegHide(nearCorner, w);
    ASSERT_EQ(o.count, 1);
    EXPECT_EQ(ends(nearCorner), (std::array<int, 6>{-500, 2000, 10, 0, 2000, 10}));
    // In through one corner and out through the opposite one: the pieces outside stay.
    Segment corners = seg(-500, 2000, -500, 1500, 2000, 1500);
    o = RituSegHide(corners, w);
    ASSERT_EQ(o.count, 2);
    EXPECT_EQ(o.piece[1].x2, 0);
    EXPECT_EQ(ends(corners), (std::array<int, 6>{1000, 2000, 1000, 1500, 2000, 1500}));
    // Touching a corner from outside without entering: whole.
    Segment touch = seg(-500, 2000, 500, 500, 2000, -500);
    o = RituSegHide(touch, w);
    EXPECT_EQ(o.count, 1);
    EXPECT_EQ(ends(touch), (std::array<int, 6>{-500, 2000, 500, 500, 2000, -500}));
    // Along the wall's top edge and beyond both its ends: the edge's ends split it.
    Segment along = seg(-300, 2000, 0, 1300, 2000, 0);
    o = RituSegHide(along, w);
    ASSERT_EQ(o.count, 2);
    EXPECT_EQ(o.piece[1].x2, 0);
    EXPECT_EQ(int(along.x1), 1000);
}

TEST(InsideTests, FaceViewAndFromAbove) {
    Polygon w = wall();
    EXPECT_TRUE(RituInsidePoly(w, 500, 500));
    EXPECT_TRUE(RituInsidePoly(w, 1012, 1012));  // within 13 of a vertex
    EXPECT_TRUE(RituInsidePoly(w, 500, 1013));   // on the outline below
    EXPECT_FALSE(RituInsidePoly(w, 500, 1014));
    EXPECT_FALSE(RituInsidePoly(w, 500, -200));  // above the whole polygon
    EXPECT_FALSE(RituInsidePoly(w, 1500, 500));
    // A vertical line through a vertex shared by two edges counts it once.
    Polygon diamond =
        polygon({{500, 1000, 0}, {1000, 1000, 500}, {500, 1000, 1000}, {0, 1000, 500}});
    EXPECT_TRUE(RituInsidePoly(diamond, 500, 500));
    EXPECT_FALSE(RituInsidePoly(diamond, 900, 100));

    // From above: a roof face over x 0 … 1000 and depth 1000 … 2000.
    Polygon roof = polygon({{0, 1000, 500}, {1000, 1000, 500}, {1000, 2000, 800}, {0, 2000, 800}});
    EXPECT_TRUE(RituInsideRoof(roof, 500, 1500));
    EXPECT_TRUE(RituInsideRoof(roof, 997, 2003));  // within 3 of a vertex
    EXPECT_TRUE(RituInsideRoof(roof, 500, 2003));  // on an edge
    EXPECT_FALSE(RituInsideRoof(roof, 500, 2004));
    EXPECT_FALSE(RituInsideRoof(roof, 1500, 1500));
}
TEST(SegHide, ALineEnteringBesideACornerIsHiddenInside) {
    // A ridge-end mark's outline: 40 wide at its top (z 2015), 80 wide 115 lower, its slanted
    // sides steep. A vertical line behind it, from above it down to near its foot, enters it
    // through the top edge, at a corner or beside one, and is hidden from there on.
    const Polygon mark =
        polygon({{6065, 100, 2015}, {6105, 100, 2015}, {6125, 100, 2130}, {6045, 100, 2130}});
    for (const int x : {6065, 6066, 6067, 6078, 6085, 6104, 6105}) {
        Segment s = seg(x, 300, 1748, x, 300, 2125);
        const HideOutcome o = RituSegHide(s, mark);
        EXPECT_EQ(o.result, HideResult::Tested) << x;
        EXPECT_EQ(o.count, 1) << x;
        EXPECT_EQ(ends(s), (std::array<int, 6>{x, 300, 1748, x, 300, 2015})) << x;
    }
    // Beside the corner, at heights well inside the outline or well outside it, by the strict
    // test as by the tolerant one.
    for (const double tol : {1.0, double(kTol)}) {
        EXPECT_TRUE(RituInsidePoly(mark, 6066, 2070, tol)) << tol;
        EXPECT_TRUE(RituInsidePoly(mark, 6058, 2100, tol)) << tol;
        EXPECT_FALSE(RituInsidePoly(mark, 6066, 1900, tol)) << tol;
        EXPECT_FALSE(RituInsidePoly(mark, 6030, 2100, tol)) << tol;
    }
}

TEST(SegHide, EdgesInARowOnTheLineAreOneEdge) {
    // The wall with a corner in the middle of its top edge, as a roof face's outline has where
    // an eave goes on as a wall-side line: a segment along that edge is hidden along it and seen
    // beyond it, as along the plain wall's edge. The corner split it and the wrong side stayed.
    const Polygon w = polygon(
        {{1000, 1000, 1000}, {0, 1000, 1000}, {0, 1000, 0}, {400, 1000, 0}, {1000, 1000, 0}});
    Segment along = seg(-300, 2000, 0, 1300, 2000, 0);
    HideOutcome o = RituSegHide(along, w);
    ASSERT_EQ(o.count, 2);
    EXPECT_EQ(o.piece[1].x1, -300);
    EXPECT_EQ(o.piece[1].x2, 0);
    EXPECT_EQ(ends(along), (std::array<int, 6>{1000, 2000, 0, 1300, 2000, 0}));
    // From a point on the edge out past its end: only the part beyond the outline is seen.
    Segment out = seg(200, 2000, 0, 1300, 2000, 0);
    o = RituSegHide(out, w);
    ASSERT_EQ(o.count, 1);
    EXPECT_EQ(ends(out), (std::array<int, 6>{1000, 2000, 0, 1300, 2000, 0}));
}
