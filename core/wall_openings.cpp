// The full walls of a floor as drawn: without the stretches where openings, hanging walls and
// waist walls lie on them.
#include "core/wall_openings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <optional>
#include <utility>

#include "common/vb_types.h"

namespace brak {

namespace {

// How far off a wall's line an element's ends may lie and still lie on it (stored units).
constexpr double kOnLine = 1.0;
// A piece of wall shorter than this is not drawn.
constexpr double kNearEnd = 20.0;

int kindOf(int code) {
    return code % 100;
}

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

bool isFullWall(int code) {
    return kindOf(code) == 1;
}

bool takesWallPlace(int code) {
    switch (kindOf(code)) {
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

const std::vector<WallPiece>* DrawnWalls::piecesOf(int i) const& {
    if (i < 0 || size_t(i) >= cutAt_.size() || cutAt_[size_t(i)] == 0) return nullptr;
    return &cuts_[size_t(cutAt_[size_t(i)] - 1)].pieces;
}

bool DrawnWalls::involves(int i) const {
    return piecesOf(i) || std::binary_search(cutters_.begin(), cutters_.end(), i);
}

namespace {
constexpr int kCell = 1024;  // stored units a side of the piece grid's cells
}

void DrawnWalls::indexPieces(std::vector<WallPiece> pieces) {
    pieces_ = std::move(pieces);
    if (pieces_.empty()) return;
    int right = left_ = pieces_[0].a.x, bottom = top_ = pieces_[0].a.y;
    for (const WallPiece& p : pieces_) {
        left_ = std::min({left_, p.a.x, p.b.x}), right = std::max({right, p.a.x, p.b.x});
        top_ = std::min({top_, p.a.y, p.b.y}), bottom = std::max({bottom, p.a.y, p.b.y});
    }
    columns_ = (right - left_) / kCell + 1, rows_ = (bottom - top_) / kCell + 1;
    // Each piece's cells, counted first and then filled in, so the grid is two flat arrays.
    auto forCells = [&](const WallPiece& p, auto&& visit) {
        const int c0 = (std::min(p.a.x, p.b.x) - left_) / kCell,
                  c1 = (std::max(p.a.x, p.b.x) - left_) / kCell;
        const int r0 = (std::min(p.a.y, p.b.y) - top_) / kCell,
                  r1 = (std::max(p.a.y, p.b.y) - top_) / kCell;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) visit(size_t(r) * size_t(columns_) + size_t(c));
    };
    cellStart_.assign(size_t(columns_) * size_t(rows_) + 1, 0);
    for (const WallPiece& p : pieces_) forCells(p, [&](size_t cell) { ++cellStart_[cell + 1]; });
    std::partial_sum(cellStart_.begin(), cellStart_.end(), cellStart_.begin());
    cellPieces_.resize(size_t(cellStart_.back()));
    std::vector<int> filled(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t i = 0; i < pieces_.size(); ++i)
        forCells(pieces_[i], [&](size_t cell) { cellPieces_[size_t(filled[cell]++)] = int(i); });
}

void DrawnWalls::piecesNear(double x, double y, double reach, std::vector<WallPiece>& out) const {
    if (pieces_.empty()) return;
    auto cell = [](double v, int from, int count) {
        return int(std::clamp(std::floor((v - from) / kCell), 0.0, double(count - 1)));
    };
    const double x0 = x - reach, x1 = x + reach, y0 = y - reach, y1 = y + reach;
    if (x1 < left_ || y1 < top_ || x0 > left_ + double(columns_) * kCell ||
        y0 > top_ + double(rows_) * kCell)
        return;
    for (int r = cell(y0, top_, rows_); r <= cell(y1, top_, rows_); ++r)
        for (int c = cell(x0, left_, columns_); c <= cell(x1, left_, columns_); ++c)
            for (int k = cellStart_[size_t(r) * size_t(columns_) + size_t(c)],
                     end = cellStart_[size_t(r) * size_t(columns_) + size_t(c) + 1];
                 k < end; ++k) {
                const WallPiece& p = pieces_[size_t(cellPieces_[size_t(k)])];
                if (std::max(p.a.x, p.b.x) >= x0 && std::min(p.a.x, p.b.x) <= x1 &&
                    std::max(p.a.y, p.b.y) >= y0 && std::min(p.a.y, p.b.y) <= y1)
                    out.push_back(p);
            }
}

bool liesOnWall(const AppState& s, int floor, int wall, int element) {
    const int f = floor;
    if (!isFullWall(s.PlanElem(5, f, wall))) return false;
    const std::optional<Line> line = Line::of({s.PlanElem(1, f, wall), s.PlanElem(2, f, wall)},
                                              {s.PlanElem(3, f, wall), s.PlanElem(4, f, wall)});
    return line && takenOf(*line, {s.PlanElem(1, f, element), s.PlanElem(2, f, element)},
                           {s.PlanElem(3, f, element), s.PlanElem(4, f, element)});
}

DrawnWalls DrawnWalls::of(const AppState& s, int floor) {
    DrawnWalls drawn;
    const int f = floor;
    const int last = std::min<int>(s.PlanElemNext(1, f) - 1, s.PlanElem.UBound(3));
    std::vector<Wall> walls;
    std::vector<Entry> takers;
    for (int i = 1; i <= last; ++i) {
        const auto v = s.PlanElem.entry(f, i);
        const int code = v[4];
        const Entry e{i, {v[0], v[1]}, {v[2], v[3]}};
        if (e.a == e.b) continue;
        if (isFullWall(code))
            walls.push_back({e, *Line::of(e.a, e.b)});
        else if (code != 0 && takesWallPlace(code))
            takers.push_back(e);
    }
    // Every full wall's pieces as drawn, for piecesNear.
    auto indexed = [&](DrawnWalls& d) {
        std::vector<WallPiece> pieces;
        for (const Wall& w : walls) {
            if (const std::vector<WallPiece>* cut = d.piecesOf(w.e.index))
                pieces.insert(pieces.end(), cut->begin(), cut->end());
            else
                pieces.push_back({w.e.a, w.e.b});
        }
        d.indexPieces(std::move(pieces));
        return std::move(d);
    };
    if (walls.empty() || takers.empty()) return indexed(drawn);

    std::map<Direction, LineGroup> groups;
    for (size_t w = 0; w < walls.size(); ++w) {
        const Direction d = Direction::of(walls[w].e.a, walls[w].e.b);
        groups[d].walls.push_back({d.across(walls[w].e.a), int(w)});
    }
    for (auto& [d, g] : groups) std::sort(g.walls.begin(), g.walls.end());

    // The stretches each wall loses and the elements that take them.
    std::vector<std::vector<std::pair<Stretch, int>>> taken(walls.size());
    for (const Entry& t : takers) {
        for (const auto& [d, g] : groups) {
            const double reach = kOnLine * std::hypot(double(d.p), double(d.q)) + 1;
            const std::int64_t u = d.across(t.a), v = d.across(t.b);
            const double lo = double(std::max(u, v)) - reach, hi = double(std::min(u, v)) + reach;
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

    for (size_t w = 0; w < walls.size(); ++w) {
        if (taken[w].empty()) continue;
        std::vector<Stretch> stretches;
        for (const auto& [st, by] : taken[w]) stretches.push_back(st);
        std::vector<WallPiece> pieces = piecesOutside(walls[w].line, std::move(stretches));
        if (pieces.size() == 1 && pieces[0] == WallPiece{walls[w].e.a, walls[w].e.b}) continue;
        drawn.cuts_.push_back({walls[w].e.index, std::move(pieces)});
        if (drawn.cutAt_.empty()) drawn.cutAt_.assign(size_t(last) + 1, 0);
        drawn.cutAt_[size_t(walls[w].e.index)] = int(drawn.cuts_.size());
        for (const auto& [st, by] : taken[w]) drawn.cutters_.push_back(by);
    }
    std::sort(drawn.cutters_.begin(), drawn.cutters_.end());
    drawn.cutters_.erase(std::unique(drawn.cutters_.begin(), drawn.cutters_.end()),
                         drawn.cutters_.end());
    return indexed(drawn);
}

// The walls as drawn of each floor, with the values they were worked out from.
struct WallsAsDrawnCache {
    struct Floor {
        std::vector<std::int16_t> from;  // fields 1 to 5 of the floor's entries
        std::shared_ptr<const DrawnWalls> walls;
    };
    std::array<Floor, kFloors + 1> floors;
};

namespace {

// Fields 1 to 5 of the floor's entries: all that the walls as drawn depend on.
std::vector<std::int16_t> wallValues(const AppState& s, int f) {
    const int last = std::min<int>(s.PlanElemNext(1, f) - 1, s.PlanElem.UBound(3));
    std::vector<std::int16_t> v;
    v.reserve(size_t(std::max(0, last)) * 5);
    for (int i = 1; i <= last; ++i) {
        const auto e = s.PlanElem.entry(f, i);
        for (size_t k = 0; k < 5; ++k) v.push_back(std::int16_t(int(e[k])));
    }
    return v;
}

// Whether the floor's entries still hold `from`, compared in place.
bool holdsValues(const AppState& s, int f, const std::vector<std::int16_t>& from) {
    const int last = std::min<int>(s.PlanElemNext(1, f) - 1, s.PlanElem.UBound(3));
    if (from.size() != size_t(std::max(0, last)) * 5) return false;
    const std::int16_t* v = from.data();
    for (int i = 1; i <= last; ++i) {
        const auto e = s.PlanElem.entry(f, i);
        for (size_t k = 0; k < 5; ++k)
            if (*v++ != std::int16_t(int(e[k]))) return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<const DrawnWalls> sharedWallsAsDrawn(const AppState& s, int floor) {
    if (floor < 1 || floor > kFloors)
        return std::make_shared<const DrawnWalls>(DrawnWalls::of(s, floor));
    auto& cache = s.WorkedOut.wallsAsDrawn;
    if (!cache) cache = std::make_shared<WallsAsDrawnCache>();
    WallsAsDrawnCache::Floor& kept = cache->floors[size_t(floor)];
    const std::uint32_t bit = std::uint32_t(1) << floor;
    if (kept.walls && (s.WorkedOut.steadyChecked & bit)) return kept.walls;
    if (!kept.walls || !holdsValues(s, floor, kept.from)) {
        kept.walls = std::make_shared<const DrawnWalls>(DrawnWalls::of(s, floor));
        kept.from = wallValues(s, floor);
    }
    if (s.WorkedOut.steady > 0) s.WorkedOut.steadyChecked |= bit;
    return kept.walls;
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
    if (needed > s.PlanElem.UBound(3)) growEntries(s.PlanElem, needed);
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
