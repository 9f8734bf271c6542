// Small pieces the command-line developer tools share: whole numbers and picture sizes from
// their arguments, the arguments of the tools that render a drawing set, and a PNG written
// whole or not at all.
#pragma once

#include <QImage>
#include <QSaveFile>
#include <QString>

#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/files.h"
#include "tools/common/output_folder.h"

namespace tools {

inline std::optional<int> wholeNumber(const std::string& text) {
    int v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
    return v;
}

// "WxH" with both sides from `smallest` to `largest`.
inline std::optional<std::pair<int, int>> pictureSize(const std::string& text, int smallest,
                                                      int largest) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    auto w = wholeNumber(text.substr(0, x)), h = wholeNumber(text.substr(x + 1));
    if (!w || !h || *w < smallest || *h < smallest || *w > largest || *h > largest)
        return std::nullopt;
    return std::pair{*w, *h};
}

// The arguments of a tool that renders a drawing set: FOLDER NAME OUTDIR, --elements, --size WxH
// (width and height hold the defaults) and the tool's own options, each with one value; a
// yes/no option takes only "yes" or "no". OUTDIR is made when it is missing.
struct SetRenderArgs {
    std::string folder, name, out;
    bool elements = false;
    int width = 0, height = 0;
    std::map<std::string, std::string> own;  // the tool's own options as given
};

struct OwnOption {
    std::string name;
    bool yesNo = false;
};

// What is wrong with the arguments, if anything.
inline std::optional<std::string> parseSetRenderArgs(int argc, char** argv,
                                                     const std::vector<OwnOption>& own, int maxSide,
                                                     const std::string& usage, SetRenderArgs& a) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const OwnOption* option = nullptr;
        for (const OwnOption& o : own)
            if (o.name == arg) option = &o;
        if (arg == "--elements") {
            a.elements = true;
        } else if (option || arg == "--size") {
            if (i + 1 >= argc) return arg + " needs a value";
            const std::string v = argv[++i];
            if (option && option->yesNo && v != "yes" && v != "no")
                return "bad " + arg + " \"" + v + "\" (yes or no)";
            if (option) {
                a.own[arg] = v;
            } else if (auto size = pictureSize(v, 16, maxSide)) {
                std::tie(a.width, a.height) = *size;
            } else {
                return "bad size \"" + v + "\" (WxH, 16 to " + std::to_string(maxSide) + ")";
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            return "unknown option " + arg;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 3) return usage;
    a.folder = positional[0];
    a.name = positional[1];
    a.out = vb::withTrailingSlash(positional[2]);
    if (!vb::isValidSetName(a.name)) return "not a drawing-set name: " + a.name;
    if (!makeOutputFolder(a.out)) return "cannot make the folder " + a.out;
    return std::nullopt;
}

// Writes `path` whole or not at all, its folder made when it is missing.
inline bool savePng(const QImage& image, const std::string& path) {
    if (!makeFolderOf(path)) return false;
    QSaveFile file(QString::fromStdString(path));
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

}  // namespace tools
