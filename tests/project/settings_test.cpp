// Muprset.isu: parse, repair, exact bytes, the start-up reader and the port devices.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>

#include "common/cp932.h"
#include "common/files.h"
#include "core/startup.h"
#include "project/env_settings.h"
#include "project_fixture.h"

using namespace brak;
using namespace project_test;

namespace {

// Follows a first run: the reader creates the file and returns no items, the repair fills in all
// fourteen, and the writer stores them.
TEST(EnvSettings, MissingFileIsCreatedEmptyAndRepairedToDefaults) {
    TempDir d;
    std::string app = d.path.string() + "/";
    auto items = readSettingsItems(app);
    EXPECT_TRUE(items.empty());
    EXPECT_TRUE(fs::exists(d.path / "Muprset.isu"));
    // An empty file gives an empty folder, not the default one; a first item that is present but
    // unusable is replaced by the default, as HostileDataFolderItemsAreRepairedBeforeUse shows.
    EXPECT_EQ(readDataFolder(app), "");
    SettingsItems it = repairSettings(items);
    // The drawings and their outputs go together into the suite's folder of the documents.
    const std::string work = vb::userWorkFolder();
    SettingsItems expected = {work, work,   work, "LPT1", "プリンタ", "中央", "0.1",
                              "A3", "9600", "8",  "なし", "1",        "なし", "1820"};
    EXPECT_EQ(it, expected);
    EXPECT_TRUE(fs::is_directory(work));
    writeSettings(app, it);
    std::string expectedBytes;
    // The file format is one item a line, in double quotes, encoded in CP932 and ended by CR LF,
    // the last line included.
    for (const std::string& s : expected) expectedBytes += "\"" + vb::toCp932(s) + "\"\r\n";
    EXPECT_EQ(slurp(d.path / "Muprset.isu"), expectedBytes);
    EXPECT_EQ(readDataFolder(app), work);
}

// The documents folder is the one the desktop's user folders name; where it names none, or one
// that is not there, ~/Documents, else the home folder.
TEST(EnvSettings, TheWorkFolderIsTheSuitesFolderInTheDocuments) {
    const fs::path home = vb::fromStoredPath(QDir::homePath().toStdString());
    const fs::path dirs = home / ".config" / "user-dirs.dirs";
    fs::create_directories(dirs.parent_path());
    // $HOME stands in the file unexpanded, so the reader has to replace it.
    spit(dirs, "XDG_DOCUMENTS_DIR=\"$HOME/ドキュメント\"\n");
    EXPECT_EQ(vb::documentsFolder(), home.string() + "/");  // named, but not made
    fs::create_directories(home / "ドキュメント");
    EXPECT_EQ(vb::documentsFolder(), (home / "ドキュメント").string() + "/");
    EXPECT_EQ(vb::userWorkFolder(), (home / "ドキュメント" / "Brakmoor").string() + "/");
    // The Japanese folder still exists here, but without the file that names it, it is no longer
    // found and ~/Documents is used.
    fs::remove(dirs);
    fs::create_directories(home / "Documents");
    EXPECT_EQ(vb::documentsFolder(), (home / "Documents").string() + "/");
    fs::remove_all(home / "ドキュメント");
    fs::remove_all(home / "Documents");
    EXPECT_EQ(vb::userWorkFolder(), home.string() + "/Brakmoor/");
}

TEST(EnvSettings, BrokenItemsAreRepaired) {
    TempDir d;
    std::string app = d.path.string() + "/";
    // Each input ends with the item under test, whose index counts from zero; the repair fills in
    // whatever follows. An unknown COM name becomes COM1 and PRN becomes LPT1, while LPT3 stands.
    // Plotter names are matched by case, and a module of 2100 falls back to 1820.
    struct Case {
        std::vector<std::string> in;
        size_t item;
        std::string out;
    } cases[] = {
        {{"//server/share/"}, 0, vb::userWorkFolder()},
        {{"C:\\DATA\\"}, 0, vb::userWorkFolder()},
        {{"/data/sets"}, 0, "/data/sets/"},
        {{"", "", "", "COM7"}, 3, "COM1"},
        {{"", "", "", "COM"}, 3, "COM1"},
        {{"", "", "", "PRN"}, 3, "LPT1"},
        {{"", "", "", "LPT3"}, 3, "LPT3"},
        {{"", "", "", "", "HP-GL"}, 4, "HP-GL"},
        {{"", "", "", "", "hp-gl"}, 4, "プリンタ"},
        {{"", "", "", "", "", "", "0.25"}, 6, "0.1"},
        {{"", "", "", "", "", "", "", "", "", "", "", "1.5"}, 11, "1.5"},
        {{"", "", "", "", "", "", "", "", "", "", "", "", "", "2100"}, 13, "1820"},
        {{"", "", "", "", "", "", "", "", "", "", "", "", "", "1900"}, 13, "1900"},
    };
    for (const Case& c : cases) EXPECT_EQ(repairSettings(c.in)[c.item], c.out) << c.in.back();
}

TEST(EnvSettings, ReadsAtMostFourteenItemsAndStoredSeparators) {
    TempDir d;
    std::string app = d.path.string() + "/";
    std::string bytes = "\"\\sets\\a\"\r\n\"x\"\r\n";
    // With the two items before them these make sixteen, so the cap drops the last two and index
    // 13 holds "11".
    for (int i = 0; i < 14; ++i) bytes += "\"" + std::to_string(i) + "\"\r\n";
    spit(d.path / "Muprset.isu", bytes);
    auto items = readSettingsItems(app);
    ASSERT_EQ(items.size(), 14u);
    EXPECT_EQ(items[0], "/sets/a");
    // readDataFolder adds the closing slash that the stored item lacks; the backslashes were
    // already turned when the items were read.
    EXPECT_EQ(readDataFolder(app), "/sets/a/");
    // 11 is no valid module, so the default is used, just as for an empty list.
    EXPECT_EQ(newSetModule(items), 1820);  // item 14 is "11"
    EXPECT_EQ(newSetModule({}), 1820);
}

// Item 1 becomes the data folder at start-up only once it is an absolute folder; anything else
// is repaired to the default data folder, as the settings dialog would show it.
TEST(EnvSettings, HostileDataFolderItemsAreRepairedBeforeUse) {
    TempDir d;
    std::string app = d.path.string() + "/";
    // Two of these begin with a single slash and are still refused, for a zero byte and for a tab,
    // so a leading slash is not enough. The item with the zero byte needs its length given, or the
    // string would end there.
    const std::string cases[] = {
        "\"../../etc/\"\r\n",      "\"1e308/\"\r\n",
        "\"\x81\xff\xfe/x\"\r\n",  std::string("\"/tmp/\0x/\"\r\n", 11),
        "\"a\r\n\"/etc/\"\r\n",  // the quote ends at the line end
        "\"//server/share/\"\r\n", "\"/a\tb/\"\r\n",
    };
    for (const std::string& c : cases) {
        spit(d.path / "Muprset.isu", c);
        EXPECT_EQ(readDataFolder(app), vb::userWorkFolder()) << c;
        EXPECT_TRUE(fs::is_directory(vb::userWorkFolder()));
    }
    // Blanks after the last line end must not count as a second item.
    spit(d.path / "Muprset.isu", "\"/data/\"\r\n  \t");
    EXPECT_EQ(readSettingsItems(app), std::vector<std::string>{"/data/"}) << "blanks at the end";
    // Two mebibytes of blanks hold no further item, so it is the size alone that makes the reader
    // throw.
    spit(d.path / "Muprset.isu", "\"/data/\"\r\n" + std::string(2u << 20, ' '));
    EXPECT_THROW(readSettingsItems(app), vb::VbError) << "one size cap for every reader";
    // mkfifo fails if the name is taken, so the regular file goes first.
    fs::remove(d.path / "Muprset.isu");
    ASSERT_EQ(mkfifo((d.path / "Muprset.isu").c_str(), 0600), 0);
    try {
        // Opening a FIFO for reading normally blocks until a writer comes, so the reader must
        // check the kind of file first or this test would hang.
        readSettingsItems(app);
        ADD_FAILURE() << "a FIFO is read";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), vb::kErrNotRegularFile);
    }
}

// Port numbers count from one and device numbers from zero, so COM4 is ttyS3; a port outside the
// table gives an empty string.
TEST(EnvSettings, PortNamesMapToDevicesInOnePlace) {
    EXPECT_EQ(portDevice("COM1"), "/dev/ttyS0");
    EXPECT_EQ(portDevice("COM4"), "/dev/ttyS3");
    EXPECT_EQ(portDevice("LPT2"), "/dev/lp1");
    EXPECT_EQ(portDevice("COM5"), "");
    // A variable named after the port overrides the table. It is unset again because the
    // environment is shared by the tests of this process.
    setenv("BRAKMOOR_PORT_COM2", "/dev/pts/9", 1);
    EXPECT_EQ(portDevice("COM2"), "/dev/pts/9");
    unsetenv("BRAKMOOR_PORT_COM2");
    EXPECT_TRUE(isSerialPort("COM3"));
    EXPECT_FALSE(isSerialPort("LPT1"));
}

}  // namespace
