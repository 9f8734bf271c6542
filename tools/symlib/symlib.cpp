// symlib: writes a registered-symbol library (.vtn) from a text description, so that the
// libraries shipped with Brakmoor can be kept as readable text.
//
//   symlib plan|draft|fitting|elevation|detail INPUT.txt OUTPUT.vtn
//
// Input lines (UTF-8; "#" starts a comment):
//   symbol N NAME          starts entry N with its name (the word "fitting" is taken too)
//   x1 y1 x2 y2 code attr  a plan row (first row of a symbol: its frame)
//   f1 f2 f3 f4 f5 f6 kind a drafting row
//   x1 y1 x2 y2            a fitting shape row (the first: the frame)
//   x1 y1 x2 y2 kind       an elevation or detailed-plan symbol element (the first: the
//                          frame; a detailed-plan symbol's second: its reference point)
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/cp932.h"
#include "common/files.h"
#include "common/record_file.h"

namespace {

int fail(const std::string& why) {
    std::cerr << "symlib: " << why << "\n";
    return 2;
}

// Where a library keeps its names and rows.
struct Layout {
    const char* kind;
    int entries;         // entries numbered 1 … entries
    int nameRecords;     // the name records at the start
    int namesPerRecord;  // name slots per name record
    int slotBytes;       // bytes a name slot takes
    int nameBytes;       // bytes of the name a reader uses (the rest of the slot stays zero)
    int valuesPerRow;
    int rowsPerRecord;
    int recordsPerEntry;

    int records() const { return nameRecords + entries * recordsPerEntry; }
    int firstRecordOf(int n) const { return nameRecords + (n - 1) * recordsPerEntry + 1; }
};

constexpr Layout kLayouts[] = {
    {"plan", 60, 4, 15, 17, 8, 6, 21, 1},     {"draft", 60, 4, 15, 17, 8, 7, 18, 10},
    {"fitting", 99, 11, 9, 28, 28, 4, 30, 5}, {"elevation", 60, 4, 15, 17, 8, 5, 25, 2},
    {"detail", 99, 11, 9, 28, 8, 5, 25, 6},
};

void setName(vb::RecordFile& lib, const Layout& l, int n, std::string bytes) {
    bytes.resize(static_cast<size_t>(l.nameBytes), ' ');
    lib.setBytes((n - 1) / l.namesPerRecord + 1, ((n - 1) % l.namesPerRecord) * l.slotBytes, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return fail("usage: symlib plan|draft|fitting|elevation|detail INPUT.txt OUTPUT.vtn");
    const Layout* layout = nullptr;
    for (const Layout& l : kLayouts)
        if (argv[1] == std::string(l.kind)) layout = &l;
    if (!layout) return fail("the first word is plan, draft, fitting, elevation or detail");
    const Layout& l = *layout;

    vb::RecordFile lib(256);
    // The name records with blank names, and every data record present.
    lib.setValue(l.records(), 1, 0);
    for (int n = 1; n <= l.entries; ++n) setName(lib, l, n, {});

    std::ifstream in(argv[2]);
    if (!in) return fail(std::string("cannot read ") + argv[2]);
    std::string line;
    int entry = 0, row = 0, lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const std::string at = "line " + std::to_string(lineNo) + ": ";
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        if (first == "symbol" || first == "fitting") {
            std::string name;
            if (!(words >> entry) || entry < 1 || entry > l.entries)
                return fail(at + "entry 1 … " + std::to_string(l.entries));
            std::getline(words >> std::ws, name);
            std::string bytes = vb::toCp932(name);
            if (static_cast<int>(bytes.size()) > l.nameBytes)
                return fail(at + "name longer than " + std::to_string(l.nameBytes) + " bytes");
            setName(lib, l, entry, bytes);
            row = 0;
            continue;
        }
        if (entry == 0) return fail(at + "a row before any entry");
        std::vector<int> v{std::stoi(first)};
        int x;
        while (words >> x) v.push_back(x);
        if (static_cast<int>(v.size()) != l.valuesPerRow)
            return fail(at + "wrong number of values");
        if (row >= l.rowsPerRecord * l.recordsPerEntry) return fail(at + "too many rows");
        const int rec = l.firstRecordOf(entry) + row / l.rowsPerRecord;
        const int r = row % l.rowsPerRecord;
        for (int k = 0; k < l.valuesPerRow; ++k)
            lib.setValue(rec, r * l.valuesPerRow + k + 1,
                         static_cast<int16_t>(v[static_cast<size_t>(k)]));
        ++row;
    }
    const auto& b = lib.bytes();
    vb::safeSave(argv[3], std::string(b.begin(), b.end()));
    return 0;
}
