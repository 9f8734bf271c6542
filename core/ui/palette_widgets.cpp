// Tool window pieces.
#include "core/ui/palette_widgets.h"

#include <QPainter>
#include <QPalette>
#include <QRadioButton>

namespace brak {

void fillBackground(QWidget* w, const QColor& c) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
}

QRadioButton* stateOption(const QString& caption, const QString& name, QWidget* parent,
                          const QColor& background) {
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(name);
    b->setAutoExclusive(false);  // the window's state decides which one is shown selected
    fillBackground(b, background);
    return b;
}

PaletteSwatch::PaletteSwatch(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    setFixedSize(kind >= HatchH ? 24 : 40, 16);
}

void PaletteSwatch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect().adjusted(2, 2, -3, -3);
    p.setPen(QPen(QColor(0, 128, 128), 1, Qt::SolidLine));
    switch (kind_) {
        case Solid:
        case Dotted:
        case DashDot:
            p.setPen(QPen(QColor(0, 128, 128), 1,
                          kind_ == Solid    ? Qt::SolidLine
                          : kind_ == Dotted ? Qt::DotLine
                                            : Qt::DashDotLine));
            p.drawLine(r.left(), r.center().y(), r.right(), r.center().y());
            break;
        case Rectangle:
            p.drawRect(r);
            break;
        case Circle:
            p.drawEllipse(QRect(r.center().x() - 6, r.top(), 12, 12));
            break;
        case HalfCircle:
            p.drawArc(QRect(r.center().x() - 8, r.top() + 2, 16, 16), 0, 180 * 16);
            break;
        default:
            p.fillRect(r, QBrush(QColor(0, 0, 0), kind_ == HatchH   ? Qt::HorPattern
                                                  : kind_ == HatchV ? Qt::VerPattern
                                                  : kind_ == HatchF ? Qt::BDiagPattern
                                                                    : Qt::FDiagPattern));
            p.drawRect(r);
            break;
    }
}

}  // namespace brak
