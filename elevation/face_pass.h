// The elevation creation pass as one object: for each face its work tables (segments and
// occluding polygons), the plan-derived steps that fill them (walls, elements, openings,
// fittings, base lines) and the face pass that removes hidden lines and writes the face.
// The steps live in face_*.cpp and fitting_shape.cpp.
#pragma once

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "core/app.h"
#include "elevation/bay_elements.h"
#include "elevation/elevation_generation.h"
#include "elevation/hidden_lines.h"
#include "symbols/fitting_library.h"

namespace brak::elev {

using vb::Integer;

constexpr int kSegments = 2500;       // SegTbl columns
constexpr int kSegAppendLast = 2499;  // appenders stop after this column
constexpr int kFacePolygons = 400;
constexpr int kElevElements = 1500;  // DrawElem elements of a face
constexpr int kWallSegs = 100;
constexpr int kDonePts = 100;
constexpr int kBaseSegs = 200;
constexpr int kGroundZ = 6150;
// The foundation's face stands this far inside the face of the ground floor's walls.
constexpr int kBaseInset = 25;
// A waist wall's top stands this far above its floor's base.
constexpr int kWaistTopRise = 528;
// … and its foot, where nothing goes on below it, this far below the floor's base.
constexpr int kWaistFoot = 200;

// A plan point (x, y) in the frame of `face`: its x across the face and its depth. Face 1 is
// seen from the side of larger plan y, 2 from smaller x, 3 from smaller y, 4 from larger x;
// any other face number leaves the point as it is.
template <class T>
std::pair<T, T> faceFrame(int face, T x, T y) {
    switch (face) {
        case 1:
            return {x, T(11000 - y)};
        case 2:
            return {y, T(x + 4500)};
        case 3:
            return {T(11200 - x), T(y + 4000)};
        case 4:
            return {T(7500 - y), T(16000 - x)};
        default:
            return {x, y};
    }
}

// The plan point of face x and depth on `face`: faceFrame undone.
template <class T>
std::pair<T, T> planOfFace(int face, T x, T depth) {
    switch (face) {
        case 1:
            return {x, T(11000 - depth)};
        case 2:
            return {T(depth - 4500), x};
        case 3:
            return {T(11200 - x), T(depth - 4000)};
        case 4:
            return {T(16000 - depth), T(7500 - x)};
        default:
            return {x, depth};
    }
}

// Whether element `e` of `floor` continues a wall (walls, openings, and of a bay the elements
// standing for the wall behind it).
inline bool continuesAWall(const AppState& s, int floor, int e) {
    const int code = s.PlanElem(5, floor, e), kind = code % 100;
    if (code % 1000 >= 300)
        return isBayMainWall(code % 1000) || bayOpeningOnTheMainWall(s, floor, e);
    return (kind <= 7 && kind != 3) || kind == 11;
}

// Thrown when the user chose to leave the pass in an error box that a step showed itself.
struct PassLeft {};

struct WallSegEntry {
    Integer x1, y1, x2, y2, elem, top1, top2;
};
struct BaseSegEntry {
    Integer x1, y1, x2, y2, z;
};

struct MakePass {
    MakePass(App& a, AppState& work, const RnewPreview& p, FaceLines* l = nullptr)
        : app(a), s(work), preview(p), lines(l) {}

    App& app;
    AppState& s;
    const RnewPreview& preview;
    FaceLines* lines;  // what each element draws, when asked for

    void run();
    void facePipeline();

    // Scalars of the pass.
    int FaceNo = 0, FloorCount = 0;
    int PolyNext = 1, RoofFaceCount = 0, RoofOutlineStart = 1, WallPolyStart = 1;
    int SegNext = 1, RoofSegEnd = 1, ShortSegCount = 1, PolyEnd = 1, PolyFrom = 1;
    int RoofPolyFrom = 1, RoofPolyTo = 1;
    int TopZ = -2970;

    // Work tables of a face (1-based).
    std::vector<hidden::Segment> SegTbl;
    std::vector<hidden::Polygon> Poly;
    // The sides of the hips' ridge-tile stacks among the polygons, and each one stood half the
    // stack's width nearer (count 0 where there is none): a wall's vertical edge is tested
    // against that, since the stack's near half stands in front of a corner it runs past.
    std::vector<char> HipStack;
    std::vector<hidden::Polygon> NearStack;
    void RituNearStacks();

    // Planes and the face pass.
    void RituPolyPrep();
    void RituFarEndMarks();
    void RituOutlineDel(int polyNo);
    void RituFaceOut();
    void RituEdgeMark(int segNo);
    // The marks of the ridge ends and hip ends as polygons that hide what lies behind them,
    // from MarkPolyFrom on; a mark that one polygon hides whole gets none.
    void RituMarkPolys();
    int MarkPolyFrom = kFacePolygons + 1;
    void RituSegAdd(double x1, double y1, double z1, double x2, double y2, double z2);
    void previewLine(const hidden::Segment& seg);

