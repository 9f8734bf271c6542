// The brick pattern.
#include "drafting/brick_pattern.h"

#include <cmath>

#include "common/vb_types.h"

namespace brak::drafting {

std::vector<BrickStroke> brickStrokes(double left, double top, double right, double bottom,
                                      BrickPitch pitch) {
    std::vector<BrickStroke> out;
    double height = std::fabs(bottom - top);
    if (pitch.roundHeight) height = vb::roundHalfEven(height);
    const int courses = int(vb::roundHalfEven(height / pitch.course));
    if (courses < 1) return out;
    const double step = height / courses;
    for (int i = 1; i <= courses - 1; ++i)
        out.push_back({left, top + i * step, right, top + i * step});
    const int half = courses / 2;
    const int halfUp = courses % 2 == 1 ? half + 1 : half;
    const double j = pitch.joint;
    for (int k = 1;; ++k) {
        for (int q = 1; q <= half; ++q) {
            const double y = top + (2 * q - 1) * step;
            out.push_back({left + j * k - j / 2, y, left + j * k - j / 2, y + step});
        }
        if (left + j * k < right) {
            for (int q = 1; q <= halfUp; ++q) {
                const double y = top + 2 * (q - 1) * step;
                out.push_back({left + j * k, y, left + j * k, y + step});
            }
        }
        if (left + j * k + j / 2 >= right) break;
    }
    return out;
}

}  // namespace brak::drafting
