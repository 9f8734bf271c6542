// GARVINE's whole job offscreen: hand-off files in a temporary folder, the real pen-width
// dialog and message boxes answered by simulated clicks, the page printed into a PDF file
// through an injected printer, then the PDF rasterised with pdftoppm and looked at.
#include <gtest/gtest.h>

#include "common/ui/print_job.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "garvine_test_app.h"
#include "plotview/ui/garvine_app.h"
#include "plotview/ui/pen_width_dialog.h"
#include "support/own_process.h"

namespace fs = std::filesystem;

namespace {

const std::string kPrinterWord = "\xcc\xdf\xd8\xdd\xc0";  // ﾌﾟﾘﾝﾀ in CP932

// Answers every modal window as a user would: the pen-width dialog with a chosen button and
// OK or Cancel, message boxes with their default button, each box read first for a text cut off.
struct AutoUser {
    int penChoice = 1082;
    bool cancelPenDialog = false;
    bool cancelProgress = false;
    bool progressSeen = false;
    QStringList boxes;
    std::string cutTexts;
    QTimer timer;
    AutoUser() {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] { act(); });
        timer.start();
    }
    ~AutoUser() { EXPECT_EQ(cutTexts, "") << boxes.join('\n').toStdString(); }
    void act() {
        if (cancelProgress)
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<QProgressDialog*>(top); p && p->isVisible()) {
                    progressSeen = true;
                    if (auto* b = p->findChild<QPushButton*>())
                        QTest::mouseClick(b, Qt::LeftButton);
                }
        QWidget* w = QApplication::activeModalWidget();
        if (auto* d = qobject_cast<garvine::PenWidthDialog*>(w)) {
            d->button(penChoice)->click();  // the radio button as a click chooses it
            auto* b = d->findChild<QPushButton*>(cancelPenDialog ? "cancel" : "ok");
            QTest::mouseClick(b, Qt::LeftButton);
        } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
            boxes << box->windowTitle() + ": " + box->text();
            cutTexts += testing_support::describe(testing_support::textOverflows(box));
            for (const std::string& c : testing_support::controlsCutOff(box)) cutTexts += c + "\n";
            QAbstractButton* b = box->defaultButton();
            if (!b && !box->buttons().isEmpty()) b = box->buttons().first();
            if (b) QTest::mouseClick(b, Qt::LeftButton);
        }
    }
};

struct GarvineRun : ::testing::Test {
    static void SetUpTestSuite() { ensureGarvineApp(); }
    QTemporaryDir work, settings, out;
    std::string pdf = out.filePath("page.pdf").toStdString();
    garvine::GarvineEnvironment env;
    bool dialogShown = false;
    // The page as the dialog proposes it: lying, as the sheet lies.
    QPageLayout::Orientation orientation = QPageLayout::Landscape;
    bool grey = false;
    GarvineRun() {
        env.workFolder = work.path().toStdString();
        env.settingsFolder = settings.path().toStdString();
        env.choosePrinter = [this](QPrinter& p) {
            dialogShown = true;
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QString::fromStdString(pdf));
            p.setPageSize(QPageSize(QPageSize::A4));
            p.setPageOrientation(orientation);
            if (grey) p.setColorMode(QPrinter::GrayScale);  // painted through Qt's PDF printer
            return true;
        };
    }
    // As Brakmoor hands a plot over: four lines, then the job's name (HOUSE1_標準図_A4).
    void handOff(const std::string& device, const std::string& plot) {
        std::ofstream(fs::path(env.workFolder) / "PLOTOUT.TXT", std::ios::binary)
            << "LPT1\r\n"
            << device << "\r\nC:\\My Plans\\HOUSE1BM.BMP\r\nA4\r\n"
            << "HOUSE1_\x95\x57\x8f\x80\x90\x7d_A4\r\n";
        std::ofstream(fs::path(env.workFolder) / "PLOTOUT.GL", std::ios::binary) << plot;
    }
    bool exists(const char* name) { return fs::exists(fs::path(env.workFolder) / name); }
};

