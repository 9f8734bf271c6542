// Pennwyl's questions that would erase the picture: Enter answers them with いいえ, and the
// picture stays as it was. Printing without a printer offers the PDF printer.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>

#include "common/ui/print_job.h"
#include "paint/ui/canvas_window.h"
#include "paint/ui/print_window.h"
#include "pennwyl_fixture.h"

using e2e::Paint;

TEST(PennwylQuestions, EnterOnTheEraseQuestionsKeepsThePicture) {
    QTemporaryDir folder;
    const QString source = folder.filePath("plan.bmp");
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int x = 4; x < 60; ++x) picture.setPixel(x, 20, qRgb(200, 0, 0));
    ASSERT_TRUE(picture.save(source, "BMP"));
    Paint p(folder.path().toStdString());
    p.frame->FilLOAD2(source.toStdString());
    ASSERT_TRUE(p.frame->canvas());
    const QImage before = p.frame->canvas()->model.LeadS.bitmap.pixels.copy();
    for (const char* item : {"ClsAAL", "ClsABL"}) {
        p.messages.shown.clear();
        p.messages.onShow = [&](const vb::MessageRequest& r) {
            // Enter: the default button.
            p.messages.answers = {r.defaultButton == 2 ? vb::Answer::No : vb::Answer::Yes};
        };
        p.choose(item);
        ASSERT_EQ(p.messages.shown.size(), 1u) << item;
        EXPECT_EQ(p.messages.shown[0].title, "全消去");
        EXPECT_EQ(p.frame->canvas()->model.LeadS.bitmap.pixels, before) << item;
    }
}

// 印刷 without a printer: the print dialog offers the PDF printer with the picture's name as the
// file; the picture prints into it, no error box is shown, and a print that fails leaves the
// printer ready for the next one.
TEST(PennwylQuestions, PrintingWithoutAPrinterOffersThePdfPrinter) {
    if (vb::printerInstalled()) GTEST_SKIP() << "a printer is installed";
    QTemporaryDir folder;
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::white);
    Paint p(folder.path().toStdString());
    QPrinter printer(QPrinter::HighResolution);
    pennwyl::TkpPrint window(printer, p.messages, nullptr);
    window.setPicture(picture);
    window.setJobName(QStringLiteral("plan"));
    const QString pdf = folder.filePath("printed.pdf");
    QString proposed;
    auto printInto = [&](const QString& file) {
        e2e::whenShown<QPrintDialog>([&proposed, file](QPrintDialog* d) {
            if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("filename"))) {
                proposed = name->text();
                name->setText(file);
            }
            d->accept();
        });
    };
    printInto(pdf);
    window.print();
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("plan.pdf"))) << proposed.toStdString();
    EXPECT_TRUE(p.messages.shown.empty()) << p.messages.shown[0].text;
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    // A file that cannot be made: one error box; then another file prints.
    printer.setOutputFileName(folder.filePath("no/such/folder/x.pdf"));
    window.print();
    EXPECT_EQ(p.messages.shown.size(), 1u);
    printInto(folder.filePath("again.pdf"));
    window.printerSetup();
    window.print();
    EXPECT_EQ(p.messages.shown.size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("again.pdf")));
}
