// Hollow-wall outlines and RC column cut-backs.
#include "output/renderers/wall_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <memory>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/vb_types.h"
#include "output/sinks/paper_plotter.h"
#include "output/sinks/plot_placement.h"
#include "render/shapes.h"

namespace brak {

namespace {

constexpr size_t kMaxRcColumns = 200;
constexpr size_t kMaxJunction = 10;
// Beyond the stored coordinates' range.
constexpr double kFarCorner = 32767;

struct Seg {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

Seg segOf(const CollectedWall& w) {
    return {double(w.x1), double(w.y1), double(w.x2), double(w.y2)};
}

double dist(double ax, double ay, double bx, double by) {
    return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by));
}

// A data fault of the drawing (a wall without length).
[[noreturn]] void dataFault() {
    vb::throwError(vb::kErrDivisionByZero);
}

// The geometric routines shared by the outline pass and the RC cut-backs, with the comparison
// tolerance CutTol in stored tenths (0 while faces are built, 10 while cutting at columns).
struct Geometry {
    int cutTol = 0;

    // 0 crossing found, 1 collinear without a shared end point, 2 parallel; (X, Y) is left
    // as it was unless a point is found.
    int LineIntersect(const Seg& l1, const Seg& l2, double& X, double& Y) const {
        const double a1 = l1.y2 - l1.y1, b1 = l1.x2 - l1.x1;
        const double a2 = l2.y2 - l2.y1, b2 = l2.x2 - l2.x1;
        const double c1 = a1 * l1.x1 - b1 * l1.y1, c2 = a2 * l2.x1 - b2 * l2.y1;
        const double det = b1 * a2 - a1 * b2;
        const double nx = b1 * c2 - b2 * c1, ny = a1 * c2 - a2 * c1;
        if (det != 0) {
            X = nx / det;
            Y = ny / det;
            return 0;
        }
        if (nx != 0 && ny != 0) return 2;
        const Pt p1{l1.x1, l1.y1}, p2{l1.x2, l1.y2}, p3{l2.x1, l2.y1}, p4{l2.x2, l2.y2};
        const std::pair<Pt, Pt> pairs[4] = {{p1, p3}, {p1, p4}, {p2, p3}, {p2, p4}};
        for (const auto& [a, b] : pairs)
            if (std::abs(a.x - b.x) <= cutTol && std::abs(a.y - b.y) <= cutTol) {
                X = a.x;
                Y = a.y;
                return 0;
            }
        return 1;
    }

    // Two points at distance d from the segment's line on either side, on the perpendicular
    // through (px, py): P1 the one at the smaller x (for a horizontal line the smaller y).
    void OffsetPts(const Seg& s, double px, double py, double d, Pt& p1, Pt& p2) const {
        const double ddx = s.x2 - s.x1, ddy = s.y2 - s.y1;
        auto single = [](double v) { return double(float(v)); };
        if (std::abs(ddx) <= cutTol) {
            p1 = {single(s.x1 - d), single(py)};
            p2 = {single(s.x1 + d), single(py)};
        } else if (std::abs(ddy) <= cutTol) {
            p1 = {single(px), single(s.y1 - d)};
            p2 = {single(px), single(s.y1 + d)};
        } else {
            const double e = std::sqrt(ddy * ddy * d * d / (ddx * ddx + ddy * ddy));
            const double k = -ddx / ddy;
            p1.x = single(px - e);
            p2.x = single(px + e);
            p1.y = single(k * (p1.x - px) + py);
            p2.y = single(k * (p2.x - px) + py);
        }
    }

    // The candidate lies within the first segment's range along its main axis (square cuts
    // only) and strictly inside the second segment's range along its main axis.
    bool OnSegment(Pt q, const Seg& s1, const Seg& s2, bool square) const {
        if (square) {
            const bool alongX = std::abs(s1.x1 - s1.x2) > cutTol;
            const double v = alongX ? q.x : q.y, a = alongX ? s1.x1 : s1.y1,
                         b = alongX ? s1.x2 : s1.y2;
            if (v < std::min(a, b) || v > std::max(a, b)) return false;
        }
        const bool alongX = std::abs(s2.x1 - s2.x2) > cutTol;
        const double v = alongX ? q.x : q.y, a = alongX ? s2.x1 : s2.y1, b = alongX ? s2.x2 : s2.y2;
        return v > std::min(a, b) && v < std::max(a, b);
    }

