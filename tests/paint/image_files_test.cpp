// Image files: BMP bytes at 8, 16 and 24 bits read back by QImageReader and by ImageMagick,
// JPEG quality, and files that cannot be read.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "common/picture_file.h"
#include "common/vb_error.h"
#include "paint/image_files.h"
#include "paint/imaging_errors.h"
#include "support/fifo_in_place.h"
#include "support/many_scan_jpeg.h"
#include "support/own_process.h"

using namespace pennwyl;

namespace {

// A small picture with a colour in each corner and a ramp, of an odd width so that rows pad.
Picture testPicture(int bits) {
    Picture p = createPicture(5, 3, bits);
    for (int x = 0; x < 5; ++x) p.pixels.setPixel(x, 1, qRgb(x * 60, 255 - x * 60, 128));
    p.pixels.setPixel(0, 0, qRgb(255, 0, 0));
    p.pixels.setPixel(4, 0, qRgb(0, 0, 255));
    p.pixels.setPixel(0, 2, kBlack);
    conformToDepth(p);
    return p;
}

uint32_t le(const QByteArray& b, int at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | uint8_t(b[at + i]);
    return v;
}

// The picture ImageMagick reads from the file, as 8-bit RGB.
QImage readByImageMagick(const QString& file) {
    QProcess p;
    p.start("/usr/bin/convert", {file, "-depth", "8", "rgb:-"});
    if (!p.waitForFinished(20000) || p.exitCode() != 0) return {};
    QByteArray raw = p.readAllStandardOutput();
    QImageReader info(file);
    QSize s = info.size();
    if (raw.size() != s.width() * s.height() * 3) return {};
    QImage out(s, QImage::Format_RGB32);
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            int i = (y * s.width() + x) * 3;
            out.setPixel(x, y, qRgb(uint8_t(raw[i]), uint8_t(raw[i + 1]), uint8_t(raw[i + 2])));
        }
    return out;
}

// Compares at the depth's precision (5 bits a channel for 16-bit files).
void expectSamePixels(const QImage& got, const Picture& want, const char* reader) {
    ASSERT_EQ(got.size(), want.pixels.size()) << reader;
    const int shift = want.bits == 16 ? 3 : 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x) {
            QRgb a = got.pixel(x, y), b = want.pixel(x, y);
            EXPECT_EQ(qRed(a) >> shift, qRed(b) >> shift) << reader << " " << x << "," << y;
            EXPECT_EQ(qGreen(a) >> shift, qGreen(b) >> shift) << reader << " " << x << "," << y;
            EXPECT_EQ(qBlue(a) >> shift, qBlue(b) >> shift) << reader << " " << x << "," << y;
        }
}

