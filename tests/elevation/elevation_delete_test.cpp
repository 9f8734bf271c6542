// Deleting on the elevation face by a click or a window, the face cut-out that shortens and
// splits the lines crossing its window, and registered symbols placed from the library.
#include <gtest/gtest.h>

#include "ritu_support.h"
#include "support/symbol_library_builder.h"

using namespace brak;
using ritu_test::Elem;
using ritu_test::Face;

TEST(RituDelete, OneClickRemovesWhatItHitsAndKeepsTheSlots) {
    struct Case {
        Elem e;
        float px, py;  // the click, canvas units
        bool removed;
        int beeps;
    };
    const std::vector<Case> cases = {
        {{0, 500, 200, 500, 1}, 21, 50, true, 1},      // 10 beyond the end
        {{0, 500, 200, 500, 1}, 21.1f, 50, false, 0},  // 11 beyond
        {{0, 0, 100, 200, 1}, 17.5f, 35, true, 1},     // on the line's extension
        {{0, 0, 100, 200, 10}, 30, 0, false, 0},
        {{500, 500, 1000, 0, 7284}, 50, 40, false, 0},  // a full circle: never by a click
        {{100, 100, 300, 300, 6}, 31, 20, true, 0},     // a box: within 15 of it, no beep
        {{100, 100, 300, 300, 7}, 20, 20, false, 0},    // a tile field: never
        {{100, 300, 0, 'A', 11}, 20, 20, true, 0},
        {{500, 500, 19, 182, 12}, 40, 40, true, 1},   // vertical figures
        {{1000, 0, 1000, 0, 4145}, 200, 0, true, 0},  // an arc on its chord, no beep
    };
    for (const Case& c : cases) {
        Face m;
        m.put({0, 0, 0, 0, 0});
        const int i = m.put(c.e);
        m.point(kRituDeleteOneItem, c.px, c.py);
        EXPECT_EQ(m.elem(i)[4] == 0, c.removed) << c.e[4] << " " << c.px;
        if (c.removed) {
            EXPECT_EQ(m.elem(i), (Elem{c.e[0], c.e[1], c.e[2], c.e[3], 0}));
        }
        EXPECT_EQ(m.beeps(), c.beeps) << c.e[4] << " " << c.px;
        EXPECT_EQ(m.count(), 2);
    }
    Face two;
    two.put({0, 0, 1000, 1000, 1});
    two.put({0, 1000, 1000, 0, 1});
    two.point(kRituDeleteOneItem, 50, 50);
    EXPECT_EQ(two.elem(1)[4], 0);
    EXPECT_EQ(two.elem(2)[4], 0);
    EXPECT_EQ(two.beeps(), 2);
}

TEST(RituDelete, OneClickOnADimensionRemovesItWhole) {
    // A dimension line placed on a face, then the click on its right extension line: the dots,
    // the line, both extension lines and the figure go; a line drawn after it stays.
    Face m;
    m.palette.sojinShow = [](App&) {};
    m.three(kRituDimensionLineItem, 10, 50, 106, 50, 0, 30);
    const int after = m.put({0, 900, 1000, 900, 1});
    ASSERT_EQ(m.count(), 7);
    m.point(kRituDeleteOneItem, 106, 40);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(m.elem(i)[4], 0) << i;
    EXPECT_EQ(m.elem(after)[4], 1);
}

