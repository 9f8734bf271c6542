// The drawing bitmap: region fitting, the window bitmap's grid-aligned scale, the bitmap path,
// the confirmation, the file written, the region tool kept, and the paint program launch.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/files.h"
#include "common/vb_text.h"
#include "core/drawing_bitmap.h"
#include "core/env_settings_file.h"
#include "core/view.h"
#include "support/test_app.h"

using namespace brak;
namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/brak-bitmap-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { fs::remove_all(path); }
    // Ends in a slash because the app folder is handed over as a prefix, as "/prog/" is in the
    // start-up tests.
    std::string str() const { return path.string() + "/"; }
};

// The bitmap folder is the third item written, which the reader returns as items[2]; changing the
// order here would point the bitmap elsewhere.
void writeSettings(const fs::path& appDir, const std::string& bmpFolder) {
    vb::TextWriter w;
    w.write({"/data/"});
    w.write({""});
    w.write({bmpFolder});
    vb::safeSave(appDir / "Muprset.isu", w.bytes());
}

// Member order matters: the folder must exist before TestApp is built from its path, and since
// members are destroyed in reverse, TestApp is gone before the folder is removed.
struct BitmapWorld {
    TempDir dir;
    testing_support::TestApp t{dir.str()};
    App& app = t.app;
    std::vector<std::pair<Canvas*, int>> redraws;  // canvas drawn on, input item then
    BitmapWorld() {
        fs::create_directory(dir.path / "bmp");
        writeSettings(dir.path, (dir.path / "bmp").string());
        app.s.EditMode = kModePlan;
        t.canvas.setScale(kWholeArea);
        for (int mode : {kModePlan, kModeSymbols})
            dispatcher(app).setRedraw(mode, [this](App& a) {
                redraws.push_back({a.canvas, a.s.InputItem});
                DspInit(a);
                a.canvas->filledBox(0, 0, 48, 48, Rgb{255, 0, 0});
            });
        t.fakes.messages.answers = {vb::Answer::Yes};
    }
    fs::path bitmap() const { return dir.path / "bmp" / kBitmapFileName; }
    // Only the file's presence counts: starts go to the fake process service, which records them,
    // so the script isn't run.
    void program(const char* name) { std::ofstream(dir.path / name) << "#!/bin/sh\n"; }
};

TEST(Bitmap, RegionsAreFittedToTheBitmapFromTheTopLeft) {
    struct Case {
        double x1, y1, x2, y2, w, h;
    };
    const BitmapSize small = regionBitmapSize(0);
    EXPECT_EQ(small.width, 600);
    EXPECT_EQ(small.height, 424);
    EXPECT_EQ(regionBitmapSize(1).width, 1000);
    EXPECT_EQ(regionBitmapSize(-1).width, 1500);
    EXPECT_EQ(regionBitmapSize(2).height, 1061);
    // The region's longer side is kept and the other follows from the bitmap's 600 to 424 shape.
    // 200 by 100 keeps its width and gets the height 200 × 424 ÷ 600 = 141.33; 90 by 100 keeps its
    // height and gets the width 141.51. The fourth case gives its corners in reverse, and the last
    // two have one side of zero.
    for (Case c : {Case{0, 0, 200, 100, 200, 200 * 424.0 / 600},
                   {10, 20, 110, 110, 100, 100 * 424.0 / 600},
                   {0, 0, 90, 100, 100 * 600.0 / 424, 100},
                   {110, 110, 10, 20, 100, 100 * 424.0 / 600},
                   {5, 5, 5, 105, 100 * 600.0 / 424, 100},
                   {5, 5, 105, 5, 100, 100 * 424.0 / 600}}) {
        UserScale s = regionBitmapScale(c.x1, c.y1, c.x2, c.y2, small);
        EXPECT_EQ(s.left, std::min(c.x1, c.x2));
        EXPECT_EQ(s.top, std::min(c.y1, c.y2));
        EXPECT_NEAR(s.width, c.w, 1e-9);
        EXPECT_NEAR(s.height, c.h, 1e-9);
    }
    EXPECT_NEAR(regionBitmapScale(0, 0, 200, 100, small).height, 141.33, 0.01);
    // The longer side decides, not the comparison with the bitmap's shape: 100 by 90 keeps the
    // width 100, and the height becomes 70.67, less than the region's own 90.
    EXPECT_NEAR(regionBitmapScale(0, 0, 100, 90, small).height, 70.67, 0.01);
    EXPECT_NEAR(regionBitmapScale(0, 0, 90, 100, small).width, 141.51, 0.01);
}

