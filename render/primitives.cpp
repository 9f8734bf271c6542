// The plan's canvas primitives and the redraw's canvas set-up.
#include "render/primitives.h"

#include <algorithm>
#include <cmath>

namespace brak {

namespace {

// Turns stored coordinates and palette indices into canvas calls. Coordinates pass through
// canvasUnits, which divides by ten and narrows to float, so 12345 becomes 1234.5, and colours
// through planColor. fillTriangle stands apart: it takes canvas units and finished colours.
// StyledLineDraw and DraftedLineDraw translate codes into calls of the other primitives. The
// canvas carries state between calls (draw style, fill style and colour, current point), so the
// order of calls matters.
inline double canvasUnits(double stored) {
    return static_cast<float>(stored / 10.0);
}

// Ends on Solid whatever style was set before. LineSolid and LineTo set no style of their own, so
// without this reset they would go on dotted or dashed.
void styledLine(Canvas& c, DrawStyle style, double x1, double y1, double x2, double y2,
                int colour) {
    c.setDrawStyle(style);
    c.line(canvasUnits(x1), canvasUnits(y1), canvasUnits(x2), canvasUnits(y2), planColor(colour));
    c.setDrawStyle(DrawStyle::Solid);
}

}  // namespace

// The floor comes before the halving, so the result is a whole or half unit plus 0.1: a ModuleMm
// of 1000 and a setting of 120 give 11.52, then 11, then 5.6.
double WallHalfWidth(const AppState& s) {
    return std::floor(96.0 / s.ModuleMm * s.PlanSetting(8)) / 2 + 0.1;
}

void LineSolid(Canvas& c, double x1, double y1, double x2, double y2, int colour) {
    c.line(canvasUnits(x1), canvasUnits(y1), canvasUnits(x2), canvasUnits(y2), planColor(colour));
}

// Has no start point of its own: it goes on from the canvas's current point, so it must directly
// follow the line it continues.
void LineTo(Canvas& c, double x, double y, int colour) {
    c.lineTo(canvasUnits(x), canvasUnits(y), planColor(colour));
}

void LineDot(Canvas& c, double x1, double y1, double x2, double y2, int colour) {
    styledLine(c, DrawStyle::Dot, x1, y1, x2, y2, colour);
}

void LineDashDot(Canvas& c, double x1, double y1, double x2, double y2, int colour) {
    styledLine(c, DrawStyle::DashDot, x1, y1, x2, y2, colour);
}

void LineDashDotDot(Canvas& c, double x1, double y1, double x2, double y2, int colour) {
    styledLine(c, DrawStyle::DashDotDot, x1, y1, x2, y2, colour);
}

void BoxDraw(Canvas& c, double x1, double y1, double x2, double y2, int colour) {
    c.box(canvasUnits(x1), canvasUnits(y1), canvasUnits(x2), canvasUnits(y2), planColor(colour));
}

bool StyledLineDraw(Canvas& c, StyledLine l, double x1, double y1, double x2, double y2) {
    switch (l.style) {
        case LineStyle::Solid:
            LineSolid(c, x1, y1, x2, y2, l.colour);
            return true;
        case LineStyle::Dot:
            LineDot(c, x1, y1, x2, y2, l.colour);
            return true;
        case LineStyle::DashDot:
            LineDashDot(c, x1, y1, x2, y2, l.colour);
            return true;
        // None leaves the switch with nothing drawn, and the false below tells the caller so.
        case LineStyle::None:
            break;
    }
    return false;
}

bool DraftedLineDraw(Canvas& c, int kind, double x1, double y1, double x2, double y2) {
    constexpr int kBlack = 0, kDarkYellow = 6, kLightCyan = 11;
    switch (kind) {
        case 1:
            LineSolid(c, x1, y1, x2, y2, kBlack);
            return true;
        case 2:
            LineDot(c, x1, y1, x2, y2, kBlack);
            return true;
        case 3:
            LineDashDot(c, x1, y1, x2, y2, kBlack);
            return true;
        case 4:
            LineSolid(c, x1, y1, x2, y2, kLightCyan);
            return true;
        case 5:
            LineSolid(c, x1, y1, x2, y2, kDarkYellow);
            return true;
        case 6:
            BoxDraw(c, x1, y1, x2, y2, kBlack);
            return true;
        default:
            return false;
    }
}

void BoxFill(Canvas& c, double x1, double y1, double x2, double y2, int colour) {
    c.filledBox(canvasUnits(x1), canvasUnits(y1), canvasUnits(x2), canvasUnits(y2),
                planColor(colour));
}

void BandedBoxFill(Canvas& c, double x1, double y1, double x2, double y2, int band, double ix1,
                   double iy1, double ix2, double iy2, int fill) {
    c.bandedBox(canvasUnits(x1), canvasUnits(y1), canvasUnits(x2), canvasUnits(y2), planColor(band),
                canvasUnits(ix1), canvasUnits(iy1), canvasUnits(ix2), canvasUnits(iy2),
                planColor(fill));
}

void CircleDraw(Canvas& c, double cx, double cy, double r, int colour) {
    c.circle(canvasUnits(cx), canvasUnits(cy), canvasUnits(r), planColor(colour));
}

// The angles are narrowed to float but not divided by ten, unlike the centre and radius.
void ArcDraw(Canvas& c, double cx, double cy, double r, double start, double end, int colour) {
    c.circle(canvasUnits(cx), canvasUnits(cy), canvasUnits(r), planColor(colour),
             static_cast<float>(start), static_cast<float>(end));
}

void fillTriangle(Canvas& c, const double (&px)[3], const double (&py)[3], double sx, double sy,
                  Rgb fill, Rgb border) {
    // The seed must stand at least a pixel and a half inside every side, so that it is neither
    // outside the triangle nor on its drawn outline.
    const UserScale sc = c.scale();
    // Size of one pixel in canvas units, the coarser of the two directions. A scale 1200 wide on
    // 800 pixels gives 1.5, so the seed must keep 2.25 units from each side. The max with 1 avoids
    // a division by zero on an empty canvas.
    const double pixel = std::max(std::abs(sc.width) / std::max(1, c.pixelWidth()),
                                  std::abs(sc.height) / std::max(1, c.pixelHeight()));
    // Twice the signed area; its sign tells which way round the corners run. (0,0), (10,0), (0,10)
    // give 100, and the same corners in reverse order give -100.
    const double area2 = (px[1] - px[0]) * (py[2] - py[0]) - (py[1] - py[0]) * (px[2] - px[0]);
    // Corners on one line leave here, so no side below has zero length to divide by. The negated
    // test also catches NaN.
    if (!(std::abs(area2) > 0)) return;
    for (int k = 0; k < 3; ++k) {
        const int j = (k + 1) % 3;
        // For the side (0,0) to (10,0) and a seed at (3,4), the distance below is (10*4 - 0*3) /
        // 10 = 4.
        const double ex = px[j] - px[k], ey = py[j] - py[k];
        const double len = std::hypot(ex, ey);
        // Signed distance of the seed from side k, positive towards the triangle's inside.
        const double d = (ex * (sy - py[k]) - ey * (sx - px[k])) / len * (area2 > 0 ? 1 : -1);
        if (!(d >= 1.5 * pixel)) return;
    }
    c.setFillStyle(FillStyle::Solid);
    c.setFillColor(fill);
    // The fill stays inside the triangle's outline, drawn in the border colour before it.
    if (!c.clipsAway(std::min({px[0], px[1], px[2]}), std::min({py[0], py[1], py[2]}),
                     std::max({px[0], px[1], px[2]}), std::max({py[0], py[1], py[2]})))
        c.floodFill(sx, sy, border);
    // Runs whether or not the flood was made, because the fill state was already changed above.
    c.setFillColor(Rgb{0, 0, 0});
    c.setFillStyle(FillStyle::Transparent);
}

}  // namespace brak
