// The elevation road: a stored house is chosen, 立面図作成 asks about the ridge tiles and shows
// the four faces in the new-elevation window as they are made, goes on to the correction on
// face 1, the next face is shown, the elevation is saved with 保存して作図終了, and 立面図作成
// again opens the saved elevation (新規作成しますか？ No) with the same faces on the screen.
// With BRAKMOOR_SCREENSHOTS set to a folder, the main window is kept there as PNGs.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>

#include <cstdlib>
#include <filesystem>

#include "core/menu_states.h"
#include "elevation/elevation_view.h"
#include "elevation/ui/form_ritu.h"
#include "elevation/ui/form_rnew.h"
#include "program_fixture.h"
#include "support/text_fit.h"

using e2e::allFaces;
using e2e::hasBlack;
using e2e::Program;
using namespace brak;
namespace fs = std::filesystem;

namespace {

void keepScreen(Program& p, const char* name) {
    if (const char* dir = std::getenv("BRAKMOOR_SCREENSHOTS"))
        p.window->grab().save(QString::fromUtf8(dir) + "/" + name);
}

}  // namespace

TEST(ElevationRoad, GeneratedCorrectedSavedOpenedAgain) {
    Program p(SUITE_RESOURCES_DIR);
    ASSERT_TRUE(p.window && p.exposed);
    for (const char* ext : {".M1", ".M2", ".CGK"})
        fs::copy_file(std::string(SUITE_TEST_DATA "/elevation/HOUSE2") + ext,
                      p.dataDir + "HOUSE2" + ext);
    fs::copy_file(SUITE_TEST_DATA "/elevation/MPLNDAT.IDX", p.dataDir + "MPLNDAT.IDX");
    AppState& s = p.app.s;
    s.FileName = "HOUSE2";
    setChosenMenus(p.app);
    notifyMain(p.app);

    // While the faces are made the new-elevation window covers the work area; at the closing
    // question it shows all four.
    bool previewed = false;
    p.f.messages.onShow = [&](const vb::MessageRequest& r) {
        auto* rnew = p.window->findChild<FormRnew*>();
        ASSERT_TRUE(rnew);
        EXPECT_TRUE(rnew->isVisible());
        if (r.text != "修正作業へ移りますか？") return;
        QApplication::processEvents();
        testing_support::expectTextFits(rnew);
        for (int f = 1; f <= 4; ++f) EXPECT_TRUE(hasBlack(rnew->viewImage(f))) << f;
        keepScreen(p, "elevation-new.png");
        previewed = true;
    };
    p.choose("Fmenu3", {vb::Answer::Yes, vb::Answer::Yes});
    p.f.messages.onShow = nullptr;
    ASSERT_TRUE(previewed);
    EXPECT_FALSE(p.window->findChild<FormRnew*>());
    ASSERT_EQ(s.EditMode, kModeElevation);
    ASSERT_TRUE(p.window->findChild<FormRitu*>());
    ASSERT_TRUE(p.drawing());
    EXPECT_EQ(p.window->label("Label2(5)")->text(), QStringLiteral(" 1面"));
    EXPECT_TRUE(p.window->menuItem("Fmenu12")->isEnabled());
    EXPECT_TRUE(hasBlack(p.drawing()->picture().image()));
    keepScreen(p, "elevation-editor.png");
    const QImage face1 = p.drawing()->picture().image().copy();

    p.choose("Vmenu4");  // 次面へ移動
    EXPECT_EQ(s.CurFloor, 2);
    EXPECT_EQ(p.window->label("Label2(5)")->text(), QStringLiteral(" 2面"));
    EXPECT_FALSE(p.drawing()->picture().image() == face1);

    const std::string faces = allFaces(s);
    p.choose("Fmenu12", {vb::Answer::Yes});  // 保存して作図終了
    ASSERT_TRUE(vb::resolveFile(p.dataDir, "HOUSE2.M3"));
    EXPECT_EQ(s.EditMode, kModeNone);
    EXPECT_FALSE(p.window->findChild<FormRitu*>());

    p.f.messages.shown.clear();
    p.choose("Fmenu3", {vb::Answer::No});  // 新規作成しますか？ No: the stored one
    ASSERT_EQ(p.f.messages.shown.size(), 1u);
    EXPECT_EQ(p.f.messages.shown[0].text, "新規作成しますか？");
    ASSERT_EQ(s.EditMode, kModeElevation);
    EXPECT_EQ(allFaces(s), faces);
    ASSERT_TRUE(p.drawing());
    EXPECT_TRUE(p.drawing()->picture().image() == face1);
}
