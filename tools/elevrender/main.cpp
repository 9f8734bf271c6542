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
#include <QPainter>

#include <algorithm>
#include <fstream>
#include <string>

#include "common/files.h"
#include "core/qimage_canvas.h"
#include "elevation/elevation_generation.h"
#include "elevation/elevation_view.h"
#include "tools/common/program_folder.h"
#include "tools/common/set_render.h"

namespace {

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
    return tools::fittedBox(x0, x1, z0, z1, 20, width, height);
}

tools::DerivationEnd generate(brak::App& app, brak::AppState& work) {
    brak::PassEnd end = brak::RituNew(app, work);
    if (end == brak::PassEnd::Done) end = brak::RituMake(app, work);
    return end == brak::PassEnd::Done        ? tools::DerivationEnd::Done
           : end == brak::PassEnd::NotLoaded ? tools::DerivationEnd::NotLoaded
                                             : tools::DerivationEnd::EndedEarly;
}

int render(const brak::AppState& work, const tools::SetRenderArgs& args) {
    auto fail = [](const std::string& line) { return tools::toolFailure("elevrender", line); };
    QImage all(2 * args.width, 2 * args.height, QImage::Format_RGB32);
    all.fill(Qt::white);
    QPainter painter(&all);
    for (int face = 1; face <= brak::kFaces; ++face) {
        brak::QImageCanvas canvas(args.width, args.height);
        canvas.cls();
        canvas.setScale(fittedScale(work, face, args.width, args.height));
        brak::drawElevationFace(work, canvas, face);
        const std::string stem = args.out + "face" + std::to_string(face);
        if (!tools::savePng(canvas.image(), stem + ".png"))
            return fail("cannot write " + stem + ".png");
        painter.drawImage((face - 1) % 2 * args.width, (face - 1) / 2 * args.height,
                          canvas.image());
        if (args.elements) {
            std::ofstream text(stem + ".txt", std::ios::binary);
            text << brak::faceElementsText(work, face);
            if (!text) return fail("cannot write " + stem + ".txt");
        }
    }
    painter.end();
    if (!tools::savePng(all, args.out + "faces.png"))
        return fail("cannot write " + args.out + "faces.png");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return tools::runSetRender(
        argc, argv,
        {"elevrender",
         "usage: elevrender FOLDER NAME OUTDIR [--noshi yes|no] [--program FOLDER] [--elements] "
         "[--size WxH]",
         800,
         520,
         4096,
         {{"--noshi", true}, {"--program", false}},
         "立面図新規作成の屋根確認",
         "--noshi",
         true,
         [](const tools::SetRenderArgs& args, const tools::ScratchSet&) {
             const auto given = args.own.find("--program");
             return tools::libraryProgramFolder(
                 "elevrender", given == args.own.end() ? "" : vb::withTrailingSlash(given->second));
         },
         generate,
         render});
}
