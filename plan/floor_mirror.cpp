// Mirroring a floor.
#include "plan/floor_mirror.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "render/shapes.h"

namespace brak {

namespace {

using vb::CInt;
using vb::Integer;

constexpr double kPi = 3.14159;
constexpr int kMirrorX = 11200;
constexpr int kMirrorY = 7500;

// Accessory set numbers that select a rain-shutter box, in four groups of four; "along"
// exchanges the pairs of each group, "across" reverses it.
constexpr std::array<int, 16> kSetKeys{5, 6, 7, 8, 17, 18, 19, 20, 23, 24, 25, 26, 29, 30, 31, 32};
// Both exchange lists are read by position against kSetKeys, so the three must stay aligned. Set
// 5, at position 0, becomes 6 along and 8 across. Each list undoes itself, so mirroring twice
// about the same axis restores the set number.
constexpr std::array<int, 16> kSetAlong{6, 5, 8, 7, 18, 17, 20, 19, 24, 23, 26, 25, 30, 29, 32, 31};
constexpr std::array<int, 16> kSetAcross{8,  7,  6,  5,  20, 19, 18, 17,
                                         26, 25, 24, 23, 32, 31, 30, 29};

void swapCells(Integer& a, Integer& b) {
    std::swap(a, b);
}

// |m| mirrored about `total`, the sign kept (0 stays 0).
int mirroredMagnitude(int v, int total) {
    // Zero must be caught first, or an empty cell would come back as `total`.
    if (v == 0) return 0;
    int m = total - std::abs(v);
    return v < 0 ? -m : m;
}

// Angles are in thousandths of a radian: field 4 holds the start, and field 5 the end plus 1005. A
// reflection reverses the arc's sense, so the mirrored end becomes the new start and the mirrored
// start the new end. Left to right, start 0 with code 2575 (end 1570) becomes start 1572 with code
// 4145 (end 3140).
void mirrorArc(VbArray<Integer>& t, int f, int i, MirrorAxis axis) {
    int code = t(5, f, i);
    int e = code - 1005, s = t(4, f, i);
    double e2, s2;
    if (axis == MirrorAxis::LeftRight) {
        // 4147 is 1005 + 3142, so this asks whether the end lies past half a turn. Subtracting
        // from three half turns instead of one then keeps the result from going negative.
        e2 = (code > 4147 ? 3 : 1) * 1000 * kPi - e;
        s2 = (s > 3142 ? 3 : 1) * 1000 * kPi - s;
    } else {
        e2 = 2000 * kPi - e;
        s2 = 2000 * kPi - s;
    }
    int newStart = CInt(e2), flippedStart = CInt(s2);
    t(4, f, i) = newStart;
    // The end is cut down to a multiple of ten so that the code still ends in 5, the digit by
    // which mirrorDrafting recognises an arc.
    t(5, f, i) = (flippedStart / 10) * 10 + 1005;
}

void mirrorDrafting(AppState& st, int f, int i, MirrorAxis axis) {
    auto& t = st.KigoElem;
    int code = t(5, f, i);
    bool lr = axis == MirrorAxis::LeftRight;
    if (code == 8) {
        int d = t(4, f, i);
        if (lr) {
            // Directions 2 and 4 change places here, and 1 and 3 in the other branch; the pair
            // lying along the mirror axis stays.
            if (d == 2 || d == 4) t(4, f, i) = 6 - d;
            t(1, f, i) = kMirrorX - t(1, f, i);
        } else {
            if (d == 1 || d == 3) t(4, f, i) = 4 - d;
            t(2, f, i) = kMirrorY - t(2, f, i);
        }
    } else if (code == 9) {
        if (lr)
            t(1, f, i) = 11184 - t(1, f, i);
        else
            t(2, f, i) = 7516 - t(2, f, i);
    } else if (code == 10) {
        int orient = t(3, f, i) / 10;
        if (lr)
            t(1, f, i) = (orient == 1 ? 11184 : kMirrorX) - t(1, f, i);
        else
            t(2, f, i) = (orient == 2 ? 7484 : kMirrorY) - t(2, f, i);
    } else if (code >= 1000) {
        if (lr)
            t(1, f, i) = kMirrorX - t(1, f, i);
        else
            t(2, f, i) = kMirrorY - t(2, f, i);
        if (code % 10 == 5) mirrorArc(t, f, i, axis);
    } else if (lr) {
        t(1, f, i) = kMirrorX - t(1, f, i);
        t(3, f, i) = kMirrorX - t(3, f, i);
        // The ends are compared after mirroring, to put the smaller x first again. Fields 6 and 7
        // belong to the two ends and must move with them.
        if (t(3, f, i) < t(1, f, i)) {
            swapCells(t(1, f, i), t(3, f, i));
            swapCells(t(2, f, i), t(4, f, i));
            swapCells(t(6, f, i), t(7, f, i));
        }
    } else {
        t(2, f, i) = kMirrorY - t(2, f, i);
        t(4, f, i) = kMirrorY - t(4, f, i);
        // Only a vertical line needs reordering, since this flip leaves the x order of any other
        // line as it was.
        if (t(1, f, i) == t(3, f, i) && t(4, f, i) < t(2, f, i)) {
            swapCells(t(2, f, i), t(4, f, i));
            swapCells(t(6, f, i), t(7, f, i));
        }
    }
}

void mirrorRoom(AppState& st, int f, int i, MirrorAxis axis) {
    auto& t = st.RoomElem;
    bool lr = axis == MirrorAxis::LeftRight;
    int kind = t(5, f, i);
    if (kind >= -100 && kind <= 100) {
        bool triangle = t(8, f, i) >= 10000;
        if (lr) {
            t(1, f, i) = kMirrorX - t(1, f, i);
            t(3, f, i) = kMirrorX - t(3, f, i);
            // A triangle keeps its corners in place and mirrors its third point too. A rectangle
            // swaps the two values instead, so 1000 and 3000 become 8200 and 10200 and the lower
            // one stays first.
            if (triangle)
                t(6, f, i) = kMirrorX - t(6, f, i);
            else
                swapCells(t(1, f, i), t(3, f, i));
        } else {
            t(2, f, i) = kMirrorY - t(2, f, i);
            t(4, f, i) = kMirrorY - t(4, f, i);
            if (triangle)
                t(7, f, i) = kMirrorY - t(7, f, i);
            else
                swapCells(t(2, f, i), t(4, f, i));
        }
        return;
    }
    // A four-corner outline: corners stored as |value| − 10000 with a sign the drawers ignore.
    if (lr) {
        // Field 1 is a plain coordinate, while the other x values carry the 10000 offset, hence
        // the extra 20000 in the total. A stored -12000 (x 2000) becomes -19200 (x 9200).
        t(1, f, i) = kMirrorX - t(1, f, i);
        for (int k : {3, 5, 7}) t(k, f, i) = mirroredMagnitude(t(k, f, i), kMirrorX + 20000);
    } else {
        for (int k : {2, 4, 6, 8}) t(k, f, i) = mirroredMagnitude(t(k, f, i), kMirrorY + 10000);
    }
}

// Rewrites the last three digits of a sliding door's attribute and keeps the thousands. With 2105,
// along gives 2006 and across gives 2108.
int mirroredSet(int attr, bool along) {
    int c = attr % 100;
    if (c == 0) return attr;
    int h = (attr % 1000) / 100;
    const auto& list = along ? kSetAlong : kSetAcross;
    if (along) h = 1 - h;
    for (size_t j = 0; j < kSetKeys.size(); ++j)
        if (kSetKeys[j] == c) return (attr / 1000) * 1000 + h * 100 + list[j];
    // A set outside the table leaves the whole attribute alone, including the hundreds digit
    // toggled above.
    return attr;
}

// Swaps hinge digits 0 and 1 in the ten-thousands place, so 11000 becomes 1000. A digit of 2,
// which door() stores for items 31 and 37, has no end to change and stays.
int toggledHinge(int attr) {
    int hinge = attr / 10000;
    return hinge <= 1 ? (1 - hinge) * 10000 + attr % 10000 : attr;
}

void mirrorPlan(AppState& st, int f, int i, MirrorAxis axis) {
    auto& t = st.PlanElem;
    bool lr = axis == MirrorAxis::LeftRight;
    int k = t(5, f, i) % 100;
    if (isColumnKind(k)) {
        if (lr)
            t(1, f, i) = kMirrorX - t(1, f, i);
        else
            t(2, f, i) = kMirrorY - t(2, f, i);
        return;
    }
    if (lr) {
        t(1, f, i) = kMirrorX - t(1, f, i);
        t(3, f, i) = kMirrorX - t(3, f, i);
        if (t(3, f, i) < t(1, f, i)) {
            swapCells(t(1, f, i), t(3, f, i));
            swapCells(t(2, f, i), t(4, f, i));
        }
    } else {
        t(2, f, i) = kMirrorY - t(2, f, i);
        t(4, f, i) = kMirrorY - t(4, f, i);
        // Mirroring reverses the y order of a vertical element, so its ends are exchanged; others
        // stay ordered by x.
        if (t(1, f, i) == t(3, f, i)) swapCells(t(2, f, i), t(4, f, i));
    }
    int attr = t(6, f, i);
    bool vertical = t(1, f, i) == t(3, f, i);
    if (k == 2) {
        // True when the element runs parallel to the mirror axis: a vertical one for left to
        // right, a horizontal one for top to bottom.
        bool along = lr ? t(2, f, i) != t(4, f, i) : !vertical;
        t(6, f, i) = mirroredSet(attr, along);
    } else if (k == 4 || k == 5 || k == 11) {
        // A door lying across the mirror axis has its ends exchanged, so its hinge digit flips.
        // One parallel to the axis keeps its hinge end and changes the side digit in the thousands
        // place instead: left to right, a vertical door's 11000 becomes 10000.
        bool hingeFlip = lr ? !vertical : vertical;
        if (hingeFlip) {
            t(6, f, i) = toggledHinge(attr);
        } else if (lr) {
            int side = (attr / 1000) % 10;
            t(6, f, i) = (attr / 10000) * 10000 + (1 - side) * 1000 + attr % 1000;
        } else {
            int side = (attr / 1000) % 10 == 1 ? 0 : 1;
            t(6, f, i) = ((attr / 10000) * 10 + side) * 1000 + attr % 1000;
        }
    }
}

// Each scan runs to the next-free index itself, never past the table's last slot.
int scanEnd(int next, const VbArray<Integer>& table) {
    return std::min(next, table.UBound(3));
}

}  // namespace

// Entries whose field 5 is 0, the mark a delete leaves, are skipped. Once the call is left at the
// error reporter, the remaining loops do not run either.
void mirrorFloor(AppState& s, MirrorAxis axis, vb::Steps& steps) {
    int f = s.CurFloor;
    for (int i = 1, end = scanEnd(s.KigoElemNext(1, f), s.KigoElem); i <= end && !steps.left(); ++i)
        steps([&] {
            if (s.KigoElem(5, f, i) != 0) mirrorDrafting(s, f, i, axis);
        });
    for (int i = 1, end = scanEnd(s.RoomElemNext(f), s.RoomElem); i <= end && !steps.left(); ++i)
        steps([&] {
            if (s.RoomElem(5, f, i) != 0) mirrorRoom(s, f, i, axis);
        });
    for (int i = 1, end = scanEnd(s.PlanElemNext(1, f), s.PlanElem); i <= end && !steps.left(); ++i)
        steps([&] {
            if (s.PlanElem(5, f, i) != 0) mirrorPlan(s, f, i, axis);
        });
}

}  // namespace brak
