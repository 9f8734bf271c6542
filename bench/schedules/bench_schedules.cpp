// The fittings list window's load on a set at its table limits: 3000 plan elements (a third of
// them openings) and 1000 rooms on each of five floors, so the finish areas measure every
// element against every room; and the wall area of one room alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "schedules/finish_areas.h"
#include "schedules/fittings_list.h"
#include "support/test_app.h"

namespace fs = std::filesystem;

namespace {

struct FullSet {
    fs::path dir;
    testing_support::TestApp t;
    FullSet()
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
            for (int i = 1; i <= brak::kPlanElemLimit; ++i) {
                const int x = 480 * (i % 50), y = 480 * (i / 50 % 50);
                const int code = i % 3 == 0 ? 2 : 1;
                int v[8] = {x, y, x + 480, y, code, 2023, 2000, 1800};
                for (int f = 0; f < 8; ++f) s.PlanElem(f + 1, fl, i) = v[f];
            }
            s.PlanElemNext(1, fl) = brak::kPlanElemLimit + 1;
            for (int i = 1; i <= brak::kRoomElemLimit; ++i) {
                const int x = 960 * (i % 25), y = 960 * (i / 25 % 25);
                int v[8] = {x, y, x + 960, y + 960, 1 + i % 21, 0, 0, i % 3 == 0 ? 0 : 11};
                for (int f = 0; f < 8; ++f) s.RoomElem(f + 1, fl, i) = v[f];
            }
            s.RoomElemNext(fl) = brak::kRoomElemLimit + 1;
        }
    }
    ~FullSet() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

void BM_ListLoadFullSet(benchmark::State& state) {
    FullSet set;
    for (auto _ : state) {
        brak::FittingsGrid grid;
        brak::HirosuLoad(set.t.app, grid);
        benchmark::DoNotOptimize(grid.rows.size());
    }
}
BENCHMARK(BM_ListLoadFullSet)->Unit(benchmark::kMillisecond);

void BM_RoomWallAreaFullFloor(benchmark::State& state) {
    FullSet set;
    for (auto _ : state) benchmark::DoNotOptimize(brak::RoomWallArea(set.t.app.s, 1, 1, 2.4));
}
BENCHMARK(BM_RoomWallAreaFullFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
