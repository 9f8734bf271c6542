// GARVINE's one job: the request file, the pen width, the settings, one printed page and the
// clean-up of the hand-off files.
#pragma once

#include <functional>
#include <string>

class QPrinter;

namespace garvine {

struct GarvineEnvironment {
    std::string workFolder;      // where PLOTOUT.TXT and PLOTOUT.GL lie (the current folder)
    std::string settingsFolder;  // the "Windows folder" of the .kq files
    // Chooses and sets up the printer; false when the user cancelled. Default: the print dialog.
    std::function<bool(QPrinter&)> choosePrinter;
};

// Runs the job; returns the exit code (0, or 1 after a fatal interpreter error).
int runGarvine(const GarvineEnvironment& env);

}  // namespace garvine