TEST(Bitmap, TheWindowBitmapStartsAtTheVisibleGridLine) {
    ViewGeometry g;
    g.formWidth = 9300;
    g.picLeft = -1500;
    g.picWidth = 3000;
    g.picTop = 250;
    g.picHeight = 2100;
    WindowBitmap b = windowBitmapGeometry(g, {-976, -489, 6000, 4200});
    EXPECT_EQ(b.scale.left, 2000);  // |−1500 × 6000 ÷ 3000| − 976 = 2024, on the grid 2000
    EXPECT_EQ(b.scale.top, -489);   // not scrolled: the old top, aligned
    EXPECT_EQ(b.width, 598);        // 8976 twips, 598.4 pixels
    // The bitmap keeps the window's units per twip, here 6000 ÷ 3000 = 2, so 8976 twips span 17952
    // units and figures keep their size on screen.
    EXPECT_NEAR(b.scale.width, 6000 * 8976.0 / 3000, 1e-9);
    EXPECT_NEAR(b.scale.height, 4200 * Snap48(9000 * 0.7) / 2100, 1e-9);
    g.picLeft = 0;
    // Alignment goes down to the grid line at or before the edge, not to the nearest: −950 lies
    // between −976 and −928 and is closer to −928, yet gives −976. Rounding up would cut off a
    // strip at the left.
    EXPECT_EQ(windowBitmapGeometry(g, {-950, -489, 6000, 4200}).scale.left, -976);
}

TEST(Bitmap, PathFromTheBmpFolderElseTheDataFolder) {
    // A separator is added when the folder has none at its end; the next case shows that
    // backslashes become slashes and that a final one isn't doubled.
    EXPECT_EQ(bitmapPath("/home/u/bmp", "/data/"), std::string("/home/u/bmp/") + kBitmapFileName);
    EXPECT_EQ(bitmapPath("C:\\BMP\\", "/data/"), std::string("C:/BMP/") + kBitmapFileName);
    EXPECT_EQ(bitmapPath("", "/data/"), std::string("/data/") + kBitmapFileName);
    EXPECT_EQ(bitmapPath("", ""), std::string(kBitmapFileName));
}

TEST(Bitmap, ReadingTheSettingsCreatesTheFileWhenMissing) {
    TempDir d;
    // Reading has a side effect: a missing file yields no items but is created on the way.
    EXPECT_TRUE(readSettingsItems(d.str()).empty());
    EXPECT_TRUE(fs::exists(d.path / "Muprset.isu"));
    writeSettings(d.path, "/bmp/");
    std::vector<std::string> items = readSettingsItems(d.str());
    // An assertion that stops the test, since items[2] below would otherwise read past the end.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2], "/bmp/");
}

TEST(Bitmap, NoLeavesEverythingAsItWas) {
    BitmapWorld w;
    w.t.fakes.messages.answers = {vb::Answer::No};
    // Any item other than the region tool will do; it is set so that the check at the end can tell
    // an untouched value.
    w.app.s.InputItem = 4;
    BmpSaku(w.app);
    ASSERT_EQ(w.t.fakes.messages.shown.size(), 1u);
    const vb::MessageRequest& q = w.t.fakes.messages.shown[0];
    EXPECT_EQ(q.text, "ＢＭＰファィルを編集しますか。\r\n");
    EXPECT_EQ(q.title, "ＢＭＰファイル編集");
    EXPECT_EQ(q.buttons, vb::Buttons::YesNo);
    EXPECT_EQ(w.t.fakes.messages.beeps, 1);
    EXPECT_FALSE(fs::exists(w.bitmap()));
    EXPECT_TRUE(w.redraws.empty());
    EXPECT_EQ(w.app.s.InputItem, 4);
    EXPECT_TRUE(w.t.fakes.processes.starts.empty());
}

TEST(Bitmap, TheWindowBitmapIsWrittenAndHandedToThePaintProgram) {
    BitmapWorld w;
    // With both programs present only the first choice, Hurlaven, is started; Pennwyl is there to
    // show that it is left alone.
    w.program("Hurlaven");
    w.program("Pennwyl");
    BmpSaku(w.app);
    ASSERT_EQ(w.redraws.size(), 2u);
    EXPECT_NE(w.redraws[0].first, &w.t.canvas);  // drawn off screen first
    EXPECT_EQ(w.redraws[1].first, &w.t.canvas);  // then the window again
    EXPECT_EQ(w.app.canvas, &w.t.canvas);
    QImage saved(QString::fromStdString(w.bitmap().string()), "BMP");
    ASSERT_FALSE(saved.isNull());
    // Sizes are snapped in twips first and then divided by 15 twips a pixel; the height is 0.7 of
    // the width before snapping.
    EXPECT_EQ(saved.width(), int(std::lround(Snap48(9000 - 300) / 15)));
    EXPECT_EQ(saved.height(), int(std::lround(Snap48((9000 - 300) * 0.7) / 15)));
    ASSERT_EQ(w.t.fakes.processes.starts.size(), 1u);
    const auto& start = w.t.fakes.processes.starts[0];
    EXPECT_EQ(start.program, (w.dir.path / "Hurlaven").string());
    EXPECT_EQ(start.arguments, std::vector<std::string>{w.bitmap().string()});
    // The next run replaces the same file without a question.
    w.t.fakes.messages.answers = {vb::Answer::Yes};
    BmpSaku(w.app);
    EXPECT_EQ(w.t.fakes.messages.shown.size(), 2u);
}

