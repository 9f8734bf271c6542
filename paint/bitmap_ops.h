// Masked pixel operations on pictures: fill a region, copy a rectangle limited by a region, the
// region of a colour, and the floating copy (pixels lifted from a picture with their region,
// shown at a display rectangle until they are put down).
#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>

#include "paint/picture.h"
#include "paint/region.h"

namespace pennwyl {

// Fills the pixels of `region` (the whole picture when it is null) with `color`.
void fillRegion(QImage& image, QRgb color, const Region* region = nullptr);

// Copies the rectangle `source` of `src` into `dst` with its top-left corner at `to`. Only
// pixels inside `dstRegion` (in `dst` coordinates) or inside `srcRegion` (in `src`
// coordinates) are written, when one is given; parts outside either picture are skipped.
void copyMasked(QImage& dst, QPoint to, const QImage& src, QRect source,
                const Region* dstRegion = nullptr, const Region* srcRegion = nullptr);

// How a region is made from a colour.
enum class ColorMatch {
    Equal,     // the pixels of that colour
    NotEqual,  // every pixel not of that colour
};
Region regionOfColor(const QImage& image, QRgb color, ColorMatch match);

// Pixels lifted off a picture with their region: `pixels` is the bounding rectangle of the
// region, `region` is in the coordinates of `pixels` (its origin at 0, 0), and `display` is
// where the copy is shown, in picture pixels (it may be scaled).
struct FloatingCopy {
    QImage pixels;
    Region region;
    QRectF display;
    bool visible = false;

    bool isEmpty() const { return pixels.isNull(); }
};

// Lifts the pixels of `region` off `image`; the display rectangle is the region's bounds.
FloatingCopy liftFloating(const QImage& image, const Region& region);

// The floating copy's region placed at its display rectangle, in picture pixels (scaled by
// nearest pixel when the display size differs from the pixels' size).
Region placedRegion(const FloatingCopy& f);

// Draws the floating copy into `target` at its display rectangle: each target pixel whose
// centre falls on an inside pixel of the copy takes that pixel's colour.
void drawFloating(QImage& target, const FloatingCopy& f);

}  // namespace pennwyl
