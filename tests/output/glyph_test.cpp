// The stroke passes over hand-made grids, and characters rendered in the pinned face.
#include <gtest/gtest.h>

#include "output/sinks/glyph_raster.h"
#include "output_fixture.h"

using namespace brak;

namespace {

GlyphGrid grid(std::initializer_list<std::pair<int, int>> cells) {
    GlyphGrid m;
    for (auto [c, r] : cells) m.set(c, r, 1);
    return m;
}

}  // namespace

TEST(GlyphRuns, OneStrokePerRunInEachPass) {
    struct Case {
        const char* what;
        GlyphGrid m;
        std::vector<GlyphRun> runs;
    };
    const Case cases[] = {
        {"vertical bar", grid({{3, 2}, {3, 3}, {3, 4}, {3, 5}}), {{3, 2, 3, 5}}},
        {"2 x 2 block",
         grid({{5, 5}, {6, 5}, {5, 6}, {6, 6}}),
         {{5, 5, 6, 5}, {5, 6, 6, 6}, {5, 5, 5, 6}, {6, 5, 6, 6}}},
        {"falling diagonal", grid({{2, 2}, {3, 3}, {4, 4}, {5, 5}}), {{2, 2, 5, 5}}},
        {"rising diagonal", grid({{8, 1}, {7, 2}, {6, 3}}), {{8, 1, 6, 3}}},
        {"lone cell", grid({{9, 9}}), {}},
        // A run reaching the last column ends there; the next row starts afresh.
        {"to the edge",
         grid({{14, 1}, {15, 1}, {16, 1}, {1, 2}, {2, 2}}),
         {{14, 1, 16, 1}, {1, 2, 2, 2}}},
    };
    for (const Case& c : cases) EXPECT_EQ(glyphRuns(c.m), c.runs) << c.what;
}

TEST(GlyphRuns, CharactersOfTheCodePage) {
    output_test::ensureGui();
    EXPECT_EQ(characterOfCode(0x41), QStringLiteral("A"));
    EXPECT_EQ(characterOfCode(0x976D), QStringLiteral("洋"));
    EXPECT_EQ(characterOfCode(0xB1), QStringLiteral("ｱ"));
    EXPECT_TRUE(characterOfCode(0x01).isEmpty());
    // A kanji renders into a grid of several strokes; a blank into none.
    GlyphCache cache;
    EXPECT_GT(cache.runs(0x976D).size(), 10u);
    EXPECT_TRUE(cache.runs(0x20).empty());
    // The glyph lies inside the 16 × 16 cell.
    GlyphGrid m = renderGlyph(QStringLiteral("洋"));
    int set = 0;
    for (int c = 1; c <= 16; ++c)
        for (int r = 1; r <= 16; ++r) set += m.at(c, r);
    EXPECT_GT(set, 30);
    EXPECT_EQ(m.at(17, 5) + m.at(5, 17), 0);
}
