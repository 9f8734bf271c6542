// The part and pattern readers: Windows Metafiles drawn through libwmf, GEM Images and Photo
// CD base images, from files made byte by byte; damaged and hostile files give their error
// and no picture.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <ctime>

#include "paint/image_files.h"
#include "paint/imaging_errors.h"
#include "paint/part_images.h"
#include "paint/pattern_tiles.h"
#include "part_image_bytes.h"

using namespace pennwyl;
using part_bytes::Metafile;

namespace {

constexpr QRgb kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

std::string_view view(const QByteArray& b) {
    return {b.constData(), size_t(b.size())};
}

// One inch by half an inch (at 1440 to the inch) with a red box in the middle, no outline.
Metafile redBox() {
    Metafile m;
    m.windowOrg(0, 0);
    m.windowExt(1440, 720);
    m.pen(5, kBlack);
    m.brush(0, kRed);
    m.rectangle(QRect(360, 180, 720, 360));
    return m;
}

// A GEM line of one plane: `n` bytes of a solid run, set or clear.
QByteArray solid(int n, bool set) {
    return QByteArray(1, char((set ? 0x80 : 0) | n));
}

// The pixels of `img` darker than `grey` in its first `rows` rows (all without).
int darkPixels(const QImage& img, int grey, int rows = -1) {
    int dark = 0;
    for (int y = 0; y < (rows < 0 ? img.height() : rows); ++y)
        for (int x = 0; x < img.width(); ++x) dark += qGray(img.pixel(x, y)) < grey;
    return dark;
}

}  // namespace

TEST(Metafile, APlaceableFileIsDrawnOverItsWholeFrameAtScreenResolution) {
    QImage img;
    ASSERT_EQ(decodeMetafile(view(redBox().bytes(QRect(0, 0, 1440, 720))), img), kImgOk);
    // One inch at 96 dots per inch; the margins around the box stay white.
    EXPECT_EQ(img.size(), QSize(96, 48));
    EXPECT_EQ(img.format(), QImage::Format_RGB32);
    EXPECT_EQ(img.pixel(48, 24), kRed);
    for (QPoint p : {QPoint(3, 3), QPoint(92, 44), QPoint(20, 24), QPoint(76, 24)})
        EXPECT_EQ(img.pixel(p), kWhite) << p.x() << "," << p.y();
    // The box covers a quarter to three quarters of the width.
    EXPECT_EQ(img.pixel(26, 24), kRed);
    EXPECT_EQ(img.pixel(70, 24), kRed);

    // Twice the units to the inch: the same frame is drawn half the size.
    ASSERT_EQ(decodeMetafile(view(redBox().bytes(QRect(0, 0, 1440, 720), 2880)), img), kImgOk);
    EXPECT_EQ(img.size(), QSize(48, 24));
}

TEST(Metafile, WithoutAPlaceableHeaderThePictureIsWhatIsDrawn) {
    QImage img;
    ASSERT_EQ(decodeMetafile(view(redBox().bytes()), img), kImgOk);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.pixel(img.width() / 2, img.height() / 2), kRed);
    // Drawn in proportion: the box is twice as wide as it is high.
    EXPECT_NEAR(double(img.width()) / img.height(), 2.0, 0.05);
}

TEST(Metafile, TextIsDrawnWithTheLibrarysFonts) {
    Metafile m;
    m.font(240, "Arial");
    m.record(0x0209, {0, 0});  // black text
    m.text(100, 100, "Room 12");
    QImage img;
    ASSERT_EQ(decodeMetafile(view(m.bytes(QRect(0, 0, 1440, 720))), img), kImgOk);
    EXPECT_GT(darkPixels(img, 128), 10) << "no text drawn: are the URW fonts installed?";
}

