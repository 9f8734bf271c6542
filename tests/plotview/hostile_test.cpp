// Hostile plot files: random bytes, truncated commands, huge numbers and the shapes that strain
// the rasteriser. None may crash, hang or grow without bound; the run ends normally or with a
// controlled fatal report.
#include <algorithm>
#include <random>

#include <QImage>
#include <QPainter>

#include "pe_number.h"
#include "plot_fixture.h"

using namespace garvine;
using namespace garvine::test;

namespace {

// How one hostile plot ended: the work it cost, the events it let run, and whether it stopped
// at its work budget or at the host's pump guard rather than at its end.
struct HostileRun {
    long long spent = 0;
    int pumps = 0;
    bool overBudget = false;
    bool stoppedByGuard = false;
};

// A plot lets events run once every few thousand characters read and every few thousand units
// of work: none of the hostile plots asks more than a few hundred times, and one that loops on
// without reading on asks without end. The host cancels past this many, so that such a plot
// stops and fails by the count.
constexpr int kPumpGuard = 100'000;

// Runs one plot; a fatal report is an allowed outcome.
HostileRun runHostile(PlotFixture& f, const std::string& plot,
                      std::vector<std::string> extra = {}) {
    const int pumpsBefore = f.host.pumps;
    const int cancelAfter = f.host.cancelAfterPumps;
    const bool guarded = cancelAfter < 0;
    if (guarded) f.host.cancelAfterPumps = pumpsBefore + kPumpGuard;
    try {
        f.run(plot, extra);
    } catch (const PlotFatal&) {
    }
    f.host.cancelAfterPumps = cancelAfter;
    HostileRun r;
    r.spent = f.in->workSpent();
    r.pumps = f.host.pumps - pumpsBefore;
    r.overBudget = f.in->overBudget();
    r.stoppedByGuard = guarded && r.pumps > kPumpGuard;
    return r;
}

// A hostile plot comes to its end by itself: within its work budget, never stopped by the
// pump guard.
void expectEndsByItself(const HostileRun& r, const std::string& what) {
    EXPECT_FALSE(r.overBudget) << what << ": " << r.spent << " units of work";
    EXPECT_FALSE(r.stoppedByGuard) << what << ": " << r.pumps << " event pumps";
}

const char* const kRich =
    "IN;DF;IP0,0,10000,8000;SC0,100,0,100;SP1;PU10,10;PD20,20,30,10;PR5,5;PA;LT2,3;"
    "CI10;AA50,50,180,2;AR5,5,-90;AT60,60,70,50;RT5,5,10,0;EA80,80;ER-5,-5;RA90,90;"
    "RR-4,-4;EW10,0,270;WG10,45,90,5;FT3,2,45;PM0;PD40,0,40,40,0,40;PM1;PM2;FP;EP;"
    "FT4;RA60,60;UL1,10,20,30;LT-1;PD0,0,100,100;DI1,1;SI0.2,0.3;SL0.5;ES0.2,0.1;"
    "LO5;LBHello\r\nWorld\x08_\x03DT*,0;LBstar*BLbuf\x03PB;TD1;LB\x01\x02\x03"
    "CP2,1;DV1,1;SM*;PA10,10,20,20;SM;UC99,2,0,0,4,-99;DL65,-128,0,0,10,10;"
    "RF1,2,2,1,0,0,1;FT11,1,1;UF1,2,3;AC5,5;PT0.5;LA1,2,2,3,3,4;PW0.5,2;WU1;PW0.1;"
    "TL1,1;XT;YT;RO90;IW0,0,50,50;PD0,0,100,100;RO;IW;PG;AF;BP1,\"name\",2,3;"
    "PE7<=?_`:@a>A_;PC1,10,20,30;CR0,1,0,1,0,1;NP4;MC1;MT2;ST4;IC;WDtext\x03";

}  // namespace

