// The new detailed plan pass as one object: its stages (walls, the openings and columns through
// one preparation and kind dispatch, rooms, wall-face finish, column finish) are member
// functions sharing the pass's working record, element frame and emitters. It works on a copy
// of the open set (`s`): the room classes written into walls, the jamb flags of openings and
// the exchanged ends of waist walls stay in that copy. Its lines go to the work files and to
// the floor's preview.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "common/steps.h"
#include "core/canvas.h"
#include "detail/work_files.h"
#include "render/wall_ends.h"

namespace brak::hs {

// The five floor previews (null where there is none).
using Previews = std::array<Canvas*, kFloors>;

// Records of the deferred face buffer a floor.
constexpr int kFaceBuffer = 3010;

struct HsPass {
    HsPass(AppState& work, const Previews& previews, bool symbolImport, vb::ErrorReporter reporter);

    AppState& s;
    Previews preview;
    bool SymbolImport;
    vb::Steps steps;

    // The pass constants from the set's module and wall thickness.
    void setUp();
    // Runs both phases; the work files hold what was written, also after an error.
    void run();
    bool left() const { return steps.left(); }

    WorkFile Kig{kKigFile, {}}, Hxs{kHxsFile, {}}, Dmd{kDmdFile, {}};

    // Pass constants.
    float Pi = 3.14159f;
    float u = 0;    // canvas units a millimetre
    float h = 0;    // half the wall thickness, canvas units
    float w20 = 0;  // 20 mm
    float t = 0;    // half the wall thickness, millimetres
    int FloorCount = 1;
    bool SymbolPhase = false;

    // Working record and its frame.
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, code = 0, attr = 0, attr2 = 0, f8 = 0;
    float ux = 1, uy = 0, L = 0;
    void loadWorking(int i);
    void HsDirection();
    // Length of the working segment in millimetres.
    float Lmm() const { return L / u; }

    // Emitters: preview, then the work file of the phase.
    void HsEmitLine(int X1, int Y1, int X2, int Y2);
    void HsEmitDot(int X1, int Y1, int X2, int Y2);
    void HsEmitChain(int X1, int Y1, int X2, int Y2);
    // Convex outlines (stored units, corners in turn) the lines of the element being drawn
    // keep out of: the squares of columns standing on an opening away from its ends and the
    // bands of walls meeting it there.
    std::vector<std::vector<std::pair<double, double>>> Keepout;
    void keepOutOfWhatStandsOn(int i);
    void keepOutOfWallsMeetingEnds(int e);
    // The pieces of the line outside every outline of Keepout, each given to put.
    template <class Put>
    void keptPieces(int X1, int Y1, int X2, int Y2, Put&& put);
    void HsEmitBox(int X1, int Y1, int X2, int Y2);
    void HsEmitArc(int X, int Y, int R, int S, int kind);
    void HsWriteElem(int X1, int Y1, int X2, int Y2, int kind);
    // The lines the plan phase wrote, by floor, ends and kind.
    std::set<std::array<int, 6>> Written;

    // Local lines from the working first point; canvas units, or millimetres (`mm…`).
    int localX(float a, float b) const;
    int localY(float a, float b) const;
    void HsLocalLine(float a1, float b1, float a2, float b2);
    void HsLocalDot(float a1, float b1, float a2, float b2);
    void mmLine(float a1, float b1, float a2, float b2) {
        HsLocalLine(a1 * u, b1 * u, a2 * u, b2 * u);
    }
    void mmAcross(float a, float b1, float b2) { mmLine(a, b1, a, b2); }
    void mmAlong(float a1, float a2, float b) { mmLine(a1, b, a2, b); }
    void mmDotAlong(float a1, float a2, float b) { HsLocalDot(a1 * u, b * u, a2 * u, b * u); }
    void mmMark(float a) { mmAcross(a, -300, 300); }
    // Face line at across offset c with inset a (canvas units), from the start point plus
    // (a, c) to the end point plus (−a, c).
    void faceLine(float a, float c, bool dotted = false);
    void HsFacePair(float a, float b) {
        faceLine(a, b);
        faceLine(a, -b);
    }
    // Moves the working first (second) point by the local offset (a, b) in millimetres, taken
    // from that point.
    void moveFirst(float a, float b);
    void moveSecond(float a, float b);

