// ZKMA.siz: reading damaged and foreign files, fitting to the screen, writing.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "common/files.h"
#include "core/main_window_place.h"

using namespace brak;

namespace {
const PixelRect kScreen{0, 0, 1920, 1080};
}

TEST(WindowPlace, ReadsTheFiveValuesAndDropsWhatIsOutOfRange) {
    struct Case {
        const char* file;
        std::optional<int> state, top, left, height, width;
    };
    const Case cases[] = {
        {"", {}, {}, {}, {}, {}},
        {" 0 \r\n", 0, {}, {}, {}, {}},
        {" 0 \r\n 1200 \r\n 900 \r\n", 0, 1200, 900, {}, {}},
        {" 0 \r\n-150 \r\n-300 \r\n 6000 \r\n 9000 \r\n", 0, -150, -300, 6000, 9000},
        {" 3 \r\n 0 \r\n 0 \r\n 0 \r\n-5 \r\n", {}, 0, 0, {}, {}},
        {"-1 \r\n 0 \r\n 0 \r\n 6000 \r\n 9000 \r\n", {}, 0, 0, 6000, 9000},
        // A window wider than a 16-bit value, as a wide screen writes it.
        {" 0 \r\n 0 \r\n 0 \r\n 16200 \r\n 57600 \r\n", 0, 0, 0, 16200, 57600},
        {" 0 \r\n 0 \r\n 0 \r\n 1E+30 \r\n 99999999999 \r\n", 0, 0, 0, {}, {}},
        {"abc\r\n 0 \r\n 0 \r\n 6000.5 \r\n 9000 \r\n", {}, 0, 0, 6000, 9000},
        {" 2\n 15\n 30\n 4500\n 6000", 2, 15, 30, 4500, 6000},
    };
    // A line of 60 000 digits (a 60 KB file) is one number too large to be a place.
    const std::string huge =
        " 0 \r\n" + std::string(60000, '7') + "\r\n 0 \r\n 6000 \r\n 9000 \r\n";
    const std::string ok[] = {" 5. \r\n", " .5e1 \r\n", "+3D2\r\n", "\t7\t\r\n"};
    const std::string bad[] = {" . \r\n", "1e\r\n", "1 2\r\n", "--1\r\n", "1e+\r\n"};
    SavedWindowPlace h = parseWindowPlace(huge);
    EXPECT_EQ(h.top, std::nullopt);
    EXPECT_EQ(h.width, 9000);
    for (const std::string& l : ok) EXPECT_TRUE(parseWindowPlace(" 0\r\n" + l).top) << l;
    for (const std::string& l : bad) EXPECT_FALSE(parseWindowPlace(" 0\r\n" + l).top) << l;
    for (const Case& c : cases) {
        SavedWindowPlace p = parseWindowPlace(c.file);
        EXPECT_EQ(p.state, c.state) << c.file;
        EXPECT_EQ(p.top, c.top) << c.file;
        EXPECT_EQ(p.left, c.left) << c.file;
        EXPECT_EQ(p.height, c.height) << c.file;
        EXPECT_EQ(p.width, c.width) << c.file;
    }
}

TEST(WindowPlace, PlacementOnTheScreen) {
    struct Case {
        SavedWindowPlace saved;
        bool maximized;
        PixelRect rect;
    };
    // Without a size the user left: nine tenths of the screen in its middle.
    const PixelRect first{96, 54, 1728, 972};
    const Case cases[] = {
        {{}, false, first},
        {{2, 0, 0, 6000, 9000}, true, first},
        {{0, 1500, 3000, {}, 9000}, false, first},
        {{1, 1500, 3000, 6000, 9000}, false, first},
        {{0, 1500, 3000, 6000, 9000}, false, {200, 100, 600, 400}},
        // Wider and taller than the screen: shrunk to it.
        {{0, 0, 0, 16200 * 2, 57600}, false, {0, 0, 1920, 1080}},
        // Off the screen to the left and below: moved back onto it.
        {{0, 90000, -90000, 6000, 9000}, false, {0, 680, 600, 400}},
        {{0, -4500, 45000, 6000, 9000}, false, {1320, 0, 600, 400}},
    };
    for (const Case& c : cases) {
        WindowPlacement w = placeWindow(c.saved, kScreen);
        EXPECT_EQ(w.maximized, c.maximized);
        EXPECT_EQ(w.rect.x, c.rect.x);
        EXPECT_EQ(w.rect.y, c.rect.y);
        EXPECT_EQ(w.rect.width, c.rect.width);
        EXPECT_EQ(w.rect.height, c.rect.height);
    }
}

