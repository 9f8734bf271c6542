// The plan plot renderer: the floor loop, the element frame and the shape of every kind.
#include "output/plan_plot.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "common/vb_types.h"
#include "core/element_attributes.h"
#include "output/paper_plotter.h"
#include "output/plan_shapes.h"
#include "output/plot_placement.h"
#include "output/sheet_layout.h"
#include "output/wall_geometry.h"

namespace brak {

namespace {

// A pair with no fixed unit: canvas units in the drawing methods, offsets along and across the
// element in local shapes, stored plan units in the room probes.
struct P2 {
    double x, y;
};

using Quad = std::array<float, 8>;

// Narrows to Single and keeps the order of the corners, so callers must go round the outline, not
// across it.
Quad quadOf(P2 a, P2 b, P2 c, P2 d) {
    return {float(a.x), float(a.y), float(b.x), float(b.y),
            float(c.x), float(c.y), float(d.x), float(d.y)};
}

double dist(P2 a, P2 b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

bool TriangleHit(P2 p, P2 v1, P2 v2, P2 v3) {
    return triangleHolds(p.x, p.y, v1.x, v1.y, v2.x, v2.y, v3.x, v3.y);
}

// Draws the placed floors one after another. run() walks the floors, FloorPlot sets the state that
// belongs to a floor and runs its passes, and element() loads one element into the members below
// before it calls the shape for its code. The shapes take no coordinates as arguments: they rely
// on those members and on the frame made by ElemDir and the anchor methods, so the loading must
// come first.
class PlanRenderer {
  public:
    PlanRenderer(AppState& d, const VbArray<Integer>& sheet, const PlanPlotParams& p,
                 DrawingFigureSink& sink, const vb::ErrorReporter& report)
        : d_(d), sheet_(sheet), params_(p), sink_(sink), steps_(report) {
        // Two options share one number: the last digit is the wall style, the rest the roof
        // option, so 12 means wall style 2 with roof lines.
        wallStyle_ = p.planStyle % 10;
        roofOpt_ = p.planStyle / 10;
        // Canvas units, at 48 to the module. With a module of 960 and a setting of 80 the faces
        // lie 4 units either side of the axis.
        halfWall_ = 48.0 / d.ModuleMm * d.PlanSetting(8);
    }

    // Moves CurFloor in the shared application state and leaves it at the last floor visited. The
    // limit is tested after the floor is drawn, so floor 1 is looked at even if the setting is 0.
    bool run() {
        d_.CurFloor = 1;
        for (;;) {
            if (sheet_(d_.CurFloor, kSheetPlaced) == 1) FloorPlot(d_.CurFloor);
            // A stop requested inside the steps is seen here, between floors, and makes the whole
            // run return false.
            if (steps_.left()) return false;
            if (d_.CurFloor >= d_.PlanSetting(9)) break;
            d_.CurFloor = d_.CurFloor + 1;
        }
        return true;
    }

  private:
    // ---- floor --------------------------------------------------------------------------

    void FloorPlot(int floor) {
        // The placement must be known before any pass runs, since each one subtracts its extents
        // from stored coordinates.
        steps_([&] {
            p_ = placementFor(sheet_, floor, params_.paperCode, d_.ModuleMm);
            sink_.place(p_);
        });
        // What was gathered on the previous floor must not leak into this one: the marks for the
        // late drafting pass, the collected walls, the room index and the wall ends.
        hasKigo11_ = hasKigo12_ = false;
        walls_ = {};
        washitsu_.reset();
        ends_.reset();
        // Set before the wall ends are built, because the callback below and WallWashitsu read
        // floor_ and not the parameter.
        floor_ = floor;
        steps_([&] {
            ends_.emplace(
                d_, floor, halfWall_,
                [this](int e) {
                    // Reads element e straight from the plan data, as raw_ holds whichever element
                    // was loaded last and not the wall being asked about.
                    auto f = [&](int k) { return int(d_.PlanElem(k, floor_, e)); };
                    const auto [flagA, flagB] = WallWashitsu({f(1), f(2), f(3), f(4)});
                    // Offsets of the two inner lines of wall e, which must match those WallShape
                    // draws. With h = 4, a plain room at b and a 和室 at a, they are -4 + 1.2 = -2.8
                    // and 4 - 3.2 = 0.8.
                    return std::pair{-h() + innerInset(flagB), h() - innerInset(flagA)};
                },
                wallStyle_ == 2);
        });
        if (wallStyle_ == 2)
            steps_([&] {
                // The walls of this style are drawn as one joined outline ahead of the elements.
                // walls_ also has to be filled before the loop below, where the RC columns are cut
                // against it.
                walls_ = WallCollect(d_, floor);
                for (const IntSegment& s : wallOutlines(walls_, halfWall_)) plotLineInt(s);
            });
        for (int i = 1; i < d_.PlanElemNext(1, floor); ++i) {
            if (d_.PlanElem(5, floor, i) == 0) continue;
            // Each element is a step of its own, as are the single items of the later passes.
            steps_([&] { element(floor, i); });
        }
        // This pass must precede kigoPen1Pass: it draws the ordinary drafting elements and records
        // whether any of kind 11 or 12 exist.
        kigoPass(floor);
        stairPass(floor);
        kigoPen1Pass(floor);
        if (roofOpt_ != 0) roofLinePass(floor);
        steps_([&] { sink_.PlPen1(); });
    }

    void element(int floor, int i) {
        auto f = [&](int k) { return int(d_.PlanElem(k, floor, i)); };
        // Stored values are tenths of a canvas unit; they become relative to the extents here and
        // are divided by ten when drawn.
        x1_ = float(f(1) - p_.extMinX);
        y1_ = float(f(2) - p_.extMinY);
        x2_ = float(f(3) - p_.extMinX);
        y2_ = float(f(4) - p_.extMinY);
        // The last two digits choose the shape, so 1 and 101 both reach WallShape, while the bay
        // window test gets the whole value.
        code_ = f(5) % 100;
        bay_ = isBayWindowVariant(f(5));
        attr_ = f(6);
        attr2_ = f(7);
        attr3_ = f(8);
        // Kept without the extents taken off, for the room probes, the RC cuts and the columns,
        // whose fields 3 and 4 are not coordinates.
        raw_ = {f(1), f(2), f(3), f(4)};
        floor_ = floor;
        elem_ = i;
        switch (code_) {
            case 1:
                return WallShape();
            case 2:
                return SlideShape();
            case 3:
                return ColumnShape();
            case 4:
                return DoorShape();
            case 5:
                return singleSlideShape();
            case 6:
                ElemDir();
                anchorsAtEnds();
                openingFaces();
                return axisLine();
            case 7:
                // ElemDir comes before the change of line type: if it throws on a zero length, the
                // sink is not left dashed for the next element.
                ElemDir();
                anchorsAtEnds();
                sink_.lineType(LineType::Dash30);
                axisLine();
                return sink_.lineType(LineType::Solid);
            case 8:
                ElemDir();
                anchorsAtEnds();
                sink_.lineType(LineType::Short);
                openingFaces();
                return sink_.lineType(LineType::Solid);
            case 9:
            case 10:
                return halfColumn();
            case 11:
                return foldingShape();
            case 12:
            case 13:
                return hColumn();
            case 14:
                return squareColumn();
            case 15:
                return roundColumn();
            case 16:
                return rcSquare();
            case 17:
                return rcRound();
            case 18:
                ElemDir();
                // A waist wall ends as a wall does; a bay window's is its closed box.
                if (ends_ && !bay_) {
                    anchorsAtEnds();
                    return openingFaces();
                }
                // Without wall ends, or for a bay window, the box stops h short of both end
                // points. All four corners are measured from the start, hence len_ - h() for the
                // far side.
                anchorsAtStart();
                return quad({h(), -h()}, {len_ - h(), -h()}, {len_ - h(), h()}, {h(), h()});
            default:
                return;
        }
    }

    // ---- element frame ------------------------------------------------------------------

    double h() const { return halfWall_; }

    // Sets the direction and length that aboutA and aboutB work with. sin_ has the sign of y1 -
    // y2, so it is positive when the element runs towards smaller y. The length is in canvas
    // units, a tenth of the stored distance. A zero length is refused here, as it has no
    // direction.
    void ElemDir() {
        const double dx = double(x2_) - x1_, dy = double(y2_) - y1_;
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d == 0) vb::throwError(vb::kErrDivisionByZero);
        cos_ = dx / d;
        sin_ = (double(y1_) - y2_) / d;
        len_ = d / 10;
    }
    // For shapes whose far points are measured back from the end: with B there, u = -h() in
    // elemSegment means h short of the end. The anchors stay in tenths; aboutA and aboutB divide
    // them.
    void anchorsAtEnds() {
        ax_ = vb::CInt(x1_), ay_ = vb::CInt(y1_);
        bx_ = vb::CInt(x2_), by_ = vb::CInt(y2_);
    }
    // With both anchors at the start, u counts from the start for either point of elemSegment, and
    // the far end is u = len_.
    void anchorsAtStart() {
        ax_ = bx_ = vb::CInt(x1_);
        ay_ = by_ = vb::CInt(y1_);
    }
    // ElemPoints: (u, v) along and across the element about anchor A or B.
    P2 aboutA(double u, double v) const {
        // Rotates, then shifts to the anchor. For an element running straight towards larger y,
        // cos_ is 0 and sin_ is -1, so (5, 2) lands 5 units further in y and 2 units back in x.
        return {u * cos_ + v * sin_ + ax_ / 10.0, -u * sin_ + v * cos_ + ay_ / 10.0};
    }
    P2 aboutB(double u, double v) const {
        return {u * cos_ + v * sin_ + bx_ / 10.0, -u * sin_ + v * cos_ + by_ / 10.0};
    }

    void line(P2 a, P2 b) { sink_.segment(float(a.x), float(a.y), float(b.x), float(b.y), false); }
    // ElemSegment: the first point about A, the second about B.
    void elemSegment(double u1, double v1, double u2, double v2) {
        line(aboutA(u1, v1), aboutB(u2, v2));
    }
    // A closed quadrilateral of local points about A (= B).
    void quad(P2 a, P2 b, P2 c, P2 d) {
        PlotQuad(sink_,
                 quadOf(aboutA(a.x, a.y), aboutA(b.x, b.y), aboutA(c.x, c.y), aboutA(d.x, d.y)));
    }
    // PlotLine10: stored tenths to canvas units (Single), then one segment.
    void plotLine10(float x1, float y1, float x2, float y2, bool chained = false) {
        sink_.segment(x1 / 10.0f, y1 / 10.0f, x2 / 10.0f, y2 / 10.0f, chained);
    }
    // PlotLineInt: plan coordinates not yet relative; all zero draws nothing.
    void plotLineInt(const IntSegment& s) {
        if (s.x1 == 0 && s.y1 == 0 && s.x2 == 0 && s.y2 == 0) return;
        plotLine10(float(s.x1 - p_.extMinX), float(s.y1 - p_.extMinY), float(s.x2 - p_.extMinX),
                   float(s.y2 - p_.extMinY));
    }

    // Where the element's line at across offset v starts (from its start point) and ends
    // (from its end point): h short of both where the wall ends decide nothing.
    WallEnds::Span span(double v, bool inner = false) const {
        // Where there are wall ends, `inner` asks for the end of an inner line instead of a face,
        // since the two can stop at different places in a corner.
        return ends_ ? ends_->line(elem_, v, inner) : WallEnds::Span{h(), -h()};
    }
    // The element's line at offset v between its ends, anchors at S and E.
    void bandLine(double v, bool inner = false) {
        // Needs anchorsAtEnds: s.from counts from the start point and s.to from the end point, so
        // a negative s.to stops short of the end.
        const WallEnds::Span s = span(v, inner);
        elemSegment(s.from, v, s.to, v);
    }
    // The lines across the band that close its ends, anchors at S and E.
    void closeEnds() {
        if (!ends_) return;
        // An end without a closing distance stays open. The sign differs between the two ends so
        // that a positive distance lies outside the element at both.
        if (const auto t = ends_->closing(elem_, 0)) line(aboutA(-*t, -h()), aboutA(-*t, h()));
        if (const auto t = ends_->closing(elem_, 1)) line(aboutB(*t, -h()), aboutB(*t, h()));
    }

    // The two faces of the wall beside an opening, and the lines that close its ends.
    void openingFaces() {
        bandLine(-h());
        bandLine(h());
        closeEnds();
    }
    void axisLine() { bandLine(0); }

    // ---- walls, sliding doors, columns ---------------------------------------------------

    void WallShape() {
        if (wallStyle_ == 2) return;  // the outline pass has drawn the walls
        if (wallStyle_ != 1) {
            ElemDir();
            anchorsAtEnds();
            // Each face has its own span, so the filled shape can have slanting ends where walls
            // meet at an angle.
            const WallEnds::Span a = ends_->fill(elem_, -h()), b = ends_->fill(elem_, h());
            const Quad q = quadOf(aboutA(a.from, -h()), aboutB(a.to, -h()), aboutB(b.to, h()),
                                  aboutA(b.from, h()));
            // The direction of the wall goes along with the corners, and the junction squares
            // below get the same one.
            const double dx = double(x2_) - x1_, dy = double(y2_) - y1_;
            sink_.filledQuad(q, dx, dy);
            // The square of a junction of walls without a column, filled as a column would be.
            for (int end = 0; end < 2; ++end) {
                // The square reaches h to each side of the end point, in the direction of this
                // wall; each end is decided by itself.
                if (!ends_->fillsJunction(elem_, end)) continue;
                auto at = [&](double u, double v) {
                    return end == 0 ? aboutA(u, v) : aboutB(u, v);
                };
                sink_.filledQuad(quadOf(at(-h(), -h()), at(h(), -h()), at(h(), h()), at(-h(), h())),
                                 dx, dy);
            }
            return;
        }
        const auto [flagA, flagB] = WallWashitsu(raw_);
        ElemDir();
        anchorsAtEnds();
        // A bay window is one closed box reaching h beyond both end points, without inner lines or
        // cross pieces.
        if (bay_) {
            anchorsAtStart();
            quad({-h(), -h()}, {len_ + h(), -h()}, {len_ + h(), h()}, {-h(), h()});
            return;
        }
        // For a wall running towards larger x, or straight towards larger y, probe a lies on the
        // +h side. Its flag therefore sets the inset of the line near +h, and the flag of b the
        // one near -h.
        const double c1 = innerInset(flagB), c2 = innerInset(flagA);
        bandLine(-h());
        bandLine(-h() + c1, true);
        bandLine(h());
        bandLine(h() - c2, true);
        closeEnds();
        // Cross pieces 1.4 units wide between the inner lines, left out at scales above 2 and on
        // walls that extend no more than 24 units in either x or y.
        if (p_.scale <= 2 && (std::abs(x2_ - x1_) > 240 || std::abs(y2_ - y1_) > 240)) {
            anchorsAtStart();
            for (int k = 1;; ++k) {
                const double d = 24.0 * k;
                quad({d - 0.7, -h() + c1}, {d + 0.7, -h() + c1}, {d + 0.7, h() - c2},
                     {d - 0.7, h() - c2});
                // The test follows the drawing, so the one at 24 is drawn in any case, and each
                // later one lies more than 2 units before the end. A length of 100 gives 24, 48,
                // 72 and 96, because 72 is below 74 and 96 is not.
                if (!(d < len_ - 26)) break;
            }
        }
    }

    // How far an inner line lies inside its face: deeper beside a 和室.
    double innerInset(bool washitsu) const { return washitsu ? 0.8 * h() : 1.2; }

    // Whether the probes 8 canvas units either side of the wall's middle lie in a 和室, for
    // the wall's stored end points.
    std::pair<bool, bool> WallWashitsu(const std::array<int, 4>& raw) {
        // Works in stored plan units, the units of the room fields, so 8 canvas units are 80 here.
        const double x1 = raw[0], y1 = raw[1], x2 = raw[2], y2 = raw[3];
        const double mx = vb::CInt((x1 + x2) / 2), my = vb::CInt((y1 + y2) / 2);
        P2 a, b;
        if (x1 == x2) {
            a = {mx - 80, my}, b = {mx + 80, my};
        } else if (y1 == y2) {
            a = {mx, my + 80}, b = {mx, my - 80};
        } else {
            // Steps 80 along the perpendicular, whose slope sideways is k = -m. A wall from (0, 0)
            // to (400, 300) has m = 0.75 and its middle at (200, 150), so s = 80 / 1.25 = 64 and
            // the probes are (152, 214) and (248, 86).
            const double m = (y2 - y1) / (x2 - x1);
            const double s = std::sqrt(80.0 * 80.0 / (m * m + 1));
            const double k = (y1 - y2) / (x2 - x1);
            a.y = vb::CInt(my + s);
            a.x = vb::CInt(k * (a.y - my) + mx);
            b.y = vb::CInt(my - s);
            b.x = vb::CInt(k * (b.y - my) + mx);
        }
        // Built at the first wall that asks and kept for the rest of the floor. RoomElemNext is
        // one past the last room, hence the minus 1.
        if (!washitsu_) washitsu_.emplace(d_, floor_, d_.RoomElemNext(floor_) - 1);
        auto in = [&](P2 p) {
            return washitsu_->any(p.x, p.y, [&](int r) {
                auto f = [&](int k) { return double(d_.RoomElem(k, floor_, r)); };
                // A field 8 below 10000 means a rectangle with its smaller corner in fields 1 and
                // 2, edges included. Otherwise the room is a triangle, with its third corner in
                // fields 6 and 7.
                if (f(8) < 10000) return f(1) <= p.x && p.x <= f(3) && f(2) <= p.y && p.y <= f(4);
                return TriangleHit(p, {f(1), f(2)}, {f(3), f(4)}, {f(6), f(7)});
            });
        };
        return {in(a), in(b)};
    }

    void ColumnShape() {
        // For a column, fields 3 and 4 hold the sine and cosine of its turn times 10000, so
        // ElemDir is not used: 0 and 10000 mean no turn.
        const double fs = raw_[2] / 10000.0, fc = raw_[3] / 10000.0;
        sin_ = fs;
        cos_ = fc;
        // With both at zero, all four corners would fall on the centre. A sine of 1 is a quarter
        // turn, which leaves a square looking the same.
        if (fs == 0 && fc == 0) sin_ = 1;
        ax_ = bx_ = vb::CInt(x1_);
        ay_ = by_ = vb::CInt(y1_);
        const P2 q1 = aboutA(-h(), -h()), q2 = aboutA(h(), -h()), q3 = aboutA(h(), h()),
                 q4 = aboutA(-h(), h());
        if (wallStyle_ == 3) {
            sink_.filledQuad(quadOf(q1, q2, q3, q4), q2.x - q1.x, q2.y - q1.y);
            return;
        }
        PlotQuad(sink_, quadOf(q1, q2, q3, q4));
        // A bay variant stays an empty square; the others get both diagonals.
        if (bay_) return;
        line(q1, q3);
        line(q2, q4);
    }

    void SlideShape() {
        ElemDir();
        anchorsAtStart();
        const int n = attr::panelCount(attr_);
        const double L = len_, H = h();
        for (int k = 1; k <= n - 1; ++k) {
            // Marks the n - 1 divisions between panels, 2H to each side of the axis. With L = 104,
            // H = 4 and n = 4 they stand at 28, 52 and 76.
            const double a = H + (L - 2 * H) / n * k;
            elemSegment(a, -2 * H, a, 2 * H);
        }
        for (const SlidingPanel& p : slidingDoorPanels(n, L, H))
            quad({p.u1, p.v1}, {p.u2, p.v1}, {p.u2, p.v2}, {p.u1, p.v2});
        // Values 1 and 2 draw the same faces and the two cross lines at H and L - H, but start
        // from opposite faces; other values draw the faces alone.
        const int side = attr::pairingDigit(attr_);
        // The faces from where the wall ends let them start to where they let them end.
        auto face = [&](double v) {
            const WallEnds::Span s = span(v);
            // Both anchors are at the start here, so the end offset is added to L.
            elemSegment(s.from, v, L + s.to, v);
        };
        if (side == 1) {
            face(-H);
            elemSegment(H, -H, H, H);
            elemSegment(L - H, -H, L - H, H);
            face(H);
        } else if (side == 2) {
            face(H);
            elemSegment(H, H, H, -H);
            elemSegment(L - H, H, L - H, -H);
            face(-H);
        } else {
            face(-H);
            face(H);
        }
        // closeEnds measures its second line from the end point, so the anchor B has to move there
        // for this call.
        anchorsAtEnds();
        closeEnds();
        anchorsAtStart();
        if (attr2_ > 0 && attr3_ > 0) ShutterPocket();
    }

    // The rain-shutter pocket beside one end of a sliding door, with its dashed track line.
    void ShutterPocket() {
        if (attr::rainShutterBox(attr::accessorySet(attr_)) == 0) return;
        // Copies, because the ends may be swapped below while x1_ to y2_ must keep the stored
        // order.
        double X1 = x1_, Y1 = y1_, X2 = x2_, Y2 = y2_;
        const int pos = pocketPosition(accessoryPlace(d_, floor_, elem_), X1, Y1, X2, Y2);
        if (pos == 0) return;
        // Brings the ends into a fixed order, smaller y first on a vertical wall and smaller x
        // first on others, so that pos means the same whichever way the door was stored. Both
        // flags cannot hold at once, as ElemDir has refused a zero length.
        const bool vertical = X1 == X2, horizontal = Y1 == Y2;
        if (vertical && Y1 > Y2) std::swap(Y1, Y2);
        if (horizontal && !vertical && X1 > X2) std::swap(X1, X2);
        if (!vertical && !horizontal && X1 > X2) {
            std::swap(X1, X2);
            std::swap(Y1, Y2);
        }
        // Positions 1 and 2 lie beyond the first end, 3 and 4 beyond the second. sigma then picks
        // the side: on a vertical wall 2 and 3 are towards larger x, on others 1 and 4 are towards
        // larger y.
        const bool atStart = pos <= 2;
        double sigma;
        if (vertical)
            sigma = (pos == 2 || pos == 3) ? 1 : -1;
        else
            sigma = (pos == 1 || pos == 4) ? 1 : -1;
        const double H = h();
        // Maps t, the distance outwards beyond the chosen end, and w, the distance from the wall's
        // axis on the chosen side, to canvas units. The boxes below can then be given once for any
        // end and side.
        std::function<P2(double, double)> at;
        double m = 0, norm = 1;
        if (vertical) {
            at = [=](double t, double w) {
                return atStart ? P2{X1 / 10 + sigma * w, Y1 / 10 - t}
                               : P2{X1 / 10 + sigma * w, Y2 / 10 + t};
            };
        } else if (horizontal) {
            at = [=](double t, double w) {
                return atStart ? P2{X1 / 10 - t, Y1 / 10 + sigma * w}
                               : P2{X2 / 10 + t, Y1 / 10 + sigma * w};
            };
        } else {
            m = (Y2 - Y1) / (X2 - X1);
            norm = std::sqrt(1 + m * m);
            const P2 p0 = atStart ? P2{double(vb::CInt(X1 / 10)), double(vb::CInt(Y1 / 10))}
                                  : P2{double(vb::CInt(X2 / 10)), double(vb::CInt(Y2 / 10))};
            const double os = atStart ? -1 : 1;
            // Unit vectors: o leads out of the wall and v across it. For m = 0.75, the second end
            // and sigma = 1, norm is 1.25, o is (0.8, 0.6) and v is (-0.6, 0.8).
            const P2 o{os / norm, os * m / norm}, v{-sigma * m / norm, sigma / norm};
            at = [=](double t, double w) {
                return P2{p0.x + t * o.x + w * v.x, p0.y + t * o.y + w * v.y};
            };
        }
        auto box = [&](P2 a, P2 b, P2 c, P2 d) {
            PlotQuad(sink_, quadOf(at(a.x, a.y), at(b.x, b.y), at(c.x, c.y), at(d.x, d.y)));
        };
        const bool oblique = !vertical && !horizontal;
        // All three branches give the same two boxes, a strip 44 long and 1 thick at H + 5 and a
        // cap 1 thick joining its far end to the wall face. They differ in the order of boxes and
        // corners, and so in the order of the strokes.
        if (vertical) {
            box({0, H + 5}, {0, H + 6}, {44, H + 6}, {44, H + 5});
            box({44, H + 5}, {44, H}, {43, H}, {43, H + 5});
        } else if (horizontal) {
            box({0, H + 5}, {44, H + 5}, {44, H + 6}, {0, H + 6});
            box({44, H + 5}, {43, H + 5}, {43, H}, {44, H});
        } else {
            box({44, H}, {44, H + 5}, {43, H + 5}, {43, H});
            box({0, H + 5}, {44, H + 5}, {44, H + 6}, {0, H + 6});
        }
        // The track runs at H + 2.5 inside the pocket, except at position 4 of a horizontal wall,
        // where it is at H + 3.
        const double c = (horizontal && !vertical && pos == 4) ? H + 3 : H + 2.5;
        sink_.lineType(LineType::Dash25);
        line(at(0, c), at(oblique ? 43 : 40, c));
        sink_.lineType(LineType::Solid);
    }

    // ---- doors and other plan elements --------------------------------------------------

    void DoorShape() {
        // 0 and 1 name the end with the hinge; a larger digit means a door of two leaves.
        const int d1 = attr::hingeDigit(attr_);
        ElemDir();
        anchorsAtEnds();
        // Drawn while B is still at the end point, since bandLine and closeEnds measure from
        // there.
        openingFaces();
        anchorsAtStart();
        elemSegment(len_ / 2, -10, len_ / 2, 10);
        if (d1 > 1) {
            // Each half is drawn as a door of its own: the first leaf hinges at the start, then A
            // moves to the middle and the second hinges at the far end of its half. len_ stays
            // halved afterwards, until ElemDir sets it for another element.
            len_ /= 2;
            DoorSwing(0);
            ax_ = bx_ = vb::CInt((double(x1_) + x2_) / 2);
            ay_ = by_ = vb::CInt((double(y1_) + y2_) / 2);
            DoorSwing(1);
        } else {
            DoorSwing(d1);
        }
    }

    // One leaf, square to the wall, and its quarter swing.
    void DoorSwing(int hinge) {
        const double L = len_, H = h();
        const double sigma = attr::otherSide(attr_) ? 1 : -1;
        double ua, ub;
        // The leaf is 1 unit thick, 1.2 H in from the hinge end and growing towards the opening.
        // With L = 40 and H = 4 it spans 4.8 to 5.8 for hinge 0 and 35.2 to 34.2 for hinge 1.
        if (hinge == 1) {
            ua = L - 1.2 * H;
            ub = ua - 1;
        } else {
            ua = 1.2 * H;
            ub = ua + 1;
        }
        // Start angle in degrees for an element along x, counted from larger x towards smaller y.
        // The quarter from there must lie between the open leaf and the wall: with hinge 0 and
        // sigma -1 it runs from 0 to 90.
        double beta;
        if (hinge == 1)
            beta = sigma < 0 ? 90 : 180;
        else
            beta = sigma < 0 ? 0 : 270;
        const P2 q1 = aboutA(ua, sigma * (L - 1.3 * H)), q2 = aboutA(ua, sigma * H),
                 q3 = aboutA(ub, sigma * H), q4 = aboutA(ub, sigma * (L - 1.3 * H));
        PlotQuad(sink_, quadOf(q1, q2, q3, q4));
        // The leaf's length less a half, rounded down to a whole unit: L = 40 and H = 4 give 30.8,
        // so the radius is 30.
        const double radius = vb::Int(dist(q4, q3) - 0.5);
        // The arcsine of sin_ written with an arctangent. The 1.00001 keeps the root above zero
        // when the element is vertical and sin_ is 1 or -1.
        const double phi = std::atan(sin_ / std::sqrt(1.00001 - sin_ * sin_));
        double a = beta * kPlotPi / 180 + phi, e;
        // Both angles are brought into one full turn. A start of -30 degrees becomes 330 with its
        // end at 60, and a start of 300 ends at 390, which becomes 30.
        if (a < 0) {
            a += 2 * kPlotPi;
            e = a - 3 * kPlotPi / 2;
            if (e < 0) e += 2 * kPlotPi;
        } else {
            e = a + kPlotPi / 2;
            if (e > 2 * kPlotPi) e -= 2 * kPlotPi;
        }
        // The centre is the corner where the leaf's inner edge meets the wall face; the angles go
        // out in tenths of a degree.
        sink_.arc(float(q3.x), float(q3.y), float(radius), vb::CInt(a * 180 / kPlotPi * 10),
                  vb::CInt(e * 180 / kPlotPi * 10), true);
    }

    void singleSlideShape() {
        const bool second = attr::hingeAtSecondEnd(attr_);
        const double sigma = attr::otherSide(attr_) ? 1 : -1;
        ElemDir();
        anchorsAtEnds();
        openingFaces();
        anchorsAtStart();
        const double L = len_, H = h();
        // p is where the thick panel starts and q the thin one, swapped for the second end. With L
        // = 100 and H = 4, p is 4 and q is 46, or the reverse, so the panels of length 50 overlap
        // by 8 in the middle.
        const double p = second ? L / 2 - H : H, q = second ? H : L / 2 - H;
        // The short cross line stands in the middle of the half that the thin panel covers: 46 +
        // 23 = 69 in that example.
        const double m = q + (L - 2 * H) / 4;
        elemSegment(m, -10, m, 10);
        quad({p, -sigma * H}, {p + L / 2, -sigma * H}, {p + L / 2, 0}, {p, 0});
        quad({q, 1.2 * sigma}, {q + L / 2, 1.2 * sigma}, {q + L / 2, 1.4 * sigma},
             {q, 1.4 * sigma});
        sink_.lineType(LineType::Short);
        const P2 a = aboutA(second ? (L + H) / 2 : H, 1.4 * sigma);
        const P2 b = aboutA(second ? L - H : L / 2 - H, 1.4 * sigma);
        // aboutA yields canvas units while plotLine10 expects tenths, hence the factor of 10 that
        // it divides out again.
        plotLine10(float(a.x * 10), float(a.y * 10), float(b.x * 10), float(b.y * 10));
        sink_.lineType(LineType::Solid);
    }

    void foldingShape() {
        const bool second = attr::hingeAtSecondEnd(attr_);
        const double sigma = attr::otherSide(attr_) ? 1 : -1;
        ElemDir();
        anchorsAtEnds();
        openingFaces();
        anchorsAtStart();
        const double L = len_, H = h();
        // Two leaves rise to a peak a quarter of the length along and come back to the face. With
        // L = 100, H = 4 and the first end they run from (4, 4) over (29, 29) to (54, 4), each 1.3
        // thick.
        const double s = second ? L / 2 - H : H;
        quad({s, sigma * H}, {s + L / 4, sigma * (L / 4 + H)},
             {s + L / 4, sigma * (L / 4 + H + 1.3)}, {s, sigma * (H + 1.3)});
        quad({s + L / 4, sigma * (L / 4 + H)}, {s + L / 2, sigma * H},
             {s + L / 2, sigma * (H + 1.3)}, {s + L / 4, sigma * (L / 4 + H + 1.3)});
    }

    void halfColumn() {
        const double cx = vb::CInt(x1_ / 10.0), cy = vb::CInt(y1_ / 10.0);
        // Code 9 is half as deep in x, code 10 in y. The shape is not turned with the element: the
        // second point is not read, and the centre is rounded to whole canvas units.
        const double ax = code_ == 9 ? h() / 2 : h(), ay = code_ == 9 ? h() : h() / 2;
        const P2 pts[5] = {{cx - ax, cy - ay},
                           {cx + ax, cy - ay},
                           {cx + ax, cy + ay},
                           {cx - ax, cy + ay},
                           {cx - ax, cy - ay}};
        for (int i = 0; i < 4; ++i)
            sink_.segment(float(pts[i].x), float(pts[i].y), float(pts[i + 1].x),
                          float(pts[i + 1].y), i > 0);
    }

    void columnSize() {
        // The attributes are turned into canvas units at 48 to the module and used as distances
        // from the centre, so they are half sizes: 100 with a module of 960 gives 5, a column 10
        // across.
        colB_ = attr_ / double(d_.ModuleMm) * 48;
        colC_ = attr2_ / double(d_.ModuleMm) * 48;
    }

    // PlotLineRel: a closed chain of offsets from P1.
    void chainFromP1(const std::vector<P2>& offsets) {
        const float ox = x1_ / 10.0f, oy = y1_ / 10.0f;
        const size_t n = offsets.size();
        for (size_t i = 0; i < n; ++i) {
            // The remainder leads the last offset back to the first, which closes the outline;
            // callers must not repeat the first point.
            const P2 a = offsets[i], b = offsets[(i + 1) % n];
            sink_.segment(ox + float(a.x), oy + float(a.y), ox + float(b.x), oy + float(b.y),
                          i > 0);
        }
    }

    void hColumn() {
        columnSize();
        const double b = colB_, c = colC_;
        // Code 12 has its flanges along x at the top and bottom, code 13 along y at the sides.
        // Flanges are a tenth of the half size thick, and the web reaches a tenth to each side of
        // the centre.
        if (code_ == 12)
            chainFromP1({{-b, -c},
                         {b, -c},
                         {b, -0.9 * c},
                         {0.1 * b, -0.9 * c},
                         {0.1 * b, 0.9 * c},
                         {b, 0.9 * c},
                         {b, c},
                         {-b, c},
                         {-b, 0.9 * c},
                         {-0.1 * b, 0.9 * c},
                         {-0.1 * b, -0.9 * c},
                         {-b, -0.9 * c}});
        else
            chainFromP1({{-b, -c},
                         {-0.9 * b, -c},
                         {-0.9 * b, -0.1 * c},
                         {0.9 * b, -0.1 * c},
                         {0.9 * b, -c},
                         {b, -c},
                         {b, c},
                         {0.9 * b, c},
                         {0.9 * b, 0.1 * c},
                         {-0.9 * b, 0.1 * c},
                         {-0.9 * b, c},
                         {-b, c}});
    }

    void squareColumn() {
        columnSize();
        // The inner outline lies 15 percent of the half size inside the outer one: 5 becomes 4.25.
        const double b = colB_, c = colC_, iw = colB_ * 0.1 * 1.5, id = colC_ * 0.1 * 1.5;
        const double cx = x1_ / 10.0, cy = y1_ / 10.0;
        auto box = [&](double w, double d) {
            PlotQuad(sink_, quadOf({cx - w, cy - d}, {cx + w, cy - d}, {cx + w, cy + d},
                                   {cx - w, cy + d}));
        };
        box(b, c);
        box(b - iw, c - id);
    }

    void roundColumn() {
        columnSize();
        const float cx = x1_ / 10.0f, cy = y1_ / 10.0f;
        // The first size is the radius and the second is not used; the inner ring has nine tenths
        // of that radius.
        sink_.arc(cx, cy, float(colB_), 0, 3600, true);
        sink_.arc(cx, cy, float(colB_ - colB_ * 0.1), 0, 3600, true);
    }

    void rcSquare() {
        columnSize();
        // The cut works on stored plan coordinates, as walls_ does, so the extents come off its
        // result. Outside wall style 2, walls_ is empty and there is no wall to cut against.
        for (const IntSegment& s : RcSquareCut(walls_, raw_[0], raw_[1], colB_, colC_, halfWall_))
            plotLine10(float(s.x1 - p_.extMinX), float(s.y1 - p_.extMinY), float(s.x2 - p_.extMinX),
                       float(s.y2 - p_.extMinY));
    }

    void rcRound() {
        columnSize();
        const float cx = float(raw_[0] - p_.extMinX) / 10.0f;
        const float cy = float(raw_[1] - p_.extMinY) / 10.0f;
        for (const ArcInterval& a : RcRoundCut(walls_, raw_[0], raw_[1], colB_, halfWall_)) {
            // The cut's angles turn the opposite way to the sink's, so each is taken from a full
            // turn and the ends change places: 0 to a quarter turn becomes 2700 to 3600.
            const int from = vb::CInt((2 * kPlotPi - a.to) * 180 / kPlotPi * 10);
            const int to = vb::CInt((2 * kPlotPi - a.from) * 180 / kPlotPi * 10);
            // An interval that shrinks to nothing when rounded to tenths of a degree is dropped. A
            // whole circle still passes, as 0 and 3600 differ.
            if (from == to) continue;
            sink_.arc(cx, cy, float(colB_), from, to, true);
        }
    }

    // ---- drafting elements, stairs, roof lines -------------------------------------------

    void kigoPass(int floor) {
        for (int i = 1; i < d_.KigoElemNext(1, floor); ++i) steps_([&] { kigoElement(floor, i); });
    }

    void kigoElement(int floor, int i) {
        auto f = [&](int k) { return int(d_.KigoElem(k, floor, i)); };
        const int code = f(5);
        if (code == 0) return;
        // Codes from 1000 are circles and arcs: fields 1 and 2 are the centre and field 3 the
        // radius in tenths. A last digit of 4 is a full circle; otherwise field 4 and code - 1005
        // are the angles in thousandths of a radian, 1571 becoming 900.
        if (code >= 1000) {
            const float cx = float(f(1) - p_.extMinX) / 10.0f,
                        cy = float(f(2) - p_.extMinY) / 10.0f;
            const float r = float(f(3)) / 10.0f;
            if (code % 10 == 4) {
                sink_.arc(cx, cy, r, 0, 3600, false);
            } else {
                sink_.arc(cx, cy, r, vb::CInt(f(4) * (180 / kPlotPi) / 100),
                          vb::CInt((code - 1005) * (180 / kPlotPi) / 100), true);
            }
            return;
        }
        const float x1 = float(f(1) - p_.extMinX), y1 = float(f(2) - p_.extMinY);
        const float x2 = float(f(3) - p_.extMinX), y2 = float(f(4) - p_.extMinY);
        switch (code) {
            case 1:
            case 4:
            case 5:
            case 6:
            case 7:
            case 13:
            case 16:
                return plotLine10(x1, y1, x2, y2);
            case 2:
            case 3:
                sink_.lineType(code == 2 ? LineType::Short : LineType::Type5);
                plotLine10(x1, y1, x2, y2);
                return sink_.lineType(LineType::Solid);
            case 8:
                return directionTriangle(x1 / 10.0f, y1 / 10.0f, f(4));
            case 9: {
                // Field 3 counts steps of 16 units from the text's origin, so the characters of
                // one text can share the same first point.
                const float x = x1 / 10.0f + float(vb::CInt(16 * f(3))) + 1;
                return sink_.character(x, y1 / 10.0f - 1, uint16_t(f(4) & 0xFFFF));
            }
            case 10:
                // The last digit of field 3 ends the figure and its tens digit sets the flag:
                // fields 364 and 13 give 3643 with the flag on.
                return sink_.figure(vb::CInt(x1 / 10.0f), vb::CInt(y1 / 10.0f),
                                    vb::CInt(f(4) * 10 + f(3) % 10), f(3) / 10 == 1);
            case 11:
                // Kinds 11 and 12 are just noted here; kigoPen1Pass draws them after the stairs.
                hasKigo11_ = true;
                return;
            case 12:
                hasKigo12_ = true;
                return;
            case 14:
                plotLine10(x1, y1, x2, y1);
                plotLine10(x2, y1, x2, y2, true);
                plotLine10(x2, y2, x1, y2, true);
                plotLine10(x1, y2, x1, y1, true);
                return;
            default:
                return;
        }
    }

    void directionTriangle(double x, double y, int apex) {
        const auto p = directionMarker(x, y, apex);
        // Three sides take four points, p[0] to p[3], so the marker has to bring its closing point
        // itself.
        for (int i = 0; i < 3; ++i)
            sink_.segment(float(p[i].x), float(p[i].y), float(p[i + 1].x), float(p[i + 1].y),
                          i > 0);
    }

    void stairPass(int floor) {
        for (int i = 1; i < d_.RoomElemNext(floor); ++i)
            steps_([&] {
                auto f = [&](int k) { return int(d_.RoomElem(k, floor, i)); };
                // Rooms whose field 5 is 100 or less in size have no outline in this pass.
                if (std::abs(f(5)) <= 100) return;
                // Apart from field 1, the corner fields are stored with 10000 added and possibly a
                // minus sign, both removed here: -10250 stands for 250.
                const float px[4] = {float(f(1)), float(std::abs(f(3)) - 10000),
                                     float(std::abs(f(5)) - 10000), float(std::abs(f(7)) - 10000)};
                const float py[4] = {float(std::abs(f(2)) - 10000), float(std::abs(f(4)) - 10000),
                                     float(std::abs(f(6)) - 10000), float(std::abs(f(8)) - 10000)};
                for (int k = 0; k < 4; ++k) {
                    const int n = (k + 1) % 4;
                    plotLine10(px[k] - p_.extMinX, py[k] - p_.extMinY, px[n] - p_.extMinX,
                               py[n] - p_.extMinY, k > 0);
                }
            });
    }

    void kigoPen1Pass(int floor) {
        // Without such elements the pen call is skipped too, so the output has no extra pen
        // change.
        if (!hasKigo11_ && !hasKigo12_) return;
        // Called once ahead of the loop, so that all elements of kinds 11 and 12 follow the same
        // pen call.
        steps_([&] { sink_.PlPen1(); });
        for (int i = 1; i < d_.KigoElemNext(1, floor); ++i)
            steps_([&] {
                auto f = [&](int k) { return int(d_.KigoElem(k, floor, i)); };
                if (f(5) != 11 && f(5) != 12) return;
                plotLine10(float(f(1) - p_.extMinX), float(f(2) - p_.extMinY),
                           float(f(3) - p_.extMinX), float(f(4) - p_.extMinY));
            });
    }

    void roofLinePass(int floor) {
        // One past the last roof line, so 1 means there are none.
        const int count = d_.YaneCount(1, 1, 1);
        if (count <= 1) return;
        for (int i = 1; i < count; ++i)
            steps_([&] {
                auto f = [&](int k) { return int(d_.YaneLine(1, k, i)); };
                // Lines with a zero field 7 are passed over, and the last digit of field 8 is the
                // floor a line belongs to: 12 is drawn on floor 2. The end point is in fields 4
                // and 5, not 3 and 4.
                if (f(7) == 0 || f(8) % 10 != floor) return;
                sink_.lineType(LineType::Short);
                plotLine10(float(f(1) - p_.extMinX), float(f(2) - p_.extMinY),
                           float(f(4) - p_.extMinX), float(f(5) - p_.extMinY));
                sink_.lineType(LineType::Solid);
            });
    }

    // Not const, because run() moves CurFloor.
    AppState& d_;
    const VbArray<Integer>& sheet_;
    PlanPlotParams params_;
    DrawingFigureSink& sink_;
    vb::Steps steps_;

    int wallStyle_ = 1, roofOpt_ = 0;
    double halfWall_ = 0;
    Placement p_;
    FloorWalls walls_;
    std::optional<WallEnds> ends_;           // the floor's, outside the hollow style
    std::optional<WashitsuRooms> washitsu_;  // the floor's, made at its first wall
    bool hasKigo11_ = false, hasKigo12_ = false;

    // The element being drawn.
    int floor_ = 1, elem_ = 0;
    float x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;  // stored tenths relative to the extents
    std::array<int, 4> raw_{};                 // fields 1 to 4 as stored
    int code_ = 0, attr_ = 0, attr2_ = 0, attr3_ = 0;
    bool bay_ = false;
    // Frame of the current element: length in canvas units and direction. ColumnShape sets the
    // direction without a length, and DoorShape halves the length.
    double len_ = 0, cos_ = 1, sin_ = 0;
    // Anchors A and B in tenths relative to the extents; they are the same point after
    // anchorsAtStart.
    int ax_ = 0, ay_ = 0, bx_ = 0, by_ = 0;
    double colB_ = 0, colC_ = 0;
};

}  // namespace

// Returns true when the floors up to the setting have been gone through, and false when the run
// was stopped early. CurFloor in d is changed either way.
bool PlotDraw(AppState& d, const VbArray<Integer>& sheet, const PlanPlotParams& params,
              DrawingFigureSink& sink, const vb::ErrorReporter& report) {
    // Each line of a plan is drawn once: two roof faces store the edge they share each.
    OnceSink once(sink);
    return PlanRenderer(d, sheet, params, once, report).run();
}

}  // namespace brak