    // Walls of a face.
    void RituWallPolys();
    bool behindARoom(int element);
    // Whether a wall, opening or waist wall of the floor runs along the line (ex1, ey1)-(ex2,
    // ey2) of the face, seen from it, at face x atX.
    bool builtAlong(int ex1, int ey1, int ex2, int ey2, int atX) const;
    void RituWallTops();
    // Whether a roof of the floor sits on the wall between face x x1 and x2 at depths y1, y2:
    // its outline reaches in over the wall's middle from behind, and it lies over the wall's
    // line below the eave line, as a roof dragged over the walls does with its eave on them.
    bool roofSitsOnTheWall(int x1, int y1, int x2, int y2) const;
    // The face x where an outline edge of a roof face crosses the wall's line, seen from above.
    std::vector<double> roofOutlineCrossings(int x1, int y1, int x2, int y2) const;
    // Whether a roof near the floor's eave lies over the face point higher than roof polygon n.
    bool roofAbove(int n, int x, int depth) const;
    // The top line of a wall that no roof covers, where no wall of the floor above goes on
    // up from it in its plane.
    void RituOpenWallTops();
    bool upperWallAlong(double x, double depth) const;
    // Whether a room of the floor (no porch, balcony or bay window) holds the face point.
    bool inARoom(double x, double depth) const;
    void RituRoofFootLines();
    // The edges where a wall's top steps from one roof over it to another along the wall.
    void RituWallTopSteps();
    void RituFacePolyAdd(const std::array<double, 12>& v);
    // RituProject: a plan segment into the face frame, x1 ≤ x2; columns become their start.
    struct Projected {
        Integer x1, y1, x2, y2;
    };
    Projected RituProject(int px1, int py1, int px2, int py2, int code) const;
    // z of a height in millimetres above the ground.
    double zOfHeight(double mm) const;
    int FloorNo = 0;
    double EaveZ = 0, FloorBaseZ = 0, WallBottomZ = 0;
    int FloorBaseZI = 0;
    std::vector<WallSegEntry> WallSeg;
    int WallSegNext = 1;
    // The waist walls of an upper floor, their tops at the waist walls' top: a lower roof may
    // run into them as into the walls.
    std::vector<WallSegEntry> WaistSeg;
    struct DonePoint {
        Integer x, y, used;
    };
    std::vector<DonePoint> DonePt;
    int DonePtNext = 1;
    std::vector<BaseSegEntry> BaseSeg;
    int BaseSegNext = 1;

    // The roof over points, and vertical lines up to it.
    struct RoofFound {
        int hits = 0;
        double z = 0;
    };
    void RituRoofAt(int x1, int y1, int x2, int y2, bool both, RoofFound& end1, RoofFound& end2,
                    bool clearOnly = false);
    // The top of a wall at a point under the roof found there (see RituWallTops).
    double wallTop(const RoofFound& r, bool sits) const;
    // Draws a vertical edge line at x from the roof above it (or the eave) down to `foot`,
    // once per place of the floor; answers the top it used (`EaveZ` when it was not drawn).
    // A corner that goes on up into the wall of the floor above (`goesOnUp`) has no roof over it
    // that only touches it with its outline, as a stem's eave running past the main block's
    // corner does: only a roof over it clear of its outline is its top.
    double RituVLineToRoof(double x, double depth, double foot, bool goesOnUp = false);
    // The z of the roof over the point at face x and depth that a vertical edge there runs up
    // to, or 0 when no roof lies over it near enough to the floor's eave to be its top.
    double roofOverPoint(double x, double depth, bool clearOnly = false);
    // Whether a wall or opening of the floor above stands on the plan point.
    bool upperWallAt(int px, int py) const;

    // Elements of a floor.
    void RituElemPass(int element);
    bool copyOfAnEarlierElement(int element) const;
    void RituBayPass();
    void RituElemDraw();
    void RituColumnDraw();
    // Which edges of the column at face x `x` and depth `depth`, `WorkN` either side, lie on
    // the walls' line: the walls of its floor that reach it in line across the face run to one
    // side of it only.
    struct FlushSides {
        bool flushLeft = false, flushRight = false;
    };
    FlushSides wallsInLine(int x, int depth) const;
    // Whether the column being drawn stands in a waist wall of `floor` (`waistOnly`) or in any
    // wall, opening or waist wall of it (at an end of one or on its line), seen from above.
    bool columnTouches(int floor, bool waistOnly) const;
    bool insideAnOpening(int px, int py) const;
    FlushSides ColumnSides;
    // The depth of the column's centre and half its size in depth.
    int ColumnDepth = 0, ColumnHalfDepth = 0;
    // Whether a roof lies over the whole of the column being drawn: over each corner of it.
    bool roofOverColumn();
    // Whether a waist wall of the floor running across the face lies at the depth and reaches
    // face x, so that an edge there below its top lies on its face.
    bool onAWaistWall(double x, double depth) const;
    void RituBaseSegAdd();
    void RituWaistWall();
    void RituBayFrame();
    void RituBandDraw();
    int CurElem = 0;  // the plan element being drawn
    int BayMode = 0;
    int ElemX1 = 0, ElemY1 = 0, ElemX2 = 0, ElemY2 = 0;
    int PlanCode = 0, PlanAttr = 0, PlanAttr2 = 0, PlanAttr3 = 0, ElemCode = 0;
    double ElemDX = 0, ElemDY = 0, ElemLen = 0;
    int WorkN = 0;

