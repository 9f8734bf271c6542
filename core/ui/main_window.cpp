// MDIHForm: layout, menus, launcher, state display, resize rules and the end of the program.
#include "core/ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "common/folder_path.h"
#include "common/steps.h"
#include "common/ui/help_window.h"
#include "common/ui/qt_text.h"
#include "common/ui/text_room.h"
#include "core/main_window_place.h"
#include "core/menu_states.h"
#include "core/program_version.h"
#include "core/ui/version_window.h"

namespace brak {

namespace {

using vb::q;

// x and w are in twips, h is in pixels, and the top is fixed at pixel 2 of the strip. A framed
// label keeps the given width because its text changes later. An unframed one holds a fixed
// caption and is widened to its size hint when the font needs more, never narrowed.
QLabel* placedLabel(QWidget* parent, const char* text, int x, int w, int h, bool framed,
                    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setGeometry(twipsToPixels(x), 2, twipsToPixels(w), h);
    l->setAlignment(align);
    if (framed)
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    else
        l->resize(std::max(l->width(), l->sizeHint().width()), h);  // fixed captions stay whole
    return l;
}

// The launcher's title picture: the program's name over a house outline.
QPixmap titlePicture(QSize size) {
    QPixmap pm(size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, QColor(0, 0, 128));
    g.setColorAt(1, QColor(0, 128, 128));
    p.fillRect(pm.rect(), g);
    p.setPen(QPen(Qt::white, 2));
    // The drawing scales with the height, and the house stays inside a square of side h because
    // the text starts at x = h. For the launcher's 202 by 55 picture, the roof runs (8,27),
    // (26,8), (44,27), the walls start at (14,27) and are 24 wide and 19 high, and the name begins
    // at x = 55.
    int h = size.height();
    QPolygon roof({QPoint(8, h / 2), QPoint(8 + h / 3, 8), QPoint(8 + 2 * h / 3, h / 2)});
    p.drawPolyline(roof);
    p.drawRect(14, h / 2, 2 * h / 3 - 12, h / 2 - 8);
    QFont f("IPAPGothic");
    f.setPixelSize(h / 3);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(h, 0, size.width() - h, h), Qt::AlignVCenter | Qt::AlignLeft,
               QString::fromUtf8(kProgramTitle));
    return pm;
}

}  // namespace

// Builds the window from top to bottom: menus, status strip, launcher, work area, message strip.
// Only the work area has a stretch factor, so it takes the height the fixed strips leave.
// commands_ starts with empty hooks and gets them near the end. The state callback is set last
// because refresh() uses the labels, buttons and boxes made before it.
MDIHForm::MDIHForm(App& app, QWidget* parent) : QMainWindow(parent), app_(app), commands_(app, {}) {
    setObjectName("MDIHForm");
    buildMenus();

    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    auto* picture2 = new QWidget(central);
    topStrip_ = picture2;
    picture2->setObjectName("Picture2");
    picture2->setFixedHeight(twipsToPixels(348));
    buildTopStrip(picture2);
    v->addWidget(picture2);

    picture3_ = new QWidget(central);
    picture3_->setObjectName("Picture3");
    picture3_->setFixedHeight(twipsToPixels(5175));
    buildLauncher(picture3_);
    v->addWidget(picture3_);

    // The area behind the child windows: the tool column and the drawing window.
    work_ = new QWidget(central);
    work_->setObjectName("WorkArea");
    work_->setBackgroundRole(QPalette::Dark);
    work_->setAutoFillBackground(true);
    workLayout_ = new QHBoxLayout(work_);
    workLayout_->setContentsMargins(0, 0, 0, 0);
    workLayout_->setSpacing(0);
    // The column is the tool windows' width (1590 twips) and keeps it while the drawing window
    // is open, so that the drawing window's size does not change as palettes come and go.
    column_ = new QWidget(work_);
    column_->setObjectName("PaletteColumn");
    column_->setFixedWidth(twipsToPixels(kPaletteWidthTwips));
    columnLayout_ = new QVBoxLayout(column_);
    columnLayout_->setContentsMargins(0, 0, 0, 0);
    columnLayout_->setSpacing(0);
    columnLayout_->addStretch(0);
    column_->hide();
    // The column stays at index 0 of this layout. Index 1 holds a stretch while nothing fills the
    // work area; SakuzOpen takes it out by that position, and the close methods put it back.
    workLayout_->addWidget(column_, 0, Qt::AlignLeft);
    workLayout_->addStretch(1);
    v->addWidget(work_, 1);

    auto* picture1 = new QWidget(central);
    picture1->setObjectName("Picture1");
    picture1->setFixedHeight(twipsToPixels(372));
    buildBottomStrip(picture1);
    v->addWidget(picture1);
    setCentralWidget(central);

    // The commands know the window only through these hooks. They capture this, so they are valid
    // only as long as the window lives.
    CommandHooks& h = commands_.hooks;
    h.sakuzOpen = [this] { SakuzOpen(); };
    h.sakuzClose = [this] { SakuzClose(); };
    h.drawingWindow = [this] { return host_; };
    h.showAbout = [this] {
        frmAbout about(this);
        about.exec();
    };
    h.showHelp = [this](const std::string& page) { vb::showHelp(page, app_.svc.desktop, this); };
    // Handles pending events but leaves mouse and keyboard input queued, so windows can repaint in
    // the middle of a command without a click starting another one.
    h.processPaint = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    onProgramEnd = [] { QCoreApplication::quit(); };
    app_.onMainStateChanged = [this] { refresh(); };
}

