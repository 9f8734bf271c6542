// Picture files opened through the regular-file check.
#include "common/picture_file.h"

#include <cstdint>
#include <cstdlib>
#include <system_error>

#include <unistd.h>

#include "common/files.h"
#include "common/vb_error.h"

namespace vb {

PictureFile::PictureFile(const std::filesystem::path& path) {
    try {
        const int fd = openRegularDescriptor(path);
        if (!file_.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            openError_ = kErrDeviceIO;
            return;
        }
        reader_.setDevice(&file_);
    } catch (const VbError& e) {
        openError_ = e.number();
        std::error_code ec;
        // A folder is no file to open, as a FIFO is not.
        if (openError_ == kErrFileNotFound && std::filesystem::is_directory(path, ec))
            openError_ = kErrBadFileName;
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

}  // namespace

bool PictureFile::cutShort() {
    if (openError_ != 0) return false;
    QIODevice& f = file_;
    const qint64 at = f.pos();
    bool shortFile = false;
    if (f.seek(0)) {
        const QByteArray magic = f.read(8);
        if (magic.startsWith("BM") && f.seek(0))
            shortFile = bmpIsShort(f);
        else if (magic == QByteArray("\x89PNG\r\n\x1a\n", 8))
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
    cutShort_ = cutShort();
    if (cutShort_) return {};
    return reader_.read();
}

QImage readPictureFile(const std::filesystem::path& path) {
    PictureFile f(path);
    return f.read();
}

}  // namespace vb
