// Small houses of walls without columns (壁のみ) meeting in L and T junctions and at 45°, and a
// house with a bay window entered each way, entered through the click road of the house builder,
// for the tests of where wall lines end and of bay windows and for looking at their drawings
// (testhouses --corners).
#pragma once

#include <vector>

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

// A courtyard house on the metre module, a U of 8 × 6 modules open to the south round a
// courtyard, walls 壁のみ drawn from corner to corner, its north-east corner cut at 45°: a 和室
// and its 押入 behind partitions crossing in a + junction, partitions meeting the outer walls in
// T junctions, two windows touching on the north wall and a partition drawn later to their
// joint, a corner window at the south-west, a garage shutter on the east wing. Floor 2 over the
// west wing, a 和室 and a 洋室, with a balcony over the south end behind waist walls standing
// on the walls below, without columns.
inline void enterCourtyardHouse(HouseBuilder& b) {
    const int ox = 20, oy = 10;
    auto P = [&](int x, int y) { return GridPoint{ox + x, oy + y}; };
    b.planMode(1);
    b.wallRing(0, {P(0, 0), P(14, 0), P(16, 2), P(16, 12), P(11, 12), P(11, 5), P(5, 5), P(5, 12),
                   P(0, 12)});
    b.wall(0, P(5, 0), P(5, 5));
    b.wall(0, P(11, 0), P(11, 5));
    b.wall(0, P(0, 3), P(5, 3));
    b.wall(0, P(3, 0), P(3, 5));
    b.wall(0, P(0, 8), P(5, 8));
    b.wall(0, P(11, 6), P(16, 6));
    b.slidingDoor(0, P(6, 0), P(8, 0));
    b.slidingDoor(0, P(8, 0), P(10, 0));
    b.slidingDoor(0, P(0, 10), P(0, 12));
    b.slidingDoor(0, P(0, 12), P(2, 12));
    b.opening(5, P(12, 12), P(15, 12), P(13, 11));  // シャッター
    b.wall(0, P(8, 5), P(8, 0));
    b.roomMode(1);
    b.room(0, P(0, 0), P(3, 3));  // 和室
    b.room(3, P(3, 0), P(5, 3));  // 押入
    b.room(1, P(0, 3), P(5, 8));
    b.room(1, P(0, 8), P(5, 12));
    b.room(2, P(5, 0), P(8, 5));  // 台所
    b.room(1, P(8, 0), P(11, 5));
    b.room(1, P(11, 0), P(14, 6));
    b.room(1, P(14, 2), P(16, 6));
    b.room(1, P(14, 1), P(15, 2));  // up to the cut corner
    b.planMode(2);
    b.wallRing(0, {P(0, 0), P(5, 0), P(5, 8), P(0, 8)});
    b.wall(0, P(0, 4), P(5, 4));
    b.wall(4, P(0, 8), P(0, 12));  // 腰壁
    b.wall(4, P(0, 12), P(5, 12));
    b.wall(4, P(5, 12), P(5, 8));
    b.roomMode(2);
    b.room(0, P(0, 0), P(5, 4));
    b.room(1, P(0, 4), P(5, 8));
    b.room(16, P(0, 8), P(5, 12));  // ﾍﾞﾗﾝﾀﾞ
    b.leaveMode();
}

// A house of 6 × 4 modules at 1820, its walls drawn from corner to corner, 壁のみ on floor 1 and
// 柱+壁+柱 on floor 2, a 和室 on the west behind a partition and a 洋室 on the east, with openings
// laid on the walls away from the corners: a window with its fitting in each room's north wall,
// a shutter in the east wall, a door in the south wall and a sliding door in the partition.
inline void enterJambHouse(HouseBuilder& b) {
    const int ox = 20, oy = 10;
    auto P = [&](int x, int y) { return GridPoint{ox + x, oy + y}; };
    for (int f : {1, 2}) {
        b.planMode(f);
        b.wallRing(f == 1 ? 0 : 1, {P(0, 0), P(12, 0), P(12, 8), P(0, 8)});
        b.wall(0, P(5, 0), P(5, 8));
        b.slidingDoor(0, P(1, 0), P(3, 0));
        b.slidingDoor(0, P(7, 0), P(10, 0));
        b.opening(5, P(12, 2), P(12, 6), P(11, 3));  // シャッター
        b.opening(2, P(8, 8), P(10, 8), P(9, 7));    // ドア
        b.slidingDoor(0, P(5, 3), P(5, 5));
        b.fittingMode(f);
        b.external(P(1, 0), P(3, 0), {1100, 1800, {brak::kInsectScreen}});
        b.external(P(7, 0), P(10, 0), {1800, 1800, {brak::kInsectScreen}});
        b.roomMode(f);
        b.room(0, P(0, 0), P(5, 8));  // 和室
        b.room(1, P(5, 0), P(12, 8));
    }
    b.leaveMode();
}

// A one-floor house of 6 × 4 modules at 1820, walls 壁のみ, one 洋室, with a bay window of two
// half modules' depth each way a user enters one: on the west as the palette offers it, a bay
// sliding door (出窓２枚戸) laid on the wall drawn from corner to corner and a bay room (出窓)
// outside it; on the east with the bay's own pieces, a bay waist wall (出窓腰壁) in the wall's
// place, bay walls (出窓壁) out and back and a bay sliding door across the front, and a bay room.
inline void enterBayWaysHouse(HouseBuilder& b) {
    const int ox = 22, oy = 12;
    auto P = [&](int x, int y) { return GridPoint{ox + x, oy + y}; };
    b.planMode(1);
    b.wall(0, P(0, 0), P(12, 0));
    b.wall(0, P(12, 0), P(12, 2));
    b.wall(7, P(12, 2), P(12, 6));  // 出窓腰壁
    b.wall(0, P(12, 6), P(12, 8));
    b.wall(0, P(12, 8), P(0, 8));
    b.wall(0, P(0, 8), P(0, 0));
    b.wall(5, P(12, 2), P(13, 2));  // 出窓壁
    b.wall(5, P(13, 6), P(12, 6));
    b.slidingDoor(4, P(13, 2), P(13, 6));  // 出窓２枚戸
    b.slidingDoor(4, P(0, 2), P(0, 6));
    b.roomMode(1);
    b.room(1, P(0, 0), P(12, 8));   // 洋室
    b.room(18, P(-1, 2), P(0, 6));  // 出窓
    b.room(18, P(12, 2), P(13, 6));
    b.leaveMode();
}

// The houses above as testhouses --corners builds them and the detailed plan's reference judges
// them: each name, its floors, its module and how it is entered.
struct SmallHouse {
    const char* name;
    int floors, module;
    void (*enter)(HouseBuilder&);
};
inline const std::vector<SmallHouse>& smallHouses() {
    static const std::vector<SmallHouse> houses{{"CORNER", 2, 2000,
                                                 [](HouseBuilder& b) {
                                                     enterCutCornerHouse(b, 1, false);
                                                     enterCutCornerHouse(b, 2, true);
                                                 }},
                                                {"COURT", 2, 2000, enterCourtyardHouse},
                                                {"JAMB", 2, 1820, enterJambHouse},
                                                {"BAYS", 1, 1820, enterBayWaysHouse}};
    return houses;
}

}  // namespace tools
