// Saving, ending and abandoning a drawing, and the 3D-CG command, with fake window hooks.
#include <gtest/gtest.h>

#include "project/drawing_files.h"
#include "project/drawing_load.h"
#include "project/drawing_session.h"
#include "project/set_index.h"
#include "project/set_management.h"
#include "project_fixture.h"

using namespace brak;
using namespace project_test;

namespace {

// Each hook appends its own name to one list, so a test can check both which hooks ran and in what
// order. A test can also hang a lambda on the settings dialog, to change state between two
// questions.
struct FakeHooks : DrawingSessionHooks {
    std::vector<std::string> calls;
    std::function<void()> onKihon;
    void closePalettes() override { calls.push_back("closePalettes"); }
    void closeDrawingWindow() override { calls.push_back("closeDrawingWindow"); }
    void showLauncher() override { calls.push_back("showLauncher"); }
    void showKihonDialog() override {
        calls.push_back("showKihonDialog");
        if (onKihon) onKihon();
    }
    void redrawPlan() override { calls.push_back("redrawPlan"); }
    void initRoofWork() override { calls.push_back("initRoofWork"); }
};

TEST(DrawingSession, OverwriteSaveReloadsOnTheSameFloor) {
    World w;
    FakeHooks hooks;
    buildFixtureSet(w.s);
    w.s.EditMode = kModeRoof;
    // Floor and mode are set before the save because the set is read back afterwards; the checks
    // below show that the reload leaves the user where he was.
    w.s.CurFloor = 3;
    w.t.fakes.messages.answers = {vb::Answer::Yes};
    ASSERT_TRUE(overwriteSave(w.app, hooks));
    EXPECT_EQ(w.t.fakes.messages.shown[0].text, "上書き保存しますか？");
    EXPECT_EQ(w.s.CurFloor, 3);
    EXPECT_EQ(w.s.EditMode, kModeRoof);
    EXPECT_EQ(w.s.PlanElemNext(1, 1), 20);  // read back from the file: the deleted ones are gone
    // Comparing the whole list pins the order, roof work before redraw, and rules out other hooks.
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"initRoofWork", "redrawPlan"}));
    EXPECT_TRUE(fs::exists(w.file(".M1")));

    hooks.calls.clear();
    w.s.EditMode = kModeSymbols;
    w.t.fakes.messages.answers = {vb::Answer::Yes};
    ASSERT_TRUE(overwriteSave(w.app, hooks));
    EXPECT_TRUE(hooks.calls.empty());  // no redraw in the symbols mode

    w.t.fakes.messages.answers = {vb::Answer::No};
    EXPECT_FALSE(overwriteSave(w.app, hooks));
    w.s.EditMode = kModeElevation;
    EXPECT_FALSE(overwriteSave(w.app, hooks));
}

TEST(DrawingSession, FailedSaveNeitherReloadsNorCloses) {
    World w;
    FakeHooks hooks;
    buildFixtureSet(w.s);
    w.s.EditMode = kModePlan;
    // A finished saveAndEnd sets CloseOk to 1, so it starts at 0 to show that a failed one leaves
    // it alone.
    w.s.CloseOk = 0;
    SaveOptions failing;
    failing.beforeStep = [](vb::GroupStep, const fs::path&) {
        throw vb::VbError(vb::kErrPermission);
    };
    // Yes lets the save start; Cancel is for the message that follows when the step hook throws
    // its permission error.
    w.t.fakes.messages.answers = {vb::Answer::Yes, vb::Answer::Cancel};
    EXPECT_FALSE(saveAndEnd(w.app, hooks, failing));
    EXPECT_TRUE(hooks.calls.empty());
    EXPECT_EQ(w.s.EditMode, kModePlan);
    EXPECT_EQ(w.s.CloseOk, 0) << "closing the windows must still ask";
    // 22 is the value in memory before a reload. A successful save and reload brings it to 20, as
    // the first test checks, so 22 means nothing was read back.
    EXPECT_EQ(w.s.PlanElemNext(1, 1), 22);
    w.t.fakes.messages.answers = {vb::Answer::Yes, vb::Answer::Cancel};
    EXPECT_FALSE(overwriteSave(w.app, hooks, failing));
    EXPECT_TRUE(hooks.calls.empty());
    EXPECT_EQ(w.s.PlanElemNext(1, 1), 22);
}

