// The QImage canvas: background, scale, line styles and widths, the not-XOR pen, boxes, arcs
// in the screen's counter-clockwise sense, text placement and the bounded border fill.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/qimage_canvas.h"
#include "core/recording_canvas.h"
#include "core/seen_picture.h"

using namespace brak;

namespace {

// Text needs Qt's font database, hence a GUI application (offscreen under CTest).
class GuiEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "test_core";
            static char* argv[] = {name, nullptr};
            app_ = new QGuiApplication(argc, argv);
        }
    }

  private:
    QGuiApplication* app_ = nullptr;
};
[[maybe_unused]] auto* const kGui = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0}, kMaroon{128, 0, 0},
    kBlue{0, 0, 255};

// A 200 × 100 pixel canvas, one unit a pixel.
struct Pixels : QImageCanvas {
    Pixels() : QImageCanvas(200, 100) {
        setScale({0, 0, 200, 100});
        cls();
    }
    Rgb at(int x, int y) const { return *point(x, y); }
    bool ink(int x, int y) const { return at(x, y) != kWhite; }
};

TEST(Canvas, BackgroundIsExactlyWhiteAndScaleMapsUnitsToPixels) {
    QImageCanvas c(100, 50);
    c.setScale({-976, -489, 2592, 1824});
    c.cls();
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(c.image().pixel(x, y), 0xFFFFFFFFu);
    EXPECT_DOUBLE_EQ(c.currentX(), -976);
    EXPECT_DOUBLE_EQ(c.currentY(), -489);
    // The middle of the whole area is the middle of the picture.
    c.pset(-976 + 2592 / 2.0, -489 + 1824 / 2.0, kBlack);
    EXPECT_EQ(c.image().pixel(50, 25), 0xFF000000u);
    EXPECT_FALSE(c.point(-977 - 30, 0).has_value());
    EXPECT_NEAR(c.fromPixelX(c.toPixelX(123.5)), 123.5, 1e-9);
}

TEST(Canvas, LineStylesAreDistinctPatterns) {
    const std::vector<std::pair<DrawStyle, std::vector<int>>> runs = {
        {DrawStyle::Solid, {}},
        {DrawStyle::Dash, {18, 6}},
        {DrawStyle::Dot, {3, 3}},
        {DrawStyle::DashDot, {9, 6, 3, 6}},
        {DrawStyle::DashDotDot, {9, 3, 3, 3, 3, 3}},
    };
    std::vector<std::string> seen;
    for (const auto& [style, pattern] : runs) {
        Pixels c;
        c.setDrawStyle(style);
        c.line(0, 10, 199, 10, kBlack);
        std::string row;
        for (int x = 0; x < 200; ++x) row += c.ink(x, 10) ? '#' : '.';
        if (pattern.empty()) {
            EXPECT_EQ(row, std::string(200, '#'));
        } else {
            std::string expect;
            for (size_t i = 0; expect.size() < 200; i = (i + 1) % pattern.size())
                expect += std::string(size_t(pattern[i]), i % 2 ? '.' : '#');
            EXPECT_EQ(row, expect.substr(0, 200)) << int(style);
        }
        EXPECT_FALSE(c.ink(5, 9));
        EXPECT_FALSE(c.ink(5, 11));
        seen.push_back(row);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
}

TEST(Canvas, WideLinesAreSolidAndThick) {
    Pixels c;
    c.setDrawWidth(3);
    c.setDrawStyle(DrawStyle::Dot);  // styles only apply to one-pixel lines
    c.line(20, 50, 180, 50, kBlack);
    for (int x = 20; x <= 180; ++x)
        for (int y = 49; y <= 51; ++y) ASSERT_TRUE(c.ink(x, y)) << x << "," << y;
    EXPECT_FALSE(c.ink(100, 47));
    EXPECT_FALSE(c.ink(100, 53));
}

TEST(Canvas, LineEndsAndCurrentPoint) {
    Pixels c;
    c.line(10, 10, 30, 20, kRed);
    EXPECT_EQ(c.at(10, 10), kRed);
    EXPECT_EQ(c.at(30, 20), kRed);
    EXPECT_DOUBLE_EQ(c.currentX(), 30);
    c.lineTo(30, 40, kBlue);
    EXPECT_EQ(c.at(30, 40), kBlue);
    EXPECT_EQ(c.at(30, 30), kBlue);
    // A line far outside the picture is clipped, not walked.
    c.line(-1e9, 60, 1e9, 60, kBlack);
    EXPECT_TRUE(c.ink(0, 60));
    EXPECT_TRUE(c.ink(199, 60));
}

TEST(Canvas, NotXorShowsThePenOnWhiteAndTogglesEachPixelOnce) {
    Pixels c;
    c.setDrawMode(DrawMode::NotXor);
    c.box(20, 20, 60, 50, kMaroon);
    // Every pixel of the outline, corners included, is inverted exactly once.
    for (auto [x, y] : {std::pair{20, 20}, {60, 20}, {60, 50}, {20, 50}, {40, 20}, {20, 35}})
        EXPECT_EQ(c.at(x, y), kMaroon) << x << "," << y;
    EXPECT_EQ(c.at(40, 35), kWhite);
    c.box(20, 20, 60, 50, kMaroon);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_EQ(c.at(x, y), kWhite);
}

TEST(Canvas, EveryFigureDrawnTwiceWithNotXorRestoresThePicture) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-20, 220);
    Pixels c;
    // A busy drawing underneath, in the copy pen.
    for (int i = 0; i < 40; ++i)
        c.line(u(rng), u(rng) / 2, u(rng), u(rng) / 2, Rgb{uint8_t(i * 6), 80, 200});
    c.filledBox(50, 30, 90, 70, Rgb{0, 128, 128});
    const QImage before = c.image().copy();
    c.setDrawMode(DrawMode::NotXor);
    auto figures = [&](std::mt19937 g) {
        std::uniform_real_distribution<double> v(-20, 220);
        for (int i = 0; i < 30; ++i) {
            c.setDrawWidth(1 + i % 3);
            c.setDrawStyle(static_cast<DrawStyle>(i % 5));
            c.line(v(g), v(g) / 2, v(g), v(g) / 2, kMaroon);
            c.box(v(g), v(g) / 2, v(g), v(g) / 2, kRed);
            c.circle(v(g), v(g) / 2, v(g) / 4, kBlue, {}, {}, 1.0);
            c.circle(v(g), v(g) / 2, v(g) / 4, kBlack, -0.3, -2.5, 0.6);
            c.filledBox(v(g), v(g) / 2, v(g), v(g) / 2, kRed);
            c.pset(v(g), v(g) / 2, kBlack);
        }
        c.setCurrent(30, 40);
        c.print(QStringLiteral("和室 6帖"));
    };
    figures(std::mt19937(99));
    EXPECT_NE(c.image(), before);
    figures(std::mt19937(99));
    EXPECT_EQ(c.image(), before);
}

