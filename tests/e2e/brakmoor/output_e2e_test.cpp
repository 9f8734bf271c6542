// The road of standard drawing output end to end: Brakmoor's output window offscreen, a floor
// plan and an elevation face placed on the sheet with clicks, the run to the printer device,
// then GARVINE started on the hand-off files and printing them to a PDF through its injected
// printer; the page has ink where the sheet has drawings, and the hand-off files are gone.
// The sample house of the test data goes the same road; with SUITE_README_PICTURES=<folder>
// that test also writes the pictures of the README there.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

#include <cstdlib>

#include "core/menu_states.h"
#include "core/view.h"
#include "output/output_fixture.h"
#include "output/runs/sheet_layout.h"
#include "output/ui/form_plot.h"
#include "output/ui/form_plsub.h"
#include "plotview/ui/garvine_app.h"
#include "plotview/ui/pen_width_dialog.h"
#include "program_fixture.h"
#include "support/text_fit.h"

using e2e::chooseDrawing;
using e2e::clickSheet;
using e2e::Program;
using namespace brak;
namespace fs = std::filesystem;

namespace {

// Answers GARVINE's pen-width dialog with OK and any message box with its default button.
struct GarvineUser {
    QStringList boxes;
    QTimer timer;
    GarvineUser() {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (auto* d = qobject_cast<garvine::PenWidthDialog*>(w)) {
                QTest::mouseClick(d->findChild<QPushButton*>("ok"), Qt::LeftButton);
            } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
                boxes << box->text();
                if (QAbstractButton* b = box->defaultButton()) QTest::mouseClick(b, Qt::LeftButton);
            }
        });
        timer.start();
    }
};

bool readPgm(const std::string& path, int& w, int& h, std::string& pixels) {
    std::ifstream f(path, std::ios::binary);
    std::string magic;
    int maxv;
    if (!(f >> magic >> w >> h >> maxv) || magic != "P5") return false;
    f.get();
    pixels.resize(size_t(w) * h);
    return bool(f.read(pixels.data(), long(pixels.size())));
}

long darkPixels(const std::string& px, int w, int x0, int y0, int x1, int y1) {
    long dark = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) dark += (unsigned char)px[size_t(y) * w + x] < 160;
    return dark;
}

// Chooses list entry `index` of the drawing list with the arrow keys, as a user would.
// A plotter port that takes each write a few milliseconds later.
class SlowPort : public PlotterPort {
  public:
    explicit SlowPort(std::vector<std::string>& writes) : writes_(writes) {}
    int open(const SerialLine&) override { return 0; }
    void write(const std::string& bytes) override {
        writes_.push_back(bytes);
        const long long n = static_cast<long long>(bytes.size());
        QTimer::singleShot(3, [this, n] {
            if (onWritten) onWritten(n);
        });
    }
    void close(bool) override {}

  private:
    std::vector<std::string>& writes_;
};

// The house of the output tests saved as set HOUSE1, and the settings items 2 to 14.
void saveHouseWithSettings(Program& p, std::initializer_list<const char*> items) {
    p.app.s.FileName = "HOUSE1";
    p.app.s.EnvSetting(1) = p.dataDir;
    output_test::buildHouse(p.app.s);
    p.app.s.ReqCode = kReqSavePlan;
    ASSERT_TRUE(ZumenSave(p.app));
    output_test::buildElevation(p.app.s);
    p.app.s.ReqCode = kReqSaveElevation;
    ASSERT_TRUE(ZumenSave(p.app));
    emptyPlanTables(p.app.s);
    vb::TextWriter w;
    w.write({p.dataDir});
    for (const char* item : items) w.write({std::string(item)});
    vb::safeSave(p.appDir + "Muprset.isu", w.bytes());
    setChosenMenus(p.app);
    notifyMain(p.app);
}

