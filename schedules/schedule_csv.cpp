// The schedules as CSV files.
#include "schedules/schedule_csv.h"

#include "common/files.h"
#include "common/folder_path.h"
#include "common/vb_error.h"
#include "common/vb_format.h"
#include "common/vb_text.h"
#include "common/vb_types.h"
#include "project/drawing_files.h"

namespace brak {

namespace {

// Turns the list window's grid and the finish-area list .S4 into two CSV files. writeScheduleFiles
// checks the set name, takes the data folder's lock, saves the fittings text built from the grid,
// then reads .S4, converts it and saves the rooms text. The fittings' sizes come from the grid's
// ListSize in mm and are converted to the unit the grid currently shows, which the captions name
// as well. .S4 must already be in the data folder, where HirosuLoad has RoomAreaBuild write it.
const char* unitName(int unit) {
    return unit == kListShaku ? "尺" : unit == kListMetre ? "ｍ" : "mm";
}

// A size in mm as the file gives it in `unit`.
float csvSize(float v, int unit) {
    // Formatting and reading back rounds to one decimal, so 1820 / 303 = 6.007 goes out as 6, in
    // step with the 6.0尺 of the grid.
    if (unit == kListShaku)
        return v != 0 ? static_cast<float>(vb::Val(vb::Format(v / 303.0f, "#0.0"))) : 0.0f;
    if (unit == kListMetre) return v != 0 ? v / 1000.0f : 0.0f;
    return v;
}

void checkSetName(const AppState& s) {
    if (!vb::isValidSetName(s.FileName)) vb::throwError(vb::kErrBadFileName);
}

}  // namespace

std::string fittingsCsvText(const FittingsGrid& grid) {
    vb::TextWriter w;
    const std::string u = unitName(grid.ListUnit);
    w.write({"階", "No", "種    類", "分類", "名    称", "建具巾" + u, "建具高" + u, "内法高" + u,
             "付  属  品"});
    for (size_t r = 0; r < grid.rows.size(); ++r) {
        const auto& c = grid.rows[r];
        const auto& v = grid.ListSize[r];
        // Floor and number are turned back from cell text into integers so that they are written
        // as numbers.
        w.write({int(vb::CInt(vb::Val(c[0]))), int(vb::CInt(vb::Val(c[1]))), c[2], c[3], c[4],
                 csvSize(v[0], grid.ListUnit), csvSize(v[1], grid.ListUnit),
                 csvSize(v[2], grid.ListUnit), c[8]});
    }
    return w.bytes();
}

std::string roomsCsvText(const std::string& finishList) {
    vb::TextWriter w;
    w.write({"種", "室名・室番", "階", "", "面積", "単位"});
    vb::TextReader in(finishList);
    while (!in.eof()) {
        const int part = vb::CInt(in.inputNumber());
        const std::string text = in.inputString();
        const int floor = vb::CInt(in.inputNumber());
        const std::string note = in.inputString();
        // Whether the area is quoted has to be asked before it is read, because the read moves
        // past it.
        const bool quoted = in.nextFieldQuoted();
        std::string areaText;
        double area = 0;
        if (quoted)
            areaText = in.inputString();
        else
            area = in.inputDouble();
        const std::string unit = in.inputString();
        if (quoted)
            w.write({part, text, floor, note, areaText, unit});
        else
            w.write({part, text, floor, note, area, unit});
    }
    return w.bytes();
}

std::string fittingsCsvDefaultPath(const AppState& s) {
    return vb::pathInFolder(s.EnvSetting(1), s.FileName + "TG.csv");
}

ScheduleFiles writeScheduleFiles(const AppState& s, const FittingsGrid& grid,
                                 const std::string& fittingsPath) {
    checkSetName(s);
    DataFolderLock lock(s, DataFolderLock::Mode::Exclusive);
    vb::safeSave(fittingsPath, fittingsCsvText(grid));
    const std::string folder = vb::fromStoredPath(s.EnvSetting(1));
    const std::string finishList = vb::readWholeFile(vb::filePath(folder, s.FileName + ".S4"));
    const std::string rooms = vb::filePath(folder, s.FileName + "RM.csv").string();
    // The text is converted in full before safeSave starts, so a damaged .S4 throws with the old
    // rooms file untouched.
    vb::safeSave(rooms, roomsCsvText(finishList));
    return {fittingsPath, rooms};
}

vb::MessageRequest scheduleFilesWritten(const ScheduleFiles& files) {
    vb::MessageRequest m;
    m.text = "ＣＳＶファイルを保存しました｡\r\n建具リスト　　" + files.fittings +
             "\r\n仕上面積リスト　" + files.rooms;
    m.title = "ＣＳＶファイル出力";
    m.buttons = vb::Buttons::Ok;
    m.icon = vb::Icon::Information;
    return m;
}

}  // namespace brak
