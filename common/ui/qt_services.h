// Qt implementations of the shared services.
#pragma once

#include <QPointer>
#include <QWidget>

#include "common/services.h"

namespace vb {

class QtMessageService : public MessageService {
  public:
    explicit QtMessageService(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    void beep() override;
    Answer show(const MessageRequest& request) override;

  private:
    QPointer<QWidget> parent_;
};

class QtProcessLauncher : public ProcessLauncher {
  public:
    bool startDetached(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& workingFolder) override;
};

class QtDesktopService : public DesktopService {
  public:
    bool openUrl(const std::string& urlOrPath) override;
};

class SystemClock : public Clock {
  public:
    std::chrono::system_clock::time_point now() override {
        return std::chrono::system_clock::now();
    }
};

class QtUiHost : public UiHost {
  public:
    void setMainWindow(QWidget* w) { main_ = w; }
    bool pointerIsHourglass() override;
    void setPointerArrowHourglass() override;
    void enableMainWindow() override;

  private:
    QPointer<QWidget> main_;
};

}  // namespace vb