TEST(RituDelete, RangeRemovesWhatLiesWhollyInside) {
    struct Case {
        Elem e;
        bool removed;
    };
    const std::vector<Case> cases = {
        {{500, 500, 100, 0, 7284}, true},   // the circle's square inside
        {{500, 500, 100, 50, 1005}, true},  // an arc by its whole circle too
        {{500, 390, 100, 0, 7284}, false},
        {{420, 420, 580, 580, 1}, true},
        {{420, 420, 680, 580, 1}, false},
        {{450, 560, 0, 'A', 11}, false},  // its ±150 box reaches outside
        {{500, 500, 19, 182, 12}, true},  // vertical figures: 160 × 400
    };
    for (bool reversed : {false, true}) {
        Face m;
        for (const Case& c : cases) m.put(c.e);
        if (reversed)
            m.two(kRituDeleteRangeItem, 60, 30, 30, 70, kPickRect);
        else
            m.two(kRituDeleteRangeItem, 30, 30, 60, 70, kPickRect);
        int removed = 0;
        for (size_t i = 0; i < cases.size(); ++i) {
            EXPECT_EQ(m.elem(int(i) + 1)[4] == 0, cases[i].removed) << i;
            removed += cases[i].removed;
        }
        EXPECT_EQ(m.beeps(), removed);
    }
    Face c;
    c.put({500, 500, 100, 0, 7284});
    c.two(kRituDeleteRangeItem, 40, 45, 60, 60, kPickRect);
    EXPECT_EQ(c.elem(1)[4], 7284);
}

TEST(RituCutOut, LinesAcrossTheWindowAreShortenedOrSplit) {
    struct Case {
        Elem e;
        Elem after;
        std::vector<Elem> added;
    };
    const std::vector<Case> cases = {
        {{0, 500, 1000, 500, 1}, {0, 500, 400, 500, 1}, {{600, 500, 1000, 500, 1}}},
        {{500, 500, 1000, 500, 3}, {600, 500, 1000, 500, 3}, {}},
        {{0, 0, 1000, 1000, 10}, {0, 0, 400, 400, 10}, {{600, 600, 1000, 1000, 10}}},
        {{500, 0, 500, 1000, 1}, {500, 0, 500, 400, 1}, {{500, 600, 500, 1000, 1}}},
        {{0, 800, 800, 0, 1}, {0, 800, 800, 0, 1}, {}},  // only through a corner: whole
        {{450, 450, 550, 550, 1}, {450, 450, 550, 550, 0}, {}},
        {{300, 300, 500, 500, 6}, {300, 300, 500, 500, 6}, {}},  // a box partly inside
        {{450, 450, 550, 550, 7}, {450, 450, 550, 550, 0}, {}},
        {{450, 450, 550, 550, 8}, {450, 450, 550, 550, 8}, {}},
        {{500, 500, 150, 0, 4145}, {500, 500, 150, 0, 4145}, {}},  // an arc with ends outside
        {{500, 500, 50, 0, 7284}, {500, 500, 50, 0, 0}, {}},
        {{420, 580, 0, 'A', 11}, {420, 580, 0, 'A', 0}, {}},
        {{500, 500, 20, 182, 12}, {500, 500, 20, 182, 0}, {}},
    };
    for (const Case& c : cases) {
        Face m;
        m.put(c.e);
        m.two(kRituCutOutItem, 60, 60, 40, 40, kPickRect);
        EXPECT_EQ(m.elem(1), c.after) << c.e[0] << "," << c.e[1] << " kind " << c.e[4];
        ASSERT_EQ(m.count(), 1 + int(c.added.size())) << c.e[4];
        for (size_t k = 0; k < c.added.size(); ++k) EXPECT_EQ(m.elem(int(k) + 2), c.added[k]);
        EXPECT_EQ(m.beeps(), 0);
    }
}

TEST(RituCutOut, AFullFaceKeepsTheLineItCannotSplit) {
    Face m;
    m.put({0, 500, 1000, 500, 1});
    m.s.DrawElemNext(1) = 1500;
    m.two(kRituCutOutItem, 40, 40, 60, 60, kPickRect);
    EXPECT_EQ(m.elem(1), (Elem{0, 500, 1000, 500, 1}));
    ASSERT_EQ(m.boxes(), 1u);
    EXPECT_EQ(m.t.fakes.messages.shown[0].text, "データの最大容量に達しました。");
}

