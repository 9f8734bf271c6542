// The full walls of a floor as drawn: without the stretches where openings, hanging walls and
// waist walls lie on them.
#include "core/wall_openings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>

#include "common/vb_types.h"

namespace brak {

namespace {

// How far off a wall's line an element's ends may lie and still lie on it (stored units).
constexpr double kOnLine = 1.0;
// A piece of wall shorter than this is not drawn.
constexpr double kNearEnd = 20.0;

// A wall's line: its first end and its unit direction, in stored units.
struct Line {
    double ax = 0, ay = 0, ux = 0, uy = 0, length = 0;
    static std::optional<Line> of(PlanPoint a, PlanPoint b) {
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        if (len < kOnLine) return std::nullopt;
        return Line{double(a.x), double(a.y), dx / len, dy / len, len};
    }
    double along(PlanPoint p) const { return (p.x - ax) * ux + (p.y - ay) * uy; }
    double off(PlanPoint p) const { return std::abs((p.y - ay) * ux - (p.x - ax) * uy); }
    bool holds(PlanPoint p) const { return off(p) <= kOnLine; }
    PlanPoint at(double t) const { return {vb::CInt(ax + ux * t), vb::CInt(ay + uy * t)}; }
};

// The stretch [lo, hi] that the segment a–b takes of a line, when both its ends lie on it.
struct Stretch {
    double lo, hi;
};
std::optional<Stretch> stretchOn(const Line& line, PlanPoint a, PlanPoint b) {
    if (a == b || !line.holds(a) || !line.holds(b)) return std::nullopt;
    const double ta = line.along(a), tb = line.along(b);
    return Stretch{std::min(ta, tb), std::max(ta, tb)};
}

// What is left of the wall's line [0, length] outside the stretches, in the wall's direction.
std::vector<WallPiece> piecesOutside(const Line& wall, std::vector<Stretch> taken) {
    std::sort(taken.begin(), taken.end(),
              [](const Stretch& a, const Stretch& b) { return a.lo < b.lo; });
    std::vector<WallPiece> pieces;
    double from = 0;
    for (const Stretch& t : taken) {
        if (t.lo - from >= kNearEnd) pieces.push_back({wall.at(from), wall.at(t.lo)});
        from = std::max(from, t.hi);
    }
    if (wall.length - from >= kNearEnd) pieces.push_back({wall.at(from), wall.at(wall.length)});
    return pieces;
}

// The stretch an element a–b takes of a wall's line: both its ends on the line and reaching
// in past the wall's ends; elements that only touch the wall's ends, or lie beyond them, leave
// it whole.
std::optional<Stretch> takenOf(const Line& wall, PlanPoint a, PlanPoint b) {
    const auto st = stretchOn(wall, a, b);
    if (!st || st->hi <= kOnLine || st->lo >= wall.length - kOnLine) return std::nullopt;
    return st;
}

struct Entry {
    int index;
    PlanPoint a, b;
    // The box around it, widened by kOnLine: an element that takes a stretch of a wall lies
    // within kOnLine of it there, so their boxes meet.
    int x0() const { return std::min(a.x, b.x) - int(kOnLine); }
    int x1() const { return std::max(a.x, b.x) + int(kOnLine); }
    int y0() const { return std::min(a.y, b.y) - int(kOnLine); }
    int y1() const { return std::max(a.y, b.y) + int(kOnLine); }
    bool boxMeets(const Entry& o) const {
        return x0() <= o.x1() && o.x0() <= x1() && y0() <= o.y1() && o.y0() <= y1();
    }
};
struct Wall {
    Entry e;
    Line line;
};

// A line direction in lowest terms, the same for both senses: (p, q) with p > 0, or p = 0 and
// q > 0. A point's place across the line is q·x − p·y; a point lies within kOnLine of the
// line through c exactly when that value lies within kOnLine · |(p, q)| of c.
struct Direction {
    std::int64_t p = 0, q = 0;
    static Direction of(PlanPoint a, PlanPoint b) {
        std::int64_t p = b.x - a.x, q = b.y - a.y;
        const std::int64_t g = std::gcd(p, q);
        p /= g, q /= g;
        if (p < 0 || (p == 0 && q < 0)) p = -p, q = -q;
        return {p, q};
    }
    std::int64_t across(PlanPoint v) const { return q * v.x - p * v.y; }
    auto operator<=>(const Direction&) const = default;
};

// The walls of one direction, by their place across it.
struct LineGroup {
    std::vector<std::pair<std::int64_t, int>> walls;  // (across, position in the wall list)
};

}  // namespace

const std::vector<WallPiece>* DrawnWalls::piecesOf(int i) const& {
    if (i < 0 || size_t(i) >= cutAt_.size() || cutAt_[size_t(i)] == 0) return nullptr;
    return &cuts_[size_t(cutAt_[size_t(i)] - 1)].pieces;
}

bool DrawnWalls::involves(int i) const {
    return piecesOf(i) || std::binary_search(cutters_.begin(), cutters_.end(), i);
}

namespace {
constexpr int kCell = 1024;  // stored units a side of the wall grid's cells
}

// The floor's full walls, and a grid of square cells over their boxes: the same for every
// table with the same full walls, whatever lies on them.
struct DrawnWalls::Grid {
    std::vector<int> entries;     // the full walls' entries, ascending
    std::vector<WallPiece> ends;  // and their ends
    std::vector<int> cellStart;   // row by row, where each cell's walls begin in cellWalls
    std::vector<int> cellWalls;   // places in entries
    int left = 0, top = 0, columns = 0, rows = 0;
    bool operator==(const Grid&) const = default;
    void index();
    // Calls visit(place in entries) for the walls in the cells the box [x0, x1] × [y0, y1]
    // meets: every wall whose box meets it, some more than once, some more.
    template <class Visit>
    void forWallsNear(double x0, double y0, double x1, double y1, Visit&& visit) const;
};

template <class Visit>
void DrawnWalls::Grid::forWallsNear(double x0, double y0, double x1, double y1,
                                    Visit&& visit) const {
    if (ends.empty() || x1 < left || y1 < top || x0 > left + double(columns) * kCell ||
        y0 > top + double(rows) * kCell)
        return;
    auto cell = [](double v, int from, int count) {
        return int(std::clamp(std::floor((v - from) / kCell), 0.0, double(count - 1)));
    };
    for (int r = cell(y0, top, rows); r <= cell(y1, top, rows); ++r)
        for (int c = cell(x0, left, columns); c <= cell(x1, left, columns); ++c)
            for (int k = cellStart[size_t(r) * size_t(columns) + size_t(c)],
                     end = cellStart[size_t(r) * size_t(columns) + size_t(c) + 1];
                 k < end; ++k)
                visit(size_t(cellWalls[size_t(k)]));
}

void DrawnWalls::Grid::index() {
    if (ends.empty()) return;
    int right = left = ends[0].a.x, bottom = top = ends[0].a.y;
    for (const WallPiece& p : ends) {
        left = std::min({left, p.a.x, p.b.x}), right = std::max({right, p.a.x, p.b.x});
        top = std::min({top, p.a.y, p.b.y}), bottom = std::max({bottom, p.a.y, p.b.y});
    }
    columns = (right - left) / kCell + 1, rows = (bottom - top) / kCell + 1;
    // Each wall's cells, counted first and then filled in, so the grid is two flat arrays.
    auto forCells = [&](const WallPiece& p, auto&& visit) {
        const int c0 = (std::min(p.a.x, p.b.x) - left) / kCell,
                  c1 = (std::max(p.a.x, p.b.x) - left) / kCell;
        const int r0 = (std::min(p.a.y, p.b.y) - top) / kCell,
                  r1 = (std::max(p.a.y, p.b.y) - top) / kCell;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) visit(size_t(r) * size_t(columns) + size_t(c));
    };
    cellStart.assign(size_t(columns) * size_t(rows) + 1, 0);
    for (const WallPiece& p : ends) forCells(p, [&](size_t cell) { ++cellStart[cell + 1]; });
    std::partial_sum(cellStart.begin(), cellStart.end(), cellStart.begin());
    cellWalls.resize(size_t(cellStart.back()));
    std::vector<int> filled(cellStart.begin(), cellStart.end() - 1);
    for (size_t i = 0; i < ends.size(); ++i)
        forCells(ends[i], [&](size_t cell) { cellWalls[size_t(filled[cell]++)] = int(i); });
}

