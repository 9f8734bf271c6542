// Small houses built with the house builder of the tools (plan pieces on the drawing window's
// grid, roofs dragged with the roof editor's click handler), each showing one way a face can go
// wrong: the wall edge of a set-back upper floor seen through the lower roof where it passes a
// corner of the roof faces, a roof behind a gable end seen through the gable, a lower roof
// that meets the upper floor's wall without a line, a lower roof whose eave reaches a wall's
// corner seen through that wall, and a bay window that loses its waist wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "elevation/elevation_generation.h"
#include "face_regions.h"
#include "project/drawing_save.h"
#include "support/symbol_library_builder.h"
#include "support/test_app.h"
#include "tools/common/house_builder.h"

using namespace brak;

namespace {

using FixElem = std::array<int, 5>;
constexpr int kFixModule = 960;  // plan units of a module

// A drawing set built by `fill`, saved through the real saver, and its elevation generated as
// the command generates it (the plan set read back from the saved files).
struct FixtureHouse {
    testing_support::Folder dir;
    testing_support::TestApp t{ELEVATION_TEST_PROGRAM};
    AppState work;

    bool saved = false;

    FixtureHouse(const std::string& name, int floors, void (*fill)(App&)) {
        AppState& s = t.app.s;
        tools::startSet(s, s.AppDir, dir.path, name, floors);
        fill(t.app);
        s.EditMode = kModePlan;
        s.ReqCode = kReqSavePlan;
        saved = ZumenSave(t.app);
    }
    // The plan set read back and cleaned (the new-elevation pass).
    bool prepare(bool noshi) {
        AppState& s = t.app.s;
        s.EditMode = kModeElevation;
        s.ReqCode = kReqPlanSet;
        work = s;
        t.fakes.messages.answers = {noshi ? vb::Answer::Yes : vb::Answer::No};
        return RituNew(t.app, work) == PassEnd::Done;
    }
    bool generate(bool noshi) { return prepare(noshi) && RituMake(t.app, work) == PassEnd::Done; }
    std::vector<FixElem> face(int f) const {
        std::vector<FixElem> v;
        for (int e = 1; e < work.DrawElemNext(f); ++e)
            v.push_back({work.DrawElem(f, 1, e), work.DrawElem(f, 2, e), work.DrawElem(f, 3, e),
                         work.DrawElem(f, 4, e), work.DrawElem(f, 5, e)});
        return v;
    }
};

using face_regions::elementsThrough;

std::string elementsListed(const std::vector<FixElem>& v) {
    std::string text;
    for (const FixElem& e : v)
        text += "(" + std::to_string(e[0]) + "," + std::to_string(e[1]) + ")-(" +
                std::to_string(e[2]) + "," + std::to_string(e[3]) + ") ";
    return text;
}

}  // namespace

