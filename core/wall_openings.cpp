// Full walls cut where openings, hanging walls and waist walls lie along them, and given back
// where such an element is deleted.
#include "core/wall_openings.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/vb_types.h"

namespace brak {

namespace {

// How far off a wall's line an element's ends may lie and still lie on it (stored units).
constexpr double kOnLine = 1.0;
// A piece of wall shorter than this is not kept, and an end this near another counts as there.
constexpr double kNearEnd = 20.0;

int kindOf(int code) {
    return code % 100;
}

// A wall's line: its first end and its unit direction, in stored units.
struct Line {
    double ax = 0, ay = 0, ux = 0, uy = 0, length = 0;
    static std::optional<Line> of(PlanPoint a, PlanPoint b) {
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        if (len < kOnLine) return std::nullopt;
        return Line{double(a.x), double(a.y), dx / len, dy / len, len};
    }
    double along(PlanPoint p) const { return (p.x - ax) * ux + (p.y - ay) * uy; }
    double off(PlanPoint p) const { return std::abs((p.y - ay) * ux - (p.x - ax) * uy); }
    bool holds(PlanPoint p) const { return off(p) <= kOnLine; }
    PlanPoint at(double t) const { return {vb::CInt(ax + ux * t), vb::CInt(ay + uy * t)}; }
};

PlanPoint firstEnd(const AppState& s, int f, int i) {
    return {s.PlanElem(1, f, i), s.PlanElem(2, f, i)};
}
PlanPoint secondEnd(const AppState& s, int f, int i) {
    return {s.PlanElem(3, f, i), s.PlanElem(4, f, i)};
}
int lastEntry(const AppState& s, int f) {
    return std::min<int>(s.PlanElemNext(1, f) - 1, s.PlanElem.UBound(3));
}
int tableEnd(const AppState& s) {
    return std::min<int>(kPlanElemLimit, s.PlanElem.UBound(3));
}

// The stretch [lo, hi] that the segment a–b takes of a line, when both its ends lie on it.
struct Stretch {
    double lo, hi;
};
std::optional<Stretch> stretchOn(const Line& line, PlanPoint a, PlanPoint b) {
    if (a == b || !line.holds(a) || !line.holds(b)) return std::nullopt;
    const double ta = line.along(a), tb = line.along(b);
    return Stretch{std::min(ta, tb), std::max(ta, tb)};
}

// What is left of the wall's line [0, length] outside the stretches, in the wall's direction.
std::vector<WallPiece> piecesOutside(const Line& wall, std::vector<Stretch> taken) {
    std::sort(taken.begin(), taken.end(),
              [](const Stretch& a, const Stretch& b) { return a.lo < b.lo; });
    std::vector<WallPiece> pieces;
    double from = 0;
    for (const Stretch& t : taken) {
        if (t.lo - from >= kNearEnd) pieces.push_back({wall.at(from), wall.at(t.lo)});
        from = std::max(from, t.hi);
    }
    if (wall.length - from >= kNearEnd) pieces.push_back({wall.at(from), wall.at(wall.length)});
    return pieces;
}

template <class Considered>
WallCutPlan planCuts(const AppState& s, int f, Considered considered) {
    WallCutPlan plan;
    const int last = lastEntry(s, f);
    std::vector<int> takers;
    for (int i = 1; i <= last; ++i)
        if (s.PlanElem(5, f, i) != 0 && takesWallPlace(s.PlanElem(5, f, i))) takers.push_back(i);
    for (int w = 1; w <= last; ++w) {
        if (!isFullWall(s.PlanElem(5, f, w))) continue;
        const PlanPoint a = firstEnd(s, f, w), b = secondEnd(s, f, w);
        const std::optional<Line> line = Line::of(a, b);
        if (!line) continue;
        std::vector<Stretch> taken;
        bool wanted = considered(w);
        for (int t : takers) {
            const auto st = stretchOn(*line, firstEnd(s, f, t), secondEnd(s, f, t));
            // Elements that only touch the wall's ends, or lie beyond them, leave it whole.
            if (!st || st->hi <= kOnLine || st->lo >= line->length - kOnLine) continue;
            taken.push_back(*st);
            wanted = wanted || considered(t);
        }
        if (taken.empty() || !wanted) continue;
        std::vector<WallPiece> pieces = piecesOutside(*line, taken);
        if (pieces.size() == 1 && pieces[0] == WallPiece{a, b}) continue;
        plan.cuts.push_back({w, std::move(pieces)});
    }
    return plan;
}

void setEnds(AppState& s, int f, int i, const WallPiece& p) {
    s.PlanElem(1, f, i) = p.a.x;
    s.PlanElem(2, f, i) = p.a.y;
    s.PlanElem(3, f, i) = p.b.x;
    s.PlanElem(4, f, i) = p.b.y;
}

}  // namespace

bool isFullWall(int code) {
    return kindOf(code) == 1;
}

bool takesWallPlace(int code) {
    switch (kindOf(code)) {
        case 2:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 11:
        case 18:
            return true;
        default:
            return false;
    }
}

int WallCutPlan::slotsNeeded() const {
    int n = 0;
    for (const WallCut& c : cuts) n += std::max<int>(0, int(c.pieces.size()) - 1);
    return n;
}

WallCutPlan planWallCuts(const AppState& s, int floor) {
    return planCuts(s, floor, [](int) { return true; });
}

WallCutPlan planWallCuts(const AppState& s, int floor, const std::vector<int>& along) {
    return planCuts(s, floor,
                    [&](int i) { return std::find(along.begin(), along.end(), i) != along.end(); });
}

bool wallCutsFit(const AppState& s, int floor, const WallCutPlan& plan) {
    return s.PlanElemNext(1, floor) - 1 + plan.slotsNeeded() <= tableEnd(s);
}

int applyWallCuts(AppState& s, int floor, const WallCutPlan& plan) {
    const int f = floor, end = tableEnd(s);
    int changed = 0;
    for (const WallCut& c : plan.cuts) {
        const int extra = std::max<int>(0, int(c.pieces.size()) - 1);
        if (s.PlanElemNext(1, f) - 1 + extra > end) continue;
        ++changed;
        s.DwgParam(1, 15) = 1;
        if (c.pieces.empty()) {
            s.PlanElem(5, f, c.wall) = 0;
            continue;
        }
        setEnds(s, f, c.wall, c.pieces[0]);
        for (size_t k = 1; k < c.pieces.size(); ++k) {
            const int n = s.PlanElemNext(1, f);
            setEnds(s, f, n, c.pieces[k]);
            for (int field = 5; field <= 8; ++field)
                s.PlanElem(field, f, n) = s.PlanElem(field, f, c.wall);
            s.PlanElem(9, f, n) = 0;
            s.PlanElemNext(1, f) = n + 1;
        }
    }
    return changed;
}

bool giveWallsBack(AppState& s, int floor, const std::vector<DeletedElement>& deleted) {
    const int f = floor, last = lastEntry(s, f);
    std::vector<int> given;
    for (const DeletedElement& t : deleted) {
        if (!takesWallPlace(t.code)) continue;
        const std::optional<Line> line = Line::of(t.a, t.b);
        if (!line) continue;
        // Whether the wall a–b reaches the stretch's first (or second) end from outside it.
        auto reaches = [&](PlanPoint a, PlanPoint b, bool atFirst) {
            const auto st = stretchOn(*line, a, b);
            if (!st) return false;
            return atFirst ? st->lo < 0 && std::abs(st->hi) < kNearEnd
                           : st->hi > line->length && std::abs(st->lo - line->length) < kNearEnd;
        };
        const bool cleared = std::any_of(deleted.begin(), deleted.end(), [&](const auto& w) {
            return isFullWall(w.code) && (reaches(w.a, w.b, true) || reaches(w.a, w.b, false));
        });
        if (cleared) continue;
        int before = 0, after = 0;
        for (int w = 1; w <= last; ++w) {
            if (!isFullWall(s.PlanElem(5, f, w))) continue;
            const PlanPoint a = firstEnd(s, f, w), b = secondEnd(s, f, w);
            if (!before && reaches(a, b, true)) before = w;
            if (!after && reaches(a, b, false)) after = w;
        }
        // The end of wall w nearest to p moves to q.
        auto stretch = [&](int w, PlanPoint p, PlanPoint q) {
            const PlanPoint a = firstEnd(s, f, w), b = secondEnd(s, f, w);
            const bool first = std::hypot(a.x - p.x, a.y - p.y) < std::hypot(b.x - p.x, b.y - p.y);
            setEnds(s, f, w, first ? WallPiece{q, b} : WallPiece{a, q});
            given.push_back(w);
        };
        if (before && after && before != after &&
            s.PlanElem(5, f, before) == s.PlanElem(5, f, after)) {
            const PlanPoint a = firstEnd(s, f, after), b = secondEnd(s, f, after);
            const bool firstNear =
                std::hypot(a.x - t.b.x, a.y - t.b.y) < std::hypot(b.x - t.b.x, b.y - t.b.y);
            stretch(before, t.a, firstNear ? b : a);
            s.PlanElem(5, f, after) = 0;
        } else if (before) {
            stretch(before, t.a, t.b);
        } else if (after) {
            stretch(after, t.b, t.a);
        }
    }
    if (given.empty()) return false;
    applyWallCuts(s, f, planWallCuts(s, f, given));
    s.DwgParam(1, 15) = 1;
    return true;
}

}  // namespace brak
