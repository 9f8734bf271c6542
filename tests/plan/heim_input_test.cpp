// The plan editor's click processor along its test cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include "plan/heim_input.h"
#include "render/views.h"
#include "support/click_editor.h"

using namespace brak;
using vb::Answer;

namespace {

struct Editor : testing_support::ClickEditor<HeimPalette, HeimInput, 1, -1> {
    Editor() {
        emptyPlanTables(s);
        s.EditMode = 0;
    }
    std::array<int, 7> elem(int i) const {
        std::array<int, 7> a{};
        for (int k = 1; k <= 7; ++k) a[static_cast<size_t>(k - 1)] = s.PlanElem(k, 1, i);
        return a;
    }
    int count() const { return s.PlanElemNext(1, 1) - 1; }
};

using A7 = std::array<int, 7>;

}  // namespace

TEST(HeimInput, WallsAreStoredWithTheirEndsInOrder) {
    Editor e;
    e.two(3, 300, 200, 100, 200);
    e.two(3, 400, 300, 400, 100);
    e.two(3, 200, 100, 100, 300);
    e.two(9, 300, 500, 100, 500);  // 補正外壁 keeps the pick order
    e.two(6, 300, 600, 100, 600);
    EXPECT_EQ(e.elem(1), (A7{1000, 2000, 3000, 2000, 1, 0, 0}));
    EXPECT_EQ(e.elem(2), (A7{4000, 1000, 4000, 3000, 1, 0, 0}));
    EXPECT_EQ(e.elem(3), (A7{1000, 3000, 2000, 1000, 1, 0, 0}));
    EXPECT_EQ(e.elem(4), (A7{3000, 5000, 1000, 5000, 308, 0, 0}));
    EXPECT_EQ(e.elem(5), (A7{1000, 6000, 3000, 6000, 8, 0, 0}));
    EXPECT_EQ(e.s.PickPhase, 0);
    EXPECT_EQ(e.s.DwgParam(1, 15), 1);
    EXPECT_FALSE(e.t.canvas.calls.empty());  // each stored element is drawn
}

TEST(HeimInput, DuplicatesAndCornerColumns) {
    Editor e;
    e.two(3, 100, 200, 300, 200);
    e.two(3, 100, 200, 300, 200);
    EXPECT_EQ(e.count(), 1);
    EXPECT_EQ(e.beeps(), 1);
    e.two(8, 100, 200, 300, 200);  // 出窓壁 on the same ends is a duplicate too
    EXPECT_EQ(e.count(), 1);
    EXPECT_EQ(e.beeps(), 2);
    e.two(4, 300, 200, 300, 400);  // columns at both ends
    EXPECT_EQ(e.count(), 4);
    EXPECT_EQ(e.elem(3), (A7{3000, 2000, 0, 0, 3, 0, 0}));
    EXPECT_EQ(e.elem(4), (A7{3000, 4000, 0, 0, 3, 0, 0}));
    e.two(4, 300, 400, 300, 200);  // the same again: the wall is a duplicate, the columns silent
    EXPECT_EQ(e.beeps(), 3);
    e.two(5, 500, 600, 400, 600);  // 柱＋壁 right to left: the column at the first click
    EXPECT_EQ(e.elem(5), (A7{4000, 6000, 5000, 6000, 1, 0, 0}));
    EXPECT_EQ(e.elem(6), (A7{5000, 6000, 0, 0, 3, 0, 0}));
}

TEST(HeimInput, FullFloorShowsTheCapacityMessage) {
    Editor e;
    e.s.PlanElemNext(1, 1) = 3000;  // 2999 in use
    e.two(4, 100, 200, 300, 200);
    EXPECT_EQ(e.s.PlanElemNext(1, 1), 3001);  // the wall went in, then the first column failed
    ASSERT_EQ(e.t.fakes.messages.shown.size(), 1u);
    EXPECT_EQ(e.t.fakes.messages.shown[0].text, "データの容量に達しました｡保存して終って下さい｡");
    EXPECT_EQ(e.t.fakes.messages.shown[0].title, "平面図入力エラー");
    EXPECT_EQ(e.beeps(), 0) << "the capacity box comes without a beep";
    e.two(3, 100, 300, 300, 300);
    EXPECT_EQ(e.s.PlanElemNext(1, 1), 3001);
    EXPECT_EQ(e.t.fakes.messages.shown.size(), 2u);
}

