// A change of the plan that cuts walls redraws only the part of the picture it changes: after
// openings, walls on openings and deletes at many places of a full floor, the picture is pixel
// for pixel the one a redraw of the whole floor gives, and far fewer figures were drawn.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/qimage_canvas.h"
#include "core/view.h"
#include "plan/tategu_palette.h"
#include "render/primitives.h"
#include "render/views.h"
#include "tools/common/house_builder.h"

using namespace brak;

namespace {

using P = tools::GridPoint;

// A floor of 5 × 3 rooms of 3 × 3 grid steps, entered as a user enters it: walls corner to corner
// along every grid line of the rooms, columns at the corners, doors and sliding doors on some
// walls; rooms with their colours, some of them triangles whose colour is a fill, reaching over
// the walls; and drafting lines and circles over it all.
struct FullFloor {
    tools::BuilderServices svc;
    App app{svc.services()};
    tools::HouseBuilder user{app};
    QImageCanvas picture{1296, 912};

    FullFloor() {
        tools::startSet(app.s, "/nowhere/", "/nowhere/", "T", 1);
        AppState& s = app.s;
        s.PlanSetting(8) = 105;
        user.planMode(1);
        for (int j = 0; j <= 9; j += 3) user.wall(0, P{1, 1 + j}, P{16, 1 + j});
        for (int i = 0; i <= 15; i += 3) user.wall(0, P{1 + i, 1}, P{1 + i, 10});
        for (int i = 0; i <= 15; i += 3)
            for (int j = 0; j <= 9; j += 3) user.column(0, P{1 + i, 1 + j});
        user.opening(2, P{2, 4}, P{3, 4}, P{2, 5});
        user.opening(2, P{7, 2}, P{7, 3}, P{8, 2});
        user.slidingDoor(0, P{11, 7}, P{12, 7});
        user.slidingDoor(0, P{16, 5}, P{16, 6});
        // Sliding doors in the outer walls with rain shutters, whose pockets stand beside them
        // where the wall goes on far enough.
        for (int i : {2, 5, 9, 13}) user.slidingDoor(0, P{i, 1}, P{i + 1, 1});
        user.slidingDoor(0, P{1, 5}, P{1, 6});
        user.fittingMode(1);
        for (int i : {2, 5, 9, 13})
            user.external(P{i, 1}, P{i + 1, 1}, {1800, 1800, {kShutterLeft}});
        user.external(P{1, 5}, P{1, 6}, {1800, 1800, {kShutterRight}});
        user.planMode(1);
        for (int k = 0; k < 6; ++k) {
            const int x = (2 + 3 * k) * 480, y = (k % 3 == 0 ? 2 : 5) * 480;
            putRoom({x, y, x + 1440, y, 1 + k * 3, x + 480, y + 1440, 10000 + k});
        }
        for (int k = 0; k < 4; ++k) {
            const int x = (4 + 3 * k) * 480, y = 7 * 480;
            putRoom({x, y, x + 1440, y + 1440, 2 + k, 0, 0, 0});
        }
        for (int k = 0; k < 8; ++k) {
            const int x = (1 + 2 * k) * 480 + 120, y = (1 + k % 4 * 2) * 480 + 200;
            putKigo({x, y, x + 900, y + 300, 1});
            putKigo({x, y, 300, 0, 3005});
        }
        // Most of the rest of the table in walls and sliding doors of a grid step each along the
        // grid lines beside and below the house; those along row 20 with rain shutters.
        auto piece = [&](int i, int j, int di, int dj) {
            if (s.PlanElemNext(1, 1) > kPlanElemLimit - 300) return;
            const bool wall = (i + j) % 2 == 0;
            auto x = [](int k) { return int((kWholeLeft + tools::kGridStep * k) * 10); };
            auto y = [](int k) { return int((kWholeTop + tools::kGridStep * k) * 10); };
            tools::putElement(s, 1,
                              {x(i), y(j), x(i + di), y(j + dj), wall ? 1 : 2,
                               wall ? 105 : (j == 20 && dj == 0 ? 2005 : 2010), wall ? 0 : 1100,
                               wall ? 0 : 1800});
        };
        for (int j = 12; j <= 37; ++j)
            for (int i = 0; i < 53; ++i) {
                piece(i, j, 1, 0);
                if (j < 37) piece(i, j, 0, 1);
            }
        for (int j = 0; j < 12; ++j)
            for (int i = 18; i < 53; ++i) piece(i, j, 1, 0);
        picture.setScale(kWholeArea);
        app.canvas = &picture;
        PlanRedraw(app);
    }
    ~FullFloor() { app.canvas = nullptr; }

