// The selection commands on fixed pictures: pasting the overlay in front and behind, erasing
// inside the selection, the clipboard copy and paste, the automatic area, lifting and dropping,
// and the region transforms.
#include <gtest/gtest.h>

#include "paint/selection_commands.h"
#include "paint/transforms.h"
#include "paint_fixture.h"

using namespace painttest;

namespace {

const QRgb kRed = qRgb(255, 0, 0), kGrey = qRgb(1, 1, 1), kNearWhite = qRgb(255, 255, 254);

// A picture of black vertical lines every 4 pixels on white.
QImage lines(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kWhite);
    for (int x = 0; x < w; x += 4)
        for (int y = 0; y < h; ++y) img.setPixel(x, y, kBlack);
    return img;
}

}  // namespace

TEST(Floating, PasteInFrontCoversTheLinesWherePastedPixelsAreNotWhite) {
    Canvas t(lines(20, 10));
    setSelection(t.m, Region::rectangle(QRect(0, 0, 20, 10)));
    const Region left = Region::rectangle(QRect(0, 0, 10, 10));
    fillRegion(t.m.LEAD1.bitmap.pixels, kRed, &left);
    ASSERT_TRUE(FloCopy(t.m));
    EXPECT_EQ(t.picture(0, 5), kRed);     // a line under red content
    EXPECT_EQ(t.picture(12, 5), kBlack);  // white pasted pixels leave the line
    EXPECT_EQ(t.picture(13, 5), kWhite);
    EXPECT_TRUE(t.s.UndoEnabled);
    ASSERT_TRUE(t.m.DatRest());
    EXPECT_EQ(t.picture(1, 5), kWhite);
}

TEST(Floating, PasteBehindKeepsEveryPixelThatIsNotPureWhite) {
    QImage img = lines(20, 10);
    img.setPixel(1, 1, kNearWhite);
    Canvas t(img);
    setSelection(t.m, Region::rectangle(QRect(0, 0, 20, 10)));
    fillRegion(t.m.LEAD1.bitmap.pixels, kRed);
    ASSERT_TRUE(FloCopy2(t.m));
    EXPECT_EQ(t.picture(0, 5), kBlack);      // the lines stay on top
    EXPECT_EQ(t.picture(1, 5), kRed);        // white paper takes the paste
    EXPECT_EQ(t.picture(1, 1), kNearWhite);  // 254 counts as not white
    EXPECT_FALSE(t.m.Lead4.hasBitmap());
}

TEST(Floating, WithoutASelectionNothingHappens) {
    Canvas t(lines(8, 8));
    for (auto op : {FloCopy, FloCopy2, FloCut, FloCutB}) EXPECT_FALSE(op(t.m));
    EXPECT_FALSE(t.s.UndoEnabled);
}

TEST(Floating, EraseInsideAnEllipseWhitensExactlyTheEllipse) {
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(kRed);
    Canvas t(red);
    const Region e = Region::ellipse(QRect(5, 5, 30, 20));
    setSelection(t.m, e);
    t.m.LEAD1.bitmap.pixels.setPixel(1, 1, kBlack);  // a stroke outside the ellipse
    ASSERT_TRUE(FloCut(t.m));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(t.picture(x, y), e.contains(x, y) ? kWhite : kRed);
    EXPECT_EQ(countOf(t.m.LEAD1.bitmap.pixels, kWhite), 40 * 30);
    EXPECT_EQ(t.m.LEAD1.region, e);  // the selection stays
}

TEST(Floating, EraseAllButBlackKeepsOnlyPureBlack) {
    QImage img = lines(12, 4);
    img.setPixel(1, 1, kGrey);
    img.setPixel(2, 1, kRed);
    Canvas t(img);
    setSelection(t.m, Region::rectangle(QRect(0, 0, 6, 4)));
    ASSERT_TRUE(FloCutB(t.m));
    EXPECT_EQ(t.picture(0, 1), kBlack);
    EXPECT_EQ(t.picture(1, 1), kWhite);
    EXPECT_EQ(t.picture(2, 1), kWhite);
    EXPECT_EQ(t.picture(4, 1), kBlack);
    // Outside the selection nothing changes.
    clearAllButBlack(t.m);
    EXPECT_EQ(t.picture(8, 1), kBlack);
}

