// The hatch line generator: the segments of the seven hatch kinds inside a four-cornered area,
// from the two line counts of the palette. The hatch tool draws them as its preview and into
// the overlay; the palette and the hatch picker draw their samples with them.
#pragma once

#include <QLineF>
#include <QPointF>
#include <array>
#include <string>
#include <vector>

namespace pennwyl {

// The hatch kinds (HachKind).
enum HatchKind : int {
    kHatchHorizontal = 0,
    kHatchVertical = 1,
    kHatchGrid = 2,
    kHatchBrick = 3,
    kHatchFalling = 4,  // diagonals falling to the right
    kHatchRising = 5,   // diagonals rising to the right
    kHatchCrossed = 6,
};

// The corners of the area: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
using HatchCorners = std::array<QPointF, 4>;

// A line count from its box text: N − 1 where N is n + 1 rounded half to even and n the text's
// leading number (none counts as 0): "2.5" gives 3, "1.5" gives 1. A negative count is 0.
int hatchLineCount(const std::string& text);

// The segments of `kind` with `rows` horizontal and `columns` vertical lines, in drawing order.
std::vector<QLineF> HachSet(const HatchCorners& corners, int kind, int rows, int columns);

}  // namespace pennwyl
