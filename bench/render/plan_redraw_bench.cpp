// Full redraws of one floor with every table at its limit (3000 plan elements, 4500 drafting
// elements, 1000 rooms, a full floor above, 500 roof lines, 1500 roof faces), in each view,
// on the drawing window's real picture (1600x1000, text through Qt's font engine), against the
// recording canvas and against a canvas that does nothing (the drawing logic's own cost); the
// same floor at a tenth of every table, so that the growth shows. Two fixed loops
// beside them give the host's speed at the time, so that figures of a busy and a quiet host can
// be compared. With BENCH_OUTPUT_DIR set, the picture of each view is written there.
#include <benchmark/benchmark.h>

#include <string>

#include <QGuiApplication>

#include "../calibration.h"
#include "../dump_output.h"
#include "core/qimage_canvas.h"
#include "render/views.h"
#include "support/test_app.h"

using namespace brak;

namespace {

// A canvas that draws nothing.
class NullCanvas : public CanvasState {
  public:
    NullCanvas() : CanvasState({0, 0, 2640, 1870}) {}
    int pixelWidth() const override { return 1600; }
    int pixelHeight() const override { return 1000; }
    void cls() override {}
    void line(double, double, double x2, double y2, Rgb) override { setCurrent(x2, y2); }
    void lineTo(double x, double y, Rgb) override { setCurrent(x, y); }
    void box(double, double, double x2, double y2, Rgb) override { setCurrent(x2, y2); }
    void filledBox(double, double, double x2, double y2, Rgb) override { setCurrent(x2, y2); }
    void circle(double cx, double cy, double, Rgb, std::optional<double>, std::optional<double>,
                double) override {
        setCurrent(cx, cy);
    }
    void pset(double x, double y, Rgb) override { setCurrent(x, y); }
    void print(const QString&) override {}
    double textWidth(const QString& t) const override { return t.size(); }
    double textHeight(const QString&) const override { return 2; }
    void floodFill(double, double, Rgb) override {}
    std::optional<Rgb> point(double, double) const override { return Rgb{255, 255, 255}; }
    void drawImage(const QImage&, double, double, double, double) override {}
};

// One floor with every table filled to `tenths` tenths of its limit.
struct FullFloor {
    testing_support::TestApp t;
    NullCanvas null;
    int elements = 0;  // the table entries filled

