// Walls of the detailed plan: both faces, the finish layers on the sides of Japanese-style
// rooms and closets, the end members and the studs, the waist walls' closed outline, and the
// finish lines along the faces that border ordinary rooms or the outside, trimmed at the
// element that meets each end.
#include <algorithm>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "detail/derive_pass.h"

namespace brak::hs {

std::pair<int, int> HsPass::wallClasses(int i) const {
    const float X1 = float(pe(1, i)), Y1 = float(pe(2, i)), X2 = float(pe(3, i)),
                Y2 = float(pe(4, i));
    const float dx = X2 - X1, dy = Y2 - Y1, d = std::sqrt(dx * dx + dy * dy);
    if (d == 0) return {1, 1};
    const float vx = dx / d, vy = (Y1 - Y2) / d, half = d / 20.0f;
    return {
        HsRoomClass(ri(X1 + 10.0f * (half * vx - h * vy)), ri(Y1 + 10.0f * (-h * vx - half * vy))),
        HsRoomClass(ri(X1 + 10.0f * (half * vx + h * vy)), ri(Y1 + 10.0f * (h * vx - half * vy)))};
}

std::vector<HsPass::SideStretch> HsPass::sideStretches(int i, int side) const {
    const float X1 = float(pe(1, i)), Y1 = float(pe(2, i)), X2 = float(pe(3, i)),
                Y2 = float(pe(4, i));
    const float dx = X2 - X1, dy = Y2 - Y1, d = std::sqrt(dx * dx + dy * dy);
    if (d == 0) return {};
    const float vx = dx / d, vy = (Y1 - Y2) / d, len = d / 10.0f;
    // Where a room's corner lies on the wall's axis away from its ends, the room beside the
    // wall may change.
    std::vector<float> cuts{0.0f, len};
    const int floor = s.CurFloor;
    // Only a room with a corner by the wall can have one on its axis.
    ensureIndex();
    constexpr float by = 5;
    roomCorners.near(std::min(X1, X2) - by, std::min(Y1, Y2) - by, std::max(X1, X2) + by,
                     std::max(Y1, Y2) + by, nearRooms);
    for (const int j : nearRooms) {
        const float f1 = float(s.RoomElem(1, floor, j)), f2 = float(s.RoomElem(2, floor, j)),
                    f3 = float(s.RoomElem(3, floor, j)), f4 = float(s.RoomElem(4, floor, j));
        const bool three = s.RoomElem(8, floor, j) >= 10000;
        const std::pair<float, float> corners[4] = {
            {f1, f2},
            {f3, f4},
            three ? std::pair{float(s.RoomElem(6, floor, j)), float(s.RoomElem(7, floor, j))}
                  : std::pair{f3, f2},
            {f1, f4}};
        for (const auto& [px, py] : std::span(corners, three ? 3 : 4)) {
            const float cx = (px - X1) / 10.0f, cy = (py - Y1) / 10.0f;
            const float t = cx * vx - cy * vy, v = cx * vy + cy * vx;
            if (std::abs(v) <= 0.2f && t > 2 * h && t < len - 2 * h) cuts.push_back(t);
        }
    }
    std::sort(cuts.begin(), cuts.end());
    std::vector<SideStretch> out;
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        const float a = cuts[k], b = cuts[k + 1];
        if (b - a < 1.0f) continue;
        const float m = (a + b) / 2, off = float(side) * h;
        const int cls =
            HsRoomClass(ri(X1 + 10.0f * (m * vx + off * vy)), ri(Y1 + 10.0f * (off * vx - m * vy)));
        if (!out.empty() && out.back().cls == cls) {
            out.back().to = b;
        } else {
            if (!out.empty()) out.back().to = a;
            out.push_back({out.empty() ? 0.0f : a, b, cls});
        }
    }
    if (!out.empty()) out.back().to = len;
    if (out.size() < 2) out.clear();
    return out;
}

