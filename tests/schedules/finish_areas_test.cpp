// The room finish areas: floor, ceiling and wall records of rooms and groups, the porch total,
// the wall area of a room, and the finish-area list file .S4.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>

#include "core/wall_openings.h"
#include "schedule_fixture.h"
#include "schedules/finish_areas.h"
#include "tools/common/house_builder.h"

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
    set.room(2, 22, 0, 0, 960, 960);                     // その他: a garage, say
    set.room(2, 21, 1000, 0, 1960, 960);                 // 作業室
    set.room(2, 3, 0, 0, 10, 10);                        // below 0.01 m²
    EXPECT_EQ(
        records(set),
        (Records{"1 押入床 1 2.65", "2 押入天井 1 2.65", "1 押入（B2）床 1 3.31",
                 "2 押入（B2）天井 1 3.31", "1 和室（A1）床 1 13.24", "2 和室（A1）天井 1 13.24",
                 "3 和室（A1）壁 1 34.94", "1 その他床 2 3.31", "2 その他天井 2 3.31",
                 "1 作業室床 2 3.31", "2 作業室天井 2 3.31", "1 ポーチ土間 1 6.60"}));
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
    // The stairs run through all three floors: floor 1 has the stairs' floor, floor 3 their
    // ceiling, the middle floor neither; a stair of floor 3 standing apart has both.
    set.room(3, 12, 8000, 0, 8960, 960);
    EXPECT_EQ(records(set), (Records{"1 階段室床 1 6.62", "2 吹抜天井 2 3.31", "1 階段室床 3 3.31",
                                     "2 階段室天井 3 9.93", "2 吹抜天井 3 3.31"}));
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
    set.element(1, 1920, 0, 1920, 960, 1);  // on the shared side: counts for both
    // Along the south side of both rooms, past their shared corner: each counts its stretch.
    set.element(1, 1000, 1920, 2500, 1920, 1);
    // Across a side, and beside it off its line: for neither.
    set.element(1, 1500, 1000, 1500, 2500, 1);
    set.element(1, 0, 1930, 1920, 1930, 1);
    const double module = 0.91 / 480;
    EXPECT_NEAR(RoomWallArea(set.s, 1, 1, 2.4), (960 + 920) * module * 2.4, 1e-9);
    EXPECT_NEAR(RoomWallArea(set.s, 1, 2, 2.4), (960 + 580) * module * 2.4, 1e-9);
    // A door along the west side, past the corner: its stretch in the room counts and deducts.
    const int past = set.element(1, 0, 1440, 0, 2400, 4, 0, -2000);
    EXPECT_NEAR(RoomWallArea(set.s, 1, 1, 2.4), (960 + 920 + 480) * module * 2.4 - 0.91 * 2, 1e-9);
    set.s.PlanElem(5, 1, past) = 0;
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

// A stair room on floor 3 between two side walls that run on past it to the south, entered as
// a designer draws them: each side wall corner to corner, in one piece; and the same house with
// the side walls drawn in pieces room by room. The room's walls are its north wall and the two
// side walls along its depth, whichever way they were drawn.
TEST(RoomWallArea, WallsDrawnCornerToCornerCountAlongTheRoomsSides) {
    using P = tools::GridPoint;
    double wallArea[2] = {};
    for (bool pieces : {false, true}) {
        SCOPED_TRACE(pieces);
        tools::BuilderServices svc;
        App app(svc.services());
        QTemporaryDir dir;
        const std::string folder = dir.path().toStdString() + "/";
        tools::startSet(app.s, folder, folder, "STAIR", 3);
        tools::HouseBuilder b(app);
        b.planMode(3);
        b.wall(0, P{20, 16}, P{24, 16});
        b.wall(0, P{24, 16}, P{25, 16});  // the stair's short north wall
        b.wall(0, P{25, 16}, P{29, 16});
        if (pieces) {
            b.wall(0, P{24, 16}, P{24, 19});
            b.wall(0, P{24, 19}, P{24, 22});
            b.wall(0, P{25, 16}, P{25, 19});
            b.wall(0, P{25, 19}, P{25, 22});
        } else {
            b.wall(0, P{24, 16}, P{24, 22});
            b.wall(0, P{25, 16}, P{25, 22});
        }
        b.opening(2, P{24, 20}, P{24, 21}, P{23, 20});  // a door beside the stair, below it
        b.roomMode(3);
        b.stair(0, P{24, 19}, P{25, 19}, P{25, 16});
        b.leaveMode();
        AppState& s = app.s;
        ASSERT_EQ(s.RoomElem(5, 3, 1), 12);  // the stair's outline, its treads after it
        const double width = s.RoomElem(3, 3, 1) - s.RoomElem(1, 3, 1);
        const double depth = s.RoomElem(4, 3, 1) - s.RoomElem(2, 3, 1);
        ASSERT_GT(depth, 2 * width);
        const double module = s.ModuleMm / 2000.0 / 480.0;
        wallArea[pieces] = RoomWallArea(s, 3, 1, 2.4);
        EXPECT_NEAR(wallArea[pieces], (width + 2 * depth) * module * 2.4, 1e-6);
        bool listed = false;
        for (const FinishAreaRecord& r : finishAreaRecords(app))
            if (r.part == 3 && r.floor == 3) {
                listed = true;
                EXPECT_EQ(r.text, "階段室壁");
                EXPECT_NEAR(r.area, std::floor(wallArea[pieces] * 100) / 100, 0.011);
            }
        EXPECT_TRUE(listed);
    }
    EXPECT_NEAR(wallArea[0], wallArea[1], 1e-9);
}

