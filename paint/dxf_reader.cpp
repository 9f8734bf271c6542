// The DXF import: the suite's DXF reader walked onto the preview surface.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "common/dxf_reader.h"
#include "paint/drawing_import.h"

namespace pennwyl {

namespace {

using dxf::Vec3;

// An ARC angle: whole degrees (halves to even) within ±360, then radians as the program has
// always converted them; nothing for an angle beyond a 32-bit count of degrees.
std::optional<double> arcAngle(double degrees) {
    if (!std::isfinite(degrees) || std::abs(degrees) >= 2147483647.0) return std::nullopt;
    const double d = std::fmod(std::nearbyint(degrees), 360.0);
    if (d == 0) return 0.0;
    return double(float(float(d) / 180.0f * 3.14159f));
}

// The walk's lines and curves onto the preview, seen from above (Z is left out).
class OntoPreview : public dxf::ShapeSink {
  public:
    explicit OntoPreview(DrawingSink& sink) : sink_(sink) {}
    long count = 0;

    void line(Vec3 a, Vec3 b) override { sink_.line(a.x, a.y, b.x, b.y); }
    void curve(Vec3 c, Vec3 u, Vec3 v, double start, double sweep) override {
        sink_.ellipse(c.x, c.y, u.x, u.y, v.x, v.y, start, sweep);
    }
    // CIRCLE and ARC with the import's own angle rules: whole degrees, and a negative angle
    // taken by its size with the line from the centre to that end. Where the entity lies as
    // read, the surface draws it as it always has; placed, it is the same arc through the
    // placement.
    void arc(const dxf::Transform& t, Vec3 c, double r, double a0, double a1, bool whole) override {
        double s = 0, e = 0;
        if (!whole) {
            auto x = arcAngle(a0), y = arcAngle(a1);
            if (!x || !y) return;
            s = *x, e = *y;
        }
        if (t.isIdentity()) return sink_.arc(c.x, c.y, r, 1, s, e);
        const double b0 = std::abs(s), b1 = std::abs(e), rr = std::abs(r);
        const Vec3 C = t.point(c), U = t.vector({rr, 0, 0}), V = t.vector({0, rr, 0});
        if (s < 0) line(C, C + U * std::cos(b0) + V * std::sin(b0));
        if (e < 0) line(C, C + U * std::cos(b1) + V * std::sin(b1));
        double sweep = std::fmod(b1 - b0, 2 * std::numbers::pi);
        if (sweep <= 0) sweep += 2 * std::numbers::pi;
        if (b0 == b1) sweep = 2 * std::numbers::pi;
        curve(C, U, V, b0, sweep);
    }
    bool element() override { return !sink_.drawn(++count); }

  private:
    DrawingSink& sink_;
};

// The extent of what the walk draws, seen from above.
class Extent : public dxf::ShapeSink {
  public:
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    bool any() const { return x0 <= x1 && y0 <= y1; }

    void line(Vec3 a, Vec3 b) override {
        add(a.x, a.y);
        add(b.x, b.y);
    }
    // An ellipse arc's ends and the points where it turns on either axis.
    void curve(Vec3 c, Vec3 u, Vec3 v, double start, double sweep) override {
        auto at = [&](double t) {
            add(c.x + u.x * std::cos(t) + v.x * std::sin(t),
                c.y + u.y * std::cos(t) + v.y * std::sin(t));
        };
        const double lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
        at(lo);
        at(hi);
        for (double t0 : {std::atan2(v.x, u.x), std::atan2(v.y, u.y)}) {
            if (!std::isfinite(t0)) continue;
            // Every turning point t0 + k π within [lo, hi].
            const double k0 = std::ceil((lo - t0) / std::numbers::pi);
            for (double k = k0; t0 + k * std::numbers::pi <= hi && k < k0 + 4; ++k)
                at(t0 + k * std::numbers::pi);
        }
    }
    bool element() override { return true; }

  private:
    void add(double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
};

// The header's extent, when it is usable: every value there, finite, within ±1e19, and min
// below max on both axes. Writers that leave it out, or at its "not computed" values (1e20
// and −1e20), get the extent of the elements instead.
bool headerExtent(const dxf::Drawing& d) {
    for (size_t i = 0; i < 4; ++i)
        if (!d.extentSeen[i] || !std::isfinite(d.extent[i]) || std::abs(d.extent[i]) > 1e19)
            return false;
    return d.extent[0] < d.extent[2] && d.extent[1] < d.extent[3];
}

}  // namespace

ImportNote readDxf(std::string_view data, DrawingSink& sink) {
    if (sink.stopped()) return ImportNote::None;
    dxf::Drawing d;
    const dxf::ReadEnd read = dxf::read(data, d, [&] { return !sink.poll(); });
    if (read == dxf::ReadEnd::Stopped) return ImportNote::None;
    if (read == dxf::ReadEnd::NotDxf) return ImportNote::NotADrawing;
    double x0, y0, x1, y1;
    if (headerExtent(d)) {
        x0 = d.extent[0], y0 = d.extent[1], x1 = d.extent[2], y1 = d.extent[3];
    } else {
        Extent e;
        dxf::WalkOptions first;
        first.tolerance = INFINITY;  // curves by a few points on them: enough for their reach
        dxf::walk(d, e, first);
        if (!e.any()) return ImportNote::NothingToDraw;
        x0 = e.x0, y0 = e.y0, x1 = e.x1, y1 = e.y1;
        // A drawing of one straight line across an axis still gets a square around it.
        const double w = x1 - x0, h = y1 - y0, pad = std::max({w, h, 1.0}) / 2;
        if (w == 0) x0 -= pad, x1 += pad;
        if (h == 0) y0 -= pad, y1 += pad;
    }
    if (!sink.mapping(x0, y1, x1, y0, true)) return ImportNote::NothingToDraw;
    dxf::WalkOptions options;
    const double pixel = sink.pixelSize();
    options.tolerance =
        pixel > 0 && std::isfinite(pixel) ? pixel / 4 : std::hypot(x1 - x0, y1 - y0) / 4000;
    OntoPreview onto(sink);
    const dxf::WalkNotes notes = dxf::walk(d, onto, options);
    if (notes.end == dxf::WalkEnd::Stopped) return ImportNote::None;
    if (notes.end == dxf::WalkEnd::TooLarge) return ImportNote::TooLarge;
    if (notes.selfPlacing) return ImportNote::SelfPlacing;
    if (notes.tooDeep) return ImportNote::TooDeep;
    if (onto.count == 0) return ImportNote::NothingToDraw;
    return ImportNote::None;
}

}  // namespace pennwyl
