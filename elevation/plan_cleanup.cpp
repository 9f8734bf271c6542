// The plan cleaned for the elevation: a probe across each element tells whether rooms lie on
// both its sides (porches, verandas and bay windows do not count), and porch and veranda outlines
// are appended as plan elements.
#include <algorithm>
#include <cmath>
#include <utility>

#include "elevation/bay_elements.h"
#include "elevation/new_pass.h"
#include "render/shapes.h"

namespace brak::elev {

namespace {

constexpr double kProbeHalf = 50;
// A wall this near a probe point along its ray is the one the point stands on, not one past it.
constexpr double kRayStart = 1;

}  // namespace

void NewPass::RituInnerCheck(int floor, int element, int kind) {
    const float x1 = s.PlanElem(1, floor, element), y1 = s.PlanElem(2, floor, element);
    const float x2 = s.PlanElem(3, floor, element), y2 = s.PlanElem(4, floor, element);
    if (isColumnKind(kind)) {
        RituColumnProbe(floor, x1, y1);
        return;
    }
    const double mx = (double(x1) + x2) / 2, my = (double(y1) + y2) / 2;
    if (std::abs(x1 - x2) < 30) {
        ProbeX1 = mx - kProbeHalf, ProbeY1 = my, ProbeX2 = mx + kProbeHalf, ProbeY2 = my;
    } else if (std::abs(y1 - y2) < 30) {
        ProbeX1 = mx, ProbeY1 = my + kProbeHalf, ProbeX2 = mx, ProbeY2 = my - kProbeHalf;
    } else {
        const double m = (double(y2) - y1) / (double(x2) - x1);
        const double t = std::sqrt(kProbeHalf * kProbeHalf / (m * m + 1));
        ProbeX1 = mx - m * t, ProbeY1 = my + t, ProbeX2 = mx + m * t, ProbeY2 = my - t;
    }
    RituRoomHit(floor);
}

void NewPass::RituColumnProbe(int floor, float x, float y) {
    ProbeX1 = x - kProbeHalf, ProbeY1 = y, ProbeX2 = x + kProbeHalf, ProbeY2 = y;
    RituRoomHit(floor);
    if (InRoomA == 1 || InRoomB == 1) {
        InRoomA = InRoomB = 1;
        return;
    }
    ProbeX1 = x, ProbeY1 = y + kProbeHalf, ProbeX2 = x, ProbeY2 = y - kProbeHalf;
    RituRoomHit(floor);
    if (InRoomA == 1 || InRoomB == 1) InRoomA = InRoomB = 1;
}

void NewPass::takeFloorWalls(int floor) {
    FloorWalls.clear();
    const int last = std::min<int>(s.PlanElemNext(1, floor) - 1, s.PlanElem.UBound(3));
    for (int e = 1; e <= last; ++e) {
        const int code = s.PlanElem(5, floor, e), kind = code % 100;
        const bool closes = isBayWindowVariant(code)
                                ? standsForTheMainWall(s, floor, e)
                                : kind == 1 || kind == 2 || (kind >= 4 && kind <= 8) || kind == 11;
        if (code > 0 && closes)
            FloorWalls.push_back({float(s.PlanElem(1, floor, e)), float(s.PlanElem(2, floor, e)),
                                  float(s.PlanElem(3, floor, e)), float(s.PlanElem(4, floor, e))});
    }
}

bool NewPass::withinWalls(double x, double y) const {
    // A point on a wall is within the walls; another one when a ray from it along each axis
    // meets a wall past it.
    for (const auto& [ax, ay, bx, by] : FloorWalls) {
        const double ex = bx - ax, ey = by - ay, l2 = ex * ex + ey * ey;
        const double t = l2 > 0 ? std::clamp(((x - ax) * ex + (y - ay) * ey) / l2, 0.0, 1.0) : 0;
        if (std::hypot(x - ax - t * ex, y - ay - t * ey) <= kRayStart) return true;
    }
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        bool met = false;
        for (const auto& [ax, ay, bx, by] : FloorWalls) {
            const double ex = bx - ax, ey = by - ay, den = dx * ey - dy * ex;
            if (std::abs(den) < 1e-9) continue;
            const double t = ((ax - x) * ey - (ay - y) * ex) / den;
            const double u = ((ax - x) * dy - (ay - y) * dx) / den;
            if (t > kRayStart && u >= 0 && u <= 1) {
                met = true;
                break;
            }
        }
        if (!met) return false;
    }
    return true;
}

