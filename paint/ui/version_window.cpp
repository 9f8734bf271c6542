// The version window.
#include "paint/ui/version_window.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "paint/frame_texts.h"

namespace pennwyl {

// Builds the whole version window in its constructor, placing every label by fixed pixel positions
// instead of a layout. The caption and the version come from functions shared through
// frame_texts.h, and OK closes the window through accept().
TkpVer::TkpVer(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("TkpVer");
    setWindowTitle(QString::fromStdString(versionWindowCaption()));
    // Gives 399 x 205 pixels. It has to come before the lines below that use width() and height(),
    // which would otherwise read the default size.
    setFixedSize(5985 / 15, 2625 / 15 + 30);
    setAutoFillBackground(true);
    QPalette pal = palette();
    // The labels inherit this palette, so they show the same light green as the window.
    pal.setColor(QPalette::Window, QColor(192, 255, 192));
    setPalette(pal);
    auto* logo = new QLabel(this);
    logo->setGeometry(10, 10, 48, 48);
    logo->setFrameShape(QFrame::Box);
    logo->setAlignment(Qt::AlignCenter);
    logo->setText("T");
    auto* title = new QLabel(QStringLiteral("TessalyLite版"), this);
    title->setGeometry(250, 8, 140, 20);
    lblVersion = new QLabel(QString::fromStdString(versionLabel()), this);
    lblVersion->setObjectName("lblVersion");
    QFont bold = lblVersion->font();
    bold.setBold(true);
    lblVersion->setFont(bold);
    lblVersion->setGeometry(70, 10, 170, 20);
    auto* maker = new QLabel(QStringLiteral("Brakmoor 開発チーム"), this);
    maker->setGeometry(70, 32, 320, 18);
    auto* rights =
        new QLabel(QStringLiteral("この製品はBrakmoorとともに使用許諾されています。"), this);
    rights->setGeometry(70, 52, 320, 18);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // 379 pixels wide, which leaves 10 at either side.
    line->setGeometry(10, 76, width() - 20, 2);
    lblDisclaimer = new QLabel(this);
    lblDisclaimer->setObjectName("lblDisclaimer");
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setText(
        QStringLiteral("警告：このプログラムは著作権法および国際条約により保護されています。\r\n"
                       "このプログラムの全部または一部を無断で複製したり、\r\n"
                       "無断で配布したりすると、著作権の侵害となりますので\r\n"
                       "ご注意ください。"));
    lblDisclaimer->setGeometry(10, 82, width() - 20, 72);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    // Placed at (309, 173), which leaves 10 pixels to the right and 6 below. The warning above
    // ends at 82 + 72 = 154.
    ok->setGeometry(width() - 90, height() - 32, 80, 26);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

}  // namespace pennwyl
