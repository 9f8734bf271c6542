// The resize dialog.
#include "paint/ui/resize_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace pennwyl {

// Shows a width and a height, each as an edit box paired with a scroll bar, and leaves the rules
// about them to form_. What the user does goes to form_ first, and sync() then copies the form's
// state back into the widgets, so form_ holds the truth and the widgets only mirror it.
// InitTheForm() loads the sizes and places the window; eventFilter() shows the form each key press
// in the two boxes before the box itself gets it.
TkpSize::TkpSize(QWidget* parent) : QDialog(parent) {
    setObjectName("TkpSize");
    setWindowTitle(QStringLiteral("ﾘｻｲｽﾞ"));
    setWindowFlags(windowFlags() & ~Qt::WindowMinMaxButtonsHint);
    setMinimumSize(4605 / 15, 2835 / 15);
    auto sizeRow = [this](const char* caption, QLineEdit*& box, QScrollBar*& bar,
                          const char* name) {
        auto* frame = new QGroupBox(QString::fromUtf8(caption), this);
        box = new QLineEdit(QString::fromUtf8(name == std::string("Value1") ? "Width" : "Height"));
        box->setObjectName(QString(name) + "Box");
        box->installEventFilter(this);
        bar = new QScrollBar(Qt::Horizontal);
        bar->setObjectName(QString(name) + "Bar");
        auto* row = new QHBoxLayout(frame);
        row->addWidget(box);
        row->addWidget(bar, 1);
        row->addWidget(new QLabel(QStringLiteral("ﾋﾟｸｾﾙ")));
        return frame;
    };
    QGroupBox* frame1 = sizeRow("幅(&H) :", Value1Box, Value1Bar, "Value1");
    QGroupBox* frame2 = sizeRow("高さ(&H) :", Value2Box, Value2Bar, "Value2");
    AspectRatioBox = new QCheckBox(QStringLiteral("ｱｽﾍﾟｸﾄ比に準拠(&A)"));
    AspectRatioBox->setObjectName("AspectRatioBox");
    ResampleBox = new QCheckBox(QStringLiteral("ﾘｻﾝﾌﾟﾘﾝｸﾞ(&R)"));
    ResampleBox->setObjectName("ResampleBox");
    cmdOK = new QPushButton(QStringLiteral("OK"));
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"));
    cmdCancel->setObjectName("cmdCancel");
    auto* checks = new QVBoxLayout;
    checks->addWidget(AspectRatioBox);
    checks->addWidget(ResampleBox);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(checks, 1);
    bottom->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame1);
    layout->addWidget(frame2);
    layout->addLayout(bottom);

    const ResizeForm::Field fields[2] = {ResizeForm::Width, ResizeForm::Height};
    QLineEdit* boxes[2] = {Value1Box, Value2Box};
    QScrollBar* bars[2] = {Value1Bar, Value2Bar};
    for (int i = 0; i < 2; ++i) {
        const ResizeForm::Field f = fields[i];
        // textEdited fires for typing but not for setText(), so the text sync() writes does not
        // come back here as an edit.
        connect(boxes[i], &QLineEdit::textEdited, this, [this, f](const QString& t) {
            form_.boxChanged(f, t.toStdString());
            sync();
        });
        // valueChanged also fires when code moves the bar, which is why sync() has to block the
        // bar's signals.
        connect(bars[i], &QScrollBar::valueChanged, this, [this, f](int v) {
            form_.barMoved(f, v);
            sync();
        });
    }
    connect(AspectRatioBox, &QCheckBox::clicked, this, [this](bool on) {
        form_.aspectClicked(on);
        sync();
    });
    // toggled fires for sync()'s setChecked() too, but then only stores the value that form_
    // already holds.
    connect(ResampleBox, &QCheckBox::toggled, this, [this](bool on) { form_.resample = on; });
    // When ok() refuses, the dialog stays open and sync() shows what the form changed, including a
    // focus request.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (form_.ok())
            accept();
        else
            sync();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        form_.cancel();
        reject();
    });
}

void TkpSize::InitTheForm(int formType, QSize reference, QSize picture) {
    form_.InitTheForm(formType, reference, picture);
    sync();
    // Centred on the free screen area: with 1920 x 1040 free at the origin and a window of 307 x
    // 189, (959, 519) - (153, 94) puts the corner at (806, 425).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TkpSize::sync() {
    QLineEdit* boxes[2] = {Value1Box, Value2Box};
    QScrollBar* bars[2] = {Value1Bar, Value2Bar};
    for (int i = 0; i < 2; ++i) {
        const ResizeForm::Bar& b = form_.bars[i];
        // Without the block, setRange() or setValue() could emit valueChanged and re-enter
        // barMoved() and sync() halfway through this loop.
        QSignalBlocker blockBar(bars[i]);
        bars[i]->setRange(b.min, b.max);
        bars[i]->setPageStep(b.largeChange);
        bars[i]->setSingleStep(b.smallChange);
        // Set after the range, because the bar clamps its value to the range it has at that
        // moment.
        bars[i]->setValue(b.value);
        const QString t = QString::fromStdString(form_.boxes[i]);
        // Rewriting an equal text would throw the cursor to the end while the user types in the
        // middle.
        if (boxes[i]->text() != t) boxes[i]->setText(t);
    }
    AspectRatioBox->setChecked(form_.aspectRatio);
    ResampleBox->setChecked(form_.resample);
    // The request is used once and cleared; left set, each later sync() would pull the focus back.
    if (form_.focusRequest) {
        boxes[*form_.focusRequest]->setFocus();
        form_.focusRequest.reset();
    }
}

void TkpSize::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Value1Box->setFocus();  // Activate: the focus goes to the width box
}

bool TkpSize::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && (o == Value1Box || o == Value2Box)) {
        auto* k = static_cast<QKeyEvent*>(e);
        form_.keyDown(k->modifiers() & Qt::ControlModifier);
        const QString text = k->text();
        if (!text.isEmpty()) {
            // Backspace is passed as 8 whatever text the platform gives it; other keys pass their
            // first UTF-16 unit. Keys without text, such as the arrows, skip this test.
            const int code = k->key() == Qt::Key_Backspace ? 8 : text.at(0).unicode();
            // Returning true swallows the key, so a refused character does not reach the box.
            if (!form_.keyAccepted(code)) return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

}  // namespace pennwyl
