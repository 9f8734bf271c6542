// Mirroring, copying, delete hit tests and outline areas of a floor.
#include <gtest/gtest.h>

#include <array>

#include "plan/floor_edit.h"
#include "plan/floor_mirror.h"
#include "support/test_app.h"

using namespace brak;

namespace {

// Fixture over emptied tables. Each table keeps the index of its next free slot, so the helpers
// write there, move it on by one and return the slot they filled. Table fields count from 1 and
// the arrays from 0, hence the k - 1.
struct Floor {
    testing_support::TestApp t;
    AppState& s = t.s();
    Floor() { emptyPlanTables(s); }

    // Sets fields 1 to 7 only: the two ends or a single point, the element code in field 5 (0
    // marks a deleted slot) and the fitting value in field 6.
    int plan(std::array<int, 7> f, int floor = 1) {
        int i = s.PlanElemNext(1, floor);
        for (int k = 1; k <= 7; ++k) s.PlanElem(k, floor, i) = f[static_cast<size_t>(k - 1)];
        s.PlanElemNext(1, floor) = i + 1;
        return i;
    }
    int kigo(std::array<int, 7> f) {
        int i = s.KigoElemNext(1, 1);
        for (int k = 1; k <= 7; ++k) s.KigoElem(k, 1, i) = f[static_cast<size_t>(k - 1)];
        s.KigoElemNext(1, 1) = i + 1;
        return i;
    }
    int room(std::array<int, 8> f) {
        int i = s.RoomElemNext(1);
        for (int k = 1; k <= 8; ++k) s.RoomElem(k, 1, i) = f[static_cast<size_t>(k - 1)];
        s.RoomElemNext(1) = i + 1;
        return i;
    }
    std::array<int, 7> planAt(int i, int floor = 1) const {
        std::array<int, 7> out{};
        for (int k = 1; k <= 7; ++k) out[static_cast<size_t>(k - 1)] = s.PlanElem(k, floor, i);
        return out;
    }
    // The floor is not passed: mirrorFloor takes it from the state, which stands at floor 1 in
    // these tests.
    void mirror(MirrorAxis axis) {
        vb::Steps steps(t.app.reporter());
        mirrorFloor(s, axis, steps);
    }
};

using A7 = std::array<int, 7>;

}  // namespace

// In these examples a left-right mirror turns x into 11200 - x and a top-bottom one y into 7500 -
// y, so x 1000 becomes 10200 and y 2000 becomes 5500. Where that reverses a wall's ends they are
// exchanged: 1000 to 3000 becomes 8200 to 10200, not 10200 to 8200.
TEST(FloorMirror, PlanElementsByTheWorkedExamples) {
    struct Case {
        A7 in;
        A7 leftRight;
        A7 topBottom;
    };
    // A single-point element moves by its first pair alone: code 3 keeps its zeros and code 9 its
    // second pair. Field 6 is read by digits. For the horizontal door, left-right flips the hinge
    // (1000 to 11000) and top-bottom the side (1000 to 0). For the vertical sliding door,
    // left-right flips the hundreds digit and changes the set (2105 to 2006), while top-bottom
    // changes only the set (2105 to 2108). Set 12 stays as it is either way.
    const Case cases[] = {
        {{1000, 2000, 3000, 2000, 1, 0, 0},
         {8200, 2000, 10200, 2000, 1, 0, 0},
         {1000, 5500, 3000, 5500, 1, 0, 0}},
        {{4000, 1000, 4000, 3000, 1, 0, 0},
         {7200, 1000, 7200, 3000, 1, 0, 0},
         {4000, 4500, 4000, 6500, 1, 0, 0}},
        {{1000, 1000, 2000, 3000, 1, 0, 0},
         {9200, 3000, 10200, 1000, 1, 0, 0},
         {1000, 6500, 2000, 4500, 1, 0, 0}},
        {{1000, 2000, 0, 0, 3, 0, 0}, {10200, 2000, 0, 0, 3, 0, 0}, {1000, 5500, 0, 0, 3, 0, 0}},
        {{1000, 2000, 1000, 2000, 9, 0, 0},
         {10200, 2000, 1000, 2000, 9, 0, 0},
         {1000, 5500, 1000, 2000, 9, 0, 0}},
        // A horizontal door: hinge 0, side 1; a double door keeps its hinge digit.
        {{1000, 2000, 3000, 2000, 4, 1000, 0},
         {8200, 2000, 10200, 2000, 4, 11000, 0},
         {1000, 5500, 3000, 5500, 4, 0, 0}},
        {{1000, 2000, 3000, 2000, 4, 21000, 0},
         {8200, 2000, 10200, 2000, 4, 21000, 0},
         {1000, 5500, 3000, 5500, 4, 20000, 0}},
        // A vertical sliding door with fitting flag 1 and set 5.
        {{4000, 1000, 4000, 3000, 2, 2105, 0},
         {7200, 1000, 7200, 3000, 2, 2006, 0},
         {4000, 4500, 4000, 6500, 2, 2108, 0}},
        {{4000, 1000, 4000, 3000, 2, 2112, 0},
         {7200, 1000, 7200, 3000, 2, 2112, 0},
         {4000, 4500, 4000, 6500, 2, 2112, 0}},
        // A sliding door stored in pick order.
        {{3000, 2000, 1000, 2000, 2, 2000, 0},
         {8200, 2000, 10200, 2000, 2, 2000, 0},
         {3000, 5500, 1000, 5500, 2, 2000, 0}},
    };
    for (const Case& c : cases) {
        for (MirrorAxis axis : {MirrorAxis::LeftRight, MirrorAxis::TopBottom}) {
            // A new floor for each axis, so that the second mirror starts from the entry as given
            // and not from the first result.
            Floor f;
            int i = f.plan(c.in);
            f.mirror(axis);
            EXPECT_EQ(f.planAt(i), axis == MirrorAxis::LeftRight ? c.leftRight : c.topBottom)
                << c.in[0] << "," << c.in[1] << " code " << c.in[4] << " axis "
                << static_cast<int>(axis);
        }
    }
}

