// Canvas primitives, the shape drawers and the stroke digits, as recorded canvas calls.
#include <cmath>

#include "core/element_attributes.h"
#include "render/digits.h"
#include "render/primitives.h"
#include "render/render_support.h"
#include "render/shapes.h"

using namespace brak;
using render_test::only;
using render_test::World;
using Calls = std::vector<std::string>;

// Coordinates and radii are divided by ten and keep their fractions, so 5 becomes 0.5. The corners
// of a box are passed on in the order given, not sorted.
TEST(Primitives, DivideByTenUnroundedAndResetStyle) {
    World w;
    Canvas& c = w.c();
    LineSolid(c, 5, 15, 1234, 0, 4);
    // A style left on the canvas must not leak into the primitives: the next line is dotted, and
    // the solid one after it carries no style.
    c.setDrawStyle(DrawStyle::DashDot);
    LineDot(c, 0, 0, 10, 10, 0);
    LineSolid(c, 0, 0, 20, 0, 0);
    BoxFill(c, 100, 200, 0, 0, 8);
    CircleDraw(c, 100, 100, 50, 9);
    LineTo(c, 300, 100, 12);
    ArcDraw(c, 100, 100, 50, 0, M_PI / 2, 0);
    LineDashDotDot(c, 0, 0, 10, 0, 3);
    BoxDraw(c, 0, 0, 10, 10, 99);  // not a colour: drawn black
    EXPECT_EQ(w.calls(),
              (Calls{"line 0.5 1.5 123.4 0 #800000", "line 0 0 1 1 #000000 dot",
                     "line 0 0 2 0 #000000", "fbox 10 20 0 0 #808080", "circle 10 10 5 #0000ff",
                     "lineto 30 10 #ff0000", "arc 10 10 5 0 1.5708 #000000",
                     "line 0 0 1 0 #008080 dashdotdot", "box 0 0 1 1 #000000"}));
    EXPECT_EQ(c.drawStyle(), DrawStyle::Solid);
}

TEST(Primitives, WallHalfWidthAndGrid) {
    World w;
    // The wall's thickness is scaled to whole units, halved and raised by 0.1: 6 gives 3.1, and
    // the 2.6 here belongs to a thickness of 5.
    EXPECT_DOUBLE_EQ(WallHalfWidth(w.s()), 2.6);
    w.s().PlanSetting(8) = 120;  // 96 / 1820 × 120 = 6.33 → 6
    EXPECT_DOUBLE_EQ(WallHalfWidth(w.s()), 3.1);

    // Grid lines stand 48 units apart from 0, so a view of 100 by 50 takes verticals at 0, 48 and
    // 96 and horizontals at 0 and 48. The clearing has to come first or it would wipe the grid.
    w.canvas.setScale({0, 0, 100, 50});
    w.s().PickPhase = 3;
    w.s().CrossShown = 1;
    DspInit(w.app);
    EXPECT_EQ(w.calls(), (Calls{"cls", "line 0 0 100 0 #cccccc dot", "line 0 48 100 48 #cccccc dot",
                                "line 0 0 0 50 #cccccc dot", "line 48 0 48 50 #cccccc dot",
                                "line 96 0 96 50 #cccccc dot"}));
    EXPECT_EQ(w.s().PickPhase, 0);
    EXPECT_EQ(w.s().CrossShown, 0);
    EXPECT_EQ(w.canvas.drawStyle(), DrawStyle::Solid);
}

