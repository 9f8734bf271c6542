// Whole-file reads, safe saves, the case-insensitive resolver and the program folder.
#include "common/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <streambuf>
#include <system_error>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/beside.h"
#include "common/cp932.h"
#include "common/large_buffer.h"
#include "common/vb_error.h"

namespace vb {

namespace {

int errorFromErrno(int e) {
    switch (e) {
        case ENOENT:
            return kErrPathNotFound;
        case ENOTDIR:
            return kErrPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
            return kErrPermission;
        case ENOSPC:
        case EDQUOT:
            return kErrDiskFull;
        case ENOMEM:
            return kErrOutOfMemory;
        default:
            return kErrDeviceIO;
    }
}

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

}  // namespace

namespace {

[[noreturn]] void throwOpenError(int e, const fs::path& path) {
    std::error_code ec;
    fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    if (e == ENOENT)
        throwError(fs::is_directory(folder, ec) ? kErrFileNotFound : kErrPathNotFound,
                   path.string());
    throwError(errorFromErrno(e), path.string());
}

}  // namespace

int Descriptor::close() {
    const int r = fd_ >= 0 ? ::close(fd_) : 0;
    fd_ = -1;
    return r;
}

namespace {

// Opens a regular file for reading. The type is checked before the open, so a device is never
// opened, and again on the descriptor, which was opened without waiting, so a file swapped in
// between is refused as well.
Descriptor openRegular(const fs::path& path, struct stat& st) {
    if (::stat(path.c_str(), &st) != 0) throwOpenError(errno, path);
    if (!S_ISREG(st.st_mode)) throwError(kErrNotRegularFile, path.string());
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) throwOpenError(errno, path);
    if (::fstat(fd.get(), &st) != 0) throwError(errorFromErrno(errno), path.string());
    if (!S_ISREG(st.st_mode)) throwError(kErrNotRegularFile, path.string());
    return fd;
}

// Reads at most `limit` bytes straight into the string, whose room starts at `expected` bytes
// (the file's size, when it is known) and one more, so that a file of the size expected is read
// in one go and its end seen at once. `more`: the file goes on past the limit.
std::string readUpTo(const Descriptor& fd, const fs::path& path, std::uintmax_t limit, bool& more,
                     std::uintmax_t expected = 0) {
    const std::uintmax_t past = limit < UINTMAX_MAX ? limit + 1 : limit;
    const size_t first = size_t(std::min(std::max<std::uintmax_t>(expected, 65535) + 1, past));
    std::string data;
    reserveLarge(data, first);
    data.resize(first);
    size_t used = 0;
    more = false;
    for (;;) {
        if (used == data.size()) {
            if (used > limit) {
                data.resize(size_t(limit));
                more = true;
                return data;
            }
            data.resize(size_t(std::min<std::uintmax_t>(std::uintmax_t(used) * 2, past)));
        }
        ssize_t n = ::read(fd.get(), data.data() + used, data.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            throwError(errorFromErrno(errno), path.string());
        }
        if (n == 0) {
            data.resize(used);
            return data;
        }
        used += static_cast<size_t>(n);
    }
}

}  // namespace

std::string readWholeFile(const fs::path& path, std::uintmax_t maxBytes) {
    struct stat st {};
    Descriptor fd = openRegular(path, st);
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        throwError(kErrLoadFromFile, path.string());
    bool more = false;
    std::string data = readUpTo(fd, path, maxBytes, more, std::uintmax_t(st.st_size));
    if (more) throwError(kErrLoadFromFile, path.string());  // grew while it was read
    return data;
}

std::string readFileHead(const fs::path& path, std::uintmax_t maxBytes, std::uintmax_t* size) {
    struct stat st {};
    Descriptor fd = openRegular(path, st);
    if (size) *size = static_cast<std::uintmax_t>(st.st_size);
    bool more = false;
    return readUpTo(fd, path, maxBytes, more);
}

int openRegularDescriptor(const fs::path& path) {
    struct stat st {};
    Descriptor fd = openRegular(path, st);
    return fd.release();
}

