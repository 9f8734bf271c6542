// The new-elevation pass as one object: its steps are member functions sharing the pass's
// variables and work tables, as the steps of one procedure do. It works on a copy of the open
// set (`s`); the roof outlines, roof lines, details and plan clean-up live in their own files.
#pragma once

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "core/app.h"

namespace brak::elev {

// The room kinds whose outlines the new pass adds as plan elements: porch and veranda; and the
// bay window, whose rooms it deletes.
constexpr int kPorch = 6;
constexpr int kVeranda = 18;
constexpr int kBayWindowRoom = 19;

using vb::Integer;

// The pass's capacities.
constexpr int kWorkLines = 1500;      // work line list entries 1 … 1500
constexpr int kLineAddLast = 1499;    // RituLineAdd stops after this entry
constexpr int kElevLineRows = 1500;   // rows of the rebuilt roof-line table
constexpr int kElevLineFields = 9;    // its fields: the ends, the kind, the roof-line kind and
                                      // the faces that do not show it
constexpr int kPolygons = 400;        // polygon table
constexpr int kPolygonVertices = 10;  // vertex slots of a polygon
constexpr int kRoofLineFaces = 600;   // LineFace, LineKind

// A line of the work line list; a roof line itself (not a detail) also keeps its roof-line
// kind, which the elevation line list carries in an eighth field.
struct WorkLine {
    Integer x1, y1, z1, x2, y2, z2, kind;
    int roofLine = 0;
    int hidden = 0;  // bit f set: face f does not show it (see RituEdgeOnHides)
};

// A stretch of a roof line that is drawn: its ends, and whether each is a cut (where the line
// goes on inside a face of its own plane, or inside an eave that takes it in) or the line's own,
// and whether the cut is where the line runs on into the house's rooms (through a wall).
struct LineSpan {
    double x1, y1, z1, x2, y2, z2;
    bool cut1, cut2;
    bool house1 = false, house2 = false;
};

struct NewPass {
    NewPass(App& a, AppState& work) : app(a), s(work) {}

    App& app;
    AppState& s;

    // Main body.
    void run();
    int FloorCount = 0;
    int FloorNo = 0;
    int NoshiOmit = 0, LevelRoof = 0;
    int RoofFaceCount = 0, WallPolyStart = 0, PolyNext = 0, RoofOutlineStart = 0;

    // Roof face outlines (RituRoofFaces).
    void RituRoofFaces();
    void RituFaceLineTake(int j);
    std::array<Integer, kRoofLineFaces + 1> LineFace{}, LineKind{};
    int TipX = 0, TipY = 0, TipZ = 0, BackX = 0, BackY = 0, BackZ = 0;

