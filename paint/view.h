// The view of the canvas: how the picture is placed on the two shown layers (normal size at a
// zoom from destination offsets, or fitted), the scroll bars that move it, and the mapping
// between display positions and picture pixels. Display positions are pixels of the shown
// layers, measured from their top-left corner.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>

namespace pennwyl {

enum SizeMode : int { kSizeNormal = 0, kSizeFit = 3 };

struct View {
    int sizeMode = kSizeNormal;
    double zoom = 100;               // PaintZoomFactor, percent
    double dstLeft = 0, dstTop = 0;  // where the bitmap's top-left corner is drawn (0 or less)
    QRect area;                      // the shown layers' place in the window's client area

    double displayedWidth(QSize bitmap) const { return bitmap.width() * zoom / 100.0; }
    double displayedHeight(QSize bitmap) const { return bitmap.height() * zoom / 100.0; }
};

// A scroll bar's values (16-bit, as the bars hold them).
struct ScrollBar {
    int min = 1, max = 100, largeChange = 1, smallChange = 1, value = 1;
};

// The zoom of fit mode: the whole picture inside the area, proportions kept (small pictures
// are enlarged too).
double fitZoom(QSize bitmap, QSize area);

// ScrInit: the bars' ranges from the displayed size and the client size; the current offsets
// clamped into them and applied. A range beyond 16 bits is clamped to 32767.
void scrInit(View& view, QSize bitmap, QSize client, ScrollBar& h, ScrollBar& v);

// A display position as a picture position and back; a displayed size of 0 counts as 1.
QPointF toBitmap(const View& view, QSize bitmap, QPointF display);
QPointF toDisplay(const View& view, QSize bitmap, QPointF pixel);

// The overlay as it is laid over the picture: its pure white transparent, every other colour
// opaque. A null image when the overlay is all white and so shows nothing, as that of a picture
// just opened: a large picture is then not copied once more for it.
QImage seeThroughOverlay(const QImage& overlay);

}  // namespace pennwyl
