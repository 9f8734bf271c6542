// The hatch samples and the hatch kind picker.
#include "paint/ui/hatch_picker.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "paint/hatch_lines.h"

namespace pennwyl {

// Paints hatch kinds as small pictures and offers seven of them as icon buttons in a dialog.
// hatchSample runs the line generator over the picture's four corners and draws what it returns;
// the TkpHach constructor calls it once per button, in the caller's colour. A click stores the
// button's index in chosen and accepts, while Command1 rejects and leaves chosen at −1, so the
// result is read after the dialog has closed.
QPixmap hatchSample(int kind, QSize size, int lines, QColor colour) {
    QPixmap pm(size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(colour);
    // Last pixel, not size: a 52-pixel picture has its corners at 0 and 51, which keeps the far
    // edge inside it.
    const double w = size.width() - 1, h = size.height() - 1;
    const HatchCorners corners = {QPointF(0, 0), QPointF(w, 0), QPointF(w, h), QPointF(0, h)};
    for (const QLineF& l : HachSet(corners, kind, lines, lines)) p.drawLine(l);
    return pm;
}

TkpHach::TkpHach(QColor colour, QWidget* parent) : QDialog(parent) {
    setObjectName("TkpHach");
    setWindowTitle(QStringLiteral("ハッチング選択"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(222, 222, 222));
    setPalette(pal);
    setAutoFillBackground(true);
    auto* grid = new QGridLayout(this);
    const int side = 840 / 15;
    for (int i = 0; i < 7; ++i) {
        auto* b = new QPushButton;
        b->setObjectName(QString("Picture1_%1").arg(i));
        b->setFixedSize(855 / 15, 855 / 15);
        b->setIconSize(QSize(side - 4, side - 4));
        // Lines 120 twips apart in an 840-twip square.
        b->setIcon(hatchSample(i, QSize(side - 4, side - 4), 6, colour));
        connect(b, &QPushButton::clicked, this, [this, i] {
            chosen = i;
            accept();
        });
        // Four to a row: kinds 0 to 3 fill the first, 4 to 6 the second, which leaves row 1,
        // column 3 for Command1.
        grid->addWidget(b, i / 4, i % 4);
        Picture1[size_t(i)] = b;
    }
    Command1 = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"));
    Command1->setObjectName("Command1");
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
    grid->addWidget(Command1, 1, 3);
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

}  // namespace pennwyl
