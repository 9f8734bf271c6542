// The tools that place a picture on the overlay: the parts tool (tool 4: a part image or a
// pasted picture floats with a frame of eight handles, dragged by its inside, resized by its
// handles) and the text tool (tool 5: the lettering placed as a selection, dragged by its
// inside). Either is put into the picture, or dropped, from the canvas popup.
#pragma once

#include <QFont>
#include <QImage>
#include <string>

#include "paint/canvas_mouse.h"

namespace pennwyl {

// The part frame's handle under a display position: 1 to 8 a corner or an edge middle (table
// order: top-left, bottom-right, top-right, bottom-left, top, bottom, left, right), 9 the
// inside, 10 anything else.
int partHandleAt(const PaintState& s, QPointF pos);
// The pointer shape of a handle.
int partPointer(int handle);

class PartTool : public CanvasTool {
  public:
    void press(ToolContext& c, const CanvasMouseEvent& e) override;
    void drag(ToolContext& c, const CanvasMouseEvent& e) override;
    void hover(ToolContext& c, const CanvasMouseEvent& e) override;
    void release(ToolContext& c, const CanvasMouseEvent& e) override;
    bool ownsHoverPointer() const override { return true; }
    // BuhinDsp: the frame and its handles while a part floats.
    void paintPreview(QPainter& p, const ToolContext& c) const override;
};

// The text tool's scratch picture: 525 × 500 pixels, white, with the text drawn from its
// top-left corner, lines broken within `limit` (the view's size less a margin).
constexpr int kTextScratchWidth = 525, kTextScratchHeight = 500;
QImage renderText(const std::string& text, const QFont& font, QRgb colour, QSize limit);
// TextIn's placing: the lettering of `scratch` (its pixels that are not white) at the view's
// top-left corner as a rectangular selection, until a click of the text tool beside it brings
// it to the click. False when the scratch holds no lettering.
bool placeText(CanvasModel& m, const QImage& scratch);

class TextTool : public CanvasTool {
  public:
    void press(ToolContext& c, const CanvasMouseEvent& e) override;
    void hover(ToolContext& c, const CanvasMouseEvent& e) override;
    bool ownsHoverPointer() const override { return true; }

    std::string LastText;  // offered again by the next text dialog of this canvas
};

}  // namespace pennwyl
