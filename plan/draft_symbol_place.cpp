// Registered drafting symbols in the symbol mode.
#include "plan/draft_symbol_place.h"

#include "plan/symbol_placement.h"
#include "render/views.h"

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
    // The symbol is stored and drawn before the question, so that the user sees what is asked
    // about; a no takes its rows out again and draws the floor anew.
    const int floor = s.CurFloor, first = s.KigoElemNext(1, floor);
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
        if (!stored) break;
        if (k == 2 && add.lastIndex() > 0) s.KigoElem(8, s.CurFloor, add.lastIndex()) = sym->number;
    }
    vb::MessageRequest q;
    q.text = "表示した登録記号を入れますか？";
    q.title = "確認";
    q.buttons = vb::Buttons::YesNo;
    if (app.svc.messages.show(q) == vb::Answer::Yes) return;
    for (int n = first; n < s.KigoElemNext(1, floor); ++n)
        for (int k = 1; k <= 8; ++k) s.KigoElem(k, floor, n) = 0;
    s.KigoElemNext(1, floor) = first;
    PlanRedraw(app);
}

}  // namespace brak
