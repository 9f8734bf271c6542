// The export's generators: the plan generator's sheet transform, floor loop and the records of
// every plan element kind in the three wall styles, the drafting elements, room outlines and
// roof lines; and the elevation face conversion.
#include <gtest/gtest.h>

#include <cmath>

#include "core/wall_openings.h"
#include "output/renderers/dxf_dum_elevation.h"
#include "output/renderers/dxf_dum_plan.h"
#include "output/runs/sheet_layout.h"
#include "output_fixture.h"

using namespace brak;
using output_test::setKigo;
using output_test::setPlan;

namespace {

constexpr int kHx = 19500, kHy = 13600;  // A3
// The floor's row: X0 = 100, Y0 = 2500 sheet tenths on A3.
constexpr int kRowX = 150, kRowY = 100;
// Sheet tenths per canvas unit at 1/100 with the module 1820.
const double kK = 1820 / 2000.0 * 4.16667 * (2.0 / 2) / 2;
const double kH = 96.0 / 1820 * 105 / 2;  // half the wall thickness, canvas units

struct ExportPlan {
    AppState d;
    VbArray<Integer> sheet;
    std::vector<int> errors;
    ExportPlan() {
        setupStartupTables(d, "/tmp/brak-export-test/");
        emptyPlanTables(d);
        d.ModuleMm = 1820;
        d.PlanSetting(8) = 105;
        d.PlanSetting(9) = 2;
        d.YaneLine.ReDim({{1, 1}, {1, 10}, {1, 20}});
        d.YaneCount(1, 1, 1) = 1;
        sheet.ReDim({{0, 18}, {0, 12}});
        for (int row = 1; row <= 9; ++row) {
            sheet(row, kSheetX) = kRowX;
            sheet(row, kSheetY) = kRowY;
            sheet(row, kSheetTurn) = 1;
            sheet(row, kSheetScale) = 2;
            sheet(row, kSheetPresent) = 1;
        }
        sheet(1, kSheetPlaced) = 1;
    }
    std::vector<DxfDumRecord> run(int planStyle = 1) {
        DxfDumWriter out;
        AppState copy = d;
        DxfDumMake(copy, sheet, {planStyle, 3}, out, [this](int16_t e) {
            errors.push_back(e);
            return 0;
        });
        return readStandardDxfDum(out.bytes());
    }
    void element(std::initializer_list<int> f) { setPlan(d, 1, d.PlanElemNext(1, 1), f); }
};

std::vector<int> kinds(const std::vector<DxfDumRecord>& r) {
    std::vector<int> k;
    for (const auto& x : r) k.push_back(x.kind);
    return k;
}

// File coordinates of a point in canvas units relative to the drawing origin.
double fileX(double x) {
    return 10 * (kK * x + 100) - kHx;
}
double fileY(double y) {
    return 10 * (2500 - kK * y) - kHy;
}

}  // namespace

// A floor's plan, drawn for the export, keeps its wall ends with the floor's walls as drawn, also
// where no element asks for the walls as drawn itself: the next drawing of the unchanged floor
// takes them and writes the same records.
TEST(ExportPlan, KeepsTheWallEndsWithTheWallsAsDrawn) {
    ExportPlan p;
    p.element({0, 0, 960, 0, 1, 0, 0, 0, 0});
    p.element({0, 0, 0, 960, 1, 0, 0, 0, 0});
    AppState copy = p.d;
    auto draw = [&] {
        DxfDumWriter out;
        DxfDumMake(copy, p.sheet, {1, 3}, out, [](int16_t) { return 0; });
        return out.take();
    };
    const std::string first = draw();
    const auto walls = keptWallsAsDrawn(copy, 1);
    ASSERT_TRUE(walls);
    const auto ends = walls->keptEnds();
    ASSERT_TRUE(ends);
    EXPECT_EQ(draw(), first);
    EXPECT_EQ(walls->keptEnds(), ends);
}

TEST(ExportPlan, TheSheetTransformAndTheFloorsLookedAt) {
    ExportPlan p;
    setKigo(p.d, 1, 1, {0, 0, 960, 0, 1, 0, 0, 0});
    setKigo(p.d, 2, 1, {0, 0, 960, 0, 1, 0, 0, 0});
    setKigo(p.d, 3, 1, {0, 0, 960, 0, 1, 0, 0, 0});
    p.sheet(3, kSheetPlaced) = 1;  // above PlanSetting(9): never looked at
    auto r = p.run();
    ASSERT_EQ(r.size(), 1u);  // floor 2 is not placed
    EXPECT_EQ(r[0].kind, 8);
    EXPECT_DOUBLE_EQ(r[0].v[0], 10 * 100 - kHx);  // the drawing's least corner
    EXPECT_DOUBLE_EQ(r[0].v[1], 10 * 2500 - kHy);
    EXPECT_NEAR(r[0].v[2], fileX(96), 1e-9);
    // Turned on the sheet, a plan is written as it is.
    p.sheet(1, kSheetTurn) = 2;
    p.sheet(2, kSheetPlaced) = 1;
    p.sheet(2, kSheetMinX) = 480;
    auto both = p.run();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].v, r[0].v);
    EXPECT_NEAR(both[1].v[0], fileX(-48), 1e-9);
    EXPECT_TRUE(p.errors.empty());
}

