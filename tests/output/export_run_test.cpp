// The conversion run of output mode 91 over the output window's logic and a scripted host:
// placing and removing, the format and path dialogs and their cancels, the files written and
// DXF.DUM gone, the question to open the file, errors of the output folder, and the open set
// left as it was.
#include <gtest/gtest.h>

#include <fstream>

#include "common/cp932.h"
#include "output/runs/sheet_layout.h"
#include "output/sinks/dxf_dum.h"
#include "output_fixture.h"
#include "sfc_checker.h"

using namespace brak;
using namespace output_test;

namespace {

struct Road {
    World w;
    std::unique_ptr<Window> win;
    explicit Road(bool house = true) {
        if (house) w.saveHouse();
        fs::create_directories(w.appDir + "DXF");
        win = std::make_unique<Window>(w, kModeDxfStandard);
    }
    FakeHost& host() { return win->host; }
    void start() { win->ow->Command1_Click(); }
    std::string dum() const { return w.appDir + "DXF.DUM"; }
    std::string proposed(const char* name) const { return w.appDir + "DXF/" + name; }
};

}  // namespace

TEST(ExportRun, PlacingKeepsTheDrawingUnturnedAndRemovingTakesWhatLiesUnderThePress) {
    Road r;
    EXPECT_EQ(r.win->ow->c.runCaption, "変換開始");
    EXPECT_FALSE(r.win->ow->c.orientationShown);
    r.win->place(1, 160, 180, 1, 1);
    r.win->place(6, 165, 175);
    EXPECT_EQ(int(r.w.s.SheetLayout(1, kSheetTurn)), 1);
    EXPECT_EQ(int(r.w.s.SheetLayout(1, kSheetPlaced)), 1);
    EXPECT_EQ(int(r.w.s.SheetLayout(6, kSheetPlaced)), 1);
    EXPECT_EQ(r.win->ow->c.drawingList[0], "");
    r.win->ow->Option1_Click(1);
    r.w.s.CursorX = 170;
    r.w.s.CursorY = 170;
    r.win->ow->run();
    EXPECT_EQ(int(r.w.s.SheetLayout(1, kSheetPlaced)), 0);  // both overlapping drawings
    EXPECT_EQ(int(r.w.s.SheetLayout(6, kSheetPlaced)), 0);
    EXPECT_EQ(r.w.s.InputItem, 2);
}

TEST(ExportRun, ADxfOfThePlacedDrawingsIsWrittenAndOffered) {
    Road r;
    r.win->place(1, 160, 180);
    r.win->place(6, 260, 180);
    const AppState before = r.w.s;
    r.w.t.fakes.messages.answers = {vb::Answer::Yes};
    r.start();
    ASSERT_EQ(r.host().proposedPaths.size(), 1u);
    EXPECT_EQ(r.host().proposedPaths[0], r.proposed("HOUSE1M.DXF"));
    EXPECT_EQ(r.host().formatsShown[0], 1);
    const std::string dxf = slurp(r.proposed("HOUSE1M.DXF"));
    EXPECT_NE(dxf.find("ENTITIES\r\n  0\r\nLINE"), std::string::npos);
    EXPECT_NE(dxf.find(vb::toCp932("洋")), std::string::npos);
    EXPECT_FALSE(fs::exists(r.dum()));
    ASSERT_FALSE(r.w.t.fakes.messages.shown.empty());
    const auto& ask = r.w.t.fakes.messages.shown.back();
    EXPECT_EQ(ask.text, "保存したファイルを開きますか？");
    EXPECT_EQ(ask.title, "ファイルを開く");
    EXPECT_EQ(ask.buttons, vb::Buttons::YesNo);
    EXPECT_EQ(r.w.t.fakes.desktop.opened, std::vector<std::string>(1, r.proposed("HOUSE1M.DXF")));
    EXPECT_EQ(r.w.app.main.Msg, "");
    EXPECT_FALSE(r.host().busy);
    EXPECT_EQ(r.w.s.ShellResult, 1);
    // The open set is as it was: the run worked on its own copy.
    EXPECT_EQ(r.w.s.DwgParam(1, 1), before.DwgParam(1, 1));
    EXPECT_EQ(r.w.s.PlanElem.size(), before.PlanElem.size());
    EXPECT_EQ(r.w.s.ReqCode, before.ReqCode);
    EXPECT_EQ(r.w.s.SheetLayout(1, kSheetPlaced), 1);
}

