// The area cut-out of the symbol mode.
#include "plan/area_cut_out.h"

#include <algorithm>
#include <cstdlib>

#include "plan/draft_range.h"
#include "render/views.h"

namespace brak {

using namespace drafting;

void AreaCutOut(App& app, KigoStorer& add, const Rect& r) {
    AppState& s = app.s;
    const int f = s.CurFloor;
    // The bound is read again after every row, so pieces added by a split are visited too.
    for (int i = 1; i <= s.KigoElem.UBound(3); ++i) {
        switch (draftRowAction(s, f, i, r, false)) {
            case DraftRowAction::Delete:
                s.KigoElem(5, f, i) = 0;
                break;
            case DraftRowAction::Cut: {
                const int x1 = s.KigoElem(1, f, i), y1 = s.KigoElem(2, f, i);
                const int x2 = s.KigoElem(3, f, i), y2 = s.KigoElem(4, f, i);
                const LineCut cut = cutLineAtRect(x1, y1, x2, y2, r, kAreaCutOutCut);
                if (applyLineCut(s, f, i, cut) &&
                    !add.KigoStoreOrdered({cut.addFrom.x, cut.addFrom.y, x2, y2},
                                          s.KigoElem(5, f, i)))
                    return;  // the floor is full: the click ends
                break;
            }
            case DraftRowAction::Keep:
                break;
        }
        if (i >= s.KigoElemNext(1, f)) break;
    }
    const int lastRoom = std::min<int>(s.RoomElemNext(f), s.RoomElem.UBound(3));
    for (int i = 1; i <= lastRoom; ++i)
        if (std::abs(int(s.RoomElem(5, f, i))) >= 100 && stairStepInside(s, f, i, r))
            s.RoomElem(5, f, i) = 0;
    PlanRedraw(app);
    app.beep();
}

}  // namespace brak