TEST(ExportPlan, StandardWallsWithFinishLinesStudsAndTheJapaneseRoomSide) {
    ExportPlan p;
    p.element({0, 0, 960, 0, 1, 0, 0, 0, 0});
    auto r = p.run();
    // Faces and finish lines reaching h beyond its free ends, the caps across there, studs at
    // 24, 48, 72.
    ASSERT_EQ(r.size(), 4u + 2 + 3 * 4);
    EXPECT_NEAR(r[0].v[0], fileX(-kH), 1e-9);
    EXPECT_NEAR(r[0].v[1], fileY(-kH), 1e-9);
    EXPECT_NEAR(r[1].v[1], fileY(-kH + 1.2), 1e-9);
    EXPECT_NEAR(r[3].v[1], fileY(kH - 1.2), 1e-9);
    EXPECT_NEAR(r[4].v[0], fileX(-kH), 1e-9);
    EXPECT_NEAR(r[4].v[2], fileX(-kH), 1e-9);
    EXPECT_NEAR(r[6].v[0], fileX(24 - 0.7), 1e-9);
    EXPECT_NEAR(r[14].v[0], fileX(72 - 0.7), 1e-9);
    // Standing on columns at both ends, every line stops h short of them.
    ExportPlan c;
    c.element({0, 0, 960, 0, 1, 0, 0, 0, 0});
    c.element({0, 0, 0, 0, 3, 0, 0, 0, 0});
    c.element({960, 0, 0, 0, 3, 0, 0, 0, 0});
    r = c.run();
    ASSERT_EQ(r.size(), 4u + 3 * 4 + 2 * 6);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(r[size_t(k)].v[0], fileX(kH), 1e-9);
        EXPECT_NEAR(r[size_t(k)].v[2], fileX(96 - kH), 1e-9);
    }
    // A 和室 below it on screen: finish line B lies 0.8 h inside face B.
    p.d.RoomElem(1, 1, 1) = 0, p.d.RoomElem(2, 1, 1) = 0, p.d.RoomElem(3, 1, 1) = 960;
    p.d.RoomElem(4, 1, 1) = 960, p.d.RoomElem(5, 1, 1) = 2;
    p.d.RoomElemNext(1) = 2;
    r = p.run();
    EXPECT_NEAR(r[1].v[1], fileY(-kH + 1.2), 1e-9);
    EXPECT_NEAR(r[3].v[1], fileY(kH - 0.8 * kH), 1e-9);
    // Short walls get no studs; 241 long gets one.
    ExportPlan s;
    s.element({0, 0, 230, 100, 1, 0, 0, 0, 0});
    s.element({0, 500, 241, 500, 1, 0, 0, 0, 0});
    EXPECT_EQ(s.run().size(), 4u + 2 + 4 + 2 + 4);
    // A bay-window wall is one closed rectangle reaching h beyond its ends.
    ExportPlan b;
    b.element({0, 0, 960, 0, 301, 0, 0, 0, 0});
    r = b.run();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_NEAR(r[0].v[0], fileX(-kH), 1e-9);
    EXPECT_NEAR(r[0].v[2], fileX(96 + kH), 1e-9);
}

TEST(ExportPlan, FilledAndOutlineWallStyles) {
    ExportPlan p;
    p.element({0, 0, 960, 0, 1, 0, 0, 0, 0});
    p.element({0, 0, 960, 0, 301, 0, 0, 0, 0});
    auto filled = p.run(3);
    ASSERT_EQ(filled.size(), 30u);
    EXPECT_EQ(kinds(filled), std::vector<int>(30, 1));
    // The centre line, then the pair for k = 5 on the faces again.
    EXPECT_NEAR(filled[4].v[1], fileY(0), 1e-6);
    EXPECT_NEAR(filled[13].v[1], filled[0].v[1], 1e-6);
    // The outline style: a free-standing wall is its two caps and two faces.
    ExportPlan o;
    o.element({0, 0, 960, 0, 1, 0, 0, 0, 0});
    auto outline = o.run(2);
    ASSERT_EQ(outline.size(), 4u);
    EXPECT_EQ(outline[0].v[0], outline[0].v[2]);  // the start cap runs across the wall
    EXPECT_LT(outline[0].v[0], fileX(0));
    EXPECT_TRUE(o.errors.empty());
}

