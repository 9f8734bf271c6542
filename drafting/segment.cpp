// Segment order.
#include "drafting/segment.h"

#include <utility>

namespace brak::drafting {

Segment orderedEnds(Segment s) {
    if (s.x1 > s.x2) {
        std::swap(s.x1, s.x2);
        std::swap(s.y1, s.y2);
    }
    if (s.x1 == s.x2 && s.y1 > s.y2) std::swap(s.y1, s.y2);
    return s;
}

}  // namespace brak::drafting
