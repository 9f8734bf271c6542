// The sheet table from the drawing files, frame sizes, placing and removing, the placement of
// a drawing on paper, and the line-end adjustment of the openings.
#include <gtest/gtest.h>

#include "common/fonts.h"
#include "core/qimage_canvas.h"
#include "output/runs/line_end_adjust.h"
#include "output/runs/sheet_layout.h"
#include "output/sinks/plot_placement.h"
#include "output_fixture.h"

using namespace brak;
using namespace output_test;

TEST(Sheet, RowsComeFromTheHeadersOfThePlanAndElevationFiles) {
    World w;
    w.saveHouse();
    Window win(w);
    const VbArray<Integer>& t = w.s.SheetLayout;
    // Floor 1's extents cover its elements and drafting elements (2880 + the figure's 2160).
    EXPECT_EQ(int(t(1, kSheetMinX)), 0);
    EXPECT_EQ(int(t(1, kSheetMaxX)), 2880);
    EXPECT_EQ(int(t(1, kSheetWidth)), vb::CInt(2880 / 48.0 * 0.91));
    EXPECT_EQ(int(t(1, kSheetPresent)), 1);
    EXPECT_EQ(int(t(2, kSheetPresent)), 1);
    EXPECT_EQ(int(t(3, kSheetPresent)), 0);  // no elements on floor 3
    EXPECT_EQ(int(t(6, kSheetPresent)), 1);
    EXPECT_EQ(int(t(7, kSheetPresent)), 1);
    EXPECT_EQ(int(t(8, kSheetPresent)), 0);
    for (int row = 1; row <= 9; ++row) {
        EXPECT_EQ(int(t(row, kSheetX)), 150);
        EXPECT_EQ(int(t(row, kSheetY)), 80);
        EXPECT_EQ(int(t(row, kSheetTurn)), 1);
        EXPECT_EQ(int(t(row, kSheetScale)), 2);
        EXPECT_EQ(int(t(row, kSheetPlaced)), 0);
    }
    const auto& list = win.ow->c.drawingList;
    EXPECT_EQ(list[0], "平面1F");
    EXPECT_EQ(list[1], "平面2F");
    EXPECT_EQ(list[2], "");
    EXPECT_EQ(list[5], "立面1面");
    EXPECT_EQ(list[8], "");
}

TEST(Sheet, ASetWithoutElevationsOffersOnlyItsPlansAndRemovesAHeaderOnlyFile) {
    World w;
    w.saveHouse(false);
    std::string header(256, '\0');
    std::ofstream(w.dataDir + "HOUSE1.M3", std::ios::binary) << header;
    Window win(w);
    for (int row = 6; row <= 9; ++row) {
        EXPECT_EQ(int(w.s.SheetLayout(row, kSheetPresent)), 0);
        EXPECT_EQ(win.ow->c.drawingList[size_t(row - 1)], "");
    }
    EXPECT_FALSE(fs::exists(w.dataDir + "HOUSE1.M3"));
}

TEST(Sheet, FrameSizesByPaperScaleAndTurn) {
    VbArray<Integer> t({{0, 18}, {0, 12}});
    t(1, kSheetWidth) = vb::CInt(9600 / 48.0 * 0.91);  // ten modules at 1820 mm
    t(1, kSheetHeight) = 100;
    t(1, kSheetTurn) = 1;
    EXPECT_EQ(int(t(1, kSheetWidth)), 182);
    t(1, kSheetScale) = 1;
    EXPECT_EQ(standardFrame(t, 1, paperSheetScale(1)).width, 182);  // A1 at 1/50
    t(1, kSheetScale) = 4;
    EXPECT_EQ(standardFrame(t, 1, paperSheetScale(4)).width, 129);  // A4 at 1/200
    t(1, kSheetScale) = 2;
    t(1, kSheetTurn) = 2;
    const SheetFrame turned = standardFrame(t, 1, 1.0);
    EXPECT_EQ(turned.width, 100);
    EXPECT_EQ(turned.height, 182);
    // Detailed plans scale by 100 / the denominator of their list: position 1 is 1/30.
    t(1, kSheetTurn) = 1;
    t(1, kSheetScale) = 1;
    EXPECT_EQ(detailFrame(t, 1, 1.0).width, vb::CInt(182 * 100 / 30.0));
}

TEST(Sheet, PlacingStoresTheTopLeftCornerAndRemovingHitsEveryFrameUnderThePoint) {
    VbArray<Integer> t({{0, 18}, {0, 12}});
    for (int row : {1, 6}) {
        t(row, kSheetWidth) = 100;
        t(row, kSheetHeight) = 80;
        t(row, kSheetPresent) = 1;
    }
    placeRow(t, 1, 1, 2, 200, 300, 80);
    EXPECT_EQ(int(t(1, kSheetX)), 200);
    EXPECT_EQ(int(t(1, kSheetY)), 220);
    EXPECT_EQ(int(t(1, kSheetPlaced)), 1);
    placeRow(t, 6, 2, 2, 250, 330, 100);  // turned: 80 wide, 100 high
    // A point on the first frame's right edge inside the second: both go.
    EXPECT_EQ(removeRowsAt(t, 300, 260, 1.0), 2);
    EXPECT_EQ(int(t(1, kSheetPlaced)), 0);
    EXPECT_EQ(int(t(6, kSheetPlaced)), 0);
    placeRow(t, 6, 2, 2, 250, 330, 100);
    // The turned frame spans x 250..330, y 230..330: x 320 hits it, x 340 does not.
    EXPECT_EQ(removeRowsAt(t, 340, 300, 1.0), 0);
    EXPECT_EQ(removeRowsAt(t, 330, 330, 1.0), 1);
}

