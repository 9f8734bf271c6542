// A picture of DXF.DUM records, looked at before a golden export file is accepted.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

#include "output/sinks/dxf_dum.h"

namespace output_test {

// The records of an export at 3 pixels a millimetre on a sheet of half extents hx, hy (1/100
// mm): lines (dotted ones grey), circles, arcs and texts, a kind-6 text turned by its angle or
// its direction code.
inline QImage recordPicture(const std::vector<brak::DxfDumRecord>& records, double hx, double hy,
                            brak::TextSlot slot = brak::TextSlot::Angle) {
    const double s = 3.0 / 100;
    QImage img(int(2 * hx * s), int(2 * hy * s), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    auto X = [&](double x) { return (x + hx) * s; };
    auto Y = [&](double y) { return (hy - y) * s; };
    QFont font(QStringLiteral("IPAGothic"));
    for (const auto& r : records) {
        const auto& v = r.v;
        p.setPen(r.kind == 2 || r.kind == 3 ? QPen(Qt::gray, 0, Qt::DashLine) : QPen(Qt::black, 0));
        switch (r.kind) {
            case 1:
            case 2:
            case 3:
            case 8:
                p.drawLine(QPointF(X(v[0]), Y(v[1])), QPointF(X(v[2]), Y(v[3])));
                break;
            case 4:
            case 9:
                p.drawEllipse(QPointF(X(v[0]), Y(v[1])), v[2] * s, v[2] * s);
                break;
            case 5:
                p.drawArc(
                    QRectF(X(v[0]) - v[2] * s, Y(v[1]) - v[2] * s, 2 * v[2] * s, 2 * v[2] * s),
                    int(std::lround(v[3] * 16)), int(std::lround((v[4] - v[3]) * 16)));
                break;
            case 6:
            case 7: {
                const double h = (r.kind == 6 ? v[3] : v[2]) * s;
                font.setPixelSize(std::max(1, int(h)));
                p.setFont(font);
                p.save();
                p.translate(X(v[0]), Y(v[1]));
                if (r.kind == 6) {
                    const double angle = slot == brak::TextSlot::Angle     ? v[2]
                                         : v[2] == brak::kTextCodeVertical ? 90
                                                                           : 0;
                    if (angle != 0) p.rotate(-angle);
                }
                p.drawText(QPointF(0, 0), QString::fromStdString(r.text));
                p.restore();
                break;
            }
            default:
                break;
        }
    }
    return img;
}

}  // namespace output_test
