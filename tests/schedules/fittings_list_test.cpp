// The fittings list: what each opening lists, the numbering, the .S3 file, the unit switch of
// the grid and the fittings and rooms CSV files.
#include <gtest/gtest.h>

#include <fstream>

#include "common/vb_error.h"
#include "schedule_fixture.h"
#include "schedules/fittings_list.h"
#include "schedules/schedule_csv.h"

using namespace brak;
using schedules_test::lines;
using schedules_test::SetInMemory;

namespace {

// MUTGDAT.vtn with its eleven name records: name n in record (n - 1) \ 9 + 1, 28 bytes a slot.
void writeNames(const std::string& appDir,
                std::initializer_list<std::pair<int, const char*>> names) {
    // The buffer starts as eleven 256-byte records of spaces, so a slot the caller does not name
    // reads back as blanks and not as zero bytes.
    std::string bytes(11 * 256, ' ');
    for (const auto& [n, name] : names) {
        std::string cp = vb::toCp932(name);
        // The slot width counts bytes after conversion, not characters. A shorter name is padded
        // with spaces and a longer one is cut at 28, so the replace below never changes the file's
        // length.
        cp.resize(28, ' ');
        // Name 5 goes to byte 0 * 256 + 4 * 28 = 112, and name 81 to 8 * 256 + 8 * 28 = 2272. Nine
        // slots fill 252 bytes, so the last four of each record stay blank.
        bytes.replace(static_cast<size_t>((n - 1) / 9 * 256 + (n - 1) % 9 * 28), 28, cp);
    }
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the caller opens the library.
    std::ofstream(appDir + "MUTGDAT.vtn", std::ios::binary) << bytes;
}

// One row of the table: the end points, code and three attributes handed to element(), then the
// row they must produce. The what text only labels a failure.
struct Case {
    const char* what;
    int x1, y1, x2, y2, code, a6, a7, a8;
    const char *kind, *cls, *name;
    int width, height, inner;
    const char* accessories;
};

}  // namespace

TEST(FittingsList, EachOpeningListsItsKindClassNameSizesAndAccessories) {
    // Width comes from the length of the line, 480 units giving 910: the sloping case is sqrt(576²
    // + 768²) = 960 units, hence 1820. In a6 the thousands pick the panels and the rest the set,
    // so 2023 is two panels with set 23. Negative a7 and a8 mean an inside opening and are listed
    // without their sign.
    const Case cases[] = {
        {"level, module long", 0, 0, 960, 0, 2, 2000, 2000, 1800, "2枚引違", "外部", "2枚引違",
         1820, 2000, 1800, ""},
        {"upright", 0, 0, 0, 960, 6, 0, 1, 0, "ﾌｨｯｸｽ", "未定", "ﾌｨｯｸｽ", 1820, 0, 0, ""},
        {"sloping, 96 units", 0, 0, 576, 768, 7, 0, 0, 0, "ｼｬｯﾀｰ", "未定", "", 1820, 0, 0, ""},
        {"three panels", 0, 0, 960, 0, 2, 3000, 0, 0, "3枚引違", "未定", "", 1820, 0, 0, ""},
        {"bay window", 0, 0, 960, 0, 302, 3000, 0, 0, "出窓3枚引違", "未定", "", 1820, 0, 0, ""},
        {"door", 0, 0, 480, 0, 4, 10000, 0, 0, "ドア", "未定", "", 910, 0, 0, ""},
        {"double door", 0, 0, 480, 0, 4, 20000, 0, 0, "両開ドア", "未定", "", 910, 0, 0, ""},
        {"set 23", 0, 0, 960, 0, 2, 2023, 1800, 1700, "2枚引違", "外部", "2枚引違", 1820, 1800,
         1700, "網戸 手摺り 雨戸"},
        {"set 44", 0, 0, 480, 0, 6, 44, 2000, 1800, "ﾌｨｯｸｽ", "外部", "玄関袖", 910, 2000, 1800, ""},
        {"set 2", 0, 0, 960, 0, 5, 2, 2000, 1800, "片引戸", "外部", "片引戸", 1820, 2000, 1800,
         "網戸 "},
        {"set 14 has no code", 0, 0, 960, 0, 11, 14, 2000, 1800, "折戸", "外部", "折戸", 1820, 2000,
         1800, ""},
        {"entrance door by name", 0, 0, 960, 0, 4, 81, 2100, 1900, "ドア", "外部", "玄関ドアＡ",
         1820, 2100, 1900, ""},
        {"inside, registered", 0, 0, 960, 0, 4, 5, -2000, -1800, "ドア", "内部", "襖", 1820, 2000,
         1800, ""},
        {"inside, name 81 is no inside name", 0, 0, 960, 0, 4, 81, -2000, -1800, "ドア", "内部",
         "ドア", 1820, 2000, 1800, ""},
    };
    for (const Case& c : cases) {
        // A new set for each case keeps the list to one row, since elements would otherwise pile
        // up on floor 1.
        SetInMemory set;
        // Both names are present in every case, so the last case shows that an inside opening
        // ignores a registered name 81 and falls back to its kind.
        writeNames(set.appDir, {{5, "襖"}, {81, "玄関ドアＡ"}});
        set.element(1, c.x1, c.y1, c.x2, c.y2, c.code, c.a6, c.a7, c.a8);
        const auto rows = listFittings(set.s, FittingLibrary::open(set.appDir));
        // This must be fatal, because rows[0] is read next.
        ASSERT_EQ(rows.size(), 1u) << c.what;
        const FittingRow& r = rows[0];
        EXPECT_EQ(r.kind, c.kind) << c.what;
        EXPECT_EQ(r.cls, c.cls) << c.what;
        EXPECT_EQ(r.name, c.name) << c.what;
        EXPECT_EQ(r.width, c.width) << c.what;
        EXPECT_EQ(r.height, c.height) << c.what;
        EXPECT_EQ(r.inner, c.inner) << c.what;
        EXPECT_EQ(r.accessories, c.accessories) << c.what;
    }
}

