// Plan and drafting elements drawn from the tables, rooms and room names.
#include "render/element_draw.h"
#include "render/render_support.h"
#include "render/room_draw.h"

using namespace brak;
using render_test::only;
using render_test::World;
using Calls = std::vector<std::string>;

namespace {

// PlanElemDraw gets no index argument: it draws the element whose index stands in PickPhase. The
// record is cleared first, so a result holds the calls of one draw and a test can draw several
// elements in one World.
Calls drawPlan(World& w, int i) {
    w.canvas.clear();
    w.s().PickPhase = i;
    PlanElemDraw(w.app);
    return w.calls();
}

Calls drawKigo(World& w, int i) {
    w.canvas.clear();
    w.s().PickPhase = i;
    KigoElemDraw(w.app);
    return w.calls();
}

Calls drawRoom(World& w, int i) {
    w.canvas.clear();
    w.s().PickPhase = i;
    RoomDraw(w.app);
    return w.calls();
}

}  // namespace

// Stored units are ten to a canvas unit, and a wall is widened by its half width of 2.6 before
// rounding. The wall on (10, 20)-(50, 20) becomes 7.4, 17.4, 52.6, 22.6 and so the box 7 17 53 23.
TEST(PlanElemDraw, BayWindowColourReachesOnlyItsKinds) {
    World w;
    const int wall = w.plan(100, 200, 500, 200, 301);
    const int waist = w.plan(100, 300, 500, 300, 318);
    // Point elements leave the second corner at 0; the shape is built about the first corner
    // alone. Here (10, 20) gives one unit either side in x and the half width in y.
    const int half = w.plan(100, 200, 0, 0, 309);
    const int column = w.plan(300, 400, 0, 0, 3);
    EXPECT_EQ(drawPlan(w, wall), (Calls{"box 7 17 53 23 #008080"}));
    EXPECT_EQ(drawPlan(w, waist), (Calls{"box 7 27 53 33 #808000"}));
    EXPECT_EQ(drawPlan(w, half), (Calls{"fbox 9 17 11 23 #800080"}));
    EXPECT_EQ(drawPlan(w, column), (Calls{"fbox 27 37 33 43 #808000"}));
    for (int code : {0, 19, -1}) {
        const int i = w.plan(100, 200, 500, 200, code);
        EXPECT_TRUE(drawPlan(w, i).empty()) << code;
    }
    // The mode turns the outline into a filled box; corners and colour stay the same.
    w.s().EditMode = kModeSymbols;
    EXPECT_EQ(drawPlan(w, wall), (Calls{"fbox 7 17 53 23 #008080"}));
}

// The centre is rounded before the widths are added. 123.5 and 124.5 both go to 124; then 124 ±
// 2.6 gives 121 and 127, and 124 ± 1 gives 123 and 125. Rounding halves up would move y to 125 and
// the box to 124-126.
TEST(PlanElemDraw, CornersRoundHalfToEven) {
    World w;
    const int i = w.plan(1235, 1245, 1235, 1245, 10);
    EXPECT_EQ(drawPlan(w, i), (Calls{"fbox 121 123 127 125 #800080"}));
    EXPECT_EQ(w.s().PickPhase, i);
}

TEST(PlanElemDraw, FoldingDoorColoursAndBitmapVariant) {
    World w;
    const int fold = w.plan(0, 0, 960, 0, 311, 1000);
    EXPECT_EQ(drawPlan(w, fold), (Calls{"line 0 0 96 0 #808000 dot", "line 2 0 26 24 #008080",
                                        "line 26 24 50 0 #008080"}));
    const int slide = w.plan(0, 0, 1000, 0, 2);
    // InputItem 61 selects the bitmap variant, in which this door loses its circle mark.
    w.s().InputItem = 61;
    EXPECT_TRUE(only(drawPlan(w, slide), "circle").empty());
    w.s().InputItem = 0;
    EXPECT_EQ(only(drawPlan(w, slide), "circle"), (Calls{"circle 50 16 4 #000000"}));
}

