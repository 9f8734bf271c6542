// Stairs of the room mode: the stair rectangle and outline, straight flights with the step
// dialog, winders, and the sign-encoded step records.
#include <gtest/gtest.h>

#include <array>

#include "plan/room_allocation.h"
#include "plan/stairs.h"
#include "rooms_fixture.h"

using namespace brak;

namespace {

using rooms_test::A8;

struct Stairs : rooms_test::RoomsEditor {
    std::string asked;   // what the step dialog was shown
    std::string answer;  // what it answers; empty keeps the proposal
    Stairs() {
        palette.askStepCount = [this](App& a) {
            asked = a.s.DlgText;
            if (!answer.empty()) a.s.DlgText = answer;
        };
    }
    // Three picks in element units for stair kind 0 … 5.
    void stair(int kind, int x1, int y1, int x2, int y2, int x3, int y3) {
        three(kItemStairFirst + kind, x1, y1, x2, y2, x3, y3);
    }
    A8 row(int i) const { return room(i); }
    int rows() const { return rooms(); }
    // The corners of the step record in row i.
    Tread corners(int i) const {
        A8 f = row(i);
        auto at = [&](int k) { return std::abs(f[static_cast<size_t>(k - 1)]) - 10000; };
        return {{{f[0], at(2)}, {at(3), at(4)}, {at(5), at(6)}, {at(7), at(8)}}};
    }
};

Tread mirrored(const Tread& t, int axis2) {
    Tread m = t;
    for (StairPoint& p : m) p.x = axis2 - p.x;
    return m;
}

}  // namespace

TEST(StairInput, AStraightFlightOfEightTreads) {
    Stairs st;
    st.stair(0, 0, 0, 2000, 0, 100, 1000);
    EXPECT_EQ(st.asked, " 8");
    ASSERT_EQ(st.rows(), 1 + 8);
    EXPECT_EQ(st.row(1), (A8{0, 0, 2000, 1000, 12, 0, 0, 0}));
    // Step 1 (000001): fields 3 to 7 negative, field 8 positive; 125 deep, 36 in from the sides.
    EXPECT_EQ(st.row(2), (A8{36, 10000, -11964, -10000, -11964, -10125, -10036, 10125}));
    // Step 2 (000010).
    EXPECT_EQ(st.row(3), (A8{36, 10125, -11964, -10125, -11964, -10250, 10036, -10250}));
    EXPECT_EQ(st.corners(9)[2], (StairPoint{1964, 1000}));
    EXPECT_EQ(st.s.PickPhase, 0);
}

TEST(StairInput, DirectionStartingStepAndWrap) {
    Stairs down;
    down.palette.downward = true;
    down.stair(0, 0, 0, 2000, 0, 100, 1000);
    for (int i = 2; i <= down.rows(); ++i) EXPECT_LT(down.row(i)[1], 0) << i;

    Stairs third;
    third.palette.firstStep = "3";  // steps 3, 4, … : 000011 first
    third.stair(5, 0, 0, 2000, 0, 100, 1000);
    ASSERT_EQ(third.rows(), 2);  // kind 5: one tread without the dialog
    EXPECT_EQ(third.asked, "");
    A8 f = third.row(2);
    EXPECT_LT(f[2], 0);
    EXPECT_LT(f[5], 0);
    EXPECT_GT(f[6], 0);
    EXPECT_GT(f[7], 0);
    EXPECT_EQ(third.corners(2)[2], (StairPoint{1964, 1000}));

    Stairs wrap;  // 64 keeps only its six low bits: every sign field negative
    wrap.palette.firstStep = "64";
    wrap.stair(5, 0, 0, 2000, 0, 100, 1000);
    for (int k = 2; k <= 7; ++k) EXPECT_LT(wrap.row(2)[static_cast<size_t>(k)], 0) << k;

    Stairs zero;  // "段目" 0 downward reads back upward
    zero.palette.firstStep = "0";
    zero.palette.downward = true;
    zero.stair(5, 0, 0, 2000, 0, 100, 1000);
    EXPECT_GT(zero.row(2)[1], 0);
}

TEST(StairInput, TheDialogsCountAndADeepFlight) {
    Stairs st;
    st.answer = " 19";
    st.stair(0, 0, 0, 2000, 0, 100, 3000);
    EXPECT_EQ(st.asked, " 25");
    ASSERT_EQ(st.rows(), 1 + 19);
    EXPECT_EQ(st.corners(2)[2].y, 158);
    EXPECT_EQ(st.corners(20)[2].y, 3002);  // 19 × 158 overshoots the far side by 2
    EXPECT_EQ(stairFlightCount(1000, 8, 8), 8);
    EXPECT_EQ(stairFlightCount(1000, 8, 3), 3);
}

