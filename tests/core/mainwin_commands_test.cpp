// Mode entry guards and the View, Edit, Tools and Help commands of the main window.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "common/files.h"
#include "core/commands.h"
#include "core/menu_states.h"
#include "core/view.h"
#include "support/test_app.h"

using namespace brak;

namespace {

// Drives MainCommands by menu item names and launcher numbers and checks which calls come out, in
// which order, and what state they leave. The fixture's hooks write to log, while the drawing
// window's own calls are recorded here in calls. The open and close hooks set CanvasOpen, and that
// decides whether the drawingWindow hook hands out this recorder or null. SetUp brings the menus
// to their start state before it wires the hooks. Tests that enter a mode first clear the log
// afterwards, so that only the command under test is compared.
struct RecordingDrawing : DrawingWindowCommands {
    std::vector<std::string> calls;
    // Runs in the middle of the bitmap command, so a test can see state that the command puts back
    // before it returns.
    std::function<void()> onBmpSaku;
    void SakuzOpen() override { calls.push_back("SakuzOpen"); }
    void DspInit() override { calls.push_back("DspInit"); }
    void ReDsp() override { calls.push_back("ReDsp"); }
    void Croff() override { calls.push_back("Croff"); }
    void BmpSaku() override {
        calls.push_back("BmpSaku");
        if (onBmpSaku) onBmpSaku();
    }
};

// The order of the members matters: app and s refer into t, and c is built from app, so t has to
// come first. Hooks that SetUp leaves out, such as openFileDialog and saveAndEnd, stay empty until
// a test sets them.
struct Commands : ::testing::Test {
    testing_support::TestApp t;
    App& app = t.app;
    AppState& s = t.app.s;
    RecordingDrawing drawing;
    std::vector<std::string> log;
    // The answer of the loadPlanSet hook; false plays a drawing set that could not be read.
    bool loadSucceeds = true;
    MainCommands c{app, {}};

    void SetUp() override {
        mainWindowLoadState(app);
        disableDrawingMenus(app);
        CommandHooks& h = c.hooks;
        // Setting CanvasOpen is part of the hook's job: without it drawingWindow would go on
        // returning null and no drawing call would be recorded.
        h.sakuzOpen = [this] {
            log.push_back("SakuzOpen");
            s.CanvasOpen = 1;
        };
        h.sakuzClose = [this] {
            log.push_back("SakuzClose");
            s.CanvasOpen = 0;
        };
        h.drawingWindow = [this]() -> DrawingWindowCommands* {
            return s.CanvasOpen ? &drawing : nullptr;
        };
        h.loadPlanSet = [this] {
            log.push_back("ZumenRead " + std::to_string(s.ReqCode));
            return loadSucceeds;
        };
        // Modes 0 to 4 are the plan modes that have a palette. The hooks call the real
        // paletteOpened and paletteClosed, so menu marks and CloseOk change as a palette changes
        // them. The lambdas outlive the loop and therefore hold mode by value.
        for (int mode = 0; mode <= 4; ++mode) {
            h.palettes[static_cast<size_t>(mode)].open = [this, mode] {
                log.push_back("open " + std::to_string(mode));
                paletteOpened(app, mode);
            };
            h.palettes[static_cast<size_t>(mode)].close = [this, mode] {
                log.push_back("close " + std::to_string(mode));
                paletteClosed(app, mode);
            };
        }
        // The floor is written as it stands at the moment of the call, which shows whether the
        // command changed CurFloor before or after asking for the redraw.
        h.planRedraw = [this] { log.push_back("PlanRedraw " + std::to_string(s.CurFloor)); };
        h.yaneAryInit = [this] { log.push_back("YaneAryInit"); };
        h.selectFirstPlanTool = [this] { log.push_back("Option1(0)"); };
        h.rituMenu = [this] { log.push_back("RituMenu " + app.main.Label2_5); };
        h.hsMenu = [this] { log.push_back("HSMenu"); };
        h.openPlotWindow = [this] { log.push_back("FormPlot"); };
        h.plotList = [this] { log.push_back("PlotList"); };
        h.hsOutPrep = [this] { log.push_back("HSOutPrep"); };
        h.ghostFloorDraw = [this] { log.push_back("Ghost " + std::to_string(s.CurFloor)); };
        h.yaneOverlay = [this] { log.push_back("YaneOverlay"); };
        h.rituDsp = [this] { log.push_back("RituDsp " + std::to_string(s.CurFloor)); };
        h.hsDsp = [this] { log.push_back("HSDsp " + std::to_string(s.CurFloor)); };
        h.heimInput = [this] { log.push_back("HeimInput " + std::to_string(s.InputItem)); };
        h.roofHeightsShown = [this](const std::string& v) { log.push_back("roof " + v); };
        h.cgPanelBoxesShown = [this](const std::array<std::string, 4>& b) {
            log.push_back("cg " + b[0] + " " + b[1] + " " + b[2] + " " + b[3]);
        };
    }
    using Log = std::vector<std::string>;
};

}  // namespace

