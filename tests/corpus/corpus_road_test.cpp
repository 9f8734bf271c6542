// The house corpus on the whole road: every house entered through the click road on the grid,
// saved, and made into its elevation (with and without ridge tiles) and its detailed plans.
// None may stop, report an error or fill a table past its bound. CI runs a few houses of
// different shapes, floors and modules; SUITE_CORPUS=all runs the whole corpus. The elevation's
// hidden lines are compared with the depth-buffer reference (elevref_corpus does so for the
// whole corpus and keeps the pictures).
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
#include "elevation/face_pass.h"
#include "project/drawing_save.h"
#include "schedules/finish_areas.h"
#include "schedules/fittings_list.h"
#include "support/symbol_library_builder.h"
#include "symbols/fitting_library.h"
#include "tools/common/house_corpus.h"
#include "tools/elevref/elevation_reference.h"

using namespace brak;

namespace {

void startCorpusGui() {
    static int argc = 1;
    static char name[] = "test_corpus";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
}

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

// One corpus house entered and saved into its own folder, ready for a derived drawing. The
// program folder is its own too: the derived drawings keep their work files there, and other
// test programs running at the same time use the shared one.
struct CorpusSet {
    testing_support::Folder data, program;
    tools::BuilderServices svc;
    App app{svc.services()};
    AppState& s = app.s;
    explicit CorpusSet(const tools::CorpusHouse& h) {
        startCorpusGui();
        std::filesystem::copy_file(ELEVATION_TEST_PROGRAM "MUTGDAT.vtn",
                                   program.path + "MUTGDAT.vtn");
        saved = tools::enterAndSaveCorpusHouse(app, program.path, data.path, h);
    }
    bool saved = false;
    // The boxes shown since the last call.
    std::vector<std::string> takeBoxes() {
        std::vector<std::string> out;
        out.swap(svc.messages.lines);
        return out;
    }
};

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
            EXPECT_GT(set.s.PlanElemNext(1, f), 20) << "floor " << f;
            EXPECT_GT(set.s.RoomElemNext(f), 3) << "floor " << f;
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

struct FaceCount {
    int through, missing, offEdge;
};
// The differences the reference finds on the CI houses' faces today, with or without ridge
// tiles, by "Cnn face" (faces not listed have none). A face may come to differ less, never
// more. Each entry says what the difference is and why a designer accepts the drawing there.
//
// The reference closes a verge's overhang past the gable wall down to the fascia's foot at its
// lower end, which the generator no longer does: the overhang is open underneath, and the side
// eave's end under it (its eave line, fascia and struts) and a wing's fascia and tiles seen
// through it are drawn. The reference finds those lines drawn through its closure or off its
// edges on these faces; each entry is the side eave's end or the wing's eave under the verge.
const std::map<std::string, FaceCount>& knownDifferences() {
    static const std::map<std::string, FaceCount> known{
        {"C05 2", {0, 0, 1}},
        {"C07 2", {3, 0, 1}},
        {"C07 4", {0, 0, 1}},
        {"C08 1", {6, 0, 2}},
        {"C11 3", {0, 0, 2}},
        {"C19 4", {0, 0, 1}},
        {"C22 1", {0, 0, 4}},
        {"C23 3", {0, 0, 1}},
        {"C31 4", {0, 0, 2}},
        {"C35 3", {0, 0, 1}},
        {"C36 1", {8, 0, 4}},
        {"C48 2", {0, 0, 1}},
        {"C48 3", {0, 0, 1}},
        // The reference draws a free porch column at its width wherever it stands; a column in
        // line with an outer wall is drawn no wider than the wall, so that none of it shows
        // past the outline: C51's porch column behind the house, seen from the east.
        {"C51 4", {0, 1, 0}},
        // C45 face 2: the edges of the balcony's corner column above its waist wall, 240 units:
        // the reference raises the column to the lean-to's top beside it, which only reaches
        // part of it; the elevation ends it at the waist wall's top, carrying nothing.
        {"C45 2", {0, 2, 0}},
        // C09, C10 and C12 face 1: the reference stands a free porch column no higher than its
        // floor's eave; under a gable's verge running on high over it the column carries the
        // verge and runs up to its barge board, and the reference misses its top at the eave.
        {"C09 1", {0, 1, 0}},
        {"C10 1", {0, 1, 0}},
        {"C12 1", {0, 1, 0}}};
    return known;
}
// The differences allowed on face `face` of corpus house `number`.
FaceCount knownDifference(int number, int face) {
    const std::string key = tools::corpusHouse(number).name() + " " + std::to_string(face);
    const auto it = knownDifferences().find(key);
    return it == knownDifferences().end() ? FaceCount{0, 0, 0} : it->second;
}

struct Generated {
    CorpusSet set;
    AppState work;
    FaceLines lines;
    Generated(const tools::CorpusHouse& h, bool noshi) : set(h), work(set.s) {
        set.svc.messages.noshi = noshi;
        PassEnd end = RituNew(set.app, work);
        if (end == PassEnd::Done) end = RituMake(set.app, work, {}, &lines);
        EXPECT_EQ(end, PassEnd::Done);
    }
    std::vector<elevref::Drawn> drawn(int face) const {
        return elevref::faceSegments(work, face, &lines);
    }
    elevref::FaceComparison compare(int face, std::vector<elevref::Drawn> drawn) const {
        const elevref::Scene scene = elevref::buildScene(set.s, face);
        return elevref::compareFace(scene, elevref::render(scene), drawn);
    }
};

}  // namespace

