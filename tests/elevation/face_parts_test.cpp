// Steps of the elevation creation pass on hand-made face tables: the segment adders, the
// occluding polygon store, opening heights and the sliding-window details, the base-line
// merge, the end strokes, and the face's elements with their set-back, ground line and
// centring.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "elevation/face_pass.h"
#include "support/test_app.h"

using namespace brak;
using elev::MakePass;

namespace {

using Seg = std::array<int, 7>;

struct Face {
    testing_support::TestApp t;
    AppState& s = t.s();
    RnewPreview preview{};
    MakePass p{t.app, s, preview};

    Face() {
        p.SegTbl.assign(elev::kSegments + 1, hidden::Segment{});
        p.Poly.assign(elev::kFacePolygons + 1, hidden::Polygon{});
        p.FaceNo = 1;
        s.DrawElem.ReDim({{1, 4}, {1, 5}, {1, elev::kElevElements}});
        s.DrawElemNext.ReDim({{1, 4}});
    }
    std::vector<Seg> segs(int from = 1) const {
        std::vector<Seg> v;
        for (int i = from; i < p.SegNext; ++i) {
            const hidden::Segment& g = p.SegTbl[size_t(i)];
            v.push_back({g.x1, g.y1, g.z1, g.x2, g.y2, g.z2, g.kind});
        }
        return v;
    }
    void add(Seg g) { p.SegTbl[size_t(p.SegNext++)] = {g[0], g[1], g[2], g[3], g[4], g[5], g[6]}; }
    std::vector<std::array<int, 5>> elements() const {
        std::vector<std::array<int, 5>> v;
        for (int e = 1; e < s.DrawElemNext(1); ++e)
            v.push_back({s.DrawElem(1, 1, e), s.DrawElem(1, 2, e), s.DrawElem(1, 3, e),
                         s.DrawElem(1, 4, e), s.DrawElem(1, 5, e)});
        return v;
    }
};

}  // namespace

TEST(SegmentAdders, OrderDepthAndLength) {
    Face f;
    f.p.ElemX1 = 0, f.p.ElemY1 = 500, f.p.ElemX2 = 1000, f.p.ElemY2 = 500;  // parallel to the face
    f.p.FaceLineKind = 10;
    f.p.setDepths(500, 600);
    f.p.RituSegPut(900, 100, 100, 100);  // right to left: the fallbacks go with the ends
    f.p.RituVLine(300, 800, 200);        // bottom to top
    f.p.RituSegPut(0, 0, 9, 9);          // too short
    f.p.RituSegPut(0, 0, 10, 0);
    EXPECT_EQ(f.segs(), (std::vector<Seg>{{100, 600, 100, 900, 500, 100, 10},
                                          {300, 600, 200, 300, 500, 800, 10},
                                          {0, 600, 0, 10, 500, 0, 10}}));
    // A slanted element gives depths along its line, beyond its ends too.
    f.p.ElemY2 = 1500;
    f.p.RituHLine(-100, 0, 2000);
    EXPECT_EQ(f.segs().back(), (Seg{-100, 400, 0, 2000, 2500, 0, 10}));
    f.p.SegNext = elev::kSegAppendLast;
    f.p.RituHLine(0, 0, 100);
    EXPECT_EQ(f.p.SegNext, elev::kSegments);
    f.p.RituHLine(0, 0, 100);
    EXPECT_EQ(f.p.SegNext, elev::kSegments);

    const auto xf = [&](int face) {
        f.p.FaceNo = face;
        return f.p.RituFaceXform(100, 200);
    };
    EXPECT_EQ(xf(3), (std::array<float, 2>{11100, 4200}));
    EXPECT_EQ(xf(4), (std::array<float, 2>{7300, 15900}));
}

