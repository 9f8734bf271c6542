// The paint program's main window.
#include "paint/ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include "common/error_box.h"
#include "common/program_resources.h"
#include "common/ui/help_window.h"
#include "common/ui/path_text.h"
#include "paint/image_files.h"
#include "paint/imaging_errors.h"
#include "paint/paint_tools.h"
#include "paint/ui/canvas_window.h"
#include "paint/ui/new_image_dialog.h"
#include "paint/ui/paint_commands.h"
#include "paint/ui/paint_dialogs.h"
#include "paint/ui/palette_window.h"
#include "paint/ui/print_window.h"
#include "paint/ui/version_window.h"

namespace pennwyl {

namespace {

// Builds the main window and runs the life of its single canvas, from opening or creating a
// picture through saving and printing to closing. canvas_ is null while no picture is open, and
// the handlers test it before they act. openPath and FileNew each make a canvas, give it a bitmap
// and finish in CanvasReady; closeCanvas takes it away again. Saving and printing call GoSei, read
// LEAD5 and then free it. Which menus are available is held in menus_ and takes effect only
// through applyMenus.
const QColor kStatusBackground(235, 254, 220);

}  // namespace

MDIPForm::MDIPForm(PaintState& s, vb::MessageService& messages, QWidget* parent)
    : QMainWindow(parent), s_(s), messages_(messages) {
    setObjectName("MDIPForm");
    setWindowTitle(QString::fromStdString(frameCaption()));
    // Sizes here are twips at 15 to the pixel: 11580 × 8070 gives a window of 772 × 538.
    resize(11580 / 15, 8070 / 15);

    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The status strip: five labels at their places.
    auto* strip = new QWidget;
    strip->setObjectName("Picture4");
    strip->setFixedHeight(375 / 15);
    // Left, top and width of each label; the second starts at 7440 / 15 = 496 and is 78 wide.
    // layoutStatus replaces these values but keeps the height set here.
    const int places[5][3] = {
        {0, 15, 2775}, {7440, 0, 1170}, {8640, 0, 705}, {9360, 0, 690}, {10080, 0, 1380}};
    const char* names[] = {"StatFileName", "StatWidthHeight", "StatBPP", "StatZoom", "StatSize"};
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(strip);
        l->setObjectName(names[i]);
        l->setGeometry(places[i][0] / 15, places[i][1] / 15, places[i][2] / 15, 255 / 15 + 2);
        l->setFrameShape(QFrame::Box);
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, kStatusBackground);
        l->setPalette(p);
        status_[size_t(i)] = l;
    }
    layoutStatus();
    column->addWidget(strip);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    palette_ = new ToolPalette(s_, central);
    area_ = new QWidget;
    area_->setObjectName("MDIClient");
    area_->setAutoFillBackground(true);
    QPalette ap = area_->palette();
    ap.setColor(QPalette::Window, QColor(171, 171, 171));
    area_->setPalette(ap);
    auto* areaLayout = new QVBoxLayout(area_);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(palette_, 0, Qt::AlignTop);
    row->addWidget(area_, 1);
    column->addLayout(row, 1);
    setCentralWidget(central);

    // The hooks look canvas_ up when they are called, not now, so the palette follows every canvas
    // opened or closed later.
    palette_->hooks.hasCanvas = [this] { return canvas_ != nullptr; };
    palette_->hooks.hasRegion = [this] { return canvas_ && canvas_->model.LEAD1.hasRgn(); };
    palette_->hooks.DspRst = [this] {
        if (canvas_) canvas_->DspRst();
    };

    buildMenus();
    // Made after buildMenus, which leaves items such as EditCopy and ImageFlip without a handler:
    // they must exist by the time the window is handed over.
    new PaintCommands(*this, s_);
    s_.AppFlags0 = false;
    // applyMenus touches both the named items and the palette, so neither may be built after this
    // point.
    menus_ = menusWithoutCanvas();
    applyMenus();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect g = screen->availableGeometry();
        move(g.center() - rect().center());
    }
    printer_.setDocName(QString::fromStdString(kAppTitle));
}

MDIPForm::~MDIPForm() = default;

// `name` is the key by which menuItem finds the action later; changing it here means changing each
// lookup, such as the lists in applyMenus.
QAction* MDIPForm::add(QMenu* menu, const char* name, const char* caption) {
    return named_.item(menu, name, caption);
}

