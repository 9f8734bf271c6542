// Start-up with the splash and the main window.
#include "core/ui/main_window_start.h"

#include <QApplication>
#include <QElapsedTimer>

#include <QThread>
#include <algorithm>

#include "common/program_resources.h"
#include "common/steps.h"
#include "core/commands.h"
#include "core/startup.h"
#include "core/ui/splash.h"

namespace brak {

void splashPause(std::chrono::milliseconds slice) {
    // A window manager maps, frames and exposes the splash some time after it is shown: the
    // window system's events keep being handled through the whole wait, so that it paints
    // whenever it is asked to; the user's input waits until the wait is over.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const qint64 left = slice.count() - clock.elapsed();
        if (left <= 0) return;
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, 10)));
    }
}

std::unique_ptr<MDIHForm> startMainWindow(App& app, const WindowStartOptions& options) {
    std::unique_ptr<FormLogo> splash;
    std::unique_ptr<MDIHForm> window;
    StartupHooks hooks;
    hooks.showSplash = [&] {
        splash = std::make_unique<FormLogo>();
        splash->show();
        // Let the splash paint once; no input is taken.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    hooks.hideSplash = [&] { splash.reset(); };
    hooks.sleep = options.sleep ? options.sleep : splashPause;
    hooks.showMainWindow = [&] {
        window = std::make_unique<MDIHForm>(app);
        window->commands().homePageAddress = readHomePageSetting(options.appDir);
        window->commands().helpResources =
            vb::installedResources(QCoreApplication::applicationDirPath().toStdString());
        if (options.onMainWindow) options.onMainWindow(*window);
        window->setEnabled(false);
        window->Load();
    };
    hooks.enableMainWindow = [&] {
        if (window) window->setEnabled(true);
    };
    hooks.openEnvSettings = [&] {
        if (window && window->hooks().openEnvSettings) window->hooks().openEnvSettings();
    };
    bool running = false;
    vb::guardEvent(app.reporter(), [&] { running = runStartup(app, options.appDir, hooks); });
    splash.reset();
    if (!running) return nullptr;
    if (window) window->setEnabled(true);
    return window;
}

}  // namespace brak
