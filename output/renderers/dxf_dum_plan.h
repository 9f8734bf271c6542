// DxfDumMake, the plans of the DXF and SXF export: every placed floor plan drawn by the plan
// renderer (plan_plot.cpp) into the DXF.DUM sink as line, circle, arc and text records in sheet
// coordinates (walls in the three wall styles, openings, columns, drafting elements, room
// outlines, roof lines).
#pragma once

#include <memory>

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

// The same records drawn part after part, so that the parts can be shared out between threads:
// part 2 × floor is the floor's walls, openings and columns, part 2 × floor + 1 its drafting
// elements, stairs and roof lines. A drawing that goes on with the parts after those it drew
// writes what DxfDumMake writes for them together (a floor's placement is worked out once, at
// its first part drawn, as is each error reported).
class DxfPlanParts {
  public:
    DxfPlanParts(AppState& d, const VbArray<Integer>& sheet, const DxfPlanParams& params,
                 DxfDumWriter& out, const vb::ErrorReporter& report);
    ~DxfPlanParts();
    DxfPlanParts(const DxfPlanParts&) = delete;
    DxfPlanParts& operator=(const DxfPlanParts&) = delete;
    // The parts `first` to `end` - 1 of the placed floors, in floor order; false when the
    // generator was left (no later call draws anything then).
    bool draw(int first, int end);

  private:
    struct Drawing;
    AppState& d_;
    const VbArray<Integer>& sheet_;
    std::unique_ptr<Drawing> drawing_;
};

}  // namespace brak
