// Registered symbols on the elevation face: the symbol chosen in the palette is read from the
// elevation symbol library, its placement box set, and on each click it is placed as stored
// (no scaling, no turning) with its frame's lower-left corner at the click.
#include "common/vb_types.h"
#include "elevation/elevation_edit.h"
#include "elevation/elevation_view.h"
#include "symbols/fitting_library.h"
#include "symbols/symbol_library.h"

namespace brak {

void KigoPlace(App& app, const RituPalette& palette, RituStorer& add) {
    AppState& s = app.s;
    const bool loading = s.InputItem == kRituSymbolLoadItem;
    if (loading)
        for (int k = 1; k <= 2; ++k) s.PickX(k) = s.PickY(k) = 0;
    const int n = symbolNumberOfCaption(palette.symbolCaption);
    if (n < 1 || n > kElevationSymbolCount) return;
    // The library is read afresh on every load and click: a changed library shows at once.
    const ElevationSymbolLibrary lib = ElevationSymbolLibrary::open(s.AppDir);
    std::vector<LibraryElement> entries;
    if (lib.recordCount() >= 2) entries = lib.symbol(n);
    if (entries.size() < 2) return;
    const LibraryElement frame = entries.front();
    const int w = vb::CInt((frame.x2 - frame.x1) / 10.0);
    const int h = vb::CInt((frame.y2 - frame.y1) / 10.0);
    moveToFrameOrigin(entries, true);
    if (loading) {
        s.PickX(2) = w;
        s.PickY(1) = h;
        return;
    }
    const int dx = vb::CInt(s.CursorX * 10.0);
    const int dy = vb::CInt((s.CursorY - s.PickY(1)) * 10.0);
    if (app.ask({"選択した登録記号を入れますか？", "登録記号入力", vb::Buttons::YesNo,
                 vb::Icon::None, 1}) != vb::Answer::Yes)
        return;
    for (size_t k = 1; k < entries.size(); ++k) {
        const LibraryElement& e = entries[k];
        bool stored;
        if (e.kind >= 1000) {
            stored = add.PutElem(e.x1 + dx, e.y1 + dy, e.x2, e.y2, e.kind);
        } else {
            // The library keeps its rectangles as kind 5 (its picker draws them as boxes):
            // they become box elements of the face.
            const int kind = e.kind == kRituBrownLine ? kRituBox : e.kind;
            stored = add.AddElem({e.x1 + dx, e.y1 + dy, e.x2 + dx, e.y2 + dy}, kind);
        }
        if (!stored) return;
    }
}

}  // namespace brak
