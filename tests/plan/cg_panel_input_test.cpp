// Placing and deleting CG panels in the symbol mode.
#include <gtest/gtest.h>

#include "kigo_support.h"
#include "plan/cg_panel_input.h"

using namespace brak;
using namespace brak::drafting;
using kigo_test::Symbols;

namespace {

// Reads one panel of floor 1 back as its ten fields, so that a whole placement can be compared at
// once. The tests set up the CG tool, send clicks through the symbol mode and then check the
// stored fields, the panel counter, the message boxes and the beeps. Clicks are in canvas units
// and are stored times ten. Deleted panels are recognised by kind 0 in field 9, while the counter
// stays.
std::array<float, 10> panel(const AppState& s, int i) {
    std::array<float, 10> a{};
    for (int k = 1; k <= 10; ++k) a[size_t(k - 1)] = s.CgPanel(k, 1, i);
    return a;
}

// Gives the tests known heights and a texture: inputs 1 and 2 end up as the tops in fields 5 and
// 6, inputs 3 and 4 as the bottoms in fields 7 and 8.
struct Panels : Symbols {
    Panels() {
        s.CgPanelInput(1) = 3500;
        s.CgPanelInput(2) = 3500;
        s.CgPanelInput(3) = 500;
        s.CgPanelInput(4) = 500;
        s.CgWallBmp = "/tex/wall.bmp";
    }
    // Has to come before the clicks, because kind and pick style decide how the points are read.
    void place(int kind, int style) {
        tools.cg.kind = kind;
        s.InputItem = kKigoCgPanel;
        s.PickStyle = style;
    }
};

}  // namespace

TEST(CgPanelPlace, VerticalPlateAndItsTransparentTwin) {
    Panels m;
    m.place(kCgVertical, kPickLine);
    m.two(kKigoCgPanel, 100, 100, 300, 100);
    EXPECT_EQ(panel(m.s, 1),
              (std::array<float, 10>{1000, 1000, 3000, 1000, 3500, 3500, 500, 500, 1, 25}));
    EXPECT_EQ(m.s.CgPanelFile(1, 1), "/tex/wall.bmp");
    // Transparency turns a vertical plate into kind 3 and takes the width from gateWidth. The
    // triangle further down keeps its kind 8 and changes in width alone.
    m.tools.cg.transparent = true;
    m.tools.cg.gateWidth = "3";
    m.two(kKigoCgPanel, 100, 100, 100, 300);
    EXPECT_EQ(m.s.CgPanel(9, 1, 2), 3);
    EXPECT_EQ(m.s.CgPanel(10, 1, 2), 3);
    m.place(kCgTriangle, kPickThreePoint);
    m.three(kKigoCgPanel, 0, 0, 100, 0, 50, 80);
    EXPECT_EQ(panel(m.s, 3), (std::array<float, 10>{0, 0, 1000, 0, 500, 500, 500, 800, 8, 3}));
    EXPECT_EQ(m.s.CgPanelNext(1), 3);
}

TEST(CgPanelPlace, OneClickGivesACentredBase) {
    Panels m;
    m.place(kCgBeam, kPickLine);
    m.tools.cg.width = "182";  // the half length: 182 × 96 / 1820 × 5 = 48
    // Two equal points stand for a single click. The base is laid horizontally through it, 1000 -
    // 48 to 1000 + 48.
    m.two(kKigoCgPanel, 100, 100, 100, 100);
    EXPECT_EQ(m.s.CgPanel(1, 1, 1), 952);
    EXPECT_EQ(m.s.CgPanel(3, 1, 1), 1048);
    EXPECT_EQ(m.s.CgPanel(2, 1, 1), 1000);
    EXPECT_EQ(m.s.CgPanel(4, 1, 1), 1000);
}

