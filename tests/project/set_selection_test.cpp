// Choosing, paging, starting and deleting sets; the new-set settings rules.
#include <gtest/gtest.h>

#include "project/set_selection.h"
#include "project_fixture.h"

using namespace brak;
using namespace project_test;

namespace {

// Writes an index with the given number of used entries, named S1, S2 and so on, padded to six
// characters, with module 1800 + i. Entries come in groups of six, each followed by four zero
// bytes, and the rounding leaves at least one unused: 25 sets give 30 entries, 6 sets give 12.
void writeIndex(const std::string& folder, int sets) {
    std::string out;
    int entries = ((sets / 6) + 1) * 6;
    for (int i = 1; i <= entries; ++i) {
        IdxEntry e;
        if (i <= sets) {
            e.used = '1';
            e.name = ("S" + std::to_string(i) + "      ").substr(0, 6);
            e.module = static_cast<int16_t>(1800 + i);
            e.floors = 2;
            e.date = "260101";
        }
        out += e.bytes();
        if (i % 6 == 0) out.append(4, '\0');
    }
    spit(fs::path(folder) / "MPLNDAT.IDX", out);
}

TEST(SetSelection, PagesChooseAndCancel) {
    World w;
    // No set is current at the start, so the name checked later can only come from choose().
    w.s.FileName.clear();
    writeIndex(w.dataDir, 25);
    SetSelection sel(w.app);
    sel.open();
    EXPECT_EQ(sel.countText(), "25");
    EXPECT_EQ(sel.cell(0, 0), "1");
    // There is no page before the first: the call beeps and leaves the list where it is.
    sel.previousPage();
    EXPECT_EQ(w.t.fakes.messages.beeps, 1);
    sel.nextPage();
    sel.nextPage();
    // Two pages on, the first row shows 25, so a page holds 12 rows and this one is the last; a
    // further step only beeps.
    EXPECT_EQ(sel.cell(0, 0), "25");
    sel.nextPage();
    EXPECT_EQ(w.t.fakes.messages.beeps, 2);
    sel.previousPage();
    // Page two begins at set 13, so row index 3 is S16, with module 1800 + 16. The name is stored
    // without the padding it has in the index.
    sel.selectRow(3);
    EXPECT_EQ(sel.choose(), SetSelection::Outcome::Chosen);
    EXPECT_EQ(w.s.FileName, "S16");
    EXPECT_EQ(w.s.ModuleMm, 1816);
    EXPECT_EQ(w.s.EnvSetting(1), w.dataDir);
    EXPECT_EQ(w.s.PickPhase, 0);
    EXPECT_TRUE(w.app.main.isEnabled("Fmenu2"));
    EXPECT_FALSE(w.app.main.enabled["Fmenu15"]);  // no renderer in the program folder
    EXPECT_TRUE(w.app.main.enabled["Command1(13)"]);

    // An empty row, and cancel while no set is current.
    World e;
    e.s.FileName.clear();
    SetSelection empty(e.app);
    empty.open();
    EXPECT_EQ(empty.countText(), "");
    // The date column keeps its separators when the row has no set.
    EXPECT_EQ(empty.cell(0, 5), "/  /");
    EXPECT_EQ(empty.choose(), SetSelection::Outcome::StayOpen);
    EXPECT_EQ(e.t.fakes.messages.shown.back().text, "保存されている位置を選んで下さい。");
    // 中止 with no set goes back to the main window, where nothing needs a set.
    const size_t told = e.t.fakes.messages.shown.size();
    EXPECT_EQ(empty.cancel(), SetSelection::Outcome::Cancelled);
    EXPECT_EQ(e.t.fakes.messages.shown.size(), told);
    EXPECT_FALSE(e.app.main.isEnabled("Fmenu2"));
    EXPECT_FALSE(e.app.main.isEnabled("Command1(1)"));
    // Opening and cancelling must not leave an index behind in a folder that had none.
    EXPECT_FALSE(fs::exists(fs::path(e.dataDir) / "MPLNDAT.IDX"));
}

// Never to the program folder itself: a set made there would lie among the program's files.
TEST(SetSelection, MissingDataFolderFallsBackToTheDefaultDataFolder) {
    World w;
    w.s.EnvSetting(1) = w.dataDir + "gone/";
    SetSelection sel(w.app);
    sel.open();
    EXPECT_EQ(sel.folder(), vb::userWorkFolder());
    // open() replaces the setting itself, not just the folder it lists, so later users of the
    // setting get a folder that exists.
    EXPECT_EQ(w.s.EnvSetting(1), vb::userWorkFolder());
    EXPECT_TRUE(fs::is_directory(vb::userWorkFolder()));
}

// A folder typed letter by letter passes through paths that are no folder: those empty the
// list without a word; the folder is told about once, when the typing is done.
TEST(SetSelection, ATypedFolderIsListedAsItIsTypedAndReportedWhenDone) {
    World w;
    writeIndex(w.dataDir, 3);
    SetSelection sel(w.app);
    sel.open();
    auto& messages = w.t.fakes.messages;
    // The typed text runs one letter past the data folder, so the loop meets the real folder once,
    // at its full length, and ends on a path that does not exist.
    const std::string typed = w.dataDir + "x";
    for (size_t n = 1; n <= typed.size(); ++n) {
        sel.typeFolder(typed.substr(0, n));
        if (typed.substr(0, n) == w.dataDir) {
            EXPECT_EQ(sel.countText(), "3");
        }
    }
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(sel.countText(), "");
    EXPECT_EQ(sel.cell(0, 1), "");
    EXPECT_EQ(w.s.EnvSetting(1), w.dataDir);  // the data folder is not touched

    messages.answers = {vb::Answer::Ok};  // the reporter's leave
    EXPECT_FALSE(sel.confirmFolder());
    ASSERT_EQ(messages.shown.size(), 1u);
    // Only the number is matched, so the wording around it may change.
    EXPECT_NE(messages.shown[0].text.find("76"), std::string::npos) << messages.shown[0].text;
    // A refused folder leaves the setting at the last good one.
    EXPECT_EQ(w.s.EnvSetting(1), w.dataDir);

    // Back to a real folder: listed, and nothing to tell.
    sel.typeFolder(w.dataDir);
    EXPECT_EQ(sel.countText(), "3");
    EXPECT_TRUE(sel.confirmFolder());
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST(SetSelection, NewSetTakesTheModuleFromTheSettingsAndBulkDeleteAsks) {
    World w;
    writeIndex(w.dataDir, 2);
    spit(fs::path(w.dataDir) / "S1.M1", "x");
    SetSelection sel(w.app);
    sel.open();
    EXPECT_EQ(sel.newSet(), SetSelection::Outcome::NewSet);
    // The index entries carry 1801 and 1802, so 1820 cannot have been taken from a row.
    EXPECT_EQ(w.s.ModuleMm, 1820);
    EXPECT_EQ(w.s.FileName, "");
    sel.selectRow(0);
    // Answers are queued before the call that asks. Cancel must leave the files of the set alone.
    w.t.fakes.messages.answers = {vb::Answer::Cancel};
    sel.bulkDelete();
    EXPECT_TRUE(fs::exists(fs::path(w.dataDir) / "S1.M1"));
    w.t.fakes.messages.answers = {vb::Answer::Ok};
    sel.bulkDelete();
    EXPECT_EQ(w.t.fakes.messages.shown.back().text, "S1    の全てを削除します。");
    EXPECT_FALSE(fs::exists(fs::path(w.dataDir) / "S1.M1"));
    // The entry goes along with the files, and S2 moves up into the first row.
    EXPECT_EQ(sel.countText(), "1");
    EXPECT_EQ(sel.cell(0, 1), "S2    ");
}

TEST(NewSetSettings, FieldRules) {
    // nameKey filters one key press: it returns the upper-case character, or 0 for a key to be
    // dropped. cleanName treats a whole text and is looser, as it keeps the full stop that nameKey
    // refuses.
    EXPECT_EQ(kihon::nameKey('a'), 'A');
    EXPECT_EQ(kihon::nameKey('\\'), 0);
    EXPECT_EQ(kihon::nameKey('.'), 0);
    EXPECT_EQ(kihon::nameKey('-'), 0);
    EXPECT_EQ(kihon::cleanName("ab c.d"), "ABC.D");
    // The limit counts characters, not UTF-8 bytes: each of these kana takes three bytes, yet six
    // of them stay.
    EXPECT_EQ(kihon::cleanName("ｱｲｳｴｵｶｷ"), "ｱｲｳｴｵｶ");
    AppState s;
    setupStartupTables(s, "/p/");
    EXPECT_FALSE(kihon::leaveModule(s, "1799"));
    EXPECT_FALSE(kihon::leaveModule(s, ""));
    EXPECT_TRUE(kihon::leaveModule(s, "2010"));
    EXPECT_EQ(s.ModuleMm, 2010);
    EXPECT_FALSE(kihon::leaveFoundation(s, "5001"));
    EXPECT_TRUE(kihon::leaveFoundation(s, "0"));
    // Eave index 0 is PlanSetting(2). With 10000 there, settings 3 and 4 stand at 10000 too while
    // 12000 and 15000 remain, so no height is below the one before it.
    EXPECT_TRUE(kihon::leaveEaveHeight(s, 0, "10000"));
    std::vector<int> h;
    for (int i = 2; i <= 6; ++i) h.push_back(s.PlanSetting(i));
    EXPECT_EQ(h, (std::vector<int>{10000, 10000, 10000, 12000, 15000}));
    // 2000 would put this height under the 10000 of the one before, so it is refused rather than
    // adjusted.
    EXPECT_FALSE(kihon::leaveEaveHeight(s, 1, "2000"));
    EXPECT_FALSE(kihon::leaveEaveHeight(s, 4, "40000"));
    kihon::leaveFoundation(s, "500");
    // Set directly, past the field rules; the 400 tried next lies below the foundation height of
    // 500 accepted just above.
    s.PlanSetting(2) = 3000;
    EXPECT_FALSE(kihon::leaveEaveHeight(s, 0, "400"));

    World w;
    EXPECT_FALSE(kihon::decide(w.app, "      ", w.dataDir, 0));
    EXPECT_EQ(w.t.fakes.messages.shown.back().text, "ファイル名を6文字以内で入れて下さい。");
    EXPECT_FALSE(kihon::decide(w.app, "A/B", w.dataDir, 0));
    // The folder is given without its closing slash and stored with one; the last argument counts
    // from zero, so 2 is stored as 3.
    ASSERT_TRUE(kihon::decide(w.app, "HOUSE1", w.appDir + "sets", 2));
    EXPECT_EQ(w.s.FileName, "HOUSE1");
    EXPECT_EQ(w.s.EnvSetting(1), w.appDir + "sets/");
    EXPECT_EQ(w.s.PlanSetting(7), 3);
}

TEST(KihonRules, AnotherSetOfTheSameNameIsNotOverwrittenUnasked) {
    World w;
    // A plan file alone is enough to count as an existing set; the test writes no index entry for
    // it.
    vb::safeSave(w.dataDir + "OLD1.M1", std::string(512, '\0'));
    w.s.FileName = "NEW1";
    w.s.EnvSetting(1) = w.dataDir;
    w.t.fakes.messages.answers = {vb::Answer::No};
    EXPECT_FALSE(kihon::decide(w.app, "OLD1", w.dataDir, 0));
    EXPECT_EQ(w.t.fakes.messages.shown.back().text,
              "同じ名前の図面が既にあります。上書きしてもよろしいですか？");
    // Answering No must leave the open set's name as it was.
    EXPECT_EQ(w.s.FileName, "NEW1");
    w.t.fakes.messages.answers = {vb::Answer::Yes};
    EXPECT_TRUE(kihon::decide(w.app, "OLD1", w.dataDir, 0));
    EXPECT_EQ(w.s.FileName, "OLD1");
    size_t asked = w.t.fakes.messages.shown.size();
    EXPECT_TRUE(kihon::decide(w.app, "OLD1", w.dataDir, 0));  // the open set itself: no question
    EXPECT_EQ(w.t.fakes.messages.shown.size(), asked);
}

}  // namespace
