// Interpreter entry: the parameter file as words, the input files, and the option words.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "common/files.h"
#include "common/vb_error.h"
#include "plotview/interp/interpreter.h"

namespace garvine {

std::vector<std::string> splitWords(std::string_view text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && static_cast<unsigned char>(text[i]) <= 0x20) ++i;
        size_t j = i;
        while (j < text.size() && static_cast<unsigned char>(text[j]) > 0x20) ++j;
        if (j > i) words.emplace_back(text.substr(i, j - i));
        i = j;
    }
    return words;
}

std::string firstWord(std::string_view text, size_t maxBytes) {
    size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= 0x20) ++i;
    size_t j = i;
    while (j < text.size() && static_cast<unsigned char>(text[j]) > 0x20) ++j;
    return std::string(text.substr(i, std::min(j - i, maxBytes)));
}

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper((unsigned char)c));
    return s;
}

namespace {

bool allDigits(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "%d" or "%d%c%d": returns how many numbers were read.
int readIntPair(const std::string& s, long& a, long& b) {
    const char* p = s.data();
    const char* e = p + s.size();
    auto r1 = std::from_chars(p, e, a);
    if (r1.ec != std::errc()) return 0;
    if (r1.ptr == e || r1.ptr + 1 >= e) return 1;
    auto r2 = std::from_chars(r1.ptr + 1, e, b);
    return r2.ec == std::errc() ? 2 : 1;
}

double readReal(const std::string& s, double fallback) {
    double v = 0;
    const char* p = s.data();
    if (!s.empty() && s[0] == '+') ++p;
    auto r = std::from_chars(p, s.data() + s.size(), v);
    if (r.ec != std::errc() || !std::isfinite(v)) return fallback;
    return v;
}

// "x" or "x" "X" "y" reals; y = x when absent.
void readRealPair(const std::string& s, double& x, double& y) {
    auto pos = s.find('X');
    x = readReal(s.substr(0, pos), 0);
    y = pos == std::string::npos ? x : readReal(s.substr(pos + 1), 0);
}

double clampFactor(double v) {
    return std::clamp(v, 0.0, 100.0);
}

struct Named {
    const char* name;
    int code;
};
const Named kModels[] = {
    {"HP7440", 257},  {"COLORPRO", 257},  {"HP7470", 513},      {"HP7475", 514},  {"HP7550", 1025},
    {"HP7570", 2049}, {"DRAFTPRO", 2049}, {"HP7580", 8193},     {"HP7585", 8194}, {"HP7586", 8195},
    {"HP7595", 4097}, {"HP7596", 4098},   {"DRAFTMASTER", 4097}};
const Named kPapers[] = {{"A4", 0}, {"A3", 1}, {"A2", 2}, {"A1", 3}, {"A0", 4},
                         {"A", 5},  {"B", 6},  {"C", 7},  {"D", 8},  {"E", 9}};
const Named kPlotterModes[] = {{"EMULATION", 0}, {"STANDARD", 1}, {"EXPAND", 2}};
const Named kOutputModes[] = {{"FILE", 1}, {"DISPLAY", 2}, {"PRINTER", 0}};
const Named kFileTypes[] = {{"KQR", 8},  {"4PACK", 1}, {"MHFAX", 2}, {"NTL", 3},
                            {"MRAW", 4}, {"SF", 6},    {"SFF", 6},   {"SFN", 7}};

template <size_t N>
bool lookUp(const Named (&table)[N], const std::string& word, int& code) {
    for (const Named& n : table)
        if (word == n.name) {
            code = n.code;
            return true;
        }
    return false;
}

std::string format1(const char* fmt, const std::string& arg) {
    std::string f(fmt), out;
    auto pos = f.find("%s");
    if (pos == std::string::npos) return f;
    out = f.substr(0, pos) + arg + f.substr(pos + 2);
    if (out.size() > 255) out.resize(255);
    return out;
}

}  // namespace

Rgb colourOfLetter(char letter) {
    switch (letter) {
        case 'R':
            return {255, 0, 0};
        case 'G':
            return {0, 255, 0};
        case 'Y':
            return {255, 255, 0};
        case 'B':
            return {0, 0, 255};
        case 'M':
            return {255, 0, 255};
        case 'C':
            return {0, 255, 255};
        case 'W':
            return {255, 255, 255};
        default:
            return {0, 0, 0};
    }
}

static void SetPenColoursFromLetters(PenColours& pc, const std::string& letters) {
    pc.pen.fill(Rgb{0, 0, 0});
    for (size_t i = 0; i < letters.size() && i < 256; ++i) pc.pen[i] = colourOfLetter(letters[i]);
}

Interpreter::Interpreter(PlotHost& host, DrawingSink& sink, std::string settingsFolder)
    : host_(host), sink_(sink), settingsFolder_(std::move(settingsFolder)) {
    ResetOptions();
    penWidths_.fill(1);
}

void Interpreter::ResetOptions() {
    PlotOptions fresh;
    fresh.plotterMode = opt_.plotterMode;
    fresh.expand = opt_.expand;
    fresh.paperDirection = opt_.paperDirection;
    fresh.penWidthCodes = opt_.penWidthCodes;
    fresh.penWidthsGiven = false;
    opt_ = fresh;
    SetPenColoursFromLetters(opt_.colours, "WKBGRMCY");
}

void Interpreter::BindViewSize() {
    opt_.outputMode = 2;
    opt_.viewW = sink_.rasterWidth();
    opt_.viewH = sink_.rasterHeight();
}

void Interpreter::ReadParamFile(const std::string& path) {
    std::string bytes;
    try {
        // Only a regular file is read, at most 1 MiB of it: far more than 39 words can fill.
        bytes = vb::readFileHead(path, 1u << 20);
    } catch (const vb::VbError&) {
        FatalError(format1("parameter file %s not found !", path));
    }
    runParamText(bytes);
}

void Interpreter::runParamText(const std::string& bytes) {
    std::vector<std::string> words{"Dummy.EXE"};
    size_t textUsed = 0;
    for (std::string& w : splitWords(bytes)) {
        if (words.size() >= 40) SystemError("number of parameter is over system limit !");
        textUsed += w.size() + 1;
        if (textUsed > 512) SystemError("length of parameter is over system limit !");
        words.push_back(std::move(w));
    }
    RasterMain(words);
}

void Interpreter::RasterMain(const std::vector<std::string>& words) {
    cutBySheet_ = false;
    figuresShown_ = figuresCut_ = 0;
    std::vector<std::string> list{words.empty() ? std::string("Dummy.EXE") : words[0]};
    std::vector<std::string> inputs;
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (!w.empty() && w[0] == '-' && upper(w.substr(0, 3)) == "-IN") {
            if (i + 1 < words.size()) inputs.push_back(words[++i]);
            continue;
        }
        list.push_back(w);
    }
    if (list.size() + 2 > 50) FatalError("Too many parameters !");
    if (inputs.size() > 50) FatalError("Too many input files !");
    if (inputs.empty()) {
        ResetOptions();
        BindViewSize();
        RunOnePlot(words);  // nothing to read: the standard input is not used here
        return;
    }
    for (const std::string& file : inputs) {
        std::vector<std::string> l = list;
        l.push_back("-IN");
        l.push_back(file);
        host_.diagnostic("Now rasterizing [" + file + "]\n");
        ResetOptions();
        BindViewSize();
        RunOnePlot(l);
    }
}

