// Request file, pen table, print settings and the parameter file. Numbers are read and
// written in the C locale's form whatever the user's locale.
#include "plotview/app/settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <locale>
#include <sstream>
#include <vector>

#include "plotview/interp/options.h"

namespace garvine {

namespace {

std::string trim(std::string s) {
    while (!s.empty() &&
           (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return s.substr(i);
}

// A word of a value that goes into the parameter file as the argument of its option; one that
// is empty or could be read as an option itself is refused.
bool argumentWord(const std::string& w) {
    return !w.empty() && w[0] != '-';
}

const std::pair<const char*, int> kModels[] = {
    {"HP7550", 1025}, {"HP7580", 8193}, {"HP7585", 8194}, {"HP7586", 8195}, {"HP7440", 257},
    {"HP7470", 513},  {"HP7475", 514},  {"HP7570", 2049}, {"HP7595", 4097}, {"HP7596", 4098}};
const std::pair<const char*, int> kPapers[] = {{"A4", 0}, {"A3", 1}, {"A2", 2}, {"A1", 3},
                                               {"A0", 4}, {"E", 9},  {"D", 8},  {"C", 7},
                                               {"B", 6},  {"A", 5}};
const std::pair<const char*, int> kOutputPapers[] = {{"A4", 0}, {"A3", 1}, {"A2", 2},
                                                     {"A1", 3}, {"A0", 4}, {"B4", 10}};

template <size_t N>
const char* nameOf(const std::pair<const char*, int> (&t)[N], int code) {
    for (auto& e : t)
        if (e.second == code) return e.first;
    return nullptr;
}
template <size_t N>
bool codeOf(const std::pair<const char*, int> (&t)[N], const std::string& name, int& code) {
    for (auto& e : t)
        if (name == e.first) {
            code = e.second;
            return true;
        }
    return false;
}

// A number in the C form at the start of `s`; advances `pos`.
bool readNumber(const std::string& s, size_t& pos, double& v) {
    const char* b = s.data() + pos;
    const char* e = s.data() + s.size();
    if (b < e && *b == '+') ++b;
    auto r = std::from_chars(b, e, v);
    if (r.ec != std::errc() || !std::isfinite(v)) return false;
    pos = size_t(r.ptr - s.data());
    return true;
}

// One or two numbers: all digits gives one number for both; else number, one character,
// number; a missing or negative second takes the first. False when the first is unusable.
bool onePair(const std::string& raw, double& a, double& b) {
    std::string v = firstWord(raw);
    size_t pos = 0;
    if (v.empty() || !readNumber(v, pos, a) || a < 0) return false;
    if (std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        b = a;
        return true;
    }
    pos += 1;
    double second;
    b = (pos < v.size() && readNumber(v, pos, second) && second >= 0) ? second : a;
    return true;
}

std::string fixed6(double v) {
    char buf[64];
    // "%f" of the C library follows LC_NUMERIC; this text must not.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    return std::string(buf, r.ptr);
}

}  // namespace

HandOff parseHandOff(const std::string& file) {
    // Blanks and line ends before the first value are passed over.
    const size_t first = file.find_first_not_of(" \t\r\n");
    const std::string bytes = first == std::string::npos ? std::string() : file.substr(first);
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    std::string line;
    while (lines.size() < 5 && std::getline(in, line)) lines.push_back(trim(line));
    if (!lines.empty() && lines[0].find_first_of(" \t") != std::string::npos) {
        // A port never holds a blank: a first line of several words is a request written as
        // blank-separated words (port, device kind, bitmap path, paper), on one line or more.
        lines.clear();
        std::istringstream words(bytes);
        words.imbue(std::locale::classic());
        std::string word;
        while (lines.size() < 5 && words >> word) lines.push_back(word);
    }
    while (lines.size() < 5) lines.push_back("");
    auto cut = [](const std::string& s) { return s.substr(0, 15); };
    HandOff h;
    h.port = cut(lines[0]);
    h.deviceKind = lines[1];  // tested whole: the printer word in UTF-8 is 15 bytes
    h.bitmapPath = cut(lines[2]);
    h.paper = cut(lines[3]);
    h.jobName = lines[4].substr(0, 64);
    return h;
}

bool HandOff::empty() const {
    return port.empty() && deviceKind.empty() && bitmapPath.empty() && paper.empty();
}

bool HandOff::printerRequested() const {
    static const std::string cp932 = "\xcc\xdf\xd8\xdd\xc0";  // ﾌﾟﾘﾝﾀ in CP932
    static const std::string utf8 = "ﾌﾟﾘﾝﾀ";
    return deviceKind.find(cp932) != std::string::npos ||
           deviceKind.find(utf8) != std::string::npos;
}

int HandOff::paperCode() const {
    char c = paper.size() >= 2 ? paper[1] : 0;
    return c == '1' ? 3 : c == '2' ? 2 : c == '3' ? 1 : 0;
}

namespace {
// A name that may stand as a file name in a folder of the user's: no folder of its own, no
// hidden file, no control or reserved character.
bool safeFileName(const std::string& name) {
    if (name.empty() || name[0] == '.') return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' ||
            c == '"' || c == '<' || c == '>' || c == '|')
            return false;
    return true;
}
}  // namespace

std::string HandOff::safeJobName() const {
    return safeFileName(jobName) ? jobName : std::string();
}

std::string HandOff::drawingName() const {
    const size_t slash = bitmapPath.find_last_of("\\/");
    std::string name = slash == std::string::npos ? bitmapPath : bitmapPath.substr(slash + 1);
    // A path cut at the request's field length names no drawing.
    const std::string up = upper(name);
    if (up.size() <= 6 || up.compare(up.size() - 6, 6, "BM.BMP") != 0) return {};
    name.resize(name.size() - 6);
    // Only a name that is safe as a file name is taken over.
    return safeFileName(name) ? name : std::string();
}

std::string penDigitsForChoice(int id) {
    switch (id) {
        case kFineLine:
            return "00000000";
        case kSize2:
            return "22222222";
        case kSize3:
            return "33333333";
        default:
            return "11111111";
    }
}

PlotSettings defaultSettings(int paperCode, const std::string& penDigits) {
    PlotSettings s;
    s.paperCode = paperCode;
    s.penDigits = penDigits;
    return s;
}

void applyConfigText(PlotSettings& s, const std::string& text) {
    static const char* keys[] = {"-IN", "-PT", "-PM", "-PP",    "-PD",   "-CC", "-OP",
                                 "-OM", "-RE", "-PN", "-MP",    "-PX",   "-OX", "-BM",
                                 "-PC", "-DT", "-SP", "-SW",    "-SH",   "-DE", "-FT",
                                 "-DP", "-DW", "-DH", "-COLOR", "-MONO", "-PW"};
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        if (raw.size() > 127) raw.resize(127);
        if (raw.empty() || raw[0] != '-') continue;
        std::string line = upper(trim(raw));
        const char* key = nullptr;
        for (const char* k : keys)
            if (line.compare(0, std::string(k).size(), k) == 0) {
                key = k;
                break;
            }
        if (!key) continue;
        std::string k = key, value = line.size() > 3 ? line.substr(3) : "";
        int code;
        double a, b;
        if (k == "-PT") {
            if (codeOf(kModels, firstWord(value), code)) s.modelCode = code;
        } else if (k == "-PP") {
            std::string w = firstWord(value);
            if (codeOf(kPapers, w, code)) {
                s.paperCode = code, s.expand = 0;
            } else {
                if (w.size() > 1 && w.back() == 'E' &&
                    codeOf(kPapers, w.substr(0, w.size() - 1), code))
                    s.paperCode = code;
                s.expand = 1;
            }
        } else if (k == "-OP") {
            if (codeOf(kOutputPapers, firstWord(value), code)) s.outputPaper = code;
            s.drawWidth = s.drawHeight = -1;
        } else if (k == "-RE") {
            if (onePair(value, a, b))
                s.resX = int(std::min(a, 4800.0)), s.resY = int(std::min(b, 4800.0));
        } else if (k == "-PX") {
            if (onePair(value, a, b))
                s.penScaleX = std::min(a, 100.0), s.penScaleY = std::min(b, 100.0);
        } else if (k == "-OX") {
            if (onePair(value, a, b))
                s.outScaleX = std::min(a, 100.0), s.outScaleY = std::min(b, 100.0);
        } else if (k == "-PC") {
            std::string w = firstWord(value, 17);
            if (argumentWord(w)) s.penColours = w;
        } else if (k == "-DW" || k == "-DH") {
            size_t pos = 0;
            std::string w = firstWord(value);
            if (readNumber(w, pos, a)) {
                int v = int(std::clamp(a, -1.0, 30000.0));
                (k == "-DW" ? s.drawWidth : s.drawHeight) = v;
                s.outputPaper = -1;
            }
        } else if (k == "-COLOR") {
            s.colour = true;
        } else if (k == "-MONO") {
            s.colour = false;
        } else if (k == "-PW") {
            std::string w = firstWord(value, 21);
            if (argumentWord(w)) s.penDigits = w;
        }
    }
}

std::string paramFileText(const PlotSettings& s, const std::string& plotFile, int currentCommand) {
    std::string t;
    t += "-in " + plotFile + "\n";
    t += "-NOVRESET\n-NOWAIT\n";
    t += "-PC " + s.penColours + "\n";
    t += "-PW " + s.penDigits + "\n";
    if (currentCommand != 0) t += "-CC ESC/P\n";
    const char* model = nameOf(kModels, s.modelCode);
    t += std::string("-PT ") + (model ? model : "HP7585") + "\n";
    const char* paper = nameOf(kPapers, s.paperCode);
    bool e = s.expand == 1 && (s.modelCode == 2049 || s.modelCode == 4097 || s.modelCode == 4098 ||
                               s.modelCode == 8193 || s.modelCode == 8194 || s.modelCode == 8195);
    t += std::string("-PP ") + (paper ? paper : "A4") + (e ? "E" : "") + "\n";
    if (s.penScaleX != 1.0 || s.penScaleY != 1.0)
        t += "-PX " + fixed6(s.penScaleX) + "x" + fixed6(s.penScaleY) + "\n";
    if (s.outputPaper >= 0) {
        // The interpreter knows the output papers A4 to A0 only; B4 is left out.
        if (s.outputPaper <= 4)
            t += std::string("-OP ") + nameOf(kOutputPapers, s.outputPaper) + "\n";
    } else {
        // A size of -1 would be rejected by the interpreter: only given sizes are written.
        if (s.drawWidth > 0) t += "-DW " + std::to_string(s.drawWidth) + "\n";
        if (s.drawHeight > 0) t += "-DH " + std::to_string(s.drawHeight) + "\n";
    }
    if (s.resX == s.resY)
        t += "-RE " + std::to_string(s.resX) + "\n";
    else
        t += "-RE " + std::to_string(s.resX) + "x" + std::to_string(s.resY) + "\n";
    if (s.outScaleX != 1.0 || s.outScaleY != 1.0)
        t += "-OX " + fixed6(s.outScaleX) + "x" + fixed6(s.outScaleY) + "\n";
    t += s.colour ? "-COLOR\n" : "-MONO\n";
    return t;
}

}  // namespace garvine
