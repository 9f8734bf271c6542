// The drawing window's views: the opening double-size view, the whole view, the zoom window
// (ordering, squaring, widening, clamping, whole area), scrolling, the grid and the buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/view.h"
#include "support/test_app.h"

using namespace brak;

namespace {

struct ViewWorld : testing_support::TestApp {
    int redraws = 0;
    ViewWorld() {
        app.s.EditMode = kModePlan;
        dispatcher(app).setRedraw(kModePlan, [this](App& a) {
            ++redraws;
            DspInit(a);
        });
        geo().formWidth = 9300;  // a window of 9300 twips: 9000 usable
        geo().formHeight = 6000;
    }
    ViewGeometry& geo() { return drawingWindowState(app).view; }
    UserScale scale() { return canvas.scale(); }
    void zoom(double x1, double y1, double x2, double y2) {
        app.s.PickX(1) = float(x1);
        app.s.PickY(1) = float(y1);
        app.s.CursorX = float(x2);
        app.s.CursorY = float(y2);
        KakudaiWin(app);
    }
};

// The bar's value that opens a picture of `picture` twips a quarter of its length in, in a view
// of `view` twips, and where the picture then lies: each bar step moves it a hundredth of the
// length it has to move.
int quarterInValue(double picture, double view) {
    return int(std::lround(100 * (picture / 4) / (picture - view)));
}
double quarterIn(double picture, double view) {
    return -(picture - view) * quarterInValue(picture, view) / 100;
}

// The part of the area the view shows of the scrolled picture: below the picture's top at the
// bar's start (250 twips) and left of the vertical bar's holder (300 twips).
UserScale shown(const ViewGeometry& g, const UserScale& s) {
    const double perX = s.width / g.picWidth, perY = s.height / g.picHeight;
    return {s.left - g.picLeft * perX, s.top - (g.picTop - 250) * perY, (g.formWidth - 300) * perX,
            (g.formHeight - 250) * perY};
}

bool onLattice(double v, double origin) {
    const double steps = (v - origin) / 48;
    return std::fabs(steps - std::round(steps)) < 1e-9;
}

void expectScale(const UserScale& s, double l, double t, double w, double h) {
    EXPECT_NEAR(s.left, l, 1e-6);
    EXPECT_NEAR(s.top, t, 1e-6);
    EXPECT_NEAR(s.width, w, 1e-6);
    EXPECT_NEAR(s.height, h, 1e-6);
}

TEST(View, Snap48RoundsThenDropsTheRemainder) {
    EXPECT_EQ(Snap48(47.4), 48 * 0 + 0);
    EXPECT_EQ(Snap48(47.6), 48);
    EXPECT_EQ(Snap48(95.5), 96);    // 95.5 rounds to 96 (even)
    EXPECT_EQ(Snap48(94.5), 48);    // 94.5 rounds to 94
    EXPECT_EQ(Snap48(-47.6), -48);  // towards zero after rounding
    EXPECT_EQ(Snap48(-47.4), 0);
}

TEST(View, OpeningShowsTheDoubleSizeViewAQuarterIn) {
    // Main window 11080 wide: the drawing window gets 11080 − 1780 = 9300.
    ViewWorld w;
    SakuzOpenView(w.app);
    EXPECT_EQ(w.app.s.ViewScale, 2.0f);
    EXPECT_EQ(w.geo().picWidth, Snap48((11080 - 1780 - 300) * 2.0));
    EXPECT_EQ(w.geo().picHeight, Snap48(9000 * 2 * 0.7));
    // The view is 9300 − 300 wide and 6000 − 250 high.
    EXPECT_EQ(w.geo().picLeft, -w.geo().picWidth / 4);
    EXPECT_EQ(w.geo().h.value, 50);
    EXPECT_EQ(w.geo().v.value, quarterInValue(w.geo().picHeight, 5750));
    EXPECT_EQ(w.geo().picTop, 250 + quarterIn(w.geo().picHeight, 5750));
    EXPECT_NEAR(w.geo().picTop, 250 - w.geo().picHeight / 4, w.geo().picHeight / 200);
    EXPECT_EQ(w.canvas.pixelWidth(), 1200);
    expectScale(w.scale(), -976, -489, 2592, 1824);
    EXPECT_EQ(w.geo().h.max, 100);
}

TEST(View, WholeViewFollowsTheWidthAndLocksTheBars) {
    ViewWorld w;
    SakuzOpenView(w.app);
    ZentaiDsp(w.app);
    EXPECT_EQ(w.app.s.ViewScale, 0.0f);
    EXPECT_EQ(w.geo().picWidth, 8976);  // 9000 / 48 drops its remainder
    EXPECT_EQ(w.geo().picHeight, Snap48(6300));
    EXPECT_EQ(w.geo().picTop, 250);
    EXPECT_EQ(w.geo().picLeft, 0);
    for (const ScrollBarModel* b : {&w.geo().h, &w.geo().v}) {
        EXPECT_EQ(b->min, 0);
        EXPECT_EQ(b->max, 0);
        EXPECT_EQ(b->value, 0);
    }
    expectScale(w.scale(), -976, -489, 2592, 1824);
    // Scrolling does nothing in the whole view.
    setHorizontalScroll(w.app, 30);
    EXPECT_EQ(w.geo().picLeft, 0);
    // Back to double size: a quarter in again, whether the bars' change handlers ran or not.
    Bai2Dsp(w.app);
    EXPECT_EQ(w.geo().picTop, 250 + quarterIn(w.geo().picHeight, 5750));
    EXPECT_EQ(w.geo().picLeft, quarterIn(w.geo().picWidth, 9000));
}

TEST(View, AWindowOpenedAgainStartsAsTheFirstOneDid) {
    // The whole view leaves the bars at 0; a window closed then and loaded again opens its
    // double-size view where the first one was.
    ViewWorld w;
    drawingWindowLoad(w.app);
    w.geo().formWidth = 9300;
    SakuzOpenView(w.app);
    const ViewGeometry first = w.geo();
    wholeViewButton(w.app);
    EXPECT_EQ(w.geo().v.value, 0);
    w.app.s.CloseOk = 1;
    ASSERT_TRUE(drawingWindowMayClose(w.app));
    drawingWindowLoad(w.app);
    EXPECT_EQ(w.app.s.CanvasOpen, 1);
    EXPECT_EQ(w.app.s.CloseOk, 0);
    w.geo().formWidth = 9300;
    SakuzOpenView(w.app);
    EXPECT_EQ(w.geo().picTop, first.picTop);
    EXPECT_EQ(w.geo().picLeft, first.picLeft);
    EXPECT_EQ(w.geo().v.value, first.v.value);
}

TEST(View, ScrollingMovesTheZoomedPicture) {
    ViewWorld w;
    SakuzOpenView(w.app);
    // At each bar's end the picture's end meets the window's: no grey in between.
    setHorizontalScroll(w.app, 100);
    EXPECT_EQ(w.geo().picLeft + w.geo().picWidth, 9000);
    setHorizontalScroll(w.app, 0);
    EXPECT_EQ(w.geo().picLeft, 0);
    setVerticalScroll(w.app, 0);
    EXPECT_EQ(w.geo().picTop, 250);
    setVerticalScroll(w.app, 100);
    EXPECT_EQ(w.geo().picTop + w.geo().picHeight, 6000);
}

// A zoom shows the whole rectangle dragged over, its middle in the view's middle, at the scale
// that fits it, in views of every shape, from the whole view, the double-size view or a zoom;
// the window's left and top stay on the whole area's lattice.
TEST(View, AZoomShowsTheWholeRectangleInTheMiddleAtTheScaleThatFitsIt) {
    struct Size {
        double w, h;              // the drawing window, twips
    } sizes[] = {{9300, 6000},    // the tests' usual window
                 {7970, 7290},    // the drawing window of a 650 × 713 main window
                 {15500, 8100},   // 1152 × 720
                 {24140, 12690},  // 1728 × 972
                 {6000, 14000}};  // taller than wide
    struct Rect {
        double x1, y1, x2, y2;
    } rects[] = {{96, 48, 0, 0},            // small, picked from bottom right to top left
                 {-700, -300, 900, 600},    // round a whole house
                 {0, 0, 48, 480},           // tall and narrow
                 {-960, -480, -816, -384},  // against the area's top left corner
                 {1400, 1100, 1600, 1300}};
    for (const Size& size : sizes)
        for (int start = 0; start < 3; ++start)
            for (const Rect& r : rects) {
                SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << " from view " << start
                                                << " rect " << r.x1 << "," << r.y1);
                ViewWorld w;
                w.geo().formWidth = size.w;
                w.geo().formHeight = size.h;
                if (start == 0) ReDsp(w.app);
                if (start == 1) SakuzOpenView(w.app);
                if (start == 2) {
                    ReDsp(w.app);
                    w.zoom(-100, -100, 300, 200);
                    setHorizontalScroll(w.app, 10);
                }
                w.zoom(r.x1, r.y1, r.x2, r.y2);
                const ViewGeometry& g = w.geo();
                const UserScale s = w.scale();
                EXPECT_GT(w.app.s.ViewScale, 0.0f);
                EXPECT_TRUE(onLattice(s.left, kWholeLeft)) << s.left;
                EXPECT_TRUE(onLattice(s.top, kWholeTop)) << s.top;
                EXPECT_GE(s.left, kWholeLeft);
                EXPECT_GE(s.top, kWholeTop);
                EXPECT_LE(s.left + s.width, kWholeLeft + kWholeWidth + 1e-9);
                EXPECT_LE(s.top + s.height, kWholeTop + kWholeHeight + 1e-9);
                // One scale for both directions, to within a pixel over the picture.
                EXPECT_NEAR(g.picWidth / s.width, g.picHeight / s.height,
                            15 / std::min(s.width, s.height));
                // The whole rectangle in view, at the scale that fits it with half a grid step
                // around it, or at the deepest zoom.
                const UserScale v = shown(g, s);
                const double x1 = std::min(r.x1, r.x2), x2 = std::max(r.x1, r.x2);
                const double y1 = std::min(r.y1, r.y2), y2 = std::max(r.y1, r.y2);
                EXPECT_LE(v.left, x1);
                EXPECT_GE(v.left + v.width, x2);
                EXPECT_LE(v.top, y1);
                EXPECT_GE(v.top + v.height, y2);
                const double fit = std::max({(x2 - x1 + 48) / v.width, (y2 - y1 + 48) / v.height,
                                             kZoomDeepest / std::max(v.width, v.height)});
                EXPECT_NEAR(fit, 1, 0.01);
                // Its middle in the view's middle within three pixels, unless the area's edge
                // is in the way.
                const double pixel = 15 * s.width / g.picWidth;  // units a pixel
                const double right = kWholeLeft + kWholeWidth, bottom = kWholeTop + kWholeHeight;
                if (v.left > kWholeLeft && v.left + v.width < right) {
                    EXPECT_NEAR(v.left + v.width / 2, (x1 + x2) / 2, 3 * pixel);
                }
                if (v.top > kWholeTop && v.top + v.height < bottom) {
                    EXPECT_NEAR(v.top + v.height / 2, (y1 + y2) / 2, 3 * pixel);
                }
                // The picture covers the view, unless the whole area's length is in it.
                if (s.width < kWholeWidth) {
                    EXPECT_LE(g.picLeft, 0);
                    EXPECT_GE(g.picLeft + g.picWidth, g.formWidth - 300);
                }
                if (s.height < kWholeHeight) {
                    EXPECT_LE(g.picTop, 250);
                    EXPECT_GE(g.picTop + g.picHeight, g.formHeight);
                }
            }
}

