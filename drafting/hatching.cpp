// Hatching strokes.
#include "drafting/hatching.h"

#include "common/vb_types.h"

namespace brak::drafting {

int hatchPitch(double spacingMm, int moduleMm) {
    return vb::CInt(spacingMm * 10 * 96 / moduleMm);
}

std::vector<Segment> hatchStrokes(HatchPattern pattern, const Rect& r, int pitch) {
    std::vector<Segment> out;
    if (pitch < 1) return out;
    const long long h = r.y1 - r.y0;
    for (long long i = 1;; ++i) {
        const long long at = pitch * i;
        switch (pattern) {
            case HatchPattern::Horizontal:
                if (r.y0 + at >= r.y1 - pitch) return out;
                out.push_back({r.x0, int(r.y0 + at), r.x1, int(r.y0 + at)});
                break;
            case HatchPattern::Vertical:
                if (r.x0 + at >= r.x1 - pitch) return out;
                out.push_back({int(r.x0 + at), r.y0, int(r.x0 + at), r.y1});
                break;
            case HatchPattern::Falling:
            case HatchPattern::Rising: {
                // P on the edge the stroke starts from, Q towards the opposite edge.
                const bool falling = pattern == HatchPattern::Falling;
                const long long x = r.x0 + at;
                long long px = x, py = falling ? r.y0 : r.y1;
                long long qx = x - h, qy = falling ? r.y1 : r.y0;
                if (qx < r.x0) {
                    qx = r.x0;
                    qy = falling ? r.y0 + (x - r.x0) : r.y1 - (x - r.x0);
                }
                if (px > r.x1) {
                    px = r.x1;
                    py = falling ? qy - (r.x1 - qx) : qy + (r.x1 - qx);
                }
                if (qx >= r.x1) return out;
                out.push_back({int(px), int(py), int(qx), int(qy)});
                break;
            }
        }
    }
}

}  // namespace brak::drafting
