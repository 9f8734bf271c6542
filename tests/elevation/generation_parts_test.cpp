// The new-elevation pass step by step on small tables: roof face outlines, the roof line list
// with its duplicates, the detail builders and their stores, the barge board's edge offset,
// the interior probe with its ray test, and the porch and veranda outlines.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "elevation/elevation_generation.h"
#include "elevation/new_pass.h"
#include "support/test_app.h"

using namespace brak;
using elev::NewPass;

namespace {

using Line = std::array<int, 7>;

struct Pass {
    testing_support::TestApp t;
    AppState& s = t.s();
    NewPass p{t.app, s};

    Pass() {
        emptyPlanTables(s);
        s.YaneLine.ReDim({{1, 1}, {1, 10}, {1, 500}});
        s.YaneFace.ReDim({{1, 1}, {1, 9}, {1, 1500}});
        s.KigoElem.ReDim({{1, 8}, {1, elev::kPolygons}, {1, elev::kPolygonVertices}});
        s.KigoElemNext.ReDim({{0, 2}, {0, elev::kPolygons}});
        p.FloorCount = 1;
        p.PolyNext = 1;
    }
    void roofLine(Line l, int field8 = 1) {
        const int k = s.YaneCount(1, 1, 1);
        for (int f = 1; f <= 7; ++f) s.YaneLine(1, f, k) = l[size_t(f - 1)];
        s.YaneLine(1, 8, k) = field8;
        s.YaneCount(1, 1, 1) = k + 1;
    }
    std::vector<Line> work() const {
        std::vector<Line> w;
        for (int e = 1; e < p.WkNext; ++e) {
            const elev::WorkLine& l = p.Wk[size_t(e)];
            w.push_back({l.x1, l.y1, l.z1, l.x2, l.y2, l.z2, l.kind});
        }
        return w;
    }
    std::vector<std::array<int, 3>> polygon(int n) const {
        std::vector<std::array<int, 3>> v;
        for (int k = 1; k <= s.KigoElemNext(2, n); ++k)
            v.push_back({s.KigoElem(1, n, k), s.KigoElem(2, n, k), s.KigoElem(3, n, k)});
        return v;
    }
    void detail(int kind, double x1, double y1, double z1, double x2, double y2, double z2) {
        p.RfX1 = x1, p.RfY1 = y1, p.RfZ1 = z1, p.RfX2 = x2, p.RfY2 = y2, p.RfZ2 = z2;
        p.AddP7 = 1;
        if (kind == 1) p.RituFasciaDraw();
        if (kind == 3) p.RituRidgeDraw();
        if (kind == 4) p.RituHipDraw();
    }
    void room(int x1, int y1, int x2, int y2, int kind, int field8 = 0, int x3 = 0, int y3 = 0) {
        const int r = s.RoomElemNext(1);
        const int v[8] = {x1, y1, x2, y2, kind, x3, y3, field8};
        for (int f = 1; f <= 8; ++f) s.RoomElem(f, 1, r) = v[f - 1];
        s.RoomElemNext(1) = r + 1;
    }
    int element(int x1, int y1, int x2, int y2, int code) {
        const int n = s.PlanElemNext(1, 1);
        const int v[5] = {x1, y1, x2, y2, code};
        for (int f = 1; f <= 5; ++f) s.PlanElem(f, 1, n) = v[f - 1];
        s.PlanElemNext(1, 1) = n + 1;
        return n;
    }
    bool interior(int n) {
        p.takeFloorWalls(1);
        p.RituInnerCheck(1, n, s.PlanElem(5, 1, n) % 100);
        return p.InRoomA == 1 && p.InRoomB == 1;
    }
};

}  // namespace