namespace {

// Walls round a rectangle of the plan (plan units), with one room of `kind` inside.
void fixBox(AppState& s, int floor, int x1, int y1, int x2, int y2, int kind = 3) {
    tools::putElements(
        s, floor,
        {{x1, y1, x2, y1, 1}, {x2, y1, x2, y2, 1}, {x1, y2, x2, y2, 1}, {x1, y1, x1, y2, 1}});
    tools::putRoom(s, floor, {x1, y1, x2, y2, kind});
}

// An L-shaped ground floor (a main block and a wing to its south-east) under a hip over the main
// block and a gable over the wing, its gable end to the south; an upper floor set back from the
// south and east sides of the main block (to x2, y2) under a hip of its own.
void lHouseUpTo(App& app, int x2, int y2) {
    AppState& s = app.s;
    tools::putElements(s, 1,
                       {{960, 960, 4800, 960, 1},
                        {4800, 960, 4800, 1920, 1},
                        {4800, 1920, 6720, 1920, 1},
                        {6720, 1920, 6720, 4800, 1},
                        {4800, 4800, 6720, 4800, 1},
                        {4800, 3840, 4800, 4800, 1},
                        {960, 3840, 4800, 3840, 1},
                        {960, 960, 960, 3840, 1},
                        {4800, 1920, 4800, 3840, 1}});
    tools::putRooms(s, 1, {{960, 960, 4800, 3840, 3}, {4800, 1920, 6720, 4800, 2}});
    fixBox(s, 2, 960, 960, x2, y2);
    tools::drawRoof(app, 2, 0, 96, 96, float(x2) / 10, float(y2) / 10);
    tools::drawRoof(app, 1, 0, 96, 96, 480, 384);
    tools::drawRoof(app, 1, 2, 480, 192, 672, 480);
}
// The upper floor a module in from the south and east sides.
void lHouse(App& app) {
    lHouseUpTo(app, 3840, 2880);
}
// The upper floor behind the lower roof's ridge, on its north slope.
void lHouseBehindTheRidge(App& app) {
    lHouseUpTo(app, 3360, 1920);
}

// A two-floor block with a one-floor wing on its south side, set back from its east wall by
// half a module: the eave of the hip over the wing reaches the block's east wall line.
void wingBesideTheCorner(App& app) {
    AppState& s = app.s;
    fixBox(s, 1, 960, 960, 4800, 3840);
    tools::putElements(
        s, 1,
        {{2880, 3840, 2880, 5280, 1}, {2880, 5280, 4320, 5280, 1}, {4320, 3840, 4320, 5280, 1}});
    tools::putRoom(s, 1, {2880, 3840, 4320, 5280, 2});
    fixBox(s, 2, 960, 960, 4800, 3840);
    tools::drawRoof(app, 2, 0, 96, 96, 480, 384);
    tools::drawRoof(app, 1, 0, 288, 384, 432, 528);
}

// One floor with a bay window on its south wall: the bay's waist wall in the house's wall line,
// its side walls and its window in front.
void bayHouse(App& app) {
    AppState& s = app.s;
    tools::putElements(s, 1,
                       {{960, 960, 4800, 960, 1},
                        {4800, 960, 4800, 3840, 1},
                        {960, 3840, 2400, 3840, 1},
                        {2400, 3840, 3360, 3840, 318},
                        {2400, 3840, 2400, 4080, 301},
                        {2400, 4080, 3360, 4080, 302, 2000, 1100, 1800},
                        {3360, 3840, 3360, 4080, 301},
                        {3360, 3840, 4800, 3840, 1},
                        {960, 960, 960, 3840, 1}});
    tools::putRooms(s, 1, {{960, 960, 4800, 3840, 3}, {2400, 3840, 3360, 4080, 19}});
    tools::drawRoof(app, 1, 0, 96, 96, 480, 384);
}

}  // namespace

TEST(FixtureHouses, AWallEdgeBehindARoofStopsAtTheRoof) {
    FixtureHouse h("LRIDGE", 2, lHouseBehindTheRidge);
    ASSERT_TRUE(h.saved);
    for (const bool noshi : {true, false}) {
        ASSERT_TRUE(h.generate(noshi)) << noshi;
        // Face 1: the upper floor's east wall edge (plan x 3360) runs down behind the east end
        // of the lower roof's ridge (z 3728), a corner of both lower roof faces, to the upper
        // floor's base (z 4304). Below the ridge it is hidden; a tile line of the roof there runs
        // from the ridge to the eave (z 4496). The faces are centred on x 5600: the drawing
        // spans plan x 480 to 7200, so face x = plan x + 1760.
        const int edgeX = 3360 + 1760, ridgeZ = 3728, eaveZ = 4496;
        for (const FixElem& e : h.face(1)) {
            if (e[0] != edgeX || e[2] != edgeX) continue;
            const int top = std::min(e[1], e[3]), bottom = std::max(e[1], e[3]);
            EXPECT_TRUE(bottom <= ridgeZ + 13 || (top <= ridgeZ + 13 && bottom >= eaveZ - 13))
                << "ridge tiles " << noshi << ": " << elementsListed({e});
        }
    }
}

TEST(FixtureHouses, NothingBehindAGableEndShowsThroughIt) {
    FixtureHouse h("LHOUSE", 2, lHouse);
    ASSERT_TRUE(h.saved);
    for (const bool noshi : {true, false}) {
        ASSERT_TRUE(h.generate(noshi)) << noshi;
        const std::vector<FixElem> face = h.face(1);
        // The wing's gable end on face 1: its east wall edge is the rightmost wall edge that
        // runs down to the foundation top (z 5886); the wing is two modules wide, its gable
        // rises 4 in 10 from the eave line (z 4304) to the ridge over its middle; its barge
        // boards reach 90 below the verge.
        int east = -30000;
        for (const FixElem& e : face)
            if (e[4] == 1 && e[0] == e[2] && std::max(e[1], e[3]) == 5886 &&
                std::min(e[1], e[3]) < 5000)
                east = std::max(east, e[0]);
        const int west = east - 2 * kFixModule, mid = east - kFixModule;
        auto inGable = [&](double x, double z) {
            const double verge = 4304 - 0.4 * (kFixModule - std::abs(x - mid));
            return x > west + 30 && x < east - 30 && z > verge + 90 && z < 5886 - 20;
        };
        EXPECT_EQ(elementsListed(elementsThrough(face, inGable)), "") << "ridge tiles " << noshi;
    }
}

