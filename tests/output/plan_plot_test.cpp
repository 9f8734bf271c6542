// The plan renderer's rules: the floor loop, the sheet transform, walls in their styles,
// sliding doors, columns, doors, drafting elements, stairs, roof lines, hollow outlines and RC
// columns, through a recording sink and, where the exact text matters, the plot file.
#include <gtest/gtest.h>

#include <cstdio>
#include <utility>

#include "core/bay_outline.h"
#include "output/renderers/plan_plot.h"
#include "output/renderers/wall_geometry.h"
#include "output/runs/sheet_layout.h"
#include "output/sinks/glyph_raster.h"
#include "output/sinks/paper_plotter.h"
#include "output/sinks/plot_emitter.h"
#include "output_fixture.h"
#include "recording_sink.h"
#include "support/one_floor_sheet.h"
#include "tools/common/house_builder.h"

using namespace brak;
using namespace output_test;

namespace {

// The sheet of floor 1 alone at A3, 1/100, placed at (150, 80), extents from 0.
VbArray<Integer> firstFloorSheet() {
    return testing_support::oneFloorSheet(1, 2000);
}

// One floor on that sheet.
struct Plan {
    testing_support::TestApp t;
    AppState& s = t.s();
    VbArray<Integer> sheet = firstFloorSheet();
    Plan() {
        ensureGui();
        emptyPlanTables(s);
        s.ModuleMm = 1820;
        s.PlanSetting(8) = 105;
        s.PlanSetting(9) = 1;
    }
    void add(std::initializer_list<int> f) { setPlan(s, 1, s.PlanElemNext(1, 1), f); }
    void kigo(std::initializer_list<int> f) { setKigo(s, 1, s.KigoElemNext(1, 1), f); }
    RecordingSink draw(int style = 1) {
        RecordingSink r;
        last = PlotDraw(s, sheet, {style, 3}, r, t.app.reporter());
        return r;
    }
    std::string plot(int style = 1) {
        std::string text;
        auto e = makePlotEmitter(2, 1, text);
        PaperPlotter p(*e, glyphs);
        last = PlotDraw(s, sheet, {style, 3}, p, t.app.reporter());
        return text;
    }
    bool last = true;
    GlyphCache glyphs;
};

double hw() {
    return 48.0 / 1820 * 105;
}

}  // namespace

TEST(PlanPlot, FloorsUpToTheSetsFloorCountAndThePenAtTheEnd) {
    Plan p;
    p.s.PlanSetting(9) = 2;
    p.sheet(3, kSheetPlaced) = 1;
    setPlan(p.s, 3, 1, {0, 0, 960, 0, 1});
    RecordingSink r = p.draw();
    EXPECT_EQ(r.log, (std::vector<std::string>{"place", "PlPen1"}));
    EXPECT_EQ(int(p.s.CurFloor), 2);
}

TEST(PlanPlot, TheWorkedTransformInThePlotFile) {
    Plan p;
    p.kigo({0, 0, 960, 480, 1, 0, 0, 0});
    EXPECT_EQ(p.plot(), "PU 100 , 2700 ;\r\nPD 100 , 2700 , 282 , 2609 ;\r\nSP1;\r\n");
    // Turned: (x, y) becomes (y, ExtW - x) before scaling.
    p.sheet(1, kSheetTurn) = 2;
    EXPECT_EQ(p.plot(), "PU 100 , 2321 ;\r\nPD 100 , 2321 , 191 , 2503 ;\r\nSP1;\r\n");
}

