// Deleting detailed-plan elements by point and by range, and the cut-out of a rectangle.
#include <algorithm>
#include <cmath>

#include "detail/detail_view.h"
#include "detail/edit_tools.h"
#include "drafting/arcs.h"

namespace brak {

using namespace drafting;

namespace {

// A detailed-plan pick lands on grid points, as element ends do, so its tolerances are a fifth
// of a canvas unit: 2 stored units along an axis-parallel line and across a chord, under 4 off
// a slanted line. Unlike the plan's one-point deletion (drafting/hit_tests.h) a slanted line is
// hit anywhere along its extension, since its ends are not tested, and the ends stay as stored.
bool hsLineHit(int px, int py, const HsElem& e) {
    const int x1 = e.f1, y1 = e.f2, x2 = e.f3, y2 = e.f4;
    if (x1 == x2)
        return std::abs(x1 - px) <= 2 && (y1 <= py + 2 || y2 <= py + 2) &&
               (y1 >= py - 2 || y2 >= py - 2);
    if (y1 == y2)
        return std::abs(y1 - py) <= 2 && (x1 <= px + 2 || x2 <= px + 2) &&
               (x1 >= px - 2 || x2 >= px - 2);
    const double dx = x2 - x1, dy = y2 - y1;
    if (std::fabs(dx) < std::fabs(dy)) {
        const double xx = x1 + dx / std::fabs(dy) * std::abs(py - y1);
        return std::fabs(px - xx) < 4;
    }
    const double yy = y1 + dy / std::fabs(dx) * std::abs(px - x1);
    return std::fabs(py - yy) < 4;
}

ArcEnds HsArcEnds(const HsElem& e) {
    return ArcEndPoints(e.f1, e.f2, e.f3, hsArcStart(e.f4), hsArcEnd(e.kind));
}

// HsChordHit: an arc is hit along the chord between its ends.
bool hsChordHit(int px, int py, const ArcEnds& a) {
    const double m = double(a.second.y - a.first.y) / std::abs(a.second.x - a.first.x);
    const double yy = a.first.y + m * std::abs(px - a.first.x);
    return yy - 2 < py && py < yy + 2;
}

// HsFigureHit: the box the figures stand in.
bool hsFigureHit(int px, int py, const HsElem& e) {
    if (hsFigureDirection(e.f3) == 1)
        return e.f1 - 40 <= px && px <= e.f1 && e.f2 - 50 < py && py < e.f2 + 50;
    return e.f1 - 50 < px && px < e.f1 + 50 && e.f2 - 40 <= py && py <= e.f2;
}

// Whether one click at (px, py) deletes the element; `beeps` tells a straight line.
bool pointDeletes(int px, int py, const HsElem& e, bool& beeps) {
    beeps = false;
    if (e.kind >= 1000) {
        if (e.kind % 10 != 5) return false;
        const ArcEnds a = HsArcEnds(e);
        if (!(a.first.x <= px + 2 && a.second.x >= px - 2)) return false;
        if (a.first.x != a.second.x && a.first.y != a.second.y) return hsChordHit(px, py, a);
        // A chord along an axis: the pick within 2 units of it is the whole test.
        return a.first.y <= py + 2 && a.second.y >= py - 2;
    }
    switch (e.kind) {
        case kHsBrick:
        case kHsSolid8:
        case kHsSolid9:
            return false;
        case kHsBox:
            return e.f1 <= px + 2 && e.f3 >= px - 2 && e.f2 <= py + 2 && e.f4 >= py - 2;
        case kHsChar:
            return e.f1 <= px && px <= e.f1 + 150 && e.f2 - 50 <= py && py <= e.f2;
        case kHsFigures:
            return hsFigureHit(px, py, e);
        default:
            beeps = hsLineHit(px, py, e);
            return beeps;
    }
}

bool rangeHolds(const Rect& r, const HsElem& e) {
    if (e.kind >= 1000)
        return r.x0 <= e.f1 - e.f3 && e.f1 + e.f3 <= r.x1 && r.y0 <= e.f2 - e.f3 &&
               e.f2 + e.f3 <= r.y1;
    if (e.kind == kHsChar)
        return r.x0 <= e.f1 - 50 && e.f1 + 50 <= r.x1 && r.y0 <= e.f2 - 50 && e.f2 + 50 <= r.y1;
    if (e.kind == kHsFigures) {
        if (hsFigureDirection(e.f3) == 1)
            return r.x0 <= e.f1 - 40 && e.f1 <= r.x1 && r.y0 <= e.f2 - 50 && e.f2 + 50 <= r.y1;
        return r.x0 <= e.f1 - 50 && e.f1 + 50 <= r.x1 && r.y0 <= e.f2 - 40 && e.f2 <= r.y1;
    }
    return r.contains(e.f1, e.f2) && r.contains(e.f3, e.f4);
}

void deleteAt(AppState& s, int floor, int i) {
    s.DrawElem(floor, 5, i) = 0;
}

// What the cut-out does with an element that is not a straight line: delete it when it lies
// wholly inside (true), never clip it.
bool cutDeletesWhole(const Rect& r, const HsElem& e) {
    if (e.kind > 1000) {
        if (e.kind % 10 != 5)
            return r.x0 <= e.f1 - e.f3 && e.f1 + e.f3 <= r.x1 && r.y0 <= e.f2 - e.f3 &&
                   e.f2 + e.f3 <= r.y1;
        const ArcEnds a = HsArcEnds(e);
        return r.contains(a.first.x, a.first.y) && r.contains(a.second.x, a.second.y);
    }
    switch (e.kind) {
        case kHsBox:
        case kHsBrick:
            return r.x0 <= e.f1 && e.f3 <= r.x1 && r.y0 <= e.f2 && e.f4 <= r.y1;
        case kHsChar:
            return r.x0 <= e.f1 && e.f1 + 150 <= r.x1 && r.y0 <= e.f2 - 150 && e.f2 <= r.y1;
        case kHsFigures:
            if (hsFigureDirection(e.f3) == 1)
                return r.x0 <= e.f1 && e.f1 + 2 <= r.x1 && r.y0 <= e.f2 - 1 && e.f2 + 1 <= r.y1;
            return r.x0 <= e.f1 - 1 && e.f1 + 1 <= r.x1 && r.y0 <= e.f2 && e.f2 + 2 <= r.y1;
        default:
            return false;
    }
}

bool isCutLine(int kind) {
    return kind >= 1 && kind <= 1000 && kind != kHsBox && kind != kHsBrick && kind != kHsSolid8 &&
           kind != kHsSolid9 && kind != kHsChar && kind != kHsFigures;
}

// The crossing store of one line: at most two points, kept rounded, and the count of
// candidates that met a point already kept.
struct CrossStore {
    Point p[2]{};
    int count = 0, duplicates = 0;
};

// HsCutCross.
void cutCross(double X, double Y, int x1, int x2, int ylo, int yhi, const Rect& r, CrossStore& st) {
    if (!(x1 <= X && X <= x2 && ylo <= Y && Y <= yhi)) return;
    if (!r.contains(X, Y)) return;
    for (int k = 0; k < st.count; ++k)
        if (st.p[k].x == X && st.p[k].y == Y) {
            ++st.duplicates;
            return;
        }
    if (st.count < 2) st.p[st.count++] = {int(vb::roundHalfEven(X)), int(vb::roundHalfEven(Y))};
}

}  // namespace

void HsDelPoint(App& app, int px, int py) {
    AppState& s = app.s;
    const int f = s.CurFloor;
    const int n = s.DrawElemNext(f);
    auto at = [&](int i) {
        const HsElem e = hsElem(s, f, i);
        return StoredElement{e.f1, e.f2, e.f3, e.f4, e.kind};
    };
    auto remove = [&](int i) {
        const HsElem e = hsElem(s, f, i);
        if (e.kind == 0) return;
        deleteAt(s, f, i);
        if (e.kind == kHsSolid) app.beep();
    };
    for (int i = 1; i <= n - 1; ++i) {
        const HsElem e = hsElem(s, f, i);
        if (e.kind == 0) continue;
        bool beeps = false;
        if (!pointDeletes(px, py, e, beeps)) continue;
        if (const auto d = dimensionPlacedWith(i, 1, n - 1, at, kHsDimension)) {
            for (int k = d->first; k <= d->last; ++k) remove(k);
            continue;
        }
        deleteAt(s, f, i);
        if (beeps) app.beep();
    }
    HSDsp(app);
}

void HsDelRange(App& app, const Rect& r) {
    AppState& s = app.s;
    const int f = s.CurFloor;
    const int n = s.DrawElemNext(f);
    for (int i = 1; i <= n - 1; ++i) {
        const HsElem e = hsElem(s, f, i);
        if (e.kind == 0 || !rangeHolds(r, e)) continue;
        deleteAt(s, f, i);
        app.beep();
    }
    HSDsp(app);
}

LineCut hsCutLine(int x1, int y1, int x2, int y2, const Rect& r) {
    const int ylo = std::min(y1, y2), yhi = std::max(y1, y2);
    CrossStore st;
    auto cand = [&](double X, double Y) { cutCross(X, Y, x1, x2, ylo, yhi, r, st); };
    if (x1 == x2) {
        cand(x1, r.y0);
        cand(x1, r.y1);
    } else if (y1 == y2) {
        cand(r.x1, y1);
        cand(r.x0, y1);
    } else {
        const double m = double(y2 - y1) / (x2 - x1), n = y1 - x1 * m;
        const double im = 1 / m, n2 = x1 - y1 * im;
        cand(r.x0, n + r.x0 * m);
        cand(n2 + r.y0 * im, r.y0);
        cand(r.x1, n + r.x1 * m);
        cand(n2 + r.y1 * im, r.y1);
    }
    LineCut cut;
    if (st.count == 0 || (st.count == 1 && st.duplicates > 0)) return cut;
    if (st.count == 1) {
        const bool firstOutside = x1 < r.x0 || y1 < r.y0 || x1 > r.x1 || y1 > r.y1;
        cut.kind = firstOutside ? LineCut::MoveSecondEnd : LineCut::MoveFirstEnd;
        cut.end = st.p[0];
        return cut;
    }
    Point p1 = st.p[0], p2 = st.p[1];
    if (p1.x > p2.x || (p1.x == p2.x && p1.y > p2.y)) std::swap(p1, p2);
    if (std::abs(x1 - p1.x) < 10 && std::abs(y1 - p1.y) < 10) {
        cut.kind = LineCut::MoveFirstEnd;
        cut.end = p2;
        return cut;
    }
    cut.kind = LineCut::MoveSecondEndAndAdd;
    cut.end = p1;
    cut.addFrom = p2;
    cut.addToX = x2;
    cut.addToY = y2;
    return cut;
}

bool HsCutOut(App& app, HsStorer& add, const Rect& r) {
    AppState& s = app.s;
    const int f = s.CurFloor;
    for (int i = 1; i < s.DrawElemNext(f); ++i) {
        const HsElem e = hsElem(s, f, i);
        if (e.kind == 0) continue;
        if (!isCutLine(e.kind)) {
            if (cutDeletesWhole(r, e)) deleteAt(s, f, i);
            continue;
        }
        if (e.f1 > e.f3) {
            // Only lines stored in order are cut; one stored otherwise goes when wholly inside.
            if (contains(r, {e.f1, e.f2, e.f3, e.f4})) deleteAt(s, f, i);
            continue;
        }
        if (r.x0 <= e.f1 && e.f3 <= r.x1 && std::min(e.f2, e.f4) >= r.y0 &&
            std::max(e.f2, e.f4) <= r.y1) {
            deleteAt(s, f, i);
            continue;
        }
        if (e.f1 > r.x1 || e.f3 < r.x0 || std::min(e.f2, e.f4) > r.y1 ||
            std::max(e.f2, e.f4) < r.y0)
            continue;
        const LineCut cut = hsCutLine(e.f1, e.f2, e.f3, e.f4, r);
        switch (cut.kind) {
            case LineCut::Unchanged:
                break;
            case LineCut::MoveFirstEnd:
                s.DrawElem(f, 1, i) = cut.end.x;
                s.DrawElem(f, 2, i) = cut.end.y;
                break;
            case LineCut::MoveSecondEnd:
                s.DrawElem(f, 3, i) = cut.end.x;
                s.DrawElem(f, 4, i) = cut.end.y;
                break;
            case LineCut::MoveSecondEndAndAdd:
                s.DrawElem(f, 3, i) = cut.end.x;
                s.DrawElem(f, 4, i) = cut.end.y;
                if (!add.HsElemAdd({cut.addFrom.x, cut.addFrom.y, int(cut.addToX), int(cut.addToY)},
                                   e.kind))
                    return false;
                break;
        }
    }
    HSDsp(app);
    return true;
}

}  // namespace brak
