// The drag tools: the decorative line (straight line, rectangle, ellipse or free line in the
// line colour), the eraser (free white strokes), the colour pick and the zoom range. A stroke
// goes straight into the picture, or, while a selection exists, onto the overlay over a copy
// of the picture and into the picture only inside the selection at the release.
#pragma once

#include "paint/canvas_mouse.h"

namespace pennwyl {

// Line shapes of the palette's list.
enum LineShape : int { kLineStraight = 0, kLineRectangle = 1, kLineEllipse = 2, kLineFree = 3 };

class StrokeTool : public CanvasTool {
  public:
    explicit StrokeTool(bool eraser) : eraser_(eraser) {}
    void drag(ToolContext& c, const CanvasMouseEvent& e) override;
    void release(ToolContext& c, const CanvasMouseEvent& e) override;
    void paintPreview(QPainter& p, const ToolContext& c) const override;

    // PenSize of the last move or release: the width index 1 to 5, or the eraser's 1, 3 or 5.
    int PenSize = 1;
    int LineShape = kLineStraight;

  private:
    bool eraser_;
    bool dragging_ = false;
};

class ColourPickTool : public CanvasTool {
  public:
    void press(ToolContext& c, const CanvasMouseEvent& e) override;
};

// The most the zoom range enlarges to, in percent.
constexpr double kMaxZoom = 500;

class ZoomRangeTool : public CanvasTool {
  public:
    void drag(ToolContext& c, const CanvasMouseEvent& e) override;
    void release(ToolContext& c, const CanvasMouseEvent& e) override;
    void paintPreview(QPainter& p, const ToolContext& c) const override;

  private:
    bool dragging_ = false;
};

// The zoom a range of `w` × `h` display pixels gives at `zoom` in a client area of `client`
// pixels: the range's longer side spans the client extent plus a margin, at most 500 %.
double zoomForRange(double zoom, double w, double h, QSize client);

}  // namespace pennwyl
