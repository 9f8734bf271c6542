// Where the lines of walls and openings end: the bands of a floor and what meets each end.
#include "render/wall_ends.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <unordered_map>

#include "core/wall_openings.h"
#include "render/shapes.h"

namespace brak {

namespace {

// Walls that are drawn as bands of lines (bay-window walls are a closed box of their own), the
// openings laid in walls, and the shutter, which is drawn on the wall's axis alone.
enum class BandKind { None, Wall, Waist, Opening, Shutter };
BandKind bandKind(int code5) {
    switch (code5 % 100) {
        case 1:
            return isBayWindowVariant(code5) ? BandKind::None : BandKind::Wall;
        case 18:
            return isBayWindowVariant(code5) ? BandKind::None : BandKind::Waist;
        case 7:
            return BandKind::Shutter;
        case 2:
        case 4:
        case 5:
        case 6:
        case 8:
        case 11:
            return BandKind::Opening;
        default:
            return BandKind::None;
    }
}

constexpr double kTwoPi = 2 * 3.14159265358979323846;
constexpr double kAngleTol = 1e-9;

// The angle from a ray at angle a to one at angle b counter-clockwise (in plan axes), in
// (0, 2π]: a ray the same way lies a whole turn round.
double turn(double a, double b) {
    double d = b - a;
    while (d < 0) d += kTwoPi;
    while (d >= kTwoPi) d -= kTwoPi;
    return d < kAngleTol ? kTwoPi : d;
}
bool inLine(double gap) {
    return std::abs(gap - kTwoPi / 2) < 1e-6;
}

}  // namespace

WallEnds::WallEnds(const AppState& d, int floor, double halfWall, InnerOffsets inner, bool hollow)
    : h_(halfWall), innerOffsets_(std::move(inner)) {
    // The walls as drawn, where the state keeps them, keep the layout of the last drawing of
    // the same entries.
    const std::shared_ptr<const DrawnWalls> walls = keptWallsAsDrawn(d, floor);
    if (walls && walls->keptEnds() && walls->keptEnds()->hollow == hollow)
        layout_ = walls->keptEnds();
    else
        layout_ = std::make_shared<const WallEndsLayout>(d, floor, hollow);
    if (walls) walls->keepEnds(layout_);
    inner_.resize(layout_->bands.size());
}

WallEndsLayout::WallEndsLayout(const AppState& d, int floor, bool hollow) : hollow(hollow) {
    const int next = d.PlanElemNext(1, floor);
    bandAt.assign(size_t(std::max(next, 1)), -1);
    // The columns by their points, each with the direction of its square's sides (a column
    // stores it as 10000 times a unit vector, none for a square along the axes).
    struct Column {
        int x, y;
        double ax, ay;
    };
    std::vector<Column> columns;
    // The entries in use, read with one check: one past the table's end is the error that
    // reading it is.
    if (next > 1) (void)d.PlanElem(5, floor, next - 1);
    const auto table = d.PlanElem.entries(floor, 1, next - 1);
    // An entry's kind of band; none for an entry of no length.
    auto kindOf = [](std::span<const Integer> entry) {
        if (int(entry[0]) == int(entry[2]) && int(entry[1]) == int(entry[3])) return BandKind::None;
        return bandKind(int(entry[4]));
    };
    // The bands, the columns and the rays of the faced band ends counted first, so that their
    // tables are made once.
    size_t banded = 0, columned = 0;
    for (size_t k = 0; k < table.size(); ++k) {
        banded += kindOf(table[k]) != BandKind::None;
        columned += isColumnKind(int(table[k][4]) % 100);
    }
    bands.reserve(banded);
    columns.reserve(columned);
    rays.reserve(2 * banded);
    for (int i = 1; i < next; ++i) {
        const auto entry = table[size_t(i - 1)];
        auto f = [&](int k) { return int(entry[size_t(k - 1)]); };
        const int code = f(5);
        if (isColumnKind(code % 100)) {
            const double ax = f(4) / 10000.0, ay = -f(3) / 10000.0, n = std::hypot(ax, ay);
            columns.push_back(n > 0.5 ? Column{f(1), f(2), ax / n, ay / n}
                                      : Column{f(1), f(2), 1, 0});
        }
        const BandKind k = kindOf(entry);
        if (k == BandKind::None) continue;
        bandAt[size_t(i)] = int(bands.size());
        Band& b = bands.emplace_back();
        b.element = i;
        b.wall = k == BandKind::Wall || k == BandKind::Waist;
        b.waist = k == BandKind::Waist;
        b.faces = k != BandKind::Shutter;
        b.sx = f(1) / 10.0, b.sy = f(2) / 10.0, b.ex = f(3) / 10.0, b.ey = f(4) / 10.0;
        b.len = std::hypot(b.ex - b.sx, b.ey - b.sy);
        b.ux = (b.ex - b.sx) / b.len, b.uy = (b.ey - b.sy) / b.len;
        b.angle[0] = std::atan2(b.uy, b.ux), b.angle[1] = std::atan2(-b.uy, -b.ux);
    }
    std::sort(columns.begin(), columns.end(), [](const Column& a, const Column& b) {
        return std::tie(a.x, a.y, a.ax, a.ay) < std::tie(b.x, b.y, b.ax, b.ay);
    });
    // Every band end by its stored point, to find the bands that end at a point: one key a
    // band end, ordered by the point's x and y, then the band and the end.
    struct At {
        std::uint64_t key;
        static At of(int x, int y, size_t band, int end) {
            return {std::uint64_t(std::uint16_t(x + 32768)) << 48 |
                    std::uint64_t(std::uint16_t(y + 32768)) << 32 | std::uint64_t(band) << 1 |
                    std::uint64_t(end)};
        }
        int x() const { return int(key >> 48) - 32768; }
        int y() const { return int(key >> 32 & 0xFFFF) - 32768; }
        size_t band() const { return size_t(key >> 1 & 0x7FFFFFFF); }
        int end() const { return int(key & 1); }
        bool operator<(const At& o) const { return key < o.key; }
    };
    std::vector<At> ends;
    ends.reserve(2 * bands.size());
    for (size_t j = 0; j < bands.size(); ++j) {
        const auto e = table[size_t(bands[j].element - 1)];
        ends.push_back(At::of(e[0], e[1], j, 0));
        ends.push_back(At::of(e[2], e[3], j, 1));
    }
    std::sort(ends.begin(), ends.end());
    // The faced bands by the line their axis lies on: an end point lies on the axis of a level
    // band only at the band's stored y, of an upright one only at its stored x; the slanted
    // ones are kept together, by their stretch across x.
    // Each with the range along its line (along x for the slanted ones) that a point must lie
    // in (the box test below). A line keeps its ranges by where they start and the length of
    // its longest, so that a point looks only at those that start at most that far before it.
    struct LineRange {
        double from, to;
        int band;
    };
    struct Line {
        std::vector<LineRange> ranges;
        double longest = 0;
    };
    std::unordered_map<int, Line> level, upright;
    Line slanted;
    for (size_t j = 0; j < bands.size(); ++j) {
        const Band& o = bands[j];
        if (!o.faces) continue;
        const auto e = table[size_t(o.element - 1)];
        const LineRange acrossX{std::min(o.sx, o.ex) - 0.05, std::max(o.sx, o.ex) + 0.05, int(j)};
        if (o.sy == o.ey)
            level[e[1]].ranges.push_back(acrossX);
        else if (o.sx == o.ex)
            upright[e[0]].ranges.push_back(
                {std::min(o.sy, o.ey) - 0.05, std::max(o.sy, o.ey) + 0.05, int(j)});
        else
            slanted.ranges.push_back(acrossX);
    }
    auto byStart = [](Line& line) {
        std::sort(line.ranges.begin(), line.ranges.end(),
                  [](const LineRange& a, const LineRange& b) { return a.from < b.from; });
        for (const LineRange& sp : line.ranges)
            line.longest = std::max(line.longest, sp.to - sp.from);
    };
    for (auto* lines : {&level, &upright})
        for (auto& [key, line] : *lines) byStart(line);
    byStart(slanted);
    // The bands of a line whose range holds v, added to `into`.
    auto spanning = [](const Line& line, double v, std::vector<int>& into) {
        const std::vector<LineRange>& ranges = line.ranges;
        // A unit more than the longest, for the rounding of the lengths.
        const double earliest = v - line.longest - 1;
        auto sp = std::lower_bound(ranges.begin(), ranges.end(), earliest,
                                   [](const LineRange& r, double from) { return r.from < from; });
        for (; sp != ranges.end() && !(sp->from > v); ++sp)
            if (!(v > sp->to)) into.push_back(sp->band);
    };
    // Those of the level or upright line at `key` (a level band's y, an upright one's x is the
    // point's own there).
    auto onLine = [&](const std::unordered_map<int, Line>& m, int key, double v,
                      std::vector<int>& into) {
        if (const auto it = m.find(key); it != m.end()) spanning(it->second, v, into);
    };
    standing.resize(bands.size());
    // What meets a point is found once for all the band ends there, as rays away from it that
    // they share: the faced bands that end at the point, in band order, then the bands whose
    // axis runs on through it. A shutter ending there is no ray; it tells the bands in line
    // with it that it goes on.
    std::vector<int> near;
    struct Shutter {
        size_t band;
        double angle;
    };
    std::vector<Shutter> shutters;
    for (auto group = ends.begin(); group != ends.end();) {
        const int x = group->x(), y = group->y();
        auto groupEnd = group;
        while (groupEnd != ends.end() && groupEnd->x() == x && groupEnd->y() == y) ++groupEnd;
        const auto col = std::lower_bound(columns.begin(), columns.end(), std::pair{x, y},
                                          [](const Column& c, std::pair<int, int> p) {
                                              return std::pair{c.x, c.y} < p;
                                          });
        const bool atColumn = col != columns.end() && col->x == x && col->y == y;
        const double px = x / 10.0, py = y / 10.0;
        const uint32_t firstRay = uint32_t(rays.size());
        shutters.clear();
        // The walls among the faced bands, and the full walls (not waist walls).
        int walls = 0, fullWalls = 0;
        for (auto o = group; o != groupEnd; ++o) {
            const Band& other = bands[o->band()];
            if (!other.faces) {
                shutters.push_back({o->band(), other.angle[o->end()]});
                continue;
            }
            const double s = o->end() == 0 ? 1 : -1;
            rays.push_back(
                {s * other.ux, s * other.uy, other.angle[o->end()], int(o->band()), false});
            walls += other.wall, fullWalls += other.wall && !other.waist;
        }
        // Bands whose axis runs on through the point, in band order.
        near.clear();
        onLine(level, y, px, near);
        onLine(upright, x, py, near);
        spanning(slanted, px, near);
        std::sort(near.begin(), near.end());
        const uint32_t firstThrough = uint32_t(rays.size());
        for (const int jb : near) {
            const Band& o = bands[size_t(jb)];
            if (px < std::min(o.sx, o.ex) - 0.05 || px > std::max(o.sx, o.ex) + 0.05 ||
                py < std::min(o.sy, o.ey) - 0.05 || py > std::max(o.sy, o.ey) + 0.05)
                continue;
            const double along = (px - o.sx) * o.ux + (py - o.sy) * o.uy;
            const double across = -(px - o.sx) * o.uy + (py - o.sy) * o.ux;
            if (std::abs(across) > 0.05 || along <= 0.05 || along >= o.len - 0.05) continue;
            rays.push_back({o.ux, o.uy, o.angle[0], jb, true});
            rays.push_back({-o.ux, -o.uy, o.angle[1], jb, true});
        }
        const uint32_t rayCount = uint32_t(rays.size()) - firstRay;
        uint32_t faced = 0;  // the faced bands' rays so far
        for (auto at = group; at != groupEnd; ++at) {
            Band& b = bands[at->band()];
            End& end = b.ends[at->end()];
            if (atColumn) end.colAx = col->ax, end.colAy = col->ay;
            end.column = end.square = atColumn;
            end.firstRay = firstRay;
            end.rayCount = rayCount;
            end.own = b.faces ? faced++ : rayCount;
            // A shutter leaves the wall's faces to the other bands at the point; in line
            // with the band alone it is an opening there.
            for (const Shutter& sh : shutters)
                if (sh.band != at->band())
                    end.shutterInLine =
                        end.shutterInLine || inLine(turn(b.angle[at->end()], sh.angle));
            if (hollow && !b.wall && walls > 0) end.column = true;
            // Nor do the outlines know waist walls: one that meets a wall's end stops where
            // that wall's outline closes it.
            if (hollow && b.waist && fullWalls > 0) end.column = true;
            for (uint32_t t = firstThrough; t < firstRay + rayCount; t += 2)
                standing[size_t(rays[t].band)].push_back({int(at->band()), at->end()});
            // At a column the lines within the band stop at its square, and the finish lines
            // beyond the faces meet round it as where none stands; an end the hollow outlines
            // close keeps nothing.
            if (end.column && !atColumn) end.rayCount = 0, end.own = 0;
            const OtherRays r = others(end);
            if (r.empty()) continue;
            double least = kTwoPi + 1, most = -1;
            for (size_t k = 0; k < r.size(); ++k) {
                const double g = turn(b.angle[at->end()], r[k].angle);
                if (g < least) least = g, end.ccw = int(k);
                if (g > most) most = g, end.cw = int(k);
            }
            end.gapCcw = least;
            end.gapCw = kTwoPi - most;
        }
        group = groupEnd;
    }
}

const WallEnds::Band* WallEnds::bandOf(int element) const {
    if (element < 0 || size_t(element) >= layout_->bandAt.size() ||
        layout_->bandAt[size_t(element)] < 0)
        return nullptr;
    return &layout_->bands[size_t(layout_->bandAt[size_t(element)])];
}

std::pair<double, double> WallEnds::innerOf(const Band& b) const {
    std::optional<std::pair<double, double>>& inner = inner_[size_t(&b - layout_->bands.data())];
    if (!inner) inner = innerOffsets_ ? innerOffsets_(b.element) : std::pair{-h_ + 1.2, h_ - 1.2};
    return *inner;
}

// How far beyond end `end` of band b (outward positive) its line at offset v reaches: rank 0
// meets the like line at the same offset, rank 1 (a wall's inner line) the other wall's inner
// line on that side.
double WallEnds::reach(const Band& b, int end, double v, int rank, bool filled,
                       bool pastColumn) const {
    const End& e = b.ends[end];
    // λ: the offset to the left of the ray from the point into the band.
    const double rx = end == 0 ? b.ux : -b.ux, ry = end == 0 ? b.uy : -b.uy;
    const double lambda = end == 0 ? v : -v;
    const bool beyondFaces = std::abs(v) > h_ + 1e-6;
    if (e.column && !e.square && !pastColumn) return -h_;
    if (e.column && !beyondFaces && !pastColumn) return -squareExit(e, rx, ry, lambda);
    // A free end: the faces reach half a thickness beyond the point, where the end is closed,
    // and a line beyond a face as far beyond it as it lies from the axis, round that close.
    if (rays(e).empty()) return b.wall && !e.shutterInLine ? std::max(h_, std::abs(v)) : 0;
    if (filled && b.wall && squareAt(e)) return -h_;
    if (lambda == 0) return inLine(e.gapCcw) || inLine(e.gapCw) ? 0 : -h_;
    const bool ccw = lambda > 0;
    if (inLine(ccw ? e.gapCcw : e.gapCw)) return 0;
    const Ray& n = rays(e)[size_t(ccw ? e.ccw : e.cw)];
    const Band& nb = layout_->bands[size_t(n.band)];
    // The facing line of the neighbour, as an offset μ to the left of its ray.
    const bool atStart = n.dx * nb.ux + n.dy * nb.uy > 0;
    const double sideV = (ccw ? -1 : 1) * (atStart ? 1 : -1);
    // Whether the neighbour draws a line as far as `mag` from its axis on the side facing b.
    auto drawsLine = [&](double at) {
        const auto [minusLines, plusLines] = innerLines_(nb.element);
        for (const double o : sideV < 0 ? minusLines : plusLines)
            if (std::abs(std::abs(o) - at) < 1e-4) return true;
        return false;
    };
    double mag = std::abs(lambda);
    if (beyondFaces) {
        // A finish line beyond a face meets the neighbour's like line. Where the neighbour has
        // none there (another finish round the corner), it meets the neighbour's line of the
        // same rank out from the face, so that the two finishes close on each other, or the
        // neighbour's face where it has fewer lines.
        if (innerLines_ && nb.wall && !drawsLine(mag)) {
            auto beyond = [this](const std::vector<double>& lines) {
                std::vector<double> out;
                for (const double o : lines)
                    if (std::abs(o) > h_ + 1e-6) out.push_back(std::abs(o));
                std::sort(out.begin(), out.end());
                return out;
            };
            const auto [ownMinus, ownPlus] = innerLines_(b.element);
            const auto [nMinus, nPlus] = innerLines_(nb.element);
            const std::vector<double> own = beyond(v < 0 ? ownMinus : ownPlus);
            const std::vector<double> theirs = beyond(sideV < 0 ? nMinus : nPlus);
            const auto at = std::find_if(own.begin(), own.end(),
                                         [&](double o) { return std::abs(o - mag) < 1e-4; });
            const size_t rank = size_t(at - own.begin());
            mag = at != own.end() && rank < theirs.size() ? theirs[rank] : h_;
        }
    } else if (n.through) {
        mag = h_;
    } else if (rank == 1) {
        if (nb.wall && !nb.waist) {
            const auto [minus, plus] = innerOf(nb);
            // The like inner line of the other wall where it has one as far from its axis,
            // else its innermost line.
            const double innermost = std::abs(sideV < 0 ? minus : plus);
            if (!innerLines_ || std::abs(innermost - mag) < 1e-4 || !drawsLine(mag))
                mag = innermost;
        } else {
            mag = h_;
        }
    }
    const double mu = ccw ? -mag : mag;
    // P + s·r + λ·L(r) = P + s'·w + μ·L(w), L(x, y) = (−y, x).
    const double cx = mu * -n.dy - lambda * -ry, cy = mu * n.dx - lambda * rx;
    const double det = -rx * n.dy + n.dx * ry;
    if (std::abs(det) < 1e-9) return 0;
    const double s = (-cx * n.dy + n.dx * cy) / det;
    const double t = -s;
    if (std::abs(t) > 8 * h_ || -t > b.len / 2) return -h_;
    return t;
}

// How far along the ray (rx, ry) from the point at end e a line at offset λ to its left runs
// inside the column's square of half-side h there: h for a band along the square's sides, less
// or more for one standing aslant to them.
double WallEnds::squareSideExit(const End& e, double rx, double ry, double lambda) const {
    const double nx = -ry, ny = rx;  // the left of the ray
    double exit = h_;
    bool found = false;
    for (const auto& [ax, ay] : {std::pair{e.colAx, e.colAy}, std::pair{-e.colAy, e.colAx}}) {
        const double along = rx * ax + ry * ay, across = lambda * (nx * ax + ny * ay);
        if (std::abs(along) < 1e-9) continue;
        const double t = ((along > 0 ? h_ : -h_) - across) / along;
        if (!found || t < exit) exit = t;
        found = true;
    }
    return found ? exit : h_;
}

double WallEnds::squareExit(const End& e, double rx, double ry, double lambda) const {
    double exit = squareSideExit(e, rx, ry, lambda);
    // A wall standing aslant to the square leaves it inside the band of another wall at the
    // point, or the other wall's line leaves it inside this band: the line runs on to that
    // band's face, so that no line is drawn within a wall.
    const double lx = -ry * lambda, ly = rx * lambda;  // λ·L(r)
    for (int pass = 0; pass < 4; ++pass) {
        bool moved = false;
        for (const Ray& n : rays(e)) {
            const double qx = exit * rx + lx, qy = exit * ry + ly;
            const double along = qx * n.dx + qy * n.dy;
            const double mx = -n.dy, my = n.dx;  // L(n)
            const double across = qx * mx + qy * my;
            if (std::abs(across) >= h_ - 1e-6 || (!n.through && along <= 1e-6)) continue;
            const double rate = rx * mx + ry * my;
            if (std::abs(rate) < 1e-6) continue;
            const double t = ((rate > 0 ? h_ : -h_) - (lx * mx + ly * my)) / rate;
            if (t > exit + 1e-6 && t <= 4 * h_) exit = t, moved = true;
        }
        if (!moved) break;
    }
    return exit;
}

WallEnds::Span WallEnds::line(int i, double v, bool inner) const {
    const Band* b = bandOf(i);
    if (!b) return {h_, -h_};
    const int rank = inner ? 1 : 0;
    return {-reach(*b, 0, v, rank, false), reach(*b, 1, v, rank, false)};
}

WallEnds::Span WallEnds::fill(int i, double v) const {
    const Band* b = bandOf(i);
    if (!b) return {h_, -h_};
    return {-reach(*b, 0, v, 0, true), reach(*b, 1, v, 0, true)};
}

std::optional<double> WallEnds::closing(int i, int end) const {
    const Band* b = bandOf(i);
    if (!b) return std::nullopt;
    const End& e = b->ends[end];
    if (e.column || !b->faces) return std::nullopt;
    if (rays(e).empty()) return b->wall && !e.shutterInLine ? h_ : 0;
    if (rays(e).size() != 1 || rays(e)[0].through || !inLine(e.gapCcw)) return std::nullopt;
    const Band& o = layout_->bands[size_t(rays(e)[0].band)];
    // The wall closes the jamb of an opening in line; of two openings in line, the first.
    if (b->wall && !o.wall) return 0;
    // A waist wall ends across its line where it goes on as a full wall.
    if (b->waist && o.wall && !o.waist) return 0;
    if (!b->wall && !o.wall && b->element < o.element) return 0;
    return std::nullopt;
}

// A junction of three or more bands, none running on through it, with a wall among them.
bool WallEnds::squareAt(const End& e) const {
    if (e.column || rays(e).size() < 2) return false;
    for (const Ray& r : rays(e))
        if (r.through) return false;
    return true;
}

bool WallEnds::fillsJunction(int i, int end) const {
    const Band* b = bandOf(i);
    if (!b || !b->wall || !squareAt(b->ends[end])) return false;
    for (const Ray& r : rays(b->ends[end])) {
        const Band& o = layout_->bands[size_t(r.band)];
        if (o.wall && o.element < b->element) return false;
    }
    return true;
}

bool WallEnds::freeEnd(int i, int end) const {
    const Band* b = bandOf(i);
    return b && rays(b->ends[end]).empty();
}

bool WallEnds::endsInLine(int i, int end, double v) const {
    const Band* b = bandOf(i);
    if (!b || !innerLines_) return false;
    const End& e = b->ends[end];
    // At a column the lines within the band stop at its square.
    if (e.column && (!e.square || std::abs(v) <= h_ + 1e-6)) return false;
    const double lambda = end == 0 ? v : -v;
    const bool ccw = lambda > 0;
    if (rays(e).empty() || !inLine(ccw ? e.gapCcw : e.gapCw)) return false;
    const Ray& n = rays(e)[size_t(ccw ? e.ccw : e.cw)];
    const Band& nb = layout_->bands[size_t(n.band)];
    if (!nb.wall) return false;
    // The side of the band in line that continues λ's side, to the right of its ray as a
    // facing line at a corner is.
    const bool atStart = n.dx * nb.ux + n.dy * nb.uy > 0;
    const double sideV = (ccw ? -1 : 1) * (atStart ? 1 : -1);
    const auto [minusLines, plusLines] = innerLines_(nb.element);
    for (const double o : sideV < 0 ? minusLines : plusLines)
        if (std::abs(std::abs(o) - std::abs(v)) < 1e-4) return false;
    return true;
}

std::vector<std::pair<WallEnds::Point, WallEnds::Point>> WallEnds::breaks(int i, double v) const {
    std::vector<std::pair<Point, Point>> out;
    const Band* b = bandOf(i);
    if (!b || std::abs(v) <= h_ + 1e-6) return out;
    const double nx = -b->uy, ny = b->ux;  // the side of positive offsets
    for (const auto& [k, end] : layout_->standing[size_t(layout_->bandAt[size_t(i)])]) {
        const Band& o = layout_->bands[size_t(k)];
        if (!o.faces) continue;
        const double rx = end == 0 ? o.ux : -o.ux, ry = end == 0 ? o.uy : -o.uy;
        if ((rx * nx + ry * ny) * v <= 0) continue;
        const double px = end == 0 ? o.sx : o.ex, py = end == 0 ? o.sy : o.ey;
        // Where o's line at offset w (its own frame) crosses b's line at v, along b's axis.
        auto cross = [&](double w) {
            const double onx = -o.uy, ony = o.ux;
            // b.s + s·u + v·n = p + t·u_o + w·n_o
            const double cx = px + w * onx - (b->sx + v * nx), cy = py + w * ony - (b->sy + v * ny);
            const double det = b->ux * -o.uy + o.ux * b->uy;
            const double s = (cx * -o.uy + o.ux * cy) / det;
            return Point{b->sx + s * b->ux, b->sy + s * b->uy};
        };
        if (std::abs(b->ux * o.uy - b->uy * o.ux) < 1e-6) continue;
        // Each side of o meets the line at its like line, or at its face where it has none.
        auto offset = [&](double sign) {
            if (!innerLines_ || !o.wall) return sign * h_;
            const auto [minusLines, plusLines] = innerLines_(o.element);
            for (const double l : sign < 0 ? minusLines : plusLines)
                if (std::abs(std::abs(l) - std::abs(v)) < 1e-4) return sign * std::abs(v);
            return sign * h_;
        };
        out.push_back({cross(offset(-1)), cross(offset(1))});
    }
    return out;
}

bool WallEnds::openingAt(int i, int end) const {
    const Band* b = bandOf(i);
    if (!b) return false;
    const End& e = b->ends[end];
    if (e.shutterInLine) return true;
    for (const Ray& r : rays(e))
        if (!layout_->bands[size_t(r.band)].wall) return true;
    return false;
}

std::optional<int> WallEnds::jambWall(int i, int end, double v, bool waist) const {
    const Band* b = bandOf(i);
    if (!b || b->wall) return std::nullopt;
    const End& e = b->ends[end];
    if (e.column || rays(e).empty()) return std::nullopt;
    const bool ccw = (end == 0 ? v : -v) > 0;
    if (!inLine(ccw ? e.gapCcw : e.gapCw)) return std::nullopt;
    const Ray& n = rays(e)[size_t(ccw ? e.ccw : e.cw)];
    const Band& o = layout_->bands[size_t(n.band)];
    if (!o.wall || (o.waist && !waist) || n.through) return std::nullopt;
    return o.element;
}

bool WallEnds::openingInLine(int i, int end, double v) const {
    const Band* b = bandOf(i);
    if (!b || b->wall) return false;
    const End& e = b->ends[end];
    if (e.column || rays(e).empty()) return false;
    const bool ccw = (end == 0 ? v : -v) > 0;
    if (!inLine(ccw ? e.gapCcw : e.gapCw)) return false;
    const Ray& n = rays(e)[size_t(ccw ? e.ccw : e.cw)];
    const Band& o = layout_->bands[size_t(n.band)];
    return !o.wall && !n.through;
}

bool WallEnds::wallAtEnd(int i, int end) const {
    const Band* b = bandOf(i);
    if (!b || b->wall) return false;
    const End& e = b->ends[end];
    if (e.column) return false;
    for (const Ray& r : rays(e)) {
        const Band& o = layout_->bands[size_t(r.band)];
        if (o.wall && !o.waist) return true;
    }
    return false;
}

std::optional<int> WallEnds::onOpeningMiddle(int i, int end) const {
    const Band* b = bandOf(i);
    if (!b) return std::nullopt;
    const End& e = b->ends[end];
    const auto r = rays(e);
    if (e.column || r.size() != 2 || !r[0].through || !r[1].through || r[0].band != r[1].band)
        return std::nullopt;
    const Band& o = layout_->bands[size_t(r[0].band)];
    if (o.wall || !o.faces) return std::nullopt;
    return o.element;
}

std::optional<double> WallEnds::squareExitAt(int i, int end, double v) const {
    const Band* b = bandOf(i);
    if (!b) return std::nullopt;
    const End& e = b->ends[end];
    if (!e.square) return std::nullopt;
    const double rx = end == 0 ? b->ux : -b->ux, ry = end == 0 ? b->uy : -b->uy;
    return squareExit(e, rx, ry, end == 0 ? v : -v);
}

std::optional<WallEnds::Mitre> WallEnds::faceMitreBeyondSquare(int i, int end, double v) const {
    const Band* b = bandOf(i);
    if (!b || !b->wall || std::abs(std::abs(v) - h_) > 1e-6) return std::nullopt;
    const End& e = b->ends[end];
    if (!e.column || !e.square || rays(e).empty()) return std::nullopt;
    const double t = reach(*b, end, v, 0, false, true);
    // Where the line leaves the square going outward (the ray turned back, its left the other
    // way): the mitre lies beyond that.
    const double rx = end == 0 ? b->ux : -b->ux, ry = end == 0 ? b->uy : -b->uy;
    const double far = squareSideExit(e, -rx, -ry, end == 0 ? -v : v);
    if (t <= far + 1e-6) return std::nullopt;
    return Mitre{far, t};
}

bool WallEnds::columnsAtBothEnds(int i) const {
    const Band* b = bandOf(i);
    return !b || (b->ends[0].column && b->ends[1].column);
}

}  // namespace brak
