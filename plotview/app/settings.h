// GARVINE's job settings: the request file handed over by the main program, the pen table of
// the pen-width choice, the print settings with their option-set file "$config.kq", and the
// parameter file "$param.kq" that hands them to the interpreter.
#pragma once

#include <string>

namespace garvine {

// The request file PLOTOUT.TXT: one value a line (port, device kind, bitmap path, paper; a
// bitmap path may hold a blank), or the four values as blank-separated words; blanks and line
// ends before the first value are passed over.
struct HandOff {
    std::string port, deviceKind, bitmapPath, paper;  // each at most 15 bytes
    // The fifth line, when Brakmoor wrote one: the job's name (set and sheet, CP932), at most
    // 64 bytes; older request files have none.
    std::string jobName;
    bool empty() const;  // the file held no value at all
    bool printerRequested() const;
    int paperCode() const;  // second character of the paper word: 1 -> A1 (3), 2 -> 2, 3 -> 1
    // The drawing the job prints: the bitmap path's file name less "BM.BMP" ("HOUSE1" for
    // "C:\P\HOUSE1BM.BMP"); empty when the path names none or was cut at the field's length.
    std::string drawingName() const;
    // The job's name when it is safe as a file name (no folder, no leading dot, no control or
    // reserved character), else empty.
    std::string safeJobName() const;
};
HandOff parseHandOff(const std::string& bytes);

// The pen-width buttons 1081 to 1084 and the digits they give.
constexpr int kFineLine = 1081, kSize1 = 1082, kSize2 = 1083, kSize3 = 1084;
std::string penDigitsForChoice(int buttonId);

struct PlotSettings {
    int modelCode = 8194;
    int paperCode = 0;
    int expand = 0;
    double penScaleX = 1, penScaleY = 1;
    double outScaleX = 1, outScaleY = 1;
    int outputPaper = 0;  // -1: none, the drawing size is given instead
    int drawWidth = -1, drawHeight = -1;
    int resX = 180, resY = 180;
    bool colour = true;
    std::string penColours = "WKBGRMCY";
    std::string penDigits = "11111111";
};

// The defaults of a job for a request paper code; the pen digits are kept as given.
PlotSettings defaultSettings(int paperCode, const std::string& penDigits);
// Applies the lines of an option-set file.
void applyConfigText(PlotSettings& s, const std::string& text);
// The text of the parameter file for `plotFile` (current command 109 on the print road).
std::string paramFileText(const PlotSettings& s, const std::string& plotFile, int currentCommand);

}  // namespace garvine