    void putRoom(std::vector<int> f) {
        const int i = app.s.RoomElemNext(1);
        for (size_t k = 0; k < f.size(); ++k) app.s.RoomElem(int(k) + 1, 1, i) = f[k];
        app.s.RoomElemNext(1) = i + 1;
    }
    void putKigo(std::vector<int> f) {
        const int i = app.s.KigoElemNext(1, 1);
        for (size_t k = 0; k < f.size(); ++k) app.s.KigoElem(int(k) + 1, 1, i) = f[k];
        app.s.KigoElemNext(1, 1) = i + 1;
    }

    // Runs the user's change; then the picture, with the pointer's figures off, is the one a
    // redraw of the whole floor gives. Gives the figures the change drew over those of that
    // redraw.
    double changed(const std::string& what, const std::function<void()>& change) {
        const uint64_t start = picture.drawings();
        change();
        erasePointerFigures(app);
        const uint64_t drawn = picture.drawings() - start;
        const QImage shown = picture.image().copy();
        PlanRedraw(app);
        const uint64_t whole = picture.drawings() - start - drawn;
        const QImage& redrawn = picture.image();
        if (shown == redrawn) return double(drawn) / double(whole);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != redrawn.pixel(x, y)) {
                    ADD_FAILURE() << what << ": pixel " << x << ", " << y << " is " << std::hex
                                  << shown.pixel(x, y) << ", a redraw gives "
                                  << redrawn.pixel(x, y);
                    return 1;
                }
        ADD_FAILURE() << what << ": the pictures differ in their form";
        return 1;
    }
};

TEST(PlanPartRedraw, ChangesCuttingWallsShowWhatARedrawOfTheFloorShows) {
    FullFloor f;
    AppState& s = f.app.s;
    ASSERT_EQ(s.PlanElemNext(1, 1), kPlanElemLimit - 299);
    int stored = 0;
    double most = 0;
    auto check = [&](const std::string& what, const std::function<void()>& change) {
        const int entries = s.PlanElemNext(1, 1);
        most = std::max(most, f.changed(what, change));
        stored += s.PlanElemNext(1, 1) - entries;
        return s.PlanElemNext(1, 1) - entries;
    };
    // A sliding door, and then a door, on every step of the walls between the corners, each
    // deleted again with a range round it alone.
    for (int j = 1; j <= 10; j += 3)
        for (int i = 2; i < 16; i += 3)
            for (int k : {0, 1}) {
                if (j == 1 && (i + k == 2 || i + k == 5 || i + k == 9 || i + k == 13))
                    continue;  // the doors with rain shutters
                const std::string at = std::to_string(i + k) + ", " + std::to_string(j);
                const P a{i + k, j}, b{i + k + 1, j};
                const P around[] = {{i + k, j - 1}, {i + k + 1, j + 1}};
                if (check("sliding door at " + at, [&] { f.user.slidingDoor(0, a, b); }) != 0)
                    check("its delete", [&] { f.user.deleteWithin(around[0], around[1]); });
                if (check("door at " + at, [&] { f.user.opening(2, a, b, P{i + k, j + 1}); }) != 0)
                    check("its delete", [&] { f.user.deleteWithin(around[0], around[1]); });
            }
    for (int i = 1; i <= 16; i += 3)
        for (int j = 2; j < 10; j += 3) {
            const std::string at = std::to_string(i) + ", " + std::to_string(j);
            const P a{i, j}, b{i, j + 1}, around[] = {{i - 1, j}, {i + 1, j + 1}};
            if (check("fix at " + at, [&] { f.user.opening(4, a, b, {}); }) != 0)
                check("its delete", [&] { f.user.deleteWithin(around[0], around[1]); });
            check("hanging wall at " + at, [&] { f.user.wall(3, a, b); });
            check("waist wall beside it", [&] { f.user.wall(4, b, P{i, j + 1 + 1}); });
        }
    // Sliding doors on the walls among the pieces.
    for (int i = 0; i < 53; i += 4)
        check("sliding door among the pieces", [&] {
            f.user.slidingDoor(0, P{i, 20 + i % 7}, P{i + 1, 20 + i % 7});
        });
    // Openings half a step beside the doors with rain shutters, which move their pockets to
    // the other end, and deleted again.
    f.user.useHalfSteps();
    for (int i : {1, 7, 15, 23}) {
        const P a{i, 2}, b{i + 2, 2}, around[] = {{i, 1}, {i + 2, 3}};
        const std::string at = std::to_string(i) + " half steps";
        if (check("sliding door at " + at, [&] { f.user.slidingDoor(0, a, b); }) != 0)
            check("its delete", [&] { f.user.deleteWithin(around[0], around[1]); });
    }
    // The same beside the pieces: the pocket moves beside the wall piece on the other end.
    for (int i : {5, 11, 17, 23}) {
        const P a{2 * i - 2, 40}, b{2 * i - 1, 40}, around[] = {{2 * i - 2, 39}, {2 * i - 1, 41}};
        if (check("sliding door beside piece " + std::to_string(i),
                  [&] { f.user.slidingDoor(0, a, b); }) != 0)
            check("its delete", [&] { f.user.deleteWithin(around[0], around[1]); });
    }
    // A wall laid over the doors of the floor is drawn cut by them.
    check("wall over a door", [&] { f.user.wall(0, P{4, 8}, P{8, 8}); });
    check("wall over a sliding door", [&] { f.user.wall(0, P{32, 8}, P{32, 14}); });
    EXPECT_GT(stored, 120);
    EXPECT_LT(s.PlanElemNext(1, 1), kPlanElemLimit);
    // Each change drew at most a tenth of the figures of a redraw of the floor.
    EXPECT_LT(most, 0.1);
}