namespace {

// Symbol 5 of a library: its frame (100, 200)-(500, 800), a line, an arc and a box entry,
// an entry not in use (fourth value 0) and a full circle, which has no start angle.
void writeLibrary(const std::string& dir, int extraLines = 0) {
    testing_support::LibraryBuilder lib(4 + 2 * 60);
    lib.name(5, "TREE");
    const int rec = (5 - 1) * 2 + 5;
    std::vector<std::array<int, 5>> entries = {{100, 200, 500, 800, 1},    {150, 250, 450, 250, 0},
                                               {300, 500, 80, 1571, 4145}, {10, 20, 30, 0, 1},
                                               {300, 500, 80, 0, 7284},    {120, 220, 160, 260, 5}};
    for (int k = 0; k < extraLines; ++k) entries.push_back({100, 300 + k, 400, 300 + k, 1});
    for (size_t e = 0; e < entries.size(); ++e)
        for (int v = 0; v < 5; ++v)
            lib.value(rec + int(e) / 25, int(e % 25) * 5 + v + 1, entries[e][size_t(v)]);
    lib.write(dir + "MUPRDAT.vtn");
}

}  // namespace

TEST(RituSymbol, PlacedAsStoredWithTheFrameCornerAtTheClick) {
    testing_support::Folder dir;
    writeLibrary(dir.path);
    Face m(dir.path);
    m.palette.symbolCaption = "05TREE";
    m.s.InputItem = kRituSymbolLoadItem;
    RituEdit(m.app, m.palette);
    EXPECT_EQ(m.s.PickX(2), 40);
    EXPECT_EQ(m.s.PickY(1), 60);
    EXPECT_EQ(m.count(), 0);

    m.t.fakes.messages.answers = {vb::Answer::Yes, vb::Answer::No};
    m.point(kRituSymbolPlaceItem, 300, 400, kPickPlacementBox);
    ASSERT_EQ(m.count(), 3);
    EXPECT_EQ(m.t.fakes.messages.shown[0].text, "選択した登録記号を入れますか？");
    EXPECT_EQ(m.t.fakes.messages.shown[0].title, "登録記号入力");
    EXPECT_EQ(m.elem(1), (Elem{3050, 3450, 3350, 3450, 1}));     // kind 0 read as a line
    EXPECT_EQ(m.elem(2), (Elem{3200, 3700, 80, 1571, 4145}));    // centre moved only
    EXPECT_EQ(m.elem(3), (Elem{3020, 3420, 3060, 3460, 6}));     // the library's box
    m.point(kRituSymbolPlaceItem, 300, 400, kPickPlacementBox);  // answered No
    EXPECT_EQ(m.count(), 3);

    // No number, or one outside 1 … 60: nothing, and the placement box goes to 0 × 0.
    for (const char* caption : {"", "61XX", "xx"}) {
        m.palette.symbolCaption = caption;
        m.s.InputItem = kRituSymbolLoadItem;
        RituEdit(m.app, m.palette);
        EXPECT_EQ(m.s.PickX(2), 0) << caption;
        EXPECT_EQ(m.s.PickY(1), 0) << caption;
    }
}

TEST(RituSymbol, AFillingFaceTakesWhatFitsThenTheBox) {
    testing_support::Folder dir;
    writeLibrary(dir.path, 17);  // 3 + 17 = 20 elements
    Face m(dir.path);
    m.palette.symbolCaption = "05";
    m.s.DrawElemNext(1) = 1491;
    m.t.fakes.messages.answers = {vb::Answer::Yes};
    m.point(kRituSymbolPlaceItem, 300, 400, kPickPlacementBox);
    EXPECT_EQ(m.s.DrawElemNext(1), 1500);
    ASSERT_EQ(m.boxes(), 2u);
    EXPECT_EQ(m.t.fakes.messages.shown[1].text, "データの最大容量に達しました。");
}

TEST(RituSymbol, AMissingOrShortLibraryPlacesNothing) {
    testing_support::Folder dir;
    Face m(dir.path);
    m.palette.symbolCaption = "05TREE";
    m.t.fakes.messages.answers = {vb::Answer::Yes};
    m.point(kRituSymbolPlaceItem, 300, 400, kPickPlacementBox);
    EXPECT_EQ(m.count(), 0);
    EXPECT_EQ(m.boxes(), 0u);
    testing_support::LibraryBuilder(6).write(dir.path + "MUPRDAT.vtn");  // ends before it
    m.point(kRituSymbolPlaceItem, 300, 400, kPickPlacementBox);
    EXPECT_EQ(m.count(), 0);
}
