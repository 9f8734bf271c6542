// elevref_corpus OUTDIR [--program FOLDER] [--houses N] [--only Cnn|HOUSE] [--list] [--known FILE]
// Enters every house of the corpus and the sample house HOUSE (or the first N) through the
// click road, saves it into a scratch folder, generates its elevation with and without ridge
// tiles and compares each face, as plain segments, with the depth-buffer reference. Writes
// OUTDIR/Cnn-noshi-faceF.png (the reference shaded, the drawn lines in black, lines seen through
// a surface in red, missing outline edges boxed in blue, drawn edges off every outline in orange,
// drawn lines on nothing of the model in magenta) and prints one line a face and the totals:
// the drawn lines by what the reference finds them to draw, and the differences. The fittings
// library is read from --program (by default the program folder, seeded from the build's resources
// when it has none). With --known, the faces FILE lists (the elevation's known faults) may differ
// up to the counts it gives. Exits with 1 when a face differs more, 2 on a bad argument, an
// unreadable list or without the fittings library.
#include <QGuiApplication>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/files.h"
#include "elevation/elevation_generation.h"
#include "project/drawing_save.h"
#include "tools/common/house_corpus.h"
#include "tools/common/output_folder.h"
#include "tools/common/program_folder.h"
#include "tools/common/sample_house.h"
#include "tools/common/tool_args.h"
#include "tools/elevref/elevation_reference.h"

namespace {

// The differences a face may have: lines drawn through, edges missing, edges off an outline,
// lines on nothing.
using Allowed = std::array<int, 4>;

// The known faults' list: "house face both|noshi|plain through missing off nothing reason"
// lines, '#' lines and blank lines skipped; keys "house face noshi|plain". Nothing on a line
// it cannot read.
std::optional<std::map<std::string, Allowed>> readKnown(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::map<std::string, Allowed> known;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        char house[32], ridge[8];
        int face = 0;
        Allowed a{};
        if (std::sscanf(line.c_str(), "%31s %d %7s %d %d %d %d", house, &face, ridge, &a[0], &a[1],
                        &a[2], &a[3]) != 7)
            return std::nullopt;
        const std::string r = ridge;
        if (r != "both" && r != "noshi" && r != "plain") return std::nullopt;
        for (const char* k : {"noshi", "plain"})
            if (r == "both" || r == k)
                known[std::string(house) + " " + std::to_string(face) + " " + k] = a;
    }
    return known;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, program, knownPath;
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
        else if (a == "--known" && i + 1 < argc)
            knownPath = argv[++i];
        else if (out.empty() && a.rfind("--", 0) != 0)
            out = vb::withTrailingSlash(a);
        else
            out.clear(), i = argc;
    }
    if (out.empty()) {
        std::fprintf(
            stderr,
            "usage: elevref_corpus OUTDIR [--program FOLDER] [--houses N] [--only Cnn] [--list] "
            "[--known FILE]\n");
        return 2;
    }
    std::map<std::string, Allowed> known;
    if (!knownPath.empty()) {
        const auto read = readKnown(knownPath);
        if (!read) {
            std::fprintf(stderr, "elevref_corpus: cannot read the list %s\n", knownPath.c_str());
            return 2;
        }
        known = *read;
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

    std::map<std::string, int> judgedAs;
    static const char* const kJudged[] = {"edge",      "board",     "ridge tiles",
                                          "end mark",  "roof face", "opening box",
                                          "base line", "ground",    "unplaced"};
    int houses = 0, faces = 0, segments = 0, compared = 0, through = 0, missing = 0, offEdge = 0,
        extra = 0, failed = 0, beyond = 0, knownFaces = 0;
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
        // The reference is made from the plan and roof tables alone, so one scene and depth
        // image of each face serve the elevations with and without ridge tiles.
        std::vector<elevref::Scene> scenes;
        std::vector<elevref::DepthImage> images;
        for (int face = 1; face <= elevref::kFaces; ++face) {
            scenes.push_back(elevref::buildScene(app.s, face));
            images.push_back(elevref::render(scenes.back()));
        }
        for (bool noshi : {true, false}) {
            svc.messages.noshi = noshi;
            brak::AppState work = app.s;
            brak::PassEnd end = brak::RituNew(app, work);
            if (end == brak::PassEnd::Done) end = brak::RituMake(app, work);
            if (end != brak::PassEnd::Done) {
                std::printf("%s: the elevation stopped\n", h.name.c_str());
                ++failed;
                continue;
            }
            for (int face = 1; face <= elevref::kFaces; ++face) {
                const elevref::Scene& scene = scenes[size_t(face - 1)];
                const elevref::DepthImage& image = images[size_t(face - 1)];
                const std::vector<elevref::Drawn> drawn = elevref::faceSegments(work, face);
                const elevref::FaceComparison c = elevref::compareFace(scene, image, drawn);
                ++faces;
                for (size_t n = 0; n < drawn.size(); ++n) ++judgedAs[kJudged[int(c.judged[n])]];
                segments += c.segments;
                compared += c.compared;
                through += int(c.through.size());
                missing += int(c.missing.size());
                offEdge += int(c.offEdge.size());
                extra += int(c.extra.size());
                const Allowed found{int(c.through.size()), int(c.missing.size()),
                                    int(c.offEdge.size()), int(c.extra.size())};
                const auto k = known.find(h.name + " " + std::to_string(face) + " " +
                                          (noshi ? "noshi" : "plain"));
                const Allowed allowed = k == known.end() ? Allowed{} : k->second;
                bool over = false;
                for (size_t i = 0; i < found.size(); ++i) over = over || found[i] > allowed[i];
                beyond += over;
                knownFaces += k != known.end() && found != Allowed{};
                std::printf(
                    "%s %-8s face %d: %4d segments, %4d compared, %2zu through, %2zu missing, "
                    "%2zu off an edge, %2zu on nothing\n",
                    h.name.c_str(), noshi ? "noshi" : "no-noshi", face, c.segments, c.compared,
                    c.through.size(), c.missing.size(), c.offEdge.size(), c.extra.size());
                if (list) {
                    std::printf(
                        "    (the generated face lies %.0f across, %.0f down from the "
                        "reference's)\n",
                        c.shiftX, c.shiftZ);
                    auto show = [&](const char* what, const std::vector<elevref::Difference>& v) {
                        for (const elevref::Difference& d : v)
                            std::printf("    %s %.0f %.0f %.0f %.0f (%.1f mm)\n", what,
                                        d.x1 + c.shiftX, d.z1 + c.shiftZ, d.x2 + c.shiftX,
                                        d.z2 + c.shiftZ, d.paperMm);
                    };
                    show("through", c.through);
                    show("missing", c.missing);
                    show("off an edge", c.offEdge);
                    show("on nothing", c.extra);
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
        "on nothing %d, failed %d; faces differing beyond the known faults %d, known faults seen "
        "%d\n",
        houses, faces, segments, compared, through, missing, offEdge, extra, failed, beyond,
        knownFaces);
    std::printf("judged as:");
    for (const auto& [what, n] : judgedAs) std::printf(" %s %d,", what.c_str(), n);
    std::printf("\n");
    return (beyond || failed) ? 1 : 0;
}
