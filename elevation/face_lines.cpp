// The segment adders of the plan-derived steps (ends ordered, depths read off the element's
// line, short lines dropped), the base lines of floor 1 merged into runs, and the vertical
// end lines of walls that do not continue.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

#include "elevation/face_pass.h"

namespace brak::elev {

namespace {

constexpr float kShortLine = 10;
constexpr int kBaseMergeReach = 30;
constexpr int kBaseLineLimit = 2000;
constexpr int kEndReach = 45;
constexpr float kEndSlopeTol = 0.1f;
// How far past an upper floor's wall end the floor below is looked at for the wall going on.
constexpr double kEndBeyond = 30;
constexpr int kTopBelowEave = 30;
// A lower wall this near a waist wall in depth and across the face runs on under it; a roof
// between them is looked for every kRoofLookStep units along the waist wall.
constexpr int kInLineDepth = 4;
constexpr double kRoofLookStep = 20;

// Direction class of a plan line: 1 along y (equal x), 2 along x, 3 slanted.
int directionClass(int x1, int y1, int x2, int y2) {
    return x1 == x2 ? 1 : y1 == y2 ? 2 : 3;
}

// RituSlope: the slope of a slanted plan line, single precision.
float planSlope(int x1, int y1, int x2, int y2) {
    return static_cast<float>(y2 - y1) / static_cast<float>(x2 - x1);
}

}  // namespace

void MakePass::RituSegPut(double sx, double sz, double ex, double ez) {
    float x1 = static_cast<float>(sx), z1 = static_cast<float>(sz);
    float x2 = static_cast<float>(ex), z2 = static_cast<float>(ez);
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(z1, z2);
        std::swap(FallbackY1, FallbackY2);
    }
    if (x1 == x2 && z1 > z2) std::swap(z1, z2);
    RituSegDepth(x1, z1, x2, z2);
}

void MakePass::RituSegDepth(double sx, double sz, double ex, double ez) {
    const float x1 = static_cast<float>(sx), x2 = static_cast<float>(ex);
    float y1 = FallbackY1, y2 = FallbackY2;
    if (ElemX1 != ElemX2 && ElemY1 != ElemY2) {
        const float dy = static_cast<float>(ElemY2 - ElemY1);
        const float dx = static_cast<float>(ElemX2 - ElemX1);
        y1 = ElemY1 + (x1 - ElemX1) * dy / dx;
        y2 = ElemY1 + (x2 - ElemX1) * dy / dx;
    }
    RituSegKeep(x1, y1, static_cast<float>(sz), x2, y2, static_cast<float>(ez));
}

void MakePass::RituSegKeep(double x1, double y1, double z1, double x2, double y2, double z2) {
    if (std::abs(static_cast<float>(x2 - x1)) < kShortLine &&
        std::abs(static_cast<float>(z2 - z1)) < kShortLine)
        return;
    RituSegAppend(x1, y1, z1, x2, y2, z2);
}

void MakePass::RituSegAppend(double x1, double y1, double z1, double x2, double y2, double z2) {
    if (SegNext >= kSegments) return;
    // The vertical edges of walls and columns and the lines roofs meet walls in show an edge.
    const FaceLine edge = FaceLineKind == 101   ? FaceLine::WallEdge
                          : FaceLineKind == 10  ? FaceLine::Opening
                          : FaceLineKind == 100 ? FaceLine::Base
                          : FaceLineKind == 102 ? FaceLine::WallLine
                                                : FaceLine::Other;
    SegTbl[size_t(SegNext)] = {x1, y1, z1, x2, y2, z2, FaceLineKind, int(edge)};
    ++SegNext;
}