// Where the picture shows more or other than the floor's last redraw, a change that cuts walls
// redraws the whole floor, as it always did: nothing of before stays anywhere.
TEST(PlanPartRedraw, APictureShowingMoreThanTheFloorIsRedrawnWhole) {
    FullFloor f;
    AppState& s = f.app.s;
    Canvas& c = f.picture;
    const struct {
        const char* what;
        std::function<void()> before;
    } cases[] = {
        {"a guide drawn over the floor", [&] { BoxDraw(c, -9000, -4000, 9000, 4000, 6); }},
        {"the floor above shown over it", [&] { GhostFloorDraw(f.app); }},
        {"a drafting line moved without a redraw",
         [&] { s.KigoElem(1, 1, 1) = s.KigoElem(1, 1, 1) + 2000; }},
        {"the wall width changed without a redraw", [&] { s.PlanSetting(8) = 150; }},
        {"a wall removed from the table without a redraw", [&] { s.PlanElem(5, 1, 1) = 0; }},
        {"the floor's last element moved without a redraw",
         [&] {
             const int last = s.PlanElemNext(1, 1) - 1;
             s.PlanElem(2, 1, last) = s.PlanElem(2, 1, last) + 480;
             s.PlanElem(4, 1, last) = s.PlanElem(4, 1, last) + 480;
         }},
        {"the floor's last drafting figure moved without a redraw",
         [&] {
             const int last = s.KigoElemNext(1, 1) - 1;
             s.KigoElem(2, 1, last) = s.KigoElem(2, 1, last) + 480;
         }},
        {"the floor's last room moved without a redraw",
         [&] {
             s.RoomElem(2, 1, s.RoomElemNext(1) - 1) =
                 s.RoomElem(2, 1, s.RoomElemNext(1) - 1) + 480;
         }},
    };
    int k = 0;
    for (const auto& t : cases) {
        t.before();
        const P a{2 + k, 4}, b{3 + k, 4};
        ++k;
        const double drawn = f.changed(t.what, [&] { f.user.slidingDoor(0, a, b); });
        EXPECT_GE(drawn, 0.5) << t.what;
    }
}

}  // namespace