// Reads a binary PGM; returns width, height and the grey bytes.
bool readPgm(const std::string& path, int& w, int& h, std::string& pixels) {
    std::ifstream f(path, std::ios::binary);
    std::string magic;
    int maxv;
    if (!(f >> magic >> w >> h >> maxv) || magic != "P5") return false;
    f.get();
    pixels.resize(size_t(w) * h);
    return bool(f.read(pixels.data(), long(pixels.size())));
}

double darkShare(const std::string& px, int w, int x0, int y0, int x1, int y1) {
    long dark = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all)
            if ((unsigned char)px[size_t(y) * w + x] < 128) ++dark;
    return all ? double(dark) / all : 0;
}

}  // namespace

// The page takes the sheet's orientation: the sheet lies on a lying page as it lies on the
// plotter, its lower left corner at the page's; on a standing page chosen in the dialog it is
// turned a quarter turn, its lower left corner at the page's upper left. Either way without a
// word, and the hand-off files go.
TEST_F(GarvineRun, PrintsThePlotOnOnePageAndRemovesTheHandOffFiles) {
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) GTEST_SKIP() << "poppler absent";
    // HP7585 on A4: hard clip x -5430..6230, y -3850..4450. A solid block from the smallest
    // corner to the origin, and a short line up to its right.
    const struct {
        QPageLayout::Orientation orientation;
        const char* size;  // as pdfinfo gives it
        double x0, y0;     // the block's quarter of the page, from its upper left corner
    } pages[] = {{QPageLayout::Landscape, "842 x 595 pts", 0.05, 0.55},
                 {QPageLayout::Portrait, "595 x 842 pts", 0.05, 0.05}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.size);
        orientation = page.orientation;
        dialogShown = false;
        handOff(kPrinterWord, "IN;SP1;PU-5430,-3850;RA0,0;PU2000,2000;PD3000,3000;SP0;PG;");
        AutoUser user;
        EXPECT_EQ(garvine::runGarvine(env), 0);
        EXPECT_TRUE(dialogShown);
        EXPECT_FALSE(exists("PLOTOUT.TXT"));
        EXPECT_FALSE(exists("PLOTOUT.GL"));
        EXPECT_TRUE(user.boxes.isEmpty()) << user.boxes.join("\n").toStdString();
        QProcess info;
        info.start("pdfinfo", {QString::fromStdString(pdf)});
        info.waitForFinished(30000);
        const QByteArray said = info.readAllStandardOutput();
        EXPECT_TRUE(said.contains("Pages:           1"));
        EXPECT_TRUE(said.contains(page.size)) << said.toStdString();
        QProcess raster;
        QString prefix = out.filePath("page");
        raster.start("pdftoppm",
                     {"-r", "20", "-gray", "-singlefile", QString::fromStdString(pdf), prefix});
        ASSERT_TRUE(raster.waitForFinished(60000));
        int w, h;
        std::string px;
        ASSERT_TRUE(readPgm((prefix + ".pgm").toStdString(), w, h, px));
        auto share = [&](double x0, double y0) {
            return darkShare(px, w, int(w * x0), int(h * y0), int(w * (x0 + 0.35)),
                             int(h * (y0 + 0.35)));
        };
        EXPECT_GT(share(page.x0, page.y0), 0.9);
        EXPECT_LT(share(1 - page.x0 - 0.35, 1 - page.y0 - 0.35), 0.02);
    }
}

