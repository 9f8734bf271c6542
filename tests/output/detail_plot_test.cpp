// The detailed plans on paper: the sheet from the detailed-plan file, placing and removing, the
// plot file's lines for each element kind, and the golden plot of a small detailed plan read by
// hp2xx without an ignored command. SUITE_REGENERATE_GOLDEN=1 rewrites the golden file and its
// picture (by hand, after looking at the picture).
#include <gtest/gtest.h>

#include "detail/element_table.h"
#include "output/runs/detail_plot.h"
#include "output/runs/sheet_layout.h"
#include "output/sinks/sheet_extent.h"
#include "output_fixture.h"
#include "plotview/raster/image_render.h"
#include "project/drawing_load.h"
#include "support/hp2xx_run.h"

using namespace brak;
using namespace output_test;

namespace {

struct DetailSheet {
    World w;
    std::unique_ptr<Window> win;
    DetailSheet() {
        w.saveHouse(false);
        buildDetail(w.s);
        w.s.ReqCode = kReqSaveDetail;
        EXPECT_TRUE(ZumenSave(w.app));
        w.s.EditMode = kModeNone;
        win = std::make_unique<Window>(w, kModePlotDetail);
    }
    std::string plot(int language, int step, int paper = 3, int origin = 1) {
        PlotFileParams p;
        p.language = language;
        p.stepFactor = step;
        p.paperCode = paper;
        p.originCode = origin;
        AppState drawing = win->ow->drawing;
        EXPECT_TRUE(DetailLoad(w.app, drawing));
        return detailPlotFileText(w.app, drawing, w.s.SheetLayout, p, win->ow->glyphs).value_or("");
    }
};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

bool has(const std::vector<std::string>& ls, const std::string& l) {
    return std::find(ls.begin(), ls.end(), l) != ls.end();
}

}  // namespace

TEST(DetailPlot, SheetFromTheDetailedPlanFile) {
    DetailSheet d;
    const auto& t = d.w.s.SheetLayout;
    // Floor 1: x 0 … 3100 (the figures' point) and y 0 … 2200; module 1820.
    EXPECT_EQ(t(1, kSheetPresent), 1);
    EXPECT_EQ(t(1, kSheetWidth), vb::CInt((t(1, kSheetMaxX) - t(1, kSheetMinX)) / 48.0 * 0.91));
    EXPECT_EQ(t(1, kSheetScale), 2);
    EXPECT_EQ(t(1, kSheetX), 150);
    EXPECT_EQ(t(1, kSheetY), 80);
    EXPECT_EQ(t(2, kSheetPresent), 1);
    EXPECT_EQ(t(3, kSheetPresent), 0);
    EXPECT_EQ(d.win->ow->c.drawingList[0], "平詳1F");
    EXPECT_EQ(d.win->ow->c.drawingList[1], "平詳2F");
    EXPECT_EQ(d.win->ow->c.drawingList[2], "");
    // Placing floor 1 with the pointer at (200, 250) and the frame's height.
    d.win->place(1, 200, 250, 0, 1);
    EXPECT_EQ(t(1, kSheetPlaced), 1);
    EXPECT_EQ(t(1, kSheetX), 200);
    EXPECT_EQ(t(1, kSheetY), vb::CInt(250 - detailFrame(t, 1, 1).height));
    // Clicked with its frame reaching above the plotted window, it is placed on the window's
    // top edge, and nothing is said as it fits.
    d.w.s.SheetLayout(1, kSheetPlaced) = 0;
    d.win->ow->redraw();
    d.win->place(1, 200, 150, 0, 1);
    ASSERT_LT(150 - detailFrame(t, 1, 1).height, plotAreaOnSheet(3).top);
    EXPECT_EQ(t(1, kSheetY), plotAreaOnSheet(3).top);
    EXPECT_TRUE(d.w.t.fakes.messages.shown.empty());
    EXPECT_EQ(d.win->ow->c.drawingList[0], "");
    // A click on the frame's edge removes it.
    d.w.s.InputItem = 2;
    d.win->ow->Picture3_MouseDown(200, t(1, kSheetY));
    EXPECT_EQ(t(1, kSheetPlaced), 0);
}

