// The canvas over a QImage: our own rasteriser for lines, boxes, circles and arcs, line
// styles, the two pens, text through Qt's font engine, and the border flood fill.
#include "core/qimage_canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

#include "common/cp932.h"
#include "common/fonts.h"

namespace brak {

namespace {

constexpr double kTwoPi = 2 * M_PI;
constexpr QRgb kWhite = 0xFFFFFFFFu;

// On/off runs in pixels of the styles dash, dot, dash-dot and dash-dot-dot.
struct Pattern {
    std::array<int, 6> runs;
    int count;
};
constexpr std::array<Pattern, 5> kPatterns{{
    {{1, 0, 0, 0, 0, 0}, 1},
    {{18, 6, 0, 0, 0, 0}, 2},
    {{3, 3, 0, 0, 0, 0}, 2},
    {{9, 6, 3, 6, 0, 0}, 4},
    {{9, 3, 3, 3, 3, 3}, 6},
}};

bool patternOn(DrawStyle style, int step) {
    const Pattern& p = kPatterns[static_cast<size_t>(style)];
    int period = 0;
    for (int i = 0; i < p.count; ++i) period += p.runs[static_cast<size_t>(i)];
    int pos = ((step % period) + period) % period;
    for (int i = 0; i < p.count; ++i) {
        if (pos < p.runs[static_cast<size_t>(i)]) return i % 2 == 0;
        pos -= p.runs[static_cast<size_t>(i)];
    }
    return true;
}

bool finite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

int pixelIndex(double p) {
    return static_cast<int>(std::floor(p + 0.5));
}

// Every line style repeats after 24 pixels; a pattern position is kept within one period so
// that a figure far outside the picture cannot overflow it.
constexpr int kPatternPeriod = 24;
void advancePattern(int& step, double pixels) {
    double whole = std::floor(pixels + 0.5);
    if (!std::isfinite(whole)) return;
    step = static_cast<int>((step + static_cast<long long>(std::fmod(whole, kPatternPeriod))) %
                            kPatternPeriod);
}

// Liang-Barsky clipping of a segment to a box; false when nothing of it is inside.
bool clipSegment(double& x1, double& y1, double& x2, double& y2, double lo_x, double lo_y,
                 double hi_x, double hi_y) {
    double t0 = 0, t1 = 1, dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - lo_x, hi_x - x1, y1 - lo_y, hi_y - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
    }
    double nx1 = x1 + t0 * dx, ny1 = y1 + t0 * dy, nx2 = x1 + t1 * dx, ny2 = y1 + t1 * dy;
    x1 = nx1;
    y1 = ny1;
    x2 = nx2;
    y2 = ny2;
    return true;
}

// Angle of an arc end: its magnitude, limited to one turn; negative draws the radius.
double arcAngle(double a) {
    return std::min(std::fabs(a), kTwoPi);
}

}  // namespace

QImageCanvas::QImageCanvas(int width, int height)
    : image_(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32) {
    image_.fill(kWhite);
    scale_ = {0, 0, double(image_.width()), double(image_.height())};
}

void QImageCanvas::setPixelSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == image_.width() && height == image_.height()) return;
    QImage next(width, height, QImage::Format_RGB32);
    next.fill(kWhite);
    int w = std::min(width, image_.width()), h = std::min(height, image_.height());
    for (int y = 0; y < h; ++y)
        std::copy_n(reinterpret_cast<const QRgb*>(image_.constScanLine(y)), w,
                    reinterpret_cast<QRgb*>(next.scanLine(y)));
    image_ = std::move(next);
    changed();
}

double QImageCanvas::toPixelX(double x) const {
    return (x - scale_.left) * image_.width() / scale_.width;
}
double QImageCanvas::toPixelY(double y) const {
    return (y - scale_.top) * image_.height() / scale_.height;
}
double QImageCanvas::fromPixelX(double px) const {
    return scale_.left + px * scale_.width / image_.width();
}
double QImageCanvas::fromPixelY(double py) const {
    return scale_.top + py * scale_.height / image_.height();
}

void QImageCanvas::changed() {
    if (onChanged) onChanged();
}

