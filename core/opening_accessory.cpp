// The place of an opening's accessories: the outdoor side of its wall and the end its
// rain-shutter pocket stands at.
#include "core/opening_accessory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/element_attributes.h"
#include "core/wall_openings.h"

namespace brak {

namespace {

bool between(double v, double a, double b) {
    return std::min(a, b) <= v && v <= std::max(a, b);
}

// A triangle room holds Q when the line from its third corner C through Q meets the side A B at
// or beyond Q (bounds included; never at C itself), in double precision. (The room-number
// tool's test differs: single precision, and the crossing rounded for its bound against C.)
bool triangleRoomHolds(const AppState& s, int floor, int j, double qx, double qy) {
    const double ax = s.RoomElem(1, floor, j), ay = s.RoomElem(2, floor, j);
    const double bx = s.RoomElem(3, floor, j), by = s.RoomElem(4, floor, j);
    const double cx = s.RoomElem(6, floor, j), cy = s.RoomElem(7, floor, j);
    if (qx == cx && qy == cy) return false;
    const double a1 = by - ay, b1 = ax - bx, c1 = a1 * ax + b1 * ay;
    const double a2 = qy - cy, b2 = cx - qx, c2 = a2 * cx + b2 * cy;
    const double det = a1 * b2 - a2 * b1;
    if (det == 0) return false;
    const double ix = (b2 * c1 - b1 * c2) / det, iy = (a1 * c2 - a2 * c1) / det;
    return between(qx, cx, ix) && between(qy, cy, iy) && between(ix, ax, bx) && between(iy, ay, by);
}

// How far the full walls of the floor that lie in the opening's line reach on without a break
// beyond its end point (ex, ey) in the outward direction (vx, vy), stored units, as far as
// `upTo`: only the walls near the end point are looked at.
double wallReach(const DrawnWalls& drawn, double ex, double ey, double vx, double vy, double upTo) {
    struct Span {
        double from, to;
    };
    std::vector<Span> spans;
    std::vector<WallPiece> near;
    drawn.piecesNear(ex, ey, upTo + 3, near);
    for (const WallPiece& p : near) {
        auto off = [&](PlanPoint q) { return std::abs(-(q.x - ex) * vy + (q.y - ey) * vx); };
        if (off(p.a) > 1.5 || off(p.b) > 1.5) continue;
        const double ta = (p.a.x - ex) * vx + (p.a.y - ey) * vy,
                     tb = (p.b.x - ex) * vx + (p.b.y - ey) * vy;
        if (std::max(ta, tb) > 0) spans.push_back({std::min(ta, tb), std::max(ta, tb)});
    }
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.from < b.from; });
    double reach = 0;
    for (const Span& sp : spans) {
        if (sp.from > reach + 2) break;
        reach = std::max(reach, sp.to);
    }
    return std::min(reach, upTo);
}

}  // namespace

bool roomHolds(const AppState& s, int floor, int j, double x, double y) {
    if (s.RoomElem(8, floor, j) >= 10000) return triangleRoomHolds(s, floor, j, x, y);
    return s.RoomElem(1, floor, j) <= x && x <= s.RoomElem(3, floor, j) &&
           s.RoomElem(2, floor, j) <= y && y <= s.RoomElem(4, floor, j);
}

namespace {

bool countsIndoors(int kind) {
    return !(kind == 0 || kind == 6 || kind == 18 || std::abs(kind) > 100);
}

bool indoorsByScan(const AppState& s, int floor, double x, double y) {
    const int next = s.RoomElemNext(floor);
    for (int j = 1; j < next && j <= s.RoomElem.UBound(3); ++j) {
        if (!countsIndoors(s.RoomElem(5, floor, j))) continue;
        if (roomHolds(s, floor, j, x, y)) return true;
    }
    return false;
}

}  // namespace

// The indoor rooms of each floor in a grid of cells over their boxes, with the table values
// they were taken from. A grid once made is never changed: a state whose rooms change makes a
// new one, so that a grid can be shared with the copies of the state (shareIndoorRooms).
struct IndoorRoomsCache {
    struct Grid {
        std::vector<std::int16_t> from;  // the floor's next room and the fields of its rooms
        double left = 0, top = 0, right = -1, bottom = -1, cellWidth = 1, cellHeight = 1;
        int columns = 0, rows = 0;
        std::vector<int> cellStart;  // row by row, where each cell's rooms begin in cellRooms
        std::vector<int> cellRooms;

        int column(double x) const { return std::min(columns - 1, int((x - left) / cellWidth)); }
        int row(double y) const { return std::min(rows - 1, int((y - top) / cellHeight)); }
    };
    std::array<std::shared_ptr<const Grid>, kFloors + 1> floors;
};

