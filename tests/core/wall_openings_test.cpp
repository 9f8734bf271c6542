// Full walls cut where openings lie on them, and given back where an opening is deleted.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/wall_openings.h"

using namespace brak;

namespace {

using Row = std::array<int, 5>;  // x1, y1, x2, y2, code

struct Floor {
    AppState s;
    explicit Floor(const std::vector<Row>& rows) {
        setupStartupTables(s, "/p/");
        emptyPlanTables(s);
        for (const Row& r : rows) put(r);
    }
    int put(const Row& r) {
        const int n = s.PlanElemNext(1, 1);
        for (int f = 1; f <= 5; ++f) s.PlanElem(f, 1, n) = r[size_t(f - 1)];
        s.PlanElemNext(1, 1) = n + 1;
        return n;
    }
    // The live full walls in table order.
    std::vector<Row> walls() const {
        std::vector<Row> out;
        for (int i = 1; i < s.PlanElemNext(1, 1); ++i)
            if (isFullWall(s.PlanElem(5, 1, i)) && s.PlanElem(5, 1, i) != 0)
                out.push_back({s.PlanElem(1, 1, i), s.PlanElem(2, 1, i), s.PlanElem(3, 1, i),
                               s.PlanElem(4, 1, i), s.PlanElem(5, 1, i)});
        return out;
    }
    int cut() { return applyWallCuts(s, 1, planWallCuts(s, 1)); }
};

struct Case {
    std::string name;
    std::vector<Row> plan;
    std::vector<Row> walls;  // the full walls after the cut
};

}  // namespace

