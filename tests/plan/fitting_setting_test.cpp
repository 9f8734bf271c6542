// The fittings mode: which opening a click picks, the indoor side, the accessory sets, the
// registered fittings and their heights, the colours of the opening drawers, and the palette.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/opening_accessory.h"
#include "plan/fitting_setting.h"
#include "plan/tategu_palette.h"
#include "support/test_app.h"

using namespace brak;
using vb::Answer;

namespace {

struct Fittings {
    testing_support::TestApp t;
    App& app = t.app;
    AppState& s = t.s();
    TateguPalette palette;
    Fittings() {
        emptyPlanTables(s);
        s.EditMode = kModeFittings;
    }
    int add(std::array<int, 6> v) {
        int n = s.PlanElemNext(1, 1);
        for (int k = 1; k <= 6; ++k) s.PlanElem(k, 1, n) = v[static_cast<size_t>(k - 1)];
        s.PlanElemNext(1, 1) = n + 1;
        return n;
    }
    void room(int kind, int x1, int y1, int x2, int y2) {
        int n = s.RoomElemNext(1);
        const int v[8] = {x1, y1, x2, y2, kind, 0, 0, 0};
        for (int k = 1; k <= 8; ++k) s.RoomElem(k, 1, n) = v[k - 1];
        s.RoomElemNext(1) = n + 1;
    }
    // A click at element units (x, y) with the class, and the answers to its boxes.
    void click(int cls, int x, int y, std::initializer_list<Answer> answers = {}) {
        for (Answer a : answers) t.fakes.messages.answers.push_back(a);
        s.InputItem = cls;
        s.CursorX = x / 10.0f;
        s.CursorY = y / 10.0f;
        TateguSet(app, palette);
    }
    std::array<int, 3> fitting(int i) const {
        return {s.PlanElem(6, 1, i), s.PlanElem(7, 1, i), s.PlanElem(8, 1, i)};
    }
    int beeps() const { return t.fakes.messages.beeps; }
    const std::vector<vb::MessageRequest>& boxes() const { return t.fakes.messages.shown; }
    bool drewIn(const char* hex) const {
        for (const std::string& c : t.canvas.calls)
            if (c.find(hex) != std::string::npos) return true;
        return false;
    }
    std::string lastColour() const {
        const std::string& c = t.canvas.calls.back();
        return c.substr(c.find('#'), 7);
    }
};

using F3 = std::array<int, 3>;

}  // namespace

TEST(FittingSetting, LeftShutterByTheSideTheRoomLiesOn) {
    Fittings indoor;  // the 洋室 on the larger-y side: 左雨戸 is "00030", set 7
    int i = indoor.add({0, 960, 960, 960, 2, 2000});
    indoor.add({960, 960, 1920, 960, 1, 0});  // the wall that holds the pocket
    indoor.room(3, 0, 960, 960, 1920);
    indoor.palette.ticked[kShutterLeft] = true;
    indoor.click(kClassExternal, 480, 960, {Answer::Ok});
    EXPECT_EQ(indoor.fitting(i), (F3{2107, 1800, 1800}));
    ASSERT_EQ(indoor.boxes().size(), 1u);
    EXPECT_EQ(indoor.boxes()[0].text, "◎設定内容に設定します。");
    EXPECT_EQ(indoor.boxes()[0].title, "建具設定");
    EXPECT_EQ(indoor.beeps(), 2);
    EXPECT_TRUE(indoor.drewIn("#ff00ff"));  // highlighted
    EXPECT_EQ(indoor.lastColour(), "#ff0000");

    Fittings outdoor;  // the room on the smaller-y side only: "00010", set 5
    i = outdoor.add({0, 960, 960, 960, 2, 2000});
    outdoor.room(3, 0, 0, 960, 960 - 101);
    outdoor.palette.ticked[kShutterLeft] = true;
    outdoor.click(kClassExternal, 480, 960, {Answer::Ok});
    EXPECT_EQ(outdoor.fitting(i), (F3{2005, 1800, 1800}));

    Fittings porch;  // a porch or balcony counts as outdoors
    i = porch.add({0, 960, 960, 960, 2, 0});
    porch.room(6, 0, 960, 960, 1920);
    porch.palette.ticked[kShutterRight] = true;
    porch.click(kClassExternal, 480, 960, {Answer::Ok});
    EXPECT_EQ(porch.fitting(i)[0], 8);  // 右雨戸 outdoors: "00040"
}