struct Files : ::testing::Test {
    QTemporaryDir dir;
    std::string path(const char* name) { return dir.filePath(name).toStdString(); }
    void write(const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

}  // namespace

TEST_F(Files, BmpAtEachDepthIsExactAndReadBackByBothReaders) {
    ASSERT_TRUE(QFile::exists("/usr/bin/convert")) << "ImageMagick is part of the install step";
    for (int bits : {8, 16, 24}) {
        SCOPED_TRACE(bits);
        Picture p = testPicture(bits);
        std::string file = path(("p" + std::to_string(bits) + ".bmp").c_str());
        ASSERT_EQ(savePicture(p, file, kFormatBmp, bits, 2), 0);
        QFile f(QString::fromStdString(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray b = f.readAll();
        const int rowBytes = ((5 * bits + 31) / 32) * 4;
        const uint32_t colours = bits == 8 ? le(b, 46, 4) : 0;
        EXPECT_EQ(b.left(2), "BM");
        EXPECT_EQ(le(b, 2, 4), uint32_t(b.size()));
        EXPECT_EQ(le(b, 10, 4), 54 + colours * 4);
        EXPECT_EQ(le(b, 14, 4), 40u);
        EXPECT_EQ(le(b, 18, 4), 5u);
        EXPECT_EQ(le(b, 22, 4), 3u);  // bottom-up
        EXPECT_EQ(le(b, 28, 2), uint32_t(bits));
        EXPECT_EQ(le(b, 30, 4), 0u);  // uncompressed
        EXPECT_EQ(uint32_t(b.size()), 54 + colours * 4 + uint32_t(rowBytes) * 3);
        if (bits == 8) {
            EXPECT_LE(colours, 256u);
        }
        // The first stored row is the bottom one: black at its left.
        const int data = int(le(b, 10, 4));
        if (bits == 24) {
            EXPECT_EQ(b.mid(data, 3), QByteArray(3, '\0'));
        }
        if (bits == 16) {
            EXPECT_EQ(le(b, data, 2), 0u);
        }
        // The top row's red corner, as 5-bit red in the 16-bit file.
        if (bits == 16) {
            EXPECT_EQ(le(b, data + 2 * rowBytes, 2), 0x7C00u);
        }

        QImage byQt(QString::fromStdString(file));
        expectSamePixels(byQt, p, "QImageReader");
        expectSamePixels(readByImageMagick(QString::fromStdString(file)), p, "ImageMagick");

        Picture back;
        ASSERT_EQ(loadPicture(file, back), 0);
        EXPECT_EQ(back.bits, 24);  // every picture opens at 24 bits
        expectSamePixels(back.pixels, p, "loadPicture");
    }
}

// A large picture goes to its file in bands of rows: every row lands in its place, bottom-up.
TEST_F(Files, ALargeBmpIsWrittenWholeBandByBand) {
    for (int bits : {8, 16, 24}) {
        SCOPED_TRACE(bits);
        Picture p = createPicture(2001, 700, bits);
        // Rows of their own colours, so that a row out of place shows.
        for (int y = 0; y < p.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(p.pixels.scanLine(y));
            for (int x = 0; x < p.width(); ++x)
                row[x] = qRgb((y % 32) * 8, (y / 32) * 8 + (x % 8) * 32, 0);
        }
        conformToDepth(p);
        const std::string file = path("large.bmp");
        ASSERT_EQ(savePicture(p, file, kFormatBmp, bits, 2), 0);
        QFile f(QString::fromStdString(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), encodeBmp(p.pixels, bits));
        Picture back;
        ASSERT_EQ(loadPicture(file, back), 0);
        ASSERT_EQ(back.pixels.size(), p.pixels.size());
        const int shift = bits == 16 ? 3 : 0;
        long long wrong = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) {
                const QRgb a = reinterpret_cast<const QRgb*>(back.pixels.constScanLine(y))[x];
                const QRgb b = reinterpret_cast<const QRgb*>(p.pixels.constScanLine(y))[x];
                wrong += (qRed(a) >> shift) != (qRed(b) >> shift) ||
                         (qGreen(a) >> shift) != (qGreen(b) >> shift) ||
                         (qBlue(a) >> shift) != (qBlue(b) >> shift);
            }
        EXPECT_EQ(wrong, 0);
    }
}

// A large picture has all its memory when it is made: every page is in memory at once, and
// writing its pixels for the first time takes next to no page faults (where one a page, or one
// every 2 MiB, would be thousands or tens).
TEST(LargePicture, HasAllItsMemoryWhenMade) {
    QImage pixels = newPixels(4000, 2828);
    ASSERT_FALSE(pixels.isNull());
    const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<uintptr_t>(pixels.constBits()) & ~(page - 1);
    const size_t span =
        reinterpret_cast<uintptr_t>(pixels.constBits()) + size_t(pixels.sizeInBytes()) - first;
    std::vector<unsigned char> resident((span + page - 1) / page);
    ASSERT_EQ(::mincore(reinterpret_cast<void*>(first), span, resident.data()), 0);
    const auto away =
        std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return !(r & 1); });
    // Memory taken page by page holds none of its pages before they are written.
    ASSERT_LT(size_t(away), resident.size()) << "no page of the picture is in memory";
    // A machine short of memory may take pages back, or not give them all at once: what the
    // picture was given cannot then be told from what it asked for.
    if (away > 0)
        GTEST_SKIP() << away << " of the picture's " << resident.size()
                     << " pages are not in memory: this machine is short of memory, and the "
                        "picture's having all its memory at once cannot be measured";
    rusage before{}, after{};
    ::getrusage(RUSAGE_SELF, &before);
    pixels.fill(kWhite);
    ::getrusage(RUSAGE_SELF, &after);
    if (after.ru_majflt > before.ru_majflt)
        GTEST_SKIP() << "pages of the picture were read back from swap while it was written: "
                        "this machine is short of memory, and the page faults cannot be counted";
    EXPECT_LT(after.ru_minflt - before.ru_minflt, 8);
    EXPECT_EQ(pixels.pixel(3999, 2827), kWhite);
}