TEST(FloorMirror, DraftingElementsRoomsAndArcs) {
    Floor f;
    // The character and the dimension land 16 short of the plain mirror: 11200 - 1000 - 16 =
    // 10184.
    int ch = f.kigo({1000, 2000, 1, -32096, 9, 0, 0});  // a Shift_JIS code
    int dim = f.kigo({1000, 2000, 13, 0, 10, 0, 0});
    int arc = f.kigo({500, 500, 100, 0, 2575, 0, 0});
    int dir = f.kigo({500, 500, 0, 1, 8, 0, 0});
    int line = f.kigo({500, 1000, 500, 3000, 1, 11, 22});
    int rect = f.room({1000, 1000, 3000, 2000, 2, 0, 0, 5});
    // These corner values carry an offset of 10000 and a sign, and both must survive: -12000 is
    // 2000, which moves to 9200 and is stored as -19200.
    int outline = f.room({2000, -12000, -12000, 13000, 15000, 0, 0, 0});
    f.mirror(MirrorAxis::LeftRight);
    EXPECT_EQ(f.s.KigoElem(1, 1, ch), 10184);
    EXPECT_EQ(f.s.KigoElem(1, 1, dim), 10184);
    EXPECT_EQ(f.s.KigoElem(4, 1, arc), 1572);
    EXPECT_EQ(f.s.KigoElem(5, 1, arc), 4145);
    EXPECT_EQ(f.s.KigoElem(4, 1, dir), 1);
    EXPECT_EQ(f.s.KigoElem(1, 1, line), 10700);
    EXPECT_EQ(f.s.KigoElem(6, 1, line), 11);
    EXPECT_EQ(f.s.RoomElem(1, 1, rect), 8200);
    EXPECT_EQ(f.s.RoomElem(3, 1, rect), 10200);
    EXPECT_EQ(f.s.RoomElem(3, 1, outline), -19200);
    EXPECT_EQ(f.s.RoomElem(5, 1, outline), 16200);   // corner 3 at x 5000 moves to 6200
    EXPECT_EQ(f.s.RoomElem(2, 1, outline), -12000);  // y untouched
    f.mirror(MirrorAxis::LeftRight);
    // Arcs come back only to within rounding: field 4 began as 0 and returns as 2, while field 5
    // is restored exactly.
    EXPECT_EQ(f.s.KigoElem(4, 1, arc), 2);
    EXPECT_EQ(f.s.KigoElem(5, 1, arc), 2575);

    Floor g;
    int arc2 = g.kigo({500, 500, 100, 0, 2575, 0, 0});
    int circle = g.kigo({500, 500, 100, 0, 7285, 0, 0});
    int dir2 = g.kigo({500, 500, 0, 1, 8, 0, 0});
    int vline = g.kigo({500, 1000, 500, 3000, 1, 11, 22});
    int dim2 = g.kigo({1000, 2000, 23, 0, 10, 0, 0});
    g.mirror(MirrorAxis::TopBottom);
    EXPECT_EQ(g.s.KigoElem(4, 1, arc2), 4713);
    EXPECT_EQ(g.s.KigoElem(5, 1, arc2), 7285);
    EXPECT_EQ(g.s.KigoElem(4, 1, circle), 3);
    EXPECT_EQ(g.s.KigoElem(5, 1, circle), 7285);
    // The direction value changes from 1 to 3 here, though the left-right mirror left it at 1.
    EXPECT_EQ(g.s.KigoElem(4, 1, dir2), 3);
    EXPECT_EQ(g.s.KigoElem(2, 1, vline), 4500);
    EXPECT_EQ(g.s.KigoElem(4, 1, vline), 6500);
    // The line's ends were exchanged to keep y ascending, so fields 6 and 7 change places with
    // them; left-right moved both ends alike and field 6 stayed 11.
    EXPECT_EQ(g.s.KigoElem(6, 1, vline), 22);
    EXPECT_EQ(g.s.KigoElem(2, 1, dim2), 5484);
}

