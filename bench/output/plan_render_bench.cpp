// The plan renderer's own work in the export: the five floor plans of the full sheet drawn by
// the export's rules into a sink that keeps nothing, so that what the records' writer costs
// does not show; the walls as drawn, the rooms' grids and the hollow outlines kept from the run
// before, as when exporting again.
#include <benchmark/benchmark.h>

#include "core/wall_openings.h"
#include "full_sheet.h"
#include "output/renderers/plan_plot.h"
#include "output/sinks/dxf_dum_sink.h"

using namespace brak;
using bench_output::sheet;

namespace {

// The export's rules; each call only counted.
class CountingSink : public DrawingFigureSink {
  public:
    long long calls = 0;
    void place(const Placement&) override {}
    void segment(double, double, double, double, bool) override { ++calls; }
    void filledQuad(const std::array<double, 8>&, double, double) override { ++calls; }
    void arc(double, double, double, int, int, bool) override { ++calls; }
    void character(double, double, uint16_t) override { ++calls; }
    void figure(int, int, int, bool) override { ++calls; }
    void lineType(LineType) override {}
    void PlPen1() override {}
    void hatchSegment(double, double, double, double) override { ++calls; }
    FigureRules rules() const override {
        FigureRules r = DxfDumSink::exportRules();
        r.leavesOutRepeats = true;  // no OnceSink in between, as the export's sink has none
        return r;
    }
};

void BM_PlanRendererOwnWork(benchmark::State& state) {
    bench_output::FullSheet& f = sheet(10);
    const int planStyle = state.range(0) ? 12 : 11;
    CountingSink sink;
    for (auto _ : state) {
        state.PauseTiming();
        AppState copy = f.drawing;
        sharePlanWorkedOut(f.drawing, copy);
        state.ResumeTiming();
        {
            const SteadyPlanTables steady(copy);
            sink.calls = 0;
            PlotDraw(copy, f.t.s().SheetLayout, {planStyle, 1}, sink, f.t.app.reporter());
        }
        state.PauseTiming();
        sharePlanWorkedOut(copy, f.drawing);
        state.ResumeTiming();
    }
    state.counters["figures"] = double(sink.calls);
}
BENCHMARK(BM_PlanRendererOwnWork)->ArgName("hollow")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
