// The room and fittings tool windows driven offscreen: their rows choose the tools, their
// boxes take only what they should, and every caption fits the space it is shown in.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core_ui/mainwin_qt_app.h"
#include "plan/ui/heya_window.h"
#include "plan/ui/tategu_window.h"
#include "support/test_app.h"
#include "support/text_fit.h"

using namespace brak;

namespace {

struct Windows : ::testing::Test {
    testing_support::TestApp t;
    void SetUp() override {
        mainwin_test::ensureQtApp();
        testing_support::useProgramFont();
        emptyPlanTables(t.s());
    }
};

}  // namespace

TEST_F(Windows, RoomRowsChooseTheTools) {
    FormHeya w(t.app);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    AppState& s = t.s();
    EXPECT_EQ(s.InputItem, 0);
    EXPECT_EQ(s.PickStyle, kPickRect);
    EXPECT_TRUE(t.app.main.checked["Fmenu20"]);
    EXPECT_EQ(t.app.main.Msg, "室名設定領域の対角の始点を指示して下さい。");

    QTest::mouseClick(w.option(1), Qt::LeftButton);  // 階段設定
    EXPECT_EQ(s.InputItem, kItemStairFirst);
    EXPECT_EQ(s.PickStyle, kPickThreePoint);
    QTest::mouseClick(w.stairKind(4), Qt::LeftButton);
    EXPECT_EQ(s.InputItem, kItemStairFirst + 4);
    QTest::mouseClick(w.option(3), Qt::LeftButton);  // 室番設定: the names view
    EXPECT_EQ(s.InputItem, kItemRoomNumber);
    EXPECT_EQ(s.HeyaRoomNumberOption, 1);
    QTest::mouseClick(w.option(2), Qt::LeftButton);  // 部屋削除
    EXPECT_EQ(s.InputItem, kItemRoomDelete);
    // "三角" while the delete tool is in force: the room tool with three points.
    QTest::mouseClick(w.inputStyle(1), Qt::LeftButton);
    EXPECT_EQ(s.InputItem, 0);
    EXPECT_EQ(s.PickStyle, kPickThreePoint);
    EXPECT_TRUE(w.option(0)->isChecked());
    EXPECT_EQ(t.app.main.Msg, "室名設定領域の１点目を指示して下さい。");
    w.roomList()->setCurrentIndex(3);
    emit w.roomList()->activated(3);
    EXPECT_EQ(s.InputItem, 3);
    QTest::mouseClick(w.roomText(1), Qt::LeftButton);
    EXPECT_FALSE(w.state().palette.roomText);

    // The first step takes digits only; an empty box is step 0.
    w.firstStep()->setFocus();
    w.firstStep()->selectAll();
    QTest::keyClicks(w.firstStep(), "a7b");
    EXPECT_EQ(w.state().palette.firstStep, "7");
    // The longest values the lists and the box hold.
    QTest::keyClicks(w.firstStep(), "99");
    for (QComboBox* c : {w.roomList(), w.roomNumber(), w.direction()})
        for (int i = 0; i < c->count(); ++i) {
            c->setCurrentIndex(i);
            testing_support::expectTextFits(&w);
        }
}

TEST_F(Windows, FittingBoxesAndTheirChecks) {
    FormTategu w(t.app);
    int opened = -1;
    w.state().openPicker = [&](App&, TateguPalette&, int k) { opened = k; };
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(t.app.main.checked["Fmenu22"]);
    EXPECT_EQ(w.shakuBox(0)->text(), QStringLiteral("5.9"));
    EXPECT_EQ(w.mmBox(1)->text(), QStringLiteral("1800"));
    EXPECT_FALSE(w.listButton()->isEnabled());

    // 20 尺 is out of range: the default comes back with a beep and the focus returns.
    w.shakuBox(0)->setFocus();
    w.shakuBox(0)->selectAll();
    QTest::keyClicks(w.shakuBox(0), "20");
    w.mmBox(0)->setFocus();
    EXPECT_EQ(w.shakuBox(0)->text(), QStringLiteral("5.9"));
    EXPECT_EQ(w.mmBox(0)->text(), QStringLiteral("1788"));
    EXPECT_EQ(t.fakes.messages.beeps, 1);
    EXPECT_TRUE(w.shakuBox(0)->hasFocus());
    // "." does not go into a millimetre box.
    w.mmBox(1)->setFocus();
    w.mmBox(1)->selectAll();
    QTest::keyClicks(w.mmBox(1), "19.5");
    EXPECT_EQ(w.mmBox(1)->text(), QStringLiteral("195"));

    // The grille disables the handrail and the storm shutters.
    QTest::mouseClick(w.accessory(kGrille), Qt::LeftButton);
    EXPECT_TRUE(w.state().ticked[kGrille]);
    EXPECT_FALSE(w.accessory(kHandrail)->isEnabled());
    EXPECT_FALSE(w.accessory(kShutterRoller)->isEnabled());
    EXPECT_TRUE(w.accessory(kInsectScreen)->isEnabled());
    QTest::mouseClick(w.accessory(kGrille), Qt::LeftButton);
    EXPECT_TRUE(w.accessory(kHandrail)->isEnabled());

    // 内部建具 with no fitting chosen opens the picker for the internal fittings.
    QTest::mouseClick(w.option(1), Qt::LeftButton);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(t.s().InputItem, 1);
    QTest::mouseClick(w.registeredLabel(1), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(t.s().InputItem, 2);
    // The longest values: heights of four digits, the picker's captions of two digits and
    // eight bytes.
    w.state().shaku = {"16.5", "16.5"};
    w.state().mm = {"5000", "5000"};
    w.state().registered = {"80ＷＷＷＷ", "19ＷＷＷＷ"};
    w.refresh();
    testing_support::expectTextFits(&w);
}
