// The plan geometry generator of the export: the floor loop, the sheet transform, the line,
// circle and arc writers, the element frame and the shape of every kind.
//
// The export draws its own shapes rather than going through the plot renderer's sink: its
// rules differ from the plot's in many small ways (anchors are not rounded to whole tenths,
// studs are drawn at every scale, the far panel of a single sliding door reaches the axis,
// shutters and hanging walls use dotted lines, drafting lines go on a layer of their own).
// The hollow-wall outlines and the RC column cut-backs follow the plot's rules and come from
// the one implementation in output/wall_geometry. They differ in rounding only: the plot keeps
// half the wall thickness and the free-end cap offset in whole stored tenths and rounds a
// round RC column's radius, the distance of a face end from its centre and the hits on it,
// where the export's rules keep those values unrounded. That moves no point by a stored tenth
// (a fiftieth of a millimetre at 1/100) and changes no figure, so both take the plot's rounding.
#include "output/dxf_dum_plan.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "common/cp932.h"
#include "common/vb_format.h"
#include "common/vb_types.h"
#include "core/element_attributes.h"
#include "output/paper_plotter.h"
#include "output/plan_shapes.h"
#include "output/plot_placement.h"
#include "output/sheet_layout.h"
#include "output/wall_geometry.h"

namespace brak {

namespace {

class PlanGenerator {
  public:
    PlanGenerator(AppState& d, const VbArray<Integer>& sheet, const DxfPlanParams& p,
                  DxfDumWriter& out, const vb::ErrorReporter& report)
        : d_(d), sheet_(sheet), params_(p), out_(out), steps_(report) {}

    bool run() {
        wallStyle_ = params_.planStyle % 10;
        roofLines_ = params_.planStyle / 10;
        const ExportSheet e = exportSheet(params_.paperCode);
        hx_ = e.hx;
        hy_ = e.hy;
        steps_([&] {
            const double wallThick = vb::Divide(96, d_.ModuleMm) * d_.PlanSetting(8);
            halfWall_ = wallThick / 2;
        });
        for (d_.CurFloor = 1; d_.CurFloor <= d_.PlanSetting(9) && !steps_.left();
             d_.CurFloor = d_.CurFloor + 1)
            if (sheet_(d_.CurFloor, kSheetPlaced) == 1) floor(d_.CurFloor);
        return !steps_.left();
    }

  private:
    // ---- floor ---------------------------------------------------------------------------

    void floor(int f) {
        steps_([&] {
            p_ = placementFor(sheet_, f, params_.paperCode, d_.ModuleMm);
            const int scale = sheet_(f, kSheetScale);
            textDiv_ = scale > 3 ? 1 + 0.5 * (scale - 3) : 1;
        });
        walls_ = {};
        washitsu_.reset();
        ends_.reset();
        floor_ = f;
        steps_([&] {
            ends_.emplace(
                d_, f, halfWall_,
                [this](int e) {
                    auto fld = [&](int k) { return int(d_.PlanElem(k, floor_, e)); };
                    const auto [faceA, faceB] = washitsuSide({fld(1), fld(2), fld(3), fld(4)});
                    return std::pair{-h() + innerInset(faceA), h() - innerInset(faceB)};
                },
                wallStyle_ == 2);
        });
        if (wallStyle_ == 2)
            steps_([&] {
                walls_ = WallCollect(d_, f);
                for (const IntSegment& s : wallOutlines(walls_, halfWall_))
                    elemSegment(s.x1, s.y1, s.x2, s.y2);
            });
        const int n = d_.PlanElemNext(1, f) - 1;
        for (int i = 1; i <= n; ++i) {
            if (d_.PlanElem(5, f, i) == 0) continue;
            steps_([&] { element(f, i); });
        }
        const int kigo = d_.KigoElemNext(1, f) - 1;
        for (int i = 1; i <= kigo; ++i) steps_([&] { drafting(f, i); });
        const int rooms = d_.RoomElemNext(f) - 1;
        for (int i = 1; i <= rooms; ++i) steps_([&] { roomOutline(f, i); });
        steps_([&] { roofLines(f); });
    }

    // ---- sheet transform and writers -----------------------------------------------------

    double sheetX(double x) const { return p_.plotK * x + p_.orgX; }
    double sheetY(double y) const { return p_.orgY - p_.plotK * y; }

