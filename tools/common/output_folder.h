// The folder a developer tool writes into, made when it is missing, as a user expects of a
// folder named on the command line for the tool's output. Free of Qt, for the tools that start
// without it.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace tools {

// Makes `folder` and its parents; false when it is not a folder afterwards.
inline bool makeOutputFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return std::filesystem::is_directory(folder, ec);
}

// Makes the folder of the file `path` will name; false when it cannot be made.
inline bool makeFolderOf(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() || makeOutputFolder(parent.string());
}

}  // namespace tools
