// The walls of a floor as drawn, at a full floor of 3000 entries: walls drawn from corner to
// corner across the floor with openings, hanging walls and waist walls laid on them, sloped
// walls with their windows, and columns; once with every wall drawn through and once with the
// walls entered in pieces between the openings (nothing to cut); and the wall ends of the floor.
#include <benchmark/benchmark.h>

#include "../calibration.h"
#include "core/wall_openings.h"
#include "render/wall_ends.h"

using namespace brak;

namespace {

struct FullFloor {
    AppState s;
    explicit FullFloor(bool through) {
        setupStartupTables(s, "/p/");
        emptyPlanTables(s);
        int n = 0;
        auto put = [&](int x1, int y1, int x2, int y2, int code) {
            ++n;
            const int v[] = {x1, y1, x2, y2, code, 0, 0};
            for (int f = 0; f < 7; ++f) s.PlanElem(f + 1, 1, n) = v[f];
        };
        // 20 horizontal and 20 vertical lines of 24 modules, each carrying 24 openings, one a
        // module, every other module; through: one wall a line, else a piece a gap.
        const int takers[] = {2, 4, 5, 6, 7, 11, 8, 18};
        for (int line = 0; line < 40; ++line) {
            const bool across = line < 20;
            const int at = (line % 20) * 960;
            auto seg = [&](int from, int to, int code) {
                if (across)
                    put(from, at, to, at, code);
                else
                    put(at, from, at, to, code);
            };
            if (through) seg(0, 24 * 960, 1);
            for (int m = 0; m < 24; ++m) {
                const int from = m * 960;
                if (m % 2 == 0) seg(from + 240, from + 720, takers[(line + m) % 8]);
                if (!through) {
                    if (m % 2 == 0) {
                        seg(from, from + 240, 1);
                        seg(from + 720, from + 960, 1);
                    } else {
                        seg(from, from + 960, 1);
                    }
                }
            }
        }
        // Sloped walls with a window each.
        for (int k = 0; k < 100; ++k) {
            const int x = (k % 10) * 2400, y = (k / 10) * 1920;
            if (through) {
                put(x, y, x + 960, y + 480, 1);
            } else {
                put(x, y, x + 320, y + 160, 1);
                put(x + 640, y + 320, x + 960, y + 480, 1);
            }
            put(x + 320, y + 160, x + 640, y + 320, 6);
        }
        // Columns up to the floor's limit.
        for (int k = 0; n < kPlanElemLimit; ++k) put((k % 25) * 960, (k / 25 % 20) * 960, 0, 0, 3);
        s.PlanElemNext(1, 1) = n + 1;
    }
};

// Worked out from the table.
void BM_WallsAsDrawn(benchmark::State& state) {
    const FullFloor f(state.range(0) != 0);
    size_t cuts = 0;
    for (auto _ : state) {
        const DrawnWalls d = DrawnWalls::of(f.s, 1);
        cuts = d.cuts().size();
        benchmark::DoNotOptimize(cuts);
    }
    state.counters["entries"] = f.s.PlanElemNext(1, 1) - 1;
    state.counters["cut walls"] = double(cuts);
}

// Asked again of an unchanged table: the kept answer, after the check that the table holds
// what it was worked out from.
void BM_WallsAsDrawnKept(benchmark::State& state) {
    const FullFloor f(state.range(0) != 0);
    for (auto _ : state) {
        const DrawnWalls d = wallsAsDrawn(f.s, 1);
        benchmark::DoNotOptimize(d.cuts().size());
    }
}

// An opening stored on a wall of the floor and deleted again, each followed by the update of the
// kept walls for the walls it touches, as the plan input makes them.
void BM_WallsAsDrawnAfterAStore(benchmark::State& state) {
    FullFloor f(state.range(0) != 0);
    AppState& s = f.s;
    const int n = s.PlanElemNext(1, 1) - 1;  // a column's entry, the floor being full
    const int door[] = {10, 0, 200, 0, 4};
    for (int k = 0; k < 5; ++k) s.PlanElem(k + 1, 1, n) = door[k];
    sharedWallsAsDrawn(s, 1);
    const int workedOut = wallsAsDrawnWorkedOut(s);
    for (auto _ : state) {
        s.PlanElem(5, 1, n) = 0;
        keepWallsAsDrawnAfter(s, 1, {n});
        benchmark::DoNotOptimize(sharedWallsAsDrawn(s, 1)->involves(n));
        s.PlanElem(5, 1, n) = door[4];
        keepWallsAsDrawnAfter(s, 1, {n});
        benchmark::DoNotOptimize(sharedWallsAsDrawn(s, 1)->involves(n));
    }
    if (wallsAsDrawnWorkedOut(s) != workedOut) state.SkipWithError("worked out anew");
}

// Where the lines of the floor's walls and openings end, worked out from the table in the
// standard style (what the first drawing of a floor works out beside its walls as drawn).
void BM_WallEndsLayout(benchmark::State& state) {
    const FullFloor f(state.range(0) != 0);
    size_t bands = 0;
    for (auto _ : state) {
        const WallEndsLayout layout(f.s, 1, false);
        bands = layout.bands.size();
        benchmark::DoNotOptimize(layout.rays.data());
    }
    state.counters["bands"] = double(bands);
}

BENCHMARK(bench_calibration::BM_Calibration)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WallsAsDrawn)->ArgName("through")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WallsAsDrawnKept)->ArgName("through")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WallEndsLayout)->ArgName("through")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WallsAsDrawnAfterAStore)
    ->ArgName("through")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
