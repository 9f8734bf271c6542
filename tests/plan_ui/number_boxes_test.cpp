// The number boxes of the plan tool windows take the keys a user edits with: only a character the
// box cannot hold is refused, and every editing and moving key does what it does in any text box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "core_ui/mainwin_qt_app.h"
#include "plan/kigo_input.h"
#include "plan/ui/heim_window.h"
#include "plan/ui/heya_window.h"
#include "plan/ui/kigo_window.h"
#include "plan/ui/tategu_window.h"
#include "plan/ui/yane_window.h"
#include "support/test_app.h"

using namespace brak;

namespace {

struct NumberKeyCase {
    const char* what;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    const char* typedAfter;
    const char* expected;
};

// Each case starts from "5" with the cursor after it.
const std::vector<NumberKeyCase> kNumberKeyCases = {
    {"Home then a digit", {{Qt::Key_Home, Qt::NoModifier}}, "1", "15"},
    {"End after Home", {{Qt::Key_Home, Qt::NoModifier}, {Qt::Key_End, Qt::NoModifier}}, "2", "52"},
    {"Left then a digit", {{Qt::Key_Left, Qt::NoModifier}}, "3", "35"},
    {"Delete at the start",
     {{Qt::Key_Home, Qt::NoModifier}, {Qt::Key_Delete, Qt::NoModifier}},
     "",
     ""},
    {"erase key", {{Qt::Key_Backspace, Qt::NoModifier}}, "4", "4"},
    {"select to the start and overtype", {{Qt::Key_Home, Qt::ShiftModifier}}, "6", "6"},
    {"select all and overtype", {{Qt::Key_A, Qt::ControlModifier}}, "7", "7"},
    {"a letter and a blank are refused", {}, "a 8", "58"},
    {"full-width digit refused", {}, "９", "5"},
};

// Types each character of `text` as a key carrying it (any character, not only ASCII).
void typeInto(QWidget* box, const QString& text) {
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box,
                            c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown,
                            QString(c), Qt::NoModifier);
}

struct NumberBoxes : ::testing::Test {
    testing_support::TestApp t;
    void SetUp() override {
        mainwin_test::ensureQtApp();
        emptyPlanTables(t.s());
    }
    // Runs every case of the table on `box`, and checks that `refused` does not go in.
    void expectEditing(QLineEdit* box, const char* name, const char* refused) {
        box->setEnabled(true);
        box->setFocus();
        for (const NumberKeyCase& c : kNumberKeyCases) {
            box->setText(QStringLiteral("5"));
            box->setCursorPosition(1);
            for (auto [key, mods] : c.keys) QTest::keyClick(box, key, mods);
            typeInto(box, QString::fromUtf8(c.typedAfter));
            EXPECT_EQ(box->text().toStdString(), c.expected) << name << ": " << c.what;
        }
        box->setText(QStringLiteral("5"));
        box->setCursorPosition(1);
        typeInto(box, QString::fromUtf8(refused));
        EXPECT_EQ(box->text().toStdString(), "5") << name << ": " << refused;
    }
};

}  // namespace

TEST_F(NumberBoxes, EveryBoxTakesTheEditingAndMovingKeys) {
    FormHeim heim(t.app);
    heim.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&heim));
    expectEditing(heim.sizeField(1), "column size", ".");
    heim.close();

    FormHeya heya(t.app);
    heya.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&heya));
    expectEditing(heya.firstStep(), "first step", ".");
    heya.close();

    FormTategu tategu(t.app);
    tategu.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tategu));
    expectEditing(tategu.mmBox(0), "height in mm", ".");
    tategu.close();

    FormYane yane(t.app);
    yane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&yane));
    expectEditing(yane.box(0), "roof box 0", ".");
    yane.close();

    FormKigo kigo(t.app, std::make_shared<SymbolModeTools>());
    kigo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&kigo));
    expectEditing(kigo.spacingField(), "hatch spacing", "-");
    kigo.close();
}

TEST_F(NumberBoxes, ADecimalPointGoesOnlyWhereTheBoxTakesIt) {
    FormTategu tategu(t.app);
    tategu.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tategu));
    QLineEdit* shaku = tategu.shakuBox(0);
    shaku->setFocus();
    shaku->setText(QStringLiteral("59"));
    QTest::keyClick(shaku, Qt::Key_Home);
    QTest::keyClick(shaku, Qt::Key_Right);
    QTest::keyClicks(shaku, QStringLiteral("."));
    EXPECT_EQ(shaku->text(), QStringLiteral("5.9"));
}
