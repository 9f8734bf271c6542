// Pennwyl end to end: Brakmoor's bitmap command starts it on the drawing's bitmap; the real
// windows open that bitmap, zoom, take an edit through the canvas mouse, undo, save as 24-bit
// BMP and as JPEG, ask before an unsaved picture goes; a new 8-bit picture; printing to PDF.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <cstdlib>
#include <ctime>

#include <sys/resource.h>

#include "common/files.h"
#include "common/instance_lock.h"
#include "common/picture_file.h"
#include "common/ui/help_window.h"
#include "core/menu_states.h"
#include "core/view.h"
#include "paint/canvas_mouse.h"
#include "paint/image_files.h"
#include "paint/ui/canvas_window.h"
#include "paint/ui/new_image_dialog.h"
#include "paint/ui/paint_dialogs.h"
#include "paint/ui/palette_window.h"
#include "paint/ui/print_window.h"
#include "pennwyl_fixture.h"
#include "program_fixture.h"
#include "support/many_scan_jpeg.h"
#include "support/own_process.h"
#include "support/text_fit.h"

using namespace pennwyl;
using e2e::Paint;
using e2e::whenShown;

namespace {

// A tool that puts one black pixel where it is pressed, as a committing tool does.
struct DotTool : CanvasTool {
    void press(ToolContext& c, const CanvasMouseEvent& e) override {
        c.canvas.DatBack();
        QPointF p = c.canvas.toBitmap(e.pos);
        c.canvas.LeadS.bitmap.pixels.setPixel(int(p.x()), int(p.y()), kBlack);
        c.canvas.commitPicture(QRect(int(p.x()), int(p.y()), 1, 1));
        c.host.DspRst();
    }
};

// A drawing-like picture: white with a black frame and cross, and a red room.
QImage plan(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int x = 10; x < w - 10; ++x) img.setPixel(x, 10, qRgb(0, 0, 0));
    for (int y = 10; y < h - 10; ++y) img.setPixel(w / 2, y, qRgb(0, 0, 0));
    for (int y = 20; y < 40; ++y)
        for (int x = 20; x < 60; ++x) img.setPixel(x, y, qRgb(255, 0, 0));
    return img;
}

void saveBmp(const QImage& img, const QString& path) {
    ASSERT_EQ(savePicture({img, 24, {}}, path.toStdString(), kFormatBmp, 24, 2), 0);
}

bool sameRgb(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) | 0xFF000000u) != (b.pixel(x, y) | 0xFF000000u)) return false;
    return true;
}

QProcessEnvironment paintEnvironment(const QTemporaryDir& home, const QTemporaryDir& runtime) {
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("PENNWYL_HOME", home.path());
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

}  // namespace