// An axis-parallel wall becomes one box with rounded corners. A sloped one is drawn as four sides
// with fractions kept: 2.5n = (-2, 1.5), so the outline begins at P1 - 2.5n = (2, -1.5) and
// returns there.
TEST(Shapes, Walls) {
    World w;
    ElemShape1(w.c(), 10, 20, 50, 20, 2.6, 0);
    ElemShape1(w.c(), 10, 20, 50, 20, 2.6, 6, true);
    ElemShape1(w.c(), 0, 0, 30, 40, 2.5, 0);  // n = (-0.8, 0.6)
    EXPECT_EQ(w.calls(), (Calls{"box 7 17 53 23 #000000", "fbox 7 17 53 23 #808000",
                                "line 2 -1.5 32 38.5 #000000", "lineto 28 41.5 #000000",
                                "lineto -2 1.5 #000000", "lineto 2 -1.5 #000000"}));
}

// One door and its expected calls. In attr the thousands digit gives the panels and the last two
// digits the accessory set; attr2 is the element's field 7, and noMark drops the circle of an
// axis-parallel door.
struct SlidingCase {
    int x1, y1, x2, y2, attr, attr2;
    bool noMark;
    Calls expected;
};

// Panel joints are whole steps from the first end: three panels on 100 units give 33 and 66, or 67
// and 34 when the door runs backwards. The circle also changes sides with the direction. The door
// line stops 3 units short of both ends.
TEST(Shapes, SlidingDoors) {
    const SlidingCase cases[] = {
        {0,
         0,
         100,
         0,
         3000,
         0,
         false,
         {"circle 50 16 4 #000000", "line 33 -8 33 8 #000000", "line 66 -8 66 8 #000000",
          "line 3 0 97 0 #000000"}},
        {100,
         0,
         0,
         0,
         3000,
         0,
         false,
         {"circle 50 -16 4 #000000", "line 67 -8 67 8 #000000", "line 34 -8 34 8 #000000",
          "line 97 0 3 0 #000000"}},
        {0, 0, 100, 0, 1000, 0, true, {"line 3 0 97 0 #000000"}},
        {0,
         0,
         0,
         96,
         0,
         0,
         false,
         {"circle -16 48 4 #000000", "line -8 48 8 48 #000000", "line 0 3 0 93 #000000"}},
        // Rain-shutter boxes: set 7 (kind 3) beyond P2, set 6 (kind 2) beyond P1.
        {0,
         0,
         100,
         0,
         2007,
         0,
         true,
         {"line 50 -8 50 8 #000000", "line 3 0 97 0 #000000", "line 100 -12 144 -12 #000000",
          "line 144 -12 144 -4 #000000", "line 100 -6 136 -6 #000000 dot"}},
        {0,
         0,
         100,
         0,
         2006,
         0,
         true,
         {"line 50 -8 50 8 #000000", "line 3 0 97 0 #000000", "line 0 -12 -44 -12 #000000",
          "line -44 -12 -44 -4 #000000", "line 0 -6 -36 -6 #000000 dot"}},
        // No box for an interior fitting (field 7 negative) or the sets with digits 5 and 6.
        {0, 0, 100, 0, 2007, -1, true, {"line 50 -8 50 8 #000000", "line 3 0 97 0 #000000"}},
        {0, 0, 100, 0, 2009, 0, true, {"line 50 -8 50 8 #000000", "line 3 0 97 0 #000000"}},
        {0, 0, 100, 0, 2034, 0, true, {"line 50 -8 50 8 #000000", "line 3 0 97 0 #000000"}},
    };
    // A fresh World for each case keeps the calls of one door out of the next comparison.
    for (const auto& k : cases) {
        World w;
        ElemShape2(w.c(), k.x1, k.y1, k.x2, k.y2, k.attr, k.attr2, 2.6, 0, k.noMark);
        EXPECT_EQ(w.calls(), k.expected) << k.x1 << "," << k.y1 << " " << k.attr;
    }
}

TEST(Shapes, SlopedSlidingDoorKeepsItsMarkInBitmaps) {
    World w;
    ElemShape2(w.c(), 0, 0, 30, 40, 0, -1, 2.5, 0, true);
    // u = (0.6, 0.8), n = (-0.8, 0.6): the mark 8 units to (-x, +y) of the midpoint.
    EXPECT_EQ(w.calls(), (Calls{"circle 7 28 4 #000000", "line 2 2 28 38 #000000",
                                "line 21 15 9 25 #000000"}));
}