TEST(FixtureHouses, ALowerRoofMeetsTheUpperWallInALine) {
    FixtureHouse h("LMEETS", 2, lHouse);
    ASSERT_TRUE(h.saved);
    for (const bool noshi : {true, false}) {
        ASSERT_TRUE(h.generate(noshi)) << noshi;
        // Face 1: the upper floor's south wall (plan x 960 to 3840, face x 2720 to 5600) stands
        // a module behind the ground floor's; the lower hip's front face rises 4 in 10 from its
        // eave (z 4496) and meets that wall at z 3920, between the hips (face x 3680 to 5600).
        const std::vector<FixElem> face = h.face(1);
        EXPECT_TRUE(std::any_of(face.begin(), face.end(),
                                [](const FixElem& e) {
                                    return e[1] == e[3] && std::abs(e[1] - 3920) <= 2 &&
                                           std::min(e[0], e[2]) <= 3690 &&
                                           std::max(e[0], e[2]) >= 5590;
                                }))
            << "ridge tiles " << noshi << ": " << elementsListed(face);
    }
}

TEST(FixtureHouses, ALowerRoofBesideAWallCornerStaysBehindTheWall) {
    FixtureHouse h("WINGEV", 2, wingBesideTheCorner);
    ASSERT_TRUE(h.saved);
    for (const bool noshi : {true, false}) {
        ASSERT_TRUE(h.generate(noshi)) << noshi;
        const std::vector<FixElem> face = h.face(4);
        // Face 4, from the east: the upper floor's wall ends at the block's left end, where its
        // edge comes down to the floor's base (z 4304). The wing's roof right of it (the wing's
        // half-module set-back, up to the block's wall line) lies behind the block's wall, up to
        // the ground floor's eave line (z 4304) and above it behind the upper floor's wall; the
        // wing's eave lies at z 4496. Its hip's end mark at the eave corner, on the wall line,
        // stands out in front of the wall.
        int left = 30000;
        for (const FixElem& e : face)
            if (e[4] == 1 && e[0] == e[2] && std::max(e[1], e[3]) == 4304 &&
                std::min(e[1], e[3]) < 3500)
                left = std::min(left, e[0]);
        ASSERT_LT(left, 30000) << elementsListed(face);
        auto behindTheWall = [&](double x, double z) {
            return x > left + 30 && x < left + kFixModule / 2 - 60 && z > 4304 + 10 && z < 4496;
        };
        EXPECT_EQ(elementsListed(elementsThrough(face, behindTheWall)), "")
            << "ridge tiles " << noshi;
    }
}

TEST(FixtureHouses, ABayWindowKeepsItsWaistWall) {
    FixtureHouse h("BAYWIN", 1, bayHouse);
    ASSERT_TRUE(h.saved);
    ASSERT_TRUE(h.prepare(true));
    // The waist wall stands between the room and the bay: it faces the outside and stays.
    int waist = 0;
    for (int e = 1; e < h.work.PlanElemNext(1, 1); ++e)
        if (h.t.app.s.PlanElem(5, 1, e) == 318) waist = e;
    ASSERT_NE(waist, 0);
    EXPECT_EQ(int(h.work.PlanElem(5, 1, waist)), 318);
    // The bay room itself is gone from the cleaned plan.
    EXPECT_EQ(int(h.work.RoomElem(5, 1, 2)), 0);
    ASSERT_TRUE(h.generate(true));
    // Face 1: the foundation top line runs on under the bay (plan x 2400 to 3360).
    const std::vector<FixElem> face = h.face(1);
    int left = 30000;
    for (const FixElem& e : face)
        if (e[4] == 1 && e[0] == e[2] && std::max(e[1], e[3]) == 5886) left = std::min(left, e[0]);
    const int bayMid = left + (2880 - 960);
    EXPECT_TRUE(std::any_of(face.begin(), face.end(), [&](const FixElem& e) {
        return e[4] == 1 && e[1] == 5886 && e[3] == 5886 && std::min(e[0], e[2]) < bayMid &&
               std::max(e[0], e[2]) > bayMid;
    })) << elementsListed(face);
}
