// Leaving a drawing with the keyboard and the window's close box: Enter on a question that
// would give a drawing up keeps it in every editor; the close box with unsaved changes asks
// whether to save them (はい saves, a failed save keeps the program, いいえ gives them up,
// キャンセル goes back), without changes it asks its usual question; a new set's name is typed
// first, and 基本設定's 決定 turns the 3D-CG item on with the launcher's button.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "core/menu_states.h"
#include "program_fixture.h"
#include "project/drawing_load.h"
#include "project/set_selection.h"
#include "project/ui/form_file.h"
#include "project/ui/form_kihon.h"
#include "project/ui/form_prset.h"

using namespace brak;
namespace fs = std::filesystem;

namespace {

// Every box is answered as Enter answers it: with its default button.
void answerWithEnter(testing_support::ScriptedMessages& m) {
    m.onShow = [&m](const vb::MessageRequest& r) {
        static const std::map<vb::Buttons, std::vector<vb::Answer>> kButtons = {
            {vb::Buttons::Ok, {vb::Answer::Ok}},
            {vb::Buttons::OkCancel, {vb::Answer::Ok, vb::Answer::Cancel}},
            {vb::Buttons::YesNo, {vb::Answer::Yes, vb::Answer::No}},
            {vb::Buttons::YesNoCancel, {vb::Answer::Yes, vb::Answer::No, vb::Answer::Cancel}}};
        const auto& b = kButtons.at(r.buttons);
        if (m.answers.empty())
            m.answers.push_back(b.at(static_cast<size_t>(
                std::clamp<int>(r.defaultButton - 1, 0, static_cast<int>(b.size()) - 1))));
    };
}

// The sample house open in an editor: 図面入力, 立面図作成 (made anew and opened for
// correction) or 平面詳細図作成 (made anew with the plan's symbols).
bool openEditor(e2e::Program& p, const char* item) {
    p.chooseSampleHouse();
    if (std::string(item) == "Fmenu21") p.choose(item);
    if (std::string(item) == "Fmenu3") p.choose(item, {vb::Answer::Yes, vb::Answer::Yes});
    if (std::string(item) == "Fmenu11") p.choose(item, {vb::Answer::Yes});
    return p.drawing() != nullptr;
}

// A wall clicked on floor 1 in 図面入力, as the plan-input road draws one.
void clickWall(e2e::Program& p) {
    FormHeim* heim = p.palette();
    QTest::mouseClick(heim->option(1), Qt::LeftButton);
    heim->combo(1)->setCurrentIndex(0);
    emit heim->combo(1)->activated(0);
    p.app.s.PitchIndex = 0;
    p.clickAt(-256, 711);
    p.clickAt(-16, 711);
}

fs::file_time_type stamp(const std::string& path) {
    return fs::last_write_time(path);
}

}  // namespace

TEST(Leaving, EnterOnTheAbandonQuestionKeepsTheDrawingInEveryEditor) {
    const struct {
        const char* item;
        int mode;
        const char* title;
    } editors[] = {{"Fmenu21", kModePlan, "平面図作成"},
                   {"Fmenu3", kModeElevation, "立面図作成"},
                   {"Fmenu11", kModeDetail, "平面詳細図作成"}};
    for (const auto& e : editors) {
        e2e::Program p(SUITE_RESOURCES_DIR);
        ASSERT_TRUE(p.window && p.exposed);
        ASSERT_TRUE(openEditor(p, e.item)) << e.item;
        ASSERT_EQ(p.app.s.EditMode, e.mode);
        const int elements =
            e.mode == kModePlan ? p.app.s.PlanElemNext(1, 1) : p.app.s.DrawElemNext(1);
        answerWithEnter(p.f.messages);
        p.f.messages.shown.clear();
        p.choose("Fmenu13");  // 作図を中止する, then Enter
        ASSERT_EQ(p.f.messages.shown.size(), 1u) << e.item;
        EXPECT_EQ(p.f.messages.shown[0].text, "作図内容を保存せず終了してよろしいですか？");
        EXPECT_EQ(p.f.messages.shown[0].title, e.title);
        EXPECT_EQ(p.app.s.EditMode, e.mode) << e.item << ": Enter gave the drawing up";
        EXPECT_TRUE(p.drawing()) << e.item;
        EXPECT_EQ(e.mode == kModePlan ? p.app.s.PlanElemNext(1, 1) : p.app.s.DrawElemNext(1),
                  elements);
        p.f.messages.onShow = nullptr;
        p.choose("Fmenu13", {vb::Answer::Yes});
        EXPECT_EQ(p.app.s.EditMode, kModeNone) << e.item;
    }
}

