// Program start-up of Brakmoor: the single-instance lock, the five-second splash, the shared
// tables and their defaults, the data folder from Muprset.isu, the menus for no open drawing,
// and the environment settings on the first run. The window steps come in as hooks so that the
// whole order runs in a test without windows or waiting.
#pragma once

#include <QLockFile>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "core/app.h"

namespace brak {

// The lock that keeps a second copy from starting, in `lockFolder` (the user's runtime
// folder), one per program folder. Null when another copy holds it, also one still starting.
std::unique_ptr<QLockFile> takeInstanceLock(const std::string& lockFolder,
                                            const std::string& appDir);

constexpr std::chrono::seconds kSplashTime{5};

// Waits until `duration` has passed since `start` by the clock, sleeping in short slices. A
// clock that jumps back ends the wait rather than lengthening it.
void waitSplash(vb::Clock& clock, std::chrono::system_clock::time_point start,
                const std::function<void(std::chrono::milliseconds)>& sleep,
                std::chrono::milliseconds duration = kSplashTime);

// Creates Muprset.isu empty in the program folder when it is missing and reads its first item,
// the drawing-data folder, with a trailing separator ("\" read as "/"); empty when none. An
// item that is no absolute folder is repaired as the settings dialog repairs it.
std::string readDataFolder(const std::string& appDir);

struct StartupHooks {
    std::function<void()> showSplash;                      // shown, not modal, and painted once
    std::function<void()> hideSplash;                      // hidden and unloaded
    std::function<void(std::chrono::milliseconds)> sleep;  // blocks; takes no input
    std::function<void()> showMainWindow;                  // MDIHForm shown; its Load runs
    std::function<void()> enableMainWindow;
    std::function<void()> openEnvSettings;  // FormPRset, modeless, when no data folder is set
};

// Runs the start-up steps after the instance lock is taken. False when the error reporter's
// answer ended it before the main window was shown: the program then ends.
bool runStartup(App& app, const std::string& appDir, const StartupHooks& hooks);

}  // namespace brak
