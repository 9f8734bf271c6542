// Real-size rendering of a plot into a palette picture held as a QImage.
#include "plotview/raster/image_render.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace garvine {

ImageRenderResult renderPlotData(const std::string& data, int dpi,
                                 const std::vector<std::string>& words) {
    ImageRenderResult r;
    std::optional<PlotPicture> picture = interpretPlot(data, dpi, words, r);
    // Without a picture the result goes back as interpretPlot left it, its image null.
    if (!picture) return r;
    // A picture beyond what a QImage can address, or than memory holds, is refused.
    if (double(r.width) * double(r.height) < double(std::numeric_limits<int>::max()))
        r.image = QImage(r.width, r.height, QImage::Format_Indexed8);
    // Null either because the size test skipped the construction or because QImage could not
    // allocate its pixels.
    if (r.image.isNull()) {
        r.messages.push_back("picture of " + std::to_string(r.width) + "x" +
                             std::to_string(r.height) +
                             " pixels is too large; choose a lower resolution.");
        r.fatal = true;
        return r;
    }
    // The table keeps the palette's order, so drawRows' bytes serve unchanged as colour indices, 0
    // being the white background.
    QList<QRgb> table;
    for (const Rgb& c : picture->palette()) table.push_back(qRgb(c.r, c.g, c.b));
    r.image.setColorTable(table);
    // Copied row by row because QImage aligns each scan line to four bytes: rows 10 pixels wide
    // lie 12 bytes apart.
    picture->drawRows(
        [&](int y, const uint8_t* pixels) { std::copy_n(pixels, r.width, r.image.scanLine(y)); });
    return r;
}

ImageRenderResult renderPlotFile(const std::string& path, int dpi,
                                 const std::vector<std::string>& words) {
    ImageRenderResult r;
    std::optional<std::string> data = readPlotFile(path, r);
    return data ? renderPlotData(*data, dpi, words) : r;
}

long inkCount(const QImage& image) {
    long n = 0;
    // One 32-bit format lets pixels be compared by colour, whatever palette the image has. A null
    // image stays null, has no rows and counts 0.
    QImage img = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] & 0xFFFFFF) != 0xFFFFFF) ++n;
    }
    return n;
}

}  // namespace garvine
