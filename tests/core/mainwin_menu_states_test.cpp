// Menu state transitions of the main window: start-up, ZMset0 / ZMset1, palettes, set chosen.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

#include "common/files.h"

#include "core/click_dispatch.h"
#include "core/menu_states.h"
#include "support/test_app.h"

using namespace brak;

namespace {

// Follows the enabled, checked and visible states of the main window's menus from start-up through
// the choice of a set to the opening and closing of palettes. SetUp gives each test the state of a
// window just loaded with no drawing chosen. The tests then call the transition functions
// directly, without MainCommands, and read the result from app.main and app.s. The transitions
// build on the state before them: an item that one of them leaves alone keeps its earlier value,
// which several tests check on Fmenu15.
struct MenuStates : ::testing::Test {
    testing_support::TestApp t;
    App& app = t.app;
    void SetUp() override {
        mainWindowLoadState(app);
        disableDrawingMenus(app);
    }
    bool on(const char* item) const { return app.main.isEnabled(item); }
};

const char* const kAlwaysOn[] = {"Smenu1", "Smenu3", "Smenu4", "Hmenu1", "Hmenu2", "Hmenu3"};
// The items that need a drawing. Fmenu1 and Fmenu14 are left out on purpose, because they have to
// work before a set is chosen.
const char* const kDrawingItems[] = {"Fmenu2", "Fmenu3", "Fmenu11", "Fmenu12", "Fmenu13",
                                     "Emenu1", "Emenu2", "Emenu3",  "Emenu4",  "Vmenu2",
                                     "Vmenu3", "Vmenu4", "Vmenu5",  "Vmenu6",  "Vmenu7",
                                     "Vmenu8", "Pmenu1", "Pmenu2",  "Fmenu15"};

}  // namespace

TEST_F(MenuStates, StartLeavesOnlyTheSetChoiceTheEndToolsAndHelp) {
    EXPECT_TRUE(on("Fmenu1"));
    EXPECT_TRUE(on("Fmenu14"));
    for (const char* item : kAlwaysOn) EXPECT_TRUE(on(item)) << item;
    for (const char* item : kDrawingItems) EXPECT_FALSE(on(item)) << item;
    // The item is there at the start but greyed, unlike Smenu2, which is hidden as well.
    EXPECT_TRUE(app.main.visible["Fmenu17"]);
    EXPECT_FALSE(app.main.enabled["Fmenu17"]);
    EXPECT_FALSE(app.main.visible["Smenu2"]);
    EXPECT_FALSE(on("Smenu2"));
    EXPECT_TRUE(on("Command1(0)"));
    // Only button 0 works without a set; the other thirteen wait for one.
    for (int i = 1; i <= 13; ++i) EXPECT_FALSE(on(launcherButtonName(i).c_str())) << i;
    EXPECT_TRUE(launcherShown(app));
    EXPECT_EQ(app.s.CurFloor, 1);
    EXPECT_EQ(app.main.Label2_5, "");
}

TEST_F(MenuStates, ChoosingASetOpensTheDrawingsOutputsAndLauncher) {
    QTemporaryDir dir;
    const std::string appDir = dir.path().toStdString() + "/";
    app.s.AppDir = appDir;
    // 3D-CG作成 and its launcher button (8) follow whether the renderer is there: without it
    // they could only say it is missing.
    for (const char* renderer : {"", "VRENTHS.EXE", "vrent.exe"}) {
        SCOPED_TRACE(renderer);
        // The first pass has an empty name and writes no file, so it stands for a folder without a
        // renderer. The file needs some content, as an empty one does not count.
        if (*renderer) std::ofstream(appDir + renderer) << "x";
        // Turns off what the pass before enabled, so that each result comes from this pass alone.
        disableDrawingMenus(app);
        setChosenMenus(app);
        for (const char* item : {"Fmenu2", "Fmenu3", "Fmenu11", "Pmenu1", "Pmenu2"})
            EXPECT_TRUE(on(item)) << item;
        for (const char* item : {"Fmenu12", "Fmenu13", "Emenu1", "Vmenu2"})
            EXPECT_FALSE(on(item)) << item;
        // Button 8 is on only when this pass has a renderer, the others in every pass. In the
        // first pass *renderer is the closing zero of the empty string and counts as false.
        for (int i = 1; i <= 13; ++i)
            EXPECT_EQ(on(launcherButtonName(i).c_str()), i != 8 || *renderer) << i;
        EXPECT_EQ(on("Fmenu15"), *renderer != 0);
        if (*renderer) {
            EXPECT_EQ(renderProgram(appDir), std::optional<std::string>(appDir + renderer));
            // Removed so that the next pass finds only its own renderer.
            vb::fs::remove(appDir + renderer);
        }
    }
    // An empty file is no renderer.
    std::ofstream(appDir + "VRENT.EXE");
    EXPECT_FALSE(renderProgram(appDir));
}