TEST(HeimInput, ColumnsSlidingDoorsAndFittings) {
    Editor e;
    e.palette.sizeText[0] = "120";
    e.palette.sizeText[1] = "300";
    e.point(16, 100, 100, kPickPlacementBox);  // □型柱: 横 then 縦
    EXPECT_EQ(e.elem(1), (A7{1000, 1000, 0, 0, 14, 300, 120}));
    e.point(12, 200, 100, kPickPlacementBox);
    EXPECT_EQ(e.elem(2), (A7{2000, 1000, 2000, 1000, 9, 0, 0}));
    for (const char* bad : {"", "0", "9", "1000"}) {
        e.palette.sizeText[0] = bad;
        e.point(17, 300, 100, kPickPlacementBox);
    }
    EXPECT_EQ(e.count(), 2);
    EXPECT_EQ(e.beeps(), 0);  // a bad size stores nothing and says nothing
    e.two(22, 300, 200, 100, 200);
    EXPECT_EQ(e.elem(3), (A7{3000, 2000, 1000, 2000, 2, 3000, 0}));
    e.two(27, 100, 300, 300, 300);
    EXPECT_EQ(e.elem(4), (A7{1000, 3000, 3000, 3000, 302, 4000, 0}));
    e.three(30, 300, 400, 100, 400, 200, 390);  // door right to left, third pick above
    EXPECT_EQ(e.elem(5), (A7{1000, 4000, 3000, 4000, 4, 10000, 0}));
    e.three(37, 300, 500, 100, 500, 200, 510);  // 出窓両開ﾄﾞｱ
    EXPECT_EQ(e.elem(6), (A7{1000, 5000, 3000, 5000, 304, 21000, 0}));
    e.two(33, 300, 600, 100, 600);
    EXPECT_EQ(e.elem(7), (A7{1000, 6000, 3000, 6000, 7, 0, 0}));
}

TEST(HeimInput, GuideLinesAreDrawnNotStored) {
    Editor e;
    e.s.PickX(2) = 12;  // the rubber band's radius
    e.two(2, 100, 100, 112, 100, kPickCircle);
    EXPECT_EQ(e.count(), 0);
    EXPECT_EQ(e.t.canvas.calls.back(), "circle 100 100 12 #808000");
    EXPECT_EQ(e.s.PickX(2), 0);
    e.two(1, 100, 100, 50, 50);
    EXPECT_EQ(e.t.canvas.calls.back(), "line 50 50 100 100 #808000 dot");
}

TEST(HeimInput, InnerShojiPairsTheDoor) {
    for (bool yes : {true, false}) {
        Editor e;
        e.two(21, 400, 100, 400, 300);
        e.t.fakes.messages.answers = {yes ? Answer::Yes : Answer::No};
        e.point(24, 400, 200);
        ASSERT_EQ(e.count(), 2);
        EXPECT_EQ(e.t.fakes.messages.shown.back().text, "◎取付け方向は左側ですか？");
        EXPECT_EQ(e.elem(2)[0], yes ? 3960 : 4040);
        EXPECT_EQ(e.elem(2)[5], yes ? 22000 : 12000);
        EXPECT_EQ(e.elem(1)[5], yes ? 12000 : 22000);
    }
    Editor miss;
    miss.two(21, 400, 100, 400, 300);
    miss.point(24, 500, 200);
    EXPECT_EQ(miss.count(), 1);
    EXPECT_TRUE(miss.t.fakes.messages.shown.empty());
}