    // The two crossings of the segment's line with the circle, the smaller x (for a vertical
    // line the smaller y) first; none when both ends lie outside the circle or the line passes
    // beside it.
    bool CircleCut(double cx, double cy, double r, const Seg& s, Pt& p1, Pt& p2) const {
        if (dist(s.x1, s.y1, cx, cy) > r && dist(s.x2, s.y2, cx, cy) > r) return false;
        auto single = [](double v) { return double(float(v)); };
        const double ddx = s.x2 - s.x1, ddy = s.y2 - s.y1;
        if (std::abs(ddx) <= cutTol) {
            const double q = r * r - (s.x1 - cx) * (s.x1 - cx);
            if (q < 0) return false;
            p1 = {single(s.x1), single(cy - std::sqrt(q))};
            p2 = {single(s.x1), single(cy + std::sqrt(q))};
        } else if (std::abs(ddy) <= cutTol) {
            const double q = r * r - (s.y1 - cy) * (s.y1 - cy);
            if (q < 0) return false;
            p1 = {single(cx - std::sqrt(q)), single(s.y1)};
            p2 = {single(cx + std::sqrt(q)), single(s.y1)};
        } else {
            const double m = ddy / ddx;
            const double x0 = s.x1 - (s.y1 - cy) / m;
            const double A = m * m + 1, B = m * m * x0 + cx, C = m * m * x0 * x0 + cx * cx - r * r;
            const double q = B * B - A * C;
            if (q < 0) return false;
            p1.x = single((B - std::sqrt(q)) / A);
            p2.x = single((B + std::sqrt(q)) / A);
            p1.y = single(m * (p1.x - s.x1) + s.y1);
            p2.y = single(m * (p2.x - s.x1) + s.y1);
        }
        return true;
    }
};

struct Box {
    int xmin, ymin, xmax, ymax;
    bool holds(double x, double y) const {
        return xmin <= x && x <= xmax && ymin <= y && y <= ymax;
    }
    // Edges 1 to 4: west, south (larger y), east, north.
    std::vector<IntSegment> edges() const {
        return {{xmin, ymin, xmin, ymax},
                {xmin, ymax, xmax, ymax},
                {xmax, ymax, xmax, ymin},
                {xmax, ymin, xmin, ymin}};
    }
};

Box boxOf(int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    return {x1, y1, x2, y2};
}

Seg segOf(const IntSegment& s) {
    return {double(s.x1), double(s.y1), double(s.x2), double(s.y2)};
}

// The box around what each RC column holds: a square one's box, and the square about a round
// one's centre that every point whose rounded distance is within the radius lies in.
std::vector<Box> columnReaches(const FloorWalls& f) {
    std::vector<Box> reach;
    reach.reserve(f.rcColumns.size());
    for (const CollectedRcColumn& col : f.rcColumns) {
        if (col.code == 17)
            reach.push_back(boxOf(col.x1 - col.x2 - 1, col.y1 - col.x2 - 1, col.x1 + col.x2 + 1,
                                  col.y1 + col.x2 + 1));
        else
            reach.push_back(boxOf(col.x1, col.y1, col.x2, col.y2));
    }
    return reach;
}

// The RC columns' reach boxes by the cells of a coarse grid that they cover, so that the
// columns that may hold a point are found without trying every column of the floor.
class ColumnReach {
  public:
    explicit ColumnReach(const FloorWalls& f) : boxes_(columnReaches(f)) {
        if (boxes_.empty()) return;
        all_ = boxes_[0];
        for (const Box& b : boxes_)
            all_ = {std::min(all_.xmin, b.xmin), std::min(all_.ymin, b.ymin),
                    std::max(all_.xmax, b.xmax), std::max(all_.ymax, b.ymax)};
        // Cells of a module, or larger, so that there are at most 64 a side.
        const long long w = (long long)all_.xmax - all_.xmin + 1,
                        h = (long long)all_.ymax - all_.ymin + 1;
        cell_ = std::max({480LL, (w + 63) / 64, (h + 63) / 64});
        nx_ = size_t((w + cell_ - 1) / cell_);
        cells_.resize(nx_ * size_t((h + cell_ - 1) / cell_));
        for (size_t i = 0; i < boxes_.size(); ++i) {
            const Box& b = boxes_[i];
            for (size_t cy = cellOf(b.ymin, all_.ymin); cy <= cellOf(b.ymax, all_.ymin); ++cy)
                for (size_t cx = cellOf(b.xmin, all_.xmin); cx <= cellOf(b.xmax, all_.xmin); ++cx)
                    cells_[cy * nx_ + cx].push_back(uint32_t(i));
        }
    }
    // The first column from `from` on whose box holds an end of `piece`; the number of
    // columns when there is none.
    size_t next(size_t from, const IntSegment& piece) const {
        return std::min(first(from, piece.x1, piece.y1), first(from, piece.x2, piece.y2));
    }

  private:
    size_t cellOf(int v, int origin) const { return size_t(((long long)v - origin) / cell_); }
    size_t first(size_t from, int x, int y) const {
        if (boxes_.empty() || !all_.holds(x, y)) return boxes_.size();
        const std::vector<uint32_t>& list =
            cells_[cellOf(y, all_.ymin) * nx_ + cellOf(x, all_.xmin)];
        for (auto it = std::lower_bound(list.begin(), list.end(), uint32_t(from)); it != list.end();
             ++it)
            if (boxes_[*it].holds(x, y)) return *it;
        return boxes_.size();
    }

