// The CG panel display and its highlight.
#include "panels/cg_panel_display.h"

#include <cmath>

#include "common/vb_types.h"
#include "core/view.h"
#include "panels/panel_bitmap.h"
#include "render/primitives.h"

namespace brak {

namespace {

using vb::CInt;

constexpr char kShowingMessage[] = "*** CG記号を表示中 ***";

// Colours of the outlines by part, normal and highlighted.
struct PanelInks {
    // Kinds 1 and 3 use plate, 2 and 4 use band and centre, 8 uses both of those, and 5 and 6 use
    // column. For kind 7, plate is the highlight rectangle and model is the rectangle and mark
    // shown in place of the picture.
    int plate = 13, band = 12, centre = 11, column = 11, model = 1;
};
constexpr PanelInks kNormal{};
constexpr PanelInks kHighlight{10, 10, 10, 10, 1};

int nint(double v) {
    return CInt(v);
}

// Canvas units go to the primitives as stored units.
void line(Canvas& c, double x1, double y1, double x2, double y2, int colour) {
    LineSolid(c, x1 * 10, y1 * 10, x2 * 10, y2 * 10, colour);
}

// Each end is shifted by minus and plus the offset, and the four corners are joined in turn, so
// the offset has to stand at right angles to the line. From (0,0) to (100,0) with offset {0,5} the
// corners are (0,-5), (100,-5), (100,5) and (0,5).
void band(Canvas& c, int xa, int ya, int xb, int yb, BandOffset o, bool diagonals, int colour) {
    line(c, xa - o.ox, ya - o.oy, xb - o.ox, yb - o.oy, colour);
    line(c, xb - o.ox, yb - o.oy, xb + o.ox, yb + o.oy, colour);
    line(c, xb + o.ox, yb + o.oy, xa + o.ox, ya + o.oy, colour);
    line(c, xa + o.ox, ya + o.oy, xa - o.ox, ya - o.oy, colour);
    if (!diagonals) return;
    line(c, xa - o.ox, ya - o.oy, xb + o.ox, yb + o.oy, colour);
    line(c, xb - o.ox, yb - o.oy, xa + o.ox, ya + o.oy, colour);
}

void drawPanel(App& app, const PanelInks& ink, bool highlight) {
    AppState& s = app.s;
    if (!app.canvas) return;
    Canvas& c = *app.canvas;
    const int f = s.CurFloor, i = s.PickPhase;
    const bool cgMode = s.CgPanelMode == 1;
    WaitScope wait(app);
    c.setDrawMode(DrawMode::Copy);
    // The width goes back to 1 at the end of the function, so a return placed in between would
    // leave the canvas drawing three pixels wide.
    if (highlight) c.setDrawWidth(3);
    const int k = int(s.CgPanel(9, f, i));
    // Stored coordinates are ten times canvas units. They are rounded to whole units before
    // anything is derived from them, so outline, centre line and picture share the same ends: a
    // stored 1234 becomes 123 and is drawn at 1230.
    const int xa = nint(s.CgPanel(1, f, i) / 10), ya = nint(s.CgPanel(2, f, i) / 10);
    const int xb = nint(s.CgPanel(3, f, i) / 10), yb = nint(s.CgPanel(4, f, i) / 10);
    // The width in millimetres is in field 10 for kinds 1, 3, 5 and 6 and in field 5 for kinds 2
    // and 4. For kind 7, field 5 carries the rotation instead.
    auto offset = [&](int field) {
        return bandOffset(xa, ya, xb, yb, s.CgPanel(field, f, i), s.ModuleMm);
    };
    if (cgMode && (k == 1 || k == 3)) {
        band(c, xa, ya, xb, yb, offset(10), true, ink.plate);
    } else if (cgMode && (k == 2 || k == 4)) {
        band(c, xa, ya, xb, yb, offset(5), false, ink.band);
        line(c, xa, ya, xb, yb, ink.centre);
    } else if (cgMode && k == 8) {
        const int x3 = nint(s.CgPanel(7, f, i) / 10), y3 = nint(s.CgPanel(8, f, i) / 10);
        line(c, xa, ya, xb, yb, ink.band);
        line(c, xb, yb, x3, y3, ink.band);
        line(c, xa, ya, x3, y3, ink.band);
        // A line from the middle of the first edge to the third point. Dividing by 2.0 keeps the
        // half: ends at 0 and 101 give 50.5, which line() passes on as 505.
        line(c, (xa + xb) / 2.0, (ya + yb) / 2.0, x3, y3, ink.centre);
    } else if (cgMode && (k == 5 || k == 6)) {
        band(c, xa, ya, xb, yb, offset(10), true, ink.column);
    } else if (k == 7) {
        if (highlight) BoxDraw(c, xa * 10, ya * 10, xb * 10, yb * 10, ink.plate);
        // The picture is turned to lie over the panel's rectangle; a code outside 0 to 3,
        // however far, turns nothing and keeps the rectangle's sides exchanged.
        const double turn = vb::Fix(double(s.CgPanel(5, f, i)) / 10000);
        // The range is tested while the value is still a double, because converting a double too
        // large for int is undefined. A stored 20000 gives 2; 40000 gives 4 and so -1.
        const int r = turn >= 0 && turn <= 3 ? int(turn) : -1;
        const bool exchanged = r < 0 || r > 3;
        const double w = exchanged ? yb - ya : xb - xa, h = exchanged ? xb - xa : yb - ya;
        const std::string picture = modelPicturePath(s.CgPanelFile(f, i));
        const bool painted = !picture.empty() && BmpPanelPut(c, picture, xa, ya, w, h, r);
        // An empty path means the file is not a DXF model, and then neither picture nor mark is
        // drawn. Outside the tool window a missing picture shows nothing either.
        if (!painted && !picture.empty() && cgMode) {
            BoxDraw(c, xa * 10, ya * 10, xb * 10, yb * 10, ink.model);
            drawModelMark(c, xa, ya, xb, yb, r, ink.model);
        }
    }
    if (highlight) c.setDrawWidth(1);
}

}  // namespace

BandOffset bandOffset(int xa, int ya, int xb, int yb, double widthMm, int moduleMm) {
    // A module is 96 canvas units wide, so moduleMm must not be zero. A width of 100 mm at 960 mm
    // per module gives 10 units, half of it 5, and 5.1 with the added 0.1, which rounds to 5.
    const float half = float(96.0f / moduleMm * widthMm / 2 + 0.1f);
    // Coinciding ends are caught here too, so the length d below cannot be zero.
    if (xa == xb) return {nint(half), 0};
    if (ya == yb) return {0, nint(half)};
    const double d = std::hypot(double(xb - xa), double(yb - ya));
    // The line's direction turned by a right angle and scaled to half the width. From (0,0) to
    // (30,40), d is 50, and a half of 5.1 gives -4.08 and 3.06, so the offset is {-4, 3}.
    return {nint(half * (ya - yb) / d), nint(half * (xb - xa) / d)};
}

std::string modelPicturePath(const std::string& p) {
    // With fewer than four characters the subtraction below would wrap round and substr would
    // throw.
    if (p.size() < 4) return {};
    const std::string ext = p.substr(p.size() - 4);
    if (ext != ".DXF" && ext != ".dxf") return {};
    return p.substr(0, p.size() - 3) + "bmp";
}

void drawModelMark(Canvas& c, int xa, int ya, int xb, int yb, int r, int colour) {
    if (r < 0 || r > 3) return;
    // Strokes in glyph units: a along the reading direction 0 … 10, b across it −2 … 2.
    static constexpr int kStrokes[11][4] = {
        {1, -2, 1, 2},  {1, -2, 2, -2}, {1, 2, 2, 2},  {2, -2, 3, -1},
        {2, 2, 3, 1},   {3, -1, 3, 1},  {4, -2, 6, 2}, {4, 2, 6, -2},  // D, X
        {7, -2, 9, -2}, {7, 0, 8, 0},   {7, -2, 7, 2},                 // F
    };
    const bool across = r == 1 || r == 3;
    const int along = across ? yb - ya : xb - xa, side = across ? xb - xa : yb - ya;
    // The mark is 10 units long and 4 across, so the unit is a tenth of the length unless the mark
    // would then be too wide. A rectangle 200 long and 60 across gives 20, but 4 * 20 exceeds 60,
    // so the unit becomes 12 and the mark is 48 across.
    int u = nint(along / 10.0);
    if (side < 4 * u) u = nint(side / 5.0);
    const int centre = across ? nint((xa + xb) / 2.0) : nint((ya + yb) / 2.0);
    // Turns a glyph point into canvas units. The mark is centred across the rectangle but starts
    // from the xa or ya edge along it. With u = 12 and r = 1, the point (1, -2) lands at x =
    // centre - 24, y = ya + 108.
    auto at = [&](int a, int b, double& x, double& y) {
        switch (r) {
            case 0:
                x = xa + a * u, y = centre + b * u;
                break;
            case 1:
                x = centre + b * u, y = ya + (10 - a) * u;
                break;
            case 2:
                x = xa + (10 - a) * u, y = centre - b * u;
                break;
            default:
                x = centre - b * u, y = ya + a * u;
                break;
        }
    };
    for (const auto& st : kStrokes) {
        double x1, y1, x2, y2;
        at(st[0], st[1], x1, y1);
        at(st[2], st[3], x2, y2);
        line(c, x1, y1, x2, y2, colour);
    }
}

void CgPanelDsp(App& app) {
    AppState& s = app.s;
    // A CgPanelMode other than 0 passes here, but drawPanel draws the outlines only when it is
    // exactly 1.
    if (s.CgPanelMode == 0 && !(s.EditMode == kModeSymbols && s.KigoPanelCheck != 0)) return;
    app.setMsg(kShowingMessage);
    drawPanel(app, kNormal, false);
    app.setMsg("");
}

void CgPanelDspSy(App& app) {
    drawPanel(app, kHighlight, true);
    app.setMsg("");
}

}  // namespace brak