TEST(CgPanelPlace, BeamHeights) {
    Panels m;
    m.s.CgPanelInput(3) = 2400;
    m.s.CgPanelInput(4) = 2400;
    m.tools.cg.columnWidth = "105";
    m.place(kCgBeam, kPickLine);
    m.two(kKigoCgPanel, 0, 0, 96, 0);
    // The top is the bottom plus the beam's width, 2400 + 105 = 2505, at both ends of a level
    // beam.
    EXPECT_EQ(panel(m.s, 1), (std::array<float, 10>{0, 0, 960, 0, 2505, 2505, 2400, 2400, 6, 105}));
    EXPECT_EQ(m.s.CgPanelFile(1, 1),
              " 39372");  // RGB(204, 153, 0): red + 256 × green + 65536 × blue
    // A sloping beam: one module run, 1820 mm, and 500 mm rise.
    BeamHeights b = beamHeights(2000, 2500, 105, 480, 1820);
    EXPECT_EQ(b.v7, 2000);
    // The higher end's top adds the plain 105 to 2500, not the 108 measured along the slope.
    EXPECT_EQ(b.v6, 2605);
    EXPECT_EQ(b.v5, 2000 + 108);  // floor(105 × √(500² + 1820²) / 1820)
    // This gives 2497, so the beam is 108 thick vertically at both ends, though 2500 was entered.
    EXPECT_EQ(b.v8, 2605 - 108);
}

TEST(CgPanelPlace, HorizontalPlateAndItsDepthPoint) {
    Panels m;
    m.place(kCgHorizontal, kPickThreePoint);
    m.three(kKigoCgPanel, 0, 0, 96, 0, 40, 50);  // a horizontal width line
    // The plate is stored as its centre line, from the middle of the width line (480, 0) to the
    // depth (480, 500). The cursor's x of 40 has no effect. The width line's length goes to field
    // 5 in mm, 96 units being 1820, and the 25 to field 6.
    EXPECT_EQ(panel(m.s, 1), (std::array<float, 10>{480, 0, 480, 500, 1820, 25, 500, 500, 2, 25}));
    m.three(kKigoCgPanel, 0, 0, 100, 100, 100, 0);  // slanted: the depth point
    EXPECT_EQ(m.s.CgPanel(1, 1, 2), 500);
    EXPECT_EQ(m.s.CgPanel(2, 1, 2), 500);
    EXPECT_EQ(m.s.CgPanel(3, 1, 2), 1000);
    EXPECT_EQ(m.s.CgPanel(4, 1, 2), 0);
    // The worked depth point, and a cursor on the line: no offset.
    EXPECT_EQ(panelDepthPoint({0, 0}, {1000, 1000}, {1000, 0}), (Point{500, -500}));
    // The cursor's perpendicular offset from the line, (1000, 0) - (500, 500) = (500, -500), is
    // added to the first point given. Reversing the line therefore moves the result.
    EXPECT_EQ(panelDepthPoint({1000, 1000}, {0, 0}, {1000, 0}), (Point{1500, 500}));
    EXPECT_EQ(panelDepthPoint({0, 0}, {1000, 1000}, {300, 300}), (Point{0, 0}));
}

TEST(CgPanelPlace, ColumnAndModelBoxes) {
    Panels m;
    m.tools.cg.columnWidth = "182";
    m.place(kCgColumn, kPickPlacementBox);
    m.point(kKigoCgPanel, 100, 100, kPickPlacementBox);
    EXPECT_EQ(panel(m.s, 1),
              (std::array<float, 10>{952, 1000, 1048, 1000, 3500, 3500, 500, 500, 5, 182}));
    m.place(kCgModel, kPickPlacementBox);
    // PickX and PickY are how far the box reaches left of and above the cursor: 5000 - 400 = 4600
    // and 3000 - 250 = 2750.
    m.s.PickX(1) = 40;
    m.s.PickY(1) = 25;
    // Both go into field 5: 1 × 10000 + 2.5 × 10 = 10025, the turn and the size in one number.
    m.s.CgPanelSize(1) = 1;
    m.s.CgPanelSize(2) = 2.5f;
    m.s.CgDxfPath = "/models/house.DXF";
    m.point(kKigoCgPanel, 500, 300, kPickPlacementBox);
    EXPECT_EQ(panel(m.s, 2),
              (std::array<float, 10>{4600, 2750, 5000, 3000, 10025, 0, 0, 0, 7, 500}));
    EXPECT_EQ(m.s.CgPanelFile(1, 2), "/models/house.DXF");
}

