// Reading and writing BMP and JPEG files, and reading part and pattern images.
#include "paint/image_files.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>

#include "common/files.h"
#include "common/picture_file.h"
#include "common/vb_error.h"
#include "paint/imaging_errors.h"
#include "paint/part_images.h"

namespace pennwyl {

int jpegQuality(int qFactor) {
    qFactor = std::clamp(qFactor, kMinQFactor, kMaxQFactor);
    return int(std::lround(100.0 - (qFactor - kMinQFactor) * 99.0 / (kMaxQFactor - kMinQFactor)));
}

namespace {

bool acceptedFormat(const QByteArray& f, bool png) {
    return f == "bmp" || f == "jpeg" || f == "jpg" || (png && f == "png");
}

int readerError(const QImageReader& r) {
    switch (r.error()) {
        case QImageReader::FileNotFoundError:
            return kImgFileNotFound;
        case QImageReader::DeviceError:
            return kImgReadError;
        case QImageReader::UnsupportedFormatError:
            return kImgBadFormat;
        case QImageReader::InvalidDataError:
            return kImgBadFormat;
        default:
            return kImgFailure;
    }
}

// Opens the reader on the file; 0 when the file is there and is a BMP or JPEG.
int openReader(const std::string& path, vb::PictureFile& file, bool png = false) {
    if (path.empty()) return kImgBadFileName;
    switch (file.openError()) {
        case 0:
            break;
        case vb::kErrFileNotFound:
        case vb::kErrPathNotFound:
            return kImgFileNotFound;
        case vb::kErrNotRegularFile:
        case vb::kErrPermission:
            return kImgCannotOpen;
        default:
            return kImgReadError;
    }
    QImageReader& r = file.reader();
    QByteArray format = r.format();
    if (format.isEmpty()) return readerError(r) == kImgFailure ? kImgBadFormat : readerError(r);
    if (!acceptedFormat(format, png)) return kImgBadFormat;
    return kImgOk;
}

int bitsOf(QImage::Format f) {
    if (f == QImage::Format_Indexed8 || f == QImage::Format_Grayscale8) return 8;
    if (f == QImage::Format_Mono || f == QImage::Format_MonoLSB) return 1;
    if (f == QImage::Format_RGB555 || f == QImage::Format_RGB16) return 16;
    return 24;
}

void putLE(QByteArray& b, size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[qsizetype(at) + i] = char((v >> (8 * i)) & 0xFF);
}

int saveError(const vb::VbError& e) {
    if (e.number() == vb::kErrPathNotFound || e.number() == vb::kErrBadFileName)
        return kImgBadFileName;
    return kImgWriteError;
}

}  // namespace

void usePictureLimit() {
    QImageReader::setAllocationLimit(kPictureLimitMiB);
}

bool pictureWithinLimit(int width, int height) {
    return width > 0 && height > 0 &&
           qint64(width) * height * 4 <= qint64(QImageReader::allocationLimit()) << 20;
}

int readImageInfo(const std::string& path, ImageInfo& info) {
    vb::PictureFile file(path);
    if (int e = openReader(path, file)) return e;
    QImageReader& r = file.reader();
    QSize size = r.size();
    if (!size.isValid()) return kImgBadFormat;
    // A header the reader would refuse to decode is refused here, before anything is made at
    // its size; so is a JPEG whose scans would hold the program for seconds.
    if (!pictureWithinLimit(size.width(), size.height()) || file.pastAllocationLimit())
        return kImgNoMemory;
    if (file.tooCostly()) return kImgBadFormat;
    info.width = size.width();
    info.height = size.height();
    info.format = r.format() == "bmp" ? "bmp" : "jpeg";
    info.bits = bitsOf(r.imageFormat());
    return kImgOk;
}

namespace {

uint32_t le32(const void* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return qFromLittleEndian(v);
}

// The row conversions between 24-bit file pixels (blue, green, red) and 32-bit ones take four
// pixels at a time, three 4-byte words, so that the compiler can also make them eight at a
// time in vector registers; where the processor has AVX2 that version is taken.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define PIXEL_ROWS [[gnu::target_clones("avx2", "default")]]
#else
#define PIXEL_ROWS
#endif

void putLe32(uchar* p, uint32_t v) {
    v = qToLittleEndian(v);
    std::memcpy(p, &v, 4);
}

// `w` pixels of a file row made opaque 32-bit pixels.
PIXEL_ROWS void expandRow(const uchar* in, QRgb* px, int w) {
    int x = 0;
    for (; x + 4 <= w; x += 4, in += 12) {
        const uint32_t a = le32(in), b = le32(in + 4), c = le32(in + 8);
        px[x] = a | 0xFF000000u;
        px[x + 1] = a >> 24 | b << 8 | 0xFF000000u;
        px[x + 2] = b >> 16 | c << 16 | 0xFF000000u;
        px[x + 3] = c >> 8 | 0xFF000000u;
    }
    for (; x < w; ++x, in += 3) px[x] = qRgb(in[2], in[1], in[0]);
}

// `w` 32-bit pixels as the three bytes of a 24-bit file row each.
PIXEL_ROWS void packRow(const QRgb* px, uchar* out, int w) {
    int x = 0;
    for (; x + 4 <= w; x += 4, out += 12) {
        const uint32_t p0 = px[x], p1 = px[x + 1], p2 = px[x + 2], p3 = px[x + 3];
        putLe32(out, (p0 & 0xFFFFFF) | p1 << 24);
        putLe32(out + 4, (p1 >> 8 & 0xFFFF) | p2 << 16);
        putLe32(out + 8, (p2 >> 16 & 0xFF) | p3 << 8);
    }
    for (; x < w; ++x, out += 3) {
        out[0] = uchar(qBlue(px[x]));
        out[1] = uchar(qGreen(px[x]));
        out[2] = uchar(qRed(px[x]));
    }
}

#undef PIXEL_ROWS

// An uncompressed 24-bit Windows bitmap, the kind the program and most others write, read
// straight into the picture's pixels a band of rows at a time; nothing for any other kind,
// which the image reader takes. The file is known whole (not cut short).
std::optional<int> readPlainBmp(QIODevice& f, Picture& out) {
    if (!f.seek(0)) return std::nullopt;
    const QByteArray h = f.read(54);
    if (h.size() < 54 || !h.startsWith("BM")) return std::nullopt;
    const uint32_t offset = le32(h.constData() + 10), infoSize = le32(h.constData() + 14);
    const qint32 width = qint32(le32(h.constData() + 18)),
                 height = qint32(le32(h.constData() + 22));
    const uint16_t planes = uint16_t(uint8_t(h[26]) | uint8_t(h[27]) << 8);
    const uint16_t bits = uint16_t(uint8_t(h[28]) | uint8_t(h[29]) << 8);
    const uint32_t compression = le32(h.constData() + 30);
    if (infoSize < 40 || infoSize > 124 || planes != 1 || bits != 24 || compression != 0 ||
        width <= 0 || height == 0 || height == std::numeric_limits<qint32>::min() ||
        offset < 14 + infoSize)
        return std::nullopt;
    const int w = width, rows = std::abs(height);
    if (!pictureWithinLimit(w, rows)) return kImgNoMemory;
    const qint64 rowBytes = ((qint64(w) * 24 + 31) / 32) * 4;
    if (f.size() < qint64(offset) + rowBytes * rows) return kImgReadError;
    QImage image = newPixels(w, rows);
    if (image.isNull()) return kImgNoMemory;
    if (!f.seek(offset)) return kImgReadError;
    // Rows run bottom-up unless the height is negative.
    const int band = int(std::max<qint64>(1, (qint64(4) << 20) / rowBytes));
    std::vector<char> buffer(size_t(rowBytes) * size_t(std::min(band, rows)));
    for (int y0 = 0; y0 < rows; y0 += band) {
        const int n = std::min(band, rows - y0);
        const qint64 want = rowBytes * n;
        if (f.read(buffer.data(), want) != want) return kImgReadError;
        for (int i = 0; i < n; ++i) {
            const char* in = buffer.data() + size_t(i) * size_t(rowBytes);
            const int y = height > 0 ? rows - 1 - (y0 + i) : y0 + i;
            expandRow(reinterpret_cast<const uchar*>(in),
                      reinterpret_cast<QRgb*>(image.scanLine(y)), w);
        }
    }
    out.pixels = std::move(image);
    out.bits = 24;
    out.palette.clear();
    return kImgOk;
}

int readPicture(const std::string& path, Picture& out, bool png) {
    vb::PictureFile file(path);
    if (int e = openReader(path, file, png)) return e;
    QImageReader& r = file.reader();
    if (file.cutShort()) return kImgReadError;
    if (file.pastAllocationLimit()) return kImgNoMemory;
    if (file.tooCostly()) return kImgBadFormat;
    if (r.format() == "bmp") {
        const qint64 at = r.device()->pos();
        if (std::optional<int> e = readPlainBmp(*r.device(), out)) return *e;
        r.device()->seek(at);
    }
    QImage image;
    if (!file.decode(image)) {
        // The reader refuses a picture past its allocation limit before it allocates it.
        QSize size = r.size();
        if (size.isValid() && !pictureWithinLimit(size.width(), size.height())) return kImgNoMemory;
        return readerError(r);
    }
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull()) return kImgNoMemory;
    if (image.hasAlphaChannel()) {
        // Transparent parts of a picture are white, the colour the program leaves through.
        rgb.fill(kWhite);
        QPainter p(&rgb);
        p.drawImage(0, 0, image);
    }
    out.pixels = std::move(rgb);
    out.bits = 24;
    out.palette.clear();
    return kImgOk;
}

}  // namespace

