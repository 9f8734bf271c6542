// The environment-settings dialog.
#include "project/ui/form_prset.h"

#include <QDir>
#include <QKeyEvent>
#include <QTimer>

#include "common/files.h"
#include "common/ui/number_keys.h"
#include "common/ui/path_text.h"
#include "common/ui/text_room.h"
#include "common/vb_format.h"
#include "common/vb_types.h"
#include "project/set_selection.h"

namespace brak::ui {

namespace {

// Edits the environment settings: three folders, five plotter choices, five serial-port choices
// and the initial module size. The constructor reads and repairs the stored items, and place()
// spreads them over the widgets; store() gathers them again through items() and writes them. Both
// directions rely on one order: items 0 to 2 are the folders, 3 to 7 the plotter lists, 8 to 12
// the serial lists and 13 the module. dependentStates() adjusts the plotter controls whenever one
// of the plotter lists changes.
const std::vector<std::vector<const char*>> kPlotterLists = {
    {"COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3", "LPT4"},
    {"HP-GL", "GP-GL", "プリンタ"},
    {"左下端", "中央"},
    {"0.1", "0.025"},
    {"A1", "A2", "A3", "A4"}};
// The entry texts double as the stored values: items() saves the current text and select()
// searches for it, so a reworded entry no longer matches a value saved under the old wording.
const std::vector<std::vector<const char*>> kSerialLists = {{"2400", "4800", "9600", "19200"},
                                                            {"8", "7"},
                                                            {"なし", "奇数", "偶数"},
                                                            {"1", "1.5", "2"},
                                                            {"なし", "Xon/Xoff", "ﾊｰﾄﾞｳｪｱ"}};
const char* kPlotterLabels[5] = {"出力ポート", "コマンド種類", "原点位置", "ステップサイズ",
                                 "用紙サイズ"};
const char* kSerialLabels[5] = {"転送速度", "データ長", "パリティ", "ｽﾄｯﾌﾟﾋﾞｯﾄ", "ﾌﾛｰ制御"};

// An unknown item makes findText() return -1, which leaves the box with nothing selected and an
// empty text.
void select(QComboBox* c, const std::string& item) {
    c->setCurrentIndex(c->findText(QString::fromStdString(item)));
}

}  // namespace

FormPRset::FormPRset(App& app, QWidget* parent) : QDialog(parent), app_(app) {
    setWindowTitle(QStringLiteral("環境設定"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(twSize(5580, 5445));
    setBackground(this, QColor(222, 222, 222));
    auto* frame2 = new QGroupBox(QStringLiteral("データ設定"), this);
    frame2->setGeometry(tw(0, 120, 5535, 2175));
    frame2->setFont(boldFont(9));
    setBackground(frame2, QColor(206, 206, 255));
    const char* optionCaptions[3] = {"作図データ保存場所", "DXF･SXFファイル保存場所",
                                     "ＢＭＰファィル保存場所"};
    const int optionTops[3] = {240, 760, 1240}, folderTops[3] = {490, 980, 1460};
    // Option i and folder box i belong together, and the folder list writes into the box whose
    // option is checked.
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QString::fromUtf8(optionCaptions[i]), frame2);
        o->setGeometry(tw(120, optionTops[i], 3000, 250));
        o->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        options_[static_cast<size_t>(i)] = o;
        auto* t = new QLineEdit(frame2);
        t->setGeometry(tw(360, folderTops[i], 2895, 270));
        t->setReadOnly(true);  // the folder comes from the folder list
        t->setObjectName(QStringLiteral("Text%1").arg(i + 1));
        folders_[static_cast<size_t>(i)] = t;
        // dir1_ is created only further down; the handler reads the member at the click, when it
        // is set. An empty box leaves the folder list where it is.
        connect(o, &QRadioButton::clicked, this, [this, t] {
            if (!vb::shownPath(t).isEmpty()) dir1_->setPath(vb::shownPath(t));
        });
    }
    options_[0]->setChecked(true);
    dir1_ = new FolderList(frame2);
    dir1_->setGeometry(tw(3360, 240, 2055, 1500));
    connect(dir1_, &FolderList::released, this, [this] {
        for (int i = 0; i < 3; ++i)
            if (options_[static_cast<size_t>(i)]->isChecked())
                vb::showPath(folders_[static_cast<size_t>(i)], dir1_->path());
    });
    auto* l1 = new QLabel(QStringLiteral("モジュール初期値"), frame2);
    l1->move(120 / 15, 1830 / 15);
    l1->adjustSize();
    text4_ = new QLineEdit(frame2);
    text4_->setGeometry(tw(1680, 1800, 495, 270));
    text4_->setMaxLength(4);
    text4_->setAlignment(Qt::AlignRight);
    text4_->setObjectName(QStringLiteral("Text4"));
    text4_->installEventFilter(this);
    auto* l3 = new QLabel(QStringLiteral("mm (1800～2010mm)"), frame2);
    l3->move(2280 / 15, 1830 / 15);
    l3->adjustSize();

    auto* frame1 = new QGroupBox(QStringLiteral("プロッタ設定"), this);
    frame1->setGeometry(tw(0, 2400, 5535, 2295));
    frame1->setFont(boldFont(9));
    setBackground(frame1, QColor(206, 206, 255));
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(QString::fromUtf8(kPlotterLabels[i]), frame1);
        l->setGeometry(tw(120, 300 + 400 * i, 1200, 300));
        label2_[static_cast<size_t>(i)] = l;
        auto* c = new QComboBox(frame1);
        c->setGeometry(tw(1440, 300 + 400 * i, 1455, 300));
        c->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        for (const char* s : kPlotterLists[static_cast<size_t>(i)])
            c->addItem(QString::fromUtf8(s));
        combo1_[static_cast<size_t>(i)] = c;
        // Connected only after the entries are in, because adding the first one already changes
        // the current index. dependentStates() would then run before frame3_ and the remaining
        // boxes exist.
        connect(c, &QComboBox::currentIndexChanged, this, [this] { dependentStates(); });
    }
    frame3_ = new QGroupBox(QStringLiteral("ＣＯＭポート設定"), frame1);
    frame3_->setGeometry(tw(3120, 120, 2175, 2055));
    setBackground(frame3_, QColor(206, 255, 206));
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(QString::fromUtf8(kSerialLabels[i]), frame3_);
        l->setGeometry(tw(120, 300 + 360 * i, 900, 300));
        auto* c = new QComboBox(frame3_);
        c->setGeometry(tw(1020, 300 + 360 * i, 1095, 300));
        c->setObjectName(QStringLiteral("Combo2_%1").arg(i));
        for (const char* s : kSerialLists[static_cast<size_t>(i)]) c->addItem(QString::fromUtf8(s));
        combo2_[static_cast<size_t>(i)] = c;
    }
    auto* set = new QPushButton(QStringLiteral("設　　　定"), this);
    set->setObjectName(QStringLiteral("Command1"));
    set->setGeometry(tw(360, 4800, 1215, 375));
    set->setFont(boldFont(9.75));
    set->setAutoDefault(false);
    set->setDefault(true);  // Enter
    cancel_ = new QPushButton(QStringLiteral("取　　　消"), this);
    cancel_->setObjectName(QStringLiteral("Command2"));
    cancel_->setGeometry(tw(2280, 4800, 1215, 375));
    cancel_->setAutoDefault(false);
    auto* assoc = new QPushButton(QStringLiteral("関連付け"), this);
    assoc->setObjectName(QStringLiteral("Command3"));
    assoc->setGeometry(tw(4200, 4800, 1215, 375));
    assoc->setAutoDefault(false);
    // Without the converter in the program folder the button could only say it is missing.
    assoc->setEnabled(vb::resolveFile(vb::fs::path(app_.s.AppDir), "Kestrom.EXE").has_value());
    connect(set, &QPushButton::clicked, this, [this] { guarded(app_, [&] { store(); }); });
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
    connect(assoc, &QPushButton::clicked, this, [this] {
        // Looked up again at the click, since the file may have gone after the button was enabled.
        auto found = vb::resolveFile(vb::fs::path(app_.s.AppDir), "Kestrom.EXE");
        // A converter that cannot be started says so, instead of doing nothing.
        if (!found || !app_.svc.processes.startDetached(found->string(), {}))
            app_.ask({"関連付けプログラムが見つかりません。", "関連付け", vb::Buttons::Ok,
                      vb::Icon::Exclamation});
    });

    vb::reserveText(text4_, {QStringLiteral("2010")});
    vb::fitToText(this);
    centreOnScreen(this);
    // A starting point that stays in force when the settings cannot be read or no drawing-data
    // folder is set.
    dir1_->setPath(QDir::currentPath());
    guarded(app_, [&] {
        vb::Steps steps(app_.reporter());
        std::vector<std::string> raw;
        // Without the items there is nothing to place, so the widgets keep their first state and
        // the dialog still opens.
        if (!steps([&] { raw = readSettingsItems(app_.s.AppDir); })) return;
        // 取消 is there on the first start too: the box closes without writing anything, and
        // ファイル名設定 opens it again while no data folder is set.
        SettingsItems items;
        steps([&] { items = repairSettings(raw); });
        place(items);
        // The folder list opens on the drawing-data folder (the option chosen at opening).
        if (!vb::shownPath(folders_[0]).isEmpty()) dir1_->setPath(vb::shownPath(folders_[0]));
    });
}

