// The symbols road: the L-shaped house is opened in 記号入力, a text typed into the text dialog,
// a dimension line drawn and its figures typed into the dimension dialog, a room hatched, a
// registered symbol chosen in the picker and placed, a CG panel placed from the CG panel
// window; the set saved over, abandoned and opened again: the drafting and panel tables are
// the same and the symbol view draws the same pixels.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/menu_states.h"
#include "core/ui/input_dialogs.h"
#include "panels/ui/kicg_window.h"
#include "plan/ui/kigo_window.h"
#include "program_fixture.h"
#include "support/text_fit.h"
#include "symbols/ui/symbol_picker.h"

using e2e::buildLShapedHouse;
using e2e::Grid;
using e2e::Program;
using namespace brak;

namespace {

// The drafting rows and the panels of floor 1 as plain values, to compare across a reload.
std::vector<std::string> symbolTables(const AppState& s) {
    std::vector<std::string> v{std::to_string(s.KigoElemNext(1, 1))};
    for (int i = 1; i < s.KigoElemNext(1, 1); ++i) {
        std::string row;
        for (int f = 1; f <= 8; ++f) row += std::to_string(s.KigoElem(f, 1, i)) + " ";
        v.push_back(row);
    }
    v.push_back(std::to_string(s.CgPanelNext(1)));
    for (int i = 1; i <= s.CgPanelNext(1); ++i) {
        std::string row;
        for (int f = 1; f <= 10; ++f) row += std::to_string(s.CgPanel(f, 1, i)) + " ";
        v.push_back(row + s.CgPanelFile(1, i));
    }
    return v;
}

struct SymbolsRoad {
    Program p{SUITE_RESOURCES_DIR};
    Grid g;
    FormKigo* kigo() const { return p.window->findChild<FormKigo*>(); }
    FormKicg* kicg() const { return p.window->findChild<FormKicg*>(); }

    // The whole area in view, picks on the half-module grid. A tool window just opened takes
    // its width first and the drawing window follows.
    void wholeView() {
        QTest::qWait(20);
        QTest::mouseClick(p.drawing()->wholeButton(), Qt::LeftButton);
        p.app.s.PitchIndex = 0;
    }
    void at(int i, int j) { p.clickAt(g.x(i), g.y(j)); }
    // Types into the text box of the next modal dialog and presses its OK (text that is not
    // on the keyboard goes in as an input method leaves it).
    static void typeInto(const QString& text, bool& done) {
        e2e::whenModal([&done, text](QWidget* w) {
            auto* d = qobject_cast<DlgTextDialog*>(w);
            if (!d) return;
            if (text.front().unicode() < 0x80)
                QTest::keyClicks(d->Text1, text);
            else
                d->Text1->insert(text);
            QTest::mouseClick(d->Command1, Qt::LeftButton);
            done = true;
        });
    }
};

}  // namespace

