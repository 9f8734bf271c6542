// The suite's DXF reader: a file's bytes (ASCII with CR LF, LF or CR line ends, in the code page
// its header names, or binary) read into its layers, block definitions and entities; and the
// walk that hands the drawing's model-space geometry, blocks placed, to a sink as lines, curves
// and faces in world coordinates. Pennwyl's drawing import and Brakmoor's 3D model import both
// read DXF through it.
//
// The file is outside input: nothing is sized by a count it holds, and the walk of placements
// has an explicit budget of elements, so a few blocks placing each other many times end the
// walk with a note instead of keeping it busy for ever.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
};

struct Vertex {
    Vec3 p;
    double bulge = 0;
    int flags = 0;
    std::array<int, 4> index{};  // a polyface face record's vertex numbers (71 to 74)
};

// One entity as read; fields a file leaves out keep the format's defaults.
struct Entity {
    Kind kind = Kind::Other;
    bool paperSpace = false;
    int layer = 0;     // into Drawing::layers
    int colour = 256;  // group 62: 256 by layer, 0 by block
    bool ownColour = false;
    int flags = 0;  // group 70
    Vec3 extrusion{0, 0, 1};
    // LINE 10, 11; CIRCLE, ARC, ELLIPSE the centre and the major axis's end; SOLID, TRACE,
    // 3DFACE the corners; INSERT the insertion point; POLYLINE the elevation point.
    std::array<Vec3, 4> p{};
    bool fourth = false;  // a corner 13 was given
    // CIRCLE, ARC: the radius (40) and angles in degrees (50, 51); ELLIPSE the axis ratio (40)
    // and the parameters (41, 42); LWPOLYLINE the elevation (38).
    double r = 0, a0 = 0, a1 = 0, elevation = 0;
    // INSERT: scale (41 to 43), rotation in degrees (50), columns, rows (70, 71) and their
    // spacing (44, 45). POLYLINE: the mesh's M and N (71, 72). SPLINE: the degree (71).
    std::array<double, 3> scale{1, 1, 1};
    double rotation = 0, columnSpacing = 0, rowSpacing = 0;
    int columns = 1, rows = 1, m = 0, n = 0, degree = 3;
    int block = -1;  // INSERT, DIMENSION: into Drawing::blocks; -1 when none of that name
    std::vector<Vertex> vertices;  // polylines' vertices, a spline's control points
    std::vector<double> knots, weights;
    std::vector<Vec3> fit;
};

struct Layer {
    std::string name;  // UTF-8
    int colour = 7;    // group 62 as read; negative: switched off
    int flags = 0;     // group 70; 1 frozen
    bool inTable = false;
    bool shown() const { return colour >= 0 && !(flags & 1); }
};

struct Block {
    std::string name;  // UTF-8
    Vec3 base;
    std::vector<Entity> entities;
    bool defined = false;
};

struct Drawing {
    bool binary = false;
    std::string version;   // $ACADVER
    std::string codePage;  // $DWGCODEPAGE
    // $EXTMIN and $EXTMAX (x, y) as read; `extentSeen` says which of the four were given.
    std::array<double, 4> extent{};  // xmin, ymin, xmax, ymax
    std::array<bool, 4> extentSeen{};
    std::vector<Layer> layers;  // layer 0 first
    std::vector<Block> blocks;
    std::vector<Entity> entities;  // of every ENTITIES section, in file order
    bool endedEarly = false;       // the file ended inside a section

    int layerIndex(std::string_view utf8Name);
    int blockIndex(std::string_view utf8Name);

  private:
    std::unordered_map<std::string, int> layerIndex_, blockIndex_;
};

enum class ReadEnd { Read, NotDxf, Stopped };

// The file read whole. `poll` is asked now and then (every few thousand pairs); false stops the
// reading.
ReadEnd read(std::string_view bytes, Drawing& out, const std::function<bool()>& poll = {});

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
    // into the world. The default draws it as the curve from a0 counterclockwise to a1.
    virtual void arc(const Transform& toWorld, Vec3 centre, double r, double a0, double a1,
                     bool whole);
    // A face of a 3DFACE, a polyface mesh or a polygon mesh: its four corners (the fourth equal
    // to the third for a triangle), the entity's own colour (kNoColour when it gives none) and
    // its layer. The default draws nothing.
    virtual void face(const std::array<Vec3, 4>&, int /*ownColour*/, const Layer&) {}
    // After each element; false when the walk is to stop.
    virtual bool element() = 0;
};

enum class WalkEnd { Whole, Stopped, TooLarge };
struct WalkNotes {
    WalkEnd end = WalkEnd::Whole;
    bool selfPlacing = false;  // a block placing itself was refused
    bool tooDeep = false;      // placements deeper than kMaxNesting were left out
};

// Placements nested deeper than this are not drawn.
constexpr int kMaxNesting = 64;
// Elements, placements, and the lines, curves and faces they give, that the walk takes in all,
// unless a caller gives another budget.
constexpr long kElementBudget = 4'000'000;

struct WalkOptions {
    // Drawing units a curve flattened to chords may stray from it (splines).
    double tolerance = 0;
    // Entities on layers switched off or frozen are left out.
    bool honourLayers = true;
    long budget = kElementBudget;
};

// The entities of the model space, each placed block's entities at its place, to `sink`.
WalkNotes walk(const Drawing& d, ShapeSink& sink, const WalkOptions& options = {});

// The number a text starts with: blanks skipped, a sign, digits, a decimal point and an
// exponent; 0 when it does not start with a number.
double leadingNumber(std::string_view text);

}  // namespace dxf