void MakePass::RituBaseMerge() {
    auto used = [&](int i) { return BaseSeg[size_t(i)].z != 0; };
    for (int i = 1; i <= BaseSegNext - 1; ++i) {
        if (!used(i)) continue;
        BaseSegEntry& a = BaseSeg[size_t(i)];
        const bool depthI = a.x2 - a.x1 == 0;
        const double slopeI = depthI ? 0 : double(a.y2 - a.y1) / double(a.x2 - a.x1);
        for (int j = BaseSegNext - 1; j >= 1; --j) {
            if (j == i || !used(j)) continue;
            BaseSegEntry& b = BaseSeg[size_t(j)];
            const bool depthJ = b.x1 == b.x2;
            if (depthI != depthJ) continue;
            auto meet = [](int ax, int ay, int bx, int by) {
                return std::abs(ax - bx) < kBaseMergeReach && std::abs(ay - by) < kBaseMergeReach;
            };
            int joinCase = 0;
            if (meet(a.x1, a.y1, b.x2, b.y2))
                joinCase = 1;
            else if (meet(a.x1, a.y1, b.x1, b.y1))
                joinCase = 2;
            else if (meet(a.x2, a.y2, b.x1, b.y1))
                joinCase = 3;
            else if (meet(a.x2, a.y2, b.x2, b.y2))
                joinCase = 4;
            if (joinCase == 0) continue;
            if (!depthI && double(b.y2 - b.y1) / double(b.x2 - b.x1) != slopeI) continue;
            switch (joinCase) {
                case 1:
                    a.x1 = b.x1, a.y1 = b.y1;
                    break;
                case 2:
                    a.x1 = b.x2, a.y1 = b.y2;
                    break;
                case 3:
                    a.x2 = b.x2, a.y2 = b.y2;
                    break;
                default:
                    a.x2 = b.x1, a.y2 = b.y1;
                    break;
            }
            b.z = 0;
        }
    }
    FaceLineKind = 100;
    for (int i = 1; i <= BaseSegNext - 1; ++i) {
        BaseSegEntry& a = BaseSeg[size_t(i)];
        if (a.z == 0) continue;
        if (a.x1 > a.x2) {
            std::swap(a.x1, a.x2);
            std::swap(a.y1, a.y2);
        }
        if (SegNext < kBaseLineLimit) RituSegAppend(a.x1, a.y1, a.z, a.x2, a.y2, a.z);
    }
}

MakePass::EndsGoOn MakePass::wallEndsGoOn() const {
    const int x1 = s.PlanElem(1, FloorNo, CurElem), y1 = s.PlanElem(2, FloorNo, CurElem);
    const int x2 = s.PlanElem(3, FloorNo, CurElem), y2 = s.PlanElem(4, FloorNo, CurElem);
    const int dir = directionClass(x1, y1, x2, y2);
    const float slope = dir == 3 ? planSlope(x1, y1, x2, y2) : 0;
    EndsGoOn on;
    bool startMark = true, endMark = true;
    // A touching element continues the wall when it runs the same way.
    auto mark = [&](int ox1, int oy1, int ox2, int oy2) {
        const int other = directionClass(ox1, oy1, ox2, oy2);
        if (dir != 3) return other != dir;
        if (other != 3) return true;
        return std::abs(slope - planSlope(ox1, oy1, ox2, oy2)) >= kEndSlopeTol;
    };
    auto touch = [](int ax, int ay, int bx, int by) {
        return std::abs(ax - bx) < kEndReach && std::abs(ay - by) < kEndReach;
    };
    const int last = std::min<int>(s.PlanElemNext(1, FloorNo) - 1, s.PlanElem.UBound(3));
    for (int o = 1; o <= last; ++o) {
        const int code = s.PlanElem(5, FloorNo, o);
        if (o == CurElem || code == 0) continue;
        const bool waist = code % 100 == 18 && !isBayWindowVariant(code);
        if (!continuesAWall(s, FloorNo, o) && !waist) continue;
        const int ox1 = s.PlanElem(1, FloorNo, o), oy1 = s.PlanElem(2, FloorNo, o);
        const int ox2 = s.PlanElem(3, FloorNo, o), oy2 = s.PlanElem(4, FloorNo, o);
        // A copy of the element lying on it continues nothing.
        if ((ox1 == x1 && oy1 == y1 && ox2 == x2 && oy2 == y2) ||
            (ox1 == x2 && oy1 == y2 && ox2 == x1 && oy2 == y1))
            continue;
        const bool atStart = touch(x1, y1, ox2, oy2) || touch(x1, y1, ox1, oy1);
        const bool atEnd = !atStart && (touch(x2, y2, ox1, oy1) || touch(x2, y2, ox2, oy2));
        if (waist) {
            const bool inLine = !mark(ox1, oy1, ox2, oy2);
            on.waistStart = on.waistStart || (atStart && inLine);
            on.waistEnd = on.waistEnd || (atEnd && inLine);
        } else if (atStart) {
            startMark = mark(ox1, oy1, ox2, oy2);
            on.inLineStart = on.inLineStart || !startMark;
        } else if (atEnd) {
            endMark = mark(ox1, oy1, ox2, oy2);
            on.inLineEnd = on.inLineEnd || !endMark;
        }
    }
    on.start = !startMark;
    on.end = !endMark;
    return on;
}