// Walls drawn from corner to corner with the openings laid on them: the table keeps what was
// entered, the floor is drawn anew so the wall shows stopping at the opening, and clicks on the
// openings behave as they do on walls entered in pieces. Each case's table after the click is
// the table `expected` enters; the click changes neither the change flag nor, but for a delete
// beep, anything else.
TEST(HeimInput, AWallDrawnOnUnderItsOpeningsIsStoredAsEntered) {
    auto wall = [](Editor& e, float x1, float x2) { e.two(3, x1, 96, x2, 96); };
    auto window = [](Editor& e, float x1, float x2) { e.two(21, x1, 96, x2, 96); };
    auto door = [](Editor& e, float x1, float x2) { e.three(30, x1, 96, x2, 96, x1, 144); };
    auto fix = [](Editor& e, float x1, float x2) { e.two(32, x1, 96, x2, 96); };
    auto erase = [](Editor& e, float x) { e.point(40, x, 96); };
    struct Case {
        const char* name;
        std::function<void(Editor&)> entered, click, expected;
    };
    const Case cases[] = {
        {"the same wall again over its window: a beep, nothing stored",
         [&](Editor& e) { wall(e, 96, 480), window(e, 144, 240); },
         [&](Editor& e) { wall(e, 96, 480); },
         [&](Editor& e) { wall(e, 96, 480), window(e, 144, 240); }},
        {"one-point delete of a sliding door over the whole wall",
         [&](Editor& e) { wall(e, 96, 192), window(e, 96, 192); },
         [&](Editor& e) { erase(e, 144); }, [&](Editor& e) { wall(e, 96, 192); }},
        {"one-point delete of one of two openings that fill the wall",
         [&](Editor& e) { wall(e, 96, 288), door(e, 96, 192), fix(e, 192, 288); },
         [&](Editor& e) { erase(e, 144); }, [&](Editor& e) { wall(e, 96, 288), fix(e, 192, 288); }},
        {"one-point delete of a door hanging past the wall's end",
         [&](Editor& e) { wall(e, 96, 480), door(e, 432, 528); }, [&](Editor& e) { erase(e, 456); },
         [&](Editor& e) { wall(e, 96, 480); }},
        {"one-point delete of a door between two wall pieces: the gap stays",
         [&](Editor& e) { wall(e, 96, 120), door(e, 120, 168), wall(e, 168, 192); },
         [&](Editor& e) { erase(e, 144); },
         [&](Editor& e) { wall(e, 96, 120), wall(e, 168, 192); }},
    };
    auto live = [](const Editor& e) {
        std::vector<std::array<int, 9>> rows;
        for (int i = 1; i <= e.count(); ++i) {
            if (e.s.PlanElem(5, 1, i) == 0) continue;
            std::array<int, 9> r{};
            for (int k = 1; k <= 9; ++k) r[size_t(k - 1)] = e.s.PlanElem(k, 1, i);
            rows.push_back(r);
        }
        return rows;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor e, want;
        c.entered(e);
        c.expected(want);
        e.s.DwgParam(1, 15) = 0;
        const int beeps = e.beeps();
        c.click(e);
        EXPECT_EQ(live(e), live(want));
        EXPECT_EQ(e.beeps(), beeps + 1);
        EXPECT_EQ(e.s.DwgParam(1, 15), 0);
    }
}

// An opening laid on a wall draws the floor anew, so the wall shows stopping at it, and the
// wall keeps its entry; deleting the opening draws the floor anew with the wall whole. A click
// on the wall beside the opening deletes the wall, and a range delete takes both.
TEST(HeimInput, OpeningsOnAWallRedrawTheFloorAndTheWallStaysWhole) {
    Editor e;
    auto redrawn = [&] {
        const auto& c = e.t.canvas.calls;
        return std::find(c.begin(), c.end(), "cls") != c.end();
    };
    e.two(3, 96, 96, 480, 96);
    e.t.canvas.clear();
    e.two(21, 144, 96, 240, 96);  // ２枚戸
    EXPECT_TRUE(redrawn());
    EXPECT_EQ(e.elem(1), (A7{960, 960, 4800, 960, 1, 0, 0}));
    e.t.canvas.clear();
    e.point(40, 192, 96);
    EXPECT_TRUE(redrawn());
    EXPECT_EQ(e.s.PlanElem(5, 1, 1), 1);
    EXPECT_EQ(e.s.PlanElem(5, 1, 2), 0);
    e.two(21, 144, 96, 240, 96);
    e.point(40, 384, 96);  // the wall beside it
    EXPECT_EQ(e.s.PlanElem(5, 1, 1), 0);
    EXPECT_EQ(e.s.PlanElem(5, 1, 3), 2);
    e.two(21, 144, 192, 240, 192);
    e.t.canvas.clear();
    e.two(3, 96, 192, 480, 192);  // a wall drawn through the window already laid
    EXPECT_TRUE(redrawn());
    e.two(41, 48, 144, 528, 240, kPickRect);
    EXPECT_EQ(e.s.PlanElem(5, 1, 4), 0);
    EXPECT_EQ(e.s.PlanElem(5, 1, 5), 0);
}

