// The drawing import: the DXF and JW-CAD readers on fixtures built here from the files'
// offsets, into a recording sink; the preview surface; the work size and the merge.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "paint/drawing_import.h"
#include "paint_fixture.h"

using namespace painttest;

namespace {

struct Recording : DrawingSink {
    struct Map {
        double left, top, right, bottom;
        bool keep;
    };
    struct Arc {
        double cx, cy, r, ratio, start, end;
    };
    std::vector<Map> maps;
    std::vector<std::array<double, 4>> lines;
    std::vector<Arc> arcs;
    long count = 0;
    long stopAt = -1;

    bool mapping(double l, double t, double r, double b, bool keep) override {
        maps.push_back({l, t, r, b, keep});
        return l != r && t != b;
    }
    void line(double x1, double y1, double x2, double y2) override {
        lines.push_back({x1, y1, x2, y2});
    }
    void arc(double cx, double cy, double r, double ratio, double s, double e) override {
        arcs.push_back({cx, cy, r, ratio, s, e});
    }
    bool drawn(long n) override {
        count = n;
        return stopped();
    }
    bool poll() override { return stopped(); }
    bool stopped() const override { return stopAt >= 0 && count >= stopAt; }
};

// --- DXF ---

std::string pairs(std::initializer_list<std::pair<const char*, std::string>> list,
                  const char* end = "\r\n") {
    std::string out;
    for (const auto& [code, value] : list) out += std::string(code) + end + value + end;
    return out;
}

std::string dxfHeader(double x0, double y0, double x1, double y1) {
    return pairs({{"  0", "SECTION"},
                  {"  2", "HEADER"},
                  {"  9", "$EXTMIN"},
                  {" 10", std::to_string(x0)},
                  {" 20", std::to_string(y0)},
                  {" 30", "0.0"},
                  {"  9", "$EXTMAX"},
                  {" 10", std::to_string(x1)},
                  {" 20", std::to_string(y1)},
                  {"  9", "$LIMMIN"},
                  {" 10", "-5"},
                  {"  0", "ENDSEC"}});
}

std::string dxfLine(double x1, double y1, double x2, double y2, const char* name = "LINE") {
    return pairs({{"  0", name},
                  {"  8", "0"},
                  {" 10", std::to_string(x1)},
                  {" 20", std::to_string(y1)},
                  {" 11", std::to_string(x2)},
                  {" 21", std::to_string(y2)}});
}

std::string dxfArc(double cx, double cy, double r, double a0, double a1) {
    return pairs({{"  0", "ARC"},
                  {" 10", std::to_string(cx)},
                  {" 20", std::to_string(cy)},
                  {" 40", std::to_string(r)},
                  {" 50", std::to_string(a0)},
                  {" 51", std::to_string(a1)}});
}

std::string dxfEntities(const std::string& body) {
    return pairs({{"  0", "SECTION"}, {"  2", "ENTITIES"}}) + body +
           pairs({{"  0", "ENDSEC"}, {"  0", "EOF"}});
}

double rad(double degrees) {
    return double(float(float(degrees) / 180.0f * 3.14159f));
}

// --- JW-CAD files ---

struct Bytes {
    std::string d;
    explicit Bytes(size_t n) : d(n, '\0') {}
    template <class T>
    void put(size_t at, T v) {
        if (d.size() < at + sizeof(T)) d.resize(at + sizeof(T), '\0');
        std::memcpy(d.data() + at, &v, sizeof(T));
    }
    void text(size_t at, const std::string& t) {
        if (d.size() < at + t.size()) d.resize(at + t.size(), '\0');
        std::memcpy(d.data() + at, t.data(), t.size());
    }
};

// A DOS file with the header text, every selector shown, and the records appended.
Bytes jwc(const std::string& header, bool fEdition = false) {
    const size_t e = fEdition ? 32 : 0;
    Bytes b(2389 + e);
    if (fEdition) b.put<uint8_t>(22, 'f');
    b.text(200, header + std::string(200 - header.size(), ' '));
    for (size_t i = 0; i < 256; ++i) b.put<uint8_t>(2117 + e + i, 1);
    return b;
}

void jwcLine(Bytes& b, float x1, float y1, float x2, float y2, uint8_t selector = 0) {
    const size_t R = b.d.size();
    b.put(R, x1), b.put(R + 4, y1), b.put(R + 8, x2), b.put(R + 12, y2);
    b.put<uint8_t>(R + 18, selector);
    b.put<uint8_t>(R + 21, 0);
}

void jwcArc(Bytes& b, float cx, float cy, float r, int16_t flat, int32_t a1, int32_t a2,
            int32_t a3) {
    const size_t R = b.d.size();
    b.put(R, cx), b.put(R + 4, cy), b.put(R + 8, r), b.put(R + 12, flat);
    b.put(R + 14, a1), b.put(R + 18, a2), b.put(R + 22, a3);
    b.put<uint8_t>(R + 28, 0);
    b.put<uint8_t>(R + 31, 0);
}

// A Windows file: no memo, the sheet code, every layer shown but those in `hidden`.
Bytes jww(uint16_t sheet, std::vector<int> hidden = {}) {
    Bytes b(3000);
    b.put<uint8_t>(12, 0);
    b.put<uint16_t>(13, sheet);
    for (size_t g = 0; g < 16; ++g)
        for (size_t j = 0; j < 16; ++j) b.put<uint8_t>(49 + 148 * g + 8 * j, 1);
    for (int entry : hidden)
        b.put<uint8_t>(49 + 148 * size_t(entry / 16) + 8 * size_t(entry % 16), 0);
    return b;
}

// A class name at the end of the file; returns the base of its first record.
size_t jwwClass(Bytes& b, const std::string& name) {
    const size_t s = b.d.size();
    b.text(s, name + "\x01\x02");
    return s + name.size() + 2;
}

void jwwLine(Bytes& b, size_t B, double x1, double y1, double x2, double y2, uint16_t layer = 0,
             uint16_t group = 0) {
    b.put(B + 7, layer), b.put(B + 9, group);
    b.put(B + 13, x1), b.put(B + 21, y1), b.put(B + 29, x2), b.put(B + 37, y2);
    b.put<uint8_t>(B + 48, 0);
}

void jwwArc(Bytes& b, size_t B, double cx, double cy, double r, double start, double sweep,
            double tilt, double flat, int32_t whole) {
    b.put<uint16_t>(B + 7, 0), b.put<uint16_t>(B + 9, 0);
    b.put(B + 13, cx), b.put(B + 21, cy), b.put(B + 29, r), b.put(B + 37, start);
    b.put(B + 45, sweep), b.put(B + 53, tilt), b.put(B + 61, flat), b.put(B + 69, whole);
    b.put<uint8_t>(B + 76, 0);
}

}  // namespace