TEST(DetailPlot, HeaderAndEndWithNoFloorPlaced) {
    DetailSheet d;
    EXPECT_EQ(lines(d.plot(2, 1, 3, 2)),
              (std::vector<std::string>{"DF;", "IP0,0,15840,10720;", "SC0,3960,0,2680;", "PA;",
                                        "SP1;", "PU0,0;SP0;PG;"}));
    EXPECT_EQ(lines(d.plot(1, 1)), (std::vector<std::string>{"J1,", "H"}));
}

TEST(DetailPlot, ElementCommands) {
    DetailSheet d;
    auto& t = d.w.s.SheetLayout;
    // Placed at preview (150, 100) on A3 at 1/50: ox 100, oy 2500; xmin and ymin 0.
    t(1, kSheetPlaced) = 1;
    t(1, kSheetX) = 150;
    t(1, kSheetY) = 100;
    t(1, kSheetTurn) = 1;
    t(1, kSheetScale) = 2;
    ASSERT_EQ(t(1, kSheetMinX), 0);
    ASSERT_EQ(t(1, kSheetMinY), 0);
    const auto hp = lines(d.plot(2, 1));
    EXPECT_TRUE(has(hp, "PU 100 , 2500 ;"));
    EXPECT_TRUE(has(hp, "PD 100 , 2500 , 1192 , 2500 ;"));  // 2880 tenths at 3.79 a unit
    EXPECT_TRUE(has(hp, "LT2,0.2;"));
    EXPECT_TRUE(has(hp, "LT4,0.8;"));
    EXPECT_TRUE(has(hp, "SI .2 , .2 ;"));
    EXPECT_TRUE(has(hp, "LB 2730 \x03"));
    EXPECT_TRUE(has(hp, "DI0,1;"));
    // The full circle: to its centre, to the point R right of it, then the whole turn.
    const int cx = vb::CInt(60 * 3.79 + 100), cy = vb::CInt(2500 - 140 * 3.79);
    auto at = std::find_if(hp.begin(), hp.end(), [](const std::string& l) {
        return l.rfind("PD;AA", 0) == 0 && l.find(", 360 ;") != std::string::npos;
    });
    ASSERT_NE(at, hp.end());
    EXPECT_NEAR(std::stoi(at->substr(5)), cx, 1);
    // The quarter arc: a sweep of 90 degrees.
    EXPECT_TRUE(std::any_of(hp.begin(), hp.end(), [](const std::string& l) {
        return l.rfind("PD;AA", 0) == 0 && l.find(", 90 ;") != std::string::npos;
    }));
    (void)cy;
    // The single-letter language: the same line and its line types.
    const auto gp = lines(d.plot(1, 1));
    EXPECT_TRUE(has(gp, "M 100 , 2500 \x03"));
    EXPECT_TRUE(has(gp, "D 100 , 2500 , 1192 , 2500 \x03"));
    EXPECT_TRUE(has(gp, "B20"));
    EXPECT_TRUE(has(gp, "L6"));
    EXPECT_TRUE(has(gp, "S 27 "));
}

TEST(DetailPlot, GoldenPlotReadByHp2xx) {
    DetailSheet d;
    d.win->place(1, 160, 250, 0, 1);
    d.win->place(2, 330, 250, 0, 1);
    const std::string hpgl = d.plot(2, 1);
    ASSERT_FALSE(hpgl.empty());
    if (const char* r = std::getenv("SUITE_REGENERATE_GOLDEN"); r && std::string(r) == "1") {
        std::ofstream(kGolden + "detail_a3.hpgl", std::ios::binary) << hpgl;
        auto img = garvine::renderPlotData(hpgl, 100, {"-PT", "HP7585", "-PP", "A3"});
        img.image.save(QString::fromStdString(kGolden + "detail_a3.hpgl.png"));
    }
    EXPECT_EQ(hpgl, slurp(kGolden + "detail_a3.hpgl"));
    if (testing_support::hp2xxProgram().isEmpty()) GTEST_SKIP() << "hp2xx absent";
    TempDir tmp;
    testing_support::expectReadWhole(
        testing_support::runHp2xx(QString::fromStdString(tmp.path.string()), "d.png", {"-m", "png"},
                                  QString::fromStdString(kGolden + "detail_a3.hpgl")));
}
