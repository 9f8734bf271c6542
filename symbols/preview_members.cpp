// The preview's shape drawers: the plan shape drawers with the preview's colours and arguments.
#include "symbols/preview_members.h"

#include <cmath>

#include "common/vb_types.h"
#include "core/element_attributes.h"
#include "render/primitives.h"
#include "render/shapes.h"

namespace brak {

namespace {

constexpr int kBlack = 0;
constexpr int kCyan = 3;
constexpr int kMagenta = 5;
constexpr int kBrown = 6;

// The render primitives take stored units, ten to a drawing unit.
void solid(Canvas& c, double x1, double y1, double x2, double y2, int colour) {
    LineSolid(c, rnd(x1) * 10, rnd(y1) * 10, rnd(x2) * 10, rnd(y2) * 10, colour);
}

}  // namespace

void PreviewSlidingDoor(Canvas& c, double x1, double y1, double x2, double y2, int attribute,
                        double w, int colour) {
    const double len = std::hypot(x2 - x1, y2 - y1);
    // A door without length has no axis to draw along.
    if (len == 0) return;
    const double ux = (x2 - x1) / len, uy = (y2 - y1) / len;
    const double nx = -uy, ny = ux;
    solid(c, x1 + w * ux, y1 + w * uy, x1 + (len - w) * ux, y1 + (len - w) * uy, colour);
    if (x1 == x2 || y1 == y2) return;
    const int panels = attr::panelCount(attribute);
    for (int i = 1; i <= panels - 1; ++i) {
        const double qx = x1 + i * len / panels * ux, qy = y1 + i * len / panels * uy;
        solid(c, qx - 8 * nx, qy - 8 * ny, qx + 8 * nx, qy + 8 * ny, colour);
    }
}

void drawPreviewMember(Canvas& c, int code, double x1, double y1, double x2, double y2,
                       int attribute, double w, int moduleMm) {
    const int colour = (code / 100) % 10 == 3 ? kCyan : kBlack;
    const double module = moduleMm;
    // The door drawers take whole drawing units, as in the drawing window.
    auto whole = [](double v) { return vb::Integer(rnd(v)); };
    switch (code % 100) {
        case 1:
            ElemShape1(c, x1, y1, x2, y2, w, colour);
            break;
        case 2:
            PreviewSlidingDoor(c, x1, y1, x2, y2, attribute, w, colour);
            break;
        case 3:
            ElemShape3(c, x1, y1, x2, y2, w, colour, kBrown);
            break;
        case 4: {
            vb::Integer a = whole(x1), b = whole(y1), e = whole(x2), f = whole(y2);
            ElemShape4(c, a, b, e, f, attribute, w, colour, kBrown);
            break;
        }
        case 5:
            ElemShape5(c, x1, y1, x2, y2, attribute, w, colour);
            break;
        case 6:
            ElemShape6(c, x1, y1, x2, y2, w, colour);
            break;
        case 7:
            ElemShape7(c, x1, y1, x2, y2, w, colour);
            break;
        case 8:
            ElemShape8(c, x1, y1, x2, y2, w, colour);
            break;
        case 9:
            ElemShape9(c, x1, y1, w, kMagenta);
            break;
        case 10:
            ElemShape10(c, x1, y1, w, kMagenta);
            break;
        case 11:
            ElemShape11(c, whole(x1), whole(y1), whole(x2), whole(y2), attribute, kBrown, colour);
            break;
        case 12:
            ElemShape12(c, x1, y1, attribute, 0, module, kCyan);
            break;
        case 13:
            ElemShape13(c, x1, y1, attribute, 0, module, kCyan);
            break;
        case 14:
            ElemShape14(c, x1, y1, attribute, 0, module, kCyan);
            break;
        case 15:
            ElemShape15(c, x1, y1, attribute, module, kCyan);
            break;
        case 16:
            ElemShape16(c, x1, y1, attribute, 0, module, kCyan);
            break;
        case 17:
            ElemShape17(c, x1, y1, attribute, module, kCyan);
            break;
        case 18:
            ElemShape1(c, x1, y1, x2, y2, w, kBrown);
            break;
        case 19:
            c.line(x1, y1, x2, y2, planColor(kBlack));
            break;
        default:
            break;
    }
}

}  // namespace brak