TEST(DxfReader, LinesCirclesAndArcsOfTheEntitiesSection) {
    const std::string file =
        dxfHeader(0, 0, 100, 70.7) + pairs({{"  0", "SECTION"}, {"  2", "BLOCKS"}}) +
        dxfLine(1, 1, 2, 2) + pairs({{"  0", "ENDSEC"}}) +
        dxfEntities(dxfLine(0, 0, 100, 70.7) +
                    pairs({{"  0", "CIRCLE"}, {" 10", "50"}, {" 20", "35"}, {" 40", "10"}}) +
                    dxfArc(0, 0, 5, 0, 90) + dxfArc(0, 0, 5, 30.5, 30.4) +
                    dxfArc(0, 0, 5, 350, 370) + dxfArc(0, 0, 5, -90, 0) +
                    dxfLine(0, 0, 1, 1, "line") + dxfLine(0, 0, 1, 1, "LINE ") +
                    pairs({{"  0", "INSERT"}, {" 10", "3"}}));
    Recording r;
    readDxf(file, r);
    ASSERT_EQ(r.maps.size(), 1u);
    EXPECT_TRUE(r.maps[0].keep);
    EXPECT_DOUBLE_EQ(r.maps[0].top, 70.7);
    EXPECT_DOUBLE_EQ(r.maps[0].right, 100);
    ASSERT_EQ(r.lines.size(), 1u);  // nothing from BLOCKS, lower case or a trailing blank
    EXPECT_DOUBLE_EQ(r.lines[0][3], 70.7);
    ASSERT_EQ(r.arcs.size(), 5u);
    EXPECT_DOUBLE_EQ(r.arcs[0].r, 10);
    EXPECT_EQ(r.arcs[0].start, r.arcs[0].end);  // a circle
    EXPECT_DOUBLE_EQ(r.arcs[1].start, 0);
    EXPECT_DOUBLE_EQ(r.arcs[1].end, rad(90));
    EXPECT_EQ(r.arcs[2].start, r.arcs[2].end);  // 30.5 and 30.4 are both 30 degrees
    EXPECT_DOUBLE_EQ(r.arcs[2].start, rad(30));
    EXPECT_DOUBLE_EQ(r.arcs[3].start, rad(350));
    EXPECT_DOUBLE_EQ(r.arcs[3].end, rad(10));
    EXPECT_LT(r.arcs[4].start, 0);  // drawn from 90 degrees with the line from the centre
    EXPECT_EQ(r.count, 6);
}

