// A new elevation of a five-floor house at the generation's table limits: every floor walled
// with a window under a shutter box and its grille in every other module of every side, two
// rows of free-standing columns before it, a hip roof over each of the four lower floors and
// small ones on top, so that the tile lines fill the line list (1500 rows), the faces fill their
// segment and element tables (2500, 1500) and the polygons of a face run to the table's 400.
// The set is made once and saved; each run reads it again and builds the four faces, as the
// command does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "elevation/elevation_generation.h"
#include "project/drawing_save.h"
#include "support/test_app.h"
#include "tools/common/house_builder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kModule = 960;

struct FiveFloors {
    fs::path dir;
    testing_support::TestApp t;
    FiveFloors()
        : dir(fs::temp_directory_path() /
              ("bench_elevation_" + std::to_string(std::random_device{}()))),
          t(dir.string() + "/") {
        fs::create_directories(dir);
        brak::AppState& s = t.app.s;
        tools::startSet(s, s.AppDir, dir.string() + "/", "FIVE", 5);
        for (int floor = 1; floor <= 5; ++floor) {
            // Each floor steps in by a module on the east, so every floor shows on every face.
            const int x0 = kModule, y0 = kModule, x1 = kModule * (16 - floor), y1 = kModule * 8;
            auto side = [&](int ax, int ay, int bx, int by) {
                const int steps = std::max(std::abs(bx - ax), std::abs(by - ay)) / kModule;
                for (int k = 0; k < steps; ++k) {
                    const int sx = ax + (bx - ax) / steps * k, sy = ay + (by - ay) / steps * k;
                    const int ex = ax + (bx - ax) / steps * (k + 1),
                              ey = ay + (by - ay) / steps * (k + 1);
                    if (k % 2 == 0)
                        tools::putElement(s, floor, {sx, sy, ex, ey, 1});
                    else
                        tools::putElement(s, floor, {sx, sy, ex, ey, 2, 2004 + 6, 1100, 1800});
                }
            };
            side(x0, y0, x1, y0);
            side(x1, y0, x1, y1);
            side(x0, y1, x1, y1);
            side(x0, y0, x0, y1);
            for (int r = 0; r < (x1 - x0) / (2 * kModule); ++r) {
                const int rx = x0 + 2 * kModule * r;
                tools::putRoom(s, floor, {rx, y0, rx + 2 * kModule, y1, 3});
                tools::putElement(s, floor, {rx + 2 * kModule, y0, rx + 2 * kModule, y1, 1});
            }
        }
        // Two rows of free-standing columns in front of the house: a polygon each on every face.
        for (int row = 0; row < 2; ++row)
            for (int x = kModule; x <= kModule * 15; x += 96)
                tools::putElement(s, 1,
                                  {x, kModule * 9 + 192 * row, x, kModule * 9 + 192 * row, 3});
        for (int floor = 1; floor <= 4; ++floor)
            tools::drawRoof(t.app, floor, 0, 96, 96, 96 * (16 - floor), 96 * 8);
        // The top floor under fifteen small hip roofs, two modules square each.
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 3; ++j)
                tools::drawRoof(t.app, 5, 0, 96 + 192 * i, 96 + 192 * j, 288 + 192 * i,
                                288 + 192 * j);
        s.EditMode = brak::kModePlan;
        s.ReqCode = brak::kReqSavePlan;
        if (!brak::ZumenSave(t.app)) throw std::runtime_error("the house was not saved");
    }
    ~FiveFloors() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

void GenerateFiveFloorHouse(benchmark::State& state) {
    static FiveFloors house;
    brak::App& app = house.t.app;
    int elements = 0, rows = 0, polygons = 0, fullest = 0;
    for (auto _ : state) {
        app.s.FileName = "FIVE";
        brak::AppState work = app.s;
        app.s.ReqCode = brak::kReqPlanSet;
        house.t.fakes.messages.answers = {vb::Answer::Yes};
        const bool made = brak::RituNew(app, work) == brak::PassEnd::Done;
        rows = work.YaneCount(1, 1, 1) - 1;
        polygons = work.DwgParam(1, 1) - 1;
        if (!made || brak::RituMake(app, work) != brak::PassEnd::Done) {
            state.SkipWithError("the generation did not finish");
            return;
        }
        elements = 0;
        for (int f = 1; f <= 4; ++f) {
            elements += work.DrawElemNext(f) - 1;
            fullest = std::max(fullest, work.DrawElemNext(f) - 1);
        }
        benchmark::DoNotOptimize(elements);
    }
    state.counters["elements"] = elements;
    state.counters["fullest_face"] = fullest;
    state.counters["line_rows"] = rows;
    state.counters["roof_polygons"] = polygons;
}
BENCHMARK(GenerateFiveFloorHouse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
