// The developer tools that read the fittings library, run as programs without a program folder:
// they seed it from the build's resources as Brakmoor's first start does, and draw what they
// draw with the library given; pointed at a folder without it they stop and name it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct Outcome {
    int exitCode = -1;
    QString errors;
};

Outcome elevrender(const QStringList& args, const QString& home) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("BRAKMOOR_HOME", home);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ELEVRENDER), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    Outcome r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.errors = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QByteArray slurp(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString kSets = QStringLiteral(SUITE_TEST_DATA "/elevation");

}  // namespace

TEST(ToolProgramFolder, AnEmptyOneIsSeededAndTheFacesHoldTheRegisteredFittings) {
    QTemporaryDir home, seeded, given, empty;
    ASSERT_TRUE(home.isValid() && seeded.isValid() && given.isValid() && empty.isValid());
    // HOUSE2 has an entrance door with its side panel, both registered fittings.
    const QStringList set = {kSets, "HOUSE2"};
    Outcome r =
        elevrender(set + QStringList{seeded.path(), "--elements", "--size", "64x64"}, home.path());
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_TRUE(QFile::exists(home.filePath("MUTGDAT.vtn")));
    r = elevrender(set + QStringList{given.path(), "--elements", "--size", "64x64", "--program",
                                     SUITE_RESOURCES_DIR},
                   empty.path());
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    for (int face = 1; face <= 4; ++face) {
        const QString name = QString("face%1.txt").arg(face);
        EXPECT_FALSE(slurp(given.filePath(name)).isEmpty()) << face;
        EXPECT_EQ(slurp(seeded.filePath(name)), slurp(given.filePath(name))) << face;
    }

    // A program folder given without the library: one line names it, and nothing is drawn.
    QTemporaryDir out;
    r = elevrender(set + QStringList{out.path(), "--program", empty.path()}, home.path());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.errors.contains("MUTGDAT.vtn")) << r.errors.toStdString();
    EXPECT_TRUE(QDir(out.path()).isEmpty());
}