namespace {

// The wall area of a room by a plain pass over every element of the floor as drawn, in table
// order: an element with both ends in a rectangular room, or its stretch along one of the room's
// sides; in a triangle, one with both probes inside.
double wallAreaByFullScan(const AppState& s, int f, int r, double H) {
    const DrawnWalls drawn = wallsAsDrawn(s, f);
    const double rx1 = s.RoomElem(1, f, r), ry1 = s.RoomElem(2, f, r), rx2 = s.RoomElem(3, f, r),
                 ry2 = s.RoomElem(4, f, r), rx3 = s.RoomElem(6, f, r), ry3 = s.RoomElem(7, f, r);
    const bool triangle = s.RoomElem(8, f, r) >= 10000;
    long total = 0;
    double deductions = 0;
    auto near = [](double v) { return int(std::nearbyint(v)); };
    auto take = [&](float x1, float y1, float x2, float y2, int code, int height) {
        const int kind = code % 100;
        int length = 0;
        if (triangle) {
            const int mx = near((x1 + x2) / 2), my = near((y1 + y2) / 2);
            double p[4];
            if (std::fabs(x1 - x2) < 30) {
                p[0] = mx - 50, p[1] = my, p[2] = mx + 50, p[3] = my;
            } else if (std::fabs(y1 - y2) < 30) {
                p[0] = mx, p[1] = my + 50, p[2] = mx, p[3] = my - 50;
            } else {
                const float k = (y2 - y1) / (x2 - x1), d = std::sqrt(2500 / (k * k + 1));
                p[1] = near(my + d), p[0] = near(mx - k * (p[1] - my));
                p[3] = near(my - d), p[2] = near(mx - k * (p[3] - my));
            }
            if (!TriangleContains(p[0], p[1], rx1, ry1, rx2, ry2, rx3, ry3) ||
                !TriangleContains(p[2], p[3], rx1, ry1, rx2, ry2, rx3, ry3))
                return;
            length = near(std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1)));
        } else if (rx1 <= x1 && x1 <= rx2 && ry1 <= y1 && y1 <= ry2 && rx1 <= x2 && x2 <= rx2 &&
                   ry1 <= y2 && y2 <= ry2) {
            length = near(std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1)));
        } else if (x1 == x2 && (x1 == rx1 || x1 == rx2)) {
            length = near(std::max(0.0, std::min<double>(std::max(y1, y2), ry2) -
                                            std::max<double>(std::min(y1, y2), ry1)));
        } else if (y1 == y2 && (y1 == ry1 || y1 == ry2)) {
            length = near(std::max(0.0, std::min<double>(std::max(x1, x2), rx2) -
                                            std::max<double>(std::min(x1, x2), rx1)));
        }
        if (length <= 0) return;
        total += length;
        const double L = length / 480.0 * (s.ModuleMm / 2000.0);
        if (kind == 1 || code == 318) return;
        if (kind == 18)
            deductions += (H - 1.0) * L;
        else if (kind == 8)
            deductions += (H - 0.6) * L;
        else
            deductions += height != 0 ? L * height / 1000 : (kind == 5 ? L * 0.9 : L * 1.8);
    };
    for (int k = 1; k < s.PlanElemNext(1, f); ++k) {
        const int code = s.PlanElem(5, f, k), kind = code % 100;
        if (code == 0 || ((code / 100) % 10 == 3 && kind != 18)) continue;
        if (kind == 3 || kind == 9 || kind == 10 || (kind >= 12 && kind <= 17)) continue;
        const int height = std::abs(int(s.PlanElem(7, f, k)));
        if (const std::vector<WallPiece>* pieces = drawn.piecesOf(k)) {
            for (const WallPiece& p : *pieces) take(p.a.x, p.a.y, p.b.x, p.b.y, code, height);
        } else {
            take(s.PlanElem(1, f, k), s.PlanElem(2, f, k), s.PlanElem(3, f, k), s.PlanElem(4, f, k),
                 code, height);
        }
    }
    return total / 480.0 * s.ModuleMm / 2000.0 * H - deductions;
}

}  // namespace

