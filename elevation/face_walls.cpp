// The walls of a face: per floor the plan elements seen from the face (those not behind the
// front line of a room), their drawing, the wall tops under the roof and the wall polygons;
// then the ground polygon and the base lines. Also the plan-to-face projection, the store of
// an occluding polygon, the roof over a point and the vertical lines up to it.
#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "elevation/face_pass.h"
#include "render/shapes.h"

namespace brak::elev {

namespace {

constexpr int kRoomTol = 4;
constexpr int kTopBelowRoof = 30;
constexpr int kMergeReach = 30;
constexpr double kRoofReach = 960;       // a roof farther from the eave is not the wall's top
constexpr double kEdgeRoofReach = 1200;  // … nor an edge line's
// A roof that runs into a wall at its foot or up to this far below it still meets it; the
// wall is looked at every kFootStep units along it for the roofs that meet it.
constexpr double kFootReach = 10, kFootStep = 20;
// Where a roof's outline crosses a wall's line, the roofs are looked at this far to either side.
constexpr int kStepSide = 5;
// A wall's top is split where the roof over it changes and its top there lies more than this
// off the straight line between its ends.
constexpr double kSplitTop = 2;
// How far behind a wall's line a roof sitting on the wall is looked for.
constexpr int kBehind = 20;
// The room kinds of a porch, a balcony (ベランダ) and a bay window, which stand outside the walls.
constexpr int kPorchRoom = 6, kVerandaRoom = 18, kBayRoom = 19;

}  // namespace

MakePass::Projected MakePass::RituProject(int px1, int py1, int px2, int py2, int code) const {
    if (isColumnKind(code)) {
        px2 = px1;
        py2 = py1;
    }
    std::tie(px1, py1) = faceFrame(FaceNo, px1, py1);
    std::tie(px2, py2) = faceFrame(FaceNo, px2, py2);
    if (px1 > px2) {
        std::swap(px1, px2);
        std::swap(py1, py2);
    }
    return {px1, py1, px2, py2};
}

std::array<float, 2> MakePass::RituFaceXform(float x, float y) const {
    const auto [fx, depth] = faceFrame(FaceNo, x, y);
    return {fx, depth};
}

void MakePass::RituFacePolyAdd(const std::array<double, 12>& v) {
    if (std::abs(v[0] - v[3]) < 20) return;
    if (PolyEnd > kFacePolygons) return;
    const int n = PolyEnd;
    hidden::Polygon& p = Poly[size_t(n)];
    for (int k = 1; k <= 4; ++k) {
        hidden::Vertex& x = p.v[size_t(k)];
        x.x = v[size_t(3 * (k - 1))];
        x.y = v[size_t(3 * (k - 1) + 1)];
        x.z = v[size_t(3 * (k - 1) + 2)];
    }
    const Integer nearY = std::min(v[1], v[4]);
    p.count = 4;
    p.number = n;
    p.nearY = nearY;
    PolyEnd = n + 1;
}

double MakePass::zOfHeight(double mm) const {
    return kGroundZ - vb::Divide(mm, s.ModuleMm) * 960;
}

void MakePass::RituWallPolys() {
    BaseSeg.assign(kBaseSegs + 1, BaseSegEntry{});
    BaseSegNext = 1;
    for (FloorNo = 1; FloorNo <= FloorCount; ++FloorNo) {
        const double foundation = s.PlanSetting(1);
        EaveZ = zOfHeight(foundation + s.PlanSetting(FloorNo + 1));
        FloorBaseZ =
            FloorNo == 1 ? zOfHeight(foundation) : zOfHeight(foundation + s.PlanSetting(FloorNo));
        WallBottomZ = FloorNo == 1 ? double(kGroundZ) : FloorBaseZ;
        WallSeg.assign(kWallSegs + 1, WallSegEntry{});
        DonePt.assign(kDonePts + 1, DonePoint{});
        WallSegNext = 1;
        WaistSeg.clear();
        DonePtNext = 1;
        FloorBaseZI = Integer(FloorBaseZ);

        if (FloorNo == 1) groundExtent();
        const int last = std::min<int>(s.PlanElemNext(1, FloorNo) - 1, s.PlanElem.UBound(3));
        for (int e = 1;; ++e) {
            const int code = s.PlanElem(5, FloorNo, e);
            if (code >= 1) {
                const Projected p =
                    RituProject(s.PlanElem(1, FloorNo, e), s.PlanElem(2, FloorNo, e),
                                s.PlanElem(3, FloorNo, e), s.PlanElem(4, FloorNo, e), code % 100);
                ElemX1 = p.x1, ElemY1 = p.y1, ElemX2 = p.x2, ElemY2 = p.y2;
                ElemCode = code % 100;
                if (!behindARoom(e)) {
                    const int kind = code % 100;
                    const bool bay = isBayWindowVariant(code);
                    if ((kind != 8 || bay) && kind <= 18 &&
                        (bay || (ElemX1 != ElemX2 && kind != 18)) && WallSegNext < kWallSegs) {
                        WallSeg[size_t(WallSegNext)] = {ElemX1, ElemY1, ElemX2, ElemY2, e, 0, 0};
                        ++WallSegNext;
                    }
                    RituElemPass(e);
                }
            }
            if (e >= last) break;
        }
        RituBayPass();
        RituWallTops();
        RituOpenWallTops();
        RituWallTopSteps();
        RituRoofFootLines();
    }
    RituFacePolyAdd({-10000, 10, 6150, 20000, 10, 6150, 20000, 10, 8600, -10000, 10, 8600});
    RituBaseMerge();
}

// Whether the element in ElemX1 … ElemY2 lies behind the front line of a room of its floor.
bool MakePass::behindARoom(int /*element*/) {
    const int last = std::min<int>(s.RoomElemNext(FloorNo) - 1, s.RoomElem.UBound(3));
    for (int r = 1; r <= std::max(last, 1); ++r) {
        auto f = [&](int field) { return int(s.RoomElem(field, FloorNo, r)); };
        const int kind = f(5);
        if (kind == 0 || kind == 6 || kind == 18 || std::abs(kind) > 100) continue;
        int ex1, ey1, ex2, ey2;
        if (f(8) >= 1000) {
            const Projected ab = RituProject(f(1), f(2), f(3), f(4), 0);
            const Projected c = RituProject(f(6), f(7), f(6), f(7), 0);
            ex1 = ab.x1 == ab.x2 ? int(ab.x2) : int(ab.x1);
            ey1 = ab.x1 == ab.x2 ? int(ab.y2) : int(ab.y1);
            if (c.x1 < ex1) ex1 = c.x1, ey1 = c.y1;
            ex2 = ab.x2, ey2 = ab.y2;
            if (c.x1 > ex2) ex2 = c.x1, ey2 = c.y1;
        } else {
            Projected side{};
            switch (FaceNo) {
                case 1:
                    side = RituProject(f(1), f(4), f(3), f(4), 0);
                    break;
                case 2:
                    side = RituProject(f(1), f(2), f(1), f(4), 0);
                    break;
                case 3:
                    side = RituProject(f(1), f(2), f(3), f(2), 0);
                    break;
                default:
                    side = RituProject(f(3), f(2), f(3), f(4), 0);
                    break;
            }
            ex1 = side.x1, ey1 = side.y1, ex2 = side.x2, ey2 = side.y2;
        }
        if (std::abs(ex2 - ex1) < 1) continue;
        const bool overlaps =
            ex1 < ElemX1 - kRoomTol ? ex2 > ElemX1 + kRoomTol : ex1 < ElemX2 - kRoomTol;
        if (!overlaps) continue;
        const Integer midX = (ElemX1 + ElemX2) / 2.0, midY = (ElemY1 + ElemY2) / 2.0;
        // A room with nothing built along its front before the element, such as one drawn
        // outside the walls or a rectangle running past a 45° wall, hides nothing behind it.
        if (!builtAlong(ex1, ey1, ex2, ey2, midX)) continue;
        const double frontY = ey1 + double(ey2 - ey1) / (ex2 - ex1) * (midX - ex1);
        if (std::abs(midY - frontY) <= kRoomTol) continue;
        if (midY - frontY > 0) return true;
    }
    return false;
}

bool MakePass::builtAlong(int ex1, int ey1, int ex2, int ey2, int atX) const {
    const int last = std::min<int>(s.PlanElemNext(1, FloorNo) - 1, s.PlanElem.UBound(3));
    for (int e = 1; e <= last; ++e) {
        const int code = s.PlanElem(5, FloorNo, e), kind = code % 100;
        const bool built =
            kind == 1 || kind == 2 || (kind >= 4 && kind <= 8) || kind == 11 || kind == 18;
        if (code <= 0 || !built) continue;
        const Projected p = RituProject(s.PlanElem(1, FloorNo, e), s.PlanElem(2, FloorNo, e),
                                        s.PlanElem(3, FloorNo, e), s.PlanElem(4, FloorNo, e), kind);
        const double from = std::max<double>(p.x1, ex1), to = std::min<double>(p.x2, ex2);
        if (to - from <= kRoomTol || atX < p.x1 - kRoomTol || atX > p.x2 + kRoomTol) continue;
        const double mid = (from + to) / 2;
        auto depthOn = [&](double ax, double ay, double bx, double by) {
            return ay + (by - ay) * (mid - ax) / (bx - ax);
        };
        if (std::abs(depthOn(p.x1, p.y1, p.x2, p.y2) - depthOn(ex1, ey1, ex2, ey2)) <= kRoomTol)
            return true;
    }
    return false;
}

void MakePass::RituWallTops() {
    for (int i = 1; i <= WallSegNext - 1; ++i) {
        WallSegEntry& w = WallSeg[size_t(i)];
        if (w.elem == 0) continue;
        const int code = s.PlanElem(5, FloorNo, w.elem);
        if (isBayWindowVariant(code) && !standsForTheMainWall(s, FloorNo, w.elem)) {
            w.elem = 0;
            continue;
        }
        RoofFound end1{0, -1000}, end2{0, -1000};
        RituRoofAt(w.x1, w.y1, w.x2, w.y2, true, end1, end2);
        // A roof over an end that lies lower than the eave line by more than the drop is a lower
        // roof whose eave reaches that end from beside the wall: the wall rises past it to the
        // eave line and hides what lies behind it. A roof sitting on the wall itself, its eave
        // on the wall's line, is the wall's top however low it lies.
        const bool sits = roofSitsOnTheWall(w.x1, w.y1, w.x2, w.y2);
        w.top1 = wallTop(end1, sits);
        w.top2 = wallTop(end2, sits);
    }
    // Pieces at one depth that continue each other at one height become one wall.
    auto flat = [](const WallSegEntry& w) {
        return w.y1 == w.y2 && w.elem != 0 && std::abs(w.top1 - w.top2) <= kTopBelowRoof;
    };
    for (int i = 1; i <= WallSegNext - 2; ++i) {
        WallSegEntry& a = WallSeg[size_t(i)];
        if (!flat(a)) continue;
        for (int j = 1; j <= WallSegNext - 1; ++j) {
            WallSegEntry& b = WallSeg[size_t(j)];
            if (j == i || !flat(b) || b.y1 != a.y1) continue;
            if (std::abs(a.x1 - b.x2) < kMergeReach && std::abs(a.top1 - b.top2) < kMergeReach) {
                a.x1 = b.x1;
                b.elem = 0;
            } else if (std::abs(a.x2 - b.x1) < kMergeReach &&
                       std::abs(a.top2 - b.top1) < kMergeReach) {
                a.x2 = b.x2;
                b.elem = 0;
            }
        }
    }
    for (int i = 1; i <= WallSegNext - 1; ++i) {
        const WallSegEntry& w = WallSeg[size_t(i)];
        if (w.elem == 0) continue;
        double top1 = w.top1, top2 = w.top2;
        if (top1 == 0 || top2 == 0) top1 = top2 = EaveZ;
        // The wall in pieces between the places where the roof over it changes: each piece's top
        // follows the roof over it, and does not rise through one where two meet over the wall.
        struct Corner {
            double x, y, top;
        };
        std::vector<Corner> corners{{double(w.x1), double(w.y1), top1}};
        if (w.x2 > w.x1) {
            const bool sits = roofSitsOnTheWall(w.x1, w.y1, w.x2, w.y2);
            auto depthAt = [&](double x) {
                return w.y1 + double(w.y2 - w.y1) * (x - w.x1) / (w.x2 - w.x1);
            };
            auto topAt = [&](double x) {
                RoofFound found{0, -1000}, unused;
                RituRoofAt(Integer(x), Integer(depthAt(x)), 0, 0, false, found, unused);
                return wallTop(found, sits);
            };
            for (const double x : roofOutlineCrossings(w.x1, w.y1, w.x2, w.y2)) {
                const double straight = top1 + (top2 - top1) * (x - w.x1) / (w.x2 - w.x1);
                const double before = topAt(x - kStepSide), after = topAt(x + kStepSide);
                if (std::abs(before - straight) <= kSplitTop &&
                    std::abs(after - straight) <= kSplitTop)
                    continue;
                corners.push_back({x, depthAt(x), before});
                corners.push_back({x, depthAt(x), after});
            }
        }
        corners.push_back({double(w.x2), double(w.y2), top2});
        for (size_t k = 0; k + 1 < corners.size(); k += 2) {
            const Corner &a = corners[k], &b = corners[k + 1];
            RituFacePolyAdd(
                {a.x, a.y, a.top, b.x, b.y, b.top, b.x, b.y, WallBottomZ, a.x, a.y, WallBottomZ});
        }
    }
}

double MakePass::wallTop(const RoofFound& r, bool sits) const {
    if (r.hits == 0 || std::abs(EaveZ - r.z) > kRoofReach) return EaveZ;
    if (r.z > EaveZ + kTopBelowRoof && !sits) return EaveZ;
    return r.z + kTopBelowRoof;
}

std::vector<double> MakePass::roofOutlineCrossings(int x1, int y1, int x2, int y2) const {
    std::vector<double> xs;
    for (int n = RoofPolyFrom; n <= RoofPolyTo; ++n) {
        const hidden::Polygon& p = Poly[size_t(n)];
        if (p.count == 0 || p.C == 0 || x2 < p.xMin || x1 > p.xMax || std::max(y1, y2) < p.yMin ||
            std::min(y1, y2) > p.yMax)
            continue;
        for (int k = 1; k <= p.edges(); ++k) {
            const hidden::Vertex& a = p.v[size_t(k)];
            const hidden::Vertex& b = p.v[size_t(k + 1)];
            // Where the edge a b crosses the wall's line, seen from above.
            const double dx = x2 - x1, dy = y2 - y1, ex = b.x - a.x, ey = b.y - a.y;
            const double den = dx * ey - dy * ex;
            if (std::abs(den) < 1e-9) continue;
            const double t = ((a.x - x1) * ey - (a.y - y1) * ex) / den;
            const double u = ((a.x - x1) * dy - (a.y - y1) * dx) / den;
            if (u < 0 || u > 1) continue;
            const double x = x1 + t * dx;
            if (x > x1 + kStepSide && x < x2 - kStepSide) xs.push_back(x);
        }
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end(),
                         [](double a, double b) { return std::abs(a - b) <= kStepSide; }),
             xs.end());
    return xs;
}

