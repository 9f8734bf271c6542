// The suite's DXF reader: a file's bytes (ASCII with CR LF, LF or CR line ends, in the code page
// its header names, or binary) read into its layers, block definitions, multiline styles and
// entities; and the walk that hands the drawing's model-space geometry, blocks placed, to a sink
// as lines, curves and faces in world coordinates. Pennwyl's drawing import and Brakmoor's 3D
// model import both read DXF through it.
//
// The file is outside input: nothing is sized by a count it holds, the entities are kept in a
// compact form that takes less room than their text, and the walk has a budget of the work it
// does (and of the work its sink does with what it is handed), so a few blocks placing each
// other many times, or curves far larger than the sheet, end the walk at a fixed cost with a
// note instead of keeping it busy for ever.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/long_work.h"

namespace dxf {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, double k) {
    return {a.x * k, a.y * k, a.z * k};
}

// x' = M x + t, row by row.
struct Transform {
    double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    Vec3 point(Vec3 p) const;
    Vec3 vector(Vec3 v) const;
    Transform then(const Transform& inner) const;  // this ∘ inner
    bool isIdentity() const;
};

// The arbitrary-axis rule: the object coordinate system of an extrusion direction, as a
// transform from it into world coordinates. A direction of no length is +Z.
Transform objectToWorld(Vec3 extrusion);

// An ARC as the format defines it: from its start angle counterclockwise to its end angle, in
// its object coordinates. Angles of any sign or size are taken modulo 360°; equal angles give
// the whole circle.
struct ArcSweep {
    double start = 0, sweep = 0;  // radians
};
ArcSweep arcSweep(double startDegrees, double endDegrees);

enum class Kind : uint8_t {
    Other,
    Line,
    Circle,
    Arc,
    Ellipse,
    LwPolyline,
    Polyline,
    Spline,
    Solid,
    Trace,
    Face,
    Insert,
    Dimension,
    XLine,
    Ray,
    Leader,
    Mesh,
    MLine,
};

struct Layer {
    std::string name;  // UTF-8
    int colour = 7;    // group 62 as read; negative: switched off
    int flags = 0;     // group 70; 1 frozen
    bool inTable = false;
    bool shown() const { return colour >= 0 && !(flags & 1); }
};

// A stretch of the drawing's stored entities.
struct Span {
    size_t begin = 0, end = 0;
};

struct Block {
    std::string name;  // UTF-8
    Vec3 base;
    Span entities;
    bool defined = false;
};

// An MLINESTYLE object: its flags (1 fill, 2 miters shown, 16 / 256 start and end lines,
// 32 / 512 inner arcs, 64 / 1024 outer arcs) and its elements' offsets.
struct MLineStyle {
    std::string name;  // UTF-8
    int flags = 0;
    std::vector<double> offsets;
    bool defined = false;
};

struct Drawing {
    bool binary = false;
    std::string version;   // $ACADVER
    std::string codePage;  // $DWGCODEPAGE
    // $EXTMIN and $EXTMAX (x, y) as read; `extentSeen` says which of the four were given.
    std::array<double, 4> extent{};  // xmin, ymin, xmax, ymax
    std::array<bool, 4> extentSeen{};
    // $DIMASZ and $DIMSCALE: the arrowheads' size and the dimensions' scale (0 is taken as 1).
    double arrowSize = 0.18, dimensionScale = 1;
    std::vector<Layer> layers;  // layer 0 first
    std::vector<Block> blocks;
    std::vector<MLineStyle> mlineStyles;
    std::unordered_map<uint64_t, int> mlineStyleByHandle;
    // The entities of every ENTITIES section, in file order, as stretches of `store`, which
    // holds every entity read (the blocks' too) in the walk's compact form.
    std::vector<Span> modelSpace;
    std::vector<uint8_t> store;
    // The file ended inside a section, or held more names than the reader keeps: part of the
    // drawing was not read.
    bool endedEarly = false;
    size_t bytes = 0;  // the file's size

    int layerIndex(std::string_view utf8Name);
    int blockIndex(std::string_view utf8Name);       // -1 once the blocks' bound is reached
    int mlineStyleIndex(std::string_view utf8Name);  // -1 once the styles' bound is reached
    // The memory the drawing holds, about.
    size_t heldBytes() const;