// The offsets 3 and 8 must agree with those in items(): combo1_[1] shows item 4 and combo2_[0]
// shows item 8.
void FormPRset::place(const SettingsItems& it) {
    for (int i = 0; i < 3; ++i)
        vb::showPath(folders_[static_cast<size_t>(i)],
                     QString::fromStdString(it[static_cast<size_t>(i)]));
    for (int i = 0; i < 5; ++i)
        select(combo1_[static_cast<size_t>(i)], it[static_cast<size_t>(3 + i)]);
    for (int i = 0; i < 5; ++i)
        select(combo2_[static_cast<size_t>(i)], it[static_cast<size_t>(8 + i)]);
    text4_->setText(QString::fromStdString(it[13]));
    // Called directly because selecting the entry that is already current emits no signal.
    dependentStates();
}

void FormPRset::dependentStates() {
    bool printer = combo1_[1]->currentText() == QStringLiteral("プリンタ");
    // With a printer, the port, the origin and the step size are switched off; the command type
    // and the paper size stay open to change.
    for (int i : {0, 2, 3}) {
        combo1_[static_cast<size_t>(i)]->setEnabled(!printer);
        label2_[static_cast<size_t>(i)]->setEnabled(!printer);
    }
    if (printer) {
        // select() changes an index whose signal is connected to this same method, so the signal
        // is blocked to keep the method from calling itself.
        QSignalBlocker block(combo1_[2]);
        select(combo1_[2], "中央");
    }
    // The serial settings show only for a serial port, and are hidden with a printer whatever port
    // is selected.
    frame3_->setVisible(!printer && isSerialPort(combo1_[0]->currentText().toStdString()));
}

