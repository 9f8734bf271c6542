// The plan renderer: the floor, the element frame and the shape of every kind, drawn once
// into a figure sink, the plot file's (PlotDraw) or the export's DXF.DUM records (DxfDumMake).
// Where the two outputs draw an element otherwise, the sink's FigureRules say how.
#include "output/renderers/plan_plot.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/vb_types.h"
#include "core/bay_outline.h"
#include "core/element_attributes.h"
#include "core/opening_accessory.h"
#include "core/wall_openings.h"
#include "output/renderers/dxf_dum_plan.h"
#include "output/renderers/plan_shapes.h"
#include "output/renderers/wall_geometry.h"
#include "output/runs/sheet_layout.h"
#include "output/sinks/dxf_dum_sink.h"
#include "output/sinks/paper_plotter.h"
#include "output/sinks/plot_placement.h"

namespace brak {

namespace {

struct P2 {
    double x, y;
};

using Quad = std::array<double, 8>;

Quad quadOf(P2 a, P2 b, P2 c, P2 d) {
    return {a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y};
}

class PlanRenderer {
  public:
    PlanRenderer(AppState& d, const VbArray<Integer>& sheet, int planStyle, int paperCode,
                 DrawingFigureSink& sink, vb::Steps& steps)
        : d_(d),
          sheet_(sheet),
          paperCode_(paperCode),
          sink_(sink),
          rules_(sink.rules()),
          steps_(steps) {
        wallStyle_ = planStyle % 10;
        roofOpt_ = planStyle / 10;
        halfWall_ = 48.0 / d.ModuleMm * d.PlanSetting(8);
    }

    // ---- floor --------------------------------------------------------------------------

    // The floor's walls, openings and columns, then its drafting elements, stairs and roof
    // lines, or one of the two parts; the floor's placement is worked out at its first part.
    void FloorPlot(int floor, bool plan = true, bool drafting = true) {
        if (placedFloor_ != floor) {
            placedFloor_ = floor;
            steps_([&] {
                p_ = placementFor(sheet_, floor, paperCode_, d_.ModuleMm);
                sink_.place(p_);
            });
        }
        floor_ = floor;
        if (plan) planElements(floor);
        if (drafting) draftingPasses(floor);
    }

  private:
    void planElements(int floor) {
        walls_ = {};
        washitsu_.reset();
        washitsuFlags_.clear();
        ends_.reset();
        steps_([&] {
            // The walls as drawn first (the rain-shutter boxes ask for them too), so that the
            // wall ends worked out here are kept with them for the next drawing of the floor.
            sharedWallsAsDrawn(d_, floor);
            ends_.emplace(
                d_, floor, halfWall_,
                [this](int e) {
                    const auto [flagA, flagB] = washitsuOf(e);
                    return std::pair{-h() + innerInset(flagB), h() - innerInset(flagA)};
                },
                wallStyle_ == 2);
        });
        if (wallStyle_ == 2)
            steps_([&] {
                walls_ = WallCollect(d_, floor);
                for (const IntSegment& s : keptWallOutlines(d_, floor, walls_, halfWall_))
                    plotLineInt(s);
            });
        for (int i = 1; i < d_.PlanElemNext(1, floor); ++i) {
            if (d_.PlanElem(5, floor, i) == 0) continue;
            steps_([&] { element(floor, i); });
        }
        // A bay window's outline where no element of the plan draws it: the plot shows no
        // rooms, and a bay entered as a sliding door with its room outside would be a flat
        // window in the wall line.
        steps_([&] {
            for (const BayRun& b : bayOutlineRuns(d_, floor))
                plotLine10(S(b.x1 - p_.extMinX), S(b.y1 - p_.extMinY), S(b.x2 - p_.extMinX),
                           S(b.y2 - p_.extMinY));
        });
    }

    void draftingPasses(int floor) {
        hasKigo11_ = hasKigo12_ = false;
        kigoPass(floor);
        stairPass(floor);
        if (rules_.heavyLinesLast) kigoPen1Pass(floor);
        if (roofOpt_ != 0) roofLinePass(floor);
        steps_([&] { sink_.PlPen1(); });
    }

    void element(int floor, int i) {
        const auto v = table().PlanElem.fields<8>(floor, i);
        auto f = [&](int k) { return int(v[size_t(k - 1)]); };
        x1_ = float(f(1) - p_.extMinX);
        y1_ = float(f(2) - p_.extMinY);
        x2_ = float(f(3) - p_.extMinX);
        y2_ = float(f(4) - p_.extMinY);
        code_ = f(5) % 100;
        bay_ = isBayWindowVariant(f(5));
        attr_ = f(6);
        attr2_ = f(7);
        attr3_ = f(8);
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
                anchorsAtStart();
                return quad({h(), -h()}, {len_ - h(), -h()}, {len_ - h(), h()}, {h(), h()});
            default:
                return;
        }
    }

