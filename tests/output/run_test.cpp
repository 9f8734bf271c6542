// The output window's logic and the plot run over a saved house: the settings summary,
// arming, the cross-hair, placing and removing, the run and the plot file it writes, the
// hand-off to GARVINE and the external plotting program, and the serial send through a fake
// port.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "common/cp932.h"
#include "core/codes.h"
#include "output/runs/plot_handoff.h"
#include "output/runs/sheet_layout.h"
#include "output_fixture.h"

using namespace brak;
using namespace output_test;
using vb::Answer;

namespace {

// A port that takes every write a moment later, and reports scripted events.
class FakePort : public PlotterPort {
  public:
    // The port is handed over as a unique_ptr and may be gone when the test checks it, so what it
    // saw is kept out here. The Log must outlive the ports that refer to it.
    struct Log {
        std::vector<std::string> writes;
        // Set on an open that fails too; a retry overwrites it.
        std::optional<SerialLine> opened;
        bool closed = false;
        int opens = 0;
        // Results of the first opens, in turn; later opens give the port's own result.
        std::vector<int> firstOpens;
    };
    explicit FakePort(Log& log, int openResult = 0) : log_(log), openResult_(openResult) {}
    // The attempt is counted before its result is chosen. With two entries in firstOpens, attempts
    // 0 and 1 return those and the third returns openResult_, which is 0 unless the test gives
    // another.
    int open(const SerialLine& line) override {
        log_.opened = line;
        const size_t k = static_cast<size_t>(log_.opens++);
        return k < log_.firstOpens.size() ? log_.firstOpens[k] : openResult_;
    }
    // The report comes from the event loop and not from inside write, so a sender has to let
    // events run before it learns that the line is out. The byte count is taken now because the
    // string belongs to the caller.
    void write(const std::string& bytes) override {
        log_.writes.push_back(bytes);
        const long long n = static_cast<long long>(bytes.size());
        QTimer::singleShot(0, [this, n] {
            if (onWritten) onWritten(n);
        });
    }
    void close(bool) override { log_.closed = true; }

  private:
    Log& log_;
    int openResult_;
};

// Splits at CR LF and drops the pair. The pair after the last line adds no empty entry:
// "J1\r\nH\r\n" gives J1 and H, and empty text gives an empty list.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t e = text.find("\r\n", at);
        out.push_back(text.substr(at, e - at));
        at = e + 2;
    }
    return out;
}

// Puts a file under the program's name in the application folder, where the hand-off expects it.
// The tests read the start from the fake process list, so the script's content does not matter.
void installProgram(const World& w, const char* name) {
    std::ofstream(w.appDir + name) << "#!/bin/sh\n";
}

}  // namespace

