// Brakmoor's start with real windows: the splash, the main window and the first-run settings,
// in the order of core/startup.h. main() and the end-to-end tests share it.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "core/app.h"
#include "core/ui/main_window.h"

namespace brak {

struct WindowStartOptions {
    std::string appDir;  // program folder, ending in "/"
    // Blocks for a slice of the splash wait; the default sleeps without taking input.
    std::function<void(std::chrono::milliseconds)> sleep;
    // Called right after the main window exists, before it is shown (wiring of factories and
    // hooks, the parent of message boxes).
    std::function<void(MDIHForm&)> onMainWindow;
};

// One slice of the splash wait: the window system's events are handled (the splash paints when
// a window manager exposes it), the user's input is not.
void splashPause(std::chrono::milliseconds slice);
// The wait of splashPause, with the time waited so far and the nap between two passes over the
// events given by the caller (for splashPause: the steady clock and a sleep of the thread).
void pauseServingEvents(std::chrono::milliseconds slice,
                        const std::function<std::chrono::milliseconds()>& waited,
                        const std::function<void(std::chrono::milliseconds)>& nap);

// Runs the start-up; the main window, or null when the program is to end.
std::unique_ptr<MDIHForm> startMainWindow(App& app, const WindowStartOptions& options);

}  // namespace brak