    // ---- arithmetic ---------------------------------------------------------------------

    // The drawing's tables, read only: an entry's fields are read with one check of its indexes.
    const AppState& table() const { return d_; }

    // A value as the sink keeps it between the steps of a rule (Single in the plot).
    double S(double v) const { return rules_.single ? double(float(v)) : v; }
    // Stored tenths to canvas units.
    double tenth(double v) const { return S(S(v) / 10); }

    // ---- element frame ------------------------------------------------------------------

    double h() const { return halfWall_; }

    void ElemDir() {
        const double dx = double(x2_) - x1_, dy = double(y2_) - y1_;
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d == 0) vb::throwError(vb::kErrDivisionByZero);
        cos_ = dx / d;
        sin_ = (double(y1_) - y2_) / d;
        len_ = d / 10;
    }
    // An anchor coordinate: whole stored tenths in the plot, as stored in the export.
    double anchor(double v) const { return rules_.wholeAnchors ? vb::CInt(v) : v; }
    void anchorsAtEnds() {
        ax_ = anchor(x1_), ay_ = anchor(y1_);
        bx_ = anchor(x2_), by_ = anchor(y2_);
    }
    void anchorsAtStart() {
        ax_ = bx_ = anchor(x1_);
        ay_ = by_ = anchor(y1_);
    }
    // (u, v) along and across the element about an anchor: the plot adds the whole-tenth
    // anchor to the turned offsets, the export the turned offsets to the anchor in turn.
    P2 about(double x, double y, double u, double v) const {
        if (rules_.wholeAnchors)
            return {u * cos_ + v * sin_ + x / 10.0, -u * sin_ + v * cos_ + y / 10.0};
        return {x / 10 + u * cos_ + v * sin_, y / 10 - u * sin_ + v * cos_};
    }
    P2 aboutA(double u, double v) const { return about(ax_, ay_, u, v); }
    P2 aboutB(double u, double v) const { return about(bx_, by_, u, v); }

    void line(P2 a, P2 b) { sink_.segment(a.x, a.y, b.x, b.y, false); }
    // ElemSegment: the first point about A, the second about B.
    void elemSegment(double u1, double v1, double u2, double v2) {
        line(aboutA(u1, v1), aboutB(u2, v2));
    }
    // A closed quadrilateral of local points about A (= B).
    void quad(P2 a, P2 b, P2 c, P2 d) {
        PlotQuad(sink_,
                 quadOf(aboutA(a.x, a.y), aboutA(b.x, b.y), aboutA(c.x, c.y), aboutA(d.x, d.y)));
    }
    // PlotLine10: stored tenths to canvas units, then one segment.
    void plotLine10(double x1, double y1, double x2, double y2, bool chained = false) {
        sink_.segment(tenth(x1), tenth(y1), tenth(x2), tenth(y2), chained);
    }
    // PlotLineInt: plan coordinates not yet relative; all zero draws nothing.
    void plotLineInt(const IntSegment& s) {
        if (s.x1 == 0 && s.y1 == 0 && s.x2 == 0 && s.y2 == 0) return;
        plotLine10(S(s.x1 - p_.extMinX), S(s.y1 - p_.extMinY), S(s.x2 - p_.extMinX),
                   S(s.y2 - p_.extMinY));
    }

    // Where the element's line at across offset v starts (from its start point) and ends
    // (from its end point): h short of both where the wall ends decide nothing.
    WallEnds::Span span(double v, bool inner = false) const {
        return ends_ ? ends_->line(elem_, v, inner) : WallEnds::Span{h(), -h()};
    }
    // The element's line at offset v between its ends, anchors at S and E.
    void bandLine(double v, bool inner = false) {
        const WallEnds::Span s = span(v, inner);
        elemSegment(s.from, v, s.to, v);
    }
    // The lines across the band that close its ends, anchors at S and E.
    void closeEnds() {
        if (!ends_) return;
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
        if (wallStyle_ != 1) return fillWall();
        const auto [flagA, flagB] = washitsuOf(elem_);
        ElemDir();
        anchorsAtEnds();
        if (bay_) {
            anchorsAtStart();
            quad({-h(), -h()}, {len_ + h(), -h()}, {len_ + h(), h()}, {-h(), h()});
            return;
        }
        const double c1 = innerInset(flagB), c2 = innerInset(flagA);
        bandLine(-h());
        bandLine(-h() + c1, true);
        bandLine(h());
        bandLine(h() - c2, true);
        closeEnds();
        if (!rules_.studsAtEveryScale && p_.scale > 2) return;
        if (std::abs(x2_ - x1_) > 240 || std::abs(y2_ - y1_) > 240) {
            anchorsAtStart();
            for (int k = 1;; ++k) {
                const double d = 24.0 * k;
                quad({d - 0.7, -h() + c1}, {d + 0.7, -h() + c1}, {d + 0.7, h() - c2},
                     {d - 0.7, h() - c2});
                if (!(d < len_ - 26)) break;
            }
        }
    }

