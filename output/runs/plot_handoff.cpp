// PLOTOUT.TXT, starting the plot printer or the plotting program, and the serial send.
#include "output/runs/plot_handoff.h"

#include <QEventLoop>
#include <QTimer>

#include "common/cp932.h"
#include "common/files.h"
#include "common/folder_path.h"
#include "common/steps.h"
#include "common/vb_text.h"
#include "core/drawing_bitmap.h"
#include "project/env_settings.h"

namespace brak {

namespace {

constexpr const char* kPrinterKind = "ﾌﾟﾘﾝﾀ";

// The plot file's lines without their line ends (CR LF, CR or LF).
std::vector<std::string> plotLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string cur;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(cur);
            cur.clear();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}

// The line as the progress dialog shows it: its characters, control characters left out.
std::string shownLine(const std::string& bytes, long long& characters) {
    QString text = QString::fromStdString(vb::fromCp932(bytes));
    characters = text.size();
    QString shown;
    for (QChar c : text)
        if (c.unicode() >= 0x20) shown += c;
    return shown.toStdString();
}

class Sender {
  public:
    Sender(App& app, PlotterPort& port, SendProgressView& view, const std::string& bytes)
        : app_(app), port_(port), view_(view), lines_(plotLines(bytes)) {
        view_.setMaximum(static_cast<long long>(bytes.size()));
        grace_.setSingleShot(true);
        QObject::connect(&grace_, &QTimer::timeout, &loop_, [this] { finish(); });
    }

    // True when the send ended with a line held back.
    bool run() {
        port_.onWritten = [this](long long n) { written(n); };
        port_.onEvent = [this](int e) { event(e); };
        view_.onCancelClicked = [this] { cancelClicked(); };
        sendNext();
        if (!done_) loop_.exec();
        port_.onWritten = nullptr;
        port_.onEvent = nullptr;
        view_.onCancelClicked = nullptr;
        return pending_ > 0;
    }

  private:
    void sendNext() {
        if (done_) return;
        if (app_.s.DlgCode != 0 || next_ >= lines_.size()) return finish();
        const std::string& line = lines_[next_++];
        long long characters = 0;
        view_.showLine(shownLine(line, characters));
        sent_ += characters + 2;
        view_.setValue(sent_);
        pending_ = static_cast<long long>(line.size());
        if (pending_ == 0) {
            QTimer::singleShot(0, &loop_, [this] { sendNext(); });
            return;
        }
        port_.write(line);
    }

    void written(long long n) {
        pending_ -= n;
        if (pending_ <= 0) sendNext();
    }

    // The send stops after the line in progress; a line the device holds back (handshake)
    // is given a moment and then dropped.
    void stopRequested() {
        if (pending_ > 0 && !grace_.isActive()) grace_.start(2000);
    }

    void event(int e) {
        if (app_.s.DlgCode != 0 || e < 10 || e == kEventTransmitFull) return;
        app_.s.DlgCode = 1;
        stopRequested();
        portErrorBox(app_, e);
    }

    void cancelClicked() {
        vb::Answer a = app_.ask({"用紙への出力を中止しますか？", "用紙への出力中止確認",
                                 vb::Buttons::YesNo, vb::Icon::Exclamation});
        if (a != vb::Answer::Yes) return;
        app_.s.DlgCode = 1;
        stopRequested();
    }

    void finish() {
        if (done_) return;
        done_ = true;
        grace_.stop();
        loop_.quit();
    }

    App& app_;
    PlotterPort& port_;
    SendProgressView& view_;
    std::vector<std::string> lines_;
    size_t next_ = 0;
    long long pending_ = 0, sent_ = 0;
    bool done_ = false;
    QEventLoop loop_;
    QTimer grace_;
};

void missingProgramBox(App& app) {
    app.ask(
        {"MorvanePro のプログラムが一部見あたりませんので\r\n"
         "出力ができません。セットアップをやり直すことをお勧めします。",
         "MorvanePro システム異常情報", vb::Buttons::Ok, vb::Icon::Exclamation});
}

void removeHandOffFiles(const std::string& appDir) {
    std::error_code ec;
    for (const char* name : {kPlotRequestName, kPlotFileName})
        if (auto p = vb::resolveFile(appDir, name)) vb::fs::remove(*p, ec);
}

}  // namespace

