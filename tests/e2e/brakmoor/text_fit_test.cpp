// Every window of Brakmoor, opened offscreen with the longest values its fields and lists can
// show, in the program's font: no label, field, button, list entry or cell text is wider than
// the space it is shown in.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/ui/text_room.h"
#include "core/menu_states.h"
#include "core/ui/input_dialogs.h"
#include "core/ui/version_window.h"
#include "program_fixture.h"
#include "project/set_index.h"
#include "project/ui/form_data.h"
#include "project/ui/form_file.h"
#include "project/ui/form_kihon.h"
#include "project/ui/form_prset.h"
#include "support/text_fit.h"
#include "symbols/ui/symbol_picker.h"

using namespace brak;
namespace {

// Checks a window and, when SUITE_SCREENSHOT_DIR is set, keeps its picture for a person to look
// at.
void expectTextFits(QWidget* w, const testing_support::TextFitOptions& options = {}) {
    testing_support::expectTextFits(w, options);
    if (const char* dir = std::getenv("SUITE_SCREENSHOT_DIR")) {
        QTest::qWait(50);  // the lists' delayed layout
        QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                 : w->objectName();
        w->grab().save(QString::fromLocal8Bit(dir) + "/fit-" + name.replace("::", "-") + ".png");
    }
}

// The widest set name: six of the widest letter.
const char* const kWidestName = "WWWWWW";
// A folder deeper than any box is wide, under a folder whose name alone is wider than any list.
std::string deepFolder(const std::string& base) {
    std::string f = base +
                    "図面データ/二〇二六年度/鈴木様邸新築工事第二期実施設計図面一式二〇二六年度改訂"
                    "版最終確認済み控え/木造二階建て住宅/";
    std::filesystem::create_directories(f);
    return f;
}

// A folder list shows its open folder's name whole, whatever its depth.
void expectOpenFolderInView(const ui::FolderList* list) {
    ASSERT_TRUE(list && list->openItem());
    QApplication::processEvents();
    const QRect item = list->visualItemRect(list->openItem());
    const int nameEnd = item.left() + list->iconSize().width() + 4 +
                        list->fontMetrics().horizontalAdvance(list->openItem()->text(0));
    EXPECT_TRUE(list->viewport()->rect().contains(
        QRect(item.left(), item.top(), nameEnd - item.left(), item.height())))
        << list->openItem()->text(0).toStdString() << " at " << item.left() << ".." << nameEnd
        << " of " << list->viewport()->width();
}

struct TextFit : ::testing::Test {
    e2e::Program p;
    void SetUp() override { ASSERT_TRUE(p.window); }
};

// The main window with a set of the widest name, on floor 5 of a large area, the pointer at
// the far corner of the whole area with the widest module; then the plan tool window and the
// drawing window beside it.
TEST_F(TextFit, MainWindowPlanToolWindowAndDrawingWindow) {
    p.app.s.FileName = kWidestName;
    setChosenMenus(p.app);
    p.choose("Fmenu21");
    ASSERT_EQ(p.app.s.EditMode, kModePlan);
    p.app.s.ModuleMm = 2010;
    p.app.s.FloorArea(5) = 999999.88f;  // totals add up: a million square metres less a little
    setFloorLabel(p.app, planFloorLabel(p.app, 5));
    // The whole area's corners at 2010 mm a module: -20435 to 54270 mm, a diagonal of 66356.
    p.app.main.Label2_2 = "-20435";
    p.app.main.Label2_3 = "-10238";
    p.app.main.Label2_4 = "66356";
    p.app.setMsg("ドアの丁番の取付け側を指示してください。");
    FormHeim* heim = p.palette();
    ASSERT_TRUE(heim);
    heim->state().palette.symbolCaption = "60ＷＷＷＷ";
    heim->state().palette.angleCaption = "270";
    heim->state().palette.sizeText[0] = "999";
    heim->state().palette.sizeText[1] = "999";
    heim->selectOption(2);  // the column row: its size fields
    heim->combo(2)->setCurrentIndex(5);
    emit heim->combo(2)->activated(5);  // "□型柱": both size rows shown
    heim->refresh();
    expectTextFits(p.window.get());
}

// The drawing-set list filled with twelve entries of the widest values.
TEST_F(TextFit, SetSelectionDialog) {
    std::string index;
    for (int r = 0; r < 3; ++r) {
        for (int j = 0; j < kEntriesPerRecord; ++j) {
            IdxEntry e;
            e.used = '1';
            e.name = kWidestName;
            e.floors = 5;
            e.structure = 6;  // 組積
            e.module = 2010;
            e.date = "991231";
            e.flags = std::string(23, '1');
            index += e.bytes();
        }
        index += std::string(4, '\0');
    }
    vb::safeSave(p.dataDir + kIndexFileName, index);
    p.app.s.EnvSetting(1) = deepFolder(p.dataDir);
    vb::safeSave(p.app.s.EnvSetting(1) + kIndexFileName, index);
    ui::FormFile f(p.app, p.window.get());
    f.show();
    f.IdxRead();
    ASSERT_EQ(f.countLabel()->text(), "18");
    expectTextFits(&f, {{QStringLiteral("Text1")}});
    expectOpenFolderInView(f.findChild<ui::FolderList*>());
    EXPECT_LE(f.frameGeometry().width(), 1280);
}

// The folder box has room for a data folder as deep as a user's usual one, whole from its
// start, and the list still fits a 1280 × 800 screen. The box takes its room from the folder the
// settings name, so the folder is named here whatever folder the test itself runs in (it is not
// there: the dialog opens the default folder).
TEST_F(TextFit, SetSelectionShowsAUsualDataFolderWhole) {
    const QString folder = QStringLiteral("/home/sekkei/Brakmoor/図面データ/2026年/");
    p.app.s.EnvSetting(1) = folder.toStdString();
    ui::FormFile f(p.app, p.window.get());
    f.show();
    QApplication::processEvents();
    auto* box = f.findChild<QLineEdit*>(QStringLiteral("Text1"));
    ASSERT_TRUE(box);
    EXPECT_LE(vb::widthToShow(box, folder), box->width()) << folder.toStdString();
    EXPECT_LE(f.frameGeometry().width(), 1280);
}

// The new-set settings with the widest name and the longest numbers each field takes.
TEST_F(TextFit, NewSetSettingsDialog) {
    p.app.s.FileName = kWidestName;
    p.app.s.EnvSetting(1) = deepFolder(p.dataDir);
    p.app.s.ModuleMm = 2010;
    p.app.s.PlanSetting(8) = 400;
    p.app.s.PlanSetting(1) = -5000;
    for (int i = 2; i <= 6; ++i) p.app.s.PlanSetting(i) = 32767;
    p.app.s.PlanSetting(9) = 5;
    ui::FormKihon k(p.app, p.window.get());
    k.show();
    expectTextFits(&k, {{QStringLiteral("Text6")}});
    expectOpenFolderInView(k.findChild<ui::FolderList*>());
}

// The environment settings with deep folders.
TEST_F(TextFit, EnvironmentSettingsDialog) {
    const std::string deep = deepFolder(p.dataDir);
    vb::TextWriter settings;
    settings.write({deep});
    settings.write({deep + "DXF/"});
    settings.write({deep + "BMP/"});
    vb::safeSave(p.appDir + "Muprset.isu", settings.bytes());
    ui::FormPRset s(p.app, p.window.get());
    s.show();
    expectTextFits(&s,
                   {{QStringLiteral("Text1"), QStringLiteral("Text2"), QStringLiteral("Text3")}});
    expectOpenFolderInView(s.findChild<ui::FolderList*>());
}

// Backup and restore, from and to deep folders.
TEST_F(TextFit, DataManagementDialog) {
    p.app.s.EnvSetting(1) = deepFolder(p.dataDir);
    ui::FormData d(p.app, p.window.get());
    d.show();
    expectTextFits(&d);
    expectOpenFolderInView(d.folderList());
    // A path too long for its box shows its end; the whole path is its tool tip.
    auto* data = d.findChild<QLabel*>(QStringLiteral("Label3"));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->toolTip().toStdString(), p.app.s.EnvSetting(1));
    EXPECT_TRUE(data->text().endsWith(QStringLiteral("木造二階建て住宅/")));
    d.option(1)->click();  // the restore captions
    expectTextFits(&d);
}