TEST(Clipboard, CopyOfAnEllipseIsItsBoundingBoxWhiteAtTheCorners) {
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(kRed);
    Canvas t(red);
    setSelection(t.m, Region::ellipse(QRect(5, 5, 30, 20)));
    const QImage copy = CrCopy(t.s, t.m);
    ASSERT_EQ(copy.size(), QSize(30, 20));
    EXPECT_EQ(copy.pixel(0, 0) | 0xFF000000u, kWhite);
    EXPECT_EQ(copy.pixel(15, 10) | 0xFF000000u, kRed);
    EXPECT_EQ(countOf(t.m.LEAD1.bitmap.pixels, kWhite), 40 * 30);  // the overlay stays white
    CancelRegion(t.s, t.m);
    EXPECT_TRUE(CrCopy(t.s, t.m).isNull());
}

TEST(Clipboard, PasteFloatsAtTheViewCornerWithThePartFrame) {
    Canvas t(lines(200, 100));
    setSelection(t.m, Region::rectangle(QRect(50, 50, 10, 10)));
    t.m.view.dstLeft = -20;  // scrolled 20 pixels right
    QImage clip(8, 6, QImage::Format_RGB32);
    clip.fill(kRed);
    ASSERT_TRUE(CrRest(t.s, t.m, clip));
    EXPECT_EQ(t.m.LEAD1.region.bounds(), QRect(20, 0, 8, 6));
    EXPECT_EQ(t.overlay(20, 0), kRed);
    EXPECT_EQ(t.s.ToolState, kFloatingPending);
    EXPECT_FLOAT_EQ(t.s.RgnPtX[0], 0);
    EXPECT_FLOAT_EQ(t.s.RgnPtX[1], 8);
    EXPECT_FLOAT_EQ(t.s.RgnPtX[2], 6.0f / 8);
    EXPECT_FALSE(t.s.UndoEnabled);  // the picture is not touched until it is put down
    EXPECT_EQ(t.picture(20, 0), kBlack);
}

TEST(AutomaticSelection, TheFourConnectedAreaOfTheClickedColour) {
    // Two white rooms joined only at a corner; a pixel of the marker colour elsewhere.
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(kBlack);
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 5; ++x) img.setPixel(x, y, kWhite);
    for (int y = 5; y < 9; ++y)
        for (int x = 5; x < 9; ++x) img.setPixel(x, y, kWhite);
    img.setPixel(0, 9, qRgb(100, 0, 100));
    Canvas t(img);
    t.m.LEAD1.bitmap.pixels.setPixel(2, 2, kRed);  // content on the overlay goes
    selectColourArea(t.s, t.m, {2, 2});
    EXPECT_EQ(t.m.LEAD1.region.bounds(), QRect(1, 1, 4, 4));
    EXPECT_EQ(t.m.LEAD1.region.area(), 16);
    EXPECT_EQ(t.m.LEAD1.RgnFrameType, 2);
    EXPECT_TRUE(t.s.palette.protectAreaEnabled);
    EXPECT_EQ(countOf(t.m.LEAD1.bitmap.pixels, kWhite), 100);
    // The black walls are one area around both rooms.
    EXPECT_EQ(colourArea(img, {0, 0}).area(), 100 - 32 - 1);
    EXPECT_TRUE(colourArea(img, {-1, 3}).isEmpty());
}

TEST(LiftAndDrop, TheSelectionMovesWithItsContentAndIsPulledBackInside) {
    Canvas t(lines(40, 20));
    setSelection(t.m, Region::rectangle(QRect(2, 2, 6, 4)));
    fillRegion(t.m.LEAD1.bitmap.pixels, kRed, &t.m.LEAD1.region);  // floating content
    t.m.Lead2.freeBitmap();
    liftSelection(t.m, {3, 3});
    EXPECT_TRUE(t.m.MovingSel);
    EXPECT_EQ(t.overlay(3, 3), kRed);  // no background patch: the pixels stay
    dragSelection(t.m, {100, 3});      // far past the right edge
    dropSelection(t.s, t.m);
    EXPECT_FALSE(t.m.MovingSel);
    EXPECT_EQ(t.m.LEAD1.region.bounds(), QRect(34, 2, 6, 4));
    EXPECT_EQ(t.overlay(36, 3), kRed);
    EXPECT_EQ(t.m.LEAD1.RgnFrameType, 2);
    // Lifted again, the white that lay under it comes back at the place it was dropped.
    liftSelection(t.m, {36, 3});
    EXPECT_EQ(t.overlay(36, 3), kWhite);
}