TEST(Metafile, ABitmapInTheFileIsDrawnStretchedAndAnImplausibleOneRefused) {
    Metafile m;
    // Two by two: blue and red at the bottom, white and black at the top.
    m.bitmap(QRect(0, 0, 1440, 720), 2, 2, {kBlue, kRed, kWhite, kBlack});
    QImage img;
    ASSERT_EQ(decodeMetafile(view(m.bytes(QRect(0, 0, 1440, 720))), img), kImgOk);
    ASSERT_EQ(img.size(), QSize(96, 48));
    // libwmf blends the pixels of a stretched bitmap; its corners keep their colours.
    auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) < 32 && std::abs(qGreen(a) - qGreen(b)) < 32 &&
               std::abs(qBlue(a) - qBlue(b)) < 32;
    };
    EXPECT_TRUE(near(img.pixel(0, 47), kBlue));
    EXPECT_TRUE(near(img.pixel(95, 47), kRed));
    EXPECT_TRUE(near(img.pixel(0, 0), kWhite));
    EXPECT_TRUE(near(img.pixel(95, 0), kBlack));

    // A destination with negative (mirroring) extents is drawn unmirrored in its rectangle:
    // libwmf would place it beside the frame, or take long over it.
    for (QRect to :
         {QRect(1440, 0, -1440, 720), QRect(0, 720, 1440, -720), QRect(1440, 720, -1440, -720)}) {
        Metafile mirrored;
        mirrored.bitmap(to, 2, 2, {kBlue, kRed, kWhite, kBlack});
        ASSERT_EQ(decodeMetafile(view(mirrored.bytes(QRect(0, 0, 1440, 720))), img), kImgOk);
        ASSERT_EQ(img.size(), QSize(96, 48)) << to.width() << "," << to.height();
        EXPECT_TRUE(near(img.pixel(0, 47), kBlue)) << to.width() << "," << to.height();
        EXPECT_TRUE(near(img.pixel(95, 0), kBlack)) << to.width() << "," << to.height();
    }

    // A bitmap header that libwmf would read without end, or a bitmap larger than a picture
    // may be, is refused before the library sees it.
    struct Case {
        const char* name;
        int width, height;
        uint32_t header;
    } cases[] = {{"header of no bytes", 2, 2, 0},
                 {"header past the record", 2, 2, 4000},
                 {"no width", 0, 2, 40},
                 {"more pixels than a picture", 40000, 40000, 40}};
    for (const Case& c : cases) {
        Metafile bad;
        bad.bitmap(QRect(0, 0, 1440, 720), 2, 2, {}, c.header);
        // The header's size fields say what the case says; the pixels stay two by two.
        const int dib = 6 + 22;  // after the record's head and the StretchDIB parameters
        for (int i = 0; i < 4; ++i) {
            bad.records[dib + 4 + i] = char((uint32_t(c.width) >> (8 * i)) & 0xFF);
            bad.records[dib + 8 + i] = char((uint32_t(c.height) >> (8 * i)) & 0xFF);
        }
        QImage out;
        EXPECT_EQ(decodeMetafile(view(bad.bytes(QRect(0, 0, 1440, 720))), out), kImgBadFormat)
            << c.name;
        EXPECT_TRUE(out.isNull()) << c.name;
    }
}

TEST(Metafile, AHugeFrameIsDrawnSmallerWithinThePixelLimit) {
    QImage img;
    // 32000 inches wide at one unit to the inch.
    ASSERT_EQ(decodeMetafile(view(redBox().bytes(QRect(0, 0, 32000, 16000), 1)), img, 20000),
              kImgOk);
    EXPECT_LE(qint64(img.width()) * img.height(), 20000);
    EXPECT_NEAR(double(img.width()) / img.height(), 2.0, 0.05);
}

TEST(Metafile, DamagedFilesGiveTheirErrorAndNoPicture) {
    const QByteArray good = redBox().bytes(QRect(0, 0, 1440, 720));
    QByteArray zeroInch = good;
    zeroInch[14] = zeroInch[15] = 0;
    QByteArray badVersion = good;
    badVersion[22 + 4] = 0x20;
    QByteArray shortRecord = good;  // the first record claims two words, less than its own head
    shortRecord[22 + 18] = 2;
    QByteArray longRecord = good;  // the first record runs past the end of the file
    longRecord[22 + 18 + 2] = 0x10;
    struct Case {
        const char* name;
        QByteArray bytes;
        int error;
    } cases[] = {
        {"empty", QByteArray(), kImgReadError},
        {"placeable header cut", good.left(16), kImgReadError},
        {"metafile header cut", good.left(30), kImgReadError},
        {"no units to the inch", zeroInch, kImgBadFormat},
        {"unknown version", badVersion, kImgBadFormat},
        {"record shorter than its head", shortRecord, kImgReadError},
        {"record past the end", longRecord, kImgReadError},
        {"cut inside a record", good.left(good.size() - 9), kImgReadError},
    };
    for (const Case& c : cases) {
        QImage img;
        EXPECT_EQ(decodeMetafile(view(c.bytes), img), c.error) << c.name;
        EXPECT_TRUE(img.isNull()) << c.name;
    }
    // A file that simply ends after its last record is whole.
    QImage img;
    EXPECT_EQ(decodeMetafile(view(redBox().bytes(QRect(0, 0, 1440, 720), 1440, false)), img),
              kImgOk);
    EXPECT_EQ(img.pixel(48, 24), kRed);
}

