// Readers for the picture formats a part or colouring pattern may also come in: Windows
// Metafile (drawn through libwmf), GEM Image and Photo CD. Each is a pure function from the
// file's bytes to a 32-bit picture, bounds-checked against the bytes it is given, and gives an
// imaging error number, 0 for success.
#pragma once

#include <QImage>
#include <QtGlobal>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pennwyl {

enum class PartFormat { Metafile, GemImage, PhotoCd };

// The most pixels a reader makes (256 MiB at 32 bits).
constexpr qint64 kMaxDecodedPixels = qint64(64) << 20;
// The largest part or pattern file read; a larger one is refused before it is read.
constexpr qint64 kMaxPartFileBytes = qint64(32) << 20;

// How much of a file's start partFormatOf needs.
constexpr qint64 kPartFormatHeadBytes = 0x808;

// The format that the start of a file shows (a metafile or a Photo CD image pack; the first
// kPartFormatHeadBytes, or the whole file when it is shorter); a GEM Image has no mark of its
// own and is known by its ".img" name. nullopt for any other file.
std::optional<PartFormat> partFormatOf(std::string_view head, std::string_view fileName);

// A metafile has no pixel size of its own: it is drawn at most this large (three million
// pixels, some 1770 × 1770), a picture that takes under half a second to make, so that what is
// drawn on it keeps the whole within the time a metafile may take.
constexpr qint64 kMaxMetafilePixels = qint64(3) << 20;

// A Windows Metafile (placeable or not) drawn at 96 dots per inch on white: the picture covers
// the placeable frame and everything drawn. A picture of more than `maxPixels` (at most
// kMaxMetafilePixels) is drawn smaller, in proportion.
int decodeMetafile(std::string_view bytes, QImage& out, qint64 maxPixels = kMaxMetafilePixels);
// How many pieces (lines, fills, texts, bitmaps, clips) the metafiles drawn so far in this
// process have handed to libwmf's device to draw: the drawing work done, to which a file that
// would cost more than it may adds nothing, being refused before it is drawn.
uint64_t metafilePiecesDrawn();
// How many passes over a metafile's records the metafiles read so far in this process have
// given libwmf to make (its scan, the play priced dry, the play that draws): a file refused by
// the record walk adds none, one refused by the dry play two.
uint64_t metafilePassesBegun();

// A GEM Image (1 to 8 planes, with or without an XIMG palette). A picture of more than
// `maxPixels` is refused with kImgNoMemory.
int decodeGemImage(std::string_view bytes, QImage& out, qint64 maxPixels = kMaxDecodedPixels);

// The base resolutions of a Photo CD image pack, turned upright as the file says.
enum class PhotoCdResolution {
    Base16 = 0,
    Base4 = 1,
    Base = 2
};  // 192 × 128, 384 × 256, 768 × 512
int decodePhotoCd(std::string_view bytes, QImage& out,
                  PhotoCdResolution resolution = PhotoCdResolution::Base);

// The reader of `format`; for a Photo CD image, its base resolution.
int decodePartImage(std::string_view bytes, PartFormat format, QImage& out,
                    qint64 maxPixels = kMaxDecodedPixels);

}  // namespace pennwyl