    // Roof line list (RituRoofLines) and the detail dispatch and stores.
    void RituRoofLines();
    void RituRoofDetail();
    void RituLineAdd();
    void RituQuadAdd();
    void RituLineAlong();
    void RituSlopeOffset();
    // The stretches of each roof line drawn where roofs overlap in one plane (roof_overlaps).
    void RituCoplanarSpans();
    std::vector<std::vector<LineSpan>> LineSpans;
    // The faces (bit f for face f) in which the point lies in the plane of a roof face seen
    // edge-on that reaches nearer the viewer (or under that plane, `orUnder`): that roof's
    // verge stands in front of it. A roof face does not hide its own edge: one through
    // (ax, ay) and (bx, by) on its outline (for a point, give the point again).
    int RituEdgeOnHides(double x, double y, double z, double ax, double ay, double bx, double by,
                        bool orUnder = false) const;
    int HideMask = 0;  // the faces that do not show the lines and polygons being stored
    bool CutEnd1 = false, CutEnd2 = false;  // the ends of the stretch being detailed
    // For each ridge, whether its line goes on wall-side at its first and second end: a piece
    // that a split along a wall left of a longer line, ending where that line runs on along the
    // wall. Its tiles run up to the wall there, with no end mark. For each hip, whether its end
    // lies on an end of a line where the roof meets a wall.
    void RituRidgeWallEnds();
    // A lean-to's top edge, stored as a ridge with a roof face on one side only, that runs
    // along the walls or waist walls of a floor above (a balcony's front as well as a room's
    // wall) is flashed against them: the run takes that stretch of it as a line along a wall,
    // with no ridge tiles and no end marks, in its own copy of the roof lines.
    void RituRidgesAgainstWalls();
    // The stretch (from, to along the line from its first end, stored units) of roof line
    // `line` that one run of walls of a floor above lies along, when that run takes the line
    // but for its overhang past the house's end walls.
    std::optional<std::pair<double, double>> upperWallRun(int line) const;
    std::vector<std::array<bool, 2>> RidgeWallEnd;
    bool WallEnd1 = false, WallEnd2 = false;  // … and of the stretch being detailed
    bool HipAtWall = false;                   // the line being detailed is a hip rising into a wall
    std::vector<WorkLine> Wk = std::vector<WorkLine>(kWorkLines + 1);
    int WkNext = 1;
    int RowI = 0, RowJ = 0, KindNo = 0;
    double RfX1 = 0, RfY1 = 0, RfZ1 = 0, RfX2 = 0, RfY2 = 0, RfZ2 = 0;
    // Operands of the stores: AddP1 … AddP4 are single precision, the others double.
    float AddP1 = 0, AddP2 = 0, AddP3 = 0, AddP4 = 0;
    double AddP5 = 0, AddP6 = 0, AddP7 = 0, AddP8 = 0, AddP9 = 0, AddP10 = 0, AddP11 = 0,
           AddP12 = 0;
    double NrmLen = 0, DeltaX = 0, DeltaY = 0, DeltaZ = 0, PlanLen = 0, SlopeLen = 0;
    double NrmX = 0, NrmY = 0, NrmZ = 0, NrmV = 0;
    double StepX = 0, StepY = 0, StepZ = 0, StepLen = 0;
    double EndX = 0, EndY = 0, EndZ = 0;
    double OrgX1 = 0, OrgY1 = 0, OrgZ1 = 0, OrgX2 = 0, OrgY2 = 0, OrgZ2 = 0;

    // Fascia, hip and ridge details.
    void RituFasciaDraw();
    void RituFasciaRail();
    void RituFasciaPost();
    void RituHipDraw();
    void RituHipSide();
    void RituRidgeDraw();
    // Sets a segment's ends (the kind stays in AddP7) and stores it.
    void addLine(double x1, double y1, double z1, double x2, double y2, double z2);
    // Sets a quadrilateral's four vertices and stores it.
    void addQuad(const std::array<double, 12>& v);

    // Barge boards (RituHafu) and the face edge offset.
    void RituHafu();
    void RituLineJoin();
    void RituEdgeOffset();
    int RoofFaceNo = 0, TraceFace = 0;
    int JoinX = 0, JoinY = 0, JoinZ = 0, Found = 0, JoinKind = 0;
    int JoinTipX = 0, JoinTipY = 0, JoinTipZ = 0, JoinBackX = 0, JoinBackY = 0, JoinBackZ = 0;
    float PlnX1 = 0, PlnY1 = 0, PlnX2 = 0, PlnY2 = 0;
    double OffsetLen = 0;

    // Plan clean-up.
    void RituInnerCheck(int floor, int element, int kind);
    void RituColumnProbe(int floor, float x, float y);
    void RituRoomHit(int floor);
    // The walls, openings and hanging walls of the floor being cleaned, as they were entered:
    // a room counts at a probe point only inside them (not in a corner of its rectangle that
    // runs past a 45° wall).
    std::vector<std::array<float, 4>> FloorWalls;
    void takeFloorWalls(int floor);
    bool withinWalls(double x, double y) const;
    void RituRayHit();
    void RituPlanAdd(int floor, float x1, float y1, float x2, float y2, int code);
    // A bay window entered as the palette offers it has its opening on the house's wall and
    // the 出窓 room `room` outside it, and no bay walls: its sides are taken from the room, as
    // bay walls of the run's copy from the opening's ends out to the room's far side, so that
    // the faces that see them draw the bay's box as they draw one entered with bay walls.
    void RituBaySides(int floor, int room);
    double ProbeX1 = 0, ProbeY1 = 0, ProbeX2 = 0, ProbeY2 = 0;
    int InRoomA = 0, InRoomB = 0;
    float SegX1 = 0, SegY1 = 0, SegX2 = 0, SegY2 = 0, RayX0 = 0, RayY0 = 0, RayX1 = 0, RayY1 = 0;
    int HitFlag = 0;
    float HitX = 0, HitY = 0;
};

// The direction angle in [0, 2π) of a plan vector, with π taken as 3.14159.
double RituAngle(double dx, double dy);

}  // namespace brak::elev