    explicit FullFloor(int tenths) {
        const int planElems = kPlanElemLimit * tenths / 10,
                  kigoElems = kKigoElemLimit * tenths / 10, rooms = kRoomElemLimit * tenths / 10,
                  roofLines = 500 * tenths / 10, roofFaces = 1500 * tenths / 10;
        elements = planElems + kigoElems + 2 * rooms + roofLines + roofFaces;
        AppState& s = t.s();
        emptyPlanTables(s);
        s.PlanSetting(8) = 105;
        s.PlanSetting(9) = 2;
        s.CurFloor = 1;
        s.ViewScale = 1.0f;
        s.YaneLine.ReDim({{1, 1}, {1, 10}, {1, 500}});
        s.YaneFace.ReDim({{1, 1}, {1, 9}, {1, 1500}});
        YaneAryInit(s);
        t.canvas.setScale({0, 0, 2640, 1870});
        // Every kind in turn, each element on a 96-unit module grid cell.
        const int kinds[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,   10,
                             11, 12, 13, 14, 15, 16, 17, 18, 301, 304};
        for (int i = 1; i <= planElems; ++i) {
            const int kind = kinds[i % 20];
            const int x = (i % 25) * 960, y = ((i / 25) % 18) * 960;
            const bool column = kind == 3 || kind == 9 || kind == 10 || (kind >= 12 && kind <= 17);
            const int v[] = {x,
                             y,
                             column ? 0 : x + 960,
                             column ? 0 : (i % 7 == 0 ? y + 480 : y),
                             kind,
                             kind >= 12 ? 150 : (i % 3) * 10000 + (i % 4) * 1000 + i % 44,
                             kind >= 12 ? 200 : i % 3 - 1};
            for (int f = 0; f < 7; ++f) s.PlanElem(f + 1, 1, i) = v[f];
        }
        s.PlanElemNext(1, 1) = planElems + 1;
        const int kigoCodes[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 16, 7276, 3005};
        for (int i = 1; i <= kigoElems; ++i) {
            const int code = kigoCodes[i % 16];
            const int x = (i % 50) * 480, y = ((i / 50) % 36) * 480;
            int v[] = {x, y, x + 960, y + 480, code};
            if (code == 9)
                v[2] = i % 5, v[3] = static_cast<int16_t>(0x8250 + i % 20);  // full-width digits
            if (code == 10) v[2] = (i % 2) * 10 + i % 10, v[3] = 182;
            if (code >= 1000) v[2] = 300, v[3] = 0;
            for (int f = 0; f < 5; ++f) s.KigoElem(f + 1, 1, i) = v[f];
        }
        s.KigoElemNext(1, 1) = kigoElems + 1;
        for (int floor = 1; floor <= 2; ++floor) {
            for (int i = 1; i <= rooms; ++i) {
                const int x = (i % 40) * 600, y = ((i / 40) % 25) * 600;
                const bool triangle = i % 5 == 0;
                const int v[] = {
                    x,          y, x + 600, triangle ? y : y + 600,
                    1 + i % 22, x, y + 600, (triangle ? 10000 : 0) + (i % 9) * 10 + i % 10};
                for (int f = 0; f < 8; ++f) s.RoomElem(f + 1, floor, i) = v[f];
            }
            s.RoomElemNext(floor) = rooms + 1;
        }
        for (int i = 1; i <= roofLines; ++i) {
            const int v[] = {i * 40, 0, 0, i * 40, 9000, 0, 1 + i % 7, 1};
            for (int f = 0; f < 8; ++f) s.YaneLine(1, f + 1, i) = v[f];
        }
        s.YaneCount(1, 1, 1) = roofLines + 1;
        for (int k = 1; k <= roofFaces; ++k) {
            const int v[] = {k * 10, 0, 0, k * 10, 9000, 0, 1, 1};
            for (int f = 0; f < 8; ++f) s.YaneFace(1, f + 1, k) = v[f];
        }
        s.YaneCount(1, 1, 2) = roofFaces + 1;
    }
};

enum class Target { Recording, Null, Image };

// The arguments are the edit mode and the tenths of the limits the floor fills.
void redraw(benchmark::State& state, Target target) {
    const int tenths = int(state.range(1));
    FullFloor w(tenths);
    App& app = w.t.app;
    QImageCanvas picture(1600, 1000);
    picture.setScale({0, 0, 2640, 1870});
    const bool recording = target == Target::Recording;
    app.canvas = recording                ? static_cast<Canvas*>(&w.t.canvas)
                 : target == Target::Null ? static_cast<Canvas*>(&w.null)
                                          : &picture;
    app.s.EditMode = static_cast<Integer>(state.range(0));
    app.s.InputItem = app.s.EditMode == kModeRooms ? 27 : 0;
    size_t calls = 0;
    for (auto _ : state) {
        w.t.canvas.clear();
        PlanRedraw(app);
        calls = w.t.canvas.calls.size();
        benchmark::DoNotOptimize(app.s.PickPhase);
    }
    state.counters["elements"] = w.elements;
    if (recording) state.counters["calls"] = static_cast<double>(calls);
    if (target == Target::Image && bench_dump::wanted()) {
        const QImage& image = picture.image();
        std::string pixels;
        for (int y = 0; y < image.height(); ++y)
            pixels.append(reinterpret_cast<const char*>(image.constScanLine(y)),
                          size_t(image.width()) * sizeof(QRgb));
        bench_dump::write(
            "redraw_" + std::to_string(state.range(0)) + "_" + std::to_string(tenths) + ".rgb32",
            pixels);
    }
}

void BM_RedrawImageCanvas(benchmark::State& state) {
    redraw(state, Target::Image);
}
void BM_RedrawRecording(benchmark::State& state) {
    redraw(state, Target::Recording);
}
void BM_RedrawNullCanvas(benchmark::State& state) {
    redraw(state, Target::Null);
}

// Edit modes: 0 plan, 1 rooms (with room names), 2 fittings, 3 symbols, 4 roof; each at the
// limits and at a tenth of them.
void views(benchmark::internal::Benchmark* b) {
    b->ArgNames({"view", "tenths"})->ArgsProduct({{0, 1, 2, 3, 4}, {10, 1}});
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK(bench_calibration::BM_Calibration)->Unit(benchmark::kMillisecond);
BENCHMARK(bench_calibration::BM_CalibrationMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawImageCanvas)->Apply(views);
BENCHMARK(BM_RedrawRecording)->Apply(views);
BENCHMARK(BM_RedrawNullCanvas)->Apply(views);

}  // namespace

// Text goes through Qt's font engine only with a GUI application.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication gui(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
