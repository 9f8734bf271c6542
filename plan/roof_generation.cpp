// Roof faces: the clean-up of a picked outline, the reference edge under the eave pick, the
// planar heights and the kind of every edge, the store of the roof lines, and the bulk roofs
// that divide a rectangle into hip or gable faces.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "plan/roof_click.h"
#include "render/primitives.h"
#include "render/views.h"

namespace brak {

namespace {

using vb::CInt;

constexpr int kSnapReach = 50;     // a pick this near a listed point takes it
constexpr int kShortestSide = 80;  // a pick this near the previous corner is dropped
constexpr int kSquareUp = 50;      // a coordinate this near the previous corner's takes it
constexpr int kClosing = 50;       // a pick this near corner 1 closes the outline
constexpr int kEdgePick = 20;      // the eave pick lies this near an edge
constexpr int kVergeTolerance = 20;
constexpr int kHipTestStep = 240;
constexpr int kSlopedLineLimit = 300;
constexpr int kRoofGroupLimit = 100;

// A pick (stored units) moved onto the first of the snap slots 1 to 50 within reach.
void snapToListed(const AppState& s, double& x, double& y) {
    const VbArray<Integer>& p = s.Roof.DrawElem;
    for (int i = 1; i <= 50; ++i) {
        if (p(1, i) == -20000 && p(2, i) == -20000) continue;
        if (std::abs(p(1, i) - x) < kSnapReach && std::abs(p(2, i) - y) < kSnapReach) {
            x = p(1, i);
            y = p(2, i);
            return;
        }
    }
}

struct Foot {
    int d;       // signed distance from the reference line
    int fx, fy;  // foot of the perpendicular
    float rise;  // d × Kobai
};

}  // namespace

bool roofLineHit(int x1, int y1, int x2, int y2, double px, double py, int margin) {
    if (!(x1 <= px + margin && x2 >= px - margin)) return false;
    if (x1 == x2 || y1 == y2) return y1 <= py + margin && y2 >= py - margin;
    const int ddx = std::abs(x2 - x1), ddy = std::abs(y2 - y1);
    if (ddx < ddy) {
        const float slope = static_cast<float>(x2 - x1) / static_cast<float>(ddy);
        const double xs = std::abs(py - y1) * slope + x1;
        return std::abs(px - xs) < 20;
    }
    const float slope = static_cast<float>(y2 - y1) / static_cast<float>(ddx);
    const double ys = std::abs(px - x1) * slope + y1;
    return std::abs(py - ys) < 20;
}

void RoofClick::YaneLineAdd(int x1, int y1, int h1, int x2, int y2, int h2) {
    if (std::abs(x2 - x1) < 3 && std::abs(y2 - y1) < 3) return;
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
        std::swap(h1, h2);
    } else if (x1 == x2 && y1 > y2) {
        std::swap(y1, y2);
        std::swap(h1, h2);
    }
    const int k = s.YaneCount(1, 1, 1);
    LineAdded = true;
    if (k > kYaneLineMax) tablesFull();
    const int values[9] = {x1,
                           y1,
                           h1,
                           x2,
                           y2,
                           h2,
                           AddKind + 100 * s.YaneCount(1, 1, 3),
                           s.CurFloor + 10 * NokideMm,
                           KetaHeight};
    for (int f = 1; f <= 9; ++f) s.YaneLine(1, f, k) = values[f - 1];
    s.YaneCount(1, 1, 1) = k + 1;
    s.PickPhase = k;
    YaneLineDraw(app);
    s.PickPhase = 0;
    if (s.PickStyle == kPickRoof) s.PickStyle = kPickPolyline;
}

