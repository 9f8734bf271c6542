// Shared plan shapes.
#include "output/renderers/plan_shapes.h"

namespace brak {

// Works out plan shapes as bare coordinates and position numbers; nothing is drawn and no state is
// kept, so the functions can be called in any order. Sliding panels stay H clear of both ends of
// the opening and overlap by 8 where they meet: with L = 100 and H = 5, two panels run from 5 to
// 54 and from 46 to 95.
std::vector<SlidingPanel> slidingDoorPanels(int n, double L, double H) {
    if (n == 2) return {{H, L / 2 + 4, -1, -0.1}, {L / 2 - 4, L - H, 0.1, 1}};
    if (n == 3)
        return {{H, L / 3 + 4, -1.5, -0.6},
                {L / 3 - 4, 2 * L / 3 + 4, -0.4, 0.5},
                {2 * L / 3 - 4, L - H, 0.7, 1.6}};
    return {{H, L / 4 + 4, -1, -0.1},
            {L / 4 - 4, 3 * L / 4 + 4, 0.1, 1},
            {3 * L / 4 - 4, L - H, -1, -0.1}};
}

std::array<ShapePoint, 4> directionMarker(double x, double y, int direction) {
    std::array<ShapePoint, 4> p{};
    switch (direction) {
        case 2:
            p[0] = {x - 4, y - 4}, p[1] = {x + 4, y}, p[2] = {x - 4, y + 4};
            break;
        case 3:
            p[0] = {x - 4, y - 4}, p[1] = {x + 4, y - 4}, p[2] = {x, y + 4};
            break;
        case 4:
            p[0] = {x - 4, y}, p[1] = {x + 4, y - 4}, p[2] = {x + 4, y + 4};
            break;
        default:
            p[0] = {x - 4, y + 4}, p[1] = {x, y - 4}, p[2] = {x + 4, y + 4};
            break;
    }
    p[3] = p[0];
    return p;
}

int pocketPosition(const AccessoryPlace& place, double x1, double y1, double x2, double y2) {
    if (!place.pocket) return 0;
    // An exact comparison: a door even slightly off upright is ordered by x and its side taken
    // from outY.
    const bool vertical = x1 == x2;
    // Whether the ends are exchanged when put in order.
    const bool swapped = vertical ? y1 > y2 : x1 > x2;
    // atSecond refers to the ends as passed in, so an exchange reverses it: for x 50 to 10 with
    // atSecond set, the pocket is at the first end in order, and outY > 0 then gives 1.
    const bool atStart = place.atSecond == swapped;
    const bool plus = vertical ? place.outX > 0 : place.outY > 0;
    if (vertical) return atStart ? (plus ? 2 : 1) : (plus ? 3 : 4);
    return atStart ? (plus ? 1 : 2) : (plus ? 4 : 3);
}

}  // namespace brak
