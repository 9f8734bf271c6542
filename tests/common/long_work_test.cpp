// Long work: its report asked every period-th step, a stop that holds, and the budget counted
// with the work done for it by others.
#include <gtest/gtest.h>

#include "common/long_work.h"

using vb::LongWork;

TEST(LongWork, ReportsEveryPeriodAndAStopHolds) {
    int asked = 0;
    LongWork w([&] { return ++asked < 3; });
    for (int i = 0; i < 16; ++i) ASSERT_TRUE(w.step(8)) << i;
    EXPECT_EQ(asked, 2);  // the 8th and the 16th step asked; so far it goes on
    int steps = 0;
    while (w.step(8)) ++steps;
    EXPECT_EQ(steps, 7);  // the 24th step: the third report stops it
    EXPECT_TRUE(w.stopped());
    EXPECT_FALSE(w.report());
    EXPECT_EQ(asked, 3);  // a stopped work asks no more
}

TEST(LongWork, TheBudgetCountsTheWorkDoneForIt) {
    LongWork w({}, 100);
    EXPECT_TRUE(w.spend(60, 40));  // exactly the budget
    EXPECT_FALSE(w.spend(1, 40));
    EXPECT_TRUE(w.over());
    EXPECT_FALSE(w.spend(0, 0));  // once over, over
    EXPECT_EQ(w.used(), 61);
    LongWork unbounded;
    EXPECT_TRUE(unbounded.spend(1LL << 60));
    EXPECT_TRUE(unbounded.step(1) && unbounded.report());
}
