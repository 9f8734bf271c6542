// Registered drafting symbols in the symbol mode.
#include "plan/draft_symbol_place.h"

#include "plan/symbol_placement.h"

namespace brak {

using namespace drafting;

void SymbolPlace(App& app, const KigoPalette& palette, KigoStorer& add) {
    AppState& s = app.s;
    if (symbolNumberOfCaption(palette.symbolCaption) == 0) return;
    const SymbolLibraryFile lib =
        SymbolLibraryFile::open(s.AppDir, palette.standardSymbols ? SymbolLibrary::StandardDraft
                                                                  : SymbolLibrary::FlatDraft);
    if (lib.missing()) return;  // a missing library holds no symbol; nothing is created
    auto sym = loadDraftSymbol(lib, palette.symbolCaption, palette.angleCaption, s.ModuleMm);
    if (!sym || sym->rows.taken() == 0) return;
    if (s.InputItem != kKigoSymbolPlace) {
        setPlacementBox(s, *sym);
        return;
    }
    int ox = 0, oy = 0;
    placementAnchor(s, *sym, ox, oy);
    vb::MessageRequest q;
    q.text = "表示した登録記号を入れますか？";
    q.title = "確認";
    q.buttons = vb::Buttons::YesNo;
    if (app.svc.messages.show(q) != vb::Answer::Yes) return;
    const SymbolRows& r = sym->rows;
    for (int k = 2; k < r.count; ++k) {
        const int kind = r.f(7, k);
        bool stored;
        if (kind == 5 || kind == 6) {
            stored = add.KigoStore(r.f(1, k) + ox, r.f(2, k) + oy, r.f(3, k), r.f(4, k), r.f(5, k));
        } else {
            const Segment line{r.f(1, k) + ox, r.f(2, k) + oy, r.f(4, k) + ox, r.f(5, k) + oy};
            stored = add.KigoStoreExt(line, kind + 12, r.f(3, k), r.f(6, k));
        }
        if (!stored) return;
        if (k == 2 && add.lastIndex() > 0) s.KigoElem(8, s.CurFloor, add.lastIndex()) = sym->number;
    }
}

}  // namespace brak
