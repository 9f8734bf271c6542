// The symbol mode's click processor over a fresh application: picks set as the drawing window
// hands them over, in canvas units, and the drafting rows they leave.
#pragma once

#include <array>
#include <string>

#include "plan/kigo_input.h"
#include "support/test_app.h"

namespace kigo_test {

using namespace brak;

struct Symbols {
    testing_support::TestApp t;
    App& app = t.app;
    AppState& s = t.s();
    SymbolModeTools tools;
    explicit Symbols(const std::string& appDir = "/tmp/brakmoor-test/") : t(appDir) {
        emptyPlanTables(s);
        s.EditMode = kModeSymbols;
    }
    void two(int item, float x1, float y1, float x2, float y2, int style = kPickLine) {
        s.InputItem = item;
        s.PickStyle = style;
        s.PickX(1) = x1;
        s.PickY(1) = y1;
        s.CursorX = x2;
        s.CursorY = y2;
        s.PickPhase = 1;
        KigoInput(app, tools);
    }
    void three(int item, float x1, float y1, float x2, float y2, float x3, float y3) {
        s.InputItem = item;
        s.PickStyle = kPickThreePoint;
        s.PickX(1) = x1;
        s.PickY(1) = y1;
        s.PickX(2) = x2;
        s.PickY(2) = y2;
        s.CursorX = x3;
        s.CursorY = y3;
        s.PickPhase = 2;
        KigoInput(app, tools);
    }
    void point(int item, float x, float y, int style = kPickNone) {
        s.InputItem = item;
        s.PickStyle = style;
        s.CursorX = x;
        s.CursorY = y;
        KigoInput(app, tools);
    }
    // Fields 1 to 5 of drafting row i of floor 1.
    std::array<int, 5> row(int i) const {
        return {s.KigoElem(1, 1, i), s.KigoElem(2, 1, i), s.KigoElem(3, 1, i), s.KigoElem(4, 1, i),
                s.KigoElem(5, 1, i)};
    }
    // Stores a row directly, as a loaded drawing holds it.
    int put(std::array<int, 5> f) {
        int i = s.KigoElemNext(1, 1);
        for (int k = 1; k <= 5; ++k) s.KigoElem(k, 1, i) = f[size_t(k - 1)];
        s.KigoElemNext(1, 1) = i + 1;
        return i;
    }
    int count() const { return s.KigoElemNext(1, 1) - 1; }
    int beeps() const { return t.fakes.messages.beeps; }
    size_t boxes() const { return t.fakes.messages.shown.size(); }
};

}  // namespace kigo_test
