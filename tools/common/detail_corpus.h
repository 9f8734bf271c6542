// Corpus houses C60 … C64, entered corner to corner by functions of their own, for the places
// where a detailed plan's walls meet: a floor copied onto itself (every wall, opening and
// fitting stored twice), windows laid end to end, a chamfer with a fixed window from corner to
// corner and a room rectangle running past it, Japanese rooms meeting without a column, and a
// two-floor house with a bay window, a void, a balcony set into the upper floor and a stair
// through both floors.
#pragma once

#include <vector>

#include "plan/floor_edit.h"
#include "tools/common/house_builder.h"

namespace tools {

namespace detail_corpus {

// A window (引違い ２枚戸) between a and c with its fitting.
inline void window(HouseBuilder& b, GridPoint a, GridPoint c, int heightMm) {
    b.slidingDoor(0, a, c);
    b.fittingMode(b.app().s.CurFloor);
    b.external(a, c, {heightMm, 1800, {brak::kInsectScreen}});
    b.planMode(b.app().s.CurFloor);
}

// A fixed window (ﾌｨｯｸｽ) between a and c, `side` a point on the room's side, with its fitting.
inline void fix(HouseBuilder& b, GridPoint a, GridPoint c, GridPoint side) {
    b.opening(4, a, c, side);
    b.fittingMode(b.app().s.CurFloor);
    b.external(a, c, {1800, 1800, {}});
    b.planMode(b.app().s.CurFloor);
}

// The entrance door (玄関ドア) between a and c, opening towards `side`, with its fitting.
inline void entrance(HouseBuilder& b, GridPoint a, GridPoint c, GridPoint side) {
    b.opening(2, a, c, side);
    b.fittingMode(1);
    b.registered(brak::kClassEntrance, 1, a, c, 2200, 2080);
    b.planMode(1);
}

inline GridPoint at(int x, int y) {
    return GridPoint{22 + x, 12 + y};
}

// C60: a rectangle of 5 × 4 modules at 1910, outer walls 柱+壁+柱, a partition north to south
// and one across each side of it, four windows, the entrance door and a sliding door in the
// partition; then 階複写 of floor 1 onto floor 1 itself, so that every wall, column, opening and
// fitting is stored twice, and only then the rooms (a 和室, two 洋室 and a 台所) and a hip roof.
inline void enterDoubledFloorHouse(HouseBuilder& b) {
    auto P = at;
    b.planMode(1);
    b.wallRing(1, {P(0, 0), P(10, 0), P(10, 8), P(0, 8)});
    b.wall(0, P(4, 0), P(4, 8));
    b.wall(0, P(4, 4), P(10, 4));
    b.wall(0, P(0, 4), P(4, 4));
    window(b, P(1, 0), P(3, 0), 1100);
    window(b, P(6, 0), P(8, 0), 1100);
    window(b, P(6, 8), P(8, 8), 1800);
    window(b, P(0, 5), P(0, 7), 1800);
    entrance(b, P(1, 8), P(2, 8), P(1, 7));
    b.opening(0, P(4, 5), P(4, 6), P(3, 5));  // 片引戸
    b.fittingMode(1);
    b.registered(brak::kClassInternal, 7, P(4, 5), P(4, 6));
    b.leaveMode();
    b.app().s.CurFloor = 1;
    brak::copyFloor(b.app().s, 1);
    b.roomMode(1);
    b.room(0, P(0, 0), P(4, 4));   // 和室
    b.room(1, P(0, 4), P(4, 8));   // 洋室
    b.room(1, P(4, 0), P(10, 4));  // 洋室
    b.room(2, P(4, 4), P(10, 8));  // 台所
    b.roofMode(1);
    b.bulkRoof(0, P(0, 0), P(10, 8));
    b.leaveMode();
}

// C61: a rectangle of 6 × 4 modules at 1820, outer walls 柱+壁+柱 with partitions 壁のみ, windows
// laid end to end: two on the west part of the north wall, a fixed window and a window on its
// east part, two on the south wall; a 和室 and a 台所 behind the east partitions.
inline void enterTouchingWindowsHouse(HouseBuilder& b) {
    auto P = at;
    b.planMode(1);
    b.wallRing(1, {P(0, 0), P(12, 0), P(12, 8), P(0, 8)});
    b.wall(0, P(6, 0), P(6, 8));
    b.wall(0, P(6, 4), P(12, 4));
    window(b, P(1, 0), P(3, 0), 1100);
    window(b, P(3, 0), P(5, 0), 1100);
    fix(b, P(7, 0), P(8, 0), P(7, 1));
    window(b, P(8, 0), P(10, 0), 1100);
    window(b, P(7, 8), P(9, 8), 1800);
    window(b, P(9, 8), P(11, 8), 1800);
    entrance(b, P(0, 6), P(0, 7), P(1, 6));
    b.roomMode(1);
    b.room(1, P(0, 0), P(6, 4));   // 洋室
    b.room(1, P(0, 4), P(6, 8));   // 洋室
    b.room(0, P(6, 0), P(12, 4));  // 和室
    b.room(2, P(6, 4), P(12, 8));  // 台所
    b.roofMode(1);
    b.bulkRoof(1, P(0, 0), P(12, 8));
    b.leaveMode();
}

// C62: a rectangle of 6 × 4 modules at 1820, its south-east corner cut at 45° from (12,6) to
// (10,8), outer walls 柱+壁+柱 round it, so that a column stands at each end of the chamfer, and a
// fixed window (ﾌｨｯｸｽ) laid on the chamfer from end to end. The LDK east of the partition is one
// rectangle over the whole east part, running past the chamfer, as a designer enters it with
// the rectangle tool; a 和室 and its 押入 and a 洋室 on the west.
inline void enterChamferFixHouse(HouseBuilder& b) {
    auto P = at;
    b.planMode(1);
    b.wallRing(1, {P(0, 0), P(12, 0), P(12, 6), P(10, 8), P(0, 8)});
    b.wall(0, P(5, 0), P(5, 8));
    b.wall(0, P(0, 4), P(5, 4));
    b.wall(0, P(3, 0), P(3, 4));
    fix(b, P(12, 6), P(10, 8), P(10, 6));
    window(b, P(1, 0), P(3, 0), 1100);
    window(b, P(7, 0), P(9, 0), 1100);
    window(b, P(1, 8), P(3, 8), 1800);
    window(b, P(12, 2), P(12, 4), 1800);
    entrance(b, P(6, 8), P(7, 8), P(6, 7));
    b.roomMode(1);
    b.room(0, P(0, 0), P(3, 4));   // 和室
    b.room(3, P(3, 0), P(5, 4));   // 押入
    b.room(1, P(0, 4), P(5, 8));   // 洋室
    b.room(1, P(5, 0), P(12, 8));  // the LDK, past the chamfer
    b.roofMode(1);
    b.bulkRoof(0, P(0, 0), P(12, 8));
    b.leaveMode();
}

// C63: a rectangle of 5 × 4 modules at 2000, walls 壁のみ without a column anywhere: a 和室 in the
// north-west corner behind two partitions meeting in an L, its 押入 beside it, a second 和室 on
// the north-east, a hall between them and a 洋室 over the south; windows on every side and a
// sliding door from the 洋室 into the first 和室.
inline void enterJapaneseCornerHouse(HouseBuilder& b) {
    auto P = at;
    b.planMode(1);
    b.wallRing(0, {P(0, 0), P(10, 0), P(10, 8), P(0, 8)});
    b.wall(0, P(4, 0), P(4, 4));
    b.wall(0, P(0, 4), P(4, 4));
    b.wall(0, P(6, 0), P(6, 4));
    b.wall(0, P(4, 2), P(6, 2));
    b.wall(0, P(6, 4), P(10, 4));
    window(b, P(1, 0), P(3, 0), 1100);
    window(b, P(7, 0), P(9, 0), 1100);
    window(b, P(2, 8), P(4, 8), 1800);
    window(b, P(10, 5), P(10, 7), 1800);
    entrance(b, P(7, 8), P(8, 8), P(7, 7));
    b.slidingDoor(0, P(1, 4), P(3, 4));
    b.fittingMode(1);
    b.registered(brak::kClassInternal, 4, P(1, 4), P(3, 4), 1800, 1800);
    b.roomMode(1);
    b.room(0, P(0, 0), P(4, 4));    // 和室
    b.room(3, P(4, 0), P(6, 2));    // 押入
    b.room(12, P(4, 2), P(6, 4));   // 廊下
    b.room(0, P(6, 0), P(10, 4));   // 和室
    b.room(1, P(0, 4), P(10, 8));   // 洋室
    b.roofMode(1);
    b.bulkRoof(1, P(0, 0), P(10, 8));
    b.leaveMode();
}

// C64: two floors at 1820. Floor 1 of 6 × 4 modules, outer walls 柱+壁+柱, a bay window in its
// west wall on a corrected outer wall, a stair in the hall behind the entrance. Floor 2 over the
// west four modules under a hip, a void (吹抜) over the north-east, the stair going on in the
// same place, and a balcony set into its south-east corner behind waist walls, a column on its
// corner; a lean-to over the rest of floor 1 rising to floor 2's east wall.
inline void enterBayVoidBalconyHouse(HouseBuilder& b) {
    auto P = at;
    b.planMode(1);
    b.wallRing(1, {P(0, 0), P(12, 0), P(12, 8), P(0, 8)});
    b.bayOnCorrectedWall(P(0, 2), P(0, 4), P(-1, 2), P(-1, 4));
    b.wall(0, P(6, 0), P(6, 8));
    b.wall(0, P(0, 5), P(6, 5));
    b.wall(0, P(4, 5), P(4, 8));
    b.wall(0, P(6, 4), P(12, 4));
    window(b, P(1, 0), P(3, 0), 1100);
    window(b, P(8, 0), P(10, 0), 1100);
    window(b, P(12, 5), P(12, 7), 1100);
    window(b, P(8, 8), P(10, 8), 1800);
    entrance(b, P(1, 8), P(2, 8), P(1, 7));
    b.fittingMode(1);
    b.external(P(-1, 2), P(-1, 4), {900, 1800, {brak::kInsectScreen}});
    b.roomMode(1);
    b.room(1, P(0, 0), P(6, 5));    // 洋室
    b.room(4, P(0, 5), P(4, 8));    // 玄関
    b.room(1, P(6, 0), P(12, 4));   // 洋室
    b.room(2, P(6, 4), P(12, 8));   // 台所
    b.room(18, P(-1, 2), P(0, 4));  // 出窓
    b.stair(0, P(4, 8), P(6, 8), P(4, 5));
    b.planMode(2);
    b.wallRing(1, {P(0, 0), P(8, 0), P(8, 5), P(6, 5), P(6, 8), P(0, 8)});
    b.wall(0, P(4, 0), P(4, 8));
    b.wall(0, P(0, 5), P(4, 5));
    b.wall(0, P(4, 3), P(8, 3));
    b.wall(0, P(4, 5), P(6, 5));
    b.wall(4, P(6, 8), P(8, 8));  // 腰壁
    b.wall(4, P(8, 8), P(8, 5));
    b.column(0, P(8, 8));
    window(b, P(1, 0), P(3, 0), 1100);
    window(b, P(5, 0), P(7, 0), 1100);
    window(b, P(1, 8), P(3, 8), 1100);
    window(b, P(6, 6), P(6, 7), 1800);
    b.roomMode(2);
    b.room(1, P(0, 0), P(4, 5));   // 洋室
    b.room(1, P(0, 5), P(4, 8));   // 洋室
    b.room(13, P(4, 0), P(8, 3));  // 吹抜
    b.room(1, P(4, 3), P(8, 5));   // 洋室
    b.room(16, P(6, 5), P(8, 8));  // ﾍﾞﾗﾝﾀﾞ
    b.stair(0, P(4, 8), P(6, 8), P(4, 5));
    b.roofMode(2);
    b.bulkRoof(0, P(0, 0), P(8, 8));
    b.roofMode(1);
    b.eaveFace({P(8, -1), P(13, -1), P(13, 9), P(8, 9)}, P(13, 0), P(13, 1));
    b.leaveMode();
}

}  // namespace detail_corpus

// A house entered by a function of its own: its number, module, floors and that function.
struct OwnCorpusHouse {
    int number, module, floors;
    void (*enter)(HouseBuilder&);
};

inline std::vector<OwnCorpusHouse> detailCorpusEntries() {
    using namespace detail_corpus;
    return {{60, 1910, 1, &enterDoubledFloorHouse},
            {61, 1820, 1, &enterTouchingWindowsHouse},
            {62, 1820, 1, &enterChamferFixHouse},
            {63, 2000, 1, &enterJapaneseCornerHouse},
            {64, 1820, 2, &enterBayVoidBalconyHouse}};
}

}  // namespace tools