std::string normalizedPlotPort(std::string port) {
    port.resize(4, ' ');
    const std::string head = port.substr(0, 3);
    if (head != "COM" && head != "LPT")
        port = "COM1";
    else if (port[3] < '1' || port[3] > '4')
        port[3] = '1';
    return port;
}

PlotRequest plotRequestFor(const std::vector<std::string>& items, const std::string& setName,
                           bool detailedPlans) {
    auto item = [&](size_t n) { return n <= items.size() ? items[n - 1] : std::string(); };
    PlotRequest r;
    r.port = normalizedPlotPort(item(4));
    const std::string kind = item(5);
    r.kind = kind == "GP-GL" ? "GP-GL" : kind == "プリンタ" ? kPrinterKind : "HP-GL";
    r.bitmapPath = vb::pathInFolder(item(3), setName + "BM.BMP");
    const std::string paper = item(8);
    r.paper = (paper == "A1" || paper == "A2" || paper == "A3" || paper == "A4") ? paper : "A1";
    // The sheet of standard drawings or of detailed plans, on its paper.
    if (!setName.empty()) r.jobName = setName + (detailedPlans ? "_詳細図_" : "_標準図_") + r.paper;
    return r;
}

void portErrorBox(App& app, int number) {
    app.ask(
        {"用紙への出力ポートにエラーが発生しました。\r\n"
         "　環境設定のCOMﾎﾟｰﾄの設定内容と\r\n"
         "     出力デバイスの接続を確認して下さい。\r\n"
         "ERR=" +
             std::to_string(number),
         "用紙への出力エラー", vb::Buttons::Ok, vb::Icon::Critical});
}

bool serialSend(App& app, PlotterPort& port, SendProgressView& view, const std::string& bytes) {
    return Sender(app, port, view, bytes).run();
}

PlottingMessage::PlottingMessage(App& app) : app_(app) {
    app_.setMsg("※※※ 　 作　　図　　中　　※※※");
    app_.s.PromptText.clear();
}

PlottingMessage::~PlottingMessage() {
    app_.setMsg("");
    app_.s.PromptText.clear();
}

void Prout(App& app, OutputHost& host) {
    AppState& s = app.s;
    vb::Steps step(app.reporter());
    std::vector<std::string> items;
    PlotRequest r;
    step([&] { items = readSettingsItems(s.AppDir); });
    step([&] { r = plotRequestFor(items, s.FileName, s.EditMode == 92); });
    step([&] {
        vb::TextWriter w;
        for (const std::string& l : {r.port, r.kind, r.bitmapPath, r.paper, r.jobName})
            w.print({l});
        vb::safeSave(vb::filePath(s.AppDir, kPlotRequestName), w.bytes());
    });
    if (step.left()) return;

    if (r.port.rfind("LPT", 0) == 0 || r.kind == kPrinterKind) {
        // The started program takes both files from the program folder.
        const char* program = r.kind == kPrinterKind ? "GARVINE" : "Orvik";
        std::optional<vb::fs::path> found = findProgram(app, program);
        if (!found || !app.svc.processes.startDetached(found->string(), {}, s.AppDir))
            missingProgramBox(app);
        return;
    }

    std::string plot;
    std::optional<SerialLine> line;
    std::unique_ptr<PlotterPort> port;
    bool opened = false;
    step([&] { plot = vb::readWholeFile(vb::filePath(s.AppDir, kPlotFileName)); });
    // Line settings the port cannot take, or a port that cannot be opened, go to the error
    // reporter: the user can plug the cable in and retry, go on without sending, or leave with
    // both files kept.
    step([&] {
        line = serialLineFromSettings(items, portDevice(r.port));
        if (!line) vb::throwError(kErrPortSettings);
    });
    step([&] {
        if (!line) return;  // went on past settings that cannot be used: nothing to open
        if (!port) port = host.makePort();
        if (!port) vb::throwError(kErrPortOpen);
        if (int failed = port->open(*line)) vb::throwError(failed);
        opened = true;
    });
    if (step.left()) return;
    if (opened) {
        s.DlgCode = 0;
        std::unique_ptr<SendProgressView> view = host.openSendProgress();
        app.svc.ui.setPointerArrowHourglass();
        const bool held = serialSend(app, *port, *view, plot);
        port->close(held);
    }
    // Sent, cancelled, stopped by a port error, or gone on without a port: the hand-off ends.
    removeHandOffFiles(s.AppDir);
}

}  // namespace brak
