// The curves and splines of a drawing: CIRCLE, ARC and ELLIPSE handed on as curves, SPLINE (and
// HELIX's spline) flattened to chords by de Boor's rule, a spline of fit points only, and a
// leader's spline path, as the cubic through its points.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/dxf_walk.h"

namespace dxf::detail {

namespace {

// A NURBS curve by de Boor's rule: its control points (world), weights and knots.
class Nurbs {
  public:
    Nurbs(std::vector<Vec3> points, std::vector<double> weights, std::vector<double> knots,
          int degree)
        : p_(std::move(points)), w_(std::move(weights)), u_(std::move(knots)), k_(degree) {}

    size_t spanOf(double t) const {
        size_t lo = size_t(k_), hi = p_.size();  // u_[lo] <= t < u_[hi]
        if (t >= u_[hi]) {
            size_t s = hi - 1;
            while (s > size_t(k_) && u_[s] == u_[s + 1]) --s;
            return s;
        }
        while (hi - lo > 1) {
            const size_t mid = (lo + hi) / 2;
            if (t < u_[mid])
                hi = mid;
            else
                lo = mid;
        }
        return lo;
    }

    Vec3 at(double t) const {
        const size_t s = spanOf(t);
        const size_t k = size_t(k_);
        double d[12][4];
        for (size_t j = 0; j <= k; ++j) {
            const size_t i = s - k + j;
            const double w = w_[i];
            d[j][0] = p_[i].x * w, d[j][1] = p_[i].y * w, d[j][2] = p_[i].z * w, d[j][3] = w;
        }
        for (size_t r = 1; r <= k; ++r)
            for (size_t j = k; j >= r; --j) {
                const size_t i = s - k + j;
                const double den = u_[i + k - r + 1] - u_[i];
                const double a = den == 0 ? 0 : (t - u_[i]) / den;
                for (int c = 0; c < 4; ++c) d[j][c] = (1 - a) * d[j - 1][c] + a * d[j][c];
            }
        const double w = d[k][3] == 0 ? 1 : d[k][3];
        return {d[k][0] / w, d[k][1] / w, d[k][2] / w};
    }

    double first() const { return u_[size_t(k_)]; }
    const std::vector<double>& knots() const { return u_; }

