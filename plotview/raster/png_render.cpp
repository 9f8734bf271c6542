// The render tool's road: a plot interpreted into the banded picture, written as a palette PNG.
#include "plotview/raster/png_render.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>

#include "common/files.h"
#include "common/vb_error.h"
#include "plotview/interp/interpreter.h"
#include "plotview/raster/run_deflate.h"

namespace garvine {

namespace {

class CollectingHost : public PlotHost {
  public:
    std::vector<std::string>* out;
    explicit CollectingHost(std::vector<std::string>* o) : out(o) {}
    void warning(const std::string& t) override { out->push_back(t); }
    bool ShowCommandError(const std::string& t) override {
        out->push_back(t);
        return false;
    }
    void fatal(const std::string& t) override { out->push_back(t); }
};

class NullSink : public DrawingSink {
  public:
    void segment(int, int, int, int, int, int, Rgb) override {}
};

}  // namespace

namespace {

// The plot run into the picture of the hard-clip area at `dpi`, by `run` on the interpreter
// with the words it is to take.
std::optional<PlotPicture> interpret(
    int dpi, const std::vector<std::string>& words, RenderResult& r,
    const std::function<void(Interpreter&, const std::vector<std::string>&)>& run) {
    CollectingHost host(&r.messages);
    std::vector<std::string> w = words;
    w.insert(w.end(), {"-RE", std::to_string(dpi), "-COLOR"});
    // The hard-clip area of the chosen model and paper sizes the picture. (The probe's room is
    // left before the plot's interpreter takes its own, so that both take the same pages.)
    {
        NullSink none;
        // No settings folder: the built-in paper records, so that a render neither reads nor
        // changes a user's settings, nor writes a file of them first.
        Interpreter probe(host, none, std::string());
        try {
            probe.runString("", w);
        } catch (const PlotFatal&) {
            r.fatal = true;
            return std::nullopt;
        }
        double s = dpi * 0.0009842;
        r.width = int(std::lround((probe.clipXMax() - probe.clipXMin()) * s)) + 1;
        r.height = int(std::lround((probe.clipYMax() - probe.clipYMin()) * s)) + 1;
    }
    std::optional<PlotPicture> picture(std::in_place, r.width, r.height);
    Interpreter in(host, *picture, std::string());
    w.insert(w.begin(), {"-CC", "ESC/P"});
    try {
        run(in, w);
    } catch (const PlotFatal&) {
        r.fatal = true;
    }
    r.segments = picture->segmentCount();
    return picture;
}

}  // namespace

std::optional<PlotPicture> interpretPlot(const std::string& data, int dpi,
                                         const std::vector<std::string>& words, RenderResult& r) {
    return interpret(dpi, words, r, [&](Interpreter& in, const std::vector<std::string>& w) {
        in.runString(data, w);
    });
}

std::optional<PlotPicture> interpretPlotFile(const std::string& path, int dpi,
                                             const std::vector<std::string>& words,
                                             RenderResult& r) {
    std::unique_ptr<std::istream> file;
    try {
        file = vb::openReadStream(path);
    } catch (const vb::VbError&) {
        r.fatal = true;
        r.messages.push_back(" input file " + path + " not found !");
        return std::nullopt;
    }
    return interpret(dpi, words, r, [&](Interpreter& in, const std::vector<std::string>& w) {
        in.runStream(std::move(file), w);
    });
}

std::optional<std::string> readPlotFile(const std::string& path, RenderResult& r) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        r.fatal = true;
        r.messages.push_back(" input file " + path + " not found !");
        return std::nullopt;
    }
    // Read at once to its size (the size a file of its own type says), then to its end.
    std::string bytes;
    f.seekg(0, std::ios::end);
    const std::streamoff size = f.tellg();
    f.seekg(0, std::ios::beg);
    if (size > 0) {
        bytes.resize(size_t(size));
        f.read(bytes.data(), size);
        bytes.resize(size_t(f.gcount()));
    }
    f.clear();
    bytes.append(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return bytes;
}

