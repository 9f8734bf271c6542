// The banded palette picture of the render tool: what a segment draws, the order of segments
// across bands, and the PNG written a band at a time against the picture held whole.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <tuple>

#include "plotview/interp/interpreter.h"
#include "plotview/raster/image_render.h"
#include "plotview/raster/plot_picture.h"

#include "plot_fixture.h"

using namespace garvine;

namespace {

constexpr Rgb kBlack{0, 0, 0}, kRed{255, 0, 0};

// The picture's rows, as palette indexes, row 0 at the top.
std::vector<std::vector<uint8_t>> rowsOf(const PlotPicture& p) {
    std::vector<std::vector<uint8_t>> rows(size_t(p.height()));
    p.drawRows([&](int y, const uint8_t* px) { rows[size_t(y)].assign(px, px + p.width()); });
    return rows;
}

// Strokes as a printer draws them (PrinterStrokes): a line leaves out its end pixel, the next
// segment completes it in its own colour when it starts elsewhere, a point draws nothing itself.
TEST(PlotPicture, SegmentsDrawTheirPixelsUpwardInPenColours) {
    PlotPicture p(40, 30);
    p.segment(2, 3, 12, 3, 1, 1, kBlack);     // raster y 3 is picture row 26
    p.segment(20, 10, 20, 10, 2, 1, kRed);    // a point
    p.segment(10, 20, 30, 20, 1, 5, kBlack);  // five pixels wide, round ends
    auto rows = rowsOf(p);
    ASSERT_EQ(p.palette(), (std::vector<Rgb>{{255, 255, 255}, kBlack, kRed}));
    EXPECT_EQ(p.segmentCount(), 3);
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(rows[26][size_t(x)], x >= 2 && x <= 11 ? 1 : x == 12 ? 2 : 0) << x;
    EXPECT_EQ(rows[19][20], 1);
    EXPECT_EQ(rows[19][19] + rows[19][21] + rows[18][20] + rows[20][20], 0);
    // The wide line: its row of centres reaches half a width beyond both ends, its edge rows
    // stop short of them.
    const auto& mid = rows[9];
    EXPECT_EQ(mid[8], 1);
    EXPECT_EQ(mid[32], 1);
    EXPECT_EQ(mid[7], 0);
    EXPECT_EQ(mid[33], 0);
    EXPECT_EQ(rows[7][20] + rows[11][20], 2);
    EXPECT_EQ(rows[6][20] + rows[12][20], 0);
    EXPECT_EQ(rows[7][8], 0);
}

// Level and upright one-pixel lines, either way and past the picture's edges, take the pixels
// from their start up to their end pixel, within the picture.
// The pixel completing a line comes right after it, in the colour of the segment that completes
// it, whether that is the line's own colour or another's, and later lines cover it.
TEST(PlotPicture, CompletedEndPixelsKeepTheirColourAndOrder) {
    auto draw = [](bool coverLater) {
        PlotPicture p(40, 30);
        p.segment(0, 3, 39, 3, 2, 1, kRed);       // picture row 26
        p.segment(2, 3, 12, 3, 1, 1, kBlack);     // up to (11, 3)
        p.segment(20, 10, 20, 10, 1, 1, kBlack);  // elsewhere: (12, 3) black
        if (coverLater) {
            p.segment(12, 0, 12, 6, 2, 1, kRed);      // over (12, 3), up to (12, 5)
            p.segment(30, 25, 35, 25, 1, 1, kBlack);  // elsewhere: (12, 6) black
        }
        return rowsOf(p);
    };
    const uint8_t red = 1, black = 2;  // in the order of first use
    const auto first = draw(false);
    EXPECT_EQ(first[26][11], black);
    EXPECT_EQ(first[26][12], black);
    EXPECT_EQ(first[26][13], red);
    const auto later = draw(true);
    EXPECT_EQ(later[26][12], red);
    EXPECT_EQ(later[23][12], black);
    EXPECT_EQ(later[24][12], red);
}

TEST(PlotPicture, LevelAndUprightLinesStopBeforeTheirEndPixel) {
    struct Case {
        int x1, y1, x2, y2;  // raster pixels, y upward
        int c0, r0, c1, r1;  // the pixels drawn: columns c0..c1 of picture rows r0..r1
    };
    const Case cases[] = {
        {2, 3, 12, 3, 2, 26, 11, 26},   {12, 3, 2, 3, 3, 26, 12, 26},
        {-10, 5, 50, 5, 0, 24, 39, 24}, {50, 5, -10, 5, 0, 24, 39, 24},
        {39, 0, 45, 0, 39, 29, 39, 29}, {5, -10, 5, 50, 5, 0, 5, 29},
        {5, 20, 5, 10, 5, 9, 5, 18},    {5, 10, 5, 20, 5, 10, 5, 19},
        {0, 29, 0, 40, 0, 0, 0, 0},     {-5, -5, -5, 20, 0, 0, -1, -1},
        {3, 30, 20, 30, 0, 0, -1, -1},
    };
    for (const Case& c : cases) {
        PlotPicture p(40, 30);
        p.segment(c.x1, c.y1, c.x2, c.y2, 1, 1, kBlack);
        const auto rows = rowsOf(p);
        for (int r = 0; r < 30; ++r)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(rows[size_t(r)][size_t(x)],
                          x >= c.c0 && x <= c.c1 && r >= c.r0 && r <= c.r1 ? 1 : 0)
                    << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2 << " at " << x << "," << r;
    }
}

// A picture taller than one band: every segment is drawn into each band it crosses, in order,
// so a later segment covers an earlier one wherever both lie (the red line's start completes
// the first line's end in red, the diagonal's start the red line's end in black).
TEST(PlotPicture, LaterSegmentsCoverEarlierOnesInEveryBand) {
    PlotPicture p(4096, 5000);
    p.segment(100, 0, 100, 4999, 1, 1, kBlack);
    p.segment(100, 1000, 100, 4000, 2, 1, kRed);
    p.segment(0, 0, 4095, 4999, 1, 1, kBlack);
    std::map<uint8_t, int> column;
    int diagonal = 0;
    p.drawRows([&](int y, const uint8_t* px) {
        ++column[px[100]];
        for (int x = 0; x < 4096; ++x) diagonal += px[x] != 0 && x != 100;
        (void)y;
    });
    EXPECT_EQ(column[2], 3001);
    EXPECT_EQ(column[1], 1999);
    EXPECT_GE(diagonal, 4997);
}

// A band holds as many rows as 2 MiB of pixels do, its rows padded to groups of 64: a large
// sheet's is drawn in many bands of fresh pages no larger than that; a plot of few segments
// takes a band of a few pages; every band has a row, and none more rows than the picture.
TEST(PlotPicture, ABandHoldsAtMostTwoMebibytesOfPixels) {
    struct Case {
        int width, height;
        long segments;
        int rows;
    };
    const Case cases[] = {
        {8728, 6686, 827218, 239},   // an A1 sheet's extent at 300 dpi: 239 rows of 8768
        {9591, 6686, 2000000, 218},  // the whole A1 sheet: rows of 9600
        {4096, 5000, 65536, 256},    // 16 pixels a segment: 1 MiB
        {2184, 3473, 1337, 14},      // few segments: 32 KiB, rows of 2240
        {1, 10, 0, 10},              // no more rows than the picture's
        {3000000, 100, 1000000, 1},  // a row wider than the band: one row all the same
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << ", " << c.segments);
        const int rows = PlotPicture::bandRows(c.width, c.height, c.segments);
        EXPECT_EQ(rows, c.rows);
        const size_t padded = size_t(c.width + 63) / 64 * 64;
        if (rows > 1) {
            EXPECT_LE(size_t(rows) * padded, size_t(2) << 20);
        }
    }
}

