// The sheet preview of a plot: the plotted window of the paper shown on the sheet, and each
// placed drawing's box holding every point the plot file draws for it.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "output/runs/plot_run.h"
#include "output/sinks/plot_emitter.h"
#include "output/sinks/plot_placement.h"
#include "output/sinks/sheet_extent.h"
#include "output_fixture.h"

using namespace brak;
using namespace output_test;

namespace {

// The sample house's set, copied into the world's data folder as its open set.
void useSampleHouse(World& w) {
    for (const char* name : {"HOUSE.M1", "HOUSE.M2", "HOUSE.CGK", "MPLNDAT.IDX"})
        fs::copy_file(std::string(SUITE_TEST_DATA) + "/house/" + name, w.dataDir + name,
                      fs::copy_options::overwrite_existing);
    w.s.FileName = "HOUSE";
}

std::vector<double> values(const std::string& s) {
    std::vector<double> out;
    std::string cur;
    for (char c : s + ",") {
        if (c == ',' || c == ';') {
            if (!cur.empty()) out.push_back(std::strtod(cur.c_str(), nullptr));
            cur.clear();
        } else if (c != ' ') {
            cur += c;
        }
    }
    return out;
}

// Every point an HP-GL plot file draws, plot units: the ends of its strokes and the points of
// its arcs every degree ("PU cx,cy;" then "PD;AA cx,cy,sweep;" from the pen's place).
std::vector<std::array<double, 2>> drawnPoints(const std::string& text) {
    std::vector<std::array<double, 2>> pts;
    std::istringstream in(text);
    double penX = 0, penY = 0;
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l.rfind("PD;AA", 0) == 0) {
            const auto v = values(l.substr(5));
            const double r = std::hypot(penX - v[0], penY - v[1]);
            const double a0 = std::atan2(penY - v[1], penX - v[0]);
            for (int k = 0; k <= int(std::abs(v[2])); ++k) {
                const double a = a0 + std::copysign(k, v[2]) * kPlotPi / 180;
                pts.push_back({v[0] + r * std::cos(a), v[1] + r * std::sin(a)});
            }
        } else if (l.rfind("PD", 0) == 0 && l.size() > 3) {
            const auto v = values(l.substr(2));
            for (size_t i = 0; i + 1 < v.size(); i += 2) pts.push_back({v[i], v[i + 1]});
            if (v.size() >= 2) penX = v[v.size() - 2], penY = v[v.size() - 1];
        } else if (l.rfind("PU", 0) == 0 && l.size() > 3) {
            const auto v = values(l.substr(2));
            if (v.size() >= 2) penX = v[0], penY = v[1];
        }
    }
    return pts;
}

// The box of sheet row `row` as the preview shows it: the filled box drawn with its name.
std::optional<SheetRect> previewBox(const RecordingCanvas& c, int row) {
    std::optional<SheetRect> last;
    for (const std::string& call : c.calls) {
        std::istringstream in(call);
        std::string op;
        in >> op;
        if (op == "fbox") {
            SheetRect r;
            in >> r.left >> r.top >> r.right >> r.bottom;
            last = r;
        }
        if (call.find(standardRowName(row)) != std::string::npos) return last;
    }
    return std::nullopt;
}

}  // namespace

