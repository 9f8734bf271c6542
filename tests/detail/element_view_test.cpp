// The detailed plan on the drawing window: what each element kind draws (recorded canvas
// calls, canvas units), the brick pattern, the dimension figures and a whole-floor redraw.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include <QGuiApplication>

#include "common/cp932.h"
#include "common/fonts.h"
#include "core/qimage_canvas.h"
#include "detail_fixture.h"
#include "render/digits.h"

using namespace brak;
using detail_test::Editor;
using detail_test::Row;
using drafting::BrickStroke;
using drafting::brickStrokes;

namespace {

std::vector<std::string> drawn(Editor& m, Row r, float viewScale = 2.0f) {
    m.s.ViewScale = viewScale;
    const int i = m.put(r);
    m.t.canvas.clear();
    m.s.PickPhase = i;
    HSDspOne(m.app);
    m.s.PickPhase = 0;
    return m.t.canvas.calls;
}

bool startsWith(const std::string& s, const std::string& p) {
    return s.rfind(p, 0) == 0;
}

}  // namespace

TEST(DetailView, ElementKinds) {
    struct Case {
        Row elem;
        std::vector<std::string> prefixes;  // of the calls, in order
    };
    const Case cases[] = {
        {{0, 0, 100, 50, 1}, {"line 0 0 10 5 #000000"}},
        {{0, 0, 100, 50, 2}, {"line 0 0 10 5 #000000 dot"}},
        {{0, 0, 100, 50, 3}, {"line 0 0 10 5 #000000 dashdot"}},
        {{0, 0, 100, 50, 4}, {"line 0 0 10 5 #00ffff"}},
        {{0, 0, 100, 50, 5}, {"line 0 0 10 5 #808000"}},
        {{0, 0, 100, 50, 6}, {"box 0 0 10 5 #000000"}},
        {{0, 0, 100, 50, 9}, {"line 0 0 10 5 #000000"}},
        {{0, 0, 100, 50, 0}, {}},
        {{0, 0, 100, 50, 13}, {}},
        {{0, 0, 100, 50, 1000}, {}},
        {{0, 0, 100, 50, -3}, {}},
        // Start 0 and kind 7284 (6279): a circle; 7270 (6265) and start 10: arcs.
        {{100, 100, 50, 0, 7284}, {"circle 10 10 5 #000000"}},
        {{100, 100, 50, 0, 7270}, {"arc 10 10 5 0 6.265 #000000"}},
        {{100, 100, 50, 10, 7284}, {"arc 10 10 5 0.01 6.279 #000000"}},
        // 1001 to 1004: a negative end angle, still an arc.
        {{100, 100, 50, 0, 1001}, {"arc 10 10 5 0 -0.004 #000000"}},
    };
    for (const Case& c : cases) {
        Editor m;
        const auto calls = drawn(m, c.elem);
        ASSERT_EQ(calls.size(), c.prefixes.size()) << c.elem[4];
        for (size_t k = 0; k < calls.size(); ++k)
            EXPECT_TRUE(startsWith(calls[k], c.prefixes[k])) << calls[k];
    }
}

TEST(DetailView, CharacterLetteredWithoutFrameInEveryView) {
    // The character is printed in every view, the whole view too, and no frame is drawn.
    for (float viewScale : {2.0f, 1.0f, 0.5f}) {
        Editor m;
        const auto one = drawn(m, {1000, 1000, 0, 'A', 11}, viewScale);
        ASSERT_EQ(one.size(), 1u) << viewScale;
        EXPECT_EQ(one[0], "print 100 86 A #000000") << viewScale;
        Editor n;
        const auto two = drawn(n, {1000, 1000, 2, int16_t(0x82A0), 11}, viewScale);
        ASSERT_EQ(two.size(), 1u) << viewScale;
        EXPECT_EQ(two[0], "print 116 86 あ #000000") << viewScale;
    }
    EXPECT_EQ(hsCharText(int16_t(0x82A0)), "あ");
    // A code that is no character of the code page prints nothing.
    Editor z;
    EXPECT_TRUE(drawn(z, {1000, 1000, 0, 0, 11}, 1.0f).empty());
}

namespace {

void ensureGui() {
    static int argc = 1;
    static char name[] = "detail_glyph";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        new QGuiApplication(argc, argv);
        vb::installProgramFont();
    }
}