bool DrawnWalls::operator==(const DrawnWalls& o) const {
    return cuts_ == o.cuts_ && cutBy_ == o.cutBy_ && cutAt_ == o.cutAt_ && cutters_ == o.cutters_ &&
           oneWithAnother_ == o.oneWithAnother_ &&
           (grid_ == o.grid_ || (grid_ && o.grid_ && *grid_ == *o.grid_));
}

void DrawnWalls::piecesNear(double x, double y, double reach, std::vector<WallPiece>& out) const {
    if (!grid_) return;
    const Grid& g = *grid_;
    const double x0 = x - reach, x1 = x + reach, y0 = y - reach, y1 = y + reach;
    auto meets = [&](const WallPiece& p) {
        return std::max(p.a.x, p.b.x) >= x0 && std::min(p.a.x, p.b.x) <= x1 &&
               std::max(p.a.y, p.b.y) >= y0 && std::min(p.a.y, p.b.y) <= y1;
    };
    // A cut wall's pieces lie in the wall's box.
    g.forWallsNear(x0, y0, x1, y1, [&](size_t w) {
        if (!meets(g.ends[w])) return;
        if (const std::vector<WallPiece>* cut = piecesOf(g.entries[w])) {
            for (const WallPiece& p : *cut)
                if (meets(p)) out.push_back(p);
        } else {
            out.push_back(g.ends[w]);
        }
    });
}

