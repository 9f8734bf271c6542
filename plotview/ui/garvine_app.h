// GARVINE's one job: the request file, the pen width, the settings, one printed page and the
// clean-up of the hand-off files.
#pragma once

#include <functional>
#include <string>

class QPrinter;
class QString;

namespace garvine {

struct HandOff;

struct GarvineEnvironment {
    std::string workFolder;      // where PLOTOUT.TXT and PLOTOUT.GL lie (the current folder)
    std::string settingsFolder;  // the "Windows folder" of the .kq files
    // Chooses and sets up the printer; false when the user cancelled. Default: the print dialog.
    std::function<bool(QPrinter&)> choosePrinter;
};

// Runs the job; returns the exit code (0, or 1 after a fatal interpreter error).
int runGarvine(const GarvineEnvironment& env);

// The job's name: the drawing the hand-off names, else the plot file's name without extension.
QString plotJobName(const HandOff& handOff, const std::string& plotName);
// The printer as the print dialog starts on it: the page of the plot's paper code (0 A4, 1 A3,
// 2 A2, 3 A1 …) lying as the sheet lies, and the document named after the job.
void setUpPlotPrinter(QPrinter& printer, int paperCode, const QString& jobName);
// The progress box's text until the first part of the plot is read: how to cancel the print.
QString printProgressStartText();

}  // namespace garvine
