// elevref_corpus OUTDIR [--program FOLDER] [--houses N] [--only Cnn|HOUSE] [--list]
// Enters every house of the corpus and the sample house HOUSE (or the first N) through the
// click road, saves it into a scratch folder, generates its elevation with and without ridge
// tiles and compares each face with the depth-buffer reference. Writes OUTDIR/Cnn-noshi-faceF.png
// (the reference shaded, the drawn lines in black, lines seen through a surface in red, missing
// outline edges boxed in blue, drawn wall edges and roof lines off every outline in orange) and
// prints one line a face and the totals. The fittings library is read from --program (by default
// the program folder, seeded from the build's resources when it has none). Exits with 1 when a face
// differs, 2 on a bad argument or without the fittings library.
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/files.h"
#include "elevation/elevation_generation.h"
#include "elevation/elevation_view.h"
#include "project/drawing_save.h"
#include "tools/common/house_corpus.h"
#include "tools/common/output_folder.h"
#include "tools/common/program_folder.h"
#include "tools/common/sample_house.h"
#include "tools/common/tool_args.h"
#include "tools/elevref/elevation_reference.h"

int main(int argc, char** argv) {
    std::string out, program;
    int limit = 1 << 20;
    std::string only;   // one house by name
    bool list = false;  // every difference with its place
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--program" && i + 1 < argc)
            program = vb::withTrailingSlash(argv[++i]);
        else if (a == "--houses" && i + 1 < argc)
            limit = std::atoi(argv[++i]);
        else if (a == "--only" && i + 1 < argc)
            only = argv[++i];
        else if (a == "--list")
            list = true;
        else if (out.empty() && a.rfind("--", 0) != 0)
            out = vb::withTrailingSlash(a);
        else
            out.clear(), i = argc;
    }
    if (out.empty()) {
        std::fprintf(
            stderr,
            "usage: elevref_corpus OUTDIR [--program FOLDER] [--houses N] [--only Cnn] [--list]\n");
        return 2;
    }
    if (!tools::makeOutputFolder(out)) {
        std::fprintf(stderr, "elevref_corpus: cannot make the folder %s\n", out.c_str());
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

    // The drawn segments the reference has nothing to compare with, by what they draw.
    static const char* const kWhat[] = {"other (valleys …)",
                                        "wall edge",
                                        "eave",
                                        "verge",
                                        "ridge",
                                        "hip",
                                        "board",
                                        "ridge tiles",
                                        "tile line",
                                        "end mark",
                                        "opening",
                                        "base line",
                                        "waist wall, bay box or band",
                                        "ground",
                                        "wall-side line"};
    std::map<std::string, int> unplaced;
    std::map<std::string, int> judgedAs;
    static const char* const kJudged[] = {"edge",      "board",     "ridge tiles",
                                          "end mark",  "roof face", "opening box",
                                          "base line", "ground",    "unplaced"};
    int houses = 0, faces = 0, segments = 0, compared = 0, through = 0, missing = 0, offEdge = 0,
        failed = 0;
    std::vector<tools::NamedHouse> all = tools::corpusAndSampleHouses(program, scratch);
    for (const tools::NamedHouse& h : all) {
        if (houses >= limit) break;
        if (!only.empty() && h.name != only) continue;
        ++houses;
        tools::BuilderServices svc;
        brak::App app(svc.services());
        if (!h.enterAndSave(app)) {
            std::printf("%s: not saved\n", h.name.c_str());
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
                std::printf("%s: the elevation stopped\n", h.name.c_str());
                ++failed;
                continue;
            }
            for (int face = 1; face <= brak::kFaces; ++face) {
                const elevref::Scene scene = elevref::buildScene(app.s, face);
                const elevref::DepthImage image = elevref::render(scene);
                const std::vector<elevref::Drawn> drawn = elevref::faceSegments(work, face, &lines);
                const elevref::FaceComparison c = elevref::compareFace(scene, image, drawn);
                ++faces;
                for (size_t n = 0; n < drawn.size(); ++n) {
                    ++judgedAs[kJudged[int(c.judged[n])]];
                    if (c.judged[n] == elevref::Judged::Unplaced)
                        ++unplaced[std::string(kWhat[int(drawn[n].line)]) +
                                   (drawn[n].kind == brak::kRituWindowLine ? " (fitting line)"
                                                                           : "")];
                }
                segments += c.segments;
                compared += c.compared;
                through += int(c.through.size());
                missing += int(c.missing.size());
                offEdge += int(c.offEdge.size());
                std::printf(
                    "%s %-8s face %d: %4d segments, %4d compared, %2zu through, %2zu missing, "
                    "%2zu off an edge\n",
                    h.name.c_str(), noshi ? "noshi" : "no-noshi", face, c.segments, c.compared,
                    c.through.size(), c.missing.size(), c.offEdge.size());
                if (list) {
                    auto show = [&](const char* what, const std::vector<elevref::Difference>& v) {
                        for (const elevref::Difference& d : v)
                            std::printf("    %s %.0f %.0f %.0f %.0f (%.1f mm)\n", what,
                                        d.x1 + c.shiftX, d.z1 + c.shiftZ, d.x2 + c.shiftX,
                                        d.z2 + c.shiftZ, d.paperMm);
                    };
                    show("through", c.through);
                    show("missing", c.missing);
                    show("off an edge", c.offEdge);
                    for (size_t n = 0; n < drawn.size(); ++n)
                        if (c.judged[n] == elevref::Judged::Unplaced)
                            std::printf("    not compared (%s) %.0f %.0f %.0f %.0f\n",
                                        kWhat[int(drawn[n].line)], drawn[n].x1, drawn[n].z1,
                                        drawn[n].x2, drawn[n].z2);
                }
                const std::string png = out + h.name + (noshi ? "-noshi" : "-plain") + "-face" +
                                        std::to_string(face) + ".png";
                tools::savePng(elevref::markedPicture(scene, image, drawn, c), png);
            }
        }
    }
    std::error_code ec;
    vb::fs::remove_all(scratch, ec);
    std::printf(
        "houses %d, faces %d, segments %d, compared %d, through %d, missing %d, off an edge %d, "
        "failed %d\n",
        houses, faces, segments, compared, through, missing, offEdge, failed);
    std::printf("compared as:");
    for (const auto& [what, n] : judgedAs) std::printf(" %s %d,", what.c_str(), n);
    std::printf("\nnot compared, by what they draw:");
    for (const auto& [what, n] : unplaced) std::printf(" %s %d,", what.c_str(), n);
    std::printf("\n");
    return (through || missing || offEdge || failed) ? 1 : 0;
}