// GARVINE run in the program folder on the hand-off files, printing A3 portrait into a PDF
// file in `out`; the page as grey pixels at 30 dots per inch.
struct PrintedPage {
    int w = 0, h = 0;
    std::string pixels;
    std::string pdf;
};
PrintedPage printWithGarvine(const std::string& appDir, const QTemporaryDir& out) {
    PrintedPage page;
    page.pdf = out.filePath("page.pdf").toStdString();
    garvine::GarvineEnvironment env;
    env.workFolder = appDir;
    env.settingsFolder = out.path().toStdString();
    env.choosePrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(page.pdf));
        printer.setPageSize(QPageSize(QPageSize::A3));  // lying, as GARVINE proposes it
        return true;
    };
    // GARVINE runs in the folder Brakmoor starts it in.
    fs::current_path(appDir);
    {
        GarvineUser user;
        EXPECT_EQ(garvine::runGarvine(env), 0);
        EXPECT_TRUE(user.boxes.isEmpty()) << user.boxes.join("\n").toStdString();
    }
    QProcess raster;
    const QString prefix = out.filePath("page");
    raster.start("pdftoppm",
                 {"-r", "30", "-gray", "-singlefile", QString::fromStdString(page.pdf), prefix});
    raster.waitForFinished(60000);
    EXPECT_TRUE(readPgm((prefix + ".pgm").toStdString(), page.w, page.h, page.pixels));
    return page;
}

}  // namespace

TEST(OutputRoad, TheSerialSendShowsItsProgressAndStopsOnItsCancelButton) {
    Program p(SUITE_RESOURCES_DIR);
    ASSERT_TRUE(p.window);
    saveHouseWithSettings(p, {"", "", "COM2", "HP-GL", "左下端", "0.1", "A3", "9600", "8", "なし",
                              "1", "なし", "1820"});
    p.choose("Pmenu11");
    auto* plot = p.window->findChild<ui::FormPlot*>();
    ASSERT_TRUE(plot);
    std::vector<std::string> writes;
    plot->portFactory = [&] { return std::make_unique<SlowPort>(writes); };
    chooseDrawing(plot->drawingList(), 0);
    clickSheet(plot, 160, 180);
    testing_support::expectTextFits(plot);
    // While the lines go out: the dialog shows the line and the progress, and its button is
    // the one control the user can reach.
    bool seen = false, mainDisabled = false;
    QString shownLine;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* sub = p.window->findChild<ui::FormPlsub*>();
        if (seen || !sub || !sub->isVisible() || writes.size() < 5) return;
        seen = true;
        mainDisabled = !p.window->isEnabled();
        shownLine = sub->lineLabel()->text();
        EXPECT_GT(sub->progressBar()->value(), 0);
        EXPECT_TRUE(sub->cancelButton()->isEnabled());
        testing_support::expectTextFits(sub);
        p.f.messages.answers.push_back(vb::Answer::Yes);
        QTest::mouseClick(sub->cancelButton(), Qt::LeftButton);
    });
    watch.start();
    p.f.messages.answers = {vb::Answer::Yes};
    QTest::mouseClick(plot->runButton(), Qt::LeftButton);
    watch.stop();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(mainDisabled);
    EXPECT_FALSE(shownLine.isEmpty());
    EXPECT_EQ(p.f.messages.shown.back().text, "用紙への出力を中止しますか？");
    EXPECT_GE(writes.size(), 5u);
    EXPECT_LT(writes.size(), 100u);  // the plot has several hundred lines
    EXPECT_FALSE(fs::exists(p.appDir + "PLOTOUT.GL"));
    EXPECT_FALSE(fs::exists(p.appDir + "PLOTOUT.TXT"));
    EXPECT_FALSE(p.window->findChild<ui::FormPlsub*>());
    EXPECT_TRUE(p.window->isEnabled());
}

