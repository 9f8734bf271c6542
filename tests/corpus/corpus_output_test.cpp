// A corpus house (entered through the click road, with its generated elevation saved) on the
// output road: its standard plot read by hp2xx with no ignored command, its DXF read by ezdxf's
// strict reader with a clean audit, its SXF through the structural checker.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include <cstdlib>

#include "elevation/elevation_generation.h"
#include "output/output_fixture.h"
#include "output/record_picture.h"
#include "output/runs/dxf_export_run.h"
#include "output/runs/plot_run.h"
#include "output/sfc_checker.h"
#include "support/hp2xx_run.h"
#include "tools/common/house_corpus.h"

using namespace brak;
using namespace output_test;

namespace {

// A corpus house saved in the world's data folder with its elevation, as the elevation editor
// saves it. The world's program folder holds the registered fittings, as an installed program's
// does, so that the elevation carries its entrance door and registered doors; it is the
// elevation elevrender draws from the same house.
void saveCorpusHouse(World& w, const tools::CorpusHouse& h) {
    fs::copy_file(ELEVATION_TEST_PROGRAM "MUTGDAT.vtn", w.appDir + "MUTGDAT.vtn",
                  fs::copy_options::overwrite_existing);
    tools::BuilderServices svc;
    App app(svc.services());
    ASSERT_TRUE(tools::enterAndSaveCorpusHouse(app, w.appDir, w.dataDir, h));
    AppState work = app.s;
    PassEnd end = RituNew(app, work);
    if (end == PassEnd::Done) end = RituMake(app, work);
    ASSERT_EQ(end, PassEnd::Done);
    {
        AppState shown = app.s;
        shown.AppDir = ELEVATION_TEST_PROGRAM;
        PassEnd e = RituNew(app, shown);
        if (e == PassEnd::Done) e = RituMake(app, shown);
        ASSERT_EQ(e, PassEnd::Done);
        for (int f = 1; f <= kFaces; ++f)
            EXPECT_EQ(work.DrawElemNext(f), shown.DrawElemNext(f))
                << "face " << f << " on the output road lacks what the fittings library draws";
    }
    app.s.DrawElem = work.DrawElem;
    app.s.DrawElemNext = work.DrawElemNext;
    app.s.DwgParam = work.DwgParam;
    app.s.ReqCode = kReqSaveElevation;
    ASSERT_TRUE(ZumenSave(app));
    EXPECT_EQ(svc.messages.lines, std::vector<std::string>{});
    w.s.FileName = h.name();
}

std::string runTool(const QString& program, const QStringList& args, int& code) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(60000)) return "timed out";
    code = p.exitCode();
    return p.readAll().toStdString();
}

// C19 (T plan, two floors, module 1820) in CI; every corpus house with SUITE_CORPUS=all; C30
// alone with SUITE_README_PICTURES=<folder>, which writes the README's picture of its export.
std::vector<tools::CorpusHouse> outputHouses() {
    if (std::getenv("SUITE_README_PICTURES")) return {tools::corpusHouses()[29]};
    const char* all = std::getenv("SUITE_CORPUS");
    if (all && std::string(all) == "all") return tools::corpusHouses();
    return {tools::corpusHouses()[18]};
}

// The README's picture of the export: the records the export writes for floor 1 and face 1,
// drawn as the golden files' pictures are and cropped to the drawings.
void saveExportPicture(World& w, const QString& path) {
    static int argc = 1;
    static char name[] = "corpus_output";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
    Window win(w, kModeDxfStandard);
    win.place(1, 160, 180, 0, 3);
    win.place(6, 300, 180, 0, 3);
    AppState copy = win.ow->drawing;
    DxfDumWriter out;
    vb::Steps step(w.app.reporter());
    ASSERT_TRUE(standardExportRecords(w.app, copy, w.s.SheetLayout, {11, 3}, out, step));
    const QImage sheet = recordPicture(readStandardDxfDum(out.bytes()), 19500, 13600);
    QRect ink;
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            if ((sheet.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    const QImage cropped = sheet.copy(ink.adjusted(-8, -8, 8, 8));
    EXPECT_TRUE(
        cropped.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither).save(path, "PNG", 9))
        << path.toStdString();
}

// The whole output road of one house.
void roadOf(const tools::CorpusHouse& h) {
    World w;
    saveCorpusHouse(w, h);
    if (const char* pictures = std::getenv("SUITE_README_PICTURES"))
        saveExportPicture(w, QString::fromUtf8(pictures) + "/brakmoor-dxf-export.png");
    fs::create_directories(w.appDir + "DXF");
    {
        // The plot: floor 1 and elevation face 1 at 1/200 on an A3 sheet.
        Window win(w);
        win.place(1, 160, 180, 0, 3);
        win.place(6, 300, 180, 0, 3);
        PlotFileParams p;
        p.language = 2;
        p.stepFactor = 1;
        p.paperCode = 3;
        p.originCode = 1;
        p.planStyle = 11;
        const auto text = plotFileText(w.app, win.ow->drawing, w.s.SheetLayout, p, win.ow->glyphs);
        ASSERT_TRUE(text.has_value());
        const fs::path plt = w.tmp.path / "sheet.hpgl";
        std::ofstream(plt, std::ios::binary) << *text;
        if (!testing_support::hp2xxProgram().isEmpty()) {
            EXPECT_GT(testing_support::expectReadWhole(testing_support::runHp2xx(
                          QString::fromStdString(w.tmp.path.string()), "s.png", {"-m", "png"},
                          QString::fromStdString(plt.string()))),
                      400);
        }
    }
    for (int format : {1, 3}) {
        // The export: the same drawings as DXF, then as SXF.
        Window win(w, kModeDxfStandard);
        win.place(1, 160, 180, 0, 3);
        win.place(6, 300, 180, 0, 3);
        win.host.formatAnswer = {format, format == 1 ? 0 : 8};
        const std::string path = (w.tmp.path / (format == 1 ? "house.dxf" : "house.sfc")).string();
        win.host.pathAnswer = path;
        w.t.fakes.messages.answers = {vb::Answer::No};
        win.ow->Command1_Click();
        ASSERT_TRUE(fs::exists(path)) << format;
        if (format == 3) {
            const sfc_test::Check c = sfc_test::check(slurp(path), 19500, 13600);
            EXPECT_EQ(c.errors, std::vector<std::string>{});
            EXPECT_GT(c.features.size(), 200u);
            continue;
        }
        const QString python = QStandardPaths::findExecutable("python3", {"/usr/bin"});
        if (python.isEmpty()) continue;
        int code = -1;
        const std::string out =
            runTool(python,
                    {"-c",
                     "import sys\n"
                     "try:\n    import ezdxf\nexcept ImportError:\n    sys.exit(0)\n"
                     "doc = ezdxf.readfile(sys.argv[1])\n"
                     "a = doc.audit()\n"
                     "n = len(doc.modelspace())\n"
                     "print('entities', n)\n"
                     "sys.exit(1 if a.has_errors or a.has_fixes or n < 200 else 0)\n",
                     QString::fromStdString(path)},
                    code);
        EXPECT_EQ(code, 0) << out;
    }
}

}  // namespace

TEST(CorpusOutput, PlotDxfAndSxfOfCorpusHousesAreReadWhole) {
    for (const tools::CorpusHouse& h : outputHouses()) {
        SCOPED_TRACE(h.name());
        roadOf(h);
    }
}