MDIHForm::~MDIHForm() {
    // App is held by reference and may outlive the window, while its callback captures this; a
    // state change after this point would otherwise call into a destroyed object.
    app_.onMainStateChanged = nullptr;
    app_.s.CanvasOpen = 0;
}

QAction* MDIHForm::addItem(QMenu* menu, const char* name, const char* caption) {
    QAction* a = menus_.item(menu, name, caption);
    std::string item = name;
    // The lambda keeps its own std::string copy of the name, which later selects the command in
    // runItem. Qt does not emit triggered from setChecked, so refresh() can tick an item without
    // running it.
    connect(a, &QAction::triggered, this, [this, item] { runItem(item); });
    return a;
}

// The names are keys: refresh() looks up enabled, visible and checked states by them, and
// runItem() passes them on as commands. A renamed item loses both links, while a caption can
// change freely. Submenus are named too, so that they can be disabled as a whole.
void MDIHForm::buildMenus() {
    QMenuBar* bar = menuBar();
    auto menu = [&](const char* name, const char* caption) {
        return menus_.menu(bar, name, caption);
    };
    auto sub = [&](QMenu* parent, const char* name, const char* caption) {
        return menus_.sub(parent, name, caption);
    };

    QMenu* f = menu("Fmenu", "ﾌｧｲﾙ(&F)");
    addItem(f, "Fmenu1", "ファイル名設定");
    f->addSeparator();
    QMenu* f2 = sub(f, "Fmenu2", "平面図作成");
    addItem(f2, "Fmenu20", "部屋割付設定");
    addItem(f2, "Fmenu21", "図面入力");
    addItem(f2, "Fmenu22", "建具設定");
    addItem(f2, "Fmenu23", "記号入力");
    addItem(f2, "Fmenu24", "屋根伏図入力");
    addItem(f, "Fmenu3", "立面図作成");
    addItem(f, "Fmenu11", "平面詳細図作成");
    f->addSeparator();
    addItem(f, "Fmenu15", "3D-CG作成");
    f->addSeparator();
    addItem(f, "Fmenu17", "上書き保存する");
    addItem(f, "Fmenu12", "保存して作図終了");
    addItem(f, "Fmenu13", "作図を中止する");
    f->addSeparator();
    addItem(f, "Fmenu14", "MorvaneProの終了");

    QMenu* e = menu("Emenu", "編集(&E)");
    addItem(e, "Emenu1", "階複写");
    e->addSeparator();
    addItem(e, "Emenu2", "Ｘ軸（左右）反転");
    addItem(e, "Emenu3", "Ｙ軸（上下）反転");
    e->addSeparator();
    addItem(e, "Emenu4", "作図画面BMP編集");

    QMenu* vm = menu("Vmenu", "表示(&V)");
    addItem(vm, "Vmenu2", "上階へ移動");
    addItem(vm, "Vmenu3", "下階へ移動");
    addItem(vm, "Vmenu4", "次面へ移動");
    addItem(vm, "Vmenu5", "前面へ移動");
    vm->addSeparator();
    addItem(vm, "Vmenu6", "上階表示");
    addItem(vm, "Vmenu7", "下階表示");
    vm->addSeparator();
    addItem(vm, "Vmenu8", "屋根表示");

    QMenu* p = menu("Pmenu", "出力(&P)");
    QMenu* p1 = sub(p, "Pmenu1", "用紙への出力");
    addItem(p1, "Pmenu11", "標準図面出力");
    addItem(p1, "Pmenu12", "平面詳細図出力");
    QMenu* p2 = sub(p, "Pmenu2", "DXF･SXFﾌｧｲﾙ変換");
    addItem(p2, "Pmenu21", "標準図面DXF･SXF変換");
    addItem(p2, "Pmenu22", "平面詳細図DXF･SXF変換");

    QMenu* s = menu("Smenu", "ツール(&S)");
    addItem(s, "Smenu1", "環境設定");
    s->addSeparator();
    addItem(s, "Smenu2", "登録記号作成");
    addItem(s, "Smenu3", "ぺいんと起動");
    s->addSeparator();
    addItem(s, "Smenu4", "ﾃﾞｰﾀ管理");

    QMenu* hm = menu("Hmenu", "ヘルプ(&H)");
    addItem(hm, "Hmenu1", "操作・機能説明");
    addItem(hm, "Hmenu3", "KOVALホームのHomePage");
    hm->addSeparator();
    addItem(hm, "Hmenu2", "バージョン情報");
}

