// Tidying the plan before it is written: room order by kind and label, duplicate columns
// removed, walls cut where other elements cross them.
#pragma once

#include "core/app_state.h"

namespace brak {

// Rooms of each floor 1 to PlanSetting(9) ordered by kind 1 to 21 (others last), within a
// kind unlabelled first, then by label (A/ < A1 < ... < H9), then by former order. The key
// list is fully sorted, so the order is the same however often it runs.
void RoomSort(AppState& s);
// The two-character label key of a room ("00" when it has none).
std::string roomLabelKey(int kind, int labelCode);

// Floors 1 to n: columns at (almost) the same point removed.
void ColumnDedup(AppState& s, int floors);
// Floors 1 to n: every wall cut where another element crosses it.
void WallSplit(AppState& s, int floors);
// 1 when the wall and the other element cross inside both extents (the point in ix, iy),
// 0 or 2 otherwise.
int WallCross(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
              double y4, double& ix, double& iy);

}  // namespace brak