TEST_F(Commands, PlanInputFromTheLauncherLoadsOnceAndShowsTheFirstTool) {
    // Leftovers that entering the plan has to clear away: a pick coordinate, an element table with
    // room for only 10 entries, and a floor other than the first. Afterwards the pick is 0, the
    // table reaches kPlanElemLimit and the floor is 1.
    s.PickY(2) = 7;
    s.PlanElem.ReDim({{1, 9}, {1, 5}, {1, 10}});
    s.CurFloor = 3;
    c.launcher(2);
    EXPECT_EQ(log, (Log{"SakuzOpen", "ZumenRead 0", "open 0", "Option1(0)", "PlanRedraw 1"}));
    EXPECT_EQ(drawing.calls, (std::vector<std::string>{"DspInit"}));
    EXPECT_EQ(s.EditMode, kModePlan);
    EXPECT_EQ(s.CurFloor, 1);
    EXPECT_EQ(s.PickY(2), 0);
    EXPECT_EQ(s.PlanElem.UBound(3), kPlanElemLimit);
    EXPECT_EQ(s.KigoElem.UBound(3), kKigoElemLimit);
    EXPECT_FALSE(launcherShown(app));
    EXPECT_TRUE(app.main.enabled["Fmenu17"]);
    EXPECT_TRUE(app.main.checked["Fmenu21"]);

    log.clear();
    c.run("Fmenu21");
    EXPECT_TRUE(log.empty()) << "the active mode again does nothing";
    EXPECT_EQ(t.fakes.messages.beeps, 0);
}

// The canvas opens before the set is loaded, so a failed load has to close it again and leave the
// mode, the launcher and the floor label as they were.
TEST_F(Commands, NoEditorOpensOnAFailedLoad) {
    loadSucceeds = false;
    c.launcher(2);
    EXPECT_EQ(log, (Log{"SakuzOpen", "ZumenRead 0", "SakuzClose"}));
    EXPECT_EQ(s.EditMode, kModeNone);
    EXPECT_TRUE(launcherShown(app));
    EXPECT_EQ(s.CanvasOpen, 0);
    EXPECT_EQ(app.main.Label2_5, "") << "no floor label for a drawing that did not open";
}

TEST_F(Commands, SwitchingPlanModesSwapsPalettesWithoutReloading) {
    c.run("Fmenu21");
    s.CurFloor = 2;
    // Drops the calls of the first entry. What follows must show no ZumenRead, because the set is
    // already in memory, and the redraw must still be on floor 2.
    log.clear();
    c.run("Fmenu20");
    EXPECT_EQ(log, (Log{"close 0", "open 1", "PlanRedraw 2"}));
    EXPECT_EQ(s.EditMode, kModeRooms);
    EXPECT_EQ(s.CloseOk, 0) << "the new palette reset it after the old closed silently";
    log.clear();
    // The roof mode needs YaneAryInit as well; it runs after the old palette has closed and before
    // the new one opens.
    c.run("Fmenu24");
    EXPECT_EQ(log, (Log{"close 1", "YaneAryInit", "open 4", "PlanRedraw 2"}));
}

TEST_F(Commands, PlanCommandsBeepInOtherModesAndChangeNothing) {
    for (int mode : {kModeElevation, kModeDetail, kModePlotStandard, kModeDxfDetail}) {
        s.EditMode = mode;
        for (const char* item : {"Fmenu20", "Fmenu21", "Fmenu22", "Fmenu23", "Fmenu24"})
            c.run(item);
        EXPECT_EQ(s.EditMode, mode);
    }
    // Four modes with five plan items each give 20 beeps, one for each refused command.
    EXPECT_EQ(t.fakes.messages.beeps, 4 * 5);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(launcherShown(app));
}

