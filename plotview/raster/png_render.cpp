// The render tool's road: a plot interpreted into the banded picture, written as a palette PNG.
#include "plotview/raster/png_render.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cerrno>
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
// with the words it is to take (false when the plot could not be read). A plot that the sheet
// cuts is measured laid turned and, when the sheet holds it so, drawn again turned.
std::optional<PlotPicture> interpret(
    int dpi, const std::vector<std::string>& words, RenderResult& r,
    const std::function<bool(Interpreter&, const std::vector<std::string>&)>& run) {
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
    w.insert(w.begin(), {"-CC", "ESC/P"});
    // One run into `sink`: whether the sheet cut the plot; nothing when it did not run whole.
    auto draw = [&](PlotHost& h, DrawingSink& sink, bool turned) -> std::optional<bool> {
        Interpreter in(h, sink, std::string());
        in.setPageTurned(turned);
        try {
            if (!run(in, w)) return std::nullopt;
        } catch (const PlotFatal&) {
            return std::nullopt;
        }
        return in.cutBySheet();
    };
    std::optional<PlotPicture> picture(std::in_place, r.width, r.height);
    const std::optional<bool> cut = draw(host, *picture, false);
    r.fatal = !cut;
    if (cut && *cut) {
        std::vector<std::string> unshown;
        CollectingHost quiet(&unshown);
        NullSink none;
        if (draw(quiet, none, true) == false) {
            r.messages.clear();
            picture.emplace(r.width, r.height);
            r.fatal = !draw(host, *picture, true);
        }
    }
    r.segments = picture->segmentCount();
    return picture;
}

}  // namespace

std::optional<PlotPicture> interpretPlot(const std::string& data, int dpi,
                                         const std::vector<std::string>& words, RenderResult& r) {
    return interpret(dpi, words, r, [&](Interpreter& in, const std::vector<std::string>& w) {
        in.runString(data, w);
        return true;
    });
}

