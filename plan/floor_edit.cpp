// Floor copy, delete hit tests and outline areas.
#include "plan/floor_edit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/element_attributes.h"
#include "core/wall_openings.h"
#include "plan/plan_elements.h"
#include "render/shapes.h"

namespace brak {

namespace {

// Copies the current floor's live rows onto another floor, finds the plan elements that a point or
// a rectangle selects, and computes the area of a picked outline. The copy checks the room in all
// three element tables before it writes, then appends to each and moves its next-free counter. The
// two searches return row numbers and change nothing; the area comes from the picks alone.
bool isColumnCode(int code) {
    return isColumnKind(code % 100);
}

// Uses the same test as appendLive, field 5 of at least 1, so the count is exactly the number of
// rows a copy appends.
int countLive(const VbArray<Integer>& t, int floor, int next) {
    int n = 0;
    for (int i = 1; i < next && i <= t.UBound(3); ++i)
        if (t(5, floor, i) >= 1) ++n;
    return n;
}

// Closes the gaps left by deleted rows while copying. fromNext is passed by value, so a floor
// copied onto itself does not run on into the rows just added. The caller must have checked the
// capacity.
void appendLive(VbArray<Integer>& t, int fields, int from, int fromNext, int to, Integer& toNext) {
    int k = toNext;
    for (int i = 1; i < fromNext && i <= t.UBound(3); ++i) {
        if (t(5, from, i) < 1) continue;
        for (int f = 1; f <= fields; ++f) t(f, to, k) = t(f, from, i);
        ++k;
    }
    toNext = k;
}

// How many entries the table holds for the editor's limit: the free slots end at the limit or
// at the table's last slot, whichever comes first.
int capacity(const VbArray<Integer>& t, int limit) {
    return std::min(limit, t.UBound(3));
}

}  // namespace

FloorLiveCounts liveEntries(const AppState& s, int floor) {
    return {countLive(s.KigoElem, floor, s.KigoElemNext(1, floor)),
            countLive(s.RoomElem, floor, s.RoomElemNext(floor)),
            countLive(s.PlanElem, floor, s.PlanElemNext(1, floor))};
}

std::optional<FloorTable> floorCopyOverflow(const AppState& s, int from, int to) {
    FloorLiveCounts live = liveEntries(s, from);
    // Deleted rows on the target still take up slots, as the copy goes behind them: a counter of
    // 41 and 10 live rows need 50 slots, however many of the first 40 are empty.
    if (s.KigoElemNext(1, to) - 1 + live.kigo > capacity(s.KigoElem, kKigoElemLimit))
        return FloorTable::Drafting;
    if (s.RoomElemNext(to) - 1 + live.room > capacity(s.RoomElem, kRoomElemLimit))
        return FloorTable::Rooms;
    if (s.PlanElemNext(1, to) - 1 + live.plan > capacity(s.PlanElem, kPlanElemLimit))
        return FloorTable::Plan;
    return std::nullopt;
}

std::optional<FloorTable> copyFloor(AppState& s, int to) {
    int from = s.CurFloor;
    // A refusal comes before the first write, so neither floor is changed and CurFloor stays.
    if (auto full = floorCopyOverflow(s, from, to)) return full;
    appendLive(s.KigoElem, 8, from, s.KigoElemNext(1, from), to, s.KigoElemNext(1, to));
    appendLive(s.RoomElem, 8, from, s.RoomElemNext(from), to, s.RoomElemNext(to));
    appendLive(s.PlanElem, 9, from, s.PlanElemNext(1, from), to, s.PlanElemNext(1, to));
    // The target's own area is replaced, not added to, even when it already held elements.
    s.FloorArea(to) = s.FloorArea(from);
    s.CurFloor = to;
    return std::nullopt;
}

std::vector<int> planElemsAtPoint(const AppState& s, int a, int b) {
    std::vector<int> hits;
    int f = s.CurFloor;
    // The second bound matters for a full table, where the next-free counter stands one past the
    // last slot.
    for (int i = 1; i < s.PlanElemNext(1, f) && i <= s.PlanElem.UBound(3); ++i) {
        int code = s.PlanElem(5, f, i);
        if (code == 0) continue;
        int x1 = s.PlanElem(1, f, i), y1 = s.PlanElem(2, f, i);
        // Sloped elements are hit within 20 units of their line, vertically.
        bool hit = isColumnCode(code)
                       ? x1 == a && y1 == b
                       : onElementLine(x1, y1, s.PlanElem(3, f, i), s.PlanElem(4, f, i), a, b, 20);
        if (hit) hits.push_back(i);
    }
    // An opening hit with a full wall running on under it is deleted alone: the wall stays.
    std::vector<int> openings;
    for (int i : hits)
        if (attr::isOpeningKind(planElemKind(s.PlanElem(5, f, i)))) openings.push_back(i);
    std::erase_if(hits, [&](int w) {
        return std::any_of(openings.begin(), openings.end(),
                           [&](int o) { return liesOnWall(s, f, w, o); });
    });
    return hits;
}

std::vector<int> planElemsInRange(const AppState& s, int x1, int y1, int x2, int y2) {
    int xmin = std::min(x1, x2), xmax = std::max(x1, x2), ymin = std::min(y1, y2),
        ymax = std::max(y1, y2);
    auto inside = [&](int x, int y) { return x >= xmin && x <= xmax && y >= ymin && y <= ymax; };
    std::vector<int> hits;
    int f = s.CurFloor;
    for (int i = 1; i < s.PlanElemNext(1, f) && i <= s.PlanElem.UBound(3); ++i) {
        int code = s.PlanElem(5, f, i);
        if (code == 0) continue;
        // A column is judged by its first point alone; other elements need both ends inside,
        // border included.
        bool hit = inside(s.PlanElem(1, f, i), s.PlanElem(2, f, i)) &&
                   (isColumnCode(code) || inside(s.PlanElem(3, f, i), s.PlanElem(4, f, i)));
        if (hit) hits.push_back(i);
    }
    return hits;
}

// Takes the picks before the current phase, at most 19, as corners relative to the first one.
// Fewer than two corners give 0, and two give 0 through the sum.
double outlineArea(const AppState& s, int phase) {
    int corners = std::min(phase - 1, 19);
    if (corners < 2) return 0;
    // With a module of 1000 the scale is 0.5, so a distance of 960 units becomes 0.5 * 960 / 480 =
    // 1.
    double scale = s.ModuleMm / 2000.0;
    std::vector<double> u(static_cast<size_t>(corners) + 2, 0), v(u.size(), 0);
    int x1 = vb::CInt(s.PickX(1) * 10.0), y1 = vb::CInt(s.PickY(1) * 10.0);
    for (int i = 2; i <= corners; ++i) {
        int x = vb::CInt(s.PickX(i) * 10.0), y = vb::CInt(s.PickY(i) * 10.0);
        u[static_cast<size_t>(i)] = scale * (x - x1) / 480.0;
        v[static_cast<size_t>(i)] = scale * (-(y - y1)) / 480.0;
    }
    double sum = 0;  // corner corners + 1 is (0, 0) again, closing the outline
    for (int t = 1; t <= corners; ++t) {
        size_t a = static_cast<size_t>(t), b = a + 1;
        // Adds the signed trapezoid between each side and the v axis. For the square (0, 0), (2,
        // 0), (2, 2), (0, 2) the terms are 0, 4, 0 and 0.
        sum += (u[a] + u[b]) * (v[b] - v[a]) / 2;
    }
    // The sum is negative when the corners run the other way round, and the area must not depend
    // on that.
    return std::fabs(sum);
}

}  // namespace brak
