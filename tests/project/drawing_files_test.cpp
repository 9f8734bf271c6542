// Saving and loading drawing sets: the byte layout against a builder written from the format
// tables, save → load → save identity, damaged files, and a save that fails half-way.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/cp932.h"
#include "project/drawing_files.h"
#include "project/drawing_load.h"
#include "project/drawing_save.h"
#include "project/set_index.h"
#include "project_fixture.h"
#include "support/fifo_in_place.h"
#include "support/own_process.h"

using namespace brak;
using namespace project_test;

namespace {

// Expected file content written straight from the format tables.
struct Records {
    std::string bytes;
    explicit Records(int n) : bytes(static_cast<size_t>(n) * 256, '\0') {}
    void put(int rec, int value, int v) {
        size_t at = static_cast<size_t>(rec - 1) * 256 + static_cast<size_t>(2 * value - 2);
        bytes[at] = static_cast<char>(v & 0xFF);
        bytes[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    }
    // ZumenRecA slot s of record rec gets the fields.
    void slotA(int rec, int s, std::initializer_list<int> f) {
        int k = 1;
        for (int v : f) put(rec, 9 * (s - 1) + k++, v);
    }
};

TEST(DrawingFiles, PlanAndRoofBytesFollowTheFormatTables) {
    World w;
    AppState& s = w.s;
    emptyPlanTables(s);
    s.PlanSetting(9) = 3;
    s.ModuleMm = 1820;
    s.PlanSetting(10) = 1820;
    s.FloorArea(1) = 12.25f;
    s.FloorArea(3) = 9.9996f;  // rounds up to the next whole square metre
    for (int i = 1; i <= 15; ++i) setPlan(s, 1, i, {i * 48, 0, i * 48, 960, 1, 105, 0, 0, 0});
    setPlan(s, 3, 1, {0, 0, 96, 0, 1, 105, 0, 0, 0});
    for (int f = 1; f <= 8; ++f)
        s.KigoElem(f, 1, 1) = std::array{-100, -50, 2000, 1500, 1, 0, 3, 0}[f - 1];
    s.KigoElemNext(1, 1) = 2;
    for (int f = 1; f <= 8; ++f) s.RoomElem(f, 1, 1) = std::array{0, 0, 96, 96, 4, 0, 0, 0}[f - 1];
    s.RoomElemNext(1) = 2;
    s.YaneLine.ReDim({{1, 1}, {1, 10}, {1, 500}});
    for (int i = 1; i <= 13; ++i)
        for (int f = 1; f <= 10; ++f) s.YaneLine(1, f, i) = f == 7 ? 1 : i;
    s.YaneCount(1, 1, 1) = 14;
    s.YaneParam = 0.5f;
    s.YaneCount(1, 1, 3) = 2;
    s.ReqCode = 100;
    ASSERT_TRUE(ZumenSave(w.app));

    Records m1(11);
    // SectionEnds: plan floors 1-3 (2 + 1 + 1 records), drafting, rooms.
    for (auto [v, end] : std::initializer_list<std::pair<int, int>>{
             {1, 3}, {2, 4}, {3, 5}, {10, 6}, {11, 7}, {12, 8}, {19, 9}, {20, 10}, {21, 11}})
        m1.put(1, v, end);
    m1.put(1, 28, 12), m1.put(1, 37, 250);
    m1.put(1, 30, 10), m1.put(1, 39, 0);
    m1.put(1, 46, 1820), m1.put(1, 47, 10);
    const int settings[11] = {500, 3000, 6000, 9000, 12000, 15000, 1, 105, 3, 1820, 0};
    for (int i = 1; i <= 8; ++i) m1.put(1, 54 + i, settings[i - 1]);
    for (int i = 9; i <= 11; ++i) m1.put(1, 55 + i, settings[i - 1]);
    // Extent of floor 1 over walls and drafting, floor 3 over its one wall.
    m1.put(1, 73, -100), m1.put(1, 74, 2000), m1.put(1, 75, -50), m1.put(1, 76, 1500);
    m1.put(1, 91, 0), m1.put(1, 92, 96), m1.put(1, 93, 0), m1.put(1, 94, 0);
    for (int i = 1; i <= 15; ++i)
        m1.slotA(i <= 14 ? 2 : 3, i <= 14 ? i : 1, {i * 48, 0, i * 48, 960, 1, 105, 0, 0, 0});
    m1.slotA(5, 1, {0, 0, 96, 0, 1, 105, 0, 0, 0});
    m1.slotA(6, 1, {-100, -50, 2000, 1500, 1, 0, 3, 0});
    m1.slotA(9, 1, {0, 0, 96, 96, 4, 0, 0, 0});
    EXPECT_EQ(slurp(w.file(".M1")), m1.bytes);

    Records m2(4);  // header, 13 lines take two records, no face one record
    m2.put(1, 1, 1), m2.put(1, 2, 3), m2.put(1, 3, 4), m2.put(1, 4, 5), m2.put(1, 5, 2);
    for (int i = 1; i <= 13; ++i) m2.slotA(2, i, {i, i, i, i, i, i, 1, i, i});
    EXPECT_EQ(slurp(w.file(".M2")), m2.bytes);
    EXPECT_EQ(slurp(w.file(".CGK")), "");

    // Index: one record, the set in entry 1 with plan and roof flags, one floor (floor 3's one
    // wall spans no height).
    std::string entry = std::string("1TEST1 ") + char(1) + char(1) + "\x1c\x07" +
                        std::string("\x01\x00", 2) + "260504" + "11" + std::string(21, '0');
    std::string idx = entry;
    for (int j = 0; j < 5; ++j)
        idx += std::string("0      ") + std::string(6, '\0') + "000000" + std::string(23, '0');
    idx += std::string(4, '\0');
    EXPECT_EQ(slurp(fs::path(w.dataDir) / "MPLNDAT.IDX"), idx);
}

TEST(DrawingFiles, ElevationAndDetailHeaders) {
    World w;
    AppState& s = w.s;
    s.DrawElem.ReDim({{1, 5}, {1, 5}, {1, 5000}});
    s.DrawElemNext.ReDim({{1, 5}});
    for (int k = 1; k <= 5; ++k) s.DrawElemNext(k) = 1;
    for (int i = 1; i <= 25; ++i) {
        int v[5] = {i, 0, i, 100, 1};
        for (int f = 1; f <= 5; ++f) s.DrawElem(5, f, i) = v[f - 1];
    }
    s.DrawElemNext(5) = 26;
    s.DwgParam(1, 1) = 10, s.DwgParam(1, 2) = 1820;
    s.ReqCode = 1100;
    ASSERT_TRUE(ZumenSave(w.app));
    std::string hs = slurp(w.file(".HS"));
    vb::RecordFile hf(std::vector<uint8_t>(hs.begin(), hs.end()), 256);
    EXPECT_EQ(hf.recordCount(), 7);  // floors 1-4 one record each, floor 5 two
    EXPECT_EQ(hf.value(1, 2), 2);
    EXPECT_EQ(hf.value(1, 5), 5);
    EXPECT_EQ(hf.value(1, 7), 7);
    EXPECT_EQ(hf.value(1, 6), 10);
    EXPECT_EQ(hf.value(1, 8), 1820);
    EXPECT_EQ(hf.value(1, 31), 1);
    EXPECT_EQ(hf.value(1, 32), 25);
    EXPECT_EQ(hf.value(1, 33), 0);
    EXPECT_EQ(hf.value(1, 34), 100);
    // The detailed plan is released after its save.
    EXPECT_EQ(s.DrawElem.UBound(3), 2);

    s.ReqCode = 16;
    w.t.fakes.messages.answers = {vb::Answer::Yes};
    ASSERT_TRUE(ZumenRead(w.app));
    EXPECT_EQ(s.ReqCode, 0);  // make it anew; the drawing stays loaded
    EXPECT_EQ(s.DrawElemNext(5), 26);
    EXPECT_EQ(s.DrawElem(5, 1, 25), 25);
    EXPECT_EQ(w.t.fakes.messages.shown.back().title, "平面詳細図作成");
}

TEST(DrawingFiles, SaveLoadSaveIsByteIdentical) {
    World w;
    buildFixtureSet(w.s);
    w.s.DwgParam(1, 15) = 1;
    w.s.ReqCode = 100;
    ASSERT_TRUE(ZumenSave(w.app));
    EXPECT_EQ(w.s.DwgParam(1, 15), 0);
    EXPECT_EQ(w.s.PlanElemNext(1, 1), 23);  // the wall under the column was cut
    std::map<std::string, std::string> first;
    for (const char* e : {".M1", ".M2", ".CGK"}) first[e] = slurp(w.file(e));
    first["idx"] = slurp(fs::path(w.dataDir) / "MPLNDAT.IDX");
    EXPECT_NE(vb::fromCp932(first[".CGK"]).find("\"\\CG部品/外壁/壁08-1.bmp\""), std::string::npos)
        << vb::fromCp932(first[".CGK"]);

    World again;
    fs::remove_all(again.tmp.path);
    fs::copy(w.tmp.path, again.tmp.path, fs::copy_options::recursive);
    again.t.app.s.AppDir = w.s.AppDir;
    again.s.AppDir = w.appDir;
    again.s.EnvSetting(1) = w.dataDir;
    again.s.ReqCode = 0;
    ASSERT_TRUE(ZumenRead(again.app));
    EXPECT_EQ(again.s.PlanElemNext(1, 1), 21);  // two deleted ones gone
    EXPECT_EQ(again.s.PlanElemNext(1, 2), 15);
    EXPECT_EQ(again.s.KigoElem(4, 1, 2).bits(), 0x82A0);
    EXPECT_EQ(again.s.RoomElemNext(1), 6);
    EXPECT_EQ(again.s.YaneCount(1, 1, 1), 14);
    EXPECT_EQ(again.s.YaneCount(1, 1, 2), 4);
    EXPECT_FLOAT_EQ(again.s.YaneParam, 1.2f);
    EXPECT_EQ(again.s.CgPanelNext(1), 2);
    EXPECT_EQ(again.s.CgPanelFile(1, 1), w.s.CgPanelFile(1, 1));
    EXPECT_EQ(again.s.CgPanel(10, 3, 1), 0);
    EXPECT_FLOAT_EQ(again.s.FloorArea(2), 40.125f);
    EXPECT_EQ(again.s.ModuleMm, 1910);
    again.s.ReqCode = 100;
    ASSERT_TRUE(ZumenSave(again.app));
    for (const char* e : {".M1", ".M2", ".CGK"}) EXPECT_EQ(slurp(w.file(e)), first[e]) << e;
    for (const char* e : {".M1", ".M2", ".CGK"}) EXPECT_EQ(slurp(again.file(e)), first[e]) << e;
    EXPECT_EQ(slurp(fs::path(again.dataDir) / "MPLNDAT.IDX"), first["idx"]);
}

// A set stored with a wall drawn on under a window opens with its plan as stored and not marked
// changed, and 上書き保存 with nothing changed writes its files byte for byte again.
TEST(DrawingFiles, AWallDrawnOnUnderItsOpeningOpensAndSavesAsStored) {
    World w;
    buildFixtureSet(w.s);
    const int n = w.s.PlanElemNext(1, 1);
    setPlan(w.s, 1, n, {0, 9600, 4800, 9600, 1, 0, 0, 0, 0});
    setPlan(w.s, 1, n + 1, {960, 9600, 1920, 9600, 2, 2000, 1800, 1800, 0});
    w.s.PlanElemNext(1, 1) = Integer(n + 2);
    w.s.DwgParam(1, 15) = 0;
    w.s.ReqCode = 100;
    ASSERT_TRUE(ZumenSave(w.app));
    std::map<std::string, std::string> stored;
    for (const char* e : {".M1", ".M2", ".CGK"}) stored[e] = slurp(w.file(e));

    emptyPlanTables(w.s);
    w.s.ReqCode = 0;
    ASSERT_TRUE(ZumenRead(w.app));
    EXPECT_EQ(w.s.DwgParam(1, 15), 0);
    w.s.ReqCode = 100;
    ASSERT_TRUE(ZumenSave(w.app));
    for (const char* e : {".M1", ".M2", ".CGK"}) EXPECT_EQ(slurp(w.file(e)), stored[e]) << e;
}

TEST(DrawingFiles, ShorterRewriteKeepsOldTrailingRecords) {
    World w;
    buildFixtureSet(w.s);
    w.s.ReqCode = 100;
    ASSERT_TRUE(ZumenSave(w.app));
    std::string before = slurp(w.file(".M1"));
    for (int i = 1; i <= 21; ++i) w.s.PlanElem(5, 1, i) = 0;
    w.s.ReqCode = 100;
    ASSERT_TRUE(ZumenSave(w.app));
    std::string after = slurp(w.file(".M1"));
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(after.size() - 256), before.substr(before.size() - 256));
    w.s.ReqCode = 0;
    ASSERT_TRUE(ZumenRead(w.app));
    EXPECT_EQ(w.s.PlanElemNext(1, 1), 1);
    EXPECT_EQ(w.s.PlanElemNext(1, 2), 15);
}

// Sets `value` of the header of a record file held in `bytes`.
std::string withHeaderValue(std::string bytes, int value, int v) {
    bytes[static_cast<size_t>(2 * value - 2)] = static_cast<char>(v & 0xFF);
    bytes[static_cast<size_t>(2 * value - 1)] = static_cast<char>((v >> 8) & 0xFF);
    return bytes;
}

// A rewrite keeps of the old file what the new one does not write: the header values it leaves
// alone and every byte past its end, a record cut short among them; of a file shorter than its
// header it keeps nothing.
TEST(DrawingFiles, RewritesKeepTheOldBytesTheyDoNotWrite) {
    World w;
    buildFixtureSet(w.s);
    w.s.ReqCode = 100;
    ASSERT_TRUE(ZumenSave(w.app));
    const std::string tail = std::string(3 * 256, '\x5a') + "cut";
    for (const char* ext : {".M1", ".M2"}) {
        const std::string saved = slurp(w.file(ext));
        struct Case {
            std::string old, saved;
        } cases[] = {
            {withHeaderValue(saved, 128, 0x1234) + tail,
             withHeaderValue(saved, 128, 0x1234) + tail},
            {saved + "cut", saved + "cut"},
            {"abc", saved},
        };
        for (const Case& c : cases) {
            spit(w.file(ext), c.old);
            w.s.ReqCode = 100;
            ASSERT_TRUE(ZumenSave(w.app)) << ext;
            EXPECT_EQ(slurp(w.file(ext)), c.saved) << ext << " over " << c.old.size() << " bytes";
        }
    }
}

// A file that cannot be loaded at all gives a message, changes no table, keeps the file.
TEST(DrawingFiles, PlanFilesBeyondTheFormatLoadNothing) {
    World w;
    buildFixtureSet(w.s);
    w.s.ReqCode = 100;
    ASSERT_TRUE(ZumenSave(w.app));
    const std::string good = slurp(w.file(".M1"));
    // A floor whose run claims more records than the plan table can hold.
    std::string oversizeRun = good.substr(0, 256);
    for (int r = 0; r < 230; ++r) {
        std::string rec(256, '\0');
        for (int sl = 0; sl < 14; ++sl)
            rec[static_cast<size_t>(18 * sl + 8)] = 3;  // field 5 = column
        oversizeRun += rec;
    }
    oversizeRun = withHeaderValue(oversizeRun, 1, 231);
    for (int v : {2, 3, 10, 11, 12, 19, 20, 21}) oversizeRun = withHeaderValue(oversizeRun, v, 0);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"oversize file", good + std::string(4u << 20, '\0')},
        {"run past the table bound", oversizeRun},
    };
    for (const Case& c : cases) {
        World d;
        spit(d.file(".M1"), c.bytes);
        setPlan(d.s, 2, 1, {1, 2, 3, 4, 1, 0, 0, 0, 0});
        d.s.ReqCode = 0;
        std::string refused;
        EXPECT_FALSE(ZumenRead(d.app, &refused)) << c.what;
        EXPECT_EQ(refused, "TEST1.M1") << c.what;
        ASSERT_EQ(d.t.fakes.messages.shown.size(), 1u) << c.what;
        EXPECT_EQ(d.t.fakes.messages.shown[0].text, damagedFileMessage("TEST1.M1")) << c.what;
        EXPECT_EQ(d.s.PlanElemNext(1, 2), 2) << c.what;
        EXPECT_EQ(d.s.PlanElem(1, 2, 1), 1) << c.what;
        EXPECT_EQ(slurp(d.file(".M1")), c.bytes) << c.what;
    }
}

