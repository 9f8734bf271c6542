// Model pictures of CG panels.
#include "panels/panel_bitmap.h"

#include <QTransform>

#include <cmath>

#include "common/picture_file.h"

namespace brak {

QImage panelPicture(const QImage& picture, int rotation, int width, int height) {
    if (picture.isNull() || width < 1 || height < 1) return {};
    QImage turned = picture.convertToFormat(QImage::Format_RGB32);
    // Qt turns clockwise on the screen for a positive angle.
    static constexpr int kDegrees[4] = {0, 270, 180, 90};
    if (rotation >= 1 && rotation <= 3)
        turned = turned.transformed(QTransform().rotate(kDegrees[rotation]));
    QImage out = turned.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                     .convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((row[x] & 0xFFFFFF) == 0xFFFFFF) row[x] = 0;
    }
    return out;
}

bool BmpPanelPut(Canvas& c, const std::string& path, double x, double y, double w, double h,
                 int rotation) {
    QImage picture = vb::readPictureFile(path);
    if (picture.isNull()) return false;
    const UserScale sc = c.scale();
    const int pw = int(std::lround(std::fabs(w * c.pixelWidth() / sc.width)));
    const int ph = int(std::lround(std::fabs(h * c.pixelHeight() / sc.height)));
    QImage laid = panelPicture(picture, rotation, pw, ph);
    if (laid.isNull()) return false;
    c.drawImage(laid, x, y, w, h);
    return true;
}

}  // namespace brak
