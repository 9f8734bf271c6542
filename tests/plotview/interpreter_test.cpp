// The interpreter against the recording sink: lexer, PE decoding, scaling, resets, clipping,
// line types, fills, labels and arcs.
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "plot_fixture.h"
#include "plotview/app/paper_db.h"

using namespace garvine;
using namespace garvine::test;

namespace {
const std::string ETX = "\x03";
}

// ---- lexer and dispatch

struct LexCase {
    const char* plot;
    double p1x, p1y, p2x, p2y;
};

TEST_F(PlotFixture, ParameterListsReadTheSameWhateverTheSeparators) {
    const LexCase cases[] = {
        {"IP10,20,30,40;", 10, 20, 30, 40},
        {"ip10,20,30,40;", 10, 20, 30, 40},
        {"IP 10 , 20 , 30 , 40 ;", 10, 20, 30, 40},
        {"IP10,,20,30,,40;", 10, 20, 30, 40},
        {"IP10-20-30-40;", 10, -20, -30, -40},
        {"IP10\r\n,20,30,40PU;", 10, 20, 30, 40},
        {"I\r\nP10,20,30,40;", 10, 20, 30, 40},
        {"IP1.2.3,2,3,4;", 1.2, 2, 3, 4},
        {"IP.5,-.25,+3,4", 0.5, -0.25, 3, 4},
        {"12;;\r\nIP1,2,3,4;", 1, 2, 3, 4},
        // Numbers with an exponent, as other programs write them, are read whole; an "E" that
        // no digit follows is still the next command.
        {"IP1.5e3,2E+3,-4e-1,.5E1;", 1500, 2000, -0.4, 5},
        {"IP1e-400,1e400,3e0,4;", 0, 1e9, 3, 4},
        {"IP1,2,3,4EA5,6;", 1, 2, 3, 4},
        {"IP9999999999,-999999999,+0003,-0;", 1e9, -999999999, 3, 0},
        // The terminator ends the list: what follows it is no parameter.
        {"IP1,2;3,4;", 1, 2, 30241, 21522},
    };
    // Alone, and after the first part of a long plot, at every place of its list against the
    // characters where the progress is next reported: the list is read the same whether its
    // tokens are read at once or character by character.
    for (const auto& c : cases)
        for (int shift = -1; shift < 40; ++shift) {
            const std::string plot =
                shift < 0 ? c.plot : std::string(size_t(20000 + shift), ';') + c.plot;
            host = ScriptedHost{};
            run(plot);
            EXPECT_DOUBLE_EQ(in->p1x(), c.p1x) << c.plot << " " << shift;
            EXPECT_DOUBLE_EQ(in->p1y(), c.p1y) << c.plot << " " << shift;
            EXPECT_DOUBLE_EQ(in->p2x(), c.p2x) << c.plot << " " << shift;
            EXPECT_DOUBLE_EQ(in->p2y(), c.p2y) << c.plot << " " << shift;
            EXPECT_TRUE(host.commandErrors.empty()) << c.plot << " " << shift;
            EXPECT_TRUE(host.warnings.empty()) << c.plot << " " << shift;
        }
}

// A coordinate list's points, which are mostly two whole numbers read at once, are read as the
// reader by characters reads them: every form of number, every separator and end. Alone, and
// with the progress report at every place of the list, where each token is read by characters.
TEST_F(PlotFixture, CoordinateListsReadTheirPointsAsCharacterByCharacter) {
    struct PointCase {
        const char* list;     // after "PU0,0;PD"
        double x, y;          // where the pen ends
        int segments;         // lines drawn
        const char* message;  // the first warning or command error, if any
    };
    const PointCase cases[] = {
        {"10,20,-30,+40;", -30, 40, 2, ""},
        {";", 0, 0, 1, ""},  // a dot where the pen is
        {"10,20;\r\n\r\nPD30,40;\n\nPD\r\n50,60;", 50, 60, 3, ""},
        {" 10 , 20 , -30 , +40 ;\n", -30, 40, 2, ""},
        {"007,-0,0000000000001,+000;", 1, 0, 2, ""},
        {"1234567890,-999999999;", 1e9, -999999999, 1, ""},
        {"12345678901,-99999999999999999999999;", 1e9, -1e9, 1, ""},
        {"+1234567890,-123456789;", 1e9, -123456789, 1, ""},
        {"1.5,2.,.5,-.25;", 0.5, -0.25, 2, ""},
        {"1e3,2E+2,3e-1,4;", 0.3, 4, 2, ""},
        {"1\n2,3\r\n;", 12, 3, 1, ""},
        {"1 2  3,,4;", 3, 4, 2, ""},
        {"1-2-3+4;", -3, 4, 2, ""},
        {"10,20PU30,40;", 30, 40, 1, ""},
        {"10,20\x1b.@;PA30,40;", 30, 40, 2, ""},
        {"10,20,30;", 10, 20, 1, ""},  // a lone x is passed over
        {"10,20,-;", 10, 20, 1, "PD:number of parameter error."},
        {"10,20,30,4", 30, 4, 2, ""},  // cut at the end of the plot
        {"10,20,30,", 10, 20, 1, ""},
    };
    for (const auto& c : cases) {
        // A list that its terminator ends is read alike with more of the plot after it.
        const std::string list = c.list;
        const bool ended = list.find_last_of(";\n") == list.size() - 1;
        for (int shift = -1; shift < (ended ? 80 : 40); ++shift) {
            const std::string plot = "PU0,0;PD" + list + (shift >= 40 ? "\r\nPU;" : "");
            host = ScriptedHost{};
            sink.segs.clear();
            run(shift < 0 ? plot : std::string(size_t(20000 + shift % 40), ';') + plot);
            EXPECT_DOUBLE_EQ(in->penUserX(), c.x) << c.list << " " << shift;
            EXPECT_DOUBLE_EQ(in->penUserY(), c.y) << c.list << " " << shift;
            EXPECT_EQ(int(sink.segs.size()), c.segments) << c.list << " " << shift;
            const std::string message = !host.warnings.empty()        ? host.warnings[0]
                                        : !host.commandErrors.empty() ? host.commandErrors[0]
                                                                      : "";
            EXPECT_EQ(message, c.message) << c.list << " " << shift;
            ASSERT_FALSE(host.percents.empty());
            EXPECT_EQ(host.percents.back(), 100) << c.list << " " << shift;
        }
    }
}

TEST_F(PlotFixture, MalformedListsReportInvalidCommand) {
    const std::pair<const char*, const char*> cases[] = {
        {"IP10\t5,1,1;", "IP:Invalid command."}, {"IP10#,1,2,3;", "IP:Invalid command."},
        {"XQ;", "XQ:Invalid command."},          {"CI1.5E;", "E;:Invalid command."},
        {"CI1.5E-;", "E-:Invalid command."},     {"SC1,2,3,4,5,6,7,8,9;", "SC:Invalid command."},
        {"IP-,1,2,3;", "IP:Invalid command."},
    };
    for (const auto& [plot, message] : cases)
        for (int shift = -1; shift < 40; ++shift) {
            host = ScriptedHost{};
            run(shift < 0 ? plot : std::string(size_t(20000 + shift), ';') + plot);
            ASSERT_FALSE(host.commandErrors.empty()) << plot << " " << shift;
            EXPECT_EQ(host.commandErrors[0], message) << plot << " " << shift;
        }
}

// A command's two letters in either case, with control characters between them, name it; any
// other pair is no command, also where its second character lies next to the letters.
TEST_F(PlotFixture, CommandNamesAreFoundInEitherCase) {
    for (const char* plot : {"AC;", "ac;", "aC;", "YT;", "yt;", "Yt;", "WU0;", "P\nU0,0;", "i\rW;",
                             "sc;", "@[`{WU0;"}) {
        host = ScriptedHost{};
        run(plot);
        EXPECT_TRUE(host.commandErrors.empty()) << plot;
    }
    const std::pair<const char*, const char*> unknown[] = {
        {"ZZ;", "ZZ:Invalid command."}, {"ja;", "JA:Invalid command."},
        {"P1;", "P1:Invalid command."}, {"X[;", "X[:Invalid command."},
        {"a@;", "A@:Invalid command."}, {"Z`;", "Z`:Invalid command."},
    };
    for (const auto& [plot, message] : unknown) {
        host = ScriptedHost{};
        run(plot);
        ASSERT_FALSE(host.commandErrors.empty()) << plot;
        EXPECT_EQ(host.commandErrors[0], message) << plot;
    }
}

// A label direction written with an exponent keeps its direction.
TEST_F(PlotFixture, LabelDirectionWithAnExponentIsReadWhole) {
    run("DI4.48966e-09,100;");
    EXPECT_TRUE(host.commandErrors.empty());
    EXPECT_TRUE(host.warnings.empty());
    EXPECT_NEAR(in->labelAngle(), 90, 1e-6);
}