TEST(KigoElemDraw, LinesByCodeAndCgPanelMode) {
    World w;
    struct Case {
        int code;
        std::string expected;
    };
    const Case cases[] = {{1, "line 1 2 3 4 #008080"},
                          {2, "line 1 2 3 4 #008080 dot"},
                          {3, "line 1 2 3 4 #008080 dashdot"},
                          {4, "line 1 2 3 4 #000000"},
                          {11, "line 1 2 3 4 #008000"},
                          {12, "line 1 2 3 4 #808000"},
                          {14, "box 1 2 3 4 #008080"},
                          {8, ""},
                          {15, ""},
                          {0, ""},
                          {-5, ""}};
    for (const auto& k : cases) {
        const int i = w.kigo(10, 20, 30, 40, k.code);
        Calls got = drawKigo(w, i);
        EXPECT_EQ(got, k.expected.empty() ? Calls{} : Calls{k.expected}) << k.code;
    }
    const int dim = w.kigo(10, 20, 30, 40, 4);
    const int fig = w.kigo(1000, 1000, 13, 182, 10);
    // Radii of 2 and 3 canvas units stand on either side of the size limit: CgPanelMode hides the
    // first circle and keeps the second.
    const int small = w.kigo(100, 100, 20, 0, 7288);
    const int big = w.kigo(100, 100, 30, 0, 7288);
    w.s().CgPanelMode = 1;
    EXPECT_TRUE(drawKigo(w, dim).empty());
    EXPECT_TRUE(drawKigo(w, fig).empty());
    EXPECT_TRUE(drawKigo(w, small).empty());
    EXPECT_EQ(drawKigo(w, big), (Calls{"circle 10 10 3 #008080"}));
    // KigoRedraw shows what CgPanelMode hides: the dimension lines and figures only.
    w.canvas.clear();
    w.s().PickPhase = 7;
    KigoRedraw(w.app);
    EXPECT_EQ(w.s().PickPhase, 7);
    Calls lines = w.calls();
    ASSERT_FALSE(lines.empty());
    // Two, because the code 4 entry of the table and dim share their corners. The big circle is
    // not repeated, although KigoElemDraw shows it in this mode.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "line 1 2 3 4 #000000"), 2);
    EXPECT_EQ(only(lines, "circle").size(), 0u);
}

// The code carries the end angle: both arcs fit (code - 1005) / 1000, so 7275 ends at 6.27 and
// 2005 at 1. The fourth field is the start angle in thousandths. One step further, 7276 is drawn
// as a closed circle.
TEST(KigoElemDraw, ArcOrCircle) {
    World w;
    const int circle = w.kigo(100, 200, 50, 0, 7276);
    const int arc = w.kigo(100, 200, 50, 0, 7275);
    const int part = w.kigo(100, 200, 50, 1000, 2005);
    EXPECT_EQ(drawKigo(w, circle), (Calls{"circle 10 20 5 #008080"}));
    EXPECT_EQ(drawKigo(w, arc), (Calls{"arc 10 20 5 0 6.27 #008080"}));
    EXPECT_EQ(drawKigo(w, part), (Calls{"arc 10 20 5 1 1 #008080"}));
}

// A character prints as text in every view, the whole view too, and in no frame of its own.
TEST(KigoElemDraw, CharacterAsText) {
    World w;
    // The third field is the character's position in its name, the fourth its code. Position 2
    // moves the text two cells of 15 units, from x 100 to 130; y is lifted by 14, from 200 to 186.
    const int a = w.kigo(1000, 2000, 2, 65, 9);
    w.s().ViewScale = 1.0f;
    EXPECT_EQ(drawKigo(w, a), (Calls{"print 130 186 A #000000"}));
    EXPECT_EQ(w.canvas.font().pointSize, 8);
    w.s().ViewScale = 0;
    EXPECT_EQ(drawKigo(w, a), (Calls{"print 130 186 A #000000"}));
    EXPECT_EQ(w.canvas.font().pointSize, 8);
    // A two-byte character (和 = 0x98 0x61); the same in bitmaps.
    const int wa = w.kigo(1000, 2000, 0, int16_t(0x9861), 9);
    w.s().ViewScale = 2.0f;
    EXPECT_EQ(drawKigo(w, wa), (Calls{"print 100 186 和 #000000"}));
    EXPECT_EQ(w.canvas.font().pointSize, 10);
    w.s().InputItem = 61;
    EXPECT_EQ(drawKigo(w, wa), (Calls{"print 100 186 和 #000000"}));
}

