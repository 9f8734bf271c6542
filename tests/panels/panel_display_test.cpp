// The CG panel display, its highlight and the painting of model pictures.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <algorithm>

#include "common/picture_file.h"
#include "core/qimage_canvas.h"
#include "core/view.h"
#include "panels/cg_panel_display.h"
#include "panels/panel_bitmap.h"
#include "support/symbol_library_builder.h"
#include "support/test_app.h"

using namespace brak;

namespace {

// Draws CG panels on a recording canvas and compares the recorded calls, then checks the pictures
// that stand for models pixel by pixel. A test stores panels with put(), sets the window flags in
// the shared AppState and calls show(), which hands the slot to the drawing code through
// PickPhase. Stored coordinates are ten times the canvas units, so 1000 is drawn at 100. The
// bitmap tests do without this fixture and work on images and temporary files of their own.
struct Display {
    testing_support::TestApp t;
    App& app = t.app;
    AppState& s = t.s();
    Display() {
        s.EditMode = kModeSymbols;
        t.canvas.setScale({0, 0, 1600, 1000});
    }
    int put(std::array<float, 10> f, const std::string& file = {}) {
        // CgPanelNext(1) holds the last slot in use, so it is raised before the write; on an empty
        // floor the first panel gets slot 1.
        int i = ++s.CgPanelNext(1);
        for (int k = 1; k <= 10; ++k) s.CgPanel(k, 1, i) = f[size_t(k - 1)];
        s.CgPanelFile(1, i) = file;
        return i;
    }
    std::vector<std::string> show(int i, bool highlight = false) {
        t.canvas.clear();
        // PickPhase acts as the argument of both drawing functions. It has to be set before the
        // call, and goes back to 0 so that no slot stays picked afterwards.
        s.PickPhase = i;
        highlight ? CgPanelDspSy(app) : CgPanelDsp(app);
        s.PickPhase = 0;
        return t.canvas.calls;
    }
    static int count(const std::vector<std::string>& calls, const std::string& part) {
        return int(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) {
            return c.find(part) != std::string::npos;
        }));
    }
};

}  // namespace

TEST(CgPanelDisplay, BandOffsets) {
    // Half the width in canvas units, 105 × 96 / 1820 / 2 = 2.77, is rounded to 3 and laid at
    // right angles to the line.
    EXPECT_EQ(bandOffset(100, 100, 300, 100, 105, 1820), (BandOffset{0, 3}));
    // A vertical line gives +3; the sign rule of the slanted case below would give -3.
    EXPECT_EQ(bandOffset(100, 100, 100, 300, 105, 1820), (BandOffset{3, 0}));
    EXPECT_EQ(bandOffset(100, 100, 100, 100, 105, 1820), (BandOffset{3, 0}));  // equal points
    EXPECT_EQ(bandOffset(0, 0, 30, 40, 0, 1820), (BandOffset{0, 0}));          // width 0
    // Half of 500 mm is 13.19 units. The line's normal is (-0.8, 0.6), which gives -10.55 and
    // 7.91, rounded to -11 and 8.
    EXPECT_EQ(bandOffset(0, 0, 300, 400, 500, 1820), (BandOffset{-11, 8}));
}

TEST(CgPanelDisplay, OutlinesOnlyWhileTheCgWindowIsActive) {
    Display d;
    // Field 9 is the kind and decides how fields 5 to 8 are read; field 10 is the width here.
    const int plate = d.put({1000, 1000, 3000, 1000, 3500, 3500, 500, 500, 1, 105});
    const int floor = d.put({1000, 2000, 3000, 2000, 910, 25, 500, 500, 2, 25});
    const int column = d.put({1000, 3000, 1100, 3000, 3500, 3500, 500, 500, 5, 90});
    const int triangle = d.put({0, 0, 1000, 0, 500, 500, 500, 800, 8, 25});
    d.s.CgPanelMode = 1;
    auto calls = d.show(plate);
    EXPECT_EQ(Display::count(calls, "#ff00ff"), 6);  // the band and its two diagonals
    // The band's first side lies 3 units above the base line at 100, the offset worked out for a
    // width of 105.
    EXPECT_EQ(calls[0], "line 100 97 300 97 #ff00ff");
    calls = d.show(floor);
    EXPECT_EQ(Display::count(calls, "#ff0000"), 4);
    EXPECT_EQ(Display::count(calls, "#00ffff"), 1);  // its centre line
    EXPECT_EQ(Display::count(d.show(column), "#00ffff"), 6);
    calls = d.show(triangle);
    EXPECT_EQ(Display::count(calls, "#ff0000"), 3);
    // For kind 8, fields 7 and 8 are the third corner, here (50, 80) on the canvas. The line joins
    // it to the middle of the first side, (50, 0).
    EXPECT_EQ(calls.back(), "line 50 0 50 80 #00ffff");
    EXPECT_EQ(d.app.main.Msg, "");
    // In the symbol window, with "3DDXFを表示" ticked or not: none of them.
    d.s.CgPanelMode = 0;
    d.s.KigoPanelCheck = 1;
    for (int i : {plate, floor, column, triangle}) EXPECT_TRUE(d.show(i).empty());
}

