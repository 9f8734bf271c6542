// Captions, status texts, folder and file-name rules, and the frame's menu states.
#include "paint/frame_texts.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#include "common/folder_path.h"
#include "common/vb_format.h"
#include "paint/imaging_errors.h"
#include "paint/paint_state.h"

namespace pennwyl {

namespace {

std::string versionNumber(int major, int minor) {
    return vb::Format(major, "#0") + "." + vb::Format(minor, "00");
}

std::string trimBlanks(const std::string& s) {
    size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Shortest decimal text of a Double with up to 15 significant digits, as the number
// conversion of the status strip writes it.
std::string doubleText(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    std::string s(buf, r.ptr);
    // to_chars with a precision keeps no trailing zeros in general form; it may write an
    // exponent for very small or large values, which a picture size never reaches.
    return s;
}

}  // namespace

void setProgramFolders(PaintState& s, const std::string& folder) {
    // The pictures and drawings are the user's: their dialogs start in the user's folders (the
    // documents, then where the user last took a file from), never in the program's own.
    s.CurFolder.clear();
    s.PaintDir = vb::pathInFolder(folder, "");
    s.HelpFile = vb::pathInFolder(folder, "Vrol.chm");
    s.PartsDir = vb::pathInFolder(folder, "部品");
    s.PatternDir = vb::pathInFolder(folder, "ﾊﾟﾀｰﾝ");
    s.DxfFolder.clear();
    s.JwFolder.clear();
    s.CurFile.clear();
    s.PartFile.clear();
    s.PatternFile.clear();
    s.ImportDxfFile.clear();
    s.ImportJwFile.clear();
}

void makeDefaultFolders(const PaintState& s) {
    for (const std::string& folder : {s.PartsDir, s.PatternDir}) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
    }
}

std::string frameCaption(int major, int minor) {
    return std::string(kAppTitle) + "　Ver " + versionNumber(major, minor);
}

std::string versionLabel(int major, int minor) {
    return "ﾊﾞｰｼﾞｮﾝ " + versionNumber(major, minor);
}

std::string versionWindowCaption() {
    return std::string(kAppTitle) + "のﾊﾞｰｼﾞｮﾝ情報";
}

std::string sizeText(int width, int height, int bits) {
    double bytes = std::nearbyint(double(bits) * (double(height) * double(width)) / 8.0);
    return doubleText(bytes / 1000.0) + " Kbyt";
}

StatusTexts statusTexts(const std::string& caption, int width, int height, int bits, double zoom) {
    StatusTexts t;
    t.fileName = caption;
    t.widthHeight = std::to_string(width) + "x" + std::to_string(height);
    t.bpp = std::to_string(bits) + " ﾋﾞｯﾄ";
    t.zoom = std::to_string(static_cast<long long>(std::nearbyint(zoom))) + "%";
    t.size = sizeText(width, height, bits);
    return t;
}

std::string TrimToFolder(const std::string& path) {
    size_t last = path.find_last_of("\\/");
    if (last == std::string::npos) return trimBlanks(path);
    // The root's separator: the first one of "X:\" or a leading "/" (after leading blanks).
    size_t start = path.find_first_not_of(' ');
    size_t root = std::string::npos;
    if (start != std::string::npos) {
        if (path[start] == '/' || path[start] == '\\')
            root = start;
        else if (path.size() > start + 2 && path[start + 1] == ':' &&
                 (path[start + 2] == '\\' || path[start + 2] == '/'))
            root = start + 2;
    }
    if (last == root) return trimBlanks(path);
    return trimBlanks(path.substr(0, last));
}

namespace {

std::string withExtension(const std::string& path, const char* extension) {
    std::string p = path;
    if (p.size() >= 4 && p[p.size() - 4] == '.') p.resize(p.size() - 4);
    return p + extension;
}

}  // namespace

std::string jpegFileName(const std::string& path) {
    return withExtension(path, ".jpg");
}

std::string bmpFileName(const std::string& path) {
    return withExtension(path, ".bmp");
}

std::string imagingErrorText(int n) {
    return "ｴﾗｰ '" + std::to_string(n) + ", " + DecodeError(n) + "' が発生しました。";
}

std::string errorSentence(int n) {
    std::string d = DecodeError(n);
    const std::string stop = "。";
    if (d.size() < stop.size() || d.compare(d.size() - stop.size(), stop.size(), stop) != 0)
        d += stop;
    return d;
}

std::string loadErrorText(const std::string& path, int n) {
    return "ﾌｧｲﾙ '" + path + "' でｴﾗｰが発生しました。\n" + errorSentence(n);
}

std::string fileInfoErrorText(const std::string& path, int n) {
    // In the words of the load's own box: the program speaks Japanese throughout.
    return loadErrorText(path, n);
}

FrameMenus menusWithoutCanvas() {
    return {};
}

FrameMenus menusWithCanvas() {
    FrameMenus m;
    m.newOpen = false;
    m.closeSaveImportPrint = true;
    m.imageMenus = true;
    m.palette = true;
    return m;
}

FrameMenus menuItemsEnable(FrameMenus m, bool enable) {
    m.imageMenus = enable;
    m.palette = enable;
    return m;
}

}  // namespace pennwyl
