// The walk of a drawing's model space: each stored entity decoded, a block placed (an INSERT's
// array of copies, a DIMENSION's lines in place) with its layers and object coordinates, within
// the walk's budget of work; each element handed to the handler of its family of kinds. And the
// transforms and angles of the format.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/dxf_reader.h"
#include "common/dxf_store.h"
#include "common/dxf_walk.h"

namespace dxf {

using namespace detail;

Vec3 Transform::point(Vec3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Vec3 Transform::vector(Vec3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Transform Transform::then(const Transform& in) const {
    Transform r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            double s = j == 3 ? m[i][3] : 0;
            for (int k = 0; k < 3; ++k) s += m[i][k] * in.m[k][j];
            r.m[i][j] = s;
        }
    }
    return r;
}

bool Transform::isIdentity() const {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            if (m[i][j] != (i == j ? 1 : 0)) return false;
    return true;
}

Transform objectToWorld(Vec3 extrusion) {
    const Vec3 n = unit(extrusion);
    if (n.x == 0 && n.y == 0 && n.z == 1) return {};
    constexpr double kNear = 1.0 / 64;
    const Vec3 ax = std::abs(n.x) < kNear && std::abs(n.y) < kNear ? unit(cross({0, 1, 0}, n))
                                                                   : unit(cross({0, 0, 1}, n));
    const Vec3 ay = unit(cross(n, ax));
    return columns(ax, ay, n);
}

ArcSweep arcSweep(double a0, double a1) {
    constexpr double k = std::numbers::pi / 180;
    double s = std::fmod(a0, 360.0), e = std::fmod(a1, 360.0);
    if (s < 0) s += 360;
    if (e < 0) e += 360;
    double sweep = e - s;
    if (sweep <= 0) sweep += 360;
    return {s * k, sweep * k};
}

void ShapeSink::arc(const Transform& t, Vec3 c, double r, double a0, double a1, bool whole) {
    const ArcSweep s = whole ? ArcSweep{0, 2 * std::numbers::pi} : arcSweep(a0, a1);
    curve(t.point(c), t.vector({r, 0, 0}), t.vector({0, r, 0}), s.start, s.sweep);
}

namespace {

// A file may cost 18 units a byte, and at least what 50 MB may at 20; its reading takes about 8
// of them, the walk the rest.
constexpr long long kAllowedPerByte = 18, kLeastAllowed = 1'000'000'000, kReadingPerByte = 8;

}  // namespace

long long workBudget(size_t bytes) {
    const long long b = (long long)std::min(bytes, size_t(1) << 40);
    return std::max(kLeastAllowed, kAllowedPerByte * b) - kReadingPerByte * b;
}

namespace detail {

std::vector<Vec3> Walk::listed(const Entity& e, int code, const Transform& t) {
    std::vector<Vec3> points;
    Cursor c(d.store, e.body, e.end);
    Item it;
    while (c.next(it)) {
        if (it.code == code) {
            if (points.size() == kMaxListed) {
                notes.tooLong = true;
                break;
            }
            points.push_back({it.real, 0, 0});
        } else if (!points.empty() && (it.code == code + 10 || it.code == code + 20)) {
            (it.code == code + 10 ? points.back().y : points.back().z) = it.real;
        }
    }
    for (Vec3& p : points) p = t.point(p);
    out.spend(kPointWork * (long long)points.size());
    return points;
}

std::vector<double> Walk::values(const Entity& e, int code) {
    std::vector<double> list;
    Cursor c(d.store, e.body, e.end);
    Item it;
    while (c.next(it))
        if (it.code == code) {
            if (list.size() == kMaxListed) {
                notes.tooLong = true;
                break;
            }
            list.push_back(it.real);
        }
    return list;
}

Transform Walk::inObjectCoordinates(const Transform& t, Vec3 extrusion) {
    out.spend(kObjectCoordinatesWork);
    return t.then(objectToWorld(extrusion));
}

}  // namespace detail

namespace {

void assign(Entity& e, const Item& it);
bool array(Walk& w, const Entity& e, const Block& b, const Transform& t, int layer, int depth);

// The layer an entity is drawn on: a block's entity on layer 0 takes its placement's.
int layerOf(const Entity& e, int outer) {
    return e.layer == 0 && outer >= 0 ? outer : e.layer;
}
bool shown(const Walk& w, int layer) {
    return !w.o.honourLayers || w.d.layers[size_t(layer)].shown();
}

// The entity at `at`: its values (the last of a repeated code). Returns where the next
// entity starts.
size_t decode(const Drawing& d, size_t at, size_t end, Entity& e) {
    const std::vector<uint8_t>& s = d.store;
    e = Entity{};
    e.kind = Kind(s[at + 1]);
    if (e.kind == Kind::Ellipse) e.r = 1, e.a1 = 2 * std::numbers::pi;
    if (e.kind == Kind::MLine) e.r = 1;
    if (e.kind == Kind::Leader) e.m = 1;  // with its arrowhead
    e.body = at + 2;
    Cursor c(s, e.body, end);
    Item it;
    bool inVertices = false;
    while (true) {
        const size_t here = c.pos();
        if (!c.next(it)) break;
        if (it.code == kVertexMark) {
            if (!inVertices) e.vertices = here;
            inVertices = true;
        } else if (!inVertices) {
            assign(e, it);
        }
    }
    e.end = c.pos();
    if (!inVertices) e.vertices = e.end;
    return e.end;
}

void assign(Entity& e, const Item& it) {
    const int c = it.code;
    const double v = it.real;
    switch (c) {
        case 8:
            e.layer = it.integer;
            return;
        case 62:
            e.colour = it.integer;
            e.ownColour = true;
            return;
        case 67:
            e.paperSpace = it.integer == 1;
            return;
        case 210:
        case 220:
        case 230:
            (c == 210 ? e.extrusion.x : c == 220 ? e.extrusion.y : e.extrusion.z) = v;
            return;
        default:
            break;
    }
    switch (e.kind) {
        case Kind::LwPolyline:
            if (c == 38) e.elevation = v;
            if (c == 70) e.flags = it.integer;
            return;
        case Kind::Spline:
            if (c == 70) e.flags = it.integer;
            if (c == 71) e.degree = it.integer;
            if (c < 12 || c > 33 || c % 10 < 2 || c % 10 > 3) return;
            break;  // its start and end tangents, 12 and 13, below
        case Kind::Mesh:
            return;
        case Kind::Leader:
            if (c == 71) e.m = it.integer;
            if (c == 72) e.flags = it.integer;
            return;
        case Kind::MLine:
            if (c == 2) e.block = it.integer;
            if (c == kHandleCode) e.handle = it.handle;
            if (c == 40) e.r = v;
            if (c == 70) e.m = it.integer;
            if (c == 71) e.flags = it.integer;
            return;
        default:
            break;
    }
    if (c >= 10 && c <= 33 && c % 10 <= 3) {
        const size_t corner = size_t(c % 10), axis = size_t(c / 10 - 1);
        Vec3& p = e.p[corner];
        (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
        if (corner == 3) e.fourth = true;
        return;
    }
    if (e.kind == Kind::Insert || e.kind == Kind::Dimension) {
        if (c == 2) e.block = it.integer;
        if (e.kind == Kind::Dimension) return;
        if (c >= 41 && c <= 43) e.scale[size_t(c - 41)] = v;
        if (c == 50) e.rotation = v;
        if (c == 70) e.columns = it.integer;
        if (c == 71) e.rows = it.integer;
        if (c == 44) e.columnSpacing = v;
        if (c == 45) e.rowSpacing = v;
        return;
    }
    switch (c) {
        case 40:
            e.r = v;
            break;
        case 41:
        case 50:
            e.a0 = v;
            break;
        case 42:
        case 51:
            e.a1 = v;
            break;
        case 70:
            e.flags = it.integer;
            break;
        case 71:
            e.m = it.integer;
            break;
        case 72:
            e.n = it.integer;
            break;
        default:
            break;
    }
}

bool place(Walk& w, const Entity& e, const Transform& t, int layer, int depth);

// One element, by the handler of its family; false when there was nothing to draw.
bool draw(Walk& w, const Entity& e, const Transform& t, int layer) {
    switch (e.kind) {
        case Kind::Line:
        case Kind::LwPolyline:
        case Kind::XLine:
        case Kind::Ray:
        case Kind::MLine:
            return drawLinear(w, e, t);
        case Kind::Polyline:
            // Flag 64 a polyface mesh, 16 a polygon mesh.
            return e.flags & (64 | 16) ? drawFaced(w, e, t, layer) : drawLinear(w, e, t);
        case Kind::Circle:
        case Kind::Arc:
        case Kind::Ellipse:
        case Kind::Spline:
            return drawCurved(w, e, t);
        case Kind::Solid:
        case Kind::Trace:
        case Kind::Face:
        case Kind::Mesh:
            return drawFaced(w, e, t, layer);
        case Kind::Leader:
            return drawAnnotation(w, e, t);
        default:
            return false;
    }
}

bool entity(Walk& w, const Entity& e, const Transform& t, int outer, int depth) {
    const int layer = layerOf(e, outer);
    if (e.kind == Kind::Insert || e.kind == Kind::Dimension) {
        // A frozen layer hides the whole placement; one switched off hides the members that
        // take its layer.
        if (w.o.honourLayers && (w.d.layers[size_t(layer)].flags & 1)) return true;
        return place(w, e, t, layer, depth);
    }
    if (!shown(w, layer)) return true;
    // An element counts once it handed the sink something to draw.
    const long before = w.out.handed();
    draw(w, e, t, layer);
    if (!w.out.going()) return false;
    if (w.out.handed() > before && !w.out.element()) {
        w.out.stop();
        return false;
    }
    return true;
}

bool place(Walk& w, const Entity& e, const Transform& t, int layer, int depth) {
    if (e.block < 0 || size_t(e.block) >= w.d.blocks.size()) return true;
    const Block& b = w.d.blocks[size_t(e.block)];
    if (!b.defined) return true;
    if (std::find(w.stack.begin(), w.stack.end(), e.block) != w.stack.end()) {
        w.notes.selfPlacing = true;
        return true;
    }
    if (depth >= kMaxNesting) {
        w.notes.tooDeep = true;
        return true;
    }
    w.stack.push_back(e.block);
    const bool going = e.kind == Kind::Insert ? array(w, e, b, t, layer, depth)
                                              : drawDimension(w, b, t, layer, depth);
    w.stack.pop_back();
    return going;
}

// An INSERT's copies: scaled about the block's base point, turned, moved to the insertion
// point, and each copy of the array moved along the turned axes.
bool array(Walk& w, const Entity& e, const Block& b, const Transform& t, int layer, int depth) {
    bool usable = finite(e.p[0]) && finite(b.base) && std::isfinite(e.rotation) &&
                  std::isfinite(e.columnSpacing) && std::isfinite(e.rowSpacing);
    for (double s : e.scale) usable = usable && std::isfinite(s);
    if (!usable) {
        w.notes.leftOut = true;
        return true;
    }
    const double a = e.rotation * std::numbers::pi / 180;
    const double cs = std::cos(a), sn = std::sin(a);
    const Transform ocs = objectToWorld(e.extrusion);
    const Transform turn = columns({cs, sn, 0}, {-sn, cs, 0}, {0, 0, 1}, e.p[0]);
    const Transform scale =
        columns({e.scale[0], 0, 0}, {0, e.scale[1], 0}, {0, 0, e.scale[2]},
                {-e.scale[0] * b.base.x, -e.scale[1] * b.base.y, -e.scale[2] * b.base.z});
    const Transform at = t.then(ocs.then(turn));
    const int columnsN = std::max(1, e.columns), rowsN = std::max(1, e.rows);
    const long handed = w.out.handed(), unplaced = w.out.unplaced();
    for (int r = 0; r < rowsN; ++r)
        for (int c = 0; c < columnsN; ++c) {
            if (!w.out.spend(kPlacementWork)) return false;
            const Transform move = columns({1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                           {c * e.columnSpacing, r * e.rowSpacing, 0});
            if (!walkMembers(w, b.entities, at.then(move.then(scale)), layer, depth + 1))
                return false;
            // A first copy that drew nothing, though all its points had a place (its
            // placements refused as loops or too deep, its layers off, nothing in it),
            // stands for every copy: the others would differ only in where they draw it.
            if (r == 0 && c == 0 && w.out.handed() == handed && w.out.unplaced() == unplaced)
                return true;
        }
    return true;
}
}  // namespace

namespace detail {

bool walkMembers(Walk& w, const Span& s, const Transform& t, int layer, int depth) {
    for (size_t at = s.begin; at < s.end;) {
        Entity e;
        const size_t next = decode(w.d, at, s.end, e);
        if (!w.out.spend(kEntityWork + (long long)(next - at) / 4)) return false;
        at = next;
        if (depth == 0 && e.paperSpace) continue;
        if (!entity(w, e, t, layer, depth)) return false;
    }
    return true;
}

}  // namespace detail

WalkNotes walk(const Drawing& d, ShapeSink& sink, const WalkOptions& options) {
    Walk w(d, sink, options);
    for (const Span& s : d.modelSpace)
        if (!walkMembers(w, s, Transform{}, -1, 0)) break;
    if (w.out.over())
        w.notes.end = WalkEnd::TooLarge;
    else if (!w.out.going())
        w.notes.end = WalkEnd::Stopped;
    w.notes.spent = w.out.spent();
    return w.notes;
}

}  // namespace dxf
