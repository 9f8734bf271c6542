// The program folder a developer tool reads the fittings library from, as the programs find it:
// the folder given with --program, else the program folder of Brakmoor ($BRAKMOOR_HOME or the
// per-user one), seeded from the build's resources as a first start of Brakmoor seeds it. A
// tool never goes on without the library: the registered fitting shapes would be left out of
// its drawings without a word.
#pragma once

#include <QCoreApplication>

#include <cstdio>
#include <optional>
#include <string>

#include "common/files.h"
#include "common/program_resources.h"
#include "symbols/fitting_library.h"

namespace tools {

// The folder with its trailing "/", or nothing after one line on the error stream naming the
// missing library. Call once the application object exists.
inline std::optional<std::string> libraryProgramFolder(const char* tool, std::string given) {
    std::string folder = vb::withTrailingSlash(given);
    std::string resources;
    if (folder.empty()) {
        folder = vb::programFolder();
        resources = vb::installedResources(QCoreApplication::applicationDirPath().toStdString());
        vb::seedFolder(resources, folder);
    }
    if (vb::resolveFile(folder, brak::kFittingLibraryName)) return folder;
    std::fprintf(stderr, "%s: the fittings library %s is not in the program folder %s%s%s\n", tool,
                 brak::kFittingLibraryName, folder.c_str(),
                 resources.empty() ? "" : " nor in the resources ", resources.c_str());
    return std::nullopt;
}

}  // namespace tools