TEST(PlanPlot, StandardWallsWithInnerLinesStudMarksAndWashitsuFaces) {
    struct Case {
        int x2, scale, marks;
    };
    for (Case c :
         {Case{960, 2, 3}, Case{480, 2, 1}, Case{500, 1, 1}, Case{960, 3, 0}, Case{240, 2, 0}}) {
        Plan p;
        p.sheet(1, kSheetScale) = c.scale;
        p.add({0, 0, c.x2, 0, 1});
        RecordingSink r = p.draw();
        // Four lines and the caps across its free ends.
        EXPECT_EQ(r.count("seg "), 4 + 2 + c.marks) << c.x2 << " at " << c.scale;
        EXPECT_EQ(r.count("+seg "), 3 * c.marks);
    }
    // A 和室 below a left-to-right wall (+y, probe A): the inner line on that side lies
    // 0.8 × HW inside the face. The wall stands on columns: its lines stop h short of them.
    Plan p;
    p.sheet(1, kSheetScale) = 3;
    p.add({0, 0, 960, 0, 1});
    p.add({0, 0, 0, 0, 3});
    p.add({960, 0, 0, 0, 3});
    const int room[8] = {0, 0, 960, 960, 2, 0, 0, 0};
    for (int k = 0; k < 8; ++k) p.s.RoomElem(k + 1, 1, 1) = room[k];
    p.s.RoomElemNext(1) = 2;
    RecordingSink r = p.draw();
    const double h = hw();
    EXPECT_EQ(r.log[1], "seg " + RecordingSink::f(h) + " " + RecordingSink::f(-h) + " " +
                            RecordingSink::f(96 - h) + " " + RecordingSink::f(-h));
    EXPECT_EQ(r.log[2], "seg " + RecordingSink::f(h) + " " + RecordingSink::f(-h + 1.2) + " " +
                            RecordingSink::f(96 - h) + " " + RecordingSink::f(-h + 1.2));
    EXPECT_EQ(r.log[4], "seg " + RecordingSink::f(h) + " " + RecordingSink::f(h - 0.8 * h) + " " +
                            RecordingSink::f(96 - h) + " " + RecordingSink::f(h - 0.8 * h));
}

TEST(PlanPlot, TheWashitsuLookUpFindsWhatAScanOfEveryRoomFinds) {
    // 和室 of every shape among other rooms: small and whole-floor boxes, boxes given from
    // their far corner, boxes on the grid's cell edges and at the coordinates' limits, and
    // triangles whose third point lies beyond their first two.
    Plan p;
    struct Room {
        int f[8];
    };
    const Room rooms[] = {
        {{0, 0, 960, 960, 2, 0, 0, 0}},
        {{960, 960, 0, 0, 2, 0, 0, 0}},
        {{-32768, -32768, 32767, 32767, 3, 0, 0, 0}},
        {{1024, 1024, 2047, 2047, 2, 0, 0, 0}},
        {{-32768, -32768, -31745, -31745, 2, 0, 0, 0}},
        {{31744, 31744, 32767, 32767, 2, 0, 0, 0}},
        {{5000, 5000, 9000, 5000, 2, 7000, 12000, 10000}},
        {{3000, 3000, 3000, 8000, 2, -4000, 5500, 10001}},
        {{-20000, 100, 20000, 300, 2, 0, 0, 0}},
        {{200, 200, 400, 400, 1, 0, 0, 0}},
    };
    int n = 0;
    for (const Room& r : rooms) {
        ++n;
        for (int k = 0; k < 8; ++k) p.s.RoomElem(k + 1, 1, n) = r.f[k];
    }
    p.s.RoomElemNext(1) = n + 1;
    const WashitsuRooms index(p.s, 1, n);
    auto f = [&](int room, int k) { return double(p.s.RoomElem(k, 1, room)); };
    auto inside = [&](double x, double y) {
        return [&, x, y](int r) {
            if (f(r, 8) < 10000)
                return f(r, 1) <= x && x <= f(r, 3) && f(r, 2) <= y && y <= f(r, 4);
            return triangleHolds(x, y, f(r, 1), f(r, 2), f(r, 3), f(r, 4), f(r, 6), f(r, 7));
        };
    };
    int found = 0;
    for (double y = -33000; y <= 33000; y += 113)
        for (double x = -33000; x <= 33000; x += 127) {
            bool scan = false;
            for (int r = 1; r <= n; ++r) scan = scan || (f(r, 5) == 2 && inside(x, y)(r));
            ASSERT_EQ(index.holds(x, y), scan) << x << ", " << y;
            found += scan;
        }
    for (const auto& [x, y] : {std::pair{1024.0, 1024.0},
                               {2047.0, 2047.0},
                               {32767.0, 32767.0},
                               {-32768.0, -32768.0},
                               {7000.0, 11000.0},
                               {-3000.0, 5500.0}}) {
        bool scan = false;
        for (int r = 1; r <= n; ++r) scan = scan || (f(r, 5) == 2 && inside(x, y)(r));
        EXPECT_TRUE(scan) << x << ", " << y;
        EXPECT_EQ(index.holds(x, y), scan) << x << ", " << y;
    }
    EXPECT_GT(found, 1000);
}

