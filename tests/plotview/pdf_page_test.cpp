// The PDF page GARVINE writes directly against the page Qt's PDF writer paints for the same
// plot: the same drawing operators in the same order, and the same pixels where pdftoppm
// renders the two, on lines, pixels and fills at one-pixel and wide pens, in colours, at the
// sheet's edges and on a Brakmoor sheet.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <csignal>

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

#include "common/vb_error.h"
#include "plotview/interp/interpreter.h"
#include "plotview/raster/pdf_page.h"

using namespace garvine;

namespace {

struct QuietHost : PlotHost {
    void warning(const std::string&) override {}
    bool ShowCommandError(const std::string&) override { return false; }
    void fatal(const std::string&) override {}
};

struct App : ::testing::Test {
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "plotview_pdf_page_test";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
    }
    QTemporaryDir dir;
};

// Prints `plot` on an A4 page at `dpi` as GARVINE does, into `pdf`: through the painter of Qt's
// PDF writer, or written directly.
void print(const std::string& plot, const std::string& pens, int dpi, bool direct,
           const QString& pdf) {
    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(dpi);
    QuietHost host;
    QTemporaryDir settings;
    const std::vector<std::string> words{"-CC",    "ESC/P", "-PT", "HP7585",
                                         "-PP",    "A4",    "-RE", std::to_string(dpi),
                                         "-COLOR", "-PW",   pens};
    if (direct) {
        writePdfFile(QFile::encodeName(pdf).toStdString(),
                     PdfPage::Layout::of(writer.pageLayout(), dpi), "GARVINE 印刷", "",
                     [&](PdfPage& page) {
                         PainterSink sink(page, writer.height(), writer.width(), true, false);
                         Interpreter in(host, sink, settings.path().toStdString());
                         in.runString(plot, words);
                     });
    } else {
        QPainter painter(&writer);
        PainterSink sink(painter, writer.height(), writer.width(), true, false);
        Interpreter in(host, sink, settings.path().toStdString());
        in.runString(plot, words);
    }
}

// The page's drawing operators, one a line: its content streams inflated, without the lines
// that only save, restore or set the pen's and the fill's state.
std::string drawing(const QString& pdf) {
    std::ifstream f(QFile::encodeName(pdf).toStdString(), std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(f), {});
    static const std::regex state(
        R"(^(q|Q|q q|Q q|Q Q|/GSa gs|/CSp cs .* scn|.* SCN|.* w .* J .* j .* d)$)");
    std::string out;
    for (size_t at = bytes.find("stream\n"); at != std::string::npos;
         at = bytes.find("stream\n", at + 1)) {
        const size_t start = at + 7, end = bytes.find("endstream", start);
        if (end == std::string::npos || (at >= 3 && bytes.compare(at - 3, 3, "end") == 0)) continue;
        z_stream z{};
        if (inflateInit(&z) != Z_OK) continue;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + start));
        z.avail_in = uInt(end - start);
        std::string text;
        char buf[65536];
        int rc;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buf);
            z.avail_out = sizeof buf;
            rc = inflate(&z, Z_NO_FLUSH);
            text.append(buf, sizeof buf - z.avail_out);
        } while (rc == Z_OK);
        inflateEnd(&z);
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            if (!std::regex_match(line, state)) out += line + "\n";
    }
    return out;
}

// What pdftoppm draws of the page at `dpi`, as PPM bytes.
QByteArray rendered(const QString& pdf, int dpi) {
    QProcess p;
    p.start("pdftoppm", {"-r", QString::number(dpi), "-singlefile", pdf});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return p.readAllStandardOutput();
}

std::string thinRectangles() {
    std::string s = "IN;";
    for (int i = 0; i < 20; ++i) s += "RA2,0;RA20010,8;";
    return s;
}