void Interpreter::openInput(const std::string& path) {
    vb::Descriptor f;
    try {
        f = vb::Descriptor(vb::openRegularDescriptor(path));
    } catch (const vb::VbError&) {
        FatalError(format1(" input file %s not found !", path));
    }
    useInput(std::move(f));
}

void Interpreter::useInput(vb::Descriptor f) {
    struct stat st;
    const long size = ::fstat(f.get(), &st) == 0 ? long(st.st_size) : 0;
    ::lseek(f.get(), 0, SEEK_SET);
    in_ = std::move(f);
    startInput(nullptr, nullptr, size);
}

void Interpreter::ParseOptions(const std::vector<std::string>& words) {
    auto invalid = [&](const std::string& w) {
        FatalError(format1("Error: Invalid Parameter \"%s\" !", w));
    };
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& raw = words[i];
        if (raw.empty() || raw[0] != '-') invalid(raw);
        std::string w = upper(raw);
        if (w == "-DEBUG")
            opt_.debug = true;
        else if (w == "-STEP")
            opt_.step = true;
        else if (w == "-NOWAIT")
            opt_.noWait = true;
        else if (w == "-SLOW")
            opt_.slow = true;
        else if (w == "-FRAME")
            opt_.frame = true;
        else if (w == "-NOVRESET")
            opt_.noVReset = true;
        else if (w == "-MONO")
            opt_.colourMode = 2;
        else if (w == "-COLOR")
            opt_.colourMode = 8;
        else if (w == "-LOG" || w == "-OFILE") {
            // These would create files named in the parameter file; they are never written,
            // so the option and its name are accepted and left alone.
            if (i + 1 >= words.size()) invalid(raw);
            ++i;
        } else if (w == "-BM") {
            static const char* names[] = {"x0", "y0", "x1", "y1"};
            double v[4];
            for (int k = 0; k < 4; ++k) {
                if (i + 1 >= words.size()) {
                    host_.diagnostic(std::string("missing magify ") + names[k] + " argument!\n");
                    invalid(raw);
                }
                v[k] = std::clamp(readReal(words[++i], 0), -1000.0, 1000.0);
            }
            if (v[0] + v[2] > 100 || v[1] + v[3] > 100) invalid(words[i]);
            opt_.magX = v[0], opt_.magY = v[1], opt_.magW = v[2], opt_.magH = v[3];
        } else {
            static const char* withArg[] = {"-IN", "-PT", "-PM", "-PP", "-PD", "-CC", "-OP", "-OM",
                                            "-RE", "-PN", "-MP", "-PX", "-OX", "-PC", "-DT", "-SP",
                                            "-SW", "-SH", "-DE", "-FT", "-DP", "-DW", "-DH", "-PW"};
            bool known = std::any_of(std::begin(withArg), std::end(withArg),
                                     [&](const char* n) { return w == n; });
            if (!known || i + 1 >= words.size()) invalid(raw);
            std::string argRaw = words[++i];
            std::string arg = upper(argRaw);
            int code = 0;
            long a = -1, b = -1;
            if (w == "-IN") {
                opt_.inputPath = argRaw;
                openInput(argRaw);
            } else if (w == "-PT") {
                if (!lookUp(kModels, arg, opt_.modelCode)) invalid(argRaw);
            } else if (w == "-PM") {
                if (!lookUp(kPlotterModes, arg, opt_.plotterMode)) invalid(argRaw);
            } else if (w == "-PP") {
                if (lookUp(kPapers, arg, code)) {
                    opt_.paperCode = code, opt_.expand = 0;
                } else if (arg.size() >= 2 && arg.back() == 'E' &&
                           lookUp(kPapers, arg.substr(0, arg.size() - 1), code)) {
                    opt_.paperCode = code, opt_.expand = 1;
                } else {
                    invalid(argRaw);
                }
            } else if (w == "-PD") {
                if (arg == "V")
                    opt_.paperDirection = 0;
                else if (arg == "H")
                    opt_.paperDirection = 1;
                else
                    invalid(argRaw);
            } else if (w == "-CC") {
                opt_.outputMode = 0;
                opt_.deviceW = std::clamp(sink_.rasterWidth(), 1, 100000);
                opt_.deviceH = std::clamp(sink_.rasterHeight(), 1, 100000);
            } else if (w == "-OP") {
                if (!lookUp(kPapers, arg, code) || code > 4) invalid(argRaw);
                opt_.outputPaper = code;
            } else if (w == "-OM" || w == "-PN") {
                ReportWarning(format1(
                    w == "-PN" ? "not support %s option !\n" : "not support %s option !", w));
            } else if (w == "-RE") {
                int n = allDigits(arg)
                            ? (std::from_chars(arg.data(), arg.data() + arg.size(), a), 1)
                            : readIntPair(arg, a, b);
                if (n == 0 || a < 0) FatalError(format1("Error: Invalid Output DPI[%s] !", argRaw));
                if (n < 2) b = a;
                // Resolutions beyond any printer would only make huge rasters.
                opt_.resX = int(std::clamp(a, 0L, 4800L));
                opt_.resY = int(std::clamp(b, 0L, 4800L));
            } else if (w == "-MP") {
                if (arg.size() < 4 || arg.compare(0, 2, "-M") != 0) invalid(argRaw);
                bool unitOk = arg[2] == 'I' || arg[2] == 'M';
                bool sideOk = std::string("BLRT").find(arg[3]) != std::string::npos;
                if (!unitOk)
                    ReportWarning("Errror margin options !\n");
                else if (!sideOk) {
                    ReportWarning("Errror margin options !\n");
                    if (readReal(arg.substr(4), 0) < 0) FatalError("Error: Invalid margin value !");
                }
            } else if (w == "-PX" || w == "-OX") {
                double x, y;
                readRealPair(arg, x, y);
                x = clampFactor(x), y = clampFactor(y);
                if (w == "-PX")
                    opt_.plotterFactorX = x, opt_.plotterFactorY = y;
                else
                    opt_.outputFactorX = x, opt_.outputFactorY = y;
            } else if (w == "-PC") {
                SetPenColoursFromLetters(opt_.colours, arg);
            } else if (w == "-DT") {
            } else if (w == "-SP" || w == "-DP") {
                int n = allDigits(arg)
                            ? (std::from_chars(arg.data(), arg.data() + arg.size(), a), 1)
                            : readIntPair(arg, a, b);
                if (n == 0 || a <= 0)
                    FatalError(format1(w == "-SP" ? "Error: Invalid status position [%s] !"
                                                  : "Error: Invalid display position [%s] !",
                                       argRaw));
                if (n < 2) b = 0;
                int x = int(std::min(a, 100000L)), y = int(std::clamp(b, -100000L, 100000L));
                if (w == "-SP")
                    opt_.statX = x, opt_.statY = y;
                else
                    opt_.dispX = x, opt_.dispY = y;
            } else if (w == "-SW" || w == "-SH" || w == "-DW" || w == "-DH") {
                long v = -1;
                auto r = std::from_chars(arg.data(), arg.data() + arg.size(), v);
                if (r.ec != std::errc() || v <= 0)
                    FatalError(format1(w[1] == 'S' ? "Error: Invalid status window width [%s] !"
                                                   : "Error: Invalid display window width [%s] !",
                                       argRaw));
                int iv = int(std::min(v, 100000L));  // output sizes are clamped to a sane raster
                if (w == "-SW")
                    opt_.statW = iv;
                else if (w == "-SH")
                    opt_.statH = iv;
                else if (w == "-DW")
                    opt_.dispW = iv;
                else
                    opt_.dispH = iv;
            } else if (w == "-DE") {
                if (!lookUp(kOutputModes, arg, opt_.outputMode)) invalid(argRaw);
            } else if (w == "-FT") {
                if (!lookUp(kFileTypes, arg, opt_.fileType)) invalid(argRaw);
                opt_.outputMode = 1;
            } else if (w == "-PW") {
                if (arg.size() > 256) ReportWarning("length over of -PW option !");
                opt_.penWidthCodes.fill(0);
                bool bad = false;
                for (size_t k = 0; k < arg.size() && k < 256; ++k) {
                    char c = arg[k];
                    if (c >= '0' && c <= '9')
                        opt_.penWidthCodes[k] = c - '0';
                    else if (c >= 'A' && c <= 'Z')
                        opt_.penWidthCodes[k] = c - 'A' + 10;
                    else
                        bad = true;
                }
                if (bad) ReportWarning("invalid data in -PW option !");
                opt_.penWidthsGiven = true;
            }
        }
    }
    // The pens draw in the colours of the options ("WKBGRMCY" or the "-PC" letters) from the
    // start of the plot; only a PC command changes them during the file.
    colours_ = opt_.colours;
}

void Interpreter::RunOnePlot(const std::vector<std::string>& words) {
    ParseOptions(words);
    level_ = 1;
    pclText_ = false;
    InitInterpreter();
    RunPlotFile();
}

void Interpreter::prepareRun(const std::vector<std::string>& words) {
    cutBySheet_ = false;
    figuresShown_ = figuresCut_ = 0;
    std::vector<std::string> w{"Dummy.EXE"};
    w.insert(w.end(), words.begin(), words.end());
    ResetOptions();
    BindViewSize();
    ParseOptions(w);
}

void Interpreter::runPlot() {
    keptPen_.kept = false;
    level_ = 1;
    pclText_ = false;
    InitInterpreter();
    RunPlotFile();
}

void Interpreter::runString(const std::string& plot, const std::vector<std::string>& words) {
    prepareRun(words);
    // The plot is read where it lies.
    in_.close();
    const auto* bytes = reinterpret_cast<const unsigned char*>(plot.data());
    startInput(bytes, bytes + plot.size(), long(plot.size()));
    runPlot();
}

void Interpreter::runFile(vb::Descriptor fd, const std::vector<std::string>& words) {
    prepareRun(words);
    useInput(std::move(fd));
    runPlot();
}

}  // namespace garvine
