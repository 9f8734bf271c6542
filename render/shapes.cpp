// The shape drawers of the plan element kinds.
#include "render/shapes.h"

#include <cmath>

#include "core/element_attributes.h"
#include "render/primitives.h"

namespace brak {

namespace {

// Draws the symbol of each plan element kind in canvas units. A caller gets corners from
// shapeCorners and options from shapeOptions and hands them to drawElementShape, which picks the
// drawer by kind. Drawers of walls and openings find a unit vector and a normal with axisOf and
// lay their points along these; sized columns work from half sizes given by half. The small
// helpers multiply by ten because the primitives expect stored units. Coinciding ends must be
// ruled out before axisOf, which divides by the length.
struct Pt {
    double x, y;
};
Pt operator+(Pt a, Pt b) {
    return {a.x + b.x, a.y + b.y};
}
Pt operator-(Pt a, Pt b) {
    return {a.x - b.x, a.y - b.y};
}
Pt operator*(double k, Pt a) {
    return {k * a.x, k * a.y};
}
// Halves go to the even number, so 2.5 becomes 2 and 3.5 becomes 4.
Pt rndPt(Pt p) {
    return {rnd(p.x), rnd(p.y)};
}

// The primitives take stored units: canvas units times 10.
void line(Canvas& c, Pt a, Pt b, int colour) {
    LineSolid(c, a.x * 10, a.y * 10, b.x * 10, b.y * 10, colour);
}
void lineTo(Canvas& c, Pt p, int colour) {
    LineTo(c, p.x * 10, p.y * 10, colour);
}
void dotted(Canvas& c, Pt a, Pt b, int colour) {
    LineDot(c, a.x * 10, a.y * 10, b.x * 10, b.y * 10, colour);
}
void fillBox(Canvas& c, Pt a, Pt b, int colour) {
    BoxFill(c, a.x * 10, a.y * 10, b.x * 10, b.y * 10, colour);
}
void outlineBox(Canvas& c, Pt a, Pt b, int colour) {
    BoxDraw(c, a.x * 10, a.y * 10, b.x * 10, b.y * 10, colour);
}
void circle(Canvas& c, Pt m, double r, int colour) {
    CircleDraw(c, m.x * 10, m.y * 10, r * 10, colour);
}

// Length, unit vector from P1 to P2 and its normal (u turned from +x towards +y).
struct Axis {
    double len;
    Pt u, n;
};
Axis axisOf(Pt p1, Pt p2) {
    // From (0,0) to (30,40): len 50, u (0.6, 0.8), n (-0.8, 0.6).
    const double len = std::hypot(p2.x - p1.x, p2.y - p1.y);
    const Pt u{(p2.x - p1.x) / len, (p2.y - p1.y) / len};
    return {len, u, {-u.y, u.x}};
}

double sign(double v) {
    // Zero counts as positive, so the result can be used as a factor without making an offset
    // vanish.
    return v < 0 ? -1 : 1;
}

// The rain-shutter box of a sliding door, kind 1 to 4, at the end and on the side `place` gives
// (without it, by the kind and the order of the ends).
void rainShutterBox(Canvas& c, Pt p1, Pt p2, int kind, int colour, const AccessoryPlace* place) {
    // Matters without `place` alone. Swapping the ends leaves the box of kinds 2 and 3 at the same
    // spot of the plan, because end and side both flip with the order; the box of kinds 1 and 4
    // moves with the ends.
    const bool ordered = p1.x < p2.x || (p1.x == p2.x && p1.y < p2.y);
    bool atP2;
    int side;  // +1: the +n side, -1: the -n side
    if (place) {
        atP2 = place->atSecond;
        side = place->outsideRight(p1.x, p1.y, p2.x, p2.y) ? 1 : -1;
    } else if (ordered) {
        atP2 = kind == 1 || kind == 3;
        side = -1;
    } else {
        atP2 = kind == 1 || kind == 2;
        side = (kind == 2 || kind == 3) ? 1 : -1;
    }
    const Axis a = axisOf(p1, p2);
    const Pt s0 = atP2 ? p2 : p1;
    // Points away from the door, so the box lies along the wall beyond the chosen end.
    const Pt v = atP2 ? a.u : -1 * a.u;
    if (p1.x == p2.x || p1.y == p2.y) {
        const Pt s = rndPt(s0);
        // Axis-parallel: the offset across the line is exactly 12 units.
        const Pt o = 12.0 * side * Pt{rnd(a.n.x), rnd(a.n.y)};
        // For a door (0,0) to (100,0) with the box at the second end and side -1, the long side
        // runs (100,-12) to (144,-12), the short end to (144,-4), and the dotted line (100,-6) to
        // (136,-6).
        line(c, s + o, s + o + 44 * v, colour);
        line(c, s + o + 44 * v, s + (1.0 / 3) * o + 44 * v, colour);
        dotted(c, s + 0.5 * o, s + 0.5 * o + 36 * v, colour);
        return;
    }
    const double dx = p2.x - p1.x, dy = p2.y - p1.y;
    // dx cannot be 0 here, since vertical doors took the branch above.
    const double m = dy / dx;
    Pt e;
    // The point 44 units beyond the end. y follows from the rounded x, which keeps it close to the
    // door's line: for (0,0) to (30,40) at the second end, x is 56.4, so 56, and y is 74.67, so
    // 75.
    e.x = rnd(s0.x + sign(v.x) * 44 * std::abs(dx) / a.len);
    e.y = rnd(s0.y + m * (e.x - s0.x));
    // The sign of the normal's y on the chosen side, which gives t its direction.
    const double sigma = ((side > 0 && p1.x < p2.x) || (side < 0 && p1.x > p2.x)) ? 1 : -1;
    Pt t;
    t.y = rnd(sigma * 12 * std::abs(dx) / a.len);
    // Minus the slope times y makes t perpendicular to the door. With slope 4/3 and side +1, t is
    // (-9, 7).
    t.x = rnd(-m * t.y);
    line(c, e, e + t, colour);
    line(c, s0 + t, e + t, colour);
    dotted(c, rndPt(s0 + 0.5 * t), rndPt(e + 0.5 * t), colour);
}

// One door leaf with its swing arc; mode 1 hinges at the far end of the leaf's span.
void doorLeaf(Canvas& c, Pt p1, double len, double cs, double sn, int mode, bool otherSide,
              double w, int colour) {
    const double pi = 3.14159;
    // The caller gives sn as y1 - y2 over the length, so u is the direction of the door and n the
    // same normal that axisOf gives.
    const Pt u{cs, -sn}, n{sn, cs};
    double d, e, start;
    // d and e place two parallel lines one unit apart, the two faces of the leaf: 2w from the
    // start in mode 0, 2w short of the end in mode 1.
    if (mode == 1) {
        d = len - 2 * w;
        e = d - 1;
        start = pi / 2;
    } else {
        d = 2 * w;
        e = 2 * w + 1;
        start = 0;
    }
    double k = -1;
    if (otherSide) {
        k = 1;
        start += mode == 1 ? pi / 2 : 3 * pi / 2;
    }
    // Offsets across the wall of the leaf's tip and of its hinge. With len 80, w 5 and k -1 they
    // are -70 and -5, so the arc's radius is 65.
    const double f = k * (len - 2 * w), g = k * w;
    line(c, rndPt(p1 + d * u + f * n), rndPt(p1 + d * u + g * n), colour);
    line(c, p1 + e * u + f * n, p1 + e * u + g * n, colour);
    const Pt centre = rndPt(p1 + e * u + g * n);
    const double r = std::abs(f - g);
    // Adds the arcsine of sn. The 1.00001 keeps the root above zero for a vertical door, where sn
    // is 1 or -1.
    start += std::atan(sn / std::sqrt(1.00001 - sn * sn));
    double end;
    // Both branches give a quarter turn with angles brought into one full turn, so end may be
    // smaller than start: a start of -0.5 becomes about 5.78 and its end about 1.07.
    if (start < 0) {
        start += 2 * pi;
        end = start - 3 * pi / 2;
        if (end < 0) end += 2 * pi;
    } else {
        end = start + pi / 2;
        if (end > 2 * pi) end -= 2 * pi;
    }
    ArcDraw(c, centre.x * 10, centre.y * 10, r * 10, start, end, colour);
}

}  // namespace

void ElemShape1(Canvas& c, double x1, double y1, double x2, double y2, double w, int colour,
                bool filled) {
    const Pt p1{x1, y1}, p2{x2, y2};
    if (x1 != x2 && y1 != y2) {
        const Axis a = axisOf(p1, p2);
        // In order around the wall, so that each lineTo continues the side before it. Sloped walls
        // are outlined even when `filled` is set, and end flush with their end points.
        const Pt ca = p1 - w * a.n, cb = p2 - w * a.n, cc = p2 + w * a.n, cd = p1 + w * a.n;
        line(c, ca, cb, colour);
        lineTo(c, cc, colour);
        lineTo(c, cd, colour);
        lineTo(c, ca, colour);
        return;
    }
    // Widened by w along the wall too, so walls meeting at a corner overlap: (0,0) to (100,0) with
    // w 5.6 gives (-6,-6) to (106,6). This counts on the first end having the lower coordinates.
    const Pt lo{rnd(x1 - w), rnd(y1 - w)}, hi{rnd(x2 + w), rnd(y2 + w)};
    if (filled)
        fillBox(c, lo, hi, colour);
    else
        outlineBox(c, lo, hi, colour);
}

void ElemShape2(Canvas& c, double x1, double y1, double x2, double y2, int attribute,
                int attribute2, double w, int colour, bool noMark, const AccessoryPlace* place) {
    const int panels = attr::panelCount(attribute);
    const Pt p1{x1, y1}, p2{x2, y2};
    if (x1 != x2 && y1 != y2) {
        const Axis a = axisOf(p1, p2);
        circle(c, {rnd(x1 + (x2 - x1) / 2) + 8 * sign(a.n.x), y1 + (y2 - y1) / 2 + 8 * sign(a.n.y)},
               4, colour);
        line(c, rndPt(p1 + w * a.u), rndPt(p1 + (a.len - w) * a.u), colour);
        // A door of n panels gets n - 1 division marks; a length of 90 with three panels has them
        // at 30 and 60.
        for (int i = 1; i <= panels - 1; ++i) {
            const Pt q = p1 + (i * a.len / panels) * a.u;
            line(c, rndPt(q - 8 * a.n), rndPt(q + 8 * a.n), colour);
        }
    } else {
        const bool vertical = x1 == x2;
        if (!noMark) {
            // The mark stands on the +n side of the line, so a door stored with its ends swapped
            // shows it on the other side.
            if (vertical)
                circle(c, {y1 <= y2 ? x1 - 16 : x1 + 16, (y1 + y2) / 2}, 4, colour);
            else
                circle(c, {(x1 + x2) / 2, x1 <= x2 ? y1 + 16 : y1 - 16}, 4, colour);
        }
        // Keeps its sign, so the marks run the right way for swapped ends: from 100 to 10 with
        // three panels the step is -30 and the marks are at 70 and 40.
        const double len = vertical ? y2 - y1 : x2 - x1;
        const double step = rnd(len / panels);
        for (int i = 1; i <= panels - 1; ++i) {
            const double t = rnd(vertical ? y1 : x1) + i * step;
            // The far end is the rounded near end plus 16, so the mark's length does not vary with
            // the rounding.
            if (vertical)
                line(c, {rnd(x1 - 8), t}, {rnd(x1 - 8) + 16, t}, colour);
            else
                line(c, {t, rnd(y1 - 8)}, {t, rnd(y1 - 8) + 16}, colour);
        }
        // Turns the inset round for swapped ends, so that w shortens the line at both ends.
        const double s = (x1 > x2 || y1 > y2) ? -1 : 1;
        if (vertical)
            line(c, {rnd(x1), rnd(y1 + s * w)}, {rnd(x2), rnd(y2 - s * w)}, colour);
        else
            line(c, {rnd(x1 + s * w), rnd(y1)}, {rnd(x2 - s * w), rnd(y2)}, colour);
    }
    if (!attr::showsRainShutterBox(attribute2)) return;
    const int kind = attr::rainShutterBox(attr::accessorySet(attribute));
    // A door without length has no direction to put a box along.
    if (kind != 0 && (x1 != x2 || y1 != y2)) rainShutterBox(c, p1, p2, kind, colour, place);
}

void ElemShape3(Canvas& c, double x1, double y1, double x2, double y2, double w, int colour1,
                int colour2) {
    // x2, y2 are no second end here but a direction in thousandths; (0,0) means not turned and
    // gives a filled square.
    if (x2 == 0 && y2 == 0) {
        fillBox(c, {rnd(x1 - w), rnd(y1 - w)}, {rnd(x1 + w), rnd(y1 + w)}, colour2);
        return;
    }
    // Stored 6000, 8000 arrive as 600, 800 and give a = (0.6, 0.8) and b = (-0.8, 0.6). Around
    // (100,100) with w 10, k1 is then (86,98) and k4 is (114,102).
    const Pt p{x1, y1}, a{x2 / 1000, y2 / 1000}, b{-y2 / 1000, x2 / 1000};
    const Pt k1 = rndPt(p - w * a + w * b), k2 = rndPt(p - w * a - w * b);
    const Pt k3 = rndPt(p + w * a + w * b), k4 = rndPt(p + w * a - w * b);
    line(c, k1, k2, colour2);
    line(c, k3, k4, colour2);
    // Starts at k4, where the side before ended, and so draws a diagonal; the next lineTo runs
    // from k3 to k2 likewise. Reordering these calls would change the figure.
    lineTo(c, k1, colour1);
    line(c, k1, k3, colour2);
    lineTo(c, k2, colour1);
    line(c, k2, k4, colour2);
}

void ElemShape4(Canvas& c, Integer& x1, Integer& y1, Integer& x2, Integer& y2, int attribute,
                double w, int colour1, int colour2) {
    dotted(c, {double(x1), double(y1)}, {double(x2), double(y2)}, colour2);
    const int hinge = attr::hingeDigit(attribute);
    const bool otherSide = attr::otherSide(attribute);
    double len = std::hypot(double(x2) - x1, double(y2) - y1);
    // A door whose ends coincide has no leaf to draw: only its opening line.
    if (len == 0) return;
    // y1 - y2 and not y2 - y1: doorLeaf counts the angle counter-clockwise on the screen, where y
    // grows downwards.
    const double cs = (double(x2) - x1) / len, sn = (double(y1) - y2) / len;
    if (hinge > 1) {
        // Two leaves of half the length. The first hinges near the first end, the second, in mode
        // 1, near the second end, so they meet in the middle.
        len /= 2;
        doorLeaf(c, {double(x1), double(y1)}, len, cs, sn, 0, otherSide, w, colour1);
        // Writes the midpoint into the caller's corners, which are references. Whoever uses them
        // again after a door of two leaves finds the first corner moved.
        x1 = rnd((double(x1) + x2) / 2);
        y1 = rnd((double(y1) + y2) / 2);
        doorLeaf(c, {double(x1), double(y1)}, len, cs, sn, 1, otherSide, w, colour1);
    } else {
        doorLeaf(c, {double(x1), double(y1)}, len, cs, sn, hinge == 1 ? 1 : 0, otherSide, w,
                 colour1);
    }
}

namespace {

// The points W inside both ends of an opening; false for an opening without length.
bool openingEnds(double x1, double y1, double x2, double y2, double w, Axis& a, Pt& pa, Pt& pb) {
    const Pt p1{x1, y1}, p2{x2, y2};
    // a, pa and pb are not set in this case, so callers must return at once.
    if (x1 == x2 && y1 == y2) return false;
    a = axisOf(p1, p2);
    pa = p1 + w * a.u;
    pb = p1 + (a.len - w) * a.u;
    return true;
}

}  // namespace

void ElemShape5(Canvas& c, double x1, double y1, double x2, double y2, int attribute, double w,
                int colour) {
    if (x1 == x2 && y1 == y2) return;
    const Pt p1{x1, y1};
    const Axis ax = axisOf(p1, {x2, y2});
    const double l = ax.len;
    const double d = attr::otherSide(attribute) ? 1 : -1;
    // Spans of the two sashes along the opening: with l 100 and w 5 they are 5 to 50 and 45 to 90,
    // overlapping by w. The swap below exchanges the two.
    double a1 = w, b1 = l / 2, a2 = l / 2 - w, b2 = l - 2 * w;
    if (attr::hingeAtSecondEnd(attribute)) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    // Three lines half a unit apart make this sash look thick; the other is a single line on the
    // opposite side.
    for (double o : {-1.0 * d, -2.0 * d, -1.5 * d})
        line(c, rndPt(p1 + a1 * ax.u + o * ax.n), rndPt(p1 + b1 * ax.u + o * ax.n), colour);
    line(c, rndPt(p1 + a2 * ax.u + 1.2 * d * ax.n), rndPt(p1 + b2 * ax.u + 1.2 * d * ax.n), colour);
    // The middle of the second sash, in either order: 45 + 22.5 = 67.5, or 5 + 22.5 = 27.5 after
    // the swap.
    const double t = a2 + (l - 2 * w) / 4;
    line(c, rndPt(p1 + t * ax.u + (1.2 * d - 10) * ax.n),
         rndPt(p1 + t * ax.u + (1.2 * d + 14) * ax.n), colour);
}

void ElemShape6(Canvas& c, double x1, double y1, double x2, double y2, double w, int colour) {
    Axis a;
    Pt pa, pb;
    if (!openingEnds(x1, y1, x2, y2, w, a, pa, pb)) return;
    line(c, rndPt(pa), rndPt(pb), colour);
}

void ElemShape7(Canvas& c, double x1, double y1, double x2, double y2, double w, int colour) {
    Axis a;
    Pt pa, pb;
    if (!openingEnds(x1, y1, x2, y2, w, a, pa, pb)) return;
    // Multiplied by ten here because this calls the primitive directly, without one of the helpers
    // above.
    const Pt ra = rndPt(pa), rb = rndPt(pb);
    LineDashDotDot(c, ra.x * 10, ra.y * 10, rb.x * 10, rb.y * 10, colour);
}

void ElemShape8(Canvas& c, double x1, double y1, double x2, double y2, double w, int colour) {
    Axis a;
    Pt pa, pb;
    if (!openingEnds(x1, y1, x2, y2, w, a, pa, pb)) return;
    // Two dotted lines, one on each face of the wall, both stopping w short of the opening's ends.
    dotted(c, rndPt(pa - w * a.n), rndPt(pb - w * a.n), colour);
    dotted(c, rndPt(pa + w * a.n), rndPt(pb + w * a.n), colour);
}

void ElemShape9(Canvas& c, double x1, double y1, double w, int colour) {
    // Two units wide and w to each side in y: at (50,50) with w 5.6 the bar is (49,44) to (51,56).
    // ElemShape10 is the same bar lying along x.
    fillBox(c, {rnd(x1 - 1), rnd(y1 - w)}, {rnd(x1 + 1), rnd(y1 + w)}, colour);
}

void ElemShape10(Canvas& c, double x1, double y1, double w, int colour) {
    fillBox(c, {rnd(x1 - w), rnd(y1 - 1)}, {rnd(x1 + w), rnd(y1 + 1)}, colour);
}

void ElemShape11(Canvas& c, int x1, int y1, int x2, int y2, int attribute, int colour2,
                 int colour1) {
    const Pt p1{double(x1), double(y1)}, p2{double(x2), double(y2)};
    dotted(c, p1, p2, colour2);
    if (x1 == x2 && y1 == y2) return;
    const Axis ax = axisOf(p1, p2);
    const double l = ax.len;
    // Where the triangle starts along the opening. It spans half the length, so with l 80 it
    // covers 1.5 to 41.5, or 38.5 to 78.5 at the second end.
    const double a = attr::hingeAtSecondEnd(attribute) ? l / 2 - 1.5 : 1.5;
    const double k = attr::otherSide(attribute) ? 1 : -1;
    // A quarter of the length along and a quarter across, which puts both legs at 45 degrees to
    // the wall.
    const Pt apex = rndPt(p1 + (a + l / 4) * ax.u + k * (l / 4) * ax.n);
    line(c, rndPt(p1 + a * ax.u), apex, colour1);
    line(c, apex, rndPt(p1 + (a + l / 2) * ax.u), colour1);
}

namespace {

// Half the size in canvas units: 96 canvas units are one module.
double half(int sizeMm, double module) {
    // A size of 100 with a module of 960 gives 5 units.
    return 48.0 * sizeMm / module;
}

}  // namespace

void ElemShape12(Canvas& c, double x1, double y1, int size1, int size2, double module, int colour) {
    // Two bars across the top and bottom and a web between them. With half sizes of 10 the bars
    // are 1 unit thick and the web is 2 wide. ElemShape13 is the same figure turned by a quarter.
    const double hx = half(size1, module), hy = half(size2, module);
    fillBox(c, rndPt({x1 - hx, y1 - hy}), rndPt({x1 + hx, y1 - 0.9 * hy}), colour);
    fillBox(c, rndPt({x1 - hx, y1 + hy}), rndPt({x1 + hx, y1 + 0.9 * hy}), colour);
    fillBox(c, rndPt({x1 - 0.1 * hx, y1 - hy}), rndPt({x1 + 0.1 * hx, y1 + hy}), colour);
}

void ElemShape13(Canvas& c, double x1, double y1, int size1, int size2, double module, int colour) {
    const double hx = half(size1, module), hy = half(size2, module);
    fillBox(c, rndPt({x1 - hx, y1 - hy}), rndPt({x1 - 0.9 * hx, y1 + hy}), colour);
    fillBox(c, rndPt({x1 + hx, y1 - hy}), rndPt({x1 + 0.9 * hx, y1 + hy}), colour);
    fillBox(c, rndPt({x1 - hx, y1 - 0.1 * hy}), rndPt({x1 + hx, y1 + 0.1 * hy}), colour);
}

void ElemShape14(Canvas& c, double x1, double y1, int size1, int size2, double module, int colour) {
    const double hx = half(size1, module), hy = half(size2, module);
    outlineBox(c, rndPt({x1 - hx, y1 - hy}), rndPt({x1 + hx, y1 + hy}), colour);
    outlineBox(c, rndPt({x1 - 0.9 * hx, y1 - 0.9 * hy}), rndPt({x1 + 0.9 * hx, y1 + 0.9 * hy}),
               colour);
}

void ElemShape15(Canvas& c, double x1, double y1, int diameter, double module, int colour) {
    const double r = half(diameter, module);
    circle(c, {x1, y1}, r, colour);
    circle(c, {x1, y1}, 0.9 * r, colour);
}

void ElemShape16(Canvas& c, double x1, double y1, int size1, int size2, double module, int colour) {
    const double hx = half(size1, module), hy = half(size2, module);
    fillBox(c, rndPt({x1 - hx, y1 - hy}), rndPt({x1 + hx, y1 + hy}), colour);
    // Left unrounded for the clipping tests below; what is drawn is rounded point by point.
    const double left = x1 - hx, right = x1 + hx, top = y1 - hy, bottom = y1 + hy;
    // A module of zero makes these infinite or NaN, and converting such a value to int for the
    // group count would be undefined.
    if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) ||
        !std::isfinite(bottom))
        return;
    // The box's height is also each stroke's run in x, which makes the hatch 45 degrees steep.
    const double e = rnd(std::abs(bottom - top));
    // Each group starts 12 units further right; the lower ends grow with it, so the hatch ends
    // once they pass the right edge (at most a few groups beyond the box's width).
    const int maxGroups = static_cast<int>(std::abs(right - left) / 12 + e / 12) + 3;
    for (int g = 0; g < maxGroups; ++g) {
        double lastF = 0;
        for (int i = 1; i <= 3; ++i) {
            // Upper end of the stroke. With left at 0 the first group stands at 7, 10 and 13 and
            // the next at 19, 22 and 25.
            double o = rnd(left + 4 + 12 * g + 3 * i);
            double f = o - e;
            double yt = rnd(top), yb = rnd(bottom);
            // Cut off at the left edge: in a box 20 by 20 from (0,0), the stroke at 7 would end at
            // x -13 and is drawn from (7,0) to (0,7).
            if (f < left) {
                f = rnd(left);
                yb = rnd(top + (o - left));
            }
            lastF = f;
            // Cut off at the right edge, using f and yb as the left cut leaves them: the stroke at
            // 25 in that box runs from (20,5) to (5,20).
            if (o > right) {
                o = rnd(right);
                yt = rnd(yb - (right - f));
            }
            if (f < right) line(c, {o, yt}, {f, yb}, 7);
        }
        // Once the last stroke's lower end is past the right edge, every later group would lie
        // outside the box.
        if (!(lastF < right)) break;
    }
}