TEST(OutputRoad, APlacedSheetIsPrintedByGarvineToAPdf) {
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) GTEST_SKIP() << "poppler absent";
    Program p(SUITE_RESOURCES_DIR);
    ASSERT_TRUE(p.window);
    // The set on disk, with the settings of a printer on A3.
    saveHouseWithSettings(p, {"", "", "COM1", "プリンタ", "中央", "0.1", "A3", "9600", "8", "なし",
                              "1", "なし", "1820"});
    drawingWindowState(p.app).programFolders = {GARVINE_DIR};

    p.choose("Pmenu11");  // 出力 › 用紙への出力 › 標準図面出力
    auto* plot = p.window->findChild<ui::FormPlot*>();
    ASSERT_TRUE(plot);
    EXPECT_EQ(p.app.s.EditMode, kModePlotStandard);
    EXPECT_FALSE(p.window->launcherPanel()->isVisible());
    EXPECT_EQ(plot->summary(0)->text(), QStringLiteral("プリンタ"));
    EXPECT_EQ(plot->summary(3)->text(), QStringLiteral("用紙  A3"));
    EXPECT_EQ(plot->drawingList()->itemText(0), QStringLiteral("平面1F"));
    EXPECT_EQ(plot->drawingList()->itemText(5), QStringLiteral("立面1面"));

    // The floor plan at 1/100 with its lower-left corner at (160, 180), then face 1.
    chooseDrawing(plot->drawingList(), 0);
    EXPECT_TRUE(plot->option(0)->isChecked());
    EXPECT_EQ(p.window->msg()->text(), QString());
    clickSheet(plot, 160, 180);
    EXPECT_EQ(p.window->msg()->text(), QStringLiteral("図面を配置して下さい。"));
    EXPECT_EQ(int(p.app.s.SheetLayout(1, kSheetPlaced)), 1);
    EXPECT_EQ(plot->drawingList()->itemText(0), QString());
    chooseDrawing(plot->drawingList(), 5);
    clickSheet(plot, 240, 180);
    EXPECT_EQ(int(p.app.s.SheetLayout(6, kSheetPlaced)), 1);
    QApplication::processEvents();

    // The run: the question answered Yes, then GARVINE is started in the program folder.
    p.f.messages.answers = {vb::Answer::Yes};
    QTest::mouseClick(plot->runButton(), Qt::LeftButton);
    EXPECT_EQ(p.f.messages.shown.back().title, "作図開始確認");
    ASSERT_EQ(p.f.processes.starts.size(), 1u);
    EXPECT_EQ(fs::path(p.f.processes.starts[0].program).filename(), "garvine");
    EXPECT_EQ(p.f.processes.starts[0].folder, p.appDir);
    ASSERT_TRUE(fs::exists(p.appDir + "PLOTOUT.GL"));
    ASSERT_TRUE(fs::exists(p.appDir + "PLOTOUT.TXT"));
    EXPECT_TRUE(p.window->isEnabled());

    // GARVINE on the hand-off files, its printer a PDF file.
    QTemporaryDir garvineDir;
    const PrintedPage page = printWithGarvine(p.appDir, garvineDir);
    EXPECT_FALSE(fs::exists(p.appDir + "PLOTOUT.GL"));
    EXPECT_FALSE(fs::exists(p.appDir + "PLOTOUT.TXT"));
    // The page lies as the sheet does: the sheet's upper left, where the drawings lie, is the
    // page's upper left; the rest of the page stays white.
    const int w = page.w, h = page.h;
    EXPECT_GT(w, h);
    EXPECT_GT(darkPixels(page.pixels, w, 0, 0, w / 2, h / 2), 200);
    EXPECT_EQ(darkPixels(page.pixels, w, 0, h / 2, w, h), 0);
    EXPECT_EQ(darkPixels(page.pixels, w, w * 3 / 5, 0, w, h), 0);

    // Leaving the output window: the launcher is back and no mode is active.
    p.f.messages.answers = {vb::Answer::Yes};
    QTest::mouseClick(plot->endButton(), Qt::LeftButton);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(p.app.s.EditMode, kModeNone);
    EXPECT_FALSE(p.window->findChild<ui::FormPlot*>());
    EXPECT_TRUE(p.window->launcherPanel()->isVisible());
}