TEST(Metafile, AFileThatWouldKeepTheProgramBusyIsRefusedBeforeItIsDrawn) {
    // Small files framed at -32768 to 32767 twips (fuzz/make_part_image_seeds.py): libwmf took
    // 12 s to two minutes over their text in a font as high as half the frame, 20 s over a
    // pen as wide, long over fills clipped by a thousand rectangles or polygons of a thousand
    // corners, and its flood fill ran past the end of the stack in the winding lanes. A bitmap
    // of scattered colours over a picture 3072 pixels square took 4 s to make into a PNG.
    // Twenty thousand nested SaveDC records took 0.7 s, eighty thousand 11 s. Fills under a
    // column of 250 cuts were drawn in a second, and fills under a grid of 472 cuts (found by
    // the fuzzer) were refused only after a second of drawing them. Each is refused before any
    // piece of it is drawn or the picture made: by the record walk, or by the play priced dry,
    // so that libwmf makes at most its scan and that play.
    for (const char* name :
         {"text-1000-records.wmf", "text-100-records.wmf", "text-4000-characters.wmf",
          "wide-pen.wmf", "flood-in-winding-lanes.wmf", "clip-of-many-rectangles.wmf",
          "polygons-of-many-corners.wmf", "bitmap-over-a-large-picture.wmf",
          "saved-states-20000.wmf", "fill-under-a-column-of-cuts.wmf",
          "found-fills-under-a-grid-of-cuts.wmf"}) {
        Picture p;
        const uint64_t drawn = metafilePiecesDrawn(), passes = metafilePassesBegun();
        EXPECT_EQ(
            loadPartPicture(std::string(SUITE_TEST_DATA "/paint/hostile_metafiles/") + name, p),
            kImgBadFormat)
            << name;
        EXPECT_EQ(metafilePiecesDrawn(), drawn) << name;
        EXPECT_LE(metafilePassesBegun(), passes + 2) << name;
        EXPECT_TRUE(p.isNull()) << name;
    }
    // A file within its bounds is drawn: its box is one piece.
    const uint64_t drawn = metafilePiecesDrawn();
    QImage img;
    ASSERT_EQ(decodeMetafile(view(redBox().bytes(QRect(0, 0, 1440, 720))), img), kImgOk);
    EXPECT_EQ(metafilePiecesDrawn(), drawn + 1);
}

