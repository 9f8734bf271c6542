// A canvas that records every drawing call as a line of text, for tests of what is drawn.
#pragma once

#include <string>
#include <vector>

#include "core/canvas.h"

namespace brak {

class RecordingCanvas : public CanvasState {
  public:
    RecordingCanvas(int w = 1600, int h = 1000) : w_(w), h_(h) {}

    // One line per call, e.g. "line 0.5 1 12.3 4 #000000", "box …", "circle 10 10 5 #008080",
    // "arc 10 10 5 0 1.5708 #000000", "print 3 4 和室 #000000". Styles other than solid, draw
    // widths other than 1 and the not-XOR mode are appended as " dot", " w3", " xor".
    std::vector<std::string> calls;
    void clear() { calls.clear(); }

    int pixelWidth() const override { return w_; }
    int pixelHeight() const override { return h_; }
    void setPixelSize(int w, int h) override {
        w_ = w;
        h_ = h;
    }

    void cls() override;
    void line(double x1, double y1, double x2, double y2, Rgb c) override;
    void lineTo(double x, double y, Rgb c) override;
    void box(double x1, double y1, double x2, double y2, Rgb c) override;
    void filledBox(double x1, double y1, double x2, double y2, Rgb c) override;
    void circle(double cx, double cy, double r, Rgb c, std::optional<double> start,
                std::optional<double> end, double aspect) override;
    void pset(double x, double y, Rgb c) override;
    void print(const QString& text) override;
    // Text is measured as 1 unit a byte of its CP932 form, 2 units high.
    double textWidth(const QString& text) const override;
    double textHeight(const QString&) const override { return 2; }
    void floodFill(double x, double y, Rgb border) override;
    std::optional<Rgb> point(double, double) const override { return Rgb{255, 255, 255}; }
    void drawImage(const QImage& image, double x, double y, double w, double h) override;

    // "#rrggbb" of a colour, and a number as the recorder writes it (up to 4 decimals).
    static std::string hex(Rgb c);
    static std::string num(double v);

  private:
    void record(std::string text);
    int w_, h_;
};

}  // namespace brak
