// The elevation renderer: one placed elevation face, element by element by its kind (lines in
// three line types, rectangles, tile patterns, characters, dimension figures, arcs and
// circles), into a figure sink: the plot's (FacePlot) or the export's DXF.DUM records
// (DxfRituMen, dxf_dum_elevation.h). The detailed plans draw their elements by the same rules.
#pragma once

#include "core/app_state.h"
#include "output/sinks/drawing_figures.h"

namespace brak {

// FacePlot: face 1 to 4 of DrawElem, placed by sheet row face + 5 on paper `paperCode`. A face
// never placed (orientation 0) writes nothing.
void FacePlot(const AppState& d, const VbArray<Integer>& sheet, int face, int paperCode,
              DrawingFigureSink& sink);

// Where the elevations and the detailed plans plot their elements otherwise: a tile pattern
// too low for one course is a run-time error in an elevation and draws nothing in a detailed
// plan; the elevation forms its dimension value in 16 bits, the detailed plan shows values
// up to 99999 whole.
struct ElemPlotRules {
    bool lowBrickIsError;
    bool wideFigures;
    // An elevation face's line ends are taken in Single by the plot and the export alike; the
    // detailed plans' in the sink's arithmetic.
    bool endsInSingle = true;
};

// The elements of face or floor `k` of DrawElem, placed by `p`: the drawing rules the
// elevation faces and the detailed plans share (kinds 1 to 12 and the arcs), into a sink.
void DrawElemPlot(const AppState& d, int k, const Placement& p, DrawingFigureSink& sink,
                  ElemPlotRules rules);

}  // namespace brak
