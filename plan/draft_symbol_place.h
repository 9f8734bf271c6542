// Placing a registered drafting symbol in the symbol mode: the load that sets the placement
// box, and the placement at the cursor after confirmation, as drafting elements of the floor.
#pragma once

#include "core/app.h"
#include "plan/kigo_input.h"

namespace brak {

// SymbolPlace: with InputItem 50 loads the symbol of the palette's captions from the standard
// or the flat library and leaves its box in PickX/PickY(1, 2); with 15 reads it again, asks
// "表示した登録記号を入れますか？" and stores its rows with the box at the cursor (circles and
// arcs as they are, lines with code kind + 12 and their two attributes, the symbol number in
// field 8 of the first). Nothing for no symbol, a missing library or a symbol without rows.
void SymbolPlace(App& app, const KigoPalette& palette, KigoStorer& add);

}  // namespace brak
