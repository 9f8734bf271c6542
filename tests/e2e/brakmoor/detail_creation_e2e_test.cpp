// The detailed-plan road: the sample house, entered on the drawing window's grid, is chosen,
// 平面詳細図作成 asks whether to take in the drafting elements, shows the floors in the window
// "平面詳細図" as they are derived, then the new plan of floor 1 is in the drawing window. With
// BRAKMOOR_SCREENSHOTS set to a folder, the main window is kept there as PNGs.
#include <gtest/gtest.h>

#include <QImage>
#include <QRadioButton>

#include <cstdlib>
#include <filesystem>

#include "core/menu_states.h"
#include "detail/ui/form_detail_edit.h"
#include "detail/ui/form_detail_new.h"
#include "program_fixture.h"
#include "support/text_fit.h"

using e2e::hasBlack;
using e2e::Program;
using namespace brak;
namespace fs = std::filesystem;

namespace {}  // namespace

TEST(DetailCreationRoad, PreviewedThenOpenedForEditing) {
    Program p(SUITE_RESOURCES_DIR);
    ASSERT_TRUE(p.window && p.exposed);
    for (const char* ext : {".M1", ".M2", ".CGK"})
        fs::copy_file(std::string(SUITE_TEST_DATA "/house/HOUSE") + ext, p.dataDir + "HOUSE" + ext);
    fs::copy_file(SUITE_TEST_DATA "/house/MPLNDAT.IDX", p.dataDir + "MPLNDAT.IDX");
    AppState& s = p.app.s;
    s.FileName = "HOUSE";
    setChosenMenus(p.app);
    notifyMain(p.app);

    // The preview window is up while the question is asked; when the editor opens it is gone.
    bool asked = false;
    p.f.messages.onShow = [&](const vb::MessageRequest& r) {
        auto* hs = p.window->findChild<FormHSnew*>();
        ASSERT_TRUE(hs);
        EXPECT_TRUE(hs->isVisible());
        EXPECT_EQ(hs->windowTitle(), QStringLiteral("平面詳細図"));
        testing_support::expectTextFits(hs);
        EXPECT_EQ(r.text, "記号取り込みしますか？");
        asked = true;
    };
    p.choose("Fmenu11", {vb::Answer::No});
    p.f.messages.onShow = nullptr;
    ASSERT_TRUE(asked);
    EXPECT_FALSE(p.window->findChild<FormHSnew*>());
    ASSERT_EQ(s.EditMode, kModeDetail);
    EXPECT_GT(s.DrawElemNext(1), 500);
    EXPECT_GT(s.DrawElemNext(2), 300);
    ASSERT_TRUE(p.drawing());
    EXPECT_TRUE(hasBlack(p.drawing()->picture().image()));
    for (const char* name : {"DMH.KIG", "DMH.HXS", "DMH.DMD"})
        EXPECT_FALSE(fs::exists(s.AppDir + name)) << name;
    if (const char* dir = std::getenv("BRAKMOOR_SCREENSHOTS")) {
        // Zoomed with 拡大 to floor 1 and a margin round it, so that the plan fills the window;
        // 再表示 takes away the cross-hair the last click left where the pointer was.
        FormSakuz* d = p.drawing();
        QTest::mouseClick(d->zoomButton(), Qt::LeftButton);
        for (QPoint corner : {QPoint(470, 100), QPoint(1110, 620)}) {  // in the window
            const QPoint at = d->canvasWidget()->mapFrom(p.window.get(), corner);
            p.clickAt(d->picture().fromPixelX(at.x()), d->picture().fromPixelY(at.y()));
        }
        // The tool in force, 下書線, chosen again for its prompt.
        QTest::mouseClick(p.window->findChild<FormHSsk*>()->option1(0), Qt::LeftButton);
        QTest::mouseClick(d->redisplayButton(), Qt::LeftButton);
        QApplication::processEvents();
        p.window->grab().save(QString::fromUtf8(dir) + "/detail-editor.png");
    }
}
