// The drawing window's picture: the canvas over a QImage backing store. Every figure is
// rasterised into its set of pixels first, so the not-XOR pen can invert each pixel of a
// figure exactly once and a figure drawn twice leaves the picture as it was.
#pragma once

#include <QImage>

#include <cstdint>
#include <functional>
#include <vector>

#include "core/canvas.h"

namespace brak {

class QImageCanvas : public CanvasState {
  public:
    QImageCanvas(int width = 640, int height = 448);

    // The picture itself, for showing and saving.
    const QImage& image() const { return image_; }
    // Called after anything was drawn (the window repaints).
    std::function<void()> onChanged;

    int pixelWidth() const override { return image_.width(); }
    int pixelHeight() const override { return image_.height(); }
    void setPixelSize(int width, int height) override;

    void cls() override;
    void line(double x1, double y1, double x2, double y2, Rgb c) override;
    void lineTo(double x, double y, Rgb c) override;
    void box(double x1, double y1, double x2, double y2, Rgb c) override;
    void filledBox(double x1, double y1, double x2, double y2, Rgb c) override;
    void circle(double cx, double cy, double r, Rgb c, std::optional<double> start,
                std::optional<double> end, double aspect) override;
    void pset(double x, double y, Rgb c) override;
    void print(const QString& text) override;
    double textWidth(const QString& text) const override;
    double textHeight(const QString& text) const override;
    void floodFill(double x, double y, Rgb border) override;
    std::optional<Rgb> point(double x, double y) const override;
    void drawImage(const QImage& image, double x, double y, double w, double h) override;

    // User units to device pixels (fractional) and back.
    double toPixelX(double x) const;
    double toPixelY(double y) const;
    double fromPixelX(double px) const;
    double fromPixelY(double py) const;

  private:
    // The pixels of one figure, as y * width + x, before they are applied.
    using PixelSet = std::vector<uint32_t>;

    void rasterLine(PixelSet& out, double px1, double py1, double px2, double py2, bool styled,
                    int& patternStep) const;
    void rasterEllipse(PixelSet& out, double pcx, double pcy, double rx, double ry, double start,
                       double end, bool full, int& patternStep) const;
    // The pixels from (ax, ay) to (bx, by), the end included or not, in the line style.
    void walkPixels(PixelSet& out, int ax, int ay, int bx, int by, bool withEnd, bool styled,
                    int& patternStep) const;
    void stamp(PixelSet& out, int x, int y) const;
    void fillRect(PixelSet& out, double px1, double py1, double px2, double py2) const;
    void fillEllipse(PixelSet& out, double pcx, double pcy, double rx, double ry) const;
    // Writes the figure: the colour with the copy pen, each pixel inverted once with not-XOR.
    void apply(PixelSet& pixels, Rgb c);
    void changed();

    QImage image_;
};

}  // namespace brak
