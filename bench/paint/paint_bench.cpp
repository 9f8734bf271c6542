// Pennwyl's imaging layer on a 4000 × 2828 BMP, in this process: opening, saving, a masked
// fill of an ellipse and the three together. The goal row, opening and saving a 10000 × 7071
// BMP, and the open, fill and save, are timed as whole programs: paint_ops (Pennwyl's picture
// commands as a program) against ImageMagick's convert with one thread on the same file, each
// row's wall time that of the child and its process_cpu_ms the child's own processor time (user
// and system), both including the program's start.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include <QFile>
#include <QTemporaryDir>

#include "paint/bitmap_ops.h"
#include "paint/image_files.h"
#include "paint/imaging_errors.h"
#include "support/many_scan_jpeg.h"

using namespace pennwyl;

namespace {

constexpr int kW = 4000, kH = 2828;
constexpr int kGoalW = 10000, kGoalH = 7071;
const char* kConvert = "/usr/bin/convert";

// A 24-bit BMP of w × h in a pattern of every colour value, at `path`.
void writePattern(const std::string& path, int w, int h) {
    Picture p = createPicture(w, h, 24);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(p.pixels.scanLine(y));
        for (int x = 0; x < w; ++x) row[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
    }
    savePicture(p, path, kFormatBmp, 24, 2);
}

struct Files {
    QTemporaryDir dir;
    std::string in, out, goalIn, goalOut;
    Files() {
        usePictureLimit();
        in = dir.filePath("in.bmp").toStdString();
        out = dir.filePath("out.bmp").toStdString();
        writePattern(in, kW, kH);
        goalIn = dir.filePath("goal.bmp").toStdString();
        goalOut = dir.filePath("goal_out.bmp").toStdString();
        writePattern(goalIn, kGoalW, kGoalH);
        // Debian's ImageMagick policy (256 MiB of memory) cannot hold the goal's picture: a
        // policy of its own, searched first, gives convert room in memory.
        std::ofstream(dir.filePath("policy.xml").toStdString())
            << "<policymap>\n"
               "  <policy domain=\"resource\" name=\"memory\" value=\"8GiB\"/>\n"
               "  <policy domain=\"resource\" name=\"map\" value=\"8GiB\"/>\n"
               "  <policy domain=\"resource\" name=\"area\" value=\"4GP\"/>\n"
               "  <policy domain=\"resource\" name=\"disk\" value=\"16GiB\"/>\n"
               "</policymap>\n";
        setenv("MAGICK_CONFIGURE_PATH", dir.path().toLocal8Bit().constData(), 1);
    }
};

Files& files() {
    static Files f;
    return f;
}

// Runs `argv` as a program of its own for each iteration: the iteration's time is the child's
// wall time from its start to its end, and process_cpu_ms the child's processor time.
void wholeProgram(benchmark::State& state, const std::vector<std::string>& argv) {
    if (access(argv[0].c_str(), X_OK) != 0) {
        state.SkipWithError((argv[0] + " is not there").c_str());
        return;
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    double cpuSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
            state.SkipWithError("the program did not start");
            return;
        }
        int status = 0;
        rusage use{};
        wait4(pid, &status, 0, &use);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed");
            return;
        }
        cpuSeconds += double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                      double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) * 1e-6;
    }
    state.counters["process_cpu_ms"] =
        benchmark::Counter(cpuSeconds * 1e3, benchmark::Counter::kAvgIterations);
}

std::vector<std::string> convertArgs(const std::string& in, const std::vector<std::string>& middle,
                                     const std::string& out) {
    std::vector<std::string> a = {kConvert, "-limit", "thread", "1", in};
    a.insert(a.end(), middle.begin(), middle.end());
    a.push_back(out);
    return a;
}

const QRect kEllipse(500, 400, 3000, 2000);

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

// The goal row: open and save the 10000 × 7071 BMP as 24-bit, whole programs.
void BM_ProgramOpenSaveGoalBmp(benchmark::State& state) {
    const Files& f = files();
    wholeProgram(state, state.range(0)
                            ? convertArgs(f.goalIn, {}, f.goalOut)
                            : std::vector<std::string>{PAINT_OPS, "read", f.goalIn, f.goalOut});
}

// Open, fill the ellipse and save the 4000 × 2828 BMP, whole programs.
void BM_ProgramOpenFillEllipseSaveBmp(benchmark::State& state) {
    const Files& f = files();
    const QRect& e = kEllipse;
    const auto n = [](int v) { return std::to_string(v); };
    wholeProgram(
        state, state.range(0)
                   ? convertArgs(f.in,
                                 {"-fill", "red", "-stroke", "none", "-draw",
                                  "ellipse " + n(e.center().x()) + "," + n(e.center().y()) + " " +
                                      n(e.width() / 2) + "," + n(e.height() / 2) + " 0,360"},
                                 f.out)
                   : std::vector<std::string>{PAINT_OPS, "ellipse", f.in, f.out, n(e.x()), n(e.y()),
                                              n(e.width()), n(e.height())});
}

}  // namespace

BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBmp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillEllipse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSaveBmp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefuseManyScanJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFillEllipseSaveBmp)->Unit(benchmark::kMillisecond);
// Each pair in turn, Pennwyl's program first (convert:0) and convert's after (convert:1).
BENCHMARK(BM_ProgramOpenSaveGoalBmp)
    ->ArgName("convert")
    ->DenseRange(0, 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramOpenFillEllipseSaveBmp)
    ->ArgName("convert")
    ->DenseRange(0, 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
