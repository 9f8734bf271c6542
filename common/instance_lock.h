// The single-instance lock of a program: one lock file a program and program folder, in the
// user's runtime folder.
#pragma once

#include <QLockFile>
#include <memory>
#include <string>

namespace vb {

// The lock of `program` for `appDir`, taken in `lockFolder`. Null when another copy holds it,
// also one still starting; a lock left by a copy that died is taken over.
std::unique_ptr<QLockFile> takeInstanceLock(const std::string& lockFolder,
                                            const std::string& program, const std::string& appDir);

// The lock file's path.
std::string instanceLockPath(const std::string& lockFolder, const std::string& program,
                             const std::string& appDir);

// The user's runtime folder: XDG_RUNTIME_DIR when it names a folder (see ensureRuntimeFolder
// in common/files.h), else the temporary folder.
std::string runtimeFolder();

}  // namespace vb
