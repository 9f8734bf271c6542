// The schedules road: the sample house opened in 建具設定, its fittings list window opened from
// the palette's "設定リスト", the sizes switched to 尺, the CSV files written through the save
// dialog, the list printed to a PDF through the program's printer, and its print dialog
// opened and cancelled. With
// SUITE_README_PICTURES=<folder> it also writes the README pictures of the list window and of
// the printed page there.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

#include "common/cp932.h"
#include "common/ui/print_job.h"
#include "core/menu_states.h"
#include "plan/ui/tategu_window.h"
#include "program_fixture.h"
#include "schedules/ui/form_hirosu.h"

using e2e::Program;
using namespace brak;
namespace fs = std::filesystem;

namespace {

QString output(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

TEST(SchedulesRoad, TheSampleHouseListedInShakuWrittenAsCsvAndPrinted) {
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) GTEST_SKIP() << "poppler absent";
    Program p(SUITE_RESOURCES_DIR);
    ASSERT_TRUE(p.window);
    for (const auto& f : fs::directory_iterator(std::string(SUITE_TEST_DATA) + "/house"))
        fs::copy_file(f.path(), p.dataDir + f.path().filename().string());
    // The data folder as a folder typed in is kept: without its trailing separator.
    ASSERT_EQ(p.dataDir.back(), '/');
    p.app.s.EnvSetting(1) = p.dataDir.substr(0, p.dataDir.size() - 1);
    p.app.s.FileName = "HOUSE";
    p.f.clock.t = std::chrono::system_clock::from_time_t(1797508800);  // 2026-12-17 12:00 UTC
    setChosenMenus(p.app);
    notifyMain(p.app);
    p.choose("Fmenu22");
    auto* tategu = p.window->findChild<FormTategu*>();
    ASSERT_TRUE(tategu);
    ASSERT_TRUE(tategu->listButton()->isEnabled());

    QTemporaryDir out;
    const QString pdf = out.filePath("list.pdf");
    QPrinter& printer = p.wiring->listPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);

    int rows = 0;
    QString firstWidth, dialogTitle, offered, printDialogTitle;
    std::vector<vb::MessageRequest> afterFiles;
    bool closed = false;
    e2e::whenModal([&](QWidget* w) {
        auto* list = qobject_cast<ui::FormHirosu*>(w);
        if (!list) return;
        rows = list->table()->rowCount();
        QTest::mouseClick(list->unitButton(), Qt::LeftButton);
        if (rows > 0) firstWidth = list->table()->item(0, 5)->text();
        if (const char* pictures = std::getenv("SUITE_README_PICTURES"))
            list->grab().save(QString::fromUtf8(pictures) + "/brakmoor-fittings-list.png");
        // ﾌｧｲﾙ出力: the save dialog offers HOUSETG.csv in the data folder; OK.
        e2e::whenModal([&](QWidget* d) {
            auto* files = qobject_cast<QFileDialog*>(d);
            if (!files) return;
            dialogTitle = files->windowTitle();
            offered = files->selectedFiles().value(0);
            auto* buttons = files->findChild<QDialogButtonBox*>();
            ASSERT_TRUE(buttons);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
        });
        const size_t before = p.f.messages.shown.size();
        QTest::mouseClick(list->fileButton(), Qt::LeftButton);
        afterFiles.assign(p.f.messages.shown.begin() + long(before), p.f.messages.shown.end());
        p.f.messages.answers = {vb::Answer::Yes};
        QTest::mouseClick(list->printButton(), Qt::LeftButton);
        // ﾌﾟﾘﾝﾀ選択: the print dialog in Japanese; cancelled, the printer stays as it was.
        e2e::whenModal([&](QWidget* d) {
            printDialogTitle = d->windowTitle();
            if (auto* dialog = qobject_cast<QDialog*>(d)) dialog->reject();
        });
        QTest::mouseClick(list->printerButton(), Qt::LeftButton);
        QTest::mouseClick(list->closeButton(), Qt::LeftButton);
        closed = true;
    });
    QTest::mouseClick(tategu->listButton(), Qt::LeftButton);
    ASSERT_TRUE(closed);
    EXPECT_FALSE(QApplication::activeModalWidget());

    // The sample house has fittings on both floors; the list shows them in 尺.
    ASSERT_GT(rows, 5);
    EXPECT_TRUE(firstWidth.endsWith(QStringLiteral("尺"))) << firstWidth.toStdString();
    EXPECT_EQ(dialogTitle, QStringLiteral("ＣＳＶファイル出力"));
    EXPECT_EQ(offered.toStdString(), p.dataDir + "HOUSETG.csv");
    // One box says where the two files went.
    ASSERT_EQ(afterFiles.size(), 1u);
    EXPECT_EQ(afterFiles[0].title, "ＣＳＶファイル出力");
    EXPECT_NE(afterFiles[0].text.find(p.dataDir + "HOUSETG.csv"), std::string::npos);
    EXPECT_NE(afterFiles[0].text.find(p.dataDir + "HOUSERM.csv"), std::string::npos);
    EXPECT_EQ(printDialogTitle, QStringLiteral("印刷"));
    EXPECT_EQ(printer.outputFileName(), pdf);
    for (const char* name : {"HOUSE.S3", "HOUSE.S4", "HOUSETG.csv", "HOUSERM.csv"})
        EXPECT_TRUE(fs::exists(p.dataDir + name)) << name;
    const std::string tg = vb::fromCp932(vb::readWholeFile(p.dataDir + "HOUSETG.csv"));
    EXPECT_EQ(tg.rfind("\"階\",\"No\",\"種    類\",\"分類\",\"名    称\",\"建具巾尺\"", 0), 0u)
        << tg;
    EXPECT_EQ(std::count(tg.begin(), tg.end(), '\n'), rows + 1);
    const std::string rm = vb::fromCp932(vb::readWholeFile(p.dataDir + "HOUSERM.csv"));
    EXPECT_NE(rm.find("床\","), std::string::npos) << rm;