TEST_F(Files, AnEightBitSaveOfManyColoursUsesTheFixedPalette) {
    Picture p = createPicture(32, 16, 24);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) p.pixels.setPixel(x, y, qRgb(x * 8, y * 16, 77));
    std::string file = path("many.bmp");
    ASSERT_EQ(savePicture(p, file, kFormatBmp, 8, 2), 0);
    QImage back(QString::fromStdString(file));
    ASSERT_FALSE(back.isNull());
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            EXPECT_EQ(back.pixel(x, y) | 0xFF000000u, depthColor(p.pixel(x, y), 8));
}

TEST_F(Files, JpegQualityFactorTradesSizeForFidelity) {
    Picture p = createPicture(64, 64, 24);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) p.pixels.setPixel(x, y, qRgb(x * 4, y * 4, (x ^ y) * 4));
    auto error = [&](const std::string& file) {
        QImage back(QString::fromStdString(file));
        long long e = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                e += std::abs(qRed(back.pixel(x, y)) - qRed(p.pixel(x, y)));
        return e;
    };
    ASSERT_EQ(savePicture(p, path("best.jpg"), kFormatJpeg, 24, 2), 0);
    ASSERT_EQ(savePicture(p, path("small.jpg"), kFormatJpeg, 24, 200), 0);
    EXPECT_GT(QFile(dir.filePath("best.jpg")).size(), QFile(dir.filePath("small.jpg")).size());
    EXPECT_LT(error(path("best.jpg")), error(path("small.jpg")));
    EXPECT_EQ(QImageReader(dir.filePath("best.jpg")).format(), "jpeg");
    ASSERT_EQ(savePicture(p, path("grey.jpg"), kFormatJpegGray, 8, 20), 0);
    EXPECT_TRUE(QImage(dir.filePath("grey.jpg")).isGrayscale());
    EXPECT_EQ(savePicture(p, path("bad.jpg"), kFormatJpeg, 24, 1), kImgBadQFactor);
    EXPECT_EQ(savePicture(p, path("bad.jpg"), kFormatJpeg, 24, 256), kImgBadQFactor);
    EXPECT_FALSE(QFile::exists(dir.filePath("bad.jpg")));
    EXPECT_EQ(jpegQuality(2), 100);
    EXPECT_EQ(jpegQuality(255), 1);
}