    std::vector<Box> boxes_;
    Box all_{};  // around every box
    long long cell_ = 1;
    size_t nx_ = 0;
    std::vector<std::vector<uint32_t>> cells_;  // the columns of each cell, in order
};

// Trims one segment at every RC column (CutTol 10): a piece with one end inside a column is
// cut back to the column's outline, a piece inside it disappears. The columns are tried in
// order; one whose reach box holds neither end of the piece leaves it as it is, so only those
// `reach` finds are tried.
IntSegment cutAtRcColumns(const FloorWalls& f, const ColumnReach& reach, IntSegment piece) {
    Geometry g{10};
    const size_t count = f.rcColumns.size();
    for (size_t c = reach.next(0, piece); c < count; c = reach.next(c + 1, piece)) {
        if (piece == IntSegment{}) break;
        const CollectedRcColumn& col = f.rcColumns[c];
        const bool round = col.code == 17;
        bool in1, in2;
        Box box{};
        if (round) {
            in1 = vb::CInt(dist(piece.x1, piece.y1, col.x1, col.y1)) <= col.x2;
            in2 = vb::CInt(dist(piece.x2, piece.y2, col.x1, col.y1)) <= col.x2;
        } else {
            box = boxOf(col.x1, col.y1, col.x2, col.y2);
            in1 = box.holds(piece.x1, piece.y1);
            in2 = box.holds(piece.x2, piece.y2);
        }
        if (!in1 && !in2) continue;
        if (in1 && in2) {
            piece = {};
            continue;
        }
        int& ex = in1 ? piece.x1 : piece.x2;
        int& ey = in1 ? piece.y1 : piece.y2;
        if (!round) {
            bool inside = true;
            for (const IntSegment& edge : box.edges()) {
                if (!inside) break;
                double X = 0, Y = 0;
                const Seg ps = segOf(piece), es = segOf(edge);
                if (g.LineIntersect(ps, es, X, Y) != 0 || !g.OnSegment({X, Y}, ps, es, true))
                    continue;
                if (std::abs(ex - X) <= g.cutTol && std::abs(ey - Y) <= g.cutTol) continue;
                ex = vb::CInt(X);
                ey = vb::CInt(Y);
                inside = false;
            }
        } else {
            Pt p1, p2;
            const Seg ps = segOf(piece);
            if (!g.CircleCut(col.x1, col.y1, col.x2, ps, p1, p2)) continue;
            const Pt* q = g.OnSegment(p1, ps, ps, false)   ? &p1
                          : g.OnSegment(p2, ps, ps, false) ? &p2
                                                           : nullptr;
            if (!q) continue;
            ex = vb::CInt(q->x);
            ey = vb::CInt(q->y);
        }
    }
    return piece;
}

// The walls with every stretch of a line held once. Where walls on one line overlap (a wall
// entered twice, a floor copied onto one that holds the same walls, a shorter wall over part of
// a longer one), their outlines would cross each other's faces and caps and their corners would
// be those of parallel faces; they are replaced by the pieces of their union between the end
// points of each of them, in the place and direction of the first. Walls that only meet end to
// end stay as they are.
std::vector<CollectedWall> wallsOnce(const std::vector<CollectedWall>& walls) {
    struct Entry {
        long long dx, dy, c;  // the line: its reduced direction and dy·x − dx·y
        long long t1, t2;     // the wall's range along it, t1 ≤ t2
        size_t wall;
        auto operator<=>(const Entry&) const = default;
    };
    std::vector<Entry> entries;
    entries.reserve(walls.size());
    for (size_t i = 0; i < walls.size(); ++i) {
        const CollectedWall& w = walls[i];
        long long dx = w.x2 - w.x1, dy = w.y2 - w.y1;
        if (dx == 0 && dy == 0) continue;
        const long long g = std::gcd(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
        dx /= g, dy /= g;
        if (dx < 0 || (dx == 0 && dy < 0)) dx = -dx, dy = -dy;
        long long t1 = dx * w.x1 + dy * w.y1, t2 = dx * w.x2 + dy * w.y2;
        if (t1 > t2) std::swap(t1, t2);
        entries.push_back({dx, dy, dy * w.x1 - dx * w.y1, t1, t2, i});
    }
    std::sort(entries.begin(), entries.end());
    // Per wall: -1 kept as it is, -2 taken into the pieces of an earlier wall, else the first of
    // its pieces in `pieces`.
    std::vector<long long> fate(walls.size(), -1);
    std::vector<std::vector<CollectedWall>> pieces;
    for (size_t a = 0; a < entries.size();) {
        size_t b = a + 1;
        long long reach = entries[a].t2;
        auto sameLine = [&](const Entry& p, const Entry& q) {
            return p.dx == q.dx && p.dy == q.dy && p.c == q.c;
        };
        while (b < entries.size() && sameLine(entries[a], entries[b]) && entries[b].t1 < reach)
            reach = std::max(reach, entries[b++].t2);
        if (b - a > 1) {
            size_t first = entries[a].wall;
            std::vector<std::pair<long long, std::pair<int, int>>> cuts;
            for (size_t k = a; k < b; ++k) {
                const CollectedWall& w = walls[entries[k].wall];
                first = std::min(first, entries[k].wall);
                for (const auto& [x, y] : {std::pair{w.x1, w.y1}, std::pair{w.x2, w.y2}})
                    cuts.push_back({entries[a].dx * x + entries[a].dy * y, {x, y}});
            }
            std::sort(cuts.begin(), cuts.end());
            cuts.erase(std::unique(cuts.begin(), cuts.end(),
                                   [](const auto& p, const auto& q) { return p.first == q.first; }),
                       cuts.end());
            const CollectedWall& head = walls[first];
            const bool forward =
                entries[a].dx * (head.x2 - head.x1) + entries[a].dy * (head.y2 - head.y1) > 0;
            if (!forward) std::reverse(cuts.begin(), cuts.end());
            std::vector<CollectedWall> list;
            for (size_t k = 0; k + 1 < cuts.size(); ++k)
                list.push_back({cuts[k].second.first, cuts[k].second.second,
                                cuts[k + 1].second.first, cuts[k + 1].second.second, head.index});
            for (size_t k = a; k < b; ++k) fate[entries[k].wall] = -2;
            fate[first] = (long long)pieces.size();
            pieces.push_back(std::move(list));
        }
        a = b;
    }
    if (pieces.empty()) return walls;
    std::vector<CollectedWall> out;
    out.reserve(walls.size());
    for (size_t i = 0; i < walls.size(); ++i)
        if (fate[i] == -1)
            out.push_back(walls[i]);
        else if (fate[i] >= 0)
            out.insert(out.end(), pieces[size_t(fate[i])].begin(), pieces[size_t(fate[i])].end());
    return out;
}

// Which side of the line from (x1, y1) to (x2, y2) a point lies on: 1 left, -1 right, 0 on it.
int sideOf(double x1, double y1, double x2, double y2, double px, double py) {
    const double c = (x2 - x1) * (py - y1) - (y2 - y1) * (px - x1);
    return c > 0 ? 1 : c < 0 ? -1 : 0;
}

// The outline pass of one floor (WallOutline with its junctions and corners).
class OutlinePass {
  public:
    // Half the wall thickness is taken in whole stored tenths as the junctions take it, for every
    // face and cap of the floor alike: a cap made at another value would leave its face points
    // one tenth off the corner points at the wall's other end, and the faces unpaired.
    OutlinePass(const FloorWalls& f, double halfWall)
        : f_(f),
          walls_(wallsOnce(f.walls)),
          reach_(f),
          halfWall_(halfWall),
          h_(vb::CInt(vb::CInt(halfWall * 20) / 2.0)) {
        ends_.reserve(2 * walls_.size());
        for (size_t j = 0; j < walls_.size(); ++j) {
            const CollectedWall& w = walls_[j];
            ends_.push_back({w.x1, w.y1, 0, j});
            ends_.push_back({w.x2, w.y2, 1, j});
        }
        std::sort(ends_.begin(), ends_.end());
    }

    std::vector<IntSegment> run() {
        for (size_t w = 0; w < walls_.size(); ++w) outline(w);
        return out_;
    }

  private:
    void draw(IntSegment s) {
        s = cutAtRcColumns(f_, reach_, s);
        if (s.x1 == s.x2 && s.y1 == s.y2) return;
        out_.push_back(s);
    }

    // The walls other than `self` with an end point exactly at P: those starting there, then
    // those ending there, each in element order.
    std::vector<Seg> JunctionWalls(size_t self, int px, int py) const {
        std::vector<Seg> list{segOf(walls_[self])};
        const WallEnd key{px, py, 0, 0};
        auto at = std::lower_bound(ends_.begin(), ends_.end(), key);
        for (; at != ends_.end() && at->x == px && at->y == py; ++at)
            if (at->wall != self && list.size() < kMaxJunction)
                list.push_back(segOf(walls_[at->wall]));
        return list;
    }

    // Accepts a candidate direction v for the angular pair (a1, a2); `wrap` for the pair of
    // the last and the first entry.
    static bool CornerCheck(double a1, double a2, double v, bool wrap) {
        auto shift = [](double& a1, double& a2) {
            a1 += kPlotPi;
            if (a1 >= 2 * kPlotPi) a1 -= 2 * kPlotPi;
            a2 += kPlotPi;
            if (a2 > 2 * kPlotPi) a2 -= 2 * kPlotPi;
            if (a2 < a1) std::swap(a1, a2);
        };
        if (!wrap) {
            if (a2 == a1 + kPlotPi) return false;
            if (a2 > a1 + kPlotPi) shift(a1, a2);
            return a1 <= v && v <= a2;
        }
        std::swap(a1, a2);
        if (a1 + kPlotPi == a2) return false;
        if (a1 + kPlotPi <= a2) return v < a1 || v > a2;
        shift(a1, a2);
        return a1 <= v && v <= a2;
    }

    // The corner points of the outlined wall (entry 0 of `list`) at P.
    std::vector<std::pair<int, int>> CornerFaces(std::vector<Seg> list, double px, double py) {
        const size_t k = list.size();
        std::vector<double> angle(k);
        for (size_t i = 0; i < k; ++i) {
            const Seg& s = list[i];
            const bool startAtP =
                std::abs(s.x1 - px) <= g_.cutTol && std::abs(s.y1 - py) <= g_.cutTol;
            angle[i] = startAtP ? VecAngle(s.x2 - px, s.y2 - py) : VecAngle(s.x1 - px, s.y1 - py);
        }
        size_t c = 0;
        for (size_t i = 0; i + 1 < k; ++i)
            for (size_t j = i + 1; j < k; ++j)
                if (angle[i] >= angle[j]) {
                    std::swap(angle[i], angle[j]);
                    std::swap(list[i], list[j]);
                    if (c == i)
                        c = j;
                    else if (c == j)
                        c = i;
                }
        list.push_back(list[0]);
        angle.push_back(angle[0]);
        std::vector<std::pair<int, int>> points;
        double X = 0, Y = 0;
        const size_t pairs[2][2] = {{c, c + 1}, {c == 0 ? k - 1 : c - 1, c == 0 ? k : c}};
        for (const auto& pr : pairs) {
            const size_t ia = pr[0], ib = pr[1];
            const bool wrap = ia == k - 1;
            const Seg faceA[2] = {faceLine(list[ia], 0), faceLine(list[ia], 1)};
            const Seg faceB[2] = {faceLine(list[ib], 0), faceLine(list[ib], 1)};
            for (const Seg& fa : faceA)
                for (const Seg& fb : faceB) {
                    g_.LineIntersect(fa, fb, X, Y);
                    // Faces all but parallel cross far beyond the plan: no corner there.
                    if (!(std::abs(X) < kFarCorner && std::abs(Y) < kFarCorner)) continue;
                    const double v = VecAngle(X - px, Y - py);
                    if (!CornerCheck(angle[ia], angle[ib], v, wrap)) continue;
                    bool seen = false;
                    for (const auto& [sx, sy] : points)
                        if (std::abs(sx - X) <= g_.cutTol && std::abs(sy - Y) <= g_.cutTol)
                            seen = true;
                    if (!seen) points.push_back({vb::CInt(X), vb::CInt(Y)});
                }
        }
        return points;
    }

    // Face line `side` (0 the P1 side, 1 the P2 side) of a wall: its offset points at both ends.
    Seg faceLine(const Seg& s, int side) const {
        Pt a1, a2, b1, b2;
        g_.OffsetPts(s, s.x1, s.y1, h_, a1, a2);
        g_.OffsetPts(s, s.x2, s.y2, h_, b1, b2);
        return side == 0 ? Seg{a1.x, a1.y, b1.x, b1.y} : Seg{a2.x, a2.y, b2.x, b2.y};
    }

    // The two face points at one end of wall w: P is the end, (capX, capY) the free-end cap's
    // offset from it.
    std::array<std::pair<int, int>, 2> endFaces(size_t w, int px, int py, int capX, int capY,
                                                bool vertical, double m) {
        const Seg wall = segOf(walls_[w]);
        std::vector<Seg> list = JunctionWalls(w, px, py);
        Pt p1, p2;
        if (list.size() < 2) {
            g_.OffsetPts(wall, px + capX, py + capY, h_, p1, p2);
            draw({vb::CInt(p1.x), vb::CInt(p1.y), vb::CInt(p2.x), vb::CInt(p2.y)});
            return {{{vb::CInt(p1.x), vb::CInt(p1.y)}, {vb::CInt(p2.x), vb::CInt(p2.y)}}};
        }
        std::vector<std::pair<int, int>> corner = CornerFaces(list, px, py);
        if (corner.size() == 2) return {{corner[0], corner[1]}};
        g_.OffsetPts(wall, px, py, h_, p1, p2);
        const std::pair<int, int> q1{vb::CInt(p1.x), vb::CInt(p1.y)};
        const std::pair<int, int> q2{vb::CInt(p2.x), vb::CInt(p2.y)};
        if (corner.empty()) return {{q1, q2}};
        // The kept corner lies on one side of the wall; the other face's point is the offset
        // point on the other side.
        const std::pair<int, int> kept = corner[0];
        const int keptSide = sideOf(wall.x1, wall.y1, wall.x2, wall.y2, kept.first, kept.second);
        const int p1Side = sideOf(wall.x1, wall.y1, wall.x2, wall.y2, p1.x, p1.y);
        bool takeP2;
        if (keptSide != 0)
            takeP2 = keptSide == p1Side;
        else if (vertical)
            takeP2 = kept.first == p1.x;
        else
            takeP2 = kept.first != p1.x &&
                     std::abs(m - (kept.second - p1.y) / (kept.first - p1.x)) < 0.015;
        return {{kept, takeP2 ? q2 : q1}};
    }

    void outline(size_t w) {
        const CollectedWall& wall = walls_[w];
        const double dx = wall.x2 - wall.x1, dy = wall.y2 - wall.y1;
        const double len = std::sqrt(dx * dx + dy * dy);
        if (len == 0) dataFault();
        const int hx = vb::CInt(halfWall_ * 10 * dx / len),
                  hy = vb::CInt(halfWall_ * 10 * dy / len);
        const bool vertical = dx == 0;
        const double m = vertical ? 0 : dy / dx;
        const auto start = endFaces(w, wall.x1, wall.y1, -hx, -hy, vertical, m);
        const auto end = endFaces(w, wall.x2, wall.y2, hx, hy, vertical, m);
        auto side = [&](const std::pair<int, int>& p) {
            return sideOf(wall.x1, wall.y1, wall.x2, wall.y2, p.first, p.second);
        };
        for (const auto& s : start) {
            const std::pair<int, int>* partner = nullptr;
            // A face runs along one side of the wall: its end is the end point on that side.
            const int sSide = side(s);
            if (sSide != 0 && side(end[0]) != side(end[1])) {
                if (side(end[0]) == sSide) partner = &end[0];
                if (side(end[1]) == sSide) partner = &end[1];
            } else if (vertical) {
                for (const auto& e : end)
                    if (!partner && e.first == s.first) partner = &e;
            } else if (dy == 0) {
                for (const auto& e : end)
                    if (!partner && e.second == s.second) partner = &e;
            } else {
                auto slope = [&](const std::pair<int, int>& e) {
                    return e.first == s.first ? HUGE_VAL
                                              : double(e.second - s.second) / (e.first - s.first);
                };
                partner =
                    std::abs(m - slope(end[0])) < std::abs(m - slope(end[1])) ? &end[0] : &end[1];
            }
            if (partner) draw({s.first, s.second, partner->first, partner->second});
        }
    }

    // A wall's start (end 0) or end point (end 1), sorted by point, then end, then wall.
    struct WallEnd {
        int x, y, end;
        size_t wall;
        auto operator<=>(const WallEnd&) const = default;
    };

    const FloorWalls& f_;
    std::vector<CollectedWall> walls_;
    ColumnReach reach_;
    double halfWall_;
    int h_;
    Geometry g_{0};
    std::vector<IntSegment> out_;
    std::vector<WallEnd> ends_;
};

// The four edges of the box of a wall lengthened by t at both ends and t wide on either side:
// end edge at W1, long side, end edge at W2, long side.
std::array<Seg, 4> wallBox(const CollectedWall& w, int t, const Geometry& g) {
    const double theta = VecAngle(w.x2 - w.x1, w.y2 - w.y1);
    const double e1x = vb::CInt(w.x1 + t * std::cos(theta + kPlotPi));
    const double e1y = vb::CInt(w.y1 + t * std::sin(theta + kPlotPi));
    const double e2x = vb::CInt(w.x2 + t * std::cos(theta));
    const double e2y = vb::CInt(w.y2 + t * std::sin(theta));
    Pt k1, k2, k3, k4;
    g.OffsetPts({e1x, e1y, e2x, e2y}, e1x, e1y, t, k1, k2);
    g.OffsetPts({e2x, e2y, e1x, e1y}, e2x, e2y, t, k3, k4);
    auto rounded = [](Pt p) { return Pt{double(vb::CInt(p.x)), double(vb::CInt(p.y))}; };
    k1 = rounded(k1), k2 = rounded(k2), k3 = rounded(k3), k4 = rounded(k4);
    if (dist(k4.x, k4.y, k2.x, k2.y) < dist(k3.x, k3.y, k2.x, k2.y)) std::swap(k3, k4);
    return {Seg{k1.x, k1.y, k2.x, k2.y}, Seg{k2.x, k2.y, k3.x, k3.y}, Seg{k3.x, k3.y, k4.x, k4.y},
            Seg{k4.x, k4.y, k1.x, k1.y}};
}

// The cell column of an x (or row of a y) in the side grid; a value beyond the grid is in its
// edge cell, so that a box and a side box that meet always share a cell.
int gridAlong(const FloorWalls::Grid& g, long long v, long long origin) {
    return int(std::clamp<long long>((v - origin) / g.cell, 0, g.cells - 1));
}

FloorWalls::Grid sideGridOf(const FloorWalls& f) {
    constexpr int kCells = 32;
    FloorWalls::Grid g;
    long long xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    bool any = false;
    for (size_t i = 0; i < f.walls.size(); ++i) {
        if (f.walls[i].index == 0) continue;
        const IntSegment& b = f.sideBounds[i];
        xmin = any ? std::min<long long>(xmin, b.x1) : b.x1;
        ymin = any ? std::min<long long>(ymin, b.y1) : b.y1;
        xmax = any ? std::max<long long>(xmax, b.x2) : b.x2;
        ymax = any ? std::max<long long>(ymax, b.y2) : b.y2;
        any = true;
    }
    if (!any) return g;
    g.x0 = xmin;
    g.y0 = ymin;
    g.cell = std::max(xmax - xmin, ymax - ymin) / kCells + 1;
    g.cells = kCells;
    g.starts.assign(size_t(kCells * kCells + 1), 0);
    // Counted first, then placed: each cell's walls in wall order.
    auto eachCell = [&](size_t i, auto&& use) {
        const IntSegment& b = f.sideBounds[i];
        for (int r = gridAlong(g, b.y1, g.y0); r <= gridAlong(g, b.y2, g.y0); ++r)
            for (int c = gridAlong(g, b.x1, g.x0); c <= gridAlong(g, b.x2, g.x0); ++c)
                use(size_t(r * kCells + c));
    };
    for (size_t i = 0; i < f.walls.size(); ++i)
        if (f.walls[i].index != 0) eachCell(i, [&](size_t c) { ++g.starts[c + 1]; });
    for (size_t c = 1; c < g.starts.size(); ++c) g.starts[c] += g.starts[c - 1];
    g.walls.resize(size_t(g.starts.back()));
    std::vector<int> at(g.starts.begin(), g.starts.end() - 1);
    for (size_t i = 0; i < f.walls.size(); ++i)
        if (f.walls[i].index != 0)
            eachCell(i, [&](size_t c) { g.walls[size_t(at[c]++)] = int(i); });
    return g;
}

// The long sides (edges 2 and 4) of the box of every wall of the floor at half width t, made
// once for all of the floor's RC columns; walls of no element have none.
const std::vector<std::array<IntSegment, 2>>& longSides(const FloorWalls& f, int t,
                                                        const Geometry& g) {
    if (f.sidesWidth == t && f.sides.size() == f.walls.size() &&
        f.sideBounds.size() == f.walls.size())
        return f.sides;
    auto whole = [](const Seg& s) {  // the box corners are rounded to whole tenths
        return IntSegment{int(s.x1), int(s.y1), int(s.x2), int(s.y2)};
    };
    std::vector<std::array<IntSegment, 2>> sides(f.walls.size());
    std::vector<IntSegment> bounds(f.walls.size());
    for (size_t i = 0; i < f.walls.size(); ++i) {
        if (f.walls[i].index == 0) continue;
        const std::array<Seg, 4> wb = wallBox(f.walls[i], t, g);
        sides[i] = {whole(wb[1]), whole(wb[3])};
        const IntSegment& a = sides[i][0];
        const IntSegment& b = sides[i][1];
        bounds[i] = {std::min({a.x1, a.x2, b.x1, b.x2}), std::min({a.y1, a.y2, b.y1, b.y2}),
                     std::max({a.x1, a.x2, b.x1, b.x2}), std::max({a.y1, a.y2, b.y1, b.y2})};
    }
    f.sides = std::move(sides);
    f.sideBounds = std::move(bounds);
    f.sideGrid = sideGridOf(f);
    f.sidesWidth = t;
    return f.sides;
}

// The walls whose side box may reach the box with corners (x1, y1) and (x2, y2), in wall
// order: those of every cell the box reaches, each once. Only the callers' own bounds test
// decides which of them meet the box.
std::vector<size_t> wallsNear(const FloorWalls& f, long long x1, long long y1, long long x2,
                              long long y2) {
    const FloorWalls::Grid& g = f.sideGrid;
    std::vector<size_t> near;
    if (g.cells == 0) return near;
    const int c1 = gridAlong(g, std::min(x1, x2), g.x0), c2 = gridAlong(g, std::max(x1, x2), g.x0);
    const int r1 = gridAlong(g, std::min(y1, y2), g.y0), r2 = gridAlong(g, std::max(y1, y2), g.y0);
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c) {
            const size_t cell = size_t(r * g.cells + c);
            for (int i = g.starts[cell]; i < g.starts[cell + 1]; ++i)
                near.push_back(size_t(g.walls[size_t(i)]));
        }
    if (r1 != r2 || c1 != c2) {
        std::sort(near.begin(), near.end());
        near.erase(std::unique(near.begin(), near.end()), near.end());
    }
    return near;
}

}  // namespace