namespace {

// A new file under a temporary name beside its target: "." + name + "." + six characters.
struct Temporary {
    Descriptor fd;
    fs::path path;
};
constexpr size_t kTemporarySuffix = 7;  // "." and the six characters of mkstemp

// Whether the file a save would replace is one its user protected from writing: a regular
// file that its user may not write, or that no one may (a user whom permissions do not bind,
// root, may write it, but it was protected all the same). Renaming over it needs only the
// folder's permission, so the save would replace it without a word.
bool writeProtected(const fs::path& target) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return (st.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0;
}

Temporary createTemporary(const fs::path& target) {
    fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) throwError(kErrPathNotFound, folder.string());
    if (writeProtected(target)) throwError(kErrPermission, target.string());
    std::string hidden = ".";
    hidden += target.filename().string();
    hidden += ".XXXXXX";
    std::string tmpl = (folder / hidden).string();
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    // The temporary file stays locked while its save is under way, so that the clearing of
    // leftovers by another save of the same file (another program, or a second window) passes
    // over it. One that such a clearing took between its making and its lock is made again. A
    // file system that keeps no locks saves as before, unlocked.
    for (;;) {
        std::copy(tmpl.begin(), tmpl.end(), name.begin());
        Descriptor fd(mkostemp(name.data(), O_CLOEXEC));
        if (fd.get() < 0) throwError(errorFromErrno(errno), target.string());
        int locked;
        do locked = ::flock(fd.get(), LOCK_EX);
        while (locked != 0 && errno == EINTR);
        struct stat own {};
        if (locked == 0 && ::fstat(fd.get(), &own) == 0 && own.st_nlink == 0) continue;
        // Keep the permissions of a file being replaced; a new file gets the usual 0644.
        struct stat st {};
        ::fchmod(fd.get(), ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
        return {std::move(fd), fs::path(name.data())};
    }
}

void writeAll(const Temporary& t, std::string_view content, const fs::path& target) {
    size_t done = 0;
    while (done < content.size()) {
        ssize_t n = ::write(t.fd.get(), content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throwError(errorFromErrno(errno), target.string());
        }
        done += static_cast<size_t>(n);
    }
}

// Flushes a written temporary file. It stays open, and so locked, until it is renamed; once
// it is flushed, closing it can lose nothing.
void flushTemporary(Temporary& t, const fs::path& target) {
    if (::fsync(t.fd.get()) != 0) throwError(errorFromErrno(errno), target.string());
}

// Closes the last reference to a file that a save replaced: a large one on a thread of its own
// that is left to run on, since the file system frees the file's blocks then, and waits for
// it; a small one, or where no thread is to be had, here.
void closeBeside(Descriptor replaced) {
    struct stat st {};
    if (replaced.get() < 0 || ::fstat(replaced.get(), &st) != 0 || st.st_size < (off_t(1) << 20))
        return;
    try {
        std::thread closing([fd = replaced.get()] { ::close(fd); });
        replaced.release();
        closing.detach();
    } catch (const std::system_error&) {
    }
}

void renameOver(const fs::path& from, const fs::path& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) throwError(errorFromErrno(errno), to.string());
}

// Makes the renames of a folder durable. A file system that cannot flush a folder is left
// as it is: the renames are then as safe as it makes them.
void syncFolder(const fs::path& folder) {
    Descriptor fd(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) ::fsync(fd.get());
}

// Flushes and closes a written record, and flushes the folder that names it, side by side. A
// record that cannot be flushed or closed throws; the folder is flushed as far as its file
// system can.
void flushRecord(Temporary& rec, const fs::path& record, const fs::path& folder) {
    Descriptor dir(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    Beside folderFlush([&dir] {
        if (dir.get() >= 0) ::fsync(dir.get());
    });
    const int failed = ::fsync(rec.fd.get()) != 0 ? errno : 0;
    folderFlush.join();
    if (failed != 0) throwError(errorFromErrno(failed), record.string());
    if (rec.fd.close() != 0) throwError(errorFromErrno(errno), record.string());
}

// The versions of the files a save replaces, held until the save is done. A rename over a file
// frees the old one's blocks, which for a large file (and on a disk that discards what is freed)
// takes far longer than the rename: held, a rename only moves a name, and the old blocks are
// freed when the holds are let go, on a thread of their own. A hold is a path descriptor: the
// file itself is never opened.
class ReplacedFiles {
  public:
    ReplacedFiles() = default;
    ReplacedFiles(const ReplacedFiles&) = delete;
    ReplacedFiles& operator=(const ReplacedFiles&) = delete;
    ~ReplacedFiles() {
        if (held_.empty()) return;
        try {
            std::thread([held = std::move(held_)] {}).detach();
        } catch (const std::system_error&) {
            // No thread to be had: the holds are let go here.
        }
    }
    void hold(const fs::path& p) {
        int fd = ::open(p.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) held_.emplace_back(fd);
    }

  private:
    std::vector<Descriptor> held_;
};

void removeQuietly(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
}

}  // namespace

