// The canvas layers: undo, output copy, background store and the view.
#include <gtest/gtest.h>

#include "paint/canvas_model.h"

using namespace pennwyl;

namespace {

// These tests drive the canvas model through its public layers and check single pixels, sizes and
// scroll numbers. Each builds a small picture in LeadS with a matching overlay in LEAD1, changes
// one of them by hand, calls one command and compares. Undo, output copy and background store are
// tested by changing the source layer after the save, so a shared image would show. The view tests
// pass window sizes straight in, so no real window is needed.
struct Canvas {
    PaintState s;
    // Binds to s, so s must stay declared above it: members are initialised in declaration order.
    CanvasModel c{s};
    Canvas(int w, int h, int bits = 24) {
        c.LeadS.bitmap = createPicture(w, h, bits);
        s.CurBits = bits;
        // Comes last because the overlay follows the size and depth of the picture set above.
        c.makeOverlay();
    }
};

}  // namespace

// DatBack is called before a change and holds one state. The second call replaces the first, so
// DatRest brings back the picture with (1,1) black and (2,2) still white, and a further DatRest
// has nothing left and returns false.
TEST(Undo, OneLevelKeepsTheViewAndTheChangedFlag) {
    Canvas t(20, 10);
    t.c.view.dstLeft = -5;
    t.c.view.zoom = 200;
    t.c.DatBack();  // first change
    t.c.LeadS.bitmap.pixels.setPixel(1, 1, kBlack);
    EXPECT_TRUE(t.s.UndoEnabled);
    EXPECT_EQ(t.s.Dirty, 1);
    t.c.DatBack();  // second change
    t.c.LeadS.bitmap.pixels.setPixel(2, 2, kBlack);
    // Cleared by hand, as if the picture had been saved, to show that DatRest does not set it
    // again.
    t.s.Dirty = 0;
    EXPECT_TRUE(t.c.DatRest());
    EXPECT_EQ(t.c.LeadS.bitmap.pixel(1, 1), kBlack);  // the state after the first change
    EXPECT_EQ(t.c.LeadS.bitmap.pixel(2, 2), kWhite);
    EXPECT_FALSE(t.s.UndoEnabled);
    EXPECT_EQ(t.s.Dirty, 0);  // undo leaves the flag alone
    EXPECT_EQ(t.c.view.dstLeft, -5);
    EXPECT_EQ(t.c.view.zoom, 200);
    EXPECT_FALSE(t.c.DatRest());  // no second undo
    EXPECT_EQ(t.c.LeadS.bitmap.pixel(1, 1), kBlack);
}

TEST(Undo, KeepsBothShownLayersTheSameSize) {
    Canvas t(20, 10);
    t.c.DatBack();
    // A command that resizes the picture resizes both shown layers.
    t.c.LeadS.bitmap = createPicture(40, 30, 24);
    // The overlay is rebuilt at 40 by 30 with a region on it, so undo has to bring back its size
    // and drop the region as well as restore the picture.
    t.c.makeOverlay();
    t.c.LEAD1.region = Region::rectangle(QRect(1, 1, 5, 5));
    ASSERT_TRUE(t.c.DatRest());
    EXPECT_EQ(t.c.LeadS.bitmap.pixels.size(), QSize(20, 10));
    EXPECT_EQ(t.c.LEAD1.bitmap.pixels.size(), QSize(20, 10));
    EXPECT_EQ(t.c.LEAD1.bitmap.bits, t.c.LeadS.bitmap.bits);
    EXPECT_FALSE(t.c.LEAD1.hasRgn());
}

TEST(OutputCopy, HoldsThePictureWithoutTheOverlay) {
    Canvas t(8, 8);
    t.c.LEAD1.bitmap.pixels.setPixel(3, 3, kBlack);  // a stroke in progress
    // Builds LEAD5 from the picture alone. The stroke at (3,3) exists only in the overlay, so it
    // must not appear.
    t.c.GoSei();
    EXPECT_EQ(t.c.LEAD5.bitmap.pixel(3, 3), kWhite);
    t.c.LeadS.bitmap.pixels.setPixel(0, 0, kBlack);
    EXPECT_EQ(t.c.LEAD5.bitmap.pixel(0, 0), kWhite);  // an independent copy
}