TEST(RoofFaces, TracesAnOutlineFromItsFirstLine) {
    // A → B, B → C, C → D, D → A with D → A stored the other way round.
    Pass t;
    t.roofLine({0, 0, 100, 1000, 0, 100, 101});
    t.roofLine({1000, 0, 100, 1000, 800, 500, 102});
    t.roofLine({1000, 800, 500, 0, 800, 500, 103});
    t.roofLine({0, 0, 100, 0, 800, 500, 102});  // A → D
    t.roofLine({0, 0, 0, 5, 5, 5, 7});          // no face number: never taken
    t.s.YaneCount(1, 1, 3) = 3;                 // faces 1 and 2; face 2 has no line
    t.p.RituRoofFaces();
    EXPECT_EQ(t.polygon(1), (std::vector<std::array<int, 3>>{
                                {1000, 0, 100}, {0, 0, 100}, {0, 800, 500}, {1000, 800, 500}}));
    EXPECT_EQ(int(t.s.KigoElemNext(1, 1)), 1);
    EXPECT_EQ(int(t.s.KigoElemNext(2, 2)), 0);
    EXPECT_EQ(t.p.PolyNext, 3);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(int(t.p.LineFace[size_t(i)]), 1);
        EXPECT_LT(int(t.s.YaneLine(1, 7, i)), 100);
    }
    EXPECT_EQ(int(t.p.LineFace[5]), 0);
    EXPECT_EQ(int(t.s.YaneLine(1, 7, 5)), 7);
}

TEST(RoofFaces, ChainsWithinTwentyNineAndStopsAtNineVertices) {
    Pass near;
    near.roofLine({0, 0, 0, 1000, 0, 0, 101});
    near.roofLine({29, 0, 0, 0, 500, 0, 102});  // its start lies 29 from the tip
    near.s.YaneCount(1, 1, 3) = 2;
    near.p.RituRoofFaces();
    EXPECT_EQ(int(near.s.KigoElemNext(2, 1)), 3);
    Pass far;
    far.roofLine({0, 0, 0, 1000, 0, 0, 101});
    far.roofLine({30, 0, 0, 0, 500, 0, 102});
    far.s.YaneCount(1, 1, 3) = 2;
    far.p.RituRoofFaces();
    EXPECT_EQ(int(far.s.KigoElemNext(2, 1)), 2);
    EXPECT_EQ(int(far.p.LineFace[2]), 0);

    // Eleven chained lines, each ending where the one before starts: the count stops at nine.
    Pass zig;
    for (int i = 0; i < 11; ++i) zig.roofLine({-i * 100, 0, i, (1 - i) * 100, 0, i - 1, 101});
    zig.s.YaneCount(1, 1, 3) = 2;
    zig.p.RituRoofFaces();
    EXPECT_EQ(int(zig.s.KigoElemNext(2, 1)), 9);
}

TEST(RoofLines, DuplicatesOnceTileLinesAfter) {
    Pass t;
    t.p.NoshiOmit = 1;
    // A valley and its copy from the other face, 39 off; a copy the other way round stays.
    t.roofLine({0, 0, 100, 500, 500, 300, 105});
    t.roofLine({39, 39, 139, 539, 539, 339, 205});
    t.roofLine({500, 500, 300, 0, 0, 100, 205});
    t.roofLine({0, 0, 100, 540, 500, 300, 105});  // an end 40 off in x: kept
    for (int i = 1; i <= 4; ++i) t.p.LineFace[size_t(i)] = i == 1 || i == 4 ? 1 : 2;
    for (int i = 1; i <= 4; ++i) t.s.YaneLine(1, 7, i) = t.s.YaneLine(1, 7, i) % 100;
    // Tile lines: code 3 becomes kind 309; code 0 is not copied.
    const int tiles[2][7] = {{10, 20, 30, 40, 50, 60, 3}, {1, 2, 3, 4, 5, 6, 0}};
    for (int r = 0; r < 2; ++r)
        for (int f = 1; f <= 7; ++f) t.s.YaneFace(1, f, r + 1) = tiles[r][f - 1];
    t.s.YaneCount(1, 1, 2) = 3;
    t.p.RituRoofLines();
    EXPECT_EQ(t.p.RoofOutlineStart, 4);
    EXPECT_EQ(int(t.s.YaneCount(1, 1, 1)), 5);
    EXPECT_EQ(int(t.s.YaneLine(1, 1, 2)), 500);  // the reversed copy
    EXPECT_EQ(int(t.s.YaneLine(1, 4, 3)), 540);
    EXPECT_EQ(int(t.s.YaneLine(1, 7, 4)), 309);
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(int(t.s.YaneLine(1, 7, r)), 1);
}