void ElemShape17(Canvas& c, double x1, double y1, int diameter, double module, int colour) {
    c.setFillStyle(FillStyle::Solid);
    c.setFillColor(planColor(colour));
    circle(c, {x1, y1}, half(diameter, module), colour);
    // Without this, circles drawn later as outlines would come out filled. The fill colour stays
    // as set.
    c.setFillStyle(FillStyle::Transparent);
}

bool isColumnKind(int kind) {
    // The kinds placed by their first corner alone. 18 is left out because it is drawn as a wall;
    // a new column kind has to be added here as well as in drawElementShape.
    return kind == 3 || kind == 9 || kind == 10 || (kind >= 12 && kind <= 17);
}

ShapeOptions shapeOptions(const AppState& s) {
    // The accessory stays empty here, so a rain-shutter box is placed by its kind and the order of
    // the ends.
    ShapeOptions o;
    o.filledWalls = s.EditMode == kModeSymbols;
    o.noSlidingDoorMark = s.InputItem == 61;
    return o;
}

ShapeOptions shapeOptions(const AppState& s, int floor, int index) {
    ShapeOptions o = shapeOptions(s);
    // The place is looked up just for sliding doors that have a box, as no other kind reads it.
    if (planElemKind(s.PlanElem(5, floor, index)) == 2 &&
        attr::rainShutterBox(attr::accessorySet(s.PlanElem(6, floor, index))) != 0)
        o.accessory = accessoryPlace(s, floor, index);
    return o;
}

