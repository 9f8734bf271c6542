// The elevation reference's boards on a face made by hand: a main roof whose eave's fascia runs
// behind a nearer wing's roof, its eave a little lower than the main eave. A line of the main
// fascia is seen only where no nearer surface stands in front of that fascia, however near the
// wing's own eave and board it runs.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tools/elevref/elevation_reference.h"

namespace {

using elevref::Drawn;
using elevref::P3;
using elevref::Scene;

constexpr double kGround = 6150;
constexpr double kMainEave = 4000, kWingEave = 4080, kFascia = 40;

// A roof face with its edges, and a fascia hanging 40 under its eave (the first edge).
void addRoof(Scene& s, std::vector<P3> v) {
    const int at = int(s.surfaces.size());
    elevref::Surface roof;
    roof.v = v;
    roof.plane = at;
    roof.roof = true;
    s.surfaces.push_back(roof);
    for (size_t i = 0; i < v.size(); ++i)
        s.edges.push_back({v[i], v[(i + 1) % v.size()], true, false, at});
    elevref::Surface fascia;
    fascia.v = {v[0], v[1], {v[1].x, v[1].z + kFascia, v[1].d}, {v[0].x, v[0].z + kFascia, v[0].d}};
    fascia.plane = at + 1;
    fascia.soffit = true;
    s.surfaces.push_back(fascia);
    s.boards.push_back({v[0], v[1], kFascia});
}

// The main roof, 3000 wide, rising away from the viewer from its eave at depth 1000; the wing
// in front of its middle third, its eave at depth 500 and 80 lower, rising back to the main
// eave's depth 300 above the main eave.
Scene mainAndWing() {
    Scene s;
    addRoof(s,
            {{0, kMainEave, 1000}, {3000, kMainEave, 1000}, {3000, 3000, 3000}, {0, 3000, 3000}});
    addRoof(
        s,
        {{1000, kWingEave, 500}, {2000, kWingEave, 500}, {2000, 3700, 1000}, {1000, 3700, 1000}});
    s.minX = 0, s.maxX = 3000, s.minZ = 3000, s.maxZ = kGround;
    return s;
}

// The face as drawn: the ground, the longest line, the edges of the roofs with the main eave
// broken off behind the wing, the foot of the wing's fascia, and the main fascia's foot over the
// stretches given.
std::vector<Drawn> drawnWithMainFoot(const Scene& s,
                                     const std::vector<std::pair<double, double>>& foot) {
    std::vector<Drawn> d{{-500, kGround, 3500, kGround},
                         {0, kMainEave, 1000, kMainEave},
                         {2000, kMainEave, 3000, kMainEave},
                         {1000, kWingEave + kFascia, 2000, kWingEave + kFascia}};
    for (const elevref::Edge& e : s.edges)
        if (e.a.z != kMainEave || e.b.z != kMainEave) d.push_back({e.a.x, e.a.z, e.b.x, e.b.z});
    for (const auto& [from, to] : foot)
        d.push_back({from, kMainEave + kFascia, to, kMainEave + kFascia});
    return d;
}

TEST(BoardReference, AFasciaLineDrawnThroughANearerWingsRoofIsSeenThrough) {
    const Scene s = mainAndWing();
    const elevref::DepthImage image = elevref::render(s);
    // Drawn on across the wing, 40 above the wing's eave: behind the wing's roof there.
    const elevref::FaceComparison through =
        elevref::compareFace(s, image, drawnWithMainFoot(s, {{0, 3000}}));
    EXPECT_EQ(through.shiftX, 0);
    EXPECT_EQ(through.shiftZ, 0);
    ASSERT_EQ(through.through.size(), 1u);
    const elevref::Difference& d = through.through[0];
    EXPECT_EQ(d.z1, kMainEave + kFascia);
    EXPECT_NEAR(std::min(d.x1, d.x2), 1000, 30);
    EXPECT_NEAR(std::max(d.x1, d.x2), 2000, 30);
    // Broken off at the wing's sides: seen all along.
    const elevref::FaceComparison seen =
        elevref::compareFace(s, image, drawnWithMainFoot(s, {{0, 1000}, {2000, 3000}}));
    EXPECT_TRUE(seen.through.empty());
}

}  // namespace
