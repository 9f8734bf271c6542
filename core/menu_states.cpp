// Menu and launcher states of the main window, kept in App::main.
#include "core/menu_states.h"

#include <system_error>

#include "common/files.h"
#include "common/vb_format.h"
#include "core/click_dispatch.h"

namespace brak {

namespace {

// Writes only the state map and tells nobody; the caller has to end with notifyMain once its whole
// set of changes is in place.
void enable(App& app, std::initializer_list<const char*> items, bool on) {
    for (const char* item : items) app.main.enabled[item] = on;
}

// The items ZMset0 switches off when a palette opens and ZMset1 switches on again when it closes;
// both use this one list so that they stay a pair.
const std::initializer_list<const char*> kSessionItems = {"Fmenu1", "Fmenu2", "Fmenu3", "Fmenu14",
                                                          "Pmenu1", "Pmenu2", "Fmenu11"};

}  // namespace

// The callback may be unset, and then the new state simply waits in app.main.
void notifyMain(App& app) {
    if (app.onMainStateChanged) app.onMainStateChanged();
}

// mainWindowLoadState gives its defaults to the names in this list, so an item left out starts
// with no entry in the state maps.
const std::vector<std::string>& menuItemNames() {
    static const std::vector<std::string> names = {
        "Fmenu",  "Fmenu1",  "Fmenu2",  "Fmenu20", "Fmenu21", "Fmenu22", "Fmenu23", "Fmenu24",
        "Fmenu3", "Fmenu11", "Fmenu15", "Fmenu17", "Fmenu12", "Fmenu13", "Fmenu14", "Emenu",
        "Emenu1", "Emenu2",  "Emenu3",  "Emenu4",  "Vmenu",   "Vmenu2",  "Vmenu3",  "Vmenu4",
        "Vmenu5", "Vmenu6",  "Vmenu7",  "Vmenu8",  "Pmenu",   "Pmenu1",  "Pmenu11", "Pmenu12",
        "Pmenu2", "Pmenu21", "Pmenu22", "Smenu",   "Smenu1",  "Smenu2",  "Smenu3",  "Smenu4",
        "Hmenu",  "Hmenu1",  "Hmenu3",  "Hmenu2"};
    return names;
}

std::string launcherButtonName(int index) {
    return "Command1(" + std::to_string(index) + ")";
}

// Sets every item to enabled, visible and unchecked first and then applies the exceptions, so the
// exceptions must stay below the loop. Of the launcher buttons only number 0 starts enabled; 1 to
// 13 wait until a set is open.
void mainWindowLoadState(App& app) {
    for (const std::string& item : menuItemNames()) {
        app.main.enabled[item] = true;
        app.main.visible[item] = true;
        app.main.checked[item] = false;
    }
    app.main.enabled["Fmenu15"] = false;
    // 上書き保存する is on only in the plan modes; it stays in the menu, so that the items
    // below it keep their places in every mode.
    app.main.enabled["Fmenu17"] = false;
    app.main.visible["Smenu2"] = false;
    app.main.enabled["Smenu2"] = false;
    app.main.visible["Picture3"] = true;
    app.main.enabled[launcherButtonName(0)] = true;
    for (int i = 1; i <= 13; ++i) app.main.enabled[launcherButtonName(i)] = false;
    app.main.Label2_5.clear();
    app.s.CurFloor = 1;
    notifyMain(app);
}

// Leaves Fmenu1, Fmenu14 and the launcher buttons as they are, unlike ZMset0, which also switches
// off those two menu items.
void disableDrawingMenus(App& app) {
    enable(app,
           {"Fmenu2", "Fmenu3", "Fmenu11", "Fmenu12", "Fmenu13", "Emenu1", "Emenu2", "Emenu3",
            "Emenu4", "Vmenu2", "Vmenu3", "Vmenu4", "Vmenu5", "Vmenu6", "Vmenu7", "Vmenu8",
            "Pmenu1", "Pmenu2"},
           false);
    notifyMain(app);
}

// The message is held twice, in app.main.Msg and in app.s.PromptText; both are cleared together so
// that neither keeps the text of the step before.
void ZMset0(App& app) {
    enable(app, kSessionItems, false);
    app.main.Msg.clear();
    app.s.PromptText.clear();
    notifyMain(app);
}

// The counterpart of ZMset0: the session items come on whatever their state was before the palette
// opened, and the items that paletteOpened enables for single modes go off, except Fmenu2, which
// is itself a session item.
void ZMset1(App& app) {
    enable(app, kSessionItems, true);
    enable(app,
           {"Fmenu12", "Fmenu13", "Emenu1", "Emenu2", "Emenu3", "Emenu4", "Vmenu2", "Vmenu3",
            "Vmenu4", "Vmenu5", "Vmenu6", "Vmenu7", "Vmenu8"},
           false);
    app.main.Msg.clear();
    app.s.PromptText.clear();
    notifyMain(app);
}

// Tries VRENTHS.EXE first and falls back to VRENT.EXE; a folder or an empty file under either name
// does not count.
std::optional<std::string> renderProgram(const std::string& appDir) {
    for (const char* name : {"VRENTHS.EXE", "VRENT.EXE"}) {
        const std::optional<vb::fs::path> found = vb::resolveFile(vb::fs::path(appDir), name);
        std::error_code ec;
        // A failing file_size returns the largest possible value, which would pass the test for
        // more than 0, so the error code has to be checked after it.
        if (found && vb::fs::is_regular_file(*found, ec) && vb::fs::file_size(*found, ec) > 0 &&
            !ec)
            return found->string();
    }
    return std::nullopt;
}

// Does not notify, so a caller must do that itself, as setChosenMenus does.
void setSetMenus(App& app, bool open) {
    enable(app, {"Fmenu2", "Fmenu3", "Fmenu11", "Pmenu1", "Pmenu2"}, open);
    // This loop also sets button 8; the renderer test below then overrides it and must stay after
    // the loop.
    for (int i = 1; i <= 13; ++i) app.main.enabled[launcherButtonName(i)] = open;
    // Without the renderer the item would only ever say that it is missing.
    const bool renderer = open && renderProgram(app.s.AppDir).has_value();
    app.main.enabled["Fmenu15"] = renderer;
    app.main.enabled[launcherButtonName(8)] = renderer;
}

void setChosenMenus(App& app) {
    setSetMenus(app, true);
    notifyMain(app);
}

// Without a name the five menu items go off, but the launcher buttons keep the state they had.
void newSetMenus(App& app, bool setNamed) {
    enable(app, {"Fmenu2", "Fmenu3", "Fmenu11", "Pmenu1", "Pmenu2"}, setNamed);
    if (setNamed)
        for (int i = 1; i <= 13; ++i) app.main.enabled[launcherButtonName(i)] = true;
    notifyMain(app);
}

int paletteKindOf(int editMode) {
    switch (editMode) {
        case kModePlan:
            return kPaletteHeim;
        case kModeRooms:
            return kPaletteHeya;
        case kModeFittings:
            return kPaletteTategu;
        case kModeSymbols:
            return kPaletteKigo;
        case kModeRoof:
            return kPaletteYane;
        case kModeElevation:
            return kPaletteRitu;
        case kModeDetail:
            return kPaletteHSsk;
        default:
            return kPaletteNone;
    }
}

namespace {

// Elevation and detailed plan have no item to check and give a null pointer, which both callers
// test before using it as a key.
const char* checkedItemOf(int editMode) {
    switch (editMode) {
        case kModePlan:
            return "Fmenu21";
        case kModeRooms:
            return "Fmenu20";
        case kModeFittings:
            return "Fmenu22";
        case kModeSymbols:
            return "Fmenu23";
        case kModeRoof:
            return "Fmenu24";
        default:
            return nullptr;
    }
}

}  // namespace

// Runs ZMset0 first and then enables what the mode needs. The order matters: Fmenu2 is one of the
// items ZMset0 switches off, and the plan modes need it back on. ZMset0 notifies too, so a
// listener is called once before the mode's items are set and again at the end.
void paletteOpened(App& app, int editMode) {
    // The new mode starts with no pick: the readouts are the cursor's place, not the last
    // mode's distances, before the pointer moves.
    if (app.s.CanvasOpen != 0) showReadouts(app, pointerReadouts(app.s, 0));
    app.s.CloseOk = 0;
    app.s.PaletteKind = paletteKindOf(editMode);
    ZMset0(app);
    switch (editMode) {
        case kModePlan:
            enable(app,
                   {"Fmenu2", "Fmenu12", "Fmenu13", "Emenu1", "Emenu2", "Emenu3", "Emenu4",
                    "Vmenu2", "Vmenu3", "Vmenu6", "Vmenu7", "Vmenu8"},
                   true);
            break;
        case kModeRooms:
        case kModeFittings:
        case kModeSymbols:
            enable(app,
                   {"Fmenu2", "Fmenu12", "Fmenu13", "Emenu4", "Vmenu2", "Vmenu3", "Vmenu6",
                    "Vmenu7", "Vmenu8"},
                   true);
            break;
        case kModeRoof:
            enable(
                app,
                {"Fmenu2", "Fmenu12", "Fmenu13", "Emenu4", "Vmenu2", "Vmenu3", "Vmenu6", "Vmenu7"},
                true);
            // ZMset0 does not touch Vmenu8, so the roof mode switches it off itself instead of
            // keeping whatever an earlier mode left.
            app.main.enabled["Vmenu8"] = false;
            break;
        case kModeElevation:
            enable(app, {"Fmenu12", "Fmenu13", "Emenu4", "Vmenu4", "Vmenu5"}, true);
            break;
        case kModeDetail:
            enable(app, {"Fmenu12", "Fmenu13", "Emenu4", "Vmenu2", "Vmenu3"}, true);
            break;
        default:
            break;
    }
    if (const char* item = checkedItemOf(editMode)) app.main.checked[item] = true;
    notifyMain(app);
}

// Needs the mode that was given to paletteOpened; with another one the check mark of the closed
// mode would stay. ZMset1 does the notifying.
void paletteClosed(App& app, int editMode) {
    if (const char* item = checkedItemOf(editMode)) app.main.checked[item] = false;
    ZMset1(app);
}

void showLauncher(App& app, bool shown) {
    app.main.visible["Picture3"] = shown;
    notifyMain(app);
}

bool launcherShown(const App& app) {
    auto it = app.main.visible.find("Picture3");
    // A missing entry counts as shown; find is used because operator[] would insert one and cannot
    // be called on a const map.
    return it == app.main.visible.end() || it->second;
}

std::string planFloorLabel(const App& app, int floor) {
    return vb::Str(floor) + "階 " + vb::Format(app.s.FloorArea(floor), "###0.00") + "㎡";
}

std::string elevationFaceLabel(int face) {
    return vb::Str(face) + "面";
}

// Ends in a blank like the start of planFloorLabel, but without an area.
std::string detailFloorLabel(int floor) {
    return vb::Str(floor) + "階 ";
}

void setFloorLabel(App& app, const std::string& text) {
    app.main.Label2_5 = text;
    notifyMain(app);
}

}  // namespace brak
