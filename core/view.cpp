// The drawing window's views: whole view, double-size view, zoom window, scrolling, the full
// redisplay and the canvas clear with its grid.
#include "core/view.h"

#include <algorithm>
#include <cmath>

#include "common/steps.h"
#include "common/vb_types.h"

namespace brak {

DrawingWindowState& drawingWindowState(App& app) {
    if (!app.drawingWindow) app.drawingWindow = std::make_shared<DrawingWindowState>();
    return *app.drawingWindow;
}

ClickDispatcher& dispatcher(App& app) {
    return drawingWindowState(app).modes;
}

double Snap48(double v) {
    return static_cast<double>(vb::IDiv(v, 48) * 48);
}

int pictureWidthPixels(const ViewGeometry& g) {
    return std::max(1, static_cast<int>(std::lround(g.picWidth / kTwipsPerPixel)));
}
int pictureHeightPixels(const ViewGeometry& g) {
    return std::max(1, static_cast<int>(std::lround(g.picHeight / kTwipsPerPixel)));
}

namespace {

// The picture's top in the whole view and at the vertical bar's start, just below the toolbar,
// and the width of the vertical bar's holder at the window's right.
constexpr double kPictureTop = 250, kBarHolderWidth = 300;

// The part of the drawing window the picture shows through, in twips.
double viewWidth(const ViewGeometry& g) {
    return g.formWidth - kBarHolderWidth;
}
double viewHeight(const ViewGeometry& g) {
    return g.formHeight - kPictureTop;
}

// A picture larger than its view lies at its start with the bar at 0 and at its end with the
// bar at 100, so that it fills the view wherever the bar stands; a smaller one stays at its
// start.
double scrolledOffset(double picture, double view, int value) {
    return picture > view ? -(picture - view) * value / 100.0 : 0;
}

void horizontalChange(App& app) {
    ViewGeometry& g = drawingWindowState(app).view;
    if (app.s.ViewScale > 0) g.picLeft = scrolledOffset(g.picWidth, viewWidth(g), g.h.value);
}

void verticalChange(App& app) {
    ViewGeometry& g = drawingWindowState(app).view;
    if (app.s.ViewScale > 0)
        g.picTop = kPictureTop + scrolledOffset(g.picHeight, viewHeight(g), g.v.value);
}

// The bar's value that opens a double-size picture a quarter of its length in: a picture
// twice as long as the window so opens with its middle in the window's middle. One that would
// then leave the window's end uncovered lies against that end.
int openingValue(double picture, double view) {
    if (picture <= view) return 0;
    return int(std::lround(100 * std::min(picture / 4, picture - view) / (picture - view)));
}

// The bar's value that brings the point `at` (user units) of a picture showing the window
// [start, start + length] to the view's middle, or as near as the picture's ends allow.
int valueShowing(double picture, double view, double start, double length, double at) {
    if (picture <= view || length <= 0) return 0;
    const double offset = (at - start) / length * picture - view / 2;
    return int(std::lround(100 * std::clamp(offset / (picture - view), 0.0, 1.0)));
}

// The picture where the bars stand.
void placeScrolledPicture(App& app) {
    horizontalChange(app);
    verticalChange(app);
}

// One direction of fillingView: a picture shorter than its view grows to the view's length at
// the same scale, its window growing about its middle, as far as the whole area reaches.
void fillAlong(double& picture, double view, double& start, double& length, double areaStart,
               double areaLength) {
    if (picture <= 0 || picture >= view) return;
    const double perTwip = length / picture;
    const double grown = std::min(std::ceil(view / 48) * 48 * perTwip, areaLength);
    start = std::clamp(start - (grown - length) / 2, areaStart, areaStart + areaLength - grown);
    length = grown;
    picture = grown / perTwip;
}

// The window of a view where the whole area goes on past it: the picture covers the drawing
// window at the view's own scale, showing more of the area, not the window's grey.
UserScale fillingView(ViewGeometry& g, UserScale s) {
    fillAlong(g.picWidth, viewWidth(g), s.left, s.width, kWholeLeft, kWholeWidth);
    fillAlong(g.picHeight, viewHeight(g), s.top, s.height, kWholeTop, kWholeHeight);
    return s;
}

// Min and Max as the scroll bar takes them: a value outside the new range is moved into it,
// which runs the change handler.
void setRange(App& app, ScrollBarModel& bar, int min, int max, void (*change)(App&)) {
    bar.min = min;
    if (bar.value < min) {
        bar.value = min;
        change(app);
    }
    bar.max = max;
    if (bar.value > max) {
        bar.value = max;
        change(app);
    }
}

void setValue(App& app, ScrollBarModel& bar, int value, void (*change)(App&)) {
    value = std::clamp(value, std::min(bar.min, bar.max), std::max(bar.min, bar.max));
    if (value == bar.value) return;
    bar.value = value;
    change(app);
}

// Gives the canvas the picture's size; pointer figures drawn at the old size are forgotten.
void applyPictureSize(App& app) {
    DrawingWindowState& w = drawingWindowState(app);
    if (app.canvas) {
        app.canvas->setPixelSize(pictureWidthPixels(w.view), pictureHeightPixels(w.view));
        forgetPointerFigures(app);
    }
}

void setScale(App& app, const UserScale& s) {
    if (app.canvas) app.canvas->setScale(s);
}

void notifyView(App& app) {
    if (DrawingWindowHost* h = drawingWindowState(app).host) h->viewChanged();
}

}  // namespace

void DspInit(App& app) {
    if (Canvas* c = app.canvas) {
        c->cls();
        forgetPointerFigures(app);
        c->setDrawStyle(DrawStyle::Dot);
        const UserScale sc = c->scale();
        const double L = sc.left, W = sc.width, T = sc.top, H = sc.height;
        // The loop bounds are 16-bit Integers, as the grid loops always were.
        const int y0 = vb::CInt(T), y1 = vb::CInt(T + H), x0 = vb::CInt(L), x1 = vb::CInt(L + W);
        for (int y = y0; y <= y1; y += 48) c->line(L, y, L + W, y, kGridColor);
        for (int x = x0; x <= x1; x += 48) c->line(x, T, x, T + H, kGridColor);
        c->setDrawStyle(DrawStyle::Solid);
    }
    app.s.PickPhase = 0;
    app.s.CrossShown = 0;
}

void ZentaiDsp(App& app) {
    WaitScope wait(app);
    ViewGeometry& g = drawingWindowState(app).view;
    vb::Steps step(app.reporter());
    step([&] { app.s.ViewScale = 0; });
    step([&] {
        g.picWidth = Snap48(g.formWidth - 300);
        g.picHeight = Snap48((g.formWidth - 300) * 0.7);
    });
    step([&] {
        g.picTop = 250;
        g.picLeft = 0;
    });
    step([&] {
        setRange(app, g.v, 0, 0, verticalChange);
        setValue(app, g.v, 0, verticalChange);
        setRange(app, g.h, 0, 0, horizontalChange);
        setValue(app, g.h, 0, horizontalChange);
    });
    step([&] {
        applyPictureSize(app);
        setScale(app, kWholeArea);
    });
    notifyView(app);
}

void Bai2Dsp(App& app) {
    WaitScope wait(app);
    ViewGeometry& g = drawingWindowState(app).view;
    vb::Steps step(app.reporter());
    step([&] { app.s.ViewScale = 2; });
    step([&] {
        g.picWidth = Snap48((g.formWidth - 300) * 2);
        g.picHeight = Snap48((g.formWidth - 300) * 2 * 0.7);
    });
    UserScale window = kWholeArea;
    step([&] { window = fillingView(g, kWholeArea); });
    step([&] {
        setRange(app, g.v, 0, 100, verticalChange);
        setValue(app, g.v, openingValue(g.picHeight, viewHeight(g)), verticalChange);
        setRange(app, g.h, 0, 100, horizontalChange);
        setValue(app, g.h, openingValue(g.picWidth, viewWidth(g)), horizontalChange);
        g.v.largeChange = 100;
        g.h.largeChange = 100;
    });
    step([&] { placeScrolledPicture(app); });
    step([&] {
        applyPictureSize(app);
        setScale(app, window);
    });
    notifyView(app);
}

namespace {

// The least point of the whole area's 48-unit lattice at or before v along one direction.
double latticeFloor(double v, double areaStart) {
    return areaStart + std::floor((v - areaStart) / 48) * 48;
}

double latticeCeil(double v, double areaStart) {
    return areaStart + std::ceil((v - areaStart) / 48) * 48;
}

// One direction of the zoom window: about `length` units about c, its start on the lattice,
// inside [areaStart, areaStart + areaLength]. Where the area allows, the window reaches as far
// before c as after it, so that the picture's middle is c; it may then be shorter than
// `length`, down to half of it (a view's length); nearer the area's edge it runs from there.
void zoomAlong(double c, double length, double areaStart, double areaLength, double& start,
               double& len) {
    const double areaEnd = areaStart + areaLength;
    if (length >= areaLength) {
        start = areaStart;
        len = areaLength;
        return;
    }
    const double from = std::max({latticeFloor(c - length / 2, areaStart), areaStart,
                                  latticeCeil(2 * c - areaEnd, areaStart)});
    if (2 * (c - from) >= length / 2) {
        start = from;
        len = 2 * (c - from);
    } else if (c - areaStart < areaEnd - c) {
        start = areaStart;
        len = length;
    } else {
        start = latticeFloor(areaEnd - length, areaStart);
        len = areaEnd - start;
    }
}

}  // namespace

ZoomView zoomToRectangle(double x1, double y1, double x2, double y2, double viewW, double viewH) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // The rectangle with half a grid step around it fits the view; the deepest zoom shows
    // kZoomDeepest units along the view's longer side, so that a slip of the hand never
    // magnifies without end.
    const double perUnit = std::min({viewW / (x2 - x1 + 48), viewH / (y2 - y1 + 48),
                                     std::max(viewW, viewH) / kZoomDeepest});  // twips a unit
    // The picture reaches a view's length beyond the view each way, for the scroll bars.
    ZoomView z;
    zoomAlong((x1 + x2) / 2, 2 * viewW / perUnit, kWholeLeft, kWholeWidth, z.window.left,
              z.window.width);
    zoomAlong((y1 + y2) / 2, 2 * viewH / perUnit, kWholeTop, kWholeHeight, z.window.top,
              z.window.height);
    // Whole pixels; the scale differs between the directions by less than a pixel over the
    // picture.
    auto twips = [&](double units) {
        return std::max(1.0, std::round(units * perUnit / kTwipsPerPixel)) * kTwipsPerPixel;
    };
    z.picWidth = twips(z.window.width);
    z.picHeight = twips(z.window.height);
    z.wholeArea = z.window.width >= kWholeWidth && z.window.height >= kWholeHeight;
    return z;
}

