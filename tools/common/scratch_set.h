// A private copy of one drawing set for the developer tools: the loader removes drawing files
// that hold no drawing and keeps copies of damaged ones, so a tool loads from this copy and
// never changes the folder it was pointed at.
#pragma once

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/files.h"
#include "project/drawing_files.h"
#include "project/set_management.h"
#include "tools/common/tool_args.h"

namespace tools {

class ScratchSet {
  public:
    // Copies the files of set `name` in `folder` (found as the loader finds them) into a new
    // scratch folder. Throws std::runtime_error when no scratch folder can be made.
    ScratchSet(const std::string& folder, const std::string& name) {
        // Copied in one turn of the folder, so that no save of another program is half in it.
        brak::DataFolderLock lock(folder, brak::DataFolderLock::Mode::Shared);
        std::string tmpl = (vb::fs::temp_directory_path() / "brak-tool-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("no scratch folder");
        folder_ = vb::withTrailingSlash(tmpl);
        for (const std::string& ext : brak::setFileExtensions()) {
            auto found = vb::resolveFile(vb::fs::path(folder), name + ext);
            std::error_code ec;
            if (found && vb::fs::is_regular_file(*found, ec)) {
                vb::fs::copy_file(*found, folder_ + name + ext);
                ++copied_;
            }
        }
    }
    ~ScratchSet() {
        std::error_code ec;
        vb::fs::remove_all(folder_, ec);
    }
    ScratchSet(const ScratchSet&) = delete;
    ScratchSet& operator=(const ScratchSet&) = delete;

    // The scratch folder, with a trailing "/".
    const std::string& folder() const { return folder_; }
    // How many files of the set were copied; 0 when the set is not in the folder.
    int copied() const { return copied_; }

  private:
    std::string folder_;
    int copied_ = 0;
};

// For a tool that renders a set: checks the set's folder, the output folder and the set, and
// copies the set into `scratch`. Returns what is wrong, if anything.
inline std::optional<std::string> copySetToRender(const SetRenderArgs& a,
                                                  std::optional<ScratchSet>& scratch) {
    std::error_code ec;
    if (!vb::fs::is_directory(a.folder, ec)) return "no such folder: " + a.folder;
    if (!vb::fs::is_directory(a.out, ec)) return "no such folder: " + a.out;
    if (!vb::resolveFile(a.folder, a.name + ".M1"))
        return "no drawing set " + a.name + " in " + a.folder;
    try {
        scratch.emplace(a.folder, a.name);
    } catch (const std::exception& e) {
        return std::string("cannot copy the set: ") + e.what();
    }
    return std::nullopt;
}

}  // namespace tools
