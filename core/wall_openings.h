// Walls and the openings laid on them: an element that takes a wall's place (an opening, a
// hanging wall, a waist wall) takes that stretch of the full walls of its line in everything
// drawn or measured from the plan. The stored plan table keeps what the user entered, a wall
// drawn on under a door as well as walls entered in pieces; the walls as drawn are worked out
// here, in one place, and every view, output, derived drawing and list reads walls through it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/app_state.h"

namespace brak {

// A full wall: kind 1, the bay-window variant too.
inline bool isFullWall(int code) {
    return code % 100 == 1;
}
// The kinds that take a wall's place where they lie on it: sliding doors, doors, single sliding
// doors, fixes, shutters and folding doors, hanging walls (and the corrected outer wall) and
// waist walls, the bay-window variants too.
inline bool takesWallPlace(int code) {
    switch (code % 100) {
        case 2:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 11:
        case 18:
            return true;
        default:
            return false;
    }
}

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
// not cut it on saving either. Elements that only touch a wall's end leave it whole. An entry
// that is one with another is an entry of no piece too, whatever its kind: an element stored
// twice (every field that of an earlier entry, as a floor copied onto itself stores it), and a
// wall, hanging wall or waist wall lying wholly on another of the same code, either way round;
// the other is drawn (the longer, of equal ones the first).
struct WallCut {
    int wall = 0;  // the wall's entry in the floor's table
    std::vector<WallPiece> pieces;
    bool operator==(const WallCut&) const = default;
};

// Where the lines of a floor's walls and openings end (render/wall_ends.h), worked out from the
// same fields of the floor's entries as its walls as drawn.
struct WallEndsLayout;

// The full walls of one floor as drawn.
class DrawnWalls {
  public:
    // The cut walls and the entries that are one with another, by entry.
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
    // `before`, the walls of the floor as drawn before a change of its entries `changed`
    // (ascending), brought up to date: `was` holds fields 1 to 5 of each changed entry before the
    // change (zeros for one stored past the floor's last entry). Only the walls the changed
    // entries were or lay on, before or after, are worked out anew; the answer equals of() of
    // the table after the change.
    static DrawnWalls updated(DrawnWalls before, const AppState& s, int floor,
                              const std::vector<int>& changed,
                              const std::vector<std::int16_t>& was);

    bool operator==(const DrawnWalls& o) const;

    // The wall ends of the same entries, kept with these walls by the drawing that worked them
    // out, for the drawings of the unchanged floor after it (none kept: null). A copy of the
    // walls starts without them. States that share these walls draw the floor on one thread at
    // a time.
    const std::shared_ptr<const WallEndsLayout>& keptEnds() const { return ends_.held; }
    void keepEnds(std::shared_ptr<const WallEndsLayout> ends) const {
        ends_.held = std::move(ends);
    }

  private:
    struct Grid;
    static std::shared_ptr<const Grid> gridOf(const std::vector<int>& entries,
                                              const std::vector<WallPiece>& ends);
    void addCut(int wall, std::vector<WallPiece> pieces, std::vector<int> by);
    void finish(int last, std::shared_ptr<const Grid> grid);

    std::vector<WallCut> cuts_;            // ascending by wall
    std::vector<std::vector<int>> cutBy_;  // by cut: the entries taking stretches of it, ascending
    std::vector<int> cutAt_;       // by entry: its place in cuts_ + 1, 0 for a wall drawn whole
    std::vector<int> cutters_;     // ascending
    bool oneWithAnother_ = false;  // an entry is one with another (its cut has no pieces)
    // The full walls in a grid of cells over their boxes, for piecesNear: shared by the walls as
    // drawn of tables with the same full walls.
    std::shared_ptr<const Grid> grid_;
    struct KeptEnds {
        KeptEnds() = default;
        KeptEnds(const KeptEnds&) {}
        KeptEnds& operator=(const KeptEnds&) {
            held.reset();
            return *this;
        }
        std::shared_ptr<const WallEndsLayout> held;
    };
    mutable KeptEnds ends_;
};

// The walls of `floor` as drawn: every full wall without the stretches where an opening, a
// hanging wall or a waist wall of the floor lies on it, and no entry that is one with another. The
// stored table is only read. Walls and the elements on them are grouped by their line, so a floor
// takes O(n log n); the answer is kept with the state and given again while the floor's entries
// hold the same fields 1 to 9 (checked on every call, so no writer of the table need say it
// changed). Not for calls from several threads on one state at once.
DrawnWalls wallsAsDrawn(const AppState& s, int floor);
// The same answer without a copy, for a caller that asks many times over: the walls the state
// keeps, shared with the caller for as long as it holds them.
std::shared_ptr<const DrawnWalls> sharedWallsAsDrawn(const AppState& s, int floor);
// The walls as drawn the state keeps for the floor's entries as they are now, without working
// them out: null where it keeps none for them.
std::shared_ptr<const DrawnWalls> keptWallsAsDrawn(const AppState& s, int floor);

// Said by a store or a delete after it wrote the floor's entries `changed` (any order; a stored
// entry lies past the floor's last entry before): brings the walls as drawn the state keeps up
// to date for the walls those entries touch, where they were those of the table before the
// change; an entry whose ends and code are as they were but whose other fields changed is taken
// as changed too. Where they were not (the table changed another way too, or nothing is kept
// for the floor), they are worked out anew, as after any other change. Gives the walls as drawn
// now.
std::shared_ptr<const DrawnWalls> keepWallsAsDrawnAfter(const AppState& s, int floor,
                                                        std::vector<int> changed);
// How many times the walls as drawn the state keeps were worked out from the whole table.
int wallsAsDrawnWorkedOut(const AppState& s);
// Hands the walls as drawn that `from` keeps to `to` (a copy of the set taken from it, or the
// state a copy was taken from) for every floor whose entries `to` holds as they were when those
// walls were worked out, so that a run on its own copy of an unchanged set does not work them
// out again. The two share them: a later change in either works out its own. Both states must be
// used by the calling thread alone.
void shareWallsAsDrawn(const AppState& from, const AppState& to);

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

// Gives the plan table room for `entries` elements a floor, keeping what it holds.
void growPlanEntries(AppState& s, int entries);

}  // namespace brak