// The columns one character inks on a real picture `pixels` across a view `units` wide,
// {first, last}, or {-1, -1} where it inks none.
std::pair<int, int> inkedColumns(int pixels, double units, float viewScale, int position,
                                 const char* glyph) {
    const std::string bytes = vb::toCp932(glyph);
    const int code = int16_t((uint8_t(bytes[0]) << 8) | uint8_t(bytes[1]));
    QImageCanvas c(pixels, 200);
    c.setScale({0, 0, units, units * 200 / pixels});
    c.cls();
    Editor m;
    const int i = m.put({1000, 400, position, code, kHsChar});
    hsDrawElement(m.s, c, m.s.CurFloor, i, viewScale);
    std::pair<int, int> cols{-1, -1};
    for (int px = 0; px < pixels; ++px)
        for (int py = 0; py < 200; ++py)
            if ((c.image().pixel(px, py) & 0xffffff) != 0xffffff) {
                if (cols.first < 0) cols.first = px;
                cols.second = px;
                break;
            }
    return cols;
}

}  // namespace

TEST(DetailView, CharactersOfATextStandApartInEveryView) {
    ensureGui();
    struct Case {
        const char* what;
        int pixels;
        double units;
        float viewScale;
    } cases[] = {
        {"the whole view at 1280 × 800", 966, 2592, 1.0f},
        {"the whole view at 1366 × 768", 923, 2592, 1.0f},
        {"a small window's zoom", 600, 900, 2.0f},
        {"one pixel a unit", 1000, 1000, 1.0f},
    };
    for (const Case& k : cases) {
        const auto first = inkedColumns(k.pixels, k.units, k.viewScale, 0, "押");
        const auto second = inkedColumns(k.pixels, k.units, k.viewScale, 2, "入");
        ASSERT_GE(first.first, 0) << k.what;
        ASSERT_GE(second.first, 0) << k.what;
        EXPECT_LT(first.second, second.first) << k.what;
    }
    // Where the cell is wide enough, the glyph keeps its size: some 10 pixels.
    const auto whole = inkedColumns(1000, 1000, 1.0f, 0, "押");
    EXPECT_GE(whole.second - whole.first + 1, 9);
}

TEST(DetailView, DimensionFigures) {
    // 910 horizontally: the digits at x − 10, x − 4 and x + 4, 10 above y.
    RecordingCanvas expect;
    DigitDraw(expect, 0, 100 - 10, 190, 9, 8);
    DigitDraw(expect, 0, 100 - 4, 190, 1, 8);
    DigitDraw(expect, 0, 100 + 4, 190, 0, 8);
    Editor m;
    EXPECT_EQ(drawn(m, {1000, 2000, 0, 91, 12}), expect.calls);
    // Vertically the same figures stack at x − 10.
    RecordingCanvas vertical;
    DigitDraw(vertical, 1, 90, 200 + 10 - 7, 9, 8);
    DigitDraw(vertical, 1, 90, 200 + 4 - 7, 1, 8);
    DigitDraw(vertical, 1, 90, 200 - 4 - 7, 0, 8);
    Editor v;
    EXPECT_EQ(drawn(v, {1000, 2000, 10, 91, 12}), vertical.calls);
    // A value above 32767 is shown whole; 0 draws one "0".
    EXPECT_EQ(hsFigureText(hsFigureValue(29, 9999)), " 99999");
    RecordingCanvas zero;
    DigitDraw(zero, 0, 96, 190, 0, 8);  // the offset -3.5 rounds to -4
    Editor z;
    EXPECT_EQ(drawn(z, {1000, 2000, 0, 0, 12}), zero.calls);
}