void HsPass::makeWallEnds() {
    Ends.reset();
    const float module = float(s.ModuleMm);
    // A side's innermost line: the finish of a 和室 side 30 mm, of a 押入 side 19 mm inside its
    // face, else the face. The wall ends ask for it while the floor is drawn, after this
    // returns, so it holds the module itself.
    auto inset = [module](int cls) {
        return cls == 2 ? 2880 / module : cls == 3 ? 1824 / module : 0.0f;
    };
    // The lines along each side: a 和室 side has two 22 mm and 30 mm inside its face, a 押入
    // side one at 19 mm; a face toward a room has its finish lines 22 mm and 45 mm beyond
    // it, toward the outside 37 mm and 45 mm (a waist wall's only toward a room).
    const float f45 = 4320 / module;
    auto lines = [module, f45, this](int cls, double sign, bool waist) {
        std::vector<double> at;
        if (cls == 2 && !waist) at = {sign * (h - 2112 / module), sign * (h - 2880 / module)};
        if (cls == 3 && !waist) at = {sign * (h - 1824 / module)};
        if (cls == 1) at = {sign * (h + 2112 / module), sign * (h + f45)};
        if (cls == 0 && !waist) at = {sign * (h + 3552 / module), sign * (h + f45)};
        return at;
    };
    steps([&] {
        // The stretches of the walls' sides, once a floor.
        Stretches.assign(size_t(elemCount()) + 1, {});
        StretchesFloor = s.CurFloor;
        for (int e = 1; e <= elemCount(); ++e) {
            const int c = pe(5, e);
            if (c % 100 == 1 && c / 100 != 3)
                Stretches[size_t(e)] = {sideStretches(e, -1), sideStretches(e, 1)};
        }
        Ends.emplace(s, s.CurFloor, h, [this, inset](int e) {
            const auto [A, B] = wallClasses(e);
            return std::pair<double, double>{-(h - inset(A)), h - inset(B)};
        });
        Ends->setInnerLines([this, lines](int e) {
            const auto [A, B] = wallClasses(e);
            const bool waist = pe(5, e) % 100 == 18;
            // A side along which the room changes has the lines of each of its rooms, so that
            // the walls meeting either end find the like lines there.
            auto side = [&](int cls, int sign) {
                std::vector<double> at = lines(cls, sign, waist);
                if (waist) return at;
                const size_t k = size_t(e);
                if (k >= Stretches.size()) return at;
                for (const SideStretch& st : Stretches[k][sign < 0 ? 0 : 1])
                    for (double v : lines(st.cls, sign, waist))
                        if (std::find(at.begin(), at.end(), v) == at.end()) at.push_back(v);
                return at;
            };
            return std::pair{side(A, -1), side(B, 1)};
        });
    });
}

void HsPass::endedLine(float b, bool inner, bool innermost) {
    // Without the floor's wall ends (a stage run on its own), faces run the whole length and
    // finish lines stop half a thickness short of both ends.
    WallEnds::Span sp = inner ? WallEnds::Span{h, -h} : WallEnds::Span{0, 0};
    if (Ends) sp = Ends->line(CurElem, b, inner);
    const float from = float(sp.from), to = L + float(sp.to);
    HsLocalLine(from, b, to, b);
    // A face ending at a column where another wall meets this one at an acute angle goes on
    // beyond the square to the other wall's face, where the finish lines beyond them mitre.
    if (Ends && !inner)
        for (int end = 0; end < 2; ++end)
            if (const auto m = Ends->faceMitreBeyondSquare(CurElem, end, b)) {
                const float sq = float(m->square), mi = float(m->mitre);
                end == 0 ? HsLocalLine(-mi, b, -sq, b) : HsLocalLine(L + sq, b, L + mi, b);
            }
    // Where the wall goes on in line without this finish (a 和室 ending where its wall runs on
    // beside another room), its innermost line is closed across to the face.
    if (!innermost || !Ends) return;
    const float face = b < 0 ? -h : h;
    if (Ends->endsInLine(CurElem, 0, b)) HsLocalLine(from, b, from, face);
    if (Ends->endsInLine(CurElem, 1, b)) HsLocalLine(to, b, to, face);
}

