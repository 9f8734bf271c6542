// The suite's DXF reader on files built by the tests' DXF writer from the format's facts:
// entity kinds, placements, extrusion directions, layers, paper space, code pages and the
// binary form, each checked element by element as the walk hands them on.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "common/dxf_reader.h"
#include "support/dxf_writer.h"

using dxf::Vec3;
using dxftest::Point;
using dxftest::Writer;

namespace {

constexpr double kPi = std::numbers::pi;

struct Recorded : dxf::ShapeSink {
    struct Curve {
        Vec3 c, u, v;
        double start, sweep;
        Vec3 at(double t) const {
            return c + u * std::cos(start + t * sweep) + v * std::sin(start + t * sweep);
        }
    };
    std::vector<std::pair<Vec3, Vec3>> lines;
    std::vector<Curve> curves;
    std::vector<std::array<Vec3, 4>> faces;
    std::vector<int> faceColours;
    int elements = 0;
    void line(Vec3 a, Vec3 b) override { lines.push_back({a, b}); }
    void curve(Vec3 c, Vec3 u, Vec3 v, double s, double w) override {
        curves.push_back({c, u, v, s, w});
    }
    void face(const std::array<Vec3, 4>& f, int colour, const dxf::Layer&) override {
        faces.push_back(f);
        faceColours.push_back(colour);
    }
    bool element() override {
        ++elements;
        return true;
    }
};

Recorded walk(const std::string& file, dxf::WalkNotes* notes = nullptr, double tolerance = 0.01) {
    dxf::Drawing d;
    EXPECT_EQ(dxf::read(file, d), dxf::ReadEnd::Read);
    Recorded r;
    dxf::WalkOptions o;
    o.tolerance = tolerance;
    const dxf::WalkNotes n = dxf::walk(d, r, o);
    if (notes) *notes = n;
    return r;
}

std::string entities(const std::function<void(Writer&)>& body, const Writer& head = {}) {
    Writer w = head;
    w.section("ENTITIES");
    body(w);
    w.endsec().eof();
    return w.ascii();
}

void near(Vec3 a, Vec3 b, const char* what, double eps = 1e-9) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

}  // namespace

TEST(DxfReaderCommon, PolylinesWithBulgesVerticesAndThreeDimensions) {
    const std::string file = entities([](Writer& w) {
        // A closed LWPOLYLINE: a half circle below (0,0)–(10,0) by its bulge, then three sides.
        w.entity("LWPOLYLINE").integer(90, 4).integer(70, 1);
        w.real(10, 0).real(20, 0).real(42, 1);
        w.real(10, 10).real(20, 0).real(10, 10).real(20, 10).real(10, 0).real(20, 10);
        // An open old-style POLYLINE with its VERTEX entities and SEQEND, then a LINE.
        w.entity("POLYLINE").integer(66, 1).point(10, {0, 0, 0}).integer(70, 0);
        for (Point p : {Point{0, 0}, Point{5, 5}, Point{10, 0}}) w.entity("VERTEX").point(10, p);
        w.entity("SEQEND");
        w.line({1, 1}, {2, 2});
        // A 3D polyline keeps its heights.
        w.entity("POLYLINE").integer(66, 1).point(10, {}).integer(70, 8);
        for (Point p : {Point{0, 0, 1}, Point{0, 0, 7}}) w.entity("VERTEX").point(10, p);
        w.entity("SEQEND");
    });
    const Recorded r = walk(file);
    EXPECT_EQ(r.elements, 4);
    ASSERT_EQ(r.curves.size(), 1u);
    near(r.curves[0].at(0), {0, 0, 0}, "bulge start");
    near(r.curves[0].at(0.5), {5, -5, 0}, "bulge middle: a positive bulge turns left of travel");
    near(r.curves[0].at(1), {10, 0, 0}, "bulge end");
    ASSERT_EQ(r.lines.size(), 3u + 2u + 1u + 1u);
    near(r.lines[2].second, {0, 0, 0}, "closed back to the start");
    near(r.lines[3].first, {0, 0, 0}, "old-style polyline");
    near(r.lines[4].second, {10, 0, 0}, "old-style polyline end");
    near(r.lines[5].first, {1, 1, 0}, "the LINE after SEQEND");
    near(r.lines[6].second, {0, 0, 7}, "3D polyline");
}

// A bulge that leaves its segment all but straight gives its chord, when the arc strays from
// it by no more than the tolerance, or chords along the arc, to the right of travel for a
// positive bulge: never a curve about a centre far beyond any sheet.
TEST(DxfReaderCommon, FlatBulgesAreChordsAlongTheirArcs) {
    for (double bulge : {1e-9, -1e-7, 1e-5, -5e-4}) {
        const std::string file = entities([&](Writer& w) {
            w.entity("LWPOLYLINE").integer(90, 2).integer(70, 0);
            w.real(10, 0).real(20, 0).real(42, bulge).real(10, 1000).real(20, 0);
        });
        const Recorded r = walk(file);
        EXPECT_TRUE(r.curves.empty()) << bulge;
        const double sagitta = bulge * 500;  // below the chord for a positive bulge
        double lowest = 0, highest = 0;
        for (const auto& [a, b] : r.lines)
            for (Vec3 p : {a, b}) lowest = std::min(lowest, p.y), highest = std::max(highest, p.y);
        if (std::abs(sagitta) <= 0.01) {
            ASSERT_EQ(r.lines.size(), 1u) << bulge;
        } else {
            EXPECT_GT(r.lines.size(), 1u) << bulge;
            EXPECT_NEAR(bulge > 0 ? -lowest : highest, std::abs(sagitta), 0.01) << bulge;
            EXPECT_EQ(bulge > 0 ? highest : lowest, 0) << bulge;
        }
        near(r.lines.front().first, {0, 0, 0}, "start");
        near(r.lines.back().second, {1000, 0, 0}, "end");
    }
}

