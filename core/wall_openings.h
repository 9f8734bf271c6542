// Walls and the openings laid on them: an element that takes a wall's place (an opening, a
// hanging wall, a waist wall) leaves the full walls of its line only where it does not lie.
// The plan table is cut here, in one place, when the plan editor stores an element and when the
// plan save tidies the plan; every view, output and derived drawing then reads walls that stop
// at the openings. Deleting such an element gives the wall back over its stretch.
#pragma once

#include <vector>

#include "core/app_state.h"

namespace brak {

// A full wall: kind 1, the bay-window variant too.
bool isFullWall(int code);
// The kinds that take a wall's place where they lie on it: sliding doors, doors, single sliding
// doors, fixes, shutters and folding doors, hanging walls (and the corrected outer wall) and
// waist walls, the bay-window variants too.
bool takesWallPlace(int code);

// Two plan points (stored units).
struct PlanPoint {
    int x = 0, y = 0;
    bool operator==(const PlanPoint&) const = default;
};
struct WallPiece {
    PlanPoint a, b;
    bool operator==(const WallPiece&) const = default;
};

// A wall of the floor and what is left of it outside the elements lying on it, in the wall's
// own direction; no piece when they cover it all. A piece shorter than 20 units is dropped, as
// a crossing that near a wall's end does not cut it on saving either.
struct WallCut {
    int wall = 0;
    std::vector<WallPiece> pieces;
};
struct WallCutPlan {
    std::vector<WallCut> cuts;
    // The table entries the cuts take beyond the walls' own.
    int slotsNeeded() const;
    bool empty() const { return cuts.empty(); }
};

// The cuts the full walls of `floor` need where elements that take a wall's place lie along
// them: every wall of the floor, or only the walls among `along` and those under an element of
// `along` (the elements just stored).
WallCutPlan planWallCuts(const AppState& s, int floor);
WallCutPlan planWallCuts(const AppState& s, int floor, const std::vector<int>& along);

// Whether the floor's table has room for the plan: its next-free index plus the entries the
// cuts take stays within the floor's 3000 elements (and the table's bound).
bool wallCutsFit(const AppState& s, int floor, const WallCutPlan& plan);

// Carries the cuts out: a wall keeps its entry for its first piece (and is deleted when nothing
// is left of it), its further pieces are appended with its code and attributes. A wall whose
// pieces find no room in the table is left whole. The number of walls changed.
int applyWallCuts(AppState& s, int floor, const WallCutPlan& plan);

// A plan element as it was before it was deleted.
struct DeletedElement {
    int index = 0;
    int code = 0;
    PlanPoint a, b;
};

// After elements were deleted from `floor`: where a full wall of the same line continues the
// stretch of a deleted element that took a wall's place at one of its ends, the wall comes back
// over the stretch, joined with an alike wall that continues it at the other end (that one is
// deleted). Nothing comes back where the same delete took away a wall of that line at the
// stretch's end, nor where no wall continues it. A wall given back is cut again by what still
// lies on it. Whether the table changed.
bool giveWallsBack(AppState& s, int floor, const std::vector<DeletedElement>& deleted);

}  // namespace brak
