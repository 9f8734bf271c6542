// The hand-off of a finished plot file: the request file PLOTOUT.TXT beside PLOTOUT.GL, then
// GARVINE (printer), the external plotting program (parallel port) or the serial send to a
// plotter, line by line with progress, cancel and port errors.
#pragma once

#include <string>

#include "core/app.h"
#include "output/runs/output_host.h"

namespace brak {

constexpr const char* kPlotFileName = "PLOTOUT.GL";
constexpr const char* kPlotRequestName = "PLOTOUT.TXT";

// A port name as the output uses it: four characters; one that begins with neither "COM" nor
// "LPT" becomes "COM1", a last character outside "1" to "4" becomes "1".
std::string normalizedPlotPort(std::string port);

// The lines of PLOTOUT.TXT for the settings items: port, device kind ("HP-GL", "GP-GL" or
// "ﾌﾟﾘﾝﾀ"), bitmap path, paper, each normalised as the hand-off does; then the job's name, the
// set's name and the sheet ("HOUSE1_標準図_A3"), which GARVINE proposes for a PDF. Readers of
// the four lines alone read the file as before.
struct PlotRequest {
    std::string port, kind, bitmapPath, paper, jobName;
};
PlotRequest plotRequestFor(const std::vector<std::string>& items, const std::string& setName,
                           bool detailedPlans = false);

// The message line says the plot is being made from the start of a plot run until the run
// ends, whichever way: handed to GARVINE or the plotting program (neither is waited for),
// sent to a plotter, cancelled or failed. The prompt is written afresh afterwards.
class PlottingMessage {
  public:
    explicit PlottingMessage(App& app);
    ~PlottingMessage();
    PlottingMessage(const PlottingMessage&) = delete;
    PlottingMessage& operator=(const PlottingMessage&) = delete;

  private:
    App& app_;
};

// FormPlot.Prout: PLOTOUT.GL in the program folder must be complete.
void Prout(App& app, OutputHost& host);

// Sends the lines of a plot file to an open port, each line without its line end when the
// port has taken the one before, showing progress; stops after the line in progress when
// DlgCode becomes non-zero (the cancel button answered Yes, or a port error). Returns when
// the send has ended: true when a line was still held back then (a handshake that never
// released it).
bool serialSend(App& app, PlotterPort& port, SendProgressView& view, const std::string& plotBytes);

// The box of a port error: "用紙への出力ポートにエラーが発生しました。" … "ERR=" and the number.
void portErrorBox(App& app, int number);

}  // namespace brak