void NewPass::RituRoomHit(int floor) {
    InRoomA = InRoomB = 0;
    // A probe point outside the walls lies in no room, whatever rectangle runs over it.
    const bool aWithin = withinWalls(ProbeX1, ProbeY1), bWithin = withinWalls(ProbeX2, ProbeY2);
    // The slot at the floor's next free index is looked at too; it holds no room.
    const int last = std::min<int>(s.RoomElemNext(floor), s.RoomElem.UBound(3));
    for (int i = 1; i <= last; ++i) {
        auto f = [&](int field) { return int(s.RoomElem(field, floor, i)); };
        const int k = f(5);
        // A bay window is no room here: its waist wall and the wall behind it face the outside.
        if (k == 0 || k == kPorch || k == kVeranda || k == kBayWindowRoom || std::abs(k) > 100)
            continue;
        if (f(8) < 10000) {
            auto in = [&](double x, double y) {
                return f(1) <= x && x <= f(3) && f(2) <= y && y <= f(4);
            };
            if (aWithin && in(ProbeX1, ProbeY1)) InRoomA = 1;
            if (bWithin && in(ProbeX2, ProbeY2)) InRoomB = 1;
        } else {
            SegX1 = f(1), SegY1 = f(2), SegX2 = f(3), SegY2 = f(4), RayX0 = f(6), RayY0 = f(7);
            RayX1 = static_cast<float>(ProbeX1), RayY1 = static_cast<float>(ProbeY1);
            RituRayHit();
            if (aWithin && HitFlag == 1) InRoomA = 1;
            RayX1 = static_cast<float>(ProbeX2), RayY1 = static_cast<float>(ProbeY2);
            RituRayHit();
            if (bWithin && HitFlag == 1) InRoomB = 1;
        }
        if (InRoomA == 1 && InRoomB == 1) return;
    }
}

// Whether the ray from R0 through R1 meets the segment S1 S2 at or beyond R1; all in single
// precision, every range test inclusive.
void NewPass::RituRayHit() {
    HitFlag = 0;
    const float segMinX = std::min(SegX1, SegX2), segMaxX = std::max(SegX1, SegX2);
    const float segMinY = std::min(SegY1, SegY2), segMaxY = std::max(SegY1, SegY2);
    if (RayX0 == RayX1 && RayY0 == RayY1) return;
    const float a1 = SegY2 - SegY1, b1 = SegX1 - SegX2;
    const float a2 = RayY0 - RayY1, b2 = RayX1 - RayX0;
    const float c1 = (SegY2 - SegY1) * SegX1 - (SegX2 - SegX1) * SegY1;
    const float c2 = (RayY0 - RayY1) * RayX1 - (RayX0 - RayX1) * RayY1;
    const float det = a1 * b2 - a2 * b1;
    if (det == 0) return;
    HitX = (1 / det) * (c1 * b2 - c2 * b1);
    HitY = (1 / det) * (c2 * a1 - c1 * a2);
    const float rayMinX = std::min(HitX, RayX0), rayMaxX = std::max(HitX, RayX0);
    const float rayMinY = std::min(HitY, RayY0), rayMaxY = std::max(HitY, RayY0);
    if (RayX1 < rayMinX || RayX1 > rayMaxX || RayY1 < rayMinY || RayY1 > rayMaxY) return;
    if (HitX < segMinX || HitX > segMaxX || HitY < segMinY || HitY > segMaxY) return;
    HitFlag = 1;
}

void NewPass::RituBaySides(int floor, int room) {
    constexpr double kAlong = 4;
    if (s.RoomElem(8, floor, room) >= 1000) return;  // a triangular room
    const double rx1 = std::min(s.RoomElem(1, floor, room), s.RoomElem(3, floor, room));
    const double rx2 = std::max(s.RoomElem(1, floor, room), s.RoomElem(3, floor, room));
    const double ry1 = std::min(s.RoomElem(2, floor, room), s.RoomElem(4, floor, room));
    const double ry2 = std::max(s.RoomElem(2, floor, room), s.RoomElem(4, floor, room));
    const int last = std::min<int>(s.PlanElemNext(1, floor) - 1, s.PlanElem.UBound(3));
    for (int e = 1; e <= last; ++e) {
        if (!bayOpeningOnTheMainWall(s, floor, e)) continue;
        const float ax = s.PlanElem(1, floor, e), ay = s.PlanElem(2, floor, e);
        const float bx = s.PlanElem(3, floor, e), by = s.PlanElem(4, floor, e);
        auto within = [&](double v, double lo, double hi) {
            return v >= lo - kAlong && v <= hi + kAlong;
        };
        const int code = (s.PlanElem(5, floor, e) / 100) * 100 + 1;  // the bay wall (出窓壁)
        if (ay == by && within(ax, rx1, rx2) && within(bx, rx1, rx2)) {
            // Along the room's north or south side: the sides run to the other one.
            const float far = std::abs(ay - ry1) <= kAlong   ? ry2
                              : std::abs(ay - ry2) <= kAlong ? ry1
                                                             : ay;
            if (far == ay) continue;
            RituPlanAdd(floor, ax, ay, ax, far, code);
            RituPlanAdd(floor, bx, by, bx, far, code);
        } else if (ax == bx && within(ay, ry1, ry2) && within(by, ry1, ry2)) {
            const float far = std::abs(ax - rx1) <= kAlong   ? rx2
                              : std::abs(ax - rx2) <= kAlong ? rx1
                                                             : ax;
            if (far == ax) continue;
            RituPlanAdd(floor, ax, ay, far, ay, code);
            RituPlanAdd(floor, bx, by, far, by, code);
        }
    }
}

void NewPass::RituPlanAdd(int floor, float x1, float y1, float x2, float y2, int code) {
    if (1500.0 / FloorCount < s.PlanElemNext(1, floor)) return;
    const int n = s.PlanElemNext(1, floor);
    s.PlanElem(1, floor, n) = x1;
    s.PlanElem(2, floor, n) = y1;
    s.PlanElem(3, floor, n) = x2;
    s.PlanElem(4, floor, n) = y2;
    s.PlanElem(5, floor, n) = code;
    s.PlanElemNext(1, floor) = n + 1;
}

}  // namespace brak::elev