TEST_F(PlotFixture, RandomBytesFromAFixedSeed) {
    std::mt19937 rng(20261216);
    for (int file = 0; file < 120; ++file) {
        std::string plot(4000 + rng() % 8000, '\0');
        // Half the files are mostly HP-GL letters, digits and separators, half raw bytes.
        static const char alphabet[] = "PAPDPUCIAASCIPIWLBLTULFTRAWGPEPMFP0123456789,;.-\x03\x1b%";
        for (char& c : plot)
            c = file % 2 ? char(rng() & 0xFF) : alphabet[rng() % (sizeof alphabet - 1)];
        expectEndsByItself(runHostile(*this, plot), "file " + std::to_string(file));
        EXPECT_LE(host.commandErrors.size(), 50u);
        EXPECT_LE(host.warnings.size(), 52u);
        host = ScriptedHost{};
        sink.segs.clear();
    }
}

TEST_F(PlotFixture, EveryTruncationOfARichPlot) {
    std::string rich = kRich;
    for (size_t n = 0; n <= rich.size(); ++n) {
        expectEndsByItself(runHostile(*this, rich.substr(0, n)), std::to_string(n) + " bytes");
        host = ScriptedHost{};
        sink.segs.clear();
    }
    expectEndsByItself(runHostile(*this, rich, {"-RE", "300"}), "at 300 dpi");
    EXPECT_FALSE(sink.segs.empty());
}

TEST_F(PlotFixture, HugeAndDegenerateNumbers) {
    const std::string nines(500, '9');
    const std::string plots[] = {
        "SC0," + nines + ",0,1;PD" + nines + "," + nines + ";",
        "IP0,0,0,0;SC0,1,0,1;PD10,10;CI5;RA20,20;FT3;RA1,1;LBA\x03",
        "SC0,0.0000001,0,0.0000001;PD1,1;CI0.5;AA0,0,360,0.001;",
        "IP-" + nines + ",-" + nines + "," + nines + "," + nines + ";PD1,1;CI100000;",
        "CT1;PD;CI0,0;AA0,0,99999,0;AR0,0,-99999;WG0,0,99999;EW99999,0,99999;",
        "LT2,999999999;PD0,0,10000,10000;LT-3,0.0000001;PD20000,0;LT4,-5;PD0,0;",
        "UL1,0,0,0;LT1;PD0,0,5000,5000;UL2,999999;LT-2;PD0,0;",
        "PW999999;PD0,0,100,100;WU1;PW999999;PD0,0;",
        "SI127.9999,127.9999;LBAAAA\x03SI-128,-128;DI-1,0;LBB\x03SR999999,999999;LBC\x03",
        "ES999999,999999;LBAB\nC\x03ES-1,-1;LBAB\x03CP999999,999999;LBX\x03",
        "FT3,0.0000001,45;RA10000,10000;FT4,0.0001,30;PM0;PD10000,0,0,10000;PM2;FP;",
        "RF1,99999,99999,1,2,3;RF2,-5,-5;RF9,2,2;RF;FT11,1,1;",
        "DL65," + std::string(200, '1') + ";DL" + nines + ",1,2;",
        "PE:" + std::string(50, '\x7f') + "=" + std::string(20, '\xfe') + ">" +
            std::string(10, 'A') + ";",
        "PE>\xfe" + std::string(400, '\xc1') + ";",
        "BP1,\"" + std::string(300, 'x') + "\",2," + nines + ",3,5,4,1,9,1;",
        "AT1,1,1,1;RT0,0,0,0;AT0,0.00001,0.00002,0;",
        "SM\x01PA0,0,1,1;SM\x80PA5,5;SM;",
        std::string(20000, '\x1b') + "%" + std::string(10, '-'),
        "LB" + std::string(5000, '\x08') + "\x03",
    };
    for (const auto& p : plots) {
        expectEndsByItself(runHostile(*this, p), p.substr(0, 40));
        expectEndsByItself(runHostile(*this, p, {"-RE", "600"}), p.substr(0, 40) + " at 600 dpi");
        host = ScriptedHost{};
        sink.segs.clear();
    }
}