TEST(PennwylStart, BrakmoorsBitmapCommandStartsPennwylOnTheDrawingsBitmap) {
    e2e::Program b;
    ASSERT_TRUE(b.window);
    b.app.s.FileName = "ROAD1";
    brak::setChosenMenus(b.app);
    brak::notifyMain(b.app);
    b.choose("Fmenu21");  // 図面入力
    ASSERT_TRUE(b.drawing());
    const QString paintFolder = QFileInfo(PENNWYL_EXE).path();
    brak::drawingWindowState(b.app).programFolders = {paintFolder.toStdString()};
    // Two walls, so that the bitmap shows a drawing.
    brak::FormHeim* heim = b.palette();
    ASSERT_TRUE(heim);
    QTest::mouseClick(heim->option(1), Qt::LeftButton);
    heim->combo(1)->setCurrentIndex(0);
    emit heim->combo(1)->activated(0);
    b.app.s.PitchIndex = 0;
    b.clickAt(96, 96);
    b.clickAt(384, 96);
    b.clickAt(96, 96);
    b.clickAt(96, 288);
    ASSERT_EQ(b.app.s.PlanElemNext(1, 1), 3);

    b.choose("Emenu4", {vb::Answer::Yes});  // 作図画面BMP編集
    ASSERT_EQ(b.f.processes.starts.size(), 1u);
    const auto start = b.f.processes.starts[0];
    EXPECT_EQ(QFileInfo(QString::fromStdString(start.program)).canonicalFilePath(),
              QFileInfo(PENNWYL_EXE).canonicalFilePath());
    ASSERT_EQ(start.arguments.size(), 1u);
    const QString bitmap = QString::fromStdString(start.arguments[0]);
    EXPECT_EQ(QFileInfo(bitmap).fileName(), QStringLiteral("無題.bmp"));
    EXPECT_TRUE(QFileInfo(bitmap).isAbsolute());
    EXPECT_EQ(QImageReader(bitmap).format(), "bmp");

    // ツール › ぺいんと起動 starts it without an argument.
    b.choose("Smenu3");
    ASSERT_EQ(b.f.processes.starts.size(), 2u);
    EXPECT_EQ(b.f.processes.starts[1].program, start.program);
    EXPECT_TRUE(b.f.processes.starts[1].arguments.empty());

    // The program that was named starts on the bitmap and keeps running; a second copy ends
    // at once.
    // The runtime folder in the test program's own, whose name is short enough for a local
    // socket.
    QTemporaryDir home, runtime(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/second-start-XXXXXX");
    QProcess paint;
    paint.setProcessEnvironment(paintEnvironment(home, runtime));
    paint.start(QString::fromStdString(start.program), {bitmap});
    ASSERT_TRUE(paint.waitForStarted(-1));
    EXPECT_TRUE(e2e::waitUntil([&] {
        return e2e::instanceLockHolder(runtime.path(), "pennwyl",
                                       home.path().toStdString() + "/") == paint.processId();
    }));
    EXPECT_EQ(paint.state(), QProcess::Running);
    QProcess second;
    second.setProcessEnvironment(paintEnvironment(home, runtime));
    second.start(PENNWYL_EXE, {bitmap});
    ASSERT_TRUE(second.waitForStarted(-1));
    ASSERT_TRUE(e2e::endsByItself(second)) << "a second copy ends while the first holds the lock";
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(paint.state(), QProcess::Running);
    paint.kill();
    paint.waitForFinished(5000);

    // Pennwyl's own windows open the same bitmap.
    QTemporaryDir folder;
    Paint p(folder.path().toStdString());
    p.frame->FilLOAD2(bitmap.toStdString());
    ASSERT_TRUE(p.frame->canvas());
    EXPECT_TRUE(sameRgb(p.frame->canvas()->model.LeadS.bitmap.pixels, QImage(bitmap)));
    if (const char* dir = std::getenv("SUITE_SCREENSHOT_DIR"))
        p.frame->grab().save(QString::fromLocal8Bit(dir) + "/pennwyl.png");
}

TEST(PennwylRoad, OpenZoomEditUndoSaveAsBmpAndJpegAndCloseAsks) {
    QTemporaryDir top;
    // A folder deeper than the status strip is wide: the strip shows the picture's name.
    const QString deep = top.filePath(QString(40, u'画') + "/" + QString(40, u'像'));
    ASSERT_TRUE(QDir().mkpath(deep));
    const QDir folder(deep);
    const QString source = folder.filePath("plan.bmp");
    saveBmp(plan(1600, 1000), source);
    Paint p(folder.path().toStdString());
    p.frame->installTools = [](CanvasMouse& m) {
        m.tools[kToolSelect] = std::make_unique<DotTool>();
    };
    EXPECT_TRUE(p.frame->menuItem("FileOpen")->isEnabled());
    EXPECT_FALSE(p.frame->menuItem("FileClose")->isEnabled());
    EXPECT_FALSE(p.frame->palette()->isVisible());

    // 開く through its dialog.
    whenShown<QFileDialog>([&](QFileDialog* d) { e2e::chooseFile(d, source); });
    p.choose("FileOpen");
    TkpSaku* c = p.frame->canvas();
    ASSERT_TRUE(c);
    EXPECT_EQ(p.s.CurFile, source.toStdString());
    EXPECT_EQ(p.s.CurFolder, folder.path().toStdString());
    EXPECT_EQ(p.status(0), source);
    EXPECT_EQ(p.status(1), "1600x1000");
    EXPECT_EQ(p.status(2), "24 ﾋﾞｯﾄ");
    EXPECT_EQ(p.status(3), "100%");
    // The main window with its canvas and status bar.
    testing_support::expectTextFits(p.frame.get());
    EXPECT_TRUE(p.frame->statusLabel(0)->text().endsWith("/plan.bmp"));
    EXPECT_EQ(p.status(4), "4800 Kbyt");
    EXPECT_FALSE(p.frame->menuItem("FileOpen")->isEnabled());
    EXPECT_TRUE(p.frame->palette()->isVisible());
    EXPECT_EQ(p.s.CurTool, kToolSelect);
    EXPECT_EQ(p.s.Dirty, 0);  // nothing changed yet

    // Scrolling moves the picture; 全体表示 fits it and ticks the item; 通常表示 goes back.
    c->HScroll1->setValue(200);
    EXPECT_EQ(c->model.view.dstLeft, -200);
    p.choose("ViewFit");
    EXPECT_EQ(c->model.view.sizeMode, kSizeFit);
    EXPECT_LT(c->model.view.zoom, 100);
    EXPECT_EQ(p.status(3), QString("%1%").arg(qRound(c->model.view.zoom)));
    EXPECT_TRUE(p.frame->menuItem("ViewFit")->isChecked());

    // A press on the canvas at the fitted zoom lands on the picture pixel under the pointer.
    const double z = c->model.view.zoom / 100;
    QPoint at(int(400 * z) + 1, int(300 * z) + 1);
    QTest::mouseClick(c->view(), Qt::LeftButton, {}, at);
    QPointF px = c->model.toBitmap(at);
    EXPECT_EQ(c->model.LeadS.bitmap.pixel(int(px.x()), int(px.y())), kBlack);
    EXPECT_TRUE(p.frame->menuItem("ResDat")->isEnabled() || p.s.UndoEnabled);
    p.frame->refreshUndoItem();
    ASSERT_TRUE(p.frame->menuItem("ResDat")->isEnabled());
    p.choose("ResDat");  // 元へ戻す
    EXPECT_EQ(c->model.LeadS.bitmap.pixel(int(px.x()), int(px.y())), kWhite);
    EXPECT_FALSE(p.frame->menuItem("ResDat")->isEnabled());
    EXPECT_EQ(c->model.view.sizeMode, kSizeFit);
    QTest::mouseClick(c->view(), Qt::LeftButton, {}, at);  // the edit once more
    p.choose("ViewNormal");
    EXPECT_EQ(c->model.view.dstLeft, 0);
    EXPECT_TRUE(p.frame->menuItem("ViewNormal")->isChecked());

    // BMP保存 at 24 bits: the file holds the edited picture.
    const QString bmp = folder.filePath("saved.bmp");
    whenShown<QFileDialog>([&](QFileDialog* d) { e2e::chooseFile(d, bmp); });
    p.choose("FileSV");
    QImage back(bmp);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(QImageReader(bmp).imageFormat(), QImage::Format_RGB32);
    EXPECT_TRUE(sameRgb(back, c->model.LeadS.bitmap.pixels));
    EXPECT_EQ(back.pixel(int(px.x()), int(px.y())) | 0xFF000000u, kBlack);
    EXPECT_EQ(p.s.Dirty, 0);
    EXPECT_EQ(p.s.CurFolder, bmp.toStdString());  // the next dialog starts at the saved file
    EXPECT_EQ(p.s.CurFile, source.toStdString());

    // JPEG保存: the typed name gets ".jpg"; the quality factor comes from the dialog.
    whenShown<JpegSaveDialog>([&](JpegSaveDialog* d) {
        testing_support::expectTextFits(d);
        whenShown<QMessageBox>([](QMessageBox* m) {
            ADD_FAILURE() << m->text().toStdString();
            m->accept();
        });
        d->qFactor->setValue(10);
        e2e::chooseFile(d->files, folder.filePath("saved.png"));
    });
    p.choose("FillSave2");
    QImage jpeg(folder.filePath("saved.jpg"));
    ASSERT_FALSE(jpeg.isNull());
    EXPECT_EQ(jpeg.size(), QSize(1600, 1000));
    EXPECT_EQ(p.s.Dirty, 0);

    // A BMP save that fails says why and keeps the picture unsaved.
    QTest::mouseClick(c->view(), Qt::LeftButton, {}, at + QPoint(5, 5));
    ASSERT_EQ(p.s.Dirty, 1);
    // A name longer than the file system takes.
    p.frame->saveBmp(folder.filePath(QString(300, 'n') + ".bmp").toStdString());
    ASSERT_FALSE(p.messages.shown.empty());
    EXPECT_EQ(p.messages.shown.back().title, "ｴﾗｰ: ﾌｧｲﾙの保存");
    EXPECT_EQ(p.s.Dirty, 1);

    // A picture its user protected from writing stays as it was: the save says it cannot write
    // it, and Retry, once the file may be written, saves it. Cancel ends the save.
    const QFile::Permissions readOnly =
        QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(bmp, readOnly));
    const QByteArray before = [&] {
        QFile f(bmp);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    for (vb::Answer answer : {vb::Answer::Cancel, vb::Answer::Retry}) {
        p.messages.shown.clear();
        p.messages.answers = {answer};
        p.messages.onShow = [&](const vb::MessageRequest&) {
            QFile f(bmp);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), before);
            if (answer == vb::Answer::Retry)
                QFile::setPermissions(bmp, readOnly | QFile::WriteOwner);
        };
        p.frame->saveBmp(bmp.toStdString());
        p.messages.onShow = nullptr;
        ASSERT_EQ(p.messages.shown.size(), 1u);
        EXPECT_EQ(p.messages.shown[0].title, "ｴﾗｰ: ﾌｧｲﾙの保存");
        EXPECT_EQ(p.messages.shown[0].text, "書き込みできません｡\r\n");
        EXPECT_EQ(p.messages.shown[0].buttons, vb::Buttons::RetryCancel);
        EXPECT_EQ(p.s.Dirty, answer == vb::Answer::Retry ? 0 : 1);
    }
    EXPECT_TRUE(sameRgb(QImage(bmp), c->model.LeadS.bitmap.pixels));
    QTest::mouseClick(c->view(), Qt::LeftButton, {}, at + QPoint(9, 9));

    // A save onto a full disk names the full disk, as the error table does, and offers Retry;
    // Cancel keeps the picture unsaved and the old file as it was. (On a file system of its
    // own, in a process of its own; skipped where the machine cannot give one.)
    const QString disk = folder.filePath("full-disk");
    ASSERT_TRUE(QDir().mkpath(disk));
    const QString onDisk = disk + "/saved.bmp";
    const int full = testing_support::onOwnFileSystem(
        disk.toStdString(), 8192, testing_support::FileSystemState::Full,
        [&] { QFile::copy(bmp, onDisk); },
        [&] {
            QFile old(onDisk);
            const QByteArray was = old.open(QIODevice::ReadOnly) ? old.readAll() : QByteArray();
            old.close();
            p.messages.shown.clear();
            p.messages.answers = {vb::Answer::Cancel};
            p.frame->saveBmp(onDisk.toStdString());
            if (p.messages.shown.size() != 1) return 1;
            const vb::MessageRequest& m = p.messages.shown[0];
            if (m.title != "ｴﾗｰ: ﾌｧｲﾙの保存" ||
                m.text != "ディスクの空き容量が不足しています｡\r\n" ||
                m.buttons != vb::Buttons::RetryCancel)
                return 2;
            if (p.s.Dirty != 1) return 3;
            if (was.isEmpty() || !old.open(QIODevice::ReadOnly) || old.readAll() != was) return 4;
            return 0;
        });
    if (full >= 0) {
        EXPECT_EQ(full, 0) << "1: not one message, 2: another message, 3: counted as saved, "
                              "4: the old file changed";
    }

    // 閉じる asks; No keeps the picture, Yes closes it.
    p.messages.answers = {vb::Answer::No};
    p.choose("FileClose");
    EXPECT_EQ(p.messages.shown.back().text, "現在の画像を保存せず閉じてよろしいですか？");
    EXPECT_EQ(p.messages.shown.back().title, "未保存確認");
    EXPECT_EQ(p.messages.shown.back().defaultButton, 2);
    ASSERT_TRUE(p.frame->canvas());
    p.messages.answers = {vb::Answer::Yes};
    p.choose("FileClose");
    EXPECT_FALSE(p.frame->canvas());
    EXPECT_TRUE(p.frame->menuItem("FileOpen")->isEnabled());
    EXPECT_EQ(p.status(0), "");
    EXPECT_EQ(p.s.CurTool, kToolNone);

    // While busy the frame refuses to close.
    p.frame->FilLOAD2(bmp.toStdString());
    p.frame->StatusInit();
    EXPECT_FALSE(p.frame->menuItem("MainEdit")->isEnabled());
    EXPECT_FALSE(p.frame->close());
    p.frame->StatusTerm();
    p.messages.answers = {vb::Answer::Yes};
    EXPECT_TRUE(p.frame->close());
}

