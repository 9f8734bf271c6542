// Registered plan symbol placement.
#include "plan/symbol_placement.h"

#include <algorithm>
#include <cmath>

#include "common/vb_format.h"

namespace brak {

int symbolAngleOfCaption(const std::string& caption) {
    // Rounded first, then held to 0 … 270: "270.4" is still 270, "-0.4" is 0.
    double a = std::nearbyint(vb::Val(caption));
    return a < 0 || a > 270 ? 0 : static_cast<int>(a);
}

namespace {

// Reads symbol `symbolCaption` through `take`, prepares it and turns it by `angleCaption`.
template <class Take, class Prepare, class Turn>
std::optional<LoadedSymbol> loadSymbol(const std::string& symbolCaption,
                                       const std::string& angleCaption, Take take, Prepare prepare,
                                       Turn turn) {
    LoadedSymbol sym;
    sym.number = symbolNumberOfCaption(symbolCaption);
    if (sym.number == 0) return std::nullopt;
    take(sym.number, sym.rows);
    if (sym.rows.taken() == 0) return sym;
    sym.angle = symbolAngleOfCaption(angleCaption);
    sym.size = prepare(sym.rows);
    // One turn by the whole angle (the picker writes 0, 90, 180 or 270).
    if (sym.angle >= 1) turn(sym.rows, sym.size, sym.angle);
    return sym;
}

}  // namespace

std::optional<LoadedSymbol> loadPlanSymbol(const SymbolLibraryFile& library,
                                           const std::string& symbolCaption,
                                           const std::string& angleCaption) {
    return loadSymbol(
        symbolCaption, angleCaption, [&](int n, SymbolRows& r) { library.takePlanRows(n, r); },
        [](SymbolRows& r) { return preparePlanSymbol(r); }, KigoTurnPlan);
}

std::optional<LoadedSymbol> loadDraftSymbol(const SymbolLibraryFile& library,
                                            const std::string& symbolCaption,
                                            const std::string& angleCaption, int moduleMm) {
    return loadSymbol(
        symbolCaption, angleCaption, [&](int n, SymbolRows& r) { library.takeDraftRows(n, r); },
        [moduleMm](SymbolRows& r) { return prepareDraftSymbol(r, moduleMm); }, KigoTurnDraft);
}

void setPlacementBox(AppState& s, const LoadedSymbol& sym) {
    float w = static_cast<float>(sym.size.dx), h = static_cast<float>(sym.size.dy);
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    switch (sym.angle) {
        case 0:
            y1 = h, x2 = w;
            break;
        case 90:
            x1 = w, y1 = h;
            break;
        case 180:
            x1 = w, y2 = h;
            break;
        default:
            x2 = w, y2 = h;
            break;
    }
    s.PickX(1) = x1;
    s.PickY(1) = y1;
    s.PickX(2) = x2;
    s.PickY(2) = y2;
}

void placementAnchor(const AppState& s, const LoadedSymbol& sym, int& x, int& y) {
    double cx = s.CursorX, cy = s.CursorY;
    switch (sym.angle) {
        case 0:
            cy -= s.PickY(1);
            break;
        case 90:
            cx -= s.PickX(1);
            cy -= s.PickY(1);
            break;
        case 180:
            cx -= s.PickX(1);
            break;
        default:
            break;
    }
    x = vb::CInt(cx) * 10;
    y = vb::CInt(cy) * 10;
}

std::vector<PlacedItem> placePlanSymbol(AppState& s, const LoadedSymbol& sym, int x, int y,
                                        vb::Steps& steps) {
    std::vector<PlacedItem> placed;
    int f = s.CurFloor;
    const int planEnd = std::min(kPlanElemLimit, s.PlanElem.UBound(3));
    const int kigoEnd = std::min(kKigoElemLimit, s.KigoElem.UBound(3));
    auto ElemStore = [&](int i, int x1, int y1, int x2, int y2, int code, int attr) {
        s.PlanElem(1, f, i) = x1;
        s.PlanElem(2, f, i) = y1;
        s.PlanElem(3, f, i) = x2;
        s.PlanElem(4, f, i) = y2;
        s.PlanElem(5, f, i) = code;
        s.PlanElem(6, f, i) = attr;
        s.PlanElem(7, f, i) = 0;
        s.PlanElemNext(1, f) = i + 1;
        s.DwgParam(1, 15) = 1;
        placed.push_back({false, i});
    };
    const SymbolRows& r = sym.rows;
    // Each row is a step of its own: a row that fails is retried or passed over alone.
    auto placeRow = [&](int k) {
        int code = r.f(5, k), attr = r.f(6, k);
        int ex1 = r.f(1, k) + x, ey1 = r.f(2, k) + y, ex2 = r.f(3, k) + x, ey2 = r.f(4, k) + y;
        if (isColumnWithoutSecondPoint(code)) ex2 = ey2 = 0;
        if (code % 100 == 19) {
            int i = s.KigoElemNext(1, f);
            if (i > kigoEnd) return;
            for (int fld : {1, 2, 3, 4})
                s.KigoElem(fld, f, i) = fld == 1 ? ex1 : fld == 2 ? ey1 : fld == 3 ? ex2 : ey2;
            s.KigoElem(5, f, i) = 1;
            s.KigoElemNext(1, f) = i + 1;
            placed.push_back({true, i});
            return;
        }
        int i = s.PlanElemNext(1, f);
        if (i >= kPlanElemLimit || i > planEnd) return;
        ElemStore(i, ex1, ey1, ex2, ey2, code, attr);
        s.PlanElem(9, f, i) = k == 2 ? sym.number : 999;
        if (code % 1000 == 1 && s.PlanSetting(7) == 1) {
            int column = (code / 10) * 10 + 3;
            // Corner columns go in only where the table has room for them.
            if (i + 1 <= planEnd) ElemStore(i + 1, ex1, ey1, 0, 0, column, attr);
            if (i + 2 <= planEnd) ElemStore(i + 2, ex2, ey2, 0, 0, column, attr);
        }
    };
    for (int k = 2; k < r.count && !steps.left(); ++k) steps([&] { placeRow(k); });
    return placed;
}

}  // namespace brak
