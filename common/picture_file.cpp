// Picture files opened through the regular-file check.
#include "common/picture_file.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <unistd.h>

#include "common/files.h"
#include "common/vb_error.h"

namespace vb {

QByteArray pictureKind(const QByteArray& head) {
    if (head.startsWith("BM")) return "bmp";
    if (head.startsWith("\xFF\xD8")) return "jpeg";
    if (head.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8))) return "png";
    return {};
}

PictureFile::PictureFile(const std::filesystem::path& path) {
    try {
        const int fd = openRegularDescriptor(path);
        if (!file_.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            openError_ = kErrDeviceIO;
            return;
        }
        reader_.setDevice(&file_);
        // A BMP, a JPEG or a PNG goes straight to the reader's handler of its kind instead of
        // having every image plugin installed loaded, with the libraries each needs, to be
        // asked whether the file is its own; any other file is left to that check, whatever its
        // name says.
        if (const QByteArray kind = pictureKind(file_.peek(8)); !kind.isEmpty()) {
            reader_.setAutoDetectImageFormat(false);
            reader_.setFormat(kind);
        } else {
            reader_.setDecideFormatFromContent(true);
        }
    } catch (const VbError& e) {
        openError_ = e.number();
    }
}

namespace {

uint32_t littleEndian(const QByteArray& h, int at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | uint8_t(h[at + i]);
    return v;
}

// An uncompressed BMP must hold all the rows its header claims; the reader would show the
// missing part as black and the file would pass for whole.
bool bmpIsShort(QIODevice& f) {
    const QByteArray h = f.read(54);
    if (h.size() < 54) return true;
    const uint32_t offset = littleEndian(h, 10, 4), compression = littleEndian(h, 30, 4),
                   bits = littleEndian(h, 28, 2);
    if (littleEndian(h, 14, 4) < 40 || (compression != 0 && compression != 3)) return false;
    const qint64 width = qint32(littleEndian(h, 18, 4)),
                 height = std::abs(qint64(qint32(littleEndian(h, 22, 4))));
    const qint64 rowBytes = ((width * bits + 31) / 32) * 4;
    // Rows of a header's largest sizes would overflow their product: divide what is there.
    if (f.size() < qint64(offset)) return true;
    return rowBytes > 0 && (f.size() - qint64(offset)) / rowBytes < height;
}

// Every chunk of a PNG up to its end chunk must fit in the file; the reader allocates a chunk
// of the length it claims before it reads it.
bool pngIsShort(QIODevice& f) {
    qint64 at = 8;
    for (;;) {
        if (!f.seek(at)) return true;
        const QByteArray h = f.read(8);
        if (h.size() < 8) return false;  // no end chunk: the reader tells of it
        const uint32_t length = (uint32_t(uint8_t(h[0])) << 24) | (uint32_t(uint8_t(h[1])) << 16) |
                                (uint32_t(uint8_t(h[2])) << 8) | uint8_t(h[3]);
        if (qint64(length) > f.size() - at - 12) return true;
        if (h.mid(4, 4) == "IEND") return false;
        at += 12 + qint64(length);
    }
}

// Reads a device a block at a time, byte by byte, for walking a JPEG's markers.
class ByteWalk {
  public:
    explicit ByteWalk(QIODevice& d) : d_(d) {}
    // The next byte, or -1 at the end.
    int next() {
        if (at_ == buffer_.size() && !fill()) return -1;
        return uint8_t(buffer_[at_++]);
    }
    bool skip(int64_t n) {
        while (n > 0) {
            if (at_ == buffer_.size() && !fill()) return false;
            const int64_t step = std::min<int64_t>(n, buffer_.size() - at_);
            at_ += step;
            n -= step;
        }
        return true;
    }
    // Passes over entropy-coded bytes up to the next 0xFF, which is left unread.
    bool toNextFF() {
        for (;;) {
            if (at_ == buffer_.size() && !fill()) return false;
            const void* ff =
                std::memchr(buffer_.constData() + at_, 0xFF, size_t(buffer_.size() - at_));
            if (ff) {
                at_ = static_cast<const char*>(ff) - buffer_.constData();
                return true;
            }
            at_ = buffer_.size();
        }
    }

