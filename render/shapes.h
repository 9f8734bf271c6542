// One shape drawer per plan element kind. The drawers take canvas units, the wall half width
// W and their colours (palette indexes) from the caller, so the plan, fittings and roof views,
// the other floor, deleting, highlighting and the symbol pickers all draw the same shapes.
#pragma once

#include <optional>

#include "core/app_state.h"
#include "core/canvas.h"
#include "core/opening_accessory.h"
#include "core/wall_openings.h"

namespace brak {

// Wall (1) and waist wall (18). `filled` draws the box of an axis-parallel wall filled (the
// symbols mode).
void ElemShape1(Canvas& c, double x1, double y1, double x2, double y2, double w, int colour,
                bool filled = false);
// Sliding door (2) with its panel ticks, its mark and the rain-shutter box of its fitting.
// `noMark` leaves out the mark of an axis-parallel door (rendering into a bitmap). `place`: the
// side and end the box stands at (accessoryPlace); without it, the left of the pick's
// direction and the end its kind gives, for a door drawn apart from any plan.
void ElemShape2(Canvas& c, double x1, double y1, double x2, double y2, int attribute,
                int attribute2, double w, int colour, bool noMark = false,
                const AccessoryPlace* place = nullptr);
// Column (3): colour1 the diagonals, colour2 the fill and sides.
void ElemShape3(Canvas& c, double x1, double y1, double x2, double y2, double w, int colour1,
                int colour2);
// Door and double door (4): colour1 leaf and arc, colour2 the dotted opening. A double door
// leaves x1, y1 at the rounded midpoint of the door.
void ElemShape4(Canvas& c, Integer& x1, Integer& y1, Integer& x2, Integer& y2, int attribute,
                double w, int colour1, int colour2);
// Single sliding door (5), fix (6), shutter (7), hanging or corrected outer wall (8).
void ElemShape5(Canvas& c, double x1, double y1, double x2, double y2, int attribute, double w,
                int colour);
void ElemShape6(Canvas& c, double x1, double y1, double x2, double y2, double w, int colour);
void ElemShape7(Canvas& c, double x1, double y1, double x2, double y2, double w, int colour);
void ElemShape8(Canvas& c, double x1, double y1, double x2, double y2, double w, int colour);
// Half columns, vertical (9) and horizontal (10).
void ElemShape9(Canvas& c, double x1, double y1, double w, int colour);
void ElemShape10(Canvas& c, double x1, double y1, double w, int colour);
// Folding door (11): colour2 the dotted opening, colour1 the fold.
void ElemShape11(Canvas& c, int x1, int y1, int x2, int y2, int attribute, int colour2,
                 int colour1);
// Sized columns about (x1, y1): sizes in mm, `module` the planning module in mm.
void ElemShape12(Canvas& c, double x1, double y1, int size1, int size2, double module, int colour);
void ElemShape13(Canvas& c, double x1, double y1, int size1, int size2, double module, int colour);
void ElemShape14(Canvas& c, double x1, double y1, int size1, int size2, double module, int colour);
void ElemShape15(Canvas& c, double x1, double y1, int diameter, double module, int colour);
void ElemShape16(Canvas& c, double x1, double y1, int size1, int size2, double module, int colour);
void ElemShape17(Canvas& c, double x1, double y1, int diameter, double module, int colour);

// The colours one view gives the element kinds.
struct ShapeColours {
    int wall;            // 1, 8
    int waistWall;       // 18
    int opening;         // 2, 4, 5, 6, 7, 11 (leaf, fold, lines)
    int openingDotted;   // 4, 11 (dotted opening line)
    int columnDiagonal;  // 3
    int columnFill;      // 3
    int halfColumn;      // 9, 10
    int sizedColumn;     // 12 to 17
};

// Hidden inputs of the drawers: the symbols mode fills walls, bitmap rendering drops the
// sliding-door mark; a sliding door of the plan has its rain-shutter box where its place says.
struct ShapeOptions {
    bool filledWalls = false;
    bool noSlidingDoorMark = false;
    std::optional<AccessoryPlace> accessory;
};

// The hidden inputs as the drawing state gives them: walls filled in the symbols mode, no
// sliding-door mark while the drawing is rendered into a bitmap (InputItem 61).
ShapeOptions shapeOptions(const AppState& s);
// The same for element `index` of `floor`, with the place of a sliding door's rain-shutter box.
ShapeOptions shapeOptions(const AppState& s, int floor, int index);

// The kinds that stand at their first point alone: columns, half columns and the sized
// columns (their fields 3 and 4 hold no end).
bool isColumnKind(int kind);

// The shape corners of one element in canvas units (16-bit, rounded from the stored values).
struct ShapeCorners {
    Integer x1, y1, x2, y2;
};
// Fields 1 to 4 divided by 10, rounded half to even.
ShapeCorners shapeCorners(const AppState& s, int floor, int index);
// The same of one piece of a wall as drawn.
ShapeCorners shapeCorners(const WallPiece& piece);

// Calls draw(k) with the corners of each shape element `index` of `floor` is drawn as: its
// stored ends, or each piece of a full wall drawn cut (`walls`, the floor's walls as drawn),
// none when nothing of it is drawn.
template <class Draw>
void forEachDrawnShape(const AppState& s, const DrawnWalls& walls, int floor, int index,
                       Draw&& draw) {
    if (const std::vector<WallPiece>* pieces = walls.piecesOf(index)) {
        for (const WallPiece& p : *pieces) {
            ShapeCorners k = shapeCorners(p);
            draw(k);
        }
        return;
    }
    ShapeCorners k = shapeCorners(s, floor, index);
    draw(k);
}

// Draws kind 1 to 18 through its drawer with the view's colours; other kinds draw nothing.
void drawElementShape(Canvas& c, int kind, ShapeCorners& k, int attribute, int attribute2, double w,
                      double module, const ShapeColours& colours, ShapeOptions options = {});

}  // namespace brak
