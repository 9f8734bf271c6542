// The barge board of a verge: two board layers with their end cuts, the board's side face, and
// the verge set back into its roof face by its setback length and joined at its ends to the
// fascia or hip that meets it there, as a hiding polygon.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "elevation/new_pass.h"

namespace brak::elev {

using vb::Divide;

namespace {

constexpr double kHalfPi = 1.570795, kPi = 3.14159, kThreeHalfPi = 4.712385, kTwoPi = 6.28318;
constexpr int kJoinReach = 30;
// A wall under a roof stops this far below the roof line (the wall tops of the faces).
constexpr double kWallTopDrop = 30;

}  // namespace

double RituAngle(double dx, double dy) {
    if (dx == 0) return dy > 0 ? kHalfPi : kThreeHalfPi;
    const double base = dx < 0 ? kPi : 0;
    double a = std::atan(dy / dx) + base;
    if (dx > 0 && dy < 0) a += kTwoPi;
    return a;
}

void NewPass::RituHafu() {
    AddP7 = 1;
    OrgX1 = RfX1, OrgY1 = RfY1, OrgZ1 = RfZ1, OrgX2 = RfX2, OrgY2 = RfY2, OrgZ2 = RfZ2;
    const double dx = RfX2 - RfX1, dy = RfY2 - RfY1, dz = RfZ2 - RfZ1;
    DeltaX = dx, DeltaY = dy, DeltaZ = dz;
    SlopeLen = std::sqrt(dx * dx + dy * dy + dz * dz);
    PlanLen = std::sqrt(dx * dx + dy * dy);
    StepX = Divide(20, SlopeLen) * dx;
    StepY = Divide(20, SlopeLen) * dy;
    StepZ = std::abs(Divide(dz, SlopeLen) * 20);

    // One board layer of depth h: square to the verge at its lower end, plumb at the upper.
    auto layer = [&](double h) {
        NrmLen = h;
        RituSlopeOffset();
        if (RfZ2 > RfZ1) {
            EndX = NrmX, EndY = NrmY, EndZ = NrmZ;
            NrmX = 0, NrmY = 0, NrmZ = NrmV;
        } else {
            EndX = 0, EndY = 0, EndZ = NrmV;
        }
        const double q1x = RfX1 - NrmX, q1y = RfY1 - NrmY, q1z = RfZ1 + NrmZ;
        const double q2x = RfX2 - EndX, q2y = RfY2 - EndY, q2z = RfZ2 + EndZ;
        AddP7 = 1;
        addLine(q1x, q1y, q1z, q2x, q2y, q2z);
        addLine(q1x, q1y, q1z, RfX1, RfY1, RfZ1);
        addLine(RfX2, RfY2, RfZ2, q2x, q2y, q2z);
    };
    layer(20);
    RfX1 -= NrmX, RfY1 -= NrmY, RfZ1 += NrmZ;
    RfX2 -= EndX, RfY2 -= EndY, RfZ2 += EndZ;
    if (RfZ2 > RfZ1) {
        RfX2 -= StepX, RfY2 -= StepY, RfZ2 -= StepZ;
    } else {
        RfX1 += StepX, RfY1 += StepY, RfZ1 -= StepZ;
    }
    layer(40);
    addQuad({OrgX1, OrgY1, OrgZ1, OrgX2, OrgY2, OrgZ2, RfX2 - EndX, RfY2 - EndY, RfZ2 + EndZ,
             RfX1 - NrmX, RfY1 - NrmY, RfZ1 + NrmZ});

    // The verge set back into its face, joined at its ends.
    const double setback = (s.YaneLine(1, 8, RowI) / 10) * Divide(96, s.ModuleMm) * 10;
    RfX1 = OrgX1, RfY1 = OrgY1, RfZ1 = OrgZ1, RfX2 = OrgX2, RfY2 = OrgY2, RfZ2 = OrgZ2;
    StepX = Divide(setback, PlanLen) * dx;
    StepY = Divide(setback, PlanLen) * dy;
    double drop = std::abs(dx) > std::abs(dy) ? Divide(dz, dx) * setback : Divide(dz, dy) * setback;
    drop = std::abs(drop);
    PlnX1 = static_cast<float>(OrgX1), PlnY1 = static_cast<float>(OrgY1);
    PlnX2 = static_cast<float>(OrgX2), PlnY2 = static_cast<float>(OrgY2);
    OffsetLen = setback;
    RoofFaceNo = LineFace[static_cast<size_t>(RowI)];
    TraceFace = RoofFaceNo;
    RituEdgeOffset();
    double e1x = PlnX1, e1y = PlnY1, e1z = OrgZ1, e2x = PlnX2, e2y = PlnY2, e2z = OrgZ2;
    bool hipAtStart = false;
    double hipX = 0, hipY = 0;

    Integer jx = OrgX1, jy = OrgY1, jz = OrgZ1;
    JoinX = jx, JoinY = jy, JoinZ = jz;
    RituLineJoin();
    const bool moved1 = Found == 1 && (JoinKind == 4 ? OrgZ1 < OrgZ2 : JoinKind == 1);
    if (Found == 1) {
        if (JoinKind == 4 && OrgZ1 < OrgZ2) {
            e1x -= StepX, e1y -= StepY, e1z -= drop;
            hipX = JoinTipX, hipY = JoinTipY;
            hipAtStart = true;
        } else if (JoinKind == 1 && OrgZ1 < OrgZ2) {
            e1x -= StepX, e1y -= StepY, e1z -= drop;
        } else if (JoinKind == 1) {
            e1x += StepX, e1y += StepY, e1z -= drop;
        }
    }
    jx = OrgX2, jy = OrgY2, jz = OrgZ2;
    JoinX = jx, JoinY = jy, JoinZ = jz;
    RituLineJoin();
    const bool moved2 = Found == 1 && (JoinKind == 4 ? OrgZ1 > OrgZ2 : JoinKind == 1);
    if (Found == 1) {
        if (JoinKind == 4 && OrgZ1 > OrgZ2) {
            e2x += StepX, e2y += StepY, e2z -= drop;
        } else if (JoinKind == 1 && OrgZ2 < OrgZ1) {
            e2x += StepX, e2y += StepY, e2z -= drop;
        } else if (JoinKind == 1) {
            e2x -= StepX, e2y -= StepY, e2z -= drop;
        }
    }
    const bool firstHigher = e1z <= e2z;
    const double uz = firstHigher ? e1z : e2z;
    if (!hipAtStart) {
        // The gable under the verge, down to the wall's top, which lies kWallTopDrop below the
        // roof line: it hides what lies behind the gable end above the wall. A lower end that
        // met no fascia still lies at the outer end of the overhang; it is taken in by the
        // setback as a fascia there would take it, so that the open overhang stays clear. A
        // stretch's end cut where the verge runs on into another roof is no such end: the gable
        // stands there between the verge and that roof.
        if (firstHigher && !moved2 && !CutEnd2)
            e2x -= StepX, e2y -= StepY, e2z -= drop;
        else if (!firstHigher && !moved1 && !CutEnd1)
            e1x += StepX, e1y += StepY, e1z -= drop;
        const double bottom = std::max(e1z, e2z) + kWallTopDrop;
        addQuad({e1x, e1y, e1z, e2x, e2y, e2z, e2x, e2y, bottom, e1x, e1y, bottom});
        return;
    }
    // The hip's far corner projected onto the moved verge in plan.
    double hx, hy;
    if (OrgY1 == OrgY2) {
        hx = hipX, hy = e1y;
    } else if (OrgX1 == OrgX2) {
        hx = e1x, hy = hipY;
    } else {
        hx = Divide(dy * dy * e1x + dx * dx * hipX + (hipY - e1y) * dx * dy, dx * dx + dy * dy);
        hy = Divide(dy, dx) * (hx - e1x) + e1y;
    }
    addQuad({e1x, e1y, e1z, e2x, e2y, e2z, hx, hy, uz, hx, hy, e1z});
}

void NewPass::RituLineJoin() {
    Found = 1;
    const int last = s.YaneLine.UBound(3);
    for (int j = 1;; ++j) {
        const bool skip = j > kRoofLineFaces || j > last || LineKind[size_t(j)] == 0 || j == RowI ||
                          LineFace[size_t(j)] != TraceFace;
        if (!skip) {
            auto f = [&](int field) { return int(s.YaneLine(1, field, j)); };
            auto near = [&](int x, int y, int z) {
                return std::abs(JoinX - x) < kJoinReach && std::abs(JoinY - y) < kJoinReach &&
                       std::abs(JoinZ - z) < kJoinReach;
            };
            bool hit = false;
            if (near(f(4), f(5), f(6))) {
                JoinTipX = f(1), JoinTipY = f(2), JoinTipZ = f(3);
                JoinBackX = f(4), JoinBackY = f(5), JoinBackZ = f(6);
                hit = true;
            } else if (near(f(1), f(2), f(3))) {
                JoinTipX = f(4), JoinTipY = f(5), JoinTipZ = f(6);
                JoinBackX = f(1), JoinBackY = f(2), JoinBackZ = f(3);
                hit = true;
            }
            if (hit) {
                JoinKind = LineKind[size_t(j)] % 100;
                return;
            }
        }
        if (j >= s.YaneCount(1, 1, 1) - 1) {
            Found = 0;
            return;
        }
    }
}

void NewPass::RituEdgeOffset() {
    const int verts =
        RoofFaceNo >= 1 && RoofFaceNo <= kPolygons ? int(s.KigoElemNext(2, RoofFaceNo)) : 0;
    if (verts < 3) return;
    auto vx = [&](int k) { return double(s.KigoElem(1, RoofFaceNo, k)); };
    auto vy = [&](int k) { return double(s.KigoElem(2, RoofFaceNo, k)); };
    int match1 = 0, match2 = 0;
    auto RituEdgeMatch = [&](int k) {
        if (match1 == 0 && PlnX1 == vx(k) && PlnY1 == vy(k)) match1 = k;
        if (match2 == 0 && PlnX2 == vx(k) && PlnY2 == vy(k)) match2 = k;
    };
    // Orientation of the outline, y turned upward, closed back at vertex 1 (0, 0).
    std::array<double, kPolygonVertices + 2> px{}, py{};
    RituEdgeMatch(1);
    const double x0 = vx(1), y0 = vy(1);
    for (int k = 2; k <= verts; ++k) {
        RituEdgeMatch(k);
        px[size_t(k)] = vx(k) - x0;
        py[size_t(k)] = -(vy(k) - y0);
    }
    double area = 0;
    for (int i = 1; i <= verts; ++i)
        area += (px[size_t(i)] + px[size_t(i + 1)]) * (py[size_t(i + 1)] - py[size_t(i)]);
    const int sign = area > 0 ? 1 : area < 0 ? -1 : 0;
    if (match1 == 0 || match2 == 0) return;
    const int d = match2 - match1;
    bool exchanged = false;
    if (d == 1 || d == -(verts - 1)) {
    } else if (d == verts - 1 || d == -1) {
        std::swap(PlnX1, PlnX2);
        std::swap(PlnY1, PlnY2);
        exchanged = true;
    } else {
        return;
    }
    double a = RituAngle(double(PlnX2) - PlnX1, double(PlnY2) - PlnY1);
    a -= sign * kHalfPi;
    const double mx = OffsetLen * std::cos(a), my = OffsetLen * std::sin(a);
    PlnX1 = static_cast<float>(PlnX1 + mx);
    PlnY1 = static_cast<float>(PlnY1 + my);
    PlnX2 = static_cast<float>(PlnX2 + mx);
    PlnY2 = static_cast<float>(PlnY2 + my);
    if (exchanged) {
        std::swap(PlnX1, PlnX2);
        std::swap(PlnY1, PlnY2);
    }
}

}  // namespace brak::elev
