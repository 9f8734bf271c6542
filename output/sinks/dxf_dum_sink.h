// The DXF.DUM records of the export as a figure sink: the sheet transform of the placed drawing
// into 1/100 mm of paper from the centre of the sheet's drawing area, segments as line records
// of the kind their line type and layer give, a filled quadrilateral as its outline and the
// lines that hatch it, full circles and arcs, characters and figures as text records.
#pragma once

#include "output/sinks/drawing_figures.h"
#include "output/sinks/dxf_dum.h"

namespace brak {

class DxfDumSink : public DrawingFigureSink {
  public:
    DxfDumSink(DxfDumWriter& out, int paperCode);

    void place(const Placement& p) override { p_ = p; }
    void segment(double x1, double y1, double x2, double y2, bool chained) override;
    // The outline 1-2-3-4 and eleven lines across it from side 2-3 to side 1-4: the middle one
    // and five either side, laid out on the sheet.
    void filledQuad(const std::array<double, 8>& q, double dx, double dy) override;
    void arc(double cx, double cy, double r, int from, int to, bool angleSteps) override;
    void character(double x, double y, uint16_t code) override;
    void figure(int x, int y, int value, bool vertical) override;
    void lineType(LineType t) override {
        type_ = t;
        kind_ = kind();
    }
    void PlPen1() override {}
    void drafting(bool on) override {
        drafting_ = on;
        kind_ = kind();
    }
    void hatchSegment(double x1, double y1, double x2, double y2) override;
    FigureRules rules() const override { return exportRules(); }
    // The rules the export's drawings are made by.
    static FigureRules exportRules();
    // Whether a line whose ends meet on the sheet is written (the elevation faces write none).
    void setDropsPointLines(bool on) { dropsPointLines_ = on; }

  private:
    // Sheet tenths of a millimetre of a point in canvas units.
    double sheetX(double x) const { return p_.plotK * x + p_.orgX; }
    double sheetY(double y) const { return p_.orgY - p_.plotK * y; }
    double textHeight() const { return 275 / p_.textScale; }
    // The record kind of a segment: solid, dotted or dash-dot, a solid drafting line on the
    // second line layer.
    int kind() const;
    void fileLine(double x1, double y1, double x2, double y2);

    DxfDumWriter& out_;
    int hx_, hy_;
    Placement p_;
    LineType type_ = LineType::Solid;
    bool drafting_ = false;
    int kind_ = kDumLine;  // of the next segment
    bool dropsPointLines_ = false;
};

}  // namespace brak
