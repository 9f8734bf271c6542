// The fitting symbol picker's list and preview.
#include "symbols/fitting_preview.h"

#include "common/vb_types.h"
#include "render/primitives.h"
#include "symbols/fitting_library.h"

namespace brak {

namespace {

constexpr int kFittingFrameColour = 5;

void drawSymbolElement(Canvas& c, const LibraryElement& e) {
    const double x1 = e.x1 / 10.0, y1 = e.y1 / 10.0, x2 = e.x2 / 10.0, y2 = e.y2 / 10.0;
    if (e.kind >= 1000) {
        c.circle(x1, y1, x2, planColor(0), e.y2 / 1000.0, (e.kind / 10 - 100) / 100.0, 1.0);
    } else if (e.kind >= 1 && e.kind <= 4) {
        c.line(x1, y1, x2, y2, planColor(0));
    } else if (e.kind == 5) {
        c.box(x1, y1, x2, y2, planColor(0));
    } else if (e.kind == 11 || e.kind == 12) {
        c.line(x1, y1, x2, y2, planColor(e.kind == 11 ? 11 : 14));
    }
}

}  // namespace

FittingPickerList fittingPickerList(int editMode, int inputItem) {
    if (editMode != kModeFittings) return FittingPickerList::ElevationSymbols;
    return inputItem == 1 ? FittingPickerList::InternalFittings : FittingPickerList::EntranceDoors;
}

std::string fittingPickerCaption(FittingPickerList list) {
    switch (list) {
        case FittingPickerList::InternalFittings:
            return "内部建具選択";
        case FittingPickerList::EntranceDoors:
            return "玄関戸勝手口選択";
        case FittingPickerList::ElevationSymbols:
            break;
    }
    return "登録記号";
}

std::vector<std::string> TateguListLoad(App& app, FittingPickerList list) {
    std::vector<std::string> entries;
    if (list == FittingPickerList::ElevationSymbols) {
        ElevationSymbolLibrary lib = ElevationSymbolLibrary::open(app.s.AppDir);
        if (!lib.hasNames()) return entries;
        for (int n = 1; n <= kElevationSymbolCount; ++n)
            entries.push_back(libraryListEntry(n, lib.name(n)));
        return entries;
    }
    FittingLibrary lib = FittingLibrary::open(app.s.AppDir);
    if (!lib.hasNames()) return entries;
    const bool internal = list == FittingPickerList::InternalFittings;
    for (int n = 1; n <= kFittingCount; ++n) {
        if (internal && n <= kInteriorFittingCount)
            entries.push_back(libraryListEntry(n, lib.pickerName(n)));
        else if (!internal && n > kInteriorFittingCount)
            entries.push_back(libraryListEntry(n - kInteriorFittingCount, lib.pickerName(n)));
    }
    return entries;
}

void TateguPreview(App& app, FittingPickerList list, int n, Canvas& c) {
    const bool symbol = list == FittingPickerList::ElevationSymbols;
    std::vector<LibraryElement> table;
    if (symbol) {
        ElevationSymbolLibrary lib = ElevationSymbolLibrary::open(app.s.AppDir);
        if (lib.holdsSymbol(n)) table = lib.symbol(n);
    } else {
        if (list == FittingPickerList::EntranceDoors) n += kInteriorFittingCount;
        FittingLibrary lib = FittingLibrary::open(app.s.AppDir);
        if (lib.holdsShape(n)) table = lib.shape(n);
    }
    c.cls();
    const LibraryElement frame = table.empty() ? LibraryElement{0, 0, 0, 0, 0} : table.front();
    const int w = vb::CInt((frame.x2 - frame.x1) / 10.0),
              h = vb::CInt((frame.y2 - frame.y1) / 10.0);
    moveToFrameOrigin(table, symbol);
    const double m = w > h ? w : h;
    c.setScale({-20, -15, m + 40, m + 30});
    c.setDrawMode(DrawMode::Copy);
    const LibraryElement moved = table.empty() ? frame : table.front();
    c.box(moved.x1 / 10.0, moved.y1 / 10.0, moved.x2 / 10.0, moved.y2 / 10.0,
          planColor(kFittingFrameColour));
    for (size_t k = 1; k < table.size(); ++k) {
        const LibraryElement& e = table[k];
        if (symbol)
            drawSymbolElement(c, e);
        else
            c.line(e.x1 / 10.0, e.y1 / 10.0, e.x2 / 10.0, e.y2 / 10.0, planColor(0));
    }
}

}  // namespace brak
