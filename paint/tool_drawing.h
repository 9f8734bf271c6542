// What the tools share for drawing: the pen width at the zoom, display positions as picture
// pixels, figures drawn into a layer's pixels, and the inverting pen of the previews.
#pragma once

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <vector>

#include "paint/canvas_model.h"

namespace pennwyl {

// The zoom factor of the pen: Int(zoom ÷ 100 − 0.5) + 1 (0 below 50 %).
int zoomFactor(double zoom);
// The width in picture pixels of a pen of `penSize` at `zoom`: the pen is penSize × the zoom
// factor display pixels wide, so from 50 % on a stroke keeps about its button's width in the
// picture (width button 3 at 200 % draws 3 pixels); a width of 0 is the thinnest line, 1 pixel.
int strokeWidthPixels(int penSize, double zoom);

// The pixel that holds a picture position.
QPoint floorPoint(QPointF p);
// The picture pixel under a display position.
QPoint bitmapPixel(const CanvasModel& m, QPointF display);
// The rectangle of a drag between two display positions, in picture pixels (both end pixels
// inside).
QRect bitmapDragRect(const CanvasModel& m, QPointF a, QPointF b);

enum class Figure { Line, Rectangle, Ellipse };
// Draws an outline figure into `image` in copy mode, `width` pixels wide, between the pixels
// `a` and `b` (a line from a to b; a rectangle or ellipse in the rectangle they span); only
// inside `clip` when one is given.
void drawFigure(QImage& image, Figure f, QPoint a, QPoint b, QRgb colour, int width,
                const Region* clip = nullptr);

// Draws straight segments (picture positions) into `image` in copy mode, only inside `clip`
// when one is given.
void drawSegments(QImage& image, const std::vector<QLineF>& segments, QRgb colour, int width,
                  const Region* clip = nullptr);

// The outline of a region along its pixels' edges, in picture coordinates.
QPainterPath regionOutline(const Region& region);

// The preview pen: inverts what lies under it, one display pixel wide.
void useInvertingPen(QPainter& p, double width = 1);

}  // namespace pennwyl
