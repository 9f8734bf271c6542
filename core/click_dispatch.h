// The click road of the drawing window: snapping the pointer to the pitch, the cross-hair and
// the rubber band of the pick style, the millimetre readouts, picks by style with their
// refusals, and the dispatcher that hands a completed figure to the active edit mode. Also the
// zoom-window command that interrupts a command and gives it back (CmdRestore). Plain
// functions of the application object; the window only forwards its mouse events here.
#pragma once

#include <functional>
#include <map>
#include <optional>

#include "core/app.h"

namespace brak {

// A function of the application object run for one edit mode: its click handler, its prompt
// writer or its redraw. It reads the pick from AppState (CursorX/Y, PickX/Y, PickPhase).
using ModeHandler = std::function<void(App&)>;

// The per-mode table: click handlers (HeimInput, HeyaInput …), prompt writers (HeimPrompt,
// HeyaMsg …) and redraws (PlanRedraw for modes 0 to 4, RituDsp for 5, HSDsp for 20).
class ClickDispatcher {
  public:
    void setClickHandler(int editMode, ModeHandler handler) {
        set(click_, editMode, std::move(handler));
    }
    void setPromptWriter(int editMode, ModeHandler writer) {
        set(prompt_, editMode, std::move(writer));
    }
    void setRedraw(int editMode, ModeHandler redraw) { set(redraw_, editMode, std::move(redraw)); }

    bool hasClickHandler(int editMode) const { return click_.count(editMode) > 0; }
    bool hasRedraw(int editMode) const { return redraw_.count(editMode) > 0; }

    // SakuzMdown: the click handler of EditMode; nothing for a mode without one.
    void SakuzMdown(App& app) const { run(click_, app); }
    // The prompt writer of EditMode; nothing for a mode without one.
    void writePrompt(App& app) const { run(prompt_, app); }
    // The mode redraw of EditMode; nothing for a mode without one.
    void modeRedraw(App& app) const { run(redraw_, app); }

  private:
    using Table = std::map<int, ModeHandler>;
    static void set(Table& t, int mode, ModeHandler h) {
        if (h)
            t[mode] = std::move(h);
        else
            t.erase(mode);
    }
    static void run(const Table& t, App& app) {
        auto it = t.find(static_cast<int>(app.s.EditMode));
        if (it != t.end()) it->second(app);
    }
    Table click_, prompt_, redraw_;
};

// The application's dispatcher (one per App, created on first use).
ClickDispatcher& dispatcher(App& app);

// Mouse buttons as the canvas events carry them.
enum MouseButtonCode : int { kButtonLeft = 1, kButtonRight = 2, kButtonMiddle = 4 };

// Input items with a meaning of their own on the canvas.
constexpr int kItemBitmapRegion = 60;
constexpr int kItemBitmapDrawing = 61;
constexpr int kItemZoomWindow = 88;
// The pick buffers hold points 1 to 20.
constexpr int kMaxPicks = 20;

// Snap pitch in canvas units of a pitch-list index (0 "1/1" … 5 "1/24"; 6 and above free:
// nothing).
std::optional<int> snapPitch(int pitchIndex);
// A position snapped to the pitch counting from the scale window's edge `origin`.
double snapToPitch(double v, double origin, int pitch);

// SakuzTrack: a mouse move to (x, y) in canvas units.
void SakuzTrack(App& app, double x, double y);
// SakuzPick: a mouse button pressed; the pick is the cursor of the last move.
void SakuzPick(App& app, int button);
// FormSakuz.Croff: removes the cross-hair, the placement box and the rubber band, ends a pick
// in progress (the polyline and step styles keep their phase) and leaves the copy pen.
void Croff(App& app);
// CmdRestore: gives the command saved by the zoom-window command back.
void CmdRestore(App& app);
// "拡  大": saves the current command and waits for the two corners of a zoom box.
void zoomCommand(App& app);

// Roof snap of a polyline pick in the roof mode: the roof point taken for the cursor, if any.
std::optional<int> roofSnapPoint(const AppState& s);

// Millimetre readouts X, Y, T of the cursor (T 0 before the first pick).
struct Readouts {
    std::string x, y, t;
};
Readouts pointerReadouts(const AppState& s);
// The same with `pickPhase` picks made (0: the cursor's place).
Readouts pointerReadouts(const AppState& s, int pickPhase);
// Puts readouts into the main window's labels, telling it where they changed.
void showReadouts(App& app, const Readouts& r);

}  // namespace brak
