// The detailed plan of the CI houses judged line by line against the reference made from the
// stored tables alone (detailref_corpus judges the whole corpus and keeps the pictures), and
// the reference itself: that it sees a face left out and a line drawn where none belongs.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "detail/detail_creation.h"
#include "support/symbol_library_builder.h"
#include "tools/common/corner_houses.h"
#include "tools/common/house_corpus.h"
#include "tools/detailref/detail_reference.h"

using namespace brak;

namespace {

void startGui() {
    static int argc = 1;
    static char name[] = "test_detailref";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
}

// A corpus house entered, saved and made into its detailed plans.
struct Detailed {
    testing_support::Folder data, program;
    tools::BuilderServices svc;
    App app{svc.services()};
    AppState work;
    bool made = false;
    explicit Detailed(const tools::CorpusHouse& h)
        : Detailed(EnterAndSave([&](App& a, const std::string& program, const std::string& data) {
              return tools::enterAndSaveCorpusHouse(a, program, data, h);
          })) {}
    using EnterAndSave = std::function<bool(App&, const std::string&, const std::string&)>;
    explicit Detailed(const EnterAndSave& enterAndSave) {
        startGui();
        std::filesystem::copy_file(DETAILREF_TEST_PROGRAM "MUTGDAT.vtn",
                                   program.path + "MUTGDAT.vtn");
        if (!enterAndSave(app, program.path, data.path)) return;
        work = app.s;
        CreationEnd end = HsNewInit(app, work);
        if (end == CreationEnd::Done) end = HSNewMake(app, work, {});
        if (end == CreationEnd::Done) end = HSNewLoad(app, work, {});
        made = end == CreationEnd::Done;
    }
    detailref::FloorReport judge(int floor, const std::vector<detailref::DrawnLine>& drawn) const {
        // The set as it was saved, read back.
        const std::optional<AppState> plan =
            detailref::storedPlan(app.s.EnvSetting(1), app.s.FileName);
        if (!plan) {
            ADD_FAILURE() << "the saved set does not read back";
            return {};
        }
        return detailref::compareFloor(*plan, floor, drawn, detailref::floorArcs(work, floor));
    }
    detailref::FloorReport judge(int floor) const {
        return judge(floor, detailref::floorLines(work, floor));
    }
};

// The CI houses: L at 1910 on one floor, T at 1820 on two, U at 2000 on three, the first L
// again with its walls drawn through, the L with a balcony on corner columns and a bay
// upstairs, and the houses of the detailed plan's corners (a floor copied onto itself, windows
// laid end to end, a chamfer with a fixed window, Japanese rooms meeting without a column, two
// floors with a bay, a void, a balcony set in and a stair).
const std::vector<int>& ciHouses() {
    static const std::vector<int> houses{5, 19, 36, 41, 45, 60, 61, 62, 63, 64};
    return houses;
}

// What the reference may find on the CI houses: the known faults of the detailed plan.
const std::map<std::string, int>& knownDifferences() {
    static const std::map<std::string, int> known = [] {
        std::string error;
        const auto read = detailref::readKnownDifferences(DETAILREF_KNOWN, &error);
        if (!read) ADD_FAILURE() << error;
        return read.value_or(std::map<std::string, int>{});
    }();
    return known;
}

// The pieces of a report but the mats' and the bay windows' (judged on their own, their known
// faults listed): what the tests of walls, jambs and finish lines look at.
std::vector<detailref::Piece> wallPieces(const std::vector<detailref::Piece>& pieces) {
    std::vector<detailref::Piece> out;
    for (const detailref::Piece& p : pieces)
        if (p.what != "a mat" && p.what != "a line of no mat" && p.what.rfind("a bay's", 0) != 0)
            out.push_back(p);
    return out;
}

// Whether (px, py) lies on the axis of an opening of kind `kind` on `floor`, more than `h` in
// from either of its ends: an element ending there ends on the opening's middle.
bool endOnOpeningMiddle(const AppState& s, int floor, double px, double py, int kind, double h) {
    auto pe = [&](int f, int i) { return double(s.PlanElem(f, floor, i)); };
    for (int o = 1; o < s.PlanElemNext(1, floor); ++o) {
        if (int(pe(5, o)) % 100 != kind) continue;
        const double ax = pe(1, o), ay = pe(2, o), bx = pe(3, o), by = pe(4, o);
        const double ol = std::hypot(bx - ax, by - ay);
        const double t = ((px - ax) * (bx - ax) + (py - ay) * (by - ay)) / ol;
        const double v = ((px - ax) * (by - ay) - (py - ay) * (bx - ax)) / ol;
        if (std::abs(v) < 0.5 && t > h && t < ol - h) return true;
    }
    return false;
}

// An end of a wall that lies on an opening's middle: the end point and the unit direction from it
// along the wall.
struct EndOnOpening {
    double px, py, ux, uy;
};

// The ends of the walls of `floor` whose kind `wallKind` takes that lie on the middle of an
// opening of kind `openingKind` (see endOnOpeningMiddle).
std::vector<EndOnOpening> endsOnOpeningMiddles(const AppState& s, int floor,
                                               const std::function<bool(int)>& wallKind,
                                               int openingKind, double h) {
    auto pe = [&](int f, int i) { return double(s.PlanElem(f, floor, i)); };
    std::vector<EndOnOpening> ends;
    for (int w = 1; w < s.PlanElemNext(1, floor); ++w) {
        if (!wallKind(int(pe(5, w)))) continue;
        for (int end = 0; end < 2; ++end) {
            const double px = pe(1 + 2 * end, w), py = pe(2 + 2 * end, w);
            const double qx = pe(3 - 2 * end, w), qy = pe(4 - 2 * end, w);
            const double wl = std::hypot(qx - px, qy - py);
            if (endOnOpeningMiddle(s, floor, px, py, openingKind, h))
                ends.push_back({px, py, (qx - px) / wl, (qy - py) / wl});
        }
    }
    return ends;
}

// A small house of one floor, its plan and rooms entered by `enter` on the grid from (22, 12)
// (`at` gives the points).
tools::GridPoint at(int x, int y) {
    return tools::GridPoint{22 + x, 12 + y};
}
Detailed::EnterAndSave oneFloorHouse(const std::string& name, int module,
                                     std::function<void(tools::HouseBuilder&)> enter) {
    return [=](App& a, const std::string& program, const std::string& data) {
        return tools::enterAndSaveHouse(a, program, data, name, 1, module,
                                        [&](tools::HouseBuilder& b) {
                                            enter(b);
                                            b.leaveMode();
                                        });
    };
}

}  // namespace

