// Elevation plotting: one placed elevation face, element by element by its kind (lines in
// three line types, rectangles, tile patterns, characters, dimension figures, arcs and
// circles), into a figure sink.
#pragma once

#include "core/app_state.h"
#include "output/drawing_figures.h"

namespace brak {

// FacePlot: face 1 to 4 of DrawElem, placed by sheet row face + 5 on paper `paperCode`. A face
// never placed (orientation 0) writes nothing.
void FacePlot(const AppState& d, const VbArray<Integer>& sheet, int face, int paperCode,
              DrawingFigureSink& sink);

}  // namespace brak