namespace {

// The corners of a shape from the stored tenths of its ends.
ShapeCorners cornersOfTenths(int x1, int y1, int x2, int y2) {
    auto g = [](int v) { return Integer(vb::roundedTenth(v)); };
    return {g(x1), g(y1), g(x2), g(y2)};
}

}  // namespace

ShapeCorners shapeCorners(const AppState& s, int floor, int index) {
    const auto e = s.PlanElem.fields<4>(floor, index);
    return cornersOfTenths(e[0], e[1], e[2], e[3]);
}

ShapeCorners shapeCorners(const WallPiece& piece) {
    // Rounded like a whole element's ends, so a piece lands on the same units as the wall it
    // belongs to.
    return cornersOfTenths(piece.a.x, piece.a.y, piece.b.x, piece.b.y);
}

void drawElementShape(Canvas& c, int kind, ShapeCorners& k, int a, int b, double w, double module,
                      const ShapeColours& col, ShapeOptions opt) {
    // Copies taken before the switch. Kinds 4 and 11 are given k itself, and kind 4 may change it.
    const double x1 = k.x1, y1 = k.y1, x2 = k.x2, y2 = k.y2;
    switch (kind) {
        case 1:
            ElemShape1(c, x1, y1, x2, y2, w, col.wall, opt.filledWalls);
            break;
        case 18:
            // Differs from kind 1 in colour alone.
            ElemShape1(c, x1, y1, x2, y2, w, col.waistWall, opt.filledWalls);
            break;
        case 2:
            ElemShape2(c, x1, y1, x2, y2, a, b, w, col.opening, opt.noSlidingDoorMark,
                       opt.accessory ? &*opt.accessory : nullptr);
            break;
        case 3:
            ElemShape3(c, x1, y1, x2, y2, w, col.columnDiagonal, col.columnFill);
            break;
        case 4:
            ElemShape4(c, k.x1, k.y1, k.x2, k.y2, a, w, col.opening, col.openingDotted);
            break;
        case 5:
            ElemShape5(c, x1, y1, x2, y2, a, w, col.opening);
            break;
        case 6:
            ElemShape6(c, x1, y1, x2, y2, w, col.opening);
            break;
        case 7:
            ElemShape7(c, x1, y1, x2, y2, w, col.opening);
            break;
        case 8:
            ElemShape8(c, x1, y1, x2, y2, w, col.wall);
            break;
        case 9:
            ElemShape9(c, x1, y1, w, col.halfColumn);
            break;
        case 10:
            ElemShape10(c, x1, y1, w, col.halfColumn);
            break;
        case 11:
            // Takes the dotted colour first, the reverse of kind 4 above.
            ElemShape11(c, k.x1, k.y1, k.x2, k.y2, a, col.openingDotted, col.opening);
            break;
        case 12:
            // For the sized columns a and b are sizes in millimetres, not attributes; the round
            // kinds 15 and 17 use a as the diameter and ignore b.
            ElemShape12(c, x1, y1, a, b, module, col.sizedColumn);
            break;
        case 13:
            ElemShape13(c, x1, y1, a, b, module, col.sizedColumn);
            break;
        case 14:
            ElemShape14(c, x1, y1, a, b, module, col.sizedColumn);
            break;
        case 15:
            ElemShape15(c, x1, y1, a, module, col.sizedColumn);
            break;
        case 16:
            ElemShape16(c, x1, y1, a, b, module, col.sizedColumn);
            break;
        case 17:
            ElemShape17(c, x1, y1, a, module, col.sizedColumn);
            break;
        // Kinds without a drawer leave the canvas untouched.
        default:
            break;
    }
}

}  // namespace brak