TEST(DxfReaderCommon, BlocksPlacedScaledMirroredTurnedNestedAndInArrays) {
    Writer w;
    w.section("BLOCKS");
    w.block("A", {1, 0}).line({1, 0}, {3, 0}).endblk();  // its base point at the line's start
    w.block("B").insert("A", {{10, 0}}).endblk();
    w.block("C")
        .insert("B",
                {.at = {0, 0}, .columns = 2, .rows = 2, .columnSpacing = 100, .rowSpacing = 50})
        .endblk();
    w.endsec();
    const std::string file = entities(
        [](Writer& e) {
            e.insert("C", {{0, 0}});
            e.insert("A", {.at = {5, 5}, .sx = -1, .rotation = 90});
            e.insert("A", {.at = {0, 0}, .sx = 2, .sy = 2});
        },
        w);
    const Recorded r = walk(file);
    ASSERT_EQ(r.lines.size(), 6u);
    // Three deep, the array's four copies.
    near(r.lines[0].first, {10, 0, 0}, "C[0,0]");
    near(r.lines[1].first, {110, 0, 0}, "C[0,1]");
    near(r.lines[2].first, {10, 50, 0}, "C[1,0]");
    near(r.lines[3].second, {112, 50, 0}, "C[1,1]");
    // Mirrored on X, then turned a quarter: (2, 0) from the base goes to (−2, 0), then (0, −2).
    near(r.lines[4].first, {5, 5, 0}, "mirrored start");
    near(r.lines[4].second, {5, 3, 0}, "mirrored, turned end");
    near(r.lines[5].second, {4, 0, 0}, "scaled about the base point");
    EXPECT_EQ(r.elements, 6);
}

TEST(DxfReaderCommon, CurvesAndTheExtrusionDirection) {
    const double c30 = std::cos(kPi / 6), s30 = std::sin(kPi / 6);
    const std::string file = entities([&](Writer& w) {
        // An ellipse arc turned 30°: major half-axis 10, ratio 0.5, its first quarter.
        w.entity("ELLIPSE").point(10, {1, 2}).point(11, {10 * c30, 10 * s30}).real(40, 0.5);
        w.real(41, 0).real(42, kPi / 2);
        // An arc mirrored by the extrusion 0, 0, −1: centre (10, 0) in its own coordinates.
        w.arc({10, 0}, 5, 0, 90).point(210, {0, 0, -1});
        // A cubic spline with its knots: the Bézier of four points.
        w.entity("SPLINE").point(210, {0, 0, 1}).integer(70, 8).integer(71, 3);
        w.integer(72, 8).integer(73, 4).integer(74, 0);
        for (double k : {0, 0, 0, 0, 1, 1, 1, 1}) w.real(40, k);
        for (Point p : {Point{0, 0}, Point{0, 10}, Point{10, 10}, Point{10, 0}}) w.point(10, p);
        // A spline given by fit points alone passes through them.
        w.entity("SPLINE").integer(70, 8).integer(71, 3).integer(74, 3);
        for (Point p : {Point{0, 0}, Point{5, 3}, Point{10, 0}}) w.point(11, p);
    });
    const Recorded r = walk(file);
    ASSERT_EQ(r.curves.size(), 2u);
    near(r.curves[0].at(0), {1 + 10 * c30, 2 + 10 * s30, 0}, "ellipse start on the major axis");
    near(r.curves[0].at(1), {1 - 5 * s30, 2 + 5 * c30, 0}, "ellipse end on the minor axis");
    near(r.curves[1].c, {-10, 0, 0}, "mirrored centre");
    near(r.curves[1].at(0), {-15, 0, 0}, "mirrored arc start");
    near(r.curves[1].at(1), {-10, 5, 0}, "mirrored arc end");
    // The splines as chords, end to end, each point on the curve within the tolerance.
    ASSERT_GT(r.lines.size(), 8u);
    near(r.lines.front().first, {0, 0, 0}, "spline start");
    size_t bezierEnd = 0;
    double worst = 0;
    for (size_t i = 0; i < r.lines.size(); ++i) {
        const Vec3 p = r.lines[i].second;
        if (p.x == 10 && p.y == 0 && !bezierEnd) bezierEnd = i;
        if (bezierEnd && i > bezierEnd) continue;
        // The Bézier's x(t) = 30t² − 20t³ … solve for t by bisection, compare y.
        double lo = 0, hi = 1;
        for (int k = 0; k < 60; ++k) {
            const double t = (lo + hi) / 2, x = 30 * t * t * (1 - t) + 10 * t * t * t;
            (x < p.x ? lo : hi) = t;
        }
        const double t = lo, y = 30 * t * (1 - t) * (1 - t) + 30 * t * t * (1 - t);
        worst = std::max(worst, std::abs(y - p.y));
    }
    ASSERT_GT(bezierEnd, 0u);
    EXPECT_LT(worst, 1e-6);
    bool throughMiddle = false;
    for (size_t i = bezierEnd + 1; i < r.lines.size(); ++i)
        throughMiddle |= std::hypot(r.lines[i].first.x - 5, r.lines[i].first.y - 3) < 1e-9;
    EXPECT_TRUE(throughMiddle);
    near(r.lines.back().second, {10, 0, 0}, "fit spline end");
    EXPECT_EQ(r.elements, 4);
}