bool liesOnWall(const AppState& s, int floor, int wall, int element) {
    const int f = floor;
    if (!isFullWall(s.PlanElem(5, f, wall))) return false;
    const std::optional<Line> line = Line::of({s.PlanElem(1, f, wall), s.PlanElem(2, f, wall)},
                                              {s.PlanElem(3, f, wall), s.PlanElem(4, f, wall)});
    return line && takenOf(*line, {s.PlanElem(1, f, element), s.PlanElem(2, f, element)},
                           {s.PlanElem(3, f, element), s.PlanElem(4, f, element)});
}

namespace {

// The floor's last entry that the walls as drawn read.
int lastEntry(const AppState& s, int f) {
    return std::min<int>(s.PlanElemNext(1, f) - 1, s.PlanElem.UBound(3));
}

// The floor's full walls and the elements that take a wall's place, in table order.
struct FloorEntries {
    std::vector<Wall> walls;
    std::vector<Entry> takers;
};

FloorEntries floorEntries(const AppState& s, int f, int last) {
    FloorEntries out;
    const auto table = s.PlanElem.entries(f, 1, last);
    for (size_t k = 0; k < table.size(); ++k) {
        const auto v = table[k];
        const int code = v[4];
        const Entry e{int(k) + 1, {v[0], v[1]}, {v[2], v[3]}};
        if (e.a == e.b) continue;
        if (isFullWall(code))
            out.walls.push_back({e, *Line::of(e.a, e.b)});
        else if (code != 0 && takesWallPlace(code))
            out.takers.push_back(e);
    }
    return out;
}

// The stretches of a wall that elements take, each with the element's entry.
using Taken = std::vector<std::pair<Stretch, int>>;

// What the taken stretches leave of the wall; nothing when they leave it drawn as stored.
std::optional<std::vector<WallPiece>> cutOf(const Wall& w, const Taken& taken) {
    if (taken.empty()) return std::nullopt;
    std::vector<Stretch> stretches;
    for (const auto& [st, by] : taken) stretches.push_back(st);
    std::vector<WallPiece> pieces = piecesOutside(w.line, std::move(stretches));
    if (pieces.size() == 1 && pieces[0] == WallPiece{w.e.a, w.e.b}) return std::nullopt;
    return pieces;
}

std::vector<int> takersOf(const Taken& taken) {
    std::vector<int> by;
    for (const auto& [st, i] : taken) by.push_back(i);
    std::sort(by.begin(), by.end());
    return by;
}

// The kinds that are walls of a line: full walls, hanging walls (and the corrected outer
// wall) and waist walls, the bay-window variants too.
bool isWallOfALine(int code) {
    const int kind = code % 100;
    return kind == 1 || kind == 8 || kind == 18;
}

// The entries of the floor that are one with another entry: an element stored twice (fields 1 to
// 9 those of an earlier entry), and a wall of a line lying wholly on another of the same code,
// either way round (the longer is drawn; of equal ones the first). Each with an entry it is one
// with, ascending by entry.
std::vector<std::pair<int, int>> oneWithAnother(const AppState& s, int f, int last) {
    const auto table = s.PlanElem.entries(f, 1, last);
    auto fields = [&](int i) { return table[size_t(i - 1)]; };
    std::vector<std::pair<int, int>> found;  // (entry, an entry it is one with)
    // Stored twice: the live entries with the bits of their fields 1 to 9 as three words, in an
    // order that puts equal fields together, the first entry first.
    struct Stored {
        std::array<std::uint64_t, 3> words{};
        int entry;
        bool operator<(const Stored& o) const {
            return std::tie(words, entry) < std::tie(o.words, o.entry);
        }
    };
    static_assert(
        std::is_trivially_copyable_v<Integer> && 9 * sizeof(Integer) <= sizeof(Stored::words),
        "fields 1 to 9 are copied bit for bit into the words");
    std::vector<Stored> live;
    live.reserve(table.size());
    for (size_t k = 0; k < table.size(); ++k) {
        if (table[k][4] == 0) continue;
        Stored& e = live.emplace_back();
        e.entry = int(k) + 1;
        std::memcpy(e.words.data(), table[k].data(),
                    std::min<size_t>(9, table[k].size()) * sizeof(Integer));
    }
    std::sort(live.begin(), live.end());
    for (size_t k = 1; k < live.size(); ++k) {
        const size_t first = k - 1;
        while (k < live.size() && live[k].words == live[first].words)
            found.push_back({live[k++].entry, live[first].entry});
    }
    // Lying on another: the walls of each code by their line, with their stretch along it.
    struct OnLine {
        std::int64_t p, q, across;
        int code;
        std::int64_t lo, hi;
        int entry;
        auto operator<=>(const OnLine&) const = default;
    };
    std::vector<OnLine> lines;
    for (int i = 1; i <= last; ++i) {
        const auto v = fields(i);
        if (!isWallOfALine(v[4])) continue;
        const PlanPoint a{v[0], v[1]}, b{v[2], v[3]};
        if (a == b) continue;
        const Direction d = Direction::of(a, b);
        std::int64_t lo = d.p * a.x + d.q * a.y, hi = d.p * b.x + d.q * b.y;
        if (hi < lo) std::swap(lo, hi);
        // The longer first where two start alike, of equal ones the first entry.
        lines.push_back({d.p, d.q, d.across(a), v[4], lo, -hi, i});
    }
    std::sort(lines.begin(), lines.end());
    for (size_t k = 0; k < lines.size();) {
        size_t end = k;
        auto sameLine = [&](const OnLine& x, const OnLine& y) {
            return x.p == y.p && x.q == y.q && x.across == y.across && x.code == y.code;
        };
        while (end < lines.size() && sameLine(lines[k], lines[end])) ++end;
        // Along the line, each stretch that ends within the farthest reach so far lies on the
        // stretch that reaches it.
        size_t reach = k;
        for (size_t j = k + 1; j < end; ++j) {
            if (-lines[j].hi <= -lines[reach].hi)
                found.push_back({lines[j].entry, lines[reach].entry});
            else
                reach = j;
        }
        k = end;
    }
    // By entry, the least entry it is one with (0: none).
    std::vector<int> with(size_t(std::max(0, last)) + 1, 0);
    for (const auto& [entry, other] : found) {
        int& w = with[size_t(entry)];
        if (w == 0 || other < w) w = other;
    }
    std::vector<std::pair<int, int>> out;
    for (int i = 1; i <= last; ++i)
        if (with[size_t(i)] != 0) out.push_back({i, with[size_t(i)]});
    return out;
}

// Whether entry i of the floor is one with another entry or another with it, as oneWithAnother
// finds them.
bool oneWithSome(const AppState& s, int f, int last, int i) {
    const auto table = s.PlanElem.entries(f, 1, last);
    const auto x = table[size_t(i - 1)];
    if (x[4] == 0) return false;
    const PlanPoint a{x[0], x[1]}, b{x[2], x[3]};
    const bool line = isWallOfALine(x[4]) && !(a == b);
    const std::optional<Line> l = line ? Line::of(a, b) : std::nullopt;
    for (size_t k = 0; k < table.size(); ++k) {
        if (int(k) + 1 == i) continue;
        const auto y = table[k];
        if (std::equal(x.begin(), x.end(), y.begin())) return true;
        if (!l || y[4] != x[4]) continue;
        const PlanPoint c{y[0], y[1]}, d{y[2], y[3]};
        if (c == d || Direction::of(a, b) != Direction::of(c, d) ||
            Direction::of(a, b).across(a) != Direction::of(a, b).across(c))
            continue;
        const Stretch mine{0, l->length}, other = *stretchOn(*l, c, d);
        if ((other.lo <= mine.lo && mine.hi <= other.hi) ||
            (mine.lo <= other.lo && other.hi <= mine.hi))
            return true;
    }
    return false;
}

}  // namespace

