// Where a placed drawing lies on the paper: the sheet transform from drawing coordinates
// (canvas units relative to the drawing's smallest corner) to plot units (0.1 mm, y upwards),
// shared by the plan and elevation renderers and the other outputs of the sheet.
#pragma once

#include "core/app_state.h"

namespace brak {

// 3.14159, the value every plot computation uses (not the library constant).
constexpr double kPlotPi = 3.14159;

struct Placement {
    int rot = 1;       // DrawRot: 2 = turned by 90°
    int scale = 2;     // DrawScale: 1 to 4 = 1/50 … 1/200
    double plotK = 0;  // plot units per canvas unit
    int orgX = 0, orgY = 0;
    int extMinX = 0, extMinY = 0;  // stored tenths
    int extW = 0;                  // drawing width in canvas units
    // Where the detailed plans are plotted otherwise than the standard drawings: the size
    // divisor of labels (1, or 1.5 at the smallest scale), the side of a character's cell in
    // canvas units (the standard drawings 3 / the divisor; the detailed plans 3 plot units a
    // glyph pixel, 2 at 1/150), the label width of one figure in plot units (30; 35), and the
    // detailed plans' letter sizes and arc form.
    double textScale = 1;
    double glyphCell = 3;
    int figureWidth = 30;
    bool detailForm = false;

    // A point relative to the extents, canvas units, turned when rot is 2 (x' = y,
    // y' = ExtW - x), in Single as the renderers keep it.
    void turn(float& x, float& y) const;
    // Paper position of an unrounded turned point.
    double paperX(double x) const { return orgX + x * plotK; }
    double paperY(double y) const { return orgY - y * plotK; }
};

// The placement of sheet row `row` on paper `paperCode` for module `moduleMm`.
Placement placementFor(const VbArray<Integer>& sheet, int row, int paperCode, int moduleMm);

// The placement of detailed-plan row `row` (floor 1 to 5) at its scale code (1 to 5 = 1/30,
// 1/50, 1/75, 1/100, 1/150).
Placement detailPlacementFor(const VbArray<Integer>& sheet, int row, int paperCode, int moduleMm);

// The preview point (sheet units, y downwards) of a paper point in plot units (0.1 mm, y
// upwards): the inverse of the placement origin of a row, so a drawing's figures and the
// plotted window can be shown where they fall on the sheet.
struct SheetPoint {
    double x = 0, y = 0;
};
SheetPoint sheetPointOfPaper(int paperCode, double plotX, double plotY);

// Plot units per canvas unit at scale code `scale` for a module.
double plotUnitsPerCanvasUnit(int moduleMm, int scale);

}  // namespace brak