void HsPass::closedEnds(bool jambs) {
    if (!Ends) return;
    for (int end = 0; end < 2; ++end) {
        const std::optional<double> t = Ends->closing(CurElem, end);
        if (!t || (!jambs && *t <= 0)) continue;
        const float a = end == 0 ? -float(*t) : L + float(*t);
        HsLocalLine(a, h, a, -h);
    }
}

void HsPass::wallToOpeningAxis() {
    if (!Ends) return;
    // The opening's figure leaves the band open on the wall's side of its axis: the wall's
    // faces run on from the opening's face to its axis, and a line closes the wall there.
    for (int end = 0; end < 2; ++end) {
        if (!Ends->onOpeningMiddle(CurElem, end)) continue;
        const float a = end == 0 ? 0.0f : L;
        for (const float b : {h, -h}) {
            const WallEnds::Span sp = Ends->line(CurElem, b);
            const float at = end == 0 ? float(sp.from) : L + float(sp.to);
            if (std::abs(at - a) > 1e-3f) HsLocalLine(a, b, at, b);
        }
        HsLocalLine(a, h, a, -h);
    }
}

void HsPass::wallStage() {
    const int floor = s.CurFloor;
    for (int i = 1; i <= elemCount() && !left(); ++i) {
        const int c = pe(5, i);
        if (c % 100 != 1 || c / 100 == 3) continue;
        steps([&] {
            CurElem = i;
            loadWorking(i);
            HsDirection();
            const float half = L / 2;
            const int A = HsRoomClass(ri(float(x1) + 10.0f * (half * ux - h * uy)),
                                      ri(float(y1) + 10.0f * (-h * ux - half * uy)));
            const int B = HsRoomClass(ri(float(x1) + 10.0f * (half * ux + h * uy)),
                                      ri(float(y1) + 10.0f * (h * ux - half * uy)));
            s.PlanElem(6, floor, i) = A;
            s.PlanElem(7, floor, i) = B;
            if (StretchesFloor == floor && size_t(i) < Stretches.size()) {
                StretchA = Stretches[size_t(i)][0];
                StretchB = Stretches[size_t(i)][1];
            } else {
                StretchA = sideStretches(i, -1);
                StretchB = sideStretches(i, 1);
            }
            HsWallBody(A, B);
            StretchA.clear();
            StretchB.clear();
        });
    }
}

