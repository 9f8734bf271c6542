// The click tests of the drafting editors' one-point deletion: a stored segment, and the chord
// of an arc between its end points.
#pragma once

#include "drafting/segment.h"

namespace brak::drafting {

// Whether a click at (px, py) hits the segment: within 5 units of its x span; an axis-parallel
// segment only inside its y span (a horizontal one exactly on its y); a slanted one less than
// 15 units off, measured along y for a flat segment and along x for a steep one. The ends are
// ordered first, so a segment entered right to left or bottom to top is hit alike.
bool segmentHit(double px, double py, Segment s);

// Whether a click hits the straight chord from s to e (ordered as ArcEndPoints gives them):
// inside its x span without tolerance; an axis-parallel chord inside its y span; any other
// less than 15 units off along y.
bool chordHit(double px, double py, Point s, Point e);

}  // namespace brak::drafting
