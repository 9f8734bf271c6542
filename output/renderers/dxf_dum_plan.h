// DxfDumMake, the plans of the DXF and SXF export: every placed floor plan drawn by the plan
// renderer (plan_plot.cpp) into the DXF.DUM sink as line, circle, arc and text records in sheet
// coordinates (walls in the three wall styles, openings, columns, drafting elements, room
// outlines, roof lines).
#pragma once

#include "common/steps.h"
#include "core/app_state.h"
#include "output/sinks/dxf_dum.h"

namespace brak {

struct DxfPlanParams {
    int planStyle = 1;  // wall style 1 標準, 2 白抜, 3 塗潰; + 10 with roof lines
    int paperCode = 1;
};

// Floors 1 up to PlanSetting(9) whose sheet row is placed, in floor order, appended to `out`.
// `d` is the run's copy of the drawing (its CurFloor is left past the last floor). A run-time
// error goes to `report`: retry repeats the step, continue goes on with the next, leave ends
// the generator (what was written stays). Returns false when it was left.
bool DxfDumMake(AppState& d, const VbArray<Integer>& sheet, const DxfPlanParams& params,
                DxfDumWriter& out, const vb::ErrorReporter& report);

}  // namespace brak