TEST(DetailReference, TheCiHousesDifferNoMoreThanKnown) {
    for (int n : ciHouses()) {
        const tools::CorpusHouse h = tools::corpusHouse(n);
        Detailed d(h);
        SCOPED_TRACE(h.name());
        ASSERT_TRUE(d.made);
        for (int f = 1; f <= h.floors; ++f) {
            const detailref::FloorReport r = d.judge(f);
            const std::string key = h.name() + " floor " + std::to_string(f);
            std::printf(
                "%s: %d lines judged, %.0f mm required, %.1f %% drawn, %zu missing, %zu "
                "extra\n",
                key.c_str(), r.lines, r.requiredMm,
                r.requiredMm > 0 ? 100 * r.coveredMm / r.requiredMm : 100.0, r.missing.size(),
                r.extra.size());
            EXPECT_GT(r.lines, 200) << key;
            // Where the detailed plan's known faults leave pieces out, less is drawn.
            const std::string prefix = h.name() + " " + std::to_string(f) + " ";
            const auto next = knownDifferences().lower_bound(prefix);
            if (next == knownDifferences().end() || next->first.rfind(prefix, 0) != 0) {
                EXPECT_GT(r.coveredMm, 0.95 * r.requiredMm) << key;
            }
            for (const auto& [what, n] : detailref::tally(r)) {
                const auto it =
                    knownDifferences().find(h.name() + " " + std::to_string(f) + " " + what);
                EXPECT_LE(n, it == knownDifferences().end() ? 0 : it->second)
                    << key << ": " << what;
            }
        }
    }
}

TEST(DetailReference, SeesAFaceLeftOutAndALineWhereNoneBelongs) {
    Detailed d(tools::corpusHouse(61));
    ASSERT_TRUE(d.made);
    const std::vector<detailref::DrawnLine> drawn = detailref::floorLines(d.work, 1);
    const detailref::FloorReport clean = d.judge(1, drawn);
    // The west wall's outer face: the longest upright line furthest west.
    size_t west = 0;
    for (size_t k = 0; k < drawn.size(); ++k) {
        const auto& l = drawn[k];
        if (std::abs(l.x1 - l.x2) > 0.5 || std::abs(l.y2 - l.y1) < 1000) continue;
        const auto& w = drawn[west];
        if (std::abs(w.x1 - w.x2) > 0.5 || l.x1 < w.x1 - 0.5 ||
            (std::abs(l.x1 - w.x1) <= 0.5 && std::abs(l.y2 - l.y1) > std::abs(w.y2 - w.y1)))
            west = k;
    }
    std::vector<detailref::DrawnLine> leftOut = drawn;
    leftOut.erase(leftOut.begin() + long(west));
    const detailref::FloorReport without = d.judge(1, leftOut);
    EXPECT_GT(without.missing.size(), clean.missing.size());
    bool seen = false;
    for (const detailref::Piece& p : without.missing)
        seen |= std::abs(p.x1 - drawn[west].x1) < 1 && p.paperMm > 10;
    EXPECT_TRUE(seen) << "the west face left out";
    // A line across the middle of the first room, and one along the middle of the west wall's
    // band.
    const double cx = (tools::storedX(22) + tools::storedX(28)) / 2;
    const double cy = (tools::storedY(12) + tools::storedY(16)) / 2;
    const double wallX = tools::storedX(22);
    for (const detailref::DrawnLine& stray :
         {detailref::DrawnLine{cx - 200, cy, cx + 200, cy},
          detailref::DrawnLine{wallX, double(tools::storedY(13)), wallX,
                               double(tools::storedY(15))}}) {
        std::vector<detailref::DrawnLine> more = drawn;
        more.push_back(stray);
        const detailref::FloorReport extra = d.judge(1, more);
        EXPECT_EQ(extra.extra.size(), clean.extra.size() + 1) << stray.x1 << " " << stray.y1;
    }
}

