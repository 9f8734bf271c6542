// Plan element and drafting element drawing.
#include "render/element_draw.h"

#include <algorithm>
#include <cmath>

#include <cstdio>

#include "common/cp932.h"
#include "common/vb_format.h"
#include "core/click_dispatch.h"
#include "render/digits.h"
#include "render/primitives.h"
#include "render/shapes.h"

namespace brak {

void PlanElemDraw(App& app) {
    if (!app.canvas) return;  // the drawing window is closed
    PlanElemDraw(app, *sharedWallsAsDrawn(app.s, app.s.CurFloor));
}

void PlanElemDraw(App& app, const DrawnWalls& walls) {
    PlanElemDraw(app, walls, WallHalfWidth(app.s));
}

void PlanElemDraw(App& app, const DrawnWalls& walls, double w) {
    if (!app.canvas) return;  // the drawing window is closed
    AppState& s = app.s;
    Canvas& c = *app.canvas;
    c.setDrawMode(DrawMode::Copy);
    const int f = s.CurFloor, i = s.PickPhase;
    const auto e = s.PlanElem.fields<7>(f, i);
    const int a = e[5], b = e[6];
    const int code = e[4];
    const int colour = isBayWindowVariant(code) ? 3 : 0;
    const int kind = planElemKind(code);
    const ShapeColours plan{colour, 6, colour, 6, colour, 6, 5, 3};
    const ShapeOptions options = shapeOptions(s, f, i);
    forEachDrawnShape(s, walls, f, i, [&](ShapeCorners& k) {
        drawElementShape(c, kind, k, a, b, w, s.ModuleMm, plan, options);
    });
}

void KigoElemDraw(App& app) {
    if (!app.canvas) return;  // the drawing window is closed
    AppState& s = app.s;
    Canvas& c = *app.canvas;
    c.setDrawMode(DrawMode::Copy);
    const int f = s.CurFloor, i = s.PickPhase;
    const auto e = s.KigoElem.fields<5>(f, i);
    const int code = e[4];
    if (code <= 0) return;
    Integer f1 = e[0], f2 = e[1], f3 = e[2], f4 = e[3];
    const bool cg = s.CgPanelMode != 0;
    if (code >= 1000) {
        if (cg && f3 == 20) return;
        ArcOrCircle(app, f1, f2, f3, f4, code, 3);
        return;
    }
    // The symbol layer's line codes, 1 to 16, that draw the same in every mode.
    constexpr StyledLine kSolid{LineStyle::Solid, 3}, kNone{};
    // clang-format off
    constexpr StyledLine kLines[17] = {
        kNone, kSolid, {LineStyle::Dot, 3}, {LineStyle::DashDot, 3}, kNone, kSolid, kSolid, kSolid,
        kNone, kNone, kNone, {LineStyle::Solid, 2}, {LineStyle::Solid, 6}, kSolid, kNone, kNone,
        kSolid};
    // clang-format on
    if (code < 17 && StyledLineDraw(c, kLines[code], f1, f2, f3, f4)) return;
    switch (code) {
        case 4:
            if (!cg) LineSolid(c, f1, f2, f3, f4, 0);
            break;
        case 9:
            GlyphDraw(app, f1, f2, f3, f4);
            break;
        case 10:
            if (!cg) DimFigureDraw(app, f1, f2, f3, f4);
            break;
        case 14:
            BoxDraw(c, f1, f2, f3, f4, 3);
            break;
        default:
            break;
    }
}

void KigoRedraw(App& app) {
    if (!app.canvas) return;  // the drawing window is closed
    AppState& s = app.s;
    Canvas& c = *app.canvas;
    c.setDrawMode(DrawMode::Copy);
    const Integer kept = s.PickPhase;
    const int f = s.CurFloor, last = s.KigoElemNext(1, f) - 1;
    for (int i = 1; i <= last; ++i) {
        s.PickPhase = i;
        const int code = s.KigoElem(5, f, i);
        if (code == 4) {
            LineSolid(c, s.KigoElem(1, f, i), s.KigoElem(2, f, i), s.KigoElem(3, f, i),
                      s.KigoElem(4, f, i), 0);
        } else if (code == 10) {
            Integer x = s.KigoElem(1, f, i), y = s.KigoElem(2, f, i);
            DimFigureDraw(app, x, y, s.KigoElem(3, f, i), s.KigoElem(4, f, i));
        }
    }
    s.PickPhase = kept;
}

void GlyphDraw(App& app, Integer& x, Integer& y, int position, int charCode) {
    GlyphDraw(*app.canvas, app.s.ViewScale, x, y, position, charCode);
}

void GlyphDraw(Canvas& c, float viewScale, Integer& x, Integer& y, int position, int charCode) {
    x = rnd(x / 10.0);
    y = rnd(y / 10.0);
    // The code as an unsigned 16-bit pattern: one byte 1 to 255, else a two-byte character.
    const unsigned bits = static_cast<uint16_t>(charCode);
    const int v = static_cast<int16_t>(bits);
    const int b = (v >= 1 && v <= 255) ? 2 : 1;
    x = int(x) + position * 15;
    FontSpec font = c.font();
    font.pointSize = viewScale == 2.0f ? 10 : 8;
    font.family = QStringLiteral("ＭＳ ゴシック");
    c.setCurrent(x, y - 14);
    std::string bytes;
    if (bits > 0xFF) bytes.push_back(static_cast<char>(bits >> 8));
    if (bits != 0) bytes.push_back(static_cast<char>(bits & 0xFF));
    // A glyph's cell is 15 units wide, a one-byte glyph half an em.
    PrintInCell(c, font, 15.0, 1.0 / b, vb::fromCp932(bytes));
}

void PrintInCell(Canvas& c, FontSpec font, double cellUnits, double glyphEms,
                 const std::string& text) {
    font.stretch = 100;
    const double unitWidth = std::abs(c.scale().width);
    if (unitWidth > 0 && c.pixelWidth() > 0) {
        const double cellPixels = cellUnits * c.pixelWidth() / unitWidth;
        const double glyphPixels = font.pointSize * 96.0 / 72 * glyphEms;
        if (glyphPixels > cellPixels)
            font.stretch = std::max(25, int(std::floor(100 * cellPixels / glyphPixels)));
    }
    c.setFont(font);
    if (!text.empty() && text.find("\xEF\xBF\xBD") == std::string::npos)
        c.print(QString::fromStdString(text));
}

void DimFigureDraw(App& app, Integer& x, Integer& y, int c3, int c4) {
    DimFigureDraw(*app.canvas, x, y, c3, c4);
}

namespace {

// The least height in pixels a stroke digit of a dimension figure is drawn at: below it the
// digits' strokes run together ("7280" reads as a smudge at the whole view of a small window).
constexpr double kLeastDigitPixels = 8;

// How much larger than its 8 units a figure's digits are drawn in this view: 1 where 8 units
// give the least height or more, else as much as brings them to it.
double digitGrowth(const Canvas& c) {
    const double unitWidth = std::abs(c.scale().width);
    if (unitWidth <= 0 || c.pixelWidth() <= 0) return 1;
    const double digitPixels = 8.0 * c.pixelWidth() / unitWidth;
    return digitPixels >= kLeastDigitPixels ? 1 : kLeastDigitPixels / digitPixels;
}

}  // namespace

void DimFigureDraw(Canvas& c, Integer& x, Integer& y, int c3, int c4) {
    const int o = c3 / 10;
    // Computed wide: a field 4 beyond 3276 from a damaged file still draws its digits.
    const int n = c4 * 10 + c3 % 10;
    y = rnd(y / 10.0);
    x = rnd(x / 10.0);
    const std::string t = vb::Str(n);
    const int len = static_cast<int>(t.size());
    // The figure grows about its anchor, its foot two units off the dimension line as ever.
    const double g = digitGrowth(c);
    const int size = static_cast<int>(std::lround(8 * g));
    auto grown = [g](double v) { return static_cast<int>(std::lround(v * g)); };
    for (int i = 2; i <= len; ++i) {
        const int off = static_cast<int>(rnd(-(len - 1) / 2.0 * 7 + (i - 2) * 7));
        const char ch = t[static_cast<size_t>(i - 1)];
        if (ch < '0' || ch > '9') continue;
        if (o == 1)
            DigitDraw(c, o, x - 2 - size, y - grown(off + 7), ch - '0', size);
        else
            DigitDraw(c, o, x + grown(off), y - 2 - size, ch - '0', size);
    }
}

void ArcOrCircle(App& app, double cx, double cy, double r, int startCode, int code, int colour) {
    ArcOrCircle(*app.canvas, cx, cy, r, startCode, code, colour);
}

void ArcOrCircle(Canvas& c, double cx, double cy, double r, int startCode, int code, int colour) {
    const float start = static_cast<float>(startCode / 1000.0);
    const float end = static_cast<float>((code - 1005) / 1000.0);
    if (start == 0 && end > 6.27f)
        CircleDraw(c, cx, cy, r, colour);
    else
        ArcDraw(c, cx, cy, r, start, end, colour);
}

}  // namespace brak