void safeSave(const fs::path& path, std::string_view content, const BeforeCommitHook& hook) {
    safeSave(
        path, [content](const ContentWriter& write) { write(content); }, hook);
}

void safeSave(const fs::path& path, const std::function<void(const ContentWriter&)>& produce,
              const BeforeCommitHook& hook) {
    // What an earlier save of the same file cut short left beside it goes first.
    removeLeftoverTemporaries(path.parent_path().empty() ? fs::path(".") : path.parent_path(),
                              {path.filename().string()});
    Temporary t = createTemporary(path);
    try {
        produce([&](std::string_view piece) { writeAll(t, piece, path); });
        flushTemporary(t, path);
        if (hook) hook();
        // A large file replaced is let go of beside: the file system frees its blocks when its
        // last reference goes, which the rename would otherwise wait for.
        Descriptor replaced(::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        renameOver(t.path, path);
        t.fd.close();
        closeBeside(std::move(replaced));
    } catch (...) {
        t.fd.close();
        removeQuietly(t.path);
        throw;
    }
}

void saveWorkFile(const fs::path& path, std::string_view content) {
    removeLeftoverTemporaries(path.parent_path().empty() ? fs::path(".") : path.parent_path(),
                              {path.filename().string()});
    Temporary t = createTemporary(path);
    try {
        writeAll(t, content, path);
        if (t.fd.close() != 0) throwError(errorFromErrno(errno), path.string());
        renameOver(t.path, path);
    } catch (...) {
        t.fd.close();
        removeQuietly(t.path);
        throw;
    }
}

void removeWorkFile(const fs::path& path) {
    // The descriptor holds the file, so that its blocks are freed when it is closed, beside.
    Descriptor held(::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    removeQuietly(path);
    closeBeside(std::move(held));
}

namespace {

// The commit record: a first line, one line per file (temporary name, target name, length,
// checksum, separated by tabs) and a last line; names only, every file lies in the record's
// folder. Records of version 1 (a byte-wise checksum) are still finished.
constexpr std::string_view kRecordHead = "SAVE 2";
constexpr std::string_view kRecordHeadV1 = "SAVE 1";
constexpr std::string_view kRecordEnd = "END";

struct RecordEntry {
    std::string temporary, target;
    std::uintmax_t size = 0;
    uint64_t sum = 0;
    bool byteSum = false;  // a version 1 record
};

constexpr uint64_t kFnvBasis = 14695981039346656037ull, kFnvPrime = 1099511628211ull;

// FNV-1a a byte at a time (version 1).
uint64_t byteChecksum(std::string_view bytes) {
    uint64_t h = kFnvBasis;
    for (unsigned char c : bytes) h = (h ^ c) * kFnvPrime;
    return h;
}

// FNV-1a over 8-byte words in four interleaved lanes, folded with the tail and the length:
// the same guard against a file not wholly written, several times faster.
uint64_t checksum(std::string_view bytes) {
    uint64_t lane[4] = {kFnvBasis, kFnvBasis + 1, kFnvBasis + 2, kFnvBasis + 3};
    size_t i = 0;
    for (; i + 32 <= bytes.size(); i += 32)
        for (size_t k = 0; k < 4; ++k) {
            uint64_t w;
            std::memcpy(&w, bytes.data() + i + 8 * k, sizeof w);
            lane[k] = (lane[k] ^ w) * kFnvPrime;
        }
    uint64_t h = kFnvBasis;
    for (uint64_t l : lane) h = (h ^ l) * kFnvPrime;
    for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * kFnvPrime;
    return (h ^ bytes.size()) * kFnvPrime;
}

uint64_t checksumOf(std::string_view bytes, const RecordEntry& e) {
    return e.byteSum ? byteChecksum(bytes) : checksum(bytes);
}

bool plainName(const std::string& n) {
    return !n.empty() && n != "." && n != ".." &&
           n.find_first_of(std::string_view("/\t\n\r\0", 5)) == std::string::npos;
}

bool temporaryOf(const std::string& temporary, const std::string& target) {
    return temporary.size() == target.size() + 1 + kTemporarySuffix && temporary[0] == '.' &&
           temporary.compare(1, target.size(), target) == 0 && temporary[target.size() + 1] == '.';
}

std::string recordText(const std::vector<RecordEntry>& entries) {
    std::string t = std::string(kRecordHead) + "\n";
    for (const RecordEntry& e : entries) {
        char sum[17];
        std::snprintf(sum, sizeof sum, "%016llx", static_cast<unsigned long long>(e.sum));
        t += e.temporary + "\t" + e.target + "\t" + std::to_string(e.size) + "\t" + sum + "\n";
    }
    return t + std::string(kRecordEnd) + "\n";
}

// The entries of a whole record; nothing when it is not one.
std::optional<std::vector<RecordEntry>> parseRecord(const std::string& text) {
    std::vector<RecordEntry> out;
    size_t pos = 0;
    auto line = [&](std::string& l) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) return false;
        l = text.substr(pos, nl - pos);
        pos = nl + 1;
        return true;
    };
    std::string l;
    if (!line(l) || (l != kRecordHead && l != kRecordHeadV1)) return std::nullopt;
    const bool byteSum = l == kRecordHeadV1;
    while (line(l)) {
        if (l == kRecordEnd) return pos == text.size() ? std::optional(out) : std::nullopt;
        std::vector<std::string> f;
        for (size_t a = 0;;) {
            size_t b = l.find('\t', a);
            f.push_back(l.substr(a, b == std::string::npos ? std::string::npos : b - a));
            if (b == std::string::npos) break;
            a = b + 1;
        }
        if (f.size() != 4 || !plainName(f[0]) || !plainName(f[1]) || !temporaryOf(f[0], f[1]))
            return std::nullopt;
        RecordEntry e{f[0], f[1]};
        e.byteSum = byteSum;
        char* endp = nullptr;
        e.size = std::strtoull(f[2].c_str(), &endp, 10);
        if (f[2].empty() || *endp) return std::nullopt;
        e.sum = std::strtoull(f[3].c_str(), &endp, 16);
        if (f[3].size() != 16 || *endp) return std::nullopt;
        out.push_back(std::move(e));
    }
    return std::nullopt;
}

// Whether `p` is a regular file holding exactly the bytes the record names.
bool holds(const fs::path& p, const RecordEntry& e) {
    try {
        std::string b = readWholeFile(p, e.size);
        return b.size() == e.size && checksumOf(b, e) == e.sum;
    } catch (const VbError&) {
        return false;
    }
}

}  // namespace

