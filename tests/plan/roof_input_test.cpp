// The roof editor's click handler along its test cases: heights and eaves, faces from an
// outline and bulk roofs, tile lines, capacity, content display, deletion and pack, kinds
// against rooms, and the construction geometry with its snap points.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "plan/roof_click.h"
#include "plan/roof_input.h"
#include "render/views.h"
#include "support/test_app.h"
#include "tools/common/house_builder.h"

using namespace brak;

namespace {

using Line = std::array<int, 9>;
using Pt = std::pair<float, float>;

struct Roof {
    testing_support::TestApp t;
    App& app = t.app;
    AppState& s = t.s();
    YanePalette palette;

    Roof() {
        emptyPlanTables(s);
        s.YaneLine.ReDim({{1, 1}, {1, 10}, {1, kYaneLineMax}});
        s.YaneFace.ReDim({{1, 1}, {1, 9}, {1, 1500}});
        s.EditMode = kModeRoof;
        YaneAryInit(s);
        // Foundation 500: the height box 2800 is 3300 mm above ground.
        palette.text = {"2800", "910", "4.0", "2800"};
    }
    // A rectangle or line tool: two picks in canvas units.
    void twoPoint(int item, float x1, float y1, float x2, float y2) {
        s.InputItem = item;
        s.PickStyle = (item == kYaneEaveLine || item == kYaneGuideLine) ? kPickLine : kPickRect;
        s.PickX(1) = x1;
        s.PickY(1) = y1;
        s.CursorX = x2;
        s.CursorY = y2;
        s.PickPhase = 1;
        YaneInput(app, palette);
        s.PickPhase = 0;
    }
    void bulk(int kind, float x1, float y1, float x2, float y2) {
        palette.bulkKind = kind;
        twoPoint(kYaneBulk, x1, y1, x2, y2);
    }
    // An outline closed on its first point, then the edge click (not for the flat roof).
    void outline(int item, std::vector<Pt> picks, Pt edge) {
        s.InputItem = item;
        s.PickStyle = kPickPolyline;
        picks.push_back(picks.front());
        for (size_t i = 0; i < picks.size(); ++i) {
            s.PickX(int(i) + 1) = picks[i].first;
            s.PickY(int(i) + 1) = picks[i].second;
        }
        s.PickPhase = static_cast<Integer>(picks.size());
        YaneInput(app, palette);
        if (item == kYaneFlat) return;
        s.CursorX = edge.first;
        s.CursorY = edge.second;
        YaneInput(app, palette);
    }
    void click(int item, float x, float y) {
        s.InputItem = item;
        s.PickStyle = kPickNone;
        s.CursorX = x;
        s.CursorY = y;
        YaneInput(app, palette);
    }
    int lines() const { return s.YaneCount(1, 1, 1) - 1; }
    int tiles() const { return s.YaneCount(1, 1, 2) - 1; }
    Line line(int i) const {
        Line l{};
        for (int f = 1; f <= 9; ++f) l[size_t(f - 1)] = s.YaneLine(1, f, i);
        return l;
    }
    int kind(int i) const { return s.YaneLine(1, 7, i) % 100; }
    std::vector<int> kinds() const {
        std::vector<int> k;
        for (int i = 1; i <= lines(); ++i) k.push_back(kind(i));
        return k;
    }
    void room(int x1, int y1, int x2, int y2, int kind = 1, int floor = 1) {
        const int r = s.RoomElemNext(floor);
        const int v[8] = {x1, y1, x2, y2, kind, 0, 0, 1};
        for (int f = 1; f <= 8; ++f) s.RoomElem(f, floor, r) = v[f - 1];
        s.RoomElemNext(floor) = r + 1;
    }
    // A roof line straight into the table.
    void store(Line l) {
        const int k = s.YaneCount(1, 1, 1);
        for (int f = 1; f <= 9; ++f) s.YaneLine(1, f, k) = l[size_t(f - 1)];
        s.YaneCount(1, 1, 1) = k + 1;
    }
    int circles() const {
        return static_cast<int>(
            std::count_if(t.canvas.calls.begin(), t.canvas.calls.end(),
                          [](const std::string& c) { return c.rfind("circle", 0) == 0; }));
    }
    std::vector<std::pair<int, int>> snapPoints() const {
        std::vector<std::pair<int, int>> p;
        for (int i = 1; i < s.Roof.DrawElemNext(1); ++i)
            p.push_back({s.Roof.DrawElem(1, i), s.Roof.DrawElem(2, i)});
        return p;
    }
};

// The rectangle (1000, 1000)-(3400, 1960) in stored units, eave on its lower side.
const std::vector<Pt> kRect = {{100, 100}, {340, 100}, {340, 196}, {100, 196}};
const Pt kRectEave{220, 196};

}  // namespace

