// detailrender FOLDER NAME OUTDIR [--symbols yes|no] [--elements] [--size WxH]
// Creates new detailed plans of a drawing set through the real creation run (the set-up, the
// derivation pass, the build pass with its bay windows), loading from a private copy of the
// set with the work files in a scratch program folder, and renders each floor offscreen to
// OUTDIR/floorN.png, fitted to the picture. The question "記号取り込みしますか？" takes the
// answer of --symbols (no by default). --elements also writes each floor's element list to
// OUTDIR/floorN.txt: the golden element lists of the detailed-plan tests are made so, by hand,
// and looked at in their pictures. A bad argument or a set that does not load prints one line
// and exits with 2; a run that ends early prints what it reported and exits with 1.
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "common/files.h"
#include "core/qimage_canvas.h"
#include "detail/detail_creation.h"
#include "detail/detail_view.h"
#include "detail/preview.h"
#include "tools/common/console_services.h"
#include "tools/common/scratch_set.h"
#include "tools/common/tool_args.h"

namespace {

constexpr int kMaxSide = 8192;

int fail(const std::string& line) {
    std::fprintf(stderr, "detailrender: %s\n", line.c_str());
    return 2;
}

struct Options {
    tools::SetRenderArgs args;
    bool symbols = false;
};

std::optional<std::string> parse(int argc, char** argv, Options& o) {
    o.args.width = 1200, o.args.height = 900;
    auto bad = tools::parseSetRenderArgs(
        argc, argv, {{"--symbols", true}}, kMaxSide,
        "usage: detailrender FOLDER NAME OUTDIR [--symbols yes|no] [--elements] [--size WxH]",
        o.args);
    o.symbols = o.args.own["--symbols"] == "yes";
    return bad;
}

// Answers the symbol question as asked; every other question No.
struct Messages : tools::ConsoleMessages {
    bool symbols = false;
    vb::Answer show(const vb::MessageRequest& r) override {
        if (r.title == "平面詳細図新規作成") return symbols ? vb::Answer::Yes : vb::Answer::No;
        return ConsoleMessages::show(r);
    }
};

// The user scale that shows every element of `floor` with a margin, at one aspect ratio.
brak::UserScale fittedScale(const brak::AppState& s, int floor, double width, double height) {
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (int e = 1; e <= s.DrawElemNext(floor) - 1; ++e) {
        const auto box = brak::hsDrawnBox(brak::hsElem(s, floor, e));
        if (!box) continue;
        x0 = std::min(x0, box->x0), x1 = std::max(x1, box->x1);
        y0 = std::min(y0, box->y0), y1 = std::max(y1, box->y1);
    }
    if (x0 > x1) return {0, 0, width, height};
    const double margin = 10;
    double w = x1 - x0 + 2 * margin, h = y1 - y0 + 2 * margin;
    if (w / h < width / height)
        w = h * width / height;
    else
        h = w * height / width;
    return {(x0 + x1) / 2 - w / 2, (y0 + y1) / 2 - h / 2, w, h};
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (auto bad = parse(argc, argv, o)) return fail(*bad);
    std::optional<tools::ScratchSet> scratch;
    if (auto bad = tools::copySetToRender(o.args, scratch)) return fail(*bad);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qapp(argc, argv);
    tools::ConsoleServices console;
    Messages messages;
    messages.symbols = o.symbols;
    brak::App app(
        brak::Services{messages, console.launcher, console.desktop, console.clock, console.ui});
    brak::setupStartupTables(app.s, scratch->folder());
    app.s.EnvSetting(1) = scratch->folder();
    app.s.FileName = o.args.name;
    brak::AppState work = app.s;
    brak::CreationEnd end = brak::HsNewInit(app, work);
    if (end == brak::CreationEnd::Done) end = brak::HSNewMake(app, work, {});
    if (end == brak::CreationEnd::Done) end = brak::HSNewLoad(app, work, {});
    for (const std::string& m : messages.lines)
        std::fprintf(stderr, "detailrender: %s\n", m.c_str());
    if (end == brak::CreationEnd::NotLoaded) return fail("cannot load " + o.args.name);
    if (end != brak::CreationEnd::Done) return 1;

    const int floors = std::clamp<int>(work.PlanSetting(9), 1, brak::kFloors);
    for (int floor = 1; floor <= floors; ++floor) {
        brak::QImageCanvas canvas(o.args.width, o.args.height);
        canvas.cls();
        canvas.setScale(fittedScale(work, floor, o.args.width, o.args.height));
        std::string text;
        for (int e = 1; e <= work.DrawElemNext(floor) - 1; ++e) {
            int v[5];
            for (int f = 1; f <= 5; ++f) v[f - 1] = work.DrawElem(floor, f, e);
            brak::hs::previewElement(&canvas, v[0], v[1], v[2], v[3], v[4]);
            for (int f = 0; f < 5; ++f) text += std::to_string(v[f]) + (f == 4 ? "\n" : " ");
        }
        const std::string stem = o.args.out + "floor" + std::to_string(floor);
        if (!tools::savePng(canvas.image(), stem + ".png"))
            return fail("cannot write " + stem + ".png");
        if (o.args.elements) {
            std::ofstream file(stem + ".txt", std::ios::binary);
            file << text;
            if (!file) return fail("cannot write " + stem + ".txt");
        }
    }
    return 0;
}