void HsPass::HsWallBody(int A, int B) {
    // The faces toward another room or the outside go to the face buffer, a side along which
    // the room changes by the stretch of each room.
    auto defer = [&](const std::vector<SideStretch>& st, int sideClass, bool forward, int cls,
                     int kind) {
        if (st.empty()) {
            if (sideClass == cls) HsDeferLine(forward, kind);
            return;
        }
        for (size_t k = 0; k < st.size(); ++k) {
            if (st[k].cls != cls || int(Faces.size()) >= kFaceBuffer) continue;
            const bool first = k == 0, last = k + 1 == st.size();
            const int ax = first ? x1 : ri(float(x1) + 10.0f * st[k].from * ux);
            const int ay = first ? y1 : ri(float(y1) - 10.0f * st[k].from * uy);
            const int bx = last ? x2 : ri(float(x1) + 10.0f * st[k].to * ux);
            const int by = last ? y2 : ri(float(y1) - 10.0f * st[k].to * uy);
            FaceRecord r = forward ? FaceRecord{ax, ay, bx, by, kind, CurElem}
                                   : FaceRecord{bx, by, ax, ay, kind, CurElem};
            r.cutStart = forward ? !first : !last;
            r.cutEnd = forward ? !last : !first;
            Faces.push_back(r);
        }
    };
    defer(StretchA, A, true, 1, 1);
    defer(StretchB, B, false, 1, 1);
    defer(StretchA, A, true, 0, 2);
    defer(StretchB, B, false, 0, 2);
    HsDirection();
    // The faces and the finish lines end where the wall ends say, as in the plot: a free end
    // is capped half a thickness beyond the point.
    endedLine(h);
    endedLine(-h);
    closedEnds(false);
    wallToOpeningAxis();
    const float module = float(s.ModuleMm);
    const float f19 = 1824 / module, f22 = 2112 / module, f30 = 2880 / module;
    // The class of a side at a point along the wall, and the offset of its innermost line.
    auto classAt = [](const std::vector<SideStretch>& st, int sideClass, float a) {
        if (st.empty()) return sideClass;
        for (const SideStretch& p : st)
            if (a <= p.to) return p.cls;
        return st.back().cls;
    };
    auto inset = [&](int cls) { return cls == 3 ? h - f19 : cls == 2 ? h - f30 : h; };
    if (A >= 2 || B >= 2 || !StretchA.empty() || !StretchB.empty()) {
        if (!StretchA.empty()) {
            for (const SideStretch& st : StretchA)
                if (st.cls >= 2) stretchFinish(st, -1);
        } else if (A == 3) {
            endedLine(-(h - f19), true, true);
        } else if (A == 2) {
            endedLine(-(h - f22), true);
            endedLine(-(h - f30), true, true);
        }
        if (!StretchB.empty()) {
            for (const SideStretch& st : StretchB)
                if (st.cls >= 2) stretchFinish(st, 1);
        } else if (B == 3) {
            endedLine(h - f19, true, true);
        } else if (B == 2) {
            endedLine(h - f22, true);
            endedLine(h - f30, true, true);
        }
        // The end members, at each end beside a Japanese room or a closet. Each stands where
        // the wall leaves the column's square at that end: half the thickness in from the
        // end, or further where a slanting wall meets the square at its corner.
        const float m = 4320 / module;
        auto memberFrom = [&](int wx, int wy) {
            if (!Ends || !Ends->banded(CurElem)) return h;
            for (int end = 0; end < 2; ++end) {
                if (pe(1 + 2 * end, CurElem) != wx || pe(2 + 2 * end, CurElem) != wy) continue;
                if (const std::optional<double> exit = Ends->squareExitAt(CurElem, end, 0))
                    return std::max(h, float(*exit));
            }
            return h;
        };
        const int a0 = classAt(StretchA, A, 0), b0 = classAt(StretchB, B, 0);
        const int a1 = classAt(StretchA, A, L), b1 = classAt(StretchB, B, L);
        if (a0 >= 2 || b0 >= 2) {
            const float bl = inset(a0), br = inset(b0), s0 = memberFrom(x1, y1);
            HsLocalLine(s0, -bl, s0, br);
            HsLocalLine(s0 + m, -bl, s0 + m, br);
            HsLocalLine(s0 + m, -bl, s0, br);
        }
        if (a1 >= 2 || b1 >= 2) {
            const float bl = inset(a1), br = inset(b1);
            const float e = L - memberFrom(x2, y2) - m;
            HsLocalLine(e, -bl, e, br);
            HsLocalLine(e + m, -bl, e + m, br);
            HsLocalLine(e + m, -bl, e, br);
        }
    }
    if (L < 24 + h) return;
    const float stud = 2160 / module;
    const float limit = L - h;
    for (float p = 24; p <= limit; p += 24) {
        x1 = ri(float(x1) + 240.0f * ux);
        y1 = ri(float(y1) - 240.0f * uy);
        const float bl = inset(classAt(StretchA, A, p)), br = inset(classAt(StretchB, B, p));
        HsLocalLine(-stud, -bl, -stud, br);
        HsLocalLine(stud, -bl, stud, br);
        HsLocalLine(stud, -bl, -stud, br);
    }
}

