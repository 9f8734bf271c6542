// Room numbers: the code of the chosen letter and digit into field 8 of every room under the
// click, the triangle mark kept.
#include <algorithm>
#include <cstdlib>

#include "common/vb_types.h"
#include "plan/room_click.h"

namespace brak {

namespace {

// RoomTriangleHit: the ray from the third corner through Q crossed with the edge P1 P2, in
// single precision as the rule has it.
bool roomTriangleHit(const AppState& s, int floor, int i, float qx, float qy) {
    const float x1 = s.RoomElem(1, floor, i), y1 = s.RoomElem(2, floor, i);
    const float x2 = s.RoomElem(3, floor, i), y2 = s.RoomElem(4, floor, i);
    const float x3 = s.RoomElem(6, floor, i), y3 = s.RoomElem(7, floor, i);
    if (qx == x3 && qy == y3) return false;
    const float a1 = y2 - y1, b1 = x1 - x2, c1 = a1 * x1 + b1 * y1;
    const float a2 = y3 - qy, b2 = qx - x3, c2 = a2 * qx + b2 * qy;
    const float det = a1 * b2 - b1 * a2;
    if (det == 0) return false;
    const float ix = (b2 * c1 - b1 * c2) / det, iy = (a1 * c2 - a2 * c1) / det;
    const float rix = static_cast<float>(vb::roundHalfEven(ix));
    const float riy = static_cast<float>(vb::roundHalfEven(iy));
    const float lox = ix < x3 ? rix : x3, hix = ix < x3 ? x3 : rix;
    const float loy = iy < y3 ? riy : y3, hiy = iy < y3 ? y3 : riy;
    if (qx < lox || qx > hix || qy < loy || qy > hiy) return false;
    return ix >= std::min(x1, x2) && ix <= std::max(x1, x2) && iy >= std::min(y1, y2) &&
           iy <= std::max(y1, y2);
}

}  // namespace

void RoomLabelSet(RoomClick& c) {
    AppState& s = c.s;
    const int f = s.CurFloor, qx = c.x1, qy = c.y1;
    const int code = roomNumberCode(c.palette.roomNumberIndex);
    int i = 1;
    for (;;) {
        c.steps([&] {
            if (i > s.RoomElem.UBound(3)) return;  // the row after a full table
            const int kind = s.RoomElem(5, f, i);
            if (kind == 0 || std::abs(kind) > 100) return;
            const int field8 = s.RoomElem(8, f, i);
            const bool hit =
                field8 >= 10000
                    ? roomTriangleHit(s, f, i, static_cast<float>(qx), static_cast<float>(qy))
                    : s.RoomElem(1, f, i) <= qx && qx <= s.RoomElem(3, f, i) &&
                          s.RoomElem(2, f, i) <= qy && qy <= s.RoomElem(4, f, i);
            if (!hit) return;
            c.app.beep();
            s.RoomElem(8, f, i) = field8 / 10000 * 10000 + code;
        });
        if (c.ended() || i >= s.RoomElemNext(f)) return;
        ++i;
    }
}

}  // namespace brak
