// CG panel placement and deletion.
#include "plan/cg_panel_input.h"

#include <algorithm>
#include <cmath>

#include "common/vb_format.h"
#include "core/click_dispatch.h"
#include "drafting/hit_tests.h"
#include "render/views.h"

namespace brak {

using namespace drafting;

namespace {

using vb::CInt;

// Panel kinds stored in field 9.
constexpr int kPanelVertical = 1, kPanelHorizontal = 2, kPanelColumn = 5, kPanelBeam = 6,
              kPanelModel = 7, kPanelTriangle = 8;

int storedUnits(double canvasUnits) {
    return CInt(canvasUnits * 10.0);
}

// The colour as the decimal text the panel list keeps: red + 256 × green + 65536 × blue.
std::string colourText(Rgb c) {
    return vb::Str(c.r + 256.0 * c.g + 65536.0 * c.b);
}

// The two points of a panel by the pick style of its kind.
Segment panelPoints(const AppState& s, const CgPaletteChoice& cg, Segment corners, int& widthMm) {
    const Point cur{storedUnits(s.CursorX), storedUnits(s.CursorY)};
    if (s.PickStyle == kPickThreePoint) {
        const Point a{storedUnits(s.PickX(1)), storedUnits(s.PickY(1))};
        const Point b{storedUnits(s.PickX(2)), storedUnits(s.PickY(2))};
        const double dx = s.PickX(2) - s.PickX(1), dy = s.PickY(2) - s.PickY(1);
        widthMm = CInt(std::sqrt(dx * dx + dy * dy) / 96 * s.ModuleMm);
        if (cg.kind == kCgTriangle) return {a.x, a.y, b.x, b.y};
        const Point m{storedUnits((s.PickX(1) + s.PickX(2)) / 2.0),
                      storedUnits((s.PickY(1) + s.PickY(2)) / 2.0)};
        if (a.x == b.x) return {m.x, m.y, cur.x, m.y};
        if (a.y == b.y) return {m.x, m.y, m.x, cur.y};
        const Point r = panelDepthPoint(a, b, cur);
        return {m.x, m.y, CInt(r.x + (b.x - a.x) / 2.0), CInt(r.y + (b.y - a.y) / 2.0)};
    }
    if (s.PickStyle == kPickPlacementBox) {
        if (cg.kind == kCgColumn) {
            const double h = vb::Val(cg.columnWidth) * 96 / s.ModuleMm * 5;
            return {CInt(cur.x - h), cur.y, CInt(cur.x + h), cur.y};
        }
        const int bx = storedUnits(s.CursorX - s.PickX(1)),
                  by = storedUnits(s.CursorY - s.PickY(1));
        const Rect r = orderedRect(cur.x, cur.y, bx, by);
        return {r.x0, r.y0, r.x1, r.y1};
    }
    return corners;
}

// The check box of the range delete that governs a kind, or -1 for none.
int rangeCheckOf(int kind) {
    switch (kind) {
        case 1:
        case 3:
            return 0;
        case 2:
        case 4:
            return 1;
        case 8:
            return 2;
        case 7:
            return 3;
        case 5:
        case 6:
            return 4;
        default:
            return -1;
    }
}

}  // namespace

Point panelDepthPoint(Point a, Point b, Point p) {
    const long long la = b.y - a.y, lb = b.x - a.x;
    const long long k1 = la * a.x - lb * a.y;
    const long long k2 = lb * p.x + la * p.y;
    const double d = double(la * la + lb * lb);
    const int fx = CInt(double(la * k1 + lb * k2) / d);
    const int fy = CInt(double(la * k2 - lb * k1) / d);
    return {a.x + p.x - fx, a.y + p.y - fy};
}

BeamHeights beamHeights(int l1, int l2, double c, double length, int moduleMm) {
    if (l1 == l2) return {float(l1 + c), float(l2 + c), float(l1), float(l2)};
    const double dh = std::abs(l1 - l2);
    const double run = length / 480 * moduleMm;
    if (run == 0) vb::throwError(vb::kErrDivisionByZero);
    const double hyp = std::sqrt(dh * dh + run * run);
    const double t = std::floor(c * hyp / run);
    const float v6 = float(l2 + c);
    return {float(l1 + t), v6, float(l1), float(v6 - t)};
}

void CgPanelPlace(App& app, const CgPaletteChoice& cg, Segment corners) {
    AppState& s = app.s;
    if (cg.takeFocus) cg.takeFocus();
    int widthMm = 0;
    const Segment pt = panelPoints(s, cg, corners, widthMm);
    const int f = s.CurFloor;
    float v[9] = {0,
                  0,
                  0,
                  0,
                  0,
                  float(s.CgPanelInput(1)),
                  float(s.CgPanelInput(2)),
                  float(s.CgPanelInput(3)),
                  float(s.CgPanelInput(4))};
    const int n = s.CgPanelNext(f) + 1;
    if (n >= kCgPanelMax) {
        showKigoFullMessage(app);
        return;
    }
    const double width = vb::Val(cg.transparent ? cg.gateWidth : cg.width);
    const double column = vb::Val(cg.columnWidth);
    int kind = kPanelVertical;
    switch (cg.kind) {
        case kCgHorizontal:
            kind = kPanelHorizontal;
            v[5] = float(widthMm);
            v[6] = float(width);
            break;
        case kCgTriangle:
            kind = kPanelTriangle;
            v[5] = float(s.CgPanelInput(3));
            v[6] = float(s.CgPanelInput(4));
            v[7] = s.CursorX * 10;
            v[8] = s.CursorY * 10;
            break;
        case kCgColumn:
            kind = kPanelColumn;
            v[5] = v[6] = float(s.CgPanelInput(1));
            v[7] = v[8] = float(s.CgPanelInput(3));
            break;
        case kCgBeam: {
            kind = kPanelBeam;
            const double dx = pt.x2 - pt.x1, dy = pt.y2 - pt.y1;
            const double length = pt.x1 == pt.x2   ? std::fabs(dy)
                                  : pt.y1 == pt.y2 ? std::fabs(dx)
                                                   : std::sqrt(dx * dx + dy * dy);
            BeamHeights b =
                beamHeights(s.CgPanelInput(3), s.CgPanelInput(4), column, length, s.ModuleMm);
            v[5] = b.v5, v[6] = b.v6, v[7] = b.v7, v[8] = b.v8;
            break;
        }
        case kCgModel:
            kind = kPanelModel;
            v[5] = s.CgPanelSize(1) * 10000 + s.CgPanelSize(2) * 10;
            v[6] = s.CgPanelSize(3) * 10;
            v[7] = s.CgPanelSize(4) * 10;
            v[8] = s.CgPanelSize(5) * 10;
            break;
        default:
            break;
    }
    if (cg.transparent && kind < kPanelColumn) kind += 2;
    s.CgPanel(1, f, n) = float(pt.x1);
    s.CgPanel(2, f, n) = float(pt.y1);
    s.CgPanel(3, f, n) = float(pt.x2);
    s.CgPanel(4, f, n) = float(pt.y2);
    for (int k = 5; k <= 8; ++k) s.CgPanel(k, f, n) = v[k];
    s.CgPanel(9, f, n) = float(kind);
    if (kind == kPanelModel) {
        s.CgPanel(10, f, n) = float(s.CgPanelInput(3));
        s.CgPanelFile(f, n) = s.CgDxfPath;
    } else if (kind == kPanelColumn || kind == kPanelBeam) {
        s.CgPanel(10, f, n) = float(column);
        s.CgPanelFile(f, n) = colourText(cg.colour);
    } else {
        s.CgPanel(10, f, n) = float(width);
        s.CgPanelFile(f, n) = s.CgWallBmp;
    }
    s.CgPanelNext(f) = n;
    Croff(app);
    s.PickPhase = n;
    if (app.CgPanelDsp) app.CgPanelDsp(app);
    s.PickPhase = 0;
}

void PanelPointDelete(App& app, int px, int py) {
    AppState& s = app.s;
    const int f = s.CurFloor;
    for (int i = 1; i <= s.CgPanelNext(f); ++i) {
        const int kind = int(s.CgPanel(9, f, i));
        if (kind == 0) continue;
        const float x1 = s.CgPanel(1, f, i), y1 = s.CgPanel(2, f, i);
        const float x2 = s.CgPanel(3, f, i), y2 = s.CgPanel(4, f, i);
        const bool hit = kind == kPanelModel
                             ? (x1 <= px && px <= x2 && y1 <= py && py <= y2)
                             : SegmentHit(px, py, {CInt(x1), CInt(y1), CInt(x2), CInt(y2)});
        if (!hit) continue;
        s.CgPanel(9, f, i) = 0;
        PlanRedraw(app);
        app.beep();
    }
}

void PanelRangeDelete(App& app, const CgPaletteChoice& cg, const Rect& r) {
    AppState& s = app.s;
    const int f = s.CurFloor;
    for (int i = 1; i <= s.CgPanelNext(f); ++i) {
        const int kind = int(s.CgPanel(9, f, i));
        const int check = rangeCheckOf(kind);
        if (check < 0 || !cg.rangeKinds[static_cast<size_t>(check)]) continue;
        const Segment p{CInt(s.CgPanel(1, f, i)), CInt(s.CgPanel(2, f, i)),
                        CInt(s.CgPanel(3, f, i)), CInt(s.CgPanel(4, f, i))};
        if (!contains(r, p)) continue;
        s.CgPanel(9, f, i) = 0;
        app.beep();
    }
    PlanRedraw(app);
}

}  // namespace brak