void QImageCanvas::stamp(PixelSet& out, int x, int y) const {
    const int w = image_.width(), h = image_.height();
    if (width_ <= 1) {
        if (x >= 0 && y >= 0 && x < w && y < h)
            out.push_back(uint32_t(y) * uint32_t(w) + uint32_t(x));
        return;
    }
    // A round pen of diameter width_ pixels.
    const double c = (width_ - 1) / 2.0, r2 = (width_ / 2.0) * (width_ / 2.0) + 1e-9;
    const int off = (width_ - 1) / 2;
    for (int b = 0; b < width_; ++b)
        for (int a = 0; a < width_; ++a) {
            if ((a - c) * (a - c) + (b - c) * (b - c) > r2) continue;
            int px = x + a - off, py = y + b - off;
            if (px >= 0 && py >= 0 && px < w && py < h)
                out.push_back(uint32_t(py) * uint32_t(w) + uint32_t(px));
        }
}

void QImageCanvas::walkPixels(PixelSet& out, int ax, int ay, int bx, int by, bool withEnd,
                              bool styled, int& patternStep) const {
    int dx = std::abs(bx - ax), dy = -std::abs(by - ay);
    int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        bool end = ax == bx && ay == by;
        if (end && !withEnd) break;
        if (!styled || patternOn(style_, patternStep)) stamp(out, ax, ay);
        patternStep = (patternStep + 1) % kPatternPeriod;
        if (end) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            ax += sx;
        }
        if (e2 <= dx) {
            err += dx;
            ay += sy;
        }
    }
}

void QImageCanvas::rasterLine(PixelSet& out, double x1, double y1, double x2, double y2,
                              bool styled, int& patternStep) const {
    if (!finite({x1, y1, x2, y2})) return;
    // The same segment gives the same pixels whichever end it is drawn from.
    if (x1 > x2 || (x1 == x2 && y1 > y2)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const double m = width_ + 2;
    double ox = x1, oy = y1;
    if (!clipSegment(x1, y1, x2, y2, -m, -m, image_.width() - 1 + m, image_.height() - 1 + m))
        return;
    advancePattern(patternStep, std::max(std::fabs(x1 - ox), std::fabs(y1 - oy)));
    walkPixels(out, pixelIndex(x1), pixelIndex(y1), pixelIndex(x2), pixelIndex(y2), true, styled,
               patternStep);
}

void QImageCanvas::rasterEllipse(PixelSet& out, double pcx, double pcy, double rx, double ry,
                                 double start, double end, bool full, int& patternStep) const {
    if (!finite({pcx, pcy, rx, ry, start, end})) return;
    const double m = width_ + 2;
    if (pcx + rx < -m || pcx - rx > image_.width() + m || pcy + ry < -m ||
        pcy - ry > image_.height() + m)
        return;
    double span = full ? kTwoPi : end - start;
    if (!full && span <= 0) span += kTwoPi;
    // Steps of at most about a pixel along the curve; an absurd radius is capped.
    double steps = std::ceil(std::max(rx, ry) * span) + 1;
    int n = static_cast<int>(std::clamp(steps, 8.0, 200000.0));
    bool styled = style_ != DrawStyle::Solid && width_ == 1;
    auto at = [&](int i, double& x, double& y) {
        double t = start + span * i / n;
        x = pcx + rx * std::cos(t);
        y = pcy - ry * std::sin(t);  // counter-clockwise as seen on the screen
    };
    // Only the part of each segment near the picture is walked: a huge radius gives long
    // segments, and walking them pixel by pixel outside the picture would never end.
    const double loX = -m, loY = -m, hiX = image_.width() - 1 + m, hiY = image_.height() - 1 + m;
    double px, py;
    at(0, px, py);
    for (int i = 1; i <= n; ++i) {
        double qx, qy;
        at(i, qx, qy);
        double sx1 = px, sy1 = py, sx2 = qx, sy2 = qy;
        const bool inside = px >= loX && px <= hiX && py >= loY && py <= hiY && qx >= loX &&
                            qx <= hiX && qy >= loY && qy <= hiY;
        if (!inside) {
            if (!clipSegment(sx1, sy1, sx2, sy2, loX, loY, hiX, hiY)) {
                advancePattern(patternStep, std::max(std::fabs(qx - px), std::fabs(qy - py)));
                px = qx;
                py = qy;
                continue;
            }
            advancePattern(patternStep, std::max(std::fabs(sx1 - px), std::fabs(sy1 - py)));
        }
        // Segments are drawn in order (not normalised) so a style runs along the curve.
        // The end pixel is the next segment's start.
        walkPixels(out, pixelIndex(sx1), pixelIndex(sy1), pixelIndex(sx2), pixelIndex(sy2), false,
                   styled, patternStep);
        px = qx;
        py = qy;
    }
    if (!full && px >= loX && px <= hiX && py >= loY && py <= hiY)
        stamp(out, pixelIndex(px), pixelIndex(py));
}

void QImageCanvas::fillRect(PixelSet& out, double px1, double py1, double px2, double py2) const {
    if (!finite({px1, py1, px2, py2})) return;
    auto clampi = [](double v, int hi) {
        return static_cast<int>(std::clamp(std::floor(v + 0.5), -1.0, double(hi)));
    };
    int x0 = clampi(std::min(px1, px2), image_.width()),
        x1 = clampi(std::max(px1, px2), image_.width());
    int y0 = clampi(std::min(py1, py2), image_.height()),
        y1 = clampi(std::max(py1, py2), image_.height());
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, image_.width() - 1);
    y1 = std::min(y1, image_.height() - 1);
    const uint32_t w = uint32_t(image_.width());
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) out.push_back(uint32_t(y) * w + uint32_t(x));
}

