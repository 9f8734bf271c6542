// Corpus houses C47 … C51, each entered by a function of its own the way its user draws it: a
// new user's first hip roof dragged over the walls, a hip house with an L of lean-to roofs, a
// chamfered LDK entered as a rectangle running past its 45° wall, a balcony set into floor 2
// over a lean-to, and a porch on a free column. Included by house_corpus.h after the helpers
// of its own houses (windows and the entrance door with their fittings), which these use.
#pragma once

#include "tools/common/house_builder.h"

namespace tools::corpus_detail {

// C47: a new user's first house at 1820. Floor 1 of 5 × 4 modules, a partition, windows and the
// entrance door; floor 2 of 3 × 3 modules (5460 × 5460) over its west part. The only roof is
// floor 2's hip, 一括屋根入力 寄せ棟 dragged straight over floor 2's walls with no eave range
// shown first: floor 1's east part stands without a roof.
inline void enterFirstDayHipHouse(HouseBuilder& b) {
    const int ox = 22, oy = 12;
    auto P = [&](int x, int y) { return GridPoint{ox + x, oy + y}; };
    b.planMode(1);
    b.wallRing(1, {P(0, 0), P(10, 0), P(10, 8), P(0, 8)});
    b.wall(0, P(6, 0), P(6, 8));
    windowWithFitting(b, P(1, 0), P(3, 0), 1100);
    windowWithFitting(b, P(7, 0), P(9, 0), 1100);
    windowWithFitting(b, P(1, 8), P(3, 8), 1800);
    windowWithFitting(b, P(7, 8), P(9, 8), 1800);
    windowWithFitting(b, P(10, 3), P(10, 5), 1100);
    windowWithFitting(b, P(0, 3), P(0, 5), 1100);
    entranceDoor(b, P(4, 8), P(5, 8), P(4, 7));
    b.planMode(2);
    b.wallRing(1, {P(0, 0), P(6, 0), P(6, 6), P(0, 6)});
    windowWithFitting(b, P(2, 0), P(4, 0), 1100);
    windowWithFitting(b, P(2, 6), P(4, 6), 1800);
    windowWithFitting(b, P(6, 2), P(6, 4), 1100);
    b.roomMode(1);
    b.room(1, P(0, 0), P(6, 8));
    b.room(0, P(6, 0), P(10, 8));
    b.roomMode(2);
    b.room(1, P(0, 0), P(6, 6));
    b.roofMode(2);
    b.bulkRoofDragged(0, P(0, 0), P(6, 6));
    b.leaveMode();
}

// C48: a hip house at 1910 whose floor 1 reaches two steps past floor 2 on the south and east
// under an L of lean-to roofs: a face over each strip from its eave up to floor 2's walls,
// meeting on a hip from floor 2's south-east corner out to the eaves' corner.
inline void enterLeanToLHouse(HouseBuilder& b) {
    const int ox = 22, oy = 12;
    auto P = [&](int x, int y) { return GridPoint{ox + x, oy + y}; };
    b.planMode(1);
    b.wallRing(1, {P(0, 0), P(10, 0), P(10, 8), P(0, 8)});
    b.wall(0, P(5, 0), P(5, 8));
    windowWithFitting(b, P(1, 0), P(3, 0), 1100);
    windowWithFitting(b, P(1, 8), P(3, 8), 1800);
    windowWithFitting(b, P(7, 8), P(9, 8), 1800);
    windowWithFitting(b, P(10, 2), P(10, 4), 1100);
    windowWithFitting(b, P(0, 2), P(0, 4), 1100);
    entranceDoor(b, P(5, 8), P(6, 8), P(5, 7));
    b.planMode(2);
    b.wallRing(1, {P(0, 0), P(8, 0), P(8, 6), P(0, 6)});
    windowWithFitting(b, P(2, 0), P(4, 0), 1100);
    windowWithFitting(b, P(2, 6), P(4, 6), 1800);
    windowWithFitting(b, P(8, 2), P(8, 4), 1100);
    b.roomMode(1);
    b.room(1, P(0, 0), P(5, 8));
    b.room(2, P(5, 0), P(10, 8));
    b.roomMode(2);
    b.room(1, P(0, 0), P(4, 6));
    b.room(0, P(4, 0), P(8, 6));
    b.roofMode(2);
    b.bulkRoof(0, P(0, 0), P(8, 6));
    b.roofMode(1);
    b.eaveFace({P(-1, 6), P(8, 6), P(11, 9), P(-1, 9)}, P(1, 9), P(2, 9));
    b.eaveFace({P(8, -1), P(11, -1), P(11, 9), P(8, 6)}, P(11, 1), P(11, 2));
    b.leaveMode();
}

// C49: one floor at 2000 with its south-west corner cut at 45° and a fixed window (ﾌｨｯｸｽ) in the
// cut, its LDK entered as one rectangle running past the cut to the corner the walls leave out;
// the north-east corner cut too, its room entered as two rectangles and a triangle.
inline void enterChamferedLdkHouse(HouseBuilder& b) {
    const int ox = 22, oy = 12;
    auto P = [&](int x, int y) { return GridPoint{ox + x, oy + y}; };
    b.planMode(1);
    b.wallRing(1, {P(0, 0), P(8, 0), P(10, 2), P(10, 8), P(3, 8), P(0, 5)});
    b.wall(0, P(6, 0), P(6, 8));
    b.wall(0, P(0, 3), P(6, 3));
    b.opening(4, P(1, 6), P(2, 7), P(2, 6));  // ﾌｨｯｸｽ in the cut
    b.opening(4, P(8, 0), P(9, 1), P(8, 1));
    windowWithFitting(b, P(1, 0), P(3, 0), 1100);
    windowWithFitting(b, P(4, 8), P(6, 8), 1800);
    windowWithFitting(b, P(10, 4), P(10, 6), 1100);
    windowWithFitting(b, P(0, 1), P(0, 2), 1100);
    entranceDoor(b, P(7, 8), P(8, 8), P(7, 7));
    b.opening(2, P(3, 3), P(4, 3), P(3, 2));  // ドア to the 和室
    b.fittingMode(1);
    b.external(P(1, 6), P(2, 7), {1800, 1800, {}});
    b.external(P(8, 0), P(9, 1), {1100, 1800, {}});
    b.registered(brak::kClassInternal, 7, P(3, 3), P(4, 3));
    b.roomMode(1);
    b.room(1, P(0, 3), P(6, 8));  // the LDK, past the cut
    b.room(0, P(0, 0), P(6, 3));  // 和室
    b.room(1, P(6, 2), P(10, 8));
    b.room(3, P(6, 0), P(8, 2));
    b.triangleRoom(3, P(8, 0), P(10, 2), P(8, 2));
    b.roofMode(1);
    b.bulkRoof(0, P(0, 0), P(10, 8));
    b.leaveMode();
}

// C50: two floors at 1820, floor 2 a module shallower than floor 1 under a hip, floor 1's south
// strip under a lean-to rising to floor 2's south wall. Floor 2's south-east corner is a balcony
// set into the house behind waist walls, a column on its corner and a window to it in its back
// wall: the lean-to's top runs along floor 2's south wall and on along the balcony's front.
inline void enterInsetBalconyLeanToHouse(HouseBuilder& b) {
    const int ox = 22, oy = 12;
    auto P = [&](int x, int y) { return GridPoint{ox + x, oy + y}; };
    b.planMode(1);
    b.wallRing(1, {P(0, 0), P(10, 0), P(10, 8), P(0, 8)});
    b.wall(0, P(5, 0), P(5, 8));
    windowWithFitting(b, P(1, 0), P(3, 0), 1100);
    windowWithFitting(b, P(1, 8), P(3, 8), 1800);
    windowWithFitting(b, P(7, 8), P(9, 8), 1800);
    windowWithFitting(b, P(10, 2), P(10, 4), 1100);
    entranceDoor(b, P(5, 8), P(6, 8), P(5, 7));
    b.planMode(2);
    b.wallRing(1, {P(0, 0), P(10, 0), P(10, 4), P(7, 4), P(7, 6), P(0, 6)});
    b.wall(4, P(7, 6), P(10, 6));  // 腰壁
    b.wall(4, P(10, 4), P(10, 6));
    b.column(0, P(10, 6));
    windowWithFitting(b, P(2, 0), P(4, 0), 1100);
    windowWithFitting(b, P(2, 6), P(4, 6), 1800);
    windowWithFitting(b, P(8, 4), P(10, 4), 1800);  // to the balcony
    b.roomMode(1);
    b.room(1, P(0, 0), P(5, 8));
    b.room(2, P(5, 0), P(10, 8));
    b.roomMode(2);
    b.room(1, P(0, 0), P(7, 6));
    b.room(0, P(7, 0), P(10, 4));
    b.room(16, P(7, 4), P(10, 6));  // ﾍﾞﾗﾝﾀﾞ
    b.roofMode(2);
    b.bulkRoof(0, P(0, 0), P(10, 6));
    b.roofMode(1);
    b.eaveFace({P(-1, 6), P(11, 6), P(11, 9), P(-1, 9)}, P(1, 9), P(2, 9));
    b.leaveMode();
}

// C51: one floor at 1910 with its south-west corner left open as a porch two steps square,
// the entrance door in the recess and a column standing free on the porch's outer corner,
// under a hip over the whole rectangle.
inline void enterFreePorchColumnHouse(HouseBuilder& b) {
    const int ox = 22, oy = 12;
    auto P = [&](int x, int y) { return GridPoint{ox + x, oy + y}; };
    b.planMode(1);
    b.wallRing(1, {P(0, 0), P(10, 0), P(10, 7), P(2, 7), P(2, 5), P(0, 5)});
    b.wall(0, P(5, 0), P(5, 7));
    windowWithFitting(b, P(1, 0), P(3, 0), 1100);
    windowWithFitting(b, P(7, 0), P(9, 0), 1100);
    windowWithFitting(b, P(6, 7), P(8, 7), 1800);
    windowWithFitting(b, P(10, 2), P(10, 4), 1100);
    windowWithFitting(b, P(0, 1), P(0, 3), 1100);
    entranceDoor(b, P(2, 5), P(2, 6), P(3, 5));
    b.column(0, P(0, 7));
    b.roomMode(1);
    b.room(1, P(0, 0), P(5, 5));
    b.room(4, P(2, 5), P(5, 7));  // 玄関
    b.room(2, P(5, 0), P(10, 7));
    b.room(5, P(0, 5), P(2, 7));  // ポーチ
    b.roofMode(1);
    b.bulkRoof(0, P(0, 0), P(10, 7));
    b.leaveMode();
}

}  // namespace tools::corpus_detail
