// Loading, turning and placing a registered plan symbol.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "plan/symbol_placement.h"
#include "support/symbol_library_builder.h"
#include "support/test_app.h"

using namespace brak;
namespace fs = std::filesystem;

namespace {

// A plan symbol library with symbol 1 given as rows of six values.
struct Library {
    testing_support::Folder folder;
    std::string dir = folder.path;
    explicit Library(const std::vector<std::array<int, 6>>& rows) {
        testing_support::LibraryBuilder lib(5);
        for (size_t r = 0; r < rows.size(); ++r) lib.planRow(1, static_cast<int>(r) + 1, rows[r]);
        lib.write(dir + "MUHDAT.vtn");
    }
    SymbolLibraryFile open() const { return SymbolLibraryFile::open(dir, SymbolLibrary::Plan); }
};

std::array<int, 5> planAt(const AppState& s, int i) {
    return {s.PlanElem(1, 1, i), s.PlanElem(2, 1, i), s.PlanElem(3, 1, i), s.PlanElem(4, 1, i),
            s.PlanElem(5, 1, i)};
}

}  // namespace

TEST(SymbolPlacement, QuarterTurnBoxAnchorAndWoodenCornerColumns) {
    Library lib({{0, 0, 1000, 500, 1, 0}, {100, 0, 900, 0, 1, 0}});
    testing_support::TestApp t;
    vb::Steps steps(t.app.reporter());
    emptyPlanTables(t.s());
    auto sym = loadPlanSymbol(lib.open(), "01壁", "90");
    ASSERT_TRUE(sym);
    EXPECT_EQ(sym->size.dx, 50);
    EXPECT_EQ(sym->size.dy, 100);
    setPlacementBox(t.s(), *sym);
    EXPECT_EQ(t.s().PickX(1), 50);
    EXPECT_EQ(t.s().PickY(1), 100);
    EXPECT_EQ(t.s().PickX(2), 0);
    t.s().CursorX = 300;
    t.s().CursorY = 200;
    int x, y;
    placementAnchor(t.s(), *sym, x, y);
    EXPECT_EQ(x, 2500);
    EXPECT_EQ(y, 1000);
    auto placed = placePlanSymbol(t.s(), *sym, x, y, steps);
    ASSERT_EQ(placed.size(), 3u);  // the wall and its two corner columns (wooden house)
    EXPECT_EQ(planAt(t.s(), 1), (std::array<int, 5>{2500, 1100, 2500, 1900, 1}));
    EXPECT_EQ(planAt(t.s(), 2), (std::array<int, 5>{2500, 1100, 0, 0, 3}));
    EXPECT_EQ(planAt(t.s(), 3), (std::array<int, 5>{2500, 1900, 0, 0, 3}));
    EXPECT_EQ(t.s().PlanElem(9, 1, 1), 1);
    EXPECT_EQ(t.s().PlanElem(9, 1, 2), 0);
    EXPECT_EQ(t.s().DwgParam(1, 15), 1);
}

TEST(SymbolPlacement, HalfTurnFlipsDoorDigitsAndKeepsSlidingDoorOrder) {
    Library lib({{0, 0, 1000, 500, 1, 0},
                 {100, 0, 900, 0, 4, 11000},
                 {100, 0, 900, 0, 4, 21000},
                 {100, 100, 900, 100, 2, 2000},
                 {200, 200, 77, 88, 3, 0},
                 {0, 0, 100, 0, 19, 0}});
    testing_support::TestApp t;
    vb::Steps steps(t.app.reporter());
    emptyPlanTables(t.s());
    t.s().PlanSetting(7) = 3;  // steel: no corner columns
    auto sym = loadPlanSymbol(lib.open(), "01", "180");
    ASSERT_TRUE(sym);
    auto placed = placePlanSymbol(t.s(), *sym, 0, 0, steps);
    ASSERT_EQ(placed.size(), 5u);
    EXPECT_EQ(t.s().PlanElem(6, 1, 1), 0);
    EXPECT_EQ(t.s().PlanElem(6, 1, 2), 20000);
    EXPECT_EQ(planAt(t.s(), 3), (std::array<int, 5>{900, 400, 100, 400, 2}));  // turned order kept
    EXPECT_EQ(planAt(t.s(), 4), (std::array<int, 5>{800, 300, 0, 0, 3}));
    EXPECT_TRUE(placed[4].drafting);
    EXPECT_EQ(t.s().KigoElem(5, 1, 1), 1);
    EXPECT_EQ(t.s().PlanElem(9, 1, 1), 1);
    EXPECT_EQ(t.s().PlanElem(9, 1, 2), 999);
}

TEST(SymbolPlacement, CaptionsEmptySymbolsAndFullTables) {
    Library lib({{0, 0, 100, 100, 1, 0}, {0, 0, 100, 0, 1, 0}, {0, 0, 0, 100, 19, 0}});
    auto file = lib.open();
    EXPECT_FALSE(loadPlanSymbol(file, "", "0"));
    EXPECT_FALSE(loadPlanSymbol(file, "ab", "0"));
    EXPECT_EQ(loadPlanSymbol(file, "02", "0")->rows.taken(), 0);  // past the end: no rows
    EXPECT_EQ(symbolAngleOfCaption("300"), 0);
    EXPECT_EQ(symbolAngleOfCaption("-90"), 0);
    EXPECT_EQ(symbolAngleOfCaption("270"), 270);
    // The caption's number is rounded before its range is checked.
    EXPECT_EQ(symbolAngleOfCaption("270.4"), 270);
    EXPECT_EQ(symbolAngleOfCaption("270.6"), 0);
    EXPECT_EQ(symbolAngleOfCaption("-0.4"), 0);

    testing_support::TestApp t;
    vb::Steps steps(t.app.reporter());
    emptyPlanTables(t.s());
    auto sym = loadPlanSymbol(file, "01", "0");
    t.s().PlanElemNext(1, 1) = 2999;  // the wall fits, its second corner column does not
    auto placed = placePlanSymbol(t.s(), *sym, 0, 0, steps);
    EXPECT_EQ(t.s().PlanElemNext(1, 1), 3001);
    EXPECT_EQ(placed.size(), 3u);
    t.s().KigoElemNext(1, 1) = 4501;
    t.s().PlanElemNext(1, 1) = 3000;
    EXPECT_TRUE(placePlanSymbol(t.s(), *sym, 0, 0, steps).empty());
}
