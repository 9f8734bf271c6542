// The sink that hands each segment of a drawing on once.
#include <gtest/gtest.h>

#include "output/sinks/drawing_figures.h"
#include "recording_sink.h"

using namespace brak;
using output_test::RecordingSink;

TEST(OnceSink, LeavesOutRepeatsUntilThePenOrTheDrawingChanges) {
    RecordingSink out;
    OnceSink once(out);
    once.place({});
    once.segment(0, 0, 10, 0, false);
    once.segment(10, 0, 0, 0, false);    // the same line drawn back
    once.segment(0, -0.0, 10, 0, true);  // a zero of the other sign is the same point
    once.segment(10, 0, 10, 5, true);    // chained to a left-out one: a move of its own
    once.lineType(LineType::Dash);
    once.segment(0, 0, 10, 0, false);  // another line type is another line
    once.lineType(LineType::Solid);
    once.segment(0, 0, 10.0000001, 0, false);  // the same Single
    once.PlPen1();
    once.segment(0, 0, 10, 0, false);  // a pen chosen between them
    once.place({});
    once.segment(0, 0, 10, 0, true);  // a new drawing
    const std::vector<std::string> want = {
        "place", "seg 0 0 10 0", "seg 10 0 10 5", "lt 1",  "seg 0 0 10 0",
        "lt 0",  "PlPen1",       "seg 0 0 10 0",  "place", "+seg 0 0 10 0",
    };
    EXPECT_EQ(out.log, want);
}

// Many segments on whole and half coordinates, whose bit patterns differ only in their high
// bits: every one is handed on once however full the sink's table grows, and again after each
// pen change.
TEST(OnceSink, HandsOnEverySegmentOfALargeDrawingOnce) {
    RecordingSink out;
    OnceSink once(out);
    once.place({});
    for (int round = 0; round < 3; ++round) {
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < 6000; ++i) {
                const double x = (i % 80) * 0.5, y = (i / 80) * 0.5;
                if (pass == 0)
                    once.segment(x, y, x + 0.5, y, false);
                else
                    once.segment(x + 0.5, y, x, y, false);
            }
        once.PlPen1();
    }
    EXPECT_EQ(out.count("seg "), 3 * 6000);
    EXPECT_EQ(out.count("PlPen1"), 3);
}
