// The open drawing set and the working state shared by every editor, view and output: the
// drawing tables with their counters, the settings tables and the program-wide values.
// One object, owned by the application and passed by reference; no globals.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/vb_array.h"
#include "common/vb_types.h"

namespace brak {

using vb::Integer;
using vb::Long;
using vb::Single;
using vb::VbArray;

constexpr int kFloors = 5;
constexpr int kFaces = 4;
constexpr int kPlanElemLimit = 3000;
constexpr int kKigoElemLimit = 4500;
constexpr int kRoomElemLimit = 1000;
constexpr int kCgPanelMax = 3000;

// EditMode codes.
enum EditModeCode : int {
    kModePlan = 0,
    kModeRooms = 1,
    kModeFittings = 2,
    kModeSymbols = 3,
    kModeRoof = 4,
    kModeElevation = 5,
    kModeDetail = 20,
    kModePlotStandard = 90,
    kModeDxfStandard = 91,
    kModePlotDetail = 92,
    kModeDxfDetail = 93,
    kModeNone = 99,
};

// The plan modes 0 to 4, which draw the plan of a floor.
constexpr bool isPlanMode(int mode) {
    return mode >= kModePlan && mode <= kModeRoof;
}

// PickStyle codes: the figure drawn while picking and how clicks are collected.
enum PickStyleCode : int {
    kPickNone = 0,
    kPickLine = 1,
    kPickRect = 2,
    kPickThreePoint = 3,
    kPickCircle = 4,
    kPickPlacementBox = 5,
    kPickPolyline = 6,
    kPickRoof = 7,
};

// ReqCode values.
enum ReqCodeValue : int {
    kReqPlanSet = 0,
    kReqGoOnEditing = 1,
    kReqElevation = 2,
    kReqEditStored = 3,
    kReqDxfPass = 8,
    kReqDetail = 16,
    kReqSavePlan = 100,
    kReqSaveElevation = 300,
    kReqSaveDetail = 1100,
};

// PaletteKind: the docked tool window.
enum PaletteKindCode : int {
    kPaletteNone = 0,
    kPaletteHeim = 1,
    kPaletteHeya = 2,
    kPaletteTategu = 3,
    kPaletteKigo = 4,
    kPaletteYane = 5,
    kPaletteRitu = 6,
    kPaletteHSsk = 13,
};

// The roof editor's own work tables, set up by YaneAryInit when the roof editor opens and after
// a save in roof mode. They are apart from the elevation and detailed-plan tables that share
// the names, so a roof session never touches an elevation or a detailed plan in memory.
struct RoofWorkTables {
    VbArray<Integer> YaneWork;      // eave ranges: (field 1-4 left, top, right, bottom; 1-100)
    VbArray<Single> YaneSeg;        // outline of the face being generated: (field 1-4, 1-100)
    VbArray<Integer> DrawElem;      // snap points: (field 1 x, 2 y; slot 1-100), -20000 empty
    VbArray<Integer> DrawElemNext;  // (1) next snap slot, (2) number of eave ranges
};

// What is worked out from the tables and kept beside them for as long as they hold the same
// values (the walls as drawn, core/wall_openings.h; the panel list's text). A copy or an assignment
// of the state starts without it, so a copy never shares it with the state it was taken from.
struct WorkedOutCache {
    WorkedOutCache() = default;
    WorkedOutCache(const WorkedOutCache&) {}
    WorkedOutCache& operator=(const WorkedOutCache&) {
        wallsAsDrawn.reset();
        rooms.reset();
        wallOutlines.reset();
        panelText.reset();
        steadyChecked = 0;
        return *this;
    }
    std::shared_ptr<struct WallsAsDrawnCache> wallsAsDrawn;
    // The indoor rooms of each floor in a grid, for the accessories (core/opening_accessory).
    std::shared_ptr<struct IndoorRoomsCache> rooms;
    // The hollow walls' outlines of each floor, for the plot and the export
    // (output/renderers/wall_geometry.h).
    std::shared_ptr<struct WallOutlinesCache> wallOutlines;
    // While above 0 the plan tables are held unchanged (SteadyPlanTables in core/wall_openings.h):
    // what is kept is checked against them at its first use only. The bits of what has been
    // checked so far: 1 << floor for the walls as drawn, 1 << (16 + floor) for the rooms.
    int steady = 0;
    std::uint32_t steadyChecked = 0;
    // The panel list's lines of each floor as the last save built them (project/drawing_save).
    std::shared_ptr<struct PanelTextCache> panelText;
};

struct AppState {
    // Tables of the drawing set.
    VbArray<Integer> PlanElem;      // (field 1-9, floor, element)
    VbArray<Integer> PlanElemNext;  // (1, floor)
    VbArray<Integer> KigoElem;      // (field 1-8, floor, element)
    VbArray<Integer> KigoElemNext;  // (1, floor)
    VbArray<Integer> RoomElem;      // (field 1-8, floor, element)
    VbArray<Integer> RoomElemNext;  // (floor)
    VbArray<Integer> YaneLine;      // (1, field 1-10, element)
    VbArray<Integer> YaneFace;      // (1, field 1-9, element)
    VbArray<Integer> YaneCount;     // (1, 1, k): 1 YaneLine next, 2 YaneFace next, 3 header value
    VbArray<Integer> YaneWork;      // work table of the save and the outputs
    VbArray<Integer> DrawElem;      // (face or floor, field 1-5, element)
    VbArray<Integer> DrawElemNext;  // (face or floor)
    VbArray<Single> CgPanel;        // (field 1-10, floor, panel 0-3000)
    VbArray<std::string> CgPanelFile;  // (floor, panel 0-3000)
    VbArray<Integer> CgPanelNext;      // (floor): number of panels
    VbArray<Single> FloorArea;         // (floor), square metres
    RoofWorkTables Roof;               // the roof editor's work tables

