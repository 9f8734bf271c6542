// The roof plan road: an L-shaped house is opened in 屋根伏図入力, the eave range of its main
// block shown, a bulk gable roof dragged over it, the wing outlined as a roof face over its own
// eave range, a line's kind shown and changed, the set saved over, abandoned and opened again:
// the roof tables are the same and the roof view draws the same pixels.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstdlib>
#include <vector>

#include "core/menu_states.h"
#include "plan/ui/yane_window.h"
#include "program_fixture.h"
#include "support/text_fit.h"

using e2e::buildLShapedHouse;
using e2e::Grid;
using e2e::Program;
using namespace brak;

namespace {

// The roof tables as plain numbers, to compare before and after a reload.
std::vector<int> roofTables(const AppState& s) {
    std::vector<int> v;
    for (int k = 1; k <= 3; ++k) v.push_back(s.YaneCount(1, 1, k));
    for (int i = 1; i < s.YaneCount(1, 1, 1); ++i)
        for (int f = 1; f <= 9; ++f) v.push_back(s.YaneLine(1, f, i));
    for (int i = 1; i < s.YaneCount(1, 1, 2); ++i)
        for (int f = 1; f <= 9; ++f) v.push_back(s.YaneFace(1, f, i));
    return v;
}

struct RoofRoad {
    Program p;
    Grid g;
    FormYane* roof() const { return p.window->findChild<FormYane*>(); }

    // Opens the set's plan, switches to the roof editor with the whole area in view and builds
    // the house on the grid there.
    bool open(const char* name) {
        if (!p.window || !p.exposed) return false;
        p.app.s.FileName = name;
        setChosenMenus(p.app);
        notifyMain(p.app);
        p.choose("Fmenu21");  // 図面入力
        p.choose("Fmenu24");  // 屋根伏図入力
        if (p.app.s.EditMode != kModeRoof || !roof()) return false;
        wholeView();
        const UserScale sc = p.drawing()->picture().scale();
        g.ox = snapToPitch(96, sc.left, 48);
        g.oy = snapToPitch(96, sc.top, 48);
        buildLShapedHouse(p.app.s, g);
        wholeView();
        return true;
    }
    // The whole area in view, picks on the half-module grid.
    void wholeView() {
        QTest::mouseClick(p.drawing()->wholeButton(), Qt::LeftButton);
        p.app.s.PitchIndex = 0;
    }
    void tool(int option) { QTest::mouseClick(roof()->option(option), Qt::LeftButton); }
    void chooseIn(QComboBox* combo, int index) {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    void at(int i, int j) { p.clickAt(g.x(i), g.y(j)); }
    void rectangle(int i1, int j1, int i2, int j2) {
        at(i1, j1);
        at(i2, j2);
    }
    // A bulk roof of the given kind over a rectangle.
    void bulk(int kind, int i1, int j1, int i2, int j2) {
        tool(6);  // 一括屋根入力
        chooseIn(roof()->bulkCombo(), kind);
        rectangle(i1, j1, i2, j2);
    }
    void moveTo(int i, int j) {
        FormSakuz* d = p.drawing();
        QTest::mouseMove(d->canvasWidget(),
                         QPoint(static_cast<int>(d->picture().toPixelX(g.x(i))),
                                static_cast<int>(d->picture().toPixelY(g.y(j)))));
    }
    QImage roofView() { return p.drawing()->picture().image().copy(); }
};

}  // namespace

TEST(RoofRoad, GableAndWingSavedAndOpenedAgain) {
    RoofRoad r;
    ASSERT_TRUE(r.open("ROOF1"));
    Program& p = r.p;
    AppState& s = p.app.s;
    EXPECT_EQ(p.window->msg()->text(), QStringLiteral("◎軒の対角の始点を指示して下さい｡"));
    EXPECT_TRUE(p.window->menuItem("Fmenu13")->isEnabled());  // the old palette's unload came first
    EXPECT_TRUE(p.window->menuItem("Fmenu24")->isChecked());
    EXPECT_FALSE(p.window->menuItem("Vmenu8")->isEnabled());

    // A pitch out of range typed into its box is put back when the canvas is clicked, and the
    // tool falls back to 軒出範囲表示; that click is the first corner of an eave range.
    const Grid& g = r.g;
    r.tool(6);
    QLineEdit* pitch = r.roof()->box(2);
    pitch->setFocus();
    pitch->selectAll();
    QTest::keyClicks(pitch, "0.5");
    EXPECT_EQ(pitch->text(), QStringLiteral("0.5"));
    r.at(0, 0);
    EXPECT_EQ(pitch->text(), QStringLiteral("4.0"));
    EXPECT_EQ(s.InputItem, kYaneEaveRange);
    EXPECT_EQ(s.PickPhase, 1);

    // The eave range of the main block: grown by half a module on every side.
    r.at(8, 4);
    ASSERT_EQ(s.Roof.DrawElemNext(2), 1);
    EXPECT_EQ(s.Roof.YaneWork(1, 1), g.sx(-1));
    EXPECT_EQ(s.Roof.YaneWork(4, 1), g.sy(5));

    // A gable divided along x over the eave range; the height box says 3000 mm. Its south eave
    // runs over the wing's room along the wing's width and is split there: wall-side over the
    // wing, a fascia either side of it.
    r.bulk(1, -1, -1, 9, 5);
    ASSERT_EQ(s.YaneCount(1, 1, 1) - 1, 8 + 2);
    EXPECT_EQ(s.YaneCount(1, 1, 3), 3);
    EXPECT_EQ(s.YaneLine(1, 7, 1) % 100, 1);  // eaves over the range, not on the walls: 鼻隠し
    EXPECT_EQ(s.YaneLine(1, 3, 1), 4496);

    // The wing: its eave range, then its outline picked on the range's corners and the eave
    // edge at its far side.
    r.tool(0);
    r.rectangle(0, 4, 4, 8);
    r.tool(3);  // 屋根入力, 軒基準
    ASSERT_EQ(s.InputItem, kYaneEaveBased);
    for (auto [i, j] : {std::pair{-1, 5}, {5, 5}, {5, 9}, {-1, 9}, {-1, 5}}) r.at(i, j);
    EXPECT_EQ(s.PickStyle, kPickRoof);
    r.moveTo(2, 7);  // the next move writes the prompt of the step
    EXPECT_EQ(p.window->msg()->text(), QStringLiteral("◎軒先の線を指示して下さい｡"));
    r.at(2, 9);
    ASSERT_EQ(s.YaneCount(1, 1, 1) - 1, 14);
    EXPECT_EQ(s.YaneCount(1, 1, 3), 4);
    EXPECT_GT(s.YaneCount(1, 1, 2) - 1, 40);  // tile lines on all three faces

    // The content display of the wing's eave, and its kind changed in the dialog.
    r.tool(4);
    r.at(2, 9);
    FormYane* y = r.roof();
    EXPECT_EQ(y->valueBox(0)->text(), QStringLiteral("鼻隠し"));
    EXPECT_EQ(y->valueBox(5)->text(), QStringLiteral("910"));
    testing_support::expectTextFits(y);
    ASSERT_TRUE(y->kindButton()->isEnabled());
    const int shown = s.ReqCode;
    bool changed = false;
    e2e::whenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<FormYch*>(w);
        if (!dialog) return;
        EXPECT_FALSE(dialog->option(3)->isEnabled());  // a level line stays level
        testing_support::expectTextFits(dialog);
        QTest::mouseClick(dialog->option(2), Qt::LeftButton);  // 壁付き
        QTest::mouseClick(dialog->changeButton(), Qt::LeftButton);
        changed = true;
    });
    QTest::mouseClick(y->kindButton(), Qt::LeftButton);
    ASSERT_TRUE(changed);
    EXPECT_EQ(s.YaneLine(1, 7, shown) % 100, kYaneWall);
    EXPECT_EQ(y->valueBox(0)->text(), QStringLiteral("壁付"));

    p.choose("Fmenu17", {vb::Answer::Yes});  // 上書き保存する
    ASSERT_TRUE(vb::resolveFile(p.dataDir, "ROOF1.M2"));
    r.wholeView();  // the same view as after the set is opened again
    ASSERT_EQ(s.EditMode, kModeRoof);
    EXPECT_FALSE(r.roof()->kindButton()->isEnabled());  // the set was read again
    EXPECT_EQ(s.Roof.DrawElemNext(2), 0);
    const std::vector<int> saved = roofTables(s);
    const QImage before = r.roofView();

    p.choose("Fmenu13", {vb::Answer::Yes});  // 作図を中止する
    ASSERT_EQ(s.EditMode, kModeNone);
    p.choose("Fmenu24");
    ASSERT_EQ(s.EditMode, kModeRoof);
    EXPECT_EQ(roofTables(s), saved);
    r.wholeView();
    const QImage after = r.roofView();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(after == before);
    // The roof is drawn: the main block's eave as a light magenta fascia line.
    FormSakuz* d = p.drawing();
    const int ex = static_cast<int>(d->picture().toPixelX(g.x(3))),
              ey = static_cast<int>(d->picture().toPixelY(g.y(-1)));
    EXPECT_EQ(after.pixel(ex, ey), qRgb(255, 0, 255));
}

