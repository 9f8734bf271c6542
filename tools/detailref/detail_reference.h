// An independent reference for the detailed plan: what every floor's detailed plan must draw,
// made straight from the stored plan and room tables (the walls, waist walls, openings and
// columns as entered, the rooms as entered), and a judge of every line the detailed plan draws
// against it. The walls are bands of the wall thickness; an opening takes the stretch of the wall
// it lies on but for half a thickness at an end where a wall or a column meets it (the jamb; to
// where its axis leaves the square of a 柱 it meets at a slant), and up to the joint where
// another opening is laid on in line with nothing else there; corners are mitred, a free end
// reaches half a thickness beyond its point. Every stretch of the solid's outline must be drawn:
// faces toward a room or the outside, jambs toward an opening; but not a side running along
// another opening's axis inside its core (a jamb piece reaching into the frame of a door laid
// across its end), which that opening's figure draws. Openings laid end to end meet at their
// joint with no wall face across it.
// Along each face toward a room the finish lines 22 and 45 mm out, toward the outside 37 and
// 45 mm out, along a Japanese room's face 22 and 30 mm in, a closet's 19 mm in; each stretch of
// a face by the room beside it, where two rooms meet along one face (and a line from such a
// side's inner finish line to its face, where the room changes, closes that finish). Rooms are told
// by a flood of the plan between the walls, so a room counts only inside the walls that bound
// it. Each opening draws its figure along its length. A line inside the solid must be a member
// across it (a stud, an end member, a jamb) or an inner finish line; a line inside a column's
// square one of its edges or diagonals; a line in a room or outside a finish line, a cap across
// the finish, a column's finish, an opening's figure or a room's mark. What is missing or extra
// is judged by its length on paper at the drawing's scale.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/app_state.h"

namespace detailref {

// The plan set `name` saved in `folder`, read into a fresh state as the set loader reads it
// (its module as the loader takes it); nothing when a file of it is refused or cannot be read.
std::optional<brak::AppState> storedPlan(const std::string& folder, const std::string& name);

// A line of the detailed plan in stored units (ten to a canvas unit): its kind as the detailed
// plan holds it (1 solid, 2 dotted, 3 dash-dot; a box is given as its four sides).
struct DrawnLine {
    double x1, y1, x2, y2;
    int kind = 1;
};

// An element of the detailed plan as its table holds it: x1, y1, x2, y2 and its kind.
using Element = std::array<int, 5>;
// The elements of `floor` in `detail`'s DrawElem.
std::vector<Element> floorElements(const brak::AppState& detail, int floor);
// The elements of a list written one a line, "x1 y1 x2 y2 kind" (detailrender --elements);
// nothing when the file cannot be read or a line is not of that form.
std::optional<std::vector<Element>> readElementList(const std::string& path);

// The lines of the elements (arcs and texts left out), a box as its four sides.
std::vector<DrawnLine> linesOf(const std::vector<Element>& elements);
// The arcs and circles of the elements as their centres and radii (stored units).
struct DrawnArc {
    double cx, cy, r;
};
std::vector<DrawnArc> arcsOf(const std::vector<Element>& elements);
// The same of `floor` of the detailed plan in `detail`'s DrawElem.
std::vector<DrawnLine> floorLines(const brak::AppState& detail, int floor);
std::vector<DrawnArc> floorArcs(const brak::AppState& detail, int floor);

struct Options {
    int scale = 50;        // the drawing's scale, 1 : scale
    double paperMm = 0.3;  // the least length on paper of a piece judged missing or extra
};

// A piece the reference misses in the drawing or the drawing draws beyond it, stored units.
struct Piece {
    std::string what;
    double x1, y1, x2, y2;
    double paperMm = 0;  // its length on paper at the drawing's scale
};

struct FloorReport {
    int lines = 0;          // lines of the detailed plan judged
    int bayLines = 0;       // of them, lines within a bay window's box
    double drawnMm = 0;     // their length on paper
    double requiredMm = 0;  // the length on paper of what the reference requires
    double coveredMm = 0;   // of which the drawing draws
    // The same by what is required ("a face", "a mat" …): the length on paper and how much of
    // it the drawing draws.
    std::map<std::string, std::pair<double, double>> requiredByWhat;
    std::vector<Piece> missing, extra;
    bool clean() const { return missing.empty() && extra.empty(); }
};

// Judges the detailed plan's lines of `floor` against the reference made from `plan`'s tables
// (the set as saved: walls as entered).
FloorReport compareFloor(const brak::AppState& plan, int floor, const std::vector<DrawnLine>& drawn,
                         const std::vector<DrawnArc>& arcs, const Options& options = {});

// The differences of a floor counted by their kind: "missing WHAT" or "extra WHAT".
std::map<std::string, int> tally(const FloorReport& report);

// The differences a file lists as known, by "HOUSE FLOOR missing|extra WHAT": one a line,
// "HOUSE FLOOR missing|extra COUNT WHAT | why", '#' starting a comment line. Nothing when the
// file cannot be read or a line is not of that form (`error` then says which).
std::optional<std::map<std::string, int>> readKnownDifferences(const std::string& path,
                                                               std::string* error = nullptr);

}  // namespace detailref
