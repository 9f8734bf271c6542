// The plot file of a full sheet: five floor plans with every table at its limit (3000 plan
// elements of every kind, 4500 drafting elements with characters, figures and arcs, 1000
// rooms, 500 roof lines) and four elevation faces of 1500 elements, in HP-GL and in the
// single-letter language, in the standard and the hollow wall style. The faces are read from
// the set's elevation file as a run does; the plans come from the output's copy.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <filesystem>
#include <random>

#include "common/files.h"
#include "full_sheet.h"
#include "output/plot_run.h"
#include "output/sheet_layout.h"
#include "project/drawing_save.h"
#include "support/test_app.h"

using namespace brak;
using bench_output::FullSheet;
using bench_output::sheet;

namespace {

void BM_PlotRun(benchmark::State& state) {
    FullSheet& f = sheet();
    PlotFileParams p;
    p.language = state.range(0) ? 2 : 1;
    p.stepFactor = 1;
    p.paperCode = 1;
    p.originCode = 1;
    p.planStyle = state.range(1) ? 12 : 11;
    GlyphCache glyphs;
    size_t bytes = 0;
    for (auto _ : state) {
        AppState copy = f.drawing;
        auto text = plotFileText(f.t.app, copy, f.t.s().SheetLayout, p, glyphs);
        if (!text) state.SkipWithError("the run was left");
        bytes = text ? text->size() : 0;
        benchmark::DoNotOptimize(text);
    }
    state.counters["MiB"] = double(bytes) / (1 << 20);
}
BENCHMARK(BM_PlotRun)
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->ArgNames({"hpgl", "hollow"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