TEST_F(PlotFixture, ContinueRunsTheHandlerWithCountMinusOneAndAbortStops) {
    run("IP10#,1,2,3;IP1,2,3,4;");
    ASSERT_EQ(host.commandErrors.size(), 1u);
    EXPECT_EQ(host.warnings, std::vector<std::string>{"IP:missing P2 y-value\n"});
    EXPECT_DOUBLE_EQ(in->p1x(), 1);  // the run went on
    host = ScriptedHost{};
    host.abortOnCommandError = true;
    run("XQ;IP1,2,3,4;");
    EXPECT_DOUBLE_EQ(in->p1x(), -15120);  // stopped before IP: P1 is the reset one
}

TEST_F(PlotFixture, TokensLongerThanTheBufferAreBadNumbers) {
    run("IP" + std::string(2000, '9') + ",1,2,3;IP1,2,3,4;");
    ASSERT_EQ(host.commandErrors.size(), 1u);
    EXPECT_DOUBLE_EQ(in->p1x(), 1);
    host = ScriptedHost{};
    run("IP" + std::string(400, '9') + ",1,2,3;");  // fits the buffer, saturated
    EXPECT_TRUE(host.commandErrors.empty());
    EXPECT_DOUBLE_EQ(in->p1x(), 1e9);
}

TEST_F(PlotFixture, RealsRoundHalfAwayFromZeroIntoIntegers) {
    const std::pair<const char*, int> cases[] = {
        {"SP2.6;", 3}, {"SP2.5;", 3}, {"SP2.4;", 2}, {"SP300;", 1}, {"SP;", 0}};
    for (const auto& [plot, pen] : cases) {
        run(plot);
        EXPECT_EQ(in->currentPen(), pen) << plot;
    }
    runRaw("SP3;", {"-CC", "x", "-PT", "HP7585", "-PP", "A1"});  // monochrome
    EXPECT_EQ(in->currentPen(), 1);
    EXPECT_EQ(Interpreter::roundHalfAway(-2.5), -3);
    EXPECT_EQ(Interpreter::roundHalfAway(2.5), 3);
}

TEST_F(PlotFixture, EscapeSequencesAndLabelLimits) {
    // ESC % # A enters PCL, ESC % # B HP-GL/2; another ending is warned about.
    run("\x1b%0A\x1b%3A\x1b%-1BIN;\x1b%1BPU;\x1b%1QPU;");
    EXPECT_EQ(host.warnings, std::vector<std::string>{"**:Esc%% error."});
    EXPECT_EQ(in->languageLevel(), 2);
    host = ScriptedHost{};
    run("PU100,100;\x1b"
        "EPU;");
    EXPECT_DOUBLE_EQ(in->penUserX(), -15120);  // ESC E reset: the pen went back to P1
    host = ScriptedHost{};
    run("LB" + std::string(600, 'A') + ETX);
    EXPECT_EQ(in->labelBuffer().size(), 512u);
    ASSERT_FALSE(host.commandErrors.empty());  // the rest of the text is read as commands
}

TEST_F(PlotFixture, ProgressReachesOneHundredAndCancelStopsReading) {
    run("PU;PD;" + std::string(10000, ';'));
    ASSERT_FALSE(host.percents.empty());
    EXPECT_EQ(host.percents.back(), 100);
    for (const std::string between : {";", "\r\n"}) {
        host = ScriptedHost{};
        host.cancelAfterPumps = 0;
        std::string plot;
        for (int i = 0; i < 4096; ++i) plot += between;
        run(plot + "IP1,2,3,4;");
        EXPECT_DOUBLE_EQ(in->p1x(), -15120) << between;  // cancelled before IP
        EXPECT_LE(host.pumps, 2) << between;  // pumped per block of characters, not per byte
    }
}

// A plot read from its file in blocks reads as the same plot in memory does: with every place of
// its commands, numbers, label and escape on the border between two blocks (64 KiB), through the
// render tool's road and the parameter file's "-IN", each file closed when its run ends.
TEST_F(PlotFixture, APlotFileReadsInBlocksAsThePlotInMemory) {
    const std::string body =
        "IN;SP1;PU-100,200;PD1234,-5678,+9.5e2,3,-.25,1E+3;LBA label\x03\r\n"
        "SC0,100,0,100;PA50,50;PD60,70;SC;\x1b.@;CI300;XX1;PR10,10;LT2;PD100,0;PU";
    const std::vector<std::string> words{"-CC",    "ESC/P", "-PT",   "HP7585", "-PP",  "A1",
                                         "-COLOR", "-DW",   "32481", "-DH",    "22641"};
    const std::string path = dir.filePath("blocks.plt").toStdString();
    auto openFiles = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                             std::filesystem::directory_iterator());
    };
    struct Read {
        std::vector<std::string> lines, warnings, errors;
        std::vector<int> percents;
        double x, y;
        bool operator==(const Read&) const = default;
    };
    auto readBy = [&](auto run) {
        host = ScriptedHost{};
        sink.segs.clear();
        run();
        return Read{sink.lines(),  host.warnings,  host.commandErrors,
                    host.percents, in->penUserX(), in->penUserY()};
    };
    const auto filesBefore = openFiles();
    for (size_t cut = 0; cut <= body.size(); ++cut) {
        const std::string plot = std::string((size_t(1) << 16) - cut, ';') + body + "0,0;";
        std::ofstream(path, std::ios::binary) << plot;
        const Read memory = readBy([&] { in->runString(plot, words); });
        ASSERT_FALSE(memory.lines.empty());
        ASSERT_FALSE(memory.errors.empty());
        const int fd = ::open(path.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        EXPECT_TRUE(readBy([&] { in->runFile(vb::Descriptor(fd), words); }) == memory) << cut;
        EXPECT_EQ(::fcntl(fd, F_GETFD), -1) << cut;
        std::string param;
        for (const std::string& w : words) param += w + " ";
        EXPECT_TRUE(readBy([&] { in->runParamText(param + "-IN " + path); }) == memory) << cut;
    }
    EXPECT_EQ(openFiles(), filesBefore);
}

// ---- PE

TEST_F(PlotFixture, EncodedPolylineDecodesBase64AndBase32) {
    auto s = [](std::initializer_list<int> bytes) {
        std::string r;
        for (int b : bytes) r.push_back(char(b));
        return r;
    };
    run("PE=" + s({193, 194}) + ";");
    EXPECT_DOUBLE_EQ(in->penUserX(), 1);
    EXPECT_DOUBLE_EQ(in->penUserY(), -1);
    run("PE=" + s({67, 192, 193}) + ";");
    EXPECT_DOUBLE_EQ(in->penUserX(), 34);
    EXPECT_DOUBLE_EQ(in->penUserY(), 1);
    run("PE7=???_a;");
    EXPECT_DOUBLE_EQ(in->penUserX(), 0);
    EXPECT_DOUBLE_EQ(in->penUserY(), 1);
    EXPECT_TRUE(host.warnings.empty());
    run("PE=" + s({63, 63, 63, 193}) + ";");
    EXPECT_EQ(host.warnings.back(), "PE:number of parameter error, x-value.");
    host = ScriptedHost{};
    sink.segs.clear();
    run("PU0,0;PE<=" + s({193, 193}) + "=" + s({195, 193}) + ";");  // move, then draw
    ASSERT_EQ(sink.segs.size(), 1u);
    EXPECT_EQ(sink.lines()[0], dev(1, 1) + "-" + dev(2, 1) + " p1 w1");
}

// ---- scaling and state

TEST_F(PlotFixture, UserScalingMapsAndMirrors) {
    run("IP0,0,10000,5000;SC0,100,0,100;PU50,50;");
    EXPECT_DOUBLE_EQ(in->penPlotterX(), 5000);
    EXPECT_DOUBLE_EQ(in->penPlotterY(), 2500);
    run("IP10000,0,0,5000;SC0,100,0,100;PU0,0;");
    EXPECT_DOUBLE_EQ(in->penPlotterX(), 10000);
    run("IP10000,0,0,5000;SC0,100,0,100;PU100,0;");
    EXPECT_DOUBLE_EQ(in->penPlotterX(), 0);
    run("IP0,0,10000,5000;SC0,100,0,100,1;PU-50,0;");  // isotropic, centred
    EXPECT_NEAR(in->penPlotterX(), 0, 1e-9);
    run("IP0,0,10000,5000;SC0,100,0,100,1,0,0;PU0,0;");  // left = 0
    EXPECT_NEAR(in->penPlotterX(), 0, 1e-9);
    run("IP0,0,10000,5000;SC0,100,0,100;IP1000,1000;PU0,0;");  // new P1, old factors
    EXPECT_DOUBLE_EQ(in->penPlotterX(), 1000);
    EXPECT_DOUBLE_EQ(in->p2x(), 11000);
    run("IR0,0,100,100;");
    EXPECT_DOUBLE_EQ(in->p1x(), -16240);
    EXPECT_DOUBLE_EQ(in->p2y(), 11320);
    // A user unit is its quotient by the factor to the last bit, whatever the factor: a third
    // (where multiplying by the inverse is a bit off), a quarter and four, mirrored or not.
    struct Case {
        const char* plot;
        double x, y, px, py;
    };
    for (const Case& c : {Case{"IP0,0,10,10;SC0,30,0,2.5;", 5, 7, 5 / 3.0, 7 / 0.25},
                          Case{"IP10,10,0,0;SC0,30,0,40;", 7, 10, 10 - 7 / 3.0, 10 - 10 / 4.0},
                          Case{"IP0,0,40,40;SC0,10,0,10;", 5, 7, 5 / 0.25, 7 / 0.25}}) {
        run(c.plot);
        double x = c.x, y = c.y;
        in->UserToPlotter(x, y);
        EXPECT_EQ(x, c.px) << c.plot;
        EXPECT_EQ(y, c.py) << c.plot;
    }
}

