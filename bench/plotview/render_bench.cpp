// Rendering speed of GARVINE's interpreter: a large generated plot file drawn at real size at
// 150 dpi into a picture, and at 300 dpi written as a PNG the way the render tool writes it; and a
// plot scattered over a whole A0 sheet written as a PNG at 300 dpi. The first file is also written
// to $GARVINE_BENCH_FILE (default /tmp/garvine_bench.plt) so that other interpreters can be timed
// on the same input; make_large_plot.py and compare_hp2xx.sh time the render tool against hp2xx
// on an A0 sheet.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "plotview/raster/image_render.h"

namespace {

// About 2 MB: short vectors, dashed lines, circles, arcs, hatched and solid fills and labels over
// an A3 sheet of the HP7475 (0..16158 by 0..11040 plotter units).
const std::string& largePlot() {
    static const std::string plot = [] {
        std::mt19937 rng(7);
        auto coord = [&](int max) { return std::to_string(int(rng() % unsigned(max))); };
        // Short strokes around a wandering point, as a drawing has them.
        int x = 8000, y = 5500;
        auto step = [&] {
            x = std::clamp(x + int(rng() % 801) - 400, 0, 16000);
            y = std::clamp(y + int(rng() % 801) - 400, 0, 11000);
            return std::to_string(x) + "," + std::to_string(y);
        };
        std::string s = "IN;SP1;";
        for (int i = 0; i < 40000; ++i) {
            s += "PU" + step() + ";PD";
            for (int k = 0; k < 4; ++k) s += step() + (k < 3 ? "," : ";");
            if (i % 10 == 0) s += "LT" + std::to_string(1 + i % 6) + ",2;";
            if (i % 10 == 5) s += "LT;";
            if (i % 20 == 0) s += "CI" + coord(400) + ";";
            if (i % 25 == 0) s += "AA" + step() + ",135;";
            if (i % 50 == 0) s += "SI0.3,0.4;LBGARVINE plot " + std::to_string(i) + "\x03";
            if (i % 100 == 0) {
                s += "FT" + std::string(i % 200 ? "3,60,45" : "1") + ";PU" + step() + ";RR600,400;";
                s += "PM0;PD" + step() + "," + step() + ";PM2;FP;EP;";
            }
        }
        return s;
    }();
    return plot;
}

void BM_RenderLargePlot(benchmark::State& state) {
    const std::string& plot = largePlot();
    const char* env = std::getenv("GARVINE_BENCH_FILE");
    std::ofstream(env ? env : "/tmp/garvine_bench.plt", std::ios::binary) << plot;
    for (auto _ : state) {
        auto r = garvine::renderPlotData(plot, 150, {"-PT", "HP7475", "-PP", "A3"});
        benchmark::DoNotOptimize(r.segments);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plot.size()));
}
BENCHMARK(BM_RenderLargePlot)->Unit(benchmark::kMillisecond)->Iterations(5);

// The plot written to `in` and rendered from there as a PNG at 300 dpi on the model and paper of
// `words`, beside it.
void renderToPng(benchmark::State& state, const std::string& plot, const std::string& in,
                 const std::vector<std::string>& words) {
    std::ofstream(in, std::ios::binary) << plot;
    const std::string out = in + ".png";
    for (auto _ : state) {
        auto r = garvine::renderPlotFileToPng(in, 300, words, out);
        if (!r.written) state.SkipWithError("the PNG was not written");
    }
    std::remove(out.c_str());
}

void BM_RenderLargePlotToPng(benchmark::State& state) {
    const char* env = std::getenv("GARVINE_BENCH_FILE");
    renderToPng(state, largePlot(), env ? env : "/tmp/garvine_bench.plt",
                {"-PT", "HP7475", "-PP", "A3"});
}
BENCHMARK(BM_RenderLargePlotToPng)->Unit(benchmark::kMillisecond)->Iterations(5);

// Short polylines each started at a random point of the whole A0 sheet of the HP7585, and a
// circle every 50 (as make_large_plot.py writes them, about 8 MB): consecutive segments lie far
// apart, so that each band of the picture holds a few of every thousand.
const std::string& scatteredPlot() {
    static const std::string plot = [] {
        std::mt19937 rng(13);
        auto in = [&](int max) { return int(rng() % unsigned(2 * max + 1)) - max; };
        const int xmax = 22790, ymax = 16340;
        std::string s = "IN;";
        for (int i = 0; i < 200000; ++i) {
            if (i % 2500 == 0) s += "SP" + std::to_string(1 + (i / 2500) % 8) + ";";
            int x = in(xmax), y = in(ymax);
            s += "PU" + std::to_string(x) + "," + std::to_string(y) + ";PD";
            for (int k = 0, n = 1 + int(rng() % 3); k < n; ++k) {
                x = std::clamp(x + in(800), -xmax, xmax), y = std::clamp(y + in(800), -ymax, ymax);
                s += std::to_string(x) + "," + std::to_string(y) + (k + 1 < n ? "," : ";");
            }
            if (i % 50 == 0)
                s += "PU" + std::to_string(in(xmax)) + "," + std::to_string(in(ymax)) + ";CI" +
                     std::to_string(40 + rng() % 961) + ";";
        }
        return s + "PU;SP0;";
    }();
    return plot;
}

void BM_RenderScatteredA0PlotToPng(benchmark::State& state) {
    const char* env = std::getenv("GARVINE_BENCH_FILE");
    const std::string in = std::string(env ? env : "/tmp/garvine_bench.plt") + ".a0";
    renderToPng(state, scatteredPlot(), in, {"-PT", "HP7585", "-PP", "A0"});
    std::remove(in.c_str());
}
BENCHMARK(BM_RenderScatteredA0PlotToPng)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
