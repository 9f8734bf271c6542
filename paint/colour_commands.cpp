// The colour commands.
#include "paint/colour_commands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace pennwyl {

namespace {

using Lut = std::array<uint8_t, 256>;

uint8_t clamp8(double v) {
    return uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

template <class F>
void forEachPixel(QImage& image, F&& f) {
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) row[x] = f(row[x]) | 0xFF000000u;
    }
}

void applyLuts(QImage& image, const Lut& r, const Lut& g, const Lut& b) {
    // Each channel's table holds its result already in place, opaque, so that a pixel is three
    // loads from 3 KiB and two ORs; the tables are the function's own, which no store into the
    // picture can change, so they stay in registers' reach through the loop.
    std::array<uint32_t, 256> red, green, blue;
    for (size_t i = 0; i < 256; ++i) {
        red[i] = 0xFF000000u | uint32_t(r[i]) << 16;
        green[i] = uint32_t(g[i]) << 8;
        blue[i] = b[i];
    }
    const int w = image.width();
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            row[x] = red[(p >> 16) & 0xFF] | green[(p >> 8) & 0xFF] | blue[p & 0xFF];
        }
    }
}

void applyLut(QImage& image, const Lut& l) {
    applyLuts(image, l, l, l);
}

// RGB ↔ hue (degrees), saturation and value (0 to 1).
void toHsv(QRgb p, double& h, double& s, double& v) {
    const double r = qRed(p) / 255.0, g = qGreen(p) / 255.0, b = qBlue(p) / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    v = mx;
    s = mx > 0 ? d / mx : 0;
    if (d == 0) {
        h = 0;
    } else if (mx == r) {
        h = 60 * std::fmod((g - b) / d + 6, 6.0);
    } else if (mx == g) {
        h = 60 * ((b - r) / d + 2);
    } else {
        h = 60 * ((r - g) / d + 4);
    }
}

}  // namespace

QRgb fromHsv(double h, double s, double v) {
    h = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0);
    const double c = v * s, x = c * (1 - std::abs(std::fmod(h / 60, 2.0) - 1)), m = v - c;
    double r = 0, g = 0, b = 0;
    switch (int(h / 60) % 6) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    return qRgb(clamp8((r + m) * 255), clamp8((g + m) * 255), clamp8((b + m) * 255));
}

void Contrast(QImage& image, int amount) {
    amount = std::clamp(amount, kAmountMin, kAmountMax);
    // −100 gives flat grey, 0 nothing, +100 a fivefold spread about the middle.
    const double f = amount < 0 ? (100.0 + amount) / 100.0 : 1.0 + amount / 25.0;
    Lut l;
    for (int i = 0; i < 256; ++i) l[size_t(i)] = clamp8(127.5 + (i - 127.5) * f);
    applyLut(image, l);
}

void Hue(QImage& image, int degrees) {
    degrees = std::clamp(degrees, kHueMin, kHueMax);
    if (degrees == 0) return;
    forEachPixel(image, [&](QRgb p) {
        double h, s, v;
        toHsv(p, h, s, v);
        return s == 0 ? p : fromHsv(h + degrees, s, v);
    });
}

void Saturation(QImage& image, int amount) {
    amount = std::clamp(amount, kAmountMin, kAmountMax);
    if (amount == 0) return;
    forEachPixel(image, [&](QRgb p) {
        double h, s, v;
        toHsv(p, h, s, v);
        return fromHsv(h, std::clamp(s * (1 + amount / 100.0), 0.0, 1.0), v);
    });
}

void GammaCorrect(QImage& image, int value) {
    value = std::clamp(value, kGammaMin, kGammaMax);
    Lut l;
    for (int i = 0; i < 256; ++i) l[size_t(i)] = clamp8(255 * std::pow(i / 255.0, 100.0 / value));
    applyLut(image, l);
}

void HistoEqualize(QImage& image) {
    std::array<std::array<long long, 256>, 3> hist{};
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            ++hist[0][size_t(qRed(row[x]))];
            ++hist[1][size_t(qGreen(row[x]))];
            ++hist[2][size_t(qBlue(row[x]))];
        }
    }
    const double total = double(image.width()) * image.height();
    std::array<Lut, 3> luts;
    for (size_t c = 0; c < 3; ++c) {
        // The cumulative share of each level, spread from the first level used.
        long long first = 0, acc = 0;
        for (long long n : hist[c])
            if (n) {
                first = n;
                break;
            }
        for (size_t i = 0; i < 256; ++i) {
            acc += hist[c][i];
            const double span = total - first;
            luts[c][i] = span > 0 ? clamp8((acc - first) * 255.0 / span) : uint8_t(i);
        }
    }
    applyLuts(image, luts[0], luts[1], luts[2]);
}

