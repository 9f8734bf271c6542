// Pennwyl's tools end to end: on a drawing of two rooms the selection tool picks one room
// automatically, the colouring settings window sets a gradation, 着色実行 colours the room,
// the hatch tool hatches it and the text tool letters it, each pasted in front through the
// canvas popup; the picture saved as BMP holds exactly that. A DXF drawing imported through its
// menu entry and the import window lands on the picture with its proportions kept.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>

#include "common/files.h"
#include "paint/colouring.h"
#include "paint/hatch_lines.h"
#include "paint/image_files.h"
#include "paint/part_image_bytes.h"
#include "paint/ui/canvas_window.h"
#include "paint/ui/colouring_dialogs.h"
#include "paint/ui/new_image_dialog.h"
#include "paint/ui/palette_window.h"
#include "paint/ui/tool_dialogs.h"
#include "pennwyl_fixture.h"
#include "support/text_fit.h"

using namespace pennwyl;
using e2e::Paint;
using e2e::whenShown;

namespace {

constexpr int kRoomsW = 400, kRoomsH = 300;
const QRgb kWall = qRgb(0, 0, 0);

// Two rooms inside a frame of walls two pixels thick: the left room's inside is x 22 … 199,
// y 22 … 277; the right one's x 202 … 377.
QImage twoRooms() {
    QImage img(kRoomsW, kRoomsH, QImage::Format_RGB32);
    img.fill(Qt::white);
    auto box = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) img.setPixel(x, y, kWall);
    };
    box(20, 20, 379, 21);
    box(20, 278, 379, 279);
    box(20, 20, 21, 279);
    box(378, 20, 379, 279);
    box(200, 20, 201, 279);
    return img;
}

QRgb rgb(const QImage& img, int x, int y) {
    return img.pixel(x, y) | 0xFF000000u;
}

// Pixels of `colour` in the rectangle.
int countIn(const QImage& img, QRect r, QRgb colour) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += rgb(img, x, y) == colour;
    return n;
}

void clickTool(ToolPalette* palette, int index) {
    QTest::mouseClick(palette->Option1[size_t(index)], Qt::LeftButton);
    QApplication::processEvents();
}

void releaseOn(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
}

// 前面に貼付 from the canvas popup, as a right click offers it.
void pasteInFront(Paint& p, TkpSaku* c, QPoint at) {
    QTest::mouseClick(c->view(), Qt::RightButton, {}, at);
    QApplication::processEvents();
    auto* popup = p.frame->findChild<QMenu*>("LDmenu");
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->isVisible());
    QAction* front = p.frame->findChild<QAction*>("LDmenu111_0");
    ASSERT_TRUE(front);
    popup->close();
    front->trigger();
    QApplication::processEvents();
}

}  // namespace

