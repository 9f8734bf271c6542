// The picture of a plot at real size, one byte a pixel: the pens' colours are a palette (white
// first, the background). The sink keeps the plot's segments and draws them afterwards band by
// band of rows, so that even a whole A0 sheet at a high resolution needs only one band of
// pixels at a time, and the rows can be written out as they are finished.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "plotview/raster/sink.h"

namespace garvine {

class PlotPicture : public DrawingSink {
  public:
    // A raster of width x height pixels; raster y grows upward, picture rows downward.
    PlotPicture(int width, int height);

    void segment(int x1, int y1, int x2, int y2, int pen, int width, Rgb colour) override;
    void finish() override;
    int rasterWidth() const override { return w_; }
    int rasterHeight() const override { return h_; }

    int width() const { return w_; }
    int height() const { return h_; }
    long segmentCount() const { return count_; }
    // Index 0 is the white background; the pens' colours follow in the order of first use.
    const std::vector<Rgb>& palette() const { return palette_; }

    // Draws the picture from its top row down, handing each finished row (width() palette
    // indexes) to `row`.
    void drawRows(const std::function<void(int y, const uint8_t* pixels)>& row) const;

  private:
    // What is left to draw of a segment, in order (PrinterStrokes): a line of `width` pixels or,
    // of width 0, the one pixel completing the previous line.
    struct Seg {
        int32_t x1, y1, x2, y2;  // picture pixels, y downward
        int32_t width;
        uint8_t colour;
    };
    class Band;
    uint8_t colourIndex(Rgb c);

    int w_, h_;
    std::vector<Seg> segs_;
    long count_ = 0;
    PrinterStrokes strokes_;
    std::vector<Rgb> palette_;
    Rgb lastColour_{255, 255, 255};
    uint8_t lastIndex_ = 0;
};

}  // namespace garvine
