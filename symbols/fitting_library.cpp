// Reading the fittings and elevation symbol libraries.
#include "symbols/fitting_library.h"

#include "common/cp932.h"
#include "common/vb_format.h"
#include "core/helpers.h"
#include "symbols/symbol_library.h"

namespace brak {

namespace {

constexpr int kFittingSlotBytes = 28;
constexpr int kFittingSlotsPerRecord = 9;
constexpr int kShapeRecords = 5;
constexpr int kShapeRows = 30;
constexpr int kDirectoryEntries = 15;
constexpr int kDirectoryEntryBytes = 17;
constexpr int kFittingNameBytes = 8;
constexpr int kSymbolElements = 25;

// The first `count` characters of a UTF-8 text.
std::string leftChars(const std::string& utf8, int count) {
    size_t i = 0;
    for (int taken = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
        if (taken++ == count) break;
    }
    return utf8.substr(0, i);
}

}  // namespace

void moveToFrameOrigin(std::vector<LibraryElement>& elements, bool symbolKinds) {
    if (elements.empty()) return;
    const int x0 = elements.front().x1, y0 = elements.front().y1;
    for (LibraryElement& e : elements) {
        if (symbolKinds && e.kind < 1) continue;
        e.x1 -= x0;
        e.y1 -= y0;
        if (symbolKinds && e.kind >= 1000) continue;  // radius and start angle
        e.x2 -= x0;
        e.y2 -= y0;
    }
}

FittingLibrary FittingLibrary::open(const std::string& appDir) {
    bool missing = false;
    return FittingLibrary(readLibraryRecords(appDir, kFittingLibraryName, missing));
}

std::string FittingLibrary::slot(int n) const {
    if (!hasNames() || n < 1 || n > kFittingCount) return {};
    return file_.bytesAt((n - 1) / kFittingSlotsPerRecord + 1,
                         ((n - 1) % kFittingSlotsPerRecord) * kFittingSlotBytes, kFittingSlotBytes);
}

std::string FittingLibrary::pickerName(int n) const {
    return vb::fromCp932(slot(n).substr(0, kFittingNameBytes));
}

std::string FittingLibrary::editorName(int n) const {
    return leftChars(vb::fromCp932(slot(n)), 18);
}

std::string FittingLibrary::listName(int n) const {
    return StrZTrim(editorName(n));
}

std::vector<LibraryElement> FittingLibrary::shape(int n) const {
    std::vector<LibraryElement> rows;
    if (n < 1 || n > kFittingCount) return rows;
    for (int j = 1; j <= kShapeRecords; ++j) {
        const int rec = kFittingNameRecords + kShapeRecords * (n - 1) + j;
        if (!file_.hasRecord(rec)) continue;
        for (int r = 0; r < kShapeRows; ++r) {
            const int v = r * 4;
            LibraryElement e{file_.value(rec, v + 1), file_.value(rec, v + 2),
                             file_.value(rec, v + 3), file_.value(rec, v + 4), 0};
            if (e.y2 >= 1) rows.push_back(e);
        }
    }
    return rows;
}

ElevationSymbolLibrary ElevationSymbolLibrary::open(const std::string& appDir) {
    bool missing = false;
    return ElevationSymbolLibrary(readLibraryRecords(appDir, kElevationSymbolLibraryName, missing));
}

std::string ElevationSymbolLibrary::name(int n) const {
    if (!hasNames() || n < 1 || n > kElevationSymbolCount) return {};
    return vb::fromCp932(file_.bytesAt((n - 1) / kDirectoryEntries + 1,
                                       ((n - 1) % kDirectoryEntries) * kDirectoryEntryBytes,
                                       kFittingNameBytes));
}

std::vector<LibraryElement> ElevationSymbolLibrary::symbol(int n) const {
    std::vector<LibraryElement> elements;
    if (n < 1 || n > kElevationSymbolCount) return elements;
    for (int rec = 2 * n + 3; rec <= 2 * n + 4; ++rec) {
        if (!file_.hasRecord(rec)) continue;
        for (int k = 0; k < kSymbolElements; ++k) {
            const int v = k * 5;
            LibraryElement e{file_.value(rec, v + 1), file_.value(rec, v + 2),
                             file_.value(rec, v + 3), file_.value(rec, v + 4),
                             file_.value(rec, v + 5)};
            if (e.y2 < 1) continue;
            if (e.kind == 0) e.kind = 1;
            elements.push_back(e);
        }
    }
    return elements;
}

std::string libraryListEntry(int number, const std::string& name) {
    return vb::Format(number, "00") + name;
}

}  // namespace brak
