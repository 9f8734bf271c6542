// Rules for one plan element.
#include "plan/plan_elements.h"

#include <cmath>
#include <utility>

#include "core/wall_openings.h"

namespace brak {

bool orderEnds(WorkingElement& e) {
    if (e.y1 == e.y2) {
        if (e.x1 > e.x2) {
            std::swap(e.x1, e.x2);
            return true;
        }
    } else if (e.x1 == e.x2) {
        if (e.y1 > e.y2) {
            std::swap(e.y1, e.y2);
            return true;
        }
    } else if (e.x1 > e.x2) {
        std::swap(e.x1, e.x2);
        std::swap(e.y1, e.y2);
        return true;
    }
    return false;
}

int doorSideDigit(const WorkingElement& e, int cx, int cy) {
    if (e.x1 == e.x2) return e.x1 < cx ? 0 : 1;
    if (e.y1 == e.y2) return cy < e.y1 ? 0 : 1;
    double dx = e.x2 - e.x1, dy = e.y2 - e.y1;
    double fx = (e.x1 * dy * dy + cx * dx * dx + dx * dy * (cy - e.y1)) / (dx * dx + dy * dy);
    double fy = e.y1 + (fx - e.x1) * dy / dx;
    return cy < fy ? 0 : 1;
}

bool onElementLine(int x1, int y1, int x2, int y2, int px, int py, double tolerance) {
    if (px < std::min(x1, x2) || px > std::max(x1, x2)) return false;
    if (x1 == x2 || y1 == y2) return py >= std::min(y1, y2) && py <= std::max(y1, y2);
    double slope = static_cast<double>(y2 - y1) / std::abs(x2 - x1);
    double y = y1 + slope * std::abs(px - x1);
    return y - tolerance < py && py < y + tolerance;
}

std::optional<int> slidingDoorAt(const AppState& s, int px, int py) {
    int f = s.CurFloor;
    for (int i = 1; i < s.PlanElemNext(1, f) && i <= s.PlanElem.UBound(3); ++i) {
        if (s.PlanElem(5, f, i) % 100 != 2 || s.PlanElem(1, f, i) == 0) continue;
        if (onElementLine(s.PlanElem(1, f, i), s.PlanElem(2, f, i), s.PlanElem(3, f, i),
                          s.PlanElem(4, f, i), px, py, 1))
            return i;
    }
    return std::nullopt;
}

WorkingElement innerShojiBeside(const WorkingElement& door, bool towardsFirst) {
    WorkingElement e = door;
    int direction = towardsFirst ? -1 : 1;
    if (e.x1 == e.x2) {
        e.x1 += 40 * direction;
        e.x2 += 40 * direction;
    } else if (e.y1 == e.y2) {
        e.y1 -= 40 * direction;
        e.y2 -= 40 * direction;
    } else {
        double d = -40.0 * direction;
        double slope = static_cast<double>(e.y2 - e.y1) / (e.x2 - e.x1);
        double t = (d < 0 ? -1 : 1) * std::sqrt(d * d / (1 + slope * slope));
        double u = -slope * t;
        e.x1 = vb::CInt(e.x1 + u);
        e.x2 = vb::CInt(e.x2 + u);
        e.y1 = vb::CInt(e.y1 + t);
        e.y2 = vb::CInt(e.y2 + t);
    }
    return e;
}

AddOutcome addPlanElement(AppState& s, const WorkingElement& e) {
    int f = s.CurFloor;
    int n = s.PlanElemNext(1, f);
    if (n > kPlanElemLimit || n > s.PlanElem.UBound(3)) return {AddResult::Full};
    const auto table = s.PlanElem.entries(f, 1, n - 1);
    for (size_t k = 0; k < table.size(); ++k) {
        const auto v = table[k];
        if (v[4] % 100 == e.code && v[0] == e.x1 && v[1] == e.y1 && v[2] == e.x2 && v[3] == e.y2)
            return {AddResult::Duplicate};
    }
    const int values[7] = {e.x1, e.y1, e.x2, e.y2, e.code + (e.bay ? 300 : 0), e.attr, e.attr2};
    for (int field = 1; field <= 7; ++field) s.PlanElem(field, f, n) = values[field - 1];
    s.PlanElemNext(1, f) = n + 1;
    s.DwgParam(1, 15) = 1;
    return {AddResult::Added, n, keepWallsAsDrawnAfter(s, f, {n})->involves(n)};
}

}  // namespace brak