bool triangleHolds(double px, double py, double v1x, double v1y, double v2x, double v2y, double v3x,
                   double v3y) {
    if (px == v3x && py == v3y) return false;
    const double dx1 = v2x - v1x, dy1 = v2y - v1y, c1 = v1x * dy1 - v1y * dx1;
    const double dx2 = v3x - px, dy2 = v3y - py, c2 = px * dy2 - py * dx2;
    const double det = dy1 * -dx2 - -dx1 * dy2;
    if (det == 0) return false;
    const double x = (1 / det) * (-dx2 * c1 + dx1 * c2), y = (1 / det) * (dy1 * c2 - dy2 * c1);
    auto between = [](double v, double a, double b) {
        return std::min(a, b) <= v && v <= std::max(a, b);
    };
    return between(px, v3x, x) && between(py, v3y, y) && between(x, v1x, v2x) &&
           between(y, v1y, v2y);
}

WashitsuRooms::WashitsuRooms(const AppState& d, int floor, int last)
    : starts_(kCells * kCells + 1) {
    struct Span {
        int c1, r1, c2, r2;
    };
    std::vector<Span> spans;
    for (int j = 1; j <= last; ++j) {
        const auto v = d.RoomElem.fields<8>(floor, j);
        auto f = [&](int k) { return int(v[size_t(k - 1)]); };
        if (f(5) != 2) continue;
        int x1 = std::min(f(1), f(3)), x2 = std::max(f(1), f(3));
        int y1 = std::min(f(2), f(4)), y2 = std::max(f(2), f(4));
        const bool triangle = f(8) >= 10000;
        if (triangle) {
            x1 = std::min(x1, f(6)), x2 = std::max(x2, f(6));
            y1 = std::min(y1, f(7)), y2 = std::max(y2, f(7));
        }
        rooms_.push_back({double(f(1)), double(f(2)), double(f(3)), double(f(4)), double(f(6)),
                          double(f(7)), triangle});
        spans.push_back({along(x1), along(y1), along(x2), along(y2)});
    }
    // Counted first, then placed: each cell's rooms in table order.
    for (const Span& s : spans)
        for (int r = s.r1; r <= s.r2; ++r)
            for (int c = s.c1; c <= s.c2; ++c) ++starts_[size_t(r * kCells + c) + 1];
    for (size_t c = 1; c < starts_.size(); ++c) starts_[c] += starts_[c - 1];
    cellRooms_.resize(size_t(starts_.back()));
    std::vector<int> at(starts_.begin(), starts_.end() - 1);
    for (size_t k = 0; k < spans.size(); ++k) {
        const Span& s = spans[k];
        for (int r = s.r1; r <= s.r2; ++r)
            for (int c = s.c1; c <= s.c2; ++c)
                cellRooms_[size_t(at[size_t(r * kCells + c)]++)] = int(k);
    }
}