TEST(View, AZoomRedrawsOnceAndGivesTheInterruptedCommandBack) {
    ViewWorld w;
    ReDsp(w.app);
    // A line command half-way, interrupted by the zoom command.
    w.app.s.InputItem = 3;
    w.app.s.PickStyle = kPickLine;
    w.app.s.PickPhase = 1;
    w.app.s.PickX(1) = 100;
    w.app.s.PickY(1) = 200;
    zoomCommand(w.app);
    EXPECT_EQ(w.app.s.InputItem, kItemZoomWindow);
    EXPECT_EQ(w.app.s.PitchIndex, 0);
    w.redraws = 0;
    w.zoom(96, 48, 0, 0);
    EXPECT_EQ(w.geo().v.max, 100);
    EXPECT_EQ(w.redraws, 1);
    // The interrupted command continues with its first pick.
    EXPECT_EQ(w.app.s.InputItem, 3);
    EXPECT_EQ(w.app.s.PickStyle, kPickLine);
    EXPECT_EQ(w.app.s.PickPhase, 1);
    EXPECT_EQ(w.app.s.PickX(1), 100.0f);
}

TEST(View, ZoomToTheWholeAreaAndBackWithTheWholeButton) {
    ViewWorld w;
    ReDsp(w.app);
    w.zoom(-900, -400, 1500, 1000);
    EXPECT_EQ(w.app.s.ViewScale, 1.0f);
    expectScale(w.scale(), -976, -489, 2592, 1824);
    w.redraws = 0;
    wholeViewButton(w.app);
    EXPECT_EQ(w.app.s.ViewScale, 0.0f);
    EXPECT_EQ(w.geo().picTop, 250);
    EXPECT_EQ(w.redraws, 1);
    // In the whole view the button does nothing.
    wholeViewButton(w.app);
    EXPECT_EQ(w.redraws, 1);
}

