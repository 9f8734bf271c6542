// Hostile JPEG files for the picture readers: a progressive JPEG as Qt's writer makes it, with
// its last scan repeated as often as asked. The decoder warns of the odd progression and goes
// on, passing over every block of the picture once more for each repeat.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

namespace testing_support {

inline QByteArray progressiveJpeg(QSize size, int extraScans) {
    // A flat picture: its refinement scans hold a few bytes each, as in the files that hold the
    // program for seconds, so that the work lies in the passes over the blocks, not the bytes.
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(200, 220, 240));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.setQuality(90);
    if (!writer.write(image)) return {};
    // Inside a scan's coded bytes 0xFF is always followed by 0 or a restart code, so the last
    // "FF DA" is the last scan's header; its scan runs to the end-of-picture marker.
    const qsizetype last = bytes.lastIndexOf(QByteArray("\xFF\xDA", 2));
    const qsizetype end = bytes.size() - 2;
    if (last < 0 || bytes.mid(end) != QByteArray("\xFF\xD9", 2)) return {};
    const QByteArray scan = bytes.mid(last, end - last);
    QByteArray out = bytes.left(end);
    out.reserve(out.size() + scan.size() * extraScans + 2);
    for (int i = 0; i < extraScans; ++i) out.append(scan);
    out.append("\xFF\xD9", 2);
    return out;
}

// The same bytes with the frame header claiming another size (the scans stay as they are);
// with `fullColour`, every component at full resolution (4:4:4, as the best qualities of some
// encoders write), where the writer halves the colour across and down.
inline QByteArray withFrameSize(QByteArray jpeg, int width, int height, bool fullColour = false) {
    for (qsizetype at = 2; at + 9 < jpeg.size();) {
        const uint8_t marker = uint8_t(jpeg[at + 1]);
        const int length = uint8_t(jpeg[at + 2]) << 8 | uint8_t(jpeg[at + 3]);
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            jpeg[at + 5] = char(height >> 8);
            jpeg[at + 6] = char(height & 0xFF);
            jpeg[at + 7] = char(width >> 8);
            jpeg[at + 8] = char(width & 0xFF);
            const int components = uint8_t(jpeg[at + 9]);
            for (int c = 0; fullColour && c < components && at + 11 + 3 * c < jpeg.size(); ++c)
                jpeg[at + 11 + 3 * c] = char(0x11);
            return jpeg;
        }
        at += 2 + length;
    }
    return {};
}

}  // namespace testing_support
