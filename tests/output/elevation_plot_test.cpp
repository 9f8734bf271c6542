// Elevation plotting of the stored test elevation: every element kind, the tile pattern, the
// turned face, and the faults that end the run.
#include <gtest/gtest.h>

#include "output/renderers/elevation_plot.h"
#include "output/sinks/paper_plotter.h"
#include "output/runs/sheet_layout.h"
#include "output_fixture.h"
#include "recording_sink.h"

using namespace brak;
using namespace output_test;

namespace {

struct Faces {
    testing_support::TestApp t;
    AppState& s = t.s();
    VbArray<Integer> sheet{{{0, 18}, {0, 12}}};
    Faces() {
        ensureGui();
        buildElevation(s);
        for (int row = 6; row <= 9; ++row) {
            sheet(row, kSheetX) = 150;
            sheet(row, kSheetY) = 80;
            sheet(row, kSheetTurn) = 1;
            sheet(row, kSheetScale) = 2;
            sheet(row, kSheetMinX) = -240;
            sheet(row, kSheetMaxX) = 3120;
            sheet(row, kSheetPlaced) = 1;
        }
    }
    RecordingSink plot(int face) {
        RecordingSink r;
        FacePlot(s, sheet, face, 3, r);
        return r;
    }
};

}  // namespace

TEST(ElevationPlot, EveryKindOfTheStoredFace) {
    Faces f;
    RecordingSink r = f.plot(1);
    const std::vector<std::string>& l = r.log;
    ASSERT_GE(l.size(), 6u);
    // The outline: one move and four chained sides; then the ground line.
    EXPECT_EQ(l[1], "seg 24 0 312 0");
    EXPECT_EQ(l[2], "+seg 312 0 312 150");
    EXPECT_EQ(l[4], "+seg 24 150 24 0");
    EXPECT_EQ(l[5], "seg 0 150 336 150");
    // The tile band 12 units high: two course lines, then per column one joint of the even
    // courses and two of the odd ones (six columns across 48 units, the last without odd
    // joints).
    EXPECT_EQ(l[6], "seg 24 142 72 142");
    EXPECT_EQ(l[7], "seg 24 146 72 146");
    EXPECT_EQ(l[8], "seg 28 142 28 146");
    EXPECT_EQ(l[9], "seg 32 138 32 142");
    EXPECT_EQ(l[10], "seg 32 146 32 150");
    size_t i = 6 + 18;
    EXPECT_EQ(l[i], "lt 1");
    EXPECT_EQ(l[i + 1], "seg 24 60 312 60");
    EXPECT_EQ(l[i + 2], "lt 0");
    EXPECT_EQ(l[i + 3], "char 85 89 65");
    EXPECT_EQ(l[i + 4], "fig 168 170 2730 h");
    EXPECT_EQ(l[i + 5], "arc 224 70 20 0 1800");
    EXPECT_EQ(l[i + 6], "arc 104 70 10 0 3600");
    EXPECT_EQ(l.size(), i + 7);
}

TEST(ElevationPlot, PlacedFacesOnlyAndNothingForTheUnplottedKinds) {
    Faces f;
    f.sheet(7, kSheetTurn) = 0;
    EXPECT_TRUE(f.plot(2).log.empty());
    Faces g;
    setFace(g.s, 3, 1, {0, 0, 100, 100, 8});
    setFace(g.s, 3, 2, {0, 0, 100, 100, 9});
    setFace(g.s, 3, 3, {0, 0, 100, 100, 13});
    setFace(g.s, 3, 4, {0, 0, 100, 100, 1000});
    setFace(g.s, 3, 6, {0, 0, 100, 100, 4});  // slot 5 stays empty
    EXPECT_EQ(g.plot(3).log, (std::vector<std::string>{"place", "seg 24 0 34 10"}));
}

TEST(ElevationPlot, TheRunsFormInThePlotFileAndTheTurnedFace) {
    Faces f;
    std::string text;
    auto e = makePlotEmitter(2, 1, text);
    GlyphCache glyphs;
    PaperPlotter p(*e, glyphs);
    p.setIntegerArcs(true);
    f.sheet(6, kSheetTurn) = 2;
    FacePlot(f.s, f.sheet, 1, 3, p);
    // The circle: a pen-up move to its centre, one to its start at 90° once turned, a whole
    // sweep.
    EXPECT_NE(text.find("PU 233 , 2260 ;\r\nPU 233 , 2278 ;\r\nPD;AA 233 , 2260 , 360 ;\r\n"),
              std::string::npos);
    // The horizontal figure of a turned face is written upwards.
    EXPECT_NE(text.find("DI0,1;\r\nLB 2730 \x03"), std::string::npos);
}

TEST(ElevationPlot, ATileBandTooLowEndsTheRun) {
    Faces f;
    setFace(f.s, 4, 1, {0, 0, 480, 20, 7});
    EXPECT_THROW(f.plot(4), vb::VbError);
}
