// The test for unsaved changes: any one value changed in a table the save writes counts;
// putting it back counts as no change.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/drawing_changes.h"

using namespace brak;

// Fills a plan state with known values, notes it as stored, then runs a table of edits against it.
// Each edit must make drawingChanged report a change, and its undo must bring planPrint back to
// the value of the untouched state. The edited states are copied after notePlanStored, so each
// starts from a state that counts as unchanged. A separate pair of states checks that the print
// keeps neighbouring strings apart.
TEST(DrawingChanges, AnyValueOfTheSetCountsAndPuttingItBackDoesNot) {
    AppState s;
    setupStartupTables(s, "/p/");
    emptyPlanTables(s);
    s.EditMode = kModePlan;
    // Every cell gets its own value, i * 10 + f, so the undo steps below can write plain numbers:
    // f = 3, i = 17 holds 173, and f = 1, i = 1 holds 11. Changing this formula means changing
    // those numbers too.
    for (int i = 1; i <= 40; ++i)
        for (int f = 1; f <= 9; ++f) s.PlanElem(f, 2, i) = i * 10 + f;
    s.CgPanelFile(1, 1) = "CG部品/外壁/壁08-1.bmp";
    notePlanStored(s);
    ASSERT_FALSE(drawingChanged(s));
    struct Edit {
        std::string what;
        std::function<void(AppState&)> change, back;
    };
    // Some edits go to the cells at UBound, so a print that stops before a table's end fails here.
    const std::vector<Edit> edits = {
        {"a plan value", [](AppState& a) { a.PlanElem(3, 2, 17) = 999; },
         [](AppState& a) { a.PlanElem(3, 2, 17) = 173; }},
        {"the last plan value of the table",
         [](AppState& a) { a.PlanElem(9, a.PlanElem.UBound(2), a.PlanElem.UBound(3)) = 1; },
         [](AppState& a) { a.PlanElem(9, a.PlanElem.UBound(2), a.PlanElem.UBound(3)) = 0; }},
        {"a sign", [](AppState& a) { a.PlanElem(1, 2, 1) = -11; },
         [](AppState& a) { a.PlanElem(1, 2, 1) = 11; }},
        {"a panel's size", [](AppState& a) { a.CgPanel(4, 3, 2999) = 0.5f; },
         [](AppState& a) { a.CgPanel(4, 3, 2999) = 0; }},
        {"a panel's picture", [](AppState& a) { a.CgPanelFile(1, 1) += "x"; },
         [](AppState& a) { a.CgPanelFile(1, 1).pop_back(); }},
        {"the last panel's picture",
         [](AppState& a) { a.CgPanelFile(5, a.CgPanelFile.UBound(2)) = "x"; },
         [](AppState& a) { a.CgPanelFile(5, a.CgPanelFile.UBound(2)).clear(); }},
        {"a letter of a picture's path longer than a page",
         [](AppState& a) { a.CgPanelFile(2, 7) = std::string(20000, 'a') + "b"; },
         [](AppState& a) { a.CgPanelFile(2, 7).clear(); }},
        {"a floor's next entry",
         [](AppState& a) { a.PlanElemNext(1, 2) = a.PlanElemNext(1, 2) + 1; },
         [](AppState& a) { a.PlanElemNext(1, 2) = a.PlanElemNext(1, 2) - 1; }},
        {"a setting", [](AppState& a) { a.PlanSetting(8) = a.PlanSetting(8) + 7; },
         [](AppState& a) { a.PlanSetting(8) = a.PlanSetting(8) - 7; }},
        {"the module", [](AppState& a) { a.ModuleMm = a.ModuleMm + 90; },
         [](AppState& a) { a.ModuleMm = a.ModuleMm - 90; }},
    };
    // A letter moved from one picture's path to the next changes the print too.
    AppState moved = s;
    // Joined, both pairs of paths spell the same text: "1.bm" + "p" and "1.b" + "mp" both give
    // "1.bmp". The prints can differ only if the end of each string counts.
    moved.CgPanelFile(1, 1) = "CG部品/外壁/壁08-1.bm";
    moved.CgPanelFile(1, 2) = "p";
    AppState movedOn = s;
    movedOn.CgPanelFile(1, 1) = "CG部品/外壁/壁08-1.b";
    movedOn.CgPanelFile(1, 2) = "mp";
    EXPECT_NE(planPrint(moved), planPrint(movedOn));
    for (const Edit& e : edits) {
        // A fresh copy for each edit keeps an undo that fails from spoiling the edits after it.
        AppState a = s;
        e.change(a);
        EXPECT_TRUE(drawingChanged(a)) << e.what;
        e.back(a);
        EXPECT_EQ(planPrint(a), planPrint(s)) << e.what << " put back";
    }
}