// A sloping line crossing many bands is drawn in each from its first pixel there, not walked
// from its start: the pixels are those of the line walked whole (the end pixel of each but the
// last completed by the next, which starts elsewhere), and the steps taken are the pixels within
// the picture, in every direction and slope, on a picture of 16 rows a band.
TEST(PlotPicture, ASlopingLineTakesAStepAPixelHoweverManyBandsItCrosses) {
    const int w = 2000, h = 1500;
    ASSERT_LE(PlotPicture::bandRows(w, h, 64), 16);
    std::mt19937 rng(95);
    struct Line {
        int x1, y1, x2, y2;
    };
    std::vector<Line> lines;
    for (int i = 0; i < 64; ++i) {
        // Some run past the picture's edges, which cut them.
        auto at = [&](int size) { return int(rng() % unsigned(size + 400)) - 200; };
        lines.push_back({at(w), at(h), at(w), at(h)});
    }
    lines.push_back({10, 10, 1990, 11});  // nearly level
    lines.push_back({5, 1490, 6, 3});     // nearly upright, downward
    PlotPicture p(w, h);
    for (const Line& l : lines) p.segment(l.x1, l.y1, l.x2, l.y2, 1, 1, kBlack);
    // Each line walked whole, every pixel (raster y upward).
    std::vector<std::vector<uint8_t>> expected(size_t(h), std::vector<uint8_t>(size_t(w), 0));
    long long inside = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        int x = l.x1, y = l.y1, err;
        const int dx = std::abs(l.x2 - x), dy = -std::abs(l.y2 - y);
        const int sx = x < l.x2 ? 1 : -1, sy = y < l.y2 ? 1 : -1;
        err = dx + dy;
        const bool last = i + 1 == lines.size();
        for (int n = std::max(dx, -dy); n >= (last ? 1 : 0); --n) {
            if (x >= 0 && x < w && y >= 0 && y < h) {
                expected[size_t(h - 1 - y)][size_t(x)] = 1;
                inside += n > 0;
            }
            const int e2 = 2 * err;
            if (e2 >= dy) err += dy, x += sx;
            if (e2 <= dx) err += dx, y += sy;
        }
    }
    EXPECT_EQ(rowsOf(p), expected);
    EXPECT_LE(p.lineSteps(), inside + 2 * long(lines.size()) * (h / 16 + 1));
}