// The File menu keeps its items in their places in every editor: 上書き保存する, which saves
// only a plan, stays in the elevation and the detailed plan, disabled, so that 作図を中止する
// never comes where it was.
TEST(Leaving, TheFileMenuKeepsItsItemsInPlaceInEveryEditor) {
    auto shownItems = [](e2e::Program& p) {
        std::vector<std::string> names;
        for (QAction* a : p.window->menuItem("Fmenu")->menu()->actions())
            if (a->isVisible()) names.push_back(a->objectName().toStdString());
        return names;
    };
    std::vector<std::string> planItems;
    for (const char* item : {"Fmenu21", "Fmenu3", "Fmenu11"}) {
        e2e::Program p(SUITE_RESOURCES_DIR);
        ASSERT_TRUE(p.window && p.exposed);
        ASSERT_TRUE(openEditor(p, item)) << item;
        if (planItems.empty()) planItems = shownItems(p);
        EXPECT_EQ(shownItems(p), planItems) << item;
        EXPECT_EQ(p.window->menuItem("Fmenu17")->isEnabled(), std::string(item) == "Fmenu21")
            << item;
        p.choose("Fmenu13", {vb::Answer::Yes});
        EXPECT_EQ(shownItems(p), planItems) << item;  // and so after leaving
        EXPECT_FALSE(p.window->menuItem("Fmenu17")->isEnabled());
    }
}

TEST(Leaving, TheCloseBoxAsksToSaveUnsavedChangesAndDoesAsAnswered) {
    enum class Then { Save, SaveFails, GiveUp, GoBack };
    for (Then then : {Then::Save, Then::SaveFails, Then::GiveUp, Then::GoBack}) {
        e2e::Program p(SUITE_RESOURCES_DIR);
        ASSERT_TRUE(p.window && p.exposed);
        bool ended = false;
        p.window->onProgramEnd = [&] { ended = true; };
        ASSERT_TRUE(openEditor(p, "Fmenu21"));
        const std::string m1 = p.dataDir + "HOUSE.M1";
        const auto before = stamp(m1);
        const int walls = p.app.s.PlanElemNext(1, 1);
        clickWall(p);
        ASSERT_EQ(p.app.s.PlanElemNext(1, 1), walls + 1);
        if (then == Then::SaveFails) {
            // The data folder has gone: the set cannot be written.
            fs::rename(p.dataDir, p.appDir + "gone");
        }
        const vb::Answer answer = then == Then::GiveUp   ? vb::Answer::No
                                  : then == Then::GoBack ? vb::Answer::Cancel
                                                         : vb::Answer::Yes;
        p.f.messages.answers = {answer};
        p.f.messages.shown.clear();
        p.window->close();
        QApplication::processEvents();
        ASSERT_GE(p.f.messages.shown.size(), 1u);
        const vb::MessageRequest& q = p.f.messages.shown[0];
        EXPECT_EQ(q.title, "平面図保存確認");
        EXPECT_EQ(q.buttons, vb::Buttons::YesNoCancel);
        EXPECT_EQ(q.defaultButton, 1);
        EXPECT_NE(q.text.find("ファイル名 HOUSE"), std::string::npos) << q.text;
        const bool stays = then == Then::SaveFails || then == Then::GoBack;
        EXPECT_EQ(ended, !stays);
        EXPECT_EQ(p.window->isVisible(), stays);
        if (then == Then::Save) {
            EXPECT_NE(stamp(m1), before);
            // What was saved is read again with the new wall.
            p.app.s.EditMode = kModeNone;
            p.app.s.ReqCode = kReqPlanSet;
            emptyPlanTables(p.app.s);
            ASSERT_TRUE(ZumenRead(p.app));
            EXPECT_EQ(p.app.s.PlanElemNext(1, 1), walls + 1);
        }
        if (then == Then::GiveUp || then == Then::GoBack) {
            EXPECT_EQ(stamp(m1), before);
        }
        if (stays) {
            // Still the drawing with its wall, and the next close asks again.
            EXPECT_EQ(p.app.s.EditMode, kModePlan);
            EXPECT_EQ(p.app.s.PlanElemNext(1, 1), walls + 1);
            if (then == Then::SaveFails) fs::rename(p.appDir + "gone", p.dataDir);
            p.f.messages.shown.clear();
            p.f.messages.answers = {vb::Answer::Yes};
            p.window->close();
            ASSERT_EQ(p.f.messages.shown.size(), 1u);
            EXPECT_EQ(p.f.messages.shown[0].title, "平面図保存確認");
            EXPECT_TRUE(ended);
            EXPECT_NE(stamp(m1), before);
        }
    }
}