    // The filled style: the wall's band between where its ends let it run, and the square of
    // a junction of walls without a column, filled as a column would be.
    void fillWall() {
        ElemDir();
        anchorsAtEnds();
        const WallEnds::Span a = ends_->fill(elem_, -h()), b = ends_->fill(elem_, h());
        const Quad q = quadOf(aboutA(a.from, -h()), aboutB(a.to, -h()), aboutB(b.to, h()),
                              aboutA(b.from, h()));
        const double dx = double(x2_) - x1_, dy = double(y2_) - y1_;
        const bool whole = a.from == h() && a.to == -h() && b.from == h() && b.to == -h();
        if (rules_.fillsWalls || whole) {
            sink_.filledQuad(q, dx, dy);
        } else {
            // A sink that draws the hatch as lines: the outline, then eleven lines along the
            // wall from its end to its start, each between where the wall's ends let it run.
            auto hatch = [&](P2 p, P2 r) { sink_.hatchSegment(p.x, p.y, r.x, r.y); };
            for (int k = 0; k < 4; ++k) {
                const size_t i = size_t(2 * k), n = size_t((2 * k + 2) % 8);
                hatch({q[i], q[i + 1]}, {q[n], q[n + 1]});
            }
            for (int k = 0; k <= 5; ++k)
                for (int sign : {-1, 1}) {
                    if (k == 0 && sign == 1) continue;
                    const double v = sign * k * h() / 5;
                    const WallEnds::Span s = ends_->fill(elem_, v);
                    hatch(aboutB(s.to, v), aboutA(s.from, v));
                }
        }
        for (int end = 0; end < 2; ++end) {
            if (!ends_->fillsJunction(elem_, end)) continue;
            auto at = [&](double u, double v) { return end == 0 ? aboutA(u, v) : aboutB(u, v); };
            sink_.filledQuad(quadOf(at(-h(), -h()), at(h(), -h()), at(h(), h()), at(-h(), h())), dx,
                             dy);
        }
    }

    // How far an inner line lies inside its face: deeper beside a 和室.
    double innerInset(bool washitsu) const { return washitsu ? 0.8 * h() : 1.2; }

    // WallWashitsu of wall e of the floor, worked out once: its own inner lines and the ends of
    // the walls that meet it both ask for it.
    std::pair<bool, bool> washitsuOf(int e) {
        if (size_t(e) >= washitsuFlags_.size()) washitsuFlags_.resize(size_t(e) + 1, -1);
        int8_t& kept = washitsuFlags_[size_t(e)];
        if (kept < 0) {
            const auto v = table().PlanElem.fields<4>(floor_, e);
            const auto [a, b] = WallWashitsu({int(v[0]), int(v[1]), int(v[2]), int(v[3])});
            kept = int8_t((a ? 1 : 0) | (b ? 2 : 0));
        }
        return {(kept & 1) != 0, (kept & 2) != 0};
    }

    // Whether the probes 8 canvas units either side of the wall's middle lie in a 和室, for
    // the wall's stored end points.
    std::pair<bool, bool> WallWashitsu(const std::array<int, 4>& raw) {
        const double x1 = raw[0], y1 = raw[1], x2 = raw[2], y2 = raw[3];
        const double mx = vb::CInt((x1 + x2) / 2), my = vb::CInt((y1 + y2) / 2);
        P2 a, b;
        if (x1 == x2) {
            a = {mx - 80, my}, b = {mx + 80, my};
        } else if (y1 == y2) {
            a = {mx, my + 80}, b = {mx, my - 80};
        } else {
            const double m = (y2 - y1) / (x2 - x1);
            if (rules_.wholeAnchors) {
                const double s = std::sqrt(80.0 * 80.0 / (m * m + 1));
                const double k = (y1 - y2) / (x2 - x1);
                a.y = vb::CInt(my + s);
                a.x = vb::CInt(k * (a.y - my) + mx);
                b.y = vb::CInt(my - s);
                b.x = vb::CInt(k * (b.y - my) + mx);
            } else {
                const double e = std::sqrt(80.0 * 80.0 / (m * m + 1));
                a = {mx - m * e, my + e};
                b = {mx + m * e, my - e};
            }
        }
        if (!washitsu_)
            washitsu_.emplace(d_, floor_,
                              std::min<int>(d_.RoomElemNext(floor_) - 1, d_.RoomElem.UBound(3)));
        auto in = [&](P2 p) { return washitsu_->holds(p.x, p.y); };
        return {in(a), in(b)};
    }

