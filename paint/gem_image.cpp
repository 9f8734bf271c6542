// The GEM Image reader: a header of big-endian words, an optional XIMG palette, and scan lines
// packed plane by plane with solid runs, pattern runs, literal bit strings and vertical
// replication of whole lines.
#include <array>
#include <cmath>
#include <vector>

#include "paint/imaging_errors.h"
#include "paint/part_images.h"

namespace pennwyl {

namespace {

struct GemHeader {
    int headerWords = 0, planes = 0, patternBytes = 0, width = 0, height = 0;
};

int gemWord(std::string_view b, size_t at) {
    return (uint8_t(b[at]) << 8) | uint8_t(b[at + 1]);
}

// The colours without an XIMG palette, by pixel value: white and black for one plane; for two
// to four planes the sixteen standard colours of a colour screen (white, red, green, yellow,
// blue, magenta, cyan, light grey, dark grey, then the dark colours), the highest value
// black; for more planes a grey ramp from white to black.
std::vector<QRgb> gemDefaultPalette(int planes) {
    static constexpr std::array<QRgb, 16> standard = {
        0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF,
        0xFF00FFFF, 0xFFAAAAAA, 0xFF555555, 0xFFAA0000, 0xFF00AA00, 0xFFAAAA00,
        0xFF0000AA, 0xFFAA00AA, 0xFF00AAAA, 0xFF000000};
    const int n = 1 << planes;
    std::vector<QRgb> p(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int v = 255 - (i * 255) / (n - 1);
        p[size_t(i)] = planes > 4 ? qRgb(v, v, v) : standard[size_t(i)];
    }
    p.back() = 0xFF000000;
    return p;
}

// The XIMG palette (RGB in thousandths) when the header holds one for every pixel value.
std::vector<QRgb> gemPalette(std::string_view b, const GemHeader& h) {
    const int n = 1 << h.planes;
    const bool ximg =
        h.headerWords >= 11 + 3 * n && b.substr(16, 4) == "XIMG" && gemWord(b, 20) == 0;
    if (!ximg) return gemDefaultPalette(h.planes);
    std::vector<QRgb> p(static_cast<size_t>(n));
    auto level = [&](size_t at) {
        return int(std::lround(std::min(gemWord(b, at), 1000) * 255.0 / 1000.0));
    };
    for (int i = 0; i < n; ++i) {
        const size_t at = 22 + size_t(i) * 6;
        p[size_t(i)] = qRgb(level(at), level(at + 2), level(at + 4));
    }
    return p;
}

// Decodes every scan line, handing each to `line(bytes, y, count)` with the number of times
// it stands in the picture (vertical replication); 0 when the data fills the picture.
template <typename LineSink>
int gemScanLines(std::string_view b, const GemHeader& h, LineSink&& line) {
    const size_t rowBytes = (size_t(h.width) + 7) / 8;
    const size_t lineBytes = rowBytes * size_t(h.planes);
    std::vector<uint8_t> buf(lineBytes);
    size_t pos = size_t(h.headerWords) * 2;
    auto byteAt = [&](size_t at) { return uint8_t(b[at]); };
    int y = 0;
    while (y < h.height) {
        int count = 1;
        if (pos + 4 <= b.size() && byteAt(pos) == 0 && byteAt(pos + 1) == 0 &&
            byteAt(pos + 2) == 0xFF) {
            count = std::max<int>(1, byteAt(pos + 3));
            pos += 4;
        }
        size_t fill = 0;
        auto put = [&](uint8_t v) {
            if (fill < lineBytes) buf[fill] = v;
            ++fill;
        };
        while (fill < lineBytes) {
            if (pos >= b.size()) return kImgReadError;
            const uint8_t op = byteAt(pos++);
            if (op == 0x00 || op == 0x80) {
                if (pos >= b.size()) return kImgReadError;
                const size_t n = byteAt(pos++);
                if (op == 0x80) {  // literal bytes
                    if (pos + n > b.size()) return kImgReadError;
                    for (size_t i = 0; i < n; ++i) put(byteAt(pos + i));
                    pos += n;
                } else {  // pattern run: the pattern n times
                    // A replication mark inside a line, or a pattern the header gives no size.
                    if (n == 0 || h.patternBytes == 0) return kImgBadFormat;
                    const size_t p = size_t(h.patternBytes);
                    if (pos + p > b.size()) return kImgReadError;
                    for (size_t r = 0; r < n && fill < lineBytes; ++r)
                        for (size_t i = 0; i < p; ++i) put(byteAt(pos + i));
                    pos += p;
                }
            } else {  // solid run of whole bytes, set or clear
                const uint8_t v = (op & 0x80) ? 0xFF : 0x00;
                for (int i = 0; i < (op & 0x7F); ++i) put(v);
            }
        }
        count = std::min(count, h.height - y);
        line(buf.data(), y, count);
        y += count;
    }
    return kImgOk;
}

}  // namespace

int decodeGemImage(std::string_view b, QImage& out, qint64 maxPixels) {
    if (b.size() < 16) return kImgReadError;
    GemHeader h;
    h.headerWords = gemWord(b, 2);
    h.planes = gemWord(b, 4);
    h.patternBytes = gemWord(b, 6);
    h.width = gemWord(b, 12);
    h.height = gemWord(b, 14);
    if (h.headerWords < 8 || h.planes < 1 || h.planes > 8 || h.width == 0 || h.height == 0)
        return kImgBadFormat;
    if (size_t(h.headerWords) * 2 > b.size()) return kImgReadError;
    if (qint64(h.width) * h.height > maxPixels) return kImgNoMemory;
    // The whole stream is checked before the picture is made, so a file that claims a large
    // picture and stops short costs no memory.
    if (int e = gemScanLines(b, h, [](const uint8_t*, int, int) {})) return e;

    QImage image(h.width, h.height, QImage::Format_RGB32);
    if (image.isNull()) return kImgNoMemory;
    const std::vector<QRgb> palette = gemPalette(b, h);
    const size_t rowBytes = (size_t(h.width) + 7) / 8;
    gemScanLines(b, h, [&](const uint8_t* buf, int y, int count) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < h.width; ++x) {
            const size_t byte = size_t(x) >> 3;
            const int bit = 7 - (x & 7);
            int index = 0;
            for (int p = 0; p < h.planes; ++p)
                index |= ((buf[size_t(p) * rowBytes + byte] >> bit) & 1) << p;
            row[x] = palette[size_t(index)];
        }
        for (int i = 1; i < count; ++i)
            std::copy(row, row + h.width, reinterpret_cast<QRgb*>(image.scanLine(y + i)));
    });
    out = std::move(image);
    return kImgOk;
}

}  // namespace pennwyl
