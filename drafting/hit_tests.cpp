// Click tests on segments and chords.
#include "drafting/hit_tests.h"

#include <cmath>

namespace brak::drafting {

bool SegmentHit(double px, double py, Segment seg) {
    const Segment s = orderedEnds(seg);
    if (!(s.x1 <= px + 5 && s.x2 >= px - 5)) return false;
    if (s.x1 == s.x2 || s.y1 == s.y2) return s.y1 <= py && py <= s.y2;
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    if (std::fabs(dx) >= std::fabs(dy)) {
        const double yy = s.y1 + std::fabs(px - s.x1) * dy / std::fabs(dx);
        return yy - 15 < py && py < yy + 15;
    }
    const double xx = s.x1 + std::fabs(py - s.y1) * dx / std::fabs(dy);
    return xx - 15 < px && px < xx + 15;
}

bool chordHit(double px, double py, Point s, Point e, double spanTolerance) {
    const double t = spanTolerance;
    if (!(s.x <= px + t && px - t <= e.x)) return false;
    if (s.x == e.x || s.y == e.y) return s.y <= py + t && py - t <= e.y;
    const double yy = s.y + std::fabs(px - s.x) * (e.y - s.y) / std::fabs(double(e.x - s.x));
    return yy - 15 < py && py < yy + 15;
}

bool elevationLineHit(double px, double py, Segment s) {
    if (s.x1 == s.x2)
        return std::fabs(s.x1 - px) <= 10 && (s.y1 <= py + 10 || s.y2 <= py + 10) &&
               (s.y1 >= py - 10 || s.y2 >= py - 10);
    if (s.y1 == s.y2)
        return std::fabs(s.y1 - py) <= 10 && (s.x1 <= px + 10 || s.x2 <= px + 10) &&
               (s.x1 >= px - 10 || s.x2 >= px - 10);
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    if (std::fabs(dx) < std::fabs(dy)) {
        const double xl = s.x1 + std::fabs(py - s.y1) * dx / std::fabs(dy);
        return std::fabs(xl - px) < 20;
    }
    const double yl = s.y1 + std::fabs(px - s.x1) * dy / std::fabs(dx);
    return std::fabs(yl - py) < 20;
}

namespace {

bool alongY(int field3) {
    return field3 / 10 == 1;
}

bool boxIn(const Rect& r, int left, int top, int right, int bottom) {
    return left >= r.x0 && right <= r.x1 && top >= r.y0 && bottom <= r.y1;
}

}  // namespace

bool figuresHit(int x1, int y1, int field3, double px, double py) {
    if (alongY(field3)) return x1 - 160 <= px && px <= x1 && y1 - 200 < py && py < y1 + 200;
    return x1 - 200 < px && px < x1 + 200 && y1 - 160 <= py && py <= y1;
}

bool figuresInRange(int x1, int y1, int field3, const Rect& r) {
    if (alongY(field3)) return boxIn(r, x1 - 160, y1 - 200, x1, y1 + 200);
    return boxIn(r, x1 - 200, y1 - 160, x1 + 200, y1);
}

bool figuresInCutRange(int x1, int y1, int field3, const Rect& r) {
    if (alongY(field3)) return boxIn(r, x1, y1 - 10, x1 + 7, y1 + 10);
    return boxIn(r, x1 - 10, y1, x1 + 10, y1 + 7);
}

}  // namespace brak::drafting