// A file already there (perhaps worked on in CAD since) is replaced only after a yes; no, the
// default, asks for the path again. While the open question is asked, the message line no
// longer says the file is being written.
TEST(ExportRun, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
    Road r;
    r.win->place(1, 160, 180);
    const std::string file = r.proposed("HOUSE1M.DXF");
    {
        std::ofstream edited(file, std::ios::binary);
        edited << "edited in CAD";
    }
    std::string msgWhileAsked = "(not asked)";
    r.w.t.fakes.messages.onShow = [&](const vb::MessageRequest& q) {
        if (q.text == "保存したファイルを開きますか？") msgWhileAsked = r.w.app.main.Msg;
    };
    // No: the path is asked again, and cancelled there.
    r.host().whileSaveDialog = [&] {
        if (r.host().proposedPaths.size() == 2) r.host().pathAnswer = "";
    };
    r.w.t.fakes.messages.answers = {vb::Answer::No};
    r.start();
    ASSERT_EQ(r.host().proposedPaths.size(), 2u);
    ASSERT_EQ(r.w.t.fakes.messages.shown.size(), 1u);
    const vb::MessageRequest& q = r.w.t.fakes.messages.shown[0];
    EXPECT_EQ(q.text, "HOUSE1M.DXF は既にあります。上書きしてもよろしいですか？");
    EXPECT_EQ(q.title, "ファイルの保存");
    EXPECT_EQ(q.buttons, vb::Buttons::YesNo);
    EXPECT_EQ(q.defaultButton, 2);
    EXPECT_EQ(slurp(file), "edited in CAD");
    EXPECT_FALSE(fs::exists(r.dum()));
    // Yes: the file is written over, and the open question follows on a clear message line.
    r.host().proposedPaths.clear();
    r.host().pathAnswer.reset();
    r.host().whileSaveDialog = nullptr;
    r.w.t.fakes.messages.shown.clear();
    r.w.t.fakes.messages.answers = {vb::Answer::Yes, vb::Answer::No};
    r.start();
    EXPECT_EQ(r.host().proposedPaths.size(), 1u);
    EXPECT_NE(slurp(file).find("ENTITIES"), std::string::npos);
    EXPECT_EQ(msgWhileAsked, "");
}

TEST(ExportRun, AGlyphCodeThatIsNoCharacterIsWrittenAsTheConversionGivesIt) {
    // 0x85A0 is no Shift-JIS character: the code page's default character "・" goes into the
    // file, and no error box is shown.
    Road r(false);
    buildHouse(r.w.s);
    r.w.s.KigoElem(4, 1, 1) = vb::Integer::fromBits(0x85A0);
    r.w.s.ReqCode = kReqSavePlan;
    ASSERT_TRUE(ZumenSave(r.w.app));
    emptyPlanTables(r.w.s);
    r.w.s.EditMode = kModeNone;
    r.win = std::make_unique<Window>(r.w, kModeDxfStandard);
    r.win->place(1, 160, 180);
    for (int format : {1, 3}) {
        r.host().formatAnswer = {format, 1};
        r.w.t.fakes.messages.shown.clear();
        r.w.t.fakes.messages.answers = {vb::Answer::No};
        r.start();
        const std::string name = format == 1 ? "HOUSE1M.DXF" : "HOUSE1M.SFC";
        ASSERT_TRUE(fs::exists(r.proposed(name.c_str()))) << name;
        EXPECT_NE(slurp(r.proposed(name.c_str())).find(vb::toCp932("・")), std::string::npos);
        ASSERT_EQ(r.w.t.fakes.messages.shown.size(), 1u) << name;
        EXPECT_EQ(r.w.t.fakes.messages.shown[0].text, "保存したファイルを開きますか？");
    }
}

TEST(ExportRun, YesWithNoApplicationForTheFileSaysSo) {
    Road r;
    r.win->place(1, 160, 180);
    r.w.t.fakes.desktop.result = false;
    r.w.t.fakes.messages.answers = {vb::Answer::Yes};
    r.start();
    ASSERT_EQ(r.w.t.fakes.desktop.opened.size(), 1u);
    EXPECT_EQ(r.w.s.ShellResult, 0);
    ASSERT_GE(r.w.t.fakes.messages.shown.size(), 2u);
    const auto& told = r.w.t.fakes.messages.shown.back();
    EXPECT_EQ(told.text, "ファイルを開くアプリケーションが見つかりません。");
    EXPECT_EQ(told.title, "ファイルを開く");
    EXPECT_EQ(told.buttons, vb::Buttons::Ok);
    EXPECT_TRUE(fs::exists(r.proposed("HOUSE1M.DXF")));  // the file stays written
}

