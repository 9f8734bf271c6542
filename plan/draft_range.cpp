// The range tools' treatment of drafting rows and stair step records.
#include "plan/draft_range.h"

#include <cstdlib>

#include "drafting/arcs.h"
#include "drafting/hit_tests.h"

namespace brak {

using namespace drafting;

namespace {

// Decides what a range does to a drafting row and carries out the cut on the row itself. The
// decision reads the row's code and coordinates and changes nothing; the caller acts on Keep,
// Delete or Cut, and for a cut passes the computed LineCut to applyLineCut. Stair step records lie
// in the room table and have their own corner test.
bool box(const Rect& r, int left, int top, int right, int bottom) {
    return left >= r.x0 && right <= r.x1 && top >= r.y0 && bottom <= r.y1;
}

DraftRowAction deleteWhen(bool inside) {
    return inside ? DraftRowAction::Delete : DraftRowAction::Keep;
}

}  // namespace

DraftRowAction draftRowAction(const AppState& s, int f, int i, const Rect& r, bool keepDimensions) {
    const int code = s.KigoElem(5, f, i);
    const int x1 = s.KigoElem(1, f, i), y1 = s.KigoElem(2, f, i);
    const int f3 = s.KigoElem(3, f, i), f4 = s.KigoElem(4, f, i);
    // With keepDimensions set, codes 4 and 10 stay even when they lie wholly inside.
    if (code == 0 || (keepDimensions && (code == 4 || code == 10))) return DraftRowAction::Keep;
    if (code >= 1000) {
        if (code % 10 == 5)
            return deleteWhen(arcInRange(x1, y1, f3, arcStartOf(f4), arcEndOf(code), r));
        return deleteWhen(circleInRange(x1, y1, f3, r));
    }
    switch (code) {
        case 4:
        case 6:
        case 13:
        case 14:
        case 15:
        case 16:  // dimension lines, tatami joints and registered-symbol lines are never cut
            return deleteWhen(box(r, x1, y1, f3, f4));
        case 8:
            return deleteWhen(r.contains(x1, y1));
        case 9:
            return deleteWhen(glyphInRange(x1, y1, r));
        case 10:
            return deleteWhen(figuresInCutRange(x1, y1, f3, r));
        // The remaining codes are plain lines, and of all rows these alone can be cut.
        default:
            switch (lineRange(x1, y1, f3, f4, r)) {
                case LineRange::Inside:
                    return DraftRowAction::Delete;
                case LineRange::Crossing:
                    return DraftRowAction::Cut;
                default:
                    return DraftRowAction::Keep;
            }
    }
}

bool applyLineCut(AppState& s, int f, int i, const LineCut& cut) {
    switch (cut.kind) {
        case LineCut::Unchanged:
            return false;
        case LineCut::MoveFirstEnd:
            s.KigoElem(1, f, i) = cut.end.x;
            s.KigoElem(2, f, i) = cut.end.y;
            return false;
        // Both second-end cuts overwrite fields 3 and 4, so a caller that adds the far piece must
        // read the old second end before this call.
        default:
            s.KigoElem(3, f, i) = cut.end.x;
            s.KigoElem(4, f, i) = cut.end.y;
            return cut.kind == LineCut::MoveSecondEndAndAdd;
    }
}

bool stairStepInside(const AppState& s, int f, int i, const Rect& r) {
    // Fields 2 to 8 carry an offset of 10000 and a sign that does not matter here: 10480 and
    // -10480 both give 480. Field 1 is used as stored.
    auto v = [&](int field) { return std::abs(int(s.RoomElem(field, f, i))) - 10000; };
    return r.contains(s.RoomElem(1, f, i), v(2)) && r.contains(v(3), v(4)) &&
           r.contains(v(5), v(6)) && r.contains(v(7), v(8));
}

}  // namespace brak
