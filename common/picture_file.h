// Picture files for QImageReader, opened through the regular-file check of every other reader:
// a FIFO, a device or a folder in a picture's place is refused at once and never waited on; a
// file cut short, a JPEG whose scans would hold the decoder for seconds, or one whose decode
// would take more memory than the reader's allocation limit, is refused before it is decoded.
#pragma once

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <cstdint>
#include <filesystem>
#include <optional>

class QIODevice;

namespace vb {

// What decoding a JPEG costs, read from its markers alone: the scans of the frame and the 8 × 8
// blocks they visit together, against the blocks of the picture itself. A progressive file may
// spread its picture over any number of scans, and the decoder passes over every block of a
// scan's components for each of them, however little the scan holds.
struct JpegScanWork {
    int scans = 0;
    int64_t blockVisits = 0;
    int64_t pictureBlocks = 0;
    // The frame's size, and the memory the decoder holds for the whole picture beside the
    // picture it makes: the coefficients of every block when the picture comes in more than
    // one scan (a progressive file, or one whose first scan leaves out a component), else 0.
    int width = 0, height = 0;
    int64_t coefficientBytes = 0;
};
// The work of the JPEG on `device` from its current position (which is kept), as far as the
// walk can follow the bytes; nothing when they hold no JPEG frame (the decoder then says what
// is wrong).
std::optional<JpegScanWork> jpegScanWork(QIODevice& device);
// The memory a decode of that JPEG takes: the picture at four bytes a pixel and the decoder's
// coefficients.
int64_t jpegDecodeBytes(const JpegScanWork& work);
// The bound on that work: at most kMaxJpegScans scans, visiting at most kMaxJpegPasses times
// the picture's blocks. A progressive file of any encoder takes about ten scans and five to
// eight passes; the decode of a file at the bound takes about as long as that of a picture
// twice its size.
constexpr int kMaxJpegScans = 100;
constexpr int kMaxJpegPasses = 10;
bool jpegWorkWithinBound(const JpegScanWork& work);

// The kind a picture file's first bytes say it is: "bmp", "jpeg" or "png", by their
// signatures; empty for any other.
QByteArray pictureKind(const QByteArray& head);

// The reader is told the kind of a BMP, JPEG or PNG by pictureKind; any other file's kind it
// finds by its content, never by its name.
class PictureFile {
  public:
    // Opens the file; a refusal is kept in openError(), never thrown.
    explicit PictureFile(const std::filesystem::path& path);
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    // 0 when the file is open; else why it is not, as a VbError number: 53 missing file, 76
    // missing folder, kErrNotRegularFile (a folder, a FIFO, a device), 70 permission, 57 other
    // failures.
    int openError() const { return openError_; }
    // The reader over the open file (no device when the file was refused).
    QImageReader& reader() { return reader_; }
    // The reader's error; for a file that was refused, the reader's error that tells why.
    QImageReader::ImageReaderError error() const;
    // Whether the open file holds less than its own header claims: an uncompressed BMP fewer
    // bytes than its rows, a PNG a chunk longer than the bytes after it. The reader would make
    // such a picture anyway, at the size the header claims, or allocate the chunk first.
    bool cutShort();
    // Whether the open file is a JPEG whose decode would go past jpegWorkWithinBound.
    bool tooCostly();
    // Whether the open file is a JPEG whose decode would take more memory than the picture
    // reader's allocation limit in force allows (the reader itself bounds only the picture it
    // makes, not the decoder's own memory beside it).
    bool pastAllocationLimit();
    // The picture, or a null image when the file was refused, is cut short or cannot be read.
    QImage read();
    // Decodes the open file into `image` through the reader, with none of read()'s checks (a
    // caller that made them itself); false when the reader fails.
    bool decode(QImage& image);

  private:
    // The walk of the open file as a JPEG, made once.
    const std::optional<JpegScanWork>& jpegWork();

    QFile file_;
    QImageReader reader_;
    int openError_ = 0;
    bool cutShort_ = false;
    std::optional<std::optional<JpegScanWork>> jpegWork_;
};

// How many decodes PictureFile has begun in this process: a file refused before it is decoded
// adds none.
uint64_t pictureDecodesBegun();

// The picture of a file, or a null image (see PictureFile).
QImage readPictureFile(const std::filesystem::path& path);

}  // namespace vb
