// The plan elements of a floor on a face: the element pass and the bay-window pass, the
// dispatch by element code, columns and hanging walls, the floor-1 wall runs for the base
// line, waist walls, bay-window boxes and the bands of porch outlines.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "elevation/face_pass.h"
#include "render/shapes.h"

namespace brak::elev {

namespace {

constexpr int kBayTouch = 40;
constexpr int kHangingDrop = 450;
// A roof over a free column lying more than this above the beam the column carries leaves the
// column's top in view: a fascia reaches that far down under its eave line.
constexpr int kOpenTopRise = 48;
// A verge's barge board reaches this far under the roof's line, square to the slope (its two
// layers, 20 and 40 deep).
constexpr double kBargeBoardDepth = 60;
constexpr int kInLine = 4;  // a wall this near a column's centre in depth runs in line with it

}  // namespace

// Whether an earlier element of the floor has the same code and ends: a copy lying on it draws
// its lines over the same lines again.
bool MakePass::copyOfAnEarlierElement(int element) const {
    auto f = [&](int k, int e) { return int(s.PlanElem(k, FloorNo, e)); };
    for (int e = 1; e < element; ++e)
        if (f(5, e) == f(5, element) && f(1, e) == f(1, element) && f(2, e) == f(2, element) &&
            f(3, e) == f(3, element) && f(4, e) == f(4, element))
            return true;
    return false;
}

void MakePass::RituElemPass(int element) {
    CurElem = element;
    const int code = s.PlanElem(5, FloorNo, element);
    if (code % 100 == 18 && copyOfAnEarlierElement(element)) return;
    if (isBayWindowVariant(code) && !isBayMainWall(code)) {
        // A bay opening laid on the wall itself is the wall behind the bay: where it ends the
        // wall does, at a corner as a wall would, and the ground floor's wall run goes on under
        // it, for the base line. The bay-window pass draws the bay.
        if (!bayOpeningOnTheMainWall(s, FloorNo, element)) return;
        PlanCode = code;
        ElemCode = code % 100;
        if (ElemX1 != ElemX2) RituWallEnds();
        RituBaseSegAdd();
        return;
    }
    PlanCode = code;
    PlanAttr = s.PlanElem(6, FloorNo, element);
    PlanAttr2 = s.PlanElem(7, FloorNo, element);
    PlanAttr3 = s.PlanElem(8, FloorNo, element);
    ElemCode = PlanCode % 100;
    if (isColumnKind(ElemCode)) {
        RituElemDraw();
        return;
    }
    if (ElemX1 == ElemX2) return;
    RituWallEnds();
    RituElemDraw();
}

void MakePass::RituBayPass() {
    BayMode = 1;
    auto field = [&](int f, int e) { return int(s.PlanElem(f, FloorNo, e)); };
    auto touch = [](int ax, int ay, int bx, int by) {
        return std::abs(ax - bx) < kBayTouch && std::abs(ay - by) < kBayTouch;
    };
    for (int i = 1; i <= std::max(WallSegNext - 1, 1); ++i) {
        const int e = WallSeg[size_t(i)].elem;
        if (e == 0 || !isBayWindowVariant(field(5, e)) || isBayMainWall(field(5, e))) continue;
        PlanCode = field(5, e);
        PlanAttr = field(6, e);
        PlanAttr2 = field(7, e);
        PlanAttr3 = field(8, e);
        ElemCode = PlanCode % 100;
        bool heights = PlanAttr2 != 0 && PlanAttr3 != 0;
        // A bay element without heights of its own borrows those of a touching bay element.
        int xs = field(1, e), ys = field(2, e), xe = field(3, e), ye = field(4, e);
        for (int j = 1; j <= WallSegNext - 1 && !heights; ++j) {
            const int o = WallSeg[size_t(j)].elem;
            if (o == 0 || !isBayWindowVariant(field(5, o))) continue;
            const int p1x = field(1, o), p1y = field(2, o), p2x = field(3, o), p2y = field(4, o);
            if (touch(xs, ys, p2x, p2y)) {
                xs = p1x, ys = p1y;
            } else if (touch(xs, ys, p1x, p1y)) {
                xe = p2x, ye = p2y;
            } else if (touch(xe, ye, p2x, p2y)) {
                xs = p1x, ys = p1y;
            } else if (touch(xe, ye, p1x, p1y)) {
                xe = p2x, ye = p2y;
            } else {
                continue;
            }
            PlanAttr2 = field(7, o);
            PlanAttr3 = field(8, o);
            heights = PlanAttr2 != 0 && PlanAttr3 != 0;
        }
        if (!heights) continue;
        const Projected p =
            RituProject(field(1, e), field(2, e), field(3, e), field(4, e), ElemCode);
        ElemX1 = p.x1, ElemY1 = p.y1, ElemX2 = p.x2, ElemY2 = p.y2;
        CurElem = e;
        RituElemDraw();
    }
    BayMode = 0;
}

void MakePass::RituElemDraw() {
    ElemCode = PlanCode % 100;
    ElemDX = std::abs(ElemX2 - ElemX1);
    ElemDY = std::abs(ElemY2 - ElemY1);
    ElemLen = std::sqrt(ElemDX * ElemDX + ElemDY * ElemDY);
    OpenX1 = ElemX1;
    OpenX2 = ElemX2;
    if (BayMode == 1) {
        RituBayFrame();
        return;
    }
    switch (ElemCode) {
        case 1:
            RituBaseSegAdd();
            break;
        case 2:
        case 4:
        case 5:
        case 6:
        case 7:
        case 11:
            RituOpening();
            break;
        case 3:
            WorkN = Integer(vb::Divide(96, s.ModuleMm) * 600);
            ColumnDepth = ElemY1;
            ColumnHalfDepth = WorkN;
            ColumnSides = wallsInLine(ElemX1, ElemY1);
            RituColumnDraw();
            break;
        case 8:
            // A bay's corrected outer wall is the wall behind the bay, as its waist wall is.
            if (isBayWindowVariant(PlanCode)) {
                RituBaseSegAdd();
                break;
            }
            if (OpenX1 == OpenX2) break;
            FaceLineKind = 102;
            setDepths(ElemY1, ElemY2);
            RituHLine(OpenX1 + 20, EaveZ + kHangingDrop, OpenX2 - 20);
            RituFacePolyAdd({OpenX1 + 20, double(ElemY1), EaveZ, OpenX2 - 20, double(ElemY2), EaveZ,
                             OpenX2 - 20, double(ElemY2), EaveZ + kHangingDrop, OpenX1 + 20,
                             double(ElemY1), EaveZ + kHangingDrop});
            break;
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
        case 17: {
            const double halfX = vb::Divide(PlanAttr, s.ModuleMm) * 480;
            // A round column (15, 17) keeps its diameter alone, the same across and in depth.
            const bool round = PlanCode % 100 == 15 || PlanCode % 100 == 17;
            const double halfY = vb::Divide(round ? PlanAttr : PlanAttr2, s.ModuleMm) * 480;
            const bool across = FaceNo == 1 || FaceNo == 3;
            WorkN = Integer(across ? halfX : halfY);
            const int t = Integer(across ? halfY : halfX);
            ColumnDepth = ElemY1;
            ColumnHalfDepth = t;
            ColumnSides = wallsInLine(ElemX1, ElemY1);
            ElemX1 -= WorkN;
            ElemX2 = Integer(ElemX1 + 2 * WorkN);
            // Its near face, for the base line, ends on the walls' line where the column does.
            if (ColumnSides.flushLeft) ElemX1 += WorkN;
            if (ColumnSides.flushRight) ElemX2 -= WorkN;
            ElemY1 = Integer(ElemY1 - t);
            ElemY2 = ElemY1;
            RituColumnDraw();
            break;
        }
        case 18:
            RituWaistWall();
            break;
        case 19:
            RituBandDraw();
            break;
        default:
            break;
    }
}

MakePass::FlushSides MakePass::wallsInLine(int x, int depth) const {
    bool left = false, right = false;
    // Where the floor's walls reach across the face, and whether one seen end-on stands at x.
    int lowest = 1 << 30, highest = -(1 << 30);
    bool endOn = false;
    const int reach = WorkN + kInLine;
    // The walls of the column's floor, and for a standard column the waist walls of the floor
    // above standing on its eave in line with it (a balcony's front over a porch): both make
    // the outline it ends. A sized column, such as a round RC one, keeps its width under them.
    for (const int floor : {int(FloorNo), int(FloorNo) + 1}) {
        if (floor > FloorCount || (floor > FloorNo && ElemCode != 3)) break;
        const int last = std::min<int>(s.PlanElemNext(1, floor) - 1, s.PlanElem.UBound(3));
        for (int e = 1; e <= last; ++e) {
            const int code = s.PlanElem(5, floor, e), kind = code % 100;
            if (code <= 0 || isBayWindowVariant(code)) continue;
            const bool wall =
                floor == FloorNo
                    ? kind == 1 || kind == 2 || (kind >= 4 && kind <= 7) || kind == 11 || kind == 18
                    : kind == 18;
            if (!wall) continue;
            const Projected p = RituProject(s.PlanElem(1, floor, e), s.PlanElem(2, floor, e),
                                            s.PlanElem(3, floor, e), s.PlanElem(4, floor, e), kind);
            if (floor == FloorNo) {
                lowest = std::min({lowest, int(p.x1), int(p.x2)});
                highest = std::max({highest, int(p.x1), int(p.x2)});
            }
            if (p.x1 == p.x2 && std::abs(p.x1 - x) <= kInLine) endOn = true;
            if (p.x1 == p.x2 || p.y1 != p.y2 || std::abs(p.y1 - depth) > kInLine) continue;
            // Only a wall that reaches the column: one farther along the same line leaves a gap.
            if (x < p.x1 - reach || x > p.x2 + reach) continue;
            if (p.x1 < x - kInLine) left = true;
            if (p.x2 > x + kInLine) right = true;
        }
    }
    // A standard column with no wall in line beside it that stands at the end of the floor's
    // walls across the face, where a wall seen end-on makes the outline (a porch column at the
    // outer corner of a recess whose walls stop short of it), stands flush with that wall too.
    if (ElemCode == 3 && !left && !right && endOn) {
        if (highest <= x + kInLine && lowest < x - kInLine) left = true;
        if (lowest >= x - kInLine && highest > x + kInLine) right = true;
    }
    return {right && !left, left && !right};
}

bool MakePass::columnTouches(int floor, bool waistOnly) const {
    const double px = s.PlanElem(1, FloorNo, CurElem), py = s.PlanElem(2, FloorNo, CurElem);
    const int last = std::min<int>(s.PlanElemNext(1, floor) - 1, s.PlanElem.UBound(3));
    for (int e = 1; e <= last; ++e) {
        const int code = s.PlanElem(5, floor, e), kind = code % 100;
        if (code <= 0) continue;
        const bool counts = waistOnly
                                ? kind == 18 && !isBayWindowVariant(code)
                                : (kind >= 1 && kind <= 8 && kind != 3) || kind == 11 || kind == 18;
        if (!counts) continue;
        const double ax = s.PlanElem(1, floor, e), ay = s.PlanElem(2, floor, e);
        const double bx = s.PlanElem(3, floor, e), by = s.PlanElem(4, floor, e);
        const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
        const double t =
            length2 == 0 ? 0 : std::clamp(((px - ax) * dx + (py - ay) * dy) / length2, 0.0, 1.0);
        if (std::hypot(ax + t * dx - px, ay + t * dy - py) <= kBayTouch) return true;
    }
    return false;
}

bool MakePass::roofOverColumn() {
    for (const double x : {OpenX1 - WorkN, OpenX2 + WorkN})
        for (const double y : {ColumnDepth - ColumnHalfDepth, ColumnDepth + ColumnHalfDepth})
            if (roofOverPoint(x, y) == 0) return false;
    return true;
}

bool MakePass::onAWaistWall(double x, double depth) const {
    const int last = std::min<int>(s.PlanElemNext(1, FloorNo) - 1, s.PlanElem.UBound(3));
    for (int e = 1; e <= last; ++e) {
        const int code = s.PlanElem(5, FloorNo, e);
        if (code <= 0 || code % 100 != 18 || isBayWindowVariant(code)) continue;
        const Projected p = RituProject(s.PlanElem(1, FloorNo, e), s.PlanElem(2, FloorNo, e),
                                        s.PlanElem(3, FloorNo, e), s.PlanElem(4, FloorNo, e), 18);
        if (p.x1 == p.x2 || p.y1 != p.y2 || std::abs(p.y1 - depth) > kInLine) continue;
        if (x >= p.x1 - kInLine && x <= p.x2 + kInLine) return true;
    }
    return false;
}

// A column at the end of a run of walls in line with it across the face stands at the house's
// corner, flush with them: walls are drawn on their centre lines, so its outer edge is drawn
// there too. A column standing in a waist wall with no roof over it, such as a balcony's corner
// column, carries nothing and ends at the waist wall's top; a roof that only reaches part of it
// (a lean-to's top edge running along the balcony's side past its corner column) is no roof
// over it. Below the waist wall's top an edge lying on the waist wall's face is hidden in it and
// not drawn. A column standing free of every wall, such as a porch's, carries the beam at its
// floor's eave: a roof reaching higher over it (a gable's verge running on out over the porch) is
// not its top, and under a waist wall of the floor above (a balcony's front over the porch) it ends
// at that waist wall's foot.
void MakePass::RituColumnDraw() {
    const double left = ColumnSides.flushLeft ? OpenX1 : OpenX1 - WorkN;
    const double right = ColumnSides.flushRight ? OpenX2 : OpenX2 + WorkN;
    FaceLineKind = 101;
    const bool inAWaistWall = columnTouches(FloorNo, true);
    const double waistTop = FloorBaseZ - kWaistTopRise;
    // The foot of an edge at x: the waist wall's top where the edge lies on its face.
    auto foot = [&](double x) {
        return inAWaistWall && onAWaistWall(x, ColumnDepth) ? waistTop : WallBottomZ;
    };
    const bool freeStanding = !inAWaistWall && !columnTouches(FloorNo, false);
    double top;
    if (inAWaistWall && !roofOverColumn()) {
        top = waistTop;
        // A roof over one edge only begins beside the column across the face, such as a lean-to
        // whose top edge runs along the balcony's side: the wall under it ends on that edge,
        // which rises to the roof.
        const double leftRoof = roofOverPoint(left, ElemY1);
        const double rightRoof = roofOverPoint(right, ElemY2);
        auto edgeTop = [&](double roof, double otherRoof) {
            return roof != 0 && otherRoof == 0 && roof < waistTop ? roof : waistTop;
        };
        const double leftTop = edgeTop(leftRoof, rightRoof);
        const double rightTop = edgeTop(rightRoof, leftRoof);
        setDepths(ElemY1, ElemY1);
        if (foot(left) > leftTop) RituVLine(left, leftTop, foot(left));
        setDepths(ElemY2, ElemY2);
        if (foot(right) > rightTop) RituVLine(right, rightTop, foot(right));
    } else if (freeStanding) {
        // The floor above stands on this floor's eave; its waist walls' foot lies below it.
        const double beam = FloorNo < FloorCount && columnTouches(FloorNo + 1, true)
                                ? EaveZ + kWaistFoot
                                : double(EaveZ);
        // The column rises until it meets the underside of the roof over it, first under the
        // lowest of its corners; both its edges end there. A column standing out past the eave
        // line, with no roof over some of its corners, meets the roof at its eave, where the
        // line crosses it: it ends level with the eave line, its top drawn across it in front
        // of the fascia, and rises no higher over its corners under the roof.
        double lowest = 0;
        int roofed = 0;
        for (const double x : {left, right})
            for (const double y : {ColumnDepth - ColumnHalfDepth, ColumnDepth + ColumnHalfDepth}) {
                const double roof = roofOverPoint(x, y);
                roofed += roof != 0;
                if (roof != 0 && roof > lowest) lowest = roof;
            }
        const bool pastTheEave = roofed > 0 && roofed < 4;
        if (pastTheEave) {
            // The lowest roof over the column's section lies just inside the eave line.
            constexpr int kSteps = 12;
            for (int i = 0; i <= kSteps; ++i)
                for (int j = 0; j <= kSteps; ++j) {
                    const double x = left + (right - left) * i / kSteps;
                    const double y =
                        ColumnDepth - ColumnHalfDepth + 2.0 * ColumnHalfDepth * j / kSteps;
                    const double roof = roofOverPoint(x, y);
                    if (roof != 0 && roof > lowest) lowest = roof;
                }
        }
        top = lowest > beam ? lowest : beam;
        // A column ending at the beam with no roof on it there, such as one under a gable's
        // verge that runs on high over the porch, carries that verge: it runs on up to the foot
        // of the barge board over it, each edge to the board over it, and meets the board's
        // lower line there. Where no roof over it lies near enough to the eave to be its top,
        // it ends at the beam and its top is drawn across it.
        bool openTop =
            top == beam && beam == double(EaveZ) && (lowest == 0 || lowest < beam - kOpenTopRise);
        double leftTop = top, rightTop = top;
        if (openTop) {
            // The foot of the board over face x: the roof line there, lowered by the board's
            // depth as the roof's slope across the face there makes it plumb.
            auto boardFoot = [&](double x) {
                constexpr double kStep = 8;
                const double at = roofOverPoint(x, ColumnDepth);
                const double before = roofOverPoint(x - kStep, ColumnDepth);
                const double after = roofOverPoint(x + kStep, ColumnDepth);
                if (at == 0 || before == 0 || after == 0) return 0.0;
                const double slope = (after - before) / (2 * kStep);
                return std::min(at + kBargeBoardDepth * std::sqrt(1 + slope * slope), beam);
            };
            const double leftFoot = boardFoot(left), rightFoot = boardFoot(right);
            if (leftFoot != 0 && rightFoot != 0) {
                leftTop = leftFoot;
                rightTop = rightFoot;
                top = std::max(leftTop, rightTop);
                openTop = false;
            }
        }
        setDepths(ElemY1, ElemY1);
        RituVLine(left, leftTop, WallBottomZ);
        setDepths(ElemY2, ElemY2);
        RituVLine(right, rightTop, WallBottomZ);
        if ((pastTheEave && top == lowest) || openTop) {
            setDepths(ElemY1, ElemY2);
            RituHLine(left, top, right);
        } else if (top == beam && beam != double(EaveZ)) {
            // Under the waist walls of the floor above, the top shows where none of them lies
            // over it across the face, such as the half of a corner column standing out past
            // the balcony's side.
            std::vector<std::pair<double, double>> over;
            const double px = s.PlanElem(1, FloorNo, CurElem), py = s.PlanElem(2, FloorNo, CurElem);
            // The top floor has no floor above: nothing lies over its columns' tops.
            const int floor = FloorNo + 1;
            const int last = s.PlanElemNext.inBounds(1, floor)
                                 ? std::min<int>(s.PlanElemNext(1, floor) - 1, s.PlanElem.UBound(3))
                                 : 0;
            for (int e = 1; e <= last; ++e) {
                const int code = s.PlanElem(5, floor, e);
                if (code <= 0 || code % 100 != 18 || isBayWindowVariant(code)) continue;
                const double ax = s.PlanElem(1, floor, e), ay = s.PlanElem(2, floor, e);
                const double bx = s.PlanElem(3, floor, e), by = s.PlanElem(4, floor, e);
                const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
                const double t =
                    length2 == 0
                        ? 0
                        : std::clamp(((px - ax) * dx + (py - ay) * dy) / length2, 0.0, 1.0);
                if (std::hypot(ax + t * dx - px, ay + t * dy - py) > kBayTouch) continue;
                const Projected q = RituProject(int(ax), int(ay), int(bx), int(by), 18);
                over.push_back({double(q.x1), double(q.x2)});
            }
            std::sort(over.begin(), over.end());
            double from = left;
            setDepths(ElemY1, ElemY2);
            for (const auto& [a, b] : over) {
                if (a > from + 1) RituHLine(from, top, std::min(a, right));
                from = std::max(from, b);
                if (from >= right) break;
            }
            if (from < right - 1) RituHLine(from, top, right);
        }
    } else {
        setDepths(ElemY1, ElemY1);
        const Integer colTopZ = RituVLineToRoof(left, ElemY1, foot(left));
        setDepths(ElemY2, ElemY2);
        top = RituVLineToRoof(right, ElemY2, foot(right));
        if (top < colTopZ) top = colTopZ;
    }
    RituFacePolyAdd({left, double(ElemY1), top, right, double(ElemY2), top, right, double(ElemY2),
                     WallBottomZ, left, double(ElemY1), WallBottomZ});
    // A sized column in a wall's line carries its foundation line across its near face; one
    // standing free, such as a porch's, stands on the porch and hides the foundation line of
    // the wall behind it instead.
    if (freeStanding) return;
    RituBaseSegAdd();
}

void MakePass::RituBaseSegAdd() {
    if (FloorNo != 1 || ElemX1 == ElemX2 || BaseSegNext >= kBaseSegs) return;
    BaseSeg[size_t(BaseSegNext)] = {ElemX1, ElemY1, ElemX2, ElemY2, FloorBaseZ};
    ++BaseSegNext;
}

void MakePass::RituWaistWall() {
    if (OpenX1 == OpenX2) return;
    const Integer saveEaveZ = EaveZ;
    if (isBayWindowVariant(PlanCode)) {
        RituBaseSegAdd();
        return;
    }
    // Its foot hangs a band's depth below the floor's base, unless the walls below go on in its
    // plane up to the base; where they do along a stretch of it only (a lower roof's verge
    // ending under it), that stretch and the wall below are one plane and draw no foot.
    const std::vector<std::pair<double, double>> carried = waistWallCarried();

    const bool wholeCarried =
        carried.size() == 1 && carried.front().first == ElemX1 && carried.front().second == ElemX2;
    FloorBaseZI = Integer(wholeCarried ? FloorBaseZ : FloorBaseZ + kWaistFoot);
    auto footAt = [&](double x) {
        for (const auto& [a, b] : carried)
            if (x >= a - 1 && x <= b + 1) return double(FloorBaseZ);
        return double(FloorBaseZ + kWaistFoot);
    };
    EaveZ = FloorBaseZ - kWaistTopRise;
    FaceLineKind = 102;
    setDepths(ElemY1, ElemY2);
    RituHLine(OpenX1, EaveZ, OpenX2);
    setDepths(ElemY1, ElemY2);
    RituHLine(OpenX1, EaveZ + 20, OpenX2);
    if (!wholeCarried) {
        double from = OpenX1;
        for (const auto& [a, b] : carried) {
            if (a > from) {
                setDepths(ElemY1, ElemY2);
                RituHLine(from, FloorBaseZI, a);
            }
            from = b;
        }
        if (from < OpenX2) {
            setDepths(ElemY1, ElemY2);
            RituHLine(from, FloorBaseZI, OpenX2);
        }
    }
    // An end where a wall or waist wall goes on in line is no edge of the face.
    const EndsGoOn on = wallEndsGoOn();
    const bool firstIsLeft = RituFaceXform(float(s.PlanElem(1, FloorNo, CurElem)),
                                           float(s.PlanElem(2, FloorNo, CurElem)))[0] <= OpenX1;
    const bool startGoesOn = on.inLineStart || on.waistStart;
    const bool endGoesOn = on.inLineEnd || on.waistEnd;
    const bool leftGoesOn = firstIsLeft ? startGoesOn : endGoesOn;
    const bool rightGoesOn = firstIsLeft ? endGoesOn : startGoesOn;
    // Nor is it an edge below the top of a wall of the floor below that runs on past it in its
    // plane, such as the end wall under a lean-to beside a balcony: there the two faces are one.
    auto endFoot = [&](bool left) {
        const int first = left == firstIsLeft ? 1 : 3;
        const int px = s.PlanElem(first, FloorNo, CurElem);
        const int py = s.PlanElem(first + 1, FloorNo, CurElem);
        const std::optional<double> wallTop =
            lowerWallTopBeside(px, py, left ? OpenX1 : OpenX2, left ? ElemY1 : ElemY2);
        const double end = footAt(left ? OpenX1 : OpenX2);
        return wallTop ? std::min<double>(end, *wallTop) : end;
    };
    for (const bool left : {true, false}) {
        if (left ? leftGoesOn : rightGoesOn) continue;
        const double foot = endFoot(left);
        setDepths(left ? ElemY1 : ElemY2, left ? ElemY1 : ElemY2);
        if (foot > EaveZ) RituVLine(left ? OpenX1 : OpenX2, EaveZ, foot);
    }
    RituBaseSegAdd();
    if (FloorNo > 1)
        WaistSeg.push_back(
            {ElemX1, ElemY1, ElemX2, ElemY2, Integer(CurElem), Integer(EaveZ), Integer(EaveZ)});
    // The face hides what lies behind the waist wall down to its lower edge, which on an upper
    // floor lies under the floor's foot, over a lower roof.
    const double foot = std::max(WallBottomZ, double(FloorBaseZI));
    RituFacePolyAdd({OpenX1, double(ElemY1), EaveZ, OpenX2, double(ElemY2), EaveZ, OpenX2,
                     double(ElemY2), foot, OpenX1, double(ElemY1), foot});
    EaveZ = saveEaveZ;
}

void MakePass::RituBayFrame() {
    RituOpenHeight();
    if (ElemCode != 3) {
        if (std::abs(OpenX1 - OpenX2) < 30) return;
        const double top = HeadZ - 30, bottom = SillZ + 50;
        setDepths(ElemY1, ElemY2);
        RituHLine(OpenX1, top, OpenX2);
        setDepths(ElemY1, ElemY2);
        RituHLine(OpenX1, bottom, OpenX2);
        setDepths(ElemY2, ElemY2);
        RituVLine(OpenX1, top, bottom);
        setDepths(ElemY2, ElemY2);
        RituVLine(OpenX2, top, bottom);
        RituFacePolyAdd({OpenX1, double(ElemY1), top, OpenX2, double(ElemY2), top, OpenX2,
                         double(ElemY2), bottom, OpenX1, double(ElemY1), bottom});
    }
    setDepths(ElemY1, ElemY1);
    RituVLine(OpenX1, HeadZ - 30, SillZ + 50);
    if (ElemCode == 2 || (ElemCode >= 4 && ElemCode <= 7)) RituOpening();
}

void MakePass::RituBandDraw() {
    if (OpenX1 == OpenX2) return;
    int bandZ = Integer(WallBottomZ);
    if (FloorNo > 1) bandZ += 120;
    FaceLineKind = 101;
    const int first = SegNext;
    setDepths(ElemY1, ElemY1);
    RituHLine(OpenX1, bandZ - 100, OpenX2);
    setDepths(ElemY1, ElemY1);
    RituHLine(OpenX1, bandZ, OpenX2);
    setDepths(ElemY1, ElemY1);
    RituVLine(OpenX1, bandZ - 100, bandZ);
    setDepths(ElemY1, ElemY1);
    RituVLine(OpenX2, bandZ - 100, bandZ);
    // The band is the porch's slab, no edge of a wall.
    for (int k = first; k < SegNext; ++k) SegTbl[size_t(k)].edge = int(FaceLine::WallLine);
    RituFacePolyAdd({OpenX1, double(ElemY1), double(bandZ - 100), OpenX2, double(ElemY2),
                     double(bandZ - 100), OpenX2, double(ElemY2), double(bandZ), OpenX1,
                     double(ElemY1), double(bandZ)});
}

}  // namespace brak::elev