// A driver's portrait A4 job (its page lying along x, the coordinate system turned, 600 units
// an inch with y downward) holds a frame 10 mm in from its page's edges, which lies past the
// 210 mm the sheet holds as the job stands: it is printed laid turned, the whole frame on the
// page, on the page GARVINE writes itself and on Qt's PDF printer.
TEST_F(GarvineRun, APortraitDriverJobIsPrintedWholeLaidTurned) {
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) GTEST_SKIP() << "poppler absent";
    auto at = [](double x, double y) {
        return std::to_string(std::lround(x / 25.4 * 600)) + "," +
               std::to_string(-std::lround(y / 25.4 * 600));
    };
    const std::string job =
        "\x1b%-12345X@PJL SET ORIENTATION=PORTRAIT\r\n"
        "@PJL ENTER LANGUAGE=HPGL2\r\nBP;IN;PS11882,8402;RO90;"
        "IP0,0,1016,-1016;SC0,600,0,600;SP1;PU" +
        at(10, 10) + ";PD" + at(287, 10) + "," + at(287, 200) + "," + at(10, 200) + "," +
        at(10, 10) + ";PU;\x1b%-12345X";
    for (const bool painted : {false, true}) {
        SCOPED_TRACE(painted ? "Qt's PDF printer" : "GARVINE's page");
        grey = painted;
        handOff(kPrinterWord, job);
        AutoUser user;
        EXPECT_EQ(garvine::runGarvine(env), 0);
        EXPECT_TRUE(user.boxes.isEmpty()) << user.boxes.join("\n").toStdString();
        QProcess raster;
        const QString prefix = out.filePath("page");
        raster.start("pdftoppm",
                     {"-r", "40", "-gray", "-singlefile", QString::fromStdString(pdf), prefix});
        ASSERT_TRUE(raster.waitForFinished(60000));
        int w, h;
        std::string px;
        ASSERT_TRUE(readPgm((prefix + ".pgm").toStdString(), w, h, px));
        ASSERT_GT(w, h);  // the lying A4 page
        // The ink's extent on the page, in millimetres from its upper left corner: the frame's
        // 277 by 190 mm, within the page.
        int x0 = w, y0 = h, x1 = -1, y1 = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((unsigned char)px[size_t(y) * w + x] < 128)
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y),
                    y1 = std::max(y1, y);
        ASSERT_GE(x1, 0);
        const double mm = 25.4 / 40;
        EXPECT_NEAR((x1 - x0) * mm, 277, 2.5);
        EXPECT_NEAR((y1 - y0) * mm, 190, 2.5);
        EXPECT_GT(x0, 0);
        EXPECT_GT(y0, 0);
        EXPECT_LT(x1, w - 1);
        EXPECT_LT(y1, h - 1);
    }
}

// A plot the sheet cuts is printed as the sheet holds it, and the user is told what share of its
// lines was cut: on the default model (origin at the sheet's centre) a plot drawn for a corner
// origin, two of whose four lines run past the sheet however it is laid; and a PCL job whose
// HP-GL/2 lies at negative x, left of its picture frame's origin, as a printer cuts it too.
TEST_F(GarvineRun, APlotTheSheetCutsIsPrintedAndTheShareCutIsSaid) {
    const std::pair<std::string, const char*> plots[] = {
        {"IN;SP1;PU0,0;PD5000,0;PU0,0;PD0,3000;PU0,0;PD10000,0;PU0,0;PD0,9000;SP0;PG;",
         "Paper: "
         "プロットの線の50%が用紙の作図範囲からはみ出したため,その部分は印刷されていません."},
        {"\x1b"
         "E\x1b%0BIN;SP1;PU-3000,1000;PD-1000,1000,-1000,3000;\x1b%0A\x1b"
         "E",
         "Paper: "
         "プロットの線の100%が用紙の作図範囲からはみ出したため,その部分は印刷されていません."},
        {"IN;SP1;PU-5430,-3850;RA0,0;PU2000,2000;PD3000,3000;SP0;PG;", nullptr},
    };
    for (const auto& [plot, said] : plots) {
        SCOPED_TRACE(plot);
        handOff(kPrinterWord, plot);
        AutoUser user;
        EXPECT_EQ(garvine::runGarvine(env), 0);
        EXPECT_TRUE(fs::exists(pdf));
        if (said)
            EXPECT_EQ(user.boxes, QStringList{QString::fromUtf8(said)});
        else
            EXPECT_TRUE(user.boxes.isEmpty()) << user.boxes.join("\n").toStdString();
    }
}