void MakePass::RituWallEnds() {
    if (ElemCode == 19) return;
    if (ElemCode == 18 && !isBayWindowVariant(PlanCode)) return;
    const int x1 = s.PlanElem(1, FloorNo, CurElem), y1 = s.PlanElem(2, FloorNo, CurElem);
    const int x2 = s.PlanElem(3, FloorNo, CurElem), y2 = s.PlanElem(4, FloorNo, CurElem);
    const EndsGoOn on = wallEndsGoOn();
    if (!on.start && !insideAnOpening(x1, y1)) RituEndLine(x1, y1, on.waistStart);
    if (!on.end && !insideAnOpening(x2, y2)) RituEndLine(x2, y2, on.waistEnd);
}

// Whether the plan point lies inside another opening of the floor, between its ends on its
// line: an opening laid partly over another one ends inside it, where the wall does not end.
bool MakePass::insideAnOpening(int px, int py) const {
    const int last = std::min<int>(s.PlanElemNext(1, FloorNo) - 1, s.PlanElem.UBound(3));
    for (int o = 1; o <= last; ++o) {
        const int code = s.PlanElem(5, FloorNo, o), kind = code % 100;
        if (o == CurElem || code <= 0 || isBayWindowVariant(code)) continue;
        if (!(kind == 2 || (kind >= 4 && kind <= 7) || kind == 11)) continue;
        const double ax = s.PlanElem(1, FloorNo, o), ay = s.PlanElem(2, FloorNo, o);
        const double dx = s.PlanElem(3, FloorNo, o) - ax, dy = s.PlanElem(4, FloorNo, o) - ay;
        const double length2 = dx * dx + dy * dy;
        if (length2 == 0) continue;
        const double t = ((px - ax) * dx + (py - ay) * dy) / length2;
        const double off = std::abs((px - ax) * dy - (py - ay) * dx) / std::sqrt(length2);
        const double margin = kEndReach / std::sqrt(length2);
        if (off < kEndReach && t > margin && t < 1 - margin) return true;
    }
    return false;
}

