// The plot and the exports draw a wall drawn on under an opening as the same wall entered in
// pieces beside it: the test house's right wall, drawn through under its shutter, against the
// house with that wall in pieces, in every wall style.
#include <gtest/gtest.h>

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