// Callers in this class use the result without a null test, so the name must be one that
// buildMenus registered.
QAction* MDIPForm::menuItem(const std::string& name) const {
    return named_.find(name);
}

// Submenus are registered by name as well as plain items, which is how applyMenus can switch
// FileAdd or the whole of MainEdit with a single call.
void MDIPForm::buildMenus() {
    QMenuBar* bar = menuBar();
    auto top = [&](const char* name, const char* caption) {
        return named_.menu(bar, name, caption);
    };
    auto sub = [&](QMenu* parent, const char* name, const char* caption) {
        return named_.sub(parent, name, caption);
    };

    QMenu* file = top("MainFile", "ﾌｧｲﾙ(&F)");
    connect(add(file, "FileNew", "新規作成(&N)"), &QAction::triggered, this, [this] { FileNew(); });
    connect(add(file, "FileOpen", "開く(&O)"), &QAction::triggered, this, [this] { FileOpen(); });
    connect(add(file, "FileClose", "閉じる(&M)"), &QAction::triggered, this,
            [this] { FileClose(); });
    QMenu* save = sub(file, "FileS", "保存(&S)");
    connect(add(save, "FileSV", "BMP保存"), &QAction::triggered, this, [this] { FileSV(); });
    connect(add(save, "FillSave2", "JPEG保存"), &QAction::triggered, this, [this] { FillSave2(); });
    file->addSeparator();
    QMenu* import = sub(file, "FileAdd", "ファイルの取込(&F)");
    add(import, "FileAdd2_0", "DXFﾌｧｲﾙを取込(&C)");
    add(import, "FileAdd2_1", "JW-CADﾌｧｲﾙを取込(&D)");
    file->addSeparator();
    connect(add(file, "FilePrint", "印刷(&P)"), &QAction::triggered, this, [this] { FilePrint(); });
    file->addSeparator();
    connect(add(file, "FileExit", "TessalyLtの終了(&X)"), &QAction::triggered, this,
            [this] { close(); });

    QMenu* edit = top("MainEdit", "編集(&E)");
    connect(add(edit, "ResDat", "元へ戻す(&R)"), &QAction::triggered, this, [this] {
        if (canvas_) canvas_->DatRest();
    });
    edit->addSeparator();
    add(edit, "EditCopy", "コピー(&C)");
    add(edit, "EditPaste", "貼り付け(&P)");
    add(edit, "CanRgn", "選択範囲の取消(&T)");
    edit->addSeparator();
    QMenu* all = sub(edit, "ClsAll", "全消去(&A)");
    add(all, "ClsABL", "黒以外の全消去(&B)");
    add(all, "ClsAAL", "描画面の全消去(&S)");
    QMenu* inside = sub(edit, "ClsHan", "範囲内の消去(&S)");
    add(inside, "ClsHan1", "黒以外の範囲消去(&B)");
    add(inside, "ClsHan2", "範囲内の全消去(&S)");
    // Tested each time the menu opens, because other programs can change the clipboard in between.
    connect(edit, &QMenu::aboutToShow, this, [this] {
        // 貼り付け only while the clipboard holds a picture.
        menuItem("EditPaste")->setEnabled(!QGuiApplication::clipboard()->image().isNull());
    });

    QMenu* view = top("MainView", "表示(&V)");
    connect(add(view, "ViewRST", "全体の再表示(&H)"), &QAction::triggered, this, [this] {
        if (!canvas_) return;
        MOUSEWAIT();
        canvas_->DspRst();
        MOUSEDEFAULT();
    });
    view->addSeparator();
    QAction* normal = add(view, "ViewNormal", "通常表示(&R)");
    QAction* fit = add(view, "ViewFit", "全体表示(&I)");
    normal->setCheckable(true);
    fit->setCheckable(true);
    // triggered fires on a user's click but not on setChecked, so checkViewItems can set the marks
    // without changing the view.
    connect(normal, &QAction::triggered, this, [this] {
        if (!canvas_) return;
        canvas_->ViewNormal();
        s_.DspReady = 1;
        canvas_->DspRst();
    });
    connect(fit, &QAction::triggered, this, [this] {
        if (!canvas_) return;
        canvas_->ViewFit();
        canvas_->DspRst();
    });
    connect(view, &QMenu::aboutToShow, this, [this] {
        if (canvas_) canvas_->CheckViewMenu();
    });

    QMenu* image = top("MainImage", "ｲﾒｰｼﾞ(&I)");
    add(image, "ImageFlip", "上下の反転(&F)");
    add(image, "ImageReverse", "左右の反転(&R)");
    QMenu* rotate = sub(image, "Rotate", "回転(&O)");
    add(rotate, "RotateCase_0", "&90度-時計まわり");
    add(rotate, "RotateCase_1", "&180度-時計まわり");
    add(rotate, "RotateCase_2", "&270度-時計まわり");
    add(rotate, "RotateCase_3", "角度指定(&A)");
    add(image, "ImageShear", "傾き(&S)");
    add(image, "ImageResize", "ﾘｻｲｽﾞ(&Z)");
    image->addSeparator();
    QMenu* effects = sub(image, "ImageEffects", "画像処理(&E)");
    add(effects, "Effects_1", "ﾓｻﾞｲｸ(&M)");
    add(effects, "Effects_3", "ｼｬｰﾌﾟﾈｽ(&S)");
    add(effects, "Effects_4", "ﾉｲｽﾞ(&N)");
    add(effects, "Effects_5", "ｴﾝﾎﾞｽ(&B)");
    effects->addSeparator();
    add(effects, "EffectsEdgeEnhance", "ｴｯｼﾞの強調(&G)");
    // Decided as the menu opens, since the depth belongs to the current picture: 8 bits or fewer
    // turn the item off, 24 turn it on, and having no canvas turns it off too.
    connect(image, &QMenu::aboutToShow, this, [this] {
        menuItem("EffectsEdgeEnhance")->setEnabled(canvas_ && canvas_->model.LeadS.bitmap.bits > 8);
    });

    QMenu* colour = top("MainColor", "ｶﾗｰ(&C)");
    add(colour, "ColorResolution", "ｶﾗｰ階調(&R)");
    colour->addSeparator();
    add(colour, "ColorInvert", "色の反転(&I)");
    const char* brightness[] = {"明るさ(&K)", "ｺﾝﾄﾗｽﾄ(&C)", "色相(&S)", "彩度(&B)"};
    // The index becomes part of the name, ColorBrightness_0 to ColorBrightness_3, so the order of
    // the captions fixes which item is which.
    for (int i = 0; i < 4; ++i)
        add(colour, ("ColorBrightness_" + std::to_string(i)).c_str(), brightness[i]);
    add(colour, "ColorHistoEq", "ｺﾝﾄﾗｽﾄの平均化(&Q)");
    add(colour, "ColorStretchIntensity", "ｺﾝﾄﾗｽﾄの強調(&T)");
    add(colour, "ColorGamma", "ｶﾞﾝﾏ補正(&M)");
    add(colour, "CountUniqueColors", "使用色数(&E)");
    menuItem("ColorBrightness_0")->setEnabled(false);  // 明るさ stays off for the whole run

    QMenu* help = top("MainHelp", "ﾍﾙﾌﾟ(&H)");
    connect(add(help, "Hmenu01", "操作・機能説明(&V)"), &QAction::triggered, this, [this] {
        // The help file, else the help pages of its name, in the program's help window.
        vb::showHelp(
            vb::helpPage(s_.HelpFile, vb::installedResources(
                                          QCoreApplication::applicationDirPath().toStdString())),
            *desktop, this);
    });
    help->addSeparator();
    connect(add(help, "FileAbout", "ﾊﾞｰｼﾞｮﾝ情報(&A)"), &QAction::triggered, this, [this] {
        TkpVer v(this);
        v.exec();
    });
    menuItem("ResDat")->setEnabled(false);

    // The popup's items bypass named_ and carry object names instead, which ppmenu searches for.
    // The separators are named too, so that they can be hidden together with their groups.
    popup_ = new QMenu(this);
    popup_->setObjectName("LDmenu");
    QMenu* place = popup_->addMenu("貼付位置の決定");
    place->menuAction()->setObjectName("LDmenu11");
    place->addAction("前面に貼付")->setObjectName("LDmenu111_0");
    place->addAction("背面に貼付")->setObjectName("LDmenu111_1");
    popup_->addAction("キャンセル")->setObjectName("LDmenu12");
    popup_->addAction("範囲のコピー")->setObjectName("LDmenu13");
    popup_->addAction("範囲内の消去")->setObjectName("LDmenu14");
    popup_->addSeparator()->setObjectName("LDA1");
    QMenu* turn = popup_->addMenu("範囲の回転");
    turn->menuAction()->setObjectName("LDmenu22");
    turn->addAction("&90度-時計まわり")->setObjectName("LDmenu221_0");
    turn->addAction("&180度-時計まわり")->setObjectName("LDmenu221_1");
    turn->addAction("&270度-時計まわり")->setObjectName("LDmenu221_2");
    turn->addAction("角度指定(&A)")->setObjectName("LDmenu221_3");
    popup_->addAction("範囲の傾き")->setObjectName("LDmenu23");
    popup_->addSeparator()->setObjectName("LDA2");
    popup_->addAction("範囲の作業面クリア")->setObjectName("LDmenu31");
}