  private:
    bool fill() {
        buffer_ = d_.read(1 << 16);
        at_ = 0;
        return !buffer_.isEmpty();
    }
    QIODevice& d_;
    QByteArray buffer_;
    qsizetype at_ = 0;
};

struct JpegComponent {
    int id = 0, h = 1, v = 1;
};

int64_t ceilDiv(int64_t a, int64_t b) {
    return (a + b - 1) / b;
}

}  // namespace

std::optional<JpegScanWork> jpegScanWork(QIODevice& device) {
    const qint64 start = device.pos();
    ByteWalk in(device);
    JpegScanWork work;
    bool framed = false;
    // Walks the markers into `work`; it stops where the bytes can no longer be followed, and
    // what it found up to there stands.
    auto walk = [&] {
        if (in.next() != 0xFF || in.next() != 0xD8) return;
        std::vector<JpegComponent> components;
        int64_t width = 0, height = 0;
        int hMax = 1, vMax = 1;
        bool progressive = false;
        auto blocksOf = [&](const JpegComponent& c) {
            return ceilDiv(ceilDiv(width * c.h, hMax), 8) * ceilDiv(ceilDiv(height * c.v, vMax), 8);
        };
        // The coefficients of the whole picture, which the decoder holds when the picture comes
        // in more than one scan: each component's blocks, rounded up to whole units of its
        // sampling, at 64 values of two bytes.
        auto holdAllCoefficients = [&] {
            for (const JpegComponent& c : components)
                work.coefficientBytes +=
                    ceilDiv(ceilDiv(ceilDiv(width * c.h, hMax), 8), c.h) * c.h *
                    ceilDiv(ceilDiv(ceilDiv(height * c.v, vMax), 8), c.v) * c.v * 128;
        };
        int pending = -1;  // a marker met at the end of a scan's bytes
        for (;;) {
            int marker = pending;
            pending = -1;
            if (marker < 0) {
                if (in.next() != 0xFF) return;
                do marker = in.next();
                while (marker == 0xFF);
            }
            if (marker < 0) return;
            if (marker == 0xD9) return;  // the end of the picture
            if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;
            const int hi = in.next(), lo = in.next();
            if (lo < 0) return;
            const int length = (hi << 8 | lo) - 2;
            if (length < 0) return;
            const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
                               marker != 0xC8 && marker != 0xCC;
            if (frame) {
                if (!components.empty() || length < 6) return;
                std::vector<int> f(static_cast<size_t>(length));
                for (int& v : f)
                    if ((v = in.next()) < 0) return;
                height = f[1] << 8 | f[2];
                width = f[3] << 8 | f[4];
                const int n = f[5];
                if (n < 1 || length < 6 + 3 * n) return;
                for (int i = 0; i < n; ++i) {
                    JpegComponent c{f[size_t(6 + 3 * i)], std::max(1, f[size_t(7 + 3 * i)] >> 4),
                                    std::max(1, f[size_t(7 + 3 * i)] & 15)};
                    hMax = std::max(hMax, c.h);
                    vMax = std::max(vMax, c.v);
                    components.push_back(c);
                }
                for (const JpegComponent& c : components) work.pictureBlocks += blocksOf(c);
                work.width = int(width);
                work.height = int(height);
                framed = true;
                progressive = (marker & 3) == 2;  // a progressive frame of either coding
                if (progressive) holdAllCoefficients();
                continue;
            }
            if (marker != 0xDA) {
                if (!in.skip(length)) return;
                continue;
            }
            // A scan: its components' blocks, then its entropy-coded bytes up to the next marker.
            if (components.empty() || length < 1) return;
            std::vector<int> h(static_cast<size_t>(length));
            for (int& v : h)
                if ((v = in.next()) < 0) return;
            const int n = h[0];
            if (n < 1 || length < 1 + 2 * n) return;
            // A sequential picture whose first scan leaves out a component comes in several.
            if (work.scans == 0 && !progressive && size_t(n) < components.size())
                holdAllCoefficients();
            ++work.scans;
            if (n == 1) {
                auto c = std::find_if(components.begin(), components.end(),
                                      [&](const JpegComponent& k) { return k.id == h[1]; });
                work.blockVisits += c == components.end() ? work.pictureBlocks : blocksOf(*c);
            } else {
                int64_t perMcu = 0;
                for (int i = 0; i < n; ++i) {
                    auto c = std::find_if(
                        components.begin(), components.end(),
                        [&](const JpegComponent& k) { return k.id == h[size_t(1 + 2 * i)]; });
                    perMcu += c == components.end() ? hMax * vMax : c->h * c->v;
                }
                work.blockVisits += ceilDiv(width, 8 * hMax) * ceilDiv(height, 8 * vMax) * perMcu;
            }
            // Not one more scan than the bound is needed to refuse the file.
            if (!jpegWorkWithinBound(work)) return;
            while (pending < 0) {
                if (!in.toNextFF()) return;  // cut short: the decoder says so
                in.next();
                int m;
                do m = in.next();
                while (m == 0xFF);
                if (m < 0) return;
                if (m != 0 && (m < 0xD0 || m > 0xD7)) pending = m;
            }
        }
    };
    walk();
    device.seek(start);
    if (!framed) return std::nullopt;
    return work;
}

