// A scripted host and a recording sink around one interpreter, for the plot tests.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "plotview/interp/interpreter.h"

namespace garvine::test {

class ScriptedHost : public PlotHost {
  public:
    std::vector<std::string> warnings, commandErrors, fatals;
    bool abortOnCommandError = false;
    int cancelAfterPumps = -1;
    int pumps = 0;
    std::vector<int> percents;
    void warning(const std::string& t) override { warnings.push_back(t); }
    bool ShowCommandError(const std::string& t) override {
        commandErrors.push_back(t);
        return abortOnCommandError;
    }
    void fatal(const std::string& t) override { fatals.push_back(t); }
    void ShowPrintProgress(int p) override { percents.push_back(p); }
    bool processEvents() override {
        ++pumps;
        return cancelAfterPumps >= 0 && pumps > cancelAfterPumps;
    }
};

struct PlotFixture : ::testing::Test {
    QTemporaryDir dir;
    ScriptedHost host;
    RecordingSink sink{40000, 40000};
    std::unique_ptr<Interpreter> in;
    PlotFixture() { in = std::make_unique<Interpreter>(host, sink, dir.path().toStdString()); }
    // HP7585 on A1 (hard clip x -16240..16240, y -11320..11320, axes not swapped), printer
    // output sized so that one device pixel is one plotter unit: X = x + 16240, Y = y + 11320.
    void run(const std::string& plot, std::vector<std::string> words = {}) {
        std::vector<std::string> w{"-CC",    "ESC/P", "-PT",   "HP7585", "-PP",  "A1",
                                   "-COLOR", "-DW",   "32481", "-DH",    "22641"};
        w.insert(w.end(), words.begin(), words.end());
        in->runString(plot, w);
    }
    static std::string dev(int x, int y) {
        return std::to_string(x + 16240) + "," + std::to_string(y + 11320);
    }
    void runRaw(const std::string& plot, std::vector<std::string> words) {
        in->runString(plot, words);
    }
};

}  // namespace garvine::test