    // SheetLine: a segment in canvas units relative to the origin, then PutLine.
    void sheetLine(double x1, double y1, double x2, double y2) {
        out_.line(lineKind_, 10 * sheetX(x1) - hx_, 10 * sheetY(y1) - hy_, 10 * sheetX(x2) - hx_,
                  10 * sheetY(y2) - hy_);
        lineKind_ = 1;
    }
    void sheetLine(Pt a, Pt b) { sheetLine(a.x, a.y, b.x, b.y); }
    // ElemLine: element units relative to the origin.
    void elemLine(double x1, double y1, double x2, double y2) {
        sheetLine(x1 / 10, y1 / 10, x2 / 10, y2 / 10);
    }
    // ElemSegment: absolute element units; all zero is nothing.
    void elemSegment(int x1, int y1, int x2, int y2) {
        if (x1 == 0 && y1 == 0 && x2 == 0 && y2 == 0) return;
        elemLine(x1 - p_.extMinX, y1 - p_.extMinY, x2 - p_.extMinX, y2 - p_.extMinY);
    }
    // PutArc: centre and radius in canvas units, angles in tenths of a degree.
    void putArc(double cx, double cy, double r, int a1, int a2, bool secondLayer) {
        if (a1 > a2) a2 += 3600;
        const double px = sheetX(cx), py = sheetY(cy), pr = p_.plotK * r;
        if (a1 == 0 && a2 == 3600)
            out_.circle(secondLayer, 10 * px - hx_, 10 * py - hy_, 10 * pr);
        else
            out_.arc(10 * px - hx_, 10 * py - hy_, 10 * pr, a1 / 10.0, a2 / 10.0);
    }
    // A text point in canvas units on the sheet, in sheet tenths.
    Pt sheetPoint(double x, double y) const { return {sheetX(x), sheetY(y)}; }
    double textHeight() const { return 275 / textDiv_; }

    // ---- element frame -------------------------------------------------------------------

    double h() const { return halfWall_; }

    void ElemDir() {
        const double dx = double(x2_) - x1_, dy = double(y2_) - y1_;
        const double len = std::sqrt(dx * dx + dy * dy);
        cos_ = vb::Divide(dx, len);
        sin_ = vb::Divide(double(y1_) - y2_, len);
        len_ = len / 10;
    }
    void basesAtEnds() { b1_ = {x1_, y1_}, b2_ = {x2_, y2_}; }
    void basesAtStart() { b1_ = b2_ = {x1_, y1_}; }
    void basesAt(double x, double y) { b1_ = b2_ = {x, y}; }
    Pt over(Pt base, double u, double v) const {
        return {base.x / 10 + u * cos_ + v * sin_, base.y / 10 - u * sin_ + v * cos_};
    }
    Pt A(double u, double v) const { return over(b1_, u, v); }
    Pt B(double u, double v) const { return over(b2_, u, v); }
    void quad(Pt p, Pt q, Pt r, Pt s) {
        sheetLine(p, q);
        sheetLine(q, r);
        sheetLine(r, s);
        sheetLine(s, p);
    }
    // Where the element's line at across offset v starts (from its start point) and ends
    // (from its end point): h short of both where the wall ends decide nothing.
    WallEnds::Span span(double v, bool inner = false) const {
        return ends_ ? ends_->line(elem_, v, inner) : WallEnds::Span{h(), -h()};
    }
    // The element's line at offset v between its ends, bases at both ends.
    void bandLine(double v, bool inner = false) {
        const WallEnds::Span s = span(v, inner);
        sheetLine(A(s.from, v), B(s.to, v));
    }
    // The lines across the band that close its ends, bases at both ends.
    void closeEnds() {
        if (!ends_) return;
        if (const auto t = ends_->closing(elem_, 0)) sheetLine(A(-*t, -h()), A(-*t, h()));
        if (const auto t = ends_->closing(elem_, 1)) sheetLine(B(*t, -h()), B(*t, h()));
    }
    void WallFaces() {
        bandLine(-h());
        bandLine(h());
        closeEnds();
    }

    // ---- plan elements -------------------------------------------------------------------

