// Transforms of lifted pixels and whole pictures.
#include "paint/transforms.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace pennwyl {

namespace {

// The largest side a transform makes (a 16-bit bitmap side).
constexpr int kMaxSide = 32767;

// Source position of the output pixel centre (X + 0.5, Y + 0.5): (a·xc + b·yc + e, c·xc + d·yc
// + f); the pixel taken is the one that holds that position.
struct Affine {
    double a, b, c, d, e, f;
};

FloatingCopy sample(const FloatingCopy& in, int W, int H, const Affine& m) {
    FloatingCopy out;
    if (in.isEmpty() || W <= 0 || H <= 0 || W > kMaxSide || H > kMaxSide) return out;
    out.pixels = QImage(W, H, QImage::Format_RGB32);
    if (out.pixels.isNull()) return {};
    out.pixels.fill(kBlack);
    const int w = in.pixels.width(), h = in.pixels.height();
    const std::vector<uint8_t> src = in.region.maskOver(QRect(0, 0, w, h));
    std::vector<uint8_t> mask(size_t(W) * size_t(H), 0);
    for (int Y = 0; Y < H; ++Y) {
        const double yc = Y + 0.5;
        const double rowX = m.b * yc + m.e, rowY = m.d * yc + m.f;
        auto* o = reinterpret_cast<QRgb*>(out.pixels.scanLine(Y));
        uint8_t* mo = mask.data() + size_t(Y) * size_t(W);
        for (int X = 0; X < W; ++X) {
            const double xc = X + 0.5;
            const double fx = m.a * xc + rowX, fy = m.c * xc + rowY;
            if (!(fx >= 0 && fy >= 0 && fx < w && fy < h)) continue;
            const int sx = int(fx), sy = int(fy);
            if (!src[size_t(sy) * size_t(w) + size_t(sx)]) continue;
            o[X] = reinterpret_cast<const QRgb*>(in.pixels.constScanLine(sy))[sx];
            mo[X] = 255;
        }
    }
    out.region = Region::fromMask(QRect(0, 0, W, H), std::move(mask));
    out.display = QRectF(0, 0, W, H);
    return out;
}

// Cosine and sine of hundredths of a degree, exact at the multiples of 90 degrees.
void turn(int angle, double& c, double& s) {
    const int q = ((angle % 36000) + 36000) % 36000;
    if (q % 9000 == 0) {
        const int k = q / 9000;
        const int cs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        c = cs[k][0];
        s = cs[k][1];
        return;
    }
    const double r = angle / 100.0 * std::numbers::pi / 180.0;
    c = std::cos(r);
    s = std::sin(r);
}

int coveringSide(double v) {
    // The turned extent, with the rounding noise of the sine taken off.
    double r = std::ceil(v - 1e-9);
    return r > kMaxSide ? kMaxSide + 1 : int(r);
}

}  // namespace

FloatingCopy wholeImage(const QImage& image) {
    FloatingCopy f;
    if (image.isNull()) return f;
    f.pixels = image.convertToFormat(QImage::Format_RGB32);
    f.region = Region::rectangle(image.rect());
    f.display = QRectF(image.rect());
    return f;
}

FloatingCopy flipped(const FloatingCopy& in) {
    const int w = in.pixels.width(), h = in.pixels.height();
    return sample(in, w, h, {1, 0, 0, -1, 0, double(h)});
}

FloatingCopy mirrored(const FloatingCopy& in) {
    const int w = in.pixels.width(), h = in.pixels.height();
    return sample(in, w, h, {-1, 0, 0, 1, double(w), 0});
}

FloatingCopy rotated(const FloatingCopy& in, int angle, bool grow) {
    const int w = in.pixels.width(), h = in.pixels.height();
    double c, s;
    turn(angle, c, s);
    int W = w, H = h;
    if (grow) {
        W = coveringSide(std::abs(w * c) + std::abs(h * s));
        H = coveringSide(std::abs(w * s) + std::abs(h * c));
    }
    // Output offset d from the output's centre; source = the clockwise turn taken back:
    // (c·dx + s·dy, −s·dx + c·dy) from the input's centre.
    const double ox = W / 2.0, oy = H / 2.0;
    return sample(in, W, H, {c, s, -s, c, w / 2.0 - c * ox - s * oy, h / 2.0 + s * ox - c * oy});
}

FloatingCopy sheared(const FloatingCopy& in, int angle, bool horizontal) {
    if (std::abs(angle) >= 9000) return {};
    const int w = in.pixels.width(), h = in.pixels.height();
    const double t = std::tan(angle / 100.0 * std::numbers::pi / 180.0);
    if (horizontal) {
        // Row centre y moves right by t·(h/2 − y), the output centred on the input.
        const int W = coveringSide(w + std::abs(t) * h);
        return sample(in, W, h, {1, t, 0, 1, -(W - w) / 2.0 - t * h / 2.0, 0});
    }
    const int H = coveringSide(h + std::abs(t) * w);
    return sample(in, w, H, {1, 0, -t, 1, 0, -(H - h) / 2.0 + t * w / 2.0});
}