TEST(CgPanelDisplay, HighlightIsLightGreenThreeWide) {
    Display d;
    const int plate = d.put({1000, 1000, 3000, 1000, 3500, 3500, 500, 500, 1, 105});
    d.s.CgPanelMode = 1;
    auto calls = d.show(plate, true);
    EXPECT_EQ(Display::count(calls, "#00ff00 w3"), 6);
    // The wide pen must not leak into whatever is drawn next.
    EXPECT_EQ(d.t.canvas.drawWidth(), 1);
    // Kind 0 marks a deleted panel. Its highlight draws nothing but still clears the message,
    // which is why Msg is filled first.
    d.s.CgPanel(9, 1, plate) = 0;
    d.app.main.Msg = "x";
    EXPECT_TRUE(d.show(plate, true).empty());
    EXPECT_EQ(d.app.main.Msg, "");
}

TEST(CgPanelDisplay, ModelsByTheirPictureOrTheirMark) {
    testing_support::Folder folder;
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    ASSERT_TRUE(picture.save(QString::fromStdString(folder.path + "house.bmp"), "BMP"));
    Display d;
    // Field 5 of a model holds its turn code in the ten thousands: 10025 is one quarter turn.
    const int shown =
        d.put({1000, 1000, 2000, 1500, 10025, 0, 0, 0, 7, 0}, folder.path + "house.dxf");
    const int missing = d.put({1000, 1000, 2000, 1500, 0, 0, 0, 0, 7, 0}, folder.path + "gone.DXF");
    // house.bmp exists, so an empty result for this panel comes from the mixed-case extension and
    // not from a lacking picture.
    const int mixed = d.put({1000, 1000, 2000, 1500, 0, 0, 0, 0, 7, 0}, folder.path + "house.Dxf");
    // The symbol window shows models only while "3DDXFを表示" is ticked.
    EXPECT_TRUE(d.show(shown).empty());
    d.s.KigoPanelCheck = 1;
    auto calls = d.show(shown);
    ASSERT_EQ(calls.size(), 1u);
    // The box 1000 to 2000 by 1000 to 1500 becomes 100 × 50 at (100, 100); the turned picture is
    // fitted to the box, not the box to the picture.
    EXPECT_EQ(calls[0], "image 100x50 100 100 100 50");
    EXPECT_TRUE(d.show(missing).empty());  // a failed model leaves no mark here
    d.s.CgPanelMode = 1;
    calls = d.show(missing);
    EXPECT_EQ(Display::count(calls, "box 100 100 200 150 #000080"), 1);
    EXPECT_EQ(Display::count(calls, "line"), 11);  // the "DXF" mark
    EXPECT_TRUE(d.show(mixed).empty());            // no picture is looked for
    // A turn code far outside 0 to 3 (a panel list's field beyond any whole number of the
    // program) turns nothing: the rectangle's sides exchanged, no mark.
    for (float code : {-9.99e14f, 4e10f, 1e30f}) {
        // 4e10 / 10000 is 4,000,000, which fits an int but is no turn, while the other two stay
        // beyond a 32-bit int even after the division. Converting such a float to int is undefined
        // in C++, so a range test has to come before the conversion.
        d.s.CgPanel(5, 1, missing) = code;
        calls = d.show(missing);
        EXPECT_EQ(Display::count(calls, "box 100 100 200 150 #000080"), 1) << code;
        EXPECT_EQ(Display::count(calls, "line"), 0) << code;
    }
    EXPECT_EQ(modelPicturePath("/m/a.DXF"), "/m/a.bmp");
    EXPECT_EQ(modelPicturePath("/m/a.dXf"), "");
}