void QImageCanvas::fillEllipse(PixelSet& out, double pcx, double pcy, double rx, double ry) const {
    if (!finite({pcx, pcy, rx, ry}) || rx <= 0 || ry <= 0) return;
    // Limits are clamped to the picture before they become pixel indexes.
    auto within = [](double v, int hi) { return pixelIndex(std::clamp(v, -1.0, double(hi) + 1)); };
    int y0 = std::max(0, within(pcy - ry, image_.height())),
        y1 = std::min(image_.height() - 1, within(pcy + ry, image_.height()));
    const uint32_t w = uint32_t(image_.width());
    for (int y = y0; y <= y1; ++y) {
        double t = (y - pcy) / ry;
        if (std::fabs(t) > 1) continue;
        double half = rx * std::sqrt(1 - t * t);
        int x0 = std::max(0, within(pcx - half, image_.width())),
            x1 = std::min(image_.width() - 1, within(pcx + half, image_.width()));
        for (int x = x0; x <= x1; ++x) out.push_back(uint32_t(y) * w + uint32_t(x));
    }
}

void QImageCanvas::apply(PixelSet& pixels, Rgb c) {
    if (pixels.empty()) return;
    const int w = image_.width();
    if (mode_ == DrawMode::Copy) {
        const QRgb v = c.argb();
        for (uint32_t k : pixels) reinterpret_cast<QRgb*>(image_.scanLine(int(k / w)))[k % w] = v;
    } else {
        std::sort(pixels.begin(), pixels.end());
        pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
        const QRgb pen = c.argb() & 0xFFFFFFu;
        for (uint32_t k : pixels) {
            QRgb& d = reinterpret_cast<QRgb*>(image_.scanLine(int(k / w)))[k % w];
            d = 0xFF000000u | (~(pen ^ d) & 0xFFFFFFu);
        }
    }
    changed();
}

void QImageCanvas::cls() {
    image_.fill(kWhite);
    cx_ = scale_.left;
    cy_ = scale_.top;
    changed();
}

void QImageCanvas::line(double x1, double y1, double x2, double y2, Rgb c) {
    PixelSet px;
    int step = 0;
    rasterLine(px, toPixelX(x1), toPixelY(y1), toPixelX(x2), toPixelY(y2),
               style_ != DrawStyle::Solid && width_ == 1, step);
    apply(px, c);
    cx_ = x2;
    cy_ = y2;
}

void QImageCanvas::lineTo(double x, double y, Rgb c) {
    line(cx_, cy_, x, y, c);
}

void QImageCanvas::box(double x1, double y1, double x2, double y2, Rgb c) {
    double ax = toPixelX(x1), ay = toPixelY(y1), bx = toPixelX(x2), by = toPixelY(y2);
    if (fillStyle_ == FillStyle::Solid) {
        PixelSet inside;
        fillRect(inside, ax, ay, bx, by);
        apply(inside, fill_);
    }
    PixelSet px;
    int step = 0;
    bool styled = style_ != DrawStyle::Solid && width_ == 1;
    rasterLine(px, ax, ay, bx, ay, styled, step);
    rasterLine(px, bx, ay, bx, by, styled, step);
    rasterLine(px, bx, by, ax, by, styled, step);
    rasterLine(px, ax, by, ax, ay, styled, step);
    apply(px, c);
    cx_ = x2;
    cy_ = y2;
}

