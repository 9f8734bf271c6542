// Plot files as other programs write them, judged by the geometry of the rendered picture (the
// ink box in millimetres on the sheet, and how much of it is inked), and Brakmoor's own plot
// files, whose pictures stay pixel for pixel as stored. SUITE_REGENERATE_GOLDEN=1 rewrites the
// stored pictures (by hand, after looking at them).
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pe_number.h"
#include "picture_geometry.h"
#include "plotview/raster/image_render.h"

namespace {

using garvine::test::inkBox;
using garvine::test::peNumber;

constexpr int kDpi = 100;
const std::vector<std::string> kHp7475A3{"-PT", "HP7475", "-PP", "A3"};

// Millimetres on the sheet of `px` picture pixels (one plotter unit is 0.025 mm).
double mm(double px) {
    return px / (kDpi * 0.0009842) * 0.025;
}

struct Box {
    double x0, y0, x1, y1;  // millimetres from the hard-clip area's lower left corner, y upward
};

// The ink box of a picture in sheet millimetres.
Box inkBoxMm(const QImage& img) {
    const QRect r = inkBox(img);
    if (r.isEmpty()) return {-1, -1, -1, -1};
    const int h = img.height();
    return {mm(r.left()), mm(h - 1 - r.bottom()), mm(r.right() + 1), mm(h - r.top())};
}

// The share of the ink box's pixels that are inked.
double inkedShare(const QImage& img) {
    const QRect r = inkBox(img);
    if (r.isEmpty()) return 0;
    return double(garvine::inkCount(img)) / (double(r.width()) * r.height());
}

// How dark the middle of the ink box is: 0 white, 1 black.
double middleDarkness(const QImage& img) {
    const QRect r = inkBox(img);
    if (r.isEmpty()) return 0;
    return 1.0 - qGray(img.pixel(r.center())) / 255.0;
}

std::string esc(const std::string& s) {
    return "\x1b" + s;
}

// PE relative points, as a polyline encoder writes them.
std::string pe(const std::vector<std::pair<int, int>>& points, bool sevenBit) {
    std::string s = sevenBit ? "PE7" : "PE";
    for (auto [x, y] : points) s += peNumber(x, sevenBit) + peNumber(y, sevenBit);
    return s + ";";
}

}  // namespace