TEST(ExportPlan, RecordsOfTheOpeningsAndColumns) {
    struct Case {
        std::vector<int> element;
        std::vector<int> kinds;
    };
    const std::vector<int> L4(4, 1);
    auto cat = [](std::initializer_list<std::vector<int>> parts) {
        std::vector<int> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    const Case cases[] = {
        // Openings standing alone: their faces reach their end points, closed across there.
        {{0, 0, 960, 0, 2, 2000, 0, 0, 0}, std::vector<int>(13, 1)},
        {{0, 0, 960, 0, 2, 4000, 0, 0, 0}, std::vector<int>(19, 1)},
        {{0, 0, 960, 0, 2, 12000, 0, 0, 0}, std::vector<int>(15, 1)},
        {{0, 0, 960, 0, 2, 2005, 1, 1, 0}, cat({std::vector<int>(21, 1), {2}})},
        {{0, 0, 960, 0, 2, 2009, 1, 1, 0}, std::vector<int>(13, 1)},
        {{0, 0, 960, 0, 3, 0, 0, 0, 0}, std::vector<int>(6, 1)},
        {{0, 0, 960, 0, 303, 0, 0, 0, 0}, L4},
        {{0, 0, 960, 0, 4, 0, 0, 0, 0}, cat({std::vector<int>(9, 1), {5}})},
        {{0, 0, 960, 0, 4, 20000, 0, 0, 0}, cat({std::vector<int>(9, 1), {5}, L4, {5}})},
        {{0, 0, 960, 0, 5, 0, 0, 0, 0}, cat({std::vector<int>(13, 1), {2}})},
        {{0, 0, 960, 0, 6, 0, 0, 0, 0}, std::vector<int>(5, 1)},
        {{0, 0, 960, 0, 7, 0, 0, 0, 0}, {2}},
        {{0, 0, 960, 0, 8, 0, 0, 0, 0}, {2, 2, 2, 2}},
        {{0, 0, 960, 0, 11, 0, 0, 0, 0}, std::vector<int>(12, 1)},
        {{0, 0, 960, 0, 18, 0, 0, 0, 0}, L4},
        {{125, 0, 0, 0, 9, 0, 0, 0, 0}, L4},
        {{0, 0, 0, 0, 12, 300, 200, 0, 0}, std::vector<int>(12, 1)},
        {{0, 0, 0, 0, 13, 300, 200, 0, 0}, std::vector<int>(12, 1)},
        {{0, 0, 0, 0, 14, 300, 300, 0, 0}, std::vector<int>(8, 1)},
        {{0, 0, 0, 0, 15, 300, 0, 0, 0}, {4, 4}},
        {{0, 0, 0, 0, 16, 300, 300, 0, 0}, L4},
        {{0, 0, 0, 0, 17, 300, 0, 0, 0}, {4}},
        {{0, 0, 960, 0, 300, 0, 0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        ExportPlan p;
        int k = 1;
        for (int v : c.element) p.d.PlanElem(k++, 1, 1) = v;
        p.d.PlanElemNext(1, 1) = 2;
        EXPECT_EQ(kinds(p.run()), c.kinds) << c.element[4] << " " << c.element[5];
        EXPECT_TRUE(p.errors.empty());
    }
}

TEST(ExportPlan, DoorArcsFollowTheHingeTheSideAndTheDirection) {
    auto arcOf = [](std::initializer_list<int> e) {
        ExportPlan p;
        p.element(e);
        for (const auto& r : p.run())
            if (r.kind == 5) return std::pair{r.v[3], r.v[4]};
        return std::pair{-1.0, -1.0};
    };
    EXPECT_EQ(arcOf({0, 0, 960, 0, 4, 0, 0, 0, 0}), (std::pair{0.0, 90.0}));
    EXPECT_EQ(arcOf({0, 0, 960, 0, 4, 1000, 0, 0, 0}), (std::pair{270.0, 360.0}));
    EXPECT_EQ(arcOf({0, 960, 0, 0, 4, 0, 0, 0, 0}), (std::pair{89.8, 179.8}));
    // The leaf's radius: ⌊L − 2.3 h − 0.5⌋ canvas units.
    ExportPlan p;
    p.element({0, 0, 960, 0, 4, 0, 0, 0, 0});
    const auto r = p.run();
    EXPECT_NEAR(r[9].v[2], 10 * kK * 89, 1e-9);
    EXPECT_NEAR(r[9].v[0], fileX(1.2 * kH + 1), 1e-9);
}

TEST(ExportPlan, TheStormShutterCaseSitsAtTheOrderedStart) {
    ExportPlan p;
    p.element({960, 0, 0, 0, 2, 2005, 1, 1, 0});  // set 5, drawn from right to left
    const auto r = p.run();
    ASSERT_EQ(r.size(), 22u);
    // The bar from the left end point outwards, on the side of larger y (σ = +1).
    EXPECT_NEAR(r[13].v[0], fileX(0), 1e-9);
    EXPECT_NEAR(r[13].v[1], fileY(kH + 5), 1e-9);
    EXPECT_NEAR(r[14].v[0], fileX(-44), 1e-9);
    EXPECT_NEAR(r[21].v[1], fileY(kH + 2.5), 1e-9);
    EXPECT_NEAR(r[21].v[2], fileX(-40), 1e-9);
}

TEST(ExportPlan, RcColumnsAreCutOpenByTheOutlineWalls) {
    ExportPlan p;
    p.element({960, 0, 1920, 0, 1, 0, 0, 0, 0});
    p.element({960, 0, 0, 0, 17, 300, 0, 0, 0});  // a wall from the +x side to its centre
    p.element({0, 0, 0, 0, 16, 300, 300, 0, 0});
    const auto r = p.run(2);
    int arcs = 0, circles = 0;
    for (const auto& x : r) arcs += x.kind == 5, circles += x.kind == 4;
    EXPECT_EQ(arcs, 1);
    EXPECT_EQ(circles, 0);
    EXPECT_TRUE(p.errors.empty());
}

TEST(ExportPlan, DraftingElementsRoomOutlinesAndRoofLines) {
    ExportPlan p;
    setKigo(p.d, 1, 1, {0, 0, 960, 0, 16, 0, 0, 0});
    setKigo(p.d, 1, 2, {0, 0, 960, 0, 2, 0, 0, 0});
    setKigo(p.d, 1, 3, {0, 0, 960, 0, 3, 0, 0, 0});
    setKigo(p.d, 1, 4, {480, 480, 20, 0, 1004, 0, 0, 0});
    setKigo(p.d, 1, 5, {480, 480, 21, 0, 1004, 0, 0, 0});
    setKigo(p.d, 1, 6, {480, 480, 30, 3142, 1005 + 1571, 0, 0, 0});  // start above end
    setKigo(p.d, 1, 7, {960, 960, 0, 182, 10, 0, 0, 0});
    setKigo(p.d, 1, 8, {960, 960, 10, 182, 10, 0, 0, 0});
    setKigo(p.d, 1, 9, {200, 200, 1, 0, 9, 0, 0, 0});
    p.d.KigoElem(4, 1, 9) = vb::Integer::fromBits(0x976D);  // 洋
    setKigo(p.d, 1, 10, {100, 100, 0, 3, 8, 0, 0, 0});
    setKigo(p.d, 1, 11, {0, 0, 100, 100, 14, 0, 0, 0});
    setKigo(p.d, 1, 12, {0, 0, 100, 100, 15, 0, 0, 0});  // no figure
    int k = 1;
    for (int v : {50, 0, 100, 100, 50, 0, 0, 0}) p.d.RoomElem(k++, 1, 1) = v;
    k = 1;
    for (int v : {0, 10000, 10500, 10000, -10500, 10400, 10000, 10400}) p.d.RoomElem(k++, 1, 2) = v;
    p.d.RoomElemNext(1) = 3;
    for (int i = 1; i <= 2; ++i) {
        const int v[10] = {0, 0, 0, 960, 0, 0, 1, i, 0, 0};  // floors 1 and 2
        for (int f = 0; f < 10; ++f) p.d.YaneLine(1, f + 1, i) = v[f];
    }
    p.d.YaneCount(1, 1, 1) = 3;
    auto r = p.run(1);
    EXPECT_EQ(kinds(r),
              (std::vector<int>{8, 2, 3, 4, 9, 5, 6, 6, 7, 8, 8, 8, 8, 8, 8, 8, 1, 1, 1, 1}));
    EXPECT_NEAR(r[5].v[3], 180, 1e-9);
    EXPECT_NEAR(r[5].v[4], 90 + 360, 1e-9);
    EXPECT_EQ(r[6].text, "1820");
    EXPECT_EQ(r[6].v[2], 0);
    EXPECT_NEAR(r[6].v[0], 10 * (96 * kK + 100 - 28) - kHx, 1e-9);
    EXPECT_EQ(r[7].v[2], 90);
    EXPECT_EQ(r[8].text, "洋");
    EXPECT_EQ(r[8].v[2], 275);
    EXPECT_NEAR(r[16].v[0], fileX(0), 1e-9);
    EXPECT_NEAR(r[17].v[2], fileX(50), 1e-9);  // P3.x = 10500 − 10000 = 500
    // Roof lines of this floor only, dotted, with the roof option.
    r = p.run(11);
    EXPECT_EQ(r.back().kind, 2);
    EXPECT_EQ(r.size(), 21u);
    // At 1/200 the texts are 275 / 1.5 high.
    p.sheet(1, kSheetScale) = 4;
    r = p.run(1);
    EXPECT_NEAR(r[8].v[2], 275 / 1.5, 1e-9);
    EXPECT_NEAR(r[6].v[3], 275 / 1.5, 1e-9);
}

TEST(ExportPlan, DataFaultsAreReportedAndLeaveTheGenerator) {
    ExportPlan p;
    p.element({100, 100, 100, 100, 1, 0, 0, 0, 0});
    p.element({0, 0, 960, 0, 6, 0, 0, 0, 0});
    EXPECT_TRUE(p.run().empty());
    ASSERT_EQ(p.errors.size(), 1u);
    EXPECT_TRUE(p.errors[0] == 6 || p.errors[0] == 11);
    ExportPlan f;
    setKigo(f.d, 1, 1, {0, 0, 0, 3277, 10, 0, 0, 0});  // 32770 overflows
    f.run();
    EXPECT_EQ(f.errors, std::vector<int>{6});
}

namespace {

std::vector<DxfDumRecord> face(std::initializer_list<std::initializer_list<int>> elements,
                               int scale = 2) {
    ExportPlan p;
    p.d.DrawElem.ReDim({{1, 4}, {1, 5}, {1, 1500}});
    for (int k = 1; k <= 4; ++k) p.d.DrawElemNext(k) = 1;
    int e = 1;
    for (auto el : elements) output_test::setFace(p.d, 1, e++, el);
    p.sheet(6, kSheetScale) = scale;
    DxfDumWriter out;
    DxfRituMen(p.d, p.sheet, 6, 1, 3, out);
    return readStandardDxfDum(out.bytes());
}

}  // namespace

TEST(ExportElevation, LinesRectanglesCoursesTextsAndArcs) {
    auto r = face({{0, 0, 960, 480, 6}, {0, 0, 960, 0, 2}, {0, 0, 0, 0, 1}, {0, 0, 960, 0, 8}});
    EXPECT_EQ(kinds(r), (std::vector<int>{1, 1, 1, 1, 2}));  // equal ends write nothing
    EXPECT_NEAR(r[0].v[0], fileX(0), 1e-6);
    EXPECT_NEAR(r[0].v[3], fileY(0), 1e-6);
    // Courses of a 20 × 20 rectangle: four course lines, joints at 4 and 12 in courses 2
    // and 4, at 8 and 16 in courses 1, 3 and 5.
    r = face({{0, 0, 200, 200, 7}});
    ASSERT_EQ(r.size(), 4u + 4 + 6);
    EXPECT_NEAR(r[0].v[1], fileY(4), 1e-3);
    EXPECT_NEAR(r[4].v[0], fileX(4), 1e-3);
    EXPECT_NEAR(r[4].v[1], fileY(4), 1e-3);
    EXPECT_NEAR(r[6].v[0], fileX(8), 1e-3);
    r = face({{0, 0, 15, 182, 12},
              {0, 0, 5, 182, 12},
              {0, 0, 1, 0x41, 11},
              {480, 480, 100, 0, 1014},
              {480, 480, 100, 3142, 1005 + 1571}});
    EXPECT_EQ(kinds(r), (std::vector<int>{6, 6, 7, 4, 5}));
    EXPECT_EQ(r[0].text, "1825");
    EXPECT_EQ(r[0].v[2], 90);
    EXPECT_NEAR(r[0].v[1], 10 * (2500 - 28) - kHy, 1e-9);
    EXPECT_EQ(r[1].v[2], 0);
    EXPECT_EQ(r[2].text, "A");
    EXPECT_NEAR(r[2].v[0], fileX(17), 1e-3);
    EXPECT_NEAR(r[4].v[4], 450, 1e-9);
    r = face({{0, 0, 15, 182, 12}}, 4);
    EXPECT_NEAR(r[0].v[3], 275 / 1.5, 1e-9);
    EXPECT_THROW(face({{0, 0, 200, 20, 7}}), vb::VbError);
}
