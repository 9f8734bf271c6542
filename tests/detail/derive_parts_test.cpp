// The parts of a detailed-plan derivation on small floors: the work-file records and the cap,
// the preview layout and arc ends, the room search, walls with their finish and studs, the
// opening preparation, doors, sliding doors, columns, room marks and the face finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "core/recording_canvas.h"
#include "derive_fixture.h"
#include "detail/derive_pass.h"
#include "detail/preview.h"
#include "support/test_app.h"

using namespace brak;
using namespace brak::hs;

namespace {

using derive_test::Floor;
using derive_test::Rec;

std::vector<Rec> lines(const HsPass& p) {
    return readRecords(p.Hxs.text, 6);
}

TEST(DetailWorkFiles, RecordsInTheListOutputForm) {
    std::string out;
    appendRecord(out, {1, 120, -35, 300, 400, 1});
    EXPECT_EQ(out, " 1 , 120 ,-35 , 300 , 400 , 1 \r\n");
    EXPECT_EQ(readRecords(out, 6), (std::vector<Rec>{{1, 120, -35, 300, 400, 1}}));
    EXPECT_THROW(readRecords(" 1 , x , 2 \r\n", 3), vb::VbError);
    EXPECT_THROW(readRecords(" 1 , 2 \r\n", 3), vb::VbError);
    EXPECT_THROW(readRecords(" 1 , 40000 , 2 \r\n", 3), vb::VbError);
}

TEST(DetailWorkFiles, LinesAreOrderedBoxesAndArcsAreNotAndTheCapDrops) {
    Floor w;
    HsPass p = w.pass();
    p.HsWriteElem(300, 10, 100, 20, 1);  // right to left
    p.HsWriteElem(50, 90, 50, 10, 2);    // vertical upward
    p.HsWriteElem(300, 90, 100, 10, 6);  // a box stays
    p.HsWriteElem(300, 90, 100, 10, 7285);
    EXPECT_EQ(lines(p), (std::vector<Rec>{{1, 100, 20, 300, 10, 1},
                                          {1, 50, 10, 50, 90, 2},
                                          {1, 300, 90, 100, 10, 6},
                                          {1, 300, 90, 100, 10, 7285}}));
    w.s.DrawElemNext(1) = 5000;
    p.HsWriteElem(1, 1, 2, 2, 1);
    p.HsWriteElem(1, 1, 2, 2, 1);
    EXPECT_EQ(lines(p).size(), 5u);
    EXPECT_EQ(w.s.DrawElemNext(1), 5001);
}

TEST(DetailWorkFiles, LoaderSkipsFloorsOutsideTheSetAndFullFloors) {
    Floor w;
    w.s.DrawElem.ReDim({{1, 5}, {1, 5}, {1, kDetailElems}});
    loadElementRecords(w.s, {{0, 1, 1, 1, 1, 1}, {6, 1, 1, 1, 1, 1}, {2, 5, 6, 7, 8, 1}});
    EXPECT_EQ(w.s.DrawElemNext(1), 1);
    EXPECT_EQ(w.s.DrawElemNext(2), 2);
    EXPECT_EQ(w.s.DrawElem(2, 3, 1), 7);
}

TEST(DetailPreview, BoxesAndArcEnds) {
    const auto b = previewLayout(-60, -60, 9000, 7000);
    EXPECT_FLOAT_EQ(b[0].width, 2600);
    EXPECT_FLOAT_EQ(b[0].height, 2900);
    EXPECT_FLOAT_EQ(b[0].top, 0);
    EXPECT_FLOAT_EQ(b[0].left, 450);
    EXPECT_FLOAT_EQ(b[2].left, 5650);
    EXPECT_FLOAT_EQ(b[3].top, 2900);
    EXPECT_FLOAT_EQ(b[4].left, 3050);
    EXPECT_DOUBLE_EQ(previewArcEnd(7285), 6.28);
    EXPECT_DOUBLE_EQ(previewArcEnd(1005), 0);
    EXPECT_DOUBLE_EQ(previewArcEnd(1990), 0.99);
    RecordingCanvas c;
    HsLine(&c, 1200, 960, 2160, 960);
    ASSERT_FALSE(c.calls.empty());
    EXPECT_NE(c.calls.back().find("120"), std::string::npos);
}

TEST(DetailRoomSearch, ClassesAtAPoint) {
    Floor w;
    w.room(200, 200, 100, 100, 12);  // stairs, corners reversed
    w.room(150, 150, 300, 300, 3);   // a later 洋室 over part of it
    w.room(400, 100, 500, 200, 6);   // porch
    w.room(600, 100, 700, 200, 2);
    w.room(600, 300, 700, 400, 16);
    w.room(0, 0, 1000, -50, 22, 10000, 1000, 50);  // a triangle (its own test below)
    HsPass p = w.pass();
    EXPECT_EQ(p.HsRoomClass(100, 100), 1);  // border of the stairs
    EXPECT_EQ(p.HsRoomClass(120, 120), 1);  // stairs only
    EXPECT_EQ(p.HsRoomClass(180, 180), 1);  // stairs and 洋室
    EXPECT_EQ(p.HsRoomClass(450, 150), 0);  // porch
    EXPECT_EQ(p.HsRoomClass(650, 150), 2);
    EXPECT_EQ(p.HsRoomClass(650, 350), 3);
    EXPECT_EQ(p.HsRoomClass(900, 900), 0);
    Floor tri;
    tri.room(0, 0, 100, -50, 3, 10000, 100, 50);
    HsPass q = tri.pass();
    EXPECT_EQ(q.HsRoomClass(50, 0), 0);  // cosine 1 beyond both edges' 0.89
    Floor right;
    right.room(0, 0, 100, 0, 3, 10000, 0, 100);
    HsPass r = right.pass();
    EXPECT_EQ(r.HsRoomClass(20, 20), 1);
    EXPECT_EQ(r.HsRoomClass(80, 80), 0);
}

// One wall of one module between two rooms of the given kinds (0: no room).
std::vector<Rec> wallBetween(int leftKind, int rightKind, int length = 960) {
    Floor w;
    w.elem({1000, 1000, 1000 + length, 1000, 1});
    if (leftKind) w.room(0, 0, 3000, 1000, leftKind);
    if (rightKind) w.room(0, 1000, 3000, 2000, rightKind);
    HsPass p = w.pass();
    p.wallStage();
    EXPECT_EQ(w.s.PlanElem(6, 1, 1), leftKind ? (leftKind == 2 ? 2 : leftKind == 1 ? 3 : 1) : 0);
    return lines(p);
}

TEST(DetailWalls, FacesFinishEndMembersAndStuds) {
    struct Case {
        int left, right;
        size_t lines;
        const char* what;
    } cases[] = {
        {3, 4, 2 + 9, "ordinary rooms: two faces, studs at 24, 48, 72"},
        {2, 3, 2 + 2 + 6 + 9, "a 和室 on the left: two finish lines and six end members"},
        {1, 0, 2 + 1 + 6 + 9, "a closet on the left: one finish line"},
    };
    for (const Case& c : cases) EXPECT_EQ(wallBetween(c.left, c.right).size(), c.lines) << c.what;
    // Faces 27.7 stored units either side of the centre line (h = 2.769 canvas units).
    const std::vector<Rec> v = wallBetween(3, 4);
    EXPECT_EQ(v[0], (Rec{1, 1000, 1028, 1960, 1028, 1}));
    EXPECT_EQ(v[1], (Rec{1, 1000, 972, 1960, 972, 1}));
    // The first stud 24 canvas units along, 22.5 mm (1.187 canvas units) either side.
    EXPECT_EQ(v[2], (Rec{1, 1228, 972, 1228, 1028, 1}));
    EXPECT_EQ(v[3], (Rec{1, 1252, 972, 1252, 1028, 1}));
    // A 和室 side: lines 30.5 mm and 22.5 mm from the centre line (h − 22 and h − 30 mm).
    const std::vector<Rec> j = wallBetween(2, 3);
    EXPECT_EQ(j[2], (Rec{1, 1028, 984, 1932, 984, 1}));
    EXPECT_EQ(j[3], (Rec{1, 1028, 988, 1932, 988, 1}));
    // Shorter than 24 + h: no studs.
    EXPECT_EQ(wallBetween(2, 3, 260).size(), 2u + 2 + 6);
}

TEST(DetailWalls, DeferredFacesByClass) {
    Floor w;
    w.elem({1000, 1000, 1960, 1000, 1});
    w.room(0, 1000, 3000, 2000, 2);  // 和室 on the right, outside on the left
    HsPass p = w.pass();
    p.wallStage();
    ASSERT_EQ(p.Faces.size(), 1u);
    EXPECT_EQ(p.Faces[0].kind, 2);
    EXPECT_EQ(p.Faces[0].x1, 1000);
    Floor both;
    both.elem({1000, 1000, 1960, 1000, 1});
    both.room(0, 0, 3000, 1000, 3);
    both.room(0, 1000, 3000, 2000, 3);
    HsPass q = both.pass();
    q.wallStage();
    ASSERT_EQ(q.Faces.size(), 2u);
    EXPECT_EQ(q.Faces[1].x1, 1960);  // reversed: its room on the left
}

TEST(DetailWalls, AWallAloneGetsItsFinishCappedAtBothEnds) {
    Floor w;
    w.elem({1000, 1000, 1960, 1000, 1});
    HsPass p = w.pass();
    p.wallStage();
    const size_t body = lines(p).size();
    p.HsFaceFinish();
    // Two faces × (two finish lines + two caps at each end).
    EXPECT_EQ(lines(p).size() - body, 2u * 6);
}

// A partition standing on the middle of a wall drawn through, as stored sets of other programs
// hold it: the wall's finish lines toward the rooms stop at the partition's finish lines on
// either side of it instead of running on through the partition.
TEST(DetailWalls, AFinishStopsWhereAPartitionStandsOnTheWallsMiddle) {
    Floor w;
    w.elem({960, 960, 3840, 960, 1});
    w.elem({2400, 960, 2400, 2880, 1});
    w.room(960, 960, 2400, 2880, 3);
    w.room(2400, 960, 3840, 2880, 3);
    w.s.CurFloor = 1;
    HsPass p = w.pass();
    p.planFloor();
    // The wall's finish lines 22 mm and 45 mm below its south face, and the partition's beside
    // its faces (stored units: half the wall 27.7, 22 mm 11.6, 45 mm 23.7).
    std::vector<std::pair<int, int>> ends;
    for (const Rec& l : lines(p)) {
        if (l[5] != 1 || l[2] != l[4] || (l[2] != 999 && l[2] != 1011)) continue;
        EXPECT_FALSE(l[1] < 2400 && l[3] > 2400)
            << "a finish line through the partition at y " << l[2];
        ends.push_back({l[2], l[1] < 2400 ? l[3] : l[1]});
    }
    std::sort(ends.begin(), ends.end());
    EXPECT_EQ(ends, (std::vector<std::pair<int, int>>{
                        {999, 2361}, {999, 2439}, {1011, 2349}, {1011, 2451}}));
}

TEST(DetailWalls, OuterFinishLinesStopAtAWaistWallMeetingTheWallsEnd) {
    // A wall with the outside to its south, a waist wall going south from its east end and a
    // sliding door going on east in line: the outer finish lines 37 mm and 45 mm beyond the
    // south face stop at the waist wall's band (28 stored units about x 1480) instead of
    // running across it.
    Floor w;
    w.elem({1000, 1000, 1480, 1000, 1});
    w.elem({1480, 1000, 1480, 1480, 18});
    w.elem({1480, 1000, 2440, 1000, 2, 2002, 1800, 0});
    w.room(0, 0, 3000, 1000, 3);
    w.room(1480, 1000, 2440, 1480, 18);
    HsPass p = w.pass();
    p.indexFloor();
    p.makeWallEnds();
    p.wallStage();
    p.HsFaceFinish();
    const std::vector<Rec> v = lines(p);
    int outer = 0;
    for (const Rec& r : v) {
        if (r[2] != r[4] || r[2] <= 1028) continue;
        ++outer;
        const int lo = std::min(r[1], r[3]), hi = std::max(r[1], r[3]);
        EXPECT_FALSE(lo < 1507 && hi > 1453) << lo << " " << hi << " at " << r[2];
    }
    EXPECT_GE(outer, 2);
}

TEST(DetailOpenings, ADoorBetweenWallEndsGetsJambPostsAndItsArc) {
    Floor w;
    w.elem({1000, 1000, 1480, 1000, 1});
    w.elem({1480, 1000, 1960, 1000, 4, 0, 0, 0});
    w.elem({1960, 1000, 2440, 1000, 1});
    w.room(0, 0, 3000, 1000, 3);
    w.room(0, 1000, 3000, 2000, 3);
    HsPass p = w.pass();
    p.prepareElement(2);
    EXPECT_EQ(w.s.PlanElem(9, 1, 2), 3);
    EXPECT_EQ(p.TreatA, 1);
    EXPECT_EQ(p.TreatB, 1);
    const std::vector<Rec> v = lines(p);
    // Six jamb-post lines first; the working opening is 45 mm shorter at each end.
    ASSERT_GE(v.size(), 6u);
    EXPECT_EQ(v[0], (Rec{1, 1508, 972, 1531, 972, 1}));
    const Rec& arc = v.back();
    EXPECT_EQ(arc[4], 0);     // start angle 0
    EXPECT_EQ(arc[5], 2575);  // a quarter turn: end 1.57
}

TEST(DetailOpenings, OpeningsEndToEndAreExtendedIntoEachOther) {
    Floor w;
    w.elem({1000, 1000, 1480, 1000, 6});
    w.elem({1480, 1000, 1960, 1000, 6});
    w.room(0, 0, 3000, 1000, 3);
    w.room(0, 1000, 3000, 2000, 3);
    HsPass p = w.pass();
    p.prepareElement(1);
    EXPECT_EQ(p.EndA, 1);  // touches nothing
    EXPECT_EQ(p.EndB, 0);
    EXPECT_EQ(p.TreatB, 2);
    // Extended by t + 30 mm (82.5 mm, 43.5 stored units).
    EXPECT_EQ(p.x2, 1480 + 44);
}

TEST(DetailOpenings, ColumnsAndHangingWallsKeepNoJambFlags) {
    Floor w;
    w.elem({1000, 1000, 0, 0, 3});
    w.elem({1000, 1000, 1960, 1000, 8});
    w.s.PlanElem(9, 1, 1) = 7;
    w.s.PlanElem(9, 1, 2) = 7;
    HsPass p = w.pass();
    p.prepareElement(1);
    p.prepareElement(2);
    EXPECT_EQ(w.s.PlanElem(9, 1, 1), 0);
    EXPECT_EQ(w.s.PlanElem(9, 1, 2), 0);
    const std::vector<Rec> v = lines(p);
    ASSERT_EQ(v.size(), 3u + 2);
    EXPECT_EQ(v[0][5], 6);  // the column's box, then its diagonals
    EXPECT_EQ(v[3][5], 2);  // the hanging wall's dotted faces
}

bool hasLine(const std::vector<Rec>& v, int x1, int y1, int x2, int y2) {
    for (const Rec& r : v)
        if ((r[1] == x1 && r[2] == y1 && r[3] == x2 && r[4] == y2) ||
            (r[1] == x2 && r[2] == y2 && r[3] == x1 && r[4] == y1))
            return true;
    return false;
}

TEST(DetailOpenings, AHangingWallBetweenWallsInLineClosesItsJambPieces) {
    // A hanging wall between two walls in line: the walls' faces run through the jamb piece at
    // each end (half a thickness, 28 stored units) and a line across closes the band there;
    // the hanging wall keeps its length and takes no posts.
    Floor w;
    w.elem({1000, 1000, 1480, 1000, 1});
    w.elem({1480, 1000, 1960, 1000, 8});
    w.elem({1960, 1000, 2440, 1000, 1});
    w.room(0, 0, 3000, 1000, 3);
    w.room(0, 1000, 3000, 2000, 3);
    HsPass p = w.pass();
    p.indexFloor();
    p.makeWallEnds();
    p.prepareElement(2);
    EXPECT_EQ(w.s.PlanElem(9, 1, 2), 0);
    const std::vector<Rec> v = lines(p);
    for (const auto& [x1, y1, x2, y2] :
         {std::array{1508, 972, 1508, 1028}, std::array{1932, 972, 1932, 1028},
          std::array{1480, 972, 1508, 972}, std::array{1480, 1028, 1508, 1028},
          std::array{1932, 972, 1960, 972}, std::array{1932, 1028, 1960, 1028}})
        EXPECT_TRUE(hasLine(v, x1, y1, x2, y2)) << x1 << " " << y1 << " " << x2 << " " << y2;
    // Its own faces stay dotted between the jamb pieces.
    EXPECT_EQ(std::count_if(v.begin(), v.end(), [](const Rec& r) { return r[5] == 2; }), 2);

    // Alone, with nothing meeting its ends, it draws its dotted faces only.
    Floor alone;
    alone.elem({1480, 1000, 1960, 1000, 8});
    HsPass q = alone.pass();
    q.indexFloor();
    q.makeWallEnds();
    q.prepareElement(1);
    const std::vector<Rec> faces = lines(q);
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[0][5], 2);
    EXPECT_EQ(faces[1][5], 2);
}

