// Desktop services for the command-line developer tools: message boxes become lines (questions
// answer No, so nothing stored is changed), nothing is started or opened.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "common/services.h"

namespace tools {

struct ConsoleMessages : vb::MessageService {
    // Each box as one line "[title] text".
    std::vector<std::string> lines;
    void beep() override {}
    vb::Answer show(const vb::MessageRequest& r) override {
        std::string t = r.text;
        for (char& ch : t)
            if (ch == '\r' || ch == '\n') ch = ' ';
        while (!t.empty() && t.back() == ' ') t.pop_back();
        lines.push_back("[" + r.title + "] " + t);
        if (r.buttons == vb::Buttons::YesNo || r.buttons == vb::Buttons::YesNoCancel)
            return vb::Answer::No;
        if (r.buttons == vb::Buttons::AbortRetryIgnore) return vb::Answer::Abort;
        return r.buttons == vb::Buttons::Ok ? vb::Answer::Ok : vb::Answer::Cancel;
    }
};
struct NoLauncher : vb::ProcessLauncher {
    bool startDetached(const std::string&, const std::vector<std::string>&,
                       const std::string&) override {
        return false;
    }
};
struct NoDesktop : vb::DesktopService {
    bool openUrl(const std::string&) override { return false; }
};
struct RealClock : vb::Clock {
    std::chrono::system_clock::time_point now() override {
        return std::chrono::system_clock::now();
    }
};
// A clock that stands at one moment (noon of 1 December 2026, UTC): what is saved or written
// from a house entered in a test is the same at every run, whatever the day and hour.
struct FixedClock : vb::Clock {
    std::chrono::system_clock::time_point now() override {
        return std::chrono::system_clock::from_time_t(1796126400);
    }
};
struct NoUi : vb::UiHost {
    bool pointerIsHourglass() override { return false; }
    void setPointerArrowHourglass() override {}
    void enableMainWindow() override {}
};

// One of each, for building an application object. Its clock stands still, so that what a
// tool saves or writes (an index entry's date, a drawing's) is the same at every run, and a
// test that runs the tool reads no clock through it.
struct ConsoleServices {
    ConsoleMessages messages;
    NoLauncher launcher;
    NoDesktop desktop;
    FixedClock clock;
    NoUi ui;
};

}  // namespace tools