void RoofClick::YaneMenGen(bool snapCorners) {
    VbArray<Single>& seg = s.Roof.YaneSeg;
    auto X = [&](int i) { return static_cast<int>(seg(1, i)); };
    auto Y = [&](int i) { return static_cast<int>(seg(2, i)); };

    // 1. Clean-up of the outline.
    app.beep();
    double x = s.PickX(1) * 10.0, y = s.PickY(1) * 10.0;
    if (snapCorners) snapToListed(s, x, y);
    seg(1, 1) = static_cast<float>(whole(x));
    seg(2, 1) = static_cast<float>(whole(y));
    n = 1;
    for (int j = 2; j <= s.PickPhase; ++j) {
        double px = s.PickX(j) * 10.0, py = s.PickY(j) * 10.0;
        if (snapCorners) snapToListed(s, px, py);
        int cx = whole(px), cy = whole(py);
        const int xp = X(n), yp = Y(n);
        if (std::abs(xp - cx) < kShortestSide && std::abs(yp - cy) < kShortestSide) {
            app.beep();
            continue;
        }
        if (std::abs(xp - cx) < kSquareUp) cx = xp;
        if (std::abs(yp - cy) < kSquareUp) cy = yp;
        if (std::abs(cx - X(1)) < kClosing && std::abs(cy - Y(1)) < kClosing) break;
        ++n;
        seg(1, n) = static_cast<float>(cx);
        seg(2, n) = static_cast<float>(cy);
    }
    // The outline always closes on corner 1, also when the closing pick was dropped as too
    // near the last corner: a column left from an earlier face must never close it.
    seg(1, n + 1) = seg(1, 1);
    seg(2, n + 1) = seg(2, 1);
    if (n < 3) return;
    app.beep();

    if (RoofBase != 2) {
        // 2. The reference edge under the eave pick.
        const int ex = whole(s.CursorX * 10.0), ey = whole(s.CursorY * 10.0);
        int r = 0;
        for (int i = 1; i <= n && r == 0; ++i) {
            int x1 = X(i), y1 = Y(i), x2 = X(i + 1), y2 = Y(i + 1);
            if (x1 > x2 || (x1 == x2 && y1 > y2)) {
                std::swap(x1, x2);
                std::swap(y1, y2);
            }
            if (roofLineHit(x1, y1, x2, y2, ex, ey, kEdgePick)) r = i;
        }
        if (r == 0) throw RoofClickEnded{};
        app.beep();

        // 3. Signed distances, rises and the kind of every edge.
        ExtFromA = ExtFromB = 0;
        DepthMax = DistMax = DistMin = 0;
        Ax = X(r), Ay = Y(r), Bx = X(r + 1), By = Y(r + 1);
        dx = static_cast<float>(Bx - Ax);
        dy = static_cast<float>(By - Ay);
        const double ddx = dx, ddy = dy;
        // The foot of the perpendicular from a point on the reference line, at x.
        auto footX = [&](double px, double py) {
            return (ddy * ddy * Ax + ddx * ddx * px + (py - Ay) * ddx * ddy) /
                   (ddx * ddx + ddy * ddy);
        };
        auto YaneFoot = [&](double px, double py) {
            Foot f{};
            if (Ax == Bx) {
                f.d = whole(std::abs(px - Ax));
                f.fx = Ax;
                f.fy = whole(py);
                if (f.fx > px) f.d = -f.d;
            } else {
                double fx, fy;
                if (Ay == By) {
                    fx = px;
                    fy = Ay;
                    f.d = whole(std::abs(py - Ay));
                } else {
                    fx = footX(px, py);
                    fy = static_cast<float>(dy / dx * (fx - Ax) + Ay);
                    f.d = whole(std::hypot(fx - px, fy - py));
                }
                f.fx = whole(fx);
                f.fy = whole(fy);
                if (f.fy < py) f.d = -f.d;
            }
            f.rise = static_cast<float>(f.d * Kobai);
            return f;
        };
        auto inside = [&](double tx, double ty) {
            double along = tx;
            if (Ax == Bx) return std::min(Ay, By) <= ty && ty <= std::max(Ay, By);
            if (Ay != By) along = footX(tx, ty);
            return std::min(Ax, Bx) <= along && along <= std::max(Ax, Bx);
        };
        // An edge leaving the reference line at Q: a hip when it runs over the reference edge.
        auto hipOrValley = [&](int qx, int qy, int rx, int ry) {
            const int m =
                std::max(std::abs(rx - qx) / kHipTestStep, std::abs(ry - qy) / kHipTestStep) + 1;
            return inside(qx + double(rx - qx) / m, qy + double(ry - qy) / m) ? kYaneHip
                                                                              : kYaneValley;
        };
        for (int i = 1; i <= n; ++i) {
            if (i == r) {
                seg(3, r) = 0;
                seg(3, r + 1) = 0;
                seg(4, r) = kYaneFascia;
                continue;
            }
            const Foot f1 = YaneFoot(X(i), Y(i)), f2 = YaneFoot(X(i + 1), Y(i + 1));
            seg(3, i) = f1.rise;
            seg(3, i + 1) = f2.rise;
            const int q1 = whole(f1.rise), q2 = whole(f2.rise);
            ExtFromB = std::max<float>(ExtFromB, std::hypot(f1.fx - Bx, f1.fy - By));
            ExtFromA = std::max<float>(ExtFromA, std::hypot(f2.fx - Ax, f2.fy - Ay));
            DepthMax = std::max({DepthMax, std::abs(f1.d), std::abs(f2.d)});
            DistMax = std::max({DistMax, f1.d, f2.d});
            DistMin = std::min({DistMin, f1.d, f2.d});
            const double length = std::hypot(X(i + 1) - X(i), Y(i + 1) - Y(i));
            int kind;
            if (q1 == q2)
                kind = kYaneRidge;
            else if (std::abs(std::abs(f1.d - f2.d) - length) < kVergeTolerance)
                kind = kYaneVerge;
            else if (f2.d == 0)
                kind = hipOrValley(X(i + 1), Y(i + 1), X(i), Y(i));
            else if (f1.d == 0)
                kind = hipOrValley(X(i), Y(i), X(i + 1), Y(i + 1));
            else
                kind = kYaneHip;
            seg(4, i) = static_cast<float>(kind);
        }
        SlopeSide = DistMax > std::abs(DistMin) ? 1.0f : -1.0f;

        // 7. Storing the sloped face.
        if (s.YaneCount(1, 1, 1) + n > kSlopedLineLimit || s.YaneCount(1, 1, 3) > kRoofGroupLimit)
            tablesFull();
        const bool ridgeBased = RoofBase == 1;
        auto code = [&](int i) {
            return ridgeBased ? static_cast<float>(SlopeSide * seg(3, i) + BaseY)
                              : static_cast<float>(BaseY - SlopeSide * seg(3, i));
        };
        for (int i = 1; i <= n; ++i) {
            const float h1 = code(i), h2 = code(i + 1);
            seg(3, i) = h1;
            if (i == n) seg(3, n + 1) = h2;
            if (ridgeBased) {
                // Seen from the ridge, eaves and ridges, hips and valleys change places.
                static constexpr int kFromRidge[6] = {0, 3, 2, 1, 5, 4};
                const int k = static_cast<int>(seg(4, i));
                if (k >= 1 && k <= 5) seg(4, i) = static_cast<float>(kFromRidge[k]);
            }
            AddKind = static_cast<int>(seg(4, i));
            YaneLineAdd(X(i), Y(i), whole(h1), X(i + 1), Y(i + 1), whole(h2));
        }
        KawaraLineGen();
        s.YaneCount(1, 1, 3) += 1;
        return;
    }

    // 7.3 The flat roof: every edge an eave at one height, no tile lines.
    const int h = whole(BaseY);
    for (int i = 1; i <= n; ++i) {
        seg(4, i) = kYaneFascia;
        AddKind = kYaneFascia;
        YaneLineAdd(X(i), Y(i), h, X(i + 1), Y(i + 1), h);
    }
    s.YaneCount(1, 1, 3) += 1;
}

