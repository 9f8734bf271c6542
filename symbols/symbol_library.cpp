// Reading the registered-symbol libraries.
#include "symbols/symbol_library.h"

#include "common/cp932.h"
#include "common/files.h"
#include "common/vb_format.h"

namespace brak {

namespace {

constexpr int kRecordLength = 256;
constexpr int kDirectoryRecords = 4;
constexpr int kSlotsPerRecord = 15;
constexpr int kSlotBytes = 17;
constexpr int kNameBytes = 8;

// Copies the rows of record `rec` whose code field is 1 or more into `rows`.
void takeRows(const vb::RecordFile& file, int rec, int rowsPerRecord, int fields, int codeField,
              SymbolRows& rows) {
    if (!file.hasRecord(rec)) return;
    for (int r = 1; r <= rowsPerRecord; ++r) {
        int first = (r - 1) * fields + 1;
        int code = file.value(rec, first + codeField - 1);
        if (code < 1) continue;
        if (rows.count > kSymbolRowsMax) return;
        for (int k = 1; k <= fields; ++k) rows.f(k, rows.count) = file.value(rec, first + k - 1);
        ++rows.count;
    }
}

}  // namespace

const char* symbolLibraryFileName(SymbolLibrary lib) {
    switch (lib) {
        case SymbolLibrary::Plan:
            return "MUHDAT.vtn";
        case SymbolLibrary::StandardDraft:
            return "MULPDAT.vtn";
        case SymbolLibrary::FlatDraft:
            return "MULFDAT.vtn";
    }
    return "";
}

vb::RecordFile readLibraryRecords(const std::string& appDir, const char* fileName, bool& missing) {
    auto path = vb::resolveFile(appDir, fileName);
    missing = !path;
    if (missing) return vb::RecordFile(kRecordLength);
    std::string bytes = vb::readWholeFile(*path);
    return vb::RecordFile(std::vector<uint8_t>(bytes.begin(), bytes.end()), kRecordLength);
}

SymbolLibraryFile SymbolLibraryFile::open(const std::string& appDir, SymbolLibrary lib) {
    bool missing = false;
    vb::RecordFile file = readLibraryRecords(appDir, symbolLibraryFileName(lib), missing);
    return SymbolLibraryFile(lib, std::move(file), missing);
}

std::vector<std::string> SymbolLibraryFile::listEntries() const {
    std::vector<std::string> entries;
    if (file_.recordCount() <= kDirectoryRecords) return entries;
    for (int d = 1; d <= kDirectoryRecords; ++d) {
        for (int k = 1; k <= kSlotsPerRecord; ++k) {
            int n = (d - 1) * kSlotsPerRecord + k;
            std::string name = vb::fromCp932(file_.bytesAt(d, (k - 1) * kSlotBytes, kNameBytes));
            entries.push_back(vb::Format(n, "00") + name);
        }
    }
    return entries;
}

void SymbolLibraryFile::takePlanRows(int n, SymbolRows& rows) const {
    if (n < 1 || n > kSymbolCount) return;
    takeRows(file_, n + kDirectoryRecords, 21, 6, 5, rows);
}

void SymbolLibraryFile::takeDraftRows(int n, SymbolRows& rows) const {
    if (n < 1 || n > kSymbolCount) return;
    int first = (n - 1) * 10 + 5;
    for (int j = 0; j <= 9; ++j) takeRows(file_, first + j, 18, 7, 7, rows);
}

int symbolNumberOfCaption(const std::string& caption) {
    double v = vb::Val(caption.substr(0, std::min<size_t>(2, caption.size())));
    int n = static_cast<int>(v);
    return (n >= 1 && n <= kSymbolCount && n == v) ? n : 0;
}

}  // namespace brak
