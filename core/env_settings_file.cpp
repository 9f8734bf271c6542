// The reader of Muprset.isu and the repair of its folder items.
#include "core/env_settings_file.h"

#include "common/cp932.h"
#include "common/files.h"
#include "common/folder_path.h"
#include "common/vb_error.h"
#include "common/vb_text.h"

namespace brak {

std::vector<std::string> readSettingsItems(const std::string& appDir) {
    vb::fs::path path = vb::filePath(appDir, kSettingsFileName);
    std::error_code ec;
    // Created as a new file through a temporary name, so that nothing in its place (a FIFO,
    // a device) is ever opened for writing.
    if (!vb::fs::exists(vb::fs::symlink_status(path, ec))) vb::safeSave(path, "");
    return parseSettingsItems(vb::readWholeFile(path, 1u << 20));
}

std::vector<std::string> parseSettingsItems(const std::string& bytes) {
    vb::TextReader in(bytes);
    std::vector<std::string> items;
    try {
        while (static_cast<int>(items.size()) < kSettingsItems && !in.eof())
            items.push_back(in.inputString());
    } catch (const vb::VbError& e) {
        // Blanks after the last item: the end of the file, not an item.
        if (e.number() != vb::kErrPastEnd) throw;
    }
    for (size_t i = 0; i < items.size() && i < 3; ++i)
        if (!items[i].empty()) items[i] = vb::fromStoredPath(items[i]);
    return items;
}

bool usableFolderItem(const std::string& f) {
    if (f.empty() || f[0] != '/' || (f.size() >= 2 && f[1] == '/')) return false;
    for (unsigned char c : f)
        if (c < 0x20 || c == 0x7F) return false;
    // Bytes that were not CP932 text were read as U+FFFD.
    return f.find("\xEF\xBF\xBD") == std::string::npos;
}

std::string defaultWorkFolder() {
    const std::string f = vb::userWorkFolder();
    std::error_code ec;
    vb::fs::create_directories(f, ec);
    return f;
}

std::string repairFolderItem(const std::string& item) {
    return usableFolderItem(item) ? vb::withTrailingSlash(item) : defaultWorkFolder();
}

}  // namespace brak