void MDIHForm::buildTopStrip(QWidget* strip) {
    // 348 twips are 23 pixels, which leaves labels 19 pixels high with 2 pixels free above and
    // below.
    const int h = twipsToPixels(348) - 4;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The number in Label2(n) is part of the key and not the position: Label2(5) stands second
    // from the left. The empty texts are filled by refresh().
    labels_["Label2(0)"] = placedLabel(strip, "", 0, 855, h, true, Qt::AlignCenter);
    labels_["Label2(5)"] = placedLabel(strip, "", 960, 1095, h, true);
    placedLabel(strip, "ﾋﾟｯﾁ", 2160, 495, h, false);
    // The order of the entries is the meaning of PitchIndex: 0 is 1/1, 1 is 1/2 and so on up to 6.
    // An entry inserted in the middle would shift the stored values.
    combo1_ = new QComboBox(strip);
    combo1_->setObjectName("Combo1");
    for (const char* t : {"1/1", "1/2", "1/4", "1/6", "1/12", "1/24", "ﾌﾘｰ"})
        combo1_->addItem(QString::fromUtf8(t));
    combo1_->setGeometry(twipsToPixels(2640), 1, twipsToPixels(735), h + 2);
    // activated comes only from a choice by the user, not from setCurrentIndex, so refresh() and
    // Load() can set the box without writing PitchIndex back through here.
    connect(combo1_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        vb::guardEvent(app_.reporter(), [&] { app_.s.PitchIndex = index; });
    });
    placedLabel(strip, "ﾓｼﾞｭｰﾙ", 3360, 735, h, false);
    labels_["Label2(1)"] = placedLabel(strip, "", 4080, 495, h, true, right);
    placedLabel(strip, "mm", 4590, 255, h, false);
    placedLabel(strip, "X", 4920, 180, h, false);
    labels_["Label2(2)"] = placedLabel(strip, "", 5160, 735, h, true, right);
    placedLabel(strip, "mm", 5910, 255, h, false);
    placedLabel(strip, "Y", 6240, 180, h, false);
    labels_["Label2(3)"] = placedLabel(strip, "", 6480, 735, h, true, right);
    placedLabel(strip, "mm", 7230, 255, h, false);
    placedLabel(strip, "T", 7560, 180, h, false);
    labels_["Label2(4)"] = placedLabel(strip, "", 7800, 735, h, true, right);
    placedLabel(strip, "mm", 8550, 255, h, false);
    // Room for the widest set name, floor label (measured areas add up: room for a million
    // square metres), module and readouts (the whole area's corners at the widest module), and
    // for every pitch.
    vb::reserveText(labels_["Label2(0)"], {QStringLiteral("WWWWWW")});
    vb::reserveText(labels_["Label2(5)"], {QStringLiteral(" 5階 999999.99㎡")});
    vb::reserveText(labels_["Label2(1)"], {QStringLiteral("2010")});
    for (const char* l : {"Label2(2)", "Label2(3)", "Label2(4)"})
        vb::reserveText(labels_[l], {QStringLiteral("-20435"), QStringLiteral("66356")});
    vb::fitToText(strip);
}

