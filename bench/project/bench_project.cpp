// Load and save of a full drawing set: every floor at its table limits (3000 plan elements,
// 4500 drafting elements, 1000 rooms, 3000 panels), 500 roof lines and 1500 roof faces. The
// CPU column counts every thread of the process (the panel list and the flushes run beside).
// The saves of a changed plan (which run the plan's clean-up) of walls and openings in module
// pieces and of walls corner to corner with openings on them, at a tenth, a quarter, a half
// and nearly all of the plan table on five floors, with the growth fitted; and one opening
// stored into a full floor through the plan input.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "../calibration.h"
#include "project/drawing_load.h"
#include "project/drawing_save.h"
#include "support/test_app.h"
#include "tools/common/house_builder.h"

namespace fs = std::filesystem;

namespace {

// How the plan table is filled: small diagonal elements (a plan the clean-up leaves as it
// is), lines of the drawing window's grid in pieces of one step, walls and openings in turn,
// or walls from end to end of the grid with an opening on every other step of them.
enum class Plan { Diagonal, Pieces, CornerToCorner };

// Lines of the drawing window's grid from its corner at the whole view's top left, horizontal
// and vertical in turn, until `entries` elements fill the floor's plan table: in pieces of one
// step (48 canvas units) over 52 steps across and 36 down, or corner to corner at half steps,
// 104 across and 72 down.
void planLines(brak::AppState& s, int floor, Plan plan, int entries) {
    const int step = plan == Plan::Pieces ? tools::kGridStep : tools::kGridStep / 2;
    const int across = 52 * tools::kGridStep / step, down = 36 * tools::kGridStep / step;
    auto x = [&](int i) { return int((brak::kWholeLeft + step * i) * 10); };
    auto y = [&](int j) { return int((brak::kWholeTop + step * j) * 10); };
    auto put = [&](int i0, int j0, int i1, int j1, bool wall) {
        if (s.PlanElemNext(1, floor) > entries) return;
        tools::putElement(s, floor,
                          {x(i0), y(j0), x(i1), y(j1), wall ? 1 : 2, wall ? 105 : 2004 + 6,
                           wall ? 0 : 1100, wall ? 0 : 1800});
    };
    // One line from (i0, j0), `steps` steps along (di, dj).
    auto line = [&](int i0, int j0, int di, int dj, int steps) {
        if (plan == Plan::CornerToCorner) put(i0, j0, i0 + di * steps, j0 + dj * steps, true);
        for (int k = 0; k < steps; ++k) {
            const int a = i0 + di * k, b = j0 + dj * k;
            if (plan == Plan::Pieces)
                put(a, b, a + di, b + dj, k % 2 == 0);
            else if (k % 2 == 1)
                put(a, b, a + di, b + dj, false);
        }
    };
    for (int n = 0; s.PlanElemNext(1, floor) <= entries; ++n) {
        if (n % 2 == 0)
            line(0, n / 2 % (down + 1), 1, 0, across);
        else
            line(n / 2 % (across + 1), 0, 0, 1, down);
    }
}

struct FullSet {
    fs::path dir;
    testing_support::TestApp t;
    explicit FullSet(Plan plan = Plan::Diagonal, int entries = brak::kPlanElemLimit)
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
            if (plan == Plan::Diagonal) {
                for (int i = 1; i <= entries; ++i) {
                    int v[9] = {i, fl, i + 96, fl + 96, 1 + i % 18, 105, 0, 0, 0};
                    for (int f = 0; f < 9; ++f) s.PlanElem(f + 1, fl, i) = v[f];
                }
                s.PlanElemNext(1, fl) = entries + 1;
            } else {
                planLines(s, fl, plan, entries);
            }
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

BENCHMARK(bench_calibration::BM_Calibration)->Unit(benchmark::kMillisecond);
BENCHMARK(bench_calibration::BM_CalibrationMemory)->Unit(benchmark::kMillisecond);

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

// The plan's entries at a tenth, a quarter, a half and nearly all of its table.
constexpr int kNearlyFull = 2992;
void planSizes(benchmark::internal::Benchmark* b) {
    for (int n : {kNearlyFull / 10, kNearlyFull / 4, kNearlyFull / 2, kNearlyFull}) b->Arg(n);
    b->ArgName("entries")->Unit(benchmark::kMillisecond)->Complexity();
    b->MeasureProcessCPUTime()->UseRealTime();
}

// A save of the plan changed: the clean-up runs on every floor. Each save starts from the plan
// as entered, since the clean-up may add pieces to it.
void saveChanged(benchmark::State& state, Plan plan) {
    const int entries = int(state.range(0));
    FullSet set(plan, entries);
    brak::AppState& s = set.t.app.s;
    const auto entered = s.PlanElem;
    const auto next = s.PlanElemNext;
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.PlanElem = entered;
        s.PlanElemNext = next;
        s.DwgParam(1, 15) = 1;
        s.ReqCode = brak::kReqSavePlan;
        state.ResumeTiming();
        if (!brak::ZumenSave(set.t.app)) state.SkipWithError("save failed");
        added = s.PlanElemNext(1, 1) - next(1, 1);
    }
    state.SetComplexityN(entries);
    state.counters["pieces_added"] = added;
}
void BM_SaveChangedPieces(benchmark::State& state) {
    saveChanged(state, Plan::Pieces);
}
void BM_SaveChangedCornerToCorner(benchmark::State& state) {
    saveChanged(state, Plan::CornerToCorner);
}
BENCHMARK(BM_SaveChangedPieces)->Apply(planSizes);
BENCHMARK(BM_SaveChangedCornerToCorner)->Apply(planSizes);

// One sliding door laid on a wall of a floor one entry short of full, through the plan input's
// clicks (the stored element, the floor's redraw on the recording canvas).
void BM_StoreOpeningIntoFullFloor(benchmark::State& state) {
    FullSet set(Plan::Pieces, brak::kPlanElemLimit - 1);
    brak::AppState& s = set.t.app.s;
    tools::HouseBuilder user(set.t.app);
    user.planMode(1);
    const auto entered = s.PlanElem;
    const auto next = s.PlanElemNext;
    for (auto _ : state) {
        state.PauseTiming();
        s.PlanElem = entered;
        s.PlanElemNext = next;
        state.ResumeTiming();
        user.slidingDoor(0, {2, 0}, {4, 0});
        if (s.PlanElemNext(1, 1) != brak::kPlanElemLimit + 1)
            state.SkipWithError("the sliding door was not stored");
    }
}
BENCHMARK(BM_StoreOpeningIntoFullFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
