// An editor's click handler over a fresh application, as the drawing window drives it: picks
// set in canvas units, the pick style and phase the handler sees, and the handler called with
// the tools its window holds. Each editor's fixture adds what its tables hold.
#pragma once

#include <string>

#include "support/test_app.h"

namespace testing_support {

// `Click` is the handler, `Tools` the state its tool window writes; `twoPhase` and
// `threePhase` the pick phase set for two and three picks (-1: left as it is).
template <class Tools, void (*Click)(brak::App&, Tools&), int twoPhase, int threePhase>
struct ClickEditor {
    TestApp t;
    brak::App& app = t.app;
    brak::AppState& s = t.s();
    Tools palette;
    explicit ClickEditor(const std::string& appDir = "/tmp/brakmoor-test/") : t(appDir) {}

    // The first pick set, the cursor at the second.
    void two(int item, float x1, float y1, float x2, float y2, int style = brak::kPickLine) {
        s.InputItem = item;
        s.PickStyle = style;
        s.PickX(1) = x1;
        s.PickY(1) = y1;
        s.CursorX = x2;
        s.CursorY = y2;
        if (twoPhase >= 0) s.PickPhase = twoPhase;
        Click(app, palette);
    }
    void three(int item, float x1, float y1, float x2, float y2, float x3, float y3) {
        s.InputItem = item;
        s.PickStyle = brak::kPickThreePoint;
        s.PickX(1) = x1;
        s.PickY(1) = y1;
        s.PickX(2) = x2;
        s.PickY(2) = y2;
        s.CursorX = x3;
        s.CursorY = y3;
        if (threePhase >= 0) s.PickPhase = threePhase;
        Click(app, palette);
    }
    void point(int item, float x, float y, int style = brak::kPickNone) {
        s.InputItem = item;
        s.PickStyle = style;
        s.CursorX = x;
        s.CursorY = y;
        Click(app, palette);
    }
    int beeps() const { return t.fakes.messages.beeps; }
    size_t boxes() const { return t.fakes.messages.shown.size(); }
};

}  // namespace testing_support
