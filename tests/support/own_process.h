// Tests that need what only a process of its own can have: another user than root (whom no
// file's permissions keep out), or a small file system of its own, read-only or full. Each
// runs a child process and answers its exit code; -1 where the machine cannot give it.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace testing_support {

namespace own_process_detail {

constexpr int kCannot = 100;  // the child could not be given what it needs

template <class F>
int inChild(F&& child) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    // The child never goes on into the rest of the test program, whatever it throws.
    if (pid == 0) {
        int code = 1;
        try {
            code = child();
        } catch (...) {
        }
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) != kCannot ? WEXITSTATUS(status) : -1;
}

}  // namespace own_process_detail

// Runs `child` as the user `nobody`.
template <class F>
int asNobody(F&& child) {
    const struct passwd* nobody = getpwnam("nobody");
    if (geteuid() != 0 || !nobody) return -1;
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    return own_process_detail::inChild([&] {
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
            return own_process_detail::kCannot;
        return int(child());
    });
}

// Hands a folder and everything in it to `nobody`; false where there is no such user, or where
// `nobody` could not reach the folder through the folders above it (a temporary folder made for
// root alone, as mktemp -d makes one).
inline bool giveToNobody(const std::filesystem::path& folder) {
    const struct passwd* nobody = getpwnam("nobody");
    if (!nobody) return false;
    const std::filesystem::path whole = std::filesystem::absolute(folder);
    for (std::filesystem::path above = whole.parent_path(); !above.empty();
         above = above.parent_path()) {
        struct stat st {};
        if (::stat(above.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
        if (above == above.root_path()) break;
    }
    if (lchown(folder.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return false;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (lchown(e.path().c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return false;
    return true;
}

// How the file system of onOwnFileSystem is left for the child.
enum class FileSystemState {
    Writable,
    ReadOnly,  // mounted again read-only, as a write-protected medium or an archive disc
    Full,      // what room `fill` left taken by a file of its own
};

namespace own_process_detail {

// Mounts an empty file system of `kib` KiB at `folder`, puts the files there with `fill` and
// leaves it as `state` says; false where it cannot be had.
template <class Fill>
bool mountOwn(const std::filesystem::path& folder, int kib, FileSystemState state, Fill&& fill) {
    const std::string size = "size=" + std::to_string(kib) + "k";
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) != 0)
        return false;
    fill();
    if (state == FileSystemState::ReadOnly &&
        mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, size.c_str()) != 0)
        return false;
    if (state == FileSystemState::Full) {
        std::ofstream filler(folder / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
        }
    }
    return true;
}

}  // namespace own_process_detail

// Runs `child` with an empty file system of `kib` KiB of its own mounted at `folder` (an
// existing folder), which only the child's process sees: `fill` puts the files there, then the
// file system is left as `state` says.
template <class Fill, class F>
int onOwnFileSystem(const std::filesystem::path& folder, int kib, FileSystemState state,
                    Fill&& fill, F&& child) {
    if (geteuid() != 0) return -1;
    return own_process_detail::inChild([&] {
        if (unshare(CLONE_NEWNS) != 0 || !own_process_detail::mountOwn(folder, kib, state, fill))
            return own_process_detail::kCannot;
        return int(child());
    });
}

// As onOwnFileSystem, but in this thread, for a test whose process has threads that a child
// would miss (a window system's painters): the thread sees the file system while `body` runs,
// and it is taken away after it. Each calling thread takes a mount namespace of its own at
// its first call and keeps it for the rest of the program: a thread that Qt starts while
// `body` runs (a painter of a large image, started when the painters already there are busy,
// as on a loaded machine) shares this thread's file system attributes, and the kernel then
// refuses to move the thread back into the process's namespace.
template <class Fill, class F>
int onOwnFileSystemHere(const std::filesystem::path& folder, int kib, FileSystemState state,
                        Fill&& fill, F&& body) {
    static thread_local const bool ownNamespace = geteuid() == 0 && unshare(CLONE_NEWNS) == 0;
    if (!ownNamespace) return -1;
    int result = -1;
    if (own_process_detail::mountOwn(folder, kib, state, fill)) result = int(body());
    umount2(folder.c_str(), MNT_DETACH);
    return result;
}

}  // namespace testing_support