// A drawing as current CAD programs write it (AutoCAD 2010, made by python3-ezdxf with the script
// beside it): value lines "0" among the CLASSES section's pairs, an OBJECTS section after the
// entities. Every section is passed over whole, so the entities are all found.
TEST(DxfReader, AnR2010DrawingWithClassesAndObjects) {
    std::string file;
    {
        std::ifstream in(SUITE_TEST_DATA "/paint/r2010_drawing.dxf", std::ios::binary);
        ASSERT_TRUE(in) << "the fixture is missing";
        file.assign(std::istreambuf_iterator<char>(in), {});
    }
    Recording r;
    readDxf(file, r);
    ASSERT_EQ(r.maps.size(), 1u);
    EXPECT_DOUBLE_EQ(r.maps[0].left, 0);
    EXPECT_DOUBLE_EQ(r.maps[0].top, 7500);
    EXPECT_DOUBLE_EQ(r.maps[0].right, 8000);
    EXPECT_DOUBLE_EQ(r.maps[0].bottom, -600);
    ASSERT_EQ(r.lines.size(), 6u);  // the text is not drawn
    EXPECT_EQ(r.lines[4], (std::array<double, 4>{0, 5000, 4000, 7500}));
    ASSERT_EQ(r.arcs.size(), 4u);
    EXPECT_DOUBLE_EQ(r.arcs[0].r, 600);
    EXPECT_EQ(r.arcs[1].start, r.arcs[1].end);  // a circle
    EXPECT_DOUBLE_EQ(r.arcs[2].cx, 6000);
    EXPECT_DOUBLE_EQ(r.arcs[2].end, rad(180));
    EXPECT_DOUBLE_EQ(r.arcs[3].start, rad(270));
    EXPECT_EQ(r.count, 10);

    // The same written by hand: one class whose flags are "0" lines.
    Recording h;
    readDxf(dxfHeader(0, 0, 10, 10) +
                pairs({{"  0", "SECTION"},
                       {"  2", "CLASSES"},
                       {"  0", "CLASS"},
                       {"  1", "ACDBDICTIONARYWDFLT"},
                       {" 90", "0"},
                       {"280", "0"},
                       {"281", "0"},
                       {"  0", "ENDSEC"}}) +
                dxfEntities(dxfLine(0, 0, 10, 10)),
            h);
    EXPECT_EQ(h.lines.size(), 1u);
}