TEST(DetailOpenings, OpeningsInLineWithAWallMeetingTheirJointRunTheOpenFaceThrough) {
    // A door and a hanging wall end to end between two rooms, a wall meeting their joint from
    // the north: on the south, where no wall goes on, each draws its half of the face across
    // the joint (28 stored units), so that the band is closed there.
    Floor w;
    w.elem({1480, 500, 1480, 1000, 1});
    w.elem({1000, 1000, 1480, 1000, 4, 0, 0, 0});
    w.elem({1480, 1000, 1960, 1000, 8});
    w.room(0, 0, 3000, 1000, 3);
    w.room(0, 1000, 3000, 2000, 3);
    HsPass p = w.pass();
    p.indexFloor();
    p.makeWallEnds();
    p.prepareElement(2);
    p.prepareElement(3);
    const std::vector<Rec> v = lines(p);
    EXPECT_TRUE(hasLine(v, 1452, 1028, 1480, 1028));
    EXPECT_TRUE(hasLine(v, 1480, 1028, 1508, 1028));
    // On the north the wall's own faces close the joint: neither opening draws one there.
    EXPECT_FALSE(hasLine(v, 1480, 972, 1508, 972));
    EXPECT_FALSE(hasLine(v, 1452, 972, 1480, 972));
}

