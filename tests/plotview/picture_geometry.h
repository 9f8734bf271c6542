// What the plot tests measure on a rendered picture: the box of its ink.
#pragma once

#include <QImage>
#include <QRect>
#include <algorithm>

namespace garvine::test {

// The smallest rectangle holding every pixel that is not white; an empty rectangle when none.
inline QRect inkBox(const QImage& src) {
    QImage img = src.convertToFormat(QImage::Format_RGB32);
    int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] & 0xFFFFFF) != 0xFFFFFF) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    }
    return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

}  // namespace garvine::test
