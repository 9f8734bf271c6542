// The ends of the walls in the plot and in the DXF export, counted on the sample house and on
// the corpus houses CI runs: every end of a line on a face of a wall or an opening must lie on
// another drawn line (a face running on, a jamb, a cap, a column's outline). The counter reads
// the figures the plot renderer and the export generator draw, not their golden files. And
// where the accessories of openings stand (rain-shutter pockets, grilles) in the plan view, the
// plot, the export and the detailed plan of a small house entered through the click road.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/opening_accessory.h"
#include "core/recording_canvas.h"
#include "core/view.h"
#include "core/wall_openings.h"
#include "detail/detail_creation.h"
#include "detail/element_table.h"
#include "output/renderers/dxf_dum_plan.h"
#include "output/renderers/plan_plot.h"
#include "output/runs/dxf_export_run.h"
#include "output/runs/sheet_layout.h"
#include "output/sinks/drawing_figures.h"
#include "output/sinks/dxf_dum.h"
#include "output/sinks/plot_placement.h"
#include "plan/floor_edit.h"
#include "plan/tategu_palette.h"
#include "plan_lines.h"
#include "project/drawing_load.h"
#include "project/drawing_save.h"
#include "render/shapes.h"
#include "schedules/finish_areas.h"
#include "support/symbol_library_builder.h"
#include "tools/common/house_corpus.h"

using namespace brak;

