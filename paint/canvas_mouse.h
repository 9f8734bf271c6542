// The canvas's mouse frame: the busy guard, the right button's popup menus, the drag start
// that several tools share, and the hand-over of each press, move and release to the tool of
// the palette. The tools plug in as CanvasTool objects; their previews (rubber bands, frames)
// are painted over the canvas by paintPreview, never drawn into the picture.
#pragma once

#include <QPainter>
#include <QPointF>
#include <array>
#include <memory>

#include "paint/canvas_model.h"
#include "paint/paint_state.h"

namespace pennwyl {

enum MouseButton : int { kNoButton = 0, kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };
enum ShiftState : int { kShift = 1, kCtrl = 2 };
// Pointer shapes the frame and the tools ask for.
enum Pointer : int {
    kPointerDefault = 0,
    kPointerCross = 2,
    kPointerMove = 5,
    kPointerSizeNESW = 6,  // diagonal, top-right to bottom-left
    kPointerSizeNS = 7,
    kPointerSizeNWSE = 8,  // diagonal, top-left to bottom-right
    kPointerSizeWE = 9,
    kPointerWait = 11,
};

struct CanvasMouseEvent {
    int button = kNoButton;  // press and release: the button; move: the buttons held
    int shift = 0;
    QPointF pos;  // display position on the canvas
};

// What the frame and the tools ask of the canvas window.
class CanvasHost {
  public:
    virtual ~CanvasHost() = default;
    virtual bool pointerIsWait() const = 0;  // the screen's or the canvas's hourglass
    virtual void setPointer(int shape) = 0;
    virtual bool protectAreaChecked() const = 0;  // 保護領域
    virtual void showSelectionPopup() = 0;        // ppmenu
    virtual void showViewPopup() = 0;             // ppmenu8
    virtual void DspRst() = 0;                    // redisplay
    virtual void repaint() = 0;                   // repaint without a redisplay
    // The palette shows the state again (保護領域, the picked colour).
    virtual void paletteChanged() {}
    // The zoom or the offsets changed: the scroll bars, the View menu and the status strip
    // follow (the caller redisplays).
    virtual void viewChanged() {}
    // The canvas window's client size in pixels.
    virtual QSize clientSize() const { return {}; }
};

struct ToolContext {
    PaintState& s;
    CanvasModel& canvas;
    CanvasHost& host;
};

// Whether a display position lies inside the picture's selected region.
bool insideSelection(const ToolContext& c, QPointF display);

// One tool of the palette. Every handler is optional.
class CanvasTool {
  public:
    virtual ~CanvasTool() = default;
    virtual void press(ToolContext&, const CanvasMouseEvent&) {}
    virtual void drag(ToolContext&, const CanvasMouseEvent&) {}   // moved with a button held
    virtual void hover(ToolContext&, const CanvasMouseEvent&) {}  // moved with no button
    virtual void release(ToolContext&, const CanvasMouseEvent&) {}
    // The right button of the selection tool closes a polygon being entered.
    virtual void closePolygon(ToolContext&) {}
    // Whether the hover branch sets the pointer itself (else the frame shows the cross).
    virtual bool ownsHoverPointer() const { return false; }
    // Overlay previews in display coordinates, painted after the picture and the overlay.
    virtual void paintPreview(QPainter&, const ToolContext&) const {}
};

class CanvasMouse {
  public:
    // The tool for each CurTool value; the selection tool also serves CurTool 0.
    std::array<std::unique_ptr<CanvasTool>, 9> tools;

    void press(ToolContext& c, const CanvasMouseEvent& e);
    void move(ToolContext& c, const CanvasMouseEvent& e);
    void release(ToolContext& c, const CanvasMouseEvent& e);
    void paintPreview(QPainter& p, const ToolContext& c) const;

  private:
    CanvasTool* tool(int curTool) const;
    CanvasTool* selection() const { return tool(kToolSelect); }
    void dragStart(ToolContext& c, const CanvasMouseEvent& e);
};

}  // namespace pennwyl