// The pens print in the colours of the "-PC" letters the parameter file carries ("WKBGRMCY"):
// a block in pen 2 comes out blue, one in pen 4 red.
TEST_F(GarvineRun, PensPrintInTheirColours) {
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) GTEST_SKIP() << "poppler absent";
    handOff(kPrinterWord, "IN;SP2;PU-5000,-3500;RA-1000,0;SP4;PU1000,-3500;RA5000,0;SP0;PG;");
    AutoUser user;
    ASSERT_EQ(garvine::runGarvine(env), 0);
    QProcess raster;
    QString prefix = out.filePath("colour");
    raster.start("pdftoppm", {"-r", "20", "-singlefile", QString::fromStdString(pdf), prefix});
    ASSERT_TRUE(raster.waitForFinished(60000));
    QImage page(prefix + ".ppm");
    ASSERT_FALSE(page.isNull());
    // Counts the pixels near a colour.
    auto near = [&](QRgb c) {
        long n = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QRgb p = page.pixel(x, y);
                n += std::abs(qRed(p) - qRed(c)) + std::abs(qGreen(p) - qGreen(c)) +
                         std::abs(qBlue(p) - qBlue(c)) <
                     60;
            }
        return n;
    };
    const long blue = near(qRgb(0, 0, 255)), red = near(qRgb(255, 0, 0));
    EXPECT_GT(blue, page.width() * page.height() / 20);
    EXPECT_GT(red, page.width() * page.height() / 20);
    EXPECT_EQ(near(qRgb(0, 0, 0)), 0);
    page.save(out.filePath("colour.png"));
    if (const char* dir = std::getenv("SUITE_SCREENSHOT_DIR"))
        page.save(QString::fromLocal8Bit(dir) + "/garvine-pens.png");
}

TEST_F(GarvineRun, AFatalPlotKeepsTheHandOffFilesAndExitsOne) {
    std::string plot = "IN;SP1;UC99";
    for (int i = 0; i < 20; ++i) plot += ",1,1";
    handOff(kPrinterWord, plot + ";");
    AutoUser user;
    EXPECT_EQ(garvine::runGarvine(env), 1);
    EXPECT_TRUE(exists("PLOTOUT.TXT"));
    EXPECT_TRUE(exists("PLOTOUT.GL"));
    ASSERT_FALSE(user.boxes.isEmpty());
    EXPECT_EQ(user.boxes.last().toStdString(), "Error: SYSTEM ERROR: , over ucFont table.");
}

// A PDF that cannot be written names itself and what stood in the way: a disk that fills while
// the page is written, a medium that is not to be written, a pipe in the file's place. Written
// directly (in colour) and through Qt's printer (in grey). Each on a file system of its own;
// skipped where the machine cannot give one.
TEST_F(GarvineRun, APdfThatCannotBeWrittenSaysWhichAndWhy) {
    using State = testing_support::FileSystemState;
    const struct {
        State state;
        bool grey, pipe;
        const char* cause;
    } cases[] = {
        {State::Writable, false, false, "ディスクの空き容量が不足しています."},
        {State::Full, true, false, "ディスクの空き容量が不足しています."},
        {State::ReadOnly, true, false, "書き込みが許可されていません."},
        {State::Writable, true, true, "通常のファイルではありません."},
    };
    // Lines scattered over the sheet: a page of some tens of kilobytes however it is packed, for
    // the disk that fills; one line for the others.
    std::string plot = "IN;SP1;";
    unsigned seed = 1;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16 & 8191; };
    for (int i = 0; i < 4000; ++i)
        plot += "PU" + std::to_string(next()) + "," + std::to_string(next()) + ";PD" +
                std::to_string(next()) + "," + std::to_string(next()) + ";";
    plot += "SP0;PG;";
    const QString disk = out.filePath("disk");
    ASSERT_TRUE(QDir().mkpath(disk));
    pdf = (disk + "/page.pdf").toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        grey = c.grey;
        handOff(kPrinterWord,
                c.state == State::Writable && !c.pipe ? plot : "IN;SP1;PU0,0;PD4000,3000;SP0;PG;");
        const QString said =
            QStringLiteral("Error: %1 を書き込めませんでした.\n").arg(QString::fromStdString(pdf)) +
            QString::fromUtf8(c.cause);
        const int result = testing_support::onOwnFileSystemHere(
            disk.toStdString(), 256, c.state,
            [&] {
                if (c.pipe) mkfifo(pdf.c_str(), 0600);
                // Room for the start of the page, not for all of it.
                std::ofstream(disk.toStdString() + "/other", std::ios::binary)
                    << std::string(240 << 10, 'x');
            },
            [&] {
                AutoUser user;
                if (garvine::runGarvine(env) != 0) return 1;
                return user.boxes == QStringList{said} ? 0 : 2;
            });
        if (result >= 0) {
            EXPECT_EQ(result, 0) << "1: the job failed, 2: another box";
        }
    }
}