void DrawnWalls::addCut(int wall, std::vector<WallPiece> pieces, std::vector<int> by) {
    cuts_.push_back({wall, std::move(pieces)});
    cutBy_.push_back(std::move(by));
}

void DrawnWalls::finish(int last, std::shared_ptr<const Grid> grid) {
    if (!cuts_.empty()) {
        cutAt_.assign(size_t(last) + 1, 0);
        for (size_t k = 0; k < cuts_.size(); ++k) cutAt_[size_t(cuts_[k].wall)] = int(k) + 1;
    }
    for (const std::vector<int>& by : cutBy_) cutters_.insert(cutters_.end(), by.begin(), by.end());
    std::sort(cutters_.begin(), cutters_.end());
    cutters_.erase(std::unique(cutters_.begin(), cutters_.end()), cutters_.end());
    grid_ = std::move(grid);
}

std::shared_ptr<const DrawnWalls::Grid> DrawnWalls::gridOf(const std::vector<int>& entries,
                                                           const std::vector<WallPiece>& ends) {
    auto grid = std::make_shared<Grid>();
    grid->entries = entries;
    grid->ends = ends;
    grid->index();
    return grid;
}

DrawnWalls DrawnWalls::of(const AppState& s, int floor) {
    DrawnWalls drawn;
    const int last = lastEntry(s, floor);
    FloorEntries entries = floorEntries(s, floor, last);
    // An element stored twice, or a wall lying wholly on another, is drawn as the other.
    const std::vector<std::pair<int, int>> one = oneWithAnother(s, floor, last);
    std::vector<bool> oneEntry(size_t(std::max(0, last)) + 1);
    for (const auto& [entry, with] : one) oneEntry[size_t(entry)] = true;
    auto isOne = [&](const Entry& e) { return oneEntry[size_t(e.index)]; };
    std::vector<Wall> all = std::move(entries.walls);
    std::erase_if(entries.takers, isOne);
    entries.walls.clear();
    for (const Wall& w : all)
        if (!isOne(w.e)) entries.walls.push_back(w);
    const std::vector<Wall>& walls = entries.walls;
    if (!walls.empty() && !entries.takers.empty()) {
        std::map<Direction, LineGroup> groups;
        for (size_t w = 0; w < walls.size(); ++w) {
            const Direction d = Direction::of(walls[w].e.a, walls[w].e.b);
            groups[d].walls.push_back({d.across(walls[w].e.a), int(w)});
        }
        for (auto& [d, g] : groups) std::sort(g.walls.begin(), g.walls.end());

        // The stretches each wall loses and the elements that take them.
        std::vector<Taken> taken(walls.size());
        for (const Entry& t : entries.takers) {
            for (const auto& [d, g] : groups) {
                const double reach = kOnLine * std::hypot(double(d.p), double(d.q)) + 1;
                const std::int64_t u = d.across(t.a), v = d.across(t.b);
                const double lo = double(std::max(u, v)) - reach,
                             hi = double(std::min(u, v)) + reach;
                if (lo > hi) continue;
                auto from = std::lower_bound(g.walls.begin(), g.walls.end(), lo,
                                             [](const std::pair<std::int64_t, int>& e, double x) {
                                                 return double(e.first) < x;
                                             });
                for (auto it = from; it != g.walls.end() && double(it->first) <= hi; ++it) {
                    const Wall& w = walls[size_t(it->second)];
                    if (!w.e.boxMeets(t)) continue;
                    if (const auto st = takenOf(w.line, t.a, t.b))
                        taken[size_t(it->second)].push_back({*st, t.index});
                }
            }
        }
        for (size_t w = 0; w < walls.size(); ++w)
            if (auto pieces = cutOf(walls[w], taken[w]))
                drawn.addCut(walls[w].e.index, std::move(*pieces), takersOf(taken[w]));
    }
    if (!one.empty()) {
        // Nothing is drawn of the entries that are one with another: they go among the cut walls
        // (both ascending by entry) in the order of entries.
        DrawnWalls merged;
        for (size_t k = 0, o = 0; k < drawn.cuts_.size() || o < one.size();) {
            if (o == one.size() || (k < drawn.cuts_.size() && drawn.cuts_[k].wall < one[o].first)) {
                merged.addCut(drawn.cuts_[k].wall, std::move(drawn.cuts_[k].pieces),
                              std::move(drawn.cutBy_[k]));
                ++k;
            } else {
                merged.addCut(one[o].first, {}, {one[o].second});
                ++o;
            }
        }
        drawn = std::move(merged);
        drawn.oneWithAnother_ = true;
    }
    std::vector<int> wallEntries;
    std::vector<WallPiece> wallEnds;
    for (const Wall& w : all) wallEntries.push_back(w.e.index), wallEnds.push_back({w.e.a, w.e.b});
    drawn.finish(last, gridOf(wallEntries, wallEnds));
    return drawn;
}

