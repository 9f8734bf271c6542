// The 3DFACE model reader: counts and extents over group pairs whatever the line ends, a real
// R2000 file, a large model, hostile values; and the drawing pass's faces and colours.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/files.h"
#include "panels/face_model_reader.h"

using namespace brak;

namespace {

// A DXF text of groups (code, value) with the given line end.
std::string dxf(const std::vector<std::pair<int, std::string>>& groups, const char* eol = "\n") {
    std::string out;
    for (const auto& [code, value] : groups) out += std::to_string(code) + eol + value + eol;
    return out;
}

using Groups = std::vector<std::pair<int, std::string>>;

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
    DxfBufferLines lines(text);
    FaceModelScan s;
    FaceScanEnd e = scanFaceModel(lines, s);
    if (end) *end = e;
    return s;
}

void expectExtents(const FaceModelScan& s, std::array<float, 3> lo, std::array<float, 3> hi) {
    for (size_t a = 0; a < 3; ++a) {
        EXPECT_TRUE(s.seen[a]) << a;
        EXPECT_FLOAT_EQ(s.min[a], lo[a]) << a;
        EXPECT_FLOAT_EQ(s.max[a], hi[a]) << a;
    }
}

}  // namespace

TEST(FaceModelReader, TwoFacesWhateverTheLineEnds) {
    for (const char* eol : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(int(eol[0]) + int(eol[1]));
        const std::string text = dxf(Groups{{0, "SECTION"}, {2, "ENTITIES"}} + twoFaces() +
                                         Groups{{0, "ENDSEC"}, {0, "EOF"}},
                                     eol);
        FaceScanEnd end{};
        const FaceModelScan s = scan(text, &end);
        EXPECT_EQ(end, FaceScanEnd::Done);
        EXPECT_EQ(s.faceCount, 2);
        expectExtents(s, {0, 0, 0}, {1000, 500, 2000});
    }
    // Without a line end after the last value, and with a first line past 256 characters.
    std::string text = dxf(twoFaces());
    text.pop_back();
    EXPECT_EQ(scan(text).faceCount, 2);
    EXPECT_EQ(scan(dxf(Groups{{999, std::string(400, 'c')}} + twoFaces())).faceCount, 2);
}

TEST(FaceModelReader, RealR2000FileWithHandlesAndLayouts) {
    // Handles, owners, subclass markers, a LINE after the faces and the layouts' limits in the
    // OBJECTS section: only the two faces count.
    const std::string text =
        vb::readWholeFile(std::string(SUITE_TEST_DATA) + "/panels/faces_r2000.dxf");
    const FaceModelScan s = scan(text);
    EXPECT_EQ(s.faceCount, 2);
    expectExtents(s, {0, 0, 0}, {1000, 500, 2000});
    int drawn = 0;
    DxfBufferLines lines(text);
    std::vector<Rgb> colours;
    EXPECT_TRUE(drawFaceModel(lines, [&](const ModelFace& f) {
        ++drawn;
        colours.push_back(f.colour);
    }));
    EXPECT_EQ(drawn, 2);
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0], (Rgb{0, 255, 0}));  // layer WALL, colour 3
    EXPECT_EQ(colours[1], (Rgb{255, 0, 0}));  // its own colour 1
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
        {"non-finite values are skipped",
         Groups{{0, "3DFACE"},
                {10, "1E+400"},
                {20, "1E+39"},
                {30, "-7"},
                {11, "3"},
                {21, "4"},
                {31, "nan"}},
         1,
         {3, 4, -7},
         {3, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FaceModelScan s = scan(dxf(c.groups, "\r\n"));
        EXPECT_EQ(s.faceCount, c.faces);
        expectExtents(s, c.lo, c.hi);
    }
    // No face, and a face-less file after its header.
    const FaceModelScan none =
        scan(dxf(Groups{{0, "SECTION"}, {2, "HEADER"}, {9, "$EXTMIN"}, {10, "0"}, {0, "EOF"}}));
    EXPECT_EQ(none.faceCount, 0);
    EXPECT_FALSE(none.seen[0]);
    EXPECT_EQ(scan("").faceCount, 0);
}