TEST(Metafile, EveryMixOfRecordsOverADeepStackIsRefused) {
    // libwmf searches its list of blocks for each block it frees, three for each saved state:
    // over a deep stack every record that frees something costs as the stack is deep. The
    // record walk refuses such a file before libwmf is given it.
    struct Case {
        const char* name;
        int saves, restores, lines;
    } cases[] = {{"saved states", 20000, 0, 0},
                 {"saved and restored", 14000, 14000, 0},
                 {"lines over saved states", 12000, 0, 12000}};
    for (const Case& c : cases) {
        Metafile m;
        m.windowOrg(0, 0);
        m.windowExt(1440, 720);
        for (int i = 0; i < c.saves; ++i) m.record(0x001E, {});
        for (int i = 0; i < c.restores; ++i) m.record(0x0127, {0xFFFF});
        for (int i = 0; i < c.lines; ++i) m.record(0x0325, {2, 0, 0, 10, 10});  // a polyline
        QImage img;
        const uint64_t passes = metafilePassesBegun();
        EXPECT_EQ(decodeMetafile(view(m.bytes(QRect(0, 0, 1440, 720))), img), kImgBadFormat)
            << c.name;
        EXPECT_EQ(metafilePassesBegun(), passes) << c.name;
    }
    // Ordinary nestings are drawn: fifty states deep, and a thousand shapes each in a state of
    // its own clipped to its box, as drawing programs write them.
    Metafile deep = redBox();
    for (int i = 0; i < 50; ++i) deep.record(0x001E, {});
    deep.rectangle(QRect(0, 0, 100, 100));
    for (int i = 0; i < 50; ++i) deep.record(0x0127, {0xFFFF});
    Metafile clipped = redBox();
    for (int i = 0; i < 1000; ++i) {
        const QRect box(i % 40 * 36, i / 40 * 28, 30, 20);
        clipped.record(0x001E, {});
        clipped.record(0x0416, {box.bottom(), box.right(), box.top(), box.left()});
        clipped.rectangle(box);
        clipped.record(0x0127, {0xFFFF});
    }
    for (const Metafile* m : {&deep, &clipped}) {
        QImage img;
        EXPECT_EQ(decodeMetafile(view(m->bytes(QRect(0, 0, 1440, 720))), img), kImgOk);
    }
}

TEST(Metafile, ThePictureOfTheLargestFrameIsMadeAtMostAsLargeAsAMetafileMayBe) {
    // 74 bytes framed at -32768 to 32767 twips with nothing drawn: the picture alone took two
    // seconds to make at 4096 × 4096 pixels.
    Picture p;
    ASSERT_EQ(loadPartPicture(SUITE_TEST_DATA "/paint/hostile_metafiles/largest-frame.wmf", p),
              kImgOk);
    EXPECT_LE(qint64(p.width()) * p.height(), kMaxMetafilePixels);
    EXPECT_EQ(p.pixels.pixel(p.width() / 2, p.height() / 2), kWhite);
}

TEST(Metafile, TextTooThinToRenderIsRefused) {
    // Glyphs half the frame high and a twip wide, turned: each lies on its side in a single row
    // that FreeType does not render, and libwmf drew the bitmap it did not get.
    Picture p;
    EXPECT_EQ(
        loadPartPicture(SUITE_TEST_DATA "/paint/hostile_metafiles/text-too-thin-to-render.wmf", p),
        kImgBadFormat);
    EXPECT_TRUE(p.isNull());
}

TEST(Metafile, ALargeTitleIsStillDrawn) {
    // Letters 400 pixels high on a sheet of 960 × 480: wide enough to be tried before drawing.
    Metafile m;
    m.windowOrg(0, 0);
    m.windowExt(14400, 7200);
    m.font(6000, "Arial");
    m.record(0x0209, {0, 0});
    m.text(300, 600, "HOUSE");
    QImage img;
    ASSERT_EQ(decodeMetafile(view(m.bytes(QRect(0, 0, 14400, 7200))), img), kImgOk);
    EXPECT_GT(darkPixels(img, 64), img.width() * img.height() / 10);
}

TEST(Metafile, AnOrdinaryBusyDrawingIsStillDrawn) {
    // A sheet of 8 by 5.5 inches (768 × 528 pixels and the pen's width): a hundred rooms with their
    // outlines in a pen of a twentieth of an inch, a label in each, a hatched box and a stretched
    // bitmap.
    Metafile m;
    m.windowOrg(0, 0);
    m.windowExt(11520, 7920);
    m.record(0x02FA, {0, 72, 0, 0, 0});  // a black pen 72 twips wide
    m.select();
    m.brush(0, kBlue);
    m.font(160, "Arial");
    m.record(0x0209, {0, 0});
    for (int i = 0; i < 100; ++i) {
        const int x = 100 + (i % 10) * 1130, y = 100 + (i / 10) * 770;
        m.rectangle(QRect(x, y, 1000, 650));
        m.text(x + 100, y + 200, "Room 12 LDK");
    }
    m.record(0x02FC, {2, 0, 0, 3});  // a black cross-hatched brush
    m.select();
    m.rectangle(QRect(0, 3960, 5760, 3960));
    m.bitmap(QRect(5760, 3960, 5760, 3960), 2, 2, {kBlue, kRed, kWhite, kBlack});
    QImage img;
    ASSERT_EQ(decodeMetafile(view(m.bytes(QRect(0, 0, 11520, 7920))), img), kImgOk);
    EXPECT_EQ(img.pixel(60, 35), kBlue);                  // inside the first room, under its label
    EXPECT_GT(darkPixels(img, 64, 264), 768 * 264 / 10);  // the outlines and the labels
}