// Random floors of long walls corner to corner, openings laid on them, sloping walls, columns
// and rooms over them, square and triangular: every room's wall area is that of a plain pass
// over the whole floor.
TEST(RoomWallArea, RandomFloorsMeasureAsAFullScanOfTheirElements) {
    std::mt19937 random(2026);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        SetInMemory set(1);
        auto at = [&](int n) { return 240 * int(random() % unsigned(n)); };
        for (int i = 0; i < 400; ++i) {
            const int x = at(40), y = at(40), len = 240 * (1 + int(random() % 12));
            const int shape = int(random() % 10);
            if (shape < 4) {
                set.element(1, x, y, x + len, y, 1);
            } else if (shape < 7) {
                set.element(1, x, y, x, y + len, 1);
            } else if (shape == 7) {
                set.element(1, x, y, x + len, y + len, 1);
            } else if (shape == 8) {
                const int kinds[] = {2, 4, 5, 6, 8, 18, 318};
                set.element(1, x, y, x + 480, y, kinds[random() % 7], 0, -int(random() % 3) * 1000);
            } else {
                set.element(1, x, y, x, y, 3);
            }
        }
        for (int r = 0; r < 60; ++r) {
            const int x = at(36), y = at(36), w = 240 * (1 + int(random() % 8)),
                      h = 240 * (1 + int(random() % 8));
            if (r % 5 == 4)
                set.room(1, 3, x, y, x + w, y + h, 10000, x + w, y);
            else
                set.room(1, 3, x, y, x + w, y + h);
        }
        for (int r = 1; r < set.s.RoomElemNext(1); ++r)
            ASSERT_NEAR(RoomWallArea(set.s, 1, r, 2.4), wallAreaByFullScan(set.s, 1, r, 2.4), 1e-9)
                << r;
    }
}

// A room entered as one rectangle over a corner cut at 45° counts as floor and ceiling only on
// the wall's side that holds the most of it: the triangle outside the wall is not floor. A 45°
// wall that ends inside the room, or one beyond it, cuts nothing; a fixed window laid on the
// chamfer cuts as the wall does.
TEST(FinishAreas, ARoomCountsOnlyInsideTheSlopedWallsThatBoundIt) {
    struct Case {
        const char* what;
        int x1, y1, x2, y2, code;
        const char* floor;
    };
    // 3.64 m square less the triangle of 1.82 m sides outside the chamfer: 13.2496 − 1.6562.
    const Case cases[] = {
        {"a wall across the corner", 1920, 960, 960, 1920, 1, "11.59"},
        {"the same wall the other way", 960, 1920, 1920, 960, 1, "11.59"},
        {"a fixed window across the corner", 1920, 960, 960, 1920, 6, "11.59"},
        {"a partition ending inside the room", 1920, 960, 1440, 1440, 1, "13.24"},
        {"a wall beyond the room", 3360, 960, 2400, 1920, 1, "13.24"},
        {"a wall on the room's corner only", 2400, 1440, 1920, 1920, 1, "13.24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetInMemory set(1);
        set.element(1, 0, 0, 1920, 0, 1);
        set.element(1, 1920, 0, 1920, 960, 1);
        set.element(1, c.x1, c.y1, c.x2, c.y2, c.code);
        set.element(1, 960, 1920, 0, 1920, 1);
        set.element(1, 0, 1920, 0, 0, 1);
        set.room(1, 3, 0, 0, 1920, 1920);  // 洋室 over the whole square
        const Records r = records(set);
        ASSERT_GE(r.size(), 2u);
        EXPECT_EQ(r[0], std::string("1 洋室床 1 ") + c.floor);
        EXPECT_EQ(r[1], std::string("2 洋室天井 1 ") + c.floor);
    }
}