namespace {

// What the record of a save cut short says: its entries whose new content waits under the
// temporary name, and whether a new file is missing, so that the old files stand. Nothing
// when the record is no whole record of ours.
struct CutShortSave {
    std::vector<RecordEntry> entries;
    std::vector<const RecordEntry*> pending;
    bool missing = false;
};

std::optional<CutShortSave> readCutShortSave(const fs::path& record) {
    std::optional<std::vector<RecordEntry>> entries;
    try {
        entries = parseRecord(readWholeFile(record, 1u << 20));
    } catch (const VbError& e) {
        // A record that is no file of ours holds nothing to finish.
        if (e.number() != kErrNotRegularFile && e.number() != kErrLoadFromFile) throw;
    }
    if (!entries) return std::nullopt;
    const fs::path folder = record.parent_path();
    std::optional<CutShortSave> save(CutShortSave{std::move(*entries), {}, false});
    for (const RecordEntry& e : save->entries) {
        if (holds(folder / e.temporary, e))
            save->pending.push_back(&e);
        else if (!holds(folder / e.target, e))
            save->missing = true;
    }
    return save;
}

}  // namespace

void recoverFileGroup(const fs::path& record) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(record, ec))) return;
    const fs::path folder = record.parent_path();
    if (std::optional<CutShortSave> save = readCutShortSave(record)) {
        if (save->missing) {
            for (const RecordEntry& e : save->entries) removeQuietly(folder / e.temporary);
        } else {
            for (const RecordEntry* e : save->pending)
                renameOver(folder / e->temporary, folder / e->target);
        }
        syncFolder(folder);
    }
    if (!fs::remove(record, ec) && ec) throwError(errorFromErrno(ec.value()), record.string());
    syncFolder(folder);
}