TEST(WallOpenings, AnOpeningTakesTheStretchOfTheWallItLiesOn) {
    const std::vector<Case> cases = {
        {"two openings on one wall",
         {{0, 0, 4800, 0, 1}, {960, 0, 1920, 0, 2}, {2880, 0, 3360, 0, 4}},
         {{0, 0, 960, 0, 1}, {1920, 0, 2880, 0, 1}, {3360, 0, 4800, 0, 1}}},
        {"an opening at the wall's end",
         {{0, 0, 4800, 0, 1}, {3840, 0, 4800, 0, 6}},
         {{0, 0, 3840, 0, 1}}},
        {"openings at a T junction: on the through wall and on the wall ending there",
         {{0, 0, 4800, 0, 1},
          {2400, 0, 2400, 2880, 1},
          {1440, 0, 2400, 0, 2},
          {2400, 0, 2400, 960, 4}},
         {{0, 0, 1440, 0, 1}, {2400, 960, 2400, 2880, 1}, {2400, 0, 4800, 0, 1}}},
        {"from a corner column",
         {{0, 0, 4800, 0, 1}, {0, 0, 0, 2880, 1}, {0, 0, 0, 0, 3}, {0, 0, 960, 0, 2}},
         {{960, 0, 4800, 0, 1}, {0, 0, 0, 2880, 1}}},
        {"across a column that split the wall",
         {{0, 0, 2400, 0, 1}, {2400, 0, 4800, 0, 1}, {2400, 0, 0, 0, 3}, {1920, 0, 2880, 0, 2}},
         {{0, 0, 1920, 0, 1}, {2880, 0, 4800, 0, 1}}},
        {"a hanging wall and a waist wall",
         {{0, 0, 4800, 0, 1}, {960, 0, 1920, 0, 8}, {2880, 0, 3840, 0, 18}},
         {{0, 0, 960, 0, 1}, {1920, 0, 2880, 0, 1}, {3840, 0, 4800, 0, 1}}},
        {"a bay window: its window over its front wall, its waist wall in the outer wall",
         {{0, 0, 0, 4800, 1},
          {0, 960, 0, 2880, 318},
          {-480, 960, -480, 2880, 301},
          {-480, 960, -480, 2880, 302}},
         {{0, 0, 0, 960, 1}, {0, 2880, 0, 4800, 1}}},
        {"a vertical wall, a sloped one",
         {{0, 0, 0, 4800, 1},
          {0, 960, 0, 1920, 11},
          {0, 0, 4800, 2400, 1},
          {960, 480, 1920, 960, 6}},
         {{0, 0, 0, 960, 1},
          {0, 0, 960, 480, 1},
          {0, 1920, 0, 4800, 1},
          {1920, 960, 4800, 2400, 1}}},
        {"what does not lie along the wall leaves it whole",
         {{0, 0, 4800, 0, 1},
          {960, 40, 1920, 40, 2},      // an inner shoji beside it
          {4800, 0, 5760, 0, 4},       // a door beyond its end
          {2400, -480, 2400, 480, 2},  // across it
          {0, 0, 0, 0, 3}},
         {{0, 0, 4800, 0, 1}}},
        {"a gap that is too short to stand as a wall",
         {{0, 0, 4800, 0, 1}, {0, 0, 1910, 0, 2}, {1920, 0, 2880, 0, 2}, {4790, 0, 4800, 0, 7}},
         {{2880, 0, 4790, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Floor f(c.plan);
        f.cut();
        EXPECT_EQ(f.walls(), c.walls);
        // Cut once, the plan needs nothing more.
        EXPECT_TRUE(planWallCuts(f.s, 1).empty());
    }
}

TEST(WallOpenings, PiecesKeepTheWallsCodeAndAttributesAndWaitForRoom) {
    Floor f({{0, 0, 4800, 0, 1}, {960, 0, 1920, 0, 2}, {2880, 0, 3840, 0, 2}});
    f.s.PlanElem(6, 1, 1) = 105;
    f.s.PlanElem(9, 1, 1) = 999;
    const WallCutPlan plan = planWallCuts(f.s, 1);
    EXPECT_EQ(plan.slotsNeeded(), 2);
    // Two free entries short: the wall is left whole, nothing else changes.
    f.s.PlanElemNext(1, 1) = kPlanElemLimit;
    EXPECT_FALSE(wallCutsFit(f.s, 1, plan));
    EXPECT_EQ(applyWallCuts(f.s, 1, plan), 0);
    EXPECT_EQ(f.s.PlanElemNext(1, 1), kPlanElemLimit);
    EXPECT_EQ(f.s.PlanElem(3, 1, 1), 4800);
    f.s.PlanElemNext(1, 1) = 4;
    EXPECT_TRUE(wallCutsFit(f.s, 1, plan));
    EXPECT_EQ(applyWallCuts(f.s, 1, plan), 1);
    EXPECT_EQ(f.s.PlanElemNext(1, 1), 6);
    for (int i : {1, 4, 5}) {
        EXPECT_EQ(f.s.PlanElem(5, 1, i), 1) << i;
        EXPECT_EQ(f.s.PlanElem(6, 1, i), 105) << i;
    }
    EXPECT_EQ(f.s.PlanElem(9, 1, 4), 0) << "the symbol mark stays with the first piece";
    EXPECT_EQ(f.s.DwgParam(1, 15), 1);
}

TEST(WallOpenings, OnlyTheWallsAlongTheElementsJustStored) {
    // An older set's wall under a window, and a door just laid on another wall.
    Floor f({{0, 0, 4800, 0, 1}, {960, 0, 1920, 0, 2}, {0, 960, 4800, 960, 1}});
    const int door = f.put({2880, 960, 3360, 960, 4});
    const WallCutPlan plan = planWallCuts(f.s, 1, {door});
    ASSERT_EQ(plan.cuts.size(), 1u);
    EXPECT_EQ(plan.cuts[0].wall, 3);
    // A wall just drawn through openings already laid is cut by them all.
    const int wall = f.put({0, 1920, 4800, 1920, 1});
    f.put({960, 1920, 1920, 1920, 2});
    const WallCutPlan drawn = planWallCuts(f.s, 1, {wall});
    ASSERT_EQ(drawn.cuts.size(), 1u);
    EXPECT_EQ(drawn.cuts[0].pieces.size(), 2u);
}

TEST(WallOpenings, ADeletedOpeningGivesTheWallBack) {
    struct Give {
        std::string name;
        std::vector<Row> plan;
        std::vector<int> deleted;  // the entries the delete takes
        std::vector<Row> walls;
    };
    const Row wall{0, 0, 4800, 0, 1}, window{960, 0, 1920, 0, 2}, door{2880, 0, 3360, 0, 4};
    const std::vector<Give> cases = {
        {"between two pieces: they join", {wall, window}, {2}, {{0, 0, 4800, 0, 1}}},
        {"one of two openings",
         {wall, window, door},
         {3},
         {{0, 0, 960, 0, 1}, {1920, 0, 4800, 0, 1}}},
        {"both openings", {wall, window, door}, {2, 3}, {{0, 0, 4800, 0, 1}}},
        {"at the wall's end", {wall, {3840, 0, 4800, 0, 6}}, {2}, {{0, 0, 4800, 0, 1}}},
        {"the wall piece beside it deleted too: the stretch stays open",
         {wall, window},
         {1, 2},
         {{1920, 0, 4800, 0, 1}}},
        {"no wall on its line",
         {{960, 0, 1920, 0, 2}, {960, 0, 960, 960, 1}},
         {1},
         {{960, 0, 960, 960, 1}}},
        {"a bay wall and a wall meeting at it are not joined",
         {{0, 0, 960, 0, 1}, {960, 0, 1920, 0, 2}, {1920, 0, 2880, 0, 301}},
         {2},
         {{0, 0, 1920, 0, 1}, {1920, 0, 2880, 0, 301}}},
    };
    for (const Give& c : cases) {
        SCOPED_TRACE(c.name);
        Floor f(c.plan);
        f.cut();
        std::vector<DeletedElement> deleted;
        // The entries as the cut left them: the pieces it appended come last.
        for (int i : c.deleted) {
            deleted.push_back({i,
                               f.s.PlanElem(5, 1, i),
                               {f.s.PlanElem(1, 1, i), f.s.PlanElem(2, 1, i)},
                               {f.s.PlanElem(3, 1, i), f.s.PlanElem(4, 1, i)}});
            f.s.PlanElem(5, 1, i) = 0;
        }
        f.s.DwgParam(1, 15) = 0;
        const bool given = giveWallsBack(f.s, 1, deleted);
        EXPECT_EQ(f.walls(), c.walls);
        EXPECT_EQ(given, f.s.DwgParam(1, 15) == 1);
    }
}