TEST(DetailOpenings, AHangingWallRunsItsFacesToAnOpeningAtItsEnd) {
    // A hanging wall from 1480 to 1960 along y 1000 between two rooms. At an end where a wall
    // goes on in line its dotted faces stop at the wall's jamb piece (28 stored units); where
    // a door goes on in line instead, no jamb piece stands there and they run to its frame;
    // where a sliding door between the rooms passes through the end they stop at its band's
    // face (28 units short of its axis), not inside it; where an outer fixed window passes
    // through it (the rooms ending at its axis), whose figure keeps to the outside, they run on
    // to its axis.
    using Elem = std::array<int, 8>;
    struct Case {
        const char* what;
        std::vector<Elem> others;
        int from, to;
        int roomsTo = 3000;  // where the rooms end eastward, the outside beyond
    };
    const Elem wallWest{1000, 1000, 1480, 1000, 1, 0, 0, 0};
    const Elem wallEast{1960, 1000, 2440, 1000, 1, 0, 0, 0};
    const Elem doorWest{1000, 1000, 1480, 1000, 4, 0, 0, 0};
    const Elem slidingThrough{1960, 500, 1960, 1500, 2, 2000, 0, 0};
    const Elem fixThrough{1960, 500, 1960, 1500, 6, 0, 0, 0};
    const Case cases[] = {
        {"walls at both ends", {wallWest, wallEast}, 1508, 1932},
        {"a door in line at its start", {doorWest, wallEast}, 1480, 1932},
        {"a sliding door through its end", {wallWest, slidingThrough}, 1508, 1932},
        {"an outer fixed window through its end", {wallWest, fixThrough}, 1508, 1960, 1960},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Floor w;
        w.elem({1480, 1000, 1960, 1000, 8});
        for (const Elem& e : c.others) w.elem({e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7]});
        w.room(0, 0, c.roomsTo, 1000, 3);
        w.room(0, 1000, c.roomsTo, 2000, 3);
        HsPass p = w.pass();
        p.indexFloor();
        p.makeWallEnds();
        p.prepareElement(1);
        std::vector<std::array<int, 4>> dotted;
        for (const Rec& r : lines(p))
            if (r[5] == 2)
                dotted.push_back({std::min(r[1], r[3]), r[2], std::max(r[1], r[3]), r[4]});
        std::sort(dotted.begin(), dotted.end(),
                  [](const auto& a, const auto& b) { return a[1] < b[1]; });
        ASSERT_EQ(dotted.size(), 2u);
        EXPECT_EQ(dotted[0], (std::array{c.from, 972, c.to, 972}));
        EXPECT_EQ(dotted[1], (std::array{c.from, 1028, c.to, 1028}));
    }
}