TEST(DrawingSession, SaveAndEndAsksAgainAfterTheSettingsDialog) {
    World w;
    FakeHooks hooks;
    buildFixtureSet(w.s);
    w.s.EditMode = kModeFittings;
    hooks.onKihon = [&] { w.s.FileName = "OTHER"; };
    // No opens the settings dialog, where the lambda changes the name, and the question comes
    // again; Yes then saves. The second message and the saved file must both carry OTHER.
    w.t.fakes.messages.answers = {vb::Answer::No, vb::Answer::Yes};
    ASSERT_TRUE(saveAndEnd(w.app, hooks));
    ASSERT_EQ(w.t.fakes.messages.shown.size(), 2u);
    EXPECT_EQ(w.t.fakes.messages.shown[0].title, "平面図保存確認");
    EXPECT_NE(w.t.fakes.messages.shown[1].text.find("ファイル名 OTHER"), std::string::npos);
    EXPECT_TRUE(fs::exists(fs::path(w.dataDir) / "OTHER.M1"));
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"showKihonDialog", "closePalettes",
                                                     "closeDrawingWindow", "showLauncher"}));
    EXPECT_EQ(w.s.EditMode, kModeNone);
    EXPECT_EQ(w.s.CloseOk, 1);
    EXPECT_FALSE(w.app.main.enabled["Fmenu17"]);

    // Detailed plan: saved with 1100, the table released afterwards.
    World d;
    FakeHooks h2;
    d.s.EditMode = kModeDetail;
    // The third dimension starts at 5000 so that the release can be measured: after the save its
    // upper bound is 2.
    d.s.DrawElem.ReDim({{1, 5}, {1, 5}, {1, 5000}});
    d.s.DrawElemNext.ReDim({{1, 5}});
    for (int k = 1; k <= 5; ++k) d.s.DrawElemNext(k) = 1;
    d.t.fakes.messages.answers = {vb::Answer::Yes};
    ASSERT_TRUE(saveAndEnd(d.app, h2));
    EXPECT_TRUE(fs::exists(d.file(".HS")));
    EXPECT_EQ(d.s.DrawElem.UBound(3), 2);
    d.s.EditMode = kModeDetail;
    d.t.fakes.messages.answers = {vb::Answer::Cancel};
    EXPECT_FALSE(saveAndEnd(d.app, h2));
}

TEST(DrawingSession, AbandonWritesNothing) {
    World w;
    FakeHooks hooks;
    w.s.EditMode = kModeElevation;
    w.s.InputItem = 4;
    w.app.main.Label2_5 = " 3面";
    w.app.main.Label2_2 = "1820";
    w.t.fakes.messages.answers = {vb::Answer::No};
    EXPECT_FALSE(abandonDrawing(w.app, hooks));
    EXPECT_EQ(w.s.EditMode, kModeElevation);
    w.t.fakes.messages.answers = {vb::Answer::Yes};
    ASSERT_TRUE(abandonDrawing(w.app, hooks));
    EXPECT_EQ(w.t.fakes.messages.shown.back().title, "立面図作成");
    EXPECT_EQ(w.s.EditMode, kModeNone);
    EXPECT_EQ(w.s.InputItem, 0);
    EXPECT_EQ(w.app.main.Label2_5, "") << "no stale face or floor after the drawing has gone";
    EXPECT_EQ(w.app.main.Label2_2, "");
    // The list is not cleared after the refused call, so exactly three names also prove that No
    // ran no hook.
    EXPECT_EQ(hooks.calls,
              (std::vector<std::string>{"closePalettes", "closeDrawingWindow", "showLauncher"}));
    EXPECT_TRUE(fs::is_empty(w.dataDir));
}