void QImageCanvas::filledBox(double x1, double y1, double x2, double y2, Rgb c) {
    PixelSet px;
    fillRect(px, toPixelX(x1), toPixelY(y1), toPixelX(x2), toPixelY(y2));
    apply(px, c);
    cx_ = x2;
    cy_ = y2;
}

void QImageCanvas::circle(double cx, double cy, double r, Rgb c, std::optional<double> start,
                          std::optional<double> end, double aspect) {
    // The radius is measured in horizontal units; it is the larger of the two semi-axes.
    const double xf = std::fabs(image_.width() / scale_.width);
    r = std::fabs(r);
    if (!(aspect > 0) || !std::isfinite(aspect)) aspect = 1;
    double rx = r * xf, ry = r * xf;
    if (aspect < 1)
        ry = rx * aspect;
    else if (aspect > 1)
        rx = ry / aspect;
    const double pcx = toPixelX(cx), pcy = toPixelY(cy);
    const bool full = !start && !end;
    double a0 = arcAngle(start.value_or(0)), a1 = arcAngle(end.value_or(kTwoPi));
    const bool whole = full || a0 == a1 || (a0 == 0 && a1 == kTwoPi);
    if (whole && fillStyle_ == FillStyle::Solid) {
        PixelSet inside;
        fillEllipse(inside, pcx, pcy, rx, ry);
        apply(inside, fill_);
    }
    PixelSet px;
    int step = 0;
    rasterEllipse(px, pcx, pcy, rx, ry, whole ? 0 : a0, whole ? kTwoPi : a1, whole, step);
    bool styled = style_ != DrawStyle::Solid && width_ == 1;
    if (!full) {
        if (start && *start < 0) {
            int s = 0;
            rasterLine(px, pcx, pcy, pcx + rx * std::cos(a0), pcy - ry * std::sin(a0), styled, s);
        }
        if (end && *end < 0) {
            int s = 0;
            rasterLine(px, pcx, pcy, pcx + rx * std::cos(a1), pcy - ry * std::sin(a1), styled, s);
        }
    }
    apply(px, c);
    cx_ = cx;
    cy_ = cy;
}

void QImageCanvas::pset(double x, double y, Rgb c) {
    PixelSet px;
    double pxx = toPixelX(x), pyy = toPixelY(y);
    if (finite({pxx, pyy}) && std::fabs(pxx) < 1e9 && std::fabs(pyy) < 1e9)
        stamp(px, pixelIndex(pxx), pixelIndex(pyy));
    apply(px, c);
    cx_ = x;
    cy_ = y;
}

