// The palette's tools driven through the canvas's mouse frame: strokes and their width at the
// zoom, the selection shapes and the protect area, the zoom range, the colour pick, the hatch
// area and the part frame, and the placing of a text.
#include <gtest/gtest.h>

#include "paint/hatch_tool.h"
#include "paint/placing_tools.h"
#include "paint/selection_commands.h"
#include "paint/selection_tool.h"
#include "paint/stroke_tools.h"
#include "paint/tool_drawing.h"
#include "paint_fixture.h"

using namespace painttest;

namespace {

const QRgb kPenRed = qRgb(255, 0, 0);

// The rows of column `x` in the colour.
int columnRun(const Canvas& t, int x, QRgb colour) {
    return countOf(t.m.LeadS.bitmap.pixels, colour, QRect(x, 0, 1, t.m.bitmapSize().height()));
}

SelectionTool& selection(Canvas& t) {
    return *dynamic_cast<SelectionTool*>(t.mouse.tools[kToolSelect].get());
}

}  // namespace

TEST(Strokes, PenWidthFollowsTheZoomRule) {
    // Width button 3 draws 3 pixels in the picture at 100 % and at 200 %; below 50 % the
    // thinnest line.
    EXPECT_EQ(strokeWidthPixels(3, 100), 3);
    EXPECT_EQ(strokeWidthPixels(3, 200), 3);
    EXPECT_EQ(strokeWidthPixels(3, 40), 1);
    EXPECT_EQ(zoomFactor(40), 0);
    EXPECT_EQ(zoomFactor(149), 1);
    EXPECT_EQ(zoomFactor(150), 2);
    EXPECT_EQ(zoomFactor(250), 3);
    for (double zoom : {100.0, 200.0}) {
        Canvas t(60, 40);
        t.s.CurTool = kToolLine;
        t.s.palette.lineWidth = 2;  // the third width picture
        t.s.palette.colors[0] = kBlack;
        t.m.view.zoom = zoom;
        const double k = zoom / 100;
        t.drag({10 * k, 20 * k}, {50 * k, 20 * k});
        EXPECT_EQ(columnRun(t, 30, kBlack), 3) << zoom;
        EXPECT_TRUE(t.s.UndoEnabled);
    }
}

TEST(Strokes, InsideASelectionTheStrokeReachesThePictureOnlyThere) {
    Canvas t(60, 40);
    t.s.CurTool = kToolLine;
    t.s.palette.colors[0] = kBlack;
    setSelection(t.m, Region::rectangle(QRect(20, 0, 20, 40)));
    t.drag({5, 10}, {55, 10});
    EXPECT_EQ(t.picture(25, 10), kBlack);
    EXPECT_EQ(t.picture(10, 10), kWhite);
    EXPECT_EQ(t.picture(45, 10), kWhite);
    EXPECT_EQ(countOf(t.m.LEAD1.bitmap.pixels, kWhite), 60 * 40);
    EXPECT_GT(t.host.redisplays, 0);
}

TEST(Strokes, FreeLineAndEraserTakeTheUndoCopyAtThePress) {
    Canvas t(40, 40);
    t.s.CurTool = kToolLine;
    t.s.palette.lineShape = kLineFree;
    t.s.palette.colors[0] = kPenRed;
    t.press({5, 5});
    EXPECT_TRUE(t.s.UndoEnabled);
    t.release({5, 5});  // no move: nothing drawn
    EXPECT_EQ(countOf(t.m.LeadS.bitmap.pixels, kPenRed), 0);
    t.press({5, 5});
    t.move({30, 5});
    EXPECT_EQ(t.picture(20, 5), kPenRed);  // the segment is in the picture during the drag
    t.release({30, 5});
    t.s.CurTool = kToolEraser;
    t.s.palette.eraserSize = 2;  // 5 pixels
    t.m.view.zoom = 200;
    t.press({2 * 10, 2 * 5});
    t.move({2 * 25, 2 * 5});
    t.release({2 * 25, 2 * 5});
    EXPECT_EQ(t.picture(20, 5), kWhite);
    EXPECT_EQ(t.picture(28, 5), kPenRed);
    ASSERT_TRUE(t.m.DatRest());  // the whole stroke at once
    EXPECT_EQ(t.picture(20, 5), kPenRed);
}