// A drawing opened and left as it was, saved, or made anew: only what is in no file is offered
// for saving.
TEST(Leaving, TheCloseBoxAsksItsUsualQuestionWhenNothingIsUnsaved) {
    {
        e2e::Program p(SUITE_RESOURCES_DIR);
        ASSERT_TRUE(p.window && p.exposed);
        bool ended = false;
        p.window->onProgramEnd = [&] { ended = true; };
        ASSERT_TRUE(openEditor(p, "Fmenu21"));
        p.f.messages.shown.clear();
        p.f.messages.answers = {vb::Answer::No};
        p.window->close();
        ASSERT_EQ(p.f.messages.shown.size(), 1u);
        EXPECT_EQ(p.f.messages.shown[0].text, "終了してよろしいですか？");
        EXPECT_EQ(p.f.messages.shown[0].defaultButton, 2);
        EXPECT_FALSE(ended);
        // A wall drawn and saved over the set: nothing unsaved again.
        clickWall(p);
        p.choose("Fmenu17", {vb::Answer::Yes});  // 上書き保存する
        p.f.messages.shown.clear();
        p.f.messages.answers = {vb::Answer::Yes};
        p.window->close();
        ASSERT_EQ(p.f.messages.shown.size(), 1u);
        EXPECT_EQ(p.f.messages.shown[0].text, "終了してよろしいですか？");
        EXPECT_TRUE(ended);
    }
    {
        // An elevation just made is in no file: closing offers to save it, as a .M3.
        e2e::Program p(SUITE_RESOURCES_DIR);
        ASSERT_TRUE(p.window && p.exposed);
        bool ended = false;
        p.window->onProgramEnd = [&] { ended = true; };
        ASSERT_TRUE(openEditor(p, "Fmenu3"));
        ASSERT_EQ(p.app.s.EditMode, kModeElevation);
        ASSERT_FALSE(vb::resolveFile(p.dataDir, "HOUSE.M3"));
        p.f.messages.shown.clear();
        p.f.messages.answers = {vb::Answer::Yes};
        p.window->close();
        ASSERT_EQ(p.f.messages.shown.size(), 1u);
        EXPECT_EQ(p.f.messages.shown[0].title, "立面図保存確認");
        EXPECT_TRUE(ended);
        EXPECT_TRUE(vb::resolveFile(p.dataDir, "HOUSE.M3"));
    }
}

