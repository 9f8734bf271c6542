// Files on disk: whole-file reads, safe saves, the case-insensitive resolver, the program
// folder and the drawing-set name check.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vb {

namespace fs = std::filesystem;

// Reads a whole file. Missing file: VbError(53); missing folder: VbError(76); other failures 57.
// A file larger than `maxBytes` is refused with VbError(31037).
std::string readWholeFile(const fs::path& path, std::uintmax_t maxBytes = 64u << 20);

// Test hook for safeSave: called after the temporary file is written, before it replaces the
// target. Throwing from it abandons the save.
using BeforeCommitHook = std::function<void()>;

// Writes `content` to a temporary file in the target's folder and renames it over the target,
// so the old file stays whole until the new one is. Failures throw VbError (76 missing folder,
// 70 permission, 61 disk full, 57 other); the temporary file is removed.
void safeSave(const fs::path& path, std::string_view content, const BeforeCommitHook& hook = {});

// Finds `name` in `folder`: the exact name first, else the one entry whose name matches it
// without regard to ASCII letter case. Returns nothing when there is none or the match is
// ambiguous.
std::optional<fs::path> resolveFile(const fs::path& folder, std::string_view name);
// The path to use for `name` in `folder`: an existing entry found by resolveFile, else the
// name as given (for a new file).
fs::path filePath(const fs::path& folder, std::string_view name);

// Stored paths use "\" as separator; in memory we use "/". Folders keep a trailing "/".
std::string fromStoredPath(std::string_view stored);
std::string withTrailingSlash(std::string folder);

// A drawing-set name may go into a path: 1 to 6 single-byte characters (printable ASCII or
// half-width katakana), none of them a separator or a character a file name cannot hold,
// not starting with "." and without blanks at either end.
bool isValidSetName(std::string_view utf8Name);

// The program folder: BRAKMOOR_HOME when set, else the per-user data folder of the program.
// Always ends in "/". The folder is created when missing.
std::string programFolder(const char* envVar = "BRAKMOOR_HOME", const char* appName = "Brakmoor");

// Copies every file of `from` (recursively) that `to` lacks; existing files stay. Symbolic
// links are not followed.
void seedFolder(const fs::path& from, const fs::path& to);

}  // namespace vb