TEST(Canvas, ArcsRunCounterClockwiseOnTheScreen) {
    Pixels c;
    c.circle(100, 50, 40, kBlack, 0.0, M_PI / 2, 1.0);
    // From the positive x axis up to the top: the upper right quarter only.
    EXPECT_TRUE(c.ink(140, 50));
    EXPECT_TRUE(c.ink(100, 10));
    EXPECT_TRUE(c.ink(128, 22));  // 45° up and right
    EXPECT_FALSE(c.ink(128, 78));
    EXPECT_FALSE(c.ink(72, 22));
    EXPECT_FALSE(c.ink(60, 50));
    EXPECT_FALSE(c.ink(100, 90));
    EXPECT_FALSE(c.ink(120, 50));  // no radius for positive angles

    Pixels w;  // from 3/2 π to π/2 the arc passes through 0: the right half
    w.circle(100, 50, 40, kBlack, 1.5 * M_PI, M_PI / 2, 1.0);
    EXPECT_TRUE(w.ink(140, 50));
    EXPECT_FALSE(w.ink(60, 50));
}

TEST(Canvas, NegativeAnglesDrawTheRadius) {
    Pixels c;
    c.circle(100, 50, 40, kBlack, -0.000001, -M_PI, 1.0);
    EXPECT_TRUE(c.ink(120, 50));  // radius to the start at 0
    EXPECT_TRUE(c.ink(80, 50));   // radius to the end at π
    EXPECT_TRUE(c.ink(100, 10));  // the upper half
    EXPECT_FALSE(c.ink(100, 90));
}

TEST(Canvas, CircleRadiusIsInXUnitsAndAspectIsHeightOverWidth) {
    QImageCanvas c(200, 200);
    c.setScale({0, 0, 100, 50});  // 2 pixels a unit across, 4 down
    c.cls();
    c.circle(50, 25, 20, kBlack, {}, {}, 1.0);
    // 20 x units = 40 pixels in both directions: round on the screen.
    EXPECT_EQ(*c.point(50 + 20, 25), kBlack);
    EXPECT_EQ(c.image().pixel(100, 60), 0xFF000000u);
    EXPECT_EQ(c.image().pixel(100, 140), 0xFF000000u);
    c.cls();
    c.circle(50, 25, 20, kBlack, {}, {}, 0.5);
    EXPECT_EQ(c.image().pixel(140, 100), 0xFF000000u);
    EXPECT_EQ(c.image().pixel(100, 80), 0xFF000000u);
    EXPECT_EQ(c.image().pixel(100, 60), 0xFFFFFFFFu);
    c.cls();
    c.circle(50, 25, 20, kBlack, {}, {}, 2.0);  // above 1 the radius is the height
    EXPECT_EQ(c.image().pixel(100, 60), 0xFF000000u);
    EXPECT_EQ(c.image().pixel(120, 100), 0xFF000000u);
}

TEST(Canvas, FilledBoxCoversItsOutline) {
    Pixels c;
    c.filledBox(30, 40, 10, 20, kRed);  // corners in any order
    for (int y = 20; y <= 40; ++y)
        for (int x = 10; x <= 30; ++x) ASSERT_EQ(c.at(x, y), kRed);
    EXPECT_EQ(c.at(9, 30), kWhite);
    EXPECT_EQ(c.at(31, 30), kWhite);
    EXPECT_EQ(c.at(20, 19), kWhite);
    EXPECT_EQ(c.at(20, 41), kWhite);
}

// A filled box covers the columns and rows its corners fall in (a coordinate falls in the pixel
// floor(p + 0.5)), for corners on either side of half a pixel, on the picture's edges and far
// beyond them.
TEST(Canvas, AFilledBoxCoversThePixelsItsCornersFallIn) {
    const double ends[] = {-1e300, -3e9, -2.5,  -1.5,  -0.5000001, -0.5, 0.49999, 0.5,
                           10.5,   99.5, 199.4, 199.5, 200.5,      3e9,  1e300};
    for (const double a : ends)
        for (const double b : ends) {
            Pixels c;
            c.filledBox(a, 99.5 - 1e-9, b, 50, kRed);  // rows 50 to 99
            const double lo = std::floor(std::min(a, b) + 0.5),
                         hi = std::floor(std::max(a, b) + 0.5);
            for (int x = 0; x < 200; ++x) {
                const bool in = x >= lo && x <= hi;
                ASSERT_EQ(c.at(x, 50), in ? kRed : kWhite) << a << " to " << b << " at " << x;
                ASSERT_EQ(c.at(x, 99), c.at(x, 50)) << a << " to " << b << " at " << x;
                ASSERT_EQ(c.at(x, 49), kWhite) << a << " to " << b << " at " << x;
            }
        }
}

TEST(Canvas, SolidFillStyleFillsBoxesAndCircles) {
    Pixels c;
    c.setFillStyle(FillStyle::Solid);
    c.setFillColor(kBlue);
    c.box(10, 10, 40, 40, kBlack);
    EXPECT_EQ(c.at(25, 25), kBlue);
    EXPECT_EQ(c.at(10, 25), kBlack);
    c.circle(100, 50, 20, kBlack, {}, {}, 1.0);
    EXPECT_EQ(c.at(100, 50), kBlue);
    EXPECT_EQ(c.at(120, 50), kBlack);
}

TEST(Canvas, FloodFillStopsAtTheBorderColour) {
    Pixels c;
    c.box(20, 20, 80, 60, kBlack);
    c.line(0, 80, 199, 80, kRed);  // another colour is no border
    c.setFillColor(kBlue);
    c.floodFill(50, 40, kBlack);
    EXPECT_EQ(c.at(21, 21), kBlue);
    EXPECT_EQ(c.at(79, 59), kBlue);
    EXPECT_EQ(c.at(20, 40), kBlack);
    EXPECT_EQ(c.at(19, 40), kWhite);
    EXPECT_EQ(c.at(100, 90), kWhite);

    // Outside every border: the fill runs to the edges of the picture and stops there,
    // crossing the red line, leaving the black outline and what it encloses.
    c.setFillColor(kMaroon);
    c.floodFill(150, 10, kBlack);
    EXPECT_EQ(c.at(0, 0), kMaroon);
    EXPECT_EQ(c.at(199, 99), kMaroon);
    EXPECT_EQ(c.at(100, 80), kMaroon);
    EXPECT_EQ(c.at(50, 40), kBlue);
    EXPECT_EQ(c.at(20, 20), kBlack);

    const QImage before = c.image().copy();
    c.floodFill(20, 20, kBlack);  // on the border: nothing
    c.floodFill(-5, 10, kBlack);  // outside the picture: nothing
    c.floodFill(300, 10, kBlack);
    EXPECT_EQ(c.image(), before);
}

// The pixels a fill must reach: those of the seed's four-neighbour region of pixels not of the
// border colour, found one pixel at a time.
QImage referenceFill(QImage image, int sx, int sy, QRgb border, QRgb fill) {
    std::vector<std::pair<int, int>> todo{{sx, sy}};
    std::vector<uint8_t> seen(size_t(image.width() * image.height()), 0);
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) continue;
        uint8_t& mark = seen[size_t(y * image.width() + x)];
        if (mark || (image.pixel(x, y) & 0xFFFFFF) == (border & 0xFFFFFF)) continue;
        mark = 1;
        image.setPixel(x, y, fill);
        todo.insert(todo.end(), {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}});
    }
    return image;
}

