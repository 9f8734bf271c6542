// The set dump tool run as a program: it reads a set without changing the folder it reads.
#include <gtest/gtest.h>

#include <QProcess>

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
