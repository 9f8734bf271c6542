// CG panels in the symbol mode: placing a panel of the kind chosen in the CG panel tool window
// from the picks, the depth point of a horizontal panel on a slanted edge, and deleting panels
// under a click or inside a rectangle (limited to the ticked kinds).
#pragma once

#include "core/app.h"
#include "drafting/segment.h"
#include "plan/kigo_input.h"

namespace brak {

// PanelDepthPoint: the point beside pick a at the perpendicular offset of p from the line
// through a and b (a and b differ in x and in y). Worked wide: the products of the line's
// constants overflow 16 bits within the drawing.
drafting::Point panelDepthPoint(drafting::Point a, drafting::Point b, drafting::Point p);

// The heights of a lying column (柱横) of width c from L1 and L2 along a run of `length`
// stored units: fields 5 to 8.
struct BeamHeights {
    float v5 = 0, v6 = 0, v7 = 0, v8 = 0;
};
BeamHeights beamHeights(int l1, int l2, double c, double length, int moduleMm);

// Tool 17: the two points by pick style and kind, then CgPanelStore (the capacity box at the
// 3000th panel of a floor), the rubber band off and the new panel drawn.
void CgPanelPlace(App& app, const CgPaletteChoice& cg, drafting::Segment corners);

// Tool 19: every panel under the click goes, each with a redraw and a beep.
void PanelPointDelete(App& app, int px, int py);
// Tool 18: every panel of a ticked kind with both points inside goes, each with a beep; then
// one redraw.
void PanelRangeDelete(App& app, const CgPaletteChoice& cg, const drafting::Rect& r);

}  // namespace brak
