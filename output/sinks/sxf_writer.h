// The SXF file writer of the exports: an ISO 10303-21 file in the SXF feature-comment form
// (".sfc"): the definitions of colours, line types, widths and the text font, one feature per
// record in millimetres from the sheet's lower left corner, then the sheet, the layers and the
// figure placement. Text in CP932.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "common/cp932.h"
#include "output/sinks/dxf_dum.h"

namespace brak {

// Where the exports' SXF files differ.
struct SxfRules {
    TextSlot textSlot = TextSlot::Angle;
    // The layer of dotted and dash-dot lines and of circles.
    std::string patternLayer = "2";
    // A horizontal number text starts 1.25 mm a character left of its record's point.
    bool shiftHorizontalNumbers = false;
    // A record that repeats the one before it (dumRepeats) gives no feature.
    bool skipRepeats = false;
    // The sheet feature's size code is the paper code's last digit.
    bool sheetCodeLastDigit = false;
    // The figure placements at 1/20, 1/1, 1/100 and 1/200 turned by 30 degrees, in place of the
    // one at 1/100.
    bool fourPlacements = false;
};

// The rules of the detailed plans' export.
SxfRules detailSxfRules();

struct SxfParams {
    int format = 2;      // ExportFormat: 2 for a black background, 3 for a white one
    int lineWidth = 1;   // SxfLineWidth 1 to 9
    int hx = 0, hy = 0;  // where the sheet's corner lies from the records' origin (1/100 mm)
    // A free-size sheet of this width and height in millimetres in place of the paper, for a
    // drawing that reaches past the paper (0: the paper's own sheet).
    int freeWidthMm = 0, freeHeightMm = 0;
    int paperCode = 1;     // DwgParam(1,2)
    std::string fileName;  // the suggested name, without folder
    std::tm written{};     // local date and time of the header
    SxfRules rules;
};

std::string sxfFileBytes(const std::vector<DxfDumRecord>& records, const SxfParams& p);
// The same bytes handed to `write` piece by piece as they are made; what cannot be written in
// CP932 throws at the end, the last piece kept back.
void writeSxfFile(const std::vector<DxfDumRecord>& records, const SxfParams& p,
                  const vb::Cp932Writer::Sink& write);

// The SXF schema name written in FILE_SCHEMA.
constexpr const char* kSxfSchema = "ASSOCIATIVE_DRAUGHTING";

}  // namespace brak