// Makes all 14 launcher buttons: button 0 directly on the panel, buttons 1 to 13 inside five group
// boxes. refresh() uses every entry of buttons_ without a null check, so each index from 0 to 13
// must be made here. launcherButtonsArea() tells the two kinds apart by their parent.
void MDIHForm::buildLauncher(QWidget* panel) {
    auto* image1 = new QLabel(panel);
    image1->setObjectName("Image1");
    image1->setFrameStyle(QFrame::Box | QFrame::Plain);
    image1->setGeometry(twipsToPixels(2520), twipsToPixels(240), twipsToPixels(3030),
                        twipsToPixels(825));
    image1->setPixmap(titlePicture(image1->size()));
    auto* label5 = new QLabel(panel);
    label5->setObjectName("Label5");
    label5->move(twipsToPixels(2520), twipsToPixels(1320));
    labels_["Label5"] = label5;

    // Index is captured by value and serves as the slot in buttons_, the source of the object name
    // and the number handed to the launcher command, so these three stay in step.
    auto button = [&](QWidget* parent, int index, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), parent);
        b->setObjectName(q(launcherButtonName(index)));
        buttons_[index] = b;
        connect(b, &QPushButton::clicked, this, [this, index] {
            vb::guardEvent(app_.reporter(), [&] { commands_.launcher(index); });
        });
        return b;
    };
    QPushButton* b0 = button(panel, 0, "ファイル名設定");
    b0->setGeometry(twipsToPixels(360), twipsToPixels(1200), twipsToPixels(2055),
                    twipsToPixels(375));

    // Position in twips, and one pair of launcher index and caption for each button. count sets
    // the height of the frame, so it must equal the number of pairs.
    struct Frame {
        const char* name;
        const char* caption;
        int x, y, count;
        std::initializer_list<std::pair<int, const char*>> buttons;
    };
    const Frame frames[] = {
        {"Frame1",
         "平面図作成",
         360,
         1800,
         5,
         {{1, "部屋割付設定"},
          {2, "図面入力"},
          {3, "建具設定"},
          {4, "記号入力"},
          {5, "屋根伏図入力"}}},
        {"Frame2", "その他図面", 2160, 1800, 2, {{6, "立面図作成"}, {7, "平面詳細図作成"}}},
        {"Frame3", "機能", 3960, 1800, 2, {{8, "3D-CG作成"}, {9, "ぺいんと起動"}}},
        {"Frame4", "用紙への出力", 5760, 1800, 2, {{10, "標準図面出力"}, {11, "平面詳細図出力"}}},
        {"Frame5", "DXF･SXF変換", 5760, 2880, 2, {{12, "標準図面変換"}, {13, "平面詳細図変換"}}},
    };
    for (const Frame& fr : frames) {
        auto* box = new QGroupBox(QString::fromUtf8(fr.caption), panel);
        box->setObjectName(fr.name);
        // In twips: 240 above the first button, 360 from one button to the next, 375 for the last
        // button and 120 below it. Five buttons give 2175 twips, or 145 pixels; two give 1095, or
        // 73 pixels.
        int height = 240 + (fr.count - 1) * 360 + 375 + 120;
        box->setGeometry(twipsToPixels(fr.x), twipsToPixels(fr.y), twipsToPixels(1815),
                         twipsToPixels(height));
        int row = 0;
        for (const auto& [index, caption] : fr.buttons) {
            QPushButton* b = button(box, index, caption);
            b->setGeometry(twipsToPixels(120), twipsToPixels(240 + 360 * row), twipsToPixels(1575),
                           twipsToPixels(375));
            ++row;
        }
    }
}

void MDIHForm::buildBottomStrip(QWidget* strip) {
    const int h = twipsToPixels(372) - 4;
    placedLabel(strip, "操作：", 0, 500, h, false);
    msg_ = new QLineEdit(strip);
    msg_->setObjectName("Msg");
    // The line only shows messages. Without a focus policy, neither a click nor Tab can take the
    // keyboard away from the window being worked in.
    msg_->setReadOnly(true);
    msg_->setFrame(false);
    msg_->setFocusPolicy(Qt::NoFocus);
    msg_->setGeometry(twipsToPixels(500), 2, twipsToPixels(6390), h);
    QLabel* label3 = placedLabel(strip, "住宅設計CAD", 7200, 1500, h, true, Qt::AlignCenter);
    label3->setObjectName("Label3");
    QFont f = label3->font();
    f.setPointSize(9);
    f.setBold(true);
    f.setItalic(true);
    label3->setFont(f);
}

void MDIHForm::Load() {
    vb::guardEvent(app_.reporter(), [&] {
        // The fixed size stands in when Qt reports no screen for the window.
        QRect avail = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
        const WindowPlacement place = startPlace(readWindowPlace(app_.s.AppDir), avail);
        setGeometry(place.rect.x, place.rect.y, place.rect.width, place.rect.height);
        app_.s.HelpPath = vb::pathInFolder(app_.s.AppDir, "Morvanepro.chm");
        setWindowTitle(q(mainCaption()));
        // Entry 1 is "1/2". The box and PitchIndex are both set because setting the box from code
        // does not reach the activated handler.
        combo1_->setCurrentIndex(1);
        app_.s.PitchIndex = 1;
        mainWindowLoadState(app_);
        // The normal geometry was set above, before maximizing, so the window has a place to go
        // back to. The frame fit is skipped here: frameFitPending_ stays false.
        if (place.maximized) {
            showMaximized();
            return;
        }
        showNormal();
        // The whole window with its frame stays on the screen: now, and again once a window
        // manager has framed it, which it does a moment after the window is shown.
        frameFitPending_ = true;
        fitFrameToScreen();
        // Three tries, since the moment at which the frame arrives is not known. Once one of them
        // has seen the frame, the flag is cleared and the later ones return at once. The timers
        // are tied to this and do not fire after the window is destroyed.
        for (int ms : {100, 400, 1000})
            QTimer::singleShot(ms, this, [this] { fitFrameToScreen(); });
    });
}

