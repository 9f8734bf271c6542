// Folder locks: one set of flocks a folder and program, which the nested scopes of its thread
// share.
#include "common/folder_lock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/vb_error.h"

namespace vb {

namespace {

using Clock = std::chrono::steady_clock;

// The waits of a running program, and the clock every wait reads (a test's own, when it put one).
struct SteadyWaits : LockWaitClock {
    Clock::time_point now() override { return Clock::now(); }
    void pause(Clock::duration d) override { std::this_thread::sleep_for(d); }
};

SteadyWaits steadyWaits;
std::atomic<LockWaitClock*> waitClock{&steadyWaits};

Clock::time_point now() {
    return waitClock.load()->now();
}

// The lock of one folder held in this program: the descriptors whose kernel locks it holds
// (the lock file's and the folder's; -1 for one it could not have), its mode, the thread
// holding it and the number of its scopes.
struct HeldLock {
    int fileFd = -1;
    int folderFd = -1;
    bool exclusive = false;
    std::thread::id owner;
    int scopes = 0;
};

struct HeldLocks {
    std::mutex mutex;
    std::condition_variable released;
    std::map<FolderLock::Folder, HeldLock> byFolder;
};

HeldLocks& heldLocks() {
    static HeldLocks held;
    return held;
}

bool folderOf(const fs::path& lockFile, FolderLock::Folder& folder) {
    const fs::path dir = lockFile.parent_path();
    struct stat st {};
    if (dir.empty() || ::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    folder = {static_cast<unsigned long long>(st.st_dev),
              static_cast<unsigned long long>(st.st_ino)};
    return true;
}

// The lock file, made when missing if `make`; opened for reading alone where it cannot be
// written (a folder shared with other users, whose lock file another user made), which flock
// takes as well. -1 when there is none to be had, or it is not a regular file.
int openLockFile(const fs::path& path, bool make) {
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(path.c_str(), O_RDWR | (make ? O_CREAT : 0) | kFlags, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | kFlags);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The folder itself, whose lock every program takes beside the lock file's, so that nothing
// put at the lock file's name (a link, a folder, a file some user may not open) lets one
// program past another (a data folder given as a link is the folder it names). -1 when it
// cannot be opened.
int openFolder(const fs::path& lockFile) {
    return ::open(lockFile.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
}

// Whether `path` is the file open on `fd`.
bool namesFile(const fs::path& path, int fd) {
    struct stat open {
    }, named{};
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// Asks for the kernel's lock on `fd` until `deadline`, in pauses growing to 5 ms. False when
// the file system keeps no locks.
bool lockUntil(int fd, int operation, Clock::time_point deadline) {
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0) return true;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return false;
        const auto at = now();
        if (at >= deadline) throwError(kErrFolderInUse);
        waitClock.load()->pause(std::min<Clock::duration>(pause, deadline - at));
        pause = std::min(pause * 2, std::chrono::milliseconds(5));
    }
}

// The lock of the lock file, in `fd` (-1 when it cannot be had). A lock file removed or
// replaced while its lock was waited for locks nothing: the lock is that of the file the
// folder holds now.
void lockFileUntil(const fs::path& lockFile, bool exclusive, Clock::time_point deadline, int& fd) {
    while ((fd = openLockFile(lockFile, exclusive)) >= 0) {
        try {
            if (!lockUntil(fd, exclusive ? LOCK_EX : LOCK_SH, deadline)) {
                ::close(fd);
                fd = -1;
                return;
            }
        } catch (...) {
            ::close(fd);
            fd = -1;
            throw;
        }
        if (namesFile(lockFile, fd)) return;
        ::close(fd);
    }
}

// The lock of the folder itself, in `fd` (-1 when it cannot be had).
void lockFolderUntil(const fs::path& lockFile, bool exclusive, Clock::time_point deadline,
                     int& fd) {
    fd = openFolder(lockFile);
    if (fd < 0) return;
    try {
        if (lockUntil(fd, exclusive ? LOCK_EX : LOCK_SH, deadline)) return;
    } catch (...) {
        ::close(fd);
        fd = -1;
        throw;
    }
    ::close(fd);
    fd = -1;
}

void closeHeld(HeldLock& l) {
    for (int* fd : {&l.fileFd, &l.folderFd})
        if (*fd >= 0) {
            ::flock(*fd, LOCK_UN);
            ::close(*fd);
            *fd = -1;
        }
}

// Takes the kernel's locks into `l`: first a turn at the turn file (held by a writer until it
// has the lock, let go by a reader at once), then the lock file's lock and the folder's. A
// writer makes the lock file and the turn file when they are missing; without a turn file,
// or where it cannot be used, the turns are not kept, and the locks still are.
void takeKernelLocks(const fs::path& lockFile, bool exclusive, Clock::time_point deadline,
                     HeldLock& l) {
    int turn = -1;
    try {
        turn = openLockFile(FolderLock::turnFile(lockFile), exclusive);
        if (turn >= 0 && !lockUntil(turn, exclusive ? LOCK_EX : LOCK_SH, deadline)) {
            ::close(turn);
            turn = -1;
        }
        lockFileUntil(lockFile, exclusive, deadline, l.fileFd);
        lockFolderUntil(lockFile, exclusive, deadline, l.folderFd);
    } catch (...) {
        if (turn >= 0) ::close(turn);
        closeHeld(l);
        throw;
    }
    if (turn >= 0) ::close(turn);
}

}  // namespace

FolderLock::FolderLock(const fs::path& lockFile, Mode mode, std::chrono::milliseconds wait)
    : wait_(wait) {
    if (!folderOf(lockFile, folder_)) return;
    const auto deadline = now() + wait;
    const bool exclusive = mode == Mode::Exclusive;
    const auto me = std::this_thread::get_id();
    HeldLocks& held = heldLocks();
    std::unique_lock guard(held.mutex);
    if (auto it = held.byFolder.find(folder_);
        it != held.byFolder.end() && it->second.owner == me) {
        if (exclusive && !it->second.exclusive)
            throw std::logic_error("a folder lock held shared is asked for exclusive");
        ++it->second.scopes;
        held_ = true;
        return;
    }
    if (!held.released.wait_for(guard, deadline - now(),
                                [&] { return !held.byFolder.count(folder_); }))
        throwError(kErrFolderInUse);
    // The entry is this thread's from here; the kernel's lock is asked for outside the table,
    // while the other threads of the program wait for the entry.
    held.byFolder[folder_] = HeldLock{-1, -1, exclusive, me, 1};
    held_ = outer_ = true;
    guard.unlock();
    HeldLock taken{-1, -1, exclusive, me, 1};
    try {
        takeKernelLocks(lockFile, exclusive, deadline, taken);
    } catch (...) {
        leave();
        throw;
    }
    guard.lock();
    held.byFolder[folder_] = taken;
}

FolderLock::~FolderLock() {
    leave();
}

void FolderLock::leave() {
    if (!held_) return;
    held_ = false;
    HeldLocks& held = heldLocks();
    std::lock_guard guard(held.mutex);
    auto it = held.byFolder.find(folder_);
    if (it == held.byFolder.end() || --it->second.scopes > 0) return;
    closeHeld(it->second);
    held.byFolder.erase(it);
    held.released.notify_all();
}

void FolderLock::share() {
    if (!outer_ || !held_) return;
    HeldLocks& held = heldLocks();
    int fds[2];
    {
        std::lock_guard guard(held.mutex);
        HeldLock& l = held.byFolder.at(folder_);
        if (!l.exclusive || l.scopes > 1) return;
        l.exclusive = false;
        fds[0] = l.fileFd;
        fds[1] = l.folderFd;
    }
    const auto deadline = now() + wait_;
    for (int fd : fds)
        if (fd >= 0) lockUntil(fd, LOCK_SH, deadline);
}

void FolderLock::setWaitClock(LockWaitClock* clock) {
    waitClock = clock ? clock : &steadyWaits;
}

fs::path FolderLock::turnFile(const fs::path& lockFile) {
    fs::path turn = lockFile;
    turn.replace_extension(".turn");
    return turn;
}

bool FolderLock::takenBefore(const fs::path& a, const fs::path& b) {
    Folder fa{}, fb{};
    folderOf(a, fa);
    folderOf(b, fb);
    return fa < fb;
}

}  // namespace vb