TEST(FittingsList, WithoutTheNamesFileEveryRegisteredNameIsEmpty) {
    SetInMemory set;
    set.element(1, 0, 0, 960, 0, 4, 5, -2000, -1800);
    // No names file was written here, so opening the library has to succeed without it.
    const auto rows = listFittings(set.s, FittingLibrary::open(set.appDir));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "ドア");  // the kind stands in
}

TEST(FittingsList, NumbersRestartEachFloorWithoutGapsAndStopAtTheFloorCount) {
    // The argument is the floor count, so the element placed on floor 3 below must not be listed.
    SetInMemory set(2);
    set.element(1, 0, 0, 960, 0, 2);
    set.element(1, 0, 0, 960, 0, 1);  // a wall: passed over
    set.element(1, 0, 0, 960, 0, 0);  // deleted
    set.element(1, 0, 0, 960, 0, 11);
    set.element(2, 0, 0, 960, 0, 3);  // a column
    set.element(2, 0, 0, 960, 0, 4);
    set.element(3, 0, 0, 960, 0, 4);  // above the floor count
    const auto rows = listFittings(set.s, FittingLibrary::open(set.appDir));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(std::make_pair(rows[0].floor, rows[0].number), std::make_pair(1, 1));
    EXPECT_EQ(std::make_pair(rows[1].floor, rows[1].number), std::make_pair(1, 2));
    // The second number goes to the folding door, which shows that the wall and the deleted
    // element before it used up none.
    EXPECT_EQ(rows[1].kind, "折戸");
    EXPECT_EQ(std::make_pair(rows[2].floor, rows[2].number), std::make_pair(2, 1));
}

TEST(FittingsList, TheLoadWritesTheFittingsListFile) {
    SetInMemory set;
    set.element(1, 0, 0, 960, 0, 2, 2023, 1800, 1700);
    set.element(1, 0, 0, 960, 0, 4, 10000, -2000, -1800);
    set.element(2, 0, 0, 480, 0, 6, 0, 0, 0);
    // The old text is there to be replaced whole: the comparison below covers the entire file, so
    // any leftover tail would fail it.
    std::ofstream(set.dataDir + "TEST1.S3") << "old list, longer than the new one\r\n\r\n\r\n\r\n";
    FittingsGrid grid;
    HirosuLoad(set.app, grid);
    // Texts are quoted and numbers are bare. The file holds plain millimetres, with 0 for an unset
    // size, while the grid cells below carry the comma and the unit.
    EXPECT_EQ(set.file("TEST1.S3"),
              lines({"1,1,\"2枚引違\",\"外部\",\"2枚引違\",1820,1800,1700,\"網戸 手摺り 雨戸\"",
                     "1,2,\"ドア\",\"内部\",\"ドア\",1820,2000,1800,\"\"",
                     "2,1,\"ﾌｨｯｸｽ\",\"未定\",\"\",910,0,0,\"\""}));
    ASSERT_EQ(grid.rows.size(), 3u);
    EXPECT_EQ(grid.rows[0][5], "1,820mm");
    // A size of zero shows as the unit alone.
    EXPECT_EQ(grid.rows[2][6], "mm");
    EXPECT_TRUE(set.exists("TEST1.S4"));
}

