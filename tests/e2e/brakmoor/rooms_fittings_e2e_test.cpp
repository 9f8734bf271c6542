// The rooms and fittings road: walls and two sliding doors drawn in plan input, then in
// 部屋割付設定 a Japanese room, a Western room and a stair clicked on the drawing window, then in
// 建具設定 an external fitting and an internal fitting from the picker set on the doors; saved
// over, abandoned and opened again: the same tables and the same pixels in both views.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/menu_states.h"
#include "core/ui/input_dialogs.h"
#include "plan/ui/heya_window.h"
#include "plan/ui/tategu_window.h"
#include "program_fixture.h"
#include "symbols/ui/fitting_picker.h"

using e2e::Program;
using namespace brak;

namespace {

// Every field of the plan, room and drafting rows of floor 1 in use.
std::vector<int> tables(const AppState& s) {
    std::vector<int> v;
    for (int i = 1; i < s.PlanElemNext(1, 1); ++i)
        for (int k = 1; k <= 9; ++k) v.push_back(s.PlanElem(k, 1, i));
    v.push_back(-1);
    for (int i = 1; i < s.RoomElemNext(1); ++i)
        for (int k = 1; k <= 8; ++k) v.push_back(s.RoomElem(k, 1, i));
    v.push_back(-1);
    for (int i = 1; i < s.KigoElemNext(1, 1); ++i)
        for (int k = 1; k <= 5; ++k) v.push_back(s.KigoElem(k, 1, i));
    return v;
}

void pickCombo(QComboBox* c, int index) {
    c->setCurrentIndex(index);
    emit c->activated(index);
}

void saveShot(Program& p, const char* name) {
    if (const char* dir = std::getenv("SUITE_SCREENSHOT_DIR"))
        p.window->grab().save(QString::fromLocal8Bit(dir) + "/" + name);
}

}  // namespace

