// The input dialogs and their DlgText road.
#include "core/ui/input_dialogs.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>

#include "common/fonts.h"
#include "common/steps.h"
#include "common/ui/qt_text.h"
#include "common/ui/text_room.h"
#include "common/ui/twips.h"
#include "core/input_dialog_logic.h"
#include "core/ui/main_window.h"

namespace brak {

namespace {

// Builds the small modal input dialogs and runs them, with AppState's DlgText as the channel in
// both directions. The text dialogs start from the value the caller left there, OK or a choice
// button writes the answer back, and every cancel empties it, so the dialog result code is not
// needed. The Show functions block until the dialog closes. Each constructor creates its controls
// first and fits and centres the window last.
constexpr Qt::WindowFlags kFixedNoControlBox =
    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

QFont gothic(double points) {
    QFont f(vb::fontFamilyFor("ＭＳ Ｐゴシック"));
    f.setPointSizeF(points);
    return f;
}

// Size in twips, as every input dialog is designed.
void sizeDialog(QDialog* d, int widthTwips, int heightTwips, bool fixed) {
    QSize size(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    if (fixed)
        d->setFixedSize(size);
    else
        d->resize(size);
}

// Once built: room for every text, then centred on the screen, as every input dialog opens.
void fitAndCentre(QDialog* d) {
    // Fitting comes before centring because it may change the size the position is computed from.
    // On a screen 1920 pixels wide starting at 0, a dialog 200 wide lands at x = 860.
    vb::fitToText(d);
    if (QScreen* s = d->screen()) {
        QRect g = s->geometry();
        d->move(g.x() + (g.width() - d->width()) / 2, g.y() + (g.height() - d->height()) / 2);
    }
}

QLabel* label(QWidget* parent, const char* text, QRect r) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setGeometry(r);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const char* text, QRect r) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(name);
    b->setGeometry(r);
    return b;
}

// Covers both the main Return key and the keypad Enter, but only the press; the release goes on to
// normal handling.
bool isEnter(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

using vb::q;

}  // namespace

DlgTextDialog::DlgTextDialog(App& app, QWidget* parent)
    : QDialog(parent, kFixedNoControlBox), app_(app) {}

// The derived constructor must have created Text1 before calling this, as it is filled and
// filtered here at once. The buttons are made after the box, so they also follow it in the tab
// order.
void DlgTextDialog::finish(const char* ok, QRect okRect, const char* cancel, QRect cancelRect) {
    Text1->setText(q(app_.s.DlgText));
    Text1->installEventFilter(this);
    Command1 = button(this, "Command1", ok, okRect);
    Command2 = button(this, "Command2", cancel, cancelRect);
    connect(Command1, &QPushButton::clicked, this, [this] {
        vb::guardEvent(app_.reporter(), [&] { app_.s.DlgText = Text1->text().toStdString(); });
        accept();
    });
    connect(Command2, &QPushButton::clicked, this, [this] { reject(); });
}

bool DlgTextDialog::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the box moves to OK; a second Enter presses it.
    if (watched == Text1 && isEnter(event)) {
        // The key is swallowed after the focus moves; passed on, the same Enter could reach the
        // dialog and press its default button, skipping the second Enter.
        Command1->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Escape arrives here as well as the cancel button, since QDialog routes it through reject().
// DlgText is emptied before the dialog closes, so the caller never takes the starting value for an
// answer.
void DlgTextDialog::reject() {
    app_.s.DlgText.clear();
    QDialog::reject();
}

FormMojin::FormMojin(App& app, QWidget* parent) : DlgTextDialog(app, parent) {
    setObjectName("FormMojin");
    setWindowTitle(QString::fromUtf8("文字入力"));
    sizeDialog(this, 2745, 1425, true);
    label(this, "文字を入力して下さい。", vb::twipsRect(240, 120, 2415, 255));
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Text1->setGeometry(vb::twipsRect(120, 480, 2535, 375));
    Text1->setFont(gothic(12));
    finish("Ｏ　　Ｋ", vb::twipsRect(240, 960, 1095, 375), "中　　止",
           vb::twipsRect(1560, 960, 975, 375));
    fitAndCentre(this);
}

FormSojin::FormSojin(App& app, QWidget* parent) : DlgTextDialog(app, parent) {
    setObjectName("FormSojin");
    setWindowTitle(QString::fromUtf8("寸法入力"));
    sizeDialog(this, 2055, 915, true);
    QLabel* l1 = label(this, "寸法", vb::twipsRect(120, 150, 495, 230 + 60));
    l1->setFont(gothic(11.25));
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Text1->setGeometry(vb::twipsRect(700, 80, 800, 360));
    Text1->setFont(gothic(12));
    // Together with the digit validator this limits the box to 0 to 99999 in up to five digits,
    // the same five that reserveText is given below. The validator also accepts an empty box, so
    // OK can store an empty string.
    Text1->setMaxLength(5);
    // Only half-width digits reach the box, whether typed, composed or pasted.
    Text1->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), Text1));
    QLabel* l2 = label(this, "mm", vb::twipsRect(1560, 180, 375, 225 + 60));
    l2->setFont(gothic(9.75));
    l2->setAlignment(Qt::AlignCenter);
    finish("Ｏ　Ｋ", vb::twipsRect(120, 480, 855, 375), "中　止",
           vb::twipsRect(1080, 480, 855, 375));
    vb::reserveText(Text1, {QStringLiteral("99999")});
    fitAndCentre(this);
}

