// detailrender FOLDER NAME OUTDIR [--symbols yes|no] [--elements] [--size WxH]
// Creates new detailed plans of a drawing set through the real creation run (the set-up, the
// derivation pass, the build pass with its bay windows), loading from a private copy of the
// set with the work files in a scratch program folder, and renders each floor offscreen to
// OUTDIR/floorN.png, fitted to the picture. The question "記号取り込みしますか？" takes the
// answer of --symbols (no by default). --elements also writes each floor's element list to
// OUTDIR/floorN.txt: the golden element lists of the detailed-plan tests are made so, by hand,
// and looked at in their pictures. A bad argument or a set that does not load prints one line
// and exits with 2; a run that ends early prints what it reported and exits with 1.
#include <algorithm>
#include <fstream>
#include <string>

#include "core/qimage_canvas.h"
#include "detail/detail_creation.h"
#include "detail/detail_view.h"
#include "detail/preview.h"
#include "tools/common/set_render.h"

namespace {

// The user scale that shows every element of `floor` with a margin, at one aspect ratio.
brak::UserScale fittedScale(const brak::AppState& s, int floor, double width, double height) {
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (int e = 1; e <= s.DrawElemNext(floor) - 1; ++e) {
        const auto box = brak::hsDrawnBox(brak::hsElem(s, floor, e));
        if (!box) continue;
        x0 = std::min(x0, box->x0), x1 = std::max(x1, box->x1);
        y0 = std::min(y0, box->y0), y1 = std::max(y1, box->y1);
    }
    return tools::fittedBox(x0, x1, y0, y1, 10, width, height);
}

tools::DerivationEnd create(brak::App& app, brak::AppState& work) {
    brak::CreationEnd end = brak::HsNewInit(app, work);
    if (end == brak::CreationEnd::Done) end = brak::HSNewMake(app, work, {});
    if (end == brak::CreationEnd::Done) end = brak::HSNewLoad(app, work, {});
    return end == brak::CreationEnd::Done        ? tools::DerivationEnd::Done
           : end == brak::CreationEnd::NotLoaded ? tools::DerivationEnd::NotLoaded
                                                 : tools::DerivationEnd::EndedEarly;
}

int render(const brak::AppState& work, const tools::SetRenderArgs& args) {
    const int floors = std::clamp<int>(work.PlanSetting(9), 1, brak::kFloors);
    for (int floor = 1; floor <= floors; ++floor) {
        brak::QImageCanvas canvas(args.width, args.height);
        canvas.cls();
        canvas.setScale(fittedScale(work, floor, args.width, args.height));
        std::string text;
        for (int e = 1; e <= work.DrawElemNext(floor) - 1; ++e) {
            int v[5];
            for (int f = 1; f <= 5; ++f) v[f - 1] = work.DrawElem(floor, f, e);
            brak::hs::previewElement(&canvas, v[0], v[1], v[2], v[3], v[4]);
            for (int f = 0; f < 5; ++f) text += std::to_string(v[f]) + (f == 4 ? "\n" : " ");
        }
        const std::string stem = args.out + "floor" + std::to_string(floor);
        if (!tools::savePng(canvas.image(), stem + ".png"))
            return tools::toolFailure("detailrender", "cannot write " + stem + ".png");
        if (args.elements) {
            std::ofstream file(stem + ".txt", std::ios::binary);
            file << text;
            if (!file) return tools::toolFailure("detailrender", "cannot write " + stem + ".txt");
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return tools::runSetRender(
        argc, argv,
        {"detailrender",
         "usage: detailrender FOLDER NAME OUTDIR [--symbols yes|no] [--elements] [--size WxH]",
         1200,
         900,
         8192,
         {{"--symbols", true}},
         "平面詳細図新規作成",
         "--symbols",
         false,
         [](const tools::SetRenderArgs&, const tools::ScratchSet& scratch) {
             return std::optional<std::string>(scratch.folder());
         },
         create,
         render});
}