TEST(GemImage, EveryKindOfRunFillsItsPixels) {
    // 16 × 5, one plane, two-byte lines: a solid run; a pattern run; a literal byte and a
    // clear run; a line repeated twice by vertical replication; a run that crosses the end
    // of the line (cut there).
    QByteArray lines;
    lines += solid(2, true);                    // line 0: all black
    lines += QByteArray("\x00\x02\xF0", 3);     // line 1: pattern F0 twice
    lines += QByteArray("\x80\x01\x81", 3);     // line 2: literal 81, then
    lines += solid(1, false);                   //          one clear byte
    lines += QByteArray("\x00\x00\xFF\x02", 4)  // lines 3 and 4: 0F 0F
             + QByteArray("\x00\x05\x0F", 3);   // (pattern five times, cut to the line)
    QImage img;
    ASSERT_EQ(decodeGemImage(view(part_bytes::gemImage(1, 16, 5, lines)), img), kImgOk);
    ASSERT_EQ(img.size(), QSize(16, 5));
    auto row = [&](int y) {
        QString s;
        for (int x = 0; x < 16; ++x) s += img.pixel(x, y) == kBlack ? '#' : '.';
        return s;
    };
    EXPECT_EQ(row(0), "################");
    EXPECT_EQ(row(1), "####....####....");
    EXPECT_EQ(row(2), "#......#........");
    EXPECT_EQ(row(3), "....####....####");
    EXPECT_EQ(row(4), row(3));
}

TEST(GemImage, PlanesGiveColoursFromTheXimgPaletteOrTheStandardColours) {
    // 8 × 1 with three planes: pixel x has the value x (plane 0 the lowest bit).
    const QByteArray planes = QByteArray("\x80\x01\x55", 3) + QByteArray("\x80\x01\x33", 3) +
                              QByteArray("\x80\x01\x0F", 3);
    std::vector<QRgb> palette;
    for (int i = 0; i < 8; ++i) palette.push_back(qRgb(i * 30, 255 - i * 30, i % 2 ? 255 : 0));
    QImage img;
    ASSERT_EQ(decodeGemImage(view(part_bytes::gemImage(3, 8, 1, planes, palette)), img), kImgOk);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(img.pixel(x, 0), palette[size_t(x)]) << x;

    // Without a palette, the standard colours by pixel value, the highest value black.
    const QRgb standard[] = {kWhite, kRed,       0xFF00FF00, 0xFFFFFF00,
                             kBlue,  0xFFFF00FF, 0xFF00FFFF, kBlack};
    ASSERT_EQ(decodeGemImage(view(part_bytes::gemImage(3, 8, 1, planes)), img), kImgOk);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(img.pixel(x, 0), standard[x]) << x;
    // Four planes: the same colours, the eighth light grey and the sixteenth black.
    const QByteArray four = planes + QByteArray("\x80\x01\x00", 3);
    ASSERT_EQ(decodeGemImage(view(part_bytes::gemImage(4, 8, 1, four)), img), kImgOk);
    EXPECT_EQ(img.pixel(1, 0), kRed);
    EXPECT_EQ(img.pixel(7, 0), qRgb(170, 170, 170));
    ASSERT_EQ(decodeGemImage(view(part_bytes::gemImage(4, 8, 1, QByteArray(4, char(0x81)))), img),
              kImgOk);
    EXPECT_EQ(img.pixel(0, 0), kBlack);
}