TEST(PennwylToolsRoad, AutomaticSelectionGradationHatchAndTextSavedAsBmp) {
    QTemporaryDir folder;
    const QString source = folder.filePath("rooms.bmp");
    ASSERT_EQ(savePicture({twoRooms(), 24, {}}, source.toStdString(), kFormatBmp, 24, 2), 0);
    Paint p(folder.path().toStdString());
    ASSERT_TRUE(p.exposed);
    p.frame->FilLOAD2(source.toStdString());
    TkpSaku* c = p.frame->canvas();
    ASSERT_TRUE(c);
    ToolPalette* palette = p.frame->palette();
    ASSERT_TRUE(palette->isVisible());
    // Every caption of the palette shows whole, none under the frame laid out below it.
    testing_support::expectTextFits(palette);
    const QImage before = c->model.LeadS.bitmap.pixels.copy();
    auto at = [&](int x, int y) { return c->model.toDisplay(QPointF(x + 0.5, y + 0.5)).toPoint(); };

    // 範囲選択 with the shape 自動: a click in the left room selects its inside only.
    clickTool(palette, kToolSelect - 1);
    palette->Combo1->setCurrentIndex(4);
    emit palette->Combo1->activated(4);
    ASSERT_EQ(p.s.SelShape, 5);
    QTest::mouseClick(c->view(), Qt::LeftButton, {}, at(100, 150));
    QApplication::processEvents();
    const QRect room(22, 22, 178, 256);
    ASSERT_TRUE(c->model.LEAD1.hasRgn());
    EXPECT_EQ(c->model.LEAD1.region.bounds(), room);
    EXPECT_EQ(c->model.LEAD1.region.area(), room.width() * room.height());

    // The swatch opens 着色設定: ｸﾞﾗﾃﾞｰｼｮﾝ, then the top-to-bottom style from the picker.
    bool set = false;
    whenShown<TkpPaset>([&](TkpPaset* d) {
        testing_support::expectTextFits(d);
        d->Combo1->setCurrentIndex(2);
        emit d->Combo1->activated(2);
        EXPECT_TRUE(d->Command4->isEnabled());
        testing_support::expectTextFits(d);
        whenShown<TkpGrset>([](TkpGrset* g) {
            testing_support::expectTextFits(g);
            QTest::mouseClick(g->cells[1], Qt::LeftButton);
        });
        QTest::mouseClick(d->Command4, Qt::LeftButton);
        EXPECT_EQ(d->GradientStyle, 1000);
        set = true;
        QTest::mouseClick(d->Command1, Qt::LeftButton);
    });
    releaseOn(palette->LEAD2);
    ASSERT_TRUE(set);
    EXPECT_EQ(p.s.palette.colourStyle, kGradationOpaque);
    EXPECT_EQ(p.s.palette.gradientStyle, 1000);

    // 着色実行: the room runs from the first colouring colour at its top to the second at its
    // bottom; the walls and the other room stay as they were.
    QTest::mouseClick(palette->Command1, Qt::LeftButton);
    QApplication::processEvents();
    const QImage coloured = c->model.LeadS.bitmap.pixels.copy();
    const QRgb first = p.s.palette.colors[3], second = p.s.palette.colors[4];
    auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                   std::abs(qBlue(a) - qBlue(b)) <=
               6;
    };
    EXPECT_TRUE(near(rgb(coloured, 100, 22), first));
    EXPECT_TRUE(near(rgb(coloured, 100, 277), second));
    EXPECT_EQ(rgb(coloured, 100, 150), rgb(coloured, 30, 150));  // the same along a row
    EXPECT_NE(rgb(coloured, 100, 100), rgb(coloured, 100, 200));
    for (QPoint q : {QPoint(100, 21), QPoint(200, 150), QPoint(300, 150), QPoint(5, 5)})
        EXPECT_EQ(rgb(coloured, q.x(), q.y()), rgb(before, q.x(), q.y())) << q.x() << "," << q.y();

    // ハッチング: the area opens on the selection; 横線 lines in the hatch colour, cut to the
    // room, pasted in front.
    p.s.HachKind = kHatchHorizontal;
    palette->showHatchSample();
    clickTool(palette, kToolHatch - 1);
    ASSERT_EQ(p.s.CurTool, kToolHatch);
    pasteInFront(p, c, at(100, 150));
    const QImage hatched = c->model.LeadS.bitmap.pixels.copy();
    const QRgb ink = p.s.palette.colors[1];
    const int lineRows = countIn(hatched, QRect(100, 22, 1, 256), ink);
    EXPECT_GE(lineRows, 8);
    EXPECT_LE(lineRows, 12);
    EXPECT_EQ(countIn(hatched, QRect(202, 22, 176, 256), ink), 0);  // not in the other room
    EXPECT_EQ(p.s.CurTool, kToolSelect);

    // 文字入力: the text typed into its window floats at the view's corner, pasted in front.
    bool typed = false;
    whenShown<TextDialog>([&](TextDialog* d) {
        d->text->insertPlainText(QStringLiteral("居間"));  // as an input method commits it
        typed = true;
        auto* box = d->findChild<QDialogButtonBox*>();
        ASSERT_TRUE(box);
        QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    clickTool(palette, kToolText - 1);
    ASSERT_TRUE(typed);
    ASSERT_TRUE(c->model.LEAD1.hasRgn());
    const QRect text = c->model.LEAD1.region.bounds();
    EXPECT_EQ(text.topLeft(), QPoint(0, 0));
    pasteInFront(p, c, at(text.center().x(), text.center().y()));
    const QImage lettered = c->model.LeadS.bitmap.pixels.copy();
    const QRgb white = qRgb(255, 255, 255);
    const int area = text.width() * text.height();
    EXPECT_EQ(countIn(hatched, text, white), area);  // white outside the walls before
    EXPECT_GT(area - countIn(lettered, text, white), 20);

    // BMP保存: the file holds the picture as it is shown, at 24 bits.
    const QString saved = folder.filePath("coloured.bmp");
    whenShown<QFileDialog>([&](QFileDialog* d) { e2e::chooseFile(d, saved); });
    p.choose("FileSV");
    QImage back(saved);
    ASSERT_EQ(back.size(), QSize(kRoomsW, kRoomsH));
    for (int y = 0; y < kRoomsH; ++y)
        for (int x = 0; x < kRoomsW; ++x)
            ASSERT_EQ(rgb(back, x, y), rgb(lettered, x, y)) << x << "," << y;
    EXPECT_EQ(countIn(back, QRect(202, 22, 176, 256), qRgb(255, 255, 255)), 176 * 256);
    EXPECT_EQ(p.s.Dirty, 0);
    if (const char* dir = std::getenv("SUITE_SCREENSHOT_DIR"))
        p.frame->grab().save(QString::fromLocal8Bit(dir) + "/pennwyl-tools.png");
    p.messages.answers = {vb::Answer::Yes};
}

TEST(PennwylToolsRoad, ADxfDrawingIsImportedOverThePictureKeepingItsProportions) {
    QTemporaryDir folder;
    // An A3 sheet: its diagonal and a circle of 100 round its centre.
    const QString dxf = folder.filePath("sheet.dxf");
    {
        QFile f(dxf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const char* pairs[] = {"0",  "SECTION", "2",  "HEADER",  "9",  "$EXTMIN",  "10", "0",
                               "20", "0",       "9",  "$EXTMAX", "10", "420",      "20", "297",
                               "0",  "ENDSEC",  "0",  "SECTION", "2",  "ENTITIES", "0",  "LINE",
                               "8",  "0",       "10", "0",       "20", "0",        "11", "420",
                               "21", "297",     "0",  "CIRCLE",  "8",  "0",        "10", "210",
                               "20", "148.5",   "40", "100",     "0",  "ENDSEC",   "0",  "EOF"};
        for (const char* v : pairs) f.write(QByteArray(v) + "\r\n");
    }
    const QString source = folder.filePath("blank.bmp");
    QImage blank(707, 500, QImage::Format_RGB32);
    blank.fill(Qt::white);
    ASSERT_EQ(savePicture({blank, 24, {}}, source.toStdString(), kFormatBmp, 24, 2), 0);
    Paint p(folder.path().toStdString());
    p.frame->FilLOAD2(source.toStdString());
    TkpSaku* c = p.frame->canvas();
    ASSERT_TRUE(c);

    // ファイル › ファイルの取込 › DXFﾌｧｲﾙを取込: the file chosen in its dialog is drawn over the
    // picture.
    whenShown<QFileDialog>([&](QFileDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("取込図面ﾌｧｲﾙ選択"));
        e2e::chooseFile(d, dxf);
    });
    p.choose("FileAdd2_0");
    EXPECT_TRUE(p.messages.shown.empty());
    EXPECT_TRUE(p.frame->menuItem("MainEdit")->isEnabled());  // out of the busy state
    const QImage& img = c->model.LeadS.bitmap.pixels;
    auto inkNear = [&](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (rgb(img, x + dx, y + dy) != qRgb(255, 255, 255)) return true;
        return false;
    };
    EXPECT_TRUE(inkNear(353, 250));        // the diagonal through the centre
    EXPECT_TRUE(inkNear(176, 375));        // and a quarter of the way along it
    EXPECT_TRUE(inkNear(353 + 168, 250));  // the circle, 100 / 420 of the width out
    EXPECT_TRUE(inkNear(353, 250 - 168));  // as far up: the proportions kept
    EXPECT_FALSE(inkNear(100, 100));
    EXPECT_FALSE(inkNear(600, 450));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(p.s.PaintDir + "WORK.BMP")));

    // A drawing of texts alone has nothing to draw: the program says so, and the picture stays.
    const QString texts = folder.filePath("texts.dxf");
    {
        QFile f(texts);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const char* v :
             {"0",  "SECTION", "2",  "ENTITIES", "0", "TEXT", "8", "0",      "10", "5",
              "20", "5",       "40", "2.5",      "1", "A",    "0", "ENDSEC", "0",  "EOF"})
            f.write(QByteArray(v) + "\n");
    }
    // The drawing imported first is in no file: taking another is asked about first.
    const QImage before = img.copy();
    p.messages.answers = {vb::Answer::Yes};
    whenShown<QFileDialog>([&](QFileDialog* d) { e2e::chooseFile(d, texts); });
    p.choose("FileAdd2_0");
    ASSERT_EQ(p.messages.shown.size(), 2u);
    EXPECT_EQ(p.messages.shown[0].title, "未保存確認");
    EXPECT_EQ(p.messages.shown[1].text, "図面要素がありません。");
    EXPECT_EQ(p.messages.shown[1].title, "図面ファイルの取込");
    EXPECT_EQ(c->model.LeadS.bitmap.pixels, before);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(p.s.PaintDir + "WORK.BMP")));
    p.messages.answers = {vb::Answer::Yes};
}

