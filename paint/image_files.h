// Image files: BMP and JPEG read through QImageReader (its allocation limit kept, so a file
// claiming a huge picture is refused), our own BMP writer for exact 8-bit (palette), 16-bit
// (RGB555) and 24-bit files, and JPEG written through QImageWriter. Every call gives an
// imaging error number, 0 for success; a save never destroys the old file before the new one
// is whole.
#pragma once

#include <QByteArray>
#include <functional>
#include <string>
#include <string_view>

#include "paint/picture.h"

namespace pennwyl {

// File format codes of the save call.
constexpr int kFormatBmp = 6;
constexpr int kFormatJpeg = 10;      // JPEG, 24-bit colour
constexpr int kFormatJpegGray = 11;  // JPEG, 8-bit grey

// The JPEG quality factor: 2 (best picture, largest file) to 255 (smallest file).
constexpr int kMinQFactor = 2;
constexpr int kMaxQFactor = 255;
// The libjpeg quality (1 to 100) a quality factor stands for.
int jpegQuality(int qFactor);

// The largest picture the program opens: 384 MiB decoded at four bytes a pixel, about
// 10 000 × 10 000 pixels (an A1 sheet at 300 dots per inch is 9933 × 7016). Pennwyl and its
// benchmarks put it in force as the image reader's allocation limit with usePictureLimit()
// before they read a picture; a header past the limit in force is refused before anything is
// made at its size. The limit bounds the whole decode: a progressive JPEG, whose decoder holds
// the coefficients of the whole picture beside it (two to six bytes a pixel more), opens only
// when both fit.
constexpr int kPictureLimitMiB = 384;
void usePictureLimit();
// Whether a picture of that size lies within the reader's allocation limit in force.
bool pictureWithinLimit(int width, int height);

struct ImageInfo {
    int width = 0, height = 0, bits = 0;
    std::string format;  // "bmp" or "jpeg"
};

// The header of the file: size, depth and format. Only BMP and JPEG files are taken, and only
// those the reader would decode: a size or a decode past the allocation limit gives
// kImgNoMemory, a JPEG whose scans go past the decode's bound (vb::jpegWorkWithinBound)
// kImgBadFormat.
int readImageInfo(const std::string& path, ImageInfo& info);
// Reads the file as a 24-bit picture, whatever depth it holds.
int loadPicture(const std::string& path, Picture& out);
// The same for a part or pattern image, which may also be a PNG file (its transparent pixels
// become white).
int loadPartPicture(const std::string& path, Picture& out);

// The bytes of a Windows bitmap of `image` at 8, 16 or 24 bits per pixel (uncompressed,
// bottom-up rows). At 8 bits the palette is the picture's own colours when there are at most
// 256 of them, else the fixed palette with each pixel at its nearest entry.
QByteArray encodeBmp(const QImage& image, int bits);
// The same bytes handed to `write` piece by piece: the header first, then bands of rows.
void writeBmp(const QImage& image, int bits, const std::function<void(std::string_view)>& write);

// Saves the picture: format kFormatBmp with `bits` 8, 16 or 24 (`qFactor` unused), or
// kFormatJpeg / kFormatJpegGray with the quality factor. A file its user protected from writing
// is not replaced. When the file could not be written, `fileError` (if given) takes why, as the
// file layer's error number (70 a protected file or folder, 61 a full disk …), else 0.
int savePicture(const Picture& picture, const std::string& path, int format, int bits, int qFactor,
                int* fileError = nullptr);

}  // namespace pennwyl