void MakePass::RituEndLine(int px, int py, bool waistGoesOn) {
    // Not a structured binding: the lambda below captures them, which clang 14 refuses.
    const std::array<float, 2> xd = RituFaceXform(static_cast<float>(px), static_cast<float>(py));
    const float x = xd[0], depth = xd[1];
    setDepths(depth, depth);
    FaceLineKind = 101;
    // Where a waist wall of the floor above goes on past the end in the wall's plane, the two
    // are one face down to the waist wall's foot, under the eave: the end is an edge below it.
    const bool underAParapet = upperWaistWallPastEnd(px, py);
    const bool goesOnUp = upperWallAt(px, py);
    auto endLine = [&](double foot) {
        const double top = EaveZ + kWaistFoot;
        if (!underAParapet) {
            RituVLineToRoof(x, depth, foot, goesOnUp);
        } else if (foot > top) {
            setDepths(depth, depth);
            RituVLine(x, top, foot);
        }
    };
    const bool inner = FloorNo == 1 && x > GroundXMin + kEndReach && x < GroundXMax - kEndReach;
    if (!inner || waistGoesOn) {
        double foot = endLineFoot(px, py, x, depth);
        if (waistGoesOn) foot = std::min(foot, double(FloorBaseZ - kWaistTopRise));
        endLine(foot);
        return;
    }
    // A corner of the ground floor inside the face's ends (a wing's, or where a wall turns
    // back) ends on the foundation's top as the outer corners do; below it the foundation's
    // corner stands inside the wall whose end it is.
    const bool first = !placeDone(x, depth);
    endLine(FloorBaseZ);
    if (!first) return;
    const int last = std::min<int>(s.PlanElemNext(1, 1) - 1, s.PlanElem.UBound(3));
    // A corner with a nearer wall end standing before it at the same place (the back corner of
    // a wall seen end-on) is hidden: the foundation's corner is the front one's, whichever of
    // the two comes first.
    for (int e = 1; e <= last; ++e) {
        if (s.PlanElem(5, 1, e) <= 0 || !continuesAWall(s, 1, e)) continue;
        for (int end = 0; end < 2; ++end) {
            const auto p = RituFaceXform(static_cast<float>(s.PlanElem(1 + 2 * end, 1, e)),
                                         static_cast<float>(s.PlanElem(2 + 2 * end, 1, e)));
            if (std::abs(p[0] - x) < kEndReach && p[1] < depth - kEndReach) return;
        }
    }
    const bool atStart =
        px == s.PlanElem(1, FloorNo, CurElem) && py == s.PlanElem(2, FloorNo, CurElem);
    const int ox = s.PlanElem(atStart ? 3 : 1, FloorNo, CurElem);
    const int oy = s.PlanElem(atStart ? 4 : 2, FloorNo, CurElem);
    const double otherX = RituFaceXform(static_cast<float>(ox), static_cast<float>(oy))[0];
    // The foundation's corner lies towards the wall's other end where the wall turning there
    // runs away from the face (a corner standing out), and away from it where that wall comes
    // towards the face (a corner turning back in).
    int towards = otherX > x ? 1 : -1;
    for (int e = 1; e <= last; ++e) {
        const int code = s.PlanElem(5, 1, e);
        if (e == CurElem || code <= 0 || !continuesAWall(s, 1, e)) continue;
        const int ax = s.PlanElem(1, 1, e), ay = s.PlanElem(2, 1, e);
        const int bx = s.PlanElem(3, 1, e), by = s.PlanElem(4, 1, e);
        const bool fromA = std::abs(ax - px) < kEndReach && std::abs(ay - py) < kEndReach;
        const bool fromB = std::abs(bx - px) < kEndReach && std::abs(by - py) < kEndReach;
        if (!fromA && !fromB) continue;
        const auto far =
            RituFaceXform(static_cast<float>(fromA ? bx : ax), static_cast<float>(fromA ? by : ay));
        if (std::abs(far[0] - x) > kEndReach) continue;  // not turning across the face
        if (far[1] < depth) towards = -towards;
        break;
    }
    const double foot = x + towards * kBaseInset;
    setDepths(depth, depth);
    RituSegDepth(foot, FloorBaseZ, foot, WallBottomZ);
}

void MakePass::groundExtent() {
    bool first = true;
    const int last = std::min<int>(s.PlanElemNext(1, 1) - 1, s.PlanElem.UBound(3));
    for (int e = 1; e <= last; ++e) {
        const int code = s.PlanElem(5, 1, e), kind = code % 100;
        if (code <= 0 || kind == 8 || kind > 18 || isBayWindowVariant(code)) continue;
        const Projected p = RituProject(s.PlanElem(1, 1, e), s.PlanElem(2, 1, e),
                                        s.PlanElem(3, 1, e), s.PlanElem(4, 1, e), kind);
        if (first) GroundXMin = p.x1, GroundXMax = p.x2, first = false;
        GroundXMin = std::min<double>(GroundXMin, p.x1);
        GroundXMax = std::max<double>(GroundXMax, p.x2);
    }
}

// The plan point a little past the end (px, py) of the element being drawn, on its line, when a
// wall of the floor below runs on there in the element's line and so in its plane.
std::optional<std::array<double, 2>> MakePass::lowerWallPastEnd(int px, int py) const {
    if (FloorNo < 2) return std::nullopt;
    const int x1 = s.PlanElem(1, FloorNo, CurElem), y1 = s.PlanElem(2, FloorNo, CurElem);
    const int x2 = s.PlanElem(3, FloorNo, CurElem), y2 = s.PlanElem(4, FloorNo, CurElem);
    const bool atStart = px == x1 && py == y1;
    const double dx = px - (atStart ? x2 : x1), dy = py - (atStart ? y2 : y1);
    const double length = std::hypot(dx, dy);
    if (length < 1) return std::nullopt;
    const double qx = px + dx / length * kEndBeyond, qy = py + dy / length * kEndBeyond;
    const int below = FloorNo - 1;
    const int last = std::min<int>(s.PlanElemNext(1, below) - 1, s.PlanElem.UBound(3));
    for (int o = 1; o <= last; ++o) {
        if (!continuesAWall(s, below, o)) continue;
        const double ox1 = s.PlanElem(1, below, o), oy1 = s.PlanElem(2, below, o);
        const double ox2 = s.PlanElem(3, below, o), oy2 = s.PlanElem(4, below, o);
        // Both its ends on the element's line, and the point past the end between them.
        auto offLine = [&](double ax, double ay) {
            return std::abs((ax - px) * dy - (ay - py) * dx) / length;
        };
        if (offLine(ox1, oy1) >= kEndReach || offLine(ox2, oy2) >= kEndReach) continue;
        const double along = (qx - ox1) * (ox2 - ox1) + (qy - oy1) * (oy2 - oy1);
        if (along > 0 && along < (ox2 - ox1) * (ox2 - ox1) + (oy2 - oy1) * (oy2 - oy1))
            return std::array<double, 2>{qx, qy};
    }
    return std::nullopt;
}