TEST(FacePolygons, NarrowAndFullTablesAreRefused) {
    Face f;
    f.p.PolyEnd = 1;
    f.p.RituFacePolyAdd({0, 10, 0, 19, 10, 0, 19, 5, 100, 0, 5, 100});
    EXPECT_EQ(f.p.PolyEnd, 1);
    f.p.RituFacePolyAdd({0, 30, 0, 20, 40, 0, 20, 5, 100, 0, 5, 100});
    EXPECT_EQ(f.p.PolyEnd, 2);
    EXPECT_EQ(f.p.Poly[1].nearY, 30);  // vertices 3 and 4 are not looked at
    EXPECT_EQ(f.p.Poly[1].count, 4);
    f.p.PolyEnd = elev::kFacePolygons;
    f.p.RituFacePolyAdd({0, 30, 0, 20, 40, 0, 20, 5, 100, 0, 5, 100});
    EXPECT_EQ(f.p.PolyEnd, elev::kFacePolygons + 1);
    f.p.RituFacePolyAdd({0, 30, 0, 20, 40, 0, 20, 5, 100, 0, 5, 100});
    EXPECT_EQ(f.p.PolyEnd, elev::kFacePolygons + 1);
}

TEST(Openings, HeightsAndSlidingWindowDetails) {
    Face f;
    f.s.ModuleMm = 1820;
    f.p.FloorBaseZ = 6150 - 500.0 / 1820 * 960;
    f.p.PlanAttr = 2004, f.p.PlanAttr2 = 1100, f.p.PlanAttr3 = 1800;
    f.p.RituOpenHeight();
    EXPECT_EQ(f.p.HeadZ, 4873);
    EXPECT_EQ(f.p.SillZ, 5453);
    EXPECT_EQ(f.p.AccSet, 4);

    // Grille bars of a box from 0 to 200.
    f.p.ElemX1 = 0, f.p.ElemY1 = 100, f.p.ElemX2 = 200, f.p.ElemY2 = 100;
    f.p.OpenX1 = 0, f.p.OpenX2 = 200;
    const int before = f.p.SegNext;
    f.p.RituSlideDraw();
    std::vector<int> bars;
    for (const Seg& g : f.segs(before))
        if (g[0] == g[3] && g[2] == f.p.HeadZ - 20 && g[5] == f.p.SillZ + 20) bars.push_back(g[0]);
    EXPECT_EQ(bars, (std::vector<int>{20, 60, 100, 140, 180}));

    // Four panels in a box 0 … 800: full-height stiles at 200, 400 and 600.
    Face four;
    four.p.ElemX1 = 0, four.p.ElemY1 = 100, four.p.ElemX2 = 800, four.p.ElemY2 = 100;
    four.p.PlanAttr = 4000;
    four.p.OpenX1 = 0, four.p.OpenX2 = 800, four.p.OpenTopZ = 1000, four.p.OpenBotZ = 2000;
    four.p.OpenWidth = 800;
    four.p.RituSlidePanels();
    std::vector<int> stiles;
    for (const Seg& g : four.segs())
        if (g[0] == g[3] && g[2] == 1000 && g[5] == 2000 && g[0] > 0 && g[0] < 800)
            stiles.push_back(g[0]);
    EXPECT_EQ(stiles, (std::vector<int>{200, 400, 600}));
}

TEST(BaseMerge, CollinearRunsJoinCornersDoNot) {
    Face f;
    f.p.BaseSeg.assign(elev::kBaseSegs + 1, elev::BaseSegEntry{});
    auto run = [&](int x1, int y1, int x2, int y2) {
        f.p.BaseSeg[size_t(f.p.BaseSegNext++)] = {x1, y1, x2, y2, 5886};
    };
    f.p.BaseSegNext = 1;
    run(1000, 500, 2000, 500);
    run(3000, 500, 2020, 500);  // facing end 20 away, given the other way round
    run(5000, 500, 6000, 500);
    run(6030, 500, 7000, 500);  // 30 away: stays apart
    run(7000, 500, 7000, 900);  // a right angle
    f.p.RituBaseMerge();
    std::vector<Seg> lines = f.segs();
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<Seg>{{1000, 500, 5886, 3000, 500, 5886, 100},
                                       {5000, 500, 5886, 6000, 500, 5886, 100},
                                       {6030, 500, 5886, 7000, 500, 5886, 100},
                                       {7000, 500, 5886, 7000, 900, 5886, 100}}));
}