void HsPass::stretchFinish(const SideStretch& st, float sign) {
    const float module = float(s.ModuleMm);
    std::vector<float> at;
    if (st.cls == 3) at = {h - 1824 / module};
    if (st.cls == 2) at = {h - 2112 / module, h - 2880 / module};
    const bool atStart = st.from <= 0.5f, atEnd = st.to >= L - 0.5f;
    const float face = sign * h;
    for (size_t k = 0; k < at.size(); ++k) {
        const float b = sign * at[k];
        const WallEnds::Span sp = Ends ? Ends->line(CurElem, b, true) : WallEnds::Span{h, -h};
        const float from = atStart ? float(sp.from) : st.from;
        const float to = atEnd ? L + float(sp.to) : st.to;
        HsLocalLine(from, b, to, b);
        if (k + 1 < at.size()) continue;
        // The innermost line is closed across to the face where the room changes, and where
        // the wall goes on in line without this finish.
        if (!atStart || (Ends && Ends->endsInLine(CurElem, 0, b))) HsLocalLine(from, b, from, face);
        if (!atEnd || (Ends && Ends->endsInLine(CurElem, 1, b))) HsLocalLine(to, b, to, face);
    }
}

void HsPass::closedFaces() {
    HsDirection();
    HsFacePair(h, h);
    HsLocalLine(h, h, h, -h);
    x1 = x2;
    y1 = y2;
    HsLocalLine(-h, h, -h, -h);
}

void HsPass::HsWaistWall() {
    if (LeftClass == 1) HsDeferLine(true, 1);
    if (RightClass == 1) HsDeferLine(false, 1);
    HsDirection();
    if (!Ends || Ends->columnsAtBothEnds(CurElem) || isBayWindowVariant(code)) {
        closedFaces();
        return;
    }
    // A waist wall ends as a wall does, and is closed across where it goes on as a wall or
    // beside an opening, and at a free end: its lines are laid from its ends as entered (the
    // table may hold them exchanged by now).
    const int a = WaistExchanged ? 3 : 1, b = WaistExchanged ? 1 : 3;
    x1 = pe(a, CurElem), y1 = pe(a + 1, CurElem), x2 = pe(b, CurElem), y2 = pe(b + 1, CurElem);
    HsDirection();
    endedLine(h);
    endedLine(-h);
    closedEnds(true);
}

namespace {

struct Neighbour {
    bool found = false;
    int meet = 0;  // 1: its first stored end meets the point, 2: its second
    int code = 0;
    int flags = 0;  // its jamb flags (field 9)

    bool jamb() const { return found && (meet == 1 ? (flags & 1) : (flags & 2)); }
    bool bay() const { return code / 100 == 3; }
    bool wallLike() const {
        const int m = code % 100;
        return m == 1 || m == 18 || (m == 5 && meet == 1);
    }
    bool wholeWallLike() const { return code == 1 || code == 18 || (code == 5 && meet == 1); }
};

}  // namespace

