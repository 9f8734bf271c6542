// A save of a set cut short at any point, by a killed process or at each step of putting the
// files in place, leaves the set wholly old or wholly new once it is loaded again.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <random>
#include <thread>

#include "project/drawing_files.h"
#include "project/drawing_load.h"
#include "project/drawing_save.h"
#include "project/project_fixture.h"

using namespace brak;
using namespace project_test;

namespace {

using Snapshot = std::map<std::string, std::string>;

Snapshot snapshot(const World& w) {
    Snapshot s;
    for (const char* e : {".M1", ".M2", ".CGK"})
        if (fs::exists(w.file(e))) s[e] = slurp(w.file(e));
    fs::path idx = fs::path(w.dataDir) / "MPLNDAT.IDX";
    if (fs::exists(idx)) s["idx"] = slurp(idx);
    return s;
}

std::vector<std::string> hiddenFiles(const World& w) {
    return leftHiddenFiles(w.dataDir);
}

void setDay(World& w, int day) {
    std::tm tm{};
    tm.tm_year = 126, tm.tm_mon = 4, tm.tm_mday = day, tm.tm_hour = 12;
    w.t.fakes.clock.t = std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

// A set of five full-sized floors (about 800 KB of drawing files); `shift` moves every
// coordinate, so two variants have files of the same length and different bytes.
void buildLargeSet(AppState& s, int shift) {
    emptyPlanTables(s);
    s.PlanSetting(9) = 5;
    for (int fl = 1; fl <= kFloors; ++fl) {
        for (int i = 1; i <= 3000; ++i)
            setPlan(s, fl, i, {i % 997 + shift, fl, i % 991 + 48, 960, 1, 105, 0, 0, 0});
        for (int i = 1; i <= 4500; ++i) {
            int v[8] = {i + shift, i, i + 10, i + 20, 1, 0, 3, 0};
            for (int k = 0; k < 8; ++k) s.KigoElem(k + 1, fl, i) = v[k];
        }
        s.KigoElemNext(1, fl) = 4501;
        for (int i = 1; i <= 1000; ++i) {
            int v[8] = {i + shift, 0, i + 96, 96, 2, 0, 0, 0};
            for (int k = 0; k < 8; ++k) s.RoomElem(k + 1, fl, i) = v[k];
        }
        s.RoomElemNext(fl) = 1001;
        for (int p = 1; p <= 50; ++p) {
            for (int f = 1; f <= 8; ++f) s.CgPanel(f, fl, p) = static_cast<float>(p + f + shift);
            s.CgPanel(9, fl, p) = 1;
            s.CgPanel(10, fl, p) = 12;
            s.CgPanelFile(fl, p) = "/tex/" + std::to_string(p + shift) + ".bmp";
        }
        s.CgPanelNext(fl) = 50;
    }
}

// Runs `child` in a forked process and waits for it; true when it ended normally.
template <class F>
bool inChild(F&& child) {
    pid_t pid = fork();
    if (pid == 0) {
        child();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Loads the folder as the next start of the program would, and tells which snapshot it holds.
std::string settle(World& w, const Snapshot& old, const Snapshot& now) {
    w.s.ReqCode = 0;
    EXPECT_TRUE(ZumenRead(w.app));
    EXPECT_EQ(hiddenFiles(w), std::vector<std::string>{});
    Snapshot got = snapshot(w);
    if (got == old) return "old";
    if (got == now) return "new";
    return "mixed";
}

}  // namespace

// The plan set and its index entry, stopped before the commit record, before each of the four
// renames and before the record is removed.
TEST(AtomicSave, StoppedAtEachStepLeavesOldOrNewSet) {
    Snapshot old, now;
    {
        World w;
        buildFixtureSet(w.s);
        w.s.ReqCode = 100;
        ASSERT_TRUE(ZumenSave(w.app));
        old = snapshot(w);
        for (int i = 1; i <= 30; ++i) setPlan(w.s, 2, 14 + i, {0, 0, 480, i * 10, 1, 105, 0, 0, 0});
        w.s.CgPanelNext(1) = 0;
        setDay(w, 9);
        w.s.ReqCode = 100;
        ASSERT_TRUE(ZumenSave(w.app));
        now = snapshot(w);
    }
    ASSERT_NE(old.at("idx"), now.at("idx"));
    for (int stopAt = 0; stopAt < 6; ++stopAt) {
        World w;
        buildFixtureSet(w.s);
        w.s.ReqCode = 100;
        ASSERT_TRUE(ZumenSave(w.app));
        ASSERT_EQ(snapshot(w), old);
        ASSERT_TRUE(inChild([&] {
            for (int i = 1; i <= 30; ++i)
                setPlan(w.s, 2, 14 + i, {0, 0, 480, i * 10, 1, 105, 0, 0, 0});
            w.s.CgPanelNext(1) = 0;
            setDay(w, 9);
            SaveOptions stop;
            int step = 0;
            stop.beforeStep = [&](vb::GroupStep, const fs::path&) {
                if (step++ == stopAt) _exit(0);  // as a kill at this point would
            };
            w.s.ReqCode = 100;
            ZumenSave(w.app, stop);
            _exit(1);  // every stop point is reached
        }));
        EXPECT_EQ(settle(w, old, now), stopAt == 0 ? "old" : "new") << "stopped at " << stopAt;
    }
}

// A save that fails after the record is in place is finished by the next load; one that fails
// before it leaves the old files and no temporary.
TEST(AtomicSave, FailedRenameIsFinishedOnLoad) {
    World w;
    buildFixtureSet(w.s);
    w.s.ReqCode = 100;
    ASSERT_TRUE(ZumenSave(w.app));
    SaveOptions failing;
    failing.beforeStep = [](vb::GroupStep step, const fs::path& p) {
        if (step == vb::GroupStep::Rename && p.extension() == ".CGK")
            throw vb::VbError(vb::kErrDeviceIO);
    };
    w.s.CgPanelNext(1) = 0;
    w.t.fakes.messages.answers = {vb::Answer::Abort};
    w.s.ReqCode = 100;
    EXPECT_FALSE(ZumenSave(w.app, failing));
    EXPECT_TRUE(fs::exists(saveRecordPath(w.s)));
    w.s.ReqCode = 0;
    ASSERT_TRUE(ZumenRead(w.app));
    EXPECT_EQ(w.s.CgPanelNext(1), 0);  // the new panel list
    EXPECT_EQ(hiddenFiles(w), std::vector<std::string>{});
}

// A record whose new file is gone is undone: the old files stay, the record and the other new
// files go. A record that is no record of ours, or names files elsewhere, changes nothing.
TEST(AtomicSave, RecoveryUndoesWhatItCannotFinishAndTrustsNoStrangeRecord) {
    TempDir d;
    auto put = [&](const std::string& name, const std::string& bytes) {
        spit(d.path / name, bytes);
    };
    put("A.M1", "old1");
    put("A.M2", "old2");
    fs::path record = d.path / ".A.commit";
    bool stopped = inChild([&] {
        vb::saveFileGroup(record, {{d.path / "A.M1", "new1"}, {d.path / "A.M2", "new2"}},
                          [](vb::GroupStep step, const fs::path&) {
                              if (step == vb::GroupStep::Rename) _exit(0);
                          });
    });
    ASSERT_TRUE(stopped);
    for (const auto& e : fs::directory_iterator(d.path))
        if (e.path().filename().string().rfind(".A.M2.", 0) == 0) fs::remove(e.path());
    vb::recoverFileGroup(record);
    EXPECT_EQ(slurp(d.path / "A.M1"), "old1");
    EXPECT_EQ(slurp(d.path / "A.M2"), "old2");
    EXPECT_FALSE(fs::exists(record));
    vb::removeLeftoverTemporaries(d.path, {"A.M1", "A.M2", ".A.commit"});
    EXPECT_EQ(std::distance(fs::directory_iterator(d.path), {}), 2);

    put("B", "keep");
    put(".B.xxxxxx", "keep");
    for (const std::string& text :
         {std::string("SAVE 1\n.B.xxxxxx\tB\t4\t0000000000000000\n"),  // no end line
          std::string("SAVE 1\n..\t../B\t4\t0000000000000000\nEND\n"), std::string("\xff\xfe"),
          std::string(2u << 20, 'x')}) {
        put(".A.commit", text);
        vb::recoverFileGroup(record);
        EXPECT_FALSE(fs::exists(record));
        EXPECT_EQ(slurp(d.path / "B"), "keep");
        EXPECT_EQ(slurp(d.path / ".B.xxxxxx"), "keep");
    }
}

// A record written by the first version of the save (a byte-wise FNV-1a checksum) is still
// finished; one whose checksum does not match its file is undone.
TEST(AtomicSave, RecordsOfTheFirstVersionAreStillFinished) {
    TempDir d;
    auto fnv = [](const std::string& b) {
        uint64_t h = 14695981039346656037ull;
        for (unsigned char c : b) h = (h ^ c) * 1099511628211ull;
        char sum[17];
        std::snprintf(sum, sizeof sum, "%016llx", static_cast<unsigned long long>(h));
        return std::string(sum);
    };
    const fs::path record = d.path / ".A.commit";
    for (bool good : {true, false}) {
        spit(d.path / "A.M1", "old1");
        spit(d.path / ".A.M1.abcdef", "new1");
        spit(record, "SAVE 1\n.A.M1.abcdef\tA.M1\t4\t" + fnv(good ? "new1" : "new2") + "\nEND\n");
        vb::recoverFileGroup(record);
        EXPECT_EQ(slurp(d.path / "A.M1"), good ? "new1" : "old1");
        EXPECT_FALSE(fs::exists(record));
        EXPECT_FALSE(fs::exists(d.path / ".A.M1.abcdef"));
    }
}

// Files of a group given out of turn, one from another thread, are renamed in the group's
// order; a group left uncommitted, or given a file twice, keeps the old files and leaves no
// temporary.
TEST(AtomicSave, FilesOfAGroupGivenOutOfTurn) {
    TempDir d;
    const fs::path record = d.path / ".A.commit";
    const std::vector<fs::path> targets{d.path / "A.M1", d.path / "A.M2", d.path / "A.CGK"};
    for (const fs::path& t : targets) spit(t, "old");
    auto hidden = [&] {
        int n = 0;
        for (const auto& e : fs::directory_iterator(d.path))
            n += e.path().filename().string()[0] == '.';
        return n;
    };
    {
        vb::GroupSave group(record, targets);
        group.write(1, "new2");
        EXPECT_THROW(group.write(1, "again"), std::logic_error);
        EXPECT_THROW(group.commit(), std::logic_error);  // A.M1 and A.CGK not yet given
    }
    for (const fs::path& t : targets) EXPECT_EQ(slurp(t), "old");
    EXPECT_EQ(hidden(), 0);

    std::vector<std::string> renamed;
    vb::GroupSave group(record, targets, [&](vb::GroupStep step, const fs::path& p) {
        if (step == vb::GroupStep::Rename) renamed.push_back(p.filename().string());
    });
    std::thread beside([&] { group.write(2, std::string(300000, 'c')); });
    group.write(1, "new2");
    group.write(0, "new1");
    beside.join();
    group.commit();
    EXPECT_EQ(renamed, (std::vector<std::string>{"A.M1", "A.M2", "A.CGK"}));
    EXPECT_EQ(slurp(targets[0]), "new1");
    EXPECT_EQ(slurp(targets[1]), "new2");
    EXPECT_EQ(slurp(targets[2]), std::string(300000, 'c'));
    EXPECT_EQ(hidden(), 0);
}

// A process saving a large set, killed after a random 1 to 80 ms, again and again.
TEST(AtomicSave, KilledSavesLeaveOldOrNewSet) {
    World w;
    AppState a = w.s, b = w.s;
    buildLargeSet(a, 0);
    buildLargeSet(b, 1);
    Snapshot snapA, snapB;
    w.s = b;
    setDay(w, 2);
    w.s.ReqCode = 100;
    ASSERT_TRUE(ZumenSave(w.app));
    w.s = a;
    setDay(w, 1);
    w.s.ReqCode = 100;
    ASSERT_TRUE(ZumenSave(w.app));
    snapA = snapshot(w);
    w.s = b;
    setDay(w, 2);
    w.s.ReqCode = 100;
    ASSERT_TRUE(ZumenSave(w.app));
    snapB = snapshot(w);
    ASSERT_NE(snapA.at(".M1"), snapB.at(".M1"));
    ASSERT_NE(snapA.at("idx"), snapB.at("idx"));

    std::mt19937 rng(12);
    std::map<std::string, int> seen;
    std::string onDisk = "new";
    for (int round = 0; round < 24; ++round) {
        // The child saves the other variant first, so a save that ends changes the set.
        bool startWithA = onDisk == "new";
        pid_t pid = fork();
        if (pid == 0) {
            for (int n = 0;; ++n) {
                bool useA = (n % 2 == 0) == startWithA;
                w.s = useA ? a : b;
                setDay(w, useA ? 1 : 2);
                w.s.ReqCode = 100;
                ZumenSave(w.app);
            }
        }
        usleep(1000 * std::uniform_int_distribution<int>(1, 80)(rng));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        std::string got = settle(w, snapA, snapB);
        EXPECT_NE(got, "mixed") << "round " << round;
        ++seen[got == onDisk ? "kept" : "replaced"];
        onDisk = got;
    }
}
