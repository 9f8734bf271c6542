// Level roof lines that go straight on from one another, as the pieces do that a split along a
// wall leaves of one line: the roof editor's kind pass and the elevation's ridge details both
// find a line's other pieces so.
#pragma once

#include <cmath>
#include <cstdlib>
#include <utility>

namespace brak {

// An end of a roof line: plan position and height code (stored units).
struct RoofPoint {
    int x = 0, y = 0, z = 0;
};

// Two ends meet when their plan positions and heights each differ by less than this.
constexpr int kRoofEndTouch = 10;

inline bool roofEndsTouch(const RoofPoint& a, const RoofPoint& b) {
    return std::abs(a.x - b.x) < kRoofEndTouch && std::abs(a.y - b.y) < kRoofEndTouch &&
           std::abs(a.z - b.z) < kRoofEndTouch;
}

// Whether the level line a–b goes straight on from `at` in the plan direction (dx, dy), whose
// length is `length`: one of its ends meets `at` and it runs on from there that way, off the
// direction's line by less than kRoofEndTouch a unit of length. Its other end goes to `far`.
inline bool roofLineGoesOn(const RoofPoint& at, double dx, double dy, double length, RoofPoint a,
                           RoofPoint b, RoofPoint& far) {
    if (!roofEndsTouch(a, at)) std::swap(a, b);
    if (!roofEndsTouch(a, at) || a.z != b.z) return false;
    const double ex = b.x - a.x, ey = b.y - a.y;
    if (std::abs(dx * ey - dy * ex) > kRoofEndTouch * length || dx * ex + dy * ey <= 0)
        return false;
    far = b;
    return true;
}

}  // namespace brak
