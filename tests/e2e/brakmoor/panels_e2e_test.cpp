// The CG panels road: a stored set with seven panels on floor 1 is opened in 記号入力, the CG
// panel window's "一覧・変更" lists them five to a page, a beam's heights are changed and a
// post moved 910 mm through the change and move dialogs, a panel deleted; the set saved,
// abandoned and opened again shows the same list. Then a 3D DXF model is read in the model
// window from the 3DDXF kind, taken over at 90° and placed as a panel.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/files.h"
#include "core/menu_states.h"
#include "panels/ui/kicg_window.h"
#include "panels/ui/model_import_window.h"
#include "panels/ui/panel_list_window.h"
#include "plan/ui/kigo_window.h"
#include "program_fixture.h"
#include "support/text_fit.h"

using e2e::Program;
using namespace brak;

namespace {

// Runs `act` on the next modal window of type W once it is shown.
template <class W>
void whenShown(std::function<void(W*)> act, int tries = 300) {
    QTimer::singleShot(10, [act, tries] {
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget()))
            act(w);
        else if (tries > 0)
            whenShown<W>(act, tries - 1);
    });
}

void click(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
}

// Panels of floor 1 as plain values, to compare across a reload.
std::vector<std::string> panelTable(const AppState& s) {
    std::vector<std::string> v{std::to_string(s.CgPanelNext(1))};
    for (int i = 1; i <= s.CgPanelNext(1); ++i) {
        std::string row;
        for (int f = 1; f <= 10; ++f) row += std::to_string(s.CgPanel(f, 1, i)) + " ";
        v.push_back(row + s.CgPanelFile(1, i));
    }
    return v;
}

// The numbers and first value cells of a shown page.
std::vector<std::string> shownRows(Formkici* list) {
    std::vector<std::string> v;
    for (int row = 1; row <= 5; ++row)
        v.push_back((list->label(1, row)->text() + "|" + list->label(2, row)->text() + "|" +
                     list->label(3, row)->text() + "|" + list->label(10, row)->text())
                        .toStdString());
    return v;
}

struct PanelsRoad {
    Program p{SUITE_RESOURCES_DIR};
    FormKigo* kigo() const { return p.window->findChild<FormKigo*>(); }
    FormKicg* kicg() const { return p.window->findChild<FormKicg*>(); }

    void openSymbols() {
        p.choose("Fmenu23");
        ASSERT_EQ(p.app.s.EditMode, kModeSymbols);
        click(kigo()->command1());  // CG記号
        ASSERT_TRUE(kicg()->isVisible());
    }
    void addPanel(int kind, std::array<float, 8> f, float f10, const std::string& text) {
        AppState& s = p.app.s;
        const int n = s.CgPanelNext(1) + 1;
        for (int k = 1; k <= 8; ++k) s.CgPanel(k, 1, n) = f[size_t(k - 1)];
        s.CgPanel(9, 1, n) = float(kind);
        s.CgPanel(10, 1, n) = f10;
        s.CgPanelFile(1, n) = text;
        s.CgPanelNext(1) = n;
    }
};

}  // namespace

