// Pennwyl's questions that would erase the picture: Enter answers them with いいえ, and the
// picture stays as it was; a drawing imported over unsaved work is asked about first and has no
// name of its own; only a change since the picture was opened or saved is asked about; the
// size dialog of a new picture answers to Enter and Esc. Printing without a printer offers the
// PDF printer.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>

#include "common/ui/print_job.h"
#include "paint/image_files.h"
#include "paint/ui/canvas_window.h"
#include "paint/ui/new_image_dialog.h"
#include "paint/ui/paint_dialogs.h"
#include "paint/ui/print_window.h"
#include "pennwyl_fixture.h"

using e2e::Paint;
using e2e::whenShown;

namespace {

// A photo of 300 × 200 pixels: grey, with a red stripe.
QString savePhoto(const QTemporaryDir& folder) {
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(qRgb(120, 140, 160));
    for (int x = 0; x < 300; ++x) photo.setPixel(x, 100, qRgb(255, 0, 0));
    const QString path = folder.filePath("photo.bmp");
    EXPECT_EQ(pennwyl::savePicture({photo, 24, {}}, path.toStdString(), pennwyl::kFormatBmp, 24, 2),
              0);
    return path;
}

// A DXF drawing: one line across its extent.
QString saveLineDrawing(const QTemporaryDir& folder) {
    const QString path = folder.filePath("plan.dxf");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    for (const char* v :
         {"0",  "SECTION",  "2",  "HEADER", "9",  "$EXTMIN", "10", "0",      "20", "0",
          "9",  "$EXTMAX",  "10", "100",    "20", "70",      "0",  "ENDSEC", "0",  "SECTION",
          "2",  "ENTITIES", "0",  "LINE",   "8",  "0",       "10", "0",      "20", "0",
          "11", "100",      "21", "70",     "0",  "ENDSEC",  "0",  "EOF"})
        f.write(QByteArray(v) + "\n");
    return path;
}

}  // namespace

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

// A photo with an unsaved change: DXFﾌｧｲﾙを取込 asks before the drawing takes its place, いいえ
// keeps it; はい imports, and the drawing is a picture without a name: the status strip no longer
// names the photo and BMP保存 proposes no file name, so the photo's file is not offered.
TEST(PennwylQuestions, ADrawingImportedOverUnsavedWorkAsksFirstAndHasNoName) {
    QTemporaryDir folder;
    const QString photo = savePhoto(folder), dxf = saveLineDrawing(folder);
    Paint p(folder.path().toStdString());
    p.frame->FilLOAD2(photo.toStdString());
    pennwyl::TkpSaku* c = p.frame->canvas();
    ASSERT_TRUE(c);
    ASSERT_EQ(p.status(0), photo);
    p.choose("ColorInvert");  // a change the photo's file does not hold
    ASSERT_EQ(p.s.Dirty, 1);
    const QImage changed = c->model.LeadS.bitmap.pixels.copy();

    p.messages.shown.clear();
    p.messages.answers = {vb::Answer::No};
    whenShown<QFileDialog>([&](QFileDialog* d) { e2e::chooseFile(d, dxf); });
    p.choose("FileAdd2_0");
    ASSERT_EQ(p.messages.shown.size(), 1u);
    EXPECT_EQ(p.messages.shown[0].text, "現在の画像を保存せず図面を取り込んでよろしいですか？");
    EXPECT_EQ(p.messages.shown[0].title, "未保存確認");
    EXPECT_EQ(p.messages.shown[0].defaultButton, 2);  // Enter keeps the picture
    EXPECT_EQ(c->model.LeadS.bitmap.pixels, changed);
    EXPECT_EQ(p.status(0), photo);
    EXPECT_EQ(p.s.CurFile, photo.toStdString());

    p.messages.shown.clear();
    p.messages.answers = {vb::Answer::Yes};
    whenShown<QFileDialog>([&](QFileDialog* d) { e2e::chooseFile(d, dxf); });
    p.choose("FileAdd2_0");
    ASSERT_EQ(p.messages.shown.size(), 1u);  // the question, and nothing after it
    EXPECT_NE(c->model.LeadS.bitmap.pixels, changed);
    EXPECT_EQ(p.status(0), QStringLiteral("無題"));
    EXPECT_TRUE(p.s.CurFile.empty());
    EXPECT_EQ(p.s.Dirty, 1);  // the drawing is in no file yet
    QString proposed = QStringLiteral("?");
    whenShown<QFileDialog>([&](QFileDialog* d) {
        proposed = d->findChild<QLineEdit*>("fileNameEdit")->text();
        d->reject();
    });
    p.choose("FileSV");
    EXPECT_EQ(proposed, QString());
    EXPECT_TRUE(QFileInfo(photo).size() > 0);

    // 元へ戻す brings the photo back, with its change.
    p.choose("ResDat");
    EXPECT_EQ(c->model.LeadS.bitmap.pixels, changed);
    p.messages.answers = {vb::Answer::Yes};
}