    void element(int f, int i) {
        auto fld = [&](int k) { return int(d_.PlanElem(k, f, i)); };
        x1_ = float(fld(1) - p_.extMinX);
        y1_ = float(fld(2) - p_.extMinY);
        x2_ = float(fld(3) - p_.extMinX);
        y2_ = float(fld(4) - p_.extMinY);
        code5_ = fld(5);
        attr_ = fld(6);
        attr7_ = fld(7);
        attr8_ = fld(8);
        raw_ = {fld(1), fld(2), fld(3), fld(4)};
        floor_ = f;
        elem_ = i;
        switch (code5_ % 100) {
            case 1:
                return KabeOut();
            case 2:
                return HikidoOut();
            case 3:
                return HashiraOut();
            case 4:
                return DoaOut();
            case 5:
                return singleSlidingDoor();
            case 6:
                ElemDir();
                basesAtEnds();
                WallFaces();
                return bandLine(0);
            case 7:
                ElemDir();
                basesAtEnds();
                lineKind_ = 2;
                return bandLine(0);
            case 8:
                ElemDir();
                basesAtEnds();
                lineKind_ = 2;
                bandLine(-h());
                lineKind_ = 2;
                bandLine(h());
                if (!ends_) return;
                for (int end = 0; end < 2; ++end)
                    if (ends_->closing(elem_, end)) {
                        lineKind_ = 2;
                        const double t = *ends_->closing(elem_, end);
                        if (end == 0)
                            sheetLine(A(-t, -h()), A(-t, h()));
                        else
                            sheetLine(B(t, -h()), B(t, h()));
                    }
                return;
            case 9:
            case 10:
                return halfColumn(code5_ % 100 == 9);
            case 11:
                return foldingDoor();
            case 12:
            case 13:
                return hColumn(code5_ % 100 == 12);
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
                if (ends_ && !isBayWindowVariant(d_.PlanElem(5, floor_, elem_))) {
                    basesAtEnds();
                    return WallFaces();
                }
                basesAtStart();
                return quad(A(h(), -h()), A(len_ - h(), -h()), A(len_ - h(), h()), A(h(), h()));
            default:
                return;
        }
    }

    // Walls: standard, outline (drawn by the outline pass) and filled.
    void KabeOut() {
        if (wallStyle_ == 2) return;
        if (wallStyle_ != 1) return FillWall();
        const auto [faceA, faceB] = washitsuSide(raw_);
        ElemDir();
        basesAtEnds();
        if (isBayWindowVariant(code5_)) {
            basesAtStart();
            quad(A(-h(), -h()), A(len_ + h(), -h()), A(len_ + h(), h()), A(-h(), h()));
            return;
        }
        bandLine(-h());
        const double vA = -h() + innerInset(faceA);
        bandLine(vA, true);
        bandLine(h());
        const double vB = h() - innerInset(faceB);
        bandLine(vB, true);
        closeEnds();
        if (std::abs(x2_ - x1_) <= 240 && std::abs(y2_ - y1_) <= 240) return;
        basesAtStart();
        for (int n = 1;; ++n) {
            const double u = 24.0 * n;
            quad(A(u - 0.7, vA), A(u + 0.7, vA), A(u + 0.7, vB), A(u - 0.7, vB));
            if (!(u < len_ - 26)) break;
        }
    }

    // How far a finish line lies inside its face: deeper beside a 和室.
    double innerInset(bool washitsu) const { return washitsu ? 0.8 * h() : 1.2; }

    // WashitsuSide: whether the test points beyond face A and face B of the wall with these
    // stored end points lie in a 和室.
    std::pair<bool, bool> washitsuSide(const std::array<int, 4>& raw) {
        const double X1 = raw[0], Y1 = raw[1], X2 = raw[2], Y2 = raw[3];
        const double mx = vb::CInt((X1 + X2) / 2), my = vb::CInt((Y1 + Y2) / 2);
        Pt testA, testB;
        if (X1 == X2) {
            testB = {mx - 80, my};
            testA = {mx + 80, my};
        } else if (Y1 == Y2) {
            testB = {mx, my + 80};
            testA = {mx, my - 80};
        } else {
            const double m = (Y2 - Y1) / (X2 - X1);
            const double e = std::sqrt(80.0 * 80.0 / (m * m + 1));
            testB = {mx - m * e, my + e};
            testA = {mx + m * e, my - e};
        }
        if (!washitsu_)
            washitsu_.emplace(d_, floor_,
                              std::min<int>(d_.RoomElemNext(floor_), d_.RoomElem.UBound(3)));
        auto in = [&](Pt t) {
            return washitsu_->any(t.x, t.y, [&](int j) {
                auto r = [&](int k) { return double(d_.RoomElem(k, floor_, j)); };
                if (r(8) < 10000) return r(1) <= t.x && t.x <= r(3) && r(2) <= t.y && t.y <= r(4);
                return triangleHolds(t.x, t.y, r(1), r(2), r(3), r(4), r(6), r(7));
            });
        };
        return {in(testA), in(testB)};
    }