// Each row gives the settings as saved, then the five labels and the DwgParam numbers that a new
// window derives from them.
TEST(OutputWindow, TheSettingsSummary) {
    struct Case {
        std::string port, kind, origin, step, paper;
        std::array<std::string, 5> labels;
        int language, origin4, step5, paper2;
    };
    // Besides valid values the rows hold ones that must fall back: LPT7 becomes LPT1, XYZ9 and a
    // bare COM become COM1, paper A5 becomes A1, step 0.05 becomes 0.1 mm, and an unknown kind or
    // origin becomes HP-GL or the lower left corner.
    const Case cases[] = {
        {"COM2",
         "HP-GL",
         "中央",
         "0.025",
         "A4",
         {"HP-GL", "原点 中央", "ﾎﾟｰﾄ COM2", "用紙  A4", "0.025mmｽﾃｯﾌﾟ"},
         2,
         1,
         4,
         4},
        {"LPT7",
         "プリンタ",
         "左下端",
         "0.05",
         "A5",
         {"プリンタ", "原点 左下端", "ﾎﾟｰﾄ LPT1", "用紙  A1", "0.1mmｽﾃｯﾌﾟ"},
         2,
         2,
         1,
         1},
        {"XYZ9",
         "?",
         "?",
         "0.1",
         "A2",
         {"HP-GL", "原点 左下端", "ﾎﾟｰﾄ COM1", "用紙  A2", "0.1mmｽﾃｯﾌﾟ"},
         2,
         2,
         1,
         2},
        {"COM",
         "GP-GL",
         "中央",
         "0.1",
         "A3",
         {"GP-GL", "", "ﾎﾟｰﾄ COM1", "用紙  A3", "0.1mmｽﾃｯﾌﾟ"},
         1,
         7,
         1,
         3},
    };
    for (const Case& c : cases) {
        World w;
        Settings set;
        set.port = c.port, set.kind = c.kind, set.origin = c.origin, set.step = c.step;
        set.paper = c.paper;
        w.writeSettings(set);
        // A marker put in before the window reads the settings. The GP-GL row expects it back
        // unchanged, with an empty origin label; the other rows expect it overwritten by 1 or 2.
        w.s.DwgParam(1, 4) = 7;
        Window win(w);
        EXPECT_EQ(win.ow->c.summary, c.labels) << c.port;
        EXPECT_EQ(int(w.s.DwgParam(1, 3)), c.language);
        EXPECT_EQ(int(w.s.DwgParam(1, 4)), c.origin4);  // GP-GL keeps the previous origin
        EXPECT_EQ(int(w.s.DwgParam(1, 5)), c.step5);
        EXPECT_EQ(int(w.s.DwgParam(1, 2)), c.paper2);
    }
    // A missing settings file is created empty and every setting takes its default.
    World w;
    // This has to come before the window is built, because building it reads the settings and
    // creates the file again.
    fs::remove(w.appDir + "Muprset.isu");
    Window win(w);
    EXPECT_TRUE(fs::exists(w.appDir + "Muprset.isu"));
    EXPECT_EQ(win.ow->c.summary[0], "HP-GL");
    EXPECT_EQ(win.ow->c.summary[3], "用紙  A1");
}

// A conversion has no sheet to choose, so the first label carries the target folder in place of
// the plotter kind, and of the other four labels just the paper one stays visible.
TEST(OutputWindow, TheConversionModesShowTheDxfFolderAndNoOrientation) {
    World w;
    w.saveHouse();
    Window win(w, kModeDxfStandard);
    EXPECT_FALSE(win.ow->c.orientationShown);
    EXPECT_EQ(win.ow->c.runCaption, "変換開始");
    EXPECT_EQ(win.ow->c.summary[0], w.appDir + "DXF/");
    EXPECT_EQ(win.ow->c.summaryShown, (std::array<bool, 5>{true, false, false, true, false}));
    // Without a registered conversion the list is still prepared by PlotList.
    win.modes[kModeDxfStandard].prepare = PlotList;
    win.ow->prepare();
    // The orientation is set before the click because Combo2_Click copies it into the layout. List
    // index 0 belongs to layout row 1, and InputItem 1 means that a drawing is waiting to be
    // placed.
    win.ow->c.orientationIndex = 1;
    win.ow->c.drawingIndex = 0;
    win.ow->Combo2_Click();
    EXPECT_EQ(int(w.s.SheetLayout(1, kSheetTurn)), 1);
    EXPECT_EQ(int(w.s.InputItem), 1);
}

