// The elements of an elevation face as plot figures.
#include "output/elevation_plot.h"

#include <cmath>

#include "common/vb_types.h"
#include "drafting/brick_pattern.h"
#include "output/plot_placement.h"
#include "output/sheet_layout.h"

namespace brak {

namespace {

// The tile pattern in the rectangle (x1, y1)-(x2, y2), canvas units: courses 4 units high
// laid from y1 towards larger y, joints 8 apart, those of neighbouring courses offset by 4.
void tilePattern(DrawingFigureSink& s, float x1, float y1, float x2, float y2, bool lowIsError) {
    // A height that rounds to no course is refused when lowIsError is set: 1 unit gives 0.25,
    // which rounds to 0, while 3 units give 0.75 and pass.
    const int h = vb::CInt(std::abs(double(y1) - y2));
    if (vb::CInt(h / 4.0) == 0 && lowIsError) vb::throwError(vb::kErrDivisionByZero);
    for (const drafting::BrickStroke& b : drafting::brickStrokes(x1, y1, x2, y2, {4, 8, true}))
        s.segment(float(b.x1), float(b.y1), float(b.x2), float(b.y2), false);
}

}  // namespace

void FacePlot(const AppState& d, const VbArray<Integer>& sheet, int face, int paperCode,
              DrawingFigureSink& s) {
    const int row = face + 5;
    if (sheet(row, kSheetTurn) == 0) return;
    OnceSink once(s);  // each line of the face once
    DrawElemPlot(d, face, placementFor(sheet, row, paperCode, d.ModuleMm), once, {true, false});
}

void DrawElemPlot(const AppState& d, int face, const Placement& p, DrawingFigureSink& s,
                  ElemPlotRules rules) {
    s.place(p);
    auto line10 = [&](float x1, float y1, float x2, float y2, bool chained = false) {
        s.segment(x1 / 10.0f, y1 / 10.0f, x2 / 10.0f, y2 / 10.0f, chained);
    };
    // Elements count from 1 and DrawElemNext is one past the last, so a value of 1 draws nothing.
    for (int e = 1; e < d.DrawElemNext(face); ++e) {
        auto f = [&](int k) { return int(d.DrawElem(face, k, e)); };
        const int kind = f(5);
        if (kind == 0) continue;
        // Relative to the extents but still in tenths of a canvas unit; the division by ten comes
        // with each figure.
        const float x1 = float(f(1) - p.extMinX), y1 = float(f(2) - p.extMinY);
        const float x2 = float(f(3) - p.extMinX), y2 = float(f(4) - p.extMinY);
        if (kind > 1000) {
            int a0 = 0, a1 = 3600;
            // A last digit of 4 means a full circle, 0 to 3600 tenths of a degree. Otherwise field
            // 4 is the start angle and kind - 1005 the end angle, both in thousandths of a radian:
            // 1571 becomes 900, that is 90 degrees.
            if (kind % 10 != 4) {
                a0 = vb::CInt(180 / kPlotPi * f(4) / 100);
                a1 = vb::CInt(180 / kPlotPi * (kind - 1005) / 100);
            }
            s.arc(x1 / 10.0f, y1 / 10.0f, float(f(3)) / 10.0f, a0, a1, true);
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
                // The line type stays set in the sink, so it goes back to solid before the next
                // element.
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
                tilePattern(s, x1 / 10.0f, y1 / 10.0f, x2 / 10.0f, y2 / 10.0f,
                            rules.lowBrickIsError);
                break;
            case 11:
                // Field 3 is a shift in steps of 16 canvas units, not a coordinate, so it is read
                // without the extents. The mask turns a negative stored code into its unsigned
                // 16-bit value.
                s.character(x1 / 10.0f + float(vb::CInt(16 * f(3))) + 1, y1 / 10.0f - 1,
                            uint16_t(f(4) & 0xFFFF));
                break;
            case 12:
                // Field 3 carries two things: its last digit is the last digit of the figure and
                // its tens digit 1 sets the flag. Fields 364 and 13 give 3643 with the flag on.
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