// The tool's PNG is the picture held whole, written row by row as a palette image of the
// fewest bits a pixel its pens need.
// A band goes over only the segments that reach it, a wide pen's rows past its line included,
// among many that lie elsewhere: a wide level line at each row around a band's border.
// The first 32 strokes kept are the top row's, 30 far ones and the pixel the red line's start
// completes; the wide line and the short ones along its centre row are the next 32, so that
// where bands go over chunks of up to 32 strokes, none of the far ones takes a band to it.
TEST(PlotPicture, AWideLineAmongFarSegmentsDrawsInEveryBandItsPenReaches) {
    for (int y = 40; y <= 90; ++y) {
        PlotPicture p(1024, 600);
        p.segment(1000, 599, 1001, 599, 1, 1, kBlack);  // the top row: bands from row 0
        for (int i = 0; i < 30; ++i) p.segment(i * 3, 0, i * 3 + 1, 0, 1, 1, kBlack);
        p.segment(100, 599 - y, 900, 599 - y, 2, 9, kRed);  // picture row y, rows y-4..y+4
        for (int i = 0; i < 31; ++i) p.segment(950 + i, 599 - y, 951 + i, 599 - y, 1, 1, kBlack);
        for (int i = 0; i < 300; ++i) p.segment(i * 3, 1, i * 3 + 1, 1, 1, 1, kBlack);
        const auto rows = rowsOf(p);
        for (int r = y - 4; r <= y + 4; ++r) EXPECT_EQ(rows[size_t(r)][500], 2) << y << " " << r;
        EXPECT_EQ(rows[size_t(y - 5)][500], 0) << y;
        EXPECT_EQ(rows[size_t(y + 5)][500], 0) << y;
    }
}

// The rows as drawExtentRows hands them, each taking of its pixels only the groups of 64 marked
// inked, the rest white.
std::vector<std::vector<uint8_t>> inkedRowsOf(const PlotPicture& p, bool wholeSheet) {
    std::vector<std::vector<uint8_t>> rows(size_t(p.height()));
    p.drawExtentRows(
        [&](int y, const PlotPicture::ExtentRowPixels& r) {
            for (int k = 0; k < r.rows; ++k) rows[size_t(y + k)].assign(size_t(p.width()), 0);
            auto& row = rows[size_t(y)];
            for (int x = 0; x < r.to - r.from; x += 64)
                if (r.inked[x / 4096] >> (x / 64 % 64) & 1)
                    std::copy(r.pixels + x, r.pixels + std::min(x + 64, r.to - r.from),
                              row.begin() + r.from + x);
        },
        wholeSheet);
    return rows;
}

// A row hands on only the groups of 64 pixels a stroke drew in, and leaves them white for the
// next band: on a sheet wider than 4096 pixels (a row's marks in several words) and taller than
// many bands, every kind of stroke across the groups' and the words' borders draws what the
// whole rows hold.
TEST(PlotPicture, ARowHandsOnEveryGroupOfPixelsAStrokeDrewIn) {
    struct Stroke {
        int x1, y1, x2, y2, width;
    };
    const Stroke strokes[] = {
        {4095, 10, 4095, 10, 1},   {4096, 12, 4160, 12, 1},    {63, 20, 64, 20, 1},
        {8190, 5, 8193, 5, 1},     {4000, 0, 4200, 299, 1},    {9000, 299, 0, 0, 1},
        {8191, 3, 8191, 296, 1},   {4159, 290, 4159, 40, 1},   {4090, 150, 8200, 151, 1},
        {4100, 100, 4100, 100, 9}, {8150, 200, 8250, 180, 25}, {8998, 50, 9000, 250, 3},
    };
    for (const Stroke& s : strokes) {
        SCOPED_TRACE(testing::Message() << s.x1 << "," << s.y1 << "-" << s.x2 << "," << s.y2);
        PlotPicture p(9001, 300);
        // Strokes before and after it, far apart, so that it is drawn band by band among them.
        p.segment(0, 299, 1, 299, 1, 1, kBlack);
        p.segment(s.x1, s.y1, s.x2, s.y2, 1, s.width, kRed);
        p.segment(50, 150, 60, 160, 2, 1, kBlack);  // completes the stroke's end pixel
        p.segment(8900, 0, 8950, 1, 1, 1, kBlack);
        const auto whole = inkedRowsOf(p, true), inked = inkedRowsOf(p, false);
        long drawn = 0;
        for (const auto& row : whole)
            for (uint8_t px : row) drawn += px != 0;
        EXPECT_GT(drawn, 4);
        EXPECT_TRUE(inked == whole);
    }
}

