// elevref_corpus OUTDIR [--program FOLDER] [--houses N]
// Enters every house of the corpus (or the first N) through the click road, saves it into a
// scratch folder, generates its elevation with and without ridge tiles and compares each face
// with the depth-buffer reference. Writes OUTDIR/Cnn-noshi-faceF.png (the reference shaded,
// the drawn lines in black, lines seen through a surface in red, missing outline edges boxed in
// blue, drawn wall edges and roof lines off every outline in orange) and prints one line a face
// and the totals. The fittings library is read from --program (by default the program folder,
// seeded from the build's resources when it has none). Exits with 1 when a face differs, 2 on a
// bad argument or without the fittings library.
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "common/files.h"
#include "elevation/elevation_generation.h"
#include "project/drawing_save.h"
#include "tools/common/house_corpus.h"
#include "tools/common/program_folder.h"
#include "tools/common/tool_args.h"
#include "tools/elevref/elevation_reference.h"

int main(int argc, char** argv) {
    std::string out, program;
    int limit = 1 << 20;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--program" && i + 1 < argc)
            program = vb::withTrailingSlash(argv[++i]);
        else if (a == "--houses" && i + 1 < argc)
            limit = std::atoi(argv[++i]);
        else if (out.empty() && a.rfind("--", 0) != 0)
            out = vb::withTrailingSlash(a);
        else
            out.clear(), i = argc;
    }
    std::error_code ec;
    if (out.empty() || !vb::fs::is_directory(out, ec)) {
        std::fprintf(stderr, "usage: elevref_corpus OUTDIR [--program FOLDER] [--houses N]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qapp(argc, argv);
    const std::optional<std::string> folder =
        tools::libraryProgramFolder("elevref_corpus", program);
    if (!folder) return 2;
    program = *folder;
    std::string tmpl = (vb::fs::temp_directory_path() / "elevref-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 2;
    const std::string scratch = vb::withTrailingSlash(tmpl);

    int houses = 0, faces = 0, segments = 0, compared = 0, through = 0, missing = 0, offEdge = 0,
        failed = 0;
    for (const tools::CorpusHouse& h : tools::corpusHouses()) {
        if (houses >= limit) break;
        ++houses;
        tools::BuilderServices svc;
        brak::App app(svc.services());
        if (!tools::enterAndSaveCorpusHouse(app, program, scratch, h)) {
            std::printf("%s: not saved\n", h.name().c_str());
            ++failed;
            continue;
        }
        for (bool noshi : {true, false}) {
            svc.messages.noshi = noshi;
            brak::AppState work = app.s;
            brak::FaceLines lines;
            brak::PassEnd end = brak::RituNew(app, work);
            if (end == brak::PassEnd::Done) end = brak::RituMake(app, work, {}, &lines);
            if (end != brak::PassEnd::Done) {
                std::printf("%s: the elevation stopped\n", h.name().c_str());
                ++failed;
                continue;
            }
            for (int face = 1; face <= brak::kFaces; ++face) {
                const elevref::Scene scene = elevref::buildScene(app.s, face);
                const elevref::DepthImage image = elevref::render(scene);
                const std::vector<elevref::Drawn> drawn = elevref::faceSegments(work, face, &lines);
                const elevref::FaceComparison c = elevref::compareFace(scene, image, drawn);
                ++faces;
                segments += c.segments;
                compared += c.compared;
                through += int(c.through.size());
                missing += int(c.missing.size());
                offEdge += int(c.offEdge.size());
                std::printf(
                    "%s %-8s face %d: %4d segments, %4d compared, %2zu through, %2zu missing, "
                    "%2zu off an edge\n",
                    h.name().c_str(), noshi ? "noshi" : "no-noshi", face, c.segments, c.compared,
                    c.through.size(), c.missing.size(), c.offEdge.size());
                const std::string png = out + h.name() + (noshi ? "-noshi" : "-plain") + "-face" +
                                        std::to_string(face) + ".png";
                tools::savePng(elevref::markedPicture(scene, image, drawn, c), png);
            }
        }
    }
    vb::fs::remove_all(scratch, ec);
    std::printf(
        "houses %d, faces %d, segments %d, compared %d, through %d, missing %d, off an edge %d, "
        "failed %d\n",
        houses, faces, segments, compared, through, missing, offEdge, failed);
    return (through || missing || offEdge || failed) ? 1 : 0;
}
