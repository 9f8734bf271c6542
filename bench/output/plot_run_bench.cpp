// The plot file of a full sheet: five floor plans with every table at its limit (3000 plan
// elements of every kind, 4500 drafting elements with characters, figures and arcs, 1000
// rooms, 500 roof lines) and four elevation faces of 1500 elements, in HP-GL and in the
// single-letter language, in the standard and the hollow wall style. The faces are read from
// the set's elevation file as a run does; the plans come from the output's copy. Each at the
// limits and at a tenth of every table.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <filesystem>
#include <random>

#include "bench/dump_output.h"
#include "common/files.h"
#include "full_sheet.h"
#include "output/runs/plot_run.h"
#include "output/runs/sheet_layout.h"
#include "project/drawing_save.h"
#include "support/test_app.h"

using namespace brak;
using bench_output::FullSheet;
using bench_output::sheet;

namespace {

void BM_PlotRun(benchmark::State& state) {
    const int tenths = int(state.range(2));
    FullSheet& f = sheet(tenths);
    PlotFileParams p;
    p.language = state.range(0) ? 2 : 1;
    p.stepFactor = 1;
    p.paperCode = 1;
    p.originCode = 1;
    p.planStyle = state.range(1) ? 12 : 11;
    GlyphCache glyphs;
    std::string written;
    for (auto _ : state) {
        AppState copy = f.drawing;
        auto text = plotFileText(f.t.app, copy, f.t.s().SheetLayout, p, glyphs);
        if (!text) state.SkipWithError("the run was left");
        benchmark::DoNotOptimize(text);
        written = text ? std::move(*text) : std::string();
    }
    bench_dump::write("plot_" + std::to_string(state.range(0)) + std::to_string(state.range(1)) +
                          "_" + std::to_string(tenths) + ".plt",
                      written);
    state.counters["MiB"] = double(written.size()) / (1 << 20);
    state.counters["bytes_per_s"] =
        benchmark::Counter(double(written.size()), benchmark::Counter::kIsIterationInvariantRate,
                           benchmark::Counter::kIs1024);
}
BENCHMARK(BM_PlotRun)
    ->ArgsProduct({{1, 0}, {0, 1}, {10, 1}})
    ->ArgNames({"hpgl", "hollow", "tenths"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
