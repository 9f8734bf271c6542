// Start-up bounds, the emptying of the plan tables and the code tables.
#include <gtest/gtest.h>

#include "core/app_state.h"
#include "core/codes.h"

using namespace brak;

TEST(AppState, StartUpTablesAndDefaults) {
    AppState s;
    setupStartupTables(s, "/prog/");
    EXPECT_EQ(s.EditMode, 99);
    // Start-up sizes the third index to 3010, 4510 and 1010, ten above what emptyPlanTables sets
    // in the next test, so the two routines can't stand in for each other.
    EXPECT_EQ(s.PlanElem.UBound(3), 3010);
    EXPECT_EQ(s.KigoElem.UBound(3), 4510);
    EXPECT_EQ(s.RoomElem.UBound(3), 1010);
    // Slots here count from 0, unlike the tables filled from 1, which is why CgPanelNext starts at
    // 0 and the other counters at 1.
    EXPECT_EQ(s.CgPanel.LBound(3), 0);
    EXPECT_EQ(s.CgPanel.UBound(3), 3000);
    for (int f = 1; f <= 5; ++f) {
        EXPECT_EQ(s.PlanElemNext(1, f), 1);
        EXPECT_EQ(s.KigoElemNext(1, f), 1);
        EXPECT_EQ(s.RoomElemNext(f), 1);
        EXPECT_EQ(s.CgPanelNext(f), 0);
    }
    // The array counts from 0 and PlanSetting from 1, hence the i - 1 below; the streamed i names
    // the setting that failed.
    const int defaults[15] = {500, 3000, 6000, 9000, 12000, 15000, 1, 105, 3, 1820, 0, 0, 0, 0, 0};
    for (int i = 1; i <= 15; ++i) EXPECT_EQ(s.PlanSetting(i), defaults[i - 1]) << i;
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(s.YaneCount(1, 1, k), 1);
    EXPECT_EQ(s.CgWallBmp, "/prog/CG部品/外壁/壁08-1.bmp");
    EXPECT_EQ(s.CgGateBmp, "/prog/CG部品/透明用/門扉.bmp");
    EXPECT_THROW(s.PlanElem(1, 6, 1), vb::VbError);
}

TEST(AppState, EmptyPlanTablesGivesTheEditorBounds) {
    AppState s;
    setupStartupTables(s, "/prog/");
    // An elevation generation leaves tiny plan tables behind.
    s.PlanElem.ReDim({{1, 9}, {1, 5}, {1, 10}});
    // A stale counter of 7 must return to 1 along with the tables, or new elements would be stored
    // after a gap of empty slots.
    s.PlanElemNext(1, 2) = 7;
    s.PlanSetting(9) = 2;
    emptyPlanTables(s);
    EXPECT_EQ(s.PlanElem.UBound(3), 3000);
    EXPECT_EQ(s.KigoElem.UBound(3), 4500);
    EXPECT_EQ(s.RoomElem.UBound(3), 1000);
    EXPECT_EQ(s.PlanElemNext(1, 2), 1);
    EXPECT_EQ(s.YaneCount.LBound(1), 0);
    EXPECT_EQ(s.DrawElemNext(4), 1);
    // Entry 0 stays at 0 while entry 4 starts at 1, so not every counter is set to 1.
    EXPECT_EQ(s.DrawElemNext(0), 0);
    EXPECT_EQ(s.PlanSetting(9), 2);  // settings are kept
}

TEST(Codes, RoomKindsPaletteAndPaper) {
    EXPECT_EQ(roomKind(7)->fill, (Rgb{204, 153, 51}));
    // Kinds 7 and 13 share one fill, so a colour alone can't be traced back to its room kind.
    EXPECT_EQ(roomKind(13)->fill, (Rgb{204, 153, 51}));
    EXPECT_EQ(roomKind(10)->name, "ＷＣ");
    EXPECT_EQ(roomKind(22)->name, "その他");
    EXPECT_FALSE(roomKind(0));
    EXPECT_FALSE(roomKind(-3));
    EXPECT_FALSE(roomKind(23));
    EXPECT_EQ(paletteColor(3), (Rgb{0, 128, 128}));
    EXPECT_EQ(paletteColor(15), (Rgb{255, 255, 255}));
    EXPECT_EQ(normalizedPaperCode(0), 4);
    EXPECT_DOUBLE_EQ(paperSheetScale(0), 1.4157);
    EXPECT_DOUBLE_EQ(paperSheetScale(2), 0.707);
    EXPECT_EQ(roofLineKindName(1), "鼻隠し");
    EXPECT_EQ(structKindName(4), "ＲＣ");
    EXPECT_EQ(planElemKind(303), 3);
    EXPECT_TRUE(isBayWindowVariant(303));
    // The sum comes to 1403, which is no bay window variant although 303 is.
    EXPECT_FALSE(isBayWindowVariant(1303 - 1000 + 1000 + 100));
}
