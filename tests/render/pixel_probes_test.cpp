// Pixel probes of the plan rendering on the real QImage canvas: what the pixels show, not
// which calls were made. The canvas runs at one pixel a canvas unit (ten stored units).
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/qimage_canvas.h"
#include "render/primitives.h"
#include "render/render_support.h"
#include "render/room_draw.h"
#include "render/views.h"

using namespace brak;

namespace {

constexpr QRgb kWhite = 0xffffff;
constexpr QRgb kWashitsu = 0xccff99;  // 和室 204, 255, 153
constexpr int kWashitsuKind = 2;

struct PixelWorld : render_test::World {
    QImageCanvas q{400, 300};
    PixelWorld() { app.canvas = &q; }
    QRgb at(int x, int y) const { return q.image().pixel(x, y) & 0xffffff; }
    bool ink(int x, int y) const { return at(x, y) != kWhite; }
    // Ink anywhere within r pixels of (x, y).
    bool inkNear(int x, int y, int r = 1) const {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (ink(x + dx, y + dy)) return true;
        return false;
    }
    // On (1) and off (0) pixels along row y from x0 to x1.
    std::vector<int> row(int y, int x0, int x1) const {
        std::vector<int> r;
        for (int x = x0; x <= x1; ++x) r.push_back(ink(x, y) ? 1 : 0);
        return r;
    }
};

// Lengths of the runs of on pixels, the first and the last left out (the line's ends may cut
// them short).
std::vector<int> innerOnRuns(const std::vector<int>& bits) {
    std::vector<int> runs;
    for (size_t i = 0; i < bits.size();) {
        size_t j = i;
        while (j < bits.size() && bits[j] == bits[i]) ++j;
        if (bits[i]) runs.push_back(int(j - i));
        i = j;
    }
    if (runs.size() >= 2) runs.erase(runs.begin()), runs.pop_back();
    return runs;
}

TEST(PixelRooms, PlanViewFillsTheRoomInsideItsWallsAndNoFurther) {
    PixelWorld w;
    // A 和室 of (100, 100)-(300, 200) inside four walls on its edges.
    w.plan(1000, 1000, 3000, 1000, 1, 105);
    w.plan(3000, 1000, 3000, 2000, 1, 105);
    w.plan(1000, 2000, 3000, 2000, 1, 105);
    w.plan(1000, 1000, 1000, 2000, 1, 105);
    w.room({1000, 1000, 3000, 2000, kWashitsuKind, 0, 0, 0});
    w.q.cls();
    PlanView(w.app);

    // The inside, clear of the walls' bands (half a wall is about 3 pixels), is the kind's
    // colour throughout.
    for (int y = 105; y <= 195; ++y)
        for (int x = 105; x <= 295; ++x) ASSERT_EQ(w.at(x, y), kWashitsu) << x << "," << y;
    // The walls are drawn over the fill's edge, in ink that is not the room's colour.
    for (auto [x, y] : {std::pair{200, 97}, {200, 203}, {97, 150}, {303, 150}})
        EXPECT_TRUE(w.inkNear(x, y) && w.at(x, y) != kWashitsu) << x << "," << y;
    // Beyond the walls nothing is coloured: a frame of 10 pixels around them is white.
    for (int y = 80; y <= 220; ++y)
        for (int x = 80; x <= 320; ++x)
            if (x < 95 || x > 305 || y < 95 || y > 205) {
                ASSERT_FALSE(w.ink(x, y)) << x << "," << y;
            }
}

TEST(PixelRooms, TriangleFillStopsAtItsOutline) {
    PixelWorld w;
    w.s().EditMode = kModeRooms;
    // A triangular 和室 (100, 250), (300, 250), (100, 50): label field 10000 and up.
    w.room({1000, 2500, 3000, 2500, kWashitsuKind, 1000, 500, 10000});
    w.q.cls();
    w.s().PickPhase = 1;
    RoomDraw(w.app);

    int filled = 0;
    for (int y = 40; y <= 260; ++y)
        for (int x = 90; x <= 310; ++x) {
            // Signed distance from the nearest side (the long one is y = x - 50), positive
            // inside.
            const double d = std::min({(y - x + 50.0) / std::sqrt(2.0), x - 100.0, 250.0 - y});
            if (d > 1.5) {
                ASSERT_EQ(w.at(x, y), kWashitsu) << x << "," << y;
                ++filled;
            } else if (d < -1.5) {
                ASSERT_EQ(w.at(x, y), kWhite) << x << "," << y;
            }
        }
    EXPECT_GT(filled, 15000);  // about the triangle's 20000 pixels
    // The outline in colour 8.
    EXPECT_EQ(w.at(200, 150), planColor(8).argb() & 0xffffff);
}

TEST(PixelArcs, QuarterArcFromZeroToHalfPiIsAboveTheCentreOnTheRight) {
    PixelWorld w;
    w.q.cls();
    ArcDraw(w.q, 2000, 1500, 500, 0, M_PI / 2, 0);  // centre (200, 150), radius 50
    const int d = static_cast<int>(std::lround(50 / std::sqrt(2.0)));
    EXPECT_TRUE(w.inkNear(200 + d, 150 - d));      // right, above
    EXPECT_TRUE(w.inkNear(250, 149));              // starts on the right
    EXPECT_TRUE(w.inkNear(201, 100));              // ends straight above
    EXPECT_FALSE(w.inkNear(200 + d, 150 + d, 3));  // not below on the right
    EXPECT_FALSE(w.inkNear(200 - d, 150 - d, 3));  // nor in the other quarters
    EXPECT_FALSE(w.inkNear(200 - d, 150 + d, 3));
    EXPECT_FALSE(w.inkNear(200, 200, 3));
    EXPECT_FALSE(w.inkNear(150, 150, 3));
}

TEST(PixelLines, DotAndDashDotLeaveDistinctPatternsSolidLeavesNoGap) {
    PixelWorld w;
    w.q.cls();
    LineSolid(w.q, 500, 500, 3500, 500, 0);
    LineDot(w.q, 500, 600, 3500, 600, 0);
    LineDashDot(w.q, 500, 700, 3500, 700, 0);
    const auto solid = w.row(50, 50, 350), dot = w.row(60, 50, 350), dashDot = w.row(70, 50, 350);

    EXPECT_EQ(std::count(solid.begin(), solid.end(), 0), 0);
    // Each styled line is broken, and neither is the other.
    EXPECT_GT(std::count(dot.begin(), dot.end(), 0), 60);
    EXPECT_GT(std::count(dashDot.begin(), dashDot.end(), 0), 60);
    EXPECT_NE(dot, dashDot);
    // Dots are of one length; dash-dot alternates a long dash with a short dot.
    const auto dots = innerOnRuns(dot), dashes = innerOnRuns(dashDot);
    ASSERT_GE(dots.size(), 10u);
    ASSERT_GE(dashes.size(), 10u);
    EXPECT_EQ(*std::min_element(dots.begin(), dots.end()),
              *std::max_element(dots.begin(), dots.end()));
    const int shortRun = *std::min_element(dashes.begin(), dashes.end());
    const int longRun = *std::max_element(dashes.begin(), dashes.end());
    EXPECT_GE(longRun, 2 * shortRun);
    for (size_t i = 1; i < dashes.size(); ++i)
        EXPECT_NE(dashes[i] == longRun, dashes[i - 1] == longRun) << i;
    // The pen is back to solid afterwards.
    EXPECT_EQ(w.q.drawStyle(), DrawStyle::Solid);
}

TEST(PixelBoxes, FilledBoxInColourEightIsGreyToItsBorder) {
    PixelWorld w;
    w.q.cls();
    BoxFill(w.q, 1600, 1400, 1000, 1000, 8);  // corners given either way round
    const QRgb grey = planColor(8).argb() & 0xffffff;
    EXPECT_EQ(grey, 0x808080u);
    for (int y = 100; y <= 140; ++y)
        for (int x = 100; x <= 160; ++x) ASSERT_EQ(w.at(x, y), grey) << x << "," << y;
    for (int k = 99; k <= 161; ++k) {
        EXPECT_EQ(w.at(k, 99), kWhite);
        EXPECT_EQ(w.at(k, 141), kWhite);
    }
    for (int k = 99; k <= 141; ++k) {
        EXPECT_EQ(w.at(99, k), kWhite);
        EXPECT_EQ(w.at(161, k), kWhite);
    }
}

}  // namespace