// Pushes menus_ to the actions and the palette; changing menus_ alone shows nothing. An item in a
// disabled menu keeps its own state, so ResDat is handled apart, in refreshUndoItem.
void MDIPForm::applyMenus() {
    for (const char* n : {"FileNew", "FileOpen"}) menuItem(n)->setEnabled(menus_.newOpen);
    for (const char* n : {"FileClose", "FileSV", "FileAdd", "FilePrint"})
        menuItem(n)->setEnabled(menus_.closeSaveImportPrint);
    menuItem("FillSave2")->setEnabled(menus_.jpegSave);
    for (const char* n : {"MainEdit", "MainView", "MainImage", "MainColor"})
        menuItem(n)->setEnabled(menus_.imageMenus);
    palette_->setVisible(menus_.palette);
    // The sample is refreshed only when the palette is shown, which covers its return after being
    // hidden.
    if (menus_.palette) palette_->showHatchSample();
}

// Events run once so that pending repaints are done before the long work starts. User input is
// held back, or a click could start another command in the middle of this one.
void MDIPForm::MOUSEWAIT() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Override cursors stack, so every level is popped: one call ends any number of MOUSEWAITs, and a
// call with none pending does nothing to the cursor. Nested work must expect its wait cursor to be
// gone as well.
void MDIPForm::MOUSEDEFAULT() {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The new state is worked out from the current one, so menus_ has to be up to date before the
// call.
void MDIPForm::MenuItemsEnable(bool enable) {
    menus_ = menuItemsEnable(menus_, enable);
    applyMenus();
}

// Pairs with StatusTerm. Until that runs, AppFlags0 makes closeEvent refuse to close the window,
// so each way out of the work in between has to reach it.
void MDIPForm::StatusInit() {
    MenuItemsEnable(false);
    s_.AppFlags0 = true;
}

void MDIPForm::StatusTerm() {
    MenuItemsEnable(true);
    s_.AppFlags0 = false;
}

// Does nothing until the canvas has a bitmap, so it may be called early, as canvasOpened does.
void MDIPForm::StatusDsp() {
    if (!canvas_ || !canvas_->model.LeadS.hasBitmap()) return;
    const Picture& p = canvas_->model.LeadS.bitmap;
    StatusTexts t = statusTexts(canvas_->model.caption, p.width(), p.height(), p.bits,
                                canvas_->model.view.zoom);
    // The same order as status_ and the label names in the constructor; a text moved here lands in
    // another label.
    const std::string* texts[] = {&t.fileName, &t.widthHeight, &t.bpp, &t.zoom, &t.size};
    // The file name's label has a fixed width: a long path shows with its middle left out, so
    // that the picture's own name shows.
    vb::showPath(status_[0], QString::fromStdString(*texts[0]));
    for (int i = 1; i < 5; ++i) status_[size_t(i)]->setText(QString::fromStdString(*texts[i]));
    layoutStatus();
}

// Must run again whenever a text changes, because each label's position depends on the widths
// before it.
void MDIPForm::layoutStatus() {
    // The labels keep their places, each widened to its text so that nothing is cut off; the
    // file name takes the room up to the size labels.
    const int widths[] = {1170, 705, 690, 1380};
    int x = 7440 / 15;
    status_[0]->setGeometry(0, 1, x - 4, status_[0]->height());
    for (int i = 1; i < 5; ++i) {
        QLabel* l = status_[size_t(i)];
        // At least the designed width, else the text plus 10 pixels. If the second label's text is
        // 90 wide, the label takes 100 instead of 78 and the next one starts at 496 + 100 + 1 =
        // 597.
        int w = std::max(widths[i - 1] / 15, l->fontMetrics().horizontalAdvance(l->text()) + 10);
        l->setGeometry(x, 0, w, l->height());
        x += w + 1;
    }
}

// Fits the popup to the current tool before showing it. The hatch and text tools lose both groups
// below; kToolPart loses only the second, keeping the copy, turn and slant items.
void MDIPForm::ppmenu() {
    const int t = s_.CurTool;
    auto show = [this](const char* name, bool on) {
        if (QAction* a = popup_->findChild<QAction*>(name)) a->setVisible(on);
    };
    const bool narrow = t == kToolHatch || t == kToolText;
    for (const char* n : {"LDmenu13", "LDA1", "LDmenu22", "LDmenu23"}) show(n, !narrow);
    for (const char* n : {"LDmenu14", "LDA2", "LDmenu31"}) show(n, !narrow && t != kToolPart);
    // popup returns at once, so the choice arrives through the actions' signals after this method
    // has ended.
    popup_->popup(QCursor::pos());
}

// Shows the menu bar's own view menu at the pointer, so its aboutToShow handler brings the marks
// up to date here too.
void MDIPForm::ppmenu8() {
    menuItem("MainView")->menu()->popup(QCursor::pos());
}

// A size mode that is neither of the two clears both marks.
void MDIPForm::checkViewItems(int sizeMode) {
    menuItem("ViewNormal")->setChecked(sizeMode == kSizeNormal);
    menuItem("ViewFit")->setChecked(sizeMode == kSizeFit);
}

void MDIPForm::refreshUndoItem() {
    menuItem("ResDat")->setEnabled(s_.UndoEnabled);
}

// The file name is cleared even without a canvas. With one, the caption goes to the model as well
// as the window title, because StatusDsp reads it from the model.
void MDIPForm::nameUntitled() {
    s_.CurFile.clear();
    if (!canvas_) return;
    canvas_->model.caption = kUntitled;
    canvas_->setWindowTitle(QString::fromUtf8(kUntitled));
    StatusDsp();
}

void MDIPForm::canvasOpened() {
    menus_ = menusWithCanvas();
    applyMenus();
    StatusDsp();
}

// The labels are cleared here because StatusDsp returns early without a canvas and would leave the
// old picture's texts standing.
void MDIPForm::canvasClosed() {
    palette_->resetTools();
    for (QLabel* l : status_) l->clear();
    vb::showPath(status_[0], QString());
    menus_ = menusWithoutCanvas();
    applyMenus();
}

// True means that no canvas is left, including when there was none; false means queryClose refused
// and nothing has changed.
bool MDIPForm::closeCanvas() {
    if (!canvas_) return true;
    if (!canvas_->queryClose()) return false;
    TkpSaku* c = canvas_;
    // Cleared before unload, so that anything reached from there, such as the palette's hooks or
    // StatusDsp, already finds no canvas.
    canvas_ = nullptr;
    c->unload();
    c->hide();
    // Deletion waits for the event loop, since the close may have been started from one of the
    // canvas's own event handlers.
    c->deleteLater();
    return true;
}

void MDIPForm::closeEvent(QCloseEvent* e) {
    // AppFlags0 is tested first: while work is running the close is refused without calling
    // queryClose at all.
    if (s_.AppFlags0 || !closeCanvas()) {
        e->ignore();
        return;
    }
    e->accept();
}

void MDIPForm::FileClose() {
    closeCanvas();
}

// Callers set CurFolder, CurFile and CurBits first. The new canvas becomes canvas_ before
// InitTheForm, so code called from there finds it; a non-zero result puts the former pointer back,
// deletes the new canvas and restores the menus to match.
void MDIPForm::openPath(const std::string& path, int page) {
    auto* c = new TkpSaku(s_, *this, area_);
    TkpSaku* before = canvas_;
    canvas_ = c;
    if (c->InitTheForm(path, path, page) != 0) {
        canvas_ = before;
        delete c;
        menus_ = canvas_ ? menusWithCanvas() : menusWithoutCanvas();
        applyMenus();
        return;
    }
    installPaintTools(c->mouse);
    // The optional hook comes second and so finds the standard tools already installed.
    if (installTools) installTools(c->mouse);
    area_->layout()->addWidget(c);
    c->show();
    // The canvas stays empty while a large picture is read: the strip says why. It is on the
    // screen before the read holds the program, also in a window just shown (a picture named
    // at the start), which the window system puts up first.
    ImageInfo header;
    // The product is taken in 64 bits: 50000 × 50000 is 2,500,000,000, more than an int holds. A
    // header that cannot be read skips the notice.
    if (readImageInfo(path, header) == 0 &&
        qint64(header.width) * header.height >= slowOpenPixels) {
        vb::showPath(status_[0], QStringLiteral("ﾌｧｲﾙを読み込んでいます..."));
        // Waits at most two seconds, so a window that is never exposed, a minimised one for
        // instance, delays the read but does not block it.
        const QDeadlineTimer bound(2000);
        while (windowHandle() && !windowHandle()->isExposed() && !bound.hasExpired())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        // repaint draws immediately, where update would wait for an event loop that does not run
        // during the read; sync then passes the drawing on to the window system.
        status_[0]->repaint();
        QGuiApplication::sync();
    }
    MOUSEWAIT();
    int err = loadPicture(path, c->model.LeadS.bitmap);
    // A picture just opened holds nothing unsaved: closing it asks nothing until it changes.
    s_.Dirty = 0;
    // A provisional depth for the time until makeOverlay has run; the value is then taken from
    // LEAD1.
    s_.CurBits = 24;
    if (err) {
        // The window stays open, on a white picture of the size the file's header gives. A
        // header the reader refuses (too large, or a JPEG past the decode's bound) has ended
        // the open in InitTheForm before anything was made; one refused now gives 1 × 1.
        ImageInfo info;
        // A failed header read may leave fields half filled, so they are reset to zero and max
        // turns them into 1 × 1.
        if (readImageInfo(path, info) != 0) info = {};
        c->model.LeadS.bitmap =
            createPicture(std::max(1, info.width), std::max(1, info.height), 24);
    }
    // Comes after both branches, so the overlay is made for the bitmap that stays, loaded or
    // white.
    c->model.makeOverlay();
    s_.CurBits = c->model.LEAD1.bitmap.bits;
    if (err) {
        // The wait cursor is dropped before the message, which waits for the user. CanvasReady
        // calls MOUSEDEFAULT again, which does no harm.
        MOUSEDEFAULT();
        messages_.show(
            {loadErrorText(path, err), "ｴﾗｰ: ﾌｧｲﾙの読み込み", vb::Buttons::Ok, vb::Icon::None, 1});
    }
    CanvasReady();
}

// The last step of opening and of creating. It needs canvas_ set, its bitmap and overlay made and
// the canvas in the layout, because the view area is taken from clientSize. ScrInit gets that area
// before DspRst draws with it, and the final call ends the caller's MOUSEWAIT.
void MDIPForm::CanvasReady() {
    canvas_->model.view.area = QRect(QPoint(0, 0), canvas_->clientSize());
    canvas_->ScrInit();
    canvas_->DspRst();
    s_.DspReady = 1;
    StatusDsp();
    palette_->selectTool(0);
    s_.CurTool = kToolSelect;
    palette_->PatDsp();
    MOUSEDEFAULT();
}

// Opens a path without asking, at page 1. A path given while a canvas is open is ignored, and the
// current file and folder stay as they are.
void MDIPForm::FilLOAD2(const std::string& path) {
    if (canvas_) return;
    s_.CurFolder = TrimToFolder(path);
    s_.CurFile = path;
    s_.CurBits = 24;
    openPath(path, 1);
}

// Nothing in the state changes until a file is chosen, so a cancelled dialog leaves the current
// folder and file alone.
void MDIPForm::FileOpen() {
    if (canvas_) return;
    std::optional<OpenChoice> c = askOpenImage(this, s_.CurFolder, s_.CurFile);
    if (!c) {
        MOUSEDEFAULT();
        return;
    }
    s_.CurFolder = TrimToFolder(c->path);
    s_.CurFile = c->path;
    s_.CurBits = 24;
    openPath(c->path, c->page);
}

void MDIPForm::FileNew() {
    if (canvas_) return;
    TkpNewF dialog(this);
    dialog.exec();
    if (dialog.UserResult()) {
        MOUSEWAIT();
        auto* c = new TkpSaku(s_, *this, area_);
        // Set before InitTheForm, as in openPath, but with no former canvas to go back to: the
        // test at the top has made sure of that.
        canvas_ = c;
        s_.CurFile.clear();  // the last picture's name is not this one's
        c->InitTheForm(kUntitled);
        installPaintTools(c->mouse);
        if (installTools) installTools(c->mouse);
        area_->layout()->addWidget(c);
        c->show();
        c->model.LeadS.bitmap =
            createPicture(dialog.GetWidth(), dialog.GetHeight(), dialog.GetBitsPerPixel());
        // Follows createPicture, so the view is worked out with the new bitmap in place.
        c->ViewSnap();
        s_.CurBits = c->model.LeadS.bitmap.bits;
        c->model.makeOverlay();
        CanvasReady();
        // Cleared last, so a mark left by the set-up steps does not make an untouched picture ask
        // to be saved.
        s_.Dirty = 0;
    }
}

void MDIPForm::saveFailed(int err) {
    messages_.show({imagingErrorText(err), "ｴﾗｰ: ﾌｧｲﾙの保存", vb::Buttons::Ok, vb::Icon::None, 1});
}

// Writes LEAD5, so the caller must have a canvas and have called GoSei. Returns 0 once the file is
// written, else the imaging error. The user has already been told by then, so callers show no
// message of their own.
int MDIPForm::saveOutputCopy(const std::string& path, int format, int bits, int qFactor) {
    for (;;) {
        int fileError = 0;
        const int err =
            savePicture(canvas_->model.LEAD5.bitmap, path, format, bits, qFactor, &fileError);
        if (err == 0) return 0;
        // Two kinds of failure: a file error that allows Retry and Cancel loops for as long as
        // Retry is answered, and any other is reported once and ends the attempt.
        if (!vb::offersRetryCancel(int16_t(fileError))) {
            saveFailed(err);
            return err;
        }
        vb::MessageRequest box = vb::errorBox(int16_t(fileError));
        box.title = "ｴﾗｰ: ﾌｧｲﾙの保存";
        messages_.beep();
        // Cancel returns the error without saveFailed, since this box has already named the
        // problem.
        if (messages_.show(box) != vb::Answer::Retry) return err;
    }
}

void MDIPForm::FileSV() {
    if (!canvas_) return;
    std::optional<std::string> path = askSaveBmp(this, s_.CurFolder, s_.CurFile);
    if (path) saveBmp(*path);
}

// Takes the path as given, without a dialog. After a failed save Dirty keeps its value, so an
// unsaved picture still counts as unsaved.
void MDIPForm::saveBmp(const std::string& path) {
    if (!canvas_) return;
    s_.CurFolder = path;
    canvas_->GoSei();
    // Only a save that wrote the file makes the picture count as saved.
    if (saveOutputCopy(path, kFormatBmp, s_.CurBits, 2) == 0) s_.Dirty = 0;
    // Freed after success and failure alike; the next save or print has to call GoSei again.
    canvas_->model.LEAD5.freeBitmap();
}

// The dialog comes before the canvas test, and a missing canvas is answered with a message, where
// FileSV returns silently.
void MDIPForm::FillSave2() {
    std::optional<JpegChoice> c = askSaveJpeg(this, s_.CurFolder, s_.CurFile);
    if (!c) return;
    s_.CurFolder = c->path;
    // The file is written under the name jpegFileName returns, while CurFolder keeps the path as
    // it was chosen.
    std::string path = jpegFileName(c->path);
    if (!canvas_) {
        MOUSEDEFAULT();
        messages_.show(
            {"画像が開かれていません。", "ｴﾗｰ: ﾌｧｲﾙの保存", vb::Buttons::Ok, vb::Icon::None, 1});
        return;
    }
    canvas_->GoSei();
    // The picture is kept in the file just written: closing it asks nothing until it changes.
    if (saveOutputCopy(path, c->format, c->bits, c->qFactor) == 0) s_.Dirty = 0;
    canvas_->model.LEAD5.freeBitmap();
}

// Hands the pixels to the print window and frees LEAD5 before the dialog runs, so from setPicture
// on the window has to hold for itself what it prints.
void MDIPForm::FilePrint() {
    if (!canvas_) return;
    MOUSEWAIT();
    canvas_->GoSei();
    TkpPrint window(printer_, messages_, this);
    window.setPicture(canvas_->model.LEAD5.bitmap.pixels);
    // Only the last extension is dropped: plan.v2.bmp prints as plan.v2. A picture without a file
    // gives an empty job name.
    window.setJobName(QFileInfo(QString::fromStdString(s_.CurFile)).completeBaseName());
    canvas_->model.LEAD5.freeBitmap();
    // The wait covers only the preparation; the cursor is back to normal before exec gives the
    // user the dialog.
    MOUSEDEFAULT();
    window.exec();
    activateWindow();
}

}  // namespace pennwyl