TEST(PlanPlot, BayWallsFilledWallsAndColumns) {
    const double h = hw();
    {
        Plan p;
        p.add({0, 0, 960, 0, 301});
        RecordingSink r = p.draw();
        EXPECT_EQ(r.log[1], "seg " + RecordingSink::f(-h) + " " + RecordingSink::f(-h) + " " +
                                RecordingSink::f(96 + h) + " " + RecordingSink::f(-h));
        EXPECT_EQ(r.count("seg "), 1);
    }
    {
        Plan p;
        p.add({0, 0, 960, 0, 1});
        p.add({480, 480, 0, 0, 3});
        p.add({960, 480, 0, 0, 303});
        RecordingSink r = p.draw(3);
        ASSERT_EQ(r.count("fill"), 3);
        EXPECT_EQ(r.count("seg"), 0);
        EXPECT_NE(r.log[1].find(" dir 960 0"), std::string::npos);
    }
    {
        // Standard style: the column's square and its two diagonals; a bay column the square.
        Plan p;
        p.add({480, 480, 0, 0, 3});
        p.add({960, 480, 0, 0, 303});
        RecordingSink r = p.draw();
        EXPECT_EQ(r.count("seg "), 4);
        EXPECT_EQ(r.count("+seg "), 6);
        EXPECT_EQ(r.log[1], "seg " + RecordingSink::f(48 - h) + " " + RecordingSink::f(48 + h) +
                                " " + RecordingSink::f(48 - h) + " " + RecordingSink::f(48 - h));
    }
}

TEST(PlanPlot, SlidingDoorsByPanelsShojiAndPocket) {
    struct Case {
        int attr, meeting, panels, frame;
    };
    for (Case c : {Case{0, 1, 2, 2}, Case{1000, 0, 3, 2}, Case{3000, 2, 3, 2}, Case{6000, 5, 3, 2},
                   Case{12000, 1, 2, 4}, Case{22000, 1, 2, 4}}) {
        Plan p;
        p.add({0, 0, 1920, 0, 2, c.attr});
        RecordingSink r = p.draw();
        EXPECT_EQ(r.count("+seg "), 3 * c.panels) << c.attr;
        // With the lines across its two free ends.
        EXPECT_EQ(r.count("seg "), c.meeting + c.panels + c.frame + 2) << c.attr;
    }
    // A pocket needs both fitting fields and a set in the position table.
    for (auto [attr2, attr3, pockets] : {std::tuple{2000, 1800, 1}, {0, 1800, 0}, {2000, -1, 0}}) {
        Plan p;
        p.add({0, 0, 1920, 0, 2, 2005, attr2, attr3});
        RecordingSink r = p.draw();
        EXPECT_EQ(r.count("lt 3"), pockets);  // the dashed track
    }
    // Horizontal, position 4: the pocket at the end, on +y, its track 3 off the wall face.
    Plan p;
    p.add({0, 0, 1920, 0, 2, 2008, 2000, 1800});
    RecordingSink r = p.draw();
    const double h = hw();
    auto it = std::find(r.log.begin(), r.log.end(), "lt 3");
    ASSERT_NE(it, r.log.end());
    EXPECT_EQ(*(it + 1), "seg 192 " + RecordingSink::f(h + 3) + " 232 " + RecordingSink::f(h + 3));
}

