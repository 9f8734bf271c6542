// What a mouse move costs on the drawing window's picture at the double-size view (cross-hair
// and rubber band erased and drawn with the not-XOR pen), and a full clear with the grid.
#include <benchmark/benchmark.h>

#include "core/click_dispatch.h"
#include "core/qimage_canvas.h"
#include "core/view.h"
#include "support/test_app.h"

using namespace brak;

namespace {

struct World {
    testing_support::TestApp t;
    QImageCanvas picture{1236, 865};  // a 640-pixel window at double size
    World() {
        picture.setScale(kWholeArea);
        t.app.canvas = &picture;
        t.app.s.EditMode = kModeNone;
        DspInit(t.app);
    }
};

void MouseMoveWithRubberBand(benchmark::State& state) {
    World w;
    App& app = w.t.app;
    app.s.PickStyle = static_cast<int>(state.range(0));
    app.s.PickPhase = 0;
    SakuzTrack(app, 0, 0);
    SakuzPick(app, kButtonLeft);
    int i = 0;
    for (auto _ : state) {
        SakuzTrack(app, -900 + (i * 37) % 2400, -400 + (i * 53) % 1700);
        ++i;
    }
}
BENCHMARK(MouseMoveWithRubberBand)->Arg(kPickLine)->Arg(kPickRect)->Arg(kPickCircle);

void ClearAndGrid(benchmark::State& state) {
    World w;
    for (auto _ : state) DspInit(w.t.app);
}
BENCHMARK(ClearAndGrid);

}  // namespace

BENCHMARK_MAIN();