std::map<std::string, fs::path> committedFiles(const fs::path& record) {
    std::map<std::string, fs::path> files;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(record, ec))) return files;
    std::optional<CutShortSave> save = readCutShortSave(record);
    if (!save || save->missing) return files;
    for (const RecordEntry* e : save->pending)
        files[e->target] = record.parent_path() / e->temporary;
    return files;
}

// A file of a group save: its temporary, what the record says of it, and its flush, started
// when it was written.
struct GroupSave::File {
    Temporary temp;
    RecordEntry entry;
    int flushError = 0;
    std::optional<Beside> flush;  // last: ended before the temporary is closed
};

GroupSave::GroupSave(fs::path record, std::vector<fs::path> targets, GroupSaveHook hook)
    : record_(std::move(record)), targets_(std::move(targets)), hook_(std::move(hook)) {
    const fs::path folder = record_.parent_path();
    for (const fs::path& t : targets_)
        if (t.parent_path() != folder || !plainName(t.filename().string()))
            throw std::invalid_argument("a file of a group save outside its folder");
    files_.resize(targets_.size());
    recoverFileGroup(record_);
}

GroupSave::~GroupSave() {
    if (!spent_) removeFiles();
}

void GroupSave::removeFiles() {
    for (auto& f : files_)
        if (f) f->flush.reset();  // every flush has ended before anything is removed
    for (auto& f : files_) {
        if (!f) continue;
        f->temp.fd.close();
        removeQuietly(f->temp.path);
    }
    spent_ = true;
}

void GroupSave::write(size_t i, std::string_view content) {
    if (spent_ || i >= files_.size() || files_[i])
        throw std::logic_error("a file of a group save written twice or out of turn");
    const fs::path& target = targets_[i];
    auto f = std::make_unique<File>();
    f->temp = createTemporary(target);
    File& file = *(files_[i] = std::move(f));  // from here the group removes it
    writeAll(file.temp, content, target);
    file.entry = {file.temp.path.filename().string(), target.filename().string(), content.size(),
                  checksum(content)};
    file.flush.emplace([&file] {
        if (::fsync(file.temp.fd.get()) != 0) file.flushError = errno;
    });
}

void GroupSave::commit() {
    if (spent_) throw std::logic_error("a group save committed twice");
    for (const auto& f : files_)
        if (!f) throw std::logic_error("a group save committed before all its files are written");
    const fs::path folder = record_.parent_path();
    Temporary rec;
    bool recordPlaced = false;
    try {
        if (hook_) hook_(GroupStep::Commit, record_);
        std::vector<RecordEntry> entries;
        for (const auto& f : files_) entries.push_back(f->entry);
        rec = createTemporary(record_);
        writeAll(rec, recordText(entries), record_);
        // The record goes in place before the files' flushes are waited for, so that the
        // record and the folder naming it are flushed while the files still are. Until all of
        // them are on the disk nothing is renamed; a record that reaches the disk before one of
        // its files does names a length and checksum that file does not have, and the recovery
        // keeps the old files.
        renameOver(rec.path, record_);
        recordPlaced = true;
        flushRecord(rec, record_, folder);
        for (size_t i = 0; i < files_.size(); ++i) {
            File& f = *files_[i];
            f.flush->join();
            if (f.flushError != 0) throwError(errorFromErrno(f.flushError), targets_[i].string());
        }
    } catch (...) {
        if (recordPlaced) removeQuietly(record_);
        rec.fd.close();
        if (!rec.path.empty() && !recordPlaced) removeQuietly(rec.path);
        removeFiles();
        throw;
    }
    // Committed: from here a failure leaves the record, and the next recovery finishes the save.
    spent_ = true;
    ReplacedFiles replaced;
    for (const fs::path& t : targets_) replaced.hold(t);
    for (size_t i = 0; i < files_.size(); ++i) {
        if (hook_) hook_(GroupStep::Rename, targets_[i]);
        renameOver(files_[i]->temp.path, targets_[i]);
        files_[i]->temp.fd.close();
    }
    syncFolder(folder);
    if (hook_) hook_(GroupStep::Finish, record_);
    std::error_code ec;
    fs::remove(record_, ec);
}

