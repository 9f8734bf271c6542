// Two programs saving into one data folder at the same moment, round after round: the set
// they both save is wholly one of theirs, two new sets both keep their index entry, and no
// save that landed reports an error. Nothing at the lock file's name switches the lock off, a
// folder that cannot be written loads as a save cut short left it, and loads one after
// another never keep a save out.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "common/folder_lock.h"
#include "core/error_reporter.h"
#include "project/drawing_load.h"
#include "project/drawing_save.h"
#include "project/project_fixture.h"
#include "project/set_index.h"
#include "project/set_management.h"
#include "support/own_process.h"

using namespace brak;
using namespace project_test;

namespace {

// How one save of a round went.
struct Outcome {
    bool saved = false;
    bool pathError = false;  // the save showed error 76
};

// One program over the data folder: an application whose every box is cancelled, saving the
// set it holds through the error reporter.
struct Program {
    testing_support::TestApp t;
    Program(const std::string& appDir, const AppState& set, int day) : t{appDir} {
        t.app.s = set;
        std::tm tm{};
        tm.tm_year = 126, tm.tm_mon = 4, tm.tm_mday = day, tm.tm_hour = 12;
        t.fakes.clock.t = std::chrono::system_clock::from_time_t(std::mktime(&tm));
    }
    Outcome save() {
        t.fakes.messages.shown.clear();
        t.app.s.ReqCode = 100;
        Outcome o;
        o.saved = ZumenSave(t.app);
        for (const vb::MessageRequest& box : t.fakes.messages.shown)
            o.pathError |= box.text.rfind(errorMessage(vb::kErrPathNotFound), 0) == 0;
        return o;
    }
};

// Two processes, each waiting at one barrier (its own pipe, which the parent fills with a byte
// for each at once), then running its save and telling the parent how it went.
class TwoSavers {
  public:
    // The program of process `who`, and its save of a round.
    using Save = std::function<Outcome(Program&, int round)>;
    using Start = std::function<std::unique_ptr<Program>(int who)>;
    TwoSavers(const Start& start, const Save& save) {
        for (int who = 0; who < 2; ++who) {
            int go[2], done[2];
            if (pipe(go) != 0 || pipe(done) != 0) throw std::runtime_error("pipe");
            pid_t pid = fork();
            if (pid == 0) {
                for (int earlier = 0; earlier < who; ++earlier) {
                    close(go_[earlier]);  // so that the earlier saver sees the barrier's end
                    close(done_[earlier]);
                }
                close(go[1]);
                close(done[0]);
                try {
                    std::unique_ptr<Program> program = start(who);
                    char c;
                    for (int round = 0; read(go[0], &c, 1) == 1; ++round) {
                        Outcome o = save(*program, round);
                        char out[2] = {char(o.saved), char(o.pathError)};
                        if (write(done[1], out, 2) != 2) _exit(1);
                    }
                } catch (...) {
                    _exit(1);  // the parent sees the saver end
                }
                _exit(0);
            }
            close(go[0]);
            close(done[1]);
            go_[who] = go[1];
            done_[who] = done[0];
            pid_[who] = pid;
        }
    }
    ~TwoSavers() {
        for (int fd : go_) close(fd);
        for (int who = 0; who < 2; ++who) {
            waitpid(pid_[who], nullptr, 0);
            close(done_[who]);
        }
    }
    // Lets both save once and waits until both have.
    std::array<Outcome, 2> round() {
        for (int who = 0; who < 2; ++who)
            if (write(go_[who], "g", 1) != 1) throw std::runtime_error("barrier");
        std::array<Outcome, 2> out;
        for (int who = 0; who < 2; ++who) {
            char in[2];
            if (read(done_[who], in, 2) != 2) throw std::runtime_error("a saver ended");
            out[size_t(who)] = {in[0] != 0, in[1] != 0};
        }
        return out;
    }