TEST(Strokes, OtherButtonsDrawNothing) {
    Canvas t(40, 40);
    t.s.CurTool = kToolLine;
    t.press({5, 5}, kLeftButton);
    t.move({30, 30}, kRightButton);
    const int before = t.host.redisplays;
    t.release({30, 30}, kRightButton);
    EXPECT_EQ(t.host.redisplays, before + 1);
    EXPECT_EQ(countOf(t.m.LeadS.bitmap.pixels, kWhite), 40 * 40);
}

TEST(Selection, ShapesMarkedByADrag) {
    Canvas t(100, 100);
    t.s.SelShape = kShapeRectangle;
    t.drag({10, 20}, {60, 40});
    EXPECT_EQ(t.m.LEAD1.region.bounds(), QRect(10, 20, 50, 20));
    EXPECT_EQ(t.m.LEAD1.RgnFrameType, 2);
    EXPECT_TRUE(t.s.palette.protectAreaEnabled);
    t.s.SelShape = kShapeEllipse;
    t.drag({70, 70}, {10, 10});  // dragged up and left
    EXPECT_EQ(t.m.LEAD1.region, Region::ellipse(QRect(10, 10, 60, 60)));
    t.s.SelShape = kShapeFreehand;
    t.press({10, 10});
    t.move({50, 10});
    t.move({50, 50});
    t.release({10, 50});
    EXPECT_EQ(t.m.LEAD1.region.bounds(), QRect(10, 10, 40, 40));
    // A click without a drag makes no selection.
    t.s.SelShape = kShapeRectangle;
    t.drag({5, 5}, {5, 5});
    EXPECT_FALSE(t.m.LEAD1.hasRgn());
}

TEST(Selection, APressInsideLiftsItAndShiftStartsANewOne) {
    Canvas t(100, 100);
    t.s.SelShape = kShapeRectangle;
    t.drag({10, 10}, {30, 30});
    t.m.LEAD1.bitmap.pixels.setPixel(15, 15, kPenRed);
    t.press({15, 15});
    EXPECT_TRUE(t.m.MovingSel);
    t.move({65, 15});
    t.release({65, 15});
    EXPECT_EQ(t.m.LEAD1.region.bounds(), QRect(60, 10, 20, 20));
    EXPECT_EQ(t.overlay(65, 15), kPenRed);
    t.press({65, 15}, kLeftButton, kShift);
    EXPECT_FALSE(t.m.MovingSel);
    EXPECT_FALSE(t.m.LEAD1.hasRgn());
}

TEST(Selection, PolygonPointsAndTheirClosing) {
    Canvas t(100, 100);
    t.s.SelShape = kShapePolygon;
    // One point: the right button only discards it.
    t.press({10, 10});
    ASSERT_EQ(selection(t).PolygonSize(), 1);
    t.press({0, 0}, kRightButton);
    EXPECT_EQ(selection(t).PolygonSize(), 0);
    EXPECT_FALSE(t.m.LEAD1.hasRgn());
    // A triangle closed by the right button; the same pixel twice adds nothing.
    t.press({10, 10});
    t.press({60, 10});
    t.press({60, 10});
    t.press({60, 60});
    EXPECT_EQ(selection(t).PolygonSize(), 3);
    t.press({0, 0}, kRightButton);
    EXPECT_TRUE(t.m.LEAD1.hasRgn());
    EXPECT_TRUE(t.m.LEAD1.region.contains(50, 20));
    EXPECT_FALSE(t.m.LEAD1.region.contains(15, 50));
    // A left press closes from the fourth point on, on the stored first vertex (one pixel
    // right of and below the first press).
    t.press({80, 80}, kLeftButton, kShift);
    t.press({90, 80});
    t.press({11, 11});  // the third point, on the first vertex: not closed yet
    EXPECT_EQ(selection(t).PolygonSize(), 3);
    t.press({90, 90});
    t.press({81, 81});
    EXPECT_EQ(selection(t).PolygonSize(), 0);
    EXPECT_TRUE(t.m.LEAD1.hasRgn());
}