void KakudaiWin(App& app) {
    WaitScope wait(app);
    AppState& s = app.s;
    ViewGeometry& g = drawingWindowState(app).view;
    vb::Steps step(app.reporter());
    ZoomView z;
    step([&] {
        if (s.PickX(1) > s.CursorX) std::swap(s.PickX(1), s.CursorX);
        if (s.PickY(1) > s.CursorY) std::swap(s.PickY(1), s.CursorY);
    });
    const double dragX = (s.PickX(1) + s.CursorX) / 2.0, dragY = (s.PickY(1) + s.CursorY) / 2.0;
    step([&] {
        z = zoomToRectangle(s.PickX(1), s.PickY(1), s.CursorX, s.CursorY, viewWidth(g),
                            viewHeight(g));
        s.ViewScale = z.wholeArea ? 1 : 2;
        g.picWidth = z.picWidth;
        g.picHeight = z.picHeight;
    });
    step([&] { z.window = fillingView(g, z.window); });
    step([&] {
        setRange(app, g.v, 0, 100, verticalChange);
        setRange(app, g.h, 0, 100, horizontalChange);
        // The rectangle the user dragged over comes to the view's middle, or as near as the
        // area's edge lets it.
        setValue(app, g.h,
                 valueShowing(g.picWidth, viewWidth(g), z.window.left, z.window.width, dragX),
                 horizontalChange);
        setValue(app, g.v,
                 valueShowing(g.picHeight, viewHeight(g), z.window.top, z.window.height, dragY),
                 verticalChange);
        g.h.largeChange = 100;
        g.v.largeChange = 100;
    });
    step([&] { placeScrolledPicture(app); });
    step([&] {
        applyPictureSize(app);
        setScale(app, z.window);
    });
    notifyView(app);
    step([&] { drawingWindowState(app).modes.modeRedraw(app); });
    step([&] { CmdRestore(app); });
}

