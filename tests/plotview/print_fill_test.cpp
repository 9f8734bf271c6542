// Solid fills on the printer's painter: one filled outline a fill, with the pixels its scan
// lines drew one by one, and the thin fills of a plot of many rectangles printed at 1200 dpi in
// a fraction of the time and the file their scan lines took.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QTemporaryDir>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "plotview/interp/interpreter.h"

using namespace garvine;

namespace {

struct QuietHost : PlotHost {
    void warning(const std::string&) override {}
    bool ShowCommandError(const std::string&) override { return false; }
    void fatal(const std::string&) override {}
};

// A painter sink that is handed every fill as its scan lines, one segment each: the picture a
// fill made before it was drawn whole.
class ScanLineSink : public DrawingSink {
  public:
    explicit ScanLineSink(PainterSink& s) : s_(s) {}
    void segment(int x1, int y1, int x2, int y2, int pen, int width, Rgb colour) override {
        s_.segment(x1, y1, x2, y2, pen, width, colour);
    }
    void finish() override { s_.finish(); }
    int rasterWidth() const override { return s_.rasterWidth(); }
    int rasterHeight() const override { return s_.rasterHeight(); }

  private:
    PainterSink& s_;
};

// The printer's strokes drawn one primitive at a time, each with its own pen, as the painter
// sink drew them before it gathered a pen's lines into one path: the picture to keep.
class OnePrimitiveSink : public DrawingSink {
  public:
    OnePrimitiveSink(QPainter& p, int w, int h) : p_(p), w_(w), h_(h) {}
    void segment(int x1, int y1, int x2, int y2, int, int width, Rgb c) override {
        QPen pen(QColor(c.r, c.g, c.b));
        pen.setWidth(width <= 1 ? 0 : width);
        pen.setCapStyle(width <= 1 ? Qt::FlatCap : Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p_.setPen(pen);
        const PrinterStrokes::Step step = strokes_.next(x1, y1, x2, y2);
        if (step.completeEnd)
            p_.fillRect(QRect(QPoint(step.endY, step.endX), QSize(1, 1)), pen.color());
        if (step.line) p_.drawLine(QPoint(y1, x1), QPoint(y2, x2));
    }
    void finish() override {
        const PrinterStrokes::Step step = strokes_.finish();
        if (step.completeEnd)
            p_.fillRect(QRect(QPoint(step.endY, step.endX), QSize(1, 1)), p_.pen().color());
    }
    int rasterWidth() const override { return w_; }
    int rasterHeight() const override { return h_; }

  private:
    QPainter& p_;
    int w_, h_;
    PrinterStrokes strokes_;
};

// Prints `plot` on a page of `pageW` x `pageH` pixels at `dpi` as GARVINE's print road does:
// the raster along the page's height, a raster point (x, y) at the page point (y, x).
enum class Road { Painter, ScanLines, OnePrimitive };

// Prints the plot on the page; the work it cost (the interpreter's and the sink's, in the
// units of its budget), negative when it ran out of its budget.
long long printOn(QPaintDevice& page, int dpi, const std::string& plot, const std::string& pens,
                  Road road, const char* paper = "A4") {
    QPainter painter(&page);
    PainterSink sink(painter, page.height(), page.width(), true, false);
    ScanLineSink lines(sink);
    OnePrimitiveSink one(painter, page.height(), page.width());
    QuietHost host;
    QTemporaryDir settings;
    DrawingSink& used = road == Road::Painter     ? static_cast<DrawingSink&>(sink)
                        : road == Road::ScanLines ? static_cast<DrawingSink&>(lines)
                                                  : static_cast<DrawingSink&>(one);
    Interpreter in(host, used, settings.path().toStdString());
    in.runString(plot, {"-CC", "ESC/P", "-PT", "HP7585", "-PP", paper, "-RE", std::to_string(dpi),
                        "-COLOR", "-PW", pens});
    return in.overBudget() ? -1 : in.workSpent();
}

QImage printed(const std::string& plot, const std::string& pens, Road road) {
    QImage page(1240, 1754, QImage::Format_RGB32);  // A4 at 150 dpi
    page.fill(Qt::white);
    printOn(page, 150, plot, pens, road);
    return page;
}

long differing(const QImage& a, const QImage& b) {
    long n = 0;
    for (int y = 0; y < a.height(); ++y) {
        auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) n += p[x] != q[x];
    }
    return n;
}

long inked(const QImage& a) {
    long n = 0;
    for (int y = 0; y < a.height(); ++y) {
        auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) n += (p[x] & 0xFFFFFF) != 0xFFFFFF;
    }
    return n;
}