// Each case a few commands as another program writes them; the figures those commands draw.
TEST(ForeignPlots, CommandsDrawTheGeometryTheyDefine) {
    const std::string pjlHead = esc("%-12345X") + "@PJL JOB NAME=\"A\"\r\n" +
                                "@PJL ENTER LANGUAGE=PCL\r\n" + esc("E") + esc("&l1O") +
                                esc("*p0x0Y") + esc("*pR") + esc("*b4W") + "PD;\x01" + esc("%1B");
    const std::string pjlTail =
        esc("%0A") + esc("*rC") + esc("E") + esc("%-12345X") + "@PJL EOJ\r\n" + esc("%-12345X");
    struct Case {
        const char* what;
        std::string plot;
        Box box;          // the ink box, each edge within 0.6 mm
        double shareMin;  // inked share of the box at least
        double shareMax;  // and at most
        double darkness;  // darkness of the box's middle, or -1
    } cases[] = {
        {"WU1 width: 0.5 % of a 353.6 mm diagonal is 1.77 mm",
         "IN;IP0,0,10000,10000;WU1;PW0.5;SP1;PU1000,5000;PD9000,5000;",
         {24.1, 124.1, 225.9, 125.9},
         0.9,
         1.0,
         -1},
        {"a NUL after SC's terminator is no parameter of SC",
         std::string("IN;IP0,0,4000,4000;SC0,100,0,100;") + '\0' + "PU0,0;PD100,0,100,50;",
         {0, 0, 100, 50},
         0,
         0.05,
         -1},
        {"FT2 fills a rectangle solid in HP-GL",
         "IN;SP1;PA1000,1000;FT2;RA5000,5000;",
         {25, 25, 125, 125},
         0.97,
         1.0,
         1.0},
        {"FT2 fills a polygon solid in HP-GL/2",
         "BP;IN;SP1;FT2;PA1000,1000;PM0;PD5000,1000,5000,5000,1000,5000;PM2;FP;",
         {25, 25, 125, 125},
         0.97,
         1.0,
         1.0},
        {"FT10,30 shades at 30 % of the pen's colour",
         "BP;IN;SP1;FT10,30;PA1000,1000;RA5000,5000;",
         {25, 25, 125, 125},
         0.97,
         1.0,
         0.30},
        {"CI in polygon mode is filled as a disc",
         "IN;SP1;PA2000,2000;PM0;CI500;PM2;FP;EP;",
         {37.5, 37.5, 62.5, 62.5},
         0.74,
         0.83,
         1.0},
        {"RO90 turns counterclockwise: origin lower right, +X up",
         "IN;RO90;SP1;PA1000,1000;PD3000,1000;",
         {378.95, 25, 379.2, 75},
         0.9,
         1.0,
         -1},
        {"RO270 turns clockwise: origin upper left, +X down",
         "IN;RO270;SP1;PA1000,1000;PD3000,1000;",
         {25, 201, 25.25, 251},
         0.9,
         1.0,
         -1},
        {"PE's points in polygon mode make the polygon FP fills",
         "BP;IN;SP1;PA1000,1000;PM0;" + pe({{4000, 0}, {0, 4000}, {-4000, 0}, {0, -4000}}, false) +
             "PM2;FT1;FP;",
         {25, 25, 125, 125},
         0.97,
         1.0,
         1.0},
        {"the same in PE's seven-bit form",
         "BP;IN;SP1;PA1000,1000;PM0;" + pe({{4000, 0}, {0, 4000}, {-4000, 0}, {0, -4000}}, true) +
             "PM2;FT1;FP;",
         {25, 25, 125, 125},
         0.97,
         1.0,
         1.0},
        {"PS sets an A4 page that IR refers to",
         "BP;IN;PS11882,8402;IR0,0,100,100;SC0,100,0,100;PU0,0;PD100,100;",
         {0, 0, 297, 210},
         0,
         0.05,
         -1},
        {"PCL and PJL around HP-GL/2 are passed over whole",
         pjlHead + "BP;IN;SP1;PU1000,1000;PD3000,1000;PA3000,3000;" + pjlTail,
         {25, 25, 75, 75},
         0,
         0.05,
         -1},
        {"the last short stroke of a plot is a dot",
         "IN;SP1;PU1005,1005;PD1005,1007;",
         {25.14, 25.14, 25.39, 25.39},
         1.0,
         1.0,
         -1},
        {"a label's ETX still ends the label",
         "IN;SP1;PA1000,1000;LB\x03PA2000,2000;PD4000,2000;",
         {50, 50, 100, 50.25},
         0.9,
         1.0,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = garvine::renderPlotData(c.plot, kDpi, kHp7475A3);
        ASSERT_FALSE(r.image.isNull());
        for (const std::string& m : r.messages) ADD_FAILURE() << "message: " << m;
        const Box b = inkBoxMm(r.image);
        const double share = inkedShare(r.image), dark = middleDarkness(r.image);
        std::printf("%-58s box %.2f,%.2f-%.2f,%.2f mm  share %.3f  darkness %.2f\n", c.what, b.x0,
                    b.y0, b.x1, b.y1, share, dark);
        EXPECT_NEAR(b.x0, c.box.x0, 0.6);
        EXPECT_NEAR(b.y0, c.box.y0, 0.6);
        EXPECT_NEAR(b.x1, c.box.x1, 0.6);
        EXPECT_NEAR(b.y1, c.box.y1, 0.6);
        EXPECT_GE(share, c.shareMin);
        EXPECT_LE(share, c.shareMax);
        if (c.darkness >= 0) {
            EXPECT_NEAR(dark, c.darkness, 0.03);
        }
    }
}

// PS in an HP-GL/2 job, and HP-GL/2 entered from PCL, move the origin of the plotter units to
// the lower left corner of the hard-clip area, as on the devices those jobs are written for: the
// plot lands on the sheet at every paper, from A4 to E, whether PS makes the page smaller than
// the sheet or asks for more.
TEST(ForeignPlots, PlotSizePagesLandOnEveryPaper) {
    const std::string square = "SP1;PU1000,1000;PD9000,1000,9000,9000,1000,9000,1000,1000;";
    const std::string scaled = "IP0,0,8128,8128;SC0,10000,0,10000;" + square;
    const std::string plots[] = {
        "BP;IN;PS10668;" + scaled,
        // A plotter driver's job: PJL and PCL around it, and a page larger than any sheet.
        esc("%-12345X") + "@PJL JOB NAME=\"plot\"\r\n@PJL ENTER LANGUAGE=PCL\r\n" + esc("E") +
            esc("&l0O") + esc("%0B") + "BP;IN;PS47000,36000;" + scaled + esc("%0A") + esc("E") +
            esc("%-12345X") + "@PJL EOJ\r\n" + esc("%-12345X"),
        // A PCL 5 job without PS: HP-GL/2 entered from PCL has its origin in the same corner.
        esc("E") + esc("&l1O") + esc("%0B") + esc("%0B") + "IN;" + scaled + esc("%0A"),
    };
    // The square's corners: 1000 and 9000 of 10000 user units over 8128 plotter units.
    const double lo = 20.32, hi = 182.88;
    for (const char* paper : {"A4", "A3", "A2", "A1", "A0", "A", "B", "C", "D", "E"}) {
        for (const std::string& plot : plots) {
            SCOPED_TRACE(std::string(paper) + " " + plot.substr(0, 20));
            auto r = garvine::renderPlotData(plot, kDpi, {"-PT", "HP7585", "-PP", paper});
            ASSERT_FALSE(r.image.isNull());
            for (const std::string& m : r.messages) ADD_FAILURE() << "message: " << m;
            const Box b = inkBoxMm(r.image);
            // A sheet narrower than the square cuts it at the hard-clip limit.
            const double top = std::min(hi, mm(r.image.height() - 1));
            EXPECT_NEAR(b.x0, lo, 0.6);
            EXPECT_NEAR(b.y0, lo, 0.6);
            EXPECT_NEAR(b.x1, hi, 0.6);
            EXPECT_NEAR(b.y1, top, 0.6);
        }
    }
}

// A page that the sheet holds only turned is laid on it turned a quarter turn further, as the
// devices the job was written for lay it, so that nothing of it is cut; a page that the sheet
// holds as it stands, or holds neither way, stays as it is.
TEST(ForeignPlots, APageTheSheetHoldsOnlyTurnedIsLaidTurned) {
    // A driver's portrait A4 job: the page lying along x (PS), the coordinate system turned,
    // 600 user units an inch with y downward, the drawing in PE: a frame 10 mm in from the
    // page's edges, a triangle, and a title block in a corner, which lie past 210 mm.
    auto u = [](double mm) { return int(std::lround(mm / 25.4 * 600)); };
    auto path = [&](std::vector<std::pair<double, double>> mm) {
        std::string s = "PU;PA" + std::to_string(u(mm[0].first)) + "," +
                        std::to_string(-u(mm[0].second)) + ";PD;";
        std::vector<std::pair<int, int>> steps;
        for (size_t i = 1; i < mm.size(); ++i)
            steps.push_back(
                {u(mm[i].first) - u(mm[i - 1].first), u(mm[i - 1].second) - u(mm[i].second)});
        return s + pe(steps, false);
    };
    const std::string driverJob =
        esc("%-12345X") + "@PJL JOB NAME=\"A4\"\r\n@PJL SET ORIENTATION=PORTRAIT\r\n" +
        "@PJL ENTER LANGUAGE=HPGL2\r\nBP;IN;PS11882,8402;RO90;IP0,0,1016,-1016;SC0,600,0,600;SP1;" +
        path({{10, 10}, {287, 10}, {287, 200}, {10, 200}, {10, 10}}) +
        path({{60, 150}, {140, 150}, {100, 60}, {60, 150}}) +
        path({{230, 170}, {280, 170}, {280, 190}, {230, 190}, {230, 170}, {280, 190}}) + "PU;" +
        esc("%-12345X") + "@PJL EOJ\r\n" + esc("%-12345X");
    // A portrait A1 page of a PCL job (HP-GL/2 from PCL, P1 and P2 set for it): a frame up to
    // 680 mm high, and one up to 550 mm, which the lying A1 sheet holds as it stands.
    const std::string pclHead =
        esc("%0B") + "BP;IN;PS32715;IP262,4933,23021,27691;SC0,10000,0,10000;SP1;PA2000,2000;";
    struct Case {
        const char* what;
        std::string plot;
        const char* paper;
        Box box;
    } cases[] = {
        // Turned from RO90 to RO180 on the 291.5 x 207.5 mm hard-clip area: the page's x runs
        // leftward from the sheet's right end, its y downward from the sheet's top.
        {"a driver's portrait A4 job",
         driverJob,
         "A4",
         {291.5 - 287, 207.5 - 200, 291.5 - 10, 207.5 - 10}},
        // Turned from RO0 to RO90 on the 812 x 566 mm area: the page's y runs leftward from the
        // sheet's right end, its x upward.
        {"a portrait A1 PCL page",
         pclHead + "EA8000,9800;",
         "A1",
         {812 - (4933 + 9800 * 2.27580) / 40, (262 + 2000 * 2.27590) / 40,
          812 - (4933 + 2000 * 2.27580) / 40, (262 + 8000 * 2.27590) / 40}},
        {"a portrait A1 PCL page the sheet holds",
         pclHead + "EA8000,7500;",
         "A1",
         {(262 + 2000 * 2.27590) / 40, (4933 + 2000 * 2.27580) / 40, (262 + 8000 * 2.27590) / 40,
          (4933 + 7500 * 2.27580) / 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = garvine::renderPlotData(c.plot, kDpi, {"-PT", "HP7585", "-PP", c.paper});
        ASSERT_FALSE(r.image.isNull());
        for (const std::string& m : r.messages) ADD_FAILURE() << "message: " << m;
        const Box b = inkBoxMm(r.image);
        std::printf("%-40s box %.2f,%.2f-%.2f,%.2f mm\n", c.what, b.x0, b.y0, b.x1, b.y1);
        EXPECT_NEAR(b.x0, c.box.x0, 0.6);
        EXPECT_NEAR(b.y0, c.box.y0, 0.6);
        EXPECT_NEAR(b.x1, c.box.x1, 0.6);
        EXPECT_NEAR(b.y1, c.box.y1, 0.6);
    }
}

namespace {

const std::string kBrakmoorPlots = std::string(SUITE_TEST_DATA) + "/golden/output/";
const std::string kPictures = std::string(SUITE_TEST_DATA) + "/golden/plotview/";

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The serial road sends the plot file's lines without their line ends.
std::string withoutLineEnds(std::string s) {
    std::erase_if(s, [](char c) { return c == '\r' || c == '\n'; });
    return s;
}

// Pixels whose colours differ; -1 when the sizes do.
long differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32),
                 y = b.convertToFormat(QImage::Format_RGB32);
    if (x == y) return 0;
    long n = 0;
    for (int row = 0; row < x.height(); ++row) {
        auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) n += p[col] != q[col];
    }
    return n;
}

}  // namespace

