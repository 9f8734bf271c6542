// Character glyphs of the plan on the real QImage canvas at every view's scale: the glyphs of
// a name stand each in its 15-unit cell, so at the whole view of a small window, where a cell
// has fewer pixels than the font's glyph, they are drawn smaller and do not overlap; they are
// drawn in the whole view too, and never in a frame of their own.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "common/cp932.h"
#include "common/fonts.h"
#include "core/qimage_canvas.h"
#include "render/element_draw.h"

using namespace brak;

namespace {

void ensureGui() {
    static int argc = 1;
    static char name[] = "pixel_glyph";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        new QGuiApplication(argc, argv);
        vb::installProgramFont();
    }
}

int codeOf(const char* glyph) {
    const std::string bytes = vb::toCp932(glyph);
    return static_cast<int16_t>((uint8_t(bytes[0]) << 8) | uint8_t(bytes[1]));
}

// The columns a glyph inks, drawn alone at `position` of its name, on a picture of `pixels`
// across a view `units` wide: {first, last}, or {-1, -1} for none.
std::pair<int, int> inkedColumns(int pixels, double units, float viewScale, int position,
                                 const char* glyph) {
    QImageCanvas c(pixels, 200);
    c.setScale({0, 0, units, units * 200 / pixels});
    c.cls();
    Integer x = 1000, y = 400;  // stored units: canvas (100, 40)
    GlyphDraw(c, viewScale, x, y, position, codeOf(glyph));
    std::pair<int, int> cols{-1, -1};
    for (int px = 0; px < pixels; ++px)
        for (int py = 0; py < 200; ++py) {
            const QRgb ink = c.image().pixel(px, py) & 0xffffff;
            EXPECT_NE(ink, 0x800080u) << glyph << ": a frame of colour 5 at " << px << "," << py;
            if (ink != 0xffffff) {
                if (cols.first < 0) cols.first = px;
                cols.second = px;
                break;
            }
        }
    return cols;
}

}  // namespace

TEST(GlyphPixels, TheGlyphsOfANameNeverOverlap) {
    ensureGui();
    struct Case {
        const char* what;
        int pixels;
        double units;
        float viewScale;
    } cases[] = {
        // The whole view (2592 × 1824 units) in a drawing window about 680 and 650 pixels high,
        // and maximised at 1366 × 768; a zoom that shows the whole area.
        {"the whole view at 1280 × 800", 966, 2592, 0.0f},
        {"the whole view at 1366 × 768", 923, 2592, 0.0f},
        {"the whole view maximised at 1366 × 768", 1100, 2592, 0.0f},
        {"a zoom to the whole area", 966, 2592, 1.0f},
        {"a small window's zoom", 600, 900, 2.0f},
        {"one pixel a unit", 1000, 1000, 1.0f},
    };
    for (const Case& k : cases) {
        const auto first = inkedColumns(k.pixels, k.units, k.viewScale, 0, "押");
        const auto second = inkedColumns(k.pixels, k.units, k.viewScale, 1, "入");
        ASSERT_GE(first.first, 0) << k.what;
        ASSERT_GE(second.first, 0) << k.what;
        EXPECT_LT(first.second, second.first) << k.what;
    }
    // Where the cell is wide enough, the glyph keeps the view's size: 8 points, some 10 pixels.
    const auto whole = inkedColumns(1000, 1000, 1.0f, 0, "押");
    EXPECT_GE(whole.second - whole.first + 1, 9);
}

// A dimension figure's stroke digits keep a readable height in every view: in the whole view of
// a small window, where 8 units are some 3 pixels, "7280" is drawn 8 pixels high, a row of four
// digits; where 8 units give that height already, the figure is drawn at its size.
TEST(GlyphPixels, ADimensionFigureStaysReadableInTheWholeView) {
    ensureGui();
    struct Ink {
        int top = 1 << 30, bottom = -1, left = -1, right = -1, groups = 0;
        int height() const { return bottom - top + 1; }
        int width() const { return right - left + 1; }
    };
    auto inkOf = [](int pixels, double units) {
        QImageCanvas c(pixels, 300);
        c.setScale({0, 0, units, units * 300 / pixels});
        c.cls();
        Integer x = int(units / 2 * 10), y = int(units * 150 / pixels * 10);
        DimFigureDraw(c, x, y, 0, 728);  // 7280, across
        Ink ink;
        bool inGroup = false;
        for (int px = 0; px < pixels; ++px) {
            bool column = false;
            for (int py = 0; py < 300; ++py)
                if ((c.image().pixel(px, py) & 0xffffff) != 0xffffff) {
                    column = true;
                    ink.top = std::min(ink.top, py);
                    ink.bottom = std::max(ink.bottom, py);
                }
            if (column && !inGroup) ++ink.groups;
            if (column && ink.left < 0) ink.left = px;
            if (column) ink.right = px;
            inGroup = column;
        }
        return ink;
    };
    const Ink whole = inkOf(923, 2592);  // the whole view at 1366 × 768
    EXPECT_GE(whole.height(), 8);
    EXPECT_GE(whole.width(), 3 * whole.height());  // four digits side by side
    EXPECT_GE(whole.groups, 3);                    // the 7's bar may reach the 2
    const Ink near = inkOf(1000, 500);             // two pixels a unit: 16 pixels, as ever
    EXPECT_EQ(near.height(), 17);
    EXPECT_EQ(near.groups, 4);
}