bool WashitsuRooms::Room::holds(double x, double y) const {
    if (!triangle) return x1 <= x && x <= x2 && y1 <= y && y <= y2;
    return triangleHolds(x, y, x1, y1, x2, y2, x3, y3);
}

bool WashitsuRooms::holds(double x, double y) const {
    const int c = cellOf(x, y);
    for (int i = starts_[size_t(c)]; i < starts_[size_t(c) + 1]; ++i)
        if (rooms_[size_t(cellRooms_[size_t(i)])].holds(x, y)) return true;
    return false;
}

int WashitsuRooms::along(double v) {
    const double c = std::floor((v - kOrigin) / kCellSize);
    return !(c >= 0) ? 0 : c >= kCells ? kCells - 1 : int(c);
}

FloorWalls WallCollect(const AppState& d, int floor) {
    FloorWalls f;
    const int next = d.PlanElemNext(1, floor);
    for (int i = 1; i < next; ++i) {
        const int kind = d.PlanElem(5, floor, i) % 100;
        const int x = d.PlanElem(1, floor, i), y = d.PlanElem(2, floor, i);
        if (kind == 1) {
            f.walls.push_back({x, y, d.PlanElem(3, floor, i), d.PlanElem(4, floor, i), i});
        } else if ((kind == 16 || kind == 17) && f.rcColumns.size() < kMaxRcColumns) {
            const double b = d.PlanElem(6, floor, i) / double(d.ModuleMm) * 48;
            const double c = d.PlanElem(7, floor, i) / double(d.ModuleMm) * 48;
            if (kind == 17)
                f.rcColumns.push_back({17, x, y, vb::CInt(b * 10), 0});
            else
                f.rcColumns.push_back({16, vb::CInt(x - b * 10), vb::CInt(y - c * 10),
                                       vb::CInt(x + b * 10), vb::CInt(y + c * 10)});
        }
    }
    return f;
}

