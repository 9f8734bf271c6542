// The colouring fills and the colouring of the selection.
#include "paint/colouring.h"

#include <algorithm>
#include <cmath>

#include "paint/bitmap_ops.h"

namespace pennwyl {

FillKind fillKind(int code) {
    if (code == kPatternOpaque || code == kPatternHalf) return FillKind::Pattern;
    if (code == kGradationOpaque || code == kGradationHalf) return FillKind::Gradation;
    return FillKind::Solid;
}

bool isHalfTransparent(int code) {
    return code == kSolidHalf || code == kPatternHalf || code == kGradationHalf;
}

int colourStyleOf(int kind, int opacity) {
    const bool half = opacity != 0;
    if (kind == 1) return half ? kPatternHalf : kPatternOpaque;
    if (kind == 2) return half ? kGradationHalf : kGradationOpaque;
    return half ? kSolidHalf : kSolidOpaque;
}

double gradientShare(int style, double fx, double fy) {
    auto dist = [](double a, double b) { return std::min(1.0, std::sqrt(a * a + b * b)); };
    switch (style) {
        case 1000:
            return fy;  // top to bottom
        case 1002:
            return fx;  // left to right
        case 1004:
            return 1 - fy;  // bottom to top
        case 1006:
            return 1 - fx;  // right to left
        case 1008:
            return (fx + fy) / 2;  // top-left to bottom-right
        case 1010:
            return (1 - fx + fy) / 2;  // top-right to bottom-left
        case 1012:
            return (2 - fx - fy) / 2;  // bottom-right to top-left
        case 1014:
            return (fx + 1 - fy) / 2;  // bottom-left to top-right
        case 2000:
            return dist(fx, fy);  // from the top-left corner
        case 2001:
            return dist(1 - fx, fy);  // from the top-right corner
        case 2002:
            return dist(1 - fx, 1 - fy);  // from the bottom-right corner
        case 2003:
            return dist(fx, 1 - fy);  // from the bottom-left corner
        case 3000:
            return std::max(std::abs(2 * fx - 1), std::abs(2 * fy - 1));  // rectangles
        case 4000:
            return dist(2 * fx - 1, 2 * fy - 1);  // ellipses
        case 5000:
            return std::abs(2 * fx - 1);  // from the vertical middle to both sides
        case 5002:
            return std::abs(2 * fy - 1);  // from the horizontal middle
        case 5004:
            return std::abs(fx - fy);  // from the falling diagonal
        case 5006:
            return std::abs(fx + fy - 1);  // from the rising diagonal
        default:
            return fx;
    }
}

namespace {

QRgb mix(QRgb a, QRgb b, int step) {  // step 0 … 255 from a to b
    auto ch = [&](int x, int y) { return (x * (255 - step) + y * step + 127) / 255; };
    return qRgb(ch(qRed(a), qRed(b)), ch(qGreen(a), qGreen(b)), ch(qBlue(a), qBlue(b)));
}

QRgb half(QRgb fill, QRgb under) {
    return qRgb((qRed(fill) + qRed(under) + 1) / 2, (qGreen(fill) + qGreen(under) + 1) / 2,
                (qBlue(fill) + qBlue(under) + 1) / 2);
}

}  // namespace

void drawFillShape(QImage& target, const QRect& shape, const Region* clip, int code,
                   int gradientStyle, const FillColours& colours) {
    if (target.isNull() || shape.isEmpty()) return;
    const FillKind kind = fillKind(code);
    const bool halfway = isHalfTransparent(code);
    const QImage* tile = colours.tile && !colours.tile->isNull() ? colours.tile : nullptr;
    const QRgb first = colours.first | 0xFF000000u;
    // The gradation's colour for each of its 256 steps.
    std::array<QRgb, 256> steps{};
    if (kind == FillKind::Gradation)
        for (int i = 0; i < 256; ++i) steps[size_t(i)] = mix(first, colours.second, i);
    const double w = shape.width(), h = shape.height();
    auto paint = [&](int y, int x0, int x1) {
        if (y < 0 || y >= target.height()) return;
        x0 = std::max({x0, 0, shape.left()});
        x1 = std::min({x1, target.width() - 1, shape.right()});
        if (y < shape.top() || y > shape.bottom()) return;
        auto* row = reinterpret_cast<QRgb*>(target.scanLine(y));
        const double fy = (y + 0.5 - shape.top()) / h;
        const QRgb* tileRow = tile && kind == FillKind::Pattern
                                  ? reinterpret_cast<const QRgb*>(
                                        tile->constScanLine((y - shape.top()) % tile->height()))
                                  : nullptr;
        for (int x = x0; x <= x1; ++x) {
            QRgb c = first;
            if (kind == FillKind::Gradation) {
                const double t = gradientShare(gradientStyle, (x + 0.5 - shape.left()) / w, fy);
                c = steps[size_t(std::clamp(int(t * 255 + 0.5), 0, 255))];
            } else if (tileRow) {
                c = tileRow[(x - shape.left()) % tile->width()] | 0xFF000000u;
            }
            row[x] = halfway ? half(c, row[x]) : c;
        }
    };
    if (clip)
        clip->forEachSpan(paint);
    else
        for (int y = shape.top(); y <= shape.bottom(); ++y) paint(y, shape.left(), shape.right());
}

QImage colouringSample(QSize size, int code, int gradientStyle, const FillColours& colours,
                       int bits) {
    Picture sample = createPicture(size.width(), size.height(), isPictureDepth(bits) ? bits : 24);
    if (sample.isNull()) return {};
    drawFillShape(sample.pixels, sample.rect(), nullptr, code, gradientStyle, colours);
    conformToDepth(sample);
    return sample.pixels;
}

bool ShapDsp(PaintState& s, CanvasModel& m, const QImage* patternTile) {
    if (s.CurTool != kToolSelect || !m.LEAD1.hasRgn()) return false;
    s.PaintBehind = s.palette.paintBehind ? 1 : 0;
    // The overlay as it is; it comes back whole after the colouring.
    m.Lead4.bitmap = m.LEAD1.bitmap;
    m.Lead4.bitmap.pixels.detach();
    const Region& region = m.LEAD1.region;
    const QRect b = region.bounds();
    m.DatBack();
    m.view.sizeMode = kSizeNormal;
    QImage& overlay = m.LEAD1.bitmap.pixels;
    copyMasked(overlay, b.topLeft(), m.LeadS.bitmap.pixels, b, &region);
    const PaletteState& p = s.palette;
    const int code = p.colourStyle;
    FillColours colours{p.colors[3], p.colors[4], patternTile};
    drawFillShape(overlay, b, &region, code, p.gradientStyle, colours);
    if (fillKind(code) == FillKind::Pattern)
        m.Lead2.freeBitmap();
    else
        m.SaveBackground();
    copyMasked(m.LeadS.bitmap.pixels, b.topLeft(), overlay, b, nullptr, &region);
    if (s.PaintBehind == 1) {
        // Every pixel of the old picture that was not pure white comes back over the colour.
        const Region kept =
            regionOfColor(m.LeadB.bitmap.pixels.copy(b), kWhite, ColorMatch::NotEqual)
                .translated(b.left(), b.top());
        copyMasked(m.LeadS.bitmap.pixels, b.topLeft(), m.LeadB.bitmap.pixels, b, nullptr, &kept);
        m.Lead2.freeBitmap();
        s.PaintBehind = 0;
    }
    m.commitPicture(b);
    m.LEAD1.bitmap = m.Lead4.bitmap;
    m.Lead4.freeBitmap();
    m.LEAD1.RgnFrameType = 2;
    s.palette.protectAreaEnabled = true;
    return true;
}

}  // namespace pennwyl
