// Brakmoor from its start: the splash, the main window with its Japanese menus and launcher,
// menu commands chosen with the mouse, the end of the program; and the second copy refused.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "common/files.h"
#include "common/instance_lock.h"
#include "common/ui/front_requests.h"
#include "core/main_window_place.h"
#include "core/menu_states.h"
#include "core/startup.h"
#include "core/ui/main_window_start.h"
#include "core/ui/splash.h"
#include "core/ui/version_window.h"
#include "detail/ui/form_detail_edit.h"
#include "elevation/ui/form_ritu.h"
#include "panels/ui/kicg_window.h"
#include "plan/ui/kigo_window.h"
#include "program_fixture.h"
#include "support/fakes.h"
#include "support/text_fit.h"

using namespace brak;
using namespace std::chrono;

namespace {

using e2e::whenModal;

void ensureQtApp() {
    e2e::ensureWidgets();
}

QStringList captions(const QList<QAction*>& actions) {
    QStringList out;
    for (QAction* a : actions) out << (a->isSeparator() ? QString("-") : a->text());
    return out;
}

// Opens a menu of the menu bar with the mouse and clicks one of its items.
void chooseMenuItem(MDIHForm& w, const char* menuName, const char* itemName) {
    QMenuBar* bar = w.menuBar();
    QAction* menuAction = w.menuItem(menuName);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menuAction).center());
    QMenu* menu = menuAction->menu();
    ASSERT_TRUE(e2e::waitUntil([&] { return menu->isVisible(); })) << menuName;
    QAction* item = w.menuItem(itemName);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

struct Brakmoor : ::testing::Test {
    QTemporaryDir home;
    std::string appDir = home.path().toStdString() + "/";
    testing_support::FakeServices fakes;
    App app{Services{fakes.messages, fakes.processes, fakes.desktop, fakes.clock, fakes.ui}};
    void SetUp() override { ensureQtApp(); }
};

}  // namespace

