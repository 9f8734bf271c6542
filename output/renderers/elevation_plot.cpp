// The elements of an elevation face (or a detailed plan's floor) as figures, drawn once for
// the plot and the export.
#include "output/renderers/elevation_plot.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/vb_types.h"
#include "drafting/brick_pattern.h"
#include "output/renderers/dxf_dum_elevation.h"
#include "output/runs/sheet_layout.h"
#include "output/sinks/dxf_dum_sink.h"
#include "output/sinks/plot_placement.h"

namespace brak {

namespace {

// The tile pattern in the rectangle (x1, y1)-(x2, y2), canvas units: courses 4 units high
// laid from y1 towards larger y, joints 8 apart, those of neighbouring courses offset by 4.
void tilePattern(DrawingFigureSink& s, double x1, double y1, double x2, double y2,
                 bool lowIsError) {
    // The export lays a face's pattern out from the rectangle's smaller corner.
    if (s.rules().ordersTileCorners) {
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
    }
    const int h = vb::CInt(std::abs(y1 - y2));
    if (vb::CInt(h / 4.0) == 0 && lowIsError) vb::throwError(vb::kErrDivisionByZero);
    for (const drafting::BrickStroke& b : drafting::brickStrokes(x1, y1, x2, y2, {4, 8, true}))
        s.segment(b.x1, b.y1, b.x2, b.y2, false);
}

}  // namespace

void FacePlot(const AppState& d, const VbArray<Integer>& sheet, int face, int paperCode,
              DrawingFigureSink& s) {
    const int row = face + 5;
    if (sheet(row, kSheetTurn) == 0) return;
    OnceSink once(s);  // each line of the face once
    DrawElemPlot(d, face, placementFor(sheet, row, paperCode, d.ModuleMm),
                 s.rules().leavesOutRepeats ? s : once, {true, false});
}

void DxfRituMen(const AppState& d, const VbArray<Integer>& sheet, int row, int face, int paperCode,
                DxfDumWriter& out) {
    DxfDumSink sink(out, paperCode);
    // The faces' line writer writes nothing for a line whose ends meet on the sheet.
    sink.setDropsPointLines(true);
    DrawElemPlot(d, face, placementFor(sheet, row, paperCode, d.ModuleMm), sink, {true, false});
}

void DrawElemPlot(const AppState& d, int face, const Placement& p, DrawingFigureSink& s,
                  ElemPlotRules rules) {
    s.place(p);
    const bool single = s.rules().single;
    // A value as the sink keeps it between the steps of a rule (Single in the plot).
    auto S = [&](double v) { return single ? double(float(v)) : v; };
    auto tenth = [&](double v) { return S(S(v) / 10); };
    // A line end: stored tenths to canvas units.
    auto end = [&](double v) {
        return rules.endsInSingle ? double(float(float(v) / 10.0f)) : tenth(v);
    };
    auto line10 = [&](double x1, double y1, double x2, double y2, bool chained = false) {
        s.segment(end(x1), end(y1), end(x2), end(y2), chained);
    };
    const int last = std::min<int>(d.DrawElemNext(face) - 1, d.DrawElem.UBound(3));
    for (int e = 1; e <= last; ++e) {
        auto f = [&](int k) { return int(d.DrawElem(face, k, e)); };
        const int kind = f(5);
        if (kind == 0) continue;
        const double x1 = S(f(1) - p.extMinX), y1 = S(f(2) - p.extMinY);
        const double x2 = S(f(3) - p.extMinX), y2 = S(f(4) - p.extMinY);
        if (kind > 1000) {
            if (kind % 10 == 4) {
                s.fullCircle(tenth(x1), tenth(y1), tenth(f(3)));
            } else {
                s.arc(tenth(x1), tenth(y1), tenth(f(3)), vb::CInt(180 / kPlotPi * f(4) / 100),
                      vb::CInt(180 / kPlotPi * (kind - 1005) / 100), true);
            }
            continue;
        }
        switch (kind) {
            case 1:
            case 4:
            case 5:
            case 10:
                line10(x1, y1, x2, y2);
                break;
            case 2:
            case 3:
                s.lineType(kind == 2 ? LineType::Short : LineType::Dash);
                line10(x1, y1, x2, y2);
                s.lineType(LineType::Solid);
                break;
            case 6:
                line10(x1, y1, x2, y1);
                line10(x2, y1, x2, y2, true);
                line10(x2, y2, x1, y2, true);
                line10(x1, y2, x1, y1, true);
                break;
            case 7:
                tilePattern(s, end(x1), end(y1), end(x2), end(y2), rules.lowBrickIsError);
                break;
            case 11:
                s.character(S(S(tenth(x1) + vb::CInt(16 * f(3))) + 1), S(tenth(y1) - 1),
                            uint16_t(f(4) & 0xFFFF));
                break;
            case 12:
                s.figure(
                    vb::CInt(x1 / 10.0), vb::CInt(y1 / 10.0),
                    rules.wideFigures ? f(4) * 10 + f(3) % 10 : vb::CInt(f(4) * 10 + f(3) % 10),
                    f(3) / 10 == 1);
                break;
            default:
                break;
        }
    }
}

}  // namespace brak
