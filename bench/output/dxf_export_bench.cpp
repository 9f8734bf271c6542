// The DXF and SXF export of the full sheet: the records of five floor plans at their table
// limits and four elevation faces of 1500 elements (the faces read from the set's file as a
// run does), DXF.DUM written and read back, and the DXF or SFC file made from it; in the
// standard and the hollow wall style.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "full_sheet.h"
#include "output/dxf_export_run.h"

using namespace brak;
using bench_output::sheet;

namespace {

void BM_Export(benchmark::State& state) {
    bench_output::FullSheet& f = sheet();
    const int format = state.range(0) ? 1 : 3;
    const int planStyle = state.range(1) ? 12 : 11;
    const std::filesystem::path dum = std::filesystem::path(f.t.s().AppDir) / kDxfDumFileName;
    size_t bytes = 0;
    long long records = 0;
    for (auto _ : state) {
        AppState copy = f.drawing;
        DxfDumWriter out;
        vb::Steps step(f.t.app.reporter());
        if (!standardExportRecords(f.t.app, copy, f.t.s().SheetLayout, {planStyle, 1}, out, step))
            state.SkipWithError("the run was left");
        vb::safeSave(dum, out.bytes());
        const auto read = readStandardDxfDum(vb::readWholeFile(dum, 1ull << 31));
        const std::string file = standardExportFile(read, format, 3, 1, "BENCH1M.DXF", std::tm{});
        bytes = file.size();
        records = out.records();
        benchmark::DoNotOptimize(file);
    }
    state.counters["records"] = double(records);
    state.counters["MiB"] = double(bytes) / (1 << 20);
}
BENCHMARK(BM_Export)
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->ArgNames({"dxf", "hollow"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