    const QString info = output(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1"))))
        << info.toStdString();
    const QString text = output(QStringLiteral("pdftotext"), {"-layout", pdf, "-"});
    EXPECT_TRUE(text.contains(QStringLiteral("<<< 建具設定リスト >>>")));
    EXPECT_TRUE(text.contains(QStringLiteral("ﾌｧｲﾙ名[HOUSE]")));
    EXPECT_TRUE(text.contains(QStringLiteral("2026/12/17")));
    EXPECT_TRUE(text.contains(firstWidth)) << text.toStdString();
    if (const char* pictures = std::getenv("SUITE_README_PICTURES"))
        output(QStringLiteral("pdftoppm"),
               {"-r", "100", "-png", "-singlefile", pdf,
                QString::fromUtf8(pictures) + "/brakmoor-fittings-list-printed"});
}

// Printing the list without a printer: 印　刷 offers the PDF printer in the print dialog, with
// the set's list proposed as the file; a print that fails (a file that cannot be made) says so
// and leaves the printer as it was, so that the printer chosen next prints.
TEST(SchedulesRoad, TheListPrintsWithoutAPrinterAndAgainAfterAFailedPrint) {
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) GTEST_SKIP() << "poppler absent";
    if (vb::printerInstalled()) GTEST_SKIP() << "a printer is installed";
    Program p(SUITE_RESOURCES_DIR);
    ASSERT_TRUE(p.window);
    p.chooseSampleHouse();
    p.choose("Fmenu22");
    auto* tategu = p.window->findChild<FormTategu*>();
    ASSERT_TRUE(tategu);
    QTemporaryDir out;
    const QString offeredPdf = out.filePath("offered.pdf"), chosenPdf = out.filePath("chosen.pdf");
    QString proposed;
    int errors = 0;
    auto errorsShown = [&] {
        return static_cast<int>(std::count_if(
            p.f.messages.shown.begin(), p.f.messages.shown.end(), [](const vb::MessageRequest& m) {
                return m.text.rfind("印刷できませんでした", 0) == 0;
            }));
    };
    // The print dialog, answered with a file to print into.
    auto printInto = [&](const QString& pdf) {
        e2e::whenModal([&proposed, pdf](QWidget* d) {
            auto* dialog = qobject_cast<QPrintDialog*>(d);
            if (!dialog) return;
            auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            if (file) {
                if (proposed.isEmpty()) proposed = file->text();  // the first dialog's
                file->setText(pdf);
            }
            dialog->accept();
        });
    };
    bool closed = false;
    e2e::whenModal([&](QWidget* w) {
        auto* list = qobject_cast<ui::FormHirosu*>(w);
        if (!list) return;
        // No printer: 印　刷 opens the print dialog on the PDF printer.
        p.f.messages.answers = {vb::Answer::Yes};
        printInto(offeredPdf);
        QTest::mouseClick(list->printButton(), Qt::LeftButton);
        // A file that cannot be made: the print fails and says so.
        QPrinter& printer = p.wiring->listPrinter();
        printer.setOutputFileName(out.filePath("no/such/folder/list.pdf"));
        p.f.messages.answers = {vb::Answer::Yes};
        QTest::mouseClick(list->printButton(), Qt::LeftButton);
        errors = errorsShown();
        // ﾌﾟﾘﾝﾀ選択 › another file, then 印　刷: it prints.
        printInto(chosenPdf);
        QTest::mouseClick(list->printerButton(), Qt::LeftButton);
        p.f.messages.answers = {vb::Answer::Yes};
        QTest::mouseClick(list->printButton(), Qt::LeftButton);
        QTest::mouseClick(list->closeButton(), Qt::LeftButton);
        closed = true;
    });
    QTest::mouseClick(tategu->listButton(), Qt::LeftButton);
    ASSERT_TRUE(closed);
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("HOUSE_建具設定リスト.pdf")))
        << proposed.toStdString();
    EXPECT_TRUE(QFileInfo::exists(offeredPdf));
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(errorsShown(), 1) << "the printer chosen after the failed print prints";
    ASSERT_TRUE(QFileInfo::exists(chosenPdf));
    const QString text = output(QStringLiteral("pdftotext"), {"-layout", chosenPdf, "-"});
    EXPECT_TRUE(text.contains(QStringLiteral("ﾌｧｲﾙ名[HOUSE]"))) << text.toStdString();
}