namespace {

using namespace plan_lines;

// Canvas units (about 2 mm of the house, a fiftieth of a millimetre on paper at 1/100): the
// stored tenths the hollow outlines round to stay within it.
constexpr double kEps = 0.1;

// Whether (x, y) lies in the box a column of floor f stands in (a round one by its square),
// whose outline, drawn as lines or arcs, closes what ends in it.
bool standsInColumn(const AppState& s, int f, double x, double y) {
    const double h = 48.0 / s.ModuleMm * s.PlanSetting(8);
    for (int e = 1; e < s.PlanElemNext(1, f); ++e) {
        const int kind = s.PlanElem(5, f, e) % 100;
        const double cx = s.PlanElem(1, f, e) / 10.0, cy = s.PlanElem(2, f, e) / 10.0;
        double bx = 0, by = 0;
        if (kind == 3 || kind == 9 || kind == 10)
            bx = by = h * std::sqrt(2.0);
        else if (kind >= 12 && kind <= 17)
            bx = s.PlanElem(6, f, e) * 48.0 / s.ModuleMm,
            by = kind == 15 || kind == 17 ? bx : s.PlanElem(7, f, e) * 48.0 / s.ModuleMm;
        if (bx > 0 && std::abs(x - cx) <= bx + kEps && std::abs(y - cy) <= by + kEps) return true;
    }
    return false;
}

// What the counter found on one drawing: the open ends of face lines, and the places (band end
// points) they belong to.
struct Open {
    int ends = 0;
    std::set<std::pair<int, int>> places;
};

// The open ends of the lines that lie on a face of a wall (bay-window walls aside) or of an
// opening drawn with faces, among `lines` of floor f.
Open openEnds(const AppState& s, int f, const std::vector<Line>& lines) {
    const double h = 48.0 / s.ModuleMm * s.PlanSetting(8);
    Open open;
    // Columns close what ends in them.
    auto inColumn = [&](double x, double y) { return standsInColumn(s, f, x, y); };
    std::vector<bool> checked(lines.size(), false);
    for (int e = 1; e < s.PlanElemNext(1, f); ++e) {
        const int code = s.PlanElem(5, f, e), kind = code % 100;
        const bool band = (kind == 1 && !isBayWindowVariant(code)) || kind == 2 || kind == 4 ||
                          kind == 5 || kind == 6 || kind == 8 || kind == 11;
        if (!band) continue;
        const double sx = s.PlanElem(1, f, e) / 10.0, sy = s.PlanElem(2, f, e) / 10.0;
        const double ex = s.PlanElem(3, f, e) / 10.0, ey = s.PlanElem(4, f, e) / 10.0;
        const double len = std::hypot(ex - sx, ey - sy);
        if (len == 0) continue;
        const double ux = (ex - sx) / len, uy = (ey - sy) / len;
        auto along = [&](double x, double y) { return (x - sx) * ux + (y - sy) * uy; };
        auto across = [&](double x, double y) { return -(x - sx) * uy + (y - sy) * ux; };
        for (size_t i = 0; i < lines.size(); ++i) {
            if (checked[i]) continue;
            const Line& l = lines[i];
            if (std::hypot(l.x2 - l.x1, l.y2 - l.y1) < kEps) continue;
            const double a1 = across(l.x1, l.y1), a2 = across(l.x2, l.y2);
            const bool face = (std::abs(a1 - h) < kEps && std::abs(a2 - h) < kEps) ||
                              (std::abs(a1 + h) < kEps && std::abs(a2 + h) < kEps);
            const double u1 = along(l.x1, l.y1), u2 = along(l.x2, l.y2);
            if (!face || std::max(u1, u2) < -h - kEps || std::min(u1, u2) > len + h + kEps)
                continue;
            checked[i] = true;
            for (int end = 0; end < 2; ++end) {
                const double px = end == 0 ? l.x1 : l.x2, py = end == 0 ? l.y1 : l.y2;
                bool met = inColumn(px, py);
                for (size_t j = 0; j < lines.size() && !met; ++j)
                    met = j != i && toSegment(px, py, lines[j]) < kEps;
                if (met) continue;
                ++open.ends;
                const bool nearStart = std::abs(along(px, py)) < std::abs(along(px, py) - len);
                open.places.insert({int(s.PlanElem(nearStart ? 1 : 3, f, e)),
                                    int(s.PlanElem(nearStart ? 2 : 4, f, e))});
            }
        }
    }
    return open;
}

// The lines of floor f in the plot, in wall style `style`, drawn from a copy of the set with its
// walls as drawn, as the output window hands it over.
LineSink plotLines(App& app, int f, int style) {
    AppState copy = app.s;
    layWallsAsDrawn(copy);
    LineSink sink;
    EXPECT_TRUE(plotInto(app, copy, f, style, sink));
    return sink;
}

// The line records of floor f in the export (from such a copy), back in plan coordinates; only
// the dotted ones with `dotted`.
std::vector<Line> exportLines(App& app, int f, int style, bool dotted = false) {
    AppState copy = app.s;
    layWallsAsDrawn(copy);
    std::vector<Line> lines;
    EXPECT_TRUE(exportInto(app, copy, f, style, lines, dotted));
    return lines;
}

// The counts of one house, per output and style, all floors together.
struct Counts {
    int plotPlaces = 0, plotEnds = 0, dxfPlaces = 0, dxfEnds = 0;
};
Counts countHouse(App& app, int style) {
    Counts c;
    for (int f = 1; f <= app.s.PlanSetting(9); ++f) {
        const Open plot = openEnds(app.s, f, plotLines(app, f, style).lines);
        const Open dxf = openEnds(app.s, f, exportLines(app, f, style));
        c.plotPlaces += int(plot.places.size());
        c.plotEnds += plot.ends;
        c.dxfPlaces += int(dxf.places.size());
        c.dxfEnds += dxf.ends;
    }
    return c;
}

// Whether (x, y) lies in the quadrilateral q (its edges included).
bool inQuad(const std::array<float, 8>& q, double x, double y) {
    int sign = 0;
    for (int k = 0; k < 4; ++k) {
        const double ax = q[size_t(2 * k)], ay = q[size_t(2 * k + 1)];
        const double bx = q[size_t(2 * ((k + 1) % 4))], by = q[size_t(2 * ((k + 1) % 4) + 1)];
        const double len = std::hypot(bx - ax, by - ay);
        if (len == 0) continue;
        const double cross = ((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / len;
        if (std::abs(cross) < kEps) continue;
        const int sg = cross > 0 ? 1 : -1;
        if (sign != 0 && sg != sign) return false;
        sign = sg;
    }
    return true;
}

// The points of every wall's axis, a canvas unit apart and at both end points, that no filled
// quadrilateral of the plot covers in the filled style, outside the openings and columns.
int unfilledPoints(App& app) {
    int unfilled = 0;
    for (int f = 1; f <= app.s.PlanSetting(9); ++f) {
        const LineSink sink = plotLines(app, f, 3);
        AppState drawn = app.s;
        layWallsAsDrawn(drawn);
        // Where an opening lies, its own figure is drawn, not a filled wall.
        const double h = 48.0 / drawn.ModuleMm * drawn.PlanSetting(8);
        auto inOpening = [&](double x, double y) {
            for (int o = 1; o < drawn.PlanElemNext(1, f); ++o) {
                const int kind = drawn.PlanElem(5, f, o) % 100;
                if (kind != 2 && (kind < 4 || kind > 8) && kind != 11) continue;
                const double ax = drawn.PlanElem(1, f, o) / 10.0,
                             ay = drawn.PlanElem(2, f, o) / 10.0;
                const double bx = drawn.PlanElem(3, f, o) / 10.0,
                             by = drawn.PlanElem(4, f, o) / 10.0;
                const double l = std::hypot(bx - ax, by - ay);
                if (l == 0) continue;
                const double u = ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / l;
                const double v = (-(x - ax) * (by - ay) + (y - ay) * (bx - ax)) / l;
                if (u > kEps && u < l - kEps && std::abs(v) < h + kEps) return true;
            }
            return false;
        };
        for (int e = 1; e < drawn.PlanElemNext(1, f); ++e) {
            const int code = drawn.PlanElem(5, f, e);
            if (code % 100 != 1 || isBayWindowVariant(code)) continue;
            const double sx = drawn.PlanElem(1, f, e) / 10.0, sy = drawn.PlanElem(2, f, e) / 10.0;
            const double ex = drawn.PlanElem(3, f, e) / 10.0, ey = drawn.PlanElem(4, f, e) / 10.0;
            const double len = std::hypot(ex - sx, ey - sy);
            for (double t = 0; t <= len; t = t + 1 > len && t < len ? len : t + 1) {
                const double x = sx + (ex - sx) * t / len, y = sy + (ey - sy) * t / len;
                bool covered = inOpening(x, y) || standsInColumn(drawn, f, x, y);
                for (const auto& q : sink.fills) covered = covered || inQuad(q, x, y);
                unfilled += !covered;
            }
        }
    }
    return unfilled;
}

void expectClosed(App& app, const std::string& name) {
    for (int style : {1, 2, 3}) {
        const Counts c = countHouse(app, style);
        EXPECT_EQ(c.plotEnds, 0) << name << " style " << style << ": " << c.plotPlaces
                                 << " places in the plot";
        EXPECT_EQ(c.dxfEnds, 0) << name << " style " << style << ": " << c.dxfPlaces
                                << " places in the export";
    }
    EXPECT_EQ(unfilledPoints(app), 0) << name << ": the filled walls leave a gap";
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The sample house as its stored set holds it.
struct SampleHouse {
    tools::BuilderServices svc;
    App app{svc.services()};
    testing_support::Folder data, program;
    SampleHouse() {
        startGui();
        tools::startSet(app.s, program.path, data.path, "HOUSE", 2);
        SetFileBytes files;
        for (const char* ext : {".M1", ".M2", ".CGK"})
            files[ext] = slurp(std::string(SUITE_TEST_DATA) + "/house/HOUSE" + ext);
        EXPECT_TRUE(decodeSetFiles(app.s, 0, files));
    }
};

}  // namespace

TEST(WallEnds, TheSampleHouseHasNoOpenWallEndInThePlotOrTheExport) {
    SampleHouse house;
    expectClosed(house.app, "HOUSE");
}

TEST(WallEnds, AtAColumnEveryLineStopsHalfAThicknessShortOfTheEnd) {
    // The sample house with a column entered at every end of a wall or an opening.
    SampleHouse house;
    AppState& s = house.app.s;
    {
        tools::HouseBuilder b(house.app);
        b.useHalfSteps();
        for (int f = 1; f <= 2; ++f) {
            std::set<std::pair<int, int>> ends, columns;
            for (int e = 1; e < s.PlanElemNext(1, f); ++e) {
                const int kind = s.PlanElem(5, f, e) % 100;
                if (kind == 3) columns.insert({s.PlanElem(1, f, e), s.PlanElem(2, f, e)});
                if (kind != 1 && kind != 2 && kind != 4 && kind != 5 && kind != 6 && kind != 7 &&
                    kind != 11)
                    continue;
                ends.insert({s.PlanElem(1, f, e), s.PlanElem(2, f, e)});
                ends.insert({s.PlanElem(3, f, e), s.PlanElem(4, f, e)});
            }
            b.planMode(f);
            for (const auto& [x, y] : ends)
                if (!columns.count({x, y}))
                    b.column(0, tools::GridPoint{int((x / 10.0 - kWholeLeft) / 24),
                                                 int((y / 10.0 - kWholeTop) / 24)});
        }
    }
    const double h = 48.0 / s.ModuleMm * s.PlanSetting(8);
    AppState drawn = s;
    layWallsAsDrawn(drawn);
    for (int f = 1; f <= 2; ++f) {
        const std::vector<Line> plot = plotLines(house.app, f, 1).lines;
        const std::vector<Line> dxf = exportLines(house.app, f, 1);
        // No line on a face of a wall or an opening reaches into the column squares at its
        // ends, and each face runs from h after its start to h before its end.
        int faces = 0;
        for (int e = 1; e < drawn.PlanElemNext(1, f); ++e) {
            const int kind = drawn.PlanElem(5, f, e) % 100;
            if (kind != 1 && kind != 4 && kind != 5 && kind != 6 && kind != 11) continue;
            const double sx = drawn.PlanElem(1, f, e) / 10.0, sy = drawn.PlanElem(2, f, e) / 10.0;
            const double ex = drawn.PlanElem(3, f, e) / 10.0, ey = drawn.PlanElem(4, f, e) / 10.0;
            const double len = std::hypot(ex - sx, ey - sy), ux = (ex - sx) / len,
                         uy = (ey - sy) / len;
            for (const std::vector<Line>* lines : {&plot, &dxf}) {
                int whole = 0;
                for (const Line& l : *lines) {
                    const double a1 = -(l.x1 - sx) * uy + (l.y1 - sy) * ux;
                    const double a2 = -(l.x2 - sx) * uy + (l.y2 - sy) * ux;
                    const double u1 = (l.x1 - sx) * ux + (l.y1 - sy) * uy;
                    const double u2 = (l.x2 - sx) * ux + (l.y2 - sy) * uy;
                    const double lo = std::min(u1, u2), hi = std::max(u1, u2);
                    if (std::abs(std::abs(a1) - h) > 1e-3 || std::abs(a1 - a2) > 1e-3 ||
                        hi - lo < 1e-3 || hi < h + 1e-3 || lo > len - h - 1e-3)
                        continue;  // the columns' own sides
                    EXPECT_GT(lo, h - 1e-3) << "floor " << f << " element " << e;
                    EXPECT_LT(hi, len - h + 1e-3) << "floor " << f << " element " << e;
                    whole += std::abs(lo - h) < 1e-3 && std::abs(hi - len + h) < 1e-3;
                }
                EXPECT_EQ(whole, 2) << "floor " << f << " element " << e;
                faces += whole;
            }
        }
        EXPECT_GT(faces, 150);
    }
}

TEST(WallEnds, TheCorpusHousesHaveNoOpenWallEndInThePlotOrTheExport) {
    startGui();
    for (int n : {5, 19, 36, 41}) {
        const tools::CorpusHouse h = tools::corpusHouse(n);
        testing_support::Folder data, program;
        tools::BuilderServices svc;
        App app(svc.services());
        tools::startSet(app.s, program.path, data.path, h.name(), h.floors);
        app.s.ModuleMm = h.module;
        app.s.PlanSetting(10) = h.module;
        {
            tools::HouseBuilder b(app);
            tools::enterCorpusHouse(b, h);
        }
        expectClosed(app, h.name());
    }
}

namespace {

// A one-storey 和室 of 12 × 8 modules entered through the click road: the south wall in
// three pieces with a window picked west to east (x 2–4) and one picked east to west (x 8–6),
// both with 左雨戸; the west wall picked top to bottom with a 掃き出し (y 2–4) with 網戸 and
// 左雨戸; and on the east wall a WC window with its grille (y 4–6). The north-west corner at
// node (20, 10).
struct AccessoryHouse {
    testing_support::Folder data, program;
    tools::BuilderServices svc;
    App app{svc.services()};
    AccessoryHouse() {
        startGui();
        tools::startSet(app.s, program.path, data.path, "ACC", 1);
        auto at = [](int x, int y) { return tools::GridPoint{20 + x, 10 + y}; };
        tools::HouseBuilder b(app);
        b.planMode(1);
        b.wall(0, at(0, 0), at(12, 0));
        b.wall(0, at(12, 0), at(12, 4));
        b.slidingDoor(0, at(12, 4), at(12, 6));
        b.wall(0, at(12, 6), at(12, 8));
        b.wall(0, at(0, 8), at(2, 8));
        b.slidingDoor(0, at(2, 8), at(4, 8));
        b.wall(0, at(4, 8), at(6, 8));
        b.slidingDoor(0, at(8, 8), at(6, 8));
        b.wall(0, at(8, 8), at(12, 8));
        b.wall(0, at(0, 0), at(0, 2));
        b.slidingDoor(0, at(0, 2), at(0, 4));
        b.wall(0, at(0, 4), at(0, 8));
        b.roomMode(1);
        b.room(0, at(0, 0), at(12, 8));
        b.fittingMode(1);
        b.external(at(2, 8), at(4, 8), {1800, 1800, {kShutterLeft}});
        b.external(at(8, 8), at(6, 8), {1800, 1800, {kShutterLeft}});
        b.external(at(0, 2), at(0, 4), {1800, 1800, {kInsectScreen, kShutterLeft}});
        b.external(at(12, 4), at(12, 6), {1200, 1800, {kGrille}});
        b.leaveMode();
    }
    // The sliding door from node (x1, y1) to (x2, y2) as entered.
    int opening(int x1, int y1, int x2, int y2) const {
        const AppState& s = app.s;
        for (int e = 1; e < s.PlanElemNext(1, 1); ++e)
            if (s.PlanElem(5, 1, e) % 100 == 2 && s.PlanElem(1, 1, e) == tools::storedX(20 + x1) &&
                s.PlanElem(2, 1, e) == tools::storedY(10 + y1) &&
                s.PlanElem(3, 1, e) == tools::storedX(20 + x2) &&
                s.PlanElem(4, 1, e) == tools::storedY(10 + y2))
                return e;
        return 0;
    }
};

// Where the house's pockets must stand: outside the wall, beside the end that lies on the left
// of one who faces the window from outside (canvas units of the plan).
struct PocketCase {
    const char* what;
    std::array<int, 4> nodes;  // as picked
    double outX, outY;         // the outdoor normal
    std::array<int, 2> end;    // the node the pocket stands beside
};
const PocketCase kPockets[] = {
    {"south, picked west to east", {2, 8, 4, 8}, 0, 1, {2, 8}},
    {"south, picked east to west", {8, 8, 6, 8}, 0, 1, {6, 8}},
    {"west, picked top to bottom", {0, 2, 0, 4}, -1, 0, {0, 2}},
};

double nodeX(int x) {
    return tools::storedX(20 + x) / 10.0;
}
double nodeY(int y) {
    return tools::storedY(10 + y) / 10.0;
}

// Whether a line lies wholly outside the house's walls, beyond the pocket's end and on the
// outdoor side, within a module of the end node.
bool besidePocketEnd(const Line& l, const PocketCase& c, double h) {
    const double ex = nodeX(c.end[0]), ey = nodeY(c.end[1]);
    for (auto [x, y] : {std::pair{l.x1, l.y1}, std::pair{l.x2, l.y2}}) {
        const double out = (x - ex) * c.outX + (y - ey) * c.outY;
        if (out < h - 0.01) return false;  // on the wall or inside
        if (std::hypot(x - ex, y - ey) > 60) return false;
    }
    // Along the wall, away from the window's other end.
    const double ox = nodeX(c.end == std::array{c.nodes[0], c.nodes[1]} ? c.nodes[2] : c.nodes[0]);
    const double oy = nodeY(c.end == std::array{c.nodes[0], c.nodes[1]} ? c.nodes[3] : c.nodes[1]);
    const double ux = (ex - ox), uy = (ey - oy), len = std::hypot(ux, uy);
    const double along = ((l.x1 + l.x2) / 2 - ex) * ux / len + ((l.y1 + l.y2) / 2 - ey) * uy / len;
    return along > 0;
}

}  // namespace

// The pocket of each window stands outside the 和室, beside the same end, in every drawing:
// the place the rule gives, the plan view's dotted track, the plot's dashed track line, the
// export's dotted line and the detailed plan's dotted tracks; the WC window's grille outside.
TEST(AccessoryPlace, PocketsAndGrillesStandOutsideAtOneEndInEveryDrawing) {
    AccessoryHouse house;
    AppState& s = house.app.s;
    const double h = 48.0 / s.ModuleMm * s.PlanSetting(8);
    const LineSink plot = plotLines(house.app, 1, 1);
    const std::vector<Line> dxf = exportLines(house.app, 1, 1, true);
    for (const PocketCase& c : kPockets) {
        const int e = house.opening(c.nodes[0], c.nodes[1], c.nodes[2], c.nodes[3]);
        ASSERT_GT(e, 0) << c.what;
        const AccessoryPlace place = accessoryPlace(s, 1, e);
        EXPECT_TRUE(place.pocket && place.fits) << c.what;
        EXPECT_EQ(place.outX, c.outX) << c.what;
        EXPECT_EQ(place.outY, c.outY) << c.what;
        const bool second = c.end == std::array{c.nodes[2], c.nodes[3]};
        EXPECT_EQ(place.atSecond, second) << c.what;
        int plotted = 0, exported = 0;
        for (const Line& l : plot.dashed) plotted += besidePocketEnd(l, c, h);
        for (const Line& l : dxf) exported += besidePocketEnd(l, c, h);
        EXPECT_EQ(plotted, 1) << c.what << ": the plot's track line";
        EXPECT_EQ(exported, 1) << c.what << ": the export's track line";
    }
    // Every dashed line of the plot and dotted one of the export is a pocket's track.
    EXPECT_EQ(plot.dashed.size(), 3u);
    EXPECT_EQ(dxf.size(), 3u);
    const int wc = house.opening(12, 4, 12, 6);
    EXPECT_EQ(accessoryPlace(s, 1, wc).outX, 1);
    EXPECT_FALSE(accessoryPlace(s, 1, wc).pocket);

    // The plan view draws the pocket's track dotted beside the same end.
    {
        RecordingCanvas c;
        for (int e = 1; e < s.PlanElemNext(1, 1); ++e) {
            if (s.PlanElem(5, 1, e) % 100 != 2) continue;
            ShapeCorners k = shapeCorners(s, 1, e);
            drawElementShape(c, 2, k, s.PlanElem(6, 1, e), s.PlanElem(7, 1, e), h, s.ModuleMm,
                             ShapeColours{0, 0, 0, 0, 0, 0, 0, 0}, shapeOptions(s, 1, e));
        }
        std::vector<Line> dotted;
        for (const std::string& call : c.calls) {
            std::istringstream in(call);
            std::string verb, style;
            double x1, y1, x2, y2;
            in >> verb >> x1 >> y1 >> x2 >> y2;
            if (verb == "line" && call.find("dot") != std::string::npos)
                dotted.push_back({x1, y1, x2, y2});
        }
        for (const PocketCase& pc : kPockets) {
            int beside = 0;
            for (const Line& l : dotted) beside += besidePocketEnd(l, pc, h);
            EXPECT_EQ(beside, 1) << pc.what << ": the plan view's track";
        }
    }

    // The detailed plan: each pocket's dotted track beside its end, outside; the grille's squares
    // outside the east wall.
    s.EditMode = kModePlan;
    s.ReqCode = kReqSavePlan;
    ASSERT_TRUE(ZumenSave(house.app));
    AppState work = s;
    CreationEnd end = HsNewInit(house.app, work);
    if (end == CreationEnd::Done) end = HSNewMake(house.app, work, {});
    if (end == CreationEnd::Done) end = HSNewLoad(house.app, work, {});
    ASSERT_EQ(end, CreationEnd::Done);
    std::vector<Line> tracks;
    int grille = 0, inside = 0;
    for (int e = 1; e < work.DrawElemNext(1); ++e) {
        const HsElem el = hsElem(work, 1, e);
        const Line l{el.f1 / 10.0, el.f2 / 10.0, el.f3 / 10.0, el.f4 / 10.0};
        if (el.kind == kHsDotted) tracks.push_back(l);
        // The grille's squares: lines of 1.6 canvas units beside the WC window.
        const bool square = std::hypot(l.x2 - l.x1, l.y2 - l.y1) < 1.7;
        if (el.kind == kHsSolid && square && std::min(l.y1, l.y2) >= nodeY(4) &&
            std::max(l.y1, l.y2) <= nodeY(6)) {
            grille += std::min(l.x1, l.x2) > nodeX(12) + h;
            inside += std::max(l.x1, l.x2) < nodeX(12) - h;
        }
    }
    for (const PocketCase& pc : kPockets) {
        int beside = 0;
        for (const Line& l : tracks) beside += besidePocketEnd(l, pc, h);
        EXPECT_GE(beside, 1) << pc.what << ": the detailed plan's tracks";
    }
    EXPECT_GT(grille, 3);
    EXPECT_EQ(inside, 0);
}

// The sample house's window on the north wall of floor 2 (3920 to 4880, the wall ending at the
// corner at 5120) has its 左雨戸 pocket at the corner's end, where 24 canvas units of wall are
// left: it stands at the other end, where the wall goes on, in the plot and the export.
TEST(AccessoryPlace, APocketPastTheCornerStandsAtTheEndWhereTheWallHoldsIt) {
    SampleHouse house;
    const AppState& s = house.app.s;
    int window = 0;
    for (int e = 1; e < s.PlanElemNext(1, 2); ++e)
        if (s.PlanElem(5, 2, e) % 100 == 2 &&
            std::min<int>(s.PlanElem(1, 2, e), s.PlanElem(3, 2, e)) == 3920 &&
            std::max<int>(s.PlanElem(1, 2, e), s.PlanElem(3, 2, e)) == 4880)
            window = e;
    ASSERT_GT(window, 0);
    const AccessoryPlace place = accessoryPlace(s, 2, window);
    ASSERT_TRUE(place.pocket);
    EXPECT_TRUE(place.fits);
    const int x = place.atSecond ? s.PlanElem(3, 2, window) : s.PlanElem(1, 2, window);
    EXPECT_EQ(x, 3920);
    const double y = s.PlanElem(2, 2, window) / 10.0;
    auto westOf = [&](const std::vector<Line>& lines) {
        int n = 0;
        for (const Line& l : lines)
            if (std::abs(l.y1 - y) < 15 && std::max(l.x1, l.x2) <= 392.01 &&
                std::min(l.x1, l.x2) >= 392 - 45)
                ++n;
        return n;
    };
    EXPECT_EQ(westOf(plotLines(house.app, 2, 1).dashed), 1);
    EXPECT_EQ(westOf(exportLines(house.app, 2, 1, true)), 1);
    for (const Line& l : plotLines(house.app, 2, 1).dashed) {
        if (std::abs(l.y1 - y) < 15) {
            EXPECT_LE(std::max(l.x1, l.x2), 512) << "past the corner";
        }
    }
}

namespace {

// Waist walls on one floor with no column, entered through the click road (modules from node
// (20, 10)): a wall (0,0)-(4,0) goes on as the waist wall A (4,0)-(8,0), which turns at (8,0)
// into B (8,0)-(8,6), which turns at (8,6) into C (8,6)-(0,6); a wall (0,0)-(0,3), a sliding
// door (0,3)-(0,5) and the waist wall E (0,5)-(0,6), which turns into C at (0,6); F (2,0)-(2,3)
// stands on the wall's side with a free end, G (4,3)-(4,6) has a free end and stands on C's side.
struct WaistWallHouse {
    testing_support::Folder data, program;
    tools::BuilderServices svc;
    App app{svc.services()};
    WaistWallHouse() {
        startGui();
        tools::startSet(app.s, program.path, data.path, "WAIST", 1);
        auto at = [](int x, int y) { return tools::GridPoint{20 + x, 10 + y}; };
        tools::HouseBuilder b(app);
        b.planMode(1);
        b.wall(0, at(0, 0), at(4, 0));
        b.wall(4, at(4, 0), at(8, 0));
        b.wall(4, at(8, 0), at(8, 6));
        b.wall(4, at(0, 6), at(8, 6));
        b.wall(0, at(0, 0), at(0, 3));
        b.slidingDoor(0, at(0, 3), at(0, 5));
        b.wall(4, at(0, 5), at(0, 6));
        b.wall(4, at(2, 0), at(2, 3));
        b.wall(4, at(4, 3), at(4, 6));
        b.leaveMode();
    }
};

// Whether `lines` draw the segment (x1, y1)-(x2, y2) within `tol`: every point of it lies on a
// line, and lines end at both its ends (it may be drawn in pieces, as a saved set holds a wall
// cut where another stands on its side).
bool holds(const std::vector<Line>& lines, double x1, double y1, double x2, double y2,
           double tol = 0.02) {
    const double len = std::hypot(x2 - x1, y2 - y1);
    for (double t = 0; t <= len; t += std::min(0.25, len)) {
        const double px = x1 + (x2 - x1) * t / len, py = y1 + (y2 - y1) * t / len;
        bool on = false;
        for (const Line& l : lines) on = on || toSegment(px, py, l) < tol;
        if (!on) return false;
        if (len == 0) break;
    }
    auto endsAt = [&](double x, double y) {
        for (const Line& l : lines) {
            // A line of the segment's direction ending there.
            const double lx = l.x2 - l.x1, ly = l.y2 - l.y1, ll = std::hypot(lx, ly);
            if (ll == 0 || std::abs(lx * (y2 - y1) - ly * (x2 - x1)) > tol * ll * len) continue;
            if (std::hypot(l.x1 - x, l.y1 - y) < tol || std::hypot(l.x2 - x, l.y2 - y) < tol)
                return true;
        }
        return false;
    };
    return endsAt(x1, y1) && endsAt(x2, y2);
}

}  // namespace

// Waist walls end as walls do where no column stands: at an L their faces meet (the outer
// corner filled, no face running into the other's), at a T they stop at the other's face and
// leave it whole, in line with a wall or an opening they run to the point and are closed
// across it, and a free end is capped half a thickness beyond it; in the plot and the export
// alike, in the standard and the filled style, and in the detailed plan, whose walls meet so too.
TEST(WallEnds, WaistWallsMeetAtLTAndInLineJointsWithoutAColumn) {
    WaistWallHouse house;
    const AppState& s = house.app.s;
    const double h = 48.0 / s.ModuleMm * s.PlanSetting(8);
    auto X = [](double i) { return nodeX(0) + (nodeX(1) - nodeX(0)) * i; };
    auto Y = [](double j) { return nodeY(0) + (nodeY(1) - nodeY(0)) * j; };
    const double m = X(1) - X(0);  // a module in canvas units
    const double e = h / m;        // half a thickness in modules
    enum Outputs { kAll, kPlotAndExport, kDetail };
    struct Expect {
        const char* what;
        double x1, y1, x2, y2;  // in modules
        bool drawn;
        Outputs in = kAll;
    };
    const Expect expected[] = {
        // A: from the wall's end at (4,0), in line, to the L at (8,0).
        {"A's north face", 4, -e, 8 + e, -e, true},
        {"A's south face", 4, e, 8 - e, e, true},
        {"A closed across where the wall goes on", 4, -e, 4, e, true},
        // B: (8,0) to (8,6), its outer face the east one.
        {"B's east face", 8 + e, -e, 8 + e, 6 + e, true},
        {"B's west face", 8 - e, e, 8 - e, 6 - e, true},
        // C: (8,6) to (0,6), G standing on its north face at x 4.
        {"C's south face", -e, 6 + e, 8 + e, 6 + e, true},
        {"C's north face, whole past G", e, 6 - e, 8 - e, 6 - e, true},
        // E: from the door's end at (0,5) to the L at (0,6).
        {"E's west face", -e, 5, -e, 6 + e, true},
        {"E's east face", e, 5, e, 6 - e, true},
        {"E closed across the door's jamb", -e, 5, e, 5, true},
        // F: on the wall's south face, its free end capped beyond (2,3).
        {"F's west face", 2 - e, e, 2 - e, 3 + e, true},
        {"F's east face", 2 + e, e, 2 + e, 3 + e, true},
        {"F's cap", 2 - e, 3 + e, 2 + e, 3 + e, true},
        {"no line across F at the wall's face", 2 - e, e, 2 + e, e, false},
        // G: its free end capped above (4,3), standing on C's north face.
        {"G's west face", 4 - e, 3 - e, 4 - e, 6 - e, true},
        {"G's cap", 4 - e, 3 - e, 4 + e, 3 - e, true},
        {"no line across G at C's face", 4 - e, 6 - e, 4 + e, 6 - e, false},
        // The walls' corner at (0,0), where no column stands either.
        {"the wall's north face round the corner", -e, -e, 4, -e, true},
        {"the wall's south face from the corner", e, e, 4, e, true, kPlotAndExport},
        // The saved set holds that wall in two pieces, cut where F stands on it: in the detailed
        // plan, made from the saved set, its face beside F is broken there.
        {"the saved wall's south face to F", e, e, 2 - e, e, true, kDetail},
        {"the saved wall's south face past F", 2 + e, e, 4, e, true, kDetail},
        {"the other wall's west face round the corner", -e, -e, -e, 3, true},
        {"the other wall's east face from the corner", e, e, e, 3, true},
        // The notches of the boxes drawn half a thickness short of each end.
        {"no box end inside A's corner", 8 - e, -e, 8 - e, e, false},
        {"no box end inside C's corner", e, 6 - e, e, 6 + e, false},
    };
    for (int style : {1, 3}) {
        const std::vector<Line> plot = plotLines(house.app, 1, style).lines;
        const std::vector<Line> dxf = exportLines(house.app, 1, style);
        for (const Expect& x : expected) {
            if (x.in == kDetail) continue;
            const double x1 = X(x.x1), y1 = Y(x.y1), x2 = X(x.x2), y2 = Y(x.y2);
            EXPECT_EQ(holds(plot, x1, y1, x2, y2), x.drawn) << x.what << ", plot, style " << style;
            EXPECT_EQ(holds(dxf, x1, y1, x2, y2), x.drawn) << x.what << ", export, style " << style;
        }
    }
    // The detailed plan ends the same lines in the same places (its points rounded to stored
    // units).
    AppState& s0 = house.app.s;
    s0.EditMode = kModePlan;
    s0.ReqCode = kReqSavePlan;
    ASSERT_TRUE(ZumenSave(house.app));
    AppState work = s0;
    CreationEnd end = HsNewInit(house.app, work);
    if (end == CreationEnd::Done) end = HSNewMake(house.app, work, {});
    if (end == CreationEnd::Done) end = HSNewLoad(house.app, work, {});
    ASSERT_EQ(end, CreationEnd::Done);
    std::vector<Line> detail;
    for (int i = 1; i < work.DrawElemNext(1); ++i) {
        const HsElem el = hsElem(work, 1, i);
        if (el.kind == kHsSolid)
            detail.push_back({el.f1 / 10.0, el.f2 / 10.0, el.f3 / 10.0, el.f4 / 10.0});
    }
    for (const Expect& x : expected)
        if (x.in != kPlotAndExport) {
            EXPECT_EQ(holds(detail, X(x.x1), Y(x.y1), X(x.x2), Y(x.y2), 0.11), x.drawn)
                << x.what << ", detailed plan";
        }
}

namespace {

// The LINE entities of a DXF file: layer, line type and both ends, as written.
std::vector<std::array<std::string, 6>> dxfLines(const std::string& dxf) {
    std::vector<std::string> rows;
    std::istringstream in(dxf);
    for (std::string row; std::getline(in, row);) {
        if (!row.empty() && row.back() == '\r') row.pop_back();
        const size_t a = row.find_first_not_of(' '), b = row.find_last_not_of(' ');
        rows.push_back(a == std::string::npos ? std::string() : row.substr(a, b - a + 1));
    }
    std::vector<std::array<std::string, 6>> lines;
    for (size_t i = 0; i + 1 < rows.size(); i += 2) {
        if (rows[i] != "0" || rows[i + 1] != "LINE") continue;
        std::array<std::string, 6> l{};
        for (size_t j = i + 2; j + 1 < rows.size() && rows[j] != "0"; j += 2) {
            const std::string& c = rows[j];
            const int slot = c == "8"    ? 0
                             : c == "6"  ? 1
                             : c == "10" ? 2
                             : c == "20" ? 3
                             : c == "11" ? 4
                             : c == "21" ? 5
                                         : -1;
            if (slot >= 0) l[size_t(slot)] = rows[j + 1];
        }
        if (l[4] + l[5] < l[2] + l[3]) std::swap(l[2], l[4]), std::swap(l[3], l[5]);
        lines.push_back(l);
    }
    return lines;
}

template <class T>
int repeats(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    int n = 0;
    for (size_t i = 1; i < v.size(); ++i) n += v[i] == v[i - 1];
    return n;
}

}  // namespace

// A gable and a hip over a house entered through the click road: the roof faces store the edges
// they share each, and the plot and the DXF write each line once (with the roof lines drawn).
TEST(WallEnds, ThePlotAndTheExportWriteEachLineOnce) {
    for (int roof : {1, 0}) {
        testing_support::Folder data, program;
        tools::BuilderServices svc;
        App app(svc.services());
        startGui();
        tools::startSet(app.s, program.path, data.path, "ONCE", 1);
        auto at = [](int x, int y) { return tools::GridPoint{20 + x, 10 + y}; };
        {
            tools::HouseBuilder b(app);
            b.planMode(1);
            b.wall(0, at(0, 0), at(8, 0));
            b.wall(0, at(8, 0), at(8, 6));
            b.wall(0, at(0, 6), at(8, 6));
            b.wall(0, at(0, 0), at(0, 6));
            b.roofMode(1);
            b.bulkRoof(roof, at(0, 0), at(8, 6));
            b.leaveMode();
        }
        ASSERT_GT(app.s.YaneCount(1, 1, 2), 2) << "roof " << roof;
        std::vector<std::array<double, 4>> plotted;
        for (const Line& l : plotLines(app, 1, 11).lines) {
            std::array<double, 4> k{l.x1, l.y1, l.x2, l.y2};
            if (std::pair{k[2], k[3]} < std::pair{k[0], k[1]}) k = {k[2], k[3], k[0], k[1]};
            plotted.push_back(k);
        }
        EXPECT_EQ(repeats(plotted), 0) << "roof " << roof << ": the plot";
        AppState copy = app.s;
        layWallsAsDrawn(copy);
        DxfDumWriter out;
        ASSERT_TRUE(DxfDumMake(copy, sheetFor(1), {11, 3}, out, app.reporter()));
        const std::string dxf =
            standardExportFile(readStandardDxfDum(out.bytes()), 1, 3, 3, "ONCE.DXF", {});
        const auto lines = dxfLines(dxf);
        EXPECT_GT(lines.size(), 20u);
        EXPECT_EQ(repeats(lines), 0) << "roof " << roof << ": the DXF";
    }
}

namespace {

// A drawing's lines as a sorted set, each way round alike, in thousandths of a canvas unit.
std::vector<std::array<long, 4>> lineSet(const std::vector<Line>& lines) {
    std::vector<std::array<long, 4>> out;
    for (const Line& l : lines) {
        std::array<long, 4> k{std::lround(l.x1 * 1000), std::lround(l.y1 * 1000),
                              std::lround(l.x2 * 1000), std::lround(l.y2 * 1000)};
        if (std::pair{k[2], k[3]} < std::pair{k[0], k[1]}) k = {k[2], k[3], k[0], k[1]};
        out.push_back(k);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// The detailed plan of floor f of a set saved as the plan editor saves it, as a sorted set of
// its elements.
std::vector<std::array<int, 5>> detailSet(App& app, int f) {
    app.s.EditMode = kModePlan;
    app.s.ReqCode = kReqSavePlan;
    EXPECT_TRUE(ZumenSave(app));
    AppState work = app.s;
    CreationEnd end = HsNewInit(app, work);
    if (end == CreationEnd::Done) end = HSNewMake(app, work, {});
    if (end == CreationEnd::Done) end = HSNewLoad(app, work, {});
    EXPECT_EQ(end, CreationEnd::Done);
    std::vector<std::array<int, 5>> out;
    for (int e = 1; e < work.DrawElemNext(f); ++e) {
        const HsElem el = hsElem(work, f, e);
        out.push_back({el.f1, el.f2, el.f3, el.f4, el.kind});
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace

// Every wall of the sample house's ground floor stored a second time, as a floor copied onto a
// floor that holds the same walls stores them, and the floor copied onto itself whole: each is
// the house it was in every wall style of the plot and the export, in the detailed plan and in
// the finish areas.
TEST(WallEnds, WallsStoredTwiceAreDrawnAndMeasuredOnce) {
    SampleHouse once;
    for (bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "the floor copied onto itself" : "its walls stored twice");
        SampleHouse twice;
        AppState& s = twice.app.s;
        if (whole) {
            s.CurFloor = 1;
            ASSERT_FALSE(copyFloor(s, 1));
        } else {
            const int last = s.PlanElemNext(1, 1) - 1;
            for (int e = 1; e <= last; ++e) {
                if (s.PlanElem(5, 1, e) % 100 != 1) continue;
                const int n = s.PlanElemNext(1, 1);
                for (int k = 1; k <= 9; ++k) s.PlanElem(k, 1, n) = s.PlanElem(k, 1, e);
                s.PlanElemNext(1, 1) = n + 1;
            }
        }
        for (int style : {1, 2, 3}) {
            EXPECT_EQ(lineSet(plotLines(twice.app, 1, style).lines),
                      lineSet(plotLines(once.app, 1, style).lines))
                << "style " << style << ": the plot";
            EXPECT_EQ(lineSet(exportLines(twice.app, 1, style)),
                      lineSet(exportLines(once.app, 1, style)))
                << "style " << style << ": the export";
        }
        if (!whole) {
            // The rooms are the house's: their finish areas too.
            const std::vector<FinishAreaRecord> a = finishAreaRecords(once.app),
                                                b = finishAreaRecords(twice.app);
            ASSERT_EQ(a.size(), b.size());
            for (size_t k = 0; k < a.size(); ++k)
                EXPECT_NEAR(b[k].area, a[k].area, 1e-9) << a[k].text << " " << a[k].note;
        }
        EXPECT_EQ(detailSet(twice.app, 1), detailSet(once.app, 1)) << "the detailed plan";
    }
}