// Follows InputItem through one session: 0 is idle, 1 places the chosen drawing, 2 removes. The
// steps build on each other, so their order matters.
TEST(OutputWindow, ArmingTheCrossHairAndPlacing) {
    World w;
    w.saveHouse();
    Window win(w);
    AppState& s = w.s;
    // No command: a move draws nothing and a click does nothing.
    win.preview.clear();
    win.ow->Picture3_MouseMove(200, 200);
    win.ow->Picture3_MouseDown(200, 200);
    EXPECT_TRUE(win.preview.calls.empty());
    // An empty entry disarms.
    win.ow->c.drawingIndex = 2;
    win.ow->Combo2_Click();
    EXPECT_EQ(int(s.InputItem), 0);
    // A turned drawing: the placement box is the frame with width and height exchanged.
    win.ow->c.orientationIndex = 1;
    win.ow->c.drawingIndex = 0;
    win.ow->Combo2_Click();
    // Computed after Combo2_Click, since the frame depends on the turn which that click stored in
    // row 1. The box height being greater than its width shows that the turn was taken into
    // account.
    const SheetFrame f = standardFrame(s.SheetLayout, 1, 1.0);
    EXPECT_EQ(s.PickY(1), f.height);
    EXPECT_EQ(s.PickX(2), f.width);
    EXPECT_GT(f.height, f.width);
    EXPECT_EQ(int(s.PickStyle), kPickPlacementBox);
    win.preview.clear();
    win.ow->Picture3_MouseMove(200, 300);
    // The size is asserted first because the next line reads the third call. That call draws in
    // xor mode, where drawing the same shape again restores what was beneath it.
    ASSERT_EQ(win.preview.calls.size(), 3u);
    EXPECT_NE(win.preview.calls[2].find(" xor"), std::string::npos);
    EXPECT_EQ(w.app.main.Msg, "図面を配置して下さい。");
    // While the hourglass is shown nothing follows the mouse.
    win.host.busy = true;
    win.ow->Picture3_MouseMove(250, 300);
    win.ow->Picture3_MouseDown(250, 300);
    EXPECT_EQ(int(s.SheetLayout(1, kSheetPlaced)), 0);
    win.host.busy = false;
    // The same kind of click that was ignored under the hourglass now places the drawing. The row
    // keeps the clicked x, but the clicked y less the frame's height: a frame 80 high clicked at
    // 300 would be stored at 220.
    win.ow->Picture3_MouseDown(200, 300);
    EXPECT_EQ(int(s.SheetLayout(1, kSheetX)), 200);
    EXPECT_EQ(int(s.SheetLayout(1, kSheetY)), 300 - f.height);
    EXPECT_EQ(int(s.SheetLayout(1, kSheetPlaced)), 1);
    EXPECT_EQ(int(s.InputItem), 0);
    EXPECT_FALSE(win.ow->c.placeSelected);
    // The entry is blanked and not taken out, so the other drawings keep their index, and choosing
    // the blank one disarms as shown above.
    EXPECT_EQ(win.ow->c.drawingList[0], "");
    EXPECT_EQ(w.t.fakes.messages.beeps, 1);
    // The preview shows the placed frame with its name.
    bool named = false;
    for (const std::string& c : win.preview.calls) named = named || c.find("平面1F") != c.npos;
    EXPECT_TRUE(named);
    // Removing: a click on its edge.
    win.ow->Option1_Click(1);
    win.ow->Picture3_MouseMove(200, 250);
    EXPECT_EQ(w.app.main.Msg, "配置を削除する図面を指示して下さい。");
    // The stored frame runs from x 200 to 200 + width and from y 300 - height to 300, so this
    // point is one of its corners.
    win.ow->Picture3_MouseDown(200 + f.width, 300);
    EXPECT_EQ(int(s.SheetLayout(1, kSheetPlaced)), 0);
    // Removing stays armed after a hit, unlike placing, which returns to 0, so several drawings
    // can be removed in a row.
    EXPECT_EQ(int(s.InputItem), 2);
    EXPECT_EQ(win.ow->c.drawingList[0], "平面1F");
}

