// The palette's tools on a canvas.
#include "paint/paint_tools.h"

#include "paint/hatch_tool.h"
#include "paint/placing_tools.h"
#include "paint/selection_tool.h"
#include "paint/stroke_tools.h"

namespace pennwyl {

void installPaintTools(CanvasMouse& m) {
    m.tools[kToolSelect] = std::make_unique<SelectionTool>();
    m.tools[kToolLine] = std::make_unique<StrokeTool>(false);
    m.tools[kToolHatch] = std::make_unique<HatchTool>();
    m.tools[kToolPart] = std::make_unique<PartTool>();
    m.tools[kToolText] = std::make_unique<TextTool>();
    m.tools[kToolEraser] = std::make_unique<StrokeTool>(true);
    m.tools[kToolColorPick] = std::make_unique<ColourPickTool>();
    m.tools[kToolZoomRange] = std::make_unique<ZoomRangeTool>();
}

}  // namespace pennwyl