TEST(KigoElemDraw, DimensionFigureDigitsAboutTheAnchor) {
    World w;
    // The fourth field holds the figure without its last digit; the third holds orientation × 10
    // plus that digit. So 182 and 13 give 1823 turned, and 2 and 4 give 24 upright.
    const int turned = w.kigo(1000, 1000, 13, 182, 10);  // 1823, orientation 1
    Calls calls = drawKigo(w, turned);
    // The turned 1 begins at (x + 2u, y + 3u) of its cell; cells at y − off − 7 on x − 10.
    const double u = 8.0 / 6;
    auto firstOfDigitAt = [&](double cellY) {
        char b[80];
        std::snprintf(b, sizeof b, "line %s %s ", brak::RecordingCanvas::num(90 + 2 * u).c_str(),
                      brak::RecordingCanvas::num(cellY + 3 * u).c_str());
        return std::string(b);
    };
    ASSERT_FALSE(calls.empty());
    // A match at position 0 means "starts with": only the start point of the first stroke is
    // checked, not its end.
    EXPECT_EQ(calls[0].rfind(firstOfDigitAt(100 + 7), 0), 0u) << calls[0];
    const int upright = w.kigo(1000, 1000, 4, 2, 10);  // 24, upright on y − 10
    calls = drawKigo(w, upright);
    // "2" at x − 7, then "4" at x, both on y − 10.
    EXPECT_EQ(calls[0], "line 93 92.6667 93 91.3333 #000000");
    // This is the crossbar of the 4: with u = 8 / 6 it runs from x + 4u to x at height 90 + 4u =
    // 95.3333.
    EXPECT_EQ(only(calls, "line 105.3333 95.3333 100 95.3333 ").size(), 1u);
}

TEST(RoomDraw, RectangleByMode) {
    World w;
    // In plan mode a grey box reaches the walls' outer faces and the kind's colour covers it up to
    // the inner faces, 3 units either side of the corners. The order matters, as the grey would
    // otherwise hide the colour.
    const int closet = w.room({100, 200, 500, 600, 1, 0, 0, 0});
    EXPECT_EQ(drawRoom(w, closet), (Calls{"fbox 7 17 53 63 #c0c0c0", "fbox 13 23 47 57 #ccccff"}));
    w.s().EditMode = kModeRooms;
    EXPECT_EQ(drawRoom(w, closet), (Calls{"fbox 10 20 50 60 #ccccff", "box 10 20 50 60 #808080"}));
    w.s().EditMode = kModeSymbols;
    EXPECT_EQ(drawRoom(w, closet), (Calls{"fbox 10 20 50 60 #ccccff", "box 10 20 50 60 #ccccff"}));
    w.s().InputItem = 61;
    w.s().KigoRoomColourCheck = 0;
    EXPECT_TRUE(drawRoom(w, closet).empty());
    EXPECT_EQ(roomKind(7)->fill, roomKind(13)->fill);
    const int deleted = w.room({100, 200, 500, 600, 0, 0, 0, 0});
    EXPECT_TRUE(drawRoom(w, deleted).empty());
    EXPECT_TRUE(drawRoom(w, 0).empty());
    // A kind without a colour of its own gets no fill: a rectangle draws nothing, a triangle
    // only its outline.
    w.s().InputItem = 0;
    w.s().EditMode = kModePlan;
    for (int kind : {23, -5, 100}) {
        EXPECT_TRUE(drawRoom(w, w.room({100, 200, 500, 600, kind, 0, 0, 0})).empty()) << kind;
        // The last field, 10000, marks a triangle, and the two before it are the third corner.
        Calls tri = drawRoom(w, w.room({0, 0, 600, 0, kind, 0, 600, 10000}));
        EXPECT_EQ(tri.size(), 3u) << kind;
        for (const std::string& call : tri) EXPECT_EQ(call.rfind("fill", 0), std::string::npos);
    }
}