TEST_F(Brakmoor, StartsWithTheSplashThenTheJapaneseMainWindowAndRunsItsMenus) {
    bool splashSeen = false;
    int settingsOpened = 0, fileDialogs = 0;
    WindowStartOptions options;
    options.appDir = appDir;
    options.sleep = [&](milliseconds d) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<FormLogo*>(top) && top->isVisible()) splashSeen = true;
        fakes.clock.t += d;
    };
    options.onMainWindow = [&](MDIHForm& w) {
        w.hooks().openEnvSettings = [&] { ++settingsOpened; };
        // Stands in for the drawing-set dialog: a set is chosen and the launcher comes back.
        w.hooks().openFileDialog = [&] {
            ++fileDialogs;
            app.s.FileName = "TEST01";
            setChosenMenus(app);
            showLauncher(app, true);
        };
        w.onProgramEnd = [] {};
    };
    auto start = fakes.clock.t;
    std::unique_ptr<MDIHForm> w = startMainWindow(app, options);
    ASSERT_TRUE(w);
    EXPECT_TRUE(splashSeen);
    EXPECT_EQ(fakes.clock.t - start, seconds(5));
    for (QWidget* top : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<FormLogo*>(top));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(settingsOpened, 1) << "first run: no data folder yet";
    EXPECT_EQ(app.s.EditMode, kModeNone);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("MorvanePro  3.91"));

    EXPECT_EQ(
        captions(w->menuBar()->actions()),
        QStringList({"ﾌｧｲﾙ(&F)", "編集(&E)", "表示(&V)", "出力(&P)", "ツール(&S)", "ヘルプ(&H)"}));
    EXPECT_EQ(captions(w->menuItem("Fmenu")->menu()->actions()),
              QStringList({"ファイル名設定", "-", "平面図作成", "立面図作成", "平面詳細図作成", "-",
                           "3D-CG作成", "-", "上書き保存する", "保存して作図終了", "作図を中止する",
                           "-", "MorvaneProの終了"}));
    EXPECT_EQ(captions(w->menuItem("Fmenu2")->menu()->actions()),
              QStringList({"部屋割付設定", "図面入力", "建具設定", "記号入力", "屋根伏図入力"}));
    EXPECT_EQ(captions(w->menuItem("Hmenu")->menu()->actions()),
              QStringList({"操作・機能説明", "KOVALホームのHomePage", "-", "バージョン情報"}));
    const char* launcher[14] = {"ファイル名設定", "部屋割付設定",  "図面入力",     "建具設定",
                                "記号入力",       "屋根伏図入力",  "立面図作成",   "平面詳細図作成",
                                "3D-CG作成",      "ぺいんと起動",  "標準図面出力", "平面詳細図出力",
                                "標準図面変換",   "平面詳細図変換"};
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(w->launcherButton(i)->text(), QString::fromUtf8(launcher[i])) << i;
        EXPECT_EQ(w->launcherButton(i)->isEnabled(), i == 0) << i;
    }
    EXPECT_FALSE(w->menuItem("Vmenu2")->isEnabled());
    // Nothing that needs a drawing set is usable before one is chosen.
    for (const char* item : {"Fmenu2", "Fmenu3", "Fmenu11", "Fmenu15", "Fmenu12", "Fmenu13",
                             "Emenu1", "Emenu4", "Pmenu1", "Pmenu2"})
        EXPECT_FALSE(w->menuItem(item)->isEnabled()) << item;

    // Help › version information, closed with Esc.
    QString version, caption;
    whenModal([&](QWidget* m) {
        auto* about = qobject_cast<frmAbout*>(m);
        ASSERT_TRUE(about);
        caption = about->windowTitle();
        version = about->lblVersion->text();
        QTest::keyClick(about, Qt::Key_Escape);
    });
    chooseMenuItem(*w, "Hmenu", "Hmenu2");
    EXPECT_EQ(caption, QString::fromUtf8("MorvaneProのﾊﾞｰｼﾞｮﾝ情報"));
    EXPECT_EQ(version, QString::fromUtf8("ﾊﾞｰｼﾞｮﾝ 3.91"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The first launcher button chooses the drawing set, once 環境設定 has named the data
    // folder; the rest of the launcher opens up.
    app.s.EnvSetting(1) = appDir + "data/";
    QTest::mouseClick(w->launcherButton(0), Qt::LeftButton);
    EXPECT_EQ(fileDialogs, 1);
    EXPECT_EQ(w->label("Label5")->text(), QString::fromUtf8("ファイル名：TEST01"));
    // All but 3D-CG作成 (8), whose renderer this program folder does not hold.
    for (int i = 1; i <= 13; ++i) EXPECT_EQ(w->launcherButton(i)->isEnabled(), i != 8) << i;
    EXPECT_TRUE(w->menuItem("Fmenu2")->isEnabled());
    // "図面入力" whose editor is not part of this build changes nothing.
    QTest::mouseClick(w->launcherButton(2), Qt::LeftButton);
    EXPECT_EQ(app.s.EditMode, kModeNone);
    EXPECT_TRUE(w->launcherPanel()->isVisible());

    // File › end: the place is written, no question.
    chooseMenuItem(*w, "Fmenu", "Fmenu14");
    EXPECT_TRUE(fakes.messages.shown.empty());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(readWindowPlace(appDir).state, 0);
}

#ifdef BRAKMOOR_EXE
// At first start the main window fits a 1280 × 800 screen with its frame and a task bar,
// and every tool window shows whole in it: each control lies inside the work area.
TEST(BrakmoorFirstStart, EveryToolWindowShowsWholeInTheFirstWindow) {
    e2e::Program p(SUITE_RESOURCES_DIR, true);
    ASSERT_TRUE(p.window && p.exposed);
    MDIHForm& w = *p.window;
    // A 1280 × 800 screen less a task bar; the frame's title bar must fit as well.
    const WindowPlacement place = w.startPlace({}, QRect(0, 0, 1280, 760));
    EXPECT_LE(place.rect.width, 1280);
    EXPECT_LE(place.rect.height + 40, 760);
    w.setGeometry(place.rect.x, place.rect.y, place.rect.width, place.rect.height);
    p.app.s.FileName = "HOUSE1";
    setChosenMenus(p.app);
    notifyMain(p.app);
    auto expectWhole = [&](QWidget* palette, const char* name) {
        ASSERT_TRUE(palette) << name;
        QApplication::processEvents();
        w.centralWidget()->layout()->activate();
        const QRect area(w.workArea()->mapTo(&w, QPoint(0, 0)), w.workArea()->size());
        EXPECT_TRUE(palette->isVisible()) << name;
        QList<QWidget*> controls = palette->findChildren<QWidget*>();
        controls.push_back(palette);
        for (QWidget* c : controls) {
            if (!c->isVisibleTo(palette) || c->isWindow()) continue;
            const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
            EXPECT_TRUE(area.contains(r))
                << name << ": " << c->objectName().toStdString() << " ("
                << c->metaObject()->className() << ") at " << r.y() << ".." << r.bottom()
                << ", work area " << area.y() << ".." << area.bottom();
        }
        testing_support::expectControlsWhole(palette);
        testing_support::expectTextFits(palette);
        // A button shows its indicator and its whole caption.
        for (QAbstractButton* b : palette->findChildren<QAbstractButton*>()) {
            if (b->isVisibleTo(palette) && !b->text().isEmpty()) {
                EXPECT_GE(b->width(), b->sizeHint().width())
                    << name << ": " << b->objectName().toStdString() << " \""
                    << b->text().toStdString() << "\"";
            }
        }
    };
    const std::pair<const char*, const char*> plans[] = {{"Fmenu20", "FormHeya"},
                                                         {"Fmenu21", "FormHeim"},
                                                         {"Fmenu22", "FormTategu"},
                                                         {"Fmenu23", "FormKigo"},
                                                         {"Fmenu24", "FormYane"}};
    for (const auto& [item, name] : plans) {
        p.choose(item);
        expectWhole(w.paletteColumn()->findChild<QWidget*>(name), name);
        if (std::string(name) == "FormKigo") {
            QTest::mouseClick(w.paletteColumn()->findChild<FormKigo*>()->command1(),
                              Qt::LeftButton);  // CG記号
            expectWhole(w.paletteColumn()->findChild<FormKicg*>(), "FormKicg");
        }
    }
    p.choose("Fmenu13", {vb::Answer::Yes});
    w.closePalettes();
    // The elevation and detailed-plan palettes, as their modes show them: without the launcher.
    p.app.main.visible["Picture3"] = false;
    notifyMain(p.app);
    w.showPalette(new FormRitu(p.app, w.paletteColumn()));
    expectWhole(w.paletteColumn()->findChild<FormRitu*>(), "FormRitu");
    w.closePalettes();
    w.showPalette(new FormHSsk(p.app, std::make_shared<HsPalette>(), w.paletteColumn()));
    expectWhole(w.paletteColumn()->findChild<FormHSsk*>(), "FormHSsk");
    w.closePalettes();
}

TEST_F(Brakmoor, SecondCopyEndsAtOnceWhileTheFirstRuns) {
    // In the test program's runtime folder, whose name is short enough for a local socket.
    QTemporaryDir runtime(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/second-start-XXXXXX");
    ASSERT_TRUE(runtime.isValid());
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("BRAKMOOR_HOME", home.path());
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");

    // The first copy is still on its splash: it holds the lock, and listens for a second start.
    auto lock = takeInstanceLock(runtime.path().toStdString(), appDir);
    ASSERT_TRUE(lock);
    int asked = 0;
    vb::FrontRequests first(vb::frontRequestName(vb::instanceLockPath(runtime.path().toStdString(),
                                                                      "brakmoor", appDir)),
                            [&asked] { ++asked; });
    ASSERT_TRUE(first.listening());
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(BRAKMOOR_EXE, {});
    ASSERT_TRUE(second.waitForStarted(-1));
    ASSERT_TRUE(e2e::endsByItself(second)) << "a second copy ends while the first holds the lock";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(vb::fs::exists(appDir + "Muprset.isu")) << "it started nothing";
    // It asked the first copy to bring its window to the front.
    EXPECT_TRUE(e2e::waitUntil([&] { return asked == 1; }));
    lock.reset();

    // Alone, the program starts: it takes the lock before its splash, which waits five seconds
    // before the settings file is made; after the splash the file exists and it keeps running.
    QProcess alone;
    alone.setProcessEnvironment(env);
    alone.start(BRAKMOOR_EXE, {});
    ASSERT_TRUE(alone.waitForStarted(-1));
    ASSERT_TRUE(e2e::waitUntil([&] {
        return e2e::instanceLockHolder(runtime.path(), "brakmoor", appDir) == alone.processId();
    })) << "it holds the lock";
    // Fifty passes later (half a second at the least), the splash still shows.
    e2e::waitUntil([] { return false; }, 50);
    EXPECT_FALSE(vb::fs::exists(appDir + "Muprset.isu")) << "the splash is showing";
    EXPECT_TRUE(e2e::waitUntil([&] { return vb::fs::exists(appDir + "Muprset.isu"); }));
    EXPECT_EQ(alone.state(), QProcess::Running);
    // The first start seeded the program folder with the resources, and only with them.
    EXPECT_TRUE(vb::fs::exists(appDir + "MUHDAT.vtn"));
    for (const char* build :
         {"CMakeFiles", "Makefile", "CTestTestfile.cmake", "cmake_install.cmake"})
        EXPECT_FALSE(vb::fs::exists(appDir + build)) << build;
    alone.kill();
    alone.waitForFinished(3000);

    // Without a runtime folder the program makes its own private one for the lock, and nothing
    // warns.
    env.remove("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    vb::ensureRuntimeFolder();
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"));
    auto tmpLock = takeInstanceLock(vb::runtimeFolder(), appDir);
    ASSERT_TRUE(tmpLock);
    QProcess third;
    third.setProcessEnvironment(env);
    third.start(BRAKMOOR_EXE, {});
    ASSERT_TRUE(third.waitForStarted(-1));
    ASSERT_TRUE(e2e::endsByItself(third));
    EXPECT_EQ(third.readAllStandardError().toStdString(), "");
}
#endif
