// The click road without a window: snapping at each pitch, readouts, prompts, the pick rules
// by style with their refusals, the roof snap, the zoom-window command, the dispatch to the
// mode's handler, and the not-XOR parity of the pointer figures.
#include <gtest/gtest.h>

#include <random>

#include "core/click_dispatch.h"
#include "core/qimage_canvas.h"
#include "core/view.h"
#include "support/test_app.h"

using namespace brak;

namespace {

// A copy of the state taken at the moment a mode's handler runs. The tests compare these copies
// because the pick state goes on changing afterwards.
struct Click {
    int mode;
    float cx, cy, p1x, p1y, p2x, p2y;
    // PickPhase as the handler saw it: 0 for a finished two-point figure, the number of points for
    // a closed polyline.
    int phase;
};

// Test world with a recording handler for each of the four modes, so a test can tell a click that
// reached the mode (clicks grows) from one that was refused (beeps grows). The handlers capture
// this, so the object must stay where it was built; every test and every table case makes its own.
struct ClickWorld : testing_support::TestApp {
    std::vector<Click> clicks;
    int prompts = 0;
    ClickWorld() {
        canvas.setScale({0, 0, 2592, 1824});  // snap points on whole units from 0
        app.s.EditMode = kModePlan;
        app.s.PitchIndex = 1;
        for (int mode : {kModePlan, kModeRooms, kModeSymbols, kModeRoof}) {
            dispatcher(app).setClickHandler(mode, [this](App& a) {
                const AppState& s = a.s;
                clicks.push_back({s.EditMode, s.CursorX, s.CursorY, s.PickX(1), s.PickY(1),
                                  s.PickX(2), s.PickY(2), s.PickPhase});
            });
            dispatcher(app).setPromptWriter(mode, [this](App& a) {
                ++prompts;
                a.setMsg("◎始点を指示して下さい｡");
            });
        }
    }
    // Chooses a tool as if from the menu. Croff runs first, while the style and picks still
    // describe the figure on the canvas; the phase then restarts at 0 and the emptied prompt makes
    // the next move write a new one. Old pick coordinates are left in place.
    void tool(int style, int item = 0) {
        Croff(app);
        app.s.InputItem = item;
        app.s.PickStyle = style;
        app.s.PickPhase = 0;
        app.s.PromptText.clear();
    }
    void move(double x, double y) { SakuzTrack(app, x, y); }
    // SakuzPick takes no position: it picks at the cursor that the last SakuzTrack stored, already
    // snapped. The move must therefore come first, and a bare SakuzPick elsewhere in the tests
    // repeats the last spot.
    void at(double x, double y, int button = kButtonLeft) {
        move(x, y);
        SakuzPick(app, button);
    }
    int beeps() const { return fakes.messages.beeps; }
};

TEST(Click, SnapsToThePitchFromTheScaleWindowsEdge) {
    struct Case {
        int pitchIndex;
        double x, expect;
    };
    const double L = -976;
    // Neither edge of this area, -976 or -489, is a multiple of 48, so a grid counted from 0
    // instead of from the window's edge would fail the cases below.
    auto whole = [](ClickWorld& w) { w.canvas.setScale(kWholeArea); };
    // A position less than half a unit past a snap point falls back to it, anything further goes
    // on to the next. With a pitch of 24, 24.4 gives 24 but 0.6 already gives 24. An index of -1
    // still snaps, while 6 and above leave the position as it is.
    for (Case c : {Case{0, L + 0.4, L},
                   {0, L + 0.6, L + 48},
                   {0, L + 47.4, L + 48},
                   {1, L + 0.6, L + 24},
                   {1, L + 24.4, L + 24},
                   {2, L + 13, L + 24},
                   {3, L + 8.4, L + 8},
                   {4, L + 5, L + 8},
                   {5, L + 3, L + 4},
                   {-1, L + 3, L + 4},
                   {6, L + 3.3, L + 3.3},
                   {9, L + 7.77, L + 7.77}}) {
        ClickWorld w;
        whole(w);
        w.app.s.PitchIndex = c.pitchIndex;
        w.move(c.x, -489 + 0.4);
        EXPECT_FLOAT_EQ(w.app.s.CursorX, float(c.expect)) << c.pitchIndex << " " << c.x;
        // The y given is 0.4 past the edge, so it falls back to the edge at every snapping pitch.
        // Without snapping it keeps its fraction, hence the condition.
        if (c.pitchIndex < 6) {
            EXPECT_FLOAT_EQ(w.app.s.CursorY, -489.0f);
        }
    }
    // The zoom-window command snaps to 48 whatever the list shows.
    ClickWorld w;
    whole(w);
    w.app.s.PitchIndex = 5;
    w.app.s.InputItem = kItemZoomWindow;
    // Index 5 alone would take the x offset 3 to 4, as in the table; here both 3 and 30 go to 48.
    w.move(L + 3, -489 + 30);
    EXPECT_EQ(w.app.s.CursorX, float(L + 48));
    EXPECT_EQ(w.app.s.CursorY, -489.0f + 48);
}

TEST(Click, ReadoutsShowMillimetresThenDistancesFromTheFirstPick) {
    ClickWorld w;
    w.app.s.ModuleMm = 960;  // 10 mm a unit
    w.tool(kPickLine);
    w.move(24, 48);
    EXPECT_EQ(w.app.main.Label2_2, "240");
    EXPECT_EQ(w.app.main.Label2_3, "480");
    EXPECT_EQ(w.app.main.Label2_4, "0");
    SakuzPick(w.app, kButtonLeft);
    // From the pick at (24, 48) the cursor goes 48 right and 24 up. The readouts are now unsigned
    // differences, so y shows 240 and not -240. The diagonal is cut to 53 whole units before it is
    // turned into millimetres.
    w.move(24 + 48, 48 - 24);
    EXPECT_EQ(w.app.main.Label2_2, "480");
    EXPECT_EQ(w.app.main.Label2_3, "240");
    EXPECT_EQ(w.app.main.Label2_4, "530");  // Int(53.67) units × 10
}

TEST(Click, ThePromptIsWrittenOnceAfterItWasEmptied) {
    ClickWorld w;
    w.tool(kPickLine);
    w.move(0, 0);
    w.move(24, 0);
    EXPECT_EQ(w.prompts, 1);
    EXPECT_EQ(w.app.s.PromptText, "◎始点を指示して下さい｡");
    SakuzPick(w.app, kButtonLeft);  // every click empties it
    EXPECT_EQ(w.app.s.PromptText, "");
    w.move(48, 0);
    EXPECT_EQ(w.prompts, 2);
    // The zoom-window command's own prompts.
    zoomCommand(w.app);
    w.move(0, 0);
    EXPECT_EQ(w.app.main.Msg, "◎拡大表示領域の始点を指示して下さい。");
    SakuzPick(w.app, kButtonLeft);
    w.move(96, 96);
    EXPECT_EQ(w.app.main.Msg, "◎拡大表示領域の終点を指示して下さい。");
    // The zoom prompts reach the message line without being stored in PromptText, unlike those of
    // the modes' writers.
    EXPECT_EQ(w.app.s.PromptText, "");
}

TEST(Click, ATwoPointFigureReachesTheModeWithItsPicks) {
    ClickWorld w;
    w.tool(kPickLine);
    w.at(10.3, 20.2);
    EXPECT_EQ(w.app.s.PickPhase, 1);
    EXPECT_TRUE(w.clicks.empty());
    w.at(100, 50);
    ASSERT_EQ(w.clicks.size(), 1u);
    const Click& c = w.clicks[0];
    EXPECT_EQ(c.p1x, 24.0f);  // snapped to 1/2: 24 units
    EXPECT_EQ(c.p1y, 24.0f);
    EXPECT_EQ(c.cx, 120.0f);  // a position past a snap point goes to the next one
    EXPECT_EQ(c.cy, 72.0f);
    // The phase is already back at 0 when the handler runs, so a handler can start a new figure
    // without resetting it.
    EXPECT_EQ(c.phase, 0);
    EXPECT_EQ(w.app.s.PickPhase, 0);
    EXPECT_EQ(w.beeps(), 0);
}

TEST(Click, PickRefusalsByStyleAndMode) {
    // The points are clicked in order, and handled and beeps are totals over the whole sequence.
    // All coordinates are multiples of 24, so the pitch of the test world leaves them unchanged
    // and equal points stay exactly equal.
    struct Case {
        const char* name;
        int mode, item, style;
        std::vector<std::pair<double, double>> points;
        int handled, beeps;
    };
    const std::vector<Case> cases = {
        {"line on its first point", kModePlan, 0, kPickLine, {{48, 48}, {48, 48}}, 0, 1},
        {"CG panel on its first point", kModeSymbols, 17, kPickLine, {{48, 48}, {48, 48}}, 1, 0},
        {"room rectangle sharing an x", kModeRooms, 3, kPickRect, {{48, 48}, {48, 96}}, 0, 1},
        {"room rectangle sharing a y", kModeRooms, 18, kPickRect, {{48, 48}, {96, 48}}, 0, 1},
        {"room tool 19 is no room rectangle",
         kModeRooms,
         19,
         kPickRect,
         {{48, 48}, {48, 96}},
         1,
         0},
        {"plan rectangle sharing an x", kModePlan, 3, kPickRect, {{48, 48}, {48, 96}}, 1, 0},
        {"circle on its centre", kModeSymbols, 5, kPickCircle, {{48, 48}, {48, 48}}, 0, 1},
        {"three points, second on first", kModePlan, 0, kPickThreePoint, {{0, 0}, {0, 0}}, 0, 1},
        {"three points, third on second",
         kModePlan,
         0,
         kPickThreePoint,
         {{0, 0}, {48, 0}, {48, 0}},
         0,
         1},
        {"three points, third on first",
         kModePlan,
         0,
         kPickThreePoint,
         {{0, 0}, {48, 0}, {0, 0}},
         0,
         1},
        {"room triangle on one line",
         kModeRooms,
         2,
         kPickThreePoint,
         {{0, 0}, {48, 0}, {96, 0}},
         0,
         1},
        {"plan three points on one line",
         kModePlan,
         2,
         kPickThreePoint,
         {{0, 0}, {48, 0}, {96, 0}},
         1,
         0},
        {"room triangle", kModeRooms, 2, kPickThreePoint, {{0, 0}, {48, 0}, {48, 48}}, 1, 0},
        {"polyline on its last point",
         kModePlan,
         0,
         kPickPolyline,
         {{0, 0}, {48, 0}, {48, 0}},
         0,
         1},
        {"polyline's second point on its first",
         kModePlan,
         0,
         kPickPolyline,
         {{0, 0}, {0, 0}},
         0,
         1},
        {"polyline closed by its third point",
         kModePlan,
         0,
         kPickPolyline,
         {{0, 0}, {48, 0}, {0, 0}},
         1,
         0},
        {"closed polyline", kModePlan, 0, kPickPolyline, {{0, 0}, {48, 0}, {48, 48}, {0, 0}}, 1, 0},
        {"style 0 goes straight to the mode", kModePlan, 0, kPickNone, {{0, 0}, {0, 0}}, 2, 0},
        {"style 7 goes straight to the mode", kModeRoof, 0, kPickRoof, {{0, 0}}, 1, 0},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps beeps, clicks and a half-finished phase from leaking
        // into the next one.
        ClickWorld w;
        w.app.s.EditMode = c.mode;
        w.tool(c.style, c.item);
        for (auto [x, y] : c.points) w.at(x, y);
        EXPECT_EQ(int(w.clicks.size()), c.handled) << c.name;
        EXPECT_EQ(w.beeps(), c.beeps) << c.name;
    }
}

TEST(Click, AClosedPolylineArrivesWithItsPointsCounted) {
    ClickWorld w;
    w.tool(kPickPolyline);
    // The fifth point repeats the first, which closes the outline. It is stored and counted too,
    // so four corners arrive as phase 5.
    for (auto [x, y] : {std::pair{0, 0}, {96, 0}, {96, 96}, {0, 96}, {0, 0}}) w.at(x, y);
    ASSERT_EQ(w.clicks.size(), 1u);
    EXPECT_EQ(w.clicks[0].phase, 5);
    EXPECT_EQ(w.app.s.PickX(5), 0.0f);
    EXPECT_EQ(w.app.s.PickX(3), 96.0f);
    EXPECT_EQ(w.app.s.PickPhase, 5);  // the mode sets the next phase
}

TEST(Click, ATwentyFirstPolylinePointIsRefused) {
    ClickWorld w;
    w.tool(kPickPolyline);
    // The zigzag gives every point its own x, so none repeats its predecessor or closes the
    // outline early, and the twenty points are all accepted.
    for (int i = 0; i < 20; ++i) w.at(24.0 * i, (i % 2) * 24.0);
    EXPECT_EQ(w.app.s.PickPhase, 20);
    EXPECT_EQ(w.beeps(), 0);
    w.at(600, 600);
    EXPECT_EQ(w.app.s.PickPhase, 20);
    EXPECT_EQ(w.beeps(), 1);
    w.at(0, 0);  // not even to close it
    EXPECT_EQ(w.beeps(), 2);
    EXPECT_TRUE(w.clicks.empty());
}

TEST(Click, OtherButtonsDropThePickInProgress) {
    ClickWorld w;
    w.tool(kPickLine);
    // Moving first puts the cursor in place without making a pick, so the phase is still 0 at the
    // right click.
    w.move(48, 48);
    w.app.s.PromptText = "x";
    SakuzPick(w.app, kButtonRight);  // before the first pick: nothing but the prompt
    EXPECT_EQ(w.beeps(), 0);
    EXPECT_EQ(w.app.s.PromptText, "");
    w.at(48, 48);
    w.move(96, 96);
    SakuzPick(w.app, kButtonRight);
    EXPECT_EQ(w.beeps(), 1);
    EXPECT_EQ(w.app.s.PickPhase, 0);
    EXPECT_EQ(w.app.s.CrossShown, 0);
    // The polyline keeps its phase.
    w.tool(kPickPolyline);
    w.at(0, 0);
    w.at(48, 0);
    SakuzPick(w.app, kButtonMiddle);
    EXPECT_EQ(w.app.s.PickPhase, 2);
}

TEST(Click, WhileTheHourglassShowsMovesAndClicksDoNothing) {
    ClickWorld w;
    // With this style every left click goes straight to the mode, so an empty clicks list can only
    // come from the hourglass.
    w.tool(kPickNone);
    w.move(48, 48);
    w.fakes.ui.hourglass = true;
    w.move(96, 96);
    SakuzPick(w.app, kButtonLeft);
    EXPECT_EQ(w.app.s.CursorX, 48.0f);
    EXPECT_TRUE(w.clicks.empty());
    w.fakes.ui.hourglass = false;
    SakuzPick(w.app, kButtonLeft);
    EXPECT_EQ(w.clicks.size(), 1u);
}

TEST(Click, RoofPolylinePicksLandOnRoofPoints) {
    ClickWorld w;
    w.app.s.EditMode = kModeRoof;
    // Index 6 switches the grid off, so any shift of a pick below comes from the roof points
    // alone.
    w.app.s.PitchIndex = 6;
    YaneAryInit(w.app.s);
    // Roof coordinates are stored in tenths of a unit, x in element 1 and y in element 2: 1050
    // stands for 105.
    auto point = [&](int i, int x, int y) {
        w.app.s.Roof.DrawElem(1, i) = x;
        w.app.s.Roof.DrawElem(2, i) = y;
    };
    point(3, 1050, 1000);  // (105, 100)
    point(5, 1020, 1010);  // (102, 101): nearer to (100, 100)
    point(7, 2000, 2000);  // (200, 200)
    point(9, 2000, 2000);  // the same place, later
    w.tool(kPickPolyline);
    w.at(100, 100);
    EXPECT_EQ(w.app.s.PickX(1), 102.0f);
    EXPECT_EQ(w.app.s.PickY(1), 101.0f);
    // The offsets are 5 and 7.9, a straight distance of about 9.35, so the reach of 8 holds for
    // each axis separately and not as a circle.
    w.at(195, 207.9);  // within 8 of (200, 200)
    EXPECT_EQ(w.app.s.PickX(2), 200.0f);
    // Points 7 and 9 are equally far away; the lower index wins.
    EXPECT_EQ(roofSnapPoint(w.app.s), 7);
    point(11, 1997, 2003);  // an exact hit wins over the nearer-by-index rule
    w.app.s.CursorX = 199.7f;
    w.app.s.CursorY = 200.3f;
    EXPECT_EQ(roofSnapPoint(w.app.s), 11);
    // Only x changes. It is now 100 units from the nearest roof point, so the y that still matches
    // does not help.
    w.app.s.CursorX = 300;  // nothing within reach
    EXPECT_FALSE(roofSnapPoint(w.app.s).has_value());
}

TEST(Click, TheZoomCommandInterruptsAndGivesTheCommandBack) {
    ClickWorld w;
    ReDsp(w.app);
    w.tool(kPickLine, 5);
    w.at(48, 48);
    const float first = w.app.s.PickX(1);
    // Set to 3 to show that the pitch is not part of what comes back: it is 0 during the zoom and
    // 1 afterwards.
    w.app.s.PitchIndex = 3;
    zoomCommand(w.app);
    EXPECT_EQ(w.app.s.SavedCmd(1), 5);
    EXPECT_EQ(w.app.s.SavedCmd(3), 1);
    EXPECT_EQ(w.app.s.PitchIndex, 0);
    w.at(0, 0);
    w.at(96, 96);
    EXPECT_TRUE(w.clicks.empty());
    EXPECT_EQ(w.app.s.ViewScale, 2.0f);
    EXPECT_EQ(w.app.s.PitchIndex, 1);  // "1/2" afterwards
    EXPECT_EQ(w.app.s.InputItem, 5);
    EXPECT_EQ(w.app.s.PickPhase, 1);
    // The line's second point. The two zoom picks in between must not have overwritten its first
    // one, which the recorded click proves.
    w.at(144, 96);
    ASSERT_EQ(w.clicks.size(), 1u);
    EXPECT_EQ(w.clicks[0].p1x, first);

    // "拡  大" while a zoom box is awaited saves that command: the canvas waits for another.
    zoomCommand(w.app);
    w.at(0, 0);
    // The second call overwrites the saved item 5 with the zoom command itself, so finishing this
    // box leads back to a zoom box and not to the line tool.
    zoomCommand(w.app);
    EXPECT_EQ(w.app.s.SavedCmd(1), kItemZoomWindow);
    w.at(0, 0);
    w.at(48, 48);
    EXPECT_EQ(w.app.s.InputItem, kItemZoomWindow);
    EXPECT_EQ(w.app.s.PickStyle, kPickRect);
}

TEST(Click, ThePointerFiguresLeaveThePictureBitForBit) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        ClickWorld w;
        // A real raster replaces the fake canvas, because only pixels can show whether each figure
        // was drawn an even number of times.
        QImageCanvas picture(640, 450);
        picture.setScale(kWholeArea);
        w.app.canvas = &picture;
        DspInit(w.app);
        // Drawn after DspInit, which starts a fresh picture. The coloured areas make the figures
        // cross more than plain background.
        picture.filledBox(0, 0, 300, 200, Rgb{0, 128, 128});
        picture.circle(500, 500, 200, Rgb{0, 0, 255}, {}, {}, 1.0);
        const QImage before = picture.image().copy();
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> xs(-1100, 1700), ys(-600, 1400), action(0, 19);
        w.app.s.PickX(1) = 24;
        w.app.s.PickY(1) = 24;
        w.app.s.PickX(2) = 48;
        w.app.s.PickY(2) = 24;
        bool shown = false;
        // A random walk of moves (12 in 20), left clicks (5), right clicks, pitch changes and tool
        // changes. Figures are drawn and erased in orders no hand-written case would cover; the
        // seeds make a failure repeatable.
        for (int i = 0; i < 400; ++i) {
            int a = action(rng);
            if (a < 12) {
                w.move(xs(rng), ys(rng));
                // Without this the test would also pass if no figure were ever drawn.
                shown = shown || picture.image() != before;
            } else if (a < 17) {
                SakuzPick(w.app, kButtonLeft);
            } else if (a == 17) {
                SakuzPick(w.app, kButtonRight);
            } else if (a == 18) {
                w.app.s.PitchIndex = int(rng() % 7);
            } else {
                int style = int(rng() % 7);
                w.tool(style);
                // This style draws from picks already set. They may be changed here because tool
                // has just run Croff; changing them under a visible figure would make the erasing
                // pass miss the pixels it drew.
                if (style == kPickPlacementBox) {
                    w.app.s.PickX(1) = 30;
                    w.app.s.PickY(1) = 20;
                    w.app.s.PickX(2) = 40;
                    w.app.s.PickY(2) = 10;
                }
            }
            // Clicks on the spot repeat a point: the refusals run too.
            if (a == 16) SakuzPick(w.app, kButtonLeft);
        }
        EXPECT_TRUE(shown);
        Croff(w.app);
        EXPECT_EQ(picture.image(), before) << "seed " << seed;
        // Left in the pointer's mode, the canvas would combine the next ordinary drawing with the
        // picture instead of covering it.
        EXPECT_EQ(picture.drawMode(), DrawMode::Copy);
    }
}

TEST(Click, ThePolylineEdgesStayUntilCroff) {
    ClickWorld w;
    QImageCanvas picture(640, 450);
    picture.setScale(kWholeArea);
    w.app.canvas = &picture;
    DspInit(w.app);
    w.app.s.PitchIndex = 6;
    const QImage before = picture.image().copy();
    w.tool(kPickPolyline);
    w.at(0, 0);
    w.at(480, 0);
    w.move(480, 480);
    w.move(960, 480);  // the edge (0, 0)-(480, 0) stays
    // The middle of the fixed edge. If the second move drew that edge again, not-XOR would cancel
    // it and the background would show here.
    EXPECT_EQ(*picture.point(240, 0), (Rgb{128, 0, 0}));
    Croff(w.app);
    EXPECT_EQ(picture.image(), before);
    // After a drawing the figures are forgotten with the picture.
    w.move(100, 100);
    DspInit(w.app);
    const QImage cleared = picture.image().copy();
    // Must draw nothing. The figure went with the old picture, so an erasing pass now would put it
    // onto the cleared one.
    Croff(w.app);
    EXPECT_EQ(picture.image(), cleared);
}

}  // namespace