TEST(DetailStores, RoundingOrderAndCapacity) {
    Pass t;
    t.p.AddP1 = 500, t.p.AddP2 = 20, t.p.AddP3 = 10.5f, t.p.AddP4 = 100, t.p.AddP5 = 40,
    t.p.AddP6 = 11.5, t.p.AddP7 = 1;
    t.p.RituLineAdd();
    EXPECT_EQ(t.work().back(), (Line{100, 40, 12, 500, 20, 10, 1}));
    t.p.WkNext = elev::kLineAddLast;
    t.p.RituLineAdd();
    EXPECT_EQ(t.p.WkNext, elev::kLineAddLast + 1);
    t.p.RituLineAdd();
    EXPECT_EQ(t.p.WkNext, elev::kLineAddLast + 1);

    // A level line: no horizontal offset; h = 40 on a 3-in-4 slope: 50 above, 32 square.
    t.p.NrmLen = 40, t.p.DeltaX = 400, t.p.DeltaY = 0, t.p.DeltaZ = 0, t.p.PlanLen = 400,
    t.p.SlopeLen = 400;
    t.p.RituSlopeOffset();
    EXPECT_EQ(t.p.NrmX, 0);
    EXPECT_EQ(t.p.NrmZ, 40);
    t.p.DeltaZ = -300, t.p.SlopeLen = 500;
    t.p.RituSlopeOffset();
    EXPECT_DOUBLE_EQ(t.p.NrmV, 50);
    EXPECT_DOUBLE_EQ(t.p.NrmZ, 32);

    // The polygon table ends at 400: a quadrilateral beyond it is not kept.
    t.p.PolyNext = elev::kPolygons + 1;
    t.p.RituQuadAdd();
    EXPECT_EQ(t.p.PolyNext, elev::kPolygons + 1);
}

TEST(DetailBuilders, FasciaRidgeAndHip) {
    Pass fascia;
    fascia.detail(1, 1000, 0, 3000, 0, 0, 3000);  // given from its larger x
    EXPECT_EQ(fascia.work(), (std::vector<Line>{{10, 0, 3010, 990, 0, 3010, 1},
                                                {10, 0, 3040, 990, 0, 3040, 1},
                                                {990, 0, 3000, 990, 0, 3040, 1},
                                                {10, 0, 3000, 10, 0, 3040, 1}}));
    EXPECT_EQ(fascia.polygon(1),
              (std::vector<std::array<int, 3>>{
                  {990, 0, 3000}, {10, 0, 3000}, {10, 0, 3040}, {990, 0, 3040}}));

    Pass ridge;
    ridge.p.NoshiOmit = 1;
    ridge.detail(3, 0, 0, 1000, 2000, 0, 1000);
    EXPECT_EQ(ridge.work(),
              (std::vector<Line>{{0, 0, 990, 2000, 0, 990, 1}, {0, 0, 980, 2000, 0, 980, 1}}));
    EXPECT_EQ(ridge.polygon(1), (std::vector<std::array<int, 3>>{
                                    {0, 0, 1020}, {2000, 0, 1020}, {2000, 0, 950}, {0, 0, 950}}));
    Pass tiles;
    tiles.detail(3, 0, 0, 1000, 2000, 0, 1000);
    const std::vector<Line> w = tiles.work();
    ASSERT_EQ(w.size(), 11u);
    EXPECT_EQ(w[2], (Line{40, 0, 930, 1960, 0, 930, 1}));
    EXPECT_EQ(w[6], (Line{40, 0, 890, 1960, 0, 890, 1}));
    EXPECT_EQ(w[7], (Line{40, 0, 980, 40, 0, 890, 1}));
    EXPECT_EQ(w[9], (Line{10, 0, 870, 40, 0, 870, 2}));
    EXPECT_EQ(w[10], (Line{1960, 0, 870, 1990, 0, 870, 2}));
    EXPECT_EQ(tiles.p.PolyNext, 5);
    EXPECT_EQ(tiles.polygon(1),
              (std::vector<std::array<int, 3>>{
                  {40, -40, 1000}, {40, -40, 980}, {40, 40, 980}, {40, 40, 1000}}));
    // The stack between its posts, from the body's top to its top course.
    EXPECT_EQ(tiles.polygon(4), (std::vector<std::array<int, 3>>{
                                    {40, 0, 950}, {1960, 0, 950}, {1960, 0, 890}, {40, 0, 890}}));
    Pass level;
    level.p.LevelRoof = 1;
    level.detail(3, 0, 0, 1000, 2000, 0, 1000);
    EXPECT_EQ(level.work().size(), 9u);
    EXPECT_EQ(level.work()[2], (Line{20, 0, 950, 1980, 0, 950, 1}));
    // A ridge along y from its larger y is lengthened at both ends.
    Pass back;
    back.p.NoshiOmit = 0;
    back.detail(3, 0, 2000, 1000, 0, 0, 1000);
    EXPECT_EQ(back.work()[2], (Line{0, -40, 930, 0, 2040, 930, 1}));

    Pass hip;
    hip.p.NoshiOmit = 1;
    hip.detail(4, 0, 0, 2000, 300, 300, 2300);
    EXPECT_EQ(hip.work(), (std::vector<Line>{{0, 0, 1990, 300, 300, 2290, 1},
                                             {0, 0, 1980, 300, 300, 2280, 1}}));
    EXPECT_EQ(hip.p.PolyNext, 1);
    Pass tiled;
    tiled.detail(4, 0, 0, 2000, 300, 300, 2300);
    EXPECT_EQ(tiled.work().size(), 9u);
    EXPECT_EQ(tiled.work().back()[6], 3);  // the hip-end mark
    EXPECT_EQ(tiled.p.PolyNext, 2);
}