TEST(CgPanelPlace, TheFloorHolds2999Panels) {
    Panels m;
    m.place(kCgVertical, kPickLine);
    // One slot is left, so the first placement fills it and the second ends in a message box with
    // the counter unchanged.
    m.s.CgPanelNext(1) = 2998;
    m.two(kKigoCgPanel, 100, 100, 300, 100);
    EXPECT_EQ(m.s.CgPanelNext(1), 2999);
    EXPECT_EQ(m.boxes(), 0u);
    m.two(kKigoCgPanel, 100, 100, 300, 100);
    EXPECT_EQ(m.s.CgPanelNext(1), 2999);
    EXPECT_EQ(m.boxes(), 1u);
}

TEST(PanelDelete, ByPointAlongTheFootprintInEitherDirection) {
    Panels m;
    m.place(kCgVertical, kPickLine);
    m.two(kKigoCgPanel, 100, 300, 100, 100);                 // entered bottom to top
    m.two(kKigoCgPanel, 300, 200, 0, 200);                   // right to left
    // Written straight into the table, so the counter must be raised by hand below for the
    // deletion to reach slot 3.
    m.s.CgPanel(1, 1, 3) = 900, m.s.CgPanel(2, 1, 3) = 900;  // a model's box
    m.s.CgPanel(3, 1, 3) = 1200, m.s.CgPanel(4, 1, 3) = 1100, m.s.CgPanel(9, 1, 3) = 7;
    m.s.CgPanelNext(1) = 3;
    m.point(kKigoPanelPointDelete, 100, 200);  // where both cross
    EXPECT_EQ(m.s.CgPanel(9, 1, 1), 0);
    EXPECT_EQ(m.s.CgPanel(9, 1, 2), 0);
    EXPECT_EQ(m.beeps(), 2);
    m.point(kKigoPanelPointDelete, 120.5f, 110);  // 5 outside the model's box
    EXPECT_EQ(m.s.CgPanel(9, 1, 3), 7);
    // 120 and 110 are the box's far corner itself; the edge counts as inside.
    m.point(kKigoPanelPointDelete, 120, 110);
    EXPECT_EQ(m.s.CgPanel(9, 1, 3), 0);
    EXPECT_EQ(m.s.CgPanelNext(1), 3);
}

TEST(PanelDelete, ByRangeOnlyTheTickedKinds) {
    Panels m;
    m.place(kCgVertical, kPickLine);
    m.two(kKigoCgPanel, 110, 110, 190, 110);
    m.place(kCgColumn, kPickPlacementBox);
    m.point(kKigoCgPanel, 150, 150, kPickPlacementBox);
    m.place(kCgVertical, kPickLine);
    m.two(kKigoCgPanel, 110, 180, 250, 180);  // one end outside
    // The flags count from 0 and the kinds from 1, so index 4 is kind 5.
    m.tools.cg.rangeKinds[4] = false;         // CG柱 unticked
    // The corners are given from lower right to upper left and must still enclose the same area.
    m.two(kKigoPanelRangeDelete, 200, 200, 100, 100, kPickRect);
    EXPECT_EQ(m.s.CgPanel(9, 1, 1), 0);
    EXPECT_EQ(m.s.CgPanel(9, 1, 2), 5);
    EXPECT_EQ(m.s.CgPanel(9, 1, 3), 1);
    EXPECT_EQ(m.beeps(), 1);
}
