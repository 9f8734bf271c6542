// The main window's commands: mode entry, Edit, View, Tools and Help menus.
#include "core/commands.h"

#include <QString>
#include <QUrl>
#include <algorithm>
#include <map>

#include "common/files.h"
#include "common/program_resources.h"
#include "common/steps.h"
#include "common/vb_format.h"
#include "common/vb_text.h"
#include "core/drawing_bitmap.h"
#include "core/menu_states.h"
#include "core/view.h"

namespace brak {

namespace {

// Carries out the commands of the main window by name. Menu items and launcher buttons both end in
// run, whose table leads to a method or straight to a hook. The methods check the edit mode,
// change EditMode, CurFloor or InputItem in AppState and leave windows, loading and drawing to the
// hooks, which read that state; it must therefore be set before a hook is called. A hook that is
// not set is skipped or makes its command do nothing.
void call(const std::function<void()>& f) {
    if (f) f();
}

// Restores a value when the scope ends, also when a hook throws.
template <class T>
struct Restore {
    // Holds a reference, so the value must outlive this object.
    T& ref;
    T saved;
    explicit Restore(T& r) : ref(r), saved(r) {}
    ~Restore() { ref = saved; }
};

}  // namespace

bool MainCommands::planEditorAvailable(int mode) const {
    // The mode test comes first because the mode is then used as an index into the palettes.
    return isPlanMode(mode) && static_cast<bool>(hooks.palettes[static_cast<size_t>(mode)].open);
}

void MainCommands::Fmenu1() {
    if (!hooks.openFileDialog) return;
    // Without a data folder (環境設定 left without 設定 on the first start) there is nowhere to
    // list or make a set: the user is told so and 環境設定 opens for it.
    if (app_.s.EnvSetting(1).empty()) {
        app_.ask(
            {"作図データの保存場所が設定されていません。\r\n環境設定で作図データ保存場所を"
             "設定して下さい。",
             "ファイル選択", vb::Buttons::Ok, vb::Icon::Exclamation});
        if (hooks.openEnvSettings) hooks.openEnvSettings();
        // Leaves before the launcher is hidden, so it is still there once the settings are done.
        return;
    }
    showLauncher(app_, false);
    if (app_.s.CanvasOpen == 1)
        if (DrawingWindowCommands* d = drawing()) d->Croff();
    // Zeroed here as well, since no Croff runs when the canvas is not open.
    app_.s.PickPhase = 0;
    hooks.openFileDialog();
}

void MainCommands::enterPlanMode(int t) {
    AppState& s = app_.s;
    // Modes 5 to 98 cannot change straight to a plan mode. The plan modes among themselves can,
    // and so can the state without a mode.
    if (s.EditMode >= 5 && s.EditMode <= 98) {
        app_.beep();
        return;
    }
    if (s.EditMode == t) return;
    // Tested before anything changes. The call of the palette's open further down has no test of
    // its own and relies on this one.
    if (!planEditorAvailable(t)) return;

    showLauncher(app_, false);
    s.CloseOk = 1;
    if (isPlanMode(s.EditMode)) call(hooks.palettes[static_cast<size_t>(s.EditMode)].close);
    // The set is loaded when coming from no mode at all. A change between plan modes keeps the
    // loaded tables and the current floor.
    if (s.EditMode == kModeNone) {
        setFloorLabel(app_, planFloorLabel(app_, s.CurFloor));
        if (!PlanDataInit()) {
            // The loader has said why; the drawing window closes again and the launcher stays,
            // without the floor of a drawing that did not open.
            call(hooks.sakuzClose);
            // PlanDataInit switches to the plan mode before it loads, so after a failure the mode
            // has to be put back.
            s.EditMode = kModeNone;
            setFloorLabel(app_, "");
            showLauncher(app_, true);
            notifyMain(app_);
            return;
        }
    }
    // Must follow PlanDataInit, which leaves the mode at kModePlan whatever mode was asked for.
    s.EditMode = t;
    if (t == kModeRoof) call(hooks.yaneAryInit);
    app_.main.enabled["Fmenu17"] = true;
    notifyMain(app_);
    hooks.palettes[static_cast<size_t>(t)].open();
    if (t == kModePlan) call(hooks.selectFirstPlanTool);
    call(hooks.planRedraw);
}

// Opens the drawing window, resets the view and loads the plan set. Returns true when the loader
// agreed and the run of steps was not left early.
bool MainCommands::PlanDataInit() {
    AppState& s = app_.s;
    bool loaded = true;
    vb::Steps step(app_.reporter());
    step([&] { call(hooks.sakuzOpen); });
    // Back on the plan: the view as it was left.
    step([&] { restorePlanView(app_); });
    step([&] {
        if (DrawingWindowCommands* d = drawing()) d->DspInit();
    });
    step([&] { s.EditMode = kModePlan; });
    // Emptied before loading, so that nothing of an earlier set remains where the new one has no
    // entry.
    step([&] { emptyPlanTables(s); });
    // Without a loader hook the plan starts with empty tables, and this counts as loaded.
    step([&] { loaded = !hooks.loadPlanSet || hooks.loadPlanSet(); });
    step([&] { s.CurFloor = 1; });
    step([&] { s.PickPhase = 0; });
    step([&] { s.PickY(2) = 0; });
    return loaded && !step.left();
}

void MainCommands::Fmenu3() {
    AppState& s = app_.s;
    if (s.EditMode != kModeNone || !hooks.rituMenu) return;
    showLauncher(app_, false);
    // In the elevation mode CurFloor holds the number of the face, not a floor; moveFace steps the
    // same field.
    s.CurFloor = 1;
    setFloorLabel(app_, elevationFaceLabel(1));
    s.EditMode = kModeElevation;
    hooks.rituMenu();
}

void MainCommands::Fmenu11() {
    AppState& s = app_.s;
    if (s.EditMode != kModeNone || !hooks.hsMenu) return;
    showLauncher(app_, false);
    s.EditMode = kModeDetail;
    hooks.hsMenu();
}

void MainCommands::enterOutput(int mode) {
    bool standard = mode == kModePlotStandard || mode == kModeDxfStandard;
    const std::function<void()>& prepare = standard ? hooks.plotList : hooks.hsOutPrep;
    // Both hooks are checked before the launcher goes, so a missing one leaves the screen as it
    // is. A missing outputAvailable means that the output may start.
    if (!hooks.openPlotWindow || !prepare) return;
    if (hooks.outputAvailable && !hooks.outputAvailable(mode)) return;
    showLauncher(app_, false);
    app_.s.EditMode = mode;
    hooks.openPlotWindow();
    call(hooks.processPaint);
    // Comes last, when the plot window is open and the mode is set.
    prepare();
}

void MainCommands::launcher(int index) {
    // The position is the button's index: button 6 runs Fmenu3. Reordering the entries changes
    // what the buttons do.
    static const char* const items[14] = {"Fmenu1",  "Fmenu20", "Fmenu21", "Fmenu22", "Fmenu23",
                                          "Fmenu24", "Fmenu3",  "Fmenu11", "Fmenu15", "Smenu3",
                                          "Pmenu11", "Pmenu12", "Pmenu21", "Pmenu22"};
    if (index >= 0 && index < 14) run(items[index]);
}

void MainCommands::planEditCommand(int inputItem) {
    {
        // The input hook finds its command in InputItem, so the number is lent to it for this
        // block. The redraw still sees the lent number; the user's tool is back before the beep.
        Restore<Integer> keep(app_.s.InputItem);
        app_.s.InputItem = inputItem;
        call(hooks.heimInput);
        call(hooks.planRedraw);
    }
    app_.beep();
}

void MainCommands::Emenu4() {
    AppState& s = app_.s;
    DrawingWindowCommands* d = drawing();
    if (d) d->Croff();
    Integer saved = s.InputItem;
    s.PickPhase = 0;
    bool symbols = s.EditMode == kModeSymbols;
    // In the symbols mode item 60 gives way to 1 while the bitmap is made. The old item returns on
    // both ways out, by exception too. In other modes the item stays as BmpSaku leaves it.
    if (symbols && s.InputItem == 60) s.InputItem = 1;
    try {
        if (d) d->BmpSaku();
    } catch (...) {
        if (symbols) s.InputItem = saved;
        throw;
    }
    if (symbols) s.InputItem = saved;
}

// Floors a set can move through: its number of floors, never more than the tables hold.
static int floorCount(const AppState& s) {
    // A setting of 0 still counts as one floor.
    return std::clamp<int>(s.PlanSetting(9), 1, kFloors);
}

void MainCommands::floorMoved() {
    AppState& s = app_.s;
    int n = s.CurFloor;
    if (s.EditMode == kModeRoof) {
        if (hooks.roofHeightsShown)
            hooks.roofHeightsShown(vb::Format(s.PlanSetting(n + 1), "####0"));
    } else if (s.EditMode == kModeSymbols && s.InputItem >= 17 && s.InputItem <= 19) {
        // Settings 2 and up are heights counted from setting 1. With 500, 2900 and 5700 in
        // settings 1 to 3, floor 1 runs from 500 to 3400 and floor 2 from 500 + 2900 = 3400 to 500
        // + 5700 = 6200.
        int level = n == 1 ? int(s.PlanSetting(1)) : s.PlanSetting(1) + s.PlanSetting(n);
        int top = s.PlanSetting(1) + s.PlanSetting(n + 1);
        s.CgPanelInput(1) = top;
        s.CgPanelInput(2) = top;
        s.CgPanelInput(3) = level;
        s.CgPanelInput(4) = level;
        std::array<std::string, 4> boxes;
        // The inputs keep full heights, while the boxes show them above the floor's level: for
        // floor 2 in that example 2800, 2800, 0 and 0.
        for (int k = 1; k <= 4; ++k)
            boxes[static_cast<size_t>(k - 1)] = std::to_string(s.CgPanelInput(k) - level);
        if (hooks.cgPanelBoxesShown) hooks.cgPanelBoxesShown(boxes);
    }
}

void MainCommands::moveFloor(int delta) {
    AppState& s = app_.s;
    int target = s.CurFloor + delta;
    // A step past the lowest or highest floor is ignored without a beep.
    if (target < 1 || target > floorCount(s)) return;
    if (isPlanMode(s.EditMode)) {
        s.CurFloor = target;
        setFloorLabel(app_, planFloorLabel(app_, target));
        call(hooks.planRedraw);
        // Called after CurFloor has changed, because it works out the heights from that field.
        floorMoved();
    } else if (s.EditMode == kModeDetail) {
        s.CurFloor = target;
        setFloorLabel(app_, detailFloorLabel(target));
        call(hooks.hsDsp);
    }
}

void MainCommands::moveFace(int delta) {
    AppState& s = app_.s;
    int target = s.CurFloor + delta;
    if (s.EditMode != kModeElevation || target < 1 || target > kFaces) return;
    s.CurFloor = target;
    setFloorLabel(app_, elevationFaceLabel(target));
    call(hooks.rituDsp);
}

void MainCommands::ghostFloor(int delta) {
    AppState& s = app_.s;
    int target = s.CurFloor + delta;
    if (!isPlanMode(s.EditMode) || target < 1 || target > floorCount(s)) return;
    // The neighbouring floor is current just while the hook draws. The label is not touched, and
    // the user's floor comes back even if the hook throws.
    Restore<Integer> keep(s.CurFloor);
    s.CurFloor = target;
    call(hooks.ghostFloorDraw);
}

void MainCommands::Vmenu2() {
    moveFloor(+1);
}
void MainCommands::Vmenu3() {
    moveFloor(-1);
}
void MainCommands::Vmenu4() {
    moveFace(+1);
}
void MainCommands::Vmenu5() {
    moveFace(-1);
}
void MainCommands::Vmenu6() {
    ghostFloor(+1);
}
void MainCommands::Vmenu7() {
    ghostFloor(-1);
}

void MainCommands::Vmenu8() {
    int mode = app_.s.EditMode;
    // The test is a range, so it depends on the order of the mode numbers.
    if (mode >= kModePlan && mode <= kModeSymbols) call(hooks.yaneOverlay);
}

void MainCommands::Smenu1() {
    call(hooks.openEnvSettings);
}
void MainCommands::Smenu3() {
    startPaintProgram(app_, {});
}
void MainCommands::Smenu4() {
    call(hooks.openDataManager);
}

void MainCommands::Hmenu1() {
    // The help file, else the help pages of its name, in the program's help window; with
    // neither there, nothing.
    const std::string page = vb::helpPage(app_.s.HelpPath, helpResources);
    if (page.empty()) return;
    if (hooks.showHelp)
        hooks.showHelp(page);
    else
        app_.svc.desktop.openUrl(page);
}

void MainCommands::Hmenu3() {
    if (!isWebAddress(homePageAddress)) {
        // Nothing would open: say where the address is set.
        vb::MessageRequest m;
        m.title = "ホームページ";
        m.text = noHomePageMessage(app_.s.AppDir);
        m.icon = vb::Icon::Information;
        app_.svc.messages.show(m);
        return;
    }
    // ShellResult is non-zero when the address was opened and 0 when it was not.
    app_.s.ShellResult = app_.svc.desktop.openUrl(homePageAddress) ? 42 : 0;
}

void MainCommands::Hmenu2() {
    call(hooks.showAbout);
}

bool MainCommands::run(const std::string& item) {
    // Built once, on the first call. The lambdas capture nothing, which lets them be plain
    // function pointers, so the command object is passed in.
    static const std::map<std::string, void (*)(MainCommands&)> table = {
        {"Fmenu1", [](MainCommands& c) { c.Fmenu1(); }},
        {"Fmenu20", [](MainCommands& c) { c.enterPlanMode(kModeRooms); }},
        {"Fmenu21", [](MainCommands& c) { c.enterPlanMode(kModePlan); }},
        {"Fmenu22", [](MainCommands& c) { c.enterPlanMode(kModeFittings); }},
        {"Fmenu23", [](MainCommands& c) { c.enterPlanMode(kModeSymbols); }},
        {"Fmenu24", [](MainCommands& c) { c.enterPlanMode(kModeRoof); }},
        {"Fmenu3", [](MainCommands& c) { c.Fmenu3(); }},
        {"Fmenu11", [](MainCommands& c) { c.Fmenu11(); }},
        {"Fmenu15", [](MainCommands& c) { call(c.hooks.start3dcg); }},
        {"Fmenu17", [](MainCommands& c) { call(c.hooks.overwriteSave); }},
        {"Fmenu12", [](MainCommands& c) { call(c.hooks.saveAndEnd); }},
        {"Fmenu13", [](MainCommands& c) { call(c.hooks.abandon); }},
        {"Emenu1", [](MainCommands& c) { c.planEditCommand(45); }},
        {"Emenu2", [](MainCommands& c) { c.planEditCommand(44); }},
        {"Emenu3", [](MainCommands& c) { c.planEditCommand(43); }},
        {"Emenu4", [](MainCommands& c) { c.Emenu4(); }},
        {"Vmenu2", [](MainCommands& c) { c.Vmenu2(); }},
        {"Vmenu3", [](MainCommands& c) { c.Vmenu3(); }},
        {"Vmenu4", [](MainCommands& c) { c.Vmenu4(); }},
        {"Vmenu5", [](MainCommands& c) { c.Vmenu5(); }},
        {"Vmenu6", [](MainCommands& c) { c.Vmenu6(); }},
        {"Vmenu7", [](MainCommands& c) { c.Vmenu7(); }},
        {"Vmenu8", [](MainCommands& c) { c.Vmenu8(); }},
        {"Pmenu11", [](MainCommands& c) { c.enterOutput(kModePlotStandard); }},
        {"Pmenu21", [](MainCommands& c) { c.enterOutput(kModeDxfStandard); }},
        {"Pmenu12", [](MainCommands& c) { c.enterOutput(kModePlotDetail); }},
        {"Pmenu22", [](MainCommands& c) { c.enterOutput(kModeDxfDetail); }},
        {"Smenu1", [](MainCommands& c) { c.Smenu1(); }},
        {"Smenu3", [](MainCommands& c) { c.Smenu3(); }},
        {"Smenu4", [](MainCommands& c) { c.Smenu4(); }},
        {"Hmenu1", [](MainCommands& c) { c.Hmenu1(); }},
        {"Hmenu3", [](MainCommands& c) { c.Hmenu3(); }},
        {"Hmenu2", [](MainCommands& c) { c.Hmenu2(); }},
    };
    auto it = table.find(item);
    if (it == table.end()) return false;
    it->second(*this);
    // True means that the name is known, not that the command did anything: a command may still
    // refuse because of the mode or a missing hook.
    return true;
}

const std::array<const char*, 3>& paintEditions() {
    static const std::array<const char*, 3> names = {"Hurlaven", "Pennwyl", "Pennwyv"};
    return names;
}

bool startPaintProgram(App& app, const std::vector<std::string>& arguments) {
    // The order of the names is the order of preference. An edition that is found but does not
    // start does not end the search; the next one is tried.
    for (const char* edition : paintEditions())
        if (std::optional<vb::fs::path> found = findPaintEdition(app, edition))
            if (app.svc.processes.startDetached(found->string(), arguments, {})) return true;
    return false;
}

bool isWebAddress(const std::string& address) {
    if (address.empty()) return false;
    // Read as unsigned, so that bytes of UTF-8 text, 0x80 and above, are not taken for control
    // characters.
    for (unsigned char c : address)
        if (c <= ' ' || c == 0x7f) return false;
    QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    // An address without a scheme counts as relative and is refused.
    if (!url.isValid() || url.isRelative()) return false;
    QString scheme = url.scheme().toLower();
    return (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

std::string noHomePageMessage(const std::string& appDir) {
    // The folder and the file name are joined as they stand, so appDir has to end with a separator
    // for the path to read correctly.
    return "ホームページのアドレスが設定されていません。\n" + appDir +
           "HomePage.txt\nの1行目に、\nhttp:// か https:// で始まるアドレスを書いて下さい。";
}

std::string readHomePageSetting(const std::string& appDir) {
    std::optional<vb::fs::path> found = vb::resolveFile(appDir, "HomePage.txt");
    if (!found) return {};
    try {
        vb::TextReader in(vb::readWholeFile(*found, 64 * 1024));
        if (in.eof()) return {};
        std::string line = in.lineInput();
        size_t b = line.find_first_not_of(" \t");
        size_t e = line.find_last_not_of(" \t");
        // Spaces and tabs around the address are dropped. A blank line has no first character to
        // find and must not reach substr, which would throw for that position.
        line = b == std::string::npos ? std::string() : line.substr(b, e - b + 1);
        return isWebAddress(line) ? line : std::string();
    } catch (...) {
        // A file that cannot be read counts as no address. The empty string is also what
        // isWebAddress refuses, so callers have one case to handle.
        return {};
    }
}

}  // namespace brak