    // Deferred faces of the floor.
    struct FaceRecord {
        int x1, y1, x2, y2, kind;
        int elem = 0;  // the wall or waist wall whose face it is
        // Whether the record starts (ends) where the room beside the wall changes, away from
        // the wall's ends: its finish lines end there, closed across to the face.
        bool cutStart = false, cutEnd = false;
    };
    std::vector<FaceRecord> Faces;
    void HsDeferLine(bool forward, int kind);

    // Indexes of the current floor, made when a search first needs them and again as each
    // floor's plan phase starts, so that a search looks only at the elements or rooms that can
    // match, in table order, and tests each as a scan of the whole table would. The elements by
    // the points their ends lie on (a stored end pair is only ever exchanged during the pass, so
    // the points stay those of the element), each entry the point's key above the element's
    // number; the rooms the search can find by the cells of a grid their bounds cover, each
    // cell's rooms in table order.
    mutable std::vector<uint64_t> endIndex;
    struct RoomGrid {
        int x0 = 0, y0 = 0, cell = 1, cols = 0, rows = 0;
        std::vector<int> start, rooms;
    };
    mutable RoomGrid roomGrid;
    // The floor's sloping walls and openings, those lying end to end on one line joined into
    // one chord (stored units, x1 y1 x2 y2): a room entered as a rectangle running past a 45°
    // wall counts only on the side of it that holds the most of the rectangle.
    mutable std::vector<std::array<double, 4>> slopedChords;
    // Whether (px, py) lies beyond a sloping wall that cuts the rectangle of `room`; where the
    // wall halves it, *openTo gets a point just beyond the cut-off half's open edge.
    bool beyondSlopedWall(int room, int px, int py,
                          std::pair<double, double>* openTo = nullptr) const;
    mutable int openDepth = 0;
    // Whether (x, y) lies on a wall or an opening of the floor.
    bool onClosingElement(double x, double y) const;
    // Whether every edge of the rectangle `corners` has its stretch on the `sign` side of the
    // line through (x1, y1) along (dx, dy) lying on a wall or an opening.
    // Where an edge is open, *open gets a point just beyond it.
    bool halfClosed(const double (&corners)[4][2], double x1, double y1, double dx, double dy,
                    int sign, std::pair<double, double>* open) const;
    // Numbers (of elements or rooms) by points of theirs, in the cells of a grid over the
    // floor: a search near a place looks only at the numbers of the cells round it.
    struct PointGrid {
        int x0 = 0, y0 = 0, cell = 1, cols = 0, rows = 0;
        std::vector<int> start, ids;
        // Made from (x, y, number) triples.
        void build(const std::vector<std::array<int, 3>>& points);
        // The numbers with a point in the cells that [ax, bx] × [ay, by] touches, each once and
        // in ascending order, into `out`.
        void near(double ax, double ay, double bx, double by, std::vector<int>& out) const;
    };
    // The elements by their two stored points; the rooms by their corners.
    mutable PointGrid elemPoints, roomCorners;
    mutable std::vector<int> nearElems, nearRooms;
    mutable int indexedFloor = 0;
    void indexFloor() const;
    void ensureIndex() const {
        if (indexedFloor != s.CurFloor) indexFloor();
    }
    // Calls visit(j) for each element j, in table order, with an end at (px, py).
    template <class Visit>
    void forEachAt(int px, int py, Visit&& visit) const {
        ensureIndex();
        const uint64_t key = pointKey(px, py);
        auto it = std::lower_bound(endIndex.begin(), endIndex.end(), key << 16);
        for (; it != endIndex.end() && (*it >> 16) == key; ++it) visit(int(*it & 0xFFFF));
    }
    static uint64_t pointKey(int x, int y) { return uint64_t(uint16_t(x)) << 16 | uint16_t(y); }