// Each save proposes the picture's name with its own format's extension: a JPEG photo's BMP保存
// offers photo.bmp, never the photo's own file to write BMP into, and a BMP picture's JPEG保存
// offers the .jpg the save writes.
TEST(PennwylQuestions, EachSaveProposesThePicturesNameInItsOwnFormat) {
    QTemporaryDir folder;
    const QString bmp = savePhoto(folder), jpeg = folder.filePath("photo.jpg");
    ASSERT_TRUE(QImage(bmp).save(jpeg, "JPEG"));
    Paint p(folder.path().toStdString());
    p.frame->FilLOAD2(jpeg.toStdString());
    ASSERT_TRUE(p.frame->canvas());
    QString proposed = QStringLiteral("?");
    whenShown<QFileDialog>([&](QFileDialog* d) {
        proposed = d->findChild<QLineEdit*>("fileNameEdit")->text();
        d->reject();
    });
    p.choose("FileSV");
    EXPECT_EQ(proposed, QStringLiteral("photo.bmp"));
    p.choose("FileClose");

    p.frame->FilLOAD2(bmp.toStdString());
    ASSERT_TRUE(p.frame->canvas());
    proposed = QStringLiteral("?");
    whenShown<pennwyl::JpegSaveDialog>([&](pennwyl::JpegSaveDialog* d) {
        proposed = d->files->findChild<QLineEdit*>("fileNameEdit")->text();
        d->reject();
    });
    p.choose("FillSave2");
    EXPECT_EQ(proposed, QStringLiteral("photo.jpg"));
    EXPECT_TRUE(p.messages.shown.empty());
}

// JPEG保存 stays on with no picture open; the file chosen then gets no file, and the box says
// why in words alone, with no failure number and one full stop.
TEST(PennwylQuestions, AJpegSaveWithNoPictureSaysSoInWords) {
    QTemporaryDir folder;
    Paint p(folder.path().toStdString());
    ASSERT_FALSE(p.frame->canvas());
    ASSERT_TRUE(p.frame->menuItem("FillSave2")->isEnabled());
    whenShown<pennwyl::JpegSaveDialog>([&](pennwyl::JpegSaveDialog* d) {
        e2e::chooseFile(d->files, folder.filePath("nothing.jpg"));
    });
    p.choose("FillSave2");
    ASSERT_EQ(p.messages.shown.size(), 1u);
    EXPECT_EQ(p.messages.shown[0].text, "画像が開かれていません。");
    EXPECT_EQ(p.messages.shown[0].title, "ｴﾗｰ: ﾌｧｲﾙの保存");
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("nothing.jpg")));
}

// A picture only opened, or just saved as JPEG, closes without a question; a change since makes
// closing ask again. An unchanged picture takes a drawing without a question.
TEST(PennwylQuestions, OnlyAChangeSinceTheOpenOrTheSaveIsAskedAbout) {
    QTemporaryDir folder;
    const QString photo = savePhoto(folder), dxf = saveLineDrawing(folder);
    Paint p(folder.path().toStdString());
    p.frame->FilLOAD2(photo.toStdString());
    ASSERT_TRUE(p.frame->canvas());
    p.messages.shown.clear();
    p.choose("FileClose");
    EXPECT_TRUE(p.messages.shown.empty());
    EXPECT_FALSE(p.frame->canvas());

    p.frame->FilLOAD2(photo.toStdString());
    p.choose("ColorInvert");
    whenShown<pennwyl::JpegSaveDialog>([&](pennwyl::JpegSaveDialog* d) {
        e2e::chooseFile(d->files, folder.filePath("photo.jpg"));
    });
    p.choose("FillSave2");
    ASSERT_TRUE(QFileInfo::exists(folder.filePath("photo.jpg")));
    EXPECT_EQ(p.s.Dirty, 0);
    whenShown<QFileDialog>([&](QFileDialog* d) { e2e::chooseFile(d, dxf); });
    p.choose("FileAdd2_0");
    EXPECT_TRUE(p.messages.shown.empty());  // nothing unsaved: the drawing came in unasked
    p.messages.answers = {vb::Answer::No};
    p.choose("FileClose");  // the drawing is a change
    ASSERT_EQ(p.messages.shown.size(), 1u);
    EXPECT_EQ(p.messages.shown[0].text, "現在の画像を保存せず閉じてよろしいですか？");
    EXPECT_TRUE(p.frame->canvas());
    p.messages.answers = {vb::Answer::Yes};
}

// 新規作成のサイズ選択 answers to the keys as to its buttons: Esc cancels, Enter makes the
// picture, with the focus in a size box.
TEST(PennwylQuestions, TheNewPictureSizeDialogTakesEscAndEnter) {
    QTemporaryDir folder;
    Paint p(folder.path().toStdString());
    ASSERT_TRUE(p.exposed);
    for (int key : {Qt::Key_Escape, Qt::Key_Return}) {
        bool shown = false;
        whenShown<pennwyl::TkpNewF>([&](pennwyl::TkpNewF* d) {
            shown = true;
            d->txtWidth->setFocus();
            QTest::keyClick(d->txtWidth, Qt::Key(key));
            if (d->isVisible()) {
                ADD_FAILURE() << "the key left the dialog open";
                d->reject();
            }
        });
        p.choose("FileNew");
        ASSERT_TRUE(shown);
        EXPECT_EQ(p.frame->canvas() != nullptr, key == Qt::Key_Return);
    }
}
