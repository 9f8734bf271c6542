// Which of the part readers a file is for, and the one call that runs it.
#include "paint/part_images.h"

#include <QString>
#include <algorithm>

#include "paint/imaging_errors.h"

namespace pennwyl {

std::optional<PartFormat> partFormatOf(std::string_view head, std::string_view fileName) {
    auto le16 = [&](size_t at) { return uint8_t(head[at]) | (uint8_t(head[at + 1]) << 8); };
    if (head.size() >= 4 && head.substr(0, 4) == "\xD7\xCD\xC6\x9A") return PartFormat::Metafile;
    // A metafile without the placeable header: memory or disk type, nine header words and
    // the version of Windows 2 or 3.
    if (head.size() >= 18 && (le16(0) == 1 || le16(0) == 2) && le16(2) == 9 &&
        (le16(4) == 0x100 || le16(4) == 0x300))
        return PartFormat::Metafile;
    if (head.size() >= 0x807 && head.substr(0x800, 7) == "PCD_IPI") return PartFormat::PhotoCd;
    if (QString::fromUtf8(fileName.data(), qsizetype(fileName.size()))
            .endsWith(QStringLiteral(".img"), Qt::CaseInsensitive))
        return PartFormat::GemImage;
    return std::nullopt;
}

int decodePartImage(std::string_view bytes, PartFormat format, QImage& out, qint64 maxPixels) {
    switch (format) {
        case PartFormat::Metafile:
            return decodeMetafile(bytes, out, maxPixels);
        case PartFormat::GemImage:
            return decodeGemImage(bytes, out, maxPixels);
        case PartFormat::PhotoCd:
            return decodePhotoCd(bytes, out);
    }
    return kImgBadFormat;
}

}  // namespace pennwyl
