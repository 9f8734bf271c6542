// Deleting elements of the elevation face by one click or by a window, and the face cut-out.
// A removed element keeps its slot with kind 0; DrawElemNext never goes down.
#include <algorithm>
#include <cstdlib>

#include "drafting/arcs.h"
#include "drafting/hit_tests.h"
#include "drafting/range_cut.h"
#include "elevation/elevation_edit.h"
#include "elevation/elevation_view.h"

namespace brak {

using namespace drafting;

namespace {

bool isArc(int kind) {
    return kind >= 1000 && kind % 10 == 5;
}

ArcEnds arcEnds(const RituFields& e) {
    return ArcEndPoints(e.x1, e.y1, e.x2, arcStartOf(e.y2), arcEndOf(e.kind));
}

bool boxIn(const Rect& r, int left, int top, int right, int bottom) {
    return left >= r.x0 && right <= r.x1 && top >= r.y0 && bottom <= r.y1;
}

RituFields fieldsOf(const AppState& s, int f, int i) {
    return {s.DrawElem(f, 1, i), s.DrawElem(f, 2, i), s.DrawElem(f, 3, i), s.DrawElem(f, 4, i),
            s.DrawElem(f, 5, i)};
}

// The slots the passes visit: 1 to DrawElemNext, as far as the table reaches.
int lastSlot(const AppState& s, int f) {
    return std::min<int>(s.DrawElemNext(f), s.DrawElem.UBound(3));
}

// Lines and dimension figures beep when a click removes them; boxes, characters and arcs do not.
bool beepsWhenHit(int kind) {
    return kind < 1000 && kind != kRituBox && kind != kRituChar;
}

}  // namespace

bool rituElementHit(const RituFields& e, int px, int py) {
    const int k = e.kind;
    if (k == kRituDeleted) return false;
    if (k >= 1000) {
        if (!isArc(k)) return false;  // a full circle is never hit by a click
        const ArcEnds a = arcEnds(e);
        // A horizontal or vertical chord counts on its box widened by 10.
        return chordHit(px, py, a.first, a.second, 10);
    }
    switch (k) {
        case kRituTiles:
        case 8:
        case 9:
            return false;
        case kRituBox:
            return e.x1 <= px + 15 && e.x2 >= px - 15 && e.y1 <= py + 15 && e.y2 >= py - 15;
        case kRituChar:
            return e.x1 <= px && px <= e.x1 + 150 && e.y1 - 150 <= py && py <= e.y1;
        case kRituNumber:
            return figuresHit(e.x1, e.y1, e.x2, px, py);
        default:
            return elevationLineHit(px, py, {e.x1, e.y1, e.x2, e.y2});
    }
}

bool rituElementInRange(const RituFields& e, const Rect& r) {
    const int k = e.kind;
    if (k == kRituDeleted) return false;
    if (k >= 1000) return circleInRange(e.x1, e.y1, e.x2, r);
    if (k == kRituChar) return boxIn(r, e.x1 - 150, e.y1 - 150, e.x1 + 150, e.y1 + 150);
    if (k == kRituNumber) return figuresInRange(e.x1, e.y1, e.x2, r);
    return contains(r, Segment{e.x1, e.y1, e.x2, e.y2});
}

void DelOne(App& app, int px, int py) {
    AppState& s = app.s;
    const int f = s.CurFloor, last = lastSlot(s, f);
    auto at = [&](int i) {
        const RituFields e = fieldsOf(s, f, i);
        return StoredElement{e.x1, e.y1, e.x2, e.y2, e.kind};
    };
    auto remove = [&](int i) {
        const int kind = s.DrawElem(f, 5, i);
        if (kind == kRituDeleted) return;
        if (beepsWhenHit(kind)) app.beep();
        s.DrawElem(f, 5, i) = kRituDeleted;
    };
    for (int i = 1; i <= last; ++i) {
        if (!rituElementHit(fieldsOf(s, f, i), px, py)) continue;
        if (const auto d = dimensionPlacedWith(i, 1, last, at, kRituDimension))
            for (int k = d->first; k <= d->last; ++k) remove(k);
        remove(i);
    }
    RituDsp(app);
}

void DelRange(App& app, const Rect& r) {
    AppState& s = app.s;
    const int f = s.CurFloor, last = lastSlot(s, f);
    for (int i = 1; i <= last; ++i) {
        if (!rituElementInRange(fieldsOf(s, f, i), r)) continue;
        app.beep();
        s.DrawElem(f, 5, i) = kRituDeleted;
    }
    RituDsp(app);
}

namespace {

enum class CutAction { Keep, Remove, Cut };

CutAction cutAction(const RituFields& e, const Rect& r) {
    auto removeWhen = [](bool inside) { return inside ? CutAction::Remove : CutAction::Keep; };
    const int k = e.kind;
    if (k >= 1000) {
        if (isArc(k))
            return removeWhen(arcInRange(e.x1, e.y1, e.x2, arcStartOf(e.y2), arcEndOf(k), r));
        return removeWhen(circleInRange(e.x1, e.y1, e.x2, r));
    }
    switch (k) {
        case kRituBox:
        case kRituTiles:
            return removeWhen(boxIn(r, e.x1, e.y1, e.x2, e.y2));
        case 8:
        case 9:
            return CutAction::Keep;
        case kRituChar:
            return removeWhen(glyphInRange(e.x1, e.y1, r, 150));
        case kRituNumber:
            return removeWhen(figuresInCutRange(e.x1, e.y1, e.x2, r));
        default:
            switch (lineRange(e.x1, e.y1, e.x2, e.y2, r)) {
                case LineRange::Inside:
                    return CutAction::Remove;
                case LineRange::Crossing:
                    return CutAction::Cut;
                default:
                    return CutAction::Keep;
            }
    }
}

}  // namespace

void FaceCut(App& app, RituStorer& add, const Rect& r) {
    AppState& s = app.s;
    const int f = s.CurFloor;
    // The bound is read again at every slot, so pieces added by a split are visited too.
    for (int i = 1; i < s.DrawElemNext(f) && i <= s.DrawElem.UBound(3); ++i) {
        const RituFields e = fieldsOf(s, f, i);
        if (e.kind == kRituDeleted) continue;
        switch (cutAction(e, r)) {
            case CutAction::Remove:
                s.DrawElem(f, 5, i) = kRituDeleted;
                break;
            case CutAction::Cut: {
                const LineCut cut = cutLineAtRect(e.x1, e.y1, e.x2, e.y2, r, kFaceCutOutCut);
                if (cut.kind == LineCut::MoveSecondEndAndAdd && !add.hasRoom()) {
                    // The piece beyond the window has no slot: the line stays whole and the
                    // command ends with the capacity box.
                    showRituFullMessage(app);
                    return;
                }
                if (cut.kind == LineCut::MoveFirstEnd) {
                    s.DrawElem(f, 1, i) = cut.end.x;
                    s.DrawElem(f, 2, i) = cut.end.y;
                } else if (cut.kind != LineCut::Unchanged) {
                    s.DrawElem(f, 3, i) = cut.end.x;
                    s.DrawElem(f, 4, i) = cut.end.y;
                }
                if (cut.kind == LineCut::MoveSecondEndAndAdd &&
                    !add.AddElem({cut.addFrom.x, cut.addFrom.y, e.x2, e.y2}, e.kind))
                    return;
                break;
            }
            case CutAction::Keep:
                break;
        }
    }
    RituDsp(app);
}

}  // namespace brak