  private:
    int go_[2] = {-1, -1};
    int done_[2] = {-1, -1};
    pid_t pid_[2] = {-1, -1};
};

// The fixture set with every plan, roof and panel coordinate moved by `shift`.
AppState variant(const World& w, int shift) {
    AppState s = w.s;
    buildFixtureSet(s);
    for (int fl = 1; fl <= kFloors; ++fl)
        for (int i = 1; i < s.PlanElemNext(1, fl); ++i) s.PlanElem(1, fl, i) += shift;
    for (int i = 1; i < s.YaneCount(1, 1, 1); ++i) s.YaneLine(1, 1, i) += shift;
    s.CgPanel(1, 1, 1) += static_cast<float>(shift);
    return s;
}

using Snapshot = std::map<std::string, std::string>;

Snapshot snapshot(const fs::path& folder, const std::string& name) {
    Snapshot s;
    for (const char* e : {".M1", ".M2", ".CGK"}) s[e] = slurp(folder / (name + e));
    s["idx"] = slurp(folder / kIndexFileName);
    return s;
}

}  // namespace

// Both programs save the same set, each its own version of it.
TEST(SaveRace, TwoSavesOfOneSetTakeTurns) {
    World w;
    auto start = [&](int who) {
        return std::make_unique<Program>(w.appDir, variant(w, who), who + 1);
    };
    std::array<Snapshot, 2> versions;
    for (int who = 0; who < 2; ++who) {
        ASSERT_TRUE(start(who)->save().saved);
        versions[size_t(who)] = snapshot(w.dataDir, "TEST1");
    }
    for (const auto& [file, bytes] : versions[0]) ASSERT_NE(bytes, versions[1].at(file)) << file;

    constexpr int kRounds = 300;
    int mixed = 0, failed = 0, pathErrors = 0;
    TwoSavers savers(start, [](Program& p, int) { return p.save(); });
    for (int round = 0; round < kRounds; ++round) {
        for (const Outcome& o : savers.round()) {
            failed += !o.saved;
            pathErrors += o.pathError;
        }
        Snapshot got = snapshot(w.dataDir, "TEST1");
        mixed += got != versions[0] && got != versions[1];
    }
    EXPECT_EQ(mixed, 0) << "rounds that left a mixed set, of " << kRounds;
    EXPECT_EQ(failed, 0) << "saves that failed, of " << 2 * kRounds;
    EXPECT_EQ(pathErrors, 0) << "saves that showed error 76, of " << 2 * kRounds;
    w.s.ReqCode = 0;
    EXPECT_TRUE(ZumenRead(w.app));
}

// Each round both programs save a new set of their own into a new data folder.
TEST(SaveRace, TwoNewSetsBothKeepTheirIndexEntry) {
    World w;
    const std::array<std::string, 2> names{"AAA", "BBB"};
    auto folder = [&](int round) { return w.appDir + "R" + std::to_string(round) + "/"; };
    constexpr int kRounds = 200;
    for (int round = 0; round < kRounds; ++round) fs::create_directories(folder(round));
    int lost = 0, failed = 0;
    TwoSavers savers(
        [&](int who) {
            auto p = std::make_unique<Program>(w.appDir, variant(w, 0), who + 1);
            p->t.app.s.FileName = names[size_t(who)];
            return p;
        },
        [&](Program& p, int round) {
            p.t.app.s.EnvSetting(1) = folder(round);
            return p.save();
        });
    for (int round = 0; round < kRounds; ++round) {
        for (const Outcome& o : savers.round()) failed += !o.saved;
        std::map<std::string, int> listed;
        for (const IdxEntry& e : parseIndex(slurp(fs::path(folder(round)) / kIndexFileName)))
            if (e.inUse()) ++listed[e.name];
        for (const std::string& n : names) lost += listed[indexKey(n)] != 1;
    }
    EXPECT_EQ(lost, 0) << "index entries lost, of " << 2 * kRounds;
    EXPECT_EQ(failed, 0) << "saves that failed, of " << 2 * kRounds;
}

