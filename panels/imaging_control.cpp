// Pictures of the panel windows.
#include "panels/imaging_control.h"

#include <QTransform>

#include "paint/image_files.h"
#include "paint/imaging_errors.h"

namespace brak {

int PanelImage::load(const std::string& path) {
    // Cleared first, so a failed load does not leave the previous picture behind.
    bitmap_ = QImage();
    pennwyl::Picture picture;
    if (int e = pennwyl::loadPicture(path, picture)) return e;
    bitmap_ = std::move(picture.pixels);
    return 0;
}

void PanelImage::fitLongerSide(int side) {
    if (bitmap_.isNull() || side < 1) return;
    const int w = bitmap_.width(), h = bitmap_.height();
    // The shorter side follows in proportion: 400 by 300 with side 100 becomes 100 by 75. The
    // product is taken in 64 bits so that it cannot overflow, and a very thin picture keeps at
    // least one pixel, since a size of zero would give a null image.
    const QSize size = h >= w ? QSize(std::max(1, int(qint64(side) * w / h)), side)
                              : QSize(side, std::max(1, int(qint64(side) * h / w)));
    bitmap_ = bitmap_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void PanelImage::rotate(int hundredths) {
    if (bitmap_.isNull() || (hundredths != 9000 && hundredths != 18000 && hundredths != 27000))
        return;
    bitmap_ = bitmap_.transformed(QTransform().rotate(hundredths / 100));
}

void PanelImage::turnByOrientation(int code) {
    // Angles run clockwise, so code 1, a quarter turn anticlockwise, is written as 270 degrees.
    static constexpr int kAngles[4] = {0, 27000, 18000, 9000};
    if (code >= 1 && code <= 3) rotate(kAngles[code]);
}

std::string pictureLoadMessage(const std::string& path, int code) {
    std::string known = pennwyl::DecodeError(code);
    if (known.empty()) known = "画像を読み込めません。";
    return "ﾌｧｲﾙ '" + path + "' でｴﾗｰが発生しました。 '" + std::to_string(code) + "', " + known +
           ".";
}

QImage loadPanelCellPicture(App& app, const std::string& path, int orientation) {
    PanelImage picture;
    if (int code = picture.load(path)) {
        // The set is shared with texturePreview of the tool window, so a file reported by one is
        // not reported again by the other.
        if (!app.picturesToldMissing.insert(path).second) return {};
        vb::MessageRequest m;
        m.title = "ｴﾗｰ: ﾌｧｲﾙの読み込み";
        m.text = pictureLoadMessage(path, code);
        app.svc.messages.show(m);
        return {};
    }
    picture.turnByOrientation(orientation);
    return picture.image();
}

}  // namespace brak