TEST(RegionTransforms, RotateNinetyTurnsTheSelectionAboutItsCentre) {
    QImage img(200, 200, QImage::Format_RGB32);
    img.fill(kWhite);
    img.setPixel(60, 59, kRed);  // the middle of the selection's bottom edge
    Canvas t(img);
    t.s.CurTool = kToolSelect;
    setSelection(t.m, Region::rectangle(QRect(10, 20, 100, 40)));
    RotateRegion(t.s, t.m, 9000, true);
    EXPECT_EQ(t.m.LEAD1.region.bounds(), QRect(40, -10, 40, 100));
    // Clockwise: the bottom edge becomes the left edge.
    EXPECT_EQ(t.overlay(40, 40), kRed);
    EXPECT_EQ(countOf(t.m.LEAD1.bitmap.pixels, kRed), 1);
    EXPECT_EQ(t.m.LEAD1.RgnFrameType, 2);
    EXPECT_FALSE(t.m.Lead3.hasBitmap());
    EXPECT_EQ(t.picture(60, 59), kRed);  // the picture itself is unchanged
    EXPECT_FALSE(t.s.UndoEnabled);
}

TEST(RegionTransforms, TurnsAndFlipsOfTheContent) {
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(kWhite);
    img.setPixel(2, 1, kRed);
    Canvas t(img);
    t.s.CurTool = kToolSelect;
    setSelection(t.m, Region::rectangle(QRect(2, 1, 6, 4)));
    RotateRegion(t.s, t.m, 18000, true);
    EXPECT_EQ(t.m.LEAD1.region.bounds(), QRect(2, 1, 6, 4));  // 180 keeps the rectangle
    EXPECT_EQ(t.overlay(7, 4), kRed);

    // A floating content (another tool) compounds: two flips give it back.
    Canvas f(img);
    f.s.CurTool = kToolPart;
    setSelection(f.m, Region::rectangle(QRect(2, 1, 6, 4)));
    f.m.LEAD1.bitmap.pixels.setPixel(2, 1, kRed);
    FlipRegion(f.s, f.m);
    EXPECT_EQ(f.overlay(2, 4), kRed);
    EXPECT_EQ(f.overlay(2, 1), kWhite);
    FlipRegion(f.s, f.m);
    EXPECT_EQ(f.overlay(2, 1), kRed);
    EXPECT_EQ(f.m.LEAD1.region.bounds(), QRect(2, 1, 6, 4));
    ReverseRegion(f.s, f.m);
    EXPECT_EQ(f.overlay(7, 1), kRed);
}

TEST(RegionTransforms, TheTurnedMaskIsExactlyTheTurnedPixels) {
    // Content on a black-free picture: any black in the turned region would be fill colour.
    QImage img(60, 60, QImage::Format_RGB32);
    img.fill(kRed);
    for (int angle : {3000, 4500, -1234}) {
        Canvas t(img);
        t.s.CurTool = kToolSelect;
        setSelection(t.m, Region::ellipse(QRect(10, 15, 30, 20)));
        RotateRegion(t.s, t.m, angle, true);
        const Region& r = t.m.LEAD1.region;
        ASSERT_FALSE(r.isEmpty());
        int inside = 0;
        r.forEachSpan([&](int y, int x0, int x1) {
            for (int x = x0; x <= x1; ++x) {
                if (x < 0 || y < 0 || x >= 60 || y >= 60) continue;
                ++inside;
                EXPECT_EQ(t.overlay(x, y), kRed) << angle << " at " << x << "," << y;
            }
        });
        EXPECT_GT(inside, 400);
        ShearRegion(t.s, t.m, 2000, angle > 0);
        t.m.LEAD1.region.forEachSpan([&](int y, int x0, int x1) {
            for (int x = x0; x <= x1; ++x) {
                if (x >= 0 && y >= 0 && x < 60 && y < 60) {
                    EXPECT_EQ(t.overlay(x, y), kRed);
                }
            }
        });
    }
}