TEST(EndStrokes, RidgeEndsAndHipMarks) {
    Face f;
    // Runs in depth: a trapezoid at end 1, standing 14 in front of the line's near end.
    f.add({1000, 500, 2000, 1010, 900, 2600, 2});
    f.add({0, 0, 0, 300, 0, 400, 3});
    f.add({1000, 0, 3000, 2000, 0, 3000, 3});  // level on the face
    for (int n = 1; n <= 3; ++n) f.p.RituEdgeMark(n);
    EXPECT_EQ(f.segs(4), (std::vector<Seg>{{960, 486, 2115, 980, 486, 2000, 1},
                                           {980, 486, 2000, 1020, 486, 2000, 1},
                                           {1040, 486, 2115, 1020, 486, 2000, 1},
                                           {-24, 0, 92, 0, 0, 0, 1},
                                           {276, 0, 492, 300, 0, 400, 1},
                                           {1040, 0, 3000, 1000, 0, 3000, 1},
                                           {2040, 0, 3000, 2000, 0, 3000, 1}}));
}

TEST(FaceOut, SetBackGroundLineAndCentring) {
    Face f;
    f.p.PolyNext = 1, f.p.PolyEnd = 1;
    f.add({1000, 100, 5000, 1000, 100, 6150, 101});  // an outer wall line
    f.add({1000, 100, 5900, 2001, 100, 5900, 100});  // the base line
    f.add({1500, 100, 5500, 1504, 100, 5504, 1});    // too short to draw
    f.p.RituFaceOut();
    // 5600 − (1000 + 2001) / 2 = 4099.5, rounded to the even 4100.
    EXPECT_EQ(f.elements(), (std::vector<std::array<int, 5>>{
                                {5100, 5000, 5100, 5900, 1},
                                {5100, 5900, 6101, 5900, 1},
                                {5125, 5900, 5125, 6150, 1},
                                {5000, 6150, 6201, 6150, 1},
                                {5000, 6160, 6201, 6160, 1},
                                {5000, 6170, 6201, 6170, 1},
                                {5000, 6180, 6201, 6180, 1},
                                {5000, 6190, 6201, 6190, 1},
                                {5000, 6200, 6201, 6200, 1},
                                {5000, 6210, 6201, 6210, 1},
                            }));
    Face odd;
    odd.p.PolyNext = 1, odd.p.PolyEnd = 1;
    odd.add({1000, 100, 5000, 2003, 100, 5000, 1});
    odd.p.RituFaceOut();
    EXPECT_EQ(int(odd.s.DrawElem(1, 1, 1)), 1000 + 4098);
}

TEST(FaceOut, HiddenSegmentsAndAppendedPieces) {
    Face f;
    f.p.PolyNext = 2;
    // A wall across the view at depth 1000 over x 0 … 1000, z 0 … 1000.
    const int wall[4][3] = {{0, 1000, 0}, {1000, 1000, 0}, {1000, 1000, 1000}, {0, 1000, 1000}};
    for (int k = 1; k <= 4; ++k)
        f.p.Poly[1].v[size_t(k)] = {wall[k - 1][0], wall[k - 1][1], wall[k - 1][2]};
    f.p.Poly[1].count = 4;
    f.p.Poly[1].number = 1;
    f.p.PolyEnd = 2;
    f.add({100, 2000, 100, 900, 2000, 900, 1});    // wholly behind it
    f.add({-500, 2000, 500, 1500, 2000, 500, 1});  // through it: two pieces
    f.add({200, 2000, 300, 800, 2000, 300, 3});    // a hidden mark gets no strokes
    f.p.RituFaceOut();
    std::vector<std::array<int, 5>> e = f.elements();
    e.resize(e.size() - 7);  // the ground line
    // The last piece stays in its column, the first is appended; centred by 5600 − 500.
    EXPECT_EQ(
        e, (std::vector<std::array<int, 5>>{{6100, 500, 6600, 500, 1}, {4600, 500, 5100, 500, 1}}));
}
