// The tools of the detailed-plan editor behind HSEdit that work on what is already stored or
// read files: deleting by point and by range, the cut-out of a rectangle, and the registered
// symbols (their library, turns and placement). Each runs inside one call of HSEdit.
#pragma once

#include "detail/edit_click.h"
#include "drafting/annotation.h"
#include "drafting/range_cut.h"

namespace brak {

// The kinds the detailed-plan editor stores a dimension line with: end marks of radius 10 (full
// circles), the line and its extension lines solid, the figures.
inline constexpr drafting::DimensionCodes kHsDimension{kHsFullCircle, 10, kHsSolid, kHsFigures};

// HsDelPoint: every element of CurFloor that the pick hits goes (kind 0); a deleted straight
// line beeps; a dimension line, an extension line or figures hit take the whole dimension placed
// with them; then the floor is redrawn.
void HsDelPoint(App& app, int px, int py);
// HsDelRange: every element inside the rectangle goes, one beep each; then the redraw.
void HsDelRange(App& app, const drafting::Rect& r);
// HsCutOut: what lies wholly inside goes, straight lines are cut back to the border (a line
// cut in two gets its second piece appended); then the redraw. False when a piece found the
// floor full: the click ends without the redraw.
bool HsCutOut(App& app, HsStorer& add, const drafting::Rect& r);

// The cut of one stored straight line (x1 <= x2) at the rectangle's border, from the crossing
// candidates a line of its direction can have.
drafting::LineCut hsCutLine(int x1, int y1, int x2, int y2, const drafting::Rect& r);

// Tool 50 (HsKigoLoad): the placement box of the chosen symbol; tool 19 (HsKigoPut): one copy
// of it at the cursor, after the question.
void HsKigoLoad(App& app, const HsPalette& palette);
void HsKigoPut(App& app, const HsPalette& palette, HsStorer& add);

}  // namespace brak
