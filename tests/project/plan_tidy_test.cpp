// Room order and the plan clean-up before a save.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "project/plan_tidy.h"
#include "project_fixture.h"
#include "support/error_of.h"

using namespace brak;
using namespace project_test;

namespace {

// Gives each test its own application state with an emptied plan, so entries left by one case
// cannot reach another.
struct Plan {
    AppState s;
    Plan() {
        setupStartupTables(s, "/p/");
        emptyPlanTables(s);
    }
    // Field 1 gets the entry's own starting index, so it still tells where a room came from after
    // sorting. The next-free index follows the last call, so rooms of a floor must be added in
    // ascending order.
    void room(int i, int kind, int label, int floor = 1) {
        int v[8] = {i, 0, 0, 0, kind, 0, 0, label};
        for (int k = 0; k < 8; ++k) s.RoomElem(k + 1, floor, i) = v[k];
        s.RoomElemNext(floor) = i + 1;
    }
    // Lists the starting indexes in their present order; {2, 1} would mean that the two rooms
    // changed places.
    std::vector<int> order(int floor = 1) {
        std::vector<int> o;
        for (int i = 1; i < s.RoomElemNext(floor); ++i) o.push_back(s.RoomElem(1, floor, i));
        return o;
    }
};

TEST(RoomSort, KindThenLabelAndStableWhenRunTwice) {
    Plan p;
    p.room(1, 3, 21);  // B1
    p.room(2, 2, 0);
    p.room(3, 3, 11);     // A1
    p.room(4, 2, 12);     // A2
    p.room(5, 22, 11);    // その他: key 00, last
    p.room(6, 3, 10023);  // triangle B3
    p.room(7, 3, 31);     // C1
    RoomSort(p.s);
    EXPECT_EQ(p.order(), (std::vector<int>{2, 4, 3, 1, 6, 7, 5}));
    RoomSort(p.s);
    EXPECT_EQ(p.order(), (std::vector<int>{2, 4, 3, 1, 6, 7, 5}));
    // The tens digit gives the letter and the units digit the number; a units digit of 0 gives
    // "/", which sorts before "1". 10023 is read by its last two digits, 23, hence B3.
    EXPECT_EQ(roomLabelKey(3, 10), "A/");
    EXPECT_EQ(roomLabelKey(3, 10023), "B3");
    EXPECT_EQ(roomLabelKey(22, 11), "00");
}

TEST(RoomSort, UnlabelledFloorsAndFloorsAboveTheCountStay) {
    Plan p;
    p.room(1, 5, 0);
    p.room(2, 1, 0);
    // Floor 4 is labelled and out of kind order, so only the floor count of 3 set below keeps it
    // as it is.
    p.room(1, 5, 11, 4);
    p.room(2, 1, 11, 4);
    p.s.PlanSetting(9) = 3;
    RoomSort(p.s);
    EXPECT_EQ(p.order(1), (std::vector<int>{1, 2}));
    EXPECT_EQ(p.order(4), (std::vector<int>{1, 2}));
}

TEST(PlanCleanUp, ColumnsAndWallCrossings) {
    Plan p;
    auto& s = p.s;
    // X crossing: two walls become four pieces.
    setPlan(s, 1, 1, {0, 0, 960, 960, 1, 0, 0, 0, 0});
    // Both diagonals meet at (480, 480). Each keeps its first half in place, and the second halves
    // are appended as entries 3 and 4, so the next free index becomes 5.
    setPlan(s, 1, 2, {0, 960, 960, 0, 1, 0, 0, 0, 0});
    WallSplit(s, 3);
    EXPECT_EQ(s.PlanElemNext(1, 1), 5);
    EXPECT_EQ(s.PlanElem(3, 1, 1), 480);
    EXPECT_EQ(s.PlanElem(1, 1, 3), 480);
    EXPECT_EQ(s.PlanElem(3, 1, 3), 960);

    // T junction: only the through wall is cut; a column near an end does not cut.
    Plan t;
    setPlan(t.s, 1, 1, {0, 0, 960, 0, 1, 0, 0, 0, 0});
    setPlan(t.s, 1, 2, {480, 0, 480, 480, 1, 0, 0, 0, 0});
    // This column stands 10 short of the end at 960, within the margin of 20, so no piece may end
    // at 950.
    setPlan(t.s, 1, 3, {950, 0, 0, 0, 3, 0, 0, 0, 0});
    setPlan(t.s, 1, 4, {0, 100, 960, 100, 301, 0, 0, 0, 0});  // bay window: never cut
    setPlan(t.s, 1, 5, {300, 0, 300, 200, 2, 0, 0, 0, 0});
    WallSplit(t.s, 3);
    // The through wall is cut by the T and the sliding door, the T wall by the bay-window wall.
    EXPECT_EQ(t.s.PlanElemNext(1, 1), 9);
    EXPECT_EQ(t.s.PlanElem(3, 1, 6), 960);
    EXPECT_EQ(t.s.PlanElem(3, 1, 4), 960);

    // Columns: half column removes a column on its point; alike 25 apart: the later goes;
    // unlike 25 apart: the earlier goes.
    Plan c;
    setPlan(c.s, 1, 1, {100, 100, 0, 0, 3, 0, 0, 0, 0});
    setPlan(c.s, 1, 2, {100, 100, 0, 0, 9, 0, 0, 0, 0});
    setPlan(c.s, 1, 3, {500, 500, 0, 0, 3, 0, 0, 0, 0});
    setPlan(c.s, 1, 4, {525, 500, 0, 0, 3, 0, 0, 0, 0});
    setPlan(c.s, 1, 5, {900, 900, 0, 0, 3, 0, 0, 0, 0});
    setPlan(c.s, 1, 6, {925, 900, 0, 0, 10, 0, 0, 0, 0});
    ColumnDedup(c.s, 3);
    std::vector<int> codes;
    // A removed column keeps its slot and has its code set to 0, so the codes can be checked by
    // their original indexes.
    for (int i = 1; i <= 6; ++i) codes.push_back(c.s.PlanElem(5, 1, i));
    EXPECT_EQ(codes, (std::vector<int>{0, 9, 3, 0, 0, 10}));
}

TEST(PlanCleanUp, FullFloorIsNotSplit) {
    Plan p;
    for (int i = 1; i <= 2999; ++i) setPlan(p.s, 1, i, {i, 5000, i, 5000, 3, 0, 0, 0, 0});
    setPlan(p.s, 1, 3000, {0, 0, 960, 960, 1, 0, 0, 0, 0});
    // Replaces the last column but one with a wall that crosses entry 3000 at (480, 480). The
    // columns at y 5000 touch neither wall, so a higher count could come only from that crossing.
    setPlan(p.s, 1, 2999, {0, 960, 960, 0, 1, 0, 0, 0, 0});
    WallSplit(p.s, 1);
    EXPECT_EQ(p.s.PlanElemNext(1, 1), 3001);
}

// The clean-up as it first was, element against element over the whole floor: what the
// faster one must give entry for entry.
namespace pairwise {

int kindOf(const AppState& s, int fl, int i) {
    return s.PlanElem(5, fl, i) % 100;
}

void ColumnDedup(AppState& s, int floors) {
    auto column = [](int k) { return k == 3 || k == 9 || k == 10; };
    for (int fl = 1; fl <= floors; ++fl) {
        for (int a = 1; a <= s.PlanElemNext(1, fl) - 1; ++a) {
            // Can be read once for the inner loop, because the one branch that clears this entry
            // also leaves the loop.
            int ka = kindOf(s, fl, a);
            if (!column(ka)) continue;
            for (int b = 1; b <= s.PlanElemNext(1, fl) - 1; ++b) {
                if (b == a) continue;
                int kb = kindOf(s, fl, b);
                if (!column(kb)) continue;
                Integer xa = s.PlanElem(1, fl, a), ya = s.PlanElem(2, fl, a);
                Integer xb = s.PlanElem(1, fl, b), yb = s.PlanElem(2, fl, b);
                // Has to come before the test for unlike kinds, which would remove the half column
                // instead of the one beneath it.
                if ((ka == 9 || ka == 10) && xa == xb && ya == yb) {
                    s.PlanElem(5, fl, b) = 0;
                    continue;
                }
                // The difference must fit a 16-bit Integer again: -20000 and 20000 are 40000 apart
                // and do not, which is the error case the random test sets up.
                Integer dx = static_cast<int>(xa) - static_cast<int>(xb);
                Integer dy = static_cast<int>(ya) - static_cast<int>(yb);
                if (std::abs(static_cast<int>(dx)) >= 30 || std::abs(static_cast<int>(dy)) >= 30)
                    continue;
                if (kb != ka) {
                    s.PlanElem(5, fl, a) = 0;
                    break;
                }
                // The earlier of two alike survives. With three at 0, 25 and 50 the middle one
                // goes, and the outer two stay because they are 50 apart.
                s.PlanElem(5, fl, b) = 0;
            }
        }
    }
}

void WallSplit(AppState& s, int floors) {
    // These kinds have a single position; their fields 3 and 4 are not an end point.
    auto point = [](int k) { return k == 3 || k == 9 || k == 10 || (k >= 12 && k <= 17); };
    // The hundreds digit 3 excludes a wall from cutting: 1, 101 and 201 pass, 301 does not. It can
    // still cut others.
    auto wall = [](int code) { return code % 100 == 1 && (code / 100) % 10 != 3; };
    for (int fl = 1; fl <= floors; ++fl) {
        // The bound is read again on each pass, so appended pieces are tried against every entry
        // as well.
        for (int w = 1; w <= s.PlanElemNext(1, fl) - 1; ++w) {
            if (!(s.PlanElemNext(1, fl) <= kPlanElemLimit && wall(s.PlanElem(5, fl, w)))) continue;
            for (int o = 1; o <= s.PlanElemNext(1, fl) - 1; ++o) {
                if (o == w || s.PlanElem(5, fl, o) == 0) continue;
                // Read again for each partner, since an earlier cut may have shortened this wall.
                double x1 = s.PlanElem(1, fl, w), y1 = s.PlanElem(2, fl, w);
                double x2 = s.PlanElem(3, fl, w), y2 = s.PlanElem(4, fl, w);
                double x3 = s.PlanElem(1, fl, o), y3 = s.PlanElem(2, fl, o), x4, y4;
                if (point(kindOf(s, fl, o))) {
                    x4 = x3, y4 = y3;
                } else {
                    x4 = s.PlanElem(3, fl, o), y4 = s.PlanElem(4, fl, o);
                }
                if (std::max(x3, x4) < std::min(x1, x2) || std::max(x1, x2) < std::min(x3, x4) ||
                    std::max(y3, y4) < std::min(y1, y2) || std::max(y1, y2) < std::min(y3, y4))
                    continue;
                double ix = 0, iy = 0;
                if (WallCross(x1, y1, x2, y2, x3, y3, x4, y4, ix, iy) != 1) continue;
                // A crossing less than 20 from an end on both axes makes no cut. This also stops a
                // wall from being cut again where it has just been cut.
                if (std::abs(x1 - ix) < 20 && std::abs(y1 - iy) < 20) continue;
                if (std::abs(x2 - ix) < 20 && std::abs(y2 - iy) < 20) continue;
                int next = s.PlanElemNext(1, fl);
                if (next > kPlanElemLimit || !s.PlanElem.inBounds(1, fl, next)) continue;
                s.PlanElem(1, fl, next) = ix;
                s.PlanElem(2, fl, next) = iy;
                // Fields 3 and 4 carry the old far end, so this copy must precede the move of the
                // wall's end to the cut. A wall from 0 to 960 cut at 480 becomes 0 to 480 and 480
                // to 960. Field 9 is not copied.
                for (int k = 3; k <= 8; ++k) s.PlanElem(k, fl, next) = s.PlanElem(k, fl, w);
                s.PlanElemNext(1, fl) = next + 1;
                s.PlanElem(3, fl, w) = ix;
                s.PlanElem(4, fl, w) = iy;
            }
        }
    }
}

}  // namespace pairwise

// Floors of walls on a module grid in pieces and corner to corner, diagonal walls, openings
// and fittings on them, columns close together, walls reaching the table's limit, and two
// columns further apart than a 16-bit distance: the clean-up gives every entry of the table
// as the element-against-element walk gives it (or the same error).
TEST(PlanCleanUp, TheCleanUpIsTheSameAsTryingEveryPair) {
    // The fixed seed gives the same plans on each run, so a failing round number can be
    // reproduced.
    std::mt19937 rng(3);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    for (int round = 0; round < 24; ++round) {
        Plan p;
        AppState& s = p.s;
        // Every fourth round starts with 2990 to 2999 entries, so that cuts run out of room; the
        // others have 50 to 449.
        const int entries = round % 4 == 3 ? 2990 + pick(10) : 50 + pick(400);
        const int grid = 480 * (1 + pick(2));
        for (int i = 1; i <= entries; ++i) {
            // One coordinate in five is moved off the grid by -30 to 29, which puts distances on
            // both sides of the limits of 20 and 30.
            const int x = (pick(21) - 10) * grid + (pick(5) == 0 ? pick(60) - 30 : 0);
            const int y = (pick(21) - 10) * grid + (pick(5) == 0 ? pick(60) - 30 : 0);
            const int along = (1 + pick(round % 2 ? 10 : 2)) * grid;
            const int shape = pick(10);
            // Shapes 0 to 3 run along x, 4 to 7 along y, and 8 and 9 rise by half their length.
            int x2 = shape < 4 ? x + along : shape < 8 ? x : x + along;
            int y2 = shape < 4 ? y : shape < 8 ? y + along : y + along / 2;
            const int kinds[] = {1, 1, 1, 101, 201, 2, 4, 5, 6, 7, 8, 301, 3, 9, 10, 12, 15, 0};
            const int code = kinds[pick(18)];
            if (code % 100 == 3 || code == 9 || code == 10 || code == 12 || code == 15) {
                x2 = pick(3) * 105;
                y2 = pick(3) * 105;
            }
            setPlan(s, 1, i, {x, y, x2, y2, code, 105, pick(3), pick(2), i});
        }
        if (round == 5) {
            setPlan(s, 1, entries + 1, {-20000, 0, 0, 0, 3, 0, 0, 0, 0});
            setPlan(s, 1, entries + 2, {20000, 0, 0, 0, 9, 0, 0, 0, 0});
        }
        // Copied before either clean-up runs, so both start from the same table.
        AppState wanted = s;
        const int dedupError = testing_support::errorOf([&] { pairwise::ColumnDedup(wanted, 1); });
        ASSERT_EQ(testing_support::errorOf([&] { ColumnDedup(s, 1); }), dedupError) << round;
        if (dedupError) continue;
        pairwise::WallSplit(wanted, 1);
        WallSplit(s, 1);
        ASSERT_EQ(s.PlanElemNext(1, 1), wanted.PlanElemNext(1, 1)) << round;
        // Compares up to the table's limit, not just the count, so a stray write past the last
        // entry or into field 9 shows too.
        for (int i = 1; i <= kPlanElemLimit; ++i)
            for (int k = 1; k <= 9; ++k)
                ASSERT_EQ(s.PlanElem(k, 1, i), wanted.PlanElem(k, 1, i)) << round << " " << i;
    }
}

}  // namespace
