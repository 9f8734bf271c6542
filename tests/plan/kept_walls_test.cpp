// A store or a delete in the plan input brings the walls as drawn that the state keeps up to
// date for the walls it touches, instead of working out the floor's anew: after each of many, on
// a house entered as a user enters it, the kept walls are those worked out from the table.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/wall_openings.h"
#include "plan/floor_edit.h"
#include "plan/tategu_palette.h"
#include "tools/common/house_builder.h"

using namespace brak;

namespace {

using P = tools::GridPoint;

// A house of 4 × 2 rooms of 3 × 3 grid steps: the outer walls corner to corner, the inner walls
// from wall to wall, columns at the corners.
struct House {
    tools::BuilderServices svc;
    App app{svc.services()};
    tools::HouseBuilder user{app};
    AppState& s = app.s;

    House() {
        tools::startSet(s, "/nowhere/", "/nowhere/", "T", 1);
        s.PlanSetting(8) = 105;
        user.planMode(1);
        user.wallRing(0, {P{1, 1}, P{13, 1}, P{13, 7}, P{1, 7}});
        user.wall(0, P{1, 4}, P{13, 4});
        for (int i : {4, 7, 10}) user.wall(0, P{i, 1}, P{i, 7});
        for (int i = 1; i <= 13; i += 3)
            for (int j = 1; j <= 7; j += 3) user.column(0, P{i, j});
    }

    // Where the kept walls differ from those of the table: the entries drawn otherwise.
    std::string differences() {
        const auto kept = sharedWallsAsDrawn(s, 1);
        const DrawnWalls table = DrawnWalls::of(s, 1);
        if (*kept == table) return {};
        std::string out;
        for (int i = 1; i < s.PlanElemNext(1, 1); ++i) {
            const std::vector<WallPiece>* a = kept->piecesOf(i);
            const std::vector<WallPiece>* b = table.piecesOf(i);
            if ((a == nullptr) != (b == nullptr) || (a && *a != *b) ||
                kept->involves(i) != table.involves(i))
                out += " " + std::to_string(i);
        }
        return out.empty() ? " (the pieces' index)" : out;
    }
};

TEST(KeptWallsAsDrawn, EveryStoreAndDeleteKeepsThemAsTheTableHasThem) {
    House h;
    AppState& s = h.s;
    tools::HouseBuilder& user = h.user;
    sharedWallsAsDrawn(s, 1);  // as the window's redraw leaves them
    const int workedOut = wallsAsDrawnWorkedOut(s);
    auto check = [&](const std::string& what, const std::function<void()>& change) {
        const std::vector<Integer> before = s.PlanElem.raw();
        change();
        EXPECT_NE(s.PlanElem.raw(), before) << what << ": nothing stored or deleted";
        EXPECT_EQ(h.differences(), "") << what;
        EXPECT_EQ(wallsAsDrawnWorkedOut(s), workedOut) << what << ": worked out anew";
    };
    const struct {
        std::string what;
        std::function<void()> change;
    } steps[] = {
        {"sliding doors of two, three and four panels",
         [&] {
             user.slidingDoor(0, P{2, 1}, P{3, 1});
             user.slidingDoor(1, P{5, 1}, P{7, 1});
             user.slidingDoor(2, P{8, 7}, P{10, 7});
         }},
        {"a door, a double door, a fix, a shutter, a folding door, a single sliding door",
         [&] {
             user.opening(2, P{1, 2}, P{1, 3}, P{2, 2});
             user.opening(3, P{4, 5}, P{4, 6}, P{5, 5});
             user.opening(4, P{13, 2}, P{13, 3}, {});
             user.opening(5, P{11, 7}, P{12, 7}, P{11, 6});
             user.opening(1, P{7, 2}, P{7, 3}, P{8, 2});
             user.opening(0, P{10, 5}, P{10, 6}, P{11, 5});
         }},
        {"a hanging wall and a waist wall",
         [&] {
             user.wall(3, P{2, 4}, P{3, 4});
             user.wall(4, P{11, 1}, P{12, 1});
         }},
        {"an opening across the column between two walls",
         [&] {
             user.slidingDoor(0, P{6, 4}, P{8, 4});
         }},
        {"an opening reaching past the end of the outer wall",
         [&] {
             user.slidingDoor(0, P{12, 4}, P{14, 4});
         }},
        {"a sliding door beside a door, touching its end",
         [&] {
             user.slidingDoor(0, P{1, 3}, P{1, 4});
         }},
        {"an inner shoji on a sliding door",
         [&] {
             user.innerShoji(P{2, 1}, P{3, 1}, true);
         }},
        {"rain shutters on two sliding doors",
         [&] {
             user.fittingMode(1);
             user.external(P{2, 1}, P{3, 1}, {1800, 1800, {kShutterLeft}});
             user.external(P{8, 7}, P{10, 7}, {1800, 1800, {kShutterRight}});
             user.planMode(1);
         }},
        {"a bay window on a corrected outer wall",
         [&] {
             user.bayOnCorrectedWall(P{4, 7}, P{6, 7}, P{4, 8}, P{6, 8});
         }},
        {"a wall laid over openings of another wall",
         [&] {
             user.wall(0, P{1, 1}, P{4, 1});
         }},
        {"a wall on a line of openings alone",
         [&] {
             user.slidingDoor(0, P{2, 9}, P{3, 9});
             user.opening(2, P{5, 9}, P{6, 9}, P{5, 10});
             user.wall(0, P{1, 9}, P{7, 9});
         }},
        {"a point delete of a door",
         [&] {
             user.deleteAt(P{1, 2}, P{1, 3});
         }},
        {"a point delete of a wall with openings on it",
         [&] {
             user.deleteAt(P{6, 9}, P{7, 9});
         }},
        {"a range delete of a sliding door and its inner shoji",
         [&] {
             user.deleteWithin(P{2, 0}, P{3, 2});
         }},
        {"a range delete of walls and the openings on them",
         [&] {
             user.deleteWithin(P{9, 6}, P{13, 8});
         }},
        {"an opening where a wall was deleted",
         [&] {
             user.slidingDoor(0, P{11, 7}, P{12, 7});
         }},
        {"the wall stored again under it",
         [&] {
             user.wall(0, P{10, 7}, P{13, 7});
         }},
    };
    for (const auto& step : steps) check(step.what, step.change);
}

// On a floor copied onto itself, where every element is stored twice, a store or a delete keeps
// them as the table has them: each element of a pair drawn once, the other when one of them goes.
TEST(KeptWallsAsDrawn, AFloorCopiedOntoItselfKeepsThemAsTheTableHasThem) {
    House h;
    AppState& s = h.s;
    tools::HouseBuilder& user = h.user;
    user.slidingDoor(0, P{2, 1}, P{3, 1});
    user.leaveMode();
    s.CurFloor = 1;
    ASSERT_FALSE(copyFloor(s, 1));
    user.planMode(1);
    sharedWallsAsDrawn(s, 1);
    const int walls = [&] {
        int n = 0;
        const auto drawn = sharedWallsAsDrawn(s, 1);
        for (int i = 1; i < s.PlanElemNext(1, 1); ++i)
            n += drawn->piecesOf(i) && drawn->piecesOf(i)->empty();
        return n;
    }();
    EXPECT_EQ(walls * 2, s.PlanElemNext(1, 1) - 1) << "one of each pair drawn";
    const struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"a point delete of a wall and its twin",
         [&] {
             user.deleteAt(P{4, 5}, P{4, 6});
         }},
        {"the wall stored again",
         [&] {
             user.wall(0, P{4, 4}, P{4, 7});
         }},
        {"a shorter wall over part of a wall",
         [&] {
             user.wall(0, P{7, 2}, P{7, 3});
         }},
        {"a door laid on the pair of walls",
         [&] {
             user.opening(2, P{1, 5}, P{1, 6}, P{2, 5});
         }},
        {"a range delete of a door and its twin",
         [&] {
             user.deleteWithin(P{1, 0}, P{4, 2});
         }},
    };
    for (const auto& step : steps) {
        step.change();
        EXPECT_EQ(h.differences(), "") << step.what;
    }
}

