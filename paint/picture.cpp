// Pictures and their colour depths.
#include "paint/picture.h"

#include <QHash>
#include <limits>

#include <sys/mman.h>

namespace pennwyl {

bool isPictureDepth(int bits) {
    return bits == 8 || bits == 16 || bits == 24;
}

namespace {

struct Mapping {
    void* at;
    size_t bytes;
};

// From this size on the pixels are mapped and their pages taken in one call: the kernel then
// gives and clears them in one pass instead of at a fault on every page as the pixels are
// first written. They stay in ordinary pages: huge pages clear faster when the kernel still
// has them at hand, but where it must first get them back (a virtual machine whose host took
// its free memory) each one costs far more, and which a large picture meets cannot be told.
constexpr size_t kTakenAtOnce = size_t(8) << 20;

void unmapPixels(void* info) {
    auto* m = static_cast<Mapping*>(info);
    ::munmap(m->at, m->bytes);
    delete m;
}

}  // namespace

QImage newPixels(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const size_t bytesPerLine = size_t(width) * 4;
    const size_t bytes = bytesPerLine * size_t(height);
    if (bytes < kTakenAtOnce || bytesPerLine > size_t(std::numeric_limits<int>::max()))
        return QImage(width, height, QImage::Format_RGB32);
    void* at = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (at == MAP_FAILED) return {};
    QImage image(static_cast<uchar*>(at), width, height, qsizetype(bytesPerLine),
                 QImage::Format_RGB32, unmapPixels, new Mapping{at, bytes});
    return image;
}

Picture createPicture(int width, int height, int bits) {
    Picture p;
    if (width <= 0 || height <= 0 || !isPictureDepth(bits)) return p;
    p.pixels = newPixels(width, height);
    if (p.pixels.isNull()) return p;
    p.pixels.fill(kWhite);
    p.bits = bits;
    return p;
}

const std::array<QRgb, 256>& fixedPalette() {
    static const std::array<QRgb, 256> palette = [] {
        std::array<QRgb, 256> p{};
        size_t i = 0;
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b) p[i++] = qRgb(r * 51, g * 51, b * 51);
        for (int k = 1; i < p.size(); ++k) {
            int v = (k * 255 + 20) / 41;
            p[i++] = qRgb(v, v, v);
        }
        return p;
    }();
    return palette;
}

namespace {

int expand5(int c) {
    int v = c >> 3;
    return (v << 3) | (v >> 2);
}

}  // namespace

uint8_t nearestIn(const std::vector<QRgb>& pal, QRgb c) {
    int best = 0, bestDist = std::numeric_limits<int>::max();
    for (int i = 0; i < int(pal.size()); ++i) {
        int dr = qRed(c) - qRed(pal[size_t(i)]), dg = qGreen(c) - qGreen(pal[size_t(i)]),
            db = qBlue(c) - qBlue(pal[size_t(i)]);
        int d = dr * dr + dg * dg + db * db;
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return uint8_t(best);
}

namespace {

uint8_t nearestEntry(QRgb c) {
    static const std::vector<QRgb> pal(fixedPalette().begin(), fixedPalette().end());
    return nearestIn(pal, c);
}

}  // namespace

QRgb depthColor(QRgb c, int bits) {
    c |= 0xFF000000u;
    if (bits == 16) return qRgb(expand5(qRed(c)), expand5(qGreen(c)), expand5(qBlue(c)));
    if (bits == 8) return fixedPalette()[nearestEntry(c)];
    return c;
}

void conformToDepth(Picture& picture, QRect area) {
    if (picture.isNull() || picture.bits == 24) return;
    area = area.isEmpty() ? picture.rect() : area.intersected(picture.rect());
    // Pictures hold few colours: each one is looked up once.
    QHash<QRgb, QRgb> seen;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.pixels.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            QRgb c = row[x] | 0xFF000000u;
            auto it = seen.constFind(c);
            if (it == seen.constEnd())
                it = seen.insert(c, picture.bits == 8 && !picture.palette.empty()
                                        ? picture.palette[nearestIn(picture.palette, c)]
                                        : depthColor(c, picture.bits));
            row[x] = *it;
        }
    }
}

}  // namespace pennwyl