    void ColumnShape() {
        const double fs = raw_[2] / 10000.0, fc = raw_[3] / 10000.0;
        sin_ = fs;
        cos_ = fc;
        if (fs == 0 && fc == 0) sin_ = 1;
        anchorsAtStart();
        const P2 q1 = aboutA(-h(), -h()), q2 = aboutA(h(), -h()), q3 = aboutA(h(), h()),
                 q4 = aboutA(-h(), h());
        if (wallStyle_ == 3 && rules_.fillsColumns) {
            sink_.filledQuad(quadOf(q1, q2, q3, q4), q2.x - q1.x, q2.y - q1.y);
            return;
        }
        PlotQuad(sink_, quadOf(q1, q2, q3, q4));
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
            const double a = H + (L - 2 * H) / n * k;
            elemSegment(a, -2 * H, a, 2 * H);
        }
        for (const SlidingPanel& p : slidingDoorPanels(n, L, H))
            quad({p.u1, p.v1}, {p.u2, p.v1}, {p.u2, p.v2}, {p.u1, p.v2});
        const int side = attr::pairingDigit(attr_);
        // The faces from where the wall ends let them start to where they let them end.
        auto face = [&](double v) {
            const WallEnds::Span s = span(v);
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
        anchorsAtEnds();
        closeEnds();
        anchorsAtStart();
        if (attr2_ > 0 && attr3_ > 0) ShutterPocket();
    }

    // The rain-shutter pocket beside one end of a sliding door, with its dashed track line.
    void ShutterPocket() {
        if (attr::rainShutterBox(attr::accessorySet(attr_)) == 0) return;
        double X1 = x1_, Y1 = y1_, X2 = x2_, Y2 = y2_;
        const int pos = pocketPosition(accessoryPlace(d_, floor_, elem_), X1, Y1, X2, Y2);
        if (pos < 1 || pos > 4) return;
        const bool vertical = X1 == X2, horizontal = Y1 == Y2;
        if (vertical && Y1 > Y2) std::swap(Y1, Y2);
        if (horizontal && !vertical && X1 > X2) std::swap(X1, X2);
        if (!vertical && !horizontal && X1 > X2) {
            std::swap(X1, X2);
            std::swap(Y1, Y2);
        }
        const bool atStart = pos <= 2;
        double sigma;
        if (vertical)
            sigma = (pos == 2 || pos == 3) ? 1 : -1;
        else
            sigma = (pos == 1 || pos == 4) ? 1 : -1;
        const double H = h();
        auto add = [](P2 p, P2 q) { return P2{p.x + q.x, p.y + q.y}; };
        auto box = [&](P2 a, P2 b, P2 c, P2 d) { PlotQuad(sink_, quadOf(a, b, c, d)); };
        if (!vertical && !horizontal) {
            // Slanted: the points along the door from its end and across it, by the slope.
            const P2 base = atStart ? P2{anchor(X1 / 10), anchor(Y1 / 10)}
                                    : P2{anchor(X2 / 10), anchor(Y2 / 10)};
            const double m = (Y2 - Y1) / (X2 - X1);
            auto sign = [](double v) { return v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0; };
            auto across = [&](double o) {
                const double oy = sign(o) * std::sqrt(o * o / (m * m + 1));
                return P2{-m * oy, oy};
            };
            auto along = [&](double t) {
                const double x = base.x + sign(t) * std::sqrt(t * t / (m * m + 1));
                return P2{x, base.y + m * (x - base.x)};
            };
            const double os = atStart ? -1 : 1;
            const P2 n1 = across(sigma * (H + 5)), n2 = across(sigma * (H + 2.5)),
                     n3 = across(sigma * H);
            const P2 w{(n1.x - n2.x) / 2.5, (n1.y - n2.y) / 2.5};
            const P2 fa = along(os * 44), fb = along(os * 43);
            box(add(fa, n3), add(fa, n1), add(fb, n1), add(fb, n3));
            box(add(base, n1), add(fa, n1), add(add(fa, n1), w), add(add(base, n1), w));
            sink_.lineType(LineType::Dash25);
            line(add(base, n2), add(fb, n2));
            return sink_.lineType(LineType::Solid);
        }
        // A point t beyond the pocket's end of the door and w out from its axis.
        auto at = [&](double t, double w) {
            if (vertical)
                return atStart ? P2{X1 / 10 + sigma * w, Y1 / 10 - t}
                               : P2{X1 / 10 + sigma * w, Y2 / 10 + t};
            return atStart ? P2{X1 / 10 - t, Y1 / 10 + sigma * w}
                           : P2{X2 / 10 + t, Y1 / 10 + sigma * w};
        };
        auto local = [&](P2 a, P2 b, P2 c, P2 d) {
            box(at(a.x, a.y), at(b.x, b.y), at(c.x, c.y), at(d.x, d.y));
        };
        if (vertical) {
            local({0, H + 5}, {0, H + 6}, {44, H + 6}, {44, H + 5});
            local({44, H + 5}, {44, H}, {43, H}, {43, H + 5});
        } else {
            local({0, H + 5}, {44, H + 5}, {44, H + 6}, {0, H + 6});
            local({44, H + 5}, {43, H + 5}, {43, H}, {44, H});
        }
        const double c = (horizontal && !vertical && pos == 4) ? H + 3 : H + 2.5;
        sink_.lineType(LineType::Dash25);
        line(at(0, c), at(40, c));
        sink_.lineType(LineType::Solid);
    }