TEST(Selection, TheTwoHundredFiftySixthPointClosesThePolygon) {
    Canvas t(600, 600);
    t.s.SelShape = kShapePolygon;
    for (int i = 0; i < kMaxPolygonPoints; ++i) t.press({10.0 + i * 2, 10.0 + (i % 2) * 300});
    EXPECT_EQ(selection(t).PolygonSize(), kMaxPolygonPoints);
    t.press({500, 500});
    EXPECT_EQ(selection(t).PolygonSize(), 0);
    EXPECT_TRUE(t.m.LEAD1.hasRgn());
}

TEST(Selection, TheProtectAreaCutsPolygonsOutOfTheSelection) {
    Canvas t(100, 100);
    t.s.SelShape = kShapeRectangle;
    t.drag({0, 0}, {100, 100});
    t.host.protect = true;
    t.s.SelShape = kShapePolygon;
    t.press({20, 20});  // inside, but the selection is not lifted
    EXPECT_FALSE(t.m.MovingSel);
    t.press({60, 20});
    t.press({60, 60});
    t.press({20, 60});
    t.press({0, 0}, kRightButton);  // closed by the right button: cut out
    EXPECT_TRUE(t.m.LEAD1.region.contains(5, 5));
    EXPECT_FALSE(t.m.LEAD1.region.contains(40, 40));
    // Colouring over it leaves the cut-out untouched; and with tool 1 no popup shows.
    EXPECT_EQ(t.host.popups, 0);
}

TEST(Frame, RightButtonRules) {
    Canvas t(50, 50);
    t.s.CurTool = kToolHatch;
    t.press({5, 5}, kRightButton);
    EXPECT_EQ(t.host.popups, 1);  // without a selection, for hatching and text
    t.s.CurTool = kToolZoomRange;
    setSelection(t.m, Region::rectangle(QRect(0, 0, 5, 5)));
    t.press({5, 5}, kRightButton);
    EXPECT_EQ(t.host.viewPopups, 1);
    t.s.CurTool = kToolLine;
    t.press({5, 5}, kRightButton);
    EXPECT_EQ(t.host.popups, 2);
    t.host.wait = true;  // the hourglass keeps every event out
    t.press({5, 5}, kRightButton);
    EXPECT_EQ(t.host.popups, 2);
}

TEST(ZoomRange, TheLongerSideSpansTheWindowWithItsMargin) {
    // A window 9000 twips wide at 100 %, a range 3000 × 1000 twips: 3.6 times.
    EXPECT_DOUBLE_EQ(zoomForRange(100, 200, 1000 / 15.0, {600, 400}), 360);
    EXPECT_DOUBLE_EQ(zoomForRange(200, 100, 500 / 15.0, {600, 400}), 500);
    EXPECT_LT(zoomForRange(100, 2000, 100, {600, 400}), 100);  // a large range zooms out
    Canvas t(400, 300);
    t.s.CurTool = kToolZoomRange;
    t.host.client = {600, 400};
    t.press({250, 120});
    t.move({50, 100});
    t.release({50, 100});  // dragged from bottom-right to top-left
    EXPECT_DOUBLE_EQ(t.m.view.zoom, 360);
    EXPECT_DOUBLE_EQ(t.m.view.dstLeft, -3.6 * 50);
    EXPECT_DOUBLE_EQ(t.m.view.dstTop, -3.6 * 100);
    EXPECT_EQ(t.m.ZoomPercent, 360);
    const double zoom = t.m.view.zoom;
    t.press({10, 10});
    t.release({10, 10});  // a click zooms nothing
    EXPECT_DOUBLE_EQ(t.m.view.zoom, zoom);
}

TEST(ColourPick, TakesThePixelIntoThePickedColourBox) {
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(kPenRed);
    Canvas t(img);
    t.s.CurTool = kToolColorPick;
    t.press({3, 3});
    EXPECT_EQ(t.s.palette.colors[2], kPenRed);
    EXPECT_FALSE(t.s.UndoEnabled);
    t.press({-5, 3});  // outside the picture: nothing to take
    EXPECT_EQ(t.s.palette.colors[2], kPenRed);
}

