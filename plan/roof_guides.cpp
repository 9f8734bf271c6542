// Construction geometry of the roof editor: the snap-point list and its markers, the guide
// line, the eave range of a rectangle with its centre and corner lines, the eave lines beside
// a plan line, and the inner corners where two eave ranges cross. None of it is saved; the next
// full redraw removes it.
#include <algorithm>
#include <cmath>
#include <utility>

#include "plan/roof_click.h"
#include "render/primitives.h"

namespace brak {

namespace {

constexpr int kSnapSlots = 100;
constexpr int kEaveRanges = 100;

// A marker circle of radius 3 canvas units, two pixels wide.
void drawMarker(Canvas* c, int x, int y, int colour) {
    if (!c) return;
    c->setDrawWidth(2);
    CircleDraw(*c, x, y, 30, colour);
    c->setDrawWidth(1);
}

// Adds one point to the ring of snap points unless a lower slot holds it already.
void addSnapPoint(App& app, int x, int y, int colour) {
    RoofWorkTables& r = app.s.Roof;
    int slot = r.DrawElemNext(1);
    r.DrawElem(1, slot) = x;
    r.DrawElem(2, slot) = y;
    for (int j = 1; j < slot; ++j)
        if (r.DrawElem(1, j) == x && r.DrawElem(2, j) == y) return;
    slot = slot + 1 > kSnapSlots ? 1 : slot + 1;
    drawMarker(app.canvas, x, y, colour);
    r.DrawElemNext(1) = slot;
}

// An eave range with its exact centre and half sizes.
struct Range {
    double left, top, right, bottom;
    double xm() const { return (left + right) / 2; }
    double ym() const { return (top + bottom) / 2; }
    double hw() const { return (right - left) / 2; }
    double hh() const { return (bottom - top) / 2; }
    bool contains(double x, double y) const {
        return left <= x && x <= right && top <= y && y <= bottom;
    }
};

Range rangeOf(const RoofWorkTables& r, int k) {
    int left = r.YaneWork(1, k), top = r.YaneWork(2, k), right = r.YaneWork(3, k),
        bottom = r.YaneWork(4, k);
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    return {double(left), double(top), double(right), double(bottom)};
}

}  // namespace

void RoofClick::YaneTenAdd(int x, int y) {
    addSnapPoint(app, x, y, 13);
}

void RoofClick::YaneSenTenAdd(int x1, int y1, int x2, int y2) {
    addSnapPoint(app, x1, y1, 10);
    addSnapPoint(app, x2, y2, 10);
}

void RoofClick::guideLine() {
    if (app.canvas) LineDot(*app.canvas, PickX1, PickY1, PickX2, PickY2, 12);
    YaneTenAdd(PickX1, PickY1);
    YaneTenAdd(PickX2, PickY2);
}

void RoofClick::eaveRange() {
    const int x1 = PickX1, y1 = PickY1, x2 = PickX2, y2 = PickY2;
    const int e = static_cast<int>(NokideLen);
    const int X1 = x1 - e, Y1 = y1 - e, X2 = x2 + e, Y2 = y2 + e;
    Canvas* c = app.canvas;
    RoofWorkTables& r = s.Roof;
    if (c) BoxDraw(*c, X1, Y1, X2, Y2, 6);
    r.DrawElemNext(2) += 1;
    const int k = r.DrawElemNext(2);
    if (k <= kEaveRanges) {
        r.YaneWork(1, k) = X1;
        r.YaneWork(2, k) = Y1;
        r.YaneWork(3, k) = X2;
        r.YaneWork(4, k) = Y2;
    }
    YaneSenTenAdd(X1, Y1, X2, Y1);
    YaneSenTenAdd(X1, Y2, X2, Y2);
    const int ym = whole((y1 + y2) / 2.0), xm = whole((x1 + x2) / 2.0);
    if (c) LineDot(*c, X1, ym, X2, ym, 6);
    YaneSenTenAdd(X1, ym, X2, ym);
    if (c) LineDot(*c, xm, Y1, xm, Y2, 6);
    YaneSenTenAdd(xm, Y1, xm, Y2);
    // Lines at 45 degrees from the eave corners over the shorter side.
    const int w = std::abs(x2 - x1), h = std::abs(y2 - y1);
    const int d = w > h ? h + e : w + e;
    if (c) {
        LineDot(*c, X1, Y1, x1 + d, y1 + d, 6);
        LineDot(*c, X1, Y2, x1 + d, y2 - d, 6);
        LineDot(*c, X2, Y1, x2 - d, y1 + d, 6);
        LineDot(*c, X2, Y2, x2 - d, y2 - d, 6);
    }
    // Where 45-degree lines from the picked corners meet the centre lines.
    const int hw = whole(w / 2.0), hh = whole(h / 2.0);
    YaneSenTenAdd(xm, y1 + hw, xm, y2 - hw);
    YaneSenTenAdd(x1 + hh, ym, x2 - hh, ym);
    if (k >= 2 && k <= kEaveRanges) NokideCross();
}

void RoofClick::eaveLines() {
    const double x1 = PickX1, y1 = PickY1, x2 = PickX2, y2 = PickY2;
    const double e = NokideLen;
    double ax, ay, px, py;
    if (x1 == x2) {
        ax = 0, ay = e, px = e, py = 0;
    } else if (y1 == y2) {
        ax = e, ay = 0, px = 0, py = e;
    } else {
        const double m = (y2 - y1) / (x2 - x1), q = std::sqrt(e * e / (m * m + 1));
        ax = q, ay = m * q, px = -m * q, py = q;
    }
    for (double side : {-1.0, 1.0}) {
        const int sx1 = whole(x1 - ax + side * px), sy1 = whole(y1 - ay + side * py);
        const int sx2 = whole(x2 + ax + side * px), sy2 = whole(y2 + ay + side * py);
        if (app.canvas) LineDot(*app.canvas, sx1, sy1, sx2, sy2, 6);
        YaneSenTenAdd(sx1, sy1, sx2, sy2);
    }
}

void RoofClick::NokideCross() {
    const RoofWorkTables& r = s.Roof;
    const int k = r.DrawElemNext(2);
    const Range N = rangeOf(r, k);
    for (int i = 1; i <= k - 1; ++i) {
        const Range E = rangeOf(r, i);
        struct Crossing {
            bool holds;
            double cx, cy;
            const Range *v, *h;
            int sx, sy;
        };
        const Crossing table[8] = {
            {E.left < N.left && N.left < E.right && N.top < E.top && E.top < N.bottom, N.left,
             E.top, &N, &E, 1, 1},
            {E.left < N.left && N.left < E.right && N.top < E.bottom && E.bottom < N.bottom, N.left,
             E.bottom, &N, &E, 1, -1},
            {E.left < N.right && N.right < E.right && N.top < E.top && E.top < N.bottom, N.right,
             E.top, &N, &E, -1, 1},
            {E.left < N.right && N.right < E.right && N.top < E.bottom && E.bottom < N.bottom,
             N.right, E.bottom, &N, &E, -1, -1},
            {E.top < N.top && N.top < E.bottom && N.left < E.left && E.left < N.right, E.left,
             N.top, &E, &N, 1, 1},
            {E.top < N.top && N.top < E.bottom && N.left < E.right && E.right < N.right, E.right,
             N.top, &E, &N, -1, 1},
            {E.top < N.bottom && N.bottom < E.bottom && N.left < E.left && E.left < N.right, E.left,
             N.bottom, &E, &N, 1, -1},
            {E.top < N.bottom && N.bottom < E.bottom && N.left < E.right && E.right < N.right,
             E.right, N.bottom, &E, &N, -1, -1},
        };
        for (const Crossing& x : table) {
            if (!x.holds) continue;
            const Range& V = *x.v;
            const Range& H = *x.h;
            const double vFar = x.sx > 0 ? V.right : V.left;
            const double hFar = x.sy > 0 ? H.bottom : H.top;
            auto withinV = [&](double px) { return x.sx > 0 ? px <= vFar : px >= vFar; };
            auto withinH = [&](double py) { return x.sy > 0 ? py <= hFar : py >= hFar; };
            const int cx = whole(x.cx), cy = whole(x.cy);
            YaneTenAdd(cx, cy);
            // NokideGuide: a candidate inside one of the two ranges is listed and joined to
            // the crossing by a guide line.
            auto guide = [&](int px, int py) {
                if (!E.contains(px, py) && !N.contains(px, py)) return;
                YaneTenAdd(px, py);
                if (app.canvas) LineDot(*app.canvas, cx, cy, px, py, 12);
            };
            const int ay = whole(x.cy + x.sy * V.hw());
            if (withinH(ay)) guide(whole(V.xm()), ay);
            const int bx = whole(x.cx + x.sx * H.hh());
            if (withinV(bx)) guide(bx, whole(H.ym()));
            if (V.ym() != x.cy) {
                const int px = whole(x.cx + x.sx * std::abs(V.ym() - x.cy));
                if (withinV(px)) guide(px, whole(V.ym()));
            }
            if (H.xm() != x.cx) {
                const int py = whole(x.cy + x.sy * std::abs(H.xm() - x.cx));
                if (withinH(py)) guide(whole(H.xm()), py);
            }
        }
    }
}

}  // namespace brak