TEST_F(MenuStates, NewSetDialogFollowsWhetherASetIsNamedButLeaves3dcgAlone) {
    newSetMenus(app, true);
    EXPECT_TRUE(on("Fmenu2"));
    EXPECT_TRUE(on("Pmenu2"));
    // SetUp left this item off, and naming a set must not turn it on.
    EXPECT_FALSE(on("Fmenu15"));
    newSetMenus(app, false);
    EXPECT_FALSE(on("Fmenu2"));
    EXPECT_FALSE(on("Pmenu1"));
}

TEST_F(MenuStates, ZMset0ThenZMset1LeavesSavingEditAndViewOffEvenAfterAPalette) {
    setChosenMenus(app);
    app.main.enabled["Fmenu15"] = true;  // as with a renderer in the program folder
    // A prompt and a message left from the mode before; opening the palette has to clear both.
    app.main.Msg = "◎始点を指示して下さい｡";
    app.s.PromptText = "x";
    paletteOpened(app, kModePlan);
    EXPECT_EQ(app.s.PaletteKind, kPaletteHeim);
    EXPECT_EQ(app.s.CloseOk, 0);
    EXPECT_TRUE(app.main.checked["Fmenu21"]);
    EXPECT_EQ(app.main.Msg, "");
    EXPECT_EQ(app.s.PromptText, "");
    for (const char* item : {"Fmenu1", "Fmenu3", "Fmenu14", "Pmenu1", "Pmenu2", "Fmenu11"})
        EXPECT_FALSE(on(item)) << item;
    for (const char* item : {"Fmenu2", "Fmenu12", "Fmenu13", "Emenu1", "Emenu2", "Emenu3", "Emenu4",
                             "Vmenu2", "Vmenu3", "Vmenu6", "Vmenu7", "Vmenu8"})
        EXPECT_TRUE(on(item)) << item;
    EXPECT_FALSE(on("Vmenu4"));
    EXPECT_TRUE(on("Fmenu15")) << "3D-CG stays as it was";

    // Closing does not return to the state before the palette opened item by item: the choice of
    // sets, drawings and outputs comes back, while saving, editing and view go off.
    paletteClosed(app, kModePlan);
    EXPECT_FALSE(app.main.checked["Fmenu21"]);
    for (const char* item :
         {"Fmenu1", "Fmenu2", "Fmenu3", "Fmenu14", "Pmenu1", "Pmenu2", "Fmenu11"})
        EXPECT_TRUE(on(item)) << item;
    for (const char* item : {"Fmenu12", "Fmenu13", "Emenu1", "Emenu2", "Emenu3", "Emenu4", "Vmenu2",
                             "Vmenu3", "Vmenu4", "Vmenu5", "Vmenu6", "Vmenu7", "Vmenu8"})
        EXPECT_FALSE(on(item)) << item;
}

