// Drawing the detailed plan on the drawing window: one element (HSDspOne) and the whole current
// floor (HSDsp), through the plan's canvas primitives in stored units (ten to a canvas unit).
#pragma once

#include <optional>
#include <string>

#include "core/app.h"
#include "detail/element_table.h"

namespace brak {

// The text of a character element's code (code page 932; a double-byte code is its 16-bit
// pattern); empty for a code that is no character.
std::string hsCharText(int code);

// The box, in canvas units, that an element draws in on the drawing window: a line's or box's
// corners, an arc's circle, a character's cell (its code in field 4 is no coordinate), the
// digits of dimension figures; none for a kind drawn nowhere.
struct HsDrawnBox {
    double x0, y0, x1, y1;
    bool operator==(const HsDrawnBox&) const = default;
};
std::optional<HsDrawnBox> hsDrawnBox(const HsElem& e);

// Element e of `floor` on `c`; `viewScale` decides whether characters are lettered (above 1).
void hsDrawElement(const AppState& s, Canvas& c, int floor, int e, double viewScale);

// HSDspOne: element PickPhase of CurFloor on the drawing window.
void HSDspOne(App& app);
// HSDsp: the canvas cleared with its grid, then every element of CurFloor; PickPhase 0.
void HSDsp(App& app);

// The floor label of the detailed plan in the main window: the floor with a leading blank and
// "階".
std::string hsFloorLabel(int floor);

}  // namespace brak
