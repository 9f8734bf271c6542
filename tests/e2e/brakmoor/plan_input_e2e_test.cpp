// The first road from click to saved file: a drawing set is chosen, plan input opened from the
// File menu, a wall clicked on the drawing window between two grid points, the set saved over,
// the drawing abandoned and opened again: the wall is there with the same coordinates, in the
// tables and on the canvas.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <filesystem>

#include "core/menu_states.h"
#include "program_fixture.h"

using namespace brak;

using e2e::Program;

TEST(PlanInputRoad, AWallClickedSavedAndOpenedAgain) {
    Program p;
    ASSERT_TRUE(p.window);
    ASSERT_TRUE(p.exposed);
    ASSERT_EQ(p.app.s.EnvSetting(1), p.dataDir);

    // A new set, as the drawing-set dialog leaves it chosen.
    p.app.s.FileName = "ROAD1";
    setChosenMenus(p.app);
    notifyMain(p.app);

    p.choose("Fmenu21");  // 図面入力
    ASSERT_EQ(p.app.s.EditMode, kModePlan);
    ASSERT_TRUE(p.drawing());
    FormHeim* heim = p.palette();
    ASSERT_TRUE(heim);
    EXPECT_EQ(p.window->msg()->text(), QStringLiteral("対角の始点を指示してください。"));
    // The tool window fills the column beside the drawing window in its own light grey.
    EXPECT_EQ(heim->height(), p.window->paletteColumn()->height());
    const QImage look = heim->grab().toImage();
    EXPECT_EQ(look.pixelColor(3, look.height() - 3), QColor(222, 222, 222));
    EXPECT_EQ(look.pixelColor(look.width() - 3, look.height() / 2), QColor(222, 222, 222));

    // The wall row, "壁のみ".
    QTest::mouseClick(heim->option(1), Qt::LeftButton);
    heim->combo(1)->setCurrentIndex(0);
    emit heim->combo(1)->activated(0);
    ASSERT_EQ(p.app.s.InputItem, 3);
    EXPECT_EQ(p.window->msg()->text(), QStringLiteral("壁の始点を指示してください。"));

    p.app.s.PitchIndex = 0;  // the 1/1 pitch: 48 units
    p.clickAt(96, 96);
    p.clickAt(384, 96);
    ASSERT_EQ(p.app.s.PlanElemNext(1, 1), 2);
    const int wall[5] = {p.app.s.PlanElem(1, 1, 1), p.app.s.PlanElem(2, 1, 1),
                         p.app.s.PlanElem(3, 1, 1), p.app.s.PlanElem(4, 1, 1),
                         p.app.s.PlanElem(5, 1, 1)};
    EXPECT_EQ(wall[4], 1);
    EXPECT_EQ(wall[1], wall[3]);
    EXPECT_LT(wall[0], wall[2]);
    // On the grid, which counts from the whole area's left edge at -976.
    EXPECT_EQ((wall[0] + 9760) % 480, 0);
    EXPECT_EQ((wall[2] + 9760) % 480, 0);

    p.choose("Fmenu17", {vb::Answer::Yes});  // 上書き保存する
    EXPECT_TRUE(vb::resolveFile(p.dataDir, "ROAD1.M1"));
    EXPECT_EQ(p.app.s.EditMode, kModePlan);

    p.choose("Fmenu13", {vb::Answer::Yes});  // 作図を中止する
    EXPECT_EQ(p.app.s.EditMode, kModeNone);
    EXPECT_FALSE(p.drawing());

    p.choose("Fmenu21");
    ASSERT_EQ(p.app.s.EditMode, kModePlan);
    ASSERT_EQ(p.app.s.PlanElemNext(1, 1), 2);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(p.app.s.PlanElem(k, 1, 1), wall[k - 1]) << k;
    // The wall is drawn: its outline in black across its middle, within its thickness.
    FormSakuz* d = p.drawing();
    const QImage& image = d->picture().image();
    int mx = static_cast<int>(d->picture().toPixelX((wall[0] + wall[2]) / 20.0));
    int top = static_cast<int>(d->picture().toPixelY(wall[1] / 10.0 - 4));
    int bottom = static_cast<int>(d->picture().toPixelY(wall[1] / 10.0 + 4));
    int black = 0;
    for (int y = top; y <= bottom; ++y) black += image.pixel(mx, y) == qRgb(0, 0, 0);
    EXPECT_GE(black, 2);  // both faces of the wall
    // Edit › Ｘ軸（左右）反転 mirrors the floor through the plan editor and redraws it.
    int beeps = p.f.messages.beeps;
    p.choose("Emenu2");
    EXPECT_EQ(p.app.s.PlanElem(1, 1, 1), 11200 - wall[2]);
    EXPECT_EQ(p.app.s.PlanElem(3, 1, 1), 11200 - wall[0]);
    EXPECT_EQ(p.f.messages.beeps, beeps + 1);
    EXPECT_EQ(p.app.s.InputItem, 0);  // the tool in force (the guide rectangle) stays chosen
    // A picture of the window for a person to look at, when asked for.
    if (const char* dir = std::getenv("SUITE_SCREENSHOT_DIR"))
        p.window->grab().save(QString::fromLocal8Bit(dir) + "/plan-input.png");
}