// A picture slow to read is read under the busy pointer with the status strip saying so; a
// small one opens as before, the strip showing its name once it is open.
TEST(PennwylRoad, APictureSlowToReadSaysSoInTheStatusStripWhileItIsRead) {
    QTemporaryDir folder;
    const QString source = folder.filePath("plan.bmp");
    saveBmp(plan(400, 300), source);
    Paint p(folder.path().toStdString());
    // What the strip says whenever the busy pointer is up, looked at each time events run.
    auto openWatched = [&] {
        QString said = "(never busy)";
        bool opening = true;
        std::function<void()> look = [&] {
            if (QApplication::overrideCursor() &&
                QApplication::overrideCursor()->shape() == Qt::WaitCursor)
                said = p.status(0);
            if (opening) QTimer::singleShot(0, look);
        };
        QTimer::singleShot(0, look);
        p.frame->FilLOAD2(source.toStdString());
        opening = false;
        QApplication::processEvents();
        EXPECT_FALSE(QApplication::overrideCursor());
        EXPECT_EQ(p.status(0), source);
        p.messages.answers = {vb::Answer::Yes};
        p.choose("FileClose");
        return said;
    };
    EXPECT_EQ(openWatched(), "");
    p.frame->slowOpenPixels = 400 * 300;
    EXPECT_EQ(openWatched(), "ﾌｧｲﾙを読み込んでいます...");
}

