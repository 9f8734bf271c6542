// The Windows Metafile reader: the file's header and record chain are checked here, and a
// copy of the whole records goes to libwmf, which draws it through its GD device into a PNG
// held in memory (a GD image handed out by the library could not be freed outside it). What
// the drawing costs, making the PNG included, is priced as it goes (metafile_work.h); a file
// that costs more is refused.
#include <QByteArray>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "paint/imaging_errors.h"
#include "paint/metafile_work.h"
#include "paint/part_images.h"

namespace pennwyl {

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableBytes = 22;
constexpr size_t kMetaHeaderBytes = 18;
constexpr double kScreenDpi = 96.0;
constexpr double kPointsPerInch = 72.0;  // libwmf's device unit

uint32_t wmfLe(std::string_view b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | uint8_t(b[at + size_t(i)]);
    return v;
}

void wmfPutLe(std::string& b, size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

struct MetafileFrame {
    bool placeable = false;
    double width = 0, height = 0;  // in points
};

// Where the device-independent bitmap starts in the parameters of a record that carries one;
// -1 for a record without a bitmap.
int dibOffset(uint32_t function, size_t paramBytes) {
    switch (function) {
        case 0x0F43:  // StretchDIB
            return 22;
        case 0x0B41:  // DIBStretchBlt (without a bitmap its parameters are 22 bytes)
            return paramBytes == 22 ? -1 : 20;
        case 0x0940:  // DIBBitBlt (without a bitmap, 18 bytes)
            return paramBytes == 18 ? -1 : 16;
        case 0x0D33:  // SetDIBitsToDevice
            return 18;
        case 0x0142:  // DIBCreatePatternBrush
            return 4;
        default:
            return -1;
    }
}

// The pixels of a bitmap libwmf can decode safely: a core or info header that fits, one plane,
// a depth and compression of the format, at most `maxPixels` pixels, and for an uncompressed
// bitmap its colour table and every row inside the record; -1 for any other bitmap.
qint64 dibPixels(std::string_view dib, qint64 maxPixels) {
    if (dib.size() < 12) return -1;
    const uint32_t headerBytes = wmfLe(dib, 0, 4);
    qint64 width, height;
    uint32_t planes, bits, compression = 0, colours = 0, entryBytes = 4;
    if (headerBytes == 12) {
        width = wmfLe(dib, 4, 2);
        height = wmfLe(dib, 6, 2);
        planes = wmfLe(dib, 8, 2);
        bits = wmfLe(dib, 10, 2);
        entryBytes = 3;
    } else if (headerBytes >= 40 && headerBytes <= dib.size()) {
        width = int32_t(wmfLe(dib, 4, 4));
        height = std::abs(qint64(int32_t(wmfLe(dib, 8, 4))));
        planes = wmfLe(dib, 12, 2);
        bits = wmfLe(dib, 14, 2);
        compression = wmfLe(dib, 16, 4);
        colours = wmfLe(dib, 32, 4);
    } else {
        return -1;
    }
    const bool depth =
        bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    const bool packing = compression == 0 || (compression == 1 && bits == 8) ||
                         (compression == 2 && bits == 4) ||
                         (compression == 3 && (bits == 16 || bits == 32));
    if (planes != 1 || !depth || !packing || width <= 0 || height <= 0 ||
        width * height > maxPixels)
        return -1;
    if (bits <= 8 && (colours == 0 || colours > (1u << bits))) colours = 1u << bits;
    if (bits > 8) colours = 0;
    const qint64 masks = compression == 3 && headerBytes == 40 ? 12 : 0;
    const qint64 table = qint64(headerBytes) + masks + qint64(colours) * entryBytes;
    const qint64 rows =
        compression == 1 || compression == 2 ? 0 : (width * bits + 31) / 32 * 4 * height;
    return table + rows <= qint64(dib.size()) ? width * height : -1;
}

// The pixels of the bitmap a record carries: 0 for a record without one, -1 for one that libwmf
// could not decode safely.
qint64 bitmapPixels(uint32_t function, std::string_view params, qint64 maxPixels) {
    const int dib = dibOffset(function, params.size());
    if (dib < 0) return 0;
    if (size_t(dib) > params.size()) return -1;
    return dibPixels(params.substr(size_t(dib)), maxPixels);
}

// Where the destination rectangle (height, width, top, left, one 16-bit value each) lies in
// the parameters of a bitmap record that stretches or copies to one; -1 for other records.
int destinationOffset(uint32_t function, size_t paramBytes) {
    if (dibOffset(function, paramBytes) < 0) return -1;
    switch (function) {
        case 0x0F43:
            return 14;
        case 0x0B41:
            return 12;
        case 0x0940:
            return 8;
        default:
            return -1;
    }
}

// libwmf places a bitmap whose destination has a negative (mirroring) extent beside its
// rectangle, and one with both extents negative takes it a long time per pixel of the
// picture: each such bitmap is drawn unmirrored in its rectangle instead.
void unmirrorDestination(std::string& out, size_t params) {
    for (size_t extent : {size_t(0), size_t(2)}) {
        const int size = int16_t(wmfLe(out, params + extent, 2));
        const int origin = int16_t(wmfLe(out, params + extent + 4, 2));
        if (size >= 0) continue;
        wmfPutLe(out, params + extent, uint32_t(std::min(-size, 32767)), 2);
        wmfPutLe(out, params + extent + 4, uint32_t(std::max(origin + size, -32768)), 2);
    }
}

// The metafile as libwmf gets it: the headers, then every record that lies whole inside the
// file up to the end record (each bitmap in them plausible and drawn unmirrored), and an end
// record; the header's file and largest-record sizes are made to match, so the library never
// sizes anything from a value that the bytes do not bear out. `work` is what the records cost
// whatever size they are drawn at; a file whose records cost more than a metafile may is
// refused.
int checkedMetafile(std::string_view in, qint64 maxPixels, std::string& out, MetafileFrame& frame,
                    double& work) {
    size_t at = 0;
    if (in.size() >= 4 && wmfLe(in, 0, 4) == kPlaceableKey) {
        if (in.size() < kPlaceableBytes) return kImgReadError;
        const int left = int16_t(wmfLe(in, 6, 2)), top = int16_t(wmfLe(in, 8, 2));
        const int right = int16_t(wmfLe(in, 10, 2)), bottom = int16_t(wmfLe(in, 12, 2));
        const int inch = int(wmfLe(in, 14, 2));
        if (inch == 0) return kImgBadFormat;
        frame.placeable = true;
        frame.width = std::abs(right - left) * kPointsPerInch / inch;
        frame.height = std::abs(bottom - top) * kPointsPerInch / inch;
        out.assign(in.substr(0, kPlaceableBytes));
        uint32_t sum = 0;
        for (size_t i = 0; i < 10; ++i) sum ^= wmfLe(out, i * 2, 2);
        wmfPutLe(out, 20, sum, 2);
        at = kPlaceableBytes;
    }
    if (in.size() < at + kMetaHeaderBytes) return kImgReadError;
    const uint32_t type = wmfLe(in, at, 2), headerWords = wmfLe(in, at + 2, 2);
    const uint32_t version = wmfLe(in, at + 4, 2);
    if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x100 && version != 0x300))
        return kImgBadFormat;
    const size_t header = out.size();
    out.append(in.substr(at, kMetaHeaderBytes));
    at += kMetaHeaderBytes;
    uint32_t largest = 3;
    DcStackWork stack;
    while (at < in.size()) {
        if (in.size() - at < 6) return kImgReadError;
        const uint32_t words = wmfLe(in, at, 4);
        if (words < 3 || words > (in.size() - at) / 2) return kImgReadError;
        const uint32_t function = wmfLe(in, at + 4, 2);
        if (function == 0) break;  // the end record
        const std::string_view params = in.substr(at + 6, size_t(words) * 2 - 6);
        const qint64 pixels = bitmapPixels(function, params, maxPixels);
        if (pixels < 0) return kImgBadFormat;
        work += recordWork(function, params, double(pixels)) + stack.record(function, params);
        if (work * kPlayerPasses / kPlayerPassesPriced > kDrawingWorkNs) return kImgBadFormat;
        out.append(in.substr(at, size_t(words) * 2));
        if (int d = destinationOffset(function, params.size()); d >= 0)
            unmirrorDestination(out, out.size() - params.size() + size_t(d));
        largest = std::max(largest, words);
        at += size_t(words) * 2;
    }
    out.append("\x03\x00\x00\x00\x00\x00", 6);
    wmfPutLe(out, header + 6, uint32_t((out.size() - header) / 2), 4);
    wmfPutLe(out, header + 12, largest, 4);
    return kImgOk;
}