TEST(Hatch, TheAreaOpensMovesAndKeepsItsCornersApart) {
    Canvas t(200, 200);
    t.s.CurTool = kToolHatch;
    HachInt(t.s, t.m);
    EXPECT_EQ(t.s.ToolState, kHatchAreaPending);
    EXPECT_FLOAT_EQ(t.s.RgnPtX[0], 2);
    EXPECT_FLOAT_EQ(t.s.RgnPtX[2], 2000 / 15.0f);
    // Within 100 twips of two corners the first in the order 0, 2, 1, 3 wins.
    t.s.RgnPtX[1] = 6;
    EXPECT_EQ(hatchHandleAt(t.s, {4, 3}), 1);
    t.s.RgnPtX[1] = 2000 / 15.0f;
    EXPECT_EQ(hatchHandleAt(t.s, {60, 60}), 5);
    EXPECT_EQ(hatchHandleAt(t.s, {180, 180}), 0);
    // Corner 0 dragged past corner 1: its x stops, its y follows.
    t.press({2, 2});
    EXPECT_EQ(t.s.GrabHandle, 1);
    t.move({150, 20});
    EXPECT_FLOAT_EQ(t.s.RgnPtX[0], 2);
    EXPECT_FLOAT_EQ(t.s.RgnPtY[0], 20);
    // The whole area moves by the pointer's steps.
    t.press({60, 60});
    t.move({70, 65});
    EXPECT_FLOAT_EQ(t.s.RgnPtX[3], 12);
    EXPECT_FLOAT_EQ(t.s.RgnPtY[2], 2000 / 15.0f + 5);
    // Opened on a selection, the area is its bounding rectangle.
    setSelection(t.m, Region::rectangle(QRect(10, 20, 30, 40)));
    HachInt(t.s, t.m);
    EXPECT_FLOAT_EQ(t.s.RgnPtX[2], 40);
    EXPECT_FLOAT_EQ(t.s.RgnPtY[2], 60);
}

TEST(Hatch, TheCommitIsCutToTheSelectionsShape) {
    Canvas t(100, 100);
    t.s.CurTool = kToolHatch;
    t.s.HachKind = kHatchHorizontal;
    t.s.palette.hatchRows = "9";  // lines every 10 pixels
    t.s.palette.colors[1] = kBlack;
    const Region e = Region::ellipse(QRect(0, 0, 100, 100));
    setSelection(t.m, e);
    HachInt(t.s, t.m);
    HachIn(t.s, t.m);
    EXPECT_EQ(t.s.ToolState, kNothingPending);
    EXPECT_EQ(t.overlay(50, 50), kBlack);
    EXPECT_EQ(t.overlay(1, 10), kWhite);  // the line's end outside the ellipse
    EXPECT_EQ(t.overlay(50, 55), kWhite);
    ASSERT_TRUE(FloCopy(t.m));
    EXPECT_EQ(t.picture(50, 50), kBlack);
    EXPECT_EQ(t.picture(1, 10), kWhite);
}