// Triangles of every shape, acute ones whose corners leave pockets the seed's region does not
// reach, some reaching out of the picture, some crossed by lines of the border colour or with
// a hole in their outline, are filled as the one-pixel walk fills them.
TEST(Canvas, FloodFillReachesTheSeedsRegionOfEveryTriangle) {
    std::mt19937 rng(11);
    auto coord = [&](int lo, int hi) { return double(lo + int(rng() % unsigned(hi - lo + 1))); };
    for (int n = 0; n < 300; ++n) {
        Pixels c;
        const double px[3] = {coord(-30, 230), coord(-30, 230), coord(-30, 230)};
        const double py[3] = {coord(-20, 120), coord(-20, 120), coord(-20, 120)};
        const int holed = n % 7 == 3 ? 1 + int(rng() % 3) : 0;  // a side left out
        for (int k = 0; k < 3; ++k)
            if (k + 1 != holed) c.line(px[k], py[k], px[(k + 1) % 3], py[(k + 1) % 3], kBlack);
        if (n % 5 == 1) c.line(coord(0, 199), coord(0, 99), coord(0, 199), coord(0, 99), kBlack);
        if (n % 5 == 2) c.line(coord(0, 199), coord(0, 99), coord(0, 199), coord(0, 99), kRed);
        const int sx = int((px[0] + px[1] + px[2]) / 3), sy = int((py[0] + py[1] + py[2]) / 3);
        if (sx < 0 || sy < 0 || sx >= 200 || sy >= 100) continue;
        const QImage wanted = referenceFill(c.image(), sx, sy, 0xFF000000u, 0xFF0000FFu);
        c.setFillColor(kBlue);
        c.floodFill(sx, sy, kBlack);
        ASSERT_EQ(c.image(), wanted) << n;
    }
}

TEST(Canvas, FloodFillOfALargeOpenPictureIsBounded) {
    QImageCanvas c(1600, 1100);
    c.setScale({-976, -489, 2592, 1824});
    c.cls();
    c.setFillColor(kBlue);
    c.floodFill(0, 0, kBlack);
    EXPECT_EQ(c.image().pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(c.image().pixel(1599, 1099), 0xFF0000FFu);
}

TEST(Canvas, HugeAndNonFiniteFiguresEndAtOnceAndDrawOnlyWhatIsInThePicture) {
    Pixels c;
    // A circle of a billion pixels whose top passes through the picture: only the part near
    // the picture is walked.
    c.circle(100, 50 + 1e9, 1e9, kBlack, std::nullopt, std::nullopt, 1.0);
    EXPECT_TRUE(c.ink(100, 50));
    c.cls();
    c.setDrawStyle(DrawStyle::Dash);
    c.circle(100, 50 + 1e9, 1e9, kBlack, 0.0, M_PI, 1.0);
    c.line(-1e12, 10, 150, 10, kBlack);
    c.setDrawStyle(DrawStyle::Solid);
    int dashes = 0;
    for (int x = 0; x < 150; ++x) dashes += c.ink(x, 10);
    EXPECT_GT(dashes, 50);
    EXPECT_LT(dashes, 150);
    c.setFillStyle(FillStyle::Solid);
    c.setFillColor(kBlue);
    c.circle(100, 50, 1e300, kBlack, std::nullopt, std::nullopt, 1.0);
    EXPECT_EQ(c.at(100, 50), kBlue);
    c.circle(100, 50, std::nan(""), kBlack, std::nullopt, std::nullopt, 1.0);
    c.circle(1e300, -1e300, 1e300, kBlack, 1.0, 2.0, 1.0);
    // The recorder writes such numbers in full as well.
    EXPECT_EQ(RecordingCanvas::num(1e70).size(), 71u);
}

// A curve that reaches past the picture is walked only about the parts that cross it, with the
// points of the whole walk: a window of a large picture onto circles and ellipses that the
// large picture holds whole has the large picture's pixels.
TEST(Canvas, ACurvePastThePictureHasThePixelsOfItsWholeWalk) {
    QImageCanvas large(2400, 2400), window(100, 100);
    large.setScale({0, 0, 2400, 2400});
    window.setScale({1150, 1170, 100, 100});
    std::mt19937 random(7);
    std::uniform_real_distribution<double> radius(40, 1100), turn(0, 2 * M_PI), width(0, 1);
    for (int i = 0; i < 200; ++i) {
        large.cls();
        window.cls();
        // A circle or ellipse through the window's middle, at a whole or a half pixel.
        const double r = radius(random), a = turn(random), aspect = 0.3 + 1.5 * width(random);
        const double cx = 1200 - r * std::cos(a) + (i % 2) * 0.5;
        const double cy = 1220 + r * aspect * std::sin(a);
        const int w = i % 5 == 0 ? 3 : 1;
        for (QImageCanvas* c : {&large, &window}) {
            c->setDrawWidth(w);
            c->circle(cx, cy, r, kBlack, std::nullopt, std::nullopt, aspect);
        }
        const QImage whole = large.image(), part = window.image();
        int differ = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                differ += part.pixel(x, y) != whole.pixel(1150 + x, 1170 + y);
        ASSERT_EQ(differ, 0) << i << ": radius " << r << ", aspect " << aspect;
    }
}

// Circles far larger than a preview box (a hostile library's figures) cost what their parts in
// the box cost, whatever their length: three hundred of them, solid and styled, some of more
// steps than a curve is drawn in, each crossing a box of 100 × 100 pixels, take a few hundred
// steps each, about their length in the box (walked whole, each took 188 000 to 200 000).
TEST(Canvas, CirclesFarLargerThanThePictureCostWhatTheirPartsInItCost) {
    QImageCanvas c(100, 100);
    c.setScale({0, 0, 100, 100});
    c.cls();
    for (int i = 0; i < 300; ++i) {
        c.setDrawStyle(i % 3 == 0 ? DrawStyle::Dot : DrawStyle::Solid);
        const double r = i % 2 ? 3e4 + i : 1e6 + i;
        const uint64_t before = c.curveSteps();
        c.circle(50 - r + i % 50, 50, r, kBlack, std::nullopt, std::nullopt, 1.0);
        EXPECT_GT(c.curveSteps() - before, 100u) << i;
        EXPECT_LT(c.curveSteps() - before, 200u) << i;
    }
    // Each crosses the middle row at its right side: the row is inked from the pixel of the
    // leftmost (at x = 50) to the right edge, and white left of it.
    for (int x = 0; x < 100; ++x)
        EXPECT_EQ(c.point(x + 0.5, 50.5) != std::optional(kWhite), x >= 49) << x;
    // A circle within the picture takes about a step a pixel along it.
    const uint64_t before = c.curveSteps();
    c.circle(50, 50, 40, kBlack, std::nullopt, std::nullopt, 1.0);
    EXPECT_NEAR(double(c.curveSteps() - before), 2 * M_PI * 40, 4);
}

TEST(Canvas, TextHangsFromTheCurrentPoint) {
    Pixels c;
    c.setFont({QStringLiteral("ＭＳ ゴシック"), 9, false});
    c.setForeColor(kBlack);
    c.setCurrent(20, 30);
    const double w = c.textWidth(QStringLiteral("居間")), h = c.textHeight(QStringLiteral("居間"));
    EXPECT_GT(w, 15);
    EXPECT_GT(h, 8);
    c.print(QStringLiteral("居間"));
    EXPECT_DOUBLE_EQ(c.currentX(), 20 + w);
    EXPECT_DOUBLE_EQ(c.currentY(), 30);
    int inkTop = 100, inkBottom = -1, inkLeft = 200, inkRight = -1;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (c.ink(x, y)) {
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
    EXPECT_GE(inkTop, 30);
    EXPECT_LE(inkBottom, 30 + h);
    EXPECT_GE(inkLeft, 20);
    EXPECT_LE(inkRight, 20 + w);
}

// A text reaching over any edge of the picture keeps exactly the ink of the same text drawn
// whole, where the two overlap.
TEST(Canvas, TextCutByTheEdgesKeepsItsInkInside) {
    const QString text = QStringLiteral("和室 6帖 居間");
    Pixels whole;
    whole.setFont({QStringLiteral("ＭＳ ゴシック"), 9, false});
    whole.setCurrent(60, 40);
    whole.print(text);
    for (auto [cx, cy] : {std::pair{-20, 40}, {170, 40}, {60, -6}, {60, 92}, {175, 95}}) {
        Pixels cut;
        cut.setFont(whole.font());
        cut.setCurrent(cx, cy);
        cut.print(text);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                const int wx = x - cx + 60, wy = y - cy + 40;
                const bool inWhole = wx >= 0 && wx < 200 && wy >= 0 && wy < 100;
                ASSERT_EQ(cut.ink(x, y), inWhole && whole.ink(wx, wy))
                    << "text at " << cx << "," << cy << " pixel " << x << "," << y;
            }
    }
}

TEST(Canvas, ResizeKeepsTheOverlap) {
    Pixels c;
    c.pset(5, 5, kRed);
    c.pset(150, 5, kRed);
    c.setPixelSize(100, 200);
    EXPECT_EQ(c.pixelWidth(), 100);
    EXPECT_EQ(c.pixelHeight(), 200);
    EXPECT_EQ(c.image().pixel(5, 5), kRed.argb());
    EXPECT_EQ(c.image().pixel(50, 150), 0xFFFFFFFFu);
}

}  // namespace