void HsPass::HsFaceEnds(const FaceRecord& r, float& sf, float& ef, int& capS, int& capE,
                        bool& endsS, bool& endsE) {
    const int kind = r.kind;
    sf = -1;
    ef = -1;
    capS = capE = 0;
    endsS = endsE = false;
    if (elemCount() < 1) return;
    const int p1x = x1, p1y = y1, p2x = x2, p2y = y2;
    const float alpha = HsAngle(p1x, p1y, p2x, p2y);
    const float beta = HsAngle(p2x, p2y, p1x, p1y);
    const float twoPi = Pi + Pi;
    float ts = twoPi, te = 0;
    Neighbour ns, ne;
    // The neighbour at each end: of the elements with an end at that point, the one whose
    // direction turns least (at the start) or most (at the end) from the face, the later in
    // the table on a tie.
    auto test = [&](int px, int py, float base, float& best, Neighbour& n, bool smallest) {
        forEachAt(px, py, [&](int j) {
            const int c = pe(5, j), m = c % 100;
            if (m != 1 && m != 2 && m != 4 && m != 5 && m != 6 && m != 7 && m != 11) return;
            const int ax = pe(1, j), ay = pe(2, j), bx = pe(3, j), by = pe(4, j);
            float theta;
            int meet;
            if (ax == px && ay == py) {
                theta = HsAngle(px, py, bx, by);
                meet = 1;
            } else if (bx == px && by == py) {
                theta = HsAngle(px, py, ax, ay);
                meet = 2;
            } else {
                return;
            }
            if (theta == base) return;
            theta -= base;
            if (theta < 0) theta += twoPi;
            if (smallest ? theta <= best : theta >= best) {
                best = theta;
                n = {true, meet, c, pe(9, j)};
            }
        });
    };
    test(p1x, p1y, alpha, ts, ns, true);
    test(p2x, p2y, beta, te, ne, false);
    const float halfPi = Pi / 2, threeHalfPi = 3 * Pi / 2;
    // On a slanting wall the two directions' angles come out of the arc tangent a last digit
    // apart: a neighbour in line or square to the face is taken as exactly that, as it is on
    // walls along the axes, so that the finish lines end by the same rule at any angle.
    auto snap = [&](float& turn) {
        for (const float exact : {halfPi, Pi, threeHalfPi})
            if (std::abs(turn - exact) < 1e-4f) turn = exact;
    };
    if (ns.found) snap(ts);
    if (ne.found) snap(te);
    const float m45 = 45 * u;
    // Start end.
    auto moveStart = [&](float n) {
        x1 = ri(float(x1) + 10.0f * n * ux);
        y1 = ri(float(y1) - 10.0f * n * uy);
    };
    // Where nothing or a wall meets an end, the wall ends say where the finish lines end, as
    // they say where the faces and the inner lines end; beside an opening or a bay window
    // they run to its frame.
    const bool banded = Ends && Ends->banded(r.elem);
    const int startEnd = banded && !Ends->sameWay(r.elem, r.x2 - r.x1, r.y2 - r.y1) ? 1 : 0;
    // So do they where the wall goes on in line without such a finish (a waist wall toward
    // the outside), whatever turns off at the corner: the finish ends there, closed across.
    const double outermost = (startEnd == 0 ? -1.0 : 1.0) * double(h + 45 * u);
    auto byEnds = [&](const Neighbour& n, bool none, int end) {
        if (!banded) return false;
        if (none) return !Ends->openingAt(r.elem, end);
        return (n.code % 100 == 1 && !n.bay()) || Ends->endsInLine(r.elem, end, outermost);
    };
    if (byEnds(ns, !ns.found || ts == twoPi, startEnd)) {
        endsS = true;
    } else if (!ns.found || ts == twoPi) {
        sf = -1;
        capS = 1;
    } else if (ts < halfPi) {
        sf = 1;
    } else if (ts < Pi) {
        if (kind == 2 && ns.bay()) {
            sf = 0;
            moveStart(h);
        } else if (ns.wallLike()) {
            sf = 1;
        } else {
            sf = 0;
            moveStart(h);
        }
        HsDirection();
    } else if (ts == Pi) {
        sf = 0;
        if (kind == 2 && ns.bay())
            moveStart(-h);
        else if (ns.wallLike())
            moveStart(-(h + m45));
        else
            moveStart(-h);
        if (ns.jamb()) moveStart(-m45);
        HsDirection();
    } else {
        sf = -1;
        capS = ns.wholeWallLike() ? 0 : (ns.jamb() ? 3 : 2);
    }
    // End end.
    auto moveEndRounded = [&](float n) {
        x2 = ri(float(x2) + 10.0f * n * ux);
        y2 = ri(float(y2) - 10.0f * n * uy);
    };
    auto moveEnd = [&](float n) {
        x2 = ri(x2 + ri(10.0f * n * ux));
        y2 = ri(y2 + ri(-10.0f * n * uy));
    };
    if (byEnds(ne, !ne.found || te == 0, 1 - startEnd)) {
        endsE = true;
    } else if (!ne.found || te == 0) {
        ef = -1;
        capE = 1;
    } else if (te > threeHalfPi) {
        ef = 1;
    } else if (te > Pi) {
        if (kind == 2 && ne.bay()) {
            ef = 0;
            moveEndRounded(-h);
        } else if (ne.wallLike()) {
            ef = 1;
        } else {
            ef = 0;
            moveEnd(-h);
        }
        HsDirection();
    } else if (te == Pi) {
        ef = 0;
        if (kind == 2 && ne.bay())
            moveEndRounded(h);
        else if (ne.wallLike())
            moveEnd(h + m45);
        else
            moveEnd(h);
        if (ne.jamb()) moveEnd(m45);
        HsDirection();
    } else {
        ef = -1;
        capE = ne.wholeWallLike() ? 0 : (ne.jamb() ? 3 : 2);
    }
}