TEST(StairInput, PicksTooCloseAndAnAngledEntrance) {
    Stairs close;
    close.stair(0, 0, 0, 2000, 0, 100, 200);
    EXPECT_EQ(close.rows(), 0);
    EXPECT_EQ(close.s.PickPhase, 2);  // the next click is a new third point
    EXPECT_EQ(close.t.fakes.messages.beeps, 0);

    Stairs angled;
    angled.stair(5, 0, 0, 1000, 500, -300, 600);
    ASSERT_EQ(angled.rows(), 3);
    EXPECT_EQ(angled.row(1)[4], 12);
    EXPECT_EQ(angled.row(1)[7], 10000);
    EXPECT_EQ(angled.row(2)[7], 10000);
    EXPECT_GT(std::abs(angled.row(3)[4]), 100);
}

TEST(StairRectangle, TheFootAndTheNearerEnd) {
    StairRect r = StairRectangle({0, 0}, {2000, 0}, {100, 1000});
    EXPECT_EQ(r.n, (StairPoint{0, 0}));
    EXPECT_EQ(r.n2, (StairPoint{0, 1000}));
    EXPECT_EQ(r.f2, (StairPoint{2000, 1000}));
    // The foot half-way between the ends: the depth is laid off from the second end.
    r = StairRectangle({0, 0}, {2000, 0}, {1000, 1000});
    EXPECT_EQ(r.n, (StairPoint{2000, 0}));
    EXPECT_DOUBLE_EQ(PolarAngle(0, -5), 3 * 3.14159 / 2);
    EXPECT_DOUBLE_EQ(PolarAngle(-1, 0), 3.14159);
}

TEST(StairWinders, TwoAndThreeWindersInASquareAndTheirMirror) {
    const StairRect square = StairRectangle({0, 0}, {960, 0}, {0, 960});
    const StairPoint v{0, 0}, uS{924, 0}, zS{924, 924}, wS{0, 924};
    std::vector<Tread> two = StairWinders(square, 3, 36);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0], (Tread{v, uS, zS, v}));
    EXPECT_EQ(two[1], (Tread{v, zS, zS, wS}));

    std::vector<Tread> three = StairWinders(square, 1, 36);
    ASSERT_EQ(three.size(), 3u);
    const StairPoint c1{924, 533}, c2{533, 924};
    EXPECT_EQ(three[0], (Tread{v, uS, c1, v}));
    EXPECT_EQ(three[1], (Tread{v, c1, zS, c2}));
    EXPECT_EQ(three[2], (Tread{v, c2, wS, v}));

    std::vector<Tread> mirror = StairWinders(square, 2, 36);
    ASSERT_EQ(mirror.size(), 3u);
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(mirror[k], mirrored(three[k], 960)) << k;

    // Through the handler: the outline and the treads as step records.
    Stairs st;
    st.stair(1, 0, 0, 960, 0, 0, 960);
    ASSERT_EQ(st.rows(), 1 + 3);
    EXPECT_EQ(st.corners(3), (Tread{v, c1, zS, c2}));
}

TEST(StairInput, ACoordinateThatDoesNotFitIsRefused) {
    Stairs st;
    st.stair(5, 23000, 0, 25000, 0, 23100, 1000);
    EXPECT_EQ(st.rows(), 1);  // the outline, no tread
    ASSERT_EQ(st.t.fakes.messages.shown.size(), 1u);
    EXPECT_EQ(st.t.fakes.messages.shown[0].title, "エラー確認");
    EXPECT_FALSE(stairStepRecord({{{0, -10001}, {0, 0}, {0, 0}, {0, 0}}}, 1, false));
    EXPECT_FALSE(stairStepRecord({{{0, 0}, {22768, 0}, {0, 0}, {0, 0}}}, 1, false));
    EXPECT_TRUE(stairStepRecord({{{0, 0}, {22767, 0}, {0, 0}, {0, 0}}}, 1, false));
}

TEST(StairInput, ARoomTableFullLeavesTheOutlineWithoutTreads) {
    Stairs st;
    st.s.RoomElemNext(1) = 1000;
    st.stair(0, 0, 0, 2000, 0, 100, 1000);
    EXPECT_EQ(st.s.RoomElemNext(1), 1001);
    EXPECT_EQ(st.row(1000)[4], 12);
    ASSERT_EQ(st.t.fakes.messages.shown.size(), 1u);
    EXPECT_EQ(st.t.fakes.messages.shown[0].title, "室名設定");
}
