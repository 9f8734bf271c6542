// The DXF and SXF export of the full sheet: the records of five floor plans at their table
// limits and four elevation faces of 1500 elements (the faces read from the set's file as a
// run does), DXF.DUM written as the run writes its work file and its records handed on in
// memory, the DXF or SFC file made from them and written as the run writes it, and DXF.DUM
// removed; in the standard and the hollow wall style; at the limits and at a tenth of every
// table; run after run from the same set, as a user exporting again from the same window does
// (the walls as drawn kept from the run before), or as the first run over a set (nothing kept).
// The CPU time is the whole process's: the later floors are drawn on a thread beside
// where a second processor is free (pinned to one, everything is done in turn).
#include <benchmark/benchmark.h>

#include <time.h>

#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <chrono>

#include "bench/calibration.h"
#include "bench/dump_output.h"
#include "common/beside.h"
#include "full_sheet.h"
#include "output/runs/dxf_export_run.h"

using namespace brak;
using bench_output::sheet;

namespace {

void BM_Export(benchmark::State& state) {
    const int tenths = int(state.range(2));
    bench_output::FullSheet& f = sheet(tenths);
    const int format = state.range(0) ? 1 : 3;
    const int planStyle = state.range(1) ? 12 : 11;
    const std::filesystem::path dum = std::filesystem::path(f.t.s().AppDir) / kDxfDumFileName;
    const std::filesystem::path target =
        std::filesystem::path(f.t.s().AppDir) / (format == 1 ? "BENCH1M.DXF" : "BENCH1M.SFC");
    std::string written, dumWritten;
    long long records = 0;
    size_t dumBytes = 0, fileBytes = 0;
    // The CPU time of the run's own thread, which waits for the thread beside: on a host whose
    // second core is free the wall time is this and the waits for the disk.
    auto threadSeconds = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    };
    const double threadStart = threadSeconds();
    // The wall time of each stage of the run, summed over the iterations: the records drawn,
    // the work file saved beside their preparation, the file made and written, its flush, and
    // the work file's removal.
    enum Stage { Records, Prepare, File, Flush, Remove, kStages };
    std::array<double, kStages> stageSeconds{};
    using Clock = std::chrono::steady_clock;
    Clock::time_point stageStart;
    auto stageEnds = [&](Stage s) {
        const Clock::time_point now = Clock::now();
        stageSeconds[s] += std::chrono::duration<double>(now - stageStart).count();
        stageStart = now;
    };
    const bool kept = state.range(3) != 0;
    for (auto _ : state) {
        if (!kept) {
            state.PauseTiming();
            f.drawing.WorkedOut = {};
            state.ResumeTiming();
        }
        stageStart = Clock::now();
        DxfDumWriter out;
        vb::Steps step(f.t.app.reporter());
        if (!standardExportRecords(f.t.app, f.drawing, f.t.s().SheetLayout, {planStyle, 1}, out,
                                   step))
            state.SkipWithError("the run was left");
        stageEnds(Records);
        // The work file is saved beside while the file stage prepares the records, as the run
        // does.
        SheetRecords kept;
        {
            vb::Beside save([&] { vb::saveWorkFile(dum, out.bytes()); });
            kept = sheetRecords(out.takeStandardRecords(), 1);
            save.join();
        }
        stageEnds(Prepare);
        fileBytes = 0;
        written.clear();
        vb::safeSave(target, [&](const vb::ContentWriter& write) {
            writeStandardExportFile(kept, format, 3, "BENCH1M.DXF", std::tm{}, out.bytes(),
                                    [&](std::string_view piece) {
                                        fileBytes += piece.size();
                                        if (bench_dump::wanted()) written += piece;
                                        write(piece);
                                    });
            stageEnds(File);
        });
        stageEnds(Flush);
        // The run removes its work file once the export is written.
        vb::removeWorkFile(dum);
        stageEnds(Remove);
        records = out.records();
        dumBytes = out.bytes().size();
        if (bench_dump::wanted()) dumWritten = out.bytes();
    }
    const std::string dumpName = "export_" + std::to_string(state.range(1)) + "_" +
                                 std::to_string(tenths) + (kept ? "" : "_first");
    bench_dump::write(dumpName + (format == 1 ? ".DXF" : ".SFC"), written);
    bench_dump::write(dumpName + (format == 1 ? "_DXF.DUM" : "_SFC.DUM"), dumWritten);
    const double each = 1e3 / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    static const char* const stageNames[] = {"records_ms", "prepare_ms", "file_ms", "flush_ms",
                                             "remove_ms"};
    for (int s = 0; s < kStages; ++s) state.counters[stageNames[s]] = stageSeconds[s] * each;
    state.counters["run_thread_ms"] =
        (threadSeconds() - threadStart) * 1e3 /
        double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["records"] = double(records);
    state.counters["MiB"] = double(fileBytes) / (1 << 20);
    state.counters["dum_MiB"] = double(dumBytes) / (1 << 20);
    state.counters["records_per_s"] =
        benchmark::Counter(double(records), benchmark::Counter::kIsIterationInvariantRate);
}
// The full sheet's records at the limits, in the standard wall style, drawn into `out` as a run
// draws them.
void drawFullSheet(benchmark::State& state, DxfDumWriter& out) {
    bench_output::FullSheet& f = sheet(10);
    vb::Steps step(f.t.app.reporter());
    if (!standardExportRecords(f.t.app, f.drawing, f.t.s().SheetLayout, {11, 1}, out, step))
        state.SkipWithError("the run was left");
}
// The file stage's preparation alone, on the run's thread: the repeats of the full sheet's
// records left out and the extent of what is kept.
void BM_SheetRecords(benchmark::State& state) {
    DxfDumWriter out;
    drawFullSheet(state, out);
    const std::vector<DxfDumRecord> records = out.takeStandardRecords();
    SheetRecords made;
    for (auto _ : state) {
        state.PauseTiming();
        made = {};
        std::vector<DxfDumRecord> copy = records;
        state.ResumeTiming();
        made = sheetRecords(std::move(copy), 1);
    }
    state.counters["records"] = double(records.size());
    state.counters["kept"] =
        double(std::count_if(made.records.begin(), made.records.end(),
                             [](const DxfDumRecord& r) { return r.kind != kDumLeftOut; }));
}
// The DXF.DUM writer alone: the full sheet's records written again through it, each by the
// writer's call of its kind, into a writer with the room the run gives.
void BM_DumWriter(benchmark::State& state) {
    DxfDumWriter made;
    drawFullSheet(state, made);
    const std::vector<DxfDumRecord> records = made.takeStandardRecords();
    const size_t bytes = made.bytes().size();
    for (auto _ : state) {
        DxfDumWriter out;
        out.reserve(bytes);
        for (const DxfDumRecord& r : records) {
            const auto& v = r.v;
            switch (r.kind) {
                case kDumCircle:
                case kDumCircle2:
                    out.circle(r.kind == kDumCircle2, v[0], v[1], v[2]);
                    break;
                case kDumArc:
                    out.arc(v[0], v[1], v[2], v[3], v[4]);
                    break;
                case kDumTextAngle:
                    out.textWithAngle(v[0], v[1], v[2], v[3], r.text);
                    break;
                case kDumTextLevel:
                    out.levelText(v[0], v[1], v[2], r.text);
                    break;
                default:
                    out.line(r.kind, v[0], v[1], v[2], v[3]);
            }
        }
        benchmark::DoNotOptimize(out.takeStandardRecords());
    }
    state.counters["records"] = double(records.size());
}
BENCHMARK(BM_SheetRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DumWriter)->Unit(benchmark::kMillisecond);
// The file stage alone, on the run's thread: the DXF or SFC file of the full sheet's kept
// records made and handed piece by piece to a sink that keeps nothing (no disk).
void BM_ExportFile(benchmark::State& state) {
    const int format = state.range(0) ? 1 : 3;
    DxfDumWriter out;
    drawFullSheet(state, out);
    const SheetRecords kept = sheetRecords(out.takeStandardRecords(), 1);
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        writeStandardExportFile(kept, format, 3, "BENCH1M.DXF", std::tm{}, out.bytes(),
                                [&](std::string_view piece) { bytes += piece.size(); });
    }
    state.counters["MiB"] = double(bytes) / (1 << 20);
}
BENCHMARK(BM_ExportFile)->Arg(1)->Arg(0)->ArgName("dxf")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export)
    ->ArgsProduct({{1, 0}, {0, 1}, {10, 1}, {1, 0}})
    ->ArgNames({"dxf", "hollow", "tenths", "kept"})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
// The host's speed beside the figures.
BENCHMARK(bench_calibration::BM_Calibration)->Unit(benchmark::kMillisecond);
BENCHMARK(bench_calibration::BM_CalibrationMemory)->Unit(benchmark::kMillisecond);

}  // namespace
