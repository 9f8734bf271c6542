// Drawing the elements of an elevation face.
#include "elevation/elevation_view.h"

#include "core/view.h"
#include "render/primitives.h"

namespace brak {

void RituDspOne(const AppState& s, Canvas& c, int face, int e) {
    if (!s.DrawElem.inBounds(face, 5, e)) return;
    const double x1 = s.DrawElem(face, 1, e), z1 = s.DrawElem(face, 2, e);
    const double x2 = s.DrawElem(face, 3, e), z2 = s.DrawElem(face, 4, e);
    switch (int(s.DrawElem(face, 5, e))) {
        case 1:
        case 8:
        case 9:
        case 10:
            LineSolid(c, x1, z1, x2, z2, 0);
            break;
        case 2:
            LineDot(c, x1, z1, x2, z2, 0);
            break;
        case 3:
            LineDashDot(c, x1, z1, x2, z2, 0);
            break;
        case 4:
            LineSolid(c, x1, z1, x2, z2, 11);
            break;
        case 5:
            LineSolid(c, x1, z1, x2, z2, 6);
            break;
        default:
            break;
    }
}

void drawElevationFace(const AppState& s, Canvas& c, int face) {
    if (!s.DrawElemNext.inBounds(face)) return;
    for (int e = 1; e <= s.DrawElemNext(face) - 1; ++e) RituDspOne(s, c, face, e);
}

std::string faceElementsText(const AppState& s, int face) {
    std::string text;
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
    DspInit(app);
    if (app.canvas) drawElevationFace(app.s, *app.canvas, app.s.CurFloor);
}

}  // namespace brak
