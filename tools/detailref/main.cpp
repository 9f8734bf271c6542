// detailref_corpus SETS LISTS [OUTDIR] [--only NAME] [--list] [--paper MM] [--window X0 Y0 X1 Y1]
//                  [--known FILE] [--shard K/N]
// Judges the detailed plans of the drawing sets saved in SETS (every NAME.M1 there, by name),
// each floor's lines read from the element list LISTS/NAME/floorF.txt that detailrender
// --elements writes (tools/regioncompare/dump.sh writes both for a build), against the reference
// made from the set as saved. The tool runs no code of the detailed plan's: what it judges comes
// from the program that draws it. Prints one line a floor (the lines judged, the length required
// and drawn of it, the pieces missing and extra) and the totals, by kind; --list prints every
// piece with its place. With OUTDIR, writes OUTDIR/NAME-floorF.png: the drawn lines in black,
// the missing pieces in red, the extra in blue (--window draws only that part of the floor, stored
// units). --paper sets the least length on paper at 1/50 of a piece judged (0.3 mm by default).
// --known FILE names the differences known (see readKnownDifferences): a floor then counts as
// differing where its differences are not exactly those listed, more or fewer, so that the list
// is mended as the drawing is. --shard K/N judges the K-th of every N sets (1 ≤ K ≤ N), for runs
// side by side. Exits with 1 when a floor differs or a set or list cannot be read, 2 on a bad
// argument.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/files.h"
#include "tools/common/output_folder.h"
#include "tools/common/tool_args.h"
#include "tools/detailref/detail_reference.h"

