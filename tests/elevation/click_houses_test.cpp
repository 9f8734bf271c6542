// Small houses entered through the drawing window's click road on its grid (the house builder of
// the tools), each showing one way a face can go wrong: the foot of a wall broken under an
// opening without its fitting, a column flush with the walls standing out of the house's corner,
// a ridge running out of an upper floor's wall wall-side all along, an eave along a bay window
// taken for a line along a wall, a lower roof meeting a waist wall upstairs with no line, an
// upper floor's corner line running on down a lower wall that continues it in one plane, the
// buried hips and eave ends of two overlapping roofs whose faces lie in one plane, lines
// behind a ridge's tile stack or its end mark, a balcony's columns and parapet beside a
// lean-to, end marks where a lean-to's top edge goes on past the upper wall, the step of a
// wall's top from a lean-to's verge down to the lower roof beside it, a porch column at a
// recess's outer corner standing past the outline, and a recess's corner line running up into
// the band of the balcony's parapet over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <initializer_list>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "elevation/elevation_generation.h"
#include "elevation/elevation_view.h"
#include "face_regions.h"
#include "project/drawing_save.h"
#include "support/symbol_library_builder.h"
#include "tools/common/house_builder.h"

using namespace brak;
using tools::GridPoint;

namespace {

using Elem = std::array<int, 5>;

// A house entered by `enter` at `module`, saved through the real saver, and its elevation
// generated from the saved set as the command generates it.
struct ClickHouse {
    testing_support::Folder data;
    tools::BuilderServices svc;
    App app{svc.services()};
    AppState work;
    bool saved = false;