std::string thinRectangles() {
    std::string s = "IN;";
    for (int i = 0; i < 20; ++i) s += "RA2,0;RA20010,8;";
    return s;
}

struct App : ::testing::Test {
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "plotview_print_fill_test";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
    }
};

}  // namespace

// Rectangles, a slanted and a concave polygon, one with a hole, a shaded fill, lines drawn
// before and after the fills, at a one-pixel pen and at wide ones.
TEST_F(App, FillsPaintThePixelsOfTheirScanLines) {
    const std::string plots[] = {
        thinRectangles(),
        "IN;SP1;PA-3000,-2000;PD-1000,-2000;FT1;RA2000,1500;SP4;PR500,0;RR1200,-700;"
        "FT10,30;PA-4000,1000;RA-2500,3000;SP2;PD-2000,3500;",
        "IN;SP1;FT1;PA-3000,-3000;PM0;PD3000,-2500,500,4000;PM2;FP;SP3;"
        "PA0,0;PM0;PD2000,0,2000,2000,1000,600,0,2000;PM1;PU500,200;PD1500,200,1000,400;PM2;"
        "FP;PA-4000,0;PD-3500,200;",
    };
    for (const std::string& plot : plots)
        for (const char* pens : {"00000000", "33333333", "99999999"}) {
            SCOPED_TRACE(plot.substr(0, 40) + " pens " + pens);
            const QImage a = printed(plot, pens, Road::ScanLines),
                         b = printed(plot, pens, Road::Painter);
            EXPECT_GT(inked(a), 10000);
            const long ink = inked(a), differ = differing(a, b);
            std::printf("pens %s: %ld of %ld inked pixels differ\n", pens, differ, ink);
            // Pens of one and two pixels paint the same pixels; a wide pen's round ends are
            // rasterised from a stroked outline, which may differ in a pixel along an edge.
            if (pens[0] == '9')
                EXPECT_LE(differ, ink / 1000);
            else
                EXPECT_EQ(differ, 0);
        }
}

// The 323 bytes of twenty pairs of thin rectangles across the sheet: at 1200 dpi their scan
// lines were half a million segments, 2.7 s of a quiet core and a PDF of 9 MB. As filled
// outlines they print into a small file, the work of a few figures, and cover the page as they
// did, within a small part of their work budget.
TEST_F(App, ThinRectanglesPrintAt1200DpiIntoASmallFile) {
    const std::string plot = thinRectangles();
    ASSERT_EQ(plot.size(), 323u);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("thin.pdf");
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(1200);
        const long long work = printOn(writer, 1200, plot, "11111111", Road::Painter);
        EXPECT_GE(work, 0);
        EXPECT_LT(work, Interpreter::plotWorkBudget(long(plot.size())) / 10);
    }
    EXPECT_LT(QFileInfo(pdf).size(), 100000);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

// Brakmoor's sheets of plans and an elevation, and of detailed plans (A3), printed with each
// pen's lines and pixels gathered into one path: the pixels of one primitive at a time, at
// one-pixel and at wide pens.
TEST_F(App, BrakmoorSheetsPrintThePixelsOfOnePrimitiveAtATime) {
    for (const char* name : {"house_a3", "detail_a3"}) {
        std::ifstream f(std::string(SUITE_TEST_DATA) + "/golden/output/" + name + ".hpgl",
                        std::ios::binary);
        const std::string plot(std::istreambuf_iterator<char>(f), {});
        ASSERT_GT(plot.size(), 1000u) << name;
        for (const char* pens : {"00000000", "33333333", "99999999"}) {
            SCOPED_TRACE(std::string(name) + " pens " + pens);
            QImage a(1754, 2480, QImage::Format_RGB32), b(1754, 2480, QImage::Format_RGB32);
            a.fill(Qt::white);
            b.fill(Qt::white);
            printOn(a, 150, plot, pens, Road::OnePrimitive, "A3");
            printOn(b, 150, plot, pens, Road::Painter, "A3");
            EXPECT_GT(inked(a), 5000);
            EXPECT_EQ(differing(a, b), 0);
        }
    }
}