// The print dialog starts on the plot's paper lying, as the sheet lies, and
// printing into a file proposes the PDF of the set and sheet in the documents folder (of the
// drawing the bitmap path names, in a request of four lines).
TEST_F(GarvineRun, ThePrintDialogStartsOnThePlotsPaperAndProposesTheJobsPdf) {
    QTemporaryDir config, documents;
    QFile dirs(config.filePath("user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write(("XDG_DOCUMENTS_DIR=\"" + documents.path() + "\"\n").toUtf8());
    dirs.close();
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    const std::string requests[][2] = {{"A3", "P\\HOUSE1BM.BMP"}, {"A1", "C:\\PLANS\\HOUSE1"}};
    const QPageSize::PageSizeId pages[] = {QPageSize::A3, QPageSize::A1};
    const QString jobs[] = {"HOUSE1", "PLOTOUT"};
    for (int i = 0; i < 2; ++i) {
        std::ofstream(fs::path(env.workFolder) / "PLOTOUT.TXT", std::ios::binary)
            << "LPT1\r\n"
            << kPrinterWord << "\r\n"
            << requests[i][1] << "\r\n"
            << requests[i][0] << "\r\n";
        std::ofstream(fs::path(env.workFolder) / "PLOTOUT.GL", std::ios::binary) << "IN;";
        QPageLayout layout;
        QString title;
        env.choosePrinter = [&](QPrinter& p) {
            layout = p.pageLayout();
            title = p.docName();
            return false;
        };
        AutoUser user;
        EXPECT_EQ(garvine::runGarvine(env), 0);
        EXPECT_EQ(layout.pageSize().id(), pages[i]) << requests[i][0];
        EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);
        EXPECT_EQ(title, jobs[i]);
    }
    EXPECT_EQ(vb::proposedPdfPath("HOUSE1"), documents.filePath("HOUSE1.pdf"));

    // The real dialog shows that file for printing into a file; cancelling prints nothing.
    handOff(kPrinterWord, "IN;");
    env.choosePrinter = nullptr;
    QString proposed;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            if (auto* file = d->findChild<QLineEdit*>("filename")) proposed = file->text();
            d->reject();
        }
    });
    look.start();
    AutoUser user;
    EXPECT_EQ(garvine::runGarvine(env), 0);
    // Not PLOTOUT.pdf for every plot: the set's name and the sheet.
    EXPECT_EQ(proposed, documents.filePath(QStringLiteral("HOUSE1_標準図_A4.pdf")));
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

// Without a documents folder the proposal goes into the home folder, and no folder is made.
TEST_F(GarvineRun, ThePdfProposedLiesInAFolderThatIsThere) {
    QTemporaryDir config, home;
    const QString documents = home.filePath("Documents");
    QFile dirs(config.filePath("user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write(("XDG_DOCUMENTS_DIR=\"" + documents + "\"\n").toUtf8());
    dirs.close();
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME"), oldHome = qgetenv("HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("HOME", home.path().toUtf8());
    const QString proposed = vb::proposedPdfPath("HOUSE1");
    qputenv("XDG_CONFIG_HOME", oldConfig);
    qputenv("HOME", oldHome);
    EXPECT_EQ(proposed, QDir(home.path()).filePath("HOUSE1.pdf"));
    EXPECT_FALSE(QFileInfo::exists(documents));
}