TEST(PlanPlot, DoorSwingsAndTheirArcs) {
    struct Case {
        int attr, from, to;
    };
    // A vertical door stored downwards (y1 < y2).
    for (Case c :
         {Case{0, 2702, 2}, Case{10000, 2, 902}, Case{11000, 902, 1802}, Case{1000, 1802, 2702}}) {
        Plan p;
        p.add({0, 0, 0, 960, 4, c.attr});
        RecordingSink r = p.draw();
        ASSERT_EQ(r.count("arc"), 1);
        const std::string& a = *std::find_if(r.log.begin(), r.log.end(),
                                             [](const std::string& l) { return l[0] == 'a'; });
        EXPECT_NE(a.find(" " + std::to_string(c.from) + " " + std::to_string(c.to)),
                  std::string::npos)
            << a;
    }
    // A double door: two leaves and two arcs; the cross mark at the middle of the opening.
    Plan p;
    p.add({0, 0, 1920, 0, 4, 20000});
    RecordingSink r = p.draw();
    EXPECT_EQ(r.count("arc"), 2);
    EXPECT_EQ(r.log[5], "seg 96 -10 96 10");  // after the faces and the lines across the ends
    // The arc wraps past 0 on paper: 2700 to 90 becomes a sweep of 90 degrees.
    Plan q;
    q.add({0, 0, 0, 960, 4, 0});
    const std::string text = q.plot();
    EXPECT_NE(text.find(", 90 ;\r\n"), std::string::npos);
}

TEST(PlanPlot, OtherFittingsAndColumns) {
    const double h = hw();
    {
        // Standing alone, the shutter's line and the hanging wall's faces reach their ends,
        // and the hanging wall is closed across them.
        Plan p;
        p.add({0, 0, 960, 0, 7});
        p.add({0, 480, 960, 480, 8});
        RecordingSink r = p.draw();
        const std::string lo = RecordingSink::f(48 - h), hi = RecordingSink::f(48 + h);
        EXPECT_EQ(r.log,
                  (std::vector<std::string>{"place", "lt 4", "seg 0 0 96 0", "lt 0", "lt 2",
                                            "seg 0 " + lo + " 96 " + lo,
                                            "seg 0 " + hi + " 96 " + hi, "seg 0 " + lo + " 0 " + hi,
                                            "seg 96 " + lo + " 96 " + hi, "lt 0", "PlPen1"}));
    }
    {
        // A half column about P1 rounded to whole canvas units.
        Plan p;
        p.add({1234, 567, 0, 0, 9});
        RecordingSink r = p.draw();
        EXPECT_EQ(r.log[1], "seg " + RecordingSink::f(123 - h / 2) + " " +
                                RecordingSink::f(57 - h) + " " + RecordingSink::f(123 + h / 2) +
                                " " + RecordingSink::f(57 - h));
        EXPECT_EQ(r.count("+seg"), 3);
    }
    {
        // A round column: two full circles, turned with the drawing.
        Plan p;
        p.add({960, 960, 0, 0, 15, 300});
        p.sheet(1, kSheetTurn) = 2;
        RecordingSink r = p.draw();
        const double b = 300 * 48.0 / 1820;
        EXPECT_EQ(r.log[1], "arc 96 96 " + RecordingSink::f(b) + " 0 3600");
        EXPECT_EQ(r.log[2], "arc 96 96 " + RecordingSink::f(0.9 * b) + " 0 3600");
        EXPECT_NE(p.plot().find("PD;AA 282 , 2503 , 360 ;"), std::string::npos);
    }
    {
        // H and square columns: a closed chain of twelve, two closed rectangles.
        Plan p;
        p.add({960, 960, 0, 0, 12, 200, 150});
        p.add({960, 960, 0, 0, 14, 200, 200});
        RecordingSink r = p.draw();
        EXPECT_EQ(r.count("seg "), 3);
        EXPECT_EQ(r.count("+seg "), 11 + 6);
    }
}

