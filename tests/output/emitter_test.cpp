// The plot file's number form and the exact text of every plotter operation in both languages.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/vb_error.h"
#include "output/sinks/number_forms.h"
#include "output/sinks/paper_plotter.h"
#include "output/sinks/plot_emitter.h"

using namespace brak;

namespace {

std::string hp(const std::function<void(PlotEmitter&)>& f) {
    std::string text;
    auto e = makePlotEmitter(2, 1, text);
    f(*e);
    return text;
}
std::string gp(const std::function<void(PlotEmitter&)>& f, int step = 1) {
    std::string text;
    auto e = makePlotEmitter(1, step, text);
    f(*e);
    return text;
}

// An HP-GL plotter with a drawing placed at one plot unit a canvas unit.
struct PlacedPlotter {
    std::string text;
    std::unique_ptr<PlotEmitter> e = makePlotEmitter(2, 1, text);
    GlyphCache glyphs;
    PaperPlotter plotter{*e, glyphs};
    Placement p;
    PlacedPlotter() {
        p.plotK = 1;
        plotter.place(p);
    }
};

}  // namespace

TEST(NumberForm, SignPlaceDigitsAndTrailingBlank) {
    using numfmt::plotNumber;
    using numfmt::Precision;
    struct Case {
        double v;
        Precision p;
        const char* text;
    };
    const Case cases[] = {
        {120, Precision::Double, " 120 "},
        {-35, Precision::Double, "-35 "},
        {0, Precision::Double, " 0 "},
        {0.16, Precision::Double, " .16 "},
        {-0.5, Precision::Double, "-.5 "},
        {0.16 / 1.5, Precision::Double, " .106666666666667 "},
        {23 / 1.5, Precision::Double, " 15.3333333333333 "},
        {double(1234.567f), Precision::Single, " 1234.567 "},
        {double(1.0f / 3), Precision::Single, " .3333333 "},
        {2680, Precision::Single, " 2680 "},
    };
    for (const Case& c : cases) EXPECT_EQ(plotNumber(c.v, c.p), c.text) << c.v;
    EXPECT_EQ(plotNumber(-40LL), "-40 ");
    EXPECT_EQ(plotNumber(32767LL), " 32767 ");
    EXPECT_EQ(plotNumber(0LL), " 0 ");
    // Each count of digits, either side of where short numbers give way to long ones.
    const std::pair<long long, const char*> whole[] = {
        {9, " 9 "},          {10, " 10 "},         {99, " 99 "},          {100, " 100 "},
        {909, " 909 "},      {1000, " 1000 "},     {9999, " 9999 "},      {10000, " 10000 "},
        {-9, "-9 "},         {-10, "-10 "},        {-1005, "-1005 "},     {99999, " 99999 "},
        {-99999, "-99999 "}, {100000, " 100000 "}, {-100000, "-100000 "}, {1234567, " 1234567 "},
    };
    for (const auto& [v, text] : whole) EXPECT_EQ(plotNumber(v), text) << v;
    EXPECT_EQ(plotNumber(std::numeric_limits<long long>::min()), "-9223372036854775808 ");
    EXPECT_EQ(plotNumber(std::numeric_limits<long long>::max()), " 9223372036854775807 ");
}

// The forms a writer keeps of the numbers it printed are the forms made afresh, for values that
// come back after others took their place, values that share a place, the zeros, infinities
// and not-a-number, whose bit patterns differ from the values they print like, the largest and
// smallest values, and values whose last digit rounds up into the digits before it.
TEST(NumberForm, AKeptSignedFormIsTheFormMadeAfresh) {
    using L = std::numeric_limits<double>;
    std::vector<double> pool = {0.0,
                                -0.0,
                                L::infinity(),
                                -L::infinity(),
                                L::quiet_NaN(),
                                1e300,
                                -40100,
                                0.16 / 1.5,
                                L::max(),
                                L::lowest(),
                                L::min(),
                                -L::denorm_min(),
                                0.1 + 0.2,
                                -2.0 / 3,
                                999999999999999.5,
                                -9.9999999999999995,
                                0.000099999999999999995,
                                -27446.250021000001};
    for (int i = 0; i < 2000; ++i) pool.push_back((i % 2 ? -1 : 1) * (i * 12.345 + i / 7.0));
    numfmt::RecentNumbers kept;
    unsigned seed = 7;
    for (int n = 0; n < 50000; ++n) {
        seed = seed * 1103515245u + 12345u;
        const double v = pool[(seed >> 8) % (n < 25000 ? 40 : pool.size())];
        char text[numfmt::RecentNumbers::kRoom];
        double back = 0, freshBack = -1;
        const std::string form(text, size_t(kept.putSigned(text, v, back) - text));
        numfmt::RecentNumbers fresh;
        fresh.putSigned(text, v, freshBack);
        ASSERT_EQ(form, numfmt::signedNumber(v)) << n << " " << v;
        ASSERT_TRUE(back == freshBack || (std::isnan(back) && std::isnan(freshBack))) << v;
    }
}