namespace {

// The picture is written in place: a copy of it taken before keeps what it showed, and the
// canvas draws on with its own pixels.
TEST(Canvas, ACopyOfThePictureIsNotChangedByLaterFigures) {
    Pixels c;
    c.line(0, 10, 199, 10, kBlack);
    const QImage shown = c.image();  // shared, as a window holds it
    // The first figure after the copy writes the canvas's own pixels, whose rows may lie
    // another distance apart than the shared picture's: its pixels land where it was drawn,
    // down to the last row.
    c.line(0, 99, 199, 99, kBlue);
    EXPECT_EQ(c.at(0, 99), kBlue);
    EXPECT_EQ(c.at(199, 99), kBlue);
    EXPECT_EQ(shown.pixel(0, 99) & 0xFFFFFF, 0xFFFFFFu);
    c.line(0, 20, 199, 20, kRed);
    EXPECT_EQ(c.at(100, 20), kRed);
    c.setFillColor(kRed);
    c.floodFill(100, 50, kBlack);
    c.filledBox(10, 30, 20, 40, kBlue);
    EXPECT_EQ(shown.pixel(100, 20) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(shown.pixel(15, 35) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(shown.pixel(100, 50) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(shown.pixel(100, 10) & 0xFFFFFF, 0u);
    EXPECT_EQ(c.at(100, 20), kRed);
    EXPECT_EQ(c.at(15, 35), kBlue);
    EXPECT_EQ(c.at(100, 50), kRed);
    // A clear after another copy whitens the canvas's own picture, and only that.
    const QImage before = c.image();
    c.cls();
    EXPECT_EQ(before.pixel(100, 50) & 0xFFFFFF, 0xFF0000u);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_EQ(c.at(x, y), kWhite) << x << "," << y;
    // A picture drawn over the canvas while a copy is held, and the figures after it, land in
    // the canvas's own pixels too.
    const QImage held = c.image();
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    c.drawImage(red, 50, 50, 10, 10);
    c.line(0, 5, 199, 5, kBlue);
    EXPECT_EQ(c.at(55, 55), kRed);
    EXPECT_EQ(c.at(100, 5), kBlue);
    EXPECT_EQ(held.pixel(55, 55) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(held.pixel(100, 5) & 0xFFFFFF, 0xFFFFFFu);
}

// Texts keep their shapes per font: the same text in another size or weight is measured and
// drawn anew, and drawing it again in the first font gives the first pixels.
TEST(Canvas, TextShapesFollowTheFont) {
    auto draw = [](Pixels& c, double size, bool bold) {
        c.setFont({QStringLiteral("ＭＳ ゴシック"), size, bold});
        c.setCurrent(10, 10);
        c.print(QStringLiteral("居間 12"));
        return c.textWidth(QStringLiteral("居間 12"));
    };
    Pixels small, large, again;
    const double w9 = draw(small, 9, false);
    EXPECT_GT(draw(large, 14, true), w9);
    EXPECT_NE(small.image(), large.image());
    draw(again, 14, true);
    again.cls();
    EXPECT_DOUBLE_EQ(draw(again, 9, false), w9);
    EXPECT_EQ(again.image(), small.image());
}

// A font keeps the shapes of a few thousand texts and then starts afresh: texts measured before
// they are drawn, texts that begin alike, texts asked for in another order than they were first
// drawn in, and texts drawn again after thousands of others keep their advance and their pixels.
TEST(Canvas, TextsKeepTheirShapesAfterTheFontStartsAfresh) {
    const QStringList texts = {QStringLiteral("1"),       QStringLiteral("11"),
                               QStringLiteral("111"),     QStringLiteral("居間"),
                               QStringLiteral("居間 12"), QStringLiteral("1 居間")};
    // Every `step`th text from `first` on, each at its own place.
    auto draw = [&](Pixels& c, int first, int step) {
        std::vector<double> widths;
        for (int i = first; i >= 0 && i < int(texts.size()); i += step) {
            widths.push_back(c.textWidth(texts[i]));
            c.setCurrent(5 + 30 * (i % 3), 5 + 30 * (i / 3));
            c.print(texts[i]);
        }
        return widths;
    };
    struct Order {
        int first, step;
    };
    const Order orders[] = {{0, 1}, {0, 2}, {5, -1}, {1, 3}};
    for (const Order& order : orders) {
        Pixels fresh, again;
        const std::vector<double> widths = draw(fresh, order.first, order.step);
        for (const QString& t : texts) again.textWidth(t);  // measured first, drawn later
        draw(again, 0, 1);
        again.cls();
        EXPECT_EQ(draw(again, order.first, order.step), widths) << order.first << order.step;
        EXPECT_EQ(again.image(), fresh.image()) << order.first << order.step;
    }
    Pixels fresh, busy;
    const std::vector<double> widths = draw(fresh, 0, 1);
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 2500; ++i) {
            busy.setCurrent(i % 150, (i / 150) % 90);
            busy.print(QString::number(round * 2500 + i));
        }
        busy.cls();
        EXPECT_EQ(draw(busy, 0, 1), widths) << round;
        EXPECT_EQ(busy.image(), fresh.image()) << round;
        busy.cls();
    }
}

}  // namespace

namespace {

// One figure of every kind the canvas draws, each drawn on its own.
struct FigureCase {
    const char* what;
    std::function<void(Pixels&)> draw;
};

std::vector<FigureCase> figureCases() {
    return {
        {"thin line", [](Pixels& c) { c.line(10, 10, 150, 70, kBlack); }},
        {"wide line",
         [](Pixels& c) {
             c.setDrawWidth(7);
             c.line(30, 20, 60, 80, kBlack);
         }},
        {"dashed line",
         [](Pixels& c) {
             c.setDrawStyle(DrawStyle::Dash);
             c.line(5, 95, 195, 5, kBlack);
         }},
        {"line beyond the edge", [](Pixels& c) { c.line(-50, 40, 120, 40, kBlack); }},
        {"box", [](Pixels& c) { c.box(20, 20, 80, 60, kBlack); }},
        {"filled box",
         [](Pixels& c) {
             c.setFillStyle(FillStyle::Solid);
             c.box(20, 20, 80, 60, kBlack);
         }},
        {"circle",
         [](Pixels& c) { c.circle(100, 50, 30, kBlack, std::nullopt, std::nullopt, 0.5); }},
        {"arc with radii", [](Pixels& c) { c.circle(100, 50, 40, kBlack, -0.5, -2.5, 1.0); }},
        {"filled circle",
         [](Pixels& c) {
             c.setFillStyle(FillStyle::Solid);
             c.circle(50, 50, 20, kBlack, std::nullopt, std::nullopt, 1.0);
         }},
        {"wide point",
         [](Pixels& c) {
             c.setDrawWidth(5);
             c.pset(199, 0, kBlack);
         }},
        {"text",
         [](Pixels& c) {
             c.setCurrent(40, 30);
             c.print(QStringLiteral("平面図 A1"));
         }},
        {"flood fill",
         [](Pixels& c) {
             c.box(60, 20, 140, 80, kRed);
             c.takeDirty();
             c.setFillColor(kBlue);
             c.floodFill(100, 50, kRed);
         }},
        {"not-XOR line",
         [](Pixels& c) {
             c.setDrawMode(DrawMode::NotXor);
             c.line(0, 0, 199, 99, kBlack);
         }},
        {"polyline",
         [](Pixels& c) {
             const double xy[] = {10, 90, 60, 10, 61.4, 12.2, 120, 80, 260, 40};
             c.polyline(xy, 5, kBlack);
         }},
        {"outlined box", [](Pixels& c) { c.outlinedBox(20.4, 15, 120, 85.6, kBlue, kBlue); }},
        {"banded box",
         [](Pixels& c) { c.bandedBox(20.4, 15, 120, 85.6, kBlack, 26, 21.5, 113.5, 79, kBlue); }},
    };
}

// A filled box over most of the picture.
void filledBoxScene(Canvas& c) {
    c.setFillStyle(FillStyle::Solid);
    c.setFillColor(kMaroon);
    c.box(10, 10, 190, 90, kRed);
    c.setFillStyle(FillStyle::Transparent);
}

// The drawing window's picture with filledBoxScene() drawn in its left part only, the rest left
// to be drawn where a figure reaches it, and then `figure` over it.
QImage drawnOverTheRestUndrawn(const std::function<void(Canvas&)>& figure) {
    SeenPicture seen(200, 100);
    seen.setScale({0, 0, 200, 100});
    seen.cls();
    seen.drawOnly(QRect(0, 0, 60, 100));
    filledBoxScene(seen);
    seen.drawWhole();
    seen.leaveUndrawn(QRect(0, 0, 60, 100), [&](const QRect& part) {
        seen.drawOnly(part);
        filledBoxScene(seen);
        seen.drawWhole();
        return part;
    });
    figure(seen);
    return seen.image();
}

}  // namespace

// The drawing window's picture with its rest left undrawn draws the rest before a polyline
// reaches it, so that the rest drawn later cannot cover the polyline.
TEST(Canvas, APolylineOverWhatIsLeftUndrawnFindsItDrawn) {
    const double xy[] = {20, 20, 150, 80, 180, 30};
    Pixels whole;
    filledBoxScene(whole);
    whole.polyline(xy, 3, kBlue);
    EXPECT_EQ(drawnOverTheRestUndrawn([&](Canvas& c) { c.polyline(xy, 3, kBlue); }), whole.image());
}

TEST(Canvas, TheDirtyAreaHoldsEveryChangedPixelAndIsReportedOnlyAsItGrows) {
    const std::vector<FigureCase> cases = figureCases();
    for (const FigureCase& k : cases) {
        Pixels c;
        int reports = 0;
        QRect reported;
        c.onDirty = [&](const QRect& r) {
            ++reports;
            reported = r;
        };
        c.takeDirty();
        const QImage before = c.image().copy();
        k.draw(c);
        const QImage after = c.image();
        int changed = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                if (before.pixel(x, y) != after.pixel(x, y)) {
                    ++changed;
                    EXPECT_TRUE(reported.contains(x, y)) << k.what << " at " << x << ", " << y;
                }
        EXPECT_GT(changed, 0) << k.what;
        EXPECT_EQ(c.takeDirty(), reported) << k.what;
        EXPECT_LE(reports, 2) << k.what;
    }
    // Many figures within what was reported already are not reported again.
    Pixels c;
    int reports = 0;
    c.onDirty = [&](const QRect&) { ++reports; };
    c.takeDirty();
    c.box(10, 10, 190, 90, kBlack);
    for (int i = 0; i < 200; ++i) c.line(20 + i % 150, 20, 30 + i % 150, 80, kBlack);
    EXPECT_EQ(reports, 1);
    // A clear reports the whole picture.
    c.cls();
    EXPECT_EQ(c.takeDirty(), QRect(0, 0, 200, 100));
}

namespace {

// Figures under the one a case draws, so that a part drawn alone shows what it keeps around it.
void underlay(Pixels& c) {
    c.setFillStyle(FillStyle::Solid);
    c.setFillColor(kMaroon);
    c.box(150, 60, 190, 95, kMaroon);
    c.setFillStyle(FillStyle::Transparent);
    for (int x = 0; x < 200; x += 9) c.line(x, 0, 199 - x, 99, Rgb{128, 128, 128});
    c.setFillColor(kBlack);
}

}  // namespace

// A polyline is drawn as its lines one by one would draw it, whatever the pen: in one figure
// with the copy pen, and with the not-XOR pen as lines of their own, so that a corner two lines
// share is inverted by each of them.
TEST(Canvas, APolylineDrawsThePixelsOfItsLines) {
    const std::vector<std::vector<double>> paths = {
        {20, 20, 21, 21, 22, 21, 22, 23, 24, 22, 24, 22, 20, 20},  // steps of a pixel or two
        {-30, 50, 40.5, 10.3, 90.7, 88.1, 150, -20, 230, 60},      // through every edge
        {100, 50, 100, 50},                                        // a point
        {5.5, 5.5},                                                // no line at all
    };
    const std::vector<FigureCase> pens = {
        {"solid", [](Pixels&) {}},
        {"dot", [](Pixels& c) { c.setDrawStyle(DrawStyle::Dot); }},
        {"dash-dot", [](Pixels& c) { c.setDrawStyle(DrawStyle::DashDot); }},
        {"wide", [](Pixels& c) { c.setDrawWidth(3); }},
        {"not-XOR", [](Pixels& c) { c.setDrawMode(DrawMode::NotXor); }},
    };
    for (const FigureCase& pen : pens)
        for (const std::vector<double>& path : paths) {
            const int count = int(path.size() / 2);
            Pixels lines, polyline;
            for (Pixels* c : {&lines, &polyline}) {
                underlay(*c);
                c->setCurrent(7, 3);
                pen.draw(*c);
            }
            for (int k = 1; k < count; ++k)
                lines.line(path[2 * k - 2], path[2 * k - 1], path[2 * k], path[2 * k + 1], kBlue);
            polyline.polyline(path.data(), count, kBlue);
            EXPECT_EQ(polyline.image(), lines.image()) << pen.what << ", " << count << " points";
            EXPECT_EQ(polyline.currentX(), lines.currentX()) << pen.what;
            EXPECT_EQ(polyline.currentY(), lines.currentY()) << pen.what;
        }
}

// A thin solid line of the copy pen whose ends lie in the part drawn is written straight at its
// pixels' addresses; the not-XOR pen on white shows the pen's colour at the pixels of the walk
// that tests every pixel, so the two pens must give the same picture. Ends round to either side
// of half a pixel, lie on and just beyond each edge of the picture and of a part, and run in
// every direction over 0 to 3 pixels and at many slopes.
TEST(Canvas, AThinLineInsideThePartHasThePixelsOfTheTestedWalk) {
    struct Line {
        double x1, y1, x2, y2;
    };
    std::vector<Line> lines;
    const double offsets[] = {0, 0.49, 0.5, 0.51, -0.5};
    for (int len = 0; len <= 3; ++len)
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (double o : offsets) {
                    lines.push_back({20 + o, 12 - o, 20 + o + dx * len, 12 - o + dy * len});
                    lines.push_back({20 + o, 12, 20 + dx * len * 1.5, 12 + o + dy * len * 0.5});
                }
    for (int k = 0; k < 72; ++k) {
        const double a = k * M_PI / 36, r = 3 + k % 11;
        lines.push_back({24.3, 15.7, 24.3 + r * std::cos(a), 15.7 + r * std::sin(a)});
    }
    // On the edges of the 48 × 32 picture, and just beyond them.
    for (double e : {-0.5, -0.49, 0.0, 0.49}) {
        lines.push_back({e, 3, e, 29});
        lines.push_back({3, e, 45, e});
        lines.push_back({47 - e, 2, 47 - e, 30});
        lines.push_back({1, 31 - e, 46, 31 - e});
        lines.push_back({e, e, 47 - e, 31 - e});
        lines.push_back({47 - e, e, e, 31 - e});
    }
    lines.push_back({-3.2, 5, 20, 9.4});  // one end outside, the line clipped
    lines.push_back({30, 40.5, 33, 20});
    const QRect parts[] = {QRect(0, 0, 48, 32), QRect(6, 4, 30, 20)};
    auto draw = [](const QRect& part, DrawMode mode, const std::function<void(Canvas&)>& line) {
        QImageCanvas c(48, 32);
        c.setScale({0, 0, 48, 32});
        c.drawOnly(part);
        c.setDrawMode(mode);
        line(c);
        return c.image().copy();
    };
    for (const QRect& part : parts)
        for (const Line& l : lines) {
            const QImage tested = draw(part, DrawMode::NotXor,
                                       [&](Canvas& c) { c.line(l.x1, l.y1, l.x2, l.y2, kMaroon); });
            const QImage line = draw(part, DrawMode::Copy,
                                     [&](Canvas& c) { c.line(l.x1, l.y1, l.x2, l.y2, kMaroon); });
            const QImage polyline = draw(part, DrawMode::Copy, [&](Canvas& c) {
                c.polyline(std::array{l.x1, l.y1, l.x2, l.y2}.data(), 2, kMaroon);
            });
            EXPECT_EQ(line, tested) << l.x1 << "," << l.y1 << " to " << l.x2 << "," << l.y2
                                    << " in the part at " << part.x();
            EXPECT_EQ(polyline, tested) << l.x1 << "," << l.y1 << " to " << l.x2 << "," << l.y2
                                        << " in the part at " << part.x();
        }
}

// A polyline of the copy pen is one figure whose thin solid segments inside the part drawn are
// walked straight at their pixels' addresses; each must give the pixels the not-XOR pen's
// tested walk gives it alone. Strokes of a pixel or two, as the stroke digits draw them, stand at
// fractional origins inside the picture, across a part's edges and across the picture's edges.
TEST(Canvas, APolylineOfShortStrokesHasThePixelsOfItsTestedLines) {
    // Strokes on a 4 x 6 grid: a closed loop through every direction, a hook and a zigzag.
    const std::vector<std::vector<std::pair<int, int>>> strokes = {
        {{3, 3},
         {1, 3},
         {0, 2},
         {0, 1},
         {1, 0},
         {3, 0},
         {4, 1},
         {4, 2},
         {3, 3},
         {4, 4},
         {4, 5},
         {3, 6},
         {1, 6},
         {0, 5},
         {0, 4},
         {1, 3}},
        {{4, 4}, {0, 4}, {0, 3}, {3, 0}, {3, 6}},
        {{0, 0}, {1, 2}, {1, 2}, {2, 0}, {4, 6}, {0, 6}}};
    const double units[] = {0.5, 0.8, 1.0, 1.35, 2.2};
    const double origins[][2] = {{2.3, 1.1},   {20.5, 14.49}, {21.49, 13.5}, {5.6, 3.2},
                                 {33.7, 21.8}, {44.9, 12.2},  {-1.7, 27.6},  {30.2, -2.5}};
    const QRect parts[] = {QRect(0, 0, 48, 32), QRect(6, 4, 30, 20)};
    auto picture = [](const QRect& part, DrawMode mode) {
        auto c = std::make_unique<QImageCanvas>(48, 32);
        c->setScale({0, 0, 53, 37});
        c->drawOnly(part);
        c->setDrawMode(mode);
        return c;
    };
    for (const QRect& part : parts)
        for (const auto& stroke : strokes)
            for (double u : units)
                for (const auto& o : origins) {
                    std::vector<double> xy;
                    for (auto [a, b] : stroke) {
                        xy.push_back(o[0] + a * u);
                        xy.push_back(o[1] + b * u);
                    }
                    const int n = int(stroke.size());
                    auto drawn = picture(part, DrawMode::Copy);
                    drawn->polyline(xy.data(), n, kMaroon);
                    QImage want(48, 32, QImage::Format_RGB32);
                    want.fill(0xFFFFFFFFu);
                    for (int k = 1; k < n; ++k) {
                        auto tested = picture(part, DrawMode::NotXor);
                        tested->line(xy[2 * k - 2], xy[2 * k - 1], xy[2 * k], xy[2 * k + 1],
                                     kMaroon);
                        for (int y = 0; y < 32; ++y)
                            for (int x = 0; x < 48; ++x)
                                if (tested->image().pixel(x, y) != 0xFFFFFFFFu)
                                    want.setPixel(x, y, tested->image().pixel(x, y));
                    }
                    EXPECT_EQ(drawn->image(), want)
                        << "stroke of " << n << " points, unit " << u << ", at " << o[0] << ", "
                        << o[1] << " in the part at " << part.x();
                }
}

TEST(Canvas, APartIsDrawnAsTheWholePictureDrawsItAndMeasuringHoldsEveryPixel) {
    std::vector<FigureCase> cases = figureCases();
    cases.push_back({"clear", [](Pixels& c) { c.cls(); }});
    const QRect parts[] = {QRect(30, 15, 70, 40), QRect(95, 45, 12, 9), QRect(0, 0, 200, 100),
                           QRect(150, 0, 50, 100), QRect(50, 10, 100, 80)};
    for (const FigureCase& k : cases) {
        Pixels whole;
        underlay(whole);
        const QImage under = whole.image().copy();
        k.draw(whole);
        for (const QRect& part : parts) {
            Pixels p;
            underlay(p);
            p.drawOnly(part);
            k.draw(p);
            const bool exact = p.exactInPart();
            p.drawWhole();
            // Only the fill, whose border box runs from (60, 20) to (140, 80), reaches out of a
            // part that does not hold it.
            const bool fill = std::string(k.what) == "flood fill";
            EXPECT_EQ(exact, !fill || part.contains(QRect(QPoint(60, 20), QPoint(140, 80))))
                << k.what << " in " << part.x() << ", " << part.y();
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 200; ++x) {
                    const QRgb want = part.contains(x, y) ? (exact ? whole.image().pixel(x, y)
                                                                   : p.image().pixel(x, y))
                                                          : under.pixel(x, y);
                    ASSERT_EQ(p.image().pixel(x, y), want) << k.what << " in " << part.x() << ", "
                                                           << part.y() << " at " << x << ", " << y;
                }
        }
        // Measured, nothing is drawn, the pen is as before, and every pixel the figure changes
        // lies in what was measured.
        Pixels m;
        underlay(m);
        m.startMeasuring();
        k.draw(m);
        const QRect measured = m.stopMeasuring();
        EXPECT_EQ(m.image(), under) << k.what;
        EXPECT_EQ(m.drawWidth(), 1) << k.what;
        EXPECT_EQ(m.drawStyle(), DrawStyle::Solid) << k.what;
        EXPECT_EQ(m.drawMode(), DrawMode::Copy) << k.what;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                if (whole.image().pixel(x, y) != under.pixel(x, y)) {
                    ASSERT_TRUE(measured.contains(x, y)) << k.what << " at " << x << ", " << y;
                }
    }
}

// Thin vertical lines of one colour and the same rows side by side are written together when
// something else comes to the pixels; every figure between them, a fill bordered by them, a read
// of them, a new part and a clear must find them as lines written one by one leave them. The
// figures are chosen at random on a coarse grid, so that most columns lie beside one another.
TEST(Canvas, VerticalLinesWrittenTogetherGiveThePictureOfLinesWrittenOneByOne) {
    std::mt19937 random(7);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const Rgb colours[] = {kBlack, kRed, kBlue};
    Pixels together, oneByOne;
    for (int round = 0; round < 400; ++round) {
        for (int step = 0; step < 8; ++step) {
            const int kind = pick(20), x = 40 + pick(12), top = 10 * pick(3),
                      bottom = 60 + 10 * pick(3), width = 5 + pick(10);
            const Rgb colour = colours[pick(3)];
            for (Pixels* c : {&together, &oneByOne}) {
                if (kind < 12) {
                    // A column, mostly beside the last, and now and then from its lower end.
                    if (kind % 2)
                        c->line(x + 0.3, top, x + 0.2, bottom, colour);
                    else
                        c->line(x, bottom, x, top, colour);
                } else if (kind == 12) {
                    c->line(30, 50 + top / 10.0, 70, 45, colour);
                } else if (kind == 13) {
                    const double xy[] = {double(x),      double(top),   double(x),
                                         double(bottom), double(x + 1), double(bottom)};
                    c->polyline(xy, 3, colour);
                } else if (kind == 14) {
                    c->setDrawMode(DrawMode::NotXor);
                    c->line(x, top, x, bottom, colour);
                    c->line(x - 3, 40, x + 3, 40, colour);
                    c->setDrawMode(DrawMode::Copy);
                } else if (kind == 15) {
                    c->setFillColor(kMaroon);
                    c->floodFill(x, 30, colour);
                } else if (kind == 16) {
                    c->drawOnly(QRect(45, 0, width, 100));
                } else if (kind == 17) {
                    c->drawWhole();
                } else if (kind == 18) {
                    c->box(x - 1, 20, x + 1, 70, colour);
                } else if (width == 5) {
                    c->cls();
                }
                if (c == &oneByOne) (void)c->point(0, 0);
            }
        }
        ASSERT_EQ(together.image(), oneByOne.image()) << "round " << round;
    }
}

TEST(Canvas, AFigureOutsideThePartIsLeftOutAndOneAcrossItsEdgeWantsMore) {
    Pixels c;
    EXPECT_FALSE(c.clipsAway(10, 10, 20, 20));  // the whole picture is drawn
    c.drawOnly(QRect(50, 20, 40, 30));
    const uint64_t drawn = c.drawings();
    c.line(0, 0, 40, 10, kBlack);
    EXPECT_EQ(c.drawings(), drawn);
    EXPECT_TRUE(c.clipsAway(0, 0, 30, 10));
    EXPECT_FALSE(c.clipsAway(60, 30, 70, 40));
    EXPECT_TRUE(c.wantedPart().isNull());
    EXPECT_FALSE(c.clipsAway(80, 30, 120, 40));
    EXPECT_TRUE(c.wantedPart().contains(QRect(QPoint(80, 30), QPoint(120, 40))));
    // A read outside the part depends on what it kept.
    EXPECT_TRUE(c.exactInPart());
    (void)c.point(10, 10);
    EXPECT_FALSE(c.exactInPart());
    // Not-XOR figures are not counted as drawings: they come off as they went on.
    c.drawWhole();
    const uint64_t before = c.drawings();
    c.setDrawMode(DrawMode::NotXor);
    c.line(0, 0, 199, 99, kBlack);
    EXPECT_EQ(c.drawings(), before);
    c.setDrawMode(DrawMode::Copy);
    c.line(0, 0, 199, 99, kBlack);
    EXPECT_EQ(c.drawings(), before + 1);
}

// A banded box has the pixels of its two boxes filled one after the other, whichever way its
// second box lies against the first, in the whole picture and in a part, with either pen, and
// on the drawing window's picture with its rest left undrawn.
TEST(Canvas, ABandedBoxHasThePixelsOfItsTwoFilledBoxes) {
    struct Band {
        const char* what;
        double x1, y1, x2, y2, ix1, iy1, ix2, iy2;
    };
    const Band bands[] = {
        {"nested at fractional corners", 20.4, 15.5, 120.6, 85.49, 26.5, 21.51, 113.5, 79.2},
        {"reversed corners", 120, 85, 20, 15, 113, 79, 27, 21},
        {"equal", 30, 20, 90, 70, 30, 20, 90, 70},
        {"touching the left and top", 30, 20, 90, 70, 30, 20, 60, 50},
        {"touching the right and bottom", 30, 20, 90, 70, 50, 40, 90, 70},
        {"a row and a column of band", 30, 20, 90, 70, 31, 21, 89, 69},
        {"the second box reaching out of the first", 30, 20, 90, 70, 60, 10, 120, 60},
        {"the second box reaching out of every side", 30, 20, 90, 70, 20, 10, 100, 80},
        {"the second box taller than the first", 30, 20, 90, 70, 40, 10, 80, 80},
        {"the second box wholly outside the first", 10, 10, 40, 40, 60, 50, 90, 80},
        {"the second box inverted within the first", 30, 20, 34, 24, 36, 26, 28, 18},
        {"a second box of one pixel", 30, 20, 90, 70, 60.2, 44.7, 60.2, 44.7},
        {"across the picture's corner", 150, 60, 230, 130, 160, 70, 220, 120},
        {"beyond every edge", -40, -30, 260, 140, -20, -10, 240, 120},
        {"wholly outside the picture", 210, 10, 260, 50, 220, 20, 250, 40},
        {"a corner that is not finite", 30, 20, 90, 70, 40, NAN, 80, 60},
    };
    const QRect parts[] = {QRect(0, 0, 200, 100), QRect(40, 30, 40, 25), QRect(25, 18, 8, 60),
                           QRect(95, 45, 12, 9)};
    for (const Band& b : bands)
        for (const DrawMode mode : {DrawMode::Copy, DrawMode::NotXor})
            for (const QRect& part : parts) {
                auto draw = [&](Canvas& c, bool banded) {
                    c.setDrawMode(mode);
                    if (banded)
                        c.bandedBox(b.x1, b.y1, b.x2, b.y2, kRed, b.ix1, b.iy1, b.ix2, b.iy2,
                                    kBlue);
                    else
                        c.Canvas::bandedBox(b.x1, b.y1, b.x2, b.y2, kRed, b.ix1, b.iy1, b.ix2,
                                            b.iy2, kBlue);
                };
                Pixels want, got;
                for (Pixels* c : {&want, &got}) {
                    underlay(*c);
                    c->drawOnly(part);
                }
                draw(want, false);
                draw(got, true);
                ASSERT_EQ(got.image(), want.image())
                    << b.what << " in " << part.x() << ", " << part.y()
                    << (mode == DrawMode::Copy ? "" : " not-XOR");
                EXPECT_EQ(got.currentX(), want.currentX()) << b.what;
                EXPECT_EQ(got.currentY(), want.currentY()) << b.what;
                EXPECT_EQ(got.exactInPart(), want.exactInPart()) << b.what;
            }
    // The drawing window's picture draws its rest where each box reaches before filling it.
    Pixels whole;
    filledBoxScene(whole);
    whole.Canvas::bandedBox(40, 20, 160, 80, kBlack, 50, 30, 150, 70, kBlue);
    EXPECT_EQ(drawnOverTheRestUndrawn(
                  [](Canvas& c) { c.bandedBox(40, 20, 160, 80, kBlack, 50, 30, 150, 70, kBlue); }),
              whole.image());
}

// An outlined box has the pixels of its fill and then its outline, of the same colour or not,
// in every pen, style, width and fill style, near the picture and far beyond it, in the whole
// picture and in a part.
TEST(Canvas, AnOutlinedBoxHasThePixelsOfItsFillAndItsOutline) {
    struct Box {
        const char* what;
        double x1, y1, x2, y2;
    };
    const Box boxes[] = {
        {"fractional corners", 20.4, 15.5, 120.6, 85.49},
        {"reversed corners", 120, 85, 20, 15},
        {"one pixel", 60.2, 44.7, 60.2, 44.7},
        {"a row", 30, 40, 90, 40.3},
        {"across the picture's corner", 150, 60, 230, 130},
        {"just past the edges", -2.6, -2.4, 201.4, 101.6},
        {"far beyond every edge", -4000, -3000, 5000, 4000},
        {"wholly outside the picture", 210, 10, 260, 50},
    };
    struct Pen {
        const char* what;
        std::function<void(Canvas&)> set;
    };
    const Pen pens[] = {
        {"thin solid", [](Canvas&) {}},
        {"wide", [](Canvas& c) { c.setDrawWidth(3); }},
        {"dashed", [](Canvas& c) { c.setDrawStyle(DrawStyle::Dash); }},
        {"filling its boxes",
         [](Canvas& c) {
             c.setFillStyle(FillStyle::Solid);
             c.setFillColor(kMaroon);
         }},
        {"not-XOR", [](Canvas& c) { c.setDrawMode(DrawMode::NotXor); }},
    };
    const QRect parts[] = {QRect(0, 0, 200, 100), QRect(40, 30, 40, 25), QRect(15, 10, 8, 80)};
    for (const Box& b : boxes)
        for (const Pen& pen : pens)
            for (const Rgb outline : {kBlue, kRed})
                for (const QRect& part : parts) {
                    Pixels want, got;
                    for (Pixels* c : {&want, &got}) {
                        underlay(*c);
                        c->drawOnly(part);
                        pen.set(*c);
                    }
                    want.Canvas::outlinedBox(b.x1, b.y1, b.x2, b.y2, kBlue, outline);
                    got.outlinedBox(b.x1, b.y1, b.x2, b.y2, kBlue, outline);
                    ASSERT_EQ(got.image(), want.image())
                        << b.what << ", " << pen.what << (outline == kBlue ? ", one colour" : "")
                        << " in " << part.x() << ", " << part.y();
                    EXPECT_EQ(got.currentX(), want.currentX()) << b.what;
                    EXPECT_EQ(got.currentY(), want.currentY()) << b.what;
                }
}
