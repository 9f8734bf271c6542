// Drawing the elements of an elevation face.
#include "elevation/elevation_view.h"

#include <cmath>
#include <cstdlib>

#include "core/view.h"
#include "render/element_draw.h"
#include "render/primitives.h"

namespace brak {

namespace {

// A stored coordinate at its whole canvas unit, back in stored units for the primitives.
double unit(int stored) {
    // Halves go to the even unit: 125 becomes 12.5, then 12, and returns as 120, while 135 returns
    // as 140.
    return rnd(stored / 10.0) * 10.0;
}

int whole(double v) {
    return static_cast<int>(rnd(v));
}

}  // namespace

// Works from ya towards larger y and from xa towards larger x, so the pattern fills the rectangle
// only when (xa, ya) holds the smaller coordinates.
std::vector<drafting::Segment> tileLines(int xa, int ya, int xb, int yb) {
    std::vector<drafting::Segment> out;
    const int h = std::abs(yb - ya);
    const int n = whole(h / 48.0);
    // Also keeps the division below from dividing by zero.
    if (n < 1) return out;
    // Stretches or shrinks the courses to fill the height exactly: 100 high gives 2 courses of 50.
    const double s = double(h) / n;
    for (int i = 1; i <= n - 1; ++i) {
        const int y = whole(ya + i * s);
        out.push_back({xa, y, xb, y});
    }
    // Counted from ya, `odd` is the number of second, fourth and later alternate courses, `even`
    // that of the first, third and so on: 5 courses give 2 and 3.
    const int odd = n / 2, even = odd + n % 2;
    for (long long j = 1;; ++j) {
        const int x = int(xa + 30 + 60 * (j - 1));
        for (int k = 1; k <= odd; ++k) {
            const int y = whole(ya + (2 * k - 1) * s);
            out.push_back({x, whole(y + s), x, y});
        }
        if (xa + 60 * j < xb) {
            const int x2 = int(xa + 60 * j);
            for (int k = 1; k <= even; ++k) {
                const int y = whole(ya + 2 * (k - 1) * s);
                out.push_back({x2, whole(y + s), x2, y});
            }
        }
        // Goes on only while the next staggered joint falls inside: a width of 100 gets joints at
        // 30, 60 and 90.
        if (!(xa + 60 * j + 30 < xb)) break;
    }
    return out;
}

void RituDspOne(const AppState& s, Canvas& c, int face, int e) {
    if (!s.DrawElem.inBounds(face, 5, e)) return;
    const int f1 = s.DrawElem(face, 1, e), f2 = s.DrawElem(face, 2, e);
    const int f3 = s.DrawElem(face, 3, e), f4 = s.DrawElem(face, 4, e);
    const int kind = s.DrawElem(face, 5, e);
    const double x1 = unit(f1), y1 = unit(f2), x2 = unit(f3), y2 = unit(f4);
    // The fourth field goes on as stored here, without the rounding the other three get.
    if (kind > 1000) {
        ArcOrCircle(c, x1, y1, x2, f4, kind, 0);
        return;
    }
    // Codes kRituSolid to kRituBox.
    if (DraftedLineDraw(c, kind, x1, y1, x2, y2)) return;
    switch (kind) {
        case 8:
        case 9:
        case kRituWindowLine:
            LineSolid(c, x1, y1, x2, y2, 0);
            break;
        case kRituTiles:
            // The pattern is laid out from the stored coordinates and each line rounded
            // afterwards, so rounded corners don't shift the spacing.
            for (const drafting::Segment& l : tileLines(f1, f2, f3, f4))
                LineSolid(c, unit(l.x1), unit(l.y1), unit(l.x2), unit(l.y2), 0);
            break;
        case kRituChar: {
            Integer x = f1, y = f2;
            GlyphDraw(c, s.ViewScale, x, y, f3, f4);
            break;
        }
        case kRituNumber: {
            Integer x = f1, y = f2;
            DimFigureDraw(c, x, y, f3, f4);
            break;
        }
        default:
            break;
    }
}

void drawElevationFace(const AppState& s, Canvas& c, int face) {
    if (!s.DrawElemNext.inBounds(face)) return;
    c.setDrawMode(DrawMode::Copy);
    // DrawElemNext is one past the last element in use, so a value of 1 means an empty face.
    for (int e = 1; e <= s.DrawElemNext(face) - 1; ++e) RituDspOne(s, c, face, e);
}

std::string faceElementsText(const AppState& s, int face) {
    std::string text;
    // An out-of-range face gives the same empty text as a face without elements.
    if (!s.DrawElemNext.inBounds(face)) return text;
    for (int e = 1; e <= s.DrawElemNext(face) - 1; ++e) {
        for (int f = 1; f <= 5; ++f) {
            text += std::to_string(int(s.DrawElem(face, f, e)));
            text += f == 5 ? '\n' : ' ';
        }
    }
    return text;
}

void RituDsp(App& app) {
    if (app.canvas) app.canvas->setDrawMode(DrawMode::Copy);
    // Must come before the face is drawn, since it clears the window. Without a canvas the face is
    // skipped, but PickPhase is still reset.
    DspInit(app);
    if (app.canvas) drawElevationFace(app.s, *app.canvas, app.s.CurFloor);
    app.s.PickPhase = 0;
}

}  // namespace brak