namespace {

// Another program holding the data folder's lock until release().
class OtherProgramHolds {
  public:
    OtherProgramHolds(const std::string& folder, DataFolderLock::Mode mode) {
        int ready[2], hold[2];
        if (pipe(ready) != 0 || pipe(hold) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(hold[1]);
            DataFolderLock lock(folder, mode);
            char c = 1;
            if (write(ready[1], &c, 1) == 1) (void)!read(hold[0], &c, 1);
            _exit(0);
        }
        close(ready[1]);
        close(hold[0]);
        char c;
        if (read(ready[0], &c, 1) != 1) throw std::runtime_error("the other program ended");
        close(ready[0]);
        hold_ = hold[1];
    }
    ~OtherProgramHolds() { release(); }
    void release() {
        if (pid_ <= 0) return;
        close(hold_);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    int hold_ = -1;
};

constexpr std::chrono::milliseconds kShortWait{200};

// Programs that wait for the data folder's lock no longer than kShortWait.
struct ShortWait {
    std::chrono::milliseconds usual = dataFolderWait();
    ShortWait() { setDataFolderWait(kShortWait); }
    ~ShortWait() { setDataFolderWait(usual); }
};

// The clock of the waits for a folder, moved on by the pauses the waits take: a wait for a
// folder another program holds takes its pauses at once, and the test sees what they added up
// to. Every lock of the program waits on it while it lives.
struct CountedWaits : vb::LockWaitClock {
    std::chrono::steady_clock::time_point t{};
    std::chrono::steady_clock::duration waited{};
    CountedWaits() { vb::FolderLock::setWaitClock(this); }
    ~CountedWaits() override { vb::FolderLock::setWaitClock(nullptr); }
    std::chrono::steady_clock::time_point now() override { return t; }
    void pause(std::chrono::steady_clock::duration d) override {
        t += d;
        waited += d;
    }
};

// The boxes shown since the last call that told the folder was in use, with the buttons to
// retry or leave.
int busyBoxes(testing_support::ScriptedMessages& messages) {
    int n = 0;
    for (const vb::MessageRequest& box : messages.shown)
        n += box.text.rfind(errorMessage(vb::kErrFolderInUse), 0) == 0 &&
             box.buttons == vb::Buttons::RetryCancel;
    messages.shown.clear();
    return n;
}

}  // namespace

// While another program saves into the folder, a save or a load that has waited its time says
// so and keeps the set as it was, on disk and in memory; retried once the other is done, the
// save lands. A load goes on beside another program's load, and a save waits for it.
TEST(SaveRace, ASaveThatCannotHaveTheFolderKeepsTheSet) {
    World w;
    buildFixtureSet(w.s);
    w.s.ReqCode = 100;
    ASSERT_TRUE(ZumenSave(w.app));
    const Snapshot saved = snapshot(w.dataDir, "TEST1");
    ShortWait shortWait;
    setPlan(w.s, 2, 15, {0, 0, 480, 480, 1, 105, 0, 0, 0});  // an edit not yet saved
    auto busyBoxes = [&] { return ::busyBoxes(w.t.fakes.messages); };
    {
        OtherProgramHolds loading(w.dataDir, DataFolderLock::Mode::Shared);
        CountedWaits waits;
        w.t.fakes.messages.answers = {vb::Answer::Cancel};
        w.s.ReqCode = 100;
        EXPECT_FALSE(ZumenSave(w.app));
        EXPECT_GE(waits.waited, kShortWait);
        EXPECT_EQ(busyBoxes(), 1);
        EXPECT_EQ(snapshot(w.dataDir, "TEST1"), saved);
        EXPECT_EQ(w.s.PlanElemNext(1, 2), 16);

        testing_support::TestApp reader{w.appDir};
        reader.app.s.EnvSetting(1) = w.dataDir;
        reader.app.s.FileName = "TEST1";
        reader.app.s.ReqCode = 0;
        EXPECT_TRUE(ZumenRead(reader.app));
        EXPECT_TRUE(reader.fakes.messages.shown.empty());
        EXPECT_EQ(reader.app.s.PlanElemNext(1, 2), 15);
    }
    OtherProgramHolds saving(w.dataDir, DataFolderLock::Mode::Exclusive);
    w.t.fakes.messages.answers = {vb::Answer::Cancel};
    w.s.ReqCode = 0;
    EXPECT_FALSE(ZumenRead(w.app));
    EXPECT_EQ(busyBoxes(), 1);
    EXPECT_EQ(w.s.PlanElemNext(1, 2), 16);

    w.t.fakes.messages.answers = {vb::Answer::Retry};
    w.t.fakes.messages.onShow = [&](const vb::MessageRequest&) { saving.release(); };
    w.s.ReqCode = 100;
    EXPECT_TRUE(ZumenSave(w.app));
    EXPECT_EQ(busyBoxes(), 1);
    w.s.ReqCode = 0;
    ASSERT_TRUE(ZumenRead(w.app));
    EXPECT_EQ(w.s.PlanElemNext(1, 2), 16);
}

// The other writers of a data folder wait for a program that reads it as a save does: the
// erase of a set and a restore into the folder say the folder is in use and change nothing.
// The listing goes on beside the reader.
TEST(SaveRace, TheEraseAndTheRestoreWaitTheirTurn) {
    World w;
    buildFixtureSet(w.s);
    w.s.ReqCode = 100;
    ASSERT_TRUE(ZumenSave(w.app));
    const std::string backup = w.appDir + "Backup/";
    fs::create_directories(backup);
    spit(fs::path(backup) / "TEST1.M1", "an older plan");
    const Snapshot before = folderFiles(w.dataDir);
    ShortWait shortWait;
    OtherProgramHolds loading(w.dataDir, DataFolderLock::Mode::Shared);
    const std::vector<std::pair<std::string, std::function<void()>>> writers{
        {"erase", [&] { EXPECT_TRUE(ZumenErase(w.app, w.dataDir, "TEST1")); }},
        {"restore",
         [&] { EXPECT_EQ(copyDataFolder(w.app, backup, w.dataDir), CopyResult::Stopped); }},
    };
    for (const auto& [name, write] : writers) {
        w.t.fakes.messages.answers = {vb::Answer::Cancel};
        write();
        EXPECT_EQ(busyBoxes(w.t.fakes.messages), 1) << name;
        EXPECT_EQ(folderFiles(w.dataDir), before) << name;
    }
    IndexPage page;
    EXPECT_TRUE(IdxShow(w.app, page));
    EXPECT_EQ(page.count, 1);
    EXPECT_TRUE(w.t.fakes.messages.shown.empty());
}

using testing_support::asNobody;
using testing_support::giveToNobody;

// Whatever lies at the lock file's name, a save waits while another program holds the folder,
// then says the folder is in use; a link's target is never written, a FIFO never waited on.
TEST(SaveRace, NothingAtTheLockFilesNameSwitchesTheLockOff) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& lock, const fs::path& outside)> put;
        bool asOtherUser;  // the file keeps out a user who is not root
    };
    const std::vector<Case> cases{
        {"link",
         [](const fs::path& lock, const fs::path& outside) { fs::create_symlink(outside, lock); },
         false},
        {"folder", [](const fs::path& lock, const fs::path&) { fs::create_directory(lock); },
         false},
        {"fifo",
         [](const fs::path& lock, const fs::path&) { ASSERT_EQ(mkfifo(lock.c_str(), 0644), 0); },
         false},
        {"unreadable file",
         [](const fs::path& lock, const fs::path&) {
             spit(lock, "");
             fs::permissions(lock, fs::perms::none);
         },
         true},
    };
    for (const Case& c : cases) {
        World w;
        buildFixtureSet(w.s);
        const fs::path lock = dataFolderLockPath(w.dataDir);
        const fs::path outside = w.tmp.path / "outside";
        spit(outside, "not a lock");
        c.put(lock, outside);
        ShortWait shortWait;
        OtherProgramHolds loading(w.dataDir, DataFolderLock::Mode::Shared);
        auto save = [&] {
            w.t.fakes.messages.answers = {vb::Answer::Cancel};
            w.s.ReqCode = 100;
            CountedWaits waits;
            const bool saved = ZumenSave(w.app);
            return !saved && waits.waited >= kShortWait && busyBoxes(w.t.fakes.messages) == 1;
        };
        if (c.asOtherUser) {
            if (!giveToNobody(w.tmp.path)) continue;  // no other user to be had
            const int code = asNobody([&] { return save() ? 0 : 1; });
            if (code < 0) continue;  // no other user to be had
            EXPECT_EQ(code, 0) << c.name;
        } else {
            EXPECT_TRUE(save()) << c.name;
        }
        EXPECT_FALSE(fs::exists(w.file(".M1"))) << c.name;
        EXPECT_EQ(slurp(outside), "not a lock") << c.name;
    }
}

