// The click tests of the drafting editors' one-point deletion: a stored segment, and the chord
// of an arc between its end points.
#pragma once

#include "drafting/segment.h"

namespace brak::drafting {

// Whether a click at (px, py) hits the segment: within 5 units of its x span; an axis-parallel
// segment only inside its y span (a horizontal one exactly on its y); a slanted one less than
// 15 units off, measured along y for a flat segment and along x for a steep one. The ends are
// ordered first, so a segment entered right to left or bottom to top is hit alike.
bool SegmentHit(double px, double py, Segment s);

// Whether a click hits the straight chord from s to e (ordered as ArcEndPoints gives them):
// inside its x span widened by `spanTolerance` on each side (none in the plan's symbol mode,
// 10 in the elevation editor); an axis-parallel chord inside its y span widened alike; any
// other less than 15 units off along y.
bool chordHit(double px, double py, Point s, Point e, double spanTolerance = 0);

// The elevation editor's one-point deletion of a line, on its stored ends as they are: an
// axis-parallel line within 10 units across it and its span widened by 10; a slanted one less
// than 20 units off, measured along y for a flat line and along x for a steep one, with no
// test of its extent (the line through its first end).
bool elevationLineHit(double px, double py, Segment s);

// Dimension figures by their anchor and field 3 (direction digit × 10 + last digit; direction
// 1 written along y): the click box of one-point deletion, the box that range deletion wants
// inside the rectangle, and the smaller box of the cut-outs.
bool figuresHit(int x1, int y1, int field3, double px, double py);
bool figuresInRange(int x1, int y1, int field3, const Rect& r);
bool figuresInCutRange(int x1, int y1, int field3, const Rect& r);

}  // namespace brak::drafting