int64_t jpegDecodeBytes(const JpegScanWork& work) {
    return int64_t(work.width) * work.height * 4 + work.coefficientBytes;
}

bool jpegWorkWithinBound(const JpegScanWork& work) {
    return work.scans <= kMaxJpegScans &&
           work.blockVisits <= int64_t(kMaxJpegPasses) * std::max<int64_t>(work.pictureBlocks, 1);
}

const std::optional<JpegScanWork>& PictureFile::jpegWork() {
    if (!jpegWork_) {
        jpegWork_.emplace();
        QIODevice& f = file_;
        const qint64 at = f.pos();
        if (openError_ == 0 && f.seek(0)) *jpegWork_ = jpegScanWork(f);
        f.seek(at);
    }
    return *jpegWork_;
}

bool PictureFile::tooCostly() {
    const std::optional<JpegScanWork>& work = jpegWork();
    return work && !jpegWorkWithinBound(*work);
}

bool PictureFile::pastAllocationLimit() {
    const int limitMiB = QImageReader::allocationLimit();
    const std::optional<JpegScanWork>& work = jpegWork();
    return limitMiB > 0 && work && jpegDecodeBytes(*work) > int64_t(limitMiB) << 20;
}

bool PictureFile::cutShort() {
    if (openError_ != 0) return false;
    QIODevice& f = file_;
    const qint64 at = f.pos();
    bool shortFile = false;
    if (f.seek(0)) {
        const QByteArray kind = pictureKind(f.read(8));
        if (kind == "bmp" && f.seek(0))
            shortFile = bmpIsShort(f);
        else if (kind == "png")
            shortFile = pngIsShort(f);
    }
    f.seek(at);
    return shortFile;
}

QImageReader::ImageReaderError PictureFile::error() const {
    if (cutShort_) return QImageReader::InvalidDataError;
    switch (openError_) {
        case 0:
            return reader_.error();
        case kErrFileNotFound:
        case kErrPathNotFound:
            return QImageReader::FileNotFoundError;
        default:
            return QImageReader::DeviceError;
    }
}

QImage PictureFile::read() {
    if (openError_ != 0) return {};
    cutShort_ = cutShort() || tooCostly() || pastAllocationLimit();
    QImage image;
    if (!cutShort_) decode(image);
    return image;
}

namespace {

std::atomic<uint64_t> decodesBegun{0};

}  // namespace

bool PictureFile::decode(QImage& image) {
    ++decodesBegun;
    return reader_.read(&image);
}

uint64_t pictureDecodesBegun() {
    return decodesBegun.load();
}

QImage readPictureFile(const std::filesystem::path& path) {
    PictureFile f(path);
    return f.read();
}

}  // namespace vb