TEST(HeimInput, DeleteErasesInWhiteWithABeepEach) {
    Editor e;
    e.two(4, 100, 200, 300, 200);  // a wall with columns at both ends
    e.t.canvas.clear();
    int before = e.beeps();
    e.point(40, 100, 200);
    EXPECT_EQ(e.beeps() - before, 2);  // the wall and its column
    EXPECT_EQ(e.s.PlanElem(5, 1, 1), 0);
    EXPECT_EQ(e.s.PlanElem(5, 1, 2), 0);
    EXPECT_EQ(e.s.PlanElem(5, 1, 3), 3);
    EXPECT_EQ(e.s.PlanElemNext(1, 1), 4);
    for (const auto& call : e.t.canvas.calls) {
        if (call.rfind("line", 0) == 0 || call.rfind("box", 0) == 0) {
            EXPECT_NE(call.find("#ffffff"), std::string::npos) << call;
        }
    }
    e.two(41, 400, 300, 200, 100, kPickRect);  // dragged from the lower right
    EXPECT_EQ(e.s.PlanElem(5, 1, 3), 0);
}

TEST(HeimInput, DeleteWhoseEraseFailsStillDeletes) {
    // A canvas whose erase fails with an index error: the error continues silently with the
    // next step, so the beep and the deletion still happen.
    struct FailingCanvas : RecordingCanvas {
        void setDrawMode(DrawMode) override { vb::throwError(vb::kErrSubscript); }
    };
    Editor e;
    e.two(3, 100, 200, 300, 200);
    FailingCanvas failing;
    e.t.app.canvas = &failing;
    int before = e.beeps();
    e.point(40, 200, 200);
    EXPECT_EQ(e.beeps() - before, 1);
    EXPECT_EQ(e.s.PlanElem(5, 1, 1), 0);
    e.t.app.canvas = &e.t.canvas;
}

TEST(HeimInput, AreaAddsToTheFloorAndWritesTheLabel) {
    Editor e;
    e.s.InputItem = 42;
    e.s.PickStyle = kPickPolyline;
    const float pts[5][2] = {{0, 0}, {96, 0}, {96, 96}, {0, 96}, {0, 0}};
    for (int i = 0; i < 5; ++i) {
        e.s.PickX(i + 1) = pts[i][0];
        e.s.PickY(i + 1) = pts[i][1];
    }
    e.s.PickPhase = 5;
    HeimInput(e.app, e.palette);
    EXPECT_NEAR(e.s.FloorArea(1), 3.3124, 1e-5);
    EXPECT_EQ(e.app.main.Label2_5, " 1階 3.31㎡");
    EXPECT_EQ(e.s.PickPhase, 0);
    EXPECT_EQ(e.s.DwgParam(1, 15), 0);
}

TEST(HeimInput, FloorCopyAsksUntilAValidFloor) {
    Editor e;
    e.s.PlanSetting(9) = 2;
    e.two(3, 100, 200, 300, 200);
    std::vector<std::string> answers = {"1", "3", "2"};
    e.palette.chooseFloor = [&](App& app) {
        app.s.DlgText = answers.front();
        answers.erase(answers.begin());
    };
    e.s.InputItem = kItemFloorCopy;
    HeimInput(e.app, e.palette);
    EXPECT_EQ(e.s.CurFloor, 2);
    EXPECT_EQ(e.s.PlanElemNext(1, 2), 2);
    EXPECT_EQ(e.beeps(), 2);  // the current floor and a floor above the house were refused

    e.palette.chooseFloor = [](App& app) { app.s.DlgText.clear(); };
    HeimInput(e.app, e.palette);  // cancelled: nothing changes
    EXPECT_EQ(e.s.CurFloor, 2);
}