TEST_F(PlotFixture, ScaleCommandErrors) {
    const std::pair<const char*, const char*> cases[] = {
        {"SC0,10,0,10,1,50;", "SC:number of parameter error, expecting bottom or left argument."},
        {"SC0,0,0,10;", "SC:parameter value is not fit in range,zero range in X or Y."},
        {"SC0,0,0,10,1;", "SC:parameter value is not fit in range, zero range in X or Y."},
        {"SC0,0,0,10,2;",
         "SC:parameter value is not fit in range"
         "x-factor or y-factor in type-2 SC instruction is zero."},
        {"IW10,10,10,20;", "IW:zero range in X or Y."},
        {"RO45;", "RO:parameter value is not fit in range."},
        {"ST3;", "ST:parameter value is not fit in range, switch,"},
    };
    for (const auto& [plot, message] : cases) {
        host = ScriptedHost{};
        run(plot);
        ASSERT_EQ(host.warnings.size(), 1u) << plot << host.warnings.back();
        EXPECT_EQ(host.warnings[0], message);
        EXPECT_FALSE(in->scalingOn());
    }
    run("RO90,1;");
    EXPECT_EQ(in->rotation(), 1);
    run("NP300;");
    EXPECT_EQ(in->numberOfPens(), 257);
}

TEST_F(PlotFixture, ResetsFollowTheirOrder) {
    run("");
    EXPECT_DOUBLE_EQ(in->clipXMin(), -16240);
    EXPECT_DOUBLE_EQ(in->p1x(), -15120);
    EXPECT_EQ(in->sizeRecord(0).kind, 1);  // IN leaves relative sizes
    EXPECT_DOUBLE_EQ(in->sizeRecord(0).w, 0.75);
    run("DF;");
    EXPECT_EQ(in->sizeRecord(0).kind, 0);
    EXPECT_DOUBLE_EQ(in->sizeRecord(0).w, 2.85);
    EXPECT_DOUBLE_EQ(in->sizeRecord(1).w, 2.822222222222222);
    run("IP0,0,100,100;PU5,5;IN;");
    EXPECT_DOUBLE_EQ(in->penUserX(), 0);  // IN moved to the P1 in force, then reset P1
    EXPECT_DOUBLE_EQ(in->p1x(), -15120);
    runRaw("", {"-CC", "x", "-PT", "HP7570", "-PP", "A4"});  // axes exchanged for this paper
    EXPECT_GT(in->clipXMax() - in->clipXMin(), in->clipYMax() - in->clipYMin());
    EXPECT_DOUBLE_EQ(in->paperRecord()[0], in->clipXMin());
    runRaw("", {"-CC", "x", "-PT", "HP7585", "-PP", "A1", "-PX", "2"});
    EXPECT_DOUBLE_EQ(in->clipXMax(), 32480);
    runRaw("", {"-CC", "x", "-PT", "HP7585", "-PP", "A1", "-BM", "0", "0", "50", "50"});
    EXPECT_DOUBLE_EQ(in->clipXMax(), 0);
    EXPECT_DOUBLE_EQ(in->clipYMin(), -11320);
    runRaw("", {"-CC", "x", "-PT", "HP7585", "-PP", "A1", "-OX", "2x1"});
    EXPECT_DOUBLE_EQ(in->clipXMax(), 8120);
    EXPECT_DOUBLE_EQ(in->clipYMax(), 11320);
    runRaw("", {"-CC", "x", "-RE", "300", "-PW", "30"});
    EXPECT_EQ(in->penWidth(0), 4);  // 0.3 mm at 300 dpi
    EXPECT_EQ(in->penWidth(1), 1);
    EXPECT_EQ(in->currentPen(), 1);
    run("\x1b%1BCR0,100,0,100,0,100;PC1,50,50,50;");
    EXPECT_EQ(in->colours().pen[1], (Rgb{127, 127, 127}));
}

TEST(Options, RejectedOptionsAreFatal) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"-PT", "HP9999"}, "Error: Invalid Parameter \"HP9999\" !"},
        {{"stray"}, "Error: Invalid Parameter \"stray\" !"},
        {{"-RE", "-5"}, "Error: Invalid Output DPI[-5] !"},
        {{"-SH", "0"}, "Error: Invalid status window width [0] !"},
        {{"-BM", "10", "10", "95", "50"}, "Error: Invalid Parameter \"50\" !"},
        {{"-PT", "HP7550", "-PP", "A4E"}, "SYSTEM:plotter paper data base file desttroyed !!!"},
    };
    for (const auto& [words, message] : cases) {
        QTemporaryDir dir;
        ScriptedHost host;
        RecordingSink sink;
        Interpreter in(host, sink, dir.path().toStdString());
        EXPECT_THROW(in.runString("", words), PlotFatal);
        ASSERT_EQ(host.fatals.size(), 1u);
        EXPECT_EQ(host.fatals[0], message);
    }
}

TEST(Options, ResolutionAndPenWidthWords) {
    QTemporaryDir dir;
    ScriptedHost host;
    RecordingSink sink;
    Interpreter in(host, sink, dir.path().toStdString());
    in.runString("", {"-RE", "300x600", "-PW", "12a", "-PX", "1.5x2", "-LOG", "/nonexistent/x"});
    EXPECT_EQ(in.options().resX, 300);
    EXPECT_EQ(in.options().resY, 600);
    EXPECT_EQ(in.options().penWidthCodes[2], 10);
    EXPECT_DOUBLE_EQ(in.options().plotterFactorY, 2);
    in.runString("", {"-RE", "0x0"});
    EXPECT_EQ(in.options().resX, 0);
    in.runString("", {"-RE", "99999"});
    EXPECT_EQ(in.options().resX, 4800);  // clamped
}

// ---- paper database

TEST(PaperDb, BuiltInRecordsAndLookups) {
    const auto& lines = builtInPaperLines();
    EXPECT_EQ(lines.size(), 269u);
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    std::array<double, 12> none{};
    auto r = lookUpPaper(text, 8194, 3, 0, none);
    ASSERT_TRUE(r.fatal.empty());
    EXPECT_EQ(std::vector<double>(r.values.begin(), r.values.begin() + 8),
              (std::vector<double>{-16240, 16240, -11320, 11320, -15120, -10760, 15120, 10760}));
    r = lookUpPaper(text, 513, 0, 0, none);  // found behind the second header of the block
    EXPECT_EQ(r.values[1], 10900);
    EXPECT_EQ(r.values[5], 279);
    r = lookUpPaper(text, 8194, 5, 0, none);  // "$A", not "$A4"
    EXPECT_EQ(r.values[0], -3390);
    r = lookUpPaper(text, 513, 1, 0, none);  // marked "-", still taken
    EXPECT_TRUE(r.fatal.empty());
    r = lookUpPaper(text, 2049, 3, 0, none);
    EXPECT_EQ(r.values[0], -15740);
    EXPECT_EQ(r.values[5], -10680);
    EXPECT_EQ(lookUpPaper(text, 1025, 0, 1, none).fatal,
              "SYSTEM:plotter paper data base file desttroyed !!!");
    EXPECT_EQ(lookUpPaper(text, 1234, 0, 0, none).fatal,
              "paperter error: invalid plotter type !!!");
    // Without a folder the records are taken where the lines are made from, as the lines' text
    // gives them: every model, paper and mode, and the codes of none.
    std::array<double, 12> before{};
    before.fill(-1);
    for (int model : {257, 513, 514, 1025, 2049, 8193, 8194, 8195, 4097, 4098, 1234})
        for (int paper = -1; paper <= 10; ++paper)
            for (int expand : {0, 1, 2}) {
                const PaperLookup fromText = lookUpPaper(text, model, paper, expand, before),
                                  builtIn = LoadPaperDb("", model, paper, expand, before);
                EXPECT_EQ(builtIn.values, fromText.values) << model << " " << paper << expand;
                EXPECT_EQ(builtIn.fatal, fromText.fatal) << model << " " << paper << expand;
            }
    std::array<double, 12> prev{};
    prev[9] = 7;
    r = lookUpPaper("!HP7585:NORMAL\n$A4\n1 2 3\n!end\n", 8194, 0, 0, prev);
    EXPECT_EQ(r.values[2], 3);
    EXPECT_EQ(r.values[9], 7);  // a short record keeps the earlier numbers
    EXPECT_EQ(lookUpPaper("!HP7585 NORMAL\n", 8194, 0, 0, prev).fatal,
              "SYSTEM:plotter paper data base file desttroyed !!!");
    EXPECT_EQ(LoadPaperDb("/nonexistent/folder", 8194, 0, 0, prev).fatal,
              "セットアップ失敗!，プロッタＤＢを書き込めません");
}