void HsPass::keepOutOfWallsMeetingEnds(int e) {
    Keepout.clear();
    if (e < 1 || e > elemCount()) return;
    const int ex[2] = {pe(1, e), pe(3, e)}, ey[2] = {pe(2, e), pe(4, e)};
    const double dx = ex[1] - ex[0], dy = ey[1] - ey[0];
    if (std::hypot(dx, dy) < 1) return;
    const double half = 10.0 * h;
    // The elements with an end at one of e's ends, in table order.
    nearElems.clear();
    for (int end = 0; end < 2; ++end)
        forEachAt(ex[end], ey[end], [&](int j) { nearElems.push_back(j); });
    std::sort(nearElems.begin(), nearElems.end());
    nearElems.erase(std::unique(nearElems.begin(), nearElems.end()), nearElems.end());
    for (const int j : nearElems) {
        const int c = pe(5, j);
        if (j == e || c / 100 == 3 || (c % 100 != 1 && c % 100 != 18)) continue;
        const int px = pe(1, j), py = pe(2, j), qx = pe(3, j), qy = pe(4, j);
        const double wl = std::hypot(qx - px, qy - py);
        if (wl < 1) continue;
        const double wx = (qx - px) / wl, wy = (qy - py) / wl;
        // Only a wall meeting an end at an angle: one in line goes on from it.
        if (std::abs(wx * dy - wy * dx) / std::hypot(dx, dy) < 1e-3) continue;
        for (int end = 0; end < 2; ++end) {
            const bool atP = px == ex[end] && py == ey[end], atQ = qx == ex[end] && qy == ey[end];
            if (!atP && !atQ) continue;
            const double nx = wy, ny = -wx;
            Keepout.push_back({{px + half * nx, py + half * ny},
                               {qx + half * nx, qy + half * ny},
                               {qx - half * nx, qy - half * ny},
                               {px - half * nx, py - half * ny}});
            break;
        }
    }
}

