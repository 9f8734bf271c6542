// 平面詳細図作成 on the stored test house: each floor against its golden element list (with the
// picture detailrender makes of it), the drafting elements taken in on Yes, the previews, the
// work files gone afterwards, the open set left as it was, and a stored plan reopened.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include "core/recording_canvas.h"
#include "detail/detail_creation.h"
#include "project/drawing_load.h"
#include "project/drawing_save.h"
#include "support/symbol_library_builder.h"
#include "support/test_app.h"

using namespace brak;
namespace fs = std::filesystem;

namespace {

struct Windows : DetailCreationWindows {
    std::array<RecordingCanvas, 5> boxes;
    int opened = 0, closed = 0, editors = 0;
    hs::Previews openPreviewWindow() override {
        ++opened;
        return {&boxes[0], &boxes[1], &boxes[2], &boxes[3], &boxes[4]};
    }
    void closePreviewWindow() override { ++closed; }
    void openDetailEditor() override { ++editors; }
};

struct House {
    testing_support::Folder data, program;
    testing_support::TestApp t{program.path};
    AppState& s = t.s();
    Windows windows;

    House() {
        for (const auto& f : fs::directory_iterator(SUITE_TEST_DATA "/detail"))
            fs::copy_file(f.path(), data.path + f.path().filename().string());
        s.EnvSetting(1) = data.path;
        s.FileName = "DETAIL";
    }
    void create(bool symbols) {
        t.fakes.messages.answers = {symbols ? vb::Answer::Yes : vb::Answer::No};
        s.EditMode = kModeDetail;
        HSMenu(t.app, windows);
    }
    std::string floorText(int floor) const {
        std::string text;
        for (int e = 1; e < s.DrawElemNext(floor); ++e)
            for (int f = 1; f <= 5; ++f)
                text += std::to_string(int(s.DrawElem(floor, f, e))) + (f == 5 ? "\n" : " ");
        return text;
    }
};

std::string goldenText(int floor) {
    std::ifstream in(SUITE_TEST_DATA "/golden/detail/DETAIL/floor" + std::to_string(floor) +
                     ".txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DetailHouse, EveryFloorMatchesItsGoldenList) {
    House h;
    h.create(false);
    ASSERT_EQ(h.windows.editors, 1);
    EXPECT_EQ(h.windows.opened, 1);
    EXPECT_EQ(h.windows.closed, 1);
    EXPECT_EQ(h.s.EditMode, kModeDetail);
    EXPECT_EQ(h.s.ReqCode, kReqEditStored);
    EXPECT_EQ(h.s.EnvSetting(2), "DETAIL");
    EXPECT_EQ(h.floorText(1), goldenText(1));
    EXPECT_EQ(h.floorText(2), goldenText(2));
    // The saver keeps three floors; the third is empty.
    EXPECT_EQ(h.s.DrawElemNext(3), 1);
    // The questions: the symbol import only (no stored plan to keep).
    ASSERT_EQ(h.t.fakes.messages.shown.size(), 1u);
    EXPECT_EQ(h.t.fakes.messages.shown[0].text, "記号取り込みしますか？");
    EXPECT_EQ(h.t.fakes.messages.shown[0].title, "平面詳細図新規作成");
    // No work file is left in the program folder.
    for (const char* name : {"DMH.KIG", "DMH.HXS", "DMH.DMD"})
        EXPECT_FALSE(fs::exists(h.program.path + name)) << name;
}

TEST(DetailHouse, PreviewsDrawOnlyTheFloorsOfTheSet) {
    House h;
    h.create(false);
    EXPECT_GT(h.windows.boxes[0].calls.size(), 500u);
    EXPECT_GT(h.windows.boxes[1].calls.size(), 300u);
    for (int b = 2; b < 5; ++b) EXPECT_TRUE(h.windows.boxes[size_t(b)].calls.empty()) << b;
}

TEST(DetailHouse, YesTakesTheDraftingElementsInAfterTheDerivedOnes) {
    House h;
    h.create(true);
    const std::string all = h.floorText(1);
    // The copied drafting elements follow the derived ones, lines in order and a circle's
    // radius of 20 taken as 10.
    const std::string copied =
        "1200 5520 2400 5520 1\n1200 5640 2400 5640 2\n4320 5280 4800 5520 6\n"
        "5280 5400 10 0 7284\n";
    ASSERT_GT(all.size(), copied.size());
    EXPECT_EQ(all.substr(all.size() - copied.size()), copied);
    // With the drafting elements taken in, the rooms get no tatami, closet or void marks:
    // floor 1 loses its 和室's five mats and its closet's cross, floor 2 six mats and two crosses
    // (the mats' lines, each edge they share with another line counted once, none where a
    // wall's face runs along their edge).
    const std::string g1 = goldenText(1), g2 = goldenText(2);
    const int golden1 = int(std::count(g1.begin(), g1.end(), '\n'));
    const int golden2 = int(std::count(g2.begin(), g2.end(), '\n'));
    EXPECT_EQ(h.s.DrawElemNext(1) - 1, golden1 - 20 - 2 + 4);
    EXPECT_EQ(h.s.DrawElemNext(2) - 1, golden2 - 25 - 4);
}

TEST(DetailHouse, TheOpenSetIsLeftAsItWas) {
    House h;
    h.s.ReqCode = kReqPlanSet;
    ASSERT_TRUE(ZumenRead(h.t.app));
    const AppState before = h.s;
    h.create(false);
    for (int floor = 1; floor <= 2; ++floor) {
        ASSERT_EQ(h.s.PlanElemNext(1, floor), before.PlanElemNext(1, floor));
        for (int e = 1; e < before.PlanElemNext(1, floor); ++e)
            for (int f = 1; f <= 9; ++f)
                ASSERT_EQ(h.s.PlanElem(f, floor, e), before.PlanElem(f, floor, e))
                    << floor << " " << e << " " << f;
        ASSERT_EQ(h.s.KigoElemNext(1, floor), before.KigoElemNext(1, floor));
        ASSERT_EQ(h.s.RoomElemNext(floor), before.RoomElemNext(floor));
    }
}

TEST(DetailHouse, AFullFloorStopsAtFiveThousandElements) {
    House h;
    // Enough Japanese rooms on floor 1 to pass the cap with their mats (28 lines each).
    h.s.ReqCode = kReqPlanSet;
    ASSERT_TRUE(ZumenRead(h.t.app));
    AppState work = h.s;
    ASSERT_EQ(HsNewInit(h.t.app, work), CreationEnd::Done);
    for (int r = work.RoomElemNext(1), k = 0; k < 170; ++r, ++k) {
        const int x = 960 + (k % 10) * 1440, y = 6000 + (k / 10) * 1440;
        const int v[8] = {x, y, x + 1440, y + 1440, 2, 0, 0, 0};
        for (int f = 1; f <= 8; ++f) work.RoomElem(f, 1, r) = v[f - 1];
        work.RoomElemNext(1) = r + 1;
    }
    h.t.fakes.messages.answers = {vb::Answer::No};
    ASSERT_EQ(HSNewMake(h.t.app, work, {}), CreationEnd::Done);
    EXPECT_EQ(work.DrawElemNext(1), 5001);
    ASSERT_EQ(HSNewLoad(h.t.app, work, {}), CreationEnd::Done);
    EXPECT_EQ(work.DrawElemNext(1), 5001);
}

TEST(DetailHouse, AStoredPlanIsReopenedWhenNotCreatedAnew) {
    House h;
    h.create(false);
    const std::string stored = h.floorText(1);
    // The detailed plan in memory is saved, then the command asks whether to create anew.
    h.s.ReqCode = kReqSaveDetail;
    ASSERT_TRUE(ZumenSave(h.t.app));
    h.windows.opened = h.windows.editors = 0;
    h.s.DrawElemNext(1) = 1;
    h.t.fakes.messages.shown.clear();
    h.t.fakes.messages.answers = {vb::Answer::No};
    h.s.EditMode = kModeDetail;
    HSMenu(h.t.app, h.windows);
    EXPECT_EQ(h.windows.editors, 1);
    EXPECT_EQ(h.windows.opened, 0);
    ASSERT_EQ(h.t.fakes.messages.shown.size(), 1u);
    EXPECT_EQ(h.t.fakes.messages.shown[0].text, "新規作成しますか？");
    EXPECT_EQ(h.floorText(1), stored);
}

}  // namespace
