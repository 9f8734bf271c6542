// Masked fill and copy, colour regions and the floating copy, pixel by pixel.
#include <gtest/gtest.h>

#include "paint/bitmap_ops.h"

using namespace pennwyl;

namespace {

QImage whiteImage(int w, int h) {
    QImage i(w, h, QImage::Format_RGB32);
    i.fill(kWhite);
    return i;
}

// The image as rows of one letter a pixel: '.' white, 'k' black, 'r' red, 'g' green, '?' other.
std::string picture(const QImage& img) {
    std::string s;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            QRgb c = img.pixel(x, y) | 0xFF000000u;
            s += c == kWhite            ? '.'
                 : c == kBlack          ? 'k'
                 : c == qRgb(255, 0, 0) ? 'r'
                 : c == qRgb(0, 255, 0) ? 'g'
                                        : '?';
        }
        s += '\n';
    }
    return s;
}

}  // namespace

TEST(MaskedFill, FillsExactlyTheRegionAndClipsAtThePicture) {
    QImage img = whiteImage(8, 6);
    Region e = Region::ellipse(QRect(0, 0, 8, 6));
    fillRegion(img, kBlack, &e);
    EXPECT_EQ(picture(img),
              "..kkkk..\n"
              ".kkkkkk.\n"
              "kkkkkkkk\n"
              "kkkkkkkk\n"
              ".kkkkkk.\n"
              "..kkkk..\n");
    Region outside = Region::rectangle(QRect(-5, 4, 7, 10));
    fillRegion(img, qRgb(255, 0, 0), &outside);
    EXPECT_EQ(picture(img).substr(4 * 9), "rrkkkkk.\nrrkkkk..\n");
    fillRegion(img, kWhite);
    EXPECT_EQ(picture(img), picture(whiteImage(8, 6)));
}

TEST(MaskedCopy, IsLimitedByTheRegionOfWhicheverSideCarriesOne) {
    QImage src = whiteImage(4, 4);
    src.fill(qRgb(255, 0, 0));
    Region diag = Region::polygon(QPolygon({{0, 0}, {4, 0}, {0, 4}}));  // upper-left triangle

    QImage dst = whiteImage(6, 4);
    copyMasked(dst, {2, 0}, src, src.rect(), nullptr, &diag);  // the source's region
    EXPECT_EQ(picture(dst),
              "..rrr.\n"
              "..rr..\n"
              "..r...\n"
              "......\n");

    QImage dst2 = whiteImage(6, 4);
    Region right = Region::rectangle(QRect(4, 0, 2, 4));  // the destination's region
    copyMasked(dst2, {3, 1}, src, src.rect(), &right, nullptr);
    EXPECT_EQ(picture(dst2),
              "......\n"
              "....rr\n"
              "....rr\n"
              "....rr\n");

    // A source rectangle partly outside either picture copies only what both hold.
    QImage dst3 = whiteImage(3, 3);
    copyMasked(dst3, {-1, -1}, src, QRect(-2, -2, 10, 10));
    EXPECT_EQ(picture(dst3), "rrr\nrrr\nrrr\n");
}

TEST(ColourRegion, SetAllButAndSubtract) {
    QImage img = whiteImage(4, 2);
    img.setPixel(1, 0, kBlack);
    img.setPixel(2, 1, kBlack);
    img.setPixel(3, 1, qRgb(1, 1, 1));  // dark grey is not black
    Region black = regionOfColor(img, kBlack, ColorMatch::Equal);
    EXPECT_EQ(black.area(), 2);
    EXPECT_EQ(black.bounds(), QRect(1, 0, 2, 2));
    Region notBlack = regionOfColor(img, kBlack, ColorMatch::NotEqual);
    EXPECT_EQ(notBlack.area(), 6);
    EXPECT_TRUE(notBlack.contains(3, 1));
    EXPECT_EQ(Region::rectangle(img.rect()).subtracted(black), notBlack);
}

TEST(FloatingCopy, LiftsWithItsRegionAndDrawsAtItsDisplayRectangle) {
    QImage img = whiteImage(6, 4);
    img.fill(qRgb(0, 255, 0));
    img.setPixel(1, 1, kBlack);
    Region sel = Region::rectangle(QRect(1, 1, 2, 2));
    FloatingCopy f = liftFloating(img, sel);
    EXPECT_EQ(f.pixels.size(), QSize(2, 2));
    EXPECT_EQ(f.display, QRectF(1, 1, 2, 2));
    EXPECT_EQ(picture(f.pixels), "kg\ngg\n");

    QImage target = whiteImage(6, 4);
    f.display = QRectF(2, 0, 4, 4);  // moved and shown at twice the size
    drawFloating(target, f);
    EXPECT_EQ(picture(target),
              "..kkgg\n"
              "..kkgg\n"
              "..gggg\n"
              "..gggg\n");
    EXPECT_EQ(placedRegion(f), Region::rectangle(QRect(2, 0, 4, 4)));

    // An elliptic lift keeps white outside the ellipse and draws only inside it.
    FloatingCopy round = liftFloating(img, Region::ellipse(QRect(0, 0, 4, 4)));
    QImage t2 = whiteImage(4, 4);
    drawFloating(t2, round);
    EXPECT_EQ(picture(t2),
              ".gg.\n"
              "gkgg\n"
              "gggg\n"
              ".gg.\n");
}
