// The new-image size dialog.
#include "paint/ui/new_image_dialog.h"
#include "common/ui/twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace pennwyl {

// Lays out the size dialog by hand and ties its widgets to form_, which holds the text, the ticks
// and the chosen rows. Each edit by the user goes into form_ first, and show() then copies the
// form back to the widgets, so a change the form makes by itself also appears. Key presses in the
// two size boxes pass eventFilter before the boxes see them. OK closes the dialog only when
// form_.ok() agrees; otherwise the form's beeps and focus request are played out by show() and the
// dialog stays open.
TkpNewF::TkpNewF(QWidget* parent) : QDialog(parent) {
    setObjectName("TkpNewF");
    setWindowTitle(QStringLiteral("新規作成のサイズ選択"));
    // 15 twips make one pixel here, so the window is 300 by 134 pixels.
    setFixedSize(4500 / 15, 2010 / 15);
    auto label = [this](const char* text, QRect r) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setGeometry(r);
        return l;
    };
    QLabel* widthCaption = label("幅(&W) :", vb::twipsRect(165, 240, 1000, 255));
    QLabel* heightCaption = label("高さ(&H) :", vb::twipsRect(150, 705, 1000, 255));
    label("ﾋﾟｸｾﾙ", vb::twipsRect(2100, 240, 700, 255));
    label("ﾋﾟｸｾﾙ", vb::twipsRect(2100, 720, 700, 255));
    txtWidth = new QLineEdit(this);
    txtWidth->setObjectName("txtWidth");
    txtWidth->setGeometry(vb::twipsRect(1200, 180, 735, 330));
    txtWidth->setMaxLength(6);
    txtHeight = new QLineEdit(this);
    txtHeight->setObjectName("txtHeight");
    txtHeight->setGeometry(vb::twipsRect(1200, 660, 735, 330));
    txtHeight->setMaxLength(6);
    // The & in a label's caption works only through its buddy: Alt+W lands in txtWidth.
    widthCaption->setBuddy(txtWidth);
    heightCaption->setBuddy(txtHeight);
    Check1 = new QCheckBox(QStringLiteral("標準用紙比率を有効にする"), this);
    Check1->setObjectName("Check1");
    Check1->setGeometry(vb::twipsRect(240, 1100, 2500, 300));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName("Combo1");
    // Row order matters: the row number goes to orientationChosen() and comes back as
    // form_.orientation.
    Combo1->addItems({"横置", "縦置"});
    Combo1->setGeometry(vb::twipsRect(2760, 1080, 900, 330));
    QLabel* depth = label("ｶﾗｰ階調(&B) :", vb::twipsRect(120, 1620, 1080, 255));
    cboBitmapBits = new QComboBox(this);
    cboBitmapBits->setObjectName("cboBitmapBits");
    cboBitmapBits->addItem(QStringLiteral("256色(8ﾋﾞｯﾄ)"), 8);
    cboBitmapBits->addItem(QStringLiteral("HighColor(16ﾋﾞｯﾄ)"), 16);
    cboBitmapBits->addItem(QStringLiteral("TrueColor(24ﾋﾞｯﾄ)"), 24);
    cboBitmapBits->setGeometry(vb::twipsRect(1200, 1540, 2100, 330));
    depth->setBuddy(cboBitmapBits);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setGeometry(vb::twipsRect(3195, 165, 1200, 375));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setGeometry(vb::twipsRect(3195, 600, 1200, 375));

    // All widgets must exist before the first show(), which writes to them.
    for (QLineEdit* box : {txtWidth, txtHeight}) box->installEventFilter(this);
    show(form_);
    auto sync = [this] { show(form_); };
    // textEdited fires for the user's typing but not for setText, so show() can write to the box
    // without calling this handler again.
    connect(txtWidth, &QLineEdit::textEdited, this, [this, sync](const QString& t) {
        form_.widthChanged(t.toStdString());
        sync();
    });
    connect(txtHeight, &QLineEdit::textEdited, this, [this, sync](const QString& t) {
        form_.heightChanged(t.toStdString());
        sync();
    });
    // clicked, unlike toggled, stays quiet when show() calls setChecked.
    connect(Check1, &QCheckBox::clicked, this, [this, sync](bool on) {
        form_.ratioClicked(on);
        sync();
    });
    connect(Combo1, &QComboBox::activated, this, [this, sync](int i) {
        form_.orientationChosen(i);
        sync();
    });
    connect(cboBitmapBits, &QComboBox::activated, this, [this](int i) { form_.bitsIndex = i; });
    connect(cmdOK, &QPushButton::clicked, this, [this, sync] {
        if (form_.ok()) {
            result_ = true;
            accept();
        } else {
            sync();
        }
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        result_ = false;
        reject();
    });
    // Centres the dialog in the screen area left free by the desktop's bars. With 1920 by 1080
    // free from the origin, the centres are (959, 539) and (149, 66), so it moves to (810, 473).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// The callers pass form_ itself, so resetting form_ below also changes f. The name hides
// QWidget::show() in this class.
void TkpNewF::show(const NewImageForm& f) {
    for (int i = 0; i < f.beeps; ++i) QApplication::beep();
    // Beeps are owed once; left standing, they would sound again at the next edit.
    form_.beeps = 0;
    auto set = [](QLineEdit* box, const std::string& text) {
        QString t = QString::fromStdString(text);
        // Setting the same text again would throw the caret to the end while the user types in the
        // middle.
        if (box->text() != t) box->setText(t);
    };
    set(txtWidth, f.widthText);
    set(txtHeight, f.heightText);
    Check1->setChecked(f.ratioOn);
    Combo1->setVisible(f.ratioOn);
    Combo1->setCurrentIndex(f.orientation);
    cboBitmapBits->setCurrentIndex(f.bitsIndex);
    if (f.focusRequest) {
        QLineEdit* box = *f.focusRequest == NewImageForm::Field::Width ? txtWidth : txtHeight;
        box->setFocus();
        box->selectAll();
        // The request is served once, or each later edit would pull the focus back and select the
        // whole box.
        form_.focusRequest.reset();
    }
}

// Returning true swallows the key, so the box never gets a character the form refuses.
bool TkpNewF::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && (o == txtWidth || o == txtHeight)) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool ctrl = k->modifiers() & Qt::ControlModifier;
        const QString text = k->text();
        // Keys that type nothing (arrows, Delete) pass, and so do Enter and Esc, which answer
        // the dialog; typed characters go through the filter.
        const bool answers =
            k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape;
        if (!text.isEmpty() && !answers) {
            // Backspace is given to the form as 8 whatever text the event carries; other keys go
            // by their first character, so "7" is passed as 55.
            const int code = k->key() == Qt::Key_Backspace ? 8 : text.at(0).unicode();
            if (!form_.keyAccepted(code, ctrl)) return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

}  // namespace pennwyl