    // The filled style: the outline and eleven lines along the wall across its thickness,
    // each between where the wall ends let it run; and the square of a junction of walls
    // without a column, filled the same way.
    void FillWall() {
        ElemDir();
        basesAtEnds();
        const WallEnds::Span a = ends_->fill(elem_, -h()), c = ends_->fill(elem_, h());
        if (a.from == h() && a.to == -h() && c.from == h() && c.to == -h()) {
            fillBox(A(h(), -h()), B(-h(), -h()), A(h(), h()), B(-h(), h()));
        } else {
            auto along = [&](double v) {  // the line at offset v, from the end to the start
                const WallEnds::Span s = ends_->fill(elem_, v);
                return std::pair{file(sheetPoint(B(s.to, v).x, B(s.to, v).y)),
                                 file(sheetPoint(A(s.from, v).x, A(s.from, v).y))};
            };
            const auto [a2, a1] = along(-h());
            const auto [c2, c1] = along(h());
            putFile(a1, a2);
            putFile(a2, c2);
            putFile(c2, c1);
            putFile(c1, a1);
            for (int k = 0; k <= 5; ++k)
                for (int sign : {-1, 1}) {
                    if (k == 0 && sign == 1) continue;
                    const auto [from, to] = along(sign * k * h() / 5);
                    putFile(from, to);
                }
        }
        for (int end = 0; end < 2; ++end) {
            if (!ends_->fillsJunction(elem_, end)) continue;
            auto at = [&](double u, double v) { return end == 0 ? A(u, v) : B(u, v); };
            fillBox(at(-h(), -h()), at(h(), -h()), at(-h(), h()), at(h(), h()));
        }
    }

    // A sheet point in file units before the half extents come off.
    static Pt file(Pt p) { return {10 * p.x, 10 * p.y}; }
    void putFile(Pt p, Pt q) { out_.literalLine(p.x - hx_, p.y - hy_, q.x - hx_, q.y - hy_); }

    // A filled box from its corners (canvas units): 1 and 2 along its −h side, from the start
    // end to the far one, and along its +h side.
    void fillBox(Pt p1, Pt p2, Pt q1, Pt q2) {
        const Pt a1 = sheetPoint(p1.x, p1.y), a2 = sheetPoint(p2.x, p2.y);
        const Pt c1 = sheetPoint(q1.x, q1.y), c2 = sheetPoint(q2.x, q2.y);
        putFile(file(a1), file(a2));
        putFile(file(a2), file(c2));
        putFile(file(c2), file(c1));
        putFile(file(c1), file(a1));
        const Pt m2{10 * (a2.x + c2.x) / 2, 10 * (a2.y + c2.y) / 2};
        const Pt m1{10 * (a1.x + c1.x) / 2, 10 * (a1.y + c1.y) / 2};
        const Pt step{(10 * a2.x - m2.x) / 5, (10 * a2.y - m2.y) / 5};
        putFile(m2, m1);
        for (int k = 1; k <= 5; ++k) {
            putFile({m2.x + k * step.x, m2.y + k * step.y}, {m1.x + k * step.x, m1.y + k * step.y});
            putFile({m2.x - k * step.x, m2.y - k * step.y}, {m1.x - k * step.x, m1.y - k * step.y});
        }
    }

    // Sliding doors: joint lines, panels, face lines and the storm-shutter case.
    void HikidoOut() {
        ElemDir();
        basesAtStart();
        const double L = len_, H = h();
        int n = (attr_ / 1000) % 10;
        if (n == 0) n = 2;
        for (int k = 1; k <= n - 1; ++k) {
            const double u = H + (L - 2 * H) / n * k;
            sheetLine(A(u, -2 * H), A(u, 2 * H));
        }
        for (const SlidingPanel& p : slidingDoorPanels(n, L, H))
            quad(A(p.u1, p.v1), A(p.u2, p.v1), A(p.u2, p.v2), A(p.u1, p.v2));
        const int f = attr_ / 10000;
        // The faces from where the wall ends let them start to where they let them end.
        auto face = [&](double v) {
            const WallEnds::Span s = span(v);
            sheetLine(A(s.from, v), A(L + s.to, v));
        };
        if (f == 1) {
            face(-H);
            sheetLine(A(H, -H), A(H, H));
            sheetLine(A(L - H, -H), A(L - H, H));
            face(H);
        } else if (f == 2) {
            face(H);
            sheetLine(A(H, H), A(H, -H));
            sheetLine(A(L - H, H), A(L - H, -H));
            face(-H);
        } else {
            face(-H);
            face(H);
        }
        basesAtEnds();
        closeEnds();
        basesAtStart();
        if (attr7_ > 0 && attr8_ > 0) AmadoCase();
    }

