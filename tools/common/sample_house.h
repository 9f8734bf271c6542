// The sample house of the README's pictures (its stored set is tests/data/house), entered
// through the drawing window's click road on its grid, for testhouses and the elevation
// reference's corpus run.
#pragma once

#include <string>
#include <vector>

#include "plan/room_allocation.h"
#include "project/drawing_save.h"
#include "tools/common/house_builder.h"

namespace tools {

// The entry of the room-name list that gives a room of `kind`.
inline int listIndexOfKind(int kind) {
    for (int k = 0; k < brak::kRoomListEntries; ++k)
        if (brak::roomKindOfListIndex(k) == kind) return k;
    return 0;
}

// The sample house: on both floors a 和室, Western rooms, closets, a stair and a WC round a
// corridor; the kitchen, bath and wash room, the entrance with its porch on floor 1, the
// balcony on floor 2. Grid steps from the house's north-west corner, halves for the openings.
inline void enterSampleHouse(HouseBuilder& b) {
    // Its entrance door's head lies lower than the floor's openings'.
    if (BuilderMessages* m = b.builderMessages()) m->lowerEntranceHead = true;
    b.useHalfSteps();
    auto P = [](double x, double y) { return GridPoint{int(2 * (21 + x)), int(2 * (11 + y))}; };
    struct Segment {
        double x0, y0, x1, y1;
    };
    struct Sliding {
        int entry;  // 0 ２枚戸, 2 ４枚戸
        Segment s;
        std::vector<int> accessories;
    };
    struct Opening {
        int entry;  // 0 片引戸, 2 ドア, 4 ﾌｨｯｸｽ
        Segment s;
        double sx, sy;  // the side
        int number;     // the registered fitting; 0 an external fitting without accessories
    };
    struct Room {
        int kind;
        Segment r;
    };
    struct Floor {
        std::vector<Segment> walls;
        std::vector<Sliding> sliding;
        std::vector<Opening> openings;
        std::vector<Room> rooms;
        int fittingHeight;
    };
    const std::vector<Segment> outline{{0, 0, 10, 0}, {10, 0, 10, 8}, {0, 8, 10, 8}, {0, 0, 0, 8},
                                       {0, 4, 10, 4}, {4, 0, 4, 8},   {7, 0, 7, 4}};
    using brak::kInsectScreen, brak::kGrille, brak::kHandrail, brak::kShutterLeft,
        brak::kShutterRoller;
    std::vector<Floor> floors(2);
    floors[0].walls = outline;
    for (Segment w : {Segment{6, 4, 6, 8}, {6, 6, 10, 6}, {8, 6, 8, 8}, {2, 4, 2, 8}})
        floors[0].walls.push_back(w);
    floors[0].sliding = {{0, {1, 0, 3, 0}, {kInsectScreen, kShutterLeft}},
                         {0, {0, 1, 0, 3}, {kInsectScreen, kShutterLeft}},
                         {0, {4.5, 0, 6.5, 0}, {kInsectScreen, kGrille}},
                         {2, {7.5, 0, 9.5, 0}, {kInsectScreen, kShutterRoller}},
                         {0, {10, 1, 10, 3}, {kInsectScreen, kShutterRoller}},
                         {0, {6.5, 8, 7.5, 8}, {kGrille}},
                         {0, {7, 1, 7, 3}, {}}};
    floors[0].openings = {{4, {8.5, 8, 9.5, 8}, 9, 7, 0},
                          {2, {0.5, 8, 1.5, 8}, 0.5, 7, -1},
                          {0, {4.5, 4, 5.5, 4}, 4.5, 3, 5},
                          {2, {4, 5.5, 4, 6.5}, 5, 5.5, 1},
                          {2, {7.5, 4, 6.5, 4}, 7.5, 3, 1}};
    floors[0].rooms = {{2, {0, 0, 4, 4}},   {1, {0, 4, 2, 5}},  {11, {2, 4, 4, 5}},
                       {5, {0, 5, 2, 8}},   {13, {2, 5, 4, 8}}, {4, {4, 0, 7, 4}},
                       {3, {7, 0, 10, 4}},  {8, {6, 4, 8, 6}},  {9, {6, 6, 8, 8}},
                       {10, {8, 6, 10, 8}}, {1, {8, 4, 10, 6}}, {6, {0, 8, 2, 9}}};
    floors[0].fittingHeight = 2000;
    floors[1].walls = outline;
    for (Segment w : {Segment{6, 4, 6, 8}, {8, 4, 8, 8}, {8, 6, 10, 6}, {0, 6, 4, 6}})
        floors[1].walls.push_back(w);
    floors[1].sliding = {{0, {1, 0, 3, 0}, {kInsectScreen, kShutterLeft}},
                         {0, {4.5, 0, 6.5, 0}, {kInsectScreen, kShutterLeft}},
                         {0, {7.5, 0, 9.5, 0}, {kInsectScreen, kShutterLeft}},
                         {0, {10, 1, 10, 3}, {kInsectScreen, kShutterLeft}},
                         {0, {1, 8, 3, 8}, {kInsectScreen, kHandrail}}};
    floors[1].openings = {{4, {8.5, 8, 9.5, 8}, 9, 7, 0},
                          {0, {4.5, 4, 5.5, 4}, 4.5, 3, 5},
                          {0, {2, 4, 3, 4}, 2, 3, 5},
                          {2, {7.5, 4, 8.5, 4}, 7.5, 3, 1},
                          {2, {4, 6.5, 4, 7.5}, 5, 6.5, 1}};
    floors[1].rooms = {{3, {0, 0, 4, 4}},  {3, {4, 0, 7, 4}},  {2, {7, 0, 10, 4}},
                       {13, {0, 4, 4, 6}}, {3, {0, 6, 4, 8}},  {1, {6, 4, 8, 6}},
                       {16, {6, 6, 8, 8}}, {1, {8, 4, 10, 6}}, {10, {8, 6, 10, 8}},
                       {18, {0, 8, 4, 10}}};
    floors[1].fittingHeight = 1800;
    const GridPoint columns[12] = {P(0, 0), P(0, 4), P(0, 8), P(4, 0),  P(4, 4),  P(4, 8),
                                   P(6, 0), P(6, 4), P(6, 8), P(10, 0), P(10, 4), P(10, 8)};
    for (int f = 1; f <= 2; ++f) {
        const Floor& fl = floors[size_t(f - 1)];
        auto A = [&](const Segment& s) { return P(s.x0, s.y0); };
        auto B = [&](const Segment& s) { return P(s.x1, s.y1); };
        b.planMode(f);
        for (const Segment& w : fl.walls) b.wall(0, A(w), B(w));
        for (const GridPoint& c : columns) b.column(0, c);
        for (const Sliding& d : fl.sliding) b.slidingDoor(d.entry, A(d.s), B(d.s));
        for (const Opening& o : fl.openings) b.opening(o.entry, A(o.s), B(o.s), P(o.sx, o.sy));
        b.roomMode(f);
        for (const Room& r : fl.rooms) b.room(listIndexOfKind(r.kind), A(r.r), B(r.r));
        b.stair(0, P(4, 8), P(6, 8), P(4, 4));
        b.fittingMode(f);
        for (const Sliding& d : fl.sliding) {
            // The wall between kitchen and living room takes an internal sliding door.
            if (d.accessories.empty() && f == 1 && d.s.x0 == 7)
                b.registered(brak::kClassInternal, 4, A(d.s), B(d.s), 2000, 2000);
            else
                b.external(A(d.s), B(d.s), ExternalFitting{1800, 1800, d.accessories});
        }
        for (const Opening& o : fl.openings) {
            if (o.number == 0)
                b.external(A(o.s), B(o.s), ExternalFitting{1800, 1800, {}});
            else if (o.number < 0)
                b.registered(brak::kClassEntrance, 1, A(o.s), B(o.s), 2000, 2000);
            else
                b.registered(brak::kClassInternal, o.number, A(o.s), B(o.s), fl.fittingHeight,
                             fl.fittingHeight);
        }
    }
    // The roof: floor 2 covers floor 1 whole (the porch lies under the balcony), so floor 2 takes
    // a hip roof over its walls with the eave the tool window proposes, half a module.
    b.roofMode(2);
    b.bulkRoof(0, P(0, 0), P(10, 8), 2);
    b.leaveMode();
}

// Starts a new set HOUSE in `folder`, enters the sample house and saves the plan as the plan
// editor saves it; whether the save succeeded.
inline bool enterAndSaveSampleHouse(brak::App& app, const std::string& appDir,
                                    const std::string& folder) {
    startSet(app.s, appDir, folder, "HOUSE", 2);
    {
        HouseBuilder b(app);
        enterSampleHouse(b);
    }
    app.s.EditMode = brak::kModePlan;
    app.s.ReqCode = brak::kReqSavePlan;
    return brak::ZumenSave(app);
}

}  // namespace tools
