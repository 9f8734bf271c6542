// The elevation faces of the export: one placed face of the elevation table drawn by the
// elevation renderer (elevation_plot.cpp) into the DXF.DUM sink (lines in three line types,
// rectangles, course patterns, characters, dimension figures, circles and arcs).
#pragma once

#include "core/app_state.h"
#include "output/sinks/dxf_dum.h"

namespace brak {

// DxfRituMen: face `face` (1 to 4) of `d.DrawElem`, placed by sheet row `row`, on paper
// `paperCode`. Throws VbError on a data fault (a course pattern too low for one course, a
// figure beyond the Integer range).
void DxfRituMen(const AppState& d, const VbArray<Integer>& sheet, int row, int face, int paperCode,
                DxfDumWriter& out);

}  // namespace brak
