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
    // The repair creates the default folders of the program folder once.
    static const std::string appDir = [] {
        auto p = std::filesystem::temp_directory_path() /
                 ("fuzz_env_settings_" + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        return p.string() + "/";
    }();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> items = brak::parseSettingsItems(bytes);
    if (items.size() > brak::kSettingsItems) std::abort();
    brak::SettingsItems repaired = brak::repairSettings(items, appDir);
    for (int i = 0; i < 3; ++i)
        if (!brak::usableFolderItem(repaired[static_cast<size_t>(i)])) std::abort();
    if (!items.empty()) (void)brak::repairFolderItem(items[0], appDir, "DATA3");
    (void)brak::newSetModule(items);
    try {
        (void)brak::settingsFileBytes(repaired);
    } catch (const vb::VbError&) {
        // A text that CP932 cannot hold is reported when the dialog stores it.
    }
    return 0;
}