// A fixed window laid on a 45° chamfer between two columns: nothing of its figure crosses the
// columns' squares (but their own sides and diagonals), and across its band, where its axis
// leaves each square, a line closes the corner.
TEST(DetailReference, AFixedWindowOnAChamferKeepsOutOfTheColumnsAndClosesTheCorner) {
    Detailed d(tools::corpusHouse(62));
    ASSERT_TRUE(d.made);
    const std::vector<detailref::DrawnLine> drawn = detailref::floorLines(d.work, 1);
    const double h = 10.0 * 48.0 * d.app.s.PlanSetting(8) / d.app.s.ModuleMm;
    const double ax = tools::storedX(22 + 12), ay = tools::storedY(12 + 6);
    const double bx = tools::storedX(22 + 10), by = tools::storedY(12 + 8);
    for (const auto& [cx, cy, dx, dy] : {std::array<double, 4>{ax, ay, bx - ax, by - ay},
                                         std::array<double, 4>{bx, by, ax - bx, ay - by}}) {
        SCOPED_TRACE(std::to_string(cx) + " " + std::to_string(cy));
        for (const detailref::DrawnLine& l : drawn) {
            const double len = std::hypot(l.x2 - l.x1, l.y2 - l.y1);
            // A line of the square: a side or a diagonal through its centre.
            const double off = std::abs((l.x2 - l.x1) * (cy - l.y1) - (l.y2 - l.y1) * (cx - l.x1)) /
                               std::max(len, 1e-9);
            if (off < 1) continue;
            for (int k = 1; k < 20; ++k) {
                const double px = l.x1 + (l.x2 - l.x1) * k / 20, py = l.y1 + (l.y2 - l.y1) * k / 20;
                const bool inside = std::abs(px - cx) < h - 2 && std::abs(py - cy) < h - 2;
                EXPECT_FALSE(inside) << l.x1 << " " << l.y1 << " " << l.x2 << " " << l.y2;
                if (inside) break;
            }
        }
        // The closing line: square to the chamfer, through the point where its axis leaves the
        // square (the square's corner), reaching both faces.
        const double n = std::hypot(dx, dy), ux = dx / n, uy = dy / n;
        const double ex = cx + ux * h * std::sqrt(2.0), ey = cy + uy * h * std::sqrt(2.0);
        const bool closed = std::any_of(drawn.begin(), drawn.end(), [&](const auto& l) {
            const double len = std::hypot(l.x2 - l.x1, l.y2 - l.y1);
            const double along = std::abs((l.x2 - l.x1) * ux + (l.y2 - l.y1) * uy) / len;
            const double mx = (l.x1 + l.x2) / 2, my = (l.y1 + l.y2) / 2;
            return along < 0.01 && len > 2 * h - 3 && std::hypot(mx - ex, my - ey) < 3;
        });
        EXPECT_TRUE(closed);
    }
}

// A 和室 entered as a square that a 45° partition halves, the half toward the north-east closed
// in by the outer wall and a partition, the other half open to the 洋室 south of it: the
// detailed plan and the reference both take the closed half for the 和室 (its finish inside
// the walls round it) and the open half for the 洋室.
TEST(DetailReference, ARoomHalvedByA45DegreeWallIsTheHalfTheWallsCloseIn) {
    Detailed d(
        Detailed::EnterAndSave([](App& a, const std::string& program, const std::string& data) {
            return tools::enterAndSaveHouse(
                a, program, data, "CORNER", 1, 1000,
                [](tools::HouseBuilder& b) { tools::enterCutCornerHouse(b, 1, false); });
        }));
    ASSERT_TRUE(d.made);
    const detailref::FloorReport r = d.judge(1);
    for (const auto* pieces : {&r.missing, &r.extra})
        for (const detailref::Piece& p : *pieces)
            EXPECT_FALSE(p.what.find("finish line") != std::string::npos && p.paperMm > 2)
                << p.what << " " << p.x1 << " " << p.y1 << " " << p.x2 << " " << p.y2;
}

// The same halved 和室 on a floor without columns and one with them: its tatami are laid only
// in the closed half, each mat's lines ending on the 45° wall's face, so that no line of them
// runs inside the wall's band or on into the 洋室 half, and the reference finds no line inside
// a wall there.
TEST(DetailReference, TheTatamiOfARoomHalvedByA45DegreeWallStopAtItsFace) {
    Detailed d(
        Detailed::EnterAndSave([](App& a, const std::string& program, const std::string& data) {
            return tools::enterAndSaveHouse(a, program, data, "CORNER", 2, 1000,
                                            [](tools::HouseBuilder& b) {
                                                tools::enterCutCornerHouse(b, 1, false);
                                                tools::enterCutCornerHouse(b, 2, true);
                                            });
        }));
    ASSERT_TRUE(d.made);
    const AppState& s = d.app.s;
    // The wall's half thickness at the module the detailed plan reads back.
    const double h = 10.0 * 48.0 * s.PlanSetting(8) / d.work.ModuleMm;
    for (int floor = 1; floor <= 2; ++floor) {
        SCOPED_TRACE("floor " + std::to_string(floor));
        // The 和室's rectangle; the partition runs along its diagonal from (ax, ay) to
        // (bx, by), the corner (bx, ay) on the closed side.
        int room = 0;
        for (int i = 1; i < s.RoomElemNext(floor) && room == 0; ++i)
            if (s.RoomElem(5, floor, i) == 2 && s.RoomElem(8, floor, i) < 10000) room = i;
        ASSERT_NE(room, 0);
        const double ax = std::min(s.RoomElem(1, floor, room), s.RoomElem(3, floor, room));
        const double bx = std::max(s.RoomElem(1, floor, room), s.RoomElem(3, floor, room));
        const double ay = std::min(s.RoomElem(2, floor, room), s.RoomElem(4, floor, room));
        const double by = std::max(s.RoomElem(2, floor, room), s.RoomElem(4, floor, room));
        // The 45° partition's axis, from the wall crossing the rectangle's inside.
        double wx = 0, wy = 0, vx = 0, vy = 0;
        for (int w = 1; w < s.PlanElemNext(1, floor); ++w) {
            if (s.PlanElem(5, floor, w) % 100 != 1) continue;
            const double x1 = s.PlanElem(1, floor, w), y1 = s.PlanElem(2, floor, w);
            const double x2 = s.PlanElem(3, floor, w), y2 = s.PlanElem(4, floor, w);
            const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
            if (std::abs(x2 - x1) > 30 && std::abs(y2 - y1) > 30 && mx > ax && mx < bx && my > ay &&
                my < by)
                wx = x1, wy = y1, vx = x2 - x1, vy = y2 - y1;
        }
        ASSERT_GT(std::hypot(vx, vy), 0);
        const double sign = vx * (ay - wy) - vy * (bx - wx) > 0 ? 1 : -1;
        // Signed distance from the axis, positive toward the closed corner.
        auto closedSide = [&](double x, double y) {
            return sign * (vx * (y - wy) - vy * (x - wx)) / std::hypot(vx, vy);
        };
        ASSERT_GT(closedSide(bx, ay), 0);
        int mats = 0;
        for (const detailref::DrawnLine& l : detailref::floorLines(d.work, floor)) {
            // The mats' lines run square to the rectangle, clear of its sides' faces.
            if (std::abs(l.x1 - l.x2) > 0.5 && std::abs(l.y1 - l.y2) > 0.5) continue;
            bool counted = false;
            for (int k = 0; k <= 20; ++k) {
                const double px = l.x1 + (l.x2 - l.x1) * k / 20, py = l.y1 + (l.y2 - l.y1) * k / 20;
                if (px < ax + 2 * h || px > bx - 2 * h || py < ay + 2 * h || py > by - 2 * h)
                    continue;
                if (!counted) ++mats, counted = true;
                EXPECT_GT(closedSide(px, py), h - 2)
                    << l.x1 << " " << l.y1 << " " << l.x2 << " " << l.y2;
                if (closedSide(px, py) <= h - 2) break;
            }
        }
        EXPECT_GT(mats, 4) << "the mats are drawn in the closed half";
        for (const detailref::Piece& p : d.judge(floor).extra) {
            const double mx = (p.x1 + p.x2) / 2, my = (p.y1 + p.y2) / 2;
            // Clear of the corners, where the columns on floor 2 stand.
            const bool inRoom =
                mx > ax + 2 * h && mx < bx - 2 * h && my > ay + 2 * h && my < by - 2 * h;
            EXPECT_FALSE(inRoom && p.what == "a line inside a wall")
                << p.x1 << " " << p.y1 << " " << p.x2 << " " << p.y2;
        }
    }
}