// The second form is a frame with both diagonals. Each black lineto starts where the line before
// it ended: after (33, 43)-(33, 37) it runs to (27, 43). Reordering the sides would therefore bend
// the diagonals.
TEST(Shapes, Columns) {
    World w;
    ElemShape3(w.c(), 30, 40, 0, 0, 2.6, 0, 6);
    EXPECT_EQ(w.calls(), (Calls{"fbox 27 37 33 43 #808000"}));
    w.canvas.clear();
    ElemShape3(w.c(), 30, 40, 1000, 0, 2.6, 0, 6);
    EXPECT_EQ(w.calls(), (Calls{"line 27 43 27 37 #808000", "line 33 43 33 37 #808000",
                                "lineto 27 43 #000000", "line 27 43 33 43 #808000",
                                "lineto 27 37 #000000", "line 27 37 33 37 #808000"}));
}

// attr carries the hinge in its ten-thousands digit and the side of the swing in its thousands
// digit.
struct DoorCase {
    int attr;
    Calls expected;
};

// The arc's radius is the opening less three half widths, 96 - 7.8 = 88.2. Angles run
// anticlockwise from the right: the plain door sweeps 0 to π/2, the other side 3π/2 to 2π, and a
// hinge at the second end π/2 to π.
TEST(Shapes, DoorLeavesAndSwingArcs) {
    const DoorCase cases[] = {
        {0,
         {"line 0 0 96 0 #808000 dot", "line 5 -91 5 -3 #000000", "line 6.2 -90.8 6.2 -2.6 #000000",
          "arc 6 -3 88.2 0 1.5708 #000000"}},
        {1000,
         {"line 0 0 96 0 #808000 dot", "line 5 91 5 3 #000000", "line 6.2 90.8 6.2 2.6 #000000",
          "arc 6 3 88.2 4.7124 6.2832 #000000"}},
        {10000,
         {"line 0 0 96 0 #808000 dot", "line 91 -91 91 -3 #000000",
          "line 89.8 -90.8 89.8 -2.6 #000000", "arc 90 -3 88.2 1.5708 3.1416 #000000"}},
    };
    for (const auto& k : cases) {
        World w;
        // The corners must be variables, since ElemShape4 takes them by reference and can change
        // them. A single door leaves x1 alone.
        Integer x1 = 0, y1 = 0, x2 = 96, y2 = 0;
        ElemShape4(w.c(), x1, y1, x2, y2, k.attr, 2.6, 0, 6);
        EXPECT_EQ(w.calls(), k.expected) << k.attr;
        EXPECT_EQ(int(x1), 0);
    }
}

// A double door writes the midpoint, 96 / 2 = 48, back into the caller's first corner, so a caller
// that still needs the old corner has to keep a copy.
TEST(Shapes, DoubleDoorMovesFirstCornerToMidpoint) {
    World w;
    Integer x1 = 0, y1 = 0, x2 = 96, y2 = 0;
    ElemShape4(w.c(), x1, y1, x2, y2, 20000, 2.6, 0, 6);
    auto arcs = only(w.calls(), "arc");
    ASSERT_EQ(arcs.size(), 2u);
    // Each leaf 2W inside its end, radius L/2 − 3W = 40.2.
    EXPECT_EQ(arcs[0], "arc 6 -3 40.2 0 1.5708 #000000");
    EXPECT_EQ(arcs[1], "arc 90 -3 40.2 1.5708 3.1416 #000000");
    EXPECT_EQ(int(x1), 48);
    EXPECT_EQ(int(y1), 0);
}

