// Stair input: the stair rectangle and outline, the treads of a straight flight, and the treads
// stored as stair step records.
#include "plan/stairs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/vb_format.h"
#include "common/vb_types.h"
#include "plan/room_click.h"
#include "render/primitives.h"
#include "render/views.h"

namespace brak {

namespace {

int near(double v) {
    return static_cast<int>(vb::roundHalfEven(v));
}

constexpr int kStairRoomKind = 12;

// Two picks differ by at least a quarter module in x or in y.
bool apart(StairPoint a, StairPoint b) {
    return std::abs(a.x - b.x) >= 240 || std::abs(a.y - b.y) >= 240;
}

// The outline rows: one rectangle on an axis-parallel entrance edge, else two triangles.
bool storeOutline(RoomClick& c, const StairRect& r, bool axisParallel) {
    if (axisParallel) {
        const int row[9] = {0,
                            std::min(r.n.x, r.f2.x),
                            std::min(r.n.y, r.f2.y),
                            std::max(r.n.x, r.f2.x),
                            std::max(r.n.y, r.f2.y),
                            kStairRoomKind,
                            0,
                            0,
                            0};
        return c.roomStore(row);
    }
    const int first[9] = {0, r.n.x, r.n.y, r.n2.x, r.n2.y, kStairRoomKind, r.f2.x, r.f2.y, 10000};
    const int second[9] = {0, r.n.x, r.n.y, r.f2.x, r.f2.y, kStairRoomKind, r.f.x, r.f.y, 10000};
    return c.roomStore(first) && c.roomStore(second);
}

// The step count was not given (中止 in its dialog): the outline rows just stored are taken out
// again and the plan drawn anew, so no stair is left.
void withdrawOutline(RoomClick& c, int floor, int first) {
    AppState& s = c.s;
    for (int n = first; n < s.RoomElemNext(floor); ++n)
        for (int k = 1; k <= 8; ++k) s.RoomElem(k, floor, n) = 0;
    s.RoomElemNext(floor) = first;
    PlanRedraw(c.app);
}

}  // namespace

double PolarAngle(int vx, int vy) {
    if (vx == 0) return vy > 0 ? kStairPi / 2 : 3 * kStairPi / 2;
    double a = std::atan(static_cast<double>(vy) / vx);
    if (vx < 0) a += kStairPi;
    if (vx > 0 && vy < 0) a += 2 * kStairPi;
    return a;
}

StairRect StairRectangle(StairPoint p1, StairPoint p2, StairPoint p3) {
    const double a = p2.y - p1.y, b = p2.x - p1.x;
    const double c1 = a * p1.x - b * p1.y, c2 = b * p3.x + a * p3.y, q = a * a + b * b;
    const StairPoint g{near((a * c1 + b * c2) / q), near((a * c2 - b * c1) / q)};
    bool first;
    if (p1.x == p2.x)
        first = std::abs(p1.y - g.y) < std::abs(p2.y - g.y);
    else
        first = std::abs(p1.x - g.x) < std::abs(p2.x - g.x);
    StairRect r;
    r.n = first ? p1 : p2;
    r.f = first ? p2 : p1;
    r.n2 = {p3.x + r.n.x - g.x, p3.y + r.n.y - g.y};
    r.f2 = {r.n2.x + r.f.x - r.n.x, r.n2.y + r.f.y - r.n.y};
    return r;
}

int stairRun(const StairRect& r) {
    const double dx = r.n2.x - r.n.x, dy = r.n2.y - r.n.y;
    return near(std::sqrt(dx * dx + dy * dy));
}

int stairFlightCount(int run, int proposal, double answered) {
    int count = proposal, depth = kTreadDepth;
    if (answered != proposal) {
        count = near(answered);
        depth = static_cast<int>(vb::Int(static_cast<double>(run) / count));
    }
    if (depth < run - count * depth) ++count;
    return count;
}

std::vector<Tread> StairFlight(const StairRect& r, int count, double inset) {
    const double theta = PolarAngle(r.f.x - r.n.x, r.f.y - r.n.y);
    const double ox = inset * std::cos(theta), oy = inset * std::sin(theta);
    const StairPoint step{near(static_cast<double>(r.n2.x - r.n.x) / count),
                          near(static_cast<double>(r.n2.y - r.n.y) / count)};
    const StairPoint s{near(r.n.x + ox), near(r.n.y + oy)};
    const StairPoint t{near(r.f.x - ox), near(r.f.y - oy)};
    auto at = [&](StairPoint p, int k) { return StairPoint{p.x + k * step.x, p.y + k * step.y}; };
    std::vector<Tread> treads;
    for (int i = 1; i <= count; ++i)
        treads.push_back({at(s, i - 1), at(t, i - 1), at(t, i), at(s, i)});
    return treads;
}

std::optional<std::array<int, 9>> stairStepRecord(const Tread& t, int stepNumber, bool downward) {
    std::array<int, 9> f{};
    f[1] = t[0].x;
    f[2] = t[0].y + 10000;
    for (int k = 1; k <= 3; ++k) {
        f[static_cast<size_t>(2 * k + 1)] = t[static_cast<size_t>(k)].x + 10000;
        f[static_cast<size_t>(2 * k + 2)] = t[static_cast<size_t>(k)].y + 10000;
    }
    if (f[1] < -32768 || f[1] > 32767) return std::nullopt;
    for (int k = 2; k <= 8; ++k)
        if (f[static_cast<size_t>(k)] < 0 || f[static_cast<size_t>(k)] > 32767) return std::nullopt;
    // Bit 32 of the step number in field 3 … bit 1 in field 8.
    const int bits = stepNumber & 63;
    for (int k = 3; k <= 8; ++k)
        if (((bits >> (8 - k)) & 1) == 0) f[static_cast<size_t>(k)] = -f[static_cast<size_t>(k)];
    if (downward) f[2] = -f[2];
    return f;
}

void StairInput(RoomClick& c) {
    AppState& s = c.s;
    const StairPoint p1{c.x1, c.y1}, p2{c.x2, c.y2}, p3{c.x3, c.y3};
    if (!apart(p1, p3) || !apart(p2, p3) || !apart(p1, p2)) return;
    const int stairKind = s.InputItem - kItemStairFirst;
    int stepStart = 0;
    StairRect r;
    if (!c.steps([&] {
            stepStart = vb::CInt(vb::Val(c.palette.firstStep));
            if (c.palette.downward) stepStart = -stepStart;
            r = StairRectangle(p1, p2, p3);
        }))
        return;
    c.kind = kStairRoomKind;
    const int floor = s.CurFloor, outlineFirst = s.RoomElemNext(floor);
    if (!storeOutline(c, r, p1.x == p2.x || p1.y == p2.y)) return;

    const double inset = 10 + 10 * WallHalfWidth(s);
    std::vector<Tread> treads;
    c.steps([&] {
        if (stairKind == 0) {
            const int run = stairRun(r), proposal = run / kTreadDepth;
            s.DlgText = vb::Str(proposal);
            if (c.palette.askStepCount) c.palette.askStepCount(c.app);
            if (s.DlgText.empty()) return withdrawOutline(c, floor, outlineFirst);
            treads = StairFlight(r, stairFlightCount(run, proposal, vb::Val(s.DlgText)), inset);
        } else if (stairKind == 5) {
            treads = StairFlight(r, 1, inset);
        } else {
            treads = StairWinders(r, stairKind, inset);
        }
    });
    if (c.ended()) return;
    for (size_t k = 0; k < treads.size(); ++k) {
        std::optional<std::array<int, 9>> record;
        c.steps([&] {
            const int number = std::abs(stepStart) + static_cast<int>(k);
            record = stairStepRecord(treads[k], number, stepStart < 0);
            // A tread whose shifted coordinates do not fit is refused, never wrapped.
            if (!record) vb::throwError(vb::kErrOverflow);
        });
        if (c.ended()) return;
        if (!record) continue;
        int row[9];
        std::copy(record->begin(), record->end(), row);
        if (!c.roomStore(row)) return;
    }
}

}  // namespace brak