  private:
    std::vector<Vec3> p_;
    std::vector<double> w_, u_;
    int k_;
};

bool spline(Walk& w, const Entity& e, const Transform& t) {
    std::vector<Vec3> points = w.listed(e, 10, t);
    if (points.size() < 2)
        return throughPoints(w, w.listed(e, 11, t), t.vector(e.p[2]), t.vector(e.p[3]));
    for (Vec3 p : points)
        if (!finite(p)) {
            w.notes.leftOut = true;
            return false;
        }
    const int degree = std::clamp(e.degree, 1, std::min(11, int(points.size()) - 1));
    std::vector<double> weights = w.values(e, 41);
    if (weights.size() != points.size() ||
        !std::all_of(weights.begin(), weights.end(),
                     [](double x) { return std::isfinite(x) && x > 0; }))
        weights.assign(points.size(), 1);
    std::vector<double> u = w.values(e, 40);
    const size_t needed = points.size() + size_t(degree) + 1;
    bool usable = u.size() == needed && std::is_sorted(u.begin(), u.end()) &&
                  std::all_of(u.begin(), u.end(), [](double x) { return std::isfinite(x); }) &&
                  u[size_t(degree)] < u[points.size()];
    if (!usable) {  // knots a writer left out or got wrong: clamped and uniform
        u.assign(needed, 0);
        const size_t inner = points.size() - size_t(degree);
        for (size_t i = 0; i < needed; ++i)
            u[i] = double(std::clamp(int64_t(i) - degree, int64_t(0), int64_t(inner)));
    }
    const Nurbs curve(std::move(points), std::move(weights), std::move(u), degree);
    const auto& k = curve.knots();
    const long long cost = 7 * (degree + 1) * (degree + 1);
    Vec3 prev = curve.at(curve.first());
    for (size_t i = size_t(degree); i < k.size() - size_t(degree) - 1 && w.out.going(); ++i) {
        if (k[i] >= k[i + 1]) continue;
        w.flatten([&](double s) { return curve.at(s); }, k[i], k[i + 1], prev, cost);
    }
    return true;
}

}  // namespace

// A spline given by its fit points only: the cubic through them with chord-length
// parameters, leaving along `startTangent` and arriving along `endTangent` where they have
// a direction, an end without one free.
bool throughPoints(Walk& w, const std::vector<Vec3>& p, Vec3 startTangent, Vec3 endTangent) {
    const size_t n = p.size();
    if (n < 2) return false;
    for (Vec3 x : p)
        if (!finite(x)) {
            w.notes.leftOut = true;
            return false;
        }
    std::vector<double> s(n, 0);
    for (size_t i = 1; i < n; ++i) s[i] = s[i - 1] + std::max(length(p[i] - p[i - 1]), 1e-12);
    // Second derivatives of the cubic, per axis, by the tridiagonal system: row i holds
    // lower[i] m[i−1] + diagonal[i] m[i] + upper[i] m[i+1] = r[i]. A free end has no bend;
    // a given tangent, of unit length along the chords, is the slope at its end.
    auto direction = [](Vec3 d) {
        const double l = length(d);
        return finite(d) && l > 0 && std::isfinite(l) ? std::optional<Vec3>(d * (1 / l))
                                                      : std::nullopt;
    };
    const std::optional<Vec3> d0 = direction(startTangent), d1 = direction(endTangent);
    std::vector<double> lower(n, 0), diagonal(n, 1), upper(n, 0);
    std::vector<Vec3> m(n), r(n);
    auto slope = [&](size_t i) { return (p[i + 1] - p[i]) * (1 / (s[i + 1] - s[i])); };
    for (size_t i = 1; i + 1 < n; ++i) {
        lower[i] = s[i] - s[i - 1], upper[i] = s[i + 1] - s[i];
        diagonal[i] = 2 * (lower[i] + upper[i]);
        r[i] = (slope(i) - slope(i - 1)) * 6;
    }
    if (d0) {
        upper[0] = s[1] - s[0], diagonal[0] = 2 * upper[0];
        r[0] = (slope(0) - *d0) * 6;
    }
    if (d1) {
        lower[n - 1] = s[n - 1] - s[n - 2], diagonal[n - 1] = 2 * lower[n - 1];
        r[n - 1] = (*d1 - slope(n - 2)) * 6;
    }
    for (size_t i = 1; i < n; ++i) {  // forward elimination, then back substitution
        const double k = lower[i] / diagonal[i - 1];
        diagonal[i] -= k * upper[i - 1];
        r[i] = r[i] - r[i - 1] * k;
    }
    m[n - 1] = r[n - 1] * (1 / diagonal[n - 1]);
    for (size_t i = n - 1; i-- > 0;) m[i] = (r[i] - m[i + 1] * upper[i]) * (1 / diagonal[i]);
    Vec3 prev = p[0];
    for (size_t i = 0; i + 1 < n && w.out.going(); ++i) {
        const double h = s[i + 1] - s[i];
        auto f = [&](double x) {
            const double a = (s[i + 1] - x) / h, b = (x - s[i]) / h;
            return p[i] * a + p[i + 1] * b +
                   (m[i] * (a * a * a - a) + m[i + 1] * (b * b * b - b)) * (h * h / 6);
        };
        w.flatten(f, s[i], s[i + 1], prev, kCubicWork);
    }
    return true;
}

bool drawCurved(Walk& w, const Entity& e, const Transform& t) {
    switch (e.kind) {
        case Kind::Circle:
        case Kind::Arc:
            if (!finite(e.p[0]) || !std::isfinite(e.r)) return w.leftOut();
            w.out.arc(w.inObjectCoordinates(t, e.extrusion), e.p[0], e.r, e.a0, e.a1,
                      e.kind == Kind::Circle);
            return true;
        case Kind::Ellipse: {
            if (!finite(e.p[0]) || !finite(e.p[1]) || !std::isfinite(e.r) || !std::isfinite(e.a0) ||
                !std::isfinite(e.a1))
                return w.leftOut();
            const Vec3 minor = cross(unit(e.extrusion), e.p[1]) * e.r;
            double sweep = std::fmod(e.a1 - e.a0, 2 * std::numbers::pi);
            if (sweep <= 1e-12) sweep += 2 * std::numbers::pi;
            w.out.curve(t.point(e.p[0]), t.vector(e.p[1]), t.vector(minor), e.a0, sweep);
            return true;
        }
        case Kind::Spline:
            return spline(w, e, t);
        default:
            return false;
    }
}

}  // namespace dxf::detail