    // Settings tables.
    VbArray<Integer> PlanSetting;     // (1-15)
    VbArray<Integer> DwgParam;        // (1, 1-15)
    VbArray<std::string> EnvSetting;  // (1-10)
    VbArray<Integer> SheetLayout;     // (row, column)
    VbArray<Integer> CgPanelInput;    // (1-4)
    VbArray<Single> CgPanelSize;      // current panel parameters

    // Program-wide values.
    Integer EditMode = kModeNone;
    Integer InputItem = 0;
    Integer PickPhase = 0;
    Integer PickStyle = 0;
    Integer CrossShown = 0;
    Single CursorX = 0;
    Single CursorY = 0;
    VbArray<Single> PickX{{0, 20}};
    VbArray<Single> PickY{{0, 20}};
    VbArray<Single> SavedPickX{{0, 20}};
    VbArray<Single> SavedPickY{{0, 20}};
    VbArray<Integer> SavedCmd{{0, 3}};
    Integer CurFloor = 1;
    Integer ModuleMm = 1820;
    Single ViewScale = 1.0f;
    std::string FileName;
    Integer ReqCode = 0;
    Integer DlgCode = 0;
    std::string DlgText;
    Integer CloseOk = 0;
    std::string PromptText;
    std::string AppDir;  // program folder, ending in "/"
    Integer PaletteKind = 0;
    Integer PitchIndex = 1;
    Integer CanvasOpen = 0;
    std::string HelpPath;
    Single YaneParam = 0;
    Integer CgPanelMode = 0;
    std::string CgWallBmpDef;
    std::string CgGateBmp;
    std::string CgWallBmp;
    std::string CgDxfPath;
    Integer SxfLineWidth = 0;
    Integer ExportFormat = 0;
    Long ShellResult = 0;

    // Tool-window choices the plan views read; the tool windows' state writes them.
    Integer KigoGridCheck = 1;         // FormKigo.Check1 "ｸﾞﾘｯﾄﾞ有り"
    Integer KigoRoomColourCheck = 1;   // FormKigo.Check2 "部屋色有り"
    Integer KigoPanelCheck = 0;        // FormKigo.Check3 "3DDXFを表示"
    Integer HeyaRoomNumberOption = 0;  // FormHeya.Option1(3) "室番設定" selected

    // Kept for the readers of the tables; not part of the drawing set.
    mutable WorkedOutCache WorkedOut;
    // Prints of the drawing as last read or saved (core/drawing_changes.h); none while the
    // elevation or detailed plan open is one made anew.
    std::optional<std::uint64_t> StoredPlanPrint, StoredDrawPrint;

    AppState();
    // Defined once in app_state.cpp: the copy and the destruction of the many tables are long
    // code that each unit using them would otherwise compile again.
    AppState(const AppState&);
    AppState(AppState&&);
    AppState& operator=(const AppState&);
    AppState& operator=(AppState&&);
    ~AppState();
};

// Start-up: creates every table with its start-up bounds and values and sets the defaults of
// the project settings; `appDir` is the program folder ending in "/".
void setupStartupTables(AppState& s, const std::string& appDir);

// Empties the plan tables to the bounds the plan editors open with: counters to 1, areas to 0,
// element tables re-sized empty (shared by opening a plan editor and reloading after a save).
void emptyPlanTables(AppState& s);

// YaneAryInit: the roof editor's work tables, empty.
void YaneAryInit(AppState& s);
// Empties the roof snap-point list and the count of eave ranges (YaneAryInit, and every full
// redraw of the roof view).
void emptyRoofSnapList(AppState& s);

// The element kind of a plan element code (code Mod 100) and its bay-window flag.
inline int planElemKind(int code) {
    return code % 100;
}
inline bool isBayWindowVariant(int code) {
    return (code / 100) % 10 == 3;
}
// A bay-window element along the main wall the bay stands out of: its waist wall (出窓腰壁),
// or the corrected outer wall (補正外壁) a bay is entered on in place of one. Either stands for
// the house's wall behind the bay.
inline bool isBayMainWall(int code) {
    return isBayWindowVariant(code) && (code % 100 == 18 || code % 100 == 8);
}

}  // namespace brak
