// The room finish areas: floor, ceiling and wall records of rooms and groups, the porch total,
// the wall area of a room, and the finish-area list file .S4.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "schedule_fixture.h"
#include "schedules/finish_areas.h"

using namespace brak;
using schedules_test::lines;
using schedules_test::SetInMemory;

namespace {

// Every record as "part text floor area".
std::vector<std::string> records(SetInMemory& set) {
    std::vector<std::string> out;
    for (const FinishAreaRecord& r : finishAreaRecords(set.app)) {
        char area[32];
        std::snprintf(area, sizeof area, "%.2f", r.area);
        out.push_back(std::to_string(r.part) + " " + r.text + " " + std::to_string(r.floor) + " " +
                      area);
    }
    return out;
}

using Records = std::vector<std::string>;

// Eight walls of 960 units round the square (0, 0) to (1920, 1920) of floor 1.
void wallsRoundSquare(SetInMemory& set) {
    for (int i = 0; i < 2; ++i) {
        set.element(1, 960 * i, 0, 960 * (i + 1), 0, 1);
        set.element(1, 1920, 960 * i, 1920, 960 * (i + 1), 1);
        set.element(1, 960 * i, 1920, 960 * (i + 1), 1920, 1);
        set.element(1, 0, 960 * i, 0, 960 * (i + 1), 1);
    }
}

}  // namespace

TEST(FinishAreas, RoomsAndGroupsGiveTheirFloorCeilingAndWallRecords) {
    SetInMemory set(3);
    wallsRoundSquare(set);
    set.room(1, 2, 0, 0, 1920, 1920, 11);                // 和室 A1, 13.2496 m²
    set.room(1, 1, 2000, 0, 2960, 290);                  // closet, 1.0006 m²
    set.room(1, 1, 4000, 0, 4960, 960, 10000, 4960, 0);  // triangular closet, 1.6562 m²
    set.room(1, 1, 3000, 0, 3960, 960, 22);              // closet B2
    set.room(1, 6, 0, 2000, 960, 2960);                  // porch, 3.3124 m²
    set.room(2, 6, 0, 0, 960, 960);                      // porch, 3.3124 m²
    set.room(2, 18, 0, 0, 960, 960);                     // balcony
    set.room(2, 22, 0, 0, 960, 960);                     // kind 22
    set.room(2, 3, 0, 0, 10, 10);                        // below 0.01 m²
    EXPECT_EQ(records(set), (Records{"1 押入床 1 2.65", "2 押入天井 1 2.65",
                                     "1 押入（B2）床 1 3.31", "2 押入（B2）天井 1 3.31",
                                     "1 和室（A1）床 1 13.24", "2 和室（A1）天井 1 13.24",
                                     "3 和室（A1）壁 1 34.94", "1 ポーチ土間 1 6.60"}));
    EXPECT_EQ(set.beeps(), 0);
}

TEST(FinishAreas, StairsVoidsAndBayWindowsFollowTheirFloorRules) {
    SetInMemory set(3);
    for (int f = 1; f <= 3; ++f) {
        set.room(f, 12, 0, 0, 960, 960);
        set.room(f, 12, 2000, 0, 2960, 960);  // joins the first stair
        set.room(f, 15, 4000, 0, 4960, 960);
    }
    set.room(1, 19, 6000, 0, 6960, 960);  // a bay window: nothing but a beep
    EXPECT_EQ(records(set),
              (Records{"1 階段室床 1 6.62", "2 階段室天井 2 6.62", "2 吹抜天井 2 3.31",
                       "1 階段室床 3 6.62", "2 階段室天井 3 6.62", "2 吹抜天井 3 3.31"}));
    EXPECT_EQ(set.beeps(), 1);
}

TEST(FinishAreas, LargeFloorsAndGroupsAreWhole) {
    // 520 unlabelled closets on one floor form one group of 520 members.
    SetInMemory set(1);
    for (int i = 0; i < 520; ++i) {
        const int x = 1000 * (i % 26), y = 300 * (i / 26);
        set.room(1, 1, x, y, x + 960, y + 290);
    }
    EXPECT_EQ(records(set), (Records{"1 押入床 1 520.00", "2 押入天井 1 520.00"}));
    EXPECT_EQ(set.beeps(), 0);
}

TEST(RoomWallArea, WallsAndOpeningsOfASquareRoom) {
    struct Case {
        const char* what;
        int code, height;  // the element replacing the first wall, 0 for none
        double area;
    };
    const Case cases[] = {
        {"eight walls", 0, 0, 34.944},
        {"a door without a height", 4, 0, 34.944 - 3.276},
        {"a door 2000 high", 4, -2000, 34.944 - 3.64},
        {"a waist wall", 18, 0, 34.944 - 2.548},
        {"a bay-window waist wall", 318, 0, 34.944},
        {"a hanging wall", 8, 0, 34.944 - 3.276},
        {"a column", 3, 0, 34.944 - 4.368},
        {"a deleted element", 0, 1, 34.944 - 4.368},
    };
    for (const Case& c : cases) {
        SetInMemory set;
        wallsRoundSquare(set);
        set.room(1, 3, 0, 0, 1920, 1920);
        if (c.code != 0 || c.height != 0) {
            set.s.PlanElem(5, 1, 1) = c.code;
            set.s.PlanElem(7, 1, 1) = c.height == 1 ? 0 : c.height;
        }
        EXPECT_NEAR(RoomWallArea(set.s, 1, 1, 2.4), c.area, 1e-9) << c.what;
    }
}

