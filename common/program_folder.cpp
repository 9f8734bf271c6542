// The user's folder of a program's own files. It asks Qt where the user's data lives, so it
// stands apart from files.cpp, which GARVINE's render tool links without Qt.
#include <QDir>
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

}  // namespace vb
