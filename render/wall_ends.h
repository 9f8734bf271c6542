// Where the lines along the walls and the openings laid in them end on one floor of the plan,
// as the plan plot, the DXF/SXF export and the detailed plan draw them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/app_state.h"

namespace brak {

// What the wall ends of a floor are worked out from alone, and worked out once: the bands of the
// walls and openings, what meets each of their ends, and the band ends on each band's middle. It
// depends on fields 1 to 5 of the floor's entries and the style only (not on the wall
// thickness), so it is kept with the floor's walls as drawn (core/wall_openings.h) for the next
// drawing.
struct WallEndsLayout {
    struct Ray {
        double dx, dy;  // away from the end point, unit
        double angle;   // of (dx, dy)
        int band;       // index into bands
        bool through;   // the band runs on past the point
    };
    struct End {
        bool column = false;  // the lines stop at the end (a column, or the hollow outlines)
        bool square = false;  // a column's square stands there
        double colAx = 1, colAy = 0;  // the direction of the column's square's sides
        bool shutterInLine = false;   // a shutter continues the band
        // The bands at the point: rayCount rays from firstRay on, which the band ends there
        // share; the band's own is the one at `own` from firstRay (none: rayCount or more).
        uint32_t firstRay = 0, rayCount = 0, own = 0;
        // Of the other rays, those of the next band round on the λ > 0 and λ < 0 sides.
        int ccw = -1, cw = -1;
        double gapCcw = 0, gapCw = 0;
    };
    // The rays of the other bands at an end's point, in the order of the point's rays.
    class OtherRays {
      public:
        OtherRays(std::span<const Ray> point, uint32_t own) : point_(point), own_(own) {}
        size_t size() const { return point_.size() - (own_ < point_.size() ? 1 : 0); }
        bool empty() const { return size() == 0; }
        const Ray& operator[](size_t k) const { return point_[k < own_ ? k : k + 1]; }
        struct Iterator {
            const OtherRays* rays;
            size_t k;
            const Ray& operator*() const { return (*rays)[k]; }
            Iterator& operator++() {
                ++k;
                return *this;
            }
            bool operator!=(const Iterator& o) const { return k != o.k; }
        };
        Iterator begin() const { return {this, 0}; }
        Iterator end() const { return {this, size()}; }

      private:
        std::span<const Ray> point_;
        size_t own_;
    };
    struct Band {
        int element;
        bool wall, faces;
        bool waist = false;  // a waist wall: a wall band without inner lines
        double sx, sy, ex, ey, ux, uy, len;
        // The angles of the band's way from its start, (ux, uy), and from its end, back.
        double angle[2];
        End ends[2];
    };
    bool hollow = false;
    std::vector<Band> bands;
    std::vector<Ray> rays;    // the rays of every point, point after point
    std::vector<int> bandAt;  // element index → bands index, −1 for none
    // By band, the band ends that lie on its middle (band index, end).
    std::vector<std::vector<std::pair<int, int>>> standing;

    WallEndsLayout(const AppState& d, int floor, bool hollow);

    // The rays of the other bands at end e.
    OtherRays others(const End& e) const { return {{rays.data() + e.firstRay, e.rayCount}, e.own}; }
};

// Where the lines along the walls and the openings laid in them end, on one floor. Walls
// (code 1) and waist walls (18), bay-window ones aside, and openings (sliding doors, doors,
// single sliding doors, fixes, shutters, hanging walls, folding doors) are bands of the wall
// thickness along their axes; a waist wall ends as a wall does, has no inner lines, and is
// closed across where it goes on in line as a full wall. At an end where a column stands, every
// line within the band stops where it leaves the column's square (half a wall thickness short of
// the point for a band along the square's sides), and a finish line beyond a face meets round it
// as where none stands. Elsewhere a line
// ends where the band meets the next one round the end point on its side: a band in line runs on to
// the end point; at a corner each line runs to the like line of the other band (face to face, inner
// line to inner line); a band whose end lies on the middle of another ends at that band's face; a
// wall's free end reaches half a thickness beyond its end point and is closed across there, and a
// wall in line with an opening is closed across at the end point (the jamb).
class WallEnds {
  public:
    // The across offsets (the element frame's n side positive) of a wall's two inner lines,
    // the one on the −n side first.
    using InnerOffsets = std::function<std::pair<double, double>(int element)>;
    // `halfWall` in canvas units. In the hollow style the walls' outlines close the ends of
    // the openings beside them, so those keep their lines as at a column.
    WallEnds(const AppState& d, int floor, double halfWall, InnerOffsets inner,
             bool hollow = false);
    // Every inner line of a wall on each side, for walls with more than one there: an inner
    // line then meets the other wall's line as far from its axis where it has one.
    using InnerLines =
        std::function<std::pair<std::vector<double>, std::vector<double>>(int element)>;
    void setInnerLines(InnerLines lines) { innerLines_ = std::move(lines); }

