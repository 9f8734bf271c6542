// New detailed plans of a five-floor house: every floor a grid of rooms (和室 and closets among
// them) whose walls are walls, sliding doors, doors, single sliding doors and fixes in turn, with
// a plain column at every crossing. Each run derives all five floors through the derivation
// pass, with its end and room searches, as the command does (the work files kept in memory).
// The rows, by the rooms a floor:
// - 1000 (40 × 25): the table limits, 3000 plan elements a floor; the detailed plan's table of
//   5000 elements a floor is full from about 120 rooms a floor on, so this row's output is the
//   full table and its time is the goal row's;
// - 50 (10 × 5) and 100 (10 × 10): the growth row, one doubling whose output (about 2150 and
//   4290 elements a floor) grows with the house within the table, so that the time's growth
//   with the size shows.
#include <benchmark/benchmark.h>

#include "bench/dump_output.h"
#include "detail/derive_pass.h"
#include "support/test_app.h"

namespace {

constexpr int kCell = 480;  // half a module in stored units

void putElem(brak::AppState& s, int floor, std::initializer_list<int> v) {
    const int n = s.PlanElemNext(1, floor);
    if (n > brak::kPlanElemLimit) return;
    int f = 1;
    for (int x : v) s.PlanElem(f++, floor, n) = x;
    s.PlanElemNext(1, floor) = n + 1;
}

struct FiveFloors {
    testing_support::TestApp t;
    // A grid of `cols` × `rows` rooms a floor.
    FiveFloors(int cols, int rows) {
        brak::AppState& s = t.app.s;
        brak::emptyPlanTables(s);
        s.PlanSetting(8) = 105;
        s.PlanSetting(9) = 5;
        static const int kinds[] = {1, 2, 1, 4, 1, 5, 1, 6};
        for (int floor = 1; floor <= 5; ++floor) {
            int k = 0;
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c) {
                    const int x = 960 + c * kCell, y = 960 + r * kCell;
                    const int room = s.RoomElemNext(floor);
                    const int kind = (r + c) % 7 == 0 ? 2 : (r + c) % 5 == 0 ? 1 : 3;
                    const int v[8] = {x, y, x + kCell, y + kCell, kind, 0, 0, 0};
                    for (int f = 1; f <= 8; ++f) s.RoomElem(f, floor, room) = v[f - 1];
                    s.RoomElemNext(floor) = room + 1;
                    putElem(s, floor, {x, y, x + kCell, y, kinds[k++ % 8], 2000});
                    putElem(s, floor, {x, y, x, y + kCell, kinds[k++ % 8], 2000});
                    putElem(s, floor, {x, y, 0, 0, 3});
                }
        }
    }
};

// The argument is the rooms a floor: 1000 at the limits (40 × 25), else ten a row.
void BM_DetailFiveFloors(benchmark::State& state) {
    const int rooms = int(state.range(0));
    const int cols = rooms == 1000 ? 40 : 10;
    FiveFloors house(cols, rooms / cols);
    long elements = 0;
    std::string written;
    for (auto _ : state) {
        brak::AppState work = house.t.app.s;
        work.DrawElemNext.ReDim({{1, brak::kFloors}});
        for (int f = 1; f <= brak::kFloors; ++f) work.DrawElemNext(f) = 1;
        brak::hs::HsPass pass(work, {}, false, house.t.app.reporter());
        pass.run();
        benchmark::DoNotOptimize(pass.Hxs.text.data());
        elements = 0;
        for (int f = 1; f <= brak::kFloors; ++f) elements += work.DrawElemNext(f) - 1;
        written = pass.Kig.text + pass.Hxs.text + pass.Dmd.text;
    }
    bench_dump::write("detail_" + std::to_string(rooms) + ".txt", written);
    state.counters["plan_elements"] = double(house.t.app.s.PlanElemNext(1, 1) - 1) * 5;
    state.counters["detail_elements"] = double(elements);
    state.counters["bytes"] = double(written.size());
    state.counters["detail_elements_per_s"] =
        benchmark::Counter(double(elements), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DetailFiveFloors)
    ->ArgName("rooms")
    ->Arg(1000)
    ->Arg(100)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