// The points of a little circle's chords as an arc steps round it: centre (cx, cy) and radius
// r in pixels, each point rounded to its pixel.
std::vector<DevicePoint> circlePoints(double cx, double cy, double r, double stepDegrees) {
    std::vector<DevicePoint> points;
    for (double a = 0; a < 360; a += stepDegrees)
        points.push_back({int(std::lround(cx + r * std::cos(a * M_PI / 180))),
                          int(std::lround(cy + r * std::sin(a * M_PI / 180)))});
    points.push_back(points.front());
    return points;
}

// A path hands on its segments in order, and whether the picture keeps it as a stamp of its
// shape (a small path of one-pixel lines) or segment by segment, it draws what the segments one
// by one draw, with the same count of segments, work and extent: across a band's border, partly
// off the picture, completing the end pixel of the line before it and leaving its own to the
// stroke after it, with lines of no length among its segments, and the same shape again
// elsewhere in another colour. A wide pen's path, a path too large for a stamp and a path of
// one point are kept segment by segment.
TEST(PlotPicture, APathDrawsWhatItsSegmentsDrawOneByOne) {
    const int w = 300, h = 1200;  // a band of a few hundred rows
    ASSERT_LT(PlotPicture::bandRows(w, h, 1000), 800);
    const int border = h - 1 - PlotPicture::bandRows(w, h, 1000);  // raster y of a band's border
    struct Path {
        std::vector<DevicePoint> points;
        int width;
        Rgb colour;
    };
    std::vector<DevicePoint> withStops = circlePoints(60.4, 400.7, 6.2, 20);
    withStops.insert(withStops.begin() + 3, withStops[3]);
    withStops.push_back(withStops.back());
    const std::vector<Path> paths = {
        {circlePoints(40.3, 60.7, 9.4, 6.4), 1, kBlack},  // after a red line ending elsewhere
        {circlePoints(140.3, 60.7, 9.4, 6.4), 1, kRed},   // the same shape
        {circlePoints(2.3, 3.6, 9.4, 6.4), 1, kBlack},    // partly off the picture
        {circlePoints(200.6, border + 0.5, 20.2, 3), 1, kBlack},
        {withStops, 1, kRed},
        {circlePoints(100, 300, 5, 10), 3, kBlack},
        {circlePoints(150, 700, 40, 4), 1, kBlack},
        {{{250, 250}, {250, 250}}, 1, kBlack},
        {{{20, 800}, {22, 801}, {22, 801}}, 1, kRed},  // its last a dot, drawn at the end
    };
    auto draw = [&](bool whole) {
        auto p = std::make_unique<PlotPicture>(w, h);
        p->segment(0, h - 1, 1, h - 1, 1, 1, kBlack);
        p->segment(100, 100, 120, 100, 1, 1, kRed);
        for (size_t i = 0; i < paths.size(); ++i) {
            const Path& path = paths[i];
            if (whole)
                p->path(path.points, 1, path.width, path.colour);
            else
                p->DrawingSink::path(path.points, 1, path.width, path.colour);
            if (i == 4) p->segment(5, 5, 9, 9, 1, 1, kBlack);  // completes the path's end
        }
        p->finish();
        return p;
    };
    const auto kept = draw(true), oneByOne = draw(false);
    EXPECT_TRUE(rowsOf(*kept) == rowsOf(*oneByOne));
    EXPECT_LT(kept->lineSteps(), oneByOne->lineSteps());  // the stamps' pixels
    EXPECT_EQ(kept->palette(), oneByOne->palette());
    EXPECT_EQ(kept->segmentCount(), oneByOne->segmentCount());
    EXPECT_EQ(kept->work(), oneByOne->work());
    const PlotPicture::Extent a = kept->extent(), b = oneByOne->extent();
    EXPECT_EQ(std::tie(a.x0, a.x1, a.y0, a.y1), std::tie(b.x0, b.x1, b.y0, b.y1));
}

