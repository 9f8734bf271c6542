// Real-size rendering of a plot into a palette picture, held as a QImage or written as a PNG.
#include "plotview/raster/image_render.h"

#include <QTemporaryDir>

#include <png.h>
#include <zlib.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>

#include "plotview/interp/interpreter.h"
#include "plotview/raster/plot_picture.h"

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

// Runs the plot into the segments of a picture of the hard-clip area at `dpi`. Nothing when
// the plot cannot even start.
std::optional<PlotPicture> interpret(const std::string& data, int dpi,
                                     const std::vector<std::string>& words, ImageRenderResult& r) {
    QTemporaryDir settings;
    CollectingHost host(&r.messages);
    std::vector<std::string> w = words;
    w.insert(w.end(), {"-RE", std::to_string(dpi), "-COLOR"});
    // The hard-clip area of the chosen model and paper sizes the picture.
    NullSink none;
    Interpreter probe(host, none, settings.path().toStdString());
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
    Interpreter in(host, *picture, settings.path().toStdString());
    w.insert(w.begin(), {"-CC", "ESC/P"});
    try {
        in.runString(data, w);
    } catch (const PlotFatal&) {
        r.fatal = true;
    }
    r.segments = picture->segmentCount();
    return picture;
}

std::optional<std::string> readPlot(const std::string& path, ImageRenderResult& r) {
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
        // The rows come one index a byte; they are packed into the file's bits here, a byte at
        // a time, first pixel in the highest bits, as the format lays them out.
        bits_ = paletteBits(palette.size());
        width_ = width;
        packed_.assign((size_t(width) * size_t(bits_) + 7) / 8, 0);
        return true;
    }
    bool row(const uint8_t* pixels) {
        const uint8_t* out = pixels;
        if (bits_ < 8) {
            const int perByte = 8 / bits_;
            for (size_t b = 0, x = 0; b < packed_.size(); ++b) {
                unsigned v = 0;
                for (int k = 0; k < perByte; ++k, ++x)
                    v = (v << bits_) | (x < size_t(width_) ? pixels[x] : 0u);
                packed_[b] = uint8_t(v);
            }
            out = packed_.data();
        }
        return writeRow(out);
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
    static void error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
    static void warning(png_structp, png_const_charp) {}

    std::FILE* f_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    int bits_ = 8, width_ = 0;
    std::vector<uint8_t> packed_;
};

}  // namespace

ImageRenderResult renderPlotData(const std::string& data, int dpi,
                                 const std::vector<std::string>& words) {
    ImageRenderResult r;
    std::optional<PlotPicture> picture = interpret(data, dpi, words, r);
    if (!picture) return r;
    // A picture beyond what a QImage can address, or than memory holds, is refused.
    if (double(r.width) * double(r.height) < double(std::numeric_limits<int>::max()))
        r.image = QImage(r.width, r.height, QImage::Format_Indexed8);
    if (r.image.isNull()) {
        r.messages.push_back("picture of " + std::to_string(r.width) + "x" +
                             std::to_string(r.height) +
                             " pixels is too large; choose a lower resolution.");
        r.fatal = true;
        return r;
    }
    QList<QRgb> table;
    for (const Rgb& c : picture->palette()) table.push_back(qRgb(c.r, c.g, c.b));
    r.image.setColorTable(table);
    picture->drawRows(
        [&](int y, const uint8_t* pixels) { std::copy_n(pixels, r.width, r.image.scanLine(y)); });
    return r;
}

ImageRenderResult renderPlotFile(const std::string& path, int dpi,
                                 const std::vector<std::string>& words) {
    ImageRenderResult r;
    std::optional<std::string> data = readPlot(path, r);
    return data ? renderPlotData(*data, dpi, words) : r;
}

ImageRenderResult renderPlotFileToPng(const std::string& path, int dpi,
                                      const std::vector<std::string>& words,
                                      const std::string& pngPath) {
    ImageRenderResult r;
    std::optional<std::string> data = readPlot(path, r);
    if (!data) return r;
    std::optional<PlotPicture> picture = interpret(*data, dpi, words, r);
    data.reset();
    if (!picture) return r;
    {
        PngRows png(pngPath);
        bool ok = png.begin(r.width, r.height, picture->palette());
        picture->drawRows([&](int, const uint8_t* pixels) { ok = ok && png.row(pixels); });
        r.written = ok && png.end();
    }
    if (!r.written) {
        std::remove(pngPath.c_str());
        r.messages.push_back("cannot write " + pngPath);
    }
    return r;
}

long inkCount(const QImage& image) {
    long n = 0;
    QImage img = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] & 0xFFFFFF) != 0xFFFFFF) ++n;
    }
    return n;
}

}  // namespace garvine
