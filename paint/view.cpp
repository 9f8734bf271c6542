// View placement, fit zoom, scroll ranges and coordinate mapping.
#include "paint/view.h"

#include <algorithm>
#include <cmath>

#include "paint/picture.h"

namespace pennwyl {

namespace {

// Works out where the picture lies in its window and maps positions between the two. scrInit()
// derives both bars from the displayed and client sizes, then clamps the view's offsets into them
// and writes them back, so a bar's value is the negated offset. toBitmap() and toDisplay() rely on
// those offsets.
int nearest16(double v) {
    return int(std::clamp(std::nearbyint(v), -32768.0, 32767.0));
}

void setBar(ScrollBar& bar, double displayed, int client) {
    bar.min = 0;
    // The extra 20 lets the view scroll a little past the edge. With 300 displayed and 400 client
    // this is -80, which the last line turns into 80.
    bar.max = nearest16(displayed - client + 20);
    bar.largeChange = nearest16(client - 20);
    bar.smallChange = nearest16((client - 20) / 10.0);
    // A picture smaller than the window can still be moved by what it falls short.
    if (bar.max < bar.min) bar.max = std::min(32767, bar.min + (bar.min - bar.max));
}

int clampTo(const ScrollBar& bar, double offset) {
    // Offsets are 0 or less and bar values 0 or more, hence the sign change.
    int v = nearest16(-offset);
    if (v < bar.min) return bar.min;
    if (v > bar.max) return bar.max;
    return v;
}

}  // namespace

double fitZoom(QSize bitmap, QSize area) {
    if (bitmap.isEmpty() || area.isEmpty()) return 100;
    return std::min(double(area.width()) / bitmap.width(),
                    double(area.height()) / bitmap.height()) *
           100.0;
}

void scrInit(View& view, QSize bitmap, QSize client, ScrollBar& h, ScrollBar& v) {
    setBar(v, view.displayedHeight(bitmap), client.height());
    setBar(h, view.displayedWidth(bitmap), client.width());
    int vv = clampTo(v, view.dstTop), hv = clampTo(h, view.dstLeft);
    view.dstLeft = -hv;
    view.dstTop = -vv;
    v.value = vv;
    h.value = hv;
}

QPointF toBitmap(const View& view, QSize bitmap, QPointF d) {
    double dw = view.displayedWidth(bitmap), dh = view.displayedHeight(bitmap);
    if (dw == 0) dw = 1;
    if (dh == 0) dh = 1;
    return {(d.x() - view.dstLeft) * bitmap.width() / dw,
            (d.y() - view.dstTop) * bitmap.height() / dh};
}

QPointF toDisplay(const View& view, QSize bitmap, QPointF p) {
    double sx = bitmap.width() ? view.displayedWidth(bitmap) / bitmap.width() : 1;
    double sy = bitmap.height() ? view.displayedHeight(bitmap) / bitmap.height() : 1;
    return {view.dstLeft + sx * p.x(), view.dstTop + sy * p.y()};
}

QImage seeThroughOverlay(const QImage& overlay) {
    // The alpha is forced to opaque first, so only the colour decides whether a pixel is white.
    const auto shows = [](QRgb c) { return (c | 0xFF000000u) != kWhite; };
    bool blank = true;
    for (int y = 0; y < overlay.height() && blank; ++y) {
        // Reads four bytes per pixel before any conversion, so the overlay must be a 32-bit image.
        const auto* row = reinterpret_cast<const QRgb*>(overlay.constScanLine(y));
        blank = std::none_of(row, row + overlay.width(), shows);
    }
    if (blank) return {};
    QImage out = overlay.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (!shows(row[x])) row[x] = 0;
    }
    return out;
}

}  // namespace pennwyl