TEST(FaceModelReader, LargeModelPastSixteenBits) {
    // 40000 faces, each giving its first corner only: more than a 16-bit count holds.
    std::string text;
    constexpr int kFaces = 40000;
    for (int i = 0; i < kFaces; ++i)
        text += "0\r\n3DFACE\r\n10\r\n" + std::to_string(i % 200 * 10) + "\r\n20\r\n" +
                std::to_string(i / 200 * 10) + "\r\n30\r\n" + std::to_string(i % 7) + "\r\n";
    std::istringstream in(text);
    DxfStreamLines lines(in);
    FaceModelScan s;
    int polls = 0;
    EXPECT_EQ(scanFaceModel(
                  lines, s, [&] { return ++polls > 0; }, [](const FaceModelScan&) {}),
              FaceScanEnd::Done);
    EXPECT_EQ(s.faceCount, kFaces);
    EXPECT_EQ(polls, kFaces * 4);  // the window's events between every two pairs
    expectExtents(s, {0, 0, 0}, {1990, 1990, 6});
}

TEST(FaceModelReader, StoppedBetweenPairs) {
    const std::string text = dxf(twoFaces());
    DxfBufferLines lines(text);
    FaceModelScan s;
    int pairs = 0;
    EXPECT_EQ(scanFaceModel(lines, s, [&] { return ++pairs <= 16; }), FaceScanEnd::Stopped);
    EXPECT_EQ(s.faceCount, 1);  // the second face not reached
    EXPECT_FLOAT_EQ(s.max[0], 1000);
}

TEST(FaceModelReader, LongLinesAreCut) {
    std::string text = "0\n3DFACE\n10\n" + std::string(100000, '5') + "\n20\n1\n";
    DxfBufferLines lines(text);
    std::string line;
    std::vector<size_t> lengths;
    while (lines.next(line)) lengths.push_back(line.size());
    EXPECT_EQ(lengths, (std::vector<size_t>{1, 6, 2, kMaxDxfLine, 2, 1}));
    std::istringstream in(text);
    DxfStreamLines stream(in);
    FaceModelScan s;
    scanFaceModel(stream, s);
    EXPECT_EQ(s.faceCount, 1);
    EXPECT_FALSE(s.seen[0]);  // 2048 digits: no Single
    EXPECT_FLOAT_EQ(s.min[1], 1);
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
    const Groups wallLayer{{0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "WALL"},
                           {70, "0"},    {62, "3"},    {0, "ENDTAB"}};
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
        {"the layer's colour with groups between name and colour",
         wallLayer + face(c, "WALL") + face(c, "OTHER"),
         {Rgb{0, 255, 0}, Rgb{0, 255, 0}}},
        {"the table's colours",
         face(c, "0", {{62, "10"}}) + face(c, "0", {{62, "250"}}),
         {Rgb{255, 0, 0}, Rgb{0, 0, 0}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string text = dxf(k.groups);
        DxfBufferLines lines(text);
        std::vector<Rgb> got;
        drawFaceModel(lines, [&](const ModelFace& f) { got.push_back(f.colour); });
        EXPECT_EQ(got, k.colours);
    }
    EXPECT_EQ(dxfColourOf(11), (Rgb{255, 213, 234}));
    EXPECT_EQ(dxfColourOf(170), (Rgb{0, 0, 255}));
    EXPECT_EQ(dxfColourOf(255), (Rgb{233, 233, 233}));
}

TEST(FaceModelDrawing, CornersCarryOverAndTriangles) {
    const std::string text = dxf(face({0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0}) +
                                 Groups{{0, "3DFACE"}, {10, "5"}, {33, "9"}});
    DxfBufferLines lines(text);
    std::vector<ModelFace> faces;
    drawFaceModel(lines, [&](const ModelFace& f) { faces.push_back(f); });
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[1].x, (std::array<double, 4>{5, 1, 1, 1}));
    EXPECT_EQ(faces[1].z, (std::array<double, 4>{0, 0, 0, 9}));
}