namespace {

// Places sheet row `row` with its lower-left corner at (160, 250) and checks that its preview
// box, and the placement box that followed the cursor, hold every point the plot draws for it
// and its whole frame; then removes it again.
void expectBoxHoldsThePlot(World& w, Window& win, int row, int orientation, int scale,
                           int roofIndex, bool beyondFrame = true) {
    SCOPED_TRACE(::testing::Message() << "row " << row << " turn " << orientation + 1 << " scale "
                                      << scale + 1 << " roof " << roofIndex);
    win.ow->c.roofIndex = roofIndex;
    win.ow->c.orientationIndex = orientation;
    win.ow->c.scaleIndex = scale;
    win.ow->c.drawingIndex = row - 1;
    win.ow->Combo2_Click();
    win.preview.calls.clear();
    win.ow->Picture3_MouseMove(160, 250);
    ASSERT_FALSE(win.preview.calls.empty());
    const std::string boxCall = win.preview.calls.back();
    win.ow->Picture3_MouseDown(160, 250);
    const std::optional<SheetRect> box = previewBox(win.preview, row);
    ASSERT_TRUE(box);

    PlotFileParams p;
    p.paperCode = 3;
    p.planStyle = win.ow->planStyle();
    const auto text = plotFileText(w.app, win.ow->drawing, w.s.SheetLayout, p, win.ow->glyphs);
    ASSERT_TRUE(text);
    const auto pts = drawnPoints(*text);
    ASSERT_GT(pts.size(), 10u);
    int outside = 0;
    for (auto [x, y] : pts) {
        const SheetPoint q = sheetPointOfPaper(3, x, y);
        outside += !SheetRect{box->left - 0.1, box->top - 0.1, box->right + 0.1, box->bottom + 0.1}
                        .contains(q.x, q.y);
    }
    EXPECT_EQ(outside, 0);
    // The frame of the stored extents lies within the box, which is larger where what the
    // plot draws reaches beyond the stored extents.
    const SheetFrame f = standardFrame(w.s.SheetLayout, row, 1.0);
    const double fx = w.s.SheetLayout(row, kSheetX), fy = w.s.SheetLayout(row, kSheetY);
    EXPECT_LE(box->left, fx);
    EXPECT_LE(box->top, fy);
    EXPECT_GE(box->right, fx + f.width);
    EXPECT_GE(box->bottom, fy + f.height);
    if (beyondFrame) {
        EXPECT_GT((box->right - box->left) * (box->bottom - box->top), f.width * f.height);
    }
    std::printf("%s turn %d scale %d roof %d: frame %d x %d, box %.1f x %.1f mm\n",
                standardRowName(row).c_str(), orientation + 1, scale + 1, roofIndex, f.width,
                f.height, box->right - box->left, box->bottom - box->top);
    EXPECT_EQ(boxCall.rfind("box", 0), 0u) << boxCall;
    std::istringstream in(boxCall.substr(4));
    std::array<double, 4> v{};
    in >> v[0] >> v[1] >> v[2] >> v[3];
    const std::array<double, 4> b{box->left, box->top, box->right, box->bottom};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(v[i], b[i], 0.5) << boxCall;

    w.s.CursorX = float(fx + 1);
    w.s.CursorY = float(fy + 1);
    removeDrawingsAtCursor(*win.ow);
    ASSERT_EQ(w.s.SheetLayout(row, kSheetPlaced), 0);
}

}  // namespace

TEST(SheetExtent, ThePreviewBoxOfAPlacedDrawingHoldsAllItsPlotDraws) {
    // The sample house's floor 1 as drawn and turned, with roof lines and without, at 1/100
    // and 1/50: its porch and door swings reach beyond its walls.
    {
        World w;
        useSampleHouse(w);
        Window win(w);
        const std::array<int, 3> cases[] = {{0, 1, 1}, {1, 1, 0}, {0, 0, 1}};
        for (auto [orientation, scale, roof] : cases)
            expectBoxHoldsThePlot(w, win, 1, orientation, scale, roof);
    }
    // An elevation face, loaded for the preview, drawn within its stored extents.
    World w;
    w.saveHouse();
    Window win(w);
    EXPECT_GT(win.ow->drawing.DrawElemNext(1), 1);
    expectBoxHoldsThePlot(w, win, 6, 0, 1, 0, false);
}