TEST_F(Commands, AModeWithoutItsEditorDoesNothing) {
    // Emptying the entry removes the open and the close hook together. A command whose hook is
    // missing must stop before it sets the mode or hides the launcher, or the user would be left
    // in a mode without an editor.
    c.hooks.palettes[kModeFittings] = {};
    c.hooks.rituMenu = nullptr;
    c.hooks.openPlotWindow = nullptr;
    c.run("Fmenu22");
    c.run("Fmenu3");
    c.run("Pmenu11");
    c.run("Fmenu1");  // no drawing-set dialog wired
    EXPECT_EQ(s.EditMode, kModeNone);
    EXPECT_TRUE(launcherShown(app));
    EXPECT_TRUE(log.empty());
}

TEST_F(Commands, ElevationAndDetailOnlyFromTheLauncher) {
    c.run("Fmenu3");
    // The hook logs the label it finds, so this also proves that the face label is set before the
    // menu opens. The second blank belongs to the label " 1面".
    EXPECT_EQ(log, (Log{"RituMenu  1面"}));
    EXPECT_EQ(s.EditMode, kModeElevation);
    log.clear();
    c.run("Fmenu11");
    EXPECT_TRUE(log.empty());
    // Resets the mode by hand. While the elevation was active the same item did nothing, and now
    // it opens the detail.
    s.EditMode = kModeNone;
    c.run("Fmenu11");
    EXPECT_EQ(log, (Log{"HSMenu"}));
    EXPECT_EQ(s.EditMode, kModeDetail);
}

TEST_F(Commands, OutputsSetTheirModeAndPrepareTheSheet) {
    struct Case {
        const char* item;
        int mode;
        const char* prep;
    };
    for (const Case& k : {Case{"Pmenu11", 90, "PlotList"}, Case{"Pmenu21", 91, "PlotList"},
                          Case{"Pmenu12", 92, "HSOutPrep"}, Case{"Pmenu22", 93, "HSOutPrep"}}) {
        log.clear();
        // The output before this one hid the launcher, so it is shown again for each case.
        // EditMode is not reset and still holds the mode of the last output.
        showLauncher(app, true);
        c.run(k.item);
        EXPECT_EQ(s.EditMode, k.mode);
        // The plot window opens first and the sheet is prepared after it.
        EXPECT_EQ(log, (Log{"FormPlot", k.prep}));
        EXPECT_FALSE(launcherShown(app));
    }
}

TEST_F(Commands, SetChoiceErasesTheRubberBandAndOpensTheDialog) {
    c.hooks.openFileDialog = [this] { log.push_back("FormFile"); };
    // With this setting empty the command would go to the environment settings instead, as the
    // next test shows.
    s.EnvSetting(1) = "/data/";
    s.CanvasOpen = 1;
    // A pick half made: the command has Croff take the rubber band off the canvas and sets the
    // phase back to 0 before the dialog comes up.
    s.PickPhase = 2;
    c.run("Fmenu1");
    EXPECT_EQ(drawing.calls, (std::vector<std::string>{"Croff"}));
    EXPECT_EQ(s.PickPhase, 0);
    EXPECT_EQ(log, (Log{"FormFile"}));
    EXPECT_FALSE(launcherShown(app));
}

// 環境設定 left with Esc on the first start: no data folder, so no set can be listed or made.
// ファイル名設定 says what to do and opens 環境設定; the launcher stays.
TEST_F(Commands, SetChoiceWithoutADataFolderOpensTheEnvironmentSettingsFirst) {
    c.hooks.openFileDialog = [this] { log.push_back("FormFile"); };
    c.hooks.openEnvSettings = [this] { log.push_back("FormPRset"); };
    s.EnvSetting(1).clear();
    showLauncher(app, true);
    c.run("Fmenu1");
    EXPECT_EQ(log, (Log{"FormPRset"}));
    ASSERT_FALSE(t.fakes.messages.shown.empty());
    EXPECT_EQ(t.fakes.messages.shown.back().text,
              "作図データの保存場所が設定されていません。\r\n環境設定で作図データ保存場所を設定して"
              "下さい。");
    EXPECT_TRUE(launcherShown(app));
}

