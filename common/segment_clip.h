// Clipping a segment to an axis-parallel box (Liang–Barsky), for every rasteriser of the suite.
#pragma once

namespace vb {

// The part of the segment from (x, y) along (dx, dy) that lies in the box (loX, loY)-(hiX, hiY),
// as the parameters t0 <= t1 of its ends, narrowed from the t0 and t1 given (0 and 1 for the
// whole segment); false when nothing of it is inside.
bool clipInterval(double x, double y, double dx, double dy, double loX, double loY, double hiX,
                  double hiY, double& t0, double& t1);

// The segment (x1, y1)-(x2, y2) clipped to the box: its ends are moved onto the part inside;
// false when nothing of it is inside.
bool clipSegment(double& x1, double& y1, double& x2, double& y2, double loX, double loY,
                 double hiX, double hiY);

}  // namespace vb