TEST(DetailOpenings, NothingOfAnOpeningCrossesAColumnOrAWallStandingOnItsMiddle) {
    // A sliding door with a column at its middle and a wall going south from there: the
    // door's lines stop at the column's square (28 stored units about its point) and at the
    // wall's band, and still draw the rest of the figure.
    Floor w;
    w.elem({1000, 1000, 1960, 1000, 2, 2000, 0, 0});
    w.elem({1480, 1000, 0, 0, 3});
    w.elem({1480, 1000, 1480, 1500, 1});
    w.room(0, 0, 3000, 1000, 3);
    w.room(0, 1000, 3000, 2000, 3);
    HsPass p = w.pass();
    p.indexFloor();
    p.makeWallEnds();
    p.prepareElement(1);
    const std::vector<Rec> v = lines(p);
    ASSERT_GE(v.size(), 10u);
    auto inside = [](double x, double y) {
        const bool square = std::abs(x - 1480) < 26.5 && std::abs(y - 1000) < 26.5;
        const bool band = std::abs(x - 1480) < 26.5 && y > 1001.5 && y < 1500;
        return square || band;
    };
    for (const Rec& r : v) {
        if (r[5] > 3) continue;  // arcs
        for (int k = 0; k <= 20; ++k) {
            const double x = r[1] + (r[3] - r[1]) * k / 20.0, y = r[2] + (r[4] - r[2]) * k / 20.0;
            EXPECT_FALSE(inside(x, y)) << r[1] << " " << r[2] << " " << r[3] << " " << r[4];
        }
    }
    // The door's faces are kept either side of the column, each ending at its square.
    EXPECT_TRUE(std::any_of(v.begin(), v.end(), [](const Rec& r) {
        return r[2] == r[4] && std::max(r[1], r[3]) == 1452;
    }));
    EXPECT_TRUE(std::any_of(v.begin(), v.end(), [](const Rec& r) {
        return r[2] == r[4] && std::min(r[1], r[3]) == 1508;
    }));
}