TEST(DetailBuilders, ZeroPlanLengthIsADivisionByZero) {
    Pass t;
    try {
        t.detail(1, 100, 100, 3000, 100, 100, 3100);
        FAIL();
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), vb::kErrDivisionByZero);
    }
}

TEST(EdgeOffset, MovesAnOutlineEdgeInwardEitherWayRound) {
    for (bool reversed : {false, true}) {
        Pass t;
        const int square[4][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
        for (int k = 1; k <= 4; ++k) {
            const int* v = square[reversed ? (5 - k) % 4 : k - 1];
            t.s.KigoElem(1, 1, k) = v[0];
            t.s.KigoElem(2, 1, k) = v[1];
        }
        t.s.KigoElemNext(2, 1) = 4;
        t.p.RoofFaceNo = 1;
        t.p.OffsetLen = 10;
        t.p.PlnX1 = 0, t.p.PlnY1 = 0, t.p.PlnX2 = 100, t.p.PlnY2 = 0;
        t.p.RituEdgeOffset();
        EXPECT_NEAR(t.p.PlnY1, 10, 1e-4);
        EXPECT_NEAR(t.p.PlnY2, 10, 1e-4);
        EXPECT_NEAR(t.p.PlnX1, 0, 1e-4);
        EXPECT_NEAR(t.p.PlnX2, 100, 1e-4);
        // A diagonal is no edge; neither is a segment off the vertices.
        t.p.PlnX1 = 0, t.p.PlnY1 = 0, t.p.PlnX2 = 100, t.p.PlnY2 = 100;
        t.p.RituEdgeOffset();
        EXPECT_EQ(t.p.PlnY1, 0);
    }
    EXPECT_DOUBLE_EQ(elev::RituAngle(0, 5), 1.570795);
    EXPECT_DOUBLE_EQ(elev::RituAngle(0, -5), 4.712385);
    EXPECT_DOUBLE_EQ(elev::RituAngle(0, 0), 4.712385);
    EXPECT_DOUBLE_EQ(elev::RituAngle(-5, 0), 3.14159);
    EXPECT_DOUBLE_EQ(elev::RituAngle(5, -5), std::atan(-1.0) + 6.28318);
}

TEST(InteriorProbe, RoomsOnBothSidesAndTheRayTest) {
    Pass t;
    t.room(0, 0, 1000, 1000, 3);
    t.room(1000, 0, 2000, 1000, 2);
    t.room(0, 1000, 1000, 1500, 6);  // a porch does not count
    // A triangle 2000,0 – 3000,0 – 2000,1000 (third corner at 2000,1000).
    t.room(2000, 0, 3000, 0, 4, 10000, 2000, 1000);
    // The floor's outer walls round the rooms (the porch outside them).
    t.element(0, 0, 3000, 0, 1);
    t.element(3000, 0, 2000, 1000, 1);
    t.element(2000, 1000, 0, 1000, 1);
    t.element(0, 1000, 0, 0, 1);
    EXPECT_TRUE(t.interior(t.element(1000, 0, 1000, 1000, 1)));    // between two rooms
    EXPECT_FALSE(t.interior(t.element(0, 0, 1000, 0, 1)));         // exterior
    EXPECT_FALSE(t.interior(t.element(0, 1000, 1000, 1000, 1)));   // room and porch
    EXPECT_TRUE(t.interior(t.element(2000, 10, 2000, 500, 1)));    // room and triangle
    EXPECT_TRUE(t.interior(t.element(500, 500, 500, 500, 3)));     // a column in a room
    EXPECT_FALSE(t.interior(t.element(500, 1200, 500, 1200, 3)));  // a porch column

    // A room entered as one rectangle running past the 45° wall that cuts its corner counts
    // only within the walls: the cut wall and its window have a room on one side, the
    // partition inside has rooms on both.
    Pass c;
    c.room(0, 0, 1000, 1000, 3);
    c.room(1000, 0, 2000, 1000, 2);
    for (auto [ax, ay, bx, by] : {std::array{0, 0, 2000, 0}, std::array{2000, 0, 2000, 1000},
                                  std::array{2000, 1000, 500, 1000}, std::array{0, 500, 0, 0}})
        c.element(ax, ay, bx, by, 1);
    EXPECT_FALSE(c.interior(c.element(0, 500, 500, 1000, 1)));   // the cut wall
    EXPECT_FALSE(c.interior(c.element(150, 650, 350, 850, 4)));  // its fixed window
    EXPECT_TRUE(c.interior(c.element(1000, 0, 1000, 1000, 1)));  // the partition

    // The ray test of the triangle's edge (0,0)–(100,0) seen from (50,100).
    struct Case {
        float x, y;
        int hit;
    } cases[] = {{50, 50, 1}, {50, 0, 1}, {50, -10, 0}, {150, 0, 0}, {50, 100, 0}};
    for (const Case& c : cases) {
        t.p.SegX1 = 0, t.p.SegY1 = 0, t.p.SegX2 = 100, t.p.SegY2 = 0;
        t.p.RayX0 = 50, t.p.RayY0 = 100, t.p.RayX1 = c.x, t.p.RayY1 = c.y;
        t.p.RituRayHit();
        EXPECT_EQ(t.p.HitFlag, c.hit) << c.x << "," << c.y;
    }
    t.p.RayX0 = 0, t.p.RayY0 = 10, t.p.RayX1 = 100, t.p.RayY1 = 10;  // parallel
    t.p.RituRayHit();
    EXPECT_EQ(t.p.HitFlag, 0);
}

TEST(PlanAdd, OutlinesUpToTheBoundOfTheFloorCount) {
    Pass t;
    t.p.FloorCount = 3;
    t.s.PlanElemNext(1, 1) = 500;
    t.p.RituPlanAdd(1, 0.5f, 1.5f, 2, 3, 19);
    EXPECT_EQ(int(t.s.PlanElemNext(1, 1)), 501);
    EXPECT_EQ(int(t.s.PlanElem(1, 1, 500)), 0);
    EXPECT_EQ(int(t.s.PlanElem(2, 1, 500)), 2);
    EXPECT_EQ(int(t.s.PlanElem(5, 1, 500)), 19);
    t.p.RituPlanAdd(1, 0, 0, 1, 1, 19);
    EXPECT_EQ(int(t.s.PlanElemNext(1, 1)), 501);
}

TEST(NewElevationWindow, FourViewsTwoByTwo) {
    const std::array<RnewView, 4> v = rnewViewLayout(-60, -60, 12000, 9000);
    const double expected[4][2] = {{450, 0}, {5850, 0}, {450, 3900}, {5850, 3900}};
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(v[size_t(f)].left, expected[f][0]);
        EXPECT_EQ(v[size_t(f)].top, expected[f][1]);
        EXPECT_EQ(v[size_t(f)].width, 5400);
        EXPECT_EQ(v[size_t(f)].height, 3900);
    }
}
