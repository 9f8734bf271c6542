// The roof-line kind pass: after a click stored roof lines, every roof line gets its kind again
// from what lies beside it. A line with a room of the floor at its height on one side runs
// along a wall; ridges, hips and valleys are judged from the lines of the same roof that touch
// their ends.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "plan/roof_click.h"

namespace brak {

namespace {

using vb::CInt;

constexpr int kProbe = 78;
constexpr int kTouch = 10;

struct End {
    int x, y, z;  // plan position and height code
};

End end1(const AppState& s, int i) {
    return {s.YaneLine(1, 1, i), s.YaneLine(1, 2, i), s.YaneLine(1, 3, i)};
}
End end2(const AppState& s, int i) {
    return {s.YaneLine(1, 4, i), s.YaneLine(1, 5, i), s.YaneLine(1, 6, i)};
}

bool touch(const End& a, const End& b) {
    return std::abs(a.x - b.x) < kTouch && std::abs(a.y - b.y) < kTouch &&
           std::abs(a.z - b.z) < kTouch;
}

void setKind(AppState& s, int i, int kind) {
    s.YaneLine(1, 7, i) = s.YaneLine(1, 7, i) / 100 * 100 + kind;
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
    const int h1 = yaneHeightOfCode(p.z, s.ModuleMm), h2 = yaneHeightOfCode(q.z, s.ModuleMm);
    const int xm = CInt((p.x + q.x) / 2.0), ym = CInt((p.y + q.y) / 2.0);
    const int t = (k == kYaneFascia || k == kYaneRidge) ? h1 : CInt((h1 + h2) / 2.0 + 4);
    int floor = 0;
    const int floors = std::clamp<int>(s.PlanSetting(9), 1, kFloors);
    for (int f = 1; f <= floors && floor == 0; ++f) {
        const int lower = s.PlanSetting(f) + s.PlanSetting(1);
        const int upper = s.PlanSetting(f + 1) + s.PlanSetting(1);
        if (lower <= t && t <= upper) floor = f;
    }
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
        const int kind = s.RoomElem(5, floor, r);
        if (kind == 0 || kind == 6 || kind == 18 || std::abs(kind) > 100) continue;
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

// YaneEndSearch: the lines of the same roof group that touch the ends of line n.
struct EndSearch {
    int startFlag = 0, startLine1 = 0, startLine2 = 0;
    int startFar = 0, startKind = 0, endFar = 0, endKind = 0;

    void run(const AppState& s, int n, int g, const End& p1, const End& p2) {
        for (int j = 1; j <= s.YaneCount(1, 1, 1) - 1; ++j) {
            const int f7 = s.YaneLine(1, 7, j);
            if (f7 == 0 || j == n || f7 / 100 != g) continue;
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
        e.run(s, n, g, p1, p2);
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
                setKind(s, i, YaneKabeCheck(s, i, k) ? kYaneWall : kYaneFascia);
                break;
            case kYaneRidge:
                if (YaneKabeCheck(s, i, k))
                    setKind(s, i, kYaneWall);
                else
                    YaneKindJudge(s, i, k);
                break;
            default:
                break;
        }
    }
}

}  // namespace brak