// A sink that draws every path into a picture segment by segment.
class SegmentBySegment : public DrawingSink {
  public:
    explicit SegmentBySegment(PlotPicture& p) : p_(p) {}
    void segment(int x1, int y1, int x2, int y2, int pen, int width, Rgb colour) override {
        p_.segment(x1, y1, x2, y2, pen, width, colour);
    }
    void finish() override { p_.finish(); }
    long long work() const override { return p_.work(); }
    int rasterWidth() const override { return p_.rasterWidth(); }
    int rasterHeight() const override { return p_.rasterHeight(); }

  private:
    PlotPicture& p_;
};

// A plot's circles and arcs draw the picture their chords draw one by one: many little ones at
// every place within a pixel (the checks of the plot's work falling due among their chords), in
// a dashed line, in a wide pen and across the sheet's edge.
TEST(PlotPicture, CirclesAndArcsDrawWhatTheirChordsDrawOneByOne) {
    std::string plot = "IN;SP1;IP0,0,4000,4000;SC0,1000,0,1000;";
    for (int i = 0; i < 400; ++i) {
        const double x = 20 + (i % 20) * 45 + i * 0.037, y = 20 + (i / 20) * 45 + i * 0.011;
        const std::string at = std::to_string(x) + "," + std::to_string(y);
        plot += "PU" + at + ";CI" + std::to_string(8 + i % 7 * 2.3) + ";";
        if (i % 5 == 0)
            plot += "PD;AA" + std::to_string(x + 9) + "," + std::to_string(y) + ",200;PU;";
    }
    plot += "LT2,1;PU500,500;CI40;LT;PW0.5;PU600,600;CI5;PW0.1;PU-1,500;CI8;";
    const std::vector<std::string> words{"-PT", "HP7585", "-PP", "A4"};
    RenderResult r;
    const std::optional<PlotPicture> kept = interpretPlot(plot, 150, words, r);
    ASSERT_TRUE(kept);
    PlotPicture oneByOne(r.width, r.height);
    SegmentBySegment sink(oneByOne);
    test::ScriptedHost host;
    Interpreter in(host, sink, std::string());
    in.runString(plot, {"-CC", "ESC/P", "-PT", "HP7585", "-PP", "A4", "-RE", "150", "-COLOR"});
    EXPECT_GT(kept->segmentCount(), 20000);
    EXPECT_EQ(kept->segmentCount(), oneByOne.segmentCount());
    EXPECT_EQ(kept->work(), oneByOne.work());
    EXPECT_TRUE(rowsOf(*kept) == rowsOf(oneByOne));
    EXPECT_LT(kept->lineSteps(), oneByOne.lineSteps() / 2);  // the stamps' pixels
}

TEST(ImageRender, ThePngHoldsThePictureAndAFailedWriteLeavesNothing) {
    QTemporaryDir dir;
    const std::string plot = dir.filePath("p.plt").toStdString();
    std::ofstream(plot) << "IN;SP1;PU1000,1000;PD4000,2500,2000,6000;CI800;SP2;PR300,0,0,300;"
                           "PW1;PD8000,5000;LT2;PA9000,1000;";
    const std::vector<std::string> words{"-PT", "HP7475", "-PP", "A4"};
    auto whole = renderPlotFile(plot, 100, words);
    const std::string png = dir.filePath("p.png").toStdString();
    auto written = renderPlotFileToPng(plot, 100, words, png);
    ASSERT_TRUE(written.written);
    EXPECT_EQ(written.segments, whole.segments);
    // White and two pens: two bits a pixel (the header's bit depth).
    std::ifstream file(png, std::ios::binary);
    std::string head(26, '\0');
    file.read(head.data(), 26);
    EXPECT_EQ(head.substr(12, 4), "IHDR");
    EXPECT_EQ(int(head[24]), 2);
    EXPECT_EQ(int(head[25]), 3);  // a palette picture
    // The PNG is the part of the sheet's picture that the plot draws in, and says where it lies.
    QImage back(QString::fromStdString(png));
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.format(), QImage::Format_Indexed8);
    const Placed at = written.drawn;
    EXPECT_EQ(back.size(), QSize(at.width, at.height));
    EXPECT_LT(at.width * at.height, whole.image.width() * whole.image.height());
    EXPECT_EQ(
        back.convertToFormat(QImage::Format_RGB32),
        whole.image.copy(at.x, at.y, at.width, at.height).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(inkCount(back), inkCount(whole.image));
    EXPECT_GT(inkCount(back), 1000);

    const std::string nowhere = dir.filePath("missing/p.png").toStdString();
    auto failed = renderPlotFileToPng(plot, 100, words, nowhere);
    EXPECT_FALSE(failed.written);
    ASSERT_FALSE(failed.messages.empty());
    EXPECT_EQ(failed.messages.back(), "cannot write " + nowhere);

    // A plot that is missing, or a folder, is reported and no PNG is written.
    for (const std::string& input :
         {dir.filePath("none.plt").toStdString(), dir.path().toStdString()}) {
        const std::string out = dir.filePath("unread.png").toStdString();
        auto unread = renderPlotFileToPng(input, 100, words, out);
        EXPECT_TRUE(unread.fatal);
        EXPECT_FALSE(unread.written);
        ASSERT_FALSE(unread.messages.empty());
        EXPECT_EQ(unread.messages.back(), " input file " + input + " not found !");
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(out)));
    }
}

