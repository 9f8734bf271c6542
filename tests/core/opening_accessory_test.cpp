// Which side of an opening is indoors: the rooms of the floor, looked up through the grid kept
// while the tables stay as they are, answer as a scan of the whole room table does.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "core/opening_accessory.h"
#include "core/wall_openings.h"

using namespace brak;

namespace {

using RoomRow = std::array<int, 8>;  // x1, y1, x2, y2, kind, x3, y3, number (≥ 10000 triangle)

struct Rooms {
    AppState s;
    explicit Rooms(const std::vector<RoomRow>& rows) {
        setupStartupTables(s, "/p/");
        emptyPlanTables(s);
        for (const RoomRow& r : rows) {
            const int n = s.RoomElemNext(1);
            for (int f = 1; f <= 8; ++f) s.RoomElem(f, 1, n) = r[size_t(f - 1)];
            s.RoomElemNext(1) = n + 1;
        }
    }
    // indoorsAt at every point of a lattice over the rooms, their edges and corners included.
    std::vector<bool> answers() const {
        std::vector<bool> out;
        for (int y = -600; y <= 6600; y += 150)
            for (int x = -600; x <= 6600; x += 150) out.push_back(indoorsAt(s, 1, x, y));
        return out;
    }
};

const std::vector<RoomRow> kHouse = {
    {0, 0, 1800, 1800, 1, 0, 0, 11},              // a rectangle
    {1800, 0, 3600, 900, 3, 0, 0, 12},            // beside it, sharing its edge
    {3600, 0, 5400, 3600, 1, 3600, 3600, 10013},  // a triangle from its third corner
    {0, 1800, 1800, 3600, 6, 0, 0, 14},           // ポーチ: outdoors
    {1800, 1800, 3600, 3600, 18, 0, 0, 15},       // ベランダ: outdoors
    {0, 3600, 1800, 5400, 205, 0, 0, 16},         // a stair step record
    {4200, 4200, 3000, 6000, 1, 0, 0, 17},        // its corners the wrong way round: holds nothing
    {2400, 4200, 6000, 6000, 2, 6000, 4200, 10018},  // a triangle
    {900, 900, 900, 900, 4, 0, 0, 19},               // a room of one point
};

}  // namespace

TEST(IndoorsAt, TheKeptGridAnswersAsTheScanOfTheRooms) {
    Rooms r(kHouse);
    const std::vector<bool> scanned = r.answers();
    ASSERT_NE(std::count(scanned.begin(), scanned.end(), true), 0);
    {
        const SteadyPlanTables steady(r.s);
        EXPECT_EQ(r.answers(), scanned);
    }
    // A room changed between two stretches is seen by the next.
    r.s.RoomElem(5, 1, 4) = 1;  // the porch becomes a room
    const std::vector<bool> changed = r.answers();
    EXPECT_NE(changed, scanned);
    {
        const SteadyPlanTables steady(r.s);
        const SteadyPlanTables inner(r.s);
        EXPECT_EQ(r.answers(), changed);
    }
    r.s.RoomElemNext(1) = 2;  // only the first room left
    const SteadyPlanTables steady(r.s);
    EXPECT_TRUE(indoorsAt(r.s, 1, 900, 900));
    EXPECT_FALSE(indoorsAt(r.s, 1, 2700, 450));
    EXPECT_FALSE(indoorsAt(r.s, 2, 900, 900)) << "a floor without rooms";
}

TEST(IndoorsAt, AGridSharedWithACopyAnswersForTheCopysOwnRooms) {
    Rooms r(kHouse);
    const std::vector<bool> scanned = r.answers();
    {
        const SteadyPlanTables steady(r.s);
        EXPECT_EQ(r.answers(), scanned);  // the set keeps its grid
    }
    // A copy of the unchanged set answers through the set's grid.
    AppState copy = r.s;
    shareIndoorRooms(r.s, copy);
    {
        const SteadyPlanTables steady(copy);
        EXPECT_TRUE(indoorsAt(copy, 1, 900, 900));
        EXPECT_FALSE(indoorsAt(copy, 1, 900, 2700)) << "the porch";
    }
    // A copy whose porch became a room works out a grid of its own, and the set handed that
    // grid back still answers for its own rooms, in a stretch that had checked its old grid.
    copy.RoomElem(5, 1, 4) = 1;
    const SteadyPlanTables setSteady(r.s);
    EXPECT_FALSE(indoorsAt(r.s, 1, 900, 2700));
    {
        const SteadyPlanTables steady(copy);
        EXPECT_TRUE(indoorsAt(copy, 1, 900, 2700));
    }
    shareIndoorRooms(copy, r.s);
    EXPECT_EQ(r.answers(), scanned);
}
