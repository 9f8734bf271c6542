// The output sheet: the sheet table SheetLayout of the standard drawings (five floor plans and
// four elevation faces), the sizes of their frames on the 420 × 295 preview, placing and
// removing, and the preview drawer. The columns of the table are shared with the detailed-plan
// output, which fills its own rows.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "core/app_state.h"
#include "core/canvas.h"

namespace brak {

// Columns of SheetLayout.
enum SheetColumn : int {
    kSheetX = 1,        // frame's left edge, sheet units
    kSheetY = 2,        // frame's top edge, sheet units (y grows downward)
    kSheetTurn = 3,     // 1 as drawn, 2 turned by 90°
    kSheetWidth = 4,    // width at 1/100 on the A3-proportioned sheet (mm)
    kSheetHeight = 5,   // height, same unit
    kSheetPlaced = 6,   // 1 placed
    kSheetScale = 7,    // scale code
    kSheetPresent = 8,  // 1 the drawing has content
    kSheetMinX = 9,     // extents of the drawing in stored tenths
    kSheetMaxX = 10,
    kSheetMinY = 11,
    kSheetMaxY = 12,
};

constexpr int kStandardRows = 9;  // rows 1-5 floor plans, 6-9 elevation faces

// The sheet preview's user scale: x 130 to 550, y 60 to 355.
constexpr UserScale kSheetUserScale{130, 60, 420, 295};

// "平面1F" … "平面5F", "立面1面" … "立面4面" for rows 1 to 9.
std::string standardRowName(int row);

// The frame of a row on the sheet, in sheet units, width and height exchanged for a turned
// drawing. Standard drawings scale by 2 / scale code (1/50 … 1/200); the detailed plans by
// 100 / the denominator of their list (1/30, 1/50, 1/75, 1/100, 1/150).
struct SheetFrame {
    int width = 0, height = 0;
};
SheetFrame standardFrame(const VbArray<Integer>& sheet, int row, double paperFactor);
SheetFrame detailFrame(const VbArray<Integer>& sheet, int row, double paperFactor);

// PlotList, steps 3 to 6: dimensions the table (0 To 18, 0 To 12) and fills rows 1 to 9 from
// the header records of the set's plan and elevation files (extents, sizes at 1/100 for the
// set's module, present flags), every row at (150, 80), as drawn, 1/100, not placed. A file
// that holds no drawing leaves its rows empty; a file of no records or only its header is
// removed.
void prepareStandardSheet(VbArray<Integer>& sheet, const AppState& drawing);

// HSOutPrep, steps 2 to 7: dimensions the table and fills rows 1 to 5 (floors 1 to 5) from the
// header record of the set's detailed-plan file, every row at (150, 80), as drawn, 1/50, not
// placed. A file of no records or only its header is removed and leaves every floor absent.
void prepareDetailSheet(VbArray<Integer>& sheet, const AppState& drawing);
// "平詳1F" … "平詳5F" for rows 1 to 5.
std::string detailRowName(int row);

// Placing a row: its frame's top-left corner is the cursor less the frame height in y.
void placeRow(VbArray<Integer>& sheet, int row, int orientation, int scale, double cursorX,
              double cursorY, double frameHeight);
// Removes every placed and present standard row whose frame holds the point (bounds
// included); answers how many were removed.
int removeRowsAt(VbArray<Integer>& sheet, double x, double y, double paperFactor);
// The same for the detailed plans' rows 1 to 5 at their scales.
int removeDetailRowsAt(VbArray<Integer>& sheet, double x, double y, double paperFactor);

// A rectangle on the sheet preview in sheet units (y downwards): left < right, top < bottom.
struct SheetRect {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool contains(double x, double y) const {
        return left <= x && x <= right && top <= y && y <= bottom;
    }
};

// Where the cursor goes so that a placement box, given about the cursor (the cursor at 0, 0),
// lies within `area`: the nearest whole-unit point to (x, y), as the placement stores whole
// units. A box wider or taller than the area cannot be kept on it: it lies against the area's
// left or top edge and `fits` is false.
struct KeptPlacement {
    double x = 0, y = 0;
    bool fits = true;
};
KeptPlacement keepBoxOnSheet(const SheetRect& aboutCursor, double x, double y,
                             const SheetRect& area);

// SheetDsp: clears the preview, greys the sheet outside `plotArea` and outlines it when one is
// given, draws every present and placed standard row as a filled box (its frame, or what
// `extent` answers for the row) with its outline and name, then the dotted guide lines of the
// paper's halves and quarters.
void drawStandardSheet(Canvas& c, const VbArray<Integer>& sheet, double paperFactor,
                       const std::function<SheetRect(int row)>& extent = {},
                       const std::optional<SheetRect>& plotArea = {});
// HSSheetDsp's preview: the same for the detailed plans' rows.
void drawDetailSheet(Canvas& c, const VbArray<Integer>& sheet, double paperFactor);

// The drawing list after a redraw: each present and not placed row's name, else empty.
std::array<std::string, kStandardRows> standardDrawingList(const VbArray<Integer>& sheet);

// A guess at the bytes a plot file or DXF.DUM takes for the placed floor plans, for the room
// of the output text at its start: a full sheet writes about 180 bytes a table entry of its
// floors. Room beyond what is written is never touched.
size_t placedPlansOutputGuess(const AppState& drawing, const VbArray<Integer>& sheet);
std::array<std::string, kFloors> detailDrawingList(const VbArray<Integer>& sheet);

}  // namespace brak
