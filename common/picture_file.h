// Picture files for QImageReader, opened through the regular-file check of every other reader:
// a FIFO, a device or a folder in a picture's place is refused at once and never waited on.
#pragma once

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <filesystem>

namespace vb {

class PictureFile {
  public:
    // Opens the file; a refusal is kept in openError(), never thrown.
    explicit PictureFile(const std::filesystem::path& path);
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    // 0 when the file is open; else why it is not, as a VbError number: 53 missing file, 76
    // missing folder, 52 not a regular file (a folder, a FIFO, a device), 70 permission,
    // 57 other failures.
    int openError() const { return openError_; }
    // The reader over the open file (no device when the file was refused).
    QImageReader& reader() { return reader_; }
    // The reader's error; for a file that was refused, the reader's error that tells why.
    QImageReader::ImageReaderError error() const;
    // Whether the open file holds less than its own header claims: an uncompressed BMP fewer
    // bytes than its rows, a PNG a chunk longer than the bytes after it. The reader would make
    // such a picture anyway, at the size the header claims, or allocate the chunk first.
    bool cutShort();
    // The picture, or a null image when the file was refused, is cut short or cannot be read.
    QImage read();

  private:
    QFile file_;
    QImageReader reader_;
    int openError_ = 0;
    bool cutShort_ = false;
};

// The picture of a file, or a null image (see PictureFile).
QImage readPictureFile(const std::filesystem::path& path);

}  // namespace vb
