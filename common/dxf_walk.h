// What the walk of a drawing shares with the handlers of its entity kinds: the vectors' small
// helpers, the work each step costs, an entity decoded from the store, a polyline's vertices one
// at a time, the sink through the walk's budget, and the walk's state with the helpers every
// family of kinds uses. The walking of placements is dxf_walk.cpp; the kinds are drawn in
// families: lines and polylines (dxf_lines.cpp), curves and splines (dxf_curves.cpp), faces and
// meshes (dxf_faces.cpp), dimensions and leaders (dxf_annotations.cpp).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "common/dxf_reader.h"
#include "common/dxf_store.h"

namespace dxf::detail {

inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(Vec3 a) {
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}
inline Vec3 unit(Vec3 a) {
    const double l = length(a);
    return l > 0 && std::isfinite(l) ? a * (1 / l) : Vec3{0, 0, 1};
}
inline bool finite(Vec3 a) {
    return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z);
}

inline Transform columns(Vec3 ax, Vec3 ay, Vec3 az, Vec3 t = {}) {
    Transform r;
    const Vec3 c[4] = {ax, ay, az, t};
    for (int j = 0; j < 4; ++j) {
        r.m[0][j] = c[j].x;
        r.m[1][j] = c[j].y;
        r.m[2][j] = c[j].z;
    }
    return r;
}

// The distance of p from the segment a–b.
inline double offSegment(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 d = b - a, q = p - a;
    const double l2 = d.x * d.x + d.y * d.y + d.z * d.z;
    if (l2 == 0) return length(q);
    const double t = std::clamp((q.x * d.x + q.y * d.y + q.z * d.z) / l2, 0.0, 1.0);
    return length(q - d * t);
}

// The walk's work, in units of about a nanosecond: an entity read from the store (and a unit
// for each four of its bytes), a block placed, an entity's object coordinates set up, a line or
// curve handed on, a point of a curve flattened (the halving itself, and the point computed: a
// spline's 7 for each of its degree's terms squared, a cubic's through fit points a few), a
// point laid out.
constexpr long long kEntityWork = 45, kPlacementWork = 50, kObjectCoordinatesWork = 110,
                    kPrimitiveWork = 25, kCubicWork = 20, kFlattenWork = 80, kPointWork = 4;
// A bulge below this stands for an arc of a radius more than 250 times its chord: flat.
constexpr double kFlatBulge = 1e-3;

struct Vertex {
    Vec3 p;
    double bulge = 0;
    int flags = 0;
    std::array<int, 4> index{};  // a polyface face record's vertex numbers (71 to 74)
};

// An entity as stored: the values it gives, the format's defaults for those it leaves out, and
// where in the store its lists are (vertices, control points, knots, a mesh's faces …).
struct Entity {
    Kind kind = Kind::Other;
    bool paperSpace = false;
    int layer = 0;     // into Drawing::layers
    int colour = 256;  // group 62: 256 by layer, 0 by block
    bool ownColour = false;
    int flags = 0;  // group 70 (an MLINE's 71, a LEADER's path type 72)
    Vec3 extrusion{0, 0, 1};
    // LINE 10, 11; CIRCLE, ARC, ELLIPSE the centre and the major axis's end; SOLID, TRACE,
    // 3DFACE the corners; INSERT the insertion point; POLYLINE the elevation point; XLINE and
    // RAY the base point and the direction.
    std::array<Vec3, 4> p{};
    bool fourth = false;  // a corner 13 was given
    // CIRCLE, ARC: the radius (40) and angles in degrees (50, 51); ELLIPSE the axis ratio (40)
    // and the parameters (41, 42); LWPOLYLINE the elevation (38); MLINE the scale (40).
    double r = 0, a0 = 0, a1 = 0, elevation = 0;
    // INSERT: scale (41 to 43), rotation in degrees (50), columns, rows (70, 71) and their
    // spacing (44, 45). POLYLINE: the mesh's M and N (71, 72). SPLINE: the degree (71). MLINE:
    // the justification (70, in m). LEADER: its arrowhead flag (71, in m).
    std::array<double, 3> scale{1, 1, 1};
    double rotation = 0, columnSpacing = 0, rowSpacing = 0;
    int columns = 1, rows = 1, m = 0, n = 0, degree = 3;
    int block = -1;  // INSERT, DIMENSION: into Drawing::blocks; MLINE: into its styles
    std::optional<uint64_t> handle;          // MLINE: its style's handle
    size_t body = 0, vertices = 0, end = 0;  // its pairs; a POLYLINE's first VERTEX; its end
};