// A pocket stands beside the end its 左/右 digit gives, or beside the other end where only the
// wall there holds it; where no wall in line holds it at either end, the step says so after
// storing the setting.
TEST(FittingSetting, APocketThatNoWallBesideItsOpeningHoldsIsSaid) {
    const std::string said =
        "※　戸袋を納める壁が開口の両側にありません｡\r\n　　戸袋は指定の側に壁から外れて表示されます"
        "｡";
    struct Case {
        std::vector<std::array<int, 4>> walls;  // level walls on the door's line
        bool told;
        bool atSecond;  // where the pocket stands
    };
    const Case cases[] = {
        {{}, true, true},                                                // no wall at all
        {{{960, 960, 1920, 960}}, false, true},                          // the 左 end holds it
        {{{-960, 960, 0, 960}}, false, false},                           // only the other end does
        {{{960, 960, 1340, 960}, {-300, 960, 0, 960}}, true, true},      // both too short
        {{{960, 960, 1200, 960}, {1200, 960, 1500, 960}}, false, true},  // in two pieces
    };
    for (const Case& c : cases) {
        Fittings f;
        const int i = f.add({0, 960, 960, 960, 2, 2000});
        for (const auto& w : c.walls) f.add({w[0], w[1], w[2], w[3], 1, 0});
        f.room(3, 0, 960, 960, 1920);
        f.palette.ticked[kShutterLeft] = true;
        f.click(kClassExternal, 480, 960, {Answer::Ok});
        EXPECT_EQ(f.fitting(i)[0], 2107);  // stored as before, whatever the walls
        ASSERT_EQ(f.boxes().size(), c.told ? 2u : 1u) << c.walls.size();
        if (c.told) {
            EXPECT_EQ(f.boxes()[1].text, said);
            EXPECT_EQ(f.boxes()[1].title, "建具設定");
        }
        const AccessoryPlace place = accessoryPlace(f.s, 1, i);
        EXPECT_TRUE(place.pocket);
        EXPECT_EQ(place.fits, !c.told);
        EXPECT_EQ(place.atSecond, c.atSecond) << c.walls.size();
        EXPECT_EQ(place.outY, -1);  // the room is south of the door: the outside north
    }
}

TEST(FittingSetting, ScreenOnADoorAndABayWindowTestedFurtherOut) {
    Fittings f;
    for (int k = 0; k < 4; ++k) f.add({0, 2000 + 100 * k, 960, 2000 + 100 * k, 1, 0});
    const int door = f.add({0, 960, 960, 960, 4, 11000});
    ASSERT_EQ(door, 5);
    f.palette.ticked[kInsectScreen] = true;
    f.click(kClassExternal, 480, 960, {Answer::Ok});
    EXPECT_EQ(f.fitting(5), (F3{11002, 1800, 1800}));

    Fittings bay;  // a room from 200 to 400 beyond the opening: only the bay variant reaches it
    const int plain = bay.add({0, 960, 960, 960, 2, 0});
    const int variant = bay.add({2000, 960, 2960, 960, 302, 0});
    bay.room(3, 0, 1160, 2960, 1360);
    bay.click(kClassExternal, 480, 960, {Answer::Ok});
    bay.click(kClassExternal, 2480, 960, {Answer::Ok});
    EXPECT_EQ(bay.fitting(plain)[0], 1);
    EXPECT_EQ(bay.fitting(variant)[0], 101);
}

TEST(FittingSetting, AGrilleWithAHandrailHasNoSet) {
    Fittings f;
    const int i = f.add({0, 960, 960, 960, 2, 0});
    f.palette.ticked[kGrille] = true;
    f.palette.ticked[kHandrail] = true;
    EXPECT_EQ(accessoryCode(f.palette), "01100");
    f.click(kClassExternal, 480, 960, {Answer::Ok});
    EXPECT_EQ(f.fitting(i), (F3{0, 0, 0}));
    ASSERT_EQ(f.boxes().size(), 2u);
    EXPECT_EQ(f.boxes()[1].text, "※　附属品の内容を確認して下さい｡");
    EXPECT_EQ(f.lastColour(), "#000000");  // redrawn as after Cancel
}

TEST(FittingSetting, InternalFittingsAreStoredNegativeAndDrawnBlue) {
    Fittings f;
    const int i = f.add({0, 960, 960, 960, 2, 2100});
    f.palette.mm = {"1800", "2000"};
    f.palette.registered[0] = "03ｶﾞﾗｽ戸  ";
    f.click(kClassInternal, 480, 960, {Answer::Ok});
    EXPECT_EQ(f.fitting(i), (F3{2103, -1800, -2000}));
    EXPECT_EQ(f.lastColour(), "#0000ff");
    EXPECT_EQ(f.beeps(), 2);
    EXPECT_EQ(
        f.boxes()[0].text,
        "選択した建具を設定しますか。\n現在の設定 未設定\n    建具高 1800㎜\n      内法 2000㎜");

    // Set again as external: the hundreds digit and the set replace it, the heights positive.
    f.click(kClassExternal, 480, 960, {Answer::Ok});
    EXPECT_EQ(f.fitting(i), (F3{2001, 1800, 2000}));
}

