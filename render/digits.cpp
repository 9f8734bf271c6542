// The stroke-digit glyphs.
#include "render/digits.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/codes.h"

namespace brak {

namespace {

struct GridPt {
    int a, b;
};
using Polyline = std::vector<GridPt>;
using Glyph = std::vector<Polyline>;
// The most points of one stroke (the 8).
constexpr size_t kMostPoints = 16;

// Upright glyphs on the 4 × 6 grid, a to the right and b downward.
const std::array<Glyph, 10>& glyphs() {
    static const std::array<Glyph, 10> g{{
        {{{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}}},
        {{{1, 2}, {2, 0}, {2, 6}}, {{1, 6}, {3, 6}}},
        {{{0, 2}, {0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 3}, {0, 5}, {0, 6}, {4, 6}}},
        {{{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {2, 3}},
         {{3, 3}, {4, 4}, {4, 5}, {3, 6}, {1, 6}, {0, 5}}},
        {{{4, 4}, {0, 4}, {0, 3}, {3, 0}, {3, 6}}},
        {{{4, 0}, {0, 0}, {0, 3}, {3, 3}, {4, 4}, {4, 5}, {3, 6}, {1, 6}, {0, 5}}},
        {{{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {0, 3}}},
        {{{0, 0}, {4, 0}, {2, 3}, {2, 6}}},
        {{{3, 3},
          {1, 3},
          {0, 2},
          {0, 1},
          {1, 0},
          {3, 0},
          {4, 1},
          {4, 2},
          {3, 3},
          {4, 4},
          {4, 5},
          {3, 6},
          {1, 6},
          {0, 5},
          {0, 4},
          {1, 3}}},
        {{{4, 2},
          {3, 3},
          {1, 3},
          {0, 2},
          {0, 1},
          {1, 0},
          {3, 0},
          {4, 1},
          {4, 5},
          {3, 6},
          {1, 6},
          {0, 5}}},
    }};
    return g;
}

}  // namespace

void DigitDraw(Canvas& c, int dir, int x, int y, int digit, int size) {
    if (digit < 0 || digit > 9) return;
    const double u = size / 6.0;
    const Rgb black = paletteColor(0);
    auto at = [&](GridPt p, double& px, double& py) {
        // Turned: the upright point (a, b) stands at (b, 4 - a).
        const int a = dir == 1 ? p.b : p.a, b = dir == 1 ? 4 - p.a : p.b;
        px = static_cast<float>(x + a * u);
        py = static_cast<float>(y + b * u);
    };
    // Each stroke is drawn as one polyline: the picture's canvas takes it as one figure.
    std::array<double, 2 * kMostPoints> xy;
    for (const Polyline& line : glyphs()[static_cast<size_t>(digit)]) {
        const size_t n = std::min(line.size(), kMostPoints);
        for (size_t k = 0; k < n; ++k) at(line[k], xy[2 * k], xy[2 * k + 1]);
        c.polyline(xy.data(), static_cast<int>(n), black);
    }
}

}  // namespace brak