DrawnWalls DrawnWalls::updated(DrawnWalls before, const AppState& s, int floor,
                               const std::vector<int>& changed,
                               const std::vector<std::int16_t>& was) {
    const int last = lastEntry(s, floor);
    // Where an entry is one with another, before or after, the floor is worked out anew.
    if (before.oneWithAnother_ || std::any_of(changed.begin(), changed.end(), [&](int i) {
            return i <= last && oneWithSome(s, floor, last, i);
        }))
        return of(s, floor);
    const auto table = s.PlanElem.entries(floor, 1, last);
    // The walls among the changed entries, before and after, and the changed entries that take
    // a wall's place.
    std::vector<int> touched;
    std::vector<Entry> movedTakers;
    auto note = [&](const Entry& e, int code) {
        if (e.a == e.b) return;
        if (isFullWall(code))
            touched.push_back(e.index);
        else if (code != 0 && takesWallPlace(code))
            movedTakers.push_back(e);
    };
    for (size_t k = 0; k < changed.size(); ++k) {
        const int i = changed[k];
        const std::int16_t* v = &was[5 * k];
        note({i, {v[0], v[1]}, {v[2], v[3]}}, v[4]);
        if (i <= last) {
            const auto e = table[size_t(i - 1)];
            note({i, {e[0], e[1]}, {e[2], e[3]}}, e[4]);
        }
    }
    // The full walls: those before, unless walls were stored or deleted.
    std::shared_ptr<const Grid> grid = before.grid_;
    if (!touched.empty() || !grid) {
        std::vector<int> entries;
        std::vector<WallPiece> ends;
        for (const Wall& w : floorEntries(s, floor, last).walls)
            entries.push_back(w.e.index), ends.push_back({w.e.a, w.e.b});
        grid = gridOf(entries, ends);
    }
    const std::vector<int>& wallEntries = grid->entries;
    const std::vector<WallPiece>& wallEnds = grid->ends;
    auto wallAt = [&](size_t w) {
        const Entry e{wallEntries[w], wallEnds[w].a, wallEnds[w].b};
        return Wall{e, *Line::of(e.a, e.b)};
    };
    // The walls the changed elements lay or lie on: an unchanged wall keeps its line, so it is
    // tested as it is now.
    for (const Entry& t : movedTakers)
        grid->forWallsNear(t.x0(), t.y0(), t.x1(), t.y1(), [&](size_t w) {
            const Entry e{wallEntries[w], wallEnds[w].a, wallEnds[w].b};
            if (e.boxMeets(t) && takenOf(wallAt(w).line, t.a, t.b)) touched.push_back(e.index);
        });
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());

    // What lies on each touched wall now.
    std::vector<Wall> redo;  // ascending
    for (int i : touched) {
        const auto at = std::lower_bound(wallEntries.begin(), wallEntries.end(), i);
        if (at != wallEntries.end() && *at == i)
            redo.push_back(wallAt(size_t(at - wallEntries.begin())));
    }
    std::vector<Taken> taken(redo.size());
    if (!redo.empty()) {
        // The box around the touched walls: an element outside it lies on none of them.
        int x0 = redo[0].e.x0(), y0 = redo[0].e.y0(), x1 = redo[0].e.x1(), y1 = redo[0].e.y1();
        for (const Wall& w : redo) {
            x0 = std::min(x0, w.e.x0()), y0 = std::min(y0, w.e.y0());
            x1 = std::max(x1, w.e.x1()), y1 = std::max(y1, w.e.y1());
        }
        for (size_t k = 0; k < table.size(); ++k) {
            const auto v = table[k];
            if (!takesWallPlace(v[4])) continue;
            const Entry t{int(k) + 1, {v[0], v[1]}, {v[2], v[3]}};
            if (t.x1() < x0 || t.x0() > x1 || t.y1() < y0 || t.y0() > y1 || t.a == t.b) continue;
            for (size_t r = 0; r < redo.size(); ++r) {
                const Wall& w = redo[r];
                if (!w.e.boxMeets(t)) continue;
                if (const auto st = takenOf(w.line, t.a, t.b)) taken[r].push_back({*st, t.index});
            }
        }
    }

    // Every other cut wall is the same entry as before with the same elements on it.
    DrawnWalls drawn;
    size_t r = 0;
    auto redoUpTo = [&](int wall) {
        for (; r < redo.size() && redo[r].e.index < wall; ++r)
            if (auto pieces = cutOf(redo[r], taken[r]))
                drawn.addCut(redo[r].e.index, std::move(*pieces), takersOf(taken[r]));
    };
    for (size_t k = 0; k < before.cuts_.size(); ++k) {
        const int i = before.cuts_[k].wall;
        if (std::binary_search(touched.begin(), touched.end(), i)) continue;
        redoUpTo(i);
        drawn.addCut(i, std::move(before.cuts_[k].pieces), std::move(before.cutBy_[k]));
    }
    redoUpTo(std::numeric_limits<int>::max());
    drawn.finish(last, std::move(grid));
    return drawn;
}