std::optional<PlotPicture> interpretPlotFile(const std::string& path, int dpi,
                                             const std::vector<std::string>& words,
                                             RenderResult& r) {
    vb::Descriptor fd;
    try {
        fd = vb::Descriptor(vb::openRegularDescriptor(path));
    } catch (const vb::VbError&) {
        r.fatal = true;
        r.messages.push_back(" input file " + path + " not found !");
        return std::nullopt;
    }
    // The run takes the file over; a run that never starts leaves it here to close, and a run
    // after the first reads the file again.
    return interpret(dpi, words, r, [&](Interpreter& in, const std::vector<std::string>& w) {
        if (fd.get() < 0) {
            try {
                fd = vb::Descriptor(vb::openRegularDescriptor(path));
            } catch (const vb::VbError&) {
                return false;
            }
        }
        in.runFile(std::move(fd), w);
        return true;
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
    explicit PngRows(const std::string& path) : fd_(create(path)) {}
    ~PngRows() {
        if (fd_ >= 0) ::close(fd_);
    }
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    bool begin(int width, int height, const std::vector<Rgb>& palette) {
        if (fd_ < 0 || palette.empty() || palette.size() > 256) return false;
        bits_ = paletteBits(palette.size());
        out_.assign(bits_ < 8 ? (size_t(width) * size_t(bits_) + 7) / 8 : size_t(width), 0);
        static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        file_.assign(signature, signature + 8);
        ok_ = true;
        uint8_t head[13];
        put32(head, uint32_t(width));
        put32(head + 4, uint32_t(height));
        head[8] = uint8_t(bits_), head[9] = 3, head[10] = head[11] = head[12] = 0;
        chunk("IHDR", head, 13);
        std::vector<uint8_t> colours;
        for (const Rgb& c : palette) colours.insert(colours.end(), {c.r, c.g, c.b});
        chunk("PLTE", colours.data(), colours.size());
        // Room for a full chunk and the block that ends past it, taken once: grown step by
        // step, the chunk's bytes were copied into fresh pages again and again.
        idat_.reserve(kIdat + kIdatOver);
        idat_ = {0x78, 0x01};  // deflate, 32 KiB window, fastest
        return ok_;
    }
    // A row of the picture, or a run of white rows (PlotPicture::ExtentRowPixels): the pixels
    // [from, to) of the extent, the rest white, of which only the groups of 64 marked inked are
    // read.
    bool row(const PlotPicture::ExtentRowPixels& r) {
        if (r.from == r.to) {  // white rows: each a filter byte and its pixels
            zeros(size_t(r.rows) * (1 + out_.size()));
            return ok_;
        }
        return inkedRow(r);
    }
    bool end() {
        if (!ok_) return false;
        endZeros();
        deflate_.finish();
        uint8_t check[4];
        put32(check, uint32_t(sums_ << 16 | sum_));
        idat_.insert(idat_.end(), check, check + 4);
        idat(idat_.size(), true);
        // A plain file written over ends where the picture does.
        struct stat st;
        return ok_ && (!cut_ || (::fstat(fd_, &st) == 0 &&
                                 (st.st_size == written_ || ::ftruncate(fd_, written_) == 0)));
    }

  private:
    // A row with pixels of the extent, apart from the white row's few steps, which most rows of
    // a sheet take.
    [[gnu::noinline]] bool inkedRow(const PlotPicture::ExtentRowPixels& r) {
        zeros(1);  // the filter byte
        // Each run of inked groups packed in place, and given with the runs near it, the white
        // between them read as bytes (the row stays white where nothing is packed); the white
        // between runs farther apart is given as a count.
        const int n = r.to - r.from, groups = (n + 63) / 64;
        uint8_t* const bytes = out_.data();
        size_t given = 0;                 // the row's bytes given so far
        size_t spanFrom = 0, spanTo = 0;  // the packed bytes not yet given
        for (int g = nextGroup(r.inked, 0, groups, true); g < groups;) {
            const int end = nextGroup(r.inked, g, groups, false);
            const int x0 = g * 64, x1 = std::min(end * 64, n);
            const size_t at = byteAt(r.from + x0);
            if (at > spanTo + kNearWhite) {
                give(spanFrom, spanTo, given);
                spanFrom = at;
            }
            spanTo = size_t(pack(r.pixels + x0, x1 - x0, bytes + at) - bytes);
            g = nextGroup(r.inked, end, groups, true);
        }
        give(spanFrom, spanTo, given);
        // The deflate is given all bytes up to the end of the extent's pixels before a full
        // chunk is written, so that the chunks hold the same bytes however the white is counted.
        const size_t extentEnd = byteAt(r.from) + (size_t(n) * size_t(bits_) + 7) / 8;
        zeros(extentEnd - given);
        endZeros();
        flush();
        zeros(out_.size() - extentEnd);
        return ok_;
    }
    // The file, written from its start. A plain file of that name is written over in place and
    // cut to the picture's length at the end where it was longer, rather than emptied first: its
    // pages are written again where emptying them, or a new file, took longer than writing a
    // small picture. A link, or a file of several names, is written through as it is; a file
    // that cannot be written (read only) is replaced by a new one.
    int create(const std::string& path) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            struct stat st;
            if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1)
                ::unlink(path.c_str());
            fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        }
        struct stat st;
        cut_ = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        return fd;
    }

    static constexpr size_t kIdat = size_t(256) << 10;  // the bytes of an IDAT chunk
    // Room past a chunk's bytes for the block of the deflate that ends past them: its symbols,
    // at most 16 Ki of at most 21 bits, its header and the room it writes into. (A row that
    // ends more blocks than that only grows the room.)
    static constexpr size_t kIdatOver = size_t(64) << 10;
    // White bytes between two runs of inked groups that are read rather than counted: reading
    // them costs less than giving a run of its own, up to about this many.
    static constexpr size_t kNearWhite = 32;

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
        file_.insert(file_.end(), head, head + 8);
        file_.insert(file_.end(), data, data + n);
        file_.insert(file_.end(), tail, tail + 4);
    }
    // A full chunk's bytes written out, the rest kept for the next.
    void flush() {
        if (idat_.size() < kIdat) return;
        idat(kIdat, false);
        idat_.erase(idat_.begin(), idat_.begin() + std::ptrdiff_t(kIdat));
    }
    // An IDAT chunk of the first n bytes of idat_ written out, after the bytes made before it
    // and, when it is the `last`, with the picture's end: its data is written from where the
    // deflate made it, never copied.
    void idat(size_t n, bool last) {
        uint8_t head[8];
        put32(head, uint32_t(n));
        std::memcpy(head + 4, "IDAT", 4);
        uint8_t tail[4];
        put32(tail, uint32_t(crc32(crc32(0, head + 4, 4), idat_.data(), uInt(n))));
        file_.insert(file_.end(), head, head + 8);
        const size_t data = file_.size();
        file_.insert(file_.end(), tail, tail + 4);
        if (last) chunk("IEND", nullptr, 0);
        writeOut(data, idat_.data(), n);
    }
    // The file's bytes made so far written at its end, with the n bytes at `middle` between the
    // first `at` of them and the rest: a small picture in one write.
    void writeOut(size_t at, const uint8_t* middle, size_t n) {
        iovec parts[3] = {{file_.data(), at},
                          {const_cast<uint8_t*>(middle), n},
                          {file_.data() + at, file_.size() - at}};
        for (int i = 0; ok_;) {
            while (i < 3 && parts[i].iov_len == 0) ++i;
            if (i == 3) break;
            ssize_t k = ::writev(fd_, parts + i, 3 - i);
            if (k < 0 && errno == EINTR) continue;
            ok_ = k > 0;
            for (; k > 0 && i < 3; ++i) {  // past the bytes written
                const size_t step = std::min(size_t(k), parts[i].iov_len);
                parts[i].iov_base = static_cast<uint8_t*>(parts[i].iov_base) + step;
                parts[i].iov_len -= step;
                k -= ssize_t(step);
                if (parts[i].iov_len) break;
            }
        }
        written_ += off_t(file_.size() + n);
        file_.clear();
    }
    // n zero bytes of pixel data, held back and given at once before the next bytes that are
    // not.
    void zeros(size_t n) { zeros_ += n; }
    void endZeros() {
        if (zeros_ == 0) return;
        deflate_.zeros(zeros_);
        // The Adler-32 check value after them: the sum of the bytes stays, the sum of the sums
        // gains it once for each.
        sums_ = (sums_ + zeros_ % kAdlerBase * sum_) % kAdlerBase;
        zeros_ = 0;
    }
    // The row's bytes [from, to) given, after the white since the bytes given before, and made
    // white again.
    void give(size_t from, size_t to, size_t& given) {
        if (from == to) return;
        zeros(from - given);
        inkedBytes(out_.data() + from, out_.data() + to);
        std::fill(out_.begin() + std::ptrdiff_t(from), out_.begin() + std::ptrdiff_t(to), 0);
        given = to;
    }
    // The bytes [p, end) of a row, checked and deflated. The check value's sums are reduced once
    // every 16 M bytes, which keeps both far inside 64 bits.
    void inkedBytes(const uint8_t* p, const uint8_t* end) {
        if (p == end) return;
        endZeros();
        deflate_.bytes(p, size_t(end - p));
        while (p != end) {
            const uint8_t* const stop = p + std::min<size_t>(size_t(end - p), size_t(1) << 24);
            uint64_t a = sum_, b = sums_;
            // Eight bytes c0..c7 at a time: the sum gains all of them, and the sum of sums
            // gains the sum before them eight times and each byte as often as the bytes from it
            // on, 8 c0 + 7 c1 + ... + c7. Their even and their odd bytes, in four 16-bit lanes
            // each, are weighted and summed into the top lane by a product.
            for (; stop - p >= 8; p += 8) {
                uint64_t v;
                std::memcpy(&v, p, 8);
                b += 8 * a;
                if (v == 0) continue;
                constexpr uint64_t kLanes = 0x00ff00ff00ff00ffull;
                const uint64_t even = v & kLanes, odd = v >> 8 & kLanes;
                b += (even * 0x0008000600040002ull >> 48) + (odd * 0x0007000500030001ull >> 48);
                a += (even + odd) * 0x0001000100010001ull >> 48;
            }
            for (; p != stop; ++p) a += *p, b += a;
            sum_ = a % kAdlerBase, sums_ = b % kAdlerBase;
        }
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
            // first pixel highest. A whole group's eight bytes at a time, then the rest.
            auto eight = [](const uint8_t* q) {
                uint64_t v;
                std::memcpy(&v, q, 8);
                return uint8_t((v * 0x8040201008040201ull) >> 56);
            };
            for (; x + 64 <= n; x += 64, out += 8)
                for (int k = 0; k < 8; ++k) out[k] = eight(p + x + 8 * k);
            for (; x + 8 <= n; x += 8) *out++ = eight(p + x);
        } else {
            // Two or four bits a pixel: eight pixels into two or four bytes at a time. Each pair
            // of pixel bytes becomes one value in its 16-bit lane, the first pixel's bits high,
            // and the lanes' values are then gathered into the low bytes, the first lowest.
            constexpr uint64_t kTwo = 0x0003000300030003ull, kFour = 0x000F000F000F000Full;
            for (; x + 8 <= n; x += 8) {
                uint64_t v;
                std::memcpy(&v, p + x, 8);
                if (bits_ == 4) {
                    uint64_t t = (v & kFour) << 4 | (v >> 8 & kFour);
                    t = (t | t >> 8) & 0x0000FFFF0000FFFFull;
                    t = (t | t >> 16) & 0xFFFFFFFFull;
                    for (int k = 0; k < 4; ++k) *out++ = uint8_t(t >> 8 * k);
                } else {
                    const uint64_t t = (v & kTwo) << 2 | (v >> 8 & kTwo);
                    const uint64_t u = t << 4 | t >> 16;
                    *out++ = uint8_t(u);
                    *out++ = uint8_t(u >> 32);
                }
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
    int fd_;
    std::vector<uint8_t> file_;  // the file's bytes not yet written
    off_t written_ = 0;          // and those written
    bool ok_ = false;
    int bits_ = 8;
    std::vector<uint8_t> out_;  // the row as written
    // The Adler-32 check value of the pixel data so far: the sum of its bytes plus one, and the
    // sum of those sums, each modulo kAdlerBase.
    static constexpr uint64_t kAdlerBase = 65521;
    uint64_t sum_ = 1, sums_ = 0;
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
        // The picture of what the plot draws, its pixels those of the sheet there; a plot that
        // draws nothing, one white pixel.
        const PlotPicture::Extent e = picture->extent();
        r.drawn = e.empty() ? Placed{0, 0, 1, 1} : Placed{e.x0, e.y0, e.width(), e.height()};
        PngRows png(pngPath);
        bool ok = png.begin(r.drawn.width, r.drawn.height, picture->palette());
        const uint8_t white = 0;
        if (e.empty()) ok = ok && png.row({&white, 0, 0, nullptr, 1});
        picture->drawExtentRows([&](int, const PlotPicture::ExtentRowPixels& row) {
            // (The white rows above and below the extent are not in it.)
            if (row.from != row.to)
                ok = ok && png.row({row.pixels, row.from - e.x0, row.to - e.x0, row.inked});
        });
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
