// The DXF import: the suite's DXF reader walked onto the preview surface.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "common/dxf_reader.h"
#include "common/long_work.h"
#include "common/segment_clip.h"
#include "paint/drawing_import.h"

namespace pennwyl {

namespace {

using dxf::Vec3;

// An ARC's start and sweep. Angles in whole degrees convert as the import has always
// converted them (degrees ÷ 180 × 3.14159 in single precision), so that arcs in whole degrees,
// as the suite's own exports write most of theirs, draw exactly as they always have; any other
// angle (the exports' tenths of a degree too) in full precision.
dxf::ArcSweep importArc(double a0, double a1) {
    if (a0 != std::nearbyint(a0) || a1 != std::nearbyint(a1)) return dxf::arcSweep(a0, a1);
    auto radians = [](double degrees) {
        double d = std::fmod(degrees, 360.0);
        if (d < 0) d += 360;
        return d == 0 ? 0.0 : double(float(float(d) / 180.0f * 3.14159f));
    };
    const double s = radians(a0), e = radians(a1);
    double sweep = std::fmod(e - s, 2 * std::numbers::pi);
    if (sweep <= 0) sweep += 2 * std::numbers::pi;
    if (s == e) sweep = 2 * std::numbers::pi;
    return {s, sweep};
}

struct Bounds {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    bool any() const { return x0 <= x1 && y0 <= y1; }
    void add(double x, double y) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    bool holds(const Bounds& o) const {
        return any() && o.any() && x0 <= o.x0 && o.x1 <= x1 && y0 <= o.y0 && o.y1 <= y1;
    }
};

// The walk's lines and curves onto the preview, seen from above (Z is left out); XLINE and
// RAY clipped to the drawing's extent.
class OntoPreview : public dxf::ShapeSink {
  public:
    OntoPreview(DrawingSink& sink, const Bounds& extent) : sink_(sink), extent_(extent) {}
    long count = 0;

    void line(Vec3 a, Vec3 b) override { sink_.line(a.x, a.y, b.x, b.y); }
    void curve(Vec3 c, Vec3 u, Vec3 v, double start, double sweep) override {
        sink_.ellipse(c.x, c.y, u.x, u.y, v.x, v.y, start, sweep);
    }
    void arc(const dxf::Transform& t, Vec3 c, double r, double a0, double a1, bool whole) override {
        // A negative radius, as the object coordinates read it: each angle's point the other
        // way from the centre.
        const dxf::ArcSweep s = whole ? dxf::ArcSweep{0, 2 * std::numbers::pi} : importArc(a0, a1);
        curve(t.point(c), t.vector({r, 0, 0}), t.vector({0, r, 0}), s.start, s.sweep);
    }
    void endless(Vec3 b, Vec3 d, bool bothWays) override {
        double t0 = bothWays ? -INFINITY : 0, t1 = INFINITY;
        if (d.x == 0 && d.y == 0) return;
        if (!vb::clipInterval(b.x, b.y, d.x, d.y, extent_.x0, extent_.y0, extent_.x1, extent_.y1,
                              t0, t1) ||
            !std::isfinite(t0) || !std::isfinite(t1))
            return;
        sink_.line(b.x + t0 * d.x, b.y + t0 * d.y, b.x + t1 * d.x, b.y + t1 * d.y);
    }
    bool element() override { return !sink_.drawn(++count); }
    bool poll() override { return !sink_.poll(); }
    long long work() const override { return sink_.work(); }

  private:
    DrawingSink& sink_;
    Bounds extent_;
};

// The extent of what the walk draws, seen from above. The import's window keeps its events
// (the stop button) meanwhile.
class Extent : public dxf::ShapeSink {
  public:
    explicit Extent(DrawingSink& window) : window_(window) {}
    Bounds box;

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
    bool poll() override { return !window_.poll(); }

  private:
    void add(double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        box.add(x, y);
    }
    DrawingSink& window_;
};

// The header's extent, when it is usable: every value there, finite, within ±1e19, and min
// below max on both axes. Writers that leave it out, or at its "not computed" values (1e20
// and −1e20), get the extent of the elements instead.
std::optional<Bounds> headerExtent(const dxf::Drawing& d) {
    for (size_t i = 0; i < 4; ++i)
        if (!d.extentSeen[i] || !std::isfinite(d.extent[i]) || std::abs(d.extent[i]) > 1e19)
            return std::nullopt;
    if (!(d.extent[0] < d.extent[2] && d.extent[1] < d.extent[3])) return std::nullopt;
    return Bounds{d.extent[0], d.extent[1], d.extent[2], d.extent[3]};
}

}  // namespace

ImportNote readDxf(std::string_view data, DrawingSink& sink, long long budget) {
    if (sink.stopped()) return ImportNote::None;
    dxf::Drawing d;
    vb::LongWork reading([&] { return !sink.poll(); });
    const dxf::ReadEnd read = dxf::read(data, d, &reading);
    if (read == dxf::ReadEnd::Stopped) return ImportNote::None;
    if (read == dxf::ReadEnd::NotDxf) return ImportNote::NotADrawing;
    if (budget <= 0) budget = dxf::workBudget(data.size());
    // The extent of everything drawn, found in a first pass that may take a quarter of the work;
    // the header's when it holds all of that. A header's extent that holds only part of the
    // drawing (stale, or the paper's in place of the drawing's units) would cut the rest.
    const std::optional<Bounds> header = headerExtent(d);
    Extent e(sink);
    dxf::WalkOptions first;
    first.chordShare = 1e-3;  // a curve's reach to a thousandth of its chords
    first.budget = budget / 4;
    const dxf::WalkNotes found = dxf::walk(d, e, first);
    if (found.end == dxf::WalkEnd::Stopped && sink.stopped()) return ImportNote::None;
    const bool framed = header && header->holds(e.box);
    Bounds x = framed ? *header : e.box;
    if (!x.any()) return ImportNote::NothingToDraw;
    if (!framed) {
        // A drawing of one straight line across an axis still gets a square around it.
        const double w = x.x1 - x.x0, h = x.y1 - x.y0, pad = std::max({w, h, 1.0}) / 2;
        if (w == 0) x.x0 -= pad, x.x1 += pad;
        if (h == 0) x.y0 -= pad, x.y1 += pad;
    }
    if (!sink.mapping(x.x0, x.y1, x.x1, x.y0, true)) return ImportNote::NothingToDraw;
    dxf::WalkOptions options;
    const double pixel = sink.pixelSize();
    options.tolerance =
        pixel > 0 && std::isfinite(pixel) ? pixel / 4 : std::hypot(x.x1 - x.x0, x.y1 - x.y0) / 4000;
    options.budget = std::max(budget - found.spent, budget / 2);
    OntoPreview onto(sink, x);
    const dxf::WalkNotes notes = dxf::walk(d, onto, options);
    if (notes.end == dxf::WalkEnd::Stopped) return ImportNote::None;
    if (notes.end == dxf::WalkEnd::TooLarge || found.end == dxf::WalkEnd::TooLarge || notes.tooLong)
        return ImportNote::TooLarge;
    if (notes.selfPlacing) return ImportNote::SelfPlacing;
    if (notes.tooDeep) return ImportNote::TooDeep;
    if (onto.count == 0) return ImportNote::NothingToDraw;
    if (d.endedEarly || notes.leftOut || found.leftOut) return ImportNote::UnknownContent;
    return ImportNote::None;
}

}  // namespace pennwyl
