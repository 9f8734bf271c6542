// Walls and the openings laid on them: an element that takes a wall's place (an opening, a
// hanging wall, a waist wall) takes that stretch of the full walls of its line in everything
// drawn or measured from the plan. The stored plan table keeps what the user entered, a wall
// drawn on under a door as well as walls entered in pieces; the walls as drawn are worked out
// here, in one place, and every view, output, derived drawing and list reads walls through it.
#pragma once

#include <memory>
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

// A full wall of the floor that is not drawn as stored, and what is drawn of it: the stretches
// outside the elements lying on it, in the wall's own direction; no piece when they cover it
// all. A piece shorter than 20 units is not drawn, as a crossing that near a wall's end does
// not cut it on saving either. Elements that only touch a wall's end leave it whole.
struct WallCut {
    int wall = 0;  // the wall's entry in the floor's table
    std::vector<WallPiece> pieces;
};

// The full walls of one floor as drawn.
class DrawnWalls {
  public:
    // The cut walls, by entry.
    const std::vector<WallCut>& cuts() const& { return cuts_; }
    bool empty() const { return cuts_.empty(); }
    // The pieces entry `i` is drawn as when it is a cut wall; nullptr when it is drawn as stored.
    // Both answer into this object: keep it while they are used.
    const std::vector<WallPiece>* piecesOf(int i) const&;
    void cuts() && = delete;
    void piecesOf(int i) && = delete;
    // Whether entry `i` takes part in a cut: a cut wall, or an element that cuts a wall.
    bool involves(int i) const;

    // Appends to `out` the pieces of every full wall as drawn (a cut wall's pieces, any other
    // full wall whole) whose box meets the square of half side `reach` around (x, y); a piece
    // may come more than once.
    void piecesNear(double x, double y, double reach, std::vector<WallPiece>& out) const;

    // Works them out from the table (wallsAsDrawn keeps what this answers).
    static DrawnWalls of(const AppState& s, int floor);

  private:
    void indexPieces(std::vector<WallPiece> pieces);

    std::vector<WallCut> cuts_;  // ascending by wall
    std::vector<int> cutAt_;     // by entry: its place in cuts_ + 1, 0 for a wall drawn whole
    std::vector<int> cutters_;   // ascending
    // Every full wall's pieces as drawn, and a grid of square cells over their boxes.
    std::vector<WallPiece> pieces_;
    std::vector<int> cellStart_;  // row by row, where each cell's pieces begin in cellPieces_
    std::vector<int> cellPieces_;
    int left_ = 0, top_ = 0, columns_ = 0, rows_ = 0;
};

// The walls of `floor` as drawn: every full wall without the stretches where an opening, a
// hanging wall or a waist wall of the floor lies on it. The stored table is only read. Walls
// and the elements on them are grouped by their line, so a floor takes O(n log n); the answer
// is kept with the state and given again while the floor's entries hold the same ends and
// codes (checked on every call, so no writer of the table need say it changed). Not for
// calls from several threads on one state at once.
DrawnWalls wallsAsDrawn(const AppState& s, int floor);
// The same answer without a copy, for a caller that asks many times over: the walls the state
// keeps, shared with the caller for as long as it holds them.
std::shared_ptr<const DrawnWalls> sharedWallsAsDrawn(const AppState& s, int floor);

// For a reader that draws or writes a whole floor or sheet without changing the plan tables
// (a redraw, the plot's and the export's plans): while one lives, what the state keeps worked
// out from its plan and room tables (the walls as drawn, the accessories' rooms) is checked
// against them once, at its first use, instead of at every use. Nothing may write the plan
// or room tables of the state while one lives.
class SteadyPlanTables {
  public:
    explicit SteadyPlanTables(const AppState& s) : kept_(s.WorkedOut) { ++kept_.steady; }
    ~SteadyPlanTables() {
        if (--kept_.steady == 0) kept_.steadyChecked = 0;
    }
    SteadyPlanTables(const SteadyPlanTables&) = delete;
    SteadyPlanTables& operator=(const SteadyPlanTables&) = delete;

  private:
    WorkedOutCache& kept_;
};

// Whether element `element` of `floor` lies along full wall `wall` and reaches in past its
// ends, as an element that takes the wall's place there must (the test the cut uses).
bool liesOnWall(const AppState& s, int floor, int wall, int element);

// For a reader that works on its own copy of the drawing set (plot, exports, derived drawings):
// lays the walls as drawn into the copy's plan table on every floor. A cut wall keeps its entry
// for its first piece (its code becomes 0 when nothing of it is drawn), its further pieces
// follow the floor's last entry with its code and attributes; the copy's table grows when they
// need room beyond its bound. Never call it on the open drawing set.
void layWallsAsDrawn(AppState& copy);

}  // namespace brak