TEST(Emitters, MovesAndSegmentsInBothLanguages) {
    EXPECT_EQ(hp([](PlotEmitter& e) { e.PenMove(250, 100); }), "PU 250 , 100 ;\r\n");
    EXPECT_EQ(hp([](PlotEmitter& e) { e.PenMove(-40, 20); }), "PU-40 , 20 ;\r\n");
    EXPECT_EQ(gp([](PlotEmitter& e) { e.PenMove(250, 100); }, 4), "M 1000 , 400 \x03\r\n");
    EXPECT_EQ(hp([](PlotEmitter& e) { e.PenDraw(100, 2700, 282, 2609); }),
              "PD 100 , 2700 , 282 , 2609 ;\r\n");
    EXPECT_EQ(gp([](PlotEmitter& e) { e.PenDraw(1, -2, 3, 4); }, 4), "D 4 ,-8 , 12 , 16 \x03\r\n");
    // A single-letter coordinate times the step factor is a 16-bit product.
    EXPECT_THROW(gp([](PlotEmitter& e) { e.PenMove(9000, 0); }, 4), vb::VbError);
    // An arc whose radius overflows so leaves its centre move and no part of its own line.
    std::string text;
    auto e = makePlotEmitter(1, 4, text);
    EXPECT_THROW(e->arc({100, 200, 9000, 0, 3600, true}), vb::VbError);
    EXPECT_EQ(text, "M 400 , 800 \x03\r\n");
}

// A stroke is the move to its start and the draw from there, in one piece.
TEST(Emitters, AStrokeIsAMoveAndADraw) {
    const std::array<int, 4> strokes[] = {{250, 100, 282, 2609}, {-40, 20, 0, -7}, {5, 5, 5, 5}};
    for (const auto& s : strokes) {
        const int x1 = s[0], y1 = s[1], x2 = s[2], y2 = s[3];
        auto apart = [&](PlotEmitter& e) {
            e.PenMove(x1, y1);
            e.PenDraw(x1, y1, x2, y2);
        };
        auto whole = [&](PlotEmitter& e) { e.stroke(x1, y1, x2, y2); };
        EXPECT_EQ(hp(whole), hp(apart)) << x1;
        EXPECT_EQ(gp(whole, 4), gp(apart, 4)) << x1;
    }
    EXPECT_EQ(gp([](PlotEmitter& e) { e.stroke(1, -2, 3, 4); }, 4),
              "M 4 ,-8 \x03\r\nD 4 ,-8 , 12 , 16 \x03\r\n");
    // An end whose product overflows leaves the move written, as the two operations do.
    std::string text;
    auto e = makePlotEmitter(1, 4, text);
    EXPECT_THROW(e->stroke(10, 20, 9000, 0), vb::VbError);
    EXPECT_EQ(text, "M 40 , 80 \x03\r\n");
    // So does a segment whose end lies beyond the plotter's numbers.
    text.clear();
    GlyphCache glyphs;
    PaperPlotter plotter(*e, glyphs);
    Placement p;
    p.plotK = 1;
    plotter.place(p);
    EXPECT_THROW(plotter.segment(3, 0, 40000, 0, false), vb::VbError);
    EXPECT_EQ(text, "M 12 , 0 \x03\r\n");
}

TEST(Emitters, HeadersByPaperAndOrigin) {
    EXPECT_EQ(hp([](PlotEmitter& e) { e.header(4, 1); }),
              "DF;\r\nIP-5360,-3750,5360,3750\r\nSC0,2680,0,1870\r\nPA;\r\n");
    EXPECT_EQ(hp([](PlotEmitter& e) { e.header(3, 2); }),
              "DF;\r\nIP0,0,15840,10720;\r\nSC0,3960,0,2680;\r\nPA;\r\n");
    EXPECT_EQ(hp([](PlotEmitter& e) { e.header(2, 1); }),
              "DF;\r\nIP-11320,-7920,11320,7920;\r\nSC0,5660,0,3960;\r\nPA;\r\n");
    // Any paper code but 2 to 4 is A1.
    EXPECT_EQ(hp([](PlotEmitter& e) { e.header(0, 2); }),
              "DF;\r\nIP0,0,32480,22640;\r\nSC0,8120,0,5660;\r\nPA;\r\n");
    EXPECT_EQ(gp([](PlotEmitter& e) { e.header(3, 2); }), "");
    EXPECT_EQ(hp([](PlotEmitter& e) { e.runPen(); }), "SP1;\r\n");
    EXPECT_EQ(gp([](PlotEmitter& e) { e.runPen(); }), "J1\x03\r\n");
    EXPECT_EQ(gp([](PlotEmitter& e) { e.PlPen1(); }), "J1,\r\n");
    EXPECT_EQ(hp([](PlotEmitter& e) { e.PlEnd(); }), "PU0,0;SP0;PG;\r\n");
    EXPECT_EQ(gp([](PlotEmitter& e) { e.PlEnd(); }), "H\r\n");
}