// The reverse of place(). Disabled and hidden boxes are read too, so choosing a printer does not
// lose the serial settings.
SettingsItems FormPRset::items() const {
    SettingsItems it;
    for (int i = 0; i < 3; ++i)
        it[static_cast<size_t>(i)] = vb::shownPath(folders_[static_cast<size_t>(i)]).toStdString();
    for (int i = 0; i < 5; ++i)
        it[static_cast<size_t>(3 + i)] =
            combo1_[static_cast<size_t>(i)]->currentText().toStdString();
    for (int i = 0; i < 5; ++i)
        it[static_cast<size_t>(8 + i)] =
            combo2_[static_cast<size_t>(i)]->currentText().toStdString();
    it[13] = text4_->text().toStdString();
    return it;
}

void FormPRset::store() {
    vb::Steps steps(app_.reporter());
    SettingsItems it = items();
    // If the write fails, the method stops before the running state is touched, and the dialog
    // stays open with the entries still in it.
    if (!steps([&] { writeSettings(app_.s.AppDir, it); })) return;
    // Of all the items, only the drawing-data folder is put into the running state here.
    app_.s.EnvSetting(1) = vb::withTrailingSlash(it[0]);
    accept();
}

bool FormPRset::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text4_ && event->type() == QEvent::KeyPress) {
        // The answer is the filter's own result: true swallows the key. The lambda names the
        // characters allowed, which are the digits.
        return vb::numberKeyRefused(static_cast<QKeyEvent*>(event),
                                    [](int c) { return c >= '0' && c <= '9'; });
    }
    if (watched == text4_ && event->type() == QEvent::FocusOut) {
        if (!kihon::leaveModule(app_.s, text4_->text().toStdString())) {
            app_.beep();
            // Put off until the event loop runs again, because the focus is still moving during
            // FocusOut.
            QTimer::singleShot(0, text4_, [this] { text4_->setFocus(); });
        }
        // The box is refilled from ModuleMm after a refusal as well, so it shows the value in
        // force and not the refused text.
        text4_->setText(QString::number(static_cast<int>(app_.s.ModuleMm)));
    }
    return QDialog::eventFilter(watched, event);
}

// Every way of closing comes through here, so the main window is enabled again after saving and
// after cancelling alike. onClosed runs last, when the dialog is already closed, and is tested
// first because it may be unset.
void FormPRset::done(int r) {
    QDialog::done(r);
    app_.svc.ui.enableMainWindow();
    if (onClosed) onClosed();
}

}  // namespace brak::ui
