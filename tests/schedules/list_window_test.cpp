// The list window offscreen: the grid as loaded, the unit button, the print question, and every
// text whole in the fonts we ship with the longest names and accessories.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QHeaderView>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <fstream>

#include "common/ui/print_job.h"
#include "schedule_fixture.h"
#include "schedules/ui/form_hirosu.h"
#include "support/text_fit.h"

using namespace brak;
using schedules_test::SetInMemory;

namespace {

struct Window {
    SetInMemory set;
    QTemporaryDir out;
    QPrinter printer{QPrinter::HighResolution};
    Window() {
        schedules_test::ensureApplication();
        testing_support::useProgramFont();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out.filePath("list.pdf"));
    }
};

QString cell(const ui::FormHirosu& w, int r, int c) {
    return w.table()->item(r, c)->text();
}

}  // namespace

TEST(ListWindow, ShowsTheListSwitchesUnitsAndAsksBeforePrinting) {
    Window t;
    t.set.element(1, 0, 0, 960, 0, 2, 2023, 1800, 1700);
    t.set.element(2, 0, 0, 480, 0, 4, 20000, 0, 0);
    ui::FormHirosu w(t.set.app, t.printer);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("建具設定リスト"));
    ASSERT_EQ(w.table()->rowCount(), 2);
    EXPECT_EQ(w.table()->horizontalHeaderItem(4)->text(), QStringLiteral("  名    称"));
    EXPECT_EQ(cell(w, 0, 2), QStringLiteral("2枚引違"));
    EXPECT_EQ(cell(w, 0, 8), QStringLiteral("網戸 手摺り 雨戸"));
    EXPECT_EQ(cell(w, 1, 0), QStringLiteral("2"));
    EXPECT_EQ(cell(w, 1, 2), QStringLiteral("両開ドア"));
    EXPECT_EQ(cell(w, 1, 3), QStringLiteral("未定"));
    EXPECT_TRUE(t.set.exists("TEST1.S3"));
    EXPECT_TRUE(t.set.exists("TEST1.S4"));

    QTest::mouseClick(w.unitButton(), Qt::LeftButton);
    EXPECT_EQ(cell(w, 0, 5), QStringLiteral("6.0尺"));
    EXPECT_EQ(cell(w, 1, 6), QStringLiteral("尺"));
    EXPECT_EQ(w.unitButton()->text(), QStringLiteral("ｍ表示"));

    t.set.t.fakes.messages.answers = {vb::Answer::No};
    QTest::mouseClick(w.printButton(), Qt::LeftButton);
    ASSERT_EQ(t.set.t.fakes.messages.shown.size(), 1u);
    EXPECT_EQ(t.set.t.fakes.messages.shown[0].title, "建具設定リストの印刷");
    EXPECT_EQ(t.set.t.fakes.messages.shown[0].text, "建具設定リストを印刷しますか。");
    EXPECT_FALSE(QFile::exists(t.out.filePath("list.pdf")));
    t.set.t.fakes.messages.answers = {vb::Answer::Yes};
    QTest::mouseClick(w.printButton(), Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(t.out.filePath("list.pdf")));
    EXPECT_EQ(t.set.t.fakes.messages.shown.size(), 2u);  // no failure box

    QTest::mouseClick(w.closeButton(), Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

// A file that cannot be made is reported, and the printer is left as it was chosen.
TEST(ListWindow, APrinterThatCannotPrintIsReported) {
    Window t;
    const QString impossible = t.out.filePath("no/such/folder/list.pdf");
    t.printer.setOutputFileName(impossible);
    t.set.element(1, 0, 0, 960, 0, 2, 2000, 1800, 1700);
    ui::FormHirosu w(t.set.app, t.printer);
    t.set.t.fakes.messages.answers = {vb::Answer::Yes};
    QTest::mouseClick(w.printButton(), Qt::LeftButton);
    ASSERT_EQ(t.set.t.fakes.messages.shown.size(), 2u);
    EXPECT_EQ(t.set.t.fakes.messages.shown[1].text,
              "印刷できませんでした｡ﾌﾟﾘﾝﾀの設定を確認して下さい｡");
    EXPECT_EQ(t.printer.outputFileName(), impossible);
    EXPECT_NE(t.printer.printerState(), QPrinter::Active);
    // The next choice takes: the list prints into it.
    t.printer.setOutputFileName(t.out.filePath("list.pdf"));
    EXPECT_EQ(t.printer.outputFileName(), t.out.filePath("list.pdf"));
    t.set.t.fakes.messages.answers = {vb::Answer::Yes};
    QTest::mouseClick(w.printButton(), Qt::LeftButton);
    EXPECT_EQ(t.set.t.fakes.messages.shown.size(), 3u);
    EXPECT_TRUE(QFileInfo(t.out.filePath("list.pdf")).size() > 0);
}

// No printer and no file chosen: the print dialog offers the PDF printer; cancelled, nothing is
// printed and nothing is said.
TEST(ListWindow, WithoutAPrinterThePrintDialogOffersThePdfPrinter) {
    if (vb::printerInstalled()) GTEST_SKIP() << "a printer is installed";
    Window t;
    t.printer.setOutputFileName({});
    t.set.element(1, 0, 0, 960, 0, 2, 2000, 1800, 1700);
    ui::FormHirosu w(t.set.app, t.printer);
    bool offered = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            offered = true;
            d->reject();
        }
    });
    watch.start();
    t.set.t.fakes.messages.answers = {vb::Answer::Yes};
    QTest::mouseClick(w.printButton(), Qt::LeftButton);
    EXPECT_TRUE(offered);
    EXPECT_EQ(t.set.t.fakes.messages.shown.size(), 1u) << "only the question";
}

TEST(ListWindow, AFailedLoadIsReportedAndTheListStillShows) {
    Window t;
    t.set.element(1, 0, 0, 960, 0, 2, 2000, 1800, 1700);
    t.set.s.EnvSetting(1) = t.set.dataDir + "missing/";
    ui::FormHirosu w(t.set.app, t.printer);
    EXPECT_EQ(w.table()->rowCount(), 1);
    ASSERT_EQ(t.set.t.fakes.messages.shown.size(), 1u);
    EXPECT_EQ(t.set.t.fakes.messages.shown[0].title, "エラー確認");
}

TEST(ListWindow, TheLongestTextsFit) {
    Window t;
    // A registered name filling its 28 bytes with full-width characters (fitting 81: record 9,
    // slot 9), a bay-window sliding door's kind and the longest accessories.
    std::string bytes(11 * 256, ' ');
    const std::string name = vb::toCp932("玄関引戸親子両開き防火断熱型");
    bytes.replace(8 * 256 + 8 * 28, 28, name);
    std::ofstream(t.set.appDir + "MUTGDAT.vtn", std::ios::binary) << bytes;
    t.set.element(1, 0, 0, 30000, 0, 302, 9081, 12345, 12345);
    t.set.element(1, 0, 0, 960, 0, 2, 28, 2000, 1800);
    ui::FormHirosu w(t.set.app, t.printer);
    w.show();
    ASSERT_EQ(cell(w, 0, 4).size(), 14);
    EXPECT_EQ(cell(w, 0, 2), QStringLiteral("出窓9枚引違"));
    for (int press = 0; press < 3; ++press) {
        testing_support::expectTextFits(&w);
        QTest::mouseClick(w.unitButton(), Qt::LeftButton);
    }
}
