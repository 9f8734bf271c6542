// The room finish areas: floor, ceiling and wall areas in square metres of every room or group
// of rooms of the drawing set in memory, and the porches' total, written as the set's
// finish-area list .S4; and the wall area of one room.
#pragma once

#include <string>
#include <vector>

#include "core/app.h"

namespace brak {

// One line of the finish-area list: part 1 floor (床), 2 ceiling (天井), 3 wall (壁).
struct FinishAreaRecord {
    int part = 0;
    std::string text;
    int floor = 0;
    std::string note;
    double area = 0;
    std::string unit = "㎡";
};

// The finish-area list file's content: one quoted comma-separated line a record, CP932, CR LF.
std::string finishListText(const std::vector<FinishAreaRecord>& records);

// The records of the drawing set in memory, floor by floor, the porch total last. Reorders the
// rooms of every floor (RoomSort) and beeps once for each room without finish settings.
std::vector<FinishAreaRecord> finishAreaRecords(App& app);

// RoomAreaBuild: the records written as EnvSetting(1) & FileName & ".S4", replacing the old
// list whole (a temporary list of an earlier run, ".SS", is removed). Throws VbError when the
// list cannot be written; the old list then stays.
void RoomAreaBuild(App& app);

// The wall finishing area of `room` on `floor` with the ceiling height H in metres: the length
// of the walls and openings that belong to the room times H, less the openings. May be 0 or
// negative.
double RoomWallArea(const AppState& s, int floor, int room, double H);

// Whether P lies in the triangle A, B, C: the line from C through P meets the side AB within
// its extent and P lies between C and that point (bounds included; C itself is outside).
bool TriangleContains(double px, double py, double ax, double ay, double bx, double by, double cx,
                      double cy);

}  // namespace brak
