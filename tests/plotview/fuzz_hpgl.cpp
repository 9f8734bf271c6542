// libFuzzer target: any byte string as a plot file, drawn into a recording sink.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "plotview/interp/interpreter.h"

namespace {
struct QuietHost : garvine::PlotHost {
    void warning(const std::string&) override {}
    bool commandError(const std::string&) override { return false; }
    void fatal(const std::string&) override {}
};

class CountingSink : public garvine::DrawingSink {
  public:
    void segment(int, int, int, int, int, int, garvine::Rgb) override { ++count; }
    int rasterWidth() const override { return 4000; }
    int rasterHeight() const override { return 3000; }
    long count = 0;
};

const std::string& settingsFolder() {
    static const std::string folder = [] {
        auto p = std::filesystem::temp_directory_path() / "fuzz_hpgl_settings";
        std::filesystem::create_directories(p);
        return p.string();
    }();
    return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QuietHost host;
    CountingSink sink;
    garvine::Interpreter in(host, sink, settingsFolder());
    std::string plot(reinterpret_cast<const char*>(data), size);
    try {
        in.runString(plot, {"-CC", "ESC/P", "-PT", "HP7585", "-PP", "A3", "-COLOR", "-RE", "150"});
    } catch (const garvine::PlotFatal&) {
    }
    return 0;
}