// Moves or shrinks the window so that its frame fits the screen. It acts only while a fit is
// pending and the window is visible and not maximized. As long as the top margin is 0, the frame
// counts as not yet known and the flag stays set for the next timer.
void MDIHForm::fitFrameToScreen() {
    if (!frameFitPending_ || isMaximized() || !isVisible()) return;
    const QRect avail = screen() ? screen()->availableGeometry() : QRect();
    if (avail.isEmpty()) return;
    const QRect client = geometry(), frame = frameGeometry();
    // The margins are what the frame adds on each side. With the client at (100,130) and the frame
    // at (96,100), left is 4 and top is 30. right() and bottom() name the last pixel inside for
    // both rectangles, so their differences need no correction.
    const FrameMargins margins{client.x() - frame.x(), client.y() - frame.y(),
                               frame.right() - client.right(), frame.bottom() - client.bottom()};
    // The larger of the layout's minimum and the explicitly set minimum, in each direction; Qt
    // would not make the window smaller than the set one anyway.
    const QSize least = minimumSizeHint().expandedTo(minimumSize());
    const PixelRect fit = fitFrameOnScreen(
        {client.x(), client.y(), client.width(), client.height()}, margins,
        {avail.x(), avail.y(), avail.width(), avail.height()}, least.width(), least.height());
    if (fit.x != client.x() || fit.y != client.y() || fit.width != client.width() ||
        fit.height != client.height())
        setGeometry(fit.x, fit.y, fit.width, fit.height);
    // Once the frame is known the window is placed for good; the user may move it from there.
    if (margins.top > 0) frameFitPending_ = false;
}

WindowPlacement MDIHForm::startPlace(const SavedWindowPlace& saved, const QRect& avail) const {
    WindowPlacement place =
        placeWindow(saved, {avail.x(), avail.y(), avail.width(), avail.height()});
    // At its design place the window is wide enough for its status strip, which has made room
    // for the widest values, and high enough for the tallest tool window; a size the user left
    // is kept as it is.
    if (!(saved.state == 0 && saved.height && saved.width)) {
        // Widens to the status strip, but never below the placed width nor beyond the screen. With
        // a placed width of 800 on a 1024 screen, a strip of 900 gives 900, one of 1100 gives 1024
        // and one of 700 gives 800. The inner max keeps the upper bound at or above the lower one,
        // which std::clamp requires.
        place.rect.width = std::clamp(topStripWidth(), place.rect.width,
                                      std::max(place.rect.width, avail.width()));
        place.rect.height = std::clamp(firstStartHeight(), place.rect.height,
                                       std::max(place.rect.height, avail.height()));
        // A higher window may now reach past the bottom, so it is moved up, but not above the top
        // of the screen. On a screen 768 high, a window at y 100 with height 748 moves to 20; with
        // height 800 the sum gives -32 and the top edge 0 wins.
        place.rect.y = std::max(
            avail.y(), std::min(place.rect.y, avail.y() + avail.height() - place.rect.height));
    }
    return place;
}

// Menu bar, both strips and the tool column: 23 + 24 + 648 = 695 pixels plus the menu bar. The
// launcher panel is not counted.
int MDIHForm::firstStartHeight() const {
    return menuBar()->sizeHint().height() + twipsToPixels(348) + twipsToPixels(372) +
           twipsToPixels(kToolColumnHeightTwips);
}

