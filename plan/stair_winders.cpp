// Winder treads of a quarter turn: slices that fan out from one entrance end of the stair
// rectangle, three of 30° (kinds 1 and 2) or two of 45° (kinds 3 and 4), kinds 2 and 4 the
// mirror images of 1 and 3.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/vb_types.h"
#include "plan/stairs.h"

namespace brak {

namespace {

int roundUnit(double v) {
    return static_cast<int>(vb::roundHalfEven(v));
}

struct Box {
    int x0, y0, x1, y1;
    bool contains(StairPoint p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

Box boxOf(StairPoint a, StairPoint b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

double length(int dx, int dy) {
    return std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
}

// The two points at distance t from B on the line through B square to d.
std::array<StairPoint, 2> candidates(StairPoint b, StairPoint d, double t) {
    if (std::abs(d.x) <= 20) return {{{roundUnit(b.x - t), b.y}, {roundUnit(b.x + t), b.y}}};
    if (std::abs(d.y) > 20) {
        const double m = std::sqrt(
            t * t * d.y * d.y / (static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y));
        auto at = [&](double x) {
            return StairPoint{roundUnit(x),
                              roundUnit(b.y + (x - b.x) * (-static_cast<double>(d.x) / d.y))};
        };
        return {at(b.x - m), at(b.x + m)};
    }
    return {{{b.x, roundUnit(b.y - t)}, {b.x, roundUnit(b.y + t)}}};
}

// The first candidate inside the box, a point within 10 of Z* taken as Z* itself.
std::optional<StairPoint> accepted(const std::array<StairPoint, 2>& cs, StairPoint z,
                                   const Box& box) {
    for (StairPoint p : cs) {
        if (std::abs(p.x - z.x) <= 10 && std::abs(p.y - z.y) <= 10) p = z;
        if (box.contains(p)) return p;
    }
    return std::nullopt;
}

}  // namespace

std::vector<Tread> StairWinders(const StairRect& r, int kind, double inset) {
    const int w = (kind == 1 || kind == 2) ? 3 : 2;
    const double alpha = (kStairPi / 2) / w;
    const StairPoint d{r.n2.x - r.n.x, r.n2.y - r.n.y}, e{r.f.x - r.n.x, r.f.y - r.n.y};

    // The fan centre V: the right-hand entrance end for kinds 1 and 3, the left for 2 and 4.
    int side;
    if (d.y > 0)
        side = e.x <= 0 ? 2 : 1;
    else if (d.y < 0)
        side = e.x >= 0 ? 2 : 1;
    else if (d.x > 0)
        side = e.y >= 0 ? 2 : 1;
    else
        side = e.y <= 0 ? 2 : 1;
    if (kind == 2 || kind == 4) side = 3 - side;
    const StairPoint v = side == 1 ? r.n : r.f, u = side == 1 ? r.f : r.n;
    const StairPoint wc = side == 1 ? r.n2 : r.f2, z = side == 1 ? r.f2 : r.n2;

    const double lenU = length(u.x - v.x, u.y - v.y) - inset;
    const double lenW = length(d.x, d.y) - inset;
    const double thetaU = PolarAngle(u.x - v.x, u.y - v.y);
    const double thetaW = PolarAngle(wc.x - v.x, wc.y - v.y);
    const double ux = -inset * std::cos(thetaU), uy = -inset * std::sin(thetaU);
    const double vx = -inset * std::cos(thetaW), vy = -inset * std::sin(thetaW);
    const StairPoint uS{roundUnit(u.x + ux), roundUnit(u.y + uy)};
    const StairPoint wS{roundUnit(wc.x + vx), roundUnit(wc.y + vy)};
    const StairPoint zS{roundUnit(z.x + ux + vx), roundUnit(z.y + uy + vy)};
    const Box box1 = boxOf(uS, zS), box2 = boxOf(wS, zS);

    std::vector<Tread> rows;
    auto corner3 = [&] { return rows.empty() ? uS : rows.back()[2]; };

    // First sweep, along the far edge from U*.
    const StairPoint d1{v.x - uS.x, v.y - uS.y};
    for (int k = 1; k <= w - 1; ++k) {
        const double t = std::fabs(std::tan(k * alpha) * lenU);
        if (auto c = accepted(candidates(uS, d1, t), zS, box1))
            rows.push_back({v, corner3(), *c, v});
    }
    if (static_cast<int>(rows.size()) == w - 1) {
        rows.push_back({v, corner3(), zS, wS});
        return rows;
    }

    // Second sweep, along the side edge from W*: the first row it adds takes in the far corner.
    const StairPoint d2{v.x - wS.x, v.y - wS.y};
    int cornerRow = -1;
    auto previous = [&] {
        if (rows.empty()) return uS;
        return static_cast<int>(rows.size()) - 1 == cornerRow ? rows.back()[3] : rows.back()[2];
    };
    for (int k = 1; k <= w - 1 && static_cast<int>(rows.size()) < w - 1; ++k) {
        const double t = std::fabs(std::tan(kStairPi / 2 - k * alpha) * lenW);
        auto c = accepted(candidates(wS, d2, t), zS, box2);
        if (!c) continue;
        if (cornerRow < 0) {
            rows.push_back({v, corner3(), zS, *c});
            cornerRow = static_cast<int>(rows.size()) - 1;
        } else {
            rows.push_back({v, previous(), *c, v});
        }
    }
    if (cornerRow >= 0)
        rows.push_back({v, previous(), wS, v});
    else
        rows.push_back({v, corner3(), zS, wS});
    return rows;
}

}  // namespace brak
