// The faces and meshes of a drawing: SOLID and TRACE (their outline), 3DFACE, the polygon and
// polyface meshes of a POLYLINE and MESH, each face's visible edges as lines and the face itself
// to the sink.
#include <algorithm>
#include <cmath>

#include "common/dxf_walk.h"

namespace dxf::detail {

namespace {

void face(Walk& w, const std::array<Vec3, 4>& corners, const Entity& e, int layer, int invisible,
          bool isFace = true) {
    for (int i = 0; i < 4; ++i) {
        const Vec3 a = corners[size_t(i)], b = corners[size_t((i + 1) % 4)];
        if (!(invisible & (1 << i)) && (a.x != b.x || a.y != b.y || a.z != b.z)) w.out.line(a, b);
    }
    if (isFace) w.out.face(corners, e.ownColour ? e.colour : kNoColour, w.d.layers[size_t(layer)]);
}

// A polyline's vertices of flag `flag` (all with 0), through `t`, at most kMaxListed.
std::vector<Vec3> meshPoints(Walk& w, const Entity& e, const Transform& t, int flag) {
    std::vector<Vec3> points;
    Vertices v = w.vertices(e);
    for (Vertex x; v.next(x);) {
        if (flag && !(x.flags & flag)) continue;
        if (!finite(x.p)) {
            w.notes.leftOut = true;
            continue;
        }
        if (points.size() == kMaxListed) {
            w.notes.tooLong = true;
            break;
        }
        points.push_back(t.point(x.p));
    }
    w.out.spend(kPointWork * (long long)points.size());
    return points;
}

// A polygon mesh of M × N vertices (closed in M by flag 1, in N by flag 32).
bool mesh(Walk& w, const Entity& e, const Transform& t, int layer) {
    const std::vector<Vec3> v = meshPoints(w, e, t, 0);
    const int64_t m = e.m, n = e.n;
    if (m < 1 || n < 1 || m * n > int64_t(v.size())) {
        for (size_t i = 0; i + 1 < v.size(); ++i) w.out.line(v[i], v[i + 1]);
        if (v.size() == 1) w.out.line(v[0], v[0]);
        return !v.empty();
    }
    const bool closedM = e.flags & 1, closedN = e.flags & 32;
    auto at = [&](int64_t i, int64_t j) { return v[size_t((i % m) * n + j % n)]; };
    for (int64_t i = 0; i < m && w.out.going(); ++i)
        for (int64_t j = 0; j < n; ++j) {
            if (j + 1 < n || (closedN && n > 2)) w.out.line(at(i, j), at(i, j + 1));
            if (i + 1 < m || (closedM && m > 2)) w.out.line(at(i, j), at(i + 1, j));
            if ((i + 1 < m || closedM) && (j + 1 < n || closedN))
                w.out.face({at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)},
                           e.ownColour ? e.colour : kNoColour, w.d.layers[size_t(layer)]);
        }
    return true;
}

// A polyface mesh: its position vertices, then face records naming them from 1; a negative
// number hides the edge that starts at that corner.
bool polyface(Walk& w, const Entity& e, const Transform& t, int layer) {
    const std::vector<Vec3> points = meshPoints(w, e, t, 64);
    Vertices all = w.vertices(e);
    bool any = false;
    for (Vertex x; all.next(x) && w.out.going();) {
        any = true;
        if (!(x.flags & 128) || (x.flags & 64)) continue;
        std::array<Vec3, 4> corners{};
        int n = 0, invisible = 0;
        bool ok = true;
        for (int k = 0; k < 4; ++k) {
            const int i = x.index[size_t(k)];
            if (i == 0) continue;
            const int a = std::abs(i);
            if (a > int(points.size())) {
                ok = false;
                break;
            }
            if (i < 0) invisible |= 1 << n;
            corners[size_t(n++)] = points[size_t(a - 1)];
        }
        if (!ok || n < 2) continue;
        if (n == 2) {
            if (!(invisible & 1)) w.out.line(corners[0], corners[1]);
            continue;
        }
        if (n == 3) {
            corners[3] = corners[2];
            // The edge from the third corner back to the first is the fourth's.
            if (invisible & 4) invisible |= 8;
            invisible |= 4;
        }
        face(w, corners, e, layer, invisible);
    }
    return any;
}

// A MESH: its vertices (10), then its face list (after 93): for each face the number of its
// corners and their vertex numbers from 0. Its faces' edges are drawn, and each face as a
// face, one with more than four corners as a fan of triangles.
bool meshEntity(Walk& w, const Entity& e, const Transform& t, int layer) {
    const std::vector<Vec3> v = w.listed(e, 10, t);
    const std::vector<double> list = w.values(e, 90);
    const int colour = e.ownColour ? e.colour : kNoColour;
    for (size_t i = 0; i < list.size() && w.out.going();) {
        const double count = list[i];
        if (!(count >= 1) || count > double(list.size() - i - 1)) break;
        const size_t n = size_t(count);
        std::vector<Vec3> corners;
        for (size_t k = 1; k <= n; ++k) {
            const double index = list[i + k];
            if (index >= 0 && index < double(v.size())) corners.push_back(v[size_t(index)]);
        }
        i += n + 1;
        if (corners.size() != n) continue;
        for (size_t k = 0; k < n && (n > 2 || k == 0); ++k)
            w.out.line(corners[k], corners[(k + 1) % n]);
        if (n == 3 || n == 4)
            w.out.face({corners[0], corners[1], corners[2], corners[n - 1]}, colour,
                       w.d.layers[size_t(layer)]);
        for (size_t k = 1; n > 4 && k + 1 < n; ++k)
            w.out.face({corners[0], corners[k], corners[k + 1], corners[k + 1]}, colour,
                       w.d.layers[size_t(layer)]);
    }
    return !v.empty();
}

}  // namespace

bool drawFaced(Walk& w, const Entity& e, const Transform& t, int layer) {
    switch (e.kind) {
        case Kind::Polyline:
            return e.flags & 64 ? polyface(w, e, t, layer) : mesh(w, e, t, layer);
        case Kind::Solid:
        case Kind::Trace: {
            // The corners run 1, 2, 4, 3 round the outline.
            const Transform ocs = w.inObjectCoordinates(t, e.extrusion);
            const Vec3 c3 = e.fourth ? e.p[3] : e.p[2];
            if (!std::all_of(e.p.begin(), e.p.end(), finite)) return w.leftOut();
            face(w, {ocs.point(e.p[0]), ocs.point(e.p[1]), ocs.point(c3), ocs.point(e.p[2])}, e,
                 layer, 0, false);
            return true;
        }
        case Kind::Face: {
            if (!std::all_of(e.p.begin(), e.p.end(), finite)) return w.leftOut();
            const Vec3 c3 = e.fourth ? e.p[3] : e.p[2];
            face(w, {t.point(e.p[0]), t.point(e.p[1]), t.point(e.p[2]), t.point(c3)}, e, layer,
                 e.flags & 15);
            return true;
        }
        case Kind::Mesh:
            return meshEntity(w, e, t, layer);
        default:
            return false;
    }
}

}  // namespace dxf::detail
