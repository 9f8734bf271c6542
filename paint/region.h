// A selection region: an 8-bit mask (0 outside, 255 inside) over its bounding rectangle in
// picture pixels. Shapes are rasterised by pixel centres, so every shape is exact and the same
// on every machine: a pixel (x, y) belongs to a shape when its centre (x + 0.5, y + 0.5) does.
#pragma once

#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <cstdint>
#include <vector>

namespace pennwyl {

class Region {
  public:
    Region() = default;  // empty

    static Region rectangle(const QRect& r);
    // The ellipse inscribed in `r`.
    static Region ellipse(const QRect& r);
    // A polygon (also a freehand outline, given as its points), filled by the even-odd rule.
    static Region polygon(const QPolygon& points);
    // A mask over `bounds`, row by row, `bounds.width()` bytes a row; non-zero is inside.
    static Region fromMask(const QRect& bounds, std::vector<uint8_t> mask);

    bool isEmpty() const { return bounds_.isEmpty(); }
    // The smallest rectangle holding every pixel of the region (empty for an empty region).
    QRect bounds() const { return bounds_; }
    bool contains(int x, int y) const;
    bool contains(QPoint p) const { return contains(p.x(), p.y()); }
    // Number of pixels inside.
    long long area() const;
    // The mask over `area`, row by row: 255 for the pixels inside, 0 elsewhere.
    std::vector<uint8_t> maskOver(const QRect& area) const;

    Region united(const Region& o) const;
    Region intersected(const Region& o) const;
    Region subtracted(const Region& o) const;
    Region translated(int dx, int dy) const;
    Region clipped(const QRect& r) const { return intersected(rectangle(r)); }

    // Calls f(y, x0, x1) for each run of inside pixels x0 .. x1 (inclusive) of each row.
    template <class F>
    void forEachSpan(F&& f) const {
        const int w = bounds_.width();
        for (int row = 0; row < bounds_.height(); ++row) {
            const uint8_t* m = mask_.data() + size_t(row) * size_t(w);
            int x = 0;
            while (x < w) {
                while (x < w && !m[x]) ++x;
                int start = x;
                while (x < w && m[x]) ++x;
                if (x > start)
                    f(bounds_.top() + row, bounds_.left() + start, bounds_.left() + x - 1);
            }
        }
    }

    friend bool operator==(const Region& a, const Region& b);

  private:
    // Shrinks the bounds to the pixels inside; an all-empty mask becomes the empty region.
    void tighten();
    template <class Op>
    static Region combined(const Region& a, const Region& b, const QRect& bounds, Op op);

    QRect bounds_;
    std::vector<uint8_t> mask_;
};

}  // namespace pennwyl
