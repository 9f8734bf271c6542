// Drafting geometry that the editors' range tools share: which stored drafting elements lie in
// a rectangle, the end points of a stored arc, and the cutting of a drafting line where it
// crosses the rectangle's border (the room mode's range deletion and the symbol mode's area
// cut-out). What the two cuts do alike is one function here; where their rules differ, the
// difference is a field of CutRules.
#pragma once

namespace brak::drafting {

// A rectangle in element units with x0 <= x1 and y0 <= y1; every test includes its border.
struct Rect {
    int x0, y0, x1, y1;
    bool contains(double x, double y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// The rectangle with the corners ordered.
Rect orderedRect(int ax, int ay, int bx, int by);

struct Point {
    int x, y;
    bool operator==(const Point&) const = default;
};

// The two end points of a stored arc (centre, radius, start and end angle in radians,
// counter-clockwise on the screen): the quarter-turn reduction with 1.570795, the offsets
// rounded half to even as magnitudes; the point with the smaller x first (equal x: the smaller
// y first).
struct ArcEnds {
    Point first, second;
};
ArcEnds ArcEndPoints(int cx, int cy, int r, double start, double end);

// A stored line A = (x1, y1) -> B = (x2, y2) against the rectangle, on its stored order (the
// first end has the smaller x): inside (x1 >= X0, x2 <= X1 and its y span in [Y0, Y1]),
// crossing (its box meets the rectangle), or outside.
enum class LineRange { Inside, Crossing, Outside };
LineRange lineRange(double x1, double y1, double x2, double y2, const Rect& r);

// A character glyph by its anchor: x1 >= X0, x1 + size <= X1, y1 - size >= Y0 and y1 <= Y1
// (size 16 in the plan's symbol mode, 150 in the elevation editor's cut-out).
bool glyphInRange(int x1, int y1, const Rect& r, int size = 16);
// A full circle: its bounding square lies inside.
bool circleInRange(int cx, int cy, int radius, const Rect& r);
// An arc: both its end points lie inside (its bulge is not tested).
bool arcInRange(int cx, int cy, int radius, double start, double end, const Rect& r);

// Where the two cuts differ.
struct CutRules {
    // The cut-out counts the lower end of a vertical edge to the lower edge only (Y between Py
    // and Qy with Qy left out); the range deletion includes both ends of every edge.
    bool verticalEdgesHalfOpen;
    // The range deletion keeps each crossing as an Integer, rounded when it is found; the
    // cut-out keeps crossings in single precision and rounds only what it writes.
    bool roundCrossingsWhenFound;
    // The elevation's face cut-out: a crossing equal to one already found is not kept but
    // counted as a repeat, at most two are kept, and a line with one crossing and a repeat
    // (it passes a corner of the rectangle) stays whole. The plan's cuts keep a repeated
    // corner as the second crossing.
    bool repeatsCounted = false;
    // The plan's cuts drop the added piece of a line shorter than 15 units both ways; the
    // elevation's cut-out keeps it.
    bool shortLinesKeepPiece = false;
};
constexpr CutRules kRoomRangeDeletionCut{false, true};
constexpr CutRules kAreaCutOutCut{true, false};
constexpr CutRules kFaceCutOutCut{false, true, true, true};

// What cutting one line does: leave it, move its first end (A) or its second end (B) to a
// crossing, or move B and add the piece beyond the rectangle. The added piece runs from the
// second crossing to the uncut B, in that order; the caller's store orders its ends.
struct LineCut {
    enum Kind { Unchanged, MoveFirstEnd, MoveSecondEnd, MoveSecondEndAndAdd } kind = Unchanged;
    Point end{};        // the new A (MoveFirstEnd) or the new B (the other two)
    Point addFrom{};    // MoveSecondEndAndAdd: the added line's first end (crossing 2)
    double addToX = 0;  // ... and its second end, the uncut B
    double addToY = 0;
};

// The cut of the line A -> B at the rectangle's border. The crossings with the left, upper,
// right and lower edges are found in this order (a corner met by two edges counts once). One
// crossing moves the end that lies inside to the border: B when A lies outside, else A (only A
// is looked at). Two crossings, ordered by x (equal x: by y), split the line: B moves to the
// first and the piece from the second to the uncut B is added, unless the line is shorter than
// 15 units in both directions (then the piece is dropped); when A lies within 10 units of the
// first crossing, only A moves, to the second crossing.
LineCut cutLineAtRect(double x1, double y1, double x2, double y2, const Rect& r, CutRules rules);

}  // namespace brak::drafting
