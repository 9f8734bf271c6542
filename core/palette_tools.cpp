// The drafting palettes' shared tool logic.
#include "core/palette_tools.h"

#include "common/vb_format.h"
#include "core/click_dispatch.h"

namespace brak {

// Turns palette choices into the pick state kept in AppState, and rewrites the hatching spacing
// text in place.
int lineKindPickStyle(int k) {
    return k == 3 ? kPickRect : k == 4 ? kPickCircle : k == 5 ? kPickThreePoint : kPickLine;
}

// Croff runs first, while InputItem and PickStyle still describe the old tool.
void armTool(App& app, int item, int style, KeepPicks keep) {
    AppState& s = app.s;
    if (item == s.InputItem && (keep == KeepPicks::SameItem || style == s.PickStyle)) return;
    Croff(app);
    s.InputItem = item;
    s.PickStyle = style;
    s.PickPhase = 0;
}

void hatchSpacingFocus(App& app) {
    app.setMsg("間隔サイズ(10～500mm)を入れて下さい。");
    app.s.PromptText.clear();
}

// The range is tested before rounding, so 9.6 is refused and becomes 50, while 10.4 passes as 10.
bool hatchSpacingLeft(App& app, std::string& spacing) {
    app.setMsg("");
    app.s.PromptText.clear();
    double v = vb::Val(spacing);
    const bool refused = v < 10 || v > 500;
    if (refused) v = 50;
    spacing = vb::Format(v, "##0");
    return refused;
}

}  // namespace brak