TEST(PlanPlot, DraftingFiguresCharactersArcsAndTriangles) {
    Plan p;
    p.kigo({1000, 500, 0, 182, 10, 0, 0, 0});
    std::string text = p.plot();
    EXPECT_EQ(text, "SI .16 , .16 ;\r\nES0;\r\nPU 230 , 2610 ;\r\nLB 1820 \x03\r\nDI;\r\nSP1;\r\n");
    p.s.KigoElem(3, 1, 1) = 10;  // vertical
    text = p.plot();
    EXPECT_NE(text.find("PU 285 , 2545 ;\r\nDI0,1;\r\nLB 1820 \x03\r\nDI;"), std::string::npos);
    p.sheet(1, kSheetTurn) = 2;
    text = p.plot();
    EXPECT_NE(text.find("PU 255 , 2505 ;\r\nDI-1,0;\r\nLB 1820 \x03\r\n"), std::string::npos);
    p.sheet(1, kSheetTurn) = 1;
    p.sheet(1, kSheetScale) = 4;  // 1/200: TextScale 1.5, half length 40
    p.s.KigoElem(3, 1, 1) = 0;
    text = p.plot();
    EXPECT_NE(text.find("SI .106666666666667 , .106666666666667 ;"), std::string::npos);
    EXPECT_NE(text.find("LB 1820 "), std::string::npos);

    Plan q;
    q.kigo({100, 100, 50, 0, 7284, 0, 0, 0});
    q.kigo({100, 100, 50, 4712, 2576, 0, 0, 0});
    q.kigo({200, 200, 0, 1, 8, 0, 0, 0});
    q.kigo({160, 320, 2, 0x41, 9, 0, 0, 0});
    q.kigo({0, 0, 0, 0, 15, 0, 0, 0});
    q.kigo({0, 0, 10, 10, 0, 0, 0, 0});
    RecordingSink r = q.draw();
    EXPECT_EQ(r.log,
              (std::vector<std::string>{"place", "arc 10 10 5 0 3600 fixed", "arc 10 10 5 2700 900",
                                        "seg 16 24 20 16", "+seg 20 16 24 24", "+seg 24 24 16 24",
                                        "char 49 31 65", "PlPen1"}));
}

TEST(PlanPlot, StairsPenOneLinesAndRoofLinesAfterTheDraftingElements) {
    Plan p;
    p.kigo({0, 0, 100, 0, 11, 0, 0, 0});
    p.kigo({0, 10, 100, 10, 1, 0, 0, 0});
    p.kigo({0, 20, 100, 20, 12, 0, 0, 0});
    const int tread[8] = {0, -10000, 10100, 10000, 10100, -10050, -10000, 10050};
    for (int k = 0; k < 8; ++k) p.s.RoomElem(k + 1, 1, 1) = tread[k];
    p.s.RoomElemNext(1) = 2;
    p.s.YaneLine.ReDim({{1, 1}, {1, 10}, {1, 10}});
    const int roof[2][10] = {{0, 0, 0, 500, 0, 0, 1, 1, 0, 0}, {0, 0, 0, 500, 0, 0, 1, 2, 0, 0}};
    for (int i = 0; i < 2; ++i)
        for (int f = 0; f < 10; ++f) p.s.YaneLine(1, f + 1, i + 1) = roof[i][f];
    p.s.YaneCount(1, 1, 1) = 3;
    RecordingSink r = p.draw(11);
    EXPECT_EQ(r.log,
              (std::vector<std::string>{"place", "seg 0 1 10 1", "seg 0 0 10 0", "+seg 10 0 10 5",
                                        "+seg 10 5 0 5", "+seg 0 5 0 0", "PlPen1", "seg 0 0 10 0",
                                        "seg 0 2 10 2", "lt 2", "seg 0 0 50 0", "lt 0", "PlPen1"}));
    // No roof lines without the roof option.
    EXPECT_EQ(p.draw(1).count("lt 2"), 0);
}

