// What the output logic needs of its windows: showing the controls' state, disabling the
// windows and showing the hourglass during a run, letting pending window events through, the
// settings dialog, closing the output window, the plotter port and the send progress dialog.
// The output window implements it; tests script it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "output/runs/serial_port.h"

namespace brak {

// FormPlsub "プロッタ出力": the line being sent, the progress bar, the cancel button.
class SendProgressView {
  public:
    virtual ~SendProgressView() = default;  // the dialog closes
    virtual void showLine(const std::string& text) = 0;
    virtual void setMaximum(long long max) = 0;
    virtual void setValue(long long value) = 0;
    // Set by the send: "出  力  中  止" was clicked.
    std::function<void()> onCancelClicked;
};

// What the format dialog of the DXF/SXF export (FormSXFst) answers.
struct ExportFormatChoice {
    int format = 0;     // ExportFormat: 1 DXF, 2 SXF for a black background, 3 for white, 0 cancel
    int lineWidth = 0;  // SxfLineWidth 1 to 9 for SXF; left as it was for DXF
};

class OutputHost {
  public:
    virtual ~OutputHost() = default;
    virtual void refresh() = 0;
    // The main window and the output window.
    virtual void setWindowsEnabled(bool enabled) = 0;
    virtual void setHourglass(bool shown) = 0;
    virtual bool hourglass() const = 0;
    // Pending window events, user input excluded.
    virtual void pumpEvents() = 0;
    // FormPRset; when it closes the output window calls OutputWindow::settingsClosed.
    virtual void openSettings() = 0;
    // The output window is unloaded (after its closing question was answered).
    virtual void unload() = 0;
    virtual std::unique_ptr<PlotterPort> makePort() = 0;
    virtual std::unique_ptr<SendProgressView> openSendProgress() = 0;
    // FormSXFst, shown modally; `lineWidth` is the width chosen before (kept for DXF).
    virtual ExportFormatChoice chooseExportFormat(int lineWidth) { return {0, lineWidth}; }
    // FormSXsave, shown modally with the proposed path: the path to write, empty for cancel.
    virtual std::string confirmExportPath(const std::string& proposed, int format) {
        (void)proposed;
        (void)format;
        return {};
    }
};

// Disables both windows and shows the hourglass for its lifetime.
class BusyScope {
  public:
    explicit BusyScope(OutputHost& h) : h_(h) {
        h_.setWindowsEnabled(false);
        h_.setHourglass(true);
    }
    ~BusyScope() {
        h_.setHourglass(false);
        h_.setWindowsEnabled(true);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    OutputHost& h_;
};

}  // namespace brak
