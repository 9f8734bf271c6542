// Program start-up: instance lock, splash wait, tables, data folder, first-run settings.
#include "core/startup.h"

#include "common/files.h"
#include "common/instance_lock.h"
#include "common/steps.h"
#include "common/vb_error.h"
#include "common/vb_text.h"
#include "core/env_settings_file.h"
#include "core/menu_states.h"

namespace brak {

// Carries the program from the instance lock through the splash to a usable main window. One
// shared step object runs the actions in order; once it has been left, the sequence ends before
// the main window or, later on, skips the settings prompt. AppState is filled on the way: program
// folder, tables, then data folder.
std::unique_ptr<QLockFile> takeInstanceLock(const std::string& lockFolder,
                                            const std::string& appDir) {
    return vb::takeInstanceLock(lockFolder, "brakmoor", appDir);
}

void waitSplash(vb::Clock& clock, std::chrono::system_clock::time_point start,
                const std::function<void(std::chrono::milliseconds)>& sleep,
                std::chrono::milliseconds duration) {
    using namespace std::chrono;
    for (;;) {
        auto elapsed = duration_cast<milliseconds>(clock.now() - start);
        if (elapsed.count() < 0 || elapsed >= duration) return;
        if (!sleep) return;
        // Slices are at most 50 ms and the last is cut to what remains: with 5000 ms wanted and
        // 4980 passed, it sleeps 20.
        sleep(std::min(duration - elapsed, milliseconds(50)));
    }
}

std::string readDataFolder(const std::string& appDir) {
    std::vector<std::string> items = readSettingsItems(appDir);
    if (items.empty() || items[0].empty()) return {};
    return repairFolderItem(items[0]);
}

bool runStartup(App& app, const std::string& appDir, const StartupHooks& hooks) {
    AppState& s = app.s;
    vb::Steps step(app.reporter());
    auto run = [&](const std::function<void()>& f) {
        step([&] {
            if (f) f();
        });
    };
    std::chrono::system_clock::time_point shown{};
    step([&] { shown = app.svc.clock.now(); });
    run(hooks.showSplash);
    step([&] { waitSplash(app.svc.clock, shown, hooks.sleep); });
    run(hooks.hideSplash);
    step([&] { s.AppDir = appDir; });
    if (step.left()) {
        // Called directly, not as a step, so the splash goes even though the sequence was left;
        // the hook may therefore run twice.
        if (hooks.hideSplash) hooks.hideSplash();
        return false;
    }
    // The main window's Load needs only the program folder; the tables come after it.
    run(hooks.showMainWindow);
    step([&] { setupStartupTables(s, appDir); });
    step([&] { s.EnvSetting(1) = readDataFolder(appDir); });
    step([&] { disableDrawingMenus(app); });
    run(hooks.enableMainWindow);
    bool hasFolder = false;
    step([&] { hasFolder = !s.EnvSetting(1).empty(); });
    // hasFolder also stays false when its step did not finish, so left() is asked first.
    if (!step.left() && !hasFolder) run(hooks.openEnvSettings);
    return true;
}

}  // namespace brak
