// Start-up bounds, the emptying of the plan tables and the roof editor's work tables.
#include "core/app_state.h"

#include "common/folder_path.h"

namespace brak {

namespace {

// The next-index counters of the three plan tables at 1 and the floor areas at 0.
void resetFloorCounters(AppState& s) {
    s.PlanElemNext.ReDim({{1, 1}, {1, kFloors}});
    s.KigoElemNext.ReDim({{1, 1}, {1, kFloors}});
    s.RoomElemNext.ReDim({{1, kFloors}});
    s.FloorArea.ReDim({{1, kFloors}});
    for (int f = 1; f <= kFloors; ++f) {
        // The counter holds the next free index, not a count: readers loop from 1 while below it,
        // so 1 means an empty floor and 4 means elements 1 to 3 exist.
        s.PlanElemNext(1, f) = 1;
        s.KigoElemNext(1, f) = 1;
        s.RoomElemNext(f) = 1;
        s.FloorArea(f) = 0;
    }
}

}  // namespace

// Sizes just these two tables; the plan, roof and settings tables get their bounds in
// setupStartupTables, which has to run before they are indexed.
AppState::AppState() {
    CgPanelSize.ReDim({{1, 20}});
    SheetLayout.ReDim({{0, 18}, {0, 12}});
}
AppState::AppState(const AppState&) = default;
// WorkedOutCache declares its own copy operations and so has no move: a moved state starts without
// the worked-out data too.
AppState::AppState(AppState&&) = default;
AppState& AppState::operator=(const AppState&) = default;
AppState& AppState::operator=(AppState&&) = default;
AppState::~AppState() = default;

void setupStartupTables(AppState& s, const std::string& appDir) {
    s.AppDir = appDir;
    s.CgPanel.ReDim({{1, 10}, {1, kFloors}, {0, kCgPanelMax}});
    s.CgPanelFile.ReDim({{1, kFloors}, {0, kCgPanelMax}});
    s.CgPanelNext.ReDim({{1, kFloors}});
    s.CgPanelInput.ReDim({{1, 4}});
    s.CgWallBmpDef = vb::pathInFolder(appDir, "CG部品/外壁/壁08-1.bmp");
    s.CgGateBmp = vb::pathInFolder(appDir, "CG部品/透明用/門扉.bmp");
    // Has to follow the assignment of CgWallBmpDef, whose value it takes as the starting choice.
    s.CgWallBmp = s.CgWallBmpDef;
    s.PaletteKind = 0;
    s.CanvasOpen = 0;

    resetFloorCounters(s);
    s.ModuleMm = 1820;
    // Ten elements more than kPlanElemLimit; emptyPlanTables later re-sizes the table to the limit
    // itself.
    s.PlanElem.ReDim({{1, 9}, {1, kFloors}, {1, 3010}});
    s.KigoElem.ReDim({{1, 8}, {1, kFloors}, {1, 4510}});
    s.RoomElem.ReDim({{1, 8}, {1, kFloors}, {1, 1010}});
    s.DwgParam.ReDim({{1, 1}, {1, 15}});
    s.PlanSetting.ReDim({{1, 15}});
    s.YaneLine.ReDim({{1, 1}, {1, 10}, {1, 2}});
    s.YaneFace.ReDim({{1, 1}, {1, 9}, {1, 2}});
    s.DrawElem.ReDim({{1, 4}, {1, kFloors}, {1, 2}});
    s.YaneWork.ReDim({{1, 5}, {1, 2}});
    s.YaneCount.ReDim({{1, 1}, {1, 1}, {1, 3}});
    s.DrawElemNext.ReDim({{1, kFaces}});
    s.EnvSetting.ReDim({{1, 10}});
    for (int k = 1; k <= 3; ++k) s.YaneCount(1, 1, k) = 1;
    for (int k = 1; k <= kFaces; ++k) s.DrawElemNext(k) = 1;

    s.PlanSetting(7) = 1;
    s.PlanSetting(1) = 500;
    // Gives 3000 for entry 2 up to 15000 for entry 6, well inside the 32767 an Integer can hold.
    for (int i = 2; i <= 6; ++i) s.PlanSetting(i) = (i - 1) * 3000;
    s.PlanSetting(8) = 105;
    s.PlanSetting(9) = 3;
    // Copies the module, so ModuleMm must be set earlier in this function.
    s.PlanSetting(10) = s.ModuleMm;

    s.FileName.clear();
    s.PickPhase = 0;
    s.PickY(2) = 0;
    s.EditMode = kModeNone;
    s.ViewScale = 1.0f;
}

// Leaves PlanSetting, EnvSetting and the CG panel tables as they are.
void emptyPlanTables(AppState& s) {
    resetFloorCounters(s);
    s.PlanElem.ReDim({{1, 9}, {1, kFloors}, {1, kPlanElemLimit}});
    s.KigoElem.ReDim({{1, 8}, {1, kFloors}, {1, kKigoElemLimit}});
    s.RoomElem.ReDim({{1, 8}, {1, kFloors}, {1, kRoomElemLimit}});
    s.DwgParam.ReDim({{1, 1}, {1, 15}});
    s.YaneLine.ReDim({{1, 1}, {1, 10}, {1, 2}});
    s.YaneFace.ReDim({{1, 1}, {1, 9}, {1, 2}});
    s.DrawElem.ReDim({{1, 4}, {1, kFloors}, {1, 2}});
    s.YaneWork.ReDim({{1, 5}, {1, 2}});
    // The lower bounds are 0 here but 1 after start-up, so code that runs in both states can rely
    // on indices from 1 only.
    s.YaneCount.ReDim({{0, 1}, {0, 1}, {0, 3}});
    s.DrawElemNext.ReDim({{0, kFaces}});
    for (int k = 1; k <= 3; ++k) s.YaneCount(1, 1, k) = 1;
    for (int k = 1; k <= kFaces; ++k) s.DrawElemNext(k) = 1;
    s.ReqCode = kReqPlanSet;
}

void YaneAryInit(AppState& s) {
    s.Roof.YaneSeg.ReDim({{1, 4}, {1, 100}});
    s.Roof.YaneWork.ReDim({{1, 4}, {1, 100}});
    emptyRoofSnapList(s);
}

void emptyRoofSnapList(AppState& s) {
    RoofWorkTables& r = s.Roof;
    // Tests the highest slot, so the table is created on first use and later redraws just refill
    // it.
    if (!r.DrawElem.inBounds(2, 100)) r.DrawElem.ReDim({{1, 2}, {1, 100}});
    if (!r.DrawElemNext.inBounds(5)) r.DrawElemNext.ReDim({{1, 5}});
    for (int i = 1; i <= 100; ++i) {
        r.DrawElem(1, i) = -20000;
        r.DrawElem(2, i) = -20000;
    }
    r.DrawElemNext(1) = 1;
    // This one is a count and not a next index, hence 0; old ranges stay in Roof.YaneWork but no
    // longer count.
    r.DrawElemNext(2) = 0;
}

}  // namespace brak