// libwmf's own memory (its tables and the bitmaps a metafile holds) is allocated here and held
// to a budget, so that a size read from a hostile file cannot ask for gigabytes: past the
// budget an allocation fails and the library gives up on the file.
struct WmfMemory {
    size_t used = 0, budget = 0;
};
constexpr size_t kWmfBlockHead = alignof(std::max_align_t);

void* wmfAllocate(void* context, size_t size) {
    auto* m = static_cast<WmfMemory*>(context);
    if (size > m->budget - m->used) return nullptr;
    auto* raw = static_cast<char*>(std::malloc(size + kWmfBlockHead));
    if (!raw) return nullptr;
    std::memcpy(raw, &size, sizeof size);
    m->used += size;
    return raw + kWmfBlockHead;
}

void wmfFree(void* context, void* mem) {
    if (!mem) return;
    char* raw = static_cast<char*>(mem) - kWmfBlockHead;
    size_t size;
    std::memcpy(&size, raw, sizeof size);
    static_cast<WmfMemory*>(context)->used -= size;
    std::free(raw);
}

// libwmf grows its lists (the blocks it holds, the saved states) a few entries at a time: a
// block that grows gets room for as much again, so that a long list is not copied whole at
// every step, and a block keeps its room when it shrinks. The head holds the room.
void* wmfReallocate(void* context, void* mem, size_t size) {
    if (!mem) return wmfAllocate(context, size);
    auto* m = static_cast<WmfMemory*>(context);
    char* raw = static_cast<char*>(mem) - kWmfBlockHead;
    size_t room;
    std::memcpy(&room, raw, sizeof room);
    if (size <= room) return mem;
    const size_t left = m->budget - m->used;
    if (size - room > left) return nullptr;
    const size_t grown = room <= left ? std::max(size, 2 * room) : size;
    auto* moved = static_cast<char*>(std::realloc(raw, grown + kWmfBlockHead));
    if (!moved) return nullptr;
    std::memcpy(moved, &grown, sizeof grown);
    m->used = m->used - room + grown;
    return moved + kWmfBlockHead;
}

