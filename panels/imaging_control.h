// The picture cells and model pictures of the panel windows: a picture file loaded with an
// imaging error number (0 for success), its size, a proportional resize, quarter and half
// turns with white fill, and the box that tells of a picture that failed to load.
#pragma once

#include <QImage>

#include <string>

#include "core/app.h"

namespace brak {

class PanelImage {
  public:
    // The first page of the file as a 24-bit picture; an imaging error number (20000 and up)
    // when it cannot be read, and then no picture.
    int load(const std::string& path);
    bool isNull() const { return bitmap_.isNull(); }
    int width() const { return bitmap_.width(); }
    int height() const { return bitmap_.height(); }
    // Scaled to the longer side `side`, keeping the proportions.
    void fitLongerSide(int side);
    // Turned clockwise on the screen by `hundredths` of a degree (9000, 18000, 27000); a
    // quarter turn exchanges width and height. Other angles leave the picture as it is.
    void rotate(int hundredths);
    // Turned by a model's orientation code: 1 a quarter turn anticlockwise, 2 a half turn,
    // 3 a quarter turn clockwise, another code none.
    void turnByOrientation(int code);
    void release() { bitmap_ = QImage(); }
    const QImage& image() const { return bitmap_; }

  private:
    QImage bitmap_;
};

// CgPanelThumbLoad and CgPanelTexLoad: the picture of a row or of the change dialog; a failure
// shows the "ｴﾗｰ: ﾌｧｲﾙの読み込み" box, once for each file while the program runs (App's
// picturesToldMissing), and leaves the cell empty.
QImage loadPanelCellPicture(App& app, const std::string& path, int orientation = 0);

// The text of that box for a path and an imaging error number.
std::string pictureLoadMessage(const std::string& path, int code);

}  // namespace brak
