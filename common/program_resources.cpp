// The resources installed beside the programs.
#include "common/program_resources.h"

#include <filesystem>

namespace vb {

std::string installedResources(const std::string& executableDir) {
    namespace fs = std::filesystem;
    for (const fs::path& p : {fs::path(executableDir) / "resources",
                              fs::path(executableDir) / ".." / "share" / "brakmoor" / "resources",
                              fs::path(executableDir) / ".." / "share" / "resources",
                              fs::path(executableDir) / ".." / ".." / "share" / "resources"}) {
        std::error_code ec;
        if (fs::is_directory(p, ec)) return fs::weakly_canonical(p, ec).string();
    }
    return (fs::path(executableDir) / "resources").string();
}

}  // namespace vb
