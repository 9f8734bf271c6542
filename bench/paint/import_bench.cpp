// Reading a JW-CAD Windows drawing and a DXF plan of about 1 MB each (lines, arcs, ellipses,
// polylines, texts, dimensions and placed blocks, made by the tests' writers) into the
// import's preview surface, without the window's repaint; the reading alone, into a sink that
// only counts; files of many circles reaching past the sheet in the three formats; and small
// files that cost far more than their size, each ending at its budget of work.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "import_fixtures.h"
#include "jww_writer.h"
#include "paint/drawing_import.h"

using namespace pennwyl;

namespace {

const std::string& drawing() {
    static const std::string bytes = [] {
        jwwtest::Drawing d(700, 2);
        const double pi = std::numbers::pi;
        d.define(
            1, "窓",
            {d.line(0, 0, 16, 0), d.line(0, 1, 16, 1), d.arc(0, 0, 8, 0, pi / 2, 0, 1, false)});
        for (int i = 0; d.objects.size() < 14700; ++i) {
            const double x = -280 + (i % 56) * 10, y = -200 + (i / 56 % 40) * 10;
            const jwwtest::Common c{uint16_t(i % 16), uint16_t(i / 16 % 4)};
            d.add(d.line(x, y, x + 10, y, c));
            d.add(d.line(x, y, x, y + 10, c));
            if (i % 3 == 0) d.add(d.line(x, y, x + 10, y + 10, c));
            if (i % 4 == 0) d.add(d.arc(x + 5, y + 5, 4, 0, pi, i * 0.1, 0.6, false, c));
            if (i % 5 == 0) d.add(d.circle(x + 5, y + 5, 2, c));
            if (i % 6 == 0) d.add(d.text(x, y, "洋室", c));
            if (i % 9 == 0) d.add(d.dimension(x, y - 2, x + 10, y - 2, c));
            if (i % 25 == 0) d.add(d.block(1, x, y, 0.5, 0.5, pi / 2, c));
        }
        return d.bytes();
    }();
    return bytes;
}

void BM_ReadJwwOntoPreview(benchmark::State& state) {
    const std::string& file = drawing();
    long count = 0;
    for (auto _ : state) {
        ImportSurface s({1414, 1000});
        readJww(file, s);
        count = s.count;
    }
    state.counters["bytes"] = double(file.size());
    state.counters["elements"] = double(count);
}
BENCHMARK(BM_ReadJwwOntoPreview)->Unit(benchmark::kMillisecond);

void BM_ReadJwwOnly(benchmark::State& state) {
    const std::string& file = drawing();
    for (auto _ : state) {
        importfixtures::CountingSink c;
        readJww(file, c);
        benchmark::DoNotOptimize(c.n);
    }
}
BENCHMARK(BM_ReadJwwOnly)->Unit(benchmark::kMillisecond);

void BM_ReadDxfOntoPreview(benchmark::State& state) {
    static const std::string file = importfixtures::dxfPlan();
    long count = 0;
    for (auto _ : state) {
        ImportSurface s({1414, 1000});
        readDxf(file, s);
        count = s.count;
    }
    state.counters["bytes"] = double(file.size());
    state.counters["elements"] = double(count);
}
BENCHMARK(BM_ReadDxfOntoPreview)->Unit(benchmark::kMillisecond);

void BM_ReadDxfOnly(benchmark::State& state) {
    static const std::string file = importfixtures::dxfPlan();
    for (auto _ : state) {
        importfixtures::CountingSink c;
        readDxf(file, c);
        benchmark::DoNotOptimize(c.n);
    }
}
BENCHMARK(BM_ReadDxfOnly)->Unit(benchmark::kMillisecond);

// Circles and arcs past the sheet: 20 000 DXF circles, 10 000 JW-CAD Windows circles and
// 32 767 JW-CAD DOS arcs.
void BM_CurvesPastTheSheet(benchmark::State& state) {
    static const std::string files[3] = {importfixtures::dxfCirclesPastTheSheet(),
                                         importfixtures::jwwCirclesPastTheSheet(),
                                         importfixtures::jwcArcsPastTheSheet()};
    const int kind = int(state.range(0));
    for (auto _ : state) {
        ImportSurface s({1414, 1000});
        if (kind == 0) readDxf(files[0], s);
        if (kind == 1) readJww(files[1], s);
        if (kind == 2) readJwc(files[2], s);
        benchmark::DoNotOptimize(s.count);
    }
}
BENCHMARK(BM_CurvesPastTheSheet)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A sheet-sized circle and the sheet's diagonal in 32 767 × 32 767 arrays, an arc squeezed to a
// line in 52 145 rows, a spline of degree 11 in 1000 × 100 copies, 10 000 sheet-sized circles,
// five levels of JW-CAD blocks of ten holding one sheet-sized circle, and the spline array of
// degree 3 and through fit points.
void BM_CostlyFiles(benchmark::State& state) {
    static const std::string files[8] = {
        importfixtures::dxfSheetCircleArray(), importfixtures::dxfSheetDiagonalArray(),
        importfixtures::dxfSqueezedArcRows(),  importfixtures::dxfSplineArray(),
        importfixtures::dxfSheetCircles(),     importfixtures::jwwNestedSheetCircles(),
        importfixtures::dxfSplineArray(3),     importfixtures::dxfSplineArray(3, true)};
    const size_t kind = size_t(state.range(0));
    long count = 0;
    for (auto _ : state) {
        ImportSurface s({1414, 1000});
        if (kind == 5)
            readJww(files[kind], s);
        else
            readDxf(files[kind], s);
        count = s.count;
    }
    state.counters["elements"] = double(count);
}
BENCHMARK(BM_CostlyFiles)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