// The walls as drawn of each floor, with the values they were worked out from.
struct WallsAsDrawnCache {
    struct Floor {
        std::vector<std::int16_t> from;     // kKeptFields of each of the floor's entries
        std::shared_ptr<DrawnWalls> walls;  // handed out as const only
    };
    std::array<Floor, kFloors + 1> floors;
    int workedOut = 0;  // how many times a floor's were worked out from the whole table
};

namespace {

// The fields of an entry the walls as drawn are worked out from, and kept with them: the ends
// and the code (fields 1 to 5) place and cut the walls, and an element is one with an earlier
// one when all of fields 1 to 9 are the same, so a change of its height or its attributes
// alone can make it one or two.
constexpr size_t kKeptFields = 9;

// Entries 1 to last handed to `visit` one by one, until it answers false.
template <class Visit>
bool eachEntry(const AppState& s, int f, int last, Visit&& visit) {
    const auto table = s.PlanElem.entries(f, 1, last);
    for (size_t k = 0; k < table.size(); ++k)
        if (!visit(int(k) + 1, table[k])) return false;
    return true;
}

// A table value is a 16-bit integer as it lies in memory.
static_assert(sizeof(Integer) == sizeof(std::int16_t) && std::is_trivially_copyable_v<Integer>);

// The kept fields of entry `e` at `to`, zeros for those past the table's fields.
void putValues(std::span<const Integer> e, std::int16_t* to) {
    const size_t n = std::min(kKeptFields, e.size());
    std::memcpy(to, e.data(), n * sizeof(Integer));
    std::fill(to + n, to + kKeptFields, std::int16_t(0));
}

// Whether the first `n` kept fields of entry `e` are those at `v`.
bool holdsValuesAt(std::span<const Integer> e, const std::int16_t* v, size_t n = kKeptFields) {
    std::int16_t now[kKeptFields];
    putValues(e, now);
    return std::memcmp(v, now, n * sizeof(std::int16_t)) == 0;
}

std::vector<std::int16_t> wallValues(const AppState& s, int f) {
    const int last = lastEntry(s, f);
    std::vector<std::int16_t> v(size_t(std::max(0, last)) * kKeptFields);
    eachEntry(s, f, last, [&](int i, std::span<const Integer> e) {
        putValues(e, &v[size_t(i - 1) * kKeptFields]);
        return true;
    });
    return v;
}

// Whether the floor's entries still hold `from`, compared in place.
bool holdsValues(const AppState& s, int f, const std::vector<std::int16_t>& from) {
    const int last = lastEntry(s, f);
    if (from.size() != size_t(std::max(0, last)) * kKeptFields) return false;
    return eachEntry(s, f, last, [&](int i, std::span<const Integer> e) {
        return holdsValuesAt(e, &from[size_t(i - 1) * kKeptFields]);
    });
}

// The stores and deletes that change more entries at once have the floor's walls worked out anew.
constexpr size_t kFewEntries = 32;

}  // namespace