void Invert(QImage& image) {
    forEachPixel(image, [](QRgb p) { return ~p; });
}

void StretchIntensity(QImage& image) {
    int lo = 255, hi = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x];
            lo = std::min({lo, qRed(p), qGreen(p), qBlue(p)});
            hi = std::max({hi, qRed(p), qGreen(p), qBlue(p)});
        }
    }
    if (hi <= lo) return;
    Lut l;
    for (int i = 0; i < 256; ++i) l[size_t(i)] = clamp8((i - lo) * 255.0 / (hi - lo));
    applyLut(image, l);
}

long long GetColorCount(const QImage& image) {
    std::vector<uint64_t> seen((1u << 24) / 64, 0);
    long long n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const uint32_t c = row[x] & 0xFFFFFFu;
            uint64_t& word = seen[c >> 6];
            const uint64_t bit = uint64_t(1) << (c & 63);
            if (!(word & bit)) {
                word |= bit;
                ++n;
            }
        }
    }
    return n;
}

namespace {

// Colours of 5 bits a channel: the histogram cells of the quantiser.
constexpr int kCells = 1 << 15;

int cellOf(QRgb p) {
    return ((qRed(p) >> 3) << 10) | ((qGreen(p) >> 3) << 5) | (qBlue(p) >> 3);
}

struct Cell {
    long long n = 0, r = 0, g = 0, b = 0;
};

struct Box {
    std::vector<int> cells;
    long long n = 0;
    int range = 0, channel = 0;
};

void measure(Box& box, const std::vector<Cell>& hist) {
    int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
    box.n = 0;
    for (int c : box.cells) {
        const int v[3] = {c >> 10, (c >> 5) & 31, c & 31};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], v[k]);
            hi[k] = std::max(hi[k], v[k]);
        }
        box.n += hist[size_t(c)].n;
    }
    box.range = -1;
    for (int k = 0; k < 3; ++k)
        if (hi[k] - lo[k] > box.range) {
            box.range = hi[k] - lo[k];
            box.channel = k;
        }
}

// The exact nearest palette entry of any colour: for each cell the entries that can be nearest
// to some colour inside it (those no farther from the cell than the best entry's farthest
// point), searched in full.
class NearestTable {
  public:
    explicit NearestTable(const std::vector<QRgb>& palette)
        : palette_(palette), first_(kCells + 1) {
        std::vector<long long> near(palette.size());
        for (int c = 0; c < kCells; ++c) {
            const int lo[3] = {(c >> 10) << 3, ((c >> 5) & 31) << 3, (c & 31) << 3};
            long long best = -1;
            for (size_t i = 0; i < palette.size(); ++i) {
                const int v[3] = {qRed(palette[i]), qGreen(palette[i]), qBlue(palette[i])};
                long long dmin = 0, dmax = 0;
                for (int k = 0; k < 3; ++k) {
                    const int a = lo[k], b = lo[k] + 7;
                    const int inside = v[k] < a ? a - v[k] : v[k] > b ? v[k] - b : 0;
                    const int far = std::max(std::abs(v[k] - a), std::abs(v[k] - b));
                    dmin += inside * inside;
                    dmax += far * far;
                }
                near[i] = dmin;
                if (best < 0 || dmax < best) best = dmax;
            }
            first_[size_t(c)] = int(entries_.size());
            for (size_t i = 0; i < palette.size(); ++i)
                if (near[i] <= best) entries_.push_back(uint8_t(i));
        }
        first_[kCells] = int(entries_.size());
    }
    QRgb nearest(int r, int g, int b) const {
        const int c = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
        int best = 0, bestDist = 1 << 30;
        for (int k = first_[size_t(c)]; k < first_[size_t(c) + 1]; ++k) {
            const QRgb p = palette_[entries_[size_t(k)]];
            const int dr = r - qRed(p), dg = g - qGreen(p), db = b - qBlue(p);
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDist) {
                bestDist = d;
                best = entries_[size_t(k)];
            }
        }
        return palette_[size_t(best)];
    }

  private:
    const std::vector<QRgb>& palette_;
    std::vector<int> first_;
    std::vector<uint8_t> entries_;
};

}  // namespace

