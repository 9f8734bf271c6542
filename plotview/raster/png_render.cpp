// The render tool's road: a plot interpreted into the banded picture, written as a palette PNG.
#include "plotview/raster/png_render.h"

#include <png.h>
#include <zlib.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include <stdlib.h>

#include "plotview/interp/interpreter.h"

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

// An empty folder of its own for the time of a render, removed with what is in it: where the
// interpreter looks for its settings files, so that a render never reads or changes a user's.
class TemporaryFolder {
  public:
    TemporaryFolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            (tmp && *tmp ? std::string(tmp) : std::string("/tmp")) + "/plotrender-XXXXXX";
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace

std::optional<PlotPicture> interpretPlot(const std::string& data, int dpi,
                                         const std::vector<std::string>& words, RenderResult& r) {
    TemporaryFolder settings;
    CollectingHost host(&r.messages);
    std::vector<std::string> w = words;
    w.insert(w.end(), {"-RE", std::to_string(dpi), "-COLOR"});
    // The hard-clip area of the chosen model and paper sizes the picture.
    NullSink none;
    Interpreter probe(host, none, settings.path());
    try {
        probe.runString("", w);
    } catch (const PlotFatal&) {
        r.fatal = true;
        return std::nullopt;
    }
    double s = dpi * 0.0009842;
    r.width = int(std::lround((probe.clipXMax() - probe.clipXMin()) * s)) + 1;
    r.height = int(std::lround((probe.clipYMax() - probe.clipYMin()) * s)) + 1;
    std::optional<PlotPicture> picture(std::in_place, r.width, r.height);
    Interpreter in(host, *picture, settings.path());
    w.insert(w.begin(), {"-CC", "ESC/P"});
    try {
        in.runString(data, w);
    } catch (const PlotFatal&) {
        r.fatal = true;
    }
    r.segments = picture->segmentCount();
    return picture;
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
// at zlib's fastest level, without row filters and with deflate looking only for runs of
// a byte (the pictures are mostly white, so the runs are nearly all there is to find: with
// fewer bytes a row and no search for longer matches, deflate takes half the time it took on
// the same picture at eight bits a pixel). libpng reports its errors by a long jump back into the
// function that called it; every call is made from a function whose locals need no destruction.
class PngRows {
  public:
    explicit PngRows(const std::string& path) : f_(std::fopen(path.c_str(), "wb")) {
        if (!f_) return;
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &PngRows::error,
                                       &PngRows::warning);
        if (png_) info_ = png_create_info_struct(png_);
    }
    ~PngRows() {
        if (png_) png_destroy_write_struct(&png_, info_ ? &info_ : nullptr);
        if (f_) std::fclose(f_);
    }
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    bool begin(int width, int height, const std::vector<Rgb>& palette) {
        if (!info_ || setjmp(png_jmpbuf(png_))) return false;
        png_init_io(png_, f_);
        png_set_IHDR(png_, info_, png_uint_32(width), png_uint_32(height),
                     paletteBits(palette.size()), PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_color colours[256];
        for (size_t i = 0; i < palette.size(); ++i)
            colours[i] = {palette[i].r, palette[i].g, palette[i].b};
        png_set_PLTE(png_, info_, colours, int(palette.size()));
        png_set_compression_level(png_, 1);
        png_set_compression_strategy(png_, Z_RLE);
        png_set_filter(png_, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_write_info(png_, info_);
        // The rows come one index a byte; they are packed into the file's bits here, first
        // pixel in the highest bits, as the format lays them out.
        bits_ = paletteBits(palette.size());
        width_ = width;
        out_.assign(bits_ < 8 ? (size_t(width) * size_t(bits_) + 7) / 8 : size_t(width), 0);
        return true;
    }
    // Row pixels [from, to) from pixels[0], the rest white; `from` is a multiple of eight, as
    // is `to` unless it is the row's end.
    bool row(const uint8_t* pixels, int from, int to) {
        if (from != from_ || to != to_) {
            // What the last rows held outside this row's pixels is white again.
            std::fill(out_.begin() + byteAt(from_), out_.begin() + byteAt(to_ + 7), 0);
            from_ = from, to_ = to;
        }
        uint8_t* out = out_.data() + byteAt(from);
        int x = 0;
        const int n = to - from;
        if (bits_ == 8) {
            std::memcpy(out, pixels, size_t(n));
        } else if (bits_ == 1) {
            // Eight pixels of index 0 or 1 make a byte: the first pixel's byte is the lowest of
            // the word read, and the product gathers bit 0 of every byte into the top byte,
            // first pixel highest.
            for (; x + 8 <= n; x += 8) {
                uint64_t v;
                std::memcpy(&v, pixels + x, 8);
                *out++ = uint8_t((v * 0x8040201008040201ull) >> 56);
            }
        }
        if (x < n) {
            const int perByte = 8 / bits_;
            for (; x < n; x += perByte) {
                unsigned v = 0;
                for (int k = 0; k < perByte; ++k)
                    v = (v << bits_) | (x + k < n ? pixels[x + k] : 0u);
                *out++ = uint8_t(v);
            }
        }
        return writeRow(out_.data());
    }
    bool end() {
        if (setjmp(png_jmpbuf(png_))) return false;
        png_write_end(png_, info_);
        const bool flushed = std::fflush(f_) == 0 && !std::ferror(f_);
        return flushed;
    }

  private:
    bool writeRow(const uint8_t* bytes) {
        if (setjmp(png_jmpbuf(png_))) return false;
        png_write_row(png_, bytes);
        return true;
    }
    size_t byteAt(int x) const { return std::min(out_.size(), size_t(x) * size_t(bits_) / 8); }
    static void error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
    static void warning(png_structp, png_const_charp) {}

    std::FILE* f_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    int bits_ = 8, width_ = 0;
    int from_ = 0, to_ = 0;     // the pixels the last row held
    std::vector<uint8_t> out_;  // the row as written
};

}  // namespace

RenderResult renderPlotFileToPng(const std::string& path, int dpi,
                                 const std::vector<std::string>& words,
                                 const std::string& pngPath) {
    RenderResult r;
    std::optional<std::string> data = readPlotFile(path, r);
    if (!data) return r;
    std::optional<PlotPicture> picture = interpretPlot(*data, dpi, words, r);
    data.reset();
    if (!picture) return r;
    {
        PngRows png(pngPath);
        bool ok = png.begin(r.width, r.height, picture->palette());
        picture->drawExtentRows([&](int, const uint8_t* pixels, int from, int to) {
            ok = ok && png.row(pixels, from, to);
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
