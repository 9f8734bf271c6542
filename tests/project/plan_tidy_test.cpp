// Room order and the plan clean-up before a save.
#include <gtest/gtest.h>

#include "project/plan_tidy.h"
#include "project_fixture.h"

using namespace brak;
using namespace project_test;

namespace {

struct Plan {
    AppState s;
    Plan() {
        setupStartupTables(s, "/p/");
        emptyPlanTables(s);
    }
    void room(int i, int kind, int label, int floor = 1) {
        int v[8] = {i, 0, 0, 0, kind, 0, 0, label};
        for (int k = 0; k < 8; ++k) s.RoomElem(k + 1, floor, i) = v[k];
        s.RoomElemNext(floor) = i + 1;
    }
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
    EXPECT_EQ(roomLabelKey(3, 10), "A/");
    EXPECT_EQ(roomLabelKey(3, 10023), "B3");
    EXPECT_EQ(roomLabelKey(22, 11), "00");
}

TEST(RoomSort, UnlabelledFloorsAndFloorsAboveTheCountStay) {
    Plan p;
    p.room(1, 5, 0);
    p.room(2, 1, 0);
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
    for (int i = 1; i <= 6; ++i) codes.push_back(c.s.PlanElem(5, 1, i));
    EXPECT_EQ(codes, (std::vector<int>{0, 9, 3, 0, 0, 10}));
}

TEST(PlanCleanUp, FullFloorIsNotSplit) {
    Plan p;
    for (int i = 1; i <= 2999; ++i) setPlan(p.s, 1, i, {i, 5000, i, 5000, 3, 0, 0, 0, 0});
    setPlan(p.s, 1, 3000, {0, 0, 960, 960, 1, 0, 0, 0, 0});
    setPlan(p.s, 1, 2999, {0, 960, 960, 0, 1, 0, 0, 0, 0});
    WallSplit(p.s, 1);
    EXPECT_EQ(p.s.PlanElemNext(1, 1), 3001);
}

}  // namespace