TEST_F(GarvineRun, CancelledPenWidthPrintsNothingButCleansUp) {
    handOff(kPrinterWord, "IN;SP1;PD100,100;");
    AutoUser user;
    user.cancelPenDialog = true;
    EXPECT_EQ(garvine::runGarvine(env), 0);
    EXPECT_FALSE(dialogShown);
    EXPECT_FALSE(exists("PLOTOUT.TXT"));
    EXPECT_FALSE(exists("PLOTOUT.GL"));
}

TEST_F(GarvineRun, ARequestWrittenAsWordsOnOneLineOrAfterEmptyLinesPrints) {
    for (const std::string& request :
         {"COM1 " + kPrinterWord + " C:\\BM.BMP A4\r\n",
          "\r\n\r\nLPT1\r\n" + kPrinterWord + "\r\nC:\\BM.BMP\r\nA4\r\n"}) {
        std::ofstream(fs::path(env.workFolder) / "PLOTOUT.TXT", std::ios::binary) << request;
        std::ofstream(fs::path(env.workFolder) / "PLOTOUT.GL", std::ios::binary)
            << "IN;SP1;PD100,100;";
        dialogShown = false;
        AutoUser user;
        EXPECT_EQ(garvine::runGarvine(env), 0) << request;
        EXPECT_TRUE(dialogShown) << request;
        EXPECT_FALSE(exists("PLOTOUT.TXT")) << request;
        EXPECT_FALSE(exists("PLOTOUT.GL")) << request;
    }
}

// Only empty lines: no pen width is asked, one line says so, exit 1, both files kept.
TEST_F(GarvineRun, ARequestFileOfEmptyLinesIsSaidOnOneLineAndKept) {
    handOff(kPrinterWord, "IN;SP1;PD100,100;");
    std::ofstream(fs::path(env.workFolder) / "PLOTOUT.TXT", std::ios::binary) << "\r\n \r\n";
    AutoUser user;
    testing::internal::CaptureStderr();
    EXPECT_EQ(garvine::runGarvine(env), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("holds no plot request"), std::string::npos) << said;
    EXPECT_FALSE(dialogShown);
    EXPECT_TRUE(user.boxes.isEmpty());
    EXPECT_TRUE(exists("PLOTOUT.TXT"));
    EXPECT_TRUE(exists("PLOTOUT.GL"));
}

TEST_F(GarvineRun, APlotterRequestIsLeftAlone) {
    handOff("HP-GL", "IN;SP1;PD100,100;");
    AutoUser user;
    EXPECT_EQ(garvine::runGarvine(env), 0);
    EXPECT_FALSE(dialogShown);
    EXPECT_TRUE(exists("PLOTOUT.TXT"));
    EXPECT_TRUE(exists("PLOTOUT.GL"));
}

TEST_F(GarvineRun, FineLineChoiceReachesTheParameterFile) {
    handOff(kPrinterWord, "IN;SP1;PD100,100;");
    std::ofstream(fs::path(env.settingsFolder) / "$config.kq") << "-PT HP7586\n";
    AutoUser user;
    user.penChoice = 1081;
    EXPECT_EQ(garvine::runGarvine(env), 0);
    std::ifstream f(fs::path(env.settingsFolder) / "$param.kq");
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("-PW 00000000\n"), std::string::npos) << text;
    EXPECT_NE(text.find("-PT HP7586\n"), std::string::npos) << text;
    EXPECT_NE(text.find("-RE 1200\n"), std::string::npos) << text;
    EXPECT_NE(text.find("-in PLOTOUT.GL\n"), std::string::npos) << text;
    EXPECT_TRUE(fs::exists(fs::path(env.settingsFolder) / "$ppaper.kq"));  // rebuilt
}

