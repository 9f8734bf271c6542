// The bay-window elements of a floor that stand for the house's wall behind the bay.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/app.h"

namespace brak::elev {

// Whether bay element `e` of `floor` is an opening (出窓２枚戸 and the other bay openings) laid
// on a wall of the house: a bay entered as the palette offers it, its opening on the main wall
// with the 出窓 room outside, and not the front of a bay whose sides are bay walls (出窓壁). A
// wall of the floor runs along it over one of its ends or on from it in its line (the wall the
// opening lies on, whole or in the pieces either side of it).
inline bool bayOpeningOnTheMainWall(const AppState& s, int floor, int e) {
    constexpr double kOnTheLine = 4, kTouch = 40;
    const int code = s.PlanElem(5, floor, e), kind = code % 100;
    if (!isBayWindowVariant(code) || !(kind == 2 || (kind >= 4 && kind <= 7))) return false;
    const double px = s.PlanElem(1, floor, e), py = s.PlanElem(2, floor, e);
    const double qx = s.PlanElem(3, floor, e), qy = s.PlanElem(4, floor, e);
    const double ex = qx - px, ey = qy - py, length = std::hypot(ex, ey);
    if (length < 1) return false;
    const int last = std::min<int>(s.PlanElemNext(1, floor) - 1, s.PlanElem.UBound(3));
    for (int o = 1; o <= last; ++o) {
        const int other = s.PlanElem(5, floor, o);
        if (other <= 0 || other % 100 != 1 || isBayWindowVariant(other)) continue;
        const double ax = s.PlanElem(1, floor, o), ay = s.PlanElem(2, floor, o);
        const double bx = s.PlanElem(3, floor, o), by = s.PlanElem(4, floor, o);
        // Both of the wall's ends on the opening's line.
        auto across = [&](double x, double y) {
            return std::abs((x - px) * ey - (y - py) * ex) / length;
        };
        if (across(ax, ay) > kOnTheLine || across(bx, by) > kOnTheLine) continue;
        // … and the wall reaching one of the opening's ends.
        auto along = [&](double x, double y) { return ((x - px) * ex + (y - py) * ey) / length; };
        const double lo = std::min(along(ax, ay), along(bx, by));
        const double hi = std::max(along(ax, ay), along(bx, by));
        if ((lo <= kTouch && hi >= -kTouch) || (lo <= length + kTouch && hi >= length - kTouch))
            return true;
    }
    return false;
}

// Whether element `e` of `floor` stands for the house's wall behind a bay window: the bay's
// waist wall or corrected outer wall, or a bay opening laid on the wall itself.
inline bool standsForTheMainWall(const AppState& s, int floor, int e) {
    return isBayMainWall(s.PlanElem(5, floor, e)) || bayOpeningOnTheMainWall(s, floor, e);
}

}  // namespace brak::elev
