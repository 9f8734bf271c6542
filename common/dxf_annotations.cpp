// The dimensions and leaders of a drawing: a DIMENSION's lines are its block's, placed where
// they stand; a LEADER is its path, straight or a spline, with its arrowhead.
#include <cmath>

#include "common/dxf_walk.h"

namespace dxf::detail {

bool drawDimension(Walk& w, const Block& b, const Transform& t, int layer, int depth) {
    return w.out.spend(kPlacementWork) && walkMembers(w, b.entities, t, layer, depth + 1);
}

// A LEADER: the line through its vertices, or the curve through them for a spline path;
// and its arrowhead unless it has none (71 = 0), whichever its path: the closed arrow, as
// long as the drawing's $DIMASZ × $DIMSCALE and a third of that wide, in the leader's plane,
// its tip at the first vertex, pointing back along the first segment.
bool drawAnnotation(Walk& w, const Entity& e, const Transform& t) {
    std::vector<Vec3> v = w.listed(e, 10, Transform{});
    if (v.size() > 1 && e.m != 0) {
        const double scale = w.d.dimensionScale == 0 ? 1 : w.d.dimensionScale;
        const double size = w.d.arrowSize * scale;
        const Vec3 along = v[1] - v[0], side = cross(unit(e.extrusion), along);
        if (size > 0 && size < kFar && length(along) > 0 && length(side) > 0) {
            const Vec3 back = v[0] + unit(along) * size, wing = unit(side) * (size / 6);
            const Vec3 tip = t.point(v[0]), a = t.point(back + wing), b = t.point(back - wing);
            w.out.line(tip, a);
            w.out.line(a, b);
            w.out.line(b, tip);
        }
    }
    for (Vec3& p : v) p = t.point(p);
    if (e.flags == 1 && v.size() > 2) {
        throughPoints(w, v);
    } else {
        for (size_t i = 0; i + 1 < v.size(); ++i) w.out.line(v[i], v[i + 1]);
    }
    return v.size() > 1;
}

}  // namespace dxf::detail