TEST(CorpusReference, FindsALineDrawnThroughARoofAndAnOutlineEdgeLeftOut) {
    // C14 face 1 as generated, then with the back ridge of the upper roof drawn over the front
    // slope, then without its lowest eave line.
    const Generated g(tools::corpusHouse(14), false);
    const std::vector<elevref::Drawn> drawn = elevref::faceSegments(g.work, 1);
    const elevref::FaceComparison clean = g.compare(1, drawn);
    EXPECT_EQ(clean.through.size(), 0u);
    EXPECT_GT(clean.compared, clean.segments / 4);
    const elevref::Scene scene = elevref::buildScene(g.set.s, 1);
    // A hidden edge: the longest roof edge that lies behind a wall all along (the lower roof's
    // hips and ridge behind the upper floor's wall).
    const elevref::DepthImage image = elevref::render(scene);
    std::set<int> roofPlanes;
    for (const elevref::Surface& f : scene.surfaces)
        if (f.roof) roofPlanes.insert(f.plane);
    auto hiddenAll = [&](const elevref::Edge& e) {
        for (double t : {0.2, 0.35, 0.5, 0.65, 0.8}) {
            const double x = e.a.x + (e.b.x - e.a.x) * t, z = e.a.z + (e.b.z - e.a.z) * t;
            const int ci = int((x - image.x0) / image.step), cj = int((z - image.z0) / image.step);
            for (int j = cj - 4; j <= cj + 4; ++j)
                for (int i = ci - 4; i <= ci + 4; ++i)
                    if (!image.inside(i, j) ||
                        e.a.d + (e.b.d - e.a.d) * t <
                            image.depth[size_t(image.index(i, j))] + 200 ||
                        roofPlanes.count(image.plane[size_t(image.index(i, j))]))
                        return false;
        }
        return true;
    };
    const elevref::Edge* back = nullptr;
    for (const elevref::Edge& e : scene.edges)
        if (e.roof && hiddenAll(e) &&
            (!back || std::hypot(e.b.x - e.a.x, e.b.z - e.a.z) >
                          std::hypot(back->b.x - back->a.x, back->b.z - back->a.z)))
            back = &e;
    ASSERT_TRUE(back);
    std::vector<elevref::Drawn> seenThrough = drawn;
    seenThrough.push_back({back->a.x + clean.shiftX, back->a.z + clean.shiftZ,
                           back->b.x + clean.shiftX, back->b.z + clean.shiftZ, 1});
    EXPECT_EQ(g.compare(1, seenThrough).through.size(), clean.through.size() + 1);
    // The eave: the longest horizontal line above the ground that is not a ground line.
    double groundZ = 0;
    for (const elevref::Drawn& d : drawn) groundZ = std::max(groundZ, d.z1);
    size_t eave = drawn.size();
    for (size_t k = 0; k < drawn.size(); ++k)
        if (drawn[k].z1 == drawn[k].z2 && drawn[k].z1 < groundZ - 500 &&
            (eave == drawn.size() ||
             std::abs(drawn[k].x2 - drawn[k].x1) > std::abs(drawn[eave].x2 - drawn[eave].x1)))
            eave = k;
    ASSERT_LT(eave, drawn.size());
    std::vector<elevref::Drawn> leftOut;
    for (size_t k = 0; k < drawn.size(); ++k)
        if (std::abs(drawn[k].z1 - drawn[eave].z1) > 60 || drawn[k].z1 != drawn[k].z2)
            leftOut.push_back(drawn[k]);
    EXPECT_GT(g.compare(1, leftOut).missing.size(), clean.missing.size());
    // Only the eave line itself left out, the fascia's lines 10 and 40 under it kept: lines
    // near an eave do not show it.
    std::vector<elevref::Drawn> boardsOnly;
    for (size_t k = 0; k < drawn.size(); ++k)
        if (drawn[k].z1 != drawn[eave].z1 || drawn[k].z2 != drawn[eave].z1)
            boardsOnly.push_back(drawn[k]);
    EXPECT_GT(g.compare(1, boardsOnly).missing.size(), clean.missing.size());
}