TEST(DrawingSession, RendererStartsByFileNameWithOneArgument) {
    World w;
    FakeHooks hooks;
    w.s.EditMode = kModeElevation;
    EXPECT_FALSE(start3dCg(w.app, hooks));  // no renderer: a message
    EXPECT_EQ(w.t.fakes.messages.shown.back().text, "3D-CG作成プログラムが見つかりません。");
    EXPECT_TRUE(w.t.fakes.processes.starts.empty());

    spit(fs::path(w.appDir) / "VRENTHS.EXE", "");
    spit(fs::path(w.appDir) / "VRENT.EXE", "x");
    ASSERT_TRUE(start3dCg(w.app, hooks));
    ASSERT_EQ(w.t.fakes.processes.starts.size(), 1u);
    EXPECT_EQ(w.t.fakes.processes.starts[0].program, w.appDir + "VRENT.EXE");
    // Folder and set name form one list element, without an extension, so a space in the folder
    // name does not split the argument.
    EXPECT_EQ(w.t.fakes.processes.starts[0].arguments,
              (std::vector<std::string>{w.dataDir + "TEST1"}));
    EXPECT_FALSE(fs::exists(w.file(".M1")));  // not a plan mode: nothing saved

    // With content in VRENTHS.EXE and a plan mode set, this start picks it although VRENT.EXE is
    // still there.
    spit(fs::path(w.appDir) / "VRENTHS.EXE", "x");
    buildFixtureSet(w.s);
    w.s.EditMode = kModePlan;
    ASSERT_TRUE(start3dCg(w.app, hooks));
    EXPECT_EQ(w.t.fakes.processes.starts[1].program, w.appDir + "VRENTHS.EXE");
    EXPECT_TRUE(fs::exists(w.file(".M1")));

    w.s.FileName = "";
    EXPECT_FALSE(start3dCg(w.app, hooks));
    EXPECT_EQ(w.t.fakes.processes.starts.size(), 2u);
}

TEST(DrawingSession, ADataFolderKeptWithoutItsSeparatorIsShownAndPassedWithIt) {
    World w;
    FakeHooks hooks;
    w.s.EditMode = kModeElevation;
    // Cuts off the closing separator. Plain joining would then make DATA3TEST1 out of folder DATA3
    // and set TEST1, a name beside the folder instead of inside it.
    w.s.EnvSetting(1) = w.dataDir.substr(0, w.dataDir.size() - 1);
    w.t.fakes.messages.answers = {vb::Answer::Cancel};
    EXPECT_FALSE(saveAndEnd(w.app, hooks));
    EXPECT_EQ(w.t.fakes.messages.shown.back().title, "立面図保存確認");
    EXPECT_NE(w.t.fakes.messages.shown.back().text.find("保存場所   " + w.dataDir + "\r\n"),
              std::string::npos)
        << w.t.fakes.messages.shown.back().text;
    spit(fs::path(w.appDir) / "VRENT.EXE", "x");
    ASSERT_TRUE(start3dCg(w.app, hooks));
    EXPECT_EQ(w.t.fakes.processes.starts.back().arguments,
              (std::vector<std::string>{w.dataDir + "TEST1"}));
}

TEST(SetManagement, BulkDeleteRemovesExactNamesOnly) {
    World w;
    // The names probe the match from each side: ABC.M1 begins with AB, XAB.M1 ends with it, and
    // AB.SS and AB.csv have the right name but extensions the delete leaves alone.
    for (const char* f :
         {"AB.M1", "AB.M2", "AB.CGK", "AB.S3", "AB.K0", "AB.SS", "ABC.M1", "XAB.M1", "AB.csv"})
        spit(fs::path(w.dataDir) / f, "x");
    // The open set is another one; deleting AB must change neither its name nor the data folder
    // setting.
    w.s.FileName = "CUR";
    ASSERT_TRUE(ZumenErase(w.app, w.dataDir, "AB"));
    for (const char* f : {"AB.M1", "AB.M2", "AB.CGK", "AB.S3", "AB.K0"})
        EXPECT_FALSE(fs::exists(fs::path(w.dataDir) / f)) << f;
    for (const char* f : {"AB.SS", "ABC.M1", "XAB.M1", "AB.csv"})
        EXPECT_TRUE(fs::exists(fs::path(w.dataDir) / f)) << f;
    EXPECT_EQ(w.s.FileName, "CUR");
    EXPECT_EQ(w.s.EnvSetting(1), w.dataDir);
    // Wildcards and path parts in the name are refused. Taken as a pattern, * would match ABC.M1
    // too, which must still exist.
    EXPECT_FALSE(ZumenErase(w.app, w.dataDir, "*"));
    EXPECT_FALSE(ZumenErase(w.app, w.dataDir, "../AB"));
    EXPECT_TRUE(fs::exists(fs::path(w.dataDir) / "ABC.M1"));
}