namespace {

// The drawn lines in black, the missing pieces in red and the extra in blue, all fitted to 2000
// pixels across.
QImage picture(const std::vector<detailref::DrawnLine>& lines, const detailref::FloorReport& r,
               const std::vector<double>& window) {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    auto take = [&](double ax, double ay, double bx, double by) {
        x0 = std::min({x0, ax, bx}), x1 = std::max({x1, ax, bx});
        y0 = std::min({y0, ay, by}), y1 = std::max({y1, ay, by});
    };
    for (const auto& l : lines) take(l.x1, l.y1, l.x2, l.y2);
    for (const auto* pieces : {&r.missing, &r.extra})
        for (const detailref::Piece& m : *pieces) take(m.x1, m.y1, m.x2, m.y2);
    if (window.size() == 4) x0 = window[0], y0 = window[1], x1 = window[2], y1 = window[3];
    if (x0 > x1) x0 = y0 = 0, x1 = y1 = 1;
    const double margin = window.size() == 4 ? 0 : 100, k = 2000 / (x1 - x0 + 2 * margin);
    QImage img(2000, std::max(1, int((y1 - y0 + 2 * margin) * k)), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    auto at = [&](double x, double y) {
        return QPointF((x - x0 + margin) * k, (y - y0 + margin) * k);
    };
    p.setPen(QPen(Qt::black, 0));
    for (const auto& l : lines) p.drawLine(at(l.x1, l.y1), at(l.x2, l.y2));
    for (const auto& [pieces, colour] :
         {std::pair{&r.missing, QColor(230, 0, 0)}, std::pair{&r.extra, QColor(0, 60, 255)}})
        for (const detailref::Piece& m : *pieces) {
            p.setPen(QPen(colour, 4));
            p.drawLine(at(m.x1, m.y1), at(m.x2, m.y2));
            p.setPen(QPen(colour, 1));
            p.drawEllipse(at((m.x1 + m.x2) / 2, (m.y1 + m.y2) / 2), 12, 12);
        }
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> folders;
    std::string only, knownFile;
    int shard = 1, shards = 1;
    bool list = false;
    std::vector<double> window;
    detailref::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else if (a == "--paper" && i + 1 < argc) {
            options.paperMm = std::atof(argv[++i]);
        } else if (a == "--window" && i + 4 < argc) {
            for (int k = 0; k < 4; ++k) window.push_back(std::atof(argv[++i]));
            if (window[2] <= window[0] || window[3] <= window[1]) window.clear();
        } else if (a == "--known" && i + 1 < argc) {
            knownFile = argv[++i];
        } else if (a == "--shard" && i + 1 < argc &&
                   std::sscanf(argv[i + 1], "%d/%d", &shard, &shards) == 2 && shards >= 1 &&
                   shard >= 1 && shard <= shards) {
            ++i;
        } else if (a == "--list") {
            list = true;
        } else if (folders.size() < 3 && a.rfind("--", 0) != 0) {
            folders.push_back(vb::withTrailingSlash(a));
        } else {
            folders.clear();
            break;
        }
    }
    if (folders.size() < 2) {
        std::fprintf(
            stderr,
            "usage: detailref_corpus SETS LISTS [OUTDIR] [--only NAME] [--list] [--paper MM] "
            "[--window X0 Y0 X1 Y1] [--known FILE] [--shard K/N]\n");
        return 2;
    }
    const std::string sets = folders[0], lists = folders[1],
                      out = folders.size() > 2 ? folders[2] : "";
    if (!out.empty() && !tools::makeOutputFolder(out)) {
        std::fprintf(stderr, "detailref_corpus: cannot make the folder %s\n", out.c_str());
        return 2;
    }
    std::map<std::string, int> known;
    if (!knownFile.empty()) {
        std::string error;
        const auto read = detailref::readKnownDifferences(knownFile, &error);
        if (!read) {
            std::fprintf(stderr, "detailref_corpus: %s\n", error.c_str());
            return 2;
        }
        known = *read;
    }
    // The sets: every NAME.M1 in SETS.
    std::vector<std::string> names;
    std::error_code ec;
    for (vb::fs::directory_iterator it(sets, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".M1") names.push_back(it->path().stem().string());
    if (ec || names.empty()) {
        std::fprintf(stderr, "detailref_corpus: no drawing set in %s\n", sets.c_str());
        return 2;
    }
    std::sort(names.begin(), names.end());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qapp(argc, argv);

    int houses = 0, floors = 0, lines = 0, bayLines = 0, dirty = 0, failed = 0, missing = 0,
        extra = 0;
    double required = 0, covered = 0;
    std::map<std::string, int> byWhat;
    std::map<std::string, std::pair<double, double>> requiredByWhat;
    for (size_t index = 0; index < names.size(); ++index) {
        const std::string& name = names[index];
        if ((!only.empty() && name != only) || int(index) % shards != shard - 1) continue;
        ++houses;
        // The reference reads the set as it was saved.
        const std::optional<brak::AppState> stored = detailref::storedPlan(sets, name);
        if (!stored) {
            std::printf("%s: the saved set does not read\n", name.c_str());
            ++failed;
            continue;
        }
        const brak::AppState& plan = *stored;
        for (int f = 1; f <= std::clamp<int>(plan.PlanSetting(9), 1, brak::kFloors); ++f) {
            const std::string listPath = lists + name + "/floor" + std::to_string(f) + ".txt";
            const std::optional<std::vector<detailref::Element>> elements =
                detailref::readElementList(listPath);
            if (!elements) {
                std::printf("%s floor %d: no element list %s\n", name.c_str(), f, listPath.c_str());
                ++failed;
                continue;
            }
            const std::vector<detailref::DrawnLine> drawn = detailref::linesOf(*elements);
            if (drawn.empty()) continue;
            const detailref::FloorReport r =
                detailref::compareFloor(plan, f, drawn, detailref::arcsOf(*elements), options);
            ++floors;
            lines += r.lines;
            bayLines += r.bayLines;
            required += r.requiredMm;
            covered += r.coveredMm;
            for (const auto& [what, mm] : r.requiredByWhat) {
                requiredByWhat[what].first += mm.first;
                requiredByWhat[what].second += mm.second;
            }
            missing += int(r.missing.size());
            extra += int(r.extra.size());
            // Against the list of known differences: exactly those, no more and no fewer.
            const std::string key = name + " " + std::to_string(f) + " ";
            std::map<std::string, int> expected;
            for (auto it = known.lower_bound(key);
                 it != known.end() && it->first.rfind(key, 0) == 0; ++it)
                expected[it->first.substr(key.size())] = it->second;
            const std::map<std::string, int> found = detailref::tally(r);
            const bool asKnown = knownFile.empty() ? r.clean() : found == expected;
            dirty += !asKnown;
            std::printf(
                "%-6s floor %d: %5d lines (%4d in bays), %7.0f mm required, %5.1f %% drawn, "
                "%3zu missing, %3zu extra%s\n",
                name.c_str(), f, r.lines, r.bayLines, r.requiredMm,
                r.requiredMm > 0 ? 100 * r.coveredMm / r.requiredMm : 100.0, r.missing.size(),
                r.extra.size(),
                knownFile.empty() ? ""
                : !asKnown        ? " (NOT AS KNOWN)"
                : r.clean()       ? ""
                                  : " (as known)");
            if (!asKnown && !knownFile.empty()) {
                std::map<std::string, int> kinds = expected;
                for (const auto& [what, n] : found) kinds[what] += 0;
                for (const auto& [what, n] : kinds) {
                    const int was = expected.count(what) ? expected.at(what) : 0;
                    const int now = found.count(what) ? found.at(what) : 0;
                    if (was != now) std::printf("    %s: %d, known %d\n", what.c_str(), now, was);
                }
            }
            for (const auto* pieces : {&r.missing, &r.extra})
                for (const detailref::Piece& p : *pieces) {
                    ++byWhat[(pieces == &r.missing ? "missing " : "extra ") + p.what];
                    if (list)
                        std::printf("    %s %s %.0f %.0f %.0f %.0f (%.2f mm)\n",
                                    pieces == &r.missing ? "missing" : "extra", p.what.c_str(),
                                    p.x1, p.y1, p.x2, p.y2, p.paperMm);
                }
            if (!out.empty() && !tools::savePng(picture(drawn, r, window),
                                                out + name + "-floor" + std::to_string(f) + ".png"))
                std::fprintf(stderr, "detailref_corpus: cannot write %s-floor%d.png\n",
                             name.c_str(), f);
        }
    }
    std::printf(
        "houses %d, floors %d, lines %d, %.0f mm required, %.2f %% drawn, %d missing, %d "
        "extra, %d floors differ, %d failed\n",
        houses, floors, lines, required, required > 0 ? 100 * covered / required : 100.0, missing,
        extra, dirty, failed);
    std::printf("  %d of the lines in bay windows\n", bayLines);
    for (const auto& [what, mm] : requiredByWhat)
        std::printf("  required %s: %.0f mm, %.2f %% drawn\n", what.c_str(), mm.first,
                    mm.first > 0 ? 100 * mm.second / mm.first : 100.0);
    for (const auto& [what, n] : byWhat) std::printf("  %4d %s\n", n, what.c_str());
    return dirty || failed ? 1 : 0;
}
