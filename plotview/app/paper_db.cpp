// The paper database: its built-in records, the file written from them, and the lookup of the
// record for a plotter model, paper and mode.
#include "plotview/app/paper_db.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

#include "common/files.h"
#include "common/folder_path.h"
#include "common/vb_error.h"
#include "plotview/interp/options.h"

namespace garvine {

namespace {

using Rec = std::array<long, 8>;

// Paper sizes in plotter units (long side, short side), in block order A4 .. A0, A .. E.
const double kPaperMm[10][2] = {{297, 210},     {420, 297},     {594, 420},     {841, 594},
                                {1189, 841},    {279.4, 215.9}, {431.8, 279.4}, {558.8, 431.8},
                                {863.6, 558.8}, {1117.6, 863.6}};
const char* kPaperNames[10] = {"A4", "A3", "A2", "A1", "A0", "A", "B", "C", "D", "E"};

long units(double mm) {
    return std::lround(mm * 40.0);
}

// A centred record: hard-clip limits the paper less the margins, P1/P2 inset by 600 units.
// `portrait` stores the short side along x (the papers whose axes the initialisation swaps).
Rec centred(int paper, long marginLong, long marginShort, bool portrait) {
    long L = units(kPaperMm[paper][0]), S = units(kPaperMm[paper][1]);
    long hx = (L - marginLong) / 2, hy = (S - marginShort) / 2;
    if (portrait) std::swap(hx, hy);
    return {-hx, hx, -hy, hy, -hx + 600, -hy + 600, hx - 600, hy - 600};
}

// A record with its origin in the lower-left corner (the small plotters).
Rec corner(int paper) {
    long L = units(kPaperMm[paper][0]) - 1000, S = units(kPaperMm[paper][1]) - 1000;
    return {0, L, 0, S, 250, 250, L - 250, S - 250};
}

// The default model's block (HP7585 / HP7586, normal).
const Rec k7585[10] = {
    {-3850, 4450, -5430, 6230, -3090, -5230, 3090, 5230},
    {-8220, 8380, -5530, 6230, -6780, -4830, 6780, 4830},
    {-7280, 9320, -11560, 11760, -6875, -10785, 6875, 10785},
    {-16240, 16240, -11320, 11320, -15120, -10760, 15120, 10760},
    {-22790, 22790, -16340, 16340, -22190, -15740, 22190, 15740},
    {-3390, 3390, -5100, 5100, -2790, -4500, 2790, 4500},
    {-7700, 7700, -5100, 5100, -7100, -4500, 7100, 4500},
    {-7490, 7490, -10675, 10675, -7090, -10075, 7090, 10075},
    {-16310, 16310, -10660, 10660, -15710, -10060, 15710, 10060},
    {-21440, 21440, -16780, 16780, -20840, -16180, 20840, 16180},
};

// The small plotters' published limits where they are known; the rest by `corner`.
Rec smallPlotter(int model, int paper) {
    if (model == 7470) {
        if (paper == 0) return {0, 10900, 0, 7650, 250, 279, 10250, 7479};
        if (paper == 5) return {0, 10365, 0, 7962, 250, 596, 10250, 7796};
        return corner(paper);
    }
    // HP7475 and HP7550 take the same papers with the same limits.
    switch (paper) {
        case 0:
            return {0, 11040, 0, 7721, 603, 521, 10603, 7721};
        case 1:
            return {0, 16158, 0, 11040, 170, 602, 15370, 10602};
        case 5:
            return {0, 10365, 0, 7962, 250, 596, 10250, 7796};
        case 6:
            return {0, 16640, 0, 10365, 522, 259, 15722, 10259};
        default:
            return corner(paper);
    }
}

struct Block {
    std::vector<std::string> headers;
    std::string marks;  // papers the model does not take, by index "0".."9"
    int separators;
    Rec (*record)(int paper);
};

std::string recordLine(const Rec& r) {
    std::string s;
    for (long v : r) s += std::to_string(v) + " ";
    s += "0 0 0 0";
    return s;
}

// The built-in blocks, in file order. Papers whose axes the initialisation exchanges are stored
// with the short side along x.
const std::vector<Block>& builtInBlocks() {
    static const std::vector<Block> blocks = {
        {{"!hp7470:normal", "!hp7440:normal"},
         "12346789",
         1,
         [](int p) { return smallPlotter(7470, p); }},
        {{"!hp7475:normal"}, "234789", 2, [](int p) { return smallPlotter(7475, p); }},
        {{"!hp7550:normal"}, "234789", 1, [](int p) { return smallPlotter(7550, p); }},
        {{"!hp7570:normal"},
         "014569",
         1,
         [](int p) { return centred(p, 2160, 1200, p == 0 || p == 5); }},
        {{"!hp7570:expand"},
         "014569",
         1,
         [](int p) { return centred(p, 1040, 560, p == 0 || p == 5); }},
        {{"!hp7580:normal"},
         "49",
         1,
         [](int p) { return centred(p, 2160, 1200, p == 0 || p == 5); }},
        {{"!hp7580:expand"},
         "49",
         1,
         [](int p) { return centred(p, 1040, 560, p == 0 || p == 5); }},
        {{"!hp7585:normal", "!hp7586:normal"}, "", 1, [](int p) { return k7585[p]; }},
        {{"!hp7585:expand", "!hp7586:expand"},
         "",
         1,
         [](int p) { return centred(p, 1040, 560, p == 0 || p == 2 || p == 5 || p == 7); }},
        {{"!hp7595:normal", "!hp7596:normal"},
         "",
         1,
         [](int p) { return centred(p, 1160, 1120, p == 0 || p == 2 || p == 5 || p == 7); }},
        {{"!hp7595:expand", "!hp7596:expand"},
         "",
         1,
         [](int p) { return centred(p, 600, 560, p == 0 || p == 2 || p == 5 || p == 7); }},
    };
    return blocks;
}

std::vector<std::string> buildLines() {
    const std::vector<Block>& blocks = builtInBlocks();
    std::vector<std::string> lines;
    for (size_t b = 0; b < blocks.size(); ++b) {
        const Block& blk = blocks[b];
        for (const auto& h : blk.headers) lines.push_back(h);
        for (int p = 0; p < 10; ++p) {
            if (p == 5)
                for (int s = 0; s < blk.separators; ++s) lines.push_back(" ");
            bool marked = blk.marks.find(char('0' + p)) != std::string::npos;
            lines.push_back(std::string("$") + kPaperNames[p] + (marked ? "-" : ""));
            lines.push_back(recordLine(blk.record(p)));
        }
        lines.push_back("!end");
        if (b + 1 < blocks.size()) lines.push_back(" ");
    }
    return lines;
}

const char* kDestroyed = "SYSTEM:plotter paper data base file desttroyed !!!";
const char* kInvalidModel = "paperter error: invalid plotter type !!!";

// The name a model's block header starts with, or null for a code of no model.
const char* modelName(int modelCode) {
    static const std::pair<int, const char*> models[] = {
        {257, "!HP7440"},  {513, "!HP7470"},  {514, "!HP7475"},  {1025, "!HP7550"},
        {2049, "!HP7570"}, {8193, "!HP7580"}, {8194, "!HP7585"}, {8195, "!HP7586"},
        {4097, "!HP7595"}, {4098, "!HP7596"}};
    for (const auto& m : models)
        if (m.first == modelCode) return m.second;
    return nullptr;
}

// The model's name; null, with the lookup refused, when the model, the paper or the mode is not
// one the records hold.
const char* modelToLookUp(int modelCode, int paperCode, int expand, PaperLookup& out) {
    const char* model = modelName(modelCode);
    if (!model || paperCode < 0 || paperCode > 9 || (expand != 0 && expand != 1)) {
        out.fatal = kInvalidModel;
        return nullptr;
    }
    return model;
}

// The built-in record, taken from the blocks the file's lines are made of, as lookUpPaper finds
// it in their text: the record of the first block with the model's header, then four zeros.
PaperLookup lookUpBuiltIn(int modelCode, int paperCode, int expand,
                          const std::array<double, 12>& previous) {
    PaperLookup out;
    out.values = previous;
    const char* model = modelToLookUp(modelCode, paperCode, expand, out);
    if (!model) return out;
    const std::string header = std::string(model) + (expand ? ":EXPAND" : ":NORMAL");
    for (const Block& b : builtInBlocks())
        for (const std::string& h : b.headers)
            if (upper(h) == header) {
                const Rec r = b.record(paperCode);
                for (size_t i = 0; i < 12; ++i) out.values[i] = i < r.size() ? double(r[i]) : 0;
                return out;
            }
    out.fatal = kDestroyed;
    return out;
}

}  // namespace

const std::vector<std::string>& builtInPaperLines() {
    static const std::vector<std::string> lines = buildLines();
    return lines;
}

namespace {

// The built-in records as the file holds them.
const std::string& builtInPaperText() {
    static const std::string text = [] {
        std::string t;
        for (const auto& l : builtInPaperLines()) t += l + "\n";
        return t;
    }();
    return text;
}

}  // namespace

bool BuildPaperDb(const std::string& path) {
    try {
        vb::safeSave(path, builtInPaperText());
        return true;
    } catch (const vb::VbError&) {
        return false;
    }
}

PaperLookup lookUpPaper(const std::string& fileText, int modelCode, int paperCode, int expand,
                        const std::array<double, 12>& previous) {
    PaperLookup out;
    out.values = previous;
    const char* model = modelToLookUp(modelCode, paperCode, expand, out);
    if (!model) return out;
    std::string paper = std::string("$") + kPaperNames[paperCode];
    std::string mode = expand ? "EXPAND" : "NORMAL";
    std::istringstream in(fileText);
    std::string line;
    auto next = [&]() -> bool {
        if (!std::getline(in, line)) return false;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        if (line.size() > 127) line.resize(127);
        return true;
    };
    bool found = false;
    size_t mlen = std::string(model).size();
    while (next()) {
        if (!line.empty() && line[0] == '#') continue;
        std::string u = upper(line);
        if (u.compare(0, mlen, model) == 0) {
            if (u.size() <= mlen || u[mlen] != ':') {
                out.fatal = kDestroyed;
                return out;
            }
            if (u.compare(mlen + 1, mode.size(), mode) == 0) {
                found = true;
                break;
            }
        }
    }
    if (found) {
        while (next()) {
            if (!line.empty() && line[0] == '#') continue;
            std::string u = upper(line);
            if (u.compare(0, 4, "!END") == 0) break;
            if (u.compare(0, paper.size(), paper) == 0 &&
                (u.size() == paper.size() || u[paper.size()] == '-' || u[paper.size()] == ' ')) {
                if (next()) {
                    std::istringstream nums(line);
                    std::string w;
                    for (int i = 0; i < 12 && nums >> w; ++i) {
                        double v = 0;
                        auto r = std::from_chars(w.data(), w.data() + w.size(), v);
                        if (r.ec != std::errc() || !std::isfinite(v)) break;
                        out.values[i] = v;
                    }
                }
                return out;
            }
        }
    }
    out.fatal = kDestroyed;
    return out;
}

PaperLookup LoadPaperDb(const std::string& folder, int modelCode, int paperCode, int expand,
                        const std::array<double, 12>& previous) {
    if (folder.empty()) return lookUpBuiltIn(modelCode, paperCode, expand, previous);
    const std::string path = vb::pathInFolder(folder, "$ppaper.kq");
    // Only a regular file is read, at most 1 MiB of it; a missing one is built first.
    auto read = [&](std::string& text) {
        try {
            text = vb::readFileHead(path, 1u << 20);
            return true;
        } catch (const vb::VbError&) {
            return false;
        }
    };
    std::string text;
    if (!read(text)) {
        if (!BuildPaperDb(path)) {
            PaperLookup fail;
            fail.fatal = "セットアップ失敗!，プロッタＤＢを書き込めません";
            return fail;
        }
        if (!read(text)) {
            PaperLookup fail;
            fail.fatal = "Zandro.EXEを実行してください";
            return fail;
        }
    }
    return lookUpPaper(text, modelCode, paperCode, expand, previous);
}

}  // namespace garvine
