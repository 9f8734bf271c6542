// The build pass's bay windows: the outlines assembled from the bay-window elements through
// their shared end points, starting at a waist wall; the outline moved to its drawing place
// with wall stubs, corners and parallel lines; the fittings in the openings drawn by kind.
#include "detail/bay_windows.h"

#include <array>
#include <cmath>

#include "core/wall_openings.h"
#include "detail/preview.h"

namespace brak::hs {

namespace {

using Record = std::array<int, 9>;  // fields 1 … 8 (index 0 unused)

// One element of an outline in stored units, directed so that it ends where the next one starts.
// orientation is 1 when the walk met the element at its second end and swapped its ends; sign
// holds the side a leaf opens to as seen in the walk's direction, so the two must be read
// together.
struct Entry {
    double x1, y1, x2, y2;
    int code, attr, sign, orientation, field7;
};

// Draws one outline at a time through a moving frame: frame() lays the axis on a segment, and the
// helpers below it take u along and w across from its start. Whatever calls frame() changes what
// every later helper draws, so coordinates taken from the old frame must be worked out first. The
// floor and the three scales have to be set before outline() is called.
struct BayPass {
    AppState& s;
    const Previews& previews;
    std::string& out;
    int floor = 1;
    // k turns millimetres into frame units, of which one is ten stored units. hw, half the wall's
    // thickness, is in frame units, but R is in stored units. With k = 0.1, R is 70, the same
    // distance as the 70 * k = 7 frame units at which the parallel line is drawn.
    double k = 0, hw = 0, R = 0;
    const float Pi = 3.14159f;

    // Segment frame.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // uy has the opposite sign to the change in stored y, so X, Y and the angles all have to use
    // it that way round.
    float ux = 1, uy = 0, L = 0;

    // From (0, 0) to (300, 400) this gives ux 0.6, uy -0.8 and L 50. A segment without length gets
    // a level direction and L 0 instead of a division by zero.
    void direction() {
        const double dx = x2 - x1, dy = y2 - y1, d = std::sqrt(dx * dx + dy * dy);
        if (d == 0) {
            ux = 1, uy = 0, L = 0;
            return;
        }
        ux = float(dx / d);
        uy = float((y1 - y2) / d);
        L = float(d / 10);
    }
    void frame(double ax, double ay, double bx, double by) {
        x1 = ax, y1 = ay, x2 = bx, y2 = by;
        direction();
    }
    // The direction from c to q as an angle from 0 up to a full turn, with falling stored y
    // counted as positive: from (0, 0) to (0, -100) it is Pi / 2. The arctangent covers only half
    // a turn, so the signs of sine and cosine choose what is added to it.
    float angle(double cx, double cy, double qx, double qy) const {
        const double d = std::sqrt((qx - cx) * (qx - cx) + (qy - cy) * (qy - cy));
        const float c = float(vb::Divide(qx - cx, d)), sn = float(vb::Divide(cy - qy, d));
        const float twoPi = Pi + Pi;
        float a;
        if (sn == 0)
            a = c > 0 ? 0.0f : Pi;
        else if (c == 0)
            a = sn > 0 ? Pi / 2 : 3 * Pi / 2;
        else if (sn > 0)
            a = float(std::atan(double(sn / c)) + (c < 0 ? Pi : 0.0f));
        else
            a = float(std::atan(double(sn / c)) + (c > 0 ? twoPi : Pi));
        if (a >= twoPi) a -= twoPi;
        return a;
    }