// Refuses an unwanted character at the key press, before the line edit sees it. Text that comes
// without a key press, such as a paste, does not pass here and is held back by the validator
// alone. Enter is left to the base class, which moves the focus to OK.
bool FormSojin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 && event->type() == QEvent::KeyPress && !isEnter(event)) {
        QString t = static_cast<QKeyEvent*>(event)->text();
        // Only single printable characters are tested. Control codes such as Backspace (0x08) and
        // Delete (0x7f), and keys without text such as the arrows, go through so that editing
        // still works.
        if (t.size() == 1 && t[0].unicode() >= 0x20 && t[0].unicode() != 0x7f &&
            !sojinAccepts(t[0].unicode()))
            return true;
    }
    return DlgTextDialog::eventFilter(watched, event);
}

FormKai::FormKai(App& app, QWidget* parent) : QDialog(parent, kFixedNoControlBox), app_(app) {
    setObjectName("FormKai");
    setWindowTitle(QString::fromUtf8("複写する階選択"));
    sizeDialog(this, 3825, 765 + 300, true);
    QLabel* l1 =
        label(this, "現在の階を複写する階を選んで下さい。", vb::twipsRect(120, 120, 3495, 255));
    l1->setFont(gothic(9.75));
    static const char* const captions[5] = {"１階", "２階", "３階", "４階", "５階"};
    // Starts with every floor off, so if the guarded call ends before assigning, no floor can be
    // chosen and only the cancel button works.
    std::array<bool, 5> on{};
    vb::guardEvent(app_.reporter(),
                   [&] { on = kaiFloorsEnabled(app_.s.CurFloor, app_.s.PlanSetting(9)); });
    for (int i = 0; i < 5; ++i) {
        std::string name = "Command1(" + std::to_string(i) + ")";
        // Buttons stand 600 twips apart: index 0 at 120, index 4 at 2520. The cancel button at
        // 3120 continues the same spacing, so another floor would need it moved and the dialog
        // widened.
        Command1[i] =
            button(this, name.c_str(), captions[i], vb::twipsRect(120 + 600 * i, 360, 615, 375));
        Command1[i]->setEnabled(on[static_cast<size_t>(i)]);
        // The index is captured by value because the loop variable is gone when the click comes.
        // Floors count from 1: the button with index 2 stores "3".
        connect(Command1[i], &QPushButton::clicked, this, [this, i] {
            vb::guardEvent(app_.reporter(), [&] { app_.s.DlgText = std::to_string(i + 1); });
            accept();
        });
    }
    Command2 = button(this, "Command2", "中止", vb::twipsRect(3120, 360, 615, 375));
    connect(Command2, &QPushButton::clicked, this, [this] { reject(); });
    fitAndCentre(this);
}

