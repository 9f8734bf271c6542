// The area cut-out of the symbol mode.
#include "plan/area_cut_out.h"

#include <algorithm>
#include <cstdlib>

#include "common/vb_types.h"
#include "drafting/arcs.h"
#include "drafting/segment.h"
#include "render/views.h"

namespace brak {

using namespace drafting;

namespace {

bool box(const Rect& r, int left, int top, int right, int bottom) {
    return left >= r.x0 && right <= r.x1 && top >= r.y0 && bottom <= r.y1;
}

// What the cut-out does to drafting row i: delete it, cut it at the border, or nothing.
enum class RowAction { Keep, Delete, Cut };

RowAction rowAction(const AppState& s, int f, int i, const Rect& r) {
    const int code = s.KigoElem(5, f, i);
    const int x1 = s.KigoElem(1, f, i), y1 = s.KigoElem(2, f, i);
    const int f3 = s.KigoElem(3, f, i), f4 = s.KigoElem(4, f, i);
    auto deleteWhen = [](bool inside) { return inside ? RowAction::Delete : RowAction::Keep; };
    if (code == 0) return RowAction::Keep;
    if (code >= 1000) {
        if (code % 10 == 5)
            return deleteWhen(arcInRange(x1, y1, f3, arcStartOf(f4), arcEndOf(code), r));
        return deleteWhen(circleInRange(x1, y1, f3, r));
    }
    switch (code) {
        case 4:
        case 6:
        case 13:
        case 14:
        case 15:
        case 16:  // dimension lines, tatami joints and registered-symbol lines are never cut
            return deleteWhen(box(r, x1, y1, f3, f4));
        case 8:
            return deleteWhen(r.contains(x1, y1));
        case 9:
            return deleteWhen(glyphInRange(x1, y1, r));
        case 10:
            if (f3 / 10 == 1) return deleteWhen(box(r, x1, y1 - 10, x1 + 7, y1 + 10));
            return deleteWhen(box(r, x1 - 10, y1, x1 + 10, y1 + 7));
        default:
            switch (lineRange(x1, y1, f3, f4, r)) {
                case LineRange::Inside:
                    return RowAction::Delete;
                case LineRange::Crossing:
                    return RowAction::Cut;
                default:
                    return RowAction::Keep;
            }
    }
}

// Cuts drafting line i; false when its second piece found the floor full.
bool cutRow(AppState& s, KigoStorer& add, int f, int i, const Rect& r) {
    const int x1 = s.KigoElem(1, f, i), y1 = s.KigoElem(2, f, i);
    const int x2 = s.KigoElem(3, f, i), y2 = s.KigoElem(4, f, i);
    const LineCut cut = cutLineAtRect(x1, y1, x2, y2, r, kAreaCutOutCut);
    switch (cut.kind) {
        case LineCut::Unchanged:
            return true;
        case LineCut::MoveFirstEnd:
            s.KigoElem(1, f, i) = cut.end.x;
            s.KigoElem(2, f, i) = cut.end.y;
            return true;
        default:
            s.KigoElem(3, f, i) = cut.end.x;
            s.KigoElem(4, f, i) = cut.end.y;
            if (cut.kind != LineCut::MoveSecondEndAndAdd) return true;
            return add.storeOrdered(
                {cut.addFrom.x, cut.addFrom.y, vb::CInt(cut.addToX), vb::CInt(cut.addToY)},
                s.KigoElem(5, f, i));
    }
}

}  // namespace

bool stairStepInside(const AppState& s, int f, int i, const Rect& r) {
    auto v = [&](int field) { return std::abs(int(s.RoomElem(field, f, i))) - 10000; };
    return r.contains(s.RoomElem(1, f, i), v(2)) && r.contains(v(3), v(4)) &&
           r.contains(v(5), v(6)) && r.contains(v(7), v(8));
}

void AreaCutOut(App& app, KigoStorer& add, const Rect& r) {
    AppState& s = app.s;
    const int f = s.CurFloor;
    // The bound is read again after every row, so pieces added by a split are visited too.
    for (int i = 1; i <= s.KigoElem.UBound(3); ++i) {
        switch (rowAction(s, f, i, r)) {
            case RowAction::Delete:
                s.KigoElem(5, f, i) = 0;
                break;
            case RowAction::Cut:
                if (!cutRow(s, add, f, i, r)) return;
                break;
            case RowAction::Keep:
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