TEST(RoomsFittingsRoad, RoomsStairAndFittingsSavedAndOpenedAgain) {
    Program p(SUITE_RESOURCES_DIR);
    ASSERT_TRUE(p.window);
    ASSERT_TRUE(p.exposed);
    p.app.s.FileName = "HEYA1";
    setChosenMenus(p.app);
    notifyMain(p.app);

    // Plan input: four walls round 4 × 3 modules and two sliding doors in the lower wall.
    p.choose("Fmenu21");
    FormHeim* heim = p.palette();
    ASSERT_TRUE(heim);
    p.app.s.PitchIndex = 0;
    // Grid points of the 1/1 pitch, which counts from the picture's left and top edges: the
    // house's corner at the first one right of and below the origin, 48 units (half a module)
    // a step.
    const UserScale sc = p.drawing()->picture().scale();
    const double ox = sc.left + std::ceil(-sc.left / 48) * 48;
    const double oy = sc.top + std::ceil(-sc.top / 48) * 48;
    auto click = [&](double i, double j) { p.clickAt(ox + 48 * i, oy + 48 * j); };
    QTest::mouseClick(heim->option(1), Qt::LeftButton);
    pickCombo(heim->combo(1), 0);  // 壁のみ
    const int corners[5][2] = {{0, 0}, {8, 0}, {8, 6}, {0, 6}, {0, 0}};
    for (int k = 0; k < 4; ++k) {
        click(corners[k][0], corners[k][1]);
        click(corners[k + 1][0], corners[k + 1][1]);
    }
    QTest::mouseClick(heim->option(3), Qt::LeftButton);
    pickCombo(heim->combo(3), 0);  // ２枚戸
    click(2, 6);
    click(4, 6);
    click(5, 6);
    click(7, 6);
    // The doors are stored as laid; the lower wall keeps its one entry, drawn through.
    ASSERT_EQ(p.app.s.PlanElemNext(1, 1), 7);
    const std::vector<int> doors{5, 6};

    // 部屋割付設定: a 和室 of 2 × 2 modules (8 mats), a 洋室 below it, and a straight stair.
    p.choose("Fmenu20");
    ASSERT_EQ(p.app.s.EditMode, kModeRooms);
    auto* heya = p.window->findChild<FormHeya*>();
    ASSERT_TRUE(heya);
    EXPECT_TRUE(p.window->menuItem("Fmenu20")->isChecked());
    EXPECT_EQ(p.window->msg()->text(),
              QStringLiteral("室名設定領域の対角の始点を指示して下さい。"));
    p.app.s.PitchIndex = 0;
    click(0, 0);
    click(4, 4);
    ASSERT_EQ(p.app.s.RoomElemNext(1), 2);
    EXPECT_EQ(p.app.s.KigoElemNext(1, 1), 1 + 7 + 2);  // the joints and the name
    pickCombo(heya->roomList(), 1);                    // 洋室
    click(0, 4);
    click(4, 6);
    ASSERT_EQ(p.app.s.RoomElemNext(1), 3);
    QTest::mouseClick(heya->option(1), Qt::LeftButton);  // 階段設定, a straight flight
    ASSERT_EQ(p.app.s.InputItem, kItemStairFirst);
    bool asked = false;
    e2e::whenModal([&](QWidget* w) {
        auto* dansu = qobject_cast<FormDansu*>(w);
        if (!dansu) return;
        EXPECT_EQ(dansu->Text1->text().trimmed(), QStringLiteral("16"));
        asked = true;
        QTest::mouseClick(dansu->Command1, Qt::LeftButton);
    });
    click(4, 0);
    click(6, 0);
    click(4, 4);
    ASSERT_TRUE(asked);
    ASSERT_EQ(p.app.s.RoomElemNext(1), 3 + 1 + 16);
    EXPECT_EQ(p.app.s.RoomElem(5, 1, 3), 12);
    // A stair whose third point was misread is taken back with 中止: nothing of it stays.
    e2e::whenModal([&](QWidget* w) {
        if (auto* dansu = qobject_cast<FormDansu*>(w))
            QTest::mouseClick(dansu->Command2, Qt::LeftButton);
    });
    click(6, 4);
    click(6, 6);
    click(2, 5);
    EXPECT_EQ(p.app.s.RoomElemNext(1), 3 + 1 + 16);
    EXPECT_EQ(p.app.s.RoomElem(5, 1, 3 + 1 + 16), 0);
    saveShot(p, "rooms.png");

    // 建具設定: 網戸 on the left door, then an internal fitting from the picker on the right.
    p.choose("Fmenu22");
    ASSERT_EQ(p.app.s.EditMode, kModeFittings);
    auto* tategu = p.window->findChild<FormTategu*>();
    ASSERT_TRUE(tategu);
    EXPECT_TRUE(tategu->listButton()->isEnabled());  // it opens the fittings list
    EXPECT_EQ(p.window->msg()->text(), QStringLiteral("◎外部建具に設定する建具を指示して下さい｡"));
    QTest::mouseClick(tategu->accessory(0), Qt::LeftButton, {},
                      QPoint(8, tategu->accessory(0)->height() / 2));
    ASSERT_TRUE(tategu->state().ticked[0]);
    p.f.messages.answers.push_back(vb::Answer::Ok);
    click(3, 6);
    EXPECT_EQ(p.app.s.PlanElem(7, 1, doors[0]), 1800);
    EXPECT_EQ(p.app.s.PlanElem(6, 1, doors[0]) % 100, 2);  // set 2: 網戸
    bool picked = false;
    e2e::whenModal([&](QWidget* w) {
        auto* picker = qobject_cast<FormMuTa*>(w);
        if (!picker) return;
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("内部建具選択"));
        EXPECT_EQ(picker->List1()->count(), 80);
        QListWidget* list = picker->List1();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(3)).center());
        picked = true;
        if (const char* dir = std::getenv("SUITE_SCREENSHOT_DIR"))
            picker->grab().save(QString::fromLocal8Bit(dir) + "/fitting-picker.png");
        QTest::mouseClick(picker->Command1(), Qt::LeftButton);
    });
    QTest::mouseClick(tategu->option(1), Qt::LeftButton);  // 内部建具: the picker opens
    ASSERT_TRUE(picked);
    EXPECT_EQ(tategu->registeredLabel(0)->text().left(2), QStringLiteral("04"));
    ASSERT_EQ(p.app.s.InputItem, 1);
    p.f.messages.answers.push_back(vb::Answer::Ok);
    click(6, 6);
    EXPECT_EQ(p.app.s.PlanElem(6, 1, doors[1]) % 100, 4);
    EXPECT_EQ(p.app.s.PlanElem(7, 1, doors[1]), -1800);
    saveShot(p, "fittings.png");

    // Saved over, then the pictures of both views.
    p.choose("Fmenu17", {vb::Answer::Yes});
    const std::vector<int> before = tables(p.app.s);
    p.choose("Fmenu20");
    const QImage roomsBefore = p.drawing()->picture().image().copy();
    p.choose("Fmenu22");
    const QImage fittingsBefore = p.drawing()->picture().image().copy();

    p.choose("Fmenu13", {vb::Answer::Yes});  // 作図を中止する
    ASSERT_EQ(p.app.s.EditMode, kModeNone);
    p.choose("Fmenu20");
    ASSERT_EQ(p.app.s.EditMode, kModeRooms);
    EXPECT_EQ(tables(p.app.s), before);
    EXPECT_TRUE(p.drawing()->picture().image() == roomsBefore);
    p.choose("Fmenu22");
    EXPECT_TRUE(p.drawing()->picture().image() == fittingsBefore);
    // The fittings view shows the internal fitting in blue and the external one in red.
    FormSakuz* d = p.drawing();
    auto colourNear = [&](double x, double y, QRgb c) {
        const int px = static_cast<int>(d->picture().toPixelX(x)),
                  py = static_cast<int>(d->picture().toPixelY(y));
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx)
                if (d->picture().image().pixel(px + dx, py + dy) == c) return true;
        return false;
    };
    EXPECT_TRUE(colourNear(ox + 48 * 2.5, oy + 48 * 6, qRgb(255, 0, 0)));
    EXPECT_TRUE(colourNear(ox + 48 * 5.5, oy + 48 * 6, qRgb(0, 0, 255)));
}

