// The frame of the new detailed plan pass: constants, the symbol phase, the floors of the plan
// phase in their stage order, the element frame, the emitters, the angle, the room search at a
// point and the join test.
#include <algorithm>
#include <cmath>
#include <optional>

#include "detail/derive_pass.h"
#include "detail/element_table.h"
#include "detail/preview.h"

namespace brak::hs {

HsPass::HsPass(AppState& work, const Previews& previews, bool symbolImport,
               vb::ErrorReporter reporter)
    : s(work), preview(previews), SymbolImport(symbolImport), steps(std::move(reporter)) {}

// Sets the scale factors that the later stages multiply by, so it has to run before any floor
// work. With a module of 960 and PlanSetting(8) at 150, u is 0.1, the product is 7200, h is 7.5,
// w20 is 2 and t is 75.
void HsPass::setUp() {
    steps([&] {
        s.CurFloor = 1;
        const int module = s.ModuleMm;
        u = float(vb::Divide(96, module));
        // The product is an Integer expression: a thickness above 682 mm overflows.
        const vb::Integer product = 48 * int(s.PlanSetting(8));
        h = float(int(product)) / float(module);
        w20 = 1920.0f / float(module);
        t = float(s.PlanSetting(8)) / 2.0f;
        // The clamp makes a setting of zero or less still give one floor, and keeps the floor
        // numbers within the 1 to kFloors that boxOf accepts.
        FloorCount = std::clamp<int>(s.PlanSetting(9), 1, kFloors);
    });
}

// The symbol phase covers all floors before the plan phase starts on floor 1. Both phases go
// through the same emitters, and SymbolPhase tells HsWriteElem which text a record belongs to.
void HsPass::run() {
    setUp();
    SymbolPhase = SymbolImport;
    if (SymbolPhase) {
        for (int f = 1; f <= FloorCount && !left(); ++f) {
            s.CurFloor = f;
            symbolPhase();
        }
    }
    // The flag has to drop before planFloor runs; otherwise the plan records would be appended to
    // Kig.text and skip the test for duplicate lines.
    SymbolPhase = false;
    for (int f = 1; f <= FloorCount && !left(); ++f) {
        s.CurFloor = f;
        planFloor();
    }
    // After a full run CurFloor rests one past the last floor; when left() ended the run, it stays
    // on the floor where the work stopped.
    if (!left()) s.CurFloor = FloorCount + 1;
}

// Each symbol element runs in its own steps call, and its code in field 5 picks the emitter. Code
// 0 and codes with no branch, such as 8 or 15, write nothing.
void HsPass::symbolPhase() {
    const int floor = s.CurFloor;
    for (int i = 1; i <= s.KigoElemNext(1, floor) - 1 && !left(); ++i) {
        steps([&] {
            const int c = s.KigoElem(5, floor, i);
            if (c == 0) return;
            int X1 = s.KigoElem(1, floor, i), Y1 = s.KigoElem(2, floor, i);
            int X2 = s.KigoElem(3, floor, i), Y2 = s.KigoElem(4, floor, i);
            // Codes from 1000 up are arcs and keep their code as the record kind. X2 is handed on
            // as the arc's R, and a value of exactly 20 is reduced to 10 first.
            if (c >= 1000) {
                if (X2 == 20) X2 = 10;
                HsEmitArc(X1, Y1, X2, Y2, c);
            } else if (c == 1 || (c >= 4 && c <= 7) || (c >= 11 && c <= 13) || c == 16) {
                // All the codes of this branch are recorded as kind 1, so the output no longer
                // tells them apart.
                HsEmitLine(X1, Y1, X2, Y2);
            } else if (c == 2) {
                HsEmitDot(X1, Y1, X2, Y2);
            } else if (c == 3) {
                HsEmitChain(X1, Y1, X2, Y2);
            } else if (c == 9) {
                // A glyph goes where the plan draws it: its position in its text (15 canvas
                // units a step) becomes part of its place, since the detailed plan steps a
                // character's column by only 8 units and the two glyphs of a room name would
                // overlap.
                HsWriteElem(X1 + 150 * X2, Y1, 0, Y2, kHsChar);
            } else if (c == 10) {
                // Code 10 is recorded as kind 12. It goes straight to HsWriteElem, so nothing is
                // drawn on the preview here.
                HsWriteElem(X1, Y1, X2, Y2, c + 2);
            } else if (c == 14) {
                HsEmitBox(X1, Y1, X2, Y2);
            }
        });
    }
}

// The stages run in a fixed order: index, wall ends, walls, the other elements, then the marks and
// the face and column finishes. Elements whose code is in the 300s, apart from 303, are copied out
// at the very end.
void HsPass::planFloor() {
    const int floor = s.CurFloor;
    // Deferred face lines belong to one floor, and HsDeferLine refuses new ones once the buffer is
    // full, so the buffer starts empty on each floor.
    Faces.clear();
    indexFloor();
    makeWallEnds();
    wallStage();
    for (int i = 1; i <= elemCount() && !left(); ++i) {
        const int c = pe(5, i);
        // The last two digits of a code are the kind and the hundreds a group: 308 is kind 8 of
        // group 3. Kinds 0 and 1 are passed over in this loop.
        const int kind = c % 100;
        if (kind < 2) continue;
        if (kind == 8 && c / 100 == 3) {
            steps([&] { correctedOuterWallJambs(i); });
            continue;
        }
        // Of the remaining group 3 elements only kind 18 is prepared here, so 318 goes on to
        // prepareElement while 302 or 311 is skipped.
        if (kind != 18 && c / 100 == 3) continue;
        steps([&] { prepareElement(i); });
    }
    HsRoomMarks();
    HsFaceFinish();
    HsColumnFinish();
    for (int i = 1; i <= elemCount() && !left(); ++i) {
        const int c = pe(5, i);
        if (c / 100 != 3 || c % 100 == 3) continue;
        steps([&] {
            // These elements are passed on with all eight stored fields as they are. They bypass
            // HsWriteElem, so they neither count toward the floor's element limit nor get their
            // ends reordered.
            appendRecord(Dmd.text, {floor, pe(1, i), pe(2, i), pe(3, i), pe(4, i), c, pe(6, i),
                                    pe(7, i), pe(8, i)});
        });
    }
}

// The working fields are copies, so moveFirst and moveSecond shift an end without touching the
// stored element. The direction and length are not refreshed here; HsDirection does that from the
// fields loaded.
void HsPass::loadWorking(int i) {
    x1 = pe(1, i);
    y1 = pe(2, i);
    x2 = pe(3, i);
    y2 = pe(4, i);
    code = pe(5, i);
    attr = pe(6, i);
    attr2 = pe(7, i);
    f8 = pe(8, i);
}

// Derives the unit direction and the length from the working ends. uy is positive toward smaller
// y, and L is in local units of ten coordinate units. From (0, 0) to (300, -400) it gives ux 0.6,
// uy 0.8 and L 50.
void HsPass::HsDirection() {
    const float dx = float(x2 - x1), dy = float(y2 - y1);
    const float d = std::sqrt(dx * dx + dy * dy);
    ux = float(vb::Divide(dx, d));
    uy = float(vb::Divide(float(y1 - y2), d));
    L = d / 10.0f;
}

// Every emitter ends here. The record goes to the symbol or the plan text according to
// SymbolPhase, and the floor's element counter is raised by one.
void HsPass::HsWriteElem(int X1, int Y1, int X2, int Y2, int kind) {
    const int floor = s.CurFloor;
    const int n = s.DrawElemNext(floor);
    // Once the floor is full, further records are dropped without an error. Both phases use the
    // same counter, so symbol records take room from the plan records.
    if (n > kDetailElems) return;
    // Kinds up to 3 are lines, whose direction carries no meaning, so their ends are put in order
    // of x and then y. A line from (300, 0) to (100, 0) thus gets the same key as its reverse,
    // which the duplicate test relies on.
    if (kind <= 3) {
        if (X1 > X2) {
            std::swap(X1, X2);
            std::swap(Y1, Y2);
        }
        if (X1 == X2 && Y1 > Y2) std::swap(Y1, Y2);
        // A derived line that another stage of the floor drew already (the edges tatami and
        // frames share, a finish line at a joint) is written once.
        if (!SymbolPhase && !Written.insert({floor, X1, Y1, X2, Y2, kind}).second) return;
    }
    s.DrawElemNext(floor) = n + 1;
    appendRecord(SymbolPhase ? Kig.text : Hxs.text, {floor, X1, Y1, X2, Y2, kind});
}

// Floors count from 1 while the previews count from 0. A floor outside the range gives a null
// canvas instead of an access past the array.
Canvas* boxOf(const Previews& p, int floor) {
    return floor >= 1 && floor <= kFloors ? p[size_t(floor - 1)] : nullptr;
}

// Calls put for each part of the line outside the Keepout outlines, in the line's own direction.
// It first collects the parameter spans to remove and then walks the gaps between them. Each
// outline is treated as the intersection of its sides' half planes, so it must be convex.
template <class Put>
void HsPass::keptPieces(int X1, int Y1, int X2, int Y2, Put&& put) {
    if (Keepout.empty()) {
        put(X1, Y1, X2, Y2);
        return;
    }
    // The parts of the line's parameter (0 to 1) inside each outline; a line along a side or
    // ending on it is kept whole.
    const double dx = X2 - X1, dy = Y2 - Y1, len = std::hypot(dx, dy);
    // A line shorter than one unit is passed on whole, which also keeps len from being zero in the
    // division further down.
    if (len < 1) {
        put(X1, Y1, X2, Y2);
        return;
    }
    std::vector<std::pair<double, double>> cut;
    for (const auto& poly : Keepout) {
        double area = 0;
        for (size_t k = 0; k < poly.size(); ++k) {
            const auto& [ax, ay] = poly[k];
            const auto& [bx, by] = poly[(k + 1) % poly.size()];
            area += ax * by - bx * ay;
        }
        // The sign of the area gives the direction in which the outline's corners run. Multiplying
        // by it makes the distances below positive inside for either direction.
        const double turn = area < 0 ? -1 : 1;
        // The part of the line at least `margin` inside the outline.
        auto within = [&](double margin) {
            // Starts with the whole line and lets each side shrink the span: a side the line
            // enters through raises lo, and one it leaves through lowers hi. The span is empty as
            // soon as lo reaches hi.
            double lo = 0, hi = 1;
            for (size_t k = 0; k < poly.size() && lo < hi; ++k) {
                const auto& [ax, ay] = poly[k];
                const auto& [bx, by] = poly[(k + 1) % poly.size()];
                const double sx = bx - ax, sy = by - ay, sl = std::hypot(sx, sy);
                if (sl <= 0) continue;
                // How far inside the side a point lies: d0 at the start, growing by dd along
                // the line.
                const double d0 = turn * (sx * (Y1 - ay) - sy * (X1 - ax)) / sl - margin;
                const double dd = turn * (sx * dy - sy * dx) / sl;
                // A line parallel to the side never crosses it, so it is either wholly on the
                // inner side or wholly out. Without this case the division by dd would fail.
                if (std::abs(dd) < 1e-12) {
                    if (d0 <= 0) hi = lo;
                    continue;
                }
                const double at = -d0 / dd;
                if (dd > 0)
                    lo = std::max(lo, at);
                else
                    hi = std::min(hi, at);
            }
            return std::pair{lo, hi};
        };
        // A line passing a unit or more inside is cut where it crosses the outline.
        const auto [lo, hi] = within(1);
        // The margin of 1 only decides whether to cut; the cut itself is made at the true outline.
        // For a square from 0 to 1000 and a line from x -500 to 1500 through its middle, the test
        // span is 0.2505 to 0.7495, but 0.25 to 0.75 is removed.
        if (hi - lo > 0.5 / len) cut.push_back(within(0));
    }
    std::sort(cut.begin(), cut.end());
    double from = 0;
    auto piece = [&](double a, double b) {
        // Remnants shorter than one unit are dropped, so rounding cannot leave specks beside an
        // outline.
        if ((b - a) * len < 1) return;
        put(int(std::lround(X1 + a * dx)), int(std::lround(Y1 + a * dy)),
            int(std::lround(X1 + b * dx)), int(std::lround(Y1 + b * dy)));
    };
    for (const auto& [a, b] : cut) {
        if (a > from) piece(from, a);
        // Outlines may overlap, so the position never moves back. After a cut from 0.2 to 0.6, one
        // from 0.3 to 0.5 leaves it at 0.6.
        from = std::max(from, b);
    }
    if (from < 1) piece(from, 1);
}

// One call can yield no record, one or several, since each piece that survives Keepout is drawn
// and recorded on its own. The dotted and chain emitters work alike with kinds 2 and 3.
void HsPass::HsEmitLine(int X1, int Y1, int X2, int Y2) {
    keptPieces(X1, Y1, X2, Y2, [this](int a, int b, int c, int d) {
        HsLine(boxOf(preview, s.CurFloor), a, b, c, d);
        HsWriteElem(a, b, c, d, 1);
    });
}
void HsPass::HsEmitDot(int X1, int Y1, int X2, int Y2) {
    keptPieces(X1, Y1, X2, Y2, [this](int a, int b, int c, int d) {
        HsLineDot(boxOf(preview, s.CurFloor), a, b, c, d);
        HsWriteElem(a, b, c, d, 2);
    });
}
void HsPass::HsEmitChain(int X1, int Y1, int X2, int Y2) {
    keptPieces(X1, Y1, X2, Y2, [this](int a, int b, int c, int d) {
        HsLineChain(boxOf(preview, s.CurFloor), a, b, c, d);
        HsWriteElem(a, b, c, d, 3);
    });
}
// Boxes, like arcs, are not cut at the Keepout outlines; they are drawn and recorded whole.
void HsPass::HsEmitBox(int X1, int Y1, int X2, int Y2) {
    HsBox(boxOf(preview, s.CurFloor), X1, Y1, X2, Y2);
    HsWriteElem(X1, Y1, X2, Y2, 6);
}
void HsPass::HsEmitArc(int X, int Y, int R, int S, int kind) {
    HsArc(boxOf(preview, s.CurFloor), X, Y, R, S, kind);
    HsWriteElem(X, Y, R, S, kind);
}

// Maps local coordinates to the plan: a runs along the working element from its first end, b
// across it, both in steps of ten plan units. For a horizontal element running right, a = 5 and b
// = 2 land 50 to the right and 20 further in y. The result depends on x1, y1, ux and uy as they
// stand at the call.
int HsPass::localX(float a, float b) const {
    return ri(float(x1) + 10.0f * (a * ux + b * uy));
}
int HsPass::localY(float a, float b) const {
    return ri(float(y1) + 10.0f * (b * ux - a * uy));
}

void HsPass::HsLocalLine(float a1, float b1, float a2, float b2) {
    HsEmitLine(localX(a1, b1), localY(a1, b1), localX(a2, b2), localY(a2, b2));
}
void HsPass::HsLocalDot(float a1, float b1, float a2, float b2) {
    HsEmitDot(localX(a1, b1), localY(a1, b1), localX(a2, b2), localY(a2, b2));
}

// Draws a line parallel to the element at offset c, drawn in by a at both ends. The far end is
// measured from x2 and y2, so L is not needed. For an element from (0, 0) to (1000, 0), a = 5 and
// c = 2 give (50, 20) to (950, 20).
void HsPass::faceLine(float a, float c, bool dotted) {
    const int X1 = localX(a, c), Y1 = localY(a, c);
    const int X2 = ri(float(x2) + 10.0f * (-a * ux + c * uy));
    const int Y2 = ri(float(y2) + 10.0f * (c * ux + a * uy));
    if (dotted)
        HsEmitDot(X1, Y1, X2, Y2);
    else
        HsEmitLine(X1, Y1, X2, Y2);
}

// Here a and b are scaled by u before the local mapping. A positive a moves the first end toward
// the second and shortens the element. ux, uy and L keep their old values until HsDirection runs
// again.
void HsPass::moveFirst(float a, float b) {
    const int nx = localX(a * u, b * u), ny = localY(a * u, b * u);
    x1 = nx;
    y1 = ny;
}
// A positive a moves the second end away from the first along the same direction, so it lengthens
// the element, the opposite of moveFirst.
void HsPass::moveSecond(float a, float b) {
    a *= u;
    b *= u;
    const int nx = ri(float(x2) + 10.0f * (a * ux + b * uy));
    const int ny = ri(float(y2) + 10.0f * (b * ux - a * uy));
    x2 = nx;
    y2 = ny;
}

// Stores the working line with the current element's number. The direction matters here: with
// forward false the ends are exchanged. Lines beyond kFaceBuffer are dropped.
void HsPass::HsDeferLine(bool forward, int kind) {
    if (int(Faces.size()) >= kFaceBuffer) return;
    if (forward)
        Faces.push_back({x1, y1, x2, y2, kind, CurElem});
    else
        Faces.push_back({x2, y2, x1, y1, kind, CurElem});
}

// Gives the direction from start to end as an angle from 0 up to but not including two Pi, growing
// counterclockwise with smaller y as up. HsJoinTest compares results with ==, so a change in the
// rounding here can break joins.
float HsPass::HsAngle(float sx, float sy, float ex, float ey) const {
    const float r = std::sqrt((ex - sx) * (ex - sx) + (sy - ey) * (sy - ey));
    const float cx = float(vb::Divide(ex - sx, r));
    const float cy = float(vb::Divide(sy - ey, r));
    const float twoPi = Pi + Pi;
    float angle;
    // The axis directions are settled first, so they get the same exact values each time and the
    // quotient below never divides by zero.
    if (cy == 0) {
        angle = cx > 0 ? 0.0f : Pi;
    } else if (cx == 0) {
        angle = cy > 0 ? Pi / 2 : 3 * Pi / 2;
    } else if (cy > 0) {
        // The arctangent covers only the right half plane, so directions to the left get Pi added
        // and those to the lower right two Pi. From (0, 0) to (-100, 100) both parts are negative,
        // the arctangent is Pi / 4 and the angle becomes 5 Pi / 4.
        angle = cx > 0 ? float(std::atan(double(cy / cx))) : float(std::atan(double(cy / cx)) + Pi);
    } else {
        angle = cx > 0 ? float(std::atan(double(cy / cx)) + twoPi)
                       : float(std::atan(double(cy / cx)) + Pi);
        // A direction just below the positive x axis can round up to two Pi itself; it is brought
        // back to 0 to stay in range.
        if (angle >= twoPi) angle -= twoPi;
    }
    return angle;
}

namespace {

// Class 0 means that no room was found. Kinds not listed fall into class 1.
int roomClassOfKind(int kind) {
    switch (kind) {
        case 0:
            return 0;
        case 1:
        case 16:
            return 3;
        case 2:
        case 7:
        case 11:
        case 14:
            return 2;
        default:
            return 1;
    }
}

// Whether P lies in the triangle by the vertex-wise cosine and sine test of the room search.
bool inTriangle(float px, float py, const float (&vx)[3], const float (&vy)[3]) {
    if ((px < vx[0] && px < vx[1] && px < vx[2]) || (px > vx[0] && px > vx[1] && px > vx[2]) ||
        (py < vy[0] && py < vy[1] && py < vy[2]) || (py > vy[0] && py > vy[1] && py > vy[2]))
        return false;
    auto unit = [](float xv, float yv, float xe, float ye, float& c, float& s) {
        const double sq = double(xe - xv) * double(xe - xv) + double(ye - yv) * double(ye - yv);
        const float r = float(std::sqrt(sq));
        c = float(vb::Divide(xe - xv, r));
        s = float(vb::Divide(yv - ye, r));
    };
    static const int others[3][2] = {{1, 2}, {0, 2}, {0, 1}};
    for (int v = 0; v < 3; ++v) {
        float c1, s1, c2, s2, cp, sp;
        unit(vx[v], vy[v], vx[others[v][0]], vy[others[v][0]], c1, s1);
        unit(vx[v], vy[v], vx[others[v][1]], vy[others[v][1]], c2, s2);
        unit(vx[v], vy[v], px, py, cp, sp);
        if ((cp < c1 && cp < c2) || (cp > c1 && cp > c2)) return false;
        if ((sp < s1 && sp < s2) || (sp > s1 && sp > s2)) return false;
    }
    return true;
}

}  // namespace

namespace {

// The room search looks at rooms of these kinds only.
bool roomSearched(int kind) {
    return kind >= 1 && kind <= 22 && kind != 6 && kind != 18;
}

// The bounds of a room as the search tests them: the box of its two corners, or of the
// three vertices of a triangle (a point outside them is outside the triangle).
void roomBounds(const AppState& s, int floor, int j, int& ax, int& ay, int& bx, int& by) {
    const int x1 = s.RoomElem(1, floor, j), y1 = s.RoomElem(2, floor, j);
    const int x2 = s.RoomElem(3, floor, j), y2 = s.RoomElem(4, floor, j);
    ax = std::min(x1, x2), bx = std::max(x1, x2);
    ay = std::min(y1, y2), by = std::max(y1, y2);
    // A value of 10000 or more in field 8 marks a triangle, whose third vertex is in fields 6 and
    // 7.
    if (s.RoomElem(8, floor, j) >= 10000) {
        const int x3 = s.RoomElem(6, floor, j), y3 = s.RoomElem(7, floor, j);
        ax = std::min(ax, x3), bx = std::max(bx, x3);
        ay = std::min(ay, y3), by = std::max(by, y3);
    }
}

}  // namespace

// Rebuilds the floor's lookup tables: the element ends by point, the sloping chords, the two point
// grids and the room grid. They hold copied coordinates and numbers, so a change to the elements
// or rooms shows up only after a rebuild.
void HsPass::indexFloor() const {
    static_assert(kPlanElemLimit < 0x10000, "an element number fits in the key's low bits");
    const int floor = s.CurFloor, n = elemCount();
    indexedFloor = floor;
    endIndex.clear();
    endIndex.reserve(size_t(2 * std::max(n, 0)));
    for (int j = 1; j <= n; ++j) {
        const uint64_t a = pointKey(pe(1, j), pe(2, j)), b = pointKey(pe(3, j), pe(4, j));
        // The point sits above the low 16 bits and the element number in them, so sorting brings
        // the elements that share a point together, in element order.
        endIndex.push_back(a << 16 | uint64_t(j));
        // An element whose ends coincide is entered once, not twice under the same point.
        if (b != a) endIndex.push_back(b << 16 | uint64_t(j));
    }
    std::sort(endIndex.begin(), endIndex.end());

    // The sloping chords: each sloping wall or opening (bay windows aside), merged with those
    // on the same line that it touches or overlaps.
    slopedChords.clear();
    {
        struct Piece {
            double px, py, ux, uy, c, from, to;  // a point, the unit along, the offset, the span
        };
        std::vector<Piece> pieces;
        for (int j = 1; j <= n; ++j) {
            const int c = pe(5, j), k = c % 100;
            if (c / 100 == 3 || !(k == 1 || k == 2 || (k >= 4 && k <= 8) || k == 11 || k == 18))
                continue;
            const double x1 = pe(1, j), y1 = pe(2, j), x2 = pe(3, j), y2 = pe(4, j);
            const double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
            // An element counts as sloping only if it spans at least 30 units both ways; one from
            // (0, 0) to (500, 20) is left out.
            if (std::abs(dx) < 30 || std::abs(dy) < 30) continue;
            double ux = dx / len, uy = dy / len;
            // Turning each direction toward larger x makes pieces drawn in opposite directions on
            // one line agree in direction and offset, so they can be compared.
            if (ux < 0) ux = -ux, uy = -uy;
            const double off = x1 * uy - y1 * ux;
            const double a = x1 * ux + y1 * uy, b = x2 * ux + y2 * uy;
            pieces.push_back({x1, y1, ux, uy, off, std::min(a, b), std::max(a, b)});
        }
        std::vector<bool> used(pieces.size(), false);
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (used[i]) continue;
            Piece chord = pieces[i];
            used[i] = true;
            // Passes repeat until nothing is added, because a piece can bridge a gap to one
            // already passed over. With spans 0 to 100, 200 to 300 and 100 to 200, the first pass
            // adds only the third and the second pass then reaches the middle one.
            for (bool grew = true; grew;) {
                grew = false;
                for (size_t k = 0; k < pieces.size(); ++k) {
                    const Piece& q = pieces[k];
                    if (used[k] || std::abs(q.ux * chord.uy - q.uy * chord.ux) > 1e-3 ||
                        std::abs(q.c - chord.c) > 1.5 || q.from > chord.to + 1.5 ||
                        q.to < chord.from - 1.5)
                        continue;
                    chord.from = std::min(chord.from, q.from), chord.to = std::max(chord.to, q.to);
                    used[k] = grew = true;
                }
            }
            // Back to points: along·u + offset·n, n = (uy, −ux).
            auto at = [&](double t) {
                return std::pair{t * chord.ux + chord.c * chord.uy,
                                 t * chord.uy - chord.c * chord.ux};
            };
            const auto [ax, ay] = at(chord.from);
            const auto [bx, by] = at(chord.to);
            slopedChords.push_back({ax, ay, bx, by});
        }
    }

