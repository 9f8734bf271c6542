// The range-selection tool (tool 1, and every press with no tool chosen): rectangles,
// ellipses and freehand outlines marked by a drag, polygons one vertex a press, and the
// automatic area of one colour; a finished selection lifted, dragged and dropped; polygons cut
// out of the selection while 保護領域 is ticked. The lifted copy of any tool (a text, a part, a
// pasted picture) is dragged and dropped here too.
#pragma once

#include <QPointF>
#include <vector>

#include "paint/canvas_mouse.h"

namespace pennwyl {

// SelShape values.
enum SelectionShape : int {
    kShapeRectangle = 1,
    kShapeEllipse = 2,
    kShapePolygon = 3,
    kShapeFreehand = 4,
    kShapeAutomatic = 5,
};

// The polygon point list keeps at most this many points; the next press closes it.
constexpr int kMaxPolygonPoints = 255;

class SelectionTool : public CanvasTool {
  public:
    void press(ToolContext& c, const CanvasMouseEvent& e) override;
    void drag(ToolContext& c, const CanvasMouseEvent& e) override;
    void hover(ToolContext& c, const CanvasMouseEvent& e) override;
    void release(ToolContext& c, const CanvasMouseEvent& e) override;
    void closePolygon(ToolContext& c) override;
    void paintPreview(QPainter& p, const ToolContext& c) const override;

    // PolygonSize := 0 (a palette click leaving the tool).
    void dropPolygon() { polygon_.clear(); }
    int PolygonSize() const { return int(polygon_.size()); }

  private:
    void addVertex(ToolContext& c, QPointF pos);
    void finishPolygon(ToolContext& c, bool cutOut);

    int marking_ = 0;                // the shape being marked by a drag; 0 none
    QPointF markStart_, markEnd_;    // display positions
    std::vector<QPointF> freehand_;  // display positions of the traced outline
    std::vector<QPointF> polygon_;   // picture positions, one pixel right of and below the presses
};

}  // namespace pennwyl
