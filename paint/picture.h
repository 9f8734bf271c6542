// A picture of the paint program: pixels on a QImage in 32-bit RGB, with the colour depth the
// picture has (8, 16 or 24 bits per pixel). Every operation works on the 32-bit pixels;
// conformToDepth keeps a picture of 8 or 16 bits to the colours its depth can hold.
#pragma once

#include <QImage>
#include <QRect>
#include <array>
#include <vector>

namespace pennwyl {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

inline QRgb rgb(int r, int g, int b) {
    return qRgb(r, g, b);
}

struct Picture {
    QImage pixels;  // Format_RGB32, or null when the layer holds no bitmap
    int bits = 24;
    // The colours of an 8-bit picture when they are its own (an optimised palette); empty for
    // the fixed palette.
    std::vector<QRgb> palette;

    bool isNull() const { return pixels.isNull(); }
    int width() const { return pixels.width(); }
    int height() const { return pixels.height(); }
    QRect rect() const { return pixels.rect(); }
    QRgb pixel(int x, int y) const { return pixels.pixel(x, y) | 0xFF000000u; }
};

// True for the depths a picture may have.
bool isPictureDepth(int bits);

// Pixels of a new 32-bit RGB image of the size, not yet set (a null image when memory is
// short). A large one has all its memory taken when it is made, so that filling a picture of
// an A1 sheet does not fault in its seventy thousand pages one by one.
QImage newPixels(int width, int height);

// A new picture of the size and depth, filled white. A null picture when the size is not
// positive, the depth is not 8, 16 or 24, or memory is short.
Picture createPicture(int width, int height, int bits);

// The 256 colours of an 8-bit picture made by the program: the 6 × 6 × 6 colour cube and 40
// greys.
const std::array<QRgb, 256>& fixedPalette();

// The colour an 8-bit (fixed palette, nearest entry) or 16-bit (5 bits a channel) picture
// shows for `c`; `c` itself at 24 bits.
QRgb depthColor(QRgb c, int bits);

// The entry of `palette` nearest to `c`.
uint8_t nearestIn(const std::vector<QRgb>& palette, QRgb c);

// Brings the pixels inside `area` (the whole picture when empty) to the colours of the depth
// (at 8 bits those of the picture's own palette when it has one).
void conformToDepth(Picture& picture, QRect area = {});

}  // namespace pennwyl
