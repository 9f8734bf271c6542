// The roof-line kind pass: after a click stored roof lines, every roof line gets its kind again
// from what lies beside it. A line with a room of the floor at its height on one side runs
// along a wall; a level line that runs along a wall for only part of its length is split there,
// so that only that part is wall-side. Ridges, hips and valleys are judged from the lines of the
// same roof that touch their ends.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/roof_lines.h"
#include "plan/roof_click.h"

namespace brak {

namespace {

using vb::CInt;

constexpr int kProbe = 78;
// A wall-side or open stretch of a level line shorter than this is not split off.
constexpr int kShortestStretch = kProbe;
constexpr int kBayWindowRoom = 19;  // 出窓: a box out of the wall, not a wall a roof runs along

using End = RoofPoint;

End end1(const AppState& s, int i) {
    return {s.YaneLine(1, 1, i), s.YaneLine(1, 2, i), s.YaneLine(1, 3, i)};
}
End end2(const AppState& s, int i) {
    return {s.YaneLine(1, 4, i), s.YaneLine(1, 5, i), s.YaneLine(1, 6, i)};
}

bool touch(const End& a, const End& b) {
    return roofEndsTouch(a, b);
}

void setKind(AppState& s, int i, int kind) {
    s.YaneLine(1, 7, i) = s.YaneLine(1, 7, i) / 100 * 100 + kind;
}

// Rooms that never make a roof line wall-side: empty entries, porches, balconies and bay
// windows.
bool besideNoWall(int roomKind) {
    return roomKind == 0 || roomKind == 6 || roomKind == 18 || roomKind == kBayWindowRoom ||
           std::abs(roomKind) > 100;
}

// The floor whose band holds the test height t (mm above ground); 0 when none does.
int floorAt(const AppState& s, int t) {
    const int floors = std::clamp<int>(s.PlanSetting(9), 1, kFloors);
    for (int f = 1; f <= floors; ++f) {
        const int lower = s.PlanSetting(f) + s.PlanSetting(1);
        const int upper = s.PlanSetting(f + 1) + s.PlanSetting(1);
        if (lower <= t && t <= upper) return f;
    }
    return 0;
}

int testHeight(const AppState& s, int i, int k) {
    const int h1 = yaneHeightOfCode(s.YaneLine(1, 3, i), s.ModuleMm),
              h2 = yaneHeightOfCode(s.YaneLine(1, 6, i), s.ModuleMm);
    return (k == kYaneFascia || k == kYaneRidge) ? h1 : CInt((h1 + h2) / 2.0 + 4);
}

// The offset from a line to its probe points on the first side: straight across a line that
// runs (nearly) along an axis, square to it otherwise.
std::pair<double, double> probeOffset(const End& p, const End& q) {
    if (std::abs(p.x - q.x) < 10) return {-kProbe, 0};
    if (std::abs(p.y - q.y) < 10) return {0, kProbe};
    const double m = double(q.y - p.y) / (q.x - p.x), d = std::sqrt(kProbe * kProbe / (m * m + 1));
    return {-m * d, d};
}

}  // namespace

// Whether P lies in the triangle A1, A2, V, its border included (the corner V itself is
// outside): P must lie between V and the point where the line from V through P meets A1-A2.
bool SankakuCheck(double a1x, double a1y, double a2x, double a2y, double vx, double vy, double px,
                  double py) {
    if (px == vx && py == vy) return false;
    const double a1 = a2y - a1y, b1 = a1x - a2x, c1 = a1 * a1x + b1 * a1y;
    const double a2 = vy - py, b2 = px - vx, c2 = a2 * px + b2 * py;
    const double det = a1 * b2 - a2 * b1;
    if (det == 0) return false;
    const double ix = (b2 * c1 - b1 * c2) / det, iy = (a1 * c2 - a2 * c1) / det;
    if (px < std::min(ix, vx) || px > std::max(ix, vx)) return false;
    if (py < std::min(iy, vy) || py > std::max(iy, vy)) return false;
    if (ix < std::min(a1x, a2x) || ix > std::max(a1x, a2x)) return false;
    if (iy < std::min(a1y, a2y) || iy > std::max(a1y, a2y)) return false;
    return true;
}

// YaneKabeCheck: whether roof line i, of kind k before the pass, runs along a wall: a room of
// the floor at its height holds one of two points 78 units either side of its middle.
bool YaneKabeCheck(const AppState& s, int i, int k) {
    const End p = end1(s, i), q = end2(s, i);
    const int xm = CInt((p.x + q.x) / 2.0), ym = CInt((p.y + q.y) / 2.0);
    const int floor = floorAt(s, testHeight(s, i, k));
    if (floor == 0) return false;
    double p1x, p1y, p2x, p2y;
    if (std::abs(p.x - q.x) < 10) {
        p1x = xm - kProbe, p1y = ym, p2x = xm + kProbe, p2y = ym;
    } else if (std::abs(p.y - q.y) < 10) {
        p1x = xm, p1y = ym + kProbe, p2x = xm, p2y = ym - kProbe;
    } else {
        const double m = double(q.y - p.y) / (q.x - p.x),
                     d = std::sqrt(kProbe * kProbe / (m * m + 1));
        p1y = ym + d;
        p1x = xm - m * (p1y - ym);
        p2y = CInt(ym - d);
        p2x = CInt(xm - m * (p2y - ym));
    }
    for (int r = 1; r <= s.RoomElemNext(floor) - 1; ++r) {
        if (besideNoWall(s.RoomElem(5, floor, r))) continue;
        const int x1 = s.RoomElem(1, floor, r), y1 = s.RoomElem(2, floor, r),
                  x2 = s.RoomElem(3, floor, r), y2 = s.RoomElem(4, floor, r);
        if (s.RoomElem(8, floor, r) < 10000) {
            auto in = [&](double x, double y) { return x1 <= x && x <= x2 && y1 <= y && y <= y2; };
            if (in(p1x, p1y) || in(p2x, p2y)) return true;
        } else {
            const int vx = s.RoomElem(6, floor, r), vy = s.RoomElem(7, floor, r);
            if (SankakuCheck(x1, y1, x2, y2, vx, vy, CInt(p1x), CInt(p1y)) ||
                SankakuCheck(x1, y1, x2, y2, vx, vy, p2x, p2y))
                return true;
        }
    }
    return false;
}

namespace {

using Stretch = std::pair<double, double>;  // from, to: fractions of a line from its end 1

// Narrows [t0, t1] to the part of the segment a + t·d on the side n·p ≥ c; false when nothing
// is left.
bool clipToSide(double ax, double ay, double dx, double dy, double nx, double ny, double c,
                double& t0, double& t1) {
    const double at0 = nx * ax + ny * ay - c, slope = nx * dx + ny * dy;
    if (slope == 0) return at0 >= 0 && t0 <= t1;
    const double t = -at0 / slope;
    if (slope > 0)
        t0 = std::max(t0, t);
    else
        t1 = std::min(t1, t);
    return t0 <= t1;
}

// The stretches of roof line i along which a probe point on either side of it lies in a room
// of `floor`, borders included, merged where they touch.
std::vector<Stretch> wallStretches(const AppState& s, int i, int floor) {
    const End p = end1(s, i), q = end2(s, i);
    const auto [ox, oy] = probeOffset(p, q);
    const double dx = q.x - p.x, dy = q.y - p.y;
    std::vector<Stretch> in;
    for (const int side : {1, -1}) {
        const double ax = p.x + side * ox, ay = p.y + side * oy;
        for (int r = 1; r <= s.RoomElemNext(floor) - 1; ++r) {
            if (besideNoWall(s.RoomElem(5, floor, r))) continue;
            const double x1 = s.RoomElem(1, floor, r), y1 = s.RoomElem(2, floor, r),
                         x2 = s.RoomElem(3, floor, r), y2 = s.RoomElem(4, floor, r);
            double t0 = 0, t1 = 1;
            auto within = [&](double nx, double ny, double c) {
                return clipToSide(ax, ay, dx, dy, nx, ny, c, t0, t1);
            };
            bool inside;
            if (s.RoomElem(8, floor, r) < 10000) {
                inside = within(1, 0, x1) && within(-1, 0, -x2) && within(0, 1, y1) &&
                         within(0, -1, -y2);
            } else {
                // Each edge of the triangle, its third corner on the inner side.
                const double x3 = s.RoomElem(6, floor, r), y3 = s.RoomElem(7, floor, r);
                auto edge = [&](double ux, double uy, double vx, double vy, double wx, double wy) {
                    double nx = uy - vy, ny = vx - ux;
                    const double toThird = nx * (wx - ux) + ny * (wy - uy);
                    if (toThird == 0) return false;
                    if (toThird < 0) nx = -nx, ny = -ny;
                    return within(nx, ny, nx * ux + ny * uy);
                };
                inside = edge(x1, y1, x2, y2, x3, y3) && edge(x2, y2, x3, y3, x1, y1) &&
                         edge(x3, y3, x1, y1, x2, y2);
            }
            if (inside) in.push_back({t0, t1});
        }
    }
    std::sort(in.begin(), in.end());
    std::vector<Stretch> merged;
    for (const Stretch& w : in) {
        if (!merged.empty() && w.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, w.second);
        else
            merged.push_back(w);
    }
    return merged;
}

// The wall-side stretches of a line `length` long that are worth a piece of their own: gaps
// between them and open ends shorter than the shortest stretch are closed, shorter wall-side
// stretches dropped.
std::vector<Stretch> settled(const std::vector<Stretch>& walls, double length) {
    const double shortest = kShortestStretch / length;
    std::vector<Stretch> out;
    for (const Stretch& w : walls) {
        if (!out.empty() && w.first - out.back().second < shortest)
            out.back().second = w.second;
        else
            out.push_back(w);
    }
    if (!out.empty() && out.front().first < shortest) out.front().first = 0;
    if (!out.empty() && 1 - out.back().second < shortest) out.back().second = 1;
    std::erase_if(out, [&](const Stretch& w) { return w.second - w.first < shortest; });
    return out;
}

// Stores a roof line into entry e, its ends in the table's order.
void storeLine(AppState& s, int e, End a, End b, int field7, int field8, int field9) {
    if (a.x > b.x || (a.x == b.x && a.y > b.y)) std::swap(a, b);
    const int values[9] = {a.x, a.y, a.z, b.x, b.y, b.z, field7, field8, field9};
    for (int f = 1; f <= 9; ++f) s.YaneLine(1, f, e) = values[f - 1];
}

// A level line of kind k that runs along a wall for part of its length only is split where it
// meets and leaves the wall: the pieces along it become wall-side, the others keep kind k. The
// line keeps its first piece; the others are added after the last line, to be judged in their
// turn. False, and nothing changed, when the line runs along a wall all its length or nowhere,
// or when the table has no room for the pieces.
bool splitAtWalls(AppState& s, int i, int k) {
    const End p = end1(s, i), q = end2(s, i);
    if (p.z != q.z) return false;
    const int floor = floorAt(s, testHeight(s, i, k));
    const double length = std::hypot(q.x - p.x, q.y - p.y);
    if (floor == 0 || length < 2 * kShortestStretch) return false;
    const std::vector<Stretch> walls = settled(wallStretches(s, i, floor), length);
    if (walls.empty() || (walls.size() == 1 && walls[0] == Stretch{0, 1})) return false;
    std::vector<double> cuts{0};
    std::vector<bool> along;
    for (const Stretch& w : walls) {
        if (w.first > 0) {
            cuts.push_back(w.first);
            along.push_back(false);
        }
        cuts.push_back(w.second);
        along.push_back(true);
    }
    if (cuts.back() < 1) {
        cuts.push_back(1);
        along.push_back(false);
    }
    const int pieces = static_cast<int>(along.size());
    const int last = s.YaneCount(1, 1, 1) + pieces - 2;
    if (last > kYaneLineMax || last > s.YaneLine.UBound(3)) return false;
    auto at = [&](double t) {
        if (t <= 0) return p;
        if (t >= 1) return q;
        return End{CInt(p.x + t * (q.x - p.x)), CInt(p.y + t * (q.y - p.y)), p.z};
    };
    const int group = s.YaneLine(1, 7, i) / 100, field8 = s.YaneLine(1, 8, i),
              field9 = s.YaneLine(1, 9, i);
    for (int n = 0; n < pieces; ++n) {
        int e = i;
        if (n > 0) {
            e = s.YaneCount(1, 1, 1);
            s.YaneCount(1, 1, 1) = e + 1;
        }
        storeLine(s, e, at(cuts[size_t(n)]), at(cuts[size_t(n) + 1]),
                  group * 100 + (along[size_t(n)] ? kYaneWall : k), field8, field9);
    }
    return true;
}

// The far end of the level lines of group g that run straight on from line n beyond its end
// `at` (`from` being its other end): the pieces that a split along a wall left of the same
// line. The entries passed over are added to `passed`.
End wholeLineEnd(const AppState& s, int n, int g, End at, const End& from,
                 std::vector<int>& passed) {
    const double dx = at.x - from.x, dy = at.y - from.y, length = std::hypot(dx, dy);
    if (length == 0) return at;
    for (bool found = true; found;) {
        found = false;
        for (int j = 1; j <= s.YaneCount(1, 1, 1) - 1 && !found; ++j) {
            const int f7 = s.YaneLine(1, 7, j);
            const int kind = f7 % 100;
            if (j == n || f7 / 100 != g ||
                (kind != kYaneWall && kind != kYaneFascia && kind != kYaneRidge) ||
                std::find(passed.begin(), passed.end(), j) != passed.end())
                continue;
            End far;
            if (!roofLineGoesOn(at, dx, dy, length, end1(s, j), end2(s, j), far)) continue;
            passed.push_back(j);
            at = far;
            found = true;
        }
    }
    return at;
}

// YaneEndSearch: the lines of the same roof group that touch the ends of line n, leaving out
// the entries `skip`.
struct EndSearch {
    int startFlag = 0, startLine1 = 0, startLine2 = 0;
    int startFar = 0, startKind = 0, endFar = 0, endKind = 0;