// Takes the rightmost edge of the strip's own controls. Deeper children, such as the inner widgets
// of the pitch box, are left out because their geometry is relative to their own parent. right()
// is the last pixel inside, hence the 1; the 2 is a margin.
int MDIHForm::topStripWidth() const {
    int right = 0;
    for (const QWidget* w : topStrip_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        right = std::max(right, w->geometry().right() + 1);
    return right + 2;
}

void MDIHForm::ZMset0() {
    // The namespace is needed because the member of the same name hides the free function.
    brak::ZMset0(app_);
}
void MDIHForm::ZMset1() {
    brak::ZMset1(app_);
}

QAction* MDIHForm::menuItem(const std::string& name) const {
    return menus_.find(name);
}

// The union, in screen coordinates, of button 0 and the frames around the others. A frame is added
// once for each of its buttons, which does not change the union, and the empty starting rectangle
// adds nothing.
QRect MDIHForm::launcherButtonsArea() const {
    QRect area;
    for (QPushButton* b : buttons_) {
        QWidget* holder = b->parentWidget() == picture3_ ? b : b->parentWidget();
        area |= QRect(holder->mapToGlobal(QPoint(0, 0)), holder->size());
    }
    return area;
}

void MDIHForm::placeClearOfLauncher(QWidget& box) const {
    const QRect avoid = launcherButtonsArea();
    QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
    // The screen, and the main window where it reaches past the screen's edge.
    const QRect avail = (on ? on->availableGeometry() : QRect(0, 0, 1024, 768)) | frameGeometry();
    // The frame size is known only once the box has been shown, so callers show it first. For a
    // top-level window, move() also places the frame's corner, which matches the size used here.
    const QRect frame = box.frameGeometry();
    const PixelRect at = placeClearOf(frame.width(), frame.height(),
                                      {avoid.x(), avoid.y(), avoid.width(), avoid.height()},
                                      {avail.x(), avail.y(), avail.width(), avail.height()});
    box.move(at.x, at.y);
}

// An index outside 0 to 13 gives null.
QPushButton* MDIHForm::launcherButton(int index) const {
    return index >= 0 && index < 14 ? buttons_[index] : nullptr;
}

// find is used so that an unknown name gives null and adds no entry to the map.
QLabel* MDIHForm::label(const std::string& name) const {
    auto it = labels_.find(name);
    return it == labels_.end() ? nullptr : it->second;
}

// Copies the state one way, from App to the controls. It runs on each state change reported by App
// and after the drawing window opens or closes. A menu name missing from one of the three maps
// keeps what it had, so the maps need to hold only the items they control.
void MDIHForm::refresh() {
    const MainWindowState& m = app_.main;
    for (auto& [name, action] : menus_.all()) {
        if (auto it = m.enabled.find(name); it != m.enabled.end()) {
            // A submenu follows its own widget's enabled state, which would re-enable it with
            // the window: the submenu itself is disabled.
            if (QMenu* sub = action->menu())
                sub->setEnabled(it->second);
            else
                action->setEnabled(it->second);
        }
        if (auto it = m.visible.find(name); it != m.visible.end()) action->setVisible(it->second);
        // Only a ticked item shows a check mark; the others show no empty box.
        if (auto it = m.checked.find(name); it != m.checked.end()) {
            action->setCheckable(it->second);
            action->setChecked(it->second);
        }
    }
    for (int i = 0; i < 14; ++i) buttons_[i]->setEnabled(m.isEnabled(launcherButtonName(i)));
    picture3_->setVisible(launcherShown(app_));
    // Set only when the text differs, since setText also resets the cursor and selection of the
    // line.
    if (msg_->text() != q(m.Msg)) msg_->setText(q(m.Msg));
    // These lookups must use the exact keys of the build methods: operator[] would add a null
    // label for an unknown name, and setText would then be called on it.
    labels_["Label2(5)"]->setText(q(m.Label2_5));
    const std::string& name = app_.s.FileName;
    labels_["Label2(0)"]->setText(q(name));
    // Blank until a file name is set; the cast drops any fraction of a millimetre.
    labels_["Label2(1)"]->setText(name.empty() ? QString() : QString::number(int(app_.s.ModuleMm)));
    QLabel* label5 = labels_["Label5"];
    label5->setText(name.empty() ? QString::fromUtf8("※最初にファイル名を設定して下さい。")
                                 : QString::fromUtf8("ファイル名：") + q(name));
    // The label is in no layout, so it must be resized by hand or a longer file name would be cut
    // off.
    label5->adjustSize();
    labels_["Label2(2)"]->setText(q(m.Label2_2));
    labels_["Label2(3)"]->setText(q(m.Label2_3));
    labels_["Label2(4)"]->setText(q(m.Label2_4));
    // An index outside the list leaves the box as it is.
    int pitch = app_.s.PitchIndex;
    if (pitch >= 0 && pitch < combo1_->count() && combo1_->currentIndex() != pitch)
        combo1_->setCurrentIndex(pitch);
    // With a tool window or the drawing window open the main window keeps a working size.
    bool working = app_.s.PaletteKind != 0 || app_.s.CanvasOpen != 0;
    // 400 by 333 pixels while working. A size of 0 by 0 lifts that limit again when both the tool
    // window and the drawing window are closed.
    setMinimumSize(working ? QSize(twipsToPixels(6000), twipsToPixels(5000)) : QSize(0, 0));
}

void MDIHForm::runItem(const std::string& name) {
    vb::guardEvent(app_.reporter(), [&] {
        // Ending the program needs the window itself, so this item does not go through the
        // commands.
        if (name == "Fmenu14")
            endProgram();
        else
            commands_.run(name);
    });
}

// Opens the drawing window, or just shows it when there already is one. Without a factory, or when
// the factory returns null, nothing changes and CanvasOpen stays as it was.
void MDIHForm::SakuzOpen() {
    if (drawing_) {
        drawing_->show();
        return;
    }
    if (!drawingFactory_) return;
    QWidget* w = drawingFactory_(app_, work_);
    if (!w) return;
    drawing_ = w;
    // Null when the widget does not implement the interface. It is then still shown, but gets no
    // SakuzOpen or ReDsp calls.
    host_ = dynamic_cast<DrawingWindowCommands*>(w);
    // A window closed with SakuzClose goes later; by then a new one may be open, which stays.
    connect(w, &QObject::destroyed, this, [this, w] {
        // w is compared only as an address, since the object is already being destroyed. This
        // branch handles a drawing window that goes away without SakuzClose.
        if (drawing_ != w) return;
        drawing_ = nullptr;
        host_ = nullptr;
        app_.s.CanvasOpen = 0;
    });
    // Replace the stretch after the column with the drawing window, placed now, so that its
    // opening view is made for the size it has on the screen.
    // (A layout places only shown widgets.)
    delete workLayout_->takeAt(1);
    workLayout_->addWidget(w, 1);
    column_->show();
    w->show();
    // The outer layout first, to give the work area its size, then the inner one, which divides it
    // between column and drawing window. In the other order the drawing window would be sized from
    // the old work area.
    centralWidget()->layout()->activate();
    workLayout_->activate();
    // Set once the size is final and before the drawing window's own opening and refresh(), which
    // reads it for the minimum size.
    app_.s.CanvasOpen = 1;
    if (host_)
        host_->SakuzOpen();
    else
        w->show();
    refresh();
}

void MDIHForm::SakuzClose() {
    if (!drawing_) return;
    QWidget* w = drawing_;
    // Cleared before the widget is deleted, so that the destroyed handler finds a different
    // pointer and leaves a newly opened window alone.
    drawing_ = nullptr;
    host_ = nullptr;
    workLayout_->removeWidget(w);
    // Gives index 1 back its stretch, which the next SakuzOpen takes out.
    workLayout_->addStretch(1);
    w->hide();
    // Deletion waits for the event loop, because the request to close can come from a handler of
    // the drawing window itself.
    w->deleteLater();
    if (!hasPalette()) column_->hide();
    app_.s.CanvasOpen = 0;
    refresh();
}

void MDIHForm::showChildWindow(QWidget* child) {
    // Only a stretch is taken out. An open drawing window at this index stays, and the child then
    // shares the width with it.
    if (QLayoutItem* item = workLayout_->itemAt(1); item && item->spacerItem())
        delete workLayout_->takeAt(1);
    child->setParent(work_);
    workLayout_->addWidget(child, 1);
    child->show();
}

void MDIHForm::closeChildWindow(QWidget* child) {
    workLayout_->removeWidget(child);
    // A count of 1 means that only the tool column is left, so the stretch must come back to keep
    // the column at the left.
    if (workLayout_->count() == 1) workLayout_->addStretch(1);
    child->hide();
    child->deleteLater();
}

void MDIHForm::setPaletteFactory(int editMode, PaletteFactory factory) {
    // Modes outside 0 to 4 have no slot and are ignored. An empty factory clears both hooks of its
    // mode.
    if (editMode < 0 || editMode > 4) return;
    PaletteHooks& p = commands_.hooks.palettes[static_cast<size_t>(editMode)];
    if (!factory) {
        p = {};
        return;
    }
    // The factory is copied into the hook and makes a new palette at each opening; a null result
    // shows nothing.
    p.open = [this, factory] {
        if (QWidget* w = factory(app_, column_)) showPalette(w);
    };
    // Closes every palette in the column, not only the one of this mode.
    p.close = [this] { closePalettes(); };
}

void MDIHForm::showPalette(QWidget* palette) {
    // The palette goes in just before the closing stretch, which must stay the last item: with
    // only the stretch the index is 0, with one palette already there it is 1.
    palette->setParent(column_);
    // A palette that may grow takes the column's whole height; a fixed one stands at the top.
    columnLayout_->insertWidget(columnLayout_->count() - 1, palette, 1);
    palette->show();
    column_->show();
}

// The stretch is an item too, but its widget() is null, so counting items would not answer the
// question.
bool MDIHForm::hasPalette() const {
    for (int i = 0; i < columnLayout_->count(); ++i)
        if (columnLayout_->itemAt(i)->widget()) return true;
    return false;
}

void MDIHForm::closePalettes() {
    // At once, not later: a palette's unload sets the menus back, which must come before the
    // next palette's load.
    for (int i = columnLayout_->count() - 1; i >= 0; --i) {
        // The loop runs backwards because each removal shifts the later items down. The widget is
        // fetched first, since removeWidget also deletes the layout item.
        QLayoutItem* item = columnLayout_->itemAt(i);
        if (QWidget* w = item->widget()) {
            columnLayout_->removeWidget(w);
            w->hide();
            delete w;
        }
    }
    // With the drawing window open the column stays, even when empty, so the drawing keeps its
    // size.
    if (!drawing_) column_->hide();
}

// Stores the state as 2 maximized, 1 minimized or 0 normal, then top, left, height and width in
// twips. The geometry is without the frame, as Load() sets it again. As a side effect, the current
// directory becomes the program's folder.
void MDIHForm::writePlace() {
    int state = isMaximized() ? 2 : isMinimized() ? 1 : 0;
    QRect g = geometry();
    QDir::setCurrent(q(app_.s.AppDir));
    writeWindowPlace(app_.s.AppDir, state, g.y() * kTwipsPerPixel, g.x() * kTwipsPerPixel,
                     g.height() * kTwipsPerPixel, g.width() * kTwipsPerPixel);
}

// The place is written while the window is still open. ending_ must be set before close(), because
// close() calls closeEvent at once, and that accepts without a question only when the flag is set.
// onProgramEnd then runs once, from here.
void MDIHForm::endProgram() {
    if (ending_) return;
    writePlace();
    app_.s.CloseOk = 1;
    ending_ = true;
    close();
    if (onProgramEnd) onProgramEnd();
}

void MDIHForm::closeEvent(QCloseEvent* event) {
    if (ending_) {
        event->accept();
        return;
    }
    // Only a decision closes: a fault on the way keeps the program and its drawing.
    bool close = false;
    vb::guardEvent(app_.reporter(), [&] {
        // Unsaved changes in the open drawing are saved or given up first, as the user says.
        const CloseCheck unsaved =
            hooks().unsavedClose ? hooks().unsavedClose() : CloseCheck::NoChanges;
        // If there were changes, the user has already decided while answering for them, so the
        // general question below is not asked as well.
        if (unsaved != CloseCheck::NoChanges) {
            close = unsaved == CloseCheck::Close;
            return;
        }
        // A CloseOk other than 0 means the end is already agreed, and the question is skipped.
        if (app_.s.CloseOk == 0) {
            vb::Answer a = app_.ask({"終了してよろしいですか？", "MorvanePro の終了",
                                     vb::Buttons::YesNo, vb::Icon::Question, 2});
            if (a != vb::Answer::Yes) {
                app_.s.CloseOk = 0;
                return;
            }
        }
        close = true;
    });
    if (!close) {
        event->ignore();
        return;
    }
    // The same end as in endProgram, reached from the window's own close. With ending_ set, a
    // further close event is accepted at once and neither writes the place nor calls onProgramEnd
    // again.
    writePlace();
    app_.s.CloseOk = 1;
    ending_ = true;
    event->accept();
    if (onProgramEnd) onProgramEnd();
}

void MDIHForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The main window is never left minimized.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        QTimer::singleShot(0, this, [this] {
            setWindowState(windowState() & ~Qt::WindowMinimized);
            showNormal();
        });
}

void MDIHForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // With only the launcher showing there is no drawing to redo.
    if (app_.s.PaletteKind == 0 && app_.s.CanvasOpen == 0) return;
    scheduleRedraw();
}

// Merges a burst of resizes: if ten arrive before the timer fires, the first starts it, nine
// return here and the drawing is redone once.
void MDIHForm::scheduleRedraw() {
    if (redrawPending_) return;
    redrawPending_ = true;
    // After the layout has given the drawing window its new size.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the drawing is redone, so that a resize during the redraw can schedule
        // another, and a fault in it does not block later ones.
        redrawPending_ = false;
        // The drawing window is checked when the timer fires, since it may have been closed after
        // the request.
        vb::guardEvent(app_.reporter(), [&] {
            if (app_.s.CanvasOpen == 1 && host_) host_->ReDsp();
        });
    });
}

}  // namespace brak
