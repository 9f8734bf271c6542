// libFuzzer target: any byte string as a part or pattern file. The first byte picks the reader
// (0 Windows Metafile, 1 GEM Image, 2 to 4 Photo CD at its three base resolutions), the rest
// is the file. A metafile is drawn as large as the program draws one, so that its text and
// pens are as large and costly as they can be there; the run's per-input time limit then
// finds a file that would keep the program busy.
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "paint/part_images.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
    constexpr qint64 kFuzzPixels = qint64(1) << 16;
    QImage out;
    switch (data[0] % 5) {
        case 0:
            pennwyl::decodeMetafile(file, out);
            break;
        case 1:
            pennwyl::decodeGemImage(file, out, kFuzzPixels);
            break;
        default:
            pennwyl::decodePhotoCd(file, out, pennwyl::PhotoCdResolution(data[0] % 5 - 2));
            break;
    }
    return 0;
}