// With no drawing placed the plot file holds just its fixed parts, which lets the test compare the
// whole text. The printer kind is written as HP-GL and goes to GARVINE.
TEST(PlotRunTest, ARunWithNothingPlacedWritesTheHeaderAndEndAndHandsItToGarvine) {
    World w;
    Settings set;
    set.kind = "プリンタ";
    set.paper = "A4";
    set.origin = "中央";
    w.writeSettings(set);
    w.saveHouse();
    installProgram(w, "GARVINE");
    Window win(w);
    w.t.fakes.messages.answers = {Answer::Yes};
    win.ow->Command1_Click();
    EXPECT_EQ(w.t.fakes.messages.shown.at(0).text, "◎用紙への作図準備はＯＫですか？");
    // The centre origin makes the IP corners symmetric about 0. Across, 5360 * 2 = 10720 plotter
    // units are scaled by SC to 2680 user units, 4 to one. The pen is selected and at once put
    // away, as nothing is drawn between.
    EXPECT_EQ(
        slurp(w.file("PLOTOUT.GL")),
        "DF;\r\nIP-5360,-3750,5360,3750\r\nSC0,2680,0,1870\r\nPA;\r\nSP1;\r\nPU0,0;SP0;PG;\r\n");
    // Five lines: port, kind, bitmap path, paper and job name. The file is in code page 932, so
    // the Japanese parts are converted before comparing, and the printer kind appears in
    // half-width letters.
    EXPECT_EQ(slurp(w.file("PLOTOUT.TXT")), "COM1\r\n" + vb::toCp932("ﾌﾟﾘﾝﾀ") + "\r\n" + w.appDir +
                                                "BMP/HOUSE1BM.BMP\r\nA4\r\n" +
                                                vb::toCp932("HOUSE1_標準図_A4") + "\r\n");
    ASSERT_EQ(w.t.fakes.processes.starts.size(), 1u);
    EXPECT_EQ(w.t.fakes.processes.starts[0].program, w.appDir + "GARVINE");
    EXPECT_TRUE(w.t.fakes.processes.starts[0].arguments.empty());
    EXPECT_EQ(w.t.fakes.processes.starts[0].folder, w.appDir);
    // GARVINE is not waited for: with the plot handed over, the message line says no more that
    // the plot is being made.
    EXPECT_EQ(w.app.main.Msg, "");
    // The windows were disabled and the hourglass shown for the run, and given back after.
    EXPECT_EQ(win.host.enabledLog, (std::vector<bool>{false, true}));
    EXPECT_FALSE(win.host.busy);
    // InputItem stays 3: a later click on the preview asks the run question again.
    EXPECT_EQ(int(w.s.InputItem), 3);
    // The count of boxes rises from one to two, which shows that this click led to the question
    // and not to placing or removing.
    win.ow->Picture3_MouseDown(300, 200);
    EXPECT_EQ(w.t.fakes.messages.shown.size(), 2u);
}

TEST(PlotRunTest, RefusingTheQuestionWritesNothing) {
    World w;
    w.saveHouse();
    // Old content is put there so that the test would notice the file being emptied or rewritten
    // before the question is answered.
    std::ofstream(w.appDir + "PLOTOUT.GL") << "previous";
    Window win(w);
    w.t.fakes.messages.answers = {Answer::No};
    win.ow->Command1_Click();
    EXPECT_EQ(slurp(w.file("PLOTOUT.GL")), "previous");
    EXPECT_FALSE(fs::exists(w.file("PLOTOUT.TXT")));
    EXPECT_TRUE(win.host.enabledLog.empty());
}

// The face is placed before the plan, so a file that simply followed the order of placing would
// fail the checks on its last lines.
TEST(PlotRunTest, PlansGoOutBeforeElevationsAndTheGpglFileHasNoHeader) {
    World w;
    Settings set;
    set.kind = "GP-GL";
    set.port = "LPT1";
    set.step = "0.025";
    w.writeSettings(set);
    w.saveHouse();
    installProgram(w, "Orvik");
    Window win(w);
    win.place(7, 300, 300);  // face 2 first
    win.place(1, 150, 200);
    w.t.fakes.messages.answers = {Answer::Yes};
    win.ow->Command1_Click();
    const std::vector<std::string> lines = linesOf(slurp(w.file("PLOTOUT.GL")));
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(lines.front(), "J1\x03");
    EXPECT_EQ(lines.back(), "H");
    // The plan's pen-1 line at the end of the floor comes before the face's rectangle.
    size_t pen = 0;
    // Keeps the last match. Index 0 can stand for not found because the first line, checked above,
    // is a different J1 line.
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == "J1,") pen = i;
    EXPECT_GT(pen, 0u);
    // The file must end in one M line, four D lines for the sides of the rectangle, and H. With 20
    // lines those are 14, 15 to 18 and 19. Since none of these is the pen line, a pen line found
    // above must come before the rectangle.
    EXPECT_EQ(lines[lines.size() - 6].rfind("M", 0), 0u);
    for (size_t i = lines.size() - 5; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].rfind("D", 0), 0u) << lines[i];
    // The plotting program on the parallel port: both files stay for it.
    ASSERT_EQ(w.t.fakes.processes.starts.size(), 1u);
    EXPECT_EQ(w.t.fakes.processes.starts[0].program, w.appDir + "Orvik");
    EXPECT_TRUE(fs::exists(w.file("PLOTOUT.GL")));
    EXPECT_EQ(linesOf(slurp(w.file("PLOTOUT.TXT")))[1], "GP-GL");
}

