// Opening and saving a 4000 × 2828 BMP and a masked fill of an ellipse on it: Pennwyl's imaging
// layer, and the same work done by ImageMagick's convert on the same files with one thread.
// The convert figures include starting the program (a few milliseconds).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "paint/bitmap_ops.h"
#include "paint/image_files.h"
#include "paint/imaging_errors.h"
#include "support/many_scan_jpeg.h"

using namespace pennwyl;

namespace {

constexpr int kW = 4000, kH = 2828;
const char* kConvert = "/usr/bin/convert";

struct Files {
    QTemporaryDir dir;
    std::string in, out;
    Files() {
        usePictureLimit();
        Picture p = createPicture(kW, kH, 24);
        for (int y = 0; y < kH; ++y) {
            auto* row = reinterpret_cast<QRgb*>(p.pixels.scanLine(y));
            for (int x = 0; x < kW; ++x) row[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
        }
        in = dir.filePath("in.bmp").toStdString();
        out = dir.filePath("out.bmp").toStdString();
        savePicture(p, in, kFormatBmp, 24, 2);
    }
};

Files& files() {
    static Files f;
    return f;
}

const QRect kEllipse(500, 400, 3000, 2000);

void convert(benchmark::State& state, const QStringList& middle) {
    if (!QFile::exists(kConvert)) {
        state.SkipWithError("ImageMagick's convert is not installed");
        return;
    }
    QStringList args = {"-limit", "thread", "1", QString::fromStdString(files().in)};
    args << middle << QString::fromStdString(files().out);
    for (auto _ : state) {
        QProcess p;
        p.start(kConvert, args);
        p.waitForFinished(60000);
        if (p.exitCode() != 0) state.SkipWithError("convert failed");
    }
}

void BM_OpenSaveBmp(benchmark::State& state) {
    for (auto _ : state) {
        Picture p;
        loadPicture(files().in, p);
        savePicture(p, files().out, kFormatBmp, 24, 2);
    }
}

void BM_OpenFillEllipseSaveBmp(benchmark::State& state) {
    for (auto _ : state) {
        Picture p;
        loadPicture(files().in, p);
        Region e = Region::ellipse(kEllipse);
        fillRegion(p.pixels, qRgb(255, 0, 0), &e);
        savePicture(p, files().out, kFormatBmp, 24, 2);
    }
}

void BM_Open(benchmark::State& state) {
    for (auto _ : state) {
        Picture p;
        loadPicture(files().in, p);
        benchmark::DoNotOptimize(p.pixels.constBits());
    }
}

void BM_SaveBmp(benchmark::State& state) {
    Picture p;
    loadPicture(files().in, p);
    for (auto _ : state) savePicture(p, files().out, kFormatBmp, 24, 2);
}

void BM_FillEllipse(benchmark::State& state) {
    Picture p;
    loadPicture(files().in, p);
    for (auto _ : state) {
        Region e = Region::ellipse(kEllipse);
        fillRegion(p.pixels, qRgb(255, 0, 0), &e);
    }
}

// A progressive JPEG of 4000 × 4000 whose last scan repeats 3034 times (some 190 KB): the
// decoder would pass over its blocks for each scan, for over half a minute; the reader refuses
// it from its markers.
void BM_RefuseManyScanJpeg(benchmark::State& state) {
    const std::string file = files().dir.filePath("scans.jpg").toStdString();
    {
        QFile f(QString::fromStdString(file));
        f.open(QIODevice::WriteOnly);
        f.write(testing_support::progressiveJpeg({4000, 4000}, 3034));
    }
    for (auto _ : state) {
        Picture p;
        ImageInfo info;
        if (loadPicture(file, p) != kImgBadFormat || readImageInfo(file, info) != kImgBadFormat)
            state.SkipWithError("the JPEG was not refused");
    }
}

void BM_ConvertOpenSaveBmp(benchmark::State& state) {
    convert(state, {});
}

void BM_ConvertOpenFillEllipseSaveBmp(benchmark::State& state) {
    const QString cx = QString::number(kEllipse.center().x()),
                  cy = QString::number(kEllipse.center().y());
    convert(state, {"-fill", "red", "-stroke", "none", "-draw",
                    QString("ellipse %1,%2 %3,%4 0,360")
                        .arg(cx, cy, QString::number(kEllipse.width() / 2),
                             QString::number(kEllipse.height() / 2))});
}

}  // namespace

BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBmp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillEllipse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSaveBmp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefuseManyScanJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertOpenSaveBmp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFillEllipseSaveBmp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertOpenFillEllipseSaveBmp)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