    ClickHouse(const std::string& name, int floors, int module,
               void (*enter)(tools::HouseBuilder&)) {
        tools::startSet(app.s, ELEVATION_TEST_PROGRAM, data.path, name, floors);
        app.s.ModuleMm = static_cast<Integer>(module);
        app.s.PlanSetting(10) = static_cast<Integer>(module);
        {
            tools::HouseBuilder b(app);
            enter(b);
        }
        app.s.EditMode = kModePlan;
        app.s.ReqCode = kReqSavePlan;
        saved = ZumenSave(app);
    }
    bool generate(bool noshi) {
        svc.messages.noshi = noshi;
        work = app.s;
        PassEnd end = RituNew(app, work);
        if (end == PassEnd::Done) end = RituMake(app, work);
        return end == PassEnd::Done && svc.messages.lines.empty();
    }
    std::vector<Elem> face(int f) const {
        std::vector<Elem> v;
        for (int e = 1; e < work.DrawElemNext(f); ++e)
            v.push_back({work.DrawElem(f, 1, e), work.DrawElem(f, 2, e), work.DrawElem(f, 3, e),
                         work.DrawElem(f, 4, e), work.DrawElem(f, 5, e)});
        return v;
    }
};

std::string listed(const std::vector<Elem>& v) {
    std::string text;
    for (const Elem& e : v)
        text += "(" + std::to_string(e[0]) + "," + std::to_string(e[1]) + ")-(" +
                std::to_string(e[2]) + "," + std::to_string(e[3]) + ") ";
    return text;
}

// The horizontal elements of a face at height z.
std::vector<Elem> levelAt(const std::vector<Elem>& face, int z) {
    std::vector<Elem> v;
    for (const Elem& e : face)
        if (e[1] == z && e[3] == z && e[0] != e[2]) v.push_back(e);
    return v;
}

// A grid node of the houses below: (x, y) half modules from their north-west corner.
GridPoint at(int x, int y) {
    return {20 + x, 10 + y};
}

// Walls of the 壁入力 entry 0 round the rectangle (x0, y0)-(x1, y1), in one piece a side.
void boxWalls(tools::HouseBuilder& b, int x0, int y0, int x1, int y1) {
    b.wall(0, at(x0, y0), at(x1, y0));
    b.wall(0, at(x1, y0), at(x1, y1));
    b.wall(0, at(x0, y1), at(x1, y1));
}

// Walls of the 壁入力 entry 0 round the outline through `corners` (x, y), one piece a side, each
// entered from its end nearer the north-west; the side holding `door` (x0, y0, x1, y1, from the
// north-west) has a sliding door there and walls either side of it.
void ringWalls(tools::HouseBuilder& b, std::initializer_list<std::array<int, 2>> corners,
               std::array<int, 4> door = {}) {
    const auto* c = corners.begin();
    for (std::size_t i = 0; i < corners.size(); ++i) {
        std::array<int, 2> p = c[i], q = c[(i + 1) % corners.size()];
        if (q < p) std::swap(p, q);
        const std::array<int, 2> d0{door[0], door[1]}, d1{door[2], door[3]};
        const bool along =
            p[0] == q[0] ? d0[0] == p[0] && d1[0] == p[0] : d0[1] == p[1] && d1[1] == p[1];
        if (d0 == d1 || !along || d0 < p || q < d1) {
            b.wall(0, at(p[0], p[1]), at(q[0], q[1]));
            continue;
        }
        if (p < d0) b.wall(0, at(p[0], p[1]), at(d0[0], d0[1]));
        b.slidingDoor(0, at(d0[0], d0[1]), at(d1[0], d1[1]));
        if (d1 < q) b.wall(0, at(d1[0], d1[1]), at(q[0], q[1]));
    }
}

// Waist walls (腰壁) round a balcony in front of an upper floor, from its wall at y0 out to y1
// and from x0 to x1: its two sides and its front.
void balconyWaistWalls(tools::HouseBuilder& b, int x0, int x1, int y0, int y1) {
    b.wall(4, at(x0, y0), at(x0, y1));
    b.wall(4, at(x0, y1), at(x1, y1));
    b.wall(4, at(x1, y0), at(x1, y1));
}

// Floor 2's rooms: one over (x0, 0)-(x1, y0) and the balcony (ﾍﾞﾗﾝﾀﾞ) in front of it out to y1.
void upperRoomAndBalcony(tools::HouseBuilder& b, int x0, int x1, int y0, int y1) {
    b.roomMode(2);
    b.room(1, at(x0, 0), at(x1, y0));
    b.room(16, at(x0, y0), at(x1, y1));
}

// Bulk hips over the rectangles (floor, x0, y0, x1, y1), entered in turn, then out of the
// roof mode.
void hips(tools::HouseBuilder& b, std::initializer_list<std::array<int, 5>> roofs) {
    for (const auto& [floor, x0, y0, x1, y1] : roofs) {
        b.roofMode(floor);
        b.bulkRoof(0, at(x0, y0), at(x1, y1));
    }
    b.leaveMode();
}

// Floor 2 over the rectangle (x0, y0)-(x1, y1): walls round it, one room and a bulk hip, then
// out of the roof mode.
void hippedUpperFloor(tools::HouseBuilder& b, int x0, int y0, int x1, int y1) {
    b.planMode(2);
    ringWalls(b, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    b.roomMode(2);
    b.room(1, at(x0, y0), at(x1, y1));
    hips(b, {{2, x0, y0, x1, y1}});
}

// One floor of 4 × 3 modules under a hip, its west wall entered by `west`, which may add rooms
// of its own after the floor's room (`westRooms`).
void oneFloorHouse(tools::HouseBuilder& b, void (*west)(tools::HouseBuilder&),
                   void (*westRooms)(tools::HouseBuilder&) = nullptr) {
    b.planMode(1);
    boxWalls(b, 0, 0, 8, 6);
    west(b);
    b.roomMode(1);
    b.room(1, at(0, 0), at(8, 6));
    if (westRooms) westRooms(b);
    hips(b, {{1, 0, 0, 8, 6}});
}

// In the west wall a single sliding door that was given no fitting, between wall pieces.
void unfittedDoorHouse(tools::HouseBuilder& b) {
    oneFloorHouse(b, [](tools::HouseBuilder& b) {
        b.wall(0, at(0, 0), at(0, 3));
        b.opening(0, at(0, 3), at(0, 4), at(1, 3));
        b.wall(0, at(0, 4), at(0, 6));
    });
}

// Two floors of 4 × 3 modules, each under a hip, the upper one set back a module from the
// west. Its south-east corner is a balcony set into the house, one module square, behind waist
// walls up to a column on the corner, in line with the walls of both floors; the lower roof
// runs into the waist walls as it runs into the walls.
void insetBalconyHouse(tools::HouseBuilder& b) {
    b.planMode(1);
    boxWalls(b, 0, 0, 8, 6);
    b.wall(0, at(0, 0), at(0, 6));
    b.planMode(2);
    b.wall(0, at(2, 0), at(8, 0));
    b.wall(0, at(8, 0), at(8, 4));
    b.wall(0, at(6, 4), at(8, 4));
    b.wall(0, at(6, 4), at(6, 6));
    b.wall(0, at(2, 6), at(6, 6));
    b.wall(0, at(2, 0), at(2, 6));
    b.wall(4, at(6, 6), at(8, 6));  // 腰壁
    b.wall(4, at(8, 4), at(8, 6));
    b.column(0, at(8, 6));
    b.roomMode(1);
    b.room(1, at(0, 0), at(8, 6));
    b.roomMode(2);
    b.room(1, at(2, 0), at(8, 4));
    b.room(1, at(2, 4), at(6, 6));
    b.room(16, at(6, 4), at(8, 6));
    hips(b, {{2, 2, 0, 8, 6}, {1, 0, 0, 8, 6}});
}

// Three floors of 5 × 3 modules, the top one over the west 3 modules only, each floor under a
// hip: the ridge of floor 2's hip runs from inside floor 3 out of its east wall.
void ridgeOutOfAWallHouse(tools::HouseBuilder& b) {
    for (int f = 1; f <= 3; ++f) {
        const int east = f == 3 ? 6 : 10;
        b.planMode(f);
        boxWalls(b, 0, 0, east, 6);
        b.wall(0, at(0, 0), at(0, 6));
        b.roomMode(f);
        b.room(1, at(0, 0), at(east, 6));
    }
    hips(b, {{3, 0, 0, 6, 6}, {2, 0, 0, 10, 6}});
}

// A bay window half a module deep in the west wall: the eave runs along the bay's front.
void bayUnderTheEaveHouse(tools::HouseBuilder& b) {
    oneFloorHouse(
        b,
        [](tools::HouseBuilder& b) {
            b.wall(0, at(0, 0), at(0, 2));
            b.wall(7, at(0, 2), at(0, 4));  // 出窓腰壁
            b.wall(0, at(0, 4), at(0, 6));
            b.wall(5, at(0, 2), at(-1, 2));  // 出窓壁
            b.wall(5, at(-1, 4), at(0, 4));
            b.slidingDoor(4, at(-1, 2), at(-1, 4));  // 出窓２枚戸
        },
        [](tools::HouseBuilder& b) { b.room(18, at(-1, 2), at(0, 4)); });  // 出窓
}

// Two floors: the upper one over the west half of the ground floor, flush with its north,
// west and south walls, under a hip; a lean-to over the east half rising to the upper floor's
// east wall, its top edge running half a module past the upper floor's north and south walls.
// The ground floor's north wall has a sliding door across the upper wall's line.
void leanToHouse(tools::HouseBuilder& b) {
    b.planMode(1);
    ringWalls(b, {{0, 0}, {8, 0}, {8, 4}, {0, 4}}, {3, 0, 5, 0});
    b.roomMode(1);
    b.room(1, at(0, 0), at(8, 4));
    hippedUpperFloor(b, 0, 0, 4, 4);
    b.roofMode(1);
    b.eaveFace({at(4, -1), at(9, -1), at(9, 5), at(4, 5)}, at(9, 0), at(9, 1));
    b.leaveMode();
}

// Two floors, the upper one set back a module from the ground floor's west wall and half a
// module from its north wall, under a hip; on the ground floor a lean-to over the west strip
// rising to the upper floor's west wall, its top edge running on past the upper floor's north
// wall to the eave, and a lean-to over the north strip, beside it, rising to the upper north
// wall. The ground floor's north wall runs from corner to corner under both.
void steppedLeanToHouse(tools::HouseBuilder& b) {
    b.planMode(1);
    ringWalls(b, {{0, 0}, {8, 0}, {8, 6}, {0, 6}});
    b.roomMode(1);
    b.room(1, at(0, 0), at(8, 6));
    hippedUpperFloor(b, 2, 1, 8, 6);
    b.roofMode(1);
    b.eaveFace({at(-1, -1), at(2, -1), at(2, 7), at(-1, 7)}, at(-1, 0), at(-1, 1));
    b.eaveFace({at(2, -1), at(9, -1), at(9, 1), at(2, 1)}, at(3, -1), at(4, -1));
    b.leaveMode();
}

// One floor on an L: a block from west to east along the north side and an arm down its east
// end, under two hips, one over each, overlapping where they meet. Their north faces rise from
// one eave line at one pitch, and so do their east faces: each pair lies in one plane.
void overlappingHipsHouse(tools::HouseBuilder& b) {
    b.planMode(1);
    ringWalls(b, {{0, 0}, {8, 0}, {8, 8}, {4, 8}, {4, 4}, {0, 4}});
    b.roomMode(1);
    b.room(1, at(0, 0), at(8, 4));
    b.room(1, at(4, 4), at(8, 8));
    hips(b, {{1, 0, 0, 8, 4}, {1, 4, 0, 8, 8}});
}

// Two floors: the upper one on the north slope of the gable over the ground floor, set back
// from its west and east walls.
void stackHouse(tools::HouseBuilder& b) {
    b.planMode(1);
    ringWalls(b, {{0, 0}, {8, 0}, {8, 8}, {0, 8}});
    b.roomMode(1);
    b.room(1, at(0, 0), at(8, 8));
    hippedUpperFloor(b, 2, 0, 6, 3);
    b.roofMode(1);
    b.bulkRoof(1, at(0, 0), at(8, 8));  // 切妻横分割
    b.leaveMode();
}

// A two-floor block with a one-floor wing in front of the middle of its south side under a
// gable, its gable end to the south; the block's upper south wall has a window over the wing.
void markHouse(tools::HouseBuilder& b) {
    b.planMode(1);
    ringWalls(b, {{0, 0}, {8, 0}, {8, 4}, {6, 4}, {6, 8}, {2, 8}, {2, 4}, {0, 4}});
    b.planMode(2);
    ringWalls(b, {{0, 0}, {8, 0}, {8, 4}, {0, 4}}, {3, 4, 5, 4});
    b.roomMode(1);
    b.room(1, at(0, 0), at(8, 4));
    b.room(1, at(2, 4), at(6, 8));
    b.roomMode(2);
    b.room(1, at(0, 0), at(8, 4));
    b.fittingMode(2);
    b.external(at(3, 4), at(5, 4), {.heightMm = 1060, .headMm = 1800, .accessories = {}});
    hips(b, {{2, 0, 0, 8, 4}});
    b.roofMode(1);
    b.bulkRoof(2, at(2, 4), at(6, 8));  // 切妻縦分割
    b.leaveMode();
}

// Two floors, the upper one of 4 × 2 modules under a hip of its own; in front of the middle of
// its south wall a balcony two modules wide and one deep, without a roof: waist walls round it.
// Under it either the ground floor goes on, 4 × 3 modules, and a column stands at each of the
// balcony's outer corners; or (`porch`) the ground floor is as deep as the upper one and under the
// balcony is a porch on a column at each of its front corners.
void frontBalconyHouse(tools::HouseBuilder& b, bool porch) {
    const int groundDepth = porch ? 4 : 6;
    b.planMode(1);
    ringWalls(b, {{0, 0}, {8, 0}, {8, groundDepth}, {0, groundDepth}});
    b.planMode(porch ? 1 : 2);
    b.column(0, at(2, 6));
    b.column(0, at(6, 6));
    b.planMode(2);
    ringWalls(b, {{0, 0}, {8, 0}, {8, 4}, {0, 4}});
    balconyWaistWalls(b, 2, 6, 4, 6);
    b.roomMode(1);
    b.room(1, at(0, 0), at(8, groundDepth));
    if (porch) b.room(5, at(2, 4), at(6, 6));  // ポーチ
    b.roomMode(2);
    b.room(1, at(0, 0), at(8, 4));
    b.room(16, at(2, 4), at(6, 6));  // ﾍﾞﾗﾝﾀﾞ
    hips(b, {{2, 0, 0, 8, 4}});
}

void balconyHouse(tools::HouseBuilder& b) {
    frontBalconyHouse(b, false);
}

void porchUnderABalconyHouse(tools::HouseBuilder& b) {
    frontBalconyHouse(b, true);
}

// Two floors: the upper one over the west half of the ground floor under a hip, a lean-to over
// the east half rising to its east wall. In the upper west wall a bay window half a module
// deep, entered on a corrected outer wall (補正外壁) with bay walls (出窓壁) for its sides and a
// bay sliding door (出窓２枚戸) with its fitting in front.
void bayOnACorrectedWallHouse(tools::HouseBuilder& b) {
    b.planMode(1);
    ringWalls(b, {{0, 0}, {8, 0}, {8, 4}, {0, 4}});
    b.planMode(2);
    boxWalls(b, 0, 0, 4, 4);
    b.wall(0, at(0, 0), at(0, 1));
    b.wall(0, at(0, 3), at(0, 4));
    b.bayOnCorrectedWall(at(0, 1), at(0, 3), at(-1, 1), at(-1, 3));
    b.roomMode(1);
    b.room(1, at(0, 0), at(8, 4));
    b.roomMode(2);
    b.room(1, at(0, 0), at(4, 4));
    b.room(18, at(-1, 1), at(0, 3));  // 出窓
    b.fittingMode(2);
    b.external(at(-1, 1), at(-1, 3), {.heightMm = 900, .headMm = 1800, .accessories = {}});
    hips(b, {{2, 0, 0, 4, 4}});
    b.roofMode(1);
    b.eaveFace({at(4, -1), at(9, -1), at(9, 5), at(4, 5)}, at(9, 0), at(9, 1));
    b.leaveMode();
}

// A 和室 laid beside the east wall, outside the house, without walls of its own.
void roomOutsideHouse(tools::HouseBuilder& b) {
    oneFloorHouse(
        b, [](tools::HouseBuilder& b) { b.wall(0, at(0, 0), at(0, 6)); },
        [](tools::HouseBuilder& b) { b.room(0, at(8, 0), at(12, 6)); });
}

// In the west wall, drawn through, two windows laid one partly over the other.
void overlappingWindowsHouse(tools::HouseBuilder& b) {
    oneFloorHouse(b, [](tools::HouseBuilder& b) {
        b.wall(0, at(0, 0), at(0, 6));
        b.slidingDoor(0, at(0, 1), at(0, 3));
        b.slidingDoor(0, at(0, 2), at(0, 5));
    });
}

// In the west wall, drawn through, two windows (引違い ２枚戸) laid end to end, each with its
// fitting.
void touchingWindowsHouse(tools::HouseBuilder& b) {
    oneFloorHouse(b, [](tools::HouseBuilder& b) {
        b.wall(0, at(0, 0), at(0, 6));
        b.slidingDoor(0, at(0, 1), at(0, 3));
        b.slidingDoor(0, at(0, 3), at(0, 5));
        b.fittingMode(1);
        b.external(at(0, 1), at(0, 3), {1100, 1800, {}});
        b.external(at(0, 3), at(0, 5), {1100, 1800, {}});
        b.planMode(1);
    });
}

// In the south wall, drawn through, the entrance door (玄関ドア) with its registered fitting and
// its head lowered, so that it reaches below the floor's base line.
void entranceHouse(tools::HouseBuilder& b) {
    b.planMode(1);
    ringWalls(b, {{0, 0}, {8, 0}, {8, 6}, {0, 6}});
    b.opening(2, at(3, 6), at(4, 6), at(3, 5));
    b.roomMode(1);
    b.room(1, at(0, 0), at(8, 6));
    b.fittingMode(1);
    if (auto* m = b.builderMessages()) m->lowerEntranceHead = true;
    b.registered(kClassEntrance, 1, at(3, 6), at(4, 6), 2200, 2080);
    hips(b, {{1, 0, 0, 8, 6}});
}

// Two floors of 4 × 3 modules, the upper one over the north two modules under a hip; a balcony
// the width of the house in front of it over the ground floor, without a roof, its side waist
// walls going on in the line of the upper side walls.
void flushBalconyHouse(tools::HouseBuilder& b) {
    b.planMode(1);
    ringWalls(b, {{0, 0}, {8, 0}, {8, 6}, {0, 6}});
    b.planMode(2);
    ringWalls(b, {{0, 0}, {8, 0}, {8, 4}, {0, 4}});
    balconyWaistWalls(b, 0, 8, 4, 6);
    b.roomMode(1);
    b.room(1, at(0, 0), at(8, 6));
    upperRoomAndBalcony(b, 0, 8, 4, 6);
    hips(b, {{2, 0, 0, 8, 4}});
}

// Two floors: the ground floor 5 × 4 modules; the upper one 3 × 3 modules over its north-west
// under a gable along x, with a balcony a module deep in front of it over the ground floor, without
// a roof: a column at each of its outer corners, entered first, and waist walls round it. A lean-to
// over the ground floor's east part rises to the upper floor's east wall and runs on beside the
// balcony.
void balconyBesideALeanToHouse(tools::HouseBuilder& b) {
    b.planMode(1);
    ringWalls(b, {{0, 0}, {10, 0}, {10, 8}, {0, 8}});
    b.planMode(2);
    b.column(0, at(0, 8));
    b.column(0, at(6, 8));
    ringWalls(b, {{0, 0}, {6, 0}, {6, 6}, {0, 6}});
    balconyWaistWalls(b, 0, 6, 6, 8);
    b.roomMode(1);
    b.room(1, at(0, 0), at(10, 8));
    upperRoomAndBalcony(b, 0, 6, 6, 8);
    b.roofMode(2);
    b.bulkRoof(1, at(0, 0), at(6, 6));  // 切妻横分割
    b.roofMode(1);
    b.eaveFace({at(6, -1), at(11, -1), at(11, 9), at(6, 9)}, at(11, 0), at(11, 1));
    b.leaveMode();
}

// Two floors of 4 × 3 modules, their walls round an L that leaves a porch recess one module
// square at the south-east corner; a column stands free at the recess's outer corner, the walls
// stopping short of it. Over the porch floor 2's balcony, under the hip over the whole floor:
// its waist walls go on in the planes of the ground floor's south and east walls.
void cornerPorchHouse(tools::HouseBuilder& b) {
    for (int f : {1, 2}) {
        b.planMode(f);
        ringWalls(b, {{0, 0}, {8, 0}, {8, 4}, {6, 4}, {6, 6}, {0, 6}});
    }
    b.wall(4, at(8, 4), at(8, 6));
    b.wall(4, at(6, 6), at(8, 6));
    b.planMode(1);
    b.column(0, at(8, 6));
    for (int f : {1, 2}) {
        b.roomMode(f);
        b.room(1, at(0, 0), at(8, 4));
        b.room(1, at(0, 4), at(6, 6));
        b.room(f == 1 ? 5 : 16, at(6, 4), at(8, 6));  // ポーチ, ﾍﾞﾗﾝﾀﾞ
    }
    hips(b, {{2, 0, 0, 8, 6}});
}

// One floor of 4 × 3 modules under a hip, its walls round an L that leaves a porch recess one
// module square at the south-east corner, under the roof; a column stands free at the recess's
// outer corner, the walls stopping short of it.
void recessPorchHouse(tools::HouseBuilder& b) {
    b.planMode(1);
    ringWalls(b, {{0, 0}, {8, 0}, {8, 4}, {6, 4}, {6, 6}, {0, 6}});
    b.column(0, at(8, 6));
    b.roomMode(1);
    b.room(1, at(0, 0), at(8, 4));
    b.room(1, at(0, 4), at(6, 6));
    b.room(5, at(6, 4), at(8, 6));  // ポーチ
    hips(b, {{1, 0, 0, 8, 6}});
}

struct RoofLine {
    int x1, y1, z1, x2, y2, z2, kind, floor;
};
std::vector<RoofLine> roofLines(const AppState& s) {
    std::vector<RoofLine> v;
    for (int i = 1; i < s.YaneCount(1, 1, 1); ++i)
        v.push_back({s.YaneLine(1, 1, i), s.YaneLine(1, 2, i), s.YaneLine(1, 3, i),
                     s.YaneLine(1, 4, i), s.YaneLine(1, 5, i), s.YaneLine(1, 6, i),
                     s.YaneLine(1, 7, i) % 100, s.YaneLine(1, 8, i) % 10});
    return v;
}

// The x of the vertical lines of a face that run down to the foundation top: the wall ends.
std::vector<int> wallEnds(const std::vector<Elem>& face, int foundationZ) {
    std::vector<int> v;
    for (const Elem& e : face)
        if (e[0] == e[2] && std::max(e[1], e[3]) == foundationZ && std::min(e[1], e[3]) < 5000)
            v.push_back(e[0]);
    std::sort(v.begin(), v.end());
    return v;
}

// One floor of 4 × 3 modules; in front of the middle of the south wall a porch two modules wide
// and one deep on two columns at its front corners. A gable entered over the house and the porch
// together, its gable end to the south, runs out over the porch.
void gablePorchHouse(tools::HouseBuilder& b) {
    b.planMode(1);
    ringWalls(b, {{0, 0}, {8, 0}, {8, 6}, {0, 6}});
    b.column(0, at(2, 8));
    b.column(0, at(6, 8));
    b.roomMode(1);
    b.room(1, at(0, 0), at(8, 6));
    b.room(5, at(2, 6), at(6, 8));  // ポーチ
    b.roofMode(1);
    b.bulkRoof(2, at(0, 0), at(8, 8));  // 切妻縦分割
    b.leaveMode();
}

// Three floors on a U open to the north, walls drawn corner to corner (柱+壁+柱): a main block
// of 6 × 3 modules with a wing of 2 × 2 modules at each end of its north side, each wing under a
// gable with its gable end to the north, and a gable across the main block's ground floor. Floor
// 2 stands over the main block's middle three modules under a gable, its gable end to the north;
// floor 3 over floor 2's south two modules under a gable across it. In floor 3's north wall a
// window (引違い) behind the end of floor 2's ridge.
void threeFloorUHouse(tools::HouseBuilder& b) {
    b.planMode(1);
    b.wallRing(
        1, {at(0, 0), at(4, 0), at(4, 4), at(8, 4), at(8, 0), at(12, 0), at(12, 10), at(0, 10)});
    b.planMode(2);
    ringWalls(b, {{3, 4}, {9, 4}, {9, 10}, {3, 10}});
    b.planMode(3);
    ringWalls(b, {{3, 6}, {9, 6}, {9, 10}, {3, 10}});
    b.slidingDoor(0, at(5, 6), at(7, 6));
    b.roomMode(1);
    b.room(1, at(0, 4), at(12, 10));
    b.room(1, at(0, 0), at(4, 4));
    b.room(1, at(8, 0), at(12, 4));
    b.roomMode(2);
    b.room(1, at(3, 4), at(9, 10));
    b.roomMode(3);
    b.room(1, at(3, 6), at(9, 10));
    b.fittingMode(3);
    b.external(at(5, 6), at(7, 6), {.heightMm = 1500, .headMm = 1800, .accessories = {}});
    b.roofMode(3);
    b.bulkRoof(1, at(3, 6), at(9, 10));  // 切妻横分割
    b.roofMode(2);
    b.bulkRoof(2, at(3, 4), at(9, 10));  // 切妻縦分割
    b.roofMode(1);
    b.bulkRoof(2, at(0, 0), at(4, 4));
    b.bulkRoof(2, at(8, 0), at(12, 4));
    b.bulkRoof(1, at(0, 4), at(12, 10));
    b.leaveMode();
}

}  // namespace

TEST(ClickHouses, AWallFootRunsOnUnderAnOpeningWithoutItsFitting) {
    ClickHouse h("UNFIT", 1, 1820, unfittedDoorHouse);
    ASSERT_TRUE(h.saved);
    ASSERT_TRUE(h.generate(true));
    // Face 2, from the west: the foundation top (z 5886 at module 1820) is one line the depth
    // of the house (three modules, 2880 units), the door's stretch included.
    const std::vector<Elem> foot = levelAt(h.face(2), 5886);
    ASSERT_EQ(foot.size(), 1u) << listed(foot);
    EXPECT_EQ(std::abs(foot[0][2] - foot[0][0]), 2880) << listed(foot);
}

TEST(ClickHouses, AColumnFlushWithTheWallsStaysInsideTheHousesCorner) {
    ClickHouse h("INSET", 2, 1820, insetBalconyHouse);
    ASSERT_TRUE(h.saved);
    ASSERT_TRUE(h.generate(true));
    // The foundation top lies at z 5886 at module 1820. On face 1 (from the south) the corner
    // is the house's right end, on face 4 (from the east) its left end; the column's face
    // there, 29 units wide either side of its centre, lies on the walls' line, not outside it.
    for (const int face : {1, 4}) {
        SCOPED_TRACE("face " + std::to_string(face));
        const std::vector<Elem> elements = h.face(face);
        const std::vector<int> ends = wallEnds(elements, 5886);
        ASSERT_GE(ends.size(), 2u) << listed(elements);
        const int corner = face == 1 ? ends.back() : ends.front(), out = face == 1 ? 1 : -1;
        std::vector<Elem> outside;
        for (const Elem& e : elements) {
            const int beyond = (e[0] - corner) * out;
            if (e[0] == e[2] && beyond > 0 && beyond <= 40) outside.push_back(e);
        }
        EXPECT_EQ(listed(outside), "");
    }
}

TEST(ClickHouses, ARidgeRunningOutOfAWallIsWallSideOnlyAlongTheWall) {
    ClickHouse h("RIDGE3", 3, 1820, ridgeOutOfAWallHouse);
    ASSERT_TRUE(h.saved);
    // Floor 2's ridge runs at the house's middle from inside floor 3 (plan x up to 3120, its
    // east wall) half a module out into the open: wall-side in there, a ridge out here, in each
    // of the two roof faces it tops.
    const int wallX = tools::storedX(26), ridgeY = tools::storedY(13);
    int ridgeZ = 0;
    std::vector<int> inside, outside;
    for (const RoofLine& l : roofLines(h.app.s)) {
        if (l.floor != 2 || l.y1 != ridgeY || l.y2 != ridgeY || l.z1 != l.z2) continue;
        ridgeZ = l.z1;
        if (l.x2 <= wallX) inside.push_back(l.kind);
        if (l.x1 >= wallX) outside.push_back(l.kind);
    }
    EXPECT_EQ(inside, (std::vector<int>{kYaneWall, kYaneWall}));
    EXPECT_EQ(outside, (std::vector<int>{kYaneRidge, kYaneRidge}));
    // The kinds hold when the pass runs again, as it does after the next roof is drawn.
    const std::vector<RoofLine> before = roofLines(h.app.s);
    YaneLineSeiri(h.app.s);
    const std::vector<RoofLine> after = roofLines(h.app.s);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin(), after.end(),
                           [](const RoofLine& a, const RoofLine& b) {
                               return std::tie(a.x1, a.y1, a.z1, a.x2, a.y2, a.z2, a.kind) ==
                                      std::tie(b.x1, b.y1, b.z1, b.x2, b.y2, b.z2, b.kind);
                           }));
    // Face 1, from the south: the ridge tiles lie on the ridge in the open, their lowest
    // course 70 above it.
    ASSERT_TRUE(h.generate(true));
    EXPECT_FALSE(levelAt(h.face(1), ridgeZ - 70).empty()) << listed(h.face(1));
}