namespace {

// The fewest bits a pixel (1, 2, 4 or 8) that hold every index of a palette of `colours`.
int paletteBits(size_t colours) {
    int bits = 1;
    while (bits < 8 && colours > (size_t(1) << bits)) bits *= 2;
    return bits;
}

// A palette PNG written a row at a time, with the fewest bits a pixel that its palette needs,
// without row filters, its pixel data deflated as runs (RunDeflate): the pictures are mostly
// white, so the runs are nearly all there is to find. The white outside a row's pixels, and a
// white row, go in as counts of zero bytes, never read or summed byte by byte.
class PngRows {
  public:
    explicit PngRows(const std::string& path) : f_(create(path)) {}
    ~PngRows() {
        if (f_) std::fclose(f_);
    }
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    bool begin(int width, int height, const std::vector<Rgb>& palette) {
        if (!f_ || palette.empty() || palette.size() > 256) return false;
        bits_ = paletteBits(palette.size());
        out_.assign(bits_ < 8 ? (size_t(width) * size_t(bits_) + 7) / 8 : size_t(width), 0);
        static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        ok_ = std::fwrite(signature, 1, 8, f_) == 8;
        uint8_t head[13];
        put32(head, uint32_t(width));
        put32(head + 4, uint32_t(height));
        head[8] = uint8_t(bits_), head[9] = 3, head[10] = head[11] = head[12] = 0;
        chunk("IHDR", head, 13);
        std::vector<uint8_t> colours;
        for (const Rgb& c : palette) colours.insert(colours.end(), {c.r, c.g, c.b});
        chunk("PLTE", colours.data(), colours.size());
        idat_.reserve(kIdat + 64);
        idat_ = {0x78, 0x01};  // deflate, 32 KiB window, fastest
        return ok_;
    }
    // A row of the picture: the pixels [from, to) of the extent, the rest white, of which only
    // the groups of 64 marked inked are read (PlotPicture::ExtentRowPixels).
    bool row(const PlotPicture::ExtentRowPixels& r) {
        zeros(1);  // the filter byte
        if (r.from == r.to) {
            zeros(out_.size());
            return ok_;
        }
        // Each run of inked groups packed and given, the white between them as counts.
        const int n = r.to - r.from, groups = (n + 63) / 64;
        size_t given = 0;  // the row's bytes given so far
        for (int g = nextGroup(r.inked, 0, groups, true); g < groups;) {
            const int end = nextGroup(r.inked, g, groups, false);
            const int x0 = g * 64, x1 = std::min(end * 64, n);
            uint8_t* const start = out_.data() + byteAt(r.from + x0);
            uint8_t* const out = pack(r.pixels + x0, x1 - x0, start);
            zeros(size_t(start - out_.data()) - given);
            inkedBytes(start, out);
            given = size_t(out - out_.data());
            g = nextGroup(r.inked, end, groups, true);
        }
        // The deflate is given all bytes up to the end of the extent's pixels before a full
        // chunk is written, so that the chunks hold the same bytes however the white is counted.
        const size_t extentEnd = byteAt(r.from) + (size_t(n) * size_t(bits_) + 7) / 8;
        zeros(extentEnd - given);
        endZeros();
        flush();
        zeros(out_.size() - extentEnd);
        return ok_;
    }
    bool end() {
        if (!ok_) return false;
        endZeros();
        deflate_.finish();
        uint8_t check[4];
        put32(check, adler_);
        idat_.insert(idat_.end(), check, check + 4);
        chunk("IDAT", idat_.data(), idat_.size());
        chunk("IEND", nullptr, 0);
        if (!ok_ || std::fflush(f_) != 0 || std::ferror(f_)) return false;
        // A plain file written over ends where the picture does.
        const long size = std::ftell(f_);
        return !cut_ || (size >= 0 && ::ftruncate(fileno(f_), off_t(size)) == 0);
    }