// No program is installed here, so the box after the run question is the error report. The plot
// was already written by then, and both files are kept although nothing was started.
TEST(PlotRunTest, AMissingPlotProgramIsSaidAndTheFilesStay) {
    World w;
    Settings set;
    set.port = "LPT1";
    w.writeSettings(set);
    w.saveHouse();
    Window win(w);
    w.t.fakes.messages.answers = {Answer::Yes};
    win.ow->Command1_Click();
    ASSERT_EQ(w.t.fakes.messages.shown.size(), 2u);
    EXPECT_EQ(w.t.fakes.messages.shown[1].title, "MorvanePro システム異常情報");
    EXPECT_TRUE(fs::exists(w.file("PLOTOUT.GL")));
    EXPECT_TRUE(fs::exists(w.file("PLOTOUT.TXT")));
    EXPECT_TRUE(w.t.fakes.processes.starts.empty());
}

TEST(PlotRunTest, AnElevationCutShortIsPlottedAsFarAsItIsWholeAndOneTooLargeEndsTheRun) {
    World w;
    Settings set;
    set.kind = "プリンタ";
    w.writeSettings(set);
    w.saveHouse();
    installProgram(w, "GARVINE");
    Window win(w);
    win.place(6, 300, 300);
    std::string bytes = slurp(w.dataDir + "HOUSE1.M3");
    // Taking 100 bytes off the end leaves an elevation file whose start can still be read. The run
    // names the file in a box, then goes on and hands the plot over.
    bytes.resize(bytes.size() - 100);
    std::ofstream(w.dataDir + "HOUSE1.M3", std::ios::binary) << bytes;
    w.t.fakes.messages.answers = {Answer::Yes};
    win.ow->Command1_Click();
    ASSERT_EQ(w.t.fakes.messages.shown.size(), 2u);
    EXPECT_NE(w.t.fakes.messages.shown[1].text.find("HOUSE1.M3"), std::string::npos);
    EXPECT_TRUE(fs::exists(w.file("PLOTOUT.GL")));
    EXPECT_EQ(w.t.fakes.processes.starts.size(), 1u);
    // A file larger than its format is refused: nothing is written or handed off.
    fs::remove(w.file("PLOTOUT.GL"));
    // 2 << 20 is 2097152 bytes.
    std::ofstream(w.dataDir + "HOUSE1.M3", std::ios::binary) << std::string(2u << 20, '\1');
    w.t.fakes.messages.answers = {Answer::Yes};
    win.ow->Command1_Click();
    EXPECT_NE(w.t.fakes.messages.shown.back().text.find("読み込めません"), std::string::npos);
    EXPECT_FALSE(fs::exists(w.file("PLOTOUT.GL")));
    // Still the one start from the first run. The second pair in the log below shows that the
    // windows are enabled again after a refused run as well.
    EXPECT_EQ(w.t.fakes.processes.starts.size(), 1u);
    EXPECT_EQ(win.host.enabledLog, (std::vector<bool>{false, true, false, true}));
}