TEST(DetailOpenings, SlidingDoorBetweenOrdinaryRooms) {
    Floor w;
    w.elem({1000, 1000, 1480, 1000, 1});
    w.elem({1480, 1000, 2440, 1000, 2, 2000, 0, 0});
    w.elem({2440, 1000, 2920, 1000, 1});
    w.room(0, 0, 3000, 1000, 3);
    w.room(0, 1000, 3000, 2000, 3);
    HsPass p = w.pass();
    p.prepareElement(2);
    const std::vector<Rec> v = lines(p);
    // Jamb posts 6, frame boxes 8, faces 2, panel boxes 8, one mark line.
    ASSERT_EQ(v.size(), 6u + 8 + 2 + 8 + 1);
    const Rec& mark = v.back();
    EXPECT_EQ(mark[1], mark[3]);
    EXPECT_EQ(mark[4] - mark[2], 316);  // 600 mm
}

TEST(DetailColumns, PlainRcAndFinish) {
    Floor w;
    w.elem({1000, 1000, 0, 0, 16, 0, 300});
    w.elem({2000, 1000, 10000, 0, 3});
    HsPass p = w.pass();
    p.prepareElement(1);
    EXPECT_EQ(lines(p).size(), 1u);  // the flat box only
    p.prepareElement(2);
    EXPECT_EQ(lines(p).size(), 1u + 6);  // a turned column: six side lines
    Floor free;
    free.elem({1000, 1000, 0, 0, 3});
    free.room(0, 0, 3000, 3000, 3);
    HsPass q = free.pass();
    q.HsColumnFinish();
    EXPECT_EQ(lines(q).size(), 8u);
    Floor end;
    end.elem({1000, 1000, 0, 0, 3});
    end.elem({1000, 1000, 1960, 1000, 1});
    end.room(0, 0, 3000, 3000, 3);
    HsPass e = end.pass();
    e.HsColumnFinish();
    EXPECT_TRUE(lines(e).empty());
}

