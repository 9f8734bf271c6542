// elevrender FOLDER NAME OUTDIR [--noshi yes|no] [--program FOLDER] [--elements] [--size WxH]
// Generates a new elevation of a drawing set through the real generation passes, loading from a
// private copy of the set, and renders each face offscreen to OUTDIR/faceN.png (N = 1 … 4),
// fitted to the picture, with OUTDIR/faces.png holding the four side by side as the
// new-elevation window lays them out. The ridge-tile question takes the answer of --noshi
// (yes by default); the fittings library is read from --program (by default the program
// folder, seeded from the build's resources when it has none; without it the tool stops).
// --elements also writes each face's element list to OUTDIR/faceN.txt: the golden element lists of
// the elevation tests are made so, by hand, and looked at in their pictures. A bad argument or a
// set that does not load prints one line and exits with 2; a pass that ends early prints what it
// reported and exits with 1.
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "common/files.h"
#include "core/qimage_canvas.h"
#include "elevation/elevation_generation.h"
#include "elevation/elevation_view.h"
#include "tools/common/console_services.h"
#include "tools/common/program_folder.h"
#include "tools/common/scratch_set.h"
#include "tools/common/tool_args.h"

namespace {

constexpr int kMaxSide = 4096;

int fail(const std::string& line) {
    std::fprintf(stderr, "elevrender: %s\n", line.c_str());
    return 2;
}

struct Options {
    tools::SetRenderArgs args;
    std::string program;
    bool noshi = true;
};

std::optional<std::string> parse(int argc, char** argv, Options& o) {
    o.args.width = 800, o.args.height = 520;
    auto bad =
        tools::parseSetRenderArgs(argc, argv, {{"--noshi", true}, {"--program", false}}, kMaxSide,
                                  "usage: elevrender FOLDER NAME OUTDIR [--noshi yes|no] "
                                  "[--program FOLDER] [--elements] [--size WxH]",
                                  o.args);
    o.noshi = o.args.own["--noshi"] != "no";
    if (o.args.own.count("--program")) o.program = vb::withTrailingSlash(o.args.own["--program"]);
    return bad;
}

// Answers the ridge-tile question as asked; every other question No.
struct Messages : tools::ConsoleMessages {
    bool noshi = true;
    vb::Answer show(const vb::MessageRequest& r) override {
        if (r.title == "立面図新規作成の屋根確認") return noshi ? vb::Answer::Yes : vb::Answer::No;
        return ConsoleMessages::show(r);
    }
};

// The user scale that shows every element of `face` with a margin, at one aspect ratio.
brak::UserScale fittedScale(const brak::AppState& s, int face, double width, double height) {
    double x0 = 1e9, x1 = -1e9, z0 = 1e9, z1 = -1e9;
    for (int e = 1; e <= s.DrawElemNext(face) - 1; ++e) {
        for (int f : {1, 3}) {
            x0 = std::min<double>(x0, s.DrawElem(face, f, e) / 10.0);
            x1 = std::max<double>(x1, s.DrawElem(face, f, e) / 10.0);
            z0 = std::min<double>(z0, s.DrawElem(face, f + 1, e) / 10.0);
            z1 = std::max<double>(z1, s.DrawElem(face, f + 1, e) / 10.0);
        }
    }
    if (x0 > x1) return {0, 0, width, height};
    const double margin = 20;
    double w = x1 - x0 + 2 * margin, h = z1 - z0 + 2 * margin;
    if (w / h < width / height)
        w = h * width / height;
    else
        h = w * height / width;
    return {(x0 + x1) / 2 - w / 2, (z0 + z1) / 2 - h / 2, w, h};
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
    messages.noshi = o.noshi;
    brak::App app(
        brak::Services{messages, console.launcher, console.desktop, console.clock, console.ui});
    const std::optional<std::string> program = tools::libraryProgramFolder("elevrender", o.program);
    if (!program) return 2;
    brak::setupStartupTables(app.s, *program);
    app.s.EnvSetting(1) = scratch->folder();
    app.s.FileName = o.args.name;
    brak::AppState work = app.s;
    brak::PassEnd end = brak::RituNew(app, work);
    if (end == brak::PassEnd::Done) end = brak::RituMake(app, work);
    for (const std::string& m : messages.lines) std::fprintf(stderr, "elevrender: %s\n", m.c_str());
    if (end == brak::PassEnd::NotLoaded) return fail("cannot load " + o.args.name);
    if (end != brak::PassEnd::Done) return 1;

    QImage all(2 * o.args.width, 2 * o.args.height, QImage::Format_RGB32);
    all.fill(Qt::white);
    QPainter painter(&all);
    for (int face = 1; face <= brak::kFaces; ++face) {
        brak::QImageCanvas canvas(o.args.width, o.args.height);
        canvas.cls();
        canvas.setScale(fittedScale(work, face, o.args.width, o.args.height));
        brak::drawElevationFace(work, canvas, face);
        const std::string stem = o.args.out + "face" + std::to_string(face);
        if (!tools::savePng(canvas.image(), stem + ".png"))
            return fail("cannot write " + stem + ".png");
        painter.drawImage((face - 1) % 2 * o.args.width, (face - 1) / 2 * o.args.height,
                          canvas.image());
        if (o.args.elements) {
            std::ofstream text(stem + ".txt", std::ios::binary);
            text << brak::faceElementsText(work, face);
            if (!text) return fail("cannot write " + stem + ".txt");
        }
    }
    painter.end();
    if (!tools::savePng(all, o.args.out + "faces.png"))
        return fail("cannot write " + o.args.out + "faces.png");
    return 0;
}