int loadPicture(const std::string& path, Picture& out) {
    return readPicture(path, out, false);
}

namespace {

// Reads up to `limit` bytes of a part file (it is known to be there and readable); 0 with the
// bytes. When the whole file is wanted, one larger than the part readers take is refused.
int readPartFile(const std::string& path, qint64 limit, bool whole, QByteArray& bytes) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return kImgCannotOpen;
    if (whole && f.size() > limit) return kImgNoMemory;
    bytes = f.read(limit);
    return f.error() == QFileDevice::NoError ? kImgOk : kImgReadError;
}

}  // namespace

int loadPartPicture(const std::string& path, Picture& out) {
    QFileInfo fi(QString::fromStdString(path));
    if (path.empty()) return kImgBadFileName;
    if (!fi.exists()) return kImgFileNotFound;
    if (!fi.isFile() || !fi.isReadable()) return kImgCannotOpen;
    QByteArray bytes;
    if (int e = readPartFile(path, kPartFormatHeadBytes, false, bytes)) return e;
    std::optional<PartFormat> format =
        partFormatOf(std::string_view(bytes.constData(), size_t(bytes.size())), path);
    // A file named .img is a GEM Image only when it is none of the formats known by content.
    if (!format || *format == PartFormat::GemImage) {
        int e = readPicture(path, out, true);
        if (e != kImgBadFormat || !format) return e;
    }
    if (int e = readPartFile(path, kMaxPartFileBytes, true, bytes)) return e;
    QImage image;
    if (int e = decodePartImage(std::string_view(bytes.constData(), size_t(bytes.size())), *format,
                                image))
        return e;
    out.pixels = std::move(image);
    out.bits = 24;
    out.palette.clear();
    return kImgOk;
}