TEST(FittingsList, AnUnwritableDataFolderIsReportedAfterTheGridIsFilled) {
    SetInMemory set;
    set.element(1, 0, 0, 960, 0, 2, 2000, 2000, 1800);
    // The folder does not exist, and opening a file for writing does not create it, so the write
    // fails.
    set.s.EnvSetting(1) = set.dataDir + "missing/";
    FittingsGrid grid;
    try {
        HirosuLoad(set.app, grid);
        // This failure is not fatal, so the grid is still checked after the try block.
        ADD_FAILURE() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), vb::kErrPathNotFound);
    }
    // The row is present although the load threw, so the grid has to be filled before the file is
    // written.
    EXPECT_EQ(grid.rows.size(), 1u);
}

TEST(FittingsList, TheUnitButtonCyclesMillimetresShakuAndMetres) {
    SetInMemory set;
    set.element(1, 0, 0, 960, 0, 2, 2000, 1800, 0);
    FittingsGrid g = fittingsGrid(listFittings(set.s, FittingLibrary::open(set.appDir)));
    // ListSize keeps the size as a number in millimetres. 1820 is exact in a float, so plain
    // equality is enough.
    EXPECT_EQ(g.ListSize[0][0], 1820.0f);
    // The caption names the unit the next press will show, not the current one.
    EXPECT_EQ(unitButtonCaption(g.ListUnit), "尺表示");
    struct Step {
        const char *width, *height, *inner, *button;
    };
    // One shaku is 10/33 m, about 303.03 mm: 1820 / 303.03 = 6.006 shows as 6.0, and 1800 / 303.03
    // = 5.94 as 5.9. The third step is back at the starting texts, so switching loses nothing to
    // rounding.
    const Step steps[] = {{"6.0尺", "5.9尺", "尺", "ｍ表示"},
                          {"1.820ｍ", "1.800ｍ", "ｍ", "mm表示"},
                          {"1,820mm", "1,800mm", "mm", "尺表示"}};
    // The steps share one grid, so each result depends on the switches before it and the order of
    // the table matters.
    for (const Step& st : steps) {
        switchListUnit(g);
        EXPECT_EQ(g.rows[0][5], st.width);
        EXPECT_EQ(g.rows[0][6], st.height);
        EXPECT_EQ(g.rows[0][7], st.inner);
        EXPECT_EQ(unitButtonCaption(g.ListUnit), st.button);
    }
    EXPECT_EQ(sizeCellText(12345, kListMm), "12,345mm");
}

TEST(ScheduleCsv, TheFittingsFileGivesTheSizesInTheUnitShown) {
    SetInMemory set;
    set.element(1, 0, 0, 960, 0, 2, 2000, 1800, 0);
    FittingsGrid g = fittingsGrid(listFittings(set.s, FittingLibrary::open(set.appDir)));
    const char* caption[] = {
        "\"階\",\"No\",\"種    類\",\"分類\",\"名    "
        "称\",\"建具巾mm\",\"建具高mm\",\"内法高mm\",\"付  属  品\"",
        "\"階\",\"No\",\"種    類\",\"分類\",\"名    "
        "称\",\"建具巾尺\",\"建具高尺\",\"内法高尺\",\"付  属  品\"",
        "\"階\",\"No\",\"種    類\",\"分類\",\"名    "
        "称\",\"建具巾ｍ\",\"建具高ｍ\",\"内法高ｍ\",\"付  属  品\""};
    // Unlike the grid, the CSV drops the comma, the unit and trailing zeros: 6.0 becomes 6 and
    // 1.820 becomes 1.82. An unset inner height is written as 0, not left blank.
    const char* row[] = {"1,1,\"2枚引違\",\"外部\",\"2枚引違\",1820,1800,0,\"\"",
                         "1,1,\"2枚引違\",\"外部\",\"2枚引違\",6,5.9,0,\"\"",
                         "1,1,\"2枚引違\",\"外部\",\"2枚引違\",1.82,1.8,0,\"\""};
    // The text is compared before the switch, so passes 0, 1 and 2 see millimetres, shaku and
    // metres.
    for (int unit = 0; unit < 3; ++unit) {
        EXPECT_EQ(fittingsCsvText(g), lines({caption[unit], row[unit]})) << unit;
        switchListUnit(g);
    }
}

