// regioncompare on a tiny pair of element lists: one floor the same, one with a line moved and a
// line added far from it, gives two regions of that floor with their counts and pictures.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>
#include <string>

namespace {

void write(const QString& path, const std::string& text) {
    std::ofstream(path.toStdString()) << text;
}

}  // namespace

TEST(RegionCompare, GroupsTheDifferingLinesOfEachFileIntoRegions) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString oldDir = dir.filePath("old"), newDir = dir.filePath("new"),
                  out = dir.filePath("out");
    for (const QString& d : {oldDir + "/H", newDir + "/H"}) ASSERT_TRUE(QDir().mkpath(d));
    const std::string same = "0 0 1000 0 1\n1000 0 1000 1000 1\n";
    write(oldDir + "/H/floor1.txt", same);
    write(newDir + "/H/floor1.txt", same);
    // The second line drawn the other way round (the same line), the third moved by 20, a fourth
    // added 5000 away.
    write(oldDir + "/H/floor2.txt", same + "0 500 400 500 1\n");
    write(newDir + "/H/floor2.txt",
          "0 0 1000 0 1\n1000 1000 1000 0 1\n0 520 400 520 1\n6000 6000 6500 6000 1\n");
    QProcess p;
    p.start(REGIONCOMPARE, {oldDir, newDir, out});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    std::ifstream index((out + "/index.tsv").toStdString());
    std::stringstream text;
    text << index.rdbuf();
    EXPECT_EQ(text.str(),
              "path\tregion\tx0\ty0\tx1\ty1\tremoved\tadded\tpicture\n"
              "H/floor2.txt\t1\t0\t500\t400\t520\t1\t1\tH-floor2-r1.png\n"
              "H/floor2.txt\t2\t6000\t6000\t6500\t6000\t0\t1\tH-floor2-r2.png\n");
    EXPECT_TRUE(QFileInfo::exists(out + "/H-floor2-r1.png"));
    EXPECT_TRUE(QFileInfo::exists(out + "/H-floor2-r2.png"));
}