TEST_F(GarvineRun, NoRequestFileEndsAtOnce) {
    std::ofstream(fs::path(env.settingsFolder) / "$ppaper.kq") << "old";
    AutoUser user;
    EXPECT_EQ(garvine::runGarvine(env), 0);
    EXPECT_TRUE(fs::exists(fs::path(env.settingsFolder) / "$ppaper.kq"));
    EXPECT_FALSE(dialogShown);
}

// A cancelled print leaves no page behind: a PDF printed into before stays as it was, and none
// is made where there was none; on the page GARVINE writes itself and on Qt's PDF printer.
TEST_F(GarvineRun, CancelInTheProgressBoxAbortsThePrint) {
    std::string plot = "IN;SP1;";
    for (int i = 0; i < 200000; ++i) plot += "PU0,0;PD" + std::to_string(i % 5000) + ",3000;";
    for (const bool before : {false, true, true}) {
        SCOPED_TRACE(before ? "over an earlier print" : "a new file");
        fs::remove(pdf);
        grey = !grey;
        if (before) std::ofstream(pdf, std::ios::binary) << "%PDF-1.4 an earlier print";
        handOff(kPrinterWord, plot);
        AutoUser user;
        user.cancelProgress = true;
        EXPECT_EQ(garvine::runGarvine(env), 0);
        EXPECT_TRUE(user.progressSeen);
        EXPECT_FALSE(exists("PLOTOUT.TXT"));  // a cancelled print still ends the job
        EXPECT_FALSE(exists("PLOTOUT.GL"));
        EXPECT_EQ(fs::exists(pdf), before);
        if (before) {
            std::ifstream f(pdf, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}),
                      "%PDF-1.4 an earlier print");
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(out.path().toStdString()), {}),
                  before ? 1 : 0);
    }
    // Printed whole, the page replaces the earlier print, on either road.
    for (const bool painted : {false, true}) {
        grey = painted;
        std::ofstream(pdf, std::ios::binary) << "%PDF-1.4 an earlier print";
        handOff(kPrinterWord, "IN;SP1;PU0,0;PD3000,3000;");
        AutoUser user;
        EXPECT_EQ(garvine::runGarvine(env), 0);
        EXPECT_GT(fs::file_size(pdf), 500u) << painted;
        EXPECT_EQ(std::distance(fs::directory_iterator(out.path().toStdString()), {}), 1);
    }
}

TEST_F(GarvineRun, AnEndlessDeviceInPlaceOfTheRequestIsRefusedAtOnce) {
    // A request that never ends (here the zero device) is not read: the job ends at once,
    // as one that cannot be read.
    std::error_code ec;
    fs::create_symlink("/dev/zero", fs::path(env.workFolder) / "PLOTOUT.TXT", ec);
    if (ec) GTEST_SKIP() << "no symbolic links here";
    AutoUser user;
    EXPECT_EQ(garvine::runGarvine(env), 1);
    EXPECT_FALSE(dialogShown);
}

// A request found by its name that is gone when it is read (here a link to nothing) is said on
// one line: exit 1 is never silent.
TEST_F(GarvineRun, ARequestGoneBeforeItIsReadIsSaid) {
    std::error_code ec;
    fs::create_symlink(fs::path(env.workFolder) / "gone", fs::path(env.workFolder) / "PLOTOUT.TXT",
                       ec);
    if (ec) GTEST_SKIP() << "no symbolic links here";
    AutoUser user;
    testing::internal::CaptureStderr();
    EXPECT_EQ(garvine::runGarvine(env), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("PLOTOUT.TXT was not read (error 53)"), std::string::npos) << said;
    EXPECT_FALSE(dialogShown);
}

