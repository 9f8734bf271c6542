// The pixels of the QImage canvas's figures held against a stored picture: lines in every
// direction and of every short length, clipped at each edge and corner, in each style and
// width; boxes outlined, filled and nested; circles, ellipses and arcs of odd and even sizes,
// whole, cut by the edges and filled; border fills; the not-XOR pen over all of them. Each
// case is drawn on a canvas of its own and laid into one sheet, so that a faster way of
// drawing any figure cannot move a single pixel. SUITE_REGENERATE_GOLDEN=1 rewrites the sheet.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/qimage_canvas.h"

using namespace brak;

namespace canvas_figures {

constexpr int kCellW = 96, kCellH = 64, kColumns = 6;
constexpr Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 160, 0},
    kYellow{255, 255, 0}, kGrey{128, 128, 128}, kCyan{0, 255, 255};

const std::string kSheet = std::string(SUITE_TEST_DATA) + "/golden/canvas/figures.png";

struct Case {
    const char* what;
    std::function<void(Canvas&)> draw;
};

// A point on the circle of radius r around (cx, cy) at `degrees`.
double along(double c, double r, double degrees, bool y) {
    const double a = degrees * M_PI / 180;
    return y ? c - r * std::sin(a) : c + r * std::cos(a);
}

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"lines in every direction, fractional ends",
         [](Canvas& c) {
             for (int k = 0; k < 48; ++k) {
                 const double r = 6 + (k % 4) * 7.3, d = k * 7.5;
                 c.line(48.37, 31.61, along(48.37, r, d, false), along(31.61, r, d, true),
                        k % 2 ? kBlack : kBlue);
             }
         }},
        {"short lines of length 0 to 3 in the eight directions",
         [](Canvas& c) {
             const int dirs[8][2] = {{1, 0},  {1, 1},   {0, 1},  {-1, 1},
                                     {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
             for (int len = 0; len <= 3; ++len)
                 for (int d = 0; d < 8; ++d) {
                     const double x = 10 + d * 11, y = 8 + len * 15;
                     c.line(x, y, x + dirs[d][0] * len, y + dirs[d][1] * (len + (d % 3 == 0)),
                            kBlack);
                     c.line(x + 0.49, y + 6.5, x + 0.49 + dirs[d][0] * len * 1.5,
                            y + 6.5 + dirs[d][1] * len * 0.5, kRed);
                 }
         }},
        {"lines clipped at every edge and corner",
         [](Canvas& c) {
             c.line(-40, 10, 140, 20, kBlack);   // through both side edges
             c.line(30, -50, 40, 120, kBlue);    // through top and bottom
             c.line(-10, -10, 20, 30, kRed);     // from beyond the top left corner
             c.line(110, -5, 70, 40, kGreen);    // from beyond the top right corner
             c.line(-30, 90, 50, 50, kBlack);    // from below the bottom left corner
             c.line(120, 80, 60, 45, kBlue);     // from below the bottom right corner
             c.line(-5, 40, 95, 40, kGrey);      // a row from edge to edge and beyond
             c.line(80, -5, 80, 70, kGrey);      // a column likewise
             c.line(0, 63, 95, 63, kRed);        // the last row
             c.line(95, 0, 95, 63, kRed);        // the last column
             c.line(-20, -3, 120, -3, kBlack);   // wholly above
             c.line(-1e7, 5, 1e7, 55, kGreen);   // far beyond both sides
             c.line(50, 1e9, 51, -1e9, kBlack);  // far beyond top and bottom
             c.line(-2, 30, 10, 58, kBlue);      // starting just outside
         }},
        {"line styles along rows, columns, slopes and across an edge",
         [](Canvas& c) {
             for (int s = 0; s < 5; ++s) {
                 c.setDrawStyle(static_cast<DrawStyle>(s));
                 c.line(2, 3 + s * 4, 93, 3 + s * 4, kBlack);
                 c.line(3 + s * 4, 24, 3 + s * 4, 62, kBlue);
                 c.line(26 + s * 3, 24, 60 + s * 3, 62, kRed);
                 c.line(40, 26 + s * 7, 93, 30 + s * 7, kGreen);
                 c.line(-17.5, 60 - s * 2, 30, 55 - s * 3, kGrey);
                 c.line(90 - s * 2, -33, 95 - s, 40, kBlack);
             }
         }},
        {"styled rows and columns from beyond the edges, and a huge dotted circle's flat top",
         [](Canvas& c) {
             for (int s = 1; s < 5; ++s) {
                 c.setDrawStyle(static_cast<DrawStyle>(s));
                 c.line(-37.4 - s * 5, 2 + s * 3, 60 + s * 9, 2 + s * 3, kBlack);
                 c.line(20 + s * 4, 24 + s * 2, 140, 24 + s * 2,
                        kBlue);  // to beyond the right edge
                 c.line(2 + s * 3, -41.6 - s * 7, 2 + s * 3, 40 + s * 5, kRed);
                 c.line(50 + s * 3, 20, 50 + s * 3, 99 + s, kGreen);  // to beyond the bottom
                 c.line(70 + s * 5, 50, 70 + s * 5, 50 + s, kBlack);  // a few pixels long
             }
             // Far larger than the picture, each is walked only where it crosses the picture,
             // along the rows leftward and rightward, and up a column.
             c.setDrawStyle(DrawStyle::Dot);
             c.circle(48, 1e6 + 58, 1e6, kGrey);
             c.circle(-1e6 + 90, 32, 1e6, kRed);  // and its right side upward
             c.setDrawStyle(DrawStyle::DashDot);
             c.circle(48, -1e6 + 44, 1e6, kBlue, M_PI, 2 * M_PI);
         }},
        {"wide lines and wide points, some across the edges",
         [](Canvas& c) {
             const int widths[] = {2, 3, 4, 5, 7};
             for (int i = 0; i < 5; ++i) {
                 c.setDrawWidth(widths[i]);
                 c.line(4, 6 + i * 11, 50, 10 + i * 9, i % 2 ? kBlack : kBlue);
                 c.line(60 + i * 7, -3, 62 + i * 7, 30, kRed);
                 c.pset(60 + i * 8, 45, kGreen);
             }
             c.setDrawWidth(4);
             c.line(-2, 62, 95, 60, kBlack);
             c.pset(0, 0, kBlack);
             c.pset(95.4, 63.6, kBlack);
             c.setDrawStyle(DrawStyle::Dash);
             c.setDrawWidth(3);
             c.line(8, 56, 50, 40, kGrey);  // a wide line is drawn solid
         }},
        {"boxes outlined, reversed, styled and cut by the edges",
         [](Canvas& c) {
             c.box(4, 4, 30, 20, kBlack);
             c.box(60.4, 30.6, 34.5, 8.5, kBlue);
             c.box(-10, 40, 20, 80, kRed);
             c.box(70, -5, 110, 25, kGreen);
             c.box(50, 50, 50, 50, kBlack);  // a single pixel
             c.box(40, 55, 90, 55, kBlack);  // a flat box
             c.setDrawStyle(DrawStyle::DashDot);
             c.box(24, 28, 88, 60, kGrey);
             c.setDrawStyle(DrawStyle::Solid);
             c.setDrawWidth(3);
             c.box(8, 30, 18, 50, kBlue);
         }},
        {"filled boxes: nested, equal, overlapping, beside and beyond the edges",
         [](Canvas& c) {
             c.filledBox(2, 2, 40, 30, kGrey);  // a room's band and its fill
             c.filledBox(4.4, 4.4, 37.6, 27.6, kYellow);
             c.filledBox(44, 2, 60, 18, kRed);  // an equal box over it
             c.filledBox(44, 2, 60, 18, kBlue);
             c.filledBox(64, 2, 94, 20, kGrey);  // touching the outer edges
             c.filledBox(64, 2, 80, 20, kCyan);
             c.filledBox(84, 6, 94, 12, kRed);
             c.filledBox(2, 34, 30, 62, kBlack);  // reaching out of the first
             c.filledBox(20, 40, 40, 50, kYellow);
             c.filledBox(-10, 52, 10, 80, kGreen);  // beyond the edges
             c.filledBox(10, 60, 4, 70, kBlue);     // reversed corners
             c.filledBox(44, 34, 70, 62, kGrey);    // nested three deep
             c.filledBox(46, 36, 68, 60, kBlue);
             c.filledBox(48, 38, 66, 58, kYellow);
             c.filledBox(120, 10, 130, 20, kBlack);  // wholly outside
             c.filledBox(80, 30, 100, 70, kRed);     // the corner of the picture
             c.filledBox(82, 32, 120, 90, kGreen);
             c.setFillStyle(FillStyle::Solid);
             c.setFillColor(kCyan);
             c.box(74, 40, 78, 56, kBlack);
         }},
        {"filled boxes under lines, reads and fills",
         [](Canvas& c) {
             c.filledBox(4, 4, 44, 40, kGrey);
             c.filledBox(6, 6, 42, 38, kYellow);
             EXPECT_EQ(*c.point(5, 5), kGrey);
             EXPECT_EQ(*c.point(20, 20), kYellow);
             c.line(0, 0, 50, 50, kBlack);
             c.filledBox(50, 4, 90, 40, kGrey);
             c.filledBox(52, 6, 88, 38, kCyan);
             c.line(52, 22, 88, 22, kGrey);  // a border across it, then fills on either side
             c.setFillColor(kRed);
             c.floodFill(70, 12, kGrey);
             c.setFillColor(kBlue);
             c.floodFill(70, 30, kGrey);
             c.filledBox(10, 44, 40, 62, kBlack);
             c.filledBox(12, 46, 38, 60, kRed);
             c.circle(25, 53, 6, kYellow);
             c.filledBox(50, 44, 90, 62, kGreen);
             c.filledBox(52, 46, 88, 60, kBlue);
             c.filledBox(60, 50, 80, 56, kYellow);
         }},
        {"circles of odd and even sizes at whole and half pixels",
         [](Canvas& c) {
             double x = 3;
             for (int i = 0; i <= 9; ++i) {
                 const double r = i * 0.5;
                 c.circle(x + r, 8, r, kBlack);
                 c.circle(x + r + 0.5, 22.5, r, kBlue);
                 x += 2 * r + 3;
             }
             for (int i = 0; i < 4; ++i) c.circle(14 + i * 24, 46, 5 + i * 2.5, kRed);
             c.circle(48, 46, 30, kGreen);
         }},
        {"ellipses, arcs and arcs with radii",
         [](Canvas& c) {
             c.circle(20, 16, 14, kBlack, std::nullopt, std::nullopt, 0.5);
             c.circle(20, 44, 9, kBlue, std::nullopt, std::nullopt, 2.0);
             c.circle(60, 18, 14, kRed, 0.3, 2.9);
             c.circle(60, 18, 10, kBlack, -3.5, -5.8);
             c.circle(48, 48, 12, kGreen, 5.5, 1.0);  // through the angle 0
             c.circle(80, 48, 12, kBlue, -0.0001, -M_PI, 0.6);
             c.setDrawStyle(DrawStyle::Dot);
             c.circle(84, 16, 9, kBlack);
             c.setDrawStyle(DrawStyle::Solid);
             c.setDrawWidth(3);
             c.circle(34, 44, 6, kRed, 1.0, 4.0);
         }},
        {"circles cut by the edges and far larger than the picture",
         [](Canvas& c) {
             c.circle(0, 0, 20, kBlack);
             c.circle(95, 63, 20, kBlue);
             c.circle(48, -10, 25, kRed);
             c.circle(100, 30, 12, kGreen);
             c.circle(48, 32, 400, kBlack);
             c.circle(48, 600, 580, kBlue);
             c.circle(-1e6, 32, 1e6 + 40, kRed);
             c.circle(20, 40, 3e5, kGreen, 1.0, 1.1);
         }},
        {"filled circles and ellipses, with their outlines",
         [](Canvas& c) {
             c.setFillStyle(FillStyle::Solid);
             c.setFillColor(kYellow);
             c.circle(16, 16, 12, kBlack);
             c.setFillColor(kCyan);
             c.circle(44, 16, 12, kBlue, std::nullopt, std::nullopt, 0.4);
             c.circle(76, 20, 10.5, kRed, std::nullopt, std::nullopt, 1.7);
             c.setFillColor(kRed);
             c.circle(16, 48, 3.5, kBlack);
             c.circle(40, 48, 0.5, kBlack);
             c.circle(92, 60, 14, kGreen);
             c.circle(60, 48, 8, kBlack, 1.0, 2.0);  // an arc is not filled
         }},
        {"border fills of triangles, rings and open areas",
         [](Canvas& c) {
             c.line(4, 4, 40, 8, kBlack);
             c.lineTo(12, 40, kBlack);
             c.lineTo(4, 4, kBlack);
             c.setFillColor(kYellow);
             c.floodFill(16, 14, kBlack);
             c.circle(64, 20, 16, kRed);
             c.circle(64, 20, 7, kRed);
             c.setFillColor(kBlue);
             c.floodFill(64, 8, kRed);  // between the two circles
             c.box(10, 46, 90, 60, kGreen);
             c.line(50, 46, 50, 56, kGreen);  // a wall with a gap
             c.setFillColor(kCyan);
             c.floodFill(20, 50, kGreen);
         }},
        {"the not-XOR pen over figures and fills",
         [](Canvas& c) {
             c.filledBox(0, 0, 47, 63, kYellow);
             c.filledBox(48, 0, 95, 63, kBlue);
             c.setDrawMode(DrawMode::NotXor);
             c.line(2, 2, 93, 61, kBlack);
             c.line(2, 61, 93, 2, kBlack);  // crossing the first once
             c.box(10, 10, 86, 54, kRed);
             c.circle(48, 32, 20, kBlack);
             c.setFillStyle(FillStyle::Solid);
             c.setFillColor(kGreen);
             c.box(30, 20, 66, 44, kBlack);
             c.setDrawWidth(5);
             c.line(0, 32, 95, 32, kBlack);
             c.setDrawStyle(DrawStyle::Dash);
             c.setDrawWidth(1);
             c.line(0, 5, 95, 59, kBlack);
             c.filledBox(70, 40, 90, 60, kRed);
             c.filledBox(74, 44, 86, 56, kRed);
         }},
        {"a scale of fractional pixels and a clear between figures",
         [](Canvas& c) {
             c.filledBox(0, 0, 95, 63, kRed);
             c.cls();
             c.setScale({-13.3, 7.7, 264.1, 187.9});
             for (int i = 0; i < 12; ++i) {
                 c.line(-13.3 + i * 23.1, 7.7, 250 - i * 19.7, 195.6, i % 2 ? kBlack : kBlue);
                 c.filledBox(i * 21.7, 150 + i * 3.3, i * 21.7 + 9.9, 170.3, kGreen);
             }
             c.filledBox(10.1, 20.2, 110.3, 90.4, kGrey);
             c.filledBox(16.2, 26.3, 104.2, 84.3, kYellow);
             c.box(120.5, 20.5, 240.5, 90.5, kRed);
             c.circle(180, 55, 30.3, kBlack, std::nullopt, std::nullopt, 0.8);
         }},
    };
    return all;
}

