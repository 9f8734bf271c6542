// The lock of a folder that several programs write at once: a lock file in the folder, held
// with flock, so that the kernel lets it go when a program ends, however it ends.
#pragma once

#include <chrono>
#include <filesystem>
#include <utility>

namespace vb {

namespace fs = std::filesystem;

// A scope holding the lock of the folder that `lockFile` lies in. Readers hold it shared,
// writers exclusive. A writer makes the lock file when it is missing, and it stays; the readers
// of a folder without one (never written under the lock: a folder only looked at, or sets
// stored read-only) go on unlocked and leave the folder as it was.
// The lock is the thread's: a scope opened inside another scope of the same thread on the same
// folder holds on to the lock the outer one took (shared inside exclusive, or the same mode),
// since a second lock on the same file would wait for the first. Another thread of the program
// waits as another program does. Where the folder is missing, or the lock file cannot be
// opened, or its file system keeps no locks, the scope goes on unlocked.
class FolderLock {
  public:
    enum class Mode { Shared, Exclusive };
    // Waits at most `wait` for the other holders to let the lock go; then throws
    // VbError(kErrFolderInUse).
    FolderLock(const fs::path& lockFile, Mode mode, std::chrono::milliseconds wait);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // An exclusive lock this scope took becomes shared, so that other readers come in. Waits
    // as the constructor does: a writer may come in between.
    void share();

    // Whether the lock of the folder of `a` is to be taken before that of `b` when a scope
    // holds both: every program takes two locks in the same order, so none waits for another
    // that waits for it.
    static bool takenBefore(const fs::path& a, const fs::path& b);

    // A folder as the lock table knows it: its device and inode.
    using Folder = std::pair<unsigned long long, unsigned long long>;

  private:
    void leave();
    Folder folder_{};
    bool held_ = false;   // this scope counts in the table of held locks
    bool outer_ = false;  // and took the lock itself
    std::chrono::milliseconds wait_;
};

}  // namespace vb