TEST(Parts, TheFrameIsPlacedAtTheViewCornerAndItsHandlesResizeIt) {
    Canvas t(300, 200);
    t.s.CurTool = kToolPart;
    QImage part(40, 20, QImage::Format_RGB32);
    part.fill(kPenRed);
    t.m.view.zoom = 200;
    t.m.view.dstLeft = -100;  // scrolled: the view starts at picture x 50
    placePart(t.s, t.m, part);
    EXPECT_EQ(t.m.LEAD1.region.bounds(), QRect(50, 0, 40, 20));
    EXPECT_FLOAT_EQ(t.s.RgnPtX[0], 0);
    EXPECT_FLOAT_EQ(t.s.RgnPtX[1], 80);  // twice its pixel size on the screen
    // 99 twips from a corner is inside its zone, 100 is not.
    EXPECT_EQ(partHandleAt(t.s, {99 / 15.0, 0}), 1);
    EXPECT_EQ(partHandleAt(t.s, {100 / 15.0, 0}), 10);
    EXPECT_EQ(partHandleAt(t.s, {40, 20}), 9);
    // The top-left corner 60 twips to the left: 60 wider, 30 higher, bottom and right kept.
    t.press({0, 0});
    ASSERT_EQ(t.s.GrabHandle, 1);
    t.move({-4, 0});
    EXPECT_FLOAT_EQ(t.s.RgnPtX[1], 84);
    EXPECT_FLOAT_EQ(t.s.RgnPtY[1], 42);
    EXPECT_FLOAT_EQ(t.s.RgnPtX[0] + t.s.RgnPtX[1], 80);
    EXPECT_FLOAT_EQ(t.s.RgnPtY[0] + t.s.RgnPtY[1], 40);
    t.release({-4, 0});
    EXPECT_EQ(t.m.LEAD1.region.bounds(), QRect(48, -1, 42, 21));
    EXPECT_EQ(t.s.ToolState, kFloatingPending);
    // The bottom-right corner never makes the width 0.
    const QPointF br(t.s.RgnPtX[0] + t.s.RgnPtX[1], t.s.RgnPtY[0] + t.s.RgnPtY[1]);
    t.press(br);
    ASSERT_EQ(t.s.GrabHandle, 2);
    t.move(br - QPointF(500, 0));
    EXPECT_GT(t.s.RgnPtX[1], 0);
    t.release(br - QPointF(500, 0));
}

TEST(Parts, DraggedByItsInsideAndPutDown) {
    QImage picture(100, 100, QImage::Format_RGB32);
    picture.fill(kBlack);
    Canvas t(picture);
    t.s.CurTool = kToolPart;
    QImage part(20, 20, QImage::Format_RGB32);
    part.fill(kWhite);
    part.setPixel(10, 10, kPenRed);
    placePart(t.s, t.m, part);
    t.press({10, 10});
    EXPECT_EQ(t.s.GrabHandle, 9);
    EXPECT_EQ(t.s.ToolState, kNothingPending);
    t.move({40, 10});
    t.release({40, 10});
    EXPECT_EQ(t.s.ToolState, kFloatingPending);
    EXPECT_EQ(t.m.LEAD1.region.bounds(), QRect(30, 0, 20, 20));
    EXPECT_FLOAT_EQ(t.s.RgnPtX[0], 30);
    EXPECT_EQ(t.overlay(40, 10), kPenRed);
    EXPECT_EQ(t.overlay(10, 10), kWhite);  // the white under it came back
    // Put down in front: its white pixels leave the picture.
    ASSERT_TRUE(FloCopy(t.m));
    EXPECT_EQ(t.picture(40, 10), kPenRed);
    EXPECT_EQ(t.picture(41, 10), kBlack);
}

TEST(Text, PlacedAtTheViewCornerAndLiftedOnlyWithoutShift) {
    ensureGuiApp();
    Canvas t(400, 300);
    t.s.CurTool = kToolText;
    QFont font("IPAGothic");
    font.setPixelSize(20);
    const QImage scratch = renderText("AB", font, kBlack, {525, 500});
    t.m.view.dstLeft = -100;
    ASSERT_TRUE(placeText(t.m, scratch));
    const QRect b = t.m.LEAD1.region.bounds();
    EXPECT_EQ(b.left(), 100);
    EXPECT_EQ(b.top(), 0);
    EXPECT_GT(countOf(t.m.LEAD1.bitmap.pixels, kWhite), 0);
    EXPECT_LT(countOf(t.m.LEAD1.bitmap.pixels, kWhite, b), b.width() * b.height());
    const QPointF inside = t.m.toDisplay(b.center());
    t.press(inside, kLeftButton, kShift);
    EXPECT_FALSE(t.m.MovingSel);
    t.move(inside, kNoButton, kCtrl);
    EXPECT_EQ(t.host.pointer, kPointerCross);
    t.move(inside, kNoButton);
    EXPECT_EQ(t.host.pointer, kPointerMove);
    t.press(inside);
    EXPECT_TRUE(t.m.MovingSel);
    // A text that draws nothing places nothing.
    EXPECT_FALSE(placeText(t.m, renderText("", font, kBlack, {525, 500})));
}
