// Openings lengthened at their free ends.
#include "output/runs/line_end_adjust.h"

#include <algorithm>
#include <cmath>

#include "common/vb_types.h"

namespace brak {

namespace {

// Takes the last two digits of an element code, not the whole code: 205 is kind 5.
bool isOpening(int kind) {
    return kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 11;
}
bool isWallLike(int kind) {
    return kind == 1 || kind == 3 || kind == 8 || kind == 9 || kind == 10 || kind == 18;
}

// Compares both ends of each wall-like element with the point exactly, so a point touching the
// middle of a wall is still free. PlanElemNext is one past the last used row, and rows with code 0
// are skipped.
bool anchored(const AppState& d, int floor, int x, int y) {
    for (int k = 1; k < d.PlanElemNext(1, floor); ++k) {
        const int code = d.PlanElem(5, floor, k);
        if (code == 0 || !isWallLike(code % 100)) continue;
        if ((d.PlanElem(1, floor, k) == x && d.PlanElem(2, floor, k) == y) ||
            (d.PlanElem(3, floor, k) == x && d.PlanElem(4, floor, k) == y))
            return true;
    }
    return false;
}

}  // namespace

// Only openings are moved and only wall-like ends are tested, so the order of the rows does not
// matter. A second call on the same tables would lengthen ends that are still free once more.
void LineEndAdj(AppState& d) {
    // With ModuleMm 910 and a setting of 150, 96 / 910 * 150 is 15.8, cut to 15, so the ends move
    // by 10 * 15 / 2 = 75.
    const double off = 10 * vb::Int(96.0 / d.ModuleMm * d.PlanSetting(8)) / 2;
    const int floors = std::max(1, int(d.PlanSetting(9)));
    for (int fl = 1; fl <= floors; ++fl) {
        for (int j = 1; j < d.PlanElemNext(1, fl); ++j) {
            const int code = d.PlanElem(5, fl, j);
            if (code == 0 || !isOpening(code % 100)) continue;
            const double x1 = d.PlanElem(1, fl, j), y1 = d.PlanElem(2, fl, j);
            const double x2 = d.PlanElem(3, fl, j), y2 = d.PlanElem(4, fl, j);
            const bool aFree = !anchored(d, fl, int(x1), int(y1));
            const bool bFree = !anchored(d, fl, int(x2), int(y2));
            double nx1 = x1, ny1 = y1, nx2 = x2, ny2 = y2;
            double px = off, py = off;
            // A slanting opening splits the offset along its own direction: dx 30, dy 40 and off
            // 75 give px 45 and py 60. Since both differences are non-zero here, len cannot be
            // zero.
            if (x1 != x2 && y1 != y2) {
                const double dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
                const double len = std::sqrt(dx * dx + dy * dy);
                px = off * dx / len;
                py = off * dy / len;
            }
            const bool vertical = x1 == x2, horizontal = !vertical && y1 == y2;
            // The sign follows the order of the two ends, so each free end moves away from the
            // other one whichever way the opening was drawn.
            if (aFree) {
                if (!horizontal) ny1 = y1 < y2 ? y1 - py : y1 + py;
                if (!vertical) nx1 = x1 < x2 ? x1 - px : x1 + px;
            }
            if (bFree) {
                if (!horizontal) ny2 = y1 < y2 ? y2 + py : y2 - py;
                if (!vertical) nx2 = x1 < x2 ? x2 + px : x2 - px;
            }
            d.PlanElem(1, fl, j) = vb::CInt(nx1);
            d.PlanElem(2, fl, j) = vb::CInt(ny1);
            d.PlanElem(3, fl, j) = vb::CInt(nx2);
            d.PlanElem(4, fl, j) = vb::CInt(ny2);
        }
    }
}

}  // namespace brak