TEST(GemImage, DamagedAndHostileFilesGiveTheirErrorAndNoPicture) {
    const QByteArray line = solid(2, true);
    struct Case {
        const char* name;
        QByteArray bytes;
        int error;
    } cases[] = {
        {"header cut", part_bytes::gemImage(1, 16, 1, line).left(10), kImgReadError},
        {"no width", part_bytes::gemImage(1, 0, 1, line), kImgBadFormat},
        {"nine planes", part_bytes::gemImage(9, 16, 1, line), kImgBadFormat},
        {"lines missing", part_bytes::gemImage(1, 16, 3, line), kImgReadError},
        {"literal cut", part_bytes::gemImage(1, 16, 1, QByteArray("\x80\x02\xFF", 3)),
         kImgReadError},
        {"pattern of no bytes",
         part_bytes::gemImage(1, 16, 1, QByteArray("\x00\x02\xFF", 3), {}, 0), kImgBadFormat},
        {"replication inside a line",
         part_bytes::gemImage(1, 16, 1, solid(1, true) + QByteArray("\x00\x00\xFF\x02", 4)),
         kImgBadFormat},
        // A few bytes that claim 65535 × 65535 pixels are refused before anything is made.
        {"huge picture", part_bytes::gemImage(1, 65535, 65535, line), kImgNoMemory},
    };
    for (const Case& c : cases) {
        QImage img;
        EXPECT_EQ(decodeGemImage(view(c.bytes), img), c.error) << c.name;
        EXPECT_TRUE(img.isNull()) << c.name;
    }
}

TEST(PhotoCd, TheBaseImagesAreReadInTheirColoursAndTurnedUpright) {
    // Neutral chroma gives grey at 1.3584 × luma; the top-left block has a strong red chroma.
    QImage img;
    ASSERT_EQ(decodePhotoCd(view(part_bytes::photoCd(0)), img), kImgOk);
    ASSERT_EQ(img.size(), QSize(768, 512));
    EXPECT_EQ(img.pixel(400, 300), qRgb(136, 136, 136));
    const QRgb mark = img.pixel(1, 1);
    EXPECT_GT(qRed(mark), 240);
    EXPECT_LT(qGreen(mark), 100);
    EXPECT_EQ(img.pixel(2, 2), qRgb(136, 136, 136));

    // Where the first stored pixel ends up for each orientation code.
    struct Turn {
        int code;
        QSize size;
        QPoint mark;
    } turns[] = {{1, {512, 768}, {0, 767}}, {2, {768, 512}, {767, 511}}, {3, {512, 768}, {511, 0}}};
    for (const Turn& t : turns) {
        ASSERT_EQ(decodePhotoCd(view(part_bytes::photoCd(t.code)), img), kImgOk) << t.code;
        EXPECT_EQ(img.size(), t.size) << t.code;
        EXPECT_EQ(img.pixel(t.mark), mark) << t.code;
    }

    for (auto [res, size] : {std::pair{PhotoCdResolution::Base16, QSize(192, 128)},
                             std::pair{PhotoCdResolution::Base4, QSize(384, 256)}}) {
        ASSERT_EQ(decodePhotoCd(view(part_bytes::photoCd(0)), img, res), kImgOk);
        EXPECT_EQ(img.size(), size);
        EXPECT_EQ(img.pixel(0, 0), mark);
        EXPECT_EQ(img.pixel(100, 100), qRgb(136, 136, 136));
    }
}

TEST(PhotoCd, AShortOrUnmarkedFileGivesItsErrorAndNoPicture) {
    QByteArray unmarked = part_bytes::photoCd(0);
    unmarked[0x800] = 'X';
    struct Case {
        const char* name;
        QByteArray bytes;
        int error;
    } cases[] = {
        {"no image pack mark", unmarked, kImgBadFormat},
        {"cut before the mark", part_bytes::photoCd(0, 0x803), kImgBadFormat},
        {"base image cut", part_bytes::photoCd(0, 0xC0000 - 1), kImgReadError},
    };
    for (const Case& c : cases) {
        QImage img;
        EXPECT_EQ(decodePhotoCd(view(c.bytes), img), c.error) << c.name;
        EXPECT_TRUE(img.isNull()) << c.name;
    }
    // The smaller layers are whole in a file cut after them.
    QImage img;
    EXPECT_EQ(decodePhotoCd(view(part_bytes::photoCd(0, 0x30000)), img, PhotoCdResolution::Base4),
              kImgOk);
}

