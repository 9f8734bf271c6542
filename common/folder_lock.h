// The lock of a folder that several programs write at once: a lock file in the folder and the
// folder itself, held with flock, so that the kernel lets them go when a program ends, however
// it ends.
#pragma once

#include <chrono>
#include <filesystem>
#include <utility>

namespace vb {

namespace fs = std::filesystem;

// The clock a wait for a lock reads, and the pause it takes between two tries: the steady
// clock and a sleep of the thread, unless a test puts in a clock of its own that the pauses
// move on, to see the wait a lock took without waiting.
class LockWaitClock {
  public:
    virtual ~LockWaitClock() = default;
    virtual std::chrono::steady_clock::time_point now() = 0;
    virtual void pause(std::chrono::steady_clock::duration d) = 0;
};

// A scope holding the lock of the folder that `lockFile` lies in. Readers hold it shared,
// writers exclusive. The lock is the kernel's lock of the lock file and that of the folder
// itself (through a descriptor of it), so that nothing put at the lock file's name (a link, a
// folder, a FIFO, a file some user may not open) lets one program past another. A writer makes
// the lock file when it is missing, and it stays; the readers of a folder without one (never
// written under the lock: a folder only looked at, or sets stored read-only) leave the folder
// as it was. Writers and readers take turns: a writer waiting for the lock holds the turn file
// beside the lock file (turnFile), which every reader takes on its way in, so readers coming
// one after another never keep a writer out for longer than the longest of them.
// The lock is the thread's: a scope opened inside another scope of the same thread on the same
// folder holds on to the lock the outer one took (shared inside exclusive, or the same mode),
// since a second lock on the same file would wait for the first. Another thread of the program
// waits as another program does. Where the folder is missing, or neither the lock file nor
// the folder can be locked, the scope goes on unlocked.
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

    // Every lock of the program waits on `clock` from here on; nullptr: the steady clock again.
    // A wait for another thread of the program runs on the steady clock for as long as
    // `clock` says is left.
    static void setWaitClock(LockWaitClock* clock);

    // The turn file of `lockFile`: its name with the extension ".turn".
    static fs::path turnFile(const fs::path& lockFile);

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