// A bay window's waist wall on the main wall's line, an ordinary room on one side: the room's
// two finish lines run along its face there as along any waist wall's, and the reference takes
// them for the room's finish, finding nothing extra on the floor.
TEST(DetailReference, TheRoomsFinishRunsAlongABayWindowsWaistWall) {
    for (const int house : {4, 10}) {
        SCOPED_TRACE("house " + std::to_string(house));
        Detailed d(tools::corpusHouse(house));
        ASSERT_TRUE(d.made);
        const AppState& s = d.app.s;
        const double module = d.work.ModuleMm, u = 96.0 / module;
        const double h = 48.0 * s.PlanSetting(8) / module;
        const std::vector<detailref::DrawnLine> drawn = detailref::floorLines(d.work, 1);
        int bays = 0;
        for (int w = 1; w < s.PlanElemNext(1, 1); ++w) {
            if (!isBayMainWall(s.PlanElem(5, 1, w)) || s.PlanElem(5, 1, w) % 100 != 18) continue;
            ++bays;
            const double ax = s.PlanElem(1, 1, w), ay = s.PlanElem(2, 1, w);
            const double vx = s.PlanElem(3, 1, w) - ax, vy = s.PlanElem(4, 1, w) - ay;
            const double len = std::hypot(vx, vy), ex = vx / len, ey = vy / len;
            // The finish line at each offset, on either side, covering the wall's middle.
            for (const double finish : {10 * (h + 22 * u), 10 * (h + 45 * u)}) {
                const bool along = std::any_of(drawn.begin(), drawn.end(), [&](const auto& l) {
                    auto across = [&](double x, double y) { return (x - ax) * ey - (y - ay) * ex; };
                    auto at = [&](double x, double y) { return (x - ax) * ex + (y - ay) * ey; };
                    const double a1 = across(l.x1, l.y1), a2 = across(l.x2, l.y2);
                    const double t1 = at(l.x1, l.y1), t2 = at(l.x2, l.y2);
                    return std::abs(a1 - a2) < 1 && std::abs(std::abs(a1) - finish) < 1.5 &&
                           std::min(t1, t2) <= 0.1 * len && std::max(t1, t2) >= 0.9 * len;
                });
                EXPECT_TRUE(along) << "the finish line " << finish << " from the axis";
            }
        }
        EXPECT_GT(bays, 0);
        const detailref::FloorReport r = d.judge(1);
        for (const detailref::Piece& p : r.extra)
            ADD_FAILURE() << p.what << " " << p.x1 << " " << p.y1 << " " << p.x2 << " " << p.y2;
    }
}

// Openings laid on walls away from the corners, without columns: at each jamb the wall going on
// in line ends in a line across its band, and the reference finds nothing missing or extra.
TEST(DetailReference, EveryJambOfTheJambHouseIsClosed) {
    Detailed d(Detailed::EnterAndSave([](App& a, const std::string& program,
                                         const std::string& data) {
        return tools::enterAndSaveHouse(a, program, data, "JAMB", 2, 1820, tools::enterJambHouse);
    }));
    ASSERT_TRUE(d.made);
    for (int f = 1; f <= 2; ++f) {
        const detailref::FloorReport r = d.judge(f);
        const auto missing = wallPieces(r.missing), extra = wallPieces(r.extra);
        EXPECT_TRUE(missing.empty()) << "floor " << f << ": " << missing.size() << " missing, "
                                     << (missing.empty() ? "" : missing[0].what);
        EXPECT_TRUE(extra.empty()) << "floor " << f << ": " << extra.size() << " extra";
    }
}