std::vector<IntSegment> wallOutlines(const FloorWalls& f, double halfWall) {
    return OutlinePass(f, halfWall).run();
}

// The outlines of each floor with the walls, RC columns and thickness they were made for. An
// entry once made is never changed, so that the copies of a state can share it.
struct WallOutlinesCache {
    struct Floor {
        std::vector<CollectedWall> walls;
        std::vector<CollectedRcColumn> rcColumns;
        double halfWall = 0;
        std::vector<IntSegment> lines;
    };
    std::array<std::shared_ptr<const Floor>, kFloors + 1> floors;
};

const std::vector<IntSegment>& keptWallOutlines(const AppState& d, int floor, const FloorWalls& f,
                                                double halfWall) {
    auto& cache = d.WorkedOut.wallOutlines;
    if (!cache) cache = std::make_shared<WallOutlinesCache>();
    // What is kept is checked by its values: the floor only chooses its place.
    const size_t slot = floor >= 1 && floor <= kFloors ? size_t(floor) : 0;
    std::shared_ptr<const WallOutlinesCache::Floor>& kept = cache->floors[slot];
    if (!kept || kept->halfWall != halfWall || kept->walls != f.walls ||
        kept->rcColumns != f.rcColumns) {
        auto made = std::make_shared<WallOutlinesCache::Floor>();
        made->walls = f.walls;
        made->rcColumns = f.rcColumns;
        made->halfWall = halfWall;
        made->lines = wallOutlines(f, halfWall);
        kept = std::move(made);
    }
    return kept->lines;
}

