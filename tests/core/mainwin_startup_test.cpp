// Program start-up: order of the steps, the splash wait, Muprset.isu, the instance lock.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "common/files.h"
#include "core/menu_states.h"
#include "core/startup.h"
#include "support/test_app.h"

using namespace brak;
using namespace std::chrono;

namespace {

// Runs the start-up steps against a temporary program folder, with hooks that record their names
// in a shared log instead of opening windows. The sleep hook moves the test app's fake clock, so
// the splash wait takes no real time. Tests write the settings file if they need one, call
// runStartup, then compare the log, the application state and the file's bytes. The splash wait
// and the instance lock are also tested directly, without runStartup.
struct Startup : ::testing::Test {
    QTemporaryDir dir;
    // Ends in a slash because file names are appended to it directly. Members are initialised in
    // order, so the folder must be declared before this path, and this path before the test app
    // built from it.
    std::string appDir = dir.path().toStdString() + "/";
    testing_support::TestApp t{appDir};
    std::vector<std::string> log;
    StartupHooks hooks;

    void SetUp() override {
        t.app.s = AppState{};
        hooks.showSplash = [this] { log.push_back("splash"); };
        hooks.hideSplash = [this] { log.push_back("hide"); };
        hooks.sleep = [this](milliseconds d) { t.fakes.clock.t += d; };
        hooks.showMainWindow = [this] {
            log.push_back("main");
            mainWindowLoadState(t.app);
        };
        hooks.enableMainWindow = [this] { log.push_back("enable"); };
        hooks.openEnvSettings = [this] { log.push_back("FormPRset"); };
    }
    void writeSettings(const std::string& bytes) {
        // Binary mode keeps each \r\n as given, so settingsBytes can be compared byte for byte.
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // start-up reads it.
        std::ofstream(appDir + "Muprset.isu", std::ios::binary) << bytes;
    }
    std::string settingsBytes() { return vb::readWholeFile(appDir + "Muprset.isu"); }
};

}  // namespace

TEST_F(Startup, MissingSettingsFileIsCreatedEmptyAndOpensTheSettingsDialog) {
    t.fakes.clock.t = system_clock::time_point{} + hours(1);
    auto begin = t.fakes.clock.t;
    ASSERT_TRUE(runStartup(t.app, appDir, hooks));
    EXPECT_EQ(log, (std::vector<std::string>{"splash", "hide", "main", "enable", "FormPRset"}));
    EXPECT_EQ(t.fakes.clock.t - begin, seconds(5));
    EXPECT_TRUE(vb::fs::exists(appDir + "Muprset.isu"));
    EXPECT_EQ(settingsBytes(), "");
    const AppState& s = t.app.s;
    EXPECT_EQ(s.AppDir, appDir);
    EXPECT_EQ(s.EditMode, kModeNone);
    EXPECT_EQ(s.EnvSetting(1), "");
    const int expected[15] = {500, 3000, 6000, 9000, 12000, 15000, 1, 105, 3, 1820, 0, 0, 0, 0, 0};
    // PlanSetting counts from 1 and the array from 0: PlanSetting(8) is checked against
    // expected[7], 105.
    for (int i = 1; i <= 15; ++i) EXPECT_EQ(s.PlanSetting(i), expected[i - 1]) << i;
    EXPECT_FALSE(t.app.main.isEnabled("Fmenu2"));
    EXPECT_FALSE(t.app.main.isEnabled("Pmenu2"));
    EXPECT_TRUE(t.app.main.isEnabled("Fmenu1"));
}