std::string brakmoorSheet() {
    std::ifstream f(std::string(SUITE_TEST_DATA) + "/golden/output/house_a3.hpgl",
                    std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

}  // namespace

TEST_F(App, ADirectPageDrawsWhatThePaintersPdfDraws) {
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) GTEST_SKIP() << "poppler absent";
    const std::string sheet = brakmoorSheet();
    ASSERT_GT(sheet.size(), 1000u);
    const std::pair<const char*, std::string> plots[] = {
        {"lines and pens",
         "IN;SP1;PA-3000,-2000;PD-1000,-2000,-1000,0,-3000,-2000;SP2;PU0,0;"
         "PD0,0;PU100,100;PD2000,-300;SP4;PD2000,-300;CI500;LT2;PD-4000,3000;"},
        {"fills",
         "IN;SP1;PA-3000,-2000;PD-1000,-2000;FT1;RA2000,1500;SP4;PR500,0;RR1200,-700;"
         "FT10,30;PA-4000,1000;RA-2500,3000;SP2;PD-2000,3500;PD-2000,3500;"
         "SP3;FT1;PA0,0;PM0;PD2000,0,2000,2000,1000,600,0,2000;PM1;PU500,200;"
         "PD1500,200,1000,400;PM2;FP;"},
        {"the sheet's edges",
         "IN;SP1;PU-9000,-9000;PD9000,9000;PU-5430,-3850;PD6230,-3850,"
         "6230,4450,-5430,4450,-5430,-3850;FT1;PU6000,4000;RA7000,5000;"
         "SI1,1.5;PU5800,-3800;LBEDGE\x03"},
        {"thin rectangles", thinRectangles()},
        {"a Brakmoor sheet", sheet},
    };
    for (const auto& [name, plot] : plots)
        for (const char* pens : {"00000000", "99999999"}) {
            SCOPED_TRACE(std::string(name) + " pens " + pens);
            const QString painted = dir.filePath("painted.pdf"),
                          direct = dir.filePath("direct.pdf");
            print(plot, pens, 300, false, painted);
            print(plot, pens, 300, true, direct);
            const std::string ops = drawing(painted);
            EXPECT_GT(std::count(ops.begin(), ops.end(), '\n'), 10);
            EXPECT_EQ(drawing(direct), ops);
            for (int dpi : {72, 150}) {
                const QByteArray a = rendered(painted, dpi), b = rendered(direct, dpi);
                ASSERT_FALSE(a.isEmpty());
                EXPECT_TRUE(a == b) << "pixels differ at " << dpi << " dpi";
            }
        }
}

// The page's numbers as the painter's PDF writes them: nine digits in all, cut off.
TEST(PdfPage, WritesNumbersAsThePaintersPdfDoes) {
    const std::pair<double, const char*> cases[] = {{0.06, "0.060000000 "},
                                                    {-0.06, "-0.060000000 "},
                                                    {10.02, "10.0199999 "},
                                                    {2373.98, "2373.98000 "},
                                                    {1, "1 "},
                                                    {0, "0 "},
                                                    {26408, "26408 "},
                                                    {128 * 257 / 65535.0, "0.501960784 "}};
    for (const auto& [v, text] : cases) {
        std::string out;
        PdfPage::putReal(out, v);
        EXPECT_EQ(out, text) << v;
    }
}

// A page is written beside its file and replaces it only once it is whole: a page that cannot
// be written, one abandoned (a cancelled or a killed print) and a place that is no plain file
// leave what was there as it was.
TEST_F(App, APageReplacesItsFileOnlyWhenItIsWhole) {
    const std::string path = dir.filePath("page.pdf").toStdString();
    std::ofstream(path, std::ios::binary) << "the old page";
    auto oldPage = [&] {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {}) == "the old page";
    };
    auto lines = [](PdfPage& page) {
        page.setPen({0, 0, 0}, 1);
        page.drawLines(std::vector<QLine>(100000, QLine(1, 2, 3000, 4000)));
    };
    struct Abandoned {};
    EXPECT_THROW(writePdfFile(path, {}, "", "",
                              [&](PdfPage& page) {
                                  lines(page);
                                  throw Abandoned{};
                              }),
                 Abandoned);
    EXPECT_TRUE(oldPage());
    EXPECT_THROW(writePdfFile(path, {}, "", "", lines, [] { throw Abandoned{}; }), Abandoned);
    EXPECT_TRUE(oldPage());
    EXPECT_THROW(writePdfFile(dir.filePath("none/page.pdf").toStdString(), {}, "", "", lines),
                 vb::VbError);
    if (QFile::exists("/dev/full")) {
        EXPECT_THROW(writePdfFile("/dev/full", {}, "", "", lines), vb::VbError);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"page.pdf"});
    // A print killed while its page is written leaves the old file whole; the next one clears
    // what the killed one left beside it.
    const pid_t child = fork();
    if (child == 0) {
        writePdfFile(path, {}, "", "", [&](PdfPage& page) {
            lines(page);
            lines(page);
            raise(SIGKILL);
        });
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(oldPage());
    writePdfFile(path, {}, "", "", lines);
    EXPECT_FALSE(oldPage());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"page.pdf"});
}
