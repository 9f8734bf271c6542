// The developer tools named with an output folder that does not exist yet make it, with its
// parents, and write into it; one that cannot be made (a file stands in its way) is refused
// with exit code 1 or 2 and nothing written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct ToolRun {
    const char* program;
    QStringList args;     // "@" stands for the new folder
    const char* written;  // what the run writes there
};

int run(const QString& program, const QStringList& args, const QString& home) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("BRAKMOOR_HOME", home);
    p.setProcessEnvironment(env);
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(120000)) << program.toStdString();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QStringList withFolder(QStringList args, const QString& folder) {
    for (QString& a : args) a.replace('@', folder);
    return args;
}

TEST(ToolOutputFolders, AMissingFolderIsMadeAndWrittenInto) {
    QTemporaryDir home, work;
    const QString sets = QStringLiteral(SUITE_TEST_DATA "/elevation");
    // The stored detailed-plan set and its golden element lists, its third floor empty.
    const QString detailSets = QStringLiteral(SUITE_TEST_DATA "/detail");
    const QString lists = work.filePath("lists");
    ASSERT_TRUE(QDir().mkpath(lists + "/DETAIL"));
    for (const char* floor : {"floor1.txt", "floor2.txt"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(SUITE_TEST_DATA "/golden/detail/DETAIL/") + floor,
                                lists + "/DETAIL/" + floor));
    ASSERT_TRUE(QFile(lists + "/DETAIL/floor3.txt").open(QIODevice::WriteOnly));
    const QString plot = work.filePath("a.plt");
    {
        QFile f(plot);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("IN;SP1;PU0,0;PD4000,3000;");
    }
    const ToolRun runs[] = {
        {TESTHOUSES, {"--sample", "@"}, "MPLNDAT.IDX"},
        {PLANRENDER, {sets, "HOUSE1", "@/plan.png"}, "plan.png"},
        {ELEVRENDER, {sets, "HOUSE1", "@"}, "faces.png"},
        {DETAILRENDER, {sets, "HOUSE1", "@"}, "floor1.png"},
        {PLOTRENDER, {plot, "@/plot.png"}, "plot.png"},
        {SETDUMP, {sets, "HOUSE1", "--save-to", "@"}, "HOUSE1.M1"},
        {ELEVREF_CORPUS, {"@", "--only", "HOUSE"}, "HOUSE-noshi-face1.png"},
        // Judged for pieces of 100 mm on paper and more: the folder is what this test looks at.
        {DETAILREF_CORPUS, {detailSets, lists, "@", "--paper", "100"}, "DETAIL-floor1.png"},
    };
    for (const ToolRun& r : runs) {
        const QString program = QString::fromUtf8(r.program);
        const std::string tool = QFileInfo(program).fileName().toStdString();
        const QString folder = work.filePath(QStringLiteral("new/%1/out").arg(tool.c_str()));
        EXPECT_EQ(run(program, withFolder(r.args, folder), home.path()), 0) << tool;
        EXPECT_TRUE(QFileInfo::exists(folder + "/" + r.written)) << tool;
        // A plain file where the folder would be made.
        const QString blocked = work.filePath(QStringLiteral("file-%1").arg(tool.c_str()));
        ASSERT_TRUE(QFile(blocked).open(QIODevice::WriteOnly));
        const int refused = run(program, withFolder(r.args, blocked + "/out"), home.path());
        EXPECT_TRUE(refused == 1 || refused == 2) << tool << " " << refused;
        EXPECT_EQ(QFileInfo(blocked).size(), 0) << tool;
    }
}

}  // namespace