  private:
    // The file, written from its start. A plain file of that name is written over in place and
    // cut to the picture's length at the end rather than emptied first: its pages are written
    // again where emptying them, or a new file, took longer than writing a small picture. A
    // link, or a file of several names, is written through as it is; a file that cannot be
    // written (read only) is replaced by a new one.
    std::FILE* create(const std::string& path) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            struct stat st;
            if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1)
                ::unlink(path.c_str());
            fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        }
        struct stat st;
        cut_ = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        std::FILE* f = fd < 0 ? nullptr : ::fdopen(fd, "wb");
        if (!f && fd >= 0) ::close(fd);
        return f;
    }

    static constexpr size_t kIdat = size_t(256) << 10;  // the bytes of an IDAT chunk

    static void put32(uint8_t* p, uint32_t v) {
        p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v);
    }
    void chunk(const char* type, const uint8_t* data, size_t n) {
        uint8_t head[8];
        put32(head, uint32_t(n));
        std::memcpy(head + 4, type, 4);
        uLong crc = crc32(0, head + 4, 4);
        if (n) crc = crc32(crc, data, uInt(n));
        uint8_t tail[4];
        put32(tail, uint32_t(crc));
        ok_ = ok_ && std::fwrite(head, 1, 8, f_) == 8 && (!n || std::fwrite(data, 1, n, f_) == n) &&
              std::fwrite(tail, 1, 4, f_) == 4;
    }
    // A full chunk's bytes written out, the rest kept for the next.
    void flush() {
        if (idat_.size() < kIdat) return;
        chunk("IDAT", idat_.data(), kIdat);
        idat_.erase(idat_.begin(), idat_.begin() + std::ptrdiff_t(kIdat));
    }
    // n zero bytes of pixel data, held back and given at once before the next bytes that are
    // not.
    void zeros(size_t n) { zeros_ += n; }
    void endZeros() {
        if (zeros_ == 0) return;
        deflate_.zeros(zeros_);
        adlerZeros(zeros_);
        zeros_ = 0;
    }
    // The Adler-32 check value after n zero bytes more: the sum of the bytes stays, the sum of
    // the sums gains it n times.
    void adlerZeros(size_t n) {
        constexpr uint64_t kBase = 65521;
        const uint64_t a = adler_ & 0xffffu, b = adler_ >> 16;
        adler_ = uint32_t((b + n % kBase * a) % kBase << 16 | a);
    }
    // The bytes [p, end) of a row, checked at once, and deflated with a run of 16 or more white
    // bytes among them as a count.
    void inkedBytes(const uint8_t* p, const uint8_t* end) {
        if (p == end) return;
        endZeros();
        adler_ = uint32_t(adler32(adler_, p, uInt(end - p)));
        const uint8_t* from = p;
        while (p + 16 <= end) {
            if (!white(p, 16)) {
                p += 8;
                continue;
            }
            const uint8_t* q = p + 16;
            while (q + 8 <= end && white(q, 8)) q += 8;
            while (q < end && *q == 0) ++q;
            if (from != p) deflate_.bytes(from, size_t(p - from));
            deflate_.zeros(size_t(q - p));
            from = p = q;
        }
        if (from != end) deflate_.bytes(from, size_t(end - from));
    }
    // Whether the n pixels at p are all white, read a word of eight at a time.
    static bool white(const uint8_t* p, int n) {
        uint64_t any = 0;
        int i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t v;
            std::memcpy(&v, p + i, 8);
            any |= v;
        }
        for (; i < n; ++i) any |= p[i];
        return any == 0;
    }
    // The n pixels at p, at the row's bits a pixel, into the bytes from out; its end.
    uint8_t* pack(const uint8_t* p, int n, uint8_t* out) const {
        int x = 0;
        if (bits_ == 8) {
            std::memcpy(out, p, size_t(n));
            return out + n;
        }
        if (bits_ == 1) {
            // Eight pixels of index 0 or 1 make a byte: the first pixel's byte is the lowest of
            // the word read, and the product gathers bit 0 of every byte into the top byte,
            // first pixel highest.
            for (; x + 8 <= n; x += 8) {
                uint64_t v;
                std::memcpy(&v, p + x, 8);
                *out++ = uint8_t((v * 0x8040201008040201ull) >> 56);
            }
        }
        const int perByte = 8 / bits_;
        for (; x < n; x += perByte) {
            unsigned v = 0;
            for (int k = 0; k < perByte; ++k) v = (v << bits_) | (x + k < n ? p[x + k] : 0u);
            *out++ = uint8_t(v);
        }
        return out;
    }
    // The first group from g on (below `groups`) whose bit is `set`, or `groups`.
    static int nextGroup(const uint64_t* inked, int g, int groups, bool set) {
        for (; g < groups; g = (g | 63) + 1)
            if (const uint64_t bits = (set ? inked[g >> 6] : ~inked[g >> 6]) >> (g & 63))
                return std::min(groups, g + std::countr_zero(bits));
        return groups;
    }
    size_t byteAt(int x) const { return std::min(out_.size(), size_t(x) * size_t(bits_) / 8); }

    bool cut_ = false;  // the file is a plain one, cut to its length at the end
    std::FILE* f_;
    bool ok_ = false;
    int bits_ = 8;
    std::vector<uint8_t> out_;  // the row as written
    uint32_t adler_ = 1;
    size_t zeros_ = 0;           // zero bytes held back
    std::vector<uint8_t> idat_;  // the next IDAT chunk's bytes
    RunDeflate deflate_{idat_};
};

}  // namespace