TEST(SetManagement, BackupCopiesFilesNotLinksAndRefusesTheSameFolder) {
    World w;
    fs::path backup = fs::path(w.appDir) / "Backup";
    fs::create_directories(backup);
    // A.M1 is in both folders and takes the new content. KEEP.M1 is in the backup alone and stays:
    // the copy does not mirror deletions.
    spit(fs::path(w.dataDir) / "A.M1", "new");
    spit(backup / "A.M1", "old");
    spit(backup / "KEEP.M1", "keep");
    spit(w.tmp.path / "secret", "secret");
    // Both links lead to a file outside the two folders. The one in the data folder must not be
    // copied; the one in the backup must become a regular file, since writing through it would
    // change the outside file.
    fs::create_symlink(w.tmp.path / "secret", fs::path(w.dataDir) / "LINK.M1");
    fs::create_symlink(w.tmp.path / "secret", backup / "B.M2");
    spit(fs::path(w.dataDir) / "B.M2", "b");
    EXPECT_EQ(copyDataFolder(w.app, w.dataDir, backup.string() + "/"), CopyResult::Done);
    EXPECT_EQ(slurp(backup / "A.M1"), "new");
    EXPECT_EQ(slurp(backup / "KEEP.M1"), "keep");
    EXPECT_FALSE(fs::exists(backup / "LINK.M1"));
    EXPECT_EQ(slurp(backup / "B.M2"), "b");
    EXPECT_FALSE(fs::is_symlink(backup / "B.M2"));
    EXPECT_EQ(slurp(w.tmp.path / "secret"), "secret");
    EXPECT_EQ(copyDataFolder(w.app, w.dataDir, w.dataDir), CopyResult::SameFolder);
    // This spelling resolves to the data folder again, which a plain comparison of the two strings
    // would miss.
    EXPECT_EQ(copyDataFolder(w.app, w.dataDir, w.appDir + "DATA3/../DATA3/"),
              CopyResult::SameFolder);
}

}  // namespace

// The set is saved, but reading it back fails: the drawing stays in memory, so the next save
// does not write an empty plan over the stored one.
// The backup is proposed beside the data folder, where the user sees it; the program folder,
// hidden in the home, only where there is nothing to stand beside.
TEST(SetManagement, TheBackupIsProposedBesideTheDataFolder) {
    const std::string app = "/home/u/.local/share/Brakmoor/";
    // A closing separator makes no difference: the suffix joins the folder's own name, so /srv/図面/
    // gives /srv/図面-Backup/. The root and the relative DATA/ fall back to Backup/ under the
    // program folder.
    const struct {
        const char* data;
        std::string proposed;
    } cases[] = {
        {"/home/u/ドキュメント/Brakmoor/", "/home/u/ドキュメント/Brakmoor-Backup/"},
        {"/home/u/ドキュメント/Brakmoor", "/home/u/ドキュメント/Brakmoor-Backup/"},
        {"/srv/図面/", "/srv/図面-Backup/"},
        {"", app + "Backup/"},
        {"/", app + "Backup/"},
        {"DATA/", app + "Backup/"},
    };
    for (const auto& c : cases) EXPECT_EQ(proposedBackupFolder(c.data, app), c.proposed) << c.data;
}

TEST(DrawingSession, FailedReloadKeepsTheDrawingInMemory) {
    World w;
    FakeHooks hooks;
    buildFixtureSet(w.s);
    w.s.EditMode = kModePlan;
    SaveOptions spoil;
    // The spoiling waits for the index step, when TEST1.M1 is already written and will not be
    // replaced again. One byte over the size limit is enough for the reload to refuse it.
    spoil.beforeStep = [&](vb::GroupStep, const fs::path& p) {
        if (p.filename().string() == kIndexFileName)
            spit(w.file(".M1"), std::string(maxFileBytes(".M1") + 1, '\0'));
    };
    w.t.fakes.messages.answers = {vb::Answer::Yes, vb::Answer::Ok};
    // The result is true because the save itself went through; the failed reload shows only in the
    // second message.
    ASSERT_TRUE(overwriteSave(w.app, hooks, spoil));
    EXPECT_EQ(w.t.fakes.messages.shown.back().text, damagedFileMessage("TEST1.M1"));
    EXPECT_EQ(w.s.PlanElemNext(1, 1), 22);
    EXPECT_GT(w.s.RoomElemNext(1), 1);
    EXPECT_EQ(w.s.EditMode, kModePlan);
}