TEST(PanelsRoad, ListChangeMoveSaveAndReopen) {
    PanelsRoad r;
    Program& p = r.p;
    AppState& s = p.app.s;
    ASSERT_TRUE(p.window);
    ASSERT_TRUE(p.exposed);
    s.FileName = "PANEL1";
    setChosenMenus(p.app);
    notifyMain(p.app);
    r.openSymbols();
    const std::string texture = p.appDir + "wall.bmp";
    QImage brick(32, 32, QImage::Format_RGB32);
    brick.fill(QColor(180, 60, 40));
    ASSERT_TRUE(brick.save(QString::fromStdString(texture), "BMP"));
    for (int i = 0; i < 5; ++i)
        r.addPanel(1, {960.f * i, 960, 960.f * i + 960, 960, 3500, 3500, 500, 500}, 25, texture);
    r.addPanel(6, {0, 1920, 1920, 1920, 3620, 3620, 3500, 3500}, 120, " 39372");
    r.addPanel(5, {4560, 2880, 4640, 2880, 3500, 3500, 500, 500}, 90, " 255");
    p.choose("Fmenu17", {vb::Answer::Yes});  // 上書き保存する
    p.choose("Fmenu13", {vb::Answer::Yes});  // 作図を中止する
    ASSERT_EQ(s.EditMode, kModeNone);
    r.openSymbols();
    ASSERT_EQ(s.CgPanelNext(1), 7);

    bool listed = false, changed = false, moved = false;
    whenShown<Formkici>([&](Formkici* list) {
        testing_support::expectTextFits(list);
        EXPECT_EQ(shownRows(list)[0], "1|垂直|0|500");
        EXPECT_FALSE(list->command(1)->isEnabled());
        EXPECT_FALSE(list->command(2)->isEnabled());
        ASSERT_TRUE(list->command(3)->isEnabled());
        EXPECT_FALSE(list->picture(1)->pixmap().isNull());  // the texture's thumbnail
        click(list->command(3));                            // 次へ
        EXPECT_EQ(shownRows(list), (std::vector<std::string>{"6|柱横|0|3500", "7|柱縦|4600|500",
                                                             "|||", "|||", "|||"}));
        EXPECT_FALSE(list->change(3)->isEnabled());
        EXPECT_FALSE(list->command(3)->isEnabled());
        // The beam: L1 2400, L2 2600, 幅 120 give upper heights 2520 and 2720.
        whenShown<Formkicisy>([&](Formkicisy* d) {
            testing_support::expectTextFits(d);
            EXPECT_EQ(d->kindName()->text(), QStringLiteral("柱横"));
            EXPECT_FALSE(d->box(0)->isVisible());
            d->box(1)->setText("2400");
            d->box(3)->setText("2600");
            click(d->apply());
            changed = true;
        });
        click(list->change(1));
        EXPECT_TRUE(list->isVisible());
        EXPECT_EQ(shownRows(list)[0], "6|柱横|0|2400");
        // The post moved 910 mm to the right: 480 units; the change dialog then cancelled.
        whenShown<Formkicisy>([&](Formkicisy* d) {
            whenShown<Formkicimv>([&](Formkicimv* m) {
                testing_support::expectTextFits(m);
                EXPECT_EQ(m->distance()->text(), QStringLiteral("0"));
                m->distance()->setText("910");
                click(m->direction(kMoveRight));
                moved = true;
            });
            click(d->move());
            EXPECT_EQ(d->corner(3)->text(), QStringLiteral("4600,2880"));  // as before the move
            click(d->cancel());
        });
        click(list->change(2));
        EXPECT_EQ(shownRows(list)[1], "7|柱縦|5080|500");
        // Panel 3 deleted from page 1.
        click(list->command(1));  // 先頭
        whenShown<Formkicisy>([&](Formkicisy* d) {
            p.f.messages.answers.push_back(vb::Answer::Yes);
            click(d->remove());
        });
        click(list->change(3));
        EXPECT_EQ(shownRows(list)[2], "|||");
        EXPECT_EQ(s.PickPhase, 0);
        // A picture of the list for a person to look at, when asked for.
        if (const char* dir = std::getenv("SUITE_SCREENSHOT_DIR"))
            list->grab().save(QString::fromLocal8Bit(dir) + "/panels-list.png");
        click(list->command(4));  // 閉じる
        listed = true;
    });
    click(r.kicg()->command(3));  // 一覧・変更
    ASSERT_TRUE(listed);
    ASSERT_TRUE(changed);
    ASSERT_TRUE(moved);
    EXPECT_EQ(s.PickStyle, kPickLine);  // restored after the list
    EXPECT_FLOAT_EQ(s.CgPanel(5, 1, 6), 2520);
    EXPECT_FLOAT_EQ(s.CgPanel(6, 1, 6), 2720);
    EXPECT_FLOAT_EQ(s.CgPanel(1, 1, 7), 4560 + 480);
    EXPECT_EQ(s.CgPanel(9, 1, 3), 0);

    p.choose("Fmenu17", {vb::Answer::Yes});
    // The deleted slot is gone from the saved set: the slots close up on reading.
    const std::vector<std::string> saved = panelTable(s);
    EXPECT_EQ(saved[0], "6");
    p.choose("Fmenu13", {vb::Answer::Yes});
    r.openSymbols();
    EXPECT_EQ(panelTable(s), saved);
    bool again = false;
    whenShown<Formkici>([&](Formkici* list) {
        click(list->command(3));
        EXPECT_EQ(shownRows(list)[0], "6|柱縦|5080|500");
        click(list->command(4));
        again = true;
    });
    click(r.kicg()->command(3));
    EXPECT_TRUE(again);
}

