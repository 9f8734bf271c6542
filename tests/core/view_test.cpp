// The drawing window's views: the opening double-size view, the whole view, the zoom window
// (ordering, squaring, widening, clamping, whole area), scrolling, the grid and the buttons.
#include <gtest/gtest.h>

#include <algorithm>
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

// The part of the area a view of 9000 × 5750 twips shows of the scrolled picture.
UserScale shown(const ViewGeometry& g, const UserScale& s) {
    const double perX = s.width / g.picWidth, perY = s.height / g.picHeight;
    return {s.left - g.picLeft * perX, s.top - (g.picTop - 250) * perY, 9000 * perX, 5750 * perY};
}

// A zoom over the rectangle (x1, y1)–(x2, y2) shows its middle in the view's middle, unless the
// picture's end is in the way, and all of its height (the zoom fits its width to the view).
void expectShowsDrag(const ViewGeometry& g, const UserScale& s, double x1, double y1, double x2,
                     double y2) {
    const UserScale v = shown(g, s);
    EXPECT_LE(v.top, std::min(y1, y2));
    EXPECT_GE(v.top + v.height, std::max(y1, y2));
    if (g.v.value > 0 && g.v.value < 100)
        EXPECT_NEAR(v.top + v.height / 2, (y1 + y2) / 2, v.height / 100);
    if (g.h.value > 0 && g.h.value < 100)
        EXPECT_NEAR(v.left + v.width / 2, (x1 + x2) / 2, v.width / 100);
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

TEST(View, ZoomWindowArithmetic) {
    const UserScale whole = kWholeArea;
    const double r = 8976.0 / 6288.0;  // the whole-view picture of a 9300-twip window
    bool all = false;
    // A small box: widened to 144, doubled, put on the grid.
    expectScale(zoomWindowScale(0, 0, 96, 48, whole, r, all), -64, -9, 288, 288 / r);
    EXPECT_FALSE(all);
    // Narrower than 144 after snapping: the window is 288 wide all the same.
    UserScale narrow = zoomWindowScale(0, 0, 10, 5, whole, r, all);
    EXPECT_NEAR(narrow.width, 288, 1e-9);
    // A box higher than wide becomes square first.
    UserScale tall = zoomWindowScale(0, 0, 48, 480, whole, r, all);
    EXPECT_NEAR(tall.width / tall.height, r, 1e-9);
    EXPECT_GE(tall.width, 480 * 2);
    // Left of −976: moved right, width kept.
    UserScale left = zoomWindowScale(-970, 0, -900, 40, whole, r, all);
    EXPECT_EQ(left.left, -976);
    EXPECT_NEAR(left.width, narrow.width, 1e-9);
    // Right of 1616: moved left to end there.
    UserScale right = zoomWindowScale(1500, 0, 1600, 40, whole, r, all);
    EXPECT_NEAR(right.left + right.width, 1616, 1e-9);
    // Big enough: the whole area.
    expectScale(zoomWindowScale(-900, -400, 500, 100, whole, r, all), -976, -489, 2592, 1824);
    EXPECT_TRUE(all);
}

TEST(View, ZoomFromTheWholeViewDoublesThePictureAndRestoresTheCommand) {
    ViewWorld w;
    ReDsp(w.app);
    const double wholeW = w.geo().picWidth, wholeH = w.geo().picHeight;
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
    w.zoom(96, 48, 0, 0);  // picked from bottom right to top left
    expectScale(w.scale(), -64, -9, 288, 288 / (wholeW / wholeH));
    EXPECT_EQ(w.app.s.ViewScale, 2.0f);
    EXPECT_EQ(w.geo().picWidth, wholeW * 2);
    EXPECT_EQ(w.geo().picHeight, wholeH * 2);
    expectShowsDrag(w.geo(), w.scale(), 96, 48, 0, 0);
    EXPECT_EQ(w.geo().v.max, 100);
    EXPECT_EQ(w.redraws, 1);
    // The interrupted command continues with its first pick.
    EXPECT_EQ(w.app.s.InputItem, 3);
    EXPECT_EQ(w.app.s.PickStyle, kPickLine);
    EXPECT_EQ(w.app.s.PickPhase, 1);
    EXPECT_EQ(w.app.s.PickX(1), 100.0f);

    // A second zoom keeps the picture's size and brings its rectangle into view, also one
    // nearly as high as it is wide, which its zoom window reaches far above.
    for (const UserScale& r : {UserScale{0, 0, 20, 20}, UserScale{-200, -100, 500, 300}}) {
        setHorizontalScroll(w.app, 10);
        w.zoom(r.left, r.top, r.width, r.height);
        EXPECT_EQ(w.geo().picWidth, wholeW * 2);
        expectShowsDrag(w.geo(), w.scale(), r.left, r.top, r.width, r.height);
    }
}

// A window higher than the doubled picture: the double-size view shows the whole area from
// the top (grey below it, where the area ends); a zoomed view goes on over the area at its own
// scale, so the picture fills the window.
TEST(View, AZoomedPictureFillsATallWindowAtItsOwnScale) {
    ViewWorld w;
    w.geo().formHeight = 20000;  // a view 19750 high
    SakuzOpenView(w.app);
    EXPECT_EQ(w.geo().picHeight, Snap48(9000 * 2 * 0.7));
    EXPECT_EQ(w.geo().picTop, 250);
    expectScale(w.scale(), -976, -489, 2592, 1824);

    struct Case {
        double x1, y1, x2, y2;
    };
    for (const Case& c : {Case{96, 48, 0, 0}, Case{-900, -480, -850, -460}}) {
        ReDsp(w.app);
        const double wholeW = w.geo().picWidth, wholeH = w.geo().picHeight;
        bool all = false;
        const UserScale zoomed =
            zoomWindowScale(std::min(c.x1, c.x2), std::min(c.y1, c.y2), std::max(c.x1, c.x2),
                            std::max(c.y1, c.y2), kWholeArea, wholeW / wholeH, all);
        w.zoom(c.x1, c.y1, c.x2, c.y2);
        const ViewGeometry& g = w.geo();
        const UserScale s = w.scale();
        EXPECT_EQ(g.picWidth, wholeW * 2);
        EXPECT_LT(g.picHeight, 19750 + 48) << c.x1;
        EXPECT_LE(g.picTop, 250) << c.x1;
        EXPECT_GE(g.picTop + g.picHeight, 20000) << c.x1;
        // The same units a twip as the zoom window on the doubled picture, inside the area.
        EXPECT_NEAR(s.height / g.picHeight, zoomed.height / (wholeH * 2), 1e-9) << c.x1;
        expectScale({s.left, 0, s.width, 0}, zoomed.left, 0, zoomed.width, 0);
        EXPECT_GE(s.top, kWholeTop) << c.x1;
        EXPECT_LE(s.top + s.height, kWholeTop + kWholeHeight + 1e-9) << c.x1;
        // About the zoom window's middle, unless the area's edge is in the way.
        if (s.top > kWholeTop)
            EXPECT_NEAR(s.top + s.height / 2, zoomed.top + zoomed.height / 2, 1e-9) << c.x1;
        else
            EXPECT_LT(zoomed.top - s.top, s.top + s.height - zoomed.top - zoomed.height);
    }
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
