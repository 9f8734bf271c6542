// Drafting arcs.
#include "drafting/arcs.h"

#include <cmath>

#include "common/vb_types.h"

namespace brak::drafting {

namespace {

using vb::CInt;

// The angle of p about the centre c in [0, 2π): from |ey| / distance with the distance rounded
// to a whole unit, then placed in its quarter by the signs of the offsets.
double angleAbout(Point c, Point p, bool exactDistance = false) {
    const int ex = p.x - c.x, ey = p.y - c.y;
    const double distance = std::sqrt(double(ex) * ex + double(ey) * ey);
    const double g = exactDistance ? distance : CInt(distance);
    const double b = g == 0 ? 0 : std::fabs(double(ey)) / g;
    double beta;
    if (b < 1e-7)
        beta = 0;
    else if (b > 0.999999)
        beta = kDraftQuarterTurn;
    else
        beta = std::atan(b / std::sqrt(1 - b * b));
    if (ex < 0 && ey < 0) return kDraftPi - beta;
    if (ex <= 0 && ey >= 0) return kDraftPi + beta;
    if (ex > 0 && ey > 0) return 2 * kDraftPi - beta;
    return beta;
}

double radians(int degrees) {
    return degrees / 180.0 * kDraftPi;
}

}  // namespace

int arcEndCode(double endAngle) {
    return 1005 + 10 * (CInt(endAngle * 1000) / 10);
}

double arcStartOf(int startField) {
    return startField / 1000.0;
}

double arcEndOf(int code) {
    return (code - 1005) / 1000.0;
}

int wholeDegrees(double s) {
    if (s > 0.999999) return 90;
    if (s < -0.999999) return -90;
    return CInt(std::atan(s / std::sqrt(1 - s * s)) * 180 / kDraftPi);
}

std::optional<ArcElement> ThreePointArc(Point s, Point e, Point m, ArcRules rules) {
    // The chord and the third point seen from the start, y counted upwards.
    const float dx = float(e.x - s.x), dy = float(s.y - e.y);
    const float mx = float(m.x - s.x), my = float(s.y - m.y);
    double l1 = std::sqrt(double(dx) * dx + double(dy) * dy);
    double l3 = std::sqrt(double(mx) * mx + double(my) * my);
    if (rules.wholeUnitChord) {
        l1 = CInt(l1);
        l3 = CInt(l3);
    }
    if (l1 < 1 || l3 < 1) return std::nullopt;
    const int a1 = wholeDegrees(dy / l1);
    // The third point in the chord's frame: u along the chord, w across it (to the right of the
    // chord's direction on the screen).
    float u, w;
    if (rules.horizontalChordDirect && s.y == e.y) {
        u = mx;
        w = float(m.y - s.y);
        if (w == 0) return std::nullopt;
    } else {
        int a3 = wholeDegrees(my / l3);
        if (mx < 0 && my < 0) a3 = -180 - a3;
        if (mx < 0 && my > 0) a3 = 180 - a3;
        const int d = a1 - a3;
        if (d > 90 || d < -90) return std::nullopt;
        u = float(std::cos(radians(d)) * l3);
        w = float(std::sin(radians(d)) * l3);
        if (w == 0) return std::nullopt;
        if (u <= 0 || u > l1) return std::nullopt;
    }
    const double k = l1 * u - double(u) * u - double(w) * w;
    double radius = std::sqrt(l1 * l1 / 4 + k * k / (4.0 * double(w) * w));
    if (rules.limitRoundedRadius) radius = vb::roundHalfEven(radius);
    if (radius > 30000) return std::nullopt;
    // The centre from the start, along and across the chord, turned back to the axes.
    int p = CInt(l1 / 2), q = CInt(k / (2.0 * w));
    const double sine = dy / l1;
    if (sine >= 1e-7 || sine <= -1e-7) {
        const int g = CInt(std::sqrt(double(p) * p + double(q) * q));
        const int ac =
            (g == 0 || std::fabs(double(q) / g) < 1e-7) ? 0 : wholeDegrees(double(q) / g);
        const int t = ac + a1;
        p = CInt(g * std::cos(radians(t)));
        q = CInt(g * std::sin(radians(t)));
    }
    const Point c{s.x + p, s.y - q};
    float angS = float(angleAbout(c, s)), angE = float(angleAbout(c, e));
    const double angM = angleAbout(c, m, rules.thirdPointExactDistance);
    // Counter-clockwise from angE to angS through the third point.
    const bool keep = (e.y > s.y && angM >= angS && angM >= angE) || (angE <= angM && angM <= angS);
    if (!keep && angM >= angS) std::swap(angS, angE);
    return ArcElement{c.x, c.y, CInt(radius), CInt(double(angE) * 1000), arcEndCode(angS)};
}

}  // namespace brak::drafting
