// The application object: the open drawing set and working state, the desktop services, the
// drawing window's canvas and the main window's visible state (message line, status label,
// menu states). Logic changes these; the windows show them. Created once in main(), passed by
// reference; every test builds its own.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/app_state.h"
#include "core/canvas.h"
#include "core/error_reporter.h"
#include "core/services.h"

namespace brak {

// What the main window shows, kept as plain state so that menu transitions and prompts can be
// checked without a window. Menu items are named as in the main window ("Fmenu2", "Vmenu6" …).
struct MainWindowState {
    std::string Msg;       // the message line
    std::string Label2_5;  // floor or face, and area
    // Pointer readouts of the drawing window: X, Y and T in whole millimetres.
    std::string Label2_2, Label2_3, Label2_4;
    std::map<std::string, bool> enabled;
    std::map<std::string, bool> visible;
    std::map<std::string, bool> checked;
    // Other texts of the main window by control name: "Label2(2)" to "Label2(4)" (pointer
    // position and distances written by the drawing window).

    bool isEnabled(const std::string& item) const {
        auto it = enabled.find(item);
        return it == enabled.end() || it->second;
    }
};

// The drawing window's view, pointer figures and per-mode handlers (core/view.h).
struct DrawingWindowState;

class App {
  public:
    explicit App(Services services) : svc(services) {}

    AppState s;
    Services svc;
    // The drawing window's picture; null while the drawing window is closed.
    Canvas* canvas = nullptr;
    MainWindowState main;
    // Called after logic changed what the main window shows.
    std::function<void()> onMainStateChanged;
    // Created on first use by drawingWindowState(app) (core/view.h).
    std::shared_ptr<DrawingWindowState> drawingWindow;
    // The CG-panel drawer that the symbol view calls for panel `PickPhase` of `CurFloor`; set
    // by the CG-panel subsystem, empty until then.
    std::function<void(App&)> CgPanelDsp;
    // Panel pictures and textures whose failure to load was told already: each is told once
    // while the program runs, in the palette's preview or the panel list, whichever shows it
    // first.
    std::set<std::string> picturesToldMissing;

    int errCheck(int16_t number) { return ErrCheck(svc, number); }
    vb::ErrorReporter reporter() { return errorReporter(svc); }

    void setMsg(const std::string& text) {
        main.Msg = text;
        if (onMainStateChanged) onMainStateChanged();
    }
    void beep() { svc.messages.beep(); }
    // Beep, then a box; the program's own questions and warnings all go this way.
    vb::Answer ask(const vb::MessageRequest& r) {
        svc.messages.beep();
        return svc.messages.show(r);
    }
};

}  // namespace brak