// 新規作成 › 基本設定: the set's name typed first goes into the name, 決定 makes the set and
// turns 3D-CG作成 on in the menu as on the launcher.
TEST(Leaving, ANewSetIsNamedFromTheKeyboardAndItsCommandsAreOn) {
    e2e::Program p(SUITE_RESOURCES_DIR);
    ASSERT_TRUE(p.window && p.exposed);
    MDIHForm& w = *p.window;
    QString focused, afterTab;
    e2e::whenModalIs<ui::FormFile>([&](ui::FormFile* f) {
        e2e::whenModalIs<ui::FormKihon>([&](ui::FormKihon* k) {
            QWidget* first = k->focusWidget();
            focused = first ? first->objectName() : QString();
            if (first) QTest::keyClicks(first, "new1");
            QTest::keyClick(k->focusWidget(), Qt::Key_Tab);
            afterTab = k->focusWidget()->objectName();
            QTest::mouseClick(k->findChild<QPushButton*>("Command1"), Qt::LeftButton);  // 決定
            if (k->isVisible()) k->reject();  // the name was refused
        });
        QTest::mouseClick(f->findChild<QPushButton*>("Command4"), Qt::LeftButton);  // 新規作成
    });
    QTest::mouseClick(w.launcherButton(0), Qt::LeftButton);  // ファイル名設定
    EXPECT_EQ(focused, QStringLiteral("Text1"));
    EXPECT_EQ(afterTab, QStringLiteral("Text2"));
    EXPECT_EQ(p.app.s.FileName, "NEW1");
    EXPECT_EQ(p.app.s.EnvSetting(1), p.dataDir);
    // 3D-CG作成 needs its renderer, which this program folder does not hold.
    EXPECT_FALSE(w.launcherButton(8)->isEnabled());
    EXPECT_FALSE(w.menuItem("Fmenu15")->isEnabled());
    for (const char* m : {"Fmenu2", "Fmenu3", "Fmenu11", "Pmenu1", "Pmenu2"})
        EXPECT_TRUE(w.menuItem(m)->isEnabled()) << m;
}

// The first start's 環境設定 left with Esc: ファイル名設定 says where to set the data folder and
// opens 環境設定 again; no drawing-set dialog lists the program folder. A set is never made in
// the program folder, also when the folder list is taken there.
TEST(Leaving, NoSetIsMadeInTheProgramFolder) {
    e2e::Program p(SUITE_RESOURCES_DIR, true, false);
    ASSERT_TRUE(p.window && p.exposed);
    auto settingsBox = [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<ui::FormPRset*>(top); b && b->isVisible()) return b;
        return static_cast<ui::FormPRset*>(nullptr);
    };
    ui::FormPRset* first = settingsBox();
    ASSERT_TRUE(first);
    QTest::keyClick(first, Qt::Key_Escape);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(settingsBox());
    ASSERT_TRUE(p.app.s.EnvSetting(1).empty());
    // A drawing-set dialog, should one open, is closed again; the watch ends with the test.
    bool fileDialog = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* f = qobject_cast<ui::FormFile*>(QApplication::activeModalWidget())) {
            fileDialog = true;
            f->reject();
        }
    });
    watch.start();
    p.f.messages.shown.clear();
    QTest::mouseClick(p.window->launcherButton(0), Qt::LeftButton);  // ファイル名設定
    QApplication::processEvents();
    EXPECT_FALSE(fileDialog);
    ASSERT_EQ(p.f.messages.shown.size(), 1u);
    EXPECT_NE(p.f.messages.shown[0].text.find("環境設定"), std::string::npos);
    EXPECT_TRUE(settingsBox());
    EXPECT_TRUE(p.window->launcherPanel()->isVisible());

    // With the program folder given as the data folder, 新規作成 is refused and says why.
    p.app.s.EnvSetting(1) = p.appDir;
    SetSelection selection(p.app);
    selection.open();
    p.f.messages.shown.clear();
    EXPECT_EQ(selection.newSet(), SetSelection::Outcome::StayOpen);
    ASSERT_EQ(p.f.messages.shown.size(), 1u);
    EXPECT_NE(p.f.messages.shown[0].text.find("プログラムのフォルダ"), std::string::npos);
    // And 基本設定's folder typed by hand to it.
    p.f.messages.shown.clear();
    EXPECT_FALSE(kihon::decide(p.app, "NEW1", p.appDir, 0));
    EXPECT_EQ(p.f.messages.shown.size(), 1u);
    EXPECT_TRUE(p.app.s.FileName.empty());
}