// A spline through fit points leaves and arrives along the end tangents it gives (12 and 13),
// in the placement's directions; an end without one is free. It passes through every fit point.
TEST(DxfReaderCommon, FitPointSplinesFollowTheirEndTangents) {
    const Point fit[] = {{0, 0}, {10, 10}, {20, 10}, {30, 0}};
    const struct {
        const char* what;
        std::optional<Point> start, end;
        double turn;  // the placement's rotation, degrees
    } cases[] = {{"both", Point{1, 0}, Point{0, -1}, 0},
                 {"both, turned", Point{2, 0}, Point{0, -3}, 90},
                 {"start only", Point{0, -1}, std::nullopt, 0}};
    auto direction = [](Vec3 a, Vec3 b) { return std::atan2(b.y - a.y, b.x - a.x); };
    auto angleBetween = [](double a, double b) {
        return std::abs(std::remainder(a - b, 2 * kPi)) * 180 / kPi;
    };
    for (const auto& c : cases) {
        Writer w;
        w.section("BLOCKS").block("S").entity("SPLINE").integer(70, 8).integer(71, 3);
        w.integer(74, 4);
        if (c.start) w.point(12, *c.start);
        if (c.end) w.point(13, *c.end);
        for (Point p : fit) w.point(11, p);
        w.endblk().endsec();
        const Recorded r = walk(entities(
            [&](Writer& e) {
                e.insert("S", {.at = {0, 0}, .rotation = c.turn});
            },
            w));
        ASSERT_GT(r.lines.size(), 8u) << c.what;
        const double turn = c.turn * kPi / 180;
        EXPECT_LT(angleBetween(direction(r.lines.front().first, r.lines.front().second),
                               std::atan2(c.start->y, c.start->x) + turn),
                  2)
            << c.what;
        const double arrives = direction(r.lines.back().first, r.lines.back().second);
        if (c.end)
            EXPECT_LT(angleBetween(arrives, std::atan2(c.end->y, c.end->x) + turn), 2) << c.what;
        else  // free: arriving downward toward (30, 0), not along either axis
            EXPECT_GT(angleBetween(arrives, -kPi / 2), 10) << c.what;
        for (Point p : fit) {
            const Vec3 q{p.x * std::cos(turn) - p.y * std::sin(turn),
                         p.x * std::sin(turn) + p.y * std::cos(turn), 0};
            bool through = false;
            auto at = [&](Vec3 x) { return std::hypot(x.x - q.x, x.y - q.y) < 1e-9; };
            for (const auto& l : r.lines) through |= at(l.first) || at(l.second);
            EXPECT_TRUE(through) << c.what << " through " << p.x << ", " << p.y;
        }
    }
}

// A HELIX (a spiral stair's handrail) is the spline its spline part gives, whatever its helix
// part says after it: drawn as the same SPLINE would be.
TEST(DxfReaderCommon, AHelixIsDrawnAsItsSpline) {
    auto spline = [](Writer& w, const char* kind) {
        w.entity(kind).pair(100, "AcDbEntity").pair(8, "0").pair(100, "AcDbSpline");
        w.point(210, {0, 0, 1}).integer(70, 0).integer(71, 3).integer(72, 12).integer(73, 8);
        w.integer(74, 0);
        for (double k : {0, 0, 0, 0, 1, 2, 3, 4, 5, 5, 5, 5}) w.real(40, k);
        for (int i = 0; i < 8; ++i) {
            const double a = i * kPi / 3;
            w.point(10, {10 * std::cos(a), 10 * std::sin(a), i * 50.0});
        }
    };
    const std::string asSpline = entities([&](Writer& w) { spline(w, "SPLINE"); });
    const std::string asHelix = entities([&](Writer& w) {
        spline(w, "HELIX");
        w.pair(100, "AcDbHelix").integer(90, 29).integer(91, 63).point(10, {500, 500, 0});
        w.point(11, {510, 500, 0}).point(12, {0, 0, 1}).real(40, 10).real(41, 1.2);
        w.real(42, 300).integer(290, 1).integer(280, 1);
    });
    const Recorded s = walk(asSpline), h = walk(asHelix);
    EXPECT_EQ(h.elements, 1);
    ASSERT_GT(s.lines.size(), 8u);
    ASSERT_EQ(h.lines.size(), s.lines.size());
    for (size_t i = 0; i < s.lines.size(); ++i) {
        near(h.lines[i].first, s.lines[i].first, "helix as its spline");
        near(h.lines[i].second, s.lines[i].second, "helix as its spline");
    }
}