TEST(WindowPlace, AFirstStartUsesTheScreenItHas) {
    struct Case {
        PixelRect screen, place;
    };
    for (const Case& c :
         {Case{{0, 0, 1280, 800}, {64, 40, 1152, 720}},
          Case{{0, 0, 1600, 1000}, {80, 50, 1440, 900}},
          Case{{100, 30, 1280, 770}, {164, 68, 1152, 693}},
          // A small screen: the design size, shrunk to the screen.
          Case{{0, 0, 640, 480}, {20, 14, 599, 452}}, Case{{0, 0, 500, 400}, {0, 0, 500, 400}}}) {
        const PixelRect r = placeWindow({}, c.screen).rect;
        EXPECT_EQ(r.x, c.place.x) << c.screen.width;
        EXPECT_EQ(r.y, c.place.y) << c.screen.width;
        EXPECT_EQ(r.width, c.place.width) << c.screen.width;
        EXPECT_EQ(r.height, c.place.height) << c.screen.width;
    }
}

// The place a 1280 × 800 screen left, restored on 1366 × 768 with a window manager's frame (4
// pixels each side, a 23-pixel title): the frame ends on the screen, the window shrunk no
// smaller than it can be.
TEST(WindowPlace, TheFramedWindowStaysOnASmallerScreen) {
    struct Case {
        PixelRect client;
        FrameMargins frame;
        int minHeight;
        PixelRect fitted;
    };
    const PixelRect screen{0, 0, 1366, 768};
    const FrameMargins wm{4, 23, 4, 4};
    for (const Case& c : {
             // Saved at 1280 × 800 with the frame known: the bottom came 10 pixels below.
             Case{{4, 23, 1272, 751}, wm, 0, {4, 23, 1272, 741}},
             // Placed at the top of the screen before the frame came: pushed down by it.
             Case{{0, 0, 1200, 760}, wm, 0, {4, 23, 1200, 741}},
             // Already on the screen: left as it is.
             Case{{100, 80, 800, 600}, wm, 0, {100, 80, 800, 600}},
             // No frame (offscreen, or no window manager): the screen's own edge.
             Case{{0, 10, 1366, 768}, {}, 0, {0, 0, 1366, 768}},
             // Off to the right: moved back, frame and all.
             Case{{1000, 100, 600, 400}, wm, 0, {762, 100, 600, 400}},
             // Taller at its least than the screen: its top and title stay in view.
             Case{{0, 0, 800, 700}, wm, 760, {4, 23, 800, 760}},
         }) {
        const PixelRect r = fitFrameOnScreen(c.client, c.frame, screen, 0, c.minHeight);
        EXPECT_EQ(r.x, c.fitted.x) << c.client.y << " " << c.client.height;
        EXPECT_EQ(r.y, c.fitted.y) << c.client.y << " " << c.client.height;
        EXPECT_EQ(r.width, c.fitted.width) << c.client.y << " " << c.client.height;
        EXPECT_EQ(r.height, c.fitted.height) << c.client.y << " " << c.client.height;
        if (c.minHeight == 0) {
            EXPECT_GE(r.y - c.frame.top, screen.y);
            EXPECT_LE(r.y + r.height + c.frame.bottom, screen.y + screen.height);
            EXPECT_LE(r.x + r.width + c.frame.right, screen.x + screen.width);
        }
    }
}

TEST(WindowPlace, WrittenInPrintFormAndReadBack) {
    EXPECT_EQ(windowPlaceText(0, -15, 630, 6780, 38400.5),
              " 0 \r\n-15 \r\n 630 \r\n 6780 \r\n 38400.5 \r\n");
    QTemporaryDir dir;
    std::string appDir = dir.path().toStdString() + "/";
    EXPECT_FALSE(readWindowPlace(appDir).state);
    ASSERT_TRUE(writeWindowPlace(appDir, 0, 300, 450, 16200, 38400));
    SavedWindowPlace p = readWindowPlace(appDir);
    EXPECT_EQ(p.state, 0);
    EXPECT_EQ(p.width, 38400);
    WindowPlacement w = placeWindow(p, {0, 0, 2560, 1440});
    EXPECT_EQ(w.rect.width, 2560);
    EXPECT_EQ(w.rect.height, 1080);
    EXPECT_FALSE(writeWindowPlace(appDir + "missing/", 0, 0, 0, 1, 1));
}