TEST_F(Startup, DataFolderFromTheFirstItem) {
    struct Case {
        const char* file;
        const char* folder;
        bool dialog;
    };
    const Case cases[] = {
        {"", "", true},
        {"\"\"\r\n\"COM1\"\r\n", "", true},
        {"\"/home/u/data\"\r\n\"COM1\"\r\n", "/home/u/data/", false},
        {"\"/home/u/data/\"\r\n", "/home/u/data/", false},
        {"\"\\MPLN\\DATA\\\"\r\n\"COM1\"\r\n", "/MPLN/DATA/", false},
        {"\"\\MPLN\\DATA\"\r\n", "/MPLN/DATA/", false},
    };
    for (const Case& c : cases) {
        // All cases share one fixture, so the state is reset by hand; SetUp leaves the log alone,
        // hence the separate clear.
        SetUp();
        log.clear();
        writeSettings(c.file);
        ASSERT_TRUE(runStartup(t.app, appDir, hooks));
        EXPECT_EQ(t.app.s.EnvSetting(1), c.folder) << c.file;
        EXPECT_EQ(!log.empty() && log.back() == "FormPRset", c.dialog) << c.file;
        EXPECT_EQ(settingsBytes(), c.file) << "an existing file is left unchanged";
    }
}

TEST_F(Startup, UnreadableSettingsAreReportedAndTheWindowStillWorks) {
    vb::fs::create_directory(appDir + "Muprset.isu");  // a folder in its place
    // Ignore lets start-up carry on after the error, with no data folder known, so the settings
    // dialog still comes last.
    t.fakes.messages.answers = {vb::Answer::Ignore};
    ASSERT_TRUE(runStartup(t.app, appDir, hooks));
    EXPECT_EQ(t.fakes.messages.shown.size(), 1u);
    EXPECT_EQ(t.fakes.messages.shown[0].title, "エラー確認");
    EXPECT_EQ(log.back(), "FormPRset");
    EXPECT_FALSE(t.app.main.isEnabled("Fmenu2"));
}

TEST_F(Startup, LeavingBeforeTheMainWindowEndsTheProgram) {
    // Replaces the hook from SetUp, so the error is raised before the main window is shown.
    hooks.showSplash = [] { vb::throwError(vb::kErrOutOfMemory); };
    t.fakes.messages.answers = {vb::Answer::Abort};
    EXPECT_FALSE(runStartup(t.app, appDir, hooks));
    EXPECT_EQ(std::count(log.begin(), log.end(), "main"), 0);
}

TEST_F(Startup, SplashWaitEndsAfterFiveSecondsAcrossMidnight) {
    testing_support::FakeClock clock;
    // 23:59:58 of some day.
    clock.t = system_clock::time_point{} + hours(24 * 20000) - seconds(2);
    auto start = clock.t;
    int slices = 0;
    waitSplash(clock, start, [&](milliseconds d) {
        EXPECT_LE(d, milliseconds(50));
        clock.t += d;
        ++slices;
    });
    EXPECT_EQ(clock.t - start, seconds(5));
    // 5000 ms in slices of at most 50 ms needs at least 100, so exactly 100 means each slice was a
    // full one.
    EXPECT_EQ(slices, 100);
}

TEST_F(Startup, SplashWaitDoesNotHangWhenTheClockGoesBack) {
    testing_support::FakeClock clock;
    clock.t = system_clock::time_point{} + hours(100);
    auto start = clock.t;
    int slices = 0;
    waitSplash(clock, start, [&](milliseconds) {
        // Ignores the requested slice and puts the time before the start. Elapsed time would then
        // never reach five seconds, so the wait has to end on seeing the clock behind its start.
        clock.t -= hours(1);
        ++slices;
    });
    EXPECT_EQ(slices, 1);
}

TEST_F(Startup, SecondCopyIsRefusedWhileTheFirstHoldsTheLock) {
    QTemporaryDir runtime;
    std::string lockDir = runtime.path().toStdString();
    auto first = takeInstanceLock(lockDir, appDir);
    ASSERT_TRUE(first);
    EXPECT_FALSE(takeInstanceLock(lockDir, appDir));
    EXPECT_TRUE(takeInstanceLock(lockDir, appDir + "other/"))
        << "another program folder is another program";
    // The lock lasts as long as the returned object; once that is released, the same folder can be
    // locked again.
    first.reset();
    EXPECT_TRUE(takeInstanceLock(lockDir, appDir));
}
