// The image effects: mosaic, sharpen, noise, emboss and the edge filter. Each works in place
// on the pixels of `region` (the whole picture when it is null), reading the picture around
// them as it was before the effect.
#pragma once

#include <QImage>

#include "paint/region.h"

namespace pennwyl {

// The dialog ranges.
constexpr int kMosaicMin = 2, kMosaicMax = 64;        // tile side in pixels
constexpr int kSharpenMin = -100, kSharpenMax = 100;  // negative values soften
constexpr int kNoiseMax = 100;                        // percent of the full range
constexpr int kEmbossDepthMax = 100;

// Tiles of `size` × `size` pixels (from the picture's corner) take their mean colour.
void Mosaic(QImage& image, int size, const Region* region = nullptr);
void Sharpen(QImage& image, int amount, const Region* region = nullptr);
// Noise of up to ± `amount` percent; channel 0 every channel apart, 1 red, 2 green, 3 blue.
// The same picture and values give the same noise.
void AddNoise(QImage& image, int amount, int channel, const Region* region = nullptr);
// A grey relief lit from `direction` degrees (0 from the right, counterclockwise), `depth`
// percent strong.
void Emboss(QImage& image, int direction, int depth, const Region* region = nullptr);
// The edges of the picture (the positive part of the Laplacian of each channel), added onto it.
void EdgeEnhance(QImage& image);

}  // namespace pennwyl
