// The faces of the walls in the plot and the DXF export, in the standard and the hollow wall
// styles, on floors entered through the click road: every stretch of a wall's face that no other
// wall covers is drawn, and in the hollow style no outline line runs through a wall. Floors that
// hold the same wall twice, walls over part of others, sloped walls in pieces and random floors.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <chrono>
#include <cmath>
#include <ctime>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/wall_openings.h"
#include "output/renderers/dxf_dum_plan.h"
#include "output/renderers/plan_plot.h"
#include "output/renderers/wall_geometry.h"
#include "output/runs/sheet_layout.h"
#include "output/sinks/drawing_figures.h"
#include "output/sinks/dxf_dum.h"
#include "output/sinks/plot_placement.h"
#include "plan/floor_edit.h"
#include "plan_lines.h"
#include "project/drawing_save.h"
#include "support/symbol_library_builder.h"
#include "tools/common/house_builder.h"

using namespace brak;
using tools::GridPoint;

namespace hollow_test {
namespace {

using namespace plan_lines;

// The plot's lines of floor f of a set whose walls are laid as drawn, without the edges of its
// fills (the export's come from exportInto); false when the plot stopped on an error.
bool plotLines(App& app, AppState& drawn, int f, int style, std::vector<Line>& out) {
    LineSink sink(false);
    const bool ok = plotInto(app, drawn, f, style, sink);
    out = std::move(sink.lines);
    return ok;
}

// Canvas units: the stored tenths the outlines round to, and a sloped face's single precision.
constexpr double kEps = 0.12;

// A band of the wall thickness along an element's axis.
struct Band {
    double sx, sy, ux, uy, len;
    double along(double x, double y) const { return (x - sx) * ux + (y - sy) * uy; }
    double across(double x, double y) const { return -(x - sx) * uy + (y - sy) * ux; }
};

// The items (lines, bands) near a point, by the cells of a grid their boxes cover.
class Cells {
  public:
    static constexpr double kSize = 16;
    void add(int item, double x1, double y1, double x2, double y2, double grow) {
        for (long cy = cell(std::min(y1, y2) - grow); cy <= cell(std::max(y1, y2) + grow); ++cy)
            for (long cx = cell(std::min(x1, x2) - grow); cx <= cell(std::max(x1, x2) + grow); ++cx)
                cells_[key(cx, cy)].push_back(item);
    }
    const std::vector<int>& at(double x, double y) const {
        static const std::vector<int> none;
        const auto it = cells_.find(key(cell(x), cell(y)));
        return it == cells_.end() ? none : it->second;
    }

