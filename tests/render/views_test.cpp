// The redraw dispatcher and the views of the edit modes.
#include "render/views.h"
#include "core/menu_states.h"
#include "render/render_support.h"

using namespace brak;
using render_test::drawing;
using render_test::only;
using render_test::World;
using Calls = std::vector<std::string>;

TEST(PlanRedraw, EmptyFloorShowsGridAndLabel) {
    World w;
    w.canvas.setScale({0, 0, 100, 100});
    w.s().CurFloor = 2;
    w.s().FloorArea(2) = 48.6f;
    // PickPhase doubles as the index of the item being drawn (KigoView and YaneLineDraw use it
    // so), so it starts at a non-zero value here to make the reset to 0 after the redraw visible.
    w.s().PickPhase = 5;
    w.s().EditMode = kModePlan;
    PlanRedraw(w.app);
    EXPECT_EQ(w.app.main.Label2_5, " 2階 48.60㎡");
    EXPECT_EQ(w.calls().front(), "cls");
    // The helper drops "cls" and whatever is drawn in #cccccc. An empty result beside the six
    // recorded lines therefore means that all six are grid lines in that grey.
    EXPECT_TRUE(drawing(w.calls()).empty());
    EXPECT_EQ(only(w.calls(), "line").size(), 6u);
    EXPECT_EQ(w.s().PickPhase, 0);
    w.s().CurFloor = 1;
    EXPECT_EQ(planFloorLabel(w.app, 1), " 1階 0.00㎡");

    // Bitmap rendering without the grid box: cleared only.
    w.canvas.clear();
    w.s().InputItem = 61;
    w.s().KigoGridCheck = 0;
    PlanRedraw(w.app);
    // The whole record is compared here because drawing() would drop the #cccccc grid lines and
    // pass even if they were still drawn.
    EXPECT_EQ(w.calls(), (Calls{"cls"}));
}

TEST(PlanRedraw, RoofModeEmptiesTheSnapRows) {
    World w;
    w.s().EditMode = kModeRoof;
    YaneAryInit(w.s());
    RoofWorkTables& r = w.s().Roof;
    // The three entries differ from the emptied state, so the checks below cannot pass on
    // leftovers: 7 must become -20000, and the counters 9 and 3 must become 1 and 0.
    r.DrawElem(1, 50) = 7;
    r.DrawElemNext(1) = 9;
    r.DrawElemNext(2) = 3;
    // The elevation table of the same name is not the roof editor's: it stays as it was.
    w.s().DrawElem.ReDim({{1, 4}, {1, 5}, {1, 2}});
    w.s().DrawElem(1, 1, 1) = 11;
    PlanRedraw(w.app);
    for (int i = 1; i <= 100; ++i) {
        EXPECT_EQ(r.DrawElem(1, i), -20000);
        EXPECT_EQ(r.DrawElem(2, i), -20000);
    }
    // The two counters do not restart alike: the first goes back to 1, the second to 0.
    EXPECT_EQ(r.DrawElemNext(1), 1);
    EXPECT_EQ(r.DrawElemNext(2), 0);
    EXPECT_EQ(w.s().DrawElem(1, 1, 1), 11);
}

TEST(PlanView, OrderRoomsElementsDrafting) {
    World w;
    // The entries are added in the reverse of the expected drawing order, so the order of the
    // calls must come from the view and not from the order of entry.
    w.kigo(10, 20, 30, 40, 1);
    w.plan(100, 200, 500, 200, 1);
    w.room({100, 200, 500, 600, 3, 0, 0, 0});
    PlanView(w.app);
    // Table units are a tenth on the canvas and a wall reaches 3 to each side of its line. The
    // room 10..50 by 20..60 gives a grey box widened by 3 and a coloured one narrowed by 3, and
    // the wall from 10 to 50 at y = 20 becomes the box 7 17 53 23.
    EXPECT_EQ(w.calls(), (Calls{"fbox 7 17 53 63 #c0c0c0", "fbox 13 23 47 57 #ffcc33",
                                "box 7 17 53 23 #000000", "line 1 2 3 4 #008080"}));
    EXPECT_EQ(w.s().PickPhase, 0);
}