// A change written another way than by a store or a delete (as an undo or a load writes the
// table) is not mistaken for the store's: the walls are worked out anew, once.
TEST(KeptWallsAsDrawn, AChangeWrittenAnotherWayHasThemWorkedOutAnew) {
    House h;
    AppState& s = h.s;
    h.user.slidingDoor(0, P{2, 1}, P{3, 1});
    const int door = s.PlanElemNext(1, 1) - 1;
    sharedWallsAsDrawn(s, 1);
    const struct {
        const char* what;
        std::function<void()> before;
    } cases[] = {
        {"a door moved in the table",
         [&] { s.PlanElem(1, 1, door) = s.PlanElem(1, 1, door) - 480; }},
        {"a door removed from the table", [&] { s.PlanElem(5, 1, door) = 0; }},
        {"an entry written past the floor's last",
         [&] {
             tools::putElement(s, 1, {4800, 5280, 5760, 5280, 2});
         }},
    };
    int k = 0;
    for (const auto& c : cases) {
        const int workedOut = wallsAsDrawnWorkedOut(s);
        c.before();
        h.user.slidingDoor(0, P{5 + k, 1}, P{6 + k, 1});
        ++k;
        EXPECT_EQ(h.differences(), "") << c.what;
        EXPECT_EQ(wallsAsDrawnWorkedOut(s), workedOut + 1) << c.what;
    }
}

}  // namespace
