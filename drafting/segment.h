// Segments in stored units (ten to a canvas unit, y downwards) and the one order every drafting
// editor keeps a line's ends in.
#pragma once

#include "drafting/range_cut.h"

namespace brak::drafting {

struct Segment {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const Segment&) const = default;
};

// The smaller x first; for equal x the smaller y first.
Segment orderedEnds(Segment s);

// Both ends inside the rectangle (border included).
inline bool contains(const Rect& r, const Segment& s) {
    return r.contains(s.x1, s.y1) && r.contains(s.x2, s.y2);
}

}  // namespace brak::drafting
