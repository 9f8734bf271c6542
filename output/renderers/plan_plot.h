// The plan renderer: every placed floor plan of the sheet, element by element, drawn by the
// rules of its kind (walls in the standard, hollow and filled styles, sliding doors, columns,
// doors, fittings, drafting elements, stair treads, roof lines) into a figure sink: the plot's
// here (PlotDraw), the export's DXF.DUM records through DxfDumMake (dxf_dum_plan.h).
#pragma once

#include "common/steps.h"
#include "core/app_state.h"
#include "output/sinks/drawing_figures.h"

namespace brak {

struct PlanPlotParams {
    int planStyle = 1;  // wall style 1 standard, 2 hollow, 3 filled; + 10 with roof lines
    int paperCode = 1;
};

// PlotDraw: floors 1 up to PlanSetting(9) whose sheet row is placed, each through the sink
// after place(). `d` is the run's copy of the drawing; its CurFloor is left at the last floor
// looked at. A run-time error goes to `report`: retry repeats the element, continue goes on
// with the next, leave ends the plans. Returns false when it was left.
bool PlotDraw(AppState& d, const VbArray<Integer>& sheet, const PlanPlotParams& params,
              DrawingFigureSink& sink, const vb::ErrorReporter& report);

// Has `to` start from what `from` keeps of the plans' worked-out parts (the walls as drawn, the
// grids of indoor rooms and the hollow outlines): a run's copy of the open set from the set, or
// the set from its copy after the run. Each part is checked against the tables of `to` at its
// first use. Both states must be used by the calling thread alone.
void sharePlanWorkedOut(const AppState& from, const AppState& to);

}  // namespace brak