// Replaces DlgText on cancel too, so after this dialog it holds either a floor digit or nothing,
// whatever the caller had left in it.
void FormKai::reject() {
    app_.s.DlgText.clear();
    QDialog::reject();
}

FormDansu::FormDansu(App& app, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app) {
    setObjectName("FormDansu");
    setWindowTitle(QString::fromUtf8("段数確認"));
    sizeDialog(this, 3795, 975 + 300, false);
    QLabel* l1 = new QLabel(QString::fromUtf8("現在入力部分の階段の段数を指定"), this);
    l1->move(twipsToPixels(120), twipsToPixels(120));
    l1->adjustSize();
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Text1->setGeometry(vb::twipsRect(480, 480, 495, 375));
    Text1->setFont(gothic(12));
    Text1->setAlignment(Qt::AlignRight);
    Text1->setMaxLength(3);
    Text1->setText(q(app_.s.DlgText));
    QLabel* l2 = label(this, "段", vb::twipsRect(1080, 600, 255, 255 + 60));
    l2->setFont(gothic(12));
    Command1 = button(this, "Command1", "O  K", vb::twipsRect(1680, 480, 855, 375));
    // No event filter is installed on this box, so Enter in it presses OK straight away, unlike in
    // the dialogs built on DlgTextDialog.
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, [this] { ok(); });
    Command2 = button(this, "Command2", "中止", vb::twipsRect(2640, 480, 855, 375));
    connect(Command2, &QPushButton::clicked, this, [this] { reject(); });
    vb::reserveText(Text1, {QStringLiteral("999")});
    fitAndCentre(this);
}

// Closes the dialog only for an answer that dansuAnswer accepts. The flag is set as the last
// guarded action, so a refusal or an error before it leaves the dialog open.
void FormDansu::ok() {
    bool done = false;
    vb::guardEvent(app_.reporter(), [&] {
        std::optional<std::string> n = dansuAnswer(Text1->text().toStdString());
        if (!n) {
            app_.ask({"正しく入れて下さい。", "入力範囲確認", vb::Buttons::Ok, vb::Icon::None, 1});
            // DlgText is written only on success, so it still holds the value the dialog opened
            // with: opened with "13" and given a refused entry, the box shows "13" again.
            Text1->setText(q(app_.s.DlgText));
            return;
        }
        app_.s.DlgText = *n;
        done = true;
    });
    if (done) accept();
}

// Empties DlgText even though the box was filled from it, so a cancel does not return the old step
// count.
void FormDansu::reject() {
    app_.s.DlgText.clear();
    QDialog::reject();
}

void MojinShow(App& app, QWidget* parent) {
    FormMojin d(app, parent);
    d.exec();
}

void SojinShow(App& app, QWidget* parent) {
    // An empty DlgText skips the conversion, and the box then opens empty.
    if (!app.s.DlgText.empty()) app.s.DlgText = sojinInitial(app.s.DlgText);
    {
        FormSojin d(app, parent);
        d.exec();
    }
    // Runs after the dialog is destroyed and for a cancel too, when it is given the empty string;
    // the caller sees this result, not the raw text of the box.
    app.s.DlgText = sojinAnswer(app.s.DlgText);
}

void KaiShow(App& app, QWidget* parent) {
    FormKai d(app, parent);
    d.exec();
}

// The result of exec() is dropped: the caller reads DlgText, which holds the accepted count or is
// empty after a cancel.
void DansuShow(App& app, QWidget* parent) {
    FormDansu d(app, parent);
    d.exec();
}

}  // namespace brak