TEST(CorpusReference, AnEaveJustAboveTheFootOfANearerBalconyIsHidden) {
    // Face 2 of C37 and C46: a balcony over the porch stands in front of a lower roof's eave
    // farther back, whose line (z 4496) lies 8 units above the foot of the balcony's waist
    // walls (z 4504); only the fascia's lines under it show below the balcony. The eave is
    // hidden there, though within the few pixels round it the depth image is open under the
    // foot. In C37 the eave runs on, seen, beside the balcony: left out there it is missing.
    for (auto [number, seenBeside] : {std::pair{37, true}, std::pair{46, false}}) {
        const Generated g(tools::corpusHouse(number), true);
        const std::vector<elevref::Drawn> drawn = g.drawn(2);
        const elevref::FaceComparison c = g.compare(2, drawn);
        EXPECT_EQ(c.missing.size(), 0u) << "C" << number;
        // The eave seen beside the balcony: a drawn eave line at 4496 whose end is the
        // balcony's edge, the foot line at 4504 running up to it.
        std::vector<elevref::Drawn> leftOut;
        double edge = -1;
        for (const elevref::Drawn& d : drawn) {
            const bool beside = d.line == FaceLine::Eave && d.z1 == 4496 && d.z2 == 4496 &&
                                std::any_of(drawn.begin(), drawn.end(), [&](const auto& f) {
                                    return f.z1 == 4504 && f.z2 == 4504 &&
                                           std::max(f.x1, f.x2) == std::min(d.x1, d.x2);
                                });
            if (beside)
                edge = std::min(d.x1, d.x2);
            else
                leftOut.push_back(d);
        }
        ASSERT_EQ(edge > 0, seenBeside) << "C" << number;
        if (!seenBeside) continue;
        const elevref::FaceComparison without = g.compare(2, leftOut);
        // The eaves projected on that line are found
        // missing from the balcony's edge on.
        ASSERT_FALSE(without.missing.empty()) << "C" << number;
        bool fromTheEdge = false;
        for (const elevref::Difference& m : without.missing) {
            EXPECT_EQ(m.z1, 4496 - without.shiftZ);
            EXPECT_EQ(m.z2, 4496 - without.shiftZ);
            fromTheEdge =
                fromTheEdge || std::abs(std::min(m.x1, m.x2) + without.shiftX - edge) < 20;
        }
        EXPECT_TRUE(fromTheEdge) << "C" << number;
    }
}