// A wall drawn on under a door, a waist wall and a hanging wall measures as the wall entered in
// pieces beside them: the stretches they take count once.
TEST(RoomWallArea, AWallThroughMeasuresAsTheWallInPieces) {
    double area[2] = {};
    for (bool pieces : {false, true}) {
        SetInMemory set;
        set.room(1, 3, 0, 0, 1920, 1920);
        if (pieces) {
            set.element(1, 0, 0, 480, 0, 1);
            set.element(1, 960, 0, 1920, 0, 1);
        } else {
            set.element(1, 0, 0, 1920, 0, 1);
        }
        const int door = set.element(1, 480, 0, 960, 0, 4);
        set.s.PlanElem(7, 1, door) = -2000;
        set.element(1, 1920, 0, 1920, 1920, 1);
        set.element(1, 1920, 1920, 0, 1920, 1);
        set.element(1, 0, 1920, 0, 0, 1);
        set.element(1, 1920, 480, 1920, 1440, 18);
        set.element(1, 0, 480, 0, 1440, 8);
        area[pieces] = RoomWallArea(set.s, 1, 1, 2.4);
    }
    EXPECT_NEAR(area[0], area[1], 1e-9);
    EXPECT_NEAR(area[1], 34.944 - 1.82 - 2.548 - 3.276, 1e-9);
}

TEST(RoomWallArea, SingleSlidingDoorsSharedWallsAndWallsPastACorner) {
    SetInMemory set;
    set.room(1, 3, 0, 0, 1920, 1920);
    set.room(1, 3, 1920, 0, 3840, 1920);
    const int door = set.element(1, 0, 0, 1920, 0, 5);
    EXPECT_NEAR(RoomWallArea(set.s, 1, 1, 2.4), 3.64 * 2.4 - 3.276, 1e-9);
    set.s.PlanElem(7, 1, door) = 2000;
    EXPECT_NEAR(RoomWallArea(set.s, 1, 1, 2.4), 3.64 * 2.4 - 7.28, 1e-9);
    set.s.PlanElem(5, 1, door) = 0;
    set.element(1, 1920, 0, 1920, 960, 1);      // on the shared side: counts for both
    set.element(1, 1000, 1920, 2500, 1920, 1);  // past a corner of both rooms: for neither
    EXPECT_NEAR(RoomWallArea(set.s, 1, 1, 2.4), 1.82 * 2.4, 1e-9);
    EXPECT_NEAR(RoomWallArea(set.s, 1, 2, 2.4), 1.82 * 2.4, 1e-9);
}

TEST(RoomWallArea, InATriangleOnlyElementsWithBothProbesInsideCount) {
    SetInMemory set;
    set.room(1, 3, 0, 0, 1920, 1920, 10000, 1920, 0);  // the triangle 0 <= y <= x <= 1920
    set.element(1, 0, 0, 1920, 0, 1);                  // along a side: one probe outside
    set.element(1, 1920, 0, 1920, 1920, 1);            // along the other side
    EXPECT_EQ(RoomWallArea(set.s, 1, 1, 2.4), 0);
    set.element(1, 1200, 300, 1800, 300, 1);  // inside, level
    set.element(1, 1000, 200, 1400, 600, 1);  // inside, sloping: 566 units
    EXPECT_NEAR(RoomWallArea(set.s, 1, 1, 2.4), (600 + 566) / 480.0 * 0.91 * 2.4, 1e-9);
    EXPECT_TRUE(TriangleContains(1500, 350, 0, 0, 1920, 1920, 1920, 0));
    EXPECT_FALSE(TriangleContains(1920, 0, 0, 0, 1920, 1920, 1920, 0));  // the corner C
    EXPECT_FALSE(TriangleContains(960, -50, 0, 0, 1920, 1920, 1920, 0));
}

TEST(RoomWallArea, ARoomLongerThanSixteenBitsOfWallIsMeasuredWhole) {
    SetInMemory set;
    set.room(1, 3, 0, 0, 32000, 32000);
    set.element(1, 0, 0, 32000, 0, 1);
    set.element(1, 32000, 0, 32000, 32000, 1);
    set.element(1, 0, 32000, 32000, 32000, 1);
    set.element(1, 0, 0, 0, 32000, 1);
    EXPECT_NEAR(RoomWallArea(set.s, 1, 1, 2.4), 128000 / 480.0 * 0.91 * 2.4, 1e-9);
}

TEST(FinishAreas, OpeningsLargerThanTheWallsGiveNoWallRecord) {
    SetInMemory set;
    set.room(1, 3, 0, 0, 1920, 1920);
    set.element(1, 0, 0, 1920, 0, 2, 0, 3000);  // 3.64 × 3 m of opening in a 2.4 m wall
    EXPECT_EQ(records(set), (Records{"1 洋室床 1 13.24", "2 洋室天井 1 13.24"}));
}

TEST(FinishAreaList, TheListIsWrittenWholeAndReplacesTheOldOne) {
    SetInMemory set;
    wallsRoundSquare(set);
    set.room(1, 2, 0, 0, 1920, 1920, 11);
    std::ofstream(set.dataDir + "TEST1.S4") << "an old list\r\n";
    std::ofstream(set.dataDir + "TEST1.SS") << "left by a run cut short\r\n";
    RoomAreaBuild(set.app);
    EXPECT_EQ(set.file("TEST1.S4"), lines({"1,\"和室（A1）床\",1,\"\",13.24,\"㎡\"",
                                           "2,\"和室（A1）天井\",1,\"\",13.24,\"㎡\"",
                                           "3,\"和室（A1）壁\",1,\"\",34.94,\"㎡\""}));
    EXPECT_FALSE(set.exists("TEST1.SS"));

    SetInMemory empty;
    RoomAreaBuild(empty.app);
    EXPECT_EQ(empty.file("TEST1.S4"), "");
}