// One floor of 5 × 3 modules under a hip, its outer walls 柱+壁+柱 entered corner to corner, with
// two bay windows half a module deep, each with its 出窓 room and its fitting: on the south wall
// one entered as the palette offers it (引違戸入力 › 出窓２枚戸 on the main wall), on the north
// wall one of its parts (出窓腰壁 on the main wall, 出窓壁 for its sides, 出窓２枚戸 across its
// front).
void twoBaysHouse(tools::HouseBuilder& b) {
    b.planMode(1);
    b.wallRing(1, {at(0, 0), at(10, 0), at(10, 6), at(0, 6)});
    b.slidingDoor(4, at(2, 6), at(4, 6));
    b.wall(7, at(6, 0), at(8, 0));
    b.wall(5, at(6, 0), at(6, -1));
    b.wall(5, at(8, -1), at(8, 0));
    b.slidingDoor(4, at(6, -1), at(8, -1));
    b.fittingMode(1);
    b.external(at(2, 6), at(4, 6), {900, 1800, {kInsectScreen}});
    b.external(at(6, -1), at(8, -1), {900, 1800, {kInsectScreen}});
    b.planMode(1);
    b.roomMode(1);
    b.room(1, at(0, 0), at(10, 6));
    b.room(18, at(2, 6), at(4, 7));
    b.room(18, at(6, -1), at(8, 0));
    hips(b, {{1, 0, 0, 10, 6}});
}