// A save that must first read a file which is larger than it can be (a plan file grown past
// its format, an index of more entries than it is read to) or no file at all refuses to save,
// naming that file; the drawing stays as it is in memory and nothing on disk changes.
TEST(DrawingFiles, ASaveOverAFileItCannotReadNamesItAndKeepsTheDrawing) {
    World w;
    buildFixtureSet(w.s);
    w.s.ReqCode = 100;
    ASSERT_TRUE(ZumenSave(w.app));
    const std::uintmax_t grown = maxFileBytes(".M1") + (16u << 20) + 256;
    const struct {
        std::string file;
        std::function<void(const fs::path&)> put;
        bool notRegular;
    } cases[] = {
        {"TEST1.M1", [&](const fs::path& p) { fs::resize_file(p, grown); }, false},
        {kIndexFileName, [](const fs::path& p) { fs::resize_file(p, (16u << 20) + 256); }, false},
        {"TEST1.M1",
         [](const fs::path& p) {
             fs::remove(p);
             fs::create_directory(p);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        World d;
        for (const auto& [name, bytes] : folderFiles(w.dataDir))
            spit(fs::path(d.dataDir) / name, bytes);
        c.put(fs::path(d.dataDir) / c.file);
        const std::map<std::string, std::string> before = folderFiles(d.dataDir);
        buildFixtureSet(d.s);
        setPlan(d.s, 2, 15, {1, 2, 3, 4, 1, 0, 0, 0, 0});
        d.s.ReqCode = 100;
        EXPECT_FALSE(ZumenSave(d.app));
        ASSERT_EQ(d.t.fakes.messages.shown.size(), 1u);
        EXPECT_EQ(d.t.fakes.messages.shown[0].text, unreadableOnSaveMessage(c.file, c.notRegular));
        EXPECT_NE(d.t.fakes.messages.shown[0].text.find("「" + c.file + "」"), std::string::npos);
        EXPECT_EQ(d.s.PlanElemNext(1, 2), 16);
        EXPECT_EQ(d.s.PlanElem(1, 2, 15), 1);
        EXPECT_EQ(folderFiles(d.dataDir), before);
        EXPECT_TRUE(leftHiddenFiles(d.dataDir).empty());
    }
    EXPECT_NE(unreadableOnSaveMessage("TEST1.M1", false),
              unreadableOnSaveMessage("TEST1.M1", true));
}

// A file cut short or with a header that does not match its records loads what its whole
// records hold; the user is told, and a copy of the file as it was stays beside it.
TEST(DrawingFiles, FilesCutShortLoadTheirWholeRecordsAndKeepACopy) {
    World w;
    buildFixtureSet(w.s);
    w.s.ReqCode = 100;
    ASSERT_TRUE(ZumenSave(w.app));
    const std::string good = slurp(w.file(".M1"));
    const std::string roof = slurp(w.file(".M2"));
    ASSERT_EQ(good.size(), 12u * 256);  // plan 2+2+1, drafting 1+1+1, rooms 1+1+1 records
    struct Case {
        const char* what;
        const char* ext;
        std::string bytes;
        int plan1, plan2, kigo1, rooms1, roofLines;
    } cases[] = {
        // Header, the plan runs and the first drafting run: the rest is gone.
        {"cut after a run", ".M1", good.substr(0, 7 * 256), 20, 15, 3, 1, 14},
        {"cut inside a record", ".M1", good.substr(0, 7 * 256 + 100), 20, 15, 3, 1, 14},
        {"section end behind the run", ".M1", withHeaderValue(good, 2, 1), 20, 15, 3, 6, 14},
        {"section end past the file", ".M1", withHeaderValue(good, 21, 4000), 20, 15, 3, 6, 14},
        // Fewer than two records: no drawing, the file goes, its bytes stay in the copy.
        {"header and a part", ".M1", good.substr(0, 300), 1, 1, 1, 1, 14},
        {"header only", ".M1", good.substr(0, 256), 1, 1, 1, 1, 14},
        {"roof header only", ".M2", roof.substr(0, 256), 20, 15, 3, 6, 1},
        {"roof lines cut", ".M2", roof.substr(0, 2 * 256), 20, 15, 3, 6, 14},
        {"roof header only in part", ".M2", roof.substr(0, 100), 20, 15, 3, 6, 1},
    };
    for (const Case& c : cases) {
        World d;
        for (const char* e : {".M1", ".M2", ".CGK"}) spit(d.file(e), slurp(w.file(e)));
        spit(d.file(c.ext), c.bytes);
        d.s.ReqCode = 0;
        ASSERT_TRUE(ZumenRead(d.app)) << c.what;
        const std::string file = std::string("TEST1") + c.ext;
        ASSERT_EQ(d.t.fakes.messages.shown.size(), 1u) << c.what;
        EXPECT_EQ(d.t.fakes.messages.shown[0].text, partlyReadMessage(file, file + ".damaged"))
            << c.what;
        EXPECT_EQ(slurp(fs::path(d.dataDir) / (file + ".damaged")), c.bytes) << c.what;
        EXPECT_EQ(fs::exists(d.file(c.ext)), c.bytes.size() >= 512) << c.what;
        if (c.bytes.size() >= 512) {
            EXPECT_EQ(slurp(d.file(c.ext)), c.bytes) << c.what;
        }
        EXPECT_EQ(d.s.PlanElemNext(1, 1), c.plan1) << c.what;
        EXPECT_EQ(d.s.PlanElemNext(1, 2), c.plan2) << c.what;
        EXPECT_EQ(d.s.KigoElemNext(1, 1), c.kigo1) << c.what;
        EXPECT_EQ(d.s.RoomElemNext(1), c.rooms1) << c.what;
        EXPECT_EQ(d.s.YaneCount(1, 1, 1), c.roofLines) << c.what;
        EXPECT_EQ(d.s.CgPanelNext(1), 2) << c.what;

        // Loading it again keeps the one copy; a save then writes the whole plan again.
        d.s.ReqCode = 0;
        ASSERT_TRUE(ZumenRead(d.app)) << c.what;
        EXPECT_FALSE(fs::exists(fs::path(d.dataDir) / (file + ".damaged2"))) << c.what;
        d.s.ReqCode = 100;
        ASSERT_TRUE(ZumenSave(d.app)) << c.what;
        d.t.fakes.messages.shown.clear();
        d.s.ReqCode = 0;
        ASSERT_TRUE(ZumenRead(d.app)) << c.what;
        EXPECT_TRUE(d.t.fakes.messages.shown.empty()) << c.what;
        EXPECT_EQ(slurp(fs::path(d.dataDir) / (file + ".damaged")), c.bytes) << c.what;
    }

    // A copy of other bytes under the first name is kept too: the new one takes the next name.
    World d;
    spit(d.file(".M1"), good.substr(0, 7 * 256));
    spit(fs::path(d.dataDir) / "TEST1.M1.damaged", "older");
    d.s.ReqCode = 0;
    ASSERT_TRUE(ZumenRead(d.app));
    EXPECT_EQ(slurp(fs::path(d.dataDir) / "TEST1.M1.damaged"), "older");
    EXPECT_EQ(slurp(fs::path(d.dataDir) / "TEST1.M1.damaged2"), good.substr(0, 7 * 256));
}

// An elevation or detailed plan of its header alone was cut short too: its copy is kept and the
// user told, and it loads as no drawing. A file whose copy cannot be made stays as it is.
TEST(DrawingFiles, HeaderOnlyFilesKeepACopyBeforeTheyGo) {
    World w;
    buildFixtureSet(w.s);
    w.s.ReqCode = 100;
    ASSERT_TRUE(ZumenSave(w.app));
    const std::string header = slurp(w.file(".M1")).substr(0, 256);
    for (auto [ext, req] : {std::pair{".M3", 2}, std::pair{".HS", 16}}) {
        World d;
        spit(d.file(ext), header);
        d.s.ReqCode = req;
        ASSERT_TRUE(ZumenRead(d.app)) << ext;
        EXPECT_EQ(d.s.ReqCode, 0) << ext;  // no question: there is no drawing
        const std::string file = std::string("TEST1") + ext;
        ASSERT_EQ(d.t.fakes.messages.shown.size(), 1u) << ext;
        EXPECT_EQ(d.t.fakes.messages.shown[0].text, partlyReadMessage(file, file + ".damaged"));
        EXPECT_EQ(slurp(fs::path(d.dataDir) / (file + ".damaged")), header) << ext;
        EXPECT_FALSE(fs::exists(d.file(ext))) << ext;
    }

    // Every copy name taken by other bytes: the set opens, the user is told that no copy was
    // kept, and the file stays.
    World d;
    spit(d.file(".M1"), header);
    for (int n = 1; n <= 99; ++n)
        spit(fs::path(d.dataDir) / ("TEST1.M1.damaged" + (n == 1 ? "" : std::to_string(n))), "x");
    d.s.ReqCode = 0;
    EXPECT_TRUE(ZumenRead(d.app));
    ASSERT_EQ(d.t.fakes.messages.shown.size(), 1u);
    EXPECT_EQ(d.t.fakes.messages.shown[0].text,
              partlyReadUncopiedMessage("TEST1.M1", vb::kErrDeviceIO));
    EXPECT_EQ(slurp(d.file(".M1")), header);
}

// A set with damaged files where no copy of them can be kept (read-only media, a folder its
// user may not write, a full disk) opens as far as its files are whole; the user is told for
// each file that no copy was kept, and the folder stays as it was found.
TEST(DrawingFiles, ADamagedSetOpensWhereNoCopyCanBeKept) {
    World w;
    buildFixtureSet(w.s);
    w.s.ReqCode = 100;
    ASSERT_TRUE(ZumenSave(w.app));
    // The plan cut after its plan runs, the roof plan its header alone (a file that goes once
    // its copy is kept).
    std::map<std::string, std::string> files = folderFiles(w.dataDir);
    files["TEST1.M1"].resize(7 * 256);
    files["TEST1.M2"].resize(256);
    auto fill = [&] {
        for (const auto& [name, bytes] : files) spit(fs::path(w.dataDir) / name, bytes);
    };
    // The load in a process of its own: 0, or which of its checks failed.
    auto load = [&](int error) {
        const std::map<std::string, std::string> before = folderFiles(w.dataDir);
        testing_support::TestApp reader{w.appDir};
        reader.app.s.EnvSetting(1) = w.dataDir;
        reader.app.s.FileName = "TEST1";
        reader.app.s.ReqCode = 0;
        int failed = ZumenRead(reader.app) ? 0 : 1;
        const std::vector<std::string> told{partlyReadUncopiedMessage("TEST1.M1", error),
                                            partlyReadUncopiedMessage("TEST1.M2", error)};
        std::vector<std::string> shown;
        for (const vb::MessageRequest& m : reader.fakes.messages.shown) shown.push_back(m.text);
        if (shown != told) failed |= 2;
        const AppState& s = reader.app.s;
        if (s.PlanElemNext(1, 1) != 20 || s.PlanElemNext(1, 2) != 15 || s.KigoElemNext(1, 1) != 3 ||
            s.RoomElemNext(1) != 1 || s.YaneCount(1, 1, 1) != 1 || s.CgPanelNext(1) != 2)
            failed |= 4;
        if (folderFiles(w.dataDir) != before) failed |= 8;
        return failed;
    };
    using testing_support::FileSystemState;
    struct Case {
        const char* what;
        std::function<int()> run;
    } cases[] = {
        {"read-only medium",
         [&] {
             return testing_support::onOwnFileSystem(w.dataDir, 1024, FileSystemState::ReadOnly,
                                                     fill, [&] { return load(70); });
         }},
        {"full disk",
         [&] {
             return testing_support::onOwnFileSystem(w.dataDir, 256, FileSystemState::Full, fill,
                                                     [&] { return load(61); });
         }},
        {"folder its user may not write",
         [&] {
             fill();
             if (!testing_support::giveToNobody(w.tmp.path)) return -1;
             fs::permissions(
                 w.dataDir,
                 fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                 fs::perm_options::remove);
             return testing_support::asNobody([&] { return load(70); });
         }},
    };
    int ran = 0;
    for (const Case& c : cases) {
        const int code = c.run();
        if (code < 0) continue;  // the machine cannot give it
        ++ran;
        EXPECT_EQ(code, 0) << c.what << " (1: not opened, 2: told otherwise, 3: tables, 8: folder)";
    }
    if (ran == 0) GTEST_SKIP() << "no file system of its own nor another user to be had";
}

// A folder, a FIFO or a device in a set file's place is refused at once by name, saying it is no
// file; the tables and the folder stay as they were.
TEST(DrawingFiles, WhatIsNoFileIsRefusedSayingSo) {
    World w;
    buildFixtureSet(w.s);
    w.s.ReqCode = 100;
    ASSERT_TRUE(ZumenSave(w.app));
    struct Case {
        const char* ext;
        int req;
        std::function<void(const fs::path&)> put;  // none: a FIFO
    } cases[] = {
        {".M1", 0, [](const fs::path& p) { fs::create_directory(p); }},
        {".CGK", 0, nullptr},
        {".M3", 2, [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {".HS", 16, [](const fs::path& p) { fs::create_symlink("/dev/null", p); }},
    };
    for (const Case& c : cases) {
        World d;
        for (const auto& [name, bytes] : folderFiles(w.dataDir))
            spit(fs::path(d.dataDir) / name, bytes);
        fs::remove(d.file(c.ext));
        std::optional<testing_support::FifoInPlace> fifo;
        if (c.put)
            c.put(d.file(c.ext));
        else
            ASSERT_TRUE(fifo.emplace(d.file(c.ext).string()).made);
        setPlan(d.s, 2, 1, {1, 2, 3, 4, 1, 0, 0, 0, 0});
        const std::map<std::string, std::string> before = folderFiles(d.dataDir);
        d.s.ReqCode = c.req;
        std::string refused;
        auto load = [&] { EXPECT_FALSE(ZumenRead(d.app, &refused)) << c.ext; };
        if (fifo)
            EXPECT_TRUE(fifo->returnsAtOnce(load)) << c.ext;
        else
            load();
        const std::string file = std::string("TEST1") + c.ext;
        EXPECT_EQ(refused, file);
        ASSERT_EQ(d.t.fakes.messages.shown.size(), 1u) << c.ext;
        EXPECT_EQ(d.t.fakes.messages.shown[0].text, notRegularFileMessage(file));
        EXPECT_EQ(d.s.PlanElemNext(1, 2), 2) << c.ext;
        EXPECT_EQ(folderFiles(d.dataDir), before) << c.ext;
    }
}

// The panel list is read beside the plan and roof files; what each file brings is told in the
// order of the files, and a file refused refuses the load whichever file it is.
TEST(DrawingFiles, FaultsInSeveralPlanSetFilesAreToldInFileOrder) {
    World w;
    buildFixtureSet(w.s);
    w.s.ReqCode = 100;
    ASSERT_TRUE(ZumenSave(w.app));
    const std::string plan = slurp(w.file(".M1")), panels = slurp(w.file(".CGK"));
    const std::string planCut = plan.substr(0, 7 * 256), panelsCut = panels + "2,12";
    const std::string planTooLarge = plan + std::string(4u << 20, '\0');
    const std::string panelsTooLarge = panels + std::string((16u << 20) + 1 - panels.size(), ' ');
    struct Case {
        const char* what;
        std::string m1, cgk;
        const char* refused;              // nullptr: the load goes through
        std::vector<std::string> copies;  // files told of, in order
    } cases[] = {
        {"both cut short", planCut, panelsCut, nullptr, {"TEST1.M1", "TEST1.CGK"}},
        {"the panel list cut short", plan, panelsCut, nullptr, {"TEST1.CGK"}},
        {"the plan refused, the panels cut", planTooLarge, panelsCut, "TEST1.M1", {}},
        {"the panel list refused", planCut, panelsTooLarge, "TEST1.CGK", {}},
    };
    for (const Case& c : cases) {
        World d;
        spit(d.file(".M1"), c.m1);
        spit(d.file(".M2"), slurp(w.file(".M2")));
        spit(d.file(".CGK"), c.cgk);
        setPlan(d.s, 2, 1, {1, 2, 3, 4, 1, 0, 0, 0, 0});
        d.s.ReqCode = 0;
        std::string refused;
        EXPECT_EQ(ZumenRead(d.app, &refused), c.refused == nullptr) << c.what;
        const auto& shown = d.t.fakes.messages.shown;
        if (c.refused) {
            EXPECT_EQ(refused, c.refused) << c.what;
            ASSERT_EQ(shown.size(), 1u) << c.what;
            EXPECT_EQ(shown[0].text, damagedFileMessage(c.refused)) << c.what;
            EXPECT_EQ(d.s.PlanElem(1, 2, 1), 1) << c.what;  // the tables are as they were
            for (const char* copy : {"TEST1.M1.damaged", "TEST1.CGK.damaged"})
                EXPECT_FALSE(fs::exists(fs::path(d.dataDir) / copy)) << c.what;
            continue;
        }
        ASSERT_EQ(shown.size(), c.copies.size()) << c.what;
        for (size_t i = 0; i < c.copies.size(); ++i)
            EXPECT_EQ(shown[i].text, partlyReadMessage(c.copies[i], c.copies[i] + ".damaged"))
                << c.what;
        EXPECT_EQ(d.s.CgPanelNext(1), 2) << c.what;
    }
}

// The panel list ends at a line it cannot read; the panels before it stay and the plan loads.
TEST(DrawingFiles, PanelListEndsAtItsFirstBadLine) {
    const std::string line1 = "1,2,0,0,0,0,0,0,0,0,\"\"\r\n";
    const std::string line2 = "2,123,1,1,1,1,1,1,1,1,\"\\TEX\\WOOD.BMP\"\r\n";
    struct Case {
        const char* what;
        std::string text;
        int floor1, floor2;
        bool copy;
    } cases[] = {
        {"a blank line at the end", line1 + line2 + "\r\n", 1, 1, false},
        {"blank lines and an end mark", line1 + "\r\n\r\n\x1a", 1, 0, false},
        {"a floor 6", line1 + "6,2,0,0,0,0,0,0,0,0,\"\"\r\n" + line2, 1, 0, true},
        {"a line cut short", line1 + "2,12", 1, 0, true},
        {"a number too large for a floor", "99999,2,0,0,0,0,0,0,0,0,\"\"\r\n", 0, 0, true},
        {"a coordinate too large for a Single", line1 + "2,2,1E+308,0,0,0,0,0,0,0,\"\"\r\n", 1, 0,
         true},
        {"a coordinate too large for a double", line1 + "2,2,0,0,0,0,0,0,0,1E400,\"\"\r\n", 1, 0,
         true},
        {"a packed kind too large", line1 + "2,4E+38,0,0,0,0,0,0,0,0,\"\"\r\n", 1, 0, true},
        // The open quote ends at its line end: the next line is a panel of its own.
        {"a quote left open", "1,2,0,0,0,0,0,0,0,0,\"C:\\a.bmp\r\n" + line2, 1, 1, false},
        // A list cut inside the quoted path of its last line lost the rest of the path.
        {"cut inside the last path", line1 + "2,123,1,1,1,1,1,1,1,1,\"\\TEX", 1, 0, true},
        {"cut after the opening quote", line1 + "2,123,1,1,1,1,1,1,1,1,\"", 1, 0, true},
    };
    for (const Case& c : cases) {
        World w;
        spit(w.file(".CGK"), c.text);
        w.s.ReqCode = 0;
        ASSERT_TRUE(ZumenRead(w.app)) << c.what;
        EXPECT_EQ(w.s.CgPanelNext(1), c.floor1) << c.what;
        EXPECT_EQ(w.s.CgPanelNext(2), c.floor2) << c.what;
        EXPECT_EQ(fs::exists(fs::path(w.dataDir) / "TEST1.CGK.damaged"), c.copy) << c.what;
        EXPECT_EQ(w.t.fakes.messages.shown.size(), c.copy ? 1u : 0u) << c.what;
    }
}

// A large panel list is read in parts at once; the lines come into the tables in the order of
// the file, and a fault ends the list where it lies, in whichever part. A line with a field too
// many shifts the reading off the line starts (every later line then starts at a path, floor 0,
// and the last is cut short), so the parts read ahead are not taken.
TEST(DrawingFiles, LargePanelListsReadInPartsKeepTheOrderOfTheFile) {
    constexpr int kLines = 2400;  // 480 a floor, about 150 KB
    auto lineOf = [](int i) {
        return std::to_string(1 + i % 5) + ",11,1,2,3,4,5,6,7,8,\"\\CG部品\\外壁\\P" +
               std::to_string(i) + ".bmp\"\r\n";
    };
    struct Case {
        const char* what;
        int at;            // the line changed (from 0), or -1
        std::string line;  // what it becomes
        int taken;         // lines taken into the tables
        bool copy;
    } cases[] = {
        {"whole", -1, "", kLines, false},
        {"a bad number in the second half", 2000, "1,11,1E+400,2,3,4,5,6,7,8,\"\"\r\n", 2000, true},
        {"a floor 6 in the second half", 1500, "6,11,1,2,3,4,5,6,7,8,\"\"\r\n", 1500, true},
        {"a bad number in the first half", 300, "1,11,1,2,3,4,5,6,7,1E+400,\"\"\r\n", 300, true},
        {"a field too many in the first half", 100, "1,11,1,2,3,4,5,6,7,8,\"\\X.bmp\",0\r\n", 101,
         true},
    };
    for (const Case& c : cases) {
        std::string list;
        for (int i = 0; i < kLines; ++i) list += i == c.at ? c.line : lineOf(i);
        World w;
        w.s.AppDir = w.appDir;
        spit(w.file(".CGK"), vb::toCp932(list));
        w.s.ReqCode = 0;
        ASSERT_TRUE(ZumenRead(w.app)) << c.what;
        int taken = 0;
        for (int fl = 1; fl <= 5; ++fl) taken += w.s.CgPanelNext(fl);
        EXPECT_EQ(taken, c.taken) << c.what;
        EXPECT_EQ(fs::exists(fs::path(w.dataDir) / "TEST1.CGK.damaged"), c.copy) << c.what;
        for (int i = 0; i < std::min(c.taken, c.at < 0 ? kLines : c.at); ++i) {
            const std::string want = w.appDir + "CG部品\\外壁\\P" + std::to_string(i) + ".bmp";
            ASSERT_EQ(w.s.CgPanelFile(1 + i % 5, i / 5 + 1), want) << c.what << " line " << i;
        }
    }
}

// A stored path keeps its separators through a load and a save.
TEST(DrawingFiles, PanelPathsAreWrittenBackAsStored) {
    World w;
    w.s.AppDir = w.appDir;
    const std::string list =
        "1,11,0,0,0,0,0,0,0,0,\"\\TEX\\WOOD.BMP\"\r\n"
        "1,13,0,0,0,0,0,0,0,0,\"\\TEX/a/b.BMP\"\r\n"
        "1,15,0,0,0,0,0,0,0,0,\"C:\\X\\Y.DXF\"\r\n"
        "1,11,0,0,0,0,0,0,0,0,\"\\TEX\\WOOD.BMP\"\r\n"
        "1,11,0,0,0,0,0,0,0,0,\"\\TEX\\WOOD.BMP\"\r\n";
    spit(w.file(".CGK"), list);
    w.s.ReqCode = 0;
    ASSERT_TRUE(ZumenRead(w.app));
    EXPECT_EQ(w.s.CgPanelFile(1, 1), w.appDir + "TEX\\WOOD.BMP");
    EXPECT_EQ(w.s.CgPanelFile(1, 2), w.appDir + "TEX/a/b.BMP");
    EXPECT_EQ(w.s.CgPanelFile(1, 3), "C:\\X\\Y.DXF");
    EXPECT_EQ(w.s.CgPanelFile(1, 4), w.appDir + "TEX\\WOOD.BMP");  // a path met before
    EXPECT_EQ(w.s.CgPanelFile(1, 5), w.appDir + "TEX\\WOOD.BMP");
    EXPECT_EQ(w.s.CgPanelNext(1), 5);
    EXPECT_EQ(vb::fromStoredPath(w.s.CgPanelFile(1, 1)), w.appDir + "TEX/WOOD.BMP");
    w.s.ReqCode = 100;
    ASSERT_TRUE(ZumenSave(w.app));
    EXPECT_EQ(slurp(w.file(".CGK")), list);
}

TEST(DrawingFiles, APanelListSavedAgainFollowsEveryChangeOfThePanels) {
    // The lines of a floor whose panels have not changed are taken again; every change of a
    // value, a path, the kind or the program folder is written.
    World w;
    w.s.AppDir = w.appDir;
    const std::string list =
        "1,11,0,0,0,0,0,0,0,0,\"\\TEX\\WOOD.BMP\"\r\n"
        "2,13,1,2,3,4,5,6,7,8,\"\\TEX\\TILE.BMP\"\r\n";
    spit(w.file(".CGK"), list);
    w.s.ReqCode = 0;
    ASSERT_TRUE(ZumenRead(w.app));
    auto save = [&] {
        w.s.ReqCode = 100;
        EXPECT_TRUE(ZumenSave(w.app));
        return slurp(w.file(".CGK"));
    };
    EXPECT_EQ(save(), list);
    EXPECT_EQ(save(), list);
    w.s.CgPanel(3, 2, 1) = 2.5f;
    EXPECT_EQ(save(),
              "1,11,0,0,0,0,0,0,0,0,\"\\TEX\\WOOD.BMP\"\r\n"
              "2,13,1,2,2.5,4,5,6,7,8,\"\\TEX\\TILE.BMP\"\r\n");
    w.s.CgPanelFile(1, 1) = w.appDir + "TEX\\OAK.BMP";
    EXPECT_NE(save().find("OAK.BMP"), std::string::npos);
    w.s.CgPanel(9, 1, 1) = 0;  // taken off
    EXPECT_EQ(save().substr(0, 2), "2,");
    w.s.AppDir = w.appDir + "other/";
    EXPECT_NE(save().find(w.appDir), std::string::npos);  // no longer below the program folder
}

TEST(DrawingFiles, EmptyFilesAreRemovedAndRepairsApply) {
    World w;
    spit(w.file(".M1"), "");
    spit(w.file(".M2"), "");
    spit(w.file(".CGK"),
         "1,2,0,0,0,0,0,0,0,0,\"\"\r\n0,5,1,1,1,1,1,1,1,1,\"\"\r\n2,123,1,1,1,1,1,1,1,1,\"\\a."
         "bmp\"\r\n");
    w.s.ReqCode = 0;
    ASSERT_TRUE(ZumenRead(w.app));
    EXPECT_FALSE(fs::exists(w.file(".M1")));
    EXPECT_FALSE(fs::exists(w.file(".M2")));
    EXPECT_FLOAT_EQ(w.s.YaneParam, 0.5f);
    EXPECT_EQ(w.s.CgPanelNext(1), 1);
    EXPECT_EQ(w.s.CgPanel(6, 1, 1), 25);  // kind 2 without p6
    EXPECT_EQ(w.s.CgPanel(10, 1, 1), 25);
    EXPECT_EQ(w.s.CgPanel(9, 2, 1), 3);
    EXPECT_EQ(w.s.CgPanel(10, 2, 1), 12);
    EXPECT_EQ(w.s.CgPanelFile(2, 1), w.appDir.substr(0, w.appDir.size() - 1) + "/a.bmp");

    // Header repairs of the plan file.
    World h;
    Records m1(5);
    m1.put(1, 1, 2), m1.put(1, 2, 3), m1.put(1, 3, 4), m1.put(1, 10, 5), m1.put(1, 46, 1799),
        m1.put(1, 64, 7);
    m1.slotA(2, 1, {5, 5, 5, 5, 1, 0, 0, 0, 0});    // a wall of no length: dropped
    m1.slotA(2, 2, {5, 5, 5, 5, 3, 0, 0, 0, 0});    // a column: kept
    m1.slotA(2, 3, {5, 5, 9, 9, -1, 0, 0, 0, 0});   // negative code: dropped
    m1.slotA(5, 1, {1, 1, 0, 0x2422, 9, 0, 0, 0});  // a glyph with a JIS code
    spit(h.file(".M1"), m1.bytes);
    h.s.FileName = "TEST1    ";
    h.s.ReqCode = 0;
    ASSERT_TRUE(ZumenRead(h.app));
    EXPECT_EQ(h.s.FileName, "TEST1");
    EXPECT_EQ(h.s.PlanSetting(9), 3);
    EXPECT_EQ(h.s.ModuleMm, 1820);
    EXPECT_EQ(h.s.PlanElemNext(1, 1), 2);
    EXPECT_EQ(h.s.PlanElem(5, 1, 1), 3);
    EXPECT_EQ(h.s.KigoElem(4, 1, 1).bits(), 0x82A0);
}

TEST(DrawingFiles, ElevationQuestionAndMissingFile) {
    World w;
    w.s.ReqCode = 2;
    ASSERT_TRUE(ZumenRead(w.app));
    EXPECT_EQ(w.s.ReqCode, 0);
    EXPECT_TRUE(w.t.fakes.messages.shown.empty());
    EXPECT_FALSE(fs::exists(w.file(".M3")));

    w.s.DrawElem.ReDim({{1, 4}, {1, 5}, {1, 1500}});
    for (int f = 1; f <= 5; ++f) w.s.DrawElem(2, f, 1) = std::array{1, 2, 3, 4, 1}[f - 1];
    w.s.DrawElemNext(2) = 2;
    w.s.ReqCode = 300;
    ASSERT_TRUE(ZumenSave(w.app));
    w.t.fakes.messages.answers = {vb::Answer::No};
    w.s.ReqCode = 2;
    ASSERT_TRUE(ZumenRead(w.app));
    EXPECT_EQ(w.s.ReqCode, 3);
    EXPECT_EQ(w.t.fakes.messages.shown.back().text, "新規作成しますか？");
    EXPECT_EQ(w.s.DrawElemNext(2), 2);
    EXPECT_EQ(w.s.YaneLine.UBound(3), 2);
}

TEST(DrawingFiles, SaveThatFailsHalfWayLeavesOldFiles) {
    World w;
    buildFixtureSet(w.s);
    w.s.ReqCode = 100;
    ASSERT_TRUE(ZumenSave(w.app));
    std::map<std::string, std::string> old;
    for (const char* e : {".M1", ".M2", ".CGK"}) old[e] = slurp(w.file(e));
    old["idx"] = slurp(fs::path(w.dataDir) / "MPLNDAT.IDX");

    for (int i = 1; i <= 30; ++i) setPlan(w.s, 2, 14 + i, {0, 0, 480, i * 10, 1, 105, 0, 0, 0});
    SaveOptions failing;
    failing.beforeStep = [](vb::GroupStep step, const fs::path&) {
        if (step == vb::GroupStep::Commit) throw vb::VbError(vb::kErrDiskFull);
    };
    w.t.fakes.messages.answers = {vb::Answer::Cancel};  // the reporter's box: leave
    w.s.ReqCode = 100;
    EXPECT_FALSE(ZumenSave(w.app, failing));
    for (const char* e : {".M1", ".M2", ".CGK"}) EXPECT_EQ(slurp(w.file(e)), old[e]) << e;
    EXPECT_EQ(slurp(fs::path(w.dataDir) / "MPLNDAT.IDX"), old["idx"]);
    EXPECT_EQ(w.s.PlanElemNext(1, 2), 45);  // the edits stay in memory
    // No temporary is left.
    EXPECT_EQ(leftHiddenFiles(w.dataDir), std::vector<std::string>{});

    // A new set whose save fails leaves no file behind.
    w.s.FileName = "NEW";
    w.t.fakes.messages.answers = {vb::Answer::Cancel};
    w.s.ReqCode = 100;
    EXPECT_FALSE(ZumenSave(w.app, failing));
    EXPECT_FALSE(fs::exists(fs::path(w.dataDir) / "NEW.M1"));
    EXPECT_EQ(slurp(fs::path(w.dataDir) / "MPLNDAT.IDX"), old["idx"]);
}

// A set file its user protected from writing keeps the whole set as it was: the save says it
// cannot write, and Retry, once the file may be written, saves the set.
TEST(DrawingFiles, AWriteProtectedSetFileKeepsTheSet) {
    for (const char* ext : {".M1", ".CGK", ".M3"}) {
        World w;
        buildFixtureSet(w.s);
        w.s.ReqCode = 100;
        ASSERT_TRUE(ZumenSave(w.app));
        w.s.ReqCode = 300;
        ASSERT_TRUE(ZumenSave(w.app));
        const std::map<std::string, std::string> before = folderFiles(w.dataDir);
        fs::permissions(w.file(ext), fs::perms::owner_read | fs::perms::group_read);
        setPlan(w.s, 2, 15, {0, 0, 480, 480, 1, 105, 0, 0, 0});
        w.t.fakes.messages.answers = {vb::Answer::Cancel, vb::Answer::Retry};
        w.t.fakes.messages.onShow = [&](const vb::MessageRequest&) {
            EXPECT_EQ(folderFiles(w.dataDir), before) << ext;
        };
        const int save = std::string(ext) == ".M3" ? 300 : 100;
        w.s.ReqCode = save;
        EXPECT_FALSE(ZumenSave(w.app)) << ext;
        ASSERT_EQ(w.t.fakes.messages.shown.size(), 1u) << ext;
        EXPECT_EQ(w.t.fakes.messages.shown[0].text, "書き込みできません｡\r\n") << ext;
        EXPECT_EQ(w.t.fakes.messages.shown[0].buttons, vb::Buttons::RetryCancel) << ext;
        EXPECT_EQ(fs::status(w.file(ext)).permissions(),
                  fs::perms::owner_read | fs::perms::group_read)
            << ext;
        w.t.fakes.messages.onShow = [&](const vb::MessageRequest&) {
            fs::permissions(w.file(ext), fs::perms::owner_write, fs::perm_options::add);
        };
        w.s.ReqCode = save;
        EXPECT_TRUE(ZumenSave(w.app)) << ext;
        EXPECT_EQ(w.t.fakes.messages.shown.size(), 2u) << ext;
        if (save == 100) {
            EXPECT_NE(folderFiles(w.dataDir), before) << ext;
        }
    }
}

TEST(DrawingFiles, BadNameNeverReachesAPath) {
    World w;
    w.s.FileName = "../X";
    w.t.fakes.messages.answers = {vb::Answer::Cancel};
    w.s.ReqCode = 100;
    EXPECT_FALSE(ZumenSave(w.app));
    EXPECT_FALSE(fs::exists(fs::path(w.appDir) / "X.M1"));
    w.s.ReqCode = 0;
    w.t.fakes.messages.answers = {vb::Answer::Cancel};
    EXPECT_FALSE(ZumenRead(w.app));
}

TEST(DrawingFiles, FloorAreaAndPanelKindEncoding) {
    EXPECT_EQ(encodeFloorArea(12.25f).whole, 12);
    EXPECT_EQ(encodeFloorArea(12.25f).thousandths, 250);
    EXPECT_EQ(encodeFloorArea(9.9996f).whole, 10);
    EXPECT_EQ(encodeFloorArea(9.9996f).thousandths, 0);
    EXPECT_EQ(unpackPanelKind(123).kind, 3);
    EXPECT_EQ(unpackPanelKind(123).field10, 12);
    EXPECT_EQ(unpackPanelKind(-32).kind, 2);
    EXPECT_EQ(unpackPanelKind(-32).field10, -3);
    EXPECT_EQ(storedPanelPath("/PROG/a/b.bmp", 1, "/prog/"), "\\a/b.bmp");
    EXPECT_EQ(storedPanelPath("/prog/a/b.bmp", 5, "/prog/"), "/prog/a/b.bmp");
    EXPECT_EQ(loadedPanelPath("\\a.bmp", 5, "/prog/"), "\\a.bmp");
    EXPECT_EQ(loadedPanelPath("\\a.bmp", 1, "/prog/"), "/prog/a.bmp");
}

}  // namespace

namespace {

// The stored sample set (written by hand from the format tables) loads and saves back
// unchanged, byte for byte.
TEST(DrawingFiles, StoredSampleSetRoundTrips) {
    World w;
    for (const char* f : {"SAMPLE.M1", "SAMPLE.M2", "SAMPLE.CGK", "SAMPLE.HS"})
        fs::copy_file(fs::path(SUITE_TEST_DATA) / "project" / f, fs::path(w.dataDir) / f);
    w.s.FileName = "SAMPLE";
    w.s.AppDir = w.appDir;
    w.s.ReqCode = 0;
    ASSERT_TRUE(ZumenRead(w.app));
    EXPECT_EQ(w.s.PlanElemNext(1, 1), 4);
    EXPECT_EQ(w.s.CgPanelFile(1, 1), w.appDir + "CG部品/a.bmp");
    w.s.ReqCode = 100;
    ASSERT_TRUE(ZumenSave(w.app));
    w.t.fakes.messages.answers = {vb::Answer::No};
    w.s.ReqCode = 16;
    ASSERT_TRUE(ZumenRead(w.app));
    EXPECT_EQ(w.s.ReqCode, 3);
    w.s.ReqCode = 1100;
    ASSERT_TRUE(ZumenSave(w.app));
    for (const char* f : {"SAMPLE.M1", "SAMPLE.M2", "SAMPLE.CGK", "SAMPLE.HS"})
        EXPECT_EQ(slurp(fs::path(w.dataDir) / f), slurp(fs::path(SUITE_TEST_DATA) / "project" / f))
            << f;
    auto idx = parseIndex(slurp(fs::path(w.dataDir) / "MPLNDAT.IDX"));
    EXPECT_EQ(idx[0].name, "SAMPLE");
    EXPECT_EQ(idx[0].flags.substr(0, 10), "1100000001");
}

}  // namespace