// The vertices of a LWPOLYLINE (each from its code 10 on) or of a POLYLINE (each after a
// VERTEX mark), one at a time.
class Vertices {
  public:
    Vertices(const Drawing& d, size_t at, size_t end, bool marked)
        : c_(d.store, at, end), marked_(marked) {}
    bool next(Vertex& out) {
        Item it;
        while (c_.next(it)) {
            if (marked_ ? it.code == kVertexMark : it.code == 10) {
                const bool had = have_;
                if (had) out = cur_;
                cur_ = Vertex{};
                have_ = true;
                apply(it);
                if (had) return true;
            } else if (have_) {
                apply(it);
            }
        }
        if (!have_) return false;
        out = cur_;
        have_ = false;
        return true;
    }

  private:
    void apply(const Item& it) {
        switch (it.code) {
            case 10:
                cur_.p.x = it.real;
                break;
            case 20:
                cur_.p.y = it.real;
                break;
            case 30:
                cur_.p.z = it.real;
                break;
            case 42:
                cur_.bulge = it.real;
                break;
            case 70:
                cur_.flags = it.integer;
                break;
            case 71:
            case 72:
            case 73:
            case 74:
                cur_.index[size_t(it.code - 71)] = it.integer;
                break;
            default:
                break;
        }
    }
    Cursor c_;
    bool marked_, have_ = false;
    Vertex cur_;
};

// The sink through the budget: the walk's own work and the sink's are counted, every few
// thousand calls the sink is polled, and what reaches no finite place, or lies beyond kFar, is
// left out and noted.
class Budgeted {
  public:
    Budgeted(ShapeSink& sink, long long budget, WalkNotes& notes)
        : sink_(sink), work_([&sink] { return sink.poll(); }, budget), notes_(notes) {}

    bool going() const { return work_.going(); }
    bool over() const { return work_.over(); }
    long handed() const { return handed_; }  // lines, curves and faces handed on
    void stop() { work_.stop(); }
    long long spent() const { return work_.used() + sink_.work(); }

    // The walk's own work, the sink's counted with it; false once the budget is spent or the
    // sink asked to stop.
    bool spend(long long w) {
        if (!going()) return false;
        return work_.spend(w, sink_.work()) && work_.step(4096);
    }

    // Whether a point lies where a drawing can be; if not, it is noted.
    bool placed(Vec3 p) {
        if (finite(p) && std::abs(p.x) <= kFar && std::abs(p.y) <= kFar && std::abs(p.z) <= kFar)
            return true;
        notes_.leftOut = true;
        ++unplaced_;
        return false;
    }
    long unplaced() const { return unplaced_; }  // points that were no place, so far

    void line(Vec3 a, Vec3 b) {
        if (placed(a) && placed(b) && spend(kPrimitiveWork)) ++handed_, sink_.line(a, b);
    }
    void curve(Vec3 c, Vec3 u, Vec3 v, double start, double sweep) {
        if (!std::isfinite(start) || !std::isfinite(sweep)) {
            notes_.leftOut = true;
            return;
        }
        if (placed(c) && placed(u) && placed(v) && spend(kPrimitiveWork))
            ++handed_, sink_.curve(c, u, v, start, sweep);
    }
    void arc(const Transform& t, Vec3 c, double r, double a0, double a1, bool whole) {
        if (!std::isfinite(a0) || !std::isfinite(a1)) {
            notes_.leftOut = true;
            return;
        }
        if (placed(t.point(c)) && placed(t.vector({r, 0, 0})) && placed(t.vector({0, r, 0})) &&
            spend(kPrimitiveWork))
            ++handed_, sink_.arc(t, c, r, a0, a1, whole);
    }
    void endless(Vec3 base, Vec3 direction, bool bothWays) {
        if (placed(base) && placed(direction) && spend(kPrimitiveWork))
            ++handed_, sink_.endless(base, direction, bothWays);
    }
    void face(const std::array<Vec3, 4>& corners, int colour, const Layer& layer) {
        for (const Vec3& p : corners)
            if (!placed(p)) return;
        if (spend(kPrimitiveWork)) ++handed_, sink_.face(corners, colour, layer);
    }
    bool element() { return sink_.element(); }