TEST_F(PlotFixture, ManyCrossingsOnOneScanLineAreFilled) {
    // A comb with 240 teeth: every row through the teeth crosses 480 edges.
    std::string plot = "PU0,0;PM0;PD";
    for (int i = 0; i < 240; ++i) {
        int x = i * 20;
        plot += std::to_string(x) + ",1000," + std::to_string(x + 10) + ",1000," +
                std::to_string(x + 10) + ",100," + std::to_string(x + 20) + ",100,";
    }
    plot += "4800,0,0,0;PM2;FP;";
    runHostile(*this, plot);
    EXPECT_TRUE(host.fatals.empty());
    int spansOnRow = 0;
    for (auto& s : sink.segs)
        if (s.y1 == 11320 + 500) ++spansOnRow;
    EXPECT_GE(spansOnRow, 235);
}

TEST_F(PlotFixture, ReportsAreCappedWithOneSummary) {
    // 104 different command errors (the pairs of the letters H, J and Z, which start no command,
    // and each second letter followed by ";"), twenty times over.
    std::string plot;
    for (int round = 0; round < 20; ++round)
        for (char first : {'H', 'J', 'Z'})
            for (char second = 'A'; second <= 'Z'; ++second) plot += {first, second, ';'};
    runHostile(*this, plot);
    EXPECT_EQ(host.commandErrors.size(), 50u);
    ASSERT_EQ(host.warnings.size(), 1u);
    EXPECT_EQ(host.warnings.back(), "3070 further messages of this plot were not shown.");
}