TEST(RegionTransforms, ResizeKeepsTheTopLeftCorner) {
    Canvas t(lines(40, 40));
    t.s.CurTool = kToolSelect;
    setSelection(t.m, Region::rectangle(QRect(5, 6, 10, 10)));
    ResizeRegion(t.s, t.m, 20, 5, 0);
    EXPECT_EQ(t.m.LEAD1.region.bounds(), QRect(5, 6, 20, 5));
    // The content is the picture's lines stretched: every other column pair is black.
    EXPECT_EQ(t.overlay(5 + 6, 7), kBlack);  // source column 8
    EXPECT_EQ(t.overlay(5 + 2, 7), kWhite);  // source column 6
}

TEST(WholePicture, ResizeIsOneUndoStepAndKeepsBothLayersTheSameSize) {
    Canvas t(lines(40, 20));
    t.s.Dirty = 0;
    ASSERT_TRUE(resizePicture(t.m, 20, 10, true));
    EXPECT_EQ(t.m.bitmapSize(), QSize(20, 10));
    EXPECT_EQ(t.m.LEAD1.bitmap.pixels.size(), QSize(20, 10));
    EXPECT_EQ(t.s.Dirty, 1);
    ASSERT_TRUE(t.m.DatRest());
    EXPECT_EQ(t.m.bitmapSize(), QSize(40, 20));
    EXPECT_EQ(t.m.LEAD1.bitmap.pixels.size(), QSize(40, 20));
    EXPECT_FALSE(resizePicture(t.m, 0, 10, false));
}

TEST(WholePicture, ColourResolutionIsOneUndoStepAndCurBitsFollows) {
    Canvas t(lines(16, 16));
    t.s.Dirty = 0;
    colourResolution(t.s, t.m, 8, 0, 0);
    EXPECT_EQ(t.m.LeadS.bitmap.bits, 8);
    EXPECT_EQ(t.m.LEAD1.bitmap.bits, 8);
    EXPECT_EQ(t.s.CurBits, 8);
    EXPECT_EQ(t.s.Dirty, 1);
    EXPECT_EQ(t.picture(0, 0), kBlack);  // black and white are in the palette
    ASSERT_TRUE(t.m.DatRest());
    EXPECT_EQ(t.s.CurBits, 24);
    EXPECT_EQ(t.m.LEAD1.bitmap.bits, 24);
}

TEST(Transforms, FlipMirrorResizeOfLiftedPixels) {
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(kWhite);
    img.setPixel(0, 0, kRed);
    FloatingCopy f = wholeImage(img);
    EXPECT_EQ(flipped(f).pixels.pixel(0, 1) | 0xFF000000u, kRed);
    EXPECT_EQ(mirrored(f).pixels.pixel(2, 0) | 0xFF000000u, kRed);
    FloatingCopy r = rotated(f, 27000, true);
    EXPECT_EQ(r.pixels.size(), QSize(2, 3));
    EXPECT_EQ(r.pixels.pixel(0, 2) | 0xFF000000u, kRed);  // counterclockwise: to bottom-left
    FloatingCopy same = rotated(f, 4500, false);
    EXPECT_EQ(same.pixels.size(), QSize(3, 2));
    EXPECT_EQ(resized(f, 6, 4, false).pixels.pixel(1, 1) | 0xFF000000u, kRed);
    // Resampling averages: half of a red and a white pixel.
    QImage two(2, 1, QImage::Format_RGB32);
    two.setPixel(0, 0, kBlack);
    two.setPixel(1, 0, kWhite);
    EXPECT_EQ(qRed(resizedImage(two, 1, 1, true).pixel(0, 0)), 128);
    EXPECT_TRUE(sheared(f, 9000, true).isEmpty());
}