TEST(Bitmap, TheRegionToolDrawsItsRegionAndStaysChosen) {
    BitmapWorld w;
    w.program("pennwyl");  // found whatever the letter case
    w.app.s.EditMode = kModeSymbols;
    w.app.s.InputItem = kItemBitmapRegion;
    // The region runs from the first picked point to the cursor, so no second pick is needed: (0,
    // 0) to (96, 48).
    w.app.s.PickX(1) = 0;
    w.app.s.PickY(1) = 0;
    w.app.s.CursorX = 96;
    w.app.s.CursorY = 48;
    drawingWindowState(w.app).bitmapSizeIndex = 0;
    BmpSaku(w.app);
    ASSERT_EQ(w.redraws.size(), 2u);
    // The input item is switched while the off-screen picture is drawn and put back before the
    // window is redrawn, so the tool stays chosen.
    EXPECT_EQ(w.redraws[0].second, kItemBitmapDrawing);
    EXPECT_EQ(w.redraws[1].second, kItemBitmapRegion);
    EXPECT_EQ(w.app.s.InputItem, kItemBitmapRegion);
    QImage saved(QString::fromStdString(w.bitmap().string()), "BMP");
    ASSERT_EQ(saved.size(), QSize(600, 424));
    // The red square (0, 0)-(48, 48) fills the left half of the region's top.
    EXPECT_EQ(saved.pixelColor(10, 10), QColor(255, 0, 0));
    // 96 units across 600 pixels make 6.25 pixels a unit: the red square ends at pixel 300, and
    // pixel 500 lies at unit 80, on the white ground.
    EXPECT_EQ(saved.pixelColor(500, 10), QColor(255, 255, 255));
    ASSERT_EQ(w.t.fakes.processes.starts.size(), 1u);
    EXPECT_EQ(fs::path(w.t.fakes.processes.starts[0].program).filename(), "pennwyl");
}

TEST(Bitmap, AMissingPaintProgramIsSaidInAMessage) {
    BitmapWorld w;
    BmpSaku(w.app);
    // The bitmap is saved before a program is looked for, so the user's file is there even when
    // nothing can open it.
    EXPECT_TRUE(fs::exists(w.bitmap()));
    EXPECT_TRUE(w.t.fakes.processes.starts.empty());
    ASSERT_EQ(w.t.fakes.messages.shown.size(), 2u);
    EXPECT_EQ(w.t.fakes.messages.shown[1].text, kPaintMissingText);
    EXPECT_EQ(w.t.fakes.messages.beeps, 2);

    // Present but refusing to start: the next edition, then the message.
    BitmapWorld v;
    v.program("Hurlaven");
    v.program("Pennwyl");
    v.t.fakes.processes.result = false;
    BmpSaku(v.app);
    // Each edition is tried once, in order, and the failure text comes only after the last has
    // refused.
    ASSERT_EQ(v.t.fakes.processes.starts.size(), 2u);
    EXPECT_EQ(fs::path(v.t.fakes.processes.starts[1].program).filename(), "Pennwyl");
    EXPECT_EQ(v.t.fakes.messages.shown.back().text, kPaintFailedText);
}

TEST(Bitmap, AnUnwritableFolderGoesToTheErrorReporter) {
    BitmapWorld w;
    // Replaces the settings that the constructor wrote; this works because BmpSaku reads the
    // bitmap folder when it runs. The folder named here is never created, so saving fails.
    writeSettings(w.dir.path, (w.dir.path / "missing").string());
    w.t.fakes.messages.answers = {vb::Answer::Yes, vb::Answer::Ok};  // then the error box
    BmpSaku(w.app);
    ASSERT_GE(w.t.fakes.messages.shown.size(), 2u);
    // 76 is Visual Basic's "Path not found" error number.
    EXPECT_NE(w.t.fakes.messages.shown[1].text.find("76"), std::string::npos);
    // The app's canvas must point at the window again even when saving fails, or later drawing
    // would go to the off-screen bitmap's canvas.
    EXPECT_EQ(w.app.canvas, &w.t.canvas);
}

}  // namespace
