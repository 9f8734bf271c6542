// Renders a plot file at real size through the interpreter into a picture of the pens'
// colours (8 bits a pixel, white background): the road of the render tool, the benchmark and
// the comparison with other interpreters. The printer keeps drawing vectors (PainterSink).
#pragma once

#include <QImage>
#include <string>
#include <vector>

namespace garvine {

struct ImageRenderResult {
    QImage image;  // renderPlotData / renderPlotFile only: Format_Indexed8, the pens' palette
    int width = 0, height = 0;
    long segments = 0;
    std::vector<std::string> messages;  // warnings, command errors and a fatal report
    bool fatal = false;
    bool written = false;  // renderPlotFileToPng: the PNG file is whole
};

// `words` are interpreter option words such as "-PT", "HP7475", "-PP", "A3". The picture covers
// the hard-clip area at `dpi`, plotter y upward.
ImageRenderResult renderPlotFile(const std::string& path, int dpi,
                                 const std::vector<std::string>& words);
ImageRenderResult renderPlotData(const std::string& data, int dpi,
                                 const std::vector<std::string>& words);

// The same picture written as a palette PNG at zlib's fastest level, a band of rows at a time,
// so that a whole large sheet never has to be held in memory. A file that cannot be written is
// said in the messages and removed.
ImageRenderResult renderPlotFileToPng(const std::string& path, int dpi,
                                      const std::vector<std::string>& words,
                                      const std::string& pngPath);

// Pixels that are not white.
long inkCount(const QImage& image);

}  // namespace garvine
