// End order, door digits, inner shoji and adding elements.
#include <gtest/gtest.h>

#include "plan/heim_prompt.h"
#include "plan/plan_elements.h"
#include "support/test_app.h"

using namespace brak;

namespace {

struct PlanFloor {
    testing_support::TestApp t;
    AppState& s = t.s();
    PlanFloor() { emptyPlanTables(s); }
};

WorkingElement el(int x1, int y1, int x2, int y2, int code = 1) {
    WorkingElement e;
    e.x1 = x1;
    e.y1 = y1;
    e.x2 = x2;
    e.y2 = y2;
    e.code = code;
    return e;
}

}  // namespace

TEST(PlanElements, EndsInOrder) {
    struct Case {
        WorkingElement in;
        std::array<int, 4> out;
        bool swapped;
    };
    for (const Case& c : {Case{el(3000, 2000, 1000, 2000), {1000, 2000, 3000, 2000}, true},
                          {el(4000, 3000, 4000, 1000), {4000, 1000, 4000, 3000}, true},
                          {el(2000, 3000, 1000, 1000), {1000, 1000, 2000, 3000}, true},
                          {el(1000, 3000, 2000, 1000), {1000, 3000, 2000, 1000}, false}}) {
        WorkingElement e = c.in;
        EXPECT_EQ(orderEnds(e), c.swapped);
        EXPECT_EQ((std::array<int, 4>{e.x1, e.y1, e.x2, e.y2}), c.out);
    }
}

TEST(PlanElements, DoorSideDigit) {
    EXPECT_EQ(doorSideDigit(el(1000, 2000, 3000, 2000), 1500, 2000), 1);  // on the line
    EXPECT_EQ(doorSideDigit(el(1000, 2000, 3000, 2000), 1500, 1990), 0);
    EXPECT_EQ(doorSideDigit(el(1000, 2000, 3000, 2000), 1500, 2010), 1);
    EXPECT_EQ(doorSideDigit(el(4000, 1000, 4000, 3000), 4010, 2000), 0);
    EXPECT_EQ(doorSideDigit(el(4000, 1000, 4000, 3000), 3990, 2000), 1);
    // Sloped: the side follows the perpendicular foot, also beyond the ends.
    EXPECT_EQ(doorSideDigit(el(0, 0, 1000, 1000), 5000, 5100), 1);
    EXPECT_EQ(doorSideDigit(el(0, 0, 1000, 1000), 5100, 5000), 0);
}

TEST(PlanElements, InnerShojiBesideTheDoor) {
    WorkingElement v = el(4000, 1000, 4000, 3000, 2);
    EXPECT_EQ(innerShojiBeside(v, true).x1, 3960);
    EXPECT_EQ(innerShojiBeside(v, false).x2, 4040);
    WorkingElement h = el(1000, 2000, 3000, 2000, 2);
    EXPECT_EQ(innerShojiBeside(h, true).y1, 2040);
    WorkingElement d = el(0, 0, 300, 400, 2);
    WorkingElement sd = innerShojiBeside(d, true);
    // 40 units at right angles, towards the greater y.
    EXPECT_EQ(sd.x1, -32);
    EXPECT_EQ(sd.y1, 24);
    EXPECT_EQ(sd.x2, 268);
    EXPECT_EQ(sd.y2, 424);
}

TEST(PlanElements, AddRefusesDuplicatesAndAFullFloor) {
    PlanFloor f;
    WorkingElement wall = el(1000, 2000, 3000, 2000);
    AddOutcome a = addPlanElement(f.s, wall);
    EXPECT_EQ(a.result, AddResult::Added);
    EXPECT_EQ(a.index, 1);
    EXPECT_EQ(f.s.DwgParam(1, 15), 1);
    WorkingElement bay = wall;
    bay.bay = true;  // 出窓壁 on the same ends: same kind Mod 100
    EXPECT_EQ(addPlanElement(f.s, bay).result, AddResult::Duplicate);
    WorkingElement door = el(1000, 2000, 3000, 2000, 4);
    door.bay = true;
    AddOutcome b = addPlanElement(f.s, door);
    EXPECT_EQ(f.s.PlanElem(5, 1, b.index), 304);
    f.s.PlanElemNext(1, 1) = 3001;
    EXPECT_EQ(addPlanElement(f.s, el(0, 0, 10, 0)).result, AddResult::Full);
    f.s.PlanElemNext(1, 1) = 3000;
    EXPECT_EQ(addPlanElement(f.s, el(0, 0, 10, 0)).index, 3000);
}

TEST(PlanElements, SlidingDoorUnderAClick) {
    PlanFloor f;
    addPlanElement(f.s, el(1000, 2000, 3000, 2000, 1));
    addPlanElement(f.s, el(0, 500, 0, 900, 2));  // first x 0: never taken
    addPlanElement(f.s, el(1000, 2000, 3000, 2000, 2));
    addPlanElement(f.s, el(1000, 2000, 2000, 2000, 2));
    EXPECT_EQ(slidingDoorAt(f.s, 1500, 2000), 3);  // the lower index of two
    EXPECT_FALSE(slidingDoorAt(f.s, 0, 700));
    EXPECT_FALSE(slidingDoorAt(f.s, 1500, 2001));
}

TEST(HeimPrompt, ObjectStepAndEnding) {
    struct Case {
        int item, phase;
        const char* text;
    };
    for (Case c : {Case{0, 0, "対角の始点を指示してください。"},
                   {2, 1, "円の半径の位置を指示してください。"},
                   {30, 0, "ドアの丁番の取付け側を指示してください。"},
                   {36, 2, "ドアの開き勝手の方向を指示してください。"},
                   {29, 5, "折り戸の前側の方向を指示してください。"},
                   {24, 0, "内障子を付ける引違戸を指示してください。"},
                   {15, 1, "柱の入力位置を指示してください。"},
                   {39, 0, "登録記号を入れる位置を指示してください。"},
                   {40, 0, "削除するものを指示してください。"},
                   {41, 0, ""},
                   {42, 1, ""},
                   {88, 0, ""},
                   {50, 0, ""}})
        EXPECT_EQ(heimPromptText(c.item, c.phase), c.text) << c.item << "/" << c.phase;
}