TEST(PlanPlot, DataFaultsEndThePlotWithTheDataMessage) {
    for (auto kigo : {std::array<int, 8>{0, 0, 0, 3277, 10, 0, 0, 0},
                      std::array<int, 8>{0, 0, 3000, 0x41, 9, 0, 0, 0}}) {
        Plan p;
        for (int k = 0; k < 8; ++k) p.s.KigoElem(k + 1, 1, 1) = kigo[size_t(k)];
        p.s.KigoElemNext(1, 1) = 2;
        p.draw();
        EXPECT_FALSE(p.last);
        ASSERT_EQ(p.t.fakes.messages.shown.size(), 1u);
        EXPECT_NE(p.t.fakes.messages.shown[0].text.find("データに間違いがあります"),
                  std::string::npos);
    }
}

TEST(PlanPlot, HollowWallsAreJoinedOutlinesCappedAtFreeEnds) {
    Plan p;
    p.add({0, 0, 960, 0, 1});
    p.add({960, 0, 960, 960, 1});
    RecordingSink r = p.draw(2);
    const int t = vb::CInt(hw() * 10);  // 28 stored tenths
    // Wall 1: the cap at its free start, then the two faces mitred at the corner.
    ASSERT_GE(r.log.size(), 7u);
    EXPECT_EQ(r.log[1], "seg " + RecordingSink::f(-t / 10.0) + " " + RecordingSink::f(-t / 10.0) +
                            " " + RecordingSink::f(-t / 10.0) + " " + RecordingSink::f(t / 10.0));
    EXPECT_EQ(r.log[2], "seg " + RecordingSink::f(-t / 10.0) + " " + RecordingSink::f(-t / 10.0) +
                            " " + RecordingSink::f(96 + t / 10.0) + " " +
                            RecordingSink::f(-t / 10.0));
    EXPECT_EQ(r.log[3], "seg " + RecordingSink::f(-t / 10.0) + " " + RecordingSink::f(t / 10.0) +
                            " " + RecordingSink::f(96 - t / 10.0) + " " +
                            RecordingSink::f(t / 10.0));
    EXPECT_EQ(r.count("seg "), 6);
}

TEST(PlanPlot, KeptHollowOutlinesFollowTheWallsColumnsAndThickness) {
    Plan p;
    p.add({0, 0, 960, 0, 1});
    p.add({960, 0, 960, 960, 1});
    auto kept = [&](const AppState& s, double halfWall) {
        return keptWallOutlines(s, 1, WallCollect(s, 1), halfWall);
    };
    auto made = [&](double halfWall) { return wallOutlines(WallCollect(p.s, 1), halfWall); };
    EXPECT_EQ(kept(p.s, hw()), made(hw()));
    EXPECT_EQ(kept(p.s, 2 * hw()), made(2 * hw())) << "another thickness";
    p.s.PlanElem(3, 1, 2) = 1440;  // the second wall turned
    EXPECT_EQ(kept(p.s, hw()), made(hw()));
    p.add({960, 0, 0, 0, 16, 300, 300});  // an RC column at the corner
    EXPECT_EQ(kept(p.s, hw()), made(hw()));
    // A copy starts from what the set keeps and answers for its own walls.
    AppState copy = p.s;
    shareWallOutlines(p.s, copy);
    EXPECT_EQ(kept(copy, hw()), made(hw()));
    copy.PlanElem(4, 1, 1) = 480;
    EXPECT_EQ(kept(copy, hw()), wallOutlines(WallCollect(copy, 1), hw()));
    shareWallOutlines(copy, p.s);
    EXPECT_EQ(kept(p.s, hw()), made(hw()));
    // Drawn again, the plan is the same.
    const std::string first = p.plot(2);
    EXPECT_EQ(p.plot(2), first);
}