// The region starts at (40,30) and is 100 by 50, so its last pixel is (139,79). The store is only
// as large as the region, and those two corners land at (0,0) and (99,49).
TEST(BackgroundStore, KeepsAndRestoresTheOverlayUnderTheRegion) {
    Canvas t(200, 100);
    QImage& ov = t.c.LEAD1.bitmap.pixels;
    ov.setPixel(40, 30, qRgb(255, 0, 0));
    ov.setPixel(139, 79, qRgb(0, 0, 255));
    t.c.SaveBackground();  // no region: nothing
    EXPECT_FALSE(t.c.Lead2.hasBitmap());
    t.c.LEAD1.region = Region::rectangle(QRect(40, 30, 100, 50));
    t.c.SaveBackground();
    ASSERT_EQ(t.c.Lead2.bitmap.pixels.size(), QSize(100, 50));
    EXPECT_EQ(t.c.Lead2.bitmap.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(t.c.Lead2.bitmap.pixel(99, 49), qRgb(0, 0, 255));
    ov.fill(kBlack);
    t.c.RestoreBackground();
    // The alpha byte is forced to opaque so that only the colour is compared.
    EXPECT_EQ(ov.pixel(40, 30) | 0xFF000000u, qRgb(255, 0, 0));
    EXPECT_EQ(ov.pixel(100, 60) | 0xFF000000u, kWhite);
    EXPECT_EQ(ov.pixel(39, 30) | 0xFF000000u, kBlack);  // outside the region: untouched
}

// The expected values fit five bits a channel, cut off rather than rounded: 13 gives step 1, shown
// as 8; 200 gives step 25, shown as 206; 7 gives step 0. commitPicture applies this to the
// rectangle it is given.
TEST(Depth, ASixteenBitPictureKeepsToItsColours) {
    Canvas t(4, 4, 16);
    t.c.LeadS.bitmap.pixels.setPixel(1, 1, qRgb(13, 200, 7));
    t.c.commitPicture(QRect(1, 1, 1, 1));
    EXPECT_EQ(t.c.LeadS.bitmap.pixel(1, 1), qRgb(8, 206, 0));
    EXPECT_EQ(t.c.LEAD1.bitmap.bits, 16);
}

// The numbers follow from a view 20 pixels smaller than the window each way. The range is the
// difference between picture and view in either direction: 780 - 300 = 480 for the small picture,
// 2000 - 780 = 1220 for the big one. A large change is the whole view, a small one a tenth of it.
TEST(View, ScrollRangesFollowTheDisplayedPicture) {
    Canvas small(300, 200);
    small.c.ScrInit(QSize(800, 600));
    EXPECT_EQ(small.c.HScroll1.max, 480);
    EXPECT_EQ(small.c.VScroll1.max, 380);
    EXPECT_EQ(small.c.HScroll1.largeChange, 780);
    EXPECT_EQ(small.c.VScroll1.largeChange, 580);
    EXPECT_EQ(small.c.HScroll1.smallChange, 78);
    EXPECT_EQ(small.c.VScroll1.smallChange, 58);

    Canvas big(2000, 1500);
    big.c.ScrInit(QSize(800, 600));
    EXPECT_EQ(big.c.HScroll1.max, 1220);
    EXPECT_EQ(big.c.VScroll1.max, 920);
    // scrollTo does nothing while this is 0, so it has to be set before a scroll can be expected
    // to work.
    big.s.DspReady = 1;
    EXPECT_TRUE(big.c.scrollTo(Qt::Horizontal, 1220));
    EXPECT_EQ(big.c.view.dstLeft, -1220);
    EXPECT_FALSE(big.c.scrollTo(Qt::Horizontal, 1220));  // no move, no redisplay
    big.s.DspReady = 0;
    EXPECT_FALSE(big.c.scrollTo(Qt::Vertical, 10));  // during a redisplay: ignored
    EXPECT_EQ(big.c.view.dstTop, 0);
    // A smaller window clamps the offset into the new range.
    big.c.ScrInit(QSize(1900, 1000));
    // The view is now 1880 wide, which leaves 2000 - 1880 = 120 to scroll, and the old offset of
    // -1220 is pulled back to -120.
    EXPECT_EQ(big.c.HScroll1.max, 120);
    EXPECT_EQ(big.c.view.dstLeft, -120);

    Canvas huge(40000, 30);
    // At 200 percent the picture is 80000 wide and the range would be 79220, so the maximum is
    // held at 32767.
    huge.c.view.zoom = 200;
    huge.c.ScrInit(QSize(800, 600));
    EXPECT_EQ(huge.c.HScroll1.max, 32767);
}

TEST(View, FitAndNormalAndTheHatchFrameScrollsAlong) {
    Canvas t(2000, 1000);
    // With 20 taken off, 1000 by 1000 is free. The width needs 50 percent and the height 100, and
    // the smaller one wins so that the whole picture fits.
    t.c.ViewFit(QSize(1020, 1020));
    EXPECT_EQ(t.c.view.sizeMode, kSizeFit);
    EXPECT_DOUBLE_EQ(t.c.view.zoom, 50);
    EXPECT_EQ(t.c.ZoomPercent, 50);
    EXPECT_EQ(t.c.toBitmap(QPointF(500, 250)), QPointF(1000, 500));
    EXPECT_EQ(t.c.toDisplay(QPointF(1000, 500)), QPointF(500, 250));
    t.c.ViewNormal(QSize(1020, 1020));
    EXPECT_EQ(t.c.view.sizeMode, kSizeNormal);
    EXPECT_EQ(t.c.view.dstLeft, 0);

    t.s.DspReady = 1;
    t.s.ToolState = kHatchAreaPending;
    // These corners are in display coordinates, so while the hatch area is pending they must move
    // with the picture: scrolling right by 30 takes 30 off each x.
    t.s.RgnPtX = {100, 200, 200, 100};
    t.c.ScrInit(QSize(500, 500));
    t.s.DspReady = 1;
    t.c.scrollTo(Qt::Horizontal, 30);
    EXPECT_EQ(t.s.RgnPtX, (std::array<float, 4>{70, 170, 170, 70}));
}

// The overlay laid over the picture: white is see-through, every other colour (the near-white
// markers too) is shown as it is; an overlay that is all white, as a picture's just opened, is
// not copied at all.
TEST(View, TheOverlayIsSeenThroughWhereItIsWhite) {
    Canvas t(7, 5);
    EXPECT_TRUE(seeThroughOverlay(t.c.LEAD1.bitmap.pixels).isNull());
    // The points are the last pixel, the first and one in the middle, so a scan that skips an end
    // of the image would be noticed. The first colour differs from white by one step of blue.
    struct Case {
        QPoint at;
        QRgb colour;
    } cases[] = {{{6, 4}, qRgb(255, 255, 254)}, {{0, 0}, kBlack}, {{3, 2}, qRgb(10, 200, 30)}};
    for (const Case& c : cases) {
        // Names the failing case by its point: (6,4) reads 64 and (3,2) reads 32.
        SCOPED_TRACE(c.at.x() * 10 + c.at.y());
        Canvas one(7, 5);
        one.c.LEAD1.bitmap.pixels.setPixel(c.at, c.colour);
        const QImage seen = seeThroughOverlay(one.c.LEAD1.bitmap.pixels);
        ASSERT_EQ(seen.size(), QSize(7, 5));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                EXPECT_EQ(seen.pixel(x, y), QPoint(x, y) == c.at ? (c.colour | 0xFF000000u) : 0u)
                    << x << "," << y;
    }
}