TEST(CorpusRoad, AnEaveUnderAnotherRoofsOverhangIsDrawnAndMeetsTheFasciaItEndsAgainst) {
    // C22 face 1: the main block's lower eave runs on under the overhang of a wing's gable at
    // the wing's eave level; C04 face 4 the same under a gable's verge; C19 face 4 an eave seen
    // under a lean-to's verge along the lower edge of a roof face whose outline has a corner in
    // the middle of that edge. Only the fascia's lower lines were drawn there, the eave line
    // itself missing for some 310 units. The reference finds no roof edge left out. (In C22,
    // where that eave runs in behind the end of the wing's eave box, down to its fascia's foot,
    // it is hidden there, fascia and all.)
    for (auto [number, face] : {std::pair{22, 1}, std::pair{4, 4}, std::pair{19, 4}}) {
        const Generated g(tools::corpusHouse(number), true);
        const elevref::FaceComparison c = g.compare(face, g.drawn(face));
        EXPECT_EQ(c.missing.size(), 0u) << "C" << number << " face " << face;
    }
    // C05 and C38: a wing's eave under the main roof's overhang that ends against the middle of
    // the main eave has no fascia post there, across the main fascia.
    for (int number : {5, 38}) {
        const Generated g(tools::corpusHouse(number), true);
        for (int face = 1; face <= kFaces; ++face) {
            auto el = [&](int f, int e) { return int(g.work.DrawElem(face, f, e)); };
            for (int p = 1; p < g.work.DrawElemNext(face); ++p) {
                if (el(1, p) != el(3, p) || std::abs(el(4, p) - el(2, p)) != 40) continue;
                const int top = std::min(el(2, p), el(4, p)), x = el(1, p);
                for (int e = 1; e < g.work.DrawElemNext(face); ++e)
                    EXPECT_FALSE(el(2, e) == top && el(4, e) == top &&
                                 std::min(el(1, e), el(3, e)) < x - 15 &&
                                 std::max(el(1, e), el(3, e)) > x + 15)
                        << "C" << number << " face " << face << ": a post at " << x << " " << top;
            }
        }
    }
}

TEST(CorpusRoad, AStemsRoofRunningIntoTheMainBlockDrawsNothingOnItsWall) {
    // C19 (T, two floors) and C07 (T, one floor), face 4: the stem's hip roof reaches into the
    // main block by its overhang. Its eave there, lying in the plane of the main block's east
    // wall, was drawn across the wall, and its hip ended in a hip-end mark standing on it. The
    // reference finds no line off the house's edges.
    for (int number : {19, 7}) {
        const Generated g(tools::corpusHouse(number), true);
        EXPECT_LE(int(g.compare(4, g.drawn(4)).offEdge.size()), knownDifference(number, 4).offEdge)
            << "C" << number;
    }
}