    {
        std::vector<std::array<int, 3>> points;
        points.reserve(size_t(2 * std::max(n, 0)));
        for (int j = 1; j <= n; ++j) {
            points.push_back({pe(1, j), pe(2, j), j});
            points.push_back({pe(3, j), pe(4, j), j});
        }
        elemPoints.build(points);
        points.clear();
        // Unlike the room grid below, this takes rooms of every kind. A triangle enters its three
        // vertices, a rectangle all four corners, two of them made from its stored diagonal.
        for (int j = 1; j <= s.RoomElemNext(floor) - 1; ++j) {
            const int f1 = s.RoomElem(1, floor, j), f2 = s.RoomElem(2, floor, j);
            const int f3 = s.RoomElem(3, floor, j), f4 = s.RoomElem(4, floor, j);
            points.push_back({f1, f2, j});
            points.push_back({f3, f4, j});
            if (s.RoomElem(8, floor, j) >= 10000) {
                points.push_back({s.RoomElem(6, floor, j), s.RoomElem(7, floor, j), j});
            } else {
                points.push_back({f3, f2, j});
                points.push_back({f1, f4, j});
            }
        }
        roomCorners.build(points);
    }

    RoomGrid& g = roomGrid;
    // Clearing first matters for a floor without searched rooms: the early return then leaves no
    // cells of the previous floor behind.
    g = RoomGrid{};
    std::vector<int> searched;
    int minX = 0, minY = 0, maxX = -1, maxY = -1;
    for (int j = 1; j <= s.RoomElemNext(floor) - 1; ++j) {
        if (!roomSearched(s.RoomElem(5, floor, j))) continue;
        int ax, ay, bx, by;
        roomBounds(s, floor, j, ax, ay, bx, by);
        if (searched.empty()) minX = ax, minY = ay, maxX = bx, maxY = by;
        minX = std::min(minX, ax), minY = std::min(minY, ay);
        maxX = std::max(maxX, bx), maxY = std::max(maxY, by);
        searched.push_back(j);
    }
    if (searched.empty()) return;
    // Aims at about as many cells as rooms. Ten rooms give a side of 4; over an extent of 1000 the
    // cell is 251 wide, which makes 4 columns.
    const int side = std::max(1, int(std::ceil(std::sqrt(double(searched.size())))));
    g.x0 = minX, g.y0 = minY;
    g.cell = std::max({1, (maxX - minX) / side + 1, (maxY - minY) / side + 1});
    g.cols = (maxX - minX) / g.cell + 1;
    g.rows = (maxY - minY) / g.cell + 1;
    // The rooms of cell k lie in rooms from start[k] up to start[k + 1], hence the extra entry.
    // Cell counts of 2, 0 and 1 become starts of 0, 2, 2 and 3.
    g.start.assign(size_t(g.cols * g.rows + 1), 0);
    auto cells = [&](int j, auto&& each) {
        int ax, ay, bx, by;
        roomBounds(s, floor, j, ax, ay, bx, by);
        for (int r = (ay - g.y0) / g.cell; r <= (by - g.y0) / g.cell; ++r)
            for (int c = (ax - g.x0) / g.cell; c <= (bx - g.x0) / g.cell; ++c) each(r * g.cols + c);
    };
    // The first round counts and the second fills, and both must visit the same cells. A room is
    // entered in every cell that its bounds touch, so a point needs only its own cell.
    for (int j : searched) cells(j, [&](int k) { ++g.start[size_t(k) + 1]; });
    for (size_t k = 1; k < g.start.size(); ++k) g.start[k] += g.start[k - 1];
    g.rooms.resize(size_t(g.start.back()));
    std::vector<int> fill(g.start.begin(), g.start.end() - 1);
    // Rooms are placed in rising order, so each cell lists them by number. HsRoomClass depends on
    // this, since it takes the first room that fits.
    for (int j : searched) cells(j, [&](int k) { g.rooms[size_t(fill[size_t(k)]++)] = j; });
}