// The sheet of every case, each in its cell, with a grey gutter between the cells.
QImage drawSheet() {
    const int n = int(cases().size()), rows = (n + kColumns - 1) / kColumns;
    QImage sheet((kCellW + 2) * kColumns, (kCellH + 2) * rows, QImage::Format_RGB32);
    sheet.fill(QColor(200, 200, 200));
    QPainter p(&sheet);
    for (int i = 0; i < n; ++i) {
        QImageCanvas c(kCellW, kCellH);
        c.setScale({0, 0, double(kCellW), double(kCellH)});
        c.cls();
        SCOPED_TRACE(cases()[size_t(i)].what);
        cases()[size_t(i)].draw(c);
        p.drawImage(1 + (i % kColumns) * (kCellW + 2), 1 + (i / kColumns) * (kCellH + 2),
                    c.image());
    }
    return sheet;
}

TEST(CanvasFigures, EveryFigureKeepsItsPixels) {
    const QImage sheet = drawSheet();
    if (const char* g = std::getenv("SUITE_REGENERATE_GOLDEN"); g && std::string(g) == "1") {
        ASSERT_TRUE(sheet.save(QString::fromStdString(kSheet)));
    }
    const QImage golden = QImage(QString::fromStdString(kSheet)).convertToFormat(sheet.format());
    ASSERT_EQ(golden.size(), sheet.size());
    for (size_t i = 0; i < cases().size(); ++i) {
        const int x0 = 1 + int(i % kColumns) * (kCellW + 2),
                  y0 = 1 + int(i / kColumns) * (kCellH + 2);
        int differ = 0, fx = -1, fy = -1;
        for (int y = y0; y < y0 + kCellH; ++y)
            for (int x = x0; x < x0 + kCellW; ++x)
                if (sheet.pixel(x, y) != golden.pixel(x, y) && differ++ == 0)
                    fx = x - x0, fy = y - y0;
        EXPECT_EQ(differ, 0) << cases()[i].what << ": first at " << fx << ", " << fy;
    }
}

