// The Photo CD reader for the three base resolutions of an image pack: each is stored
// uncompressed at a fixed offset as pairs of luma rows followed by one row of each chroma
// channel at half the width (PhotoYCC, 4:2:0), and the pack's header says how the picture is
// turned.
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "paint/imaging_errors.h"
#include "paint/part_images.h"

namespace pennwyl {

namespace {

constexpr size_t kPcdMarkAt = 0x800;
constexpr size_t kPcdTurnAt = 0xE02;

struct PcdLayer {
    size_t offset;
    int width, height;
};

constexpr PcdLayer kPcdLayers[] = {{0x2000, 192, 128}, {0xB800, 384, 256}, {0x30000, 768, 512}};

int pcdChannel(double v) {
    return std::clamp(int(std::lround(v)), 0, 255);
}

// PhotoYCC to RGB: luma and the two chroma channels around their stored zero points.
QRgb pcdColour(uint8_t y, uint8_t c1, uint8_t c2) {
    const double l = 1.3584 * y;
    const double b = 2.2179 * (c1 - 156);
    const double r = 1.8215 * (c2 - 137);
    return qRgb(pcdChannel(l + r), pcdChannel(l - 0.194 * b - 0.509 * r), pcdChannel(l + b));
}

}  // namespace

int decodePhotoCd(std::string_view b, QImage& out, PhotoCdResolution resolution) {
    if (b.size() < kPcdMarkAt + 7 || b.substr(kPcdMarkAt, 7) != "PCD_IPI") return kImgBadFormat;
    const PcdLayer& layer = kPcdLayers[int(resolution)];
    const size_t w = size_t(layer.width);
    if (b.size() < layer.offset + w * size_t(layer.height) * 3 / 2 || b.size() <= kPcdTurnAt)
        return kImgReadError;
    QImage image(layer.width, layer.height, QImage::Format_RGB32);
    if (image.isNull()) return kImgNoMemory;
    const auto* data = reinterpret_cast<const uint8_t*>(b.data()) + layer.offset;
    for (int pair = 0; pair < layer.height / 2; ++pair) {
        const uint8_t* rows = data + size_t(pair) * w * 3;
        const uint8_t* c1 = rows + 2 * w;
        const uint8_t* c2 = c1 + w / 2;
        for (int k = 0; k < 2; ++k) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(pair * 2 + k));
            const uint8_t* luma = rows + size_t(k) * w;
            for (size_t x = 0; x < w; ++x) row[x] = pcdColour(luma[x], c1[x / 2], c2[x / 2]);
        }
    }
    // 1: the picture lies turned a quarter clockwise, 2: upside down, 3: a quarter the other way.
    static constexpr int kUpright[] = {0, -90, 180, 90};
    if (int turn = kUpright[uint8_t(b[kPcdTurnAt]) & 3])
        image = image.transformed(QTransform().rotate(turn)).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) return kImgNoMemory;
    out = std::move(image);
    return kImgOk;
}

}  // namespace pennwyl
