// Scripted stand-ins for the desktop services: tests answer message boxes, count beeps and
// see which programs were started.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "common/services.h"

namespace testing_support {

class ScriptedMessages : public vb::MessageService {
  public:
    void beep() override { ++beeps; }
    vb::Answer show(const vb::MessageRequest& r) override {
        shown.push_back(r);
        if (onShow) onShow(r);
        if (answers.empty())
            return r.buttons == vb::Buttons::Ok ? vb::Answer::Ok : vb::Answer::Cancel;
        vb::Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    int beeps = 0;
    std::deque<vb::Answer> answers;
    // Called with every box as it is shown (to look at the windows behind it).
    std::function<void(const vb::MessageRequest&)> onShow;
    std::vector<vb::MessageRequest> shown;
};

class RecordingLauncher : public vb::ProcessLauncher {
  public:
    struct Start {
        std::string program;
        std::vector<std::string> arguments;
        std::string folder;
    };
    bool startDetached(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& folder) override {
        starts.push_back({program, arguments, folder});
        return result;
    }
    bool result = true;
    std::vector<Start> starts;
};

class RecordingDesktop : public vb::DesktopService {
  public:
    bool openUrl(const std::string& url) override {
        opened.push_back(url);
        return result;
    }
    bool result = true;
    std::vector<std::string> opened;
};

class FakeClock : public vb::Clock {
  public:
    std::chrono::system_clock::time_point now() override { return t; }
    std::chrono::system_clock::time_point t{};
};

class FakeUiHost : public vb::UiHost {
  public:
    bool pointerIsHourglass() override { return hourglass; }
    void setPointerArrowHourglass() override {
        hourglass = false;
        arrowHourglass = true;
    }
    void enableMainWindow() override { mainEnabled = true; }
    bool hourglass = false;
    bool arrowHourglass = false;
    bool mainEnabled = false;
};

// One of each, for building a service bundle.
struct FakeServices {
    ScriptedMessages messages;
    RecordingLauncher processes;
    RecordingDesktop desktop;
    FakeClock clock;
    FakeUiHost ui;
};

}  // namespace testing_support
