// The registered-symbol road of plan input: the symbol row opens the picker, a symbol is chosen
// turned by 90°, and a click on the drawing window places it after the confirmation.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "core/menu_states.h"
#include "program_fixture.h"
#include "symbols/ui/symbol_picker.h"

using e2e::Program;
using namespace brak;

TEST(SymbolRoad, PickedSymbolIsPlacedTurned) {
    Program p(SUITE_RESOURCES_DIR);
    ASSERT_TRUE(p.window);
    ASSERT_TRUE(p.exposed);
    p.app.s.FileName = "SYM1";
    setChosenMenus(p.app);
    notifyMain(p.app);
    p.choose("Fmenu21");  // 図面入力
    FormHeim* heim = p.palette();
    ASSERT_TRUE(heim);

    // The symbol row with no symbol chosen opens the picker first.
    bool picked = false;
    e2e::whenModal([&](QWidget* w) {
        auto* picker = qobject_cast<FormMuKi*>(w);
        if (!picker) return;
        EXPECT_EQ(picker->List1()->count(), 60);
        QListWidget* list = picker->List1();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(2)).center());
        QTest::mouseClick(picker->Command1(1), Qt::LeftButton);  // ９０度
        picked = true;
    });
    QTest::mouseClick(heim->option(5), Qt::LeftButton);
    ASSERT_TRUE(picked);
    EXPECT_EQ(heim->symbolLabel()->text().left(2), QStringLiteral("03"));
    EXPECT_EQ(heim->state().palette.angleCaption, "90");
    ASSERT_EQ(p.app.s.InputItem, 39);
    EXPECT_EQ(p.app.s.PickStyle, kPickPlacementBox);
    EXPECT_EQ(p.window->msg()->text(), QStringLiteral("登録記号を入れる位置を指示してください。"));

    // Symbol 3 (押入, one module by half a module) turned: a box half a module wide and one tall.
    EXPECT_EQ(p.app.s.PickX(1), 48);
    EXPECT_EQ(p.app.s.PickY(1), 96);
    p.app.s.PitchIndex = 0;
    p.f.messages.answers.push_back(vb::Answer::Yes);
    // A grid point: the grid counts from the whole area's top-left corner (-976, -489).
    p.clickAt(224, 327);
    ASSERT_EQ(p.app.s.CursorX, 224);
    ASSERT_EQ(p.app.s.CursorY, 327);
    EXPECT_EQ(p.f.messages.shown.back().text, "選んだ記号を入れますか？");
    int placed = p.app.s.PlanElemNext(1, 1) - 1;
    EXPECT_EQ(placed, 3 * 3 + 1);  // three walls with their corner columns, and the sliding door
    EXPECT_EQ(p.app.s.PlanElem(9, 1, 1), 3);
    // Every element lies inside the box shown at the click.
    for (int i = 1; i <= placed; ++i) {
        EXPECT_GE(p.app.s.PlanElem(1, 1, i), 2240 - 480) << i;
        EXPECT_LE(p.app.s.PlanElem(1, 1, i), 2240) << i;
        EXPECT_GE(p.app.s.PlanElem(2, 1, i), 3270 - 960) << i;
        EXPECT_LE(p.app.s.PlanElem(2, 1, i), 3270) << i;
    }
}
