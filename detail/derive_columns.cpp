// Columns of the detailed plan: the plain column's square with its diagonals, the half, H,
// tube and RC columns at their points, and the finish lines along the free sides of plain
// columns.
#include <cmath>

#include "detail/derive_pass.h"

namespace brak::hs {

// Draws column symbols in plan and, in a separate pass, the finish lines around plain columns. The
// dispatch by kind calls one symbol method for the loaded element; each works from the centre x1,
// y1 in figure units and multiplies by ten for the stored integer coordinates. HsColumnFinish then
// revisits the plain columns and needs the openings prepared first, because it reads the jamb
// flags that prepareElement leaves in field 9.
void HsPass::HsColumnMark() {
    // A point column has no second end, so x2, y2 carry its rotation instead; both zero means
    // upright.
    if (x2 == 0 && y2 == 0) {
        const float H = 10.0f * u * t;
        const int ax = ri(x1 - H), ay = ri(y1 - H), bx = ri(x1 + H), by = ri(y1 + H);
        HsEmitBox(ax, ay, bx, by);
        HsEmitLine(ax, ay, bx, by);
        HsEmitLine(ax, by, bx, ay);
        return;
    }
    // x2 is the sine and y2 the cosine, times 10000: 6000 and 8000 give uy = 0.6, ux = 0.8. They
    // must be set before mmLine, which draws in that frame.
    uy = float(x2) / 10000.0f;
    ux = float(y2) / 10000.0f;
    mmLine(-t, -t, t, -t);
    mmLine(-t, t, t, t);
    mmLine(-t, -t, -t, t);
    mmLine(t, -t, t, t);
    mmLine(-t, -t, t, t);
    mmLine(-t, t, t, -t);
}

namespace {

struct ColumnSize {
    float hx, hy, fx, fy;
};

ColumnSize HsColumnSize(int field6, int field7, int module) {
    // Half sizes, since the figure is drawn both ways from the centre: a field of 200 with a
    // module of 960 gives 10 units, and a tenth of that, 1, as wall or flange thickness.
    const float hx = float(field6) / float(module) * 48, hy = float(field7) / float(module) * 48;
    return {hx, hy, hx * 0.1f, hy * 0.1f};
}

}  // namespace

void HsPass::HsHalfPost() {
    auto at = [&](float dx, float dy, int& X, int& Y) {
        X = ri(float(x1) + 10.0f * dx);
        Y = ri(float(y1) + 10.0f * dy);
    };
    auto line = [&](float ax, float ay, float bx, float by) {
        int X1, Y1, X2, Y2;
        at(ax, ay, X1, Y1);
        at(bx, by, X2, Y2);
        HsEmitLine(X1, Y1, X2, Y2);
    };
    int X1, Y1, X2, Y2;
    // Kind 9 is one unit to each side in x and h in y; kind 10 is the same post turned a quarter.
    if (code % 100 == 9) {
        at(-1, -h, X1, Y1);
        at(1, h, X2, Y2);
        HsEmitBox(X1, Y1, X2, Y2);
        line(-1, -h, 1, h);
        line(-1, h, 1, -h);
    } else {
        at(-h, -1, X1, Y1);
        at(h, 1, X2, Y2);
        HsEmitBox(X1, Y1, X2, Y2);
        line(-h, -1, h, 1);
        line(-h, 1, h, -1);
    }
}

void HsPass::HsHColumn() {
    const ColumnSize c = HsColumnSize(attr, attr2, s.ModuleMm);
    const float hx = c.hx, hy = c.hy, fx = c.fx, fy = c.fy;
    std::vector<std::pair<float, float>> pts;
    // Kind 12 has its flanges at the two y ends, kind 13 at the two x ends. The web reaches fx or
    // fy to both sides of the centre, so it is twice that thick.
    if (code % 100 == 12)
        pts = {{-hx, -hy},     {hx, -hy},      {hx, -hy + fy},  {fx, -hy + fy},
               {fx, hy - fy},  {hx, hy - fy},  {hx, hy},        {-hx, hy},
               {-hx, hy - fy}, {-fx, hy - fy}, {-fx, -hy + fy}, {-hx, -hy + fy}};
    else
        pts = {{-hx, hy},      {-hx, -hy},     {-hx + fx, -hy}, {-hx + fx, -fy},
               {hx - fx, -fy}, {hx - fx, -hy}, {hx, -hy},       {hx, hy},
               {hx - fx, hy},  {hx - fx, fy},  {-hx + fx, fy},  {-hx + fx, hy}};
    for (size_t k = 0; k < pts.size(); ++k) {
        const auto& a = pts[k];
        const auto& b = pts[(k + 1) % pts.size()];
        HsEmitLine(ri(float(x1) + 10.0f * a.first), ri(float(y1) + 10.0f * a.second),
                   ri(float(x1) + 10.0f * b.first), ri(float(y1) + 10.0f * b.second));
    }
}

void HsPass::HsBoxColumn() {
    const ColumnSize c = HsColumnSize(attr, attr2, s.ModuleMm);
    auto box = [&](float ax, float ay, float bx, float by) {
        HsEmitBox(ri(float(x1) + 10.0f * ax), ri(float(y1) + 10.0f * ay),
                  ri(float(x1) + 10.0f * bx), ri(float(y1) + 10.0f * by));
    };
    box(-c.hx, -c.hy, c.hx, c.hy);
    box(-c.hx + c.fx, -c.hy + c.fy, c.hx - c.fx, c.hy - c.fy);
}

void HsPass::HsPipeColumn() {
    const ColumnSize c = HsColumnSize(attr, attr2, s.ModuleMm);
    // A full circle in the angle coding of HsDoorArc: 2π gives 6283, cut to 6280, plus 1005 is
    // 7285. Only field 6 counts, as the radius.
    HsEmitArc(x1, y1, ri(10.0f * c.hx), 0, 7285);
    HsEmitArc(x1, y1, ri(10.0f * (c.hx - c.fx)), 0, 7285);
}

void HsPass::HsRcCircle() {
    const ColumnSize c = HsColumnSize(attr, attr2, s.ModuleMm);
    HsEmitArc(x1, y1, ri(10.0f * c.hx), 0, 7285);
}

void HsPass::HsRcColumn() {
    const ColumnSize c = HsColumnSize(attr, attr2, s.ModuleMm);
    const float left = float(x1) / 10 - c.hx, top = float(y1) / 10 - c.hy;
    const float right = float(x1) / 10 + c.hx, bottom = float(y1) / 10 + c.hy;
    const float H = std::abs(bottom - top);
    HsEmitBox(ri(left * 10), ri(top * 10), ri(right * 10), ri(bottom * 10));
    for (int g = 0;; ++g) {
        float xb = 0;
        for (int k = 1; k <= 3; ++k) {
            float xt = left + 4 + 12 * float(g) + 3 * float(k), yt = top;
            xb = xt - H;
            float yb = bottom;
            // Cut at the left side, then at the right, keeping the slope. In a 20 by 20 column the
            // line from 7 ends at (0, 7), and the one from 25 runs from (20, 5) to (5, 20).
            if (xb < left) {
                xb = left;
                yb = top + (xt - left);
            }
            if (xt > right) {
                xt = right;
                yt = yb - (right - xb);
            }
            if (xb < right) HsEmitLine(ri(xt * 10), ri(yt * 10), ri(xb * 10), ri(yb * 10));
        }
        // Ends once the group's last line has its foot at or past the right side; a column of zero
        // width stops after one group.
        if (xb >= right) break;
    }
}

void HsPass::HsColumnFinish() {
    for (int i = 1; i <= elemCount() && !left(); ++i) {
        if (pe(5, i) != 3) continue;
        steps([&] { columnFinish(i); });
    }
}

void HsPass::columnFinish(int i) {
    loadWorking(i);
    const int cx = x1, cy = y1;
    if (x2 == 0 && y2 == 0) {
        ux = 1;
        uy = 0;
    } else {
        uy = float(x2) / 10000.0f;
        ux = float(y2) / 10000.0f;
    }
    // Corners K1 … K4 in the column's frame.
    const float ka[4] = {-h, h, h, -h}, kb[4] = {-h, -h, h, h};
    int cls[4];
    for (int k = 0; k < 4; ++k)
        cls[k] = HsRoomClass(ri(float(cx) + 10.0f * (ka[k] * ux + kb[k] * uy)),
                             ri(float(cy) + 10.0f * (kb[k] * ux - ka[k] * uy)));
    // Side k runs from corner k to corner k + 1, so this drops the column when its first or third
    // side lies wholly in rooms of class above 1.
    if ((cls[0] > 1 && cls[1] > 1) || (cls[2] > 1 && cls[3] > 1)) return;
    // Side directions S1 … S4: local (0, −10), (10, 0), (0, 10), (−10, 0).
    const float da[4] = {0, 10, 0, -10}, db[4] = {-10, 0, 10, 0};
    float angle[4];
    for (int k = 0; k < 4; ++k)
        angle[k] = HsAngle(float(cx), float(cy), float(cx) + 10.0f * (da[k] * ux + db[k] * uy),
                           float(cy) + 10.0f * (db[k] * ux - da[k] * uy));
    int state[4] = {0, 0, 0, 0}, jamb[4] = {0, 0, 0, 0};
    forEachAt(cx, cy, [&](int j) {
        const int m = pe(5, j) % 100;
        if (!(m == 1 || m == 2 || m == 4 || m == 5 || m == 6 || m == 7 || m == 11 || m == 18))
            return;
        const int ax = pe(1, j), ay = pe(2, j), bx = pe(3, j), by = pe(4, j), f9 = pe(9, j);
        float theta;
        int jb;
        if (ax == cx && ay == cy) {
            theta = HsAngle(cx, cy, bx, by);
            jb = (f9 & 1) ? 1 : 0;
        } else if (bx == cx && by == cy) {
            theta = HsAngle(cx, cy, ax, ay);
            jb = (f9 & 2) ? 1 : 0;
        } else {
            return;
        }
        // 2 marks a wall or waist wall, 1 an opening, 0 a free side. Hanging walls are not
        // counted.
        const int kind = (m == 1 || m == 18) ? 2 : 1;
        for (int k = 0; k < 4; ++k) {
            // Exact comparison: an element leaving at a slant matches no side and leaves them
            // free.
            if (angle[k] != theta) continue;
            state[k] = kind;
            if (kind == 1) jamb[k] = jb;
        }
    });
    const float m45 = 45 * u;
    for (int k = 0; k < 4; ++k) {
        const int p = (k + 3) % 4, n = (k + 1) % 4, o = (k + 2) % 4;
        if (cls[k] > 1 || cls[n] > 1 || state[k] != 0) continue;
        // Past these two tests both neighbouring sides are free or hold openings, and if a wall
        // stands opposite, both hold openings.
        if ((state[p] == 0 || state[n] == 0) && state[o] == 2) continue;
        if (state[p] == 2 || state[n] == 2) continue;
        const float d = (cls[k] == 1 ? 22.5f : 37.0f) * u;
        // How far a line runs past the corner: by its own distance beside a free side, so that
        // lines of equal distance meet there, by 45 mm along an opening's jamb piece, and not at
        // all beside an opening without one.
        auto ext = [&](int side, bool second) {
            if (state[side] == 0) return second ? m45 : d;
            if (state[side] == 1 && jamb[side] == 1) return m45;
            return 0.0f;
        };
        for (int line = 0; line < 2; ++line) {
            const bool second = line == 1;
            const float dist = h + (second ? m45 : d);
            switch (k) {
                case 0:
                    HsLocalLine(-h - ext(3, second), -dist, h + ext(1, second), -dist);
                    break;
                case 1:
                    HsLocalLine(dist, -h - ext(0, second), dist, h + ext(2, second));
                    break;
                case 2:
                    HsLocalLine(-h - ext(3, second), dist, h + ext(1, second), dist);
                    break;
                case 3:
                    HsLocalLine(-dist, -h - ext(0, second), -dist, h + ext(2, second));
                    break;
            }
        }
    }
}

}  // namespace brak::hs
