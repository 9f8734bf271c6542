// Openings of the detailed plan: the preparation every non-wall element goes through (end
// classes, side room classes, jamb posts or extensions at the ends, the jamb flags kept in
// field 9), the kind dispatch, the box figures the opening kinds share, and the sliding doors
// with their accessory figures, doors, fixed windows, shutters and hanging walls.
#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <vector>

#include "core/element_attributes.h"
#include "core/opening_accessory.h"
#include "detail/derive_pass.h"

namespace brak::hs {

namespace {

bool isPointColumn(int kind) {
    return kind == 3 || kind == 9 || kind == 10 || (kind >= 12 && kind <= 17);
}

}  // namespace

void HsPass::HsEndClass(int self) {
    // Each end's class from the elements with an end at that point, tested as a scan of the
    // whole table tests them.
    auto endClass = [&](int px, int py) {
        auto meets = [&](int qx, int qy) { return px == qx && py == qy; };
        bool joined = false, column = false, opening = false;
        forEachAt(px, py, [&](int j) {
            const int m = pe(5, j) % 100;
            const int ax = pe(1, j), ay = pe(2, j), bx = pe(3, j), by = pe(4, j);
            if (j != self && (m == 1 || m == 3 || m == 18) &&
                (meets(ax, ay) || (m != 3 && meets(bx, by))))
                joined = true;
            if (m >= 9 && m <= 17 && m != 11 && meets(ax, ay)) column = true;
            if (j != self && (m == 2 || (m >= 4 && m <= 8) || m == 11) &&
                (meets(ax, ay) || meets(bx, by)))
                opening = true;
        });
        // Two openings meeting at an angle close the corner as where a wall turns it.
        return joined || column || !opening || openingTurnsAt(self, px, py) ? 1 : 0;
    };
    EndA = endClass(x1, y1);
    EndB = endClass(x2, y2);
}

bool HsPass::openingTurnsAt(int self, int px, int py) const {
    const long long dx = pe(3, self) - pe(1, self), dy = pe(4, self) - pe(2, self);
    int others = 0;
    bool turns = false;
    forEachAt(px, py, [&](int j) {
        const int m = pe(5, j) % 100;
        if (j == self || !(m == 2 || (m >= 4 && m <= 8) || m == 11)) return;
        const int ax = pe(1, j), ay = pe(2, j), bx = pe(3, j), by = pe(4, j);
        if (!((ax == px && ay == py) || (bx == px && by == py))) return;
        ++others;
        turns = dx * (by - ay) - dy * (bx - ax) != 0;
    });
    // Where more openings meet (two in line and one from the side), those in line meet
    // through their joint and the one from the side ends on it as before.
    return others == 1 && turns;
}

int HsPass::endTreatment(bool atA) {
    const int endClass = atA ? EndA : EndB;
    const int lc = LeftClass, rc = RightClass;
    if (endClass == 0) return 2;
    if (lc == 0 && rc == 0) return 0;
    if (lc < 2 && rc < 2) return 1;
    if (lc > 1 && rc > 1) return 0;
    const float twoPi = Pi + Pi;
    const float theta = atA ? HsAngle(x1, y1, x2, y2) : HsAngle(x2, y2, x1, y1);
    const bool towardLeft = atA ? lc < 2 : lc >= 2;
    float phi = towardLeft ? theta + Pi / 2 : theta + 3 * Pi / 2;
    if (phi >= twoPi) phi -= twoPi;
    return atA ? (HsJoinTest(x1, y1, phi) ? 1 : 0) : (HsJoinTest(x2, y2, phi) ? 1 : 0);
}

void HsPass::keepOutOfWhatStandsOn(int i) {
    Keepout.clear();
    const double ax = pe(1, i), ay = pe(2, i), bx = pe(3, i), by = pe(4, i);
    const double len = std::hypot(bx - ax, by - ay);
    if (len < 1) return;
    const double ux0 = (bx - ax) / len, uy0 = (by - ay) / len;
    // Where a point lies on the opening's axis away from both its ends.
    auto onMiddle = [&](double px, double py) {
        const double along = (px - ax) * ux0 + (py - ay) * uy0;
        const double off = (px - ax) * uy0 - (py - ay) * ux0;
        return std::abs(off) < 1 && along > 1 && along < len - 1;
    };
    const double half = 10.0 * h, module = std::max(1, int(s.ModuleMm));
    // Only an element with a point by the opening's axis can stand on it.
    ensureIndex();
    elemPoints.near(std::min(ax, bx) - 2, std::min(ay, by) - 2, std::max(ax, bx) + 2,
                    std::max(ay, by) + 2, nearElems);
    for (const int j : nearElems) {
        if (j == i || pe(5, j) / 100 == 3) continue;
        const int m = pe(5, j) % 100;
        const double px = pe(1, j), py = pe(2, j);
        if (isPointColumn(m) && m != 11) {
            if (!onMiddle(px, py)) continue;
            double hx = half, hy = half, cx = 1, cy = 0;
            if (m == 3) {
                if (pe(3, j) != 0 || pe(4, j) != 0) {
                    const double n = std::hypot(pe(3, j), pe(4, j));
                    cx = pe(4, j) / n, cy = -pe(3, j) / n;
                }
            } else if (m == 9) {
                hx = 10;
            } else if (m == 10) {
                hy = 10;
            } else {
                hx = 10.0 * pe(6, j) * 48.0 / module;
                hy = m == 15 || m == 17 ? hx : 10.0 * pe(7, j) * 48.0 / module;
            }
            // The square's sides along (cx, cy) and across it.
            const double lx = cy, ly = -cx;
            Keepout.push_back({{px + hx * cx + hy * lx, py + hx * cy + hy * ly},
                               {px - hx * cx + hy * lx, py - hx * cy + hy * ly},
                               {px - hx * cx - hy * lx, py - hx * cy - hy * ly},
                               {px + hx * cx - hy * lx, py + hx * cy - hy * ly}});
            continue;
        }
        if (m != 1 && m != 18) continue;
        // A wall meeting the opening away from its ends: its band from that end on.
        const double qx = pe(3, j), qy = pe(4, j);
        const bool atA = onMiddle(px, py), atB = onMiddle(qx, qy);
        if (atA == atB) continue;
        const double wl = std::hypot(qx - px, qy - py);
        if (wl < 1) continue;
        const double wx = (qx - px) / wl, wy = (qy - py) / wl, nx = wy, ny = -wx;
        Keepout.push_back({{px + half * nx, py + half * ny},
                           {qx + half * nx, qy + half * ny},
                           {qx - half * nx, qy - half * ny},
                           {px - half * nx, py - half * ny}});
    }
}

void HsPass::prepareElement(int i) {
    const int floor = s.CurFloor;
    CurElem = i;
    WaistExchanged = false;
    loadWorking(i);
    {
        const int k = code % 100;
        if (k == 2 || (k >= 4 && k <= 8) || k == 11)
            keepOutOfWhatStandsOn(i);
        else
            Keepout.clear();
    }
    float jamb = 0;
    EndA = EndB = 0;
    TreatA = TreatB = 0;
    LeftClass = RightClass = 0;
    const int kind = code % 100;
    Hinge = attr::hingeDigit(attr);
    Side = 1;
    bool swapped = false;
    if (isPointColumn(kind)) {
        dispatch(kind);
        s.PlanElem(9, floor, i) = 0;
        return;
    }
    if (kind != 8) {
        if (kind == 4 || kind == 5 || kind == 11) {
            Side = attr::sideDigit(attr) == 0 ? 1 : -1;
            if (kind != 11 && Hinge == 1) {
                std::swap(x1, x2);
                std::swap(y1, y2);
                Side = -Side;
                swapped = true;
            }
        }
        readEndsAndSides(i);
        const int lc = LeftClass, rc = RightClass;
        bool skipTreatments = false;
        bool skipA = kind == 5 && Hinge != 1;
        bool skipB = kind == 5 && Hinge == 1;
        // The extra extension follows the same rule where the treatment steps leave it open.
        Extra = ((lc == 1 && rc <= 2) || (lc == 0 && rc <= 1)) ? 30.0f : 0.0f;
        if (!(EndA == 0 && EndB == 0)) {
            if (kind == 18) {
                if (lc > 0) {
                    WaistExchanged = true;
                    const int ax = pe(1, i), ay = pe(2, i);
                    s.PlanElem(1, floor, i) = pe(3, i);
                    s.PlanElem(2, floor, i) = pe(4, i);
                    s.PlanElem(3, floor, i) = ax;
                    s.PlanElem(4, floor, i) = ay;
                } else {
                    skipTreatments = true;
                }
            }
        }
        if (!skipTreatments) {
            if (!skipA) TreatA = endTreatment(true);
            if (!skipB) TreatB = endTreatment(false);
            if (kind != 18) jambLines(swapped);
            const float L0 = Lmm();
            // Where a column's square stands at an end met at a slant (a chamfer between two
            // columns), the square reaches further along the element than half the thickness:
            // the end member and the figure start where the element leaves it.
            // The faces run from where they leave the square to there, and a line across
            // closes the band.
            auto exitAt = [&](bool atA, float side) -> std::optional<float> {
                if (!Ends || !Ends->banded(CurElem)) return std::nullopt;
                const int stored = atA != swapped ? 0 : 1;
                const std::optional<double> exit =
                    Ends->squareExitAt(CurElem, stored, double((swapped ? -side : side) * h));
                if (!exit) return std::nullopt;
                return float(*exit) / u;
            };
            auto beyondSquare = [&](bool atA) {
                const std::optional<float> exit = exitAt(atA, 0);
                return exit && *exit > t + 1 ? *exit - t : 0.0f;
            };
            const float sa = EndA == 1 ? beyondSquare(true) : 0,
                        sb = EndB == 1 ? beyondSquare(false) : 0;
            for (const float side : {-1.0f, 1.0f}) {
                if (sa > 0)
                    if (const std::optional<float> f = exitAt(true, side); f && *f < sa + t)
                        mmLine(*f, side * t, sa + t, side * t);
                if (sb > 0)
                    if (const std::optional<float> f = exitAt(false, side); f && *f < sb + t)
                        mmLine(L0 - sb - t, side * t, L0 - *f, side * t);
            }
            if (sa > 0) mmLine(sa + t, -t, sa + t, t);
            if (sb > 0) mmLine(L0 - sb - t, -t, L0 - sb - t, t);
            if (TreatA == 1) {
                mmLine(sa + t, -t, sa + t + 45, -t);
                mmLine(sa + t, t, sa + t + 45, t);
                mmLine(sa + t, t, sa + t + 45, -t);
            }
            if (TreatB == 1) {
                mmLine(L0 - sb - t - 45, -t, L0 - sb - t, -t);
                mmLine(L0 - sb - t - 45, t, L0 - sb - t, t);
                mmLine(L0 - sb - t - 45, t, L0 - sb - t, -t);
            }
            if (TreatA == 1 || sa > 0) moveFirst((TreatA == 1 ? 45 : 0) + sa, 0);
            if (TreatB == 1 || sb > 0) moveSecond(-((TreatB == 1 ? 45 : 0) + sb), 0);
            if (TreatA == 2) moveFirst(-(t + Extra), 0);
            if (TreatB == 2) moveSecond(t + Extra, 0);
            if ((TreatA == 1 && !swapped) || (TreatB == 1 && swapped)) jamb += 1;
            if ((TreatA == 1 && swapped) || (TreatB == 1 && !swapped)) jamb += 2;
        }
    } else {
        // A hanging wall takes no posts and keeps its length, but the wall going on in line
        // at an end runs its lines through the jamb piece there and closes the band across.
        readEndsAndSides(i);
        jambLines(false);
    }
    HsDirection();
    dispatch(kind);
    Keepout.clear();
    s.PlanElem(9, floor, i) = jamb;
}

void HsPass::correctedOuterWallJambs(int i) {
    CurElem = i;
    WaistExchanged = false;
    loadWorking(i);
    Keepout.clear();
    TreatA = TreatB = 0;
    readEndsAndSides(i);
    jambLines(false);
    closedFaces();
}

void HsPass::readEndsAndSides(int i) {
    HsEndClass(i);
    HsDirection();
    std::tie(LeftClass, RightClass) = HsSideClasses(x1, y1, x2, y2);
}

void HsPass::jambLines(bool swapped) {
    if (!Ends || !Ends->banded(CurElem)) return;
    const int kind = code % 100;
    const float Lm = Lmm(), module = float(s.ModuleMm);
    // An outer sliding door with a 和室 on its room side stands out of the wall: its frame
    // meets the outer face 30 mm short of the jamb's half thickness.
    const bool outerSash = kind == 2 && attr2 > 0;
    const bool mirrored =
        outerSash && accessoryPlace(s, s.CurFloor, CurElem).outsideRight(x1, y1, x2, y2);
    const int roomClass = mirrored ? LeftClass : RightClass;
    const float outerSide = mirrored ? 1.0f : -1.0f;
    const int sx = pe(1, CurElem), sy = pe(2, CurElem), ex = pe(3, CurElem), ey = pe(4, CurElem);
    for (int w = 0; w < 2; ++w) {
        const int end = (w == 0) != swapped ? 0 : 1;
        const bool post = (w == 0 ? TreatA : TreatB) == 1;
        int walls = 0;
        for (const float side : {-1.0f, 1.0f}) {
            const float v = swapped ? -side : side;
            // A waist wall going on in line runs its faces through the jamb piece as a wall
            // does.
            const std::optional<int> wall = Ends->jambWall(CurElem, end, double(v * h), true);
            walls += wall.has_value();
            const float reach =
                outerSash && roomClass == 2 && side == outerSide && !post ? t - 30 : t;
            if (reach <= 0) continue;
            // Where another opening goes on in line (windows or doors laid end to end), the
            // two figures meet at their joint: neither has a wall face there to run on.
            if (!wall) continue;
            // The wall's lines on this side: its face and the finish inside it of a 和室 or a
            // closet beside the jamb itself. The wall's side may border another room further
            // on (the rooms meeting at the opening's end, or changing along the wall).
            const bool waist = pe(5, *wall) % 100 == 18;
            const float mid = (w == 0 ? reach / 2 : Lm - reach / 2) * u;
            const int cls = waist ? 1 : HsRoomClass(localX(mid, side * h), localY(mid, side * h));
            std::vector<float> at = {h};
            if (cls == 2) at = {h, h - 2112 / module, h - 2880 / module};
            if (cls == 3) at = {h, h - 1824 / module};
            for (const float m : at) {
                const float b = side * m / u;
                if (w == 0)
                    mmLine(0, b, reach, b);
                else
                    mmLine(Lm - reach, b, Lm, b);
            }
        }
        // At a corner, where a wall meets the end from the side and none goes on in line, the
        // face on the corner's outer side runs from the jamb on round the end to the wall's
        // outer face.
        const int px = end == 0 ? sx : ex, py = end == 0 ? sy : ey;
        const bool corner = Ends->wallAtEnd(CurElem, end) || openingTurnsAt(CurElem, px, py);
        if (walls == 0 && corner) {
            for (const float side : {-1.0f, 1.0f}) {
                const float v = swapped ? -side : side;
                const WallEnds::Span sp = Ends->line(CurElem, double(v * h));
                const float past = float(end == 0 ? -sp.from : sp.to) / u;
                if (past <= -t + 0.5f) continue;
                const float b = side * h / u;
                if (w == 0)
                    mmLine(-past, b, t, b);
                else
                    mmLine(Lm - t, b, Lm + past, b);
            }
        }
        // The wall going on in line ends at the jamb, or the wall meeting the end from the side
        // (in a T or at a corner) has its face there: a line across the band closes it.
        if (walls >= 1 || corner) {
            if (w == 0)
                mmLine(t, -t, t, t);
            else
                mmLine(Lm - t, -t, Lm - t, t);
        }
    }
}

void HsPass::dispatch(int kind) {
    switch (kind) {
        case 2:
            HsSlidingDoor();
            break;
        case 3:
            HsColumnMark();
            break;
        case 4:
            HsDoor();
            break;
        case 5:
            HsKatabiki();
            break;
        case 6:
            HsFix();
            break;
        case 7:
            HsShutter();
            break;
        case 8:
            HsTarekabe();
            break;
        case 9:
        case 10:
            HsHalfPost();
            break;
        case 11:
            HsOrido();
            break;
        case 12:
        case 13:
            HsHColumn();
            break;
        case 14:
            HsBoxColumn();
            break;
        case 15:
            HsPipeColumn();
            break;
        case 16:
            HsRcColumn();
            break;
        case 17:
            HsRcCircle();
            break;
        case 18:
            HsWaistWall();
            break;
        default:
            break;
    }
}

void HsPass::HsPanelBox(float a1, float a2, float b, float w) {
    sashLine(a1, b - w, a2, b - w);
    sashLine(a2, b + w, a2, b - w);
    sashLine(a2, b + w, a1, b + w);
    sashLine(a1, b - w, a1, b + w);
}

void HsPass::sashLine(float a1, float b1, float a2, float b2) {
    if (!SashClip) return mmLine(a1, b1, a2, b2);
    const BandClip& c = *SashClip;
    if (b1 == b2) {
        // Along: the part beyond a jamb inside the band goes.
        if (b1 <= c.face) return mmLine(a1, b1, a2, b2);
        const bool up = a1 <= a2;
        float lo = std::max(std::min(a1, a2), c.from), hi = std::min(std::max(a1, a2), c.to);
        if (hi - lo <= 0) return;
        return up ? mmLine(lo, b1, hi, b2) : mmLine(hi, b1, lo, b2);
    }
    // Across, beyond a jamb: it ends at the outer face.
    if (a1 >= c.from && a1 <= c.to) return mmLine(a1, b1, a2, b2);
    const float e1 = std::min(b1, c.face), e2 = std::min(b2, c.face);
    if (e1 == e2) return;
    mmLine(a1, e1, a2, e2);
}

void HsPass::HsLeafPair(float a1, float a2, float b, float w) {
    const float e = 60;
    HsPanelBox(a1, a1 + e, b, w);
    sashLine(a2 - e, b - w, a2, b - w);
    sashLine(a2, b + w, a2, b - w);
    sashLine(a2, b + w, a2 - e, b + w);
    sashLine(a2 - e, b - w, a2 - e, b + w);
    sashLine(a1 + e, b, a2 - e, b);
}

void HsPass::HsOuterLine() {
    if (std::abs(attr2) < std::abs(f8)) mmAlong(t + 30, Lmm() - t - 30, 50 + t);
}

// An exterior sliding door is drawn with the outdoors on the left of its working direction:
// where the outside of its wall lies on the right, the ends and the sides are exchanged for the
// figure and put back after it.
void HsPass::HsSlidingDoor() {
    Mirrored = false;
    if (attr2 > 0) {
        const AccessoryPlace place = accessoryPlace(s, s.CurFloor, CurElem);
        Mirrored = place.outsideRight(x1, y1, x2, y2);
    }
    auto exchange = [&] {
        std::swap(x1, x2);
        std::swap(y1, y2);
        std::swap(LeftClass, RightClass);
        std::swap(EndA, EndB);
        HsDirection();
    };
    if (Mirrored) exchange();
    slidingDoorFigure();
    if (Mirrored) exchange();
    Mirrored = false;
}

void HsPass::slidingDoorFigure() {
    const int sx1 = x1, sy1 = y1, sx2 = x2, sy2 = y2;
    auto restore = [&] {
        x1 = sx1;
        y1 = sy1;
        x2 = sx2;
        y2 = sy2;
        HsDirection();
    };
    HsDirection();
    int n = attr::panelDigit(attr);
    if (n == 0) n = 2;
    const int lc = LeftClass, rc = RightClass;
    if (attr2 <= 0) {
        if (!(lc > 1 && rc > 1)) {
            const float b = lc > 1 ? 25 : rc > 1 ? -25 : 0;
            const float w = (lc > 1 || rc > 1) ? t + 25 : t + 50;
            const float Lm = Lmm();
            if (EndA == 1) HsFrameBox(t, t + 30, b, w);
            if (EndB == 1) HsFrameBox(Lm - t - 30, Lm - t, b, w);
            if (EndA == 1) moveFirst(30, 0);
            if (EndB == 1) moveSecond(-30, 0);
            HsDirection();
        }
        HsFacePair(t * u, t * u);
        const float Lm = Lmm(), P = (Lm - 2 * t) / float(n);
        if (n == 3) {
            HsPanelBox(t, t + P + 30, -45, 15);
            HsPanelBox(t + P - 30, t + 2 * P + 30, 0, 15);
            HsPanelBox(t + 2 * P - 30, Lm - t, 45, 15);
            mmMark(t + P);
            mmMark(t + 2 * P);
        } else if (n == 4) {
            HsPanelBox(t, t + P + 30, -15, 15);
            HsPanelBox(t + P - 30, t + 3 * P + 30, 15, 15);
            HsPanelBox(t + 3 * P - 30, Lm - t, -15, 15);
            mmMark(t + P);
            mmMark(Lm / 2);
            mmMark(t + 3 * P);
        } else {
            HsPanelBox(t, Lm / 2 + 30, -15, 15);
            HsPanelBox(Lm / 2 - 30, Lm - t, 15, 15);
            mmMark(Lm / 2);
        }
        restore();
        return;
    }
    {
        const float Lm = Lmm();
        if (rc == 0 || rc == 1 || rc == 3) {
            const float b = rc == 3 ? t - 15 : t - 10, w = rc == 3 ? t - 7.5f : t + 10;
            HsFrameBox(t, t + 30, b, w);
            HsFrameBox(Lm - t - 30, Lm - t, b, w);
            HsOuterLine();
            moveFirst(10, -(t + 10));
            moveSecond(-10, -(t + 10));
        } else {
            mmAlong(t, Lm - t, t);
            moveFirst(-20, -(t + 40));
            moveSecond(20, -(t + 40));
        }
    }
    HsDirection();
    const float Lm = Lmm(), P = (Lm - 2 * t) / float(n);
    if (rc == 2) {
        // The sash of a 和室 runs 20 mm past each jamb on the outside: where the wall goes on in
        // line beyond a jamb, what of its leaves would lie inside that wall's band is left out.
        auto wallBeyond = [&](bool first) {
            if (!Ends || !Ends->banded(CurElem)) return false;
            const int end = first != Mirrored ? 0 : 1;
            const float v = Mirrored ? 1.0f : -1.0f;
            return Ends->jambWall(CurElem, end, double(v * h)).has_value();
        };
        constexpr float far = 1e9f;
        SashClip = BandClip{wallBeyond(true) ? t + 20 : -far, wallBeyond(false) ? Lm - t - 20 : far,
                            t + 40 - h / u};
    }
    HsPanelBox(t - 10, Lm - t + 10, 0, 40);
    if (n == 3) {
        HsLeafPair(t, t + P + 30, -39, 13);
        HsLeafPair(t + P - 30, t + 2 * P + 30, 0, 13);
        HsLeafPair(t + 2 * P - 30, Lm - t, 39, 13);
        mmMark(t + P);
        mmMark(t + 2 * P);
    } else if (n == 4) {
        HsLeafPair(t, t + P + 30, -15, 15);
        HsLeafPair(t + P - 30, Lm / 2, 15, 15);
        HsLeafPair(Lm / 2, t + 3 * P + 30, 15, 15);
        HsLeafPair(t + 3 * P - 30, Lm - t, -15, 15);
        mmMark(t + P);
        mmMark(Lm / 2);
        mmMark(t + 3 * P);
    } else {
        HsLeafPair(t, Lm / 2 + 30, -15, 15);
        HsLeafPair(Lm / 2 - 30, Lm - t, 15, 15);
        mmMark(Lm / 2);
    }
    SashClip.reset();
    restore();
    HsSlidingAccessory();
}

void HsPass::HsSlidingAccessory() {
    const int set = attr::accessorySet(attr);
    auto in = [set](std::initializer_list<int> v) {
        for (int x : v)
            if (x == set) return true;
        return false;
    };
    // The pocket stands at the end the one rule gives, the first of the working ends or the
    // second.
    const AccessoryPlace place = accessoryPlace(s, s.CurFloor, CurElem);
    const bool first = place.pocket && place.atSecond == Mirrored;
    if (place.pocket) {
        const float Lm = Lmm(), M2 = float(s.ModuleMm) / 2;
        const float c = t + (RightClass == 2 ? 80.0f : 50.0f);
        auto A = [&](float a) { return first ? a : Lm - a; };
        auto line = [&](float a1, float b1, float a2, float b2) { mmLine(A(a1), b1, A(a2), b2); };
        line(t, -(c + 8), t - M2 + 8, -(c + 8));
        line(t - M2 + 8, -(c + 83), t - M2 + 8, -(c + 8));
        line(t - M2 + 8, -(c + 83), t - 8, -(c + 83));
        line(t - 8, -(c + 46), t - 8, -(c + 83));
        line(t - 8, -(c + 46), Lm - t + 30, -(c + 46));
        line(Lm - t + 30, -c, Lm - t + 30, -(c + 46));
        line(Lm - t + 30, -c, t - M2, -c);
        line(t - M2, -(c + 91), t - M2, -c);
        line(t - M2, -(c + 91), t, -(c + 91));
        line(t, -(c + 46), t, -(c + 91));
        mmDotAlong(A(t - M2 + 8), A(t - 8), -(c + 68.5f));
        mmDotAlong(A(t - M2 + 8), A(Lm - t + 30), -(c + 23));
        line(t - M2, -(t + 45), t - M2 + 45, -(t + 45));
        line(t - M2, -(t + 37), t - M2 + 45, -(t + 37));
        line(t - M2 + 75, -(t + 45), t - 30, -(t + 45));
        line(t - M2 + 75, -(t + 37), t - 30, -(t + 37));
        line(t - M2 + 45, -c, t - M2 + 45, -t);
        line(t - M2 + 75, -c, t - M2 + 75, -t);
        return;
    }
    if (!in({4, 16, 36})) return;
    const float g = (t + 45) * u + 3.6f;
    const float a1 = t * u - 1.6f, a2 = L - t * u;
    const int nx1 = localX(a1, -g), ny1 = localY(a1, -g);
    const int nx2 = localX(a2, -g), ny2 = localY(a2, -g);
    x1 = nx1;
    y1 = ny1;
    x2 = nx2;
    y2 = ny2;
    HsDirection();
    const float bound = L;
    for (float k = 1; k <= bound; k += 5) {
        HsLocalLine(0, 0, 0, -1.6f);
        HsLocalLine(1.6f, -1.6f, 0, -1.6f);
        HsLocalLine(1.6f, -1.6f, 1.6f, 0);
        HsLocalLine(0, 0, 1.6f, 0);
        x1 = ri(float(x1) + 50.0f * ux);
        y1 = ri(float(y1) - 50.0f * uy);
    }
}

void HsPass::HsDoorArc(float ca, float cb, float r, float start) {
    const float twoPi = Pi + Pi;
    const float root = float(std::sqrt(1.00001 - double(uy) * uy));
    const float theta =
        ux >= 0 ? float(std::atan(double(uy / root))) : float(Pi - std::atan(double(uy / root)));
    start += theta;
    if (start < 0) start += twoPi;
    if (start >= twoPi) start -= twoPi;
    float end = start + Pi / 2;
    if (end > twoPi) end -= twoPi;
    const float cu = ca * u, cv = cb * u;
    // A door narrower than the wall has no leaf to swing: its arc gets radius 0.
    HsEmitArc(localX(cu, cv), localY(cu, cv), ri(10.0f * std::max(r, 0.0f) * u),
              ri(1000.0f * start), (ri(1000.0f * end) / 10) * 10 + 1005);
}

void HsPass::HsDoor() {
    const int lc = LeftClass, rc = RightClass;
    const float sg = float(Side);
    enum Frame { Half, Wide, Through, Closet };
    auto frames = [&](Frame f) {
        float b = 0, w = 0;
        switch (f) {
            case Half:
                b = sg * t / 2, w = t / 2;
                break;
            case Wide:
                b = sg * (t + 50) / 2, w = (t + 50) / 2;
                break;
            case Through:
                b = 0, w = t + 50;
                break;
            case Closet:
                b = -25 * sg, w = t + 25;
                break;
        }
        const float Lm = Lmm();
        if (EndA == 1) HsFrameBox(t, t + 30, b, w);
        if (EndB == 1) HsFrameBox(Lm - t - 30, Lm - t, b, w);
    };
    auto shrink = [&] {
        moveFirst(30, 0);
        moveSecond(-30, 0);
        HsDirection();
    };
    auto outlines = [&] {
        const float Lm = Lmm();
        auto poly = [&](std::initializer_list<std::pair<float, float>> pts) {
            const std::pair<float, float>* p = pts.begin();
            for (size_t k = 0; k < pts.size(); ++k) {
                const auto& a = p[k];
                const auto& b = p[(k + 1) % pts.size()];
                mmLine(a.first, a.second, b.first, b.second);
            }
        };
        if (EndA == 1)
            poly({{t, -sg * (t + 50)},
                  {t + 25, -sg * (t + 50)},
                  {t + 25, -sg * t},
                  {t + 40, -sg * t},
                  {t + 40, 0},
                  {t, 0}});
        if (EndB == 1)
            poly({{Lm - t - 25, -sg * (t + 50)},
                  {Lm - t, -sg * (t + 50)},
                  {Lm - t, 0},
                  {Lm - t - 40, 0},
                  {Lm - t - 40, -sg * t},
                  {Lm - t - 25, -sg * t}});
        moveFirst(25, -sg * t);
        moveSecond(-25, -sg * t);
        HsDirection();
    };
    if (attr2 > 0) {
        if (rc >= 2) {
            frames(Half);
        } else {
            frames(Wide);
        }
        outlines();
    } else if (lc >= 2) {
        frames(rc <= 1 ? Wide : Half);
    } else if (rc <= 1) {
        frames(Through);
        shrink();
        frames(Half);
    } else if (rc == 3) {
        frames(Closet);
        shrink();
        frames(Half);
    } else {
        frames(Half);
    }
    const float Lm = Lmm();
    HsPanelBox(t, Lm - t, -20 * sg, 20);
    mmAcross(Lm / 2, -sg * (t + 320), sg * (280 - t));
    const float halfPi = Pi / 2;
    if (Hinge <= 1) {
        mmAcross(t, -sg * (Lm - 2 * t + 40), -40 * sg);
        HsDoorArc(t, -40 * sg, Lm - 2 * t, Side == 1 ? 0 : -halfPi);
    } else {
        mmAcross(t, -sg * ((Lm - 2 * t) / 2 + 40), -40 * sg);
        mmAcross(Lm - t, -sg * ((Lm - 2 * t) / 2 + 40), -40 * sg);
        HsDoorArc(t, -40 * sg, Lm / 2 - t, Side == 1 ? 0 : -halfPi);
        HsDoorArc(Lm - t, -40 * sg, Lm / 2 - t, Side == 1 ? halfPi : Pi);
    }
}

void HsPass::HsFix() {
    int lc = LeftClass, rc = RightClass;
    if (attr2 <= 0) {
        const float Lm = Lmm();
        if (lc <= 1) {
            if (EndA == 1) HsFrameBox(t, t + 30, -(45 + t), 5 + t);
            if (EndB == 1) HsFrameBox(Lm - t - 30, Lm - t, -(45 + t), 5 + t);
        }
        if (rc <= 1) {
            if (EndA == 1) HsFrameBox(t, t + 30, 45 + t / 2, 5 + t / 2);
            if (EndB == 1) HsFrameBox(Lm - t - 30, Lm - t, 45 + t / 2, 5 + t / 2);
        }
    } else {
        int ea = EndA, eb = EndB;
        if (rc == 0 && lc != 0) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            std::swap(lc, rc);
            std::swap(ea, eb);
            HsDirection();
        }
        if (rc != 1) {
            moveFirst(0, -(40 + t));
            moveSecond(0, -(40 + t));
        } else {
            const float Lm = Lmm();
            if (ea == 1) HsFrameBox(t, t + 30, 15 + t / 2, 35 + t / 2);
            if (eb == 1) HsFrameBox(Lm - t - 30, Lm - t, 15 + t / 2, 35 + t / 2);
            HsOuterLine();
            const float b = (10 + t) * u;
            const int dx = ri(10.0f * b * uy), dy = ri(10.0f * b * ux);
            x1 = ri(x1 - dx);
            y1 = ri(y1 - dy);
            x2 = ri(x2 - dx);
            y2 = ri(y2 - dy);
        }
    }
    HsDirection();
    const float Lm = Lmm();
    mmLine(t, -40, t + 30, -40);
    mmLine(t + 30, 40, t + 30, -40);
    mmLine(t + 30, 40, t, 40);
    mmLine(t, -40, t, 40);
    mmAlong(t + 30, Lm - t - 30, -5);
    mmAlong(t + 30, Lm - t - 30, 5);
    mmLine(Lm - t - 30, -40, Lm - t, -40);
    mmLine(Lm - t, 40, Lm - t, -40);
    mmLine(Lm - t, 40, Lm - t - 30, 40);
    mmLine(Lm - t - 30, -40, Lm - t - 30, 40);
}

