// The serial send over a real pseudo-terminal pair: socat joins the plotter's port to a peer
// end that the test reads as the plotter would; the test starts socat and stops it by its own
// process id. Skipped when socat is absent.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "output/runs/serial_port.h"
#include "output/runs/sheet_layout.h"
#include "output_fixture.h"

using namespace brak;
using namespace output_test;
using namespace std::chrono_literals;

namespace {

// A socat pty pair in the test's own folder: `port` for the program, `peer` for the test.
struct PtyPair {
    QProcess socat;
    std::string port, peer;
    int fd = -1;
    explicit PtyPair(const fs::path& dir) {
        const std::string tag = std::to_string(::getpid()) + "_" + std::to_string(std::rand());
        port = (dir / ("plotter" + tag)).string();
        peer = (dir / ("peer" + tag)).string();
        socat.start("socat", {QString::fromStdString("pty,rawer,link=" + port),
                              QString::fromStdString("pty,rawer,link=" + peer)});
        if (!socat.waitForStarted(5000)) return;
        // Waits that end as soon as what they wait for is there, bounded only against a hang.
        for (int i = 0; i < 3000 && !(fs::exists(port) && fs::exists(peer)); ++i)
            std::this_thread::sleep_for(10ms);
        fd = ::open(peer.c_str(), O_RDWR | O_NOCTTY);
        if (fd < 0) return;
        termios t{};
        tcgetattr(fd, &t);
        cfmakeraw(&t);
        tcsetattr(fd, TCSANOW, &t);
    }
    ~PtyPair() {
        if (fd >= 0) ::close(fd);
        if (socat.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(socat.processId()), SIGTERM);
            socat.waitForFinished(3000);
        }
    }
    bool ready() const { return fd >= 0; }
};

// Reads the peer end in its own thread, as the plotter takes the bytes.
struct PlotterEnd {
    PtyPair& pty;
    std::string received;
    std::mutex m;
    std::atomic<bool> stop{false};
    std::thread reader;
    explicit PlotterEnd(PtyPair& p) : pty(p) {
        reader = std::thread([this] {
            char buf[4096];
            while (!stop) {
                pollfd pf{pty.fd, POLLIN, 0};
                if (::poll(&pf, 1, 20) <= 0) continue;
                const ssize_t n = ::read(pty.fd, buf, sizeof buf);
                if (n <= 0) continue;
                std::lock_guard<std::mutex> lock(m);
                received.append(buf, static_cast<size_t>(n));
            }
        });
    }
    ~PlotterEnd() {
        stop = true;
        reader.join();
    }
    size_t size() {
        std::lock_guard<std::mutex> lock(m);
        return received.size();
    }
    void send(char c) { (void)!::write(pty.fd, &c, 1); }
};

std::string withoutLineEnds(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

// Waits with the event loop running until `done`, in passes of a fixed pause. Gives up only
// once `progress` (the bytes the plotter end has seen) has stood still for kStalledPasses
// passes in a row: a send that goes on, however slowly, is waited for.
constexpr int kStalledPasses = 2000;
template <class Done, class Progress>
bool waitFor(Done done, Progress progress) {
    auto seen = progress();
    for (int still = 0; !done() && still < kStalledPasses; ++still) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(5ms);
        if (const auto now = progress(); now != seen) seen = now, still = 0;
    }
    return done();
}

struct PtyRun : ::testing::Test {
    World w;
    std::unique_ptr<PtyPair> pty;
    void SetUp() override {
        if (QStandardPaths::findExecutable("socat").isEmpty()) GTEST_SKIP() << "socat absent";
        pty = std::make_unique<PtyPair>(w.tmp.path);
        ASSERT_TRUE(pty->ready());
        ::setenv("BRAKMOOR_PORT_COM3", pty->port.c_str(), 1);
    }
    void TearDown() override { ::unsetenv("BRAKMOOR_PORT_COM3"); }
    // The house, and with `lines` that many drafting lines on floor 1, so that the plot is
    // larger than everything the pseudo-terminals and socat can buffer.
    void settings(const std::string& flow, int lines = 0) {
        Settings s;
        s.port = "COM3";
        s.kind = "HP-GL";
        s.baud = "19200";
        s.flow = flow;
        w.writeSettings(s);
        w.saveHouse();
        if (lines == 0) return;
        buildHouse(w.s);
        for (int i = 0; i < lines; ++i)
            setKigo(w.s, 1, 5 + i, {i % 2880, 0, (i * 7) % 2880, 1920, 1, 0, 0, 0});
        w.s.ReqCode = kReqSavePlan;
        ASSERT_TRUE(ZumenSave(w.app));
        emptyPlanTables(w.s);
    }
};

}  // namespace