void ReDsp(App& app) {
    app.s.ViewScale = 0;
    ZentaiDsp(app);
    drawingWindowState(app).modes.modeRedraw(app);
}

void drawingWindowLoad(App& app) {
    DrawingWindowState& w = drawingWindowState(app);
    w.view = ViewGeometry{};
    w.figures.clear();
    w.figuresCanvas = nullptr;
    w.planPicture.reset();  // a new picture shows nothing of the plan yet
    app.s.CloseOk = 0;
    app.s.CanvasOpen = 1;
}

void SakuzOpenView(App& app) {
    app.s.ViewScale = 0;
    Bai2Dsp(app);
}

void keepPlanView(App& app) {
    DrawingWindowState& w = drawingWindowState(app);
    if (!app.canvas || !isPlanMode(app.s.EditMode)) return;
    w.planView =
        DrawingWindowState::KeptView{app.s.FileName, app.s.ViewScale, w.view, app.canvas->scale()};
}

bool restorePlanView(App& app) {
    DrawingWindowState& w = drawingWindowState(app);
    if (!app.canvas || !w.planView || w.planView->set != app.s.FileName) return false;
    const DrawingWindowState::KeptView& kept = *w.planView;
    // A window of another size would show the kept picture cut or with grey beside it.
    if (kept.view.formWidth != w.view.formWidth || kept.view.formHeight != w.view.formHeight)
        return false;
    WaitScope wait(app);
    app.s.ViewScale = kept.viewScale;
    w.view = kept.view;
    applyPictureSize(app);
    setScale(app, kept.scale);
    notifyView(app);
    return true;
}