TEST(FloorMirror, TwiceRestoresAndOtherFloorsStay) {
    Floor f;
    f.plan({1000, 2000, 3000, 2000, 4, 10123, 7});
    f.plan({1000, 2000, 3000, 2000, 1, 0, 0}, 2);
    f.room({1000, 1000, 3000, 2000, 2, 0, 0, 5});
    // Whole tables are compared, so floor 2 and the fields the helpers do not set are covered as
    // well.
    auto before = f.s.PlanElem.raw();
    auto rooms = f.s.RoomElem.raw();
    for (MirrorAxis axis : {MirrorAxis::LeftRight, MirrorAxis::TopBottom}) {
        f.mirror(axis);
        f.mirror(axis);
        EXPECT_EQ(f.s.PlanElem.raw(), before);
        EXPECT_EQ(f.s.RoomElem.raw(), rooms);
    }
}

TEST(FloorCopy, AppendsLiveEntriesAndMovesToTheTarget) {
    Floor f;
    f.s.PlanSetting(9) = 3;
    f.plan({1, 1, 2, 2, 1, 0, 0});
    f.plan({3, 3, 4, 4, 0, 0, 0});  // deleted slot
    f.plan({5, 5, 6, 6, 2, 2000, 0});
    f.plan({9, 9, 9, 9, 1, 0, 0}, 2);
    f.s.FloorArea(1) = 35.5f;
    f.s.FloorArea(2) = 10;
    // nullopt means everything fitted. The two live entries go in after floor 2's own, without the
    // deleted slot, so its next index goes from 2 to 4.
    ASSERT_EQ(copyFloor(f.s, 2), std::nullopt);
    EXPECT_EQ(f.s.CurFloor, 2);
    EXPECT_EQ(f.s.PlanElemNext(1, 2), 4);
    EXPECT_EQ(f.planAt(1, 2), (A7{9, 9, 9, 9, 1, 0, 0}));
    EXPECT_EQ(f.planAt(2, 2), (A7{1, 1, 2, 2, 1, 0, 0}));
    EXPECT_EQ(f.planAt(3, 2), (A7{5, 5, 6, 6, 2, 2000, 0}));
    // The area is replaced, not added: 35.5 and not 45.5.
    EXPECT_FLOAT_EQ(f.s.FloorArea(2), 35.5f);
    EXPECT_EQ(f.s.PlanElemNext(1, 1), 4);  // the source stays
}

