// Drawing detailed-plan elements.
#include "detail/detail_view.h"

#include <algorithm>
#include <cmath>

#include "common/cp932.h"
#include "core/view.h"
#include "render/digits.h"
#include "render/element_draw.h"
#include "render/primitives.h"

namespace brak {

namespace {

constexpr int kBlack = 0;

void drawBrick(Canvas& c, const HsElem& e) {
    // Stored units to canvas units, the pattern, and back for the primitives.
    for (const drafting::BrickStroke& b :
         drafting::brickStrokes(e.f1 / 10.0, e.f2 / 10.0, e.f3 / 10.0, e.f4 / 10.0, kBrickPitch))
        LineSolid(c, b.x1 * 10, b.y1 * 10, b.x2 * 10, b.y2 * 10, kBlack);
}

// The cell starts 8 canvas units right of field 1 for each unit of field 3, and its top lies 14
// above field 2. hsDrawnBox repeats this layout, so a change here has to be made there too.
void drawChar(Canvas& c, const HsElem& e, double viewScale) {
    const int x = int(rnd(e.f1 / 10.0)), y = int(rnd(e.f2 / 10.0));
    // Field 4 may hold a double-byte code as a negative 16-bit number; the casts bring back its
    // bit pattern, so -32094 becomes 33442 (0x82A2).
    const unsigned code = uint16_t(int16_t(e.f4));
    const int widthDivisor = code >= 1 && code <= 255 ? 2 : 1;
    const int cx = x + 8 * e.f3;
    FontSpec f = c.font();
    // Only a scale of exactly 2 changes the letter size; at other scales the canvas font keeps its
    // own.
    if (viewScale == 2.0) f.pointSize = 9;
    f.family = QStringLiteral("ＭＳ ゴシック");
    c.setForeColor(planColor(kBlack));
    c.setCurrent(cx, y - 14);
    // A character's cell is 13 units wide, a one-byte character's half that.
    PrintInCell(c, f, 13.0 / widthDivisor, 1.0 / widthDivisor, hsCharText(e.f4));
}

void drawFigures(Canvas& c, const HsElem& e) {
    const int x = int(rnd(e.f1 / 10.0)), y = int(rnd(e.f2 / 10.0));
    const int dir = hsFigureDirection(e.f3);
    const std::string text = hsFigureText(hsFigureValue(e.f3, e.f4));
    const int L = int(text.size());
    // The first character of the text is passed over, and so is anything that is no digit. Digits
    // stand 7 apart about the element's point: for a text of five characters the offsets are -14,
    // -7, 0 and 7.
    for (int i = 2; i <= L; ++i) {
        const char ch = text[size_t(i - 1)];
        if (ch < '0' || ch > '9') continue;
        const int off = int(rnd((i - 2) * 7 - 7.0 * (L - 1) / 2));
        if (dir == 1)
            DigitDraw(c, dir, x - 10, y - off - 7, ch - '0', 8);
        else
            DigitDraw(c, dir, x + off, y - 10, ch - '0', 8);
    }
}

}  // namespace

std::string hsCharText(int code) {
    const unsigned u = uint16_t(int16_t(code));
    std::string bytes;
    // A double-byte code gives its high byte first: 0x82A2 becomes 0x82, 0xA2. Code 0 leaves no
    // bytes and so an empty text.
    if (u >= 1 && u <= 255)
        bytes.push_back(char(u));
    else if (u > 255)
        bytes = {char(u >> 8), char(u & 0xFF)};
    return bytes.empty() ? std::string() : vb::fromCp932(bytes);
}

std::optional<HsDrawnBox> hsDrawnBox(const HsElem& e) {
    if (isHsArc(e.kind)) {
        // A partial arc gets the box of its whole circle; the absolute value keeps the corners in
        // order if the radius is negative.
        const double r = std::abs(e.f3) / 10.0;
        return HsDrawnBox{e.f1 / 10.0 - r, e.f2 / 10.0 - r, e.f1 / 10.0 + r, e.f2 / 10.0 + r};
    }
    if (e.kind >= kHsSolid && e.kind <= kHsSolid10)
        return HsDrawnBox{std::min(e.f1, e.f3) / 10.0, std::min(e.f2, e.f4) / 10.0,
                          std::max(e.f1, e.f3) / 10.0, std::max(e.f2, e.f4) / 10.0};
    const double x = rnd(e.f1 / 10.0), y = rnd(e.f2 / 10.0);
    if (e.kind == kHsChar) {
        // As drawChar lays the cell out.
        const unsigned code = uint16_t(int16_t(e.f4));
        const double cx = x + 8 * e.f3;
        return HsDrawnBox{cx, y - 14, cx + rnd(code >= 1 && code <= 255 ? 6.5 : 13.0), y};
    }
    if (e.kind == kHsFigures) {
        // As drawFigures lays the digits out, each 8 high and under 6 wide.
        const int n = int(hsFigureText(hsFigureValue(e.f3, e.f4)).size());
        // These are drawFigures' offsets for its first and last digit: with n = 5 they are -14 and
        // 7, and a horizontal row spans x - 14 to x + 13.
        const double first = rnd(-3.5 * (n - 1)), last = rnd(7.0 * (n - 2) - 3.5 * (n - 1));
        if (hsFigureDirection(e.f3) == 1)
            return HsDrawnBox{x - 10, y - last - 7, x - 2, y - first - 1};
        return HsDrawnBox{x + first, y - 10, x + last + 6, y - 2};
    }
    return std::nullopt;
}

void hsDrawElement(const AppState& s, Canvas& c, int floor, int e, double viewScale) {
    if (!s.DrawElem.inBounds(floor, 5, e)) return;
    const HsElem el = hsElem(s, floor, e);
    if (isHsArc(el.kind)) {
        const double start = hsArcStart(el.f4), end = hsArcEnd(el.kind);
        // An arc from 0 to nearly 2π (about 6.283) is drawn as a closed circle, so the end angle
        // need not be exact.
        if (start == 0 && end > 6.27)
            CircleDraw(c, el.f1, el.f2, el.f3, kBlack);
        else
            ArcDraw(c, el.f1, el.f2, el.f3, start, end, kBlack);
        return;
    }
    // Codes kHsSolid to kHsBox.
    if (DraftedLineDraw(c, el.kind, el.f1, el.f2, el.f3, el.f4)) return;
    switch (el.kind) {
        case kHsSolid8:
        case kHsSolid9:
        case kHsSolid10:
            LineSolid(c, el.f1, el.f2, el.f3, el.f4, kBlack);
            break;
        case kHsBrick:
            drawBrick(c, el);
            break;
        case kHsChar:
            drawChar(c, el, viewScale);
            break;
        case kHsFigures:
            drawFigures(c, el);
            break;
        default:
            break;
    }
}

// The element is chosen through PickPhase, not an argument, so a caller has to set it first.
void HSDspOne(App& app) {
    if (app.canvas)
        hsDrawElement(app.s, *app.canvas, app.s.CurFloor, app.s.PickPhase, app.s.ViewScale);
}

void HSDsp(App& app) {
    AppState& s = app.s;
    WaitScope wait(app);
    if (app.canvas) app.canvas->setDrawMode(DrawMode::Copy);
    DspInit(app);
    const int floor = s.CurFloor;
    // DrawElemNext is the next free slot, so the last element is n - 1; a floor outside the table
    // counts as 1 and draws no elements.
    const int n = s.DrawElemNext.inBounds(floor) ? int(s.DrawElemNext(floor)) : 1;
    for (int i = 1; i <= n - 1; ++i) {
        s.PickPhase = i;
        HSDspOne(app);
    }
    s.PickPhase = 0;
}

std::string hsFloorLabel(int floor) {
    return std::to_string(floor).insert(0, 1, ' ') + "階";
}

}  // namespace brak