    void run(const AppState& s, int n, int g, const End& p1, const End& p2,
             const std::vector<int>& skip = {}) {
        for (int j = 1; j <= s.YaneCount(1, 1, 1) - 1; ++j) {
            const int f7 = s.YaneLine(1, 7, j);
            if (f7 == 0 || j == n || f7 / 100 != g) continue;
            if (std::find(skip.begin(), skip.end(), j) != skip.end()) continue;
            const End q1 = end1(s, j), q2 = end2(s, j);
            const int kind = f7 % 100;
            if (touch(p1, q1)) {
                startFar = q2.z;
                startLine1 = j;
                startFlag = 1;
                startKind = kind;
            }
            if (touch(p1, q2)) {
                startFar = q1.z;
                startLine2 = j;
                startFlag = 2;
                startKind = kind;
            }
            if (touch(p2, q1)) {
                endFar = q2.z;
                endKind = kind;
            }
            if (touch(p2, q2)) {
                endFar = q1.z;
                endKind = kind;
            }
        }
    }
};

}  // namespace

// YaneKindJudge: ridge (k 3), hip or valley (4, 5) judged from the lines touching its ends.
void YaneKindJudge(AppState& s, int n, int k) {
    End p1 = end1(s, n), p2 = end2(s, n);
    const int g = s.YaneLine(1, 7, n) / 100;
    EndSearch e;
    if (k == kYaneRidge) {
        // A ridge split where it runs along a wall is judged where the whole ridge ends.
        std::vector<int> passed;
        const End far1 = wholeLineEnd(s, n, g, p1, p2, passed);
        const End far2 = wholeLineEnd(s, n, g, p2, p1, passed);
        e.run(s, n, g, far1, far2, passed);
        const bool startFalls = p1.z < e.startFar, endFalls = p2.z < e.endFar;
        // A ridge stays where a line falls away from it; a falling verge counts only at both
        // ends. Otherwise it is the lower edge of a roof.
        if ((startFalls && endFalls) || (startFalls && e.startKind != kYaneVerge) ||
            (endFalls && e.endKind != kYaneVerge))
            return;
        setKind(s, n, kYaneFascia);
        return;
    }
    if (p1.z < p2.z) std::swap(p1, p2);  // P1 the lower end
    e.run(s, n, g, p1, p2);
    if (e.startFlag == 0) return;
    const int m = e.startFlag == 1 ? e.startLine1 : e.startLine2;
    double ax = s.YaneLine(1, 1, m), ay = s.YaneLine(1, 2, m), bx = s.YaneLine(1, 4, m),
           by = s.YaneLine(1, 5, m);
    if (e.startFlag == 2) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    auto length = [](double x, double y) {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        return CInt(std::sqrt(double(fx) * fx + double(fy) * fy));
    };
    const int a = length(p2.x - p1.x, p2.y - p1.y);
    const int b = length(bx - ax, by - ay);
    const int d = CInt(std::sqrt(double(a) * a + double(b) * b));
    const int f = length(bx - p2.x, by - p2.y);
    int kind = f > d ? kYaneValley : kYaneHip;
    if (kind == kYaneValley && e.startKind != kYaneFascia) kind = kYaneHip;
    setKind(s, n, kind);
}

void YaneLineSeiri(AppState& s) {
    for (int i = 1; i <= s.YaneCount(1, 1, 1) - 1; ++i) {
        const int k = s.YaneLine(1, 7, i) % 100;
        switch (k) {
            case kYaneHip:
            case kYaneValley:
                YaneKindJudge(s, i, k);
                break;
            case kYaneVerge:
            case kYaneWallRising:
                setKind(s, i, YaneKabeCheck(s, i, k) ? kYaneWallRising : kYaneVerge);
                break;
            case kYaneFascia:
            case kYaneRidge:
                // Split along a wall, the line keeps its first piece: wall-side, or of kind k.
                if (splitAtWalls(s, i, k)) {
                    if (s.YaneLine(1, 7, i) % 100 == kYaneWall) break;
                } else if (YaneKabeCheck(s, i, k)) {
                    setKind(s, i, kYaneWall);
                    break;
                }
                if (k == kYaneRidge) YaneKindJudge(s, i, k);
                break;
            default:
                break;
        }
    }
}

}  // namespace brak