std::vector<QRgb> optimizedPalette(const QImage& image, int colours) {
    std::vector<Cell> hist(kCells);
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            Cell& c = hist[size_t(cellOf(row[x]))];
            ++c.n;
            c.r += qRed(row[x]);
            c.g += qGreen(row[x]);
            c.b += qBlue(row[x]);
        }
    }
    std::vector<Box> boxes(1);
    for (int c = 0; c < kCells; ++c)
        if (hist[size_t(c)].n) boxes[0].cells.push_back(c);
    if (boxes[0].cells.empty()) return {};
    measure(boxes[0], hist);
    // Split the box of the widest spread of colours at its median until there are enough.
    while (int(boxes.size()) < colours) {
        auto it = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            return a.range < b.range || (a.range == b.range && a.n < b.n);
        });
        if (it->range <= 0 || it->cells.size() < 2) break;
        Box& box = *it;
        const int shift = box.channel == 0 ? 10 : box.channel == 1 ? 5 : 0;
        std::sort(box.cells.begin(), box.cells.end(),
                  [shift](int a, int b) { return ((a >> shift) & 31) < ((b >> shift) & 31); });
        long long half = box.n / 2, acc = 0;
        size_t cut = 0;
        while (cut + 1 < box.cells.size() && acc + hist[size_t(box.cells[cut])].n <= half)
            acc += hist[size_t(box.cells[cut++])].n;
        if (cut == 0) cut = 1;
        Box upper;
        upper.cells.assign(box.cells.begin() + std::ptrdiff_t(cut), box.cells.end());
        box.cells.resize(cut);
        measure(box, hist);
        measure(upper, hist);
        boxes.push_back(std::move(upper));
    }
    std::vector<QRgb> palette;
    for (const Box& box : boxes) {
        long long n = 0, r = 0, g = 0, b = 0;
        for (int c : box.cells) {
            n += hist[size_t(c)].n;
            r += hist[size_t(c)].r;
            g += hist[size_t(c)].g;
            b += hist[size_t(c)].b;
        }
        palette.push_back(qRgb(int((r + n / 2) / n), int((g + n / 2) / n), int((b + n / 2) / n)));
    }
    return palette;
}

void ColorRes(Picture& picture, int bits, int paletteChoice, int dither) {
    if (picture.isNull() || !isPictureDepth(bits)) return;
    QImage& image = picture.pixels;
    std::vector<QRgb> palette;
    if (bits == 8) {
        palette = paletteChoice == kOptimizedPalette
                      ? optimizedPalette(image)
                      : std::vector<QRgb>(fixedPalette().begin(), fixedPalette().end());
    }
    if (bits == 8 && palette.empty()) return;
    std::optional<NearestTable> table;
    if (bits == 8) table.emplace(palette);
    auto quantise = [&](int r, int g, int b) -> QRgb {
        if (bits == 16) return depthColor(qRgb(r, g, b), 16);
        if (bits == 8) return table->nearest(r, g, b);
        return qRgb(r, g, b);
    };
    if (bits != 24 && dither == kErrorDiffusion) {
        // Floyd–Steinberg: 7/16 right, 3/16 below left, 5/16 below, 1/16 below right.
        const int w = image.width();
        std::vector<int> cur(size_t(w + 2) * 3, 0), next(size_t(w + 2) * 3, 0);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            std::fill(next.begin(), next.end(), 0);
            for (int x = 0; x < w; ++x) {
                const int want[3] = {
                    std::clamp(qRed(row[x]) + cur[size_t(x + 1) * 3] / 16, 0, 255),
                    std::clamp(qGreen(row[x]) + cur[size_t(x + 1) * 3 + 1] / 16, 0, 255),
                    std::clamp(qBlue(row[x]) + cur[size_t(x + 1) * 3 + 2] / 16, 0, 255)};
                const QRgb got = quantise(want[0], want[1], want[2]);
                row[x] = got | 0xFF000000u;
                const int err[3] = {want[0] - qRed(got), want[1] - qGreen(got),
                                    want[2] - qBlue(got)};
                for (size_t k = 0; k < 3; ++k) {
                    cur[size_t(x + 2) * 3 + k] += err[k] * 7;
                    next[size_t(x) * 3 + k] += err[k] * 3;
                    next[size_t(x + 1) * 3 + k] += err[k] * 5;
                    next[size_t(x + 2) * 3 + k] += err[k];
                }
            }
            std::swap(cur, next);
        }
    } else if (bits != 24) {
        // Drawings hold long runs of one colour: the last answer is kept.
        QRgb last = 0, lastOut = quantise(0, 0, 0);
        forEachPixel(image, [&](QRgb p) {
            p |= 0xFF000000u;
            if (p != last) {
                last = p;
                lastOut = quantise(qRed(p), qGreen(p), qBlue(p));
            }
            return lastOut;
        });
    }
    picture.bits = bits;
    picture.palette =
        paletteChoice == kOptimizedPalette && bits == 8 ? palette : std::vector<QRgb>{};
}

}  // namespace pennwyl
