// What the HP-GL interpreter needs of the program that runs it: the three kinds of report,
// the progress display, and the throttled "process pending events / cancel" of a long run.
#pragma once

#include <stdexcept>
#include <string>

namespace garvine {

// Thrown after a fatal report has been shown; the caller ends the job (exit code 1).
struct PlotFatal : std::runtime_error {
    explicit PlotFatal(const std::string& text) : std::runtime_error(text) {}
};

class PlotHost {
  public:
    virtual ~PlotHost() = default;
    // The warning box (caption "Error", OK); the run goes on.
    virtual void warning(const std::string& text) = 0;
    // The command error box with continue and abort; true when the user chose abort.
    virtual bool ShowCommandError(const std::string& text) = 0;
    // A fatal report; the interpreter throws PlotFatal after it.
    virtual void fatal(const std::string& text) = 0;
    // Whole-number percentage of the plot file read.
    virtual void ShowPrintProgress(int /*percent*/) {}
    // Lets pending window events run; true when the user cancelled. Called throttled.
    virtual bool processEvents() { return false; }
    // Diagnostic lines of the interpreter ("Now rasterizing [...]").
    virtual void diagnostic(const std::string& /*text*/) {}
};

}  // namespace garvine
