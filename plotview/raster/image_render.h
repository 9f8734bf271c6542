// Renders a plot file at real size through the interpreter into a picture of the pens'
// colours (8 bits a pixel, white background): the road of the render tool, the benchmark and
// the comparison with other interpreters. The printer keeps drawing vectors (PainterSink).
#pragma once

#include <QImage>
#include <string>
#include <vector>

#include "plotview/raster/png_render.h"

namespace garvine {

struct ImageRenderResult : RenderResult {
    QImage image;  // Format_Indexed8, the pens' palette
};

// `words` are interpreter option words such as "-PT", "HP7475", "-PP", "A3". The picture covers
// the hard-clip area at `dpi`, plotter y upward.
ImageRenderResult renderPlotFile(const std::string& path, int dpi,
                                 const std::vector<std::string>& words);
ImageRenderResult renderPlotData(const std::string& data, int dpi,
                                 const std::vector<std::string>& words);
// renderPlotFileToPng (png_render.h) writes the same picture as a PNG.

// Pixels that are not white.
long inkCount(const QImage& image);

}  // namespace garvine
