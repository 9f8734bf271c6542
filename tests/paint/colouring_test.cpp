// Colouring the selection in front and behind on fixed pictures, the fills of the colouring
// setting, and the colour and effect commands.
#include <gtest/gtest.h>

#include "paint/colour_commands.h"
#include "paint/colouring.h"
#include "paint/image_effects.h"
#include "paint/selection_commands.h"
#include "paint_fixture.h"

using namespace painttest;

namespace {

// The colouring tests select a region on a small picture, run ShapDsp with one palette setting and
// compare pixels inside, outside and on the frame; the later tests call the fill, colour and
// effect functions directly on plain images. Navy and light grey are the first and second fill
// colours that the expected values are worked out from, and the tests of ShapDsp rely on the
// fixture starting with them. Most commands change their image in place, so a test that compares
// several of them works on copies.
const QRgb kNavy = qRgb(0, 0, 64), kLight = qRgb(223, 223, 223), kMidGrey = qRgb(128, 128, 128);

// Returns the canvas it was given, so the call can stand inside another one. ShapDsp refuses to
// run under the line tool, so the tests that expect a fill call this first.
Canvas& selectTool(Canvas& t) {
    t.s.CurTool = kToolSelect;
    return t;
}

}  // namespace

TEST(Colouring, SolidInFrontFollowsTheSelectionsShape) {
    Canvas t(framed({40, 30}, QRect(2, 2, 36, 26)));
    selectTool(t);
    const Region e = Region::ellipse(QRect(4, 4, 30, 20));
    setSelection(t.m, e);
    // Lies in the overlay outside the selection. The fill goes into the picture layer, so this
    // pixel must be neither merged nor erased.
    t.m.LEAD1.bitmap.pixels.setPixel(1, 1, kMidGrey);  // floating content stays where it is
    ASSERT_TRUE(ShapDsp(t.s, t.m, nullptr));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            if (e.contains(x, y)) {
                ASSERT_EQ(t.picture(x, y), kNavy);
            }
        }
    EXPECT_EQ(t.picture(4, 4), kWhite);  // the corner of the bounding rectangle
    EXPECT_EQ(t.picture(2, 2), kBlack);
    EXPECT_EQ(t.overlay(1, 1), kMidGrey);
    // The selection survives the fill with its exact shape, so a second colouring can follow
    // without selecting again.
    EXPECT_EQ(t.m.LEAD1.region, e);
    EXPECT_EQ(t.m.LEAD1.RgnFrameType, 2);
    EXPECT_TRUE(t.s.palette.protectAreaEnabled);
    // The whole fill is one undo step: a single DatRest turns the middle of the ellipse white
    // again.
    ASSERT_TRUE(t.m.DatRest());
    EXPECT_EQ(t.picture(20, 15), kWhite);
}

TEST(Colouring, BehindOnlyTakesThePureWhitePixels) {
    QImage img = framed({40, 30}, QRect(5, 5, 30, 20));
    img.setPixel(20, 15, qRgb(250, 250, 250));  // an anti-aliased pixel
    Canvas t(img);
    selectTool(t);
    t.s.palette.paintBehind = true;
    setSelection(t.m, Region::rectangle(QRect(0, 0, 40, 30)));
    ASSERT_TRUE(ShapDsp(t.s, t.m, nullptr));
    EXPECT_EQ(t.picture(10, 10), kNavy);
    EXPECT_EQ(t.picture(5, 10), kBlack);
    EXPECT_EQ(t.picture(20, 15), qRgb(250, 250, 250));
    // The flag is back at 0 and Lead2 is empty after the run, so nothing of the behind mode
    // carries over into the next command.
    EXPECT_EQ(t.s.PaintBehind, 0);
    EXPECT_FALSE(t.m.Lead2.hasBitmap());
    // A region without white changes nothing but is one undo step.
    Canvas black(framed({8, 8}, QRect(0, 0, 8, 8)));
    selectTool(black);
    black.s.palette.paintBehind = true;
    setSelection(black.m, Region::rectangle(QRect(0, 0, 8, 1)));
    // Cleared so that the 1 below can only come from this call. The selected row is all black
    // frame, yet the call still returns true and marks the picture changed.
    black.s.Dirty = 0;
    ASSERT_TRUE(ShapDsp(black.s, black.m, nullptr));
    EXPECT_EQ(black.picture(3, 0), kBlack);
    EXPECT_EQ(black.s.Dirty, 1);
}