TEST(View, ButtonsGiveAWaitingZoomCommandBack) {
    ViewWorld w;
    ReDsp(w.app);
    w.app.s.InputItem = 7;
    w.app.s.PickStyle = kPickRect;
    zoomCommand(w.app);
    ASSERT_EQ(w.app.s.InputItem, kItemZoomWindow);
    w.redraws = 0;
    redisplayButton(w.app);
    EXPECT_EQ(w.app.s.InputItem, 7);
    EXPECT_EQ(w.redraws, 1);
    zoomCommand(w.app);
    wholeViewButton(w.app);
    EXPECT_EQ(w.app.s.InputItem, 7);
}

TEST(View, DspInitClearsAndDrawsTheGridEvery48Units) {
    ViewWorld w;
    ZentaiDsp(w.app);
    w.app.s.PickPhase = 3;
    w.app.s.CrossShown = 1;
    w.canvas.clear();
    DspInit(w.app);
    int horizontal = 0, vertical = 0;
    ASSERT_EQ(w.canvas.calls.front(), "cls");
    for (const std::string& c : w.canvas.calls) {
        double x1, y1, x2, y2;
        if (std::sscanf(c.c_str(), "line %lf %lf %lf %lf #cccccc dot", &x1, &y1, &x2, &y2) != 4)
            continue;
        if (y1 == y2 && x1 == -976 && x2 == 1616) ++horizontal;
        if (x1 == x2 && y1 == -489 && y2 == 1335) ++vertical;
    }
    EXPECT_EQ(horizontal, 39);
    EXPECT_EQ(vertical, 55);
    EXPECT_EQ(w.canvas.calls[1], "line -976 -489 1616 -489 #cccccc dot");
    EXPECT_EQ(w.canvas.calls.back(), "line 1616 -489 1616 1335 #cccccc dot");
    EXPECT_EQ(w.canvas.drawStyle(), DrawStyle::Solid);
    EXPECT_EQ(w.app.s.PickPhase, 0);
    EXPECT_EQ(w.app.s.CrossShown, 0);
}

