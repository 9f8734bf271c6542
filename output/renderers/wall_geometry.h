// The hollow-wall outlines and the RC columns cut back at walls, as geometry in stored tenths:
// the walls and RC columns of a floor, every wall's two faces mitred at junctions, capped at
// free ends and trimmed at RC columns, and what remains of an RC column's outline where walls
// run into it. The plan plot and the DXF/SXF export draw the result; where the lines of every
// wall and opening end in the other wall styles is render/wall_ends.h.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/app_state.h"
#include "render/wall_ends.h"

namespace brak {

// A point of the plot in sheet units.
struct Pt {
    double x = 0, y = 0;
};

struct IntSegment {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const IntSegment&) const = default;
};

struct CollectedWall {
    int x1, y1, x2, y2;
    int index;  // the plan element
    bool operator==(const CollectedWall&) const = default;
};
// A square RC column (code 16) as its box corners, a round one (17) as centre and radius.
struct CollectedRcColumn {
    int code;
    int x1, y1, x2, y2;
    bool operator==(const CollectedRcColumn&) const = default;
};
struct FloorWalls {
    std::vector<CollectedWall> walls;          // at most 500
    std::vector<CollectedRcColumn> rcColumns;  // at most 200
    // The two long sides of every wall's box as the RC cut-backs test them, for the box half
    // width `sidesWidth`: made at the floor's first RC column and kept for the others.
    mutable std::vector<std::array<IntSegment, 2>> sides;
    // The box (x1, y1)-(x2, y2) around the four end points of each wall's two sides, made
    // with them, so that a column far from a wall passes it by at once.
    mutable std::vector<IntSegment> sideBounds;
    // The walls by where their side boxes lie, made with them: a grid of cells over the
    // floor's side boxes, cell c listing in wall order the walls at
    // nearWalls[nearStarts[c]] up to nearWalls[nearStarts[c + 1]], so that an RC column looks
    // only at the walls of the cells its own box reaches.
    struct Grid {
        long long x0 = 0, y0 = 0, cell = 1;
        int cells = 0;  // per side; none without walls
        std::vector<int> starts, walls;
    };
    mutable Grid sideGrid;
    mutable int sidesWidth = -1;
};

// The walls (code Mod 100 = 1) and RC columns (16, 17) of a floor, in element order.
FloorWalls WallCollect(const AppState& d, int floor);

// The outline lines of every collected wall, in the order they are drawn: per wall the cap of
// a free start, the cap of a free end, the face from start point 1, the face from start
// point 2; each trimmed at the RC columns (lines of zero length left out). `halfWall` is half
// the wall thickness in canvas units.
std::vector<IntSegment> wallOutlines(const FloorWalls& f, double halfWall);

// wallOutlines of the floor's collected walls `f` (WallCollect of `floor` of `d`), kept beside
// the state's tables for the next drawing of the same walls and RC columns at the same
// thickness (the plot and the export drawing the floor again from the same set).
const std::vector<IntSegment>& keptWallOutlines(const AppState& d, int floor, const FloorWalls& f,
                                                double halfWall);
// Has `to` start from the outlines that `from` keeps (a run's copy from the open set, or the
// set from its copy after the run); each is checked against the walls it is asked for. Both
// states must be used by the calling thread alone.
void shareWallOutlines(const AppState& from, const AppState& to);

// What remains of a square RC column at (cx, cy) with half width b and half depth c (canvas
// units) once every collected wall has cut it: the pieces of its box edges.
std::vector<IntSegment> RcSquareCut(const FloorWalls& f, int cx, int cy, double b, double c,
                                    double halfWall);

// The arcs that remain of a round RC column of radius b about (cx, cy): intervals (from, to)
// in radians in plan orientation (y downwards); a removed arc is (0, 0).
struct ArcInterval {
    double from, to;
};
std::vector<ArcInterval> RcRoundCut(const FloorWalls& f, int cx, int cy, double b, double halfWall);

// The 和室 (rooms of kind 2) of a floor by where they lie, with the corners the room test reads:
// a wall's probes beside it are tried against the rooms whose box holds them, not against every
// room of the floor.
class WashitsuRooms {
  public:
    // Rooms 1 to `last` of the floor.
    WashitsuRooms(const AppState& d, int floor, int last);
    // Whether (x, y) lies in one of the 和室: a rectangle from its first corner to its second
    // (bounds included), a triangle by triangleHolds with its third point.
    bool holds(double x, double y) const;

  private:
    struct Room {
        double x1, y1, x2, y2, x3, y3;
        bool triangle;
        bool holds(double x, double y) const;
    };
    // A grid of 64 × 64 cells over the stored coordinates; a point beyond it is in its edge cell.
    static constexpr int kCells = 64, kCellSize = 1024, kOrigin = -32768;
    static int along(double v);  // the cell's column of an x, or its row of a y
    static int cellOf(double x, double y) { return along(y) * kCells + along(x); }
    std::vector<Room> rooms_;  // the 和室 in table order
    std::vector<int> starts_;  // cell c's rooms are cellRooms_[starts_[c]] up to [starts_[c + 1]]
    std::vector<int> cellRooms_;  // places in rooms_
};

// The triangle test of the rooms: (px, py) lies in the triangle v1 v2 v3 when the line from v3
// through it meets the side v1 v2 at or beyond it (bounds included; never at v3 itself).
bool triangleHolds(double px, double py, double v1x, double v1y, double v2x, double v2y, double v3x,
                   double v3y);

}  // namespace brak