// A copy that does not fit changes nothing and shows the message of the table that is full.
TEST(HeimInput, FloorCopyThatDoesNotFitNamesTheFullTable) {
    struct Case {
        const char* what;
        std::function<void(AppState&)> fill;
        const char* text;
        const char* title;
    } cases[] = {
        {"drafting", [](AppState& s) { s.KigoElemNext(1, 2) = kKigoElemLimit + 1; },
         "データの最大容量に達しました｡保存して終って下さい｡", "確認"},
        {"rooms", [](AppState& s) { s.RoomElemNext(2) = kRoomElemLimit + 1; },
         "データの最大容量に達しましたのて一度保存して終って下さい｡", "室名設定"},
        {"plan", [](AppState& s) { s.PlanElemNext(1, 2) = kPlanElemLimit + 1; },
         "データの容量に達しました｡保存して終って下さい｡", "平面図入力エラー"},
    };
    for (const Case& c : cases) {
        Editor e;
        e.s.PlanSetting(9) = 2;
        e.two(3, 100, 200, 300, 200);
        for (int k = 1; k <= 8; ++k) e.s.KigoElem(k, 1, 1) = k == 5 ? 1 : k;
        e.s.KigoElemNext(1, 1) = 2;
        for (int k = 1; k <= 8; ++k) e.s.RoomElem(k, 1, 1) = k == 5 ? 2 : k;
        e.s.RoomElemNext(1) = 2;
        c.fill(e.s);
        e.palette.chooseFloor = [](App& app) { app.s.DlgText = "2"; };
        e.s.InputItem = kItemFloorCopy;
        HeimInput(e.app, e.palette);
        EXPECT_EQ(e.s.CurFloor, 1) << c.what;
        ASSERT_EQ(e.t.fakes.messages.shown.size(), 1u) << c.what;
        EXPECT_EQ(e.t.fakes.messages.shown[0].text, c.text) << c.what;
        EXPECT_EQ(e.t.fakes.messages.shown[0].title, c.title) << c.what;
        EXPECT_LE(e.s.PlanElemNext(1, 2), kPlanElemLimit + 1) << c.what;
        EXPECT_EQ(e.s.PlanElem(5, 2, kPlanElemLimit), 0) << c.what;
    }
}

// A floor copy appends every live entry with all its fields as they are, a door onto the
// target's wall among them; the target's wall is left as it was.
TEST(HeimInput, FloorCopyKeepsEveryField) {
    Editor e;
    e.s.PlanSetting(9) = 2;
    e.three(30, 144, 96, 240, 96, 144, 144);
    e.s.PlanElem(8, 1, 1) = 1800;
    e.s.PlanElem(9, 1, 1) = 12;
    e.s.CurFloor = 2;
    e.two(3, 96, 96, 480, 96);
    e.s.CurFloor = 1;
    e.palette.chooseFloor = [](App& app) { app.s.DlgText = "2"; };
    e.s.InputItem = kItemFloorCopy;
    HeimInput(e.app, e.palette);
    ASSERT_EQ(e.s.PlanElemNext(1, 2), 3);
    EXPECT_EQ(e.s.PlanElem(1, 2, 1), 960);
    EXPECT_EQ(e.s.PlanElem(3, 2, 1), 4800);
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(e.s.PlanElem(k, 2, 2), e.s.PlanElem(k, 1, 1)) << k;
}

// A canvas whose first figure fails, as a device error would.
struct FailingCanvas : RecordingCanvas {
    int failures = 1;
    void failOnce() {
        if (failures > 0) {
            --failures;
            throw vb::VbError(vb::kErrDeviceIO);
        }
    }
    void line(double x1, double y1, double x2, double y2, Rgb c) override {
        failOnce();
        RecordingCanvas::line(x1, y1, x2, y2, c);
    }
    void lineTo(double x, double y, Rgb c) override {
        failOnce();
        RecordingCanvas::lineTo(x, y, c);
    }
    void box(double x1, double y1, double x2, double y2, Rgb c) override {
        failOnce();
        RecordingCanvas::box(x1, y1, x2, y2, c);
    }
    void filledBox(double x1, double y1, double x2, double y2, Rgb c) override {
        failOnce();
        RecordingCanvas::filledBox(x1, y1, x2, y2, c);
    }
};

