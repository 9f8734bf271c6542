// Drafting arcs: the arc through three picked points and the codes an arc element carries (the
// end points of a stored arc are ArcEndPoints, drafting/range_cut.h). Angles count
// counter-clockwise on the screen (y downwards), in radians with the drafting editors' π
// of 3.14159; stored angles are thousandths of a radian.
#pragma once

#include <optional>

#include "drafting/segment.h"

namespace brak::drafting {

constexpr double kDraftPi = 3.14159;
constexpr double kDraftQuarterTurn = 1.570795;

// An arc element: centre, radius, start angle in thousandths of a radian and the code
// 1005 + the end angle in thousandths rounded down to tens.
struct ArcElement {
    int cx = 0, cy = 0, r = 0, start = 0, code = 0;
    bool operator==(const ArcElement&) const = default;
};

// The code of an arc ending at `endAngle` radians: 1005 + 10 × (nearest thousandths \ 10).
int arcEndCode(double endAngle);
// The start and end angles in radians of a stored arc (field 4 and the code).
double arcStartOf(int startField);
double arcEndOf(int code);

// The whole-degree angle of a direction whose sine is `s`: 90 above 0.999999, −90 below
// −0.999999, otherwise asin(s) in degrees rounded half to even.
int wholeDegrees(double s);

// Where the arc rules of the editors differ. The plan's symbol mode works with the exact chord
// and third-point distances and treats every chord alike. The detailed-plan editor rounds the
// chord and the third point's distance to whole units, takes the third point of a horizontal
// chord in the chord's frame as it lies (none of the angle tests apply, so a point beyond the
// chord's ends still gives the circle through the three points), measures the third point's
// angle about the centre from its unrounded distance and limits the rounded radius. The
// elevation editor rounds the chord and the third point's distance alike and otherwise follows
// the plan's rules.
struct ArcRules {
    bool wholeUnitChord = false;
    bool horizontalChordDirect = false;
    bool thirdPointExactDistance = false;
    bool limitRoundedRadius = false;
};
constexpr ArcRules kPlanArcRules{};
constexpr ArcRules kDetailArcRules{true, true, true, true};
constexpr ArcRules kElevationArcRules{true, false, false, false};

// The arc from `s` to `e` that passes `m`: `s` and `e` ordered (s the left end, or the upper
// one of a vertical chord). The chord, the third point's and the centre's directions are
// rounded to whole degrees before the centre is placed. Nothing when the points make no usable
// arc: ends or third point less than a unit apart, the third point more than 90° off the
// chord, on the chord's line or with its foot outside the chord, or a radius above 30000.
std::optional<ArcElement> ThreePointArc(Point s, Point e, Point m, ArcRules rules = kPlanArcRules);

}  // namespace brak::drafting