struct WmfApiDeleter {
    void operator()(wmfAPI* api) const { wmf_api_destroy(api); }
};

int appendPng(void* context, char* buffer, int length) {
    static_cast<QByteArray*>(context)->append(buffer, length);
    return length;
}

std::atomic<uint64_t> passesBegun{0};

// A pass of libwmf over the records: its scan, or a play.
wmf_error_t pass(wmf_error_t (*run)(wmfAPI*, unsigned long, wmfD_Rect*), wmfAPI* api,
                 wmfD_Rect* rect) {
    ++passesBegun;
    return run(api, 0, rect);
}

}  // namespace

uint64_t metafilePassesBegun() {
    return passesBegun.load();
}

int decodeMetafile(std::string_view bytes, QImage& out, qint64 maxPixels) {
    maxPixels = std::min(maxPixels, kMaxMetafilePixels);
    std::string records;
    MetafileFrame frame;
    double recordsWork = 0;
    if (int e = checkedMetafile(bytes, maxPixels, records, frame, recordsWork)) return e;
    DrawingBudget drawing;  // before the library, which draws through it to the end

    // The budget: the file, and as many bytes as the largest picture has, besides.
    WmfMemory memory{0, records.size() + size_t(maxPixels) * 4 + (size_t(16) << 20)};
    wmfAPI* raw = nullptr;
    wmfAPI_Options options{};
    options.function = wmf_gd_function;
    options.context = &memory;
    options.malloc = wmfAllocate;
    options.realloc = wmfReallocate;
    options.free = wmfFree;
    const unsigned long flags = WMF_OPT_ALLOC | WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL |
                                WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    const wmf_error_t created = wmf_api_create(&raw, flags, &options);
    std::unique_ptr<wmfAPI, WmfApiDeleter> api(raw);
    if (created != wmf_E_None || !api) return kImgFailure;
    wmf_gd_t* device = WMF_GD_GetData(api.get());
    if (!(device->flags & WMF_GD_SUPPORTS_PNG)) return kImgFailure;
    QByteArray png;
    device->type = wmf_gd_png;
    device->flags |= WMF_GD_OUTPUT_MEMORY | WMF_GD_OWN_BUFFER;
    device->sink.context = &png;
    device->sink.function = appendPng;

    auto* data = reinterpret_cast<unsigned char*>(records.data());
    if (wmf_mem_open(api.get(), data, long(records.size())) != wmf_E_None) return kImgBadFormat;
    wmfD_Rect drawn{};
    if (pass(wmf_scan, api.get(), &drawn) != wmf_E_None) return kImgBadFormat;

    // The picture covers the frame (from the window origin) and whatever lies drawn outside it.
    wmfD_Rect area = drawn;
    if (frame.placeable) {
        area.TL.x = std::min(area.TL.x, 0.0f);
        area.TL.y = std::min(area.TL.y, 0.0f);
        area.BR.x = std::max(area.BR.x, float(frame.width));
        area.BR.y = std::max(area.BR.y, float(frame.height));
    }
    const double widthPt = double(area.BR.x) - area.TL.x, heightPt = double(area.BR.y) - area.TL.y;
    if (!(widthPt > 0 && heightPt > 0) || !std::isfinite(widthPt) || !std::isfinite(heightPt))
        return kImgBadFormat;
    double scale = kScreenDpi / kPointsPerInch;
    const double pixels = widthPt * scale * heightPt * scale;
    const bool smaller = pixels > double(maxPixels);
    if (smaller) scale *= std::sqrt(double(maxPixels) / pixels);
    // Drawn smaller, the sides are rounded down so that the picture stays within the limit.
    const auto side = [&](double pt) {
        const double v = smaller ? std::floor(pt * scale) : std::round(pt * scale);
        return unsigned(std::clamp(v, 1.0, double(maxPixels)));
    };
    device->bbox = area;
    device->width = side(widthPt);
    device->height = side(heightPt);
    if (qint64(device->width) * device->height > maxPixels) return kImgNoMemory;
    // Making the picture is priced too: nothing is played when it alone costs what is left.
    const double left = drawingWorkNs(double(device->width) * device->height) -
                        recordsWork * kPlayerPasses / kPlayerPassesPriced;
    if (left < 0) return kImgBadFormat;
    // Played dry first, so that a file whose drawing costs more than is left is refused before
    // anything is drawn or the picture made.
    {
        DrawingBudget dry;
        dry.attach(api.get(), left, true);
        wmfD_Rect played = area;
        const bool refused = pass(wmf_play, api.get(), &played) != wmf_E_None || dry.exceeded();
        dry.detach(api.get());
        if (refused) return kImgBadFormat;
    }
    drawing.attach(api.get(), left);
    wmfD_Rect played = area;
    if (pass(wmf_play, api.get(), &played) != wmf_E_None || drawing.exceeded())
        return kImgBadFormat;
    wmf_mem_close(api.get());

    QImage image;
    if (!image.loadFromData(png, "PNG")) return kImgFailure;
    out = image.convertToFormat(QImage::Format_RGB32);
    return out.isNull() ? kImgNoMemory : kImgOk;
}

}  // namespace pennwyl