TEST(PlanPlot, RcColumnsAreCutBackWhereHollowWallsRunIntoThem) {
    const double b = 300 * 48.0 / 1820;  // wider than the wall
    {
        // A square column with a wall ending at its centre from the east.
        Plan p;
        p.add({960, 960, 0, 0, 16, 300, 300});
        p.add({960, 960, 1920, 960, 1});
        RecordingSink r = p.draw(2);
        const auto edges = RcSquareCut(WallCollect(p.s, 1), 960, 960, b, b, hw());
        ASSERT_EQ(edges.size(), 5u);
        // The east edge is split where the wall's faces meet it.
        EXPECT_EQ(edges[2], (IntSegment{vb::CInt(960 + 10 * b), vb::CInt(960 + 10 * b),
                                        vb::CInt(960 + 10 * b), 960 + 28}));
        EXPECT_EQ(edges[4], (IntSegment{vb::CInt(960 + 10 * b), 960 - 28, vb::CInt(960 + 10 * b),
                                        vb::CInt(960 - 10 * b)}));
        // Uncut in the standard style.
        EXPECT_EQ(RcSquareCut({}, 960, 960, b, b, hw()).size(), 4u);
        // The walls' sides kept for one wall thickness are made again for another.
        const FloorWalls walls = WallCollect(p.s, 1);
        EXPECT_EQ(RcSquareCut(walls, 960, 960, b, b, hw()), edges);
        const auto thick = RcSquareCut(walls, 960, 960, b, b, 2 * hw());
        EXPECT_EQ(thick, RcSquareCut(WallCollect(p.s, 1), 960, 960, b, b, 2 * hw()));
        EXPECT_NE(thick, edges);
    }
    {
        // A round column with a wall from the east: one arc is left, straddling 0 no more.
        Plan p;
        p.add({960, 960, 0, 0, 17, 300});
        p.add({960, 960, 1920, 960, 1});
        const auto arcs = RcRoundCut(WallCollect(p.s, 1), 960, 960, b, hw());
        int kept = 0;
        for (const ArcInterval& a : arcs) kept += a.from != a.to;
        EXPECT_EQ(kept, 1);
        RecordingSink r = p.draw(2);
        EXPECT_EQ(r.count("arc"), 1);
        // Four walls ending at the centre leave four arcs.
        p.add({960, 960, 0, 960, 1});
        p.add({960, 960, 960, 0, 1});
        p.add({960, 960, 960, 1920, 1});
        const auto four = RcRoundCut(WallCollect(p.s, 1), 960, 960, b, hw());
        kept = 0;
        for (const ArcInterval& a : four) kept += a.from != a.to;
        EXPECT_EQ(kept, 4);
        // In the standard style a full circle.
        EXPECT_EQ(p.draw(1).count("arc 96 96"), 1);
    }
}

