// Places and sizes of window layouts given in twips, 15 to a pixel.
#pragma once

#include <QRect>

namespace vb {

inline QRect twipsRect(int left, int top, int width, int height) {
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

}  // namespace vb