  private:
    static long cell(double v) { return long(std::floor(v / kSize)); }
    static long long key(long cx, long cy) { return (long long)cx * 1000003LL + cy; }
    std::unordered_map<long long, std::vector<int>> cells_;
};

// What one drawing of a floor lacks: face samples no line covers, and outline lines that run
// inside a wall.
struct Faults {
    int missing = 0, stray = 0;
    std::string first;  // where the first fault lies
};

// Every wall's two faces sampled a canvas unit apart along it, outside the other walls, must lie
// on a drawn line; with `inside`, no drawn line may run through a wall away from the openings.
// `besideOpenings`: also where the sample lies in an opening's band. The standard style leaves a
// gap in the face of a wall at a junction where an opening ends, which is its wall-ends rules'
// own matter and not counted here.
Faults checkFaces(const AppState& drawn, int f, const std::vector<Line>& lines, bool inside,
                  bool besideOpenings) {
    const double h = 48.0 / drawn.ModuleMm * drawn.PlanSetting(8);
    std::vector<Band> walls, openings;
    Cells wallCells, openingCells, lineCells;
    for (int e = 1; e < drawn.PlanElemNext(1, f); ++e) {
        const int kind = drawn.PlanElem(5, f, e) % 100;
        const double sx = drawn.PlanElem(1, f, e) / 10.0, sy = drawn.PlanElem(2, f, e) / 10.0;
        const double ex = drawn.PlanElem(3, f, e) / 10.0, ey = drawn.PlanElem(4, f, e) / 10.0;
        const double len = std::hypot(ex - sx, ey - sy);
        if (len == 0) continue;
        const Band b{sx, sy, (ex - sx) / len, (ey - sy) / len, len};
        if (kind == 1) {
            wallCells.add(int(walls.size()), sx, sy, ex, ey, h + 1);
            walls.push_back(b);
        } else if (kind == 2 || (kind >= 4 && kind <= 8) || kind == 11) {
            openingCells.add(int(openings.size()), sx, sy, ex, ey, len + h + 1);
            openings.push_back(b);
        }
    }
    for (size_t i = 0; i < lines.size(); ++i)
        lineCells.add(int(i), lines[i].x1, lines[i].y1, lines[i].x2, lines[i].y2, 1);
    auto insideWall = [&](double x, double y, double margin) {
        for (int i : wallCells.at(x, y)) {
            const Band& w = walls[size_t(i)];
            const double u = w.along(x, y);
            if (std::abs(w.across(x, y)) < h - margin && u > -margin && u < w.len + margin)
                return true;
        }
        return false;
    };
    // The figures of an opening (its leaves, its frame) stay near it.
    auto nearOpening = [&](double x, double y) {
        for (int i : openingCells.at(x, y)) {
            const Band& o = openings[size_t(i)];
            const double u = o.along(x, y);
            if (u > -h - kEps && u < o.len + h + kEps && std::abs(o.across(x, y)) < o.len + h)
                return true;
        }
        return false;
    };
    auto inOpening = [&](double x, double y) {
        for (int i : openingCells.at(x, y)) {
            const Band& o = openings[size_t(i)];
            const double u = o.along(x, y);
            if (std::abs(o.across(x, y)) < h - 0.02 && u > 0 && u < o.len) return true;
        }
        return false;
    };
    Faults out;
    auto note = [&](const char* what, double x, double y) {
        if (out.first.empty())
            out.first =
                std::string(what) + " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    };
    for (const Band& w : walls) {
        const int steps = std::max(1, int(std::ceil(w.len)));
        for (int k = 0; k <= steps; ++k) {
            const double t = w.len * k / steps;
            for (int side : {-1, 1}) {
                const double x = w.sx + t * w.ux - side * h * w.uy;
                const double y = w.sy + t * w.uy + side * h * w.ux;
                if (insideWall(x, y, 0.02) || (!besideOpenings && inOpening(x, y))) continue;
                bool met = false;
                for (int i : lineCells.at(x, y))
                    if (toSegment(x, y, lines[size_t(i)]) < kEps) {
                        met = true;
                        break;
                    }
                if (!met) ++out.missing, note("missing face", x, y);
            }
        }
    }
    if (inside)
        for (const Line& l : lines) {
            const double len = std::hypot(l.x2 - l.x1, l.y2 - l.y1);
            const int steps = std::max(1, int(std::ceil(len)));
            for (int k = 1; k < steps; ++k) {
                const double x = l.x1 + (l.x2 - l.x1) * k / steps,
                             y = l.y1 + (l.y2 - l.y1) * k / steps;
                if (insideWall(x, y, 2 * kEps) && !nearOpening(x, y)) {
                    ++out.stray, note("line inside a wall", x, y);
                    break;
                }
            }
        }
    return out;
}

// A one-floor set being entered through the click road.
struct Floor {
    tools::BuilderServices svc;
    App app{svc.services()};
    testing_support::Folder data, program;
    explicit Floor(int floors = 1) {
        startGui();
        tools::startSet(app.s, program.path, data.path, "HOLLOW", floors);
        app.s.ModuleMm = 910;
        app.s.PlanSetting(10) = 910;
    }
    // The set as the plan editor saves it (its walls cut where elements cross them).
    bool save() {
        app.s.EditMode = kModePlan;
        app.s.ReqCode = kReqSavePlan;
        return ZumenSave(app);
    }
    // Every output of floor f in the standard (1) and hollow (2) styles: the faults found, and
    // the error boxes shown.
    // `inside`: the hollow outlines are also checked for lines inside the walls, which they draw
    // where a wall crosses another or ends on its middle until the save cuts the walls there.
    std::string check(int f = 1, bool inside = true) {
        AppState drawn = app.s;
        layWallsAsDrawn(drawn);
        std::string report;
        for (int style : {1, 2})
            for (int output = 0; output < 2; ++output) {
                std::vector<Line> lines;
                const size_t shown = svc.messages.lines.size();
                const bool ok = output == 0 ? plotLines(app, drawn, f, style, lines)
                                            : exportInto(app, drawn, f, style, lines);
                const std::string where = std::string(output == 0 ? "plot" : "export") + " style " +
                                          std::to_string(style);
                if (!ok || svc.messages.lines.size() != shown) {
                    report += where + ": stopped";
                    if (svc.messages.lines.size() > shown)
                        report += " " + svc.messages.lines.back();
                    report += "\n";
                    continue;
                }
                const Faults faults = checkFaces(drawn, f, lines, inside && style == 2, style == 2);
                if (faults.missing || faults.stray)
                    report += where + ": " + std::to_string(faults.missing) + " missing, " +
                              std::to_string(faults.stray) + " stray, first " + faults.first + "\n";
            }
        return report;
    }
};

}  // namespace
}  // namespace hollow_test

using hollow_test::Floor;

TEST(HollowWalls, ASlopedWallCopiedOntoItselfIsDrawnOnce) {
    // Four walls and a sloped wall across the corner, copied to floor 2 and back.
    Floor fl(2);
    {
        tools::HouseBuilder b(fl.app);
        b.planMode(1);
        b.wallRing(0, {{2, 2}, {10, 2}, {10, 8}, {2, 8}});
        b.wall(0, {2, 5}, {5, 8});
    }
    fl.app.s.CurFloor = 1;
    ASSERT_FALSE(copyFloor(fl.app.s, 2));
    ASSERT_FALSE(copyFloor(fl.app.s, 1));
    ASSERT_TRUE(fl.save());
    EXPECT_EQ(fl.check(1), "");
    EXPECT_EQ(fl.check(2), "");
}

TEST(HollowWalls, ASlopedWallInThreePiecesWithAShortMiddle) {
    // At 1820 mm a module the middle piece, 4 canvas units along each axis, is shorter than the
    // span of its face points across the wall.
    Floor fl;
    fl.app.s.ModuleMm = 1820;
    fl.app.s.PlanSetting(10) = 1820;
    {
        tools::HouseBuilder b(fl.app);
        b.usePitch(4);
        b.planMode(1);
        b.wall(0, {24, 24}, {60, 60});
        b.wall(0, {60, 60}, {61, 61});
        b.wall(0, {61, 61}, {96, 96});
    }
    EXPECT_EQ(fl.check(), "");
}

TEST(HollowWalls, AShorterWallOverPartOfAWallWithADoor) {
    Floor fl;
    {
        tools::HouseBuilder b(fl.app);
        b.planMode(1);
        b.wall(0, {2, 2}, {10, 2});
        b.wall(0, {2, 2}, {5, 2});
        b.opening(2, {7, 2}, {8, 2}, {7, 3});
    }
    EXPECT_EQ(fl.check(), "");
}

TEST(HollowWalls, FreeWallsPresentTwice) {
    // The window takes a wall once; a floor copied onto a floor holding it gives it twice.
    Floor fl(2);
    {
        tools::HouseBuilder b(fl.app);
        b.planMode(1);
        b.wall(0, {2, 2}, {8, 2});
        b.wall(0, {12, 2}, {12, 8});
    }
    fl.app.s.CurFloor = 1;
    ASSERT_FALSE(copyFloor(fl.app.s, 2));
    ASSERT_FALSE(copyFloor(fl.app.s, 1));
    EXPECT_EQ(fl.check(1), "");
}

TEST(HollowWalls, ASlopedWallMeetingTheEndOfAnUprightWall) {
    Floor fl;
    {
        tools::HouseBuilder b(fl.app);
        b.planMode(1);
        b.wall(0, {4, 2}, {4, 8});
        b.wall(0, {4, 8}, {8, 4});
    }
    EXPECT_EQ(fl.check(), "");
}

TEST(HollowWalls, EveryWallOfAFloorIsOutlinedHoweverManyPiecesTheOpeningsCut) {
    // 500 walls as entered, the last one cut into three pieces by two doors.
    Floor fl;
    {
        tools::HouseBuilder b(fl.app);
        b.planMode(1);
        for (int k = 0; k < 499; ++k) {
            const int i = 2 + 2 * (k % 25), j = 2 + k / 25;
            b.wall(0, {i, j}, {i + 1, j});
        }
        b.wall(0, {2, 24}, {7, 24});
        b.opening(2, {3, 24}, {4, 24}, {3, 25});
        b.opening(2, {5, 24}, {6, 24}, {5, 25});
    }
    AppState drawn = fl.app.s;
    layWallsAsDrawn(drawn);
    EXPECT_EQ(WallCollect(drawn, 1).walls.size(), 502u);
    EXPECT_EQ(fl.check(), "");
}

constexpr int kRandomFloors = 120;

TEST(HollowWalls, RandomFloorsHaveEveryFaceInBothStyles) {
    // Floors of walls corner to corner, upright, level and at 45°, some over others, with doors
    // and sliding doors on them, some copied onto themselves and saved: the same floors on
    // every machine.
    std::mt19937 rng(62);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    std::string faults;
    for (int round = 0; round < kRandomFloors; ++round) {
        Floor fl(2);
        if (round % 3 == 1) fl.app.s.ModuleMm = fl.app.s.PlanSetting(10) = 1820;
        struct W {
            GridPoint a, b;
        };
        std::vector<W> walls;
        {
            tools::HouseBuilder b(fl.app);
            b.planMode(1);
            const int n = 4 + pick(10);
            for (int k = 0; k < n; ++k) {
                GridPoint a{5 + pick(8), 5 + pick(8)};
                // A wall often starts where the last one ends.
                if (!walls.empty() && pick(3) == 0) a = walls.back().b;
                static constexpr int kDir[8][2] = {{1, 0},  {0, 1},  {1, 1},   {1, -1},
                                                   {-1, 0}, {0, -1}, {-1, -1}, {-1, 1}};
                const int d = pick(8), len = 1 + pick(4);
                GridPoint e{a.i + kDir[d][0] * len, a.j + kDir[d][1] * len};
                if (!walls.empty() && pick(5) == 0) {  // over part of an earlier wall, or all of it
                    const W& w = walls[size_t(pick(int(walls.size())))];
                    a = w.a, e = w.b;
                    if (pick(2) && (a.i - e.i) % 2 == 0 && (a.j - e.j) % 2 == 0)
                        e = {(a.i + e.i) / 2, (a.j + e.j) / 2};
                    if (a.i == e.i && a.j == e.j) continue;
                }

                b.wall(0, a, e);
                walls.push_back({a, e});
            }
            const int openings = pick(4);
            for (int k = 0; k < openings && !walls.empty(); ++k) {
                const W& w = walls[size_t(pick(int(walls.size())))];
                const int di = (w.b.i > w.a.i) - (w.b.i < w.a.i),
                          dj = (w.b.j > w.a.j) - (w.b.j < w.a.j);
                const int steps = std::max(std::abs(w.b.i - w.a.i), std::abs(w.b.j - w.a.j));
                if ((di != 0 && dj != 0) || steps < 2) continue;
                const int at = pick(steps - 1);
                const GridPoint p{w.a.i + di * at, w.a.j + dj * at};
                const GridPoint q{p.i + di, p.j + dj};
                if (pick(2))
                    b.opening(2, p, q, {p.i + dj, p.j + di});
                else
                    b.slidingDoor(0, p, q);
            }
        }
        if (round % 4 == 2) {
            fl.app.s.CurFloor = 1;
            ASSERT_FALSE(copyFloor(fl.app.s, 2));
            ASSERT_FALSE(copyFloor(fl.app.s, 1));
        }
        if (round % 2 == 1) {
            ASSERT_TRUE(fl.save());
        }
        const std::string r = fl.check(1, round % 2 == 1);
        if (!r.empty()) faults += "floor " + std::to_string(round) + ":\n" + r;
    }
    EXPECT_EQ(faults, "");
}
