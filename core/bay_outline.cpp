// The outline of a bay window from its 出窓 room, less what the plan's elements draw of it.
#include "core/bay_outline.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace brak {

namespace {

constexpr int kBayRoom = 19;
// How far an element's ends may lie from a side and still stand on it, and the shortest run
// that is drawn (stored units: 960 to a module).
constexpr double kOnSide = 12;
constexpr double kShortest = 20;

// Columns stand at a point: they cover no run of a side.
bool isColumn(int kind) {
    return kind == 3 || kind == 9 || kind == 10 || (kind >= 12 && kind <= 17);
}

struct Side {
    double ax, ay, bx, by;
};

// The parameter interval of the side that element e covers, if it lies along the side.
std::optional<std::pair<double, double>> covered(const AppState& s, int floor, int e,
                                                 const Side& side) {
    const double dx = side.bx - side.ax, dy = side.by - side.ay;
    const double len = std::hypot(dx, dy);
    if (len <= 0) return std::nullopt;
    auto f = [&](int k) { return double(s.PlanElem(k, floor, e)); };
    const double px[2] = {f(1), f(3)}, py[2] = {f(2), f(4)};
    double t[2];
    for (int k = 0; k < 2; ++k) {
        const double rx = px[k] - side.ax, ry = py[k] - side.ay;
        if (std::fabs(rx * dy - ry * dx) / len > kOnSide) return std::nullopt;
        t[k] = (rx * dx + ry * dy) / (len * len);
    }
    const double lo = std::max(0.0, std::min(t[0], t[1])), hi = std::min(1.0, std::max(t[0], t[1]));
    if (hi <= lo) return std::nullopt;
    return std::pair{lo, hi};
}

}  // namespace

std::vector<BayRun> bayOutlineRuns(const AppState& s, int floor) {
    std::vector<BayRun> runs;
    for (int r = 1; r < s.RoomElemNext(floor); ++r) {
        auto f = [&](int k) { return int(s.RoomElem(k, floor, r)); };
        if (f(5) != kBayRoom) continue;
        std::vector<std::pair<double, double>> corners;
        if (f(8) >= 10000)
            corners = {{f(1), f(2)}, {f(3), f(4)}, {f(6), f(7)}};
        else
            corners = {{f(1), f(2)}, {f(3), f(2)}, {f(3), f(4)}, {f(1), f(4)}};
        for (size_t k = 0; k < corners.size(); ++k) {
            // Plain values, not structured bindings: the runs' lambda captures them.
            const double ax = corners[k].first, ay = corners[k].second;
            const double bx = corners[(k + 1) % corners.size()].first,
                         by = corners[(k + 1) % corners.size()].second;
            const Side side{ax, ay, bx, by};
            const double len = std::hypot(bx - ax, by - ay);
            if (len < kShortest) continue;
            std::vector<std::pair<double, double>> taken;
            for (int e = 1; e < s.PlanElemNext(1, floor); ++e)
                if (const int code = s.PlanElem(5, floor, e); code != 0 && !isColumn(code % 100))
                    if (auto c = covered(s, floor, e, side)) taken.push_back(*c);
            std::sort(taken.begin(), taken.end());
            double at = 0;
            auto run = [&](double from, double to) {
                if ((to - from) * len < kShortest) return;
                runs.push_back({int(std::lround(ax + (bx - ax) * from)),
                                int(std::lround(ay + (by - ay) * from)),
                                int(std::lround(ax + (bx - ax) * to)),
                                int(std::lround(ay + (by - ay) * to))});
            };
            for (const auto& [lo, hi] : taken) {
                if (lo > at) run(at, lo);
                at = std::max(at, hi);
            }
            if (at < 1) run(at, 1);
        }
    }
    return runs;
}

}  // namespace brak
