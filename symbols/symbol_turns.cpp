// Quarter turns of registered symbols.
#include "symbols/symbol_turns.h"

#include <cmath>
#include <utility>

namespace brak {

namespace {

using vb::CInt;
using vb::Integer;

constexpr int kFullTurn = 6283;

// A turn by a whole number of degrees as the symbol code does it: the sine and cosine rounded to
// whole numbers (exact for the quarter turns), and the turn in thousandths of a radian that arcs
// advance by, rounded from the angle as a whole (4712 for 270, not three steps of 1571).
struct SymbolTurn {
    int sin = 1, cos = 0, arc = 1571;
    explicit SymbolTurn(int degrees)
        : sin(CInt(std::sin(degrees * 0.017453277))),
          cos(CInt(std::cos(degrees * 0.017453277))),
          arc(CInt(degrees / 90.0 * 1.570795 * 1000)) {}
};

void swapFields(SymbolRows& r, int a, int b, int k) {
    std::swap(r.f(a, k), r.f(b, k));
}

void moveRow(SymbolRows& r, int k, int x0, int y0, bool second, int fx2 = 3, int fy2 = 4) {
    r.f(1, k) = r.f(1, k) - x0;
    r.f(2, k) = r.f(2, k) - y0;
    if (second) {
        r.f(fx2, k) = r.f(fx2, k) - x0;
        r.f(fy2, k) = r.f(fy2, k) - y0;
    }
}

FrameSize frameSize(const SymbolRows& r, int fx2, int fy2) {
    return {CInt((r.f(fx2, 1) - r.f(1, 1)) / 10.0), CInt((r.f(fy2, 1) - r.f(2, 1)) / 10.0)};
}

// Turns the point in fields (fx, fy) of row k by `t` about (hx, hy).
void turnPoint(SymbolRows& r, int k, int fx, int fy, int hx, int hy, const SymbolTurn& t) {
    int X = r.f(fx, k) - hx, Y = r.f(fy, k) - hy;
    r.f(fy, k) = t.cos * Y - t.sin * X;
    r.f(fx, k) = t.cos * X + t.sin * Y;
}

void KigoTurnPlanRow(SymbolRows& r, int k, int hx, int hy, const SymbolTurn& t) {
    int code = r.f(5, k) % 100;
    turnPoint(r, k, 1, 2, hx, hy, t);
    if (k > 1 && isColumnWithoutSecondPoint(code)) return;
    turnPoint(r, k, 3, 4, hx, hy, t);
    if (code == 2) return;
    bool door = code == 4 || code == 5 || code == 11;
    if (r.f(1, k) > r.f(3, k)) {
        swapFields(r, 1, 3, k);
        swapFields(r, 2, 4, k);
        if (door) r.f(6, k) = DoorSideFlip(r.f(6, k));
    }
    if (r.f(1, k) == r.f(3, k) && r.f(2, k) > r.f(4, k)) {
        swapFields(r, 2, 4, k);
        if (door) r.f(6, k) = DoorSideFlip(r.f(6, k));
    }
}

void KigoTurnDraftRow(SymbolRows& r, int k, int hx, int hy, const SymbolTurn& t) {
    turnPoint(r, k, 1, 2, hx, hy, t);
    turnPoint(r, k, 4, 5, hx, hy, t);
    if (r.f(1, k) > r.f(4, k)) {
        swapFields(r, 1, 4, k);
        swapFields(r, 2, 5, k);
        swapFields(r, 3, 6, k);
    }
    if (r.f(1, k) == r.f(4, k) && r.f(2, k) > r.f(5, k)) {
        swapFields(r, 2, 5, k);
        swapFields(r, 3, 6, k);
    }
}

}  // namespace

bool isColumnWithoutSecondPoint(int code) {
    int kind = code % 100;
    return kind == 3 || kind == 9 || kind == 10;
}

int DoorSideFlip(int attr) {
    int h = attr / 10000;
    if (h != 2) h = 1 - h;
    int d = 1 - (attr / 1000) % 10;
    return h * 10000 + d * 1000 + attr % 1000;
}

FrameSize preparePlanSymbol(SymbolRows& r) {
    if (r.taken() == 0) return {};
    int x0 = r.f(1, 1), y0 = r.f(2, 1);
    FrameSize size = frameSize(r, 3, 4);
    for (int k = 1; k < r.count; ++k)
        moveRow(r, k, x0, y0, k == 1 || !isColumnWithoutSecondPoint(r.f(5, k)));
    return size;
}

void KigoTurnPlan(SymbolRows& r, FrameSize& size, int degrees) {
    if (r.taken() == 0) return;
    const SymbolTurn t(degrees);
    int hx = CInt(size.dx / 2.0), hy = CInt(size.dy / 2.0);
    KigoTurnPlanRow(r, 1, hx, hy, t);
    if (r.f(2, 1) > r.f(4, 1)) swapFields(r, 2, 4, 1);
    int x0 = r.f(1, 1), y0 = r.f(2, 1);
    size = {CInt((r.f(3, 1) - x0) / 10.0), CInt((r.f(4, 1) - y0) / 10.0)};
    moveRow(r, 1, x0, y0, true);
    for (int k = 2; k < r.count; ++k) {
        KigoTurnPlanRow(r, k, hx, hy, t);
        moveRow(r, k, x0, y0, !isColumnWithoutSecondPoint(r.f(5, k)));
    }
}

double draftSymbolScale(int moduleMm) {
    return (2000.0 / moduleMm) * (48.0 / 50.0);
}

FrameSize prepareDraftSymbol(SymbolRows& r, int moduleMm) {
    if (r.taken() == 0) return {};
    double f = draftSymbolScale(moduleMm);
    int cx = CInt((r.f(1, 1) + r.f(4, 1)) / 2.0), cy = CInt((r.f(2, 1) + r.f(5, 1)) / 2.0);
    auto scaled = [f](int v, int c) { return CInt(f * (v - c) + c); };
    for (int k = 1; k < r.count; ++k) {
        r.f(1, k) = scaled(r.f(1, k), cx);
        r.f(2, k) = scaled(r.f(2, k), cy);
        if (k > 1 && r.f(7, k) > 4) {
            r.f(3, k) = CInt(f * r.f(3, k));
        } else {
            r.f(4, k) = scaled(r.f(4, k), cx);
            r.f(5, k) = scaled(r.f(5, k), cy);
        }
    }
    int x0 = r.f(1, 1), y0 = r.f(2, 1);
    FrameSize size = frameSize(r, 4, 5);
    for (int k = 1; k < r.count; ++k) moveRow(r, k, x0, y0, r.f(7, k) <= 4, 4, 5);
    return size;
}

void KigoTurnDraft(SymbolRows& r, FrameSize& size, int degrees) {
    if (r.taken() == 0) return;
    const SymbolTurn t(degrees);
    int hx = CInt(size.dx / 2.0), hy = CInt(size.dy / 2.0);
    KigoTurnDraftRow(r, 1, hx, hy, t);
    if (r.f(2, 1) > r.f(5, 1)) {
        swapFields(r, 2, 5, 1);
        swapFields(r, 3, 6, 1);
    }
    int x0 = r.f(1, 1), y0 = r.f(2, 1);
    size = {CInt((r.f(4, 1) - x0) / 10.0), CInt((r.f(5, 1) - y0) / 10.0)};
    moveRow(r, 1, x0, y0, true, 4, 5);
    for (int k = 2; k < r.count; ++k) {
        if (r.f(7, k) <= 4) {
            KigoTurnDraftRow(r, k, hx, hy, t);
            moveRow(r, k, x0, y0, true, 4, 5);
            continue;
        }
        turnPoint(r, k, 1, 2, hx, hy, t);
        moveRow(r, k, x0, y0, false);
        if (r.f(5, k) % 10 == 4) continue;  // a full circle keeps its angles
        int a1 = r.f(4, k) + t.arc;
        int a2 = r.f(5, k) - 1005 + t.arc;
        if (a1 > kFullTurn || a2 > kFullTurn) {
            a1 -= kFullTurn;
            a2 -= kFullTurn;
        }
        if (a1 < 0) a1 += kFullTurn;
        if (a2 < 0) a2 += kFullTurn;
        r.f(4, k) = a1;
        r.f(5, k) = (a2 / 10) * 10 + 1005;
    }
}

double arcEndAngle(int endCode) {
    return (endCode / 10 - 100) / 100.0;
}

}  // namespace brak