    // Angles and searches.
    float HsAngle(float sx, float sy, float ex, float ey) const;
    int HsRoomClass(int px, int py) const;
    // The classes of the rooms on the left and on the right of the line from (ax, ay) to
    // (bx, by), of some length, 5 mm off its middle.
    std::pair<int, int> HsSideClasses(int ax, int ay, int bx, int by) const;
    bool HsJoinTest(int px, int py, float phi) const;
    int elemCount() const { return s.PlanElemNext(1, s.CurFloor) - 1; }
    int pe(int field, int i) const { return s.PlanElem(field, s.CurFloor, i); }

    // Symbol phase and the floors of the plan phase.
    void symbolPhase();
    void planFloor();

    // Walls (and waist walls).
    void wallStage();
    void HsWallBody(int A, int B);
    void HsWaistWall();
    // The working element's two faces, half a thickness in from each end, and a line across
    // the band at each of those points: a waist wall between columns or under a bay window.
    void closedFaces();
    // Where the lines of the floor's walls, waist walls and openings end, as the plot and the
    // export end them; made from the floor's elements as they stand when its plan phase starts
    // (before any waist wall's ends are exchanged).
    std::optional<WallEnds> Ends;
    void makeWallEnds();
    // The room classes on the left and the right of wall i, as the wall stage finds them.
    std::pair<int, int> wallClasses(int i) const;
    // A stretch of one side of a wall with the class of the room beside it: along the wall
    // from its first stored point, canvas units.
    struct SideStretch {
        float from, to;
        int cls;
    };
    // The stretches of the left (side −1) or right (+1) side of wall i where the class of the
    // room beside it changes along it (rooms meeting on the side away from the wall's ends);
    // empty where one class lies along the whole side.
    std::vector<SideStretch> sideStretches(int i, int side) const;
    // Of the working wall, set by the wall stage (empty: the side's one class).
    std::vector<SideStretch> StretchA, StretchB;
    // The left and right stretches of each wall of the floor, made with its wall ends.
    std::vector<std::array<std::vector<SideStretch>, 2>> Stretches;
    int StretchesFloor = 0;
    // The finish lines inside the face of one stretch of class 2 or 3 on the side of `sign`
    // (−1 left, +1 right); ended as the wall ends say at the wall's ends, and closed across to
    // the face where the stretch ends on the wall's middle.
    void stretchFinish(const SideStretch& st, float sign);
    // The line of the working element (element `CurElem`, its ends as entered) at across
    // offset b, ended where the wall ends say; `inner` for a wall's finish lines.
    // `innermost` closes the innermost finish line of its side across to the face where the
    // wall goes on in line without that finish.
    void endedLine(float b, bool inner = false, bool innermost = false);
    // The lines across the working element that close its ends (none at a column or where the
    // band goes on); `jambs` also those at the end point beside an opening or a wall in line.
    void closedEnds(bool jambs);
    // At an end of the working wall that stands on the middle of an opening, its faces run on
    // to the opening's axis and a line closes the wall across there.
    void wallToOpeningAxis();
    // Whether the opening preparation exchanged the current waist wall's stored ends.
    bool WaistExchanged = false;

    // Opening preparation and kind dispatch.
    void prepareElement(int i);
    // A corrected outer wall under a bay window: the bay's pass draws the bay, the wall going
    // on in line at each end runs its lines through the jamb piece there and closes the band
    // across, as at a hanging wall, and the main wall under the bay is drawn as a bay's waist
    // wall is, its faces along it closed at each end.
    void correctedOuterWallJambs(int i);
    // At each working end where a wall goes on in line, its faces and its inner lines, which
    // end at the end point, run on to where the opening's figure starts on them (its frame,
    // post or faces, half a wall thickness in); `swapped` where the working ends are the
    // stored ones exchanged.
    void jambLines(bool swapped);
    void HsEndClass(int self);
    // Whether one other opening, and no more, has an end at (px, py) and meets opening `self`
    // there at an angle: the two stand in the corner of the walls they are laid in.
    bool openingTurnsAt(int self, int px, int py) const;
    // What stands at each end of opening `i` (HsEndClass), its direction, and the room class
    // on each side of its middle.
    void readEndsAndSides(int i);
    int endTreatment(bool atA);
    int EndA = 0, EndB = 0, LeftClass = 0, RightClass = 0, TreatA = 0, TreatB = 0;
    int Side = 1, Hinge = 0;
    float Extra = 0;
    void dispatch(int kind);

