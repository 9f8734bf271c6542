// Registered drafting symbols in the symbol mode: the load's placement box, the placement at
// the cursor with its codes, attributes and symbol number, the quarter turn and the refusals.
#include <gtest/gtest.h>

#include "kigo_support.h"
#include "support/symbol_library_builder.h"

using namespace brak;
using kigo_test::Symbols;
using Row = std::array<int, 5>;
using vb::Answer;

namespace {

// Module 1920 makes the drafting symbols' scale exactly 1: file units are stored units.
// The program folder comes first: the application is made with it.
struct ProgramFolder {
    testing_support::Folder folder;
};

struct Placing : ProgramFolder, Symbols {
    Placing() : Symbols(folder.path) {
        testing_support::LibraryBuilder lib(20);
        lib.name(1, "TEST");
        const std::vector<std::array<int, 7>> rows = {
            {0, 0, 0, 200, 350, 0, 1},      // the frame
            {0, 0, 3, 200, 0, 4, 1},        // a line with its attributes
            {200, 100, 5, 0, 100, 6, 1},    // entered right to left
            {0, 350, 7, 200, 0, 8, 2},      // a box, its corners bottom up
            {100, 225, 85, 0, 7284, 0, 5},  // a full circle
            {100, 100, 50, 0, 2575, 0, 6},  // a quarter arc
            {10, 10, 0, 20, 20, 0, 3},      // kind 3: code 15
        };
        for (size_t r = 0; r < rows.size(); ++r) lib.draftRow(1, int(r) + 1, rows[r]);
        lib.write(folder.path + "MULPDAT.vtn");
        s.ModuleMm = 1920;
        tools.kigo.symbolCaption = "01TEST";
    }
    void load(const std::string& angle) {
        tools.kigo.angleCaption = angle;
        s.InputItem = kKigoSymbolLoad;
        KigoInput(app, tools);
    }
    void placeAt(float x, float y, Answer a) {
        t.fakes.messages.answers.push_back(a);
        point(kKigoSymbolPlace, x, y, kPickPlacementBox);
    }
};

}  // namespace

TEST(SymbolPlace, StoredAtTheCursorWithCodesAndAttributes) {
    Placing m;
    m.load("0");
    EXPECT_EQ(m.s.PickX(1), 0);
    EXPECT_EQ(m.s.PickX(2), 20);
    EXPECT_EQ(m.s.PickY(1), 35);  // the cursor at the lower-left corner
    EXPECT_EQ(m.s.PickY(2), 0);
    m.placeAt(100, 200, Answer::Yes);
    ASSERT_EQ(m.t.fakes.messages.shown.size(), 1u);
    EXPECT_EQ(m.t.fakes.messages.shown[0].text, "表示した登録記号を入れますか？");
    ASSERT_EQ(m.count(), 6);
    EXPECT_EQ(m.row(1), (Row{1000, 1650, 1200, 1650, 13}));
    EXPECT_EQ(m.row(2), (Row{1000, 1750, 1200, 1750, 13}));
    EXPECT_EQ(m.row(3), (Row{1000, 1650, 1200, 2000, 14}));
    EXPECT_EQ(m.row(4), (Row{1100, 1875, 85, 0, 7284}));
    EXPECT_EQ(m.row(5), (Row{1100, 1750, 50, 0, 2575}));
    EXPECT_EQ(m.row(6)[4], 15);
    // The attributes follow their ends; the symbol number marks the first element only.
    EXPECT_EQ(m.s.KigoElem(6, 1, 1), 3);
    EXPECT_EQ(m.s.KigoElem(7, 1, 1), 4);
    EXPECT_EQ(m.s.KigoElem(6, 1, 2), 6);
    EXPECT_EQ(m.s.KigoElem(7, 1, 2), 5);
    EXPECT_EQ(m.s.KigoElem(6, 1, 3), 8);
    EXPECT_EQ(m.s.KigoElem(7, 1, 3), 7);
    EXPECT_EQ(m.s.KigoElem(8, 1, 1), 1);
    EXPECT_EQ(m.s.KigoElem(8, 1, 2), 0);
    // Placed again at the same point: stored again.
    m.placeAt(100, 200, Answer::Yes);
    EXPECT_EQ(m.count(), 12);
}

TEST(SymbolPlace, AQuarterTurnTurnsTheBoxAndTheArcs) {
    Placing m;
    m.load("90");
    EXPECT_EQ(m.s.PickX(1), 35);  // h wide and w high, the cursor at the lower right
    EXPECT_EQ(m.s.PickY(1), 20);
    EXPECT_EQ(m.s.PickX(2), 0);
    EXPECT_EQ(m.s.PickY(2), 0);
    m.placeAt(100, 200, Answer::Yes);
    EXPECT_EQ(m.row(4), (Row{875, 1900, 85, 0, 7284}));  // a circle keeps its angles
    EXPECT_EQ(m.row(5), (Row{750, 1900, 50, 1571, 4145}));
}

TEST(SymbolPlace, ThreeQuarterTurnMovesTheArcsByTheRoundedWholeAngle) {
    // 270 degrees are 4712 thousandths of a radian, one less than three steps of 1571.
    Placing m;
    m.load("270");
    m.placeAt(100, 200, Answer::Yes);
    ASSERT_EQ(m.count(), 6);
    EXPECT_EQ(m.row(4)[3], 0);
    EXPECT_EQ(m.row(4)[4], 7284);
    EXPECT_EQ(m.row(5)[3], 4712);
    EXPECT_EQ(m.row(5)[4], 7285);
}

TEST(SymbolPlace, NothingWithoutConfirmationOrSymbol) {
    Placing m;
    m.load("0");
    // While the question is asked the symbol is there to be seen; a no takes it out again.
    int storedWhileAsked = -1;
    size_t drawnBefore = 0, drawnWhileAsked = 0;
    m.t.fakes.messages.onShow = [&](const vb::MessageRequest&) {
        storedWhileAsked = m.count();
        drawnWhileAsked = m.t.canvas.calls.size();
    };
    drawnBefore = m.t.canvas.calls.size();
    m.placeAt(100, 200, Answer::No);
    EXPECT_EQ(storedWhileAsked, 6);
    EXPECT_GT(drawnWhileAsked, drawnBefore);
    EXPECT_EQ(m.count(), 0);
    m.t.fakes.messages.onShow = nullptr;
    m.tools.kigo.symbolCaption = "07";  // no rows
    m.load("0");
    EXPECT_EQ(m.s.PickX(2), 0);
    m.placeAt(100, 200, Answer::Yes);
    m.tools.kigo.symbolCaption.clear();
    m.placeAt(100, 200, Answer::Yes);
    m.tools.kigo.standardSymbols = false;  // the flat library is missing
    m.tools.kigo.symbolCaption = "01TEST";
    m.placeAt(100, 200, Answer::Yes);
    EXPECT_EQ(m.count(), 0);
    EXPECT_EQ(m.t.fakes.messages.shown.size(), 1u);  // only the first question
}