// A picture saved as BMP closes without a question while nothing has changed it, also after
// 着色設定 was opened and cancelled; a change makes closing ask again.
TEST(PennwylToolsRoad, ACancelledDialogLeavesASavedPictureUnchanged) {
    QTemporaryDir folder;
    const QString source = folder.filePath("rooms.bmp");
    ASSERT_EQ(savePicture({twoRooms(), 24, {}}, source.toStdString(), kFormatBmp, 24, 2), 0);
    Paint p(folder.path().toStdString());
    ASSERT_TRUE(p.exposed);
    whenShown<QFileDialog>([&](QFileDialog* d) { e2e::chooseFile(d, source); });
    p.choose("FileOpen");
    ASSERT_TRUE(p.frame->canvas());
    whenShown<QFileDialog>(
        [&](QFileDialog* d) { e2e::chooseFile(d, folder.filePath("kept.bmp")); });
    p.choose("FileSV");
    ASSERT_EQ(p.s.Dirty, 0);
    bool cancelled = false;
    whenShown<TkpPaset>([&](TkpPaset* d) {
        d->Combo1->setCurrentIndex(2);
        emit d->Combo1->activated(2);
        cancelled = true;
        QTest::mouseClick(d->Command2, Qt::LeftButton);
    });
    releaseOn(p.frame->palette()->LEAD2);
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(p.s.Dirty, 0);
    p.choose("ColorInvert");
    p.messages.answers = {vb::Answer::No};
    p.choose("FileClose");
    ASSERT_EQ(p.messages.shown.size(), 1u);
    EXPECT_EQ(p.messages.shown[0].title, "未保存確認");
    EXPECT_TRUE(p.frame->canvas());
    p.messages.answers = {vb::Answer::Yes};
}

