// The walls of a floor as drawn: full walls without the stretches where openings lie on them.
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
    // The drawing set's copy with the walls as drawn laid in.
    Floor drawn() const {
        Floor d{{}};
        d.s = s;
        layWallsAsDrawn(d.s);
        return d;
    }
};

struct Case {
    std::string name;
    std::vector<Row> plan;
    std::vector<Row> walls;  // the full walls as drawn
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
        const Floor f(c.plan);
        const Floor d = f.drawn();
        EXPECT_EQ(d.walls(), c.walls);
        // The stored table is what was entered; what is drawn needs no more cuts.
        EXPECT_EQ(f.walls(), Floor(c.plan).walls());
        EXPECT_TRUE(wallsAsDrawn(d.s, 1).empty());
    }
}

TEST(WallOpenings, PiecesKeepTheWallsCodeAndAttributesAndTheCopyGrowsForThem) {
    Floor f({{0, 0, 4800, 0, 1}, {960, 0, 1920, 0, 2}, {2880, 0, 3840, 0, 2}});
    f.s.PlanElem(6, 1, 1) = 105;
    f.s.PlanElem(9, 1, 1) = 999;
    const DrawnWalls walls = wallsAsDrawn(f.s, 1);
    ASSERT_EQ(walls.cuts().size(), 1u);
    EXPECT_EQ(walls.cuts()[0].wall, 1);
    ASSERT_NE(walls.piecesOf(1), nullptr);
    EXPECT_EQ(walls.piecesOf(1)->size(), 3u);
    EXPECT_EQ(walls.piecesOf(2), nullptr);
    for (int i : {1, 2, 3}) EXPECT_TRUE(walls.involves(i)) << i;

    // The floor's table full: the copy's table grows for the pieces, the wall is still cut.
    f.s.PlanElemNext(1, 1) = Integer(f.s.PlanElem.UBound(3) + 1);
    Floor d = f.drawn();
    EXPECT_EQ(d.s.PlanElemNext(1, 1), f.s.PlanElem.UBound(3) + 3);
    EXPECT_EQ(d.s.PlanElem.UBound(3), f.s.PlanElem.UBound(3) + 2);
    for (int i : {1, d.s.PlanElemNext(1, 1) - 2, d.s.PlanElemNext(1, 1) - 1}) {
        EXPECT_EQ(d.s.PlanElem(5, 1, i), 1) << i;
        EXPECT_EQ(d.s.PlanElem(6, 1, i), 105) << i;
    }
    EXPECT_EQ(d.s.PlanElem(3, 1, 1), 960);
    EXPECT_EQ(d.s.PlanElem(9, 1, d.s.PlanElemNext(1, 1) - 1), 0)
        << "the symbol mark stays with the first piece";
    // The open set is untouched.
    EXPECT_EQ(f.s.PlanElem(3, 1, 1), 4800);
    EXPECT_EQ(f.s.DwgParam(1, 15), 0);
}

TEST(WallOpenings, WhatTakesPartInACut) {
    // A wall under a window, a door laid on another wall, a wall beside an opening it meets.
    Floor f({{0, 0, 4800, 0, 1}, {960, 0, 1920, 0, 2}, {0, 960, 4800, 960, 1}});
    const int door = f.put({2880, 960, 3360, 960, 4});
    const int apart = f.put({0, 1920, 960, 1920, 1});
    const int touching = f.put({960, 1920, 1920, 1920, 2});
    const DrawnWalls walls = wallsAsDrawn(f.s, 1);
    EXPECT_TRUE(walls.involves(door));
    EXPECT_TRUE(walls.involves(3));
    EXPECT_FALSE(walls.involves(apart));
    EXPECT_FALSE(walls.involves(touching));
}

// The walls as drawn are kept with the state while its floor holds the same ends and codes, and
// worked out again as soon as any of them changes, however the table was written.
TEST(WallOpenings, TheKeptWallsFollowEveryChangeOfTheFloor) {
    Floor f({{0, 0, 4800, 0, 1}, {960, 0, 1920, 0, 2}});
    auto pieces = [&] {
        const DrawnWalls drawn = wallsAsDrawn(f.s, 1);
        const std::vector<WallPiece>* p = drawn.piecesOf(1);
        return p ? *p : std::vector<WallPiece>{};
    };
    const std::vector<WallPiece> first = pieces();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(pieces(), first);
    f.s.PlanElem(3, 1, 2) = 2400;  // the window made longer
    EXPECT_EQ(pieces()[1].a, (PlanPoint{2400, 0}));
    f.s.PlanElem(5, 1, 2) = 0;  // deleted
    EXPECT_TRUE(pieces().empty());
    f.put({2880, 0, 3840, 0, 4});  // a door after it
    EXPECT_EQ(pieces().size(), 2u);
    AppState copy = f.s;
    copy.PlanElem(5, 1, 3) = 0;
    EXPECT_TRUE(wallsAsDrawn(copy, 1).empty());
    EXPECT_EQ(pieces().size(), 2u) << "a copy keeps its own";
}

// A window stored twice is drawn once; once the copy's height or attributes are changed, it is
// an element of its own and drawn as stored, also where the walls as drawn were kept, and
// where they are brought up to date after a store of the changed entry.
TEST(WallOpenings, AnElementStoredTwiceIsItsOwnOnceAFieldPastItsEndsChanges) {
    for (int field = 6; field <= 9; ++field) {
        for (bool said : {false, true}) {
            SCOPED_TRACE("field " + std::to_string(field) + (said ? ", said by a store" : ""));
            Floor f({{0, 0, 4800, 0, 1}, {960, 0, 1920, 0, 2}, {960, 0, 1920, 0, 2}});
            const std::vector<WallPiece>* copy = sharedWallsAsDrawn(f.s, 1)->piecesOf(3);
            ASSERT_TRUE(copy && copy->empty()) << "the copy is drawn as the first";
            f.s.PlanElem(field, 1, 3) = 7;
            const auto kept =
                said ? keepWallsAsDrawnAfter(f.s, 1, {3}) : sharedWallsAsDrawn(f.s, 1);
            EXPECT_EQ(kept->piecesOf(3), nullptr) << "drawn as stored";
            EXPECT_EQ(*kept, DrawnWalls::of(f.s, 1));
            f.s.PlanElem(field, 1, 3) = 0;  // the same as the first again
            EXPECT_EQ(*sharedWallsAsDrawn(f.s, 1), DrawnWalls::of(f.s, 1));
            ASSERT_NE(sharedWallsAsDrawn(f.s, 1)->piecesOf(3), nullptr);
        }
    }
}

TEST(WallOpenings, AStretchOfSteadyTablesChecksTheKeptWallsOnceAndTheNextSeesAChange) {
    Floor f({{0, 0, 4800, 0, 1}, {960, 0, 1920, 0, 2}});
    auto firstPiece = [&] { return sharedWallsAsDrawn(f.s, 1)->piecesOf(1)->at(1).a; };
    {
        const SteadyPlanTables steady(f.s);
        EXPECT_EQ(firstPiece(), (PlanPoint{1920, 0}));
        const auto kept = sharedWallsAsDrawn(f.s, 1);
        EXPECT_EQ(sharedWallsAsDrawn(f.s, 1), kept) << "given again without a check";
    }
    f.s.PlanElem(3, 1, 2) = 2400;
    {
        const SteadyPlanTables steady(f.s);
        EXPECT_EQ(firstPiece(), (PlanPoint{2400, 0}));
    }
    EXPECT_EQ(firstPiece(), (PlanPoint{2400, 0}));
}