// Brakmoor's plot files (the sample house's sheet of plans and an elevation, the detailed
// plans) at one-pixel pens and at the pen widths of a print, and the sheet as the serial road
// sends it, draw the stored pictures pixel for pixel.
TEST(BrakmoorPlots, PicturesStayPixelForPixel) {
    const bool regenerate = [] {
        const char* r = std::getenv("SUITE_REGENERATE_GOLDEN");
        return r && std::string(r) == "1";
    }();
    struct Render {
        const char* name;
        int dpi;
        std::vector<std::string> words;
    } renders[] = {
        {"thin", 100, {"-PT", "HP7585", "-PP", "A3"}},
        {"pens", 200, {"-PT", "HP7585", "-PP", "A3", "-PW", "03579"}},
    };
    for (const char* plot : {"house_a3", "detail_a3"}) {
        const std::string text = slurp(kBrakmoorPlots + plot + ".hpgl");
        ASSERT_FALSE(text.empty()) << plot;
        for (const Render& k : renders) {
            const std::string stored = kPictures + plot + "_" + k.name + ".png";
            auto r = garvine::renderPlotData(text, k.dpi, k.words);
            ASSERT_FALSE(r.image.isNull()) << stored;
            EXPECT_TRUE(r.messages.empty()) << stored;
            if (regenerate) r.image.save(QString::fromStdString(stored));
            const QImage golden(QString::fromStdString(stored));
            ASSERT_FALSE(golden.isNull()) << stored;
            EXPECT_GT(garvine::inkCount(golden), 1000) << stored;
            EXPECT_EQ(differingPixels(r.image, golden), 0) << stored;
            if (std::string(plot) == "house_a3" && std::string(k.name) == "thin") {
                auto serial = garvine::renderPlotData(withoutLineEnds(text), k.dpi, k.words);
                EXPECT_EQ(differingPixels(serial.image, golden), 0) << stored << " (serial road)";
            }
        }
    }
}
