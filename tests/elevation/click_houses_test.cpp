// Small houses entered through the drawing window's click road on its grid (the house builder of
// the tools), each showing one way a face can go wrong: the foot of a wall broken under an
// opening without its fitting, and a column flush with the walls standing out of the house's
// corner.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "elevation/elevation_generation.h"
#include "project/drawing_save.h"
#include "support/symbol_library_builder.h"
#include "tools/common/house_builder.h"

using namespace brak;
using tools::GridPoint;

namespace {

using Elem = std::array<int, 5>;

// A house entered by `enter` at `module`, saved through the real saver, and its elevation
// generated from the saved set as the command generates it.
struct ClickHouse {
    testing_support::Folder data;
    tools::BuilderServices svc;
    App app{svc.services()};
    AppState work;
    bool saved = false;

    ClickHouse(const std::string& name, int floors, int module,
               void (*enter)(tools::HouseBuilder&)) {
        tools::startSet(app.s, ELEVATION_TEST_PROGRAM, data.path, name, floors);
        app.s.ModuleMm = static_cast<Integer>(module);
        app.s.PlanSetting(10) = static_cast<Integer>(module);
        {
            tools::HouseBuilder b(app);
            enter(b);
        }
        app.s.EditMode = kModePlan;
        app.s.ReqCode = kReqSavePlan;
        saved = ZumenSave(app);
    }
    bool generate(bool noshi) {
        svc.messages.noshi = noshi;
        work = app.s;
        PassEnd end = RituNew(app, work);
        if (end == PassEnd::Done) end = RituMake(app, work);
        return end == PassEnd::Done && svc.messages.lines.empty();
    }
    std::vector<Elem> face(int f) const {
        std::vector<Elem> v;
        for (int e = 1; e < work.DrawElemNext(f); ++e)
            v.push_back({work.DrawElem(f, 1, e), work.DrawElem(f, 2, e), work.DrawElem(f, 3, e),
                         work.DrawElem(f, 4, e), work.DrawElem(f, 5, e)});
        return v;
    }
};

std::string listed(const std::vector<Elem>& v) {
    std::string text;
    for (const Elem& e : v)
        text += "(" + std::to_string(e[0]) + "," + std::to_string(e[1]) + ")-(" +
                std::to_string(e[2]) + "," + std::to_string(e[3]) + ") ";
    return text;
}

// The horizontal elements of a face at height z.
std::vector<Elem> levelAt(const std::vector<Elem>& face, int z) {
    std::vector<Elem> v;
    for (const Elem& e : face)
        if (e[1] == z && e[3] == z && e[0] != e[2]) v.push_back(e);
    return v;
}

// A grid node of the houses below: (x, y) half modules from their north-west corner.
GridPoint at(int x, int y) {
    return {20 + x, 10 + y};
}

// Walls of the 壁入力 entry 0 round the rectangle (x0, y0)-(x1, y1), in one piece a side.
void boxWalls(tools::HouseBuilder& b, int x0, int y0, int x1, int y1) {
    b.wall(0, at(x0, y0), at(x1, y0));
    b.wall(0, at(x1, y0), at(x1, y1));
    b.wall(0, at(x0, y1), at(x1, y1));
}

// One floor of 4 × 3 modules under a hip; in its west wall a single sliding door that was given
// no fitting, between wall pieces.
void unfittedDoorHouse(tools::HouseBuilder& b) {
    b.planMode(1);
    boxWalls(b, 0, 0, 8, 6);
    b.wall(0, at(0, 0), at(0, 3));
    b.opening(0, at(0, 3), at(0, 4), at(1, 3));
    b.wall(0, at(0, 4), at(0, 6));
    b.roomMode(1);
    b.room(1, at(0, 0), at(8, 6));
    b.roofMode(1);
    b.bulkRoof(0, at(0, 0), at(8, 6));
    b.leaveMode();
}

// Two floors of 4 × 3 modules at module 2000 under one hip. The upper floor's south-east corner
// is a balcony set into the house, one module square, its roof carried by a column on the
// corner, in line with the walls of both floors.
void insetBalconyHouse(tools::HouseBuilder& b) {
    b.planMode(1);
    boxWalls(b, 0, 0, 8, 6);
    b.wall(0, at(0, 0), at(0, 6));
    b.planMode(2);
    b.wall(0, at(0, 0), at(8, 0));
    b.wall(0, at(8, 0), at(8, 4));
    b.wall(0, at(6, 4), at(8, 4));
    b.wall(0, at(6, 4), at(6, 6));
    b.wall(0, at(0, 6), at(6, 6));
    b.wall(0, at(0, 0), at(0, 6));
    b.column(0, at(8, 6));
    b.roomMode(1);
    b.room(1, at(0, 0), at(8, 6));
    b.roomMode(2);
    b.room(1, at(0, 0), at(8, 4));
    b.room(1, at(0, 4), at(6, 6));
    b.room(16, at(6, 4), at(8, 6));
    b.roofMode(2);
    b.bulkRoof(0, at(0, 0), at(8, 6));
    b.leaveMode();
}

// The x of the vertical lines of a face that run down to the foundation top: the wall ends.
std::vector<int> wallEnds(const std::vector<Elem>& face, int foundationZ) {
    std::vector<int> v;
    for (const Elem& e : face)
        if (e[0] == e[2] && std::max(e[1], e[3]) == foundationZ && std::min(e[1], e[3]) < 5000)
            v.push_back(e[0]);
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

TEST(ClickHouses, AWallFootRunsOnUnderAnOpeningWithoutItsFitting) {
    ClickHouse h("UNFIT", 1, 1820, unfittedDoorHouse);
    ASSERT_TRUE(h.saved);
    ASSERT_TRUE(h.generate(true));
    // Face 2, from the west: the foundation top (z 5886 at module 1820) is one line the depth
    // of the house (three modules, 2880 units), the door's stretch included.
    const std::vector<Elem> foot = levelAt(h.face(2), 5886);
    ASSERT_EQ(foot.size(), 1u) << listed(foot);
    EXPECT_EQ(std::abs(foot[0][2] - foot[0][0]), 2880) << listed(foot);
}

TEST(ClickHouses, AColumnFlushWithTheWallsStaysInsideTheHousesCorner) {
    ClickHouse h("INSET", 2, 2000, insetBalconyHouse);
    ASSERT_TRUE(h.saved);
    ASSERT_TRUE(h.generate(true));
    // The foundation top lies at z 5910 at module 2000. On face 1 (from the south) the corner
    // is the house's right end, on face 4 (from the east) its left end; the column's face
    // there, 29 units wide either side of its centre, lies on the walls' line, not outside it.
    for (const int face : {1, 4}) {
        SCOPED_TRACE("face " + std::to_string(face));
        const std::vector<Elem> elements = h.face(face);
        const std::vector<int> ends = wallEnds(elements, 5910);
        ASSERT_GE(ends.size(), 2u) << listed(elements);
        const int corner = face == 1 ? ends.back() : ends.front(), out = face == 1 ? 1 : -1;
        std::vector<Elem> outside;
        for (const Elem& e : elements) {
            const int beyond = (e[0] - corner) * out;
            if (e[0] == e[2] && beyond > 0 && beyond <= 40) outside.push_back(e);
        }
        EXPECT_EQ(listed(outside), "");
    }
}