TEST(ClickHouses, ABayWindowIsTheSameBoxHoweverItIsEntered) {
    ClickHouse h("BAYS", 1, 1820, twoBaysHouse);
    ASSERT_TRUE(h.saved);
    ASSERT_TRUE(h.generate(true));
    // Each bay's box stands from z 4843 to 5398 (its top and bottom boards) a module wide on
    // the face that looks at it, the palette's on face 1 (from the south) and the other on face
    // 3 (from the north), both at face x 4160 to 5120; on faces 2 and 4 both stand out half a
    // module past the house's side, at 3680 to 4160 and 7040 to 7520. The wall goes
    // on above and below each: no end line runs from the eave down past the box, and the
    // foundation's top (z 5886) runs on under it.
    struct Box {
        int face, x0, x1;
    };
    auto box = [&](const Box& b) {
        const std::vector<Elem> f = h.face(b.face);
        auto across = [&](int z) {
            for (const Elem& e : f)
                if (e[1] == z && e[3] == z && std::min(e[0], e[2]) == b.x0 &&
                    std::max(e[0], e[2]) == b.x1)
                    return true;
            return false;
        };
        return across(4843) && across(5398);
    };
    for (const Box& b : {Box{1, 4160, 5120}, Box{3, 4160, 5120}, Box{2, 3680, 4160},
                         Box{2, 7040, 7520}, Box{4, 3680, 4160}, Box{4, 7040, 7520}})
        EXPECT_TRUE(box(b)) << "face " << b.face << " " << b.x0 << ": " << listed(h.face(b.face));
    for (int face : {1, 3}) {
        for (const Elem& e : h.face(face))
            EXPECT_FALSE(e[0] == e[2] && std::min(e[1], e[3]) < 4843 &&
                         std::max(e[1], e[3]) > 5398 && e[0] > 4000 && e[0] < 6200)
                << "face " << face << ": " << listed({e});
        EXPECT_EQ(levelAt(h.face(face), 5886).size(), 1u) << listed(levelAt(h.face(face), 5886));
    }
}