bool MakePass::roofSitsOnTheWall(int x1, int y1, int x2, int y2) const {
    if (x2 - x1 < 2 * kMergeReach) return false;
    const int xm = (x1 + x2) / 2, ym = (y1 + y2) / 2;
    // A wall going on up into the floor above carries no roof of its floor on its top.
    if (upperWallAlong(xm, ym)) return false;
    auto wallDepth = [&](double x) { return y1 + double(y2 - y1) * (x - x1) / (x2 - x1); };
    for (int n = RoofPolyFrom; n <= RoofPolyTo; ++n) {
        const hidden::Polygon& p = Poly[size_t(n)];
        if (p.C == 0 || !(p.xMin <= xm && xm <= p.xMax && p.yMin <= ym && ym <= p.yMax)) continue;
        if (!hidden::RituInsideRoof(p, xm, ym + kBehind)) continue;
        // Its eave: a level edge of the outline on the wall's line, past the wall's middle.
        for (int k = 1; k <= p.edges(); ++k) {
            const hidden::Vertex& a = p.v[size_t(k)];
            const hidden::Vertex& b = p.v[size_t(k + 1)];
            if (std::abs(a.z - b.z) > 1 || std::min(a.x, b.x) > xm || std::max(a.x, b.x) < xm)
                continue;
            if (std::abs(a.y - wallDepth(a.x)) > kStepSide ||
                std::abs(b.y - wallDepth(b.x)) > kStepSide)
                continue;
            if (a.z > EaveZ + kTopBelowRoof && a.z < FloorBaseZ && !roofAbove(n, xm, ym + kBehind))
                return true;
        }
    }
    return false;
}