TEST(ExportRun, AnSxfToAnotherPathWithoutOpeningIt) {
    Road r;
    r.win->place(1, 160, 180);
    r.host().formatAnswer = {3, 8};
    const std::string chosen = (r.w.tmp.path / "out.sfc").string();
    r.host().pathAnswer = chosen;
    bool dumDuringDialog = false;
    r.host().whileSaveDialog = [&] { dumDuringDialog = fs::exists(r.dum()); };
    r.w.t.fakes.messages.answers = {vb::Answer::No};
    r.start();
    EXPECT_TRUE(dumDuringDialog);
    EXPECT_EQ(r.host().proposedPaths[0], r.proposed("HOUSE1M.SFC"));
    EXPECT_EQ(r.w.s.ExportFormat, 3);
    EXPECT_EQ(r.w.s.SxfLineWidth, 8);
    const std::string sfc = slurp(chosen);
    const sfc_test::Check c = sfc_test::check(sfc, 19500, 13600);
    EXPECT_TRUE(c.errors.empty());
    // The header names the suggested file, not the chosen path.
    EXPECT_NE(sfc.find("FILE_NAME('HOUSE1M.SFC',"), std::string::npos);
    EXPECT_NE(sfc.find("'1','1','1','8',"), std::string::npos);  // white background, 1.4 mm
    EXPECT_TRUE(r.w.t.fakes.desktop.opened.empty());
    EXPECT_FALSE(fs::exists(r.dum()));
}

TEST(ExportRun, CancelsChangeNothingAndAnEmptySheetStillGivesAWholeFile) {
    Road r;
    r.win->place(1, 160, 180);
    r.host().formatAnswer = {0, 0};
    r.start();
    EXPECT_TRUE(r.host().proposedPaths.empty());
    EXPECT_FALSE(fs::exists(r.dum()));
    r.host().formatAnswer = {1, 0};
    r.host().pathAnswer = "";
    r.start();
    EXPECT_EQ(r.host().proposedPaths.size(), 1u);
    EXPECT_FALSE(fs::exists(r.dum()));
    EXPECT_FALSE(fs::exists(r.proposed("HOUSE1M.DXF")));
    EXPECT_TRUE(r.w.t.fakes.messages.shown.empty());
    // Nothing placed: the header, the tables and an empty entity list.
    Road e;
    e.host().pathAnswer.reset();
    e.w.t.fakes.messages.answers = {vb::Answer::No};
    e.start();
    const std::string dxf = slurp(e.proposed("HOUSE1M.DXF"));
    EXPECT_NE(dxf.find("ENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n"), std::string::npos);
}

TEST(ExportRun, AMissingFolderIsReportedAndLeavesTheRecords) {
    Road r;
    r.win->place(1, 160, 180);
    r.host().pathAnswer = r.w.appDir + "missing/x.dxf";
    r.start();
    ASSERT_FALSE(r.w.t.fakes.messages.shown.empty());
    EXPECT_EQ(r.w.t.fakes.messages.shown.back().title, "エラー確認");
    EXPECT_NE(r.w.t.fakes.messages.shown.back().text.find("76"), std::string::npos);
    EXPECT_TRUE(fs::exists(r.dum()));
    EXPECT_FALSE(r.host().busy);
    // The next run starts afresh.
    r.host().pathAnswer.reset();
    r.w.t.fakes.messages.answers = {vb::Answer::No};
    r.start();
    EXPECT_TRUE(fs::exists(r.proposed("HOUSE1M.DXF")));
    EXPECT_FALSE(fs::exists(r.dum()));
}

TEST(ExportRun, AStructureOtherThanWoodDrawsOutlineWalls) {
    Road wood, steel;
    for (Road* r : {&wood, &steel}) {
        r->win->place(1, 160, 180);
        r->w.t.fakes.messages.answers = {vb::Answer::No};
    }
    steel.win->ow->drawing.PlanSetting(7) = 2;
    wood.start();
    steel.start();
    const std::string a = slurp(wood.proposed("HOUSE1M.DXF")),
                      b = slurp(steel.proposed("HOUSE1M.DXF"));
    EXPECT_NE(a, b);
    EXPECT_LT(b.size(), a.size());  // no finish lines or studs
}
