// Renders a plot file at real size through the interpreter into a palette PNG (8 bits a pixel
// or fewer, white background): the road of the render tool. Nothing here needs Qt, so that the
// tool starts as quickly as a small program does.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plotview/raster/plot_picture.h"

namespace garvine {

// Where a picture of part of the sheet lies on it: its top left pixel, and its size in pixels.
struct Placed {
    int x = 0, y = 0, width = 0, height = 0;
};

struct RenderResult {
    int width = 0, height = 0;  // the sheet's picture
    Placed drawn;               // renderPlotFileToPng: the PNG, the extent of what is drawn
    long segments = 0;
    std::vector<std::string> messages;  // warnings, command errors and a fatal report
    bool fatal = false;
    bool written = false;  // renderPlotFileToPng: the PNG file is whole
};

// `words` are interpreter option words such as "-PT", "HP7475", "-PP", "A3". The picture covers
// the hard-clip area at `dpi`, plotter y upward. Runs the plot into the segments of that
// picture; nothing when the plot cannot even start.
std::optional<PlotPicture> interpretPlot(const std::string& data, int dpi,
                                         const std::vector<std::string>& words, RenderResult& r);

// The same for the plot file at `path`, read in blocks; nothing (said in the messages) when it
// cannot be opened.
std::optional<PlotPicture> interpretPlotFile(const std::string& path, int dpi,
                                             const std::vector<std::string>& words,
                                             RenderResult& r);

// The whole plot file, or nothing (said in the messages) when it cannot be read.
std::optional<std::string> readPlotFile(const std::string& path, RenderResult& r);

// The picture of what the plot draws (the extent of its strokes on the sheet, the pixels of the
// sheet's picture there) written as a palette PNG, its pixel data deflated as runs of bytes, a
// band of rows at a time, so that a whole large sheet never has to be held in memory. A plain
// file of that name is replaced; a file that cannot be written is said in the messages and
// removed.
RenderResult renderPlotFileToPng(const std::string& path, int dpi,
                                 const std::vector<std::string>& words, const std::string& pngPath);

// A PNG file's size and the count of its pixels that are not white; nothing when it cannot be
// read as a PNG.
struct PngInk {
    int width = 0, height = 0;
    long ink = 0;
};
std::optional<PngInk> pngInk(const std::string& path);

}  // namespace garvine