RenderResult renderPlotFileToPng(const std::string& path, int dpi,
                                 const std::vector<std::string>& words,
                                 const std::string& pngPath) {
    RenderResult r;
    std::optional<PlotPicture> picture = interpretPlotFile(path, dpi, words, r);
    if (!picture) return r;
    {
        PngRows png(pngPath);
        bool ok = png.begin(r.width, r.height, picture->palette());
        picture->drawExtentRows(
            [&](int, const PlotPicture::ExtentRowPixels& row) { ok = ok && png.row(row); });
        r.written = ok && png.end();
    }
    if (!r.written) {
        std::remove(pngPath.c_str());
        r.messages.push_back("cannot write " + pngPath);
    }
    return r;
}

namespace {

// The reading side of libpng, as PngRows's writing side: errors jump back, into functions
// whose locals need no destruction.
struct PngReader {
    std::FILE* f = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngReader() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (f) std::fclose(f);
    }
    static void error(png_structp p, png_const_charp) { png_longjmp(p, 1); }
    static void warning(png_structp, png_const_charp) {}
    // Opens the file and reads its header, with every pixel to come as eight-bit RGB.
    bool begin(const std::string& path, int& width, int& height) {
        f = std::fopen(path.c_str(), "rb");
        if (!f) return false;
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &error, &warning);
        if (!png || !(info = png_create_info_struct(png)) || setjmp(png_jmpbuf(png))) return false;
        png_init_io(png, f);
        png_read_info(png, info);
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_strip_alpha(png);
        png_set_gray_to_rgb(png);
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        width = int(png_get_image_width(png, info));
        height = int(png_get_image_height(png, info));
        return png_get_rowbytes(png, info) == size_t(width) * 3;
    }
    bool rows(std::vector<uint8_t>& pixels) {
        if (setjmp(png_jmpbuf(png))) return false;
        std::vector<png_bytep> at(png_get_image_height(png, info));
        const size_t stride = png_get_rowbytes(png, info);
        for (size_t y = 0; y < at.size(); ++y) at[y] = pixels.data() + y * stride;
        png_read_image(png, at.data());
        return true;
    }
};

}  // namespace

std::optional<PngInk> pngInk(const std::string& path) {
    PngReader reader;
    PngInk r;
    if (!reader.begin(path, r.width, r.height)) return std::nullopt;
    std::vector<uint8_t> pixels(size_t(r.width) * size_t(r.height) * 3);
    if (!reader.rows(pixels)) return std::nullopt;
    for (size_t i = 0; i < pixels.size(); i += 3)
        r.ink += pixels[i] != 255 || pixels[i + 1] != 255 || pixels[i + 2] != 255;
    return r;
}

}  // namespace garvine
