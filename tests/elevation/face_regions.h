// The elements of an elevation face (x1, z1, x2, z2, kind) that run through a region of it,
// sampled along each element: what the elevation tests look for where nothing should be drawn.
#pragma once

#include <array>
#include <vector>

namespace face_regions {

using Elem = std::array<int, 5>;

template <class Inside>
std::vector<Elem> elementsThrough(const std::vector<Elem>& face, Inside inside) {
    std::vector<Elem> v;
    for (const Elem& e : face) {
        for (int k = 1; k < 32; ++k) {
            const double x = e[0] + (e[2] - e[0]) * k / 32.0, z = e[1] + (e[3] - e[1]) * k / 32.0;
            if (inside(x, z)) {
                v.push_back(e);
                break;
            }
        }
    }
    return v;
}

}  // namespace face_regions