// Uses the same count, sum and fill layout as the room grid, but each point lies in exactly one
// cell. The grid is sized for about two points a cell.
void HsPass::PointGrid::build(const std::vector<std::array<int, 3>>& points) {
    *this = PointGrid{};
    if (points.empty()) return;
    int minX = points[0][0], minY = points[0][1], maxX = minX, maxY = minY;
    for (const auto& [x, y, id] : points) {
        minX = std::min(minX, x), minY = std::min(minY, y);
        maxX = std::max(maxX, x), maxY = std::max(maxY, y);
    }
    const int side = std::max(1, int(std::ceil(std::sqrt(double(points.size()) / 2))));
    x0 = minX, y0 = minY;
    cell = std::max({1, (maxX - minX) / side + 1, (maxY - minY) / side + 1});
    cols = (maxX - minX) / cell + 1;
    rows = (maxY - minY) / cell + 1;
    start.assign(size_t(cols * rows + 1), 0);
    auto at = [&](int x, int y) { return size_t(((y - y0) / cell) * cols + (x - x0) / cell); };
    for (const auto& [x, y, id] : points) ++start[at(x, y) + 1];
    for (size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
    ids.resize(size_t(start.back()));
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (const auto& [x, y, id] : points) ids[size_t(fill[at(x, y)]++)] = id;
}

// Collects the ids from every cell the box touches, so the result can include points outside the
// box and the caller must still test exactly. The box needs ax <= bx and ay <= by.
void HsPass::PointGrid::near(double ax, double ay, double bx, double by,
                             std::vector<int>& out) const {
    out.clear();
    if (cols == 0) return;
    auto clampCell = [](double v, int origin, int size, int count) {
        return std::clamp(int(std::floor((v - origin) / size)), 0, count - 1);
    };
    // A box wholly off the grid has to be turned away here, because the clamping below would
    // otherwise move it into the edge cells.
    if (bx < x0 || by < y0 || ax > x0 + double(cols) * cell || ay > y0 + double(rows) * cell)
        return;
    const int c0 = clampCell(ax, x0, cell, cols), c1 = clampCell(bx, x0, cell, cols);
    const int r0 = clampCell(ay, y0, cell, rows), r1 = clampCell(by, y0, cell, rows);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            const size_t k = size_t(r * cols + c);
            out.insert(out.end(), ids.begin() + start[k], ids.begin() + start[k + 1]);
        }
    // An element with both ends in the visited cells is collected twice; sorting and removing
    // repeats gives each id once, in rising order.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

// Scans all elements for a wall or opening within 1.5 units of the point, of the same kinds that
// make sloping chords. For an element from (0, 0) to (1000, 0), the point (400, 1) counts, while
// (1001, 0) is past the end and does not.
bool HsPass::onClosingElement(double x, double y) const {
    for (int j = 1; j <= elemCount(); ++j) {
        const int c = pe(5, j), k = c % 100;
        if (c / 100 == 3 || !(k == 1 || k == 2 || (k >= 4 && k <= 8) || k == 11 || k == 18))
            continue;
        const double x1 = pe(1, j), y1 = pe(2, j), dx = pe(3, j) - x1, dy = pe(4, j) - y1;
        const double len2 = dx * dx + dy * dy;
        if (len2 < 1) continue;
        const double t = ((x - x1) * dx + (y - y1) * dy) / len2;
        if (t < 0 || t > 1) continue;
        if (std::abs((x - x1) * dy - (y - y1) * dx) / std::sqrt(len2) <= 1.5) return true;
    }
    return false;
}

bool HsPass::halfClosed(const double (&corners)[4][2], double x1, double y1, double dx, double dy,
                        int sign, std::pair<double, double>* open) const {
    auto side = [&](double x, double y) { return dx * (y - y1) - dy * (x - x1); };
    // Each rectangle edge's stretch on the chord's `sign` side must lie on a closing element.
    for (int k = 0; k < 4; ++k) {
        const double* a = corners[k];
        const double* b = corners[(k + 1) % 4];
        const double sa = sign * side(a[0], a[1]), sb = sign * side(b[0], b[1]);
        if (sa <= 0 && sb <= 0) continue;
        double fa = 0, fb = 1;
        // Limits the edge to its stretch on the wanted side. With side values of -100 and 300 the
        // stretch runs from 0.25 to 1, and its middle at 0.625 is the one point tested.
        if (sa < 0) fa = sa / (sa - sb);
        if (sb < 0) fb = sa / (sa - sb);
        if (fb - fa < 1e-3) continue;
        const double m = (fa + fb) / 2;
        const double mx = a[0] + m * (b[0] - a[0]), my = a[1] + m * (b[1] - a[1]);
        if (!onClosingElement(mx, my)) {
            // Just beyond the open edge, away from the rectangle.
            const double ex = b[0] - a[0], ey = b[1] - a[1], el = std::hypot(ex, ey);
            // This points outward only because the corners run from the smallest x and y first
            // along x, as beyondSlopedWall lists them. Only the first open edge found is reported.
            if (open) *open = {mx + 3 * ey / el, my - 3 * ex / el};
            return false;
        }
    }
    return true;
}

// Tells whether the point lies in the part of a rectangular room that a sloping chord cuts off.
// The larger part keeps the room. For a 1000 by 1000 room and a chord from (600, 0) to (1000,
// 400), the cut part is 80000 against 920000, so (900, 100) is beyond.
bool HsPass::beyondSlopedWall(int room, int px, int py, std::pair<double, double>* openTo) const {
    const int floor = s.CurFloor;
    const double ax = std::min(s.RoomElem(1, floor, room), s.RoomElem(3, floor, room));
    const double bx = std::max(s.RoomElem(1, floor, room), s.RoomElem(3, floor, room));
    const double ay = std::min(s.RoomElem(2, floor, room), s.RoomElem(4, floor, room));
    const double by = std::max(s.RoomElem(2, floor, room), s.RoomElem(4, floor, room));
    if (bx - ax < 1 || by - ay < 1) return false;
    const double corners[4][2] = {{ax, ay}, {bx, ay}, {bx, by}, {ax, by}};
    for (const std::array<double, 4>& chord : slopedChords) {
        const double x1 = chord[0], y1 = chord[1], x2 = chord[2], y2 = chord[3];
        auto onOrOutside = [&](double x, double y) {
            return x <= ax + 1 || x >= bx - 1 || y <= ay + 1 || y >= by - 1;
        };
        // Only a chord that reaches the rectangle's border at both ends divides it; a sloping wall
        // ending inside the room is passed over.
        if (!onOrOutside(x1, y1) || !onOrOutside(x2, y2)) continue;
        const double dx = x2 - x1, dy = y2 - y1;
        auto side = [&](double x, double y) { return dx * (y - y1) - dy * (x - x1); };
        // The area of the rectangle on the positive side of the chord's line.
        double area = 0;
        std::vector<std::pair<double, double>> part;
        for (int k = 0; k < 4; ++k) {
            const double* a = corners[k];
            const double* b = corners[(k + 1) % 4];
            const double sa = side(a[0], a[1]), sb = side(b[0], b[1]);
            // A corner exactly on the line is added here and a crossing only between strictly
            // opposite signs, so no point enters the part twice.
            if (sa >= 0) part.push_back({a[0], a[1]});
            if ((sa > 0 && sb < 0) || (sa < 0 && sb > 0)) {
                const double t = sa / (sa - sb);
                part.push_back({a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])});
            }
        }
        for (size_t k = 0; k < part.size(); ++k) {
            const auto& [qx, qy] = part[k];
            const auto& [rx, ry] = part[(k + 1) % part.size()];
            area += qx * ry - rx * qy;
        }
        const double plus = std::abs(area) / 2, minus = (bx - ax) * (by - ay) - plus;
        // A line that misses the rectangle or only touches it leaves it whole.
        if (plus < 1 || minus < 1) continue;
        const double here = side(px, py);
        // Equal areas arise when the chord runs along the diagonal or through the centre. Size
        // cannot decide then, so the closed edges do.
        if (std::abs(plus - minus) < 1) {
            // Halved: the room is the half that walls or openings close in on every edge of
            // the rectangle; where both or neither are, it stays whole.
            std::pair<double, double> plusOpen{}, minusOpen{};
            const bool plusClosed = halfClosed(corners, x1, y1, dx, dy, 1, &plusOpen),
                       minusClosed = halfClosed(corners, x1, y1, dx, dy, -1, &minusOpen);
            if (plusClosed == minusClosed) continue;
            if ((plusClosed && here < 0) || (minusClosed && here > 0)) {
                // The open half belongs to whatever lies past its open edge, so that point is
                // handed back. The unequal case below leaves openTo untouched.
                if (openTo) *openTo = plusClosed ? minusOpen : plusOpen;
                return true;
            }
            continue;
        }
        if ((plus > minus && here < 0) || (minus > plus && here > 0)) return true;
    }
    return false;
}