void writeBmp(const QImage& source, int bits, const std::function<void(std::string_view)>& write) {
    QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    const int rowBytes = ((w * bits + 31) / 32) * 4;

    // The palette of an 8-bit file, and each colour's entry.
    std::vector<QRgb> palette;
    QHash<QRgb, uint8_t> entry;
    if (bits == 8) {
        std::map<QRgb, int> colours;
        for (int y = 0; y < h && colours.size() <= 256; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < w && colours.size() <= 256; ++x) colours[row[x] | 0xFF000000u] = 0;
        }
        if (colours.size() <= 256) {
            for (auto& [c, i] : colours) {
                entry.insert(c, uint8_t(palette.size()));
                palette.push_back(c);
            }
        } else {
            palette.assign(fixedPalette().begin(), fixedPalette().end());
        }
    }
    const size_t paletteBytes = palette.size() * 4;
    const size_t offset = 14 + 40 + paletteBytes;
    const size_t fileSize = offset + size_t(rowBytes) * size_t(h);
    QByteArray b(qsizetype(offset), '\0');
    b[0] = 'B';
    b[1] = 'M';
    putLE(b, 2, uint32_t(fileSize), 4);
    putLE(b, 10, uint32_t(offset), 4);
    putLE(b, 14, 40, 4);
    putLE(b, 18, uint32_t(w), 4);
    putLE(b, 22, uint32_t(h), 4);  // positive: rows run bottom-up
    putLE(b, 26, 1, 2);
    putLE(b, 28, uint32_t(bits), 2);
    putLE(b, 30, 0, 4);  // BI_RGB
    putLE(b, 34, uint32_t(size_t(rowBytes) * size_t(h)), 4);
    putLE(b, 38, 2835, 4);  // 72 dots per inch
    putLE(b, 42, 2835, 4);
    putLE(b, 46, uint32_t(palette.size()), 4);
    putLE(b, 50, 0, 4);
    for (size_t i = 0; i < palette.size(); ++i) {
        size_t at = 54 + i * 4;
        b[qsizetype(at)] = char(qBlue(palette[i]));
        b[qsizetype(at + 1)] = char(qGreen(palette[i]));
        b[qsizetype(at + 2)] = char(qRed(palette[i]));
    }
    write(std::string_view(b.constData(), size_t(b.size())));

    // The rows go out a band at a time through one buffer of about a megabyte, so a large
    // picture is never held a second time in memory.
    const int band = std::max(1, (1 << 20) / std::max(rowBytes, 1));
    std::vector<uint8_t> buffer(size_t(rowBytes) * size_t(std::min(band, std::max(h, 1))), 0);
    for (int y0 = 0; y0 < h; y0 += band) {
        const int rows = std::min(band, h - y0);
        for (int y = y0; y < y0 + rows; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(h - 1 - y));
            uint8_t* out = buffer.data() + size_t(y - y0) * size_t(rowBytes);
            if (bits == 24) {
                packRow(row, out, w);
                std::memset(out + w * 3, 0, size_t(rowBytes - w * 3));
            } else if (bits == 16) {
                for (int x = 0; x < w; ++x) {
                    const QRgb c = row[x];
                    const uint16_t v = uint16_t(((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) |
                                                (qBlue(c) >> 3));
                    out[x * 2] = uint8_t(v & 0xFF);
                    out[x * 2 + 1] = uint8_t(v >> 8);
                }
            } else {
                for (int x = 0; x < w; ++x) {
                    const QRgb c = row[x] | 0xFF000000u;
                    auto it = entry.constFind(c);
                    if (it == entry.constEnd())
                        it = entry.insert(
                            c, uint8_t(std::find(fixedPalette().begin(), fixedPalette().end(),
                                                 depthColor(c, 8)) -
                                       fixedPalette().begin()));
                    out[x] = *it;
                }
            }
        }
        write(std::string_view(reinterpret_cast<const char*>(buffer.data()),
                               size_t(rows) * size_t(rowBytes)));
    }
}

