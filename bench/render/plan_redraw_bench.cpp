// Full redraws of one floor with every table at its limit (3000 plan elements, 4500 drafting
// elements, 1000 rooms, a full floor above, 500 roof lines, 1500 roof faces), in each view,
// on the drawing window's real picture (1600x1000, text through Qt's font engine), against the
// recording canvas and against a canvas that does nothing (the drawing logic's own cost); the
// same floor at a tenth of every table, so that the growth shows. Two fixed loops
// beside them give the host's speed at the time, so that figures of a busy and a quiet host can
// be compared. Each picture has drawn its view once before it is timed. With BENCH_OUTPUT_DIR
// set, the picture of each view is written there.
#include <benchmark/benchmark.h>

#include <string>

#include <QGuiApplication>

#include "../calibration.h"
#include "../dump_output.h"
#include "../full_floor.h"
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

enum class Target { Recording, Null, Image };

// The arguments are the edit mode and the tenths of the limits the floor fills.
void redraw(benchmark::State& state, Target target) {
    const int tenths = int(state.range(1));
    bench_floor::FullFloor w(tenths);
    NullCanvas null;
    App& app = w.t.app;
    QImageCanvas picture(1600, 1000);
    picture.setScale({0, 0, 2640, 1870});
    const bool recording = target == Target::Recording;
    app.canvas = recording                ? static_cast<Canvas*>(&w.t.canvas)
                 : target == Target::Null ? static_cast<Canvas*>(&null)
                                          : &picture;
    app.s.EditMode = static_cast<Integer>(state.range(0));
    app.s.InputItem = app.s.EditMode == kModeRooms ? 27 : 0;
    // The picture has drawn the floor once before, as the window's has when the user asks for
    // a redraw: the first drawing of a picture also shapes every text it holds, and that cost
    // belongs to the opening, not to each redraw after it.
    PlanRedraw(app);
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