std::shared_ptr<const DrawnWalls> keptWallsAsDrawn(const AppState& s, int floor) {
    const auto& cache = s.WorkedOut.wallsAsDrawn;
    if (floor < 1 || floor > kFloors || !cache) return nullptr;
    const WallsAsDrawnCache::Floor& kept = cache->floors[size_t(floor)];
    const std::uint32_t bit = std::uint32_t(1) << floor;
    if (!kept.walls) return nullptr;
    if (s.WorkedOut.steadyChecked & bit) return kept.walls;
    if (!holdsValues(s, floor, kept.from)) return nullptr;
    if (s.WorkedOut.steady > 0) s.WorkedOut.steadyChecked |= bit;
    return kept.walls;
}

namespace {

// The floor's walls as drawn worked out from the whole table, and kept.
std::shared_ptr<const DrawnWalls> keepWorkedOutAnew(const AppState& s, int floor) {
    auto& cache = s.WorkedOut.wallsAsDrawn;
    if (!cache) cache = std::make_shared<WallsAsDrawnCache>();
    WallsAsDrawnCache::Floor& kept = cache->floors[size_t(floor)];
    kept.walls = std::make_shared<DrawnWalls>(DrawnWalls::of(s, floor));
    kept.from = wallValues(s, floor);
    ++cache->workedOut;
    if (s.WorkedOut.steady > 0) s.WorkedOut.steadyChecked |= std::uint32_t(1) << floor;
    return kept.walls;
}

// The kept walls of the floor brought up to date after a change of its entries `changed`
// (ascending, each once, within the table), and of every other entry whose ends and code are
// as kept but whose other fields changed: a store rewrites such fields of the elements beside
// it (a door's pairing digit, say), and any writer may change a height or an attribute. Null
// where nothing is kept, the table changed otherwise, or too many entries changed.
std::shared_ptr<const DrawnWalls> keptUpdated(const AppState& s, int floor,
                                              std::vector<int> changed) {
    const auto& cache = s.WorkedOut.wallsAsDrawn;
    if (!cache) return nullptr;
    WallsAsDrawnCache::Floor& kept = cache->floors[size_t(floor)];
    const int last = lastEntry(s, floor);
    const size_t before = kept.from.size() / kKeptFields;
    if (!kept.walls || size_t(std::max(0, last)) < before || changed.size() > kFewEntries)
        return nullptr;
    // Everywhere else the table holds the ends and codes the kept walls were worked out from.
    auto said = changed.begin();
    std::vector<int> rewritten;
    const bool holds = eachEntry(s, floor, last, [&](int i, std::span<const Integer> e) {
        if (said != changed.end() && *said == i) {
            ++said;
            return true;
        }
        if (size_t(i) > before) return false;
        const std::int16_t* was = &kept.from[size_t(i - 1) * kKeptFields];
        if (holdsValuesAt(e, was)) return true;
        if (!holdsValuesAt(e, was, 5)) return false;
        rewritten.push_back(i);
        return true;
    });
    if (!holds) return nullptr;
    const size_t listed = changed.size();
    changed.insert(changed.end(), rewritten.begin(), rewritten.end());
    std::inplace_merge(changed.begin(), changed.begin() + std::ptrdiff_t(listed), changed.end());
    if (changed.size() > kFewEntries) return nullptr;
    std::vector<std::int16_t> was(changed.size() * 5, 0);
    for (size_t k = 0; k < changed.size(); ++k)
        if (size_t(changed[k]) <= before)
            std::copy_n(&kept.from[size_t(changed[k] - 1) * kKeptFields], 5, &was[k * 5]);
    // Walls no one else holds are taken over, not copied.
    const std::shared_ptr<DrawnWalls> held = std::move(kept.walls);
    DrawnWalls drawn = held.use_count() == 1 ? std::move(*held) : *held;
    kept.walls =
        std::make_shared<DrawnWalls>(DrawnWalls::updated(std::move(drawn), s, floor, changed, was));
    kept.from.resize(size_t(last) * kKeptFields);
    const auto table = s.PlanElem.entries(floor, 1, last);
    for (int i : changed) putValues(table[size_t(i - 1)], &kept.from[size_t(i - 1) * kKeptFields]);
    if (s.WorkedOut.steady > 0) s.WorkedOut.steadyChecked |= std::uint32_t(1) << floor;
    return kept.walls;
}

}  // namespace

