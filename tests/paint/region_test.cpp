// Region shapes and set operations, pixel by pixel.
#include <gtest/gtest.h>

#include "paint/region.h"

using pennwyl::Region;

namespace {

// The region as rows of '#' (inside) and '.' over `area`.
std::string picture(const Region& r, QRect area) {
    std::string s;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) s += r.contains(x, y) ? '#' : '.';
        s += '\n';
    }
    return s;
}

}  // namespace

TEST(Region, ShapesAreRasterisedByPixelCentres) {
    EXPECT_EQ(picture(Region::rectangle(QRect(1, 1, 3, 2)), QRect(0, 0, 5, 4)),
              ".....\n"
              ".###.\n"
              ".###.\n"
              ".....\n");
    EXPECT_EQ(picture(Region::ellipse(QRect(0, 0, 8, 6)), QRect(0, 0, 8, 6)),
              "..####..\n"
              ".######.\n"
              "########\n"
              "########\n"
              ".######.\n"
              "..####..\n");
    // A right triangle: a pixel is in when its centre is.
    EXPECT_EQ(picture(Region::polygon(QPolygon({{0, 0}, {6, 0}, {0, 6}})), QRect(0, 0, 6, 6)),
              "#####.\n"
              "####..\n"
              "###...\n"
              "##....\n"
              "#.....\n"
              "......\n");
    // A freehand outline that runs round a square and then round a smaller one inside it: by
    // the even-odd rule the inner square is a hole.
    Region ring = Region::polygon(
        QPolygon({{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0}, {2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}}));
    EXPECT_EQ(picture(ring, QRect(0, 0, 6, 6)),
              "######\n"
              "######\n"
              "##..##\n"
              "##..##\n"
              "######\n"
              "######\n");
}

TEST(Region, BoundsAreTightAndEmptyShapesAreEmpty) {
    Region e = Region::ellipse(QRect(10, 20, 8, 6));
    EXPECT_EQ(e.bounds(), QRect(10, 20, 8, 6));
    EXPECT_EQ(e.area(), 4 + 6 + 8 + 8 + 6 + 4);
    EXPECT_TRUE(Region::rectangle(QRect(5, 5, 0, 3)).isEmpty());
    EXPECT_TRUE(Region::polygon(QPolygon({{0, 0}, {5, 0}, {9, 0}})).isEmpty());
    EXPECT_TRUE(Region::fromMask(QRect(0, 0, 2, 2), {0, 0, 0, 0}).isEmpty());
    EXPECT_EQ(Region::fromMask(QRect(0, 0, 3, 3), {0, 0, 0, 0, 1, 0, 0, 0, 0}).bounds(),
              QRect(1, 1, 1, 1));
    EXPECT_TRUE(Region::fromMask(QRect(0, 0, 3, 3), {1}).isEmpty());  // wrong mask size
}

TEST(Region, CombineOffsetAndPointTest) {
    Region a = Region::rectangle(QRect(0, 0, 4, 4)), b = Region::rectangle(QRect(2, 2, 4, 4));
    EXPECT_EQ(a.united(b).area(), 16 + 16 - 4);
    EXPECT_EQ(a.united(b).bounds(), QRect(0, 0, 6, 6));
    EXPECT_EQ(a.intersected(b), Region::rectangle(QRect(2, 2, 2, 2)));
    Region cut = a.subtracted(b);
    EXPECT_EQ(cut.area(), 12);
    EXPECT_TRUE(cut.contains(1, 3));
    EXPECT_FALSE(cut.contains(3, 3));
    EXPECT_TRUE(a.subtracted(a).isEmpty());
    EXPECT_TRUE(a.intersected(Region::rectangle(QRect(10, 10, 2, 2))).isEmpty());
    Region moved = a.translated(-3, 5);
    EXPECT_EQ(moved.bounds(), QRect(-3, 5, 4, 4));
    EXPECT_TRUE(moved.contains(-3, 5));
    EXPECT_FALSE(moved.contains(1, 5));
    EXPECT_EQ(a.clipped(QRect(1, 1, 10, 2)), Region::rectangle(QRect(1, 1, 3, 2)));
}