// A PNG written where a file is already replaces it, byte for byte what a new file gets,
// whether the old one was longer, shorter or read only; where a link is, the file it names is
// written and the link stays.
TEST(ImageRender, ThePngReplacesAFileAndWritesThroughALink) {
    QTemporaryDir dir;
    const std::string plot = dir.filePath("p.plt").toStdString(),
                      fresh = dir.filePath("fresh.png").toStdString(),
                      png = dir.filePath("p.png").toStdString(),
                      small = dir.filePath("small.png").toStdString(),
                      locked = dir.filePath("locked.png").toStdString(),
                      target = dir.filePath("target.png").toStdString(),
                      link = dir.filePath("link.png").toStdString();
    std::ofstream(plot) << "IN;SP1;PU1000,1000;PD4000,2500;";
    const std::vector<std::string> words{"-PT", "HP7475", "-PP", "A4"};
    auto bytesOf = [](const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    ASSERT_TRUE(renderPlotFileToPng(plot, 100, words, fresh).written);
    const std::string wanted = bytesOf(fresh);
    std::ofstream(png) << std::string(100000, 'x');
    std::ofstream(small) << "old";
    std::ofstream(locked) << std::string(100000, 'x');
    ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(locked), QFile::ReadOwner));
    std::ofstream(target) << "old";
    ASSERT_TRUE(QFile::link(QString::fromStdString(target), QString::fromStdString(link)));
    for (const std::string& out : {png, small, locked, link}) {
        SCOPED_TRACE(out);
        ASSERT_TRUE(renderPlotFileToPng(plot, 100, words, out).written);
        const QImage back(QString::fromStdString(out));
        ASSERT_FALSE(back.isNull());
        EXPECT_GT(inkCount(back), 100);
        EXPECT_TRUE(bytesOf(out) == wanted);
    }
    EXPECT_TRUE(QFileInfo(QString::fromStdString(link)).isSymLink());
    EXPECT_FALSE(QImage(QString::fromStdString(target)).isNull());
}

