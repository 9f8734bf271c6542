// Brakmoor: one copy per program folder, then the splash and the main window.
#include <QApplication>

#include "brakmoor_wiring.h"
#include "common/files.h"
#include "common/fonts.h"
#include "common/instance_lock.h"
#include "common/program_resources.h"
#include "common/ui/qt_services.h"
#include "common/ui/translations.h"
#include "core/startup.h"
#include "core/ui/main_window_start.h"

int main(int argc, char** argv) {
    vb::ensureRuntimeFolder();
    QApplication qapp(argc, argv);
    const std::string appDir = vb::programFolder();
    auto lock = brak::takeInstanceLock(vb::runtimeFolder(), appDir);
    if (!lock) return 0;  // another copy runs: end at once, without a window or a message

    vb::installProgramFont();
    vb::installJapaneseTranslations(qapp);
    vb::seedFolder(vb::installedResources(QCoreApplication::applicationDirPath().toStdString()),
                   appDir);
    vb::QtMessageService messages;
    vb::QtProcessLauncher processes;
    vb::QtDesktopService desktop;
    vb::SystemClock clock;
    vb::QtUiHost ui;
    brak::App app(brak::Services{messages, processes, desktop, clock, ui});

    std::unique_ptr<brak::ProgramWiring> wiring;
    brak::WindowStartOptions options;
    options.appDir = appDir;
    options.onMainWindow = [&](brak::MDIHForm& w) {
        messages.setParent(&w);
        ui.setMainWindow(&w);
        wiring = brak::wireProgram(app, w);
    };
    auto window = brak::startMainWindow(app, options);
    if (!window) return 0;
    return qapp.exec();
}