TEST(ScheduleCsv, TheRoomsFileLandsInTheDataFolderAndKeepsTheAreaAsRead) {
    SetInMemory set;
    FittingsGrid g;  // an empty set: the caption line alone
    // The second area is quoted and has no leading zero. It must come out as ".5" again, not
    // reformatted to 0.5.
    std::ofstream(set.dataDir + "TEST1.S4", std::ios::binary)
        << lines({"1,\"和室（A1）床\",1,\"\",13.24,\"㎡\"", "3,\"押入壁\",2,\"\",\".5\",\"㎡\""});
    // Only the fittings file follows the chosen path; the rooms file goes to the data folder
    // regardless.
    const std::string elsewhere = set.appDir + "other.csv";
    const ScheduleFiles written = writeScheduleFiles(set.s, g, elsewhere);
    EXPECT_EQ(written.fittings, elsewhere);
    EXPECT_EQ(written.rooms, set.dataDir + "TEST1RM.csv");
    EXPECT_EQ(vb::readWholeFile(elsewhere),
              lines({"\"階\",\"No\",\"種    類\",\"分類\",\"名    称\",\"建具巾mm\",\"建具高mm\","
                     "\"内法高mm\",\"付  属  品\""}));
    // With another path chosen, nothing is written under the default name.
    EXPECT_FALSE(set.exists("TEST1TG.csv"));
    EXPECT_EQ(set.file("TEST1RM.csv"), lines({"\"種\",\"室名・室番\",\"階\",\"\",\"面積\",\"単位\"",
                                              "1,\"和室（A1）床\",1,\"\",13.24,\"㎡\"",
                                              "3,\"押入壁\",2,\"\",\".5\",\"㎡\""}));
    EXPECT_EQ(fittingsCsvDefaultPath(set.s), set.dataDir + "TEST1TG.csv");
    // A data folder kept without its separator proposes the same file.
    set.s.EnvSetting(1) = set.dataDir.substr(0, set.dataDir.size() - 1);
    EXPECT_EQ(fittingsCsvDefaultPath(set.s), set.dataDir + "TEST1TG.csv");
}

TEST(ScheduleCsv, DamagedTextInTheFinishListIsWrittenAsTheConversionGivesIt) {
    // A lead byte cut at a field's end and a double-byte code that is no character: each
    // becomes the default character "・", and the rooms file is written whole.
    SetInMemory set;
    FittingsGrid g;
    // The byte \x83 stands directly before the closing quote. The quote must still end the field
    // and not be taken as the second half of a character, or the fields after it would shift.
    std::ofstream(set.dataDir + "TEST1.S4", std::ios::binary)
        << "1,\"" << vb::toCp932("和室") << "\x83\",1,\"\x85\xA0\",13.24,\"" << vb::toCp932("㎡")
        << "\"\r\n";
    writeScheduleFiles(set.s, g, set.dataDir + "TEST1TG.csv");
    EXPECT_EQ(set.file("TEST1RM.csv"), lines({"\"種\",\"室名・室番\",\"階\",\"\",\"面積\",\"単位\"",
                                              "1,\"和室・\",1,\"・\",13.24,\"㎡\""}));
}

// An area the list cannot hold is refused with the data error, never written as 0.
TEST(ScheduleCsv, AnAreaThatIsNoNumberIsRefused) {
    // The first two are words a number parser may accept, the next two exceed the range of a
    // double (about 1.8e308), and the last does so with five million digits and no exponent.
    for (const std::string& area : {std::string("nan"), std::string("inf"), std::string("1e400"),
                                    std::string("-1E+400"), "1" + std::string(5000000, '0')}) {
        SetInMemory set;
        FittingsGrid g;
        std::ofstream(set.dataDir + "TEST1RM.csv") << "old";
        const std::string bad = "2,\"壁\",1,\"\"," + area + ",\"㎡\"";
        // A good line comes first, so the error appears only after one row has been accepted. The
        // old rooms file must survive even then, so it cannot be overwritten while the list is
        // still being checked.
        std::ofstream(set.dataDir + "TEST1.S4", std::ios::binary)
            << lines({"1,\"和室床\",1,\"\",13.24,\"㎡\"", bad.c_str()});
        // Zero stays in place if nothing is thrown, and the comparison below then fails.
        int error = 0;
        try {
            writeScheduleFiles(set.s, g, set.dataDir + "TEST1TG.csv");
        } catch (const vb::VbError& e) {
            error = e.number();
        }
        // The label is cut to ten characters so that the five-million-digit case does not flood
        // the test output.
        EXPECT_EQ(error, vb::kErrOverflow) << area.substr(0, 10);
        EXPECT_EQ(set.file("TEST1RM.csv"), "old") << area.substr(0, 10);
    }
}

TEST(ScheduleCsv, AShortOrMissingFinishListIsAnErrorAndLeavesTheOldRoomsFile) {
    SetInMemory set;
    FittingsGrid g;
    std::ofstream(set.dataDir + "TEST1RM.csv") << "old";
    // The line ends after three of the six fields.
    std::ofstream(set.dataDir + "TEST1.S4") << "1,\"和室床\",1\r\n";
    EXPECT_THROW(writeScheduleFiles(set.s, g, set.dataDir + "TEST1TG.csv"), vb::VbError);
    EXPECT_EQ(set.file("TEST1RM.csv"), "old");
    std::filesystem::remove(set.dataDir + "TEST1.S4");
    EXPECT_THROW(writeScheduleFiles(set.s, g, set.dataDir + "TEST1TG.csv"), vb::VbError);
}
