// The export dialogs' logic and the suggested output name.
#include "output/runs/export_dialogs.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "common/files.h"
#include "common/folder_path.h"

namespace brak {

// Formats 2 and 3 are both SXF and differ only in the background they are meant for; a number
// outside 1 to 3 gives an empty text.
std::string exportFormatName(int format) {
    switch (format) {
        case 1:
            return "ＤＸＦ形式";
        case 2:
            return "ＳＸＦ形式（黒背景用）";
        case 3:
            return "ＳＸＦ形式（白背景用）";
        default:
            return {};
    }
}

ExportFormatAnswer exportFormatStart(int option, const std::string& widthText, int previousWidth) {
    // Options count from 0 and formats from 1; every option other than 0 and 1, a negative one
    // too, becomes format 3.
    const int format = option == 0 ? 1 : option == 1 ? 2 : 3;
    // DXF takes no line width, so the previous one is handed back unchanged instead of being lost.
    if (format == 1) return {1, previousWidth};
    int width = 0;
    for (size_t i = 0; i < kSxfWidths.size(); ++i)
        if (widthText == kSxfWidths[i]) width = int(i) + 1;
    return {format, width};
}

std::string exportFileFilter(int format) {
    return format == 1 ? "DXFファイル (*.dxf)" : "SXFファイル (*.sfc)";
}

std::string withExportExtension(const std::string& name, int format) {
    if (name.empty()) return name;
    const std::string ext = format == 1 ? ".dxf" : ".sfc";
    if (name.size() >= ext.size()) {
        std::string tail = name.substr(name.size() - ext.size());
        // Only the copied tail is lowered, so "A.DXF" passes for format 1 with its capitals kept,
        // while "a.dxf" for format 2 becomes "a.dxf.sfc".
        std::transform(tail.begin(), tail.end(), tail.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        if (tail == ext) return name;
    }
    return name + ext;
}

// Always six places, then the letter: "AB C" with format 1 and 'M' gives "AB_C__M.DXF", and
// characters after the sixth are dropped.
std::string exportFileName(const std::string& setName, int format, char letter) {
    // Places are characters, not bytes: a half-width katakana is one place (three bytes of
    // UTF-8), and no character is ever cut in two.
    std::string name;
    size_t at = 0;
    for (int place = 0; place < 6; ++place) {
        size_t end = at;
        if (at < setName.size()) {
            end = at + 1;
            while (end < setName.size() &&
                   (static_cast<unsigned char>(setName[end]) & 0xC0) == 0x80)
                ++end;
        }
        const std::string_view c = std::string_view(setName).substr(at, end - at);
        // Past the end of the name `end` stays at `at`, so the piece is empty and the place is
        // filled with "_".
        name += c.empty() || c == " " ? std::string_view("_") : c;
        at = end;
    }
    name += letter;
    name += format == 1 ? ".DXF" : ".SFC";
    return name;
}

std::string exportProposedPath(const std::string& folder, const std::string& name) {
    return vb::pathInFolder(folder, name);
}

}  // namespace brak