// The same figures over a picture as wide as the drawing window's, each case twice at other
// offsets, so that they reach across many rows of the wide picture as a whole; the last case,
// which sets a scale of its own and clears the picture, is left out.
QImage drawWide() {
    QImageCanvas c(1600, 200);
    c.cls();
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i + 1 < cases().size(); ++i) {
            const double ox = double(i) * 100 + pass * 50, oy = pass == 0 ? 18 : 117;
            // The case's own units from (0, 0) at (ox, oy), one a pixel.
            c.setScale({-ox, -oy, 1600, 200});
            c.setDrawWidth(1);
            c.setDrawStyle(DrawStyle::Solid);
            c.setDrawMode(DrawMode::Copy);
            c.setFillStyle(FillStyle::Transparent);
            SCOPED_TRACE(cases()[i].what);
            cases()[i].draw(c);
        }
    return c.image().copy();
}

TEST(CanvasFigures, FiguresOverAWidePictureKeepTheirPixels) {
    const std::string file = std::string(SUITE_TEST_DATA) + "/golden/canvas/wide.png";
    const QImage wide = drawWide();
    if (const char* g = std::getenv("SUITE_REGENERATE_GOLDEN"); g && std::string(g) == "1") {
        ASSERT_TRUE(wide.save(QString::fromStdString(file)));
    }
    const QImage golden = QImage(QString::fromStdString(file)).convertToFormat(wide.format());
    ASSERT_EQ(golden.size(), wide.size());
    for (int y = 0; y < wide.height(); ++y)
        for (int x = 0; x < wide.width(); ++x)
            ASSERT_EQ(wide.pixel(x, y), golden.pixel(x, y)) << x << ", " << y;
}

}  // namespace canvas_figures