// Sends a whole plot through the fake port and compares what the port received with the plot file,
// line by line.
TEST(SerialSend, TheLinesGoOutInOrderWithoutLineEndsAndTheFilesGo) {
    World w;
    Settings set;
    set.port = "COM2";
    set.kind = "GP-GL";
    set.dataBits = "7";
    set.parity = "偶数";
    set.stopBits = "2";
    set.flow = "Xon/Xoff";
    set.baud = "4800";
    w.writeSettings(set);
    w.saveHouse();
    Window win(w);
    FakePort::Log log;
    win.host.portFactory = [&] { return std::make_unique<FakePort>(log); };
    win.place(6, 300, 300);
    w.t.fakes.messages.answers = {Answer::Yes};
    std::string plot;
    // The files are deleted once the send is complete, so the plot is read while the first line is
    // shown. Later calls find the copy filled and leave it alone.
    win.host.onLine = [&](SendProgressView&) {
        if (plot.empty()) plot = slurp(w.file("PLOTOUT.GL"));
    };
    win.ow->Command1_Click();
    ASSERT_TRUE(log.opened);
    // The order is baud, parity letter, data bits, stop bits, with the Japanese word for even
    // turned into E. Device numbers start at 0, so COM2 opens ttyS1.
    EXPECT_EQ(log.opened->settingsText(), "4800,E,7,2");
    EXPECT_EQ(log.opened->handshake, Handshake::XonXoff);
    EXPECT_EQ(log.opened->device, "/dev/ttyS1");
    EXPECT_EQ(log.writes, linesOf(plot));
    EXPECT_TRUE(log.closed);
    // The port gets the lines without CR LF, yet the progress counts those two bytes for every
    // line, so it ends exactly at the file's size.
    EXPECT_EQ(win.host.progressMax, static_cast<long long>(plot.size()));
    EXPECT_EQ(win.host.progressValue, static_cast<long long>(plot.size()));
    EXPECT_FALSE(fs::exists(w.file("PLOTOUT.GL")));
    EXPECT_FALSE(fs::exists(w.file("PLOTOUT.TXT")));
    EXPECT_TRUE(w.t.fakes.ui.arrowHourglass);
}

TEST(SerialSend, CancelAndPortErrorsStopAfterTheLineInProgress) {
    World w;
    Settings set;
    set.port = "COM1";
    w.writeSettings(set);
    w.saveHouse();
    Window win(w);
    win.place(6, 300, 300);
    FakePort::Log log;
    win.host.portFactory = [&] { return std::make_unique<FakePort>(log); };
    // Cancel answered Yes while the first line is sent.
    w.t.fakes.messages.answers = {Answer::Yes, Answer::Yes};
    win.host.onLine = [&](SendProgressView& v) {
        // The line is already listed as shown when this runs, so a size of 1 means the first line
        // is in progress. Cancelling here does not hold that line back; it is still written and
        // counted, and the next one is not.
        if (win.host.shownLines.size() == 1) v.onCancelClicked();
    };
    win.ow->Command1_Click();
    EXPECT_EQ(log.writes.size(), 1u);
    EXPECT_EQ(w.t.fakes.messages.shown.back().title, "用紙への出力中止確認");
    // The line's bytes plus its CR LF: a line of 3 bytes would leave the progress at 5.
    EXPECT_EQ(win.host.progressValue, static_cast<long long>(log.writes[0].size()) + 2);
    EXPECT_FALSE(fs::exists(w.file("PLOTOUT.GL")));

    // A framing error on line 3: one box, the send stops; ordinary events show nothing.
    World w2;
    w2.saveHouse();
    Window win2(w2);
    win2.place(6, 300, 300);
    FakePort::Log log2;
    // A plain pointer kept aside because the window takes over ownership of the port. It is used
    // just from onLine, while the send is running and the port exists.
    FakePort* port = nullptr;
    win2.host.portFactory = [&] {
        auto p = std::make_unique<FakePort>(log2);
        port = p.get();
        return p;
    };
    win2.host.onLine = [&](SendProgressView&) {
        if (win2.host.shownLines.size() == 2) {
            port->onEvent(1);
            port->onEvent(kEventTransmitFull);
        }
        if (win2.host.shownLines.size() == 3) {
            port->onEvent(1004);
            port->onEvent(1009);
        }
    };
    w2.t.fakes.messages.answers = {Answer::Yes};
    win2.ow->Command1_Click();
    EXPECT_EQ(log2.writes.size(), 3u);
    ASSERT_EQ(w2.t.fakes.messages.shown.size(), 2u);
    const vb::MessageRequest& box = w2.t.fakes.messages.shown[1];
    EXPECT_EQ(box.title, "用紙への出力エラー");
    EXPECT_EQ(box.text,
              "用紙への出力ポートにエラーが発生しました。\r\n　環境設定のCOMﾎﾟｰﾄの設定内容と\r\n"
              "     出力デバイスの接続を確認して下さい。\r\nERR=1004");
    EXPECT_EQ(box.icon, vb::Icon::Critical);
}