    // Openings.
    void RituOpenHeight();
    void RituOpening();
    void RituFrameRect();
    void RituDoorPick();
    void RituDoorFrame();
    void RituDoubleDoor();
    void RituShutterSlats();
    void RituDoorPocket();
    bool pocketOnTheLeft() const;
    void RituSlideDraw();
    void RituSlidePanels();
    void RituShapeSpan();
    void RituTateguShape();
    int AccSet = 0, OpenHeightMm = 0, HeadMm = 0, HeadZ = 0, SillZ = 0;
    double OpenX1 = 0, OpenX2 = 0, OpenTopZ = 0, OpenBotZ = 0, OpenWidth = 0;
    int SpanX1 = 0, SpanY1 = 0, SpanX2 = 0, SpanY2 = 0;
    // The fittings library, read once per pass on first use.
    std::optional<FittingLibrary> fittings;

    // The segment adders: a line of the face view with depths from the element's line, or
    // the two depth fallbacks (which the ordering exchanges with the ends).
    void RituSegPut(double x1, double z1, double x2, double z2);
    void RituHLine(double x1, double z, double x2) { RituSegPut(x1, z, x2, z); }
    void RituVLine(double x, double z1, double z2) { RituSegPut(x, z1, x, z2); }
    void RituSegDepth(double x1, double z1, double x2, double z2);
    void RituSegKeep(double x1, double y1, double z1, double x2, double y2, double z2);
    void RituSegAppend(double x1, double y1, double z1, double x2, double y2, double z2);
    void setDepths(double start, double end) {
        FallbackY1 = static_cast<float>(start);
        FallbackY2 = static_cast<float>(end);
    }
    float FallbackY1 = 0, FallbackY2 = 0;
    int FaceLineKind = 0;
    // RituFaceXform: a plan point to face x and depth.
    std::array<float, 2> RituFaceXform(float x, float y) const;

    // Base lines and wall ends.
    void RituBaseMerge();
    void RituWallEnds();
    // Whether the element being drawn goes on at its first and second plan ends: a wall,
    // opening or bay waist wall touching the end continues it when the last of them to touch
    // it runs in line (`start`, `end`), or when any of them does (`inLine…`); a waist wall in
    // line continues it only up to its top (`waist…`).
    struct EndsGoOn {
        bool start = false, end = false, inLineStart = false, inLineEnd = false;
        bool waistStart = false, waistEnd = false;
    };
    EndsGoOn wallEndsGoOn() const;
    // The end line of the wall at plan point (px, py); one that a waist wall continues in
    // line ends at the waist wall's top.
    void RituEndLine(int px, int py, bool waistGoesOn = false);
    // Whether a vertical line was drawn at face x and depth on this floor already.
    bool placeDone(double x, double depth) const;
    // The face x of the outermost elements of floor 1 on this face.
    double GroundXMin = 0, GroundXMax = 0;
    void groundExtent();
    // The foot of an upper floor's end line at (px, py): where the floor below carries the wall
    // on past the end in the same plane, the nearest roof below the eave over that wall.
    double endLineFoot(int px, int py, double x, double depth);
    // The plan point a little past the end (px, py) of the element being drawn, where a wall of
    // the floor below runs on past it in the element's line.
    std::optional<std::array<double, 2>> lowerWallPastEnd(int px, int py) const;
    // Whether a waist wall of the floor above runs on past the end (px, py) of the wall being
    // drawn in its line, and so in its plane, such as a balcony's front over a porch recess.
    bool upperWaistWallPastEnd(int px, int py) const;
    // The heights at face x and depth of the sloped roof faces over the face point (fx, fy).
    std::vector<double> roofsOver(double fx, double fy, double x, double depth) const;
    // The top, at the end's face x and depth, of a wall of the floor below that runs on past
    // the end (px, py) of the waist wall being drawn in its plane: the lowest roof over it, else
    // the floor's base.
    std::optional<double> lowerWallTopBeside(int px, int py, double x, double depth);
    // Whether the waist wall being drawn, on an upper floor, stands on walls of the floor below
    // that run on in its plane under the whole of it, with no lower roof between.
    bool waistWallOnALowerWall();
    // Whether another opening of the floor goes on in line from end 1 or 3 (the plan fields of
    // its x) of the opening being drawn, sharing that end.
    bool openingGoesOnAt(int end) const;
    // The stretches of the waist wall being drawn (face x, in order) that stand so on the
    // walls below.
    std::vector<std::pair<double, double>> waistWallCarried();
};

}  // namespace brak::elev
