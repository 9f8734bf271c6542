// Table work of the plan editor's floor commands: copying the current floor onto another,
// finding the elements a delete pick hits, and the area of a clicked outline.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/app_state.h"

namespace brak {

// Live entries (field 5 of 1 or more) of the current floor's drafting elements, rooms and plan
// elements, in that order of tables.
struct FloorLiveCounts {
    int kigo = 0, room = 0, plan = 0;
};
FloorLiveCounts liveEntries(const AppState& s, int floor);

// The tables of a floor, in the order the floor copy fills them.
enum class FloorTable { Drafting, Rooms, Plan };

// The first table of floor `to` that the live entries of `from` would overflow; none when they
// fit after the entries of `to` in every table.
std::optional<FloorTable> floorCopyOverflow(const AppState& s, int from, int to);

// Appends every live entry of the current floor to floor `to`, packed and in order, copies the
// floor area and makes `to` the current floor. A copied entry keeps every field unchanged. A
// copy that would not fit changes nothing and answers the table that is full.
std::optional<FloorTable> copyFloor(AppState& s, int to);

// Plan elements of the current floor hit by a one-point delete at (a, b), or lying wholly inside
// the rectangle (x1, y1)-(x2, y2) for a range delete, in ascending index order. Coordinates in
// stored units. A one-point delete that hits an opening (sliding door, door, single sliding
// door, fix, shutter, folding door) leaves out the full walls running on under it.
std::vector<int> planElemsAtPoint(const AppState& s, int a, int b);
std::vector<int> planElemsInRange(const AppState& s, int x1, int y1, int x2, int y2);

// Area in square metres of the closed outline of picks 1 … phase − 1 (pick `phase` repeats
// pick 1), canvas units as the picks hold them.
double outlineArea(const AppState& s, int phase);

}  // namespace brak
