// The input dialogs driven by keys and clicks: what DlgText holds after each way of closing.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/ui/input_dialogs.h"
#include "mainwin_qt_app.h"
#include "support/test_app.h"

using namespace brak;
using mainwin_test::whenModal;

namespace {

// Runs the modal dialogs for text, dimension, floor and step count and checks the answer each
// leaves in App's DlgText. A Show call blocks until its dialog closes, so the keys and clicks are
// handed to whenModal beforehand and run while the dialog is up. The lambdas copy what the dialog
// shows into locals, which the test compares once Show has returned. DlgText also carries the
// proposed value in, except for the floor choice, which goes by the current floor and a plan
// setting.
struct InputDialogs : ::testing::Test {
    testing_support::TestApp t;
    App& app = t.app;
    void SetUp() override { mainwin_test::ensureQtApp(); }
};

// Casts the modal widget to the dialog class a test expects; another class gives null and a
// recorded failure. The check is an EXPECT because gtest's ASSERT macros work only in functions
// that return void.
template <class D>
D* as(QWidget* w) {
    D* d = qobject_cast<D*>(w);
    EXPECT_TRUE(d);
    return d;
}

}  // namespace

TEST_F(InputDialogs, TextEnterMovesToOkAndASecondEnterPressesIt) {
    app.s.DlgText = "壁";
    QString shown, focusAfterEnter;
    whenModal([&](QWidget* w) {
        auto* d = as<FormMojin>(w);
        shown = d->Text1->text();
        d->Text1->setFocus();
        // The blanks go in after 壁 and come back in DlgText, so the end of the text is not
        // trimmed.
        QTest::keyClicks(d->Text1, "  ");
        QTest::keyClick(d->Text1, Qt::Key_Return);
        focusAfterEnter = d->focusWidget() ? d->focusWidget()->objectName() : QString();
        QTest::keyClick(d->Command1, Qt::Key_Return);
    });
    MojinShow(app);
    EXPECT_EQ(shown, QString::fromUtf8("壁"));
    EXPECT_EQ(focusAfterEnter, "Command1");
    EXPECT_EQ(app.s.DlgText, "壁  ");
}

TEST_F(InputDialogs, TextCancelAndEscGiveTheEmptyText) {
    // Way 0 clicks Command2, way 1 presses Esc; both replace the proposed abc by the empty text.
    for (int way = 0; way < 2; ++way) {
        app.s.DlgText = "abc";
        whenModal([&](QWidget* w) {
            auto* d = as<FormMojin>(w);
            if (way == 0)
                QTest::mouseClick(d->Command2, Qt::LeftButton);
            else
                QTest::keyClick(d, Qt::Key_Escape);
        });
        MojinShow(app);
        EXPECT_EQ(app.s.DlgText, "") << way;
    }
}

TEST_F(InputDialogs, DimensionTakesDigitsOnlyAndGivesZeroWhenEmpty) {
    // The blanks inside and around the proposal are dropped, so the field opens with 1820.
    app.s.DlgText = " 1 820 ";
    QString shown, typed;
    whenModal([&](QWidget* w) {
        auto* d = as<FormSojin>(w);
        shown = d->Text1->text();
        d->Text1->setFocus();
        d->Text1->end(false);
        QTest::keyClicks(d->Text1, "-.a");
        // The three characters before were refused, so this takes the 0 off 1820; 182 and the two
        // fives then fill the field with 18255.
        QTest::keyClick(d->Text1, Qt::Key_Backspace);
        QTest::keyClicks(d->Text1, "55");  // the fifth character fits, the sixth does not
        d->Text1->insert(QString::fromUtf8("１"));
        typed = d->Text1->text();
        QTest::mouseClick(d->Command1, Qt::LeftButton);
    });
    SojinShow(app);
    EXPECT_EQ(shown, "1820");
    EXPECT_EQ(typed, "18255");
    EXPECT_EQ(app.s.DlgText, "18255");

    // With an empty field both Command2 and Command1 give "0", whereas a cancelled text dialog
    // gives the empty text.
    for (int way = 0; way < 2; ++way) {
        app.s.DlgText = "";
        whenModal([&](QWidget* w) {
            auto* d = as<FormSojin>(w);
            QTest::mouseClick(way == 0 ? d->Command2 : d->Command1, Qt::LeftButton);
        });
        SojinShow(app);
        EXPECT_EQ(app.s.DlgText, "0") << way;
    }
}

TEST_F(InputDialogs, FloorCopyOffersTheOtherFloorsOfTheSet) {
    // Button i stands for floor i + 1. With floor 2 current and 3 in PlanSetting(9), only floors 1
    // and 3 can be chosen: 2 is the current one, 4 and 5 lie above the set.
    app.s.CurFloor = 2;
    app.s.PlanSetting(9) = 3;
    std::vector<bool> enabled;
    whenModal([&](QWidget* w) {
        auto* d = as<FormKai>(w);
        for (QPushButton* b : d->Command1) enabled.push_back(b->isEnabled());
        QTest::mouseClick(d->Command1[2], Qt::LeftButton);
    });
    KaiShow(app);
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, true, false, false}));
    EXPECT_EQ(app.s.DlgText, "3");

    whenModal([&](QWidget* w) { QTest::mouseClick(as<FormKai>(w)->Command2, Qt::LeftButton); });
    KaiShow(app);
    EXPECT_EQ(app.s.DlgText, "");
}

TEST_F(InputDialogs, StepCountRefusesOutOfRangeAndKeepsTheProposal) {
    app.s.DlgText = " 12";
    QString afterRefusal;
    whenModal([&](QWidget* w) {
        auto* d = as<FormDansu>(w);
        // 20 is out of range: it costs one message and one beep, and the field goes back to the
        // proposal while the dialog stays open for the next try.
        d->Text1->setText("20");
        QTest::mouseClick(d->Command1, Qt::LeftButton);
        afterRefusal = d->Text1->text();
        // 7.5 is accepted and rounded to 8, written with a leading blank like the proposal.
        d->Text1->setText("7.5");
        QTest::mouseClick(d->Command1, Qt::LeftButton);
    });
    DansuShow(app);
    EXPECT_EQ(afterRefusal, " 12");
    EXPECT_EQ(app.s.DlgText, " 8");
    ASSERT_EQ(t.fakes.messages.shown.size(), 1u);
    EXPECT_EQ(t.fakes.messages.shown[0].text, "正しく入れて下さい。");
    EXPECT_EQ(t.fakes.messages.shown[0].title, "入力範囲確認");
    EXPECT_EQ(t.fakes.messages.beeps, 1);
}

// 中止 and Esc both end the dialog with no count, so the caller lays no stair.
TEST_F(InputDialogs, StepCountCanBeCancelled) {
    for (bool byEsc : {false, true}) {
        app.s.DlgText = " 12";
        whenModal([&](QWidget* w) {
            auto* d = as<FormDansu>(w);
            EXPECT_EQ(d->Command2->text(), QStringLiteral("中止"));
            if (byEsc)
                QTest::keyClick(d, Qt::Key_Escape);
            else
                QTest::mouseClick(d->Command2, Qt::LeftButton);
        });
        DansuShow(app);
        EXPECT_EQ(app.s.DlgText, "") << (byEsc ? "Esc" : "中止");
    }
}