TEST_F(Commands, FloorMovesStopAtTheLimitsSilently) {
    c.run("Fmenu21");
    // Sets the floor count to 3, the upper limit for the moves below. Vmenu2 goes up and Vmenu3
    // down; Vmenu6 and Vmenu7 draw the floor above and the floor below as a ghost.
    s.PlanSetting(9) = 3;
    s.FloorArea(2) = 50.5f;
    log.clear();
    c.run("Vmenu3");  // on floor 1
    c.run("Vmenu7");
    EXPECT_TRUE(log.empty());
    c.run("Vmenu2");
    EXPECT_EQ(s.CurFloor, 2);
    EXPECT_EQ(app.main.Label2_5, " 2階 50.50㎡");
    // This step reaches floor 3. The next one, and the ghost of a floor above, must then do
    // nothing, without a beep.
    c.run("Vmenu2");
    log.clear();
    c.run("Vmenu2");
    c.run("Vmenu6");
    EXPECT_EQ(s.CurFloor, 3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(t.fakes.messages.beeps, 0);
}

TEST_F(Commands, GhostFloorLeavesTheCurrentFloorAndLabel) {
    c.run("Fmenu21");
    c.run("Vmenu2");
    std::string label = app.main.Label2_5;
    log.clear();
    c.run("Vmenu6");
    c.run("Vmenu7");
    // The hook sees the neighbour in CurFloor: from floor 2 it logs 3 for the one above and 1 for
    // the one below. The command therefore changes CurFloor for the drawing and has to put 2 back
    // afterwards.
    EXPECT_EQ(log, (Log{"Ghost 3", "Ghost 1"}));
    EXPECT_EQ(s.CurFloor, 2);
    EXPECT_EQ(app.main.Label2_5, label);
}

TEST_F(Commands, RoofModeShowsTheNewFloorsEaveHeight) {
    c.run("Fmenu24");
    log.clear();
    c.run("Vmenu2");
    EXPECT_EQ(log, (Log{"PlanRedraw 2", "roof 6000"}));
    c.run("Vmenu8");
    // The count is still the two entries of the floor move, so Vmenu8 called neither the overlay
    // nor a redraw.
    EXPECT_EQ(log.size(), 2u) << "no roof overlay in the roof mode";
}

TEST_F(Commands, CgPanelHeightsFollowTheFloor) {
    c.run("Fmenu23");
    c.run("Vmenu2");
    // Set only after the move up to floor 2, so that the move down is the one step worked out from
    // these values.
    s.InputItem = 18;
    s.PlanSetting(1) = 500;
    s.PlanSetting(2) = 3000;
    log.clear();
    c.run("Vmenu3");
    // The boxes show heights without the 500 of PlanSetting(1), and CgPanelInput holds them with
    // it: 3000 + 500 = 3500 for the first two, 0 + 500 = 500 for the others.
    EXPECT_EQ(log, (Log{"PlanRedraw 1", "cg 3000 3000 0 0"}));
    EXPECT_EQ(s.CgPanelInput(1), 3500);
    EXPECT_EQ(s.CgPanelInput(2), 3500);
    EXPECT_EQ(s.CgPanelInput(3), 500);
    EXPECT_EQ(s.CgPanelInput(4), 500);
}

TEST_F(Commands, FacesAndDetailedFloorsMoveInTheirModes) {
    c.run("Fmenu3");
    log.clear();
    c.run("Vmenu5");
    c.run("Vmenu2");
    EXPECT_TRUE(log.empty());
    // Four presses from face 1 make only three moves, to 2, 3 and 4; the last press finds no
    // further face and draws nothing.
    for (int i = 0; i < 4; ++i) c.run("Vmenu4");
    EXPECT_EQ(s.CurFloor, 4);
    EXPECT_EQ(app.main.Label2_5, " 4面");
    EXPECT_EQ(log, (Log{"RituDsp 2", "RituDsp 3", "RituDsp 4"}));

    s.EditMode = kModeDetail;
    // Back to the first floor, since the elevation used the same CurFloor for its face number and
    // left it at 4.
    s.CurFloor = 1;
    log.clear();
    c.run("Vmenu2");
    EXPECT_EQ(log, (Log{"HSDsp 2"}));
    EXPECT_EQ(app.main.Label2_5, " 2階 ");
}

TEST_F(Commands, DamagedFloorCountNeverLeavesTheTables) {
    c.run("Fmenu21");
    // A floor count as a damaged file could give it. Ten steps up must stop at 5 whatever this
    // says, since CurFloor is used as an index into the floor tables.
    s.PlanSetting(9) = 40;
    for (int i = 0; i < 10; ++i) c.run("Vmenu2");
    EXPECT_EQ(s.CurFloor, 5);
    c.run("Vmenu6");
    EXPECT_EQ(s.CurFloor, 5);
}

TEST_F(Commands, FloorCopyAndMirrorsRestoreTheToolAndBeepOnce) {
    s.InputItem = 7;
    c.run("Emenu1");
    c.run("Emenu2");
    c.run("Emenu3");
    // Each command runs through heimInput with its own number in InputItem, 45, 44 or 43, and then
    // redraws. The 7 set above has to return afterwards, or the next click would go to the wrong
    // tool.
    EXPECT_EQ(log, (Log{"HeimInput 45", "PlanRedraw 1", "HeimInput 44", "PlanRedraw 1",
                        "HeimInput 43", "PlanRedraw 1"}));
    EXPECT_EQ(s.InputItem, 7);
    EXPECT_EQ(t.fakes.messages.beeps, 3);
}

TEST_F(Commands, BitmapOfARegionToolUsesTheVisibleDrawing) {
    c.run("Fmenu23");
    s.InputItem = 60;
    s.PickPhase = 1;
    int during = -1;
    drawing.onBmpSaku = [&] { during = s.InputItem; };
    // Entering the mode has already recorded calls on the drawing window; they are dropped here.
    drawing.calls.clear();
    c.run("Emenu4");
    EXPECT_EQ(drawing.calls, (std::vector<std::string>{"Croff", "BmpSaku"}));
    // While the bitmap is made, InputItem is 1 instead of the region tool's 60, and 60 is back
    // once the command ends. The rubber band goes first, so that it is not on the canvas when the
    // bitmap is made.
    EXPECT_EQ(during, 1);
    EXPECT_EQ(s.InputItem, 60);
    EXPECT_EQ(s.PickPhase, 0);
}

TEST_F(Commands, PaintProgramTriesTheEditionsInOrder) {
    QTemporaryDir dir;
    s.AppDir = dir.path().toStdString() + "/";
    c.run("Smenu3");
    EXPECT_TRUE(t.fakes.processes.starts.empty()) << "no edition present: nothing";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // command looks for it.
    std::ofstream(s.AppDir + "pennwyl") << "x";
    std::ofstream(s.AppDir + "Pennwyv.EXE") << "x";
    c.run("Smenu3");
    // The first edition starts, so the second one is not tried although it is there too.
    ASSERT_EQ(t.fakes.processes.starts.size(), 1u);
    EXPECT_EQ(t.fakes.processes.starts[0].program, s.AppDir + "pennwyl");
    EXPECT_TRUE(t.fakes.processes.starts[0].arguments.empty());
    // Now every start fails, so both editions are tried in turn; even then no message is shown.
    t.fakes.processes.result = false;  // cannot be started: the next is tried
    t.fakes.processes.starts.clear();
    c.run("Smenu3");
    ASSERT_EQ(t.fakes.processes.starts.size(), 2u);
    EXPECT_EQ(t.fakes.processes.starts[1].program, s.AppDir + "Pennwyv.EXE");
    EXPECT_TRUE(t.fakes.messages.shown.empty());
}

TEST_F(Commands, PaintProgramIsFoundWhereTheBitmapCommandFindsIt) {
    // An edition installed beside the programs, not in the program folder: the launcher's
    // "ぺいんと起動" starts it as the drawing bitmap's launch does.
    QTemporaryDir dir, installed;
    s.AppDir = dir.path().toStdString() + "/";
    // The program folder stays empty, so the edition can only be found through this list.
    drawingWindowState(t.app).programFolders = {installed.path().toStdString()};
    std::ofstream(installed.path().toStdString() + "/Pennwyl") << "x";
    c.run("Smenu3");
    ASSERT_EQ(t.fakes.processes.starts.size(), 1u);
    EXPECT_EQ(t.fakes.processes.starts[0].program, installed.path().toStdString() + "/Pennwyl");
}

// The help opens the help file when it is there, else the help pages of its name: those of the
// installed resources, else the copy a first start left in the program folder; with none,
// nothing opens.
TEST_F(Commands, HelpOpensTheHelpFileElseThePagesOfItsName) {
    QTemporaryDir dir, resources;
    s.AppDir = dir.path().toStdString() + "/";
    s.HelpPath = s.AppDir + "Morvanepro.chm";
    c.helpResources = resources.path().toStdString();
    auto page = [](const std::string& folder) {
        vb::fs::create_directories(folder + "/help/Morvanepro");
        std::ofstream(folder + "/help/Morvanepro/index.html") << "<html></html>";
        return folder + "/help/Morvanepro/index.html";
    };
    c.run("Hmenu1");
    EXPECT_TRUE(t.fakes.desktop.opened.empty());
    // With both copies of the pages present, the first run below must choose the installed one.
    // Removing that leaves the copied one, and the help file, once it exists, goes before any
    // pages.
    const std::string copied = page(dir.path().toStdString());
    const std::string installed = page(c.helpResources);
    std::ofstream(resources.path().toStdString() + "/help/Vrol.html") << "x";  // another name's
    c.run("Hmenu1");
    vb::fs::remove(installed);
    c.run("Hmenu1");
    // HelpPath spells this name in mixed case. The file must be found all the same and be opened
    // under the spelling it has on disk.
    std::ofstream(s.AppDir + "MORVANEPRO.CHM") << "x";
    c.run("Hmenu1");
    EXPECT_EQ(t.fakes.desktop.opened,
              (std::vector<std::string>{installed, copied, s.AppDir + "MORVANEPRO.CHM"}));
}

// Without a web address set, the home-page item says where one is set, and opens nothing.
TEST_F(Commands, HomePageTakesOnlyAWebAddress) {
    // Each entry fails in its own way: empty, another scheme, a plain path, no host after the
    // scheme, a blank inside the address, or a program option. Only complete http and https
    // addresses may reach the desktop.
    const char* const bad[] = {
        "",        "file:///etc/passwd",    "javascript:alert(1)", "/usr/bin/xterm",
        "http://", "https://exa mple.com/", "ftp://example.com/",  "--help"};
    for (const char* address : bad) {
        c.homePageAddress = address;
        c.run("Hmenu3");
    }
    EXPECT_TRUE(t.fakes.desktop.opened.empty());
    ASSERT_EQ(t.fakes.messages.shown.size(), std::size(bad));
    // With an empty folder name the search below would also match a message that gives the bare
    // file name.
    ASSERT_FALSE(s.AppDir.empty());
    for (const auto& m : t.fakes.messages.shown) {
        EXPECT_EQ(m.text, noHomePageMessage(s.AppDir));
        EXPECT_NE(m.text.find(s.AppDir + "HomePage.txt"), std::string::npos);
    }
    t.fakes.messages.shown.clear();
    c.homePageAddress = "https://www.example.co.jp/";
    c.run("Hmenu3");
    EXPECT_EQ(t.fakes.desktop.opened, (std::vector<std::string>{"https://www.example.co.jp/"}));
    EXPECT_TRUE(t.fakes.messages.shown.empty());
}

TEST_F(Commands, HomePageSettingIsReadFromTheProgramFolder) {
    QTemporaryDir dir;
    std::string appDir = dir.path().toStdString() + "/";
    EXPECT_EQ(readHomePageSetting(appDir), "");
    // The blanks and the line end around the address must go, as an address containing a blank is
    // refused.
    std::ofstream(appDir + "HomePage.txt") << "  http://example.com/koval  \r\n";
    EXPECT_EQ(readHomePageSetting(appDir), "http://example.com/koval");
    // Opening the stream again replaces the old content. An address that is not a web address
    // reads as empty, just like a missing file.
    std::ofstream(appDir + "HomePage.txt") << "file:///etc/passwd\r\n";
    EXPECT_EQ(readHomePageSetting(appDir), "");
}

TEST_F(Commands, DialogsAndSavingGoThroughTheirHooks) {
    for (const char* item :
         {"Smenu1", "Smenu4", "Hmenu2", "Fmenu12", "Fmenu13", "Fmenu15", "Fmenu17"})
        EXPECT_TRUE(c.run(item)) << item;  // unwired: harmless
    c.hooks.openEnvSettings = [this] { log.push_back("FormPRset"); };
    c.hooks.openDataManager = [this] { log.push_back("FormData"); };
    c.hooks.showAbout = [this] { log.push_back("frmAbout"); };
    c.hooks.saveAndEnd = [this] { log.push_back("save+end"); };
    c.hooks.start3dcg = [this] { log.push_back("3dcg"); };
    c.run("Smenu1");
    c.run("Smenu4");
    c.run("Hmenu2");
    c.run("Fmenu12");
    c.launcher(8);
    EXPECT_EQ(log, (Log{"FormPRset", "FormData", "frmAbout", "save+end", "3dcg"}));
    // The return value tells whether the item is known, not whether something happened: the
    // unwired items above gave true, an unknown name gives false.
    EXPECT_FALSE(c.run("Nomenu"));
}