TEST(FloorCopy, RefusesWholeCopyThatWouldOverflow) {
    Floor f;
    f.plan({1, 1, 2, 2, 1, 0, 0});
    f.plan({3, 3, 4, 4, 1, 0, 0});
    f.s.PlanElemNext(1, 2) = 3000;  // 2999 in use: room for one more only
    auto before = f.s.PlanElem.raw();
    // The check runs before anything is written, so one entry too many leaves both the table and
    // the current floor alone.
    EXPECT_EQ(floorCopyOverflow(f.s, 1, 2), FloorTable::Plan);
    EXPECT_EQ(copyFloor(f.s, 2), FloorTable::Plan);
    EXPECT_EQ(f.s.PlanElem.raw(), before);
    EXPECT_EQ(f.s.PlanElemNext(1, 2), 3000);
    EXPECT_EQ(f.s.CurFloor, 1);
}

TEST(PlanDelete, HitTests) {
    Floor f;
    int col = f.plan({1000, 2000, 0, 0, 3, 0, 0});
    int wall = f.plan({1000, 2000, 3000, 2000, 1, 0, 0});
    int sloped = f.plan({0, 0, 100, 50, 1, 0, 0});
    int back = f.plan({100, 50, 0, 0, 18, 0, 0});
    f.plan({5000, 5000, 6000, 5000, 0, 0, 0});  // deleted slots are never hit
    using V = std::vector<int>;
    // Hits come back in index order, and a wall's end points count as on it.
    EXPECT_EQ(planElemsAtPoint(f.s, 1000, 2000), (V{col, wall}));
    EXPECT_EQ(planElemsAtPoint(f.s, 1480, 2000), (V{wall}));
    EXPECT_EQ(planElemsAtPoint(f.s, 3000, 2000), (V{wall}));
    EXPECT_TRUE(planElemsAtPoint(f.s, 2000, 2001).empty());
    // At x 40 the sloped line passes y 20: a point 19 off in y still hits and one 20 off does not.
    // The level wall above is missed by a single unit.
    EXPECT_EQ(planElemsAtPoint(f.s, 40, 1), (V{sloped, back}));
    EXPECT_EQ(planElemsAtPoint(f.s, 40, 39), (V{sloped, back}));
    EXPECT_TRUE(planElemsAtPoint(f.s, 40, 0).empty());
    EXPECT_TRUE(planElemsAtPoint(f.s, 40, 40).empty());
    // On the line's extension but past its end at (100, 50), so no hit.
    EXPECT_TRUE(planElemsAtPoint(f.s, 120, 60).empty());
    EXPECT_TRUE(planElemsAtPoint(f.s, 5500, 5000).empty());
    // The corners may come in either order and the borders count as inside. A wall needs both ends
    // within, so 2999 loses the one ending at 3000; a column is judged by its point, not by its
    // zero fields.
    EXPECT_EQ(planElemsInRange(f.s, 3000, 2000, 1000, 1000), (V{col, wall}));
    EXPECT_EQ(planElemsInRange(f.s, 1000, 1000, 2999, 3000), (V{col}));
    EXPECT_EQ(planElemsInRange(f.s, 100, 50, 0, 0), (V{sloped, back}));
}

TEST(AreaMeasurement, ShoelaceInSquareMetres) {
    Floor f;
    // Returns the number of picks because those of an earlier, longer outline stay in the table;
    // the count keeps them out of the sum.
    auto picks = [&](std::vector<std::pair<float, float>> p) {
        for (size_t i = 0; i < p.size(); ++i) {
            f.s.PickX(static_cast<int>(i) + 1) = p[i].first;
            f.s.PickY(static_cast<int>(i) + 1) = p[i].second;
        }
        return static_cast<int>(p.size());
    };
    // 96 canvas units are 1.82 m, and 1.82 x 1.82 = 3.3124. The last pick repeats the first to
    // close the outline.
    EXPECT_NEAR(outlineArea(f.s, picks({{0, 0}, {96, 0}, {96, 96}, {0, 96}, {0, 0}})), 3.3124,
                1e-9);
    // The same square walked the other way round: the area must not turn negative.
    EXPECT_NEAR(outlineArea(f.s, picks({{0, 0}, {0, 96}, {96, 96}, {96, 0}, {0, 0}})), 3.3124,
                1e-9);
    EXPECT_NEAR(outlineArea(f.s, picks({{0, 0}, {48, 0}, {0, 0}})), 0, 1e-12);
    // A figure of eight: the two loops cancel.
    EXPECT_NEAR(outlineArea(f.s, picks({{0, 0}, {96, 96}, {96, 0}, {0, 96}, {0, 0}})), 0, 1e-9);
}
