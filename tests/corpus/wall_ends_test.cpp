// The ends of the walls in the plot and in the DXF export, counted on the sample house and on
// the corpus houses CI runs: every end of a line on a face of a wall or an opening must lie on
// another drawn line (a face running on, a jamb, a cap, a column's outline). The counter reads
// the figures the plot renderer and the export generator draw, not their golden files.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/view.h"
#include "core/wall_openings.h"
#include "output/drawing_figures.h"
#include "output/dxf_dum.h"
#include "output/dxf_dum_plan.h"
#include "output/plan_plot.h"
#include "output/plot_placement.h"
#include "output/sheet_layout.h"
#include "project/drawing_load.h"
#include "support/symbol_library_builder.h"
#include "tools/common/house_corpus.h"

using namespace brak;

namespace {

void startGui() {
    static int argc = 1;
    static char name[] = "test_corpus";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
}

// A drawn line in canvas units, absolute plan coordinates.
struct Line {
    double x1, y1, x2, y2;
};

// Collects the plot's segments and the edges of its filled quadrilaterals.
struct LineSink : DrawingFigureSink {
    std::vector<Line> lines;
    std::vector<std::array<float, 8>> fills;
    double ox = 0, oy = 0;
    void place(const Placement& p) override { ox = p.extMinX / 10.0, oy = p.extMinY / 10.0; }
    void segment(float x1, float y1, float x2, float y2, bool) override {
        lines.push_back({x1 + ox, y1 + oy, x2 + ox, y2 + oy});
    }
    void filledQuad(const std::array<float, 8>& q, double, double) override {
        std::array<float, 8> a = q;
        for (int k = 0; k < 8; k += 2) a[size_t(k)] += float(ox), a[size_t(k) + 1] += float(oy);
        fills.push_back(a);
        for (int k = 0; k < 4; ++k) {
            const int n = (k + 1) % 4;
            lines.push_back(
                {a[size_t(2 * k)], a[size_t(2 * k + 1)], a[size_t(2 * n)], a[size_t(2 * n + 1)]});
        }
    }
    void arc(float, float, float, int, int, bool) override {}
    void character(float, float, uint16_t) override {}
    void figure(int, int, int, bool) override {}
    void lineType(LineType) override {}
    void PlPen1() override {}
};

// Canvas units (about 2 mm of the house, a fiftieth of a millimetre on paper at 1/100): the
// stored tenths the hollow outlines round to stay within it.
constexpr double kEps = 0.1;

double toSegment(double px, double py, const Line& l) {
    const double dx = l.x2 - l.x1, dy = l.y2 - l.y1, len2 = dx * dx + dy * dy;
    double t = len2 == 0 ? 0 : ((px - l.x1) * dx + (py - l.y1) * dy) / len2;
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(px - l.x1 - t * dx, py - l.y1 - t * dy);
}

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

// The sheet table with floor f alone placed unturned at 1/100 on A3 (stored extents from 0).
VbArray<Integer> sheetFor(int f) {
    VbArray<Integer> sheet{{{0, 18}, {0, 12}}};
    for (int row = 1; row <= 5; ++row) {
        sheet(row, kSheetX) = 150;
        sheet(row, kSheetY) = 80;
        sheet(row, kSheetTurn) = 1;
        sheet(row, kSheetScale) = 2;
        sheet(row, kSheetMaxX) = 8000;
    }
    sheet(f, kSheetPlaced) = 1;
    return sheet;
}

// The lines of floor f in the plot, in wall style `style`, drawn from a copy of the set with its
// walls as drawn, as the output window hands it over.
LineSink plotLines(App& app, int f, int style) {
    AppState copy = app.s;
    layWallsAsDrawn(copy);
    LineSink sink;
    EXPECT_TRUE(PlotDraw(copy, sheetFor(f), {style, 3}, sink, app.reporter()));
    return sink;
}

// The line records of floor f in the export (from such a copy), back in plan coordinates.
std::vector<Line> exportLines(App& app, int f, int style) {
    AppState copy = app.s;
    layWallsAsDrawn(copy);
    const VbArray<Integer> sheet = sheetFor(f);
    DxfDumWriter out;
    EXPECT_TRUE(DxfDumMake(copy, sheet, {style, 3}, out, app.reporter()));
    const Placement p = placementFor(sheet, f, 3, app.s.ModuleMm);
    const ExportSheet e = exportSheet(3);
    auto x = [&](double X) { return ((X + e.hx) / 10 - p.orgX) / p.plotK + p.extMinX / 10.0; };
    auto y = [&](double Y) { return (p.orgY - (Y + e.hy) / 10) / p.plotK + p.extMinY / 10.0; };
    std::vector<Line> lines;
    for (const DxfDumRecord& r : readStandardDxfDum(out.bytes()))
        if (r.kind == kDumLine || r.kind == kDumDotted || r.kind == kDumDashDot ||
            r.kind == kDumLine2)
            lines.push_back({x(r.v[0]), y(r.v[1]), x(r.v[2]), y(r.v[3])});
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