TEST(PanelsRoad, ModelImportedAndPlaced) {
    PanelsRoad r;
    Program& p = r.p;
    AppState& s = p.app.s;
    ASSERT_TRUE(p.window);
    s.FileName = "PANEL2";
    setChosenMenus(p.app);
    notifyMain(p.app);
    r.openSymbols();
    const std::string folder = p.appDir + "3DDXF/";
    // In a folder whose name is wider than the window: the path shows the file's own name.
    const std::string deep = "models_kept_for_the_house_of_the_suzuki_family_in_the_year_2026";
    std::filesystem::create_directories(folder + deep);
    const std::string model = folder + deep + "/box.dxf";
    std::filesystem::copy_file(std::string(SUITE_TEST_DATA) + "/panels/faces_r2000.dxf", model);

    bool read = false;
    whenShown<FormDXF>([&](FormDXF* w) {
        EXPECT_EQ(w->countLabel()->text(), QStringLiteral("0"));
        EXPECT_FALSE(w->orientation(1)->isEnabled());
        whenShown<QFileDialog>([&](QFileDialog* d) {
            EXPECT_EQ(QFileInfo(d->directory().path()).canonicalFilePath(),
                      QFileInfo(QString::fromStdString(folder)).canonicalFilePath());
            auto* name = d->findChild<QLineEdit*>("fileNameEdit");
            d->setDirectory(QString::fromStdString(folder + deep));
            QApplication::processEvents();
            name->clear();
            QTest::keyClicks(name, QStringLiteral("box.dxf"));
            QTest::keyClick(name, Qt::Key_Return);
        });
        click(w->chooseButton());
        EXPECT_EQ(w->countLabel()->text(), QStringLiteral("2"));
        EXPECT_EQ(w->rangeLabel(0)->text(), QStringLiteral("X=0～1000"));
        EXPECT_EQ(w->rangeLabel(2)->text(), QStringLiteral("H=0～2000"));
        EXPECT_EQ(w->sizeBox(1)->text(), QStringLiteral("500"));
        ASSERT_TRUE(w->orientation(1)->isEnabled());
        // 1820 typed into X: Y follows to 910.
        w->sizeBox(0)->setText("1820");
        QTest::keyClick(w->sizeBox(0), Qt::Key_Return);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->sizeBox(1)->text(), QStringLiteral("910"));
        testing_support::expectTextFits(w);
        EXPECT_TRUE(w->pathLabel()->text().endsWith("/box.dxf"))
            << w->pathLabel()->text().toStdString();
        if (const char* dir = std::getenv("SUITE_SCREENSHOT_DIR"))
            w->grab().save(QString::fromLocal8Bit(dir) + "/model-import.png");
        click(w->orientation(1));  // 90度
        read = true;
    });
    click(r.kicg()->option3(kCgModel));
    ASSERT_TRUE(read);
    EXPECT_EQ(s.CgDxfPath, model);
    EXPECT_EQ(s.CgPanelSize(1), 1);
    EXPECT_FLOAT_EQ(s.PickX(1), 48);
    EXPECT_FLOAT_EQ(s.PickY(1), 96);
    EXPECT_EQ(s.PickStyle, kPickPlacementBox);
    EXPECT_TRUE(r.kicg()->option3(kCgModel)->isChecked());
    EXPECT_FALSE(r.kicg()->state().modelView.isNull());  // DUM1.BMP in the preview
    for (const char* f : {"DUM.BMP", "DUM1.BMP", "DUM5.BMP", "DXFInfo.tmp"})
        EXPECT_TRUE(std::filesystem::exists(p.appDir + f)) << f;

    // Placed with one click: a 3DDXF panel of orientation 1 and scale 1.82.
    QTest::qWait(20);
    QTest::mouseClick(p.drawing()->wholeButton(), Qt::LeftButton);
    const UserScale sc = p.drawing()->picture().scale();
    p.clickAt(sc.left + sc.width / 2, sc.top + sc.height / 2);
    ASSERT_EQ(s.CgPanelNext(1), 1);
    EXPECT_EQ(s.CgPanel(9, 1, 1), 7);
    EXPECT_NEAR(s.CgPanel(5, 1, 1), 10000 + 18.2, 1e-2);
    EXPECT_EQ(s.CgPanelFile(1, 1), model);
}
