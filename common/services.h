// The services every program's logic reaches the desktop through: message boxes and beeps,
// starting other programs, opening documents, the clock and the wait pointer. Windows get
// the Qt implementations (common/ui); tests script fakes.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace vb {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Icon { None, Critical, Question, Exclamation, Information };
// Answers carry the classic numbers.
enum class Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageRequest {
    std::string text;
    std::string title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    int defaultButton = 1;  // 1 = first button
};

class MessageService {
  public:
    virtual ~MessageService() = default;
    virtual void beep() = 0;
    // Modal box; closing it without a button answers Cancel (or Ok for an OK-only box).
    virtual Answer show(const MessageRequest& request) = 0;
};

class ProcessLauncher {
  public:
    virtual ~ProcessLauncher() = default;
    // Starts `program` with `arguments` (never through a shell); nothing waits for it.
    virtual bool startDetached(const std::string& program,
                               const std::vector<std::string>& arguments,
                               const std::string& workingFolder = {}) = 0;
};

class DesktopService {
  public:
    virtual ~DesktopService() = default;
    // Opens a document or address with the desktop's own handler.
    virtual bool openUrl(const std::string& urlOrPath) = 0;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::chrono::system_clock::time_point now() = 0;
};

// The application-wide pointer and window state an error box restores.
class UiHost {
  public:
    virtual ~UiHost() = default;
    virtual bool pointerIsHourglass() = 0;
    virtual void setPointerArrowHourglass() = 0;
    virtual void enableMainWindow() = 0;
};

}  // namespace vb