void wholeViewButton(App& app) {
    if (app.s.InputItem == kItemZoomWindow) CmdRestore(app);
    if (app.s.ViewScale > 0) {
        app.s.ViewScale = 0;
        ZentaiDsp(app);
        drawingWindowState(app).modes.modeRedraw(app);
    }
}

void redisplayButton(App& app) {
    WaitScope wait(app);
    if (app.s.InputItem == kItemZoomWindow) CmdRestore(app);
    drawingWindowState(app).modes.modeRedraw(app);
}

void setHorizontalScroll(App& app, int value) {
    ViewGeometry& g = drawingWindowState(app).view;
    setValue(app, g.h, value, horizontalChange);
    notifyView(app);
}

void setVerticalScroll(App& app, int value) {
    ViewGeometry& g = drawingWindowState(app).view;
    setValue(app, g.v, value, verticalChange);
    notifyView(app);
}

void wheelScroll(App& app, int eighths, bool across, int& rest) {
    constexpr int kNotch = 120, kStep = 10;  // a notch: a tenth of the 0 to 100 range
    rest += eighths;
    const int steps = rest / kNotch;
    rest -= steps * kNotch;
    if (steps == 0) return;
    const ViewGeometry& g = drawingWindowState(app).view;
    const ScrollBarModel& bar = across ? g.h : g.v;
    if (bar.max <= bar.min) return;
    const int value = std::clamp(bar.value - steps * kStep, bar.min, bar.max);
    if (value == bar.value) return;
    if (across)
        setHorizontalScroll(app, value);
    else
        setVerticalScroll(app, value);
}

bool drawingWindowMayClose(App& app) {
    if (app.s.CloseOk != 0) return true;
    vb::Answer a = app.ask({"終了してよろしいですか？", "MorvanePro の終了", vb::Buttons::YesNo,
                            vb::Icon::Question, 2});
    if (a != vb::Answer::Yes) {
        app.s.CloseOk = 0;
        return false;
    }
    app.s.CloseOk = 1;
    app.s.CanvasOpen = 0;
    return true;
}

}  // namespace brak
