// The plot and the exports draw a wall drawn on under an opening as the same wall entered in
// pieces beside it: the test house's right wall, drawn through under its shutter, against the
// house with that wall in pieces, in every wall style; and an export again from the same window
// over what the walls as drawn were worked out from.
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "core/wall_openings.h"
#include "output/runs/dxf_export_run.h"
#include "output/runs/plot_run.h"
#include "output/runs/sheet_layout.h"
#include "output_fixture.h"

using namespace brak;
using namespace output_test;

namespace {

struct Outputs {
    std::map<int, std::string> plots, dxf, sfc;  // by plan style
};

Outputs outputsOf(bool rightWallInPieces) {
    Outputs out;
    {
        World w;
        w.saveHouse(false, rightWallInPieces);
        Window win(w);
        win.place(1, 160, 180);
        for (int style : {11, 12, 13}) {
            PlotFileParams p;
            p.language = 1;
            p.stepFactor = 1;
            p.paperCode = 3;
            p.originCode = 1;
            p.planStyle = style;
            out.plots[style] =
                plotFileText(w.app, win.ow->drawing, w.s.SheetLayout, p, win.ow->glyphs)
                    .value_or("");
        }
    }
    World w;
    w.saveHouse(false, rightWallInPieces);
    Window win(w, kModeDxfStandard);
    win.place(1, 160, 180);
    for (int style : {11, 12}) {
        AppState copy = win.ow->drawing;
        DxfDumWriter dum;
        vb::Steps step(w.app.reporter());
        EXPECT_TRUE(standardExportRecords(w.app, copy, w.s.SheetLayout, {style, 3}, dum, step));
        const auto records = readStandardDxfDum(dum.bytes());
        out.dxf[style] = standardExportFile(records, 1, 3, 3, "HOUSE1M.DXF", fixedTime());
        out.sfc[style] = standardExportFile(records, 3, 3, 3, "HOUSE1M.SFC", fixedTime());
    }
    return out;
}

}  // namespace

TEST(WallsAsDrawn, APlotAndAnExportDrawAWallThroughAsTheWallInPieces) {
    const Outputs through = outputsOf(false), pieces = outputsOf(true);
    for (int style : {11, 12, 13}) {
        EXPECT_GT(through.plots.at(style).size(), 1000u) << style;
        EXPECT_EQ(through.plots.at(style), pieces.plots.at(style)) << style;
    }
    for (int style : {11, 12}) {
        EXPECT_GT(through.dxf.at(style).size(), 1000u) << style;
        EXPECT_EQ(through.dxf.at(style), pieces.dxf.at(style)) << style;
        EXPECT_EQ(through.sfc.at(style), pieces.sfc.at(style)) << style;
    }
}

// A second export from the same window draws from the walls as drawn that the first worked out,
// while the floor holds what they were worked out from; once the floor has changed it draws
// what a run on a set never drawn before draws.
TEST(WallsAsDrawn, AnExportAgainOverTheSameFloorsWorksOutNoWallsAgain) {
    struct Case {
        const char* what;
        std::function<void(AppState&)> change;
    };
    const Case cases[] = {
        {"unchanged", [](AppState&) {}},
        {"the pocket's door moved", [](AppState& s) { s.PlanElem(1, 1, 3) = 2040; }},
        {"the right wall gone", [](AppState& s) { s.PlanElem(5, 1, 4) = 0; }},
    };
    for (const Case& c : cases) {
        World w;
        w.saveHouse(false);
        Window win(w, kModeDxfStandard);
        win.place(1, 160, 180);
        const AppState& source = win.ow->drawing;
        auto exportOf = [&](const AppState& set) {
            DxfDumWriter dum;
            vb::Steps step(w.app.reporter());
            EXPECT_TRUE(standardExportRecords(w.app, set, w.s.SheetLayout, {11, 3}, dum, step));
            return dum.take();
        };
        const std::string first = exportOf(source);
        // The run left the walls it worked out with the window's copy.
        const int workedOut = wallsAsDrawnWorkedOut(source);
        const auto kept = sharedWallsAsDrawn(source, 1);
        EXPECT_EQ(wallsAsDrawnWorkedOut(source), workedOut) << c.what;
        c.change(win.ow->drawing);
        const AppState fresh = source;  // a copy keeps nothing worked out
        const std::string again = exportOf(source);
        EXPECT_EQ(again, exportOf(fresh)) << c.what;
        if (std::string_view(c.what) == "unchanged") {
            EXPECT_EQ(again, first);
            EXPECT_EQ(sharedWallsAsDrawn(source, 1), kept) << "worked out again";
            EXPECT_EQ(wallsAsDrawnWorkedOut(source), workedOut);
        } else {
            EXPECT_NE(again, first) << c.what;
        }
    }
}
