// The hatch tool (tool 3): a four-cornered hatch area laid over the canvas, reshaped by its
// corners or moved whole, previewed with its lines, and put into the overlay in the hatch
// colour (with its outline when 枠 is ticked) when the popup pastes it.
//
// The corners are kept in RgnPtX/RgnPtY as display positions (0 top-left, 1 top-right,
// 2 bottom-right, 3 bottom-left), so the area keeps its place in the window when the zoom
// changes and moves with the picture when it scrolls.
#pragma once

#include "paint/canvas_mouse.h"
#include "paint/hatch_lines.h"

namespace pennwyl {

// HachInt: the area opens on the selection's bounding rectangle, or at its start place.
void HachInt(PaintState& s, const CanvasModel& m);
// HachIn: the hatch lines (and outline) drawn into the overlay inside the area (and inside
// the selection when there is one), which becomes the selection. ToolState 0 afterwards.
void HachIn(PaintState& s, CanvasModel& m);

HatchCorners hatchCorners(const PaintState& s);
// The handle under a display position: 1 to 4 a corner, 5 inside the area, 0 nothing.
int hatchHandleAt(const PaintState& s, QPointF pos);

class HatchTool : public CanvasTool {
  public:
    void press(ToolContext& c, const CanvasMouseEvent& e) override;
    void drag(ToolContext& c, const CanvasMouseEvent& e) override;
    void hover(ToolContext& c, const CanvasMouseEvent& e) override;
    bool ownsHoverPointer() const override { return true; }
    // HachDsp: the area's frame, its corner markers and the hatch lines, in the inverting pen.
    void paintPreview(QPainter& p, const ToolContext& c) const override;
};

}  // namespace pennwyl