// 建具設定 chosen on the launcher with the set closed, the fitting height's 尺 box clicked (the
// focus in it) and then the door on the drawing window, which takes the focus: the heights stay
// as they were put there, so the door gets 1800 mm, not the 1788 of the rounded "5.9" 尺.
TEST(RoomsFittingsRoad, LeavingAHeightBoxUnchangedKeepsItsHeight) {
    Program p(SUITE_RESOURCES_DIR);
    ASSERT_TRUE(p.window);
    ASSERT_TRUE(p.exposed);
    p.app.s.FileName = "TATE1";
    setChosenMenus(p.app);
    notifyMain(p.app);
    p.choose("Fmenu21");
    const UserScale sc = p.drawing()->picture().scale();
    e2e::Grid g{snapToPitch(96, sc.left, 48), snapToPitch(96, sc.top, 48)};
    e2e::buildLShapedHouse(p.app.s, g);
    const int door = p.app.s.PlanElemNext(1, 1);
    const int v[5] = {g.sx(1), g.sy(8), g.sx(3), g.sy(8), 2};  // a sliding door in the wing
    for (int f = 1; f <= 5; ++f) p.app.s.PlanElem(f, 1, door) = v[f - 1];
    p.app.s.PlanElemNext(1, 1) = door + 1;
    p.choose("Fmenu17", {vb::Answer::Yes});  // saved over
    p.choose("Fmenu13", {vb::Answer::Yes});  // 作図を中止する
    ASSERT_EQ(p.app.s.EditMode, kModeNone);

    QTest::mouseClick(p.window->launcherButton(3), Qt::LeftButton);
    ASSERT_EQ(p.app.s.EditMode, kModeFittings);
    auto* tategu = p.window->findChild<FormTategu*>();
    ASSERT_TRUE(tategu);
    QTest::mouseClick(tategu->shakuBox(0), Qt::LeftButton);
    ASSERT_TRUE(tategu->shakuBox(0)->hasFocus());
    p.app.s.PitchIndex = 0;
    p.f.messages.answers.push_back(vb::Answer::Ok);
    p.clickAt(g.x(2), g.y(8));
    EXPECT_FALSE(tategu->shakuBox(0)->hasFocus());
    EXPECT_EQ(p.app.s.PlanElem(7, 1, door), 1800);
    EXPECT_EQ(p.app.s.PlanElem(8, 1, door), 1800);
    EXPECT_EQ(tategu->mmBox(0)->text(), QStringLiteral("1800"));
    EXPECT_EQ(tategu->shakuBox(0)->text(), QStringLiteral("5.9"));
}

// 内部建具 with the picker closed unchosen, then an internal door clicked: the picker opens for
// that door, and its 決定 sets the chosen fitting on it, in the one click.
TEST(RoomsFittingsRoad, ADoorClickedBeforeAFittingIsChosenTakesThePickersChoice) {
    Program p(SUITE_RESOURCES_DIR);
    ASSERT_TRUE(p.window && p.exposed);
    p.chooseSampleHouse();
    p.choose("Fmenu22");
    auto* tategu = p.window->findChild<FormTategu*>();
    ASSERT_TRUE(tategu);
    e2e::whenModal([](QWidget* w) {
        if (auto* picker = qobject_cast<FormMuTa*>(w))
            QTest::mouseClick(picker->Command2(), Qt::LeftButton);
    });
    QTest::mouseClick(tategu->option(1), Qt::LeftButton);
    ASSERT_TRUE(tategu->registeredLabel(0)->text().isEmpty());
    // An internal door of the house.
    AppState& s = p.app.s;
    int door = 0;
    for (int i = 1; i < s.PlanElemNext(1, 1) && !door; ++i)
        if (s.PlanElem(7, 1, i) < 0) door = i;
    ASSERT_GT(door, 0);
    bool picked = false;
    e2e::whenModal([&](QWidget* w) {
        auto* picker = qobject_cast<FormMuTa*>(w);
        if (!picker) return;
        QListWidget* list = picker->List1();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(3)).center());
        picked = true;
        QTest::mouseClick(picker->Command1(), Qt::LeftButton);
    });
    p.f.messages.answers.push_back(vb::Answer::Ok);
    p.clickAt((s.PlanElem(1, 1, door) + s.PlanElem(3, 1, door)) / 20.0,
              (s.PlanElem(2, 1, door) + s.PlanElem(4, 1, door)) / 20.0);
    ASSERT_TRUE(picked);
    EXPECT_EQ(tategu->registeredLabel(0)->text().left(2), QStringLiteral("04"));
    EXPECT_EQ(s.PlanElem(6, 1, door) % 100, 4);
    EXPECT_EQ(s.PlanElem(7, 1, door), -1800);
    p.choose("Fmenu13", {vb::Answer::Yes});
}
