// The house corpus: varied detached houses entered as a designer enters them, through the click
// road of the house builder, on the drawing window's grid. Each house is made from a few choices
// (module, plan shape, floors, set-backs, roof kinds, lean-to or penetrating lower roofs, bay
// window, columns) so that between them the corpus holds rectangles, L, T and U plans, one to
// three floors with upper floors set back on one or two sides, hip, gable and lean-to roofs and
// their combinations with valleys, bay windows, porches with columns, balconies, closets,
// stairs, every opening kind and fittings on every side. Four more houses hold a lean-to against
// a lower wall that runs on beside it, an upper floor over an L with a hip over each arm, a
// ridge running out of the wall of the floor above, a bay window upstairs and a balcony set into
// the house with a column on its corner.
#pragma once

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "project/drawing_save.h"
#include "tools/common/detail_corpus.h"
#include "tools/common/house_builder.h"
#include "tools/common/sample_house.h"

namespace tools {

namespace corpus_detail {

struct Rect {
    int x0, y0, x1, y1;
};

}  // namespace corpus_detail

struct CorpusHouse {
    int number = 0;               // 1 … : the set is named "Cnn"
    int module = 1820;            // 1820, 1910 or 2000 mm
    char shape = 'R';             // R rectangle, L, T, U
    int floors = 1;               // 1 … 3
    int width = 9, depth = 7;     // the main block in grid steps (half modules)
    int setLeft = 0, setTop = 0;  // the set-back of each upper floor from the floor below
    int topRoof = 0;              // 0 hip, 1 gable along x, 2 gable along y
    bool leanTo = false;   // lean-to roofs over the set-back strips (else a lower roof under)
    bool bay = false;      // a bay window in the west wall of floor 1
    bool columns = false;  // columns at the main block's corners
    // The outer walls, the partition and the walls to the wings drawn through from corner to
    // corner and the openings laid on them, as a user draws them (else the walls are entered in
    // pieces between the openings).
    bool wallsThrough = false;
    int twin = 0;  // the house whose openings, fittings, rooms and roofs this one repeats
    // Choices of the later houses; as they are by default, they leave the first 36 alone.
    std::vector<corpus_detail::Rect> upper;  // the blocks of floors 2, 3 … in place of set-backs
    int bayFloor = 1;                        // the floor in whose west wall the bay window lies
    int upperWing = -1;  // the wing that floor 2 covers too, under a hip of its own over that arm
    bool inset = false;  // floor 2's south-east corner a balcony set into the house, a column
                         // on its corner
    // A house entered by a function of its own in place of the choices above.
    void (*enter)(HouseBuilder&) = nullptr;
    std::string name() const {
        char b[8];
        std::snprintf(b, sizeof b, "C%02d", number);
        return b;
    }
};

// The houses after the first 36: a T at 1820 whose upper floor stands over the west half, flush
// with the north wall, and a lean-to over the east half up to its east wall; a U at 2000 on
// three floors, floor 2 over the main block and the west wing under a hip each, floor 3 over
// the west part of floor 2 with floor 2's ridge running out of its wall, a bay window and a
// balcony set into floor 2; an L at 1910 whose upper floor, set back from the north over a
// lean-to, covers the wing too under a hip of its own, with a bay window upstairs; a long
// rectangle at 1820 on three floors, each upper floor standing in the hip of the floor below,
// floor 2's ridge running out of floor 3's wall, with a balcony set into floor 2.
inline std::vector<CorpusHouse> laterCorpusHouses() {
    using corpus_detail::Rect;
    return {{.number = 37,
             .module = 1820,
             .shape = 'T',
             .floors = 2,
             .width = 10,
             .depth = 7,
             .leanTo = true,
             .bay = true,
             .upper = {Rect{0, 0, 5, 7}},
             .bayFloor = 2},
            {.number = 38,
             .module = 2000,
             .shape = 'U',
             .floors = 3,
             .width = 10,
             .depth = 7,
             .bay = true,
             .columns = true,
             .upper = {Rect{0, 0, 10, 7}, Rect{0, 0, 6, 7}},
             .bayFloor = 2,
             .upperWing = 0,
             .inset = true},
            {.number = 39,
             .module = 1910,
             .shape = 'L',
             .floors = 2,
             .width = 9,
             .depth = 8,
             .leanTo = true,
             .bay = true,
             .upper = {Rect{0, 2, 9, 8}},
             .bayFloor = 2,
             .upperWing = 0},
            {.number = 40,
             .module = 1820,
             .shape = 'R',
             .floors = 3,
             .width = 12,
             .depth = 7,
             .bay = true,
             .columns = true,
             .upper = {Rect{2, 0, 12, 7}, Rect{2, 0, 7, 7}},
             .inset = true}};
}

namespace corpus_detail {

// A window (引違い ２枚戸) between a and b with its fitting.
inline void windowWithFitting(HouseBuilder& b, GridPoint a, GridPoint c, int heightMm) {
    b.slidingDoor(0, a, c);
    b.fittingMode(b.app().s.CurFloor);
    b.external(a, c, {heightMm, 1800, {brak::kInsectScreen}});
    b.planMode(b.app().s.CurFloor);
}

// The entrance door (玄関ドア) between a and c, opening towards `side`, with its fitting.
inline void entranceDoor(HouseBuilder& b, GridPoint a, GridPoint c, GridPoint side) {
    b.opening(2, a, c, side);
    b.fittingMode(1);
    b.registered(brak::kClassEntrance, 1, a, c, 2200, 2080);
    b.planMode(1);
}

// C45: an L of 5 × 4 modules at 1820, its notch at the north-east, outer walls 柱+壁+柱 drawn
// corner to corner, two partitions meeting them in T junctions, six windows (one beside a T
// junction), the entrance door and a door in a partition laid on them. Floor 2 of 3 × 3 modules
// over the west part under a gable along x: a bay window in its west wall on a corrected outer wall
// (補正外壁) with bay walls for its sides, and a balcony a module deep on the south over floor 1,
// without a roof, behind waist walls with a column at each outer corner. A lean-to over floor 1's
// east part rises to floor 2's east wall and runs on beside the balcony.
inline void enterBalconyBayHouse(HouseBuilder& b) {
    const int ox = 22, oy = 12;
    auto P = [&](int x, int y) { return GridPoint{ox + x, oy + y}; };
    b.planMode(1);
    b.wallRing(1, {P(0, 0), P(6, 0), P(6, 2), P(10, 2), P(10, 8), P(0, 8)});
    b.wall(0, P(4, 0), P(4, 8));
    b.wall(0, P(4, 4), P(10, 4));
    windowWithFitting(b, P(1, 0), P(3, 0), 1100);
    windowWithFitting(b, P(7, 2), P(9, 2), 1100);
    windowWithFitting(b, P(10, 4), P(10, 6), 1100);  // beside the partition's T junction
    windowWithFitting(b, P(1, 8), P(3, 8), 1800);
    windowWithFitting(b, P(7, 8), P(9, 8), 1800);
    windowWithFitting(b, P(0, 2), P(0, 4), 1100);
    entranceDoor(b, P(5, 8), P(6, 8), P(5, 7));
    b.opening(0, P(4, 5), P(4, 6), P(3, 5));  // 片引戸 in the partition
    b.fittingMode(1);
    b.registered(brak::kClassInternal, 7, P(4, 5), P(4, 6));
    b.planMode(2);
    b.wallRing(1, {P(0, 0), P(6, 0), P(6, 6), P(0, 6)});
    b.bayOnCorrectedWall(P(0, 2), P(0, 4), P(-1, 2), P(-1, 4));
    b.wall(4, P(0, 6), P(0, 8));  // 腰壁
    b.wall(4, P(0, 8), P(6, 8));
    b.wall(4, P(6, 8), P(6, 6));
    b.column(0, P(0, 8));
    b.column(0, P(6, 8));
    windowWithFitting(b, P(2, 0), P(4, 0), 1100);
    windowWithFitting(b, P(2, 6), P(4, 6), 1800);
    b.fittingMode(2);
    b.external(P(-1, 2), P(-1, 4), {900, 1800, {brak::kInsectScreen}});
    b.roomMode(1);
    b.room(0, P(0, 0), P(4, 4));  // 和室
    b.room(1, P(0, 4), P(4, 8));  // 洋室
    b.room(3, P(4, 0), P(6, 2));  // 押入
    b.room(1, P(4, 2), P(10, 4));
    b.room(2, P(4, 4), P(10, 8));  // 台所
    b.roomMode(2);
    b.room(1, P(0, 0), P(6, 6));
    b.room(18, P(-1, 2), P(0, 4));  // 出窓
    b.room(16, P(0, 6), P(6, 8));   // ﾍﾞﾗﾝﾀﾞ
    b.roofMode(2);
    b.bulkRoof(1, P(0, 0), P(6, 6));
    b.roofMode(1);
    b.eaveFace({P(6, 1), P(11, 1), P(11, 9), P(6, 9)}, P(11, 2), P(11, 3));
    b.leaveMode();
}

// C46: a rectangle of 6 × 3 modules at 1820 on two floors, floor 2 over the west five modules
// under a hip, a lean-to over the rest rising to its east wall. In front of the south wall a
// porch two modules wide on two columns, the entrance door behind it, and over the porch a
// balcony of floor 2 without a roof, behind waist walls over the porch's front and sides.
inline void enterPorchBalconyHouse(HouseBuilder& b) {
    const int ox = 22, oy = 12;
    auto P = [&](int x, int y) { return GridPoint{ox + x, oy + y}; };
    b.planMode(1);
    b.wallRing(1, {P(0, 0), P(12, 0), P(12, 6), P(0, 6)});
    b.wall(0, P(6, 0), P(6, 6));
    windowWithFitting(b, P(1, 0), P(3, 0), 1100);
    windowWithFitting(b, P(8, 0), P(10, 0), 1100);
    windowWithFitting(b, P(1, 6), P(3, 6), 1800);
    windowWithFitting(b, P(9, 6), P(11, 6), 1800);
    entranceDoor(b, P(5, 6), P(6, 6), P(5, 5));
    b.column(0, P(4, 8));
    b.column(0, P(8, 8));
    b.planMode(2);
    b.wallRing(1, {P(0, 0), P(10, 0), P(10, 6), P(0, 6)});
    windowWithFitting(b, P(2, 0), P(4, 0), 1100);
    windowWithFitting(b, P(5, 6), P(7, 6), 1800);
    b.wall(4, P(4, 6), P(4, 8));  // 腰壁
    b.wall(4, P(4, 8), P(8, 8));
    b.wall(4, P(8, 8), P(8, 6));
    b.roomMode(1);
    b.room(1, P(0, 0), P(6, 6));
    b.room(2, P(6, 0), P(12, 6));
    b.room(5, P(4, 6), P(8, 8));  // ポーチ
    b.roomMode(2);
    b.room(1, P(0, 0), P(5, 6));
    b.room(1, P(5, 0), P(10, 6));
    b.room(16, P(4, 6), P(8, 8));  // ﾍﾞﾗﾝﾀﾞ
    b.roofMode(2);
    b.bulkRoof(0, P(0, 0), P(10, 6));
    b.roofMode(1);
    b.eaveFace({P(10, -1), P(13, -1), P(13, 7), P(10, 7)}, P(13, 0), P(13, 1));
    b.leaveMode();
}

}  // namespace corpus_detail
}  // namespace tools

