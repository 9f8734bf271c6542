// The plan editor's rules for one element: the working element a pick sequence gives, putting
// ends in order, door hinge and side digits, the inner shoji beside a sliding door, and adding
// an element to the current floor with its capacity and duplicate tests.
#pragma once

#include <optional>

#include "core/app_state.h"

namespace brak {

// The element one pick sequence builds, in stored units (tenths of a canvas unit).
struct WorkingElement {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int code = 0;  // base code 1 … 18, without the bay-window 300
    bool bay = false;
    int attr = 0;
    int attr2 = 0;
};

// Puts the ends in order: horizontal and sloped elements left to right, vertical ones top
// to bottom. Returns true when the ends were exchanged.
bool orderEnds(WorkingElement& e);

// The side digit of an opening from a third point (stored units): 1 left of a vertical
// opening or on it, or on or below (greater y) a horizontal or sloped one; else 0.
int doorSideDigit(const WorkingElement& e, int cx, int cy);

// Whether a point lies on the element from (x1, y1) to (x2, y2), all in stored units: within
// its x span, ends included, and then on an axis-parallel element within its y span, on a
// sloped one less than `tolerance` from the element's y at the point's x.
bool onElementLine(int x1, int y1, int x2, int y2, int px, int py, double tolerance);

// The first sliding door of the current floor under the point (stored units), or nothing.
std::optional<int> slidingDoorAt(const AppState& s, int px, int py);

// The inner shoji 40 units beside a sliding door: `towardsFirst` (the answer Yes) moves it to
// the smaller x of a vertical door, or to the greater y of a horizontal or sloped one.
WorkingElement innerShojiBeside(const WorkingElement& door, bool towardsFirst);

enum class AddResult { Added, Duplicate, Full };
struct AddOutcome {
    AddResult result;
    int index = 0;          // the new element's index when added
    bool wallsCut = false;  // it takes part in a cut of the walls as drawn
};

// Adds the element to the current floor at its next-free index: refused when the floor holds
// its 3000 elements, skipped when an element of the same kind (code Mod 100) has the same ends.
// An added element marks the plan changed. It is stored as given; whether it cuts a wall as
// drawn, or is a wall cut by what lies on it (core/wall_openings.h), is answered so that the
// view can draw the floor anew.
AddOutcome addPlanElement(AppState& s, const WorkingElement& e);

}  // namespace brak
