// Writes seed inputs for the DXF fuzz targets (fuzz_dxf, fuzz_face_model) with the tests' DXF
// writer (run by hand after the writer changes): make_dxf_seeds tests/data/fuzz/fuzz_dxf
#include <fstream>
#include <string>

#include "support/dxf_writer.h"

using dxftest::Point;
using dxftest::Writer;

namespace {

// Builds DXF drawings in memory and writes them into one folder as seed files. Each drawing is a
// chain of calls on a Writer in file order: blocks come before the entities that insert them, and
// an entity's group codes directly follow it. The same drawing is then saved in text and binary
// form, so that the encodings carry equal content.
void save(const std::string& folder, const std::string& name, const std::string& bytes) {
    std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
}

// Layers, a block placed in an array, mirrored and nested, polylines with bulges, an ellipse, a
// spline, a solid, faces and a polyface mesh.
Writer plan() {
    Writer w;
    w.header({{"$ACADVER", "AC1015"}, {"$DWGCODEPAGE", "ANSI_932"}});
    // In DXF a negative colour switches a layer off, and flag 1 freezes it; the last name is raw
    // bytes of the code page declared above.
    w.layers({{"WALL", 7}, {"OFF", -3}, {"FROZEN", 7, 1}, {"\x95\xc7", 2}});
    w.section("BLOCKS").block("DOOR", {1, 0}).line({1, 0}, {10, 0}).arc({1, 0}, 9, 0, 90);
    w.endblk();
    w.block("ROW").insert("DOOR", {.at = {0, 0}, .columns = 3, .columnSpacing = 20}).endblk();
    w.block("*D1").line({0, -1}, {10, -1}).endblk().endsec();
    w.section("ENTITIES");
    // ROW holds three doors 20 apart, so two rows of it give six, mirrored in x before the
    // rotation.
    w.insert("ROW", {.at = {0, 0}, .sx = -1, .rotation = 30, .rows = 2, .rowSpacing = 15});
    w.entity("LWPOLYLINE", "WALL").integer(90, 3).integer(70, 1);
    // A bulge belongs to the vertex before it: 0.5 bends the side from (0, 0) to (50, 0) into an
    // arc 12.5 high.
    w.real(10, 0).real(20, 0).real(42, 0.5).real(10, 50).real(20, 0).real(10, 50).real(20, 40);
    w.entity("POLYLINE").integer(66, 1).point(10, {}).integer(70, 8);
    for (Point p : {Point{0, 0, 0}, Point{5, 5, 5}}) w.entity("VERTEX").point(10, p);
    w.entity("SEQEND");
    w.entity("ELLIPSE").point(10, {30, 30}).point(11, {10, 5}).real(40, 0.4).real(41, 0.5);
    w.real(42, 4);
    // The counts must match the values below: 4 control points + degree 3 + 1 = 8 knots.
    w.entity("SPLINE").integer(70, 8).integer(71, 3).integer(72, 8).integer(73, 4);
    for (double k : {0, 0, 0, 0, 1, 1, 1, 1}) w.real(40, k);
    for (Point p : {Point{0, 0}, Point{0, 10}, Point{10, 10}, Point{10, 0}}) w.point(10, p);
    // SOLID corners run crosswise, the fourth opposite the first, so these make a full square.
    w.entity("SOLID").point(10, {0, 0}).point(11, {5, 0}).point(12, {0, 5}).point(13, {5, 5});
    w.face({0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 1}, 4);
    // The downward extrusion flips the x axis, so the centre lies at (-5, 5) in world coordinates.
    w.arc({5, 5}, 3, 10, 200).point(210, {0, 0, -1});
    w.line({0, 0}, {1, 1}, "OFF").line({0, 0}, {2, 1}, "FROZEN").line({0, 0}, {3, 1}, "\x95\xc7");
    w.line({0, 0}, {4, 1}).integer(67, 1);
    w.entity("DIMENSION").pair(2, "*D1");
    w.entity("POLYLINE").integer(66, 1).point(10, {}).integer(70, 64);
    for (Point p : {Point{0, 0, 0}, Point{1, 0, 0}, Point{1, 1, 0}})
        w.entity("VERTEX").point(10, p).integer(70, 192);
    // A face record indexes the vertices above from 1; the minus in -3 hides the edge starting at
    // vertex 3.
    w.entity("VERTEX").point(10, {}).integer(70, 128).integer(71, 1).integer(72, 2);
    w.integer(73, -3);
    w.entity("SEQEND").text({0, 0}, "居間");
    w.endsec().eof();
    return w;
}

// The kinds later writers add: an MLINE with its style, a MESH, XLINE and RAY, a LEADER, the
// arc and large radial dimensions, R10's 3DLINE, arcs of any sign, an MTEXT with its embedded
// object, and a header extent that holds none of it.
Writer newer() {
    Writer w;
    w.header({{"$ACADVER", "AC1032"}}, true, {0, 0}, {8.5, 11});
    w.section("BLOCKS").block("*D5").line({0, 0}, {0, 5}).endblk().endsec();
    w.section("ENTITIES").arc({100, 100}, 50, -90, 90).arc({100, 100}, 40, 160, -30);
    w.arc({100, 100}, 30, 92.06, 92.29);
    // Handle 18 names the MLINESTYLE that comes only later, in OBJECTS, so it cannot be resolved
    // while reading forward.
    w.entity("MLINE").pair(2, "WALL").pair(340, "18").real(40, 120).integer(70, 1);
    w.integer(71, 1).integer(72, 3).integer(73, 2).point(10, {0, 0});
    for (Point v : {Point{0, 0}, Point{1000, 0}, Point{1000, 1000}}) {
        w.point(11, v).point(12, {0, 1}).point(13, {-0.7071, 0.7071});
        // The offsets are the style's 0.5 and -0.5 times the scale of 120.
        for (double a : {60.0, -60.0}) w.integer(74, 2).real(41, a).real(41, 0).integer(75, 0);
    }
    w.entity("MESH").integer(71, 2).integer(92, 4);
    for (Point p : {Point{0, 0}, Point{10, 0}, Point{10, 10}, Point{0, 10, 5}}) w.point(10, p);
    // The face list has 5 entries: a corner count of 4, then indices from 0, unlike the polyface
    // mesh.
    w.integer(93, 5).integer(90, 4).integer(90, 0).integer(90, 1).integer(90, 2).integer(90, 3);
    w.entity("XLINE").point(10, {5, 5}).point(11, {0.6, 0.8});
    w.entity("RAY").point(10, {5, 5}).point(11, {-1, 0});
    w.entity("LEADER").integer(72, 1).integer(76, 3);
    for (Point p : {Point{0, 0}, Point{50, 50}, Point{90, 50}}) w.point(10, p);
    w.entity("ARC_DIMENSION").pair(2, "*D5").entity("LARGE_RADIAL_DIMENSION").pair(2, "*D5");
    w.entity("3DLINE").point(10, {0, 0, 1}).point(11, {7, 7, 1});
    w.entity("MTEXT").point(10, {0, 0}).pair(1, "a").pair(101, "Embedded Object");
    // These codes belong to the embedded object; this second point must not replace the text's own
    // at (0, 0).
    w.integer(70, 1).point(10, {1, 0}).integer(171, 2);
    w.face({0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 1});
    w.endsec().section("OBJECTS").pair(0, "MLINESTYLE").pair(5, "18").pair(2, "WALL");
    w.integer(70, 2 | 16 | 64 | 512).integer(71, 2).real(49, 0.5).real(49, -0.5);
    w.endsec().eof();
    return w;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string folder = argv[1];
    const Writer w = plan();
    save(folder, "writer-plan.dxf", w.ascii());
    save(folder, "writer-plan-lf.dxf", w.ascii("\n"));
    save(folder, "writer-plan-binary.dxf", w.binary());
    const Writer n = newer();
    save(folder, "writer-newer.dxf", n.ascii("\n"));
    save(folder, "writer-newer-binary.dxf", n.binary());
    Writer self;
    // SELF inserts itself, so expanding it ends only if the reader bounds the nesting.
    self.section("BLOCKS").block("SELF").line({0, 0}, {1, 0}).insert("SELF", {{1, 0}});
    self.endblk().endsec().section("ENTITIES").insert("SELF", {{0, 0}}).endsec().eof();
    save(folder, "writer-self-placing.dxf", self.ascii());
    return 0;
}
