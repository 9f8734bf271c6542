// The detailed plan's corners and jambs on small floors entered as a user enters them: finish
// lines on slanting walls, waist walls beside openings, openings between Japanese rooms or
// closets, acute outer corners and corrected outer walls.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "derive_fixture.h"
#include "detail/derive_pass.h"
#include "support/test_app.h"

using namespace brak;
using namespace brak::hs;

namespace detail_corners {

using derive_test::Floor;
using derive_test::Rec;

// The lines parallel to the frame (ox, oy) + a·(ux, uy) + b·(−uy, ux) beyond a wall's faces
// (between `beyond` and `within` across its axis), each as (across, from, to) in stored units.
struct Along {
    double b, a1, a2;
};
std::vector<Along> finishLines(const std::vector<Rec>& v, double ox, double oy, double ux, double uy,
                               double beyond = 30, double within = 60) {
    std::vector<Along> out;
    for (const Rec& r : v) {
        if (r[5] != 1) continue;
        auto a = [&](int x, int y) { return (x - ox) * ux + (y - oy) * uy; };
        auto b = [&](int x, int y) { return -(x - ox) * uy + (y - oy) * ux; };
        const double b1 = b(r[1], r[2]), b2 = b(r[3], r[4]);
        if (std::abs(b1 - b2) > 1.5 || std::abs(b1) < beyond || std::abs(b1) > within)
            continue;
        const double a1 = a(r[1], r[2]), a2 = a(r[3], r[4]);
        out.push_back({(b1 + b2) / 2, std::min(a1, a2), std::max(a1, a2)});
    }
    std::sort(out.begin(), out.end(), [](const Along& p, const Along& q) {
        return std::pair{std::lround(p.b / 4), p.a1} < std::pair{std::lround(q.b / 4), q.a1};
    });
    return out;
}

TEST(DetailCorners, FinishLinesOnASlantingWallEndAtAnOpeningAsOnAStraightOne) {
    // A wall, a fixed window and a wall in line, the room on one side and the outside on the
    // other, laid once along x and once at 45°: the finish lines beside the faces (22 and 45 mm
    // toward the room, 37 and 45 mm toward the outside) run to the window's frame alike, none
    // stopping short of it and none running into it.
    struct Layout {
        const char* what;
        int dx, dy;  // one step along the wall
        double ux, uy;
    };
    const double r = std::sqrt(0.5);
    std::vector<std::vector<Along>> got;
    // Steps of 679 along x and of 480 both ways are the same length to the unit.
    for (const Layout& l : {Layout{"along x", 679, 0, 1, 0}, Layout{"at 45°", 480, 480, r, r}}) {
        Floor w;
        auto at = [&](int k) { return std::pair{1000 + k * l.dx, 1000 + k * l.dy}; };
        w.elem({at(0).first, at(0).second, at(1).first, at(1).second, 1});
        w.elem({at(1).first, at(1).second, at(2).first, at(2).second, 6});
        w.elem({at(2).first, at(2).second, at(3).first, at(3).second, 1});
        if (l.dy == 0)
            w.room(0, 1000, 4000, 2000, 3);
        else
            w.room(1000, 1000, 2440, 2440, 3, 10000, 1000, 2440);
        got.push_back(finishLines(w.plan(), 1000, 1000, l.ux, l.uy));
        EXPECT_GE(got.back().size(), 8u) << l.what;
    }
    ASSERT_EQ(got[0].size(), got[1].size());
    for (size_t k = 0; k < got[0].size(); ++k) {
        const Along &p = got[0][k], &q = got[1][k];
        EXPECT_NEAR(p.b, q.b, 1.5) << k;
        EXPECT_NEAR(p.a1, q.a1, 1.5) << "from, line " << k << " at " << p.b;
        EXPECT_NEAR(p.a2, q.a2, 1.5) << "to, line " << k << " at " << p.b;
    }
}

TEST(DetailCorners, DifferentFinishesCloseOnEachOtherRoundAnOuterCorner) {
    // Two walls meeting at an outer corner, square or at an acute 45°, a room inside, the
    // outside beyond the north wall (finish lines 37 and 45 mm out) and a room beyond the other
    // (22 and 45 mm): each finish line ends where the one of the same rank round the corner
    // ends, none on the other wall's face line out past the corner.
    struct Case {
        const char* what;
        int x2, y2;        // the other wall's far end, from the corner (1000, 1000)
        double ux, uy;     // its direction
    };
    const double r = std::sqrt(0.5);
    for (const Case& c : {Case{"square", 1000, 2440, 0, 1}, Case{"acute", 2440, 2440, r, r}}) {
        Floor w;
        w.elem({1000, 1000, 2440, 1000, 1});
        w.elem({1000, 1000, c.x2, c.y2, 1});
        if (c.ux == 0) {
            w.room(1000, 1000, 2440, 2440, 3);
            w.room(0, 1000, 1000, 2440, 3);
        } else {
            w.elem({2440, 1000, 2440, 2440, 1});
            w.elem({1000, 2440, 2440, 2440, 1});
            w.room(1000, 1000, 2440, 1000, 3, 10000, 2440, 2440);
            w.room(1000, 1000, 2440, 2440, 3, 10000, 1000, 2440);
        }
        const std::vector<Rec> v = w.plan();
        // The outer lines of each wall: along it, beyond its face on the side away from the
        // room inside (north of the first, left of the second looking from the corner).
        std::vector<Along> north = finishLines(v, 1000, 1000, 1, 0);
        std::erase_if(north, [](const Along& l) { return l.b > 0; });
        std::vector<Along> other = finishLines(v, 1000, 1000, c.ux, c.uy);
        std::erase_if(other, [](const Along& l) { return l.b < 0; });
        ASSERT_EQ(north.size(), 2u) << c.what;
        ASSERT_EQ(other.size(), 2u) << c.what;
        // The corner end of each, as a point.
        auto cornerEnd = [](const Along& l, double ux, double uy) {
            return std::pair{1000 + l.a1 * ux - l.b * uy, 1000 + l.a1 * uy + l.b * ux};
        };
        std::vector<std::pair<double, double>> a, b;
        for (const Along& l : north) a.push_back(cornerEnd(l, 1, 0));
        for (const Along& l : other) b.push_back(cornerEnd(l, c.ux, c.uy));
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        for (size_t k = 0; k < 2; ++k) {
            EXPECT_NEAR(a[k].first, b[k].first, 1.5) << c.what << " line " << k;
            EXPECT_NEAR(a[k].second, b[k].second, 1.5) << c.what << " line " << k;
        }
    }
}

bool hasLine(const std::vector<Rec>& v, int x1, int y1, int x2, int y2) {
    for (const Rec& r : v)
        if (r[5] == 1 && ((r[1] == x1 && r[2] == y1 && r[3] == x2 && r[4] == y2) ||
                          (r[1] == x2 && r[2] == y2 && r[3] == x1 && r[4] == y1)))
            return true;
    return false;
}

TEST(DetailCorners, AWaistWallBesideAnOpeningRunsThroughItsJambPieceAsAWallDoes) {
    // A waist wall (or a wall) in line with a sliding door, a fixed window or a door, the room
    // on the south and the outside on the north: its faces run on through the opening's jamb
    // piece (half a thickness, 28 stored units) to where the opening's figure starts, and a
    // line across closes the band there. The waist wall is also closed across at its end
    // point, where the full height of the jamb piece starts; a wall goes on into the jamb
    // piece without a line.
    for (const int kind : {2, 6, 4}) {
        for (const int first : {18, 1}) {
            Floor w;
            w.elem({1000, 1000, 1480, 1000, first});
            w.elem({1480, 1000, 2440, 1000, kind, kind == 2 ? 2000 : 0, 1800, 0});
            w.elem({2440, 1000, 2920, 1000, 1});
            w.room(0, 1000, 4000, 2000, 3);
            const std::vector<Rec> v = w.plan();
            const std::string what = "kind " + std::to_string(kind) + " beside " + std::to_string(first);
            for (const int y : {972, 1028})
                EXPECT_TRUE(hasLine(v, 1480, y, 1508, y)) << what << ": the face at " << y;
            EXPECT_TRUE(hasLine(v, 1508, 972, 1508, 1028)) << what << ": closed where the figure starts";
            EXPECT_EQ(hasLine(v, 1480, 972, 1480, 1028), first == 18) << what << ": at the end point";
        }
    }
}

TEST(DetailCorners, ACorrectedOuterWallTakesTheWallsThroughItsJambPiecesAsAHangingWallDoes) {
    // An outer wall along x 1000 broken by a hanging wall, or by a corrected outer wall with a
    // bay window on it to the west: at each end the wall's faces run on through the jamb piece
    // (half a thickness, 28 stored units) and a line across closes the band there.
    for (const int code : {8, 308}) {
        Floor w;
        w.elem({1000, 1000, 1000, 1480, 1});
        w.elem({1000, 1480, 1000, 1960, code});
        w.elem({1000, 1960, 1000, 2440, 1});
        if (code == 308) {
            w.elem({1000, 1480, 520, 1480, 301});
            w.elem({1000, 1960, 520, 1960, 301});
            w.elem({520, 1480, 520, 1960, 302, 2000, 1800, 0});
            w.room(520, 1480, 1000, 1960, 18);
        }
        w.room(1000, 0, 3000, 3000, 3);
        const std::vector<Rec> v = w.plan();
        for (const auto& [x1, y1, x2, y2] :
             {std::array{972, 1508, 1028, 1508}, std::array{972, 1932, 1028, 1932},
              std::array{972, 1480, 972, 1508}, std::array{1028, 1480, 1028, 1508},
              std::array{972, 1932, 972, 1960}, std::array{1028, 1932, 1028, 1960}})
            EXPECT_TRUE(hasLine(v, x1, y1, x2, y2))
                << "code " << code << ": " << x1 << " " << y1 << " " << x2 << " " << y2;
    }
}

TEST(DetailCorners, AnOpeningEndingAtACornerClosesTheFaceRoundIt) {
    // A door or a fixed window along y 1000 ending at x 1960, where a wall goes north: a 和室 and
    // a closet on its two sides (no jamb posts), or ordinary rooms. The face on the corner's
    // outer side runs from the jamb round the end to the wall's far face (stored units: half a
    // thickness 28), and nothing runs along the opening inside the corner's square.
    struct Rooms {
        const char* what;
        int north, south;
    };
    for (const int kind : {4, 6}) {
        for (const Rooms& r : {Rooms{"和室 and closet", 2, 1}, Rooms{"closet and 和室", 1, 2},
                               Rooms{"ordinary rooms", 3, 4}}) {
            Floor w;
            w.elem({1000, 1000, 1480, 1000, 1});
            w.elem({1480, 1000, 1960, 1000, kind, kind == 4 ? 1000 : 0, 1800, 0});
            w.elem({1960, 1000, 1960, 520, 1});
            w.room(0, 0, 1960, 1000, r.north);
            w.room(0, 1000, 4000, 2000, r.south);
            w.room(1960, 0, 4000, 1000, r.south);
            const std::vector<Rec> v = w.plan();
            const std::string what = "kind " + std::to_string(kind) + ", " + r.what;
            EXPECT_TRUE(hasLine(v, 1932, 1028, 1988, 1028)) << what << ": the outer face";
            EXPECT_TRUE(hasLine(v, 1932, 972, 1932, 1028)) << what << ": the jamb";
            // Nothing along the opening inside the corner's square.
            for (const Rec& l : v)
                EXPECT_FALSE(l[2] == l[4] && l[2] > 972 && l[2] < 1028 &&
                             std::max(l[1], l[3]) > 1933 && std::min(l[1], l[3]) < 1987)
                    << what << ": " << l[1] << " " << l[2] << " " << l[3] << " " << l[4];
        }
    }
}

TEST(DetailCorners, TwoOpeningsMeetingAtACornerCloseItAsAWallCorner) {
    // A corner window: an opening along y 1000 and one along x 1960 meet at (1960, 1000), the
    // outside to the north and east, walls going on beyond them. The corner's square (half a
    // thickness, 28 stored units, about the point) is closed as where the walls turn it: each
    // opening is closed across at the square's side, the two outer faces run round the square
    // and meet, and neither opening's lines run on into the square.
    struct Pair {
        const char* what;
        std::array<int, 3> west, south;  // kind and the two attributes of each opening
    };
    for (const Pair& c : {Pair{"sliding doors", {2, 2002, 1800}, {2, 2002, 1800}},
                          Pair{"fixed windows", {6, 0, 1800}, {6, 0, 1800}},
                          Pair{"a sliding door and a fixed window", {2, 2002, 1800}, {6, 0, 1800}}}) {
        Floor w;
        w.elem({1000, 1000, 1480, 1000, 1});
        w.elem({1480, 1000, 1960, 1000, c.west[0], c.west[1], c.west[2], 0});
        w.elem({1960, 1000, 1960, 1480, c.south[0], c.south[1], c.south[2], 0});
        w.elem({1960, 1480, 1960, 1960, 1});
        w.room(1000, 1000, 1960, 1960, 3);
        const std::vector<Rec> v = w.plan();
        // Whether drawn lines along it cover the segment from (x1, y1) to (x2, y2), which runs
        // along x or y.
        auto covered = [&](int x1, int y1, int x2, int y2) {
            const int n = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
            for (int k = 0; k <= n; ++k) {
                const int x = x1 + (x2 - x1) * k / n, y = y1 + (y2 - y1) * k / n;
                const bool on = std::any_of(v.begin(), v.end(), [&](const Rec& r) {
                    if (r[5] != 1) return false;
                    if (x1 == x2)
                        return r[1] == r[3] && r[1] == x && y >= std::min(r[2], r[4]) &&
                               y <= std::max(r[2], r[4]);
                    return r[2] == r[4] && r[2] == y && x >= std::min(r[1], r[3]) &&
                           x <= std::max(r[1], r[3]);
                });
                if (!on) return false;
            }
            return true;
        };
        EXPECT_TRUE(covered(1932, 972, 1988, 972)) << c.what << ": the north face round the corner";
        EXPECT_TRUE(covered(1988, 972, 1988, 1028)) << c.what << ": the east face round the corner";
        EXPECT_TRUE(covered(1932, 972, 1932, 1028)) << c.what << ": the west opening's jamb";
        EXPECT_TRUE(covered(1932, 1028, 1988, 1028)) << c.what << ": the south opening's jamb";
        for (const Rec& l : v) {
            if (l[5] != 1) continue;
            const bool along = l[2] == l[4] && l[2] > 973 && l[2] < 1027 &&
                               std::max(l[1], l[3]) > 1934 && std::min(l[1], l[3]) < 1986;
            const bool down = l[1] == l[3] && l[1] > 1933 && l[1] < 1987 &&
                              std::max(l[2], l[4]) > 974 && std::min(l[2], l[4]) < 1026;
            EXPECT_FALSE(along || down)
                << c.what << ": inside the corner " << l[1] << " " << l[2] << " " << l[3] << " " << l[4];
        }
    }
}

TEST(DetailCorners, ARoomRunningPastAChamferCountsOnlyInsideIt) {
    // A square room entered as one rectangle running past its north-east corner, cut at 45° by
    // a wall, a fixed window and a wall laid end to end: beyond the cut the
    // rectangle counts as the outside, so the cut's outer side takes the outside's finish lines
    // (37 and 45 mm out) and not the room's (22 mm); inside it the room is found as before.
    Floor w;
    w.elem({1000, 1000, 1960, 1000, 1});
    w.elem({1960, 1000, 2120, 1160, 1});
    w.elem({2120, 1160, 2280, 1320, 6});
    w.elem({2280, 1320, 2440, 1480, 1});
    w.elem({2440, 1480, 2440, 2440, 1});
    w.elem({2440, 2440, 1000, 2440, 1});
    w.elem({1000, 2440, 1000, 1000, 1});
    w.room(1000, 1000, 2440, 2440, 3);
    {
        HsPass p(w.s, {}, false, w.t.app.reporter());
        p.setUp();
        p.indexFloor();
        EXPECT_EQ(p.HsRoomClass(2400, 1040), 0) << "beyond the cut";
        EXPECT_EQ(p.HsRoomClass(2180, 1260), 1) << "just inside the cut";
        EXPECT_EQ(p.HsRoomClass(1500, 2000), 1);
    }
    const double r = std::sqrt(0.5);
    const std::vector<Along> cut = finishLines(w.plan(), 1960, 1000, r, r);
    // Across offsets of the lines beyond the cut's outer face (negative: away from the room).
    auto near = [&](double b) {
        return std::any_of(cut.begin(), cut.end(), [&](const Along& l) { return std::abs(l.b - b) < 1.5; });
    };
    EXPECT_TRUE(near(-47.2)) << "37 mm out";
    EXPECT_TRUE(near(-51.4)) << "45 mm out";
    EXPECT_FALSE(near(-39.3)) << "a room's 22 mm line outside";
    EXPECT_TRUE(near(39.3)) << "the room's 22 mm line inside";
}

TEST(DetailCorners, ARoomHalvedByA45DegreeWallIsTheHalfTheWallsCloseIn) {
    // A 和室 entered as a square that a 45° wall halves corner to corner, beside 洋室 on the
    // square's open sides: the room is the half that walls close in on every side; the other
    // half belongs to the 洋室 it opens to. Closed on both sides, the square stays whole.
    struct Case {
        const char* what;
        std::vector<std::array<int, 4>> partitions;
        int upperRight, lowerLeft;
    };
    const Case cases[] = {
        {"closed to the north-east", {{2000, 1000, 2000, 2000}}, 2, 1},
        {"closed to the south-west", {{1000, 2000, 2000, 2000}}, 1, 2},
        {"closed on both sides", {{2000, 1000, 2000, 2000}, {1000, 2000, 2000, 2000}}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Floor w;
        w.elem({1000, 1000, 3000, 1000, 1});
        w.elem({3000, 1000, 3000, 3000, 1});
        w.elem({3000, 3000, 1000, 3000, 1});
        w.elem({1000, 3000, 1000, 1000, 1});
        w.elem({1000, 1000, 2000, 2000, 1});
        for (const auto& q : c.partitions) w.elem({q[0], q[1], q[2], q[3], 1});
        w.room(1000, 1000, 2000, 2000, 2);  // 和室
        w.room(2000, 1000, 3000, 3000, 3);
        w.room(1000, 2000, 2000, 3000, 3);
        HsPass p(w.s, {}, false, w.t.app.reporter());
        p.setUp();
        p.indexFloor();
        EXPECT_EQ(p.HsRoomClass(1800, 1200), c.upperRight);
        EXPECT_EQ(p.HsRoomClass(1200, 1800), c.lowerLeft);
        EXPECT_EQ(p.HsRoomClass(2500, 2500), 1);
    }
}

}  // namespace detail_corners