TEST_F(PtyRun, ThePlotterReceivesEveryLineInOrderWithoutLineEnds) {
    settings("なし");
    Window win(w);
    win.host.portFactory = [] { return makeSerialPort(); };
    win.place(1, 150, 200);
    win.place(6, 300, 200);
    PlotterEnd plotter(*pty);
    std::string plot;
    win.host.onLine = [&](SendProgressView&) {
        if (plot.empty()) plot = slurp(w.file("PLOTOUT.GL"));
    };
    w.t.fakes.messages.answers = {vb::Answer::Yes};
    win.ow->Command1_Click();
    ASSERT_FALSE(plot.empty());
    const std::string expected = withoutLineEnds(plot);
    ASSERT_TRUE(
        waitFor([&] { return plotter.size() >= expected.size(); }, [&] { return plotter.size(); }));
    std::lock_guard<std::mutex> lock(plotter.m);
    EXPECT_EQ(plotter.received, expected);
    EXPECT_FALSE(fs::exists(w.file("PLOTOUT.GL")));
    EXPECT_FALSE(fs::exists(w.file("PLOTOUT.TXT")));
    EXPECT_EQ(w.t.fakes.messages.shown.size(), 1u);  // the run question, no port error
}

TEST_F(PtyRun, XoffHoldsTheSendXonReleasesItAndCancelStillEndsAHeldSend) {
    settings("Xon/Xoff", 4000);
    Window win(w);
    win.host.portFactory = [] { return makeSerialPort(); };
    win.place(1, 150, 200);
    PlotterEnd plotter(*pty);
    size_t held = 0, afterHold = 0;
    bool released = false;
    // The plotter says XOFF after the first bytes; once the bytes on their way have come in
    // (none for kSettled ticks of the watch), nothing more arrives for kHeld ticks; XON lets
    // the rest through.
    constexpr int kSettled = 20, kHeld = 40;
    QTimer watch;
    watch.setInterval(10);
    int phase = 0, ticks = 0;
    size_t last = 0;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const size_t now = plotter.size();
        ++ticks;
        if (phase == 0 && now > 0) {
            plotter.send('\x13');
            phase = 1, ticks = 0;
        } else if (phase == 1 && now != last) {
            ticks = 0;
        } else if (phase == 1 && ticks >= kSettled) {
            held = now;
            phase = 2, ticks = 0;
        } else if (phase == 2 && ticks >= kHeld) {
            afterHold = now;
            plotter.send('\x11');
            released = true;
            phase = 3;
        }
        last = now;
    });
    watch.start();
    w.t.fakes.messages.answers = {vb::Answer::Yes};
    win.ow->Command1_Click();
    watch.stop();
    EXPECT_TRUE(released);
    EXPECT_GT(held, 0u);
    EXPECT_EQ(afterHold, held);
    EXPECT_FALSE(fs::exists(w.file("PLOTOUT.GL")));
    ASSERT_TRUE(
        waitFor([&] { return plotter.size() > afterHold; }, [&] { return plotter.size(); }));

    // Held for good: the cancel button still ends the send, and the files go.
    World& ww = w;
    Window again(ww);
    again.host.portFactory = [] { return makeSerialPort(); };
    again.place(1, 150, 200);
    const size_t before = plotter.size();
    bool stopped = false;
    int heldTicks = 0;
    // XOFF once the plotter end has the first bytes; 30 ticks of the timer later, the cancel.
    QTimer hold;
    hold.setInterval(10);
    QObject::connect(&hold, &QTimer::timeout, [&] {
        if (!stopped && plotter.size() > before) {
            plotter.send('\x13');
            stopped = true;
        } else if (stopped && ++heldTicks == 30 && again.host.openView) {
            again.host.openView->onCancelClicked();
        }
    });
    hold.start();
    ww.t.fakes.messages.answers = {vb::Answer::Yes, vb::Answer::Yes};
    again.ow->Command1_Click();
    hold.stop();
    EXPECT_TRUE(stopped);
    // The cancel ended the send: the message asks about the cancel (a send that waited on the
    // held plotter for good would never come back here, and the test's own time limit ends it).
    EXPECT_EQ(ww.t.fakes.messages.shown.back().title, "用紙への出力中止確認");
    EXPECT_FALSE(fs::exists(ww.file("PLOTOUT.GL")));
    plotter.send('\x11');
}
