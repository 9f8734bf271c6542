// Safe saves, the folder lock, the case-insensitive resolver, the program folder and the
// set-name check.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/files.h"
#include "common/folder_lock.h"
#include "common/folder_path.h"
#include "common/large_buffer.h"
#include "common/vb_error.h"
#include "support/error_of.h"

using namespace vb;

namespace {

class TempDir {
  public:
    TempDir() {
        char tmpl[] = "/tmp/suite-test-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path path;
};

void writeFile(const fs::path& p, const std::string& s) {
    std::ofstream(p, std::ios::binary) << s;
}

using testing_support::errorOf;

// The flushes this program asks for, counted on their way to the system's own calls.
std::atomic<int> flushCalls{0}, writeBackCalls{0};

}  // namespace

extern "C" int fsync(int fd) {
    ++flushCalls;
    static auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}
extern "C" int fdatasync(int fd) {
    ++flushCalls;
    static auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
    return real(fd);
}
extern "C" int sync_file_range(int fd, off64_t at, off64_t bytes, unsigned int flags) {
    ++writeBackCalls;
    static auto real = reinterpret_cast<int (*)(int, off64_t, off64_t, unsigned int)>(
        dlsym(RTLD_NEXT, "sync_file_range"));
    return real(fd, at, bytes, flags);
}

TEST(SafeSave, WritesWholeContent) {
    TempDir d;
    safeSave(d.path / "A.M1", std::string("abc\0def", 7));
    EXPECT_EQ(readWholeFile(d.path / "A.M1"), std::string("abc\0def", 7));
    safeSave(d.path / "A.M1", "new");
    EXPECT_EQ(readWholeFile(d.path / "A.M1"), "new");
    safeSave(d.path / "A.M1", [](const ContentWriter& write) {
        write("pieces ");
        write("");
        write("joined");
    });
    EXPECT_EQ(readWholeFile(d.path / "A.M1"), "pieces joined");
    // A large file made in pieces is there whole, flushed once before it takes the name: a
    // flush waits for the disk, and more of them for one file only add waits.
    std::string large;
    for (int i = 0; large.size() < (5u << 20); ++i) large += std::to_string(i) + ",";
    flushCalls = writeBackCalls = 0;
    safeSave(d.path / "A.M1", [&](const ContentWriter& write) {
        for (size_t at = 0; at < large.size(); at += 65536)
            write(std::string_view(large).substr(at, 65536));
    });
    EXPECT_EQ(flushCalls, 1);
    EXPECT_EQ(writeBackCalls, 0);
    EXPECT_EQ(readWholeFile(d.path / "A.M1"), large);
}

TEST(SafeSave, InterruptedSaveLeavesOldFileAndNoTemporary) {
    TempDir d;
    writeFile(d.path / "A.M1", "old content");
    EXPECT_THROW(
        safeSave(d.path / "A.M1", std::string(100000, 'x'), [] { throwError(kErrDiskFull); }),
        VbError);
    EXPECT_EQ(readWholeFile(d.path / "A.M1"), "old content");
    int entries = 0;
    for (auto& e : fs::directory_iterator(d.path)) (void)e, ++entries;
    EXPECT_EQ(entries, 1);
    // Content made piece by piece that fails halfway is abandoned the same way, small or large.
    for (size_t pieces : {1, 64}) {
        EXPECT_EQ(errorOf([&] {
                      safeSave(d.path / "A.M1", [&](const ContentWriter& write) {
                          for (size_t i = 0; i < pieces; ++i) write(std::string(100000, 'y'));
                          throwError(kErrDiskFull);
                      });
                  }),
                  61);
        EXPECT_EQ(readWholeFile(d.path / "A.M1"), "old content");
        entries = 0;
        for (auto& e : fs::directory_iterator(d.path)) (void)e, ++entries;
        EXPECT_EQ(entries, 1);
    }
    EXPECT_EQ(errorOf([&] { safeSave(d.path / "missing" / "A.M1", "x"); }), 76);
}

// A save over a large file, which is let go of beside, and over what is no regular file (a
// fifo, which opening for reading would wait on, and a link, which is replaced itself) leaves
// the new content there and nothing else.
TEST(SafeSave, ReplacesALargeFileAFifoAndALink) {
    TempDir d;
    const fs::path p = d.path / "A.DXF";
    writeFile(p, std::string(3 << 20, 'o'));
    safeSave(p, std::string(2 << 20, 'n'));
    EXPECT_EQ(readWholeFile(p), std::string(2 << 20, 'n'));
    fs::remove(p);
    ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
    safeSave(p, "after a fifo");
    EXPECT_EQ(readWholeFile(p), "after a fifo");
    writeFile(d.path / "B.DXF", std::string(2 << 20, 'b'));
    fs::remove(p);
    fs::create_symlink(d.path / "B.DXF", p);
    safeSave(p, "after a link");
    EXPECT_FALSE(fs::is_symlink(p));
    EXPECT_EQ(readWholeFile(p), "after a link");
    EXPECT_EQ(readWholeFile(d.path / "B.DXF"), std::string(2 << 20, 'b'));
    int entries = 0;
    for (auto& e : fs::directory_iterator(d.path)) (void)e, ++entries;
    EXPECT_EQ(entries, 2);
}

// A file its user protected from writing, in a folder they may write, is never replaced: every
// kind of save refuses it with 70 and leaves it as it was, with no temporary beside it. A
// file only its user may not read, and a link to a protected file, are saved over as before.
TEST(SafeSave, AWriteProtectedFileIsNeverReplaced) {
    struct Save {
        const char* what;
        std::function<void(const fs::path&)> save;
    };
    const Save saves[] = {
        {"safe save", [](const fs::path& p) { safeSave(p, "new"); }},
        {"in pieces",
         [](const fs::path& p) { safeSave(p, [](const ContentWriter& w) { w("new"); }); }},
        {"work file", [](const fs::path& p) { saveWorkFile(p, "new"); }},
        {"group",
         [](const fs::path& p) {
             saveFileGroup(p.parent_path() / ".record",
                           {{p.parent_path() / "other", "other"}, {p, "new"}});
         }},
    };
    for (const Save& s : saves) {
        for (fs::perms mode :
             {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
              fs::perms::none}) {
            TempDir d;
            const fs::path p = d.path / "A.M1";
            writeFile(p, "protected");
            fs::permissions(p, mode);
            EXPECT_EQ(errorOf([&] { s.save(p); }), 70) << s.what;
            EXPECT_EQ(fs::status(p).permissions(), mode) << s.what;
            fs::permissions(p, fs::perms::owner_read);
            EXPECT_EQ(readWholeFile(p), "protected") << s.what;
            EXPECT_FALSE(fs::exists(d.path / "other")) << s.what;
            std::vector<std::string> left;
            for (auto& e : fs::directory_iterator(d.path)) left.push_back(e.path().filename());
            EXPECT_EQ(left, std::vector<std::string>{"A.M1"}) << s.what;
        }
    }
    TempDir d;
    const fs::path p = d.path / "A.M1";
    writeFile(p, "old");
    fs::permissions(p, fs::perms::owner_write);
    safeSave(p, "new");
    EXPECT_EQ(fs::status(p).permissions(), fs::perms::owner_write);
    fs::permissions(p, fs::perms::owner_read);
    EXPECT_EQ(readWholeFile(p), "new");
    fs::create_symlink(p, d.path / "B.M1");
    safeSave(d.path / "B.M1", "through a link");
    EXPECT_FALSE(fs::is_symlink(d.path / "B.M1"));
    EXPECT_EQ(readWholeFile(p), "new");
}

// A save killed between writing its temporary file and renaming it leaves the temporary behind;
// the next save of the same file removes it, and leaves those of other files alone.
TEST(SafeSave, LeftoversOfAKilledSaveGoWithTheNextSave) {
    TempDir d;
    writeFile(d.path / "A.DXF", "old");
    auto killedSave = [&](const fs::path& target) {
        pid_t pid = fork();
        if (pid == 0) {
            safeSave(target, std::string(1 << 20, 'k'), [] { ::kill(::getpid(), SIGKILL); });
            _exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    };
    auto hidden = [&](const std::string& of) {
        int n = 0;
        for (auto& e : fs::directory_iterator(d.path)) {
            const std::string name = e.path().filename().string();
            n += name.rfind("." + of + ".", 0) == 0 && name.size() == of.size() + 8;
        }
        return n;
    };
    ASSERT_TRUE(killedSave(d.path / "A.DXF"));
    ASSERT_EQ(hidden("A.DXF"), 1);
    ASSERT_TRUE(killedSave(d.path / "B.DXF"));
    // The second killed save of A.DXF took the first one's leftover away before it wrote.
    ASSERT_TRUE(killedSave(d.path / "A.DXF"));
    EXPECT_EQ(hidden("A.DXF"), 1);
    EXPECT_EQ(hidden("B.DXF"), 1);
    EXPECT_EQ(readWholeFile(d.path / "A.DXF"), "old");
    safeSave(d.path / "A.DXF", "new");
    EXPECT_EQ(readWholeFile(d.path / "A.DXF"), "new");
    EXPECT_EQ(hidden("A.DXF"), 0);
    EXPECT_EQ(hidden("B.DXF"), 1);
    EXPECT_FALSE(fs::exists(d.path / "B.DXF"));
}

// Two saves of one file at once (two programs sharing a folder): the one that starts while the
// other is under way leaves the other's temporary alone, and both land whole.
TEST(SafeSave, ASaveUnderWayIsNoLeftover) {
    TempDir d;
    const fs::path target = d.path / "DMH.KIG";
    safeSave(target, std::string(1 << 16, 'a'), [&] {
        safeSave(target, "second");
        EXPECT_EQ(readWholeFile(target), "second");
    });
    EXPECT_EQ(readWholeFile(target), std::string(1 << 16, 'a'));
    int entries = 0;
    for (auto& e : fs::directory_iterator(d.path)) (void)e, ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(ReadWholeFile, MissingAndOversize) {
    TempDir d;
    EXPECT_EQ(errorOf([&] { readWholeFile(d.path / "none"); }), 53);
    EXPECT_EQ(errorOf([&] { readWholeFile(d.path / "nodir" / "none"); }), 76);
    writeFile(d.path / "big", std::string(100, 'x'));
    EXPECT_EQ(errorOf([&] { readWholeFile(d.path / "big", 99); }), 31037);
}

// A file is read into its room in one go; the sizes around the first room and past it, and a
// head cut at every one of them, come back byte for byte.
TEST(ReadWholeFile, EverySizeWholeAndEveryHeadCut) {
    TempDir d;
    for (size_t size :
         {size_t(0), size_t(1), size_t(65535), size_t(65536), size_t(65537), size_t(200001)}) {
        std::string content(size, '\0');
        for (size_t i = 0; i < size; ++i) content[i] = char('a' + i % 23);
        writeFile(d.path / "f", content);
        EXPECT_EQ(readWholeFile(d.path / "f", size), content) << size;
        EXPECT_EQ(readFileHead(d.path / "f", size + 10), content) << size;
        if (size == 0) continue;
        EXPECT_EQ(readFileHead(d.path / "f", size - 1), content.substr(0, size - 1)) << size;
        EXPECT_EQ(errorOf([&] { readWholeFile(d.path / "f", size - 1); }), 31037) << size;
    }
}

// Only regular files are read; a FIFO without a writer, a device, a socket or a folder is
// refused at once, as what it is, instead of blocking or reading for ever.
TEST(ReadWholeFile, RegularFilesOnlyAndNeverWaiting) {
    TempDir d;
    ASSERT_EQ(mkfifo((d.path / "fifo").c_str(), 0600), 0);
    for (const fs::path& p :
         {d.path / "fifo", fs::path("/dev/zero"), fs::path("/dev/null"), d.path}) {
        EXPECT_EQ(errorOf([&] { readWholeFile(p); }), kErrNotRegularFile) << p;
        EXPECT_EQ(errorOf([&] { readFileHead(p, 10); }), kErrNotRegularFile) << p;
        EXPECT_EQ(errorOf([&] { Descriptor(openRegularDescriptor(p)); }), kErrNotRegularFile) << p;
    }
    writeFile(d.path / "f", "0123456789");
    EXPECT_EQ(readFileHead(d.path / "f", 4), "0123");
    Descriptor fd(openRegularDescriptor(d.path / "f"));
    char bytes[16] = {};
    EXPECT_EQ(::pread(fd.get(), bytes, sizeof bytes, 3), 7);
    EXPECT_STREQ(bytes, "3456789");
}

TEST(Resolver, ExactFirstThenUniqueCaseInsensitive) {
    TempDir d;
    writeFile(d.path / "muprset.ISU", "1");
    EXPECT_EQ(resolveFile(d.path, "Muprset.isu")->filename(), "muprset.ISU");
    EXPECT_EQ(filePath(d.path, "Muprset.isu").filename(), "muprset.ISU");
    EXPECT_EQ(filePath(d.path, "NEW.M1").filename(), "NEW.M1");
    writeFile(d.path / "MUPRSET.isu", "2");
    EXPECT_FALSE(resolveFile(d.path, "Muprset.isu"));                          // ambiguous
    EXPECT_EQ(resolveFile(d.path, "MUPRSET.isu")->filename(), "MUPRSET.isu");  // exact wins
}

TEST(Paths, StoredSeparatorsAndTrailingSlash) {
    EXPECT_EQ(fromStoredPath("C:\\DATA\\A.DXF"), "C:/DATA/A.DXF");
    EXPECT_EQ(withTrailingSlash("/data"), "/data/");
    EXPECT_EQ(withTrailingSlash("/data/"), "/data/");
    EXPECT_EQ(withTrailingSlash(""), "");
}

TEST(Paths, AFileInAFolderStoredWithOrWithoutItsSeparator) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/u/data/house", "/home/u/data/house/HOUSETG.csv"},
        {"/home/u/data/house/", "/home/u/data/house/HOUSETG.csv"},
        {"C:\\DATA\\HOUSE", "C:/DATA/HOUSE/HOUSETG.csv"},
        {"C:\\DATA\\HOUSE\\", "C:/DATA/HOUSE/HOUSETG.csv"},
        {"C:", "C:HOUSETG.csv"},
        {"", "HOUSETG.csv"},
    };
    for (auto [folder, path] : cases)
        EXPECT_EQ(pathInFolder(folder, "HOUSETG.csv"), path) << folder;
    EXPECT_EQ(pathInFolder("/home/u/data/house", ""), "/home/u/data/house/");
    EXPECT_EQ(pathInFolder("/home/u/data/house/", ""), "/home/u/data/house/");
}

TEST(SetName, OnlySafeShortNamesGoIntoPaths) {
    for (const char* ok : {"A", "HOUSE1", "ｱｲｳｴｵｶ", "a-b_c", "K 1"})
        EXPECT_TRUE(isValidSetName(ok)) << ok;
    for (const char* bad : {"", "HOUSE12", "../x", "a/b", "a\\b", ".hid", "..", "和室", " A", "A ",
                            "a:b", "a*", "a\tb", "A\nB", "ｱｲｳｴｵｶｷ"})
        EXPECT_FALSE(isValidSetName(bad)) << bad;
}

TEST(ProgramFolder, EnvironmentWinsAndFolderIsSeeded) {
    TempDir d;
    setenv("SUITE_TEST_HOME", (d.path / "home").c_str(), 1);
    std::string home = programFolder("SUITE_TEST_HOME", "x");
    EXPECT_EQ(home, (d.path / "home").string() + "/");
    EXPECT_TRUE(fs::is_directory(home));

    fs::create_directories(d.path / "res" / "sub");
    writeFile(d.path / "res" / "MUHDAT.vtn", "lib");
    writeFile(d.path / "res" / "sub" / "b.txt", "b");
    fs::create_symlink("/etc/passwd", d.path / "res" / "link");
    writeFile(fs::path(home) / "MUHDAT.vtn", "user's own");
    seedFolder(d.path / "res", home);
    EXPECT_EQ(readWholeFile(fs::path(home) / "MUHDAT.vtn"), "user's own");
    EXPECT_EQ(readWholeFile(fs::path(home) / "sub" / "b.txt"), "b");
    EXPECT_FALSE(fs::exists(fs::symlink_status(fs::path(home) / "link")));
    unsetenv("SUITE_TEST_HOME");
}

// The folder lock: a scope nested in another of the same thread goes on at once, whatever its
// mode; the kernel's lock is held until the outer scope ends; another thread waits for it, and
// is told when its wait runs out. A folder that is missing is not locked.
TEST(FolderLock, NestedScopesGoOnAndOthersWait) {
    using Mode = FolderLock::Mode;
    using std::chrono::milliseconds;
    TempDir d;
    const fs::path lockFile = d.path / ".lock";
    auto lockedElsewhere = [&] {
        int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
        const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(fd);
        return locked;
    };
    std::optional<FolderLock> outer;
    outer.emplace(lockFile, Mode::Exclusive, milliseconds(0));
    EXPECT_TRUE(lockedElsewhere());
    {
        FolderLock inner(lockFile, Mode::Exclusive, milliseconds(0));
        FolderLock reader(lockFile, Mode::Shared, milliseconds(0));
    }
    EXPECT_TRUE(lockedElsewhere());
    std::thread([&] {
        EXPECT_EQ(errorOf([&] { FolderLock l(lockFile, Mode::Shared, milliseconds(30)); }),
                  kErrFolderInUse);
    }).join();
    std::atomic<bool> taken{false};
    std::thread waiting([&] {
        FolderLock l(lockFile, Mode::Exclusive, milliseconds(5000));
        taken = true;
    });
    std::this_thread::sleep_for(milliseconds(30));
    EXPECT_FALSE(taken);
    outer.reset();
    waiting.join();
    EXPECT_TRUE(taken);
    EXPECT_FALSE(lockedElsewhere());
    EXPECT_EQ(
        errorOf([&] { FolderLock l(d.path / "gone/.lock", Mode::Exclusive, milliseconds(0)); }), 0);
}

// A work file replaces the old one whole, as a save does, and leaves no temporary beside it; a
// missing folder is error 76 and nothing is written.
TEST(SafeSave, AWorkFileReplacesTheOldWholeWithoutATemporary) {
    TempDir d;
    saveWorkFile(d.path / "DXF.DUM", std::string(3 << 20, 'x'));
    saveWorkFile(d.path / "DXF.DUM", std::string("1,0,0,\0", 7));
    EXPECT_EQ(readWholeFile(d.path / "DXF.DUM"), std::string("1,0,0,\0", 7));
    EXPECT_EQ(std::distance(fs::directory_iterator(d.path), fs::directory_iterator()), 1);
    EXPECT_EQ(errorOf([&] { saveWorkFile(d.path / "gone" / "DXF.DUM", "x"); }), 76);
    EXPECT_FALSE(fs::exists(d.path / "gone"));
}

// A work file's removal takes its name at once, large or small, and a held one's pages go
// with its last reference; a missing file is no error.
TEST(SafeSave, AWorkFileIsRemovedAtOnceLargeOrSmall) {
    TempDir d;
    for (const size_t size : {size_t(7), size_t(3) << 20}) {
        saveWorkFile(d.path / "DXF.DUM", std::string(size, 'x'));
        removeWorkFile(d.path / "DXF.DUM");
        EXPECT_FALSE(fs::exists(d.path / "DXF.DUM")) << size;
        // A new one saved at once is whole.
        saveWorkFile(d.path / "DXF.DUM", "1,0,0,");
        EXPECT_EQ(readWholeFile(d.path / "DXF.DUM"), "1,0,0,");
        removeWorkFile(d.path / "DXF.DUM");
    }
    EXPECT_NO_THROW(removeWorkFile(d.path / "DXF.DUM"));
    EXPECT_NO_THROW(removeWorkFile(d.path / "gone" / "DXF.DUM"));
    EXPECT_EQ(std::distance(fs::directory_iterator(d.path), fs::directory_iterator()), 0);
}

// Large room from the large allocator starts on a 2 MiB page, so that all of it can be huge
// pages; small room is the heap's. Both hold what is put in them as the growth copies it.
TEST(LargeBuffer, LargeRoomStartsOnAHugePage) {
    for (const size_t n : {size_t(100), size_t(5) << 20, (size_t(9) << 20) + 3}) {
        std::vector<uint32_t, vb::LargeAllocator<uint32_t>> v;
        v.reserve(n / 4);
        if (n >= vb::kLargeBuffer) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(v.data()) % (size_t(2) << 20), 0u) << n;
        }
        v.assign(v.capacity(), 7u);
        v.push_back(9u);  // grows past the room
        ASSERT_EQ(v.size(), n / 4 + 1);
        EXPECT_EQ(v[n / 4 - 1], 7u);
        EXPECT_EQ(v.back(), 9u);
    }
}
