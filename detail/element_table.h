// The detailed plan in memory: DrawElem in its detailed-plan shape (floors 1 to 5, fields 1 to 5,
// elements 1 to 5000), the kind codes of field 5 and what the four geometry fields mean for
// each, and the geometry that the drawing window, the plot and the editor read alike from an
// element (arc angles, dimension values, the brick-hatching pattern).
#pragma once

#include <string>
#include <vector>

#include "core/app_state.h"
#include "drafting/brick_pattern.h"

namespace brak {

// Elements a floor of the detailed plan.
constexpr int kHsElemLimit = 5000;

// HsElemKind: field 5 of an element. Kinds 13 to 1000 and negative kinds are drawn nowhere.
enum HsElemKind : int {
    kHsDeleted = 0,
    kHsSolid = 1,
    kHsDotted = 2,
    kHsDashDot = 3,
    kHsCyanLine = 4,    // solid, light cyan on the drawing window
    kHsYellowLine = 5,  // solid, dark yellow on the drawing window
    kHsBox = 6,
    kHsBrick = 7,
    kHsSolid8 = 8,  // 8 to 10: solid lines (8 and 9 are not plotted)
    kHsSolid9 = 9,
    kHsSolid10 = 10,
    kHsChar = 11,
    kHsFigures = 12,
    kHsArcFirst = 1001,  // from here: circles and arcs, the kind carrying the end angle
    kHsFullCircle = 7284,
};

// One element's five fields.
struct HsElem {
    int f1 = 0, f2 = 0, f3 = 0, f4 = 0, kind = 0;
    bool operator==(const HsElem&) const = default;
};

inline bool isHsArc(int kind) {
    return kind >= kHsArcFirst;
}
// The kind of an arc ending at `endThousandths` thousandths of a radian: 1005 + the end
// rounded down to tens (a hundredth of a radian).
inline int hsArcKind(int endThousandths) {
    return 1005 + 10 * (endThousandths / 10);
}
// End angle in radians of an arc kind, start angle of its field 4.
inline double hsArcEnd(int kind) {
    return (kind - 1005) / 1000.0;
}
inline double hsArcStart(int field4) {
    return field4 / 1000.0;
}
// A circle rather than an arc: start 0 and an end above 6.27 radians.
inline bool hsIsFullCircle(int field4, int kind) {
    return field4 == 0 && hsArcEnd(kind) > 6.27;
}

// Dimension figures: the value field 4 × 10 + (field 3 Mod 10), formed wide so that the values
// up to 99999 that the dimension tools store are shown whole; the direction field 3 \ 10
// (1 figures along a vertical line, any other value along a horizontal one).
inline long hsFigureValue(int f3, int f4) {
    return long(f4) * 10 + f3 % 10;
}
inline int hsFigureDirection(int f3) {
    return f3 / 10;
}
// The value as the figures show it: a leading blank (a minus for a negative value), the digits.
std::string hsFigureText(long value);

// The brick pattern of kind 7 (drafting/brick_pattern.h) at the plot's pitches, in
// drawing-window units: courses about 4 units high, joints 8 apart. The drawing window shows
// kind 7 with the same pitches, so the screen shows what is plotted.
constexpr drafting::BrickPitch kBrickPitch{4, 8, true};

// Sets DrawElem up in its detailed-plan shape, empty: every floor starts at element 1.
void hsTablesEmpty(AppState& s, int elements = kHsElemLimit);

// Element e of floor `floor`.
HsElem hsElem(const AppState& s, int floor, int e);

}  // namespace brak