TEST(SheetExtent, ThePreviewShowsThePlottedWindowOfThePaper) {
    // A3: the window is 396 × 268 mm from the plot origin, 10 units in from the sheet's left
    // and 5 up from its bottom; A1's 812 × 566 mm come to the sheet at its paper ratio.
    const SheetRect a3 = plotAreaOnSheet(3);
    EXPECT_DOUBLE_EQ(a3.left, 140);
    EXPECT_DOUBLE_EQ(a3.bottom, 350);
    EXPECT_DOUBLE_EQ(a3.right, 536);
    EXPECT_DOUBLE_EQ(a3.top, 82);
    const SheetRect a1 = plotAreaOnSheet(1);
    EXPECT_NEAR(a1.right - a1.left, 812 * 0.4994, 1e-9);
    EXPECT_NEAR(a1.bottom - a1.top, 566 * 0.4994, 1e-9);
    // The HP-GL header scales to the same window.
    std::string text;
    makePlotEmitter(2, 1, text)->header(3, 2);
    EXPECT_NE(text.find("SC0,3960,0,2680;"), std::string::npos) << text;

    World w;
    useSampleHouse(w);
    Window win(w);
    const std::string edge = "box 140 82 536 350";
    bool outlined = false, greyedAbove = false;
    for (const std::string& call : win.preview.calls) {
        outlined = outlined || call.rfind(edge, 0) == 0;
        greyedAbove = greyedAbove || call.rfind("fbox 130 60 550 82", 0) == 0;
    }
    EXPECT_TRUE(outlined);
    EXPECT_TRUE(greyedAbove);
    // The conversion to DXF has no plotter window.
    Window dxf(w, kModeDxfStandard);
    for (const std::string& call : dxf.preview.calls) EXPECT_NE(call.rfind(edge, 0), 0u) << call;
}

TEST(SheetExtent, APlacementBoxIsKeptOnThePlottedWindowOrTheUserIsToldItRunsOff) {
    // The small house's floor 1 at 1/50 and its elevation face 1 at 1/100, each clicked half
    // off the A3 sheet: past its right edge, above its top, below and left of it.
    World w;
    w.saveHouse();
    const SheetRect area = plotAreaOnSheet(3);
    struct Case {
        int row, scale;
        double x, y;
    };
    for (const Case& c :
         {Case{1, 0, 520, 200}, Case{6, 1, 500, 90}, Case{6, 1, 100, 400}, Case{1, 0, 300, 70}}) {
        SCOPED_TRACE(::testing::Message() << "row " << c.row << " at " << c.x << ", " << c.y);
        Window win(w);
        win.place(c.row, c.x, c.y, 0, c.scale);
        ASSERT_EQ(w.s.SheetLayout(c.row, kSheetPlaced), 1);
        EXPECT_TRUE(w.t.fakes.messages.shown.empty());
        const SheetRect box = win.ow->drawnExtent(c.row);
        EXPECT_GE(box.left, area.left);
        EXPECT_GE(box.top, area.top);
        EXPECT_LE(box.right, area.right);
        EXPECT_LE(box.bottom, area.bottom);
        PlotFileParams p;
        p.paperCode = 3;
        const auto text = plotFileText(w.app, win.ow->drawing, w.s.SheetLayout, p, win.ow->glyphs);
        ASSERT_TRUE(text);
        int outside = 0;
        for (auto [x, y] : drawnPoints(*text)) outside += x < 0 || x > 3960 || y < 0 || y > 2680;
        EXPECT_EQ(outside, 0);
        w.s.SheetLayout(c.row, kSheetPlaced) = 0;
    }

    // On A4 at 1/50 and turned, the sample house's floor 1 is taller than the plotted window:
    // it is placed against the window's top, and the user is told before anything is plotted.
    World big;
    useSampleHouse(big);
    Settings a4;
    a4.paper = "A4";
    big.writeSettings(a4);
    Window win(big);
    win.place(1, 300, 300, 1, 0);
    ASSERT_EQ(big.s.SheetLayout(1, kSheetPlaced), 1);
    ASSERT_EQ(big.t.fakes.messages.shown.size(), 1u);
    EXPECT_EQ(big.t.fakes.messages.shown[0].text,
              "図面が用紙からはみ出します。\r\nはみ出した部分は作図されません。");
    const SheetRect box = win.ow->drawnExtent(1), a4Area = plotAreaOnSheet(4);
    ASSERT_GT(box.bottom - box.top, a4Area.bottom - a4Area.top);
    EXPECT_NEAR(box.top, a4Area.top, 1);
    EXPECT_GE(box.left, a4Area.left);
    EXPECT_LE(box.right, a4Area.right);
}
