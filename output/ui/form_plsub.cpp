// The serial send's progress dialog.
#include "output/ui/form_plsub.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "common/steps.h"
#include "common/ui/twips.h"
#include "core/ui/main_window.h"

namespace brak::ui {

namespace {}  // namespace

FormPlsub::FormPlsub(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormPlsub"));
    setWindowTitle(QStringLiteral("プロッタ出力"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsToPixels(3510), twipsToPixels(1665));

    auto* label1 = new QLabel(QStringLiteral("出力"), this);
    label1->setGeometry(vb::twipsRect(195, 120, 375, 255));
    label2_ = new QLabel(this);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setGeometry(vb::twipsRect(720, 120, 2655, 255));
    label2_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bar_ = new QProgressBar(this);
    bar_->setGeometry(vb::twipsRect(120, 600, 3255, 255));
    bar_->setTextVisible(false);
    bar_->setMinimum(0);
    cancel_ = new QPushButton(QStringLiteral("出  力  中  止"), this);
    cancel_->setObjectName(QStringLiteral("Command1"));
    cancel_->setGeometry(vb::twipsRect(1920, 1080, 1455, 495));
    const QStyle::StandardPixmap icons[3] = {QStyle::SP_DriveNetIcon, QStyle::SP_ArrowRight,
                                             QStyle::SP_ComputerIcon};
    const int at[3][2] = {{120, 960}, {720, 1080}, {1200, 1200}};
    for (int i = 0; i < 3; ++i) {
        auto* image = new QLabel(this);
        image->setGeometry(vb::twipsRect(at[i][0], at[i][1], 480, 480));
        image->setPixmap(style()->standardIcon(icons[i]).pixmap(twipsToPixels(480) - 8));
    }
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (onCancelClicked) onCancelClicked();
    });
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect g = s->availableGeometry();
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }
}

void FormPlsub::showLine(const std::string& text) {
    label2_->setText(QString::fromStdString(text));
}
void FormPlsub::setMaximum(long long max) {
    bar_->setMaximum(static_cast<int>(std::min<long long>(max, INT32_MAX)));
}
void FormPlsub::setValue(long long value) {
    bar_->setValue(static_cast<int>(std::min<long long>(value, bar_->maximum())));
}

// The dialog has no close box: it goes when the send ends.
void FormPlsub::closeEvent(QCloseEvent* e) {
    e->ignore();
}
void FormPlsub::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
}

}  // namespace brak::ui