  private:
    ShapeSink& sink_;
    vb::LongWork work_;
    long handed_ = 0, unplaced_ = 0;
    WalkNotes& notes_;
};

// One walk's state, which every handler of a kind draws through: the drawing, the notes, the
// sink through the budget, the options and the blocks being placed, with the helpers the
// families share.
struct Walk {
    Walk(const Drawing& drawing, ShapeSink& sink, const WalkOptions& options)
        : d(drawing),
          out(sink, options.budget > 0 ? options.budget : workBudget(drawing.bytes), notes),
          o(options) {}

    const Drawing& d;
    WalkNotes notes;
    Budgeted out;
    WalkOptions o;
    std::vector<int> stack;  // the blocks being placed, outermost first
    const Transform identity;

    const Layer& layer(int i) const { return d.layers[size_t(i)]; }
    // An element left out for having no finite place: noted; false.
    bool leftOut() {
        notes.leftOut = true;
        return false;
    }

    // The points an entity lists under `code` (x), `code` + 10 (y) and `code` + 20 (z), through
    // `t`; at most kMaxListed.
    std::vector<Vec3> listed(const Entity& e, int code, const Transform& t);
    // The values an entity lists under `code`, at most kMaxListed.
    std::vector<double> values(const Entity& e, int code);
    // `t` after the object coordinates of an extrusion direction, at the work it takes.
    Transform inObjectCoordinates(const Transform& t, Vec3 extrusion);
    // A POLYLINE's vertices.
    Vertices vertices(const Entity& e) const { return Vertices(d, e.vertices, e.end, true); }

    void segment(const Transform& t, Vec3 a, Vec3 b) {
        if (&t == &identity) return out.line(a, b);
        out.line(t.point(a), t.point(b));
    }

    // Chords along f from s0 to s1 (f(s0) is `prev`), halved until each lies within the
    // tolerance (or its share of the chord) of the curve's middle point, or ten times; each point
    // computed costs `cost`, and the halving kFlattenWork more.
    template <class F>
    void flatten(const F& f, double s0, double s1, Vec3& prev, long long pointCost) {
        const long long cost = pointCost + kFlattenWork;
        struct Piece {
            double s0, s1;
            Vec3 a, b;
            int depth;
        };
        if (!out.spend(cost)) return;
        std::vector<Piece> todo{{s0, s1, prev, f(s1), 0}};
        while (!todo.empty()) {
            Piece q = todo.back();
            todo.pop_back();
            if (!out.spend(cost)) return;
            const double sm = (q.s0 + q.s1) / 2;
            const Vec3 m = f(sm);
            const double allowed = std::max(o.tolerance, o.chordShare * length(q.b - q.a));
            if (q.depth < 2 || (q.depth < 10 && offSegment(m, q.a, q.b) > allowed)) {
                todo.push_back({sm, q.s1, m, q.b, q.depth + 1});
                todo.push_back({q.s0, sm, q.a, m, q.depth + 1});
                continue;
            }
            out.line(q.a, m);
            out.line(m, q.b);
            prev = q.b;
        }
    }
};

// The handlers of the families of kinds. Each draws one element through `t` (its layer is
// `layer`) and says whether there was anything to draw.
// LINE, LWPOLYLINE, a POLYLINE that is no mesh, XLINE, RAY, MLINE.
bool drawLinear(Walk& w, const Entity& e, const Transform& t);
// CIRCLE, ARC, ELLIPSE, SPLINE.
bool drawCurved(Walk& w, const Entity& e, const Transform& t);
// SOLID, TRACE, 3DFACE, a POLYLINE that is a polygon or polyface mesh, MESH.
bool drawFaced(Walk& w, const Entity& e, const Transform& t, int layer);
// LEADER.
bool drawAnnotation(Walk& w, const Entity& e, const Transform& t);
// A DIMENSION: its block's lines, in place, at `depth` of placements.
bool drawDimension(Walk& w, const Block& b, const Transform& t, int layer, int depth);

// The cubic through the fit points `p` (dxf_curves.cpp), which splines and leaders draw.
bool throughPoints(Walk& w, const std::vector<Vec3>& p, Vec3 startTangent = {},
                   Vec3 endTangent = {});

// The entities of a stretch of the store, each drawn or placed through `t` (dxf_walk.cpp).
bool walkMembers(Walk& w, const Span& s, const Transform& t, int layer, int depth);

}  // namespace dxf::detail