// Retrying after an error repeats the statement that failed, not the whole click: the wall
// whose drawing failed is stored once and no duplicate beep follows.
TEST(HeimInput, RetryRepeatsTheFailedStatementOnly) {
    Editor e;
    FailingCanvas failing;
    e.app.canvas = &failing;
    e.t.fakes.messages.answers = {Answer::Retry};
    e.two(3, 100, 200, 300, 200);
    EXPECT_EQ(e.count(), 1);
    ASSERT_EQ(e.t.fakes.messages.shown.size(), 1u);  // the error box, once
    EXPECT_EQ(e.beeps(), 1);                         // its beep, and no duplicate's
    EXPECT_FALSE(failing.calls.empty());             // the retried draw went through
    EXPECT_EQ(e.s.PickPhase, 0);
}

TEST(HeimInput, MissingSymbolLibraryIsReported) {
    Editor e;  // the test program folder has no libraries
    e.palette.symbolCaption = "01浴室";
    e.s.InputItem = kItemSymbolLoad;
    HeimInput(e.app, e.palette);
    ASSERT_EQ(e.t.fakes.messages.shown.size(), 1u);
    EXPECT_EQ(e.t.fakes.messages.shown[0].title, "エラー確認");
    EXPECT_EQ(
        e.t.fakes.messages.shown[0].text.rfind("ファイルまたはプログラムが見つかりません。", 0),
        0u);
}

TEST(HeimInput, ShippedSymbolLoadsAndPlacesAfterConfirmation) {
    Editor e;
    e.s.AppDir = SUITE_RESOURCES_DIR "/";
    e.palette.symbolCaption = "01浴室";
    e.palette.angleCaption = "0";
    e.s.InputItem = kItemSymbolLoad;
    HeimInput(e.app, e.palette);
    EXPECT_EQ(e.s.PickX(2), 96);  // a one-module box to the right of the cursor
    EXPECT_EQ(e.s.PickY(1), 96);
    e.s.InputItem = kItemSymbolPlace;
    e.s.PickStyle = kPickPlacementBox;
    e.s.CursorX = 192;
    e.s.CursorY = 288;
    e.t.fakes.messages.answers = {Answer::No};
    HeimInput(e.app, e.palette);
    EXPECT_EQ(e.count(), 0);
    e.t.fakes.messages.answers = {Answer::Yes};
    HeimInput(e.app, e.palette);
    EXPECT_EQ(e.t.fakes.messages.shown.back().text, "選んだ記号を入れますか？");
    // Four walls with their corner columns (a wooden house) and the sliding door.
    EXPECT_EQ(e.count(), 4 * 3 + 1);
    EXPECT_EQ(e.elem(1), (A7{1920, 1920, 2880, 1920, 1, 0, 0}));
    EXPECT_EQ(e.s.PlanElem(9, 1, 1), 1);
}

// The shipped bathroom's sliding door (2400 to 2880 along its lower wall) placed on a wall
// already drawn through there: the wall keeps its entry, and the floor is drawn anew with the
// wall stopping at the door.
TEST(HeimInput, APlacedSymbolsOpeningOnAWallDrawsTheFloorAnew) {
    Editor e;
    e.s.AppDir = SUITE_RESOURCES_DIR "/";
    e.two(3, 96, 288, 480, 288);
    e.palette.symbolCaption = "01浴室";
    e.palette.angleCaption = "0";
    e.s.InputItem = kItemSymbolLoad;
    HeimInput(e.app, e.palette);
    e.s.InputItem = kItemSymbolPlace;
    e.s.PickStyle = kPickPlacementBox;
    e.s.CursorX = 192;
    e.s.CursorY = 288;
    e.t.fakes.messages.answers = {Answer::Yes};
    e.t.canvas.clear();
    HeimInput(e.app, e.palette);
    std::vector<std::array<int, 2>> walls;
    for (int i = 1; i <= e.count(); ++i)
        if (e.s.PlanElem(5, 1, i) == 1 && e.s.PlanElem(2, 1, i) == 2880 &&
            e.s.PlanElem(4, 1, i) == 2880)
            walls.push_back({e.s.PlanElem(1, 1, i), e.s.PlanElem(3, 1, i)});
    std::sort(walls.begin(), walls.end());
    // The drawn wall, and the symbol's own wall beside the door.
    EXPECT_EQ(walls, (std::vector<std::array<int, 2>>{{960, 4800}, {1920, 2400}}));
    const auto& c = e.t.canvas.calls;
    EXPECT_NE(std::find(c.begin(), c.end(), "cls"), c.end());  // the floor drawn anew
}
