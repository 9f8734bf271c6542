// Geometric transforms of lifted pixels together with their region (flip, mirror, rotate,
// shear, resize), and the resize of a whole picture. Every output pixel takes one source pixel
// by the same inverse mapping for the colour and for the mask, so the transformed region is
// exactly the set of transformed pixels: no fringe of fill colour at its edge.
#pragma once

#include <QImage>

#include "paint/bitmap_ops.h"

namespace pennwyl {

// The input's region is in the coordinates of its pixels (origin 0, 0); so is the output's.
FloatingCopy flipped(const FloatingCopy& in);   // top to bottom
FloatingCopy mirrored(const FloatingCopy& in);  // left to right
// Turned clockwise by `angle` hundredths of a degree about the centre. With `grow` the output
// holds the whole turned picture; otherwise it keeps the input's size.
FloatingCopy rotated(const FloatingCopy& in, int angle, bool grow);
// Sheared by `angle` hundredths of a degree (below 90 degrees either way): horizontally, the
// top row moves right for a positive angle; vertically, the right column moves down. The
// output is as large as the sheared picture.
FloatingCopy sheared(const FloatingCopy& in, int angle, bool horizontal);
// Resized to w × h: `resample` averages (or interpolates) the colours, otherwise each output
// pixel takes the nearest source pixel. The mask always takes the nearest.
FloatingCopy resized(const FloatingCopy& in, int w, int h, bool resample);
QImage resizedImage(const QImage& in, int w, int h, bool resample);

// The whole of `image` as lifted pixels with a rectangular region.
FloatingCopy wholeImage(const QImage& image);

}  // namespace pennwyl
