// The elevation of corpus houses judged against its independent reference: the reference finds
// what it is made to find (a line drawn through a roof, an outline edge left out, a line on
// nothing of the house) and the faces of the CI houses are clean. elevref_corpus judges the
// whole corpus.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "elevation/elevation_generation.h"
#include "tests/corpus/corpus_set.h"
#include "tools/elevref/elevation_reference.h"

using namespace brak;
using corpus_test::CorpusSet;

namespace {

struct FaceCount {
    int through, missing, offEdge;
};
// The differences the reference finds on the CI houses' faces today, with or without ridge
// tiles, by "Cnn face" (faces not listed have none). A face may come to differ less, never
// more. Each entry says what the difference is and why a designer accepts the drawing there.
const std::map<std::string, FaceCount>& knownDifferences() {
    static const std::map<std::string, FaceCount> known{};
    return known;
}

// A corpus house's elevation and the reference's faces of it. The reference is made from the
// house's tables alone, so each face is made once, when first compared, and serves the
// elevations generated with and without ridge tiles alike.
struct Generated {
    CorpusSet set;
    AppState work;
    explicit Generated(const tools::CorpusHouse& h) : set(h) {}
    Generated(const tools::CorpusHouse& h, bool noshi) : set(h) { generate(noshi); }
    // The elevation generated (again), with or without ridge tiles.
    void generate(bool noshi) {
        work = set.s;
        set.svc.messages.noshi = noshi;
        PassEnd end = RituNew(set.app, work);
        if (end == PassEnd::Done) end = RituMake(set.app, work);
        EXPECT_EQ(end, PassEnd::Done);
    }
    // The face's lines as plain segments: the reference takes nothing else of the generator.
    std::vector<elevref::Drawn> drawn(int face) const { return elevref::faceSegments(work, face); }
    elevref::FaceComparison compare(int face, std::vector<elevref::Drawn> drawn) const {
        std::optional<Reference>& r = references[size_t(face - 1)];
        if (!r) {
            elevref::Scene scene = elevref::buildScene(set.s, face);
            elevref::DepthImage image = elevref::render(scene);
            r = Reference{std::move(scene), std::move(image)};
        }
        return elevref::compareFace(r->scene, r->image, drawn);
    }

  private:
    struct Reference {
        elevref::Scene scene;
        elevref::DepthImage image;
    };
    mutable std::array<std::optional<Reference>, kFaces> references;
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
                           back->b.x + clean.shiftX, back->b.z + clean.shiftZ});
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
            const bool beside = d.z1 == 4496 && d.z2 == 4496 &&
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
    // itself missing for some 310 units. The reference finds no roof edge left out.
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
        EXPECT_EQ(g.compare(4, g.drawn(4)).offEdge.size(), 0u) << "C" << number;
    }
}

TEST(CorpusRoad, AWingsRidgeDyingIntoTheMainRoofHasNoEndMarkSeenFromThere) {
    // C06 face 2 and C10 face 3: a wing's ridge lies in the main roof's face and dies into it;
    // seen end-on from that side, the mark and post of its far end stood where the ridge
    // leaves the main roof, which is no end of it. The reference finds no mark off an end.
    for (auto [number, face] : {std::pair{6, 2}, std::pair{10, 3}}) {
        const Generated g(tools::corpusHouse(number), true);
        EXPECT_EQ(g.compare(face, g.drawn(face)).offEdge.size(), 0u) << "C" << number;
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
        EXPECT_EQ(g.compare(face, g.drawn(face)).offEdge.size(), 0u) << "C" << number;
    }
}

TEST(CorpusReference, SeesTheSideEavesEndInAVergesOpenOverhang) {
    // C05 face 2: the overhang past the gable wall is open underneath, and the eave and the
    // fascia running under the verge's lower end, between the gable wall (x 7265) and the
    // verge's end, are seen there: left out, they are missing, and drawn, nothing is drawn
    // through.
    const Generated g(tools::corpusHouse(5), true);
    const std::vector<elevref::Drawn> drawn = g.drawn(2);
    const elevref::FaceComparison clean = g.compare(2, drawn);
    EXPECT_EQ(clean.through.size() + clean.missing.size() + clean.offEdge.size(), 0u);
    std::vector<elevref::Drawn> leftOut;
    for (const elevref::Drawn& d : drawn)
        if (!(d.z1 == d.z2 && d.z1 >= 4583 && d.z1 <= 4593 && std::min(d.x1, d.x2) >= 7260))
            leftOut.push_back(d);
    ASSERT_LT(leftOut.size(), drawn.size());
    EXPECT_GT(g.compare(2, leftOut).missing.size(), 0u);
}

TEST(CorpusReference, FreeColumnsStandToWhatTheyCarry) {
    // C09, C10 and C12 face 1: a porch column under a gable's verge running on high over it
    // carries the verge up to its barge board; C15 faces 1 and 4: a porch column under a
    // balcony's corner ends at the waist walls' foot; C27 faces 1 and 4 and C39 faces 1 and 4
    // porch columns under their floor's eave; C38 face 1 porch columns in front of the wall. The
    // reference finds no edge left out there.
    for (auto [number, face] :
         {std::pair{9, 1}, std::pair{10, 1}, std::pair{12, 1}, std::pair{15, 1}, std::pair{15, 4},
          std::pair{27, 1}, std::pair{27, 4}, std::pair{38, 1}, std::pair{39, 1},
          std::pair{39, 4}}) {
        const Generated g(tools::corpusHouse(number), false);
        EXPECT_EQ(g.compare(face, g.drawn(face)).missing.size(), 0u)
            << "C" << number << " face " << face;
    }
}