TEST(OutputRoad, TheSampleHouseBothFloorsWithTheirRoofOnASheet) {
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) GTEST_SKIP() << "poppler absent";
    Program p(SUITE_RESOURCES_DIR);
    ASSERT_TRUE(p.window);
    for (const auto& f : fs::directory_iterator(std::string(SUITE_TEST_DATA) + "/house"))
        fs::copy_file(f.path(), p.dataDir + f.path().filename().string());
    vb::TextWriter settings;
    settings.write({p.dataDir});
    for (const char* item : {"", "", "COM1", "プリンタ", "中央", "0.1", "A3", "9600", "8", "なし",
                             "1", "なし", "1820"})
        settings.write({std::string(item)});
    vb::safeSave(p.appDir + "Muprset.isu", settings.bytes());
    p.app.s.EnvSetting(1) = p.dataDir;
    p.app.s.FileName = "HOUSE";
    drawingWindowState(p.app).programFolders = {GARVINE_DIR};
    setChosenMenus(p.app);
    notifyMain(p.app);

    p.choose("Pmenu11");
    auto* plot = p.window->findChild<ui::FormPlot*>();
    ASSERT_TRUE(plot);
    // Roof lines on, both floors at 1/100 side by side.
    plot->planTypeList(1)->setFocus();
    QTest::keyClick(plot->planTypeList(1), Qt::Key_Down);
    EXPECT_EQ(plot->output().c.roofIndex, 1);
    chooseDrawing(plot->drawingList(), 0);
    clickSheet(plot, 150, 250);
    chooseDrawing(plot->drawingList(), 1);
    clickSheet(plot, 300, 250);
    EXPECT_EQ(int(p.app.s.SheetLayout(1, kSheetPlaced)) + int(p.app.s.SheetLayout(2, kSheetPlaced)),
              2);
    QApplication::processEvents();
    // The sheet greys what lies outside the plotter's window of the A3 paper (above y 82 and
    // left of x 140) and fills the placed plans' boxes.
    const QImage sheet = plot->preview().image();
    auto pixel = [&](double x, double y) {
        const QPoint at = plot->previewPixel(x, y);
        return sheet.pixelColor(at).rgb() & 0xFFFFFF;
    };
    EXPECT_EQ(pixel(300, 70), 0xC0C0C0u);
    EXPECT_EQ(pixel(135, 200), 0xC0C0C0u);
    EXPECT_EQ(pixel(190, 220), 0x66A2D2u);
    EXPECT_EQ(pixel(360, 220), 0x66A2D2u);
    const char* pictures = std::getenv("SUITE_README_PICTURES");
    if (pictures)
        p.window->grab().save(QString::fromUtf8(pictures) + "/brakmoor-output-window.png");

    p.f.messages.answers = {vb::Answer::Yes};
    QTest::mouseClick(plot->runButton(), Qt::LeftButton);
    ASSERT_EQ(p.f.processes.starts.size(), 1u);
    QTemporaryDir garvineDir;
    const PrintedPage page = printWithGarvine(p.appDir, garvineDir);
    // Both plans print side by side in the upper half of the sheet and of the page.
    EXPECT_GT(darkPixels(page.pixels, page.w, 0, 0, page.w / 4, page.h / 2), 500);
    EXPECT_GT(darkPixels(page.pixels, page.w, page.w / 4, 0, page.w / 2, page.h / 2), 500);
    EXPECT_EQ(darkPixels(page.pixels, page.w, 0, page.h * 3 / 4, page.w, page.h), 0);
    if (pictures) {
        QProcess png;
        png.start("pdftoppm", {"-r", "60", "-png", "-singlefile", QString::fromStdString(page.pdf),
                               QString::fromUtf8(pictures) + "/garvine-printed-sheet"});
        png.waitForFinished(60000);
    }
}