// Without a settings folder the interpreter takes the built-in records as a freshly built file
// holds them, and writes no file anywhere, not even in the folder it runs in.
TEST(PaperDb, NoFolderTakesTheBuiltInRecordsAndWritesNothing) {
    QTemporaryDir dir, cwd;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(cwd.path()));
    const std::vector<std::vector<std::string>> cases = {{"-PT", "HP7585", "-PP", "A1"},
                                                         {"-PT", "HP7475", "-PP", "A3"},
                                                         {"-PT", "HP7550", "-PP", "A4"}};
    for (const auto& words : cases) {
        ScriptedHost host;
        RecordingSink sink;
        Interpreter fromFile(host, sink, dir.path().toStdString()), builtIn(host, sink, "");
        fromFile.runString("", words);
        builtIn.runString("", words);
        EXPECT_EQ(builtIn.clipXMin(), fromFile.clipXMin()) << words[1];
        EXPECT_EQ(builtIn.clipXMax(), fromFile.clipXMax()) << words[1];
        EXPECT_EQ(builtIn.clipYMin(), fromFile.clipYMin()) << words[1];
        EXPECT_EQ(builtIn.clipYMax(), fromFile.clipYMax()) << words[1];
    }
    EXPECT_TRUE(
        QDir(cwd.path())
            .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    QDir::setCurrent(before);
}

// ---- clipping and lines

TEST(Clipping, LinesAgainstAWindow) {
    struct C {
        double x1, y1, x2, y2;
        int ok;
        double rx1, ry1, rx2, ry2;
    } cases[] = {
        {-10, 5, 20, 5, 1, 0, 5, 10, 5},    // horizontal, both ends cut
        {5, -5, 5, 15, 1, 5, 0, 5, 10},     // vertical
        {0, 10, 10, 10, 1, 0, 10, 10, 10},  // on the border: inside
        {-5, -5, 15, 15, 1, 0, 0, 10, 10},  // diagonal
        {11, 0, 20, 5, 0, 11, 0, 20, 5},    // outside
        {-5, 8, 3, 16, 0, -5, 8, 3, 16},    // misses the corner
    };
    for (auto c : cases) {
        double a = c.x1, b = c.y1, d = c.x2, e = c.y2;
        EXPECT_EQ(Interpreter::clipLine(a, b, d, e, 0, 0, 10, 10), c.ok);
        EXPECT_DOUBLE_EQ(a, c.rx1);
        EXPECT_DOUBLE_EQ(b, c.ry1);
        EXPECT_DOUBLE_EQ(d, c.rx2);
        EXPECT_DOUBLE_EQ(e, c.ry2);
    }
}

TEST_F(PlotFixture, LinesAreClippedToHardClipAndInputWindow) {
    run("PU0,0;PD20000,0;");
    ASSERT_EQ(sink.segs.size(), 1u);
    EXPECT_EQ(sink.lines()[0], dev(0, 0) + "-" + dev(16240, 0) + " p1 w1");
    sink.segs.clear();
    run("IW0,0,100,100;PU-50,50;PD150,50;");
    EXPECT_EQ(sink.lines(), std::vector<std::string>{dev(0, 50) + "-" + dev(100, 50) + " p1 w1"});
    sink.segs.clear();
    run("SP0;PU0,0;PD100,0;");
    EXPECT_TRUE(sink.segs.empty());  // no pen selected
}

// A line whose two ends lie within the hard-clip area is drawn between their device pixels at
// once; an input window as large as that area sends every line through the clipping road
// instead, which must draw the same, at the edges, under a mirrored scaling, rotated and dashed.
TEST_F(PlotFixture, LinesWithinTheHardClipAreaDrawAsClippedLinesDo) {
    const char* plots[] = {
        "PU0,0;PD16240,0,16240,11320,-16240,11320,-16240,-11320,16240,-11320;",
        "PU16239,100;PD16241,100,16240,-11321,0,11321,0,0;PR10,0,0,10,-10,0,0,0;",
        "PA;PU16240.4,11319.6;PD-16240.5,-11320.4;PU-16240.6,0;PD0,0,16240.49,1;",
        "SC0,1000,1000,0;PU1,1;PD999,999,500,1200,500,500;PU;SC;",
        "IP0,0,4000,3000;SC0,3,0,7;PU1,1;PD2,5,0,0,3,7;",
        "LT2,1;PU-16000,0;PD16240,0,16300,200;LT;",
        "RO90;PU100,100;PD2000,100,2000,1500,-9000,-5000;RO270;PU300,300;PD500,600;",
        "PU100,100;AA100,11000,90;CI300;PU15000,0;CI2000;",
    };
    for (const char* p : plots) {
        sink.segs.clear();
        run(p);
        const std::vector<std::string> direct = sink.lines();
        sink.segs.clear();
        run(std::string("IW-16240,-11320,16240,11320;") + p);
        EXPECT_EQ(sink.lines(), direct) << p;
        EXPECT_GE(direct.size(), 3u) << p;
    }
}

TEST_F(PlotFixture, DashedLinesKeepTheirPhaseAcrossSegments) {
    // 4 mm pattern = 157 pixels at one pixel a plotter unit: type 2 is 78 down, 78 up.
    run("LT2,4,1;PU0,0;PD100,0,200,0;");
    ASSERT_EQ(sink.segs.size(), 2u);
    EXPECT_EQ(sink.lines()[0], dev(0, 0) + "-" + dev(77, 0) + " p1 w1");
    // The second line starts inside the pen-up element: the pattern carried over.
    EXPECT_GT(sink.segs[1].x1 - 16240, 150);
    EXPECT_EQ(sink.segs[1].x2 - 16240, 200);
    sink.segs.clear();
    run("LT2,4;LT;PU0,0;PD100,0;LT99;");
    EXPECT_EQ(sink.segs.size(), 1u);
    EXPECT_EQ(in->lineType(), 2);
    run("LT9;");
    EXPECT_EQ(host.warnings.back(), "LT:parameter value is not fit in range, line type error.");
}

TEST_F(PlotFixture, UserLineTypes) {
    run("UL1,50,50;");
    EXPECT_EQ(in->lineTypeEntry(1).count, 2);
    EXPECT_EQ(in->lineTypeEntry(-1).pct[1], 50);
    EXPECT_EQ(in->lineTypeEntry(2).count, 2);  // neighbours keep theirs
    std::string ul = "UL3";
    for (int i = 0; i < 25; ++i) ul += ",5";
    run(ul + ";");
    EXPECT_EQ(in->lineTypeEntry(3).count, 20);
    run("UL1,50,50;UL1;");
    EXPECT_EQ(in->lineTypeEntry(1).count, 2);
    EXPECT_EQ(in->lineTypeEntry(1).pct[0], 0);
    run("UL9,10;");
    EXPECT_EQ(host.warnings.back(), "UL:parameter value is not fit in range, index.");
}

TEST_F(PlotFixture, TicksAndZeroLengthLines) {
    run("PU0,0;PD;");
    EXPECT_EQ(sink.lines(), std::vector<std::string>{dev(0, 0) + "-" + dev(0, 0) + " p1 w1"});
    sink.segs.clear();
    run("IP0,0,10000,10000;TL;PU0,0;XT;");
    EXPECT_EQ(sink.lines(), std::vector<std::string>{dev(0, 50) + "-" + dev(0, -50) + " p1 w1"});
}

// ---- fills

TEST_F(PlotFixture, PolygonFillSolidHatchedAndWithHole) {
    run("PU0,0;PM0;PD100,0,100,100;PM2;FP;");
    ASSERT_FALSE(sink.segs.empty());
    for (auto& s : sink.segs) {
        EXPECT_EQ(s.y1, s.y2);                      // horizontal spans
        EXPECT_LE(s.x2 - 16240, 100);               // inside the triangle's box
        EXPECT_GE(s.x1 - 16240, s.y1 - 11320 - 1);  // right of the diagonal
    }
    sink.segs.clear();
    // A square with a square hole: the middle row has two spans.
    run("PU0,0;PM0;PD100,0,100,100,0,100,0,0;PM1;PU25,25;PD75,25,75,75,25,75,25,25;PM2;FP;");
    int middle = 0;
    for (auto& s : sink.segs)
        if (s.y1 == 11320 + 50) ++middle;
    EXPECT_EQ(middle, 2);
    sink.segs.clear();
    run("PU0,0;PM0;PD100,0,100,100,0,100,0,0;PM2;FT3,10,0;FP;EP;");
    int hatches = 0, edges = 0;
    for (auto& s : sink.segs) (s.y1 == s.y2 && s.x1 != s.x2) ? ++hatches : ++edges;
    EXPECT_GE(hatches, 9);
    EXPECT_GE(edges, 2);
    sink.segs.clear();
    run("IW0,0,50,50;PU0,0;RA100,100;");  // solid columns clipped to the input window
    int columns = 0;
    for (auto& s : sink.segs)
        if (s.x1 == s.x2 && s.y1 != s.y2) {
            ++columns;
            EXPECT_LE(s.x1, 16240 + 50);
            EXPECT_LE(std::max(s.y1, s.y2), 11320 + 50);
        }
    EXPECT_GE(columns, 50);
    sink.segs.clear();
    run("BP;FT10,50;PU0,0;RA100,100;");  // shaded: the columns in the pen's colour at 50 %
    ASSERT_GT(sink.segs.size(), 100u);
    EXPECT_EQ(sink.segs[0].colour, (Rgb{0, 0, 0}));
    EXPECT_EQ(sink.segs.back().colour, (Rgb{127, 127, 127}));
}