// Only the extent of what a plot draws is rasterised; the rest of the sheet is white without
// being drawn. The pictures are those of the whole sheet drawn, on plots that draw nothing, a
// dot, at the sheet's edges and corners with wide pens, past them, with hostile numbers, with
// white rows between its lines, and in one, two, four and eight bits a pixel, to the sheet's
// right edge too; and the PNG holds the extent's pixels, the same as the sheet's there, and no
// ink lies outside it.
TEST(ImageRender, TheExtentDrawsThePixelsOfTheWholeSheet) {
    // One pen given forty colours in turn.
    std::string manyColours = "\x1b%1BIN;SP1;";
    for (int i = 1; i <= 40; ++i)
        manyColours += "PC1," + std::to_string(i * 6) + "," + std::to_string(i * 37 % 256) + "," +
                       std::to_string(i * 91 % 256) + ";PA" + std::to_string(i * 200 - 4000) +
                       ",-3000;PD" + std::to_string(i * 200 - 4000) + ",3000;";
    // Level lines ever farther apart: white rows between ink of every count from one up, a few
    // and many bytes, ending anywhere in a run of the file's repeats.
    std::string gaps = "IN;SP1;";
    for (int k = 1, y = -3000; k < 60; y += k * 9, ++k)
        gaps += "PU-2000," + std::to_string(y) + ";PD2000," + std::to_string(y) + ";";
    // Dots along rows, 12 to 20 and 40 to 48 bytes of one bit a pixel apart (8 pixels of 17
    // units each), and a dot in the last column: white within a row on both sides of where the
    // PNG counts it instead of reading it with the ink around it.
    std::string runs = "IN;SP1;";
    for (int g = 12, y = -3000; g <= 48; g += g == 20 ? 20 : 1, y += 300) {
        for (int x = -5430; x <= 6230; x += g * 8 * 17)
            runs += "PU" + std::to_string(x) + "," + std::to_string(y) + ";PD;";
        runs += "PU6230," + std::to_string(y) + ";PD;";
    }
    const std::pair<const char*, std::string> plots[] = {
        {"nothing", "IN;"},
        {"white gaps", gaps},
        {"white runs within rows", runs},
        {"a dot", "IN;SP1;PU10,10;PD10,10;"},
        {"edges",
         "IN;SP1;PU-30000,-30000;PD30000,30000;PU-5430,-3850;PD6230,-3850,6230,4450,"
         "-5430,4450,-5430,-3850;SP2;PW3;PU6230,4450;PD6100,4450;PU-5430,-3850;PD0,0;"},
        {"hostile",
         "IN;SP1;PW999;PD1e308,-1e308;PU-99999999,5;PD5,99999999;SP3;PW0.1;"
         "PA7,7;PD7,7;CI-1e9;LBA\x03"},
        {"four colours", "IN;SP1;PA0,0;PD2000,2000;SP2;PD-2000,100;SP4;CI300;"},
        {"eight colours",
         "IN;SP1;PD100,0;SP2;PD200,0;SP3;PD300,500;SP4;PD400,0;SP5;PD500,900;SP6;PD20,20;"},
        {"eight colours to the sheet's edges",
         "IN;SP1;PU-30000,-30000;PD30000,30000;SP2;PD100,0;SP3;PD200,0;SP4;PD300,500;SP5;"
         "PD-30000,0;SP6;PD30000,-30000;PU6230,-3000;PD6230,3000;"},
        {"forty colours", manyColours},
    };
    QTemporaryDir dir;
    const std::vector<std::string> words{"-PT", "HP7585", "-PP", "A4"};
    for (const auto& [name, plot] : plots) {
        SCOPED_TRACE(name);
        RenderResult r;
        std::optional<PlotPicture> picture = interpretPlot(plot, 60, words, r);
        ASSERT_TRUE(picture);
        const int w = picture->width();
        std::vector<std::vector<uint8_t>> extent(size_t(picture->height())), whole = extent;
        // Of the extent's rows, only the groups marked inked are taken: white around them is
        // what the whole sheet has there. Every row is handed once, the white rows above and
        // below the extent each in one run.
        std::vector<int> handed(size_t(picture->height()));
        int whiteRuns = 0;
        for (bool sheet : {false, true})
            picture->drawExtentRows(
                [&](int y, const PlotPicture::ExtentRowPixels& r) {
                    ASSERT_TRUE(r.rows == 1 || r.from == r.to);
                    for (int k = 0; k < r.rows; ++k) {
                        (sheet ? whole : extent)[size_t(y + k)].assign(size_t(w), 0);
                        handed[size_t(y + k)] += !sheet;
                    }
                    whiteRuns += !sheet && r.from == r.to;
                    auto& row = (sheet ? whole : extent)[size_t(y)];
                    ASSERT_TRUE(r.from >= 0 && r.from <= r.to && r.to <= w);
                    if (r.to < w) {
                        ASSERT_EQ((r.to - r.from) % 8, 0);
                    }
                    for (int x = 0; x < r.to - r.from; x += 64)
                        if (r.inked[x / 4096] >> (x / 64 % 64) & 1)
                            std::copy(r.pixels + x, r.pixels + std::min(x + 64, r.to - r.from),
                                      row.begin() + r.from + x);
                },
                sheet);
        EXPECT_TRUE(extent == whole);
        EXPECT_EQ(std::count(handed.begin(), handed.end(), 1), picture->height());
        EXPECT_LE(whiteRuns, 2);
        // The PNG: the picture's pixels, in the fewest bits its palette needs.
        const std::string path = dir.filePath("p.plt").toStdString(),
                          png = dir.filePath("p.png").toStdString();
        std::ofstream(path, std::ios::binary) << plot;
        // The PNG: the pixels of the extent, or one white pixel for a plot that draws nothing.
        const RenderResult written = renderPlotFileToPng(path, 60, words, png);
        ASSERT_TRUE(written.written);
        const QImage back(QString::fromStdString(png));
        const PlotPicture::Extent e = picture->extent();
        const Placed at = written.drawn;
        if (e.empty()) {
            EXPECT_EQ(back.size(), QSize(1, 1));
            EXPECT_EQ(back.pixel(0, 0), qRgb(255, 255, 255));
            continue;
        }
        EXPECT_EQ(at.x, e.x0);
        EXPECT_EQ(at.y, e.y0);
        ASSERT_EQ(back.width(), e.width());
        ASSERT_EQ(back.height(), e.height());
        long differ = 0, inkOutside = 0;
        for (int y = 0; y < picture->height(); ++y)
            for (int x = 0; x < w; ++x) {
                const Rgb c = picture->palette()[whole[size_t(y)][size_t(x)]];
                if (x < e.x0 || x >= e.x1 || y < e.y0 || y > e.y1)
                    inkOutside += whole[size_t(y)][size_t(x)] != 0;
                else
                    differ += back.pixel(x - e.x0, y - e.y0) != qRgb(c.r, c.g, c.b);
            }
        EXPECT_EQ(differ, 0);
        EXPECT_EQ(inkOutside, 0);
        std::printf("%s: %zu colours\n", name, picture->palette().size());
    }
}