TEST(DxfReaderCommon, LayersPaperSpaceAndCodePages) {
    Writer head;
    head.header({{"$ACADVER", "AC1015"}, {"$DWGCODEPAGE", "ANSI_932"}});
    // "ア" (83 41) frozen; "ヂ" (83 61) shown: a name is not folded inside its characters.
    head.layers({{"OFF", -7}, {"FROZEN", 7, 1}, {"\x83\x41", 7, 1}, {"\x83\x61", 3}});
    head.section("BLOCKS").block("B").line({0, 0}, {1, 0}, "0").line({0, 0}, {0, 1}, "OFF");
    head.endblk().endsec();
    const std::string file = entities(
        [](Writer& w) {
            w.line({0, 0}, {1, 1}, "OFF");
            w.line({0, 0}, {1, 2}, "frozen");  // layer names are alike in either case
            w.line({0, 0}, {1, 3}, "\x83\x41");
            w.line({0, 0}, {1, 4}, "\x83\x61");
            w.line({0, 0}, {1, 5}).integer(67, 1);  // paper space
            w.line({0, 0}, {1, 6}, "NOTINTABLE");
            w.insert("B", {{10, 0}}, "FROZEN");  // a frozen placement hides all of it
            w.insert("B", {{20, 0}}, "OFF");     // one switched off, what takes its layer
            w.insert("B", {{30, 0}});
        },
        head);
    const Recorded r = walk(file);
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.lines[0].second.y, 4);
    EXPECT_EQ(r.lines[1].second.y, 6);
    near(r.lines[2].second, {31, 0, 0}, "the block's layer-0 line at (30, 0)");
    dxf::Drawing d;
    dxf::read(file, d);
    EXPECT_EQ(d.layers[size_t(d.layerIndex("ヂ"))].colour, 3);
}