TEST_F(PlotFixture, FillTypesAndHatchDefaults) {
    run("FT3;");
    EXPECT_EQ(in->fillType(), 2);
    run("FT3,100,45;");
    EXPECT_DOUBLE_EQ(in->hatchSpacing(2), 100);
    EXPECT_DOUBLE_EQ(in->hatchAngle(2), 45);
    run("FT5;");  // HP-GL run: type 5 is index 6
    EXPECT_EQ(in->fillType(), 6);
    run("BP;FT5;");
    EXPECT_EQ(host.warnings.back(), "FT:parameter value is not fit in range, type.");
    sink.segs.clear();
    run("FT4,50;PU0,0;RA500,500;");
    int horiz = 0, vert = 0;
    for (auto& s : sink.segs) {
        if (s.y1 == s.y2) ++horiz;
        if (s.x1 == s.x2) ++vert;
    }
    EXPECT_GE(horiz, 10);
    EXPECT_GE(vert, 10);
    run("PT7;");
    EXPECT_EQ(host.warnings.back(), "PT:parameter value is not fit in range.");
}

TEST_F(PlotFixture, PolygonTableOverflowWarnsOncePerPolygon) {
    std::string plot = "PU0,0;PM0;PD";
    for (int i = 0; i < 1500; ++i)
        plot += std::to_string(i % 2 ? 10 : 0) + "," + std::to_string(i) + ",";
    plot += "0,0;PM2;FP;";
    run(plot);
    EXPECT_EQ(host.warnings, std::vector<std::string>{"PD:, overflow polygon table."});
    EXPECT_EQ(in->polygonVertexCount(), 1000);
}

// ---- labels

TEST_F(PlotFixture, LabelsAdvanceAndBuffer) {
    const double cell = 3 * 39.3701 * 96 / 64;  // 3 mm characters in a 96-unit cell
    run("SI0.3,0.4;PU0,0;LBABC" + ETX);
    EXPECT_FALSE(sink.segs.empty());
    EXPECT_NEAR(in->penPlotterX(), 3 * cell, 1e-6);
    run("SI0.3,0.4;PU0,0;DT*,0;LBABC*");
    EXPECT_NEAR(in->penPlotterX(), 4 * cell, 1e-6);
    sink.segs.clear();
    run("PU0,0;LB" + ETX);
    EXPECT_TRUE(sink.segs.empty());
    EXPECT_TRUE(in->pageDrawn());
    run("BLXYZ" + ETX);
    EXPECT_TRUE(sink.segs.empty());
    EXPECT_EQ(in->labelBuffer(), "XYZ");
    run("BLXYZ" + ETX + "PB;");
    EXPECT_FALSE(sink.segs.empty());
    sink.segs.clear();
    run("SI0.3,0.4;PU0,0;LB\xe3\x81\x82" + ETX);  // bytes of 128 and above: advance, no ink
    EXPECT_TRUE(sink.segs.empty());
    EXPECT_NEAR(in->penPlotterX(), 3 * cell, 1e-6);
}

TEST_F(PlotFixture, LabelLineFeedsAndOrigins) {
    const double cell = 3 * 39.3701 * 96 / 64;
    run("SI0.3,0.4;PU0,0;LBAB\nC" + ETX);  // line feed without return: continue below
    EXPECT_NEAR(in->penPlotterX(), 3 * cell, 1e-6);
    EXPECT_NEAR(in->penPlotterY(), -128 * 4 * 39.3701 / 64, 1e-6);
    run("SI0.3,0.4;PU0,0;LBAB\r\nC" + ETX);
    EXPECT_NEAR(in->penPlotterX(), cell, 1e-6);
    run("SI0.3,0.4;PU0,0;LO5;LBAB\x08_" + ETX);  // centred; the back-step has no width
    EXPECT_NEAR(in->penPlotterX(), cell * 0.5, 1e-6);
    run("LO10;");
    EXPECT_EQ(host.warnings.back(), "LO:parameter value is not fit in range.");
    run("DI0,1;");
    EXPECT_NEAR(in->labelAngle(), 90, 1e-6);
    run("IP0,0,2000,1000;DR1,1;");
    EXPECT_NEAR(in->labelAngle(), 26.565, 1e-3);
    run("SI200,1;");
    EXPECT_NEAR(in->sizeRecord(0).w, 1279.999, 1e-9);
    run("SD1,0,3,10,4,12;");  // absolute: the advance 2.54 mm, the height 12 points
    EXPECT_EQ(in->sizeRecord(0).kind, 0);
    EXPECT_NEAR(in->sizeRecord(0).w * 1.5, 2.54, 1e-12);
    EXPECT_NEAR(in->sizeRecord(0).h, 12 * 25.4 / 72, 1e-12);
    run("DL65,-128,0,0,10,10,20,0;");
    ASSERT_EQ(in->downloaded(65).size(), 3u);
    EXPECT_EQ(in->downloaded(65)[0].flag, 1);
    EXPECT_EQ(in->downloaded(65)[2].flag, 2);
}

// A label's strokes are the lines between its glyphs' points, as PU and PD draw them between
// the same plotter units, also where the label crosses the hard-clip edge or an input window.
// (Characters 100 plotter units a glyph unit: P1 to P2 is 6400 units, the size 100 % of it.)
TEST_F(PlotFixture, LabelStrokesAreTheLinesBetweenTheirPoints) {
    struct Case {
        const char* what;
        int x, y;
        std::string window;
    };
    const Case cases[] = {
        {"inside", -5000, 0, ""},
        {"across the right edge", 16240 - 12000, 0, ""},
        {"across the top edge", 0, 11320 - 5000, ""},
        {"outside", 17000, 0, ""},
        {"across an input window", 0, 0, "IW1000,-2000,12000,3000;"},
    };
    const std::string text = "AB8";
    for (const Case& c : cases) {
        const std::string head = "IP0,0,6400,6400;" + c.window + "PU" + std::to_string(c.x) + "," +
                                 std::to_string(c.y) + ";";
        sink.segs.clear();
        run(head + "SR100,100;LB" + text + ETX);
        const std::vector<std::string> label = sink.lines();
        // The same strokes, from the pen at the lower left of each cell (label origin 1).
        std::string strokes = head;
        for (size_t i = 0; i < text.size(); ++i) {
            const int px = c.x + int(i) * 9600, py = c.y;
            for (const GlyphPoint& p : strokeGlyph(text[i])) {
                if (p.flag == 3) break;
                strokes += std::string(p.flag == 1 ? "PU" : "PD") + std::to_string(px + p.x * 100) +
                           "," + std::to_string(py + (p.y - 32) * 100) + ";";
                if (p.flag == 2) break;
            }
        }
        sink.segs.clear();
        run(strokes);
        EXPECT_EQ(label, sink.lines()) << c.what;
        EXPECT_EQ(label.empty(), std::string(c.what) == "outside") << c.what;
    }
}

TEST_F(PlotFixture, UserDefinedCharacterTable) {
    auto entry = [&](int i) {
        auto e = in->GetUserCharTable()[i];
        return std::vector<int>{e.x, e.y, e.flag};
    };
    run("UC;");
    EXPECT_EQ(entry(0), (std::vector<int>{0, 0, 3}));
    run("UC99,4,0,0,8,-99;");
    EXPECT_EQ(entry(1), (std::vector<int>{64, 32, 0}));
    EXPECT_EQ(entry(2), (std::vector<int>{64, 96, 2}));
    run("UC2,3,-99,1,1;");
    EXPECT_EQ(entry(1), (std::vector<int>{32, 56, 1}));
    EXPECT_EQ(entry(2), (std::vector<int>{48, 64, 3}));
    run("UC0.3,0.3,0.5;");  // the dangling x is not stored
    EXPECT_EQ(entry(1)[0], 4);
    EXPECT_EQ(entry(1)[2], 3);
    run("UC1,100;");
    EXPECT_EQ(host.warnings.back(), "UC:parameter value is not fit in range, y value.");
    std::string tooMany = "UC99";
    for (int i = 0; i < 20; ++i) tooMany += ",1,1";
    EXPECT_THROW(run(tooMany + ";"), PlotFatal);
    EXPECT_EQ(host.fatals.back(), "SYSTEM ERROR: , over ucFont table.");
}