TEST(RoofRoad, HipAndGableOverTheSmallHouse) {
    RoofRoad r;
    ASSERT_TRUE(r.open("ROOF2"));
    Program& p = r.p;
    AppState& s = p.app.s;
    r.rectangle(0, 0, 8, 4);
    r.rectangle(0, 4, 4, 8);
    r.bulk(0, -1, -1, 9, 5);  // 寄せ棟 over the main block
    r.bulk(2, -1, 5, 5, 9);   // 切妻縦分割 over the wing
    ASSERT_EQ(s.YaneCount(1, 1, 3), 7);
    // The hip's south eave is split where it runs over the wing's room.
    EXPECT_EQ(s.YaneCount(1, 1, 1) - 1, 14 + 8 + 2);
    p.choose("Fmenu17", {vb::Answer::Yes});
    // A picture of the window for a person to look at, when asked for: the house zoomed in.
    if (const char* dir = std::getenv("SUITE_SCREENSHOT_DIR")) {
        p.window->resize(960, 720);
        QApplication::processEvents();
        QTest::mouseClick(p.drawing()->zoomButton(), Qt::LeftButton);
        r.at(-4, -2);
        r.at(12, 11);
        r.tool(6);  // the tool's prompt again
        // 再表示 takes away the cross-hair the last click left where the pointer was.
        QTest::mouseClick(p.drawing()->redisplayButton(), Qt::LeftButton);
        QApplication::processEvents();
        p.window->grab().save(QString::fromLocal8Bit(dir) + "/roof-plan.png");
    }
}