// With both ends on one point there is no direction to work from. Shapes 5 to 8 draw nothing, the
// two doors with a dotted opening line keep just that line, and the sliding door drops its shutter
// box.
TEST(Shapes, ZeroLengthOpeningsDrawOnlyWhatIsDrawable) {
    World w;
    Integer x1 = 10, y1 = 10, x2 = 10, y2 = 10;
    ElemShape4(w.c(), x1, y1, x2, y2, 0, 2.6, 0, 6);
    ElemShape11(w.c(), 10, 10, 10, 10, 0, 6, 0);
    ElemShape5(w.c(), 10, 10, 10, 10, 0, 2.6, 0);
    ElemShape6(w.c(), 10, 10, 10, 10, 2.6, 0);
    ElemShape7(w.c(), 10, 10, 10, 10, 2.6, 0);
    ElemShape8(w.c(), 10, 10, 10, 10, 2.6, 0);
    ElemShape2(w.c(), 10, 10, 10, 10, 2007, 0, 2.6, 0, true);
    // The sliding door without length keeps its tick and its door line.
    EXPECT_EQ(w.calls(), (Calls{"line 10 10 10 10 #808000 dot", "line 10 10 10 10 #808000 dot",
                                "line 2 10 18 10 #000000", "line 10 13 10 7 #000000"}));
}

// The ends are pulled in by the half width and then rounded: 2.6 gives 3 and 96 - 2.6 = 93.4 gives
// 93. The last shape repeats that span 3 units to either side.
TEST(Shapes, OpeningsAlongTheirLine) {
    World w;
    ElemShape6(w.c(), 0, 0, 96, 0, 2.6, 0);
    ElemShape7(w.c(), 0, 0, 96, 0, 2.6, 0);
    ElemShape8(w.c(), 0, 0, 96, 0, 2.6, 0);
    EXPECT_EQ(w.calls(), (Calls{"line 3 0 93 0 #000000", "line 3 0 93 0 #000000 dashdotdot",
                                "line 3 -3 93 -3 #000000 dot", "line 3 3 93 3 #000000 dot"}));
}

// One half has its lines at +1 and +2, the other a single line at -1 with the cross tick. A
// ten-thousands digit of 1 swaps the halves, which moves the tick from 68 to 25. The line at +2 is
// expected twice.
TEST(Shapes, SingleSlidingDoorSpans) {
    World w;
    ElemShape5(w.c(), 0, 0, 96, 0, 0, 2.6, 0);
    EXPECT_EQ(w.calls(),
              (Calls{"line 3 1 48 1 #000000", "line 3 2 48 2 #000000", "line 3 2 48 2 #000000",
                     "line 45 -1 91 -1 #000000", "line 68 -11 68 13 #000000"}));
    w.canvas.clear();
    ElemShape5(w.c(), 0, 0, 96, 0, 10000, 2.6, 0);
    EXPECT_EQ(w.calls(),
              (Calls{"line 45 1 91 1 #000000", "line 45 2 91 2 #000000", "line 45 2 91 2 #000000",
                     "line 3 -1 48 -1 #000000", "line 25 -11 25 13 #000000"}));
}

// Each leaf covers a quarter of the opening: 96 / 4 = 24, so the fold rises from x = 2 to its peak
// at (26, 24) and is back on the line at 50. The thousands digit 1 puts the peak on the positive
// side.
TEST(Shapes, FoldingDoor) {
    World w;
    ElemShape11(w.c(), 0, 0, 96, 0, 1000, 6, 0);
    EXPECT_EQ(w.calls(), (Calls{"line 0 0 96 0 #808000 dot", "line 2 0 26 24 #000000",
                                "line 26 24 50 0 #000000"}));
}