TEST(PennwylToolsRoad, PartsAndPatternsComeFromTheirFoldersInTheOtherFormatsToo) {
    QTemporaryDir folder;
    const QString source = folder.filePath("rooms.bmp");
    ASSERT_EQ(savePicture({twoRooms(), 24, {}}, source.toStdString(), kFormatBmp, 24, 2), 0);
    Paint p(folder.path().toStdString());
    ASSERT_TRUE(p.exposed);
    // The program made its parts and pattern folders.
    const QString parts = folder.filePath("部品"), patterns = folder.filePath("ﾊﾟﾀｰﾝ");
    ASSERT_TRUE(QFileInfo(parts).isDir());
    ASSERT_TRUE(QFileInfo(patterns).isDir());
    part_bytes::Metafile box;
    box.pen(5, kBlack);
    box.brush(0, qRgb(255, 0, 0));
    box.rectangle(QRect(360, 180, 720, 360));
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(parts + "/BOX.WMF", box.bytes(QRect(0, 0, 1440, 720)));
    write(patterns + "/CHECK.IMG",
          part_bytes::gemImage(1, 16, 2, QByteArray("\x80\x02\xF0\xF0\x80\x02\x0F\x0F", 8)));
    p.frame->FilLOAD2(source.toStdString());
    TkpSaku* c = p.frame->canvas();
    ASSERT_TRUE(c);
    ToolPalette* palette = p.frame->palette();

    // 部品呼出: 部品選択 opens in 部品; the metafile floats at its drawn size.
    QString openedIn;
    whenShown<QFileDialog>([&](QFileDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("部品選択"));
        openedIn = d->directory().absolutePath();
        e2e::chooseFile(d, parts + "/BOX.WMF");
    });
    clickTool(palette, kToolPart - 1);
    EXPECT_EQ(openedIn, QFileInfo(parts).absoluteFilePath());
    EXPECT_TRUE(p.messages.shown.empty());
    EXPECT_EQ(p.s.ToolState, kFloatingPending);
    EXPECT_EQ(c->model.LEAD1.region.bounds().size(), QSize(96, 48));

    // 着色設定 › ﾊﾟﾀｰﾝ選択 opens in ﾊﾟﾀｰﾝ; the GEM Image becomes the pattern tile.
    openedIn.clear();
    whenShown<TkpPaset>([&](TkpPaset* d) {
        d->Combo1->setCurrentIndex(1);
        emit d->Combo1->activated(1);
        whenShown<QFileDialog>([&](QFileDialog* f) {
            EXPECT_EQ(f->windowTitle(), QStringLiteral("ﾊﾟﾀｰﾝ選択"));
            openedIn = f->directory().absolutePath();
            e2e::chooseFile(f, patterns + "/CHECK.IMG");
        });
        QTest::mouseClick(d->Command3, Qt::LeftButton);
        QTest::mouseClick(d->Command1, Qt::LeftButton);
    });
    releaseOn(palette->LEAD2);
    EXPECT_EQ(openedIn, QFileInfo(patterns).absoluteFilePath());
    EXPECT_EQ(QString::fromStdString(p.s.PatternFile), patterns + "/CHECK.IMG");
    const QImage tile = patternTile(p.s);
    ASSERT_EQ(tile.size(), QSize(16, 2));
    EXPECT_EQ(rgb(tile, 0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(rgb(tile, 4, 0), qRgb(255, 255, 255));
    p.messages.answers = {vb::Answer::Yes};
}

TEST(PennwylToolsRoad, APlacedButUnfixedTextHatchOrPartIsAChangeThatExitAsksAbout) {
    QTemporaryDir folder;
    Paint p(folder.path().toStdString());
    ASSERT_TRUE(p.exposed);
    const QString part = folder.filePath("部品/BOX.BMP");
    QImage box(24, 16, QImage::Format_RGB32);
    box.fill(qRgb(255, 0, 0));
    ASSERT_EQ(savePicture({box, 24, {}}, part.toStdString(), kFormatBmp, 24, 2), 0);

    struct Case {
        int tool;
        std::function<void()> script;
    } cases[] = {
        {kToolText,
         [] {
             whenShown<TextDialog>([](TextDialog* d) {
                 d->text->insertPlainText(QStringLiteral("居間"));
                 QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                                   Qt::LeftButton);
             });
         }},
        {kToolHatch, [] {}},
        {kToolPart,
         [&] { whenShown<QFileDialog>([&](QFileDialog* d) { e2e::chooseFile(d, part); }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        // A new picture: unchanged, it closes without a question.
        whenShown<TkpNewF>([](TkpNewF* d) { QTest::mouseClick(d->cmdOK, Qt::LeftButton); });
        p.choose("FileNew");
        ASSERT_TRUE(p.frame->canvas());
        c.script();
        clickTool(p.frame->palette(), c.tool - 1);
        EXPECT_EQ(p.s.Dirty, 0);
        p.messages.shown.clear();
        // Exit asks the unsaved picture's question; いいえ keeps the program and the work.
        p.messages.answers = {vb::Answer::No};
        EXPECT_FALSE(p.frame->close());
        ASSERT_EQ(p.messages.shown.size(), 1u);
        EXPECT_EQ(p.messages.shown[0].text, "現在の画像を保存せず閉じてよろしいですか？");
        EXPECT_EQ(p.messages.shown[0].title, "未保存確認");
        ASSERT_TRUE(p.frame->canvas());
        EXPECT_TRUE(p.frame->canvas()->model.holdsUnfixedWork());
        p.messages.answers = {vb::Answer::Yes};
        p.choose("FileClose");
        EXPECT_FALSE(p.frame->canvas());
    }
    // A selection with nothing on it is no change.
    whenShown<TkpNewF>([](TkpNewF* d) { QTest::mouseClick(d->cmdOK, Qt::LeftButton); });
    p.choose("FileNew");
    ASSERT_TRUE(p.frame->canvas());
    p.frame->canvas()->model.LEAD1.region = Region::rectangle(QRect(10, 10, 50, 40));
    p.messages.shown.clear();
    EXPECT_TRUE(p.frame->close());
    EXPECT_TRUE(p.messages.shown.empty());
}

TEST(PennwylToolsRoad, TheTextWindowShowsItsCaptionWholeAndStartsInTheJapaneseFace) {
    QTemporaryDir folder;
    Paint p(folder.path().toStdString());
    p.frame->resize(1280, 800);
    ASSERT_TRUE(p.exposed);
    whenShown<TkpNewF>([](TkpNewF* d) { QTest::mouseClick(d->cmdOK, Qt::LeftButton); });
    p.choose("FileNew");
    ASSERT_TRUE(p.frame->canvas());
    bool seen = false;
    whenShown<TextDialog>([&](TextDialog* d) {
        seen = true;
        auto* caption = d->findChild<QLabel*>("caption");
        ASSERT_TRUE(caption);
        // The mnemonic leads to the text box, so "&" is no character of the caption shown.
        EXPECT_EQ(caption->buddy(), d->text);
        QTest::keyClick(d, Qt::Key_T, Qt::AltModifier);
        EXPECT_TRUE(d->text->hasFocus());
        bool faceShown = false;
        for (QLabel* l : d->findChildren<QLabel*>())
            faceShown |= l->text() == QStringLiteral("IPAPGothic 9pt");
        EXPECT_TRUE(faceShown);
        testing_support::expectControlsWhole(d);
        testing_support::expectTextFits(d);
        if (const char* dir = std::getenv("SUITE_SCREENSHOT_DIR"))
            d->grab().save(QString::fromLocal8Bit(dir) + "/pennwyl-text.png");
        d->reject();
    });
    clickTool(p.frame->palette(), kToolText - 1);
    EXPECT_TRUE(seen);
    EXPECT_EQ(p.s.CurTool, kToolSelect);  // cancelled: back to 範囲選択
}

// 文字入力: the lettering comes at the view's corner; a click of the text tool beside it brings
// it to the click, its top-left corner there, and it stays a selection to paste.
TEST(PennwylToolsRoad, TheTextGoesWhereTheTextToolClicks) {
    QTemporaryDir folder;
    const QString source = folder.filePath("rooms.bmp");
    ASSERT_EQ(savePicture({twoRooms(), 24, {}}, source.toStdString(), kFormatBmp, 24, 2), 0);
    Paint p(folder.path().toStdString());
    p.frame->FilLOAD2(source.toStdString());
    TkpSaku* c = p.frame->canvas();
    ASSERT_TRUE(c);
    whenShown<TextDialog>([](TextDialog* d) {
        d->text->insertPlainText(QStringLiteral("居間"));
        QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    });
    clickTool(p.frame->palette(), kToolText - 1);
    ASSERT_TRUE(c->model.LEAD1.hasRgn());
    const QSize lettering = c->model.LEAD1.region.bounds().size();
    ASSERT_EQ(c->model.LEAD1.region.bounds().topLeft(), QPoint(0, 0));
    const QPoint click = c->model.toDisplay(QPointF(250, 120)).toPoint();
    QTest::mouseClick(c->view(), Qt::LeftButton, {}, click);
    QApplication::processEvents();
    EXPECT_EQ(c->model.LEAD1.region.bounds(), QRect(QPoint(250, 120), lettering));
    pasteInFront(p, c, click + QPoint(2, 2));
    const QImage& img = c->model.LeadS.bitmap.pixels;
    EXPECT_GT(countIn(img, QRect(QPoint(250, 120), lettering), qRgb(255, 255, 255)), 0);
    EXPECT_LT(countIn(img, QRect(QPoint(250, 120), lettering), qRgb(255, 255, 255)),
              lettering.width() * lettering.height());  // the letters are there
    EXPECT_EQ(countIn(img, QRect(QPoint(22, 22), lettering), qRgb(255, 255, 255)),
              lettering.width() * lettering.height());  // and not at the corner
    p.messages.answers = {vb::Answer::Yes};
}

// The picture and drawing dialogs start in the user's folders, not the program's: 開く in the
// documents folder, the drawing import then where the picture came from.
TEST(PennwylToolsRoad, TheOpenAndImportDialogsStartInTheUsersFolders) {
    QTemporaryDir program, pictures;
    const QString source = pictures.filePath("rooms.bmp");
    ASSERT_EQ(savePicture({twoRooms(), 24, {}}, source.toStdString(), kFormatBmp, 24, 2), 0);
    Paint p(program.path().toStdString());
    QString openedIn, importedFrom;
    whenShown<QFileDialog>([&](QFileDialog* d) {
        openedIn = d->directory().absolutePath();
        e2e::chooseFile(d, source);
    });
    p.choose("FileOpen");
    ASSERT_TRUE(p.frame->canvas());
    EXPECT_EQ(openedIn + "/", QString::fromStdString(vb::documentsFolder()));
    whenShown<QFileDialog>([&](QFileDialog* d) {
        importedFrom = d->directory().absolutePath();
        d->reject();
    });
    p.choose("FileAdd2_0");
    EXPECT_EQ(importedFrom, QDir(pictures.path()).absolutePath());
}
