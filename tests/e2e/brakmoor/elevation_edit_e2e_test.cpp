// The elevation editing road: a corpus house, entered on the drawing window's grid, gets its
// elevation made and stored, which is opened for correction; face 2 is chosen from the View
// menu, a line is drawn and a text typed on it, a window is moved down, the elevation is saved over
// the stored one with 保存して作図終了 and opened again: the same faces, and the same picture of
// face 2. With BRAKMOOR_SCREENSHOTS set to a folder, the main window is kept there as a PNG.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <cstdlib>

#include "core/menu_states.h"
#include "core/ui/input_dialogs.h"
#include "elevation/elevation_view.h"
#include "elevation/ui/form_ritu.h"
#include "program_fixture.h"
#include "support/text_fit.h"
#include "symbols/ui/fitting_picker.h"
#include "tools/common/house_corpus.h"

using e2e::allFaces;
using e2e::Program;
using namespace brak;

namespace {

std::array<int, 5> last(const AppState& s, int face, int back = 0) {
    const int i = s.DrawElemNext(face) - 1 - back;
    return {s.DrawElem(face, 1, i), s.DrawElem(face, 2, i), s.DrawElem(face, 3, i),
            s.DrawElem(face, 4, i), s.DrawElem(face, 5, i)};
}

// The window lines of face 2, their ends.
std::vector<std::array<int, 4>> windowLines(const AppState& s) {
    std::vector<std::array<int, 4>> lines;
    for (int i = 1; i < s.DrawElemNext(2); ++i)
        if (s.DrawElem(2, 5, i) == kRituWindowLine)
            lines.push_back({s.DrawElem(2, 1, i), s.DrawElem(2, 2, i), s.DrawElem(2, 3, i),
                             s.DrawElem(2, 4, i)});
    return lines;
}

}  // namespace