// The two bays of twoBaysHouse at the house's corners: the palette's at the south wall's east
// end, the other at the north wall's west end.
void cornerBaysHouse(tools::HouseBuilder& b) {
    b.planMode(1);
    b.wallRing(1, {at(0, 0), at(10, 0), at(10, 6), at(0, 6)});
    b.slidingDoor(4, at(8, 6), at(10, 6));
    b.wall(7, at(0, 0), at(2, 0));
    b.wall(5, at(0, 0), at(0, -1));
    b.wall(5, at(2, -1), at(2, 0));
    b.slidingDoor(4, at(0, -1), at(2, -1));
    b.fittingMode(1);
    b.external(at(8, 6), at(10, 6), {900, 1800, {kInsectScreen}});
    b.external(at(0, -1), at(2, -1), {900, 1800, {kInsectScreen}});
    b.planMode(1);
    b.roomMode(1);
    b.room(1, at(0, 0), at(10, 6));
    b.room(18, at(8, 6), at(10, 7));
    b.room(18, at(0, -1), at(2, 0));
    hips(b, {{1, 0, 0, 10, 6}});
}

TEST(ClickHouses, ABayAtTheHousesCornerKeepsTheCornerLine) {
    ClickHouse h("CBAYS", 1, 1820, cornerBaysHouse);
    ASSERT_TRUE(h.saved);
    ASSERT_TRUE(h.generate(true));
    // The corner beside each bay (face x 8000 on face 1 from the south and on face 3 from the
    // north) runs from the fascia's foot (z 4536) down to the foundation's top (z 5886), past
    // the bay's box (7040 to 8000, z 4843 to 5398).
    for (int face : {1, 3}) {
        std::vector<std::pair<int, int>> pieces;
        bool box = false;
        for (const Elem& e : h.face(face)) {
            if (e[0] == 8000 && e[2] == 8000)
                pieces.push_back({std::min(e[1], e[3]), std::max(e[1], e[3])});
            box = box || (e[1] == 4843 && e[3] == 4843 && std::min(e[0], e[2]) == 7040 &&
                          std::max(e[0], e[2]) == 8000);
        }
        std::sort(pieces.begin(), pieces.end());
        int reached = 4536;
        for (const auto& [from, to] : pieces)
            if (from <= reached) reached = std::max(reached, to);
        EXPECT_GE(reached, 5886) << "face " << face << ": " << listed(h.face(face));
        EXPECT_TRUE(box) << "face " << face;
    }
}

TEST(ClickHouses, AnEaveAlongABayWindowKeepsItsFascia) {
    ClickHouse h("BAYEAV", 1, 1820, bayUnderTheEaveHouse);
    ASSERT_TRUE(h.saved);
    // The hip's west eave runs along the bay's front (plan x of the bay's window): a fascia.
    const int eaveX = tools::storedX(19);
    int eaveZ = 0, kind = 0;
    for (const RoofLine& l : roofLines(h.app.s))
        if (l.x1 == eaveX && l.x2 == eaveX) eaveZ = l.z1, kind = l.kind;
    EXPECT_EQ(kind, kYaneFascia);
    // Face 2, from the west: the fascia board's lower edge, 40 below the eave.
    ASSERT_TRUE(h.generate(true));
    EXPECT_FALSE(levelAt(h.face(2), eaveZ + 40).empty()) << listed(h.face(2));
}

TEST(ClickHouses, ALowerRoofMeetsAWaistWallAsItMeetsAWall) {
    ClickHouse h("INSET", 2, 1820, insetBalconyHouse);
    ASSERT_TRUE(h.saved);
    ASSERT_TRUE(h.generate(true));
    // The lower roof meets the upper floor's walls at z 4304. On face 1 (from the south) the
    // line runs from floor 2's west end (x 4640) along the wall and the waist wall to the
    // corner column (x 7520); on face 4 (from the east) from the column (x 4160) along the
    // waist wall and the wall to the north end (x 7040).
    for (const auto& [face, from, to] : {std::tuple{1, 4640, 7520}, std::tuple{4, 4160, 7040}}) {
        SCOPED_TRACE("face " + std::to_string(face));
        std::vector<Elem> foot = levelAt(h.face(face), 4304);
        for (Elem& e : foot)
            if (e[0] > e[2]) std::swap(e[0], e[2]);
        std::sort(foot.begin(), foot.end());
        int reached = from;
        for (const Elem& e : foot)
            if (e[0] <= reached) reached = std::max(reached, e[2]);
        EXPECT_GE(reached, to) << listed(foot);
    }
}

TEST(ClickHouses, AnUpperCornerStopsAtTheLowerWallThatContinuesIt) {
    ClickHouse h("LEANTO", 2, 1820, leanToHouse);
    ASSERT_TRUE(h.saved);
    ASSERT_TRUE(h.generate(false));
    // Faces 1 and 3 (south and north): the upper floor's east corner stands at face x 5600,
    // over the ground floor's wall that runs on east of it in the same plane. Above the
    // lean-to's verge (its fascia's foot at z 3601 there) the corner is the wall's edge; below
    // it, down to the upper floor's base (z 4304), the corner lies inside one wall; the ground
    // lines lie below the foundation's top (z 5886).
    auto belowTheVerge = [](double x, double z) {
        return std::abs(x - 5600) <= 2 && z > 3601 + 10 && z < 5886;
    };
    for (const int f : {1, 3})
        EXPECT_EQ(listed(face_regions::elementsThrough(h.face(f), belowTheVerge)), "") << f;
}

TEST(ClickHouses, OverlappingRoofsInOnePlaneShowOneFace) {
    ClickHouse h("HIPS", 1, 1820, overlappingHipsHouse);
    ASSERT_TRUE(h.saved);
    for (const bool noshi : {true, false}) {
        ASSERT_TRUE(h.generate(noshi)) << noshi;
        // Faces 3 and 4 (north and east) look at the long face of one hip (eave z 4496 from
        // face x 3200 to 8000, ridge z 3920 from 4640 to 6560, its hips rising 4 in 10) over the
        // other hip's end, which lies in its plane, and the eave beside it, under its overhang:
        // within the long face only the tile lines (upright) run, and its fascia (z 4496 to
        // 4536) has posts at its two ends only.
        auto inTheFace = [](double x, double z) {
            return z > 3920 + 20 && z < 4496 - 30 && z > 3920 + 0.4 * (4640 - x) + 30 &&
                   z > 3920 + 0.4 * (x - 6560) + 30;
        };
        for (const int f : {3, 4}) {
            std::vector<Elem> slanted, posts;
            for (const Elem& e : h.face(f)) {
                if (e[0] != e[2]) slanted.push_back(e);
                if (e[0] == e[2] && std::min(e[1], e[3]) >= 4496 && std::max(e[1], e[3]) <= 4536 &&
                    e[0] > 3210 && e[0] < 7990)
                    posts.push_back(e);
            }
            EXPECT_EQ(listed(face_regions::elementsThrough(slanted, inTheFace)), "") << noshi << f;
            EXPECT_EQ(listed(posts), "") << noshi << f;
        }
    }
}