// A drawing's name on the preview stays whole where the sheet's division lines cross it: 平面1F
// placed across the half line shows as many dark pixels as placed clear of every line.
TEST(Sheet, ANameOnThePreviewIsNotCutByTheDivisionLines) {
    output_test::ensureGui();
    vb::installFontSubstitutions();
    auto darkInName = [](double top) {
        VbArray<Integer> t({{0, 18}, {0, 12}});
        t(1, kSheetWidth) = 100;
        t(1, kSheetHeight) = 60;
        t(1, kSheetPresent) = 1;
        placeRow(t, 1, 1, 2, 40, top + 60, 60);
        QImageCanvas c(420, 295);
        c.setScale({0, 0, 420, 295});
        drawStandardSheet(c, t, 1.0);
        int dark = 0;
        for (int y = int(top) + 1; y < int(top) + 16; ++y)
            for (int x = 41; x < 100; ++x) dark += qGray(c.image().pixel(x, y)) < 64;
        return dark;
    };
    const int clear = darkInName(20);    // the quarter line lies at 73.75, the half at 147.5
    const int across = darkInName(140);  // the name's letters run over the half line
    EXPECT_GT(clear, 20);
    EXPECT_EQ(across, clear);
}

TEST(Placement, TheWorkedTransformAndTheMarginsOfEachPaper) {
    VbArray<Integer> t({{0, 18}, {0, 12}});
    t(1, kSheetX) = 150;
    t(1, kSheetY) = 80;
    t(1, kSheetTurn) = 1;
    t(1, kSheetScale) = 2;
    t(1, kSheetMaxX) = 4805;
    Placement p = placementFor(t, 1, 3, 1820);
    EXPECT_NEAR(p.plotK, 1.89583485, 1e-8);
    EXPECT_EQ(p.orgX, 100);
    EXPECT_EQ(p.orgY, 2700);
    EXPECT_EQ(p.extW, 480);           // 480.5 rounds to even
    p = placementFor(t, 1, 4, 1820);  // A4: margins 6 and 6, factor 1.4157
    EXPECT_EQ(p.orgX, vb::CInt((150 - 136) / 1.4157 * 10));
    EXPECT_EQ(p.orgY, vb::CInt((355 - 6 - 80) / 1.4157 * 10));
    for (int scale = 1; scale <= 4; ++scale)
        EXPECT_NEAR(plotUnitsPerCanvasUnit(1820, scale), 1820 / (480.0 * scale), 1e-5);
    p.rot = 2;
    float x = 10, y = 30;
    p.turn(x, y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 470);
}

TEST(LineEnds, FreeEndsOfOpeningsRunIntoTheWall) {
    testing_support::TestApp t;
    AppState& s = t.s();
    emptyPlanTables(s);
    s.ModuleMm = 1820;
    s.PlanSetting(8) = 105;
    s.PlanSetting(9) = 1;
    setPlan(s, 1, 1, {0, 500, 1000, 500, 1});       // wall ending at the door's left end
    setPlan(s, 1, 2, {1000, 500, 1480, 500, 4});    // door: right end free
    setPlan(s, 1, 3, {0, 800, 0, 200, 6});          // vertical fix, both ends free
    setPlan(s, 1, 4, {3000, 3000, 3300, 3400, 2});  // oblique, both free
    setPlan(s, 1, 5, {5000, 0, 5480, 0, 11});       // folding door
    setPlan(s, 1, 6, {5480, 0, 0, 0, 3});           // column at its right end
    setPlan(s, 1, 7, {4000, 0, 5000, 0, 18});       // waist wall at its left end
    setPlan(s, 1, 8, {7000, 0, 7480, 0, 0});        // deleted
    LineEndAdj(s);
    auto at = [&](int i) {
        return std::array<int, 4>{s.PlanElem(1, 1, i), s.PlanElem(2, 1, i), s.PlanElem(3, 1, i),
                                  s.PlanElem(4, 1, i)};
    };
    EXPECT_EQ(at(2), (std::array<int, 4>{1000, 500, 1505, 500}));
    EXPECT_EQ(at(3), (std::array<int, 4>{0, 825, 0, 175}));
    EXPECT_EQ(at(4), (std::array<int, 4>{2985, 2980, 3315, 3420}));
    EXPECT_EQ(at(5), (std::array<int, 4>{5000, 0, 5480, 0}));
    EXPECT_EQ(at(8), (std::array<int, 4>{7000, 0, 7480, 0}));
    // The offset: 10 × Int(96 / module × thickness) / 2.
    s.PlanSetting(8) = 150;
    setPlan(s, 1, 9, {9000, 0, 9480, 0, 6});
    LineEndAdj(s);
    EXPECT_EQ(int(s.PlanElem(1, 1, 9)), 8965);
}

TEST(LineEnds, TheOutputReadsItsOwnCopySoTheOpenTablesStayAsStored) {
    World w;
    w.saveHouse();
    buildHouse(w.s);  // as if the plan were still in memory
    Window win(w);
    // The right wall, stored drawn on under the shutter, stops at the shutter in the window's
    // copy only; the shutter's ends then meet the wall's and stay.
    EXPECT_EQ(int(win.ow->drawing.PlanElem(4, 1, 4)), 480);
    EXPECT_EQ(int(w.s.PlanElem(4, 1, 4)), 1920);
    EXPECT_EQ(int(win.ow->drawing.PlanElem(2, 1, 17)), 480);
    EXPECT_EQ(int(win.ow->drawing.PlanElem(4, 1, 17)), 1440);
    // The door's ends meet wall ends and stay.
    EXPECT_EQ(int(win.ow->drawing.PlanElem(1, 1, 6)), 480);
    EXPECT_EQ(int(win.ow->drawing.PlanElem(3, 1, 6)), 960);
}