TEST(CorpusReference, FindsAWallEdgeDrawnInsideASurface) {
    // C14 face 1 as generated: every line lies on something of the reference's model and every
    // edge on an outline of it. Then a line drawn upright in the middle of the largest flat
    // stretch of wall: it lies on nothing of the house.
    const Generated g(tools::corpusHouse(14), false);
    const std::vector<elevref::Drawn> drawn = g.drawn(1);
    const elevref::FaceComparison clean = g.compare(1, drawn);
    EXPECT_EQ(clean.offEdge.size(), 0u);
    EXPECT_EQ(clean.extra.size(), 0u);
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
    inside.push_back({x, z - 150, x, z + 150});
    const elevref::FaceComparison with = g.compare(1, inside);
    ASSERT_EQ(with.extra.size(), 1u);
    EXPECT_EQ(with.extra[0].x1 + with.shiftX, x);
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
        corner.push_back({7035, 3115, 7035, foot});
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
            return d.x1 == x && d.x2 == x && std::min(d.z1, d.z2) <= z0 &&
                   std::max(d.z1, d.z2) >= z1;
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
        Generated g(h);
        for (bool noshi : {true, false}) {
            g.generate(noshi);
            for (int face = 1; face <= kFaces; ++face) {
                const std::string key = h.name() + " " + std::to_string(face);
                SCOPED_TRACE(key + (noshi ? " with ridge tiles" : ""));
                const elevref::FaceComparison c = g.compare(face, g.drawn(face));
                const auto it = knownDifferences().find(key);
                const FaceCount allowed =
                    it == knownDifferences().end() ? FaceCount{0, 0, 0} : it->second;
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
    for (const Case& c : cases) {
        const tools::CorpusHouse h = tools::corpusHouse(c.number);
        Generated g(h);
        for (bool noshi : {true, false}) {
            g.generate(noshi);
            for (int face : c.faces) {
                SCOPED_TRACE(h.name() + " face " + std::to_string(face) +
                             (noshi ? " with ridge tiles" : ""));
                const elevref::FaceComparison r = g.compare(face, g.drawn(face));
                EXPECT_EQ(r.missing.size(), 0u);
                EXPECT_EQ(r.through.size(), 0u);
                EXPECT_EQ(r.offEdge.size(), 0u);
            }
        }
    }
}

TEST(CorpusReference, AnEavesOverhangIsClosedUnderneathDownToTheFasciasFoot) {
    // C04 face 1: an L of one floor, its wing's eave farther back at the main eave's level. The
    // main eave's overhang is closed by its fascia and soffit: the wing's fascia behind it is
    // hidden where nothing else stood in front of it (the open air under the overhang), down
    // to the main fascia's foot, and what lies under that foot stays in the open.
    const Generated g(tools::corpusHouse(4), true);
    const elevref::FaceComparison clean = g.compare(1, g.drawn(1));
    EXPECT_EQ(clean.through.size() + clean.missing.size() + clean.offEdge.size(), 0u);
    const elevref::Scene scene = elevref::buildScene(g.set.s, 1);
    const elevref::DepthImage image = elevref::render(scene);
    // The scene without the closures: what lies behind them.
    elevref::Scene open = scene;
    std::erase_if(open.surfaces, [](const elevref::Surface& s) { return s.soffit; });
    const elevref::DepthImage behind = elevref::render(open);
    auto depth = [](const elevref::DepthImage& im, double x, double z) {
        return double(
            im.depth[size_t(im.index(int((x - im.x0) / im.step), int((z - im.z0) / im.step)))]);
    };
    auto level = [](const elevref::Edge& e) {
        return e.roof && !e.ridge && std::abs(e.a.z - e.b.z) < 1 && std::abs(e.b.x - e.a.x) > 100;
    };
    // The stretch of a farther eave's fascia, 20 under it, that the nearer eave's closure covers
    // with only the open air behind it: the longest such.
    double longest = 0, x0 = 0, x1 = 0;
    const elevref::Edge *main = nullptr, *wing = nullptr;
    for (const elevref::Edge& f : scene.edges)
        for (const elevref::Edge& w : scene.edges) {
            if (!level(f) || !level(w) || std::abs(f.a.z - w.a.z) > 2 || w.a.d < f.a.d + 500)
                continue;
            const double lo = std::max(std::min(f.a.x, f.b.x), std::min(w.a.x, w.b.x));
            const double hi = std::min(std::max(f.a.x, f.b.x), std::max(w.a.x, w.b.x));
            double from = -1;
            for (double x = lo + 5; x <= hi - 5; x += 5) {
                const bool covered = depth(image, x, w.a.z + 20) < f.a.d + 5 &&
                                     depth(behind, x, w.a.z + 20) > w.a.d + 100;
                if (covered && from < 0) from = x;
                if ((!covered || x + 5 > hi - 5) && from >= 0) {
                    if (x - from > longest)
                        longest = x - from, x0 = from, x1 = x, main = &f, wing = &w;
                    from = -1;
                }
            }
        }
    ASSERT_GT(longest, 2 * scene.unitsPerPaperMm());
    for (double x = x0; x <= x1; x += 10) {
        EXPECT_NEAR(depth(image, x, wing->a.z + 20), main->a.d, 5) << x;
        EXPECT_GT(depth(image, x, wing->a.z + 60), wing->a.d + 100) << x;
    }
}