TEST(ClickHouses, RidgeTilesAndRidgeEndsHideWhatLiesBehindThem) {
    ClickHouse stack("STACK", 2, 1820, stackHouse), mark("MARK", 2, 1820, markHouse);
    ASSERT_TRUE(stack.saved && mark.saved);
    ASSERT_TRUE(stack.generate(true) && mark.generate(true));
    // STACK face 1: the lower gable's ridge (z 3536) carries its tile stack up to z 3426; the
    // upper floor's corners (face x 4640 and 6560) stand behind it. MARK face 1: the wing's
    // ridge (z 3920, face x 5600) ends in a mark from z 3790 to 3905, 40 to 80 wide; the upper
    // floor's window behind it has its sill and middle stiles there.
    auto behindTheStack = [](double x, double z) {
        return (std::abs(x - 4640) <= 2 || std::abs(x - 6560) <= 2) && z > 3426 + 13 && z < 3536;
    };
    auto behindTheMark = [](double x, double z) {
        return std::abs(x - 5600) < 10 && z > 3805 && z < 3890;
    };
    EXPECT_EQ(listed(face_regions::elementsThrough(stack.face(1), behindTheStack)), "");
    EXPECT_EQ(listed(face_regions::elementsThrough(mark.face(1), behindTheMark)), "");

    // UHOUSE face 3: floor 2's ridge (z 2145, face x 5600) ends in a mark from z 2015 down to
    // 2130, 40 to 80 wide, standing on the ridge; floor 3's window behind it has its middle
    // stiles there. None of the window's lines shows inside the mark or under its open foot.
    ClickHouse u("UHOUSE", 3, 1820, threeFloorUHouse);
    ASSERT_TRUE(u.saved);
    ASSERT_TRUE(u.generate(true));
    std::vector<Elem> window;
    for (const Elem& e : u.face(3))
        if (e[4] == 10) window.push_back(e);
    ASSERT_FALSE(window.empty());
    auto inTheMark = [](double x, double z) {
        if (z <= 2015 + 1 || z >= 2145 - 1) return false;
        return std::abs(x - 5600) < (z < 2130 ? 20 + 20 * (z - 2015) / 115 : 40) - 1;
    };
    EXPECT_EQ(listed(face_regions::elementsThrough(window, inTheMark)), "");
}

TEST(ClickHouses, BalconyCornerColumnsEndAtTheWaistWallTop) {
    ClickHouse h("BALCON", 2, 1820, balconyHouse);
    ASSERT_TRUE(h.saved);
    ASSERT_TRUE(h.generate(true));
    // Floor 2's base lies at z 4304, its waist walls' top 528 above (z 3776), its eave line at
    // z 2721 under the fascia (z 2913 to 2953). The columns stand at face x 4640 and 6560 on
    // face 1 (from the south), at 7285 on face 2 and 3915 on face 4, 32 units wide: between the
    // fascia and the waist walls' top they draw nothing.
    for (const auto& columns :
         {std::pair{1, std::vector<int>{4656, 6544}}, std::pair{2, std::vector<int>{7269}},
          std::pair{4, std::vector<int>{3931}}}) {
        const int face = columns.first;
        const std::vector<int>& xs = columns.second;  // a lambda may not capture a binding
        std::vector<Elem> verticals;
        for (const Elem& e : h.face(face))
            if (e[0] == e[2]) verticals.push_back(e);
        auto inTheAir = [&](double x, double z) {
            for (int c : xs)
                if (std::abs(x - c) <= 40 && z > 2953 + 10 && z < 3776 - 10) return true;
            return false;
        };
        EXPECT_EQ(listed(face_regions::elementsThrough(verticals, inTheAir)), "") << face;
        // The column still stands up to the waist walls' top.
        std::vector<Elem> reaching;
        for (const Elem& e : verticals)
            if (std::abs(e[0] - xs[0]) <= 20 && std::min(e[1], e[3]) == 3776) reaching.push_back(e);
        EXPECT_FALSE(reaching.empty()) << face;
    }
}

TEST(ClickHouses, ABayOnACorrectedWallShowsOnlyItsBox) {
    ClickHouse h("BAYWAL", 2, 1820, bayOnACorrectedWallHouse);
    ASSERT_TRUE(h.saved);
    ASSERT_TRUE(h.generate(true));
    // Face 2, from the west: the bay's box stands from face x 5120 to 6080, from z 3261 to
    // 3816, in the upper wall (its fascia's foot at z 2953, its base at z 4304). Above and
    // below the box the wall is whole: neither the bay's sides nor the lean-to behind the wall
    // show there.
    auto besideTheBox = [](double x, double z) {
        return x >= 5120 - 2 && x <= 6080 + 2 &&
               ((z > 2953 + 10 && z < 3261 - 10) || (z > 3816 + 10 && z < 4304 - 10));
    };
    EXPECT_EQ(listed(face_regions::elementsThrough(h.face(2), besideTheBox)), "");
    EXPECT_EQ(levelAt(h.face(2), 3261).size(), 1u);
    EXPECT_EQ(levelAt(h.face(2), 3816).size(), 1u);
}

TEST(ClickHouses, ARoomOutsideTheWallsLeavesTheWallBehindIt) {
    ClickHouse h("OUTRM", 1, 1820, roomOutsideHouse);
    ASSERT_TRUE(h.saved);
    ASSERT_TRUE(h.generate(true));
    // Face 4, from the east: the east wall stands the depth of the house (2880 units) on the
    // foundation top (z 5886), with its two corners; the room beside it is nothing built.
    const std::vector<Elem> foot = levelAt(h.face(4), 5886);
    ASSERT_EQ(foot.size(), 1u) << listed(h.face(4));
    EXPECT_EQ(std::abs(foot[0][2] - foot[0][0]), 2880);
    EXPECT_EQ(wallEnds(h.face(4), 5886).size(), 2u) << listed(h.face(4));
}

TEST(ClickHouses, AnOpeningEdgeInsideAnotherOpeningIsNoWallEnd) {
    ClickHouse h("OVERLP", 1, 1820, overlappingWindowsHouse);
    ASSERT_TRUE(h.saved);
    ASSERT_TRUE(h.generate(true));
    // Face 2, from the west: the wall ends, lines from the wall's top down to the foundation's
    // top (z 5886) or the ground, stand only at the house's two corners.
    std::set<int> ends;
    for (const Elem& e : h.face(2))
        if (e[0] == e[2] && std::max(e[1], e[3]) >= 5886 && std::min(e[1], e[3]) < 5000)
            ends.insert(e[0]);
    EXPECT_EQ(ends.size(), 2u) << listed(h.face(2));
}

TEST(ClickHouses, TwoWindowsEndToEndShareOneMullion) {
    // Face 2, from the west: the two windows' outer frames meet on their shared end, as in the
    // plan, with no strip of wall between them: three outer frame uprights, not four.
    ClickHouse h("TOUCHW", 1, 1820, touchingWindowsHouse);
    ASSERT_TRUE(h.saved);
    ASSERT_TRUE(h.generate(true));
    int tallest = 0;
    for (const Elem& e : h.face(2))
        if (e[4] == kRituWindowLine && e[0] == e[2])
            tallest = std::max(tallest, std::abs(e[3] - e[1]));
    std::set<int> uprights;
    for (const Elem& e : h.face(2))
        if (e[4] == kRituWindowLine && e[0] == e[2] && std::abs(e[3] - e[1]) == tallest)
            uprights.insert(e[0]);
    ASSERT_GT(tallest, 0) << listed(h.face(2));
    EXPECT_EQ(uprights.size(), 3u) << listed(h.face(2));
}

TEST(ClickHouses, AWingsCornersStopAtTheFoundationTop) {
    ClickHouse h("MARK", 2, 1820, markHouse);
    ASSERT_TRUE(h.saved);
    ASSERT_TRUE(h.generate(true));
    // Face 1, from the south: the wing's corners stand at face x 4640 and 6560, between the
    // house's ends (3680 and 7520). Like those, they stop at the foundation's top (z 5886);
    // the foundation's corners stand 25 inside them down to the ground (z 6150).
    auto inTheFoundation = [](double x, double z) {
        return (std::abs(x - 4640) <= 2 || std::abs(x - 6560) <= 2) && z > 5886 + 5 && z < 6150 - 5;
    };
    EXPECT_EQ(listed(face_regions::elementsThrough(h.face(1), inTheFoundation)), "");
    for (int x : {4665, 6535}) {
        int below = 0;
        for (const Elem& e : h.face(1))
            below += e[0] == x && e[2] == x && std::min(e[1], e[3]) == 5886 &&
                     std::max(e[1], e[3]) == 6150;
        EXPECT_EQ(below, 1) << x;
    }
}