void HsPass::HsShutter() {
    HsFacePair(t * u, t * u);
    faceLine(t * u, -10 * u, true);
    faceLine(t * u, 10 * u, true);
}

void HsPass::HsTarekabe() {
    HsDirection();
    // The lines keep clear of the jamb piece a wall ends in at each end; where only a door or
    // a window goes on in line, no jamb piece stands there and they run to its frame. On the
    // middle of an outer opening, whose figure keeps to the outside of its axis and leaves the
    // band open on the room's side, they run on to that axis as a wall's faces do; inside an
    // opening between rooms they stop at its band's face.
    auto outerOpening = [&](int o) {
        if (pe(1, o) == pe(3, o) && pe(2, o) == pe(4, o)) return false;
        const auto [left, right] = HsSideClasses(pe(1, o), pe(2, o), pe(3, o), pe(4, o));
        return left == 0 || right == 0;
    };
    auto inset = [&](int end) {
        if (!Ends || !Ends->banded(CurElem)) return t;
        if (const std::optional<int> o = Ends->onOpeningMiddle(CurElem, end); o && outerOpening(*o))
            return 0.0f;
        if (Ends->wallAtEnd(CurElem, end)) return t;
        for (const float v : {-h, h})
            if (Ends->openingInLine(CurElem, end, double(v))) return 0.0f;
        return t;
    };
    const float a = inset(0), b = inset(1);
    for (const float side : {-1.0f, 1.0f}) {
        const float c = side * t * u;
        const int X1 = localX(a * u, c), Y1 = localY(a * u, c);
        const int X2 = ri(float(x2) + 10.0f * (-b * u * ux + c * uy));
        const int Y2 = ri(float(y2) + 10.0f * (c * ux + b * u * uy));
        HsEmitDot(X1, Y1, X2, Y2);
    }
}