TEST(DetailRooms, CrossesAndTatami) {
    struct Case {
        int x1, y1, x2, y2, kind, label;
        size_t lines;
        const char* what;
    } cases[] = {
        // Each mat's six lines, an edge two mats share written once.
        {1440, 0, 0, 1440, 2, 0, 28, "3 × 3 half-modules: five mats"},
        {0, 0, 1435, 1440, 2, 0, 28, "143.5 canvas units count as 144"},
        {0, 0, 1434, 1440, 2, 0, 0, "143.4 count as 143: no mats"},
        {0, 0, 2400, 2880, 2, 0, 92, "5 × 6 over the whole room: 17 mats in bonded columns"},
        {0, 0, 1920, 1440, 2, 0, 34, "4 × 3: six mats"},
        {960, 0, 0, 960, 1, 0, 2, "a closet with x1 > x2: its cross"},
        {0, 0, 960, 960, 15, 0, 2, "a void: its cross"},
        {0, 0, 960, 960, 1, 10000, 0, "a triangular closet: none"},
    };
    for (const Case& c : cases) {
        Floor w;
        w.room(c.x1, c.y1, c.x2, c.y2, c.kind, c.label);
        HsPass p = w.pass();
        p.HsRoomMarks();
        EXPECT_EQ(lines(p).size(), c.lines) << c.what;
    }
    Floor four;
    four.room(100, 10200, 10300, 10400, 10500, 10600, 10700, 10800);
    four.s.RoomElem(5, 1, 1) = 10500;
    HsPass p = four.pass();
    p.SymbolImport = true;
    p.HsRoomMarks();
    EXPECT_EQ(lines(p).size(), 4u);  // outlined also with the symbol import on
}

}  // namespace