    // AmadoCase: the storm-shutter case beside one end of the opening, on ordered copies of
    // the end points.
    void AmadoCase() {
        if (attr::rainShutterBox(attr::accessorySet(attr_)) == 0) return;
        double X1 = x1_, Y1 = y1_, X2 = x2_, Y2 = y2_;
        const int g = pocketPosition(accessoryPlace(d_, floor_, elem_), X1, Y1, X2, Y2);
        if (g < 1 || g > 4) return;
        if (X1 == X2 && Y1 > Y2) std::swap(Y1, Y2);
        if (Y1 == Y2 && X1 > X2) std::swap(X1, X2);
        if (X1 != X2 && Y1 != Y2 && X1 > X2) {
            std::swap(X1, X2);
            std::swap(Y1, Y2);
        }
        const double H = h();
        auto bar = [&](Pt p, Pt q, Pt r, Pt s) { quad(p, q, r, s); };
        if (X1 != X2 && Y1 != Y2) {
            const bool atEnd = g == 3 || g == 4;
            const Pt base = atEnd ? Pt{X2 / 10, Y2 / 10} : Pt{X1 / 10, Y1 / 10};
            const double a = atEnd ? 44 : -44, b = atEnd ? 43 : -43;
            const double sigma = (g == 2 || g == 3) ? -1 : 1;
            const double m = (Y2 - Y1) / (X2 - X1);
            auto sign = [](double v) { return v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0; };
            auto across = [&](double o) {
                const double oy = sign(o) * std::sqrt(o * o / (m * m + 1));
                return Pt{-m * oy, oy};
            };
            auto along = [&](double t) {
                const double x = base.x + sign(t) * std::sqrt(t * t / (m * m + 1));
                return Pt{x, base.y + m * (x - base.x)};
            };
            auto add = [](Pt p, Pt q) { return Pt{p.x + q.x, p.y + q.y}; };
            const Pt n1 = across(sigma * (H + 5)), n2 = across(sigma * (H + 2.5)),
                     n3 = across(sigma * H);
            const Pt w{(n1.x - n2.x) / 2.5, (n1.y - n2.y) / 2.5};
            const Pt fa = along(a), fb = along(b);
            bar(add(fa, n3), add(fa, n1), add(fb, n1), add(fb, n3));
            bar(add(base, n1), add(fa, n1), add(add(fa, n1), w), add(add(base, n1), w));
            lineKind_ = 2;
            sheetLine(add(base, n2), add(fb, n2));
            return;
        }
        const bool horizontal = Y1 == Y2;
        const bool atStart = g <= 2;
        double sigma;
        if (atStart)
            sigma = horizontal ? (g == 2 ? -1 : 1) : (g == 1 ? -1 : 1);
        else
            sigma = horizontal ? (g == 3 ? -1 : 1) : (g == 4 ? -1 : 1);
        const double o1 = sigma * (H + 5), o3 = sigma * H, s = sigma;
        double o2 = sigma * (H + 2.5);
        if (!atStart && horizontal && g == 4) o2 = H + 3;
        if (!horizontal) {
            const double bx = X1 / 10, by = (atStart ? Y1 : Y2) / 10;
            const double t =
                atStart ? -1 : 1;  // the case runs up from the start, down past the end
            bar({bx + o1, by}, {bx + o1 + s, by}, {bx + o1 + s, by + t * 44},
                {bx + o1, by + t * 44});
            bar({bx + o1, by + t * 44}, {bx + o3, by + t * 44}, {bx + o3, by + t * 43},
                {bx + o1, by + t * 43});
            lineKind_ = 2;
            sheetLine({bx + o2, by}, {bx + o2, by + t * 40});
        } else {
            const double bx = (atStart ? X1 : X2) / 10, by = Y1 / 10;
            const double t = atStart ? -1 : 1;
            bar({bx, by + o1}, {bx + t * 44, by + o1}, {bx + t * 44, by + o1 + s},
                {bx, by + o1 + s});
            bar({bx + t * 44, by + o1}, {bx + t * 43, by + o1}, {bx + t * 43, by + o3},
                {bx + t * 44, by + o3});
            lineKind_ = 2;
            sheetLine({bx, by + o2}, {bx + t * 40, by + o2});
        }
    }

    // The plain column: a square of the wall's thickness, turned by its stored direction.
    void HashiraOut() {
        sin_ = raw_[2] / 10000.0;
        cos_ = raw_[3] / 10000.0;
        if (sin_ == 0 && cos_ == 0) sin_ = 1;
        basesAtStart();
        quad(A(-h(), -h()), A(h(), -h()), A(h(), h()), A(-h(), h()));
        if (isBayWindowVariant(code5_)) return;
        sheetLine(A(-h(), -h()), A(h(), h()));
        sheetLine(A(h(), -h()), A(-h(), h()));
    }

