// An independent reference for the elevation's hidden lines: the house's solids built straight
// from the stored plan, room and roof tables (walls split at the openings on them, as vertical
// planes between floor heights, gable ends up to the roof above them, columns up to the roof
// over them, roof faces as planar polygons from the roof lines and their heights), projected
// onto each face by its own frame and rendered into a depth buffer, and compared with the plain
// segments of a generated face. What each drawn segment draws (an edge, a board, ridge tiles, a
// mark, a tile line, an opening, the base line or the ground) is found from its place against
// the model alone; the differences are drawn lines behind a nearer surface, drawn lines that
// lie on nothing of the model, drawn edges off every outline, and visible outline edges and
// tile lines with no drawn line on them.
#pragma once

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

#include "core/app_state.h"

namespace elevref {

// The faces of an elevation, seen from larger plan y, smaller plan x, smaller plan y and larger
// plan x.
constexpr int kFaces = 4;

// Where a plan point lies on face `face` (1 … 4): x across the face from the viewer's left and
// the depth (larger is farther from the viewer).
struct OnFace {
    double x, d;
};
OnFace onFace(int face, double planX, double planY);

// The plan as the house stands: on a copy of the set, each wall of a floor runs only where no
// opening, hanging wall or waist wall lies on its line, and a wall lying on one stored before
// it is that wall. The pieces are appended as walls of their own.
void splitWallsAtOpenings(brak::AppState& s);

// A point of a face: x across it, z the elevation's height code (smaller is higher), d the
// depth (smaller is nearer the viewer).
struct P3 {
    double x, z, d;
};

struct Surface {
    std::vector<P3> v;
    int plane = 0;  // one number for every surface in the same plane
    bool roof = false;
    // The closure under a roof's eave: its fascia's face and the soffit behind it.
    bool soffit = false;
};

// An edge of a roof face, an outer wall or a column: a drawn line along it shows that edge.
struct Edge {
    P3 a, b;
    bool roof = false;
    bool ridge = false;  // a ridge or hip: an edge two roof faces share
    int surface = -1;    // the surface it bounds
    // Whether a ridge-end or hip-end mark may stand at each end: not where the ridge dies into
    // another roof face of its plane, or runs on into the house.
    bool endA = true, endB = true;
    // A ridge or hip lying in the plane of another roof seen edge-on that reaches nearer the
    // viewer: that roof's verge stands in front of its tiles and marks.
    bool behindVerge = false;
};

// A place of an opening's lines on its wall, from the fitting stored with it: its frame from
// head to sill between the opening's ends, and what stands beside and over it (a rain door's
// pocket, a shutter box, a grille's bars running past the frame). Its lines lie in the wall's
// plane, at the depth of the wall's line between `a` and `b`.
struct OpeningBox {
    P3 a, b;                     // the wall line's ends across the face, a.x < b.x
    double x0 = 0, x1 = 0;       // the place across the face
    double top = 0, bottom = 0;  // its height codes, top < bottom
};

struct Scene {
    int face = 1;
    int moduleMm = 1820;
    std::vector<Surface> surfaces;
    std::vector<Edge> edges;
    std::vector<OpeningBox> openings;
    // The line the ground floor's walls stand on at the top of the foundation.
    std::vector<Edge> baseLines;
    // The tile lines of the roof plan on the roof faces whose upper side faces the viewer, with
    // the plane of the face each lies on.
    struct TileLine {
        P3 a, b;
        int plane = 0;
    };
    std::vector<TileLine> tileLines;
    // A board hanging plumb under a roof's edge, in the upright plane through it: the fascia
    // under an eave, the barge board under a verge. Its lower edge lies `drop` height units under
    // the edge all along it.
    struct Board {
        P3 a, b;  // the roof edge it hangs from
        double drop = 0;
    };
    std::vector<Board> boards;
    double minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    // Face units of one millimetre of paper at 1/100.
    double unitsPerPaperMm() const { return 100.0 / moduleMm * 960.0; }
};

// The solids of the drawing set's tables seen from `face` (1 … 4).
Scene buildScene(const brak::AppState& set, int face);

// The depth buffer: pixel (i, j) covers x0 + i·step, z0 + j·step.
struct DepthImage {
    double x0 = 0, z0 = 0, step = 10;
    int w = 0, h = 0;
    std::vector<float> depth;  // +inf where nothing is
    std::vector<int> plane;    // -1 where nothing is
    // Where a surface seen edge-on shows as a line, not hidden: 1 where the line lies (within
    // 60° of level), 2 where it stands (more than 30°).
    std::vector<char> edgeOn;
    int index(int i, int j) const { return j * w + i; }
    bool inside(int i, int j) const { return i >= 0 && j >= 0 && i < w && j < h; }
};
DepthImage render(const Scene& scene, double step = 10);

// A drawn segment of a generated face, in face units: its coordinates only.
struct Drawn {
    double x1, z1, x2, z2;
};
// The line segments of face `face` of the elevation in `work`: its lines, and the four sides of
// each box (texts and arcs left out).
std::vector<Drawn> faceSegments(const brak::AppState& work, int face);

struct Difference {
    double x1, z1, x2, z2;  // in the reference's face units
    double paperMm;         // its length on paper at 1/100
};
// What the reference compares a drawn segment with, or that it has nothing to compare it with.
enum class Judged : std::uint8_t {
    Edge,        // a crease or silhouette of the solids, a board under a roof's edge, ridge tiles
    Board,       // a line of a board, in the band under a roof's edge
    RidgeTiles,  // a line of a ridge's or hip's tiles, in the band over it
    Mark,        // a stroke of a ridge-end or hip-end mark, around a roof edge's end
    RoofFace,    // a tile line on a roof face
    OpeningBox,  // a line of an opening or its fitting, on its wall
    BaseLine,    // the top of the foundation
    Ground,      // the ground line
    Unplaced,    // nothing of the model to compare it with
};
struct FaceComparison {
    int segments = 0;            // drawn segments
    int compared = 0;            // drawn segments compared with a part of the model
    std::vector<Judged> judged;  // by drawn segment
    std::vector<Difference> through, missing;
    // Drawn segments at least the fault's length on paper that lie on nothing of the model.
    std::vector<Difference> extra;
    // Stretches of the drawn edges of walls and the eaves, verges, ridges and hips that lie on
    // no outline of the reference as seen (no crease and no silhouette near them).
    std::vector<Difference> offEdge;
    double shiftX = 0, shiftZ = 0;  // generated face = reference + shift
};
// Compares a generated face with the reference. A difference is a piece at least `faultMm` long on
// paper at 1/100: a drawn line behind a nearer surface, a visible outline edge or tile line with
// no drawn line on it, a drawn line on an edge of the model off every outline of the reference,
// and a drawn line on nothing of the model.
FaceComparison compareFace(const Scene& scene, const DepthImage& image,
                           const std::vector<Drawn>& drawn, double faultMm = 1);

// The reference's surfaces shaded, the drawn lines in black, lines seen through a surface in
// red, missing outline edges boxed in blue and drawn edges off every outline in orange.
QImage markedPicture(const Scene& scene, const DepthImage& image, const std::vector<Drawn>& drawn,
                     const FaceComparison& c);

}  // namespace elevref