TEST(ElevationEditRoad, StoredFaceCorrectedSavedAndOpenedAgain) {
    Program p(SUITE_RESOURCES_DIR);
    ASSERT_TRUE(p.window && p.exposed);
    const tools::CorpusHouse house = tools::corpusHouses()[29];  // C30, as in the README
    {
        tools::BuilderServices svc;
        App builder(svc.services());
        ASSERT_TRUE(tools::enterAndSaveCorpusHouse(builder, p.appDir, p.dataDir, house));
    }
    AppState& s = p.app.s;
    s.FileName = house.name();
    setChosenMenus(p.app);
    notifyMain(p.app);
    // The stored elevation: made once and saved.
    p.choose("Fmenu3", {vb::Answer::Yes, vb::Answer::Yes});
    ASSERT_EQ(s.EditMode, kModeElevation);
    p.choose("Fmenu12", {vb::Answer::Yes});
    ASSERT_TRUE(vb::resolveFile(p.dataDir, house.name() + ".M3"));

    p.choose("Fmenu3", {vb::Answer::No});  // 新規作成しますか？ No: the stored one
    ASSERT_EQ(s.EditMode, kModeElevation);
    auto* ritu = p.window->findChild<FormRitu*>();
    ASSERT_TRUE(ritu);
    ASSERT_TRUE(p.drawing());
    // The palette shows its captions and the longest symbol caption whole.
    ritu->palette().symbolCaption = "60ＷＷＷＷ";
    ritu->refresh();
    testing_support::expectTextFits(ritu);
    ritu->palette().symbolCaption.clear();
    ritu->refresh();
    p.choose("Vmenu4");  // 次面へ移動
    ASSERT_EQ(s.CurFloor, 2);
    EXPECT_EQ(p.window->label("Label2(5)")->text(), QStringLiteral(" 2面"));
    s.PitchIndex = 0;  // the module grid's 48 units, counted from (-976, -489)
    const int before = s.DrawElemNext(2);
    const std::vector<std::array<int, 4>> windowsBefore = windowLines(s);
    ASSERT_EQ(windowsBefore.size(), 80u);  // two windows on floor 1, one on floor 3

    // A solid line.
    QTest::mouseClick(ritu->option2(0), Qt::LeftButton);
    EXPECT_EQ(p.window->msg()->text(), QStringLiteral("◎線の始点を指示して下さい｡"));
    p.clickAt(320, 135);
    p.clickAt(800, 135);
    EXPECT_EQ(last(s, 2), (std::array<int, 5>{3200, 1350, 8000, 1350, 1}));

    // A text of two characters at a click, beside floor 3.
    QTest::mouseClick(ritu->option1(5), Qt::LeftButton);
    EXPECT_EQ(s.InputItem, kRituTextItem);
    bool typed = false;
    e2e::whenModal([&](QWidget* w) {
        auto* mojin = qobject_cast<FormMojin*>(w);
        if (!mojin) return;
        mojin->Text1->setText(QStringLiteral("東面"));
        QTest::mouseClick(mojin->Command1, Qt::LeftButton);
        typed = true;
    });
    p.clickAt(416, 279);
    ASSERT_TRUE(typed);
    EXPECT_EQ(last(s, 2, 1), (std::array<int, 5>{4160, 2790, 0, int(int16_t(0x938C)), 11}));
    EXPECT_EQ(last(s, 2), (std::array<int, 5>{4310, 2790, 0, int(int16_t(0x96CA)), 11}));

    // The right window of floor 1 framed, then lowered by one step of the half pitch.
    QTest::mouseClick(ritu->option1(4), Qt::LeftButton);
    p.clickAt(704, 567);
    p.clickAt(560, 471);
    EXPECT_EQ(s.PickStyle, kPickNone);
    s.PitchIndex = 1;  // 24 units
    p.clickAt(584, 495);
    s.PitchIndex = 0;
    EXPECT_EQ(s.PickStyle, kPickRect);
    const std::vector<std::array<int, 4>> windowsAfter = windowLines(s);
    ASSERT_EQ(windowsAfter.size(), windowsBefore.size());
    int moved = 0;
    for (size_t k = 0; k < windowsAfter.size(); ++k) {
        const std::array<int, 4>& b = windowsBefore[k];
        const bool framed = b[0] >= 5600 && b[2] <= 7040 && b[1] >= 4710 && b[3] <= 5670;
        const int dy = framed ? 240 : 0;
        moved += framed;
        EXPECT_EQ(windowsAfter[k], (std::array<int, 4>{b[0], b[1] + dy, b[2], b[3] + dy})) << k;
    }
    EXPECT_EQ(moved, 33);
    EXPECT_EQ(s.DrawElemNext(2), before + 3);

    // Tiles on the wall of floor 2: the outline and the pattern.
    QTest::mouseClick(ritu->option1(2), Qt::LeftButton);
    p.clickAt(512, 375);
    p.clickAt(704, 423);
    EXPECT_EQ(last(s, 2), (std::array<int, 5>{5120, 3750, 7040, 4230, 7}));

    // A dimension under the ground line, its proposed millimetres taken as offered.
    QTest::mouseClick(ritu->option1(6), Qt::LeftButton);
    bool measured = false;
    e2e::whenModal([&](QWidget* w) {
        auto* sojin = qobject_cast<FormSojin*>(w);
        if (!sojin) return;
        EXPECT_EQ(sojin->Text1->text(), QStringLiteral("8000"));
        QTest::mouseClick(sojin->Command1, Qt::LeftButton);
        measured = true;
    });
    p.clickAt(368, 663);
    p.clickAt(752, 663);
    p.clickAt(752, 711);
    ASSERT_TRUE(measured);
    EXPECT_EQ(last(s, 2), (std::array<int, 5>{5600, 6630, 20, 800, 12}));

    // A registered symbol: the picker first, then the placement after the question.
    bool picked = false;
    e2e::whenModal([&](QWidget* w) {
        auto* picker = qobject_cast<FormMuTa*>(w);
        if (!picker) return;
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("登録記号"));
        QListWidget* list = picker->List1();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0)).center());
        QTest::mouseClick(picker->Command1(), Qt::LeftButton);
        picked = true;
    });
    QTest::mouseClick(ritu->option1(11), Qt::LeftButton);
    ASSERT_TRUE(picked);
    EXPECT_EQ(ritu->symbolLabel()->text().left(2), QStringLiteral("01"));
    EXPECT_EQ(s.InputItem, kRituSymbolPlaceItem);
    EXPECT_EQ(s.PickX(2), 40);
    EXPECT_EQ(s.PickY(1), 70);
    const int beforeSymbol = s.DrawElemNext(2);
    p.f.messages.answers.push_back(vb::Answer::Yes);
    p.clickAt(224, 615);
    EXPECT_EQ(p.f.messages.shown.back().text, "選択した登録記号を入れますか？");
    EXPECT_EQ(s.DrawElemNext(2), beforeSymbol + 3);

    // Face 1 and back: face 2 drawn afresh from its table.
    const QImage drawn = p.drawing()->picture().image().copy();
    p.choose("Vmenu5");
    EXPECT_EQ(s.CurFloor, 1);
    p.choose("Vmenu4");
    const std::string faces = allFaces(s);
    const QImage face2 = p.drawing()->picture().image().copy();
    EXPECT_TRUE(face2 == drawn);

    p.choose("Fmenu12", {vb::Answer::Yes});  // 保存して作図終了, over the stored elevation
    EXPECT_EQ(s.EditMode, kModeNone);
    p.choose("Fmenu3", {vb::Answer::No});
    ASSERT_EQ(s.EditMode, kModeElevation);
    EXPECT_EQ(allFaces(s), faces);
    p.choose("Vmenu4");
    ASSERT_TRUE(p.drawing());
    EXPECT_TRUE(p.drawing()->picture().image() == face2);
    if (const char* dir = std::getenv("BRAKMOOR_SCREENSHOTS")) {
        // The face as opened again, zoomed to fill the window, from the tree to the dimension below
        // it; 再表示 takes away the cross-hair the last click left where the pointer was.
        QTest::mouseClick(p.drawing()->zoomButton(), Qt::LeftButton);
        p.clickAt(180, 60);
        p.clickAt(800, 740);
        QTest::mouseClick(p.drawing()->redisplayButton(), Qt::LeftButton);
        QApplication::processEvents();
        p.window->grab().save(QString::fromUtf8(dir) + "/elevation-editing.png");
    }
}
