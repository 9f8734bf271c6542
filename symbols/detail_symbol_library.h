// The detailed-plan symbol library MuHSdat.vtn in the program folder (the picker spells it
// "MUHSDAT.vtn"; the resolver finds either): 256-byte records, eleven directory records of nine
// 8-byte names, then six element records a symbol (25 slots of five values: x1, y1, x2, y2,
// kind; a slot is used when its kind is 1 or more). Read only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/record_file.h"

namespace brak {

constexpr int kHsSymbolCount = 99;
constexpr int kHsSymbolRows = 150;
constexpr const char* kHsSymbolFileName = "MuHSdat.vtn";

using HsSymbolRow = std::array<int, 5>;

class HsSymbolLibrary {
  public:
    // Reads the library from the program folder; a missing file reads as one without records.
    // Read failures throw VbError.
    static HsSymbolLibrary open(const std::string& appDir);
    explicit HsSymbolLibrary(vb::RecordFile file) : file_(std::move(file)) {}

    int recordCount() const { return file_.recordCount(); }
    // The picker's list: 99 entries, the number in two digits followed by the 8-byte name as
    // stored, when the file holds the eleven directory records; else none.
    std::vector<std::string> listEntries() const;
    // The used slots of symbol n in record and slot order (the records the file holds). The
    // first is the symbol's frame, the second its reference point, the rest its elements.
    std::vector<HsSymbolRow> rows(int n) const;
    // Whether the file holds every element record of symbol n (the picker's preview reads it
    // only then).
    bool holdsSymbol(int n) const { return recordCount() >= 6 * (n - 1) + 17; }

  private:
    vb::RecordFile file_;
};

// A symbol as it is placed: its used slots in element units moved to its region's corner
// (row 0 the region, row 1 the reference point, then the elements), the region's size W × H in
// drawing-window units and the reference point's offset (refx, refy) in the unturned region.
struct HsSymbolShape {
    std::vector<std::array<double, 5>> rows;
    int W = 0, H = 0, refx = 0, refy = 0;
};
// The shape of a symbol's rows; nothing (no rows) for fewer than two.
HsSymbolShape hsSymbolShape(const std::vector<HsSymbolRow>& rows);
// HsKigoRotate: the shape turned by 90, 180 or 270 degrees, a quarter turn counter-clockwise
// on the screen at a time, and moved back to its turned region's corner; W and H become the
// turned region's. The reference point (row 1) stays as it was.
void hsSymbolTurn(HsSymbolShape& shape, int rotation);
// The angles of an arc turned with its symbol: the start (thousandths of a radian) and the
// kind (1005 + the end rounded down to tens), both turned by the rotation and kept in one
// turn.
struct HsTurnedArc {
    int start, kind;
};
HsTurnedArc hsTurnArc(int start, int kind, int rotation);

}  // namespace brak