bool MakePass::roofAbove(int n, int x, int depth) const {
    const hidden::Polygon& own = Poly[size_t(n)];
    const double ownZ = (own.D - own.A * x - own.B * depth) / own.C;
    for (int o = RoofPolyFrom; o <= RoofPolyTo; ++o) {
        const hidden::Polygon& p = Poly[size_t(o)];
        if (o == n || p.C == 0 ||
            !(p.xMin <= x && x <= p.xMax && p.yMin <= depth && depth <= p.yMax))
            continue;
        if (!hidden::RituInsideRoof(p, x, depth)) continue;
        const double z = (p.D - p.A * x - p.B * depth) / p.C;
        if (z < ownZ - kTopBelowRoof && std::abs(z - EaveZ) <= kRoofReach) return true;
    }
    return false;
}

bool MakePass::upperWallAlong(double x, double depth) const {
    if (FloorNo >= FloorCount) return false;
    const int above = FloorNo + 1;
    const int last = std::min<int>(s.PlanElemNext(1, above) - 1, s.PlanElem.UBound(3));
    for (int o = 1; o <= last; ++o) {
        const int code = s.PlanElem(5, above, o);
        if (code <= 0 || !(continuesAWall(s, above, o) || code % 100 == 18)) continue;
        const Projected p =
            RituProject(s.PlanElem(1, above, o), s.PlanElem(2, above, o), s.PlanElem(3, above, o),
                        s.PlanElem(4, above, o), code % 100);
        if (p.x1 == p.x2 || x < p.x1 - kStepSide || x > p.x2 + kStepSide) continue;
        const double d = p.y1 + double(p.y2 - p.y1) * (x - p.x1) / (p.x2 - p.x1);
        if (std::abs(d - depth) <= kStepSide) return true;
    }
    return false;
}