void HsPass::HsFaceFinish() {
    for (size_t i = 0; i < Faces.size() && !left(); ++i) {
        steps([&] {
            const FaceRecord r = Faces[i];
            // The finish lines keep out of the bands of the walls meeting the wall's ends at
            // an angle: a waist wall standing at the end of a face toward the outside has no
            // finish of its own there to meet them.
            keepOutOfWallsMeetingEnds(r.elem);
            x1 = r.x1;
            y1 = r.y1;
            x2 = r.x2;
            y2 = r.y2;
            HsDirection();
            const float d = r.kind < 2 ? 22.0f : 37.0f;
            float sf = -1, ef = -1;
            int capS = 0, capE = 0;
            bool endsS = false, endsE = false;
            if (elemCount() >= 1) HsFaceEnds(r, sf, ef, capS, capE, endsS, endsE);
            // Where the room beside the wall changes on its middle, the finish lines end there.
            if (r.cutStart || r.cutEnd) {
                if (r.cutStart) x1 = r.x1, y1 = r.y1, sf = 0, capS = 0, endsS = false;
                if (r.cutEnd) x2 = r.x2, y2 = r.y2, ef = 0, capE = 0, endsE = false;
                HsDirection();
            }
            const float D1 = h + d * u, D2 = h + 45 * u;
            // The record runs along its wall or against it; its room lies on its left.
            const bool banded = Ends && Ends->banded(r.elem);
            const bool sameWay = !banded || Ends->sameWay(r.elem, r.x2 - r.x1, r.y2 - r.y1);
            const int startEnd = sameWay ? 0 : 1;
            if (endsS) capS = Ends->freeEnd(r.elem, startEnd) ? 1 : 0;
            if (endsE) capE = Ends->freeEnd(r.elem, 1 - startEnd) ? 1 : 0;
            // Where the wall's end point lies along the record (a waist wall's record may be
            // shortened at its openings).
            auto alongTo = [&](double px, double py) {
                return float((px - x1 / 10.0) * ux - (py - y1 / 10.0) * uy);
            };
            auto along = [&](int end) {
                const auto [px, py] = Ends->endPoint(r.elem, end);
                return alongTo(px, py);
            };
            auto finishLine = [&](float D) {
                float from = sf * D, to = L - ef * D;
                if (endsS || endsE) {
                    const WallEnds::Span sp = Ends->line(r.elem, sameWay ? -D : D);
                    if (endsS) from = along(startEnd) + float(sameWay ? sp.from : -sp.to);
                    if (endsE) to = along(1 - startEnd) + float(sameWay ? sp.to : -sp.from);
                }
                // The line leaves out where a wall stands on the middle of this one on its
                // side, whose finish meets it there.
                std::vector<std::pair<float, float>> gaps;
                if (banded)
                    for (const auto& [p, q] : Ends->breaks(r.elem, sameWay ? -D : D)) {
                        const float a = alongTo(p.first, p.second), c = alongTo(q.first, q.second);
                        gaps.push_back({std::min(a, c), std::max(a, c)});
                    }
                std::sort(gaps.begin(), gaps.end());
                float at = from;
                for (const auto& [a, c] : gaps) {
                    if (c <= at || a >= to) continue;
                    if (a > at) HsLocalLine(at, -D, a, -D);
                    at = std::max(at, c);
                }
                if (at < to) HsLocalLine(at, -D, to, -D);
                // Where the wall goes on in line without such a finish line (a waist wall
                // toward the outside), the finish is closed across to the face.
                const double v = sameWay ? -D : D;
                if (endsS && Ends->endsInLine(r.elem, startEnd, v)) HsLocalLine(from, -D, from, -h);
                if (endsE && Ends->endsInLine(r.elem, 1 - startEnd, v)) HsLocalLine(to, -D, to, -h);
            };
            finishLine(D1);
            finishLine(D2);
            if (r.cutStart) HsLocalLine(0, -D2, 0, -h);
            if (r.cutEnd) HsLocalLine(L, -D2, L, -h);
            auto far = [&](int cap) { return cap == 1 ? 0.0f : cap == 2 ? h : D2; };
            if (capS >= 1 && capS <= 3) {
                HsLocalLine(-D1, -D1, -D1, far(capS));
                HsLocalLine(-D2, -D2, -D2, far(capS));
            }
            if (capE >= 1 && capE <= 3) {
                HsLocalLine(L + D1, -D1, L + D1, far(capE));
                HsLocalLine(L + D2, -D2, L + D2, far(capE));
            }
            Keepout.clear();
        });
    }
    Keepout.clear();
}

}  // namespace brak::hs
