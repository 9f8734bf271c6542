// The drawing window's picture with a part left undrawn, drawn where it is wanted.
#include "core/seen_picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace brak {

void SeenPicture::leaveUndrawn(const QRect& drawn, std::function<QRect(const QRect&)> drawRest) {
    const QRect whole(0, 0, pixelWidth(), pixelHeight());
    drawn_ = drawn & whole;
    drawRest_ = drawn_.contains(whole) ? nullptr : std::move(drawRest);
}

QRect SeenPicture::drawnPart() const {
    return drawRest_ ? drawn_ : QRect(0, 0, pixelWidth(), pixelHeight());
}

void SeenPicture::drawIn(const QRect& area) {
    const QRect whole(0, 0, pixelWidth(), pixelHeight());
    const QRect wanted = area & whole;
    if (!restWanted() || wanted.isEmpty() || drawn_.contains(wanted)) return;
    // The rest is drawn between the figures of whoever wanted it: their drawing state is
    // given back after it, also where it was left at the error reporter.
    struct Kept {
        SeenPicture& c;
        UserScale scale = c.scale_;
        Rgb fore = c.fore_, fill = c.fill_;
        FillStyle fillStyle = c.fillStyle_;
        int width = c.width_;
        DrawStyle style = c.style_;
        DrawMode mode = c.mode_;
        FontSpec font = c.font_;
        double cx = c.cx_, cy = c.cy_;
        explicit Kept(SeenPicture& picture) : c(picture) { c.drawingRest_ = true; }
        ~Kept() {
            c.drawingRest_ = false;
            c.scale_ = scale;
            c.fore_ = fore;
            c.fill_ = fill;
            c.fillStyle_ = fillStyle;
            c.width_ = width;
            c.style_ = style;
            c.mode_ = mode;
            c.font_ = font;
            c.cx_ = cx;
            c.cy_ = cy;
        }
    };
    // The bounding box of what is drawn and what is wanted, in bands around what is drawn.
    const QRect target = drawn_ | wanted;
    std::vector<QRect> bands;
    if (target.top() < drawn_.top())
        bands.emplace_back(QPoint(target.left(), target.top()),
                           QPoint(target.right(), drawn_.top() - 1));
    if (target.bottom() > drawn_.bottom())
        bands.emplace_back(QPoint(target.left(), drawn_.bottom() + 1), target.bottomRight());
    if (target.left() < drawn_.left())
        bands.emplace_back(QPoint(target.left(), drawn_.top()),
                           QPoint(drawn_.left() - 1, drawn_.bottom()));
    if (target.right() > drawn_.right())
        bands.emplace_back(QPoint(drawn_.right() + 1, drawn_.top()),
                           QPoint(target.right(), drawn_.bottom()));
    QRect now = target;
    {
        Kept kept(*this);
        for (const QRect& band : bands)
            if (drawRest_(band).contains(whole)) {
                now = whole;
                break;
            }
    }
    leaveUndrawn(now, std::move(drawRest_));
}

const QImage& SeenPicture::image() {
    drawIn(QRect(0, 0, pixelWidth(), pixelHeight()));
    return QImageCanvas::image();
}

void SeenPicture::drawFor(double x0, double y0, double x1, double y1, double margin) {
    if (!restWanted()) return;
    auto bound = [](double v) { return int(std::clamp(v, -1e6, 1e6)); };
    const double ax = std::min(toPixelX(x0), toPixelX(x1)),
                 bx = std::max(toPixelX(x0), toPixelX(x1));
    const double ay = std::min(toPixelY(y0), toPixelY(y1)),
                 by = std::max(toPixelY(y0), toPixelY(y1));
    if (!(std::isfinite(ax) && std::isfinite(bx) && std::isfinite(ay) && std::isfinite(by))) {
        drawIn(QRect(0, 0, pixelWidth(), pixelHeight()));
        return;
    }
    drawIn(QRect(QPoint(bound(ax - margin) - 1, bound(ay - margin) - 1),
                 QPoint(bound(bx + margin) + 1, bound(by + margin) + 1)));
}

void SeenPicture::setPixelSize(int width, int height) {
    if (drawRest_ && !drawingRest_ && (width != pixelWidth() || height != pixelHeight())) {
        // The rest becomes background, band by band around what is drawn.
        const double cx = cx_, cy = cy_;
        const QRect whole(0, 0, pixelWidth(), pixelHeight()), d = drawn_;
        for (const QRect& band :
             {QRect(QPoint(0, 0), QPoint(whole.right(), d.top() - 1)),
              QRect(QPoint(0, d.bottom() + 1), whole.bottomRight()),
              QRect(QPoint(0, d.top()), QPoint(d.left() - 1, d.bottom())),
              QRect(QPoint(d.right() + 1, d.top()), QPoint(whole.right(), d.bottom()))}) {
            if (band.isEmpty()) continue;
            drawOnly(band);
            QImageCanvas::cls();
        }
        drawWhole();
        cx_ = cx;
        cy_ = cy;
        drawRest_ = nullptr;
    }
    QImageCanvas::setPixelSize(width, height);
}