bool MakePass::inARoom(double x, double depth) const {
    // A plain pair, not a structured binding: the lambdas below take the point by reference.
    const std::pair<double, double> at = planOfFace(FaceNo, x, depth);
    const double px = at.first, py = at.second;
    const int last = std::min<int>(s.RoomElemNext(FloorNo) - 1, s.RoomElem.UBound(3));
    for (int r = 1; r <= last; ++r) {
        auto f = [&](int field) { return double(s.RoomElem(field, FloorNo, r)); };
        const int kind = s.RoomElem(5, FloorNo, r);
        if (kind <= 0 || kind > 100 || kind == kPorchRoom || kind == kVerandaRoom ||
            kind == kBayRoom)
            continue;
        if (s.RoomElem(8, FloorNo, r) >= 10000) {
            // The triangle of corners 1, 2 and the third, by the signs of the three sides.
            const double ax = f(1), ay = f(2), bx = f(3), by = f(4), cx = f(6), cy = f(7);
            auto side = [&](double x1, double y1, double x2, double y2) {
                return (x2 - x1) * (py - y1) - (y2 - y1) * (px - x1);
            };
            const double d1 = side(ax, ay, bx, by), d2 = side(bx, by, cx, cy),
                         d3 = side(cx, cy, ax, ay);
            if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
        } else if (std::min(f(1), f(3)) <= px && px <= std::max(f(1), f(3)) &&
                   std::min(f(2), f(4)) <= py && py <= std::max(f(2), f(4))) {
            return true;
        }
    }
    return false;
}

