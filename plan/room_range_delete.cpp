// Room range deletion: everything the room mode puts on the plan inside a rectangle goes
// (rooms, stair records, drafting elements); drafting lines that run out of it are cut at its
// border. Walls, columns and openings stay.
#include <cstdlib>

#include "drafting/range_cut.h"
#include "plan/draft_range.h"
#include "plan/room_click.h"
#include "render/views.h"

namespace brak {

namespace {

using drafting::LineCut;
using drafting::Rect;

// LineCutAtRange: the line of row i cut at the rectangle; false when the click ends (the new
// piece did not fit).
bool lineCutAtRange(RoomClick& c, int i, const Rect& r) {
    AppState& s = c.s;
    const int f = s.CurFloor;
    const DraftLineBuf line = c.buf;
    const LineCut cut = drafting::cutLineAtRect(line.x1, line.y1, line.x2, line.y2, r,
                                                drafting::kRoomRangeDeletionCut);
    if (!applyLineCut(s, f, i, cut)) return true;
    c.buf = {static_cast<float>(cut.addFrom.x), static_cast<float>(cut.addFrom.y), line.x2, line.y2,
             s.KigoElem(5, f, i)};
    return c.draftLineStore();
}

// Pass 1 on one drafting row (dimension lines and figures stay); false when the click ends.
bool judgeDraftRow(RoomClick& c, int i, const Rect& r) {
    AppState& s = c.s;
    const int f = s.CurFloor;
    if (i > s.KigoElem.UBound(3)) return true;  // the row after a full table
    switch (draftRowAction(s, f, i, r, true)) {
        case DraftRowAction::Delete:
            s.KigoElem(5, f, i) = 0;
            return true;
        case DraftRowAction::Cut:
            c.buf = {static_cast<float>(s.KigoElem(1, f, i)),
                     static_cast<float>(s.KigoElem(2, f, i)),
                     static_cast<float>(s.KigoElem(3, f, i)),
                     static_cast<float>(s.KigoElem(4, f, i)), s.KigoElem(5, f, i)};
            return lineCutAtRange(c, i, r);
        case DraftRowAction::Keep:
            return true;
    }
    return true;
}

// Pass 2 on one room row.
void judgeRoomRow(AppState& s, int i, const Rect& r) {
    const int f = s.CurFloor;
    if (i > s.RoomElem.UBound(3)) return;  // the row after a full table
    int v[9];
    for (int k = 1; k <= 8; ++k) v[k] = s.RoomElem(k, f, i);
    if (v[5] == 0) return;
    bool remove;
    if (std::abs(v[5]) > 100) {
        remove = stairStepInside(s, f, i, r);
    } else {
        remove = v[1] >= r.x0 && v[3] <= r.x1 && v[2] >= r.y0 && v[4] <= r.y1;
    }
    if (remove) s.RoomElem(5, f, i) = 0;
}

}  // namespace

void RoomRangeDelete(RoomClick& c) {
    AppState& s = c.s;
    const int f = s.CurFloor;
    const Rect r = drafting::orderedRect(c.x1, c.y1, c.x2, c.y2);
    // Pass 1: the next-free index is read again after every row, so lines added by a cut are
    // visited too.
    for (int i = 1;; ++i) {
        bool go = true;
        c.steps([&] { go = judgeDraftRow(c, i, r); });
        if (!go || c.ended()) return;
        if (i >= s.KigoElemNext(1, f)) break;
    }
    const int last = s.RoomElemNext(f);
    for (int i = 1; i <= last; ++i) {
        c.steps([&] { judgeRoomRow(s, i, r); });
        if (c.ended()) return;
    }
    c.steps([&] { PlanRedraw(c.app); });
    c.steps([&] { c.app.beep(); });
}

}  // namespace brak