// A label whose terminator never comes reads on as commands past its 512 characters: the one
// fault repeated for megabytes shows its box once, and the box that offers to stop comes next.
TEST_F(PlotFixture, AFaultRepeatedThroughAPlotShowsOneBox) {
    std::string prose;
    while (prose.size() < 200'000) prose += "The quick brown fox jumps over the lazy dog 0123. ";
    const struct {
        std::string plot;
        size_t warnings;  // the summary included
    } cases[] = {
        {"PU0,0;LB" + std::string(200'000, 'A'), 2},  // AA without its parameters, repeated
        {"PU0,0;LB" + prose, 2},
        {std::string(20'000, 'Q') + "XQ;", 1},  // only command errors
    };
    for (const auto& c : cases) {
        host = ScriptedHost{};
        in = std::make_unique<Interpreter>(host, sink, dir.path().toStdString());
        runHostile(*this, c.plot);
        EXPECT_EQ(host.warnings.size(), c.warnings);
        for (const auto* shown : {&host.warnings, &host.commandErrors}) {
            std::vector<std::string> boxes = *shown;
            std::sort(boxes.begin(), boxes.end());
            EXPECT_EQ(std::adjacent_find(boxes.begin(), boxes.end()), boxes.end());
        }
        EXPECT_FALSE(host.commandErrors.empty());
        EXPECT_NE(host.warnings.back().find("further messages"), std::string::npos);
    }
}

TEST_F(PlotFixture, LargePolygonsWarnOnceAndStayBounded) {
    std::string plot = "PU0,0;";
    for (int poly = 0; poly < 3; ++poly) {
        plot += "PM0;PD";
        for (int i = 0; i < 3000; ++i)
            plot += std::to_string(i % 7 * 100) + "," + std::to_string(i) + ",";
        plot += "0,0;PM2;FP;EP;";
    }
    runHostile(*this, plot);
    // Once per polygon; the same warning is shown for the first and counted for the others.
    ASSERT_EQ(host.warnings.size(), 2u);
    EXPECT_EQ(host.warnings.back(), "2 further messages of this plot were not shown.");
    EXPECT_LE(in->polygonVertexCount(), 1000);
}

TEST_F(PlotFixture, ALargeFillPumpsEventsAndStopsOnCancel) {
    std::string plot = "PU-16000,-11000;PM0;PD16000,-11000,0,11000;PM2;";
    for (int i = 0; i < 200; ++i) plot += "FP;";
    host.cancelAfterPumps = 0;
    runHostile(*this, plot);
    EXPECT_GE(host.pumps, 1);
    EXPECT_LT(sink.segs.size(), 5000u);  // stopped inside the first fill
}

TEST_F(PlotFixture, DenseHatchingPumpsEventsAndStopsOnCancel) {
    std::string plot = "FT4,0.0000001,30;PU0,0;PM0;PD";
    for (int i = 0; i < 900; ++i)
        plot += std::to_string(i % 7 * 1000) + "," + std::to_string(i * 10) + ",";
    plot += "0,0;PM2;";
    for (int i = 0; i < 50; ++i) plot += "FP;";
    host.cancelAfterPumps = 0;
    const HostileRun cancelled = runHostile(*this, plot);
    EXPECT_EQ(cancelled.pumps, 1);  // the cancel is seen, and nothing asks for events again
    // Uncancelled, the plot costs more than a budget of kWhole; cancelled at its first pump,
    // it stops within a hundredth of that.
    constexpr long long kWhole = 10'000'000;
    host = ScriptedHost{};
    in->setWorkBudget(kWhole);
    const HostileRun whole = runHostile(*this, plot);
    EXPECT_TRUE(whole.overBudget);
    EXPECT_LT(cancelled.spent, kWhole / 100);
}

// A pattern whose dashes would be shorter than a pixel draws no dash shorter than one: the
// 28-byte plot whose adaptive pattern has a length below zero, and its twin of a length of
// zero, draw on their hatch lines as on a line what their solid twin draws, where they drew a
// dash every pixel, and print without a box: the line type is taken with its length as the
// job gives it; so does a pattern too fine for the device.
TEST_F(PlotFixture, APatternFinerThanAPixelCostsWhatItsSolidTwinCosts) {
    const std::pair<std::string, std::string> twins[] = {
        {"IN;LT-5,-2;FT3,1,45;RA80,80;", "IN;FT3,1,45;RA80,80;"},
        {"IN;LT-5,0;FT3,1,45;RA80,80;", "IN;FT3,1,45;RA80,80;"},
        {"IN;SP1;LT5,-2;PU-15000,-10000;PD15000,10000;", "IN;SP1;PU-15000,-10000;PD15000,10000;"},
        {"IN;SP1;LT-3,-1;FT3,3,30;PU0,0;PM0;PD9000,0,0,5000;PM2;FP;",
         "IN;SP1;FT3,3,30;PU0,0;PM0;PD9000,0,0,5000;PM2;FP;"},
    };
    for (const auto& [plot, solid] : twins) {
        SCOPED_TRACE(plot);
        sink.segs.clear();
        run(solid);
        const std::vector<std::string> drawn = sink.lines();
        ASSERT_GT(drawn.size(), 0u);
        host = ScriptedHost{};
        sink.segs.clear();
        run(plot);
        EXPECT_EQ(sink.lines(), drawn);
        EXPECT_EQ(host.warnings, std::vector<std::string>{});
    }
    // A pattern of a length above zero that gives fewer pixels than its elements draws its
    // solid twin too, on a line and on a fill's hatch lines, where it drew a dash a pixel.
    const std::pair<std::string, std::string> fine[] = {
        {"IN;SP1;LT-5,0.000001;PU-15000,-10000;PD15000,10000;",
         "IN;SP1;PU-15000,-10000;PD15000,10000;"},
        {"IN;SP1;LT5,0.000001;PU-15000,-10000;PD15000,10000;",
         "IN;SP1;PU-15000,-10000;PD15000,10000;"},
        {"IN;LT-5,0.001;FT3,1,45;RA80,80;", "IN;FT3,1,45;RA80,80;"},
    };
    for (const auto& [plot, solid] : fine) {
        SCOPED_TRACE(plot);
        sink.segs.clear();
        run(solid);
        const std::vector<std::string> drawn = sink.lines();
        sink.segs.clear();
        run(plot);
        EXPECT_EQ(sink.lines(), drawn);
    }
    // A pattern of a few pixels an element still draws its dashes.
    sink.segs.clear();
    run("IN;SP1;LT2,0.05;PU-15000,-10000;PD15000,10000;");
    EXPECT_GT(sink.segs.size(), 100u);
}

// Symbol mode along a polyline of 100 000 encoded points draws each point's symbol once: the
// work is a line and a symbol's strokes a point.
TEST_F(PlotFixture, SymbolsAlongALongPolylineCostAStrokeEach) {
    std::mt19937 rng(3);
    std::string plot = "IN;SP1;PA0,0;SM*;PE";
    for (int i = 0; i < 100000; ++i)
        plot += peNumber(int(rng() % 81) - 40) + peNumber(int(rng() % 81) - 40);
    plot += ";SM;";
    run(plot);
    size_t strokes = 0;
    for (const GlyphPoint& p : strokeGlyph('*')) strokes += p.flag == 0 || p.flag == 2;
    EXPECT_GT(sink.segs.size(), 100000u);
    EXPECT_LE(sink.segs.size(), 100000u * (1 + strokes));
}

namespace {

// A page written directly as a PDF file's, that only counts what it is given to write.
struct CountingPage : PageCanvas {
    long lines = 0, dots = 0, boxes = 0, fills = 0;
    void setPen(Rgb, int) override {}
    void drawLines(const std::vector<QLine>& l) override { lines += long(l.size()); }
    void drawDots(const std::vector<QRect>& d) override { dots += long(d.size()); }
    void fillDot(const QRect&) override { ++dots; }
    void fillBoxes(const std::vector<QRectF>& b, bool) override {
        boxes += long(b.size()), ++fills;
    }
    long written() const { return lines + dots + boxes; }
};

// The print road into a PDF: an A4 page at 1200 dpi, each run of the job on its third of the
// plot's work.
struct PrintedPlot {
    QTemporaryDir dir;
    ScriptedHost host;
    std::string plot;
    long long budget = 0, spent = 0;
    bool over = false;
    explicit PrintedPlot(std::string p) : plot(std::move(p)) {
        budget = Interpreter::plotWorkBudget(long(plot.size())) / 3;
    }
    void run(DrawingSink& sink) {
        Interpreter in(host, sink, dir.path().toStdString());
        in.shareWorkBudget(3);
        in.runString(plot, {"-CC", "ESC/P", "-PT", "HP7585", "-PP", "A4", "-RE", "1200", "-COLOR",
                            "-PW", "11111111"});
        spent = in.workSpent();
        over = in.overBudget();
    }
    bool saidTooCostly() const {
        return std::count(host.warnings.begin(), host.warnings.end(),
                          "プロットの作図量が多すぎるため,途中までを印刷しました.") == 1;
    }
};

constexpr int kA4Width = 14031, kA4Height = 9921;  // the page at 1200 dpi, lying

std::string repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The hard-clip area of the HP7585's A4 sheet, and its diagonals.
const std::string kSheetPolygon = "IN;SP1;PU-5430,-3850;PM0;PD6230,-3850,6230,4450,-5430,4450;PM2;";
const std::string kDiagonal = "PU-5430,-3850;PD6230,4450;";

}  // namespace

// Short commands repeated cost what the sheet's pixels and the page's lines cost each time: a
// plot of a few kilobytes that would cost more than its work budget draws what the budget paid
// for, says so once, and writes a page bounded by the budget (a line of the page costs at least
// 250 units). Events still run while it draws.
TEST(PlotBudget, ACostlyPlotDrawsWhatItsBudgetPaysForAndSaysSo) {
    const std::pair<const char*, std::string> plots[] = {
        {"FP 1000 times on the sheet", kSheetPolygon + repeated("FP;", 1000)},
        {"FP 10000 times on the sheet", kSheetPolygon + repeated("FP;", 10000)},
        {"20 tiny gaps on 1000 diagonals",
         "IN;SP1;UL1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0;LT1;" + repeated(kDiagonal, 1000)},
        {"20 tiny gaps on 10000 diagonals",
         "IN;SP1;UL1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0;LT1;" + repeated(kDiagonal, 10000)},
        {"the hatched sheet 1000 times",
         "IN;SP1;FT3,5;PU-5430,-3850;" + repeated("RA6230,4450;", 1000)},
    };
    for (const auto& [name, plot] : plots) {
        SCOPED_TRACE(name);
        PrintedPlot p(plot);
        p.host.cancelAfterPumps = 1 << 30;  // counts the pumps, never cancels
        CountingPage page;
        PainterSink sink(page, kA4Width, kA4Height, false, true);
        p.run(sink);
        EXPECT_TRUE(p.over);
        EXPECT_TRUE(p.saidTooCostly());
        EXPECT_GT(page.written(), 0);
        EXPECT_LE(p.spent, p.budget + 2'000'000);  // at most one fill or line past it
        EXPECT_LE(page.written(), p.budget / 250 + 1);
        EXPECT_GE(p.host.pumps, 1);
        if (page.fills > 0) {
            EXPECT_LT(page.fills, 1000);
        }
    }
}

// A plot of a few thousand long lines is an ordinary drawing (a site plan, long hatching): on a
// printer's page at 1200 dpi it prints whole, within its budget, with no word of its cost.
TEST(PlotBudget, ManyLongLinesPrintWholeOnAPainter) {
    std::mt19937 rng(5);
    std::string plot = "IN;SP1;";
    for (int i = 0; i < 4000; ++i)
        plot += "PU" + std::to_string(int(rng() % 11660) - 5430) + "," +
                std::to_string(int(rng() % 8300) - 3850) + ";PD" +
                std::to_string(int(rng() % 11660) - 5430) + "," +
                std::to_string(int(rng() % 8300) - 3850) + ";";
    PrintedPlot p(plot);
    QImage page(8, 8, QImage::Format_RGB32);  // the painter clips the page's lines away
    QPainter painter(&page);
    PainterSink sink(painter, kA4Width, kA4Height, false, true);
    p.run(sink);
    EXPECT_FALSE(p.over);
    EXPECT_TRUE(p.host.warnings.empty());
    EXPECT_GE(sink.segmentCount(), 4000);
}

// Symbol mode along 100 000 encoded points costs through a printer's painter what the painter's
// strokes cost: the plot stops at its budget.
TEST(PlotBudget, SymbolsAlongALongPolylineStopAtTheirBudgetOnAPainter) {
    std::mt19937 rng(3);
    std::string plot = "IN;SP1;PA0,0;SM*;PE";
    for (int i = 0; i < 100000; ++i)
        plot += peNumber(int(rng() % 81) - 40) + peNumber(int(rng() % 81) - 40);
    PrintedPlot p(plot + ";SM;");
    QImage page(8, 8, QImage::Format_RGB32);  // the painter clips the page's lines away
    QPainter painter(&page);
    PainterSink sink(painter, kA4Width, kA4Height, false, true);
    p.run(sink);
    EXPECT_TRUE(p.over);
    EXPECT_TRUE(p.saidTooCostly());
    EXPECT_LE(p.spent, p.budget + 2'000'000);
    EXPECT_GT(sink.segmentCount(), 0);
}

// What lies off the sheet costs nothing to draw: twelve and a hundred wedges of radius 1e8 off
// the sheet, hatched a plotter unit apart in two directions, cost next to nothing, not their
// hatch lines' crossings with every edge.
TEST(PlotBudget, HatchLinesOffTheSheetCostNoWork) {
    for (const int wedges : {12, 100}) {
        SCOPED_TRACE(wedges);
        std::string plot = "IN;SP1;FT3,1,1;PA200000000,200000000;";
        for (int k = 0; k < wedges; ++k)
            plot += "WG100000000," + std::to_string(k * 360 / wedges) + "," +
                    std::to_string(360.0 / wedges) + ",0.5;";
        PrintedPlot p(plot);
        CountingPage page;
        PainterSink sink(page, kA4Width, kA4Height, false, true);
        p.run(sink);
        EXPECT_FALSE(p.over);
        EXPECT_TRUE(p.host.warnings.empty());
        EXPECT_LT(p.spent, p.budget / 100);
    }
}
