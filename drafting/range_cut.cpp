// Range tests, arc end points and line cutting for the drafting range tools.
#include "drafting/range_cut.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/vb_types.h"

namespace brak::drafting {

namespace {

constexpr double kQuarterTurn = 1.570795;

int near(double v) {
    return static_cast<int>(vb::roundHalfEven(v));
}

bool between(double v, double a, double b) {
    return v >= std::min(a, b) && v <= std::max(a, b);
}

Point arcEnd(int cx, int cy, int r, double a) {
    int q = 1;
    while (a > kQuarterTurn) {
        a -= kQuarterTurn;
        ++q;
    }
    if (q == 2 || q == 4) a = kQuarterTurn - a;
    int dx = near(r * std::cos(a)), dy = near(r * std::sin(a));
    if (q == 2 || q == 3) dx = -dx;
    if (q == 1 || q == 2) dy = -dy;
    return {cx + dx, cy + dy};
}

struct Crossing {
    double x, y;
    bool operator==(const Crossing&) const = default;
};

// The crossings found so far; four edges give at most four.
struct Crossings {
    Crossing c[4]{};
    int count = 0;
    int repeats = 0;
};

struct Line {
    double x1, y1, x2, y2, constant;
};

// The crossing of the edge P -> Q with the line, when it lies on both and in the rectangle.
void EdgeCross(double px, double py, double qx, double qy, const Line& l, const Rect& r,
               CutRules rules, Crossings& found) {
    const double ex = qx - px, ey = qy - py, lx = l.x2 - l.x1, ly = l.y2 - l.y1;
    const double d = ex * ly - ey * lx;
    if (std::trunc(d) == 0) return;  // parallel
    const double edgeConstant = ey * px - ex * py;
    double x = (ex * l.constant - lx * edgeConstant) / d;
    double y = (ey * l.constant - ly * edgeConstant) / d;
    if (!rules.roundCrossingsWhenFound) y = static_cast<float>(y);
    bool onEdge;
    if (rules.verticalEdgesHalfOpen && px == qx)
        onEdge = (py - y) * (py - qy) >= 0 && (qy - y) * (qy - py) > 0;
    else
        onEdge = qx != px ? between(x, px, qx) : between(y, py, qy);
    if (!onEdge) return;
    if (!(l.x1 != l.x2 ? between(x, l.x1, l.x2) : between(y, l.y1, l.y2))) return;
    if (!r.contains(x, y)) return;
    if (rules.repeatsCounted) {
        for (int k = 0; k < found.count; ++k)
            if (found.c[k].x == x && found.c[k].y == y) {
                ++found.repeats;
                return;
            }
        if (found.count >= 2) return;
    }
    // A corner met by two edges: the new crossing takes the second one's place.
    if (found.count == 2 && found.c[0] == found.c[1]) found.count = 1;
    if (found.count >= 4) return;
    found.c[found.count++] = rules.roundCrossingsWhenFound
                                 ? Crossing{vb::roundHalfEven(x), vb::roundHalfEven(y)}
                                 : Crossing{static_cast<float>(x), static_cast<float>(y)};
}

Point rounded(const Crossing& c) {
    return {near(c.x), near(c.y)};
}

}  // namespace

Rect orderedRect(int ax, int ay, int bx, int by) {
    return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
}

ArcEnds ArcEndPoints(int cx, int cy, int r, double start, double end) {
    Point a = arcEnd(cx, cy, r, start), b = arcEnd(cx, cy, r, end);
    if (a.y == b.y) {
        if (a.x > b.x) std::swap(a, b);
    } else if (a.x == b.x) {
        if (a.y > b.y) std::swap(a, b);
    } else if (a.x > b.x) {
        std::swap(a, b);
    }
    return {a, b};
}

LineRange lineRange(double x1, double y1, double x2, double y2, const Rect& r) {
    const bool xInside = x1 >= r.x0 && x2 <= r.x1;
    const double ylo = std::min(y1, y2), yhi = std::max(y1, y2);
    if (xInside && ylo >= r.y0 && yhi <= r.y1) return LineRange::Inside;
    const bool xMeets = xInside || (x1 <= r.x1 && x2 >= r.x0);
    const bool yMeets = ylo <= r.y1 && yhi >= r.y0;
    return xMeets && yMeets ? LineRange::Crossing : LineRange::Outside;
}

bool glyphInRange(int x1, int y1, const Rect& r, int size) {
    return x1 >= r.x0 && x1 + size <= r.x1 && y1 - size >= r.y0 && y1 <= r.y1;
}

bool circleInRange(int cx, int cy, int radius, const Rect& r) {
    return cx - radius >= r.x0 && cx + radius <= r.x1 && cy - radius >= r.y0 && cy + radius <= r.y1;
}

bool arcInRange(int cx, int cy, int radius, double start, double end, const Rect& r) {
    ArcEnds e = ArcEndPoints(cx, cy, radius, start, end);
    return r.contains(e.first.x, e.first.y) && r.contains(e.second.x, e.second.y);
}

LineCut cutLineAtRect(double x1, double y1, double x2, double y2, const Rect& r, CutRules rules) {
    const Line l{x1, y1, x2, y2, (y2 - y1) * x1 - (x2 - x1) * y1};
    Crossings found;
    const double X0 = r.x0, Y0 = r.y0, X1 = r.x1, Y1 = r.y1;
    EdgeCross(X0, Y0, X0, Y1, l, r, rules, found);  // left
    EdgeCross(X0, Y0, X1, Y0, l, r, rules, found);  // upper
    EdgeCross(X1, Y0, X1, Y1, l, r, rules, found);  // right
    EdgeCross(X0, Y1, X1, Y1, l, r, rules, found);  // lower

    LineCut cut;
    if (found.count == 0) return cut;
    if (found.count == 1) {
        if (rules.repeatsCounted && found.repeats > 0) return cut;
        cut.kind = r.contains(x1, y1) ? LineCut::MoveFirstEnd : LineCut::MoveSecondEnd;
        cut.end = rounded(found.c[0]);
        return cut;
    }
    Crossing c1 = found.c[0], c2 = found.c[1];
    if (c1.x > c2.x || (c1.x == c2.x && c1.y > c2.y)) std::swap(c1, c2);
    if (std::fabs(x1 - c1.x) < 10 && std::fabs(y1 - c1.y) < 10) {
        cut.kind = LineCut::MoveFirstEnd;
        cut.end = rounded(c2);
        return cut;
    }
    cut.end = rounded(c1);
    if (!rules.shortLinesKeepPiece && std::fabs(x2 - x1) < 15 && std::fabs(y2 - y1) < 15) {
        cut.kind = LineCut::MoveSecondEnd;
        return cut;
    }
    cut.kind = LineCut::MoveSecondEndAndAdd;
    cut.addFrom = rounded(c2);
    cut.addToX = x2;
    cut.addToY = y2;
    return cut;
}

}  // namespace brak::drafting