// The fill is a flood from the centroid, ((0 + 60 + 0) / 3, (0 + 0 + 60) / 3) = (20, 20), and
// stops at the outline's colour, so the closed outline must be drawn first.
TEST(RoomDraw, TriangleFillAndGuards) {
    World w;
    w.canvas.setScale({0, 0, 160, 100});
    const int tri = w.room({0, 0, 600, 0, 2, 0, 600, 10000});
    EXPECT_EQ(drawRoom(w, tri), (Calls{"line 0 0 60 0 #808080", "lineto 0 60 #808080",
                                       "lineto 0 0 #808080", "fill 20 20 border #808080 #ccff99"}));
    w.s().EditMode = kModeSymbols;
    // The prefix "line" also picks up "lineto", so the last entry is the closing side. It takes
    // the fill colour in this mode.
    EXPECT_EQ(only(drawRoom(w, tri), "line").back(), "lineto 0 0 #ccff99");
    w.s().EditMode = 0;
    // A sliver: centroid not on the first corner's row or column, but outside the drawn area.
    const int sliver = w.room({0, 0, 6000, 20, 2, 3000, 0, 10000});
    for (const auto& c : drawRoom(w, sliver)) EXPECT_EQ(c.rfind("fill", 0), std::string::npos) << c;
    // Centroid in the first corner's column: no fill.
    const int flat = w.room({0, 0, 300, 300, 2, -300, 600, 10000});
    EXPECT_TRUE(only(drawRoom(w, flat), "fill").empty());
    w.s().InputItem = 61;
    w.s().KigoRoomColourCheck = 0;
    EXPECT_EQ(drawRoom(w, tri),
              (Calls{"line 0 0 60 0 #808080", "lineto 0 60 #808080", "lineto 0 0 #808080"}));
}

TEST(RoomDraw, FourCorneredOutline) {
    World w;
    // Fields after the first carry an offset of 10000 in this form. Without it the corners are
    // (100, 100), (200, 100), (150, 300) and (400, 500).
    const int o = w.room({100, 10100, 10200, 10100, 10150, 10300, 10400, 10500});
    EXPECT_EQ(drawRoom(w, o), (Calls{"line 10 10 20 10 #000000", "lineto 15 30 #000000",
                                     "lineto 40 50 #000000", "lineto 10 10 #000000"}));
}

// The tens digit becomes a letter, with 2 as B, and the units digit follows; a missing one shows
// as a slash. 10023 reads like 23, so the triangle's offset does not disturb the label.
TEST(RoomNames, LabelsAndPositions) {
    EXPECT_EQ(roomLabel(23), "B3");
    EXPECT_EQ(roomLabel(20), "B/");
    EXPECT_EQ(roomLabel(3), "/3");
    EXPECT_EQ(roomLabel(0), "");
    EXPECT_EQ(roomLabel(10023), "B3");

    World w;
    w.room({100, 200, 500, 600, 3, 0, 0, 11});
    w.room({0, 0, 600, 0, 1, 0, 600, 10000});
    w.room({100, 10100, 10200, 10100, 10150, 10300, 10400, 10500});
    // Numbers count openings, not table rows: codes 1 and 0 are passed over, so the second element
    // gets 1 and the fourth gets 2.
    w.plan(0, 0, 1000, 0, 1);
    w.plan(100, 200, 250, 200, 2);
    w.plan(100, 200, 250, 200, 0);
    w.plan(0, 0, 0, 960, 304);
    w.canvas.setForeColor(Rgb{1, 2, 3});
    RoomNameView(w.app);
    // Texts are centred at 4.5 units a byte of the name. 洋室A1 has six bytes, so it starts 27 left
    // of the room's centre (30, 40); 押入 has four and starts 18 left of the centroid (20, 20).
    EXPECT_EQ(w.calls(), (Calls{"print 13 15 1 #0000ff", "print -4.5 43 2 #0000ff",
                                "print 3 35.5 洋室A1 #ff0000", "print 2 15.5 押入 #ff0000"}));
    EXPECT_EQ(w.fakes.messages.beeps, 1);
    EXPECT_EQ(w.s().PickPhase, 4);
    EXPECT_EQ(w.canvas.foreColor(), (Rgb{1, 2, 3}));

    World empty;
    empty.plan(100, 200, 250, 200, 7);
    RoomNameView(empty.app);
    EXPECT_EQ(empty.calls(), (Calls{"print 13 15 1 #0000ff"}));
    EXPECT_EQ(empty.fakes.messages.beeps, 0);
    EXPECT_EQ(empty.s().PickPhase, 0);
}
