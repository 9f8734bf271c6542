// Fuzzes Muprset.isu: the items as every reader takes them, their repair as the settings
// dialog makes it, the start-up data folder, the module of a new set and the bytes written
// back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/vb_error.h"
#include "project/env_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The repair makes the default work folder in the user's documents: in a home of the
    // run's own, never the real one.
    static const std::string home = [] {
        auto p = std::filesystem::temp_directory_path() /
                 ("fuzz_env_settings_" + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        setenv("HOME", p.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (p / ".config").c_str(), 1);
        return p.string() + "/";
    }();
    (void)home;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> items = brak::parseSettingsItems(bytes);
    if (items.size() > brak::kSettingsItems) std::abort();
    brak::SettingsItems repaired = brak::repairSettings(items);
    for (int i = 0; i < 3; ++i)
        if (!brak::usableFolderItem(repaired[static_cast<size_t>(i)])) std::abort();
    if (!items.empty()) (void)brak::repairFolderItem(items[0]);
    (void)brak::newSetModule(items);
    try {
        (void)brak::settingsFileBytes(repaired);
    } catch (const vb::VbError&) {
        // A text that CP932 cannot hold is reported when the dialog stores it.
    }
    return 0;
}
