// The fittings and rooms list: every fitting of every floor as one row (floor, running number,
// kind, class, name, sizes, accessories), the fittings list file .S3, the grid the list window
// shows with its unit switch (mm, 尺, ｍ), and the window's load.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/app.h"
#include "symbols/fitting_library.h"

namespace brak {

enum ListUnitCode : int { kListMm = 0, kListShaku = 1, kListMetre = 2 };

// One listed fitting, sizes in mm.
struct FittingRow {
    int floor = 0, number = 0;
    std::string kind, cls, name;
    int width = 0, height = 0, inner = 0;
    std::string accessories;
};

// The accessories of an outside fitting's accessory set 1 to 44 and the name the set gives
// ("玄関袖" for set 44); both empty for a set without a code.
struct AccessoryWords {
    std::string accessories;
    std::string name;
};
AccessoryWords accessoryWords(int set);

// Every opening of kinds 2, 4, 5, 6, 7 and 11 of floors 1 to PlanSetting(9), in table order,
// numbered from 1 on each floor. `names` gives the registered fittings' names.
std::vector<FittingRow> listFittings(const AppState& s, const FittingLibrary& names);

// The fittings list file: one quoted comma-separated line per fitting, CP932, CR LF.
std::string fittingsListFileText(const std::vector<FittingRow>& rows);

// The grid of the list window: the nine cell texts of each data row (grid rows 1 on), the
// unit shown and the sizes in mm (width, height, inner height) of each row.
struct FittingsGrid {
    std::vector<std::array<std::string, 9>> rows;
    int ListUnit = kListMm;
    std::vector<std::array<float, 3>> ListSize;
};

// The caption row's nine texts.
const std::array<const char*, 9>& fittingsGridCaptions();
// The grid of the rows with the sizes shown in mm; ListSize read back from the size cells.
FittingsGrid fittingsGrid(const std::vector<FittingRow>& rows);
// A size cell: "1,820mm", "6.0尺", "1.820ｍ"; a size of 0 shows the unit alone.
std::string sizeCellText(float mm, int unit);
// The unit button: the next unit, every size cell shown in it.
void switchListUnit(FittingsGrid& grid);
// The unit button's caption while `unit` is shown: the unit the next press shows.
std::string unitButtonCaption(int unit);

// The list window's load: lists the fittings of the drawing set in memory into `grid`, then
// writes .S3 into the data folder and runs RoomAreaBuild (which rewrites .S4 and reorders the
// rooms). The grid is filled before anything is written; a file that cannot be written
// throws VbError and leaves the grid as it is.
void HirosuLoad(App& app, FittingsGrid& grid);

}  // namespace brak
