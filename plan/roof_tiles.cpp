// Tile lines of a sloped roof face: lines 120 stored units apart, square to the face's eave
// (down the slope) or parallel to it, cut by the face outline; every piece inside the face is
// stored with the height codes of its ends and drawn.
#include <algorithm>
#include <cmath>
#include <utility>

#include "plan/roof_click.h"
#include "render/primitives.h"

namespace brak {

namespace {

constexpr int kTileSpacing = 120;
constexpr int kMaxCrossings = 9;

double sign(double v) {
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

struct Crossing {
    int x, y, h;
    bool marked;
};

}  // namespace

void RoofClick::KawaraLineGen() {
    const int L = whole(std::hypot(Ax - Bx, Ay - By));
    if (KawaraDir != 1) {
        // Square lines, from the eave's end with the smaller x (the smaller y when vertical).
        int ax = Ax, ay = Ay, bx = Bx, by = By;
        float fromA = ExtFromA, fromB = ExtFromB;
        if (ax > bx) {
            std::swap(ax, bx);
            std::swap(ay, by);
            std::swap(fromA, fromB);
        } else if (ax == bx && ay > by) {
            std::swap(ay, by);
            std::swap(fromA, fromB);
        }
        const double e1 = std::max(0.0, double(fromB) - L);
        const double e2 = std::max(double(fromA), double(L));
        const double W = DepthMax;
        for (int t = whole(-e1); t <= whole(e2); t += kTileSpacing) {
            if (ax == bx) {
                KawaraClip(whole(ax - W), whole(ay + t), whole(ax + W), whole(ay + t));
                continue;
            }
            const double m = double(by - ay) / (bx - ax);
            const double k = std::sqrt(W * W / (m * m + 1)), w = -m * k;
            const double px = ax + std::sqrt(double(t) * t / (m * m + 1)) * sign(t);
            const double py = (px - ax) * m + ay;
            KawaraClip(whole(px - w), whole(py - k), whole(px + w), whole(py + k));
        }
        return;
    }
    // Parallel lines, from the eave itself towards either side of it.
    const double e1 = std::max(0.0, double(ExtFromB) - L);
    const double e2 = std::max(0.0, double(ExtFromA) - L);
    if (Ax == Bx) {
        auto line = [&](int off) {
            KawaraClip(Ax + off, whole(Ay - e1), Ax + off, whole(By + e2));
        };
        for (int off = 0; off <= DistMax - kTileSpacing; off += kTileSpacing) line(off);
        for (int off = -kTileSpacing; off >= DistMin + kTileSpacing; off -= kTileSpacing) line(off);
        return;
    }
    const double m = double(By - Ay) / (Bx - Ax);
    const double sx = Ax - std::sqrt(e1 * e1 / (m * m + 1)), sy = (sx - Ax) * m + Ay;
    const double ex = Bx + std::sqrt(e2 * e2 / (m * m + 1)), ey = (ex - Bx) * m + By;
    auto line = [&](int off) {
        const double k = std::sqrt(double(off) * off / (m * m + 1)) * sign(off), w = -m * k;
        KawaraClip(whole(sx + w), whole(sy + k), whole(ex + w), whole(ey + k));
    };
    for (int off = 0; off >= kTileSpacing - DistMax; off -= kTileSpacing) line(off);
    for (int off = kTileSpacing; off <= -DistMin - kTileSpacing; off += kTileSpacing) line(off);
}

void RoofClick::KawaraClip(int px, int py, int qx, int qy) {
    const VbArray<Single>& seg = s.Roof.YaneSeg;
    Crossing cross[kMaxCrossings + 1] = {};
    int q = 0;
    const double lx = qx - px, ly = qy - py;
    for (int i = 1; i <= n; ++i) {
        const double xi = seg(1, i), yi = seg(2, i), hi = seg(3, i);
        const double xj = seg(1, i + 1), yj = seg(2, i + 1), hj = seg(3, i + 1);
        const double det = (xj - xi) * ly - (yj - yi) * lx;
        if (std::abs(det) < 1) continue;  // parallel to the edge
        const double ce = (yj - yi) * xi - (xj - xi) * yi;
        const double ct = ly * px - lx * py;
        const double X = ((xj - xi) * ct - lx * ce) / det;
        const double Y = ((yj - yi) * ct - ly * ce) / det;
        // On the edge, its ends included.
        if (xi != xj) {
            if ((xi - X) * (xi - xj) < 0 || (xj - X) * (xj - xi) < 0) continue;
        } else if ((yi - Y) * (yi - yj) < 0 || (yj - Y) * (yj - yi) < 0) {
            continue;
        }
        // A line through a corner meets both of its edges; the corner counts once.
        if (q >= 1 && whole(X) == cross[q].x && whole(Y) == cross[q].y) {
            cross[q].marked = true;
            continue;
        }
        const double H = xi == xj ? (Y - yi) / (yj - yi) * (hj - hi) + hi
                                  : (X - xi) / (xj - xi) * (hj - hi) + hi;
        if (q < kMaxCrossings) cross[++q] = {whole(X), whole(Y), whole(H), false};
    }
    if (q < 2) return;
    if (q % 2 == 1) {
        // A line that touches the face at a corner only: that crossing goes.
        for (int k = 1; k <= q; ++k) {
            if (!cross[k].marked) continue;
            // q never passes kMaxCrossings; the bound says so to the compiler as well.
            for (int j = k; j < std::min(q, kMaxCrossings); ++j) cross[j] = cross[j + 1];
            --q;
        }
    }
    if (q >= 4) {
        if (KawaraDir == 1) std::swap(cross[1], cross[q]);
        int dist[kMaxCrossings + 1] = {};
        for (int k = 2; k <= q; ++k)
            dist[k] = whole(std::hypot(cross[k].x - cross[1].x, cross[k].y - cross[1].y));
        for (int i = 2; i <= q - 1; ++i)
            for (int j = i + 1; j <= q; ++j)
                if (dist[i] > dist[j]) {
                    std::swap(cross[i], cross[j]);
                    std::swap(dist[i], dist[j]);
                }
    }
    for (int i = 1; i <= q - 1; i += 2) {
        Crossing a = cross[i], b = cross[i + 1];
        if (std::abs(b.x - a.x) < 30 && std::abs(b.y - a.y) < 30) continue;
        if (a.x > b.x || (a.x == b.x && a.y > b.y)) std::swap(a, b);
        const int k = s.YaneCount(1, 1, 2);
        if (k > kYaneFaceMax) tablesFull();
        const int values[9] = {a.x,        a.y,       a.h, b.x, b.y, b.h, s.YaneCount(1, 1, 3),
                               s.CurFloor, KetaHeight};
        for (int f = 1; f <= 9; ++f) s.YaneFace(1, f, k) = values[f - 1];
        s.YaneCount(1, 1, 2) = k + 1;
        if (Canvas* c = app.canvas) {
            c->setDrawMode(DrawMode::Copy);
            LineSolid(*c, a.x, a.y, b.x, b.y, 0);
        }
    }
}

}  // namespace brak