// An opening clicked while no internal fitting is chosen: the picker opens, and the fitting
// chosen there is set on that opening at once; closed without a choice, nothing is set and
// nothing asked (no fitting "0", which the list shows as 未定).
TEST(FittingSetting, AClickBeforeAFittingIsChosenOpensThePickerAndSetsWhatItChooses) {
    Fittings f;
    const int i = f.add({0, 960, 960, 960, 2, 2000});
    int opened = 0;
    std::string choice;
    f.palette.openPicker = [&](App& a, TateguPalette& p, int k) {
        ++opened;
        EXPECT_EQ(k, 0);
        a.s.InputItem = 0;  // what the picker leaves does not matter
        p.registered[static_cast<size_t>(k)] = choice;
    };
    f.click(kClassInternal, 480, 960);  // closed without a choice
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(f.boxes().empty());
    EXPECT_EQ(f.fitting(i), (F3{2000, 0, 0}));
    choice = "04引違戸";
    f.click(kClassInternal, 480, 960, {Answer::Ok});
    EXPECT_EQ(opened, 2);
    ASSERT_EQ(f.boxes().size(), 1u);
    EXPECT_EQ(f.fitting(i), (F3{2004, -1800, -1800}));
    EXPECT_EQ(f.s.InputItem, kClassInternal);
    f.click(kClassInternal, 480, 960, {Answer::Ok});  // chosen now: no picker
    EXPECT_EQ(opened, 2);
}

TEST(FittingSetting, EntranceDoorsAndTheLoweredInnerHeight) {
    Fittings f;
    const int i = f.add({0, 960, 960, 960, 4, 0});
    f.palette.mm = {"1800", "2000"};
    f.palette.registered[1] = "02親子ﾄﾞｱ";
    f.click(kClassEntrance, 480, 960, {Answer::Ok, Answer::Yes});
    EXPECT_EQ(f.fitting(i), (F3{82, 1800, 1580}));  // foundation 500: lowered by 420
    EXPECT_EQ(f.boxes()[1].text, "内法高を下げますか？");
    f.click(kClassEntrance, 480, 960, {Answer::Ok, Answer::No});
    EXPECT_EQ(f.fitting(i), (F3{82, 1800, 2000}));
    EXPECT_NE(f.boxes()[2].text.find("現在の設定 外部建具"), std::string::npos);

    // The entrance side panel: set 44 whatever the boxes hold, hundreds digit 0.
    f.palette.ticked[kInsectScreen] = true;
    f.click(kClassSidePanel, 480, 960, {Answer::Ok});
    EXPECT_EQ(f.fitting(i), (F3{44, 1800, 2000}));
    EXPECT_EQ(f.boxes().back().text, "◎玄関袖に設定します。");
}

TEST(FittingSetting, WhatAClickPicks) {
    Fittings f;
    f.add({0, 960, 960, 960, 1, 0});  // a wall
    const int first = f.add({0, 960, 960, 960, 2, 0});
    const int second = f.add({0, 960, 960, 960, 5, 0});
    const int slanted = f.add({2000, 0, 3000, 1000, 6, 0});
    f.click(kClassExternal, 2000, 2000);  // beside everything
    EXPECT_EQ(f.beeps(), 0);
    EXPECT_TRUE(f.boxes().empty());
    EXPECT_EQ(OpeningHit(f.s, 480, 960), first);  // the lower index of two
    (void)second;
    EXPECT_EQ(OpeningHit(f.s, 2500, 509), slanted);  // less than a canvas unit off
    EXPECT_EQ(OpeningHit(f.s, 2500, 510), 0);        // exactly one unit off
    // Cancel: nothing written, the opening drawn again, two beeps.
    f.click(kClassExternal, 480, 960, {Answer::Cancel});
    EXPECT_EQ(f.fitting(first), (F3{0, 0, 0}));
    EXPECT_EQ(f.beeps(), 2);
    EXPECT_EQ(fittingSetNumber("00009"), 44);
    EXPECT_EQ(fittingSetNumber("10160"), 28);
    EXPECT_FALSE(fittingSetNumber("01010"));
}

TEST(FittingSetting, ACaptionNumberThatDoesNotFitIsRefused) {
    Fittings f;
    const int i = f.add({0, 960, 960, 960, 2, 3000});
    f.palette.registered[1] = "55";  // typed: 135 would change the hundreds digit
    f.click(kClassEntrance, 480, 960, {Answer::Ok});
    EXPECT_EQ(f.fitting(i), (F3{3000, 0, 0}));
    EXPECT_TRUE(f.boxes().empty());
    EXPECT_EQ(f.beeps(), 1);
}

