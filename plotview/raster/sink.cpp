// The recording sink and the QPainter sink.
#include "plotview/raster/sink.h"

#include <QPainter>
#include <QPen>
#include <QRect>

namespace garvine {

void RecordingSink::segment(int x1, int y1, int x2, int y2, int pen, int width, Rgb colour) {
    segs.push_back({x1, y1, x2, y2, pen, width, colour});
}

std::vector<std::string> RecordingSink::lines() const {
    std::vector<std::string> out;
    for (const Seg& s : segs)
        out.push_back(std::to_string(s.x1) + "," + std::to_string(s.y1) + "-" +
                      std::to_string(s.x2) + "," + std::to_string(s.y2) + " p" +
                      std::to_string(s.pen) + " w" + std::to_string(s.width));
    return out;
}

PainterSink::PainterSink(QPainter& painter, int rasterW, int rasterH, bool exchangeAxes, bool flipY)
    : p_(painter), w_(rasterW), h_(rasterH), exchange_(exchangeAxes), flip_(flipY) {}

void PainterSink::segment(int x1, int y1, int x2, int y2, int /*pen*/, int width, Rgb colour) {
    ++count_;
    if (!havePen_ || colour != penColour_ || width != penWidth_) {
        // Pens are cached by colour and width: the picture is the same as with one pen a
        // segment, and painting is not slowed by a pen change per segment.
        QPen pen(QColor(colour.r, colour.g, colour.b));
        pen.setWidth(width <= 1 ? 0 : width);  // width 1: the one-pixel cosmetic pen
        // A one-pixel line leaves out its end pixel, as a printer's line does; a wide one has
        // round ends.
        pen.setCapStyle(width <= 1 ? Qt::FlatCap : Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p_.setPen(pen);
        havePen_ = true, penColour_ = colour, penWidth_ = width;
    }
    const PrinterStrokes::Step step = strokes_.next(x1, y1, x2, y2);
    if (step.completeEnd)
        p_.fillRect(QRect(page(step.endX, step.endY), QSize(1, 1)), p_.pen().color());
    if (step.line) p_.drawLine(page(x1, y1), page(x2, y2));
}

QPoint PainterSink::page(int x, int y) const {
    if (exchange_) return QPoint(y, x);
    return flip_ ? QPoint(x, h_ - 1 - y) : QPoint(x, y);
}

void PainterSink::finish() {
    const PrinterStrokes::Step step = strokes_.finish();
    if (step.completeEnd && havePen_)
        p_.fillRect(QRect(page(step.endX, step.endY), QSize(1, 1)), p_.pen().color());
}

}  // namespace garvine