    // ---- doors and other plan elements --------------------------------------------------

    void DoorShape() {
        const int d1 = attr::hingeDigit(attr_);
        ElemDir();
        anchorsAtEnds();
        openingFaces();
        anchorsAtStart();
        elemSegment(len_ / 2, -10, len_ / 2, 10);
        if (d1 > 1) {
            len_ /= 2;
            DoorSwing(0);
            ax_ = bx_ = anchor((double(x1_) + x2_) / 2);
            ay_ = by_ = anchor((double(y1_) + y2_) / 2);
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
        if (hinge == 1) {
            ua = L - 1.2 * H;
            ub = ua - 1;
        } else {
            ua = 1.2 * H;
            ub = ua + 1;
        }
        double beta;
        if (hinge == 1)
            beta = sigma < 0 ? 90 : 180;
        else
            beta = sigma < 0 ? 0 : 270;
        const P2 q1 = aboutA(ua, sigma * (L - 1.3 * H)), q2 = aboutA(ua, sigma * H),
                 q3 = aboutA(ub, sigma * H), q4 = aboutA(ub, sigma * (L - 1.3 * H));
        PlotQuad(sink_, quadOf(q1, q2, q3, q4));
        const double radius = std::floor(std::abs(L - 2.3 * H) - 0.5);
        const double phi = std::atan(sin_ / std::sqrt(1.00001 - sin_ * sin_));
        double a = beta * kPlotPi / 180 + phi, e;
        if (a < 0) {
            a += 2 * kPlotPi;
            e = a - 3 * kPlotPi / 2;
            if (e < 0) e += 2 * kPlotPi;
        } else {
            e = a + kPlotPi / 2;
            if (e > 2 * kPlotPi) e -= 2 * kPlotPi;
        }
        sink_.arc(S(q3.x), S(q3.y), S(radius), vb::CInt(a * 180 / kPlotPi * 10),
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
        const double p = second ? L / 2 - H : H, q = second ? H : L / 2 - H;
        const double m = q + (L - 2 * H) / 4;
        elemSegment(m, -10, m, 10);
        quad({p, -sigma * H}, {p + L / 2, -sigma * H}, {p + L / 2, 0}, {p, 0});
        const double inner = rules_.innerSlidingPanelToAxis ? 0 : 1.4 * sigma;
        quad({q, 1.2 * sigma}, {q + L / 2, 1.2 * sigma}, {q + L / 2, inner}, {q, inner});
        sink_.lineType(LineType::Short);
        const P2 a = aboutA(second ? (L + H) / 2 : H, 1.4 * sigma);
        const P2 b = aboutA(second ? L - H : L / 2 - H, 1.4 * sigma);
        // The plot hands the track line on through stored tenths.
        if (rules_.single)
            plotLine10(S(a.x * 10), S(a.y * 10), S(b.x * 10), S(b.y * 10));
        else
            line(a, b);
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
        const double s = second ? L / 2 - H : H;
        quad({s, sigma * H}, {s + L / 4, sigma * (L / 4 + H)},
             {s + L / 4, sigma * (L / 4 + H + 1.3)}, {s, sigma * (H + 1.3)});
        quad({s + L / 4, sigma * (L / 4 + H)}, {s + L / 2, sigma * H},
             {s + L / 2, sigma * (H + 1.3)}, {s + L / 4, sigma * (L / 4 + H + 1.3)});
    }

    // A closed chain of offsets from (cx, cy); `offsetsAsKept`: each offset and corner as the
    // sink keeps it (the plot's H columns add Single offsets to a Single centre).
    void chain(double cx, double cy, std::initializer_list<P2> offsets, bool offsetsAsKept) {
        const P2* pts = offsets.begin();
        const size_t n = offsets.size();
        auto kept = [&](double v) { return offsetsAsKept ? S(v) : v; };
        for (size_t i = 0; i < n; ++i) {
            const P2 a = pts[i], b = pts[(i + 1) % n];
            sink_.segment(kept(cx + kept(a.x)), kept(cy + kept(a.y)), kept(cx + kept(b.x)),
                          kept(cy + kept(b.y)), i > 0);
        }
    }

    void halfColumn() {
        const double cx = vb::CInt(x1_ / 10.0), cy = vb::CInt(y1_ / 10.0);
        const double ax = code_ == 9 ? h() / 2 : h(), ay = code_ == 9 ? h() : h() / 2;
        chain(cx, cy, {{-ax, -ay}, {ax, -ay}, {ax, ay}, {-ax, ay}}, false);
    }

    void columnSize() {
        colB_ = attr_ / double(d_.ModuleMm) * 48;
        colC_ = attr2_ / double(d_.ModuleMm) * 48;
    }

    void hColumn() {
        columnSize();
        const double b = colB_, c = colC_, tb = 0.1 * b, tc = 0.1 * c;
        const double cx = tenth(x1_), cy = tenth(y1_);
        if (code_ == 12)
            chain(cx, cy,
                  {{-b, -c},
                   {b, -c},
                   {b, -c + tc},
                   {tb, -c + tc},
                   {tb, c - tc},
                   {b, c - tc},
                   {b, c},
                   {-b, c},
                   {-b, c - tc},
                   {-tb, c - tc},
                   {-tb, -c + tc},
                   {-b, -c + tc}},
                  true);
        else
            chain(cx, cy,
                  {{-b, -c},
                   {-b + tb, -c},
                   {-b + tb, -tc},
                   {b - tb, -tc},
                   {b - tb, -c},
                   {b, -c},
                   {b, c},
                   {b - tb, c},
                   {b - tb, tc},
                   {-b + tb, tc},
                   {-b + tb, c},
                   {-b, c}},
                  true);
    }

    void squareColumn() {
        columnSize();
        const double b = colB_, c = colC_;
        const double cx = x1_ / 10.0, cy = y1_ / 10.0;
        auto box = [&](double w, double d) {
            PlotQuad(sink_, quadOf({cx - w, cy - d}, {cx + w, cy - d}, {cx + w, cy + d},
                                   {cx - w, cy + d}));
        };
        box(b, c);
        box(0.85 * b, 0.85 * c);
    }

    void roundColumn() {
        columnSize();
        const double cx = tenth(x1_), cy = tenth(y1_);
        sink_.arc(cx, cy, S(colB_), 0, 3600, true);
        sink_.arc(cx, cy, S(colB_ - colB_ * 0.1), 0, 3600, true);
    }

    void rcSquare() {
        columnSize();
        for (const IntSegment& s : RcSquareCut(walls_, raw_[0], raw_[1], colB_, colC_, halfWall_))
            plotLine10(S(s.x1 - p_.extMinX), S(s.y1 - p_.extMinY), S(s.x2 - p_.extMinX),
                       S(s.y2 - p_.extMinY));
    }

    void rcRound() {
        columnSize();
        const double cx = tenth(raw_[0] - p_.extMinX), cy = tenth(raw_[1] - p_.extMinY);
        for (const ArcInterval& a : RcRoundCut(walls_, raw_[0], raw_[1], colB_, halfWall_)) {
            const int from = vb::CInt(180 / kPlotPi * (2 * kPlotPi - a.to) * 10);
            const int to = vb::CInt(180 / kPlotPi * (2 * kPlotPi - a.from) * 10);
            if (from == to) continue;
            sink_.arc(cx, cy, S(colB_), from, to, true);
        }
    }

    // ---- drafting elements, stairs, roof lines -------------------------------------------

    void kigoPass(int floor) {
        sink_.drafting(true);
        for (int i = 1; i < d_.KigoElemNext(1, floor); ++i) steps_([&] { kigoElement(floor, i); });
        sink_.drafting(false);
    }

    void kigoElement(int floor, int i) {
        const auto v = table().KigoElem.fields<5>(floor, i);
        auto f = [&](int k) { return int(v[size_t(k - 1)]); };
        const int code = f(5);
        if (code == 0) return;
        if (code >= 1000) {
            const double cx = tenth(f(1) - p_.extMinX), cy = tenth(f(2) - p_.extMinY);
            const double r = tenth(f(3));
            const bool full = code % 10 == 4;
            const int from = full ? 0 : vb::CInt(f(4) * (180 / kPlotPi) / 100);
            const int to = full ? 3600 : vb::CInt((code - 1005) * (180 / kPlotPi) / 100);
            // A drafting circle of the marker's radius stays on the main layer.
            struct MainLayer {
                DrawingFigureSink& s;
                bool on;
                ~MainLayer() {
                    if (on) s.drafting(true);
                }
            } mainLayer{sink_, f(3) == 20};
            if (mainLayer.on) sink_.drafting(false);
            sink_.arc(cx, cy, r, from, to, !full);
            return;
        }
        const double x1 = S(f(1) - p_.extMinX), y1 = S(f(2) - p_.extMinY);
        const double x2 = S(f(3) - p_.extMinX), y2 = S(f(4) - p_.extMinY);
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
                return directionTriangle(tenth(x1), tenth(y1), f(4));
            case 9: {
                const double x = S(S(tenth(x1) + vb::CInt(16 * f(3))) + 1);
                return sink_.character(x, S(tenth(y1) - 1), uint16_t(f(4) & 0xFFFF));
            }
            case 10:
                return sink_.figure(vb::CInt(tenth(x1)), vb::CInt(tenth(y1)),
                                    vb::CInt(f(4) * 10 + f(3) % 10), f(3) / 10 == 1);
            case 11:
            case 12:
                (code == 11 ? hasKigo11_ : hasKigo12_) = true;
                if (!rules_.heavyLinesLast) plotLine10(x1, y1, x2, y2);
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
        for (int i = 0; i < 3; ++i) sink_.segment(p[i].x, p[i].y, p[i + 1].x, p[i + 1].y, i > 0);
    }

    void stairPass(int floor) {
        for (int i = 1; i < d_.RoomElemNext(floor); ++i)
            steps_([&] {
                const auto v = table().RoomElem.fields<8>(floor, i);
                auto f = [&](int k) { return int(v[size_t(k - 1)]); };
                if (std::abs(f(5)) <= 100) return;
                const double px[4] = {S(f(1)), S(std::abs(f(3)) - 10000), S(std::abs(f(5)) - 10000),
                                      S(std::abs(f(7)) - 10000)};
                const double py[4] = {S(std::abs(f(2)) - 10000), S(std::abs(f(4)) - 10000),
                                      S(std::abs(f(6)) - 10000), S(std::abs(f(8)) - 10000)};
                for (int k = 0; k < 4; ++k) {
                    const int n = (k + 1) % 4;
                    plotLine10(S(px[k] - p_.extMinX), S(py[k] - p_.extMinY), S(px[n] - p_.extMinX),
                               S(py[n] - p_.extMinY), k > 0);
                }
            });
    }

    // The heavy drafting lines, drawn with pen 1 after the rest of the floor.
    void kigoPen1Pass(int floor) {
        if (!hasKigo11_ && !hasKigo12_) return;
        steps_([&] { sink_.PlPen1(); });
        for (int i = 1; i < d_.KigoElemNext(1, floor); ++i)
            steps_([&] {
                const auto v = table().KigoElem.fields<5>(floor, i);
                auto f = [&](int k) { return int(v[size_t(k - 1)]); };
                if (f(5) != 11 && f(5) != 12) return;
                plotLine10(S(f(1) - p_.extMinX), S(f(2) - p_.extMinY), S(f(3) - p_.extMinX),
                           S(f(4) - p_.extMinY));
            });
    }

    void roofLinePass(int floor) {
        const int count = d_.YaneCount(1, 1, 1);
        if (count <= 1) return;
        for (int i = 1; i < count; ++i)
            steps_([&] {
                auto f = [&](int k) { return int(d_.YaneLine(1, k, i)); };
                if (f(7) == 0 || f(8) % 10 != floor) return;
                sink_.lineType(LineType::Short);
                plotLine10(S(f(1) - p_.extMinX), S(f(2) - p_.extMinY), S(f(4) - p_.extMinX),
                           S(f(5) - p_.extMinY));
                sink_.lineType(LineType::Solid);
            });
    }

    AppState& d_;
    const VbArray<Integer>& sheet_;
    int paperCode_;
    DrawingFigureSink& sink_;
    const FigureRules rules_;
    vb::Steps& steps_;

    int wallStyle_ = 1, roofOpt_ = 0;
    double halfWall_ = 0;
    Placement p_;
    int placedFloor_ = 0;  // the floor p_ was worked out for
    FloorWalls walls_;
    std::optional<WallEnds> ends_;           // the floor's, outside the hollow style
    std::optional<WashitsuRooms> washitsu_;  // the floor's, made at its first wall
    std::vector<int8_t> washitsuFlags_;  // by element: WallWashitsu's pair as bits, −1 unknown
    bool hasKigo11_ = false, hasKigo12_ = false;

    // The element being drawn.
    int floor_ = 1, elem_ = 0;
    float x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;  // stored tenths relative to the extents
    std::array<int, 4> raw_{};                 // fields 1 to 4 as stored
    int code_ = 0, attr_ = 0, attr2_ = 0, attr3_ = 0;
    bool bay_ = false;
    double len_ = 0, cos_ = 1, sin_ = 0;
    double ax_ = 0, ay_ = 0, bx_ = 0, by_ = 0;
    double colB_ = 0, colC_ = 0;
};

}  // namespace

bool PlotDraw(AppState& d, const VbArray<Integer>& sheet, const PlanPlotParams& params,
              DrawingFigureSink& sink, const vb::ErrorReporter& report) {
    // Each line of a plan is drawn once: two roof faces store the edge they share each.
    OnceSink once(sink);
    vb::Steps steps(report);
    PlanRenderer r(d, sheet, params.planStyle, params.paperCode,
                   sink.rules().leavesOutRepeats ? sink : once, steps);
    d.CurFloor = 1;
    for (;;) {
        if (sheet(d.CurFloor, kSheetPlaced) == 1) r.FloorPlot(d.CurFloor);
        if (steps.left()) return false;
        if (d.CurFloor >= d.PlanSetting(9)) break;
        d.CurFloor = d.CurFloor + 1;
    }
    return true;
}

struct DxfPlanParts::Drawing {
    DxfDumSink sink;
    vb::Steps steps;
    PlanRenderer r;
    Drawing(AppState& d, const VbArray<Integer>& sheet, const DxfPlanParams& params,
            DxfDumWriter& out, const vb::ErrorReporter& report)
        : sink(out, params.paperCode),
          steps(report),
          r(d, sheet, params.planStyle, params.paperCode, sink, steps) {}
};

DxfPlanParts::DxfPlanParts(AppState& d, const VbArray<Integer>& sheet, const DxfPlanParams& params,
                           DxfDumWriter& out, const vb::ErrorReporter& report)
    : d_(d), sheet_(sheet), drawing_(std::make_unique<Drawing>(d, sheet, params, out, report)) {}

DxfPlanParts::~DxfPlanParts() = default;

void sharePlanWorkedOut(const AppState& from, const AppState& to) {
    shareWallsAsDrawn(from, to);
    shareIndoorRooms(from, to);
    shareWallOutlines(from, to);
}

bool DxfPlanParts::draw(int first, int end) {
    AppState& d = d_;
    for (d.CurFloor = 1; d.CurFloor <= d.PlanSetting(9) && !drawing_->steps.left();
         d.CurFloor = d.CurFloor + 1) {
        const int floor = d.CurFloor, plan = 2 * floor, drafting = plan + 1;
        const bool drawsPlan = first <= plan && plan < end,
                   drawsDrafting = first <= drafting && drafting < end;
        if (sheet_(floor, kSheetPlaced) == 1 && (drawsPlan || drawsDrafting))
            drawing_->r.FloorPlot(floor, drawsPlan, drawsDrafting);
    }
    return !drawing_->steps.left();
}

bool DxfDumMake(AppState& d, const VbArray<Integer>& sheet, const DxfPlanParams& params,
                DxfDumWriter& out, const vb::ErrorReporter& report) {
    return DxfPlanParts(d, sheet, params, out, report).draw(0, INT_MAX);
}

}  // namespace brak