TEST(StrokeFont, GivenGlyphsAndLimits) {
    const auto& a = strokeGlyph('A');
    ASSERT_EQ(a.size(), 8u);
    EXPECT_EQ(a[6].flag, 1);
    EXPECT_EQ(a[7].x, 0);
    EXPECT_EQ(a[7].flag, 2);
    EXPECT_EQ(strokeGlyph('g').size(), 12u);
    for (int c = 0; c < 128; ++c) {
        const auto& g = strokeGlyph(c);
        EXPECT_LE(g.size(), 18u) << c;
        EXPECT_TRUE(g[0].flag == 1 || (g.size() == 1 && g[0].flag == 3)) << c;
        for (auto& p : g) {
            EXPECT_GE(p.x, 0);
            EXPECT_LE(p.x, 64);
            EXPECT_GE(p.y, 0);
            EXPECT_LE(p.y, 104);
        }
        EXPECT_TRUE(g.back().flag & 2) << c;
        if (c >= 1 && c < 32) {
            EXPECT_GT(g.size(), 1u) << c;
        }
    }
    EXPECT_EQ(strokeGlyph(' ').size(), 1u);
    EXPECT_EQ(strokeGlyph(-3).size(), 1u);
}

// ---- arcs

TEST_F(PlotFixture, ArcsCirclesAndWedges) {
    run("PA100,0;PD;AA0,0,90;");  // PD without coordinates: a zero-length line first
    ASSERT_EQ(sink.segs.size(), 19u);
    EXPECT_EQ(sink.segs[0].x1, sink.segs[0].x2);
    EXPECT_EQ(sink.segs.back().x2, 16240);
    EXPECT_EQ(sink.segs.back().y2, 11320 + 100);
    EXPECT_DOUBLE_EQ(in->penUserX(), std::cos(90 * 0.017453292519943334) * 100);
    sink.segs.clear();
    run("PU100,0;AA0,0,90;");
    EXPECT_TRUE(sink.segs.empty());
    EXPECT_NEAR(in->penUserY(), 100, 1e-9);
    sink.segs.clear();
    run("PA100,0;PD;CT1;AA0,0,90,2;");
    EXPECT_EQ(sink.segs.size(), 1u + 8u);  // acos(0.98) = 11.48 degrees a step
    sink.segs.clear();
    run("PU0,0;CI100;");
    EXPECT_EQ(sink.segs.size(), 72u);
    EXPECT_EQ(sink.lines()[0].substr(0, 12), dev(100, 0) + "-");
    EXPECT_FALSE(in->penUserX() != 0);
    sink.segs.clear();
    run("PU0,0;EW100,0,0;");
    EXPECT_EQ(sink.segs.size(), 3u);  // radius, a 0-degree arc piece, radius back
    sink.segs.clear();
    run("PU0,0;PD;AT50,50,100,0;");
    EXPECT_GT(sink.segs.size(), 10u);
    EXPECT_NEAR(in->penUserX(), 100, 1e-9);
    sink.segs.clear();
    run("PU0,0;PD;AT50,0,100,0;");  // collinear: two straight lines after PD's dot
    EXPECT_EQ(sink.segs.size(), 3u);
    sink.segs.clear();
    run("PU0,0;ER-50,-50;");
    EXPECT_EQ(sink.segs.size(), 4u);
    EXPECT_DOUBLE_EQ(in->penUserX(), 0);
    run("AA0,0;");
    EXPECT_EQ(host.warnings.back(), "AA:number of parameter error, missing X,Y, or arc angle.");
}

// Arcs that start alike and step alike, drawn one after another in any order, each longer or
// shorter than the one before, and finer than the steps a plan's arcs take, give each the lines
// that it gives drawn first in a run of its own.
TEST_F(PlotFixture, ArcsThatStepAlikeDrawAsEachDoesAlone) {
    const std::vector<std::string> arcs = {"AA0,0,90;",     "AA0,0,360;",      "AA0,0,45;",
                                           "AA0,0,-90;",    "AA0,0,180;",      "AA0,0,360,0.3;",
                                           "AA0,0,30,0.3;", "AA0,0,-200,0.3;", "AA0,0,359,0.3;"};
    auto lines = [&](Interpreter& with, RecordingSink& into, const std::string& arc) {
        into.segs.clear();
        with.runString("PU100,0;PD;" + arc, {"-CC", "ESC/P", "-PT", "HP7585", "-PP", "A1", "-COLOR",
                                             "-DW", "32481", "-DH", "22641"});
        return into.lines();
    };
    for (const std::string& arc : arcs) {
        RecordingSink alone{40000, 40000};
        Interpreter fresh(host, alone, dir.path().toStdString());
        const std::vector<std::string> expected = lines(fresh, alone, arc);
        EXPECT_GT(expected.size(), 2u) << arc;
        EXPECT_EQ(lines(*in, sink, arc), expected) << arc;
    }
}

// A pen list starts from the pen as the conversions stand when it comes: a command between two
// lists that changes them moves the start of the next line with them, as the pen moved there
// anew would have it.
TEST_F(PlotFixture, ALineStartsFromThePenAsTheConversionsStandNow) {
    const std::string head = "IP0,0,16000,16000;SC0,1000,0,1000;PU100,100;";
    for (const std::string change :
         {"SC0,2000,0,1000;", "SC;", "IP0,0,8000,-8000;", "RO90;", "IW200,150,800,800;", "DF;"}) {
        sink.segs.clear();
        run(head + change + "PD100,100,300,200,400,100;");
        const std::vector<std::string> lines = sink.lines();
        sink.segs.clear();
        run(head + change + "PU0,0;PU100,100;PD100,100,300,200,400,100;");  // moved anew
        EXPECT_EQ(lines, sink.lines()) << change;
        EXPECT_FALSE(lines.empty()) << change;
    }
}

