// The user's folder of a program's own files, and the documents folder the user sees. They ask
// Qt and the desktop where these live, so they stand apart from files.cpp, which GARVINE's
// render tool links without Qt.
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/files.h"

namespace vb {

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
    std::filesystem::create_directories(dir, ec);
    return withTrailingSlash(dir);
}

std::string documentsFolder() {
    // Qt reads the desktop's user folders (user-dirs.dirs, which xdg-user-dir reads too) and
    // names ~/Documents where they set none.
    const QString home = QDir::cleanPath(QDir::homePath());
    const QString named = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = named.isEmpty() ? home : QDir::cleanPath(named);
    return withTrailingSlash((QFileInfo(folder).isDir() ? folder : home).toStdString());
}

std::string userWorkFolder(const char* appName) {
    return withTrailingSlash(documentsFolder() + appName);
}

}  // namespace vb