TEST(SymbolsRoad, AnnotatedHouseSavedAndOpenedAgain) {
    SymbolsRoad r;
    Program& p = r.p;
    AppState& s = p.app.s;
    ASSERT_TRUE(p.window);
    ASSERT_TRUE(p.exposed);
    s.FileName = "SYMB1";
    setChosenMenus(p.app);
    notifyMain(p.app);
    p.choose("Fmenu23");  // 記号入力, straight from the launcher
    ASSERT_EQ(s.EditMode, kModeSymbols);
    FormKigo* kigo = r.kigo();
    ASSERT_TRUE(kigo);
    ASSERT_TRUE(r.kicg());
    EXPECT_EQ(s.InputItem, 0);  // the solid line
    // The longest values of the window's captions shown whole, then the window as it opened.
    kigo->state().palette.symbolCaption = "60ＷＷＷＷ";
    kigo->state().palette.angleCaption = "270";
    kigo->state().palette.hatchSpacing = "500";
    kigo->refresh();
    testing_support::expectTextFits(kigo);
    kigo->state().palette.symbolCaption.clear();
    kigo->state().palette.angleCaption = "0";
    kigo->state().palette.hatchSpacing = "100";
    kigo->refresh();
    EXPECT_FALSE(r.kicg()->isVisible());
    EXPECT_TRUE(p.app.main.checked["Fmenu23"]);
    r.wholeView();
    const UserScale sc = p.drawing()->picture().scale();
    r.g.ox = snapToPitch(96, sc.left, 48);
    r.g.oy = snapToPitch(96, sc.top, 48);
    buildLShapedHouse(s, r.g);
    r.wholeView();

    // A text in the main block, typed into 文字入力.
    QTest::mouseClick(kigo->option1(2), Qt::LeftButton);
    bool typed = false;
    SymbolsRoad::typeInto(QStringLiteral("居間"), typed);
    r.at(3, 2);
    ASSERT_TRUE(typed);
    EXPECT_EQ(s.KigoElem(1, 1, 1), r.g.sx(3));
    ASSERT_EQ(s.KigoElemNext(1, 1), 3);
    EXPECT_EQ(s.KigoElem(5, 1, 1), 9);
    EXPECT_EQ(s.KigoElem(1, 1, 2), s.KigoElem(1, 1, 1) + 150);

    // A dimension line above the house: four modules, 7280 mm.
    QTest::mouseClick(kigo->option1(3), Qt::LeftButton);
    r.at(0, -2);
    r.at(8, -2);
    r.at(4, -1);
    ASSERT_EQ(s.KigoElemNext(1, 1), 9);
    EXPECT_EQ(s.KigoElem(5, 1, 8), 10);
    EXPECT_EQ(s.KigoElem(4, 1, 8), 728);
    // Its figures typed beside the wing: the dialog takes only the digits.
    QTest::mouseClick(kigo->option1(4), Qt::LeftButton);
    bool figures = false;
    SymbolsRoad::typeInto(QStringLiteral("36x40"), figures);
    r.at(-1, 6);
    r.at(-1, 8);
    ASSERT_TRUE(figures);
    ASSERT_EQ(s.KigoElemNext(1, 1), 10);
    EXPECT_EQ(s.KigoElem(3, 1, 9), 10);  // along y, ones digit 0
    EXPECT_EQ(s.KigoElem(4, 1, 9), 364);

    // The wing hatched on the diagonal at the default spacing.
    QTest::mouseClick(kigo->option3(2), Qt::LeftButton);
    EXPECT_EQ(s.InputItem, 8);
    r.at(0, 4);
    r.at(4, 8);
    const int hatched = s.KigoElemNext(1, 1) - 10;
    EXPECT_GT(hatched, 5);

    // A registered symbol from the picker, placed in the main block after the question.
    bool picked = false;
    e2e::whenModal([&](QWidget* w) {
        auto* picker = qobject_cast<FormMuKi*>(w);
        if (!picker) return;
        QListWidget* list = picker->List1();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(4)).center());
        QTest::mouseClick(picker->Command1(0), Qt::LeftButton);  // ０度
        picked = true;
    });
    QTest::mouseClick(kigo->option1(8), Qt::LeftButton);
    ASSERT_TRUE(picked);
    EXPECT_EQ(kigo->symbolLabel()->text().left(2), QStringLiteral("05"));
    ASSERT_EQ(s.InputItem, 15);
    EXPECT_GT(s.PickX(2), 0);  // the placement box of the symbol
    const int beforeSymbol = s.KigoElemNext(1, 1);
    p.f.messages.answers.push_back(vb::Answer::Yes);
    r.at(5, 3);
    EXPECT_EQ(p.f.messages.shown.back().text, "表示した登録記号を入れますか？");
    EXPECT_EQ(s.KigoElemNext(1, 1), beforeSymbol + 5);  // symbol 5, テーブル: five boxes
    EXPECT_EQ(s.KigoElem(8, 1, beforeSymbol), 5);

    // A vertical CG panel along the top wall, from the CG panel window.
    QTest::mouseClick(kigo->command1(), Qt::LeftButton);
    FormKicg* kicg = r.kicg();
    ASSERT_TRUE(kicg->isVisible());
    EXPECT_FALSE(kigo->isVisible());
    EXPECT_TRUE(kicg->command(3)->isEnabled());  // "一覧・変更"
    testing_support::expectTextFits(kicg);
    ASSERT_EQ(s.InputItem, 17);
    EXPECT_EQ(s.CgPanelMode, 1);
    r.at(0, 0);
    r.at(8, 0);
    ASSERT_EQ(s.CgPanelNext(1), 1);
    EXPECT_EQ(s.CgPanel(9, 1, 1), 1);
    EXPECT_EQ(s.CgPanel(5, 1, 1), 3500);
    // Back to the symbol window.
    QTest::mouseClick(kicg->command(1), Qt::LeftButton);
    EXPECT_TRUE(kigo->isVisible());
    EXPECT_EQ(s.CgPanelMode, 0);
    EXPECT_EQ(s.InputItem, 0);

    p.choose("Fmenu17", {vb::Answer::Yes});  // 上書き保存する
    r.wholeView();
    const std::vector<std::string> tables = symbolTables(s);
    const QImage view = p.drawing()->picture().image().copy();

    p.choose("Fmenu13", {vb::Answer::Yes});  // 作図を中止する
    ASSERT_EQ(s.EditMode, kModeNone);
    p.choose("Fmenu23");
    ASSERT_EQ(s.EditMode, kModeSymbols);
    r.wholeView();
    EXPECT_EQ(symbolTables(s), tables);
    EXPECT_TRUE(p.drawing()->picture().image() == view);

    // A picture of the window for a person to look at, when asked for: the house zoomed in.
    if (const char* dir = std::getenv("SUITE_SCREENSHOT_DIR")) {
        p.window->resize(960, 720);
        QApplication::processEvents();
        QTest::mouseClick(p.drawing()->zoomButton(), Qt::LeftButton);
        r.at(-4, -4);
        r.at(14, 11);
        QTest::mouseClick(r.kigo()->option1(2), Qt::LeftButton);  // the text tool's prompt
        QApplication::processEvents();
        p.window->grab().save(QString::fromLocal8Bit(dir) + "/symbols.png");
        QTest::mouseClick(r.kigo()->command1(), Qt::LeftButton);  // the CG panel window
        QApplication::processEvents();
        p.window->grab().save(QString::fromLocal8Bit(dir) + "/symbols-cg.png");
    }
}