// A stair whose side lies on the axis of a wall broken by a fixed window and a shutter (the
// wall's pieces each shorter than half the side): the side is drawn on the wall's face on the
// stair's side, as along an unbroken wall, and nothing of it runs along the axis.
TEST(DetailReference, AStairAlongAWallBrokenByWindowsKeepsToTheWallsFace) {
    Detailed d(tools::corpusHouse(36));
    ASSERT_TRUE(d.made);
    const std::vector<detailref::DrawnLine> drawn = detailref::floorLines(d.work, 1);
    const double h = 10.0 * 48.0 * d.app.s.PlanSetting(8) / d.app.s.ModuleMm;
    auto upright = [&](double x, double y0, double y1) {
        return std::any_of(drawn.begin(), drawn.end(), [&](const auto& l) {
            return std::abs(l.x1 - x) < 1.5 && std::abs(l.x2 - x) < 1.5 &&
                   std::min(l.y1, l.y2) <= y0 && std::max(l.y1, l.y2) >= y1;
        });
    };
    EXPECT_FALSE(upright(5600, 2300, 2800)) << "the side along the wall's axis";
    EXPECT_TRUE(upright(5600 - h, 1400, 3200)) << "the side along the wall's face";
}

// A partition ending on the middle of an outer sliding door (the T house's upper floor, at both
// of its outer walls): the sash's figure keeps to the outside of the door's axis, so the
// partition's faces run on to the axis and a line closes its band there.
TEST(DetailReference, AWallEndingOnASlidingDoorRunsToItsAxisAndIsClosed) {
    Detailed d(tools::corpusHouse(19));
    ASSERT_TRUE(d.made);
    const int floor = 2;
    const std::vector<detailref::DrawnLine> drawn = detailref::floorLines(d.work, floor);
    const double h = 10.0 * 48.0 * d.app.s.PlanSetting(8) / d.app.s.ModuleMm;
    const std::vector<EndOnOpening> ends = endsOnOpeningMiddles(
        d.app.s, floor, [](int kind) { return kind == 1; }, 2, h);
    for (const EndOnOpening& e : ends) {
        const double px = e.px, py = e.py, ux = e.ux, uy = e.uy;
        SCOPED_TRACE(std::to_string(px) + " " + std::to_string(py));
        const bool closed = std::any_of(drawn.begin(), drawn.end(), [&](const auto& l) {
            const double len = std::hypot(l.x2 - l.x1, l.y2 - l.y1);
            return std::abs((l.x2 - l.x1) * ux + (l.y2 - l.y1) * uy) < 0.01 * len &&
                   len > 2 * h - 2 &&
                   std::hypot((l.x1 + l.x2) / 2 - px, (l.y1 + l.y2) / 2 - py) < 1.5;
        });
        EXPECT_TRUE(closed) << "the line across the band at the door's axis";
        for (double side : {-1.0, 1.0}) {
            const double fx = px - side * uy * h, fy = py + side * ux * h;
            const bool face = std::any_of(drawn.begin(), drawn.end(), [&](const auto& l) {
                auto near = [&](double x, double y) { return std::hypot(x - fx, y - fy) < 1.5; };
                const double len = std::hypot(l.x2 - l.x1, l.y2 - l.y1);
                const bool along = std::abs((l.x2 - l.x1) * uy - (l.y2 - l.y1) * ux) < 0.01 * len;
                return along && len > h && (near(l.x1, l.y1) || near(l.x2, l.y2));
            });
            EXPECT_TRUE(face) << "the face at " << side << " from the door's axis";
        }
    }
    EXPECT_EQ(ends.size(), 2u);
}

// A folding door laid along a partition, across the ends of two sliding doors that stop on its
// axis (the L house with its walls drawn through): the sliding doors' jamb pieces reach into
// the folding door's frame box, whose figure draws there. The detailed plan draws no line along
// the folding door's axis inside its frame, and the reference asks for none.
TEST(DetailReference, NoJambIsAskedForAlongAFoldingDoorsAxisInsideItsFrame) {
    Detailed d(tools::corpusHouse(41));
    ASSERT_TRUE(d.made);
    const std::vector<detailref::DrawnLine> drawn = detailref::floorLines(d.work, 1);
    const AppState& s = d.app.s;
    const double h = 10.0 * 48.0 * s.PlanSetting(8) / s.ModuleMm;
    int doors = 0;
    for (int i = 1; i < s.PlanElemNext(1, 1); ++i) {
        if (s.PlanElem(5, 1, i) % 100 != 11) continue;
        const double x = s.PlanElem(1, 1, i), y0 = s.PlanElem(2, 1, i), y1 = s.PlanElem(4, 1, i);
        if (x != s.PlanElem(3, 1, i)) continue;
        ++doors;
        for (const auto& l : drawn)
            EXPECT_FALSE(std::abs(l.x1 - x) < 1 && std::abs(l.x2 - x) < 1 &&
                         std::max(l.y1, l.y2) > std::min(y0, y1) + h + 1 &&
                         std::min(l.y1, l.y2) < std::min(y0, y1) + 3 * h)
                << "a line along the folding door's axis at " << x << " " << l.y1 << " " << l.y2;
    }
    EXPECT_GE(doors, 1);
    const detailref::FloorReport r = d.judge(1, drawn);
    for (const detailref::Piece& p : wallPieces(r.missing))
        ADD_FAILURE() << "missing " << p.what << " at " << p.x1 << " " << p.y1;
}