void SeenPicture::cls() {
    if (!partDrawn() && !measuring()) drawRest_ = nullptr;
    QImageCanvas::cls();
}

void SeenPicture::line(double x1, double y1, double x2, double y2, Rgb c) {
    drawFor(x1, y1, x2, y2, width_ + 2);
    QImageCanvas::line(x1, y1, x2, y2, c);
}

void SeenPicture::polyline(const double* xy, int count, Rgb c) {
    if (restWanted() && count > 0) {
        double x0 = xy[0], y0 = xy[1], x1 = x0, y1 = y0;
        for (int k = 1; k < count; ++k) {
            x0 = std::min(x0, xy[2 * k]), x1 = std::max(x1, xy[2 * k]);
            y0 = std::min(y0, xy[2 * k + 1]), y1 = std::max(y1, xy[2 * k + 1]);
        }
        drawFor(x0, y0, x1, y1, width_ + 2);
    }
    QImageCanvas::polyline(xy, count, c);
}

void SeenPicture::box(double x1, double y1, double x2, double y2, Rgb c) {
    drawFor(x1, y1, x2, y2, width_ + 2);
    QImageCanvas::box(x1, y1, x2, y2, c);
}

void SeenPicture::filledBox(double x1, double y1, double x2, double y2, Rgb c) {
    drawFor(x1, y1, x2, y2, 2);
    QImageCanvas::filledBox(x1, y1, x2, y2, c);
}

void SeenPicture::outlinedBox(double x1, double y1, double x2, double y2, Rgb fill, Rgb outline) {
    // While the rest is wanted, the fill and the outline each draw what they may reach first.
    if (restWanted())
        Canvas::outlinedBox(x1, y1, x2, y2, fill, outline);
    else
        QImageCanvas::outlinedBox(x1, y1, x2, y2, fill, outline);
}

void SeenPicture::bandedBox(double x1, double y1, double x2, double y2, Rgb band, double ix1,
                            double iy1, double ix2, double iy2, Rgb fill) {
    // While the rest is wanted, each box draws what it may reach before it is filled.
    if (restWanted())
        Canvas::bandedBox(x1, y1, x2, y2, band, ix1, iy1, ix2, iy2, fill);
    else
        QImageCanvas::bandedBox(x1, y1, x2, y2, band, ix1, iy1, ix2, iy2, fill);
}

void SeenPicture::circle(double cx, double cy, double r, Rgb c, std::optional<double> start,
                         std::optional<double> end, double aspect) {
    // Neither semi-axis is longer than the radius in horizontal units.
    const double rx = std::fabs(r),
                 ry = std::fabs(r * pixelWidth() / scale_.width * scale_.height / pixelHeight());
    drawFor(cx - rx, cy - ry, cx + rx, cy + ry, width_ + 2);
    QImageCanvas::circle(cx, cy, r, c, start, end, aspect);
}

void SeenPicture::pset(double x, double y, Rgb c) {
    drawFor(x, y, x, y, width_ + 2);
    QImageCanvas::pset(x, y, c);
}

void SeenPicture::print(const QString& text) {
    if (restWanted()) {
        // The text's cell from the current point, its height again around it for the glyphs.
        const double w = textWidth(text), h = textHeight(text);
        drawFor(cx_ - h, cy_ - h, cx_ + w + h, cy_ + 2 * h, 2);
    }
    QImageCanvas::print(text);
}

void SeenPicture::floodFill(double x, double y, Rgb border) {
    // A fill may reach anywhere.
    if (restWanted()) drawIn(QRect(0, 0, pixelWidth(), pixelHeight()));
    QImageCanvas::floodFill(x, y, border);
}

std::optional<Rgb> SeenPicture::point(double x, double y) const {
    // What is left undrawn belongs to the picture as much as what is drawn.
    const_cast<SeenPicture*>(this)->drawFor(x, y, x, y, 1);
    return QImageCanvas::point(x, y);
}

void SeenPicture::drawImage(const QImage& image, double x, double y, double w, double h) {
    drawFor(x, y, x + w, y + h, 1);
    QImageCanvas::drawImage(image, x, y, w, h);
}

}  // namespace brak
