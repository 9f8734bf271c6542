// Picture files opened through the regular-file check.
#include "common/picture_file.h"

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

QImageReader::ImageReaderError PictureFile::error() const {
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
    return reader_.read();
}

QImage readPictureFile(const std::filesystem::path& path) {
    PictureFile f(path);
    return f.read();
}

}  // namespace vb