TEST_F(Files, FilesThatCannotBeReadGiveTheirErrorAndNoPicture) {
    write("text.bmp", "this is not a picture");
    QImage png(4, 4, QImage::Format_RGB32);
    png.fill(Qt::red);
    png.save(dir.filePath("real.png"), "PNG");
    // A BMP header that claims a picture of 60000 × 60000 pixels.
    QByteArray huge(54, '\0');
    huge[0] = 'B';
    huge[1] = 'M';
    auto put = [](QByteArray& b, int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    put(huge, 10, 54);
    put(huge, 14, 40);
    put(huge, 18, 60000);
    put(huge, 22, 60000);
    huge[26] = 1;
    huge[28] = 24;
    write("huge.bmp", huge);
    // The same claim in a run-length coded file, whose size says nothing of the picture's.
    QByteArray rle = huge;
    rle[28] = 8;
    rle[30] = 1;
    put(rle, 10, 54 + 1024);
    rle.append(QByteArray(1024, '\0'));     // the palette
    rle.append(QByteArray("\x00\x01", 2));  // end of picture
    write("huge-rle.bmp", rle);
    // The largest sizes a header can claim, whose rows would overflow their product.
    QByteArray largest = huge;
    put(largest, 18, 0x7FFFFFFF);
    put(largest, 22, 0x7FFFFFFF);
    largest[28] = 32;
    write("largest.bmp", largest);
    // A whole file cut short after its header.
    QByteArray whole = encodeBmp(testPicture(24).pixels, 24);
    write("short.bmp", whole.left(60));

    struct Case {
        std::string file;
        std::vector<int> errors;
    } cases[] = {
        {path("missing.bmp"), {kImgFileNotFound}},
        {"", {kImgBadFileName}},
        {dir.path().toStdString(), {kImgCannotOpen}},
        {path("text.bmp"), {kImgBadFormat}},
        {path("real.png"), {kImgBadFormat}},
        {path("huge.bmp"), {kImgReadError}},
        {path("largest.bmp"), {kImgReadError}},
        {path("huge-rle.bmp"), {kImgNoMemory, kImgBadFormat}},
        {path("short.bmp"), {kImgBadFormat, kImgReadError}},
    };
    for (const Case& c : cases) {
        Picture p;
        int e = loadPicture(c.file, p);
        EXPECT_TRUE(std::find(c.errors.begin(), c.errors.end(), e) != c.errors.end())
            << c.file << " gave " << e;
        EXPECT_TRUE(p.isNull()) << c.file;
    }
    // A FIFO in a picture's place is refused at once, never waited on.
    testing_support::FifoInPlace fifo(path("fifo.bmp"));
    ASSERT_TRUE(fifo.made);
    int fifoError = 0, fifoInfoError = 0;
    ImageInfo info;
    EXPECT_TRUE(fifo.returnsAtOnce([&] {
        Picture p;
        fifoError = loadPicture(fifo.path, p);
        fifoInfoError = readImageInfo(fifo.path, info);
    }));
    EXPECT_EQ(fifoError, kImgCannotOpen);
    EXPECT_EQ(fifoInfoError, kImgCannotOpen);
    EXPECT_EQ(readImageInfo(path("real.png"), info), kImgBadFormat);
    ASSERT_EQ(readImageInfo(path("short.bmp"), info), 0);  // the header alone is whole
    EXPECT_EQ(info.width, 5);
    EXPECT_EQ(info.format, "bmp");
}

TEST_F(Files, AFailedSaveKeepsTheOldFileAndSaysWhy) {
    Picture p = testPicture(24);
    std::string file = path("keep.bmp");
    ASSERT_EQ(savePicture(p, file, kFormatBmp, 24, 2), 0);
    QByteArray before = encodeBmp(p.pixels, 24);
    EXPECT_EQ(savePicture(p, path("no/such/folder/a.bmp"), kFormatBmp, 24, 2), kImgBadFileName);
    EXPECT_EQ(savePicture(p, dir.path().toStdString(), kFormatBmp, 24, 2), kImgBadFileName);
    EXPECT_EQ(savePicture(p, file, kFormatBmp, 32, 2), kImgBadBits);
    QFile f(QString::fromStdString(file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    f.close();

    // A file its user protected, and a full disk, fail the save as a write error and say why
    // in the file layer's words; the file stays as it was.
    Picture other = createPicture(300, 200, 24);
    int why = -1;
    QFile::setPermissions(f.fileName(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    for (int format : {kFormatBmp, kFormatJpeg}) {
        EXPECT_EQ(savePicture(other, file, format, 24, 2, &why), kImgWriteError);
        EXPECT_EQ(why, vb::kErrPermission);
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    f.close();
    const int code = testing_support::onOwnFileSystem(
        dir.path().toStdString(), 64, testing_support::FileSystemState::Full,
        [&] { savePicture(p, file, kFormatBmp, 24, 2); },
        [&] {
            int fileError = 0;
            if (savePicture(other, file, kFormatBmp, 24, 2, &fileError) != kImgWriteError) return 1;
            QFile kept(QString::fromStdString(file));
            if (!kept.open(QIODevice::ReadOnly) || kept.readAll() != before) return 2;
            return fileError == vb::kErrDiskFull ? 0 : 3;
        });
    if (code >= 0) {
        EXPECT_EQ(code, 0) << "1: saved, 2: the old file changed, 3: another error";
    }
    ASSERT_EQ(savePicture(other, path("new.bmp"), kFormatBmp, 24, 2, &why), 0);
    EXPECT_EQ(why, 0);
}

TEST_F(Files, AJpegIsDecodedOnlyWithinItsBoundOfScans) {
    usePictureLimit();
    // A progressive file as an encoder writes it: ten scans, some five passes over the blocks.
    const QByteArray plain = testing_support::progressiveJpeg({1000, 1000}, 0);
    QBuffer buffer;
    buffer.setData(plain);
    buffer.open(QIODevice::ReadOnly);
    std::optional<vb::JpegScanWork> work = vb::jpegScanWork(buffer);
    ASSERT_TRUE(work);
    EXPECT_EQ(work->scans, 10);
    EXPECT_GT(work->blockVisits, 4 * work->pictureBlocks);
    EXPECT_LT(work->blockVisits, 7 * work->pictureBlocks);
    EXPECT_EQ(buffer.pos(), 0);

    // Its last scan again and again: a few repeats still open; three thousand, which take the
    // decoder many seconds, are refused before it starts.
    struct Case {
        int extraScans;
        int error;
    } cases[] = {{0, 0}, {3, 0}, {3000, kImgBadFormat}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extraScans);
        const std::string file = path(("scans" + std::to_string(c.extraScans) + ".jpg").c_str());
        write(QFileInfo(QString::fromStdString(file)).fileName().toUtf8().constData(),
              c.extraScans ? testing_support::progressiveJpeg({1000, 1000}, c.extraScans) : plain);
        QFile bytes(QString::fromStdString(file));
        ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
        const std::optional<vb::JpegScanWork> scans = vb::jpegScanWork(bytes);
        ASSERT_TRUE(scans);
        if (!c.error) {
            EXPECT_EQ(scans->scans, 10 + c.extraScans);
        }
        EXPECT_EQ(vb::jpegWorkWithinBound(*scans), c.error == 0);
        const uint64_t decodes = vb::pictureDecodesBegun();
        ImageInfo info;
        Picture picture, part;
        EXPECT_EQ(readImageInfo(file, info), c.error);
        EXPECT_EQ(loadPicture(file, picture), c.error);
        EXPECT_EQ(loadPartPicture(file, part) != 0, c.error != 0);
        // The panel windows read their pictures through the same reader.
        EXPECT_EQ(vb::readPictureFile(file).isNull(), c.error != 0);
        EXPECT_EQ(picture.isNull(), c.error != 0);
        // A file past the bound is refused before the decoder is given it.
        if (c.error) {
            EXPECT_EQ(vb::pictureDecodesBegun(), decodes);
        }
    }
    // The kept regression inputs: 128 × 128 with 200 repeated scans, and a header of 30000 ×
    // 30000 over a 64 × 64 picture.
    ImageInfo info;
    EXPECT_EQ(readImageInfo(SUITE_TEST_DATA "/paint/hostile_jpegs/200-extra-scans.jpg", info),
              kImgBadFormat);
    EXPECT_EQ(readImageInfo(SUITE_TEST_DATA "/paint/hostile_jpegs/header-30000x30000.jpg", info),
              kImgNoMemory);
}

TEST_F(Files, PicturesOpenUpToTheLimitAndAHeaderPastItIsRefused) {
    usePictureLimit();
    EXPECT_TRUE(pictureWithinLimit(9933, 7016));  // an A1 sheet at 300 dots per inch
    EXPECT_TRUE(pictureWithinLimit(10000, 7071));
    EXPECT_TRUE(pictureWithinLimit(2048, 1536));  // the largest new picture
    EXPECT_FALSE(pictureWithinLimit(30000, 30000));
    EXPECT_FALSE(pictureWithinLimit(0, 10));

    // An A1 sheet at 300 dots per inch opens whole.
    QImage sheet(9933, 7016, QImage::Format_RGB32);
    sheet.fill(qRgb(250, 250, 250));
    for (int y = 7000; y < 7016; ++y)
        for (int x = 9917; x < 9933; ++x) sheet.setPixel(x, y, qRgb(255, 0, 0));
    ASSERT_TRUE(sheet.save(dir.filePath("a1.jpg"), "JPEG", 90));
    sheet = QImage();
    Picture p;
    ASSERT_EQ(loadPicture(path("a1.jpg"), p), 0);
    EXPECT_EQ(p.pixels.size(), QSize(9933, 7016));
    EXPECT_GT(qRed(p.pixel(9932, 7015)), 200);
    EXPECT_LT(qGreen(p.pixel(9932, 7015)), 60);
    p = Picture();

    // A small file whose header claims 30000 × 30000 is refused at its header.
    write("huge.jpg", testing_support::withFrameSize(testing_support::progressiveJpeg({64, 64}, 0),
                                                     30000, 30000));
    ImageInfo info;
    EXPECT_EQ(readImageInfo(path("huge.jpg"), info), kImgNoMemory);
    EXPECT_EQ(loadPicture(path("huge.jpg"), p), kImgNoMemory);
}

// The limit bounds the whole decode: a progressive JPEG's decoder holds the coefficients of the
// whole picture (two bytes for each of a block's 64 values, in each component) beside the
// picture it makes. A small file whose frame claims 10 000 × 10 000, a picture within the limit
// alone, is refused before it is decoded, in Pennwyl and in the panel windows (which read with
// the reader's own limit); a sequential file of that size, and a progressive one within the
// limit, open.
TEST_F(Files, AProgressiveJpegOpensOnlyWhenItsWholeDecodeFitsTheLimit) {
    usePictureLimit();
    struct Case {
        const char* name;
        QByteArray bytes;
        int64_t coefficients;
        int error;
    } cases[] = {
        {"huge-420.jpg",
         testing_support::withFrameSize(testing_support::progressiveJpeg({64, 64}, 0), 10000,
                                        10000),
         // Brightness at 1250 × 1250 blocks, the two colours at 625 × 625.
         (1250 * 1250 + 2 * 625 * 625) * int64_t(128), kImgNoMemory},
        {"huge-444.jpg",
         testing_support::withFrameSize(testing_support::progressiveJpeg({64, 64}, 0), 10000, 10000,
                                        true),
         3 * 1250 * 1250 * int64_t(128), kImgNoMemory},
        {"odd.jpg",
         testing_support::withFrameSize(testing_support::progressiveJpeg({64, 64}, 0), 1001, 999),
         // 126 × 125 blocks, rounded up to the brightness's two by two.
         (126 * 126 + 2 * 63 * 63) * int64_t(128), 0},
        {"plain.jpg",
         [] {
             QImage image(3000, 2000, QImage::Format_RGB32);
             image.fill(qRgb(10, 200, 30));
             QByteArray b;
             QBuffer buffer(&b);
             buffer.open(QIODevice::WriteOnly);
             image.save(&buffer, "JPEG", 80);
             return testing_support::withFrameSize(b, 10000, 10000);
         }(),
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.name, c.bytes);
        QBuffer buffer;
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        std::optional<vb::JpegScanWork> work = vb::jpegScanWork(buffer);
        ASSERT_TRUE(work);
        EXPECT_EQ(work->coefficientBytes, c.coefficients);
        EXPECT_EQ(vb::jpegDecodeBytes(*work),
                  int64_t(work->width) * work->height * 4 + c.coefficients);
        ImageInfo info;
        EXPECT_EQ(readImageInfo(path(c.name), info), c.error);
        // A large picture that opens is not made here (the sheet above is).
        if (c.error == 0 && work->width * int64_t(work->height) > 50'000'000) continue;
        Picture p;
        EXPECT_EQ(loadPicture(path(c.name), p), c.error);
        EXPECT_EQ(vb::readPictureFile(path(c.name)).isNull(), c.error != 0);
    }
    // The panel windows read with the reader's default limit (128 MiB in Qt 6.4): a picture of
    // 5000 × 5000 alone would fit.
    QImageReader::setAllocationLimit(128);
    write("panel.jpg", testing_support::withFrameSize(testing_support::progressiveJpeg({64, 64}, 0),
                                                      5000, 5000));
    EXPECT_TRUE(vb::readPictureFile(path("panel.jpg")).isNull());
    EXPECT_FALSE(vb::readPictureFile(path("odd.jpg")).isNull());
    usePictureLimit();
}

// A 24-bit row goes to the file and back four pixels at a time and the rest one by one: at
// every width left over after the fours, each pixel's bytes are where the image reader finds
// them, and the padding after the row is zero.
TEST_F(Files, TwentyFourBitRowsOfEveryWidthAreExactBothWays) {
    for (int w : {1, 2, 3, 4, 5, 6, 7, 8, 9, 333}) {
        SCOPED_TRACE(w);
        Picture p = createPicture(w, 3, 24);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < w; ++x)
                p.pixels.setPixel(x, y, qRgb(x * 37 + y, 255 - x * 11 % 256, (x ^ (y * 91)) & 255));
        const QByteArray b = encodeBmp(p.pixels, 24);
        const int rowBytes = ((w * 24 + 31) / 32) * 4;
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(b.mid(54 + row * rowBytes + w * 3, rowBytes - w * 3),
                      QByteArray(rowBytes - w * 3, '\0'));
        expectSamePixels(QImage::fromData(b, "BMP"), p, "QImageReader");
        write("row.bmp", b);
        Picture back;
        ASSERT_EQ(loadPicture(path("row.bmp"), back), 0);
        expectSamePixels(back.pixels, p, "loadPicture");
    }
}

// The program reads plain 24-bit bitmaps itself: every one, bottom-up or top-down, of any
// width, behind any header size, gives the pixels the image reader gives; the other kinds go to
// the image reader.
TEST_F(Files, PlainBitmapsReadAsTheImageReaderReadsThem) {
    auto bitmap = [](int w, int h, int bits, bool topDown, int infoSize) {
        QImage image(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x * 37 + y, y * 11, x ^ y));
        QByteArray b = encodeBmp(image, bits);
        const int offset = int(le(b, 10, 4));
        if (infoSize != 40) {
            // A larger header: its extra fields zero, the palette and rows after it.
            b.insert(54, QByteArray(infoSize - 40, '\0'));
            const uint32_t o = uint32_t(offset + infoSize - 40), size = uint32_t(b.size());
            for (int i = 0; i < 4; ++i) {
                b[10 + i] = char(o >> (8 * i));
                b[2 + i] = char(size >> (8 * i));
                b[14 + i] = char(uint32_t(infoSize) >> (8 * i));
            }
        }
        if (topDown) {
            // Rows from the top, the height negative.
            const int data = int(le(b, 10, 4)), row = ((w * bits + 31) / 32) * 4;
            QByteArray rows = b.mid(data);
            for (int y = 0; y < h; ++y)
                b.replace(data + y * row, row, rows.mid((h - 1 - y) * row, row));
            const uint32_t negative = uint32_t(-h);
            for (int i = 0; i < 4; ++i) b[22 + i] = char(negative >> (8 * i));
        }
        return b;
    };
    struct Case {
        int w, h, bits;
        bool topDown;
        int infoSize;
    } cases[] = {{1, 1, 24, false, 40},  {2, 3, 24, false, 40}, {3, 2, 24, true, 40},
                 {5, 4, 24, false, 124}, {4, 5, 24, true, 108}, {333, 7, 24, false, 40},
                 {7, 3, 16, false, 40},  {6, 2, 8, true, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " +
                     std::to_string(c.bits) + (c.topDown ? " top-down" : "") + " header " +
                     std::to_string(c.infoSize));
        write("plain.bmp", bitmap(c.w, c.h, c.bits, c.topDown, c.infoSize));
        QImage byQt(dir.filePath("plain.bmp"));
        ASSERT_FALSE(byQt.isNull());
        Picture p;
        ASSERT_EQ(loadPicture(path("plain.bmp"), p), 0);
        ASSERT_EQ(p.pixels.size(), byQt.size());
        EXPECT_EQ(p.pixels.format(), QImage::Format_RGB32);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                ASSERT_EQ(p.pixels.pixel(x, y), byQt.pixel(x, y) | 0xFF000000u) << x << "," << y;
    }
}

namespace {

// The image plugins mapped into this process, by file name.
std::set<std::string> imagePluginsLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> names;
    const std::string folder = "/imageformats/";
    for (std::string line; std::getline(maps, line);)
        if (const size_t at = line.find(folder); at != std::string::npos)
            names.insert(line.substr(at + folder.size()));
    return names;
}

}  // namespace

// A BMP, a JPEG or a PNG part picture opens through the handler of its kind alone: no image
// plugin of another kind is loaded (with the libraries it needs) to be asked whether the file
// is its own. Each case runs in a new process of the test program, where no other test has
// loaded a plugin; the files are made before by this one, since Qt's writers load every plugin.
TEST_F(Files, APictureOpensWithoutThePluginsOfOtherKinds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr const char* kFolder = "SUITE_TEST_PICTURE_KINDS";
    const Picture p = testPicture(24);
    const char* made = std::getenv(kFolder);
    const QString folder = made ? QString::fromLocal8Bit(made) : dir.path();
    if (!made) {
        ASSERT_EQ(savePicture(p, path("picture.bmp"), kFormatBmp, 24, 2), 0);
        ASSERT_EQ(savePicture(p, path("picture.jpg"), kFormatJpeg, 24, 2), 0);
        ASSERT_TRUE(p.pixels.save(dir.filePath("part.png"), "PNG"));
        setenv(kFolder, dir.path().toLocal8Bit().constData(), 1);
    }
    struct Case {
        const char* file;
        bool part;           // read as a part picture
        const char* plugin;  // the one plugin that may be loaded, or none
    } cases[] = {{"picture.bmp", false, nullptr},
                 {"picture.jpg", false, "libqjpeg.so"},
                 {"part.png", true, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = (folder + "/" + c.file).toStdString();
        EXPECT_EXIT(
            {
                Picture back;
                ImageInfo info;
                const bool opened =
                    c.part ? loadPartPicture(file, back) == 0
                           : readImageInfo(file, info) == 0 && loadPicture(file, back) == 0;
                const std::set<std::string> loaded = imagePluginsLoaded();
                const std::set<std::string> allowed =
                    c.plugin ? std::set<std::string>{c.plugin} : std::set<std::string>{};
                for (const std::string& name : loaded)
                    std::fprintf(stderr, "loaded %s\n", name.c_str());
                std::fflush(stderr);
                std::_Exit(opened && back.width() == p.width() &&
                                   std::includes(allowed.begin(), allowed.end(), loaded.begin(),
                                                 loaded.end())
                               ? 0
                               : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
    if (!made) unsetenv(kFolder);
}