TEST(RoofHeights, CodesOfTheClickFrame) {
    EXPECT_EQ(yaneHeightCode(3300, 1820), 4409);
    EXPECT_EQ(yaneHeightOfCode(4409, 1820), 3301);
    EXPECT_EQ(yaneHeightOfCode(3449, 1820), 5121);
    // The eave projection in stored units, to a 24th of a module: 910 mm half a module,
    // 600 mm rounds to 320, 1000 mm to 520.
    struct Case {
        const char* mm;
        int e;
    };
    for (Case c : {Case{"910", 480}, Case{"600", 320}, Case{"1000", 520}, Case{"0", 0}}) {
        Roof r;
        r.palette.text[1] = c.mm;
        r.twoPoint(kYaneEaveRange, 100, 100, 300, 200);
        EXPECT_EQ(r.s.Roof.YaneWork(1, 1), 1000 - c.e) << c.mm;
        EXPECT_EQ(r.s.Roof.YaneWork(4, 1), 2000 + c.e) << c.mm;
    }
}

TEST(RoofFace, RectangleGivesEaveVergesAndRidge) {
    Roof r;
    r.outline(kYaneEaveBased, kRect, kRectEave);
    ASSERT_EQ(r.lines(), 4);
    // Eave at 4409 + 96 / 1820 × 910 × 10 × 0.4 = 4601, the ridge 960 × 0.4 higher.
    EXPECT_EQ(r.line(1), (Line{1000, 1000, 4217, 3400, 1000, 4217, 103, 9101, 3300}));
    EXPECT_EQ(r.line(2), (Line{3400, 1000, 4217, 3400, 1960, 4601, 102, 9101, 3300}));
    EXPECT_EQ(r.line(3), (Line{1000, 1960, 4601, 3400, 1960, 4601, 101, 9101, 3300}));
    EXPECT_EQ(r.line(4), (Line{1000, 1000, 4217, 1000, 1960, 4601, 102, 9101, 3300}));
    EXPECT_EQ(r.s.YaneCount(1, 1, 3), 2);
    EXPECT_EQ(r.s.PickPhase, 0);
    EXPECT_EQ(r.s.PickStyle, kPickPolyline);  // back to picking a new outline
    EXPECT_EQ(r.t.fakes.messages.beeps, 3);   // start, accepted outline, edge found
}

TEST(RoofFace, RoofBasesAndTheFlatRoof) {
    {
        // The ridge base: the picked edge is the ridge at the ridge height, the face falls.
        Roof r;
        r.palette.text[3] = "4000";  // 4500 mm above ground
        r.outline(kYaneRidgeBased, kRect, {220, 100});
        ASSERT_EQ(r.lines(), 4);
        const int ridge = vb::CInt((615 - 4500.0 / 1820 * 96) * 10);
        EXPECT_EQ(r.line(1)[2], ridge);
        EXPECT_EQ(r.line(3)[2], ridge + 384);
        EXPECT_EQ(r.kinds(), (std::vector<int>{3, 2, 1, 2}));
        EXPECT_EQ(r.line(1)[7], 11);  // the projection counts as 1 mm
    }
    {
        // The flat roof is built at the closing click with all its edges eaves at one height.
        Roof r;
        r.outline(kYaneFlat, kRect, {});
        ASSERT_EQ(r.lines(), 4);
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(r.kind(i), kYaneFascia);
            EXPECT_EQ(r.line(i)[2], 4409);
            EXPECT_EQ(r.line(i)[5], 4409);
        }
        EXPECT_EQ(r.tiles(), 0);
        EXPECT_EQ(r.s.PickPhase, 0);
    }
    {
        // An edge click on no edge changes nothing and keeps waiting for the edge.
        Roof r;
        r.outline(kYaneEaveBased, kRect, {220, 150});
        EXPECT_EQ(r.lines(), 0);
        EXPECT_EQ(r.s.PickStyle, kPickRoof);
        EXPECT_EQ(r.s.PickPhase, 5);
    }
}

