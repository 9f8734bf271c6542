// The face model reader: counts and extents whatever the line ends or the form, a real R2000
// file, models placed as blocks, unplaced blocks, polyface and polygon meshes, the face count's
// bound, hostile values and the stop; and the drawing pass's faces and colours.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "common/files.h"
#include "panels/face_model_reader.h"
#include "support/dxf_writer.h"

using namespace brak;
using dxftest::Point;
using dxftest::Writer;

namespace {

// A DXF text of groups (code, value) in an ENTITIES section, with the given line end.
using Groups = std::vector<std::pair<int, std::string>>;
std::string dxfText(const Groups& groups, const char* eol = "\n", const Groups& before = {}) {
    std::string out;
    auto add = [&](int code, const std::string& value) {
        out += std::to_string(code) + eol + value + eol;
    };
    for (const auto& [code, value] : before) add(code, value);
    add(0, "SECTION"), add(2, "ENTITIES");
    for (const auto& [code, value] : groups) add(code, value);
    add(0, "ENDSEC"), add(0, "EOF");
    return out;
}

Groups face(std::array<double, 12> c, const std::string& layer = "0",
            std::vector<std::pair<int, std::string>> extra = {}) {
    Groups g{{0, "3DFACE"}, {8, layer}};
    g.insert(g.end(), extra.begin(), extra.end());
    for (int k = 0; k < 4; ++k)
        for (int axis = 0; axis < 3; ++axis) {
            std::ostringstream v;
            v << c[size_t(k * 3 + axis)];
            g.push_back({10 * (axis + 1) + k, v.str()});
        }
    return g;
}

Groups operator+(Groups a, const Groups& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The two faces of a box corner: a floor 1000 × 500 and a wall 2000 high.
Groups twoFaces() {
    return face({0, 0, 0, 1000, 0, 0, 1000, 500, 0, 0, 500, 0}) +
           face({0, 0, 0, 0, 0, 2000, 1000, 0, 2000, 1000, 0, 0});
}

FaceModelScan scan(const std::string& text, FaceScanEnd* end = nullptr) {
    dxf::Drawing d;
    readFaceModelFile(text, d);
    FaceModelScan s;
    FaceScanEnd e = scanFaceModel(d, s);
    if (end) *end = e;
    return s;
}

std::vector<ModelFace> faces(const std::string& text) {
    dxf::Drawing d;
    readFaceModelFile(text, d);
    std::vector<ModelFace> out;
    EXPECT_TRUE(drawFaceModel(d, [&](const ModelFace& f) { out.push_back(f); }));
    return out;
}

void expectExtents(const FaceModelScan& s, std::array<float, 3> lo, std::array<float, 3> hi) {
    for (size_t a = 0; a < 3; ++a) {
        EXPECT_TRUE(s.seen[a]) << a;
        EXPECT_FLOAT_EQ(s.min[a], lo[a]) << a;
        EXPECT_FLOAT_EQ(s.max[a], hi[a]) << a;
    }
}

// A unit cube's nine faces (its six sides, one of them in four pieces) in a block "CUBE".
Writer& cubeBlock(Writer& w) {
    w.section("BLOCKS").block("CUBE");
    w.face({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    w.face({0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1});
    w.face({0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1});
    w.face({0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1});
    w.face({0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1});
    for (double y : {0.0, 0.25, 0.5, 0.75})
        w.face({1, y, 0}, {1, y + 0.25, 0}, {1, y + 0.25, 1}, {1, y, 1});
    return w.endblk().endsec();
}

}  // namespace

TEST(FaceModelReader, TwoFacesWhateverTheLineEndsOrTheForm) {
    for (const char* eol : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(int(eol[0]) + int(eol[1]));
        FaceScanEnd end{};
        const FaceModelScan s = scan(dxfText(twoFaces(), eol), &end);
        EXPECT_EQ(end, FaceScanEnd::Done);
        EXPECT_EQ(s.faceCount, 2);
        expectExtents(s, {0, 0, 0}, {1000, 500, 2000});
    }
    Writer w;
    w.section("ENTITIES").face({0, 0, 0}, {1000, 0, 0}, {1000, 500, 0}, {0, 500, 0});
    w.face({0, 0, 0}, {0, 0, 2000}, {1000, 0, 2000}, {1000, 0, 0}).endsec().eof();
    const FaceModelScan b = scan(w.binary());
    EXPECT_EQ(b.faceCount, 2);
    expectExtents(b, {0, 0, 0}, {1000, 500, 2000});
}

TEST(FaceModelReader, RealR2000FileWithHandlesAndLayouts) {
    // Handles, owners, subclass markers, a LINE after the faces and the layouts' limits in the
    // OBJECTS section: only the two faces count.
    const std::string text =
        vb::readWholeFile(std::string(SUITE_TEST_DATA) + "/panels/faces_r2000.dxf");
    const FaceModelScan s = scan(text);
    EXPECT_EQ(s.faceCount, 2);
    expectExtents(s, {0, 0, 0}, {1000, 500, 2000});
    const std::vector<ModelFace> f = faces(text);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].colour, (Rgb{0, 255, 0}));  // layer WALL, colour 3
    EXPECT_EQ(f[1].colour, (Rgb{255, 0, 0}));  // its own colour 1
}

TEST(FaceModelReader, CountingAndExtentRules) {
    struct Case {
        const char* what;
        Groups groups;
        int faces;
        std::array<float, 3> lo, hi;
    };
    const Case cases[] = {
        {"extents start from the first face",
         face({10000, 5, 5, 12000, 5, 5, 12000, 6, 5, 10000, 6, 5}),
         1,
         {10000, 5, 5},
         {12000, 6, 5}},
        {"a LINE after a face is no face",
         twoFaces() + Groups{{0, "LINE"}, {10, "-5000"}, {20, "0"}, {30, "0"}, {11, "9000"}},
         2,
         {0, 0, 0},
         {1000, 500, 2000}},
        {"value lines that look like codes",
         face({0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3}, "2F") +
             face({0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3}, "1"),
         2,
         {0, 0, 0},
         {3, 3, 3}},
        {"handles and subclass markers",
         face({0, 0, 0, 4, 4, 4, 0, 0, 0, 0, 0, 0}, "0",
              {{5, "30"}, {330, "1F"}, {100, "AcDbFace"}}),
         1,
         {0, 0, 0},
         {4, 4, 4}},
        {"a face with a value no Single holds is left out",
         Groups{{0, "3DFACE"}, {10, "1E+400"}, {20, "1E+39"}, {30, "-7"}, {11, "3"}} +
             face({1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}),
         1,
         {1, 2, 3},
         {1, 2, 3}},
        {"missing corners take the format's defaults: 0, and the third for the fourth",
         Groups{{0, "3DFACE"}, {10, "5"}, {21, "4"}, {32, "9"}},
         1,
         {0, 0, 0},
         {5, 4, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FaceModelScan s = scan(dxfText(c.groups, "\r\n"));
        EXPECT_EQ(s.faceCount, c.faces);
        expectExtents(s, c.lo, c.hi);
    }
    // No face, and a file that is no DXF.
    const FaceModelScan none = scan(dxfText(Groups{{0, "LINE"}, {10, "1"}}));
    EXPECT_EQ(none.faceCount, 0);
    EXPECT_FALSE(none.seen[0]);
    EXPECT_EQ(scan("").faceCount, 0);
    EXPECT_EQ(scan("3DFACE\n10\n1\n").faceCount, 0);
}

// A model inserted twice as a block (once moved, scaled by 0.5 and turned) has its faces twice,
// each at its placement; a block defined and never placed adds nothing; polyface and polygon
// meshes give their faces.
TEST(FaceModelReader, BlocksAndMeshes) {
    Writer w;
    cubeBlock(w).section("ENTITIES");
    w.insert("CUBE", {{0, 0, 0}});
    w.insert("CUBE", {.at = {10, 0, 0}, .sx = 0.5, .sy = 0.5, .rotation = 90});
    w.endsec().eof();
    const FaceModelScan placed = scan(w.ascii());
    EXPECT_EQ(placed.faceCount, 18);
    expectExtents(placed, {0, 0, 0}, {10, 1, 1});
    const std::vector<ModelFace> f = faces(w.ascii());
    ASSERT_EQ(f.size(), 18u);
    EXPECT_FLOAT_EQ(f[9].x[1], 10);    // (1, 0, 0) halved and turned a quarter: (0, 0.5)
    EXPECT_FLOAT_EQ(f[9].y[1], 0.5f);  // from the placement at (10, 0)

    Writer unplaced;
    cubeBlock(unplaced).section("ENTITIES");
    unplaced.face({5, 5, 5}, {6, 5, 5}, {6, 6, 5}, {5, 6, 5}).endsec().eof();
    const FaceModelScan one = scan(unplaced.ascii());
    EXPECT_EQ(one.faceCount, 1);
    expectExtents(one, {5, 5, 5}, {6, 6, 5});  // not pulled to the block's 0, 0, 0

    Writer mesh;
    mesh.section("ENTITIES");
    mesh.entity("POLYLINE").integer(66, 1).point(10, {}).integer(70, 64).integer(71, 4);
    for (Point p : {Point{0, 0, 0}, Point{2, 0, 0}, Point{2, 2, 0}, Point{0, 2, 3}})
        mesh.entity("VERTEX").point(10, p).integer(70, 192);
    mesh.entity("VERTEX").point(10, {}).integer(70, 128).integer(71, 1).integer(72, 2);
    mesh.integer(73, 3).integer(74, -4);
    mesh.entity("VERTEX").point(10, {}).integer(70, 128).integer(71, 1).integer(72, 3);
    mesh.integer(73, 4);
    mesh.entity("SEQEND");
    mesh.entity("POLYLINE").integer(66, 1).point(10, {}).integer(70, 16).integer(71, 2);
    mesh.integer(72, 2);
    for (Point p : {Point{0, 0, 5}, Point{0, 1, 5}, Point{1, 0, 6}, Point{1, 1, 6}})
        mesh.entity("VERTEX").point(10, p).integer(70, 64);
    mesh.entity("SEQEND").endsec().eof();
    const FaceModelScan m = scan(mesh.ascii());
    EXPECT_EQ(m.faceCount, 3);
    expectExtents(m, {0, 0, 0}, {2, 2, 6});
    const std::vector<ModelFace> mf = faces(mesh.ascii());
    ASSERT_EQ(mf.size(), 3u);
    EXPECT_EQ(mf[1].z, (std::array<double, 4>{0, 0, 3, 3}));  // a triangle: corner 4 is 3
}

TEST(FaceModelReader, AtMost32767Faces) {
    for (int n : {32767, 32768}) {
        std::string text = "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
        for (int i = 0; i < n; ++i)
            text += "0\r\n3DFACE\r\n10\r\n" + std::to_string(i % 200 * 10) + "\r\n20\r\n" +
                    std::to_string(i / 200 * 10) + "\r\n30\r\n" + std::to_string(i % 7) + "\r\n";
        text += "0\r\nENDSEC\r\n0\r\nEOF\r\n";
        FaceScanEnd end{};
        const FaceModelScan s = scan(text, &end);
        EXPECT_EQ(end, n == 32767 ? FaceScanEnd::Done : FaceScanEnd::TooManyFaces) << n;
        EXPECT_EQ(s.faceCount, 32767) << n;
    }
}

TEST(FaceModelReader, StoppedBetweenFaces) {
    dxf::Drawing d;
    readFaceModelFile(dxfText(twoFaces()), d);
    FaceModelScan s;
    int asked = 0;
    vb::LongWork scanWork([&] { return ++asked < 2; });
    EXPECT_EQ(scanFaceModel(d, s, &scanWork), FaceScanEnd::Stopped);
    EXPECT_EQ(s.faceCount, 1);  // the second face not reached
    EXPECT_FLOAT_EQ(s.max[0], 1000);
    vb::LongWork drawingWork([] { return false; });
    EXPECT_FALSE(drawFaceModel(d, {}, &drawingWork));
}

TEST(FaceModelReader, FloorToHundredths) {
    EXPECT_FLOAT_EQ(floor2(12.345f), 12.34f);
    EXPECT_FLOAT_EQ(floor2(-0.001f), -0.01f);
    EXPECT_FLOAT_EQ(floor2(1000), 1000);
}

TEST(FaceModelDrawing, ColoursOfFaces) {
    const std::array<double, 12> c{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    struct Case {
        const char* what;
        Groups groups;
        std::vector<Rgb> colours;
    };
    const Rgb kDefault{230, 192, 128}, kGrey{128, 128, 128}, kBlack{0, 0, 0};
    const Groups wallLayer{{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"},
                           {0, "LAYER"},   {2, "WALL"},   {70, "0"},    {62, "3"},
                           {0, "ENDTAB"},  {0, "ENDSEC"}};
    const Case cases[] = {
        {"first face without colour, the next keeps it", face(c) + face(c), {kDefault, kDefault}},
        {"7 is grey, 8 black",
         face(c, "0", {{62, "7"}}) + face(c, "0", {{62, "8"}}),
         {kGrey, kBlack}},
        {"256, 0 and 9 are black",
         face(c, "0", {{62, "256"}}) + face(c, "0", {{62, "0"}}) + face(c, "0", {{62, "9"}}),
         {kBlack, kBlack, kBlack}},
        {"an own colour is kept for later faces",
         face(c, "0", {{62, "5"}}) + face(c),
         {Rgb{0, 0, 255}, Rgb{0, 0, 255}}},
        {"the table's colours",
         face(c, "0", {{62, "10"}}) + face(c, "0", {{62, "250"}}),
         {Rgb{255, 0, 0}, Rgb{0, 0, 0}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<Rgb> got;
        for (const ModelFace& f : faces(dxfText(k.groups))) got.push_back(f.colour);
        EXPECT_EQ(got, k.colours);
    }
    // The layer's colour, with groups between its name and colour, for the faces after it.
    std::vector<Rgb> layered;
    for (const ModelFace& f : faces(dxfText(face(c, "WALL") + face(c, "OTHER"), "\n", wallLayer)))
        layered.push_back(f.colour);
    EXPECT_EQ(layered, (std::vector<Rgb>{Rgb{0, 255, 0}, Rgb{0, 255, 0}}));
    EXPECT_EQ(dxfColourOf(11), (Rgb{255, 213, 234}));
    EXPECT_EQ(dxfColourOf(170), (Rgb{0, 0, 255}));
    EXPECT_EQ(dxfColourOf(255), (Rgb{233, 233, 233}));
}