// A dashed line's dashes lie along the walk of its pixels, in every direction and slope, with
// fixed and adaptive line types: each dash from the pixel its element starts on to the last
// pixel it takes.
TEST_F(PlotFixture, DashesFollowTheWalkOfTheLinesPixels) {
    // (Two lines in a row each, the second going on in the pattern where the first left it.)
    const std::vector<std::string> lines = {
        "PD611,137,0,300", "PD-91,-587,-200,0", "PD400,-400,0,0",   "PD0,600,-600,600",
        "PD7,1,8,-6",      "PD1,-1,2,-1",       "PD600,300,-1,299", "PD600,599,-3,-2"};
    const std::vector<std::string> types = {"LT2,1;", "LT4,1.3;", "LT-3,1;", "LT6,0.7;"};
    std::vector<std::string> dashes;
    for (const std::string& type : types)
        for (const std::string& line : lines) {
            sink.segs.clear();
            run(type + "PU0,0;" + line + ";");
            dashes.push_back(type + line);
            for (const std::string& l : sink.lines()) dashes.push_back(l);
        }
    const std::vector<std::string> expected = {
        "LT2,1;PD611,137,0,300",
        "16240,11320-16424,11361 p1 w1",
        "16610,11403-16794,11444 p1 w1",
        "16723,11491-16539,11540 p1 w1",
        "16353,11590-16240,11620 p1 w1",
        "LT2,1;PD-91,-587,-200,0",
        "16240,11320-16211,11136 p1 w1",
        "16183,10950-16154,10766 p1 w1",
        "16121,10885-16087,11069 p1 w1",
        "16052,11255-16040,11320 p1 w1",
        "LT2,1;PD400,-400,0,0",
        "16240,11320-16424,11136 p1 w1",
        "16610,10950-16640,10920 p1 w1",
        "16640,10920-16487,11073 p1 w1",
        "16301,11259-16240,11320 p1 w1",
        "LT2,1;PD0,600,-600,600",
        "16240,11320-16240,11504 p1 w1",
        "16240,11690-16240,11874 p1 w1",
        "16101,11920-15917,11920 p1 w1",
        "15731,11920-15640,11920 p1 w1",
        "LT2,1;PD7,1,8,-6",
        "16240,11320-16247,11321 p1 w1",
        "16247,11321-16248,11314 p1 w1",
        "LT2,1;PD1,-1,2,-1",
        "16240,11320-16241,11319 p1 w1",
        "16241,11319-16242,11319 p1 w1",
        "LT2,1;PD600,300,-1,299",
        "16240,11320-16424,11412 p1 w1",
        "16610,11505-16794,11597 p1 w1",
        "16701,11620-16517,11619 p1 w1",
        "16331,11619-16239,11619 p1 w1",
        "LT2,1;PD600,599,-3,-2",
        "16240,11320-16424,11504 p1 w1",
        "16610,11689-16794,11873 p1 w1",
        "16701,11780-16517,11597 p1 w1",
        "16331,11412-16237,11318 p1 w1",
        "LT4,1.3;PD611,137,0,300",
        "16240,11320-16625,11406 p1 w1",
        "16674,11417-16674,11417 p1 w1",
        "16722,11428-16851,11457 p1 w1",
        "16851,11457-16596,11525 p1 w1",
        "16547,11538-16547,11538 p1 w1",
        "16499,11551-16240,11620 p1 w1",
        "LT4,1.3;PD-91,-587,-200,0",
        "16240,11320-16180,10935 p1 w1",
        "16173,10886-16173,10886 p1 w1",
        "16165,10838-16149,10733 p1 w1",
        "16149,10733-16097,11012 p1 w1",
        "16088,11061-16088,11061 p1 w1",
        "16079,11109-16040,11320 p1 w1",
        "LT4,1.3;PD400,-400,0,0",
        "16240,11320-16625,10935 p1 w1",
        "16607,10953-16607,10953 p1 w1",
        "16559,11001-16240,11320 p1 w1",
        "LT4,1.3;PD0,600,-600,600",
        "16240,11320-16240,11705 p1 w1",
        "16240,11754-16240,11754 p1 w1",
        "16240,11802-16240,11920 p1 w1",
        "16240,11920-15974,11920 p1 w1",
        "15925,11920-15925,11920 p1 w1",
        "15877,11920-15640,11920 p1 w1",
        "LT4,1.3;PD7,1,8,-6",
        "16240,11320-16247,11321 p1 w1",
        "16247,11321-16248,11314 p1 w1",
        "LT4,1.3;PD1,-1,2,-1",
        "16240,11320-16241,11319 p1 w1",
        "16241,11319-16242,11319 p1 w1",
        "LT4,1.3;PD600,300,-1,299",
        "16240,11320-16625,11513 p1 w1",
        "16674,11537-16674,11537 p1 w1",
        "16722,11561-16840,11620 p1 w1",
        "16840,11620-16574,11620 p1 w1",
        "16525,11619-16525,11619 p1 w1",
        "16477,11619-16239,11619 p1 w1",
        "LT4,1.3;PD600,599,-3,-2",
        "16240,11320-16625,11704 p1 w1",
        "16674,11753-16674,11753 p1 w1",
        "16722,11801-16840,11919 p1 w1",
        "16840,11919-16574,11654 p1 w1",
        "16525,11605-16525,11605 p1 w1",
        "16477,11557-16237,11318 p1 w1",
        "LT-3,1;PD611,137,0,300",
        "16240,11320-16349,11344 p1 w1",
        "16444,11366-16663,11415 p1 w1",
        "16758,11436-16851,11457 p1 w1",
        "16851,11457-16741,11486 p1 w1",
        "16645,11512-16424,11571 p1 w1",
        "16328,11597-16240,11620 p1 w1",
        "LT-3,1;PD-91,-587,-200,0",
        "16240,11320-16224,11217 p1 w1",
        "16210,11127-16178,10920 p1 w1",
        "16164,10830-16149,10733 p1 w1",
        "16149,10733-16130,10836 p1 w1",
        "16113,10927-16075,11134 p1 w1",
        "16058,11225-16040,11320 p1 w1",
        "LT-3,1;PD400,-400,0,0",
        "16240,11320-16338,11222 p1 w1",
        "16424,11136-16621,10939 p1 w1",
        "16640,10920-16542,11018 p1 w1",
        "16456,11104-16259,11301 p1 w1",
        "LT-3,1;PD0,600,-600,600",
        "16240,11320-16240,11424 p1 w1",
        "16240,11515-16240,11724 p1 w1",
        "16240,11815-16240,11920 p1 w1",
        "16240,11920-16136,11920 p1 w1",
        "16045,11920-15836,11920 p1 w1",
        "15745,11920-15640,11920 p1 w1",
        "LT-3,1;PD7,1,8,-6",
        "16240,11320-16241,11320 p1 w1",
        "16244,11321-16247,11321 p1 w1",
        "16247,11321-16247,11320 p1 w1",
        "16248,11317-16248,11314 p1 w1",
        "LT-3,1;PD1,-1,2,-1",
        "16240,11320-16240,11320 p1 w1",
        "16241,11319-16241,11319 p1 w1",
        "LT-3,1;PD600,300,-1,299",
        "16240,11320-16356,11378 p1 w1",
        "16458,11429-16691,11546 p1 w1",
        "16793,11597-16840,11620 p1 w1",
        "16840,11620-16736,11620 p1 w1",
        "16645,11620-16436,11619 p1 w1",
        "16345,11619-16239,11619 p1 w1",
        "LT-3,1;PD600,599,-3,-2",
        "16240,11320-16387,11467 p1 w1",
        "16515,11595-16810,11889 p1 w1",
        "16840,11919-16692,11771 p1 w1",
        "16563,11643-16266,11347 p1 w1",
        "LT6,0.7;PD611,137,0,300",
        "16240,11320-16369,11349 p1 w1",
        "16396,11355-16421,11361 p1 w1",
        "16448,11367-16473,11372 p1 w1",
        "16500,11378-16629,11407 p1 w1",
        "16656,11413-16681,11419 p1 w1",
        "16708,11425-16733,11431 p1 w1",
        "16760,11437-16851,11457 p1 w1",
        "16851,11457-16814,11467 p1 w1",
        "16787,11474-16762,11481 p1 w1",
        "16735,11488-16710,11495 p1 w1",
        "16683,11502-16554,11536 p1 w1",
        "16527,11543-16502,11550 p1 w1",
        "16475,11557-16450,11564 p1 w1",
        "16423,11571-16294,11606 p1 w1",
        "16267,11613-16242,11619 p1 w1",
        "LT6,0.7;PD-91,-587,-200,0",
        "16240,11320-16220,11191 p1 w1",
        "16216,11164-16212,11139 p1 w1",
        "16208,11112-16204,11087 p1 w1",
        "16200,11060-16180,10931 p1 w1",
        "16176,10904-16172,10879 p1 w1",
        "16167,10852-16164,10827 p1 w1",
        "16159,10800-16149,10733 p1 w1",
        "16149,10733-16138,10794 p1 w1",
        "16133,10821-16128,10846 p1 w1",
        "16123,10873-16118,10898 p1 w1",
        "16113,10925-16089,11054 p1 w1",
        "16084,11081-16080,11106 p1 w1",
        "16075,11133-16070,11158 p1 w1",
        "16065,11185-16041,11314 p1 w1",
        "LT6,0.7;PD400,-400,0,0",
        "16240,11320-16369,11191 p1 w1",
        "16396,11164-16421,11139 p1 w1",
        "16448,11112-16473,11087 p1 w1",
        "16500,11060-16629,10931 p1 w1",
        "16625,10935-16600,10960 p1 w1",
        "16573,10987-16548,11012 p1 w1",
        "16521,11039-16392,11168 p1 w1",
        "16365,11195-16340,11220 p1 w1",
        "16313,11247-16288,11272 p1 w1",
        "16261,11299-16240,11320 p1 w1",
        "LT6,0.7;PD0,600,-600,600",
        "16240,11320-16240,11449 p1 w1",
        "16240,11476-16240,11501 p1 w1",
        "16240,11528-16240,11553 p1 w1",
        "16240,11580-16240,11709 p1 w1",
        "16240,11736-16240,11761 p1 w1",
        "16240,11788-16240,11813 p1 w1",
        "16240,11840-16240,11920 p1 w1",
        "16240,11920-16192,11920 p1 w1",
        "16165,11920-16140,11920 p1 w1",
        "16113,11920-16088,11920 p1 w1",
        "16061,11920-15932,11920 p1 w1",
        "15905,11920-15880,11920 p1 w1",
        "15853,11920-15828,11920 p1 w1",
        "15801,11920-15672,11920 p1 w1",
        "15645,11920-15640,11920 p1 w1",
        "LT6,0.7;PD7,1,8,-6",
        "16240,11320-16247,11321 p1 w1",
        "16247,11321-16248,11314 p1 w1",
        "LT6,0.7;PD1,-1,2,-1",
        "16240,11320-16241,11319 p1 w1",
        "16241,11319-16242,11319 p1 w1",
        "LT6,0.7;PD600,300,-1,299",
        "16240,11320-16369,11385 p1 w1",
        "16396,11398-16421,11411 p1 w1",
        "16448,11424-16473,11437 p1 w1",
        "16500,11450-16629,11515 p1 w1",
        "16656,11528-16681,11541 p1 w1",
        "16708,11554-16733,11567 p1 w1",
        "16760,11580-16840,11620 p1 w1",
        "16840,11620-16792,11620 p1 w1",
        "16765,11620-16740,11620 p1 w1",
        "16713,11620-16688,11620 p1 w1",
        "16661,11620-16532,11619 p1 w1",
        "16505,11619-16480,11619 p1 w1",
        "16453,11619-16428,11619 p1 w1",
        "16401,11619-16272,11619 p1 w1",
        "16245,11619-16239,11619 p1 w1",
        "LT6,0.7;PD600,599,-3,-2",
        "16240,11320-16369,11449 p1 w1",
        "16396,11476-16421,11501 p1 w1",
        "16448,11528-16473,11553 p1 w1",
        "16500,11580-16629,11708 p1 w1",
        "16656,11735-16681,11760 p1 w1",
        "16708,11787-16733,11812 p1 w1",
        "16760,11839-16840,11919 p1 w1",
        "16840,11919-16792,11871 p1 w1",
        "16765,11844-16740,11819 p1 w1",
        "16713,11792-16688,11768 p1 w1",
        "16661,11741-16532,11612 p1 w1",
        "16505,11585-16480,11560 p1 w1",
        "16453,11533-16428,11508 p1 w1",
        "16401,11481-16272,11353 p1 w1",
        "16245,11326-16237,11318 p1 w1",
    };
    EXPECT_EQ(dashes, expected);
}

