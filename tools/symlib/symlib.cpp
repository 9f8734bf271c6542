// symlib: writes a registered-symbol library (.vtn) from a text description, so that the
// libraries shipped with Brakmoor can be kept as readable text.
//
//   symlib plan|draft INPUT.txt OUTPUT.vtn
//
// Input lines (UTF-8; "#" starts a comment):
//   symbol N NAME          starts symbol N (1 … 60) with a name of up to 8 CP932 bytes
//   x1 y1 x2 y2 code attr  a plan row (first row of a symbol: its frame)
//   f1 f2 f3 f4 f5 f6 kind a drafting row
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return fail("usage: symlib plan|draft INPUT.txt OUTPUT.vtn");
    const std::string kind = argv[1];
    const bool plan = kind == "plan";
    if (!plan && kind != "draft") return fail("the first word is plan or draft");
    const int fields = plan ? 6 : 7, rowsPerRecord = plan ? 21 : 18,
              recordsPerSymbol = plan ? 1 : 10;

    vb::RecordFile lib(256);
    // Four directory records of blank names, and every symbol record present.
    const int records = 4 + 60 * recordsPerSymbol;
    lib.setValue(records, 1, 0);
    for (int n = 1; n <= 60; ++n)
        lib.setBytes((n - 1) / 15 + 1, ((n - 1) % 15) * 17, std::string(8, ' '));

    std::ifstream in(argv[2]);
    if (!in) return fail(std::string("cannot read ") + argv[2]);
    std::string line;
    int symbol = 0, row = 0, lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        if (first == "symbol") {
            std::string name;
            if (!(words >> symbol) || symbol < 1 || symbol > 60)
                return fail("line " + std::to_string(lineNo) + ": symbol 1 … 60");
            std::getline(words >> std::ws, name);
            std::string bytes = vb::toCp932(name);
            if (bytes.size() > 8)
                return fail("line " + std::to_string(lineNo) + ": name longer than 8 bytes");
            bytes.resize(8, ' ');
            lib.setBytes((symbol - 1) / 15 + 1, ((symbol - 1) % 15) * 17, bytes);
            row = 0;
            continue;
        }
        if (symbol == 0)
            return fail("line " + std::to_string(lineNo) + ": a row before any symbol");
        std::vector<int> v{std::stoi(first)};
        int x;
        while (words >> x) v.push_back(x);
        if (static_cast<int>(v.size()) != fields)
            return fail("line " + std::to_string(lineNo) + ": wrong number of values");
        if (row >= rowsPerRecord * recordsPerSymbol)
            return fail("line " + std::to_string(lineNo) + ": too many rows");
        int rec = plan ? symbol + 4 : (symbol - 1) * 10 + 5 + row / rowsPerRecord;
        int r = row % rowsPerRecord;
        for (int k = 0; k < fields; ++k)
            lib.setValue(rec, r * fields + k + 1, static_cast<int16_t>(v[static_cast<size_t>(k)]));
        ++row;
    }
    const auto& b = lib.bytes();
    vb::safeSave(argv[3], std::string(b.begin(), b.end()));
    return 0;
}