// A partition with a closet beside half of one side and another room beside the rest (the L
// house with a balcony, from its north wall to the middle): the closet's finish line inside
// the face runs along the closet alone and is closed across to the face where the rooms meet;
// the other room's two finish lines beyond the face run from there on.
TEST(DetailReference, EachRoomAlongOneSideOfAWallGetsItsOwnFinish) {
    Detailed d(tools::corpusHouse(45));
    ASSERT_TRUE(d.made);
    const std::vector<detailref::DrawnLine> drawn = detailref::floorLines(d.work, 1);
    const double module = d.app.s.ModuleMm, h = 10.0 * 48.0 * d.app.s.PlanSetting(8) / module;
    auto su = [&](double mm) { return mm * 960.0 / module; };
    const double x = tools::storedX(22 + 4), y0 = tools::storedY(12), y2 = tools::storedY(12 + 2),
                 y4 = tools::storedY(12 + 4);
    // How much of [a, b] the upright lines at x cover, and how far beyond it they reach.
    auto cover = [&](double at, double a, double b) {
        double len = 0;
        for (const auto& l : drawn) {
            if (std::abs(l.x1 - at) > 1 || std::abs(l.x2 - at) > 1) continue;
            const double lo = std::min(l.y1, l.y2), hi = std::max(l.y1, l.y2);
            len += std::max(0.0, std::min(hi, b) - std::max(lo, a));
        }
        return len;
    };
    struct Case {
        const char* what;
        double offset;          // from the axis, east positive
        double from, to;        // where the line runs
        double notFrom, notTo;  // where none runs
    };
    for (const Case& c :
         {Case{"the closet's line", h - su(19), y0 + 2 * h, y2, y2 + 2, y4},
          Case{"the room's 22 mm line", h + su(22), y2 + 2, y4 - 2 * h, y0 + 3 * h, y2 - 2},
          Case{"the room's 45 mm line", h + su(45), y2 + 2, y4 - 2 * h, y0 + 3 * h, y2 - 2}}) {
        EXPECT_GT(cover(x + c.offset, c.from, c.to), 0.95 * (c.to - c.from)) << c.what;
        EXPECT_LT(cover(x + c.offset, c.notFrom, c.notTo), 1) << c.what;
    }
    const bool closed = std::any_of(drawn.begin(), drawn.end(), [&](const auto& l) {
        return std::abs(l.y1 - y2) < 1 && std::abs(l.y2 - y2) < 1 &&
               std::abs(std::min(l.x1, l.x2) - (x + h - su(19))) < 1 &&
               std::max(l.x1, l.x2) >= x + h - 1;
    });
    EXPECT_TRUE(closed) << "the closet's line closed across to the face";
    const detailref::FloorReport r = d.judge(1, drawn);
    EXPECT_TRUE(wallPieces(r.missing).empty() && wallPieces(r.extra).empty())
        << r.missing.size() << " missing, " << r.extra.size() << " extra";
}

namespace {

// A house of 10 × 6 half modules at 1820, walls 壁のみ, a 和室 on the west, a 押入 in the middle
// and a 和室 and a 洋室 on the east: a waist wall on the north wall from a column to a sliding
// door; doors and a fixed window in the partitions between the 和室 and the 押入, at T junctions
// with the outer walls, between walls in line and at the corner of two partitions; and a bay
// window on a corrected outer wall in the east wall.
bool enterJambCornersHouse(App& a, const std::string& program, const std::string& data) {
    return tools::enterAndSaveHouse(a, program, data, "JAMBS", 1, 1820, [](tools::HouseBuilder& b) {
        auto P = [](int x, int y) { return tools::GridPoint{22 + x, 12 + y}; };
        b.planMode(1);
        b.wall(0, P(0, 0), P(1, 0));
        b.wall(4, P(1, 0), P(3, 0));  // 腰壁
        b.wall(0, P(3, 0), P(10, 0));
        b.wall(0, P(10, 0), P(10, 6));
        b.wall(0, P(10, 6), P(8, 6));
        b.wall(0, P(8, 6), P(0, 6));
        b.wall(0, P(0, 6), P(0, 0));
        b.column(0, P(1, 0));
        b.wall(0, P(6, 0), P(6, 6));
        b.wall(0, P(8, 0), P(8, 4));
        b.wall(0, P(8, 4), P(10, 4));
        b.slidingDoor(0, P(3, 0), P(5, 0));
        b.opening(2, P(6, 0), P(6, 1), P(5, 0));  // ドア
        b.opening(4, P(6, 5), P(6, 6), P(5, 5));  // ﾌｨｯｸｽ
        b.opening(2, P(6, 2), P(6, 3), P(5, 2));
        b.opening(2, P(8, 3), P(8, 4), P(9, 3));  // at the corner
        b.bayOnCorrectedWall(P(10, 1), P(10, 3), P(11, 1), P(11, 3));
        b.roomMode(1);
        b.room(0, P(0, 0), P(6, 6));     // 和室
        b.room(3, P(6, 0), P(8, 6));     // 押入
        b.room(0, P(8, 0), P(10, 4));    // 和室
        b.room(1, P(8, 4), P(10, 6));    // 洋室
        b.room(18, P(10, 1), P(11, 3));  // 出窓
        b.leaveMode();
    });
}

}  // namespace