TEST_F(PlotFixture, HugeSweepsAndTinyChordsStayBounded) {
    run("PU0,0;PD;CT1;AA5000,0,1e9,0.0001;");  // no exponent: "1e9" is 1, then E9
    sink.segs.clear();
    run("PU0,0;PD;AA0,1,99999999,0.5;CI16000,0.5;");
    EXPECT_LT(sink.segs.size(), 100000u);
}

TEST_F(PlotFixture, RotationPathsAndCrossHatchAngles) {
    // RO90 turns counterclockwise: (x, y) becomes (Rx - y, x) with Rx the raw hard-clip x
    // maximum (16240).
    run("RO90;PU0,0;PD100,0;");
    ASSERT_EQ(sink.segs.size(), 1u);
    EXPECT_EQ(sink.lines()[0], dev(16240, 0) + "-" + dev(16240, 100) + " p1 w1");
    run("SI0.3,0.4;DV1;PU0,0;LBAB" + ETX);  // text path 1 runs downward
    EXPECT_NEAR(in->penPlotterX(), 0, 1e-9);
    EXPECT_NEAR(in->penPlotterY(), -2 * 128 * 4 * 39.3701 / 64, 1e-6);
    sink.segs.clear();
    run("FT4,100,45;PU0,0;RA1000,1000;");
    int rising = 0, falling = 0;
    for (auto& s : sink.segs) {
        int dx = s.x2 - s.x1, dy = s.y2 - s.y1;
        if (dx != 0 && dy != 0) (dx > 0) == (dy > 0) ? ++rising : ++falling;
    }
    EXPECT_GE(rising, 10);   // 45 degrees
    EXPECT_GE(falling, 10);  // and 135
}

TEST_F(PlotFixture, DenseHatchingCoversTheWholeRectangle) {
    // Spacing 10 over a height of 22000: 2200 hatch lines, each across the whole rectangle.
    run("IN;SP1;FT3,10,0;PU-16000,-11000;RA16000,11000;");
    int lowest = 1 << 30, highest = -(1 << 30), lines = 0;
    for (auto& s : sink.segs)
        if (s.y1 == s.y2 && std::abs(s.x2 - s.x1) > 30000) {
            ++lines;
            lowest = std::min(lowest, s.y1);
            highest = std::max(highest, s.y1);
        }
    EXPECT_GE(lines, 2199);
    EXPECT_LE(lowest - (-11000 + 11320), 10);
    EXPECT_LE((11000 + 11320) - highest, 10);
}

// ---- commands other programs write

// What plotter drivers write in every job is taken without a box: the miter limit up to the
// 32767 HP-GL/2 allows, a comment (whatever its text holds), the default palette; and the
// commands after each run.
TEST_F(PlotFixture, DriversCommandsNeedNoBox) {
    const char* plots[] = {
        "BP;IN;LA1,1,2,2;LA3,10;LA3,32767;SP1;PU0,0;PD100,0;",
        "BP;IN;CO\"made by a driver; PD9000,9000; SP2\";SP1;PU0,0;PD100,0;",
        "BP;IN;CO \"two\" CO;SP1;PU0,0;PD100,0;",
        "BP;IN;PC1,255,0,0;PC;SP1;PU0,0;PD100,0;",
    };
    for (const char* plot : plots) {
        SCOPED_TRACE(plot);
        host = ScriptedHost{};
        sink.segs.clear();
        run(plot);
        EXPECT_TRUE(host.warnings.empty()) << host.warnings.front();
        EXPECT_TRUE(host.commandErrors.empty()) << host.commandErrors.front();
        ASSERT_EQ(sink.lines(), std::vector<std::string>{dev(0, 0) + "-" + dev(100, 0) + " p1 w1"});
        EXPECT_EQ(sink.segs[0].colour, in->options().colours.pen[1]);  // PC; the options' colour
    }
    run("BP;IN;CO\"never ended");
    EXPECT_TRUE(host.commandErrors.empty());
}

// A font definition gives an absolute size: the height in points and the pitch as the advance,
// so 12 points at 10 characters an inch draws as SI of a 2.54 mm advance (a character 1.6933 mm
// wide) and 4.2333 mm high, whatever P1 and P2 are, in either set.
TEST_F(PlotFixture, FontDefinitionsGiveTheHeightInPointsAndThePitchAsTheAdvance) {
    const std::string text = "PU0,0;LBHILL" + ETX;
    run("IN;IP0,0,30000,20000;SI0.1693333333,0.4233333333;" + text);
    const std::vector<std::string> bySize = sink.lines();
    ASSERT_FALSE(bySize.empty());
    EXPECT_NEAR(in->penPlotterX(), 4 * 2.54 * 39.3701, 0.01);  // four advances
    for (const std::string font :
         {"SD1,21,2,0,3,10,4,12,5,0,6,0,7,52;", "AD3,10,4,12;SA;", "SD4,12;SR2,3;SD3,10;"}) {
        sink.segs.clear();
        run("IN;IP0,0,30000,20000;" + font + text);
        EXPECT_EQ(sink.lines(), bySize) << font;
    }
    run("IN;SD;");  // the default font: 9 characters an inch, 11.5 points
    EXPECT_EQ(in->sizeRecord(0).kind, 0);
    EXPECT_NEAR(in->sizeRecord(0).w * 1.5, 25.4 / 9, 1e-12);
    EXPECT_NEAR(in->sizeRecord(0).h, 11.5 * 25.4 / 72, 1e-12);
}

// BZ and BR draw cubic Bezier curves from the pen through their control points, in chords that
// keep within half a pixel of the curve (here a pixel is a plotter unit), BR's points relative
// to each curve's start; with the pen up they only move it; in polygon mode their chords join
// the polygon that FP fills.
TEST_F(PlotFixture, BezierCurvesRunThroughTheirControlPoints) {
    auto bezier = [](double t, double a, double b, double c, double d) {
        const double u = 1 - t;
        return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
    };
    const std::string curves = "PD;BZ0,4000,4000,4000,4000,0,4000,-4000,8000,-4000,8000,0;";
    const std::string relative = "PD;BR0,4000,4000,4000,4000,0,0,-4000,4000,-4000,4000,0;";
    for (const std::string& plot : {curves, relative}) {
        SCOPED_TRACE(plot);
        host = ScriptedHost{};
        sink.segs.clear();
        run("BP;IN;SP1;PU0,0;" + plot);
        EXPECT_TRUE(host.commandErrors.empty());
        EXPECT_DOUBLE_EQ(in->penUserX(), 8000);
        EXPECT_DOUBLE_EQ(in->penUserY(), 0);
        ASSERT_GT(sink.segs.size(), 100u);
        EXPECT_EQ(sink.lines()[1].substr(0, 12), dev(0, 0) + "-");
        EXPECT_EQ(sink.segs.back().x2 - 16240, 8000);
        // Every chord's end lies on the first curve or on the second, and each chord keeps
        // within a pixel of it.
        double worst = 0;
        for (size_t i = 1; i < sink.segs.size(); ++i) {
            const double x = sink.segs[i].x2 - 16240, y = sink.segs[i].y2 - 11320;
            const bool first = x <= 4000;
            double best = 1e9;
            for (int k = 0; k <= 4000; ++k) {
                const double t = k / 4000.0;
                const double bx =
                    first ? bezier(t, 0, 0, 4000, 4000) : bezier(t, 4000, 4000, 8000, 8000);
                const double by =
                    first ? bezier(t, 0, 4000, 4000, 0) : bezier(t, 0, -4000, -4000, 0);
                best = std::min(best, std::hypot(bx - x, by - y));
            }
            worst = std::max(worst, best);
        }
        EXPECT_LE(worst, 1.0);
    }
    sink.segs.clear();
    run("BP;IN;SP1;PU0,0;BZ0,4000,4000,4000,4000,0;");
    EXPECT_TRUE(sink.segs.empty());
    EXPECT_DOUBLE_EQ(in->penUserX(), 4000);
    sink.segs.clear();
    run("BP;IN;SP1;PU0,0;PM0;BR0,4000,4000,4000,4000,0;PD0,0;PM2;FT1;FP;");
    EXPECT_GT(sink.segs.size(), 1000u);  // the filled runs under the curve
}