TEST(DxfReaderCommon, SolidsFacesMeshesAndDimensions) {
    Writer w;
    w.section("BLOCKS").block("*D1").line({0, -1}, {10, -1}).endblk().endsec();
    w.section("ENTITIES");
    // A SOLID's corners run 1, 2, 4, 3.
    w.entity("SOLID").point(10, {0, 0}).point(11, {10, 0}).point(12, {0, 10}).point(13, {10, 10});
    w.face({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, 1 | 4);  // edges 1–2 and 3–4 hidden
    // A polyface mesh: four positions and two triangles; the second hides its last edge.
    w.entity("POLYLINE").integer(66, 1).point(10, {}).integer(70, 64).integer(71, 4).integer(72, 2);
    for (Point p : {Point{0, 0, 0}, Point{1, 0, 0}, Point{1, 1, 0}, Point{0, 1, 1}})
        w.entity("VERTEX").point(10, p).integer(70, 192);
    w.entity("VERTEX").point(10, {}).integer(70, 128).integer(71, 1).integer(72, 2).integer(73, 3);
    w.entity("VERTEX").point(10, {}).integer(70, 128).integer(71, 1).integer(72, 3).integer(73, -4);
    w.entity("SEQEND");
    // A polygon mesh of 2 × 3 vertices.
    w.entity("POLYLINE").integer(66, 1).point(10, {}).integer(70, 16).integer(71, 2).integer(72, 3);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            w.entity("VERTEX").point(10, {double(i), double(j), 0}).integer(70, 64);
    w.entity("SEQEND");
    w.entity("DIMENSION").pair(2, "*D1").point(10, {10, 0});
    w.endsec().eof();
    const Recorded r = walk(w.ascii());
    // SOLID 4 edges, face 2, polyface 3 + 2, mesh 2 rows × 2 + 3 columns, dimension 1.
    ASSERT_EQ(r.lines.size(), 4u + 2 + 5 + 7 + 1);
    near(r.lines[1].second, {10, 10, 0}, "SOLID 2 → 4");
    near(r.lines[4].first, {1, 0, 0}, "3DFACE edge 2–3");
    near(r.lines[5].first, {0, 1, 0}, "3DFACE edge 4–1");
    near(r.lines.back().first, {0, -1, 0}, "the dimension's line from its block");
    ASSERT_EQ(r.faces.size(), 1u + 2 + 2);
    near(r.faces[2][3], r.faces[2][2], "a triangle's fourth corner is its third");
    near(r.faces[2][2], {0, 1, 1}, "polyface corner");
}

TEST(DxfReaderCommon, ABlockPlacingItselfAndTheElementBudget) {
    Writer w;
    w.section("BLOCKS");
    w.block("LOOP").line({0, 0}, {1, 0}).insert("OTHER", {{1, 0}}).endblk();
    w.block("OTHER").insert("LOOP", {{0, 1}}).endblk();
    // Twenty levels, each placing the next ten times: 10²⁰ lines.
    w.block("L0").line({0, 0}, {1, 1}).endblk();
    for (int i = 1; i < 20; ++i)
        w.block("L" + std::to_string(i))
            .insert("L" + std::to_string(i - 1), {.at = {0, 0}, .columns = 10, .columnSpacing = 1})
            .endblk();
    w.endsec();
    dxf::WalkNotes loop;
    const Recorded r = walk(entities(
                                [](Writer& e) {
                                    e.insert("LOOP", {{0, 0}}).line({5, 5}, {6, 6});
                                },
                                w),
                            &loop);
    EXPECT_TRUE(loop.selfPlacing);
    EXPECT_EQ(loop.end, dxf::WalkEnd::Whole);
    EXPECT_EQ(r.lines.size(), 2u);  // LOOP's line (OTHER's LOOP refused) and the line after
    // A loop through arrays, A placing B and B placing A each 32 767 × 32 767 times, with a
    // line in A or none: a copy that draws nothing is the array's first, and the rest of its
    // copies draw nothing either, so the loop is found and said at once, and the line after it
    // drawn, within a small budget.
    for (bool line : {false, true}) {
        Writer a;
        a.section("BLOCKS").block("A");
        if (line) a.line({0, 0}, {1, 0});
        a.insert("B", {.at = {0, 0}, .columns = 32767, .rows = 32767, .columnSpacing = 1});
        a.endblk().block("B").insert("A", {.at = {0, 0}, .columns = 32767, .rows = 32767});
        a.endblk().endsec();
        dxf::Drawing arrays;
        ASSERT_EQ(dxf::read(entities(
                                [](Writer& e) {
                                    e.insert("A", {{0, 0}}).line({5, 5}, {6, 6});
                                },
                                a),
                            arrays),
                  dxf::ReadEnd::Read);
        Recorded through;
        dxf::WalkOptions small;
        small.budget = 1'000'000;
        const dxf::WalkNotes n = dxf::walk(arrays, through, small);
        EXPECT_EQ(n.end, dxf::WalkEnd::Whole) << line;
        EXPECT_TRUE(n.selfPlacing) << line;
        EXPECT_EQ(through.lines.size(), line ? 2u : 1u) << line;
    }
    dxf::Drawing d;
    ASSERT_EQ(dxf::read(entities(
                            [](Writer& e) {
                                e.insert("L19", {{0, 0}});
                            },
                            w),
                        d),
              dxf::ReadEnd::Read);
    struct Count : dxf::ShapeSink {
        long n = 0;
        void line(Vec3, Vec3) override { ++n; }
        void curve(Vec3, Vec3, Vec3, double, double) override {}
        bool element() override { return true; }
    } count;
    // Each entity read, each placement and each line takes its work: some 150 units a line
    // here, at least 8.
    dxf::WalkOptions o;
    o.budget = 1'000'000;
    const dxf::WalkNotes big = dxf::walk(d, count, o);
    EXPECT_EQ(big.end, dxf::WalkEnd::TooLarge);
    EXPECT_GT(count.n, 5'000);
    EXPECT_LE(count.n, 125'000);
    EXPECT_LE(big.spent, o.budget + 100);  // ended within one step of it
    // One polyline of a thousand segments placed in a thousand by a thousand array: the
    // segments take the budget too.
    Writer l;
    l.section("BLOCKS").block("LONG").entity("LWPOLYLINE").integer(70, 0);
    for (int i = 0; i <= 1000; ++i) l.real(10, i).real(20, i % 2);
    l.endblk().endsec().section("ENTITIES");
    l.insert("LONG", {.at = {0, 0}, .columns = 1000, .rows = 1000, .columnSpacing = 1});
    l.endsec().eof();
    dxf::Drawing long_;
    ASSERT_EQ(dxf::read(l.ascii(), long_), dxf::ReadEnd::Read);
    count.n = 0;
    EXPECT_EQ(dxf::walk(long_, count, o).end, dxf::WalkEnd::TooLarge);
    EXPECT_LE(count.n, 125'000);
}

TEST(DxfReaderCommon, TheBinaryFormAndLineEndsReadAlike) {
    Writer w;
    w.header({{"$ACADVER", "AC1015"}});
    w.section("BLOCKS").block("A").circle({0, 0}, 2).endblk().endsec();
    w.section("ENTITIES");
    w.entity("LWPOLYLINE").integer(90, 2).integer(70, 0).real(10, 0).real(20, 0).real(42, -0.5);
    w.real(10, 4).real(20, 0);
    w.insert("A", {.at = {3, 3}, .sx = 2, .sy = 2});
    w.line({0, 0}, {7, 7});
    w.endsec().eof();
    const Recorded ascii = walk(w.ascii());
    ASSERT_EQ(ascii.lines.size(), 1u);
    ASSERT_EQ(ascii.curves.size(), 2u);
    for (const std::string& form : {w.binary(), w.ascii("\n"), w.ascii("\r")}) {
        const Recorded r = walk(form);
        ASSERT_EQ(r.lines.size(), 1u);
        ASSERT_EQ(r.curves.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            near(r.curves[i].at(0.3), ascii.curves[i].at(0.3), "curve");
            EXPECT_DOUBLE_EQ(r.curves[i].sweep, ascii.curves[i].sweep);
        }
        near(r.lines[0].second, {7, 7, 0}, "line");
    }
    near(ascii.curves[1].u, {4, 0, 0}, "the circle scaled by 2");
    EXPECT_LT(ascii.curves[0].sweep, 0);  // a negative bulge turns the other way
    // Cut anywhere, the binary form reads what it can without a fault.
    const std::string b = w.binary();
    for (size_t n = 0; n < b.size(); n += 7) {
        dxf::Drawing d;
        dxf::read(b.substr(0, n), d);
    }
    dxf::Drawing none;
    EXPECT_EQ(dxf::read("hello\nworld\n", none), dxf::ReadEnd::NotDxf);
}

// Binary files hold pairs of every range the format defines, and a reader that does not know a
// range cannot step over its values: an MTEXT with columns (its embedded object after 101), the
// application groups of 102, handles, lineweights, colours, a binary chunk, 64-bit integers,
// booleans, extended data, and a code no range defines (a text, as the format's other codes).
TEST(DxfReaderCommon, BinaryFilesAreReadToTheirEndWhateverTheirGroupCodes) {
    Writer w;
    w.header({{"$ACADVER", "AC1032"}});
    w.section("ENTITIES").line({0, 0}, {1, 0});
    w.entity("MTEXT").point(10, {0, 0}).real(40, 2.5).pair(1, "columns");
    w.pair(101, "Embedded Object").integer(70, 1).point(10, {1, 0}).integer(171, 2).real(44, 3);
    w.integer(72, 1).integer(73, 2).real(46, 5);
    w.entity("LINE").pair(5, "2F").pair(102, "{ACAD_REACTORS").pair(330, "1F").pair(102, "}");
    w.pair(100, "AcDbEntity").integer(370, -1).integer(420, 0xFF00).integer(160, 1 << 30);
    w.integer(290, 1).pair(310, std::string("\x00\x01\x02", 3)).real(460, 0.5);
    w.pair(480, "1A").pair(999, "a comment").pair(1200, "no range").point(10, {0, 1});
    w.point(11, {1, 1}).pair(1001, "APP").pair(1000, "x").pair(1004, "\x05\x06");
    w.integer(1070, 3).integer(1071, 7).real(1040, 2);
    w.line({0, 2}, {1, 2});
    w.endsec().eof();
    for (const std::string& form : {w.ascii(), w.binary()}) {
        dxf::Drawing d;
        ASSERT_EQ(dxf::read(form, d), dxf::ReadEnd::Read);
        EXPECT_FALSE(d.endedEarly);
        const Recorded r = walk(form);
        ASSERT_EQ(r.lines.size(), 3u);
        near(r.lines[1].first, {0, 1, 0}, "the line with pairs of every range");
        near(r.lines[2].second, {1, 2, 0}, "the line after them");
    }
    // A file that ends inside a section says that it did; one cut between the sections does
    // not.
    const std::string b = w.binary();
    dxf::Drawing cut, ascii;
    dxf::read(b.substr(0, b.size() - 30), cut);
    EXPECT_TRUE(cut.endedEarly);
    const std::string a = w.ascii();
    dxf::read(a.substr(0, a.find("ENTITIES") + 20), ascii);
    EXPECT_TRUE(ascii.endedEarly);
    Writer h;
    h.header({{"$ACADVER", "AC1032"}});
    dxf::Drawing header;
    dxf::read(h.ascii(), header);
    EXPECT_FALSE(header.endedEarly);
}

namespace {

// An L-shaped wall as an MLINE of scale 120 from (0, 0) to (1000, 0) to (1000, 1000), as
// AutoCAD writes it: each vertex with its segment's direction and its miter, and for each of
// the style's two elements the distance along the miter (when `parameters`); the style WALL in
// the OBJECTS section, its elements at ±0.5, with start and end lines (when `style`).
std::string lWall(bool parameters, bool style) {
    const double h = std::sqrt(0.5);
    Writer w;
    w.section("ENTITIES").entity("MLINE").pair(5, "2A").pair(100, "AcDbMline").pair(2, "WALL");
    w.pair(340, "18").real(40, 120).integer(70, 1).integer(71, 1).integer(72, 3).integer(73, 2);
    w.point(10, {0, 0}).point(210, {0, 0, 1});
    const struct {
        Point at, direction, miter;
        double along;
    } vertices[] = {{{0, 0}, {1, 0}, {0, 1}, 60},
                    {{1000, 0}, {0, 1}, {-h, h}, 60 / h},
                    {{1000, 1000}, {0, 1}, {-1, 0}, 60}};
    for (const auto& v : vertices) {
        w.point(11, v.at).point(12, v.direction).point(13, v.miter);
        for (double sign : {1, -1}) {
            if (parameters)
                w.integer(74, 2).real(41, sign * v.along).real(41, 0).integer(75, 0);
            else
                w.integer(74, 0).integer(75, 0);
        }
    }
    w.endsec().section("OBJECTS");
    if (style) {
        w.pair(0, "MLINESTYLE").pair(5, "18").pair(100, "AcDbMlineStyle").pair(2, "WALL");
        w.integer(70, 16 | 256).pair(3, "").integer(62, 256).real(51, 90).real(52, 90);
        w.integer(71, 2).real(49, 0.5).integer(62, 256).pair(6, "BYLAYER");
        w.real(49, -0.5).integer(62, 256).pair(6, "BYLAYER");
    }
    w.endsec().eof();
    return w.ascii();
}

bool hasLine(const Recorded& r, Vec3 a, Vec3 b) {
    auto same = [](Vec3 p, Vec3 q) { return std::hypot(p.x - q.x, p.y - q.y) < 1e-6; };
    for (const auto& [p, q] : r.lines)
        if ((same(p, a) && same(q, b)) || (same(p, b) && same(q, a))) return true;
    return false;
}

}  // namespace

// Each element line at its offset along the vertices, moved along the miters the entity
// stores; the caps its style draws. Without parameters the style's offsets, scaled, give the
// same lines; without its style it is drawn as the standard two lines, with no caps.
TEST(DxfReaderCommon, MultilinesAlongTheirMitersWithTheirStyle) {
    for (bool parameters : {true, false})
        for (bool style : {true, false}) {
            SCOPED_TRACE(std::string(parameters ? "parameters" : "offsets") +
                         (style ? ", styled" : ", no style"));
            const Recorded r = walk(lWall(parameters, style));
            EXPECT_TRUE(hasLine(r, {0, 60}, {940, 60}));  // the inner element, mitred
            EXPECT_TRUE(hasLine(r, {940, 60}, {940, 1000}));
            EXPECT_TRUE(hasLine(r, {0, -60}, {1060, -60}));  // the outer one
            EXPECT_TRUE(hasLine(r, {1060, -60}, {1060, 1000}));
            EXPECT_EQ(hasLine(r, {0, 60}, {0, -60}), style);  // the start line
            EXPECT_EQ(hasLine(r, {940, 1000}, {1060, 1000}), style);
            EXPECT_EQ(r.lines.size(), style ? 6u : 4u);
            EXPECT_EQ(r.elements, 1);
        }
    // A style that lists no elements: the entity's own parameters still place its lines.
    std::string bare = lWall(true, true);
    bare.replace(bare.find("71\r\n2\r\n49"), 7, "71\r\n0\r\n");
    for (const char* element : {"49\r\n0.5\r\n", "49\r\n-0.5\r\n"})
        bare.erase(bare.find(element), std::string(element).size());
    const Recorded r = walk(bare);
    EXPECT_TRUE(hasLine(r, {0, 60}, {940, 60}));
    EXPECT_TRUE(hasLine(r, {1060, -60}, {1060, 1000}));
}

// A MESH as its faces' edges and its faces (one of five corners a fan of triangles); XLINE and
// RAY to the sink as endless lines; a LEADER as its line; the arc and large radial dimensions
// from their blocks; R10's 3DLINE as a line.
TEST(DxfReaderCommon, MeshesConstructionLinesLeadersAndDimensions) {
    Writer w;
    w.section("BLOCKS").block("*D2").line({0, 0}, {0, 5}).endblk();
    w.block("*D3").line({0, 0}, {5, 5}).endblk().endsec();
    w.section("ENTITIES").entity("MESH").pair(100, "AcDbSubDMesh").integer(71, 2).integer(72, 0);
    w.integer(91, 0).integer(92, 6);
    for (Point p :
         {Point{0, 0}, Point{10, 0}, Point{10, 10}, Point{0, 10}, Point{5, 15}, Point{0, 0, 10}})
        w.point(10, p);
    // A square, a triangle on it, and the square with its roof as one face of five corners.
    const int list[] = {4, 0, 1, 2, 3, 3, 0, 1, 5, 5, 0, 1, 2, 4, 3};
    w.integer(93, int(std::size(list)));
    for (int v : list) w.integer(90, v);
    w.integer(94, 1).integer(90, 0).integer(90, 1).integer(95, 0).integer(90, 0);
    w.entity("XLINE").point(10, {1, 2}).point(11, {1, 0});
    w.entity("RAY").point(10, {3, 4}).point(11, {0, -1});
    w.entity("LEADER").integer(71, 0).integer(72, 0).integer(76, 3);
    for (Point p : {Point{0, 0}, Point{5, 5}, Point{10, 5}}) w.point(10, p);
    w.entity("ARC_DIMENSION").pair(2, "*D2").entity("LARGE_RADIAL_DIMENSION").pair(2, "*D3");
    w.entity("3DLINE").point(10, {0, 0, 1}).point(11, {7, 7, 1});
    w.endsec().eof();
    struct Endless : Recorded {
        std::vector<std::pair<Vec3, bool>> lines;
        void endless(Vec3 base, Vec3, bool both) override { lines.push_back({base, both}); }
    };
    dxf::Drawing d;
    ASSERT_EQ(dxf::read(w.ascii(), d), dxf::ReadEnd::Read);
    Endless r;
    dxf::walk(d, r);
    // The mesh: 4 + 3 + 5 edges; the leader 2; the dimensions 1 each; the 3DLINE 1.
    ASSERT_EQ(r.Recorded::lines.size(), 12u + 2 + 1 + 1 + 1);
    ASSERT_EQ(r.faces.size(), 1u + 1 + 3);
    near(r.faces[1][3], {0, 0, 10}, "a triangle's fourth corner is its third");
    near(r.faces[4][2], {0, 10, 0}, "the fan's last triangle");
    near(r.Recorded::lines[12].second, {5, 5, 0}, "the leader");
    near(r.Recorded::lines[15].second, {5, 5, 0}, "the large radial dimension's block");
    near(r.Recorded::lines[16].second, {7, 7, 1}, "the 3DLINE");
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_TRUE(r.lines[0].second);
    EXPECT_FALSE(r.lines[1].second);
    near(r.lines[1].first, {3, 4, 0}, "the ray's start");
    EXPECT_EQ(r.elements, 7);
}

// A LEADER's arrowhead, straight or along a spline: the closed arrow at its first vertex,
// pointing back along the first segment, $DIMASZ × $DIMSCALE long and a third of that wide,
// placed with the leader; none when the leader has none (71 = 0).
TEST(DxfReaderCommon, LeadersHaveTheirArrowheads) {
    for (int path : {0, 1})
        for (int arrow : {1, 0}) {
            Writer w;
            w.header({}).section("HEADER").pair(9, "$DIMASZ").real(40, 2.5);
            w.pair(9, "$DIMSCALE").real(40, 100).endsec();
            w.section("BLOCKS").block("L").entity("LEADER").pair(3, "Standard");
            w.integer(71, arrow).integer(72, path).integer(76, 3);
            for (Point p : {Point{0, 0}, Point{1000, 0}, Point{2000, 1000}}) w.point(10, p);
            w.endblk().endsec();
            const Recorded r = walk(entities(
                [](Writer& e) {
                    e.insert("L", {.at = {50, 60}, .rotation = 90});
                },
                w));
            const std::string what =
                "path " + std::to_string(path) + ", arrow " + std::to_string(arrow);
            EXPECT_EQ(r.elements, 1) << what;
            // The arrow's three sides come first; placed: the tip at (50, 60), the first segment
            // running up from it.
            ASSERT_GT(r.lines.size(), 3u * arrow + 1) << what;
            if (path == 0) {
                EXPECT_EQ(r.lines.size(), 3u * arrow + 2) << what;
            }
            if (!arrow) {
                near(r.lines[0].first, {50, 60, 0}, "the path from the first vertex");
                continue;
            }
            near(r.lines[0].first, {50, 60, 0}, "the tip");
            near(r.lines[0].second, {50 - 250.0 / 6, 60 + 250, 0}, "one back corner");
            near(r.lines[1].second, {50 + 250.0 / 6, 60 + 250, 0}, "the other back corner");
            near(r.lines[2].second, {50, 60, 0}, "closed at the tip");
            near(r.lines[3].first, {50, 60, 0}, "the path from the tip");
        }
}

// An element reaching no finite place, or beyond any drawing's, is left out and noted; the
// finite ones are drawn.
TEST(DxfReaderCommon, ElementsBeyondAnyPlaceAreLeftOut) {
    Writer w;
    w.section("ENTITIES").line({0, 0}, {10, 10}).line({-1e308, 0}, {1e308, 1e308});
    w.circle({0, 0}, 1e300).line({1, 1}, {2, 2});
    w.endsec().eof();
    dxf::WalkNotes notes;
    const Recorded r = walk(w.ascii(), &notes);
    EXPECT_TRUE(notes.leftOut);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_TRUE(r.curves.empty());
    EXPECT_EQ(r.elements, 2);
}

// The stored form of a drawing takes less room than twice its text, whatever the file holds:
// one LWPOLYLINE of one-digit vertices, bare entities, binary integers, lines as a plan holds
// them; and names, which the tables keep up to their bound (65 536 layers, some 8 MB more).
TEST(DxfReaderCommon, TheDrawingHoldsLessThanTwiceTheFile) {
    std::string bare = "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < 20'000; ++i) bare += i % 2 ? "0\nLINE\n" : "0\nARC\n";
    Writer ints;
    ints.section("ENTITIES");
    for (int i = 0; i < 20'000; ++i)
        ints.entity("3DFACE", "0").integer(70, 1).integer(62, 3).integer(67, 0);
    ints.endsec().eof();
    Writer names;
    names.section("ENTITIES");
    for (int i = 0; i < 20'000; ++i) names.line({}, {}, std::to_string(i));
    names.endsec().eof();
    std::string plan = "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < 20'000; ++i)
        plan += "0\nLINE\n8\nWALL\n10\n" + std::to_string(i) + "\n20\n0\n11\n5\n21\n9\n";
    const struct {
        const char* what;
        std::string file;
        size_t tables = 0;
    } cases[] = {{"vertices",
                  [] {
                      std::string v = "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n";
                      for (int i = 0; i < 50'000; ++i)
                          v += "10\n" + std::to_string(i % 10) + "\n20\n" +
                               std::to_string(i / 10 % 10) + "\n";
                      return v + "0\nENDSEC\n0\nEOF\n";
                  }()},
                 {"bare entities", bare},
                 {"binary integers", ints.binary()},
                 {"layer names", names.ascii("\n"), 65536 * 128},
                 {"a plan's lines", plan}};
    for (const auto& c : cases) {
        dxf::Drawing d;
        dxf::read(c.file, d);
        EXPECT_FALSE(d.modelSpace.empty()) << c.what;
        EXPECT_LE(d.heldBytes(), 2 * c.file.size() + c.tables) << c.what;
    }
}
