// The drawing import: the DXF and JW-CAD readers on fixtures built here from the files'
// offsets, into a recording sink; the preview surface; the work size and the merge.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "import_fixtures.h"
#include "jww_writer.h"
#include "paint/drawing_import.h"
#include "paint_fixture.h"
#include "support/dxf_writer.h"

using namespace painttest;
using namespace importfixtures;

namespace {

struct Recording : DrawingSink {
    struct Map {
        double left, top, right, bottom;
        bool keep;
    };
    struct Arc {
        double cx, cy, r, ratio, start, end;
    };
    struct Ellipse {
        double cx, cy, ux, uy, vx, vy, start, sweep;
    };
    std::vector<Map> maps;
    std::vector<std::array<double, 4>> lines;
    std::vector<Arc> arcs;
    std::vector<Ellipse> ellipses;
    // Lines and ellipses in drawing order: 'L' or 'E'.
    std::string order;
    long count = 0;
    long stopAt = -1;

    bool mapping(double l, double t, double r, double b, bool keep) override {
        maps.push_back({l, t, r, b, keep});
        return l != r && t != b;
    }
    void line(double x1, double y1, double x2, double y2) override {
        lines.push_back({x1, y1, x2, y2});
        order += 'L';
    }
    void ellipse(double cx, double cy, double ux, double uy, double vx, double vy, double s,
                 double w) override {
        ellipses.push_back({cx, cy, ux, uy, vx, vy, s, w});
        order += 'E';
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

constexpr double kPi = std::numbers::pi;

}  // namespace

TEST(DxfReader, LinesCirclesAndArcsOfTheEntitiesSection) {
    const std::string file =
        dxfHeader(0, 0, 100, 70.7) + pairs({{"  0", "SECTION"}, {"  2", "BLOCKS"}}) +
        dxfLine(1, 1, 2, 2) + pairs({{"  0", "ENDSEC"}}) +
        dxfEntities(dxfLine(0, 0, 100, 70.7) +
                    pairs({{"  0", "CIRCLE"}, {" 10", "50"}, {" 20", "35"}, {" 40", "10"}}) +
                    dxfArc(0, 0, 5, 0, 90) + dxfArc(0, 0, 5, 350, 370) +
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
    ASSERT_EQ(r.ellipses.size(), 3u);
    EXPECT_DOUBLE_EQ(r.ellipses[0].ux, 10);
    EXPECT_DOUBLE_EQ(r.ellipses[0].sweep, 2 * kPi);  // a circle
    // Whole degrees convert as the import always converted them.
    EXPECT_DOUBLE_EQ(r.ellipses[1].start, 0);
    EXPECT_DOUBLE_EQ(r.ellipses[1].sweep, rad(90));
    EXPECT_DOUBLE_EQ(r.ellipses[2].start, rad(350));
    EXPECT_NEAR(r.ellipses[2].sweep, rad(20), 1e-5);
    EXPECT_EQ(r.count, 4);
}

// Arcs as CAD programs write them: angles of any sign or size, to a fraction of a degree, drawn
// counterclockwise from start to end, with no line from the centre.
TEST(DxfReader, ArcsAsTheFormatDefinesThem) {
    const struct {
        double a0, a1, start, sweep;  // degrees as written; what is drawn
    } cases[] = {
        {-90, 90, 270, 180},          // a half circle, not a circle with a radius line
        {160, -30, 160, 170},         // turned the other way round, as FreeCAD writes it
        {92.06, 92.29, 92.06, 0.23},  // under a degree: not a whole circle
        {350, 10, 350, 20},           // across 0
        {30.5, 30.4, 30.5, 359.9},    // all but a tenth of a degree
        {-450.25, 720.5, 269.75, 90.75},
    };
    for (const auto& c : cases) {
        dxftest::Writer w;
        w.header({}, true, {-10, -10}, {10, 10}).section("ENTITIES").arc({0, 0}, 5, c.a0, c.a1);
        w.endsec().eof();
        Recording r;
        EXPECT_EQ(readDxf(w.ascii(), r), ImportNote::None) << c.a0 << " " << c.a1;
        EXPECT_TRUE(r.lines.empty()) << c.a0 << " " << c.a1;
        ASSERT_EQ(r.ellipses.size(), 1u);
        // (Whole degrees within the import's old conversion, 3.14159 for π.)
        EXPECT_NEAR(r.ellipses[0].start, c.start * kPi / 180, 1e-5) << c.a0 << " " << c.a1;
        EXPECT_NEAR(r.ellipses[0].sweep, c.sweep * kPi / 180, 1e-5) << c.a0 << " " << c.a1;
    }
    // On the preview: −90 … 90 is the right half of the circle, and nothing at its left.
    dxftest::Writer w;
    w.header({}, true, {-10, -10}, {10, 10}).section("ENTITIES").arc({0, 0}, 8, -90, 90);
    w.endsec().eof();
    ImportSurface s({201, 201});
    readDxf(w.ascii(), s);
    auto black = [&](int x, int y) { return (s.image.pixel(x, y) | 0xFF000000u) == kBlack; };
    EXPECT_TRUE(black(100 + 80, 100));
    EXPECT_FALSE(black(100 - 80, 100));
    for (int x = 101; x < 170; ++x) EXPECT_FALSE(black(x, 100)) << x;  // no radius line
    // A negative radius (which no writer should give) reads as the object coordinates do: each
    // angle's point lies at the radius from the centre the other way, as in every reader of
    // the suite. From 0 to 180 is the lower half.
    for (double a0 : {0.0, 0.5}) {
        dxftest::Writer n;
        n.header({}, true, {-10, -10}, {10, 10}).section("ENTITIES").arc({0, 0}, -8, a0, 180 - a0);
        n.endsec().eof();
        ImportSurface lower({201, 201});
        EXPECT_EQ(readDxf(n.ascii(), lower), ImportNote::None);
        auto inked = [&](int x, int y) {
            return (lower.image.pixel(x, y) | 0xFF000000u) == kBlack;
        };
        EXPECT_TRUE(inked(100, 100 + 80)) << a0;
        EXPECT_FALSE(inked(100, 100 - 80)) << a0;
    }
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
    ASSERT_EQ(r.ellipses.size(), 4u);
    EXPECT_DOUBLE_EQ(r.ellipses[0].ux, 600);
    EXPECT_DOUBLE_EQ(r.ellipses[1].sweep, 2 * kPi);  // a circle
    EXPECT_DOUBLE_EQ(r.ellipses[2].cx, 6000);
    EXPECT_DOUBLE_EQ(r.ellipses[2].sweep, rad(180));
    EXPECT_DOUBLE_EQ(r.ellipses[3].start, rad(270));
    EXPECT_NEAR(r.ellipses[3].sweep, kPi, 1e-5);  // 270° on to 90°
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
    // Entities whose extent has no width: a square around them.
    Recording flat;
    readDxf(dxfEntities(dxfLine(5, 0, 5, 10)), flat);
    ASSERT_EQ(flat.maps.size(), 1u);
    EXPECT_DOUBLE_EQ(flat.maps[0].left, 0);
    EXPECT_DOUBLE_EQ(flat.maps[0].right, 10);
    EXPECT_EQ(flat.lines.size(), 1u);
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

// Writers that leave the header's extent out, or at its "not computed" values, get the extent
// of the LINE, CIRCLE and ARC entities: the same mapping the header would have given.
TEST(DxfReader, WithoutAUsableHeaderExtentTheElementsGiveIt) {
    const std::string body = dxfLine(0, 0, 10, 0) + dxfLine(10, 0, 10, 5) +
                             pairs({{"  0", "CIRCLE"}, {" 10", "2"}, {" 20", "2"}, {" 40", "1"}}) +
                             dxfArc(5, 5, 2, 0, 90) +  // its top-right quarter reaches (7, 7)
                             pairs({{"  0", "TEXT"}, {" 10", "-50"}, {" 20", "-50"}});
    const std::string noExtent = pairs({{"  0", "SECTION"},
                                        {"  2", "HEADER"},
                                        {"  9", "$ACADVER"},
                                        {"  1", "AC1009"},
                                        {"  9", "$INSUNITS"},
                                        {" 70", "4"},
                                        {"  0", "ENDSEC"}});
    const std::string onlyMin = pairs({{"  0", "SECTION"},
                                       {"  2", "HEADER"},
                                       {"  9", "$EXTMIN"},
                                       {" 10", "0"},
                                       {" 20", "0"},
                                       {"  0", "ENDSEC"}});
    const struct {
        const char* name;
        std::string file;
    } cases[] = {{"no HEADER", dxfEntities(body)},
                 {"no extent variables", noExtent + dxfEntities(body)},
                 {"not computed", dxfHeader(1e20, 1e20, -1e20, -1e20) + dxfEntities(body)},
                 {"beyond 1e19", dxfHeader(-2e19, 0, 10, 10) + dxfEntities(body)},
                 {"min = max", dxfHeader(5, 0, 5, 10) + dxfEntities(body)},
                 {"only $EXTMIN", onlyMin + dxfEntities(body)}};
    for (const auto& c : cases) {
        Recording r;
        readDxf(c.file, r);
        ASSERT_EQ(r.maps.size(), 1u) << c.name;
        EXPECT_TRUE(r.maps[0].keep) << c.name;
        EXPECT_DOUBLE_EQ(r.maps[0].left, 0) << c.name;
        EXPECT_DOUBLE_EQ(r.maps[0].bottom, 0) << c.name;
        EXPECT_DOUBLE_EQ(r.maps[0].right, 10) << c.name;
        EXPECT_NEAR(r.maps[0].top, 7, 1e-12) << c.name;
        EXPECT_EQ(r.lines.size(), 2u) << c.name;
        EXPECT_EQ(r.ellipses.size(), 2u) << c.name;
        EXPECT_EQ(r.count, 4) << c.name;
    }
    // A usable header keeps its own extent, however far the elements reach.
    Recording h;
    readDxf(dxfHeader(-100, -100, 100, 100) + dxfEntities(body), h);
    ASSERT_EQ(h.maps.size(), 1u);
    EXPECT_DOUBLE_EQ(h.maps[0].left, -100);
    // The distance meter's file on the preview: its ten lines drawn, not a single pixel.
    std::string room;
    for (int i = 0; i < 10; ++i) room += dxfLine(i * 100, 0, i * 100 + 100, 300);
    ImportSurface s({400, 283});
    readDxf(dxfHeader(1e20, 1e20, -1e20, -1e20) + dxfEntities(room), s);
    EXPECT_EQ(s.count, 10);
    int black = 0;
    for (int y = 0; y < s.image.height(); ++y)
        for (int x = 0; x < s.image.width(); ++x)
            black += (s.image.pixel(x, y) | 0xFF000000u) == kBlack;
    EXPECT_GT(black, 1000);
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
    // of the file ends the reading; a short file draws nothing; each says so.
    Bytes big = jwc("40000,1");
    jwcLine(big, 1, 1, 2, 2);
    Recording none;
    EXPECT_EQ(readJwc(big.d, none), ImportNote::UnknownContent);
    EXPECT_TRUE(none.lines.empty());
    Bytes cut = jwc("5");
    jwcLine(cut, 1, 1, 2, 2);
    jwcLine(cut, 3, 3, 4, 4);
    cut.d.resize(cut.d.size() - 5);
    Recording part;
    EXPECT_EQ(readJwc(cut.d, part), ImportNote::UnknownContent);
    EXPECT_EQ(part.lines.size(), 1u);
    Recording tiny, empty;
    EXPECT_EQ(readJwc("abc", tiny), ImportNote::NotADrawing);
    EXPECT_TRUE(tiny.lines.empty());
    EXPECT_EQ(readJwc(jwc("0,0").d, empty), ImportNote::NothingToDraw);
    EXPECT_EQ(readJwc(b.d, r), ImportNote::None);
}

// --- JW-CAD Windows files, built by the archive writer ---

void expectLine(const std::array<double, 4>& l, double x1, double y1, double x2, double y2,
                const std::string& what) {
    EXPECT_NEAR(l[0], x1, 1e-9) << what;
    EXPECT_NEAR(l[1], y1, 1e-9) << what;
    EXPECT_NEAR(l[2], x2, 1e-9) << what;
    EXPECT_NEAR(l[3], y2, 1e-9) << what;
}

void expectEllipse(const Recording::Ellipse& e, std::array<double, 8> want,
                   const std::string& what) {
    const double got[8] = {e.cx, e.cy, e.ux, e.uy, e.vx, e.vy, e.start, e.sweep};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << what << " value " << i;
}

// Lines and arcs among texts, points, solids and dimensions, in drawing order; the second and
// later objects of a class come by its number in the archive's table.
TEST(JwwReader, TheArchiveInDrawingOrderInEveryVersion) {
    for (uint32_t version : {351u, 420u, 600u, 700u}) {
        const std::string v = "version " + std::to_string(version);
        jwwtest::Drawing d(version, 3);
        d.wideStrings = version == 700;                    // the memo, the names and the texts
        d.add(d.line(-210, 148.5, 210, -148.5));           // 線
        d.add(d.text(0, 0, "居間"));                       // 文字
        d.add(d.arc(10, 20, 5, 0, kPi / 2, 0, 1, false));  // 円弧
        d.add(d.line(1, 2, 3, 4));                         // 線, by its class number
        d.add(d.point(5, 5));
        d.add(d.point(6, 6, true));  // a marker with its fields
        d.add(d.solid(0, 0));
        d.add(d.solid(0, 0, 3));  // no colour of its own
        d.add(d.circle(-5, -5, 2));
        d.add(d.dimension(0, -50, 100, -50));        // its dimension line
        d.add(d.text(1, 1, std::string(300, 'x')));  // a long text
        d.add(d.line(7, 8, 9, 10));                  // the third line
        Recording r;
        readJww(d.bytes(), r);
        ASSERT_EQ(r.maps.size(), 1u) << v;
        EXPECT_DOUBLE_EQ(r.maps[0].left, -210) << v;
        EXPECT_DOUBLE_EQ(r.maps[0].top, 148.5) << v;
        EXPECT_FALSE(r.maps[0].keep) << v;
        EXPECT_EQ(r.order, "LELELL") << v;
        ASSERT_EQ(r.lines.size(), 4u) << v;
        expectLine(r.lines[0], -210, 148.5, 210, -148.5, v);
        expectLine(r.lines[1], 1, 2, 3, 4, v);
        expectLine(r.lines[2], 0, -50, 100, -50, v);
        expectLine(r.lines[3], 7, 8, 9, 10, v);
        ASSERT_EQ(r.ellipses.size(), 2u) << v;
        expectEllipse(r.ellipses[0], {10, 20, 5, 0, 0, 5, 0, kPi / 2}, v);
        expectEllipse(r.ellipses[1], {-5, -5, 2, 0, 0, 2, 0, 2 * kPi}, v);
        EXPECT_TRUE(r.arcs.empty()) << v;
        EXPECT_EQ(r.count, 6) << v;
    }
    // The oldest layouts (no pen width), the 32-bit form of the class tags, and classes whose
    // schema is 0 (other programs' files).
    for (uint32_t version : {230u, 300u}) {
        jwwtest::Drawing d(version, 0);
        d.bigTags = d.zeroSchema = true;
        d.add(d.line(1, 1, 2, 2));
        d.add(d.text(0, 0, "a"));
        d.add(d.line(3, 3, 4, 4));
        d.add(d.dimension(0, 0, 5, 0));
        Recording r;
        readJww(d.bytes(), r);
        EXPECT_DOUBLE_EQ(r.maps.at(0).right, 1189 / 2.0);
        ASSERT_EQ(r.lines.size(), 3u) << version;
        expectLine(r.lines[1], 3, 3, 4, 4, "old version");
        expectLine(r.lines[2], 0, 0, 5, 0, "old version");
    }
    // A list of more objects than a word counts: 0xFFFF, then the count in 32 bits.
    jwwtest::Drawing big(700);
    for (int i = 0; i < 70000; ++i) big.add(big.line(i, 0, i, 1));
    Recording r;
    readJww(big.bytes(), r);
    ASSERT_EQ(r.lines.size(), 70000u);
    expectLine(r.lines.back(), 69999, 0, 69999, 1, "the last");
}

// Layer j of group g is read at 41 + n + 148 g + 8 j; a group whose state is 0 hides all of
// its layers, whatever their own states say.
TEST(JwwReader, HiddenLayersAndHiddenGroups) {
    jwwtest::Drawing d(600);
    d.layerState[1][2] = 0;
    d.layerState[4][15] = 0;  // the last layer of a group, before the next group's first
    d.groupState[3] = 0;
    const struct {
        uint16_t group, layer;
        bool drawn;
    } cases[] = {{1, 2, false}, {1, 1, true},  {1, 3, true},  {4, 15, false},
                 {5, 0, true},  {3, 0, false}, {3, 7, false}, {2, 7, true}};
    for (const auto& c : cases) d.add(d.line(c.group, c.layer, 0, 0, {c.layer, c.group}));
    const std::string file = d.bytes();
    ASSERT_EQ(static_cast<unsigned char>(file[d.layerStateOffset(1, 1)]), 2);
    ASSERT_EQ(static_cast<unsigned char>(file[d.layerStateOffset(1, 2)]), 0);
    Recording r;
    readJww(file, r);
    std::vector<std::array<double, 4>> want;
    for (const auto& c : cases)
        if (c.drawn) want.push_back({double(c.group), double(c.layer), 0, 0});
    EXPECT_EQ(r.lines, want);
}

// A block placed twice, turned and scaled; a block inside a block; a definition that places
// itself ends at the nesting bound.
TEST(JwwReader, PlacedBlocksAtTheirPlaces) {
    for (uint32_t version : {420u, 700u}) {
        const std::string v = "version " + std::to_string(version);
        jwwtest::Drawing d(version);
        d.add(d.line(0, 0, 1, 0));
        d.add(d.block(7, 100, 50, 2, 2, kPi / 2));  // twice as large, a quarter turn
        d.add(d.text(0, 0, "A"));
        d.add(d.block(7, -20, 0, 1, 0.5, 0));      // squeezed: its circle an ellipse
        d.add(d.block(9, 0, 0, 1, 1, 0, {0, 3}));  // on a hidden group: nothing
        d.add(d.block(8, 0, 0, 1, 1, 0));          // places 7 itself, moved
        d.groupState[3] = 0;
        d.define(7, "窓", {d.line(0, 0, 10, 0), d.text(0, 0, "W"), d.circle(10, 0, 2)});
        d.define(8, "nested", {d.block(7, 0, 30, 1, 1, 0)});
        d.define(9, "hidden", {d.line(0, 0, 1, 1)});
        Recording r;
        readJww(d.bytes(), r);
        EXPECT_EQ(r.order, "LLELELE") << v;
        ASSERT_EQ(r.lines.size(), 4u) << v;
        expectLine(r.lines[0], 0, 0, 1, 0, v);
        expectLine(r.lines[1], 100, 50, 100, 70, v);  // (10, 0) × 2 turned to (0, 20)
        expectLine(r.lines[2], -20, 0, -10, 0, v);
        expectLine(r.lines[3], 0, 30, 10, 30, v);
        ASSERT_EQ(r.ellipses.size(), 3u) << v;
        expectEllipse(r.ellipses[0], {100, 70, 0, 4, -4, 0, 0, 2 * kPi}, v);
        expectEllipse(r.ellipses[1], {-10, 0, 2, 0, 0, 1, 0, 2 * kPi}, v);
        expectEllipse(r.ellipses[2], {10, 30, 2, 0, 0, 2, 0, 2 * kPi}, v);
    }
    jwwtest::Drawing loop(600);
    loop.add(loop.block(1, 0, 0, 1, 1, 0));
    loop.define(1, "self", {loop.line(0, 0, 1, 1), loop.block(1, 1, 0, 1, 1, 0)});
    Recording r;
    EXPECT_EQ(readJww(loop.bytes(), r), ImportNote::TooDeep);
    ASSERT_EQ(r.lines.size(), 16u);  // the nesting bound
    expectLine(r.lines[15], 15, 0, 16, 1, "the deepest");
    // A definition placing itself twice, placed a hundred times: 2^16 lines a placement. The
    // reading ends when the work of the lines drawn (here 10 000 a line) reaches the budget.
    jwwtest::Drawing twice(600);
    for (int i = 0; i < 100; ++i) twice.add(twice.block(1, 0, 0, 1, 1, 0));
    twice.define(
        1, "twice",
        {twice.line(0, 0, 1, 1), twice.block(1, 0, 0, 1, 1, 0), twice.block(1, 1, 0, 1, 1, 0)});
    const std::string file = twice.bytes();
    CountingSink many(10'000);
    EXPECT_EQ(readJww(file, many), ImportNote::TooLarge);
    EXPECT_GT(many.n, dxf::workBudget(file.size()) / 10'100);
    EXPECT_LE(many.n, dxf::workBudget(file.size()) / 10'000 + 1);
}

// An ellipse keeps its shape: its vertical radius is flatness × radius in its own axes, the tilt
// turns it, and its arc runs between its own start and end.
TEST(JwwReader, EllipsesKeepTheirShape) {
    jwwtest::Drawing d(600);
    d.add(d.arc(0, 0, 40, 0, 0, kPi / 2, 0.5, true));          // whole, a quarter turned
    d.add(d.arc(10, 0, 40, 0, kPi / 2, kPi / 2, 0.5, false));  // its first quarter
    d.add(d.arc(0, 0, 20, kPi / 4, -kPi / 2, 0, 0.2, false));  // backwards
    Recording r;
    readJww(d.bytes(), r);
    ASSERT_EQ(r.ellipses.size(), 3u);
    expectEllipse(r.ellipses[0], {0, 0, 0, 40, -20, 0, 0, 2 * kPi}, "whole");
    expectEllipse(r.ellipses[1], {10, 0, 0, 40, -20, 0, 0, kPi / 2}, "quarter");
    expectEllipse(r.ellipses[2], {0, 0, 20, 0, 0, 4, kPi / 4, -kPi / 2}, "backwards");

    // On the surface: 40 up and down, 20 to each side, and the quarter from the top to the left.
    ImportSurface s({421, 298});  // one pixel a millimetre on an A3 sheet
    readJww(d.bytes(), s);
    auto black = [&](double x, double y) {
        const int px = int(std::lround(x + 210)), py = int(std::lround(148.5 - y));
        return (s.image.pixel(px, py) | 0xFF000000u) == kBlack;
    };
    EXPECT_TRUE(black(0, 40));
    EXPECT_TRUE(black(0, -40));
    EXPECT_TRUE(black(-20, 0));
    EXPECT_TRUE(black(20, 0));
    EXPECT_FALSE(black(40, 0));
    EXPECT_FALSE(black(0, 20));
    EXPECT_TRUE(black(10 - 20 * std::sqrt(0.5), 40 * std::sqrt(0.5)));  // on the quarter
    EXPECT_FALSE(black(10 + 20 * std::sqrt(0.5), -40 * std::sqrt(0.5)));
    EXPECT_EQ(s.count, 3);
}

// A file cut short keeps what was drawn; a class the reader does not know, or a version it
// does not know, draws nothing from there on; a stop ends the reading after the element.
TEST(JwwReader, DamagedUnknownAndStopped) {
    jwwtest::Drawing d(600);
    for (int i = 0; i < 10; ++i) d.add(d.line(i, 0, i, 1));
    d.add(d.block(1, 0, 0, 1, 1, 0));
    d.define(1, "b", {d.line(5, 5, 6, 6)});
    const std::string file = d.bytes();
    Recording whole;
    EXPECT_EQ(readJww(file, whole), ImportNote::None);
    ASSERT_EQ(whole.lines.size(), 11u);
    // Cut inside the sixth line, and inside the block definitions.
    const size_t first = file.find("CDataSen") + 8;
    Recording cut, cutDefinitions;
    readJww(file.substr(0, first + 5 * 49 + 30), cut);
    EXPECT_EQ(cut.lines.size(), 5u);
    readJww(file.substr(0, file.size() - 10), cutDefinitions);
    EXPECT_EQ(cutDefinitions.lines.size(), 10u);
    // A class of an unknown layout among the lines.
    jwwtest::Drawing u(600);
    u.add(u.line(0, 0, 1, 1));
    u.add({"CDataFuture", [](jwwtest::Archive& a) { a.u32(1); }});
    u.add(u.line(2, 2, 3, 3));
    Recording unknown;
    EXPECT_EQ(readJww(u.bytes(), unknown), ImportNote::UnknownContent);
    EXPECT_EQ(unknown.lines.size(), 1u);
    // A layer group above the sixteen: its element is left out, and the reading says so.
    jwwtest::Drawing g(600);
    g.add(g.line(0, 0, 1, 1));
    g.add(g.line(2, 2, 3, 3, {.layer = 0, .group = 16}));
    g.add(g.line(4, 4, 5, 5));
    Recording group;
    EXPECT_EQ(readJww(g.bytes(), group), ImportNote::UnknownContent);
    EXPECT_EQ(group.lines.size(), 2u);
    // Versions outside the known ones, and a file that is no archive: the sheet, nothing on it.
    for (uint32_t version : {229u, 701u}) {
        jwwtest::Drawing o(version);
        o.add(o.line(0, 0, 1, 1));
        Recording r;
        readJww(o.bytes(), r);
        EXPECT_EQ(r.maps.size(), 1u) << version;
        EXPECT_TRUE(r.lines.empty()) << version;
    }
    std::string notArchive = file;
    notArchive.replace(0, 8, "JwwDatX.");
    Recording other;
    readJww(notArchive, other);
    EXPECT_TRUE(other.lines.empty());
    // A stop after the third element.
    Recording stop;
    stop.stopAt = 3;
    readJww(file, stop);
    EXPECT_EQ(stop.lines.size(), 3u);
    for (size_t n : {size_t(0), size_t(5), size_t(13), size_t(100)}) {
        Recording tiny;
        readJww(file.substr(0, n), tiny);
        EXPECT_TRUE(tiny.lines.empty()) << n;
    }
    EXPECT_TRUE(isDosJwFile("A.JWC"));
    EXPECT_TRUE(isDosJwFile("a.jwc"));
    EXPECT_FALSE(isDosJwFile("a.Jwc"));
    EXPECT_FALSE(isDosJwFile("a.jww"));
}

// A JW-CAD Windows file that cannot be taken whole says so, as a DXF file does: one of a
// version the reader does not know, or whose memo's length no file can hold, is no drawing it
// can read; one that ends before its objects do, or inside a definition, was taken in part; one
// with nothing to draw says that. A long text before a line does not hide the line.
TEST(JwwReader, FilesThatCannotBeTakenWholeSaySo) {
    auto lines = [](std::vector<jwwtest::Drawing::Object> before = {}) {
        jwwtest::Drawing d(600);
        for (auto& o : before) d.add(std::move(o));
        d.add(d.line(0, 0, 10, 10));
        d.add(d.block(1, 0, 0, 1, 1, 0));
        d.define(1, "b", {d.line(5, 5, 6, 6)});
        return d;
    };
    const jwwtest::Drawing plain = lines();
    const std::string file = plain.bytes();
    std::string version = file, memo = file, count = file;
    version.replace(8, 4, "\xFF\xFF\xFF\xFF", 4);
    memo.replace(12, 1 + plain.memo.size(), "\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 7);
    // The objects' count 2³¹ with the two objects given.
    const size_t tag = file.find("CDataSen") - 6;
    count.replace(tag - 2, 2, std::string("\xFF\xFF\x00\x00\x00\x80", 6));
    jwwtest::Drawing text = lines();
    text.objects.insert(text.objects.begin(), text.text(0, 0, std::string(8 << 20, 'x')));
    jwwtest::Drawing empty(600);
    const struct {
        const char* what;
        std::string file;
        ImportNote note;
        size_t lines;
    } cases[] = {
        {"whole", file, ImportNote::None, 2},
        {"8 MB text", text.bytes(), ImportNote::None, 2},
        {"version 0xFFFFFFFF", version, ImportNote::NotADrawing, 0},
        {"memo length 0xFFFFFFFF", memo, ImportNote::NotADrawing, 0},
        {"count 2^31", count, ImportNote::UnknownContent, 1},
        {"cut in the definitions", file.substr(0, file.size() - 10), ImportNote::UnknownContent, 1},
        {"cut in the header", file.substr(0, 500), ImportNote::NotADrawing, 0},
        {"no objects", empty.bytes(), ImportNote::NothingToDraw, 0}};
    for (const auto& c : cases) {
        Recording r;
        EXPECT_EQ(readJww(c.file, r), c.note) << c.what;
        EXPECT_EQ(r.lines.size(), c.lines) << c.what;
    }
}

// Blocks nested deeper than the reader follows, each level placing the next three times: the
// placements that can reach nothing drawable within the depth are not walked, so the reading
// ends at once, saying the nesting was too deep, well within a small budget; a shallower branch
// beside them is drawn.
TEST(JwwReader, PlacementsTooDeepToDrawAnythingCostNothing) {
    jwwtest::Drawing d(600);
    d.define(1, "line", {d.line(0, 0, 1, 1)});
    for (uint32_t level = 2; level <= 30; ++level) {
        std::vector<jwwtest::Drawing::Object> three;
        for (int i = 0; i < 3; ++i) three.push_back(d.block(level - 1, i, 0, 1, 1, 0));
        d.define(level, "level" + std::to_string(level), std::move(three));
    }
    d.add(d.block(30, 0, 0, 1, 1, 0));
    d.add(d.block(3, 5, 5, 1, 1, 0));  // two levels: its nine lines are drawn
    Recording r;
    EXPECT_EQ(readJww(d.bytes(), r, 1'000'000), ImportNote::TooDeep);
    EXPECT_EQ(r.lines.size(), 9u);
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

// Drawings as today's CAD programs write them, through the whole import: what comes in, and
// the messages of a reading that could not take the drawing whole.
TEST(DxfImport, BlocksPolylinesAndTheExtentOfEverySection) {
    // Two ENTITIES sections and no header: the first holds only a text, the second a block's
    // placements and a closed polyline. The extent is that of both, blocks placed.
    dxftest::Writer w;
    w.section("BLOCKS").block("DOOR").line({0, 0}, {10, 0}).arc({0, 0}, 10, 0, 90).endblk();
    w.endsec();
    w.section("ENTITIES").text({-500, -500}, "図面").endsec();
    w.section("ENTITIES");
    w.insert("DOOR", {{0, 0}});
    w.insert("DOOR", {.at = {100, 0}, .sx = -1, .rotation = 30});
    w.entity("LWPOLYLINE").integer(90, 2).integer(70, 1);
    w.real(10, 0).real(20, 50).real(42, -1).real(10, 100).real(20, 50);
    w.endsec().eof();
    Recording r;
    EXPECT_EQ(readDxf(w.ascii(), r), ImportNote::None);
    ASSERT_EQ(r.maps.size(), 1u);
    EXPECT_DOUBLE_EQ(r.maps[0].left, 0);
    EXPECT_DOUBLE_EQ(r.maps[0].right, 100);
    EXPECT_NEAR(r.maps[0].top, 100, 1e-9);    // the polyline's half circle above y = 50
    EXPECT_NEAR(r.maps[0].bottom, -5, 1e-9);  // the turned door's line end
    EXPECT_EQ(r.count, 5);
    ASSERT_EQ(r.lines.size(), 2u + 1u);
    // The door's arc placed as read, then mirrored and turned: the same arc through the
    // placement.
    ASSERT_EQ(r.ellipses.size(), 3u);
    EXPECT_DOUBLE_EQ(r.ellipses[0].sweep, rad(90));
    EXPECT_DOUBLE_EQ(r.ellipses[1].sweep, rad(90));
    const auto& m = r.ellipses[1];
    const double c = std::cos(kPi / 6), sn = std::sin(kPi / 6);
    EXPECT_NEAR(m.ux, -10 * c, 1e-9);
    EXPECT_NEAR(m.uy, -10 * sn, 1e-9);
    EXPECT_NEAR(r.lines[1][2], 100 - 10 * c, 1e-9);
    // The same file in the binary form draws the same.
    Recording b;
    EXPECT_EQ(readDxf(w.binary(), b), ImportNote::None);
    EXPECT_EQ(b.order, r.order);
    EXPECT_EQ(b.count, r.count);
    // On the preview: the half circle's top touches the top edge.
    ImportSurface s({283, 200});
    readDxf(w.ascii(), s);
    bool top = false;
    for (int x = 0; x < 283; ++x) top |= (s.image.pixel(x, 0) | 0xFF000000u) == kBlack;
    EXPECT_TRUE(top);
}

TEST(DxfImport, MessagesForWhatCannotBeReadWhole) {
    Recording notDxf, onlyText, cut, loop, big;
    EXPECT_EQ(readDxf("PNG\r\n not a drawing", notDxf), ImportNote::NotADrawing);
    EXPECT_EQ(readDxf("", notDxf), ImportNote::NotADrawing);
    dxftest::Writer t;
    t.section("ENTITIES").text({0, 0}, "A").line({0, 0}, {1, 1}).integer(67, 1).endsec().eof();
    EXPECT_EQ(readDxf(t.ascii(), onlyText), ImportNote::NothingToDraw);
    EXPECT_EQ(onlyText.count, 0);
    dxftest::Writer l;
    l.section("BLOCKS").block("SELF").line({0, 0}, {1, 0}).insert("SELF", {{1, 0}}).endblk();
    l.endsec().section("ENTITIES").insert("SELF", {{0, 0}}).endsec().eof();
    EXPECT_EQ(readDxf(l.ascii(), loop), ImportNote::SelfPlacing);
    EXPECT_EQ(loop.lines.size(), 1u);
    // Twenty levels each placing the next ten times: the budget ends the reading, and what was
    // drawn stays.
    dxftest::Writer n;
    n.header({}, true, {0, 0}, {100, 100}).section("BLOCKS");
    n.block("L0").line({0, 0}, {1, 1}).endblk();
    for (int i = 1; i < 20; ++i)
        n.block("L" + std::to_string(i))
            .insert("L" + std::to_string(i - 1), {.at = {0, 0}, .columns = 10})
            .endblk();
    n.endsec().section("ENTITIES").insert("L19", {{0, 0}}).endsec().eof();
    CountingSink counting(10'000);
    EXPECT_EQ(readDxf(n.ascii(), counting), ImportNote::TooLarge);
    EXPECT_GT(counting.n, 10000);
    for (ImportNote note :
         {ImportNote::NotADrawing, ImportNote::NothingToDraw, ImportNote::TooLarge,
          ImportNote::TooDeep, ImportNote::SelfPlacing, ImportNote::UnknownContent})
        EXPECT_FALSE(importNoteText(note).empty());
    EXPECT_EQ(importNoteText(ImportNote::NothingToDraw), "図面要素がありません。");
}

// Arcs in whole degrees, as the suite's own exports write most of theirs (from 0 to 360, the
// end up to 720), draw pixel for pixel as the import always drew them: through the surface's
// own arc with the angles converted as it always converted them.
TEST(DxfImport, WholeDegreeArcsDrawAsTheyAlwaysDid) {
    std::mt19937 random(82);
    std::uniform_int_distribution<int> degree(0, 359), span(1, 360);
    std::uniform_real_distribution<double> unit(0, 1);
    int differing = 0;
    for (int k = 0; k < 300; ++k) {
        const double a1 = degree(random), a2 = a1 + span(random);
        const double cx = unit(random) * 400, cy = unit(random) * 300, r = 1 + unit(random) * 400;
        dxftest::Writer w;
        w.header({}, true, {-1000, -1000}, {1400, 700})
            .section("ENTITIES")
            .arc({cx, cy}, r, a1, a2);
        w.endsec().eof();
        ImportSurface now({566, 400}), before({566, 400});
        readDxf(w.ascii(), now);
        ASSERT_TRUE(before.mapping(-1000, 700, 1400, -1000, true));
        before.arc(cx, cy, r, 1, rad(std::fmod(a1, 360)), rad(std::fmod(a2, 360)));
        differing += now.image != before.image;
    }
    EXPECT_EQ(differing, 0);
}

// XLINE and RAY do not widen the extent; they are drawn clipped to it.
TEST(DxfImport, ConstructionLinesClippedToTheExtent) {
    dxftest::Writer w;
    w.section("ENTITIES").line({0, 0}, {100, 50});
    w.entity("XLINE").point(10, {50, 25}).point(11, {0.6, 0.8});
    w.entity("RAY").point(10, {50, 25}).point(11, {-1, 0});
    w.endsec().eof();
    Recording r;
    EXPECT_EQ(readDxf(w.ascii(), r), ImportNote::None);
    ASSERT_EQ(r.maps.size(), 1u);
    EXPECT_DOUBLE_EQ(r.maps[0].right, 100);
    EXPECT_DOUBLE_EQ(r.maps[0].top, 50);
    ASSERT_EQ(r.lines.size(), 3u);
    expectLine(r.lines[1], 31.25, 0, 68.75, 50, "the XLINE across the extent");
    expectLine(r.lines[2], 50, 25, 0, 25, "the RAY to the extent's edge");
    EXPECT_EQ(r.count, 3);
}

// The extent of what was handed to the sink: line ends and points along each ellipse.
struct Box {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    void add(double x, double y) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
};
Box drawnBox(const Recording& r) {
    Box b;
    for (const auto& l : r.lines) b.add(l[0], l[1]), b.add(l[2], l[3]);
    for (const auto& e : r.ellipses)
        for (int k = 0; k <= 3600; ++k) {
            const double t = e.start + e.sweep * k / 3600;
            b.add(e.cx + e.ux * std::cos(t) + e.vx * std::sin(t),
                  e.cy + e.uy * std::cos(t) + e.vy * std::sin(t));
        }
    return b;
}

// A header's extent that holds the whole drawing is the frame; one that holds only part of it,
// or none, is not: whatever the header says, nothing drawn is cut, and the frame is the
// drawing's own extent. Files as they come: Inkscape's letter sheet in inches, a Japanese R12
// plan at 1/100 whose extent is the A3 paper in millimetres, a stale extent of the first floor
// only, Shift-JIS nested blocks whose extent stops short, splines past their header's extent,
// and a circle whose header's extent holds a sliver of it.
TEST(DxfImport, AHeaderExtentThatHoldsOnlyPartOfTheDrawing) {
    auto plan = [](dxftest::Writer& w, double x0, const std::string& layer) {
        for (int i = 0; i <= 10; ++i) w.line({x0 + i * 910, 0}, {x0 + i * 910, 7280}, layer);
        for (int j = 0; j <= 8; ++j) w.line({x0, j * 910.0}, {x0 + 9100, j * 910.0}, layer);
        w.arc({x0 + 910, 0}, 910, 0, 90);
    };
    dxftest::Writer inkscape;
    inkscape.header({{"$ACADVER", "AC1009"}}, true, {0, 0}, {8.5, 11});
    inkscape.section("ENTITIES").line({1, 1}, {201, 250}).circle({101, 200}, 20).endsec().eof();
    dxftest::Writer paper;
    paper.header({{"$ACADVER", "AC1009"}, {"$DIMSCALE", "100"}}, true, {0, 0}, {420, 297});
    paper.layers({{"0-0", 7}, {"0-1", 7}, {"0-F", 2}}).section("ENTITIES");
    plan(paper, 0, "0-1");
    paper.text({4550, 3640}, "\x8f\x5d\x8e\xba").endsec().eof();
    dxftest::Writer stale;
    stale.header({{"$ACADVER", "AC1009"}}, true, {0, 0}, {9100, 7280}).section("ENTITIES");
    plan(stale, 0, "0");
    plan(stale, 11830, "0");
    stale.endsec().eof();
    // Full-width block names in Shift-JIS (no code page given), a block of walls placed in a
    // block placed twice, CR LF line ends.
    const std::string wall = "\x95\xc7", room = "\x95\x94\x89\xae";
    dxftest::Writer nested;
    nested.header({}, true, {0, 910}, {9100, 7280}).section("BLOCKS").block(wall);
    plan(nested, 0, "0");
    nested.endblk().block(room).insert(wall, {{0, 0}}).insert(wall, {.at = {0, 0}, .sy = 0.5});
    nested.endblk().endsec().section("ENTITIES").insert(room, {{0, 0}}).endsec().eof();
    dxftest::Writer splines;
    splines.header({}, true, {-100, -100}, {0, 0}).section("ENTITIES");
    for (double y : {-50.0, 50.0}) {
        splines.entity("SPLINE").integer(70, 8).integer(71, 3);
        for (auto [x, dy] : {std::pair{-100.0, 0.0}, {-70.0, 90.0}, {20.0, -70.0}, {100.0, 10.0}})
            splines.point(10, {x, y + dy});
    }
    splines.endsec().eof();
    dxftest::Writer sliver;
    sliver.header({}, true, {95, -10}, {120, 10}).section("ENTITIES").circle({0, 0}, 100);
    sliver.endsec().eof();
    const struct {
        const char* what;
        std::string file;
    } cases[] = {{"letter sheet", inkscape.ascii()}, {"A3 paper", paper.ascii()},
                 {"first floor", stale.ascii()},     {"nested blocks", nested.ascii()},
                 {"splines", splines.ascii()},       {"sliver", sliver.ascii()}};
    for (const auto& c : cases) {
        Recording r;
        EXPECT_EQ(readDxf(c.file, r), ImportNote::None) << c.what;
        ASSERT_EQ(r.maps.size(), 1u) << c.what;
        const Recording::Map& m = r.maps[0];
        const Box b = drawnBox(r);
        const double slack = 1e-3 * std::max(b.x1 - b.x0, b.y1 - b.y0);
        EXPECT_NEAR(m.left, b.x0, slack) << c.what;
        EXPECT_NEAR(m.right, b.x1, slack) << c.what;
        EXPECT_NEAR(m.bottom, b.y0, slack) << c.what;
        EXPECT_NEAR(m.top, b.y1, slack) << c.what;
        // On the preview every element is whole: ink touches the frame's edges.
        ImportSurface s({566, 400});
        readDxf(c.file, s);
        int x0 = 566, x1 = -1, y0 = 400, y1 = -1;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 566; ++x)
                if ((s.image.pixel(x, y) | 0xFF000000u) == kBlack)
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y),
                    y1 = std::max(y1, y);
        EXPECT_TRUE((x0 <= 1 && x1 >= 564) || (y0 <= 1 && y1 >= 398)) << c.what;
    }
    // A header's extent that holds it all is kept, margins and all.
    dxftest::Writer sheet;
    sheet.header({}, true, {-19500, -13600}, {19500, 13600}).section("ENTITIES");
    plan(sheet, 0, "0");
    sheet.endsec().eof();
    Recording r;
    EXPECT_EQ(readDxf(sheet.ascii(), r), ImportNote::None);
    ASSERT_EQ(r.maps.size(), 1u);
    EXPECT_DOUBLE_EQ(r.maps[0].left, -19500);
    EXPECT_DOUBLE_EQ(r.maps[0].top, 13600);
}

// A binary file with an MTEXT of columns (its embedded object after code 101, as netDxf and
// later AutoCAD write it) before more entities draws them all; one that ends inside a section
// keeps what was drawn and says that only part was taken in. So does a drawing with an element
// that reaches no finite place beside finite ones, which are drawn in their own extent.
TEST(DxfImport, FilesReadToTheirEndOrSayTheyWereNot) {
    dxftest::Writer w;
    w.header({{"$ACADVER", "AC1032"}}).section("ENTITIES").line({0, 0}, {10, 0});
    w.entity("MTEXT").point(10, {0, 0}).pair(1, "a").pair(101, "Embedded Object");
    w.integer(70, 1).point(10, {1, 0}).integer(171, 2);
    for (int i = 1; i <= 5; ++i) w.line({0, double(i)}, {10, double(i)});
    w.endsec().eof();
    const std::string b = w.binary();
    Recording whole, cut;
    EXPECT_EQ(readDxf(b, whole), ImportNote::None);
    EXPECT_EQ(whole.count, 6);
    EXPECT_EQ(readDxf(b.substr(0, b.size() - 60), cut), ImportNote::UnknownContent);
    EXPECT_EQ(cut.count, 5);
    EXPECT_EQ(importNoteText(ImportNote::UnknownContent),
              "読み取れないデータがあるため、図面の一部だけを取り込みました。");
    Recording far;
    EXPECT_EQ(readDxf(importfixtures::dxfFarLine(), far), ImportNote::UnknownContent);
    ASSERT_EQ(far.maps.size(), 1u);
    EXPECT_DOUBLE_EQ(far.maps[0].right, 10);
    EXPECT_EQ(far.count, 1);
}

// Segments whose bulge leaves them all but straight (after an offset or an explode) are drawn
// as the straight or very flat arcs they are: two squares whose last sides carry such bulges,
// one a LWPOLYLINE, one an old-style POLYLINE, are drawn whole.
TEST(DxfImport, NearlyStraightBulgesDrawTheirSegments) {
    dxftest::Writer w;
    w.section("ENTITIES").entity("LWPOLYLINE").integer(90, 4).integer(70, 1);
    for (auto [x, y, bulge] :
         {std::array{0.0, 0.0, 0.0}, {100.0, 0.0, 0.0}, {100.0, 100.0, 1e-9}, {0.0, 100.0, -1e-7}})
        w.real(10, x).real(20, y).real(42, bulge);
    w.entity("POLYLINE").integer(66, 1).point(10, {}).integer(70, 1);
    for (auto [x, y, bulge] : {std::array{150.0, 0.0, 0.0},
                               {250.0, 0.0, 0.0},
                               {250.0, 100.0, 1e-5},
                               {150.0, 100.0, -1e-3}})
        w.entity("VERTEX").point(10, {x, y}).real(42, bulge);
    w.entity("SEQEND").endsec().eof();
    ImportSurface s({566, 400});
    EXPECT_EQ(readDxf(w.ascii(), s), ImportNote::None);
    ASSERT_EQ(s.count, 2);
    // Each side inked along its length, within a pixel of where it runs.
    auto inkNearPoint = [&](QPointF p) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = int(std::lround(p.x())) + dx, y = int(std::lround(p.y())) + dy;
                if (x >= 0 && y >= 0 && x < 566 && y < 400 &&
                    (s.image.pixel(x, y) | 0xFF000000u) == kBlack)
                    return true;
            }
        return false;
    };
    // The frame: 250 × 100 on 566 pixels, centred.
    const double k = 565.0 / 250, top = (399 - 100 * k) / 2;
    auto at = [&](double x, double y) { return QPointF(x * k, top + (100 - y) * k); };
    for (double x0 : {0.0, 150.0})
        for (int side = 0; side < 4; ++side) {
            int missing = 0;
            for (int i = 1; i < 100; ++i) {
                const double t = i;
                const QPointF p = side == 0   ? at(x0 + t, 0)
                                  : side == 1 ? at(x0 + 100, t)
                                  : side == 2 ? at(x0 + 100 - t, 100)
                                              : at(x0, 100 - t);
                missing += !inkNearPoint(p);
            }
            EXPECT_EQ(missing, 0) << "square at " << x0 << ", side " << side;
        }
}

// The window's events run all through a reading, also while the extent is found and inside one
// element of a million vertices, and a stop asked for there ends the reading with nothing more
// drawn.
TEST(DxfImport, TheWindowIsPolledInsideOneLongElement) {
    const std::string file = dxfLongPolyline(1'000'000);
    long readPolls = 0;
    dxf::Drawing d;
    vb::LongWork reading([&] { return ++readPolls > 0; });
    dxf::read(file, d, &reading);
    struct Polled : CountingSink {
        long polls = 0, stopAt = -1, pollsBeforeMapping = -1, pollsInside = 0;
        bool mapping(double, double, double, double, bool) override {
            pollsBeforeMapping = polls;
            return true;
        }
        bool drawn(long) override { return stopped(); }
        bool poll() override {
            ++polls;
            pollsInside += n > 0;
            return stopped();
        }
        bool stopped() const override { return stopAt >= 0 && polls >= stopAt; }
    };
    Polled whole;
    EXPECT_EQ(readDxf(file, whole), ImportNote::None);
    EXPECT_EQ(whole.n, 999'999);
    EXPECT_GT(whole.pollsBeforeMapping, readPolls + 50);  // while the extent is found
    EXPECT_GT(whole.pollsInside, 50);                     // while the one element is drawn
    for (long stopAt : {readPolls + 10, whole.pollsBeforeMapping + 10}) {
        Polled stopped;
        stopped.stopAt = stopAt;
        EXPECT_EQ(readDxf(file, stopped), ImportNote::None);
        EXPECT_EQ(stopped.polls, stopAt);
        EXPECT_LT(stopped.n, whole.n / 2);
    }
}

// An extent too small for a finite scale (a few hundred-thousandths of a hair, as only damaged
// files give) is not mapped, and so has nothing to draw: no curve is drawn at an endless scale.
TEST(ImportSurface, AnExtentTooSmallForAScaleIsNotMapped) {
    ImportSurface s({283, 200});
    EXPECT_FALSE(s.mapping(0, 1e-320, 1e-320, 0, true));
    EXPECT_TRUE(s.mapping(0, 1e-300, 1e-300, 0, true));
    dxftest::Writer w;
    w.header({}, true, {0, 0}, {1e-320, 1e-320}).section("ENTITIES");
    w.entity("ELLIPSE").point(10, {0, 0}).point(11, {0, 0}).real(40, 0.5).real(41, 0).real(42, 1);
    w.line({0, 0}, {1e-320, 1e-320}).endsec().eof();
    ImportSurface tiny({283, 200});
    EXPECT_EQ(readDxf(w.ascii(), tiny), ImportNote::NothingToDraw);
    QImage white(tiny.image.size(), tiny.image.format());
    white.fill(Qt::white);
    EXPECT_EQ(tiny.image, white);
}

// The surface counts the work it does: each line handed to it, each pixel it sets and each
// chord of a curve it computes.
TEST(ImportSurface, CountsTheWorkOfWhatItDraws) {
    ImportSurface s({1000, 1000});
    ASSERT_TRUE(s.mapping(0, 999, 999, 0, false));
    s.line(0, 0, 999, 0);
    const long long line = s.work();
    EXPECT_GE(line, 2 * 1000);
    s.line(-5000, -5000, -4000, -5000);  // off the surface: the call alone
    EXPECT_LT(s.work() - line, 100);
    const long long before = s.work();
    s.arc(500, 500, 400, 1, 0, 0);  // about 1 257 chords of two pixels
    EXPECT_GE(s.work() - before, 40 * 1257);
    const long long circle = s.work() - before;
    s.arc(500, 500, 4000, 1, 0, 0);  // round the surface: nothing to draw
    EXPECT_LT(s.work() - before - circle, 1000);
}

// Files that cost far more to draw than their size end at a fixed cost, whatever makes them
// costly: a sheet-sized circle, a diagonal and a squeezed arc placed many thousand times, a
// spline of high degree in an array, five levels of JW-CAD blocks of ten. Each is read here
// within a budget of 20 million units (a sixtieth of a file's): it ends there, with the note,
// and what was drawn stays.
TEST(DxfImport, CostlyFilesEndWithinTheirBudget) {
    constexpr long long kBudget = 20'000'000;
    const struct {
        const char* what;
        std::string file;
        bool jww = false;
    } cases[] = {{"circle array", importfixtures::dxfSheetCircleArray()},
                 {"diagonal array", importfixtures::dxfSheetDiagonalArray()},
                 {"squeezed arcs", importfixtures::dxfSqueezedArcRows()},
                 {"spline array", importfixtures::dxfSplineArray()},
                 {"spline array of degree 3", importfixtures::dxfSplineArray(3)},
                 {"spline array through fit points", importfixtures::dxfSplineArray(3, true)},
                 {"nested JW-CAD blocks", importfixtures::jwwNestedSheetCircles(), true}};
    for (const auto& c : cases) {
        ImportSurface s({1414, 1000});
        const ImportNote note = c.jww ? readJww(c.file, s, kBudget) : readDxf(c.file, s, kBudget);
        EXPECT_EQ(note, ImportNote::TooLarge) << c.what;
        // Past it by at most the element drawn last (a curve has at most 20 000 chords).
        EXPECT_LE(s.work(), kBudget + 2'000'000) << c.what;
        EXPECT_GT(s.count, 0) << c.what;
        bool ink = false;
        for (int y = 0; y < 1000 && !ink; y += 7)
            for (int x = 0; x < 1414 && !ink; ++x)
                ink = (s.image.pixel(x, y) | 0xFF000000u) == kBlack;
        EXPECT_TRUE(ink) << c.what;
    }
    // The work a file may cost: that of 50 MB for any file up to it, more in proportion beyond.
    EXPECT_EQ(dxf::workBudget(0), dxf::workBudget(1000) + 8000);
    EXPECT_GT(dxf::workBudget(1 << 20), 950'000'000);
    EXPECT_LT(dxf::workBudget(50'000'000), 1'000'000'000);
    EXPECT_GT(dxf::workBudget(256 << 20), 4 * dxf::workBudget(50'000'000));
}

namespace {

// The curve as the surface has always drawn it, whole: chords of about two pixels, at most
// 20 000, each clipped to the surface on its own. Drawn through the surface's lines, on a
// mapping of one drawing unit a pixel (Y down), so that the chords' pixels are the same.
void everyChord(ImportSurface& s, QPointF c, QPointF u, QPointF v, double start, double sweep) {
    const double reach = std::max(std::hypot(u.x(), u.y()), std::hypot(v.x(), v.y()));
    const int n = int(std::clamp(std::ceil(std::abs(sweep) * reach / 2), 8.0, 20000.0));
    auto point = [&](double t) { return c + u * std::cos(t) + v * std::sin(t); };
    QPointF prev = point(start);
    for (int i = 1; i <= n; ++i) {
        const QPointF next = point(start + sweep * i / n);
        s.line(prev.x(), -prev.y(), next.x(), -next.y());
        prev = next;
    }
}

}  // namespace

// Circles and arcs reaching past the surface are drawn only where they lie on it, pixel for
// pixel as they were drawn chord by chord before: curves crossing every edge, lying round the
// surface, far off it, huge and tiny, both ways round.
TEST(ImportSurface, CurvesPastTheSurfaceDrawOnlyWhatLiesOnItPixelForPixel) {
    const QSize size(283, 200);
    std::mt19937 random(56);
    std::uniform_real_distribution<double> unit(0, 1);
    int differing = 0, tried = 0;
    for (int k = 0; k < 400; ++k) {
        const double scale = std::pow(10.0, unit(random) * 5 - 0.5);  // 0.3 to 30 000 pixels
        const QPointF c(-400 + unit(random) * 1100, -400 + unit(random) * 1000);
        const double tilt = unit(random) * 2 * kPi, ratio = k % 4 == 0 ? 1 : unit(random);
        const QPointF u(scale * std::cos(tilt), scale * std::sin(tilt));
        const QPointF v(-ratio * scale * std::sin(tilt), ratio * scale * std::cos(tilt));
        const double start = (unit(random) - 0.5) * 4 * kPi;
        const double sweep = k % 3 == 0 ? 2 * kPi : (unit(random) - 0.5) * 4 * kPi;
        ImportSurface clipped(size), whole(size);
        ASSERT_TRUE(clipped.mapping(0, 0, size.width() - 1, -(size.height() - 1), false));
        ASSERT_TRUE(whole.mapping(0, 0, size.width() - 1, -(size.height() - 1), false));
        clipped.ellipse(c.x(), -c.y(), u.x(), -u.y(), v.x(), -v.y(), start, sweep);
        everyChord(whole, c, u, v, start, sweep);
        ++tried;
        if (clipped.image != whole.image) ++differing;
    }
    EXPECT_EQ(differing, 0) << "of " << tried;
}

// Files of many circles round the sheet, each reaching past it (nineteen in twenty lie round
// the whole sheet, the twentieth crosses it in a flat cap): 20 000 DXF circles, 10 000 JW-CAD
// Windows circles and 32 767 JW-CAD DOS arcs each import within a work of some 20 to 80 million
// units (a fraction of a second). Drawn chord by chord round the whole curve they took seconds
// each.
TEST(ImportSurface, ManyCurvesPastTheSheetImportWithLittleWork) {
    const QSize sheet(1414, 1000);
    auto within = [&](const char* what, long long work,
                      const std::function<void(ImportSurface&)>& read) {
        ImportSurface s(sheet);
        read(s);
        EXPECT_GT(s.count, 9999) << what;
        EXPECT_LT(s.work(), work) << what;
        int ink = 0;
        for (int x = 0; x < sheet.width(); ++x)
            for (int y = sheet.height() / 2; y < sheet.height(); ++y)
                ink += (s.image.pixel(x, y) | 0xFF000000u) == kBlack;
        EXPECT_GT(ink, sheet.width()) << what;  // the caps are drawn
    };
    const std::string dxfFile = importfixtures::dxfCirclesPastTheSheet();
    // A DXF drawing is framed by its own extent whatever its header says, so its circles lie
    // on the picture, each drawn whole: the bound is that of 20 000 circles at their size there.
    within("DXF", 300'000'000, [&](ImportSurface& s) { readDxf(dxfFile, s); });
    const std::string jwwFile = importfixtures::jwwCirclesPastTheSheet();
    within("JW-CAD Windows", 25'000'000, [&](ImportSurface& s) { readJww(jwwFile, s); });
    const std::string jwcFile = importfixtures::jwcArcsPastTheSheet();
    within("JW-CAD DOS", 100'000'000, [&](ImportSurface& s) { readJwc(jwcFile, s); });
}

namespace {

bool inked(const QImage& img, int x, int y) {
    return x >= 0 && y >= 0 && x < img.width() && y < img.height() &&
           (img.pixel(x, y) | 0xFF000000u) == kBlack;
}

// The share of a's ink that b has within a pixel.
double inkNear(const QImage& a, const QImage& b) {
    long all = 0, near = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!inked(a, x, y)) continue;
            ++all;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) found = inked(b, x + dx, y + dy);
            near += found;
        }
    return all ? double(near) / double(all) : 0;
}

struct MappedSurface : ImportSurface {
    using ImportSurface::ImportSurface;
    std::array<double, 4> map{};
    bool mapping(double l, double t, double r, double b, bool keep) override {
        map = {l, t, r, b};
        return ImportSurface::mapping(l, t, r, b, keep);
    }
};

}  // namespace

// Drawings as python3-ezdxf writes them (R12 in CP932, R2010 with Japanese names, binary
// R2000; made by make_outside_drawings.py beside them), each with a wall polyline with a bulge,
// blocks placed mirrored, turned and in an array, an arc mirrored by its extrusion, ellipse,
// splines, a dimension, a solid, a face and meshes, texts, a hatch and lines on layers switched
// off and frozen; and a binary R2018 drawing of multilines with their style, a MESH, an XLINE
// and a RAY, a LEADER, arcs of any sign, columns of text and an arc dimension: what the import
// draws is what ezdxf's own reading of the line geometry draws.
TEST(DxfImport, OutsideDrawingsDrawAsTheirOwnReaderSeesThem) {
    const struct {
        const char* name;
        long elements;
    } drawings[] = {{"outside_r12_cp932", 30},
                    {"outside_r2010_jp", 30},
                    {"outside_r2000_binary", 30},
                    {"outside_r2018_binary_newer", 18}};
    for (const auto& [name, elements] : drawings) {
        SCOPED_TRACE(name);
        const std::string base = std::string(SUITE_TEST_DATA) + "/paint/" + name;
        std::ifstream in(base + ".dxf", std::ios::binary), lines(base + ".lines");
        ASSERT_TRUE(in && lines) << "the fixture is missing";
        const std::string file{std::istreambuf_iterator<char>(in), {}};
        MappedSurface ours({707, 500});
        EXPECT_EQ(readDxf(file, ours), ImportNote::None);
        EXPECT_GT(ours.count, elements);
        ImportSurface theirs({707, 500});
        ASSERT_TRUE(theirs.mapping(ours.map[0], ours.map[1], ours.map[2], ours.map[3], true));
        for (std::string line; std::getline(lines, line);) {
            std::istringstream v(line);
            std::vector<double> p;
            for (double x; v >> x;) p.push_back(x);
            for (size_t k = 0; k + 3 < p.size(); k += 2)
                theirs.line(p[k], p[k + 1], p[k + 2], p[k + 3]);
        }
        EXPECT_GT(inkNear(ours.image, theirs.image), 0.99);
        EXPECT_GT(inkNear(theirs.image, ours.image), 0.99);
    }
}
