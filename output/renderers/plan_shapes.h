// Plan shapes that the plan plot and the DXF/SXF export draw alike: the panels of a sliding
// door and the triangle of a direction marker, in canvas units.
#pragma once

#include <array>
#include <vector>

#include "core/opening_accessory.h"

namespace brak {

// One panel of a sliding door: from u1 to u2 along the opening, from v1 to v2 across it.
struct SlidingPanel {
    double u1, u2, v1, v2;
};
// The panel rectangles of a sliding door of `panels` panels (2, 3, else four drawn as two
// outer panels on one track and the middle pair as one on the other), length L and half wall
// thickness h.
std::vector<SlidingPanel> slidingDoorPanels(int panels, double L, double h);

struct ShapePoint {
    double x, y;
};
// The closed triangle (first point repeated) of a direction marker about (x, y) pointing
// towards +x (2), +y (3), −x (4) or −y (any other value), in plan axes.
std::array<ShapePoint, 4> directionMarker(double x, double y, int direction);

// The position 1 to 4 of a sliding door's storm-shutter pocket, in the terms the plot and the
// export draw it by, on the door's ends put in order (upright: y rising; level: x rising;
// slanted: x rising): 1 and 2 at the first end, 3 and 4 at the second; on the +x side of an
// upright door for 2 and 3, on the +y side of any other for 1 and 4. From the place the one
// rule of core gives (the outdoor side and the pocket's end); 0 for none.
int pocketPosition(const AccessoryPlace& place, double x1, double y1, double x2, double y2);

}  // namespace brak