TEST(PennwylRoad, ANewEightBitPictureAndAMissingFile) {
    QTemporaryDir folder;
    Paint p(folder.path().toStdString());
    // キャンセル makes nothing.
    whenShown<TkpNewF>([](TkpNewF* d) { QTest::mouseClick(d->cmdCancel, Qt::LeftButton); });
    p.choose("FileNew");
    EXPECT_FALSE(p.frame->canvas());

    whenShown<TkpNewF>([](TkpNewF* d) {
        // Every row shows whole, and each caption's mnemonic leads to its box.
        testing_support::expectControlsWhole(d);
        testing_support::expectTextFits(d);
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->text().contains('&')) {
                EXPECT_TRUE(l->buddy()) << l->text().toStdString();
            }
        d->txtWidth->selectAll();
        QTest::keyClicks(d->txtWidth, "2048");
        EXPECT_EQ(d->txtHeight->text(), "1448");
        QTest::keyClicks(d->txtWidth, "x");  // a letter never reaches the box
        EXPECT_EQ(d->txtWidth->text(), "2048");
        d->cboBitmapBits->setCurrentIndex(0);
        emit d->cboBitmapBits->activated(0);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);  // 2048 × 1448 is taken
    });
    p.choose("FileNew");
    ASSERT_TRUE(p.frame->canvas());
    EXPECT_EQ(p.status(0), "無題");
    EXPECT_EQ(p.status(1), "2048x1448");
    EXPECT_EQ(p.status(2), "8 ﾋﾞｯﾄ");
    EXPECT_EQ(p.s.Dirty, 0);
    const QString file = folder.filePath("new.bmp");
    whenShown<QFileDialog>([&](QFileDialog* d) { e2e::chooseFile(d, file); });
    p.choose("FileSV");
    EXPECT_EQ(QImageReader(file).imageFormat(), QImage::Format_Indexed8);
    p.choose("FileClose");  // a new picture closes without a question
    EXPECT_FALSE(p.frame->canvas());
    EXPECT_TRUE(p.messages.shown.empty());

    // A command-line path that does not exist: the file-information message, no canvas.
    p.frame->FilLOAD2(folder.filePath("nothing here.bmp").toStdString());
    EXPECT_FALSE(p.frame->canvas());
    ASSERT_EQ(p.messages.shown.size(), 1u);
    EXPECT_EQ(p.messages.shown[0].title, "エラー: イメージ情報");
    EXPECT_TRUE(p.frame->menuItem("FileNew")->isEnabled());
}