  private:
    std::unordered_map<std::string, int> layerIndex_, blockIndex_, styleIndex_;
};

enum class ReadEnd { Read, NotDxf, Stopped };

// The file read whole. Its pairs are the steps of `work`, when given: its report is asked
// every few thousand, and a stop ends the reading.
ReadEnd read(std::string_view bytes, Drawing& out, vb::LongWork* work = nullptr);

// A face's colour when the entity gives none of its own.
constexpr int kNoColour = -2147483647 - 1;

// The model-space geometry as it is drawn, in world coordinates.
class ShapeSink {
  public:
    virtual ~ShapeSink() = default;
    virtual void line(Vec3 a, Vec3 b) = 0;
    // The points c + u cos t + v sin t for t from `start` over `sweep` radians (either way).
    virtual void curve(Vec3 c, Vec3 u, Vec3 v, double start, double sweep) = 0;
    // A CIRCLE (whole) or an ARC entity, for a sink with its own angle rules: its centre and
    // radius and its angles in degrees as read, in the object coordinates that `toWorld` maps
    // into the world. The default draws it as the format defines it (arcSweep).
    virtual void arc(const Transform& toWorld, Vec3 centre, double r, double a0, double a1,
                     bool whole);
    // An XLINE (endless both ways) or a RAY (from `base` on along `direction`). They take no
    // part in a drawing's extent; a sink that knows the extent it draws clips them to it. The
    // default draws nothing.
    virtual void endless(Vec3 /*base*/, Vec3 /*direction*/, bool /*bothWays*/) {}
    // A face of a 3DFACE, a polyface mesh, a polygon mesh or a MESH: its four corners (the
    // fourth equal to the third for a triangle), the entity's own colour (kNoColour when it
    // gives none) and its layer. The default draws nothing.
    virtual void face(const std::array<Vec3, 4>&, int /*ownColour*/, const Layer&) {}
    // After each element; false when the walk is to stop.
    virtual bool element() = 0;
    // Asked every few thousand lines and curves, also inside one long element: false stops the
    // walk.
    virtual bool poll() { return true; }
    // The work the sink has done with what it was handed (pixels set, curve steps), in the
    // walk's units of work: it counts against the walk's budget.
    virtual long long work() const { return 0; }
};

enum class WalkEnd { Whole, Stopped, TooLarge };
struct WalkNotes {
    WalkEnd end = WalkEnd::Whole;
    bool selfPlacing = false;  // a block placing itself was refused
    bool tooDeep = false;      // placements deeper than kMaxNesting were left out
    bool leftOut = false;      // elements reaching no finite place, or beyond kFar, left out
    bool tooLong = false;      // an element with more points than kMaxListed was cut short
    long long spent = 0;       // the work done, the sink's included
};

// Placements nested deeper than this are not drawn.
constexpr int kMaxNesting = 64;
// Coordinates farther from the origin than this are no place in a drawing (the format's "not
// computed" extent is 1e20): an element reaching them is left out.
constexpr double kFar = 1e20;
// The most points (vertices, control points, knots) of one spline, mesh or multiline the walk
// lays out at once; polylines are walked point by point, whatever their length.
constexpr size_t kMaxListed = size_t(1) << 19;

// The work a walk may do for a file of `bytes` bytes, in units of about a nanosecond of a
// current processor: with the reading of the file, about a second for any file up to 50 MB, and
// as much for each further 50 MB.
long long workBudget(size_t bytes);

struct WalkOptions {
    // Drawing units a curve flattened to chords may stray from it (splines).
    double tolerance = 0;
    // Or this share of the chord's length, when that is more: a curve's reach is then found
    // alike in any drawing's units.
    double chordShare = 0;
    // Entities on layers switched off or frozen are left out.
    bool honourLayers = true;
    // The work the walk may do; 0: workBudget of the file's size.
    long long budget = 0;
};

// The entities of the model space, each placed block's entities at its place, to `sink`.
WalkNotes walk(const Drawing& d, ShapeSink& sink, const WalkOptions& options = {});

// The number a text starts with: blanks skipped, a sign, digits, a decimal point and an
// exponent; 0 when it does not start with a number.
double leadingNumber(std::string_view text);

}  // namespace dxf
