// What GARVINE's fuzz targets run the interpreter with: a host that answers every report
// quietly and a sink that only counts the segments drawn.
#pragma once

#include <string>

#include "plotview/interp/interpreter.h"

namespace fuzz_support {

struct QuietHost : garvine::PlotHost {
    void warning(const std::string&) override {}
    bool ShowCommandError(const std::string&) override { return false; }
    void fatal(const std::string&) override {}
};

class CountingSink : public garvine::DrawingSink {
  public:
    void segment(int, int, int, int, int, int, garvine::Rgb) override { ++count; }
    int rasterWidth() const override { return 4000; }
    int rasterHeight() const override { return 3000; }
    long count = 0;
};

}  // namespace fuzz_support