// The jambs of that house: the waist wall's faces run through the sliding door's jamb piece,
// the face round the corner beside the door there is drawn, and the reference finds nothing
// missing or extra anywhere on the floor.
TEST(DetailReference, TheJambsBesideWaistWallsJapaneseRoomsAndClosetsAreClosed) {
    Detailed d{Detailed::EnterAndSave(enterJambCornersHouse)};
    ASSERT_TRUE(d.made);
    const detailref::FloorReport r = d.judge(1);
    for (const detailref::Piece& p : wallPieces(r.missing))
        ADD_FAILURE() << "missing " << p.what << " " << p.x1 << " " << p.y1 << " " << p.x2 << " "
                      << p.y2;
    for (const detailref::Piece& p : wallPieces(r.extra))
        ADD_FAILURE() << "extra " << p.what << " " << p.x1 << " " << p.y1 << " " << p.x2 << " "
                      << p.y2;
    EXPECT_GT(r.lines, 200);
}

// A hanging wall ending on the middle of a fixed window (the L houses' ground floor, where the
// window's figure keeps to the far side of its axis): the hanging wall's lines run on to the
// window's axis, so that its band is not left open between the window's face and its axis.
TEST(DetailReference, AHangingWallEndingOnAFixedWindowRunsToItsAxis) {
    for (const int n : {11, 23, 35}) {
        const tools::CorpusHouse house = tools::corpusHouse(n);
        SCOPED_TRACE(house.name());
        Detailed d(house);
        ASSERT_TRUE(d.made);
        const int floor = 1;
        const std::vector<detailref::DrawnLine> drawn = detailref::floorLines(d.work, floor);
        const double h = 10.0 * 48.0 * d.app.s.PlanSetting(8) / d.app.s.ModuleMm;
        const std::vector<EndOnOpening> ends = endsOnOpeningMiddles(
            d.app.s, floor, [](int kind) { return kind % 100 == 8; }, 6, h);
        for (const EndOnOpening& e : ends) {
            const double px = e.px, py = e.py, ux = e.ux, uy = e.uy;
            SCOPED_TRACE(std::to_string(px) + " " + std::to_string(py));
            // A line along the hanging wall within its band that reaches the end point.
            int sides = 0;
            for (const double side : {-1.0, 1.0}) {
                const bool reaches = std::any_of(drawn.begin(), drawn.end(), [&](const auto& l) {
                    const double len = std::hypot(l.x2 - l.x1, l.y2 - l.y1);
                    if (len < 1 || std::abs((l.x2 - l.x1) * uy - (l.y2 - l.y1) * ux) > 0.01 * len)
                        return false;
                    const double v = (l.x1 - px) * -uy + (l.y1 - py) * ux;
                    const double t0 = (l.x1 - px) * ux + (l.y1 - py) * uy;
                    const double t1 = (l.x2 - px) * ux + (l.y2 - py) * uy;
                    return side * v > 0.5 && side * v < h + 0.5 && std::min(t0, t1) < 1.5 &&
                           std::max(t0, t1) > 1.5;
                });
                sides += reaches;
            }
            EXPECT_EQ(sides, 2) << "the hanging wall's lines on both sides reach the axis";
            for (const detailref::Piece& p : d.judge(floor).missing)
                EXPECT_NE(p.what, "an opening's figure") << "at " << p.x1 << " " << p.y1;
        }
        EXPECT_EQ(ends.size(), 1u);
    }
}

// The bay windows of the house with one entered each way. The one entered as the palette offers
// it (a bay sliding door on the main wall, a bay room outside it): the reference asks for the
// whole bay from what is stored (its outline along the room's sides, the sash in its front, the
// waist wall under it), and sees each of them left out of a drawing that lacks the bay. The one
// entered with the bay's own pieces: the same, and the detailed plan draws it whole, where a line
// of no piece of it is seen.
TEST(DetailReference, ABayWindowIsAskedForWholeHoweverItIsEntered) {
    Detailed d(
        Detailed::EnterAndSave([](App& a, const std::string& program, const std::string& data) {
            return tools::enterAndSaveHouse(a, program, data, "BAYS", 1, 1820,
                                            tools::enterBayWaysHouse);
        }));
    ASSERT_TRUE(d.made);
    const double h = 10.0 * 48.0 * d.app.s.PlanSetting(8) / d.work.ModuleMm;
    const double west = tools::storedX(22), east = tools::storedX(22 + 12);
    for (const double side : {-1.0, 1.0}) {
        SCOPED_TRACE(side < 0 ? "west" : "east");
        const double face = side < 0 ? west - h : east + h;
        // The drawing without anything of the bay: every line beyond the main wall's face.
        std::vector<detailref::DrawnLine> bare;
        for (const detailref::DrawnLine& l : detailref::floorLines(d.work, 1))
            if (side * (l.x1 - face) < 1 || side * (l.x2 - face) < 1) bare.push_back(l);
        std::map<std::string, int> seen;
        for (const detailref::Piece& p : d.judge(1, bare).missing)
            if (side * (p.x1 - (west + east) / 2) > 0) ++seen[p.what];
        for (const char* what : {"a bay's outline", "a bay's sash", "a bay's jamb"})
            EXPECT_GT(seen[what], 0) << what;
    }
    for (const detailref::Piece& p : d.judge(1).missing)
        EXPECT_FALSE(p.x1 > east && p.what.rfind("a bay's", 0) == 0)
            << p.what << " " << p.x1 << " " << p.y1;
    // A line at a slant on the east bay's north side, away from its corners, is of no piece of it.
    std::vector<detailref::DrawnLine> more = detailref::floorLines(d.work, 1);
    const double north = tools::storedY(12 + 2);
    more.push_back({east + 200, north + 5, east + 260, north + 30});
    EXPECT_EQ(d.judge(1, more).extra.size(), d.judge(1).extra.size() + 1);
}

