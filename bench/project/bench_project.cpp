// Load and save of a full drawing set: every floor at its table limits (3000 plan elements,
// 4500 drafting elements, 1000 rooms, 3000 panels), 500 roof lines and 1500 roof faces. The
// CPU column counts every thread of the process (the panel list and the flushes run beside).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "project/drawing_load.h"
#include "project/drawing_save.h"
#include "support/test_app.h"

namespace fs = std::filesystem;

namespace {

struct FullSet {
    fs::path dir;
    testing_support::TestApp t;
    FullSet()
        : dir(fs::temp_directory_path() /
              ("bench_project_" + std::to_string(std::random_device{}()))),
          t(dir.string() + "/") {
        fs::create_directories(dir);
        auto& s = t.app.s;
        s.EnvSetting(1) = dir.string() + "/";
        s.FileName = "FULL";
        brak::emptyPlanTables(s);
        s.PlanSetting(9) = 5;
        for (int fl = 1; fl <= 5; ++fl) {
            for (int i = 1; i <= brak::kPlanElemLimit; ++i) {
                int v[9] = {i, fl, i + 96, fl + 96, 1 + i % 18, 105, 0, 0, 0};
                for (int f = 0; f < 9; ++f) s.PlanElem(f + 1, fl, i) = v[f];
            }
            s.PlanElemNext(1, fl) = brak::kPlanElemLimit + 1;
            for (int i = 1; i <= brak::kKigoElemLimit; ++i) {
                int v[8] = {i, i, i + 10, i + 10, 1 + i % 16, 0, 0, 0};
                for (int f = 0; f < 8; ++f) s.KigoElem(f + 1, fl, i) = v[f];
            }
            s.KigoElemNext(1, fl) = brak::kKigoElemLimit + 1;
            for (int i = 1; i <= brak::kRoomElemLimit; ++i) {
                int v[8] = {i, i, i + 96, i + 96, 1 + i % 22, 0, 0, 10 + i % 80};
                for (int f = 0; f < 8; ++f) s.RoomElem(f + 1, fl, i) = v[f];
            }
            s.RoomElemNext(fl) = brak::kRoomElemLimit + 1;
            for (int p = 1; p <= brak::kCgPanelMax; ++p) {
                for (int f = 1; f <= 8; ++f) s.CgPanel(f, fl, p) = static_cast<float>(p + f);
                s.CgPanel(9, fl, p) = 1;
                s.CgPanel(10, fl, p) = 25;
                s.CgPanelFile(fl, p) = s.AppDir + "CG部品/外壁/壁08-1.bmp";
            }
            s.CgPanelNext(fl) = brak::kCgPanelMax;
        }
        s.YaneLine.ReDim({{1, 1}, {1, 10}, {1, 500}});
        s.YaneFace.ReDim({{1, 1}, {1, 9}, {1, 1500}});
        for (int i = 1; i <= 499; ++i)
            for (int f = 1; f <= 9; ++f) s.YaneLine(1, f, i) = f == 7 ? 1 : i;
        for (int i = 1; i <= 1499; ++i)
            for (int f = 1; f <= 9; ++f) s.YaneFace(1, f, i) = f == 7 ? 1 : i;
        s.YaneCount(1, 1, 1) = 500;
        s.YaneCount(1, 1, 2) = 1500;
    }
    ~FullSet() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

void BM_SaveFullSet(benchmark::State& state) {
    FullSet set;
    for (auto _ : state) {
        set.t.app.s.ReqCode = brak::kReqSavePlan;
        if (!brak::ZumenSave(set.t.app)) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveFullSet)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_LoadFullSet(benchmark::State& state) {
    FullSet set;
    set.t.app.s.ReqCode = brak::kReqSavePlan;
    brak::ZumenSave(set.t.app);
    for (auto _ : state) {
        set.t.app.s.ReqCode = brak::kReqPlanSet;
        if (!brak::ZumenRead(set.t.app)) state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_LoadFullSet)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
