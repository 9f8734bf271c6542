// Painting the plan picture of a three-dimensional model panel into the drawing window's
// picture: the picture file turned by the panel's rotation code, scaled to the panel's
// rectangle and laid over the drawing with its pure white pixels left out.
#pragma once

#include <QImage>
#include <string>

#include "core/canvas.h"

namespace brak {

// The picture turned by a rotation code (1 a quarter turn counter-clockwise on the screen, 2 a
// half turn, 3 a quarter turn clockwise, any other none), scaled to width × height pixels,
// with every pure white pixel made transparent. Null when the size is empty.
QImage panelPicture(const QImage& picture, int rotation, int width, int height);

// BmpPanelPut: paints the picture file over the rectangle from (x, y) of w × h canvas units.
// False, and nothing painted, when the file cannot be read as a picture.
bool BmpPanelPut(Canvas& c, const std::string& path, double x, double y, double w, double h,
                 int rotation);

}  // namespace brak