void RoofClick::YaneIkkatsu() {
    const int form = palette.bulkKind;
    if (form < 0 || form > 2) return;
    // The rectangle locks onto the listed points by its two corners; its faces are then handed
    // over as they are. Locking each face corner on its own would move some corners and not
    // others next to another roof's points: a slanted eave, a ridge out of level, a missed eave.
    double ax = PickX1, ay = PickY1, bx = PickX2, by = PickY2;
    snapToListed(s, ax, ay);
    snapToListed(s, bx, by);
    // Whole canvas units; the outline points may end in .5.
    const double X1 = CInt(std::min(ax, bx) / 10.0), Y1 = CInt(std::min(ay, by) / 10.0),
                 X2 = CInt(std::max(ax, bx) / 10.0), Y2 = CInt(std::max(ay, by) / 10.0);
    const double W = X2 - X1, H = Y2 - Y1;
    const double Xm = (X1 + X2) / 2.0, Ym = (Y1 + Y2) / 2.0, w2 = W / 2.0, h2 = H / 2.0;
    struct P {
        double x, y;
    };
    struct Face {
        std::vector<P> points;  // closed: the last equals the first
        P eave;
    };
    std::vector<Face> faces;
    if (form == 0 && W > H) {
        faces = {{{{X1, Y1}, {X2, Y1}, {X2 - h2, Ym}, {X1 + h2, Ym}, {X1, Y1}}, {Xm, Y1}},
                 {{{X1 + h2, Ym}, {X2 - h2, Ym}, {X2, Y2}, {X1, Y2}, {X1 + h2, Ym}}, {Xm, Y2}},
                 {{{X1, Y1}, {X1 + h2, Ym}, {X1, Y2}, {X1, Y1}}, {X1, Ym}},
                 {{{X2 - h2, Ym}, {X2, Y1}, {X2, Y2}, {X2 - h2, Ym}}, {X2, Ym}}};
    } else if (form == 0 && W < H) {
        faces = {{{{X1, Y1}, {X2, Y1}, {Xm, Y1 + w2}, {X1, Y1}}, {Xm, Y1}},
                 {{{Xm, Y2 - w2}, {X2, Y2}, {X1, Y2}, {Xm, Y2 - w2}}, {Xm, Y2}},
                 {{{X1, Y1}, {Xm, Y1 + w2}, {Xm, Y2 - w2}, {X1, Y2}, {X1, Y1}}, {X1, Ym}},
                 {{{Xm, Y1 + w2}, {X2, Y1}, {X2, Y2}, {Xm, Y2 - w2}, {Xm, Y1 + w2}}, {X2, Ym}}};
    } else if (form == 0) {
        faces = {{{{X1, Y1}, {X2, Y1}, {Xm, Ym}, {X1, Y1}}, {Xm, Y1}},
                 {{{Xm, Ym}, {X2, Y2}, {X1, Y2}, {Xm, Ym}}, {Xm, Y2}},
                 {{{X1, Y1}, {X1 + h2, Ym}, {X1, Y2}, {X1, Y1}}, {X1, Ym}},
                 {{{X2 - h2, Ym}, {X2, Y1}, {X2, Y2}, {X2 - h2, Ym}}, {X2, Ym}}};
    } else if (form == 1) {
        faces = {{{{X1, Y1}, {X2, Y1}, {X2, Ym}, {X1, Ym}, {X1, Y1}}, {Xm, Y1}},
                 {{{X1, Ym}, {X2, Ym}, {X2, Y2}, {X1, Y2}, {X1, Ym}}, {Xm, Y2}}};
    } else {
        faces = {{{{X1, Y1}, {Xm, Y1}, {Xm, Y2}, {X1, Y2}, {X1, Y1}}, {X1, Ym}},
                 {{{Xm, Y1}, {X2, Y1}, {X2, Y2}, {Xm, Y2}, {Xm, Y1}}, {X2, Ym}}};
    }
    const float baseY = BaseY;
    for (const Face& face : faces) {
        const int count = static_cast<int>(face.points.size());
        for (int i = 1; i <= count; ++i) {
            s.PickX(i) = static_cast<float>(face.points[static_cast<size_t>(i - 1)].x);
            s.PickY(i) = static_cast<float>(face.points[static_cast<size_t>(i - 1)].y);
        }
        if (Canvas* c = app.canvas)
            for (int i = 1; i < count; ++i)
                LineSolid(*c, s.PickX(i) * 10.0, s.PickY(i) * 10.0, s.PickX(i + 1) * 10.0,
                          s.PickY(i + 1) * 10.0, 4);
        s.CursorX = static_cast<float>(face.eave.x);
        s.CursorY = static_cast<float>(face.eave.y);
        BaseY = baseY;
        RoofBase = 0;
        s.PickPhase = count;
        YaneMenGen(false);
    }
}

}  // namespace brak
