// The new drawing-set settings dialog.
#include "project/ui/form_kihon.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include "common/ui/text_room.h"
#include "project/set_selection.h"

namespace brak::ui {

namespace {

// Edits the main settings of a drawing set: its name and folder, module, structure, number of
// floors, wall thickness, foundation and eave heights. fill() loads the widgets from the
// application state. A numeric box is checked as it loses the focus: eventFilter() calls leave(),
// which passes the text to the kihon functions and then shows again what the state holds. The
// decide button first leaves the focused field, then hands name, folder and structure to
// kihon::decide() and closes only if that agrees.
QLineEdit* numberField(QWidget* parent, const QRect& g, int maxLength, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setGeometry(g);
    e->setMaxLength(maxLength);
    e->setAlignment(Qt::AlignRight);
    e->setObjectName(QString::fromUtf8(name));
    return e;
}

// Only a position is given, in units of 15 to the pixel (120 becomes 8), so adjustSize() takes the
// size from the text.
QLabel* label(QWidget* parent, const char* text, int left, int top) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->move(left / 15, top / 15);
    l->adjustSize();
    return l;
}

}  // namespace

FormKihon::FormKihon(App& app, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app) {
    setWindowTitle(QStringLiteral("基本設定"));
    setFixedSize(twSize(4260, 4545));
    setBackground(this, QColor(222, 222, 222));
    text6_ = new QLineEdit(this);
    text6_->setGeometry(tw(1800, 120, 2295, 270));
    text6_->setObjectName(QStringLiteral("Text6"));
    dir1_ = new FolderList(this);
    dir1_->setGeometry(tw(1920, 480, 2175, 2400));
    label(this, "ﾌｧｲﾙ名", 120, 630);
    text1_ = new QLineEdit(this);
    text1_->setGeometry(tw(840, 600, 855, 270));
    text1_->setMaxLength(6);
    text1_->setObjectName(QStringLiteral("Text1"));
    label(this, "ﾓｼﾞｭｰﾙ", 120, 990);
    text2_ = numberField(this, tw(960, 960, 540, 270), 4, "Text2");
    label(this, "mm", 1560, 990);
    label(this, "建物構造", 120, 1350);
    combo2_ = new QComboBox(this);
    combo2_->setGeometry(tw(960, 1320, 855, 300));
    // The order matters: fill() selects the entry at PlanSetting(7) - 1, and decide() receives the
    // bare index.
    for (const char* s : {"木造", "２×４", "鉄骨", "ＲＣ", "ＳＲＣ", "組積造"})
        combo2_->addItem(QString::fromUtf8(s));
    label(this, "作成階数", 120, 1710);
    combo1_ = new QComboBox(this);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo1_->setGeometry(tw(960, 1680, 615, 300));
    for (int i = 1; i <= 5; ++i) combo1_->addItem(QString::number(i));
    label(this, "階", 1620, 1710);
    label(this, "壁  厚", 120, 2070);
    text3_ = numberField(this, tw(960, 2040, 435, 270), 3, "Text3");
    label(this, "mm", 1440, 2070);
    label(this, "基礎の高さ", 120, 2430);
    text4_ = numberField(this, tw(960, 2400, 555, 270), 5, "Text4");
    label(this, "mm", 1560, 2430);
    auto* frame = new QGroupBox(QStringLiteral("各階の桁高（ｍｍ）"), this);
    frame->setGeometry(tw(120, 2880, 1695, 1575));
    setBackground(frame, QColor(206, 206, 255));
    const char* floors[5] = {"１階", "２階", "３階", "４階", "５階"};
    for (int i = 0; i < 5; ++i) {
        // Entries 0 to 4 of label2_ are the floor captions and 5 to 9 the units, so floor i owns i
        // and i + 5; enableFloors() relies on this.
        label2_[static_cast<size_t>(i)] = label(frame, floors[i], 120, 270 + 240 * i);
        text5_[static_cast<size_t>(i)] = numberField(frame, tw(720, 240 + 240 * i, 540, 240), 6,
                                                     ("Text5_" + std::to_string(i)).c_str());
        label2_[static_cast<size_t>(i + 5)] = label(frame, "mm", 1320, 270 + 240 * i);
    }
    auto* decide = new QPushButton(QStringLiteral("決　　　定"), this);
    decide->setObjectName(QStringLiteral("Command1"));
    decide->setGeometry(tw(2280, 3240, 1695, 495));
    decide->setFont(boldFont(11.25));
    decide->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("中　　　止"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    cancel->setGeometry(tw(2280, 3960, 1695, 495));
    cancel->setAutoDefault(false);

    // The name comes first: the dialog opens with the focus in it, and the keys go from it
    // down the settings to the buttons and then to the folder.
    QWidget* order[] = {text1_,    text2_,    combo2_,   combo1_,   text3_,
                        text4_,    text5_[0], text5_[1], text5_[2], text5_[3],
                        text5_[4], decide,    cancel,    text6_,    dir1_};
    // Each call places a widget after one already in the chain, so the pairs must be set from
    // front to back.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    text1_->setFocus();

    // The folder box is left out on purpose: eventFilter() lets only the digitKey() characters
    // into any watched line edit other than text1_, which would make a path impossible to type.
    for (QWidget* w :
         std::initializer_list<QWidget*>{text1_, text2_, text3_, text4_, combo1_, combo2_, decide})
        w->installEventFilter(this);
    for (QLineEdit* e : text5_) e->installEventFilter(this);

    // activated comes only from a choice by the user, not from setCurrentIndex(), so loading the
    // dialog does not write the setting back. Index 2 stores 3 floors and enables the first three
    // heights.
    connect(combo1_, &QComboBox::activated, this, [this](int index) {
        app_.s.PlanSetting(9) = index + 1;
        enableFloors();
    });
    connect(dir1_, &FolderList::released, this, [this] { text6_->setText(dir1_->path()); });
    connect(decide, &QPushButton::clicked, this, [this] {
        guarded(app_, [&] {
            // If the button was pressed without taking the focus, the field being edited has had
            // no FocusOut and its text is still unchecked, so it is left by hand. For a combo box
            // the cast gives null and leave() returns at once.
            if (QWidget* f = focusWidget(); f && f != sender()) leave(qobject_cast<QLineEdit*>(f));
            if (kihon::decide(app_, text1_->text().toStdString(), text6_->text().toStdString(),
                              combo2_->currentIndex()))
                accept();
        });
    });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    // The longest value each field takes.
    vb::reserveText(text1_, {QStringLiteral("WWWWWW")});
    reserveFolderRoom(text6_, app_.s.EnvSetting(1));
    vb::reserveText(text2_, {QStringLiteral("2010")});
    vb::reserveText(text3_, {QStringLiteral("400")});
    vb::reserveText(text4_, {QStringLiteral("-5000")});
    for (QLineEdit* e : text5_) vb::reserveText(e, {QStringLiteral("32767")});
    vb::fitToText(this);
    centreOnScreen(this);
    guarded(app_, [&] { fill(); });
}

void FormKihon::fill() {
    AppState& s = app_.s;
    if (!s.EnvSetting(1).empty()) {
        QString folder = QString::fromStdString(s.EnvSetting(1));
        dir1_->setPath(folder);
        // A closing slash is dropped from the shown text, except when it is the whole path:
        // "/data/" becomes "/data", while "/" stays.
        text6_->setText(folder.endsWith('/') && folder.size() > 1 ? folder.chopped(1) : folder);
    }
    text1_->setText(QString::fromStdString(s.FileName));
    // This must come before the lists and boxes are filled, since they show the settings as they
    // stand after the repair.
    kihon::repairOnOpen(s);
    // List indexes start at 0 and the settings at 1, so 5 floors select index 4.
    combo1_->setCurrentIndex(s.PlanSetting(9) - 1);
    combo2_->setCurrentIndex(s.PlanSetting(7) - 1);
    showValues();
    // Called directly because setCurrentIndex() does not emit activated.
    enableFloors();
}

void FormKihon::showValues() {
    const AppState& s = app_.s;
    text2_->setText(QString::number(static_cast<int>(s.ModuleMm)));
    text3_->setText(QString::number(static_cast<int>(s.PlanSetting(8))));
    text4_->setText(QString::number(static_cast<int>(s.PlanSetting(1))));
    // The eave heights lie in settings 2 to 6, floor 1 in 2 and floor 5 in 6. The casts drop any
    // fraction.
    for (int i = 0; i < 5; ++i)
        text5_[static_cast<size_t>(i)]->setText(
            QString::number(static_cast<int>(s.PlanSetting(i + 2))));
}

void FormKihon::enableFloors() {
    for (int i = 0; i < 5; ++i) {
        // With 2 floors set, rows 0 and 1 are on and rows 2 to 4 are greyed.
        bool on = i < app_.s.PlanSetting(9);
        label2_[static_cast<size_t>(i)]->setEnabled(on);
        label2_[static_cast<size_t>(i + 5)]->setEnabled(on);
        text5_[static_cast<size_t>(i)]->setEnabled(on);
    }
}

// The height boxes are matched by pointer, because their object names carry an index ("Text5_0")
// while the prompt is asked for with "Text5" and the index apart. combo2_ has no object name, so
// it needs its own line; the others are looked up by theirs.
QString FormKihon::promptOf(QObject* w) const {
    for (int i = 0; i < 5; ++i)
        if (w == text5_[static_cast<size_t>(i)])
            return QString::fromStdString(kihon::promptFor("Text5", i));
    if (w == combo2_) return QString::fromStdString(kihon::promptFor("Combo2"));
    return QString::fromStdString(kihon::promptFor(w->objectName().toStdString()));
}

void FormKihon::leave(QLineEdit* field) {
    // A null field is a watched widget that is no line edit. While refocusing_ is set, the focus
    // is on its way back to a refused field, and the focus changes in between must not be checked
    // as well.
    if (!field || refocusing_) return;
    AppState& s = app_.s;
    const std::string text = field->text().toStdString();
    // The name is only tidied and never refused here, so it needs neither the beep nor the refocus
    // below.
    if (field == text1_) {
        std::string t = kihon::cleanName(text);
        if (t != text) text1_->setText(QString::fromStdString(t));
        return;
    }
    bool ok = true;
    if (field == text2_) ok = kihon::leaveModule(s, text);
    if (field == text3_) ok = kihon::leaveWallThickness(s, text);
    if (field == text4_) ok = kihon::leaveFoundation(s, text);
    for (int i = 0; i < 5; ++i)
        if (field == text5_[static_cast<size_t>(i)]) ok = kihon::leaveEaveHeight(s, i, text);
    // Redrawn whether the value was taken or refused, so the boxes show what the state holds and
    // not what was typed.
    showValues();
    if (!ok) {
        app_.beep();
        refocusing_ = true;
        // The focus change that led here is still in progress, so setFocus() waits until the event
        // loop runs again. With field as the context object, the timer does nothing if the field
        // is destroyed first.
        QTimer::singleShot(0, field, [this, field] {
            field->setFocus();
            refocusing_ = false;
        });
    }
}

bool FormKihon::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        app_.s.PromptText.clear();
        app_.setMsg(promptOf(watched).toStdString());
    } else if (event->type() == QEvent::FocusOut) {
        // The event goes on to the base class afterwards, so the widget still handles its own loss
        // of focus.
        guarded(app_, [&] { leave(qobject_cast<QLineEdit*>(watched)); });
    } else if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        QString t = k->text();
        // Keys that type nothing pass, and Esc, which is 中止.
        if (t.isEmpty() || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Tab ||
            k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Left || k->key() == Qt::Key_Right ||
            k->key() == Qt::Key_Escape)
            return false;
        if (watched == text1_) {
            QChar c = t.at(0);
            if (c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F)
                return false;  // half-width katakana
            char key = c.unicode() < 0x80 ? kihon::nameKey(static_cast<char>(c.unicode())) : 0;
            // Returning true swallows the key. Beyond half-width katakana, a character outside
            // ASCII always ends here, as does one for which nameKey() answers 0.
            if (key == 0) return true;
            if (key != c.unicode()) {
                // nameKey() answered with a different character, so that one is inserted and the
                // typed key is dropped. insert() replaces a selection and keeps to the maximum
                // length, as typing does.
                text1_->insert(QString(QChar(key)));
                return true;
            }
            return false;
        }
        if (qobject_cast<QLineEdit*>(watched)) {
            QChar c = t.at(0);
            return !(c.unicode() < 0x80 && kihon::digitKey(static_cast<char>(c.unicode())));
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Esc is 中止, as in the other dialogs.
void FormKihon::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

// accept() and reject() both end here, so the clean-up needs no second copy. The base call comes
// first because hiding the dialog can still move the focus, and a FocusIn would set a prompt
// again.
void FormKihon::done(int r) {
    QDialog::done(r);
    // The boxes' instructions go with the dialog, whichever way it closed.
    app_.setMsg("");
    showSetChosenState(app_);
}

}  // namespace brak::ui