// Sizes are scaled by 96 / module and halved: 300 × 96 / 1820 / 2 = 7.9121. The inner circle has
// nine tenths of that radius, 7.1209; shape 17 draws the outer one only.
TEST(Shapes, HalfAndSizedColumns) {
    World w;
    ElemShape9(w.c(), 10, 10, 2.6, 5);
    ElemShape10(w.c(), 10, 10, 3.1, 5);
    ElemShape12(w.c(), 100, 100, 150, 200, 1820, 3);  // hx 3.96, hy 5.27
    ElemShape15(w.c(), 100, 100, 300, 1820, 3);       // r 7.91
    EXPECT_EQ(w.calls(), (Calls{"fbox 9 7 11 13 #800080", "fbox 7 9 13 11 #800080",
                                "fbox 96 95 104 95 #008080", "fbox 96 105 104 105 #008080",
                                "fbox 100 95 100 105 #008080", "circle 100 100 7.9121 #008080",
                                "circle 100 100 7.1209 #008080"}));
    w.canvas.clear();
    ElemShape17(w.c(), 0, 0, 300, 1820, 3);
    EXPECT_EQ(w.calls(), (Calls{"circle 0 0 7.9121 #008080"}));
}

// Along a hatch line x + y is constant, from -13 on the first to 17 on the last. Up to index 3 the
// lines run from the top edge to the left one; from index 4, past the diagonal, from the right
// edge to the bottom.
TEST(Shapes, RcColumnHatch) {
    World w;
    // hx = hy = 10 with a module of 48 mm × 10.
    ElemShape16(w.c(), 0, 0, 200, 200, 960, 3);
    Calls lines = only(w.calls(), "line");
    EXPECT_EQ(only(w.calls(), "fbox"), (Calls{"fbox -10 -10 10 10 #008080"}));
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "line -3 -10 -10 -3 #c0c0c0");
    EXPECT_EQ(lines[3], "line 9 -10 -10 9 #c0c0c0");
    EXPECT_EQ(lines[4], "line 10 -8 -8 10 #c0c0c0");
    EXPECT_EQ(lines[8], "line 10 7 7 10 #c0c0c0");
}

// Glyphs lie on a grid 4 wide and 6 high, with a unit of size / 6. Turning maps (x, y) to (y, 4 -
// x), so the start of the 7 moves from (0, 0) to (0, 4).
TEST(Digits, UprightTurnedAndInvalid) {
    World w;
    DigitDraw(w.c(), 0, 10, 20, 7, 6);
    EXPECT_EQ(w.calls(), (Calls{"line 10 20 14 20 #000000", "line 14 20 12 23 #000000",
                                "line 12 23 12 26 #000000"}));
    w.canvas.clear();
    DigitDraw(w.c(), 1, 10, 20, 7, 6);
    EXPECT_EQ(w.calls(), (Calls{"line 10 24 10 20 #000000", "line 10 20 13 22 #000000",
                                "line 13 22 16 22 #000000"}));
    // Direction 1 alone turns the digit; the other values tried here fall back to upright.
    for (int dir : {0, 2, -1}) {
        World v;
        DigitDraw(v.c(), dir, 10, 20, 7, 6);
        EXPECT_EQ(v.calls().front(), "line 10 20 14 20 #000000");
    }
    w.canvas.clear();
    DigitDraw(w.c(), 0, 0, 0, 10, 8);
    DigitDraw(w.c(), 0, 0, 0, -1, 8);
    EXPECT_TRUE(w.calls().empty());
    DigitDraw(w.c(), 0, 0, 0, 1, 8);
    EXPECT_EQ(w.calls()[0], "line 1.3333 2.6667 2.6667 0 #000000");
}