void shareWallOutlines(const AppState& from, const AppState& to) {
    const auto& given = from.WorkedOut.wallOutlines;
    if (!given || &from == &to) return;
    auto& cache = to.WorkedOut.wallOutlines;
    if (!cache) cache = std::make_shared<WallOutlinesCache>();
    for (size_t slot = 0; slot < given->floors.size(); ++slot)
        if (given->floors[slot]) cache->floors[slot] = given->floors[slot];
}

std::vector<IntSegment> RcSquareCut(const FloorWalls& f, int cx, int cy, double b, double c,
                                    double halfWall) {
    const Geometry g{10};
    const int t = vb::CInt(10 * halfWall);
    const Box box = boxOf(vb::CInt(cx - 10 * b), vb::CInt(cy - 10 * c), vb::CInt(cx + 10 * b),
                          vb::CInt(cy + 10 * c));
    std::vector<IntSegment> edges = box.edges();
    const std::vector<std::array<IntSegment, 2>>& sides = longSides(f, t, g);
    for (size_t w : wallsNear(f, box.xmin, box.ymin, box.xmax, box.ymax)) {
        // Only a side with an end in the column's box cuts its edges.
        const IntSegment& around = f.sideBounds[w];
        if (around.x2 < box.xmin || around.x1 > box.xmax || around.y2 < box.ymin ||
            around.y1 > box.ymax)
            continue;
        const Seg wb[2] = {segOf(sides[w][0]), segOf(sides[w][1])};
        bool cuts[2];
        for (int side = 0; side < 2; ++side)
            cuts[side] = box.holds(wb[side].x1, wb[side].y1) || box.holds(wb[side].x2, wb[side].y2);
        if (!cuts[0] && !cuts[1]) continue;
        const size_t n = edges.size();
        for (size_t i = 0; i < n; ++i) {
            IntSegment& row = edges[i];
            const Seg rs = segOf(row);
            std::optional<Pt> q[2];
            for (int side = 0; side < 2; ++side) {
                const Seg& s = wb[side];
                if (!cuts[side]) continue;
                double X = 0, Y = 0;
                if (g.LineIntersect(rs, s, X, Y) != 0 || !g.OnSegment({X, Y}, rs, s, true))
                    continue;
                q[side] = Pt{double(vb::CInt(X)), double(vb::CInt(Y))};
            }
            auto near = [](const Pt& p, int x, int y) { return dist(p.x, p.y, x, y); };
            if (q[0] && q[1]) {
                Pt q2 = *q[0], q4 = *q[1];
                if (near(q4, row.x1, row.y1) < near(q2, row.x1, row.y1)) std::swap(q2, q4);
                edges.push_back({int(q4.x), int(q4.y), row.x2, row.y2});
                IntSegment& again = edges[i];  // the push may have moved the rows
                again.x2 = int(q2.x);
                again.y2 = int(q2.y);
            } else if (q[0] || q[1]) {
                const Pt p = q[0] ? *q[0] : *q[1];
                if (near(p, row.x2, row.y2) < near(p, row.x1, row.y1)) {
                    row.x2 = int(p.x);
                    row.y2 = int(p.y);
                } else {
                    row.x1 = int(p.x);
                    row.y1 = int(p.y);
                }
            }
        }
    }
    return edges;
}

