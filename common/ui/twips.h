// Places and sizes of window layouts given in twips, 15 to a pixel.
#pragma once

#include <QLabel>
#include <QRect>

namespace vb {

inline QRect twipsRect(int left, int top, int width, int height) {
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

// A label of its text's own size with its top left corner at (x, y) twips.
inline QLabel* twipsLabel(QWidget* parent, const char* text, int x, int y) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->move(x / 15, y / 15);
    l->adjustSize();
    return l;
}

}  // namespace vb
