// Whole-file reads, safe saves, the case-insensitive resolver and the program folder.
#include "common/files.h"

#include <QDir>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/cp932.h"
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

std::string readWholeFile(const fs::path& path, std::uintmax_t maxBytes) {
    std::error_code ec;
    auto st = fs::status(path, ec);
    if (ec || !fs::exists(st)) {
        throwError(
            fs::is_directory(path.parent_path().empty() ? fs::path(".") : path.parent_path(), ec)
                ? kErrFileNotFound
                : kErrPathNotFound,
            path.string());
    }
    if (fs::is_directory(st)) throwError(kErrFileNotFound, path.string());
    auto size = fs::file_size(path, ec);
    if (ec) throwError(kErrDeviceIO, path.string());
    if (size > maxBytes) throwError(kErrLoadFromFile, path.string());
    std::ifstream in(path, std::ios::binary);
    if (!in) throwError(errno == EACCES ? kErrPermission : kErrDeviceIO, path.string());
    std::string data(static_cast<size_t>(size), '\0');
    in.read(data.data(), static_cast<std::streamsize>(size));
    data.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) throwError(kErrDeviceIO, path.string());
    return data;
}

void safeSave(const fs::path& path, std::string_view content, const BeforeCommitHook& hook) {
    fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) throwError(kErrPathNotFound, folder.string());
    std::string tmpl = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) throwError(errorFromErrno(errno), path.string());
    fs::path tmp(name.data());
    auto fail = [&](int number) {
        ::close(fd);
        fs::remove(tmp, ec);
        throwError(number, path.string());
    };
    size_t done = 0;
    while (done < content.size()) {
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errorFromErrno(errno));
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) fail(errorFromErrno(errno));
    // Keep the permissions of a file being replaced; a new file gets the usual 0644.
    struct stat st {};
    mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    ::fchmod(fd, mode);
    if (::close(fd) != 0) {
        fs::remove(tmp, ec);
        throwError(errorFromErrno(errno), path.string());
    }
    try {
        if (hook) hook();
    } catch (...) {
        fs::remove(tmp, ec);
        throw;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        int e = errno;
        fs::remove(tmp, ec);
        throwError(errorFromErrno(e), path.string());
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

std::string programFolder(const char* envVar, const char* appName) {
    std::string dir;
    if (const char* env = std::getenv(envVar); env && *env) {
        dir = env;
    } else {
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
        if (dir.empty()) dir = QDir::homePath().toStdString() + "/.local/share";
        dir = withTrailingSlash(dir) + appName;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    return withTrailingSlash(dir);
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