namespace {

int fontPixels(const FontSpec& f) {
    return std::max(1, static_cast<int>(std::lround(f.pointSize * 96.0 / 72.0)));
}

// Fonts need a GUI application; without one (a tool or a test of pure logic) text is only
// measured, as half a cell a byte of its CP932 form, and not drawn.
bool fontsAvailable() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

int fallbackWidth(const QString& text, const FontSpec& f) {
    return static_cast<int>(vb::cp932Length(text.toStdString())) * fontPixels(f) / 2;
}

QFont qfontFor(const FontSpec& f) {
    QFont font(vb::fontFamilyFor(f.family));
    font.setPixelSize(fontPixels(f));
    font.setBold(f.bold);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

}  // namespace

void QImageCanvas::print(const QString& text) {
    if (text.isEmpty()) return;
    if (!fontsAvailable()) {
        cx_ += textWidth(text);
        return;
    }
    QFont font = qfontFor(font_);
    QFontMetrics fm(font);
    int tw = std::max(1, fm.horizontalAdvance(text)), th = std::max(1, fm.height());
    QImage glyphs(tw, th, QImage::Format_ARGB32);
    glyphs.fill(Qt::transparent);
    {
        QPainter p(&glyphs);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(0, fm.ascent(), text);
    }
    PixelSet px;
    double ox = toPixelX(cx_), oy = toPixelY(cy_);
    if (finite({ox, oy}) && std::fabs(ox) < 1e9 && std::fabs(oy) < 1e9) {
        int x0 = pixelIndex(ox), y0 = pixelIndex(oy);
        const int w = image_.width(), h = image_.height();
        for (int y = 0; y < th; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(glyphs.constScanLine(y));
            for (int x = 0; x < tw; ++x) {
                if (qAlpha(row[x]) < 128) continue;
                int X = x0 + x, Y = y0 + y;
                if (X >= 0 && Y >= 0 && X < w && Y < h)
                    px.push_back(uint32_t(Y) * uint32_t(w) + uint32_t(X));
            }
        }
    }
    apply(px, fore_);
    cx_ += textWidth(text);
}

double QImageCanvas::textWidth(const QString& text) const {
    if (!fontsAvailable()) return fallbackWidth(text, font_) * scale_.width / image_.width();
    QFontMetrics fm(qfontFor(font_));
    return fm.horizontalAdvance(text) * scale_.width / image_.width();
}

double QImageCanvas::textHeight(const QString&) const {
    if (!fontsAvailable()) return (fontPixels(font_) + 2) * scale_.height / image_.height();
    QFontMetrics fm(qfontFor(font_));
    return fm.height() * scale_.height / image_.height();
}

void QImageCanvas::floodFill(double x, double y, Rgb border) {
    double fx = toPixelX(x), fy = toPixelY(y);
    if (!finite({fx, fy})) return;
    const int w = image_.width(), h = image_.height();
    int sx = pixelIndex(fx), sy = pixelIndex(fy);
    if (sx < 0 || sy < 0 || sx >= w || sy >= h) return;
    const QRgb stop = border.argb() & 0xFFFFFFu;
    auto isBorder = [&](int px, int py) {
        return (reinterpret_cast<const QRgb*>(image_.constScanLine(py))[px] & 0xFFFFFFu) == stop;
    };
    if (isBorder(sx, sy)) return;
    // Scan-line fill with an explicit stack and a visited map: bounded by the picture even
    // when no border encloses the seed.
    std::vector<uint8_t> seen(size_t(w) * size_t(h), 0);
    std::vector<std::pair<int, int>> stack{{sx, sy}};
    PixelSet px;
    while (!stack.empty()) {
        auto [x0, y0] = stack.back();
        stack.pop_back();
        size_t row = size_t(y0) * size_t(w);
        if (seen[row + size_t(x0)] || isBorder(x0, y0)) continue;
        int l = x0, r = x0;
        while (l > 0 && !seen[row + size_t(l - 1)] && !isBorder(l - 1, y0)) --l;
        while (r < w - 1 && !seen[row + size_t(r + 1)] && !isBorder(r + 1, y0)) ++r;
        for (int i = l; i <= r; ++i) {
            seen[row + size_t(i)] = 1;
            px.push_back(uint32_t(row) + uint32_t(i));
        }
        for (int ny : {y0 - 1, y0 + 1}) {
            if (ny < 0 || ny >= h) continue;
            size_t nrow = size_t(ny) * size_t(w);
            bool inRun = false;
            for (int i = l; i <= r; ++i) {
                bool open = !seen[nrow + size_t(i)] && !isBorder(i, ny);
                if (open && !inRun) stack.push_back({i, ny});
                inRun = open;
            }
        }
    }
    apply(px, fill_);
}

std::optional<Rgb> QImageCanvas::point(double x, double y) const {
    double fx = toPixelX(x), fy = toPixelY(y);
    if (!finite({fx, fy})) return std::nullopt;
    int px = pixelIndex(fx), py = pixelIndex(fy);
    if (px < 0 || py < 0 || px >= image_.width() || py >= image_.height()) return std::nullopt;
    QRgb v = reinterpret_cast<const QRgb*>(image_.constScanLine(py))[px];
    return Rgb{uint8_t(qRed(v)), uint8_t(qGreen(v)), uint8_t(qBlue(v))};
}

void QImageCanvas::drawImage(const QImage& image, double x, double y, double w, double h) {
    double x0 = toPixelX(x), y0 = toPixelY(y), x1 = toPixelX(x + w), y1 = toPixelY(y + h);
    if (!finite({x0, y0, x1, y1}) || image.isNull()) return;
    {
        QPainter p(&image_);
        p.drawImage(QRectF(QPointF(x0, y0), QPointF(x1, y1)).normalized(), image);
    }
    changed();
}

}  // namespace brak
