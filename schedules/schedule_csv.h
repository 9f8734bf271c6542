// The schedules as CSV files: the fittings list as the grid shows it ("…TG.csv") and the rooms'
// finish areas converted from the finish-area list .S4 ("…RM.csv", always in the data folder).
#pragma once

#include <string>

#include "core/app.h"
#include "schedules/fittings_list.h"

namespace brak {

// The fittings file: a caption line naming the unit shown, then one line per grid row with the
// sizes in that unit (尺 to one decimal, ｍ in single precision); CP932, CR LF.
std::string fittingsCsvText(const FittingsGrid& grid);

// The rooms file from the bytes of .S4: a caption line, then each line of .S4 with its six
// fields, the area kept bare or quoted as it was read. A short or damaged list throws VbError.
std::string roomsCsvText(const std::string& finishList);

// The default path of the fittings file: EnvSetting(1) & FileName & "TG.csv".
std::string fittingsCsvDefaultPath(const AppState& s);

// Where ﾌｧｲﾙ出力 wrote the two files.
struct ScheduleFiles {
    std::string fittings, rooms;
};

// ﾌｧｲﾙ出力 after the save dialog: the fittings file at `fittingsPath`, then the rooms file
// EnvSetting(1) & FileName & "RM.csv" from .S4. Each file is replaced whole or not at all;
// failures throw VbError (the fittings file may then be written already).
ScheduleFiles writeScheduleFiles(const AppState& s, const FittingsGrid& grid,
                                 const std::string& fittingsPath);

// The message that says where the two files went.
vb::MessageRequest scheduleFilesWritten(const ScheduleFiles& files);

}  // namespace brak