TEST(CorpusRoad, AWingsRidgeDyingIntoTheMainRoofHasNoEndMarkSeenFromThere) {
    // C06 face 2 and C10 face 3: a wing's ridge lies in the main roof's face and dies into it;
    // seen end-on from that side, the mark and post of its far end stood where the ridge
    // leaves the main roof, which is no end of it. The reference finds no mark off an end.
    for (auto [number, face] : {std::pair{6, 2}, std::pair{10, 3}}) {
        const Generated g(tools::corpusHouse(number), true);
        EXPECT_LE(int(g.compare(face, g.drawn(face)).offEdge.size()),
                  knownDifference(number, face).offEdge)
            << "C" << number;
    }
}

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
        const Generated g(tools::corpusHouse(c.number), true);
        bool left = false, right = false;
        for (const elevref::Drawn& d : g.drawn(c.face)) {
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

TEST(CorpusRoad, AWingsRoofInTheMainRoofsPlaneIsBehindItsVergeInTheEndView) {
    // C05 face 2 and C11 face 3: the wing's roof face lies in the plane of the main gable's
    // slope, which is seen edge-on there; the wing's hip on that plane stood on the gable's
    // barge board with its tile stack and hip-end mark. C05's wing ridge, which ends where the
    // hips run on in that plane and lies under it, stood over the barge board as a piece of
    // its stack with a post at its end. C22 face 1: the main hip roof's north-west hip lies in
    // the plane of the west wing's slope up to the floor above, and its stack and hip-end mark
    // rode over the wing gable's verge. The reference finds no tiles or mark behind the verge.
    for (auto [number, face] : {std::pair{5, 2}, std::pair{11, 3}, std::pair{22, 1}}) {
        const Generated g(tools::corpusHouse(number), true);
        EXPECT_LE(int(g.compare(face, g.drawn(face)).offEdge.size()),
                  knownDifference(number, face).offEdge)
            << "C" << number;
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
        const Generated g(tools::corpusHouse(c.number), true);
        int across = 0, struts = 0;
        for (const elevref::Drawn& d : g.drawn(c.face)) {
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

TEST(CorpusReference, SeesAWingsFasciaDrawnUnderAVergesClosedOverhang) {
    // C05 face 2 as generated, then with the wing's fascia drawn again where it runs in under
    // the main verge's overhang, between the gable wall and the verge's lower end: the
    // reference finds it drawn where the end of the main eave's box hides it.
    const Generated g(tools::corpusHouse(5), true);
    std::vector<elevref::Drawn> drawn = g.drawn(2);
    const elevref::FaceComparison clean = g.compare(2, drawn);
    drawn.push_back({7265, 4583, 7584, 4583, 1, FaceLine::Eave});
    drawn.push_back({7275, 4593, 7609, 4593, 1, FaceLine::Board});
    const elevref::FaceComparison with = g.compare(2, drawn);
    EXPECT_GT(with.through.size() + with.offEdge.size(),
              clean.through.size() + clean.offEdge.size());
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
        const Generated g(tools::corpusHouse(c.number), true);
        bool top = false;
        for (const elevref::Drawn& d : g.drawn(c.face))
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
        const Generated g(tools::corpusHouse(c.number), true);
        int edges = 0;
        for (const elevref::Drawn& d : g.drawn(1)) {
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
    // The reference finds no edge left out on the faces with such columns.
    for (auto [number, face] :
         {std::pair{9, 1}, std::pair{10, 1}, std::pair{12, 1}, std::pair{15, 1}, std::pair{15, 4},
          std::pair{27, 1}, std::pair{27, 4}, std::pair{38, 1}, std::pair{39, 1},
          std::pair{39, 4}}) {
        const Generated g(tools::corpusHouse(number), false);
        EXPECT_LE(int(g.compare(face, g.drawn(face)).missing.size()),
                  knownDifference(number, face).missing)
            << "C" << number << " face " << face;
    }
}

TEST(CorpusReference, FindsAWallEdgeDrawnInsideASurface) {
    // C14 face 1 as generated: every wall edge, eave, verge, ridge and hip lies on an outline of
    // the reference. Then a wall edge drawn in the middle of the largest flat stretch of wall.
    const Generated g(tools::corpusHouse(14), false);
    const std::vector<elevref::Drawn> drawn = g.drawn(1);
    const elevref::FaceComparison clean = g.compare(1, drawn);
    EXPECT_EQ(clean.offEdge.size(), 0u);
    std::map<FaceLine, int> shown;
    for (const elevref::Drawn& d : drawn) ++shown[d.line];
    for (FaceLine l : {FaceLine::WallEdge, FaceLine::Eave, FaceLine::Ridge, FaceLine::Hip})
        EXPECT_GT(shown[l], 0) << int(l);
    const elevref::Scene scene = elevref::buildScene(g.set.s, 1);
    const elevref::DepthImage image = elevref::render(scene);
    std::set<int> roofPlanes;
    for (const elevref::Surface& f : scene.surfaces)
        if (f.roof) roofPlanes.insert(f.plane);
    // A pixel with a square of one wall plane 200 units wide each way round it.
    const int reach = int(200 / image.step);
    auto flat = [&](int i, int j) {
        const int plane = image.plane[size_t(image.index(i, j))];
        if (plane < 0 || roofPlanes.count(plane)) return false;
        for (int q = j - reach; q <= j + reach; ++q)
            for (int p = i - reach; p <= i + reach; ++p)
                if (!image.inside(p, q) || image.plane[size_t(image.index(p, q))] != plane)
                    return false;
        return true;
    };
    int at = -1;
    for (int k = 0; k < image.w * image.h && at < 0; k += 7)
        if (flat(k % image.w, k / image.w)) at = k;
    ASSERT_GE(at, 0);
    const double x = image.x0 + (at % image.w + 0.5) * image.step + clean.shiftX;
    const double z = image.z0 + (at / image.w + 0.5) * image.step + clean.shiftZ;
    std::vector<elevref::Drawn> inside = drawn;
    inside.push_back({x, z - 150, x, z + 150, 1, FaceLine::WallEdge});
    EXPECT_EQ(g.compare(1, inside).offEdge.size(), 1u);
    // So is a wall-side line there, where a roof meets a wall.
    inside.back().line = FaceLine::WallSide;
    EXPECT_EQ(g.compare(1, inside).offEdge.size(), 1u);
    // A line of another kind there (a fitting's, a board's) is no edge of the house.
    inside.back().line = FaceLine::Other;
    EXPECT_EQ(g.compare(1, inside).offEdge.size(), 0u);
}

TEST(CorpusReference, FindsAWallLineDrawnThroughRidgeTiles) {
    // C17 face 1 with ridge tiles: floor 2's south-east corner (face x 7035) stands on the
    // wing's west hip, which meets it at z 4391, floor 2's base; the hip's tile stack rises to
    // z 4289 there, its near side in front of the corner. The corner line drawn from the eave
    // down to the hip runs through the stack; drawn down to the stack's top it does not.
    const Generated g(tools::corpusHouse(17), true);
    std::vector<elevref::Drawn> drawn;
    for (const elevref::Drawn& d : g.drawn(1))
        if (!(d.x1 == 7035 && d.x2 == 7035 && std::max(d.z1, d.z2) <= 4391)) drawn.push_back(d);
    const size_t clean = g.compare(1, drawn).through.size();
    for (const auto& [foot, seen] : {std::pair{4391.0, true}, std::pair{4289.0, false}}) {
        std::vector<elevref::Drawn> corner = drawn;
        corner.push_back({7035, 3115, 7035, foot, 1, FaceLine::WallEdge});
        const elevref::FaceComparison c = g.compare(1, corner);
        EXPECT_EQ(c.through.size(), clean + (seen ? 1 : 0)) << foot;
    }
}

TEST(CorpusReference, AWallCornerStopsAtTheHipTilesInFrontOfIt) {
    // C17 face 1 with ridge tiles: floor 2's south-east corner (x 7035) stands on the wing's
    // hip, whose stack runs on past it on both sides; the stack's near half stands in front of
    // the corner, which ends at the stack's top instead of running on down to the hip. C14's
    // lower roof has hips that rise into floor 2's walls past its corners (x 3200): there the
    // corner closes the stack's end and is drawn on down to the hip.
    auto cornerOver = [](const std::vector<elevref::Drawn>& drawn, double x, double z0, double z1) {
        return std::any_of(drawn.begin(), drawn.end(), [&](const elevref::Drawn& d) {
            return d.line == FaceLine::WallEdge && d.x1 == x && d.x2 == x &&
                   std::min(d.z1, d.z2) <= z0 && std::max(d.z1, d.z2) >= z1;
        });
    };
    const Generated c17(tools::corpusHouse(17), true);
    const std::vector<elevref::Drawn> drawn = c17.drawn(1);
    EXPECT_TRUE(c17.compare(1, drawn).through.empty());
    EXPECT_TRUE(cornerOver(drawn, 7035, 3115, 4289));
    EXPECT_FALSE(cornerOver(drawn, 7035, 4300, 4380));
    const Generated c14(tools::corpusHouse(14), true);
    EXPECT_TRUE(cornerOver(c14.drawn(1), 3200, 3115, 4391));
}

TEST(CorpusReference, HoldsTileLinesBehindAWingsBargeBoardOnlyAboveIt) {
    // C36 face 1: the right wing's verge runs up across the lower roof behind it, its barge
    // board hanging in front of that roof's tile lines. The tile line at face x 6320 is drawn
    // up to the verge (z 4566) and on again below the board (from z 4631): the piece behind the
    // board is hidden, and the reference asks for nothing there. Left out above the verge, the
    // line is missing.
    const Generated g(tools::corpusHouse(36), false);
    const std::vector<elevref::Drawn> drawn = g.drawn(1);
    EXPECT_EQ(g.compare(1, drawn).missing.size(), 0u);
    std::vector<elevref::Drawn> leftOut;
    int removed = 0;
    for (const elevref::Drawn& d : drawn) {
        const bool above = d.x1 == 6320 && d.x2 == 6320 && std::max(d.z1, d.z2) == 4566;
        removed += above;
        if (!above) leftOut.push_back(d);
    }
    ASSERT_EQ(removed, 1);
    const elevref::FaceComparison c = g.compare(1, leftOut);
    ASSERT_EQ(c.missing.size(), 1u);
    EXPECT_EQ(c.missing[0].x1 + c.shiftX, 6320);
}

TEST(CorpusReference, TheCiHousesDifferNoMoreThanKnown) {
    // C03 holds round RC porch columns, C05 porch columns standing out past the eave line in
    // its side faces, C07 a round RC porch column in front of the wall's foundation line, C37 a
    // stem's hip in front of a lean-to's verge, C45 a balcony without a roof beside a lean-to
    // with the gable's eaves reaching out over it.
    for (int number : {3, 5, 7, 14, 36, 37, 45}) {
        const tools::CorpusHouse h = tools::corpusHouse(number);
        for (bool noshi : {true, false}) {
            const Generated g(h, noshi);
            for (int face = 1; face <= kFaces; ++face) {
                const std::string key = h.name() + " " + std::to_string(face);
                SCOPED_TRACE(key + (noshi ? " with ridge tiles" : ""));
                const elevref::FaceComparison c = g.compare(face, g.drawn(face));
                const FaceCount allowed = knownDifference(number, face);
                EXPECT_LE(int(c.through.size()), allowed.through);
                EXPECT_LE(int(c.missing.size()), allowed.missing);
                EXPECT_LE(int(c.offEdge.size()), allowed.offEdge);
                // The reference is registered and looks at the face: the smallest, C05's gable
                // end without ridge tiles, has 23 of its lines on the reference's edges. Nine
                // drawn lines in ten or more are compared with a part of its model.
                EXPECT_GT(c.compared, 20);
                EXPECT_GE(c.compared * 10, c.segments * 9) << c.compared << " of " << c.segments;
            }
        }
    }
}

TEST(CorpusRoad, APorchColumnOutPastTheEaveEndsAtTheEaveLine) {
    // C03 face 1: the round RC porch column (face x 4808 to 4952) stands across the hip roof's
    // eave line (z 4662), its front half out past it in front of the fascia. Its edges rise from
    // the ground to the eave line, not on up to where the roof lies over its back half, and its
    // top is drawn across it there, between the eave line's pieces either side.
    const Generated g(tools::corpusHouse(3), false);
    int edges = 0, top = 0, stub = 0, beside = 0;
    for (const elevref::Drawn& d : g.drawn(1)) {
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

TEST(CorpusReference, TheFacesOfHousesAsTheirUsersDrawThemAreClean) {
    // C47: a first hip roof dragged over the walls, drawn whole, the walls running up to its
    // eave and floor 1's uncovered wall ending in its top; C48: an L of lean-tos; C49: a 45°
    // wall beside a room rectangle running past it, kept with its window; C50: a lean-to's top
    // along a balcony's waist wall; C51: a porch column standing free, at its width. Faces 1 and 4
    // of the T plans C19, C21, C31 and C33, where the main block's corner runs on past the stem's
    // eave; face 1 of C08 and face 3 of C15, C19, C23, C27, C31 and C35, whose tile lines run
    // whole. Face 2 of C64, the side of its bay window, whose house wall behind the bay stands
    // on the foundation: the base line runs on under the bay; face 1 of C64, whose balcony
    // corner post on its waist walls stands wholly under the hip's slope. With and without ridge
    // tiles, the reference finds nothing left out, drawn through or off an edge.
    struct Case {
        int number;
        std::vector<int> faces;
    };
    const std::vector<Case> cases{{47, {1, 2, 3, 4}}, {48, {1, 2, 3, 4}}, {49, {1, 2, 3, 4}},
                                  {50, {1, 2, 3, 4}}, {51, {1, 2, 3, 4}}, {19, {1, 3, 4}},
                                  {21, {1, 4}},       {31, {1, 3, 4}},    {33, {1, 4}},
                                  {8, {1}},           {15, {3}},          {23, {3}},
                                  {27, {3}},          {35, {3}},          {64, {1, 2}}};
    for (const Case& c : cases)
        for (bool noshi : {true, false}) {
            const tools::CorpusHouse h = tools::corpusHouse(c.number);
            const Generated g(h, noshi);
            for (int face : c.faces) {
                SCOPED_TRACE(h.name() + " face " + std::to_string(face) +
                             (noshi ? " with ridge tiles" : ""));
                const elevref::FaceComparison r = g.compare(face, g.drawn(face));
                const FaceCount allowed = knownDifference(c.number, face);
                EXPECT_LE(int(r.missing.size()), allowed.missing);
                EXPECT_LE(int(r.through.size()), allowed.through);
                EXPECT_LE(int(r.offEdge.size()), allowed.offEdge);
            }
        }
}

TEST(CorpusRoad, AFaceWritesEachLineOnce) {
    // C40: three floors with a bay and porch columns; C45: a bay upstairs, a balcony and a
    // lean-to. A bay box's edges on its wall and a verge's ends on its board came twice.
    for (int number : {40, 45}) {
        const Generated g(tools::corpusHouse(number), true);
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
    const Generated g(tools::corpusHouse(50), true);
    const std::vector<elevref::Drawn> drawn = g.drawn(1);
    EXPECT_EQ(g.compare(1, drawn).offEdge.size(), 0u);
    bool pastTheEnd = false;
    for (const elevref::Drawn& d : drawn) {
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
        const Generated g(tools::corpusHouse(c.number), true);
        bool corner = false;
        for (const elevref::Drawn& d : g.drawn(c.face)) {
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
    const Generated g(tools::corpusHouse(45), true);
    for (int face : {1, 2})
        for (const elevref::Drawn& d : g.drawn(face))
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
        const Generated g(tools::corpusHouse(c.number), true);
        double covered = 0;
        for (const elevref::Drawn& d : g.drawn(c.face)) {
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
    const Generated g(tools::corpusHouse(38), true);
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
        const Generated g(tools::corpusHouse(50), noshi);
        std::vector<std::string> feet;
        for (const elevref::Drawn& d : g.drawn(4))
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
        ASSERT_GT(rows.size(), 10u);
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