TEST(PlanPlot, RcColumnCutsDependOnlyOnTheWallsNearThem) {
    // A floor spread wide by walls in two far corners, so that a column looks only at the walls
    // of a few cells: a long wall crosses many of them, with no end near its middle.
    const CollectedWall longWall{960, 960, 960 + 20 * 960, 960, 1};
    const CollectedWall west{-20000, -20000, -19040, -20000, 2},
        east{30000, 30000, 30960, 30000, 3};
    const CollectedWall stub{5760, 960, 5760, 1920, 4};  // meets the long wall from the south
    const CollectedWall corner{960 + 20 * 960, 960, 960 + 20 * 960, 1920, 5};  // at its east end
    FloorWalls floor;
    floor.walls = {west, longWall, {0, 0, 0, 0, 0}, stub, east, corner};
    const double b = 300 * 48.0 / 1820;
    auto only = [](std::vector<CollectedWall> walls) {
        FloorWalls f;
        f.walls = std::move(walls);
        return f;
    };
    auto arcs = [](const std::vector<ArcInterval>& a) {
        std::vector<std::pair<double, double>> kept;
        for (const ArcInterval& i : a)
            if (i.from != i.to) kept.emplace_back(i.from, i.to);
        return kept;
    };
    const std::vector<std::pair<double, double>> whole{{0, 2 * kPlotPi}};
    struct Case {
        int x, y;
        std::vector<CollectedWall> near;
        bool cut;  // whether a side ends in the column, so that it is cut
    };
    for (const Case& c : {Case{960 + 10 * 960, 960, {longWall}, false},  // the long wall's middle
                          Case{960 + 20 * 960, 960, {longWall, corner}, true},  // its east end
                          Case{5760, 1920, {stub}, true}, Case{5760, 960, {longWall, stub}, true},
                          Case{-20000, -20000, {west}, true},  // reaching past the floor's corner
                          Case{30960, 30000, {east}, true}}) {
        const auto square = RcSquareCut(floor, c.x, c.y, b, b, hw());
        EXPECT_EQ(square, RcSquareCut(only(c.near), c.x, c.y, b, b, hw())) << c.x << "," << c.y;
        EXPECT_EQ(square != RcSquareCut({}, c.x, c.y, b, b, hw()), c.cut) << c.x << "," << c.y;
        const auto round = arcs(RcRoundCut(floor, c.x, c.y, b, hw()));
        EXPECT_EQ(round, arcs(RcRoundCut(only(c.near), c.x, c.y, b, hw()))) << c.x << "," << c.y;
        EXPECT_EQ(round != whole, c.cut) << c.x << "," << c.y;
    }
    // A column of a negative size meets the same walls; one far from every wall is left whole.
    EXPECT_EQ(arcs(RcRoundCut(floor, 5760, 1920, -b, hw())),
              arcs(RcRoundCut(only({stub}), 5760, 1920, -b, hw())));
    EXPECT_EQ(arcs(RcRoundCut(floor, 20000, -10000, b, hw())), whole);
    EXPECT_EQ(RcSquareCut(floor, 20000, -10000, b, b, hw()),
              RcSquareCut({}, 20000, -10000, b, b, hw()));
}

// A bay window shows its outline in the plan plot however it is entered: as the palette offers
// it (出窓２枚戸 on the main wall, its 出窓 room outside), the room's three outer sides are drawn;
// entered with its bay walls and front on a corrected outer wall, those draw it and nothing
// is added.
TEST(PlanPlot, ABayWindowShowsItsOutlineHoweverItIsEntered) {
    using P = tools::GridPoint;
    tools::BuilderServices svc;
    App app{svc.services()};
    tools::startSet(app.s, "/nowhere/", "/nowhere/", "T", 1);
    app.s.PlanSetting(8) = 105;
    {
        tools::HouseBuilder u(app);
        u.planMode(1);
        u.wallRing(0, {P{2, 2}, P{10, 2}, P{10, 8}, P{2, 8}});
        u.slidingDoor(4, P{4, 2}, P{6, 2});  // the palette's bay on the north wall
        u.bayOnCorrectedWall(P{6, 8}, P{8, 8}, P{6, 9}, P{8, 9});
        u.roomMode(1);
        u.room(18, P{4, 1}, P{6, 2});  // 出窓 outside the north wall
        u.room(18, P{6, 8}, P{8, 9});
        u.leaveMode();
    }
    const int x4 = tools::storedX(4), x6 = tools::storedX(6), y1 = tools::storedY(1),
              y2 = tools::storedY(2);
    EXPECT_EQ(bayOutlineRuns(app.s, 1),
              (std::vector<BayRun>{{x4, y1, x6, y1}, {x6, y1, x6, y2}, {x4, y2, x4, y1}}));
    // The plot draws them as lines of the floor, where a plot of the plan without them has none.
    const VbArray<Integer> sheet = firstFloorSheet();
    ensureGui();
    RecordingSink with;
    ASSERT_TRUE(PlotDraw(app.s, sheet, {1, 3}, with, app.reporter()));
    for (int r = 1; r < app.s.RoomElemNext(1); ++r) app.s.RoomElem(5, 1, r) = 0;
    RecordingSink without;
    ASSERT_TRUE(PlotDraw(app.s, sheet, {1, 3}, without, app.reporter()));
    EXPECT_EQ(with.count("seg ") + with.count("+seg "),
              without.count("seg ") + without.count("+seg ") + 3);
}
