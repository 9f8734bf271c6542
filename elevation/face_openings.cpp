// The openings of a wall on a face: their head and sill from the fittings settings, frames
// by element code, single and double doors, fixes and shutters with their slats, sliding doors
// and windows with their panels, shutter boxes, grille bars and rain-door pockets, and the
// span of a registered shape over the entrance side panels beside it.
#include <array>
#include <cmath>
#include <cstdlib>

#include "core/element_attributes.h"
#include "core/opening_accessory.h"
#include "elevation/face_pass.h"

namespace brak::elev {

namespace {

constexpr int kSidePanelSet = 44;  // "玄関袖", the entrance side panel
constexpr int kSpanSets = 80;      // from here on a registered shape over its side panels
constexpr int kSmallest = 30;
constexpr int kInset = 20;
constexpr int kUpperPanelDoor = 2181;
constexpr int kUpperPanelSlide = 2182;
constexpr int kSpanTouch = 40;
constexpr int kOpeningTouch = 5;  // an opening's end this near another's is the same end
constexpr float kSpanSlopeTol = 0.05f;

bool isShutterBoxSet(int set) {
    return set == 10 || set == 22 || set == 28 || set == 34;
}
bool isGrilleSet(int set) {
    return set == 4 || set == 16 || set == 36;
}
// RituSlopeAxis: the slope of a slanted plan line against its longer axis.
float axisSlope(int x1, int y1, int x2, int y2) {
    if (std::abs(x2 - x1) > std::abs(y2 - y1))
        return static_cast<float>(y2 - y1) / static_cast<float>(std::abs(x2 - x1));
    return static_cast<float>(x2 - x1) / static_cast<float>(std::abs(y2 - y1));
}

}  // namespace

void MakePass::RituOpenHeight() {
    AccSet = attr::accessorySet(PlanAttr);
    OpenHeightMm = std::abs(PlanAttr2);
    HeadMm = std::abs(PlanAttr3) + 120;
    const Integer sill = vb::Divide(OpenHeightMm, s.ModuleMm) * 960;
    const Integer head = vb::Divide(HeadMm, s.ModuleMm) * 960;
    HeadZ = Integer(FloorBaseZ - head);
    SillZ = Integer(HeadZ + sill);
    OpenTopZ = HeadZ;
    OpenBotZ = SillZ;
    setDepths(ElemY1, ElemY2);
    FaceLineKind = 10;
}

void MakePass::RituFrameRect() {
    RituHLine(OpenX1, OpenTopZ, OpenX2);
    RituVLine(OpenX2, OpenTopZ, OpenBotZ);
    RituHLine(OpenX2, OpenBotZ, OpenX1);
    RituVLine(OpenX1, OpenBotZ, OpenTopZ);
}

void MakePass::RituOpening() {
    // The ground floor's wall run under the opening, for the base line (not inside a bay).
    auto baseRun = [&] {
        if (FloorNo == 1 && BayMode != 1) RituBaseSegAdd();
    };
    RituOpenHeight();
    if (std::abs(OpenX2 - OpenX1) < kSmallest || std::abs(OpenBotZ - OpenTopZ) < kSmallest) {
        // Nothing to frame (an opening without its fitting has no height): the wall's foot still
        // runs on under it.
        baseRun();
        return;
    }
    // A side panel with its own fitting height is drawn by the shape whose span takes it in.
    if (s.PlanElem(7, FloorNo, CurElem) > 0 && AccSet == kSidePanelSet) return;
    // Where another opening of the wall goes on in line from its end, the two frames meet on
    // the shared end, one mullion between them, with no strip of wall.
    const bool firstIsLeft = RituFaceXform(float(s.PlanElem(1, FloorNo, CurElem)),
                                           float(s.PlanElem(2, FloorNo, CurElem)))[0] <= OpenX1;
    const bool startGoesOn = openingGoesOnAt(1), endGoesOn = openingGoesOnAt(3);
    if (!(firstIsLeft ? startGoesOn : endGoesOn)) OpenX1 += kInset;
    if (!(firstIsLeft ? endGoesOn : startGoesOn)) OpenX2 -= kInset;
    OpenWidth = std::abs(OpenX2 - OpenX1);
    if (PlanAttr2 < 0) {
        RituTateguShape();
    } else if (AccSet >= kSpanSets) {
        SpanX1 = s.PlanElem(1, FloorNo, CurElem);
        SpanY1 = s.PlanElem(2, FloorNo, CurElem);
        SpanX2 = s.PlanElem(3, FloorNo, CurElem);
        SpanY2 = s.PlanElem(4, FloorNo, CurElem);
        RituShapeSpan();
        const auto a = RituFaceXform(float(SpanX1), float(SpanY1));
        const auto b = RituFaceXform(float(SpanX2), float(SpanY2));
        ElemX1 = Integer(a[0]), ElemY1 = Integer(a[1]), ElemX2 = Integer(b[0]),
        ElemY2 = Integer(b[1]);
        if (ElemX1 > ElemX2) {
            std::swap(ElemX1, ElemX2);
            std::swap(ElemY1, ElemY2);
        }
        if (ElemX1 == ElemX2 && ElemY1 > ElemY2) std::swap(ElemY1, ElemY2);
        OpenWidth = std::abs(ElemX2 - ElemX1);
        RituTateguShape();
        if (FloorNo != 1) return;
        // The opening reaches below the floor's base line: no base line runs into it (the
        // walls beside it end theirs at its ends).
        if (OpenHeightMm > HeadMm) return;
    } else {
        switch (ElemCode) {
            case 2:
                RituSlideDraw();
                break;
            case 4:
                RituDoorPick();
                break;
            case 5: {
                int hinge = attr::hingeDigit(PlanAttr);
                if (FaceNo == 3 || FaceNo == 4) hinge = 1 - hinge;
                if (hinge == 0)
                    OpenX1 = OpenX1 + (OpenX2 - OpenX1) / 2;
                else
                    OpenX2 = OpenX2 - (OpenX2 - OpenX1) / 2;
                RituDoorFrame();
                break;
            }
            case 6:
            case 7:
            case 11:
                RituFrameRect();
                OpenX1 += kInset, OpenX2 -= kInset, OpenTopZ += kInset, OpenBotZ -= kInset;
                RituFrameRect();
                if (ElemCode == 7) RituShutterSlats();
                break;
            default:
                break;
        }
    }
    baseRun();
}

bool MakePass::openingGoesOnAt(int end) const {
    const int x1 = s.PlanElem(1, FloorNo, CurElem), y1 = s.PlanElem(2, FloorNo, CurElem);
    const int x2 = s.PlanElem(3, FloorNo, CurElem), y2 = s.PlanElem(4, FloorNo, CurElem);
    const int px = end == 1 ? x1 : x2, py = end == 1 ? y1 : y2;
    const double len = std::hypot(double(x2 - x1), double(y2 - y1));
    if (len < 1) return false;
    const int last = std::min<int>(s.PlanElemNext(1, FloorNo) - 1, s.PlanElem.UBound(3));
    for (int o = 1; o <= last; ++o) {
        const int code = s.PlanElem(5, FloorNo, o);
        if (o == CurElem || code <= 0 || !attr::isOpeningKind(code % 100)) continue;
        const int ox1 = s.PlanElem(1, FloorNo, o), oy1 = s.PlanElem(2, FloorNo, o);
        const int ox2 = s.PlanElem(3, FloorNo, o), oy2 = s.PlanElem(4, FloorNo, o);
        const double olen = std::hypot(double(ox2 - ox1), double(oy2 - oy1));
        if (olen < 1) continue;
        // In line: parallel, and its far end lies on the opening's line, beyond this end.
        const double cross = (double(x2 - x1) * (oy2 - oy1) - double(y2 - y1) * (ox2 - ox1));
        if (std::abs(cross) / (len * olen) > 0.01) continue;
        for (const auto& [ax, ay, bx, by] :
             {std::array<int, 4>{ox1, oy1, ox2, oy2}, std::array<int, 4>{ox2, oy2, ox1, oy1}}) {
            if (std::abs(ax - px) > kOpeningTouch || std::abs(ay - py) > kOpeningTouch) continue;
            // The other end lies outside this opening, on the side of this end.
            const double along = ((bx - px) * double(end == 1 ? x1 - x2 : x2 - x1) +
                                  (by - py) * double(end == 1 ? y1 - y2 : y2 - y1)) /
                                 len;
            if (along > kOpeningTouch) return true;
        }
    }
    return false;
}

void MakePass::RituDoorPick() {
    if (attr::isDoubleDoor(PlanAttr))
        RituDoubleDoor();
    else
        RituDoorFrame();
}

void MakePass::RituDoorFrame() {
    const double x1 = OpenX1, x2 = OpenX2, top = OpenTopZ, bottom = OpenBotZ;
    RituFrameRect();
    if (OpenHeightMm >= kUpperPanelDoor) {
        OpenTopZ = top + 20;
        OpenBotZ = top + 160;
        OpenX1 += 20;
        OpenX2 -= 20;
        RituFrameRect();
        OpenX1 = x1, OpenX2 = x2, OpenBotZ = bottom;
        OpenTopZ = top + 200;
    }
    OpenX1 += kInset, OpenX2 -= kInset, OpenTopZ += kInset, OpenBotZ -= kInset;
    RituFrameRect();
    OpenX1 -= kInset, OpenX2 += kInset, OpenTopZ -= kInset, OpenBotZ += kInset;
}

void MakePass::RituDoubleDoor() {
    const double x1 = OpenX1, x2 = OpenX2, top = OpenTopZ, bottom = OpenBotZ;
    RituFrameRect();
    const double mid = (OpenX1 + OpenX2) / 2;
    OpenTopZ += 20, OpenBotZ -= 20, OpenX1 += 20, OpenX2 = mid - 5;
    RituFrameRect();
    OpenX1 = mid + 5, OpenX2 = x2 - 20;
    RituFrameRect();
    OpenX1 = x1, OpenX2 = x2, OpenTopZ = top, OpenBotZ = bottom;
}

void MakePass::RituShutterSlats() {
    for (int step = 1;; ++step) {
        const double z = OpenTopZ + 60 * step;
        RituHLine(OpenX1, z, OpenX2);
        if (!(z < OpenBotZ - 60)) break;
    }
}

// The pocket stands at the end of the opening the one rule of the plan gives, on this face's
// left or right as that end lies.
bool MakePass::pocketOnTheLeft() const {
    const AccessoryPlace place = accessoryPlace(s, FloorNo, CurElem);
    auto faceX = [&](int first) {
        return RituFaceXform(float(s.PlanElem(first, FloorNo, CurElem)),
                             float(s.PlanElem(first + 1, FloorNo, CurElem)))[0];
    };
    const float pocketX = faceX(place.atSecond ? 3 : 1), otherX = faceX(place.atSecond ? 1 : 3);
    return pocketX < otherX;
}

void MakePass::RituDoorPocket() {
    double in, out, step;
    if (pocketOnTheLeft()) {
        in = OpenX1, out = OpenX1 - 460, step = 40;
    } else {
        in = OpenX2, out = OpenX2 + 460, step = -40;
    }
    RituHLine(out, OpenTopZ, in);
    RituHLine(out + step, OpenTopZ + 40, in);
    RituVLine(in - step, OpenTopZ + 40, OpenBotZ - 40);
    RituHLine(out, OpenBotZ, in);
    RituHLine(out + step, OpenBotZ - 40, in);
    RituVLine(out, OpenBotZ, OpenTopZ);
    RituVLine(out + step, OpenTopZ + 40, OpenBotZ - 40);
    for (int n = 1;; ++n) {
        const double z = OpenTopZ + 40 + 40 * n;
        RituSegPut(out + step, z, in - step, z);
        if (!(z < OpenBotZ - 80)) break;
    }
}

void MakePass::RituSlideDraw() {
    const double a = OpenX1, b = OpenX2, t = OpenTopZ;
    if (isShutterBoxSet(AccSet)) {
        RituHLine(OpenX1 - 20, t - 160, OpenX2 + 20);
        RituHLine(OpenX1 - 20, t - 120, OpenX2 + 20);
        RituHLine(a, t - 40, b);
        RituVLine(a - 20, OpenTopZ - 160, OpenTopZ - 120);
        RituVLine(b + 20, OpenTopZ - 160, OpenTopZ - 120);
        RituVLine(a, OpenTopZ - 120, OpenTopZ);
        RituVLine(b, OpenTopZ - 120, OpenTopZ);
    }
    RituFrameRect();
    OpenX1 += kInset, OpenX2 -= kInset, OpenTopZ += kInset, OpenBotZ -= kInset;
    OpenWidth = std::abs(OpenX2 - OpenX1);
    if (OpenHeightMm == kUpperPanelSlide) {
        const double bottom = OpenBotZ;
        OpenBotZ = OpenTopZ + 180;
        RituSlidePanels();
        OpenTopZ = OpenBotZ + 20;
        OpenBotZ = bottom;
    }
    RituSlidePanels();
    OpenX1 -= kInset, OpenX2 += kInset, OpenTopZ -= kInset, OpenBotZ += kInset;
    if (attr::rainShutterBox(AccSet) != 0) {
        RituDoorPocket();
    } else if (isGrilleSet(AccSet)) {
        for (int step = 1;; ++step) {
            const double x = OpenX1 - 20 + 40 * step;
            RituVLine(x, OpenTopZ - 20, OpenBotZ + 20);
            if (x > OpenX2 - 40) break;
        }
    }
}

void MakePass::RituSlidePanels() {
    const int panels = attr::panelDigit(PlanAttr);
    const double a = OpenX1, b = OpenX2, t = OpenTopZ, u = OpenBotZ, w = OpenWidth;
    RituFrameRect();
    auto shortV = [&](double x) { RituVLine(x, t + 20, u - 35); };
    auto fullV = [&](double x) { RituVLine(x, t, u); };
    auto span = [&](double x1, double x2) {
        RituHLine(x1, t + 20, x2);
        RituHLine(x1, t + 21, x2);
        RituHLine(x1, u - 35, x2);
    };
    shortV(a + 20);
    shortV(b - 20);
    shortV(b - 21);
    if (panels == 3) {
        fullV(a + w / 3);
        fullV(a + 2 * w / 3);
        shortV(a + w / 3 + 20);
        shortV(a + 2 * w / 3 + 20);
        span(a + 20, a + w / 3);
        span(a + w / 3 + 20, a + 2 * w / 3);
        span(a + 2 * w / 3 + 20, b - 20);
    } else if (panels == 4) {
        fullV(a + w / 4);
        fullV(a + w / 2);
        fullV(a + 3 * w / 4);
        for (double x : {a + w / 4 - 20, a + w / 4 + 1, a + w / 2 + 20, a + w / 2 - 20,
                         a + w / 2 - 19, a + 3 * w / 4 + 20, a + 3 * w / 4 + 1})
            shortV(x);
        span(a + 20, a + w / 4 - 20);
        span(a + w / 4, a + w / 2 - 20);
        span(a + w / 2 + 20, a + 3 * w / 4);
        span(a + 3 * w / 4 + 20, b - 20);
    } else {
        fullV(a + w / 2);
        shortV(a + w / 2 + 20);
        shortV(a + w / 2 - 1);
        span(a + 20, a + w / 2);
        span(a + w / 2 + 20, b - 20);
    }
}

void MakePass::RituShapeSpan() {
    auto directionOf = [](int x1, int y1, int x2, int y2) {
        return x1 == x2 ? 1 : y1 == y2 ? 2 : 3;
    };
    const int dir = directionOf(SpanX1, SpanY1, SpanX2, SpanY2);
    const float slope = dir == 3 ? axisSlope(SpanX1, SpanY1, SpanX2, SpanY2) : 0;
    auto touch = [](int ax, int ay, int bx, int by) {
        return std::abs(ax - bx) < kSpanTouch && std::abs(ay - by) < kSpanTouch;
    };
    const int last = std::min<int>(s.PlanElemNext(1, FloorNo) - 1, s.PlanElem.UBound(3));
    for (int c = 1; c <= last; ++c) {
        if (attr::accessorySet(s.PlanElem(6, FloorNo, c)) != kSidePanelSet || c == CurElem)
            continue;
        const int x1 = s.PlanElem(1, FloorNo, c), y1 = s.PlanElem(2, FloorNo, c);
        const int x2 = s.PlanElem(3, FloorNo, c), y2 = s.PlanElem(4, FloorNo, c);
        if (directionOf(x1, y1, x2, y2) != dir) continue;
        if (dir == 3 && !(std::abs(slope - axisSlope(x1, y1, x2, y2)) < kSpanSlopeTol)) continue;
        if (touch(SpanX1, SpanY1, x2, y2)) SpanX1 = x1, SpanY1 = y1;
        if (touch(SpanX2, SpanY2, x1, y1)) SpanX2 = x2, SpanY2 = y2;
    }
}

}  // namespace brak::elev