// The small input dialogs with the longest answers they take.
TEST_F(TextFit, InputDialogs) {
    p.app.s.DlgText = "１２３４５６７８９０";
    FormMojin mojin(p.app, p.window.get());
    mojin.show();
    expectTextFits(&mojin, {{QStringLiteral("Text1")}});  // a text of any length scrolls
    p.app.s.DlgText = "99999";
    FormSojin sojin(p.app, p.window.get());
    sojin.show();
    expectTextFits(&sojin);
    FormKai kai(p.app, p.window.get());
    kai.show();
    expectTextFits(&kai);
    p.app.s.DlgText = "19";
    FormDansu dansu(p.app, p.window.get());
    dansu.show();
    expectTextFits(&dansu);
    frmAbout about(p.window.get());
    about.show();
    expectTextFits(&about);
}

// The symbol picker over the shipped plan library.
TEST(TextFitPicker, SymbolPicker) {
    e2e::Program p(SUITE_RESOURCES_DIR);
    ASSERT_TRUE(p.window);
    SymbolPickerResult result;
    result.symbolCaption = "60ＷＷＷＷ";
    SymbolPickerRequest request;
    request.editMode = kModePlan;
    request.target = SymbolPickerTarget::of(result);
    FormMuKi picker(p.app, request, p.window.get());
    picker.show();
    expectTextFits(&picker);
}

}  // namespace