// A picture whose pixel data takes several chunks is written chunk after chunk, each with its own
// length and check value, and ends once: the PNG reads back as the picture held whole.
TEST(ImageRender, ALargePictureIsWrittenInSeveralChunks) {
    // Close diagonals of three pens over the whole sheet: little for the deflate to shorten.
    std::string plot = "IN;";
    for (int i = 0; i < 900; ++i)
        plot += "SP" + std::to_string(1 + i % 3) + ";PU" + std::to_string(-9000 + i * 23) +
                ",-3850;PD" + std::to_string(-5000 + i * 17) + ",4450;";
    QTemporaryDir dir;
    const std::string path = dir.filePath("p.plt").toStdString(),
                      png = dir.filePath("p.png").toStdString();
    std::ofstream(path, std::ios::binary) << plot;
    const std::vector<std::string> words{"-PT", "HP7585", "-PP", "A4"};
    ASSERT_TRUE(renderPlotFileToPng(path, 150, words, png).written);
    std::ifstream f(png, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(f), {});
    std::vector<std::string> chunks;
    for (size_t at = 8; at + 12 <= bytes.size();) {
        const size_t n = size_t(uint8_t(bytes[at])) << 24 | size_t(uint8_t(bytes[at + 1])) << 16 |
                         size_t(uint8_t(bytes[at + 2])) << 8 | size_t(uint8_t(bytes[at + 3]));
        chunks.push_back(bytes.substr(at + 4, 4));
        at += 12 + n;
    }
    ASSERT_GE(std::count(chunks.begin(), chunks.end(), "IDAT"), 2);
    EXPECT_EQ(chunks.back(), "IEND");
    EXPECT_EQ(std::count(chunks.begin(), chunks.end(), "IEND"), 1);
    RenderResult r;
    std::optional<PlotPicture> picture = interpretPlot(plot, 150, words, r);
    ASSERT_TRUE(picture);
    const QImage back(QString::fromStdString(png));
    const PlotPicture::Extent e = picture->extent();
    ASSERT_EQ(back.width(), e.width());
    ASSERT_EQ(back.height(), e.height());
    long differ = 0;
    picture->drawRows([&](int y, const uint8_t* px) {
        if (y < e.y0 || y > e.y1) return;
        for (int x = 0; x < back.width(); ++x) {
            const Rgb c = picture->palette()[px[x + e.x0]];
            differ += back.pixel(x, y - e.y0) != qRgb(c.r, c.g, c.b);
        }
    });
    EXPECT_EQ(differ, 0);
}

// The pens draw in the colours of the options from the first line: "WKBGRMCY" by default (pen 2
// blue, pen 4 red), the "-PC" letters when given; a PC command changes a pen during the file
// only in HP-GL/2.
TEST(ImageRender, PensDrawInTheColoursOfTheOptions) {
    const std::string plot =
        "IN;SP1;PU0,0;PD4000,0;SP2;PU0,1000;PD4000,1000;SP4;PU0,2000;"
        "PD4000,2000;SP0;";
    struct Case {
        std::vector<std::string> extra;
        std::map<QRgb, long> wanted;  // colour: at least this many pixels
        std::vector<QRgb> absent;
    };
    const QRgb black = qRgb(0, 0, 0), blue = qRgb(0, 0, 255), red = qRgb(255, 0, 0),
               green = qRgb(0, 255, 0);
    const Case cases[] = {
        {{}, {{black, 100}, {blue, 100}, {red, 100}}, {green}},
        {{"-PC", "WGRKB"}, {{green, 100}, {red, 100}, {blue, 100}}, {black}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words{"-PT", "HP7475", "-PP", "A4"};
        words.insert(words.end(), c.extra.begin(), c.extra.end());
        auto r = renderPlotData(plot, 100, words);
        ASSERT_FALSE(r.image.isNull());
        const QImage rgb = r.image.convertToFormat(QImage::Format_RGB32);
        std::map<QRgb, long> count;
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x) ++count[rgb.pixel(x, y) | 0xff000000u];
        for (auto [colour, least] : c.wanted) EXPECT_GE(count[colour], least) << std::hex << colour;
        for (QRgb colour : c.absent) EXPECT_EQ(count[colour], 0) << std::hex << colour;
    }
}

}  // namespace
