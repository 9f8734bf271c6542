// A new elevation of a five-floor house at the generation's table limits: every floor walled
// with a window under a shutter box and its grille in every other module of every side, two
// rows of free-standing columns before it, a hip roof over each of the four lower floors and
// fifteen small ones on top, every one built whole. What the whole house holds, as the counters
// read: the tile lines fill the line list (line_rows 1500 of 1500, checked), the fullest face
// holds 1214 of its table's 1500 elements (fullest_face) and the four faces 3798 (elements),
// and the roofs make 173 polygons (roof_polygons) of the 400 the polygon table holds. The set is
// made once and saved; each run reads it again and builds the four faces, as the command does.
// The same house at a tenth of its length and depth and of its columns shows the growth; the
// host's calibration loops run beside it. With BENCH_OUTPUT_DIR set, the element lists of the
// faces are written there.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "../calibration.h"
#include "../dump_output.h"

#include "elevation/elevation_generation.h"
#include "elevation/new_pass.h"
#include "project/drawing_save.h"
#include "support/test_app.h"
#include "tools/common/house_builder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kModule = 960;

struct FiveFloors {
    fs::path dir;
    testing_support::TestApp t;
    // `tenths` of the house's length, depth and columns: 10 the whole house, 1 a tenth.
    explicit FiveFloors(int tenths)
        : dir(fs::temp_directory_path() /
              ("bench_elevation_" + std::to_string(std::random_device{}()))),
          t(dir.string() + "/") {
        fs::create_directories(dir);
        brak::AppState& s = t.app.s;
        tools::startSet(s, s.AppDir, dir.string() + "/", "FIVE", 5);
        // The length of each floor and the depth of the house in modules.
        auto length = [&](int floor) { return std::max(2, (15 - floor) * tenths / 10); };
        const int depth = std::max(2, 7 * tenths / 10);
        for (int floor = 1; floor <= 5; ++floor) {
            // Each floor steps in by a module on the east, so every floor shows on every face.
            const int x0 = kModule, y0 = kModule, x1 = kModule * (1 + length(floor)),
                      y1 = kModule * (1 + depth);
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
            for (int x = kModule; x <= kModule * (1 + 14 * tenths / 10); x += 96) {
                const int y = kModule * (2 + depth) + 192 * row;
                tools::putElement(s, 1, {x, y, x, y, 3});
            }
        // Every roof is built whole, or the house is not the one measured. The tile lines run
        // along the eaves (水平): down the slopes the four large roofs alone would fill the
        // tile-line table before the small ones are reached.
        auto roof = [&](int floor, int x1, int y1, int x2, int y2) {
            if (!tools::drawRoof(t.app, floor, 0, float(x1), float(y1), float(x2), float(y2), 1))
                throw std::runtime_error("a roof of the house was not built");
        };
        for (int floor = 1; floor <= 4; ++floor)
            roof(floor, 96, 96, 96 * (1 + length(floor)), 96 * (1 + depth));
        // The top floor under small hip roofs, two modules square each (fifteen at full size).
        for (int i = 0; i < length(5) / 2; ++i)
            for (int j = 0; j < depth / 2; ++j)
                roof(5, 96 + 192 * i, 96 + 192 * j, 288 + 192 * i, 288 + 192 * j);
        s.EditMode = brak::kModePlan;
        s.ReqCode = brak::kReqSavePlan;
        if (!brak::ZumenSave(t.app)) throw std::runtime_error("the house was not saved");
    }
    ~FiveFloors() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// The faces' element lists, a line an element, and the drawing parameters after them.
std::string elementLists(brak::AppState& work) {
    std::string text;
    for (int f = 1; f <= 4; ++f)
        for (int e = 1; e < work.DrawElemNext(f); ++e) {
            for (int k = 1; k <= 5; ++k) text += std::to_string(work.DrawElem(f, k, e)) + " ";
            text += "\n";
        }
    for (int k = 1; k <= 10; ++k) text += std::to_string(work.DwgParam(1, k)) + " ";
    return text + "\n";
}

// The argument is the tenths of the house's size.
void GenerateFiveFloorHouse(benchmark::State& state) {
    const int tenths = int(state.range(0));
    static std::map<int, std::unique_ptr<FiveFloors>> houses;
    auto& made = houses[tenths];
    if (!made) made = std::make_unique<FiveFloors>(tenths);
    FiveFloors& house = *made;
    brak::App& app = house.t.app;
    const bool dumping = bench_dump::wanted();
    std::string lists;
    int elements = 0, rows = 0, polygons = 0, fullest = 0;
    for (auto _ : state) {
        app.s.FileName = "FIVE";
        brak::AppState work = app.s;
        app.s.ReqCode = brak::kReqPlanSet;
        house.t.fakes.messages.answers = {vb::Answer::Yes};
        const bool made = brak::RituNew(app, work) == brak::PassEnd::Done;
        rows = work.YaneCount(1, 1, 1) - 1;
        polygons = work.DwgParam(1, 1) - 1;
        if (tenths == 10 && rows != brak::elev::kElevLineRows) {
            state.SkipWithError("the tile lines do not fill their table");
            return;
        }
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
        // Only when they are to be written, so that the timed runs do not pay for the text.
        if (dumping && lists.empty()) lists = elementLists(work);
    }
    bench_dump::write("elevation_" + std::to_string(tenths) + ".txt", lists);
    int planElements = 0;
    for (int floor = 1; floor <= 5; ++floor) planElements += app.s.PlanElemNext(1, floor) - 1;
    state.counters["plan_elements"] = planElements;
    state.counters["roof_faces"] = app.s.YaneCount(1, 1, 3) - 1;
    state.counters["elements"] = elements;
    state.counters["fullest_face"] = fullest;
    state.counters["line_rows"] = rows;
    state.counters["roof_polygons"] = polygons;
}
BENCHMARK(bench_calibration::BM_Calibration)->Unit(benchmark::kMillisecond);
BENCHMARK(bench_calibration::BM_CalibrationMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(GenerateFiveFloorHouse)
    ->ArgName("tenths")
    ->Arg(10)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