TEST(PennwylRoad, APictureTheReaderRefusesMakesNothingAndSaysWhyInJapanese) {
    QTemporaryDir folder;
    Paint p(folder.path().toStdString());
    auto peakMegabytes = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return double(u.ru_maxrss) / 1024;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* text;
    } cases[] = {
        // Three thousand scans of a progressive JPEG, each a pass over all its blocks.
        {"scans.jpg", testing_support::progressiveJpeg({1000, 1000}, 3000),
         "' でｴﾗｰが発生しました。\nﾌｧｲﾙﾌｫｰﾏｯﾄが無効です。"},
        // A small file whose header claims 30000 × 30000 pixels.
        {"huge.jpg",
         testing_support::withFrameSize(testing_support::progressiveJpeg({64, 64}, 0), 30000,
                                        30000),
         "' でｴﾗｰが発生しました。\n空きﾒﾓﾘが不足しています。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = folder.filePath(c.name);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        p.messages.shown.clear();
        const double peak = peakMegabytes();
        // The reader refuses the file from its markers (tests/paint), before any decoding.
        const uint64_t decodes = vb::pictureDecodesBegun();
        p.frame->FilLOAD2(file.toStdString());
        EXPECT_EQ(vb::pictureDecodesBegun(), decodes);
        EXPECT_LT(peakMegabytes() - peak, 200);  // no picture of the header's size was made
        EXPECT_FALSE(p.frame->canvas());
        ASSERT_EQ(p.messages.shown.size(), 1u);
        EXPECT_EQ(p.messages.shown[0].title, "エラー: イメージ情報");
        EXPECT_EQ(p.messages.shown[0].text, "ﾌｧｲﾙ '" + file.toStdString() + c.text);
        EXPECT_TRUE(p.frame->menuItem("FileNew")->isEnabled());
        EXPECT_TRUE(p.frame->menuItem("FileOpen")->isEnabled());
    }
}

