// The fittings library MUTGDAT.vtn (the names of 99 registered fittings and their elevation
// shapes) and the elevation symbol library MUPRDAT.vtn (the names of 60 elevation symbols and
// their drawing elements), both read only from the program folder. The fitting picker, the
// fittings editor, the fittings list, the elevation generator and the elevation editor all
// read them here.
#pragma once

#include <string>
#include <vector>

#include "common/record_file.h"

namespace brak {

constexpr int kFittingCount = 99;
constexpr int kInteriorFittingCount = 80;  // 1 … 80 interior, 81 … 99 entrance and back doors
constexpr int kFittingNameRecords = 11;
constexpr int kElevationSymbolCount = 60;
constexpr int kElevationDirectoryRecords = 4;

constexpr const char* kFittingLibraryName = "MUTGDAT.vtn";
constexpr const char* kElevationSymbolLibraryName = "MUPRDAT.vtn";

// One present row of a fitting shape (kind 0) or one present element of an elevation symbol,
// as stored; the first of a shape or symbol is its frame.
struct LibraryElement {
    int x1, y1, x2, y2, kind;
    bool operator==(const LibraryElement&) const = default;
};

// Moves a symbol by its frame's first corner: (x1, y1) of the first element is taken from the
// coordinates of every element. For elevation symbols (`symbolKinds`) an element of kind below
// 1 stays as it is and one of kind 1000 or more (a circle or arc) has only its centre moved.
void moveToFrameOrigin(std::vector<LibraryElement>& elements, bool symbolKinds);

class FittingLibrary {
  public:
    // Reads MUTGDAT.vtn from the program folder. A missing file reads as one without records
    // (it is not created). Read failures throw VbError.
    static FittingLibrary open(const std::string& appDir);
    explicit FittingLibrary(vb::RecordFile file) : file_(std::move(file)) {}

    int recordCount() const { return file_.recordCount(); }
    // The names need the eleven name records.
    bool hasNames() const { return recordCount() >= kFittingNameRecords; }
    // The 28-byte name slot of fitting n (1 … 99) as stored; empty without the names.
    std::string slot(int n) const;
    // The picker's name: the slot's first 8 bytes, blanks kept.
    std::string pickerName(int n) const;
    // The fittings editor's name: the first 18 characters of the slot.
    std::string editorName(int n) const;
    // The fittings list's name: the first 18 characters cut at a NUL and trimmed of blanks.
    std::string listName(int n) const;

    // Whether the file reaches the last of the five shape records of fitting n.
    bool holdsShape(int n) const { return recordCount() >= 5 * n + 11; }
    // The present rows (y2 of 1 or more) of the shape records of fitting n that the file
    // holds, in record and row order; kind 0. Empty for a number outside 1 … 99.
    std::vector<LibraryElement> shape(int n) const;

  private:
    vb::RecordFile file_;
};

class ElevationSymbolLibrary {
  public:
    // Reads MUPRDAT.vtn from the program folder, as FittingLibrary::open does.
    static ElevationSymbolLibrary open(const std::string& appDir);
    explicit ElevationSymbolLibrary(vb::RecordFile file) : file_(std::move(file)) {}

    int recordCount() const { return file_.recordCount(); }
    bool hasNames() const { return recordCount() >= kElevationDirectoryRecords; }
    // The 8-byte name of symbol n (1 … 60), blanks kept; empty without the directory.
    std::string name(int n) const;
    // Whether the file reaches the second data record of symbol n.
    bool holdsSymbol(int n) const { return recordCount() >= 2 * n + 4; }
    // The present elements (y2 of 1 or more) of the two data records of symbol n that the file
    // holds, a kind of 0 read as 1. Empty for a number outside 1 … 60.
    std::vector<LibraryElement> symbol(int n) const;

  private:
    vb::RecordFile file_;
};

// A picker list entry: the number in two digits, then the name ("07" + name).
std::string libraryListEntry(int number, const std::string& name);

}  // namespace brak