TEST(RoofFace, CleanUpSnapsSquaresAndClosesOnCornerOne) {
    Roof r;
    // A pick 10 units off the axis is squared up; one within 80 of the last corner is dropped.
    r.outline(kYaneEaveBased, {{100, 100}, {340, 101}, {343, 104}, {340, 196}, {100, 196}},
              kRectEave);
    ASSERT_EQ(r.lines(), 4);
    EXPECT_EQ(r.line(1)[4], 1000);  // (3400, 1010) became (3400, 1000)

    // The pick that closes the drawing is dropped as too near the last corner: the outline
    // closes on corner 1, not on a column an earlier face left behind.
    Roof c;
    c.s.Roof.YaneSeg(1, 6) = 9000;
    c.s.Roof.YaneSeg(2, 6) = 9000;
    c.outline(kYaneEaveBased, {{100, 100}, {340, 100}, {340, 196}, {100, 196}, {100, 107}},
              kRectEave);
    ASSERT_EQ(c.lines(), 5);
    EXPECT_EQ(c.line(5)[0], 1000);
    EXPECT_EQ(c.line(5)[1], 1000);
    EXPECT_EQ(c.line(5)[3], 1000);
    EXPECT_EQ(c.line(5)[4], 1070);

    // Picks snap to listed points within 50 stored units.
    Roof p;
    p.twoPoint(kYaneGuideLine, 100.0f, 99.0f, 340.0f, 99.0f);
    p.outline(kYaneEaveBased, kRect, kRectEave);
    EXPECT_EQ(p.line(1)[1], 990);
}

TEST(RoofFace, CapacityOfTheRoofLineTable) {
    for (int next : {297, 296}) {
        Roof r;
        r.s.YaneCount(1, 1, 1) = next;
        r.outline(kYaneEaveBased, kRect, kRectEave);
        if (next == 297) {
            EXPECT_EQ(r.s.YaneCount(1, 1, 1), 297);  // nothing stored
            ASSERT_EQ(r.t.fakes.messages.shown.size(), 1u);
            EXPECT_EQ(r.t.fakes.messages.shown[0].text,
                      "データの最大容量に達しましたので、一度保存して終って下さい｡");
            EXPECT_EQ(r.t.fakes.messages.shown[0].title, "屋根伏図入力");
            EXPECT_EQ(r.t.fakes.messages.shown[0].buttons, vb::Buttons::Ok);
            EXPECT_EQ(r.s.YaneCount(1, 1, 3), 1);
        } else {
            EXPECT_EQ(r.s.YaneCount(1, 1, 1), 300);
            EXPECT_TRUE(r.t.fakes.messages.shown.empty());
        }
    }
    // A flat roof fills up to entry 500; the next line ends the click, the group stays.
    Roof f;
    f.s.YaneCount(1, 1, 1) = 499;
    f.outline(kYaneFlat, kRect, {});
    EXPECT_EQ(f.s.YaneCount(1, 1, 1), 501);
    EXPECT_EQ(f.t.fakes.messages.shown.size(), 1u);
    EXPECT_EQ(f.s.YaneCount(1, 1, 3), 1);
}

TEST(RoofTiles, SquareAndParallelOnARectangularFace) {
    // 2400 along the eave, 1200 deep.
    const std::vector<Pt> face = {{100, 100}, {340, 100}, {340, 220}, {100, 220}};
    Roof square;
    square.outline(kYaneEaveBased, face, {220, 220});
    ASSERT_EQ(square.tiles(), 21);
    for (int k = 1; k <= 21; ++k) {
        EXPECT_EQ(square.s.YaneFace(1, 1, k), 1000 + 120 * (k - 1)) << k;
        EXPECT_EQ(square.s.YaneFace(1, 2, k), 1000);
        EXPECT_EQ(square.s.YaneFace(1, 3, k), 4121);
        EXPECT_EQ(square.s.YaneFace(1, 5, k), 2200);
        EXPECT_EQ(square.s.YaneFace(1, 6, k), 4601);
        EXPECT_EQ(square.s.YaneFace(1, 7, k), 1);
        EXPECT_EQ(square.s.YaneFace(1, 8, k), 1);
        EXPECT_EQ(square.s.YaneFace(1, 9, k), 3300);
    }
    Roof parallel;
    parallel.palette.tileDirection = 1;
    parallel.outline(kYaneEaveBased, face, {220, 220});
    ASSERT_EQ(parallel.tiles(), 10);
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(parallel.s.YaneFace(1, 2, k), 2200 - 120 * (k - 1)) << k;  // offsets 0 … 1080
        EXPECT_EQ(parallel.s.YaneFace(1, 1, k), 1000);
        EXPECT_EQ(parallel.s.YaneFace(1, 4, k), 3400);
    }
}