    // Doors and double doors: faces, the cross line, the leaves and their arcs.
    void DoaOut() {
        const int d = attr_ / 10000, e = (attr_ / 1000) % 10;
        ElemDir();
        basesAtEnds();
        WallFaces();
        basesAtStart();
        sheetLine(A(len_ / 2, -10), A(len_ / 2, 10));
        if (d <= 1) return DoaLeaf(d, e, len_);
        const double L = len_ / 2;
        DoaLeaf(0, e, L);
        basesAt((double(x1_) + x2_) / 2, (double(y1_) + y2_) / 2);
        DoaLeaf(1, e, L);
    }

    void DoaLeaf(int hinge, int side, double L) {
        const double H = h();
        double u, u2, a;
        if (hinge == 1) {
            u = L - 1.2 * H, u2 = u - 1, a = kPlotPi / 2;
        } else {
            u = 1.2 * H, u2 = u + 1, a = 0;
        }
        double s = -1;
        if (side != 0) {
            s = 1;
            a += hinge == 1 ? kPlotPi / 2 : 3 * kPlotPi / 2;
        }
        quad(A(u, s * (L - 1.3 * H)), A(u, s * H), A(u2, s * H), A(u2, s * (L - 1.3 * H)));
        const Pt c = A(u2, s * H);
        const double r = std::floor(std::abs(L - 2.3 * H) - 0.5);
        const double theta = std::atan(sin_ / std::sqrt(1.00001 - sin_ * sin_));
        double a1 = a + theta, a2;
        if (a1 < 0) {
            a1 += 2 * kPlotPi;
            a2 = a1 - 3 * kPlotPi / 2;
            if (a2 < 0) a2 += 2 * kPlotPi;
        } else {
            a2 = a1 + kPlotPi / 2;
            if (a2 > 2 * kPlotPi) a2 -= 2 * kPlotPi;
        }
        putArc(c.x, c.y, r, vb::CInt(a1 * 180 / kPlotPi * 10), vb::CInt(a2 * 180 / kPlotPi * 10),
               false);
    }

    void singleSlidingDoor() {
        const int side = attr_ / 10000, face = (attr_ / 1000) % 10;
        const double s = face != 0 ? 1 : -1;
        ElemDir();
        basesAtEnds();
        WallFaces();
        basesAtStart();
        const double L = len_, H = h();
        const double p = side == 1 ? L / 2 - H : H, q = side == 1 ? H : L / 2 - H;
        const double t = q + (L - 2 * H) / 4;
        sheetLine(A(t, -10), A(t, 10));
        quad(A(p, -s * H), A(p + L / 2, -s * H), A(p + L / 2, 0), A(p, 0));
        quad(A(q, 1.2 * s), A(q + L / 2, 1.2 * s), A(q + L / 2, 0), A(q, 0));
        lineKind_ = 2;
        if (side == 1)
            sheetLine(A((L + H) / 2, 1.4 * s), A(L - H, 1.4 * s));
        else
            sheetLine(A(H, 1.4 * s), A(L / 2 - H, 1.4 * s));
    }

    void foldingDoor() {
        const int side = attr_ / 10000, face = (attr_ / 1000) % 10;
        const double s = face != 0 ? 1 : -1;
        ElemDir();
        basesAtEnds();
        WallFaces();
        basesAtStart();
        const double L = len_, H = h();
        const double p = side == 1 ? L / 2 - H : H;
        quad(A(p, s * H), A(p + L / 4, s * (L / 4 + H)), A(p + L / 4, s * (L / 4 + H + 1.3)),
             A(p, s * (H + 1.3)));
        quad(A(p + L / 4, s * (L / 4 + H)), A(p + L / 2, s * H), A(p + L / 2, s * (H + 1.3)),
             A(p + L / 4, s * (L / 4 + H + 1.3)));
    }

    // ---- columns -------------------------------------------------------------------------

    // ColumnHalf: half width and depth (canvas units) of fields 6 and 7 in millimetres.
    std::pair<double, double> columnHalf() const {
        return {vb::Divide(attr_, d_.ModuleMm) * 48, vb::Divide(attr7_, d_.ModuleMm) * 48};
    }

    void polygon(Pt c, std::initializer_list<Pt> corners) {
        const Pt* prev = nullptr;
        const Pt* first = corners.begin();
        for (const Pt& p : corners) {
            if (prev) sheetLine(c.x + prev->x, c.y + prev->y, c.x + p.x, c.y + p.y);
            prev = &p;
        }
        sheetLine(c.x + prev->x, c.y + prev->y, c.x + first->x, c.y + first->y);
    }