TEST(View, ClosingAsksWhileCloseOkIsZero) {
    ViewWorld w;
    w.app.s.CloseOk = 0;
    w.app.s.CanvasOpen = 1;
    w.fakes.messages.answers = {vb::Answer::No};
    EXPECT_FALSE(drawingWindowMayClose(w.app));
    EXPECT_EQ(w.app.s.CanvasOpen, 1);
    ASSERT_EQ(w.fakes.messages.shown.size(), 1u);
    EXPECT_EQ(w.fakes.messages.shown[0].text, "終了してよろしいですか？");
    EXPECT_EQ(w.fakes.messages.shown[0].title, "MorvanePro の終了");
    EXPECT_EQ(w.fakes.messages.shown[0].defaultButton, 2);
    EXPECT_EQ(w.fakes.messages.beeps, 1);
    w.fakes.messages.answers = {vb::Answer::Yes};
    EXPECT_TRUE(drawingWindowMayClose(w.app));
    EXPECT_EQ(w.app.s.CloseOk, 1);
    EXPECT_EQ(w.app.s.CanvasOpen, 0);
    EXPECT_TRUE(drawingWindowMayClose(w.app));  // CloseOk 1: no question
    EXPECT_EQ(w.fakes.messages.shown.size(), 2u);
}

}  // namespace