void MakePass::RituOpenWallTops() {
    FaceLineKind = 101;
    for (int i = 1; i <= WallSegNext - 1; ++i) {
        const WallSegEntry& w = WallSeg[size_t(i)];
        if (w.elem == 0 || w.x2 - w.x1 < kMergeReach) continue;
        auto depthAt = [&](double x) {
            return w.y1 + double(w.y2 - w.y1) * (x - w.x1) / (w.x2 - w.x1);
        };
        // Only a wall with its rooms behind it, seen from outside: the top of the wall across
        // the house lies on the front one's.
        const double xm = (w.x1 + w.x2) / 2.0;
        if (!inARoom(xm, depthAt(xm) + 2 * kBehind)) continue;
        auto open = [&](double x) {
            const double depth = depthAt(x);
            for (const double z : roofsOver(x, depth, x, depth))
                if (std::abs(z - EaveZ) <= kRoofReach) return false;
            return !upperWallAlong(x, depth);
        };
        const int steps = std::max(2, int(std::ceil((w.x2 - w.x1) / kFootStep)));
        double from = -1, to = -1;
        auto draw = [&] {
            if (from >= 0 && to - from >= kMergeReach)
                RituSegKeep(from, depthAt(from), EaveZ, to, depthAt(to), EaveZ);
            from = -1;
        };
        for (int k = 0; k <= steps; ++k) {
            const double x = w.x1 + double(w.x2 - w.x1) * k / steps;
            if (open(x)) {
                if (from < 0) from = x;
                to = x;
            } else {
                draw();
            }
        }
        draw();
    }
}