std::shared_ptr<const DrawnWalls> sharedWallsAsDrawn(const AppState& s, int floor) {
    if (floor < 1 || floor > kFloors)
        return std::make_shared<const DrawnWalls>(DrawnWalls::of(s, floor));
    if (auto walls = keptWallsAsDrawn(s, floor)) return walls;
    if (auto walls = keptUpdated(s, floor, {})) return walls;
    return keepWorkedOutAnew(s, floor);
}

std::shared_ptr<const DrawnWalls> keepWallsAsDrawnAfter(const AppState& s, int floor,
                                                        std::vector<int> changed) {
    if (floor < 1 || floor > kFloors) return sharedWallsAsDrawn(s, floor);
    const int last = lastEntry(s, floor);
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    std::erase_if(changed, [&](int i) { return i < 1 || i > last; });
    if (auto walls = keptUpdated(s, floor, std::move(changed))) return walls;
    return keepWorkedOutAnew(s, floor);
}

int wallsAsDrawnWorkedOut(const AppState& s) {
    const auto& cache = s.WorkedOut.wallsAsDrawn;
    return cache ? cache->workedOut : 0;
}

void shareWallsAsDrawn(const AppState& from, const AppState& to) {
    const auto& given = from.WorkedOut.wallsAsDrawn;
    if (!given || &from == &to) return;
    auto& cache = to.WorkedOut.wallsAsDrawn;
    for (int floor = 1; floor <= kFloors; ++floor) {
        const WallsAsDrawnCache::Floor& g = given->floors[size_t(floor)];
        if (!g.walls || (cache && cache->floors[size_t(floor)].walls == g.walls)) continue;
        if (!to.PlanElemNext.inBounds(1, floor) || !holdsValues(to, floor, g.from)) continue;
        if (!cache) cache = std::make_shared<WallsAsDrawnCache>();
        cache->floors[size_t(floor)] = g;
    }
}

DrawnWalls wallsAsDrawn(const AppState& s, int floor) {
    return *sharedWallsAsDrawn(s, floor);
}

namespace {

void setEnds(AppState& s, int f, int i, const WallPiece& p) {
    s.PlanElem(1, f, i) = p.a.x;
    s.PlanElem(2, f, i) = p.a.y;
    s.PlanElem(3, f, i) = p.b.x;
    s.PlanElem(4, f, i) = p.b.y;
}

// Gives the table room for `entries` elements a floor, keeping what it holds.
void growEntries(VbArray<Integer>& t, int entries) {
    VbArray<Integer> grown(
        {{t.LBound(1), t.UBound(1)}, {t.LBound(2), t.UBound(2)}, {t.LBound(3), entries}});
    for (int f = t.LBound(2); f <= t.UBound(2); ++f)
        for (int i = t.LBound(3); i <= t.UBound(3); ++i) {
            const auto from = std::as_const(t).entry(f, i);
            std::copy(from.begin(), from.end(), grown.entry(f, i).begin());
        }
    t = std::move(grown);
}

}  // namespace

void growPlanEntries(AppState& s, int entries) {
    if (entries > s.PlanElem.UBound(3)) growEntries(s.PlanElem, entries);
}

void layWallsAsDrawn(AppState& copy) {
    AppState& s = copy;
    const int floors = std::min(s.PlanElemNext.UBound(2), s.PlanElem.UBound(2));
    std::vector<std::pair<int, DrawnWalls>> cut;
    int needed = s.PlanElem.UBound(3);
    for (int f = 1; f <= floors; ++f) {
        DrawnWalls d = wallsAsDrawn(s, f);
        if (d.empty()) continue;
        int extra = 0;
        for (const WallCut& c : d.cuts()) extra += std::max<int>(0, int(c.pieces.size()) - 1);
        needed = std::max(needed, s.PlanElemNext(1, f) - 1 + extra);
        cut.emplace_back(f, std::move(d));
    }
    growPlanEntries(s, needed);
    for (const auto& [f, d] : cut)
        for (const WallCut& c : d.cuts()) {
            if (c.pieces.empty()) {
                s.PlanElem(5, f, c.wall) = 0;
                continue;
            }
            setEnds(s, f, c.wall, c.pieces[0]);
            for (size_t k = 1; k < c.pieces.size(); ++k) {
                const int n = s.PlanElemNext(1, f);
                setEnds(s, f, n, c.pieces[k]);
                for (int field = 5; field <= 8; ++field)
                    s.PlanElem(field, f, n) = s.PlanElem(field, f, c.wall);
                s.PlanElem(9, f, n) = 0;
                s.PlanElemNext(1, f) = n + 1;
            }
        }
}

}  // namespace brak