namespace {

// The floor's next room and the fields of its rooms, handed to `visit` one by one until it
// answers false.
template <class Visit>
bool eachRoomValue(const AppState& s, int floor, Visit&& visit) {
    const int next = s.RoomElemNext(floor);
    const int last = std::min(next - 1, s.RoomElem.UBound(3));
    if (!visit(std::int16_t(next))) return false;
    for (int j = 1; j <= last; ++j)
        for (const Integer& e : s.RoomElem.entry(floor, j))
            if (!visit(std::int16_t(int(e)))) return false;
    return true;
}

std::vector<std::int16_t> roomValues(const AppState& s, int floor) {
    std::vector<std::int16_t> v;
    eachRoomValue(s, floor, [&](std::int16_t x) {
        v.push_back(x);
        return true;
    });
    return v;
}

// Whether the floor's rooms still hold `from` (roomValues as they were), compared in place.
bool holdsRooms(const AppState& s, int floor, const std::vector<std::int16_t>& from) {
    size_t at = 0;
    return eachRoomValue(s, floor,
                         [&](std::int16_t x) { return at < from.size() && from[at++] == x; }) &&
           at == from.size();
}

void buildRoomGrid(const AppState& s, int floor, IndoorRoomsCache::Grid& g) {
    struct Box {
        int j;
        double x0, y0, x1, y1;
    };
    std::vector<Box> boxes;
    const int next = s.RoomElemNext(floor);
    for (int j = 1; j < next && j <= s.RoomElem.UBound(3); ++j) {
        if (!countsIndoors(s.RoomElem(5, floor, j))) continue;
        auto v = [&](int field) { return double(s.RoomElem(field, floor, j)); };
        Box b{j, v(1), v(2), v(3), v(4)};
        if (v(8) >= 10000) {  // a triangle lies within the box of its corners
            b = {j, std::min({v(1), v(3), v(6)}), std::min({v(2), v(4), v(7)}),
                 std::max({v(1), v(3), v(6)}), std::max({v(2), v(4), v(7)})};
        } else if (b.x0 > b.x1 || b.y0 > b.y1) {
            continue;  // holds no point
        }
        boxes.push_back(b);
    }
    g.cellStart.clear();
    g.cellRooms.clear();
    g.columns = g.rows = 0;
    if (boxes.empty()) return;
    g.left = boxes[0].x0, g.top = boxes[0].y0, g.right = boxes[0].x1, g.bottom = boxes[0].y1;
    for (const Box& b : boxes) {
        g.left = std::min(g.left, b.x0), g.top = std::min(g.top, b.y0);
        g.right = std::max(g.right, b.x1), g.bottom = std::max(g.bottom, b.y1);
    }
    const int side = std::clamp(int(std::sqrt(double(boxes.size()))), 1, 64);
    g.columns = g.rows = side;
    g.cellWidth = std::max(1.0, (g.right - g.left) / side);
    g.cellHeight = std::max(1.0, (g.bottom - g.top) / side);
    std::vector<int> count(size_t(side) * side + 1, 0);
    auto each = [&](const Box& b, auto&& f) {
        for (int r = g.row(b.y0); r <= g.row(b.y1); ++r)
            for (int c = g.column(b.x0); c <= g.column(b.x1); ++c) f(size_t(r) * side + c);
    };
    for (const Box& b : boxes) each(b, [&](size_t cell) { ++count[cell + 1]; });
    for (size_t i = 1; i < count.size(); ++i) count[i] += count[i - 1];
    g.cellStart = count;
    g.cellRooms.resize(size_t(count.back()));
    for (const Box& b : boxes)
        each(b, [&](size_t cell) { g.cellRooms[size_t(count[cell]++)] = b.j; });
}

// The floor's grid of indoor rooms, worked out again when the room table has changed.
const IndoorRoomsCache::Grid& indoorRooms(const AppState& s, int floor) {
    auto& cache = s.WorkedOut.rooms;
    if (!cache) cache = std::make_shared<IndoorRoomsCache>();
    std::shared_ptr<const IndoorRoomsCache::Grid>& kept = cache->floors[size_t(floor)];
    const std::uint32_t bit = std::uint32_t(1) << (16 + floor);
    if (kept && (s.WorkedOut.steadyChecked & bit)) return *kept;
    if (!kept || !holdsRooms(s, floor, kept->from)) {
        auto g = std::make_shared<IndoorRoomsCache::Grid>();
        buildRoomGrid(s, floor, *g);
        g->from = roomValues(s, floor);
        kept = std::move(g);
    }
    s.WorkedOut.steadyChecked |= bit;
    return *kept;
}

}  // namespace

