// libFuzzer target: any byte string as a plot file, drawn into a recording sink.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz_quiet.h"
#include "plotview/interp/interpreter.h"

namespace {
const std::string& settingsFolder() {
    static const std::string folder = [] {
        auto p = std::filesystem::temp_directory_path() /
                 ("fuzz_hpgl_settings_" + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        return p.string();
    }();
    return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::QuietHost host;
    fuzz_support::CountingSink sink;
    garvine::Interpreter in(host, sink, settingsFolder());
    std::string plot(reinterpret_cast<const char*>(data), size);
    try {
        in.runString(plot, {"-CC", "ESC/P", "-PT", "HP7585", "-PP", "A3", "-COLOR", "-RE", "150"});
    } catch (const garvine::PlotFatal&) {
    }
    return 0;
}