TEST(DxfReader, LineEndsStopsAndBrokenFiles) {
    const std::string body = dxfLine(0, 0, 10, 10);
    std::string many;
    for (int i = 0; i < 20; ++i) many += dxfLine(0, i, 10, i);
    for (const char* end : {"\n", "\r"}) {
        // The file with the other line end.
        std::string file = dxfHeader(0, 0, 10, 10) + dxfEntities(body);
        std::string out;
        for (size_t i = 0; i < file.size(); ++i) {
            if (file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n') {
                out += end;
                ++i;
            } else {
                out += file[i];
            }
        }
        Recording r;
        readDxf(out, r);
        EXPECT_EQ(r.lines.size(), 1u) << (end[0] == '\n' ? "LF" : "CR");
    }
    // A stop after the tenth element ends with exactly ten.
    Recording stop;
    stop.stopAt = 10;
    readDxf(dxfHeader(0, 0, 10, 20) + dxfEntities(many), stop);
    EXPECT_EQ(stop.lines.size(), 10u);
    // Cut inside the last entity: what is being collected is not drawn.
    const std::string whole = dxfHeader(0, 0, 10, 20) + dxfEntities(many);
    Recording cut;
    readDxf(whole.substr(0, whole.size() - 40), cut);
    EXPECT_EQ(cut.lines.size(), 19u);
    // No header, or an extent of no width: nothing.
    Recording none, flat;
    readDxf(dxfEntities(body), none);
    readDxf(dxfHeader(5, 0, 5, 10) + dxfEntities(body), flat);
    EXPECT_TRUE(none.lines.empty());
    EXPECT_TRUE(flat.lines.empty());
    // A group code far beyond any integer inside an entity is skipped like any unknown code.
    Recording huge;
    readDxf(dxfHeader(0, 0, 10, 10) +
                dxfEntities(pairs({{"  0", "LINE"}, {"1e28", "5"}, {"-1e300", "5"}}) + body),
            huge);
    EXPECT_EQ(huge.lines.size(), 2u);
    Recording empty;
    readDxf("", empty);
    readDxf(std::string(1000, '0'), empty);
    EXPECT_TRUE(empty.maps.empty());
}

