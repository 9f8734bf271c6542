// Clipping a segment to an axis-parallel box.
#include "common/segment_clip.h"

#include <algorithm>

namespace vb {

bool clipInterval(double x, double y, double dx, double dy, double loX, double loY, double hiX,
                  double hiY, double& t0, double& t1) {
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x - loX, hiX - x, y - loY, hiY - y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

bool clipSegment(double& x1, double& y1, double& x2, double& y2, double loX, double loY, double hiX,
                 double hiY) {
    const double dx = x2 - x1, dy = y2 - y1;
    double t0 = 0, t1 = 1;
    if (!clipInterval(x1, y1, dx, dy, loX, loY, hiX, hiY, t0, t1)) return false;
    // An end inside the box stays exactly where it was.
    const double nx1 = t0 > 0 ? x1 + t0 * dx : x1, ny1 = t0 > 0 ? y1 + t0 * dy : y1;
    const double nx2 = t1 < 1 ? x1 + t1 * dx : x2, ny2 = t1 < 1 ? y1 + t1 * dy : y2;
    x1 = nx1;
    y1 = ny1;
    x2 = nx2;
    y2 = ny2;
    return true;
}

}  // namespace vb
