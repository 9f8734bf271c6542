// Inside the roof click handler: the values one click prepares and shares with its tools, and
// the tools themselves (snap points and eave tools, roof generation with its line store and
// tile lines, bulk roofs, content display, face deletion). Used only by plan/roof_*.cpp.
#pragma once

#include "plan/roof_input.h"

namespace brak {

// A value taken to a whole number, halves to the even one.
inline int whole(double v) {
    return static_cast<int>(vb::roundHalfEven(v));
}

// Thrown by a tool to end the whole click at once: the capacity message was shown, or the
// edge click hit no edge. The end-of-click passes do not run.
struct RoofClickEnded {};

// Whether the point (px, py) hits the line (x1, y1)-(x2, y2) whose ends are in order (x1 <= x2,
// and y1 <= y2 when x1 = x2): within `margin` of its x range, and of its y range when the line
// is axis-parallel; a sloped line must pass less than 20 from the point, measured from its
// first end along its longer axis.
bool roofLineHit(int x1, int y1, int x2, int y2, double px, double py, int margin);

// The first roof line (margin 10) or tile line (no margin) of CurFloor under a point; 0 when
// none.
int roofLineAt(const AppState& s, double px, double py);
int tileLineAt(const AppState& s, double px, double py);

// The kind pass's tests: whether roof line i (of kind k before the pass) runs along a wall of
// a room at its height; a point in a triangular room; a ridge, hip or valley judged from the
// lines that touch its ends (writes line n's kind).
bool YaneKabeCheck(const AppState& s, int i, int k);
bool SankakuCheck(double a1x, double a1y, double a2x, double a2y, double vx, double vy, double px,
                  double py);
void YaneKindJudge(AppState& s, int n, int k);

struct RoofClick {
    App& app;
    AppState& s;
    YanePalette& palette;

    // Prepared by the prologue.
    int HalfModMm = 0;
    int KetaHeight = 0;
    int KetaY = 0;
    float Kobai = 0;
    int NokideMm = 0;
    float NokideLen = 0;
    int MuneHeight = 0;
    int KawaraDir = 0;
    int AddKind = 14;
    bool LineAdded = false;
    bool LineDeleted = false;
    int PickX1 = 0, PickY1 = 0, PickX2 = 0, PickY2 = 0;
    float BaseY = 0;
    int RoofBase = 0;

    // Work values of the roof generation, read by the tile lines.
    int n = 0;  // corners of the cleaned outline
    int Ax = 0, Ay = 0, Bx = 0, By = 0;
    float dx = 0, dy = 0;
    float ExtFromA = 0, ExtFromB = 0;
    int DepthMax = 0, DistMax = 0, DistMin = 0;
    float SlopeSide = 1;

    RoofClick(App& a, YanePalette& p) : app(a), s(a.s), palette(p) {}

    void prologue();
    void dispatch();

    // Snap points and the eave tools.
    void YaneTenAdd(int x, int y);
    void YaneSenTenAdd(int x1, int y1, int x2, int y2);
    void guideLine();
    void eaveRange();
    void eaveLines();
    void NokideCross();

    // Roof faces.
    void outlineClosed();
    // `snapCorners` false: the outline's corners are taken as they are (the bulk roof's faces,
    // whose rectangle was locked onto the listed points as a whole).
    void YaneMenGen(bool snapCorners = true);
    void YaneLineAdd(int x1, int y1, int h1, int x2, int y2, int h2);
    void YaneIkkatsu();
    void KawaraLineGen();
    void KawaraClip(int px, int py, int qx, int qy);

    // Content display and face deletion.
    void YaneNaiyoDsp();
    void YaneSakujo();

    // The capacity message; ends the click.
    [[noreturn]] void tablesFull();
};

}  // namespace brak
