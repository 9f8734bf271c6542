// planrender FOLDER NAME [--floor N] [--mode M] [--size WxH] OUT.png
// Loads a drawing set through the real loader and renders one floor in an edit mode's view
// (0 plan, 1 rooms, 2 fittings, 3 symbols, 4 roof) through the real views and the QImage
// canvas, at the whole-area scale of the drawing window's whole view, to a PNG. Runs
// offscreen, loading from a private copy of the set. A bad argument or a set that does not
// load prints one line and exits with 2; what the loader reports about a file loaded in part
// is printed; an error reported while drawing is printed and the picture still written, with
// exit code 1.
#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "common/files.h"
#include "core/app.h"
#include "core/qimage_canvas.h"
#include "core/view.h"
#include "project/drawing_load.h"
#include "render/views.h"
#include "tools/common/console_services.h"
#include "tools/common/scratch_set.h"
#include "tools/common/tool_args.h"

namespace {

constexpr int kMaxSide = 4096;

int fail(const std::string& line) {
    std::fprintf(stderr, "planrender: %s\n", line.c_str());
    return 2;
}

using tools::wholeNumber;

struct Options {
    std::string folder, name, out;
    int floor = 1, mode = brak::kModePlan, width = 800, height = 560;
};

// The options, or the one-line reason they are not usable.
std::optional<std::string> parse(int argc, char** argv, Options& o) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--floor" || a == "--mode" || a == "--size") {
            if (i + 1 >= argc) return a + " needs a value";
            const std::string v = argv[++i];
            if (a == "--size") {
                auto size = tools::pictureSize(v, 1, kMaxSide);
                if (!size)
                    return "bad size \"" + v + "\" (WxH, 1 to " + std::to_string(kMaxSide) + ")";
                std::tie(o.width, o.height) = *size;
            } else if (a == "--floor") {
                auto n = wholeNumber(v);
                if (!n || *n < 1 || *n > brak::kFloors)
                    return "bad floor \"" + v + "\" (1 to " + std::to_string(brak::kFloors) + ")";
                o.floor = *n;
            } else {
                auto n = wholeNumber(v);
                if (!n || *n < 0 || *n > 4)
                    return "bad mode \"" + v +
                           "\" (0 plan, 1 rooms, 2 fittings, 3 symbols, 4 roof)";
                o.mode = *n;
            }
        } else if (a.size() > 1 && a[0] == '-') {
            return "unknown option " + a;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 3)
        return "usage: planrender FOLDER NAME [--floor N] [--mode M] [--size WxH] OUT.png";
    o.folder = positional[0];
    o.name = positional[1];
    o.out = positional[2];
    if (!vb::isValidSetName(o.name)) return "not a drawing-set name: " + o.name;
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (auto bad = parse(argc, argv, o)) return fail(*bad);

    std::error_code ec;
    if (!vb::fs::is_directory(o.folder, ec)) return fail("no such folder: " + o.folder);
    if (!vb::resolveFile(o.folder, o.name + ".M1"))
        return fail("no drawing set " + o.name + " in " + o.folder);
    std::optional<tools::ScratchSet> scratch;
    try {
        scratch.emplace(o.folder, o.name);
    } catch (const std::exception& e) {
        return fail(std::string("cannot copy the set: ") + e.what());
    }
    const std::string& folder = scratch->folder();

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qapp(argc, argv);

    tools::ConsoleServices console;
    tools::ConsoleMessages& messages = console.messages;
    brak::App app(
        brak::Services{messages, console.launcher, console.desktop, console.clock, console.ui});
    brak::setupStartupTables(app.s, vb::programFolder());
    app.s.EnvSetting(1) = folder;
    app.s.FileName = o.name;
    app.s.ReqCode = brak::kReqPlanSet;
    bool loaded = false;
    try {
        loaded = brak::ZumenRead(app);
    } catch (const std::exception& e) {
        messages.lines.insert(messages.lines.begin(), e.what());
    }
    if (!loaded)
        return fail("cannot load " + o.name + " from " + o.folder +
                    (messages.lines.empty() ? std::string() : ": " + messages.lines.front()));
    for (const std::string& m : messages.lines)
        std::fprintf(stderr, "planrender: while loading: %s\n", m.c_str());
    messages.lines.clear();
    const int floors = std::clamp<int>(app.s.PlanSetting(9), 1, brak::kFloors);
    if (o.floor > floors)
        return fail("floor " + std::to_string(o.floor) + " is not in " + o.name + " (" +
                    std::to_string(floors) + " floors)");

    if (o.mode == brak::kModeRoof) brak::YaneAryInit(app.s);

    brak::QImageCanvas canvas(o.width, o.height);
    if (canvas.image().isNull())
        return fail("no memory for a picture of " + std::to_string(o.width) + "x" +
                    std::to_string(o.height));
    canvas.setScale(brak::kWholeArea);
    app.canvas = &canvas;
    app.s.CurFloor = o.floor;
    app.s.EditMode = o.mode;
    app.s.PickPhase = 0;
    try {
        brak::PlanRedraw(app);
    } catch (const std::exception& e) {
        return fail("drawing floor " + std::to_string(o.floor) + " failed: " + e.what());
    }
    for (const std::string& m : messages.lines)
        std::fprintf(stderr, "planrender: while drawing: %s\n", m.c_str());

    // Written whole or not at all.
    if (!tools::savePng(canvas.image(), o.out)) return fail("cannot write " + o.out);
    return messages.lines.empty() ? 0 : 1;
}
