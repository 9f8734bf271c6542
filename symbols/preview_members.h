// The shape drawers of the registered-symbol picker's preview boxes. Every plan element kind is
// drawn by the plan shape drawers of the drawing window (render/shapes.h); only the sliding door
// is drawn differently in the preview: its axis line, and its panel ticks on oblique doors only,
// without the opening mark and the rain-shutter box.
#pragma once

#include "core/canvas.h"

namespace brak {

// Sliding door (2) of the preview: the axis line from w along to L - w along; an oblique door
// also gets its panel count - 1 ticks across the axis (from -8 to 8 across) at i·L/panels.
void PreviewSlidingDoor(Canvas& c, double x1, double y1, double x2, double y2, int attribute,
                        double w, int colour);

// One plan symbol row in the preview, by its code: the element kind (code Mod 100) 1 … 18
// through its drawer in the preview's colours (the bay-window variant, hundreds digit 3, in
// cyan), 19 a black line, any other code nothing. Sized columns (12 … 17) take `attribute`
// as their size and 0 as the second size. Coordinates in drawing units.
void drawPreviewMember(Canvas& c, int code, double x1, double y1, double x2, double y2,
                       int attribute, double w, int moduleMm);

}  // namespace brak