// Probes 50 units to each side of the midpoint. For (0, 0) to (1000, 0) the first class is taken
// at (500, -50) and the second at (500, 50); exchanging the ends exchanges the pair.
std::pair<int, int> HsPass::HsSideClasses(int ax, int ay, int bx, int by) const {
    const float dx = float(bx - ax), dy = float(by - ay);
    const float d = std::sqrt(dx * dx + dy * dy);
    const float vx = float(vb::Divide(dx, d)), vy = float(vb::Divide(float(ay - by), d));
    const float mx = (ax + bx) / 2.0f, my = (ay + by) / 2.0f;
    return {HsRoomClass(ri(mx - 50 * vy), ri(my - 50 * vx)),
            HsRoomClass(ri(mx + 50 * vy), ri(my + 50 * vx))};
}

int HsPass::HsRoomClass(int px, int py) const {
    const int floor = s.CurFloor;
    ensureIndex();
    const RoomGrid& g = roomGrid;
    int found = 0;
    // Where the point lies in the half of a rectangle that a wall cuts off, open to the room
    // beyond its open edge: that room's.
    std::optional<std::pair<double, double>> openTo;
    // Points before the origin must be refused before dividing, since integer division rounds
    // toward zero and would put them in the first column or row.
    if (g.cols > 0 && px >= g.x0 && py >= g.y0 && (px - g.x0) / g.cell < g.cols &&
        (py - g.y0) / g.cell < g.rows) {
        const int k = (py - g.y0) / g.cell * g.cols + (px - g.x0) / g.cell;
        for (int at = g.start[size_t(k)]; at < g.start[size_t(k) + 1]; ++at) {
            const int j = g.rooms[size_t(at)];
            int f[9];
            for (int q = 1; q <= 8; ++q) f[q] = s.RoomElem(q, floor, j);
            const int kind = f[5];
            bool inside;
            if (f[8] < 10000) {
                int ax = f[1], ay = f[2], bx = f[3], by = f[4];
                if (ax > bx) std::swap(ax, bx);
                if (ay > by) std::swap(ay, by);
                inside = ax <= px && px <= bx && ay <= py && py <= by;
                // A rectangle running past a sloping wall counts only on the wall's side that
                // holds the most of it.
                std::pair<double, double> open{};
                if (inside && !slopedChords.empty() && beyondSlopedWall(j, px, py, &open)) {
                    inside = false;
                    // A pair of zeros means no open edge was reported. The first point found is
                    // kept, and it is used only if no other room holds the point.
                    if (!openTo && (open.first != 0 || open.second != 0)) openTo = open;
                }
            } else {
                const float vx[3] = {float(f[1]), float(f[3]), float(f[6])};
                const float vy[3] = {float(f[2]), float(f[4]), float(f[7])};
                inside = inTriangle(float(px), float(py), vx, vy);
            }
            if (!inside) continue;
            found = kind % 100;
            // The first room that holds the point wins, except one of kind 12: the search goes on,
            // and a later match replaces it. With no later match, 12 stands and gives class 1.
            if (found != 12) break;
        }
    }
    // The search repeats from beyond the open edge. The depth limit of two keeps rooms whose open
    // halves point at each other from recursing forever.
    if (found == 0 && openTo && openDepth < 2) {
        ++openDepth;
        const int cls = HsRoomClass(ri(float(openTo->first)), ri(float(openTo->second)));
        --openDepth;
        return cls;
    }
    return found >= 17 ? 1 : roomClassOfKind(found);
}

// Tells whether an element of kind 1, 5 or 18 leaves the point at the angle phi. The comparison is
// exact, so phi should come from HsAngle over matching ends, not from separate arithmetic.
bool HsPass::HsJoinTest(int px, int py, float phi) const {
    if (elemCount() < 2) return false;
    bool joined = false;
    forEachAt(px, py, [&](int j) {
        const int m = pe(5, j) % 100;
        if (joined || (m != 1 && m != 5 && m != 18)) return;
        const int ax = pe(1, j), ay = pe(2, j), bx = pe(3, j), by = pe(4, j);
        if (ax == px && ay == py && HsAngle(ax, ay, bx, by) == phi) joined = true;
        // An element can also run away from its second end, so it is tested reversed; kind 5
        // counts from its first end only.
        if (m != 5 && bx == px && by == py && HsAngle(bx, by, ax, ay) == phi) joined = true;
    });
    return joined;
}

}  // namespace brak::hs