QByteArray encodeBmp(const QImage& source, int bits) {
    QByteArray bytes;
    const qint64 rowBytes = ((qint64(source.width()) * bits + 31) / 32) * 4;
    bytes.reserve(qsizetype(14 + 40 + 1024 + rowBytes * source.height()));
    writeBmp(source, bits,
             [&](std::string_view piece) { bytes.append(piece.data(), qsizetype(piece.size())); });
    return bytes;
}

int savePicture(const Picture& picture, const std::string& path, int format, int bits, int qFactor,
                int* fileError) {
    if (fileError) *fileError = 0;
    if (picture.isNull()) return kImgFailure;
    if (path.empty()) return kImgBadFileName;
    QFileInfo fi(QString::fromStdString(path));
    if (fi.isDir()) return kImgBadFileName;
    // A BMP goes to the file band by band as it is made; a JPEG is made whole first.
    std::function<void(const vb::ContentWriter&)> produce;
    QByteArray jpeg;
    if (format == kFormatBmp) {
        if (!isPictureDepth(bits)) return kImgBadBits;
        produce = [&](const vb::ContentWriter& write) { writeBmp(picture.pixels, bits, write); };
    } else if (format == kFormatJpeg || format == kFormatJpegGray) {
        if (qFactor < kMinQFactor || qFactor > kMaxQFactor) return kImgBadQFactor;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(jpegQuality(qFactor));
        QImage image = format == kFormatJpegGray
                           ? picture.pixels.convertToFormat(QImage::Format_Grayscale8)
                           : picture.pixels.convertToFormat(QImage::Format_RGB888);
        if (!writer.write(image)) return kImgWriteError;
        produce = [&](const vb::ContentWriter& write) {
            write(std::string_view(jpeg.constData(), size_t(jpeg.size())));
        };
    } else {
        return kImgBadFormat;
    }
    try {
        vb::safeSave(path, produce);
    } catch (const vb::VbError& e) {
        if (fileError) *fileError = e.number();
        return saveError(e);
    }
    return kImgOk;
}

}  // namespace pennwyl
