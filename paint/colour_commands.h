// The colour commands on a whole picture: contrast, hue, saturation, gamma, histogram
// equalisation, inversion, contrast stretch, the colour resolution and the colour count. Each
// works on the 32-bit pixels in place.
#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

#include "paint/picture.h"

namespace pennwyl {

// The amounts as the dialogs give them.
constexpr int kAmountMin = -100, kAmountMax = 100;  // contrast, saturation (percent)
constexpr int kHueMin = -180, kHueMax = 180;        // hue (degrees)
constexpr int kGammaMin = 1, kGammaMax = 999;       // gamma × 100

// The colour of hue h (degrees, any turn), saturation s and value v (0 to 1).
QRgb fromHsv(double h, double s, double v);

void Contrast(QImage& image, int amount);
void Hue(QImage& image, int degrees);
void Saturation(QImage& image, int amount);
// out = 255 × (in ÷ 255) ^ (100 ÷ value): a value above 100 brightens the middle tones.
void GammaCorrect(QImage& image, int value);
void HistoEqualize(QImage& image);
void Invert(QImage& image);
void StretchIntensity(QImage& image);

// The colour resolution dialog's choices.
enum ColourPalette : int { kFixedPalette = 0, kOptimizedPalette = 1 };
enum Dither : int { kNoDither = 0, kErrorDiffusion = 1 };
// ColorRes: the picture at `bits` (8, 16 or 24): at 8 bits with the fixed palette of the
// program or with the 256 colours that suit the picture best, at 16 bits in 5 bits a channel;
// with error diffusion the lost part of each colour is spread over its neighbours.
void ColorRes(Picture& picture, int bits, int palette, int dither);
// The 256 colours that stand best for the picture's colours (median cut).
std::vector<QRgb> optimizedPalette(const QImage& image, int colours = 256);

// GetColorCount: the number of different colours.
long long GetColorCount(const QImage& image);

}  // namespace pennwyl