// Without a printer the print window says so in lines broken where they read well: each line
// of its text fits the label, which so wraps nowhere else ("ありませ" at one line's end and "ん)"
// at the next was the label's own break).
TEST(PennwylRoad, WithoutAPrinterThePrintWindowSaysSoInWholeWords) {
    QTemporaryDir folder;
    const QString source = folder.filePath("white.bmp");
    QImage white(40, 20, QImage::Format_RGB32);
    white.fill(Qt::white);
    saveBmp(white, source);
    Paint p(folder.path().toStdString());
    p.frame->FilLOAD2(source.toStdString());
    ASSERT_TRUE(p.frame->canvas());
    p.frame->printer().setOutputFileName(QString());
    if (!p.frame->printer().printerName().isEmpty()) GTEST_SKIP() << "a printer is installed";
    QString text;
    whenShown<TkpPrint>([&](TkpPrint* w) {
        text = w->Label5->text();
        const QFontMetrics fm(w->Label5->font());
        for (const QString& line : text.split(QLatin1Char('\n')))
            EXPECT_LE(fm.horizontalAdvance(line), w->Label5->width()) << line.toStdString();
        EXPECT_GE(w->Label5->height(), fm.lineSpacing() * int(text.count(QLatin1Char('\n')) + 1));
        QTest::mouseClick(w->Command4, Qt::LeftButton);
    });
    p.choose("FilePrint");
    EXPECT_EQ(text.remove(QLatin1Char('\n')), QStringLiteral("(ﾌﾟﾘﾝﾀがありません)"));
}