// Both refusals come before an undo state is saved. Otherwise a command that did nothing would use
// up the single undo level.
TEST(Colouring, OnlyWithTheSelectionToolAndASelection) {
    Canvas t(20, 20);
    EXPECT_FALSE(ShapDsp(selectTool(t).s, t.m, nullptr));  // no selection
    setSelection(t.m, Region::rectangle(QRect(0, 0, 5, 5)));
    t.s.CurTool = kToolLine;
    t.s.palette.paintBehind = true;
    EXPECT_FALSE(ShapDsp(t.s, t.m, nullptr));
    EXPECT_EQ(t.s.PaintBehind, 0);
    EXPECT_FALSE(t.s.UndoEnabled);
}

TEST(Colouring, HalfTransparentMixesWithThePicture) {
    Canvas t(framed({10, 10}, QRect(0, 0, 10, 10)));
    selectTool(t);
    t.s.palette.colourStyle = kSolidHalf;
    setSelection(t.m, Region::rectangle(QRect(0, 0, 10, 10)));
    ASSERT_TRUE(ShapDsp(t.s, t.m, nullptr));
    // Each channel is the mean of fill and picture, halves rounded up: (0 + 255) / 2 gives 128 and
    // (64 + 255) / 2 gives 160.
    EXPECT_EQ(t.picture(5, 5), qRgb(128, 128, 160));  // navy over white
    EXPECT_EQ(t.picture(0, 5), qRgb(0, 0, 32));       // navy over black
}

TEST(Colouring, GradationSpreadsOverTheBoundingRectangle) {
    Canvas t(100, 100);
    selectTool(t);
    t.s.palette.colourStyle = kGradationOpaque;
    t.s.palette.gradientStyle = 1002;  // left to right
    setSelection(t.m, Region::rectangle(QRect(40, 0, 11, 100)));
    ASSERT_TRUE(ShapDsp(t.s, t.m, nullptr));
    // The share is taken at the pixel's centre across the 11 columns of the selection, not of the
    // picture. Column 40 has 0.5 / 11 = 0.045, so red is 0.045 × 223 = 10 and blue is 64 + 0.045 ×
    // 159 = 71. Column 50 has 10.5 / 11 = 0.955.
    EXPECT_EQ(t.picture(40, 50), qRgb(10, 10, 71));     // near the first colour
    EXPECT_EQ(t.picture(50, 50), qRgb(213, 213, 216));  // near the second
    EXPECT_EQ(t.picture(39, 50), kWhite);
}

TEST(Colouring, PatternTilesFromTheShapesCornerOrIsTheFirstColour) {
    QImage tile(2, 1, QImage::Format_RGB32);
    tile.setPixel(0, 0, kBlack);
    tile.setPixel(1, 0, kMidGrey);
    QImage img(10, 4, QImage::Format_RGB32);
    img.fill(kWhite);
    // The shape starts at x = 3, so tile column 0 falls on 3 and column 1 on 4. Tiling from the
    // picture's corner would swap the two colours. The null region means the whole rectangle is
    // filled.
    drawFillShape(img, QRect(3, 0, 6, 4), nullptr, kPatternOpaque, 1002, {kNavy, kLight, &tile});
    EXPECT_EQ(img.pixel(3, 2) | 0xFF000000u, kBlack);
    EXPECT_EQ(img.pixel(4, 2) | 0xFF000000u, kMidGrey);
    EXPECT_EQ(img.pixel(2, 2) | 0xFF000000u, kWhite);
    drawFillShape(img, QRect(0, 0, 10, 4), nullptr, kPatternOpaque, 1002, {kNavy, kLight, nullptr});
    EXPECT_EQ(img.pixel(4, 2) | 0xFF000000u, kNavy);
}