TEST(ImportSurface, TheDxfExtentFillsThePreviewKeepingItsProportions) {
    ImportSurface s({1000, 707});
    readDxf(dxfHeader(0, 0, 100, 70.7) + dxfEntities(dxfLine(0, 0, 100, 70.7)), s);
    EXPECT_EQ(s.count, 1);
    EXPECT_EQ(s.image.pixel(0, 706) | 0xFF000000u, kBlack);  // bottom-left
    EXPECT_EQ(s.image.pixel(999, 0) | 0xFF000000u, kBlack);  // top-right
    // An extent twice as wide as high stays in proportion: a circle is round, centred.
    ImportSurface c({1000, 707});
    readDxf(
        dxfHeader(0, 0, 200, 100) +
            dxfEntities(pairs({{"  0", "CIRCLE"}, {" 10", "100"}, {" 20", "50"}, {" 40", "50"}})),
        c);
    int top = -1, bottom = -1, left = -1, right = -1;
    for (int y = 0; y < 707; ++y)
        for (int x = 0; x < 1000; ++x)
            if ((c.image.pixel(x, y) | 0xFF000000u) == kBlack) {
                if (top < 0) top = y;
                bottom = y;
                left = left < 0 ? x : std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_NEAR((right - left) - (bottom - top), 0, 2);
    EXPECT_NEAR(top + bottom, 706, 2);  // centred vertically
}

TEST(ImportSurface, ArcsRunCounterclockwiseAndNegativeEndsDrawTheirRadius) {
    ImportSurface s({201, 201});
    ASSERT_TRUE(s.mapping(-100, 100, 100, -100, false));
    s.arc(0, 0, 50, 1, 0, std::numbers::pi / 2);  // the upper right quarter
    EXPECT_EQ(s.image.pixel(100 + 35, 100 - 35) | 0xFF000000u, kBlack);
    EXPECT_EQ(s.image.pixel(100 - 35, 100 + 35) | 0xFF000000u, kWhite);
    ImportSurface r({201, 201});
    r.mapping(-100, 100, 100, -100, false);
    r.arc(0, 0, 50, 1, -std::numbers::pi / 2, std::numbers::pi);
    EXPECT_EQ(r.image.pixel(100, 100 - 25) | 0xFF000000u, kBlack);  // the line to 90 degrees
    EXPECT_EQ(r.image.pixel(100 - 50, 100) | 0xFF000000u, kBlack);  // 180 degrees
    // Values far beyond any surface and values that are not numbers are left out.
    r.line(0, 0, 1e300, 1);
    r.arc(0, 0, std::nan(""), 1, 0, 0);
    r.arc(0, 0, 1e200, 1, 0, 0);
    EXPECT_FALSE(r.mapping(1, 1, 1, 2, true));
}

TEST(JwcReader, HeaderCountsSheetsAndRecords) {
    Bytes b = jwc("3,1");
    jwcLine(b, 0, 0, 297, 210);
    jwcLine(b, 1, 1, 2, 2, 7);  // a selector of a hidden entry: passed over
    jwcLine(b, 5, 5, 6, 6);
    jwcArc(b, 100, 100, 10, 0, 0, 0, 90 * 65536);  // a1 = a2 = 0: a whole circle
    b.put<uint8_t>(2117 + 7, 0);
    Recording r;
    readJwc(b.d, r);
    ASSERT_EQ(r.maps.size(), 1u);
    EXPECT_DOUBLE_EQ(r.maps[0].right, 297);
    EXPECT_DOUBLE_EQ(r.maps[0].top, 210);
    EXPECT_FALSE(r.maps[0].keep);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_DOUBLE_EQ(r.lines[1][0], 5);  // the next record 22 bytes further
    ASSERT_EQ(r.arcs.size(), 1u);
    EXPECT_EQ(r.arcs[0].start, 0);
    EXPECT_EQ(r.arcs[0].end, 0);
    EXPECT_DOUBLE_EQ(r.arcs[0].ratio, 1);
    EXPECT_EQ(r.count, 3);

    const struct {
        std::string header;
        double width, height;
    } sheets[] = {{"0,0,,,,,,,,,,1", 841, 594},
                  {"0,0,,,,,,,,,,7", 297, 210},
                  {"0,0,,,,,,,,,,4,,,,,,,,,,,,,,,,,,,594", 594, 420},
                  {" 0 , 0 ", 297, 210}};
    for (const auto& s : sheets) {
        Recording m;
        readJwc(jwc(s.header).d, m);
        ASSERT_EQ(m.maps.size(), 1u) << s.header;
        EXPECT_DOUBLE_EQ(m.maps[0].right, s.width) << s.header;
        EXPECT_DOUBLE_EQ(m.maps[0].top, s.height) << s.header;
    }
}

TEST(JwcReader, TheFEditionArcsAndBrokenFiles) {
    Bytes b = jwc("1,3", true);
    EXPECT_EQ(b.d.size(), 2421u);  // the first line record moves 32 bytes
    jwcLine(b, 1, 2, 3, 4);
    jwcArc(b, 0, 0, 10, 5000, 90 * 65536, 180 * 65536, 0);  // k 1.5
    jwcArc(b, 0, 0, 10, 10000, 350 * 65536, 20 * 65536, 20 * 65536);
    jwcArc(b, 0, 0, 10, -10000, 1, 2, 3);  // no ratio: left out
    Recording r;
    readJwc(b.d, r);
    ASSERT_EQ(r.lines.size(), 1u);
    ASSERT_EQ(r.arcs.size(), 2u);
    EXPECT_NEAR(r.arcs[0].ratio, 1 / 1.5, 1e-6);
    EXPECT_DOUBLE_EQ(r.arcs[0].start, rad(90));
    EXPECT_DOUBLE_EQ(r.arcs[0].end, rad(180));
    EXPECT_DOUBLE_EQ(r.arcs[1].start, rad(10));  // 350 + 20 turned back to 10
    EXPECT_DOUBLE_EQ(r.arcs[1].end, rad(40));
    // A count beyond 16 bits reads no record of its kind or after it; a record cut by the end
    // of the file ends the reading; a short file draws nothing.
    Bytes big = jwc("40000,1");
    jwcLine(big, 1, 1, 2, 2);
    Recording none;
    readJwc(big.d, none);
    EXPECT_TRUE(none.lines.empty());
    Bytes cut = jwc("5");
    jwcLine(cut, 1, 1, 2, 2);
    jwcLine(cut, 3, 3, 4, 4);
    cut.d.resize(cut.d.size() - 5);
    Recording part;
    readJwc(cut.d, part);
    EXPECT_EQ(part.lines.size(), 1u);
    Recording tiny;
    readJwc("abc", tiny);
    EXPECT_TRUE(tiny.lines.empty());
}

TEST(JwwReader, ClassScanLinesArcsAndLayers) {
    Bytes b = jww(3, {5});
    size_t B = jwwClass(b, "CDataSen");
    jwwLine(b, B, -210, 148.5, 210, -148.5);
    jwwLine(b, B + 49, 1, 1, 2, 2, 5, 0);  // a hidden layer: passed over
    jwwLine(b, B + 98, 3, 3, 4, 4);
    const size_t end = B + 147;  // the next class name 2 bytes after this base
    b.d.resize(end + 2);
    size_t A = jwwClass(b, "CDataEnko");
    jwwArc(b, A, 0, 0, 10, 0, 0, 0, 1, 1);                            // whole-circle mark
    jwwArc(b, A + 77, 0, 0, 10, 0, std::numbers::pi / 2, 0, 0.5, 0);  // quarter, k 1.5
    jwwArc(b, A + 154, 0, 0, 10, -std::numbers::pi / 2, std::numbers::pi, 0, 1, 0);
    Recording r;
    readJww(b.d, r);
    ASSERT_EQ(r.maps.size(), 1u);
    EXPECT_DOUBLE_EQ(r.maps[0].left, -210);
    EXPECT_DOUBLE_EQ(r.maps[0].top, 148.5);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_DOUBLE_EQ(r.lines[1][0], 3);
    ASSERT_EQ(r.arcs.size(), 3u);
    EXPECT_EQ(r.arcs[0].start, 0);
    EXPECT_EQ(r.arcs[0].end, 0);
    EXPECT_DOUBLE_EQ(r.arcs[1].start, 0);
    EXPECT_DOUBLE_EQ(r.arcs[1].end, rad(90));
    EXPECT_NEAR(r.arcs[1].ratio, 1 / 1.5, 1e-9);
    EXPECT_DOUBLE_EQ(r.arcs[2].start, rad(270));
    EXPECT_DOUBLE_EQ(r.arcs[2].end, rad(90));
    EXPECT_EQ(r.count, 5);
}

TEST(JwwReader, ALayerBeyondTheTableEndsTheReading) {
    Bytes b = jww(0);
    size_t B = jwwClass(b, "CDataSen");
    jwwLine(b, B, 1, 1, 2, 2);
    jwwLine(b, B + 49, 1, 1, 2, 2, 0, 16);
    jwwLine(b, B + 98, 1, 1, 2, 2);
    Recording r;
    readJww(b.d, r);
    EXPECT_EQ(r.lines.size(), 1u);
    // Cut inside a record, or before the layer table: the reading ends quietly.
    Recording cut, tiny;
    readJww(b.d.substr(0, B + 30), cut);
    EXPECT_TRUE(cut.lines.empty());
    readJww(b.d.substr(0, 100), tiny);
    EXPECT_TRUE(tiny.maps.size() <= 1 && tiny.lines.empty());
    EXPECT_TRUE(isDosJwFile("A.JWC"));
    EXPECT_TRUE(isDosJwFile("a.jwc"));
    EXPECT_FALSE(isDosJwFile("a.Jwc"));
    EXPECT_FALSE(isDosJwFile("a.jww"));
}

TEST(ImportMerge, TheWorkSizeAndTheCentredDrawing) {
    EXPECT_EQ(importWorkSize({1000, 1000}), QSize(1000, 707));
    EXPECT_EQ(importWorkSize({2000, 1000}), QSize(1414, 1000));
    EXPECT_EQ(importWorkSize({1414, 1000}), QSize(1414, 1000));
    Canvas t(1000, 1000);
    fillRegion(t.m.LeadS.bitmap.pixels, kBlack);
    QImage work(1000, 707, QImage::Format_RGB32);
    work.fill(qRgb(255, 0, 0));
    mergeWorkBitmap(t.m, work);
    EXPECT_EQ(t.picture(500, 145), kWhite);
    EXPECT_EQ(t.picture(500, 146), qRgb(255, 0, 0));
    EXPECT_EQ(t.picture(500, 852), qRgb(255, 0, 0));
    EXPECT_EQ(t.picture(500, 853), kWhite);
}
