// The splash window and its artwork, drawn rather than stored.
#include "core/ui/splash.h"

#include <QPainter>
#include <QScreen>

#include "common/fonts.h"
#include "core/program_version.h"
#include "core/ui/main_window.h"

namespace brak {

FormLogo::FormLogo(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName("FormLogo");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(twipsToPixels(4845), twipsToPixels(1965));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    centre();
}

void FormLogo::centre() {
    if (QScreen* s = screen()) {
        QRect g = s->geometry();
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }
}

void FormLogo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    const int w = width(), h = height();
    // A house on the planning grid.
    p.setPen(QPen(QColor(192, 192, 192), 1));
    for (int x = 12; x < h; x += 12) p.drawLine(x, 12, x, h - 12);
    for (int y = 12; y < h; y += 12) p.drawLine(12, y, h - 12, y);
    p.setPen(QPen(QColor(0, 0, 128), 3));
    QPolygon house({QPoint(24, h / 2), QPoint(h / 2, 20), QPoint(h - 24, h / 2),
                    QPoint(h - 32, h / 2), QPoint(h - 32, h - 24), QPoint(32, h - 24),
                    QPoint(32, h / 2)});
    p.drawPolygon(house);
    QFont title(vb::fontFamilyFor("ＭＳ Ｐゴシック"));
    title.setPixelSize(h / 4);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0, 0, 128));
    p.drawText(QRect(h, h / 6, w - h - 8, h / 3), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8(kProgramTitle));
    QFont sub(vb::fontFamilyFor("ＭＳ Ｐゴシック"));
    sub.setPixelSize(h / 9);
    p.setFont(sub);
    p.setPen(QColor(0, 128, 128));
    p.drawText(QRect(h, h / 2, w - h - 8, h / 5), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8("木造住宅 設計・製図システム"));
    p.setPen(QColor(128, 128, 128));
    p.drawText(QRect(h, h / 2 + h / 5, w - h - 8, h / 5), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromStdString(versionLabel()));
}

}  // namespace brak