// Hand-off files that are FIFOs are refused at once, never waited on: a request that is one
// ends the job at once; a plot file that is one is a plot file that cannot be read.
TEST_F(GarvineRun, FifosInPlaceOfTheHandOffFilesNeverHang) {
    fs::path request = fs::path(env.workFolder) / "PLOTOUT.TXT";
    ASSERT_EQ(mkfifo(request.c_str(), 0600), 0);
    {
        AutoUser user;
        EXPECT_EQ(garvine::runGarvine(env), 1);  // a request that cannot be read is no job done
        EXPECT_FALSE(dialogShown);
    }
    fs::remove(request);
    handOff(kPrinterWord, "");
    fs::remove(fs::path(env.workFolder) / "PLOTOUT.GL");
    ASSERT_EQ(mkfifo((fs::path(env.workFolder) / "PLOTOUT.GL").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((fs::path(env.settingsFolder) / "$config.kq").c_str(), 0600), 0);
    AutoUser user;
    EXPECT_EQ(garvine::runGarvine(env), 1);
    ASSERT_FALSE(user.boxes.isEmpty());
    EXPECT_NE(user.boxes.last().toStdString().find("input file"), std::string::npos);
    EXPECT_TRUE(exists("PLOTOUT.TXT"));
}

// A settings value cannot add an option: a word ends at every control character, and a value
// that would be read as an option is refused.
TEST_F(GarvineRun, ASettingsValueNeverNamesAnotherPlotFile) {
    fs::create_directories(fs::path(env.workFolder) / "job");
    std::ofstream(fs::path(env.workFolder) / "SECRET.GL") << "IN;SP1;PU0,0;PD9000,9000;";
    env.workFolder += "/job";
    handOff(kPrinterWord, "IN;");
    std::ofstream(fs::path(env.settingsFolder) / "$config.kq")
        << "-PC W\v-IN\v../SECRET.GL\n-PW -IN\n";
    AutoUser user;
    EXPECT_EQ(garvine::runGarvine(env), 0);
    std::ifstream f(fs::path(env.settingsFolder) / "$param.kq");
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("-PC W\n-PW 11111111\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("SECRET"), std::string::npos) << text;
}

// Every kind of message box GARVINE shows reads whole, the longest of each too: the parameter
// file that cannot be made in a settings folder of a long path (which the fatal report then
// names, cut at 255 characters), a plot's warning, and a PDF that cannot be started.
TEST_F(GarvineRun, ItsMessagesReadWhole) {
    // The sheet filled solid 3000 times: more work than a plot of its size may cost.
    std::string costly = "IN;SP1;PU-5430,-3850;PM0;PD6230,-3850,6230,4450,-5430,4450;PM2;";
    for (int i = 0; i < 3000; ++i) costly += "FP;";
    struct Case {
        const char* what;
        std::string plot;
        bool blockedSettings = false, missingFolder = false;
        const char* box;  // the start of the last box shown
    };
    const Case cases[] = {
        {"parameter file", "IN;", true, false, "Error: parameter file /"},
        {"warning", "IN;SC0,0,0,0;", false, false, "Error: SC:"},
        {"pdf", "IN;SP1;PD100,100;", false, true, "StartDoc Error: "},
        {"work", costly, false, false,
         "Error: プロットの作図量が多すぎるため,途中までを印刷しました."},
    };
    const std::string settingsFolder = env.settingsFolder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        handOff(kPrinterWord, c.plot);
        env.settingsFolder = settingsFolder;
        if (c.blockedSettings) {
            for (int i = 0; i < 4; ++i) env.settingsFolder += "/" + std::string(60, 'S');
            fs::create_directories(fs::path(env.settingsFolder) / "$param.kq");
        }
        const auto choose = env.choosePrinter;
        env.choosePrinter = [&](QPrinter& p) {
            choose(p);
            if (c.missingFolder) p.setOutputFileName(out.filePath("gone/page.pdf"));
            return true;
        };
        {
            AutoUser user;
            garvine::runGarvine(env);
            ASSERT_FALSE(user.boxes.isEmpty());
            EXPECT_TRUE(user.boxes.last().startsWith(QString::fromUtf8(c.box)))
                << user.boxes.join('\n').toStdString();
        }
        env.choosePrinter = choose;
    }
}