// A set in a folder its user may not write, left by a save cut short past its commit, loads as
// the commit record says it now is, and the folder stays as it was found.
TEST(SaveRace, AReadOnlyFolderLoadsWhatTheCommitRecordSays) {
    World w;
    buildFixtureSet(w.s);
    w.s.ReqCode = 100;
    ASSERT_TRUE(ZumenSave(w.app));
    // The new plan has one wall more; the save stops at its first rename.
    setPlan(w.s, 2, 15, {0, 0, 480, 480, 1, 105, 0, 0, 0});
    SaveOptions cut;
    cut.beforeStep = [](vb::GroupStep step, const fs::path&) {
        if (step == vb::GroupStep::Rename) throw vb::VbError(vb::kErrDeviceIO);
    };
    w.t.fakes.messages.answers = {vb::Answer::Abort};
    w.s.ReqCode = 100;
    ASSERT_FALSE(ZumenSave(w.app, cut));
    ASSERT_TRUE(fs::exists(saveRecordPath(w.s)));
    if (!giveToNobody(w.tmp.path)) GTEST_SKIP() << "no user but root to be had";
    fs::permissions(w.dataDir,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const Snapshot before = folderFiles(w.dataDir);
    testing_support::TestApp reader{w.appDir};
    reader.app.s.EnvSetting(1) = w.dataDir;
    reader.app.s.FileName = "TEST1";
    const int code = asNobody([&] {
        reader.app.s.ReqCode = 0;
        if (!ZumenRead(reader.app)) return 1;
        if (!reader.fakes.messages.shown.empty()) return 2;
        return reader.app.s.PlanElemNext(1, 2) == 16 ? 0 : 3;
    });
    if (code < 0) GTEST_SKIP() << "no user but root to be had";
    EXPECT_EQ(code, 0) << "1: not loaded, 2: a box shown, 3: the old plan loaded";
    EXPECT_EQ(folderFiles(w.dataDir), before);
    EXPECT_TRUE(fs::exists(saveRecordPath(w.s)));
}

// With 32 programs loading the set one load after another, a save waits no longer than the
// loads under way when it came: every save lands, within a wait for the folder of ten seconds
// (a save kept out by load after load would wait it out and say the folder is in use; one
// load takes a few milliseconds, so the wait is a guard against a hang, not a speed check).
TEST(SaveRace, LoadsOneAfterAnotherNeverKeepASaveOut) {
    const std::chrono::milliseconds usual = dataFolderWait();
    setDataFolderWait(std::chrono::seconds(10));
    struct Restore {
        std::chrono::milliseconds wait;
        ~Restore() { setDataFolderWait(wait); }
    } restore{usual};
    World w;
    buildFixtureSet(w.s);
    w.s.ReqCode = 100;
    ASSERT_TRUE(ZumenSave(w.app));
    constexpr int kLoaders = 32;
    int ready[2], stop[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(stop), 0);
    std::vector<pid_t> loaders;
    for (int i = 0; i < kLoaders; ++i) {
        pid_t pid = fork();
        if (pid == 0) {
            close(ready[0]);
            close(stop[1]);
            fcntl(stop[0], F_SETFL, O_NONBLOCK);
            // The loaders give way on the processor, so that the save is slowed by their turns
            // at the folder and not by a busy machine.
            (void)!nice(10);
            testing_support::TestApp t{w.appDir};
            t.app.s.EnvSetting(1) = w.dataDir;
            t.app.s.FileName = "TEST1";
            t.fakes.messages.answers = {vb::Answer::Cancel};
            char c = 1;
            for (bool first = true;; first = false) {
                t.app.s.ReqCode = 0;
                ZumenRead(t.app);
                if (first && write(ready[1], &c, 1) != 1) _exit(1);
                if (read(stop[0], &c, 1) == 0) _exit(0);
            }
        }
        loaders.push_back(pid);
    }
    close(ready[1]);
    close(stop[0]);
    char c;
    for (int i = 0; i < kLoaders; ++i) ASSERT_EQ(read(ready[0], &c, 1), 1);
    for (int i = 0; i < 3; ++i) {
        setPlan(w.s, 2, 15 + i, {0, 0, 480, 480 + 48 * i, 1, 105, 0, 0, 0});
        w.t.fakes.messages.answers = {vb::Answer::Cancel};
        w.s.ReqCode = 100;
        EXPECT_TRUE(ZumenSave(w.app));
        EXPECT_EQ(busyBoxes(w.t.fakes.messages), 0);
    }
    close(stop[1]);
    close(ready[0]);
    for (pid_t pid : loaders) waitpid(pid, nullptr, 0);
}
