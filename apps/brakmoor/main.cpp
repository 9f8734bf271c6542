// Brakmoor: one copy per program folder (a second start brings the first one's window to the
// front), then the splash and the main window.
#include <QApplication>

#include "brakmoor_wiring.h"
#include "common/files.h"
#include "common/fonts.h"
#include "common/instance_lock.h"
#include "common/program_resources.h"
#include "common/ui/front_requests.h"
#include "common/ui/qt_services.h"
#include "common/ui/translations.h"
#include "core/startup.h"
#include "core/ui/main_window_start.h"

int main(int argc, char** argv) {
    vb::ensureRuntimeFolder();
    QApplication qapp(argc, argv);
    const std::string appDir = vb::programFolder();
    const std::string front =
        vb::frontRequestName(vb::instanceLockPath(vb::runtimeFolder(), "brakmoor", appDir));
    auto lock = brak::takeInstanceLock(vb::runtimeFolder(), appDir);
    if (!lock) {
        // Another copy runs: its window comes to the front, and this one ends.
        vb::askToFront(front);
        return 0;
    }
    QWidget* mainWindow = nullptr;
    vb::FrontRequests frontRequests(front, [&mainWindow] { vb::bringToFront(mainWindow); });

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
        mainWindow = &w;
        messages.setParent(&w);
        ui.setMainWindow(&w);
        wiring = brak::wireProgram(app, w);
    };
    auto window = brak::startMainWindow(app, options);
    if (!window) return 0;
    return qapp.exec();
}
