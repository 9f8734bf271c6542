// The fittings list window's load on a set at its table limits: 3000 plan elements (a third of
// them openings) and 1000 rooms on each of five floors, so the finish areas measure every
// element against every room; the same at a tenth of the limits (300 elements and 100 rooms a
// floor) and at half; and the wall area of one room alone. The growth over the top half,
// log2(time at 10 / time at 5), is taken by growth.sh beside this file, each size timed in a
// process of its own and the two in turn: within one process the later size runs on a heap and
// caches the earlier one left, and the host's load moves between them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "bench/dump_output.h"
#include "common/files.h"
#include "schedules/finish_areas.h"
#include "schedules/fittings_list.h"
#include "support/test_app.h"

namespace fs = std::filesystem;

namespace {

struct FullSet {
    fs::path dir;
    testing_support::TestApp t;
    // `spread`: each element and room at a place of its own, rows added as they grow, so that
    // the matches of elements to rooms grow as the tables do; otherwise the places repeat on a
    // 50 × 50 and a 25 × 25 grid, and the matches grow faster than the tables.
    explicit FullSet(int elements = brak::kPlanElemLimit, int rooms = brak::kRoomElemLimit,
                     bool spread = false)
        : dir(fs::temp_directory_path() /
              ("bench_schedules_" + std::to_string(std::random_device{}()))),
          t(dir.string() + "/") {
        fs::create_directories(dir);
        auto& s = t.app.s;
        s.EnvSetting(1) = dir.string() + "/";
        s.FileName = "FULL";
        brak::emptyPlanTables(s);
        s.PlanSetting(9) = 5;
        for (int fl = 1; fl <= 5; ++fl) {
            for (int i = 1; i <= elements; ++i) {
                const int x = 480 * (i % 50), y = 480 * (spread ? i / 50 : i / 50 % 50);
                const int code = i % 3 == 0 ? 2 : 1;
                int v[8] = {x, y, x + 480, y, code, 2023, 2000, 1800};
                for (int f = 0; f < 8; ++f) s.PlanElem(f + 1, fl, i) = v[f];
            }
            s.PlanElemNext(1, fl) = elements + 1;
            for (int i = 1; i <= rooms; ++i) {
                const int x = spread ? 480 * (i % 50) : 960 * (i % 25);
                const int y = spread ? 480 * (i / 50) : 960 * (i / 25 % 25);
                const int side = spread ? 480 : 960;
                int v[8] = {x, y, x + side, y + side, 1 + i % 21, 0, 0, i % 3 == 0 ? 0 : 11};
                for (int f = 0; f < 8; ++f) s.RoomElem(f + 1, fl, i) = v[f];
            }
            s.RoomElemNext(fl) = rooms + 1;
        }
    }
    ~FullSet() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// The argument is the tenths of the limits the set fills: 10 the whole set, 1 a tenth.
void BM_ListLoadFullSet(benchmark::State& state) {
    const int tenths = int(state.range(0));
    FullSet set(brak::kPlanElemLimit * tenths / 10, brak::kRoomElemLimit * tenths / 10);
    size_t rows = 0;
    for (auto _ : state) {
        brak::FittingsGrid grid;
        brak::HirosuLoad(set.t.app, grid);
        rows = grid.rows.size();
        benchmark::DoNotOptimize(rows);
    }
    size_t bytes = 0;
    for (const char* ext : {".S3", ".S4"}) {
        const std::string file =
            vb::readWholeFile(set.dir / (set.t.app.s.FileName + ext), 1ull << 31);
        bench_dump::write("list_" + std::to_string(tenths) + ext, file);
        bytes += file.size();
    }
    state.counters["fittings"] = double(rows);
    state.counters["bytes"] = double(bytes);
    state.counters["elements_per_s"] = benchmark::Counter(
        5.0 * (set.t.app.s.PlanElemNext(1, 1) - 1), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ListLoadFullSet)
    ->ArgName("tenths")
    ->Arg(10)
    ->Arg(5)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// The finish areas alone (every room's floor, ceiling and walls), at the same sizes.
void BM_FinishAreaRecords(benchmark::State& state) {
    const int tenths = int(state.range(0));
    FullSet set(brak::kPlanElemLimit * tenths / 10, brak::kRoomElemLimit * tenths / 10,
                state.range(1) != 0);
    size_t records = 0;
    for (auto _ : state) {
        records = brak::finishAreaRecords(set.t.app).size();
        benchmark::DoNotOptimize(records);
    }
    state.counters["records"] = double(records);
}
BENCHMARK(BM_FinishAreaRecords)
    ->ArgNames({"tenths", "spread"})
    ->ArgsProduct({{10, 5, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_RoomWallAreaFullFloor(benchmark::State& state) {
    FullSet set;
    for (auto _ : state) benchmark::DoNotOptimize(brak::RoomWallArea(set.t.app.s, 1, 1, 2.4));
}
BENCHMARK(BM_RoomWallAreaFullFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