TEST(TateguPalette, HeightBoxes) {
    Fittings f;
    TateguPalette& p = f.palette;
    p.shaku[0] = "20";
    EXPECT_TRUE(tateguHeightLeft(f.app, p, false, 0));
    EXPECT_EQ(p.shaku[0], "5.9");
    EXPECT_EQ(p.mm[0], "1788");
    EXPECT_EQ(f.beeps(), 1);

    p = TateguPalette{};
    p.mm[0] = "2000";
    EXPECT_FALSE(tateguHeightLeft(f.app, p, true, 0));
    EXPECT_EQ(p.shaku[0], "6.6");
    EXPECT_EQ(p.mm[1], "2000");
    EXPECT_EQ(p.shaku[1], "6.6");

    p = TateguPalette{};
    p.mm[1] = "1500";  // the 内法 pair is only tested against its range
    EXPECT_FALSE(tateguHeightLeft(f.app, p, true, 1));
    EXPECT_EQ(p.mm[1], "1500");
    EXPECT_EQ(p.mm[0], "1800");

    // A box left as the program filled it is not converted again: its 尺 text is rounded.
    for (bool metric : {false, true}) {
        p = TateguPalette{};
        EXPECT_FALSE(tateguHeightLeft(f.app, p, metric, 0));
        EXPECT_EQ(p.mm[0], "1800") << metric;
        EXPECT_EQ(p.shaku[0], "5.9") << metric;
    }
    p = TateguPalette{};
    p.mm[0] = "1900";
    tateguHeightLeft(f.app, p, true, 0);
    EXPECT_EQ(p.shaku[0], "6.3");
    EXPECT_FALSE(tateguHeightLeft(f.app, p, false, 0));
    EXPECT_EQ(p.mm[0], "1900");
    p.shaku[0] = "6.3";  // typed again as it stood
    tateguHeightLeft(f.app, p, false, 0);
    EXPECT_EQ(p.mm[0], "1900");
    p.shaku[0] = "6.30";  // a changed text is the user's height
    tateguHeightLeft(f.app, p, false, 0);
    EXPECT_EQ(p.mm[0], "1909");
    EXPECT_EQ(p.shaku[0], "6.3");

    EXPECT_TRUE(tateguHeightKeyAccepted(false, '.'));
    EXPECT_FALSE(tateguHeightKeyAccepted(true, '.'));
    tateguHeightFocus(f.app, true);
    EXPECT_EQ(f.app.main.Msg, "寸法(300～5000mm)を入れて下さい。");
}

TEST(TateguPalette, AccessoriesExcludeOneAnother) {
    TateguPalette p;
    tateguAccessoryPressed(p, kGrille);  // being ticked
    p.ticked[kGrille] = true;
    for (int k : {kHandrail, kShutterLeft, kShutterRight, kShutterLinked, kShutterRoller})
        EXPECT_FALSE(p.enabled[static_cast<size_t>(k)]) << k;
    EXPECT_TRUE(p.enabled[kInsectScreen]);
    tateguAccessoryPressed(p, kGrille);  // being cleared
    p.ticked[kGrille] = false;
    for (bool on : p.enabled) EXPECT_TRUE(on);

    // 手摺り, then 左雨戸 ticked and cleared: the grille is enabled beside the ticked handrail.
    tateguAccessoryPressed(p, kHandrail);
    p.ticked[kHandrail] = true;
    tateguAccessoryPressed(p, kShutterLeft);
    p.ticked[kShutterLeft] = true;
    tateguAccessoryPressed(p, kShutterLeft);
    p.ticked[kShutterLeft] = false;
    EXPECT_TRUE(p.enabled[kGrille]);
}

TEST(TateguPalette, ClassesAndThePicker) {
    Fittings f;
    int opened = -1;
    f.palette.openPicker = [&](App&, TateguPalette&, int k) { opened = k; };
    tateguFormLoad(f.app, f.palette);
    EXPECT_TRUE(f.app.main.checked["Fmenu22"]);
    tateguOptionClick(f.app, f.palette, 1);  // empty caption: the picker opens at once
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(f.s.InputItem, 1);
    EXPECT_EQ(f.app.main.Msg, "◎選択した内部建具に設定する建具を指示して下さい｡");
    opened = -1;
    f.palette.registered[0] = "01片開戸  ";
    tateguOptionClick(f.app, f.palette, 1);
    EXPECT_EQ(opened, -1);
    tateguOptionClick(f.app, f.palette, 0);
    tateguLabelClick(f.app, f.palette, 0);  // the label switches the class, not the option
    EXPECT_EQ(f.s.InputItem, 1);
    EXPECT_EQ(f.palette.option, 0);
    tateguOptionClick(f.app, f.palette, 3);
    EXPECT_EQ(f.app.main.Msg, "◎玄関袖に設定する建具を指示して下さい｡");
    tateguFormUnload(f.app);
    EXPECT_FALSE(f.app.main.checked["Fmenu22"]);
}