// Two buildings side by side on one ground floor, their walls corner to corner without columns:
// a box under a hip at the west, and an L with its wing to the south-west beside it. Seen from
// the south each corner's back twin stands behind it at the same place, and only the front one
// has a foundation corner, 25 inside it; the back corners' turned the other way stood outside
// the walls, a line down the foundation with nothing over it.
TEST(ClickHouses, ACornerBehindAnotherAddsNoFoundationCorner) {
    ClickHouse h("TWIN", 1, 1820, [](tools::HouseBuilder& b) {
        b.planMode(1);
        ringWalls(b, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
        ringWalls(b, {{6, 0}, {10, 0}, {10, 2}, {8, 2}, {8, 4}, {6, 4}});
        b.roomMode(1);
        b.room(1, at(0, 0), at(4, 4));
        hips(b, {{1, 0, 0, 4, 4}});
    });
    ASSERT_TRUE(h.saved);
    ASSERT_TRUE(h.generate(true));
    // The foundation's corners: upright lines from its top (z 5886) to the ground (z 6150).
    std::vector<int> corners;
    int west = INT_MAX;
    for (const Elem& e : h.face(1)) {
        if (e[0] != e[2]) continue;
        if (std::min(e[1], e[3]) == 5886 && std::max(e[1], e[3]) == 6150) corners.push_back(e[0]);
        if (std::max(e[1], e[3]) == 5886) west = std::min(west, e[0]);
    }
    std::sort(corners.begin(), corners.end());
    // Every 480 a module: the box from 0 to 4, the L's wing from 6 to 8, its back from 8 to 10.
    const std::vector<int> expected{west + 25, west + 4 * 480 - 25, west + 6 * 480 + 25,
                                    west + 8 * 480 - 25, west + 10 * 480 - 25};
    EXPECT_EQ(corners, expected) << listed(h.face(1));
}

TEST(ClickHouses, NoBaseLineRunsIntoTheEntranceDoor) {
    ClickHouse h("DOOR", 1, 1820, entranceHouse);
    ASSERT_TRUE(h.saved);
    ASSERT_TRUE(h.generate(true));
    // Face 1, from the south: the door stands from face x 5120 to 5600; the foundation's top
    // (z 5886) runs up to it from either side and not into it.
    const std::vector<Elem> foot = levelAt(h.face(1), 5886);
    ASSERT_FALSE(foot.empty());
    for (const Elem& e : foot)
        EXPECT_TRUE(std::max(e[0], e[2]) <= 5120 + 2 || std::min(e[0], e[2]) >= 5600 - 2)
            << listed(foot);
}

TEST(ClickHouses, AnUpperCornerStopsAtTheWaistWallGoingOnInItsLine) {
    ClickHouse h("FLUSH", 2, 1820, flushBalconyHouse);
    ASSERT_TRUE(h.saved);
    ASSERT_TRUE(h.generate(true));
    // Faces 2 and 4 (west and east): the upper floor's south corner stands at face x 6325 and
    // 4875, where the balcony's side waist wall goes on in the wall's plane: below the waist
    // wall's top (z 3776) down to the upper floor's base (z 4304) the two are one face.
    for (const auto& [face, x] : {std::pair{2, 6325}, std::pair{4, 4875}}) {
        auto inTheParapet = [x = x](double px, double z) {
            return std::abs(px - x) <= 2 && z > 3776 + 10 && z < 4304 - 10;
        };
        EXPECT_EQ(listed(face_regions::elementsThrough(h.face(face), inTheParapet)), "") << face;
    }
    // Face 4: the balcony's outer corner (face x 3915) is one line from the waist wall's top
    // down to its foot, on the ground floor's wall at the upper floor's base (z 4304).
    int corner = 0;
    for (const Elem& e : h.face(4))
        corner += e[0] == 3915 && e[2] == 3915 && std::min(e[1], e[3]) == 3776 &&
                  std::max(e[1], e[3]) == 4304;
    EXPECT_EQ(corner, 1);
}

TEST(ClickHouses, PorchColumnsEndUnderWhatTheyCarry) {
    // Face 1 (from the south): the porch columns' edges stand at face x 4608, 4672, 6528 and
    // 6592, from the ground (z 6150); under the balcony the outer ones stand flush with the ends
    // of its front above them, at 4640 and 6560. Under the gable's verge, which the roof carries
    // out over the porch, they carry the verge and end at its barge board's foot over each edge
    // (z 3997 outside, 3972 nearer the ridge), not at the eave under it (z 4304) nor up at the
    // roof's line; under the balcony they end at its front's foot (z 4504), 200 below floor 2's
    // base, not up in the balcony front.
    struct Case {
        const char* name;
        int floors;
        void (*enter)(tools::HouseBuilder&);
        std::array<int, 4> tops;
        std::array<int, 4> edges;
    };
    for (const Case& c :
         {Case{"GPORCH", 1, &gablePorchHouse, {3997, 3972, 3972, 3997}, {4608, 4672, 6528, 6592}},
          Case{"BPORCH",
               2,
               &porchUnderABalconyHouse,
               {4504, 4504, 4504, 4504},
               {4640, 4672, 6528, 6560}}}) {
        ClickHouse h(c.name, c.floors, 1820, c.enter);
        ASSERT_TRUE(h.saved) << c.name;
        ASSERT_TRUE(h.generate(true)) << c.name;
        for (size_t k = 0; k < c.edges.size(); ++k) {
            const int x = c.edges[k];
            std::vector<int> tops;
            for (const Elem& e : h.face(1))
                if (e[0] == x && e[2] == x && std::max(e[1], e[3]) == 6150 &&
                    std::min(e[1], e[3]) < 6000)  // not the end of the porch's slab
                    tops.push_back(std::min(e[1], e[3]));
            EXPECT_EQ(tops, std::vector<int>{c.tops[k]}) << c.name << " x " << x;
        }
        if (std::string(c.name) == "BPORCH") {
            // Nothing of a column juts out past the balcony front's ends.
            for (const Elem& e : h.face(1))
                EXPECT_FALSE(e[0] == e[2] && (e[0] == 4608 || e[0] == 6592) &&
                             std::max(e[1], e[3]) == 6150)
                    << listed(h.face(1));
        }
    }
}

TEST(ClickHouses, ABalconysColumnsLieInItsParapet) {
    ClickHouse h("LEANBA", 2, 1820, balconyBesideALeanToHouse);
    ASSERT_TRUE(h.saved);
    ASSERT_TRUE(h.generate(true));
    // Floor 2's base lies at z 4304, the waist walls' top at 3776, the lean-to's top edge at
    // 3536. The parapet in front runs from face x 3200 to 6080 on face 1 (from the south) and
    // from 6560 to 7520 on face 2 (from the west), a column at its outer end or ends: the columns
    // stand in it and neither rise above it (the lean-to beside the balcony carries neither) nor
    // show on its face, and floor 2's corner behind it stops at its top.
    for (const auto& [face, from, to] : {std::tuple{1, 3200, 6080}, std::tuple{2, 6560, 7520}}) {
        std::vector<Elem> verticals;
        for (const Elem& e : h.face(face))
            if (e[0] == e[2]) verticals.push_back(e);
        auto inTheParapet = [from = from, to = to](double x, double z) {
            return x > from + 2 && x < to - 2 && z > 3536 + 10 && z < 4304 - 10;
        };
        EXPECT_EQ(listed(face_regions::elementsThrough(verticals, inTheParapet)), "") << face;
    }
    // Face 1: floor 2's corner beside the lean-to (x 6080) runs from the fascia's foot (z 2953);
    // below the lean-to's verge board (its foot at z 3601) the wall under the lean-to ends there
    // down to the parapet's top.
    int corner = 0, reached = 3601;
    std::vector<Elem> atTheCorner;
    for (const Elem& e : h.face(1))
        if (e[0] == 6080 && e[2] == 6080)
            atTheCorner.push_back({e[0], std::min(e[1], e[3]), e[2], std::max(e[1], e[3]), e[4]});
    std::sort(atTheCorner.begin(), atTheCorner.end(),
              [](const Elem& a, const Elem& b) { return a[1] < b[1]; });
    for (const Elem& e : atTheCorner) {
        corner += e[1] == 2953;
        if (e[1] <= reached) reached = std::max(reached, e[3]);
    }
    EXPECT_EQ(corner, 1) << listed(atTheCorner);
    EXPECT_GE(reached, 3776) << listed(atTheCorner);
    // Below the parapet's top the ground floor's wall under the lean-to goes on in the
    // parapet's plane: the parapet's end there is no edge, down to floor 2's base.
    for (const Elem& e : atTheCorner)
        EXPECT_FALSE(e[3] > 3776 + 2 && e[1] < 4304) << listed(atTheCorner);
    // The lean-to's verge still starts at the corner, its boards sloping away from it.
    int verges = 0;
    for (const Elem& e : h.face(1))
        verges += e[0] != e[2] && e[1] != e[3] && std::min(e[0], e[2]) == 6080 &&
                  std::min(e[1], e[3]) < 3776;
    EXPECT_GE(verges, 2) << listed(h.face(1));
}

TEST(ClickHouses, ABalconysParapetOnTheWallBelowEndsAtTheFloor) {
    // Where the ground floor's walls go on up under the parapet in its plane (LEANBA faces 1
    // and 2), the two are one face, as a wall of floor 2 over one of floor 1 in its plane is:
    // no foot is drawn across it, neither at floor 2's base (z 4304) nor 200 below it; over a
    // porch (BPORCH face 1) the balcony's front hangs down to z 4504.
    struct Case {
        const char* name;
        void (*enter)(tools::HouseBuilder&);
        int face, from, to, foot;
    };
    for (const Case& c : {Case{"LEANBA", &balconyBesideALeanToHouse, 1, 3200, 6080, 0},
                          Case{"LEANBA", &balconyBesideALeanToHouse, 2, 6560, 7520, 0},
                          Case{"BPORCH", &porchUnderABalconyHouse, 1, 4640, 6560, 4504}}) {
        ClickHouse h(c.name, 2, 1820, c.enter);
        ASSERT_TRUE(h.saved) << c.name;
        ASSERT_TRUE(h.generate(true)) << c.name;
        for (const int z : {4304, 4504}) {
            bool along = false;
            for (const Elem& e : levelAt(h.face(c.face), z))
                along = along || (std::min(e[0], e[2]) <= c.from && std::max(e[0], e[2]) >= c.to);
            EXPECT_EQ(along, z == c.foot) << c.name << " face " << c.face << " z " << z;
        }
    }
}

namespace {

// The ridge-end marks of a face seen across the ridge: two drops of 100 below the ends of an
// end line 30 long; each as the x of its ends.
std::vector<std::array<int, 2>> sideOnRidgeMarks(const std::vector<Elem>& face) {
    std::vector<std::array<int, 2>> marks;
    for (const Elem& a : face)
        for (const Elem& b : face)
            if (a[0] == a[2] && b[0] == b[2] && b[0] - a[0] == 30 && std::abs(a[3] - a[1]) == 100 &&
                std::abs(b[3] - b[1]) == 100 && std::min(a[1], a[3]) == std::min(b[1], b[3]))
                marks.push_back({a[0], b[0]});
    std::sort(marks.begin(), marks.end());
    return marks;
}

}  // namespace

TEST(ClickHouses, ALeanTosTopEdgePastTheUpperWallHasEndMarksAtItsEndsOnly) {
    ClickHouse h("LEANTO", 2, 1820, leanToHouse);
    ASSERT_TRUE(h.saved);
    ASSERT_TRUE(h.generate(true));
    // The lean-to's top edge (z 3536) runs along the upper floor's east wall, whose corners
    // stand at face x 4640 and 6560 on faces 2 and 4, and on half a module past each corner,
    // to face x 4160 and 7040: a ridge there. Its tiles (the lowest course at z 3466) run from
    // 40 inside each verge up to the upper floor's corner, and its end marks stand at the
    // verges only, none where the ridge meets the wall.
    for (const auto& [face, marks] :
         {std::pair{2, std::vector<std::array<int, 2>>{{4170, 4200}, {6970, 7000}}},
          std::pair{4, std::vector<std::array<int, 2>>{{4200, 4230}, {7000, 7030}}}}) {
        const std::vector<Elem> elements = h.face(face);
        EXPECT_EQ(sideOnRidgeMarks(elements), marks) << face;
        std::vector<Elem> course = levelAt(elements, 3466);
        for (Elem& e : course)
            if (e[0] > e[2]) std::swap(e[0], e[2]);
        std::sort(course.begin(), course.end());
        EXPECT_EQ(listed(course), "(4200,3466)-(4640,3466) (6560,3466)-(7000,3466) ") << face;
    }
}

TEST(ClickHouses, AWallsTopSteppingFromALeanTosVergeToALowerRoofIsAnEdge) {
    ClickHouse h("STEPLT", 2, 1820, steppedLeanToHouse);
    ASSERT_TRUE(h.saved);
    for (const bool noshi : {false, true}) {
        SCOPED_TRACE(noshi ? "with ridge tiles" : "without ridge tiles");
        ASSERT_TRUE(h.generate(noshi));
        // Face 3 (from the north): where the west lean-to's verge rises to its top (z 3920, at
        // face x 6560 without ridge tiles), the ground floor's north wall under it, up to the
        // barge board's foot (z 3985), steps down to the north lean-to beside it, whose end runs
        // down to its fascia (z 4496). The whole step is one edge, standing in front of the
        // upper floor's north wall and the north lean-to's end.
        const std::vector<Elem> face = h.face(3);
        int x = 0;
        for (const Elem& e : face)
            if (e[0] != e[2] && e[1] != e[3] && std::min(e[1], e[3]) == 3920)
                x = e[1] < e[3] ? e[0] : e[2];
        EXPECT_EQ(x, noshi ? 6565 : 6560);
        std::vector<std::array<int, 2>> step;
        for (const Elem& e : face)
            if (e[0] == x && e[2] == x)
                step.push_back({std::min(e[1], e[3]), std::max(e[1], e[3])});
        std::sort(step.begin(), step.end());
        int reached = 3985;
        for (const auto& [from, to] : step)
            if (from <= reached + 2) reached = std::max(reached, to);
        EXPECT_GE(reached, 4496) << listed(face);
    }
}

TEST(ClickHouses, AFreePorchColumnAtARecessCornerStandsFlushWithTheOutline) {
    // RPORCH: the column at the recess's outer corner stands on the line of the walls seen
    // end-on there, the house's corner on every face: face x 7520 on face 1 (from the south),
    // 7040 on face 2, 3680 on face 3 and 4160 on face 4. Nothing of it stands past that line.
    ClickHouse h("RPORCH", 1, 1820, recessPorchHouse);
    ASSERT_TRUE(h.saved);
    ASSERT_TRUE(h.generate(true));
    struct Case {
        int face, corner, past;
        bool seen;  // the column stands in front of the house, not behind it
    };
    for (const Case& c : {Case{1, 7520, 7552, true}, Case{2, 7040, 7072, false},
                          Case{3, 3680, 3648, false}, Case{4, 4160, 4128, true}}) {
        bool toTheGround = false;
        for (const Elem& e : h.face(c.face)) {
            if (e[0] != e[2]) continue;
            EXPECT_NE(e[0], c.past) << "face " << c.face << ": " << listed({e});
            toTheGround = toTheGround || (e[0] == c.corner && std::min(e[1], e[3]) < 5000 &&
                                          std::max(e[1], e[3]) == 6150);
        }
        EXPECT_EQ(toTheGround, c.seen) << "face " << c.face << ": " << listed(h.face(c.face));
    }
}

TEST(ClickHouses, ARecessCornerLineStopsAtTheParapetFootAbove) {
    // CPORCH: the ground floor's south and east walls end at the porch recess (face x 6560 on
    // face 1, 5120 on face 4); the balcony's waist walls go on in their planes over the porch,
    // their foot at z 4504, 200 below floor 2's base (z 4304). The corner line runs from that
    // foot down to the foundation's top (z 5886), not up into the parapet's band.
    ClickHouse h("CPORCH", 2, 1820, cornerPorchHouse);
    ASSERT_TRUE(h.saved);
    ASSERT_TRUE(h.generate(true));
    for (const auto& [face, x] : {std::pair{1, 6560}, std::pair{4, 5120}}) {
        std::vector<Elem> atTheCorner;
        for (const Elem& e : h.face(face))
            if (e[0] == x && e[2] == x && std::max(e[1], e[3]) > 4304)
                atTheCorner.push_back({x, std::min(e[1], e[3]), x, std::max(e[1], e[3]), e[4]});
        ASSERT_FALSE(atTheCorner.empty()) << face;
        for (const Elem& e : atTheCorner) EXPECT_GE(e[1], 4504) << face << listed(atTheCorner);
        EXPECT_TRUE(std::any_of(atTheCorner.begin(), atTheCorner.end(),
                                [](const Elem& e) { return e[1] == 4504 && e[3] == 5886; }))
            << face << listed(atTheCorner);
    }
}
