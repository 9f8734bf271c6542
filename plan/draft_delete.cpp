// Drafting element deletion by point and by range.
#include "plan/draft_delete.h"

#include <algorithm>
#include <cstdlib>

#include "drafting/arcs.h"
#include "drafting/hit_tests.h"
#include "render/views.h"

namespace brak {

using namespace drafting;

namespace {

// Deletes drafting rows of the current floor by a click or by a rectangle. Both tools walk the
// rows, put each to a test that branches on the code in field 5, and write 0 there for a hit. The
// other fields and the row's place stay as they were, so row numbers remain valid during the walk.
// A code from 1000 up is a circle or, with last digit 5, an arc.
bool isArc(int code) {
    return code >= 1000 && code % 10 == 5;
}

// The passes visit the rows up to the next-free one, as far as the table reaches.
int lastVisited(const AppState& s, int f) {
    return std::min<int>(s.KigoElemNext(1, f), s.KigoElem.UBound(3));
}

}  // namespace

bool draftElementHit(const AppState& s, int f, int i, int px, int py) {
    const int code = s.KigoElem(5, f, i);
    const int x1 = s.KigoElem(1, f, i), y1 = s.KigoElem(2, f, i);
    const int f3 = s.KigoElem(3, f, i), f4 = s.KigoElem(4, f, i);
    if (code == 0) return false;
    if (code >= 1000) {
        if (!isArc(code)) return false;  // a click never deletes a full circle
        const ArcEnds e = ArcEndPoints(x1, y1, f3, arcStartOf(f4), arcEndOf(code));
        return chordHit(px, py, e.first, e.second);
    }
    switch (code) {
        case 8:
            // The limits are strict: a click 29 units off the anchor hits, one 30 off does not.
            return std::abs(x1 - px) < 30 && std::abs(y1 - py) < 30;
        case 9:
            return x1 <= px && px <= x1 + 150 && y1 - 150 <= py && py <= y1;
        case 10:
            return figuresHit(x1, y1, f3, px, py);
        default:
            return SegmentHit(px, py, {x1, y1, f3, f4});
    }
}

bool draftElementInside(const AppState& s, int f, int i, const Rect& r) {
    const int code = s.KigoElem(5, f, i);
    const int x1 = s.KigoElem(1, f, i), y1 = s.KigoElem(2, f, i);
    const int f3 = s.KigoElem(3, f, i), f4 = s.KigoElem(4, f, i);
    auto box = [&r](int left, int top, int right, int bottom) {
        return left >= r.x0 && right <= r.x1 && top >= r.y0 && bottom <= r.y1;
    };
    // A deleted row keeps its coordinates, so without this test it would be deleted and beeped for
    // again.
    if (code == 0) return false;
    // Arcs take this branch too: one whose full circle crosses the border stays, even if its drawn
    // part lies inside.
    if (code >= 1000) return box(x1 - f3, y1 - f3, x1 + f3, y1 + f3);  // the circle's square
    if (code == 9) return box(x1 - 150, y1 - 150, x1 + 150, y1 + 150);
    if (code == 10) return figuresInRange(x1, y1, f3, r);
    return contains(r, Segment{x1, y1, f3, f4});
}

void DraftPointDelete(App& app, int px, int py) {
    AppState& s = app.s;
    const int f = s.CurFloor;
    const int last = lastVisited(s, f);
    auto at = [&](int i) {
        return StoredElement{s.KigoElem(1, f, i), s.KigoElem(2, f, i), s.KigoElem(3, f, i),
                             s.KigoElem(4, f, i), s.KigoElem(5, f, i)};
    };
    auto remove = [&](int i) {
        // The dimension loop below may already have removed the row that was hit; this test spares
        // it a second redraw and beep.
        if (s.KigoElem(5, f, i) == 0) return;
        s.KigoElem(5, f, i) = 0;
        PlanRedraw(app);
        app.beep();
    };
    for (int i = 1; i <= last; ++i) {
        if (!draftElementHit(s, f, i, px, py)) continue;
        // The end dots have code 7284, a full circle that no click hits, so they go through a hit
        // on another part of their dimension.
        if (const auto d = dimensionPlacedWith(i, 1, last, at, kKigoDimension))
            for (int k = d->first; k <= d->last; ++k) remove(k);
        remove(i);
    }
}

void DraftRangeDelete(App& app, const Rect& r) {
    AppState& s = app.s;
    const int f = s.CurFloor;
    for (int i = 1; i <= lastVisited(s, f); ++i) {
        if (!draftElementInside(s, f, i, r)) continue;
        s.KigoElem(5, f, i) = 0;
        app.beep();
    }
    PlanRedraw(app);
}

}  // namespace brak