TEST(RoomView, RoomNumbersReplaceDrafting) {
    struct Case {
        int inputItem, option;
        bool names;
    };
    // Item 27 prints the room number even with the option at 0, item 88 only with the option at 1,
    // and for item 1 the option makes no difference. With one room and one drafting line entered,
    // each case gives exactly one print or exactly one line.
    for (auto k : {Case{27, 0, true}, Case{88, 1, true}, Case{88, 0, false}, Case{1, 1, false}}) {
        World w;
        w.s().EditMode = kModeRooms;
        w.s().InputItem = k.inputItem;
        w.s().HeyaRoomNumberOption = k.option;
        w.room({100, 200, 500, 600, 3, 0, 0, 0});
        w.kigo(10, 20, 30, 40, 1);
        RoomView(w.app);
        EXPECT_EQ(only(w.calls(), "print").size(), k.names ? 1u : 0u) << k.inputItem;
        EXPECT_EQ(only(w.calls(), "line").size(), k.names ? 0u : 1u) << k.inputItem;
        EXPECT_EQ(w.s().PickPhase, 0);
    }
}

TEST(KigoView, CgPanelsOneToTheLastInclusive) {
    World w;
    std::vector<int> drawn;
    w.app.CgPanelDsp = [&](App& a) { drawn.push_back(a.s.PickPhase); };
    // Unlike PlanElemNext, which is one past the last entry, this value is itself the last panel
    // drawn: 3 gives panels 1, 2 and 3, and 0 gives none.
    w.s().CgPanelNext(1) = 3;
    KigoView(w.app);
    EXPECT_EQ(drawn, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(w.s().PickPhase, 0);
    drawn.clear();
    w.s().CgPanelNext(1) = 0;
    KigoView(w.app);
    EXPECT_TRUE(drawn.empty());
}

TEST(GhostFloor, StructureOnlyInLightBlue) {
    World w;
    w.plan(0, 0, 960, 0, 4);
    w.plan(0, 0, 960, 0, 2);
    w.plan(0, 0, 960, 0, 11);
    // The ghost floor can be drawn in the middle of an edit, so the phase must come through
    // unchanged, where the views of the edit modes set it to 0.
    w.s().PickPhase = 2;
    GhostFloorDraw(w.app);
    EXPECT_TRUE(w.calls().empty());
    EXPECT_EQ(w.s().PickPhase, 2);

    w.plan(100, 200, 500, 200, 1);
    w.plan(300, 400, 0, 0, 3);
    w.plan(0, 0, 300, 400, 8);
    GhostFloorDraw(w.app);
    // The wall gives an outer box and one inset by 0.4, the column a filled square of 3 to each
    // side of (30, 40). The slanted element runs along (0.6, 0.8), so its corners lie 2.6 along
    // the normal (0.8, -0.6), which is (2.08, -1.56); its closed outline is recorded twice. The
    // three elements entered earlier still add nothing.
    EXPECT_EQ(w.calls(), (Calls{"box 7 17 53 23 #0000ff", "box 7.4 17.4 52.6 22.6 #0000ff",
                                "fbox 27 37 33 43 #0000ff", "line 2.08 -1.56 32.08 38.44 #0000ff",
                                "lineto 27.92 41.56 #0000ff", "lineto -2.08 1.56 #0000ff",
                                "lineto 2.08 -1.56 #0000ff", "line 2.08 -1.56 32.08 38.44 #0000ff",
                                "lineto 27.92 41.56 #0000ff", "lineto -2.08 1.56 #0000ff",
                                "lineto 2.08 -1.56 #0000ff"}));
}

TEST(GhostFloor, MenuCommandsFindTheOtherFloor) {
    World w;
    w.plan(100, 200, 500, 200, 1, 0, 0, 2);
    w.s().EditMode = kModeRooms;
    ShowFloorBelow(w.app);  // floor 1 has no floor below
    EXPECT_TRUE(w.calls().empty());
    ShowFloorAbove(w.app);
    // The two calls are the outer and the inner box of the single wall on floor 2. CurFloor must
    // read 1 again afterwards, or later edits would go to the wrong floor.
    EXPECT_EQ(w.calls().size(), 2u);
    EXPECT_EQ(w.s().CurFloor, 1);
    w.canvas.clear();
    w.s().EditMode = kModeElevation;
    ShowFloorAbove(w.app);
    EXPECT_TRUE(w.calls().empty());
}

TEST(TateguView, OpeningsNumberedAndColouredByFitting) {
    World w;
    w.s().EditMode = kModeFittings;
    w.plan(100, 200, 250, 200, 6, 0, 1);   // black, number 1 in light red
    w.plan(100, 200, 500, 200, 1);         // wall: blue, no number, beside the openings
    w.plan(100, 200, 250, 200, 0);         // deleted
    w.plan(100, 200, 250, 200, 6, 0, 2);   // light red, number 2 in light blue
    w.plan(100, 200, 250, 200, 7, 0, -1);  // light blue
    w.plan(0, 0, 960, 0, 304, 20000, 0);   // double door, numbered at the whole door's midpoint
    w.kigo(10, 20, 30, 40, 6);
    w.kigo(10, 20, 30, 40, 1);
    // An arbitrary colour that the view does not use itself, so that the check at the end shows
    // the pen colour is put back.
    w.canvas.setForeColor(Rgb{1, 2, 3});
    TateguView(w.app);
    const Calls c = w.calls();
    // The numbers count openings, not table entries: the wall and the deleted element are passed
    // over, so table entry 4 is number 2. Each number is printed 4.5 left of and 5 above the
    // midpoint: (17.5, 20) gives 13 15, and the double door's (48, 0) gives 43.5 -5.
    EXPECT_EQ(only(c, "print"), (Calls{"print 13 15 1 #ff0000", "print 13 15 2 #0000ff",
                                       "print 13 15 3 #ff0000", "print 43.5 -5 4 #ff0000"}));
    EXPECT_EQ(c[0], "line 13 20 22 20 #000000");
    // The openings cover 10 to 25 of the wall's 10 to 50. The remaining 25 to 50, widened by 3 at
    // both ends, is the box from 22 to 53.
    EXPECT_EQ(c[2], "box 22 17 53 23 #000080");  // the wall stops at the openings on it
    EXPECT_EQ(c[3], "line 13 20 22 20 #ff0000");
    EXPECT_EQ(c[5], "line 13 20 22 20 #0000ff dashdotdot");
    EXPECT_EQ(c.back(), "line 1 2 3 4 #008080");
    // Both drafting entries have the same coordinates, so a single matching line shows that only
    // one of them is drawn in this view.
    EXPECT_EQ(only(c, "line 1 2 3 4").size(), 1u);
    EXPECT_EQ(w.canvas.foreColor(), (Rgb{1, 2, 3}));
    EXPECT_EQ(w.s().PickPhase, 0);
}

TEST(YaneView, FloorAboveRoofFacesAndLines) {
    World w;
    w.s().EditMode = kModeRoof;
    w.s().YaneLine.ReDim({{1, 1}, {1, 10}, {1, 500}});
    w.s().YaneFace.ReDim({{1, 1}, {1, 9}, {1, 1500}});
    w.room({100, 200, 500, 600, 3, 0, 0, 0}, 2);
    w.plan(100, 200, 500, 200, 1);
    w.plan(300, 400, 0, 0, 3);
    auto face = [&](int k, int floor) {
        int v[] = {10, 20, 0, 30, 40, 0, 1, floor};
        for (int f = 0; f < 8; ++f) w.s().YaneFace(1, f + 1, k) = v[f];
    };
    face(1, 1);
    face(2, 12);
    // One past the last face, as the roof line count below is one past its last line: 3 for two
    // faces, 11 for ten lines.
    w.s().YaneCount(1, 1, 2) = 3;
    auto roofLine = [&](int i, int kind, int floor) {
        int v[] = {0, 0, 0, 100, 0, 0, kind, floor};
        for (int f = 0; f < 8; ++f) w.s().YaneLine(1, f + 1, i) = v[f];
    };
    const int kinds[] = {1, 2, 103, 4, 5, 6, 7, 8, 0, 3};
    const int floors[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 12};
    for (int i = 0; i < 10; ++i) roofLine(i + 1, kinds[i], floors[i]);
    w.s().YaneCount(1, 1, 1) = 11;
    YaneView(w.app);
    EXPECT_EQ(
        w.calls(),
        (Calls{"fbox 10 20 50 60 #808080", "fbox 13 23 47 57 #000080", "box 7 17 53 23 #000080",
               "fbox 27 37 33 43 #808000", "line 1 2 3 4 #000000", "line 0 0 10 0 #ff00ff",
               "line 0 0 10 0 #ff0000", "line 0 0 10 0 #ff00ff", "line 0 0 10 0 #ff0000",
               "line 0 0 10 0 #ffff00 dot", "line 0 0 10 0 #ff00ff dot", "line 0 0 10 0 #ff0000"}));
    EXPECT_EQ(w.s().PickPhase, 0);

    // The top floor shows nothing of a floor above.
    w.canvas.clear();
    // PlanSetting(9) is the number of floors. At 1, floor 1 is the top one, and the room still
    // stored for floor 2 must not show.
    w.s().PlanSetting(9) = 1;
    YaneView(w.app);
    EXPECT_TRUE(only(w.calls(), "fbox 10 20 50 60").empty());

    w.canvas.clear();
    w.s().CurFloor = 2;
    w.s().PickPhase = 10;
    YaneLineDraw(w.app);
    EXPECT_EQ(w.calls(), (Calls{"line 0 0 10 0 #ff00ff"}));
    w.s().PickPhase = 11;  // beyond the last line
    YaneLineDraw(w.app);
    EXPECT_EQ(w.calls().size(), 1u);

    w.canvas.clear();
    w.s().CurFloor = 1;
    w.s().EditMode = kModeSymbols;
    ShowRoofOverlay(w.app);
    // The same seven lines as in the roof view, all in one colour, but the two dotted ones stay
    // dotted.
    EXPECT_EQ(w.calls(),
              (Calls{"line 0 0 10 0 #0000ff", "line 0 0 10 0 #0000ff", "line 0 0 10 0 #0000ff",
                     "line 0 0 10 0 #0000ff", "line 0 0 10 0 #0000ff dot",
                     "line 0 0 10 0 #0000ff dot", "line 0 0 10 0 #0000ff"}));
    w.canvas.clear();
    w.s().EditMode = kModeRoof;
    ShowRoofOverlay(w.app);
    EXPECT_TRUE(w.calls().empty());
}

TEST(YaneView, TriangleOfTheFloorAboveFilledInBlue) {
    World w;
    w.canvas.setScale({0, 0, 160, 100});
    // An eighth field of 10000 makes the room a triangle, with its third corner in fields 6 and 7:
    // here (0, 0), (600, 0) and (0, 600).
    w.room({0, 0, 600, 0, 2, 0, 600, 10000}, 2);
    YaneView(w.app);
    // The fill starts at the centroid, (0 + 60 + 0) / 3 = 20 both ways, and runs out to the border
    // colour, so the outline has to be closed before it.
    EXPECT_EQ(w.calls(), (Calls{"line 0 0 60 0 #808080", "lineto 0 60 #808080",
                                "lineto 0 0 #808080", "fill 20 20 border #808080 #000080"}));
}

TEST(PlanRedraw, NothingWhileTheDrawingWindowIsClosed) {
    World w;
    w.plan(100, 200, 500, 200, 1);
    // Only the app's pointer is cleared. The recording canvas belongs to the World and can still
    // be asked for its calls.
    w.app.canvas = nullptr;
    for (int mode : {0, 1, 2, 3, 4}) {
        w.s().EditMode = mode;
        PlanRedraw(w.app);
    }
    GhostFloorDraw(w.app);
    YaneOverlay(w.app);
    EXPECT_TRUE(w.calls().empty());
}

// Tables with arbitrary 16-bit contents (a damaged drawing set) draw in every view without a
// crash or a hang; the only way out besides finishing is a run-time error for the caller.
TEST(PlanRedraw, ArbitraryTableContentsNeverCrash) {
    // A fixed seed gives the same tables on every run, so a failure can be repeated. The unsigned
    // product wraps by definition, and the upper 16 bits are taken because the low bits of such a
    // generator repeat after short periods.
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int16_t>(seed >> 16);
    };
    for (int round = 0; round < 20; ++round) {
        World w;
        w.canvas.setScale({0, 0, 2640, 1870});
        w.s().YaneLine.ReDim({{1, 1}, {1, 10}, {1, 50}});
        w.s().YaneFace.ReDim({{1, 1}, {1, 9}, {1, 50}});
        YaneAryInit(w.s());
        for (int floor = 1; floor <= 2; ++floor) {
            for (int i = 1; i <= 60; ++i) {
                for (int f = 1; f <= 9; ++f)
                    w.s().PlanElem(f, floor, i) = Integer::fromBits(uint16_t(next()));
                for (int f = 1; f <= 8; ++f)
                    w.s().KigoElem(f, floor, i) = Integer::fromBits(uint16_t(next()));
                for (int f = 1; f <= 8; ++f)
                    w.s().RoomElem(f, floor, i) = Integer::fromBits(uint16_t(next()));
            }
            // Small codes now and then, so that every drawer is reached.
            for (int i = 1; i <= 60; i += 2) {
                // The cast to unsigned keeps the remainder from going negative. The codes are 1 to
                // 18, and rows 1, 5, 9 and so on get 301 to 318; the even rows keep their
                // arbitrary code.
                w.s().PlanElem(5, floor, i) = 1 + (uint16_t(next()) % 18) + (i % 4 == 1 ? 300 : 0);
                w.s().KigoElem(5, floor, i) = 1 + uint16_t(next()) % 16;
                w.s().RoomElem(5, floor, i) = uint16_t(next()) % 24;
            }
            w.s().PlanElemNext(1, floor) = 61;
            w.s().KigoElemNext(1, floor) = 61;
            w.s().RoomElemNext(floor) = 61;
        }
        for (int i = 1; i <= 50; ++i) {
            for (int f = 1; f <= 10; ++f)
                w.s().YaneLine(1, f, i) = Integer::fromBits(uint16_t(next()));
            for (int f = 1; f <= 9; ++f)
                w.s().YaneFace(1, f, i) = Integer::fromBits(uint16_t(next()));
        }
        w.s().YaneCount(1, 1, 1) = 51;
        w.s().YaneCount(1, 1, 2) = 51;
        for (int mode : {0, 1, 2, 3, 4}) {
            w.s().EditMode = mode;
            w.s().InputItem = mode == 1 ? 27 : 0;
            try {
                // A run-time error in one call skips the calls after it for this mode only; the
                // next mode goes on with the same tables.
                PlanRedraw(w.app);
                GhostFloorDraw(w.app);
                YaneOverlay(w.app);
            } catch (const vb::VbError&) {
            }
        }
    }
    // Nothing is compared: getting here without a crash, a hang or another kind of exception is
    // the result.
    SUCCEED();
}