    // Shows the element in the preview and appends its record. For kinds up to 3 the numbers are
    // two end points; an arc passes its centre, radius and start angle in the same four places.
    void write(int X1, int Y1, int X2, int Y2, int kind) {
        Canvas* c = previews[size_t(floor - 1)];
        previewElement(c, X1, Y1, X2, Y2, kind);
        const int n = s.DrawElemNext(floor);
        // Once the floor's count has passed the bound, an element is still previewed but neither
        // counted nor recorded.
        if (n > kDetailElems) return;
        s.DrawElemNext(floor) = n + 1;
        // Lines are recorded from left to right, upright ones from the smaller y. Arcs must stay
        // out of this, since swapping would mix their centre with their radius and angle.
        if (kind <= 3) {
            if (X1 > X2) {
                std::swap(X1, X2);
                std::swap(Y1, Y2);
            } else if (X1 == X2 && Y1 > Y2) {
                std::swap(Y1, Y2);
            }
        }
        appendRecord(out, {floor, X1, Y1, X2, Y2, kind});
    }
    void pointLine(double ax, double ay, double bx, double by, int kind = 1) {
        write(ri(ax), ri(ay), ri(bx), ri(by), kind);
    }
    // For a frame starting at (1000, 2000) with ux 1 and uy 0, u 5 and w 3 give (1050, 2030).
    // Positive w therefore lies along (uy, ux) in stored coordinates, the same normal that
    // fitting() uses.
    double X(float u, float w) const { return x1 + 10.0 * (u * ux + w * uy); }
    double Y(float u, float w) const { return y1 + 10.0 * (w * ux - u * uy); }
    void line(float u1, float w1, float u2, float w2, int kind = 1) {
        pointLine(X(u1, w1), Y(u1, w1), X(u2, w2), Y(u2, w2), kind);
    }
    void across(float u, float w1, float w2) { line(u, w1, u, w2); }
    void along(float u1, float u2, float w, int kind = 1) { line(u1, w, u2, w, kind); }
    void cross(float u) { across(u, float(-300 * k), float(300 * k)); }
    // Adds the frame's slope to `a` and draws a quarter turn on from there. The slope is an
    // arcsine written as an arctangent; the 1.00001 keeps the root above zero for an upright
    // frame. An arcsine cannot tell a frame pointing left from one pointing right, so the caller
    // must allow for that in `a` and uySeen.
    void quarterArc(float cu, float cw, float r, float a, float uySeen) {
        const float twoPi = Pi + Pi;
        const float beta = float(std::atan(double(uySeen / std::sqrt(1.00001f - uySeen * uySeen))));
        a += beta;
        if (a < 0) a += twoPi;
        float e = a + Pi / 2;
        if (e >= twoPi) e -= twoPi;
        // The start angle goes in as thousandths and the end angle is packed into the kind as
        // hundredths: an end of 1.5708 gives 157, so the kind is 1005 + 1570 = 2575.
        const double cx = X(cu, cw) / 10, cy = Y(cu, cw) / 10;
        write(ri(10 * cx), ri(10 * cy), ri(10.0f * r), ri(1000.0f * a),
              1005 + 10 * (ri(e * 1000.0f) / 10));
    }
    void box(float u1, float u2, float w, float h) {
        along(u1, u2, w - h);
        across(u2, w - h, w + h);
        along(u2, u1, w + h);
        across(u1, w + h, w - h);
    }
    // Two end pieces 60 mm wide joined by a single line at w. The ends are not checked against the
    // length, so a very short sash has them overlapping.
    void sash(float u1, float u2, float w, float h) {
        const float e = float(60 * k);
        box(u1, u1 + e, w, h);
        box(u2 - e, u2, w, h);
        along(u1 + e, u2 - e, w);
    }

