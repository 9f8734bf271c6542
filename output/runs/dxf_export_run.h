// DxfSxfOut, the procedure of output mode 91: placing and removing drawings on the sheet, and
// the conversion run that turns the placed plans and elevation faces into DXF.DUM records and
// writes them as a DXF or SXF file named after the set, which it then offers to open.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <string_view>

#include "common/files.h"
#include "common/steps.h"
#include "core/app.h"
#include "output/runs/output_window.h"
#include "output/sinks/dxf_dum.h"
#include "output/sinks/dxf_writer.h"

namespace brak {

struct StandardExportParams {
    int planStyle = 1;  // wall style + 10 with roof lines
    int paperCode = 1;
};

// The records of every placed drawing of `sheet`, appended to `out`: the plans of floors 1 to
// 5 generated on the run's own copy of `source`, then the placed faces of the set's elevation
// file and of its further elevation-type file, each loaded into that copy. A plan generator
// that was left keeps its records and the faces still follow. Where a second processor can
// take them, the later floors are drawn on a thread beside the earlier ones, on a copy of their
// own, with the records of drawing them in turn. False when an error report left the run.
bool standardExportRecords(App& app, const AppState& source, const VbArray<Integer>& sheet,
                           const StandardExportParams& params, DxfDumWriter& out, vb::Steps& step);

// Marks every line, circle and arc that repeats an earlier one (a line either way round) in the
// units the files write kDumLeftOut, where it stands: the writers pass over it.
void leaveOutRepeats(std::vector<DxfDumRecord>& records);

// The records of DXF.DUM as the file is made from them: every line, circle and arc that
// repeats an earlier one of its kind marked kDumLeftOut where it stands, and the box of the
// paper's sheet and everything drawn (dumExtent).
struct SheetRecords {
    std::vector<DxfDumRecord> records;
    int paperCode = 1;
    DumExtent extent{};
};
SheetRecords sheetRecords(std::vector<DxfDumRecord> records, int paperCode);

// The output file of the sheet, handed to `write` piece by piece as it is made: DXF for
// format 1, else SXF with the suggested `fileName`, the line width and the local time
// `written`. `dum` is the DXF.DUM the records were made with, whose number texts the DXF
// copies.
void writeStandardExportFile(const SheetRecords& sheet, int format, int lineWidth,
                             const std::string& fileName, const std::tm& written,
                             std::string_view dum, const vb::ContentWriter& write);
// The file's bytes from the records of DXF.DUM.
std::string standardExportFile(std::vector<DxfDumRecord> records, int format, int lineWidth,
                               int paperCode, const std::string& fileName, const std::tm& written,
                               std::string_view dum = {});

// What one export gives the shared conversion run.
struct ExportRunSteps {
    char nameLetter = 'M';  // of the suggested name "______M.DXF"
    // Whether anything is placed; when it is set and false, the run ends after the format
    // dialog without a message.
    std::function<bool()> anythingPlaced;
    // The DXF.DUM bytes of the placed drawings; false when an error report left the run.
    std::function<bool(vb::Steps& step, std::string& dum)> records;
    // What the file stage makes of the records alone, done while DXF.DUM is saved (none when
    // unset).
    std::function<void()> prepare;
    // The output file from the DXF.DUM bytes the run saved (in memory, not read back from the
    // file), for the format, the suggested name and the local time of the header, handed to
    // `write` piece by piece.
    std::function<void(std::string_view dum, int format, const std::string& name,
                       const std::tm& written, const vb::ContentWriter& write)>
        file;
};

// The conversion run of an export: the format dialog, DXF.DUM built in memory and saved in
// the program folder, the path asked for, the file made from DXF.DUM as it is in memory and
// saved safely, DXF.DUM removed (also when the path is cancelled), the question to open the file.
// The windows are disabled and the hourglass shown while it converts and writes.
void runDxfSxfExport(OutputWindow& w, const ExportRunSteps& run);

// DxfSxfOut: place, remove or run by InputItem.
void DxfSxfOut(OutputWindow& w);

// Adds mode 91 (standard drawings to DXF/SXF) to the output window's table: the sheet of the
// standard drawings with this run.
void addStandardDxfMode(OutputModeTable& table);

}  // namespace brak