// Every point of the lines and boxes an element draws, and where its text starts, lies in the
// box it is framed by, and a character's code never counts as a place: the tools and the
// extents frame a floor by it.
TEST(DetailView, DrawnBoxHoldsWhatIsDrawn) {
    const Row rows[] = {
        {100, 900, 2000, 300, 1},
        {2000, 300, 100, 900, 3},
        {500, 500, 900, 800, 6},
        {1000, 1000, 0, 'A', 11},
        {1000, 1000, 2, int16_t(0x82A0), 11},
        {1000, 1000, 0, 30000, 11},
        {1000, 2000, 0, 91, 12},
        {1000, 2000, 10, 9999, 12},
        {1000, 2000, 0, 0, 12},
    };
    for (const Row& r : rows) {
        Editor m;
        const auto box = hsDrawnBox({r[0], r[1], r[2], r[3], r[4]});
        ASSERT_TRUE(box) << r[4];
        int points = 0;
        for (const std::string& call : drawn(m, r, 1.0f)) {
            std::istringstream in(call);
            std::string verb;
            double x1, y1, x2, y2;
            in >> verb >> x1 >> y1;
            if (verb == "print") {
                x2 = x1;  // the text's top left corner
                y2 = y1;
            } else if (verb == "line" || verb == "box") {
                in >> x2 >> y2;
            } else {
                continue;
            }
            for (auto [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}}) {
                ++points;
                EXPECT_TRUE(x >= box->x0 - 0.01 && x <= box->x1 + 0.01 && y >= box->y0 - 0.01 &&
                            y <= box->y1 + 0.01)
                    << call << " outside the box of kind " << r[4];
            }
        }
        EXPECT_GT(points, 0) << r[4];
    }
    // A character at y 100 with the code 30000 lies near y 100, not at 3000.
    EXPECT_EQ(hsDrawnBox({1000, 1000, 0, 30000, 11}), (HsDrawnBox{100, 86, 113, 100}));
    EXPECT_EQ(hsDrawnBox({1000, 1000, 250, 0, 1005 + 6280}), (HsDrawnBox{75, 75, 125, 125}));
    EXPECT_FALSE(hsDrawnBox({1000, 1000, 0, 0, 0}));
    EXPECT_FALSE(hsDrawnBox({1000, 1000, 0, 0, 13}));
}

TEST(DetailView, BrickPattern) {
    // The screen's rule at its own pitches: (0, 0)–(200, 96) gives one course line at 48,
    // joints at 30, 90, 150 in the lower course and 60, 120, 180 in the upper one.
    auto strokes = brickStrokes(0, 0, 200, 96, {48, 60, false});
    std::vector<std::array<double, 4>> got;
    for (const BrickStroke& b : strokes) got.push_back({b.x1, b.y1, b.x2, b.y2});
    std::sort(got.begin(), got.end());
    const std::vector<std::array<double, 4>> want = {
        {0, 48, 200, 48},  {30, 48, 30, 96},   {60, 0, 60, 48},   {90, 48, 90, 96},
        {120, 0, 120, 48}, {150, 48, 150, 96}, {180, 0, 180, 48},
    };
    EXPECT_EQ(got, want);
    // The plot's pitches: 24 by 12 gives three courses of 4, joints at 4, 12, 20 in the middle
    // course and at 8 and 16 in the others.
    auto plot = brickStrokes(0, 0, 24, 12, kBrickPitch);
    int courseLines = 0, middle = 0, outer = 0;
    for (const BrickStroke& b : plot) {
        if (b.y1 == b.y2)
            ++courseLines;
        else if (b.y1 == 4)
            ++middle;
        else
            ++outer;
    }
    EXPECT_EQ(courseLines, 2);
    EXPECT_EQ(middle, 3);
    EXPECT_EQ(outer, 4);
    // Too low for one course: nothing, and the redraw goes on.
    EXPECT_TRUE(brickStrokes(0, 0, 24, 1, kBrickPitch).empty());
}

TEST(DetailView, WholeFloorRedraw) {
    Editor m;
    m.put({0, 0, 100, 0, 1});
    m.put({0, 0, 100, 0, 0});
    m.s.CurFloor = 2;
    m.s.DrawElem(2, 1, 1) = 10;
    m.s.DrawElem(2, 5, 1) = 1;
    m.s.DrawElemNext(2) = 2;
    m.s.CurFloor = 1;
    m.t.canvas.clear();
    m.s.PickPhase = 7;
    HSDsp(m.app);
    EXPECT_EQ(m.s.PickPhase, 0);
    const auto& calls = m.t.canvas.calls;
    EXPECT_EQ(
        std::count_if(calls.begin(), calls.end(),
                      [](const std::string& c) { return startsWith(c, "line 0 0 10 0 #000000"); }),
        1);
    EXPECT_EQ(calls.front(), "cls");
}
