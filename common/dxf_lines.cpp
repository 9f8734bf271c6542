// The lines and polylines of a drawing: LINE, LWPOLYLINE and POLYLINE (a polyline's arcs by its
// bulges, flat ones as chords), XLINE and RAY, and MLINE with its style's caps and miters.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "common/dxf_walk.h"

namespace dxf::detail {

namespace {

// A polyline's segment from a to b in its object coordinates: straight, or the arc its
// bulge stands for. An arc so flat that its radius dwarfs its chord (as offsets and
// explodes leave them) goes as its chord when it strays from that by no more than the
// tolerance, else as chords along it: as a curve, its centre would lie far beyond the sheet,
// where no sink can place it to a pixel.
void bulged(Walk& w, const Transform& t, Vec3 a, Vec3 b, double bulge) {
    if (bulge == 0 || !std::isfinite(bulge)) return w.segment(t, a, b);
    const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
    if (l == 0) return w.segment(t, a, b);
    if (std::abs(bulge) < kFlatBulge) {
        // The arc's point over the chord's point a fraction f along it: raised by the arc's
        // height there, (c² − x²) / (√(R² − x²) + R − s) at x from the chord's middle, for
        // half chord c, sagitta s and radius R, to the right of travel for a positive bulge.
        const double c = l / 2, sag = std::abs(bulge) * c, r = (c * c + sag * sag) / (2 * sag);
        const Vec3 side = Vec3{dy / l, -dx / l, 0} * (bulge > 0 ? 1 : -1);
        auto on = [&](double f) {
            const double x = (f - 0.5) * l;
            const double h = (c * c - x * x) / (std::sqrt(r * r - x * x) + r - sag);
            return t.point(a + (b - a) * f + side * h);
        };
        Vec3 from = t.point(a);
        const Vec3 to = t.point(b);
        if (offSegment(on(0.5), from, to) <= w.o.tolerance) return w.out.line(from, to);
        return w.flatten(on, 0, 1, from, kCubicWork);
    }
    const double theta = 4 * std::atan(bulge);
    const double h = l / 2 * (1 - bulge * bulge) / (2 * bulge);
    const Vec3 c{(a.x + b.x) / 2 - dy / l * h, (a.y + b.y) / 2 + dx / l * h, a.z};
    const double r = std::hypot(a.x - c.x, a.y - c.y);
    const double start = std::atan2(a.y - c.y, a.x - c.x);
    w.out.curve(t.point(c), t.vector({r, 0, 0}), t.vector({0, r, 0}), start, theta);
}

// The vertices' outline, open or closed, walked one vertex at a time; vertices that are
// not finite are left out (and noted), and so are those a spline-fit polyline keeps for its
// frame (flag 16). Whether there was a vertex.
bool outline(Walk& w, const Transform& placed, Vertices v, bool closed, bool bulges, double z,
             bool keepZ, bool frames = false) {
    // Most polylines lie as drawn: their points need no transform.
    const Transform& t = placed.isIdentity() ? w.identity : placed;
    auto at = [&](const Vertex& w) { return Vec3{w.p.x, w.p.y, keepZ ? w.p.z : z}; };
    auto link = [&](const Vertex& a, const Vertex& b) {
        if (bulges)
            bulged(w, t, at(a), at(b), a.bulge);
        else
            w.segment(t, at(a), at(b));
    };
    Vertex first, prev, x;
    size_t n = 0;
    while (v.next(x) && w.out.going()) {
        if (frames && (x.flags & 16)) continue;
        if (!finite(x.p)) {
            w.notes.leftOut = true;
            continue;
        }
        if (n++ == 0)
            first = x;
        else
            link(prev, x);
        prev = x;
    }
    if (n == 1) w.segment(t, at(first), at(first));
    if (n > 1 && closed) link(prev, first);
    return n > 0;
}

// A POLYLINE that is no mesh: a 3D polyline (flag 8) as its vertices lie, else a 2D one in its
// object coordinates at its elevation; closed by flag 1.
bool polyline(Walk& w, const Entity& e, const Transform& t) {
    if (e.flags & 8) return outline(w, t, w.vertices(e), e.flags & 1, false, 0, true, true);
    return outline(w, w.inObjectCoordinates(t, e.extrusion), w.vertices(e), e.flags & 1, true,
                   e.p[0].z, false, true);
}

// An MLINE: each of its elements as a line through the points its vertices give it (the
// vertex moved along its miter by the element's first parameter), the caps and miters its
// style draws, and each in the style's order of offsets (top the largest).
bool mline(Walk& w, const Entity& e, const Transform& t) {
    struct Place {
        Vec3 at, direction, miter;
        size_t first = 0;  // its elements' parameters in `offsets`
    };
    std::vector<Place> places;
    std::vector<double> offsets;
    std::vector<size_t> counts;
    Cursor c(w.d.store, e.body, e.end);
    bool firstParameter = false;
    for (Item it; c.next(it);) {
        const int code = it.code;
        if (code == 11) {
            if (places.size() == kMaxListed || offsets.size() >= kMaxListed) {
                w.notes.tooLong = true;
                break;
            }
            places.push_back({{it.real, 0, 0}, {}, {}, offsets.size()});
            counts.push_back(0);
        } else if (places.empty()) {
            continue;
        } else if (code >= 11 && code <= 33 && code % 10 >= 1 && code % 10 <= 3) {
            // 11 to 13 the vertex, its segment's direction and its miter; 2x their y, 3x z.
            Place& p = places.back();
            Vec3& v = code % 10 == 1 ? p.at : code % 10 == 2 ? p.direction : p.miter;
            (code / 10 == 1 ? v.x : code / 10 == 2 ? v.y : v.z) = it.real;
        } else if (code == 74) {
            offsets.push_back(std::numeric_limits<double>::quiet_NaN());
            ++counts.back();
            firstParameter = true;
        } else if (code == 41 && firstParameter) {
            offsets.back() = it.real;
            firstParameter = false;
        }
    }
    const MLineStyle* style = nullptr;
    if (e.block >= 0 && size_t(e.block) < w.d.mlineStyles.size() &&
        w.d.mlineStyles[size_t(e.block)].defined)
        style = &w.d.mlineStyles[size_t(e.block)];
    if (!style && e.handle)
        if (auto h = w.d.mlineStyleByHandle.find(*e.handle); h != w.d.mlineStyleByHandle.end())
            style = &w.d.mlineStyles[size_t(h->second)];
    static const MLineStyle kStandard{"STANDARD", 0, {0.5, -0.5}, true};
    if (!style) style = &kStandard;
    // Its elements: as many as the style has, or as its first vertex gives.
    const size_t elements = !counts.empty() && counts[0] > 0 ? counts[0] : style->offsets.size();
    if (places.size() < 2 || elements == 0) return false;
    w.out.spend(kPointWork * (long long)(places.size() * elements));
    const std::vector<double>& styled = style->offsets;
    const double top = styled.empty() ? 0 : *std::max_element(styled.begin(), styled.end());
    const double bottom = styled.empty() ? 0 : *std::min_element(styled.begin(), styled.end());
    const double shift = e.m == 0 ? -top : e.m == 2 ? -bottom : 0;
    // Element k at vertex i, through `t`.
    auto point = [&](size_t i, size_t k) {
        const Place& p = places[i];
        double along = k < counts[i] ? offsets[p.first + k] : NAN;
        if (!std::isfinite(along)) {
            // No parameter: the style's offset, scaled and justified, along the miter.
            const double offset = k < style->offsets.size() ? style->offsets[k] : 0;
            const double sine = length(cross(unit(p.direction), unit(p.miter)));
            along = (offset + shift) * e.r / (sine > 1e-9 ? sine : 1);
        }
        return t.point(p.at + unit(p.miter) * along);
    };
    const bool closed = e.flags & 2;
    const size_t n = places.size();
    for (size_t k = 0; k < elements && w.out.going(); ++k) {
        for (size_t i = 0; i + 1 < n; ++i) w.out.line(point(i, k), point(i + 1, k));
        if (closed) w.out.line(point(n - 1, k), point(0, k));
    }
    // The elements from the lowest offset to the highest.
    std::vector<size_t> order(elements);
    for (size_t k = 0; k < elements; ++k) order[k] = k;
    auto offsetOf = [&](size_t k) {
        if (style->offsets.size() == elements) return style->offsets[k];
        const double v = k < counts[0] ? offsets[places[0].first + k] : 0;
        return std::isfinite(v) ? v : 0;
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return offsetOf(a) < offsetOf(b); });
    const size_t lo = order.front(), hi = order.back();
    const int f = style->flags;
    if (f & 2)
        for (size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i)
            w.out.line(point(i, hi), point(i, lo));
    if (closed) return true;
    const Vec3 normal = t.vector(unit(e.extrusion));
    // A half circle from a to b, counterclockwise about the extrusion.
    auto halfCircle = [&](Vec3 a, Vec3 b) {
        const Vec3 centre = (a + b) * 0.5, u = a - centre;
        w.out.curve(centre, u, cross(unit(normal), u), 0, std::numbers::pi);
    };
    auto caps = [&](size_t i, int line, int inner, int outer, bool start) {
        if (f & line) w.out.line(point(i, hi), point(i, lo));
        if (f & outer)
            start ? halfCircle(point(i, hi), point(i, lo)) : halfCircle(point(i, lo), point(i, hi));
        for (size_t k = 1; (f & inner) && k + 1 < elements - k; ++k) {
            const Vec3 a = point(i, order[elements - 1 - k]), b = point(i, order[k]);
            start ? halfCircle(a, b) : halfCircle(b, a);
        }
    };
    if (!(e.flags & 4)) caps(0, 16, 32, 64, true);
    if (!(e.flags & 8)) caps(n - 1, 256, 512, 1024, false);
    return true;
}

}  // namespace

bool drawLinear(Walk& w, const Entity& e, const Transform& t) {
    switch (e.kind) {
        case Kind::Line:
            if (!finite(e.p[0]) || !finite(e.p[1])) return w.leftOut();
            w.segment(t, e.p[0], e.p[1]);
            return true;
        case Kind::LwPolyline:
            return outline(w, w.inObjectCoordinates(t, e.extrusion),
                           Vertices(w.d, e.body, e.end, false), e.flags & 1, true, e.elevation,
                           false);
        case Kind::Polyline:
            return polyline(w, e, t);
        case Kind::XLine:
        case Kind::Ray: {
            const Vec3 d = t.vector(e.p[1]);
            if (!finite(e.p[0]) || !finite(d) || (d.x == 0 && d.y == 0 && d.z == 0))
                return w.leftOut();
            w.out.endless(t.point(e.p[0]), d, e.kind == Kind::XLine);
            return true;
        }
        case Kind::MLine:
            return mline(w, e, t);
        default:
            return false;
    }
}

}  // namespace dxf::detail
