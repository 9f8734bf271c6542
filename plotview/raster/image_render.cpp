// Real-size rendering of a plot onto a QImage.
#include "plotview/raster/image_render.h"

#include <QPainter>
#include <QTemporaryDir>
#include <cmath>

#include "common/files.h"
#include "common/vb_error.h"
#include "plotview/interp/interpreter.h"

namespace garvine {

namespace {

class CollectingHost : public PlotHost {
  public:
    std::vector<std::string>* out;
    explicit CollectingHost(std::vector<std::string>* o) : out(o) {}
    void warning(const std::string& t) override { out->push_back(t); }
    bool commandError(const std::string& t) override {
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

ImageRenderResult renderPlotData(const std::string& data, int dpi,
                                 const std::vector<std::string>& words) {
    ImageRenderResult r;
    QTemporaryDir settings;
    CollectingHost host(&r.messages);
    std::vector<std::string> w = words;
    w.insert(w.end(), {"-RE", std::to_string(dpi), "-COLOR"});
    // The hard-clip area of the chosen model and paper sizes the image.
    NullSink none;
    Interpreter probe(host, none, settings.path().toStdString());
    try {
        probe.runString("", w);
    } catch (const PlotFatal&) {
        r.fatal = true;
        return r;
    }
    double s = dpi * 0.0009842;
    int width = int(std::lround((probe.clipXMax() - probe.clipXMin()) * s)) + 1;
    int height = int(std::lround((probe.clipYMax() - probe.clipYMin()) * s)) + 1;
    r.image = QImage(width, height, QImage::Format_RGB32);
    if (r.image.isNull()) {
        // Too large a picture for memory: said, and no plot is run onto nothing.
        r.messages.push_back("picture of " + std::to_string(width) + "x" + std::to_string(height) +
                             " pixels is too large; choose a lower resolution.");
        r.fatal = true;
        return r;
    }
    r.image.fill(Qt::white);
    QPainter painter(&r.image);
    PainterSink sink(painter, width, height, false, true);
    Interpreter in(host, sink, settings.path().toStdString());
    w.insert(w.begin(), {"-CC", "ESC/P"});
    try {
        in.runString(data, w);
    } catch (const PlotFatal&) {
        r.fatal = true;
    }
    painter.end();
    r.segments = sink.segmentCount();
    return r;
}

ImageRenderResult renderPlotFile(const std::string& path, int dpi,
                                 const std::vector<std::string>& words) {
    std::string data;
    try {
        data = vb::readWholeFile(path, std::uintmax_t(256) << 20);
    } catch (const vb::VbError&) {
        ImageRenderResult r;
        r.fatal = true;
        r.messages.push_back(" input file " + path + " not found !");
        return r;
    }
    return renderPlotData(data, dpi, words);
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
