// Small houses of walls without columns (壁のみ) meeting in L and T junctions and at 45°, entered
// through the click road of the house builder, for the tests of where wall lines end and for
// looking at their drawings (testhouses --corners).
#pragma once

#include "tools/common/house_builder.h"

namespace tools {

// A house of 6 × 6 modules on the metre module, its south-east corner cut at 45°: walls 壁のみ
// drawn from corner to corner round (0,0) (12,0) (12,6) (6,12) (0,12) (half modules), a
// partition at 45° from the north-west corner to (4,4) and one from the north wall down to it,
// a 和室 over the north-west square and a 洋室 over the rest, entered as rectangles that keep
// off the cut corner. With `columns`,
// a 柱 stands at every corner and on the partitions' ends.
inline void enterCutCornerHouse(HouseBuilder& b, int floor, bool columns) {
    const int ox = 22, oy = 12;
    auto P = [&](int x, int y) { return GridPoint{ox + x, oy + y}; };
    b.planMode(floor);
    b.wallRing(0, {P(0, 0), P(12, 0), P(12, 6), P(6, 12), P(0, 12)});
    b.wall(0, P(0, 0), P(4, 4));
    b.wall(0, P(4, 0), P(4, 4));
    if (columns)
        for (GridPoint c : {P(0, 0), P(12, 0), P(12, 6), P(6, 12), P(0, 12), P(4, 0), P(4, 4)})
            b.column(0, c);
    b.roomMode(floor);
    b.room(0, P(0, 0), P(4, 4));  // 和室
    b.room(1, P(4, 0), P(12, 6));
    b.room(1, P(0, 4), P(4, 12));
    b.room(1, P(4, 6), P(6, 12));
    b.room(1, P(6, 6), P(9, 9));
    b.leaveMode();
}

}  // namespace tools