    // Box figures (millimetres).
    void HsPanelBox(float a1, float a2, float b, float w);
    void HsFrameBox(float a1, float a2, float b, float w) { HsPanelBox(a1, a2, b, w); }
    void HsLeafPair(float a1, float a2, float b, float w);
    // While an outer sash is drawn: the stretch along between the jambs where nothing is cut
    // (beyond it a wall goes on in line) and the across offset of the outer face, past which
    // that wall's band lies.
    struct BandClip {
        float from, to, face;
    };
    std::optional<BandClip> SashClip;
    void sashLine(float a1, float b1, float a2, float b2);
    void HsOuterLine();

    // Kinds.
    void HsSlidingDoor();
    void slidingDoorFigure();
    void HsSlidingAccessory();
    // The element being drawn, and whether its working ends are exchanged so that the outdoor
    // side of its accessories lies on the left of the working direction.
    int CurElem = 0;
    bool Mirrored = false;
    void HsDoor();
    void HsDoorArc(float ca, float cb, float r, float start);
    void HsColumnMark();
    void HsFix();
    void HsShutter();
    void HsTarekabe();
    void HsHalfPost();
    void HsHColumn();
    void HsBoxColumn();
    void HsPipeColumn();
    void HsRcColumn();
    void HsRcCircle();
    void HsOrido();
    void HsKatabiki();

    // Rooms, wall-face finish, column finish.
    void HsRoomMarks();
    // The corners (qx, qy) of the four-point room (px, py) with each side that lies on a full
    // wall's axis moved in to the wall's face (stored units).
    void insetOnWalls(const int px[4], const int py[4], double qx[4], double qy[4]) const;
    // The end (x, y) of a side of a four-point room that runs from (x, y) to (ox, oy), moved
    // along the side to the face of each full wall on whose axis it lies and whose band the side
    // crosses (a winder's treads meeting in a corner on a wall's axis), stored units.
    void endAtWallFaces(double& x, double& y, double ox, double oy) const;
    // A mat's lines, each kept to the half-planes of `keep` (a·x + b·y ≥ c, stored units).
    // A level (y = at) or upright (x = at) side of a room's mats, stored units, with the
    // stretches along it where lines are drawn already.
    struct MatFace {
        bool level;
        double at;
        std::vector<std::pair<double, double>> drawn;
    };
    // The stretches of each of `lines` along which the floor's solid lines drawn so far run.
    void drawnAlong(std::vector<MatFace>& lines) const;
    // A line lying on one of `faces` is left out along its stretches. `byCells`: (a, b) is a
    // corner of the room's grid of cells cx × cy, and the outline is laid cell by cell.
    void HsTatami(int shape, float a, float b, float cx, float cy, float e, int X0, int Y0,
                  const std::vector<std::array<double, 3>>& keep, const std::vector<MatFace>& faces,
                  bool byCells);
    // The half-planes holding the part of room `room`'s rectangle that is the room, off the
    // band of each sloping wall that cuts the rectangle.
    std::vector<std::array<double, 3>> roomSideOfSlopedWalls(int room) const;
    // A mat of a Japanese room: its shape (0 lying along x over two half-module cells, 1
    // standing along y over two, 2 a half mat of one) and its first cell.
    struct TatamiMat {
        int shape, i, j;
    };
    // The mats of the layout the plan stores for a room whose inner rectangle starts at (X0,
    // Y0) and measures W × H (stored units) over nx × ny cells: from the plan's tatami lines
    // on that grid, none where none lie there or they do not part it into mats.
    std::vector<TatamiMat> storedMats(int X0, int Y0, double W, double H, int nx, int ny) const;
    void HsFaceFinish();
    // The end factors, caps and moved ends of the working face record's finish lines; endsS
    // and endsE where the wall ends decide the start or the end instead.
    void HsFaceEnds(const FaceRecord& r, float& sf, float& ef, int& capS, int& capE, bool& endsS,
                    bool& endsE);
    void HsColumnFinish();
    void columnFinish(int i);
};

// Rounds a computed value into an Integer (half to even; overflow is error 6).
inline int ri(double v) {
    return vb::CInt(v);
}

}  // namespace brak::hs