TEST(Emitters, LineTypesAndDirections) {
    struct Case {
        LineType t;
        const char *hpgl, *gpgl;
    };
    const Case cases[] = {
        {LineType::Solid, "LT;\r\n", "B100\r\nL0\r\n"},
        {LineType::Dash, "LT4,0.8;\r\n", "L6\r\n"},
        {LineType::Short, "LT2,0.2;\r\n", "B20\r\nL3\r\n"},
        {LineType::Dash25, "LT2,0.25;\r\n", "B25\r\nL3\r\n"},
        {LineType::Dash30, "LT3,0.3;\r\n", "B30\r\nL4\r\n"},
        {LineType::Type5, "LT5;\r\n", "L6\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hp([&](PlotEmitter& e) { e.lineType(c.t); }), c.hpgl);
        EXPECT_EQ(gp([&](PlotEmitter& e) { e.lineType(c.t); }), c.gpgl);
    }
    EXPECT_EQ(hp([](PlotEmitter& e) { e.direction(LabelDirection::Up); }), "DI0,1;\r\n");
    EXPECT_EQ(hp([](PlotEmitter& e) { e.direction(LabelDirection::Down); }), "DI-1,0;\r\n");
    EXPECT_EQ(hp([](PlotEmitter& e) { e.direction(LabelDirection::Normal); }), "DI;\r\n");
    EXPECT_EQ(gp([](PlotEmitter& e) { e.direction(LabelDirection::Up); }), "R900\r\n");
    EXPECT_EQ(gp([](PlotEmitter& e) { e.direction(LabelDirection::Down); }), "R1800\r\n");
    EXPECT_EQ(gp([](PlotEmitter& e) { e.direction(LabelDirection::Normal); }), "A\r\n");
}

TEST(Emitters, TextSizeAndLabels) {
    EXPECT_EQ(hp([](PlotEmitter& e) { e.TextSize(1); }), "SI .16 , .16 ;\r\nES0;\r\n");
    EXPECT_EQ(hp([](PlotEmitter& e) { e.TextSize(1.5); }),
              "SI .106666666666667 , .106666666666667 ;\r\nES0;\r\n");
    EXPECT_EQ(gp([](PlotEmitter& e) { e.TextSize(1); }, 4), "S 92 \r\nQ 92 \r\n");
    EXPECT_EQ(gp([](PlotEmitter& e) { e.TextSize(1.5); }),
              "S 15.3333333333333 \r\nQ 15.3333333333333 \r\n");
    EXPECT_EQ(hp([](PlotEmitter& e) { e.LabelOut(" 1820 "); }), "LB 1820 \x03\r\n");
    EXPECT_EQ(gp([](PlotEmitter& e) { e.LabelOut(" 1820 "); }), "P 1820 \x03\r\n");
}

TEST(Emitters, ArcsInTheRunsFormAndTheRenderersForm) {
    // The run's form (elevations): centre move, start point, sweep in degrees.
    EXPECT_EQ(hp([](PlotEmitter& e) {
                  e.arc({100, 200, 50, 0, 3600, true});
              }),
              "PU 100 , 200 ;\r\nPU 150 , 200 ;\r\nPD;AA 100 , 200 , 360 ;\r\n");
    EXPECT_EQ(gp(
                  [](PlotEmitter& e) {
                      e.arc({100, 200, 50, 0, 3600, true});
                  },
                  4),
              "M 400 , 800 \x03\r\nW 400 , 800 , 200 , 200 , 0 , 3600 \x03\r\n");
    // The renderer's form: no HP-GL centre move; Singles in the single-letter arc.
    EXPECT_EQ(hp([](PlotEmitter& e) {
                  e.arc({100.4, 200, 50, 900, 1800, false});
              }),
              "PU 100 , 249 ;\r\nPD;AA 100 , 200 , 90 ;\r\n");
    EXPECT_EQ(gp([](PlotEmitter& e) {
                  e.arc({100.25f, 200, 50.5f, 900, 4500, false});
              }),
              "M 100 , 200 \x03\r\nW 100.25 , 200 , 50.5 , 50.5 , 900 , 4500 \x03\r\n");
}

TEST(Emitters, FilledQuadrilaterals) {
    const std::array<float, 8> q{100.7f, 200.2f, 300.5f, 200.2f, 300.5f, 260.9f, 100.7f, 260.9f};
    EXPECT_EQ(hp([&](PlotEmitter& e) { e.fill(q, 450); }),
              "PU 101 , 200 ;\r\nPM0;\r\nPD 100 , 200 , 300 , 200 , 300 , 260 , 100 , 260 , 100 "
              ", 200 ;\r\nPU;PM2;\r\nFT3,1,45;FP;EP;\x03\r\n");
    EXPECT_EQ(gp([&](PlotEmitter& e) { e.fill(q, 450); }),
              "M 101 , 200 \x03\r\n%23,1, 450 , 100.7 , 200.2 , 300.5 , 200.2 , 300.5 , 260.9 , "
              "100.7 , 260.9 \x03\r\n");
}

TEST(PaperPlotter, WritesEachLineOnceInPlotterUnits) {
    // Segments that differ in drawing units but not in whole plot units, either way round, are
    // one line; a segment chained to one left out starts with a move; another line type is
    // another line. HP-GL edges two fills that share a side with that side once.
    PlacedPlotter t;
    PaperPlotter& plotter = t.plotter;
    plotter.segment(0, 0, 100, 0, false);
    plotter.segment(100.2, 0.3, -0.1, 0, false);
    plotter.segment(100.2, 0.3, 100, 50, true);
    plotter.lineType(LineType::Dash);
    plotter.segment(0, 0, 100, 0, false);
    plotter.lineType(LineType::Solid);
    plotter.filledQuad({0, -10, 50, -10, 50, -20, 0, -20}, 1, 0);
    plotter.filledQuad({50, -10, 100, -10, 100, -20, 50, -20}, 1, 0);
    EXPECT_EQ(t.text,
              "PU 0 , 0 ;\r\nPD 0 , 0 , 100 , 0 ;\r\n"
              "PU 100 , 0 ;\r\nPD 100 , 0 , 100 ,-50 ;\r\n"
              "LT4,0.8;\r\nPU 0 , 0 ;\r\nPD 0 , 0 , 100 , 0 ;\r\nLT;\r\n"
              "PU 0 , 10 ;\r\nPM0;\r\nPD 0 , 10 , 50 , 10 , 50 , 20 , 0 , 20 , 0 , 10 ;\r\n"
              "PU;PM2;\r\nFT3,1,45;FP;\x03\r\n"
              "PU 0 , 10 ;\r\nPD 0 , 10 , 50 , 10 ;\r\nPU 50 , 10 ;\r\nPD 50 , 10 , 50 , 20 ;\r\n"
              "PU 50 , 20 ;\r\nPD 50 , 20 , 0 , 20 ;\r\nPU 0 , 20 ;\r\nPD 0 , 20 , 0 , 10 ;\r\n"
              "PU 50 , 10 ;\r\nPM0;\r\nPD 50 , 10 , 100 , 10 , 100 , 20 , 50 , 20 , 50 , 10 ;\r\n"
              "PU;PM2;\r\nFT3,1,45;FP;\x03\r\n"
              "PU 50 , 10 ;\r\nPD 50 , 10 , 100 , 10 ;\r\nPU 100 , 10 ;\r\nPD 100 , 10 , 100 , 20 "
              ";\r\nPU 100 , 20 ;\r\nPD 100 , 20 , 50 , 20 ;\r\n");
}

// A segment whose end lies past the plotter's numbers is reported once: drawn again, either way
// round, it is left out until a pen is chosen, and the segment chained to it moves first.
TEST(PaperPlotter, ASegmentPastThePlottersNumbersIsReportedOnce) {
    PlacedPlotter t;
    PaperPlotter& plotter = t.plotter;
    EXPECT_THROW(plotter.segment(3, 0, 40000, 0, false), vb::VbError);
    EXPECT_EQ(t.text, "PU 3 , 0 ;\r\n");
    t.text.clear();
    EXPECT_NO_THROW(plotter.segment(40000, -0.0, 3, 0, false));
    EXPECT_NO_THROW(plotter.segment(3, 0, 40000, 0, false));
    plotter.segment(3, 0, 3, 9, true);
    EXPECT_EQ(t.text, "PU 3 , 0 ;\r\nPD 3 , 0 , 3 ,-9 ;\r\n");
    plotter.lineType(LineType::Dash);
    EXPECT_THROW(plotter.segment(3, 0, 40000, 0, false), vb::VbError);  // another line type
    plotter.lineType(LineType::Solid);
    plotter.PlPen1();
    EXPECT_THROW(plotter.segment(3, 0, 40000, 0, false), vb::VbError);
    plotter.place(t.p);
    EXPECT_THROW(plotter.segment(3, 0, 40000, 0, false), vb::VbError);
}
