// Hidden-line geometry of an elevation face: occluding polygons with their planes and extents,
// a segment tested against one polygon (cut at the polygon's plane, then at its outline as
// seen on the face) into the pieces the polygon leaves visible, and the two point-in-outline
// tests (the face view and the view from above). Coordinates are the face frame: x across the
// face, y the depth (larger is farther), z vertical growing downward, all 16-bit stored units.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "common/vb_types.h"

namespace brak::hidden {

// Tolerance of every test of a segment against a polygon.
constexpr double kTol = 13;
// An outline has at most 9 vertices; slot 10 takes the copy of vertex 1 that closes it.
constexpr int kMaxOutline = 9;
constexpr int kVertexSlots = 10;
// The plane value that marks a plane not computed yet.
constexpr double kPlaneUnset = -30000;
// Visible pieces of one test: up to 9 from the outline crossings and the front part.
constexpr int kMaxPieces = 10;

struct Vertex {
    vb::Integer x, y, z;
};

// One occluding polygon of a face.
struct Polygon {
    int count = 0;                             // vertices; 0 = switched off
    int number = 0;                            // the polygon number this slot holds
    int nearY = 0;                             // smallest depth of its vertices
    std::array<Vertex, kVertexSlots + 1> v{};  // vertices 1 … 10 (slot 0 unused)
    // Plane A·x + B·y + C·z = D, exact in double; D = kPlaneUnset until computed.
    double A = 0, B = 0, C = 0, D = 0;
    int xMin = 0, xMax = 0, yMin = 0, yMax = 0, zMin = 0, zMax = 0;

    // The number of edges the tests walk.
    int edges() const { return count > kMaxOutline ? kMaxOutline : count; }
};

// One segment of a face: ends (x, y, z), a kind code and what edge of the house it shows (a
// wall's edge, an eave, a ridge …, as the creation pass numbers them; 0 for none), which the
// pieces it is cut into keep.
struct Segment {
    vb::Integer x1, y1, z1, x2, y2, z2, kind;
    int edge = 0;
};

// A visible piece, unrounded.
struct Piece {
    double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
};

// Plane, closing vertex and extent of a polygon. A polygon whose first three vertices give
// |D| ≤ 1 is switched off (count 0); its plane values stay. Each extent bound moves only for
// a vertex more than kTol beyond it.
void RituPolyPlane(Polygon& p);

enum class HideResult {
    Tested = 0,       // pieces were made (`pieces` may be 0: the segment is hidden)
    EdgeOn = 1,       // the polygon is seen edge-on
    NotAffected = 2,  // the polygon leaves the segment as it is
};

struct HideOutcome {
    HideResult result = HideResult::NotAffected;
    // With Tested: 0 hidden; otherwise the segment holds the last piece and pieces 1 …
    // count − 1 are further visible pieces.
    int count = 0;
    std::array<Piece, kMaxPieces + 1> piece{};  // 1-based
};

// Whether `p` (whose plane is computed) plainly leaves `seg` as it is: it is not seen edge-on,
// and the segment lies at or in front of its nearest depth or beside its extent on the face.
// These are RituSegHide's first tests, cheap enough to run before it for every pair.
inline bool leavesAlone(const Segment& seg, const Polygon& p) {
    if (std::abs(p.B) <= kTol) return false;
    const int ymin = p.yMin;
    if (std::abs(seg.y1 - ymin) <= kTol && std::abs(seg.y2 - ymin) <= kTol) return true;
    if (seg.y1 < ymin && seg.y2 < ymin) return true;
    const int sxMin = std::min<int>(seg.x1, seg.x2), sxMax = std::max<int>(seg.x1, seg.x2);
    const int szMin = std::min<int>(seg.z1, seg.z2), szMax = std::max<int>(seg.z1, seg.z2);
    return p.xMax < sxMin || sxMax < p.xMin || p.zMax < szMin || szMax < p.zMin;
}

// Tests `seg` against `p` (whose plane is computed) and cuts away what `p` hides. The
// segment's ends may be replaced (rounded half to even; a value beyond 16 bits is error 6).
HideOutcome RituSegHide(Segment& seg, const Polygon& p);

// Whether (x, z) lies inside or on the outline of `p` as seen on the face, within `tol`.
bool RituInsidePoly(const Polygon& p, int x, int z, double tol = kTol);

// Whether (x, depth) lies inside or on the outline of `p` seen from above (x against depth),
// within 3 units.
bool RituInsideRoof(const Polygon& p, int x, int depth);

}  // namespace brak::hidden
