// Region shapes, set operations and the pixel test.
#include "paint/region.h"

#include <algorithm>
#include <cmath>

namespace pennwyl {

// A rectangle dragged from right to left or upwards has negative sizes, so it is normalised before
// the mask is sized from it.
Region Region::rectangle(const QRect& r) {
    QRect n = r.normalized();
    if (n.isEmpty()) return {};
    return fromMask(n, std::vector<uint8_t>(size_t(n.width()) * size_t(n.height()), 255));
}

Region Region::ellipse(const QRect& r) {
    QRect n = r.normalized();
    if (n.isEmpty()) return {};
    // The centre is a continuous coordinate, not a pixel index: for left 0 and width 4 it is 2.0,
    // the line between pixels 1 and 2.
    const double cx = n.left() + n.width() / 2.0, cy = n.top() + n.height() / 2.0;
    const double rx = n.width() / 2.0, ry = n.height() / 2.0;
    std::vector<uint8_t> mask(size_t(n.width()) * size_t(n.height()), 0);
    for (int row = 0; row < n.height(); ++row) {
        double dy = (n.top() + row + 0.5 - cy) / ry;
        if (dy * dy > 1) continue;
        // Half the ellipse's width at this row's centre. In a 4 × 4 box, row 0 has dy = -0.75 and
        // half about 1.32, which gives pixels 1 to 2; row 1 has dy = -0.25 and half about 1.94,
        // which gives 0 to 3.
        double half = rx * std::sqrt(1 - dy * dy);
        // Pixels whose centre lies within [cx - half, cx + half].
        int x0 = int(std::ceil(cx - half - 0.5)), x1 = int(std::floor(cx + half - 0.5));
        // The clamp keeps the mask index inside the row should rounding push an end past the box.
        x0 = std::max(x0, n.left());
        x1 = std::min(x1, n.right());
        for (int x = x0; x <= x1; ++x)
            mask[size_t(row) * size_t(n.width()) + size_t(x - n.left())] = 255;
    }
    return fromMask(n, std::move(mask));
}

// Each row collects the places where the outline crosses its centre line, sorts them and fills
// between the pairs. An outline with fewer than three points encloses nothing and gives the empty
// region.
Region Region::polygon(const QPolygon& pts) {
    if (pts.size() < 3) return {};
    // The bounding rectangle of a QPolygon includes its corner points, so a square from 0 to 4
    // gets five rows and columns. The surplus ones stay zero and are trimmed by fromMask.
    QRect n = pts.boundingRect();
    if (n.isEmpty()) return {};
    std::vector<uint8_t> mask(size_t(n.width()) * size_t(n.height()), 0);
    std::vector<double> xs;
    for (int row = 0; row < n.height(); ++row) {
        // The points are integers and y ends in .5, so no vertex lies on the scan line. A vertex
        // is therefore never counted twice, and a horizontal edge is skipped below before its zero
        // height could be divided by.
        const double y = n.top() + row + 0.5;
        xs.clear();
        for (int i = 0; i < pts.size(); ++i) {
            // The modulo joins the last point to the first, so the outline need not be given
            // closed.
            QPoint a = pts[i], b = pts[(i + 1) % pts.size()];
            if ((a.y() <= y) == (b.y() <= y)) continue;  // the edge does not cross this row
            xs.push_back(a.x() + (y - a.y()) * double(b.x() - a.x()) / double(b.y() - a.y()));
        }
        std::sort(xs.begin(), xs.end());
        // Crossings 0 and 4 fill pixels 0 to 3. The right end is exclusive: a centre exactly on
        // the right crossing is left out and one on the left is taken, so two shapes sharing an
        // edge do not both claim its pixels.
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            int x0 = std::max(int(std::ceil(xs[k] - 0.5)), n.left());
            int x1 = std::min(int(std::ceil(xs[k + 1] - 0.5)) - 1, n.right());
            for (int x = x0; x <= x1; ++x)
                mask[size_t(row) * size_t(n.width()) + size_t(x - n.left())] = 255;
        }
    }
    return fromMask(n, std::move(mask));
}

// The shapes and set operations that build a new mask end here. A mask whose length does not match
// the bounds gives the empty region.
Region Region::fromMask(const QRect& bounds, std::vector<uint8_t> mask) {
    Region r;
    if (bounds.isEmpty() || mask.size() != size_t(bounds.width()) * size_t(bounds.height()))
        return r;
    r.bounds_ = bounds;
    r.mask_ = std::move(mask);
    // Callers may pass any non-zero byte for inside. One value for it lets operator== compare the
    // bytes directly.
    for (uint8_t& m : r.mask_) m = m ? 255 : 0;
    r.tighten();
    return r;
}

