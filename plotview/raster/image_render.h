// Renders a plot file onto a QImage at real size through the interpreter and a painter sink:
// the road of the render tool, the benchmark and the comparison with other interpreters.
#pragma once

#include <QImage>
#include <string>
#include <vector>

namespace garvine {

struct ImageRenderResult {
    QImage image;
    long segments = 0;
    std::vector<std::string> messages;  // warnings, command errors and a fatal report
    bool fatal = false;
};

// `words` are interpreter option words such as "-PT", "HP7475", "-PP", "A3". The image covers
// the hard-clip area at `dpi`, plotter y upward, white background.
ImageRenderResult renderPlotFile(const std::string& path, int dpi,
                                 const std::vector<std::string>& words);
ImageRenderResult renderPlotData(const std::string& data, int dpi,
                                 const std::vector<std::string>& words);

// Pixels that are not white.
long inkCount(const QImage& image);

}  // namespace garvine
