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

void pauseServingEvents(std::chrono::milliseconds slice,
                        const std::function<std::chrono::milliseconds()>& waited,
                        const std::function<void(std::chrono::milliseconds)>& nap) {
    // A window manager maps, frames and exposes the splash some time after it is shown: the
    // window system's events keep being handled through the whole wait, so that it paints
    // whenever it is asked to; the user's input waits until the wait is over.
    using namespace std::chrono_literals;
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const std::chrono::milliseconds left = slice - waited();
        if (left <= 0ms) return;
        nap(std::min(left, 10ms));
    }
}

void splashPause(std::chrono::milliseconds slice) {
    QElapsedTimer clock;
    clock.start();
    pauseServingEvents(
        slice, [&] { return std::chrono::milliseconds(clock.elapsed()); },
        [](std::chrono::milliseconds d) {
            QThread::msleep(static_cast<unsigned long>(d.count()));
        });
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