    // Where a line at across offset v of element i starts, measured along the element from its
    // start point, and ends, measured from its end point (both half a thickness inward, h and
    // −h, at a column). `inner` for a wall's inner lines; other lines meet like lines at the
    // same offset.
    struct Span {
        double from, to;
    };
    Span line(int i, double v, bool inner = false) const;
    // The same for the corners and lines of a filled wall, which at a junction of three or
    // more bands keeps h short of the point and leaves the point's square to `fillsJunction`.
    Span fill(int i, double v) const;
    // Where a line across the band closes end `end` (0 the start, 1 the end) of element i:
    // along from that end point, outward positive; none where nothing closes it.
    std::optional<double> closing(int i, int end) const;
    // Whether element i fills the square of the wall thickness about its end point `end` in
    // the filled style (the first wall at a junction of three or more bands without a column).
    bool fillsJunction(int i, int end) const;
    // Whether the direction (dx, dy) runs with banded element i as entered.
    bool sameWay(int i, double dx, double dy) const {
        const Band& b = *bandOf(i);
        return dx * b.ux + dy * b.uy > 0;
    }
    // End `end` of banded element i as entered, in canvas units.
    std::pair<double, double> endPoint(int i, int end) const {
        const Band& b = *bandOf(i);
        return end == 0 ? std::pair{b.sx, b.sy} : std::pair{b.ex, b.ey};
    }
    // Whether element i is drawn as a band whose ends these say.
    bool banded(int i) const { return bandOf(i) != nullptr; }
    // Whether nothing but perhaps a column meets end `end` of element i.
    bool freeEnd(int i, int end) const;
    // Whether the line at offset v of element i ends at end `end` because the wall going on in
    // line there draws no line as far from its axis on that side (needs the inner lines).
    bool endsInLine(int i, int end, double v) const;
    // The stretches that a line of element i at offset v beyond its faces leaves out where
    // other bands end on its middle on that side: from where each such band's one side meets
    // the line to where its other side does (points on i's axis, canvas units).
    using Point = std::pair<double, double>;
    std::vector<std::pair<Point, Point>> breaks(int i, double v) const;
    // Whether an opening meets end `end` of element i.
    bool openingAt(int i, int end) const;
    // The wall (not a waist wall, unless `waist`) that goes on in line on the side of offset v
    // from end `end` of opening i, no column standing there: the wall whose lines end at the
    // jamb.
    std::optional<int> jambWall(int i, int end, double v, bool waist = false) const;
    // Whether another opening goes on in line on the side of offset v from end `end` of
    // opening i, no column standing there (windows laid end to end): the face runs on through
    // their joint.
    bool openingInLine(int i, int end, double v) const;
    // Whether a wall (not a waist wall) meets end `end` of opening i, at any angle, no column
    // standing there.
    bool wallAtEnd(int i, int end) const;
    // The opening on whose middle end `end` of wall or hanging wall i stands with nothing else
    // there (no column, no other band ending at the point); none elsewhere.
    std::optional<int> onOpeningMiddle(int i, int end) const;
    // How far from end `end` of banded element i its line at offset v runs inside the column
    // square standing there (on the axis half the thickness where the element meets the square
    // square on, more where it meets it at a slant); none where no square stands.
    std::optional<double> squareExitAt(int i, int end, double v) const;
    // Where a column's square stands at end `end` of banded element i and a face of it (offset
    // v, |v| the half thickness) meets the like face of the wall beside it at a mitre outside
    // the square (two walls meeting at an acute angle, the mitre on the outside of the angle):
    // how far beyond the end (outward positive) the face leaves the square and reaches the
    // mitre; none elsewhere.
    struct Mitre {
        double square, mitre;
    };
    std::optional<Mitre> faceMitreBeyondSquare(int i, int end, double v) const;
    // Whether both ends of element i keep the lines a column gives them.
    bool columnsAtBothEnds(int i) const;

  private:
    using Ray = WallEndsLayout::Ray;
    using End = WallEndsLayout::End;
    using Band = WallEndsLayout::Band;
    const Band* bandOf(int element) const;
    WallEndsLayout::OtherRays rays(const End& e) const { return layout_->others(e); }
    double reach(const Band& b, int end, double v, int rank, bool filled,
                 bool pastColumn = false) const;
    std::pair<double, double> innerOf(const Band& b) const;
    bool squareAt(const End& e) const;
    double squareExit(const End& e, double rx, double ry, double lambda) const;
    // How far along the ray a line at offset λ to its left runs inside the square alone.
    double squareSideExit(const End& e, double rx, double ry, double lambda) const;

    double h_;
    InnerOffsets innerOffsets_;
    InnerLines innerLines_;
    std::shared_ptr<const WallEndsLayout> layout_;
    // By band, a wall's inner offsets, asked for when a neighbour first needs them.
    mutable std::vector<std::optional<std::pair<double, double>>> inner_;
};

}  // namespace brak