// Where the roof over a wall changes along it, such as where a lean-to's verge rising to its top
// meets the end of a lower roof beside it, the wall's top steps from the one roof to the other:
// at each place inside a run of the floor's walls where a roof face's outline crosses the
// wall's line and the roofs either side over the wall lie more than a wall top's drop apart, the
// step is an edge of the wall, drawn from the higher roof down to the lower wall top. Where no
// roof lies over one side the wall goes on up there, into the wall of the floor above.
void MakePass::RituWallTopSteps() {
    FaceLineKind = 101;
    std::vector<WallSegEntry> walls;
    for (int i = 1; i <= WallSegNext - 1; ++i)
        if (WallSeg[size_t(i)].elem != 0 && WallSeg[size_t(i)].y1 == WallSeg[size_t(i)].y2)
            walls.push_back(WallSeg[size_t(i)]);
    auto walled = [&](double x, int depth) {
        return std::any_of(walls.begin(), walls.end(), [&](const WallSegEntry& w) {
            return w.y1 == depth && w.x1 <= x && x <= w.x2;
        });
    };
    // The sloped roof over the wall's line at x that the wall's top follows (the one nearest the
    // eave line, as for the wall tops), or nothing.
    auto roofAt = [&](int x, int depth) -> std::optional<double> {
        std::optional<double> top;
        for (const double z : roofsOver(x, depth, x, depth))
            if (!top || std::abs(z - EaveZ) < std::abs(*top - EaveZ)) top = z;
        if (!top || std::abs(EaveZ - *top) > kRoofReach || *top > EaveZ + kTopBelowRoof)
            return std::nullopt;
        return top;
    };
    std::vector<std::pair<int, int>> done;  // (x, depth) of the steps drawn
    for (const WallSegEntry& w : walls) {
        const int depth = w.y1;
        for (int n = RoofPolyFrom; n <= RoofPolyTo; ++n) {
            const hidden::Polygon& p = Poly[size_t(n)];
            if (p.count == 0 || p.C == 0 || depth < p.yMin || depth > p.yMax) continue;
            if (w.x2 < p.xMin || w.x1 > p.xMax) continue;
            for (int k = 1; k <= p.edges(); ++k) {
                const hidden::Vertex& a = p.v[size_t(k)];
                const hidden::Vertex& b = p.v[size_t(k + 1)];
                if (a.y == b.y || (depth - a.y) * (depth - b.y) > 0) continue;
                const double cross = a.x + double(b.x - a.x) * (depth - a.y) / double(b.y - a.y);
                const int x = int(std::lround(cross));
                if (x < w.x1 || x > w.x2) continue;
                if (!walled(x - kStepSide, depth) || !walled(x + kStepSide, depth)) continue;
                if (std::any_of(done.begin(), done.end(), [&](const std::pair<int, int>& d) {
                        return d.second == depth && std::abs(d.first - x) <= kStepSide;
                    }))
                    continue;
                const auto left = roofAt(x - kStepSide, depth);
                const auto right = roofAt(x + kStepSide, depth);
                if (!left || !right || std::abs(*left - *right) <= kTopBelowRoof) continue;
                done.emplace_back(x, depth);
                RituSegKeep(x, depth, std::min(*left, *right), x, depth,
                            std::max(*left, *right) + kTopBelowRoof);
            }
        }
    }
}