void saveFileGroup(const fs::path& record, const std::vector<GroupFile>& files,
                   const GroupSaveHook& hook) {
    std::vector<fs::path> targets;
    for (const GroupFile& f : files) targets.push_back(f.path);
    GroupSave group(record, std::move(targets), hook);
    for (size_t i = 0; i < files.size(); ++i) group.write(i, files[i].content);
    group.commit();
}

std::vector<fs::path> leftoverTemporaries(const fs::path& folder,
                                          const std::vector<std::string>& names) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        std::error_code sec;
        if (!fs::is_regular_file(it->symlink_status(sec))) continue;
        for (const std::string& n : names)
            if (entry.size() == n.size() + 1 + kTemporarySuffix && entry[0] == '.' &&
                entry[n.size() + 1] == '.' && equalsNoCase(entry.substr(1, n.size()), n)) {
                found.push_back(it->path());
                break;
            }
    }
    return found;
}

void removeLeftoverTemporaries(const fs::path& folder, const std::vector<std::string>& names) {
    for (const fs::path& p : leftoverTemporaries(folder, names)) {
        // A temporary whose save is still under way holds its lock; one that a save cut short
        // left behind is free, and goes while it is held here. Where the file system keeps no
        // locks, it goes as before.
        Descriptor fd(::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (fd.get() >= 0 && (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK))
            removeQuietly(p);
    }
}

std::optional<fs::path> resolveFile(const fs::path& folder, std::string_view name) {
    std::error_code ec;
    fs::path exact = folder / std::string(name);
    if (fs::exists(fs::symlink_status(exact, ec))) return exact;
    std::optional<fs::path> found;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (equalsNoCase(entry, name)) {
            if (found) return std::nullopt;
            found = it->path();
        }
    }
    return found;
}

fs::path filePath(const fs::path& folder, std::string_view name) {
    if (auto p = resolveFile(folder, name)) return *p;
    return folder / std::string(name);
}

std::string fromStoredPath(std::string_view stored) {
    std::string s(stored);
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

std::string withTrailingSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

bool isValidSetName(std::string_view utf8Name) {
    if (utf8Name.empty()) return false;
    Cp932Encoded e = encodeCp932(utf8Name);
    if (!e.ok()) return false;
    const std::string& b = e.bytes;
    if (b.size() > 6) return false;
    // Single-byte means: every CP932 byte is a character of its own.
    for (unsigned char c : b) {
        bool ascii = c >= 0x20 && c <= 0x7E;
        bool kana = c >= 0xA1 && c <= 0xDF;
        if (!ascii && !kana) return false;
        if (std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
            return false;
    }
    if (b.front() == '.' || b.front() == ' ' || b.back() == ' ') return false;
    return true;
}

void ensureRuntimeFolder() {
    if (const char* set = std::getenv("XDG_RUNTIME_DIR"); set && *set) return;
    const std::string dir =
        (fs::temp_directory_path() / ("runtime-" + std::to_string(getuid()))).string();
    ::mkdir(dir.c_str(), 0700);
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & 077) != 0)
        return;
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
}

void seedFolder(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(from, ec))) return;
    for (fs::recursive_directory_iterator it(from, fs::directory_options::none, ec), end;
         !ec && it != end; it.increment(ec)) {
        auto st = it->symlink_status(ec);
        fs::path rel = fs::relative(it->path(), from, ec);
        fs::path target = to / rel;
        if (fs::is_directory(st)) {
            fs::create_directories(target, ec);
        } else if (fs::is_regular_file(st) && !fs::exists(fs::symlink_status(target, ec))) {
            fs::create_directories(target.parent_path(), ec);
            fs::copy_file(it->path(), target, ec);
        }
    }
}

}  // namespace vb