TEST(PartFiles, EachFormatIsKnownByItsContentOrItsName) {
    QTemporaryDir dir;
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return dir.filePath(name).toStdString();
    };
    QByteArray bmp;
    {
        Picture blue = createPicture(4, 2, 24);
        blue.pixels.fill(kBlue);
        bmp = encodeBmp(blue.pixels, 24);
    }
    const QByteArray gem = part_bytes::gemImage(1, 16, 1, solid(2, true));
    struct Case {
        const char* name;
        QByteArray bytes;
        QSize size;
        QRgb at00;
    } cases[] = {
        {"box.wmf", redBox().bytes(QRect(0, 0, 1440, 720)), {96, 48}, kWhite},
        {"box.dat", redBox().bytes(QRect(0, 0, 1440, 720)), {96, 48}, kWhite},  // by content
        {"HOUSE.PCD", part_bytes::photoCd(0), {768, 512}, 0},
        {"LINE.IMG", gem, {16, 1}, kBlack},
        {"line.img", gem, {16, 1}, kBlack},
        {"bitmap.img", bmp, {4, 2}, kBlue},  // a bitmap under a GEM name is still a bitmap
    };
    for (const Case& c : cases) {
        Picture p;
        ASSERT_EQ(loadPartPicture(write(c.name, c.bytes), p), kImgOk) << c.name;
        EXPECT_EQ(p.pixels.size(), c.size) << c.name;
        EXPECT_EQ(p.bits, 24) << c.name;
        if (c.at00) {
            EXPECT_EQ(p.pixel(0, 0), c.at00) << c.name;
        }
    }
    Picture p;
    EXPECT_EQ(loadPartPicture(write("line.gem", gem), p), kImgBadFormat);
    EXPECT_EQ(loadPartPicture(write("cut.wmf", redBox().bytes().left(20)), p), kImgReadError);
    EXPECT_TRUE(p.isNull());
}

TEST(PatternTiles, APatternIsReadOncePerFileAndAgainWhenItChanges) {
    QTemporaryDir dir;
    const QString path = dir.filePath("TILE.BMP");
    const QDateTime stamp(QDate(2026, 12, 1), QTime(12, 0));
    // A 4 × 2 bitmap of one colour, written with the given modification time.
    // Spoilt, its signature is changed, so that no reader reads it and its size stays.
    auto write = [&](QRgb colour, const QDateTime& modified, bool spoilt = false) {
        Picture tile = createPicture(4, 2, 24);
        tile.pixels.fill(colour);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray bytes = encodeBmp(tile.pixels, 24);
        if (spoilt) bytes[0] = 'X';
        f.write(bytes);
        f.flush();
        ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
    };
    PatternTiles tiles;
    write(kBlue, stamp);
    ASSERT_EQ(tiles.tile(path.toStdString(), 24).size(), QSize(4, 2));
    EXPECT_EQ(tiles.tile(path.toStdString(), 24).pixel(0, 0), kBlue);

    // A file of the same path, size and time is not read again; a changed time is.
    write(kRed, stamp);
    EXPECT_EQ(tiles.tile(path.toStdString(), 24).pixel(0, 0), kBlue);
    write(kRed, stamp.addSecs(10));
    EXPECT_EQ(tiles.tile(path.toStdString(), 24).pixel(0, 0), kRed);
    // The same picture at another depth, without reading the file.
    EXPECT_EQ(tiles.tile(path.toStdString(), 16).pixel(0, 0), depthColor(kRed, 16));

    // A file that cannot be read is not read again until it changes (a costly metafile would
    // be tried at every draw): mended without a change of size or time it still gives no tile,
    // with a new time it is read. No file, no tile.
    write(kBlue, stamp, true);
    EXPECT_TRUE(tiles.tile(path.toStdString(), 24).isNull());
    write(kBlue, stamp);
    EXPECT_TRUE(tiles.tile(path.toStdString(), 24).isNull());
    write(kBlue, stamp.addSecs(20));
    EXPECT_EQ(tiles.tile(path.toStdString(), 24).pixel(0, 0), kBlue);
    EXPECT_TRUE(tiles.tile(dir.filePath("MISSING.BMP").toStdString(), 24).isNull());
    EXPECT_TRUE(tiles.tile("", 24).isNull());
}