// Where a lower roof runs into a wall of an upper floor: along each wall and waist wall of the
// floor, the stretches where a roof face lies over the wall's line below the wall's top and not
// below its foot give the line where that roof meets the wall, drawn like a wall edge. A roof
// face is planar, so over each stretch the line is straight; a stretch ends where the face's
// outline crosses the wall's line.
void MakePass::RituRoofFootLines() {
    if (FloorNo < 2) return;
    FaceLineKind = 101;
    std::vector<WallSegEntry> walls(WallSeg.begin() + 1, WallSeg.begin() + WallSegNext);
    walls.insert(walls.end(), WaistSeg.begin(), WaistSeg.end());
    for (const WallSegEntry& w : walls) {
        if (w.elem == 0 || w.x2 - w.x1 < kMergeReach) continue;
        const double length = w.x2 - w.x1;
        auto xAt = [&](double t) { return w.x1 + (w.x2 - w.x1) * t; };
        auto yAt = [&](double t) { return w.y1 + (w.y2 - w.y1) * t; };
        for (int n = 1; n <= std::min(RoofFaceCount, PolyEnd - 1); ++n) {
            const hidden::Polygon& p = Poly[size_t(n)];
            if (p.count == 0 || p.C == 0) continue;
            // A face whose extent the wall does not reach is passed over at once.
            if (w.x2 < p.xMin || w.x1 > p.xMax || std::max(w.y1, w.y2) < p.yMin ||
                std::min(w.y1, w.y2) > p.yMax)
                continue;
            auto zAt = [&](double t) { return (p.D - p.A * xAt(t) - p.B * yAt(t)) / p.C; };
            auto meets = [&](double t) {
                const int x = int(std::lround(xAt(t))), y = int(std::lround(yAt(t)));
                if (!(p.xMin <= x && x <= p.xMax && p.yMin <= y && y <= p.yMax)) return false;
                if (!hidden::RituInsideRoof(p, x, y)) return false;
                const double z = zAt(t), top = w.top1 + (w.top2 - w.top1) * t;
                return z > top + kTopBelowRoof && z <= WallBottomZ + kFootReach;
            };
            // A stretch's end, narrowed to half a unit between where the roof meets the wall
            // and where it does not.
            auto end = [&](double in, double out) {
                while (std::abs(out - in) * length > 0.5) {
                    const double mid = (in + out) / 2;
                    (meets(mid) ? in : out) = mid;
                }
                return in;
            };
            auto draw = [&](double a, double b) {
                RituSegKeep(xAt(a), yAt(a), zAt(a), xAt(b), yAt(b), zAt(b));
            };
            const int steps = std::max(2, int(std::ceil(length / kFootStep)));
            double from = -1;
            for (int k = 0; k <= steps; ++k) {
                const double t = double(k) / steps, before = double(k - 1) / steps;
                const bool in = meets(t);
                if (in && from < 0) from = k == 0 ? 0 : end(t, before);
                if (!in && from >= 0) {
                    draw(from, end(before, t));
                    from = -1;
                }
            }
            if (from >= 0) draw(from, 1);
        }
    }
}