void HsPass::HsOrido() {
    const int lc = LeftClass, rc = RightClass;
    if (lc <= 1 || rc <= 1) {
        float b, w;
        if (lc <= 1 && rc <= 1) {
            b = 0, w = t + 50;
        } else if (lc >= 2) {
            b = 25, w = t + 25;
        } else {
            b = -25, w = t + 25;
        }
        const float Lm = Lmm();
        if (TreatA == 1) HsFrameBox(t, t + 30, b, w);
        if (TreatB == 1) HsFrameBox(Lm - t - 30, Lm - t, b, w);
        if (TreatA == 1) moveFirst(30, 0);
        if (TreatB == 1) moveSecond(-30, 0);
    }
    HsDirection();
    const float Lm = Lmm();
    HsLeafPair(t, Lm / 2, 0, 15);
    HsLeafPair(Lm / 2, Lm - t, 0, 15);
    const int H = attr / 10000, F = (attr / 1000) % 10;
    const float A = H == 1 ? Lm / 2 : t;
    const float q = F == 0 ? -1.0f : 1.0f;
    const float P = (Lm - 2 * t) / 4;
    mmLine(A, 30 * q, A + P, P * q);
    mmLine(A + P, P * q, A + 2 * P, 30 * q);
}

}  // namespace brak::hs
