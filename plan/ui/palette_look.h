// The look the room and fittings tool windows share: their colours and a control's background.
#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace brak {

inline const QColor kPaletteGreen(206, 255, 206), kPaletteBlue(206, 206, 255),
    kPaletteGrey(222, 222, 222);

// Fills the control (frame, window) and its buttons in `c`.
inline void setPaletteBackground(QWidget* w, QColor c) {
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    pal.setColor(QPalette::Button, c);
    w->setPalette(pal);
}

}  // namespace brak