namespace {

// Whether the face point lies farther than `margin` from every edge of the polygon's outline
// seen from above (x against depth).
bool clearOfOutline(const hidden::Polygon& p, double x, double depth, double margin) {
    for (int k = 1; k <= p.edges(); ++k) {
        const hidden::Vertex& a = p.v[size_t(k)];
        const hidden::Vertex& b = p.v[size_t(k + 1)];
        const double ex = b.x - a.x, ey = b.y - a.y, l2 = ex * ex + ey * ey;
        const double t =
            l2 > 0 ? std::clamp(((x - a.x) * ex + (depth - a.y) * ey) / l2, 0.0, 1.0) : 0;
        if (std::hypot(x - a.x - t * ex, depth - a.y - t * ey) <= margin) return false;
    }
    return true;
}

// A roof touching a corner with its outline within this is not over it.
constexpr double kTouchReach = 10;

}  // namespace

void MakePass::RituRoofAt(int x1, int y1, int x2, int y2, bool both, RoofFound& end1,
                          RoofFound& end2, bool clearOnly) {
    end1.hits = end2.hits = 0;
    for (int n = RoofPolyFrom; n <= RoofPolyTo; ++n) {
        const hidden::Polygon& p = Poly[size_t(n)];
        auto look = [&](int x, int y, RoofFound& found, double noSlopeZ) {
            if (!(p.xMin <= x && x <= p.xMax && p.yMin <= y && y <= p.yMax)) return;
            if (!hidden::RituInsideRoof(p, x, y)) return;
            if (clearOnly && !clearOfOutline(p, x, y, kTouchReach)) return;
            const double z = p.C == 0 ? noSlopeZ : (p.D - p.A * x - p.B * y) / p.C;
            ++found.hits;
            if (std::abs(found.z - EaveZ) > std::abs(z - EaveZ)) found.z = z;
        };
        look(x1, y1, end1, EaveZ);
        if (both) look(x2, y2, end2, WallBottomZ);
    }
}

double MakePass::roofOverPoint(double x, double depth, bool clearOnly) {
    RoofFound found{0, -6000}, unused;
    const Integer rx = x, ry = depth;
    RituRoofAt(rx, ry, 0, 0, false, found, unused, clearOnly);
    if (found.hits != 0 && std::abs(EaveZ - found.z) <= kEdgeRoofReach) return found.z;
    return 0;
}

bool MakePass::upperWallAt(int px, int py) const {
    if (FloorNo >= FloorCount) return false;
    const int above = FloorNo + 1;
    const int last = std::min<int>(s.PlanElemNext(1, above) - 1, s.PlanElem.UBound(3));
    for (int o = 1; o <= last; ++o) {
        const int code = s.PlanElem(5, above, o);
        if (code <= 0 || !continuesAWall(s, above, o)) continue;
        const double ax = s.PlanElem(1, above, o), ay = s.PlanElem(2, above, o);
        const double ex = s.PlanElem(3, above, o) - ax, ey = s.PlanElem(4, above, o) - ay;
        const double l2 = ex * ex + ey * ey;
        const double t = l2 > 0 ? std::clamp(((px - ax) * ex + (py - ay) * ey) / l2, 0.0, 1.0) : 0;
        if (std::hypot(px - ax - t * ex, py - ay - t * ey) < kStepSide) return true;
    }
    return false;
}

bool MakePass::placeDone(double x, double depth) const {
    for (int k = 1; k <= std::max(DonePtNext - 1, 1); ++k) {
        const DonePoint& d = DonePt[size_t(k)];
        if (d.used == 1 && d.x == x && depth >= d.y) return true;
    }
    return false;
}

double MakePass::RituVLineToRoof(double x, double depth, double foot, bool goesOnUp) {
    if (placeDone(x, depth)) return EaveZ;
    if (DonePtNext < kDonePts) {
        DonePt[size_t(DonePtNext)] = {x, depth, 1};
        ++DonePtNext;
    }
    const double roof = roofOverPoint(x, depth, goesOnUp);
    const double top = roof != 0 ? roof : double(EaveZ);
    if (foot <= top) return top;
    RituSegDepth(x, top, x, foot);
    return top;
}

}  // namespace brak::elev