TEST(Digits, EveryGlyphStaysInItsCell) {
    for (int dir : {0, 1}) {
        for (int d = 0; d <= 9; ++d) {
            World w;
            DigitDraw(w.c(), dir, 0, 0, d, 6);
            ASSERT_FALSE(w.calls().empty());
            for (const auto& l : w.calls()) {
                double x1, y1, x2, y2;
                ASSERT_EQ(std::sscanf(l.c_str(), "line %lf %lf %lf %lf", &x1, &y1, &x2, &y2), 4);
                // The turned cell has its width and height exchanged.
                const double wmax = dir == 1 ? 6 : 4, hmax = dir == 1 ? 4 : 6;
                for (double x : {x1, x2}) EXPECT_TRUE(x >= 0 && x <= wmax) << l;
                for (double y : {y1, y2}) EXPECT_TRUE(y >= 0 && y <= hmax) << l;
            }
            if (d == 8) {
                EXPECT_EQ(w.calls().size(), 15u);
            }
        }
    }
}

// The attribute packs decimal digits, and an encoder must leave the digits it does not own. In
// 13042 the exterior fitting replaces the last three, giving 13107; the interior fitting replaces
// only the last two, giving 13112.
TEST(Attributes, DigitsDecodeAndEncode) {
    EXPECT_EQ(attr::hingeDigit(21000), 2);
    EXPECT_EQ(attr::sideDigit(21000), 1);
    EXPECT_TRUE(attr::isDoubleDoor(20000));
    EXPECT_FALSE(attr::hingeAtSecondEnd(20000));
    // A panel digit of 0 stands for two panels.
    EXPECT_EQ(attr::panelCount(0), 2);
    EXPECT_EQ(attr::panelCount(13000), 3);
    EXPECT_EQ(attr::pairingDigit(13000), 1);
    EXPECT_EQ(attr::withExteriorFitting(13042, 1, 7), 13107);
    EXPECT_EQ(attr::accessorySet(13107), 7);
    EXPECT_EQ(attr::paletteDigit(13107), 1);
    EXPECT_EQ(attr::withInteriorFitting(13107, 12), 13112);
    EXPECT_EQ(attr::withHingeAndSide(345, 1, 1), 11345);
    const int boxes[][2] = {{5, 1},  {17, 1}, {6, 2},  {30, 2}, {7, 3},
                            {31, 3}, {8, 4},  {32, 4}, {9, 0},  {44, 0}};
    for (auto [set, kind] : boxes) EXPECT_EQ(attr::rainShutterBox(set), kind) << set;
    EXPECT_EQ(attr::fittingColour(0), 0);
    EXPECT_EQ(attr::fittingColour(1), 0);
    EXPECT_EQ(attr::fittingColour(2), 12);
    EXPECT_EQ(attr::fittingColour(-1), 9);
    EXPECT_EQ(attr::fittingState(-2000), attr::FittingState::Interior);
    // The sign marks the fitting as interior and is dropped from the height.
    EXPECT_EQ(attr::fittingHeight(-2000), 2000);
}

TEST(Shapes, SlopedRainShutterBox) {
    World w;
    // Ordered, set 7 (kind 3): beyond P2 on the −n side, 44 along the line and 12 across.
    ElemShape2(w.c(), 0, 0, 30, 40, 2007, 0, 2.5, 0);
    const Calls c = w.calls();
    ASSERT_EQ(c.size(), 6u);
    // The mark, the tick and the door line come first, so the box begins at the fourth call. Its
    // far end starts at P2 + 44u = (56.4, 75.2), drawn as (56, 75).
    EXPECT_EQ(Calls(c.begin() + 3, c.end()),
              (Calls{"line 56 75 65 68 #000000", "line 39 33 65 68 #000000",
                     "line 34 36 60 72 #000000 dot"}));
}

// 1820 is not a colour number, so the dotted line falls back to black while the leaves keep colour
// 12. With attr 0 the fold peaks on the negative side, at -24.
TEST(Shapes, FoldingDoorWithAModuleInItsColourSlotDrawsBlack) {
    World w;
    ElemShape11(w.c(), 0, 0, 96, 0, 0, 1820, 12);
    EXPECT_EQ(w.calls(), (Calls{"line 0 0 96 0 #000000 dot", "line 2 0 26 -24 #ff0000",
                                "line 26 -24 50 0 #ff0000"}));
}
