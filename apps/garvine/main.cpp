// GARVINE: prints the plot file that the main program handed over, then ends.
#include <QApplication>
#include <QStandardPaths>
#include <cstdlib>
#include <filesystem>

#include "common/files.h"
#include "common/folder_path.h"
#include "common/fonts.h"
#include "common/ui/translations.h"
#include "plotview/ui/garvine_app.h"

int main(int argc, char** argv) {
    vb::ensureRuntimeFolder();
    QApplication app(argc, argv);
    vb::installProgramFont();
    vb::installJapaneseTranslations(app);
    garvine::GarvineEnvironment env;
    // The settings folder: GARVINE_WINDIR, else GARVINE's per-user configuration folder.
    if (const char* dir = std::getenv("GARVINE_WINDIR"); dir && *dir) {
        env.settingsFolder = vb::programFolder("GARVINE_WINDIR", "GARVINE");
    } else {
        auto base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        env.settingsFolder = vb::pathInFolder(base.toStdString(), "GARVINE/");
        std::error_code ec;
        std::filesystem::create_directories(env.settingsFolder, ec);
    }
    return garvine::runGarvine(env);
}
