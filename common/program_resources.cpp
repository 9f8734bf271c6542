// The resources installed beside the programs.
#include "common/program_resources.h"

#include <filesystem>

#include "common/files.h"

namespace vb {

// Candidates are tried in order and the first that is a directory wins. The error code keeps a
// failed lookup from throwing, so an unreadable candidate counts as absent.
std::string installedResources(const std::string& executableDir) {
    namespace fs = std::filesystem;
    for (const fs::path& p : {fs::path(executableDir) / "resources",
                              fs::path(executableDir) / ".." / "share" / "brakmoor" / "resources",
                              fs::path(executableDir) / ".." / "share" / "resources",
                              fs::path(executableDir) / ".." / ".." / "share" / "resources"}) {
        std::error_code ec;
        if (fs::is_directory(p, ec)) return fs::weakly_canonical(p, ec).string();
    }
    // Reached when no candidate exists, so the returned path may name nothing on disk.
    return (fs::path(executableDir) / "resources").string();
}

std::string helpPage(const std::string& helpFile, const std::string& resources) {
    namespace fs = std::filesystem;
    if (helpFile.empty()) return {};
    const fs::path file(helpFile);
    std::error_code ec;
    auto regular = [&ec](const fs::path& p) { return fs::is_regular_file(p, ec); };
    // The regular-file check makes a folder bearing the help file's name fall through to the pages
    // below.
    if (auto found = resolveFile(file.parent_path(), file.filename().string());
        found && regular(*found))
        return found->string();
    const std::string stem = file.stem().string();
    for (const fs::path& folder : {fs::path(resources), file.parent_path()}) {
        // A bare file name has an empty parent path; without this skip the page would be sought
        // relative to the current directory.
        if (folder.empty()) continue;
        const fs::path page = folder / "help" / stem / "index.html";
        if (regular(page)) return page.string();
    }
    return {};
}

}  // namespace vb
