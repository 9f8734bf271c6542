// The logic of the DXF/SXF export's two dialogs: FormSXFst (format and SXF line width) and
// FormSXsave (the output path, its format name and the save-file dialog's answer). Shared by
// the standard drawings' export and the detailed plans' export.
#pragma once

#include <array>
#include <string>

namespace brak {

// Combo1 of FormSXFst: the SXF line widths in mm, list position + 1 is SxfLineWidth.
constexpr std::array<const char*, 9> kSxfWidths = {"0.13", "0.18", "0.25", "0.35", "0.5",
                                                   "0.7",  "1.0",  "1.4",  "2.0"};
// Option1(0 … 2) of FormSXFst and Label1 of FormSXsave for ExportFormat 1, 2, 3.
std::string exportFormatName(int format);

// 開始 of FormSXFst: the format of the chosen option (0, 1, 2 → 1, 2, 3) and, for SXF, the
// width of the list text (1 … 9, 0 when the text is not in the list); `previousWidth` stays for
// DXF.
struct ExportFormatAnswer {
    int format;
    int lineWidth;
};
ExportFormatAnswer exportFormatStart(int option, const std::string& widthText, int previousWidth);

// The save-file dialog's filter, and its answer with ".dxf" or ".sfc" appended unless the name
// ends in it (in any case); an empty answer stays empty.
std::string exportFileFilter(int format);
std::string withExportExtension(const std::string& name, int format);

// The suggested file name "______M.DXF" or "______M.SFC" (the standard drawings; the
// detailed plans' export has the letter 'H'): the non-blank characters of the set name's first
// six places replace the template's.
std::string exportFileName(const std::string& setName, int format, char letter = 'M');
// The output folder of the settings with its separator: folder + name.
std::string exportProposedPath(const std::string& folder, const std::string& name);

}  // namespace brak
