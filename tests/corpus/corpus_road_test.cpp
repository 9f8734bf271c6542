// The house corpus on the whole road: every house entered through the click road on the grid,
// saved, and made into its elevation (with and without ridge tiles) and its detailed plans.
// None may stop, report an error or fill a table past its bound. CI runs a few houses of
// different shapes, floors and modules; SUITE_CORPUS=all runs the whole corpus. The elevation is
// judged against its independent reference in corpus_reference_test.cpp.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/wall_openings.h"
#include "detail/detail_creation.h"
#include "elevation/elevation_generation.h"
#include "elevation/elevation_view.h"
#include "elevation/face_pass.h"
#include "project/drawing_save.h"
#include "schedules/finish_areas.h"
#include "schedules/fittings_list.h"
#include "support/symbol_library_builder.h"
#include "symbols/fitting_library.h"
#include "tests/corpus/corpus_set.h"
#include "tools/common/house_corpus.h"

using namespace brak;

namespace {

using corpus_test::CorpusSet;

// The houses of this run: a few in CI, all of them with SUITE_CORPUS=all.
std::vector<tools::CorpusHouse> roadHouses() {
    const char* all = std::getenv("SUITE_CORPUS");
    std::vector<tools::CorpusHouse> houses = tools::corpusHouses();
    if (all && std::string(all) == "all") return houses;
    // L at 1910 on one floor, T at 1820 on two, U at 2000 on three, the first L again with
    // its walls drawn through, and the L with a balcony on corner columns, a bay upstairs and a
    // lean-to against the upper floor.
    std::vector<tools::CorpusHouse> few;
    for (int n : {5, 19, 36, 41, 45}) few.push_back(tools::corpusHouse(n));
    return few;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

}  // namespace

TEST(CorpusRoad, EveryHouseIsEnteredOnTheGridWithoutABox) {
    for (const tools::CorpusHouse& h : roadHouses()) {
        CorpusSet set(h);
        SCOPED_TRACE(h.name());
        EXPECT_TRUE(set.saved);
        EXPECT_EQ(joined(set.takeBoxes()), "");
        // What the user entered is there: every floor's walls and rooms, and the roofs.
        for (int f = 1; f <= h.floors; ++f) {
            // Each wall entered is one element or more (openings laid on it cut it), each room
            // one room element or more (a Japanese room's mats are elements of their own).
            const size_t at = size_t(f);
            EXPECT_GT(set.entered.walls[at], 0) << "floor " << f;
            EXPECT_GE(set.s.PlanElemNext(1, f) - 1, set.entered.walls[at]) << "floor " << f;
            EXPECT_GT(set.entered.rooms[at], 0) << "floor " << f;
            EXPECT_GE(set.s.RoomElemNext(f) - 1, set.entered.rooms[at]) << "floor " << f;
            for (int e = 1; e < set.s.PlanElemNext(1, f); ++e) {
                // Every stored point lies on a grid node (tenths of canvas units), or on the
                // line of an inner shoji 40 units beside its sliding door, where walls are cut.
                auto onGrid = [](int v, int origin) {
                    const int r = ((v - origin) % 480 + 480) % 480;
                    return r == 0 || r == 40 || r == 440;
                };
                EXPECT_TRUE(onGrid(set.s.PlanElem(1, f, e), 320) &&
                            onGrid(set.s.PlanElem(2, f, e), 390))
                    << "floor " << f << " element " << e;
            }
        }
        // The roofs of every floor (of the top floor only, in a new user's first house), and
        // the fittings set on the ground floor's openings.
        EXPECT_GE(set.s.YaneCount(1, 1, 1) - 1, 8);
        std::set<int> roofFloors;
        for (int i = 1; i < set.s.YaneCount(1, 1, 1); ++i)
            roofFloors.insert(set.s.YaneLine(1, 8, i) % 10);
        EXPECT_EQ(int(roofFloors.size()), h.number == 47 ? 1 : h.floors);
        EXPECT_EQ(*roofFloors.rbegin(), h.floors);
        int fitted = 0, openings = 0;
        for (int e = 1; e < set.s.PlanElemNext(1, 1); ++e) {
            const int code = set.s.PlanElem(5, 1, e) % 100;
            if (code != 2 && code != 4 && code != 6 && code != 11) continue;
            ++openings;
            fitted += set.s.PlanElem(6, 1, e) % 100 != 0;
        }
        EXPECT_GE(fitted * 2, openings) << fitted << " of " << openings;
    }
}

TEST(CorpusRoad, ElevationsWithAndWithoutRidgeTilesAndDetailedPlans) {
    for (const tools::CorpusHouse& h : roadHouses()) {
        CorpusSet set(h);
        ASSERT_TRUE(set.saved) << h.name();
        set.takeBoxes();
        for (bool noshi : {true, false}) {
            SCOPED_TRACE(h.name() + (noshi ? " with ridge tiles" : " without ridge tiles"));
            set.svc.messages.noshi = noshi;
            AppState work = set.s;
            PassEnd end = RituNew(set.app, work);
            if (end == PassEnd::Done) end = RituMake(set.app, work);
            EXPECT_EQ(end, PassEnd::Done);
            EXPECT_EQ(joined(set.takeBoxes()), "");
            for (int face = 1; face <= kFaces; ++face) {
                EXPECT_GT(work.DrawElemNext(face), 20) << "face " << face;
                EXPECT_LT(work.DrawElemNext(face), elev::kElevElements) << "face " << face;
            }
        }
        SCOPED_TRACE(h.name() + " detailed plan");
        AppState work = set.s;
        CreationEnd end = HsNewInit(set.app, work);
        if (end == CreationEnd::Done) end = HSNewMake(set.app, work, {});
        if (end == CreationEnd::Done) end = HSNewLoad(set.app, work, {});
        EXPECT_EQ(end, CreationEnd::Done);
        // Only the question whether the drafting elements are taken in (answered No).
        for (const std::string& box : set.takeBoxes())
            EXPECT_NE(box.find("平面詳細図新規作成"), std::string::npos) << box;
        for (int f = 1; f <= h.floors; ++f) EXPECT_GT(work.DrawElemNext(f), 50) << "floor " << f;
    }
}

namespace {

// A drawn line of a face with what the creation pass says it draws.
struct FaceLineDrawn {
    double x1, z1, x2, z2;
    FaceLine line;
};

// A corpus house's elevation, with what each line of it draws.
struct GeneratedFaces {
    CorpusSet set;
    AppState work;
    FaceLines lines;
    GeneratedFaces(const tools::CorpusHouse& h, bool noshi) : set(h), work(set.s) {
        set.svc.messages.noshi = noshi;
        PassEnd end = RituNew(set.app, work);
        if (end == PassEnd::Done) end = RituMake(set.app, work, {}, &lines);
        EXPECT_EQ(end, PassEnd::Done);
    }
    std::vector<FaceLineDrawn> drawn(int face) const {
        std::vector<FaceLineDrawn> out;
        const std::vector<FaceLine>& what = lines[size_t(face - 1)];
        for (int e = 1; e < work.DrawElemNext(face); ++e) {
            const int kind = work.DrawElem(face, 5, e);
            if (kind == kRituBox) continue;
            out.push_back({double(work.DrawElem(face, 1, e)), double(work.DrawElem(face, 2, e)),
                           double(work.DrawElem(face, 3, e)), double(work.DrawElem(face, 4, e)),
                           size_t(e) <= what.size() ? what[size_t(e - 1)] : FaceLine::Other});
        }
        return out;
    }
};

}  // namespace

TEST(CorpusRoad, AHipRunningOutFromUnderTheMainRoofIsDrawnFromTheApex) {
    // C11 face 4 and C37 face 2: a wing's or stem's pyramid roof meets a roof of the main
    // block, one of its hips running from the apex in under that roof past its verge. The
    // piece of that hip between the apex and the verge was judged with the part under the
    // roof and left out, the tile lines of the pyramid's face ending in the air under it. Both
    // hips go down from the apex (face x, z as drawn).
    struct Case {
        int number, face;
        double x, z;
    };
    for (const Case& c : {Case{11, 4, 3685, 4103}, Case{37, 2, 7280, 4016}}) {
        const GeneratedFaces g(tools::corpusHouse(c.number), true);
        bool left = false, right = false;
        for (const FaceLineDrawn& d : g.drawn(c.face)) {
            if (d.line != FaceLine::Hip) continue;
            for (auto [ax, az, bx, bz] :
                 {std::array{d.x1, d.z1, d.x2, d.z2}, std::array{d.x2, d.z2, d.x1, d.z1}}) {
                if (std::abs(ax - c.x) > 2 || std::abs(az - c.z) > 2 || bz <= az) continue;
                left = left || bx < ax;
                right = right || bx > ax;
            }
        }
        EXPECT_TRUE(left && right)
            << "C" << c.number << " face " << c.face << ": " << left << right;
    }
}

TEST(CorpusRoad, TheSideEavesEndUnderAVergeIsDrawn) {
    // At a gable end the side eave's box ends under the verge's lower end: its eave line, the
    // fascia's lines and the short struts up to the verge's underside stand in the open overhang
    // between the gable wall's corner and the verge's end, with nothing in front of them. C04
    // face 4 (a wing's gable), C11 face 3 at both verge ends, C22 face 1 and C48 face 2.
    struct Case {
        int number, face;
        double x0, x1, z0, z1;  // the overhang's stretch in face x and the eave box's band
    };
    for (const Case& c : {Case{4, 4, 5640, 5900, 4490, 4540}, Case{11, 3, 7790, 8060, 4580, 4625},
                          Case{11, 3, 3140, 3410, 4580, 4625}, Case{22, 1, 4190, 4460, 4490, 4540},
                          Case{48, 2, 7540, 7820, 4580, 4625}}) {
        const GeneratedFaces g(tools::corpusHouse(c.number), true);
        int across = 0, struts = 0;
        for (const FaceLineDrawn& d : g.drawn(c.face)) {
            const double a = std::min(d.x1, d.x2), b = std::max(d.x1, d.x2);
            if (d.z1 == d.z2 && d.z1 >= c.z0 && d.z1 <= c.z1 && a <= c.x0 && b >= c.x1) ++across;
            if (d.x1 == d.x2 && d.x1 > c.x0 && d.x1 < c.x1 && std::max(d.z1, d.z2) >= c.z0 &&
                std::max(d.z1, d.z2) <= c.z1)
                ++struts;
        }
        EXPECT_GE(across, 2) << "C" << c.number << " face " << c.face << " at " << c.x0;
        EXPECT_GE(struts, c.number == 48 ? 0 : 1) << "C" << c.number << " face " << c.face;
    }
}

TEST(CorpusRoad, AFreeColumnsTopIsDrawnWhereNothingItCarriesLiesOverIt) {
    // C15 faces 1 and 4: a porch column under a balcony's corner ends at the waist walls'
    // foot, half of it standing out past the balcony's side. Its top was left open, under
    // nothing. The top is drawn across the column where nothing lies over it (face x, z as
    // drawn).
    struct Case {
        int number, face;
        double x0, x1, z;
    };
    for (const Case& c : {Case{15, 1, 5835, 5907, 4670}, Case{15, 4, 3164, 3236, 4670}}) {
        const GeneratedFaces g(tools::corpusHouse(c.number), true);
        bool top = false;
        for (const FaceLineDrawn& d : g.drawn(c.face))
            top = top || (d.z1 == c.z && d.z2 == c.z && std::min(d.x1, d.x2) <= c.x0 + 2 &&
                          std::max(d.x1, d.x2) >= c.x1 - 2);
        EXPECT_TRUE(top) << "C" << c.number << " face " << c.face;
    }
    // C09, C10 and C12 face 1: a porch column under a gable's verge that runs on high over it
    // carries the verge: its edges run up from the ground to the barge board's foot over each
    // (z as drawn), not only to the beam at the eave, where its top hung in the air.
    struct Up {
        int number;
        double left, right, leftTop, rightTop, eave;
    };
    for (const Up& c : {Up{9, 4851, 4909, 3970, 3947, 4470}, Up{10, 5568, 5632, 3421, 3421, 4304},
                        Up{12, 5571, 5629, 3586, 3586, 4470}}) {
        const GeneratedFaces g(tools::corpusHouse(c.number), true);
        int edges = 0;
        for (const FaceLineDrawn& d : g.drawn(1)) {
            const double lo = std::min(d.z1, d.z2), hi = std::max(d.z1, d.z2);
            if (d.x1 == d.x2 && hi == 6150)
                edges +=
                    (d.x1 == c.left && lo == c.leftTop) || (d.x1 == c.right && lo == c.rightTop);
            EXPECT_FALSE(d.z1 == c.eave && d.z2 == c.eave && std::min(d.x1, d.x2) >= c.left - 2 &&
                         std::max(d.x1, d.x2) <= c.right + 2)
                << "C" << c.number << ": a top at the eave";
        }
        EXPECT_EQ(edges, 2) << "C" << c.number;
    }
}

TEST(CorpusRoad, APorchColumnOutPastTheEaveEndsAtTheEaveLine) {
    // C03 face 1: the round RC porch column (face x 4808 to 4952) stands across the hip roof's
    // eave line (z 4662), its front half out past it in front of the fascia. Its edges rise from
    // the ground to the eave line, not on up to where the roof lies over its back half, and its
    // top is drawn across it there, between the eave line's pieces either side.
    const GeneratedFaces g(tools::corpusHouse(3), false);
    int edges = 0, top = 0, stub = 0, beside = 0;
    for (const FaceLineDrawn& d : g.drawn(1)) {
        const double lo = std::min(d.z1, d.z2), hi = std::max(d.z1, d.z2);
        if (d.x1 == d.x2 && (d.x1 == 4808 || d.x1 == 4952) && hi == 6150) {
            edges += lo == 4662;
            stub += lo < 4662;
        }
        if (d.z1 == 4662 && d.z2 == 4662) {
            const double a = std::min(d.x1, d.x2), b = std::max(d.x1, d.x2);
            top += a == 4808 && b == 4952;
            beside += b == 4808 || a == 4952;
        }
    }
    EXPECT_EQ(edges, 2);
    EXPECT_EQ(stub, 0);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(beside, 2);
}

TEST(CorpusRoad, AFaceWritesEachLineOnce) {
    // C40: three floors with a bay and porch columns; C45: a bay upstairs, a balcony and a
    // lean-to. A bay box's edges on its wall and a verge's ends on its board came twice.
    for (int number : {40, 45}) {
        const GeneratedFaces g(tools::corpusHouse(number), true);
        for (int face = 1; face <= kFaces; ++face) {
            std::map<std::array<int, 5>, int> seen;
            for (int e = 1; e < g.work.DrawElemNext(face); ++e) {
                std::array<int, 5> key{g.work.DrawElem(face, 1, e), g.work.DrawElem(face, 2, e),
                                       g.work.DrawElem(face, 3, e), g.work.DrawElem(face, 4, e),
                                       g.work.DrawElem(face, 5, e)};
                if (std::tie(key[2], key[3]) < std::tie(key[0], key[1]))
                    key = {key[2], key[3], key[0], key[1], key[4]};
                ++seen[key];
            }
            for (const auto& [line, count] : seen)
                EXPECT_EQ(count, 1) << "C" << number << " face " << face << ": " << line[0] << " "
                                    << line[1] << " " << line[2] << " " << line[3];
        }
    }
}

TEST(CorpusRoad, ALeanTosTopAlongABalconysWaistWallCarriesNoRidgeTiles) {
    // C50 face 1 with ridge tiles: the lean-to's top runs along floor 2's south wall and on
    // along the front of the balcony set into the house (face x 6560 to 8000), then half a
    // module past the house's end. Along the waist wall it is flashed like the stretch along
    // the wall: no tile stack stood in front of the balcony. Past the end it keeps its tiles.
    const GeneratedFaces g(tools::corpusHouse(50), true);
    const std::vector<FaceLineDrawn> drawn = g.drawn(1);
    bool pastTheEnd = false;
    for (const FaceLineDrawn& d : drawn) {
        if (d.line != FaceLine::RidgeTiles || std::min(d.z1, d.z2) < 3700 ||
            std::max(d.z1, d.z2) > 3900)
            continue;
        pastTheEnd = pastTheEnd || std::min(d.x1, d.x2) >= 8000;
        EXPECT_FALSE(std::max(d.x1, d.x2) > 6600 && std::min(d.x1, d.x2) < 7960)
            << d.x1 << " " << d.z1 << " " << d.x2 << " " << d.z2;
    }
    EXPECT_TRUE(pastTheEnd);
}

TEST(CorpusRoad, AColumnInLineWithAnOuterWallIsNoWiderThanTheWall) {
    // A column at the end of the walls' line is drawn no wider than the wall there: the corner
    // line runs straight on down it. C51: the free porch column stands on the line of the west
    // and south walls; its outer edge stands on the house's corner in faces 1 and 2 (3200, 7280),
    // not half a column outside it (3170, 7310), and behind the house in faces 3 and 4 nothing
    // of it shows past the outline (8030, 3890). C13 face 1: the porch's corner column under
    // the balcony keeps the corner line at 5835, in line with the wall above, and the base line
    // runs on to it.
    struct Case {
        int number, face;
        double corner, past, top;  // the corner line's face x (0: none), the stray one's
    };
    for (const Case& c :
         {Case{51, 1, 3200, 3170, 4623}, Case{51, 2, 7280, 7310, 4623}, Case{51, 3, 0, 8030, 4623},
          Case{51, 4, 0, 3890, 4623}, Case{13, 1, 5835, 5867, 4504}}) {
        const GeneratedFaces g(tools::corpusHouse(c.number), true);
        bool corner = false;
        for (const FaceLineDrawn& d : g.drawn(c.face)) {
            if (d.x1 != d.x2 || std::min(d.z1, d.z2) > c.top || std::max(d.z1, d.z2) < 6150)
                continue;
            corner = corner || d.x1 == c.corner;
            EXPECT_NE(d.x1, c.past) << "C" << c.number << " face " << c.face;
        }
        EXPECT_EQ(corner, c.corner != 0) << "C" << c.number << " face " << c.face;
    }
}

TEST(CorpusRoad, ABalconysCornerColumnEndsAtTheWaistWallsTop) {
    // C45: the balcony's south-east corner column stands in its waist walls beside the
    // lean-to, whose top runs past it along the balcony's side. It carries nothing and ends at
    // the waist wall's top (z 3776): no edge of it rises on towards the lean-to's top (3536),
    // across floor 2's wall behind on face 1 (x 6048) or seen over the balcony on face 2.
    const GeneratedFaces g(tools::corpusHouse(45), true);
    for (int face : {1, 2})
        for (const FaceLineDrawn& d : g.drawn(face))
            EXPECT_FALSE(d.x1 == d.x2 && std::min(d.z1, d.z2) < 3766 &&
                         std::max(d.z1, d.z2) > 3546 && d.x1 > (face == 1 ? 5960 : 7400) &&
                         d.x1 < (face == 1 ? 6078 : 7530))
                << "face " << face << ": " << d.x1 << " " << d.z1 << " " << d.z2;
}

TEST(CorpusRoad, ALeanTosTopStandingFreeOfTheWallsAboveKeepsItsRidgeTiles) {
    // A lean-to's top keeps its tile stack where no wall rises above it. C45 face 2 (and C64
    // face 4): the top runs along the balcony's side 240 units above the waist wall's top, free
    // over it, seen over the balcony's front from 6560 to 7520. C31 face 2: the top's piece past
    // floor 3's end wall, where only floor 2's walls lie under it.
    struct Case {
        int number, face;
        double x0, x1, z0, z1;  // the stretch of the stack
    };
    for (const Case& c : {Case{45, 2, 6600, 7480, 3420, 3470}, Case{64, 4, 3720, 5080, 3420, 3470},
                          Case{31, 2, 6835, 7195, 1840, 1890}}) {
        const GeneratedFaces g(tools::corpusHouse(c.number), true);
        double covered = 0;
        for (const FaceLineDrawn& d : g.drawn(c.face)) {
            if (d.line != FaceLine::RidgeTiles || d.z1 != d.z2 || d.z1 < c.z0 || d.z1 > c.z1)
                continue;
            covered = std::max(covered, std::min(std::max(d.x1, d.x2), c.x1) -
                                            std::max(std::min(d.x1, d.x2), c.x0));
        }
        EXPECT_GE(covered, c.x1 - c.x0) << "C" << c.number << " face " << c.face;
    }
}

TEST(CorpusRoad, AWaistWallsFootStopsWhereTheWallBelowGoesOnInItsPlane) {
    // C38 face 4: floor 2's waist wall runs over the east wing's roof and on over the main
    // block's east wall below it, in its plane. Its foot hangs a band's depth under floor 2's
    // base, behind the wing's roof; past the wing's verge end it drew a line across the bare
    // wall, 490 units long.
    const GeneratedFaces g(tools::corpusHouse(38), true);
    const AppState& s = g.set.s;
    const int module = int(s.PlanSetting(10));
    // The ground line's first row lies at the ground, 6150 less the faces' vertical fit.
    int ground = 0;
    for (int e = 1; e < g.work.DrawElemNext(4); ++e)
        if (g.work.DrawElem(4, 2, e) == g.work.DrawElem(4, 4, e))
            ground = std::max<int>(ground, g.work.DrawElem(4, 2, e) - 60);
    ASSERT_GT(ground, 0);
    const int base =
        ground - int(std::lround((s.PlanSetting(1) + s.PlanSetting(2)) * 960.0 / module));
    const int hang = base + 200;
    std::vector<std::string> feet;
    for (int e = 1; e < g.work.DrawElemNext(4); ++e)
        if (g.work.DrawElem(4, 2, e) == hang && g.work.DrawElem(4, 4, e) == hang &&
            std::abs(g.work.DrawElem(4, 3, e) - g.work.DrawElem(4, 1, e)) > 40)
            feet.push_back(std::to_string(g.work.DrawElem(4, 1, e)) + " to " +
                           std::to_string(g.work.DrawElem(4, 3, e)));
    EXPECT_EQ(feet, std::vector<std::string>{}) << "at z " << hang;
}

TEST(CorpusRoad, ARecessedBalconysSideParapetOverTheWallBelowHasNoFoot) {
    // C50 face 4 (from the east): the balcony set into floor 2's south-east corner has its side
    // waist wall on the line of floor 1's east wall, which goes on up under it in its plane to
    // floor 2's base (z 4304), as floor 2's east wall beside it does: no foot line runs across
    // the wall there, only the parapet's top and its rail (z 3776 and 3796).
    for (bool noshi : {true, false}) {
        const GeneratedFaces g(tools::corpusHouse(50), noshi);
        std::vector<std::string> feet;
        for (const FaceLineDrawn& d : g.drawn(4))
            if (d.z1 == d.z2 && d.z1 > 3796 && d.z1 <= 4504 && d.line == FaceLine::WallLine)
                feet.push_back(std::to_string(int(d.x1)) + " to " + std::to_string(int(d.x2)) +
                               " at " + std::to_string(int(d.z1)));
        EXPECT_EQ(feet, std::vector<std::string>{}) << (noshi ? "with ridge tiles" : "");
    }
}

namespace {

// The elements of every face or floor of a derived drawing, each face's sorted.
std::vector<std::multiset<std::array<int, 5>>> drawnElements(const AppState& s, int count) {
    std::vector<std::multiset<std::array<int, 5>>> out(static_cast<size_t>(count));
    for (int k = 1; k <= count; ++k)
        for (int i = 1; i < s.DrawElemNext(k); ++i)
            out[size_t(k - 1)].insert({s.DrawElem(k, 1, i), s.DrawElem(k, 2, i),
                                       s.DrawElem(k, 3, i), s.DrawElem(k, 4, i),
                                       s.DrawElem(k, 5, i)});
    return out;
}

using Point = std::pair<int, int>;

// The ends of every plan element of a floor.
void addEnds(const AppState& s, int floor, std::set<Point>& ends) {
    for (int i = 1; i < s.PlanElemNext(1, floor); ++i)
        if (s.PlanElem(5, floor, i) != 0) {
            ends.insert({s.PlanElem(1, floor, i), s.PlanElem(2, floor, i)});
            ends.insert({s.PlanElem(3, floor, i), s.PlanElem(4, floor, i)});
        }
}

// The stretches of line the full walls of a floor cover (the corpus's walls run along x or y),
// each wall cut at the points of `ends` inside it.
std::set<std::array<int, 4>> wallStretches(const AppState& s, int floor,
                                           const std::set<Point>& ends) {
    std::set<std::array<int, 4>> out;
    for (int i = 1; i < s.PlanElemNext(1, floor); ++i) {
        if (!isFullWall(s.PlanElem(5, floor, i))) continue;
        Point a{s.PlanElem(1, floor, i), s.PlanElem(2, floor, i)};
        Point b{s.PlanElem(3, floor, i), s.PlanElem(4, floor, i)};
        if (b < a) std::swap(a, b);
        std::vector<Point> at{a};
        for (const Point& p : ends)
            if (a < p && p < b && (a.first == b.first ? p.first == a.first : p.second == a.second))
                at.push_back(p);
        at.push_back(b);
        for (size_t k = 1; k < at.size(); ++k)
            out.insert({at[k - 1].first, at[k - 1].second, at[k].first, at[k].second});
    }
    return out;
}

}  // namespace

// C41 is C05 entered the natural way: its outer walls, the partition and the wall to the wing
// drawn from corner to corner, the windows, doors, the hanging wall and the bay's waist wall
// laid on them. Its elevation and its detailed plans are those of C05, whose walls were entered
// in pieces between the openings.
TEST(CorpusRoad, WallsDrawnThroughDeriveAsTheWallsInPieces) {
    CorpusSet through(tools::corpusHouse(41)), pieces(tools::corpusHouse(5));
    ASSERT_TRUE(through.saved && pieces.saved);
    // The walls as drawn, which the plan view, the plot and the exports draw: they cover the
    // same stretches. The stored table of the one keeps its walls drawn through.
    AppState drawnThrough = through.s, drawnPieces = pieces.s;
    layWallsAsDrawn(drawnThrough);
    layWallsAsDrawn(drawnPieces);
    std::set<Point> ends;
    addEnds(drawnThrough, 1, ends);
    addEnds(drawnPieces, 1, ends);
    EXPECT_GT(ends.size(), 30u);
    EXPECT_EQ(wallStretches(drawnThrough, 1, ends), wallStretches(drawnPieces, 1, ends));
    EXPECT_NE(wallStretches(through.s, 1, ends), wallStretches(drawnThrough, 1, ends));
    for (CorpusSet* set : {&through, &pieces}) set->svc.messages.noshi = false;
    AppState a = through.s, b = pieces.s;
    for (auto [set, work] : {std::pair{&through, &a}, std::pair{&pieces, &b}}) {
        PassEnd end = RituNew(set->app, *work);
        if (end == PassEnd::Done) end = RituMake(set->app, *work);
        ASSERT_EQ(end, PassEnd::Done);
    }
    EXPECT_GT(a.DrawElemNext(1), 100);
    EXPECT_TRUE(drawnElements(a, kFaces) == drawnElements(b, kFaces));
    AppState c = through.s, d = pieces.s;
    for (auto [set, work] : {std::pair{&through, &c}, std::pair{&pieces, &d}}) {
        CreationEnd end = HsNewInit(set->app, *work);
        if (end == CreationEnd::Done) end = HSNewMake(set->app, *work, {});
        if (end == CreationEnd::Done) end = HSNewLoad(set->app, *work, {});
        ASSERT_EQ(end, CreationEnd::Done);
    }
    EXPECT_GT(c.DrawElemNext(1), 500);
    EXPECT_TRUE(drawnElements(c, 1) == drawnElements(d, 1));
}

TEST(CorpusRoad, TheFittingsListAndTheFinishAreas) {
    for (const tools::CorpusHouse& h : roadHouses()) {
        CorpusSet set(h);
        SCOPED_TRACE(h.name());
        set.takeBoxes();
        // Every opening is listed, with its kind; the fitted ones with their sizes.
        const std::vector<FittingRow> rows =
            listFittings(set.s, FittingLibrary::open(set.s.AppDir));
        ASSERT_FALSE(rows.empty());
        // Every floor with openings has its rows.
        for (int f = 1; f <= h.floors; ++f) {
            if (set.entered.openings[size_t(f)] > 0) {
                EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                                        [f](const FittingRow& r) { return r.floor == f; }))
                    << "floor " << f;
            }
        }
        int sized = 0;
        for (const FittingRow& r : rows) {
            EXPECT_FALSE(r.kind.empty()) << "floor " << r.floor << " number " << r.number;
            EXPECT_GT(r.width, 0) << "floor " << r.floor << " number " << r.number;
            sized += r.height > 0;
        }
        EXPECT_GT(sized * 2, int(rows.size()));
        // Every floor's rooms have a floor area, the porch among the records.
        const std::vector<FinishAreaRecord> records = finishAreaRecords(set.app);
        std::set<int> floors;
        for (const FinishAreaRecord& r : records) {
            if (r.part == 1) {
                EXPECT_GT(r.area, 0) << r.text;
            }
            floors.insert(r.floor);
        }
        for (int f = 1; f <= h.floors; ++f) EXPECT_TRUE(floors.count(f)) << "floor " << f;
        set.takeBoxes();
    }
}