// The mats of a 和室: each mat of the plan's stored layout (the 12 mats of C61's floor) asked for
// where the drawing leaves it out, and a room of more half-modules than a layout holds asked to
// be covered whole (C01's 和室 of 7 × 7).
TEST(DetailReference, TheMatsOfAJapaneseRoomAreAskedForOverTheWholeRoom) {
    for (const int house : {61, 1}) {
        Detailed d(tools::corpusHouse(house));
        ASSERT_TRUE(d.made);
        const AppState& s = d.app.s;
        int room = 0;
        for (int i = 1; i < s.RoomElemNext(1) && room == 0; ++i)
            if (s.RoomElem(5, 1, i) == 2) room = i;
        ASSERT_NE(room, 0);
        const double x0 = std::min(s.RoomElem(1, 1, room), s.RoomElem(3, 1, room));
        const double x1 = std::max(s.RoomElem(1, 1, room), s.RoomElem(3, 1, room));
        const double y0 = std::min(s.RoomElem(2, 1, room), s.RoomElem(4, 1, room));
        const double y1 = std::max(s.RoomElem(2, 1, room), s.RoomElem(4, 1, room));
        // The drawing with nothing inside the room's northern half, off its walls.
        const double h = 10.0 * 48.0 * s.PlanSetting(8) / d.work.ModuleMm + 40;
        std::vector<detailref::DrawnLine> cut;
        for (const detailref::DrawnLine& l : detailref::floorLines(d.work, 1)) {
            auto in = [&](double x, double y) {
                return x > x0 + h && x < x1 - h && y > y0 + h && y < (y0 + y1) / 2;
            };
            if (!in(l.x1, l.y1) || !in(l.x2, l.y2)) cut.push_back(l);
        }
        int before = 0, after = 0;
        for (const detailref::Piece& p : d.judge(1).missing) before += p.what == "a mat";
        for (const detailref::Piece& p : d.judge(1, cut).missing) after += p.what == "a mat";
        EXPECT_GT(after, before) << house;
    }
}

// A winder stair (kind 1) in a small house, its treads meeting in a corner on a partition's
// axis where the partition ends on a fixed window: every tread ends at the wall's face, and the
// reference finds no line inside a wall.
TEST(DetailReference, AWindersTreadsEndAtTheWallsFace) {
    Detailed d(oneFloorHouse("WINDER", 1820, [](tools::HouseBuilder& b) {
        b.planMode(1);
        b.wallRing(0, {at(0, 0), at(4, 0), at(4, 6), at(0, 6)});
        b.wall(0, at(2, 0), at(2, 3));
        b.opening(4, at(2, 3), at(2, 4), at(1, 3));
        b.wall(0, at(2, 4), at(2, 6));
        b.roomMode(1);
        b.stair(1, at(0, 3), at(2, 3), at(0, 0));
        b.room(1, at(0, 3), at(2, 6));
        b.room(1, at(2, 0), at(4, 6));
    }));
    ASSERT_TRUE(d.made);
    for (const detailref::Piece& p : d.judge(1).extra)
        ADD_FAILURE() << p.what << " " << p.x1 << " " << p.y1 << " " << p.x2 << " " << p.y2;
}

// A 和室 whose corner a 45° outer wall cuts between two columns: the end members of the wall's
// inside finish stand where the wall leaves each column's square at its corner, so that no line
// of them lies inside the square, and the reference finds nothing inside a column's square.
TEST(DetailReference, TheEndMembersOfA45DegreeWallKeepOutOfTheColumns) {
    Detailed d(oneFloorHouse("CHAMF", 2000, [](tools::HouseBuilder& b) {
        b.planMode(1);
        b.wallRing(0, {at(0, 0), at(4, 0), at(6, 2), at(6, 6), at(0, 6)});
        for (const tools::GridPoint c : {at(4, 0), at(6, 2)}) b.column(0, c);
        b.roomMode(1);
        b.room(0, at(0, 0), at(6, 6));  // 和室
    }));
    ASSERT_TRUE(d.made);
    for (const detailref::Piece& p : d.judge(1).extra)
        EXPECT_NE(p.what, "a line in a column's square")
            << p.x1 << " " << p.y1 << " " << p.x2 << " " << p.y2;
}

// Two partitions meeting at 45° in a column, nothing else there: on the outside of the angle
// their faces go on beyond the column's square to their mitre, as the finish lines beyond them
// do, and the reference finds no face left out there and no line in the square.
TEST(DetailReference, FacesMeetingAt45DegreesInAColumnRunOnToTheirMitre) {
    Detailed d(oneFloorHouse("MITRE", 2000, [](tools::HouseBuilder& b) {
        b.planMode(1);
        b.wallRing(0, {at(0, 0), at(6, 0), at(6, 6), at(0, 6)});
        b.wall(0, at(0, 0), at(3, 3));
        b.wall(0, at(3, 0), at(3, 3));
        b.column(0, at(3, 3));
        b.roomMode(1);
        b.room(0, at(0, 0), at(3, 3));  // 和室, the closed half
        b.room(1, at(3, 0), at(6, 6));
        b.room(1, at(0, 3), at(3, 6));
    }));
    ASSERT_TRUE(d.made);
    const detailref::FloorReport r = d.judge(1);
    for (const auto* pieces : {&r.missing, &r.extra})
        for (const detailref::Piece& p : *pieces)
            EXPECT_TRUE(p.what != "a face" && p.what != "a line in a column's square")
                << p.what << " " << p.x1 << " " << p.y1 << " " << p.x2 << " " << p.y2;
}
