// Folder locks: one flock a folder and program, which the nested scopes of its thread share.
#include "common/folder_lock.h"

#include <algorithm>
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

// The lock of one folder held in this program: the lock file's descriptor (-1 when it is held
// unlocked), its mode, the thread holding it and the number of its scopes.
struct HeldLock {
    int fd = -1;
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
        const auto now = Clock::now();
        if (now >= deadline) throwError(kErrFolderInUse);
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(5));
    }
}

}  // namespace

FolderLock::FolderLock(const fs::path& lockFile, Mode mode, std::chrono::milliseconds wait)
    : wait_(wait) {
    if (!folderOf(lockFile, folder_)) return;
    const auto deadline = Clock::now() + wait;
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
    if (!held.released.wait_until(guard, deadline, [&] { return !held.byFolder.count(folder_); }))
        throwError(kErrFolderInUse);
    // The entry is this thread's from here; the kernel's lock is asked for outside the table,
    // while the other threads of the program wait for the entry.
    held.byFolder[folder_] = HeldLock{-1, exclusive, me, 1};
    held_ = outer_ = true;
    guard.unlock();
    int fd = -1;
    try {
        // A lock file removed or replaced while its lock was waited for locks nothing: the
        // lock is that of the file the folder holds now.
        while ((fd = openLockFile(lockFile, exclusive)) >= 0) {
            if (!lockUntil(fd, exclusive ? LOCK_EX : LOCK_SH, deadline)) {
                ::close(fd);
                fd = -1;
                break;
            }
            if (namesFile(lockFile, fd)) break;
            ::close(fd);
        }
    } catch (...) {
        ::close(fd);
        leave();
        throw;
    }
    guard.lock();
    held.byFolder[folder_].fd = fd;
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
    if (it->second.fd >= 0) {
        ::flock(it->second.fd, LOCK_UN);
        ::close(it->second.fd);
    }
    held.byFolder.erase(it);
    held.released.notify_all();
}

void FolderLock::share() {
    if (!outer_ || !held_) return;
    HeldLocks& held = heldLocks();
    int fd;
    {
        std::lock_guard guard(held.mutex);
        HeldLock& l = held.byFolder.at(folder_);
        if (!l.exclusive || l.scopes > 1) return;
        l.exclusive = false;
        fd = l.fd;
    }
    if (fd >= 0) lockUntil(fd, LOCK_SH, Clock::now() + wait_);
}

bool FolderLock::takenBefore(const fs::path& a, const fs::path& b) {
    Folder fa{}, fb{};
    folderOf(a, fa);
    folderOf(b, fb);
    return fa < fb;
}

}  // namespace vb
