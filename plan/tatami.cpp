// Tatami division of a Japanese-style room: the joint lines of the mats over the room's inner
// rectangle, cut into cells of half a module.
#include <array>
#include <cstddef>
#include <vector>

#include "common/vb_types.h"
#include "plan/room_click.h"

namespace brak {

namespace {

// One joint line: along depth grid line `at` (constant y) from width grid line a to b, or
// along width grid line `at` (constant x) from depth grid line a to b.
struct Joint {
    bool alongWidth;  // H: constant y
    int at, a, b;
};

struct Layout {
    int nx, ny;
    std::vector<Joint> joints;
};

constexpr Joint H(int j, int a, int b) {
    return {true, j, a, b};
}
constexpr Joint V(int i, int a, int b) {
    return {false, i, a, b};
}

const std::vector<Layout>& tatamiLayouts() {
    static const std::vector<Layout> kLayouts = {
        {2, 2, {H(1, 0, 2)}},
        {2, 3, {H(1, 0, 2), V(1, 1, 3)}},
        {3, 2, {V(1, 0, 2), H(1, 1, 3)}},
        {3, 3, {H(1, 0, 3), H(2, 1, 3), V(2, 0, 1), V(1, 1, 3)}},
        {3, 4, {V(1, 0, 4), V(2, 1, 3), H(2, 0, 1), H(1, 1, 3), H(3, 1, 3)}},
        {4, 3, {H(1, 0, 4), H(2, 1, 3), V(2, 0, 1), V(1, 1, 3), V(3, 1, 3)}},
        {4,
         4,
         {H(1, 0, 4), H(3, 0, 4), H(2, 1, 3), V(2, 0, 1), V(2, 3, 4), V(1, 1, 3), V(3, 1, 3)}},
        {4,
         5,
         {H(1, 0, 4), H(3, 0, 4), H(4, 0, 4), V(2, 0, 1), V(2, 3, 5), H(2, 1, 3), V(1, 1, 3),
          V(3, 1, 3)}},
        {4,
         6,
         {H(1, 0, 4), H(2, 0, 4), H(4, 0, 4), H(5, 0, 4), V(2, 0, 2), V(2, 4, 6), H(3, 1, 3),
          V(1, 2, 4), V(3, 2, 4)}},
        {5,
         4,
         {V(1, 0, 4), V(3, 0, 4), V(4, 0, 4), H(2, 0, 1), H(2, 3, 5), V(2, 1, 3), H(1, 1, 3),
          H(3, 1, 3)}},
        {6,
         4,
         {V(1, 0, 4), V(2, 0, 4), V(4, 0, 4), V(5, 0, 4), V(3, 1, 3), H(2, 0, 2), H(2, 4, 6),
          H(1, 2, 4), H(3, 2, 4)}},
    };
    return kLayouts;
}

// Cells of half a module (480 units) across an inner length; a remainder above 2 adds one.
int cells(int length) {
    int n = length / 480;
    if (length % 480 > 2) ++n;
    return n;
}

}  // namespace

void TatamiDivide(RoomClick& c) {
    int X0 = 0, Y0 = 0, W = 0, H = 0;
    bool ok = c.steps([&] {
        const vb::Integer x0 = c.x1 + c.inset, y0 = c.y1 + c.inset;
        const vb::Integer x1 = c.x2 - c.inset, y1 = c.y2 - c.inset;
        const vb::Integer w = x1 - x0, h = y1 - y0;
        X0 = x0, Y0 = y0, W = w, H = h;
    });
    if (!ok) return;
    const int nx = cells(W), ny = cells(H);
    for (const Layout& layout : tatamiLayouts()) {
        if (layout.nx != nx || layout.ny != ny) continue;
        auto gx = [&](int i) { return X0 + static_cast<double>(i * W) / nx; };
        auto gy = [&](int j) { return Y0 + static_cast<double>(j * H) / ny; };
        for (const Joint& j : layout.joints) {
            const bool stored = j.alongWidth ? c.line(gx(j.a), gy(j.at), gx(j.b), gy(j.at), 6)
                                             : c.line(gx(j.at), gy(j.a), gx(j.at), gy(j.b), 6);
            if (!stored) return;
        }
        return;
    }
}

}  // namespace brak