    void outline(std::vector<Entry>& e);
    void fitting(const Entry& e);
    void slidingDoor(const Entry& e, float sg);
    void door(const Entry& e, float sg);
    void singleSliding(float sg);
};

// Changes the entries in place, and the order matters: the returns use the main wall where it was
// entered, then all points move, then the first and last entries become stubs, then the corners
// shorten segments, and only then are the segments drawn. It needs at least two entries, the first
// ending where the outline leaves the main wall and the last starting where it comes back.
void BayPass::outline(std::vector<Entry>& e) {
    const size_t n = e.size();
    const float w45 = float(hw + 45 * k), w37 = float(hw + 37 * k);
    // Returns where the bay window meets the main wall.
    frame(e[n - 1].x1, e[n - 1].y1, e[n - 1].x2, e[n - 1].y2);
    along(float(-hw), 0, w45);
    along(float(-hw), 0, w37);
    frame(e[0].x1, e[0].y1, e[0].x2, e[0].y2);
    along(float(L + hw), L, w45);
    along(float(L + hw), L, w37);
    // The outline moved to its drawing place.
    const double d1 = std::hypot(e[0].x2 - e[0].x1, e[0].y2 - e[0].y1);
    // t runs along the main wall towards the outline's start and n is square to it. The two points
    // below lie R in from either end of that wall; they mark the limits beyond which points are
    // drawn in.
    const double tx = vb::Divide(e[0].x2 - e[0].x1, d1), ty = vb::Divide(e[0].y2 - e[0].y1, d1);
    const double nx = -ty, ny = tx;
    const double ax = e[0].x2 - R * tx, ay = e[0].y2 - R * ty;
    const double bx = e[0].x1 + R * tx, by = e[0].y1 + R * ty;
    const float twoPi = Pi + Pi;
    const float nAngle = angle(0, 0, nx, ny);
    // The angle of q seen from p, measured from the normal: between 0 and Pi means q lies ahead
    // along t, between Pi and a full turn means behind. Coinciding points give 0, which neither
    // test in move() accepts.
    auto side = [&](double px, double py, double qx, double qy) {
        if (qx == px && qy == py) return 0.0f;
        float d = angle(px, py, qx, qy) - nAngle;
        if (d < 0) d += twoPi;
        return d;
    };
    const double shift = (hw - 35 * k) * 10;
    // Points past either limit come in by R, those between keep their place along the wall, and
    // all shift across it. With a main wall from 0 to 1000 and R 50 the limits are 50 and 950, so
    // its ends land on them. The side is judged before the point is changed.
    auto move = [&](double& qx, double& qy) {
        const float da = side(ax, ay, qx, qy), db = side(bx, by, qx, qy);
        if (da > 0 && da < Pi) {
            qx -= R * tx, qy -= R * ty;
        } else if (db > Pi && db < twoPi) {
            qx += R * tx, qy += R * ty;
        }
        qx = ri(qx + shift * nx);
        qy = ri(qy + shift * ny);
    };
    for (Entry& q : e) {
        move(q.x1, q.y1);
        move(q.x2, q.y2);
    }
    auto normalOf = [](const Entry& q, double& mx, double& my) {
        const double d = std::hypot(q.x2 - q.x1, q.y2 - q.y1);
        mx = vb::Divide(q.y1 - q.y2, d);
        my = vb::Divide(q.x2 - q.x1, d);
    };
    {
        double mx, my;
        normalOf(e[n - 1], mx, my);
        // The start is copied first because the next line overwrites it. The wall becomes a stub
        // from R to R / 2 along its own normal, and the entry before it is made to end at the
        // stub's outer end so that the outline stays joined.
        const double sx = e[n - 1].x1, sy = e[n - 1].y1;
        e[n - 1].x1 = ri(sx + R * mx), e[n - 1].y1 = ri(sy + R * my);
        e[n - 1].x2 = ri(sx + R / 2 * mx), e[n - 1].y2 = ri(sy + R / 2 * my);
        e[n - 1].code = 301;
        e[n - 2].x2 = e[n - 1].x1, e[n - 2].y2 = e[n - 1].y1;
    }
    {
        // The same at the start, the other way round: the stub runs from R / 2 out to R and the
        // next entry begins there. Code 301 is of kind 1, so the stubs get neither stops nor a
        // fitting.
        const double ex = e[0].x2, ey = e[0].y2;
        e[0].x1 = ri(ex + R / 2 * nx), e[0].y1 = ri(ey + R / 2 * ny);
        e[0].x2 = ri(ex + R * nx), e[0].y2 = ri(ey + R * ny);
        e[0].code = 301;
        e[1].x1 = e[0].x2, e[1].y1 = e[0].y2;
    }
    // Corners.
    for (size_t i = 0; i + 1 < n; ++i) {
        // r1 points back along the segment before the joint and r2 forward along the one after it;
        // theta is the turn from r1 to r2. Joints with a segment of no length, or with theta
        // exactly 0 or Pi, need no corner.
        const double vx = e[i].x2, vy = e[i].y2;
        const double d1i = std::hypot(e[i].x1 - vx, e[i].y1 - vy);
        const double d2i = std::hypot(e[i + 1].x2 - vx, e[i + 1].y2 - vy);
        if (d1i == 0 || d2i == 0) continue;
        const double r1x = (e[i].x1 - vx) / d1i, r1y = (e[i].y1 - vy) / d1i;
        const double r2x = (e[i + 1].x2 - vx) / d2i, r2y = (e[i + 1].y2 - vy) / d2i;
        const double m1x = -r1y, m1y = r1x, m2x = -r2y, m2y = r2x;
        float theta = angle(vx, vy, e[i + 1].x2, e[i + 1].y2) - angle(vx, vy, e[i].x1, e[i].y1);
        if (theta < 0) theta += twoPi;
        if (theta == 0 || theta == Pi) continue;
        // The distance along a segment from the corner to where its parallel at R meets that of
        // its neighbour. At a right angle the tangent is 1, so T equals R.
        const double T = R * std::tan(std::abs(Pi - theta) / 2);
        // Below Pi the parallel lines run round the outside of the corner and stop short of each
        // other, so both are extended by T to their meeting point.
        if (theta < Pi) {
            pointLine(vx - T * r1x + R * m1x, vy - T * r1y + R * m1y, vx + R * m1x, vy + R * m1y);
            pointLine(vx - T * r2x - R * m2x, vy - T * r2y - R * m2y, vx - R * m2x, vy - R * m2y);
        } else {
            // On the inside of a corner the parallels would cross, so both segments are cut back
            // by T. The two lines after this fill the gap that leaves in the line through the
            // corner itself.
            e[i].x2 = ri(vx + T * r1x), e[i].y2 = ri(vy + T * r1y);
            e[i + 1].x1 = ri(vx + T * r2x), e[i + 1].y1 = ri(vy + T * r2y);
            pointLine(vx, vy, e[i].x2, e[i].y2);
            pointLine(vx, vy, e[i + 1].x1, e[i + 1].y1);
        }
    }
    // The parallel lines, the stops at the openings and the fittings.
    const float w70 = float(-70 * k);
    for (const Entry& q : e) {
        // The frame has to be set for each entry, as fitting() leaves it on its own inset segment.
        frame(q.x1, q.y1, q.x2, q.y2);
        along(0, L, w70);
        along(0, L, 0);
        if (q.code % 100 != 1) {
            across(float(20 * k), w70, 0);
            across(float(L - 20 * k), w70, 0);
        }
        fitting(q);
    }
}

// Sets the frame for the fitting itself: 20 mm in from each end, level with the stops, and 35 mm
// across, midway between the two parallel lines. Walls and other kinds leave at once.
void BayPass::fitting(const Entry& q) {
    const int kind = q.code % 100;
    if (kind != 2 && kind != 4 && kind != 5 && kind != 6 && kind != 11) return;
    frame(q.x1, q.y1, q.x2, q.y2);
    if (L == 0) return;
    // The frame's unit vectors in element coordinates: t along, n = (uy, ux) across.
    const double tx = ux, ty = -uy, nx = uy, ny = ux;
    double ax = q.x1 + 200 * k * tx - 350 * k * nx, ay = q.y1 + 200 * k * ty - 350 * k * ny;
    double bx = q.x2 - 200 * k * tx - 350 * k * nx, by = q.y2 - 200 * k * ty - 350 * k * ny;
    int sg = q.sign;
    // A leaf belongs to a particular end, so an entry walked backwards is turned round again and
    // its sign with it, undoing what assembleFloor did. Kinds 2 and 6 are drawn in the walk's
    // direction.
    if (kind != 2 && kind != 6 && q.orientation == 1) {
        std::swap(ax, bx);
        std::swap(ay, by);
        sg = -sg;
    }
    frame(ax, ay, bx, by);
    const float mm = float(k);
    switch (kind) {
        case 2:
            slidingDoor(q, float(sg));
            break;
        case 4:
            door(q, float(sg));
            break;
        case 5:
            singleSliding(float(sg));
            break;
        case 6:
            sash(0, L, 0, 10 * mm);
            break;
        case 11: {
            sash(0, L / 2, 0, 10 * mm);
            sash(L / 2, L, 0, 10 * mm);
            // The folded leaf takes the first or second half by the ten-thousands digit. With L 80
            // and the first half, its lines peak at u 20, w 20 on the side given by the sign.
            const float o = q.attr / 10000 == 1 ? L / 2 : 0;
            const float s = float(sg);
            line(o, 5 * s * mm, o + L / 4, s * L / 4);
            line(o + L / 4, s * L / 4, o + L / 2, 5 * s * mm);
            break;
        }
    }
}

// field 6 carries the number of panels in its thousands digit and the accessory set in its last
// two: 3016 gives three panels and set 16. A digit of 0 counts as 2, and digits other than 3 and 4
// draw two panels. Neighbouring panels on different tracks overlap by 60 mm, 30 mm to each side of
// the division.
void BayPass::slidingDoor(const Entry& q, float) {
    const float mm = float(k);
    int p = (q.attr / 1000) % 10;
    if (p == 0) p = 2;
    const float h = (p == 3 ? 13 : 10) * mm, m30 = 30 * mm;
    if (p == 3) {
        sash(0, L / 3 + m30, -15 * mm, h);
        sash(L / 3 - m30, 2 * L / 3 + m30, 0, h);
        sash(2 * L / 3 - m30, L, 15 * mm, h);
        cross(L / 3);
        cross(2 * L / 3);
    } else if (p == 4) {
        sash(0, L / 4 + m30, -10 * mm, h);
        sash(L / 4 - m30, L / 2, 10 * mm, h);
        sash(L / 2, 3 * L / 4 + m30, 10 * mm, h);
        sash(3 * L / 4 - m30, L, -10 * mm, h);
        cross(L / 4);
        cross(L / 2);
        cross(3 * L / 4);
    } else {
        sash(0, L / 2 + m30, -10 * mm, h);
        sash(L / 2 - m30, L, 10 * mm, h);
        cross(L / 2);
    }
    // Accessories go with a sliding door whose field 7 is above 0, as in the derivation pass.
    if (q.field7 <= 0) return;
    const int set = q.attr % 100;
    auto in = [set](std::initializer_list<int> v) {
        for (int x : v)
            if (x == set) return true;
        return false;
    };
    if (in({4, 16, 36})) {
        const float g = 45 * mm + 2.2f;
        // Both ends must be worked out in the old frame before frame() replaces it with the line
        // the squares stand on.
        const double sx = X(-1.6f, -g), sy = Y(-1.6f, -g), ex = X(L, -g), ey = Y(L, -g);
        frame(sx, sy, ex, ey);
        const int bound = ri(L);
        // One square of side 1.6 every 5 frame units, the frame's start moving along for each: a
        // bound of 12 gives three, at i = 1, 6 and 11.
        for (int i = 1; i <= bound; i += 5) {
            line(0, 0, 0, -1.6f);
            line(0, -1.6f, 1.6f, -1.6f);
            line(1.6f, -1.6f, 1.6f, 0);
            line(1.6f, 0, 0, 0);
            x1 += 50.0 * ux;
            y1 -= 50.0 * uy;
        }
        return;
    }
    const bool before = in({6, 8, 18, 20, 24, 26, 30, 32});
    const bool beyond = in({5, 7, 17, 19, 23, 25, 29, 31});
    if (!before && !beyond) return;
    const float M = 48;
    // Rows of the case before the start; the case beyond the end mirrors u about the frame.
    struct Row {
        float u1, w1, u2, w2;
        int kind;
    };
    // The table is in millimetres and is multiplied by mm when drawn. L and M are in frame units
    // already, so they are divided by mm here to come out unchanged.
    const float Lm = L / mm;
    const float Mm = M / mm;
    const Row rows[18] = {
        {0, -58, 8 - Mm, -58, 1},          {8 - Mm, -133, 8 - Mm, -58, 1},
        {8 - Mm, -133, -8, -133, 1},       {-8, -96, -8, -133, 1},
        {-8, -96, Lm + 30, -96, 1},        {Lm + 30, -50, Lm + 30, -96, 1},
        {Lm + 30, -50, -Mm, -50, 1},       {-Mm, -141, -Mm, -50, 1},
        {-Mm, -141, 0, -141, 1},           {0, -96, 0, -141, 1},
        {8 - Mm, -118.5f, -8, -118.5f, 2}, {8 - Mm, -73, Lm + 30, -73, 2},
        {-Mm, -45, 45 - Mm, -45, 1},       {-Mm, -37, 45 - Mm, -37, 1},
        {75 - Mm, -45, -30, -45, 1},       {75 - Mm, -37, -30, -37, 1},
        {45 - Mm, -50, 45 - Mm, 0, 1},     {75 - Mm, -50, 75 - Mm, 0, 1},
    };
    for (const Row& r : rows) {
        // With the case beyond the end, u = -8 becomes Lm + 8; w is left alone, so the case stays
        // on the same side of the wall.
        const float u1 = before ? r.u1 : Lm - r.u1, u2 = before ? r.u2 : Lm - r.u2;
        line(u1 * mm, r.w1 * mm, u2 * mm, r.w2 * mm, r.kind);
    }
}

void BayPass::door(const Entry& q, float s) {
    const float mm = float(k);
    box(0, L, 0, 10 * mm);
    across(L / 2, -300 * s * mm, 300 * s * mm);
    const float halfPi = Pi / 2;
    // Above 1 there are two leaves of half the width, one at each end; otherwise a single leaf of
    // the full width turns at the frame's start.
    if (q.attr / 10000 > 1) {
        across(0, -s * (L / 2 + 10 * mm), -10 * s * mm);
        across(L, -s * (L / 2 + 10 * mm), -10 * s * mm);
        quarterArc(0, -10 * s * mm, L / 2, s == 1 ? 0 : 3 * halfPi, uy);
        quarterArc(L, -10 * s * mm, L / 2, s == 1 ? halfPi : Pi, uy);
        return;
    }
    across(0, -s * (L + 10 * mm), -10 * s * mm);
    float a;
    float uySeen = uy;
    // The start angle must make up for the arcsine in quarterArc. For a frame pointing straight
    // left with s 1, `a` goes from Pi / 2 to Pi, and the arc runs from the closed leaf's direction
    // to the open leaf. With s -1 it starts at Pi / 2, the open leaf, and ends at Pi.
    if (ux >= 0) {
        a = s == 1 ? 0 : 3 * halfPi;
    } else {
        a = s == 1 ? halfPi : Pi;
        if (uy == 0)
            a = a + s * halfPi - halfPi;
        else
            uySeen = -uy;
        if (uySeen < 0) {
            a -= halfPi;
            if (s == 1) a += Pi;
        } else {
            a += halfPi;
        }
        if (uySeen > 0 && s == -1) a -= Pi;
    }
    quarterArc(0, -10 * s * mm, L, a, uySeen);
}

// The outer box reaches from w -50 mm to 0. The leaf fills the second half of the opening either
// way; the sign decides whether the lines beside the first half stand on the positive side of w or
// on the negative one.
void BayPass::singleSliding(float s) {
    const float mm = float(k);
    box(0, L, -25 * mm, 25 * mm);
    if (s != -1) {
        sash(L / 2 - 45 * mm, L - 10 * mm, -25 * mm, 10 * mm);
        along(10 * mm, L / 2 - 45 * mm, -25 * mm, 2);
        along(0, L / 2 - 45 * mm, 8 * mm);
        along(0, L / 2 - 45 * mm, 11 * mm);
        along(0, L / 2, 28 * mm);
        along(0, L / 2, 20 * mm);
        along(0, L / 2, 0);
        along(0, L / 2, 0);
        across(L / 2 - 45 * mm, 0, 16 * mm);
        // A stop at u1 with a slanting line down to u2. The last one leaves out the stop at u2.
        auto arrow = [&](float u1, float u2, bool full) {
            across(u1, 0, 20 * mm);
            if (full) across(u2, 0, 20 * mm);
            line(u1, 20 * mm, u2, 0);
        };
        arrow(0, 45 * mm, true);
        arrow(L / 4 - 22.5f * mm, L / 4 + 22.5f * mm, true);
        arrow(L / 2 - 45 * mm, L / 2, false);
        cross(3 * L / 4);
        return;
    }
    sash(L / 2 - 20 * mm, L - 10 * mm, 0, 10 * mm);
    along(10 * mm, L / 2 - 20 * mm, 0, 2);
    along(0, L / 2, 0);
    along(0, L / 2, -20 * mm);
    along(0, L / 2 + 45 * mm, -45 * mm);
    along(0, L / 2 + 37 * mm, -37 * mm);
    across(L / 2 + 45 * mm, -45 * mm, 0);
    across(L / 2 + 37 * mm, -37 * mm, 0);
    along(L - 45 * mm, L, -45 * mm);
    across(L - 45 * mm, -45 * mm, 0);
    across(L - 37 * mm, -37 * mm, 0);
    cross(3 * L / 4);
}

// Joins the floor's records into outlines and draws each, each starting and ending on the main
// wall: at a waist wall, or at the corrected outer wall a bay is entered on in its place.
void assembleFloor(BayPass& pass, std::vector<Record>& recs) {
    // Kept from one record to the next: kinds 1, 2 and 6 do not set it and carry on whatever was
    // there, and the drawing of those kinds does not use it.
    int sign = 0;
    for (size_t b = 0; b < recs.size(); ++b) {
        if (!isBayMainWall(recs[b][5])) continue;
        const Record start = recs[b];
        // A code of 0 marks a record as used, so it joins one outline at most and the walk cannot
        // return to it. The records are the caller's own, and are spent by this.
        recs[b][5] = 0;
        std::vector<Entry> e;
        // The main wall goes in reversed, so that it ends at its stored first point, where the
        // walk begins. The walk is complete when it reaches the stored second point.
        e.push_back({double(start[3]), double(start[4]), double(start[1]), double(start[2]),
                     start[5], 0, 0, 0, start[7]});
        int mx = start[1], my = start[2];
        const int endX = start[3], endY = start[4];
        while (!(mx == endX && my == endY) && e.size() < size_t(kFaceBuffer)) {
            bool found = false;
            for (Record& r : recs) {
                if (r[5] == 0) continue;
                const int t = r[5] % 100, f = r[6];
                int ax = r[1], ay = r[2], bx = r[3], by = r[4];
                if (t != 1 && t != 2 && t != 6) {
                    // The thousands digit of field 6 gives the side and a ten-thousands digit of 1
                    // reverses the ends: 11000 starts as -1 and becomes 1 with its ends swapped.
                    // Kind 11 is left out of the reversal, as that digit chooses its folding half.
                    sign = (f / 1000) % 10 == 0 ? 1 : -1;
                    if (t != 11 && f / 10000 == 1) {
                        std::swap(ax, bx);
                        std::swap(ay, by);
                        sign = -sign;
                    }
                }
                int orientation;
                // Ends must match exactly, and the first unused record in table order is taken.
                // Walking an element from its other end puts a leaf on the opposite side, hence
                // the change of sign.
                if (ax == mx && ay == my) {
                    orientation = 0;
                } else if (bx == mx && by == my) {
                    std::swap(ax, bx);
                    std::swap(ay, by);
                    if (t == 4 || t == 5 || t == 11) sign = -sign;
                    orientation = 1;
                } else {
                    continue;
                }
                e.push_back({double(ax), double(ay), double(bx), double(by), r[5], f, sign,
                             orientation, r[7]});
                mx = bx, my = by;
                r[5] = 0;
                found = true;
                break;
            }
            if (!found) break;
        }
        const size_t m = e.size();
        if (m < 2) continue;
        // The outline needs a main wall at both ends. With one wall A and elements B, C, D the
        // list becomes A B C D A, the copy leading out as A led in. Where the second entry is a
        // main wall itself, it serves as the way in and the start is dropped.
        if (!isBayMainWall(e[m - 1].code)) {
            Entry copy = e[0];
            copy.attr = copy.sign = copy.orientation = 0;
            e.push_back(copy);
            if (isBayMainWall(e[1].code)) e.erase(e.begin());
        }
        if (e.size() < 2) continue;
        pass.outline(e);
    }
}

}  // namespace

// Gives an opening entered alone in a bay-window room the rest of its bay: the opening's entry
// becomes the waist wall, and two sides and a front carrying the opening are added. It writes into
// the plan table it is given.
void completePaletteBays(AppState& work) {
    AppState& s = work;
    const int floors = std::min(s.PlanElemNext.UBound(2), s.PlanElem.UBound(2));
    constexpr int kBayRoom = 19;
    for (int f = 1; f <= floors; ++f) {
        const int n = s.PlanElemNext(1, f) - 1;
        auto pe = [&](int field, int i) { return int(s.PlanElem(field, f, i)); };
        auto endAt = [&](int i, int x, int y) {
            return (pe(1, i) == x && pe(2, i) == y) || (pe(3, i) == x && pe(4, i) == y);
        };
        struct Bay {
            int element, ox, oy;  // the opening, and the offset from the main wall to the front
        };
        std::vector<Bay> bays;
        for (int i = 1; i <= n; ++i) {
            const int c = pe(5, i), m = c % 100;
            if (!isBayWindowVariant(c) || (m != 2 && m != 4 && m != 5 && m != 6 && m != 11))
                continue;
            const int ax = pe(1, i), ay = pe(2, i), bx = pe(3, i), by = pe(4, i);
            // Only level and upright openings are handled, as the room's sides are compared by
            // single coordinates.
            if (ax != bx && ay != by) continue;
            bool met = false;
            // An end shared with another bay element means the bay was entered with its parts, and
            // it is left as it is.
            for (int j = 1; j <= n && !met; ++j)
                met = j != i && isBayWindowVariant(pe(5, j)) &&
                      (endAt(j, ax, ay) || endAt(j, bx, by));
            if (met) continue;
            // The 出窓 room with a side along the opening, covering it.
            for (int r = 1; r < s.RoomElemNext(f); ++r) {
                if (s.RoomElem(5, f, r) != kBayRoom || s.RoomElem(8, f, r) >= 10000) continue;
                const int x0 = std::min(s.RoomElem(1, f, r), s.RoomElem(3, f, r));
                const int x1 = std::max(s.RoomElem(1, f, r), s.RoomElem(3, f, r));
                const int y0 = std::min(s.RoomElem(2, f, r), s.RoomElem(4, f, r));
                const int y1 = std::max(s.RoomElem(2, f, r), s.RoomElem(4, f, r));
                int ox = 0, oy = 0;
                if (ax == bx && std::min(ay, by) >= y0 && std::max(ay, by) <= y1) {
                    // The front goes to the room's opposite side. For a room from x 1000 to 1450,
                    // an opening at 1000 gets 450 and one at 1450 gets -450; an opening between
                    // the sides gets 0 and the next room is tried.
                    ox = ax == x0 ? x1 - x0 : ax == x1 ? x0 - x1 : 0;
                } else if (ay == by && std::min(ax, bx) >= x0 && std::max(ax, bx) <= x1) {
                    oy = ay == y0 ? y1 - y0 : ay == y1 ? y0 - y1 : 0;
                }
                if (ox == 0 && oy == 0) continue;
                bays.push_back({i, ox, oy});
                break;
            }
        }
        if (bays.empty()) continue;
        // Three entries are added for each bay, so room is made before any is written. The bays
        // were gathered first, so the new entries cannot count as neighbours in the test above.
        growPlanEntries(s, n + 3 * int(bays.size()));
        auto put = [&](int x1, int y1, int x2, int y2, int code, int a6, int a7, int a8) {
            const int e = s.PlanElemNext(1, f);
            const int v[9] = {x1, y1, x2, y2, code, a6, a7, a8, 0};
            for (int field = 1; field <= 9; ++field) s.PlanElem(field, f, e) = v[field - 1];
            s.PlanElemNext(1, f) = e + 1;
        };
        for (const Bay& b : bays) {
            const int i = b.element;
            // All fields are read before the entry is overwritten, since the front takes them
            // over.
            const int ax = pe(1, i), ay = pe(2, i), bx = pe(3, i), by = pe(4, i);
            const int c = pe(5, i), a6 = pe(6, i), a7 = pe(7, i), a8 = pe(8, i);
            const int base = c - c % 100;
            // The main wall: the bay's waist wall; the front: the opening; the sides: bay walls
            // from the front back to the main wall.
            for (int field = 6; field <= 9; ++field) s.PlanElem(field, f, i) = 0;
            // The hundreds are kept, so 302 becomes 318 with sides of 301. The new entries share
            // their ends exactly with it and each other, which is what joining by equal end points
            // needs.
            s.PlanElem(5, f, i) = base + 18;
            put(ax + b.ox, ay + b.oy, ax, ay, base + 1, 0, 0, 0);
            put(ax + b.ox, ay + b.oy, bx + b.ox, by + b.oy, c, a6, a7, a8);
            put(bx + b.ox, by + b.oy, bx, by, base + 1, 0, 0, 0);
        }
    }
}

// Sorts the records by floor, sets the scales and draws each floor in turn. A record needs nine
// numbers, the floor first. CurFloor is left at the last floor that had records.
void drawBayWindows(AppState& work, const Previews& previews,
                    const std::vector<std::vector<int>>& records, std::string& out) {
    std::array<std::vector<Record>, kFloors + 1> floors;
    for (const std::vector<int>& r : records) {
        const int f = r[0];
        // Records of floors out of range, and those past kFaceBuffer on a floor, are passed over.
        if (f < 1 || f > kFloors || int(floors[size_t(f)].size()) >= kFaceBuffer) continue;
        Record rec{};
        for (int i = 1; i <= 8; ++i) rec[size_t(i)] = r[size_t(i)];
        floors[size_t(f)].push_back(rec);
    }
    BayPass pass{work, previews, out};
    // The other two scales are derived from k, so it comes first. A ModuleMm of 960 gives k 0.1.
    pass.k = 96.0 / work.ModuleMm;
    pass.hw = work.PlanSetting(8) * pass.k / 2;
    pass.R = 700 * pass.k;
    const int count = std::clamp<int>(work.PlanSetting(9), 1, kFloors);
    for (int f = 1; f <= count; ++f) {
        if (floors[size_t(f)].empty()) continue;
        pass.floor = f;
        work.CurFloor = f;
        assembleFloor(pass, floors[size_t(f)]);
    }
}

}  // namespace brak::hs
