// The drawing-set index: page listing, erase, and the update every save makes.
#include <gtest/gtest.h>

#include "project/set_index.h"
#include "project_fixture.h"

using namespace brak;
using namespace project_test;

namespace {

// Builds an entry in use. Name and flags are padded first and then cut, so AB gets four spaces and
// the flags "1" become a 1 and 22 zeros.
IdxEntry used(const std::string& name, const std::string& date = "260504",
              const std::string& flags = "") {
    IdxEntry e;
    e.used = '1';
    e.name = (name + "      ").substr(0, 6);
    e.floors = 3;
    e.structure = 1;
    e.module = 1820;
    e.scale = 1;
    e.date = date;
    e.flags = (flags + std::string(23, '0')).substr(0, 23);
    return e;
}

// Joins entries as the index file stores them: six entries of 42 bytes make 252, and four zero
// bytes fill the record to 256. Fewer than six leave the last record short.
std::string indexOf(const std::vector<IdxEntry>& entries) {
    std::string out;
    for (size_t i = 0; i < entries.size(); ++i) {
        out += entries[i].bytes();
        if (i % 6 == 5) out.append(4, '\0');
    }
    return out;
}

std::vector<IdxEntry> freeEntries(int n) {
    return std::vector<IdxEntry>(static_cast<size_t>(n), IdxEntry{});
}

TEST(SetIndex, EntryBytesArePackedAt42) {
    IdxEntry e = used("AB", "990415", "1");
    std::string b = e.bytes();
    ASSERT_EQ(b.size(), 42u);
    EXPECT_EQ(b.substr(0, 7), "1AB    ");
    // The module is stored low byte first: 1820 is 7 * 256 + 28, so byte 9 holds 28 and byte 10
    // holds 7.
    EXPECT_EQ(static_cast<uint8_t>(b[9]) | (static_cast<uint8_t>(b[10]) << 8), 1820);
    EXPECT_EQ(b.substr(13, 6), "990415");
    EXPECT_EQ(IdxEntry::parse(b).bytes(), b);
}

TEST(SetIndex, PagesNumberUsedEntriesOnly) {
    std::vector<IdxEntry> e = freeEntries(12);
    e[0] = used("A1", "990415", "11100000010");
    e[1] = used("A2", "180101", "00000000000000100000000");
    // A3 sits at index 7, in the second record, yet must be numbered 3 and not 8. Its floor count
    // 7 is listed as 0 and its structure 9 as 木造.
    e[7] = used("A3", "500101", "00000000000000000000010");
    e[7].floors = 7;
    e[7].structure = 9;
    IndexPage p = pageFromIndex(indexOf(e), 0);
    EXPECT_EQ(p.count, 3);
    EXPECT_EQ(p.rows[2][0], "3");
    EXPECT_EQ(p.rows[2][1], "A3    ");
    EXPECT_EQ(p.rows[2][2], "0");
    EXPECT_EQ(p.rows[2][3], "木造");
    EXPECT_EQ(p.rows[0][4], "1820mm");
    // Two-digit years fall into two centuries: 99 and 50 become 1999 and 1950, while 18 becomes
    // 2018.
    EXPECT_EQ(p.rows[0][5], "1999/04/15");
    EXPECT_EQ(p.rows[1][5], "2018/01/01");
    EXPECT_EQ(p.rows[2][5], "1950/01/01");
    std::array<std::string, 5> marks0{p.rows[0][6], p.rows[0][7], p.rows[0][8], p.rows[0][9],
                                      p.rows[0][10]};
    // Flags 1, 2, 3 and 10 of A1 mark the first four columns; flag 15 of A2 marks the fifth.
    EXPECT_EQ(marks0, (std::array<std::string, 5>{"★", "★", "★", "★", ""}));
    EXPECT_EQ(p.rows[1][10], "★");
    EXPECT_EQ(p.rows[1][6] + p.rows[1][8], "");
    for (int c = 6; c <= 10; ++c)
        EXPECT_EQ(p.rows[2][static_cast<size_t>(c)], "");  // only position 22
    for (int c = 0; c < 11; ++c) EXPECT_EQ(p.rows[3][static_cast<size_t>(c)], "");

    std::vector<IdxEntry> many;
    for (int i = 1; i <= 13; ++i) many.push_back(used("S" + std::to_string(i)));
    // Thirteen used and five free entries take 764 bytes. Four of the 88 added bytes complete the
    // third record, and the other 84 are too few for a fourth, so the count stays 13.
    std::string bytes = indexOf(many) + indexOf(freeEntries(5)) + std::string(88, 'x');
    IndexPage second = pageFromIndex(bytes, 12);
    EXPECT_EQ(second.count, 13);
    EXPECT_EQ(second.rows[0][0], "13");
    EXPECT_EQ(second.rows[1][0], "");
}

// No index and an index without a whole record both list nothing; an empty index is removed,
// a piece of a record is kept, an index of free entries counts 0.
TEST(SetIndex, ListingOfAMissingEmptyOrFreeIndex) {
    World w;
    const fs::path idx = fs::path(w.dataDir) / "MPLNDAT.IDX";
    IndexPage page;
    ASSERT_TRUE(IdxShow(w.app, page));
    EXPECT_FALSE(page.hasIndex);
    EXPECT_FALSE(fs::exists(idx));
    spit(idx, "");
    ASSERT_TRUE(IdxShow(w.app, page));
    EXPECT_FALSE(page.hasIndex);
    EXPECT_FALSE(fs::exists(idx));
    spit(idx, std::string(100, '1'));
    ASSERT_TRUE(IdxShow(w.app, page));
    EXPECT_FALSE(page.hasIndex);
    EXPECT_EQ(slurp(idx), std::string(100, '1'));
    spit(idx, indexOf(freeEntries(6)));
    ASSERT_TRUE(IdxShow(w.app, page));
    EXPECT_TRUE(page.hasIndex);
    EXPECT_EQ(page.count, 0);
    EXPECT_TRUE(fs::exists(idx));
    w.s.EnvSetting(1) = w.dataDir + "missing/";
    w.t.fakes.messages.answers = {vb::Answer::Cancel};
    EXPECT_FALSE(IdxShow(w.app, page));
    EXPECT_EQ(w.t.fakes.messages.shown.size(), 1u);  // the reporter's box for error 76
}

TEST(SetIndex, EraseFreesTheFirstExactMatchOnly) {
    World w;
    std::vector<IdxEntry> e = {used("ABC"), used("AB"), used("AB"), used("X")};
    auto all = e;
    all.resize(6);
    fs::path idx = fs::path(w.dataDir) / "MPLNDAT.IDX";
    spit(idx, indexOf(all));
    w.s.FileName = "AB";
    IdxErase(w.app);
    std::vector<IdxEntry> after = parseIndex(slurp(idx));
    EXPECT_TRUE(after[0].inUse());
    EXPECT_FALSE(after[1].inUse());
    EXPECT_EQ(after[1].bytes(), IdxEntry::freedByErase().bytes());
    EXPECT_TRUE(after[2].inUse());
    // The first AB was freed in place, so the same call now reaches the duplicate.
    IdxErase(w.app);
    EXPECT_FALSE(parseIndex(slurp(idx))[2].inUse());
    std::string before = slurp(idx);
    w.s.FileName = "NONE";
    IdxErase(w.app);
    EXPECT_EQ(slurp(idx), before);
}

TEST(SetIndex, SaveUpdateCompactsAndGrows) {
    AppState s;
    setupStartupTables(s, "/p/");
    s.FileName = "NEWSET";
    std::array<int, 20> ext{};
    // Entries 2 and 5 free, 12 used: the new set goes after the ten used entries.
    std::vector<IdxEntry> e;
    for (int i = 1; i <= 12; ++i)
        e.push_back(i == 2 || i == 5 ? IdxEntry{} : used("S" + std::to_string(i)));
    // The list holds the twelve entries read plus six free ones, room for one more record: 18.
    IndexList list = indexListFromBytes(indexOf(e));
    ASSERT_EQ(list.entries.size(), 18u);
    ASSERT_TRUE(updateIndexList(list, s, 1, ext, "260504"));
    std::vector<IdxEntry> out = parseIndex(indexListBytes(list));
    ASSERT_EQ(out.size(), 18u);
    // The ten used entries close up into 0 to 9, which puts S12 at 9 and the new set at 10. The
    // third argument, 1, sets the first flag.
    EXPECT_EQ(out[9].name, "S12   ");
    EXPECT_EQ(out[10].name, "NEWSET");
    EXPECT_EQ(out[10].flags.substr(0, 3), "100");
    EXPECT_EQ(out[11].date, "000000");
    // The twelfth entry alone free: the set takes it and the file keeps two records.
    e.clear();
    for (int i = 1; i <= 12; ++i) e.push_back(i == 12 ? IdxEntry{} : used("S" + std::to_string(i)));
    list = indexListFromBytes(indexOf(e));
    ASSERT_TRUE(updateIndexList(list, s, 3, ext, "260504"));
    // 512 is two records of 256 bytes: the set found room at entry 12, so the six added entries
    // are not written.
    EXPECT_EQ(indexListBytes(list).size(), 512u);
    EXPECT_EQ(parseIndex(indexListBytes(list))[11].flags.substr(0, 3), "001");
    // Floors from the extents: floors 1-3 drawn lists 3; the elevation's four faces leave it
    // so; floor 1 only lists 1 (a one-floor house).
    list = indexListFromBytes("");
    // Each floor has four values, and the second and fourth are set to 10: for k = 3 those are
    // indexes 9 and 11. The reset drops floors from an earlier call.
    auto drawn = [&](int through) {
        ext = {};
        for (int k = 1; k <= through; ++k)
            ext[static_cast<size_t>(4 * (k - 1) + 1)] = 10,
                                                  ext[static_cast<size_t>(4 * (k - 1) + 3)] = 10;
    };
    drawn(3);
    ASSERT_TRUE(updateIndexList(list, s, 1, ext, "260504"));
    EXPECT_EQ(list.entries[0].floors, 3);
    drawn(4);
    ASSERT_TRUE(updateIndexList(list, s, 3, ext, "260504"));
    EXPECT_EQ(list.entries[0].floors, 3);
    drawn(1);
    ASSERT_TRUE(updateIndexList(list, s, 2, ext, "260504"));
    EXPECT_EQ(list.entries[0].floors, 1);
    // The saves with 1, 3 and 2 hit the same entry, and each adds its flag to those already set.
    EXPECT_EQ(list.entries[0].flags.substr(0, 3), "111");
    s.PlanSetting(7) = 300;
    // 300 does not fit in one byte, where it would wrap to 44; the update throws instead.
    EXPECT_THROW(updateIndexList(list, s, 1, ext, "260504"), vb::VbError);
}

}  // namespace
