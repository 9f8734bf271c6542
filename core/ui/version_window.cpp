// The version window: title picture, version, etched separators and the copying warning.
#include "core/ui/version_window.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "common/fonts.h"
#include "common/ui/twips.h"
#include "core/program_version.h"
#include "core/ui/main_window.h"

namespace brak {

namespace {}  // namespace

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("frmAbout");
    setModal(true);
    setWindowTitle(QString::fromStdString(versionWindowCaption()));
    setFixedSize(twipsToPixels(6030), twipsToPixels(3165));
    move(twipsToPixels(2340), twipsToPixels(1935));

    auto* image1 = new QLabel(this);
    image1->setObjectName("Image1");
    image1->setGeometry(vb::twipsRect(360, 120, 2640, 720));
    QPixmap pm(image1->size());
    pm.fill(QColor(0, 0, 128));
    {
        QPainter p(&pm);
        QFont f(vb::fontFamilyFor("ＭＳ Ｐゴシック"));
        f.setPixelSize(pm.height() / 2);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(pm.rect(), Qt::AlignCenter, QString::fromUtf8(kProgramTitle));
    }
    image1->setPixmap(pm);

    lblVersion = new QLabel(QString::fromStdString(versionLabel()), this);
    lblVersion->setObjectName("lblVersion");
    lblVersion->setGeometry(vb::twipsRect(3480, 240, 2085, 225 + 60));
    QFont vf(vb::fontFamilyFor("ＭＳ Ｐゴシック"));
    vf.setPointSizeF(11.25);
    vf.setBold(true);
    lblVersion->setFont(vf);

    lblDisclaimer = new QLabel(this);
    lblDisclaimer->setObjectName("lblDisclaimer");
    lblDisclaimer->setGeometry(vb::twipsRect(240, 2040, 4455, 1065));
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDisclaimer->setText(
        QString::fromUtf8("警告：このプログラムは著作権法および国際条約により保護されています。"
                          "このプログラムの全部または一部を無断で複製したり配布したりすることは、法"
                          "律で禁じられています。"));

    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setGeometry(vb::twipsRect(4680, 2640, 1310, 465));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void frmAbout::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // Two etched separators: a grey line with a white one under it.
    QPainter p(this);
    for (int y : {1080, 1920}) {
        int py = twipsToPixels(y);
        p.setPen(QPen(QColor(128, 128, 128), 1));
        p.drawLine(twipsToPixels(120), py, twipsToPixels(5880), py);
        p.setPen(QPen(Qt::white, 1));
        p.drawLine(twipsToPixels(120), py + 1, twipsToPixels(5880), py + 1);
    }
}

}  // namespace brak