TEST(PanelBitmap, TurnedScaledAndWhiteLeftOut) {
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(0, 0, qRgb(255, 0, 0));  // top left
    // Scaled from 4 × 2 to 8 × 4, each source pixel covers a 2 × 2 block.
    QImage none = panelPicture(picture, 0, 8, 4);
    EXPECT_EQ(none.size(), QSize(8, 4));
    EXPECT_EQ(none.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(none.pixel(7, 3)), 0);
    // A quarter turn counter-clockwise brings the top left to the bottom left.
    QImage turned = panelPicture(picture, 1, 2, 4);
    EXPECT_EQ(turned.pixel(0, 3), qRgb(255, 0, 0));
    // The size passed in is that of the finished picture: 4 × 2 after a half turn, but 2 × 4 after
    // one or three quarter turns.
    EXPECT_EQ(panelPicture(picture, 2, 4, 2).pixel(3, 1), qRgb(255, 0, 0));
    EXPECT_EQ(panelPicture(picture, 3, 2, 4).pixel(1, 0), qRgb(255, 0, 0));

    QImageCanvas canvas(200, 100);
    // One canvas unit is one pixel here, so the pixel checks need no conversion.
    canvas.setScale({0, 0, 200, 100});
    canvas.cls();
    // The blue ground tells a white pixel that was left out from one that was painted.
    canvas.filledBox(0, 0, 200, 100, {0, 0, 255});
    testing_support::Folder folder;
    const std::string file = folder.path + "p.bmp";
    ASSERT_TRUE(picture.save(QString::fromStdString(file), "BMP"));
    EXPECT_TRUE(BmpPanelPut(canvas, file, 10, 10, 40, 20, 0));
    EXPECT_EQ(canvas.image().pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.image().pixel(40, 25), qRgb(0, 0, 255));  // white left out
    EXPECT_FALSE(BmpPanelPut(canvas, folder.path + "none.bmp", 10, 10, 40, 20, 0));
}

// A BMP with fewer rows than its header claims, and a PNG with a chunk longer than the file,
// are refused before the reader makes a picture of the claimed size or allocates the chunk.
TEST(PanelBitmap, PicturesHoldingLessThanTheirHeaderClaimsAreRefused) {
    testing_support::Folder folder;
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    auto bytesOf = [&](const char* format) {
        QByteArray b;
        QBuffer buffer(&b);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, format);
        return b;
    };
    auto put = [&](const char* name, const QByteArray& b) {
        // The destructor closes the file as the lambda returns, so the bytes are written out
        // before the caller opens the path.
        QFile f(QString::fromStdString(folder.path + name));
        f.open(QIODevice::WriteOnly);
        f.write(b);
        return folder.path + name;
    };
    QByteArray tall = bytesOf("BMP");
    // A BMP keeps its height little-endian in bytes 22 to 25. Byte 24 counts 65536 rows per unit,
    // so 0x31 adds 49 × 65536 = 3 211 264 to the 2 real rows.
    tall[24] = 0x31;  // 3 211 266 rows
    QByteArray png = bytesOf("PNG");
    // The first 33 bytes are the PNG signature (8) and the whole IHDR chunk (25). The next chunk
    // claims 0x0bc50000 = 197 459 968 bytes but holds four. The length 12 must be given, since the
    // text contains zero bytes that would end it early.
    const QByteArray longChunk = png.left(33) + QByteArray("\x0b\xc5\x00\x00tEXtdate", 12);
    QImageCanvas canvas(200, 100);
    canvas.setScale({0, 0, 200, 100});
    for (const std::string& file : {put("tall.bmp", tall), put("long.png", longChunk)}) {
        vb::PictureFile f(file);
        EXPECT_TRUE(f.read().isNull()) << file;
        // The error code shows that the contents were refused, not that the file could not be
        // found.
        EXPECT_EQ(f.error(), QImageReader::InvalidDataError) << file;
        EXPECT_FALSE(BmpPanelPut(canvas, file, 10, 10, 40, 20, 2)) << file;
    }
    // The same PNG uncut is painted, so the refusal above is not about the format.
    EXPECT_TRUE(BmpPanelPut(canvas, put("whole.png", png), 10, 10, 40, 20, 2));
}
