// A full floor of the detailed plan (5000 elements: lines of the three styles, boxes, brick
// hatching, characters, dimension figures, circles and arcs): the whole-floor redraw on the
// drawing window's picture at the double-size view, and the plot file of the floor placed on
// an A3 sheet at 1/50 in HP-GL.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "core/qimage_canvas.h"
#include "core/view.h"
#include "detail/detail_view.h"
#include "output/runs/detail_plot.h"
#include "output/runs/sheet_layout.h"
#include "support/test_app.h"

namespace {

using namespace brak;

// Fills floor 1 to the limit in a fixed pattern, so every run draws the same floor. The last digit
// of e picks the kind: 1 to 6 lines and boxes, 7 bricks, 8 characters, 9 figures, 0 circles and
// arcs.
void fillFloor(AppState& s) {
    hsTablesEmpty(s);
    s.ModuleMm = 1820;
    for (int e = 1; e <= kHsElemLimit; ++e) {
        // The steps scatter the elements over an area of 9000 by 6000: e = 250 gives x = 9250 %
        // 9000 = 250 and y = 13250 % 6000 = 1250.
        const int x = (e * 37) % 9000, y = (e * 53) % 6000;
        int f[5];
        switch (e % 10) {
            case 7:
                f[0] = x, f[1] = y, f[2] = x + 600, f[3] = y + 240, f[4] = kHsBrick;
                break;
            case 8:
                f[0] = x, f[1] = y, f[2] = 0, f[3] = e % 2 ? 'A' : int16_t(0x82A0), f[4] = kHsChar;
                break;
            case 9:
                f[0] = x, f[1] = y, f[2] = 20 + e % 10, f[3] = e % 3000, f[4] = kHsFigures;
                break;
            case 0:
                // Multiples of ten alternate: e = 10 gives the full circle, e = 20 the other code.
                f[0] = x, f[1] = y, f[2] = 200, f[3] = 0, f[4] = e % 20 ? kHsFullCircle : 2575;
                break;
            default:
                // For e = 4 this runs from (148, 212) to (628, 452) with code 5.
                f[0] = x, f[1] = y, f[2] = x + 480, f[3] = y + (e % 3) * 240, f[4] = 1 + e % 6;
                break;
        }
        for (int k = 0; k < 5; ++k) s.DrawElem(1, k + 1, e) = f[k];
    }
    // Holds the next free row and not the count, hence one past the last element.
    s.DrawElemNext(1) = kHsElemLimit + 1;
}

void ensureGui() {
    // QGuiApplication keeps references to argc and argv for its whole life, so they are static.
    // The application is made once, shared by both benchmarks and left alive until the process
    // ends.
    static int argc = 1;
    static char name[] = "bench_detail";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
}

void BM_FullFloorRedraw(benchmark::State& state) {
    ensureGui();
    testing_support::TestApp t;
    QImageCanvas canvas(1200, 800);
    t.app.canvas = &canvas;
    fillFloor(t.app.s);
    // The view is set up once, outside the loop, so only the redraw is timed.
    SakuzOpenView(t.app);
    for (auto _ : state) HSDsp(t.app);
}
BENCHMARK(BM_FullFloorRedraw)->Unit(benchmark::kMillisecond);

void BM_FullFloorPlotFile(benchmark::State& state) {
    ensureGui();
    testing_support::TestApp t;
    fillFloor(t.app.s);
    VbArray<Integer> sheet;
    sheet.ReDim({{0, 18}, {0, 12}});
    sheet(1, kSheetPlaced) = 1;
    sheet(1, kSheetTurn) = 1;
    sheet(1, kSheetScale) = 2;
    sheet(1, kSheetX) = 150;
    sheet(1, kSheetY) = 80;
    sheet(1, kSheetMaxX) = 9600;
    sheet(1, kSheetMaxY) = 6200;
    PlotFileParams p;
    p.paperCode = 3;
    // One cache serves all the runs, so whatever the first leaves in it is there for the later
    // ones.
    GlyphCache glyphs;
    for (auto _ : state) {
        auto text = detailPlotFileText(t.app, t.app.s, sheet, p, glyphs);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_FullFloorPlotFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