TEST(SerialSend, APortThatCannotBeOpenedGoesToTheErrorReporter) {
    // The port's first opens fail; the user's answer to the error box decides what follows:
    // retry until it opens and sends, go on without sending, or leave with both files kept.
    struct Case {
        const char* what;
        std::vector<int> firstOpens;
        std::vector<Answer> answers;
        const char* message;
        bool sent;
        bool filesKept;
    };
    // The message is the one expected in the first error box, so the row that is retried twice
    // names the missing port and not the later failure to open. Going on without the port deletes
    // the files although nothing was sent; leaving keeps them.
    const Case cases[] = {
        {"cable plugged in, then retry",
         {kErrPortOpen},
         {Answer::Retry},
         "用紙への出力ポートを開けません。",
         true,
         false},
        {"retried twice",
         {kErrPortNumber, kErrPortOpen},
         {Answer::Retry, Answer::Retry},
         "用紙への出力ポートが見つかりません。",
         true,
         false},
        {"left", {kErrPortOpen}, {Answer::Abort}, "用紙への出力ポートを開けません。", false, true},
        {"gone on without the port",
         {kErrPortSettings},
         {Answer::Ignore},
         "用紙への出力ポートに通信条件を設定できません。",
         false,
         false},
    };
    for (const Case& c : cases) {
        World w;
        w.saveHouse();
        Window win(w);
        win.place(6, 300, 300);
        FakePort::Log log;
        log.firstOpens = c.firstOpens;
        win.host.portFactory = [&] { return std::make_unique<FakePort>(log); };
        // The run question comes first, so its Yes stands ahead of the row's own answers.
        w.t.fakes.messages.answers = {Answer::Yes};
        for (Answer a : c.answers) w.t.fakes.messages.answers.push_back(a);
        win.ow->Command1_Click();
        const auto& shown = w.t.fakes.messages.shown;
        ASSERT_EQ(shown.size(), 1 + c.answers.size()) << c.what;
        const vb::MessageRequest& box = shown[1];
        EXPECT_EQ(box.title, "エラー確認") << c.what;
        EXPECT_EQ(box.buttons, vb::Buttons::AbortRetryIgnore) << c.what;
        EXPECT_EQ(box.text.rfind(c.message, 0), 0u) << c.what;
        // One failed open for each answer, plus the one that succeeds when the plot is sent:
        // retried twice gives 2 + 1 = 3, left gives 1 + 0 = 1.
        EXPECT_EQ(log.opens, static_cast<int>(c.answers.size()) + (c.sent ? 1 : 0)) << c.what;
        EXPECT_EQ(!log.writes.empty(), c.sent) << c.what;
        EXPECT_EQ(fs::exists(w.file("PLOTOUT.GL")), c.filesKept) << c.what;
        EXPECT_EQ(fs::exists(w.file("PLOTOUT.TXT")), c.filesKept) << c.what;
    }
}

// The baud rate is refused before the port is touched, so the count of opens stays 0. The user
// still gets the same three choices as for a failed open, and Abort keeps the plot file.
TEST(SerialSend, LineSettingsThePortCannotTakeGoToTheErrorReporter) {
    World w;
    Settings bad;
    bad.baud = "1200";
    w.writeSettings(bad);
    w.saveHouse();
    Window win(w);
    FakePort::Log log;
    win.host.portFactory = [&] { return std::make_unique<FakePort>(log); };
    w.t.fakes.messages.answers = {Answer::Yes, Answer::Abort};
    win.ow->Command1_Click();
    ASSERT_EQ(w.t.fakes.messages.shown.size(), 2u);
    EXPECT_EQ(w.t.fakes.messages.shown[1].text,
              "用紙への出力ポートに通信条件を設定できません。\r\n"
              "　環境設定のCOMﾎﾟｰﾄの設定内容を確認して下さい。\r\n");
    EXPECT_EQ(w.t.fakes.messages.shown[1].buttons, vb::Buttons::AbortRetryIgnore);
    EXPECT_EQ(log.opens, 0);
    EXPECT_TRUE(fs::exists(w.file("PLOTOUT.GL")));
}