#include "tools/common/corpus_elevation_houses.h"

namespace tools {

// Houses entered with their walls drawn through, from C41 on: twins of C05 (L, one floor), C19
// (T, two floors), C30 (L, three floors) and C36 (U, three floors), appended to `out`, which
// holds C01 … C36 first.
inline void appendWallsThroughHouses(std::vector<CorpusHouse>& out) {
    int number = 41;
    for (int twin : {5, 19, 30, 36}) {
        CorpusHouse h = out[size_t(twin - 1)];
        h.number = number++;
        h.twin = twin;
        h.wallsThrough = true;
        out.push_back(h);
    }
}

// The corpus: 36 houses, every module with every plan shape at one, two and three floors, the
// later houses C37 … C40, the houses with their walls drawn through (C41 … C44), those entered
// by functions of their own (C45 … C51) and the houses of the detailed plan's corners (C60 …).
inline std::vector<CorpusHouse> corpusHouses() {
    std::vector<CorpusHouse> out;
    static const int kModules[3] = {1820, 1910, 2000};
    static const char kShapes[4] = {'R', 'L', 'T', 'U'};
    for (int n = 0; n < 36; ++n) {
        CorpusHouse h;
        h.number = n + 1;
        h.module = kModules[n % 3];
        h.shape = kShapes[(n / 3) % 4];
        h.floors = 1 + n / 12;
        h.width = h.floors == 3 ? 10 : 9 + n % 2;
        h.depth = 7 + (n / 2) % 2;
        static const int kSets[4][2] = {{2, 0}, {0, 2}, {2, 1}, {0, 1}};
        h.setLeft = kSets[n % 4][0];
        h.setTop = kSets[n % 4][1];
        h.topRoof = (n / 4) % 3;
        h.leanTo = n % 2 == 0;
        h.bay = n % 3 != 2;
        h.columns = n % 2 == 1;
        out.push_back(h);
    }
    for (const CorpusHouse& h : laterCorpusHouses()) out.push_back(h);
    appendWallsThroughHouses(out);
    // Entered from corner to corner by functions of their own: a balcony with corner columns, a
    // bay upstairs and a lean-to against the upper floor; a porch under a balcony; the houses of
    // corpus_elevation_houses.h; and those of detail_corpus.h.
    std::vector<OwnCorpusHouse> own = {
        {45, 1820, 2, &corpus_detail::enterBalconyBayHouse},
        {46, 1820, 2, &corpus_detail::enterPorchBalconyHouse},
        {47, 1820, 2, &corpus_detail::enterFirstDayHipHouse},
        {48, 1910, 2, &corpus_detail::enterLeanToLHouse},
        {49, 2000, 1, &corpus_detail::enterChamferedLdkHouse},
        {50, 1820, 2, &corpus_detail::enterInsetBalconyLeanToHouse},
        {51, 1910, 1, &corpus_detail::enterFreePorchColumnHouse}};
    for (const OwnCorpusHouse& e : detailCorpusEntries()) own.push_back(e);
    for (const OwnCorpusHouse& e : own) {
        CorpusHouse h;
        h.number = e.number;
        h.module = e.module;
        h.floors = e.floors;
        h.wallsThrough = true;
        h.enter = e.enter;
        out.push_back(h);
    }
    return out;
}

// The corpus house named "Cnn".
inline CorpusHouse corpusHouse(int number) {
    for (const CorpusHouse& h : corpusHouses())
        if (h.number == number) return h;
    return {};
}

namespace corpus_detail {

struct Seg {
    GridPoint a, b;
};
// Where an opening's fitting comes from.
enum Fit { kNoFit, kExternal, kInternal, kEntrance, kSidePanel };
struct Opening {
    int row, entry;  // the tool row (3 引違戸入力, 4 建具入力) and its list entry
    Seg s;
    GridPoint side;
    Fit fit = kNoFit;
    ExternalFitting ext;
    int number = 0;
    bool shoji = false;
};
struct RoomAt {
    int listIndex;
    Rect r;
};
struct StairAt {
    int kind;
    GridPoint a, b, depth;
};
struct FloorPlan {
    std::vector<std::pair<int, Seg>> walls;  // 壁入力 entry, segment
    std::vector<Opening> openings;
    std::vector<std::pair<int, GridPoint>> columns;
    std::vector<RoomAt> rooms;
    std::vector<StairAt> stairs;
};

// One straight run of the outer outline: cells [a, b) along x (horizontal) or y at the line
// `at`, with its outward side (+1 towards greater coordinates).
struct Run {
    bool horizontal;
    int at, a, b, out;
    int ox = 0, oy = 0;  // the grid node of the house's local origin
};

inline std::vector<Run> outlineRuns(const std::vector<Rect>& pieces, int ox, int oy) {
    std::set<std::pair<int, int>> cells;
    int lo = 1 << 20, hi = -(1 << 20);
    for (const Rect& r : pieces)
        for (int x = r.x0; x < r.x1; ++x)
            for (int y = r.y0; y < r.y1; ++y) {
                cells.insert({x, y});
                lo = std::min({lo, x, y});
                hi = std::max({hi, x, y});
            }
    auto in = [&](int x, int y) { return cells.count({x, y}) > 0; };
    std::vector<Run> runs;
    for (int horizontal = 1; horizontal >= 0; --horizontal)
        for (int at = lo; at <= hi + 1; ++at)
            for (int out : {-1, 1}) {
                int start = 0;
                bool open = false;
                for (int t = lo - 1; t <= hi + 1; ++t) {
                    // The cell inside the line and the one outside it.
                    const int inner = out < 0 ? at : at - 1, outer = out < 0 ? at - 1 : at;
                    const bool edge =
                        horizontal ? in(t, inner) && !in(t, outer) : in(inner, t) && !in(outer, t);
                    if (edge && !open) start = t, open = true;
                    if (!edge && open) {
                        runs.push_back({horizontal != 0, at, start, t, out, ox, oy});
                        open = false;
                    }
                }
            }
    return runs;
}

inline GridPoint along(const Run& r, int t) {
    return r.horizontal ? GridPoint{r.ox + t, r.oy + r.at} : GridPoint{r.ox + r.at, r.oy + t};
}
// A node one step inside the outline from the run's point t.
inline GridPoint inward(const Run& r, int t) {
    GridPoint p = along(r, t);
    (r.horizontal ? p.j : p.i) -= r.out;
    return p;
}

// Fills the runs of a floor's outline with walls and openings around the reserved spans: walls
// in pieces between the openings, or one wall through each run with the openings laid on it.
struct Filler {
    FloorPlan& plan;
    int floor;
    int& turn;  // cycles the opening kinds through the corpus house
    bool through = false;
    void wall(const Run& r, int a, int b) {
        if (b > a && !through) plan.walls.push_back({0, {along(r, a), along(r, b)}});
    }
    Opening windowAt(const Run& r, int a, int width) {
        // Windows of two steps, doors and windows of one; doors only on the ground floor.
        static const int kWide[6][2] = {{3, 0}, {3, 1}, {3, 2}, {4, 4}, {4, 5}, {3, 0}};
        static const int kNarrow[6][2] = {{4, 0}, {4, 1}, {4, 2}, {4, 4}, {3, 0}, {4, 3}};
        const int k = turn++ % 6;
        int row = width >= 2 ? kWide[k][0] : kNarrow[k][0];
        int entry = width >= 2 ? kWide[k][1] : kNarrow[k][1];
        if (floor > 1 && row == 4 && entry <= 3) row = 3, entry = 0;
        Opening o{row, entry, {along(r, a), along(r, a + width)}, inward(r, a), kNoFit, {},
                  0,   false};
        static const std::vector<int> kSets[8] = {{},
                                                  {kInsect()},
                                                  {kInsect(), brak::kGrille},
                                                  {brak::kShutterLeft},
                                                  {kInsect(), brak::kShutterRight},
                                                  {brak::kShutterLinked},
                                                  {brak::kShutterRoller},
                                                  {brak::kHandrail}};
        const bool fixOrSliding = row == 3 || (row == 4 && entry == 4);
        if (fixOrSliding && k != 5) {
            o.fit = kExternal;
            o.ext = ExternalFitting{row == 3 && width >= 2 ? 1100 : 1800, 1800,
                                    kSets[size_t(turn % 8)]};
        } else if (row == 4 && entry <= 3 && turn % 2 == 0) {
            o.fit = kEntrance;
            o.number = 4;
        }
        return o;
    }
    static int kInsect() { return brak::kInsectScreen; }
    void free(const Run& r, int a, int b) {
        while (b - a >= 4) {
            wall(r, a, a + 1);
            plan.openings.push_back(windowAt(r, a + 1, 2));
            a += 3;
            if (b - a < 4) break;
        }
        if (b - a == 3) {
            wall(r, a, a + 1);
            plan.openings.push_back(windowAt(r, a + 1, 1));
            wall(r, a + 2, b);
        } else {
            wall(r, a, b);
        }
    }
    // `reserved`: spans [a, b) of this run that hold features entered separately.
    void run(const Run& r, std::vector<std::pair<int, int>> reserved) {
        if (through) plan.walls.push_back({0, {along(r, r.a), along(r, r.b)}});
        std::sort(reserved.begin(), reserved.end());
        int t = r.a;
        for (auto [a, b] : reserved) {
            if (b <= r.a || a >= r.b) continue;
            free(r, t, std::max(t, a));
            t = std::max(t, b);
        }
        free(r, t, r.b);
    }
};

}  // namespace corpus_detail

// Enters corpus house `h` through the builder: each floor's walls and openings, its columns,
// rooms and stairs, the fittings, then the roofs from the top floor down.
inline void enterCorpusHouse(HouseBuilder& b, const CorpusHouse& house) {
    using namespace corpus_detail;
    if (house.enter) {
        house.enter(b);
        return;
    }
    // The number picks the opening kinds, fittings, rooms and roofs: a twin's are its twin's.
    CorpusHouse h = house;
    if (h.twin) h.number = h.twin;
    const int ox = 22, oy = 12;  // the house's north-west corner on the grid
    const int W = h.width, H = h.depth;
    auto P = [&](int x, int y) { return GridPoint{ox + x, oy + y}; };
    auto R = [&](int x0, int y0, int x1, int y1) { return Rect{x0, y0, x1, y1}; };

    // Floor footprints: the main block and its wings, then each upper floor set back.
    std::vector<Rect> wings;
    if (h.shape == 'L') wings.push_back(R(W, H - 4, W + 3, H));
    if (h.shape == 'T') wings.push_back(R(W - 4, H, W - 1, H + 3));
    if (h.shape == 'U') {
        wings.push_back(R(0, H, 2, H + 3));
        wings.push_back(R(W - 3, H, W, H + 3));
    }
    std::vector<Rect> mains{R(0, 0, W, H)};
    for (int f = 2; f <= h.floors; ++f) {
        Rect m = mains.back();
        m.x0 += h.setLeft + (f == 3 ? 2 : 0);
        m.y0 += h.setTop;
        if (size_t(f - 2) < h.upper.size()) m = h.upper[size_t(f - 2)];
        mains.push_back(m);
    }
    // The wing floor 2 covers too, and the arm of floor 2's L it makes with the main block.
    const bool upperWing = h.floors >= 2 && h.upperWing >= 0 && size_t(h.upperWing) < wings.size();
    Rect arm{};
    if (upperWing) {
        const Rect g = wings[size_t(h.upperWing)];
        arm = g.x0 == W ? R(g.x0 - 3, g.y0, g.x1, g.y1) : R(g.x0, g.y0 - 3, g.x1, g.y1);
    }
    int px = h.shape == 'U' ? std::max(3, mains.back().x0 + 1) : mains.back().x0 + 1;
    if (h.shape == 'T' || h.shape == 'U') px = std::min(px, W - 6);  // beside the wings
    const bool balcony = h.floors >= 2 && !h.inset;
    int turn = h.number;

    std::vector<FloorPlan> plans(size_t(h.floors));
    for (int f = 1; f <= h.floors; ++f) {
        FloorPlan& plan = plans[size_t(f - 1)];
        const Rect m = mains[size_t(f - 1)];
        // The balcony set into the floor: its south-east corner, two steps square.
        const bool inset = f == 2 && h.inset;
        const int notchY = inset ? m.y1 - 2 : m.y1;
        std::vector<Rect> pieces{m};
        if (inset) pieces = {R(m.x0, m.y0, m.x1, notchY), R(m.x0, notchY, m.x1 - 2, m.y1)};
        std::vector<Rect> floorWings;
        if (f == 1) floorWings = wings;
        if (f == 2 && upperWing) floorWings = {wings[size_t(h.upperWing)]};
        pieces.insert(pieces.end(), floorWings.begin(), floorWings.end());
        Filler fill{plan, f, turn, h.wallsThrough};
        const int xs = m.x1 - 2;  // the partition before the closet and stair strip
        for (const Run& r : outlineRuns(pieces, ox, oy)) {
            std::vector<std::pair<int, int>> reserved;
            const bool front = r.horizontal && r.out > 0 && r.at == m.y1;
            const bool west = !r.horizontal && r.out < 0 && r.at == m.x0;
            if (f == 1 && front) {
                // The entrance: its door and side panel under the porch.
                reserved.push_back({px, px + 2});
                plan.openings.push_back({4,
                                         2,
                                         {P(px, m.y1), P(px + 1, m.y1)},
                                         P(px, m.y1 - 1),
                                         kEntrance,
                                         {},
                                         1,
                                         false});
                plan.openings.push_back(
                    {4, 4, {P(px + 1, m.y1), P(px + 2, m.y1)}, {}, kSidePanel, {}, 0, false});
            }
            if (f == 2 && front && balcony) {
                reserved.push_back({px, px + 2});
                plan.openings.push_back({3,
                                         0,
                                         {P(px, m.y1), P(px + 2, m.y1)},
                                         {},
                                         kExternal,
                                         ExternalFitting{1800, 1800, {brak::kInsectScreen}},
                                         0,
                                         false});
            }
            if (f == h.bayFloor && west && h.bay) {
                reserved.push_back({m.y0 + 2, m.y0 + 4});
                const int x = m.x0, y = m.y0 + 2;
                plan.walls.push_back({7, {P(x, y), P(x, y + 2)}});
                plan.walls.push_back({5, {P(x, y), P(x - 1, y)}});
                plan.walls.push_back({5, {P(x - 1, y + 2), P(x, y + 2)}});
                static const int kBayFront[6][2] = {{3, 4},  {3, 5}, {4, 6},
                                                    {4, 10}, {3, 6}, {4, 7}};
                const int k = h.number % 6;
                plan.openings.push_back({kBayFront[k][0],
                                         kBayFront[k][1],
                                         {P(x - 1, y), P(x - 1, y + 2)},
                                         P(x, y),
                                         kExternal,
                                         ExternalFitting{900, 1800, {brak::kInsectScreen}},
                                         0,
                                         false});
                if (h.columns) {
                    plan.columns.push_back({9, P(x - 1, y)});
                    plan.columns.push_back({9, P(x - 1, y + 2)});
                }
                plan.rooms.push_back({18, R(x - 1 + 0, y, x, y + 2)});
            }
            fill.run(r, reserved);
        }
        // The partition, the closet and the strip beside it.
        const int wallEntry = h.number % 2 == 0 ? 1 : 0;
        if (h.wallsThrough) {
            // Drawn from the outer wall to the outer wall, its columns where the twin has them.
            plan.walls.push_back({0, {P(xs, m.y0), P(xs, m.y1)}});
            if (wallEntry == 1)
                for (int y : {m.y0, m.y0 + 2}) plan.columns.push_back({0, P(xs, y)});
        } else {
            plan.walls.push_back({wallEntry, {P(xs, m.y0), P(xs, m.y0 + 2)}});
        }
        plan.openings.push_back({4,
                                 h.number % 3 == 0 ? 1 : 0,
                                 {P(xs, m.y0 + 2), P(xs, m.y0 + 3)},
                                 P(xs - 1, m.y0 + 2),
                                 kInternal,
                                 {},
                                 7,
                                 false});
        if (!h.wallsThrough) plan.walls.push_back({0, {P(xs, m.y0 + 3), P(xs, notchY)}});
        plan.openings.push_back({3,
                                 0,
                                 {P(xs, m.y0 + 1), P(m.x1, m.y0 + 1)},
                                 {},
                                 kInternal,
                                 {},
                                 7,
                                 f == 1 && h.number % 4 == 1});
        plan.rooms.push_back({f == 1 && h.number % 2 ? 0 : 1, R(m.x0, m.y0, xs, m.y1)});
        plan.rooms.push_back({3, R(xs, m.y0, m.x1, m.y0 + 1)});
        const int stairEnd = m.y0 + 5;
        if (f == 1 && h.floors > 1) {
            plan.stairs.push_back(
                {h.number % 3 == 0 ? 1 : 0, P(xs, stairEnd), P(m.x1, stairEnd), P(xs, m.y0 + 1)});
            plan.rooms.push_back({12, R(xs, stairEnd, m.x1, m.y1)});
        } else {
            plan.rooms.push_back({f == 1 ? 2 : 12, R(xs, m.y0 + 1, m.x1, notchY)});
        }
        // The wings open into the main block.
        static const int kWingRooms[4] = {2, 0, 7, 8};
        for (size_t w = 0; w < floorWings.size(); ++w) {
            const Rect& g = floorWings[w];
            plan.rooms.push_back({kWingRooms[(size_t(h.number) + w) % 4], g});
            const bool east = g.x0 == m.x1;
            const int lo = east ? g.y0 : g.x0, hi = east ? g.y1 : g.x1;
            auto node = [&](int t) { return east ? P(m.x1, t) : P(t, m.y1); };
            auto inside = [&](int t) { return east ? P(m.x1 - 1, t) : P(t, m.y1 - 1); };
            // The wall to the wing, its door and a hanging wall over the way beside it.
            plan.walls.push_back({0, {node(lo), node(h.wallsThrough ? hi : lo + 1)}});
            plan.openings.push_back(
                {4, 2, {node(lo + 1), node(lo + 2)}, inside(lo + 1), kInternal, {}, 7, false});
            if (hi - lo >= 3) plan.walls.push_back({3, {node(lo + 2), node(lo + 3)}});
            if (hi - lo > 3 && !h.wallsThrough) plan.walls.push_back({0, {node(lo + 3), node(hi)}});
        }
        if (f == 1) {
            // The porch with its columns.
            plan.rooms.push_back({5, R(px, m.y1, px + 2, m.y1 + 1)});
            plan.columns.push_back({h.number % 4 == 3 ? 8 : 0, P(px + 2, m.y1 + 1)});
            if (h.columns) {
                plan.columns.push_back({0, P(px, m.y1 + 1)});
                for (GridPoint c : {P(m.x0, m.y0), P(m.x1, m.y0), P(m.x0, m.y1)})
                    plan.columns.push_back({0, c});
            }
        }
        if (f == 2 && balcony) {
            const int y = m.y1;
            plan.walls.push_back({4, {P(px, y), P(px, y + 1)}});
            plan.walls.push_back({4, {P(px, y + 1), P(px + 2, y + 1)}});
            plan.walls.push_back({4, {P(px + 2, y + 1), P(px + 2, y)}});
            plan.rooms.push_back({16, R(px, y, px + 2, y + 1)});
        }
        if (inset) {
            // Waist walls along its open sides up to the column on its corner.
            plan.walls.push_back({4, {P(m.x1 - 2, m.y1), P(m.x1, m.y1)}});
            plan.walls.push_back({4, {P(m.x1, notchY), P(m.x1, m.y1)}});
            plan.columns.push_back({0, P(m.x1, m.y1)});
            plan.rooms.push_back({16, R(m.x1 - 2, notchY, m.x1, m.y1)});
        }
    }

    for (int f = 1; f <= h.floors; ++f) {
        const FloorPlan& plan = plans[size_t(f - 1)];
        b.planMode(f);
        for (const auto& [entry, s] : plan.walls) b.wall(entry, s.a, s.b);
        for (const Opening& o : plan.openings) {
            if (o.row == 3)
                b.slidingDoor(o.entry, o.s.a, o.s.b);
            else
                b.opening(o.entry, o.s.a, o.s.b, o.side);
        }
        for (const Opening& o : plan.openings)
            if (o.shoji) b.innerShoji(o.s.a, o.s.b, true);
        for (const auto& [entry, p] : plan.columns) b.column(entry, p, entry == 8 ? 300 : 120);
        b.roomMode(f);
        for (const RoomAt& r : plan.rooms)
            b.room(r.listIndex, P(r.r.x0, r.r.y0), P(r.r.x1, r.r.y1));
        for (const StairAt& st : plan.stairs) b.stair(st.kind, st.a, st.b, st.depth);
        b.fittingMode(f);
        for (const Opening& o : plan.openings) {
            if (o.fit == kExternal) b.external(o.s.a, o.s.b, o.ext);
            if (o.fit == kInternal) b.registered(brak::kClassInternal, o.number, o.s.a, o.s.b);
            if (o.fit == kEntrance)
                b.registered(brak::kClassEntrance, o.number, o.s.a, o.s.b, 2200, 2080);
            if (o.fit == kSidePanel)
                b.registered(brak::kClassSidePanel, 0, o.s.a, o.s.b, 2200, 2080);
        }
    }

    // Roofs: the top floor's over its walls; each lower floor's set-back strips under lean-to
    // faces against the wall above, or a roof over its whole block that the floor above stands
    // in; the wings' roofs beside the main block's.
    for (int f = h.floors; f >= 1; --f) {
        b.roofMode(f);
        const Rect m = mains[size_t(f - 1)];
        const Rect u = f < h.floors ? mains[size_t(f)] : m;
        const bool covered = u.x0 <= m.x0 && u.y0 <= m.y0 && u.x1 >= m.x1 && u.y1 >= m.y1;
        if (f == h.floors) {
            b.bulkRoof(h.topRoof, P(m.x0, m.y0), P(m.x1, m.y1));
        } else if (h.leanTo) {
            if (u.x0 > m.x0)
                b.eaveFace({P(m.x0 - 1, m.y0 - 1), P(u.x0, m.y0 - 1), P(u.x0, m.y1 + 1),
                            P(m.x0 - 1, m.y1 + 1)},
                           P(m.x0 - 1, m.y0), P(m.x0 - 1, m.y0 + 1));
            if (u.x1 < m.x1)
                b.eaveFace({P(u.x1, m.y0 - 1), P(m.x1 + 1, m.y0 - 1), P(m.x1 + 1, m.y1 + 1),
                            P(u.x1, m.y1 + 1)},
                           P(m.x1 + 1, m.y0), P(m.x1 + 1, m.y0 + 1));
            // Beside a west lean-to the north one starts at the upper floor; alone, it runs
            // out over the west wall too.
            const int northX = u.x0 > m.x0 ? u.x0 : m.x0 - 1;
            if (u.y0 > m.y0)
                b.eaveFace({P(northX, m.y0 - 1), P(m.x1 + 1, m.y0 - 1), P(m.x1 + 1, u.y0),
                            P(northX, u.y0)},
                           P(northX + 1, m.y0 - 1), P(northX + 2, m.y0 - 1));
        } else if (!covered) {
            b.bulkRoof(h.number % 4 == 1 ? 1 : 0, P(m.x0, m.y0), P(m.x1, m.y1));
        }
        if (f == 2 && upperWing) b.bulkRoof(0, P(arm.x0, arm.y0), P(arm.x1, arm.y1));
        if (f == 1)
            for (size_t w = 0; w < wings.size(); ++w) {
                if (upperWing && int(w) == h.upperWing) continue;  // floor 2 stands on it
                const Rect& g = wings[w];
                const bool east = g.x0 == W;
                const int kind = h.number % 2 ? 0 : east ? 1 : 2;
                b.bulkRoof(kind, P(g.x0, g.y0), P(g.x1, g.y1));
            }
    }
    b.leaveMode();
}

// Starts a new set `name` of `floors` floors at `module` in `folder`, has `enter` enter a house
// through the builder and saves the plan as the plan editor saves it; whether the save succeeded.
// `entered`, when given, gets what was entered on each floor.
template <class Enter>
bool enterAndSaveHouse(brak::App& app, const std::string& appDir, const std::string& folder,
                       const std::string& name, int floors, int module, Enter&& enter,
                       EnteredCounts* entered = nullptr) {
    startSet(app.s, appDir, folder, name, floors);
    app.s.ModuleMm = static_cast<brak::Integer>(module);
    app.s.PlanSetting(10) = static_cast<brak::Integer>(module);
    {
        HouseBuilder b(app);
        enter(b);
        if (entered) *entered = b.entered();
    }
    app.s.EditMode = brak::kModePlan;
    app.s.ReqCode = brak::kReqSavePlan;
    return brak::ZumenSave(app);
}

// Starts a new set `h.name()` in `folder`, enters corpus house `h` at its module and saves the plan
// as the plan editor saves it; whether the save succeeded. `entered`, when given, gets what was
// entered on each floor.
inline bool enterAndSaveCorpusHouse(brak::App& app, const std::string& appDir,
                                    const std::string& folder, const CorpusHouse& h,
                                    EnteredCounts* entered = nullptr) {
    return enterAndSaveHouse(
        app, appDir, folder, h.name(), h.floors, h.module,
        [&](HouseBuilder& b) { enterCorpusHouse(b, h); }, entered);
}

// A house of a reference tool's run: its name and the step that enters and saves it.
struct NamedHouse {
    std::string name;
    std::function<bool(brak::App&)> enterAndSave;
};

// The corpus and, after it, the sample house, each entered by its function and saved in `folder`.
inline std::vector<NamedHouse> corpusAndSampleHouses(const std::string& appDir,
                                                     const std::string& folder) {
    std::vector<NamedHouse> all;
    for (const CorpusHouse& h : corpusHouses())
        all.push_back({h.name(), [appDir, folder, h](brak::App& app) {
                           return enterAndSaveCorpusHouse(app, appDir, folder, h);
                       }});
    all.push_back({"HOUSE", [appDir, folder](brak::App& app) {
                       return enterAndSaveSampleHouse(app, appDir, folder);
                   }});
    return all;
}

}  // namespace tools