namespace {

// One pass of the resampling resize along rows (horizontal) or columns: each output pixel is
// the coverage-weighted mean of the source pixels under it when shrinking, the linear
// interpolation of its two neighbours when growing.
struct Taps {
    std::vector<int> first, count;
    std::vector<int> weights;  // 16.16 fixed point, `count` per output pixel
};

Taps taps(int from, int to) {
    Taps t;
    t.first.resize(size_t(to));
    t.count.resize(size_t(to));
    const double scale = double(from) / to;
    for (int o = 0; o < to; ++o) {
        std::vector<double> w;
        int first;
        if (scale > 1) {
            const double a = o * scale, b = (o + 1) * scale;
            first = int(a);
            const int last = std::min(from - 1, int(std::ceil(b)) - 1);
            for (int i = first; i <= last; ++i)
                w.push_back(std::min<double>(b, i + 1) - std::max<double>(a, i));
        } else {
            const double p = std::clamp((o + 0.5) * scale - 0.5, 0.0, from - 1.0);
            first = int(p);
            const double f = p - first;
            w.push_back(1 - f);
            if (first + 1 < from) w.push_back(f);
        }
        double sum = 0;
        for (double v : w) sum += v;
        t.first[size_t(o)] = first;
        t.count[size_t(o)] = int(w.size());
        int acc = 0;
        for (size_t i = 0; i < w.size(); ++i) {
            int q = i + 1 == w.size() ? 65536 - acc : int(std::lround(w[i] / sum * 65536));
            acc += q;
            t.weights.push_back(q);
        }
    }
    return t;
}

QImage resampled(const QImage& in, int W, int H) {
    const int w = in.width(), h = in.height();
    const Taps tx = taps(w, W), ty = taps(h, H);
    // Horizontal pass into a W × h buffer of 8-bit channels, then the vertical pass.
    QImage mid(W, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(in.constScanLine(y));
        auto* o = reinterpret_cast<QRgb*>(mid.scanLine(y));
        size_t k = 0;
        for (int X = 0; X < W; ++X) {
            uint32_t r = 0, g = 0, b = 0;
            const int f = tx.first[size_t(X)];
            for (int i = 0; i < tx.count[size_t(X)]; ++i, ++k) {
                const QRgb p = s[f + i];
                const uint32_t q = uint32_t(tx.weights[k]);
                r += qRed(p) * q;
                g += qGreen(p) * q;
                b += qBlue(p) * q;
            }
            o[X] = qRgb(int((r + 32768) >> 16), int((g + 32768) >> 16), int((b + 32768) >> 16));
        }
    }
    QImage out(W, H, QImage::Format_RGB32);
    std::vector<uint32_t> acc(size_t(W) * 3);
    size_t k = 0;
    for (int Y = 0; Y < H; ++Y) {
        std::fill(acc.begin(), acc.end(), 0u);
        const int f = ty.first[size_t(Y)];
        for (int i = 0; i < ty.count[size_t(Y)]; ++i, ++k) {
            const auto* s = reinterpret_cast<const QRgb*>(mid.constScanLine(f + i));
            const uint32_t q = uint32_t(ty.weights[k]);
            for (int X = 0; X < W; ++X) {
                acc[size_t(X) * 3] += qRed(s[X]) * q;
                acc[size_t(X) * 3 + 1] += qGreen(s[X]) * q;
                acc[size_t(X) * 3 + 2] += qBlue(s[X]) * q;
            }
        }
        auto* o = reinterpret_cast<QRgb*>(out.scanLine(Y));
        for (int X = 0; X < W; ++X)
            o[X] = qRgb(int((acc[size_t(X) * 3] + 32768) >> 16),
                        int((acc[size_t(X) * 3 + 1] + 32768) >> 16),
                        int((acc[size_t(X) * 3 + 2] + 32768) >> 16));
    }
    return out;
}

}  // namespace

FloatingCopy resized(const FloatingCopy& in, int W, int H, bool resample) {
    const int w = in.pixels.width(), h = in.pixels.height();
    if (in.isEmpty() || W <= 0 || H <= 0) return {};
    FloatingCopy out = sample(in, W, H, {double(w) / W, 0, 0, double(h) / H, 0, 0});
    if (resample && !out.isEmpty()) {
        // The colours averaged from the source; the mask stays the nearest one.
        QImage colours = resampled(in.pixels.convertToFormat(QImage::Format_RGB32), W, H);
        out.region.forEachSpan([&](int y, int x0, int x1) {
            const auto* s = reinterpret_cast<const QRgb*>(colours.constScanLine(y));
            auto* o = reinterpret_cast<QRgb*>(out.pixels.scanLine(y));
            std::copy(s + x0, s + x1 + 1, o + x0);
        });
    }
    return out;
}

QImage resizedImage(const QImage& in, int W, int H, bool resample) {
    if (in.isNull() || W <= 0 || H <= 0 || W > kMaxSide || H > kMaxSide) return {};
    QImage src = in.convertToFormat(QImage::Format_RGB32);
    if (resample) return resampled(src, W, H);
    QImage out(W, H, QImage::Format_RGB32);
    std::vector<int> xs(static_cast<size_t>(W));
    for (int X = 0; X < W; ++X) xs[size_t(X)] = int((X + 0.5) * src.width() / W);
    for (int Y = 0; Y < H; ++Y) {
        const auto* s = reinterpret_cast<const QRgb*>(
            src.constScanLine(std::min(src.height() - 1, int((Y + 0.5) * src.height() / H))));
        auto* o = reinterpret_cast<QRgb*>(out.scanLine(Y));
        for (int X = 0; X < W; ++X) o[X] = s[xs[size_t(X)]];
    }
    return out;
}

}  // namespace pennwyl
