// The roof details: the dispatch by roof-line kind, the line and quadrilateral stores they
// share, the fascia board under an eave, the hip ridge with its ridge tiles and the main
// ridge with its tile stack and end faces. z grows downward: subtracting lifts a point.
#include <cmath>
#include <utility>

#include "elevation/elevation_generation.h"
#include "elevation/new_pass.h"

namespace brak::elev {

using vb::Divide;

// The details of the roof line (or the stretch of it) in RfX1 … RfZ2.
void NewPass::RituRoofDetail() {
    AddP7 = 1;
    switch (KindNo) {
        case 1:
            RituFasciaDraw();
            break;
        case 2:
            RituHafu();
            break;
        case 3:
            RituRidgeDraw();
            break;
        case 4:
            RituHipDraw();
            break;
        default:
            break;
    }
}

void NewPass::RituLineAdd() {
    if (WkNext > kLineAddLast) return;
    WorkLine& w = Wk[static_cast<size_t>(WkNext)];
    // A detail line says which roof-line kind's detail it is (a fascia's, a barge board's, a
    // ridge's or a hip's): 10 above the kind, apart from the roof lines themselves.
    w = {AddP1,   AddP2, AddP3, AddP4,
         AddP5,   AddP6, AddP7, KindNo >= 1 && KindNo <= 4 ? 10 + int(KindNo) : 0,
         HideMask};
    if (w.x1 > w.x2) {
        std::swap(w.x1, w.x2);
        std::swap(w.y1, w.y2);
        std::swap(w.z1, w.z2);
    }
    ++WkNext;
}

void NewPass::RituQuadAdd() {
    const int n = PolyNext;
    // A polygon beyond the table is not kept, and the numbering stops at the table's end.
    if (n > kPolygons) return;
    const double v[12] = {AddP1, AddP2, AddP3, AddP4,  AddP5,  AddP6,
                          AddP7, AddP8, AddP9, AddP10, AddP11, AddP12};
    Integer rounded[12];
    for (int i = 0; i < 12; ++i) rounded[i] = v[i];
    for (int k = 1; k <= 4; ++k)
        for (int c = 1; c <= 3; ++c) s.KigoElem(c, n, k) = rounded[3 * (k - 1) + (c - 1)];
    s.KigoElemNext(2, n) = 4;
    s.KigoElemNext(1, n) = n;
    // The faces that do not show it, in a row the polygon table does not use.
    s.KigoElem(4, n, 1) = HideMask;
    PolyNext = n + 1;
}

void NewPass::RituLineAlong() {
    AddP1 = static_cast<float>(RfX1);
    AddP2 = static_cast<float>(RfY1);
    AddP4 = static_cast<float>(RfX2);
    AddP5 = RfY2;
    RituLineAdd();
}

void NewPass::RituSlopeOffset() {
    const double h = NrmLen, dx = DeltaX, dy = DeltaY, dz = DeltaZ, lh = PlanLen, l3 = SlopeLen;
    NrmX = Divide(Divide(h, l3) * dx * dz, lh);
    NrmY = Divide(Divide(h, l3) * dy * dz, lh);
    NrmZ = std::abs(Divide(Divide(h, l3) * dz * (-dz), lh) + Divide(h, lh) * l3);
    NrmV = std::abs(Divide(h, lh) * l3);
}

void NewPass::addLine(double x1, double y1, double z1, double x2, double y2, double z2) {
    AddP1 = static_cast<float>(x1);
    AddP2 = static_cast<float>(y1);
    AddP3 = static_cast<float>(z1);
    AddP4 = static_cast<float>(x2);
    AddP5 = y2;
    AddP6 = z2;
    RituLineAdd();
}

void NewPass::addQuad(const std::array<double, 12>& v) {
    AddP1 = static_cast<float>(v[0]);
    AddP2 = static_cast<float>(v[1]);
    AddP3 = static_cast<float>(v[2]);
    AddP4 = static_cast<float>(v[3]);
    AddP5 = v[4];
    AddP6 = v[5];
    AddP7 = v[6];
    AddP8 = v[7];
    AddP9 = v[8];
    AddP10 = v[9];
    AddP11 = v[10];
    AddP12 = v[11];
    RituQuadAdd();
}

// Fascia: two board edges 10 and 40 below the eave, its end posts and its face, 10 short of
// each end of the line.
void NewPass::RituFasciaDraw() {
    DeltaX = RfX2 - RfX1;
    DeltaY = RfY2 - RfY1;
    PlanLen = std::sqrt(DeltaX * DeltaX + DeltaY * DeltaY);
    StepX = Divide(10, PlanLen) * DeltaX;
    StepY = Divide(10, PlanLen) * DeltaY;
    AddP3 = static_cast<float>(RfZ1 + 10);
    AddP6 = RfZ2 + 10;
    RituFasciaRail();
    AddP3 = static_cast<float>(RfZ1 + 40);
    AddP6 = RfZ2 + 40;
    RituFasciaRail();
    // A board that goes on inside a face of its own plane has no end there.
    AddP1 = static_cast<float>(RfX1 + StepX);
    AddP2 = static_cast<float>(RfY1 + StepY);
    AddP3 = static_cast<float>(RfZ1);
    if (!CutEnd1) RituFasciaPost();
    AddP1 = static_cast<float>(RfX2 - StepX);
    AddP2 = static_cast<float>(RfY2 - StepY);
    AddP3 = static_cast<float>(RfZ2);
    if (!CutEnd2) RituFasciaPost();
    addQuad({RfX1 + StepX, RfY1 + StepY, RfZ1, RfX2 - StepX, RfY2 - StepY, RfZ2, RfX2 - StepX,
             RfY2 - StepY, RfZ2 + 40, RfX1 + StepX, RfY1 + StepY, RfZ1 + 40});
}

// A rail stops 10 short of each end of the line, but runs on up to the wall where the line runs
// on into the house.
void NewPass::RituFasciaRail() {
    AddP1 = static_cast<float>(RfX1 + (WallEnd1 ? 0 : StepX));
    AddP2 = static_cast<float>(RfY1 + (WallEnd1 ? 0 : StepY));
    AddP4 = static_cast<float>(RfX2 - (WallEnd2 ? 0 : StepX));
    AddP5 = RfY2 - (WallEnd2 ? 0 : StepY);
    RituLineAdd();
}

void NewPass::RituFasciaPost() {
    AddP4 = AddP1;
    AddP5 = AddP2;
    AddP6 = RfZ2 + 40;
    RituLineAdd();
}

// Hip: two cap lines over its whole length; with ridge tiles five courses, the end line and
// the side face of the stack, and (unless the roof is level) the hip-end mark.
void NewPass::RituHipDraw() {
    AddP3 = static_cast<float>(RfZ1 - 10);
    AddP6 = RfZ2 - 10;
    RituLineAlong();
    AddP3 = static_cast<float>(RfZ1 - 20);
    AddP6 = RfZ2 - 20;
    RituLineAlong();
    AddP7 = 1;
    StepLen = LevelRoof == 1 ? 20 : 50;
    DeltaX = RfX2 - RfX1;
    DeltaY = RfY2 - RfY1;
    DeltaZ = RfZ2 - RfZ1;
    SlopeLen = std::sqrt(DeltaX * DeltaX + DeltaY * DeltaY + DeltaZ * DeltaZ);
    PlanLen = std::sqrt(DeltaX * DeltaX + DeltaY * DeltaY);
    StepX = Divide(StepLen, SlopeLen) * DeltaX;
    StepY = Divide(StepLen, SlopeLen) * DeltaY;
    StepZ = std::abs(Divide(StepLen, SlopeLen) * DeltaZ);
    // The near point lies 0.6 of a step up from the lower end; the ends' order decides which.
    double nearX, nearY, nearZ;
    if (RfZ2 > RfZ1) {
        nearX = RfX2 - 0.6 * StepX;
        nearY = RfY2 - 0.6 * StepY;
        nearZ = RfZ2 - 0.6 * StepZ;
        RfX2 -= StepX;
        RfY2 -= StepY;
        RfZ2 -= StepZ;
    } else {
        nearX = RfX1 + 0.6 * StepX;
        nearY = RfY1 + 0.6 * StepY;
        nearZ = RfZ1 - 0.6 * StepZ;
        RfX1 += StepX;
        RfY1 += StepY;
        RfZ1 -= StepZ;
    }
    NrmLen = 160;
    RituSlopeOffset();
    Integer ax, ay, az, bx, by, bz;
    if (RfZ2 > RfZ1) {
        ax = RfX2 + NrmX, ay = RfY2 + NrmY, az = RfZ2 - NrmZ;
        bx = nearX + NrmX, by = nearY + NrmY, bz = nearZ - NrmZ;
    } else {
        ax = nearX + NrmX, ay = nearY + NrmY, az = nearZ - NrmZ;
        bx = RfX1 + NrmX, by = RfY1 + NrmY, bz = RfZ1 - NrmZ;
    }
    NrmLen = 40;
    RituSlopeOffset();
    if (RfZ2 > RfZ1) {
        EndX = NrmX, EndY = NrmY, EndZ = NrmZ;
        NrmX = 0, NrmY = 0, NrmZ = NrmV;
    } else {
        EndX = 0, EndY = 0, EndZ = NrmV;
    }
    // A hip whose lower end goes on inside a face of its own plane has no end there.
    const bool footCut = RfZ2 > RfZ1 ? CutEnd2 : CutEnd1;
    if (NoshiOmit == 0) {
        for (int course = 0; course <= 4; ++course)
            addLine(RfX1 + NrmX, RfY1 + NrmY, RfZ1 - ((NrmZ + course * 10) + 20), RfX2 + EndX,
                    RfY2 + EndY, RfZ2 - ((EndZ + course * 10) + 20));
        if (footCut) {
        } else if (RfZ2 > RfZ1)
            addLine(RfX2, RfY2, RfZ2 - 20, RfX2 + EndX - 20, RfY2 + EndY, RfZ2 - EndZ - 70);
        else
            addLine(RfX1 + NrmX, RfY1 + NrmY, RfZ1 - NrmZ - 70, RfX1, RfY1, RfZ1 - 20);
    }
    RituHipSide();
    AddP7 = 1;
    if (LevelRoof == 1 || footCut) return;
    if (NoshiOmit == 0) {
        AddP7 = 3;
        addLine(ax, ay, az, bx, by, bz);
    }
}

// The side of the hip's ridge-tile stack, from the shortened hip up to its top course, 60 above
// the offset line 40 above the hip: it hides what lies behind the stack.
void NewPass::RituHipSide() {
    if (NoshiOmit != 0) return;
    const int n = PolyNext;
    addQuad({RfX1, RfY1, RfZ1, RfX2, RfY2, RfZ2, RfX2 + EndX, RfY2 + EndY, RfZ2 - EndZ - 60,
             RfX1 + NrmX, RfY1 + NrmY, RfZ1 - NrmZ - 60});
    // A hip rising into a wall ends against it, and the wall's corner closes its stack there,
    // as a ridge's that runs along a wall: that stack is not stood nearer.
    if (PolyNext > n && !HipAtWall) s.KigoElemNext(0, n) = kHipStackPolygon;
}

// Main ridge: two cap lines and the body face always; with ridge tiles five courses and two
// posts, shortened at both ends, and (unless the roof is level) end lines and end faces.
void NewPass::RituRidgeDraw() {
    AddP3 = static_cast<float>(RfZ1 - 10);
    AddP6 = RfZ2 - 10;
    RituLineAlong();
    AddP3 = static_cast<float>(RfZ1 - 20);
    AddP6 = RfZ2 - 20;
    RituLineAlong();
    AddP7 = 1;
    OrgX1 = RfX1, OrgX2 = RfX2, OrgY1 = RfY1, OrgY2 = RfY2;
    double stackBase;
    if (LevelRoof == 1) {
        StepLen = 20;
        stackBase = 30;
    } else {
        StepLen = 40;
        stackBase = 50;
    }
    DeltaX = RfX2 - RfX1;
    DeltaY = RfY2 - RfY1;
    SlopeLen = std::sqrt(DeltaX * DeltaX + DeltaY * DeltaY);
    StepX = Divide(StepLen, SlopeLen) * DeltaX;
    StepY = Divide(StepLen, SlopeLen) * DeltaY;
    bool cut1 = CutEnd1, cut2 = CutEnd2, wall1 = WallEnd1, wall2 = WallEnd2;
    if (RfX1 == RfX2 && RfY1 > RfY2) {
        std::swap(RfY1, RfY2);
        std::swap(RfZ1, RfZ2);
        std::swap(cut1, cut2);
        std::swap(wall1, wall2);
    }
    // Where the ridge's line goes on along a wall, its tiles run up to the wall: the stack is
    // not shortened there, and the wall's corner closes it without a post or an end mark.
    if (!wall1) RfX1 += StepX, RfY1 += StepY;
    if (!wall2) RfX2 -= StepX, RfY2 -= StepY;
    cut1 = cut1 || wall1;
    cut2 = cut2 || wall2;
    if (NoshiOmit == 0) {
        for (int course = 0; course <= 4; ++course) {
            const double lift = (stackBase + course * 10) + 20;
            addLine(RfX1, RfY1, RfZ1 - lift, RfX2, RfY2, RfZ2 - lift);
        }
        // A ridge that goes on inside a face of its own plane has no end there.
        if (!cut1) addLine(RfX1, RfY1, RfZ1 - 20, RfX1, RfY1, RfZ1 - stackBase - 60);
        if (!cut2) addLine(RfX2, RfY2, RfZ2 - 20, RfX2, RfY2, RfZ2 - stackBase - 60);
    }
    if (LevelRoof != 1) {
        StepX *= 0.75;
        StepY *= 0.75;
        const double l0 =
            std::sqrt((OrgX2 - OrgX1) * (OrgX2 - OrgX1) + (OrgY2 - OrgY1) * (OrgY2 - OrgY1));
        const double halfX = Divide(std::abs(OrgY2 - OrgY1) * StepLen, l0);
        const double halfY = Divide(std::abs(OrgX2 - OrgX1) * StepLen, l0);
        // An end mark standing where a roof seen edge-on reaches nearer is behind its verge.
        const int lineMask = HideMask;
        if (NoshiOmit == 0 && !cut1) {
            AddP7 = 2;
            HideMask = lineMask | RituEdgeOnHides(RfX1, RfY1, RfZ1, RfX1, RfY1, RfX1, RfY1);
            addLine(RfX1 - StepX, RfY1 - StepY, RfZ1 - 130, RfX1, RfY1, RfZ1 - 130);
            addQuad({RfX1 + halfX, RfY1 - halfY, RfZ1, RfX1 + halfX, RfY1 - halfY, RfZ1 - 20,
                     RfX1 + halfX, RfY1 + halfY, RfZ1 - 20, RfX1 + halfX, RfY1 + halfY, RfZ1});
        }
        if (NoshiOmit == 0 && !cut2) {
            AddP7 = 2;
            HideMask = lineMask | RituEdgeOnHides(RfX2, RfY2, RfZ2, RfX2, RfY2, RfX2, RfY2);
            addLine(RfX2, RfY2, RfZ2 - 130, RfX2 + StepX, RfY2 - StepY, RfZ2 - 130);
            addQuad({RfX2 - halfX, RfY2 - halfY, RfZ2, RfX2 - halfX, RfY2 - halfY, RfZ2 - 20,
                     RfX2 + halfX, RfY2 + halfY, RfZ2 - 20, RfX2 + halfX, RfY2 + halfY, RfZ2});
        }
        HideMask = lineMask;
    }
    addQuad({OrgX1, OrgY1, RfZ1 + 20, OrgX2, OrgY2, RfZ2 + 20, OrgX2, OrgY2, RfZ2 - stackBase,
             OrgX1, OrgY1, RfZ1 - stackBase});
    // The ridge-tile stack above the body, between its posts, up to its top course: it hides
    // what lies behind it as the body does.
    if (NoshiOmit == 0)
        addQuad({RfX1, RfY1, RfZ1 - stackBase, RfX2, RfY2, RfZ2 - stackBase, RfX2, RfY2,
                 RfZ2 - stackBase - 60, RfX1, RfY1, RfZ1 - stackBase - 60});
}

}  // namespace brak::elev
