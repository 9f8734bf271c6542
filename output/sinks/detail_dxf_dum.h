// The intermediate records (DXF.DUM) of the detailed plans' DXF/SXF export (output mode 93):
// every element of the placed floors as a line, circle, arc, number text or character on the
// paper, in 1/100 mm from the centre of the sheet; and their reader. The record lines share
// the layout of the standard drawings' export, except that the third field of a kind-6 number
// text is its direction code (1 horizontal, 0 vertical), not an angle: this export has its own
// reader for that reason.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_state.h"
#include "output/sinks/dxf_dum.h"

namespace brak {

// What the conversion of the placed floors needs besides the drawing and the sheet.
struct HsDumParams {
    double pf = 1;       // paper factor of the preview
    int hx = 0, hy = 0;  // half extents of the sheet, 1/100 mm
    int paperCode = 3;   // DwgParam(1,2)
    int moduleMm = 1820;
};

// The scale denominator of a detailed-plan scale code 1 to 5 (30, 50, 75, 100, 150); 0 for
// any other code.
int hsScaleDenominator(int code);

// HSDumMake: the DXF.DUM lines (CP932, CR LF) of every floor f = 1 to 5 placed on `sheet`
// (column 6 = 1), from the detailed plan held in `drawing`'s DrawElem (floors 1 to 5, fields
// 1 to 5), elements in index order. A floor with a scale code outside 1 to 5 writes nothing.
std::string hsDumBytes(const AppState& drawing, const VbArray<Integer>& sheet,
                       const HsDumParams& p);

// One record read back: the shared record, whose third slot of a kind-6 text holds the
// direction code (kTextCodeHorizontal, kTextCodeVertical). Slots a kind does not read keep the
// values of the record before it; text is UTF-8, without surrounding blanks.
using HsDumRecord = DxfDumRecord;

// The direction code of a kind-6 record: 1 horizontal, 0 vertical.
constexpr int kHsTextVertical = kTextCodeVertical;
constexpr int kHsTextHorizontal = kTextCodeHorizontal;

// Reads DXF.DUM of this export: one record a line, fields separated by commas and read without
// surrounding blanks, the text of kinds 6 and 7 being the rest of its line (so a character ","
// reads back whole). A line of an unknown kind gives no record; a line cut short ends the
// reading; a number no double holds ("nan", "inf", 1E+400) is VbError(6).
std::vector<HsDumRecord> readDetailDxfDum(std::string_view bytes);

// Whether `r` repeats `prev`: same kind and the same five numeric slots (texts not compared).
// The SXF file writes a repeated record once.
bool hsDumRepeats(const HsDumRecord& prev, const HsDumRecord& r);

}  // namespace brak