TEST(PennwylRoad, PrintsThePictureAtTheMarginsToPdf) {
    QTemporaryDir folder;
    const QString source = folder.filePath("black.bmp");
    QImage black(400, 200, QImage::Format_RGB32);
    black.fill(Qt::black);
    saveBmp(black, source);
    Paint p(folder.path().toStdString());
    p.frame->FilLOAD2(source.toStdString());
    ASSERT_TRUE(p.frame->canvas());
    QPrinter& printer = p.frame->printer();
    const QString pdf = folder.filePath("page.pdf");
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);

    whenShown<TkpPrint>([](TkpPrint* w) {
        // The device is the PDF file; the panel's boxes and units show whole.
        EXPECT_EQ(w->Label5->text(), "PDFﾌｧｲﾙ\npage.pdf");
        EXPECT_EQ(w->Label6->text(), "Ａ４(縦)");
        EXPECT_EQ(w->Text2[0]->text(), "210");
        EXPECT_EQ(w->Text1[1]->text(), "10");
        w->Text1[1]->selectAll();
        QTest::keyClicks(w->Text1[1], "30");  // left 30 mm
        w->Text1[0]->selectAll();
        QTest::keyClicks(w->Text1[0], "20");  // top 20 mm
        EXPECT_EQ(w->layout.MarginLeft, 30);
        EXPECT_EQ(w->Text1[3]->text(), "192");  // 297 − 20 − 170 ÷ 2
        testing_support::expectControlsWhole(w);
        testing_support::expectTextFits(w);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QTest::mouseClick(w->Command4, Qt::LeftButton);
    });
    p.choose("FilePrint");
    ASSERT_TRUE(QFile::exists(pdf));
    // One pixel a millimetre: the picture spans 30 .. 200 mm across and 20 .. 105 mm down.
    QProcess render;
    render.start("pdftoppm", {"-r", "25.4", "-png", "-singlefile", pdf, folder.filePath("page")});
    ASSERT_TRUE(render.waitForFinished(20000));
    QImage page(folder.filePath("page.png"));
    ASSERT_EQ(page.width(), 210);
    ASSERT_NEAR(page.height(), 297, 1);
    auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
    EXPECT_FALSE(dark(28, 60));
    EXPECT_TRUE(dark(32, 60));
    EXPECT_TRUE(dark(198, 60));
    EXPECT_FALSE(dark(202, 60));
    EXPECT_FALSE(dark(100, 18));
    EXPECT_TRUE(dark(100, 22));
    EXPECT_TRUE(dark(100, 103));
    EXPECT_FALSE(dark(100, 107));
    p.s.Dirty = 0;
}

// ﾍﾙﾌﾟ › 操作・機能説明 shows Pennwyl's page in the program's own help window, with no web browser
// asked; the page says what 開く reads.
TEST(PennwylRoad, TheHelpShowsInTheProgramsOwnWindowAndSaysWhatOpenReads) {
    QTemporaryDir folder;
    vb::seedFolder(SUITE_RESOURCES_DIR, folder.path().toStdString());
    Paint p(folder.path().toStdString());
    testing_support::RecordingDesktop desktop;
    p.frame->desktop = &desktop;
    p.choose("Hmenu01");
    auto* help = p.frame->findChild<vb::HelpWindow*>();
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(desktop.opened.empty());
    EXPECT_TRUE(help->browser()->source().toLocalFile().endsWith("help/Vrol/index.html"));
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Pennwyl 操作・機能説明"));
    const QString text = help->browser()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("BMP と JPEG の画像を開きます")));
    EXPECT_FALSE(text.contains(QStringLiteral("BMP、PNG、JPEG などの画像を開きます")));
    // Asked again, the same window comes to the front.
    help->hide();
    p.choose("Hmenu01");
    EXPECT_EQ(p.frame->findChildren<vb::HelpWindow*>().size(), 1);
    EXPECT_TRUE(help->isVisible());
}