bool MakePass::upperWaistWallPastEnd(int px, int py) const {
    if (FloorNo >= FloorCount) return false;
    const int x1 = s.PlanElem(1, FloorNo, CurElem), y1 = s.PlanElem(2, FloorNo, CurElem);
    const int x2 = s.PlanElem(3, FloorNo, CurElem), y2 = s.PlanElem(4, FloorNo, CurElem);
    const bool atStart = px == x1 && py == y1;
    const double dx = px - (atStart ? x2 : x1), dy = py - (atStart ? y2 : y1);
    const double length = std::hypot(dx, dy);
    if (length < 1) return false;
    const double qx = px + dx / length * kEndBeyond, qy = py + dy / length * kEndBeyond;
    const int above = FloorNo + 1;
    const int last = std::min<int>(s.PlanElemNext(1, above) - 1, s.PlanElem.UBound(3));
    for (int o = 1; o <= last; ++o) {
        const int code = s.PlanElem(5, above, o);
        if (code <= 0 || code % 100 != 18 || isBayWindowVariant(code)) continue;
        const double ox1 = s.PlanElem(1, above, o), oy1 = s.PlanElem(2, above, o);
        const double ox2 = s.PlanElem(3, above, o), oy2 = s.PlanElem(4, above, o);
        auto offLine = [&](double ax, double ay) {
            return std::abs((ax - px) * dy - (ay - py) * dx) / length;
        };
        if (offLine(ox1, oy1) >= kEndReach || offLine(ox2, oy2) >= kEndReach) continue;
        const double along = (qx - ox1) * (ox2 - ox1) + (qy - oy1) * (oy2 - oy1);
        if (along > 0 && along < (ox2 - ox1) * (ox2 - ox1) + (oy2 - oy1) * (oy2 - oy1)) return true;
    }
    return false;
}

// The heights at face x and depth of the sloped roof faces that lie over the face point (fx, fy).
std::vector<double> MakePass::roofsOver(double fx, double fy, double x, double depth) const {
    std::vector<double> heights;
    const Integer rx = fx, ry = fy;
    for (int n = RoofPolyFrom; n <= RoofPolyTo; ++n) {
        const hidden::Polygon& p = Poly[size_t(n)];
        if (p.C == 0 || !(p.xMin <= rx && rx <= p.xMax && p.yMin <= ry && ry <= p.yMax)) continue;
        if (!hidden::RituInsideRoof(p, rx, ry)) continue;
        heights.push_back((p.D - p.A * x - p.B * depth) / p.C);
    }
    return heights;
}

// Below an upper floor's wall end, a wall of the floor below that runs on in the wall's line
// lies in the wall's plane: the end is no edge where that lower wall stands, up to the roof
// over it (or its eave line, the upper floor's base).
double MakePass::endLineFoot(int px, int py, double x, double depth) {
    const auto past = lowerWallPastEnd(px, py);
    if (!past) return WallBottomZ;
    const auto [fx, fy] = RituFaceXform(float((*past)[0]), float((*past)[1]));
    double foot = WallBottomZ;
    for (const double z : roofsOver(fx, fy, x, depth))
        if (z > EaveZ + kTopBelowEave && z < foot) foot = z;
    return foot;
}

