// The real drawing window, offscreen or under X (QT_QPA_PLATFORM=xcb): a click on 再表示 with a
// full floor in each view, once the view has been drawn, and one sliding door stored into a
// floor one entry short of full through the plan input's clicks, each until the window has
// painted what changed. The CPU column counts every thread; the clicks' own CPU times give the
// median and the 90th percentile. The host's calibration runs first, before any window is
// drawn: under X the server goes on drawing what a window sent it after the window is done, and
// a calibration run then shares the core with it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <vector>

#include <time.h>
#include <QPushButton>

#include "bench/calibration.h"
#include "bench/full_floor.h"
#include "core/ui/drawing_window.h"
#include "render/views.h"
#include "tools/common/house_builder.h"

using namespace brak;

namespace {

void startWidgets() {
    static int argc = 1;
    static char name[] = "bench_real_window";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// The window over a set, opened as the main window opens it, with the plan views' redraw.
struct Window {
    FormSakuz form;
    explicit Window(App& app) : form(app, nullptr) {
        for (int mode : {kModePlan, kModeRooms, kModeFittings, kModeSymbols, kModeRoof})
            form.dispatcher().setRedraw(mode, [](App& a) { PlanRedraw(a); });
        form.resize(1280, 800);
        form.SakuzOpen();
        QCoreApplication::processEvents();
    }
};

BENCHMARK(bench_calibration::BM_Calibration)->Unit(benchmark::kMillisecond);
BENCHMARK(bench_calibration::BM_CalibrationMemory)->Unit(benchmark::kMillisecond);

// The edit mode of each view: 0 plan, 1 rooms, 2 fittings, 3 symbols, 4 roof.
void BM_RedisplayFullFloor(benchmark::State& state) {
    startWidgets();
    bench_floor::FullFloor floor(10);
    App& app = floor.t.app;
    Window w(app);
    app.s.EditMode = static_cast<Integer>(state.range(0));
    app.s.InputItem = app.s.EditMode == kModeRooms ? 27 : 0;
    // The view has been drawn once, as it is when the user turns to it: the first drawing also
    // shapes every text the view holds.
    w.form.redisplayButton()->click();
    QCoreApplication::processEvents();
    auto cpuSeconds = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    };
    std::vector<double> clicks;
    for (auto _ : state) {
        const double start = cpuSeconds();
        w.form.redisplayButton()->click();
        QCoreApplication::processEvents();
        clicks.push_back(cpuSeconds() - start);
    }
    std::sort(clicks.begin(), clicks.end());
    auto percentile = [&](double p) { return clicks[size_t(p * double(clicks.size() - 1))] * 1e3; };
    state.counters["click_p50_ms"] = percentile(0.5);
    state.counters["click_p90_ms"] = percentile(0.9);
    state.counters["picture_px"] =
        double(w.form.picture().pixelWidth()) * w.form.picture().pixelHeight();
}
BENCHMARK(BM_RedisplayFullFloor)
    ->ArgName("view")
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Walls and openings in turn in pieces of one grid step along the lines of the drawing window's
// grid, until `entries` elements fill floor 1.
void piecesFloor(AppState& s, int entries) {
    const int across = 52, down = 36;
    auto x = [](int i) { return int((kWholeLeft + tools::kGridStep * i) * 10); };
    auto y = [](int j) { return int((kWholeTop + tools::kGridStep * j) * 10); };
    auto line = [&](int i0, int j0, int di, int dj, int steps) {
        for (int k = 0; k < steps && s.PlanElemNext(1, 1) <= entries; ++k) {
            const int a = i0 + di * k, b = j0 + dj * k;
            const bool wall = k % 2 == 0;
            tools::putElement(s, 1,
                              {x(a), y(b), x(a + di), y(b + dj), wall ? 1 : 2,
                               wall ? 105 : 2004 + 6, wall ? 0 : 1100, wall ? 0 : 1800});
        }
    };
    for (int n = 0; s.PlanElemNext(1, 1) <= entries; ++n) {
        if (n % 2 == 0)
            line(0, n / 2 % (down + 1), 1, 0, across);
        else
            line(n / 2 % (across + 1), 0, 0, 1, down);
    }
}

void BM_StoreOpeningIntoFullFloor(benchmark::State& state) {
    startWidgets();
    testing_support::TestApp t;
    AppState& s = t.s();
    emptyPlanTables(s);
    s.PlanSetting(8) = 105;
    s.PlanSetting(9) = 1;
    piecesFloor(s, kPlanElemLimit - 1);
    Window w(t.app);
    tools::HouseBuilder user(t.app);
    t.app.canvas = &w.form.picture();  // the clicks draw on the window's picture
    user.planMode(1);
    const auto entered = s.PlanElem;
    const auto next = s.PlanElemNext;
    for (auto _ : state) {
        // The floor as entered, and the picture showing it as after 再表示.
        state.PauseTiming();
        s.PlanElem = entered;
        s.PlanElemNext = next;
        w.form.redisplayButton()->click();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        user.slidingDoor(0, {2, 0}, {4, 0});
        QCoreApplication::processEvents();
        if (s.PlanElemNext(1, 1) != kPlanElemLimit + 1)
            state.SkipWithError("the sliding door was not stored");
    }
    t.app.canvas = nullptr;
}
BENCHMARK(BM_StoreOpeningIntoFullFloor)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
