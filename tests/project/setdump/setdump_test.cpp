// The set dump tool run as a program: it reads a set without changing the folder it reads.
#include <gtest/gtest.h>

#include <QProcess>

#include <sys/stat.h>

#include "common/vb_error.h"
#include "project/drawing_files.h"
#include "project/drawing_load.h"
#include "project/drawing_save.h"
#include "project_fixture.h"

using namespace project_test;

TEST(SetDump, LeavesTheFolderItReadsAsItWas) {
    World w;
    // A plan file that holds a header alone: the loader removes such a file from the folder it
    // loads, so the dump must not load from the user's folder.
    std::string header(256, '\0');
    header[0] = 1;
    spit(w.file(".M1"), header);
    spit(w.file(".M3"), "");
    QProcess p;
    p.start(QStringLiteral(SETDUMP), {QString::fromStdString(w.dataDir), QStringLiteral("TEST1")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_NE(p.readAllStandardOutput().toStdString().find("module "), std::string::npos);
    EXPECT_EQ(slurp(w.file(".M1")), header);
    EXPECT_TRUE(fs::exists(w.file(".M3")));
}

namespace {

struct ToolRun {
    int code;
    std::string out, err;
};

ToolRun setdump(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(SETDUMP), args);
    p.waitForFinished(30000);
    return {p.exitCode(), p.readAllStandardOutput().toStdString(),
            p.readAllStandardError().toStdString()};
}

}  // namespace

// A name or a folder that is not there is an error, not an empty dump.
TEST(SetDump, MissingSetOrFolderFails) {
    World w;
    ToolRun noSet = setdump({QString::fromStdString(w.dataDir), QStringLiteral("NOSUCH")});
    EXPECT_EQ(noSet.code, 1);
    EXPECT_NE(noSet.err.find("no drawing set NOSUCH"), std::string::npos) << noSet.err;
    EXPECT_EQ(noSet.out, "");
    ToolRun noFolder =
        setdump({QString::fromStdString(w.dataDir + "gone/"), QStringLiteral("TEST1")});
    EXPECT_EQ(noFolder.code, 1);
    EXPECT_NE(noFolder.err.find("no such folder"), std::string::npos) << noFolder.err;
}

// A set with a file the loader refuses names that file and writes nothing to --save-to.
TEST(SetDump, RefusedSetNamesItsFileAndSavesNothing) {
    World w;
    std::string header(256, '\0');
    header[0] = 1;
    spit(w.file(".M1"), header + std::string(256, '\0'));
    spit(w.file(".M2"), std::string(1u << 20, '\0'));  // larger than a roof plan can be
    std::string m3 = header + std::string(256, '\0');
    m3[2] = 2;  // face 1 ends at record 2
    spit(w.file(".M3"), m3);
    fs::path target = w.tmp.path / "target";
    fs::create_directories(target);
    ToolRun r = setdump({QString::fromStdString(w.dataDir), QStringLiteral("TEST1"),
                         QStringLiteral("--save-to"), QString::fromStdString(target.string())});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("loading TEST1.M2 failed"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(".M1 failed"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("face 1: 0 elements"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::is_empty(target));
}

// A save cut short after its commit record: the plain dump shows the set as its files stand,
// and changes nothing; --in-place loads it as the program would, finishing the save there.
TEST(SetDump, InPlaceFinishesAnInterruptedSave) {
    World w;
    buildFixtureSet(w.s);
    w.s.ReqCode = brak::kReqSavePlan;
    ASSERT_TRUE(brak::ZumenSave(w.app));
    const int before = w.s.PlanElemNext(1, 1) - 1;
    setPlan(w.s, 1, before + 1, {0, 0, 480, 960, 1, 105, 0, 0, 0});
    brak::SaveOptions cut;
    cut.beforeStep = [](vb::GroupStep step, const fs::path& p) {
        if (step == vb::GroupStep::Rename && p.extension() == ".M1") throw vb::VbError(57);
    };
    w.t.fakes.messages.answers = {vb::Answer::Abort};
    w.s.ReqCode = brak::kReqSavePlan;
    ASSERT_FALSE(brak::ZumenSave(w.app, cut));
    ASSERT_TRUE(fs::exists(brak::saveRecordPath(w.s)));
    const std::string oldPlan = slurp(w.file(".M1"));
    auto planCount = [](const std::string& out) {
        const size_t at = out.find("floor 1: ");
        const size_t p = out.find("plan ", at);
        return at == std::string::npos ? -1 : std::stoi(out.substr(p + 5));
    };

    ToolRun copy = setdump({QString::fromStdString(w.dataDir), QStringLiteral("TEST1")});
    EXPECT_EQ(copy.code, 0) << copy.err;
    const int oldCount = planCount(copy.out);
    EXPECT_GT(oldCount, 0);
    EXPECT_TRUE(fs::exists(brak::saveRecordPath(w.s)));
    EXPECT_EQ(slurp(w.file(".M1")), oldPlan);

    ToolRun here = setdump(
        {QString::fromStdString(w.dataDir), QStringLiteral("TEST1"), QStringLiteral("--in-place")});
    EXPECT_EQ(here.code, 0) << here.err;
    EXPECT_EQ(planCount(here.out), oldCount + 1);
    EXPECT_FALSE(fs::exists(brak::saveRecordPath(w.s)));
    EXPECT_EQ(leftHiddenFiles(w.dataDir), std::vector<std::string>{});

    ToolRun bad = setdump({QString::fromStdString(w.dataDir), QStringLiteral("TEST1"),
                           QStringLiteral("--in-place"), QStringLiteral("--in-place")});
    EXPECT_EQ(bad.code, 2);
}

// Something other than a file in a set file's place (a folder, a FIFO) is refused by name, in
// place as in the copy, and the dump goes on with the other parts.
TEST(SetDump, InPlaceRefusesWhatIsNoFile) {
    World w;
    buildFixtureSet(w.s);
    w.s.ReqCode = brak::kReqSavePlan;
    ASSERT_TRUE(brak::ZumenSave(w.app));
    fs::remove(w.file(".M1"));
    fs::create_directory(w.file(".M1"));
    ASSERT_EQ(::mkfifo(w.file(".M3").c_str(), 0600), 0);
    ToolRun here = setdump(
        {QString::fromStdString(w.dataDir), QStringLiteral("TEST1"), QStringLiteral("--in-place")});
    EXPECT_EQ(here.code, 1) << here.err;
    for (const char* file : {"TEST1.M1", "TEST1.M3"}) {
        EXPECT_NE(here.err.find(brak::notRegularFileMessage(file)), std::string::npos) << here.err;
        EXPECT_NE(here.err.find(std::string("loading ") + file + " failed"), std::string::npos)
            << here.err;
    }
    EXPECT_TRUE(fs::is_directory(w.file(".M1")));
}
