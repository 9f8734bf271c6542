// Click tests on segments and chords.
#include "drafting/hit_tests.h"

#include <cmath>

namespace brak::drafting {

bool segmentHit(double px, double py, Segment seg) {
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

bool chordHit(double px, double py, Point s, Point e) {
    if (!(s.x <= px && px <= e.x)) return false;
    if (s.x == e.x || s.y == e.y) return s.y <= py && py <= e.y;
    const double yy = s.y + std::fabs(px - s.x) * (e.y - s.y) / std::fabs(double(e.x - s.x));
    return yy - 15 < py && py < yy + 15;
}

}  // namespace brak::drafting