bool indoorsAt(const AppState& s, int floor, double x, double y) {
    // Outside a steady stretch, checking a kept grid would cost what the scan costs.
    if (s.WorkedOut.steady <= 0 || floor < 1 || floor > kFloors || s.RoomElem.rank() != 3 ||
        floor < s.RoomElem.LBound(2) || floor > s.RoomElem.UBound(2))
        return indoorsByScan(s, floor, x, y);
    const IndoorRoomsCache::Grid& g = indoorRooms(s, floor);
    if (g.columns == 0 || !(x >= g.left && x <= g.right && y >= g.top && y <= g.bottom))
        return false;
    const size_t cell = size_t(g.row(y)) * size_t(g.columns) + size_t(g.column(x));
    for (int k = g.cellStart[cell]; k < g.cellStart[cell + 1]; ++k)
        if (roomHolds(s, floor, g.cellRooms[size_t(k)], x, y)) return true;
    return false;
}

void shareIndoorRooms(const AppState& from, const AppState& to) {
    const auto& given = from.WorkedOut.rooms;
    if (!given || &from == &to) return;
    auto& cache = to.WorkedOut.rooms;
    if (!cache) cache = std::make_shared<IndoorRoomsCache>();
    for (int floor = 1; floor <= kFloors; ++floor) {
        const std::shared_ptr<const IndoorRoomsCache::Grid>& g = given->floors[size_t(floor)];
        if (!g || cache->floors[size_t(floor)] == g) continue;
        cache->floors[size_t(floor)] = g;
        to.WorkedOut.steadyChecked &= ~(std::uint32_t(1) << (16 + floor));  // to be checked
    }
}

AccessoryPlace accessoryPlace(const AppState& s, int floor, int element) {
    AccessoryPlace place;
    const double x1 = s.PlanElem(1, floor, element), y1 = s.PlanElem(2, floor, element);
    const double x2 = s.PlanElem(3, floor, element), y2 = s.PlanElem(4, floor, element);
    const double len = std::hypot(x2 - x1, y2 - y1);
    if (len == 0) return place;
    const double ux = (x2 - x1) / len, uy = (y2 - y1) / len;
    const double nx = -uy, ny = ux;  // the right of the direction on screen
    const int code = s.PlanElem(5, floor, element), attribute = s.PlanElem(6, floor, element);
    const int box = attr::rainShutterBox(attr::accessorySet(attribute));

    // The outside: the side without a room, else the side the stored room side gives. That
    // side is taken as the rooms' side of the fittings step: the −x side of an upright
    // opening, the side of larger y of any other.
    const double d = isBayWindowVariant(code % 1000) ? 340 : 100;
    const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    const bool right = indoorsAt(s, floor, mx + d * nx, my + d * ny);
    const bool left = indoorsAt(s, floor, mx - d * nx, my - d * ny);
    double ox, oy;
    if (right != left) {
        ox = right ? -nx : nx, oy = right ? -ny : ny;
    } else {
        const int roomSide =
            box != 0 ? (box == 2 || box == 3 ? 1 : 0) : attr::paletteDigit(attribute);
        double qx = x1 == x2 ? -1 : nx, qy = x1 == x2 ? 0 : ny;
        if (x1 != x2 && qy < 0) qx = -qx, qy = -qy;
        ox = roomSide == 1 ? -qx : qx, oy = roomSide == 1 ? -qy : qy;
    }
    place.outX = ox, place.outY = oy;
    if (box == 0) return place;

    // The pocket's end: 左雨戸 (kinds 1 and 3) on the left of one who faces the wall from outside.
    place.pocket = true;
    const double lx = -oy, ly = ox;
    const bool leftPocket = box == 1 || box == 3;
    const double along1 = x1 * lx + y1 * ly, along2 = x2 * lx + y2 * ly;
    place.atSecond = leftPocket ? along2 > along1 : along2 < along1;
    const std::shared_ptr<const DrawnWalls> drawn = sharedWallsAsDrawn(s, floor);
    auto fitsAt = [&](bool second) {
        const double ex = second ? x2 : x1, ey = second ? y2 : y1;
        const double vx = second ? ux : -ux, vy = second ? uy : -uy;
        return wallReach(*drawn, ex, ey, vx, vy, kPocketReach) >= kPocketReach - 1;
    };
    if (!fitsAt(place.atSecond)) {
        if (fitsAt(!place.atSecond))
            place.atSecond = !place.atSecond;
        else
            place.fits = false;
    }
    return place;
}

}  // namespace brak
