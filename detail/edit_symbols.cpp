// Registered symbols in the detailed plan: the chosen symbol read from MuHSdat.vtn, turned by
// a quarter turn at a time, its placement box, and its elements placed at the cursor.
#include "common/vb_format.h"
#include "detail/edit_tools.h"
#include "symbols/detail_symbol_library.h"
#include "symbols/symbol_library.h"

namespace brak {

using namespace drafting;

namespace {

// The chosen symbol as it is placed, with its turn.
struct HsSymbol : HsSymbolShape {
    int rotation = 0;
};

int nearest(double v) {
    return int(vb::roundHalfEven(v));
}

// The common start of tools 50 and 19: the symbol named by the palette, read and turned.
bool hsSymbolStart(App& app, const HsPalette& palette, HsSymbol& sym) {
    const int n = int(vb::Val(palette.symbolCaption.substr(0, 2)));
    if (n < 1 || n > kHsSymbolCount) return false;
    // HsKigoRead: a library of fewer than two records, or a symbol of fewer than two used slots,
    // places nothing.
    const HsSymbolLibrary lib = HsSymbolLibrary::open(app.s.AppDir);
    if (lib.recordCount() < 2) return false;
    static_cast<HsSymbolShape&>(sym) = hsSymbolShape(lib.rows(n));
    if (sym.rows.size() < 2) return false;
    int rotation = nearest(vb::Val(palette.angleCaption));
    if (rotation < 0 || rotation > 270) rotation = 0;
    sym.rotation = rotation;
    hsSymbolTurn(sym, rotation);
    return true;
}

}  // namespace

void HsKigoLoad(App& app, const HsPalette& palette) {
    AppState& s = app.s;
    for (int k = 1; k <= 2; ++k) s.PickX(k) = s.PickY(k) = 0;
    HsSymbol sym;
    if (!hsSymbolStart(app, palette, sym)) return;
    // The turned region placed so that the turned reference point lies on the cursor;
    // W and H are those of the turned region.
    const int W = sym.W, H = sym.H, rx = sym.refx, ry = sym.refy;
    float left, right, above, below;
    switch (sym.rotation) {
        case 90:
            left = ry, right = W - ry, above = H - rx, below = rx;
            break;
        case 180:
            left = W - rx, right = rx, above = H - ry, below = ry;
            break;
        case 270:
            left = W - ry, right = ry, above = rx, below = H - rx;
            break;
        default:
            left = rx, right = W - rx, above = ry, below = H - ry;
            break;
    }
    s.PickX(1) = left;
    s.PickX(2) = right;
    s.PickY(1) = above;
    s.PickY(2) = below;
}

void HsKigoPut(App& app, const HsPalette& palette, HsStorer& add) {
    AppState& s = app.s;
    HsSymbol sym;
    if (!hsSymbolStart(app, palette, sym)) return;
    const double ox = s.CursorX - s.PickX(1), oy = s.CursorY - s.PickY(1);
    const Rect region{nearest(ox * 10), nearest(oy * 10), nearest((s.CursorX + s.PickX(2)) * 10),
                      nearest((s.CursorY + s.PickY(2)) * 10)};
    if (app.ask({"選択した登録記号を入れますか？", "登録記号入力", vb::Buttons::YesNo,
                 vb::Icon::None}) != vb::Answer::Yes)
        return;
    if (palette.replaceCopy && !HsCutOut(app, add, region)) return;
    for (size_t k = 2; k < sym.rows.size(); ++k) {
        const auto& r = sym.rows[k];
        const int x1 = nearest(ox * 10 + r[0]), y1 = nearest(oy * 10 + r[1]);
        int kind = nearest(r[4]);
        if (kind < 1000) {
            if (!add.HsElemAdd({x1, y1, nearest(ox * 10 + r[2]), nearest(oy * 10 + r[3])}, kind))
                return;
            continue;
        }
        int start = nearest(r[3]);
        if (sym.rotation >= 1) {
            const HsTurnedArc a = hsTurnArc(start, kind, sym.rotation);
            start = a.start;
            kind = a.kind;
        }
        if (!add.HsElemStore({x1, y1, nearest(r[2]), start, kind})) return;
    }
}

}  // namespace brak