std::vector<ArcInterval> RcRoundCut(const FloorWalls& f, int cx, int cy, double b,
                                    double halfWall) {
    const Geometry g{10};
    const int t = vb::CInt(10 * halfWall);
    const int R = vb::CInt(10 * b);
    std::vector<ArcInterval> arcs{{0, 2 * kPlotPi}};
    auto takeOut = [&](double lo, double hi) {
        const size_t n = arcs.size();
        for (size_t i = 0; i < n; ++i) {
            const double fr = arcs[i].from, to = arcs[i].to;
            if (fr == 0 && to == 0) continue;
            const bool loIn = fr < lo && lo < to, hiIn = fr < hi && hi < to;
            if (loIn && hiIn) {
                arcs.push_back({hi, to});
                arcs[i] = {fr, lo};
            } else if (loIn) {
                arcs[i] = {fr, lo};
            } else if (hiIn) {
                arcs[i] = {hi, to};
            } else if (fr == lo) {
                arcs[i] = {0, 0};
            } else if ((lo < fr && hi <= fr) || (to <= lo && to < hi)) {
                // the interval lies wholly before or after the arc
            } else {
                arcs[i] = {0, 0};
            }
        }
    };
    const std::vector<std::array<IntSegment, 2>>& sides = longSides(f, t, g);
    const long long x = cx, y = cy;
    for (size_t w : wallsNear(f, x - R, y - R, x + R, y + R)) {
        // A side cuts the circle only with an end within R of the centre.
        const IntSegment& around = f.sideBounds[w];
        if (cx < around.x1 - R || cx > around.x2 + R || cy < around.y1 - R || cy > around.y2 + R)
            continue;
        std::optional<Pt> p[2];
        for (int side = 0; side < 2; ++side) {
            const Seg s = segOf(sides[w][side]);
            Pt c1, c2;
            if (!g.CircleCut(cx, cy, R, s, c1, c2)) continue;
            const Pt* q = g.OnSegment(c1, s, s, false)   ? &c1
                          : g.OnSegment(c2, s, s, false) ? &c2
                                                         : nullptr;
            if (q) p[side] = Pt{double(vb::CInt(q->x)), double(vb::CInt(q->y))};
        }
        if (!p[0] || !p[1]) continue;
        double a1 = VecAngle(p[0]->x - cx, p[0]->y - cy), a2 = VecAngle(p[1]->x - cx, p[1]->y - cy);
        if (a1 > a2) std::swap(a1, a2);
        if (a2 - a1 < kPlotPi / 2) {
            if (a1 != a2) takeOut(a1, a2);
        } else {
            if (a1 != 0) takeOut(0, a1);
            if (a2 != 2 * kPlotPi) takeOut(a2, 2 * kPlotPi);
        }
    }
    return arcs;
}

}  // namespace brak
