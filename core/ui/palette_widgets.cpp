// Tool window pieces.
#include "core/ui/palette_widgets.h"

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

}  // namespace brak
