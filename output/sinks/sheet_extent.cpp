// The plotted window and the drawn extents of the placed drawings on the sheet preview.
#include "output/sinks/sheet_extent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/vb_types.h"
#include "core/codes.h"
#include "output/renderers/elevation_plot.h"
#include "output/sinks/glyph_raster.h"
#include "output/sinks/paper_plotter.h"
#include "output/renderers/plan_plot.h"
#include "output/sinks/plot_emitter.h"
#include "output/sinks/plot_placement.h"
#include "output/runs/sheet_layout.h"

namespace brak {

namespace {

// A plot emitter that writes nothing and keeps the bounds, in plot units, of every point the
// pen reaches: moves, strokes, arcs, fills and the cells of labels.
class BoundsEmitter : public PlotEmitter {
  public:
    BoundsEmitter() : PlotEmitter(unused_) {}
    bool isHpgl() const override { return true; }
    void header(int, int) override {}
    void runPen() override {}
    void PlPen1() override {}
    void PenMove(int x, int y) override {
        penX_ = x;
        penY_ = y;
    }
    void PenDraw(int x1, int y1, int x2, int y2) override {
        take(x1, y1);
        take(x2, y2);
        penX_ = x2;
        penY_ = y2;
    }
    void arc(const PlotArc& a) override {
        // Every tenth of a degree of the sweep, as near as the plotter's chords come.
        const double cx = std::round(a.cx), cy = std::round(a.cy), r = std::round(a.r);
        for (int t = a.from; t <= a.to; ++t) {
            const double rad = t / 10.0 * kPlotPi / 180;
            take(cx + r * std::cos(rad), cy + r * std::sin(rad));
        }
    }
    void fill(const std::array<float, 8>& q, int, bool) override {
        for (size_t i = 0; i < 8; i += 2) take(q[i], q[i + 1]);
    }
    void TextSize(double textScale, LetterSize size) override {
        // SI width and height in cm, i.e. 100 plot units.
        charSize_ = size.hpgl / textScale * 100;
    }
    void LabelOut(const std::string& text) override {
        // Cells 1.5 character widths apart along the direction, one character height up.
        const double len = 1.5 * charSize_ * double(text.size());
        const double rx = dir_ == LabelDirection::Up ? 0 : dir_ == LabelDirection::Down ? -1 : 1;
        const double ry = dir_ == LabelDirection::Up ? 1 : 0;
        const double ux = -ry, uy = rx;
        for (double a : {0.0, len})
            for (double b : {0.0, charSize_})
                take(penX_ + a * rx + b * ux, penY_ + a * ry + b * uy);
    }
    void lineType(LineType) override {}
    void direction(LabelDirection d) override { dir_ = d; }
    void PlEnd() override {}

    bool any() const { return minX_ <= maxX_; }
    double minX() const { return minX_; }
    double minY() const { return minY_; }
    double maxX() const { return maxX_; }
    double maxY() const { return maxY_; }

  private:
    void take(double x, double y) {
        minX_ = std::min(minX_, x);
        maxX_ = std::max(maxX_, x);
        minY_ = std::min(minY_, y);
        maxY_ = std::max(maxY_, y);
    }
    std::string unused_;
    double penX_ = 0, penY_ = 0, charSize_ = 16;
    LabelDirection dir_ = LabelDirection::Normal;
    double minX_ = std::numeric_limits<double>::max(), minY_ = minX_;
    double maxX_ = std::numeric_limits<double>::lowest(), maxY_ = maxX_;
};

SheetRect rectOfPaper(int paperCode, double x1, double y1, double x2, double y2) {
    const SheetPoint a = sheetPointOfPaper(paperCode, x1, y1);
    const SheetPoint b = sheetPointOfPaper(paperCode, x2, y2);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace

SheetRect plotAreaOnSheet(int paperCode) {
    const PlotWindow w = plotWindow(paperCode);
    return rectOfPaper(paperCode, 0, 0, w.width, w.height);
}

SheetRect drawnExtentOnSheet(AppState& d, const VbArray<Integer>& sheet, int row, int paperCode,
                             int planStyle) {
    const SheetFrame f = standardFrame(sheet, row, paperSheetScale(paperCode));
    const double fx = sheet(row, kSheetX), fy = sheet(row, kSheetY);
    SheetRect r{fx, fy, fx + f.width, fy + f.height};
    if (row < 1 || row > kStandardRows) return r;

    // The row alone, placed where it is: the renderers draw every placed row.
    VbArray<Integer> one = sheet;
    for (int k = 1; k <= kStandardRows; ++k) one(k, kSheetPlaced) = 0;
    one(row, kSheetPlaced) = 1;

    BoundsEmitter bounds;
    GlyphCache glyphs;
    PaperPlotter plotter(bounds, glyphs);
    const auto goOn = [](int16_t) { return 2; };
    try {
        if (row <= kFloors) {
            const int keptFloor = d.CurFloor;
            PlotDraw(d, one, {planStyle, paperCode}, plotter, goOn);
            d.CurFloor = keptFloor;
        } else if (d.DrawElemNext.inBounds(row - 5) && d.DrawElemNext(row - 5) > 1) {
            plotter.setIntegerArcs(true);
            FacePlot(d, one, row - 5, paperCode, plotter);
        }
    } catch (...) {
        // A drawing the renderer cannot finish shows the part it drew and its frame.
    }
    if (!bounds.any()) return r;
    const SheetRect drawn =
        rectOfPaper(paperCode, bounds.minX(), bounds.minY(), bounds.maxX(), bounds.maxY());
    return {std::min(r.left, drawn.left), std::min(r.top, drawn.top),
            std::max(r.right, drawn.right), std::max(r.bottom, drawn.bottom)};
}

}  // namespace brak