    void halfColumn(bool vertical) {
        const Pt c{double(vb::CInt(x1_ / 10.0)), double(vb::CInt(y1_ / 10.0))};
        const double a = vertical ? h() / 2 : h(), b = vertical ? h() : h() / 2;
        polygon(c, {{-a, -b}, {a, -b}, {a, b}, {-a, b}});
    }

    void hColumn(bool vertical) {
        const auto [a, b] = columnHalf();
        const double ta = 0.1 * a, tb = 0.1 * b;
        const Pt c{x1_ / 10.0, y1_ / 10.0};
        if (vertical)
            polygon(c, {{-a, -b},
                        {a, -b},
                        {a, -b + tb},
                        {ta, -b + tb},
                        {ta, b - tb},
                        {a, b - tb},
                        {a, b},
                        {-a, b},
                        {-a, b - tb},
                        {-ta, b - tb},
                        {-ta, -b + tb},
                        {-a, -b + tb}});
        else
            polygon(c, {{-a, -b},
                        {-a + ta, -b},
                        {-a + ta, -tb},
                        {a - ta, -tb},
                        {a - ta, -b},
                        {a, -b},
                        {a, b},
                        {a - ta, b},
                        {a - ta, tb},
                        {-a + ta, tb},
                        {-a + ta, b},
                        {-a, b}});
    }

    void squareColumn() {
        const auto [a, b] = columnHalf();
        const Pt c{x1_ / 10.0, y1_ / 10.0};
        polygon(c, {{-a, -b}, {a, -b}, {a, b}, {-a, b}});
        const double ia = 0.85 * a, ib = 0.85 * b;
        polygon(c, {{-ia, -ib}, {ia, -ib}, {ia, ib}, {-ia, ib}});
    }

    void roundColumn() {
        const double a = columnHalf().first;
        putArc(x1_ / 10.0, y1_ / 10.0, a, 0, 3600, false);
        putArc(x1_ / 10.0, y1_ / 10.0, a - 0.1 * a, 0, 3600, false);
    }

    // RC columns: what is left of the box or circle where the floor's walls run into it (the
    // wall table is empty outside the outline style, so the column is written whole).
    void rcSquare() {
        const auto [b, c] = columnHalf();
        for (const IntSegment& s : RcSquareCut(walls_, raw_[0], raw_[1], b, c, halfWall_))
            elemLine(s.x1 - p_.extMinX, s.y1 - p_.extMinY, s.x2 - p_.extMinX, s.y2 - p_.extMinY);
    }

    void rcRound() {
        const double b = columnHalf().first;
        for (const ArcInterval& a : RcRoundCut(walls_, raw_[0], raw_[1], b, halfWall_)) {
            const int a1 = vb::CInt(180 / kPlotPi * (2 * kPlotPi - a.to) * 10);
            const int a2 = vb::CInt(180 / kPlotPi * (2 * kPlotPi - a.from) * 10);
            if (a1 == a2) continue;
            putArc(x1_ / 10.0, y1_ / 10.0, b, a1, a2, false);
        }
    }

    // ---- drafting elements, rooms, roof lines --------------------------------------------

    void drafting(int f, int i) {
        auto fld = [&](int k) { return int(d_.KigoElem(k, f, i)); };
        const int code = fld(5);
        if (code == 0) return;
        if (code >= 1000) return draftingArc(fld(1), fld(2), fld(3), fld(4), code);
        const double x1 = fld(1) - p_.extMinX, y1 = fld(2) - p_.extMinY;
        const double x2 = fld(3) - p_.extMinX, y2 = fld(4) - p_.extMinY;
        switch (code) {
            case 1:
            case 4:
            case 5:
            case 6:
            case 7:
            case 11:
            case 12:
            case 13:
            case 16:
                lineKind_ = 8;
                return elemLine(x1, y1, x2, y2);
            case 2:
                lineKind_ = 2;
                return elemLine(x1, y1, x2, y2);
            case 3:
                lineKind_ = 3;
                return elemLine(x1, y1, x2, y2);
            case 8:
                return marker(x1 / 10, y1 / 10, fld(4));
            case 9: {
                const Pt p = sheetPoint(x1 / 10 + 16 * fld(3) + 1, y1 / 10 - 1);
                return out_.levelText(10 * p.x - hx_, 10 * p.y - hy_, textHeight(),
                                      sjisCharacter(d_.KigoElem(4, f, i).bits()));
            }
            case 10:
                return figure(x1, y1, fld(3), fld(4));
            case 14: {
                const double xs[5] = {x1, x2, x2, x1, x1}, ys[5] = {y1, y1, y2, y2, y1};
                for (int k = 0; k < 4; ++k) {
                    lineKind_ = 8;
                    elemLine(xs[k], ys[k], xs[k + 1], ys[k + 1]);
                }
                return;
            }
            default:
                return;
        }
    }

