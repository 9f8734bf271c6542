// The drawing window's views in logic: the picture's place and size inside the window (twips,
// 15 to a pixel), the two scroll bars, the whole view, the double-size view, the zoom window,
// the full redisplay and the canvas clear with its planning grid (DspInit). The window shows
// what these leave; tests run them without one.
#pragma once

#include <QRect>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/canvas.h"
#include "core/click_dispatch.h"
#include "core/main_window_place.h"  // kTwipsPerPixel

namespace brak {

// The whole-area window every view stays inside.
constexpr double kWholeLeft = -976, kWholeTop = -489, kWholeWidth = 2592, kWholeHeight = 1824;
constexpr UserScale kWholeArea{kWholeLeft, kWholeTop, kWholeWidth, kWholeHeight};
constexpr Rgb kGridColor{204, 204, 204};

// A scroll bar as the window's code sees it: assigning a value, or a range that moves the
// value, runs its change handler.
struct ScrollBarModel {
    int min = 0, max = 100, value = 50, largeChange = 100;
};

// Sizes and places in twips.
struct ViewGeometry {
    double formWidth = 9000, formHeight = 6000;                           // the drawing window
    double picLeft = 0, picTop = 240, picWidth = 5775, picHeight = 4335;  // the canvas picture
    ScrollBarModel h, v;
};

// A figure that follows the pointer, drawn with the not-XOR pen and still on the canvas.
struct PointerFigure {
    enum Kind { Line, Box, Circle } kind;
    double x1, y1, x2, y2;  // ends, corners, or centre and radius in x2
    Rgb color;
    enum Role { Cross, Rubber, Fixed } role;
    bool sameShape(const PointerFigure& o) const {
        return kind == o.kind && x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2 &&
               color == o.color;
    }
};

// What the window does for the views: the hourglass and a window that takes no input while a view
// changes, and showing a changed geometry.
class DrawingWindowHost {
  public:
    virtual ~DrawingWindowHost() = default;
    virtual void beginWait() = 0;
    virtual void endWait() = 0;
    virtual void viewChanged() = 0;
    // Whether the window paints the pointer figures over this canvas as it shows it: they are
    // then kept as a list and never drawn into the picture, which holds only the drawing.
    virtual bool paintsPointerFigures(const Canvas* /*canvas*/) const { return false; }
    // A pointer figure came on or went off such a canvas: its pixels are to be shown anew.
    virtual void pointerFigureChanged(const PointerFigure& /*f*/) {}
    // The pixels of this canvas the window shows, with a margin around them; none where the
    // window does not show the canvas in part (the whole picture is drawn).
    virtual QRect seenPart(const Canvas* /*canvas*/) const { return {}; }
};

// Draws a pointer figure with the not-XOR pen (solid, one pixel, whatever the modes left), the
// drawing state apart from the mode as it was: drawn twice, it leaves the picture as it was.
void drawPointerFigure(Canvas& c, const PointerFigure& f);

// The drawing window's state that is not in AppState, one per App.
struct DrawingWindowState {
    ClickDispatcher modes;
    ViewGeometry view;
    DrawingWindowHost* host = nullptr;
    // Pointer figures on `figuresCanvas`, so that they are removed exactly.
    std::vector<PointerFigure> figures;
    const Canvas* figuresCanvas = nullptr;
    // Folders searched for the paint programs after AppDir and before the programs' own one.
    std::vector<std::string> programFolders;
    // List position of the symbols tool window's "画像ｻｲｽﾞ" box, which that window writes
    // (it opens on 1, "1000 X 707").
    int bitmapSizeIndex = 1;
    // What the picture showed after the plan's last redraw of the whole floor, kept by the
    // plan's redraws (render/plan_part_redraw.h) to know when a part of it may be drawn anew.
    std::shared_ptr<void> planPicture;
    // The plan's view when the window last closed in a plan mode (keepPlanView).
    struct KeptView {
        std::string set;
        float viewScale = 0;
        ViewGeometry view;
        UserScale scale;
    };
    std::optional<KeptView> planView;
};

DrawingWindowState& drawingWindowState(App& app);

// The hourglass and a drawing window that takes no input for the length of a view change or a long
// drawing; restored on every way out, also when the error reporter ends the procedure.
class WaitScope {
  public:
    explicit WaitScope(App& app) : host_(drawingWindowState(app).host) {
        if (host_) host_->beginWait();
    }
    ~WaitScope() {
        if (host_) host_->endWait();
    }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

  private:
    DrawingWindowHost* host_;
};

// Snap48: rounded (halves to even), divided by 48 dropping the remainder, times 48.
double Snap48(double v);

// The zoom over a dragged rectangle: the window of the canvas and the picture's size in twips
// for a view of viewW × viewH twips. The rectangle, with half a grid step around it,
// fits the view at one scale for both directions; the picture reaches a view's length beyond
// the view each way (as far as the whole area goes), its window centred on the rectangle's
// middle where the area allows, its left and top edges on the whole area's 48-unit lattice, so
// that the grid and the snap stay on the module grid. `wholeArea`: the window is the whole
// area.
struct ZoomView {
    UserScale window;
    double picWidth = 0, picHeight = 0;
    bool wholeArea = false;
};
constexpr double kZoomDeepest = 96;  // units along the view's longer side at the deepest zoom
ZoomView zoomToRectangle(double x1, double y1, double x2, double y2, double viewW, double viewH);

// FormSakuz.DspInit: clears the canvas, draws the grid, PickPhase and CrossShown 0.
void DspInit(App& app);
// ZentaiDsp, Bai2Dsp, KakudaiWin of the drawing window.
void ZentaiDsp(App& app);
void Bai2Dsp(App& app);
void KakudaiWin(App& app);
// FormSakuz.ReDsp: whole view, then the mode redraw.
void ReDsp(App& app);
// Load of the drawing window: its picture and scroll bars take their design settings again (a
// window closed and opened once more starts as the first one did), CloseOk 0, CanvasOpen 1.
void drawingWindowLoad(App& app);
// SakuzOpen without the placing: the double-size view of a freshly opened window.
void SakuzOpenView(App& app);
// The plan's view as the drawing window closes in a plan mode (its scale, zoom and scroll), and
// that view again when the window opens on the same set's plan at the same size, so that the
// drawing comes back where it was left and a pick lands where the drawing shows. Returns
// whether the view was restored.
void keepPlanView(App& app);
bool restorePlanView(App& app);
// The buttons "全  体" and "再表示".
void wholeViewButton(App& app);
void redisplayButton(App& app);
// A user's scroll to `value`.
void setHorizontalScroll(App& app, int value);
void setVerticalScroll(App& app, int value);
// The mouse wheel over the drawing window: `eighths` of a degree turned (120 a notch, positive
// away from the user) scroll down or up, across with `across` (Shift held, or a sideways
// wheel); a notch moves a tenth of the window. A view that cannot scroll stays; nothing zooms.
// `rest` keeps what part of a notch a fine wheel has turned so far.
void wheelScroll(App& app, int eighths, bool across, int& rest);
// Unload of the drawing window: true when it may close (asks while CloseOk is 0).
bool drawingWindowMayClose(App& app);
// The picture's size in device pixels.
int pictureWidthPixels(const ViewGeometry& g);
int pictureHeightPixels(const ViewGeometry& g);

// Removes every pointer figure from the canvas (the figures of another canvas are dropped).
void erasePointerFigures(App& app);
// Forgets the pointer figures without drawing (the canvas was cleared or re-sized).
void forgetPointerFigures(App& app);

}  // namespace brak
