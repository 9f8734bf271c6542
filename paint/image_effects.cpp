// The image effects.
#include "paint/image_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

#include "paint/bitmap_ops.h"

namespace pennwyl {

namespace {

int clampChannel(double v) {
    return int(std::clamp(std::lround(v), 0L, 255L));
}

QRgb at(const QImage& img, int x, int y) {
    x = std::clamp(x, 0, img.width() - 1);
    y = std::clamp(y, 0, img.height() - 1);
    return reinterpret_cast<const QRgb*>(img.constScanLine(y))[x];
}

// Runs `pixel(src, x, y)` for every pixel of the area the effect covers and writes the results
// inside the region; `src` is the picture as it was before.
template <class F>
void within(QImage& image, const Region* region, F&& pixel) {
    if (image.isNull()) return;
    const QRect area = region ? region->bounds().intersected(image.rect()) : image.rect();
    if (area.isEmpty()) return;
    const QImage src = image.copy();
    QImage out(area.size(), QImage::Format_RGB32);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* o = reinterpret_cast<QRgb*>(out.scanLine(y - area.top()));
        for (int x = area.left(); x <= area.right(); ++x) o[x - area.left()] = pixel(src, x, y);
    }
    const Region here = region ? region->translated(-area.left(), -area.top()) : Region();
    copyMasked(image, area.topLeft(), out, out.rect(), nullptr, region ? &here : nullptr);
}

// 3 × 3 sums of a channel with the given weights.
template <class Weights>
double kernel(const QImage& src, int x, int y, int shift, const Weights& w) {
    double s = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            s += w[size_t((dy + 1) * 3 + dx + 1)] * ((at(src, x + dx, y + dy) >> shift) & 0xFF);
    return s;
}

}  // namespace

void Mosaic(QImage& image, int size, const Region* region) {
    size = std::clamp(size, kMosaicMin, kMosaicMax);
    if (image.isNull()) return;
    // The mean of each tile, from the picture's own corner.
    const int tw = (image.width() + size - 1) / size, th = (image.height() + size - 1) / size;
    std::vector<QRgb> means(size_t(tw) * size_t(th));
    for (int ty = 0; ty < th; ++ty)
        for (int tx = 0; tx < tw; ++tx) {
            long long r = 0, g = 0, b = 0, n = 0;
            for (int y = ty * size; y < std::min(image.height(), (ty + 1) * size); ++y)
                for (int x = tx * size; x < std::min(image.width(), (tx + 1) * size); ++x) {
                    const QRgb p = at(image, x, y);
                    r += qRed(p), g += qGreen(p), b += qBlue(p), ++n;
                }
            means[size_t(ty) * size_t(tw) + size_t(tx)] =
                qRgb(int((r + n / 2) / n), int((g + n / 2) / n), int((b + n / 2) / n));
        }
    within(image, region, [&](const QImage&, int x, int y) {
        return means[size_t(y / size) * size_t(tw) + size_t(x / size)];
    });
}

void Sharpen(QImage& image, int amount, const Region* region) {
    amount = std::clamp(amount, kSharpenMin, kSharpenMax);
    const double blur[9] = {1 / 16.0, 2 / 16.0, 1 / 16.0, 2 / 16.0, 4 / 16.0,
                            2 / 16.0, 1 / 16.0, 2 / 16.0, 1 / 16.0};
    const double k = amount / 50.0;  // +100: twice the detail added; −100: fully blurred
    within(image, region, [&](const QImage& src, int x, int y) {
        const QRgb p = at(src, x, y);
        int c[3];
        for (int i = 0; i < 3; ++i) {
            const int shift = 16 - 8 * i;
            const double v = (p >> shift) & 0xFF, soft = kernel(src, x, y, shift, blur);
            c[i] = clampChannel(amount >= 0 ? v + k * (v - soft) : v + (-k / 2) * (soft - v));
        }
        return qRgb(c[0], c[1], c[2]);
    });
}

void AddNoise(QImage& image, int amount, int channel, const Region* region) {
    amount = std::clamp(amount, 0, kNoiseMax);
    channel = std::clamp(channel, 0, 3);
    const double range = amount * 255.0 / 100.0;
    within(image, region, [&](const QImage& src, int x, int y) {
        // One generator per pixel position: the same noise whatever part is covered.
        std::mt19937 gen(uint32_t(y) * 65599u + uint32_t(x) * 2654435761u);
        std::uniform_real_distribution<double> d(-range, range);
        const QRgb p = at(src, x, y);
        int c[3] = {qRed(p), qGreen(p), qBlue(p)};
        for (int i = 0; i < 3; ++i)
            if (channel == 0 || channel == i + 1) c[i] = clampChannel(c[i] + d(gen));
        return qRgb(c[0], c[1], c[2]);
    });
}

void Emboss(QImage& image, int direction, int depth, const Region* region) {
    depth = std::clamp(depth, 0, kEmbossDepthMax);
    const double a = direction * std::numbers::pi / 180.0;
    const int dx = int(std::lround(std::cos(a))), dy = -int(std::lround(std::sin(a)));
    within(image, region, [&](const QImage& src, int x, int y) {
        auto grey = [](QRgb p) { return 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p); };
        const double d = grey(at(src, x + dx, y + dy)) - grey(at(src, x - dx, y - dy));
        const int v = clampChannel(128 + d * depth / 25.0);
        return qRgb(v, v, v);
    });
}

void EdgeEnhance(QImage& image) {
    const double lap[9] = {0, -1, 0, -1, 4, -1, 0, -1, 0};
    within(image, nullptr, [&](const QImage& src, int x, int y) {
        const QRgb p = at(src, x, y);
        int c[3];
        for (int i = 0; i < 3; ++i) {
            const int shift = 16 - 8 * i;
            c[i] =
                clampChannel(((p >> shift) & 0xFF) + std::max(0.0, kernel(src, x, y, shift, lap)));
        }
        return qRgb(c[0], c[1], c[2]);
    });
}

}  // namespace pennwyl