    void marker(double x, double y, int direction) {
        const auto m = directionMarker(x, y, direction);
        for (size_t k = 0; k < 3; ++k) {
            lineKind_ = 8;
            sheetLine(m[k].x, m[k].y, m[k + 1].x, m[k + 1].y);
        }
    }

    void figure(double x1, double y1, int f3, int f4) {
        const Integer value = f4 * 10 + f3 % 10;  // checked: overflow is error 6
        const std::string text = vb::Str(int(value));
        const Pt anchor = sheetPoint(vb::CInt(x1 / 10), vb::CInt(y1 / 10));
        const int w = vb::CInt((textLength(text) - 1) / 2.0 * 14 / textDiv_);
        const bool vertical = f3 / 10 == 1;
        const Pt at = vertical ? Pt{anchor.x - 5, anchor.y - w} : Pt{anchor.x - w, anchor.y + 5};
        out_.textWithAngle(10 * at.x - hx_, 10 * at.y - hy_, vertical ? 90.0 : 0.0, textHeight(),
                           text);
    }

    void draftingArc(int cx, int cy, int r, int start, int code) {
        const bool secondLayer = r != 20;
        int a1 = 0, a2 = 3600;
        if (code % 10 != 4) {
            a1 = vb::CInt(180 / kPlotPi * start / 100);
            a2 = vb::CInt(180 / kPlotPi * (code - 1005) / 100);
        }
        putArc((cx - p_.extMinX) / 10.0, (cy - p_.extMinY) / 10.0, r / 10.0, a1, a2, secondLayer);
    }

    void roomOutline(int f, int i) {
        auto r = [&](int k) { return int(d_.RoomElem(k, f, i)); };
        if (std::abs(r(5)) <= 100) return;
        const double ox = p_.extMinX, oy = p_.extMinY;
        const Pt p[4] = {{r(1) - ox, std::abs(r(2)) - 10000 - oy},
                         {std::abs(r(3)) - 10000 - ox, std::abs(r(4)) - 10000 - oy},
                         {std::abs(r(5)) - 10000 - ox, std::abs(r(6)) - 10000 - oy},
                         {std::abs(r(7)) - 10000 - ox, std::abs(r(8)) - 10000 - oy}};
        for (int k = 0; k < 4; ++k) elemLine(p[k].x, p[k].y, p[(k + 1) % 4].x, p[(k + 1) % 4].y);
    }

    void roofLines(int f) {
        const int count = d_.YaneCount(1, 1, 1);
        if (count <= 1 || roofLines_ == 0) return;
        for (int i = 1; i <= count - 1; ++i) {
            auto y = [&](int k) { return int(d_.YaneLine(1, k, i)); };
            if (y(7) == 0 || y(8) % 10 != f) continue;
            lineKind_ = 2;
            elemLine(y(1) - p_.extMinX, y(2) - p_.extMinY, y(4) - p_.extMinX, y(5) - p_.extMinY);
        }
    }

    AppState& d_;
    const VbArray<Integer>& sheet_;
    DxfPlanParams params_;
    DxfDumWriter& out_;
    vb::Steps steps_;

    int wallStyle_ = 1, roofLines_ = 0;
    int hx_ = 0, hy_ = 0;
    double halfWall_ = 0;
    Placement p_;
    double textDiv_ = 1;
    FloorWalls walls_;
    std::optional<WallEnds> ends_;           // the floor's, outside the outline style
    std::optional<WashitsuRooms> washitsu_;  // the floor's, made at its first wall
    int lineKind_ = 0;

    // The current element.
    float x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    int code5_ = 0, attr_ = 0, attr7_ = 0, attr8_ = 0, floor_ = 1, elem_ = 0;
    std::array<int, 4> raw_{};
    double cos_ = 1, sin_ = 0, len_ = 0;
    Pt b1_, b2_;
};

}  // namespace

bool DxfDumMake(AppState& d, const VbArray<Integer>& sheet, const DxfPlanParams& params,
                DxfDumWriter& out, const vb::ErrorReporter& report) {
    return PlanGenerator(d, sheet, params, out, report).run();
}

}  // namespace brak