TEST(RoofBulk, HipAndGableFaces) {
    Roof hip;
    hip.bulk(0, 100, 100, 340, 196);  // wide: two trapezoids, then two triangles
    EXPECT_EQ(hip.s.YaneCount(1, 1, 3), 5);
    EXPECT_EQ(hip.lines(), 14);
    std::vector<int> groups;
    for (int i = 1; i <= hip.lines(); ++i) groups.push_back(hip.s.YaneLine(1, 7, i) / 100);
    EXPECT_EQ(groups, (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4}));
    EXPECT_EQ(hip.kinds(), (std::vector<int>{1, 4, 3, 4, 3, 4, 1, 4, 4, 4, 1, 4, 1, 4}));
    for (int i = 1; i <= hip.lines(); ++i)
        EXPECT_TRUE(hip.kind(i) != kYaneFascia || hip.line(i)[2] == 4601) << i;

    Roof gable;
    gable.bulk(1, 100, 100, 340, 196);  // ridge along x at y = 148
    EXPECT_EQ(gable.s.YaneCount(1, 1, 3), 3);
    ASSERT_EQ(gable.lines(), 8);
    EXPECT_EQ(gable.kinds(), (std::vector<int>{1, 2, 3, 2, 3, 2, 1, 2}));
    EXPECT_EQ(gable.line(3)[1], 1480);

    Roof square;
    square.bulk(0, 100, 100, 196, 196);  // a pyramid: four triangles, no ridge
    EXPECT_EQ(square.lines(), 12);
    const std::vector<int> pyramid = square.kinds();
    EXPECT_EQ(std::count(pyramid.begin(), pyramid.end(), kYaneRidge), 0);

    Roof none;
    none.bulk(-1, 100, 100, 340, 196);
    EXPECT_EQ(none.lines(), 0);
}