TEST(HandOff, TheRequestLines) {
    // The request takes the bitmap folder from index 2, the port from 3, the kind from 4 and the
    // paper from 7. With an empty folder the bitmap name stands alone, without a leading slash.
    const std::vector<std::string> items = {"d/", "x/", "", "COM2", "GP-GL", "", "", "A3"};
    PlotRequest r = plotRequestFor(items, "SET1");
    EXPECT_EQ(r.port, "COM2");
    EXPECT_EQ(r.kind, "GP-GL");
    EXPECT_EQ(r.bitmapPath, "SET1BM.BMP");
    EXPECT_EQ(r.paper, "A3");
    // A folder without a final slash gets one. A port or paper outside the known ones falls back,
    // LPT9 to LPT1 and B4 to A1, and the job name below uses the paper after that fallback.
    r = plotRequestFor({"d/", "x/", "/bmp", "LPT9", "プリンタ", "", "", "B4"}, "SET1");
    EXPECT_EQ(r.port, "LPT1");
    EXPECT_EQ(r.kind, "ﾌﾟﾘﾝﾀ");
    EXPECT_EQ(r.bitmapPath, "/bmp/SET1BM.BMP");
    EXPECT_EQ(r.paper, "A1");
    // The job's name: the set and the sheet, standard drawings or detailed plans, on its paper.
    EXPECT_EQ(r.jobName, "SET1_標準図_A1");
    EXPECT_EQ(plotRequestFor(items, "SET1", true).jobName, "SET1_詳細図_A3");
    // Without a set name the job name is empty, not a bare suffix.
    EXPECT_EQ(plotRequestFor(items, "").jobName, "");
}

TEST(OutputWindow, LeavingAskingAndTheSettingsButton) {
    World w;
    w.saveHouse();
    Window win(w);
    win.place(1, 200, 300);
    // No keeps the window and its placements.
    w.t.fakes.messages.answers = {Answer::No};
    win.ow->Command2_Click();
    EXPECT_EQ(w.t.fakes.messages.shown.back().text, "作図を終了してよろしいですか？");
    EXPECT_EQ(w.t.fakes.messages.shown.back().title, "用紙に印刷");
    EXPECT_EQ(win.host.unloads, 0);
    EXPECT_EQ(int(w.s.SheetLayout(1, kSheetPlaced)), 1);
    w.t.fakes.messages.answers = {Answer::Yes};
    win.ow->Command2_Click();
    EXPECT_EQ(win.host.unloads, 1);
    // Command2_Click has asked already and records the consent here, which lets Form_Unload return
    // true without a second question.
    EXPECT_EQ(int(w.s.CloseOk), 1);
    EXPECT_TRUE(win.ow->Form_Unload());
    EXPECT_EQ(int(w.s.EditMode), kModeNone);
    // Closing otherwise asks; No keeps it open.
    Window other(w);
    w.t.fakes.messages.answers = {Answer::No};
    EXPECT_FALSE(other.ow->Form_Unload());
    EXPECT_EQ(w.t.fakes.messages.shown.back().text, "終了してよろしいですか？");
    // The settings button warns; OK opens the dialog, whose closing discards the placements.
    other.place(1, 200, 300);
    w.t.fakes.messages.answers = {Answer::Cancel};
    other.ow->Command3_Click();
    EXPECT_EQ(other.host.settingsOpened, 0);
    w.t.fakes.messages.answers = {Answer::Ok};
    other.ow->Command3_Click();
    EXPECT_EQ(w.t.fakes.messages.shown.back().text, "配置した内容は無効になります。");
    EXPECT_EQ(other.host.settingsOpened, 1);
    // Opening the dialog leaves the placements alone; they are dropped when it closes, because the
    // paper or the origin may have changed. The drawing's name then returns to the list and it can
    // be placed again.
    other.ow->settingsClosed();
    EXPECT_EQ(int(w.s.SheetLayout(1, kSheetPlaced)), 0);
    EXPECT_EQ(other.ow->c.drawingList[0], "平面1F");
}
