// The suite's segment clipper: what is kept of a segment in a box, in both of its forms.
#include <gtest/gtest.h>

#include "common/segment_clip.h"

namespace {

// Runs a table of segments against the box from (0, 0) to (10, 10) through two clippers:
// clipSegment moves the end points in place, clipInterval narrows a parameter range. Both must
// give the row's verdict; only kept rows go on to the coordinate checks, so the zeros of rejected
// rows are mere fillers.
struct Case {
    const char* what;
    double x1, y1, x2, y2;
    bool kept;
    double cx1, cy1, cx2, cy2;
};

}  // namespace

TEST(SegmentClip, KeepsThePartInTheBox) {
    const Case cases[] = {
        {"inside", 1, 1, 9, 9, true, 1, 1, 9, 9},
        {"across", -10, 5, 20, 5, true, 0, 5, 10, 5},
        {"in from a corner's side", -5, -5, 5, 5, true, 0, 0, 5, 5},
        {"backwards", 20, 5, -10, 5, true, 10, 5, 0, 5},
        {"along an edge", -5, 0, 5, 0, true, 0, 0, 5, 0},
        {"parallel outside", -5, 11, 15, 11, false, 0, 0, 0, 0},
        {"past a corner", 8, -5, 15, 2, false, 0, 0, 0, 0},
        {"a point outside", 12, 12, 12, 12, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        ASSERT_EQ(vb::clipSegment(x1, y1, x2, y2, 0, 0, 10, 10), c.kept) << c.what;
        double t0 = 0, t1 = 1;
        EXPECT_EQ(vb::clipInterval(c.x1, c.y1, c.x2 - c.x1, c.y2 - c.y1, 0, 0, 10, 10, t0, t1),
                  c.kept)
            << c.what;
        if (!c.kept) continue;
        EXPECT_DOUBLE_EQ(x1, c.cx1) << c.what;
        EXPECT_DOUBLE_EQ(y1, c.cy1) << c.what;
        EXPECT_DOUBLE_EQ(x2, c.cx2) << c.what;
        EXPECT_DOUBLE_EQ(y2, c.cy2) << c.what;
        // The parameters count from the unclipped start: for "across", -10 + t * 30 reaches 0 at
        // t0 = 1/3 and 10 at t1 = 2/3.
        EXPECT_DOUBLE_EQ(c.x1 + t0 * (c.x2 - c.x1), c.cx1) << c.what;
        EXPECT_DOUBLE_EQ(c.y1 + t1 * (c.y2 - c.y1), c.cy2) << c.what;
    }
}