TEST(Colouring, StyleCodesOfTheSettingsLists) {
    // Rows are the kinds, columns opaque and half transparent. Code 1 is never produced here, and
    // fillKind treats it, like the unknown 99, as solid.
    const int codes[3][2] = {{0, 2}, {3, 4}, {5, 6}};
    for (int kind = 0; kind < 3; ++kind)
        for (int opacity = 0; opacity < 2; ++opacity) {
            const int code = colourStyleOf(kind, opacity);
            EXPECT_EQ(code, codes[kind][opacity]);
            EXPECT_EQ(isHalfTransparent(code), opacity == 1);
        }
    EXPECT_EQ(fillKind(1), FillKind::Solid);
    EXPECT_EQ(fillKind(99), FillKind::Solid);
    // Every gradation style runs from the start colour somewhere to the end colour elsewhere.
    for (int style : kGradientStyles) {
        // Start at the opposite ends so that the first sample replaces both. The grid covers the
        // unit square in steps of a tenth, edges included.
        double lo = 1, hi = 0;
        for (int i = 0; i <= 10; ++i)
            for (int j = 0; j <= 10; ++j) {
                const double v = gradientShare(style, i / 10.0, j / 10.0);
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        EXPECT_LT(lo, 0.05) << style;
        EXPECT_GT(hi, 0.95) << style;
    }
}

TEST(ColourCommands, InvertGammaAndTheColourCount) {
    QImage img(4, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, kBlack);
    img.setPixel(1, 0, kWhite);
    img.setPixel(2, 0, kBlack);
    img.setPixel(3, 0, qRgb(64, 128, 192));
    // Black occurs twice and counts once, so four pixels give three colours.
    EXPECT_EQ(GetColorCount(img), 3);
    Invert(img);
    EXPECT_EQ(img.pixel(0, 0) | 0xFF000000u, kWhite);
    EXPECT_EQ(img.pixel(3, 0) | 0xFF000000u, qRgb(191, 127, 63));
    // Runs on the inverted image, so the first pixel is now white and the green value going in is
    // 127, not 128. The exponent is 100 / 200.
    GammaCorrect(img, 200);  // brightens the middle tones, keeps the ends
    EXPECT_EQ(img.pixel(0, 0) | 0xFF000000u, kWhite);
    EXPECT_EQ(img.pixel(1, 0) | 0xFF000000u, kBlack);
    EXPECT_EQ(qGreen(img.pixel(3, 0)), 180);  // 255 × (127/255)^0.5
}

TEST(ColourCommands, ContrastStretchAndEqualisation) {
    QImage img(3, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(100, 100, 100));
    img.setPixel(1, 0, qRgb(120, 120, 120));
    img.setPixel(2, 0, qRgb(140, 140, 140));
    QImage s = img.copy();
    // The darkest value, 100, goes to 0 and the brightest, 140, to 255.
    StretchIntensity(s);
    EXPECT_EQ(qRed(s.pixel(0, 0)), 0);
    EXPECT_EQ(qRed(s.pixel(2, 0)), 255);
    QImage e = img.copy();
    HistoEqualize(e);
    // Three greys occur equally often, so the middle one lands at half the range, 127.5 rounded
    // up.
    EXPECT_EQ(qRed(e.pixel(1, 0)), 128);
    QImage c = img.copy();
    Contrast(c, -100);
    // At -100 no contrast is left and even the darkest grey ends at the middle value.
    EXPECT_EQ(qRed(c.pixel(0, 0)), 128);
    Hue(img, 120);  // greys have no hue
    EXPECT_EQ(img.pixel(0, 0) | 0xFF000000u, qRgb(100, 100, 100));
}

TEST(ColourCommands, ColourResolutionAtEachDepth) {
    QImage img(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) img.setPixel(x, y, qRgb(x * 4, y * 4, (x + y) * 2));
    img.setPixel(0, 0, kBlack);
    for (int dither : {kNoDither, kErrorDiffusion}) {
        Picture p{img, 24, {}};
        ColorRes(p, 8, kOptimizedPalette, dither);
        EXPECT_EQ(p.bits, 8);
        EXPECT_LE(p.palette.size(), 256u);
        EXPECT_LE(GetColorCount(p.pixels), 256);
        Picture f{img, 24, {}};
        ColorRes(f, 8, kFixedPalette, dither);
        // The fixed palette is not stored with the picture. Code that needs its colours has to go
        // through depthColor, which leaves a palette colour unchanged, as the loop below checks.
        EXPECT_TRUE(f.palette.empty());
        for (int y = 0; y < 64; y += 7)
            for (int x = 0; x < 64; x += 5) {
                const QRgb c = f.pixel(x, y);
                ASSERT_EQ(depthColor(c, 8), c);  // every pixel is a palette colour
            }
        if (dither == kNoDither) {
            EXPECT_EQ(f.pixel(0, 0), kBlack);  // exact nearest
        }
    }
    Picture h{img, 24, {}};
    ColorRes(h, 16, 0, 0);
    EXPECT_EQ(h.bits, 16);
    // At 16 bits there is no palette to choose, and the pixel is simply what depthColor makes of
    // the source colour.
    EXPECT_EQ(h.pixel(10, 10), depthColor(img.pixel(10, 10), 16));
}

TEST(Effects, LimitedToTheSelectionAndRepeatable) {
    QImage img(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) img.setPixel(x, y, qRgb(x * 8, y * 8, 100));
    const Region e = Region::ellipse(QRect(4, 4, 24, 24));
    QImage m = img.copy();
    Mosaic(m, 8, &e);
    EXPECT_EQ(m.pixel(4, 4), img.pixel(4, 4));    // a corner of the bounding rectangle
    // Tiles are counted from the picture's corner, so 16 to 23 is one tile. Counted from the
    // ellipse's corner at 4, a boundary at 20 would separate the two pixels.
    EXPECT_EQ(m.pixel(16, 16), m.pixel(23, 23));  // one tile
    EXPECT_NE(m.pixel(16, 16), img.pixel(16, 16));
    QImage n1 = img.copy(), n2 = img.copy();
    AddNoise(n1, 50, 0, &e);
    AddNoise(n2, 50, 0);
    // One run is limited to the ellipse and the other is not, so the noise must depend on the
    // position. A generator advanced only for the pixels it changes would give different values
    // here.
    EXPECT_EQ(n1.pixel(16, 16), n2.pixel(16, 16));  // the same noise at the same place
    EXPECT_EQ(n1.pixel(0, 0), img.pixel(0, 0));
    QImage s = img.copy();
    Sharpen(s, 0);
    EXPECT_EQ(s, img);
    QImage b = img.copy();
    Emboss(b, 0, 50);
    EXPECT_EQ(qRed(b.pixel(16, 16)), qGreen(b.pixel(16, 16)));  // grey relief
    // The edge filter strengthens a step and leaves flat areas.
    QImage step(8, 1, QImage::Format_RGB32);
    // A single row with a step between x = 3 and x = 4. Pixel 1 has equal neighbours and keeps its
    // 50, while pixel 4, on the bright side of the step, is pushed above 150.
    for (int x = 0; x < 8; ++x) step.setPixel(x, 0, x < 4 ? qRgb(50, 50, 50) : qRgb(150, 150, 150));
    EdgeEnhance(step);
    EXPECT_EQ(qRed(step.pixel(1, 0)), 50);
    EXPECT_GT(qRed(step.pixel(4, 0)), 150);
}
