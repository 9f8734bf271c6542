// The registered-symbol libraries in the program folder: the plan symbol library and the two
// drafting symbol libraries (256-byte records: four directory records of 15 names, then the
// symbols). Read only: nothing in the program writes them.
#pragma once

#include <string>
#include <vector>

#include "common/record_file.h"
#include "common/vb_array.h"
#include "common/vb_types.h"

namespace brak {

enum class SymbolLibrary { Plan, StandardDraft, FlatDraft };

constexpr int kSymbolCount = 60;
constexpr int kSymbolRowsMax = 180;

// "MUHDAT.vtn", "MULPDAT.vtn" or "MULFDAT.vtn".
const char* symbolLibraryFileName(SymbolLibrary lib);

// The present rows of one symbol in library order: fields 1-7 of row 1 … count - 1 (field
// first, as the element tables). Row 1 is the symbol frame. Plan rows use fields 1-6.
struct SymbolRows {
    vb::VbArray<vb::Integer> f{{1, 7}, {1, kSymbolRowsMax}};
    int count = 1;  // one more than the rows taken
    int taken() const { return count - 1; }
    void clear() {
        f.clear();
        count = 1;
    }
};

class SymbolLibraryFile {
  public:
    // Reads the library from the program folder. A missing file is not created: it reads as
    // empty and `missing()` tells the caller so that it can report it. Read failures throw
    // VbError.
    static SymbolLibraryFile open(const std::string& appDir, SymbolLibrary lib);
    // A library from its records, as they would be read from its file.
    SymbolLibraryFile(SymbolLibrary lib, vb::RecordFile file)
        : SymbolLibraryFile(lib, std::move(file), false) {}

    SymbolLibrary library() const { return lib_; }
    bool missing() const { return missing_; }
    int recordCount() const { return file_.recordCount(); }

    // The picker's list: 60 entries, the number in two digits followed by the slot's 8-byte
    // name as stored (blanks kept), when the file holds more than four whole records; else none.
    std::vector<std::string> listEntries() const;

    // Appends the present rows of plan symbol n (record n + 4, read when the file holds it).
    void takePlanRows(int n, SymbolRows& rows) const;
    // Appends the present rows of drafting symbol n (records (n-1)*10+5 … +9, each read when
    // the file holds it).
    void takeDraftRows(int n, SymbolRows& rows) const;

  private:
    SymbolLibraryFile(SymbolLibrary lib, vb::RecordFile file, bool missing)
        : lib_(lib), file_(std::move(file)), missing_(missing) {}
    SymbolLibrary lib_;
    vb::RecordFile file_;
    bool missing_;
};

// Reads a library file of 256-byte records from the program folder. A missing file reads as one
// without records and sets `missing`; read failures throw VbError.
vb::RecordFile readLibraryRecords(const std::string& appDir, const char* fileName, bool& missing);

// The symbol number a picker caption names: the value of its first two characters, 0 when
// outside 1 … 60.
int symbolNumberOfCaption(const std::string& caption);

}  // namespace brak