// A gable dragged on the grid beside a hip roof at module 1910, where the listed eave points lie
// off the grid: some corners of its faces lie near listed points, others do not. The rectangle
// locks onto them by its corners, so both faces keep level eaves and one level ridge at the same
// place; dragged a little outside its eave range it locks onto the range's eave corners.
TEST(RoofBulk, BesideAnotherRoofTheFacesKeepTheRectangle) {
    struct Case {
        float x1, y1, x2, y2;  // the gable's drag
        int eaveX1, eaveX2;    // where its eaves end up
    };
    for (Case c : {Case{480, 144, 576, 432, 4800, 5720}, Case{384, 144, 576, 432, 3880, 5720}}) {
        Roof r;
        r.s.ModuleMm = 1910;
        const float o = 910.0f / 1910 * 96;  // the eave projection in canvas units
        r.twoPoint(kYaneEaveRange, 96, 96, 432, 384);
        r.bulk(0, 96 - o, 96 - o, 432 + o, 384 + o);
        const int before = r.lines();
        r.twoPoint(kYaneEaveRange, 432, 192, 528, 384);
        r.bulk(2, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(r.lines(), before + 8) << c.x1;
        std::vector<Line> ridges;
        for (int i = before + 1; i <= r.lines(); ++i) {
            const Line l = r.line(i);
            EXPECT_TRUE(l[0] == l[3] || l[1] == l[4]) << i;  // nothing slanted in plan
            EXPECT_NE(r.kind(i), kYaneHip) << i;
            if (r.kind(i) == kYaneFascia) {
                EXPECT_EQ(l[2], l[5]) << i;
                EXPECT_TRUE(l[0] == c.eaveX1 || l[0] == c.eaveX2) << i << " " << l[0];
            }
            if (r.kind(i) == kYaneRidge) ridges.push_back(l);
        }
        ASSERT_EQ(ridges.size(), 2u);
        EXPECT_EQ(ridges[0][2], ridges[0][5]);
        for (int f : {0, 1, 2, 3, 4, 5}) EXPECT_EQ(ridges[0][size_t(f)], ridges[1][size_t(f)]) << f;
    }
}

// The test houses' builder lays its bulk roofs onto the eave range at every module, and says
// when the roof editor refuses one.
TEST(RoofBulk, TheHouseBuilderFollowsTheModule) {
    for (int module : {1820, 1910, 2000}) {
        Roof r;
        r.s.ModuleMm = static_cast<Integer>(module);
        r.s.PlanSetting(2) = 2800;
        EXPECT_TRUE(tools::drawRoof(r.app, 1, 0, 96, 96, 432, 384)) << module;
        ASSERT_EQ(r.lines(), 14) << module;
        // Eaves on the range: 910 mm outside the walls, to 4 canvas units.
        const int out = module == 1820 ? 480 : 440;
        for (int i = 1; i <= r.lines(); ++i) {
            const Line l = r.line(i);
            if (r.kind(i) != kYaneFascia) continue;
            EXPECT_TRUE(l[0] == 960 - out || l[3] == 4320 + out || l[1] == 960 - out ||
                        l[4] == 3840 + out)
                << module << " " << i;
        }
    }
    Roof full;
    full.s.YaneCount(1, 1, 1) = 296;  // room for one face of four lines
    EXPECT_FALSE(tools::drawRoof(full.app, 1, 1, 96, 96, 432, 384));
}

TEST(RoofKinds, EavesOnTheWallLinesBecomeWallSide) {
    // A room (1000, 1000)-(3400, 2200) of floor 1. A gable over its eave range keeps eaves,
    // verges and ridges; the same roof on its wall lines runs along the walls.
    Roof over;
    over.room(1000, 1000, 3400, 2200);
    over.bulk(1, 52, 52, 388, 268);
    EXPECT_EQ(over.kinds(), (std::vector<int>{1, 2, 3, 2, 3, 2, 1, 2}));
    Roof on;
    on.room(1000, 1000, 3400, 2200);
    on.bulk(1, 100, 100, 340, 220);
    EXPECT_EQ(on.kinds(), (std::vector<int>{6, 7, 6, 7, 6, 7, 6, 7}));
    // Porches and balconies never make a line wall-bound.
    Roof porch;
    porch.room(1000, 1000, 3400, 2200, 6);
    porch.bulk(1, 100, 100, 340, 220);
    EXPECT_EQ(porch.kinds()[0], kYaneFascia);
}

TEST(RoofKinds, HipAndValleyByTheAngleAtTheLowerEnd) {
    struct Case {
        int x2, y2;    // upper end of the judged line; the lower end is (0, 0)
        int touching;  // kind of the line from (0, 0) to (600, 0)
        int expected;
    };
    for (Case c : {Case{300, 300, kYaneFascia, kYaneHip}, Case{-300, 300, kYaneFascia, kYaneValley},
                   Case{-300, 300, kYaneWall, kYaneHip}}) {
        Roof r;
        r.store({0, 0, 4601, 600, 0, 4601, 100 + c.touching, 11, 3300});
        r.store({std::min(0, c.x2), c.x2 < 0 ? c.y2 : 0, c.x2 < 0 ? 4409 : 4601, std::max(0, c.x2),
                 c.x2 < 0 ? 0 : c.y2, c.x2 < 0 ? 4601 : 4409, 104, 11, 3300});
        YaneKindJudge(r.s, 2, kYaneHip);
        EXPECT_EQ(r.kind(2), c.expected) << c.x2 << " " << c.touching;
    }
    // A ridge with a falling verge at one end only is the lower edge of a roof (a line of
    // another roof group never touches); with falling verges at both ends it stays.
    Roof h;
    h.store({0, 0, 4000, 1000, 0, 4000, 103, 11, 3300});
    h.store({0, 0, 4000, 0, 500, 4200, 102, 11, 3300});
    h.store({1000, 0, 4000, 1000, 500, 4200, 202, 11, 3300});
    YaneKindJudge(h.s, 1, kYaneRidge);
    EXPECT_EQ(h.kind(1), kYaneFascia);
    h.s.YaneLine(1, 7, 3) = 102;
    h.s.YaneLine(1, 7, 1) = 103;
    YaneKindJudge(h.s, 1, kYaneRidge);
    EXPECT_EQ(h.kind(1), kYaneRidge);
    // A falling hip at one end is enough.
    h.s.YaneLine(1, 7, 2) = 104;
    h.s.YaneLine(1, 7, 3) = 202;
    YaneKindJudge(h.s, 1, kYaneRidge);
    EXPECT_EQ(h.kind(1), kYaneRidge);
}

TEST(RoofKinds, PointInTriangleBordersIncluded) {
    EXPECT_TRUE(SankakuCheck(0, 0, 1000, 0, 0, 1000, 200, 200));
    EXPECT_TRUE(SankakuCheck(0, 0, 1000, 0, 0, 1000, 500, 0));    // on the edge A1-A2
    EXPECT_FALSE(SankakuCheck(0, 0, 1000, 0, 0, 1000, 0, 1000));  // the corner V itself
    EXPECT_FALSE(SankakuCheck(0, 0, 1000, 0, 0, 1000, 800, 800));
}

TEST(RoofContent, ShowsALineAndChangesNothingWhenNothingIsHit) {
    Roof r;
    r.store({1000, 1000, 4409, 1960, 1000, 3449, 304, 9101, 3300});
    r.click(kYaneShowLine, 148, 101);  // one canvas unit beside it still hits it
    EXPECT_EQ(r.palette.value,
              (std::array<std::string, 6>{"隅棟", "2801", "4621", "10.0", "2800", "910"}));
    EXPECT_TRUE(r.palette.kindChangeEnabled);
    EXPECT_EQ(r.s.DlgCode, kYaneHip);
    EXPECT_EQ(r.s.ReqCode, 1);
    const int beeps = r.t.fakes.messages.beeps;
    r.click(kYaneShowLine, 148, 120);
    EXPECT_EQ(r.t.fakes.messages.beeps, beeps);
    EXPECT_EQ(r.palette.value[0], "隅棟");
    // A line of another floor is never hit.
    r.s.CurFloor = 2;
    r.palette.value[0].clear();
    r.click(kYaneShowLine, 148, 100);
    EXPECT_TRUE(r.palette.value[0].empty());
}

TEST(RoofContent, TileLinesShowWithoutKindChange) {
    Roof r;
    r.outline(kYaneEaveBased, {{100, 100}, {340, 100}, {340, 220}, {100, 220}}, {220, 220});
    r.click(kYaneShowLine, 160, 160);  // on the square tile line at x = 1600
    EXPECT_EQ(r.palette.value[0], "瓦線");
    EXPECT_EQ(r.palette.value[4], "3300");  // the eave height as stored, foundation included
    EXPECT_EQ(r.palette.value[5], "");      // no projection
    EXPECT_FALSE(r.palette.kindChangeEnabled);
    EXPECT_EQ(r.s.ReqCode, 0);
}

TEST(RoofDelete, AFaceGoesAndTheGroupsCloseUp) {
    Roof r;
    for (int x : {100, 400, 700, 1000})
        r.outline(kYaneEaveBased,
                  {{float(x), 100}, {float(x) + 240, 100}, {float(x) + 240, 196}, {float(x), 196}},
                  {float(x) + 120, 196});
    ASSERT_EQ(r.s.YaneCount(1, 1, 3), 5);
    const int tilesPerFace = r.tiles() / 4;
    r.palette.kindChangeEnabled = true;
    r.s.ReqCode = 9;
    r.click(kYaneDeleteFace, 520, 196);  // the eave of group 2
    EXPECT_EQ(r.lines(), 12);
    EXPECT_EQ(r.tiles(), 3 * tilesPerFace);
    EXPECT_EQ(r.s.YaneCount(1, 1, 3), 4);
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(r.s.YaneLine(1, 7, i) / 100, (i - 1) / 4 + 1) << i;
    for (int k = 1; k <= r.tiles(); ++k)
        EXPECT_EQ(r.s.YaneFace(1, 7, k), (k - 1) / tilesPerFace + 1) << k;
    EXPECT_EQ(r.line(5)[0], 7000);              // group 3's lines moved down
    EXPECT_EQ(r.s.YaneLine(1, 7, 13), 0);       // the freed entries are zero
    EXPECT_FALSE(r.palette.kindChangeEnabled);  // the pack disarms the kind change
    EXPECT_EQ(r.s.ReqCode, 0);
    // A click near a tile line only deletes that tile line, and no pack follows.
    r.click(kYaneDeleteFace, 160, 160);
    EXPECT_EQ(r.tiles(), 3 * tilesPerFace);
    EXPECT_EQ(r.lines(), 12);
    int zeroed = 0;
    for (int k = 1; k <= r.tiles(); ++k) zeroed += r.s.YaneFace(1, 7, k) == 0;
    EXPECT_EQ(zeroed, 1);
    // Deleting the only remaining groups leaves every counter at 1.
    for (int x : {100, 700, 1000}) r.click(kYaneDeleteFace, float(x) + 120, 196);
    EXPECT_EQ(r.s.YaneCount(1, 1, 1), 1);
    EXPECT_EQ(r.s.YaneCount(1, 1, 2), 1);
    EXPECT_EQ(r.s.YaneCount(1, 1, 3), 1);
}

TEST(RoofPack, GroupsWithoutRoofLinesAreSkipped) {
    Roof r;
    for (int g = 1; g <= 5; ++g)
        r.store({g * 1000, 0, 4000, g * 1000 + 500, 0, 4000, g * 100 + 1, 11, 0});
    r.s.YaneCount(1, 1, 3) = 6;
    r.s.YaneLine(1, 7, 2) = 0;
    r.s.YaneLine(1, 7, 3) = 0;
    YaneAryPack(r.s);
    ASSERT_EQ(r.lines(), 3);
    EXPECT_EQ(r.s.YaneLine(1, 7, 1), 101);
    EXPECT_EQ(r.s.YaneLine(1, 7, 2), 201);
    EXPECT_EQ(r.s.YaneLine(1, 7, 3), 301);
    EXPECT_EQ(r.s.YaneCount(1, 1, 3), 4);
}

TEST(RoofSnap, RingOfOneHundredWithoutRepeats) {
    Roof r;
    RoofClick c(r.app, r.palette);
    c.YaneTenAdd(10, 20);
    c.YaneTenAdd(10, 20);  // listed already: no marker, the slot is written over next time
    EXPECT_EQ(r.s.Roof.DrawElemNext(1), 2);
    EXPECT_EQ(r.circles(), 1);
    c.YaneSenTenAdd(30, 40, 30, 40);  // a segment of one point lists it once
    EXPECT_EQ(r.snapPoints(), (std::vector<std::pair<int, int>>{{10, 20}, {30, 40}}));
    for (int i = 3; i <= 101; ++i) c.YaneTenAdd(i * 100, 0);  // the 101st point goes to slot 1
    EXPECT_EQ(r.s.Roof.DrawElemNext(1), 2);
    EXPECT_EQ(r.s.Roof.DrawElem(1, 1), 10100);
    c.YaneTenAdd(5000, 0);  // only lower slots are compared: slot 50 holds it too
    EXPECT_EQ(r.s.Roof.DrawElemNext(1), 3);
    EXPECT_EQ(r.s.Roof.DrawElem(1, 2), 5000);
    EXPECT_EQ(r.s.Roof.DrawElem(1, 50), 5000);
    // A full redraw of the roof view empties the list and the eave ranges.
    r.s.Roof.DrawElemNext(2) = 4;
    PlanRedraw(r.app);
    EXPECT_EQ(r.s.Roof.DrawElemNext(1), 1);
    EXPECT_EQ(r.s.Roof.DrawElemNext(2), 0);
    EXPECT_EQ(r.s.Roof.DrawElem(1, 2), -20000);
}

TEST(RoofGuides, EaveRangeListsCornersCentresAndRidgeCandidates) {
    Roof r;
    r.twoPoint(kYaneEaveRange, 300, 200, 100, 100);  // picked from the lower right corner
    EXPECT_EQ(r.snapPoints(), (std::vector<std::pair<int, int>>{{520, 520},
                                                                {3480, 520},
                                                                {520, 2480},
                                                                {3480, 2480},
                                                                {520, 1500},
                                                                {3480, 1500},
                                                                {2000, 520},
                                                                {2000, 2480},
                                                                {2000, 2000},
                                                                {2000, 1000},
                                                                {1500, 1500},
                                                                {2500, 1500}}));
    // The worked crossing: E stored first, N second; only one configuration holds.
    Roof x;
    x.palette.text[1] = "0";
    x.twoPoint(kYaneEaveRange, 0, 0, 200, 80);
    x.t.canvas.clear();
    x.twoPoint(kYaneEaveRange, 120, 40, 200, 200);
    const std::vector<std::pair<int, int>> listed = x.snapPoints();
    for (std::pair<int, int> p :
         std::vector<std::pair<int, int>>{{1200, 800}, {1600, 400}, {1600, 1200}, {1000, 600}})
        EXPECT_NE(std::find(listed.begin(), listed.end(), p), listed.end())
            << p.first << " " << p.second;
    // Four red dotted guide lines from the crossing, two of them to (1600, 400).
    std::vector<std::string> guides;
    for (const std::string& call : x.t.canvas.calls)
        if (call.rfind("line 120 80 ", 0) == 0) guides.push_back(call);
    EXPECT_EQ(guides, (std::vector<std::string>{
                          "line 120 80 160 40 #ff0000 dot", "line 120 80 160 40 #ff0000 dot",
                          "line 120 80 160 120 #ff0000 dot", "line 120 80 100 60 #ff0000 dot"}));
    // A redraw between the two ranges means no crossing is looked for.
    Roof y;
    y.palette.text[1] = "0";
    y.twoPoint(kYaneEaveRange, 0, 0, 200, 80);
    PlanRedraw(y.app);
    y.twoPoint(kYaneEaveRange, 120, 40, 200, 200);
    EXPECT_EQ(y.s.Roof.DrawElemNext(2), 1);
}

TEST(RoofGuides, EaveLinesOnBothSides) {
    Roof r;
    r.palette.text[1] = "758";  // 758 / 910 × 480 = 399.8 → 400
    r.twoPoint(kYaneEaveLine, 300, 200, 100, 200);
    EXPECT_EQ(r.snapPoints(), (std::vector<std::pair<int, int>>{
                                  {600, 1600}, {3400, 1600}, {600, 2400}, {3400, 2400}}));
    Roof d;
    d.palette.text[1] = "758";
    d.twoPoint(kYaneEaveLine, 100, 100, 200, 200);
    EXPECT_EQ(d.snapPoints(), (std::vector<std::pair<int, int>>{
                                  {1000, 434}, {2566, 2000}, {434, 1000}, {2000, 2566}}));
}

TEST(RoofPrompt, ByToolAndPhase) {
    struct Case {
        int item, style, phase;
        const char* text;
    };
    for (Case c :
         {Case{0, 2, 0, "◎軒の対角の始点を指示して下さい｡"},
          Case{0, 2, 1, "◎軒の対角の終点を指示して下さい｡"},
          Case{2, 1, 0, "◎線の始点を指示して下さい｡"},
          Case{7, 0, 0, "◎設定内容を表示する線を指示して下さい｡"},
          Case{8, 0, 0, "◎削除する屋根面の線を指示して下さい｡"},
          Case{3, 6, 1, "◎屋根の線の２点目を指示して下さい｡"},
          Case{3, 6, 3, "◎屋根の線の 4点目を指示して下さい｡"},
          Case{4, 7, 5, "◎棟の線を指示して下さい｡"}, Case{5, 7, 5, "◎軒先の線を指示して下さい｡"},
          // The bulk roof's rectangle is its eave tips, not the walls under them.
          Case{9, 2, 0, "◎軒先の対角の始点を指示して下さい｡"},
          Case{9, 2, 1, "◎軒先の対角の終点を指示して下さい｡"}})
        EXPECT_EQ(yanePromptText(c.item, c.style, c.phase), c.text) << c.item << c.phase;
}

TEST(RoofSession, TheElevationTablesAreNeverTouched) {
    Roof r;
    r.s.DrawElem.ReDim({{1, 4}, {1, 5}, {1, 20}});
    r.s.DrawElemNext.ReDim({{1, 4}});
    r.s.DrawElem(1, 1, 1) = 7;
    r.s.DrawElemNext(2) = 3;
    r.twoPoint(kYaneEaveRange, 100, 100, 300, 200);
    r.twoPoint(kYaneGuideLine, 100, 100, 300, 100);
    r.bulk(0, 100, 100, 300, 200);
    PlanRedraw(r.app);
    YaneAryInit(r.s);
    EXPECT_EQ(r.s.DrawElem(1, 1, 1), 7);
    EXPECT_EQ(r.s.DrawElemNext(2), 3);
    EXPECT_EQ(r.s.DrawElem.UBound(3), 20);
}