// Every view, and the floor above shown in grey, draws a wall drawn on under an opening and a
// hanging wall as the same wall entered in pieces beside them.
TEST(PlanRedraw, EveryViewDrawsAWallThroughAsTheWallInPieces) {
    auto house = [](World& w, bool pieces) {
        // Both floors get the same walls, because the loop below also draws floor 2 through
        // ShowFloorAbove while floor 1 is current.
        for (int floor : {1, 2}) {
            if (pieces) {
                // The pieces are what the openings at 2000 to 3000 and 4000 to 5000 leave of the
                // wall from 1000 to 6000. The openings thus have other table indexes than in the
                // other house, which must not show in the drawing.
                w.plan(1000, 2000, 2000, 2000, 1, 0, 0, floor);
                w.plan(3000, 2000, 4000, 2000, 1, 0, 0, floor);
                w.plan(5000, 2000, 6000, 2000, 1, 0, 0, floor);
            } else {
                w.plan(1000, 2000, 6000, 2000, 1, 0, 0, floor);
            }
            w.plan(2000, 2000, 3000, 2000, 6, 0, 1, floor);  // a fix
            w.plan(4000, 2000, 5000, 2000, 8, 0, 0, floor);  // a hanging wall
        }
    };
    World through, pieces;
    house(through, false);
    house(pieces, true);
    for (int mode : {kModePlan, kModeRooms, kModeFittings, kModeSymbols, kModeRoof}) {
        Calls drawn[2];
        for (World* w : {&through, &pieces}) {
            w->canvas.clear();
            w->s().EditMode = mode;
            PlanRedraw(w->app);
            ShowFloorAbove(w->app);
            // The comparison serves as the index: 0 for the wall drawn through, 1 for the pieces.
            drawn[w == &pieces] = w->calls();
        }
        // Without this, two views that drew nothing would count as equal.
        EXPECT_GT(drawn[0].size(), 5u) << mode;
        EXPECT_EQ(drawn[0], drawn[1]) << mode;
    }
}
