// importrender on inputs that are no file to read: it refuses them with one line and exit code 1,
// at once, instead of ending on an error it does not catch.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "support/fifo_in_place.h"

TEST(ImportRender, AFifoOrAFolderIsRefusedWithALine) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const testing_support::FifoInPlace fifo(dir.filePath("in.dxf").toStdString());
    ASSERT_TRUE(fifo.made);
    for (const QString& in : {dir.filePath("in.dxf"), dir.path()}) {
        QProcess p;
        bool finished = false;
        EXPECT_TRUE(fifo.returnsAtOnce([&] {
            p.start(QStringLiteral(IMPORTRENDER), {in, dir.filePath("out.png")});
            finished = p.waitForFinished(30000);
        })) << in.toStdString();
        ASSERT_TRUE(finished) << in.toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << in.toStdString();
        EXPECT_EQ(p.exitCode(), 1) << in.toStdString();
        EXPECT_TRUE(
            QString::fromUtf8(p.readAllStandardError()).startsWith("importrender: cannot read"))
            << in.toStdString();
        EXPECT_FALSE(QDir(dir.path()).exists("out.png"));
    }
}