bool Region::contains(int x, int y) const {
    if (!bounds_.contains(x, y)) return false;
    return mask_[size_t(y - bounds_.top()) * size_t(bounds_.width()) + size_t(x - bounds_.left())];
}

long long Region::area() const {
    return std::count_if(mask_.begin(), mask_.end(), [](uint8_t m) { return m != 0; });
}

// `area` may reach beyond the region or miss it altogether; what the region does not cover stays
// 0. A negative width or height counts as 0 and gives an empty vector.
std::vector<uint8_t> Region::maskOver(const QRect& area) const {
    std::vector<uint8_t> out(size_t(std::max(0, area.width())) * size_t(std::max(0, area.height())),
                             0);
    const QRect common = bounds_.intersected(area);
    if (common.isEmpty()) return out;
    const int w = bounds_.width();
    for (int y = common.top(); y <= common.bottom(); ++y) {
        const uint8_t* in = mask_.data() + size_t(y - bounds_.top()) * size_t(w) +
                            size_t(common.left() - bounds_.left());
        std::copy_n(in, common.width(),
                    out.begin() + std::ptrdiff_t(size_t(y - area.top()) * size_t(area.width()) +
                                                 size_t(common.left() - area.left())));
    }
    return out;
}

// `op` is asked about each pixel of `bounds`, so the caller must pass a rectangle that holds the
// whole result. It may be too large, since fromMask trims it.
template <class Op>
Region Region::combined(const Region& a, const Region& b, const QRect& bounds, Op op) {
    if (bounds.isEmpty()) return {};
    std::vector<uint8_t> mask(size_t(bounds.width()) * size_t(bounds.height()), 0);
    size_t i = 0;
    for (int y = bounds.top(); y <= bounds.bottom(); ++y)
        for (int x = bounds.left(); x <= bounds.right(); ++x, ++i)
            mask[i] = op(a.contains(x, y), b.contains(x, y)) ? 255 : 0;
    return fromMask(bounds, std::move(mask));
}

Region Region::united(const Region& o) const {
    if (o.isEmpty()) return *this;
    if (isEmpty()) return o;
    return combined(*this, o, bounds_.united(o.bounds_), [](bool p, bool q) { return p || q; });
}

// Regions that do not overlap give an empty common rectangle, which `combined` turns into the
// empty region.
Region Region::intersected(const Region& o) const {
    return combined(*this, o, bounds_.intersected(o.bounds_),
                    [](bool p, bool q) { return p && q; });
}

Region Region::subtracted(const Region& o) const {
    // Taking pixels away cannot reach beyond this region's own bounds, so those serve for the
    // result.
    if (o.isEmpty() || !bounds_.intersects(o.bounds_)) return *this;
    return combined(*this, o, bounds_, [](bool p, bool q) { return p && !q; });
}

// The mask is stored relative to the bounds, so moving the bounds moves the region and the bytes
// stay as they are.
Region Region::translated(int dx, int dy) const {
    Region r = *this;
    r.bounds_.translate(dx, dy);
    return r;
}

void Region::tighten() {
    const int w = bounds_.width(), h = bounds_.height();
    // The extremes start inverted, so the first inside pixel sets all four. If `bottom` is still
    // -1 after the scan, the mask held no pixel.
    int top = h, bottom = -1, left = w, right = -1;
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x)
            if (mask_[size_t(row) * size_t(w) + size_t(x)]) {
                top = std::min(top, row);
                bottom = std::max(bottom, row);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    if (bottom < 0) {
        *this = Region();
        return;
    }
    if (top == 0 && left == 0 && bottom == h - 1 && right == w - 1) return;
    const int nw = right - left + 1, nh = bottom - top + 1;
    std::vector<uint8_t> m(size_t(nw) * size_t(nh));
    for (int row = 0; row < nh; ++row)
        std::copy_n(mask_.begin() + std::ptrdiff_t(size_t(row + top) * size_t(w) + size_t(left)),
                    nw, m.begin() + std::ptrdiff_t(size_t(row) * size_t(nw)));
    bounds_ = QRect(bounds_.left() + left, bounds_.top() + top, nw, nh);
    mask_ = std::move(m);
}

// Bounds are kept tight and mask bytes are 0 or 255, so a set of pixels has one representation and
// comparing the members compares the sets.
bool operator==(const Region& a, const Region& b) {
    return a.bounds_ == b.bounds_ && a.mask_ == b.mask_;
}

}  // namespace pennwyl
