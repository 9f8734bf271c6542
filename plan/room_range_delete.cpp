// Room range deletion: everything the room mode puts on the plan inside a rectangle goes
// (rooms, stair records, drafting elements); drafting lines that run out of it are cut at its
// border. Walls, columns and openings stay.
#include <cstdlib>

#include "drafting/range_cut.h"
#include "plan/room_click.h"
#include "render/views.h"

namespace brak {

namespace {

using drafting::LineCut;
using drafting::LineRange;
using drafting::Rect;

// LineCutAtRange: the line of row i cut at the rectangle; false when the click ends (the new
// piece did not fit).
bool lineCutAtRange(RoomClick& c, int i, const Rect& r) {
    AppState& s = c.s;
    const int f = s.CurFloor;
    const DraftLineBuf line = c.buf;
    const LineCut cut = drafting::cutLineAtRect(line.x1, line.y1, line.x2, line.y2, r,
                                                drafting::kRoomRangeDeletionCut);
    switch (cut.kind) {
        case LineCut::Unchanged:
            return true;
        case LineCut::MoveFirstEnd:
            s.KigoElem(1, f, i) = cut.end.x;
            s.KigoElem(2, f, i) = cut.end.y;
            return true;
        case LineCut::MoveSecondEnd:
        case LineCut::MoveSecondEndAndAdd:
            s.KigoElem(3, f, i) = cut.end.x;
            s.KigoElem(4, f, i) = cut.end.y;
            break;
    }
    if (cut.kind != LineCut::MoveSecondEndAndAdd) return true;
    c.buf = {static_cast<float>(cut.addFrom.x), static_cast<float>(cut.addFrom.y), line.x2, line.y2,
             s.KigoElem(5, f, i)};
    return c.draftLineStore();
}

// Pass 1 on one drafting row; false when the click ends.
bool judgeDraftRow(RoomClick& c, int i, const Rect& r) {
    AppState& s = c.s;
    const int f = s.CurFloor;
    if (i > s.KigoElem.UBound(3)) return true;  // the row after a full table
    const int code = s.KigoElem(5, f, i);
    const int x1 = s.KigoElem(1, f, i), y1 = s.KigoElem(2, f, i);
    const int x2 = s.KigoElem(3, f, i), y2 = s.KigoElem(4, f, i);
    bool remove = false;
    if (code == 0 || code == 4 || code == 10) {
        return true;
    } else if (code == 6 || (code >= 13 && code <= 16)) {
        remove = x1 >= r.x0 && x2 <= r.x1 && y1 >= r.y0 && y2 <= r.y1;
    } else if (code == 8) {
        remove = r.contains(x1, y1);
    } else if (code == 9) {
        remove = drafting::glyphInRange(x1, y1, r);
    } else if (code >= 1000 && code % 10 == 5) {
        remove = drafting::arcInRange(x1, y1, x2, y2 / 1000.0, (code - 1005) / 1000.0, r);
    } else if (code >= 1000) {
        remove = drafting::circleInRange(x1, y1, x2, r);
    } else {
        c.buf = {static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                 static_cast<float>(y2), code};
        switch (drafting::lineRange(x1, y1, x2, y2, r)) {
            case LineRange::Inside:
                remove = true;
                break;
            case LineRange::Crossing:
                return lineCutAtRange(c, i, r);
            case LineRange::Outside:
                break;
        }
    }
    if (remove) s.KigoElem(5, f, i) = 0;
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
        auto at = [&](int k) { return std::abs(v[k]) - 10000; };
        remove = r.contains(v[1], at(2)) && r.contains(at(3), at(4)) && r.contains(at(5), at(6)) &&
                 r.contains(at(7), at(8));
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
