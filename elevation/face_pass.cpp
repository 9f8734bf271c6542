// The elevation creation pass: for faces 1 to 4 the roof lines and polygons turned into the
// face frame, the walls and plan elements added, hidden lines removed, the face previewed and
// written as elevation elements with its ground line, centred; then the faces fitted
// vertically. The end strokes of ridge-end lines and hip-end marks are added here too.
#include "elevation/face_pass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <tuple>

namespace brak::elev {

namespace {

constexpr int kShortRoofLine = 30;  // a roof line shorter than this on the face is dropped
constexpr int kShortPiece = 5;
constexpr int kTopZ = -2970;
constexpr int kFittedTopZ = -2490;
constexpr int kLastSegmentElement = 1495;
constexpr int kGroundRows = 7;
constexpr int kCentreX = 5600;
constexpr int kMarkedPlanes = 200;
// A ridge-end line lies this far above the ridge it ends.
constexpr int kRidgeEndRise = 130;
// The edge a roof line of a roof-line kind shows.
FaceLine roofLineEdge(int roofLine) {
    switch (roofLine) {
        case 1:
            return FaceLine::Eave;
        case 2:
            return FaceLine::Verge;
        case 3:
            return FaceLine::Ridge;
        case 4:
            return FaceLine::Hip;
        case 6:
        case 7:
            return FaceLine::WallSide;
        case 11:
        case 12:
            return FaceLine::Board;
        case 13:
        case 14:
            return FaceLine::RidgeTiles;
        default:
            return FaceLine::Other;
    }
}

// The mark of a ridge-end line (kind 2) or a hip-end mark (kind 3) on the face: its outline
// (none for a hip-end mark that projects to a point) and the edges of it that are stroked, in
// the order they are drawn; the other edges are the line itself or stay open.
struct EdgeMarkShape {
    int count = 0;
    std::array<std::array<double, 3>, 6> v{};  // x, depth, z
    std::array<std::array<int, 2>, 3> strokes{};
    int strokeCount = 0;
};

EdgeMarkShape edgeMarkShape(const hidden::Segment& g) {
    const double x1 = g.x1, y1 = g.y1, z1 = g.z1, x2 = g.x2, y2 = g.y2, z2 = g.z2;
    EdgeMarkShape m;
    if (g.kind == 2 && std::abs(x1 - x2) < std::abs(y1 - y2)) {
        // An open trapezoid below end 1: 40 wide at its level, 80 wide 115 lower. It stands
        // in front of the end of the ridge's tile stack, the tolerance nearer than the line,
        // and reaches on down to the ridge it stands on, 130 below the line: what lies behind
        // its open foot is hidden too.
        const double y = std::min(y1, y2) - hidden::kTol - 1;
        m.v = {{{x1 - 20, y, z1},
                {x1 + 20, y, z1},
                {x1 + 40, y, z1 + 115},
                {x1 + 40, y, z1 + kRidgeEndRise},
                {x1 - 40, y, z1 + kRidgeEndRise},
                {x1 - 40, y, z1 + 115}}};
        m.strokes = {{{5, 0}, {0, 1}, {2, 1}}};
        m.count = 6, m.strokeCount = 3;
    } else if (g.kind == 2) {
        // A drop of 100 below each end.
        m.v = {{{x1, y1, z1}, {x2, y2, z2}, {x2, y2, z2 + 100}, {x1, y1, z1 + 100}}};
        m.strokes = {{{0, 3}, {1, 2}}};
        m.count = 4, m.strokeCount = 2;
    } else {
        const double l = std::sqrt((x2 - x1) * (x2 - x1) + (z2 - z1) * (z2 - z1));
        if (l == 0) return m;
        // A slanted stroke to each end, from 115 below it (along the line's slope) and 40 aside.
        const double a = std::abs(40 * (x2 - x1) / l), b = std::abs(115 * (z2 - z1) / l);
        const double offZ = -b, offX = z2 > z1 ? a : -a;
        m.v = {
            {{x1, y1, z1}, {x2, y2, z2}, {x2 - offX, y2, z2 - offZ}, {x1 - offX, y1, z1 - offZ}}};
        m.strokes = {{{3, 0}, {2, 1}}};
        m.count = 4, m.strokeCount = 2;
    }
    return m;
}

}  // namespace

void MakePass::run() {
    s.ModuleMm = s.PlanSetting(10);
    FloorCount = s.PlanSetting(9) == 0 ? 3 : std::clamp<int>(s.PlanSetting(9), 1, kFloors);
    s.DrawElem.ReDim({{1, kFaces}, {1, 5}, {1, kElevElements}});
    s.DrawElemNext.ReDim({{1, kFaces}});
    for (int f = 1; f <= kFaces; ++f) s.DrawElemNext(f) = 1;
    PolyNext = std::clamp<int>(s.DwgParam(1, 1), 1, kFacePolygons + 1);
    RoofFaceCount = s.DwgParam(1, 2);
    RoofOutlineStart = s.DwgParam(1, 3);
    WallPolyStart = s.DwgParam(1, 4);
    for (FaceNo = 1; FaceNo <= kFaces; ++FaceNo) facePipeline();

    // Vertical fit: a face reaching above −2970 moves every face down to −2490.
    if (TopZ < kTopZ) {
        const int shift = kFittedTopZ - TopZ;
        for (int f = 1; f <= kFaces; ++f)
            for (int e = 1; e <= s.DrawElemNext(f) - 1; ++e) {
                if (s.DrawElem(f, 5, e) <= 0) continue;
                s.DrawElem(f, 2, e) += shift;
                s.DrawElem(f, 4, e) += shift;
            }
    }
    for (int k = 1; k <= 10; ++k) s.DwgParam(1, k) = 0;
    s.DwgParam(1, 1) = s.ViewScale;
    s.DwgParam(1, 2) = s.ModuleMm;
}

void MakePass::facePipeline() {
    SegTbl.assign(kSegments + 1, hidden::Segment{});
    Poly.assign(kFacePolygons + 1, hidden::Polygon{});
    HipStack.assign(kFacePolygons + 1, 0);
    SegNext = 1;
    PolyEnd = 1;
    ShortSegCount = 1;

    // The elevation line list, turned into the face frame.
    const int rows = std::min<int>(s.YaneCount(1, 1, 1), s.YaneLine.UBound(3));
    for (int r = 1; r <= rows; ++r) {
        const int kind = s.YaneLine(1, 7, r);
        if (kind == 0) continue;
        // A line behind the verge of a roof seen edge-on in this face.
        if (s.YaneLine.inBounds(1, 9, r) && (s.YaneLine(1, 9, r) >> FaceNo & 1)) continue;
        float x1 = s.YaneLine(1, 1, r), y1 = s.YaneLine(1, 2, r), z1 = s.YaneLine(1, 3, r);
        float x2 = s.YaneLine(1, 4, r), y2 = s.YaneLine(1, 5, r), z2 = s.YaneLine(1, 6, r);
        std::tie(x1, y1) = faceFrame(FaceNo, x1, y1);
        std::tie(x2, y2) = faceFrame(FaceNo, x2, y2);
        if (x1 > x2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            std::swap(z1, z2);
        }
        if (kind >= 2 || std::abs(x1 - x2) >= kShortRoofLine ||
            std::abs(z2 - z1) >= kShortRoofLine) {
            const int roofLine = s.YaneLine.inBounds(1, 8, r) ? int(s.YaneLine(1, 8, r)) : 0;
            const FaceLine edge = kind >= 100 && kind % 100 == 9 ? FaceLine::TileLine
                                  : kind == 2 || kind == 3       ? FaceLine::Mark
                                                                 : roofLineEdge(roofLine);
            SegTbl[size_t(SegNext)] = {x1, y1, z1, x2, y2, z2, kind, int(edge)};
            ++SegNext;
        } else {
            ++ShortSegCount;
        }
    }
    RoofSegEnd = SegNext;
    RituFarEndMarks();

    // The polygons of the new-elevation pass.
    for (int p = 1; p <= PolyNext - 1; ++p) {
        const int n = std::min<int>(s.KigoElemNext(2, p), hidden::kVertexSlots);
        if (n < 1) continue;
        if (p >= RoofFaceCount + 1 && s.KigoElem.inBounds(4, p, 1) &&
            (s.KigoElem(4, p, 1) >> FaceNo & 1))
            continue;
        hidden::Polygon& poly = Poly[size_t(p)];
        int nearY = 30000;
        for (int k = 1; k <= n; ++k) {
            const auto [x, y] = faceFrame<float>(FaceNo, s.KigoElem(1, p, k), s.KigoElem(2, p, k));
            hidden::Vertex& v = poly.v[size_t(k)];
            v.x = x;
            v.y = y;
            v.z = s.KigoElem(3, p, k);
            nearY = std::min<int>(nearY, v.y);
        }
        poly.number = p;
        poly.nearY = nearY;
        poly.count = n;
        HipStack[size_t(p)] =
            s.KigoElemNext.inBounds(0, p) && s.KigoElemNext(0, p) == kHipStackPolygon;
    }
    PolyEnd = PolyNext;
    PolyFrom = 1;
    RituPolyPrep();

    RoofPolyFrom = 1;
    RoofPolyTo = std::clamp(WallPolyStart, 1, kFacePolygons);
    RituWallPolys();
    TopZ = kTopZ;
    RituFaceOut();
}

void MakePass::RituFarEndMarks() {
    // A ridge seen end-on shows the mark of its nearer end, which stands in front of the one at
    // its far end. Where the nearer end has none, as where a wing's ridge dies into the main
    // roof, the far one is no end of what is seen there: it is left out, and so is the post at
    // the far end of the ridge's tiles. (The ridge itself is too short on the face to be a
    // segment of it.)
    std::vector<std::array<double, 4>> ridges;  // x, z, nearer and farther depth
    const int rows = std::min<int>(s.YaneCount(1, 1, 1), s.YaneLine.UBound(3));
    for (int r = 1; r <= rows; ++r) {
        if (s.YaneLine(1, 7, r) != 1 || !s.YaneLine.inBounds(1, 8, r) || s.YaneLine(1, 8, r) != 3)
            continue;
        const auto [x1, y1] = faceFrame<double>(FaceNo, s.YaneLine(1, 1, r), s.YaneLine(1, 2, r));
        const auto [x2, y2] = faceFrame<double>(FaceNo, s.YaneLine(1, 4, r), s.YaneLine(1, 5, r));
        if (std::abs(x1 - x2) > 2 || s.YaneLine(1, 3, r) != s.YaneLine(1, 6, r)) continue;
        ridges.push_back({x1, double(s.YaneLine(1, 3, r)), std::min(y1, y2), std::max(y1, y2)});
    }
    for (int m = 1; m < RoofSegEnd; ++m) {
        hidden::Segment& g = SegTbl[size_t(m)];
        // The mark's line, and the post standing at the end of the ridge's tiles.
        const bool markLine = g.kind == 2 && std::abs(g.x1 - g.x2) < std::abs(g.y1 - g.y2);
        const bool post = g.kind == 1 && g.edge == int(FaceLine::RidgeTiles) &&
                          std::abs(g.x1 - g.x2) <= 1 && std::abs(g.y1 - g.y2) <= 1;
        if (!markLine && !post) continue;
        const double depth = (g.y1 + g.y2) / 2.0;
        for (const auto& [x, z, nearEnd, farEnd] : ridges) {
            const bool above = markLine ? std::abs(z - (g.z1 + kRidgeEndRise)) <= 3
                                        : std::max<double>(g.z1, g.z2) <= z &&
                                              std::min<double>(g.z1, g.z2) >= z - 200;
            if (std::abs(x - g.x1) > 3 || !above || depth < nearEnd - 60 || depth > farEnd + 60 ||
                farEnd - nearEnd <= 60)
                continue;
            if (std::abs(depth - farEnd) < std::abs(depth - nearEnd)) {
                g.kind = 0;
                break;
            }
        }
    }
}

void MakePass::RituOutlineDel(int polyNo) {
    if (polyNo > RoofFaceCount) return;
    for (int n = std::max(1, RoofOutlineStart - ShortSegCount); n <= RoofSegEnd - 1; ++n) {
        const int kind = SegTbl[size_t(n)].kind;
        if (kind != 0 && kind / 100 == polyNo && kind % 10 == 9) SegTbl[size_t(n)].kind = 0;
    }
}

void MakePass::RituPolyPrep() {
    for (int k = std::max(PolyFrom, 1); k <= PolyEnd - 1 && k <= kFacePolygons; ++k) {
        const int no = Poly[size_t(k)].number;
        if (no < 1 || no > kFacePolygons) continue;
        hidden::Polygon& p = Poly[size_t(no)];
        if (p.count == 0) continue;
        hidden::RituPolyPlane(p);
        // Tile lines go with a roof face that is degenerate, or whose upper side faces away
        // from the viewer or is seen edge-on.
        if ((std::abs(p.D) < 1 && p.count == 0) || p.B * p.C <= 0) RituOutlineDel(no);
    }
    for (int k = std::max(PolyEnd, 0); k <= kMarkedPlanes; ++k)
        Poly[size_t(k)].D = hidden::kPlaneUnset;
}

void MakePass::previewLine(const hidden::Segment& seg) {
    Canvas* c = preview[size_t(FaceNo - 1)];
    if (c) c->line(seg.x1 / 10.0, seg.z1 / 10.0, seg.x2 / 10.0, seg.z2 / 10.0, Rgb{0, 0, 0});
}

void MakePass::RituSegAdd(double x1, double y1, double z1, double x2, double y2, double z2) {
    if (SegNext > kSegAppendLast) return;
    SegTbl[size_t(SegNext)] = {x1, y1, z1, x2, y2, z2, 1, int(FaceLine::Mark)};
    ++SegNext;
}

void MakePass::RituEdgeMark(int segNo) {
    const hidden::Segment& g = SegTbl[size_t(segNo)];
    if (g.kind != 2 && g.kind != 3) return;
    const EdgeMarkShape m = edgeMarkShape(g);
    for (int k = 0; k < m.strokeCount; ++k) {
        const auto& a = m.v[size_t(m.strokes[size_t(k)][0])];
        const auto& b = m.v[size_t(m.strokes[size_t(k)][1])];
        RituSegAdd(a[0], a[1], a[2], b[0], b[1], b[2]);
    }
}

void MakePass::RituMarkPolys() {
    MarkPolyFrom = PolyEnd;
    const int marksFrom = PolyEnd;
    for (int segNo = 1; segNo <= SegNext - 1; ++segNo) {
        const hidden::Segment& g = SegTbl[size_t(segNo)];
        if (g.kind != 2 && g.kind != 3) continue;
        const EdgeMarkShape m = edgeMarkShape(g);
        if (m.count == 0 || PolyEnd > kFacePolygons) continue;
        // A mark behind a polygon that hides its line whole is not drawn: it hides nothing.
        bool drawn = true;
        for (int n = 1; n <= marksFrom - 1 && drawn; ++n) {
            hidden::Polygon p = Poly[size_t(n)];
            const int vertCount = p.count;
            if (vertCount == 0) continue;
            if (p.D == hidden::kPlaneUnset) {
                hidden::RituPolyPlane(p);
                p.count = vertCount;
            }
            if (hidden::leavesAlone(g, p)) continue;
            hidden::Segment tested = g;
            const hidden::HideOutcome o = hidden::RituSegHide(tested, p);
            drawn = !(o.result == hidden::HideResult::Tested && o.count < 1);
        }
        if (!drawn) continue;
        hidden::Polygon& p = Poly[size_t(PolyEnd)];
        p = hidden::Polygon{};
        for (int k = 1; k <= m.count; ++k) {
            const auto& v = m.v[size_t(k - 1)];
            p.v[size_t(k)] = {vb::Integer(v[0]), vb::Integer(v[1]), vb::Integer(v[2])};
        }
        p.count = m.count;
        p.number = PolyEnd;
        hidden::RituPolyPlane(p);
        ++PolyEnd;
    }
}

void MakePass::RituNearStacks() {
    // The stack is 200 mm wide; a damaged module takes no nearer stacks.
    const int half =
        s.ModuleMm >= 100 && s.ModuleMm <= 2000 ? int(std::lround(100.0 / s.ModuleMm * 960)) : 0;
    HipStack.resize(kFacePolygons + 1, 0);
    NearStack.assign(kFacePolygons + 1, hidden::Polygon{});
    for (int n = 1; n <= std::min({PolyNext - 1, kFacePolygons, int(Poly.size()) - 1}); ++n) {
        hidden::Polygon& near = NearStack[size_t(n)];
        const hidden::Polygon& p = Poly[size_t(n)];
        if (!HipStack[size_t(n)] || p.count == 0 || half == 0) continue;
        if (p.nearY - half < -32000) continue;
        near = p;
        for (int k = 1; k <= p.count; ++k) near.v[size_t(k)].y = int(near.v[size_t(k)].y) - half;
        near.nearY = p.nearY - half;
        hidden::RituPolyPlane(near);
        // A plane through the origin switches a polygon off; its outline is still tested, as
        // the polygon's own is.
        near.count = p.count;
    }
}

void MakePass::RituFaceOut() {
    PolyFrom = PolyNext - 1;
    RituPolyPrep();
    RituMarkPolys();
    RituNearStacks();

    // Hidden lines: every segment, appended pieces included, against every polygon; a ridge-end
    // line or hip-end mark is not tested against the marks.
    const int polyEnd = std::min(PolyEnd, kFacePolygons + 1);
    for (int segNo = 1;; ++segNo) {
        hidden::Segment& seg = SegTbl[size_t(segNo)];
        bool hidden = false;
        if (seg.kind != 0) {
            if (seg.kind > 108) seg.kind = 102;
            const bool mark = seg.kind == 2 || seg.kind == 3;
            const bool wallEdge = seg.edge == int(FaceLine::WallEdge) && seg.x1 == seg.x2;
            for (int polyNo = 1; polyNo <= (mark ? MarkPolyFrom : polyEnd) - 1; ++polyNo) {
                hidden::Polygon& p = Poly[size_t(polyNo)];
                const int vertCount = p.count;
                if (vertCount == 0) continue;
                if (p.D == hidden::kPlaneUnset) hidden::RituPolyPlane(p);
                const bool nearStack =
                    wallEdge && polyNo < PolyNext && NearStack[size_t(polyNo)].count > 0;
                // Most pairs lie apart: they are passed over before the outcome of a test,
                // with room for its pieces, is made.
                if (hidden::leavesAlone(seg, nearStack ? NearStack[size_t(polyNo)] : p)) continue;
                hidden::HideOutcome o;
                if (nearStack) {
                    o = hidden::RituSegHide(seg, NearStack[size_t(polyNo)]);
                    // Seen edge-on, the stack's side leaves the wall's edge as it is.
                    if (o.result == hidden::HideResult::EdgeOn) continue;
                } else if (p.count != vertCount) {
                    // The plane was just computed and switched the polygon off: this test still
                    // sees its outline.
                    hidden::Polygon tested = p;
                    tested.count = vertCount;
                    o = hidden::RituSegHide(seg, tested);
                } else {
                    o = hidden::RituSegHide(seg, p);
                }
                if (o.result == hidden::HideResult::NotAffected) continue;
                if (o.result == hidden::HideResult::EdgeOn) {
                    p.count = 0;
                    continue;
                }
                if (o.count < 1) {
                    seg.kind = 0;
                    hidden = true;
                    break;
                }
                for (int k = 1; k <= o.count - 1; ++k) {
                    if (SegNext > kSegAppendLast) break;
                    const hidden::Piece& q = o.piece[size_t(k)];
                    if (std::abs(q.x1 - q.x2) < kShortPiece && std::abs(q.z1 - q.z2) < kShortPiece)
                        continue;
                    SegTbl[size_t(SegNext)] = {q.x1, q.y1, q.z1,     q.x2,
                                               q.y2, q.z2, seg.kind, seg.edge};
                    ++SegNext;
                }
            }
            if (!hidden) {
                if (seg.kind == 2 || seg.kind == 3) RituEdgeMark(segNo);
                previewLine(SegTbl[size_t(segNo)]);
            }
        }
        if (segNo >= SegNext - 1) break;
    }

    // The elevation elements of the face, and what each draws when that is asked for.
    VbArray<Integer>& d = s.DrawElem;
    std::vector<FaceLine>* drawn = lines ? &(*lines)[size_t(FaceNo - 1)] : nullptr;
    if (drawn) drawn->clear();
    int elemNo = 1;
    int drawXMin = 30000, drawXMax = -30000, baseXMin = 30000, baseXMax = -30000, baseZ = 0;
    // A line is written once: two walls, a bay box and its wall, a verge and its board can give
    // the same line again.
    std::set<std::array<int, 5>> written;
    for (int segNo = 1; segNo <= std::max(SegNext - 1, 1); ++segNo) {
        const hidden::Segment& g = SegTbl[size_t(segNo)];
        if (g.kind == 0) continue;
        const int x1 = g.x1, z1 = g.z1, x2 = g.x2, z2 = g.z2;
        if (g.kind == 100 && z1 == z2) {
            if (x1 > baseXMax) baseXMax = x1, baseZ = z1;
            if (x1 < baseXMin) baseXMin = x1, baseZ = z1;
            if (x2 > baseXMax) baseXMax = x2, baseZ = z1;
            if (x2 < baseXMin) baseXMin = x2, baseZ = z1;
        }
        if (elemNo > kLastSegmentElement) continue;
        if (std::abs(x1 - x2) < kShortPiece && std::abs(z1 - z2) < kShortPiece) continue;
        const int kind = g.kind == 10 ? 10 : 1;
        const bool forward = std::tie(x1, z1) <= std::tie(x2, z2);
        if (!written
                 .insert(forward ? std::array<int, 5>{x1, z1, x2, z2, kind}
                                 : std::array<int, 5>{x2, z2, x1, z1, kind})
                 .second)
            continue;
        drawXMin = std::min({drawXMin, x1, x2});
        drawXMax = std::max({drawXMax, x1, x2});
        TopZ = std::min({TopZ, z1, z2});
        d(FaceNo, 1, elemNo) = x1;
        d(FaceNo, 2, elemNo) = z1;
        d(FaceNo, 3, elemNo) = x2;
        d(FaceNo, 4, elemNo) = z2;
        d(FaceNo, 5, elemNo) = kind;
        if (drawn) drawn->push_back(FaceLine(g.edge));
        ++elemNo;
    }
    const int lastWritten = elemNo - 1;

    // The outer wall lines below the base line (the foundation's face) stand 25 inward. The
    // ground line keeps its seven rows within the face's 1500 elements.
    for (int e = 1; e <= lastWritten; ++e) {
        if (d(FaceNo, 5, e) != 1 || d(FaceNo, 1, e) != d(FaceNo, 3, e)) continue;
        const int x = d(FaceNo, 1, e);
        if (x != baseXMax && x != baseXMin) continue;
        if (d(FaceNo, 2, e) > d(FaceNo, 4, e)) std::swap(d(FaceNo, 2, e), d(FaceNo, 4, e));
        if (!(d(FaceNo, 2, e) <= baseZ && baseZ < d(FaceNo, 4, e))) continue;
        if (elemNo > kElevElements - kGroundRows) continue;
        const int cutZ = d(FaceNo, 4, e);
        d(FaceNo, 4, e) = baseZ;
        const int inset = x == baseXMax ? -kBaseInset : kBaseInset;
        d(FaceNo, 1, elemNo) = x + inset;
        d(FaceNo, 2, elemNo) = baseZ;
        d(FaceNo, 3, elemNo) = x + inset;
        d(FaceNo, 4, elemNo) = cutZ;
        d(FaceNo, 5, elemNo) = 1;
        if (drawn) drawn->push_back((*drawn)[size_t(e - 1)]);
        ++elemNo;
    }
    for (int row = 0; row < kGroundRows && elemNo <= kElevElements; ++row) {
        const int z = kGroundZ + 10 * row;
        hidden::Segment ground{drawXMin - 100, 0, z, drawXMax + 100, 0, z, 1};
        d(FaceNo, 1, elemNo) = ground.x1;
        d(FaceNo, 2, elemNo) = z;
        d(FaceNo, 3, elemNo) = ground.x2;
        d(FaceNo, 4, elemNo) = z;
        d(FaceNo, 5, elemNo) = 1;
        if (drawn) drawn->push_back(FaceLine::Ground);
        previewLine(ground);
        ++elemNo;
    }
    const Integer extentSum = drawXMax + drawXMin;
    const Integer shift = kCentreX - extentSum / 2.0;
    s.DrawElemNext(FaceNo) = elemNo;
    for (int e = 1; e <= elemNo - 1; ++e) {
        if (d(FaceNo, 5, e) == 0) continue;
        d(FaceNo, 1, e) += shift;
        d(FaceNo, 3, e) += shift;
    }
}

}  // namespace brak::elev

namespace brak {

PassEnd RituMake(App& app, AppState& work, const RnewPreview& preview, FaceLines* lines) {
    elev::MakePass pass(app, work, preview, lines);
    try {
        pass.run();
    } catch (const elev::PassLeft&) {
        return PassEnd::Left;
    } catch (...) {
        app.errCheck(vb::errorNumberOf(std::current_exception()));
        return PassEnd::Left;
    }
    return PassEnd::Done;
}

}  // namespace brak