// Beside the end (px, py) of an upper floor's waist wall, a wall of the floor below that runs on
// in its line stands in its plane up to the lowest roof over it there, else up to the floor's
// base: the top of that wall at the end's face x and depth, or nothing where no wall runs on.
std::optional<double> MakePass::lowerWallTopBeside(int px, int py, double x, double depth) {
    const auto past = lowerWallPastEnd(px, py);
    if (!past) return std::nullopt;
    const auto [fx, fy] = RituFaceXform(float((*past)[0]), float((*past)[1]));
    const std::vector<double> roofs = roofsOver(fx, fy, x, depth);
    if (roofs.empty()) return FloorBaseZ;
    return *std::max_element(roofs.begin(), roofs.end());
}

// Under an upper floor's waist wall, the walls of the floor below that run along it in its
// plane, with no roof between them and it, carry it on down: there its foot is the floor's base,
// where the lower wall goes on, and not a band's depth below it. The stretches of the waist wall
// across the face (ElemX1 … ElemX2) so carried, in order.
std::vector<std::pair<double, double>> MakePass::waistWallCarried() {
    std::vector<std::pair<double, double>> carried;
    if (FloorNo < 2 || ElemY1 != ElemY2 || ElemX1 == ElemX2) return carried;
    const int below = FloorNo - 1;
    std::vector<std::pair<int, int>> under;
    const int last = std::min<int>(s.PlanElemNext(1, below) - 1, s.PlanElem.UBound(3));
    for (int o = 1; o <= last; ++o) {
        const int code = s.PlanElem(5, below, o);
        if (code <= 0 || !continuesAWall(s, below, o)) continue;
        const Projected p =
            RituProject(s.PlanElem(1, below, o), s.PlanElem(2, below, o), s.PlanElem(3, below, o),
                        s.PlanElem(4, below, o), code % 100);
        if (p.x1 != p.x2 && p.y1 == p.y2 && std::abs(p.y1 - ElemY1) <= kInLineDepth)
            under.emplace_back(p.x1, p.x2);
    }
    std::sort(under.begin(), under.end());
    // The lower walls merged into runs.
    std::vector<std::pair<double, double>> runs;
    for (const auto& [from, to] : under) {
        if (!runs.empty() && from <= runs.back().second + kInLineDepth)
            runs.back().second = std::max<double>(runs.back().second, to);
        else
            runs.emplace_back(from, to);
    }
    // A lower roof running into the waist wall lies between them.
    const double top = FloorBaseZ - kWaistTopRise, hang = FloorBaseZ + kWaistFoot;
    auto roofBetween = [&](double x) {
        for (const double z : roofsOver(x, ElemY1, x, ElemY1))
            if (z > top + kTopBelowEave && z <= hang + kTopBelowEave) return true;
        return false;
    };
    for (const auto& [from, to] : runs) {
        const double a = std::max<double>(from, ElemX1), b = std::min<double>(to, ElemX2);
        if (b - a <= kInLineDepth) continue;
        // Walked in steps; a stretch ends where a roof between begins, found to a unit between
        // the steps on either side of it.
        auto edge = [&](double roofed, double free) {
            while (std::abs(free - roofed) > 1) {
                const double mid = (roofed + free) / 2;
                (roofBetween(mid) ? roofed : free) = mid;
            }
            return free;
        };
        double start = 0, end = 0, last = a;
        bool open = false, lastRoofed = false;
        auto close = [&] {
            if (open && end - start > kInLineDepth) carried.emplace_back(start, end);
            open = false;
        };
        // The samples: every kRoofLookStep from the stretch's start; a stretch free at its
        // last sample runs on to the end.
        for (double x = a; x <= b; x += kRoofLookStep) {
            const bool roofed = roofBetween(x);
            if (roofed) {
                if (open) end = edge(x, last);
                close();
            } else {
                if (!open) start = x > a && lastRoofed ? edge(last, x) : x;
                open = true;
                end = x + kRoofLookStep > b ? b : x;
            }
            last = x;
            lastRoofed = roofed;
        }
        close();
    }
    // Stretches that reach the waist wall's ends within the tolerance take them in.
    for (auto& [a, b] : carried) {
        if (a <= ElemX1 + kInLineDepth) a = ElemX1;
        if (b >= ElemX2 - kInLineDepth) b = ElemX2;
    }
    return carried;
}

bool MakePass::waistWallOnALowerWall() {
    const std::vector<std::pair<double, double>> carried = waistWallCarried();
    return carried.size() == 1 && carried.front().first == ElemX1 &&
           carried.front().second == ElemX2;
}

}  // namespace brak::elev
