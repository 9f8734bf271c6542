// The roof faces traced as closed outlines from the roof lines that carry their number, and
// the elevation line list: every roof line once with its details, then the tile lines.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "core/roof_lines.h"
#include "core/wall_openings.h"
#include "elevation/face_pass.h"
#include "elevation/new_pass.h"

namespace brak::elev {

namespace {

constexpr int kChainReach = 30;     // a line's end this near the tip continues the outline
constexpr int kSameLine = 40;       // both ends this near make a line a duplicate
constexpr int kWallReach = 4;       // a hip's end this near a wall line's end meets the wall
constexpr double kOnWallLine = 10;  // a plan wall this near a roof line lies along it
// A roof's top edge runs on past the walls it is flashed against by at most this much: the
// overhang past the house's end wall, a module at most.
constexpr double kOverhangReach = 960;

bool near3(int ax, int ay, int az, int bx, int by, int bz, int reach) {
    return std::abs(ax - bx) < reach && std::abs(ay - by) < reach && std::abs(az - bz) < reach;
}

}  // namespace

void NewPass::RituFaceLineTake(int j) {
    TipX = s.YaneLine(1, 1, j);
    TipY = s.YaneLine(1, 2, j);
    TipZ = s.YaneLine(1, 3, j);
    BackX = s.YaneLine(1, 4, j);
    BackY = s.YaneLine(1, 5, j);
    BackZ = s.YaneLine(1, 6, j);
    LineFace[static_cast<size_t>(j)] = s.YaneLine(1, 7, j) / 100;
    s.YaneLine(1, 7, j) = s.YaneLine(1, 7, j) % 100;
    LineKind[static_cast<size_t>(j)] = s.YaneLine(1, 7, j);
}

void NewPass::RituRoofFaces() {
    VbArray<Integer>& poly = s.KigoElem;
    VbArray<Integer>& info = s.KigoElemNext;
    const int lines = s.YaneCount(1, 1, 1) - 1;
    for (int g = 1;; ++g) {
        int first = 0;
        for (int i = 1;; ++i) {
            if (s.YaneLine(1, 7, i) / 100 == g) {
                first = i;
                break;
            }
            if (i >= lines) break;
        }
        if (first != 0 && g <= kPolygons) {
            // Vertex 1 is the first line's end, vertex 2 its start, which is the tip.
            RituFaceLineTake(first);
            const int startX = BackX, startY = BackY, startZ = BackZ;
            auto store = [&](int k, int x, int y, int z) {
                poly(1, g, k) = x;
                poly(2, g, k) = y;
                poly(3, g, k) = z;
            };
            store(1, startX, startY, startZ);
            store(2, TipX, TipY, TipZ);
            int next = 3;
            for (;;) {
                bool taken = false;
                for (int j = 1; j <= lines && !taken; ++j) {
                    if (s.YaneLine(1, 7, j) / 100 != g) continue;
                    const int tx = TipX, ty = TipY, tz = TipZ;
                    if (near3(s.YaneLine(1, 4, j), s.YaneLine(1, 5, j), s.YaneLine(1, 6, j), tx, ty,
                              tz, kChainReach)) {
                        RituFaceLineTake(j);
                        taken = true;
                    } else if (near3(s.YaneLine(1, 1, j), s.YaneLine(1, 2, j), s.YaneLine(1, 3, j),
                                     tx, ty, tz, kChainReach)) {
                        RituFaceLineTake(j);
                        std::swap(TipX, BackX);
                        std::swap(TipY, BackY);
                        std::swap(TipZ, BackZ);
                        taken = true;
                    }
                }
                if (next > kPolygonVertices) next = kPolygonVertices;
                if (!taken || (TipX == startX && TipY == startY && TipZ == startZ)) break;
                store(next, TipX, TipY, TipZ);
                ++next;
            }
            info(2, g) = next - 1;
            info(1, g) = g;
        }
        if (g >= s.YaneCount(1, 1, 3) - 1) break;
    }
    PolyNext = s.YaneCount(1, 1, 3);
}

void NewPass::RituRidgeWallEnds() {
    const int lines = s.YaneCount(1, 1, 1) - 1;
    RidgeWallEnd.assign(size_t(std::max(lines, 0) + 1), {false, false});
    auto end = [&](int j, int first) {
        return RoofPoint{s.YaneLine(1, first, j), s.YaneLine(1, first + 1, j),
                         s.YaneLine(1, first + 2, j)};
    };
    for (int j = 1; j <= lines; ++j) {
        // A hip whose end lies on an end of a line where the roof meets a wall rises into
        // the wall there.
        if (s.YaneLine(1, 7, j) % 100 == 4) {
            for (int m = 1; m <= lines; ++m) {
                if (m == j || s.YaneLine(1, 7, m) % 100 != 6) continue;
                for (int e = 0; e < 2; ++e) {
                    const RoofPoint p = end(j, e == 0 ? 1 : 4);
                    for (int first : {1, 4}) {
                        const RoofPoint w = end(m, first);
                        if (near3(p.x, p.y, p.z, w.x, w.y, w.z, kWallReach))
                            RidgeWallEnd[size_t(j)][size_t(e)] = true;
                    }
                }
            }
            continue;
        }
        if (s.YaneLine(1, 7, j) % 100 != 3) continue;
        const RoofPoint p = end(j, 1), q = end(j, 4);
        const double length = std::hypot(q.x - p.x, q.y - p.y);
        if (p.z != q.z || length == 0) continue;
        for (int m = 1; m <= lines; ++m) {
            if (m == j || s.YaneLine(1, 7, m) % 100 != 6) continue;
            RoofPoint far;
            if (roofLineGoesOn(p, p.x - q.x, p.y - q.y, length, end(m, 1), end(m, 4), far))
                RidgeWallEnd[size_t(j)][0] = true;
            if (roofLineGoesOn(q, q.x - p.x, q.y - p.y, length, end(m, 1), end(m, 4), far))
                RidgeWallEnd[size_t(j)][1] = true;
        }
    }
}

std::optional<std::pair<double, double>> NewPass::upperWallRun(int line) const {
    auto f = [&](int field) { return double(s.YaneLine(1, field, line)); };
    const double ax = f(1), ay = f(2), bx = f(4), by = f(5);
    const double ex = bx - ax, ey = by - ay, length = std::hypot(ex, ey);
    if (length < kSameLine) return std::nullopt;
    // The line's height in mm above the ground (its height code read back).
    const double module = s.PlanSetting(10);
    const double height = module / 960 * (6150 - f(3));
    // The floors' levels are stored from floor 1's base: floor n stands on level n and reaches
    // up to level n + 1, all above the foundation.
    const double foundation = s.PlanSetting(1);
    for (int floor = 2; floor <= FloorCount; ++floor) {
        const double base = foundation + s.PlanSetting(floor);
        const double top = foundation + s.PlanSetting(floor + 1);
        // A waist wall reaches up to its top only: a roof's top edge standing higher runs free
        // over it, as over a balcony's front, and keeps its ridge tiles.
        const double waistTop = base + module / 960 * (kWaistTopRise + kOnWallLine);
        // Only a floor whose walls the line reaches: from a module under its base (a waist
        // wall's foot hangs below it) up to its top.
        if (height >= base - module && height <= top) {
            std::vector<std::pair<double, double>> covered;
            const int last = std::min<int>(s.PlanElemNext(1, floor) - 1, s.PlanElem.UBound(3));
            for (int e = 1; e <= last; ++e) {
                const int code = s.PlanElem(5, floor, e);
                if (code <= 0 || isBayWindowVariant(code) ||
                    !(isFullWall(code) || takesWallPlace(code)) ||
                    (code % 100 == 18 && height > waistTop))
                    continue;
                // Both ends on the line's own line, within a unit.
                auto across = [&](double x, double y) {
                    return std::abs((x - ax) * ey - (y - ay) * ex) / length;
                };
                const double px = s.PlanElem(1, floor, e), py = s.PlanElem(2, floor, e);
                const double qx = s.PlanElem(3, floor, e), qy = s.PlanElem(4, floor, e);
                if (across(px, py) > kOnWallLine || across(qx, qy) > kOnWallLine) continue;
                auto along = [&](double x, double y) {
                    return ((x - ax) * ex + (y - ay) * ey) / length;
                };
                const double t0 = std::max(0.0, std::min(along(px, py), along(qx, qy)));
                const double t1 = std::min(length, std::max(along(px, py), along(qx, qy)));
                if (t1 > t0) covered.emplace_back(t0, t1);
            }
            // One run of walls along it, the line running on past its ends only by as much as
            // the roof's overhang past the house's end walls.
            std::sort(covered.begin(), covered.end());
            double from = covered.empty() ? length : covered.front().first, to = from;
            for (const auto& [a, b] : covered)
                if (a <= to + kOnWallLine) to = std::max(to, b);
            if (from <= kOverhangReach && to >= length - kOverhangReach && to - from >= length / 2)
                return std::pair{from, to};
        }
    }
    return std::nullopt;
}

void NewPass::RituRidgesAgainstWalls() {
    const int lines = s.YaneCount(1, 1, 1) - 1;
    auto f = [&](int field, int i) { return int(s.YaneLine(1, field, i)); };
    auto sameEnd = [&](int j, int jFirst, int m, int mFirst) {
        return near3(f(jFirst, j), f(jFirst + 1, j), f(jFirst + 2, j), f(mFirst, m),
                     f(mFirst + 1, m), f(mFirst + 2, m), kSameLine);
    };
    for (int j = 1; j <= lines; ++j) {
        if (f(7, j) % 100 != 3 || f(3, j) != f(6, j)) continue;
        // A ridge between two faces is stored once for each: not a lean-to's top.
        bool twin = false;
        for (int m = 1; m <= lines && !twin; ++m)
            twin = m != j && f(7, m) != 0 &&
                   ((sameEnd(j, 1, m, 1) && sameEnd(j, 4, m, 4)) ||
                    (sameEnd(j, 1, m, 4) && sameEnd(j, 4, m, 1)));
        if (twin) continue;
        const std::optional<std::pair<double, double>> run = upperWallRun(j);
        if (!run) continue;
        // The stretch along the walls is flashed against them; the pieces past their ends,
        // over the overhang, stay the ridge they were, each a line of its own.
        const double ax = f(1, j), ay = f(2, j), bx = f(4, j), by = f(5, j);
        const double length = std::hypot(bx - ax, by - ay);
        auto at = [&](double t, int first) {
            return t <= 0        ? f(first, j)
                   : t >= length ? f(first + 3, j)
                                 : int(std::lround(f(first, j) +
                                                   (f(first + 3, j) - f(first, j)) * t / length));
        };
        // A piece shorter than the walls' reach is taken into the flashed stretch.
        const double from = run->first > kOnWallLine ? run->first : 0;
        const double to = run->second < length - kOnWallLine ? run->second : length;
        std::vector<std::array<double, 2>> pieces;
        if (from > 0) pieces.push_back({0, from});
        if (to < length) pieces.push_back({to, length});
        const int next = s.YaneCount(1, 1, 1);
        if (next + int(pieces.size()) - 1 > std::min<int>(s.YaneLine.UBound(3), kRoofLineFaces))
            continue;
        const int z = f(3, j), group = f(7, j) / 100, field8 = f(8, j), field9 = f(9, j);
        auto store = [&](int e, double t0, double t1, int kind) {
            const int values[9] = {at(t0, 1), at(t0, 2),          z,      at(t1, 1), at(t1, 2),
                                   z,         group * 100 + kind, field8, field9};
            for (int fl = 1; fl <= 9; ++fl) s.YaneLine(1, fl, e) = values[fl - 1];
        };
        for (size_t k = 0; k < pieces.size(); ++k)
            store(next + int(k), pieces[k][0], pieces[k][1], 3);
        s.YaneCount(1, 1, 1) = next + int(pieces.size());
        store(j, from, to, 6);
    }
}

void NewPass::RituRoofLines() {
    WkNext = 1;
    RituCoplanarSpans();
    RituRidgeWallEnds();
    const int lines = s.YaneCount(1, 1, 1) - 1;
    for (RowI = 1; RowI <= lines; ++RowI) {
        if (s.YaneLine(1, 7, RowI) == 0 || LineFace[static_cast<size_t>(RowI)] < 1) continue;
        auto f = [&](int field, int i) { return int(s.YaneLine(1, field, i)); };
        for (RowJ = 1; RowJ <= lines; ++RowJ) {
            if (RowJ == RowI || s.YaneLine(1, 7, RowJ) == 0) continue;
            if (near3(f(1, RowI), f(2, RowI), f(3, RowI), f(1, RowJ), f(2, RowJ), f(3, RowJ),
                      kSameLine) &&
                near3(f(4, RowI), f(5, RowI), f(6, RowI), f(4, RowJ), f(5, RowJ), f(6, RowJ),
                      kSameLine))
                s.YaneLine(1, 7, RowJ) = 0;
        }
        KindNo = s.YaneLine(1, 7, RowI) % 100;
        const std::vector<LineSpan> whole{{double(f(1, RowI)), double(f(2, RowI)),
                                           double(f(3, RowI)), double(f(4, RowI)),
                                           double(f(5, RowI)), double(f(6, RowI)), false, false}};
        const std::vector<LineSpan>& spans =
            size_t(RowI) < LineSpans.size() ? LineSpans[size_t(RowI)] : whole;
        for (const LineSpan& span : spans) {
            RfX1 = Integer(span.x1), RfY1 = Integer(span.y1), RfZ1 = Integer(span.z1);
            RfX2 = Integer(span.x2), RfY2 = Integer(span.y2), RfZ2 = Integer(span.z2);
            CutEnd1 = span.cut1, CutEnd2 = span.cut2;
            const std::array<bool, 2> wallEnds = size_t(RowI) < RidgeWallEnd.size()
                                                     ? RidgeWallEnd[size_t(RowI)]
                                                     : std::array<bool, 2>{false, false};
            // A ridge running on into the house ends at its wall as one going on along it.
            WallEnd1 =
                (wallEnds[0] && !span.cut1 && span.x1 == f(1, RowI) && span.y1 == f(2, RowI)) ||
                span.house1;
            WallEnd2 =
                (wallEnds[1] && !span.cut2 && span.x2 == f(4, RowI) && span.y2 == f(5, RowI)) ||
                span.house2;
            HipAtWall = KindNo == 4 && (wallEnds[0] || wallEnds[1]);
            // A ridge or hip lying whole in the plane of a roof face seen edge-on that reaches
            // nearer the viewer is behind that roof's verge in that view, with its tiles and
            // marks; so is one that meets such a plane at an end and lies in or under such
            // planes elsewhere (a wing's ridge ending where its hips run on in the main roof's
            // slope): what stands under the verge hides its line, and its tiles would stand
            // over the verge as a piece of a stack cut off by the slope.
            auto hides = [&](double t, bool orUnder) {
                return RituEdgeOnHides(RfX1 + (RfX2 - RfX1) * t, RfY1 + (RfY2 - RfY1) * t,
                                       RfZ1 + (RfZ2 - RfZ1) * t, RfX1, RfY1, RfX2, RfY2, orUnder);
            };
            // Only ridges and hips: a verge or eave there lies on the nearer roof's own board.
            HideMask = 0;
            if (KindNo == 3 || KindNo == 4) {
                const int in = hides(0, false) & hides(0.5, false) & hides(1, false);
                const int under = hides(0, true) & hides(0.5, true) & hides(1, true);
                HideMask = in | (under & (hides(0, false) | hides(1, false)));
            }
            // A line arriving at a full list is not stored.
            if (WkNext <= kWorkLines) {
                Wk[static_cast<size_t>(WkNext)] = {Integer(RfX1),
                                                   Integer(RfY1),
                                                   Integer(RfZ1),
                                                   Integer(RfX2),
                                                   Integer(RfY2),
                                                   Integer(RfZ2),
                                                   1,
                                                   KindNo,
                                                   HideMask};
                ++WkNext;
            }
            if (KindNo >= 1 && KindNo <= 4) RituRoofDetail();
        }
        s.YaneLine(1, 7, RowI) = 0;
    }

    s.YaneLine.ReDim({{1, 1}, {1, kElevLineFields}, {1, kElevLineRows}});
    RowJ = 1;
    auto put = [&](const std::array<int, 7>& v, int roofLine, int hidden) {
        if (RowJ > kElevLineRows) return;
        for (int fl = 1; fl <= 7; ++fl) s.YaneLine(1, fl, RowJ) = v[static_cast<size_t>(fl - 1)];
        s.YaneLine(1, 8, RowJ) = roofLine;
        s.YaneLine(1, 9, RowJ) = hidden;
        ++RowJ;
    };
    for (int e = 1; e < WkNext; ++e) {
        const WorkLine& w = Wk[static_cast<size_t>(e)];
        if (w.kind > 0) put({w.x1, w.y1, w.z1, w.x2, w.y2, w.z2, w.kind}, w.roofLine, w.hidden);
    }
    HideMask = 0;
    RoofOutlineStart = RowJ;
    for (int r = 1; r <= s.YaneCount(1, 1, 2) - 1 && s.YaneFace.inBounds(1, 7, r); ++r) {
        const int code = s.YaneFace(1, 7, r);
        if (code <= 0) continue;
        Integer kind = code * 100 + 9;
        put({s.YaneFace(1, 1, r), s.YaneFace(1, 2, r), s.YaneFace(1, 3, r), s.YaneFace(1, 4, r),
             s.YaneFace(1, 5, r), s.YaneFace(1, 6, r), kind},
            0, 0);
    }
    s.YaneCount(1, 1, 1) = RowJ;
}

}  // namespace brak::elev