TEST_F(MenuStates, EachPaletteEnablesItsOwnItems) {
    struct Case {
        int mode;
        std::vector<const char*> onItems, offItems;
        const char* checked;
    };
    const Case cases[] = {
        {kModeRooms, {"Fmenu2", "Emenu4", "Vmenu8"}, {"Emenu1", "Vmenu4"}, "Fmenu20"},
        {kModeSymbols, {"Fmenu2", "Vmenu6"}, {"Emenu2", "Vmenu5"}, "Fmenu23"},
        {kModeRoof, {"Fmenu2", "Vmenu7"}, {"Vmenu8", "Emenu1"}, "Fmenu24"},
        {kModeElevation, {"Fmenu12", "Vmenu4", "Vmenu5"}, {"Fmenu2", "Vmenu2", "Vmenu6"}, nullptr},
        {kModeDetail, {"Fmenu13", "Vmenu2", "Vmenu3"}, {"Fmenu2", "Vmenu4", "Vmenu8"}, nullptr},
    };
    for (const Case& c : cases) {
        // Called again by hand because all cases share one fixture; otherwise items enabled by one
        // palette would carry over into the next case.
        SetUp();
        paletteOpened(app, c.mode);
        EXPECT_EQ(app.s.PaletteKind, paletteKindOf(c.mode));
        for (const char* item : c.onItems) EXPECT_TRUE(on(item)) << c.mode << " " << item;
        for (const char* item : c.offItems) EXPECT_FALSE(on(item)) << c.mode << " " << item;
        // The elevation and the detail have no menu item to mark, so their entry is null and must
        // not be used as a key.
        if (c.checked) {
            EXPECT_TRUE(app.main.checked[c.checked]) << c.mode;
        }
        paletteClosed(app, c.mode);
        if (c.checked) {
            EXPECT_FALSE(app.main.checked[c.checked]) << c.mode;
        }
    }
}

TEST_F(MenuStates, FloorLabelsInTheirThreeForms) {
    // 98.875 is exact in binary, so this is a true half, and the label must show it as 98.88.
    // Floor 1 has no area set and shows 0.00.
    app.s.FloorArea(2) = 98.875f;
    EXPECT_EQ(planFloorLabel(app, 2), " 2階 98.88㎡");
    EXPECT_EQ(planFloorLabel(app, 1), " 1階 0.00㎡");
    EXPECT_EQ(elevationFaceLabel(3), " 3面");
    EXPECT_EQ(detailFloorLabel(4), " 4階 ");
}

TEST_F(MenuStates, ChangesAreAnnouncedToTheWindow) {
    int calls = 0;
    app.onMainStateChanged = [&] { ++calls; };
    ZMset0(app);
    ZMset1(app);
    showLauncher(app, false);
    // Three transitions, three calls: a change that is not announced would leave the window
    // showing old menu states.
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(launcherShown(app));
}

// A mode change with a pick half made leaves no distance of the last mode in the readouts: they
// show the cursor's place at once, before the pointer moves.
TEST_F(MenuStates, AModeChangeShowsTheCursorsPlaceInTheReadouts) {
    app.s.CanvasOpen = 1;
    app.s.ModuleMm = 960;  // ten millimetres a canvas unit
    app.s.CursorX = 30;
    app.s.CursorY = 40;
    app.s.PickPhase = 1;
    app.s.PickX(1) = 10;
    app.s.PickY(1) = 10;
    showReadouts(app, pointerReadouts(app.s));
    // From the pick at 10, 10 to the cursor at 30, 40 is 20 by 30 units, or 200 by 300 mm. The
    // root of 130000 is 360.55, shown without its fraction.
    ASSERT_EQ(app.main.Label2_4, "360");
    paletteOpened(app, kModeRooms);
    EXPECT_EQ(app.main.Label2_2, "300");
    EXPECT_EQ(app.main.Label2_3, "400");
    // With the pick dropped there is no start point to measure from, so the distance is 0 while
    // the other two show the cursor, 30 and 40 units at 10 mm each.
    EXPECT_EQ(app.main.Label2_4, "0");
}
