// The tools of the palette, installed on a canvas's mouse frame.
#pragma once

#include "paint/canvas_mouse.h"

namespace pennwyl {

// The eight tools: selection (also for no tool), line, hatching, parts, text, eraser, colour
// pick and zoom range.
void installPaintTools(CanvasMouse& mouse);

}  // namespace pennwyl
